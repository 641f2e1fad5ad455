// The rows of a tree grid: an in-memory tree whose shown nodes occupy consecutive list rows in
// depth-first order. Children of a collapsed node have no rows; expanding inserts them, collapsing
// removes them (and collapses every expanded descendant). A node can be moved under another node.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editor {

class VSgbTreeRows
{
public:
    struct Node
    {
        std::string text;
        std::vector<std::string> cells; ///< columns 1..n
        void* data = nullptr; ///< not owned
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        bool collapsed = false;
        int level = 1;
        int row = -1;
    };

    /// A root at the end; its row is appended.
    Node& InsertRoot(std::string text);
    /// A child at the end of the parent's children; shown (a row inserted) only when asked, else the
    /// parent is marked collapsed.
    Node& Insert(Node& parent, std::string text, bool show);
    /// Shows the direct children of a collapsed node; the row of the last one shown (or the node's).
    int Expand(Node& node);
    /// Removes the rows of every shown descendant, collapsing the expanded ones too.
    void Collapse(Node& node);
    void ExpandAll(Node& node);

    /// Every node, shown or not.
    std::size_t GetCount() const;
    /// The shown nodes in row order.
    const std::vector<Node*>& Rows() const { return mRows; }
    Node* NodeAt(int row) const;
    /// The node's row, -1 inside a collapsed subtree.
    int FindRow(const Node& node) const;
    const std::vector<std::unique_ptr<Node>>& Roots() const { return mRoots; }
    static bool IsInSubtree(const Node& top, const Node& node);

    /// Whether a drag of the row onto the other row moves anything: not a root, not onto itself, its
    /// parent or its own subtree.
    bool CanDrop(int dragRow, int dropRow) const;
    /// Moves the dragged node (with its subtree) to the end of the drop node's children; false when
    /// CanDrop says no.
    bool Drop(int dragRow, int dropRow);

    void Clear();

private:
    void Renumber();
    void HideDescendants(Node& node, std::size_t at);

    std::vector<std::unique_ptr<Node>> mRoots;
    std::vector<Node*> mRows;
};

/// The check-box lists with three states (-1 none, 0 unchecked, 1 checked, 2 grey): the next state
/// of a click. Rows added grey cycle unchecked, checked, grey; the others toggle; a row without a
/// box stays without. Any other state is an internal error (assertion).
int NextCheckState(int initialState, int currentState);
/// The same for the column list, whose grey rows never change.
int NextCheckStateFixedGrey(int currentState);

/// Moves the row at `from` so that it takes the place of the row at `to` (the row count: the end),
/// as a dropped row does; false when nothing moved.
template <typename T> bool MoveRow(std::vector<T>& rows, int from, int to)
{
    const int count = static_cast<int>(rows.size());
    if (from < 0 || from >= count || to < 0 || to > count || from == to)
        return false;
    T moved = rows[static_cast<std::size_t>(from)];
    rows.erase(rows.begin() + from);
    if (from < to)
        --to;
    rows.insert(rows.begin() + to, moved);
    return true;
}

/// The customize-columns dialog's OK: rows in their current order as (column index, state); rows of
/// column 0 or state 1 are shown in that order, the others hidden. fixedHidden are hidden for good.
/// hidden receives the user's hidden columns; the result is the order of the shown columns as
/// positions among the columns that are not hidden.
std::vector<int> ColumnOrderFromRows(const std::vector<std::pair<int, int>>& rows, const std::vector<int>& fixedHidden,
    std::vector<int>& hidden);

} // namespace editor
