/*
 * Copies, moves, deletes and names files with POSIX calls and std::filesystem. The public
 * functions turn String paths into native ones and leave most of the work to the helpers in the
 * first unnamed namespace. Moves try rename first and fall back to copying and deleting when
 * source and target lie on different file systems. Single files are copied through a temporary
 * file, so a half-written target does not appear under the final name. GenerateTemporaryFileName
 * creates the file it names, whereas uniqueCopyName and uniqueNumberedName only look for a name
 * not in use.
 */
#include "vork/files/file_ops.h"

#include "platform/error_text/error_text.h"
#include "platform/files/atomic_save.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/regular_file.h"
#include "vork/files/paths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program. exploreFolder passes it on so that the started
// program inherits the environment.
extern char** environ;

namespace vork {

namespace fs = std::filesystem;

namespace {

// readChunk asks for this many bytes whatever the caller passes, so each buffer given to it must
// be at least this large.
constexpr std::size_t kChunk = 64 * 1024;

// Closes a descriptor on scope exit.
struct Fd
{
    int fd = -1;
    explicit Fd(int f)
        : fd(f)
    {
    }
    ~Fd()
    {
        // A failed open leaves -1 here, so the result of open can be wrapped before it is checked.
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same number twice, and by the second time it might belong to another
    // open file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// Success with got == 0 means the end of the file; false means a real error. A read interrupted by
// a signal is repeated.
bool readChunk(int fd, char* buffer, std::size_t& got)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, kChunk);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return true;
        }
        if (errno != EINTR)
            return false;
    }
}

// write may accept only part of the data: if it takes 60 of 100 bytes, the next pass offers the
// remaining 40 from the new position. False can therefore mean that some of the data was already
// written.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// UTIME_OMIT leaves the access time alone and sets only the modification time. The result is
// ignored, so a copy still counts as done when the time cannot be set.
void keepWriteTime(const struct stat& source, const std::string& target)
{
    const timespec times[2] = { { 0, UTIME_OMIT }, source.st_mtim };
    ::utimensat(AT_FDCWD, target.c_str(), times, 0);
}

// A rename changes the folder, not the file, so the folder must be synced for the new name to
// survive a power loss. A bare name such as "a.txt" has no parent and uses ".". Failure is ignored
// because the move itself has already happened.
void syncFolderOf(const std::string& path)
{
    const std::string folder
        = fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string();
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

// Copies one regular file through a temporary file beside the target, which takes the target's
// name only when complete: an existing target is replaced only by a complete copy, and a failed or
// killed copy leaves no partial target. Without overwrite an existing target is never replaced.
bool copyRegularFile(const std::string& source, const std::string& target, bool overwrite)
{
    Fd in(openRegularFile(source));
    struct stat st
    {
    };
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0)
        return false;
    std::error_code ec;
    // Checked before any data is copied. symlink_status does not follow links, so even a link that
    // points nowhere counts as an existing target.
    if (!overwrite && fs::symlink_status(target, ec).type() != fs::file_type::not_found)
        return false;
    char buffer[kChunk];
    std::size_t got = 0;
    try {
        // Errors from AtomicSave arrive as exceptions and become false below. Returning early on a
        // failed read skips the commit, so the target's name is not touched.
        platform::files::AtomicSave save { fs::path(target) };
        for (;;) {
            if (!readChunk(in.fd, buffer, got))
                return false;
            if (got == 0)
                break;
            save.write(buffer, got);
        }
        if (overwrite)
            save.commit();
        else
            save.commitNew();
    } catch (const std::exception&) {
        return false;
    }
    // This must follow the commit, since only then does the target path name the new file.
    keepWriteTime(st, target);
    return true;
}

std::string native(const String& path)
{
    return nativePath(path).string();
}

// Mixing in the process id keeps two processes apart even if the random device gives both the same
// value.
std::uint32_t randomSeed()
{
    std::random_device device;
    return device() ^ static_cast<std::uint32_t>(::getpid());
}

// The mask limits the value to 16 bits, so the text is four digits wide: 18 gives "0012".
String fourHex(unsigned value)
{
    return String::number(value & 0xFFFFu, 16).pad(4, L'0');
}

// Copies a file or folder tree to a new place; the destination must not exist.
bool copyTree(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found)
        return false;
    // The link itself is examined, not what it points to. A link to a file is therefore not
    // regular here and is recreated as a link by the recursive copy.
    const auto status = fs::symlink_status(source, ec);
    if (ec)
        return false;
    if (fs::is_regular_file(status))
        return copyRegularFile(source.string(), target.string(), false);
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        // The target did not exist at the start, so removing it deletes only what this copy made.
        fs::remove_all(target, ec);
        return false;
    }
    return true;
}

// Moves a file or folder tree; across file systems by a copy and a delete.
bool moveTree(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    // rename would silently replace an existing file, so the target has to be ruled out first.
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found)
        return false;
    if (::rename(source.c_str(), target.c_str()) == 0)
        return true;
    // errno must be read before another call can change it. Only EXDEV, a target on another file
    // system, leads to a copy; other errors are final.
    if (errno != EXDEV || !copyTree(source, target))
        return false;
    // The source is deleted only after the copy is complete. If deleting fails, the result is
    // false although the copy stays in place.
    fs::remove_all(source, ec);
    return !ec;
}

// A space becomes "%20", while slashes stay so the result still reads as a path. The unsigned type
// matters: a negative char would be an invalid argument to isalnum and a wrong index into digits.
std::string percentEncoded(const std::string& path)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-_.~", c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and HOME is used
// instead. An empty result means that there is no place for a trash folder.
fs::path trashFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return fs::path(data) / "Trash";
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    return fs::path(home) / ".local/share/Trash";
}

// Moves a file or folder to the desktop trash, with its trash information file.
bool moveToTrash(const String& path)
{
    std::error_code ec;
    // The information file records the full path, so a relative one is completed against the
    // current folder first.
    const fs::path source = fs::absolute(nativePath(path), ec);
    if (ec || fs::symlink_status(source, ec).type() == fs::file_type::not_found)
        return false;
    const fs::path trash = trashFolder();
    if (trash.empty())
        return false;
    fs::create_directories(trash / "files", ec);
    fs::create_directories(trash / "info", ec);
    const std::string name = source.filename().string();
    for (int attempt = 1; attempt < 10000; ++attempt) {
        // The second "a.txt" in the trash is stored as "a.txt.2", the third as "a.txt.3", and so
        // on.
        const std::string candidate = attempt == 1 ? name : name + "." + std::to_string(attempt);
        const fs::path info = trash / "info" / (candidate + ".trashinfo");
        const fs::path stored = trash / "files" / candidate;
        if (fs::symlink_status(stored, ec).type() != fs::file_type::not_found)
            continue;
        // O_EXCL makes creating the information file the claim on the name: if another process has
        // taken it, the open fails with EEXIST and the next number is tried.
        Fd fd(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const std::time_t now = std::time(nullptr);
        std::tm tm {};
        localtime_r(&now, &tm);
        char date[32];
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
        const std::string text
            = "[Trash Info]\nPath=" + percentEncoded(source.string()) + "\nDeletionDate=" + date + "\n";
        // The information is written before the move, so an item does not arrive in the trash
        // without its origin. If either step fails, the information file is removed again.
        if (!writeAll(fd.fd, text.data(), text.size()) || !moveTree(source, stored)) {
            ::unlink(info.c_str());
            return false;
        }
        return true;
    }
    return false;
}

// A child that has ended stays as a zombie until it is waited for. The detached thread does that,
// so the caller need not block while the program runs.
void reapLater(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    }).detach();
}

} // namespace

String tempFolder()
{
    const char* dir = std::getenv("TMPDIR");
    String folder = dir && *dir ? String::fromUtf8(dir, std::strlen(dir)) : String(L"/tmp");
    // The result ends in a slash whether or not TMPDIR does: "/var/tmp" becomes "/var/tmp/".
    if (!folder.endsWith(L"/"))
        folder += L"/";
    return folder;
}

String GenerateTemporaryFileName(const String& prefix, const String& folder)
{
    const String dir = folder.empty() ? tempFolder() : folder;
    // At most three characters are used, and separators are replaced so the prefix cannot name
    // another folder: "a/bcd" becomes "a_b".
    String head = prefix.mid(0, 3);
    head.Replace(L"/", L"_");
    head.Replace(L"\\", L"_");
    // Shared by all threads, so simultaneous calls draw different numbers; the random start makes
    // clashes with other processes less likely.
    static std::atomic<std::uint32_t> counter { randomSeed() };
    int error = EEXIST;
    for (unsigned attempt = 0; attempt < 0x10000u; ++attempt) {
        unsigned number = counter.fetch_add(1) & 0xFFFFu;
        // Zero comes up once in 65536 draws and is not used as a number.
        if (number == 0)
            continue;
        const String path = joinPath(dir, head + fourHex(number) + L".tmp");
        // O_EXCL checks and creates in one step. The empty file stays and holds the name, so the
        // caller has to overwrite or delete it.
        const int fd = ::open(native(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        error = errno;
        // Only a name already in use is worth another number; an error such as a missing folder
        // would come back each time.
        if (error != EEXIST)
            break;
    }
    throw WinApiException(translate("GenerateTemporaryFileName()"), platform::error_text::fromErrno(error));
}

bool isFolderWritable(const String& folder)
{
    const String path = GenerateTemporaryFileName(translate("tst"), folder);
    std::ofstream stream(nativePath(path), std::ios::binary | std::ios::trunc);
    if (!stream.good())
        return false;
    stream.close();
    deleteFile(path);
    return true;
}

bool copyFile(const String& source, const String& target, bool overwrite)
{
    if (source.empty() || target.empty())
        return false;
    return copyRegularFile(native(source), native(target), overwrite);
}

bool moveFile(const String& source, const String& target, std::uint32_t flags)
{
    if (source.empty() || target.empty())
        return false;
    const std::string from = native(source);
    const std::string to = native(target);
    // rename replaces an existing target file in one step, so the target is overwritten here
    // without being asked about.
    if (::rename(from.c_str(), to.c_str()) == 0) {
        syncFolderOf(to);
    } else {
        struct stat st
        {
        };
        // errno is tested first because stat may overwrite it. Only regular files are moved across
        // file systems here; folders fail.
        if (errno != EXDEV || ::stat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        // The source is unlinked only once the complete copy carries the target's name.
        if (!copyRegularFile(from, to, true) || ::unlink(from.c_str()) != 0)
            return false;
    }
    if (flags & MoveResetPermissions)
        resetToInheritedPermissions(target);
    return true;
}

bool deleteFile(const String& path)
{
    return !path.empty() && ::unlink(native(path).c_str()) == 0;
}

bool deleteTree(const String& path, bool toRecycleBin)
{
    if (path.empty())
        return false;
    if (toRecycleBin)
        return moveToTrash(path);
    std::error_code ec;
    const fs::path p = nativePath(path);
    // remove_all treats a missing path as success, so it is checked separately to report false.
    if (fs::symlink_status(p, ec).type() == fs::file_type::not_found)
        return false;
    fs::remove_all(p, ec);
    return !ec;
}

// Works through the whole list even after a failure and returns true only if each item succeeded.
// The last parameter is unnamed and has no effect, and an empty source list counts as success.
bool shellFileOperation(
    int kind, const std::vector<String>& sources, const std::vector<String>& targets, bool)
{
    if (sources.empty())
        return true;
    if (kind == FileOpDelete) {
        bool all = true;
        // The call stands left of && so that it still runs after an earlier item has failed.
        for (const auto& source : sources)
            all = moveToTrash(source) && all;
        return all;
    }
    // Either one target serves all sources, or there is exactly one target for each source.
    if (targets.empty() || (targets.size() > 1 && targets.size() != sources.size()))
        return false;
    bool all = true;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const fs::path source = nativePath(sources[i]);
        fs::path target;
        if (targets.size() > 1) {
            target = nativePath(targets[i]);
        } else {
            target = nativePath(targets[0]);
            std::error_code ec;
            // Several sources, or an existing folder, make the target a folder (created when missing).
            if (sources.size() > 1 || fs::is_directory(target, ec)) {
                fs::create_directories(target, ec);
                // With one source "a.txt", an existing folder "out" gives "out/a.txt"; if "out" is
                // missing, it becomes the new name itself.
                target /= source.filename();
            }
        }
        std::error_code ec;
        if (!target.parent_path().empty())
            fs::create_directories(target.parent_path(), ec);
        // A rename is handled as a move, and each remaining kind as a copy. Both helpers refuse an
        // existing target, so nothing is overwritten.
        const bool done = kind == FileOpMove || kind == FileOpRename ? moveTree(source, target)
                                                                     : copyTree(source, target);
        all = done && all;
    }
    return all;
}

bool moveFilesTo(const std::vector<String>& paths, const String& targetFolder, bool flag)
{
    return shellFileOperation(FileOpMove, paths, { targetFolder }, flag);
}

bool exploreFolder(const String& path)
{
    if (!isDirectory(path))
        return false;
    const std::string folder = native(path);
    // argv takes pointers to non-const char, so the program name is a local array and not a
    // literal.
    char program[] = "xdg-open";
    char* argv[] = { program, const_cast<char*>(folder.c_str()), nullptr };
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // True means that the program was started, not that it managed to show the folder.
    reapLater(pid);
    return true;
}

// A file that cannot be read gives an empty list, just like an empty file.
std::list<String> readLines(const String& path)
{
    std::list<String> lines;
    std::string bytes;
    if (!readRegularFile(nativePath(path), bytes))
        return lines;
    std::istringstream file(std::move(bytes));
    std::string line;
    while (std::getline(file, line)) {
        // getline removes only the line feed, so the carriage return of a Windows line ending is
        // dropped here. "a\r\nb\r\n" gives "a" and "b", with no empty line at the end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(String::fromUtf8(line.data(), line.size()));
    }
    return lines;
}

namespace {

// Splits a path into its stem and all the extensions of its last element ("a/report.tar.gz" gives
// "a/report" and ".tar.gz"). A name that is all extension (".profile") stays the stem.
void splitExtensions(const String& path, String& stem, String& extensions)
{
    stem = path;
    extensions.clear();
    for (;;) {
        const String ext = extensionOf(stem);
        if (ext.empty() || ext.length() >= fileNameOf(stem).length())
            return;
        // Extensions are found from the back, so each goes in front: ".gz" first, then ".tar"
        // makes ".tar.gz". The stem gets shorter on each pass, which ends the loop.
        extensions = ext + extensions;
        stem = stem.mid(0, stem.length() - ext.length());
    }
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

} // namespace

// "report.txt" becomes "report (1).txt", and "report (2).txt" becomes "report (3).txt" instead of
// gaining a second number. The given path itself is not tested for being free.
String uniqueCopyName(const String& path)
{
    String stem;
    String extensions;
    splitExtensions(path, stem, extensions);
    std::uint64_t number = 1;
    const std::size_t n = stem.length();
    // Three characters are the least that can hold a number in parentheses, as in "(1)".
    if (n >= 3 && stem[n - 1] == L')') {
        std::size_t open = n - 1;
        while (open > 0 && isDigit(stem[open - 1].GetValue()))
            --open;
        // At least one digit must stand between the parentheses, so "x ()" is kept whole. For "x
        // (12)" open ends at 3, the index of the first digit.
        if (open > 0 && open < n - 1 && stem[open - 1] == L'(') {
            bool ok = true;
            number = stem.mid(open, n - 1 - open).toUInt64(&ok, 10) + 1;
            // Cutting at the parenthesis leaves "x ", and trimming removes the blank that the new
            // suffix adds again.
            stem = stem.mid(0, open - 1).trimmed();
        }
    }
    for (;; ++number) {
        const String candidate
            = stem + L" (" + String::number(static_cast<unsigned long long>(number)) + L")" + extensions;
        // Nothing is created here, so the name is known to be free only at the moment of this
        // check.
        if (!pathExists(candidate))
            return candidate;
    }
}

String uniqueNumberedName(const String& path)
{
    String stem;
    String extensions;
    splitExtensions(path, stem, extensions);
    // Digits are counted in the last path element only, so a number at the end of a folder name is
    // not touched.
    const String name = fileNameOf(stem);
    std::size_t digits = 0;
    while (digits < name.length() && isDigit(name[name.length() - 1 - digits].GetValue()))
        ++digits;
    std::uint64_t number = 0;
    // "scan007.png" continues with "scan008.png", while "scan.png" starts at "scan000.png". A name
    // made only of digits is kept as the stem, so "123" gives "123000".
    if (digits > 0 && digits < name.length()) {
        number = std::uint64_t(stem.mid(stem.length() - digits).toUInt(nullptr, 10)) + 1;
        stem = stem.mid(0, stem.length() - digits);
    }
    for (;; ++number) {
        const String candidate
            = stem + String::number(static_cast<unsigned long long>(number)).pad(3, L'0') + extensions;
        if (!pathExists(candidate))
            return candidate;
    }
}

} // namespace vork
