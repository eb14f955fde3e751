#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/renderer.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

namespace {

class CameraTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    renderer = engine->AddModule<engine::Renderer>();
    renderer->SetScreenSize(100, 100);
  }
  Camera* MakeCamera(const Vec3& position, const Vec3& euler, float fov, float nearPlane, float farPlane) {
    auto* o = MakeObject("Camera");
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    auto* c = o->AddComponent<Camera>();
    c->fieldOfView = fov;
    c->nearClipPlane = nearPlane;
    c->farClipPlane = farPlane;
    return c;
  }
  engine::Renderer* renderer = nullptr;
};

void ExpectPlane(const engine::Plane& p, const Vec3& normal, float distance, const char* which) {
  EXPECT_TRUE(engine::ApproxEqual(p.normal, normal, 1e-4f))
      << which << ": normal (" << p.normal.x << ", " << p.normal.y << ", " << p.normal.z << ")";
  EXPECT_NEAR(p.distance, distance, 1e-3f) << which;
}

TEST_F(CameraTest, FrustumPlanesOfACameraAtTheOriginFaceInwardInTheDocumentedOrder) {
  Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0}, 90, 1, 100);
  const float h = std::sqrt(0.5f);
  auto p = c->FrustumPlanes();
  ExpectPlane(p[0], {h, 0, h}, 0, "left");
  ExpectPlane(p[1], {-h, 0, h}, 0, "right");
  ExpectPlane(p[2], {0, h, h}, 0, "bottom");
  ExpectPlane(p[3], {0, -h, h}, 0, "top");
  ExpectPlane(p[4], {0, 0, 1}, -1, "near");
  ExpectPlane(p[5], {0, 0, -1}, 100, "far");
}

TEST_F(CameraTest, FrustumPlanesFollowTheCameraPlacementAndThePortraitAspect) {
  renderer->SetScreenSize(540, 960);
  // At (5, 10, -20) looking along +x.
  Camera* c = MakeCamera({5, 10, -20}, {0, 90, 0}, 60, 0.5f, 50);
  auto p = c->FrustumPlanes();
  ExpectPlane(p[4], {1, 0, 0}, -5.5f, "near");
  ExpectPlane(p[5], {-1, 0, 0}, 55, "far");
  // The sides open by the horizontal half angle of a 9:16 screen.
  const float halfX = std::atan(std::tan(30 * engine::kDeg2Rad) * 540.0f / 960.0f);
  // Left plane: rotated from the view axis (+x) towards the camera's right (-z) by 90 - half angle.
  Vec3 leftNormal{std::sin(halfX), 0, -std::cos(halfX)};
  ExpectPlane(p[0], leftNormal, -engine::Dot(leftNormal, {5, 10, -20}), "left");
  // Every point inside is on the positive side of all six planes; the camera's own position lies
  // on the four side planes, and the point nearest the origin lies on its plane.
  Vec3 inside{20, 10, -20};
  for (int i = 0; i < 6; ++i) {
    EXPECT_GT(p[i].GetDistanceToPoint(inside), 0) << "plane " << i;
    EXPECT_NEAR(p[i].GetDistanceToPoint(p[i].ClosestPointToOrigin()), 0, 1e-3f) << "plane " << i;
  }
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i].GetDistanceToPoint({5, 10, -20}), 0, 1e-3f) << "plane " << i;
}

TEST_F(CameraTest, ScreenPointRaysStartOnTheNearPlaneAndPassThroughThePoint) {
  Camera* c = MakeCamera({0, 2, -10}, {0, 0, 0}, 90, 1, 100);
  const float s = 1 / std::sqrt(3.0f);
  struct Case {
    Vec2 point;
    Vec3 direction;
  } cases[] = {
      {{50, 50}, {0, 0, 1}},         // centre
      {{0, 0}, {-s, -s, s}},         // bottom-left corner
      {{100, 100}, {s, s, s}},       // top-right corner
      {{100, 50}, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}},  // right edge
  };
  for (const Case& k : cases) {
    engine::Ray r = c->ScreenPointToRay(k.point);
    EXPECT_TRUE(engine::ApproxEqual(r.direction, k.direction, 1e-4f)) << k.point.x << "," << k.point.y;
    EXPECT_NEAR(c->FrustumPlanes()[4].GetDistanceToPoint(r.origin), 0, 1e-3f);
    // Back to the screen: a point along the ray lands on the same pixel.
    Vec3 back = c->WorldToScreenPoint(r.origin + r.direction * 7);
    EXPECT_NEAR(back.x, k.point.x, 1e-2f);
    EXPECT_NEAR(back.y, k.point.y, 1e-2f);
  }
  Vec3 w = c->ScreenToWorldPoint({75, 25, 4});
  EXPECT_TRUE(engine::ApproxEqual(w, {2, 0, -6}, 1e-3f));
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledCameraTaggedMainCamera) {
  Camera* yard = MakeCamera({}, {}, 60, 0.3f, 100);
  Camera* course = MakeCamera({}, {}, 60, 0.3f, 100);
  EXPECT_EQ(Camera::Main(), nullptr);
  course->sceneObject().SetTag("MainCamera");
  yard->depth = 1;
  EXPECT_EQ(Camera::Main(), course);
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{course, yard}));
  course->sceneObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{yard}));
  course->sceneObject().SetActive(true);
  course->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  course->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), course);
}

}  // namespace
