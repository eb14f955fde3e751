/*
 * Picks its camera once, on activation, and turns to it every frame; without one the object keeps
 * its rotation until activated again.
 */
#include "game/dogs/billboard.hpp"

#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(Billboard, "Billboard") { t.Base<engine::Component>(); }

void Billboard::OnActivate() {
  const auto cameras = engine::Camera::AllCameras();
  _camera = cameras.empty() ? nullptr : cameras.front();
}

void Billboard::OnFrame() {
  if (engine::Camera* camera = _camera.Get()) transform().LookAt(camera->transform().Position(), engine::Vec3::Up());
}
