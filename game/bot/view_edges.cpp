/*
 * Casts a ray to each side of the walker and keeps the world x of the wall it hits, handing out
 * the kept pair until a second has passed.
 */
#include "game/bot/view_edges.hpp"

#include "engine/core/layers.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics_world.hpp"

namespace bot {

Sides ViewEdges::Around(const engine::Vec3& walker, double now) {
  if (now - _at < 1.0) return _sides;
  _at = now;
  const engine::Vec3 at = walker + engine::Vec3{0, 0.5f, 0};
  const engine::LayerMask walls = engine::Layers::Mask({"Boundary"});
  engine::RaycastHit hit;
  auto& physics = engine::PhysicsWorld::Get();
  // A miss gives x = -60 itself, not a point 60 to the left of the walker.
  _sides.left = physics.Raycast({at, {-1, 0, 0}}, hit, 60, walls, engine::QueryTriggers::Ignore) ? hit.point.x : -60;
  _sides.right = physics.Raycast({at, {1, 0, 0}}, hit, 60, walls, engine::QueryTriggers::Ignore) ? hit.point.x : 60;
  return _sides;
}

}  // namespace bot
