// File operations: the temporary folder and unique temporary files, copy, move, delete and
// recycle, many-file operations, reading text lines, and free names for copies. Whole-file
// replacements go through a temporary file, so a failed operation never damages the target.
#pragma once

#include "vork/base/string.h"

#include <cstdint>
#include <list>
#include <vector>

namespace vork {

/// The user's temporary folder ($TMPDIR or /tmp) with a trailing '/'.
String tempFolder();
/// Creates a new, empty, uniquely named file (the first three characters of prefix, a unique number,
/// ".tmp") in folder (the temporary folder when empty) and returns its path. Throws
/// vork::WinApiException "GenerateTemporaryFileName()" when it cannot.
String GenerateTemporaryFileName(const String& prefix, const String& folder = String());
/// True when a temporary file can be created in folder and opened for writing.
bool isFolderWritable(const String& folder);

/// Copies source to target; fails when target exists unless overwrite is set. An existing target
/// is replaced only by a complete copy.
bool copyFile(const String& source, const String& target, bool overwrite);
/// Flag of moveFile: give the target the permissions of its new folder.
constexpr std::uint32_t MoveResetPermissions = 0x1;
/// Moves source to target, replacing it; across file systems by a complete copy and a delete.
bool moveFile(const String& source, const String& target, std::uint32_t flags = 0);
bool deleteFile(const String& path);
/// Deletes a file or folder with everything in it; with toRecycleBin it goes to the trash instead.
bool deleteTree(const String& path, bool toRecycleBin);

/// Kinds of shellFileOperation.
enum FileOperation : int { FileOpDelete = 1, FileOpMove = 2, FileOpRename = 3, FileOpCopy = 4 };
/// One operation on many files. Targets: none (delete), one (a folder, or the new name of a single
/// source), or one per source. Deleting moves to the trash. True when every file succeeded.
bool shellFileOperation(
    int kind, const std::vector<String>& sources, const std::vector<String>& targets, bool flag = false);
bool moveFilesTo(const std::vector<String>& paths, const String& targetFolder, bool flag = false);
/// Opens the folder in the desktop's file manager; true when that could be started.
bool exploreFolder(const String& path);

/// Lines of a UTF-8 text file (CR LF read as LF); empty when the file cannot be opened.
std::list<String> readLines(const String& path);
/// A path that does not exist: "stem (n)ext", counting on from a number already there.
String uniqueCopyName(const String& path);
/// A path that does not exist: stem, a three-digit number, extensions.
String uniqueNumberedName(const String& path);

} // namespace vork
