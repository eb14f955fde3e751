#pragma once
// The number of the level to play next (zero-based), kept in the preferences store under
// "CurrentLevel". A win reports the design event "Level<n>" with the failures before it, then
// advances; failures are counted for that report only, in memory, per run.
#include <cstdint>

#include "framework/core/system.hpp"

namespace Tessel {

class LinearProgressionSystem : public System {
 public:
  static constexpr const char* CurrentLevel = "CurrentLevel";

  int32_t GetCurrentLevel() const { return _currentLevel; }
  // Plays `level` next, for this run only: it is stored with the next win or reset.
  void SetCurrentLevel(int32_t level) { _currentLevel = level; }
  void WinCurrentLevel();
  void AddRetry() { ++_retries; }
  // Back to level 0, stored at once; the failure count stays.
  void ResetProgression();

  void OnCreate() override;

 private:
  int32_t _currentLevel = 0;
  int32_t _retries = 0;
};

}  // namespace Tessel
