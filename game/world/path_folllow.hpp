#pragma once
// An authored route of PathPoints; data only: its hooks do nothing.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/world/path_point.hpp"

class PathFolllow : public engine::Component {
 public:
  const std::vector<engine::Ref<PathPoint>>& Points() const { return _points; }

  static void Describe(engine::TypeBuilder<PathFolllow>& t);

 private:
  std::vector<engine::Ref<PathPoint>> _points;
};
