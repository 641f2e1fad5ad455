// What the explorer's tree logic needs of a tree control: items with a text, two images, a cut
// (greyed) state and one view-data pointer each, walked, expanded and selected. VSgbMemoryTree holds
// such a tree without a window; the explorer window puts the toolkit's tree behind the same interface.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editor {

class VSgbViewDataRoot;

/// A tree item; null stands for the invisible root (and for "none").
using VSgbTreeItem = void*;

class VSgbTreeItems
{
public:
    /// Insert positions besides a sibling item.
    static VSgbTreeItem First();
    static VSgbTreeItem Last();

    virtual ~VSgbTreeItems() = default;

    /// A new child of parent after `after` (First(), Last() or a child of parent); null on failure.
    virtual VSgbTreeItem Insert(VSgbTreeItem parent, VSgbTreeItem after, const std::string& text, int image,
        int selectedImage) = 0;
    /// Removes the item and everything below it; their view data is the caller's to release first.
    virtual void Delete(VSgbTreeItem item) = 0;
    virtual void DeleteAll() = 0;

    virtual VSgbViewDataRoot* GetData(VSgbTreeItem item) const = 0;
    virtual bool SetData(VSgbTreeItem item, VSgbViewDataRoot* data) = 0;
    virtual std::string GetText(VSgbTreeItem item) const = 0;
    virtual void SetText(VSgbTreeItem item, const std::string& text) = 0;
    virtual int GetImage(VSgbTreeItem item, bool selected) const = 0;
    virtual void SetImages(VSgbTreeItem item, int image, int selectedImage) = 0;
    virtual void SetCut(VSgbTreeItem item, bool cut) = 0;
    virtual bool IsCut(VSgbTreeItem item) const = 0;

    virtual VSgbTreeItem Parent(VSgbTreeItem item) const = 0;
    virtual VSgbTreeItem FirstChild(VSgbTreeItem item) const = 0;
    virtual VSgbTreeItem NextSibling(VSgbTreeItem item) const = 0;

    virtual void Expand(VSgbTreeItem item, bool expand) = 0;
    virtual bool IsExpanded(VSgbTreeItem item) const = 0;
    /// Selects the item (null: nothing); onSelectionChanged follows when the selection changed.
    virtual void Select(VSgbTreeItem item) = 0;
    virtual VSgbTreeItem GetSelected() const = 0;
    virtual void EnsureVisible(VSgbTreeItem /*item*/) { }
    /// Orders the children stably: compare < 0 puts a before b.
    virtual void SortChildren(VSgbTreeItem parent, const std::function<int(VSgbTreeItem a, VSgbTreeItem b)>& compare) = 0;

    /// The children of an item in order.
    virtual std::vector<VSgbTreeItem> Children(VSgbTreeItem item) const;

    /// The new selection, after every change of it (by the user, Select or a deletion).
    std::function<void(VSgbTreeItem item)> onSelectionChanged;
};

/// The tree in memory. Deleting the selected item selects its next sibling, else its previous one,
/// else its parent, as the toolkit's tree does.
class VSgbMemoryTree : public VSgbTreeItems
{
public:
    VSgbMemoryTree();
    ~VSgbMemoryTree() override;

    VSgbTreeItem Insert(VSgbTreeItem parent, VSgbTreeItem after, const std::string& text, int image,
        int selectedImage) override;
    void Delete(VSgbTreeItem item) override;
    void DeleteAll() override;
    VSgbViewDataRoot* GetData(VSgbTreeItem item) const override;
    bool SetData(VSgbTreeItem item, VSgbViewDataRoot* data) override;
    std::string GetText(VSgbTreeItem item) const override;
    void SetText(VSgbTreeItem item, const std::string& text) override;
    int GetImage(VSgbTreeItem item, bool selected) const override;
    void SetImages(VSgbTreeItem item, int image, int selectedImage) override;
    void SetCut(VSgbTreeItem item, bool cut) override;
    bool IsCut(VSgbTreeItem item) const override;
    VSgbTreeItem Parent(VSgbTreeItem item) const override;
    VSgbTreeItem FirstChild(VSgbTreeItem item) const override;
    VSgbTreeItem NextSibling(VSgbTreeItem item) const override;
    void Expand(VSgbTreeItem item, bool expand) override;
    bool IsExpanded(VSgbTreeItem item) const override;
    void Select(VSgbTreeItem item) override;
    VSgbTreeItem GetSelected() const override { return mSelected; }
    void SortChildren(VSgbTreeItem parent, const std::function<int(VSgbTreeItem a, VSgbTreeItem b)>& compare) override;

    /// The number of items below the root.
    std::size_t Count() const;

private:
    struct Node;
    Node& NodeOf(VSgbTreeItem item) const;
    bool Contains(const Node& node, const Node* wanted) const;

    std::unique_ptr<Node> mRoot;
    VSgbTreeItem mSelected = nullptr;
};

/// One item of a tree, as a small value: the item and its tree (both none when empty).
class VSgbTreeCursor
{
public:
    VSgbTreeCursor() = default;
    VSgbTreeCursor(VSgbTreeItem item, VSgbTreeItems* tree)
        : mItem(item)
        , mTree(tree)
    {
    }

    VSgbTreeItem GetItem() const { return mItem; }
    VSgbTreeItems* GetTree() const { return mTree; }
    /// The item's view data, or null.
    VSgbViewDataRoot* GetViewData() const;
    /// Stores the pointer as the item's data; false without an item.
    bool SetViewData(VSgbViewDataRoot* viewData);
    /// A new last child (of the top level for a cursor without an item) with the view's text and its
    /// normal image as both images; the item takes the view. Fails the assertion
    /// "treeCursor.SetViewData( viewData )" when the view cannot be stored.
    VSgbTreeCursor AddChild(std::unique_ptr<VSgbViewDataRoot> viewData);
    /// Deletes the item's view data (and with deep that of every item below it, depth first); the
    /// items stay, without data.
    void ReleaseViewData(bool deep);

private:
    VSgbTreeItem mItem = nullptr;
    VSgbTreeItems* mTree = nullptr;
};

} // namespace editor
