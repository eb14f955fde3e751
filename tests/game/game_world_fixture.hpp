#pragma once
// Boots the real start-up scene (systems, game scene with its camera), lays a wide floor and makes
// walkers and dogs from the real templates, so the tests run the game's own code path: content,
// physics, the loop and the input module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input_module.hpp"
#include "engine/physics/plane_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"
#include "game/dogs/dog.hpp"
#include "game/dogs/steering_follow_point.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game_world {

// Counts the chain's announcements on the event bus.
class EventCounter : public engine::Component {
 public:
  int added = 0, removed = 0, died = 0, saved = 0;
  void OnDogAdded(const DogAddedEvent&) { ++added; }
  void OnDogRemoved(const DogRemovedEvent&) { ++removed; }
  void OnDogDied(const DogDiedEvent&) { ++died; }
  void OnDogSaved(const DogSavedEvent&) { ++saved; }
  void Listen() {
    auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>();
    messenger->AddListener(Tessel::BindCallback<&EventCounter::OnDogAdded>(this));
    messenger->AddListener(Tessel::BindCallback<&EventCounter::OnDogRemoved>(this));
    messenger->AddListener(Tessel::BindCallback<&EventCounter::OnDogDied>(this));
    messenger->AddListener(Tessel::BindCallback<&EventCounter::OnDogSaved>(this));
  }
};

class GameWorldTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    input = engine->AddModule<engine::InputModule>();
    ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr) << ErrorLines();
    StepFrames(3);
    settings = GameData::Settings();
    ASSERT_NE(settings, nullptr);
    engine::SceneObject* floor = engine->CreateObject("Floor");
    floor->SetLayer(engine->GetLayers().NameToLayer("Ground"));
    floor->transform().SetLocalScale({100, 1, 100});
    floor->AddComponent<engine::PlaneCollider>();
    counter = engine->CreateObject("Counter")->AddComponent<EventCounter>();
    counter->Listen();
  }

  std::string ErrorLines() const {
    std::string text;
    for (const std::string& line : log->Messages(engine::LogLevel::Error)) text += line + "\n";
    return text;
  }

  engine::SceneObject* Template(const std::string& path) {
    engine::SceneObject* t = engine->Content().LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
  }

  PlayerController* SpawnWalker(const engine::Vec3& at = {}) {
    engine::SceneObject* w = engine::Instantiate(*Template("Player/Walker"));
    w->GetComponent<engine::Rigidbody>()->SetPosition(at);
    walker = w->GetComponent<PlayerController>();
    return walker;
  }

  Dog* SpawnDog(const engine::Vec3& at) {
    engine::SceneObject* d = engine::Instantiate(*Template("Dogs/Corgi"), at, engine::Quat::Identity());
    return d->GetComponent<Dog>();
  }

  // Puts the dog at the head of the chain as a pick-up does, and lets it follow.
  void Chain(Dog* dog) {
    walker->AddDogAtHead(dog);
    dog->Trigger(Dog::PICK_EVENT);
  }

  // A key tap in the next frame, through an input script as the game replays them.
  void TapNextFrame(engine::Key key) {
    engine::InputEvent tap;
    tap.key = key;
    tap.tap = true;
    tap.frame = engine->Timing().frameCount + 1;
    input->AddScript({tap});
  }

  static SteeringFollowPoint* Link(Dog* dog) { return dog->FollowPoint(); }
  // The chain as the walker's links see it: the dogs from the head, by their parent relations.
  std::vector<Dog*> ChainOrder() const {
    std::vector<Dog*> order;
    for (size_t i = 1; i < walker->FollowPoints().size(); ++i)
      order.push_back(walker->FollowPoints()[i]->GetComponent<Dog>());
    return order;
  }
  // Fails when some link does not follow the one before it.
  void ExpectChainLinked() const {
    const auto& links = walker->FollowPoints();
    for (size_t i = 1; i < links.size(); ++i) {
      EXPECT_EQ(links[i]->parentObject.Get(), &links[i - 1]->sceneObject()) << "link " << i;
      EXPECT_EQ(links[i - 1]->childObject.Get(), &links[i]->sceneObject()) << "link " << i - 1;
    }
    if (!links.empty()) {
      EXPECT_EQ(links.back()->childObject.Get(), nullptr);
    }
  }
  static float Speed(Dog* dog) { return dog->Body()->Velocity().Length(); }

  engine::InputModule* input = nullptr;
  GameSettings* settings = nullptr;
  EventCounter* counter = nullptr;
  PlayerController* walker = nullptr;
};

}  // namespace game_world
