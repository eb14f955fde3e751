#include "engine/tween/tween.hpp"

#include <utility>

#include "engine/reflect/type_builder.hpp"

namespace engine {
namespace {
// Frame times summed over a tween's length land a hair short of it (50 × 0.02f < 1); a tween
// that close to its end is at its end.
constexpr double kEndSlack = 1e-5;
}  // namespace

Tween::Tween(Object& target, float duration, Ease ease) : _target(&target), _duration(duration), _ease(ease) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  _ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  _loops = loops < 0 ? -1 : loops;
  _loopType = type;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  _onComplete = std::move(callback);
  return *this;
}

void Tween::Advance(float deltaTime) {
  if (_ended) return;
  if (!TargetAlive()) {
    Kill();
    return;
  }
  if (!_playing) return;
  if (!_begun) {
    _begun = true;
    Begin();
  }
  if (_loops == 0) {
    Finish(true);
    return;
  }
  _elapsed += deltaTime;
  while (_duration <= 0 || _elapsed >= _duration - kEndSlack) {
    ApplyAt(1);
    if (_ended || !TargetAlive()) return;  // a notification ended it
    ++_loop;
    if (_duration <= 0 || (_loops > 0 && _loop >= _loops)) {
      Finish(true);
      return;
    }
    _elapsed = _elapsed > _duration ? _elapsed - _duration : 0;
    OnLoopStart(Backwards());
  }
  ApplyAt(static_cast<float>(_elapsed / _duration));
}

void Tween::Complete(bool withCallbacks) {
  if (_ended) return;
  if (!TargetAlive()) {
    Kill();
    return;
  }
  _notify = withCallbacks;
  if (!_begun) {
    _begun = true;
    Begin();
  }
  if (_loops > 0) _loop = _loops - 1;
  ApplyAt(1);
  ++_loop;
  _notify = true;
  Finish(withCallbacks);
}

void Tween::Kill() {
  _ended = true;
  _onComplete = nullptr;
}

void Tween::ApplyAt(float loopProgress) {
  float p = Backwards() ? 1 - loopProgress : loopProgress;
  Apply(Evaluate(_ease, p), p);
}

void Tween::Finish(bool withCallbacks) {
  if (_ended) return;
  _ended = true;
  // Moved out first: the callback may start new tweens or end this one's target.
  auto callback = std::move(_onComplete);
  _onComplete = nullptr;
  if (withCallbacks && callback) callback();
}

[[maybe_unused]] static const bool kLoopTypeNames = [] {
  RegisterEnum<LoopType>({{"Restart", 0}, {"Yoyo", 1}});
  return true;
}();

}  // namespace engine
