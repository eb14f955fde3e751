// Contact and trigger hooks from a real Bullet world, delivered after each step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/physics/physics_fixture.hpp"

using engine::Rigidbody;
using engine::SceneObject;
using engine::Vec3;
using testing_support::ContactLog;
using testing_support::PhysicsTest;
using V = std::vector<std::string>;

using ContactTest = PhysicsTest;

namespace {
// Moves its object by a fixed step in every frame hook.
struct Slide : engine::Component {
  // Distance moved per frame. With frames of 0.02 s, 0.1 along x amounts to 5 units per second.
  Vec3 step;
  void OnFrame() override { transform().Translate(step); }
};
}  // namespace

// The zone covers x -2 to 2 and the ball is 1 wide, so they overlap while the ball's centre is
// between about -2.5 and 2.5. In 100 frames of 0.02 s at 5 units per second the ball travels 10
// units, from -5 to 5, which leaves it well outside again. Any push or drag from the trigger would
// show in the final speed and position.
TEST_F(ContactTest, BodyThroughATriggerGetsOneEnterAndOneExit) {
  auto* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  SceneObject* ball = Cube("Ball", {-5, 0, 0});
  auto* ballLog = ball->AddComponent<ContactLog>();
  auto* rb = ball->GetComponent<Rigidbody>();
  // Without this the ball would drop off the straight line along y 0, and the position check would
  // no longer measure the trigger's effect alone.
  rb->useGravity = false;
  rb->SetVelocity({5, 0, 0});
  StepFrames(100);
  EXPECT_EQ(zoneLog->Sequence(), (V{"Enter", "Exit"}));
  EXPECT_EQ(ballLog->Sequence(), (V{"Enter", "Exit"})) << "both sides hear of it";
  EXPECT_EQ(zoneLog->entries.front().other, "Ball");
  EXPECT_NEAR(rb->Velocity().x, 5.0f, 1e-4f) << "a trigger pushes nothing";
  EXPECT_NEAR(ball->transform().Position().x, 5.0f, 0.01f);
}

// The walker covers 4 units in 40 frames and stops counting at x -2. Its front face enters the
// radius 2 sphere once its centre passes -2.5, but at the end that face is at -1.5, still a full
// unit short of the dog's solid side at -0.5. The first entry is therefore a trigger hook and not
// a contact.
TEST_F(ContactTest, TriggerVolumeOnABodyReportsOthersToTheBodysObject) {
  // A dog: a solid body with a pickup volume on a child.
  auto* dog = Cube("Dog", {0, 10, 0});
  dog->GetComponent<Rigidbody>()->useGravity = false;
  auto* dogLog = dog->AddComponent<ContactLog>();
  auto* volume = MakeObject("Pickup");
  volume->transform().SetParent(&dog->transform(), false);
  auto* sphere = volume->AddComponent<engine::SphereCollider>();
  sphere->radius = 2;
  sphere->isTrigger = true;
  SceneObject* walker = Cube("Walker", {-6, 10, 0});
  walker->GetComponent<Rigidbody>()->useGravity = false;
  walker->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  StepFrames(40);
  // Has to be fatal, since front() on an empty vector is undefined behaviour.
  ASSERT_FALSE(dogLog->entries.empty());
  EXPECT_EQ(dogLog->entries.front().hook, "Enter");
  EXPECT_EQ(dogLog->entries.front().other, "Walker");
  EXPECT_EQ(dogLog->Count("Enter"), 1) << "the dog's own collider never enters its own volume";
}

// Both cubes are kinematic, so neither is pushed aside and the gate passes straight through the
// post. It goes from x -3 to 3 in steps of 0.1, and two cubes of side 1 touch while their centres
// are within 1 of each other, about 20 steps. The lower bound of 15 stays leaves room for where
// touching starts and stops.
TEST_F(ContactTest, BodyPushedThroughAnotherGetsBeginStayStayEnd) {
  SceneObject* post = Cube("Post", {0, 0, 0}, true);
  auto* postLog = post->AddComponent<ContactLog>();
  SceneObject* gate = Cube("Gate", {-3, 0, 0}, true);
  gate->AddComponent<Slide>()->step = {0.1f, 0, 0};
  auto* gateLog = gate->AddComponent<ContactLog>();
  StepFrames(60);
  for (ContactLog* log : {postLog, gateLog}) {
    ASSERT_EQ(log->Sequence(), (V{"Begin", "Stay*", "End"}));
    // A Begin in frame 20 and an End in frame 41 leave frames 21 to 40 for stays, and 41 - 20 - 1
    // = 20. A skipped step or a doubled stay breaks the equality.
    const uint64_t begin = log->entries.front().frame, end = log->entries.back().frame;
    EXPECT_GE(log->Count("Stay"), 15);
    EXPECT_EQ(static_cast<uint64_t>(log->Count("Stay")), end - begin - 1) << "one stay in every step between";
  }
  EXPECT_EQ(postLog->entries.front().other, "Gate");
  // Entry 1 is the first Stay; the sequence check above has made sure that it exists. The velocity
  // comes from the gate's change of position, as nothing in the test sets one.
  EXPECT_GT(postLog->entries[1].relativeVelocity.x, 4.9f) << "the gate moves at 5 units per second";
}

// Stays that nothing can hear are left out; whoever comes to listen later hears the next one.
TEST_F(ContactTest, AStayHookJoiningATouchingPairHearsTheNextStep) {
  struct Quiet : engine::Component {};  // answers no contact hook
  Ground();
  SceneObject* box = Cube("Box", {0, 0.5f, 0});
  box->AddComponent<Quiet>();
  StepFrames(30);
  // The pair is tracked as touching even though no component on either side has a hook for it.
  ASSERT_EQ(World().TouchingPairCount(), 1u);
  // The contact began long before this component came, so it hears stays alone, with no belated
  // Begin.
  auto* late = box->AddComponent<ContactLog>();
  StepFrames(3);
  EXPECT_EQ(late->Sequence(), (V{"Stay*"}));
  EXPECT_EQ(late->Count("Stay"), 3);

  // A listener on the body's object hears a child collider's stays as well.
  SceneObject* walker = Cube("Walker", {5, 0.5f, 0});
  // Leaves the walker with a body but no active collider of its own, so the foot's box on the
  // child is what rests on the ground.
  walker->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  auto* foot = MakeObject("Foot");
  foot->transform().SetParent(&walker->transform(), false);
  foot->AddComponent<engine::BoxCollider>();
  foot->AddComponent<Quiet>();
  StepFrames(30);
  auto* rider = walker->AddComponent<ContactLog>();
  StepFrames(2);
  EXPECT_EQ(rider->Count("Stay"), 2);
}

TEST_F(ContactTest, LayerMatrixOfTheProjectSettingsStopsContacts) {
  const engine::CollisionMatrix& m = World().Matrix();
  EXPECT_TRUE(m.Collides(Layer("Boundary"), Layer("Player")));
  EXPECT_FALSE(m.Collides(Layer("Boundary"), Layer("Obstacle")));
  EXPECT_FALSE(m.Collides(Layer("Obstacle"), Layer("Boundary"))) << "a pair collides only when both layers allow it";
  EXPECT_TRUE(m.Collides(Layer("Obstacle"), Layer("Player")));

  // The car and the walker start at the same height over the same plane and differ in layer, so
  // the layer pair alone decides which one is held up.
  Ground("Boundary");
  SceneObject* car = Cube("Car", {-3, 2, 0});
  car->SetLayer(Layer("Obstacle"));
  auto* carLog = car->AddComponent<ContactLog>();
  SceneObject* walker = Cube("Walker", {3, 2, 0});
  walker->SetLayer(Layer("Player"));
  // A body whose lower child is on a layer the wall lets through: it rests on its upper child.
  auto* body = MakeObject("Mixed");
  body->transform().SetPosition({0, 4, 0});
  body->AddComponent<Rigidbody>();
  // The Obstacle part hangs 1.5 below the Player part. If it were stopped by the ground, the body
  // would rest at y 2; with only the upper part held, the body rests at 0.5 and the lower part's
  // centre sinks to -1.
  for (auto [layer, y] : {std::pair{"Player", 0.0f}, std::pair{"Obstacle", -1.5f}}) {
    auto* part = MakeObject(layer);
    part->SetLayer(Layer(layer));
    part->transform().SetParent(&body->transform(), false);
    part->transform().SetLocalPosition({0, y, 0});
    part->AddComponent<engine::BoxCollider>();
  }
  StepFrames(100);
  EXPECT_LT(car->transform().Position().y, -5.0f) << "the car fell through";
  EXPECT_TRUE(carLog->entries.empty());
  EXPECT_NEAR(walker->transform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(body->transform().Position().y, 0.5f, 0.05f);
}

TEST_F(ContactTest, BadCollisionMatrixIsReportedAndLeavesEveryLayerColliding) {
  const std::string dir = testing_support::MakeTempDir("matrix");
  std::ofstream(dir + "/ProjectSettings.json")
      << R"({"layers": {"8": "Pickup"}, "collisionMatrix": {"Pickup": ["Default", "Plyer"]}})";
  // The fixture's engine is destroyed before its successor is made, so the two never exist side by
  // side. The new one reads its settings from the temporary directory.
  engine.reset();
  engine::EngineOptions options;
  options.contentDir = dir;
  engine = std::make_unique<engine::Engine>(options);
  const engine::CollisionMatrix& m = World().Matrix();
  EXPECT_TRUE(log->Contains("ProjectSettings.json, field collisionMatrix.Pickup: unknown layer \"Plyer\"")) << log->Entries().size();
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(m.Collides(8, 0));
  EXPECT_TRUE(m.Collides(8, 3));
  // The engine goes before the directory it was given as its content directory is deleted.
  engine.reset();
  std::filesystem::remove_all(dir);
}

// Each case drops a box across the seam between two supports and lets the box's first hook remove
// it. The checks then cover what either side heard, that the world holds no body or touching pair
// of the box, and whether the object itself is still alive.
TEST_F(ContactTest, HooksThatDestroyOrDeactivateTheirObjectEndItsContactsSafely) {
  enum class Act { Destroy, DestroyImmediate, Deactivate };
  struct Case {
    Act act;
    V left, right;  // what the two supports hear
  };
  const Case cases[] = {
      // Destruction at the end of the frame: both supports met the box in that step.
      {Act::Destroy, {"Begin", "End"}, {"Begin", "End"}},
      // Gone at once, between the two pairs' reports: the second support never hears of it.
      {Act::DestroyImmediate, {"Begin", "End"}, {}},
      {Act::Deactivate, {"Begin", "End"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.act));
    // The box lands on two supports in the same step; its first hook removes it.
    SceneObject* left = StaticBox("Left", {-0.5f, -0.5f, 0}, {1, 1, 4});
    SceneObject* right = StaticBox("Right", {0.5f, -0.5f, 0}, {1, 1, 4});
    auto* leftLog = left->AddComponent<ContactLog>();
    auto* rightLog = right->AddComponent<ContactLog>();
    SceneObject* box = Cube("Box", {0, 2, 0});
    // Keeps the box level as it lands. A tilt about z would bring one support into contact before
    // the other, and the cases need both pairs to begin in the same step.
    box->GetComponent<Rigidbody>()->freezeRotationZ = true;
    // Tells later whether the object still exists, which the raw pointer can't do after a destroy.
    engine::Ref<SceneObject> boxRef = box;
    V boxHooks;
    // The action is copied into the closure, while the other names are captured by reference. The
    // closure belongs to the component it may destroy, so each branch makes the removal its last
    // act.
    box->AddComponent<ContactLog>()->then = [&, act = c.act](ContactLog& self, const std::string& hook) {
      boxHooks.push_back(hook);
      // Nothing of the closure may be read once the object is gone.
      if (act == Act::Destroy)
        engine->Destroy(&self.sceneObject());
      else if (act == Act::DestroyImmediate)
        engine->DestroyImmediate(&self.sceneObject());
      else
        self.sceneObject().SetActive(false);
    };
    // Taken while the box is in the world and before any step, so its removal must lower the count
    // by exactly one.
    const size_t objects = World().ObjectCount();
    StepFrames(60);
    EXPECT_EQ(boxHooks, V{"Begin"}) << "no hooks after its removal";
    EXPECT_EQ(leftLog->Sequence(), c.left);
    EXPECT_EQ(rightLog->Sequence(), c.right);
    EXPECT_EQ(World().ObjectCount(), objects - 1);
    EXPECT_EQ(World().TouchingPairCount(), 0u);
    EXPECT_EQ(boxRef.Get() != nullptr, c.act == Act::Deactivate);
    // A deactivated box is still alive and would carry over into the next case; the destroyed ones
    // are skipped because the reference is then empty.
    if (boxRef) engine->DestroyImmediate(boxRef.Get());
    engine->DestroyImmediate(left);
    engine->DestroyImmediate(right);
  }
}

TEST_F(ContactTest, HooksMayCreateBodies) {
  auto* ground = Ground();
  SceneObject* box = Cube("Box", {0, 1, 0});
  int spawned = 0;
  box->AddComponent<ContactLog>()->then = [&](ContactLog&, const std::string& hook) {
    // The spawned cube landing on the box gives the box a second Begin. The counter keeps that one
    // from spawning another cube, and so on without end.
    if (hook == "Begin" && spawned++ == 0) Cube("Spawned", {0, 3, 0});
  };
  auto* groundLog = ground->AddComponent<ContactLog>();
  StepFrames(120);
  SceneObject* top = engine->FindObject("Spawned");
  ASSERT_NE(top, nullptr);
  // The box rests with its centre at 0.5, and a cube of side 1 on top of it has its centre at 1.5.
  EXPECT_NEAR(top->transform().Position().y, 1.5f, 0.05f) << "the new body joined and landed on the box";
  EXPECT_EQ(groundLog->Count("Begin"), 1);
}

TEST_F(ContactTest, DeactivatingAnObjectTakesItsBodyOutAndReactivatingPutsItBack) {
  auto* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  SceneObject* box = Cube("Box", {0, 0.6f, 0});
  auto* boxLog = box->AddComponent<ContactLog>();
  StepFrames(30);
  const size_t objects = World().ObjectCount();
  box->SetActive(false);
  EXPECT_EQ(World().ObjectCount(), objects - 1);
  // No step runs between the deactivation and this check, so the End must be delivered by
  // SetActive itself.
  EXPECT_EQ(groundLog->Sequence(), (V{"Begin", "Stay*", "End"}));
  engine::RaycastHit hit;
  ASSERT_TRUE(World().Raycast({{0, 5, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(&hit.collider->sceneObject(), ground);
  StepFrames(10);
  box->SetActive(true);
  StepFrames(10);
  EXPECT_EQ(World().ObjectCount(), objects);
  // The ten steps spent inactive add nothing. Coming back counts as a new contact with its own
  // Begin, not as more stays of the old one.
  EXPECT_EQ(groundLog->Sequence(), (V{"Begin", "Stay*", "End", "Begin", "Stay*"}));
  EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.03f);

  // Only the collider switched off: the object's other components hear the end.
  box->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  // The log component stays enabled on the active object, so it still hears the End, again without
  // a step in between.
  EXPECT_EQ(boxLog->entries.back().hook, "End");
  EXPECT_EQ(groundLog->entries.back().hook, "End");
}
