/*
 * Keeps a tree of text nodes together with the flat list of rows that are visible in it, and works
 * out check box states and column orders for lists. The tree owns the nodes, while mRows holds
 * plain pointers to the visible ones from top to bottom. Each node also remembers its own row,
 * with -1 for one that was hidden. Expanding, collapsing and dropping change the row list and then
 * renumber it, because the next operation relies on the remembered rows.
 */
#include "editor/sheets/tree_rows.h"

#include "editor/shell/assertion.h"

#include <algorithm>

namespace editor {

namespace {

constexpr char kCheckSource[] = "Dialogs\\SgbListCtrl3StateCheckBox";

std::size_t countNodes(const std::vector<std::unique_ptr<VSgbTreeRows::Node>>& nodes)
{
    std::size_t count = 0;
    for (const auto& node : nodes)
        count += 1 + countNodes(node->children);
    return count;
}

} // namespace

// A root goes behind all present rows, which is its right place because the roots stand in the
// order they were added. The reference stays good when more roots follow, as the vector moves only
// the owning pointers.
VSgbTreeRows::Node& VSgbTreeRows::InsertRoot(std::string text)
{
    auto node = std::make_unique<Node>();
    node->text = std::move(text);
    node->level = 1;
    Node& added = *node;
    mRoots.push_back(std::move(node));
    mRows.push_back(&added);
    Renumber();
    return added;
}

VSgbTreeRows::Node& VSgbTreeRows::Insert(Node& parent, std::string text, bool show)
{
    auto node = std::make_unique<Node>();
    node->text = std::move(text);
    node->parent = &parent;
    node->level = parent.level + 1;
    Node& added = *node;
    parent.children.push_back(std::move(node));
    if (show) {
        // FindRow walks the tree, not the row list, so it can place the new node before it has a
        // row. Under a collapsed parent it gives -1 and the node stays hidden.
        const int row = FindRow(added);
        if (row >= 0) {
            mRows.insert(mRows.begin() + row, &added);
            Renumber();
        }
    } else {
        parent.collapsed = true;
    }
    return added;
}

// Shows the direct children only and returns the row of the last one: a node in row 2 with three
// children fills rows 3 to 5 and gives 5. If nothing opens, the result is the node's own row.
int VSgbTreeRows::Expand(Node& node)
{
    int last = node.row;
    if (!node.children.empty() && node.collapsed && node.row >= 0) {
        node.collapsed = false;
        auto at = mRows.begin() + node.row + 1;
        // Inserting may move the vector's storage, so the position is taken anew from each insert.
        for (const auto& child : node.children)
            at = mRows.insert(at, child.get()) + 1;
        last = node.row + static_cast<int>(node.children.size());
    }
    Renumber();
    return last;
}

// The parameter at is the row of the node. Each erased child lets the next one move up, so the
// child to remove is again found at row at + 1.
void VSgbTreeRows::HideDescendants(Node& node, std::size_t at)
{
    for (const auto& child : node.children) {
        if (!child->collapsed && !child->children.empty()) {
            HideDescendants(*child, at + 1);
            // Closed branches inside the hidden part make sure that a later Expand, which adds
            // direct children only, matches the flags.
            child->collapsed = true;
        }
        if (at + 1 < mRows.size() && mRows[at + 1] == child.get()) {
            mRows[at + 1]->row = -1;
            mRows.erase(mRows.begin() + static_cast<std::ptrdiff_t>(at + 1));
        }
    }
}

void VSgbTreeRows::Collapse(Node& node)
{
    if (node.children.empty() || node.collapsed)
        return;
    node.collapsed = true;
    if (node.row >= 0)
        HideDescendants(node, static_cast<std::size_t>(node.row));
    Renumber();
}

// The node must open before its children, since Expand does nothing for a node without a row.
void VSgbTreeRows::ExpandAll(Node& node)
{
    Expand(node);
    for (const auto& child : node.children)
        if (!child->children.empty())
            ExpandAll(*child);
}

std::size_t VSgbTreeRows::GetCount() const
{
    return countNodes(mRoots);
}

VSgbTreeRows::Node* VSgbTreeRows::NodeAt(int row) const
{
    return row >= 0 && row < static_cast<int>(mRows.size()) ? mRows[static_cast<std::size_t>(row)] : nullptr;
}

int VSgbTreeRows::FindRow(const Node& node) const
{
    int row = 0;
    bool found = false;
    const std::function<void(const std::vector<std::unique_ptr<Node>>&)> walk
        = [&](const std::vector<std::unique_ptr<Node>>& nodes) {
              for (const auto& candidate : nodes) {
                  if (found)
                      return;
                  // The test comes before the count goes up, so row is the number of visible nodes
                  // ahead of the wanted one.
                  if (candidate.get() == &node) {
                      found = true;
                      return;
                  }
                  ++row;
                  if (!candidate->collapsed)
                      walk(candidate->children);
              }
          };
    walk(mRoots);
    if (!found)
        return -1;
    for (const Node* up = node.parent; up; up = up->parent)
        if (up->collapsed)
            return -1;
    return row;
}

bool VSgbTreeRows::IsInSubtree(const Node& top, const Node& node)
{
    for (const Node* at = &node; at; at = at->parent)
        if (at == &top)
            return true;
    return false;
}

// A root cannot be moved, a drop on the present parent would change nothing, and a drop into the
// node's own subtree would form a loop.
bool VSgbTreeRows::CanDrop(int dragRow, int dropRow) const
{
    const Node* dragged = NodeAt(dragRow);
    const Node* target = NodeAt(dropRow);
    if (!dragged || !target || dragRow == dropRow || !dragged->parent)
        return false;
    return dragged->parent != target && !IsInSubtree(*dragged, *target);
}

bool VSgbTreeRows::Drop(int dragRow, int dropRow)
{
    if (!CanDrop(dragRow, dropRow))
        return false;
    Node* dragged = NodeAt(dragRow);
    Node* target = NodeAt(dropRow);
    // Once collapsed, the dragged node takes up a single row, so one erase is enough.
    if (!dragged->collapsed)
        Collapse(*dragged);
    mRows.erase(mRows.begin() + dragged->row);
    auto& siblings = dragged->parent->children;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [dragged](const auto& n) { return n.get() == dragged; });
    // Ownership is taken out first; erasing the slot while it still held the node would destroy
    // it.
    std::unique_ptr<Node> moved = std::move(*it);
    siblings.erase(it);
    moved->parent = target;
    const std::function<void(Node&, int)> relevel = [&](Node& n, int level) {
        n.level = level;
        for (const auto& child : n.children)
            relevel(*child, level + 1);
    };
    relevel(*moved, target->level + 1);
    moved->row = -1;
    Node& placed = *moved;
    target->children.push_back(std::move(moved));
    Renumber();
    if (!target->collapsed && target->row >= 0) {
        const int row = FindRow(placed);
        mRows.insert(mRows.begin() + row, &placed);
    } else {
        target->collapsed = true;
    }
    Renumber();
    return true;
}

void VSgbTreeRows::Clear()
{
    // The rows go first because they point into nodes that the roots own.
    mRows.clear();
    mRoots.clear();
}

void VSgbTreeRows::Renumber()
{
    for (std::size_t row = 0; row < mRows.size(); ++row)
        mRows[row]->row = static_cast<int>(row);
}

// Starting from 2, a box runs 0, 1, 2, 0; otherwise it only switches between 0 and 1. An initial
// -1 locks it.
int NextCheckState(int initialState, int currentState)
{
    if (initialState == -1)
        return -1;
    switch (currentState) {
    case 0:
        return 1;
    case 1:
        return initialState == 2 ? 2 : 0;
    case 2:
        return 0;
    default:
        SgbAssert(false, "0", kCheckSource, 120);
        return currentState;
    }
}

int NextCheckStateFixedGrey(int currentState)
{
    switch (currentState) {
    case -1:
    case 2:
        return currentState;
    case 0:
        return 1;
    case 1:
        return 0;
    default:
        SgbAssert(false, "0", kCheckSource, 140);
        return currentState;
    }
}

// Column 0 is shown whatever its flag. With rows (0,0), (3,1), (1,0), (2,1) and no fixed hidden
// columns, column 1 is hidden and the result is 0, 2, 1, because each shown column drops by the
// number of hidden ones below it.
std::vector<int> ColumnOrderFromRows(
    const std::vector<std::pair<int, int>>& rows, const std::vector<int>& fixedHidden, std::vector<int>& hidden)
{
    hidden.clear();
    std::vector<int> shown;
    for (const auto& row : rows) {
        if (row.first == 0 || row.second == 1)
            shown.push_back(row.first);
        else
            hidden.push_back(row.first);
    }
    // The fixed columns count for the shift but are not reported in hidden. A column in both lists
    // would be counted twice.
    std::vector<int> allHidden = hidden;
    allHidden.insert(allHidden.end(), fixedHidden.begin(), fixedHidden.end());
    std::vector<int> order;
    for (int column : shown) {
        const auto below = std::count_if(allHidden.begin(), allHidden.end(), [column](int h) { return h < column; });
        order.push_back(column - static_cast<int>(below));
    }
    return order;
}

} // namespace editor
