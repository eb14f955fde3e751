// The platform side of the input module: SDL's event queue, game controllers and their rumble.
// Runs only when a window has started SDL's video system; headless runs never touch SDL.
#include <SDL.h>

#include <algorithm>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/core/engine.hpp"
#include "engine/input/input_module.hpp"

namespace engine {
namespace {
// SDL numbers letters, digits and F1 to F12 consecutively, as Key does, so the offset carries
// over: SDLK_c is SDLK_a + 2 and becomes Key::A + 2. A key without a counterpart gives None, which
// the event loop drops.
Key KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::None;
  }
}

// Returns false and leaves `out` alone for buttons the engine has no name for, such as the guide
// button or a stick press.
bool ButtonFromSdl(Uint8 b, GamepadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
    default: return false;
  }
}

// Window coordinates (y down, possibly scaled on high-density screens) to screen pixels.
Vec2 WindowToPixels(Uint32 windowId, int x, int y) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  int ww = 1, wh = 1, dw = 1, dh = 1;
  if (w) {
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
  }
  // In a window of 800 by 600 with a drawable of 1600 by 1200, both scales are 2, so the point
  // (100, 150) becomes (200, 1200 - 300) = (200, 900). A side of 0 falls back to scale 1 to avoid
  // dividing by zero.
  float sx = ww > 0 ? static_cast<float>(dw) / ww : 1, sy = wh > 0 ? static_cast<float>(dh) / wh : 1;
  return {x * sx, dh - y * sy};
}

// SDL gives finger positions as fractions of the window, so only the drawable size is needed. On
// 1000 by 2000 pixels, (0.25, 0.25) becomes (250, 1500), with y turned to point up.
Vec2 FingerToPixels(Uint32 windowId, float nx, float ny) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  // A touch may come without a usable window id; the window of the current GL context stands in
  // for it.
  if (!w) w = SDL_GL_GetCurrentWindow();
  int dw = 1, dh = 1;
  if (w) SDL_GL_GetDrawableSize(w, &dw, &dh);
  return {nx * dw, (1 - ny) * dh};
}

// The drawable area the renderer follows, as an event, so a recording holds the screen the game
// laid out for. False without a window.
bool ScreenSizeEvent(SDL_Window* w, InputEvent& e) {
  if (!w) return false;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  // An empty area is not reported, which keeps to the minimum of 1 pixel that the script parser
  // demands of a "screen" line.
  if (dw < 1 || dh < 1) return false;
  e.kind = InputEventKind::ScreenSize;
  e.width = dw;
  e.height = dh;
  return true;
}
}  // namespace

// Drains SDL's queue and passes each event it understands to ReceiveFromPlatform, in queue order.
// The set-up is done on the first call that finds video running, so calls made before that do
// nothing and the set-up still happens later.
void InputModule::PumpPlatformEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (!_platformStarted) {
    _platformStarted = true;
    // Taps arrive as touches; the mouse stand-in for the first finger is ours (see the header).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL announces controllers that are already plugged in as added devices once this starts, so
    // the loop below opens them like any later one.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The loop only hears about changes of size, so the size at the start is sent here, ahead of
    // any queued event.
    InputEvent size;
    if (ScreenSizeEvent(SDL_GL_GetCurrentWindow(), size)) ReceiveFromPlatform(size);
  }
  // Controller events carry SDL's instance id, while the engine numbers pads by their slot in
  // `_open`. The controller test keeps an id left in an empty slot from matching.
  auto padSlot = [&](SDL_JoystickID id) -> int {
    for (int i = 0; i < kMaxGamepads; ++i)
      if (_open[static_cast<size_t>(i)].controller && _open[static_cast<size_t>(i)].instanceId == id) return i;
    return -1;
  };
  // Turns SDL's arbitrary finger ids into small numbers, with -1 marking a free slot. If ids 70
  // and 80 hold slots 0 and 1 and 70 lifts, the next new finger gets 0 while 80 stays 1.
  auto fingerSlot = [&](SDL_FingerID id) -> int {
    auto it = std::find(_fingerIds.begin(), _fingerIds.end(), static_cast<int64_t>(id));
    if (it != _fingerIds.end()) return static_cast<int>(it - _fingerIds.begin());
    auto freeIt = std::find(_fingerIds.begin(), _fingerIds.end(), -1);
    if (freeIt != _fingerIds.end()) {
      *freeIt = id;
      return static_cast<int>(freeIt - _fingerIds.begin());
    }
    _fingerIds.push_back(id);
    return static_cast<int>(_fingerIds.size()) - 1;
  };
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    // A fresh event each time round, so no position or state carries over from the one before.
    InputEvent e;
    switch (ev.type) {
      case SDL_QUIT:
        e.kind = InputEventKind::Quit;
        ReceiveFromPlatform(e);
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          e.kind = InputEventKind::Focus;
          e.focused = ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          ReceiveFromPlatform(e);
        } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                   ScreenSizeEvent(SDL_GetWindowFromID(ev.window.windowID), e)) {
          ReceiveFromPlatform(e);
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        e.kind = InputEventKind::Pause;
        e.paused = ev.type == SDL_APP_WILLENTERBACKGROUND;
        ReceiveFromPlatform(e);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Holding a key makes the system repeat the key-down; only the real press and release
        // count.
        if (ev.key.repeat) break;
        e.kind = InputEventKind::Key;
        e.key = KeyFromSdl(ev.key.keysym.sym);
        e.down = ev.type == SDL_KEYDOWN;
        if (e.key != Key::None) ReceiveFromPlatform(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL makes up from touches would count a finger twice, as it already
        // arrives as a touch.
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        e.kind = InputEventKind::MouseButton;
        // The middle button and any extra ones all become 2, the highest number a script line
        // accepts.
        e.button = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        e.down = ev.type == SDL_MOUSEBUTTONDOWN;
        e.position = WindowToPixels(ev.button.windowID, ev.button.x, ev.button.y);
        ReceiveFromPlatform(e);
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        e.kind = InputEventKind::PointerMove;
        e.position = WindowToPixels(ev.motion.windowID, ev.motion.x, ev.motion.y);
        ReceiveFromPlatform(e);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        e.kind = InputEventKind::Touch;
        e.finger = fingerSlot(ev.tfinger.fingerId);
        e.phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                  : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                            : TouchPhase::Moved;
        e.position = FingerToPixels(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y);
        ReceiveFromPlatform(e);
        // The slot is freed only after the event has gone out under its number. The list is not
        // shortened, because the other fingers' numbers are positions in it.
        if (ev.type == SDL_FINGERUP) _fingerIds[static_cast<size_t>(e.finger)] = -1;
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: {
        auto freeSlot = std::find_if(_open.begin(), _open.end(), [](const OpenPad& p) { return !p.controller; });
        // With all slots taken the controller is not opened, and padSlot then finds no slot for
        // it.
        if (freeSlot == _open.end()) break;
        // For an added device `which` is a device index, good only for opening it. The other
        // controller events carry the instance id, so that is read from the opened controller.
        SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
        if (!c) break;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // SDL may announce a controller that is already open. It counts opens, so this close gives
        // back only the extra one and the slot's own handle stays valid.
        if (padSlot(id) >= 0) {
          SDL_GameControllerClose(c);
          break;
        }
        freeSlot->controller = c;
        freeSlot->instanceId = id;
        e.kind = InputEventKind::GamepadConnect;
        e.pad = static_cast<int>(freeSlot - _open.begin());
        e.connected = true;
        ReceiveFromPlatform(e);
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        int slot = padSlot(ev.cdevice.which);
        if (slot < 0) break;
        SDL_GameControllerClose(static_cast<SDL_GameController*>(_open[static_cast<size_t>(slot)].controller));
        // Only this slot is emptied; the other pads keep their numbers, and the next controller
        // takes the first free slot.
        _open[static_cast<size_t>(slot)] = {};
        e.kind = InputEventKind::GamepadConnect;
        e.pad = slot;
        e.connected = false;
        ReceiveFromPlatform(e);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        int slot = padSlot(ev.caxis.which);
        if (slot < 0) break;
        auto* c = static_cast<SDL_GameController*>(_open[static_cast<size_t>(slot)].controller);
        // An SDL event reports one axis, but a stick event holds both, so the current value of
        // each is read from the controller. The range is -32768 to 32767, so the lowest value
        // divides to just under -1 and needs the clamp.
        auto axis = [&](SDL_GameControllerAxis a) {
          return Clamp(SDL_GameControllerGetAxis(c, a) / 32767.0f, -1, 1);
        };
        e.kind = InputEventKind::GamepadStick;
        e.pad = slot;
        bool left = ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
        bool right = ev.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX || ev.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY;
        // The triggers arrive as axes too, and are dropped here.
        if (!left && !right) break;
        e.stickIndex = left ? 0 : 1;
        // SDL's y axis points down; ours up.
        e.stick = left ? Vec2{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)}
                       : Vec2{axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)};
        ReceiveFromPlatform(e);
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        int slot = padSlot(ev.cbutton.which);
        if (slot < 0 || !ButtonFromSdl(ev.cbutton.button, e.padButton)) break;
        e.kind = InputEventKind::GamepadButton;
        e.pad = slot;
        e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
        ReceiveFromPlatform(e);
        break;
      }
      default:
        break;
    }
  }
}

// Controllers are closed while their subsystem is still running, as their handles do not outlive
// it. Clearing the flag makes a second call do nothing and lets a later pump set everything up
// again.
void InputModule::ClosePlatform() {
  for (OpenPad& p : _open)
    if (p.controller) {
      SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
      p = {};
    }
  if (_platformStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  _platformStarted = false;
}

void InputModule::Rumble(float low, float high, float seconds) {
  if (!_hapticsEnabled) return;
  // SDL takes motor strength as a 16-bit number: 1 becomes 65535 and 0.5 becomes 32767, the
  // fraction being cut off.
  auto strength = [](float v) { return static_cast<Uint16>(Clamp01(v) * 65535.0f); };
  // A negative length counts as 0; 0.25 seconds becomes 250 ms.
  Uint32 ms = static_cast<Uint32>(std::max(0.0f, seconds) * 1000.0f);
#if defined(__EMSCRIPTEN__)
  // A phone's browser vibrates the phone itself, at one strength: the length carries the weight.
  if (low > 0 || high > 0)
    EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, static_cast<int>(ms));
#endif
  for (OpenPad& p : _open)
    if (p.controller)
      SDL_GameControllerRumble(static_cast<SDL_GameController*>(p.controller), strength(low), strength(high), ms);
}

// Tells what the hardware can do and does not look at `_hapticsEnabled`, so it can be true while
// Rumble does nothing. One open controller with rumble is enough, or in a browser the vibrate
// function, whether or not a pad is connected.
bool InputModule::CanVibrate() const {
#if defined(__EMSCRIPTEN__)
  if (EM_ASM_INT({ return navigator.vibrate ? 1 : 0; })) return true;
#endif
  for (const OpenPad& p : _open)
    if (p.controller && SDL_GameControllerHasRumble(static_cast<SDL_GameController*>(p.controller))) return true;
  return false;
}

}  // namespace engine
