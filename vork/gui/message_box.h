// The program's standard questions: the logged, application-titled message box, the detailed
// message box with an image, a details area and caller-defined buttons, the "destination file
// already exists" task dialog, and the automation call state under which saving over a file
// follows the automation options instead of asking.
#pragma once

#include "vork/base/string.h"
#include "vork/gui/task_dialog.h"
#include "vork/widgets/icon.h"

#include <wx/msgdlg.h>

#include <wx/generic/msgdlgg.h> // after the base class of wx/msgdlg.h

#include <vector>

class wxWindow;

namespace vork::gui::wx {

/// The toolkit's generic message box, centred over its parent as it shows with the window
/// manager's frames counted (the toolkit centres it by its own guess of the frames).
class MessageDialog : public wxGenericMessageDialog
{
public:
    using wxGenericMessageDialog::wxGenericMessageDialog;
    bool Show(bool show = true) override;
};

/// Logs "AppMessageBox: Error: ", "... Warning: " or "... Message: " and the message (level by the
/// icon bits), calls the App's onBeforeMessageBox, and shows a modal message box titled
/// vork::appTitle over parent (the App's top window for null) with every other top-level window
/// disabled. Returns the toolkit id of the answer. A caption replaces the title.
int AppMessageBox(const String& message, int style = wxOK, wxWindow* parent = nullptr, const String& caption = String());

/// Logs "AppDetailedMessageBox: " and the message, and shows a custom dialog under the App's top
/// window: the icon, the message, the details in a read-only rich text area when not empty, and the
/// buttons. Returns the id of the button that ended it.
int AppDetailedMessageBox(const String& message, const String& details, const Icon& icon,
    const std::vector<TaskDialogButton>& buttons);
/// AppDetailedMessageBox with the toolkit's error picture.
int AppDetailedErrorBox(
    const String& message, const String& details, const std::vector<TaskDialogButton>& buttons);

/// One file conflict of a copy.
struct FileExistsPrompt
{
    explicit FileExistsPrompt(const String& destination);

    /// A task dialog offering Replace, Keep both, Skip (when allowed) and Cancel; wxID_REPLACE,
    /// wxID_COPY, wxID_IGNORE or wxID_CANCEL. With applyToAll the dialog has an "Apply to all
    /// conflicts" check box whose state it receives.
    int show(wxWindow* parent, bool* applyToAll = nullptr);

    String path;
    String copyPath; ///< a free "stem (n).ext" beside path
    String title;
    String heading;
    String text;
    bool allowSkip = true;
    Icon icon, copyIcon, replaceIcon, skipIcon;
};

/// The automation server's file-option bits.
enum AutomationFileOptions : int {
    allowFileOverwrite = 1,
    silentFileOverwrite = 2,
    discardModifiedFiles = 4,
    promptSaveModified = 8,
    updateRecentFiles = 16,
    defaultAutomationFileOptions = 6,
};

/// The calling thread's automation call depth (0 outside automation calls).
int& automationCallDepth();
/// The last error the automation server returns to its client, and the mark that it was set.
String& automationErrorText();
bool& automationErrorSet();

/// Whether saving to path may go ahead during an automation call: always outside one or when the
/// file does not exist; with allowFileOverwrite clear no (the error text says why); with
/// silentFileOverwrite yes; otherwise the user is asked.
bool confirmAutomationOverwrite(const String& path, int options);

} // namespace vork::gui::wx
