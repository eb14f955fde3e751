// A dog-like body on the real physics world arrives where the arrive mover sends it.
#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "engine/steering/arrive_mover.hpp"
#include "engine/steering/rigid_body_mover.hpp"
#include "engine/steering/rigidbody_steering_body.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Vec3;
using testing_support::EngineTest;

TEST_F(EngineTest, ArriveMoverSteersARealRigidbodyOverAPlane) {
  auto* ground = MakeObject("Ground");
  ground->transform().SetLocalScale({10, 1, 10});
  ground->AddComponent<engine::PlaneCollider>();

  auto* dog = MakeObject("Dog");
  dog->transform().SetPosition({0, 0.6f, 0});
  auto* body = dog->AddComponent<engine::Rigidbody>();
  // Keeps the capsule from tipping over while leaving it free to turn about the vertical axis.
  body->freezeRotationX = body->freezeRotationZ = true;
  dog->AddComponent<engine::CapsuleCollider>();
  auto* settings = dog->AddComponent<engine::SteeringSettings>();
  settings->maxVelocity = 4;
  settings->maxAcceleration = 20;
  settings->targetRadius = 0.5f;
  settings->slowRadius = 2;
  settings->stopAtTarget = true;
  auto* arrive = dog->AddComponent<engine::ArriveMover>();
  // The way is sqrt(64 + 9), about 8.5 units, or a little over 2 s at top speed; the 240 frames
  // below give 4 s, which leaves time to speed up and slow down.
  arrive->targetPosition = {8, 0, 3};
  auto* mover = dog->AddComponent<engine::RigidBodyMover>();

  StepFrames(1);
  // Nothing in this test registers Rigidbody for steering, unlike the FallingBody of
  // arrive_test.cpp, yet the mover has to pick the matching body kind.
  ASSERT_NE(dynamic_cast<engine::RigidbodySteeringBody<engine::Rigidbody>*>(mover->Body()), nullptr);
  StepFrames(240);
  EXPECT_TRUE(arrive->HasArrived());
  Vec3 p = dog->transform().Position();
  // The target radius of 0.5 plus a little slack, as arriving means coming within that radius.
  EXPECT_NEAR(p.x, 8, 0.6f);
  EXPECT_NEAR(p.z, 3, 0.6f);
  EXPECT_GT(p.y, 0.2f) << "the body stays on the plane";
  EXPECT_LT(engine::Flat(body->Velocity()).Length(), 0.05f) << "stop at target";
}
