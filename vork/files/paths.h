// Paths as vork::String: taking them apart and joining them (both '/' and '\' accepted as
// separators, '/' written), tests of what they name, file attributes and times, sizes.
#pragma once

#include "vork/base/string.h"

#include <cstdint>
#include <filesystem>

namespace vork {

/// Attribute bits of FileInfo, with their Windows values.
enum FileAttribute : std::uint32_t {
    FileAttributeReadOnly = 0x1,
    FileAttributeHidden = 0x2,
    FileAttributeDirectory = 0x10,
    FileAttributeNormal = 0x80,
};

/// Drive kinds answered by driveTypeOf.
enum DriveType : std::uint32_t {
    DriveUnknown = 0,
    DriveNoRootDir = 1,
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveRemote = 4,
    DriveCdRom = 5,
    DriveRamDisk = 6,
};

/// What getFileInfo reports. Times are file times: 100 ns ticks since 1601-01-01 UTC.
struct FileInfo
{
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    std::uint64_t creationTime = 0;
    std::uint64_t lastWriteTime = 0;
    std::uint64_t lastAccessTime = 0;
};

struct DiskSpace
{
    std::uint64_t freeBytesAvailable = 0;
    std::uint64_t totalBytes = 0;
    std::uint64_t totalFreeBytes = 0;
};

/// The native path of a String (UTF-8, backslashes turned into slashes).
std::filesystem::path nativePath(const String& path);
/// A String from a native path.
String fromNativePath(const std::filesystem::path& path);

// Path parts; an empty input gives an empty result.
String fileNameOf(const String& path);
String parentPathOf(const String& path);
/// The path itself when it names an existing folder, else its parent.
String folderOf(const String& path);
/// From the last dot of the last element, dot included; empty when there is none.
String extensionOf(const String& path);
String extensionWithoutDot(const String& path);
String extensionLower(const String& path);
/// The last element without its last extension.
String stemOf(const String& path);
/// The last element without any extension.
String baseNameOf(const String& path);
/// "/" for an absolute path, "//server/" for a network path, else empty.
String rootPathOf(const String& path);
/// Folder and name joined with one '/'.
String joinPath(const String& folder, const String& name);
/// first + '\' + second, or second alone when first is empty (registry key paths).
String joinKeyPath(const String& first, const String& second);

// Tests; none of them throws.
bool pathExists(const String& path);
bool isDirectory(const String& path);
bool isRegularFile(const String& path);
bool isDirectoryStatus(const String& path);
bool isReadOnlyFile(const String& path);
bool isRootPath(const String& path);
bool isRootAvailable(const String& path);
bool hasRoot(const String& path);
bool isUncPath(const String& path);
bool isServerPath(const String& path);
/// Comparison of the two paths as path element sequences ("a//b" equals "a/b"). Case matters, as it
/// does for the file system.
bool pathsEqual(const String& a, const String& b);
/// True when ancestor is path itself or one of its parents (case matters).
bool isSameOrAncestor(const String& ancestor, const String& path);
/// True when both name the same existing file (same device and inode).
bool isSameFile(const String& a, const String& b);
/// Creates the folder and its missing parents; false when that fails.
bool createDirectories(const String& path);

// File data.
/// True and info filled when the path exists; a trailing separator is ignored.
bool getFileInfo(const String& path, FileInfo& info);
/// Last write time, 0 when not found.
std::uint64_t fileWriteTime(const String& path);
/// Size in bytes, 0 when not found.
std::uint64_t fileSize(const String& path);
/// Last write time; throws vork::Exception "Cannot read file time of '%1'." when not found.
std::uint64_t readFileTime(const String& path);
/// Current UTC file time minus the last write time (0 for a file from the future); throws as readFileTime.
std::uint64_t fileAgeTicks(const String& path);
std::uint64_t fileAgeDays(const String& path);
/// Sets the last write time to now; failures ignored.
void touchFile(const String& path);
/// Kind of the file system holding the path; DriveUnknown for a relative path. A local file system
/// on a block device that the system marks removable is DriveRemovable; an unknown one is DriveFixed.
std::uint32_t driveTypeOf(const String& path);
/// Whether the block device major:minor is marked removable in the sysfs tree at sysfsRoot: its own
/// "removable" attribute, or for a partition its disk's. False when neither can be read.
bool isRemovableBlockDevice(unsigned major, unsigned minor, const std::string& sysfsRoot = "/sys");
/// The trimmed text, or the local path of a file URL (empty when it cannot be decoded).
String pathFromUrl(const String& text);
bool diskFreeSpace(const String& folder, DiskSpace& space);
/// Free bytes available to the caller; 0 and *ok false when unknown.
std::uint64_t freeBytes(const String& folder, bool* ok = nullptr);
/// "%1 MB" or "%1 GB" with two decimals.
String formatSize(std::uint64_t bytes);
/// Gives the file the permissions a new file in its folder gets; true on success.
bool resetToInheritedPermissions(const String& path);
/// Full path of the running program; empty on failure.
String moduleFileName();
/// The path of the next version of a file: same folder and extension, the number at the end of the
/// file name raised (2 when there is none), and raised again until no such file exists.
String nextVersionPath(const String& path);

} // namespace vork
