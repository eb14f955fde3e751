/*
 * Shows the values of DebugOptions and turns a key, a touch gesture and the panel's buttons into
 * calls on it. No value is cached: an operation writes through DebugOptions::Current() and Refresh
 * then reads back what was really stored. The panel listens to PropertyChanged from OnCreate until
 * OnDestroy.
 */
#include "framework/data/debug_options_panel.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/ui/text.hpp"
#include "framework/data/debug_options.hpp"

namespace Tessel {

bool DebugOptionsPanel::IsOpen() const { return _window && _window->ActiveSelf(); }

void DebugOptionsPanel::Open() {
  if (!_window) return;
  // Filled before it is shown, as values may have changed while the panel was closed.
  Refresh();
  _window->SetActive(true);
}

void DebugOptionsPanel::Close() {
  if (_window) _window->SetActive(false);
}

// Without a window IsOpen is false and Open returns at once, so this does nothing.
void DebugOptionsPanel::Toggle() { IsOpen() ? Close() : Open(); }

void DebugOptionsPanel::ToggleForce60Fps() {
  DebugOptions& options = DebugOptions::Current();
  // Without settings the read gives false and the write only logs, so the check mark stays off.
  options.SetForce60Fps(!options.Force60Fps());
  Refresh();
}

// The level counter is zero-based, so the field stops at 0.
void DebugOptionsPanel::DecreaseLevels() {
  DebugOptions& options = DebugOptions::Current();
  // From 3 this writes 2; from 0 it writes max(0, -1), which is 0 again.
  options.SetLevels(std::max(0, options.Levels() - 1));
  Refresh();
}

void DebugOptionsPanel::IncreaseLevels() {
  DebugOptions& options = DebugOptions::Current();
  options.SetLevels(options.Levels() + 1);
  Refresh();
}

// Needs no Refresh of its own: a successful reset raises PropertyChanged, whose handler refreshes.
void DebugOptionsPanel::Reset() { DebugOptions::Current().Reset(); }

void DebugOptionsPanel::Refresh() {
  const DebugOptions& options = DebugOptions::Current();
  if (_force60FpsCheckMark) _force60FpsCheckMark->SetActive(options.Force60Fps());
  if (_levelsValue) _levelsValue->SetText(std::to_string(options.Levels()));
}

void DebugOptionsPanel::OnCreate() {
  if (!_window) engine::Log::Error("DebugOptionsPanel: no window is set", this);
  if (_baseSettingsCategory) _baseSettingsCategory->SetText(DebugOptions::BASE_SETTINGS_CATEGORY);
  if (_playerDataCategory) _playerDataCategory->SetText(DebugOptions::PLAYER_DATA_CATEGORY);
  // The handler captures this panel, while DebugOptions lives for the whole process, so OnDestroy
  // has to remove it under the same key.
  DebugOptions::Current().PropertyChanged.Add(this, [this](DebugOptions*, const std::string&) { Refresh(); });
}

void DebugOptionsPanel::OnDestroy() { DebugOptions::Current().PropertyChanged.Remove(this); }

void DebugOptionsPanel::OnFrame() {
  // One test with "or", so the key and the gesture in the same frame toggle once and do not cancel
  // out.
  if (engine::Input::GetKeyDown(openKey) || GestureStarted()) Toggle();
}

// True only in the frame the gesture completes. With two fingers held and a third landing, `down`
// is 3 and `landed` is true, so it fires; in the next frame the latch blocks it.
bool DebugOptionsPanel::GestureStarted() {
  int down = 0;
  bool landed = false;
  for (const engine::Touch& touch : engine::Input::Touches()) {
    // A touch that ends this frame is still in the list but no longer counts as a finger down.
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) continue;
    ++down;
    landed |= touch.phase == engine::TouchPhase::Began;
  }
  // Dropping below three fingers re-arms the gesture; they need not all lift.
  if (down < kGestureFingers) {
    _gestureHeld = false;
    return false;
  }
  if (_gestureHeld || !landed) return false;
  _gestureHeld = true;
  return true;
}

void DebugOptionsPanel::Describe(engine::TypeBuilder<DebugOptionsPanel>& t) {
  t.Base<engine::Component>();
  t.Field("openKey", &DebugOptionsPanel::openKey);
  t.Field("_window", &DebugOptionsPanel::_window);
  t.Field("_baseSettingsCategory", &DebugOptionsPanel::_baseSettingsCategory);
  t.Field("_playerDataCategory", &DebugOptionsPanel::_playerDataCategory);
  t.Field("_force60FpsCheckMark", &DebugOptionsPanel::_force60FpsCheckMark);
  t.Field("_levelsValue", &DebugOptionsPanel::_levelsValue);
  // Content binds the buttons to these names, so renaming one here means changing the content as
  // well.
  t.Method("Open", &DebugOptionsPanel::Open);
  t.Method("Close", &DebugOptionsPanel::Close);
  t.Method("Toggle", &DebugOptionsPanel::Toggle);
  t.Method("ToggleForce60Fps", &DebugOptionsPanel::ToggleForce60Fps);
  t.Method("DecreaseLevels", &DebugOptionsPanel::DecreaseLevels);
  t.Method("IncreaseLevels", &DebugOptionsPanel::IncreaseLevels);
  t.Method("Reset", &DebugOptionsPanel::Reset);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::DebugOptionsPanel, "Tessel.DebugOptionsPanel") { Tessel::DebugOptionsPanel::Describe(t); }
