#include "plugins/j1939/j1939_help.h"

#include <wx/dialog.h>
#include <wx/event.h>

#include <utility>

namespace j1939 {

namespace {

HelpRequest& helpRequest()
{
    static HelpRequest request;
    return request;
}

} // namespace

HelpRequest SetHelpRequest(HelpRequest request)
{
    return std::exchange(helpRequest(), std::move(request));
}

void RequestHelp(long context)
{
    if (helpRequest())
        helpRequest()(context);
}

void BindHelp(wxDialog& dialog, long context)
{
    dialog.Bind(wxEVT_HELP, [context](wxHelpEvent&) { RequestHelp(context); });
    dialog.Bind(wxEVT_BUTTON, [context](wxCommandEvent&) { RequestHelp(context); }, wxID_HELP);
    // F1 in any control: the key reaches the dialog before the control sees it.
    dialog.Bind(wxEVT_CHAR_HOOK, [context](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers())
            RequestHelp(context);
        else
            event.Skip();
    });
}

} // namespace j1939
