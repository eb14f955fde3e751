/*
 * Passes haptic calls to the current engine's input module, looked up on each call; without a
 * module they do nothing and CanVibrate() answers false.
 */
#include "engine/input/haptics.hpp"

#include "engine/input/input.hpp"

namespace engine {

void Haptics::Impact(HapticImpact impact) {
  if (InputModule* m = Input::Module()) m->RequestHaptic(impact);
}

void Haptics::Rumble(float low, float high, float seconds) {
  if (InputModule* m = Input::Module()) m->Rumble(low, high, seconds);
}

bool Haptics::CanVibrate() {
  InputModule* m = Input::Module();
  return m && m->CanVibrate();
}

}  // namespace engine
