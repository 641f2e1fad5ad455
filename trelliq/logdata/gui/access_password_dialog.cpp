/*
 * Decides whether a right in an access list is held and, if not, asks for a password in a modal
 * dialog. requestAccess answers at once when there is no list object or the right is already
 * granted. Otherwise OK or Enter turns the typed text into a ticket and checks it against the
 * right. A ticket that passes is remembered and ends the dialog; one that fails shows the error
 * line and leaves the field ready for another try.
 */
#include "trelliq/logdata/gui/access_password_dialog.h"

#include "trelliq/logdata/access_prompt.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/icon_lookup.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_edit.h"

#include <wx/app.h>
#include <wx/sizer.h>

namespace zdm {

using namespace vork::gui::wx;

SetupAclPasswordDialog::SetupAclPasswordDialog(
    wxWindow* parent, SetupAclInterface* access, const std::string& right, const vork::String& message)
    : Dialog(parent, vork::translate("Password Required"), wxDEFAULT_DIALOG_STYLE)
    , access_(access)
    , right_(right)
{
    const vork::String text = message.empty() ? vork::translate("A password is required to access this file.") : message;
    message_ = new IconLabel(this, FindPng("lock.png"), text);
    password_ = new TextEdit(this, vork::String(), wxTE_PASSWORD);
    error_ = new IconLabel(this, FindPng("error.png"), vork::translate("Invalid password"));
    showPassword_ = new CheckBox(this, vork::translate("Show Password"));
    ok_ = createOkButton(this);
    ok_->SetDefault();
    cancel_ = createCancelButton(this);
    auto* passwordLabel = new Label(this, vork::translate("Password"));

    const int gap = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(message_, 0, wxEXPAND | wxBOTTOM, gap);
    auto* passwordRow = new wxBoxSizer(wxHORIZONTAL);
    passwordRow->Add(passwordLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    passwordRow->Add(password_, 1, wxALIGN_CENTER_VERTICAL);
    column->Add(passwordRow, 0, wxEXPAND | wxBOTTOM, gap);
    auto* errorRow = new wxBoxSizer(wxHORIZONTAL);
    errorRow->Add(error_, 1, wxALIGN_CENTER_VERTICAL);
    // The spacer has the same share as the error label, so the gap before the check box does not
    // grow wider than the label itself.
    errorRow->AddStretchSpacer(1);
    errorRow->Add(showPassword_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(errorRow, 0, wxEXPAND | wxBOTTOM, gap);
    column->AddStretchSpacer(1);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(ok_, 0, wxRIGHT, gap);
    buttons->Add(cancel_, 0);
    column->Add(buttons, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, gap);
    SetSizer(outer);

    SetSize(dpiScaleSize(this, 320, 140));
    Fit();
    Centre(wxBOTH);

    // Called by hand because the field starts empty and textChanged is not connected yet.
    updateOk();
    // Hidden only after Fit, so the dialog's size already has room for the error line when a
    // refusal shows it.
    error_->Hide();

    // Enter in the field confirms the password; losing the focus (say, to Cancel) does not.
    password_->enterPressed.connect(this, [this](const vork::String&) {
        // Enter must not get past a disabled OK button, which would submit an empty password.
        if (ok_->IsEnabled()) {
            wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
            runGuarded(event);
        }
    });
    password_->textChanged.connect(this, [this](const vork::String&) { updateOk(); });
    showPassword_->toggled.connect(this, [this](bool checked) { password_->setPassword(!checked); });
    Raise();
}

SetupAclPasswordDialog::~SetupAclPasswordDialog() = default;

void SetupAclPasswordDialog::updateOk()
{
    ok_->Enable(!password_->GetValue().empty());
}

void SetupAclPasswordDialog::runGuarded(wxCommandEvent& event)
{
    // Replaced on each try, even a refused one, so a ticket alone does not prove that the right
    // was granted.
    ticket_ = access_ ? access_->createTicket(vork::toUtf8(password_->GetValue())) : SetupAclTicket();
    if (access_ && access_->ticketHasRight(right_, ticket_)) {
        SetupAcl::rememberTicket(ticket_);
        Dialog::runGuarded(event);
        return;
    }
    error_->Show();
    // Sizers skip hidden windows, so the label has no proper place until the layout runs again.
    Layout();
    RequestUserAttention(wxUSER_ATTENTION_ERROR);
    // With the refused text selected, the next typing replaces it.
    password_->SelectAll();
    password_->SetFocus();
}

bool requestAccess(SetupAclInterface* access, const std::string& right, const vork::String& message)
{
    if (access == nullptr || access->canAccess(right))
        return true;
    SetupAclPasswordDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, access, right, message);
    const bool ok = dialog.ShowModal() == wxID_OK;
    // Both tests are needed: after a refused password and Cancel, the ticket can still belong to a
    // group without the right.
    return ok && !dialog.ticket().token.empty();
}

void installAccessPrompt()
{
    setAccessPrompt(&requestAccess);
}

} // namespace zdm
