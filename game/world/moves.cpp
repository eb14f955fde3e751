/*
 * Turns a Direction into a unit vector and, from that vector, a rotation, and registers the enum's
 * names.
 */
#include "game/world/moves.hpp"

#include "engine/reflect/type_builder.hpp"

engine::Vec3 Moves::GeVector(Direction direction) {
  switch (direction) {
    case Direction::Up: return {0, 1, 0};
    case Direction::Down: return {0, -1, 0};
    case Direction::Left: return {-1, 0, 0};
    case Direction::Right: return {1, 0, 0};
  }
  return {};
}

engine::Quat Moves::GetRotation(Direction direction) {
  return engine::Quat::LookRotation(GeVector(direction), engine::Vec3::Up());
}

namespace {
// Registration runs as this constant is initialised; the numbers must match those in
// Moves::Direction.
[[maybe_unused]] const bool kRegistered = [] {
  engine::RegisterEnum<Moves::Direction>({{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}});
  return true;
}();
}  // namespace
