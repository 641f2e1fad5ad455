// The overwrite question of copies between databases.
#include "editor/compare/gui/import_dialog.h"

#include "editor/gui/help.h"
#include "editor/viewdata/view_data_templates.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace editor {

// Puts the overwrite question in a modal dialog and turns the answer into one number for the copy
// code. InstallImportQuestion registers a callback that builds a new dialog for each question,
// shows it and reads GetAnswerState after the modal loop has ended. Yes and No both pass through
// Answer, which stores the button and the check box; a dialog ended in another way leaves both
// flags false and so counts as a plain No.
VSgbDiffListViewImportDialog::VSgbDiffListViewImportDialog(const std::string& objectName, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Import Sigbase++ Data")
    , mObjectName(objectName)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* question = new wxBoxSizer(wxHORIZONTAL);
    question->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)), 0,
        wxRIGHT, 12);
    question->Add(new wxStaticText(this, kQuestion,
                      wxString::FromUTF8("Object '" + objectName + "' already exists.\nOverwrite object?")),
        1, wxALIGN_CENTER_VERTICAL);
    top->Add(question, 0, wxALL, 12);
    mApply = new wxCheckBox(this, kApplyToAll, "&Apply to all");
    top->Add(mApply, 0, wxLEFT | wxRIGHT, 12);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* yes = new wxButton(this, kYes, "Yes");
    yes->SetDefault();
    buttons->Add(yes, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, kNo, "No"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_HELP, "Help"));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 12);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Answer(true); }, kYes);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Answer(false); }, kNo);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { ShowHelp(std::string(), 273); }, wxID_HELP);
}

void VSgbDiffListViewImportDialog::Answer(bool yes)
{
    mAnswer = yes;
    mApplyToAll = mApply->GetValue();
    // Yes and No both end with wxID_OK, so the result of ShowModal can't tell them apart;
    // GetAnswerState does.
    EndModal(wxID_OK);
}

int VSgbDiffListViewImportDialog::GetAnswerState() const
{
    if (mAnswer)
        return mApplyToAll ? 2 : 0;
    return mApplyToAll ? 3 : 1;
}

void InstallImportQuestion(wxWindow* parent)
{
    // The callback keeps parent as a plain pointer, so the window has to live as long as the
    // question stays installed.
    SetOverwriteQuestion([parent](const std::string& objectName) {
        VSgbDiffListViewImportDialog dialog(objectName, parent);
        dialog.ShowModal();
        return dialog.GetAnswerState();
    });
}

} // namespace editor
