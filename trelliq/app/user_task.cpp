/*
 * Saves setups for the user and turns every outcome into a stop or go-on result for the caller.
 * saveSetup, saveSetupAs and saveSetupNewVersion only settle the path, then hand over to
 * saveSetupTo, which writes the file, shows errors and emits setupSaved. saveScreenPackage runs
 * its own dialog and save with a separate remembered folder, and emits nothing. A cancelled dialog
 * and a failed save both give UserTaskStop.
 */
#include "trelliq/app/user_task.h"

#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/app/setup_file_dialog.h"
#include "trelliq/app/shell_messages.h"
#include "trelliq/app/user_settings.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_model.h"
#include "trelliq/app/display_model.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/gui/message_box.h"

#include <cstring>
#include <wx/utils.h>

UserTask::UserTask(wxWindow* parentWindow, const vork::String& taskTitle, std::shared_ptr<Setup> taskSetup)
    : parent(parentWindow), title(taskTitle), setup(std::move(taskSetup))
{
    vork::logging::logInfo("UserTask: ", title);
}

UserTask::~UserTask() = default;

// The signal is made here for every delegate, so saveSetupTo can emit without a null check.
UserTaskDelegate::UserTaskDelegate() : setupSaved(std::make_shared<vork::Signal<std::shared_ptr<Setup>>>()) { }

UserTaskDelegate::~UserTaskDelegate() = default;

namespace {

std::int16_t displayTypeOf(const Setup& setup)
{
    return setup.displayModel().code;
}

// Shows what an exception says, parented to the task's window.
void showException(const UserTask& task)
{
    // Rethrows the exception being handled to sort it by type, so this may only be called from
    // inside a catch block; without an active exception, throw ends the program.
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
    UserSettings& settings = UserSettings::instance();
    (settings.*setter)(folder);
    // The failure goes only to the log, not to a message box, and the new folder stays set in
    // memory. Only vork::Exception is held back; other types reach the caller.
    try {
        settings.saveDefault();
    } catch (const vork::Exception& e) {
        vork::logging::logError("Could not save settings file: ", e.message());
    }
}

} // namespace

int DefaultUserTaskDelegate::saveSetup(UserTask& task)
{
    if (!task.setup)
        return UserTaskStop;
    // An empty path means the setup has no file yet, so a name must be asked for; otherwise the
    // existing file is written without a dialog.
    if (!task.setup->path().empty())
        return saveSetupTo(task, task.setup->path());
    return saveSetupAs(task);
}

int DefaultUserTaskDelegate::saveSetupAs(UserTask& task)
{
    // Without promptSaveModified no dialog appears and the task stops. This also holds for a setup
    // without a path that arrives from saveSetup or saveSetupNewVersion.
    if (!task.setup || !(comFileOptions() & vork::gui::wx::promptSaveModified))
        return UserTaskStop;
    vork::String path;
    vork::String notes;
    {
        // The block destroys the dialog before the save starts, so path and notes are copied out
        // first. The folder is remembered as soon as the user confirms, whether or not the save
        // succeeds.
        BrowseSetupDialog dialog(task.parent, vork::translate("Save Setup"), SetupSave, displayTypeOf(*task.setup));
        if (!task.setup->path().empty())
            dialog.navigateTo(task.setup->path());
        dialog.setNotes(task.setup->notes());
        if (dialog.ShowModal() != wxID_OK)
            return UserTaskStop;
        path = dialog.selectedPath();
        notes = dialog.notes();
        rememberFolder(&UserSettings::setLastSetupFolder, dialog.currentFolder());
    }
    if (path.empty())
        return UserTaskStop;
    // The notes go into the setup before the save, so that the written file contains them.
    if (notes != task.setup->notes())
        task.setup->setNotes(notes);
    return saveSetupTo(task, path);
}

int DefaultUserTaskDelegate::saveSetupNewVersion(UserTask& task)
{
    if (!task.setup)
        return UserTaskStop;
    if (task.setup->path().empty())
        return saveSetupAs(task);
    return saveSetupTo(task, vork::nextVersionPath(task.setup->path()));
}

int DefaultUserTaskDelegate::saveSetupTo(UserTask& task, const vork::String& path)
{
    if (!task.setup)
        return UserTaskStop;
    // A save can fail by returning false, with a reason available only from a SetupModel, or by
    // throwing; both end in one message and UserTaskStop. The emit lies inside the try as well, so
    // an exception from a listener is shown in the same way.
    try {
        wxBusyCursor busy;
        if (!task.setup->saveAs(path)) {
            // Nothing was written: say where and why, and stop.
            vork::String why;
            if (auto* model = dynamic_cast<SetupModel*>(task.setup.get()))
                why = model->saveError();
            vork::String message = vork::FormatArgs(vork::translate("The setup could not be saved to:\n%0")).arg(path).str();
            if (!why.empty())
                message += "\n\n" + why;
            showErrorMessage(message, task.parent);
            return UserTaskStop;
        }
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
    vork::String path;
    {
        BrowseSetupDialog dialog(
            task.parent, vork::translate("Save Screen Package"), SetupExport, displayTypeOf(*task.setup));
        dialog.navigateTo(UserSettings::instance().lastScreenPackageFolder());
        dialog.setNotes(task.setup->notes());
        if (dialog.ShowModal() != wxID_OK)
            return UserTaskStop;
        path = dialog.selectedPath();
        rememberFolder(&UserSettings::setLastScreenPackageFolder, dialog.currentFolder());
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
            // Throwing sends a save that returned false into the catch block below, so both kinds
            // of failure are shown by showException.
            throw vork::Exception(message);
        }
    } catch (...) {
        showException(task);
        return UserTaskStop;
    }
    return UserTaskGoOn;
}
