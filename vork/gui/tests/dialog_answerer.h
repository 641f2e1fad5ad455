// Answers the modal dialogs a test opens: each one is shown, photographed into
// <build>/screenshots/<name>-<n>.png and then handed to the test's answer function, which ends it.
#pragma once

#include <wx/modalhook.h>

#include <functional>
#include <string>
#include <vector>

class wxDialog;

namespace vork::gui::wx::testing {

class DialogAnswerer : public wxModalDialogHook
{
public:
    /// answer must end the modal run (EndModal, or a click on one of its buttons).
    DialogAnswerer(std::string name, std::function<void(wxDialog*)> answer);
    ~DialogAnswerer() override;

    /// How many dialogs were answered.
    int count() const { return count_; }
    /// Titles of the dialogs seen, in order.
    const std::vector<std::string>& titles() const { return titles_; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::string name_;
    std::function<void(wxDialog*)> answer_;
    int count_ = 0;
    std::vector<std::string> titles_;
    std::vector<wxDialog*> active_; // some dialogs enter the hook twice (their own run, then the base's)
};

/// Sends a button event of that id from the dialog's window of that id (as a click does); false when
/// the dialog has no such window.
bool clickButton(wxDialog* dialog, int id);

/// Presses and releases a key on the X server while the pointer rests on the dialog (without a
/// window manager the keyboard follows the pointer), as a user does.
void pressKey(wxDialog* dialog, int keyCode);

/// Presses Escape in the dialog; when the dialog is still running a second later, ends it with
/// `stayedOpen`. For the answer functions of DialogAnswerer.
void escapeOrEnd(wxDialog* dialog, int stayedOpen);

} // namespace vork::gui::wx::testing
