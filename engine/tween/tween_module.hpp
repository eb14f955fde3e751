#pragma once
// The platform part that owns every tween and advances them in phase 5 of the frame, in the
// order they were made. Reached through Tweens (tweens.hpp); it joins the engine on first use.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class TweenModule : public Module {
 public:
  static constexpr ModuleSlot kSlot = ModuleSlot::Tweens;
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto tween = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T& raw = *tween;
    _tweens.push_back(std::move(tween));
    return raw;
  }

  void OnAfterFrame(float deltaTime) override;

  // Running tweens whose target is `target`, in the order they were made.
  std::vector<Tween*> TweensOf(const Object& target) const;
  // Tweens not yet ended.
  int RunningCount() const;
  // Frees ended tweens now (their Refs read empty); waits for the end of the pass during one.
  void FreeEnded();

  // The player asked for less motion: punches keep their timing but stand still.
  bool ReducedMotion() const { return _reducedMotion; }
  void SetReducedMotion(bool on) { _reducedMotion = on; }

 private:
  bool _reducedMotion = false;

  std::vector<std::unique_ptr<Tween>> _tweens;
  bool _advancing = false;
};

}  // namespace engine
