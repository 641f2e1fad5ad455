/*
 * Keeps a tree of items in memory and hands them out as opaque pointers to its nodes, with null
 * standing for the hidden root. Each node owns its children, but the view data pointer in a node
 * is not owned by it. That ownership is handled by the cursor: AddChild gives a view to an item
 * and ReleaseViewData deletes it, which has to happen before the item itself is removed. Select
 * and Delete update the stored selection first and then report it through onSelectionChanged.
 */
#include "editor/explorer/tree_items.h"

#include "editor/shell/assertion.h"
#include "editor/viewdata/view_data_root.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace editor {

VSgbTreeItem VSgbTreeItems::First()
{
    // First and Last are marker values that Insert compares against; they are not items and must
    // not be passed where an item is expected, since NodeOf would dereference them.
    return reinterpret_cast<VSgbTreeItem>(std::intptr_t { -1 });
}

VSgbTreeItem VSgbTreeItems::Last()
{
    return reinterpret_cast<VSgbTreeItem>(std::intptr_t { -2 });
}

std::vector<VSgbTreeItem> VSgbTreeItems::Children(VSgbTreeItem item) const
{
    std::vector<VSgbTreeItem> children;
    // With a null item this lists the top level. The result is a snapshot, so a caller can change
    // the tree while going through it.
    for (VSgbTreeItem child = FirstChild(item); child; child = NextSibling(child))
        children.push_back(child);
    return children;
}

// Nodes are held by unique_ptr, so their addresses, which serve as item handles, stay valid when
// siblings are inserted, removed or sorted.
struct VSgbMemoryTree::Node
{
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::string text;
    int image = -1;
    int selectedImage = -1;
    bool cut = false;
    bool expanded = false;
    VSgbViewDataRoot* data = nullptr;
};

VSgbMemoryTree::VSgbMemoryTree()
    : mRoot(std::make_unique<Node>())
{
}

// Defined here because destroying the unique_ptr to the root needs the complete Node type, which
// the header only declares.
VSgbMemoryTree::~VSgbMemoryTree() = default;

VSgbMemoryTree::Node& VSgbMemoryTree::NodeOf(VSgbTreeItem item) const
{
    // Mapping null to the root lets Insert, FirstChild and SortChildren work on the top level
    // without a special case. Methods that read or change an item's own values test for null
    // first, which keeps the root out of reach.
    return item ? *static_cast<Node*>(item) : *mRoot;
}

bool VSgbMemoryTree::Contains(const Node& node, const Node* wanted) const
{
    // A node counts as containing itself, so Delete needs one test for both a selected item and a
    // selected descendant.
    if (&node == wanted)
        return true;
    return std::any_of(node.children.begin(), node.children.end(),
        [&](const std::unique_ptr<Node>& child) { return Contains(*child, wanted); });
}

VSgbTreeItem VSgbMemoryTree::Insert(VSgbTreeItem parent, VSgbTreeItem after, const std::string& text, int image,
    int selectedImage)
{
    Node& owner = NodeOf(parent);
    auto node = std::make_unique<Node>();
    node->parent = &owner;
    node->text = text;
    node->image = image;
    node->selectedImage = selectedImage;
    Node* raw = node.get();
    auto position = owner.children.end();
    if (after == First()) {
        position = owner.children.begin();
    } else if (after != Last()) {
        position = std::find_if(owner.children.begin(), owner.children.end(),
            [&](const std::unique_ptr<Node>& child) { return child.get() == after; });
        // An `after` that is not a child of this parent, null included, inserts nothing; the new
        // node is freed on return.
        if (position == owner.children.end())
            return nullptr;
        // Insertion happens in front of the position, so it moves one past the sibling: with
        // children A, B and `after` A, the new node lands between them.
        ++position;
    }
    owner.children.insert(position, std::move(node));
    return raw;
}

void VSgbMemoryTree::Delete(VSgbTreeItem item)
{
    if (!item)
        return;
    Node& node = NodeOf(item);
    Node& owner = *node.parent;
    auto position = std::find_if(owner.children.begin(), owner.children.end(),
        [&](const std::unique_ptr<Node>& child) { return child.get() == &node; });
    if (position == owner.children.end())
        return;
    // Worked out before the erase, because afterwards the nodes to search are gone.
    const bool selectionGoes = mSelected && Contains(node, static_cast<Node*>(mSelected));
    VSgbTreeItem next = nullptr;
    if (selectionGoes) {
        // With children A, B, C, deleting B selects C and deleting C selects B. An only child
        // passes the selection to its parent, or to nothing at the top level, so the root is never
        // selected.
        if (position + 1 != owner.children.end())
            next = (position + 1)->get();
        else if (position != owner.children.begin())
            next = (position - 1)->get();
        else if (&owner != mRoot.get())
            next = &owner;
    }
    // Destroys the node with its whole subtree. The pointer in next stays good because it refers
    // to a sibling or the parent, outside that subtree.
    owner.children.erase(position);
    if (selectionGoes) {
        mSelected = next;
        if (onSelectionChanged)
            onSelectionChanged(mSelected);
    }
}

void VSgbMemoryTree::DeleteAll()
{
    // The root stays, so the tree can be filled again at once. View data is not deleted here.
    mRoot->children.clear();
    mSelected = nullptr;
}

VSgbViewDataRoot* VSgbMemoryTree::GetData(VSgbTreeItem item) const
{
    return item ? NodeOf(item).data : nullptr;
}

bool VSgbMemoryTree::SetData(VSgbTreeItem item, VSgbViewDataRoot* data)
{
    if (!item)
        return false;
    NodeOf(item).data = data;
    return true;
}

std::string VSgbMemoryTree::GetText(VSgbTreeItem item) const
{
    return item ? NodeOf(item).text : std::string();
}

void VSgbMemoryTree::SetText(VSgbTreeItem item, const std::string& text)
{
    if (item)
        NodeOf(item).text = text;
}

int VSgbMemoryTree::GetImage(VSgbTreeItem item, bool selected) const
{
    if (!item)
        return -1;
    return selected ? NodeOf(item).selectedImage : NodeOf(item).image;
}

void VSgbMemoryTree::SetImages(VSgbTreeItem item, int image, int selectedImage)
{
    if (!item)
        return;
    NodeOf(item).image = image;
    NodeOf(item).selectedImage = selectedImage;
}

void VSgbMemoryTree::SetCut(VSgbTreeItem item, bool cut)
{
    if (item)
        NodeOf(item).cut = cut;
}

bool VSgbMemoryTree::IsCut(VSgbTreeItem item) const
{
    return item && NodeOf(item).cut;
}

VSgbTreeItem VSgbMemoryTree::Parent(VSgbTreeItem item) const
{
    if (!item)
        return nullptr;
    Node* parent = NodeOf(item).parent;
    // The hidden root is reported as null, so walking upwards ends after a top-level item.
    return parent == mRoot.get() ? nullptr : parent;
}

VSgbTreeItem VSgbMemoryTree::FirstChild(VSgbTreeItem item) const
{
    const Node& node = NodeOf(item);
    return node.children.empty() ? nullptr : node.children.front().get();
}

VSgbTreeItem VSgbMemoryTree::NextSibling(VSgbTreeItem item) const
{
    if (!item)
        return nullptr;
    const Node& node = NodeOf(item);
    const auto& siblings = node.parent->children;
    // Stops one short of the end so that i + 1 is a valid index; the last sibling falls through to
    // null.
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == &node)
            return siblings[i + 1].get();
    return nullptr;
}

void VSgbMemoryTree::Expand(VSgbTreeItem item, bool expand)
{
    if (item)
        NodeOf(item).expanded = expand;
}

bool VSgbMemoryTree::IsExpanded(VSgbTreeItem item) const
{
    return item && NodeOf(item).expanded;
}

void VSgbMemoryTree::Select(VSgbTreeItem item)
{
    // Selecting the current item again is silent, which also ends a callback that selects the same
    // item.
    if (item == mSelected)
        return;
    mSelected = item;
    if (onSelectionChanged)
        onSelectionChanged(item);
}

void VSgbMemoryTree::SortChildren(VSgbTreeItem parent, const std::function<int(VSgbTreeItem a, VSgbTreeItem b)>& compare)
{
    auto& children = NodeOf(parent).children;
    // Turns the three-way compare into the less-than that the sort needs. Items comparing as 0
    // keep their order.
    std::stable_sort(children.begin(), children.end(),
        [&](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) { return compare(a.get(), b.get()) < 0; });
}

std::size_t VSgbMemoryTree::Count() const
{
    // Counts children as their parent is visited, so the root is left out: two top-level items,
    // one with a child, give 3.
    std::size_t count = 0;
    std::vector<const Node*> stack { mRoot.get() };
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        for (const auto& child : node->children) {
            ++count;
            stack.push_back(child.get());
        }
    }
    return count;
}

VSgbViewDataRoot* VSgbTreeCursor::GetViewData() const
{
    return mTree && mItem ? mTree->GetData(mItem) : nullptr;
}

bool VSgbTreeCursor::SetViewData(VSgbViewDataRoot* viewData)
{
    return mTree && mItem && mTree->SetData(mItem, viewData);
}

VSgbTreeCursor VSgbTreeCursor::AddChild(std::unique_ptr<VSgbViewDataRoot> viewData)
{
    // Checked before the view is used on the next line for its icon.
    SgbAssert(mTree != nullptr && viewData != nullptr, "treeCursor.SetViewData( viewData )", "View\\SgbExplTree", 1010);
    const int image = viewData->GetIconIndex(false);
    // A cursor without an item passes null as parent, so the child goes to the top level. If
    // Insert fails, the new cursor has no item and SetViewData returns false.
    VSgbTreeCursor child(mTree->Insert(mItem, VSgbTreeItems::Last(), viewData->GetTreeText(), image, image), mTree);
    SgbAssert(child.SetViewData(viewData.get()), "treeCursor.SetViewData( viewData )", "View\\SgbExplTree", 1015);
    // The unique_ptr lets go only after the tree holds the pointer. From here the view lives until
    // ReleaseViewData deletes it.
    viewData.release();
    return child;
}

void VSgbTreeCursor::ReleaseViewData(bool deep)
{
    if (!mTree || !mItem)
        return;
    delete mTree->GetData(mItem);
    // Cleared at once so that the item does not keep a dangling pointer and a second release
    // deletes null, which does nothing.
    mTree->SetData(mItem, nullptr);
    if (deep)
        for (VSgbTreeItem child : mTree->Children(mItem))
            VSgbTreeCursor(child, mTree).ReleaseViewData(true);
}

} // namespace editor
