// Saving: write beside the target, reopen and read every value back, then move over the target;
// save, save as, save a copy, close, and the backup copy written after an internal error.
#include "trelliq/document/setup_model.h"

#include "trelliq/display/display_model.h"
#include "trelliq/document/internal/setup_tree.h"
#include "trelliq/document/internal/store_errors.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/appinfo.h"
#include "vork/base/format.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

#include "platform/files/atomic_save.h"


#include <cerrno>
#include <system_error>

namespace {

std::function<void(const vork::String&)>& verifyHook()
{
    static std::function<void(const vork::String&)> hook;
    return hook;
}

// The reopen keeps the file attached and leaves large values in it, so every value is then read
// into memory: a value that cannot be read back fails the verification.
bool verifies(const vork::String& path)
{
    try {
        const std::u16string wide = clbrn::toStoreUtf16(path);
        Calbrin5::Session session;
        StoreOpenParams params = Calbrin5::pathParams(wide.c_str());
        params.flags = CBX_TARGET_WIDE_PATH | CBX_KEEP_ATTACHED;
        if (!session.open(params).ok())
            return false;
        if (verifyHook())
            verifyHook()(path);
        return CBX_moveToRam(session.handle()) == 0;
    } catch (...) {
        return false;
    }
}

// The system's reason why the store wrote nothing at target: the error of making the temporary file
// beside it (as the store does), or a full disk; empty when neither explains the failure.
vork::String systemReasonForFailedSave(const vork::String& target)
{
    try {
        platform::files::AtomicSave probe(vork::nativePath(target)); // removed again, never committed
    } catch (const std::system_error& e) {
        const std::string text = e.code().message();
        return vork::String::fromUtf8(text.data(), text.size());
    }
    bool known = false;
    const std::uint64_t free = vork::freeBytes(vork::parentPathOf(target), &known);
    if (known && free < 64 * 1024) {
        const std::string text = std::generic_category().message(ENOSPC);
        return vork::String::fromUtf8(text.data(), text.size());
    }
    return vork::String();
}

} // namespace

void SetupModel::setVerifyHook(std::function<void(const vork::String&)> hook)
{
    verifyHook() = std::move(hook);
}

vork::String SetupModel::saveCopyPath(const vork::String& path)
{
    return vork::joinPath(vork::parentPathOf(path), vork::String(".") + vork::fileNameOf(path) + ".~tmp");
}

bool SetupModel::saveFile(const vork::String& path)
{
    saveError_.clear();
    const bool replacing = vork::pathExists(path);
    const vork::String target = replacing ? saveCopyPath(path) : path;
    if (!proxy_.saveFile(target)) {
        // read at once: the store's next call replaces its error text
        const std::string storeText = proxy_.lastErrorString();
        saveError_ = systemReasonForFailedSave(target);
        if (saveError_.empty())
            saveError_ = storeErrorForUser(storeText);
        return false;
    }
    if (!verifies(target)) {
        if (replacing)
            throw vork::Exception(
                vork::FormatArgs(vork::translate("An error occurred saving the file (verification "
                                                 "failed)\nExisting file not overwritten, a copy "
                                                 "of the corrupt file is at:\n%0"))
                    .arg(target)
                    .str());
        throw vork::Exception(vork::translate("An error occurred saving the file (verification failed)"));
    }
    if (replacing && !vork::moveFile(target, path))
        throw vork::Exception(
            vork::FormatArgs(vork::translate("Overwrite failure - is the file read-only or open in "
                                             "another program?\n\nA copy of the saved file is "
                                             "at:\n%0"))
                .arg(target)
                .str());
    return true;
}

void SetupModel::markSaved()
{
    seenRevision_ = savedRevision_ = proxy_.revision();
}

bool SetupModel::save()
{
    if (mustRename_)
        throw vork::Exception(vork::translate("File must be renamed."));
    SetupUndoScope scope(*this, vork::translate("Save Setup"));
    const bool wasModified = isModified();
    // a save that fails takes its own edits back: the setup stays as modified as it was
    try {
        if (setupItem_)
            setupItem_->insertUtf16(VID_EDITOR_VERSION, vork::appVersion);
        if (saveFile(path_)) {
            markSaved();
            return true;
        }
    } catch (...) {
        takeBackFailedSave(scope, wasModified);
        throw;
    }
    takeBackFailedSave(scope, wasModified);
    return false;
}

void SetupModel::takeBackFailedSave(SetupUndoScope& scope, bool wasModified)
{
    try {
        scope.cancel();
    } catch (const std::exception&) {
        // the save's own failure is what the caller reports
    }
    if (!wasModified)
        seenRevision_ = savedRevision_;
}

bool SetupModel::saveAs(const vork::String& newPath)
{
    SetupUndoScope scope(*this, vork::translate("Save Setup As ") + newPath);
    const bool wasModified = isModified();
    try {
        if (setupItem_)
            setupItem_->insertUtf16(VID_EDITOR_VERSION, vork::appVersion);
        if (SetupItemPtr page = pageItem(0))
            page->insertUtf16(VID_LOCAL_FILENAME, vork::fileNameOf(newPath));
        if (saveFile(newPath)) {
            path_ = newPath;
            mustRename_ = false;
            markSaved();
            return true;
        }
    } catch (...) {
        takeBackFailedSave(scope, wasModified);
        throw;
    }
    takeBackFailedSave(scope, wasModified);
    return false;
}

bool SetupModel::saveCopyTo(const vork::String& path)
{
    return saveFile(path);
}

// The tree lets go of the store items before the session goes, so no item keeps a handle into it.
void SetupModel::close()
{
    detachTree();
    proxy_.dropLocation();
    proxy_.session().close();
    path_ = vork::String();
    markSaved();
}

vork::String SetupModel::writeBackup(bool* written)
{
    const vork::String name = vork::String("backup.") + DisplayModelTable::defaultExtension();
    vork::String backup;
    if (!path_.empty()) {
        vork::String folder = vork::parentPathOf(path_);
        if (vork::driveTypeOf(folder) != vork::DriveFixed)
            folder = vork::getSpecialFolder(vork::FolderDocuments, true);
        backup = vork::joinPath(folder, vork::fileNameOf(path_) + "." + name);
    } else {
        backup = vork::joinPath(vork::getSpecialFolder(vork::FolderDocuments, true), name);
    }
    bool ok = false;
    try {
        ok = saveCopyTo(backup);
    } catch (...) {
        ok = false;
    }
    if (written)
        *written = ok;
    return backup;
}
