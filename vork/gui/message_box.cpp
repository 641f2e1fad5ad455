// Message boxes, the detailed message box, the file-exists prompt and the automation overwrite rule.
#include "vork/gui/message_box.h"

#include "vork/base/appinfo.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/gui/rich_text_edit.h"
#include "vork/settings/gui/window_frame.h"
#include "vork/thread/app.h"

#include <wx/button.h>
#include <wx/msgdlg.h>

#include <wx/generic/msgdlgg.h> // needs the base class of wx/msgdlg.h first
#include <wx/utils.h>
#include <wx/weakref.h>

namespace vork::gui::wx {

namespace {

// Without an App the parent comes back as given, null included. The hook runs before the top
// window is asked for, so a top window that the hook changes is the one used.
wxWindow* boxParent(wxWindow* parent)
{
    if (theApp) {
        theApp->onBeforeMessageBox();
        if (!parent)
            parent = theApp->GetTopWindow();
    }
    return parent;
}

// Runs a dialog and destroys it unless it destroyed itself.
int runAndDestroy(wxDialog* dialog)
{
    // Turns null if the dialog is destroyed while its modal loop runs, so Destroy is never called
    // on a dead pointer.
    wxWeakRef<wxDialog> weak(dialog);
    const int result = dialog->ShowModal();
    // Destroy rather than delete: a top-level window may still have events pending, and the
    // toolkit deletes it once they are handled.
    if (wxDialog* d = weak.get())
        d->Destroy();
    return result;
}

} // namespace

bool MessageDialog::Show(bool show)
{
    // Centring happens on the change from hidden to shown alone; a repeated Show(true) does not
    // move a box the user has dragged.
    if (show && !IsShown())
        vork::centreOuterOn(this, GetParent());
    return wxGenericMessageDialog::Show(show);
}

int AppMessageBox(const String& message, int style, wxWindow* parent, const String& caption)
{
    // The error bit is tested first, so a style with both error and warning is logged as an error.
    // A question, information or missing icon goes to the Info level.
    if (style & wxICON_ERROR)
        logging::write(logging::Level::Error, "AppMessageBox: Error: ", message);
    else if (style & wxICON_WARNING)
        logging::write(logging::Level::Warning, "AppMessageBox: Warning: ", message);
    else
        logging::write(logging::Level::Info, "AppMessageBox: Message: ", message);
    parent = boxParent(parent);
    // the toolkit shows one icon: the first of error, warning, question and information
    const int icons = wxICON_ERROR | wxICON_WARNING | wxICON_QUESTION | wxICON_INFORMATION;
    // The order of the loop is the priority: wxICON_ERROR | wxICON_QUESTION ends as wxICON_ERROR
    // alone. With none of the four bits set, nothing matches and icon stays 0.
    int icon = style & icons;
    for (int bit : { wxICON_ERROR, wxICON_WARNING, wxICON_QUESTION, wxICON_INFORMATION })
        if (icon & bit) {
            icon = bit;
            break;
        }
    auto* dialog = new MessageDialog(parent, message, caption.empty() ? appTitle : caption, (style & ~icons) | icon);
    // Escape and the close box answer No when there is no Cancel: the toolkit would answer Yes
    if ((style & wxYES_NO) && !(style & wxCANCEL))
        dialog->SetEscapeId(wxID_NO);
    // the generic box makes No the default when asked, but not Cancel: done here once its buttons exist
    if ((style & wxCANCEL) && (style & wxCANCEL_DEFAULT)) {
        // Skipped so that the dialog's own initialisation still runs. Capturing the raw pointer is
        // enough because the handler is bound to that same dialog and dies with it.
        dialog->Bind(wxEVT_INIT_DIALOG, [dialog](wxInitDialogEvent& event) {
            event.Skip();
            if (auto* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL))) {
                // The default button answers Enter and the focused one answers Space, so both have
                // to move to Cancel.
                cancel->SetDefault();
                cancel->SetFocus();
            }
        });
    }
    // The parent is exempt here because the modal dialog blocks it. The destructor enables the
    // other windows again after the dialog has closed.
    wxWindowDisabler disabler(parent);
    return runAndDestroy(dialog);
}

int AppDetailedMessageBox(const String& message, const String& details, const Icon& icon,
    const std::vector<TaskDialogButton>& buttons)
{
    logging::write(logging::Level::Info, "AppDetailedMessageBox: ", message);
    // Without an App the dialog has no parent; with one, boxParent runs the hook and finds the top
    // window.
    wxWindow* parent = theApp ? boxParent(nullptr) : nullptr;
    auto* dialog = new CustomDialog(parent, message);
    if (!icon.isNull())
        dialog->addIcon(icon);
    // The area has to exist before a control is added to it. The text control is a child of the
    // dialog, so it is destroyed along with it.
    if (!details.empty()) {
        dialog->createDetailsArea(1);
        dialog->addDetailsControl(new RichTextEdit(dialog, details, wxRE_READONLY | wxRE_MULTILINE));
    }
    for (const TaskDialogButton& b : buttons)
        dialog->addButton(b.id, b.label, b.flags, b.placement, b.icon);
    return runAndDestroy(dialog);
}

int AppDetailedErrorBox(
    const String& message, const String& details, const std::vector<TaskDialogButton>& buttons)
{
    return AppDetailedMessageBox(message, details, CustomDialog::errorIcon(), buttons);
}

// The free copy name is worked out once, here, and show only displays it. The icons start out
// null, and the public fields can be changed before show.
FileExistsPrompt::FileExistsPrompt(const String& destination)
    : path(destination)
    , copyPath(uniqueCopyName(destination))
    , title(appTitle)
    , heading(translate("The destination file already exists"))
    , text(fileNameOf(destination))
{
}

int FileExistsPrompt::show(wxWindow* parent, bool* applyToAll)
{
    TaskDialogConfig config;
    config.title = title;
    config.heading = heading;
    config.text = text;
    config.icon = icon;
    config.commandButtons.emplace_back(wxID_REPLACE, translate("Replace the file in the destination"), 1, 0,
        replaceIcon, translate("The existing file will be overwritten."));
    // Only the file name is shown, not the folder: a copyPath ending in "report (2).txt" gives:
    // The copied file will be called "report (2).txt".
    config.commandButtons.emplace_back(wxID_COPY, translate("Keep both files"), 0, 0, copyIcon,
        FormatArgs(translate("The copied file will be called \"%0\".")).arg(fileNameOf(copyPath)).str());
    if (allowSkip)
        config.commandButtons.emplace_back(wxID_IGNORE, translate("Skip this file"), 1, 0, skipIcon);
    config.commonButtons.emplace_back(wxID_CANCEL, translate("Cancel"), 0, 0x900);
    if (applyToAll)
        config.verificationText = translate("Apply to all conflicts");
    auto* dialog = new TaskDialog(parent, config);
    // runAndDestroy does not fit here, since the check box has to be read between the end of the
    // modal loop and the destruction.
    wxWeakRef<wxDialog> weak(dialog);
    const int result = dialog->ShowModal();
    // A dialog that destroyed itself has no check box left to read, so the answer then counts for
    // this conflict alone.
    if (applyToAll)
        *applyToAll = weak ? dialog->isVerificationChecked() : false;
    if (wxDialog* d = weak.get())
        d->Destroy();
    return result;
}

// Each thread counts for itself, so an automation call on one thread does not change how another
// thread saves. The reference lets callers raise and lower the count.
int& automationCallDepth()
{
    thread_local int depth = 0;
    return depth;
}

String& automationErrorText()
{
    static String text;
    return text;
}

bool& automationErrorSet()
{
    static bool set = false;
    return set;
}

bool confirmAutomationOverwrite(const String& path, int options)
{
    if (automationCallDepth() == 0 || !pathExists(path))
        return true;
    // This test comes before the silent one, so silentFileOverwrite has no effect alone: options 6
    // (the default) refuses, 3 overwrites without asking and 1 asks.
    if (!(options & allowFileOverwrite)) {
        automationErrorText()
            = translate("File already exists and overwrites are not allowed by the file options "
                        "(OverwriteAllow == false).\n")
            + path;
        return false;
    }
    if (options & silentFileOverwrite)
        return true;
    const int answer
        = AppMessageBox(FormatArgs(translate("Save Project: Overwrite file?\n%0")).arg(path).str(),
            wxYES_NO | wxICON_QUESTION);
    // The box returns the button's id, so the answer is compared with wxID_YES and not with the
    // style bit wxYES. Escape arrives here as No.
    if (answer == wxID_YES)
        return true;
    // An error already marked as set keeps its text; the refusal does not replace it.
    if (!automationErrorSet())
        automationErrorText() = translate("User did not allow file overwrite.");
    return false;
}

} // namespace vork::gui::wx
