// A context menu of the explorer's panes in the toolkit: the items of a menu as data, their states
// from a pane's update rules (items the pane does not route are disabled, submenus never), shown at a
// point; a chosen item's command goes back to the pane.
#pragma once

#include "editor/plugins/plugin_menu.h"

#include <functional>
#include <optional>

class wxMenu;
class wxPoint;
class wxWindow;

namespace editor {

using VSgbCommandState = std::function<std::optional<bool>(unsigned command)>;
using VSgbCommandRoute = std::function<bool(unsigned command)>;

/// The toolkit's menu of the data, with command ids made toolkit ids; the caller owns it.
wxMenu* BuildToolkitMenu(const VSgbMenu& menu);
/// Sets every item's state: enabled as the rule says; without a rule enabled when routed.
void UpdateToolkitMenu(wxMenu& menu, const VSgbCommandState& state, const VSgbCommandRoute& routed);
/// Shows the menu at the client point of the window and runs the chosen command through run.
void TrackContextMenu(wxWindow& window, const VSgbMenu& menu, const wxPoint& point, const VSgbCommandState& state,
    const VSgbCommandRoute& routed, const std::function<void(unsigned command)>& run);
/// Called with the toolkit menu just before it is shown (tests look at it, then dismiss it).
void SetContextMenuObserver(std::function<void(wxWindow& window, wxMenu& menu)> observer);

} // namespace editor
