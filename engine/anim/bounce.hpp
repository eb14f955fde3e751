#pragma once
// Bounces its object like a ball, forever, on the game clock: up by `height` and back once every
// `period` seconds, squashed where it lands and stretched as it leaves, optionally spinning about
// its up axis. For markers and pick-ups that should catch the eye without an animation
// controller. Moves are relative to the placement the object had at its first frame.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Bounce : public Component {
 public:
  float height = 0.15f;
  float period = 0.8f;   // seconds per bounce
  float squash = 0.15f;  // share the object flattens by at the bottom of a bounce
  float spin = 0;        // degrees a second about the object's up axis
  float phase = 0;       // share of a period to start at, so neighbours need not bounce together

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Vec3 _restPosition, _restScale;
  Quat _restRotation;
  double _clock = 0;
};

}  // namespace engine
