// The database editor Sigbase: the toolkit's application that runs the editor's application object.
#include "editor/app/about_window.h"
#include "editor/app/editor_app.h"

#include "editor/settings/editor_settings.h"
#include "editor/shell/assertion.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <memory>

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

bool PromptDatabaseFile(std::string& path, bool& readOnly)
{
    wxFileDialog dialog(nullptr, "Open", wxString::FromUTF8(editor::GetLastFileOpenDir()), wxString(),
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
    wxFileDialog dialog(nullptr, "New Database", wxString::FromUTF8(editor::GetLastFileOpenDir()), "NewDatabase.dbc",
        "CAN Database (*.dbc)|*.dbc;*.DBC|All Files (*.*)|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath().utf8_string();
    return true;
}

class SigbaseApp : public wxApp
{
public:
    bool OnInit() override
    {
        mEditor = std::make_unique<editor::VSgbEditorApp>();
        mEditor->InstallMessageBoxes();
        std::vector<std::string> arguments;
        for (int i = 0; i < argc; ++i)
            arguments.push_back(argv[i].utf8_string());
        mEditor->SetArguments(std::move(arguments));
        mEditor->promptDatabaseFile = PromptDatabaseFile;
        mEditor->promptNewDatabaseFile = PromptNewDatabaseFile;
        mEditor->showAbout = editor::ShowAboutWindow;
        try {
            return mEditor->InitInstance();
        } catch (const editor::VSgbAssertException&) {
            return false;
        }
    }

    int OnExit() override
    {
        const int code = mEditor ? mEditor->OnToolkitExit() : 0;
        mEditor.reset();
        return code;
    }

    bool OnExceptionInMainLoop() override
    {
        try {
            throw;
        } catch (const editor::VSgbAssertException& assertion) {
            return mEditor && mEditor->OnAssertionInLoop(assertion);
        }
    }

private:
    std::unique_ptr<editor::VSgbEditorApp> mEditor;
};

} // namespace

wxIMPLEMENT_APP(SigbaseApp);
