/*
 * Each frame AfterFrame asks TopPanel for the active panel at the UI system's current sort order,
 * waits out the reading time from when it first saw that panel, then has FindButton choose a point
 * and hands it to the touch input. _seen and _seenAt carry the wait from frame to frame, so it has
 * to be called every frame with the same running clock.
 */
#include "game/bot/screen_taps.hpp"

#include <array>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_module.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/ui/ui_panel.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/bot/touch_input.hpp"

namespace bot {
namespace {
// The buttons that take a player on, by the names the screens give them, best first.
constexpr std::array<std::string_view, 8> kGoingOn = {"GoButton",    "NextButton", "RetryButton", "GotItButton",
                                                      "OkButton",    "NoButton",   "PlayButton",  "StartButton"};
}  // namespace

Tessel::UIPanel* ScreenTaps::TopPanel() {
  auto* ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
  if (!ui || ui->OpenPanelCount() == 0 || !ui->Root()) return nullptr;
  // Gathered once, inactive panels included, so one of them that opens later is already in the
  // list and only its state is tested each frame.
  if (_panels.empty())
    for (Tessel::UIPanel* panel : ui->Root()->sceneObject().GetComponentsInChildren<Tessel::UIPanel>(true))
      _panels.emplace_back(panel);
  const int top = ui->GetSortOrder();
  for (const auto& ref : _panels) {
    Tessel::UIPanel* panel = ref.Get();
    if (panel && panel->sceneObject().ActiveInHierarchy() && panel->Enabled() && panel->GetSortOrder() == top)
      return panel;
  }
  return nullptr;
}

bool ScreenTaps::FindButton(Tessel::UIPanel& panel, engine::Vec2& point) const {
  std::vector<engine::Button*> buttons = panel.sceneObject().GetComponentsInChildren<engine::Button>();
  engine::UiModule& ui = engine::UiModule::Get();
  // The names are the outer loop, so their order decides, not the buttons' order: with both
  // RetryButton and NextButton showing, NextButton is chosen.
  for (std::string_view name : kGoingOn)
    for (engine::Button* button : buttons) {
      if (button->sceneObject().Name() != name || !button->IsInteractable()) continue;
      auto* rect = button->GetComponent<engine::RectTransform>();
      if (!rect) continue;
      const engine::Vec2 centre = rect->ScreenRect().Center();
      if (ui.ButtonAt(centre) != button) continue;  // covered, or not drawn yet
      point = centre;
      return true;
    }
  return false;
}

bool ScreenTaps::AfterFrame(TouchInput& touch, double now) {
  Tessel::UIPanel* panel = TopPanel();
  if (!panel) {
    // Forgotten here, so the same panel opened again gets its full reading time.
    _seen = nullptr;
    return false;
  }
  if (panel != _seen.Get()) {
    _seen = panel;
    _seenAt = now;
    touch.Lift();
    return true;
  }
  if (now - _seenAt < kReadingTime) return true;
  engine::Vec2 point;
  // A refused tap leaves _seenAt alone, so the next frame tries again at once.
  if (FindButton(*panel, point) && touch.Tap(point)) _seenAt = now;  // the next try, if it stays up, reads again
  return true;
}

}  // namespace bot
