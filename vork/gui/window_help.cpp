// Help texts applied to windows and UI actions.
#include "vork/gui/window_help.h"

#include "vork/gui/help.h"
#include "vork/gui/ui_action.h"

#include <wx/window.h>

namespace vork::gui::wx {

// Looks up a help entry by id and hands its texts to a window or a UI action.
void setWindowHelp(const std::string& id, wxWindow* window)
{
    // Tested before the lookup, so an unknown id given with a null window returns quietly and does
    // not throw.
    if (!window)
        return;
    const HelpEntry& entry = getHelp(id);
    window->SetToolTip(entry.tip);
    if (!entry.title.empty())
        window->SetLabel(entry.title);
}

void applyHelp(const std::string& id, UiAction& action)
{
    const HelpEntry& entry = getHelp(id);
    action.setMenuHelp(entry.tip);
    action.setStatusText(entry.status);
    action.setHelpId(String::fromUtf8(id.data(), id.size()));
}

} // namespace vork::gui::wx
