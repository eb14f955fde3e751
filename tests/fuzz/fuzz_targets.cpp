/*
 * Keeps the one table that pairs each target's name with its entry, built on first use and shared
 * afterwards.
 */
#include "tests/fuzz/fuzz_targets.hpp"

namespace fuzzing {

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"player_data", &PlayerData},   {"state_file", &StateFile},     {"level_file", &LevelFile},
      {"content_file", &ContentFile}, {"input_script", &InputScript}, {"preferences", &Preferences},
  };
  return targets;
}

}  // namespace fuzzing
