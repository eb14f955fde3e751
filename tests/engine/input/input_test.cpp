/*
 * Drives the input module with scripted events, one frame at a time, and checks what game code
 * then reads through the static Input calls. Script text is parsed into events, handed to the
 * module, and applied when the engine steps the frame an event names or the first frame that
 * reaches its time. Press and release flags last a single frame, so tests step one frame between
 * checks. Other tests cover the script format itself: error messages, formatting events back to
 * text, and recordings that replay to the same result.
 */
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "engine/input/haptics.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/files.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Input;
using engine::Key;

namespace {

// Adds an input module to the engine of the base fixture. The tests also use the base's log, its
// data folder and its frame stepping.
class InputTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up has to go first, because the next line adds a module to the base's engine.
    EngineTest::SetUp();
    input = engine->AddModule<engine::InputModule>();
  }
  void Script(const std::string& text) {
    std::vector<engine::InputEvent> events;
    std::string error;
    // A failed ASSERT leaves only this helper, not the test that called it. The test would run on
    // without the events, so the parse error is printed here.
    ASSERT_TRUE(engine::InputScript::Parse(text, "test script", events, error)) << error;
    input->AddScript(std::move(events));
  }
  // Not owned: the engine holds the module, so this pointer dangles once the engine is reset, and
  // a test that replaces the engine must set it again.
  engine::InputModule* input = nullptr;
};

TEST_F(InputTest, KeyIsPressedOnlyInTheFrameItWentDown) {
  // Lines starting with # are skipped. The Alpha1 line has no "down", which makes it a tap: a
  // press, then a release one frame later. At 60 frames a second, frame 4 is at 0.067 s, still
  // short of 0.07, so the press lands in frame 5 at 0.083 s.
  Script(R"({"frame": 2, "key": "W", "down": true}
{"frame": 4, "key": "W", "down": false}
# a tap: down in frame 5, up in frame 6
{"time": 0.07, "key": "Alpha1"})");
  // One row per frame: the first three flags are for W, the last two for the Alpha1 tap. In frame
  // 4 "held" is already false while "up" is true, so a release shows in the same frame that ends
  // the hold.
  struct Expect {
    bool held, down, up, tapDown, tapUp;
  } frames[] = {
      {false, false, false, false, false},  // 1
      {true, true, false, false, false},    // 2
      {true, false, false, false, false},   // 3
      {false, false, true, false, false},   // 4
      {false, false, false, true, false},   // 5 (time 0.083 >= 0.07)
      {false, false, false, false, true},   // 6
  };
  int n = 0;
  for (const Expect& e : frames) {
    ++n;
    // Step before reading, so that n, the row and the engine's frame number agree.
    StepFrames(1);
    EXPECT_EQ(Input::GetKey(Key::W), e.held) << "frame " << n;
    EXPECT_EQ(Input::GetKeyDown(Key::W), e.down) << "frame " << n;
    EXPECT_EQ(Input::GetKeyUp(Key::W), e.up) << "frame " << n;
    EXPECT_EQ(Input::GetKeyDown(Key::Alpha1), e.tapDown) << "frame " << n;
    EXPECT_EQ(Input::GetKeyUp(Key::Alpha1), e.tapUp) << "frame " << n;
  }
}

TEST_F(InputTest, MouseButtonsPointerAndMouseAxes) {
  // The first line only places the pointer, which gives the move in frame 2 a known starting
  // point. A mouse event may carry its own position, so the press in frame 2 also moves the
  // pointer.
  Script(R"({"frame": 1, "pointer": [100, 200]}
{"frame": 2, "mouse": 0, "down": true, "x": 110, "y": 230}
{"frame": 3, "mouse": 0, "down": false})");
  StepFrames(1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  StepFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), (engine::Vec2{110, 230}));
  // The pointer went from (100, 200) to (110, 230). The axes give a tenth of the pixels moved: 10
  // becomes 1.0 and 30 becomes 3.0.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 3.0f);
  StepFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // no movement this frame
  EXPECT_FLOAT_EQ(Input::GetAxis("Wheel"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Wheel"), 0.0f);
  // "Wheel" is not an axis the module knows. It reads as 0, and the two reads above log one error
  // between them, so a bad name polled every frame does not flood the log.
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndTheFirstFingerActsAsTheMouse) {
  // Finger 0 goes down, moves, rests through frame 3, which has no event, and lifts in frame 4.
  // Finger 1 goes down in frame 2 and stays down to the end.
  Script(R"({"frame": 1, "touch": 0, "phase": "began", "x": 10, "y": 20}
{"frame": 2, "touch": 1, "phase": "began", "x": 300, "y": 400}
{"frame": 2, "touch": 0, "phase": "moved", "x": 15, "y": 20}
{"frame": 4, "touch": 0, "phase": "ended"})");
  StepFrames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(input->MouseFromTouch());
  StepFrames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
  // The change since the previous frame, from (10, 20) to (15, 20).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vec2{5, 0}));
  EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Began);
  EXPECT_EQ(Input::MousePosition(), (engine::Vec2{15, 20}));  // the second finger is not the mouse
  StepFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
  StepFrames(1);
  // A lifted finger is still listed in the frame it ends, so game code can see the Ended phase. It
  // is gone one frame later.
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  StepFrames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  // Finger 1 has moved up to index 0. Indices shift when a finger leaves, so a finger must be
  // followed by its fingerId, not by its index.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // The finger that is still down does not inherit the mouse role when the first one lifts.
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, GamepadSticksAndButtons) {
  Script(R"({"frame": 1, "gamepad": 1, "connected": true}
{"frame": 2, "gamepad": 1, "stick": [0.5, -2]}
{"frame": 2, "gamepad": 1, "button": "A", "down": true})");
  StepFrames(1);
  EXPECT_TRUE(Input::Gamepad(1).connected);
  EXPECT_FALSE(Input::Gamepad(0).connected);
  StepFrames(1);
  // Stick values are clamped to the range -1 to 1, so the scripted -2 arrives as -1.
  EXPECT_EQ(Input::Gamepad(1).leftStick, (engine::Vec2{0.5f, -1}));
  EXPECT_TRUE(Input::Gamepad(1).pressed[0]);
  StepFrames(1);
  // The button stays held without further events, while pressed is true only in the frame it went
  // down.
  EXPECT_TRUE(Input::Gamepad(1).held[0]);
  EXPECT_FALSE(Input::Gamepad(1).pressed[0]);
}

TEST_F(InputTest, ScriptErrorsNameTheLine) {
  using namespace std::string_literals;
  // The 60000 brackets are balanced, so the depth limit is what has to reject this line.
  const std::string deep = "{\"frame\": 1, \"key\": \"W\", \"x\": " + std::string(60000, '[') + std::string(60000, ']') + "}";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"{\"frame\": 1, \"key\": \"W\"}\n{\"key\": \"W\"}", "s, line 2: give exactly one of \"frame\" or \"time\""},
      {"{\"frame\": 1, \"key\": \"Q2\"}", "s, line 1: unknown key \"Q2\""},
      {"{\"frame\": 0, \"key\": \"W\"}", "s, line 1: \"frame\" must be a whole number from 1"},
      {"\n\n{\"frame\": 1, \"touch\": 0, \"phase\": \"began\"}", "s, line 3: a touch that begins or moves needs"},
      {"{\"frame\": 1, \"gamepad\": 7, \"connected\": true}", "s, line 1: \"gamepad\" must be a whole number from 0 to 3"},
      {"{\"frame\": 1, \"wave\": true}", "s, line 1: unknown event"},
      {"{frame: 1}", "s, line 1: not valid JSON"},
      {"{\"frame\": 1, \"key\": \"W\"", "s, line 1: not valid JSON"},  // truncated
      {"{\"frame\": 1, \"key\": \"W\", \"x\": 1e400}", "s, line 1: not valid JSON"},
      {"{\"frame\": 1, \"key\": \"\xff\"}", "s, line 1: not valid JSON"},
      {"{\"frame\": 1, \"key\": \"W\"}\0"s, "s, line 1: not valid JSON (malformed JSON: a NUL byte"},
      {deep, "s, line 1: not valid JSON (malformed JSON: nested deeper than 256 levels"},
      {"{\"time\": 1e39, \"key\": \"W\"}", "s, line 1: \"time\" is out of range"},
      {"{\"frame\": 1, \"pointer\": [1, -1e39]}", "s, line 1: \"pointer\" is out of range"},
      {"{\"frame\": 18446744073709551615, \"key\": \"W\"}", "s, line 1: \"frame\" must be a whole number from 1"},
      {"{\"frame\": 1, \"screen\": [540, 0]}", "s, line 1: \"screen\" must be at least 1 pixel"},
      {"{\"frame\": 1, \"screen\": [540.5, 960]}", "s, line 1: \"screen\" must be a whole number"},
      {"{\"frame\": 1, \"screen\": 540}", "s, line 1: \"screen\" must be a list of two whole numbers"},
      {"{\"frame\": 1, \"focus\": 1}", "s, line 1: \"focus\" must be true or false"},
      {"{\"frame\": 1, \"quit\": false}", "s, line 1: \"quit\" can only be true"},
      {"{\"time\": 1, \"dt\": 0.1}", "s, line 1: a frame time (\"dt\") needs a \"frame\""},
      {"{\"frame\": 1, \"dt\": 1.5}", "s, line 1: \"dt\" must be from 0 to 1 second"},
  };
  for (const Case& k : cases) {
    std::vector<engine::InputEvent> events;
    std::string error;
    EXPECT_FALSE(engine::InputScript::Parse(k.text, "s", events, error)) << k.text.substr(0, 60);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and a message may go on with details after the expected part.
    EXPECT_EQ(error.rfind(k.message, 0), 0u) << error.substr(0, 200);
  }
  std::vector<engine::InputEvent> events;
  std::string error;
  EXPECT_TRUE(engine::InputScript::Parse("", "s", events, error)) << "an empty script has no events";
  // A path that is missing and a path that is a folder get different messages, and both fail
  // without adding events.
  EXPECT_FALSE(input->LoadScript(dataDir + "/missing.jsonl", error));
  EXPECT_EQ(error, "the input script " + dataDir + "/missing.jsonl does not exist");
  EXPECT_FALSE(input->LoadScript(dataDir, error));
  EXPECT_EQ(error, "the input script " + dataDir + " is a folder, not a file");
}

TEST(InputScriptFormat, LinesReadBackAsTheSameEvents) {
  // Written as the examples in input_script.hpp are: a line in that style formats back to itself.
  const std::string lines[] = {
      R"({"frame": 3, "key": "W", "down": true})",
      R"({"frame": 4, "key": "R"})",
      R"({"frame": 4, "mouse": 2, "down": false, "x": 120, "y": 300.5})",
      R"({"frame": 4, "mouse": 0})",
      R"({"frame": 5, "pointer": [140, -320.25]})",
      R"({"frame": 6, "touch": 9, "phase": "began", "x": 270, "y": 200})",
      R"({"frame": 7, "touch": 0, "phase": "canceled"})",
      R"({"frame": 2, "gamepad": 3, "connected": false})",
      R"({"frame": 3, "gamepad": 0, "rightStick": [0.5, -0.25]})",
      R"({"frame": 4, "gamepad": 1, "button": "DpadRight", "down": true})",
      R"({"frame": 1, "screen": [1080, 1920]})",
      R"({"frame": 8, "focus": false})",
      R"({"frame": 8, "paused": true})",
      R"({"frame": 900, "quit": true})",
      R"({"frame": 5, "dt": 0.016983})",
  };
  for (const std::string& line : lines) {
    std::vector<engine::InputEvent> events;
    std::string error;
    ASSERT_TRUE(engine::InputScript::Parse(line, "s", events, error)) << error;
    ASSERT_EQ(events.size(), 1u);
    // Format takes the frame as an argument instead of using the event's own. A recorder can thus
    // write the frame an event was applied in, even for an event scheduled by time.
    EXPECT_EQ(engine::InputScript::Format(events[0], *events[0].frame), line);
  }
  // Every float keeps all its bits, including ones whose shortest form would narrow the wrong way.
  const float values[] = {0.1f, 1.0f / 3.0f, 270.33334f, 1e-7f, -0.0f, 3.4e38f, 16777217.0f, 0.30000001f};
  for (float v : values) {
    engine::InputEvent e;
    e.kind = engine::InputEventKind::PointerMove;
    e.position = engine::Vec2{v, -v};
    std::vector<engine::InputEvent> events;
    std::string error;
    ASSERT_TRUE(engine::InputScript::Parse(engine::InputScript::Format(e, 1), "s", events, error)) << error;
    // Comparing bits also catches a lost sign of zero, since -0.0f == 0.0f is true for floats.
    EXPECT_EQ(std::bit_cast<uint32_t>(events[0].position->x), std::bit_cast<uint32_t>(v)) << v;
    EXPECT_EQ(std::bit_cast<uint32_t>(events[0].position->y), std::bit_cast<uint32_t>(-v)) << v;
  }
}

TEST_F(InputTest, ARecordingHoldsWhatTheFramesReceivedAndEndsWithTheLastFrame) {
  const std::string path = dataDir + "/recording.jsonl";
  // Recording starts before any frame is stepped, so frame 1 is included.
  input->RecordTo(path);
  // Fed as a script by frame; the time event and the events a program adds between frames are
  // recorded with the frame they applied in.
  Script(R"({"frame": 1, "touch": 0, "phase": "began", "x": 270, "y": 200}
{"frame": 2, "touch": 0, "phase": "moved", "x": 280.5, "y": 200}
{"time": 0.04, "key": "Space"}
{"frame": 3, "gamepad": 0, "stick": [0.5, 1]})");
  // The time event applies in frame 3: frame 2 is at 0.033 s, before 0.04, and frame 3 is at 0.05
  // s.
  StepFrames(3);
  engine::InputEvent still;  // a finger that "moves" without a point stays where it is
  still.kind = engine::InputEventKind::Touch;
  still.phase = engine::TouchPhase::Moved;
  still.frame = 4;
  // Copying keeps the kind and the default finger, which the recording below shows as touch 0.
  engine::InputEvent lift = still;
  lift.phase = engine::TouchPhase::Ended;
  lift.frame = 5;
  input->AddScript({still, lift});
  // Runs frames 4 to 9. Frames 6 to 9 have no events, so only the closing quit line can show that
  // the recording lasted until frame 9.
  StepFrames(6);
  // Until it is saved, what a crash would leave: every frame so far, without the end.
  const std::string partial = engine::Files::ReadAll(path + ".partial").value_or("");
  // Six lines for the six events applied: four from the script and two added by code. The quit
  // line is written only when the recording is saved.
  EXPECT_EQ(std::count(partial.begin(), partial.end(), '\n'), 6) << partial;
  EXPECT_FALSE(engine::Files::Exists(path));
  std::string error;
  ASSERT_TRUE(input->SaveRecording(error)) << error;
  EXPECT_FALSE(engine::Files::Exists(path + ".partial"));
  const std::string expected = R"({"frame": 1, "touch": 0, "phase": "began", "x": 270, "y": 200}
{"frame": 2, "touch": 0, "phase": "moved", "x": 280.5, "y": 200}
{"frame": 3, "key": "Space"}
{"frame": 3, "gamepad": 0, "stick": [0.5, 1]}
{"frame": 4, "touch": 0, "phase": "moved", "x": 280.5, "y": 200}
{"frame": 5, "touch": 0, "phase": "ended"}
{"frame": 9, "quit": true}
)";
  EXPECT_EQ(engine::Files::ReadAll(path).value_or(""), expected);

  // Replayed into a fresh module it gives the same frames and records itself again.
  engine.reset();
  // The new engine counts frames from 1 again, so the frame numbers in the file line up with the
  // replay.
  engine = std::make_unique<engine::Engine>(Options());
  input = engine->AddModule<engine::InputModule>();
  ASSERT_TRUE(input->LoadScript(path, error)) << error;
  input->RecordTo(path + ".again");
  // The limit of 9 keeps the loop finite if the quit event is never applied. The frame count
  // checked afterwards shows that the quit did not come early either.
  for (int frame = 1; frame <= 9 && !engine->QuitRequested(); ++frame) {
    StepFrames(1);
    if (frame == 3) {
      EXPECT_TRUE(Input::GetKeyDown(Key::Space));
      EXPECT_EQ(Input::GetTouch(0).position, (engine::Vec2{280.5f, 200}));
    }
  }
  EXPECT_TRUE(engine->QuitRequested()) << "the recording's end stops the replay after frame 9";
  EXPECT_EQ(engine->Timing().frameCount, 9u);
  // The module goes away with the engine in the next line, so the pointer is cleared first.
  input = nullptr;
  engine.reset();  // the module writes an unsaved recording as it goes
  // The replayed quit event and the end of this second recording give one quit line, not two.
  EXPECT_EQ(engine::Files::ReadAll(path + ".again").value_or(""), expected);
}

// Notes each focus and pause hook call in order, so a test can check both the sequence and that no
// call came twice.
struct ApplicationWatcher : engine::Component {
  std::vector<std::string> seen;
  void OnFocusChange(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
  void OnPauseChange(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

TEST_F(InputTest, FrameTimesAreRecordedFirstInTheirFrameAndTakenOutForTheLoop) {
  const std::string path = dataDir + "/timed.jsonl";
  input->RecordTo(path);
  input->RecordFrameTimes(true);
  Script(R"({"frame": 2, "key": "W"})");
  // Step is called directly with two different frame times, so a swapped or repeated time would
  // show in the file.
  engine->Step(0.02f);
  engine->Step(0.0125f);
  std::string error;
  ASSERT_TRUE(input->SaveRecording(error)) << error;
  std::vector<engine::InputEvent> events;
  ASSERT_TRUE(engine::InputScript::Load(path, events, error)) << error;
  EXPECT_EQ(engine::Files::ReadAll(path).value_or(""), R"({"frame": 1, "dt": 0.02}
{"frame": 2, "dt": 0.0125}
{"frame": 2, "key": "W"}
{"frame": 2, "quit": true}
)");
  // Element 0 is the time of frame 1. The call also removes the "dt" events from the list, so of
  // the four that were loaded only the key and the quit remain.
  EXPECT_EQ(engine::InputScript::TakeFrameTimes(events), (std::vector<float>{0.02f, 0.0125f}));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, engine::InputEventKind::Key);
}

TEST_F(InputTest, ScreenFocusAndPauseEventsReachTheScreenAndTheHooks) {
  auto* renderer = engine->AddModule<engine::Renderer>();
  MakeScene();
  auto* watcher = MakeObject()->AddComponent<ApplicationWatcher>();
  Script(R"({"frame": 1, "screen": [1080, 1920]}
{"frame": 2, "focus": false}
{"frame": 2, "paused": true})");
  StepFrames(1);
  EXPECT_EQ(renderer->ScreenWidth(), 1080);
  EXPECT_EQ(engine::Screen::Height(), 1920);
  EXPECT_TRUE(watcher->seen.empty());
  StepFrames(1);
  // Both events belong to frame 2, and the hooks run in script order.
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"blur", "pause"}));
}

TEST_F(InputTest, HapticsAreRequestedAndDoNothingWithoutADevice) {
  EXPECT_FALSE(engine::Haptics::CanVibrate());
  engine::Haptics::LightImpact();
  engine::Haptics::HeavyImpact();
  // Requests are kept in call order even though no device can vibrate, which lets the calls be
  // checked without hardware.
  EXPECT_EQ(input->HapticRequests(),
            (std::vector<engine::HapticImpact>{engine::HapticImpact::Light, engine::HapticImpact::Heavy}));
}

}  // namespace
