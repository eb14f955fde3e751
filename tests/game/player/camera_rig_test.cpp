// The game scene's camera rig: the follow camera, the field-of-view fit and the side walls, on
// screens of several shapes, with real physics for the walls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/plane_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "game/player/boundaries.hpp"
#include "game/player/camera_resize.hpp"
#include "game/player/follow_camera.hpp"
#include "game/rules/game_data.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

struct ScreenShape {
  const char* name;
  int width, height;
};

class CameraRigTest : public testing_support::GameSceneTest, public ::testing::WithParamInterface<ScreenShape> {
 protected:
  void SetUp() override {
    screenWidth = GetParam().width;
    screenHeight = GetParam().height;
    GameSceneTest::SetUp();
  }
  FollowCamera& Follow() const { return *MainCamera().GetComponent<FollowCamera>(); }
  // A walker where the camera already has its follow offset, so that following keeps it still.
  void StartFollowing() {
    GameData::Settings()->followCamera = true;
    MakeWalker(MainCamera().transform().Position() - engine::Vec3{0, 12, -4.5f});
    Follow().SetEnabled(true);
    ASSERT_TRUE(Follow().Enabled());
  }
  engine::SceneObject* MakeWalker(const engine::Vec3& at) {
    engine::SceneObject* walker = MakeObject("Walker");
    walker->SetTag("Player");
    walker->transform().SetPosition(at);
    return walker;
  }
  // Where the left or right edge of the screen meets the ground plane y = h, at a height
  // `viewportY` up the screen.
  engine::Vec3 EdgeOnGround(float viewportX, float viewportY, float h) const {
    const engine::Ray ray = MainCamera().ViewportPointToRay({viewportX, viewportY});
    const float t = (h - ray.origin.y) / ray.direction.y;
    return ray.origin + ray.direction * t;
  }
};

TEST_P(CameraRigTest, TheFollowCameraKeepsItsSideAndClosesOnTheWalkerSmoothly) {
  GameData::Settings()->followCamera = true;
  const engine::Vec3 authored = MainCamera().transform().Position();
  EXPECT_TRUE(engine::ApproxEqual(Follow().InitPosition(), authored));
  engine::SceneObject* walker = MakeWalker({0, 0, 0});
  Follow().SetEnabled(true);
  ASSERT_TRUE(Follow().Enabled());
  EXPECT_TRUE(engine::ApproxEqual(Follow().offset, authored));
  EXPECT_FLOAT_EQ(Follow().distanceOffset, authored.Length());

  walker->transform().SetPosition({4, 0, 10});
  StepFrames(1);
  const float diff = 1.7777778f - static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
  const engine::Vec3 goal = engine::Vec3{4, 0, 10} + authored + MainCamera().transform().Forward() * (diff * 3);
  const float step = 4 * frameTime;  // followSpeed x frame time
  const engine::Vec3 camera = MainCamera().transform().Position();
  EXPECT_FLOAT_EQ(camera.x, authored.x) << "never sideways";
  EXPECT_NEAR(camera.y, authored.y + (goal.y - authored.y) * step, 1e-4);
  EXPECT_NEAR(camera.z, authored.z + (goal.z - authored.z) * step, 1e-4);

  StepFrames(600);
  EXPECT_FLOAT_EQ(MainCamera().transform().Position().x, authored.x);
  EXPECT_NEAR(MainCamera().transform().Position().y, goal.y, 1e-3);
  EXPECT_NEAR(MainCamera().transform().Position().z, goal.z, 1e-3);
}

TEST_P(CameraRigTest, WithoutTheSettingTheFollowCameraSwitchesItselfOffAtItsStartPlace) {
  GameData::Settings()->followCamera = false;
  const engine::Vec3 authored = MainCamera().transform().Position();
  MakeWalker({0, 0, 20});
  MainCamera().transform().SetPosition({0, 12, 40});
  Follow().SetEnabled(true);
  EXPECT_FALSE(Follow().Enabled());
  EXPECT_TRUE(engine::ApproxEqual(MainCamera().transform().Position(), authored)) << "back at InitPosition";
}

TEST_P(CameraRigTest, TheFieldOfViewShowsTheSameWidthOfCourseOnEveryScreen) {
  const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  EXPECT_NEAR(MainCamera().fieldOfView, 60 / (aspect / (9.0f / 16.0f)), 1e-3);
}

// The walls lie in the side planes of the current view, facing in, invisible, on "Boundary", and
// cover where the screen's side edges meet the ground from the bottom of the screen to its top.
void ExpectWallsOnTheViewsSides(const engine::Camera& camera, const Boundaries& walls) {
  const auto planes = camera.FrustumPlanes();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    engine::SceneObject* wall = walls.Wall(i);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->Name(), "Plane " + std::to_string(i));
    EXPECT_EQ(wall->Layer(), engine::Layers::ToIndex("Boundary"));
    EXPECT_EQ(wall->transform().Parent(), &camera.transform()) << "travels with the camera";
    ASSERT_NE(wall->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_FALSE(wall->GetComponent<engine::MeshRenderer>()->Enabled()) << "invisible";
    const engine::Plane& side = planes[static_cast<size_t>(i)];
    EXPECT_NEAR(side.GetDistanceToPoint(wall->transform().Position()), 0, 1e-3);
    EXPECT_TRUE(engine::ApproxEqual(wall->transform().Up(), side.normal, 1e-4f)) << "faces into the view";
    const engine::Vec3 half = wall->transform().LossyScale() * (engine::PlaneCollider::kSide / 2);
    for (float y : {0.0f, 0.5f, 1.0f}) {
      const engine::Ray ray = camera.ViewportPointToRay({static_cast<float>(i), y});
      const engine::Vec3 ground = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
      const engine::Vec3 local = wall->transform().InverseTransformPoint(ground);
      EXPECT_NEAR(local.y, 0, 1e-3) << "screen height " << y;
      EXPECT_LT(std::abs(local.x) * wall->transform().LossyScale().x, half.x) << "screen height " << y;
      EXPECT_LT(std::abs(local.z) * wall->transform().LossyScale().z, half.z) << "screen height " << y;
    }
  }
}

TEST_P(CameraRigTest, TheSideWallsLieAlongTheScreenEdgesAndTravelWithTheCamera) {
  auto* walls = MainCamera().GetComponent<Boundaries>();
  ASSERT_NE(walls, nullptr);
  ExpectWallsOnTheViewsSides(MainCamera(), *walls);
  MainCamera().transform().SetPosition({0, 12, 60});
  StepFrames(1);
  ExpectWallsOnTheViewsSides(MainCamera(), *walls);
}

TEST_P(CameraRigTest, AResizedWindowMovesTheWallsToTheNewEdges) {
  renderer->SetScreenSize(screenHeight * 9 / 21, screenHeight);  // 9:21
  StepFrames(2);
  const float aspect = engine::Screen::Aspect();
  EXPECT_NEAR(MainCamera().fieldOfView, 60 / (aspect / (9.0f / 16.0f)), 1e-3);
  ExpectWallsOnTheViewsSides(MainCamera(), *MainCamera().GetComponent<Boundaries>());
}

TEST_P(CameraRigTest, TheWallsHoldOnlyWhileTheCameraFollowsTheWalker) {
  auto* walls = MainCamera().GetComponent<Boundaries>();
  EXPECT_FALSE(walls->Holding()) << "the game scene starts without following";
  StartFollowing();
  StepFrames(1);
  EXPECT_TRUE(walls->Holding());
  Follow().SetEnabled(false);
  StepFrames(1);
  EXPECT_FALSE(walls->Holding());
}

// Bodies pushed sideways at the screen edge, in the part of the view where the walker stands
// (from the bottom to the middle of the screen), while the camera follows: the walker's and the
// dogs' layers are held, a runaway dog and a car pass; nothing is held behind the camera.
TEST_P(CameraRigTest, TheWallsStopTheWalkerAndDogsAndLetRunawaysPass) {
  StartFollowing();
  StepFrames(1);
  struct Case {
    const char* layer;
    bool stopped;
  };
  const auto push = [&](const char* layer, const engine::Vec3& from, const engine::Vec3& velocity) {
    engine::SceneObject* body = MakeObject("Body");
    body->SetLayer(engine::Layers::ToIndex(layer));
    body->transform().SetPosition(from);
    auto* capsule = body->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.7f;
    auto* rb = body->AddComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
    for (int f = 0; f < 60; ++f) {
      rb->SetVelocity(velocity);
      StepFrames(1);
    }
    const engine::Vec3 at = body->transform().Position();
    engine->DestroyImmediate(body);
    return at;
  };
  for (float viewportY : {0.0f, 0.35f, 0.6f})
    for (int side = 0; side < 2; ++side)
      for (const Case& c : {Case{"Player", true}, Case{"Dog", true}, Case{"DogEscape", false}, Case{"Obstacle", false}}) {
        SCOPED_TRACE(std::string(c.layer) + " side " + std::to_string(side) + " at " + std::to_string(viewportY));
        const engine::Vec3 edge = EdgeOnGround(static_cast<float>(side), viewportY, 0.85f);
        const float inward = side == 0 ? 1.0f : -1.0f;
        const engine::Vec3 at = push(c.layer, edge + engine::Vec3{inward * 1.5f, 0, 0}, {-inward * 6, 0, 0});
        const float past = (at.x - edge.x) * -inward;  // > 0: beyond the edge
        if (c.stopped)
          EXPECT_LT(past, 0.05f) << "held at the edge";
        else
          EXPECT_GT(past, 3) << "passes";
      }
  // Behind the camera, where the side planes cross, the course stays open.
  const engine::Vec3 camera = MainCamera().transform().Position();
  const engine::Vec3 at = push("Player", {camera.x, 0.85f, camera.z - 10}, {0, 0, -6});
  EXPECT_LT(at.z, camera.z - 15.9f) << "walked on behind the camera, 6 units in 1 s";
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraRigTest,
                         ::testing::Values(ScreenShape{"Tall9x16", 1080, 1920}, ScreenShape{"Taller9x21", 900, 2100},
                                           ScreenShape{"Wide3x4", 1440, 1920}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
