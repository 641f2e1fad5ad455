// Items of the shell namespace as the file browser, the address bar and the favourites see them:
// ShellNode (one item: its folder and its list), ShellPath (a shared handle to one item, never null)
// and ShellLink (a shortcut). Shell objects are used on the thread that made them; ShellPath
// handles may be copied and released on any thread.
#pragma once

#include "platform/shell/shell.h"
#include "vork/base/string.h"
#include "vork/signals/refcount.h"

#include <memory>
#include <vector>

namespace vork {

using ShellFolderPtr = platform::com::ComPtr<platform::shell::IShellFolder>;
using platform::shell::ITEMIDLIST;

/// One namespace item: the folder that contains it and its list relative to that folder. Empty
/// while it has no folder.
class ShellNode
{
public:
    ShellNode() = default;
    ShellNode(const ShellNode& other);
    ShellNode& operator=(const ShellNode& other);
    virtual ~ShellNode();

    /// The Desktop: its folder and list, no child; false when either cannot be had.
    bool setDesktop();
    bool isEmpty() const { return !folder; }

    /// The item's list relative to the Desktop, built on first request and kept in `absolute`;
    /// null when it cannot be built.
    const ITEMIDLIST* absoluteList() const;
    /// A name of the kind given (SHGDN_*); empty when it cannot be had.
    String displayName(platform::shell::DWORD flags) const;
    /// The file-system path; empty for virtual items.
    String fileSystemPath() const;

    ShellFolderPtr folder;
    platform::shell::IdListPtr child;
    mutable platform::shell::IdListPtr absolute;
};

/// The counted object behind a ShellPath; never changed once built.
class ShellPathPrivate : public RCObject
{
public:
    explicit ShellPathPrivate(ShellNode node)
        : node(std::move(node))
    {
    }
    const ShellNode node;
};

class ShellPath
{
public:
    /// An empty path.
    ShellPath();
    /// The item the Desktop parses from the text ("\" counts as "/"); empty for empty text or a
    /// failed parse.
    explicit ShellPath(const String& text);

    /// As the text constructor, but a path inside the user's Documents folder is named below the
    /// namespace's Documents folder.
    static ShellPath fromFileSystemPath(const String& text);
    /// From an absolute list, bound to its parent folder; empty when binding fails.
    static ShellPath fromIdList(const ITEMIDLIST* list);
    /// From an absolute list without binding: the Desktop's folder with a copy of the list.
    static ShellPath fromAbsoluteIdList(const ITEMIDLIST* list);
    static ShellPath fromNode(const ShellNode& node);
    /// The network folder, or an empty path where there is none (as on this platform).
    static ShellPath networkFolder();
    static ShellPath desktop();

    /// The item named `name` inside this folder; empty on any failure.
    ShellPath child(const String& name) const;
    ShellPath getParent() const;
    /// Binds again to the parent of the item's own list.
    void refresh();

    bool isValid() const { return !node().isEmpty(); }
    bool isDesktop() const;
    /// A file-system item that is no folder.
    bool isFile() const;
    /// A copy of the absolute list the caller frees with ILFree; null when there is none.
    ITEMIDLIST* getIdList() const;
    String displayName() const;
    String inFolderName() const;
    String editingName() const;
    String addressBarName() const;
    String fileSystemPath() const { return node().fileSystemPath(); }
    const ShellNode& node() const { return d_->node; }

    /// The same object, or the Desktop's canonical comparison of the two absolute lists gives 0
    /// (two paths without lists are equal; one with and one without are not).
    bool operator==(const ShellPath& other) const;
    bool operator!=(const ShellPath& other) const { return !(*this == other); }

    /// Parent steps to the Desktop. Throws vork::ShellException "ShellPath::getDepth" when a 256th
    /// step would be needed (also for an empty path, which never reaches the Desktop).
    int getDepth() const;
    /// Appends the item and its ancestors below the Desktop, nearest first (the Desktop only when it
    /// is the item). Throws vork::ShellException "ShellPath::getBreadCrumbsReversed" at the 256th.
    void getBreadCrumbsReversed(std::vector<ShellPath>& out) const;
    /// The same, top level first.
    void getBreadCrumbs(std::vector<ShellPath>& out) const;
    /// The in-folder names from below the Desktop down to the item, joined by "/". Throws
    /// vork::ShellException "ShellPath::getDisplayPathAddressBar" at the 256th parent.
    String getDisplayPathAddressBar() const;
    /// The item expressed below `base`, which names the same file-system folder as one of the
    /// item's ancestors (or the item itself); empty when there is no such ancestor.
    ShellPath rebase(const ShellPath& base) const;

private:
    explicit ShellPath(ShellNode node);
    RCPtr<ShellPathPrivate> d_;
};

/// The type name of an item ("Folder", "DAQ File", ...) by its absolute list.
String shellTypeName(const ITEMIDLIST* absolute);

/// A shortcut to a namespace item, kept in a link file.
class ShellLink
{
public:
    ShellLink();
    ShellLink(const ShellLink& other);
    ShellLink& operator=(const ShellLink& other);
    ~ShellLink();

    /// Writes the link file; false for an empty target, a target without a file-system path or a
    /// file that cannot be written. On success the link file is `file`.
    bool save(const String& file);
    /// Reads a link file; true when it names a target, which then replaces this link's target,
    /// description (at most 254 UTF-16 units) and link file.
    bool load(const String& file);

    const ShellPath& target() const;
    void setTarget(const ShellPath& target);
    const String& description() const;
    void setDescription(const String& description);
    const String& linkFile() const;

private:
    struct Record;
    std::unique_ptr<Record> d_;
};

} // namespace vork
