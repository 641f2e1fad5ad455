/*
 * Asks the user the questions a task meets on its way and turns each answer into a code that says
 * whether the task goes on or stops. Most prompts are built alike: promptFor fills in the texts,
 * link and cancelButton add the choices, and ask shows the dialog and returns the chosen id. The
 * save methods feed into each other: saveSetup falls back to saveSetupAs when the setup has no
 * path, and saveSetupAs and saveSetupNewVersion end in saveSetupTo, which writes the file and
 * announces it through setupSaved. saveScreenPackage writes on its own and announces nothing.
 */
#include "trelliq/app/default_user_task_delegate.h"

#include "trelliq/app/main_frame.h"
#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/app/setup_file_dialog.h"
#include "trelliq/common/product.h"
#include "trelliq/display/display_model.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/gui/message_box.h"
#include "vork/gui/task_dialog.h"
#include "vork/thread/app.h"
#include "vork/widgets/icon.h"

#include <cstring>
#include <stdexcept>
#include <wx/utils.h>

namespace {

std::int16_t displayTypeOf(const Setup& setup)
{
    return setup.displayModel().code;
}

// Shows what an exception says, parented to the task's window.
void showException(const UserTask& task)
{
    // Rethrows the exception being handled to sort it by type, so this may only be called from
    // inside a catch block; with no exception in flight, the bare throw ends the program.
    try {
        throw;
    } catch (const vork::Exception& e) {
        showErrorMessage(e.message(), task.parent);
    } catch (const std::exception& e) {
        showErrorMessage(vork::String::fromUtf8(e.what(), std::strlen(e.what())), task.parent);
    } catch (...) {
        showErrorMessage(vork::translate("Unspecified Exception"), task.parent);
    }
}

// Stores the chosen file's folder and saves the settings; a failed settings save is reported and the
// task goes on.
void rememberFolder(void (UserSettings::*setter)(const vork::String&), const vork::String& folder)
{
    // The setter runs before the try block, so the folder holds for this session even when writing
    // the settings file fails.
    UserSettings& settings = UserSettings::instance();
    (settings.*setter)(folder);
    try {
        settings.saveDefault();
    } catch (const vork::Exception& e) {
        vork::logging::logError("Could not save settings file: ", e.message());
    }
}

using vork::gui::wx::App;
using vork::gui::wx::TaskDialog;
using vork::gui::wx::TaskDialogButton;
using vork::gui::wx::TaskDialogConfig;

// The heading is translated here, but the text must arrive translated, because some callers fill
// in its placeholders first.
TaskDialogConfig promptFor(const UserTask& task, const char* icon, const char* heading, const vork::String& text)
{
    TaskDialogConfig config;
    config.title = task.title;
    config.icon = App::findThemedIcon(icon);
    config.heading = vork::translate(heading);
    config.text = text;
    return config;
}

TaskDialogButton link(int id, const vork::String& label, const char* icon, const vork::String& note)
{
    return TaskDialogButton(id, label, 0, 0, App::findThemedIcon(icon), note);
}

TaskDialogButton cancelButton()
{
    return TaskDialogButton(wxID_CANCEL, vork::translate("Cancel"), 0, 0x900);
}

// The check box is read while the dialog still exists, and verified is written whatever the answer
// was, so a caller must look at the answer before using it.
int ask(const UserTask& task, const TaskDialogConfig& config, bool* verified = nullptr)
{
    TaskDialog dialog(task.parent, config);
    const int answer = dialog.ShowModal();
    if (verified)
        *verified = dialog.isVerificationChecked();
    return answer;
}

// The name part (first eight characters, trimmed) and the version part of a firmware identity.
std::string firmwareName(const std::string& firmware)
{
    // "DISP    1.05" gives "DISP    " and, after trimming, "DISP". Only trailing spaces go, and a
    // field of eight spaces ends up empty.
    std::string name = firmware.substr(0, std::min<std::size_t>(8, firmware.size()));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

// The version after the name when it reads as number, separator, number; empty otherwise.
std::string readableVersion(const std::string& firmware)
{
    // Eight characters or fewer hold just the name, so there is no version to read.
    if (firmware.size() <= 8)
        return {};
    const std::string rest = firmware.substr(8);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    while (i < rest.size() && digit(rest[i]))
        ++i;
    // No leading digit, or nothing after the separator, means no version: "12" and "12." both stop
    // here. The size test comes before rest[i], which keeps the index in range.
    if (i == 0 || i + 1 >= rest.size() || digit(rest[i]))
        return {};
    std::size_t j = i + 1;
    while (j < rest.size() && digit(rest[j]))
        ++j;
    // The second number must have a digit and run to the end. "1.05" has i = 1 and j = 4, its full
    // size, and is returned; "1.2.3" stops at j = 3 of 5 and "1.2b" at 3 of 4, so both give an
    // empty string. The separator may be any single non-digit.
    return j == rest.size() && j > i + 1 ? rest : std::string();
}

// Only the name is taken from the firmware identity; the version is shown as given. "DISP    1.05"
// with "1.10" reads "Update DISP Firmware to 1.10" in English.
vork::String updateLabel(const std::string& firmware, const std::string& version)
{
    return vork::FormatArgs(vork::translate("Update %0 Firmware to %1"))
        .arg(vork::String(firmwareName(firmware).c_str()))
        .arg(vork::String(version.c_str()))
        .str();
}

vork::String fromVersionNote(const std::string& firmware)
{
    const std::string current = readableVersion(firmware);
    // An unreadable version gives an empty note rather than a sentence with a gap at its end.
    if (current.empty())
        return {};
    return vork::FormatArgs(vork::translate("From current version: %0")).arg(vork::String(current.c_str())).str();
}

} // namespace

// A missing setup or window is a caller's error here and throws, unlike in the save methods, which
// answer a missing setup with UserTaskStop. An unmodified setup passes without a dialog.
int DefaultUserTaskDelegate::ensureSetupSaved(UserTask& task)
{
    if (!task.setup)
        throw std::domain_error("Invalid setup pointer");
    if (!task.parent)
        throw std::domain_error("Invalid window pointer");
    if (!task.setup->isModified())
        return UserTaskGoOn;
    TaskDialogConfig config
        = promptFor(task, "save.48x48.png", "Save Setup?", vork::translate("The setup must be saved before continuing."));
    // Save is offered only when the setup can be saved as it stands, with its file name as the
    // note; otherwise Save As is the one way on.
    if (task.setup->canSave())
        config.commandButtons.push_back(link(wxID_SAVE, vork::translate("Save"), "save.png", task.setup->fileName()));
    config.commandButtons.push_back(link(wxID_SAVEAS, vork::translate("Save As"), "saveas.png",
        vork::translate("Save the setup with a new file name.")));
    config.commandButtons.push_back(
        link(wxID_CANCEL, vork::translate("Cancel"), "cross.png", vork::translate("Do not continue.")));
    // The save's own result is passed on, so cancelling the file dialog or failing to write stops
    // the task as well. Any other answer, such as Cancel, falls to the default.
    switch (ask(task, config)) {
    case wxID_SAVE:
        return saveSetup(task);
    case wxID_SAVEAS:
        return saveSetupAs(task);
    default:
        return UserTaskStop;
    }
}

int DefaultUserTaskDelegate::awaitDisplayConnection(UserTask& task, vork::Signal<>& connected)
{
    TaskDialogConfig config = promptFor(task, "connect.48x48.png", "Waiting for Display Connection...",
        vork::translate("A display must be connected to this PC before continuing."));
    config.commandButtons.push_back(
        link(wxID_CANCEL, vork::translate("Cancel"), "cross.png", vork::translate("Cancel the operation.")));
    TaskDialog dialog(task.parent, config);
    bool arrived = false;
    // The handler captures dialog and arrived by reference, so both must outlive the connection.
    // The flag records the signal even when the dialog is not modal, a state in which EndModal
    // must not be called.
    const vork::Connection watch = connected.connect(nullptr, [&dialog, &arrived] {
        arrived = true;
        if (dialog.IsModal())
            dialog.EndModal(wxID_OK);
    });
    const int answer = dialog.ShowModal();
    // Disconnected before the locals go out of scope; a later signal would otherwise reach a
    // destroyed dialog.
    connected.disconnect(watch);
    // A cancel stops the task only if no display arrived: when the signal came in as well, the
    // connection wins and the task goes on.
    return answer == wxID_CANCEL && !arrived ? UserTaskStop : UserTaskGoOn;
}

int DefaultUserTaskDelegate::confirmLogErase(UserTask& task)
{
    UserSettings& settings = UserSettings::instance();
    // The setting counts as true when it has not been stored yet, so the question is asked by
    // default. Once it is false, the erase goes ahead unasked.
    if (!settings.getValue("ShowLogEraseMessages", true).toBool())
        return UserTaskGoOn;
    TaskDialogConfig config = promptFor(task, "connect.48x48.png", "Logged data will be erased",
        vork::translate("This operation will erase all logged data from the device.  Continue?"));
    config.commandButtons.push_back(
        link(wxID_OK, vork::translate("Erase Log"), "delete.png", vork::translate("Erase the log and continue.")));
    config.commonButtons.push_back(cancelButton());
    config.verificationText = vork::translate("Don't show this message again");
    bool dontShow = false;
    // Cancelling returns before the setting is touched, so a ticked box has no effect without a
    // confirmed erase.
    if (ask(task, config, &dontShow) == wxID_CANCEL)
        return UserTaskStop;
    // The box says "don't show" and the setting says "show", hence the negation: a ticked box
    // stores false.
    settings.setValue("ShowLogEraseMessages", !dontShow);
    return UserTaskGoOn;
}

int DefaultUserTaskDelegate::offerFirmwareUpdate(
    UserTask& task, const std::string& firmware, const std::string& offeredVersion)
{
    TaskDialogConfig config = promptFor(task, "cog.48x48.png", "Firmware update available",
        vork::translate("A firmware update is recommended to ensure correct operation"));
    config.commandButtons.push_back(link(wxID_OK, updateLabel(firmware, offeredVersion), "tick.png", fromVersionNote(firmware)));
    config.commandButtons.push_back(link(wxID_IGNORE, vork::translate("Continue Without Update"), "warning.png",
        vork::translate("Some setup features may not work correctly")));
    config.commonButtons.push_back(cancelButton());
    // Three outcomes: wxID_IGNORE goes on with the present firmware, wxID_CANCEL stops the task,
    // and wxID_OK reaches the default, where plain UserTaskGoOn stands for accepting the update.
    // The caller has to tell the two go-on codes apart.
    switch (ask(task, config)) {
    case wxID_IGNORE:
        return UserTaskGoOnWithoutUpdate;
    case wxID_CANCEL:
        return UserTaskStop;
    default:
        return UserTaskGoOn;
    }
}

int DefaultUserTaskDelegate::confirmFirmwareUpdate(UserTask& task, const std::string& firmware, const std::string& newVersion)
{
    vork::String text = vork::translate("A firmware update is required");
    // This is the same test that fromVersionNote makes, so the user sees either the current
    // version in the button's note or this longer explanation, not both.
    if (readableVersion(firmware).empty())
        text = vork::FormatArgs(vork::translate(
                   "The display is running a legacy bootloader version which means\nthat %0 can not detect the current "
                   "firmware version.\n\nThe firmware will reprogrammed following this operation.\n\nTo avoid this "
                   "message, the bootloader can be upgraded by %1."))
                   .arg(vork::String(product::kFullName))
                   .arg(vork::String(product::kVendorFolder))
                   .str();
    TaskDialogConfig config = promptFor(task, "cog.48x48.png", "Firmware will be updated", text);
    config.commandButtons.push_back(link(wxID_OK, updateLabel(firmware, newVersion), "tick.png", fromVersionNote(firmware)));
    config.commonButtons.push_back(cancelButton());
    // There is no way on without the update here, unlike in offerFirmwareUpdate: the choice is to
    // update or to stop.
    return ask(task, config) == wxID_CANCEL ? UserTaskStop : UserTaskGoOn;
}

int DefaultUserTaskDelegate::confirmSetupSize(UserTask& task, std::uint64_t needed, std::uint64_t available)
{
    TaskDialogConfig config = promptFor(task, "warning.48x48.png", "Setup may exceed available RAM",
        vork::FormatArgs(vork::translate("This setup may require more memory (%0)\nthan the display has available (%1)"))
            .arg(formatByteSize(needed))
            .arg(formatByteSize(available))
            .str());
    config.commandButtons.push_back(link(wxID_OK, vork::translate("Proceed Anyway"), "upload.png",
        vork::translate("This may cause unpredictable behaviour on some pages.")));
    config.commonButtons.push_back(cancelButton());
    // Only an explicit wxID_OK goes on; every other answer stops, so the risky path needs a
    // deliberate choice.
    return ask(task, config) == wxID_OK ? UserTaskGoOn : UserTaskStop;
}

int DefaultUserTaskDelegate::openObdiiScanLog(UserTask&, const vork::String& path)
{
    // Without a main frame nothing is imported, and the task still goes on.
    if (AppMainFrame* frame = AppMainFrame::instance())
        frame->importObdiiScanLog(path);
    return UserTaskGoOn;
}

void DefaultUserTaskDelegate::reportSetupNotOpen(UserTask& task)
{
    showErrorMessage(vork::FormatArgs(vork::translate("%0: Setup not open")).arg(task.title).str());
}

void DefaultUserTaskDelegate::reportError(UserTask& task, const vork::String& message)
{
    showErrorMessage(vork::FormatArgs(vork::translate("%0: %1")).arg(task.title).arg(message).str());
}

namespace {

// A file that another program (another window of this one) saved after this setup read it is not
// replaced unasked. An automation call gets the question's default, No, unless its file options
// allow overwrites: silently, or asked.
bool mayReplaceChangedFile(UserTask& task)
{
    // The check for outside changes exists only on SetupModel. Another kind of setup, or a file
    // unchanged on disk, is replaced without a question.
    auto* model = dynamic_cast<SetupModel*>(task.setup.get());
    if (!model || !model->changedOnDisk())
        return true;
    const vork::String text
        = vork::FormatArgs(vork::translate("The setup file\n%0\nwas saved by another program, or another Trelliq "
                                           "window, after this window opened or saved it.\nSaving here replaces "
                                           "the changes saved there.\n\nReplace the file with this setup? No "
                                           "leaves the file as it is: Save As keeps this setup under another name."))
              .arg(model->path())
              .str();
    // Inside an automation call the file options decide. Without allowFileOverwrite the answer is
    // no, with a warning, even if silentFileOverwrite is set; with both the file is replaced
    // silently; with allowFileOverwrite alone the question below is asked.
    if (comCallDepth() != 0) {
        const int options = comFileOptions();
        if (!(options & vork::gui::wx::allowFileOverwrite)) {
            showWarningMessage(text + "\n" + vork::translate("(The file options do not allow overwrites: OverwriteAllow == false.)"));
            return false;
        }
        if (options & vork::gui::wx::silentFileOverwrite)
            return true;
    }
    // No is the default button, and anything but wxID_YES keeps the file on disk.
    return vork::gui::wx::AppMessageBox(text, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, task.parent) == wxID_YES;
}

} // namespace

int DefaultUserTaskDelegate::saveSetup(UserTask& task)
{
    if (!task.setup)
        return UserTaskStop;
    // A setup that has a path is written back to it, after the check for changes made by others.
    // Declining that question stops the task; it does not lead to Save As.
    if (!task.setup->path().empty()) {
        if (!mayReplaceChangedFile(task))
            return UserTaskStop;
        return saveSetupTo(task, task.setup->path());
    }
    return saveSetupAs(task);
}

namespace {

// A dialog that asks where to save: an automation call answers at once unless its options let the
// program ask (the call then waits for the answer).
bool mayAskWhereToSave(const vork::String& what)
{
    // This bit is tested whatever the call depth. A false result makes the callers stop before
    // they build their dialog, so the warning is all that appears.
    if (comFileOptions() & vork::gui::wx::promptSaveModified)
        return true;
    showWarningMessage(vork::FormatArgs(vork::translate("%0 asks where to save, and the file options of this "
                                                        "automation call let the program ask nothing: give the "
                                                        "option promptSaveModified to have it ask (the call then "
                                                        "waits for the answer)."))
                           .arg(what)
                           .str());
    return false;
}

} // namespace

int DefaultUserTaskDelegate::saveSetupAs(UserTask& task)
{
    // The setup is tested first, so a missing one stops without the warning about file options.
    if (!task.setup || !mayAskWhereToSave(vork::translate("Save Setup As")))
        return UserTaskStop;
    vork::String path;
    // The path and notes are copied out of the inner block, so the file dialog is destroyed before
    // the save starts and before any error message is shown.
    vork::String notes;
    {
        BrowseSetupDialog dialog(task.parent, vork::translate("Save Setup"), SetupSave, displayTypeOf(*task.setup));
        // A saved setup opens the dialog at its own file; one without a path starts with no name,
        // so the user has to give one.
        if (!task.setup->path().empty())
            dialog.navigateTo(task.setup->path());
        else
            dialog.clearFileName();
        dialog.setNotes(task.setup->notes());
        if (dialog.ShowModal() != wxID_OK)
            return UserTaskStop;
        path = dialog.selectedPath();
        notes = dialog.notes();
        // Reached only after OK, so a cancelled dialog leaves the remembered folder alone. The
        // folder is kept even if the save then fails.
        rememberFolder(&UserSettings::setLastSetupFolder, dialog.currentFolder());
    }
    if (path.empty())
        return UserTaskStop;
    // The notes go into the setup before it is written, and only when they were edited. If the
    // save fails, the setup keeps the new notes.
    if (notes != task.setup->notes())
        task.setup->setNotes(notes);
    return saveSetupTo(task, path);
}

int DefaultUserTaskDelegate::saveSetupNewVersion(UserTask& task)
{
    if (!task.setup)
        return UserTaskStop;
    // The next version's name is derived from the current path, so a setup that has none is sent
    // to Save As.
    if (task.setup->path().empty())
        return saveSetupAs(task);
    return saveSetupTo(task, vork::nextVersionPath(task.setup->path()));
}

// The common last step of the setup saves. Failure comes in two forms, a false result from saveAs
// or an exception; both show a message and return UserTaskStop, so callers have nothing left to
// report.
int DefaultUserTaskDelegate::saveSetupTo(UserTask& task, const vork::String& path)
{
    if (!task.setup)
        return UserTaskStop;
    try {
        // Lives until the try block is left, so after an exception the normal cursor is back
        // before showException opens its message.
        wxBusyCursor busy;
        if (!task.setup->saveAs(path)) {
            // Nothing was written: say where and why, and stop.
            vork::String why;
            // Only SetupModel can give a reason; for other setups the message names just the path.
            if (auto* model = dynamic_cast<SetupModel*>(task.setup.get()))
                why = model->saveError();
            vork::String message = vork::FormatArgs(vork::translate("The setup could not be saved to:\n%0")).arg(path).str();
            if (!why.empty())
                message += "\n\n" + why;
            showErrorMessage(message, task.parent);
            return UserTaskStop;
        }
        // Sent only after a successful write, so listeners do not hear of failed saves.
        setupSaved->emit(task.setup);
    } catch (...) {
        showException(task);
        return UserTaskStop;
    }
    return UserTaskGoOn;
}

int DefaultUserTaskDelegate::saveScreenPackage(UserTask& task)
{
    if (!task.setup)
        return UserTaskStop;
    if (!mayAskWhereToSave(vork::translate("Save Screen Package")))
        return UserTaskStop;
    vork::String path;
    {
        BrowseSetupDialog dialog(
            task.parent, vork::translate("Save Screen Package"), SetupExport, displayTypeOf(*task.setup));
        // the setup's own name (a copy's: the name proposed for it), with the package's extension,
        // in the last package folder
        const auto* model = dynamic_cast<const SetupModel*>(task.setup.get());
        // The order matters: the first call supplies the file name and the second moves to the
        // package folder. A setup that is not a SetupModel, or has no proposed path, uses its own
        // path.
        dialog.navigateTo(model && !model->proposedPath().empty() ? model->proposedPath() : task.setup->path());
        dialog.navigateTo(UserSettings::instance().lastScreenPackageFolder());
        dialog.setNotes(task.setup->notes());
        if (dialog.ShowModal() != wxID_OK)
            return UserTaskStop;
        path = dialog.selectedPath();
        rememberFolder(&UserSettings::setLastScreenPackageFolder, dialog.currentFolder());
        // Edited notes are put on the setup itself, not just in the package, and before saveAs
        // runs.
        if (dialog.notes() != task.setup->notes())
            task.setup->setNotes(dialog.notes());
    }
    if (path.empty())
        return UserTaskStop;
    try {
        if (!task.setup->saveAs(path)) {
            vork::String message = vork::FormatArgs(vork::translate("The setup could not be saved to:\n%0")).arg(path).str();
            if (auto* model = dynamic_cast<SetupModel*>(task.setup.get()); model && !model->saveError().empty())
                message += "\n\n" + model->saveError();
            // A false result is turned into an exception, so both kinds of failure are shown by
            // the one handler below.
            throw vork::Exception(message);
        }
    } catch (...) {
        showException(task);
        return UserTaskStop;
    }
    return UserTaskGoOn;
}
