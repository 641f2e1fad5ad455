// How the screen editor's windows find the main window's actions ("actions/editCut") for their
// context menus: the shell sets the lookup; without one nothing is found.
#pragma once

#include <functional>
#include <string>

namespace vork::gui::wx {
class UiAction;
}

using ScreenActionLookup = std::function<vork::gui::wx::UiAction*(const std::string& id)>;
void setScreenActionLookup(ScreenActionLookup lookup);
vork::gui::wx::UiAction* findScreenAction(const std::string& id);
