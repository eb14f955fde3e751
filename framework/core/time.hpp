#pragma once
// The game clock: a global game time scale over the engine's frame time. It does not feed the
// UpdateSystem, whose scales are per layer. (engine::Time is the engine's own clock.)
namespace Tessel {

class Time {
 public:
  static float GameTimeScale() { return _gameTimeScale; }
  static void SetGameTimeScale(float scale) { _gameTimeScale = scale; }
  // The engine frame time times GameTimeScale.
  static float GameDeltaTime();
  static void Reset() { _gameTimeScale = 1.0f; }

 private:
  static inline float _gameTimeScale = 1.0f;
};

}  // namespace Tessel
