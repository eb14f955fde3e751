/*
 * Keeps the current level, loaded from the stored preferences at creation and written back
 * whenever it changes. A win is reported to analytics first and then advances the counter.
 */
#include "framework/data/linear_progression_system.hpp"

#include <limits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/analytics_system.hpp"

namespace Tessel {

void LinearProgressionSystem::OnCreate() { _currentLevel = engine::Preferences::GetInt(CurrentLevel, 0); }

void LinearProgressionSystem::WinCurrentLevel() {
  // Reported before the increment, so the event names the level just won: winning level 3 sends
  // "Level3" and stores 4. Without analytics the win still counts.
  if (AnalyticsSystem* analytics = ServiceLocator::GetSystem<AnalyticsSystem>())
    analytics->CustomTracking("Level" + std::to_string(_currentLevel), static_cast<float>(_retries));
  else
    engine::Log::Error("LinearProgression: no AnalyticsSystem registered; the win of level " +
                       std::to_string(_currentLevel) + " is not reported", this);
  // Cleared before the early return below, so the last level starts afresh too.
  _retries = 0;
  // The counter stops at the largest level rather than wrapping round to a negative one.
  if (_currentLevel == std::numeric_limits<int32_t>::max()) {
    engine::Log::Error("LinearProgression: level " + std::to_string(_currentLevel) +
                       " is the last level there can be; the counter stays at it", this);
    return;
  }
  ++_currentLevel;
  engine::Preferences::SetInt(CurrentLevel, _currentLevel);
}

void LinearProgressionSystem::ResetProgression() {
  _currentLevel = 0;
  // Stored as well, or the next OnCreate would load the old level again.
  engine::Preferences::SetInt(CurrentLevel, _currentLevel);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::LinearProgressionSystem, "Tessel.LinearProgressionSystem") { t.Base<Tessel::System>(); }
