#include "game/player/boundaries.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/layers.hpp"
#include "engine/physics/plane_collider.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"

void Boundaries::OnFirstFrame() { CreateScreenBoundingObjects(); }

void Boundaries::CreateScreenBoundingObjects() {
  engine::Camera* main = engine::Camera::Main();
  if (!main || !_camera) return;
  const int layer = engine::Layers::ToIndex(kWallLayer);
  for (int i = 0; i < 2; ++i) {
    if (_walls[static_cast<size_t>(i)]) continue;
    engine::SceneObject* wall = engine::Engine::Instance()->CreateObject("Plane " + std::to_string(i), sceneObject().GetScene());
    wall->AddComponent<engine::PlaneCollider>();
    auto* renderer = wall->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("Plane");
    renderer->SetEnabled(false);
    if (layer >= 0) wall->SetLayer(layer);
    wall->transform().SetParent(&_camera->transform(), true);
    _walls[static_cast<size_t>(i)] = wall;
  }
  _anchorInCamera = _camera->transform().InverseTransformPoint(engine::Vec3{});
  PlaceWalls();
}

void Boundaries::OnLateFrame() {
  if (!_camera || !_walls[0]) return;
  if (engine::Screen::Aspect() != _placedAspect || _camera->fieldOfView != _placedFieldOfView) PlaceWalls();
}

void Boundaries::PlaceWalls() {
  engine::Camera* main = engine::Camera::Main();
  if (!main || !_camera) return;
  const engine::Vec3 anchor = _camera->transform().TransformPoint(_anchorInCamera);
  const auto planes = main->FrustumPlanes();
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* wall = _walls[static_cast<size_t>(i)].Get();
    if (!wall) continue;
    const engine::Plane& plane = planes[static_cast<size_t>(i)];
    // The point of the plane nearest the anchor; for the first placement the anchor is the
    // world origin and this is -normal * distance.
    const engine::Vec3 point = anchor - plane.normal * plane.GetDistanceToPoint(anchor);
    wall->transform().SetPositionAndRotation(point, engine::Quat::FromToRotation(engine::Vec3::Up(), plane.normal));
    wall->transform().SetLocalScale({1, 20, 30});
  }
  _placedAspect = engine::Screen::Aspect();
  _placedFieldOfView = _camera->fieldOfView;
}

void Boundaries::Describe(engine::TypeBuilder<Boundaries>& t) {
  t.Base<engine::Component>();
  t.Field("_camera", &Boundaries::_camera);
}

PAWTRAIL_REFLECT(Boundaries, "Boundaries") { Boundaries::Describe(t); }
