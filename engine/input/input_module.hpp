#pragma once
// The input module: the state of keyboard, mouse, touches and game pads for the current frame.
// In the first phase of each frame it starts a new frame (the "went down / went up in this
// frame" flags and pointer movement are cleared; ended touches are dropped), applies the input
// script's events that are due, then the platform's events (SDL, when a window is open), and
// finally updates the virtual joysticks, so every hook of the frame sees the same input.
// Game code reads it through `Input` (input.hpp).
//
// A program that plays (a bot) feeds it as a script does: AddScript with events for the next
// frame. Everything received in this phase, script or platform, can be recorded (RecordTo) as a
// script that replays the run; a replay ignores the devices (IgnoreLiveInput) so that only the
// recording drives the game, though closing the window still ends it.
//
// The first finger of a touch also acts as mouse button 0 at its position, so code written for
// the mouse (taps, "Mouse X") works on a phone; MouseFromTouch() tells the two apart.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/input_event.hpp"
#include "engine/input/input_recorder.hpp"

namespace engine {

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels, origin bottom-left
  Vec2 deltaPosition;  // movement in this frame
  TouchPhase phase = TouchPhase::Began;
};

struct GamepadState {
  static constexpr int kButtons = static_cast<int>(GamepadButton::Count);
  bool connected = false;
  Vec2 leftStick, rightStick;  // -1..1, x right, y up
  std::array<bool, kButtons> held{}, pressed{}, released{};
  bool AnyPressed() const;
};

enum class HapticImpact { Light, Heavy };

class InputModule : public Module {
 public:
  static constexpr ModuleSlot kSlot = ModuleSlot::Input;
  static constexpr int kMaxGamepads = 4;
  static constexpr float kMouseAxisScale = 0.1f;  // "Mouse X"/"Mouse Y" per pixel of movement

  InputModule();
  ~InputModule() override;

  // Adds scripted events (see input_script.hpp); they apply when due, in the order given.
  void AddScript(std::vector<InputEvent> events);
  bool LoadScript(const std::string& path, std::string& error);
  // Applies an event at once, to the current frame (tests). Not recorded: what a recording must
  // hold goes through AddScript.
  void Apply(const InputEvent& e);

  // From now on every event received is kept, and written to `path` by SaveRecording (or, should
  // the run end without it, when the module goes), after `note` as comment lines.
  void RecordTo(const std::string& path, const std::string& note = {});
  bool IsRecording() const { return _recorder != nullptr; }
  // Writes the recording, ended by a quit after the current frame. False with the reason.
  bool SaveRecording(std::string& error);
  // Records each frame's time as well (a run timed by the clock: its replay needs them).
  void RecordFrameTimes(bool record) { _recordFrameTimes = record; }
  // Drops the devices' events (keys, pointer, touches, pads, focus, size), but not the window's
  // close.
  void IgnoreLiveInput(bool ignore) { _ignoreLiveInput = ignore; }

  bool GetKey(Key k) const { return _keyHeld[Index(k)]; }
  bool GetKeyDown(Key k) const { return _keyPressed[Index(k)]; }
  bool GetKeyUp(Key k) const { return _keyReleased[Index(k)]; }
  bool GetMouseButton(int b) const { return b >= 0 && b < 3 && _mouseHeld[b]; }
  bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && _mousePressed[b]; }
  bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && _mouseReleased[b]; }
  Vec2 MousePosition() const { return _mousePosition; }
  Vec2 MouseDelta() const { return _mouseDelta; }
  bool MouseFromTouch() const { return _mouseFromTouch; }
  const std::vector<Touch>& Touches() const { return _touches; }
  const GamepadState& Gamepad(int index) const;
  // "Mouse X" and "Mouse Y": pointer movement this frame, scaled; 0 (and one error) otherwise.
  float GetAxis(const std::string& name);

  // Whether the player has a keyboard: desktop builds do, phone builds do not; the browser glue
  // (or a test) says so for its device.
  bool HasKeyboard() const { return _hasKeyboard; }
  void SetHasKeyboard(bool value) { _hasKeyboard = value; }

  // Haptics (see haptics.hpp): requests are kept for tests and sent to game pads that rumble.
  void RequestHaptic(HapticImpact impact);
  void Rumble(float low, float high, float seconds);
  const std::vector<HapticImpact>& HapticRequests() const { return _haptics; }
  bool CanVibrate() const;
  // The player's vibration choice: while off, requests and rumbles are dropped (not even kept).
  bool HapticsEnabled() const { return _hapticsEnabled; }
  void SetHapticsEnabled(bool on) { _hapticsEnabled = on; }

  void OnPollEvents() override;

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k) < _count ? static_cast<size_t>(k) : 0; }
  static constexpr size_t _count = static_cast<size_t>(Key::Count);
  void BeginFrame();
  void ApplyDueScriptEvents();
  // An event of this frame's input phase: recorded, then applied.
  void Receive(const InputEvent& e);
  void ReceiveFromPlatform(const InputEvent& e);
  void PumpPlatformEvents();  // sdl_input.cpp
  void ClosePlatform();
  void SetKey(Key k, bool down);
  void SetMouseButton(int b, bool down);
  void MovePointer(const Vec2& p);
  void ApplyTouch(int finger, TouchPhase phase, const std::optional<Vec2>& position);

  std::array<bool, _count> _keyHeld{}, _keyPressed{}, _keyReleased{};
  std::array<bool, 3> _mouseHeld{}, _mousePressed{}, _mouseReleased{};
  Vec2 _mousePosition, _mouseDelta;
  bool _mouseFromTouch = false;
  int _mouseFinger = -1;  // the finger acting as the mouse
  std::vector<Touch> _touches;
  std::array<GamepadState, kMaxGamepads> _pads{};
  std::vector<InputEvent> _script;
  size_t _scriptNext = 0;
  std::vector<bool> _scriptDone;
  // Every event has a frame and none comes before the one above it (a recording): the scan for
  // due events can stop at the first that is not.
  bool _scriptInFrameOrder = true;
  std::unique_ptr<InputRecorder> _recorder;
  bool _ignoreLiveInput = false;
  bool _recordFrameTimes = false;
  uint64_t _frame = 0;  // the frame of the last input phase
  std::vector<InputEvent> _releaseNextFrame;  // the second half of taps
  std::vector<HapticImpact> _haptics;
  bool _hapticsEnabled = true;
  std::vector<std::string> _unknownAxes;
#if defined(__ANDROID__)
  bool _hasKeyboard = false;
#else
  bool _hasKeyboard = true;
#endif

  // Platform (SDL) side.
  bool _platformStarted = false;
  struct OpenPad {
    void* controller = nullptr;
    int32_t instanceId = -1;
  };
  std::array<OpenPad, kMaxGamepads> _open{};
  std::vector<int64_t> _fingerIds;  // platform finger ids by our finger number
};

}  // namespace engine
