// Cookies on the real template: only the walker takes one, once, with its effect and a tap.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/particle_burst.hpp"
#include "game/world/cookie.hpp"
#include "game/world/moves.hpp"
#include "game/world/obstacle_mover.hpp"
#include "tests/game/world/world_fixture.hpp"

using engine::Vec3;

namespace {

class CookiePick : public world_test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    picks = engine->CreateObject("Picks")->AddComponent<Counter>();
    Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()->AddListener(Tessel::BindCallback<&Counter::OnPick>(picks));
  }
  // A component, so that its registration dies with the test's engine.
  struct Counter : engine::Component {
    int count = 0;
    void OnPick(const CookiePickEvent&) { ++count; }
  };
  // Effects of the pick-ups under the scene roots (there is no level root here).
  int Crumbs() const {
    int n = 0;
    for (engine::ParticleBurst* burst : engine->FindObjectsOfType<engine::ParticleBurst>())
      if (burst->sceneObject().Name().rfind("CookieCrumbs", 0) == 0) ++n;
    return n;
  }
  size_t LightTaps() const {
    size_t n = 0;
    for (engine::HapticImpact impact : input->HapticRequests()) n += impact == engine::HapticImpact::Light;
    return n;
  }
  Counter* picks = nullptr;
};

TEST_F(CookiePick, OnlyTheWalkerTakesItAndOnlyOnce) {
  engine::SceneObject* cookie = Make("Pickups/Cookie", {0, 0, 0});
  engine::Ref<engine::SceneObject> ref(cookie);
  StepFrames(1);
  // A dog standing in it and a car driving through it leave it where it is.
  Dog* dog = SpawnDog({0, 0, 0});
  StepFrames(10);
  engine::SceneObject* car = Make("Cars/SmallCar", {-4, 0, 0});
  car->GetComponent<ObstacleMover>()->direction = Moves::Direction::Right;
  car->GetComponent<ObstacleMover>()->speed = 6;
  StepSeconds(1.5f);
  EXPECT_TRUE(ref) << "dogs and cars do not take cookies";
  EXPECT_EQ(picks->count, 0);
  engine->DestroyImmediate(car);
  engine->DestroyImmediate(&dog->sceneObject());

  SpawnWalker({0, 0, -3});
  StepFrames(2);
  walker->GetComponent<engine::Rigidbody>()->SetPosition({0, 0, -0.2f});
  StepFrames(1);
  walker->GetComponent<engine::Rigidbody>()->SetPosition({0, 0, 0.2f});
  StepFrames(3);
  EXPECT_FALSE(ref) << "gone";
  EXPECT_EQ(picks->count, 1) << "announced once";
  EXPECT_EQ(walker->Cookies(), 1);
  EXPECT_EQ(LightTaps(), 1u);
  EXPECT_EQ(Crumbs(), 1) << "the crumbs are left where it lay";
  StepSeconds(1);
  EXPECT_EQ(Crumbs(), 0) << "and clear themselves away";
}

TEST_F(CookiePick, ACookieWithoutAnEffectIsStillTakenWithATap) {
  engine::SceneObject* cookie = Place({{"name", "Plain"}, {"template", "Pickups/Cookie"},
                                       {"components", {{{"type", "Cookie"}, {"fields", {{"_pickupEffect", nullptr}}}}}}});
  engine::Ref<engine::SceneObject> ref(cookie);
  SpawnWalker({0, 0, -3});
  StepFrames(2);
  walker->GetComponent<engine::Rigidbody>()->SetPosition({0, 0, 0});
  StepFrames(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(picks->count, 1);
  EXPECT_EQ(LightTaps(), 1u);
  EXPECT_EQ(Crumbs(), 0);
}

}  // namespace
