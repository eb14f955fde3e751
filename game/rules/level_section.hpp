#pragma once
// The root component of a course section template (a park, a road, the start or the end). The
// generator lines sections up along +z by their half length, `Size`; a section's floor collider
// says how long it really is, and CalculateSize fills `_size` from it while authoring.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"

class LevelSection : public engine::Component {
 public:
  float Size() const { return _size; }
  int Difficulty() const { return _difficulty; }
  engine::SceneObject* Floor() const { return _floor.Get(); }

  // Content tool: `_size` becomes half the length along z of the floor's collider. Nothing at
  // run time calls it; a test checks that every section's authored size agrees with it.
  void CalculateSize();
  // Half the floor collider's length along z; 0 when there is no floor or it has no collider.
  float FloorHalfLength() const;

  static void Describe(engine::TypeBuilder<LevelSection>& t);

 private:
  int32_t _difficulty = 0;
  engine::Ref<engine::SceneObject> _floor;
  float _size = 0;
};
