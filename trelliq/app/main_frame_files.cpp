// The main frame's setup file commands: open, save, the save prompt, close, recent files, the demo
// setup and new setups.
#include "trelliq/app/main_frame.h"

#include "trelliq/app/app_actions.h"
#include "trelliq/app/new_setup_dialog.h"
#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/app/setup_file_dialog.h"
#include "platform/files/atomic_save.h"
#include "platform/files/file_kind.h"
#include "trelliq/common/product.h"
#include "trelliq/common/user_task.h"
#include "trelliq/display/display_model.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/action_handler.h"
#include "vork/gui/menu.h"
#include "vork/gui/message_box.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/ui_action.h"
#include "vork/thread/app.h"
#include "vork/widgets/icon.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>
#include <wx/utils.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

using vork::gui::wx::UiAction;

namespace {

// Carries out the frame's commands for opening, saving, closing and creating setups. A path to
// open is first made absolute, then tested for reachability, then checked for kept work. The setup
// on screen is closed, which may ask about unsaved changes, and only then is the file loaded. The
// new model replaces the old one through setSetup as a late step, so a refused path, a cancelled
// question or a failed load leaves the current setup in place. Saving goes through taskDelegate_,
// and a script's calls, seen as a nonzero comCallDepth(), skip the questions about kept and
// unfinished work.
void trace(const char* text)
{
    vork::logging::logInfo(text);
}

// True when at least one bit of the given option is set in the current file options.
bool hasOption(int option)
{
    return (comFileOptions() & option) != 0;
}

// The setup opened for editing; null after a box that says why it did not open (a setup stripped
// for a display is none to edit).
std::shared_ptr<SetupModel> openedForEditing(const vork::String& path, wxWindow* parent)
{
    try {
        std::shared_ptr<SetupModel> opened;
        {
            // The busy cursor ends with this block, before an error box can appear.
            wxBusyCursor busy;
            opened = SetupModel::openForEditing(path);
        }
        // Thrown here so that a stripped setup takes the same route as a failed load: the handler
        // below shows the text and the caller gets null.
        if (opened->isStripped())
            throw vork::Exception(vork::FormatArgs(vork::translate("\"%0\" is not an editable display setup."))
                                      .arg(vork::fileNameOf(path))
                                      .str());
        return opened;
    } catch (const vork::Exception& e) {
        showErrorMessage(e.message(), parent);
    } catch (const std::exception& e) {
        showErrorMessage(vork::String::fromUtf8(e.what(), std::strlen(e.what())), parent);
    } catch (...) {
        showErrorMessage(vork::translate("Unspecified Exception"), parent);
    }
    return nullptr;
}

// The question that offers a piece of kept work back; `open`, the setup open now that Yes closes.
vork::String keptQuestion(const platform::files::KeptPiece& piece, const std::filesystem::path& open = {})
{
    const std::string text
        = platform::files::keptWorkQuestion(piece, vork::toUtf8(vork::String(product::kShortName)), "setup", open);
    return vork::String::fromUtf8(text.data(), text.size());
}

} // namespace

// An empty result means the file can be reached; other text is the complete message to show. It
// only asks the file system through stat, so a file that passes may still fail to load later.
vork::String unreachableFileText(const vork::String& path, bool forBox)
{
    const std::filesystem::path native = vork::nativePath(path);
    struct stat info
    {
    };
    if (!path.empty() && ::stat(native.c_str(), &info) == 0)
        return vork::String();
    // An empty path skips the stat call above, so errno would hold a leftover from some earlier
    // call; ENOENT stands in and leads to the "does not exist" text. Otherwise errno must be read
    // here, before later calls can overwrite it.
    const int error = path.empty() ? ENOENT : errno;
    // the box has the path on a line of its own; a script's error text is one line
    const vork::String separator = forBox ? vork::String(":\n") : vork::String(": ");
    const vork::String beforeReason = forBox ? vork::String("\n\n") : vork::String(": ");
    vork::String reason;
    switch (error) {
    case ELOOP:
        reason = vork::translate("it is a loop of symbolic links (too many levels of symbolic links).");
        break;
    case EACCES:
        reason = vork::translate("permission denied: a folder on its path may not be searched.");
        break;
    case ENOTDIR:
        reason = vork::translate("a part of its path is a file, not a folder.");
        break;
    case ENAMETOOLONG:
        reason = vork::translate("its name is too long.");
        break;
    default: {
        // a name the file system held in bytes that are no UTF-8 reached the program with U+FFFD in
        // their place: that file cannot be named here
        if (path.find(wxUniChar(0xFFFD)) != wxString::npos) {
            reason = vork::FormatArgs(vork::translate("its name holds bytes that are not UTF-8 text, and %0 opens only files "
                                                      "whose names are: rename the file."))
                         .arg(vork::String(product::kShortName))
                         .str();
            break;
        }
        vork::String text = vork::translate("Selected file does not exist") + separator + path;
        // stat follows links, so a link whose target is gone also ends up here. The extra reason
        // tells the user that the link itself is still there.
        if (platform::files::fileKind(native) == platform::files::FileKind::DanglingLink) {
            const std::string link = platform::files::notRegularFileText(native);
            text += beforeReason + vork::String::fromUtf8(link.data(), link.size());
        }
        return text;
    }
    }
    // Reached only by the cases that set a reason; a plain missing file has already returned from
    // the default case.
    return vork::translate("Selected file cannot be opened") + separator + path + beforeReason + reason;
}

bool AppMainFrame::openSetup()
{
    trace("AppMainFrame::openSetup");
    vork::String path;
    {
        // The dialog lives only in this block, so it is destroyed before the setup loads and other
        // boxes appear.
        BrowseSetupDialog dialog(this, vork::translate("Open Setup"), SetupOpen, 0);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        path = dialog.selectedPath();
        UserSettings::instance().setLastSetupFolder(dialog.currentFolder());
    }
    try {
        // A settings file that cannot be written is only logged; the chosen setup still opens.
        UserSettings::instance().saveDefault();
    } catch (const vork::Exception& e) {
        vork::logging::logError("Could not save settings file: ", e.message());
    }
    return openSetupFile(path);
}

// Returns true only when a setup was opened, whether from the file itself or from its kept copy.
// The checks run before doCloseSetup, so a bad path never costs the user a question about unsaved
// changes.
bool AppMainFrame::openSetupFile(const vork::String& given)
{
    // the setup, its recent-files entry and its kept work name the file as it is found from anywhere
    vork::String path = given;
    // Only a path without a root is rewritten: with /home/u as the working folder, "a/../b"
    // becomes "/home/u/b". If the working folder cannot be determined, the path stays as given.
    if (!path.empty() && !vork::hasRoot(path)) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(vork::nativePath(path), error);
        if (!error)
            path = vork::fromNativePath(absolute.lexically_normal());
    }
    if (const vork::String refusal = unreachableFileText(path, comCallDepth() == 0); !refusal.empty()) {
        showWarningMessage(refusal, wxOK);
        return false;
    }
    // the changes a session's end kept of this file are offered to the user (not to a client)
    if (comCallDepth() == 0) {
        const std::vector<platform::files::KeptPiece> kept = keptWork().piecesOf(vork::nativePath(path));
        // Only the last piece in the list is offered. insert(...).second is false for a copy
        // already in keptAsked_, so opening the file again does not repeat the question.
        if (!kept.empty() && keptAsked_.insert(kept.back().copy).second) {
            const int answer = vork::gui::wx::AppMessageBox(keptQuestion(kept.back()), wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
            if (answer == wxID_YES)
                return openKeptWork(kept.back());
            // No deletes the piece and goes on to open the file itself. Cancel also goes on to the
            // file but leaves the piece where it is.
            if (answer == wxID_NO)
                platform::files::KeptWorkFolder::discard(kept.back());
        }
    }
    if (!doCloseSetup())
        return false;
    return openSetup_i(path);
}

// Loads the piece from its copy, then hands the model its origin, so the setup goes on under the
// original file's name. Returns false, with the current setup kept, if the user stops the close or
// the copy does not open.
bool AppMainFrame::openKeptWork(const platform::files::KeptPiece& piece)
{
    vork::logging::logInfo("AppMainFrame::openKeptWork: ", vork::fromNativePath(piece.copy));
    // Marked as asked before anything can fail, so that a later openSetupFile of the origin does
    // not offer the same copy again.
    keptAsked_.insert(piece.copy);
    if (!doCloseSetup())
        return false;
    const vork::String origin = vork::fromNativePath(piece.origin);
    const std::shared_ptr<SetupModel> opened = openedForEditing(vork::fromNativePath(piece.copy), this);
    if (!opened)
        return false;
    opened->takeOverFile(origin);
    setSetup(opened);
    // Set after setSetup so that the pair describes the setup now in the frame: which model came
    // from kept work, and which copy on disk belongs to it.
    keptSetup_ = opened.get();
    keptCopy_ = piece.copy;
    // A piece may have no origin, and then there is no file name to list among the recent ones.
    if (!origin.empty())
        addRecentFile(origin);
    setLayoutLockForSetup(layoutLockedOnOpen(origin));
    return true;
}

// Goes through the kept pieces from last to first and asks about each one not asked about before.
// Yes opens the piece and ends the loop, No discards it, and Cancel keeps it and moves on to the
// next.
void AppMainFrame::offerKeptWork()
{
    std::vector<platform::files::KeptPiece> kept = keptWork().pieces();
    int offered = 0;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        if (!keptAsked_.insert(it->copy).second)
            continue;
        ++offered;
        // the program holds one setup: the one the command line opened goes when Yes opens the piece
        const std::filesystem::path open = setup_ && !setup_->path().empty() ? vork::nativePath(setup_->path()) : std::filesystem::path();
        const int answer = vork::gui::wx::AppMessageBox(keptQuestion(*it, open), wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
        if (answer == wxID_YES) {
            // The loop ends even if this open fails, for instance because the user cancels the
            // close of the current setup; the remaining pieces are not marked as asked.
            openKeptWork(*it);
            break;
        }
        if (answer == wxID_NO)
            platform::files::KeptWorkFolder::discard(*it);
    }
    vork::logging::logInfo(("Kept work offered: " + std::to_string(offered) + " of " + std::to_string(kept.size())).c_str());
}

namespace {

// A copy that a save left beside the setup (cut short, or unable to replace it): a complete setup is
// offered at every open of the setup, whatever its age, and stays until the user deletes it; one that
// does not open is debris, removed once it is a minute old (another instance may be writing it).
void dealWithUnfinishedCopy(const vork::String& path, const std::filesystem::path& copy, wxWindow* parent)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // symlink_status does not follow links, so a symbolic link under the copy's name is left
    // alone, as is a missing file or a folder.
    if (!fs::is_regular_file(fs::symlink_status(copy, error)))
        return;
    bool complete = false;
    try {
        // Loading the copy is the test of completeness: a throw or a null result leaves it marked
        // as incomplete.
        complete = SetupModel::openForPreview(vork::fromNativePath(copy)) != nullptr;
    } catch (const std::exception&) {
        // a copy that does not open is debris
    }
    if (complete) {
        const std::string question = platform::files::unfinishedSaveQuestion(copy, vork::nativePath(path), "setup");
        const int answer = vork::gui::wx::AppMessageBox(
            vork::String::fromUtf8(question.data(), question.size()), wxYES_NO | wxCANCEL | wxICON_WARNING, parent);
        // Only No goes on to the removal below; Yes and Cancel both keep the copy.
        if (answer != wxID_NO)
            return;
    } else {
        const fs::file_time_type copyTime = fs::last_write_time(copy, error);
        // A copy written 40 seconds ago stays and one of 90 seconds goes. A time stamp in the
        // future gives a negative age, which is also under a minute, so that copy stays too.
        if (error || fs::file_time_type::clock::now() - copyTime < std::chrono::minutes(1))
            return;
    }
    // With an error code passed in, a failed removal does not throw; it is simply not logged as
    // removed.
    if (fs::remove(copy, error))
        vork::logging::logInfo("Removed the copy of an unfinished save: ", vork::fromNativePath(copy));
}

// The copy a save keeps when it cannot replace the setup, "<setup>.~tmp", the visible name earlier
// versions wrote every save under, and the complete copies a save cut short before its rename left.
// A client's open asks nothing: they wait for a user's.
void dealWithUnfinishedSave(const vork::String& path, wxWindow* parent)
{
    if (comCallDepth() != 0)
        return;
    dealWithUnfinishedCopy(path, vork::nativePath(SetupModel::saveCopyPath(path)), parent);
    dealWithUnfinishedCopy(path, vork::nativePath(path + ".~tmp"), parent);
    for (const std::filesystem::path& copy : platform::files::copiesOfUnfinishedSaves(vork::nativePath(path)))
        dealWithUnfinishedCopy(path, copy, parent);
}

} // namespace

bool AppMainFrame::openSetup_i(const vork::String& path)
{
    vork::logging::logInfo("AppMainFrame::openSetup_i: ", path);
    // Its destructor runs on both returns of this function, so leftover copies are dealt with
    // after a failed open as well as a good one, and only once the open has finished. It holds a
    // reference to path, which outlives it as a parameter.
    struct AfterOpen
    {
        const vork::String& path;
        wxWindow* parent;
        ~AfterOpen()
        {
            // An exception that left a destructor would end the program, so everything is caught
            // here.
            try {
                dealWithUnfinishedSave(path, parent);
            } catch (...) {
                // the open itself has been reported; the copy waits for the next one
            }
        }
    } afterOpen { path, this };
    const std::shared_ptr<SetupModel> opened = openedForEditing(path, this);
    // openedForEditing has already told the user why. Nothing has been replaced yet, so the
    // previous setup stays, and the failed path does not enter the recent files.
    if (!opened)
        return false;
    setSetup(opened);
    addRecentFile(path);
    setLayoutLockForSetup(layoutLockedOnOpen(path));
    return true;
}

// A setup that canSave() refuses goes to the Save As path instead. The result is true only when
// the delegate answers UserTaskGoOn; callers such as promptSaveSetup treat everything else as not
// saved.
bool AppMainFrame::saveSetup()
{
    trace("AppMainFrame::saveSetup");
    if (!setup_)
        return false;
    if (!setup_->canSave())
        return saveSetupAs();
    UserTask task(this, vork::translate("Save Setup"), setup_);
    return taskDelegate_->saveSetup(task) == UserTaskGoOn;
}

bool AppMainFrame::saveSetup(const vork::String& path)
{
    vork::logging::logInfo("AppMainFrame::saveSetup: ", path);
    UserTask task(this, vork::translate("Save Setup"), setup_);
    return taskDelegate_->saveSetupTo(task, path) == UserTaskGoOn;
}

bool AppMainFrame::saveSetupAs()
{
    trace("AppMainFrame::saveSetupAs");
    UserTask task(this, vork::translate("Save Setup As"), setup_);
    return taskDelegate_->saveSetupAs(task) == UserTaskGoOn;
}

bool AppMainFrame::saveSetupNewVersion()
{
    trace("AppMainFrame::saveSetupNewVersion");
    UserTask task(this, vork::translate("Save Setup As New Version"), setup_);
    return taskDelegate_->saveSetupNewVersion(task) == UserTaskGoOn;
}

bool AppMainFrame::saveScreenPackage(std::shared_ptr<Setup> package)
{
    trace("AppMainFrame::saveScreenPackage");
    UserTask task(this, vork::translate("Save Screen Package"), std::move(package));
    return taskDelegate_->saveScreenPackage(task) == UserTaskGoOn;
}

// True means the caller may go on and replace the setup: it was saved, or its changes may be
// dropped. False means stop and keep it.
bool AppMainFrame::promptSaveSetup()
{
    trace("AppMainFrame::promptSaveSetup");
    // Without permission to ask, the options decide: with discardModifiedFiles set the changes are
    // dropped, otherwise the close is refused.
    if (!hasOption(vork::gui::wx::promptSaveModified))
        return hasOption(vork::gui::wx::discardModifiedFiles);
    using vork::gui::wx::TaskDialogButton;
    vork::gui::wx::TaskDialogConfig config;
    config.title = vork::String(GetTitle());
    config.heading = vork::translate("Save Changes?");
    config.text = vork::translate("The setup has unsaved modifications.");
    // The Save button needs a setup that can be saved where it is; without it the dialog offers
    // only Save As, Discard and Cancel.
    const bool named = setup_ && setup_->canSave();
    if (named)
        config.commandButtons.push_back(TaskDialogButton(wxID_SAVE, vork::translate("Save"), 0, 0,
            vork::gui::wx::App::findThemedIcon("save.png"), setup_->fileName()));
    config.commandButtons.push_back(TaskDialogButton(wxID_YES, vork::translate("Save As..."), 0, 0,
        vork::gui::wx::App::findThemedIcon("saveas.png"), vork::translate("Save the setup with a new file name.")));
    config.commandButtons.push_back(TaskDialogButton(wxID_NO, vork::translate("Discard"), 0, 0,
        vork::gui::wx::App::findThemedIcon("close.png"), vork::translate("Changes to the setup will be lost.")));
    // where the program's other task dialogs have it: the middle of the button row
    config.commonButtons.push_back(TaskDialogButton(wxID_CANCEL, vork::translate("Cancel"), 0, 0x900));
    // A save that fails or is cancelled brings the question back instead of losing the changes or
    // abandoning the close. The dialog is built anew on each pass and is gone before a save shows
    // its own windows.
    for (;;) {
        int answer = wxID_CANCEL;
        {
            vork::gui::wx::TaskDialog dialog(this, config);
            answer = dialog.ShowModal();
        }
        if (answer == wxID_SAVE) {
            if (saveSetup())
                return true;
            continue;
        }
        if (answer == wxID_YES) {
            if (saveSetupAs())
                return true;
            continue;
        }
        // Discard gives true; Cancel, or closing the dialog in another way, gives false.
        return answer == wxID_NO;
    }
}

// A layout lock that differs from lockOfSetup_ counts as a change too, so toggling the lock alone
// is enough to bring up the save question.
bool AppMainFrame::setupModified() const
{
    return setup_ && (setup_->isModified() || layoutLocked() != lockOfSetup_);
}

bool AppMainFrame::checkAndPromptSaveSetup()
{
    trace("AppMainFrame::checkAndPromptSaveSetup");
    if (setupModified())
        return promptSaveSetup();
    return true;
}

// Asks and prepares, but does not let go of setup_: the model stays until the caller's setSetup
// replaces it. Call this before each replacement and stop if it returns false, or unsaved changes
// are lost without a question.
bool AppMainFrame::doCloseSetup()
{
    trace("AppMainFrame::doCloseSetup");
    if (!setup_)
        return true;
    wxBusyCursor busy;
    if (!checkAndPromptSaveSetup())
        return false;
    trace("AppMainFrame::doCloseSetup (1)");
    if (dockPanel_)
        dockPanel_->refreshState();
    return true;
}

// Closing puts a new setup of the current or default model in place, so the frame is not left
// without one. False means the user kept the old setup.
bool AppMainFrame::closeSetup()
{
    trace("AppMainFrame::closeSetup");
    return newSetup(currentOrDefaultModel());
}

bool AppMainFrame::openLastSetup()
{
    trace("AppMainFrame::openLastSetup");
    RecentFileList& recent = UserSettings::instance().recentFiles();
    // A copy is needed, because the stored entry is emptied before the file is opened.
    const vork::String last = recent.lastFile();
    if (last.empty())
        return false;
    // The entry is cleared and written to disk before the attempt and put back only after success.
    // If loading this file brings the program down, the next start finds no last file and does not
    // run into it again.
    recent.setLastFile(vork::String());
    recent.save();
    if (vork::pathExists(last) && openSetupFile(last)) {
        recent.setLastFile(last);
        recent.save();
        return true;
    }
    return false;
}

// Reads the demo setup's path from a small text file in the user data folder. Returns false
// without a message when that file is absent, holds only white space, or names a file that does
// not exist.
bool AppMainFrame::openDemoSetup()
{
    const vork::String file = vork::joinPath(vork::userDataFolder(), "demosetup.txt");
    if (!vork::pathExists(file))
        return false;
    std::ifstream in(vork::nativePath(file), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Trimming drops the line end that a text editor leaves, which would otherwise become part of
    // the file name.
    vork::String path = vork::String::fromUtf8(bytes.data(), bytes.size()).trimmed();
    if (path.empty())
        return false;
    // A path without a root is taken from the "setups" folder in the user's documents: "demo/a"
    // becomes "setups/demo/a" there.
    if (!vork::hasRoot(path))
        path = vork::joinPath(vork::joinPath(vork::documentsFolder(false), "setups"), path);
    if (!vork::pathExists(path))
        return false;
    return openSetupFile(path);
}

void AppMainFrame::addRecentFile(const vork::String& path)
{
    // The file options can keep an open out of the recent list; then the menu is not rebuilt
    // either.
    if (!hasOption(vork::gui::wx::updateRecentFiles))
        return;
    UserSettings::instance().recentFiles().add(path);
    updateRecentFilesMenu(true);
}

// The labels are refreshed first, because the rebuild below uses them to decide which entries
// appear. Without a menu the labels are still brought up to date.
void AppMainFrame::updateRecentFilesMenu(bool registerActions)
{
    vork::gui::wx::WindowUpdateLock lock(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    if (!actions_)
        return;
    actions_->updateRecentFileLabels();
    if (!recentFilesMenu_)
        return;
    clearMenu(recentFilesMenu_);
    for (int i = 0; i < AppActions::kRecentFileCount; ++i) {
        UiAction* action = actions_->recentFileAction(i);
        // An empty label marks a slot with no recent file, so a short list gives a short menu.
        if (!action || action->label().empty())
            continue;
        action->addToMenu(*recentFilesMenu_);
        if (registerActions)
            vork::gui::wx::ActionHandler::instance().addAction(action);
    }
}

void AppMainFrame::onRecentFile(int index)
{
    // Checked before the cast below, where a negative index would turn into a huge unsigned one.
    if (index < 0 || index > 9)
        return;
    const vork::String path = UserSettings::instance().recentFiles().at(static_cast<std::size_t>(index));
    if (!path.empty())
        openSetupFile(path);
}

// --- new setup

bool AppMainFrame::onMenuNewSetup()
{
    return newSetupDialog();
}

bool AppMainFrame::newSetupDialog()
{
    trace("AppMainFrame::newSetupDialog");
    const std::vector<std::int16_t>& models = DisplayModelTable::newSetupModels();
    // With a single model there is nothing to choose, so the dialog is skipped.
    if (models.size() == 1)
        return newSetup(static_cast<std::uint16_t>(models.front()));
    // The guarded pointer becomes null if the dialog is destroyed while it is being shown, for
    // example along with its parent; that is why it is tested again after ShowModal.
    vork::GuardedPtr<NewSetupDialog> dialog(new NewSetupDialog(this));
    const std::uint16_t current = currentModel();
    // Preselects the current setup's model, or the first model in the table if there is none; 0 is
    // passed when the table is empty.
    dialog->selectModel(current != 0 ? current : static_cast<std::uint16_t>(models.empty() ? 0 : models.front()));
    const int answer = dialog->ShowModal();
    // The choice has to be read before Destroy below; a dialog that has already gone counts as 0,
    // no model.
    const std::uint16_t chosen = dialog ? dialog->selectedModel() : 0;
    if (NewSetupDialog* live = dialog.get())
        live->Destroy();
    if (answer != wxID_OK || chosen == 0)
        return false;
    return newSetup(chosen);
}

// Creates the new setup only after doCloseSetup agrees, so a cancelled save question leaves the
// current one untouched. A new setup starts with its layout unlocked.
bool AppMainFrame::newSetup(std::uint16_t model)
{
    trace("AppMainFrame::newSetup");
    wxBusyCursor busy;
    if (!doCloseSetup())
        return false;
    setSetup(SetupModel::createNew(static_cast<std::int16_t>(model)));
    setLayoutLockForSetup(false);
    return true;
}

bool AppMainFrame::newSetupOfCurrentModel()
{
    return newSetup(currentOrDefaultModel());
}
