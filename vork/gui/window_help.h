// Help texts applied to windows and UI actions by help id (help.h holds the registry).
#pragma once

#include <string>

class wxWindow;

namespace vork::gui::wx {

class UiAction;

/// Nothing for a null window; otherwise the window's tool tip becomes the entry's tip and, when the
/// title is not empty, its label the title. An unknown id throws vork::HelpIdNotFoundException.
void setWindowHelp(const std::string& id, wxWindow* window);
/// The action's menu help becomes the tip, its status text the status and its help id the id. An
/// unknown id throws vork::HelpIdNotFoundException.
void applyHelp(const std::string& id, UiAction& action);

} // namespace vork::gui::wx
