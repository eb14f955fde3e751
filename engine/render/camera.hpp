#pragma once
// A perspective camera looking along its object's forward axis (+z). Every enabled camera on an
// active object draws, in order of `depth` (then of activation); the main camera is the first of
// them whose object is tagged "MainCamera".
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/active_list.hpp"
#include "engine/core/component.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ray.hpp"
#include "engine/render/plane.hpp"

namespace engine {

enum class CameraClear { Color, DepthOnly, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;             // cameras draw from low to high
  CameraClear clearMode = CameraClear::Color;
  Color backgroundColor{0.53f, 0.75f, 0.92f, 1};
  LayerMask cullingMask = 0xffffffffu;

  // Enabled cameras on active objects, in drawing order. The renderer fills its own buffer each
  // frame, so drawing allocates nothing.
  static std::vector<Camera*> AllCameras();
  static void AllCameras(std::vector<Camera*>& out);
  // The first of them tagged "MainCamera", or null.
  static Camera* Main();

  float Aspect() const;  // the screen's width over height
  Mat4 ProjectionMatrix() const;
  Mat4 WorldToCameraMatrix() const;  // rotation and position only; the camera's scale is ignored
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

  // The six planes of the view volume, normals inward, in the order left, right, bottom, top,
  // near, far.
  std::array<Plane, 6> FrustumPlanes() const;
  // The ray from the near plane through a screen point (pixels, origin bottom-left).
  Ray ScreenPointToRay(const Vec2& screenPoint) const;
  Ray ScreenPointToRay(const Vec3& screenPoint) const { return ScreenPointToRay(Vec2{screenPoint.x, screenPoint.y}); }
  // Viewport points run from (0, 0) bottom-left to (1, 1) top-right.
  Ray ViewportPointToRay(const Vec2& viewportPoint) const;
  // Pixels for x and y; z is the distance in front of the camera along its view axis.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  static bool DrawsBefore(const Camera* a, const Camera* b);
  ActiveSlot<Camera> _activeSlot;
  uint64_t _activationStamp = 0;
};

}  // namespace engine
