// The namespace's folders. An item is one byte of kind and its data: 'K' a user folder (one byte: 0
// home, 1 Documents, 2 Downloads), 'M' a mount point (its path), 'F' a folder entry (its name), 'C'
// the Computer and 'N' the Network folder (no data). Absolute lists begin with a 'K' or 'M' item,
// or with 'C' or 'N' followed by at most one 'M' item; every item after that is an 'F' item.
#include "platform/shell/shell.h"

#include "platform/codepage/codepage.h"
#include "platform/com/activation.h"
#include "platform/error_text/error_text.h"
#include "platform/files/mount_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace platform::shell {
namespace {

using com::ComPtr;
using com::E_FAIL;
using com::E_INVALIDARG;
using com::E_NOINTERFACE;
using com::E_OUTOFMEMORY;
using com::E_POINTER;
using com::HRESULT_FROM_WIN32;
using com::IUnknown;
using com::S_FALSE;
using com::S_OK;

constexpr char kindUser = 'K';
constexpr char kindMount = 'M';
constexpr char kindEntry = 'F';
constexpr char kindComputer = 'C';
constexpr char kindNetwork = 'N';
// Win32 error numbers; they pass through HRESULT_FROM_WIN32 before they are returned.
constexpr std::uint32_t errorFileNotFound = 2;
constexpr std::uint32_t errorDirectory = 267;
constexpr std::uint32_t errorAlreadyExists = 183;

// One decoded list item: the first byte after the size field and the bytes behind it. The
// defaulted ordering compares kind first and data second, which compareItems uses for lists
// without a path.
struct Item
{
    char kind = 0;
    std::string data;
    friend bool operator==(const Item&, const Item&) = default;
    friend auto operator<=>(const Item&, const Item&) = default;
};
using Items = std::vector<Item>;

std::wstring wide(const std::string& utf8)
{
    return codepage::toWide(codepage::utf8, utf8);
}

std::string narrow(const std::wstring& text)
{
    return codepage::fromWide(codepage::utf8, text);
}

HRESULT errnoResult(int error)
{
    return HRESULT_FROM_WIN32(error_text::fromErrno(error));
}

// ---- user folders and mounts ----------------------------------------------------------------

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A folder named in user-dirs.dirs (XDG_DOCUMENTS_DIR="$HOME/Documents"), else the home folder.
std::string userDirectory(const char* key)
{
    const std::string home = environment("HOME");
    std::string config = environment("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated as if it were unset.
    if (config.empty() || config[0] != '/')
        config = home.empty() ? std::string() : home + "/.config";
    if (!config.empty()) {
        std::ifstream file(config + "/user-dirs.dirs");
        const std::string prefix = std::string(key) + "=\"";
        std::string line;
        while (std::getline(file, line)) {
            // The key must start the line, so commented or indented lines do not match. The first
            // matching line decides: every way on from here leaves the loop.
            if (line.rfind(prefix, 0) != 0)
                continue;
            const auto end = line.rfind('"');
            // When the closing quote is missing, rfind finds the opening one, which is the last
            // character of the prefix, so end is prefix.size() - 1.
            if (end == std::string::npos || end < prefix.size())
                break;
            std::string value = line.substr(prefix.size(), end - prefix.size());
            // substr(5) drops "$HOME": with a home of /home/u, the value "$HOME/Docs" becomes
            // "/home/u/Docs". A value that is neither this nor absolute falls back to the home
            // folder.
            if (value.rfind("$HOME", 0) == 0 && !home.empty())
                return home + value.substr(5);
            if (value.rfind("/", 0) == 0)
                return value;
            break;
        }
    }
    return home;
}

// Maps the data byte of a 'K' item to a directory. The result is empty when the byte is unknown or
// HOME gives nothing to build on, and pathOf turns that into "no path".
std::string userFolderPath(std::uint8_t which)
{
    switch (which) {
    case 0:
        return environment("HOME");
    case 1:
        return userDirectory("XDG_DOCUMENTS_DIR");
    case 2:
        return userDirectory("XDG_DOWNLOAD_DIR");
    default:
        return {};
    }
}

// A user folder that user-dirs.dirs does not name is the home folder, and is called so.
const wchar_t* userFolderLabel(std::uint8_t which)
{
    static const wchar_t* const labels[] = { L"Home", L"Documents", L"Downloads" };
    if (which > 0 && which < 3 && userFolderPath(which) == userFolderPath(0))
        return labels[0];
    return which < 3 ? labels[which] : L"";
}

bool isDirectory(const std::string& path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool systemTree(const std::string& path)
{
    static const char* const trees[]
        = { "/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/etc", "/var/lib" };
    // Removable media are mounted below /run, so this exception has to come before the loop, where
    // "/run" would match them.
    if (path.rfind("/run/media/", 0) == 0)
        return false;
    for (const char* tree : trees) {
        const std::size_t n = std::strlen(tree);
        // The character after the match must end a name: "/dev" and "/dev/shm" match, "/devel"
        // does not.
        if (path.compare(0, n, tree) == 0 && (path.size() == n || path[n] == '/'))
            return true;
    }
    return false;
}

bool networkFileSystem(const std::string& type)
{
    static const char* const types[] = { "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph",
        "9p", "fuse.sshfs", "sshfs", "davfs", "fuse.davfs2", "fuse.glusterfs", "glusterfs" };
    for (const char* t : types)
        if (type == t)
            return true;
    return false;
}

bool virtualFolder(char kind)
{
    return kind == kindComputer || kind == kindNetwork;
}

// ---- items ----------------------------------------------------------------------------------

bool validName(const std::string& name)
{
    // A name has to be exactly one path component. pathOf joins names without looking at them
    // again, so a ".." or a slash let through here would lead out of the folder the list
    // describes.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

// Whether the items make an absolute list of this namespace (see the top of the file).
bool validAbsolute(const Items& items)
{
    // Ends up as the index of the first item that must be an 'F' item: 1 after a lone root, 2 for
    // 'C' followed by a mount point. An empty list is the Desktop and is valid.
    std::size_t i = 0;
    if (items.empty())
        return true;
    const Item& first = items[0];
    if (first.kind == kindUser) {
        // The limit of 2 also keeps the byte within the three-entry name table that iconNameOf
        // indexes without a check. The cast matters where char is signed, since 0xFF would
        // otherwise pass as -1.
        if (first.data.size() != 1 || static_cast<std::uint8_t>(first.data[0]) > 2)
            return false;
        i = 1;
    } else if (virtualFolder(first.kind)) {
        if (!first.data.empty())
            return false;
        i = 1;
        if (items.size() > 1) {
            if (items[1].kind != kindMount || items[1].data.empty() || items[1].data[0] != '/')
                return false;
            i = 2;
        }
    } else if (first.kind == kindMount && !first.data.empty() && first.data[0] == '/') {
        i = 1;
    } else {
        return false;
    }
    for (; i < items.size(); ++i)
        if (items[i].kind != kindEntry || !validName(items[i].data))
            return false;
    return true;
}

// The items of a list; false when it is not a list this namespace makes (a relative list is only
// split into its items: its caller checks the absolute list it makes part of).
bool itemsOf(const ITEMIDLIST* list, Items& out, bool relative)
{
    out.clear();
    if (!list)
        return false;
    for (const ITEMIDLIST* item = list; ILItemSize(item) != 0; item = ILGetNext(item)) {
        // Two bytes of size and one of kind are the least an item can have; with less, bytes[0]
        // below would read from an empty view.
        if (ILItemSize(item) < 3)
            return false;
        const std::string_view bytes = ILItemBytes(item);
        out.push_back({ bytes[0], std::string(bytes.substr(1)) });
    }
    return relative || validAbsolute(out);
}

ITEMIDLIST* listOf(const Items& items)
{
    // Starts from a bare terminator and appends one item per round. ILCombine builds a new block,
    // and reset frees the old one only after it has been copied. The caller owns the result; null
    // means that memory ran out or that an item was too large.
    IdListPtr list(ILAlloc(2));
    for (const Item& item : items) {
        IdListPtr one(ILMakeItem(std::string(1, item.kind) + item.data));
        if (!one || !list)
            return nullptr;
        list.reset(ILCombine(list.get(), one.get()));
    }
    return list.release();
}

std::optional<std::string> pathOf(const Items& items)
{
    // A leading 'C' or 'N' item only says where the mount point was reached from and adds nothing
    // to the path; alone it has none. 'N', 'M' /mnt/nas, 'F' a.txt gives "/mnt/nas/a.txt".
    const std::size_t start = !items.empty() && virtualFolder(items[0].kind) ? 1 : 0;
    if (items.size() <= start)
        return std::nullopt;
    const Item& root = items[start];
    // Reads data[0] without a check, so the items must have passed validAbsolute or been built to
    // its rules.
    std::string path = root.kind == kindUser ? userFolderPath(static_cast<std::uint8_t>(root.data[0])) : root.data;
    if (path.empty())
        return std::nullopt;
    for (std::size_t i = start + 1; i < items.size(); ++i) {
        // The root mount "/" already ends in a slash; adding another would give "//etc", which
        // would not compare equal to "/etc".
        if (path.back() != '/')
            path += '/';
        path += items[i].data;
    }
    return path;
}

// Splits a path into its names, resolving "." and ".."; false when ".." would leave the start.
bool splitPath(const std::string& path, std::vector<std::string>& names)
{
    names.clear();
    std::size_t start = 0;
    // Works on the text alone and does not consult links on disk: "/a/./b/../c" gives a, c. The
    // last round sets start to size + 1, which ends the loop, and empty names from doubled or
    // trailing slashes are skipped.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(start, end - start);
        if (name == "..") {
            if (names.empty())
                return false;
            names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = end + 1;
    }
    return true;
}

// The items of an absolute path: the longest mount point that holds it, then its names.
bool lexicalItems(const std::string& text, Items& out)
{
    std::vector<std::string> names;
    if (text.empty() || text[0] != '/' || !splitPath(text, names))
        return false;
    // Rebuilt from the resolved names, so that "/mnt//data/." compares equal to the mount point
    // "/mnt/data".
    std::string path;
    for (const std::string& n : names)
        path += "/" + n;
    if (path.empty())
        path = "/";
    // Comparing with a slash appended keeps /mnt/data from claiming /mnt/database. With "/" and
    // "/mnt/data" mounted, "/mnt/data/x" takes the longer one.
    std::string mount = "/";
    for (const std::string& m : mountPoints())
        if (m.size() > mount.size() && (path == m || path.compare(0, m.size() + 1, m + "/") == 0))
            mount = m;
    out.clear();
    out.push_back({ kindMount, mount });
    std::vector<std::string> mountNames;
    splitPath(mount, mountNames);
    // Skips the names the mount point already covers: for /mnt/data/x under /mnt/data that is two
    // of three, leaving the single entry x.
    for (std::size_t i = mountNames.size(); i < names.size(); ++i)
        out.push_back({ kindEntry, names[i] });
    return true;
}

HRESULT attributesOf(const Items& items, ULONG& out)
{
    // The Desktop, Computer and Network have no directory behind them, so they get fixed
    // attributes without SFGAO_FILESYSTEM.
    if (items.empty() || (items.size() == 1 && virtualFolder(items[0].kind))) {
        out = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
        return S_OK;
    }
    const std::optional<std::string> path = pathOf(items);
    if (!path)
        return E_FAIL;
    struct stat st;
    // lstat is the second try for a link whose target is gone: stat fails, but the link itself
    // exists and gets the attributes of a file. When both fail, errno is that of lstat.
    if (::stat(path->c_str(), &st) != 0 && ::lstat(path->c_str(), &st) != 0)
        return errnoResult(errno);
    // A list of a single item names a user folder or a mount point, so anything but a directory
    // there is an error; in longer lists it is taken as a file.
    if (S_ISDIR(st.st_mode))
        out = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
    else if (items.size() > 1)
        out = SFGAO_FILESYSTEM | SFGAO_STREAM;
    else
        return HRESULT_FROM_WIN32(errorDirectory);
    // Entry names are never empty in a valid list, so data[0] exists. Only 'F' items can be
    // hidden, not a mount point with a dot in front.
    if (items.back().kind == kindEntry && items.back().data[0] == '.')
        out |= SFGAO_HIDDEN;
    return S_OK;
}

HRESULT displayNameOf(const Items& items, DWORD flags, std::wstring& out)
{
    const bool parsing = (flags & SHGDN_FORPARSING) != 0;
    if (items.empty()) {
        if (parsing)
            return E_FAIL; // the Desktop has no path
        out = L"Desktop";
        return S_OK;
    }
    const std::optional<std::string> path = pathOf(items);
    const Item& last = items.back();
    if (virtualFolder(last.kind)) {
        if (parsing)
            return E_FAIL; // no path
        out = last.kind == kindComputer ? L"Computer" : L"Network";
        return S_OK;
    }
    if (last.kind == kindEntry) {
        // An entry shows its full path for parsing, unless SHGDN_INFOLDER asks for the name
        // relative to its folder, and for the address bar in every case. Otherwise the bare name
        // is enough.
        if ((parsing && !(flags & SHGDN_INFOLDER)) || (flags & SHGDN_FORADDRESSBAR)) {
            if (!path)
                return E_FAIL;
            out = wide(*path);
        } else {
            out = wide(last.data);
        }
        return S_OK;
    }
    // For a root item SHGDN_INFOLDER makes no difference: its parsing name is the full path, since
    // its parent has no path to be relative to.
    if (parsing) {
        if (!path)
            return E_FAIL;
        out = wide(*path);
    } else if (last.kind == kindUser) {
        out = userFolderLabel(static_cast<std::uint8_t>(last.data[0]));
    } else {
        // "/mnt/data" is shown as "data". For "/" nothing follows the last slash, hence the fixed
        // label.
        const std::size_t slash = last.data.find_last_of('/');
        out = last.data == "/" ? std::wstring(L"File System") : wide(last.data.substr(slash + 1));
    }
    return S_OK;
}

int compareItems(const Items& a, const Items& b)
{
    const std::optional<std::string> pa = pathOf(a);
    const std::optional<std::string> pb = pathOf(b);
    // Paths come first, so different lists for one place are equal: 'K' with byte 1 matches the
    // mount point and entries that spell out the same Documents directory. Names compare byte by
    // byte, so case counts.
    if (pa && pb)
        return pa->compare(*pb) < 0 ? -1 : (*pa == *pb ? 0 : 1);
    if (a == b)
        return 0;
    return a < b ? -1 : 1;
}

HRESULT setName(STRRET* name, const std::wstring& text)
{
    // The terminator is copied along. The block passes to the caller in the STRRET and is released
    // with CoTaskMemFree, as takeStrRet does.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    auto* copy = static_cast<wchar_t*>(com::CoTaskMemAlloc(bytes));
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, text.c_str(), bytes);
    name->uType = STRRET::WSTR;
    name->pOleStr = copy;
    return S_OK;
}

// ---- enumerators --------------------------------------------------------------------------------

class ListEnum : public com::ObjectRoot, public IEnumIDList
{
public:
    // Takes the complete bytes of each item, kind first, so Next only has to wrap them with
    // ILMakeItem. The set is fixed when the enumerator is made; later mounts do not show up in it.
    explicit ListEnum(std::vector<std::string> itemBytes)
        : items_(std::move(itemBytes))
    {
    }
    IUnknown* GetInterface(REFIID iid) { return com::interfaceOf<IEnumIDList>(this, iid); }
    HRESULT Next(ULONG count, ITEMIDLIST** out, ULONG* fetched) override
    {
        if (!out)
            return E_POINTER;
        ULONG n = 0;
        while (n < count && next_ < items_.size())
            out[n++] = ILMakeItem(items_[next_++]);
        if (fetched)
            *fetched = n;
        // S_FALSE tells the caller that fewer items came than were asked for, even if some did;
        // the number in fetched says how many entries of out were filled.
        return n == count ? S_OK : S_FALSE;
    }

private:
    std::vector<std::string> items_;
    std::size_t next_ = 0;
};

// Reads the directory while Next is being called, so the position lives in the DIR stream. The
// object owns that stream and closes it in its destructor.
class DirectoryEnum : public com::ObjectRoot, public IEnumIDList
{
public:
    DirectoryEnum(DIR* dir, DWORD flags)
        : dir_(dir)
        , flags_(flags)
    {
    }
    ~DirectoryEnum() { ::closedir(dir_); }
    IUnknown* GetInterface(REFIID iid) { return com::interfaceOf<IEnumIDList>(this, iid); }
    HRESULT Next(ULONG count, ITEMIDLIST** out, ULONG* fetched) override
    {
        if (!out)
            return E_POINTER;
        ULONG n = 0;
        while (n < count) {
            const dirent* entry = ::readdir(dir_);
            if (!entry)
                break;
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            if (name[0] == '.' && !(flags_ & SHCONTF_INCLUDEHIDDEN))
                continue;
            bool folder = entry->d_type == DT_DIR;
            // The directory entry does not say what a link points to, and some file systems give
            // no type at all. Flag 0 makes fstatat follow the link, so a link to a folder is
            // listed as a folder; if the call fails, the entry counts as a file.
            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                struct stat st;
                folder = ::fstatat(::dirfd(dir_), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
            }
            // Each entry needs the flag of its own sort: a folder is skipped without
            // SHCONTF_FOLDERS, a file without SHCONTF_NONFOLDERS. Skipped entries do not count
            // towards n.
            if (folder ? !(flags_ & SHCONTF_FOLDERS) : !(flags_ & SHCONTF_NONFOLDERS))
                continue;
            out[n++] = ILMakeItem(std::string(1, kindEntry) + name);
        }
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }

private:
    DIR* dir_;
    DWORD flags_;
};

// ---- folders ------------------------------------------------------------------------------------

// A folder at an absolute list (empty for the Desktop).
class Folder : public com::ObjectRoot, public IShellFolder, public IPersistFolder2
{
public:
    // The items must already be valid as an absolute list; nothing here checks them again.
    // BindToObject passes only what absoluteOf accepted.
    explicit Folder(Items base)
        : base_(std::move(base))
    {
    }
    IUnknown* GetInterface(REFIID iid)
    {
        if (base_.empty())
            return com::interfaceOf<IShellFolder>(this, iid); // the Desktop does not know a list of its own
        return com::interfaceOf<IShellFolder, IPersistFolder2>(this, iid);
    }

    HRESULT ParseDisplayName(
        void*, void*, const wchar_t* name, ULONG* eaten, ITEMIDLIST** list, ULONG* attributes) override
    {
        if (!list)
            return E_POINTER;
        *list = nullptr;
        if (!name)
            return E_INVALIDARG;
        const std::string text = narrow(name);
        std::vector<std::string> names;
        Items relative;
        // The Desktop takes absolute paths only, and the result begins with an 'M' item. Because
        // the base is empty, that relative list is an absolute one as well.
        if (base_.empty()) {
            if (!lexicalItems(text, relative))
                return E_INVALIDARG;
        } else if (base_.size() == 1 && virtualFolder(base_[0].kind)) {
            // a mount point of the folder, by its path or its name
            const std::vector<std::string> mounts
                = base_[0].kind == kindComputer ? mountPoints() : networkMountPoints();
            for (const std::string& mount : mounts) {
                std::wstring shown;
                displayNameOf({ { kindMount, mount } }, SHGDN_NORMAL, shown);
                // Both "/mnt/data" and its label "data" find the mount point. If two mount points
                // share a label, the first in the table's order wins.
                if (text == mount || wide(text) == shown) {
                    relative.push_back({ kindMount, mount });
                    break;
                }
            }
            if (relative.empty())
                return HRESULT_FROM_WIN32(errorFileNotFound);
        } else {
            // Several names at once are allowed: "a/./b" gives the entries a and b. Text that
            // resolves to nothing, such as ".", or that climbs above this folder is refused.
            if (text.empty() || text[0] == '/' || !splitPath(text, names) || names.empty())
                return E_INVALIDARG;
            for (const std::string& n : names)
                relative.push_back({ kindEntry, n });
        }
        Items absolute = base_;
        absolute.insert(absolute.end(), relative.begin(), relative.end());
        ULONG found = 0;
        // Parsing succeeds only for something that exists. Every failure but the directory error
        // is reported as file not found, including a lack of access on the way.
        const HRESULT exists = attributesOf(absolute, found);
        if (com::FAILED(exists))
            return exists == HRESULT_FROM_WIN32(errorDirectory) ? exists
                                                                : HRESULT_FROM_WIN32(errorFileNotFound);
        *list = listOf(relative);
        if (!*list)
            return E_OUTOFMEMORY;
        // The whole text is consumed or the call fails, so this is its full length in wide
        // characters.
        if (eaten)
            *eaten = static_cast<ULONG>(std::wcslen(name));
        // On input the caller names the attributes it wants to know about; the mask keeps those of
        // them that the item has.
        if (attributes)
            *attributes &= found;
        return S_OK;
    }

    HRESULT EnumObjects(void*, DWORD flags, IEnumIDList** items) override
    {
        if (!items)
            return E_POINTER;
        *items = nullptr;
        if (base_.empty()) {
            std::vector<std::string> children;
            // All children of the Desktop are folders, so without SHCONTF_FOLDERS the caller still
            // gets an enumerator, but an empty one.
            if (flags & SHCONTF_FOLDERS) {
                // a user folder that is the home folder is listed once, as the home folder
                for (std::uint8_t which = 0; which < 3; ++which)
                    if (isDirectory(userFolderPath(which)) && (which == 0 || userFolderPath(which) != userFolderPath(0)))
                        children.push_back(std::string(1, kindUser) + static_cast<char>(which));
                for (const std::string& mount : mountPoints())
                    children.push_back(std::string(1, kindMount) + mount);
            }
            return com::Object<ListEnum>::CreateInstance(
                nullptr, IEnumIDList::iid, reinterpret_cast<void**>(items), std::move(children));
        }
        if (base_.size() == 1 && virtualFolder(base_[0].kind)) {
            std::vector<std::string> children;
            if (flags & SHCONTF_FOLDERS)
                for (const std::string& mount : base_[0].kind == kindComputer ? mountPoints() : networkMountPoints())
                    children.push_back(std::string(1, kindMount) + mount);
            return com::Object<ListEnum>::CreateInstance(
                nullptr, IEnumIDList::iid, reinterpret_cast<void**>(items), std::move(children));
        }
        const std::optional<std::string> path = pathOf(base_);
        if (!path)
            return E_FAIL;
        DIR* dir = ::opendir(path->c_str());
        if (!dir)
            return errnoResult(errno);
        const HRESULT hr = com::Object<DirectoryEnum>::CreateInstance(
            nullptr, IEnumIDList::iid, reinterpret_cast<void**>(items), dir, flags);
        // Once a DirectoryEnum has been constructed, its destructor closes the stream.
        // E_OUTOFMEMORY is taken to mean that no object came into being, so the stream still
        // belongs to this method; closing it for other errors would close it twice.
        if (com::FAILED(hr) && hr == E_OUTOFMEMORY)
            ::closedir(dir);
        return hr;
    }

    HRESULT BindToObject(const ITEMIDLIST* list, void*, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        Items absolute;
        // A null or empty list would name this folder itself and adds no item, so it is refused
        // rather than bound to a second object.
        if (!absoluteOf(list, absolute) || absolute.size() == base_.size())
            return E_INVALIDARG;
        // Computer and Network have no path, so the directory test would turn them away.
        const bool virtualOne = absolute.size() == 1 && virtualFolder(absolute[0].kind);
        if (!virtualOne && !isDirectory(pathOf(absolute).value_or(std::string())))
            return HRESULT_FROM_WIN32(errorDirectory);
        return com::Object<Folder>::CreateInstance(nullptr, iid, object, std::move(absolute));
    }

    HRESULT CompareIDs(std::intptr_t, const ITEMIDLIST* a, const ITEMIDLIST* b) override
    {
        Items first;
        Items second;
        if (!absoluteOf(a, first) || !absoluteOf(b, second))
            return E_INVALIDARG;
        // The order travels in the low 16 bits of a success code: -1 becomes 0xFFFF and the result
        // 0x0000FFFF. Without the unsigned step the sign would spread to the top bit and the
        // result would read as a failure. The caller casts the low word back to a signed 16-bit
        // number.
        return static_cast<HRESULT>(
            static_cast<std::uint16_t>(static_cast<std::int16_t>(compareItems(first, second))));
    }

    HRESULT GetAttributesOf(com::UINT count, const ITEMIDLIST** items, ULONG* inOut) override
    {
        if (!inOut || (count > 0 && !items))
            return E_POINTER;
        // Starts with all bits set, so each item can only remove some. A folder and a file have
        // just SFGAO_FILESYSTEM in common. With a count of 0 the caller's mask stays as it was,
        // and it is also untouched when an item fails.
        ULONG common = ~0u;
        for (com::UINT i = 0; i < count; ++i) {
            Items absolute;
            if (!absoluteOf(items[i], absolute))
                return E_INVALIDARG;
            ULONG one = 0;
            const HRESULT hr = attributesOf(absolute, one);
            if (com::FAILED(hr))
                return hr;
            common &= one;
        }
        *inOut &= common;
        return S_OK;
    }

    HRESULT GetDisplayNameOf(const ITEMIDLIST* list, DWORD flags, STRRET* name) override
    {
        if (!name)
            return E_POINTER;
        Items absolute;
        if (!absoluteOf(list, absolute))
            return E_INVALIDARG;
        std::wstring text;
        const HRESULT hr = displayNameOf(absolute, flags, text);
        // With a null list the text is the name of this folder itself, because absoluteOf then
        // returns the base.
        return com::FAILED(hr) ? hr : setName(name, text);
    }

    HRESULT SetNameOf(
        void*, const ITEMIDLIST* list, const wchar_t* name, DWORD, ITEMIDLIST** newList) override
    {
        if (newList)
            *newList = nullptr;
        if (!list || !name)
            return E_INVALIDARG;
        Items relative;
        if (base_.empty() || !itemsOf(list, relative, true) || relative.size() != 1
            || relative[0].kind != kindEntry)
            return E_INVALIDARG; // the Desktop's items are not entries of a folder
        const std::string newName = narrow(name);
        if (!validName(newName) || newName.find('\\') != std::string::npos)
            return E_INVALIDARG; // a plain name: no separator of either kind
        Items from = base_;
        from.push_back(relative[0]);
        Items to = base_;
        to.push_back({ kindEntry, newName });
        const std::optional<std::string> source = pathOf(from);
        const std::optional<std::string> target = pathOf(to);
        if (!source || !target)
            return E_FAIL;
        // Renaming to the same name succeeds without touching the disk, where the existing name
        // would otherwise be reported as a conflict.
        if (*source != *target) {
            // renameat2 refuses to replace an existing name; without it the check comes first
            if (::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(), RENAME_NOREPLACE) != 0) {
                // Kept at once, since later calls may overwrite errno. EINVAL and ENOSYS are the
                // answers of a file system or kernel without RENAME_NOREPLACE and lead to the
                // plain rename below; any other error is final.
                const int error = errno;
                if (error != EINVAL && error != ENOSYS)
                    return error == EEXIST ? HRESULT_FROM_WIN32(errorAlreadyExists) : errnoResult(error);
                struct stat st;
                // lstat also sees a link whose target is gone; stat would report that name as
                // free, and rename would replace the link.
                if (::lstat(target->c_str(), &st) == 0)
                    return HRESULT_FROM_WIN32(errorAlreadyExists);
                if (::rename(source->c_str(), target->c_str()) != 0)
                    return errnoResult(errno);
            }
        }
        // The new list holds one item relative to this folder, like the list passed in. The rename
        // is already done at this point, so E_OUTOFMEMORY does not mean that the old name still
        // exists.
        if (newList) {
            *newList = listOf({ to.back() });
            if (!*newList)
                return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    HRESULT GetCurFolder(ITEMIDLIST** list) override
    {
        // Reached through IPersistFolder2, which GetInterface does not offer for the Desktop. The
        // caller owns the returned absolute list.
        if (!list)
            return E_POINTER;
        *list = listOf(base_);
        return *list ? S_OK : E_OUTOFMEMORY;
    }

private:
    // A null list counts as the empty one: the folder itself.
    bool absoluteOf(const ITEMIDLIST* relative, Items& out) const
    {
        if (!relative) {
            out = base_;
            return true;
        }
        // The items are split first and checked only after joining, because a lone 'F' item is
        // valid behind a base but not on its own. The same check refuses a mount item below a
        // directory.
        Items items;
        if (!itemsOf(relative, items, true))
            return false;
        out = base_;
        out.insert(out.end(), items.begin(), items.end());
        return validAbsolute(out);
    }

    // The absolute position of this folder, unchanged after construction; methods extend copies of
    // it.
    Items base_;
};

IShellFolder* desktop()
{
    // Made once, on first use, and shared by all callers. The reference from its creation is not
    // given back, so the object lives as long as the process; SHGetDesktopFolder adds one
    // reference for each caller.
    static IShellFolder* const folder = [] {
        IShellFolder* made = nullptr;
        com::Object<Folder>::CreateInstance(
            nullptr, IShellFolder::iid, reinterpret_cast<void**>(&made), Items());
        return made;
    }();
    return folder;
}

} // namespace

HRESULT SHGetDesktopFolder(IShellFolder** folder)
{
    if (!folder)
        return E_POINTER;
    *folder = desktop();
    if (!*folder)
        return E_OUTOFMEMORY;
    (*folder)->AddRef();
    return S_OK;
}

HRESULT SHBindToParent(const ITEMIDLIST* list, REFIID iid, void** folder, const ITEMIDLIST** last)
{
    if (!folder)
        return E_POINTER;
    *folder = nullptr;
    if (!list)
        return E_INVALIDARG;
    Items items;
    if (!itemsOf(list, items, false))
        return E_INVALIDARG;
    // Points into the caller's own list, not into a copy, so it is valid only as long as that list
    // and must not be freed on its own.
    const ITEMIDLIST* lastItem = ILFindLastID(list);
    HRESULT hr;
    // Lists of one item hang directly below the Desktop. An empty list ends up here too, and its
    // last item is then the terminator.
    if (items.size() <= 1) {
        hr = desktop()->QueryInterface(iid, folder);
    } else {
        // For 'M' /, 'F' etc, 'F' hosts the parent is the list up to etc, and last points at the
        // hosts item. The Desktop can bind the whole parent in one step because its own base is
        // empty.
        IdListPtr parent(ILCloneParent(list));
        if (!parent)
            return E_OUTOFMEMORY;
        hr = desktop()->BindToObject(parent.get(), nullptr, iid, folder);
    }
    if (com::SUCCEEDED(hr) && last)
        *last = lastItem;
    return hr;
}

HRESULT SHGetFolderLocation(int csidl, ITEMIDLIST** list)
{
    if (!list)
        return E_POINTER;
    *list = nullptr;
    switch (csidl) {
    // Two zero bytes are just the terminator: the empty list that stands for the Desktop.
    case CSIDL_DESKTOP:
        *list = ILAlloc(2);
        break;
    // The data byte 1 selects the Documents folder, the same one that SHGetFolderPathW asks
    // userFolderPath for.
    case CSIDL_PERSONAL:
        *list = listOf({ { kindUser, std::string(1, '\1') } });
        break;
    case CSIDL_DRIVES:
        *list = listOf({ { kindComputer, std::string() } });
        break;
    case CSIDL_NETWORK:
        *list = listOf({ { kindNetwork, std::string() } });
        break;
    default:
        return E_FAIL;
    }
    return *list ? S_OK : E_OUTOFMEMORY;
}

HRESULT SHGetFolderPathW(int csidl, std::wstring& path)
{
    if (csidl != CSIDL_PERSONAL)
        return E_INVALIDARG;
    const std::string documents = userFolderPath(1);
    if (documents.empty())
        return E_FAIL;
    path = wide(documents);
    return S_OK;
}

bool SHGetPathFromIDListW(const ITEMIDLIST* list, std::wstring& path)
{
    // The list must be absolute. On false the caller's path is left as it was, which happens for
    // the Desktop, Computer and Network as well as for malformed lists.
    Items items;
    if (!itemsOf(list, items, false))
        return false;
    const std::optional<std::string> found = pathOf(items);
    if (!found)
        return false;
    path = wide(*found);
    return true;
}

ITEMIDLIST* idListOfPath(const std::string& path)
{
    // Nothing is looked up for the path itself, so it need not exist. The list always begins with
    // an 'M' item, even for a user folder, and compareItems still finds the two equal by path.
    Items items;
    if (path.find('\0') != std::string::npos || !lexicalItems(path, items))
        return nullptr;
    return listOf(items);
}

std::wstring typeNameOf(const ITEMIDLIST* list)
{
    Items items;
    if (!itemsOf(list, items, false))
        return {};
    if (items.empty() || (items.size() == 1 && virtualFolder(items[0].kind)))
        return L"System Folder";
    const std::optional<std::string> path = pathOf(items);
    if (!path)
        return {};
    if (isDirectory(*path))
        return L"Folder";
    const std::string& name = items.back().data;
    const std::size_t dot = name.find_last_of('.');
    // No dot, only a leading one as in ".profile", or one at the very end leaves no extension to
    // show. "a.tar.gz" gives "GZ File".
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
        return L"File";
    std::string extension = name.substr(dot + 1);
    // Only ASCII letters are raised, whatever the locale; the bytes of longer UTF-8 sequences lie
    // outside this range and stay intact.
    for (char& c : extension)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return wide(extension) + L" File";
}

std::wstring iconNameOf(const ITEMIDLIST* list, unsigned flags)
{
    Items items;
    if (!itemsOf(list, items, false))
        return {};
    if (items.empty())
        return L"user-desktop";
    const Item& last = items.back();
    if (last.kind == kindUser) {
        static const wchar_t* const names[] = { L"user-home", L"folder-documents", L"folder-download" };
        // itemsOf has accepted the list, so the byte is at most 2 and within the table.
        return names[static_cast<std::uint8_t>(last.data[0])];
    }
    if (last.kind == kindComputer)
        return L"computer";
    if (last.kind == kindNetwork)
        return L"network-workgroup";
    // The same mount point gets a different icon depending on the item it was reached through.
    if (last.kind == kindMount)
        return items[0].kind == kindNetwork ? L"folder-remote" : L"drive-harddisk";
    // Files get an empty name, as does an entry that no longer exists. SHGFI_OPENICON matters only
    // for the plain folders that remain.
    if (!isDirectory(pathOf(items).value_or(std::string())))
        return {};
    return (flags & SHGFI_OPENICON) ? L"folder-open" : L"folder";
}

bool takeStrRet(STRRET& name, const ITEMIDLIST* item, std::wstring& text)
{
    switch (name.uType) {
    case STRRET::WSTR:
        text = name.pOleStr ? std::wstring(name.pOleStr) : std::wstring();
        // The string belongs to the STRRET, so it is freed once copied; clearing the pointer makes
        // a second call give empty text instead of freeing it twice.
        com::CoTaskMemFree(name.pOleStr);
        name.pOleStr = nullptr;
        return true;
    case STRRET::OFFSET: {
        if (!item)
            return false;
        // The offset counts from the start of the item, its size field included. The text there
        // must end in a NUL, as no length is passed on.
        const char* at = reinterpret_cast<const char*>(item) + name.uOffset;
        text = codepage::toWide(codepage::ansi, at);
        return true;
    }
    case STRRET::CSTR:
        // The text may fill the whole array without a terminator, so strnlen stops at its size.
        text = codepage::toWide(
            codepage::ansi, std::string_view(name.cStr, strnlen(name.cStr, sizeof name.cStr)));
        return true;
    default:
        return false;
    }
}

std::vector<std::string> networkMountPoints()
{
    std::ifstream table("/proc/self/mounts");
    return networkMountPoints(table);
}

std::vector<std::string> networkMountPoints(std::istream& table)
{
    std::vector<std::string> points;
    for (const files::MountEntry& entry : files::mountTable(table)) {
        const std::string& point = entry.point;
        // The directory test comes last, so stat is called only for entries whose type and path
        // already qualify.
        if (!networkFileSystem(entry.type) || point.empty() || point[0] != '/' || !isDirectory(point))
            continue;
        // A point that is mounted over appears more than once in the table but is listed once, at
        // its first place.
        if (std::find(points.begin(), points.end(), point) == points.end())
            points.push_back(point);
    }
    return points;
}

std::vector<std::string> mountPoints()
{
    // The root is present even when the table gives nothing, so lexicalItems finds a mount point
    // for every absolute path.
    std::vector<std::string> points { "/" };
    for (const files::MountEntry& entry : files::mountTable()) {
        // Keeps entries whose device is a path, such as /dev/sda1, and drops names like tmpfs or
        // server:/share. A device written //server/share begins with a slash and stays, so such a
        // mount can be listed under Computer and Network alike.
        if (entry.device.empty() || entry.device[0] != '/')
            continue;
        const std::string& point = entry.point;
        if (point == "/" || systemTree(point) || !isDirectory(point))
            continue;
        if (std::find(points.begin(), points.end(), point) == points.end())
            points.push_back(point);
    }
    return points;
}

} // namespace platform::shell
