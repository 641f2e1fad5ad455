#include "editor/app/program_dialogs.h"

#include "editor/settings/editor_settings.h"
#include "editor/utilities/filename_util.h"

#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <filesystem>
#include <system_error>

namespace editor {

namespace {

/// The read-only box below the file list of the Open question.
class ReadOnlyBox : public wxPanel
{
public:
    explicit ReadOnlyBox(wxWindow* parent)
        : wxPanel(parent)
    {
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        box = new wxCheckBox(this, wxID_ANY, "Open as &read-only");
        sizer->Add(box, 0, wxALL, 4);
        SetSizerAndFit(sizer);
    }
    wxCheckBox* box = nullptr;
};

bool gReadOnlyChoice = false;

} // namespace

bool PromptDatabaseFile(std::string& path, bool& readOnly)
{
    wxFileDialog dialog(nullptr, "Open", wxString::FromUTF8(GetLastFileOpenDir()), wxString(),
        "CAN Database (*.dbc)|*.dbc;*.DBC|All Files (*.*)|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    gReadOnlyChoice = false;
    dialog.SetExtraControlCreator([](wxWindow* parent) -> wxWindow* {
        auto* panel = new ReadOnlyBox(parent);
        panel->box->Bind(wxEVT_CHECKBOX, [](wxCommandEvent& event) { gReadOnlyChoice = event.IsChecked(); });
        return panel;
    });
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath().utf8_string();
    readOnly = gReadOnlyChoice;
    return true;
}

bool PromptNewDatabaseFile(std::string& path)
{
    wxFileDialog dialog(nullptr, "New Database", wxString::FromUTF8(GetLastFileOpenDir()),
        "NewDatabase.dbc", "CAN Database (*.dbc)|*.dbc;*.DBC|All Files (*.*)|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath().utf8_string();
    return true;
}

} // namespace editor
