/*
 * Finds, creates, checks and cleans up the folder that holds the program's temporary files. The
 * base comes from UserSettings or the system, and tempFolder tries up to three names below it
 * until one is a private folder of this user. Each folder it hands out is remembered, so that
 * removeTempFolderIfEmpty touches no others. ensureTempFolder drives the repair: checkTempFolder
 * collects the problems as text, onTempDirError puts them to the user and may store a new base,
 * and the check runs again. The base is looked up at each call, so a changed setting takes effect
 * at the next tempFolder call.
 */
#include "trelliq/settings/temp_folder.h"

#include "trelliq/common/product.h"
#include "trelliq/settings/user_settings.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/gui/task_dialog.h"
#include "vork/sys/uuid.h"
#include "vork/thread/app.h"

#include <wx/dirdlg.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace temp_folder {

const char* const kSubFolderName = "QELTMP-CD9A7FEB-30B2-4506-9CF4-3CD5626BD0B6";

namespace {

constexpr const char* kDontShowKey = "dont_show_tempdir_problems";

// Cuts "/tmp/" to "/tmp" but keeps a lone "/": the root would otherwise become an empty path,
// which the callers here take for no folder.
vork::String withoutTrailingSlash(vork::String path)
{
    while (path.size() > 1 && path.EndsWith("/"))
        path.RemoveLast();
    return path;
}

vork::String systemTempFolder()
{
    return withoutTrailingSlash(vork::tempFolder());
}

bool ensureFolder(const vork::String& path)
{
    return vork::isDirectory(path) || (vork::createDirectories(path) && vork::isDirectory(path));
}

vork::String defaultChooseFolder(const vork::String& start)
{
    return wxDirSelector(vork::translate("Select Temporary Folder"), start);
}

// Makes the folder (mode 0700) unless it is there; true when it is a folder, not a link, of this
// user and closed to others (a folder of this user open to others is closed first).
bool ownPrivateFolder(const vork::String& path)
{
    const std::string native = vork::nativePath(path).string();
    // EEXIST is no failure, because whatever has the name is examined below. A missing parent
    // makes mkdir fail, so the base has to exist before this is called.
    if (::mkdir(native.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    // lstat looks at the name itself, so a link to a folder shows up as a link and fails S_ISDIR;
    // stat would follow it and accept its target.
    if (::lstat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // The mask keeps the group and other bits: mode 0755 gives 055, so chmod has to close the
    // folder first, while 0700 gives 0 and passes unchanged.
    return (info.st_mode & 077) == 0 || ::chmod(native.c_str(), 0700) == 0;
}

// The folders tempFolder gave this process, and whether each was made for it alone.
struct UsedFolders
{
    // Held by remembered while it writes and by removeTempFolderIfEmpty for its whole loop.
    // tempFolder must not be called under it, because remembered takes it again and one thread
    // cannot lock a std::mutex twice.
    std::mutex lock;
    std::map<vork::String, bool> folders;
};

UsedFolders& usedFolders()
{
    static UsedFolders used;
    return used;
}

vork::String remembered(const vork::String& folder, bool fresh)
{
    // An empty name means tempFolder failed, which leaves nothing to clean up later.
    if (!folder.empty()) {
        UsedFolders& used = usedFolders();
        std::lock_guard<std::mutex> guard(used.lock);
        used.folders[folder] = fresh;
    }
    return folder;
}

} // namespace

std::function<vork::String(const vork::String& start)> chooseFolder = defaultChooseFolder;

// Empty has two causes: no folder is set, or the one set cannot be made. checkTempFolder reads the
// setting itself to tell them apart; baseTempFolder treats both alike and falls back to the
// system's folder.
vork::String configuredBaseTempFolder()
{
    const vork::String folder = UserSettings::instance().temporaryFolder();
    if (folder.empty())
        return folder;
    if (!ensureFolder(folder))
        return vork::String();
    return folder;
}

vork::String baseTempFolder()
{
    vork::String base = configuredBaseTempFolder();
    if (base.empty()) {
        base = systemTempFolder();
        ensureFolder(base);
    }
    return base;
}

vork::String tempFolder()
{
    const vork::String base = baseTempFolder();
    if (base.empty())
        return base;
    // The fixed name while it is this user's private folder; one of another user, a link or a file
    // in its place is never used: then the user's own name, and failing that a fresh folder.
    const vork::String fixed = vork::joinPath(base, kSubFolderName);
    if (ownPrivateFolder(fixed))
        return remembered(fixed, false);
    // For user id 1000 this is the fixed name followed by "-1000", so users sharing one base do
    // not compete for a single folder.
    const vork::String own = fixed + "-" + vork::String(std::to_string(::geteuid()));
    if (ownPrivateFolder(own))
        return remembered(own, false);
    // One fresh folder per base is kept for the process, so repeated calls share it. The lock
    // spans both check and creation, or two threads could each make one. The lock of usedFolders
    // is taken inside this one, by remembered; keep that order.
    static std::mutex lock;
    static std::map<vork::String, vork::String> fresh;
    std::lock_guard<std::mutex> guard(lock);
    vork::String& made = fresh[base];
    // ownPrivateFolder also makes the folder again under its old name when it has been deleted in
    // the meantime. An entry left empty by a failed mkdtemp is tried anew at the next call.
    if (made.empty() || !ownPrivateFolder(made)) {
        std::string pattern = vork::nativePath(own).string() + "-XXXXXX";
        // mkdtemp writes the final name over the six X characters in the buffer, so pattern must
        // be writable and holds the real path afterwards.
        made = ::mkdtemp(pattern.data()) ? vork::fromNativePath(pattern) : vork::String();
    }
    if (!made.empty())
        vork::logging::logInfo(
            vork::toUtf8("Temporary folder not this user's own: " + fixed + ", using " + made).c_str());
    return remembered(made, true);
}

void removeTempFolderIfEmpty(bool lastInstance)
{
    UsedFolders& used = usedFolders();
    std::lock_guard<std::mutex> guard(used.lock);
    for (const auto& [folder, fresh] : used.folders) {
        // Folders with shared names may still be in use by another instance, so they wait for the
        // last one; a fresh folder belongs to this process and can go at once.
        if (!fresh && !lastInstance)
            continue;
        // only this user's own folder, and only while nothing is in it (rmdir refuses otherwise)
        const std::string native = vork::nativePath(folder).string();
        struct stat info
        {
        };
        // Ownership is looked up again because the entry may have changed since it was remembered.
        // Entries stay in the map, so on a later call a folder already removed just fails lstat.
        if (::lstat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
            && ::rmdir(native.c_str()) == 0)
            vork::logging::logInfo(vork::toUtf8("Temporary folder removed: " + folder).c_str());
    }
}

vork::String makeTempFileName(const vork::String& prefix)
{
    const vork::String folder = tempFolder();
    if (folder.empty())
        throw vork::Exception(vork::translate("Failed to generate temporary file name"));
    return vork::joinPath(folder, prefix + "-" + vork::uuidToString(vork::Uuid(true)) + ".tmp");
}

void deleteTempFiles()
{
    vork::logging::logInfo("APP_DeleteTempFiles");
    try {
        // tempFolder creates the folder if it is missing, and the next call after the deletion
        // makes it again. Do not rely on a path obtained earlier still existing after this.
        const vork::String folder = tempFolder();
        if (!folder.empty())
            vork::deleteTree(folder, false);
    } catch (...) {
    }
}

FolderProbe FolderProbe::system()
{
    FolderProbe probe;
    probe.freeSpace = [](const vork::String& folder, std::uint64_t& bytes) {
        bool ok = false;
        bytes = vork::freeBytes(folder, &ok);
        return ok;
    };
    probe.driveType = [](const vork::String& folder) { return vork::driveTypeOf(folder); };
    return probe;
}

vork::String checkTempFolder(const FolderProbe& probe)
{
    vork::String problems;
    const vork::String folder = tempFolder();
    const vork::String setting = UserSettings::instance().temporaryFolder();
    // An unset folder is normal and not reported; only a setting that is there but yields no
    // folder is a problem.
    if (configuredBaseTempFolder().empty() && !setting.empty())
        problems += vork::translate("Base temporary folder path is invalid or inaccessible:\n") + setting + "\n\n";
    if (!vork::isDirectory(folder))
        problems += vork::translate("Could not create temporary sub folder.\n\n");
    bool writable = false;
    try {
        writable = !folder.empty() && vork::isFolderWritable(folder);
    } catch (const std::exception&) {
        // a folder refused to this user is a problem to report, not a reason to end
    }
    if (!writable)
        problems += vork::translate("Temporary folder is not writable.\n\n");
    std::uint64_t freeBytes = 0;
    if (!probe.freeSpace(folder, freeBytes)) {
        // Without an answer the free space counts as 0, so the low-space paragraph below is added
        // as well.
        freeBytes = 0;
        problems += vork::translate("Could not query free space in folder.\n\n");
    }
    if (freeBytes < kRecommendedFreeBytes)
        problems += vork::translate("Temporary folder has less than the recommended 2GB of free space.\n\n");
    if (probe.driveType(folder) != vork::DriveFixed)
        problems += vork::translate(
            "Temporary folder does not appear to be on a fixed disk.\nIt is recommended that you use a fast, fixed local disk.\n\n");
    // The paragraphs end in blank lines to separate them; the last one's are cut so that the text
    // ends cleanly in the dialog.
    while (problems.EndsWith("\n"))
        problems.RemoveLast();
    return problems;
}

bool onTempDirError(wxWindow* parent, const vork::String& folder, const vork::String& problems)
{
    // Logged before any early return, so the problems are on record even when nobody is asked.
    vork::logging::logInfo(vork::toUtf8("OnTempDirError: " + folder + " : " + problems).c_str());
    if (!parent)
        return false;
    UserSettings& settings = UserSettings::instance();
    if (settings.getValue(kDontShowKey, false).toBool())
        return false;

    using vork::gui::wx::TaskDialogButton;
    const vork::String product = product::kShortName;
    vork::gui::wx::TaskDialogConfig config;
    config.title = vork::translate("Temporary Folder Problem");
    config.heading = vork::translate("You need to fix a problem with the temporary folder setup.");
    config.text = vork::FormatArgs(vork::translate("%0 requires a working temporary folder with sufficient free "
                                                   "space\nfor correct operation.\n\nTemporary folder "
                                                   "path:\n%1\n\nSpecific error(s):\n"))
                      .arg(product)
                      .arg(folder)
                      .str()
        + problems;
    config.icon = vork::gui::wx::App::findThemedIcon("big_warning.png");
    config.commandButtons.emplace_back(wxID_OK, vork::translate("Select a new temporary folder"), 0, 0,
        vork::gui::wx::App::findThemedIcon("folder_open.png"),
        vork::translate("Manually select a new folder and recheck it for problems."));
    config.commandButtons.emplace_back(wxID_DEFAULT, vork::translate("Use Windows default temporary folder"), 0, 0,
        vork::gui::wx::App::findThemedIcon("windows.png"),
        vork::translate("Select the default windows temporary folder and re-check."));
    config.commandButtons.emplace_back(wxID_IGNORE, vork::translate("Continue anyway"), 0, 0,
        vork::gui::wx::App::findThemedIcon("cross.png"),
        vork::FormatArgs(vork::translate("The temporary folder will not be changed.\nThis may result in %0 "
                                         "functioning incorrectly.\nOnly choose this option if you are "
                                         "absolutely sure it is OK."))
            .arg(product)
            .str());
    config.verificationText = vork::translate("Don't show this message again.");

    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->onBeforeMessageBox();
    vork::gui::wx::TaskDialog dialog(parent, config);
    const int answer = dialog.ShowModal();
    // The tick box counts only together with "Continue anyway"; with the other answers the folder
    // is checked again and the question may have to return.
    if (answer == wxID_IGNORE) {
        if (dialog.isVerificationChecked())
            settings.setValue(kDontShowKey, true);
        return false;
    }
    // Stays empty when the folder chooser or the dialog is cancelled. The setting is then left as
    // it is, but the answer is still true, so ensureTempFolder checks and asks again.
    vork::String base;
    if (answer == wxID_OK)
        base = chooseFolder(baseTempFolder());
    else if (answer == wxID_DEFAULT)
        base = systemTempFolder();
    if (!base.empty())
        settings.setTemporaryFolder(base);
    return true;
}

void ensureTempFolder(wxWindow* parent, const FolderProbe& probe)
{
    // Ends when a check finds nothing or onTempDirError answers false. A newly chosen folder is
    // not taken on faith: it goes through the same check.
    for (;;) {
        const vork::String problems = checkTempFolder(probe);
        if (problems.empty() || !onTempDirError(parent, baseTempFolder(), problems))
            return;
    }
}

} // namespace temp_folder
