#include "vork/shell/gui/file_tree_model.h"

#include "platform/shell/shell.h"
#include "vork/files/paths.h"
#include "vork/shell/gui/context_menu.h"
#include "vork/shell/gui/file_info.h"
#include "vork/thread/delegate_server.h"

#include <wx/gdicmn.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>

namespace vork {

using namespace platform::shell;
using platform::com::ComPtr;
using platform::com::S_OK;

/// The queue of folders waiting to be listed and the two posted steps.
class FileTreeModelPrivate : public GuardedObject
{
public:
    explicit FileTreeModelPrivate(FileTreeModel* m)
        : model(m)
    {
        loadSignal.connect(this, &FileTreeModelPrivate::onLoad);
        changeSignal.connect(this, &FileTreeModelPrivate::onChange);
    }

    void onLoad() { model->loadStep(); }
    void onChange() { model->changeStep(); }

    static void post(const Signal<>& signal) { MessageDelegateServer::instance().postSignal(signal.impl()); }

    FileTreeModel* model;
    std::vector<FileTreeModel::NodePtr> pending;
    Signal<> loadSignal;
    bool loadPosted = false;
    Signal<> changeSignal;
    bool changePosted = false;
    bool checkPosted = false;
};

namespace {

ShellFolderPtr desktopFolder()
{
    ShellFolderPtr desktop;
    if (SHGetDesktopFolder(desktop.put()) != S_OK)
        return ShellFolderPtr();
    return desktop;
}

bool attributesOf(IShellFolder* folder, const ITEMIDLIST* relative, ULONG& inOut)
{
    const ITEMIDLIST* one[] = { relative };
    return folder->GetAttributesOf(1, one, &inOut) == S_OK;
}

String nameOf(IShellFolder* folder, const ITEMIDLIST* relative, DWORD flags, bool* ok)
{
    STRRET name;
    std::wstring text;
    *ok = folder->GetDisplayNameOf(relative, flags, &name) == S_OK && takeStrRet(name, relative, text);
    return String(text);
}

/// A folder whose sub-folders cost little to count: a local disk.
bool isLocalDrive(const String& path)
{
    const std::uint32_t type = driveTypeOf(path);
    return type == DriveFixed || type == DriveRamDisk;
}

} // namespace

FileTreeModel::FileTreeModel(gui::wx::AbstractGrid* owner)
    : owner_(owner)
    , d_(std::make_unique<FileTreeModelPrivate>(this))
{
    auto& column = columns_.addField(String());
    column.showsIcon = true;
    column.displayText = [](const FileTreeModelData& v, const ModelIndex&) { return v.displayName; };
    column.getters[RoleIcon]
        = [](const FileTreeModelData& v, const ModelIndex&) { return Variant(v.smallIcon); };
    column.getters[RoleStateIcon]
        = [](const FileTreeModelData& v, const ModelIndex&) { return Variant(v.smallOpenIcon); };

    topItem_ = NodePtr(new FileTreeNode);
    FileTreeModelData& top = topItem_->value;
    if (top.item.setDesktop()) {
        bool ok = false;
        top.displayName = nameOf(top.item.folder.get(), nullptr, SHGDN_NORMAL, &ok);
        top.smallIcon = gui::wx::shellIcon(top.item.absoluteList(), SHGFI_SMALLICON);
        top.smallOpenIcon = gui::wx::shellIcon(top.item.absoluteList(), SHGFI_SMALLICON | SHGFI_OPENICON);
    }
    root_->appendChild(topItem_, this);
    checkSignal_.connect(this, &FileTreeModel::checkStep);
}

FileTreeModel::~FileTreeModel()
{
    checkSignal_.disconnect(static_cast<const GuardedObject*>(this));
    d_.reset();
    cursor_ = NodePtr();
    topItem_ = NodePtr();
}

int FileTreeModel::rowCount(const ModelIndex& parent) const
{
    if (!parent.isValid())
        return 1;
    FileTreeNode* node = valueAt(parent);
    if (!node)
        return 0;
    if (!node->value.populated)
        queueLoad(node);
    return static_cast<int>(node->children.size());
}

bool FileTreeModel::hasChildren(const ModelIndex& index) const
{
    if (!index.isValid())
        return true;
    const FileTreeNode* node = valueAt(index);
    return node && (!node->value.populated || !node->children.empty());
}

int FileTreeModel::pendingCount() const
{
    return static_cast<int>(d_->pending.size());
}

void FileTreeModel::queueLoad(FileTreeNode* node) const
{
    auto& pending = d_->pending;
    if (std::none_of(pending.begin(), pending.end(), [node](const NodePtr& n) { return n.get() == node; }))
        pending.emplace_back(node);
    if (!d_->loadPosted) {
        d_->loadPosted = true;
        FileTreeModelPrivate::post(d_->loadSignal);
    }
}

void FileTreeModel::loadStep()
{
    d_->loadPosted = false;
    if (d_->pending.empty())
        return;
    NodePtr node = d_->pending.back();
    d_->pending.pop_back();
    load(node.get());
    if (!d_->pending.empty() && !d_->loadPosted) {
        d_->loadPosted = true;
        FileTreeModelPrivate::post(d_->loadSignal);
    }
}

void FileTreeModel::changeStep()
{
    d_->changePosted = false;
    notifyAllChanged();
}

void FileTreeModel::load(FileTreeNode* node)
{
    // a node that left the tree meanwhile is not listed
    if (node != topItem_.get() && !node->isWithin(topItem_.get()))
        return;
    const ShellFolderPtr desktop = desktopFolder();
    if (!desktop)
        return;
    const ShellNode& item = node->value.item;
    if (node == topItem_.get()) {
        populate(node, desktop.get(), item.absoluteList(), false);
        return;
    }
    ComPtr<IShellFolder> folder;
    if (!item.folder
        || item.folder->BindToObject(item.child.get(), nullptr, IShellFolder::iid, folder.putVoid()) != S_OK)
        return;
    populate(node, folder.get(), item.absoluteList(), false);
}

void FileTreeModel::populate(
    FileTreeNode* node, IShellFolder* folder, const ITEMIDLIST* parentAbsolute, bool refresh)
{
    wxBusyCursor busy;
    ComPtr<IEnumIDList> entries;
    if (folder->EnumObjects(nullptr, SHCONTF_FOLDERS, entries.put()) != S_OK || !entries)
        return;
    if (refresh)
        for (const NodePtr& child : node->children)
            child->value.seen = false;
    node->value.populated = true;
    bool inserted = false;
    for (;;) {
        ITEMIDLIST* raw = nullptr;
        ULONG fetched = 0;
        if (entries->Next(1, &raw, &fetched) != S_OK || fetched != 1)
            break;
        IdListPtr relative(raw);
        ULONG attributes = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
        if (!attributesOf(folder, relative.get(), attributes)
            || (attributes & (SFGAO_FOLDER | SFGAO_FILESYSANCESTOR))
                != (SFGAO_FOLDER | SFGAO_FILESYSANCESTOR))
            continue;
        bool ok = false;
        const String name = nameOf(folder, relative.get(), SHGDN_INFOLDER, &ok);
        if (!ok)
            break; // the folders read so far stay
        FileTreeModelData data;
        data.displayName = name;
        data.item.folder = ShellFolderPtr(folder);
        data.item.child.reset(ILClone(relative.get()));
        data.item.absolute.reset(
            parentAbsolute ? ILCombine(parentAbsolute, relative.get()) : ILClone(relative.get()));
        data.seen = true;
        data.populated = false;
        data.smallIcon = gui::wx::shellIcon(data.item.absolute.get(), SHGFI_SMALLICON);
        data.smallOpenIcon = gui::wx::shellIcon(data.item.absolute.get(), SHGFI_SMALLICON | SHGFI_OPENICON);

        FileTreeNode* existing = nullptr;
        if (refresh)
            for (const NodePtr& child : node->children)
                if (!child->value.seen && child->value.item.child
                    && static_cast<std::int16_t>(
                           folder->CompareIDs(0, child->value.item.child.get(), relative.get()) & 0xFFFF)
                        == 0) {
                    existing = child.get();
                    break;
                }
        if (!existing) {
            NodePtr added(new FileTreeNode(std::move(data)));
            node->appendChild(added, this);
            inserted = true;
            continue;
        }
        const bool wasPopulated = existing->value.populated;
        data.populated = wasPopulated;
        existing->value = std::move(data);
        if (wasPopulated) {
            ComPtr<IShellFolder> sub;
            const ShellNode& item = existing->value.item;
            if (folder->BindToObject(item.child.get(), nullptr, IShellFolder::iid, sub.putVoid()) == S_OK)
                populate(existing, sub.get(), item.absolute.get(), true);
        }
    }
    if (refresh) {
        std::vector<NodePtr> unseen;
        for (const NodePtr& child : node->children)
            if (!child->value.seen)
                unseen.push_back(child);
        for (const NodePtr& child : unseen)
            detachNode(child.get());
    }
    if (inserted && !d_->changePosted) {
        d_->changePosted = true;
        FileTreeModelPrivate::post(d_->changeSignal);
    }
    restartCheck();
}

void FileTreeModel::refresh()
{
    stopCheck();
    if (const ShellFolderPtr desktop = desktopFolder())
        populate(topItem_.get(), desktop.get(), nullptr, true);
    restartCheck();
}

void FileTreeModel::restartCheck()
{
    cursor_ = topItem_;
    if (!d_->checkPosted) {
        d_->checkPosted = true;
        FileTreeModelPrivate::post(checkSignal_);
    }
}

void FileTreeModel::stopCheck()
{
    cursor_ = NodePtr();
}

void FileTreeModel::checkStep()
{
    d_->checkPosted = false;
    if (!cursor_)
        return;
    const auto start = std::chrono::steady_clock::now();
    bool changed = false;
    for (int examined = 0; cursor_ && examined < 32; ++examined) {
        if (checkNode(cursor_.get()))
            changed = true;
        cursor_ = NodePtr(nextNode(cursor_.get()));
        const auto spent
            = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        if (spent.count() > 2000)
            break;
    }
    if (changed)
        notifyAllChanged();
    if (cursor_ && !d_->checkPosted) {
        d_->checkPosted = true;
        FileTreeModelPrivate::post(checkSignal_);
    }
}

bool FileTreeModel::checkNode(FileTreeNode* node)
{
    FileTreeModelData& value = node->value;
    if (value.populated)
        return false;
    IShellFolder* parent = value.item.folder.get();
    const ITEMIDLIST* relative = value.item.child.get();
    const bool queryable = parent && relative;
    ComPtr<IShellFolder> own;
    if (queryable && parent->BindToObject(relative, nullptr, IShellFolder::iid, own.putVoid()) != S_OK)
        return false;
    if (!queryable)
        own = ComPtr<IShellFolder>(parent);
    ULONG attributes = SFGAO_FILESYSANCESTOR;
    if (queryable && !attributesOf(parent, relative, attributes))
        return false;
    if (!(attributes & SFGAO_FILESYSANCESTOR))
        return false;
    attributes = SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR;
    if (queryable && !attributesOf(parent, relative, attributes))
        return false;
    if (!(attributes & SFGAO_HASSUBFOLDER)) {
        value.populated = true;
        return true;
    }
    if (!(attributes & SFGAO_FILESYSTEM))
        return false;
    if (!(attributes & SFGAO_FILESYSANCESTOR)) {
        value.populated = true;
        return true;
    }
    const String path = value.item.fileSystemPath();
    if (path.empty() || !isLocalDrive(path) || !own)
        return false;
    ComPtr<IEnumIDList> entries;
    if (own->EnumObjects(nullptr, SHCONTF_FOLDERS, entries.put()) != S_OK || !entries)
        return false;
    for (;;) {
        ITEMIDLIST* raw = nullptr;
        ULONG fetched = 0;
        if (entries->Next(1, &raw, &fetched) != S_OK || fetched != 1)
            break;
        IdListPtr entry(raw);
        ULONG bits = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
        if (attributesOf(own.get(), entry.get(), bits)
            && (bits & (SFGAO_FOLDER | SFGAO_FILESYSANCESTOR)) == (SFGAO_FOLDER | SFGAO_FILESYSANCESTOR))
            return false;
    }
    value.populated = true;
    return true;
}

ShellPath FileTreeModel::pathAt(const ModelIndex& index) const
{
    const FileTreeNode* node = valueAt(index);
    return node ? ShellPath::fromNode(node->value.item) : ShellPath();
}

FileTreeNode* FileTreeModel::findNode(const ShellPath& path) const
{
    FileTreeNode* node = topItem_.get();
    if (!node || node->children.empty() || !path.isValid())
        return node;
    std::vector<ShellPath> crumbs;
    try {
        path.getBreadCrumbs(crumbs);
    } catch (const std::exception&) {
        return node;
    }
    for (const ShellPath& crumb : crumbs) {
        const String name = crumb.displayName();
        FileTreeNode* next = nullptr;
        for (const NodePtr& child : node->children)
            if (child->value.displayName == name) {
                next = child.get();
                break;
            }
        if (!next)
            break;
        node = next;
    }
    return node;
}

bool FileTreeModel::showContextMenu(const ModelIndex& index, wxWindow* window, const wxPoint& point)
{
    NodePtr node(valueAt(index));
    if (!node)
        return false;
    const ShellNode& item = node->value.item;
    if (item.child) {
        const ITEMIDLIST* items[] = { item.child.get() };
        showShellItemMenu(window, item.folder.get(), 1, items, point, nullptr, -1);
    } else {
        showShellFolderMenu(window, item, point);
    }
    refresh();
    return true;
}

} // namespace vork
