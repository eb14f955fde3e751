// Ray casts, overlaps and box casts against a real Bullet world.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <cstdio>

#include "tests/engine/physics/physics_fixture.hpp"

using engine::Collider;
using engine::LayerMask;
using engine::QueryTriggers;
using engine::RaycastHit;
using engine::SceneObject;
using engine::Vec3;
using testing_support::PhysicsTest;

using QueryTest = PhysicsTest;

namespace {
// Keeps the order of the results, so a comparison checks the sorting as well as the members. Pass
// just the filled part of a buffer: the slots after it are null in these tests and would be
// dereferenced.
std::vector<std::string> Names(std::span<Collider* const> found) {
  std::vector<std::string> out;
  for (Collider* c : found) out.push_back(c->sceneObject().Name());
  return out;
}
}  // namespace

// The spheres join in the order 4, 2, 5, 1, 3, -2, so a query that returned them as they joined,
// or stopped at the first ones to fit, would fail. Equal distances are settled by joining order,
// which puts "2" before "-2".
TEST_F(QueryTest, OverlapSphereListsNearestFirstAndStopsAtTheBuffersEnd) {
  // Joined out of distance order; "-2" ties with "2" and joined after it.
  for (float x : {4.0f, 2.0f, 5.0f, 1.0f, 3.0f, -2.0f}) SphereAt(std::to_string(static_cast<int>(x)), {x, 0, 0}, 0.5f, "Toy");
  // At 1.5 this one would show up between "1" and "2" if the mask let it through.
  SphereAt("other layer", {1.5f, 0, 0}, 0.5f, "Default");
  // Encloses the query's centre, so it comes first whenever triggers are counted and its absence
  // is easy to see when they are not.
  SphereAt("trigger", {0.2f, 0, 0}, 0.5f, "Toy")->GetComponent<engine::SphereCollider>()->isTrigger = true;
  const LayerMask toys = engine::Layers::Mask({"Toy"});

  std::array<Collider*, 10> all{};
  int n = World().OverlapSphere({0, 0, 0}, 10, all, toys, QueryTriggers::Ignore);
  EXPECT_EQ(Names({all.data(), static_cast<size_t>(n)}), (std::vector<std::string>{"1", "2", "-2", "3", "4", "5"}));

  std::array<Collider*, 3> three{};
  // All six spheres are in reach but three slots exist. The query has to compare every candidate
  // before it drops the far ones.
  n = World().OverlapSphere({0, 0, 0}, 10, three, toys, QueryTriggers::Ignore);
  EXPECT_EQ(Names({three.data(), static_cast<size_t>(n)}), (std::vector<std::string>{"1", "2", "-2"}))
      << "a full buffer keeps the nearest";
  // With the last argument left out triggers are counted, and the trigger takes the first slot and
  // pushes "-2" out.
  n = World().OverlapSphere({0, 0, 0}, 10, three, toys);
  EXPECT_EQ(Names({three.data(), static_cast<size_t>(n)}), (std::vector<std::string>{"trigger", "1", "2"}));
  // The sphere at x 1 has its near side at 1 - 0.5 = 0.5, exactly the query's radius.
  n = World().OverlapSphere({0, 0, 0}, 0.5f, three, toys, QueryTriggers::Ignore);
  EXPECT_EQ(Names({three.data(), static_cast<size_t>(n)}), (std::vector<std::string>{"1"})) << "touching counts";
  // A buffer without room is a valid argument and yields zero, although plenty of colliders match.
  EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 10, std::span<Collider*>{}, toys), 0);
}

TEST_F(QueryTest, RaycastFindsTheClosestColliderOnTheMaskWithinReach) {
  auto* ground = Ground();
  // The top face is at y 2.5, which is 7.5 below the ray's start at y 10. The zone above it has
  // its top at 4.5, at distance 5.5, and the ground lies at 10, so the three expected distances
  // can't be confused.
  auto* box = StaticBox("Box", {0, 2, 0}, {1, 1, 1});
  StaticBox("Zone", {0, 4, 0}, {1, 1, 1}, true);
  // A body whose collider sits on a child.
  auto* body = MakeObject("Body");
  body->transform().SetPosition({5, 3, 0});
  body->AddComponent<engine::Rigidbody>()->isKinematic = true;
  auto* part = MakeObject("Part");
  part->transform().SetParent(&body->transform(), false);
  // One below the body's y of 3 puts the part's centre at 2 and its top face at 2.5, the height
  // the ray must report.
  part->transform().SetLocalPosition({0, -1, 0});
  auto* partCollider = part->AddComponent<engine::BoxCollider>();

  const engine::Ray down{{0, 10, 0}, {0, -1, 0}};
  struct Case {
    const char* label;
    LayerMask mask;
    QueryTriggers triggers;
    float maxDistance;
    const char* expected;  // null: no hit
    float distance;
  };
  const LayerMask ground_ = engine::Layers::Mask({"Ground"});
  const Case cases[] = {
      {"triggers count", engine::kAllLayers, QueryTriggers::Include, engine::kInfiniteDistance, "Zone", 5.5f},
      {"triggers ignored", engine::kAllLayers, QueryTriggers::Ignore, engine::kInfiniteDistance, "Box", 7.5f},
      {"mask skips nearer colliders", ground_, QueryTriggers::Include, 200, "Ground", 10},
      {"out of reach", ground_, QueryTriggers::Include, 9.9f, nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = World().Raycast(down, hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr) << c.label;
    // After a miss there is no collider to read.
    if (!found) continue;
    EXPECT_EQ(hit.collider->sceneObject().Name(), c.expected) << c.label;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.label;
    EXPECT_TRUE(ApproxEqual(hit.point, down.origin + down.direction * c.distance, 1e-3f)) << c.label;
    EXPECT_TRUE(ApproxEqual(hit.normal, Vec3::Up(), 1e-3f)) << c.label;
  }

  RaycastHit hit;
  // The direction has length 3 and the default reach applies. The hit point must still be on the
  // top face at 2.5, so the length of the direction doesn't shift it.
  ASSERT_TRUE(World().Raycast({{5, 10, 0}, {0, -3, 0}}, hit));
  // The hit names the child's collider, while the rigidbody is the one on the parent.
  EXPECT_EQ(hit.collider, partCollider) << "a compound's child is hit as itself";
  EXPECT_EQ(hit.rigidbody, body->GetComponent<engine::Rigidbody>());
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);

  // Static geometry moved by code is found where it went once a step has run.
  box->transform().SetPosition({-10, 2, 0});
  // A static box moved through its transform reaches the physics world with the step.
  StepFrames(1);
  // Triggers are ignored because the zone still hangs over x 0 and would be met before the ground.
  ASSERT_TRUE(World().Raycast({{0, 10, 0}, {0, -1, 0}}, hit, 100, engine::kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(&hit.collider->sceneObject(), ground);
  ASSERT_TRUE(World().Raycast({{-10, 10, 0}, {0, -1, 0}}, hit, 100, engine::kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(&hit.collider->sceneObject(), box);
}

// The boxes join in the order 9, 3, 6 and the buffer holds two, so both the sorting and the choice
// of what to drop are tested. The one at x 3 begins at x 2.5, far outside the cast box, which
// reaches 0.25 to each side.
TEST_F(QueryTest, BoxCastWritesTheCollidersAlongItsPathNearestFirst) {
  for (float z : {9.0f, 3.0f, 6.0f}) StaticBox(std::to_string(static_cast<int>(z)), {0, 0, z}, {1, 1, 1});
  StaticBox("aside", {3, 0, 5}, {1, 1, 1});
  std::array<RaycastHit, 2> hits{};
  int n = World().BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, hits);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(hits[0].collider->sceneObject().Name(), "3");
  // The near face is at 3 - 0.5 = 2.5 and the cast box leads its centre by 0.25, so it can travel
  // 2.25.
  EXPECT_NEAR(hits[0].distance, 2.25f, 0.02f);
  EXPECT_TRUE(ApproxEqual(hits[0].normal, {0, 0, -1}, 1e-3f));
  EXPECT_EQ(hits[1].collider->sceneObject().Name(), "6") << "a full buffer keeps the nearest";
  // A reach of 4 takes in the box at 2.25 and leaves out the next, which is met at 5.5 - 0.25 =
  // 5.25.
  n = World().BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, hits, engine::Quat::Identity(), 4);
  EXPECT_EQ(n, 1);
  n = World().BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, hits, engine::Quat::Identity(), 100,
                      engine::Layers::Mask({"Toy"}));
  EXPECT_EQ(n, 0);
  // Surrounds the whole cast box at its starting place, so there is no gap to cross and the
  // distance is exactly zero.
  StaticBox("start", {0, 0, 0}, {1, 1, 1});
  n = World().BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, hits);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(hits[0].collider->sceneObject().Name(), "start") << "a collider overlapping the start is met at once";
  EXPECT_EQ(hits[0].distance, 0.0f);
}

TEST_F(QueryTest, QueriesFollowCollidersOntoAndOffTheirLayers) {
  // Two colliders of one body on different layers, so the body is on both; then one moves layer,
  // the body leaves, a new one joins.
  SceneObject* pair = SphereAt("pair", {0, 0, 0}, 0.5f, "Toy");
  // The child has no body of its own, so its sphere joins the one added to the parent below.
  SceneObject* part = MakeObject("part");
  part->transform().SetParent(&pair->transform(), false);
  part->SetLayer(Layer("Pickup"));
  part->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  pair->AddComponent<engine::Rigidbody>()->isKinematic = true;
  const LayerMask toys = engine::Layers::Mask({"Toy"}), pickups = engine::Layers::Mask({"Pickup"}),
                  dogs = engine::Layers::Mask({"Dog"});
  std::array<Collider*, 4> found{};
  // Each call overwrites the shared buffer; only the number returned is used.
  auto count = [&](LayerMask mask) { return World().OverlapSphere({0, 0, 0}, 2, found, mask); };
  auto rayHits = [&](LayerMask mask) {
    RaycastHit hit;
    return World().Raycast({{0, 5, 0}, {0, -1, 0}}, hit, 10, mask);
  };
  // Both colliders overlap the query and belong to one body. A count of one for each mask shows
  // that layers are tested per collider and not just for the body as a whole.
  EXPECT_EQ(count(toys), 1);
  EXPECT_EQ(count(pickups), 1);
  EXPECT_EQ(count(dogs), 0);
  EXPECT_FALSE(rayHits(dogs));

  part->SetLayer(Layer("Dog"));
  // The layer change is checked after a step, unlike the activation changes further down, which
  // must show at once.
  StepFrames();
  EXPECT_EQ(count(pickups), 0) << "the body was rebuilt off the old layer";
  EXPECT_EQ(count(dogs), 1);
  EXPECT_TRUE(rayHits(dogs));

  pair->SetActive(false);
  // No step has run since the deactivation, so the queries must leave the body out straight away.
  EXPECT_EQ(count(toys), 0);
  EXPECT_EQ(count(dogs), 0);
  EXPECT_FALSE(rayHits(toys));
  SphereAt("late", {1, 0, 0}, 0.5f, "Toy");
  EXPECT_EQ(count(toys), 1) << "a collider that joined since the last step is seen";
  pair->SetActive(true);
  // The pair's own sphere and the late one. The part is on another layer by now and isn't counted.
  EXPECT_EQ(count(toys), 2);
}

TEST_F(QueryTest, QueriesFindWhatMovedWhereItsLastMovePutIt) {
  // Moved by code (each kind of world object), moved by the step (a falling body), and left alone.
  Ground();
  SceneObject* kinematic = Cube("kinematic", {0, 5, 0}, true);
  SceneObject* dynamic = Cube("dynamic", {3, 5, 0});
  dynamic->GetComponent<engine::Rigidbody>()->useGravity = false;
  SceneObject* wall = StaticBox("wall", {6, 5, 0}, {1, 1, 1});
  SceneObject* zone = StaticBox("zone", {9, 5, 0}, {1, 1, 1}, true);
  SceneObject* rider = MakeObject("rider");  // a trigger carried by a moving body
  rider->transform().SetParent(&kinematic->transform(), false);
  rider->AddComponent<engine::SphereCollider>()->isTrigger = true;
  Cube("still", {12, 5, 0});
  Cube("faller", {15, 5, 0});
  // Waits where the dynamic body is moved to: the move must count in the step that takes it over.
  auto* gateLog = StaticBox("gate", {3, 5, 20}, {1, 1, 1}, true)->AddComponent<testing_support::ContactLog>();
  StepFrames(100);  // the faller lands; the rest settles or sleeps
  std::array<Collider*, 8> found{};
  // A radius of 0.2 is small against the 3 units between neighbours, so a probe finds what stands
  // at that point and nothing from the next place.
  auto at = [&](const Vec3& p) {
    const int n = World().OverlapSphere(p, 0.2f, found);
    return Names({found.data(), static_cast<size_t>(n)});
  };
  using List = std::vector<std::string>;
  // Moved by the simulation alone: the cube's centre drops from y 5 to 0.5, and its old place must
  // be empty.
  EXPECT_EQ(at({15, 0.5f, 0}), List{"faller"});
  EXPECT_EQ(at({15, 5, 0}), List{});

  // The rider isn't in this list. It has to come along as a child of the kinematic cube.
  for (SceneObject* o : {kinematic, dynamic, wall, zone}) o->transform().Translate({0, 0, 20});
  StepFrames();
  // The dynamic cube is placed right inside the gate, so the step that takes the move over must
  // also report the overlap, and once only.
  EXPECT_EQ(gateLog->Count("Enter"), 1);
  EXPECT_EQ(at({0, 5, 20}), (List{"kinematic", "rider"}));
  // Both contain the probe's centre and so tie on distance; the cube joined first and is listed
  // first.
  EXPECT_EQ(at({3, 5, 20}), (List{"dynamic", "gate"}));
  EXPECT_EQ(at({6, 5, 20}), List{"wall"});
  EXPECT_EQ(at({9, 5, 20}), List{"zone"});
  // A collider whose old bounds were still in the search structure would turn up at one of these
  // places.
  for (float x : {0.0f, 3.0f, 6.0f, 9.0f}) EXPECT_EQ(at({x, 5, 0}), List{}) << "nothing left behind at x " << x;
  EXPECT_EQ(at({12, 0.5f, 0}), List{"still"});

  // Moves through the body itself are seen before the next step.
  dynamic->GetComponent<engine::Rigidbody>()->SetPosition({3, 5, 40});
  // Without a step in between, unlike the moves through the transform above.
  EXPECT_EQ(at({3, 5, 40}), List{"dynamic"});
  EXPECT_EQ(at({3, 5, 20}), List{"gate"});
}

// The same questions are asked before and after the step that builds the colliders, and the
// answers compared as text. A collider that is still waiting has to be read with its scale,
// offset, rotation and parent already applied.
TEST_F(QueryTest, CollidersThatJoinedSinceTheStepAreFoundAsTheyWillBeOnceBuilt) {
  // Each kind of solid, scaled, off centre, on a child of a body and as a trigger, asked about
  // first as it joined (not yet built) and again once the step has built it.
  auto* bodyRoot = MakeObject("body");
  bodyRoot->transform().SetPosition({-4, 1, 0});
  bodyRoot->AddComponent<engine::Rigidbody>()->isKinematic = true;
  bodyRoot->AddComponent<engine::BoxCollider>();
  auto* arm = MakeObject("arm");
  arm->transform().SetParent(&bodyRoot->transform(), false);
  arm->transform().SetLocalPosition({0, 0, 1.5f});
  arm->transform().SetLocalRotation(engine::Quat::Euler(0, 30, 0));
  arm->AddComponent<engine::CapsuleCollider>()->direction = engine::CapsuleCollider::Axis::X;
  auto* big = StaticBox("big", {0, 1, 4}, {1, 2, 1});
  // Doubles the width of the 1 x 2 x 1 box to 2. Together with the turn of 45 degrees it shows
  // whether scale is applied along the box's own axes.
  big->transform().SetLocalScale({2, 1, 1});
  big->transform().SetRotation(engine::Quat::Euler(0, 45, 0));
  StaticBox("zone", {4, 1, 0}, {2, 2, 2}, true);
  // Moves the sphere's middle to x 0.5 while its object stays at 0, so an answer based on the
  // object's position would differ.
  SphereAt("ball", {0, 1, -4}, 0.7f, "Toy")->GetComponent<Collider>()->center = {0.5f, 0, 0};
  auto* post = MakeObject("post");
  post->transform().SetPosition({2, 1, -2});
  post->AddComponent<engine::CapsuleCollider>()->direction = engine::CapsuleCollider::Axis::Z;

  // Gives one line per overlap query and per hit, in a fixed order, so that two rounds can be
  // compared with a single equality. Numbers are rounded to two or three decimals, which hides
  // tiny differences between the two ways of reading a collider.
  auto answers = [&] {
    std::vector<std::string> out;
    auto hitText = [](const RaycastHit& h) {
      char text[160];
      std::snprintf(text, sizeof text, "%s/%s d=%.3f p=(%.3f %.3f %.3f) n=(%.2f %.2f %.2f)", h.collider->sceneObject().Name().c_str(),
                    h.rigidbody ? h.rigidbody->sceneObject().Name().c_str() : "-", h.distance, h.point.x, h.point.y, h.point.z,
                    h.normal.x, h.normal.y, h.normal.z);
      return std::string(text);
    };
    std::array<Collider*, 8> found{};
    for (const Vec3& at : {Vec3{0, 1, 0}, Vec3{-4, 1, 1.5f}, Vec3{2, 1, -2}})
      for (QueryTriggers t : {QueryTriggers::Include, QueryTriggers::Ignore}) {
        const int n = World().OverlapSphere(at, 4.5f, found, engine::kAllLayers, t);
        std::string line = "overlap";
        for (const std::string& name : Names({found.data(), static_cast<size_t>(n)})) line += " " + name;
        out.push_back(line);
      }
    // The rays are aimed at the body, the ball, the arm on the child, the upright approach to the
    // post and the ball again from the side. The second one runs along x 0, half a unit off the
    // ball's middle, so its normal comes out slanted.
    const engine::Ray rays[] = {{{-10, 1, 0}, {1, 0, 0}}, {{0, 1, -10}, {0, 0, 1}}, {{-10, 1, 1.5f}, {1, 0, 0}},
                                {{2, 5, -2.6f}, {0, -1, 0}}, {{-10, 1, -4}, {1, 0, 0}}};
    for (const engine::Ray& ray : rays) {
      RaycastHit hit;
      out.push_back(World().Raycast(ray, hit, 30) ? "ray " + hitText(hit) : "ray none");
    }
    std::array<RaycastHit, 6> hits{};
    for (const engine::Ray& ray : rays) {
      const int n = World().BoxCast(ray.origin, {0.3f, 0.3f, 0.3f}, ray.direction, hits, engine::Quat::Identity(), 30);
      for (int i = 0; i < n; ++i) out.push_back("box " + hitText(hits[static_cast<size_t>(i)]));
    }
    return out;
  };
  // Asked before any step has run, when nothing here has been built.
  const std::vector<std::string> joined = answers();
  StepFrames();
  EXPECT_EQ(joined, answers());
  // The order goes by the nearest surface, not the centre. The ball's centre is about 4.03 away
  // and its surface 3.33; the arm's centre is farther, at about 4.27, yet the arm is listed first.
  EXPECT_EQ(joined.front(), "overlap post big zone arm ball body") << "every one is seen";

  // A body that waits to be rebuilt without a collider that left it is read as built, less that one.
  arm->GetComponent<Collider>()->SetEnabled(false);
  // Taken after the arm's collider was switched off and before the step that rebuilds the body
  // without it.
  const std::vector<std::string> left = answers();
  StepFrames();
  EXPECT_EQ(left, answers());
  EXPECT_EQ(left.front(), "overlap post big zone ball body");
}

namespace {

// Everything that reads the physics world without changing it.
enum class Question { OverlapSphere, Raycast, BoxCast, Velocity, AngularVelocity, IsSleeping, AttachedRigidbody };

// Throws every answer away, as the test is about what asking does to the world. The object must
// have a rigidbody and a collider, since both are used without a null check.
void Ask(engine::PhysicsWorld& world, Question q, SceneObject* joined) {
  std::array<Collider*, 8> found{};
  std::array<RaycastHit, 4> hits{};
  RaycastHit hit;
  auto* body = joined->GetComponent<engine::Rigidbody>();
  switch (q) {
    case Question::OverlapSphere: world.OverlapSphere({0, 1, 0}, 8, found); break;
    case Question::Raycast: world.Raycast({{-8, 0.5f, 0}, {1, 0, 0}}, hit); break;
    case Question::BoxCast: world.BoxCast({-8, 0.5f, 0}, {0.4f, 0.4f, 0.4f}, {1, 0, 0}, hits); break;
    case Question::Velocity: (void)body->Velocity(); break;
    case Question::AngularVelocity: (void)body->AngularVelocity(); break;
    case Question::IsSleeping: (void)body->IsSleeping(); break;
    case Question::AttachedRigidbody: (void)joined->GetComponent<Collider>()->AttachedRigidbody(); break;
  }
}

}  // namespace

// Runs the same 150 frames once without questions and once for each kind of question, then
// compares the final poses bit for bit. A query that built a body early, woke one or changed the
// order of the pairs could show up as a difference in the last digits.
TEST_F(QueryTest, QueriesBetweenStepsLeaveTheSimulationAsItWouldHaveBeen) {
  // What asks a question must not change the answer's future: a replay runs without whoever
  // asked. Objects join, change and leave between the questions and the step that takes them
  // over, as a car does that comes in and drives on in the same frame.
  auto simulate = [&](std::optional<Question> question) {
    // Each run starts from a new engine, so nothing left by the previous run can influence it.
    engine.reset();
    engine = std::make_unique<engine::Engine>(Options());
    // Set again for each run, before any object is made, so all runs use the same step.
    engine::Time::SetFixedDeltaTime(0.02f);
    auto ask = [&](SceneObject* joined) {
      if (question) Ask(World(), *question, joined);
    };
    Ground();
    std::vector<SceneObject*> watched;
    // Centres at 0.5, 1.51 and 2.52 leave gaps of 0.01, so the cubes settle onto one another. A
    // stack reacts to small changes in contact order, which makes it a good witness.
    for (int i = 0; i < 3; ++i) watched.push_back(Cube("stack" + std::to_string(i), {0, 0.5f + 1.01f * i, 0}));
    SceneObject* crate = StaticBox("crate", {3, 0.5f, 0}, {1, 1, 1});
    SceneObject* pair = Cube("pair", {-3, 2, 0});  // a body of two colliders, the second on a child
    SceneObject* arm = MakeObject("arm");
    arm->transform().SetParent(&pair->transform(), false);
    arm->transform().SetLocalPosition({0.9f, 0, 0});
    arm->AddComponent<engine::SphereCollider>()->radius = 0.4f;
    watched.push_back(pair);
    SceneObject* pusher = nullptr;
    for (int frame = 0; frame < 150; ++frame) {
      if (frame == 10) {
        pusher = Cube("pusher", {-6, 0.5f, 0}, true);
        // Asked between joining and the move below. A body built by the question would start at x
        // -6 instead of -0.98.
        ask(pusher);
        pusher->transform().SetPosition({-0.98f, 0.5f, 0});  // comes in and moves on at once
      }
      // Frames 11 to 39 give 29 moves of 0.03, 0.87 in all, which takes the pusher from -0.98 to
      // about -0.11 and shoves the bottom of the stack along.
      if (pusher && frame > 10 && frame < 40) pusher->transform().Translate({0.03f, 0, 0});
      if (frame == 30) {
        SceneObject* dropped = Cube("dropped", {0.2f, 5, 0.1f});
        watched.push_back(dropped);
        ask(dropped);
        // Leaves in the same frame in which another object joins and is asked about. The crate is
        // not in the watched list, whose pointers are read at the end.
        engine->DestroyImmediate(crate);
      }
      if (frame == 50) {
        arm->GetComponent<Collider>()->SetEnabled(false);
        // The body now waits to be rebuilt without the arm's sphere, and the question must not
        // bring that forward.
        ask(pair);
        StaticBox("late wall", {-1, 0.5f, -3}, {1, 1, 1});
      }
      // From frame 10 on the pusher is asked about before each step, often just after it has been
      // moved.
      if (pusher) ask(pusher);
      StepFrames();
    }
    std::vector<float> pose;
    for (SceneObject* o : watched) {
      const Vec3 p = o->transform().Position();
      const engine::Quat q = o->transform().Rotation();
      // Seven numbers for each object. The three stack cubes, the pair and the dropped cube make
      // 35.
      pose.insert(pose.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return pose;
  };
  const std::vector<float> quiet = simulate(std::nullopt);
  // Counts up to the last value of the enum, so a new question has to go before AttachedRigidbody
  // or this bound has to change.
  for (int q = 0; q <= static_cast<int>(Question::AttachedRigidbody); ++q) {
    const std::vector<float> asked = simulate(static_cast<Question>(q));
    // Must be fatal, because the loop below indexes both vectors by the length of the first.
    ASSERT_EQ(quiet.size(), asked.size());
    // Compares the bits and not the values, so even 0 against -0 counts as a difference; a
    // tolerance would hide the start of a drift.
    for (size_t i = 0; i < quiet.size(); ++i)
      ASSERT_EQ(std::bit_cast<uint32_t>(quiet[i]), std::bit_cast<uint32_t>(asked[i]))
          << "question " << q << ", pose value " << i << ": " << quiet[i] << " against " << asked[i];
  }
}
