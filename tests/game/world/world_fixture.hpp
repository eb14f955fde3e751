#pragma once
// Boots the real start-up scene (systems, tuning asset, game scene), lays a floor and makes the
// world's objects from the real templates. Walkers and dogs are stood in by tagged kinematic
// bodies of their real size where a test needs only something to touch, placed by hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "game/rules/game_data.hpp"
#include "tests/support/engine_fixture.hpp"

namespace world_test {

class WorldTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
    StepFrames(3);
    settings = GameData::Settings();
    ASSERT_NE(settings, nullptr);
    engine::SceneObject* floor = engine->CreateObject("Floor");
    floor->SetLayer(engine->GetLayers().NameToLayer("Ground"));
    floor->transform().SetLocalScale({200, 1, 200});
    floor->AddComponent<engine::PlaneCollider>();
  }

  engine::SceneObject* Template(const std::string& path) {
    engine::SceneObject* t = engine->Content().LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
  engine::SceneObject* Make(const std::string& path, const engine::Vec3& at,
                            const engine::Quat& rotation = engine::Quat::Identity(), engine::Transform* parent = nullptr) {
    engine::SceneObject* t = Template(path);
    return t ? engine->Instantiate(*t, at, rotation, parent) : nullptr;
  }

  // Something tagged `tag` on `layer` that only code moves: a walker-sized capsule for "Player",
  // a dog-sized box for anything else.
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

  GameSettings* settings = nullptr;
};

}  // namespace world_test
