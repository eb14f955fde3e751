#pragma once
// Two invisible walls along the left and right edges of the camera's view, attached to the
// camera so that they travel with it: the walker and the dogs (the layers the "Boundary" layer
// collides with, see ProjectSettings.json) cannot leave the visible strip of the course.
//
// Each wall is a 10 x 10 plane collider named "Plane 0" (left) or "Plane 1" (right), scaled
// (1, 20, 30), lying in the view volume's side plane at its point nearest the world origin and
// facing into the view, its renderer off, on the layer "Boundary". The walls are built on the
// first frame and placed again whenever the screen's shape or the field of view changes (a
// window being resized), at the same place relative to the camera.
#include <array>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render/camera.hpp"

class Boundaries : public engine::Component {
 public:
  static constexpr const char* kWallLayer = "Boundary";

  void OnFirstFrame() override;
  void OnLateFrame() override;
  void CreateScreenBoundingObjects();

  engine::SceneObject* Wall(int index) const { return _walls[static_cast<size_t>(index)].Get(); }

  static void Describe(engine::TypeBuilder<Boundaries>& t);

 private:
  void PlaceWalls();

  engine::Ref<engine::Camera> _camera;
  std::array<engine::Ref<engine::SceneObject>, 2> _walls;
  // The world origin as the camera saw it when the walls were first placed: later placements
  // measure from this point, carried along with the camera.
  engine::Vec3 _anchorInCamera;
  float _placedAspect = 0;
  float _placedFieldOfView = 0;
};
