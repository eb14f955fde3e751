#pragma once
// Game-side one-liners: facing tests, random signs and picks, child search.
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"

namespace Tessel {

class MiscUtils {
 public:
  // Whether `target` lies within the cone around the transform's forward direction whose half
  // angle has the cosine `cosinValue` (1: straight ahead only, 0: the front half).
  static bool IsFacing(const engine::Transform& transform, const engine::Vec3& target, float cosinValue);
  // -1 or +1, from the engine's shared generator.
  static int RandomSign() { return engine::Random::Range(0, 2) * 2 - 1; }
  // An element at a random index from the shared generator; T{} (and an error line) when empty.
  template <class T>
  static T PickRandom(const std::vector<T>& list) {
    if (list.empty()) {
      engine::Log::Error("PickRandom: the list is empty");
      return T{};
    }
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(list.size())))];
  }
  static engine::Vec3 UniformVector(float value) { return {value, value, value}; }
  // The first descendant, depth first in pre-order (a child, its descendants, then the next
  // child), for which `query(transform)` is true; null when there is none.
  template <class Query>
  static engine::Transform* FirstChildOrDefault(const engine::Transform& parent, Query&& query) {
    for (int i = 0; i < parent.ChildCount(); ++i) {
      engine::Transform* child = parent.GetChild(i);
      if (query(*child)) return child;
      if (engine::Transform* found = FirstChildOrDefault(*child, query)) return found;
    }
    return nullptr;
  }
};

}  // namespace Tessel
