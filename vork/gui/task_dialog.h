// Task dialogs: the description records callers fill (title, icon, heading, text, command links,
// the plain buttons and an optional check box) and the modal dialog built from them.
#pragma once

#include "vork/gui/custom_dialog.h"

#include <vector>

class wxCheckBox;

namespace vork::gui::wx {

class TaskButton;

struct TaskDialogButton
{
    TaskDialogButton(int id, const String& label, int flags = 0, int placement = 0, const Icon& icon = Icon(),
        const String& note = String());

    int id; ///< returned when the button ends the dialog
    String label; ///< empty: the toolkit's stock label of id, with its mnemonic
    int flags; ///< 1: the default button, which takes the focus; 2: does not end the dialog
    int placement; ///< bits 8-11 choose the group of the button row (0 left, 2 right, else centre)
    Icon icon; ///< picture of a command link
    String note; ///< line under a command link's label
};

struct TaskDialogConfig
{
    String title; ///< empty: the application title
    Icon icon;
    String heading;
    String text;
    int defaultButton = -1; ///< id of the default button; -1: none
    int options = 0;
    std::vector<TaskDialogButton> commandButtons;
    std::vector<TaskDialogButton> commonButtons;
    String verificationText; ///< set: a check box with this text
};

class TaskDialog : public CustomDialog
{
public:
    TaskDialog(wxWindow* parent, const TaskDialogConfig& config);

    /// The check box's state; false without one.
    bool isVerificationChecked() const;
    /// Null without a verification text.
    wxCheckBox* verificationBox() const { return verification_; }
    const std::vector<TaskButton*>& commandButtons() const { return commands_; }

private:
    void onCommand(wxCommandEvent& event, int flags);

    std::vector<TaskButton*> commands_;
    wxCheckBox* verification_ = nullptr;
};

} // namespace vork::gui::wx
