// The folders the file address bar shows in its menus, drop-down list and completion list: one
// item per folder, and the two list models that hold copies of them.
#pragma once

#include "platform/shell/idlist.h"
#include "vork/base/string.h"
#include "vork/model/list_model.h"
#include "vork/shell/shell_path.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vork::gui::wx {

/// A shell folder by its absolute list. The path, name and depth are made on first use; the path
/// belongs to the thread that made it and is made again when another thread reads it.
struct FileAddressBarItem
{
    FileAddressBarItem() = default;
    /// Copies the list (null: an item without a list); the calling thread owns the item.
    explicit FileAddressBarItem(const platform::shell::ITEMIDLIST* list);
    FileAddressBarItem(const FileAddressBarItem& other);
    FileAddressBarItem& operator=(const FileAddressBarItem& other);
    void swap(FileAddressBarItem& other) noexcept;

    /// A copy of the list replaces the item's own.
    void setItemList(const platform::shell::ITEMIDLIST* list);

    /// The path of the list, rebuilt when it is empty or was built on another thread.
    const ShellPath& path() const;
    /// Records the icon theme's name of the item's small icon (no toolkit call: any thread); the
    /// GUI side turns the name into a bitmap. Nothing without a list.
    void loadIcon();
    /// The in-folder name, asked of the shell on the first call; empty without a list.
    const String& name() const;
    /// The file-system path, else the normal display name.
    String addressText() const;
    /// The depth below the Desktop, computed and kept on the first call (-1 when there is none).
    int shellDepth() const;

    platform::shell::IdListPtr itemList;
    mutable std::uint32_t threadId = 0;
    mutable ShellPath cachedPath;
    String iconName; ///< icon theme name; empty until loadIcon
    mutable String cachedName;
    mutable std::int32_t depth = -1;
};

using FileAddressBarItems = std::vector<std::unique_ptr<FileAddressBarItem>>;

/// Sorts by name, case-insensitively (equal names keep no particular order).
void sortByName(FileAddressBarItems& items);
/// Deep copies of the items.
FileAddressBarItems copyItems(const FileAddressBarItems& items);

/// One column whose text (kinds 5 and 6) is the address-bar name of the item's path.
class FileAddressBarItemTraits : public FieldTraits<FileAddressBarItem>
{
public:
    FileAddressBarItemTraits();
    static String itemText(const FileAddressBarItem& item);
};

/// One column whose text (kinds 5 and 6) is the item's address text.
class FileAddressBarItemAutocompleteTraits : public FieldTraits<FileAddressBarItem>
{
public:
    FileAddressBarItemAutocompleteTraits();
    static String itemText(const FileAddressBarItem& item);
};

/// A list of items by value. Sorting compares the traits' texts case-insensitively.
template <class Traits> class FileAddressBarModel : public DequeModel<FileAddressBarItem, Traits>
{
public:
    /// Removes every row (announced when there were any), then, for a non-empty list, appends
    /// copies of the items (announced) and resets the model. The items stay with the caller.
    void setItems(const FileAddressBarItems& items)
    {
        const int n = this->size();
        this->elements_.clear();
        if (n > 0)
            this->notifyRowsRemoved(ModelIndex(), 0, n - 1);
        if (items.empty())
            return;
        for (const auto& item : items)
            this->elements_.push_back(item ? *item : FileAddressBarItem());
        this->notifyRowsInserted(ModelIndex(), 0, this->size() - 1);
        this->reset();
    }

    int compare(const ModelIndex& a, const ModelIndex& b) const override
    {
        return this->text(a, RoleDisplay).CmpNoCase(this->text(b, RoleDisplay));
    }
};

using FileAddressBarDropDownModelBase = FileAddressBarModel<FileAddressBarItemTraits>;
using FileAddressBarCompletionModelBase = FileAddressBarModel<FileAddressBarItemAutocompleteTraits>;

} // namespace vork::gui::wx
