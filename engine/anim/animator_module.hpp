#pragma once
// The platform part that advances every active Animator in phase 5 of the frame, in the order
// they became active. Animators join it themselves; it joins the engine with the first one.
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"

namespace engine {

class AnimatorModule : public Module {
 public:
  static constexpr ModuleSlot kSlot = ModuleSlot::Animators;
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void OnAfterFrame(float deltaTime) override;

 private:
  std::vector<Ref<Animator>> _animators;
};

}  // namespace engine
