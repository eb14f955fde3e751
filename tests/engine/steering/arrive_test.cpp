// The arrive mover driven by the rigid-body mover on the real loop: through the transform, and
// through a rigid body that a simulation moves after the physics-step hooks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/steering/arrive_mover.hpp"
#include "engine/steering/rigid_body_mover.hpp"
#include "engine/steering/rigidbody_steering_body.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::ArriveMover;
using engine::RigidBodyMover;
using engine::SceneObject;
using engine::SteeringSettings;
using engine::Vec3;
using testing_support::EngineTest;

namespace {

// Stands in for the physics rigid body: the simulation below moves it, with gravity and a floor
// at height 0, after the physics-step hooks, as the physics module does.
struct FallingBody : engine::Component {
  Vec3 velocity;
  Vec3 Velocity() const { return velocity; }
  void SetVelocity(const Vec3& v) { velocity = v; }
  engine::Quat Rotation() const { return transform().Rotation(); }
  void SetRotation(const engine::Quat& r) { transform().SetRotation(r); }
};

struct FallingSimulation : engine::Module {
  void OnSimulate(float dt) override {
    // Bodies are looked up afresh at each step, so one added after the module is still simulated.
    for (FallingBody* b : engine::Engine::Instance()->FindObjectsOfType<FallingBody>()) {
      // Velocity is updated before position, so the new speed already counts in this step.
      b->velocity.y -= 9.81f * dt;
      Vec3 p = b->transform().Position() + b->velocity * dt;
      // Landing clears the vertical speed as well as the height; otherwise the fall speed would
      // keep growing while the body rests on the floor.
      if (p.y < 0) {
        p.y = 0;
        b->velocity.y = 0;
      }
      b->transform().SetPosition(p);
    }
  }
};

// A namespace-scope initialiser runs the registration before the tests start. The comma operator
// turns the call into a value, since a declaration needs something to store.
[[maybe_unused]] const bool kSteersFallingBodies = (engine::SteerRigidbodies<FallingBody>(), true);

float GroundSpeed(const Vec3& v) { return engine::Flat(v).Length(); }

}  // namespace

class Arrive : public EngineTest {
 protected:
  // Points the three fixture fields at the newest mover, replacing those of an earlier call. The
  // target counts as reached within 0.5 units, and slowing begins 2 units out.
  SceneObject* MakeMover(const Vec3& at, const Vec3& target, bool stopAtTarget) {
    SceneObject* o = MakeObject("Dog");
    o->transform().SetPosition(at);
    settings = o->AddComponent<SteeringSettings>();
    settings->maxVelocity = 4;
    settings->maxAcceleration = 20;
    settings->targetRadius = 0.5f;
    settings->slowRadius = 2;
    settings->stopAtTarget = stopAtTarget;
    arrive = o->AddComponent<ArriveMover>();
    arrive->targetPosition = target;
    mover = o->AddComponent<RigidBodyMover>();
    return o;
  }
  Vec3 Velocity() { return mover->Body()->Velocity(); }

  SteeringSettings* settings = nullptr;
  ArriveMover* arrive = nullptr;
  RigidBodyMover* mover = nullptr;
};

TEST_F(Arrive, ReachesTheTargetSlowingOnTheWayInAndFlagsArrivalWhileThere) {
  for (bool stopAtTarget : {true, false}) {
    SCOPED_TRACE(stopAtTarget ? "stop at target" : "brake at target");
    SceneObject* dog = MakeMover({0, 0, 0}, {10, 0, 0}, stopAtTarget);
    EXPECT_FALSE(arrive->HasArrived());
    // -1 means not measured yet, so the loop records the speed at the first frame less than one
    // unit short of the target.
    float fastest = 0, speedAtOne = -1;
    int frames = 0;
    // The cap of 600 frames, 10 s, turns a mover that never arrives into a failed assertion
    // instead of an endless loop.
    while (!arrive->HasArrived() && frames++ < 600) {
      StepFrames(1);
      fastest = std::max(fastest, GroundSpeed(Velocity()));
      if (speedAtOne < 0 && 10 - dog->transform().Position().x < 1) speedAtOne = GroundSpeed(Velocity());
    }
    ASSERT_TRUE(arrive->HasArrived());
    EXPECT_LE(fastest, 4 + 1e-4f) << "never over the maximum velocity";
    EXPECT_GT(fastest, 3.9f) << "full speed on the open stretch";
    // The limit is 3 units per second, measured about half way into the slow radius.
    EXPECT_LT(speedAtOne, 0.75f * 4) << "slows inside the slow radius";
    EXPECT_TRUE(engine::ApproxEqual(dog->transform().Forward(), {1, 0, 0}, 0.05f)) << "turned towards the target";

    // The loop ends on the first frame that leaves the dog in range; two more give the mover a
    // step to react before its velocity is judged.
    StepFrames(2);
    if (stopAtTarget)
      EXPECT_EQ(Velocity(), Vec3::Zero()) << "zeroed on arrival";
    else
      EXPECT_GT(GroundSpeed(Velocity()), 0) << "brakes rather than stops dead";
    StepFrames(60);
    EXPECT_TRUE(arrive->HasArrived());
    EXPECT_LT(GroundSpeed(Velocity()), 1e-3f);

    // No frame is stepped before the check, so HasArrived has to answer for the current target and
    // not for the last step. The new target lies 5 units away, ten times the target radius.
    arrive->targetPosition = {10, 0, 5};
    EXPECT_FALSE(arrive->HasArrived()) << "the flag follows the target";
    // Both passes share one engine, so the first dog must go before the next is made. The fixture
    // fields dangle until MakeMover sets them again.
    engine->DestroyImmediate(dog);
  }
}

TEST_F(Arrive, EitherMoverSwitchedOffStopsTheSteering) {
  SceneObject* dog = MakeMover({0, 0, 0}, {10, 0, 0}, true);
  arrive->SetEnabled(false);
  // The push goes along z while the target lies on x, so any steering left over would show up as
  // movement in x.
  mover->Body()->SetVelocity({0, 0, 1});
  StepFrames(60);  // 1 s
  EXPECT_EQ(Velocity(), (Vec3{0, 0, 1})) << "no behaviour: the velocity is left to its owner";
  EXPECT_NEAR(dog->transform().Position().z, 1, 0.03f) << "and still moves the transform body";
  EXPECT_NEAR(dog->transform().Position().x, 0, 1e-6f);

  arrive->SetEnabled(true);
  mover->SetEnabled(false);
  mover->Body()->SetVelocity({});
  StepFrames(60);
  EXPECT_NEAR(dog->transform().Position().x, 0, 1e-6f);
}

TEST_F(Arrive, BehavioursAndSettingsThatComeOrGoAreTakenOverAtTheNextStep) {
  SceneObject* dog = MakeMover({0, 0, 0}, {10, 0, 0}, true);
  engine->DestroyImmediate(arrive);
  mover->Body()->SetVelocity({});
  StepFrames(30);
  EXPECT_EQ(dog->transform().Position(), (Vec3{0, 0, 0})) << "nothing steers";
  // The fixture's arrive pointer is dead from here on. The new target lies along -z, away from the
  // old one on x, so the movement checked below can come only from this new behaviour.
  auto* back = dog->AddComponent<ArriveMover>();
  back->targetPosition = {0, 0, -10};
  StepFrames(30);
  EXPECT_LT(dog->transform().Position().z, -0.5f) << "a behaviour added later steers";
  engine->DestroyImmediate(settings);
  const Vec3 v = Velocity();
  StepFrames(30);
  EXPECT_EQ(Velocity(), v) << "without settings the velocity is left alone";
}

TEST_F(Arrive, SteersARigidBodyOverTheGroundAndLeavesTheFallToPhysics) {
  engine->AddModule<FallingSimulation>();
  SceneObject* dog = MakeMover({0, 5, 0}, {10, 0, 0}, true);
  // The body arrives after the mover was added, so the mover has to find it by itself once frames
  // run.
  dog->AddComponent<FallingBody>();
  StepFrames(30);  // 0.5 s
  ASSERT_NE(dynamic_cast<engine::RigidbodySteeringBody<FallingBody>*>(mover->Body()), nullptr);
  // Even at top speed for the whole 0.5 s the dog covers 2 units; velocity applied by both the
  // mover and the simulation could take it further.
  EXPECT_LT(dog->transform().Position().x, 4 * 0.5f) << "moved by the simulation alone, not twice";
  // Free fall over 0.5 s is about 9.81 * 0.25 / 2 = 1.2 units, so a drop of 0.9 leaves some
  // margin.
  EXPECT_LT(dog->transform().Position().y, 5 - 0.9f) << "the fall is not steered away";
  StepFrames(300);
  EXPECT_TRUE(arrive->HasArrived());
  EXPECT_EQ(Velocity(), Vec3::Zero());
  // Exact equality works because the simulation writes 0 itself whenever a step would end below
  // the floor.
  EXPECT_EQ(dog->transform().Position().y, 0);
}
