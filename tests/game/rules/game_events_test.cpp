// The game events on the real event bus: unheard events go nowhere, listeners of one event run in
// registration order, and the saved dog travels with its event.
#include "game/rules/game_events.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/core/messenger_system.hpp"
#include "game/dogs/dog.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

// Records what the event bus delivers: one handler writes the listener's object name into a
// journal shared by several listeners, the other keeps a reference to the saved dog. The fixture
// puts a messenger on a bare object, and each test registers handlers with it, sends events and
// reads the records at once, as delivery happens inside Send. A journal must be set before a
// dog-added event can arrive.
class Listener : public engine::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  engine::Ref<Dog> saved;
  void OnDogAdded(const DogAddedEvent&) { journal->push_back(Name() + " added"); }
  void OnDogSaved(const DogSavedEvent& e) { saved = e.dog; }
};

class GameEventsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    messenger = MakeObject("Systems")->AddComponent<Tessel::MessengerSystem>();
  }
  Tessel::MessengerSystem* messenger = nullptr;
};

TEST_F(GameEventsTest, UnheardEventsGoNowhereAndListenersRunInRegistrationOrder) {
  messenger->Send(LevelFailEvent{});
  messenger->Send(DogDiedEvent{});
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);

  std::vector<std::string> journal;
  auto* hud = MakeObject("Hud")->AddComponent<Listener>();
  auto* camera = MakeObject("Camera")->AddComponent<Listener>();
  for (Listener* l : {hud, camera}) {
    l->journal = &journal;
    messenger->AddListener(Tessel::BindCallback<&Listener::OnDogAdded>(l));
  }
  messenger->Send(DogAddedEvent{});
  // Nobody is registered for this event, so the journal must still hold just the two lines from
  // the event before it.
  messenger->Send(DogRemovedEvent{});
  EXPECT_EQ(journal, (std::vector<std::string>{"Hud added", "Camera added"}));
  // The listeners live on in the scene after this function ends, but the journal they point to is
  // a local. Removing them keeps a later event from writing to it.
  messenger->RemoveListeners(hud);
  messenger->RemoveListeners(camera);
}

TEST_F(GameEventsTest, TheSavedDogTravelsWithItsEvent) {
  auto* hud = MakeObject("Hud")->AddComponent<Listener>();
  messenger->AddListener(Tessel::BindCallback<&Listener::OnDogSaved>(hud));
  auto* dog = MakeObject("Dog")->AddComponent<Dog>();
  messenger->Send(DogSavedEvent(dog));
  EXPECT_EQ(hud->saved.Get(), dog);
  engine->Destroy(&dog->sceneObject());
  // The destroyed dog is given a frame to go away before the reference is read.
  StepFrames(1);
  EXPECT_FALSE(hud->saved) << "a destroyed dog reads as absent";
  messenger->RemoveListeners(hud);
}

}  // namespace
