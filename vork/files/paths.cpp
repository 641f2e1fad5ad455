/*
 * Turns String paths into Linux paths and back, takes them apart, and asks the system about the
 * files, folders and drives they name. Paths pass through narrowPath before they reach Boost or a
 * system call, so both separators behave alike. Questions about existence, kind, time and size
 * meet in getFileInfo, whose single statx call yields Windows-style attribute bits and 100 ns
 * ticks. It rejects "/", so pathExists and isDirectory add a root test of their own. No state is
 * kept between calls: each answer describes the file system at that moment.
 */
#include "vork/files/paths.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/value/datetime.h"

#include <boost/filesystem.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace vork {

namespace bfs = boost::filesystem;

namespace {

// Seconds from 1601-01-01, where file times start, to 1970-01-01, where Unix times start.
constexpr std::int64_t kUnixToFileTimeSeconds = 11'644'473'600;

// Replaces every backslash, so one can never survive as part of a file name. The other helpers
// rely on this and look for '/' only.
std::string narrowPath(const String& path)
{
    std::string text = toUtf8(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bfs::path boostPath(const String& path)
{
    return bfs::path(narrowPath(path));
}

String fromBoost(const bfs::path& path)
{
    const std::string& text = path.string();
    return String::fromUtf8(text.data(), text.size());
}

// Unix second 0 becomes 11'644'473'600 * 10'000'000 = 116'444'736'000'000'000 ticks. Times before
// 1601 give 0, because the unsigned result cannot hold a negative count.
std::uint64_t fileTimeOf(std::int64_t seconds, std::int64_t nanoseconds)
{
    const std::int64_t since1601 = seconds + kUnixToFileTimeSeconds;
    if (since1601 < 0)
        return 0;
    return static_cast<std::uint64_t>(since1601) * 10'000'000ULL
        + static_cast<std::uint64_t>(nanoseconds / 100);
}

} // namespace

std::filesystem::path nativePath(const String& path)
{
    return std::filesystem::path(narrowPath(path));
}

String fromNativePath(const std::filesystem::path& path)
{
    const std::string& text = path.native();
    return String::fromUtf8(text.data(), text.size());
}

String fileNameOf(const String& path)
{
    return path.empty() ? String() : fromBoost(boostPath(path).filename());
}

String parentPathOf(const String& path)
{
    return path.empty() ? String() : fromBoost(boostPath(path).parent_path());
}

// An existing folder is returned as it is, even without a trailing separator. A path that does not
// exist counts as a file, so its parent is returned.
String folderOf(const String& path)
{
    if (path.empty())
        return String();
    return isDirectory(path) ? fromBoost(boostPath(path)) : parentPathOf(path);
}

String extensionOf(const String& path)
{
    return path.empty() ? String() : fromBoost(boostPath(path).extension());
}

String extensionWithoutDot(const String& path)
{
    const String ext = extensionOf(path);
    return ext.empty() ? ext : ext.mid(1);
}

String extensionLower(const String& path)
{
    return extensionWithoutDot(path).toLower();
}

String stemOf(const String& path)
{
    return path.empty() ? String() : fromBoost(boostPath(path).stem());
}

// Strips one extension per round until stem() changes nothing: "a.tar.gz" becomes "a.tar", then
// "a", and the next round returns "a".
String baseNameOf(const String& path)
{
    if (path.empty())
        return String();
    bfs::path name = boostPath(path).filename();
    for (;;) {
        bfs::path stem = name.stem();
        if (stem == name)
            return fromBoost(name);
        name = stem;
    }
}

String rootPathOf(const String& path)
{
    return path.empty() ? String() : fromBoost(boostPath(path).root_path());
}

String joinPath(const String& folder, const String& name)
{
    bfs::path joined = boostPath(folder);
    joined /= boostPath(name);
    return fromBoost(joined);
}

String joinKeyPath(const String& first, const String& second)
{
    if (first.empty())
        return second;
    return first + L"\\" + second;
}

bool pathExists(const String& path)
{
    // getFileInfo strips the trailing '/' and so fails for "/". Roots are therefore asked about
    // through Boost, whose exists() without an error code can throw; the catch keeps this test
    // free of exceptions.
    FileInfo info;
    if (getFileInfo(path, info))
        return true;
    try {
        return isRootPath(path) && bfs::exists(boostPath(path));
    } catch (const std::exception&) {
        return false;
    }
}

bool isDirectory(const String& path)
{
    FileInfo info;
    if (getFileInfo(path, info))
        return (info.attributes & FileAttributeDirectory) != 0;
    boost::system::error_code ec;
    // Reached when getFileInfo failed. For a root, existing is enough to count as a folder.
    return isRootPath(path) && bfs::exists(boostPath(path), ec);
}

bool isRegularFile(const String& path)
{
    boost::system::error_code ec;
    return !path.empty() && bfs::is_regular_file(boostPath(path), ec);
}

bool isDirectoryStatus(const String& path)
{
    boost::system::error_code ec;
    return !path.empty() && bfs::is_directory(boostPath(path), ec);
}

bool isReadOnlyFile(const String& path)
{
    FileInfo info;
    // The attribute alone is not enough: a folder without owner write permission carries it too,
    // so the regular file test excludes folders.
    return getFileInfo(path, info) && isRegularFile(path) && (info.attributes & FileAttributeReadOnly) != 0;
}

bool isRootPath(const String& path)
{
    if (path.empty())
        return false;
    const bfs::path p = boostPath(path);
    // A path is a root when nothing follows its root part. A relative path has an empty root part
    // and is refused first.
    return !p.root_path().empty() && p == p.root_path();
}

bool isRootAvailable(const String& path)
{
    const String root = rootPathOf(path);
    boost::system::error_code ec;
    return !root.empty() && bfs::is_directory(boostPath(root), ec);
}

bool hasRoot(const String& path)
{
    return !path.empty() && boostPath(path).has_root_path();
}

bool isUncPath(const String& path)
{
    if (path.length() < 2)
        return false;
    const wchar_t a = path[0].GetValue();
    const wchar_t b = path[1].GetValue();
    // Both characters must be the same separator; a mixed pair such as "\/" does not count.
    return (a == L'\\' && b == L'\\') || (a == L'/' && b == L'/');
}

bool isServerPath(const String& path)
{
    if (!isUncPath(path))
        return false;
    // Skips the leading separators and question marks, then accepts only if no separator follows.
    // "\\server" passes, while "\\server\share" and "\\server\" do not.
    const std::wstring text = path.ToStdWstring();
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L'\\' || text[i] == L'/' || text[i] == L'?'))
        ++i;
    return text.find_first_of(L"\\/", i) == std::wstring::npos;
}

bool pathsEqual(const String& a, const String& b)
{
    return boostPath(a) == boostPath(b);
}

// Works on the text alone and does not resolve links or "..". Whole elements are compared, so
// "/data/ab" is not below "/data/a". An empty ancestor never matches, because the loop ends before
// testing an empty path.
bool isSameOrAncestor(const String& ancestor, const String& path)
{
    const bfs::path wanted = boostPath(ancestor);
    for (bfs::path p = boostPath(path); !p.empty(); p = p.parent_path()) {
        if (p == wanted)
            return true;
        // Ends the walk if a root is reported as its own parent, which would otherwise loop
        // forever.
        if (p == p.parent_path())
            break;
    }
    return false;
}

bool isSameFile(const String& a, const String& b)
{
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    // stat follows symbolic links, so a link and its target count as the same file, as do two hard
    // links. If either file cannot be examined the answer is false.
    if (a.empty() || b.empty() || ::stat(narrowPath(a).c_str(), &sa) != 0
        || ::stat(narrowPath(b).c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool createDirectories(const String& path)
{
    if (path.empty())
        return false;
    boost::system::error_code ec;
    const bfs::path p = boostPath(path);
    bfs::create_directories(p, ec);
    // create_directories returns false without an error when the folder is already there, so its
    // return value is not used. Checking the final state makes an existing folder a success.
    return !ec && bfs::is_directory(p, ec);
}

bool getFileInfo(const String& path, FileInfo& info)
{
    std::string text = narrowPath(path);
    // Removes one trailing separator, so "/home/u/.config/" still yields the name ".config" below.
    // For "/" nothing remains and the call fails; callers that must accept roots handle them
    // separately.
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    if (text.empty())
        return false;
    struct statx sx
    {
    };
    // With flags 0 links are followed: the data describes the target, and a link whose target is
    // gone counts as not found. info is left untouched on failure.
    if (::statx(AT_FDCWD, text.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    std::uint32_t attributes = 0;
    if (S_ISDIR(sx.stx_mode))
        attributes |= FileAttributeDirectory;
    // Looks at the owner's write bit only, not at whether the current process may write.
    if (!(sx.stx_mode & S_IWUSR))
        attributes |= FileAttributeReadOnly;
    const auto slash = text.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A leading dot marks a hidden name, except in "." and "..", which stand for folders. The
    // length check covers a text that still ends in a separator.
    if (nameStart < text.size() && text[nameStart] == '.'
        && text.compare(nameStart, std::string::npos, ".") != 0
        && text.compare(nameStart, std::string::npos, "..") != 0)
        attributes |= FileAttributeHidden;
    // The normal bit is set only when no other attribute applies and is never combined with one.
    info.attributes = attributes ? attributes : FileAttributeNormal;
    info.size = S_ISDIR(sx.stx_mode) ? 0 : sx.stx_size;
    info.lastWriteTime = fileTimeOf(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    info.lastAccessTime = fileTimeOf(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
    // Not every file system records a creation time. The mask tells whether one was delivered;
    // otherwise the time of the last status change stands in.
    info.creationTime = (sx.stx_mask & STATX_BTIME) ? fileTimeOf(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec)
                                                    : fileTimeOf(sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec);
    return true;
}

std::uint64_t fileWriteTime(const String& path)
{
    FileInfo info;
    return getFileInfo(path, info) ? info.lastWriteTime : 0;
}

std::uint64_t fileSize(const String& path)
{
    FileInfo info;
    return getFileInfo(path, info) ? info.size : 0;
}

std::uint64_t readFileTime(const String& path)
{
    FileInfo info;
    if (!getFileInfo(path, info))
        throw Exception(FormatArgs(translate("Cannot read file time of '%1'.")).arg(path).str());
    return info.lastWriteTime;
}

std::uint64_t fileAgeTicks(const String& path)
{
    const std::uint64_t written = readFileTime(path);
    const std::uint64_t now = systemTimeAsFileTime();
    // The values are unsigned, so subtracting a later write time would wrap to a huge age; such a
    // file gets age 0.
    return now > written ? now - written : 0;
}

std::uint64_t fileAgeDays(const String& path)
{
    return fileTimeToDays(fileAgeTicks(path));
}

void touchFile(const String& path)
{
    // The first entry is the access time, which stays as it is; the second is the write time,
    // which the system sets to now.
    const timespec times[2] = { { 0, UTIME_OMIT }, { 0, UTIME_NOW } };
    ::utimensat(AT_FDCWD, narrowPath(path).c_str(), times, 0);
}

// The path need not exist: for "/mnt/disk/new/file" the walk goes up until statfs succeeds,
// perhaps at "/mnt/disk". The file system type decides first, and the block device is consulted
// only for types not listed.
std::uint32_t driveTypeOf(const String& path)
{
    if (!hasRoot(path))
        return DriveUnknown;
    // The file system of the nearest existing folder on the way to the root.
    struct statfs fs
    {
    };
    bool found = false;
    bool device = false;
    struct stat st
    {
    };
    for (bfs::path p = boostPath(path); !p.empty(); p = p.parent_path()) {
        if (::statfs(p.c_str(), &fs) == 0) {
            found = true;
            // st is filled only when this succeeds, so the default case must check device before
            // using st.st_dev.
            device = ::stat(p.c_str(), &st) == 0;
            break;
        }
        if (p == p.parent_path())
            break;
    }
    if (!found)
        return DriveNoRootDir;
    // The unsigned cast lets magic numbers with the top bit set, such as 0xFF534D42, match where
    // f_type is a signed 32-bit type.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969: // NFS
    case 0x517B: // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
        return DriveRemote;
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
        return DriveRamDisk;
    case 0x9660: // ISO 9660
    case 0x15013346: // UDF
        return DriveCdRom;
    case 0x4D44: // FAT
    case 0x2011BAB0: // exFAT
        return DriveRemovable;
    default:
        return device && isRemovableBlockDevice(major(st.st_dev), minor(st.st_dev)) ? DriveRemovable
                                                                                    : DriveFixed;
    }
}

bool isRemovableBlockDevice(unsigned major, unsigned minor, const std::string& sysfsRoot)
{
    const std::filesystem::path device = std::filesystem::path(sysfsRoot) / "dev" / "block"
        / (std::to_string(major) + ":" + std::to_string(minor));
    // Returns whether the attribute could be read and puts its value in flag, so a missing file
    // differs from a readable "0".
    auto flagIn = [](const std::filesystem::path& folder, bool& flag) {
        std::ifstream in(folder / "removable");
        char c = 0;
        if (!(in >> c))
            return false;
        flag = c == '1';
        return true;
    };
    bool removable = false;
    if (flagIn(device, removable))
        return removable;
    std::error_code ec;
    // The entry under dev/block is a symbolic link. It must be resolved first, because the parent
    // of the link itself is dev/block, while the parent of a resolved partition such as sda/sda1
    // is its disk.
    const std::filesystem::path resolved = std::filesystem::canonical(device, ec);
    if (!ec && flagIn(resolved.parent_path(), removable)) // a partition: its disk
        return removable;
    return false;
}

String pathFromUrl(const String& text)
{
    const String trimmed = text.trimmed();
    // Only the test uses lower case; the path is cut from the original text, so its case survives.
    if (!trimmed.toLower().startsWith(L"file://")) {
        std::string plain = toUtf8(trimmed);
        std::replace(plain.begin(), plain.end(), '\\', '/');
        return String::fromUtf8(plain.data(), plain.size());
    }
    std::string rest = toUtf8(trimmed.mid(7));
    // Erases nine characters and keeps the slash: "localhost/tmp" becomes "/tmp".
    if (rest.compare(0, 10, "localhost/") == 0)
        rest.erase(0, 9);
    std::string decoded;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            decoded += rest[i];
            continue;
        }
        // A '%' needs two hex digits after it, otherwise the whole URL is refused. The check also
        // keeps stoi from throwing. "a%20b" decodes to "a b".
        if (i + 2 >= rest.size() || !std::isxdigit(static_cast<unsigned char>(rest[i + 1]))
            || !std::isxdigit(static_cast<unsigned char>(rest[i + 2])))
            return String();
        decoded += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    // A host name makes a network path.
    if (!decoded.empty() && decoded[0] != '/')
        decoded = "//" + decoded;
    // Runs after decoding, so a backslash written as %5C also becomes a slash.
    std::replace(decoded.begin(), decoded.end(), '\\', '/');
    return String::fromUtf8(decoded.data(), decoded.size());
}

bool diskFreeSpace(const String& folder, DiskSpace& space)
{
    struct statvfs vfs
    {
    };
    if (folder.empty() || ::statvfs(narrowPath(folder).c_str(), &vfs) != 0)
        return false;
    // The block counts are in units of f_frsize. f_bavail leaves out blocks reserved for
    // privileged users, which f_bfree includes. Widening before the multiplication prevents
    // overflow where the counts are 32 bits wide.
    space.freeBytesAvailable = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    space.totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    space.totalFreeBytes = static_cast<std::uint64_t>(vfs.f_bfree) * vfs.f_frsize;
    return true;
}

std::uint64_t freeBytes(const String& folder, bool* ok)
{
    DiskSpace space;
    const bool good = diskFreeSpace(folder, space);
    // Through ok the caller can tell a full disk from a failed query, as both return 0.
    if (ok)
        *ok = good;
    return good ? space.freeBytesAvailable : 0;
}

String formatSize(std::uint64_t bytes)
{
    // The shift drops a partial kilobyte. 1'572'864 bytes give 1536 / 1024 = "1.50 MB". Gigabytes
    // start at 1000 MB, so 1'048'576'000 bytes read "1.00 GB".
    const double megabytes = static_cast<double>(bytes >> 10) / 1024.0;
    if (megabytes < 1000.0)
        return FormatArgs(String("%1 MB")).argReal(megabytes, 'f', 2).str();
    return FormatArgs(String("%1 GB")).argReal(megabytes / 1000.0, 'f', 2).str();
}

namespace {

// Reads the mask from /proc because umask() can only report it by changing it, which would briefly
// affect files created by other threads. The value is octal; 022 is used when the line is not
// found.
mode_t processUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

} // namespace

bool resetToInheritedPermissions(const String& path)
{
    struct stat st
    {
    };
    const std::string native = narrowPath(path);
    if (::stat(native.c_str(), &st) != 0)
        return false;
    // With a mask of 022 a folder gets 0755 and a file 0644. Files lose any execute permission
    // they had.
    const mode_t base = S_ISDIR(st.st_mode) ? 0777 : 0666;
    return ::chmod(native.c_str(), base & ~processUmask()) == 0;
}

String moduleFileName()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? String() : fromNativePath(exe);
}

String nextVersionPath(const String& path)
{
    const String folder = parentPathOf(path);
    const String extension = extensionOf(path);
    const std::wstring stem = stemOf(path).ToStdWstring();
    std::size_t digits = stem.size();
    while (digits > 0 && stem[digits - 1] >= L'0' && stem[digits - 1] <= L'9')
        --digits;
    const std::wstring base = stem.substr(0, digits);
    unsigned long long number = 1;
    // At most 18 digits are converted, so stoull cannot overflow and there is room to count on.
    if (digits < stem.size() && stem.size() - digits < 19)
        number = std::stoull(stem.substr(digits));
    for (;;) {
        // Raised before the first test, so the path passed in is never the answer: "plan9.doc"
        // leads to "plan10.doc", and "plan.doc", starting from 1, to "plan2.doc".
        ++number;
        String name(base + std::to_wstring(number));
        name += extension;
        const String candidate = folder.empty() ? name : joinPath(folder, name);
        if (!pathExists(candidate))
            return candidate;
    }
}

} // namespace vork
