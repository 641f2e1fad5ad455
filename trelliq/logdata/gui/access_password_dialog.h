// The password prompt of a file's access list, and the prompt the log reader's requests show.
#pragma once

#include <string>

#include "trelliq/logdata/stf_access.h"
#include "vork/gui/dialog.h"

namespace vork::gui::wx {
class Button;
class CheckBox;
class IconLabel;
class TextEdit;
} // namespace vork::gui::wx

namespace zdm {

class SetupAclPasswordDialog : public vork::gui::wx::Dialog
{
public:
    /// An empty message shows "A password is required to access this file.".
    SetupAclPasswordDialog(
        wxWindow* parent, SetupAclInterface* access, const std::string& right, const vork::String& message);
    ~SetupAclPasswordDialog() override;

    /// Accepts when the typed password gives a ticket holding the right (the ticket is remembered);
    /// otherwise shows "Invalid password" and stays open.
    void runGuarded(wxCommandEvent& event) override;

    const SetupAclTicket& ticket() const { return ticket_; }
    vork::gui::wx::IconLabel* messageLabel() const { return message_; }
    vork::gui::wx::TextEdit* passwordField() const { return password_; }
    vork::gui::wx::IconLabel* errorLabel() const { return error_; }
    vork::gui::wx::CheckBox* showPasswordBox() const { return showPassword_; }
    vork::gui::wx::Button* okButton() const { return ok_; }

private:
    void updateOk();

    SetupAclInterface* access_;
    std::string right_;
    vork::gui::wx::IconLabel* message_ = nullptr;
    vork::gui::wx::TextEdit* password_ = nullptr;
    vork::gui::wx::IconLabel* error_ = nullptr;
    vork::gui::wx::CheckBox* showPassword_ = nullptr;
    vork::gui::wx::Button* ok_ = nullptr;
    vork::gui::wx::Button* cancel_ = nullptr;
    SetupAclTicket ticket_;
};

/// True without an access list object or when canAccess grants the right; otherwise shows the
/// prompt over the application's top window and answers whether it ended with OK and a ticket.
bool requestAccess(SetupAclInterface* access, const std::string& right, const vork::String& message);

/// Makes requestAccess the prompt of the log readers' access requests.
void installAccessPrompt();

} // namespace zdm
