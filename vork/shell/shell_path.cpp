/*
 * Identifies items of the shell's tree by ID lists, walks between them and stores them in link
 * files. A ShellNode joins a folder object with the item's list relative to it, and works out the
 * absolute list from the Desktop down when first needed. ShellPath wraps such a node: it is made
 * from text, lists, a parent or a child, and a lookup that fails gives an invalid path instead of
 * an exception. Comparing and climbing both rest on the absolute list, and the climbing loops
 * throw once they reach a fixed limit. ShellLink keeps a path with its description and converts
 * both to and from a link file.
 */
#include "vork/shell/shell_path.h"

#include "platform/codepage/codepage.h"
#include "platform/shell/link_file.h"
#include "vork/base/exception.h"

namespace vork {

using namespace platform::shell;
using platform::com::ComPtr;
using platform::com::S_OK;

namespace {

// Bounds the loops that climb with getParent(), so a chain that never reaches the Desktop ends in
// a ShellException instead of running forever.
constexpr int walkLimit = 256;

// Gives a null pointer if the Desktop folder cannot be had, so callers test the result before
// using it.
ShellFolderPtr desktopFolder()
{
    ShellFolderPtr folder;
    SHGetDesktopFolder(folder.put());
    return folder;
}

// Works on a copy and turns a\b into a/b, the form in which this file hands text to the folder
// parser.
String withSlashes(const String& text)
{
    String out = text;
    out.Replace(L"\\", L"/");
    return out;
}

} // namespace

// ---- nodes --------------------------------------------------------------------------------------

ShellNode::ShellNode(const ShellNode& other)
    : folder(other.folder)
    , child(ILClone(other.child.get()))
    , absolute(ILClone(other.absolute.get()))
{
}

// The folder object is shared, but the ID lists are cloned because each node frees its own.
// Without the test for self-assignment the resets would destroy the lists before they could be
// cloned.
ShellNode& ShellNode::operator=(const ShellNode& other)
{
    if (this != &other) {
        folder.reset();
        child.reset();
        absolute.reset();
        folder = other.folder;
        child.reset(ILClone(other.child.get()));
        absolute.reset(ILClone(other.absolute.get()));
    }
    return *this;
}

ShellNode::~ShellNode() = default;

// Leaves child null: the Desktop is the folder itself, not an item in it. The fields are set only
// after both lookups succeed, so a failure leaves the node unchanged.
bool ShellNode::setDesktop()
{
    ShellFolderPtr desktop = desktopFolder();
    ITEMIDLIST* location = nullptr;
    if (!desktop || SHGetFolderLocation(CSIDL_DESKTOP, &location) != S_OK)
        return false;
    folder = desktop;
    child.reset();
    absolute.reset(location);
    return true;
}

// Returns the stored list, or works it out in one of three ways and keeps it. The node owns the
// result, so callers must not free it and must clone it to keep it longer. If every way fails the
// result is null and the next call tries again.
const ITEMIDLIST* ShellNode::absoluteList() const
{
    if (absolute || !folder)
        return absolute.get();
    ComPtr<IPersistFolder2> persist;
    ITEMIDLIST* current = nullptr;
    if (folder.as(persist) == S_OK && persist->GetCurFolder(&current) == S_OK) {
        // The folder knows its own absolute list, so adding the child gives the item's. The
        // wrapper frees the folder's list afterwards.
        IdListPtr own(current);
        absolute.reset(ILCombine(own.get(), child.get()));
    } else if (folder.get() == desktopFolder().get()) {
        // A list relative to the Desktop is already absolute, so a copy is enough.
        absolute.reset(ILClone(child.get()));
    } else {
        // This flag makes displayName() ask the folder directly. Another flag could send it back
        // here for a child of several IDs, and the two would call each other without end.
        const String parsing = displayName(SHGDN_FORPARSING);
        ShellFolderPtr desktop = desktopFolder();
        ITEMIDLIST* parsed = nullptr;
        if (!parsing.empty() && desktop
            && desktop->ParseDisplayName(nullptr, nullptr, parsing.wc_str(), nullptr, &parsed, nullptr)
                == S_OK)
            absolute.reset(parsed);
    }
    return absolute.get();
}

String ShellNode::displayName(DWORD flags) const
{
    if (!folder)
        return String();
    STRRET name;
    std::wstring text;
    // A folder can name only its direct items. A child of two or more IDs, as fromAbsoluteIdList()
    // makes, must first be bound to its real parent below. The parsing name is excepted because
    // absoluteList() depends on it; the test is for equality, so that flag combined with others
    // still takes the longer way.
    if (ILGetCount(child.get()) < 2 || flags == SHGDN_FORPARSING) {
        if (folder->GetDisplayNameOf(child.get(), flags, &name) != S_OK
            || !takeStrRet(name, child.get(), text))
            return String();
        return String(text);
    }
    const ITEMIDLIST* list = absoluteList();
    ComPtr<IShellFolder> parent;
    // Points into list and is not a copy, so it must not be freed.
    const ITEMIDLIST* last = nullptr;
    if (!list || SHBindToParent(list, IShellFolder::iid, parent.putVoid(), &last) != S_OK)
        return String();
    if (parent->GetDisplayNameOf(last, flags, &name) != S_OK || !takeStrRet(name, last, text))
        return String();
    return String(text);
}

String ShellNode::fileSystemPath() const
{
    if (child && folder) {
        ULONG attributes = SFGAO_FILESYSTEM;
        const ITEMIDLIST* items[] = { child.get() };
        if (folder->GetAttributesOf(1, items, &attributes) != S_OK)
            return String();
    }
    std::wstring path;
    if (SHGetPathFromIDListW(absoluteList(), path))
        return String(path);
    // An item directly in the network folder has no directory path, so its parsing name inside
    // that folder is used instead.
    if (ShellPath::fromNode(*this).getParent() == ShellPath::networkFolder())
        return displayName(SHGDN_FORPARSING | SHGDN_INFOLDER);
    return String();
}

// ---- paths --------------------------------------------------------------------------------------

ShellPath::ShellPath()
    : d_(new ShellPathPrivate(ShellNode()))
{
}

ShellPath::ShellPath(ShellNode node)
    : d_(new ShellPathPrivate(std::move(node)))
{
}

// Starts as an empty path through the delegated constructor, so each early return leaves it
// invalid. Text that the Desktop cannot parse has the same result.
ShellPath::ShellPath(const String& text)
    : ShellPath()
{
    if (text.empty())
        return;
    ShellFolderPtr desktop = desktopFolder();
    ITEMIDLIST* list = nullptr;
    const String path = withSlashes(text);
    if (!desktop
        || desktop->ParseDisplayName(nullptr, nullptr, path.wc_str(), nullptr, &list, nullptr) != S_OK)
        return;
    ShellNode node;
    node.folder = desktop;
    // The parsed list is relative to the Desktop and so also absolute. It is cloned because each
    // field frees its own list.
    node.child.reset(list);
    node.absolute.reset(ILClone(list));
    d_ = RCPtr<ShellPathPrivate>(new ShellPathPrivate(std::move(node)));
}

// A path in the Documents folder is built on the list of the Documents item, so its parents lead
// through that item. Anything else, and any step that fails on the way, falls back to parsing the
// whole text from the Desktop.
ShellPath ShellPath::fromFileSystemPath(const String& text)
{
    const String path = withSlashes(text);
    std::wstring documentsText;
    ITEMIDLIST* location = nullptr;
    if (SHGetFolderPathW(CSIDL_PERSONAL, documentsText) == S_OK && !documentsText.empty()) {
        String documents(documentsText);
        // Trailing slashes would upset the comparison and the cut below. A lone "/" is kept.
        while (documents.length() > 1 && documents.EndsWith(L"/"))
            documents.RemoveLast();
        // The prefix must end at a folder boundary: with /home/u/Documents, the path
        // /home/u/Documents2/x also starts with it, but the next character is 2 and not a slash.
        const bool inside = path.StartsWith(documents)
            && (path.length() == documents.length() || path[documents.length()] == L'/');
        if (inside && SHGetFolderLocation(CSIDL_PERSONAL, &location) == S_OK) {
            IdListPtr documentsList(location);
            if (path.length() == documents.length())
                return fromAbsoluteIdList(documentsList.get());
            ShellFolderPtr desktop = desktopFolder();
            ShellFolderPtr inDocuments;
            ITEMIDLIST* relative = nullptr;
            // Skips the slash too, so /home/u/Documents/tree/alpha leaves tree/alpha, which is
            // parsed relative to Documents.
            const String rest = path.Mid(documents.length() + 1);
            if (desktop
                && desktop->BindToObject(
                       documentsList.get(), nullptr, IShellFolder::iid, inDocuments.putVoid())
                    == S_OK
                && inDocuments->ParseDisplayName(nullptr, nullptr, rest.wc_str(), nullptr, &relative, nullptr)
                    == S_OK) {
                IdListPtr relativeList(relative);
                IdListPtr combined(ILCombine(documentsList.get(), relativeList.get()));
                if (combined)
                    return fromAbsoluteIdList(combined.get());
            }
        }
    }
    return ShellPath(path);
}

// Stores the direct parent folder and a single last ID. That last ID lies inside the caller's
// list, which stays the caller's, so both are cloned.
ShellPath ShellPath::fromIdList(const ITEMIDLIST* list)
{
    ShellFolderPtr parent;
    const ITEMIDLIST* last = nullptr;
    if (!list || SHBindToParent(list, IShellFolder::iid, parent.putVoid(), &last) != S_OK)
        return ShellPath();
    ShellNode node;
    node.folder = parent;
    node.child.reset(ILClone(last));
    node.absolute.reset(ILClone(list));
    return ShellPath(std::move(node));
}

// Stores the Desktop with the whole list as child, without binding to the parent. The child may
// therefore hold several IDs, a case displayName() handles.
ShellPath ShellPath::fromAbsoluteIdList(const ITEMIDLIST* list)
{
    ShellFolderPtr desktop = desktopFolder();
    if (!list || !desktop)
        return ShellPath();
    ShellNode node;
    node.folder = desktop;
    node.child.reset(ILClone(list));
    node.absolute.reset(ILClone(list));
    return ShellPath(std::move(node));
}

ShellPath ShellPath::fromNode(const ShellNode& node)
{
    return ShellPath(ShellNode(node));
}

ShellPath ShellPath::networkFolder()
{
    ITEMIDLIST* location = nullptr;
    if (SHGetFolderLocation(CSIDL_NETWORK, &location) != S_OK)
        return ShellPath();
    IdListPtr list(location);
    return fromIdList(list.get());
}

ShellPath ShellPath::desktop()
{
    ShellNode node;
    if (!node.setDesktop())
        return ShellPath();
    return ShellPath(std::move(node));
}

// Finds a named item inside this one, which must be a folder that can be bound. The result is
// invalid if the path is empty, is no folder or has no such item.
ShellPath ShellPath::child(const String& name) const
{
    const ShellNode& n = node();
    if (n.isEmpty())
        return ShellPath();
    ShellFolderPtr folder;
    if (ILGetCount(n.child.get()) == 0) {
        folder = n.folder; // the item is the Desktop itself
    } else if (n.folder->BindToObject(n.child.get(), nullptr, IShellFolder::iid, folder.putVoid()) != S_OK) {
        return ShellPath();
    }
    ITEMIDLIST* list = nullptr;
    const String text = withSlashes(name);
    if (folder->ParseDisplayName(nullptr, nullptr, text.wc_str(), nullptr, &list, nullptr) != S_OK)
        return ShellPath();
    // The absolute list is left out here and is worked out by absoluteList() when first asked for.
    ShellNode result;
    result.folder = folder;
    result.child.reset(list);
    return ShellPath(std::move(result));
}

// Drops the last ID from the absolute list and binds again, so it works whatever folder the node
// was built on.
ShellPath ShellPath::getParent() const
{
    IdListPtr parent(ILCloneParent(node().absoluteList()));
    return fromIdList(parent.get());
}

// Binds the item again from its absolute list, after which the node holds its direct parent
// folder. If that fails, the path becomes invalid.
void ShellPath::refresh()
{
    IdListPtr own(ILClone(node().absoluteList()));
    *this = fromIdList(own.get());
}

bool ShellPath::isDesktop() const
{
    return *this == desktop();
}

bool ShellPath::isFile() const
{
    const ShellNode& n = node();
    if (n.isEmpty() || !n.child)
        return false;
    // The call takes the attributes to ask about and leaves those that hold. A file keeps only
    // SFGAO_FILESYSTEM, a directory keeps both and a virtual item lacks it, so only the first
    // counts as a file.
    ULONG attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM;
    const ITEMIDLIST* items[] = { n.child.get() };
    if (n.folder->GetAttributesOf(1, items, &attributes) != S_OK)
        return false;
    return (attributes & SFGAO_FILESYSTEM) && !(attributes & SFGAO_FOLDER);
}

// Returns a copy that the caller must free, for example through an IdListPtr.
ITEMIDLIST* ShellPath::getIdList() const
{
    return ILClone(node().absoluteList());
}

String ShellPath::displayName() const
{
    return node().displayName(SHGDN_NORMAL);
}

String ShellPath::inFolderName() const
{
    return node().displayName(SHGDN_INFOLDER);
}

String ShellPath::editingName() const
{
    return node().displayName(SHGDN_FOREDITING);
}

String ShellPath::addressBarName() const
{
    return node().displayName(SHGDN_FORADDRESSBAR);
}

bool ShellPath::operator==(const ShellPath& other) const
{
    if (d_.get() == other.d_.get())
        return true;
    const ITEMIDLIST* a = node().absoluteList();
    const ITEMIDLIST* b = other.node().absoluteList();
    // Two paths without a list count as equal, while one with a list never equals one without.
    if (!a || !b)
        return !a && !b;
    ShellFolderPtr desktop = desktopFolder();
    // CompareIDs reports the order inside its result code, so S_OK means both that the call worked
    // and that the items are equal.
    return desktop && desktop->CompareIDs(SHCIDS_CANONICALONLY, a, b) == S_OK;
}

// Counts the steps up to the Desktop, which itself has depth 0. The largest depth returned is 255.
// An invalid parent is not tested for, so such a chain ends in the exception.
int ShellPath::getDepth() const
{
    ShellPath current = *this;
    int depth = 0;
    while (!current.isDesktop()) {
        if (depth + 1 >= walkLimit)
            throw ShellException(L"ShellPath::getDepth");
        current = current.getParent();
        ++depth;
    }
    return depth;
}

// Appends the path itself and then its parents, stopping below the Desktop. Entries already in out
// are kept, and if the limit is hit, the ones added so far stay in it too.
void ShellPath::getBreadCrumbsReversed(std::vector<ShellPath>& out) const
{
    ShellPath current = *this;
    for (int parents = 1;; ++parents) {
        out.push_back(current);
        if (parents >= walkLimit)
            throw ShellException(L"ShellPath::getBreadCrumbsReversed");
        ShellPath parent = current.getParent();
        if (parent.isDesktop() || !parent.isValid())
            break;
        current = parent;
    }
}

void ShellPath::getBreadCrumbs(std::vector<ShellPath>& out) const
{
    // Collecting into a separate vector keeps earlier entries of out in front, and leaves out
    // untouched if the walk throws.
    std::vector<ShellPath> reversed;
    getBreadCrumbsReversed(reversed);
    out.insert(out.end(), reversed.rbegin(), reversed.rend());
}

String ShellPath::getDisplayPathAddressBar() const
{
    String text = inFolderName();
    ShellPath current = *this;
    for (int parents = 1;; ++parents) {
        if (parents >= walkLimit)
            throw ShellException(L"ShellPath::getDisplayPathAddressBar");
        ShellPath parent = current.getParent();
        if (parent.isDesktop() || !parent.isValid())
            break;
        // Puts each parent in front: alpha becomes tree/alpha and then Documents/tree/alpha. The
        // Desktop's name is left out.
        text = parent.inFolderName() + L"/" + text;
        current = parent;
    }
    return text;
}

// Finds the ancestor with the same file system path as base and repeats the steps below it from
// base. For /a/b/c/d and a base at /a/b the crumbs are d, c, b, a, so found is 2, and c and then d
// are looked up below base.
ShellPath ShellPath::rebase(const ShellPath& base) const
{
    const String basePath = base.fileSystemPath();
    if (basePath.empty())
        return ShellPath();
    std::vector<ShellPath> crumbs;
    getBreadCrumbsReversed(crumbs);
    // The size serves as "not found". The loop stops at the first match, which is the one nearest
    // to the item.
    std::size_t found = crumbs.size();
    for (std::size_t i = 0; i < crumbs.size() && found == crumbs.size(); ++i) {
        const String path = crumbs[i].fileSystemPath();
        // Virtual items have no file system path, so an empty one must not count as a match.
        if (!path.empty() && path == basePath)
            found = i;
    }
    if (found == crumbs.size())
        return ShellPath();
    ShellPath result = base;
    // Runs from the crumb just below the match down to the item. If found is 0 the loop does
    // nothing and base itself is returned.
    for (std::size_t i = found; i-- > 0;) {
        result = result.child(crumbs[i].displayName());
        if (!result.isValid())
            return ShellPath();
    }
    return result;
}

String shellTypeName(const ITEMIDLIST* absolute)
{
    return String(typeNameOf(absolute));
}

// ---- links --------------------------------------------------------------------------------------

struct ShellLink::Record
{
    ShellPath target;
    String description;
    String linkFile;
};

ShellLink::ShellLink()
    : d_(std::make_unique<Record>())
{
}

// Copies the record, so changing one link does not change the other.
ShellLink::ShellLink(const ShellLink& other)
    : d_(std::make_unique<Record>(*other.d_))
{
}

ShellLink& ShellLink::operator=(const ShellLink& other)
{
    if (this != &other)
        d_ = std::make_unique<Record>(*other.d_);
    return *this;
}

// Defined here because the unique_ptr needs the complete Record to delete it, and Record is
// defined only in this file.
ShellLink::~ShellLink() = default;

// Refuses an invalid target. The link file name is remembered only after the write has succeeded,
// so a failed save leaves the record as it was.
bool ShellLink::save(const String& file)
{
    if (!d_->target.isValid())
        return false;
    ShellLinkFile link;
    IdListPtr list(d_->target.getIdList());
    link.setIdList(list.get());
    link.setDescription(d_->description.ToStdWstring());
    if (link.save(file.ToStdWstring()) != S_OK)
        return false;
    d_->linkFile = file;
    return true;
}

bool ShellLink::load(const String& file)
{
    ShellLinkFile link;
    if (link.load(file.ToStdWstring()) != S_OK)
        return false;
    IdListPtr list(link.getIdList());
    // Up to this point nothing has been stored, so a file that cannot be read or has no ID list
    // leaves the link unchanged.
    if (!list)
        return false;
    d_->linkFile = file;
    d_->target = ShellPath::fromAbsoluteIdList(list.get());
    // The description is read through a buffer of 255 UTF-16 units, terminator included.
    std::u16string units = platform::codepage::toUtf16(link.description());
    // 254 units and the terminator fill the 255. If the cut falls inside a surrogate pair, the
    // first half would be left at the end, so it is dropped and 253 units remain.
    if (units.size() > 254) {
        units.resize(254);
        if (units.back() >= 0xD800 && units.back() <= 0xDBFF)
            units.pop_back(); // no half of a pair
    }
    d_->description = String(platform::codepage::fromUtf16(units));
    return true;
}

// The reference points into the record. Assigning another link replaces the record, so the
// reference must not be kept across that.
const ShellPath& ShellLink::target() const
{
    return d_->target;
}

// Accepts any path, even an invalid one; save() is where validity is checked.
void ShellLink::setTarget(const ShellPath& target)
{
    d_->target = target;
}

const String& ShellLink::description() const
{
    return d_->description;
}

void ShellLink::setDescription(const String& description)
{
    d_->description = description;
}

const String& ShellLink::linkFile() const
{
    return d_->linkFile;
}

} // namespace vork
