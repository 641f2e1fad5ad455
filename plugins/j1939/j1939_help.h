// The dialogs' help: the Help button and F1 ask the editor's help for the dialog's context, through
// the request the plug-in object sets up from the host's services.
#pragma once

#include <functional>

class wxDialog;

namespace j1939 {

/// Help contexts of the dialogs.
enum : long {
    kHelpAssignTx = 102,
    kHelpAssignRx = 200,
    kHelpRemoveRx = 202,
    kHelpRemoveTx = 203,
    kHelpMessageDialog = 204,
    kHelpEnvVars = 205,
    kHelpInsertNode = 212,
};

/// Where help requests go; returns the one set before. Without one a request is dropped.
using HelpRequest = std::function<void(long context)>;
HelpRequest SetHelpRequest(HelpRequest request);
void RequestHelp(long context);

/// The dialog's Help button (wxID_HELP), F1 anywhere in it and its help events ask for the context.
void BindHelp(wxDialog& dialog, long context);

} // namespace j1939
