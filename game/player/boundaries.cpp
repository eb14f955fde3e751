/*
 * Builds two wall objects once and afterwards adjusts them only when something relevant has
 * changed. OnLateFrame compares the follow state with the colliders, and the screen figures with
 * the _placed values that PlaceWalls recorded last. Since the walls are children of the camera,
 * its ordinary travel needs no new placement.
 */
#include "game/player/boundaries.hpp"

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/layers.hpp"
#include "engine/physics/plane_collider.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "game/player/follow_camera.hpp"

namespace {

// Where a ray through the screen meets the ground plane y = 0, or the point `farthest` along it
// when it meets the ground farther off or not at all.
engine::Vec3 GroundPoint(const engine::Ray& ray, float farthest) {
  // A level or rising ray never reaches the ground, and a nearly level one would divide by almost
  // zero.
  if (ray.direction.y < -1e-4f) {
    // From a height of 10, a slope of -0.5 gives t = 20. A slope of -0.1 gives 100, beyond a limit
    // of 80, so the point at 80 is used instead.
    const float t = -ray.origin.y / ray.direction.y;
    if (t > 0 && t < farthest) return ray.origin + ray.direction * t;
  }
  return ray.origin + ray.direction * farthest;
}

}  // namespace

void Boundaries::OnFirstFrame() { CreateScreenBoundingObjects(); }

void Boundaries::CreateScreenBoundingObjects() {
  if (!_camera) return;
  _follow = _camera->GetComponent<FollowCamera>();
  const int layer = engine::Layers::ToIndex(kWallLayer);
  for (int i = 0; i < 2; ++i) {
    // Walls that already exist are kept, so a repeated call creates no duplicates.
    if (_walls[static_cast<size_t>(i)]) continue;
    engine::SceneObject* wall = engine::Engine::Instance()->CreateObject("Plane " + std::to_string(i), sceneObject().GetScene());
    wall->AddComponent<engine::PlaneCollider>();
    auto* renderer = wall->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("Plane");
    renderer->SetEnabled(false);
    // A negative index is not applied; the wall then keeps the layer it was created with.
    if (layer >= 0) wall->SetLayer(layer);
    wall->transform().SetParent(&_camera->transform(), true);
    _walls[static_cast<size_t>(i)] = wall;
  }
  PlaceWalls();
  Hold(!_follow || _follow->Enabled());
}

// Reads the first wall only, which stands for both because Hold switches them together.
bool Boundaries::Holding() const {
  const engine::SceneObject* wall = _walls[0].Get();
  const auto* collider = wall ? wall->GetComponent<engine::PlaneCollider>() : nullptr;
  return collider && collider->Enabled();
}

void Boundaries::Hold(bool hold) {
  for (const auto& wall : _walls)
    if (wall)
      if (auto* collider = wall->GetComponent<engine::PlaneCollider>()) collider->SetEnabled(hold);
}

void Boundaries::OnLateFrame() {
  if (!_camera || !_walls[0]) return;
  // Without a FollowCamera the walls hold all the time.
  const bool hold = !_follow || _follow->Enabled();
  if (hold != Holding()) Hold(hold);
  // Height is compared with that of the last placement, not of the last frame, so a slow drift
  // adds up until it passes 0.25.
  if (engine::Screen::Aspect() != _placedAspect || _camera->fieldOfView != _placedFieldOfView ||
      std::abs(_camera->transform().Position().y - _placedHeight) > kHeightTolerance)
    PlaceWalls();
}

void Boundaries::PlaceWalls() {
  if (!_camera) return;
  const auto planes = _camera->FrustumPlanes();
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* wall = _walls[static_cast<size_t>(i)].Get();
    if (!wall) continue;
    const engine::Plane& side = planes[static_cast<size_t>(i)];
    // Index 0 pairs the first frustum plane with the left screen edge, x = 0, and index 1 the
    // second with the right edge, x = 1. The two orders have to agree.
    const float x = static_cast<float>(i);
    const engine::Vec3 bottom = GroundPoint(_camera->ViewportPointToRay({x, 0}), kFarthestReach);
    const engine::Vec3 top = GroundPoint(_camera->ViewportPointToRay({x, 1}), kFarthestReach);
    // Both points lie in the side plane, so the edge between them does too.
    const engine::Vec3 along = (top - bottom).Normalized();
    const engine::Vec3 from = bottom - along * kMarginBelow;
    const engine::Vec3 to = top + along * kMarginAbove;
    const float length = engine::Distance(from, to);
    // The wall's z axis runs along the edge and its y axis follows the side plane's normal. An
    // edge 30 long grows by 4 and 8 to 42, a z scale of 4.2 for a plane 10 units wide.
    wall->transform().SetPositionAndRotation((from + to) * 0.5f, engine::Quat::LookRotation(along, side.normal));
    wall->transform().SetLocalScale({kWallHeight / engine::PlaneCollider::kSide, 20, length / engine::PlaneCollider::kSide});
  }
  // Recorded even if a wall was missing, so OnLateFrame does not place them anew each frame.
  _placedAspect = engine::Screen::Aspect();
  _placedFieldOfView = _camera->fieldOfView;
  _placedHeight = _camera->transform().Position().y;
}

void Boundaries::Describe(engine::TypeBuilder<Boundaries>& t) {
  t.Base<engine::Component>();
  t.Field("_camera", &Boundaries::_camera);
}

PAWTRAIL_REFLECT(Boundaries, "Boundaries") { Boundaries::Describe(t); }
