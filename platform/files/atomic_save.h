// Whole-file saves that never damage the file they replace: data goes to a temporary file beside
// the target, which is synced and renamed over the target only when complete. An interrupted save
// leaves no unfinished file behind: the temporary file has no name until it is complete (or one that
// the next save of the target removes once its writer is gone). A save cut short between naming its
// complete file and the rename leaves that copy, which stays until the user deals with it.
#pragma once

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform::files {

class AtomicSave
{
public:
    /// Creates the temporary file beside target: target + tempSuffix when a suffix is given, otherwise
    /// an unnamed file (a file named target + ".~part-" and six characters where the file system
    /// cannot make unnamed files). A target that is a symbolic link is saved through the link.
    /// Removes the ".~part-" files of target whose writer is gone; leaves every other file.
    /// Throws std::system_error when the temporary file cannot be created.
    explicit AtomicSave(std::filesystem::path target, std::string tempSuffix = {});
    /// Removes the temporary file unless commit() succeeded.
    ~AtomicSave();
    AtomicSave(const AtomicSave&) = delete;
    AtomicSave& operator=(const AtomicSave&) = delete;

    /// Appends bytes to the temporary file. Throws std::system_error; the target stays untouched.
    void write(const void* data, std::size_t size);
    void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }

    /// The temporary file, e.g. to verify what was written before commit(); for an unnamed file its
    /// /proc/self/fd link, valid until commit() or destruction.
    const std::filesystem::path& tempPath() const { return temp_; }
    /// The file that commit() replaces (the link's destination for a symbolic link).
    const std::filesystem::path& targetPath() const { return target_; }

    /// Syncs the temporary file, names it target + ".~tmp-" and six characters (a complete copy) and
    /// renames that over the target. Throws std::system_error, in which case the target keeps its old
    /// content and the temporary file is gone. The target keeps the old file's permission bits.
    void commit();
    /// As commit(), for a file that must be new: the finished file gets the target's name only
    /// while no file, folder or link has it; otherwise std::system_error with EEXIST and nothing
    /// changes. A crash leaves either no target or the complete one.
    void commitNew();

private:
    void finish(bool replace);
    bool nameNew() const;

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool anonymous_ = false;
    bool unfinishedName_ = false;
    bool committed_ = false;
    bool throughLink_ = false;
};

/// The complete copies that saves of target cut short before their rename left beside it: regular
/// files named target + ".~tmp-" and six letters and digits that no save at work holds, sorted by
/// name. Empty when there are none or the folder cannot be read.
std::vector<std::filesystem::path> copiesOfUnfinishedSaves(const std::filesystem::path& target);

/// Saves bytes as the whole content of target. Throws std::system_error; the old file is untouched then.
void saveFileAtomically(const std::filesystem::path& target, std::string_view bytes);

/// The same without exceptions: an empty error code on success.
std::error_code trySaveFileAtomically(const std::filesystem::path& target, std::string_view bytes) noexcept;

/// Why no save to target can start, naming what is in the way: "the folder F does not exist" (the
/// outermost folder missing), "F is not a folder", "the folder F cannot be reached: <reason>", "the
/// folder F may not be written to (<reason>)", "the folder F is on a read-only file system", or the
/// system's reason; empty when a save there can start. Leaves nothing behind.
std::string saveRefusalText(const std::filesystem::path& target);

/// Fault injection for tests. Every write, sync and rename of any save is one step, counted from 1
/// after reset(); failAt(n) makes step n fail (writes and syncs with ENOSPC, renames with EIO).
/// withoutUnnamedFiles(true) makes saves act as in a folder whose file system has no unnamed files:
/// each writes a locked temporary with a random name beside the target. The refusal is reported as
/// error (EOPNOTSUPP, or EISDIR or EINVAL as older kernels give it). reset() ends it too.
namespace fault {
void failAt(int step);
int steps();
void reset();
void withoutUnnamedFiles(bool on, int error = EOPNOTSUPP);
} // namespace fault

} // namespace platform::files
