#pragma once
// One running animation of a value over time. Tweens are made by the functions in tweens.hpp,
// owned by the tween module and advanced on the game clock in phase 5 of the frame (after the
// frame hooks, before the late-frame hooks). A tween reads its start value the first time it
// runs, so a tween made in a frame hook starts from the value of that frame.
//
// A tween ends in one of three ways:
//   - it runs to its end (after its last loop): the end value is set, then OnComplete runs once;
//   - Complete(): the end value is set now; OnComplete runs only when asked for;
//   - Kill(), or its target is destroyed: it stops where it is and calls nothing.
// Keep a Ref<Tween> to refer to one later: it reads empty once the module has freed the ended
// tween, at the end of the tween phase (at once when it was ended through Tweens).
#include <functional>

#include "engine/core/object.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

enum class LoopType {
  Restart,  // every loop runs from the start again
  Yoyo,     // every other loop runs backwards
};

class Tween : public Object {
 public:
  ~Tween() override;

  Tween& SetEase(Ease ease);
  // loops: how many times it runs; -1 runs until it is killed or its target dies.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Replaces any earlier completion callback.
  Tween& OnComplete(std::function<void()> callback);

  void Pause() { _playing = false; }
  void Play() { _playing = true; }
  bool IsPlaying() const { return _playing && !_ended; }
  // Sets the end value now and ends the tween. A looping tween ends as its last loop would
  // (a tween looping forever: at the end of the loop it is in).
  void Complete(bool withCallbacks = false);
  void Kill();
  bool HasEnded() const { return _ended; }

  // What the tween animates; it ends silently when this dies.
  Object* Target() const { return _target.Get(); }
  float Duration() const { return _duration; }
  Ease GetEase() const { return _ease; }
  int Loops() const { return _loops; }
  LoopType GetLoopType() const { return _loopType; }
  int CompletedLoops() const { return _loop; }

  // Called by the tween module once per frame with the frame time of the game clock.
  void Advance(float deltaTime);

 protected:
  Tween(Object& target, float duration, Ease ease = kDefaultEase);

  // Reads start values; runs once, right before the first Apply.
  virtual void Begin() {}
  // Sets the animated value for the eased progress (0 start, 1 end; back and elastic leave the
  // range). `progress` is the linear progress within the loop, after a yoyo reversal.
  virtual void Apply(float eased, float progress) = 0;
  // A new loop starts; `backwards` in the odd loops of a yoyo.
  virtual void OnLoopStart(bool /*backwards*/) {}
  // False while Complete() runs without callbacks, so subclasses keep their notifications quiet.
  bool NotificationsOn() const { return _notify; }

 private:
  bool TargetAlive() const { return static_cast<bool>(_target); }
  void ApplyAt(float loopProgress);
  void Finish(bool withCallbacks);
  bool Backwards() const { return _loopType == LoopType::Yoyo && _loop % 2 == 1; }

  Ref<Object> _target;
  float _duration;
  Ease _ease;
  int _loops = 1;
  LoopType _loopType = LoopType::Restart;
  std::function<void()> _onComplete;
  double _elapsed = 0;  // within the current loop
  int _loop = 0;
  bool _begun = false;
  bool _playing = true;
  bool _ended = false;
  bool _notify = true;
};

}  // namespace engine
