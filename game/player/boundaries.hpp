#pragma once
// Two invisible walls along the left and right edges of the camera's view, attached to the
// camera so that they travel with it: the walker and the dogs (the layers the "Boundary" layer
// collides with, see ProjectSettings.json) cannot leave the visible strip of the course.
//
// Each wall is a plane collider named "Plane 0" (left) or "Plane 1" (right) lying in a side plane
// of the view volume and facing into the view, its renderer off, on the layer "Boundary". It
// spans the stretch of that side where the view meets the ground, from a little below the bottom
// of the screen to a little beyond its top, and 10 units across (5 above and below the ground).
// The side planes cross behind the camera; a wall reaching there would close the course behind
// the walker, so it stops short of it.
//
// The walls are built on the first frame and placed again whenever the screen's shape, the field
// of view (a window being resized) or the camera's height changes. They hold only while the camera follows the
// walker: while the level moves the camera itself (the level's opening scroll) they
// would sweep through the course and shove whatever they pass.
#include <array>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render/camera.hpp"

class FollowCamera;

class Boundaries : public engine::Component {
 public:
  static constexpr const char* kWallLayer = "Boundary";
  static constexpr float kWallHeight = 10;       // across the ground line, the plane's 10 units
  static constexpr float kMarginBelow = 4;       // beyond the bottom of the screen, along the edge
  static constexpr float kMarginAbove = 8;       // beyond the top of the screen
  static constexpr float kFarthestReach = 80;    // when the top of the screen sees no ground
  static constexpr float kHeightTolerance = 0.25f;  // camera rise or fall that places them again

  void OnFirstFrame() override;
  void OnLateFrame() override;
  void CreateScreenBoundingObjects();

  engine::SceneObject* Wall(int index) const { return _walls[static_cast<size_t>(index)].Get(); }
  // The walls' colliders are on.
  bool Holding() const;

  static void Describe(engine::TypeBuilder<Boundaries>& t);

 private:
  void PlaceWalls();
  void Hold(bool hold);

  engine::Ref<engine::Camera> _camera;
  std::array<engine::Ref<engine::SceneObject>, 2> _walls;
  engine::Ref<FollowCamera> _follow;
  float _placedAspect = 0;
  float _placedFieldOfView = 0;
  float _placedHeight = 0;
};
