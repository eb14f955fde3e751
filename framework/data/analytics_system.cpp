/*
 * Forwards level progress and design metrics to the analytics client, which is initialised when
 * the system is created and shut down when it is destroyed. Start and end of a round carry the
 * same pair of labels, version and level.
 */
#include "framework/data/analytics_system.hpp"

#include <cstdint>
#include <cstdio>

#include "engine/platform/analytics.hpp"
#include "engine/reflect/type_builder.hpp"

namespace Tessel {

void AnalyticsSystem::OnCreate() { engine::Analytics::Initialize(); }
void AnalyticsSystem::OnDestroy() { engine::Analytics::Shutdown(); }

std::string AnalyticsSystem::LevelLabel(int levelNumber) {
  const int64_t n = levelNumber;  // the magnitude of the smallest int does not fit an int
  // The longest result, "-2147483648", needs 12 characters with its terminator.
  char text[24];
  // The sign is printed apart from the padded magnitude, because padding -7 itself to four places
  // would count the sign and give "-007".
  std::snprintf(text, sizeof text, "%s%04lld", n < 0 ? "-" : "", static_cast<long long>(n < 0 ? -n : n));
  return text;
}

const char* AnalyticsSystem::VersionLabel() { return PAWTRAIL_VERSION; }

void AnalyticsSystem::RoundStart(int levelNumber) {
  engine::Analytics::ProgressionEvent(engine::Analytics::ProgressionStatus::Start,
                                      {VersionLabel(), LevelLabel(levelNumber)});
}

void AnalyticsSystem::RoundEnd(int levelNumber, int score) {
  engine::Analytics::ProgressionEvent(engine::Analytics::ProgressionStatus::Complete,
                                      {VersionLabel(), LevelLabel(levelNumber)}, score);
}

void AnalyticsSystem::CustomTracking(const std::string& infoName, float amount) {
  engine::Analytics::DesignEvent(infoName, amount);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::AnalyticsSystem, "Tessel.AnalyticsSystem") { t.Base<Tessel::System>(); }
