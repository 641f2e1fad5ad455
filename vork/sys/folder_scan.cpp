// Folder scans with opendir/readdir, classified like the Win32 find functions: a missing folder
// fails the scan, other errors are reported and count as an empty listing.
#include "vork/sys/folder_scan.h"

#include "platform/error_text/error_text.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/sys/wildcard.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cwctype>
#include <set>
#include <utility>

namespace vork {

namespace {

// Builds a flat list of full file paths from a folder or a folder tree, and can then thin it out
// by name. scanFolder sets up one Scan, whose scan() tidies the path, has list() read the folder
// once for files and, if recursive, once more for sub-folders, and then calls itself on each of
// those. findFiles runs this into a list of its own before filtering, and listFiles forwards to
// it. A stop request or a missing folder travels up through every level as false, while other
// errors leave only as messages.
enum class Kind { files, folders };
// failed ends the whole scan; ok can also stand for a listing cut short by an error that was
// already reported.
enum class Listing { ok, failed };

// State shared by all levels of one scan. The callbacks are held by reference, so a Scan must not
// outlive the call that supplied them.
struct Scan
{
    const std::atomic<bool>* keepRunning;
    const ScanErrorCallback& onError;
    const ScanProgressCallback& onProgress;
    // Device and inode together identify a folder, because inode numbers repeat across devices.
    std::set<std::pair<dev_t, ino_t>> visited;

    // Relaxed order is enough because the flag publishes no other data.
    bool running() const { return !keepRunning || keepRunning->load(std::memory_order_relaxed); }
    void progress() const
    {
        if (onProgress)
            onProgress();
    }
    void report(const String& message) const
    {
        if (onError)
            onError(message);
    }
    void reportError(const String& folder, int error) const
    {
        std::uint32_t code = platform::error_text::fromErrno(error);
        report(
            FormatArgs(translate("An error occurred whilst attempting to scan \"%1\".\nWin32 error (%2): %3"))
                .arg(folder)
                .argNumber(code)
                .arg(winErrorText(code))
                .str());
    }

    // Lists the entries of one kind of the folder (which ends in a separator) into out.
    Listing list(const String& folder, Kind kind, std::list<String>& out)
    {
        if (!running())
            return Listing::failed;
        std::string native = nativePath(folder).string();
        DIR* dir = ::opendir(native.c_str());
        if (!dir) {
            // Saved at once, since the calls that build and deliver the message may change errno.
            int error = errno;
            // This also applies to sub-folders: one that disappears between its parent's listing
            // and its own ends the whole scan.
            if (error == ENOENT || error == ENOTDIR) {
                report(FormatArgs(translate("Folder not found \"%1\".\n")).arg(folder).str());
                return Listing::failed;
            }
            reportError(folder, error);
            return Listing::ok;
        }
        Listing result = Listing::ok;
        for (;;) {
            // readdir returns null both at the end and on an error, and leaves errno alone at the
            // end, so only a value cleared beforehand tells the two apart.
            errno = 0;
            dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0)
                    reportError(folder, errno); // end with what was listed
                break;
            }
            progress();
            if (!running()) {
                result = Listing::failed;
                // Leaves the loop instead of returning so that closedir still runs.
                break;
            }
            const char* name = entry->d_name;
            if ((name[0] == '.' && name[1] == 0) || (name[0] == '.' && name[1] == '.' && name[2] == 0))
                continue;
            // Flags 0 follow links, so a link to a folder counts as a folder. Whatever is not a
            // directory, devices and sockets included, counts as a file.
            struct stat info;
            if (::fstatat(::dirfd(dir), name, &info, 0) != 0)
                continue; // a dangling link or an entry that vanished
            bool isFolder = S_ISDIR(info.st_mode);
            if ((kind == Kind::folders) == isFolder)
                out.push_back(folder + String::fromUtf8(name, std::char_traits<char>::length(name)));
        }
        ::closedir(dir);
        return result;
    }

    bool scan(const String& path, std::list<String>& result, bool recursive)
    {
        // Trailing blanks and zero characters go before the separator is added: "docs\new "
        // becomes "docs/new/". An empty text stays empty.
        std::wstring text = path.ToStdWstring();
        while (!text.empty() && (text.back() == 0 || std::iswspace(wint_t(text.back()))))
            text.pop_back();
        for (wchar_t& c : text)
            if (c == L'\\')
                c = L'/';
        if (!text.empty() && text.back() != L'/')
            text += L'/';
        const String folder(text);
        // If /a/b links back to /a, entering /a/b finds the pair stored for /a and returns without
        // listing, which ends the loop. When stat fails, list() still runs and reports the reason.
        if (recursive) {
            struct stat info;
            if (::stat(nativePath(folder).c_str(), &info) == 0
                && !visited.insert({ info.st_dev, info.st_ino }).second)
                return true; // already scanned through another path
        }
        if (list(folder, Kind::files, result) == Listing::failed)
            return false;
        if (!recursive)
            return true;
        // Sub-folders are collected in full first, so no directory stays open during the
        // recursion.
        std::list<String> folders;
        if (list(folder, Kind::folders, folders) == Listing::failed)
            return false;
        for (const String& sub : folders) {
            progress();
            if (!running())
                return false;
            if (!scan(sub, result, true))
                return false;
        }
        return true;
    }
};

} // namespace

// A scan that fails midway leaves the paths found so far in result.
bool scanFolder(const String& folder, std::list<String>& result, bool recursive,
    const std::atomic<bool>* keepRunning, const ScanErrorCallback& onError,
    const ScanProgressCallback& onProgress)
{
    Scan scan { keepRunning, onError, onProgress, {} };
    return scan.scan(folder, result, recursive);
}

bool findFiles(const String& folder, const String& pattern, std::list<String>& result, bool recursive,
    const std::atomic<bool>* keepRunning, const ScanErrorCallback& onError,
    const ScanProgressCallback& onProgress)
{
    // A separate list keeps result untouched on failure and keeps entries it already held out of
    // the filter.
    std::list<String> found;
    if (!scanFolder(folder, found, recursive, keepRunning, onError, onProgress))
        return false;
    Wildcard wildcard(pattern);
    for (auto it = found.begin(); it != found.end();) {
        if (wildcard.match(fileNameOf(*it)))
            ++it;
        else
            it = found.erase(it);
    }
    // Moves the list nodes over without copying the strings.
    result.splice(result.end(), found);
    return true;
}

bool listFiles(const String& folder, const String& pattern, std::list<String>& result, bool recursive)
{
    return findFiles(folder, pattern, result, recursive, nullptr);
}

} // namespace vork
