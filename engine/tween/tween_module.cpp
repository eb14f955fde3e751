/*
 * Steps the owned tweens once per frame, then frees those that have ended.
 */
#include "engine/tween/tween_module.hpp"

#include <algorithm>

namespace engine {

void TweenModule::OnAfterFrame(float deltaTime) {
  _advancing = true;
  // Tweens made during the pass (in a completion callback) start with the next frame.
  const size_t count = _tweens.size();
  // Indexed because a callback may add a tween, and the growing vector would invalidate iterators.
  for (size_t i = 0; i < count; ++i) _tweens[i]->Advance(deltaTime);
  _advancing = false;
  FreeEnded();
}

std::vector<Tween*> TweenModule::TweensOf(const Object& target) const {
  std::vector<Tween*> out;
  for (auto& t : _tweens)
    if (!t->HasEnded() && t->Target() == &target) out.push_back(t.get());
  return out;
}

int TweenModule::RunningCount() const {
  return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) { return !t->HasEnded(); }));
}

void TweenModule::FreeEnded() {
  // Erasing during the pass would shift the entries being walked and could destroy the tween whose
  // callback is running.
  if (_advancing) return;
  std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) { return t->HasEnded(); });
}

}  // namespace engine
