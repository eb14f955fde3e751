/*
 * Forwards each query to the input module of the current engine and supplies a neutral answer when
 * there is no engine or no module. The module is looked up again on every call, so nothing here
 * goes stale when an engine is replaced.
 */
#include "engine/input/input.hpp"

namespace engine {
namespace {
// Touches() returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<Touch> kNoTouches;
}

InputModule* Input::Module() {
  Engine* e = Engine::Instance();
  return e ? e->GetModule<InputModule>() : nullptr;
}

bool Input::GetKey(Key key) { return Module() && Module()->GetKey(key); }
bool Input::GetKeyDown(Key key) { return Module() && Module()->GetKeyDown(key); }
bool Input::GetKeyUp(Key key) { return Module() && Module()->GetKeyUp(key); }
bool Input::GetMouseButton(int b) { return Module() && Module()->GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return Module() && Module()->GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return Module() && Module()->GetMouseButtonUp(b); }
Vec2 Input::MousePosition() { return Module() ? Module()->MousePosition() : Vec2{}; }
float Input::GetAxis(const std::string& name) { return Module() ? Module()->GetAxis(name) : 0.0f; }
const std::vector<Touch>& Input::Touches() { return Module() ? Module()->Touches() : kNoTouches; }
int Input::TouchCount() { return static_cast<int>(Touches().size()); }
// Returns a copy; an index out of range gives a default Touch, whose phase is Began, so check
// TouchCount() first.
Touch Input::GetTouch(int index) {
  const auto& t = Touches();
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}
GamepadState Input::Gamepad(int index) { return Module() ? Module()->Gamepad(index) : GamepadState{}; }
bool Input::HasKeyboard() { return Module() && Module()->HasKeyboard(); }

}  // namespace engine
