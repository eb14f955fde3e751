// The yard's economy on a real MetaHome with real dogs from the dog factory, the wall clock set
// by the test: the settlement's worked examples, trimming to the most dogs shown, and the two
// guards (a clock set back, the settlement saved at once).
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/layers.hpp"
#include "framework/core/finite_state_machine.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/platform/wall_clock.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/data/player_data_system.hpp"
#include "game/dogs/dog.hpp"
#include "game/dogs/dog_factory.hpp"
#include "game/meta/meta_home.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"
#include "game/rules/game_settings.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

// Settles a yard's cookies and dogs against a clock that the test sets, so every expected number
// can be worked out by hand. A test fills the saved dogs and activates a yard through MakeYard,
// then sets the stock and the last time stamp, and only then moves the clock and settles. Results
// are read from the yard, from the player data it shares with the test, from the saved file and
// from the log. The last test checks the rounding rule alone, without an engine.
constexpr int64_t kStart = 1'700'000'000;

class MetaEvents : public engine::Component {
 public:
  int changes = 0;
  void OnMetaChange(const MetaChangeEvent&) { ++changes; }
};

class MetaHomeTest : public testing_support::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // The game scene's own yard would take the saved dogs of these tests too.
    if (engine::SceneObject* sceneYard = engine::SceneObject::Find("Yard")) sceneYard->SetActive(false);
    settings = GameData::Settings();
    data = GameData::PlayerData();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(data, nullptr);
    // Fixed rates replace the authored ones, so the examples hold whatever the asset says. Four
    // dogs eat 4 x 5 = 20 cookies an hour, and with no stock one dog leaves for every 10 minutes.
    settings->cookiesPerDogAndHour = 5;
    settings->timeWarp = 1;
    settings->dogEscapeTime = 10;
    events = MakeObject("Events")->AddComponent<MetaEvents>();
    Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()->AddListener(
        Tessel::BindCallback<&MetaEvents::OnMetaChange>(events));
  }
  void TearDown() override {
    // The override is global to the process and would otherwise carry over into the next test.
    engine::WallClock::ClearOverride();
    GameSceneTest::TearDown();
  }

  // A yard with `dogs` saved dogs (skins 0, 1, 2, ... so each record can be told apart).
  MetaHome* MakeYard(int dogs, int maxDogs = 10) {
    // The records must be in place before the yard is activated, because it makes its dogs from
    // them. Skin numbers wrap after 3, so all records differ only in yards of up to four dogs.
    data->savedDogs.clear();
    for (int i = 0; i < dogs; ++i) data->savedDogs.emplace_back(DogBreed::Corgi, i % 4);
    engine::SceneObject* area = MakeObject("DogsArea");
    area->transform().SetPosition({100, 0, 100});
    auto* box = area->AddComponent<engine::BoxCollider>();
    box->size = {12, 2, 8};
    box->isTrigger = true;
    engine::SceneObject* object = engine->CreateObject("Yard");
    // Kept inactive until the area, factory and limit are set, so that activation does not run
    // with them empty.
    object->SetActive(false);
    auto* yard = object->AddComponent<MetaHome>();
    yard->_dogsArea = box;
    yard->_dogFactory = engine->Content().LoadAsset<DogFactory>("Data/DogFactory");
    yard->_maxNumberOfDogs = maxDogs;
    object->SetActive(true);
    return yard;
  }

  // Settles at exactly `secondsLater` after the previous settlement.
  void SettleAfter(MetaHome& yard, int64_t secondsLater) {
    // Counts from the stamp in the player data, so successive calls add up: 90 and then 25 minutes
    // end at kStart plus 115 minutes. The test must set a real stamp first, since -1 means that no
    // settlement has happened yet.
    engine::WallClock::SetNow(data->metaUpdateTimestamp + secondsLater);
    yard.UpdateTimePassed();
  }

  // Reads the file from disk on each call, so a match proves that the data was written and not
  // just changed in memory. A missing file gives an empty string.
  std::string SavedFile() const {
    std::ifstream in(dataDir + "/" + Tessel::PlayerDataSystem::PLAYER_DATA_PATH);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  GameSettings* settings = nullptr;
  Tessel::PlayerDataBase* data = nullptr;
  MetaEvents* events = nullptr;
};

TEST_F(MetaHomeTest, TheFirstVisitOnlySetsTheTimeStamp) {
  MetaHome* yard = MakeYard(4);
  data->cookies = 30;
  // With -1 there is no earlier moment to count from. Taken as a real time it would make decades
  // of elapsed hours and empty the stock, so the visit may only write the stamp: no charge, no
  // event and no log line.
  data->metaUpdateTimestamp = -1;
  engine::WallClock::SetNow(kStart);
  yard->UpdateTimePassed();
  EXPECT_EQ(data->metaUpdateTimestamp, kStart);
  EXPECT_EQ(data->cookies, 30);
  EXPECT_EQ(events->changes, 0);
  EXPECT_FALSE(log->Contains("Meta_EscapedDogs"));
  EXPECT_FALSE(log->Contains("Meta: Time elapsed"));
  EXPECT_NE(SavedFile().find("\"metaUpdateTimestamp\":1700000000"), std::string::npos) << SavedFile();
}

TEST_F(MetaHomeTest, NinetyMinutesEmptyTheStockThenTwentyFiveMinutesSendTheTwoOldestDogsAway) {
  MetaHome* yard = MakeYard(4);
  ASSERT_EQ(yard->Dogs().size(), 4u);
  EXPECT_FLOAT_EQ(yard->ConsumedCookiesPerHour(), 20);
  for (const auto& dog : yard->Dogs()) {
    EXPECT_EQ(dog->State(), Dog::DogState::InMeta);
    EXPECT_EQ(dog->sceneObject().Layer(), engine::Layers::ToIndex("DogMeta"));
    EXPECT_EQ(dog->sceneObject().Parent(), yard->DogsContainer());
    const engine::Vec3 p = dog->transform().Position();
    // Half of the 12 by 8 area around (100, 100), plus a hundredth for rounding.
    EXPECT_NEAR(p.x, 100, 6.01);
    EXPECT_NEAR(p.z, 100, 4.01);
  }
  data->cookies = 30;
  data->metaUpdateTimestamp = kStart;

  // 1.5 hours x 20 is 30, exactly the stock. Escapes depend on the stock before the settlement, so
  // this one costs no dog although it ends at 0.
  SettleAfter(*yard, 90 * 60);
  EXPECT_EQ(yard->ConsumedCookies(), 30);
  EXPECT_EQ(data->cookies, 0);
  EXPECT_EQ(yard->EscapedDogs(), 0) << "the settlement that empties the stock costs no dog";
  EXPECT_EQ(yard->Dogs().size(), 4u);
  EXPECT_EQ(events->changes, 1);
  EXPECT_TRUE(log->Contains("Meta: Time elapsed 90"));
  EXPECT_TRUE(log->Contains("Meta: Consumed cookies 30"));
  EXPECT_TRUE(log->Contains("Meta: Escaped dogs  0"));

  // Taken before the escapes, because the list loses its front entries and the indices shift: the
  // third dog becomes number 0.
  const Dog* third = yard->Dogs()[2].Get();
  const Dog* fourth = yard->Dogs()[3].Get();
  const Dog* first = yard->Dogs()[0].Get();
  // The stock is 0 from the start this time. 25 minutes at 10 per dog give 2.5 escapes, a tie that
  // goes to the even 2, where rounding halves up would give 3. Consumption is still reported as 8
  // although nothing is left to take.
  SettleAfter(*yard, 25 * 60);
  EXPECT_EQ(yard->ConsumedCookies(), 8) << "rounded(25 / 60 x 20), with the dogs before the escapes";
  EXPECT_EQ(data->cookies, 0);
  EXPECT_EQ(yard->EscapedDogs(), 2) << "rounded(2.5) is 2";
  ASSERT_EQ(yard->Dogs().size(), 2u);
  EXPECT_EQ(yard->Dogs()[0].Get(), third);
  EXPECT_EQ(yard->Dogs()[1].Get(), fourth);
  EXPECT_EQ(first->State(), Dog::DogState::Death);
  ASSERT_EQ(data->savedDogs.size(), 2u);
  EXPECT_EQ(data->savedDogs[0].skin, 2) << "the first two records are the ones deleted";
  EXPECT_EQ(data->savedDogs[1].skin, 3);
  EXPECT_EQ(events->changes, 2);
  EXPECT_TRUE(log->Contains("Meta: Escaped dogs  2"));
  EXPECT_EQ(data->metaUpdateTimestamp, kStart + 115 * 60);
}

TEST_F(MetaHomeTest, SettlementsFollowTheRatesAndNeverLeaveANegativeStock) {
  // The consumed figure is what the dogs would eat, not what was taken, so it can exceed the
  // stock: 10 against 3 leaves 0, not -7.
  struct Case {
    const char* name;
    int dogs;
    float rate, warp;
    int cookies;
    int64_t seconds;
    int consumed, left;
  };
  // In the first row 60 s x warp 60 is one hour, so 4 x 5 = 20 of 100 are eaten and 80 stay. The
  // rates 2.5 and 3.5 are exact in a float, so those rows are true ties and not values slightly to
  // one side.
  const Case cases[] = {
      {"time warp 60: a real minute is an hour", 4, 5, 60, 100, 60, 20, 80},
      {"a stock of 3 against 10 ends at 0", 4, 5, 1, 3, 30 * 60, 10, 0},
      {"2.5 cookies an hour round to 2", 1, 2.5f, 1, 10, 60 * 60, 2, 8},
      {"3.5 cookies an hour round to 4", 1, 3.5f, 1, 10, 60 * 60, 4, 6},
      {"no dogs eat nothing", 0, 5, 1, 10, 600 * 60, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings->cookiesPerDogAndHour = c.rate;
    settings->timeWarp = c.warp;
    MetaHome* yard = MakeYard(c.dogs);
    data->cookies = c.cookies;
    data->metaUpdateTimestamp = kStart;
    SettleAfter(*yard, c.seconds);
    EXPECT_EQ(yard->ConsumedCookies(), c.consumed);
    EXPECT_EQ(data->cookies, c.left);
    EXPECT_EQ(yard->EscapedDogs(), 0);
    // Destroyed at once rather than queued, so the old yard is gone before the next case builds
    // one on the same player data.
    engine->DestroyImmediate(&yard->sceneObject());
  }
}

TEST_F(MetaHomeTest, EscapesNeverExceedTheYardDogs) {
  MetaHome* yard = MakeYard(3);
  data->cookies = 0;
  data->metaUpdateTimestamp = kStart;
  // A day is 1440 minutes, which at 10 per dog makes 144 escapes, so the limit of three dogs
  // decides the result.
  SettleAfter(*yard, 24 * 60 * 60);
  EXPECT_EQ(yard->EscapedDogs(), 3);
  EXPECT_TRUE(yard->Dogs().empty());
  EXPECT_TRUE(data->savedDogs.empty());
}

TEST_F(MetaHomeTest, AClockSetBackCountsAsNoTime) {
  MetaHome* yard = MakeYard(4);
  data->cookies = 0;
  data->metaUpdateTimestamp = kStart;
  // Three hours back would come out as 3 x -20 = -60 cookies, which, subtracted from the stock,
  // would add 60.
  engine::WallClock::SetNow(kStart - 3 * 60 * 60);
  yard->UpdateTimePassed();
  EXPECT_EQ(yard->ConsumedCookies(), 0);
  EXPECT_EQ(data->cookies, 0) << "a negative consumption must not mint cookies";
  EXPECT_EQ(yard->EscapedDogs(), 0);
  EXPECT_EQ(yard->Dogs().size(), 4u);
  EXPECT_EQ(data->metaUpdateTimestamp, kStart) << "the stamp does not move back";

  // Once the clock is right again the time since the old stamp is settled once.
  SettleAfter(*yard, 60 * 60);
  // An hour at 10 minutes per dog makes 6 escapes, held to the four dogs present.
  EXPECT_EQ(yard->EscapedDogs(), 4);
}

TEST_F(MetaHomeTest, TheSettlementIsSavedAtOnce) {
  MetaHome* yard = MakeYard(4);
  data->cookies = 30;
  data->metaUpdateTimestamp = kStart;
  // Half an hour eats 10 of the 30. No frame is stepped before the file is read, so the save must
  // happen inside the settlement itself.
  SettleAfter(*yard, 30 * 60);
  const std::string file = SavedFile();
  EXPECT_NE(file.find("\"cookies\":20"), std::string::npos) << file;
  EXPECT_NE(file.find("\"metaUpdateTimestamp\":" + std::to_string(kStart + 30 * 60)), std::string::npos) << file;
}

TEST_F(MetaHomeTest, NewlySavedDogsWalkInThroughTheGateAfterTheOldestAreTrimmed) {
  // Nine dogs and three newcomers make 12 against a limit of 10, so two must go: 9 - 2 = 7, and
  // the newcomers then bring it to 8, 9 and 10.
  MetaHome* yard = MakeYard(9);
  engine::SceneObject* gate = MakeObject("Spawn");
  gate->transform().SetPosition({100, 0, 90});
  yard->_spawnPoint = gate;
  const Dog* third = yard->Dogs()[2].Get();
  for (int i = 0; i < 3; ++i) {
    Dog* saved = engine->Content().LoadAsset<DogFactory>("Data/DogFactory")->Create(DogBreed::Corgi, 1);
    // The event stores the record immediately, while the dog itself waits in DogsToAdd until the
    // yard is shown.
    Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()->Send(DogSavedEvent(saved));
  }
  EXPECT_EQ(data->savedDogs.size(), 12u);
  EXPECT_EQ(yard->DogsToAdd().size(), 3u);
  // The closing bracket ties the match to the last record in the list. The ninth yard dog has skin
  // 0, so only a newly saved dog can match.
  EXPECT_NE(SavedFile().find("\"skin\":1}]"), std::string::npos) << "each saved dog is stored at once";

  // Makes the settlement on opening a first visit, which charges nothing, so no escape can disturb
  // the dog counts below.
  data->metaUpdateTimestamp = -1;
  yard->Show(true);
  EXPECT_TRUE(game->IsPaused());
  ASSERT_EQ(yard->Dogs().size(), 8u) << "two oldest trimmed, then the first newcomer";
  EXPECT_EQ(yard->Dogs()[0].Get(), third);
  const engine::Vec3 atGate = yard->Dogs().back()->transform().Position();
  EXPECT_NEAR(atGate.x, 100, 1e-3);
  // The gate is at z 90 and the yard's middle at 100, so outside is towards smaller z.
  EXPECT_NEAR(atGate.z, 88, 1e-3) << "two units outside the gate";
  EXPECT_EQ(std::any_cast<float>(yard->Dogs().back()->Fsm()->GetParameter("SpeedFactor")), 3.0f);
  frameTime = 0.125f;
  // Four frames of 0.125 s make exactly 0.5 s, the pause between two newcomers. The step is a
  // power of two, so the sum has no rounding error that could push an arrival into the next frame.
  StepFrames(4);
  EXPECT_EQ(yard->Dogs().size(), 9u);
  StepFrames(4);
  EXPECT_EQ(yard->Dogs().size(), 10u);
  EXPECT_TRUE(yard->DogsToAdd().empty());
  // Trimming only limits how many dogs are shown, whereas an escape also deletes the record.
  EXPECT_EQ(data->savedDogs.size(), 12u) << "trimmed dogs keep their records";
  const Dog* newcomer = yard->Dogs().back().Get();
  EXPECT_EQ(newcomer->State(), Dog::DogState::InMeta);
  EXPECT_NE(data->metaUpdateTimestamp, -1) << "settled 0.5 s after the yard opened";
  yard->Show(false);
  EXPECT_FALSE(yard->DogsContainer()->ActiveSelf());
  EXPECT_TRUE(log->Contains("Meta_Time"));
}

TEST(MetaRounding, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(MetaHome::RoundHalfEven(2.5), 2);
  EXPECT_EQ(MetaHome::RoundHalfEven(3.5), 4);
  // The tie goes to the even number on the negative side too, so -2.5 becomes -2 and not -3.
  EXPECT_EQ(MetaHome::RoundHalfEven(-2.5), -2);
  EXPECT_EQ(MetaHome::RoundHalfEven(2.4999), 2);
  EXPECT_EQ(MetaHome::RoundHalfEven(7.51), 8);
}

}  // namespace
