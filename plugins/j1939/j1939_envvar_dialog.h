// The list of environment variables the node command is about to create.
#pragma once

#include "plugins/j1939/j1939_envvars.h"

#include <wx/dialog.h>

#include <vector>

class wxListCtrl;

namespace j1939 {

inline constexpr int kIdEnvVarList = 3999;

/// One row per candidate (signal, variable); rows of existing variables are grey. Create ends with
/// wxID_OK.
class EnvVarDialog : public wxDialog
{
public:
    EnvVarDialog(wxWindow* parent, const std::vector<EnvVarCandidate>& candidates);
    wxListCtrl* List() const { return mList; }

private:
    wxListCtrl* mList = nullptr;
};

/// Shows the dialog modally; true when the user chose Create.
bool AskToCreateEnvVars(const std::vector<EnvVarCandidate>& candidates);

} // namespace j1939
