// Ray casts, overlaps and box casts against a real Bullet world.
#include <gtest/gtest.h>

#include <array>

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
std::vector<std::string> Names(std::span<Collider* const> found) {
  std::vector<std::string> out;
  for (Collider* c : found) out.push_back(c->sceneObject().Name());
  return out;
}
}  // namespace

TEST_F(QueryTest, OverlapSphereListsNearestFirstAndStopsAtTheBuffersEnd) {
  // Joined out of distance order; "-2" ties with "2" and joined after it.
  for (float x : {4.0f, 2.0f, 5.0f, 1.0f, 3.0f, -2.0f}) SphereAt(std::to_string(static_cast<int>(x)), {x, 0, 0}, 0.5f, "Toy");
  SphereAt("other layer", {1.5f, 0, 0}, 0.5f, "Default");
  SphereAt("trigger", {0.2f, 0, 0}, 0.5f, "Toy")->GetComponent<engine::SphereCollider>()->isTrigger = true;
  const LayerMask toys = engine::Layers::Mask({"Toy"});

  std::array<Collider*, 10> all{};
  int n = World().OverlapSphere({0, 0, 0}, 10, all, toys, QueryTriggers::Ignore);
  EXPECT_EQ(Names({all.data(), static_cast<size_t>(n)}), (std::vector<std::string>{"1", "2", "-2", "3", "4", "5"}));

  std::array<Collider*, 3> three{};
  n = World().OverlapSphere({0, 0, 0}, 10, three, toys, QueryTriggers::Ignore);
  EXPECT_EQ(Names({three.data(), static_cast<size_t>(n)}), (std::vector<std::string>{"1", "2", "-2"}))
      << "a full buffer keeps the nearest";
  n = World().OverlapSphere({0, 0, 0}, 10, three, toys);
  EXPECT_EQ(Names({three.data(), static_cast<size_t>(n)}), (std::vector<std::string>{"trigger", "1", "2"}));
  n = World().OverlapSphere({0, 0, 0}, 0.5f, three, toys, QueryTriggers::Ignore);
  EXPECT_EQ(Names({three.data(), static_cast<size_t>(n)}), (std::vector<std::string>{"1"})) << "touching counts";
  EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 10, std::span<Collider*>{}, toys), 0);
}

TEST_F(QueryTest, RaycastFindsTheClosestColliderOnTheMaskWithinReach) {
  auto* ground = Ground();
  auto* box = StaticBox("Box", {0, 2, 0}, {1, 1, 1});
  StaticBox("Zone", {0, 4, 0}, {1, 1, 1}, true);
  // A body whose collider sits on a child.
  auto* body = MakeObject("Body");
  body->transform().SetPosition({5, 3, 0});
  body->AddComponent<engine::Rigidbody>()->isKinematic = true;
  auto* part = MakeObject("Part");
  part->transform().SetParent(&body->transform(), false);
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
    if (!found) continue;
    EXPECT_EQ(hit.collider->sceneObject().Name(), c.expected) << c.label;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.label;
    EXPECT_TRUE(ApproxEqual(hit.point, down.origin + down.direction * c.distance, 1e-3f)) << c.label;
    EXPECT_TRUE(ApproxEqual(hit.normal, Vec3::Up(), 1e-3f)) << c.label;
  }

  RaycastHit hit;
  ASSERT_TRUE(World().Raycast({{5, 10, 0}, {0, -3, 0}}, hit));
  EXPECT_EQ(hit.collider, partCollider) << "a compound's child is hit as itself";
  EXPECT_EQ(hit.rigidbody, body->GetComponent<engine::Rigidbody>());
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);

  // Static geometry moved by code is found where it went once a step has run.
  box->transform().SetPosition({-10, 2, 0});
  StepFrames(1);
  ASSERT_TRUE(World().Raycast({{0, 10, 0}, {0, -1, 0}}, hit, 100, engine::kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(&hit.collider->sceneObject(), ground);
  ASSERT_TRUE(World().Raycast({{-10, 10, 0}, {0, -1, 0}}, hit, 100, engine::kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(&hit.collider->sceneObject(), box);
}

TEST_F(QueryTest, BoxCastWritesTheCollidersAlongItsPathNearestFirst) {
  for (float z : {9.0f, 3.0f, 6.0f}) StaticBox(std::to_string(static_cast<int>(z)), {0, 0, z}, {1, 1, 1});
  StaticBox("aside", {3, 0, 5}, {1, 1, 1});
  std::array<RaycastHit, 2> hits{};
  int n = World().BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, hits);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(hits[0].collider->sceneObject().Name(), "3");
  EXPECT_NEAR(hits[0].distance, 2.25f, 0.02f);
  EXPECT_TRUE(ApproxEqual(hits[0].normal, {0, 0, -1}, 1e-3f));
  EXPECT_EQ(hits[1].collider->sceneObject().Name(), "6") << "a full buffer keeps the nearest";
  n = World().BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, hits, engine::Quat::Identity(), 4);
  EXPECT_EQ(n, 1);
  n = World().BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, hits, engine::Quat::Identity(), 100,
                      engine::Layers::Mask({"Toy"}));
  EXPECT_EQ(n, 0);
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
  SceneObject* part = MakeObject("part");
  part->transform().SetParent(&pair->transform(), false);
  part->SetLayer(Layer("Pickup"));
  part->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  pair->AddComponent<engine::Rigidbody>()->isKinematic = true;
  const LayerMask toys = engine::Layers::Mask({"Toy"}), pickups = engine::Layers::Mask({"Pickup"}),
                  dogs = engine::Layers::Mask({"Dog"});
  std::array<Collider*, 4> found{};
  auto count = [&](LayerMask mask) { return World().OverlapSphere({0, 0, 0}, 2, found, mask); };
  auto rayHits = [&](LayerMask mask) {
    RaycastHit hit;
    return World().Raycast({{0, 5, 0}, {0, -1, 0}}, hit, 10, mask);
  };
  EXPECT_EQ(count(toys), 1);
  EXPECT_EQ(count(pickups), 1);
  EXPECT_EQ(count(dogs), 0);
  EXPECT_FALSE(rayHits(dogs));

  part->SetLayer(Layer("Dog"));
  StepFrames();
  EXPECT_EQ(count(pickups), 0) << "the body was rebuilt off the old layer";
  EXPECT_EQ(count(dogs), 1);
  EXPECT_TRUE(rayHits(dogs));

  pair->SetActive(false);
  EXPECT_EQ(count(toys), 0);
  EXPECT_EQ(count(dogs), 0);
  EXPECT_FALSE(rayHits(toys));
  SphereAt("late", {1, 0, 0}, 0.5f, "Toy");
  EXPECT_EQ(count(toys), 1) << "a collider that joined since the last step is seen";
  pair->SetActive(true);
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
  auto at = [&](const Vec3& p) {
    const int n = World().OverlapSphere(p, 0.2f, found);
    return Names({found.data(), static_cast<size_t>(n)});
  };
  using List = std::vector<std::string>;
  EXPECT_EQ(at({15, 0.5f, 0}), List{"faller"});
  EXPECT_EQ(at({15, 5, 0}), List{});

  for (SceneObject* o : {kinematic, dynamic, wall, zone}) o->transform().Translate({0, 0, 20});
  StepFrames();
  EXPECT_EQ(gateLog->Count("Enter"), 1);
  EXPECT_EQ(at({0, 5, 20}), (List{"kinematic", "rider"}));
  EXPECT_EQ(at({3, 5, 20}), (List{"dynamic", "gate"}));
  EXPECT_EQ(at({6, 5, 20}), List{"wall"});
  EXPECT_EQ(at({9, 5, 20}), List{"zone"});
  for (float x : {0.0f, 3.0f, 6.0f, 9.0f}) EXPECT_EQ(at({x, 5, 0}), List{}) << "nothing left behind at x " << x;
  EXPECT_EQ(at({12, 0.5f, 0}), List{"still"});

  // Moves through the body itself are seen before the next step.
  dynamic->GetComponent<engine::Rigidbody>()->SetPosition({3, 5, 40});
  EXPECT_EQ(at({3, 5, 40}), List{"dynamic"});
  EXPECT_EQ(at({3, 5, 20}), List{"gate"});
}
