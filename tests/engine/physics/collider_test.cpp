// Collider shapes: world bounds, and authoring bodies and colliders in content.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/content.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

using engine::Bounds;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using testing_support::PhysicsTest;

using ColliderTest = PhysicsTest;

TEST_F(ColliderTest, WorldBoundsFollowPlacementScaleAndShape) {
  // Expected bounds are a centre and half sizes, not a minimum and a maximum.
  struct Case {
    const char* label;
    std::function<void(SceneObject&)> build;
    Vec3 position, euler, scale;
    Bounds expected;
  };
  // The box of size (2, 1, 4) has half sizes (1, 0.5, 2), and the quarter turn swaps x and z to
  // give (2, 0.5, 1). The sphere's default radius of 0.5 times the largest scale, 3, gives 1.5 on
  // each axis. The plane is 10 by 10 before scaling and has no thickness, so its y scale of 20
  // changes nothing. Turned about z, its x side stands along y with half size 5, and its z side
  // reaches 10 * 30 / 2 = 150.
  const Case cases[] = {
      {"box turned a quarter about y",
       [](SceneObject& o) { o.AddComponent<engine::BoxCollider>()->size = {2, 1, 4}; },
       {1, 2, 3}, {0, 90, 0}, {1, 1, 1}, {{1, 2, 3}, {2, 0.5f, 1}}},
      {"box centre scales with the object",
       [](SceneObject& o) { o.AddComponent<engine::BoxCollider>()->center = {0, 1, 0}; },
       {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {{0, 2, 0}, {1, 1, 1}}},
      {"sphere takes the largest scale",
       [](SceneObject& o) { o.AddComponent<engine::SphereCollider>(); },
       {0, 0, 0}, {0, 0, 0}, {1, 3, 2}, {{0, 0, 0}, {1.5f, 1.5f, 1.5f}}},
      {"capsule along z",
       [](SceneObject& o) {
         auto* c = o.AddComponent<engine::CapsuleCollider>();
         // The height includes the round caps: 3 gives a half length of 1.5 along z, with no
         // radius added.
         c->height = 3;
         c->direction = engine::CapsuleCollider::Axis::Z;
       },
       {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{0, 0, 0}, {0.5f, 0.5f, 1.5f}}},
      {"plane scaled into a wall strip",
       [](SceneObject& o) { o.AddComponent<engine::PlaneCollider>(); },
       {0, 0, 0}, {0, 0, 90}, {1, 20, 30}, {{0, 0, 0}, {0, 5, 150}}},
  };
  for (const Case& c : cases) {
    SceneObject* o = MakeObject(c.label);
    o->transform().SetPosition(c.position);
    o->transform().SetRotation(Quat::Euler(c.euler));
    o->transform().SetLocalScale(c.scale);
    c.build(*o);
    // No frame is stepped between the set-up and this call, so the bounds must come from the
    // current fields and transform, not from what the physics world last took over.
    const Bounds b = o->GetComponent<engine::Collider>()->WorldBounds();
    EXPECT_TRUE(ApproxEqual(b.center, c.expected.center, 1e-4f)) << c.label;
    EXPECT_TRUE(ApproxEqual(b.extents, c.expected.extents, 1e-4f)) << c.label;
  }
}

TEST_F(ColliderTest, BodiesAndCollidersAreAuthoredInContent) {
  const engine::Json j = engine::Json::parse(R"({
    "name": "Dog", "layer": "Dog", "position": [0, 2, 0],
    "components": [
      {"type": "Rigidbody", "fields": {"mass": 3, "drag": 1, "useGravity": false, "isKinematic": false,
                                       "freezeRotationX": true, "freezeRotationZ": true}},
      {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.2, "direction": "Z", "center": [0, 0.5, 0]}}
    ],
    "children": [{"name": "Pickup", "components": [{"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}}]}]
  })");
  // The stored object is only a template. Instantiate makes the copy that lives in the scene, and
  // the checks below look at that copy.
  std::unique_ptr<SceneObject> stored = engine->Content().ReadObject(j, "test");
  ASSERT_NE(stored, nullptr) << (log->Entries().empty() ? "" : log->Entries().back().message);
  SceneObject* dog = engine->Instantiate(*stored);
  auto* rb = dog->GetComponent<engine::Rigidbody>();
  auto* capsule = dog->GetComponent<engine::CapsuleCollider>();
  ASSERT_TRUE(rb && capsule);
  EXPECT_EQ(rb->mass, 3);
  EXPECT_FALSE(rb->useGravity);
  // The JSON leaves freezeRotationY out, so it has to keep its default of false.
  EXPECT_TRUE(rb->freezeRotationX && rb->freezeRotationZ && !rb->freezeRotationY);
  EXPECT_EQ(capsule->direction, engine::CapsuleCollider::Axis::Z);
  EXPECT_EQ(capsule->center, (Vec3{0, 0.5f, 0}));
  auto* pickup = dog->transform().GetChild(0)->sceneObject().GetComponent<engine::SphereCollider>();
  ASSERT_NE(pickup, nullptr);
  EXPECT_TRUE(pickup->isTrigger);
  EXPECT_EQ(pickup->AttachedRigidbody(), rb) << "the copy's volume rides on the copy's body";
  // The stored template adds nothing to the world; otherwise the count would be higher than the
  // copy's two objects.
  EXPECT_EQ(World().ObjectCount(), 2u) << "the body and its trigger volume";
  StepFrames(10);
  // The body is not kinematic, so useGravity being false is what keeps it at its authored height.
  EXPECT_NEAR(dog->transform().Position().y, 2.0f, 1e-4f) << "no gravity";
}

TEST_F(ColliderTest, PlacementScaleAndLayerSetAfterCreationAreTakenOver) {
  // A wall built the way screen bounds are: the collider first, then placement, scale and layer.
  SceneObject* wall = MakeObject("Wall");
  // The frame stepped after this lets the world take the plane in at its first placement, so the
  // later changes must reach an object that already exists there.
  wall->AddComponent<engine::PlaneCollider>();
  StepFrames(1);
  wall->transform().SetPosition({5, 0, 0});
  wall->transform().SetRotation(Quat::Euler(0, 0, 90));  // its face looks back along -x
  wall->transform().SetLocalScale({1, 20, 30});
  wall->SetLayer(engine::Layers::ToIndex("Boundary"));
  StepFrames(1);
  engine::RaycastHit hit;
  const engine::LayerMask boundary = engine::Layers::Mask({"Boundary"});
  // The wall stands at x = 5 and reaches 150 to each side along z. A ray at z = 140 therefore hits
  // it after 5 units, and the one at z = 160 passes its end.
  ASSERT_TRUE(World().Raycast({{0, 0, 140}, {1, 0, 0}}, hit, 100, boundary)) << "30 times 10 long along z";
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_TRUE(ApproxEqual(hit.normal, {-1, 0, 0}, 1e-3f));
  EXPECT_FALSE(World().Raycast({{0, 0, 160}, {1, 0, 0}}, hit, 100, boundary));
  // This ray runs straight at the middle of the wall, so only the layer can make it miss. It would
  // hit if the world still had the wall on its first layer.
  EXPECT_FALSE(World().Raycast({{0, 0, 0}, {1, 0, 0}}, hit, 100, engine::Layers::Mask({"Default"})));
}

// The world takes a collider's fields over at the next step, whichever field changed and whether
// the collider is static geometry or moves with a body.
TEST_F(ColliderTest, FieldsChangedInTheWorldAreTakenOverAtTheNextStep) {
  struct Case {
    const char* label;
    std::function<void(SceneObject&)> build, change;
    // Each ray starts at x = -5 and runs along +x, so the length of 10 used below carries it right
    // across the shape at the origin.
    engine::Ray ray;  // misses before the change, hits after
  };
  // With height 4 and the default radius of 0.5, the capsule reaches 2 up and down but only 0.5
  // sideways.
  auto capsule = [](SceneObject& o) { o.AddComponent<engine::CapsuleCollider>()->height = 4; };
  // Each ray passes between the old reach and the new one. The box grows from 0.5 to 3 along z
  // with the ray at 2.5, and the capsule's height change moves its top from 2 to 4 with the ray at
  // 3.5.
  const Case cases[] = {
      {"box size", [](SceneObject& o) { o.AddComponent<engine::BoxCollider>(); },
       [](SceneObject& o) { o.GetComponent<engine::BoxCollider>()->size = {1, 1, 6}; }, {{-5, 0, 2.5f}, {1, 0, 0}}},
      {"box centre", [](SceneObject& o) { o.AddComponent<engine::BoxCollider>(); },
       [](SceneObject& o) { o.GetComponent<engine::BoxCollider>()->center = {0, 0, 3}; }, {{-5, 0, 3}, {1, 0, 0}}},
      {"sphere radius", [](SceneObject& o) { o.AddComponent<engine::SphereCollider>(); },
       [](SceneObject& o) { o.GetComponent<engine::SphereCollider>()->radius = 2; }, {{-5, 1.5f, 0}, {1, 0, 0}}},
      {"capsule height", capsule,
       [](SceneObject& o) { o.GetComponent<engine::CapsuleCollider>()->height = 8; }, {{-5, 3.5f, 0}, {1, 0, 0}}},
      {"capsule radius", capsule,
       [](SceneObject& o) { o.GetComponent<engine::CapsuleCollider>()->radius = 2; }, {{-5, 0, 1.5f}, {1, 0, 0}}},
      {"capsule axis", capsule,
       [](SceneObject& o) { o.GetComponent<engine::CapsuleCollider>()->direction = engine::CapsuleCollider::Axis::Z; },
       {{-5, 0, 1.5f}, {1, 0, 0}}},
  };
  for (const bool onBody : {false, true}) {
    for (const Case& c : cases) {
      const std::string label = std::string(c.label) + (onBody ? " on a kinematic body" : " of static geometry");
      SceneObject* o = MakeObject(label);
      // Kinematic, so the object stays at the origin and does not fall out of the ray's path.
      if (onBody) o->AddComponent<engine::Rigidbody>()->isKinematic = true;
      c.build(*o);
      StepFrames(3);
      engine::RaycastHit hit;
      // The miss beforehand proves that the later hit comes from the changed field.
      EXPECT_FALSE(World().Raycast(c.ray, hit, 10)) << label;
      c.change(*o);
      StepFrames(1);
      EXPECT_TRUE(World().Raycast(c.ray, hit, 10)) << label;
      // The cases share the origin, so each object must be gone before the next one starts. The
      // capsule widened to radius 2 would otherwise be hit by the next case's ray at z = 1.5,
      // which has to miss at first.
      engine::Engine::Instance()->DestroyImmediate(o);
    }
  }
}
