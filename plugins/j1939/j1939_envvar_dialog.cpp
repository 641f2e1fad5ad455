#include "plugins/j1939/j1939_envvar_dialog.h"

#include "plugins/j1939/j1939_help.h"
#include "plugins/j1939/j1939_texts.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace j1939 {

namespace {
const wxColour kExistingRowColour(125, 125, 125);
}

EnvVarDialog::EnvVarDialog(wxWindow* parent, const std::vector<EnvVarCandidate>& candidates)
    : wxDialog(parent, wxID_ANY, "Create environment variables", wxDefaultPosition, wxDefaultSize,
          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Create environment variables for the following mapped signals:"), 0,
        wxALL, 10);
    mList = new wxListCtrl(this, kIdEnvVarList, wxDefaultPosition, wxSize(540, 220), wxLC_REPORT | wxLC_SINGLE_SEL);
    mList->AppendColumn(wxString::FromUTF8(Text(6006).c_str()), wxLIST_FORMAT_LEFT, 170);
    mList->AppendColumn(wxString::FromUTF8(Text(6007).c_str()), wxLIST_FORMAT_LEFT, 345);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const EnvVarCandidate& candidate = candidates[i];
        const long row = mList->InsertItem(static_cast<long>(i), wxString::FromUTF8(candidate.signal.c_str()));
        mList->SetItem(row, 1, wxString::FromUTF8(candidate.variable.c_str()));
        mList->SetItemData(row, candidate.exists ? 1 : 0);
        if (candidate.exists)
            mList->SetItemTextColour(row, kExistingRowColour);
    }
    top->Add(mList, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* create = new wxButton(this, wxID_OK, "Create");
    create->SetDefault();
    buttons->Add(create);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxLEFT, 6);
    buttons->Add(new wxButton(this, wxID_HELP, "Help"), 0, wxLEFT, 6);
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    SetMinSize(wxSize(300, 200));
    BindHelp(*this, kHelpEnvVars);
}

bool AskToCreateEnvVars(const std::vector<EnvVarCandidate>& candidates)
{
    EnvVarDialog dialog(nullptr, candidates);
    return dialog.ShowModal() == wxID_OK;
}

} // namespace j1939
