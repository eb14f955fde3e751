#include "game/bot/dog_plan.hpp"

#include <algorithm>

namespace bot {

int DogPlan::ChainLeaving(std::span<const int> waiting, int stretch, int stillNeeded) const {
  int later = 0;
  for (size_t s = static_cast<size_t>(std::max(stretch + 1, 0)); s < waiting.size(); ++s) later += waiting[s];
  return std::max(0, stillNeeded + spare - later);
}

}  // namespace bot
