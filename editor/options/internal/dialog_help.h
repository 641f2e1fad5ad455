// The Help button of the option dialogs: the help topic of the dialog's template.
#pragma once

#include "editor/gui/help.h"

#include <wx/event.h>
#include <wx/window.h>

#include <string>

namespace editor::options_layout {

constexpr unsigned kDialogHelpBase = 0x20000u;

inline void BindHelpButton(wxWindow& dialog, unsigned templateId)
{
    dialog.Bind(
        wxEVT_BUTTON, [templateId](wxCommandEvent&) { ShowHelp(std::string(), kDialogHelpBase + templateId); }, wxID_HELP);
}

} // namespace editor::options_layout
