// The program's temporary files: one sub folder of the base temporary folder (the user's choice,
// else the system's), private to the user, emptied at start-up by the first instance, checked for problems,
// the names of the temporary files in it, and its removal by the last instance leaving while it is empty.
#pragma once

#include <cstdint>
#include <functional>

#include "vork/base/string.h"

class wxWindow;

namespace temp_folder {

/// The sub folder's name.
extern const char* const kSubFolderName;
/// Free space below this many bytes is a problem.
constexpr std::uint64_t kRecommendedFreeBytes = 2000000000;

/// The user settings' temporary folder, created when missing; empty when it is not a folder then.
vork::String configuredBaseTempFolder();
/// The configured base folder, else the system's temporary folder (created when missing).
vork::String baseTempFolder();
/// The sub folder of the base, created with its parents; empty when that fails. It is the user's
/// own, mode 0700: when the sub folder's name is taken by another user (or a link or a file), the
/// name followed by "-" and the user id, and when that is taken too a fresh folder made for this
/// process (mkdtemp) beside them.
vork::String tempFolder();
/// The sub folder, the prefix, "-", a fresh UUID and ".tmp"; the file is not created. Throws
/// vork::Exception "Failed to generate temporary file name" without a usable folder.
vork::String makeTempFileName(const vork::String& prefix);
/// Deletes the sub folder with everything in it; never throws. The caller runs it only when no
/// other instance of the program uses the folder.
void deleteTempFiles();
/// Removes each folder tempFolder gave this process while it is empty and this user's: one made for
/// this process alone always, one of the fixed or the user's name only when lastInstance (no other
/// instance of the program runs). Never throws; a folder with anything in it stays.
void removeTempFolderIfEmpty(bool lastInstance);

/// How a folder is examined; tests replace the system's answers.
struct FolderProbe
{
    /// Bytes available to the user; false when the system cannot say.
    std::function<bool(const vork::String& folder, std::uint64_t& bytes)> freeSpace;
    /// vork::DriveType of the folder.
    std::function<std::uint32_t(const vork::String& folder)> driveType;

    static FolderProbe system();
};

/// The problems of the temporary folder, one paragraph each; empty when it is usable.
vork::String checkTempFolder(const FolderProbe& probe = FolderProbe::system());
/// Reports the problems and asks the user what to do; true when the folder is to be checked again.
/// No parent, or the setting "dont_show_tempdir_problems" on: false without asking.
bool onTempDirError(wxWindow* parent, const vork::String& folder, const vork::String& problems);
/// Checks and asks until the folder is usable or the user goes on anyway.
void ensureTempFolder(wxWindow* parent, const FolderProbe& probe = FolderProbe::system());

/// The folder chooser of "Select a new temporary folder" (tests replace it); empty when cancelled.
extern std::function<vork::String(const vork::String& start)> chooseFolder;

} // namespace temp_folder
