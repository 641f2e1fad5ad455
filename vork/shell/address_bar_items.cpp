/*
 * Keeps one shell folder per item as an owned id list and derives its path, name, address text and
 * depth from it on demand. The name and depth are built through path(), which caches its result
 * together with the thread that made it. Const readers write these caches without a lock, so one
 * item must not be read by two threads at once; copyItems gives another thread items of its own.
 */
#include "vork/shell/address_bar_items.h"

#include "platform/shell/shell.h"
#include "vork/thread/mutex.h"

#include <algorithm>

namespace vork::gui::wx {

using namespace platform::shell;

FileAddressBarItem::FileAddressBarItem(const ITEMIDLIST* list)
    : itemList(ILClone(list))
    , threadId(currentThreadId())
{
}

// The thread id travels with the cached path, so a copy read on another thread rebuilds its path
// there, while the copied name and icon name are used as they are.
FileAddressBarItem::FileAddressBarItem(const FileAddressBarItem& other)
    : itemList(ILClone(other.itemList.get()))
    , threadId(other.threadId)
    , cachedPath(other.cachedPath)
    , iconName(other.iconName)
    , cachedName(other.cachedName)
    , depth(other.depth)
{
}

FileAddressBarItem& FileAddressBarItem::operator=(const FileAddressBarItem& other)
{
    if (this != &other) {
        // Cloning comes before the swap, so an exception while copying leaves this item unchanged.
        FileAddressBarItem copy(other);
        swap(copy);
    }
    return *this;
}

void FileAddressBarItem::swap(FileAddressBarItem& other) noexcept
{
    std::swap(itemList, other.itemList);
    std::swap(threadId, other.threadId);
    std::swap(cachedPath, other.cachedPath);
    iconName.swap(other.iconName);
    cachedName.swap(other.cachedName);
    std::swap(depth, other.depth);
}

void FileAddressBarItem::setItemList(const ITEMIDLIST* list)
{
    itemList.reset(ILClone(list));
}

const ShellPath& FileAddressBarItem::path() const
{
    const std::uint32_t thread = currentThreadId();
    // An invalid path is never treated as cached: an item whose list does not resolve tries again
    // on each call.
    if (!cachedPath.isValid() || threadId != thread) {
        cachedPath = ShellPath::fromIdList(itemList.get());
        // the Desktop has no parent to bind to
        if (!cachedPath.isValid() && itemList && ILGetCount(itemList.get()) == 0)
            cachedPath = ShellPath::desktop();
        threadId = thread;
    }
    return cachedPath;
}

void FileAddressBarItem::loadIcon()
{
    if (itemList)
        iconName = String(iconNameOf(itemList.get(), SHGFI_SMALLICON));
}

const String& FileAddressBarItem::name() const
{
    if (cachedName.empty() && itemList)
        cachedName = path().inFolderName();
    return cachedName;
}

String FileAddressBarItem::addressText() const
{
    if (!itemList)
        return String();
    const String fileSystem = path().fileSystemPath();
    return fileSystem.empty() ? path().displayName() : fileSystem;
}

int FileAddressBarItem::shellDepth() const
{
    // -1 means both "not computed" and "failed", so a failed depth is tried again on the next
    // call. A depth set from outside, such as 0, is returned without touching the path.
    if (depth == -1 && itemList) {
        try {
            depth = path().getDepth();
        } catch (const std::exception&) {
            depth = -1;
        }
    }
    return depth;
}

void sortByName(FileAddressBarItems& items)
{
    // Comparing calls name(), which may ask the shell and fills each item's cache. The pointers
    // must not be null.
    std::sort(items.begin(), items.end(),
        [](const auto& a, const auto& b) { return a->name().CmpNoCase(b->name()) < 0; });
}

FileAddressBarItems copyItems(const FileAddressBarItems& items)
{
    FileAddressBarItems out;
    out.reserve(items.size());
    for (const auto& item : items)
        out.push_back(std::make_unique<FileAddressBarItem>(*item));
    return out;
}

FileAddressBarItemTraits::FileAddressBarItemTraits()
{
    addField(String()).displayText
        = [](const FileAddressBarItem& item, const ModelIndex&) { return itemText(item); };
}

String FileAddressBarItemTraits::itemText(const FileAddressBarItem& item)
{
    return item.itemList ? item.path().addressBarName() : String();
}

FileAddressBarItemAutocompleteTraits::FileAddressBarItemAutocompleteTraits()
{
    addField(String()).displayText
        = [](const FileAddressBarItem& item, const ModelIndex&) { return itemText(item); };
}

String FileAddressBarItemAutocompleteTraits::itemText(const FileAddressBarItem& item)
{
    return item.addressText();
}

} // namespace vork::gui::wx
