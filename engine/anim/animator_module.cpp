#include "engine/anim/animator_module.hpp"

#include <algorithm>

namespace engine {

void AnimatorModule::Add(Animator& animator) {
  for (auto& a : _animators)
    if (a.Unchecked() == &animator && a) return;
  _animators.emplace_back(&animator);
}

void AnimatorModule::Remove(Animator& animator) {
  for (auto& a : _animators)
    if (a.Unchecked() == &animator) a.Reset();
}

void AnimatorModule::OnAfterFrame(float deltaTime) {
  // An animator that joins during the pass (a model made by a state change) starts next frame.
  const size_t count = _animators.size();
  for (size_t i = 0; i < count; ++i)
    if (Animator* a = _animators[i].Get()) a->Advance(deltaTime);
  std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
