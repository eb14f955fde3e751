/*
 * Both answers come from one pass over the waiting counts, forward past a stretch or backward from
 * it until the shortfall is covered.
 */
#include "game/bot/dog_plan.hpp"

#include <algorithm>

namespace bot {

int DogPlan::ChainLeaving(std::span<const int> waiting, int stretch, int stillNeeded) const {
  int later = 0;
  for (size_t s = static_cast<size_t>(std::max(stretch + 1, 0)); s < waiting.size(); ++s) later += waiting[s];
  // With 5 needed, no spare and 4 waiting later, 1 leaves.
  return std::clamp(stillNeeded + spare - later, 0, most);
}

int DogPlan::GoBackTo(std::span<const int> waiting, int before, int shortfall) const {
  int found = 0, back = -1;
  for (int s = std::min(before, static_cast<int>(waiting.size())) - 1; s >= 0 && found < shortfall; --s)
    if (waiting[static_cast<size_t>(s)] > 0) {
      found += waiting[static_cast<size_t>(s)];
      back = s;
    }
  return back;
}

}  // namespace bot
