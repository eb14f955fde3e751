// The steering sources: keyboard smoothing, mouse drag, the touch joystick with its device
// switch, the desktop pairing of keys and joystick, and the joystick hidden while paused.
#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/input/input_module.hpp"
#include "engine/input/virtual_joystick.hpp"
#include "engine/render/renderer.hpp"
#include "framework/core/service_locator.hpp"
#include "game/player/input_base.hpp"
#include "game/player/input_keyboard.hpp"
#include "game/player/input_keyboard_and_joystick.hpp"
#include "game/player/input_mouse.hpp"
#include "game/player/input_virtual_joystick.hpp"
#include "game/player/input_visibility.hpp"
#include "game/rules/game_system.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Key;
using engine::Vec3;

namespace {

// Checks each steering source through the one call it offers, UpdateInput, which returns a
// direction on the ground with x sideways and z forward. Events enter the input module in two
// ways: Apply changes its state at once, while Touch scripts an event for the next frame and runs
// that frame, so the joystick component gets its turn. The sources are read directly by the tests,
// without a walker component to drive them. A second fixture further down loads the start-up scene
// and checks how the pause flag reaches the touch controls.
class InputSourcesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    input = engine->AddModule<engine::InputModule>();
    engine->AddModule<engine::Renderer>();  // headless: a 540 x 960 screen
  }
  // The component goes onto a bare object instead of coming from a template, so its four keys are
  // bound here, to the same arrows that the tests press through SetKey.
  InputKeyboard* MakeArrowKeyboard(engine::SceneObject* on) {
    auto* k = on->AddComponent<InputKeyboard>();
    k->_leftInput = Key::LeftArrow;
    k->_rightInput = Key::RightArrow;
    k->_upInput = Key::UpArrow;
    k->_downInput = Key::DownArrow;
    return k;
  }
  // No frame is run: the key's new state is visible to the very next UpdateInput, which lets a
  // test change keys and read the result within one frame.
  void SetKey(Key key, bool down) {
    engine::InputEvent e;
    e.key = key;
    e.down = down;
    input->Apply(e);
  }
  // Played at the start of the next frame, as the platform would, and that frame is run.
  void Touch(engine::TouchPhase phase, engine::Vec2 at) {
    engine::InputEvent e;
    e.kind = engine::InputEventKind::Touch;
    e.phase = phase;
    e.position = at;
    // The script is matched by frame number, so this must name the frame that StepFrames is about
    // to run: with frameCount at 7 the event is due in frame 8.
    e.frame = engine->Timing().frameCount + 1;
    input->AddScript({e});
    StepFrames(1);
  }
  engine::InputModule* input = nullptr;
};

void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(InputSourcesTest, KeyboardTurnsGraduallyTowardsTheHeldKeysAndStopsAtOnce) {
  InputKeyboard* k = MakeArrowKeyboard(MakeObject("Walker"));
  SetKey(Key::RightArrow, true);
  ExpectNear(k->UpdateInput(), {1, 0, 0}, "right from rest: full right in the first frame");

  SetKey(Key::UpArrow, true);
  // The old direction (1, 0, 0) gains 0.2 in x and 0.2 in z, giving (1.2, 0, 0.2), and is then
  // scaled to length 1, about (0.986, 0, 0.164).
  ExpectNear(k->UpdateInput(), Vec3(1.2f, 0, 0.2f).Normalized(), "up joins: one nudge of 0.2 each way");
  float lastZ = k->dir.z;
  // Each call adds the same amount to x and z, so their difference shrinks only through the
  // scaling, by a factor of up to about 1.28 a call. Forty calls bring it below the 1e-4 tolerance
  // of the diagonal check.
  for (int i = 0; i < 40; ++i) {
    Vec3 d = k->UpdateInput();
    EXPECT_GE(d.z, lastZ) << "turns monotonically";
    lastZ = d.z;
  }
  ExpectNear(k->dir, {0.70711f, 0, 0.70711f}, "settles on the diagonal");

  SetKey(Key::RightArrow, false);
  SetKey(Key::UpArrow, false);
  // The source keeps its direction in dir between calls, so writing it sets the starting point for
  // the next nudge. Here x gets no nudge, unlike in the earlier step where both keys were held.
  k->dir = {1, 0, 0};
  SetKey(Key::UpArrow, true);
  ExpectNear(k->UpdateInput(), Vec3(1, 0, 0.2f).Normalized(), "only up from (1, 0, 0)");

  SetKey(Key::UpArrow, false);
  SetKey(Key::LeftArrow, true);
  SetKey(Key::RightArrow, true);
  // Starting from zero keeps the previous direction out of the result, so the answer shows only
  // which of the two opposite keys wins.
  k->dir = {};
  ExpectNear(k->UpdateInput(), {-1, 0, 0}, "left and right together: left");
  SetKey(Key::UpArrow, true);
  SetKey(Key::DownArrow, true);
  EXPECT_GT(k->UpdateInput().z, 0) << "up and down together: up";

  for (Key key : {Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow}) SetKey(key, false);
  ExpectNear(k->UpdateInput(), {0, 0, 0}, "every key released: stops in the same frame");
}

TEST_F(InputSourcesTest, MouseSteersOnlyWhileThePrimaryButtonIsHeld) {
  auto* mouse = MakeObject("Walker")->AddComponent<InputMouse>();
  engine::InputEvent move;
  move.kind = engine::InputEventKind::PointerMove;
  move.position = engine::Vec2{100, 100};
  input->Apply(move);
  // This movement of (30, -20) belongs to the first frame. It must give no steering now, and it
  // must not be added to the movement measured after the next frame begins.
  move.position = engine::Vec2{130, 80};
  input->Apply(move);
  ExpectNear(mouse->UpdateInput(), {0, 0, 0}, "pointer moves without the button");

  StepFrames(1);  // a new frame: no movement yet
  engine::InputEvent press;
  press.kind = engine::InputEventKind::MouseButton;
  press.button = 0;
  input->Apply(press);
  move.position = engine::Vec2{150, 90};
  input->Apply(move);
  const float scale = engine::InputModule::kMouseAxisScale;
  // The pointer went from (130, 80) to (150, 90), so 20 across becomes x and 10 up becomes z, each
  // times the axis scale. The result is not scaled to length 1.
  ExpectNear(mouse->UpdateInput(), {20 * scale, 0, 10 * scale}, "the frame's pointer movement as Mouse X and Y");
}

TEST_F(InputSourcesTest, JoystickGivesTheTouchDirectionAndYieldsToAGamePad) {
  auto* source = MakeObject("Walker")->AddComponent<InputVirtualJoystick>();
  ExpectNear(source->UpdateInput(), {0, 0, 0}, "no touch controls in the scene");
  auto* touch = MakeObject("TouchControls")->AddComponent<engine::VirtualJoystick>();
  ExpectNear(source->UpdateInput(), {0, 0, 0}, "no device used yet");

  Touch(engine::TouchPhase::Began, {200, 300});
  // A drag of 90 pixels is enough for full deflection, so the expected direction has length 1.
  Touch(engine::TouchPhase::Moved, {200 + 90, 300});
  ASSERT_EQ(touch->ActiveDevice(), engine::InputDevice::Touch);
  ExpectNear(source->UpdateInput(), {1, 0, 0}, "joystick x is sideways");
  // The drag is measured from where the touch began, (200, 300), not from its last place, (290,
  // 300): the offset is (0, -90) and gives straight back, with no sideways part.
  Touch(engine::TouchPhase::Moved, {200, 300 - 90});
  ExpectNear(source->UpdateInput(), {0, 0, -1}, "joystick y is forward");
  Touch(engine::TouchPhase::Ended, {200, 300 - 90});

  engine::InputEvent pad;
  pad.kind = engine::InputEventKind::GamepadConnect;
  input->Apply(pad);
  pad.kind = engine::InputEventKind::GamepadStick;
  pad.stick = {0, 1};
  input->Apply(pad);
  StepFrames(1);
  ASSERT_EQ(touch->ActiveDevice(), engine::InputDevice::Gamepad);
  // This has to be checked before UpdateInput: the controls are still on after the device change,
  // and it is the call to UpdateInput that switches them off.
  ASSERT_TRUE(touch->ControlsEnabled());
  ExpectNear(source->UpdateInput(), {0, 0, 0}, "a game pad steers nothing");
  EXPECT_FALSE(touch->ControlsEnabled()) << "and switches the touch controls off";
}

TEST_F(InputSourcesTest, ADesktopWindowSteersWithWhicheverOfKeysAndJoystickIsMoving) {
  engine::SceneObject* walker = MakeObject("Walker");
  MakeArrowKeyboard(walker);
  walker->AddComponent<InputVirtualJoystick>();
  auto* both = walker->AddComponent<InputKeyboardAndJoystick>();
  MakeObject("TouchControls")->AddComponent<engine::VirtualJoystick>();
  ASSERT_TRUE(input->HasKeyboard());
  // All three sources sit on the same object, and with a keyboard present the pairing is chosen
  // over the two sources that it combines.
  EXPECT_EQ(SelectInputSource(*walker), both);

  Touch(engine::TouchPhase::Began, {200, 300});
  Touch(engine::TouchPhase::Moved, {200 - 90, 300});
  ExpectNear(both->UpdateInput(), {-1, 0, 0}, "the joystick alone");
  SetKey(Key::UpArrow, true);
  // The joystick is still held to the left here. The result has no x part, so the key replaces the
  // joystick's direction and is not mixed with it.
  ExpectNear(both->UpdateInput(), {0, 0, 1}, "a held key takes over");
  SetKey(Key::UpArrow, false);
  // This relies on the keyboard source dropping to zero as soon as its keys are up; a gradual stop
  // would hold the joystick back for some frames.
  ExpectNear(both->UpdateInput(), {-1, 0, 0}, "released: back to the joystick in the same frame");
  Touch(engine::TouchPhase::Ended, {200 - 90, 300});
  ExpectNear(both->UpdateInput(), {0, 0, 0}, "neither");

  input->SetHasKeyboard(false);
  EXPECT_EQ(SelectInputSource(*walker), walker->GetComponent<InputVirtualJoystick>()) << "a build without keyboard";
}

// The game scene's touch controls follow the game system's pause flag.
class InputVisibilityTest : public testing_support::EngineTest {};

// Startup leads on to the game scene, so a few frames run before the touch controls are looked up.
// Pausing has to clear two flags: ControlsEnabled hides the joystick now, and
// enableControlsOnTouch keeps the next touch from bringing it back. Both are read straight after
// SetIsPaused, with no frame in between.
TEST_F(InputVisibilityTest, TheGameScenesJoystickIsOffWhilePausedAndBackOnResume) {
  ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
  StepFrames(3);
  auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>();
  engine::VirtualJoystick* touch = engine::VirtualJoystick::Instance();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(touch, nullptr) << "the game scene carries the touch controls";
  ASSERT_NE(touch->GetComponent<InputVisibility>(), nullptr);

  game->SetIsPaused(true);
  EXPECT_FALSE(touch->ControlsEnabled());
  EXPECT_FALSE(touch->enableControlsOnTouch) << "a touch must not wake it while paused";
  game->SetIsPaused(false);
  EXPECT_TRUE(touch->ControlsEnabled());
  EXPECT_TRUE(touch->enableControlsOnTouch);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

}  // namespace
