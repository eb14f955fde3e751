#include "engine/input/virtual_joystick.hpp"

#include <gtest/gtest.h>

#include "engine/input/input_module.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/renderer.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::InputDevice;
using engine::Vec2;

namespace {

// Screen 540 x 960, so the joystick's radius is its authored 90 pixels.
class VirtualJoystickTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    input = engine->AddModule<engine::InputModule>();
    engine->AddModule<engine::Renderer>();
    joystick = MakeObject("TouchManager")->AddComponent<engine::VirtualJoystick>();
  }
  // Adds script lines and runs frames until the last of them has applied.
  void Play(const std::string& text, int frames) {
    std::vector<engine::InputEvent> events;
    std::string error;
    ASSERT_TRUE(engine::InputScript::Parse(text, "joystick script", events, error)) << error;
    input->AddScript(std::move(events));
    StepFrames(frames);
  }
  std::string At(uint64_t frame, const std::string& body) {
    return "{\"frame\": " + std::to_string(frame) + ", " + body + "}\n";
  }
  uint64_t Next() const { return engine->Timing().frameCount + 1; }
  engine::InputModule* input = nullptr;
  engine::VirtualJoystick* joystick = nullptr;
};

TEST_F(VirtualJoystickTest, AppearsUnderTheThumbAndGivesADirectionWithADeadZone) {
  EXPECT_EQ(joystick->ActiveDevice(), InputDevice::None);
  Play(At(Next(), R"("touch": 0, "phase": "began", "x": 200, "y": 300)"), 1);
  EXPECT_TRUE(joystick->IsHeld());
  EXPECT_EQ(joystick->BasePosition(), (Vec2{200, 300}));
  EXPECT_EQ(joystick->ActiveDevice(), InputDevice::Touch);
  EXPECT_EQ(joystick->Direction(), (Vec2{}));
  struct Case {
    Vec2 finger;
    Vec2 direction;
  } cases[] = {
      {{210, 300}, {0, 0}},                            // 0.11 of the radius: inside the dead zone
      {{200, 390}, {0, 1}},                            // at the rim, straight up
      {{200 + 45, 300}, {(0.5f - 0.15f) / 0.85f, 0}},  // half way: rescaled past the dead zone
      {{20, 300}, {-1, 0}},                            // beyond the rim: length 1
  };
  for (const Case& k : cases) {
    Play(At(Next(), "\"touch\": 0, \"phase\": \"moved\", \"x\": " + std::to_string(k.finger.x) +
                        ", \"y\": " + std::to_string(k.finger.y)),
         1);
    EXPECT_NEAR(joystick->Direction().x, k.direction.x, 1e-4f) << k.finger.x << "," << k.finger.y;
    EXPECT_NEAR(joystick->Direction().y, k.direction.y, 1e-4f) << k.finger.x << "," << k.finger.y;
  }
  EXPECT_EQ(joystick->KnobPosition(), (Vec2{110, 300}));
  // A second finger does not take over; lifting the first releases the joystick.
  Play(At(Next(), R"("touch": 1, "phase": "began", "x": 500, "y": 500)") +
           At(Next() + 1, R"("touch": 0, "phase": "ended")"),
       2);
  EXPECT_FALSE(joystick->IsHeld());
  EXPECT_EQ(joystick->Direction(), (Vec2{}));
  EXPECT_EQ(joystick->ActiveDevice(), InputDevice::Touch);
}

TEST_F(VirtualJoystickTest, MouseStandsInForATouchOnDesktop) {
  Play(At(Next(), R"("mouse": 0, "down": true, "x": 100, "y": 100)") + At(Next() + 1, R"("pointer": [100, 190])"), 2);
  EXPECT_TRUE(joystick->IsHeld());
  EXPECT_NEAR(joystick->Direction().y, 1, 1e-4f);
  Play(At(Next(), R"("mouse": 0, "down": false)"), 1);
  EXPECT_FALSE(joystick->IsHeld());
}

TEST_F(VirtualJoystickTest, GamepadBecomesTheActiveDeviceAndTouchTakesItBack) {
  Play(At(Next(), R"("gamepad": 0, "connected": true)") + At(Next(), R"("gamepad": 0, "stick": [0.1, 0.05])"), 1);
  EXPECT_EQ(joystick->ActiveDevice(), InputDevice::None);  // a stick resting in its dead zone
  Play(At(Next(), R"("gamepad": 0, "stick": [0, -1])"), 1);
  EXPECT_EQ(joystick->ActiveDevice(), InputDevice::Gamepad);
  EXPECT_NEAR(joystick->Direction().y, -1, 1e-4f);
  // The game switches the touch controls off while a pad is in use; touches are then ignored...
  joystick->SetControlsEnabled(false);
  Play(At(Next(), R"("gamepad": 0, "stick": [0, 0])") + At(Next(), R"("touch": 0, "phase": "began", "x": 50, "y": 50)"),
       1);
  EXPECT_FALSE(joystick->IsHeld());
  EXPECT_EQ(joystick->ActiveDevice(), InputDevice::Gamepad);
  EXPECT_EQ(joystick->Direction(), (Vec2{}));
  // ... until the flag lets the next touch switch them back on.
  joystick->enableControlsOnTouch = true;
  Play(At(Next(), R"("touch": 0, "phase": "ended")") + At(Next() + 1, R"("touch": 0, "phase": "began", "x": 50, "y": 50)"),
       2);
  EXPECT_TRUE(joystick->ControlsEnabled());
  EXPECT_TRUE(joystick->IsHeld());
  EXPECT_EQ(joystick->ActiveDevice(), InputDevice::Touch);
  EXPECT_TRUE(joystick->enableControlsOnTouch);
  // A pad button while the finger holds the joystick does not steal it.
  Play(At(Next(), R"("gamepad": 0, "button": "A")"), 1);
  EXPECT_EQ(joystick->ActiveDevice(), InputDevice::Touch);
}

TEST_F(VirtualJoystickTest, SwitchingControlsOffReleasesTheThumb) {
  Play(At(Next(), R"("touch": 0, "phase": "began", "x": 200, "y": 300)") +
           At(Next() + 1, R"("touch": 0, "phase": "moved", "x": 290, "y": 300)"),
       2);
  EXPECT_NEAR(joystick->Direction().x, 1, 1e-4f);
  joystick->SetControlsEnabled(false);
  EXPECT_FALSE(joystick->IsHeld());
  EXPECT_EQ(joystick->Direction(), (Vec2{}));
  StepFrames(1);
  EXPECT_EQ(joystick->Direction(), (Vec2{}));
  EXPECT_EQ(engine::VirtualJoystick::Instance(), joystick);
  joystick->sceneObject().SetActive(false);
  EXPECT_EQ(engine::VirtualJoystick::Instance(), nullptr);
}

}  // namespace
