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
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// The store's bytes are written into memory first (a file of the process that has no name), so that
// what goes to disk is written through the atomic save, each write of it a step that can fail.
class SaveBuffer
{
public:
    SaveBuffer()
        : fd_(::memfd_create("setup-save", MFD_CLOEXEC))
    {
    }
    ~SaveBuffer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SaveBuffer(const SaveBuffer&) = delete;
    SaveBuffer& operator=(const SaveBuffer&) = delete;

    int fd() const { return fd_; }

    /// Copies the whole content into the save; std::system_error when a write fails.
    void copyInto(platform::files::AtomicSave& save) const
    {
        std::vector<char> chunk(1 << 20);
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(fd_, chunk.data(), chunk.size(), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw std::system_error(errno, std::generic_category(), "cannot read the saved setup");
            if (n == 0)
                return;
            save.write(chunk.data(), static_cast<std::size_t>(n));
            at += n;
        }
    }

private:
    int fd_;
};

// A copy of what a save wrote, kept beside the setup for the user when it cannot take the setup's
// place; empty when even that cannot be written.
vork::String keepCopy(const platform::files::AtomicSave& save, const vork::String& path)
{
    try {
        const vork::String copy = SetupModel::saveCopyPath(path);
        std::ifstream in(save.tempPath(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            return vork::String();
        platform::files::saveFileAtomically(vork::nativePath(copy), bytes);
        return copy;
    } catch (const std::exception&) {
        return vork::String();
    }
}

// A file this process may not write, or that no one may (the read-only attribute of other systems):
// a rename would replace it all the same, so the save leaves it as it is.
bool readOnlyFile(const std::filesystem::path& file)
{
    struct stat info
    {
    };
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0;
}

// Errors of the file's own place (a folder, a read-only or busy file): the setup cannot replace it.
bool cannotReplace(const std::error_code& error)
{
    switch (error.value()) {
    case EISDIR:
    case ENOTDIR:
    case EBUSY:
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return true;
    default:
        return false;
    }
}

} // namespace

bool SetupModel::saveFile(const vork::String& path)
{
    saveError_.clear();
    const bool replacing = vork::pathExists(path);
    // The new content has no name until it is complete and checked: a save cut short at any moment
    // leaves nothing beside the setup.
    std::optional<platform::files::AtomicSave> file;
    try {
        file.emplace(vork::nativePath(path));
    } catch (const std::system_error& e) {
        const std::string text = e.code().message();
        saveError_ = vork::String::fromUtf8(text.data(), text.size());
        return false;
    }
    const auto failedWrite = [&] {
        saveError_ = systemReasonForFailedSave(path);
        if (saveError_.empty())
            saveError_ = vork::translate("The file could not be written.");
    };
    SaveBuffer buffer;
    if (buffer.fd() < 0 || !proxy_.saveToDescriptor(buffer.fd())) {
        // read at once: the store's next call replaces its error text
        const std::string storeText = proxy_.lastErrorString();
        saveError_ = systemReasonForFailedSave(path);
        if (saveError_.empty())
            saveError_ = storeErrorForUser(storeText);
        return false;
    }
    try {
        buffer.copyInto(*file);
    } catch (const std::system_error&) {
        failedWrite();
        return false;
    }
    if (!verifies(vork::fromNativePath(file->tempPath()))) {
        const vork::String copy = replacing ? keepCopy(*file, path) : vork::String();
        if (!copy.empty())
            throw vork::Exception(
                vork::FormatArgs(vork::translate("An error occurred saving the file (verification "
                                                 "failed)\nExisting file not overwritten, a copy "
                                                 "of the corrupt file is at:\n%0"))
                    .arg(copy)
                    .str());
        throw vork::Exception(vork::translate("An error occurred saving the file (verification failed)"));
    }
    try {
        if (replacing && readOnlyFile(file->targetPath()))
            throw std::system_error(EACCES, std::generic_category(), "read-only");
        file->commit();
    } catch (const std::system_error& e) {
        if (!replacing || !cannotReplace(e.code())) {
            failedWrite();
            return false;
        }
        const vork::String copy = keepCopy(*file, path);
        throw vork::Exception(
            vork::FormatArgs(vork::translate("Overwrite failure - is the file read-only or open in "
                                             "another program?\n\nA copy of the saved file is "
                                             "at:\n%0"))
                .arg(copy.empty() ? vork::translate("(none: it could not be written)") : copy)
                .str());
    }
    return true;
}

std::array<std::int64_t, 5> SetupModel::diskStampOf(const vork::String& path)
{
    struct stat status {};
    if (path.empty() || ::stat(vork::nativePath(path).c_str(), &status) != 0)
        return {};
    return { static_cast<std::int64_t>(status.st_dev), static_cast<std::int64_t>(status.st_ino),
        static_cast<std::int64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
        static_cast<std::int64_t>(status.st_mtim.tv_nsec) };
}

bool SetupModel::changedOnDisk() const
{
    if (path_.empty() || diskStamp_ == std::array<std::int64_t, 5> {})
        return false;
    const std::array<std::int64_t, 5> now = diskStampOf(path_);
    return now != std::array<std::int64_t, 5> {} && now != diskStamp_;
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
            diskStamp_ = diskStampOf(path_);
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
            diskStamp_ = diskStampOf(path_);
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
    diskStamp_ = {};
    markSaved();
}

void SetupModel::takeOverFile(const vork::String& origin)
{
    path_ = origin;
    diskStamp_ = diskStampOf(origin);
    mustRename_ = false;
    // no revision of the store is the state of the origin's file
    seenRevision_ = proxy_.revision();
    savedRevision_ = std::numeric_limits<std::int64_t>::min();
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
