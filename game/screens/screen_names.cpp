/*
 * Ties screen names to functions that open the matching panel type, so that text given at run time
 * can select a type fixed at compile time. One table serves the name check, the listings and the
 * opening, so they cannot disagree, and its order is the order of the listings.
 */
#include "game/screens/screen_names.hpp"

#include <functional>
#include <utility>
#include <vector>

#include "framework/core/service_locator.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/screens/ui_exit_confirmation.hpp"
#include "game/screens/ui_goal_popup.hpp"
#include "game/screens/ui_launch_toy_tutorial.hpp"
#include "game/screens/ui_loose_popup.hpp"
#include "game/screens/ui_main_menu.hpp"
#include "game/screens/ui_meta.hpp"
#include "game/screens/ui_meta_dogs_escape.hpp"
#include "game/screens/ui_settings.hpp"
#include "game/screens/ui_win_popup.hpp"

namespace screens {
namespace {

using Opener = std::function<bool(Tessel::UISystem&)>;

template <class T>
std::pair<const char*, Opener> Entry(const char* name) {
  // The lambda needs no capture because T is fixed when the template is instantiated. A null panel
  // from Open becomes false.
  return {name, [](Tessel::UISystem& ui) { return ui.Open<T>() != nullptr; }};
}

const std::vector<std::pair<const char*, Opener>>& Screens() {
  // Built once, on the first call; later calls return a reference to the same table.
  static const std::vector<std::pair<const char*, Opener>> screens = {
      Entry<UI_MainMenu>("UI_MainMenu"),         Entry<UI_Meta>("UI_Meta"),
      Entry<UI_GoalPopup>("UI_GoalPopup"),       Entry<UI_WinPopup>("UI_WinPopup"),
      Entry<UI_LoosePopup>("UI_LoosePopup"),     Entry<UI_ExitConfirmation>("UI_ExitConfirmation"),
      Entry<UI_MetaDogsEscape>("UI_MetaDogsEscape"), Entry<UI_LaunchToyTutorial>("UI_LaunchToyTutorial"),
      Entry<UI_Settings>("UI_Settings"),
  };
  return screens;
}

}  // namespace

bool IsScreenName(const std::string& name) {
  for (const auto& [n, open] : Screens())
    if (name == n) return true;
  return false;
}

std::string ScreenNamesLine() {
  std::string line;
  // The separator goes before each name except the first, while line is still empty.
  for (const auto& [n, open] : Screens()) line += (line.empty() ? "" : ", ") + std::string(n);
  return line;
}

std::vector<std::string> ScreenNames() {
  std::vector<std::string> names;
  for (const auto& [n, open] : Screens()) names.emplace_back(n);
  return names;
}

bool OpenScreen(const std::string& name) {
  auto* ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
  // Even a listed name gives false when there is no panel system.
  if (!ui) return false;
  for (const auto& [n, open] : Screens())
    if (name == n) return open(*ui);
  return false;
}

}  // namespace screens
