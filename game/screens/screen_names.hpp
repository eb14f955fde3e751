#pragma once
// The game's screens by their class names, for opening one straight away (pawtrail --screen).
#include <string>
#include <vector>

namespace screens {

bool IsScreenName(const std::string& name);
// "UI_MainMenu, UI_Meta, ..."
std::string ScreenNamesLine();
// Every screen's name, in that order.
std::vector<std::string> ScreenNames();
// Opens the screen through the panel system; false when the name is not a screen or no such
// panel is registered.
bool OpenScreen(const std::string& name);

}  // namespace screens
