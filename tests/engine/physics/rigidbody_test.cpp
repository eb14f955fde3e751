// Rigid bodies in a real Bullet world, stepped by the engine loop.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.hpp"

using engine::ForceMode;
using engine::Rigidbody;
using engine::SceneObject;
using engine::Vec3;
using testing_support::ContactLog;
using testing_support::PhysicsTest;

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, BoxFallsOnThePlaneAndRests) {
  auto* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  SceneObject* box = Cube("Box", {2, 3, -1});
  auto* log = box->AddComponent<ContactLog>();
  // Ten steps of 0.02 make 0.2 seconds; under a gravity near 9.8 that is a fall of about 0.2, so
  // the box should be near 2.8 and still in the air.
  StepFrames(10);
  EXPECT_LT(box->transform().Position().y, 2.9f) << "the pose is written back to the transform";
  StepFrames(140);
  EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box->transform().Position().x, 2.0f, 0.01f);
  EXPECT_NEAR(box->GetComponent<Rigidbody>()->Velocity().Length(), 0.0f, 0.05f);
  EXPECT_EQ(log->Sequence(), (std::vector<std::string>{"Begin", "Stay*"}));
  EXPECT_EQ(groundLog->Sequence(), (std::vector<std::string>{"Begin", "Stay*"}));
  const ContactLog::Entry& hit = log->entries.front();
  EXPECT_EQ(hit.other, "Ground");
  EXPECT_GE(hit.points, 1);
  EXPECT_TRUE(ApproxEqual(hit.normal, Vec3::Up(), 0.01f)) << "the normal points from the other collider to this one";
  // The fall from 3 to 0.5 ends at the root of 2 * 9.8 * 2.5, about 7, under ordinary gravity. The
  // sign is positive because it is the other collider's velocity as seen from the box.
  EXPECT_GT(hit.relativeVelocity.y, 5.0f) << "the ground rushes up at the falling box";
  EXPECT_TRUE(ApproxEqual(groundLog->entries.front().normal, -Vec3::Up(), 0.01f));
}

TEST_F(RigidbodyTest, ChildCollidersJoinTheParentsBody) {
  Ground();
  auto* root = MakeObject("Walker");
  root->transform().SetPosition({0, 4, 0});
  root->AddComponent<Rigidbody>();
  auto* rootLog = root->AddComponent<ContactLog>();
  auto* foot = MakeObject("Foot");
  // The foot has no Rigidbody of its own, so its collider must find the one on the parent. The
  // sphere starts at y = 3, one below the root, and once it rests at its radius of 0.5 the root is
  // at 1.5.
  foot->transform().SetParent(&root->transform(), false);
  foot->transform().SetLocalPosition({0, -1, 0});
  foot->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  auto* footLog = foot->AddComponent<ContactLog>();
  StepFrames(150);
  EXPECT_EQ(World().ObjectCount(), 2u) << "one body for the walker, one for the ground";
  EXPECT_NEAR(root->transform().Position().y, 1.5f, 0.05f) << "the body rests on its child's sphere";
  EXPECT_EQ(foot->GetComponent<engine::Collider>()->AttachedRigidbody(), root->GetComponent<Rigidbody>());
  EXPECT_EQ(footLog->Sequence(), (std::vector<std::string>{"Begin", "Stay*"})) << "the collider's own object hears it";
  EXPECT_EQ(rootLog->Sequence(), (std::vector<std::string>{"Begin", "Stay*"})) << "and so does the body's object";
}

// A body whose only collider sits off its object's origin (a dog's box above its feet, a car's
// box above the road): the solid is where the collider says, the transform reads the object's
// origin, and the body turns about its solid's centre.
TEST_F(RigidbodyTest, AColliderOffTheOriginIsTheBodysSolidAndItsCentreOfMass) {
  Ground();
  auto offCentre = [&](const std::string& name, const Vec3& position, const Vec3& center, bool kinematic) {
    SceneObject* o = Cube(name, position, kinematic);
    o->GetComponent<engine::BoxCollider>()->center = center;
    return o;
  };
  // Only x and z of the point count: the ray goes straight down from height 10 and reports the
  // topmost collider there. The ground can answer too, so a true result proves little until the
  // collider is compared as well.
  auto hitBelow = [&](const Vec3& p, engine::RaycastHit& hit) {
    return World().Raycast(engine::Ray{{p.x, 10, p.z}, -Vec3::Up()}, hit);
  };
  engine::RaycastHit hit;

  SceneObject* dog = offCentre("Dog", {0, 3, 0}, {0, 0.5f, 0}, false);
  StepFrames(150);
  // The box is centred 0.5 above the origin with a half side of 0.5, so it spans 0 to 1: the
  // origin ends at 0 and the ray below meets the top face at 1.
  EXPECT_NEAR(dog->transform().Position().y, 0.0f, 0.03f) << "the box rests on the ground, the origin at its foot";
  ASSERT_TRUE(hitBelow({0, 0, 0}, hit));
  EXPECT_EQ(hit.collider, dog->GetComponent<engine::Collider>());
  EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
  dog->GetComponent<Rigidbody>()->SetPosition({4, 0, 0});
  // No step runs between the teleport and this ray, so the solid's new place must already count
  // for queries and cannot wait for the next step.
  ASSERT_TRUE(hitBelow({4, 0, 0}, hit)) << "a teleport takes the solid along at once";
  EXPECT_EQ(hit.collider, dog->GetComponent<engine::Collider>());
  EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);

  SceneObject* arm = offCentre("Arm", {-10, 0, 0}, {2, 0.5f, 0}, true);
  StepFrames(1);
  arm->transform().SetRotation(engine::Quat::Euler({0, 90, 0}));
  StepFrames(1);
  const Vec3 swung = arm->transform().TransformPoint({2, 0.5f, 0});
  // A quarter turn about y carries the offset of 2 from the x axis to the z axis, about 2.83 from
  // where it was. Without a real swing the next two checks would probe the same spot and
  // contradict each other.
  ASSERT_GT((swung - Vec3{-8, 0.5f, 0}).Length(), 2.0f);
  ASSERT_TRUE(hitBelow(swung, hit)) << "turning the object swings its collider about the origin";
  EXPECT_EQ(hit.collider, arm->GetComponent<engine::Collider>());
  EXPECT_FALSE(hitBelow({-8, 0, 0}, hit) && hit.collider == arm->GetComponent<engine::Collider>());
  for (int i = 0; i < 3; ++i) {  // then driven on without turning, as cars are
    // Only the position changes in this loop. A sync that put the body's centre at the object's
    // origin when there was no turn would lose the offset here.
    arm->transform().Translate({0, 0, 1});
    StepFrames(1);
    const Vec3 driven = arm->transform().TransformPoint({2, 0.5f, 0});
    ASSERT_TRUE(hitBelow(driven, hit)) << "its collider goes along, off the origin, at step " << i;
    EXPECT_EQ(hit.collider, arm->GetComponent<engine::Collider>());
  }

  SceneObject* spinner = offCentre("Spinner", {10, 5, 0}, {1, 0, 0}, false);
  auto* body = spinner->GetComponent<Rigidbody>();
  body->useGravity = false;
  StepFrames(1);
  body->SetAngularVelocity({0, 3, 0});
  // Twenty steps at 3 radians per second turn it by about 1.2 radians. The origin, one unit from
  // the centre, moves along a chord of 2 * sin(0.6), about 1.13, while the centre stays at {11, 5,
  // 0}.
  StepFrames(20);
  EXPECT_TRUE(ApproxEqual(spinner->transform().TransformPoint({1, 0, 0}), Vec3{11, 5, 0}, 1e-3f))
      << "it spins about its solid's centre";
  EXPECT_GT((spinner->transform().Position() - Vec3{10, 5, 0}).Length(), 0.5f) << "and its origin swings round it";
}

TEST_F(RigidbodyTest, CodeMovingTheTransformMovesTheBodyKeepingItsVelocity) {
  Ground();
  SceneObject* box = Cube("Box", {0, 0.5f, 0});
  auto* rb = box->GetComponent<Rigidbody>();
  rb->useGravity = false;
  StepFrames(5);
  rb->SetVelocity({1, 0, 0});
  box->transform().SetPosition({20, 5, 0});
  // One step at speed 1 adds 0.02. A result of exactly 20 would mean the move wiped the velocity;
  // one near 0, that the old pose was written back over the transform.
  StepFrames(1);
  EXPECT_NEAR(box->transform().Position().x, 20.02f, 0.005f);
  EXPECT_NEAR(box->transform().Position().y, 5.0f, 0.001f);
  rb->SetPosition({-20, 5, 0});
  EXPECT_EQ(box->transform().Position(), (Vec3{-20, 5, 0}));
  StepFrames(1);
  EXPECT_NEAR(box->transform().Position().x, -19.98f, 0.005f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedVelocityX;  // after one step, mass 2, push (4, 0, 0), no gravity
  };
  // Force and Impulse divide by the mass of 2, Force and Acceleration act over the step of 0.02:
  // the same push gives 0.04, 0.08, 2 and 4.
  const Case cases[] = {{ForceMode::Force, 4.0f / 2 * 0.02f},
                        {ForceMode::Acceleration, 4.0f * 0.02f},
                        {ForceMode::Impulse, 4.0f / 2},
                        {ForceMode::VelocityChange, 4.0f}};
  for (const Case& c : cases) {
    SceneObject* box = Cube("Box", {0, 10, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    rb->AddForce({4, 0, 0}, c.mode);
    StepFrames(1);
    EXPECT_NEAR(rb->Velocity().x, c.expectedVelocityX, 1e-4f) << static_cast<int>(c.mode);
    StepFrames(1);
    EXPECT_NEAR(rb->Velocity().x, c.expectedVelocityX, 1e-4f) << "a force lasts one step only";
    // The next case puts its box at the same place, so this one must leave the world first or the
    // two would collide.
    engine->DestroyImmediate(box);
  }
}

TEST_F(RigidbodyTest, FrozenAxesDoNotTurnAndKinematicBodiesIgnoreForces) {
  SceneObject* box = Cube("Upright", {0, 10, 0});
  auto* rb = box->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->freezeRotationX = rb->freezeRotationZ = true;
  StepFrames(1);
  // Spin is set about every axis, so only the freeze can hold x and z. About y, ten steps at 2
  // radians per second give some 0.4 radians, or 23 degrees.
  rb->SetAngularVelocity({3, 2, 3});
  StepFrames(10);
  const Vec3 up = box->transform().Up();
  EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "no tipping about x or z";
  EXPECT_GT(std::fabs(box->transform().EulerAngles().y), 1.0f) << "turning about y is still free";

  SceneObject* mover = Cube("Mover", {5, 10, 0}, true);
  auto* k = mover->GetComponent<Rigidbody>();
  k->AddForce({100, 0, 0}, ForceMode::VelocityChange);
  StepFrames(10);
  EXPECT_EQ(mover->transform().Position(), (Vec3{5, 10, 0})) << "gravity and forces leave a kinematic body alone";
}

TEST_F(RigidbodyTest, KinematicMoverPushesAndBlocksADynamicBody) {
  Ground();
  // A car driven by its transform, as a game component would.
  struct Drive : engine::Component {
    // Scaled by the frame time, this is 2 units per second: 150 frames of 0.02 take the car from
    // -2 to about 4.
    void OnFrame() override { transform().Translate({2.0f * engine::Time::DeltaTime(), 0, 0}); }
  };
  SceneObject* car = Cube("Car", {-2, 0.5f, 0}, true);
  car->AddComponent<Drive>();
  auto* carLog = car->AddComponent<ContactLog>();
  SceneObject* box = Cube("Box", {0, 0.5f, 0});
  auto* boxBody = box->GetComponent<Rigidbody>();
  boxBody->freezeRotationX = boxBody->freezeRotationY = boxBody->freezeRotationZ = true;
  StepFrames(150);
  const float carX = car->transform().Position().x;
  EXPECT_GT(carX, 3.0f);
  // Unit cubes face to face have centres 1 apart. The lower bound allows 0.05 of overlap; the
  // upper one fails if the box is flung ahead instead of pushed.
  EXPECT_GT(box->transform().Position().x, carX + 0.95f) << "pushed ahead, never passed through";
  EXPECT_LT(box->transform().Position().x, carX + 1.3f);
  EXPECT_NEAR(box->transform().Position().z, 0.0f, 0.05f);
  EXPECT_EQ(carLog->Sequence(), (std::vector<std::string>{"Begin", "Stay*"})) << "the mover hears every step of the push";
  // The car stands at ground level too, but a kinematic body and a static one make no contact
  // events here, or the ground would be the first entry.
  EXPECT_EQ(carLog->entries.front().other, "Box");
  EXPECT_GT(car->GetComponent<Rigidbody>()->Velocity().x, 1.9f) << "a kinematic body reports its motion";
}

TEST_F(RigidbodyTest, StaticColliderMovedByCodeWakesAndPushesARestingBody) {
  Ground();
  SceneObject* box = Cube("Box", {0, 0.5f, 0});
  auto* rb = box->GetComponent<Rigidbody>();
  rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
  StepFrames(200);
  ASSERT_TRUE(rb->IsSleeping());
  SceneObject* wall = StaticBox("Wall", {-2, 0.5f, 0}, {1, 1, 4});
  // The wall's face starts 1 unit from the box, so contact comes after about 20 of the 60 moves,
  // and the wall ends at x = 1.
  for (int i = 0; i < 60; ++i) {
    wall->transform().Translate({0.05f, 0, 0});
    StepFrames(1);
  }
  EXPECT_GT(box->transform().Position().x, wall->transform().Position().x + 0.9f) << "pushed, not passed through";
  // A wall that never moved would pass the check above, as it would still be at -2 with the box at
  // 0; this one would fail.
  EXPECT_GT(box->transform().Position().x, 0.5f);
}

TEST_F(RigidbodyTest, KinematicBodyReportsTheMoveAndTurnOfItsLastStep) {
  // Drives along x, turns for ten steps, then drives on with its new heading.
  struct Drive : engine::Component {
    int frame = 0;
    void OnFrame() override {
      ++frame;
      transform().SetPosition(transform().Position() + Vec3{0.04f, 0, 0});
      if (frame > 10 && frame <= 20) transform().SetRotation(engine::Quat::AngleAxis(1.0f, Vec3::Up()) * transform().Rotation());
    }
  };
  SceneObject* car = Cube("Car", {0, 5, 0}, true);
  auto* drive = car->AddComponent<Drive>();
  auto* rb = car->GetComponent<Rigidbody>();
  // One degree per step, in radians per second: 0.01745 / 0.02, about 0.873.
  const float turnRate = 1.0f * 3.14159265f / 180.0f / 0.02f;
  struct Phase {
    int untilFrame;
    float turn;
  };
  for (const Phase& phase : {Phase{10, 0}, Phase{20, turnRate}, Phase{30, 0}, Phase{40, 0}}) {
    while (drive->frame < phase.untilFrame) StepFrames(1);
    // Physics steps before OnFrame within a frame, so the reported velocity lags by one frame. At
    // the first check OnFrame has run an eleventh time and begun the turn, yet the step reported
    // is the one that took up frame 10's move, without a turn.
    StepFrames(1);  // the step after the frame that moved it last
    SCOPED_TRACE(phase.untilFrame);
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(rb->AngularVelocity().y), phase.turn, 1e-3f);
    EXPECT_NEAR(rb->AngularVelocity().x, 0.0f, 1e-4f);
  }
}

TEST_F(RigidbodyTest, CodeHoldingABodyStillLetsItSleepAndARealPushWakesIt) {
  Ground();
  // A dog waiting in a chain: its steering sets a standstill and the heading it has every frame.
  struct Hold : engine::Component {
    Vec3 velocity;
    bool turn = false;
    void OnFrame() override {
      auto* rb = GetComponent<Rigidbody>();
      rb->SetVelocity(velocity);
      // The heading is an absolute 0.1 or 90.1 degrees, so after one large change the later calls
      // ask for nothing new and the body can fall asleep again.
      rb->SetRotation(engine::Quat::AngleAxis(turn ? 90.0f : 0.0f, Vec3::Up()) * engine::Quat::AngleAxis(0.1f, Vec3::Up()));
    }
  };
  SceneObject* box = Cube("Box", {0, 0.5f, 0});
  auto* rb = box->GetComponent<Rigidbody>();
  rb->freezeRotationX = rb->freezeRotationZ = true;
  auto* hold = box->AddComponent<Hold>();
  hold->velocity = {0.01f, 0, 0};
  StepFrames(300);
  EXPECT_TRUE(rb->IsSleeping()) << "a crawl and a tenth of a degree are no push";
  const Vec3 rest = box->transform().Position();
  StepFrames(30);
  EXPECT_TRUE(rb->IsSleeping());
  // Exact equality matters: 30 frames at 0.01 would shift the box by only 0.006, which a loose
  // tolerance would hide.
  EXPECT_EQ(box->transform().Position(), rest) << "asleep, it ignores them";

  hold->turn = true;
  StepFrames(1);
  EXPECT_FALSE(rb->IsSleeping()) << "a turn that shows wakes it";
  EXPECT_NEAR(std::fabs(box->transform().EulerAngles().y - 90.1f), 0.0f, 0.5f);

  StepFrames(300);
  ASSERT_TRUE(rb->IsSleeping());
  hold->velocity = {1, 0, 0};
  StepFrames(30);
  EXPECT_FALSE(rb->IsSleeping()) << "walking off wakes it";
  EXPECT_GT(box->transform().Position().x, rest.x + 0.4f);
}

TEST_F(RigidbodyTest, ASlowVelocitySetOnAnAwakeBodyIsTaken) {
  SceneObject* box = Cube("Box", {0, 5, 0});
  auto* rb = box->GetComponent<Rigidbody>();
  rb->useGravity = false;
  StepFrames(1);
  // Awake, the body must take even a small velocity as given: 0.05 for 0.2 seconds moves it 0.01,
  // ten times the tolerance below.
  rb->SetVelocity({0.05f, 0, 0});
  EXPECT_NEAR(rb->Velocity().x, 0.05f, 1e-6f);
  StepFrames(10);
  EXPECT_NEAR(box->transform().Position().x, 0.05f * 0.2f, 1e-3f);
}
