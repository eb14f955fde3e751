/*
 * Turns a camera's settings and transform into matrices, frustum planes and conversions between
 * screen and world, and decides the drawing order. Activation puts the camera in the shared
 * ActiveList with a fresh stamp; AllCameras and Main both rank that list through DrawsBefore, so
 * Main is also the first tagged camera in drawing order. The conversions share one view space,
 * with +z ahead, and read Screen's current size on each call.
 */
#include "engine/render/camera.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/render/screen.hpp"

PAWTRAIL_REFLECT(engine::Camera, "Camera") {
  // The numbers must match the order of CameraClear's enumerators.
  engine::RegisterEnum<engine::CameraClear>({{"Color", 0}, {"DepthOnly", 1}, {"Nothing", 2}});
  t.Base<engine::Component>();
  t.Field("fieldOfView", &engine::Camera::fieldOfView);
  t.Field("nearClipPlane", &engine::Camera::nearClipPlane);
  t.Field("farClipPlane", &engine::Camera::farClipPlane);
  t.Field("depth", &engine::Camera::depth);
  t.Field("clearMode", &engine::Camera::clearMode);
  t.Field("backgroundColor", &engine::Camera::backgroundColor);
  t.Field("cullingMask", &engine::Camera::cullingMask);
}

namespace engine {
namespace {
uint64_t g_activations = 0;
}

void Camera::OnActivate() {
  _activationStamp = ++g_activations;
  ActiveList<Camera>::Add(this, _activeSlot);
}

void Camera::OnDeactivate() { ActiveList<Camera>::Remove(this, _activeSlot); }

// Stamps are unique, so cameras of equal depth still have a fixed order: (depth 0, stamp 5), (0,
// 3), (-1, 9) draw as stamps 9, 3, 5. Reactivating a camera moves it behind its equals.
bool Camera::DrawsBefore(const Camera* a, const Camera* b) {
  if (a->depth != b->depth) return a->depth < b->depth;
  return a->_activationStamp < b->_activationStamp;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  AllCameras(out);
  return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
  // Clearing keeps the capacity, so a reused buffer stops allocating once it is large enough.
  out.clear();
  for (Camera* c : ActiveList<Camera>::All()) out.push_back(c);
  std::sort(out.begin(), out.end(), DrawsBefore);
}

Camera* Camera::Main() {
  Camera* main = nullptr;
  for (Camera* c : ActiveList<Camera>::All())
    if (c->sceneObject().CompareTag("MainCamera") && (!main || DrawsBefore(c, main))) main = c;
  return main;
}

float Camera::Aspect() const { return Screen::Aspect(); }

Mat4 Camera::ProjectionMatrix() const {
  return Mat4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::WorldToCameraMatrix() const {
  const Transform& t = transform();
  return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

std::array<Plane, 6> Camera::FrustumPlanes() const {
  // Rows of the clip matrix combine into the planes (clip space runs -w..w on every axis).
  Mat4 m = ViewProjectionMatrix();
  auto row = [&](int r) { return std::array<float, 4>{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
  auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto make = [](const std::array<float, 4>& a, const std::array<float, 4>& b, float sign) {
    Vec3 n{a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2]};
    float d = a[3] + sign * b[3];
    // Dividing by the normal's length makes plane distances come out in world units.
    float len = n.Length();
    return len > 0 ? Plane{n / len, d / len} : Plane{};
  };
  return {make(r3, r0, 1), make(r3, r0, -1), make(r3, r1, 1), make(r3, r1, -1), make(r3, r2, 1), make(r3, r2, -1)};
}

Ray Camera::ViewportPointToRay(const Vec2& v) const {
  Mat4 inv = ViewProjectionMatrix().Inverse();
  // From 0..1 to clip space's -1..1: 0.75 becomes 0.5.
  float x = v.x * 2 - 1, y = v.y * 2 - 1;
  Vec3 nearPoint = inv.MultiplyPoint({x, y, -1});
  Vec3 farPoint = inv.MultiplyPoint({x, y, 1});
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(const Vec2& p) const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  return ViewportPointToRay({p.x / w, p.y / h});
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  // The view step is kept apart because the result's z is the view distance, not the projected
  // depth. It is negative behind the camera, so test it before using x and y.
  Vec3 view = WorldToCameraMatrix().MultiplyPoint(world);
  Vec3 ndc = ProjectionMatrix().MultiplyPoint(view);
  return {(ndc.x + 1) * 0.5f * Screen::Width(), (ndc.y + 1) * 0.5f * Screen::Height(), view.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  // Back through the projection at view depth s.z.
  float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float nx = s.x / Screen::Width() * 2 - 1, ny = s.y / Screen::Height() * 2 - 1;
  Vec3 view{nx * tanHalf * Aspect() * s.z, ny * tanHalf * s.z, s.z};
  const Transform& t = transform();
  return t.Position() + t.Rotation() * view;
}

}  // namespace engine
