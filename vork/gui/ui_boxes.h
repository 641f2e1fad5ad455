// The program side of platform::ui: the message boxes and task dialogs that library code asks for,
// shown as the program's own modal boxes over the window that asked.
#pragma once

#include "platform/ui/ui.h"

namespace vork::gui::wx {

/// OK, OK/Cancel, Yes/No and Yes/No/Cancel as an AppMessageBox (titled by the caption when it has
/// one); the other button sets as a task dialog of plain buttons. The owner counts only when it is
/// a live window of the program, else the top window owns the box. Once answered, the window and
/// the control that had the keyboard get it back. Answers a platform::ui id.
int showUiMessageBox(const platform::ui::MessageBoxRequest& request);

/// A TaskDialog: a button whose label has a second line becomes a command link with that line as
/// its note, a "Cancel" button a plain one in the button row; the check box's state comes back.
/// Closing it any other way answers the request's Cancel button (IDCANCEL without one).
platform::ui::TaskDialogResult showUiTaskDialog(const platform::ui::TaskDialogRequest& request);

/// Makes the two the process's handlers (the program's start-up calls it).
void installUiBoxes();

} // namespace vork::gui::wx
