/*
 * Turns input events from scripts and the platform into per-frame state. OnPollEvents() runs the
 * phase: BeginFrame() clears what lasts one frame, then due script events and platform events go
 * through Receive(), which records them and passes them to Apply(), the switch that changes the
 * state. Held flags persist between frames, while pressed and released flags are set on a change
 * and cleared at the next BeginFrame(). A touch can also drive the mouse state, through the same
 * pointer and button setters that mouse events use.
 */
#include "engine/input/input_module.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/virtual_joystick.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

bool GamepadState::AnyPressed() const {
  return std::any_of(pressed.begin(), pressed.end(), [](bool b) { return b; });
}

InputModule::InputModule() = default;

InputModule::~InputModule() {
  // A run that ends without saving (an early return, an error) still leaves its recording.
  if (_recorder && !_recorder->Saved()) {
    std::string error;
    if (!SaveRecording(error)) Log::Error("Input: " + error);
  }
  ClosePlatform();
}

void InputModule::AddScript(std::vector<InputEvent> events) {
  for (auto& e : events) {
    const InputEvent* last = _script.empty() ? nullptr : &_script.back();
    // Frames 3, 5, 5 keep the early stop in ApplyDueScriptEvents() usable; 3, 5, 4 or an event
    // timed in seconds turns it off until the whole script has been applied.
    if (!e.frame || (last && (!last->frame || *last->frame > *e.frame))) _scriptInFrameOrder = false;
    _script.push_back(std::move(e));
    _scriptDone.push_back(false);
  }
}

void InputModule::RecordTo(const std::string& path, const std::string& note) {
  _recorder = std::make_unique<InputRecorder>(path, note);
}

// Having nothing to record counts as success, so callers need not check IsRecording() first.
bool InputModule::SaveRecording(std::string& error) {
  return !_recorder || _recorder->Save(_frame, error);
}

bool InputModule::LoadScript(const std::string& path, std::string& error) {
  std::vector<InputEvent> events;
  if (!InputScript::Load(path, events, error)) return false;
  AddScript(std::move(events));
  return true;
}

const GamepadState& InputModule::Gamepad(int index) const {
  // Shared by all bad indexes, so the returned reference stays valid.
  static const GamepadState none;
  return index >= 0 && index < kMaxGamepads ? _pads[static_cast<size_t>(index)] : none;
}

float InputModule::GetAxis(const std::string& name) {
  // Scaled by 0.1 per pixel: a pointer moved 30 pixels to the right reads as 3.
  if (name == "Mouse X") return _mouseDelta.x * kMouseAxisScale;
  if (name == "Mouse Y") return _mouseDelta.y * kMouseAxisScale;
  // Remembers each unknown name, so a query repeated every frame logs one error and not a stream
  // of them.
  if (std::find(_unknownAxes.begin(), _unknownAxes.end(), name) == _unknownAxes.end()) {
    _unknownAxes.push_back(name);
    Log::Error("Input: no axis named \"" + name + "\" (known: \"Mouse X\", \"Mouse Y\")");
  }
  return 0;
}

void InputModule::OnPollEvents() {
  Engine* engine = Engine::Instance();
  // Set before anything is received, because the recorder files events under this number.
  if (engine) _frame = engine->Timing().frameCount;
  // Added ahead of the frame's input, so the frame's time precedes its other events in the
  // recording.
  if (engine && _recorder && _recordFrameTimes) {
    InputEvent time;
    time.kind = InputEventKind::FrameTime;
    time.frameTime = engine->Timing().unscaledDeltaTime;
    _recorder->Add(time, _frame);
  }
  BeginFrame();
  ApplyDueScriptEvents();
  PumpPlatformEvents();
  if (_recorder) _recorder->Flush();
  for (VirtualJoystick* j : ActiveList<VirtualJoystick>::All()) j->UpdateFromInput(*this);
}

void InputModule::BeginFrame() {
  _keyPressed.fill(false);
  _keyReleased.fill(false);
  _mousePressed.fill(false);
  _mouseReleased.fill(false);
  _mouseDelta = {};
  // An ended touch is removed here and not when it ends, which lets game code see the Ended or
  // Canceled phase for one frame.
  std::erase_if(_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : _touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (GamepadState& p : _pads) {
    p.pressed.fill(false);
    p.released.fill(false);
  }
  // Applied after the flags are cleared, so the release shows as "went up" in this frame. It goes
  // to Apply() and not Receive(), because the tap was already recorded as one event.
  auto releases = std::move(_releaseNextFrame);
  _releaseNextFrame.clear();
  for (const InputEvent& e : releases) Apply(e);
}

void InputModule::ApplyDueScriptEvents() {
  Engine* engine = Engine::Instance();
  if (!engine || _scriptNext >= _script.size()) return;
  const uint64_t frame = engine->Timing().frameCount;
  const double time = engine->Timing().unscaledTime;
  for (size_t i = _scriptNext; i < _script.size(); ++i) {
    // Timed events can finish out of order. With done flags 1 1 0 1 the scan starts at the third,
    // and the fourth is skipped here once it is reached.
    if (_scriptDone[i]) continue;
    const InputEvent& e = _script[i];
    // An event without a frame must have a time. One whose frame has already passed applies now,
    // and the small tolerance absorbs rounding in the summed time.
    bool due = e.frame ? *e.frame <= frame : *e.time <= time + 1e-9;
    if (!due) {
      if (_scriptInFrameOrder) break;
      continue;
    }
    _scriptDone[i] = true;
    Receive(e);
  }
  while (_scriptNext < _script.size() && _scriptDone[_scriptNext]) ++_scriptNext;
  // Everything applied: start over, so events fed a few at a time (a bot) do not pile up.
  if (_scriptNext == _script.size()) {
    _script.clear();
    _scriptDone.clear();
    _scriptNext = 0;
    _scriptInFrameOrder = true;
  }
}

void InputModule::Receive(const InputEvent& e) {
  if (_recorder) {
    // Written as the parser needs it, with the same effect: a pointer move without a point
    // moves nothing, a touch without one stays where it is (or begins at the origin, as Apply
    // places it).
    if (e.kind == InputEventKind::PointerMove && !e.position) return Apply(e);
    if (e.kind == InputEventKind::Touch && !e.position &&
        (e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved)) {
      // The filled-in position is for the recorder; Apply() below still gets the event as it came.
      InputEvent placed = e;
      auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
      placed.position = e.phase == TouchPhase::Moved && it != _touches.end() ? it->position : Vec2{};
      _recorder->Add(placed, _frame);
    } else {
      _recorder->Add(e, _frame);
    }
  }
  Apply(e);
}

void InputModule::ReceiveFromPlatform(const InputEvent& e) {
  if (_ignoreLiveInput && e.kind != InputEventKind::Quit) return;
  Receive(e);
}

void InputModule::Apply(const InputEvent& e) {
  // A tap is split in two: the press applies now, the release waits for the next BeginFrame(), so
  // the key or button reads as held for a frame.
  if (e.tap) {
    InputEvent down = e, up = e;
    down.tap = up.tap = false;
    down.down = true;
    up.down = false;
    // Without this the release would pull the pointer back to where the tap began, undoing
    // movement made since.
    up.position.reset();
    Apply(down);
    _releaseNextFrame.push_back(up);
    return;
  }
  switch (e.kind) {
    case InputEventKind::Key:
      SetKey(e.key, e.down);
      break;
    case InputEventKind::MouseButton:
      if (e.position) MovePointer(*e.position);
      _mouseFromTouch = false;
      SetMouseButton(e.button, e.down);
      break;
    case InputEventKind::PointerMove:
      if (e.position) MovePointer(*e.position);
      break;
    case InputEventKind::Touch:
      ApplyTouch(e.finger, e.phase, e.position);
      break;
    case InputEventKind::GamepadConnect:
      if (e.pad >= 0 && e.pad < kMaxGamepads) {
        // Connecting or disconnecting replaces the whole state, so held buttons and stick
        // positions are dropped with no released flags.
        GamepadState fresh;
        fresh.connected = e.connected;
        _pads[static_cast<size_t>(e.pad)] = fresh;
      }
      break;
    case InputEventKind::GamepadStick:
      if (e.pad >= 0 && e.pad < kMaxGamepads) {
        GamepadState& p = _pads[static_cast<size_t>(e.pad)];
        // Stick and button events imply a connected pad, so a script can leave out the connect
        // event.
        p.connected = true;
        (e.stickIndex == 0 ? p.leftStick : p.rightStick) = {Clamp(e.stick.x, -1, 1), Clamp(e.stick.y, -1, 1)};
      }
      break;
    case InputEventKind::GamepadButton:
      if (e.pad >= 0 && e.pad < kMaxGamepads) {
        GamepadState& p = _pads[static_cast<size_t>(e.pad)];
        size_t b = static_cast<size_t>(e.padButton);
        if (b >= p.held.size()) break;
        p.connected = true;
        if (e.down && !p.held[b]) p.pressed[b] = true;
        if (!e.down && p.held[b]) p.released[b] = true;
        p.held[b] = e.down;
      }
      break;
    case InputEventKind::ScreenSize:
      // Headless, this is the screen's size; a window keeps its own.
      if (Engine* engine = Engine::Instance())
        if (Renderer* renderer = engine->GetModule<Renderer>()) renderer->SetScreenSize(e.width, e.height);
      break;
    case InputEventKind::Focus:
      if (Engine* engine = Engine::Instance()) engine->SetApplicationFocus(e.focused);
      break;
    case InputEventKind::Pause:
      if (Engine* engine = Engine::Instance()) engine->SetApplicationPaused(e.paused);
      break;
    case InputEventKind::Quit:
      if (Engine* engine = Engine::Instance()) engine->Quit();
      break;
    case InputEventKind::FrameTime:
      break;  // the loop's business (a replay reads them first)
  }
}

void InputModule::SetKey(Key k, bool down) {
  size_t i = Index(k);
  // Index() maps values out of range to slot 0. Leaving that slot untouched makes queries for such
  // keys answer false.
  if (i == 0) return;
  // Only a change of state sets a flag, so key repeat does not count as new presses. Down and up
  // within one frame set both flags and leave the key not held.
  if (down && !_keyHeld[i]) _keyPressed[i] = true;
  if (!down && _keyHeld[i]) _keyReleased[i] = true;
  _keyHeld[i] = down;
}

void InputModule::SetMouseButton(int b, bool down) {
  if (b < 0 || b >= 3) return;
  if (down && !_mouseHeld[b]) _mousePressed[b] = true;
  if (!down && _mouseHeld[b]) _mouseReleased[b] = true;
  _mouseHeld[b] = down;
}

void InputModule::MovePointer(const Vec2& p) {
  // Adds up over the frame: moves from x 10 to 14 and then to 20 give a delta of 10.
  _mouseDelta = _mouseDelta + (p - _mousePosition);
  _mousePosition = p;
}

void InputModule::ApplyTouch(int finger, TouchPhase phase, const std::optional<Vec2>& position) {
  auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == finger; });
  if (phase == TouchPhase::Began) {
    if (it != _touches.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled) {
      // A second "began" for a finger that is down: treat it as a move.
      phase = TouchPhase::Moved;
    } else {
      // The finger lifted and came down again within one frame; its old entry goes, so there is
      // one entry per finger.
      if (it != _touches.end()) _touches.erase(it);
      Touch t;
      t.fingerId = finger;
      t.position = position.value_or(Vec2{});
      t.phase = TouchPhase::Began;
      // Worked out before the new touch is added, or it would count itself and no finger could
      // become the mouse.
      bool othersDown = std::any_of(_touches.begin(), _touches.end(), [](const Touch& o) {
        return o.phase != TouchPhase::Ended && o.phase != TouchPhase::Canceled;
      });
      _touches.push_back(t);
      // A finger becomes the mouse if no other is down. When it lifts while a second finger stays,
      // neither that one nor a newcomer takes over until the remaining fingers are up.
      if (!othersDown && _mouseFinger < 0) {
        _mouseFinger = finger;
        _mouseFromTouch = true;
        MovePointer(t.position);
        SetMouseButton(0, true);
      }
      return;
    }
  }
  if (it == _touches.end()) return;  // a finger we never saw go down
  if (position) {
    it->deltaPosition = it->deltaPosition + (*position - it->position);
    it->position = *position;
  }
  // Began stays Began for its frame even if it also moved.
  if (phase == TouchPhase::Moved && it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
  // Ending overrides Began, so a touch that starts and ends in one frame reads as Ended, while the
  // mouse button, if this finger drives it, shows both pressed and released.
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) it->phase = phase;
  if (finger == _mouseFinger) {
    // Moved before the button is released, so code reacting to button up reads the lift-off point.
    if (position) MovePointer(*position);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
      SetMouseButton(0, false);
      _mouseFinger = -1;
    }
  }
}

void InputModule::RequestHaptic(HapticImpact impact) {
  if (!_hapticsEnabled) return;
  // Kept whether or not a pad can rumble. A heavy impact is both stronger and longer than a light
  // one: 0.12 seconds against 0.04.
  _haptics.push_back(impact);
  if (impact == HapticImpact::Light)
    Rumble(0.25f, 0.35f, 0.04f);
  else
    Rumble(0.8f, 1.0f, 0.12f);
}

}  // namespace engine
