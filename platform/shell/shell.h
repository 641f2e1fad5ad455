// The shell namespace of this platform: a root item (the Desktop) whose children are the home,
// Documents and Downloads folders and the mounted file systems, each with its file-system folders
// and files below. Items are named by item identifier lists (idlist.h); folders are COM objects.
#pragma once

#include "platform/com/unknown.h"
#include "platform/shell/idlist.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace platform::shell {

using com::DWORD;
using com::HRESULT;
using com::REFIID;
using com::ULONG;

/// Attribute bits.
inline constexpr ULONG SFGAO_STREAM = 0x00400000;
inline constexpr ULONG SFGAO_HIDDEN = 0x00080000;
inline constexpr ULONG SFGAO_FILESYSANCESTOR = 0x10000000;
inline constexpr ULONG SFGAO_FOLDER = 0x20000000;
inline constexpr ULONG SFGAO_FILESYSTEM = 0x40000000;
/// Set for every folder: it may hold sub-folders (the namespace does not look).
inline constexpr ULONG SFGAO_HASSUBFOLDER = 0x80000000;

/// Display name kinds.
inline constexpr DWORD SHGDN_NORMAL = 0;
inline constexpr DWORD SHGDN_INFOLDER = 0x1;
inline constexpr DWORD SHGDN_FOREDITING = 0x1000;
inline constexpr DWORD SHGDN_FORADDRESSBAR = 0x4000;
inline constexpr DWORD SHGDN_FORPARSING = 0x8000;

/// Enumeration flags.
inline constexpr DWORD SHCONTF_FOLDERS = 0x20;
inline constexpr DWORD SHCONTF_NONFOLDERS = 0x40;
inline constexpr DWORD SHCONTF_INCLUDEHIDDEN = 0x80;

inline constexpr std::uint32_t SHCIDS_CANONICALONLY = 0x10000000;

/// Special folder numbers.
inline constexpr int CSIDL_DESKTOP = 0;
inline constexpr int CSIDL_PERSONAL = 5;
/// The Computer folder: the mounted file systems.
inline constexpr int CSIDL_DRIVES = 0x11;
/// The Network folder: the mounted network file systems (none listed when there are none).
inline constexpr int CSIDL_NETWORK = 0x12;

/// A returned name: wide text in task memory, an offset of narrow text into the item that was
/// asked about, or narrow text held here. This platform's folders always answer with wide text.
struct STRRET
{
    enum Type : std::uint32_t { WSTR = 0, OFFSET = 1, CSTR = 2 };
    std::uint32_t uType = WSTR;
    wchar_t* pOleStr = nullptr;
    std::uint32_t uOffset = 0;
    char cStr[260] = {};
};

struct IEnumIDList : com::IUnknown
{
    static constexpr com::IID iid = com::guid("{000214F2-0000-0000-C000-000000000046}");
    /// Up to `count` next items, each a one-item list the caller frees; S_FALSE when fewer came.
    virtual HRESULT Next(ULONG count, ITEMIDLIST** items, ULONG* fetched) = 0;

protected:
    ~IEnumIDList() = default;
};

struct IShellFolder : com::IUnknown
{
    static constexpr com::IID iid = com::guid("{000214E6-0000-0000-C000-000000000046}");
    /// Turns a name (an absolute path for the Desktop, a relative one below a folder) into a list
    /// relative to this folder; the item must exist. `eaten` and `attributes` may be null.
    virtual HRESULT ParseDisplayName(void* owner, void* bindContext, const wchar_t* name, ULONG* eaten,
        ITEMIDLIST** list, ULONG* attributes)
        = 0;
    virtual HRESULT EnumObjects(void* owner, DWORD flags, IEnumIDList** items) = 0;
    /// A folder object for the item the relative list names.
    virtual HRESULT BindToObject(const ITEMIDLIST* list, void* bindContext, REFIID iid, void** object) = 0;
    /// The order of two relative lists in the low 16 bits of a success code (0: the same item). Items
    /// that lie at the same file-system path are the same, whichever route names them.
    virtual HRESULT CompareIDs(std::intptr_t flags, const ITEMIDLIST* a, const ITEMIDLIST* b) = 0;
    /// The attributes that all the items have, within the bits asked for in *inOut.
    virtual HRESULT GetAttributesOf(com::UINT count, const ITEMIDLIST** items, ULONG* inOut) = 0;
    virtual HRESULT GetDisplayNameOf(const ITEMIDLIST* list, DWORD flags, STRRET* name) = 0;
    /// Renames the item (a file or folder entry, one item relative to this folder) within this
    /// folder; the name is a plain name, never a path. E_INVALIDARG for a name that is not one or an
    /// item that cannot be renamed (the Desktop's own items), HRESULT_FROM_WIN32(183) when the name
    /// is taken, the system's error otherwise. `newList` (may be null) gets the item's new list.
    virtual HRESULT SetNameOf(
        void* owner, const ITEMIDLIST* list, const wchar_t* name, DWORD flags, ITEMIDLIST** newList)
        = 0;

protected:
    ~IShellFolder() = default;
};

struct IPersistFolder2 : com::IUnknown
{
    static constexpr com::IID iid = com::guid("{1AC3D9F0-175C-11D1-95BE-00609797EA4F}");
    /// The folder's own absolute list; the caller frees it.
    virtual HRESULT GetCurFolder(ITEMIDLIST** list) = 0;

protected:
    ~IPersistFolder2() = default;
};

/// The Desktop folder (one object for the process).
HRESULT SHGetDesktopFolder(IShellFolder** folder);
/// The folder that holds the item of an absolute list, and the item's last part inside `list`.
HRESULT SHBindToParent(const ITEMIDLIST* list, REFIID iid, void** folder, const ITEMIDLIST** last);
/// The list of a special folder: the Desktop (empty list), Documents, Computer and Network; E_FAIL
/// for others.
HRESULT SHGetFolderLocation(int csidl, ITEMIDLIST** list);
/// The path of a special folder (Documents).
HRESULT SHGetFolderPathW(int csidl, std::wstring& path);
/// The file-system path of an absolute list; false for items that have none (the Desktop).
bool SHGetPathFromIDListW(const ITEMIDLIST* list, std::wstring& path);
/// The absolute list of a path as the Desktop parses it (through its mount point), without
/// requiring the item to exist; null for a path that is not absolute.
ITEMIDLIST* idListOfPath(const std::string& path);
/// The type name of an item: "Folder", "System Folder", "<EXT> File" or "File".
std::wstring typeNameOf(const ITEMIDLIST* list);

/// Flags of iconNameOf.
inline constexpr unsigned SHGFI_SMALLICON = 0x1;
inline constexpr unsigned SHGFI_OPENICON = 0x2;
/// The icon theme's name for an item that is not a file: the Desktop, the user folders, the
/// mounted file systems and folders (the open folder with SHGFI_OPENICON). Empty for files, whose
/// icon follows their type, and for lists this namespace does not make.
std::wstring iconNameOf(const ITEMIDLIST* list, unsigned flags);

/// The text of a returned name (narrow forms read in the ANSI code page); wide text is freed.
/// `item` is the list that was asked about (for the offset form). False for an unknown form.
bool takeStrRet(STRRET& name, const ITEMIDLIST* item, std::wstring& text);

/// The folders the Desktop holds below its three user folders: "/" and the mount points of the
/// mounted file systems (from /proc/self/mounts) that are folders outside the system's own trees.
std::vector<std::string> mountPoints();
/// The mount points of network file systems (NFS, SMB, SSHFS, ...) that are folders, from
/// /proc/self/mounts or from a table in its format; these are the Network folder's children.
std::vector<std::string> networkMountPoints();
std::vector<std::string> networkMountPoints(std::istream& table);

} // namespace platform::shell
