#pragma once
// Haptic feedback: light and heavy impacts. A connected game pad that can rumble rumbles; where
// nothing can vibrate, nothing happens. Requests are remembered by the input module
// (InputModule::HapticRequests), so tests can see them. While the player has vibration switched
// off (InputModule::SetHapticsEnabled), nothing is requested or remembered.
#include "engine/input/input_module.hpp"

namespace engine {

class Haptics {
 public:
  static void LightImpact() { Impact(HapticImpact::Light); }
  static void HeavyImpact() { Impact(HapticImpact::Heavy); }
  static void Impact(HapticImpact impact);
  // Strengths 0..1 for the low and high frequency motors.
  static void Rumble(float low, float high, float seconds);
  static bool CanVibrate();
};

}  // namespace engine
