// The game scene's message display: shown for the given or the default time, overlapping shows
// keep the newest text and the first to run out hides it, key T repeats, and the text pops.
#include "game/screens/ui_message.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input_module.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

// Steps the start-up scene frame by frame and reads the message's Text after known spans of game
// time. SetUp finds one tagged object that carries both the UI_Message, which the tests drive, and
// the Text, whose enabled state counts as showing. Seconds turns a span into whole frames, so
// checks can sit 0.1 s either side of the moment a message should vanish.
class UiMessageTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.05f;  // 20 frames a second: times land on whole frames
    input = engine->AddModule<engine::InputModule>();
    ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
    StepFrames(2);
    engine::SceneObject* found = engine->FindWithTag("UIMessage");
    ASSERT_NE(found, nullptr);
    message = found->GetComponent<UI_Message>();
    text = found->GetComponent<engine::Text>();
    ASSERT_NE(message, nullptr);
    ASSERT_NE(text, nullptr);
  }
  // The added 0.5 rounds to the nearest frame, since the cast alone cuts off: 3.9 / 0.05 may come
  // out just under 78 and would then run 77 frames.
  void Seconds(float s) { StepFrames(static_cast<int>(s / frameTime + 0.5f)); }
  bool Showing() const { return text->Enabled(); }

  engine::InputModule* input = nullptr;
  UI_Message* message = nullptr;
  engine::Text* text = nullptr;
};

TEST_F(UiMessageTest, HiddenUntilShownThenForTheDefaultTime) {
  EXPECT_FALSE(Showing());
  message->Show("+1 dog", -1);
  EXPECT_TRUE(Showing());
  EXPECT_EQ(text->GetText(), "+1 dog");
  Seconds(message->_time - 0.1f);
  EXPECT_TRUE(Showing());
  Seconds(0.2f);
  EXPECT_FALSE(Showing());

  message->Show("{0} dogs left", 4);
  Seconds(3.9f);
  EXPECT_TRUE(Showing()) << "a time of its own";
  Seconds(0.2f);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(UiMessageTest, OverlappingMessagesShowTheNewestAndTheFirstToEndHidesIt) {
  message->Show("+1 dog", 3);
  Seconds(1);
  message->Show("A dog\n has run away!", 3);
  EXPECT_EQ(text->GetText(), "A dog\n has run away!") << "replaced at once";
  Seconds(1.9f);
  EXPECT_TRUE(Showing());
  // Crosses the first call's end: 1 + 1.9 + 0.2 = 3.1 s after it, but 2.1 s after the second call,
  // which asked for 3 s itself.
  Seconds(0.2f);
  EXPECT_FALSE(Showing()) << "hidden 3 s after the first call, when its routine ends";
  Seconds(1);
  EXPECT_FALSE(Showing()) << "the second routine ends with nothing to do";
}

TEST_F(UiMessageTest, KeyTShowsTheLastMessageAgainAndEveryShowPops) {
  message->Show("+1 dog", 0.5f);
  // Read before any frame runs, so this is the scale before the punch has moved it.
  const engine::Vec3 rest = message->transform().LocalScale();
  StepFrames(2);
  EXPECT_NE(message->transform().LocalScale(), rest) << "the punch swings the scale";
  Seconds(1);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(message->transform().LocalScale(), rest) << "and comes to rest";

  engine::InputEvent t;
  t.key = engine::Key::T;
  t.tap = true;
  // Stamped for the coming frame, the one StepFrames(1) runs.
  t.frame = engine->Timing().frameCount + 1;
  input->AddScript({t});
  StepFrames(1);
  EXPECT_TRUE(Showing());
  EXPECT_EQ(text->GetText(), "+1 dog");
  Seconds(message->_time + 0.1f);
  EXPECT_FALSE(Showing()) << "with the default time";
}

}  // namespace
