#pragma once
// The game world fixture (real start-up scene, floor, walker and dogs from the real templates)
// with what the world's tests add: any template placed by path, and stand-ins — tagged kinematic
// bodies of a walker's or a dog's size — where a test needs only something to touch, placed by hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics.hpp"
#include "tests/game/game_world_fixture.hpp"

namespace world_test {

class WorldTest : public game_world::GameWorldTest {
 protected:
  engine::SceneObject* Make(const std::string& path, const engine::Vec3& at,
                            const engine::Quat& rotation = engine::Quat::Identity(), engine::Transform* parent = nullptr) {
    engine::SceneObject* t = Template(path);
    return t ? engine->Instantiate(*t, at, rotation, parent) : nullptr;
  }
  // An object read from content JSON (a placement as a section writes it) and instantiated.
  engine::SceneObject* Place(const engine::Json& object, engine::Transform* parent = nullptr) {
    std::unique_ptr<engine::SceneObject> read = engine->Content().ReadObject(object, "test placement");
    return read ? engine->Instantiate(*read, parent) : nullptr;
  }

  // Something tagged `tag` on `layer` that only code moves: a walker-sized capsule for "Player",
  // a dog-sized box (0.5 wide, 0.9 long along z) for anything else.
  engine::SceneObject* StandIn(const std::string& tag, const engine::Vec3& at, const std::string& layer = "") {
    engine::SceneObject* o = engine->CreateObject(tag + "StandIn");
    o->SetTag(tag);
    o->SetLayer(engine->GetLayers().NameToLayer(layer.empty() ? (tag == "Player" ? "Player" : "Dog") : layer));
    o->transform().SetPosition(at);
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    if (tag == "Player") {
      auto* capsule = o->AddComponent<engine::CapsuleCollider>();
      capsule->center = {0, 0.85f, 0};
      capsule->radius = 0.3f;
      capsule->height = 1.7f;
    } else {
      auto* box = o->AddComponent<engine::BoxCollider>();
      box->center = {0, 0.3f, 0};
      box->size = {0.5f, 0.55f, 0.9f};
    }
    return o;
  }

  // The game scene's yard, as it stands when shown: its area (the box volume tagged "DogsArea")
  // and its camera (tagged "MetaCamera", switched on).
  const engine::Collider* Yard() {
    engine::SceneObject* area = engine::SceneObject::FindWithTag("DogsArea");
    EXPECT_NE(area, nullptr);
    if (engine::SceneObject* yard = engine::SceneObject::Find("Yard"))
      for (const auto& child : yard->Children())
        if (child->CompareTag("MetaCamera")) child->SetActive(true);
    return area ? area->GetComponent<engine::Collider>() : nullptr;
  }
  // A dog taken into the yard as the yard takes one (its layer and state), not yet told "HOME".
  Dog* YardDog(const engine::Vec3& at) {
    Dog* dog = SpawnDog(at);
    dog->sceneObject().SetLayer(engine->GetLayers().NameToLayer("DogMeta"));
    dog->SetState(Dog::DogState::InMeta);
    return dog;
  }

  // Steps until `done` holds or `seconds` of game time have passed; the time it took, or -1.
  template <class Done>
  float StepUntil(Done&& done, float seconds) {
    for (float t = 0; t <= seconds; t += frameTime) {
      if (done()) return t;
      StepFrames(1);
    }
    return -1;
  }
  void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds / frameTime + 0.5f)); }
};

}  // namespace world_test
