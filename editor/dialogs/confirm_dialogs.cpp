/*
 * Asks the delete and copy/move questions in modal dialogs built from wx controls and ties the
 * answers to the stored settings. InstallConfirmDialogs registers one handler per question; each
 * handler builds a dialog on the stack, runs it and reports whether it ended with IDOK. While it
 * runs, a click calls UpdateData(true), which has DoDataExchange copy the controls into members,
 * and the member is then written to the settings. The handler returns just a bool, so its caller
 * gets the copy/move choice from the settings.
 */
#include "editor/dialogs/confirm_dialogs.h"

#include "editor/dialogs/confirm_questions.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace editor {

namespace {

constexpr char kCaption[] = "Sigbase++";
constexpr char kSuppressText[] = "&Don't display this message any more";

VSgbEditorSettings& guiSettings()
{
    return GetEditorAppSettings().Settings();
}

wxWindow* mainWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// The warning icon beside the message, the rest of the controls below it, the buttons at the bottom.
wxBoxSizer* iconAndMessage(wxWindow* parent, int messageId, const std::string& message)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(parent, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)),
        wxSizerFlags().Border(wxALL, 8));
    auto* text = new wxStaticText(parent, messageId, wxString::FromUTF8(message));
    // Wraps before the dialogs call SetSizerAndFit, so a long message makes the window taller
    // instead of stretching it past about 360 pixels of text.
    text->Wrap(360);
    row->Add(text, wxSizerFlags(1).Border(wxALL, 8));
    return row;
}

// Moves the flag in the direction pDX gives: from box to value when saving, from value to box when
// loading. With no box yet, value keeps what it had.
void exchangeCheck(CDataExchange* pDX, wxCheckBox* box, bool& value)
{
    if (!box)
        return;
    if (pDX->m_bSaveAndValidate)
        value = box->GetValue();
    else
        box->SetValue(value);
}

} // namespace

bool IsDeleteConfirmSuppressed()
{
    // The setting holds whether to ask, the opposite of suppressed, so getter and setter both
    // negate: ticking the box passes true and stores false.
    return !GetConfirmDeletion();
}

void SetDeleteConfirmSuppressed(bool suppressed)
{
    SetConfirmDeletion(!suppressed);
}

bool IsCopyMoveConfirmSuppressed()
{
    return !GetConfirmCopyMove();
}

void SetCopyMoveConfirmSuppressed(bool suppressed)
{
    SetConfirmCopyMove(!suppressed);
}

bool IsCopyChosen()
{
    // The stored flag is true for move, hence the negation; SetCopyMoveChoice writes it without
    // one.
    return !guiSettings().radioCopyMoveConfirm;
}

void SetCopyMoveChoice(bool move)
{
    guiSettings().radioCopyMoveConfirm = move;
}

// ---- delete question

VSgbDelConfirmDialog::VSgbDelConfirmDialog(const std::string& message)
    : CDialog(kTemplateId, mainWindow())
    , mMessage(message)
{
    SetCaption(kCaption);
}

void VSgbDelConfirmDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(iconAndMessage(this, kMessage, mMessage), wxSizerFlags().Expand());
    mSuppressBox = new wxCheckBox(this, kSuppress, kSuppressText);
    mSuppressBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnSuppressClicked(); });
    top->Add(mSuppressBox, wxSizerFlags().Border(wxLEFT | wxRIGHT, 8));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&Yes"), wxSizerFlags().Border(wxALL, 4));
    // Enter keeps the object: deleting takes a deliberate Yes.
    auto* no = new wxButton(this, wxID_CANCEL, "&No");
    no->SetDefault();
    buttons->Add(no, wxSizerFlags().Border(wxALL, 4));
    top->Add(buttons, wxSizerFlags().Right().Border(wxALL, 4));
    SetSizerAndFit(top);
    // Focus starts on No as well, so that Space does not toggle the check box or press Yes.
    no->SetFocus();
}

void VSgbDelConfirmDialog::DoDataExchange(CDataExchange* pDX)
{
    exchangeCheck(pDX, mSuppressBox, mSuppress);
    if (!pDX->m_bSaveAndValidate)
        DDX_Text(pDX, kMessage, mMessage);
}

void VSgbDelConfirmDialog::OnSuppressClicked()
{
    // mSuppress is stale until this save pass copies the box into it; storing first would write
    // the state from before the click.
    UpdateData(true);
    SetDeleteConfirmSuppressed(mSuppress);
}

// ---- copy/move question

VSgbCopyMoveConfirmDialog::VSgbCopyMoveConfirmDialog(const std::string& message, wxWindow* parent)
    : CDialog(kTemplateId, parent)
    , mMessage(message)
    , mAction(IsCopyChosen() ? ActionCopy : ActionMove)
{
    SetCaption(kCaption);
}

void VSgbCopyMoveConfirmDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(iconAndMessage(this, kMessage, mMessage), wxSizerFlags().Expand());
    top->Add(new wxStaticText(this, wxID_ANY, "Which action should be performed?"),
        wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, 8));
    // wxRB_GROUP starts a group that the move button, created next without the flag, joins. That
    // makes the two exclusive, so the creation order matters.
    mCopyButton = new wxRadioButton(
        this, kCopy, "Transmit the signal on the new message as well (&copy)", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    mMoveButton = new wxRadioButton(this, kMove, "Don't transmit the signal on the current message any more (&move)");
    for (wxRadioButton* radio : { mCopyButton, mMoveButton }) {
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnActionClicked(); });
        top->Add(radio, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, 8));
    }
    mSuppressBox = new wxCheckBox(this, kSuppress, kSuppressText);
    mSuppressBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnSuppressClicked(); });
    top->Add(mSuppressBox, wxSizerFlags().Border(wxLEFT | wxRIGHT, 8));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, wxSizerFlags().Border(wxALL, 4));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), wxSizerFlags().Border(wxALL, 4));
    top->Add(buttons, wxSizerFlags().Right().Border(wxALL, 4));
    SetSizerAndFit(top);
}

void VSgbCopyMoveConfirmDialog::DoDataExchange(CDataExchange* pDX)
{
    // Both buttons must exist, as a load pass may select either. If the stored flag was true, the
    // constructor set mAction to ActionMove and loading selects mMoveButton; saving reads
    // mMoveButton alone and takes copy when it is off.
    if (mCopyButton && mMoveButton) {
        if (pDX->m_bSaveAndValidate)
            mAction = mMoveButton->GetValue() ? ActionMove : ActionCopy;
        else
            (mAction == ActionMove ? mMoveButton : mCopyButton)->SetValue(true);
    }
    if (!pDX->m_bSaveAndValidate)
        DDX_Text(pDX, kMessage, mMessage);
    exchangeCheck(pDX, mSuppressBox, mSuppress);
}

void VSgbCopyMoveConfirmDialog::OnSuppressClicked()
{
    UpdateData(true);
    SetCopyMoveConfirmSuppressed(mSuppress);
}

void VSgbCopyMoveConfirmDialog::OnActionClicked()
{
    UpdateData(true);
    SetCopyMoveChoice(mAction == ActionMove);
}

void InstallConfirmDialogs()
{
    // Yes carries wxID_OK, so the comparison with IDOK covers it and any other way of closing
    // counts as No. The previous handlers that the setters return are dropped.
    SetDeleteConfirmHandler([](const std::string& text) { return VSgbDelConfirmDialog(text).DoModal() == IDOK; });
    SetCopyMoveConfirmHandler([](const std::string& text) {
        return VSgbCopyMoveConfirmDialog(text, mainWindow()).DoModal() == IDOK;
    });
}

} // namespace editor
