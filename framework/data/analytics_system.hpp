#pragma once
// Level progress and design metrics, through the analytics client (engine/platform/analytics.hpp).
//
//   auto* analytics = ServiceLocator::GetSystem<AnalyticsSystem>();
//   analytics->RoundStart(level);                 // labels: version, "0007"
//   analytics->RoundEnd(level, 0);
//   analytics->CustomTracking("Game_Time", 41.5f);
//
// The version label is the build's project version.
#include <string>

#include "framework/core/system.hpp"

namespace Tessel {

class AnalyticsSystem : public System {
 public:
  void RoundStart(int levelNumber);
  void RoundEnd(int levelNumber, int score);
  void CustomTracking(const std::string& infoName, float amount);

  // At least four digits, zero-padded, a minus sign in front when negative: 7 gives "0007",
  // 12345 "12345", -7 "-0007".
  static std::string LevelLabel(int levelNumber);
  static const char* VersionLabel();

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Tessel
