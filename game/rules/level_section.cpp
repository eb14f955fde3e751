/*
 * Measures a section's half length from its floor collider's world bounds and exposes the authored
 * fields to reflection.
 */
#include "game/rules/level_section.hpp"

#include "engine/reflect/type_builder.hpp"

#include "engine/physics/collider.hpp"

float LevelSection::FloorHalfLength() const {
  engine::SceneObject* floor = _floor.Get();
  engine::Collider* collider = floor ? floor->GetComponent<engine::Collider>() : nullptr;
  return collider ? collider->WorldBounds().extents.z : 0.0f;
}

void LevelSection::CalculateSize() {
  // Without a floor the earlier _size stays as it was, but a floor that has no collider overwrites
  // it with 0.
  if (_floor) _size = FloorHalfLength();
}

void LevelSection::Describe(engine::TypeBuilder<LevelSection>& t) {
  t.Base<engine::Component>();
  t.Field("_difficulty", &LevelSection::_difficulty);
  t.Field("_floor", &LevelSection::_floor);
  t.Field("_size", &LevelSection::_size);
  t.Method("CalculateSize", &LevelSection::CalculateSize);
}

PAWTRAIL_REFLECT(LevelSection, "LevelSection") { LevelSection::Describe(t); }
