// The framework's tree control over the core tree grid: items with a text, images and item data in a
// tree of their own, expanded, selected and walked as the framework's tree is. CTreeCursor names one
// item together with its tree. Hooks let a view paint and click the columns right of the tree.
#pragma once

#include "vork/grid/tree_grid.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace editor {

struct CTreeNode;
/// A tree item; null is the root (TVI_ROOT) and "none".
using HTREEITEM = CTreeNode*;
/// Insert-after values.
HTREEITEM TreeInsertLast();
HTREEITEM TreeInsertFirst();

class CTreeItemsModel;

class CTreeCtrl : public vork::gui::wx::TreeGrid
{
public:
    CTreeCtrl(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CTreeCtrl() override;

    /// Inserts under parent (null: the root) after `after` (TreeInsertLast(), TreeInsertFirst() or a
    /// sibling); the new item.
    HTREEITEM InsertItem(const std::string& text, int image = -1, int selectedImage = -1, HTREEITEM parent = nullptr,
        HTREEITEM after = TreeInsertLast());
    bool DeleteItem(HTREEITEM item);
    bool DeleteAllItems();
    std::string GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, const std::string& text);
    std::intptr_t GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, std::intptr_t data);
    /// The item's image and selected image; false for no item.
    bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    bool ItemHasChildren(HTREEITEM item) const;
    unsigned GetCount() const;
    bool Expand(HTREEITEM item, bool expand);
    bool SelectItem(HTREEITEM item);
    HTREEITEM GetSelectedItem() const;

    /// The item shown on a grid row, and the row of an item (-1 when it is not shown).
    HTREEITEM ItemAtRow(int row);
    int RowOfItem(HTREEITEM item);

    /// The column titles (at least one column: the tree's own); widths by column.
    void SetColumnTitles(const std::vector<std::string>& titles);
    int GetColumnCount() const;
    std::string GetColumnTitle(int column) const;
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column);
    /// The texts of an item's cells (column 0 included); unset: the item's text in column 0.
    std::function<std::string(HTREEITEM item, int column)> itemCellText;
    /// Paints a cell of a column >= 1; true when it did.
    std::function<bool(HTREEITEM item, int column, wxDC& dc, const wxRect& cell)> cellPainter;
    /// A press in a column >= 1; true consumes it (the selection does not change).
    std::function<bool(HTREEITEM item, int column, const wxMouseEvent* event)> cellMouse;
    /// Every press on a row (before the tree handles it).
    std::function<void(HTREEITEM item)> rowPressed;
    /// The background of an unselected row; an invalid colour keeps the grid's.
    std::function<wxColour(HTREEITEM item)> rowBackground;
    /// Drawn over the cells (logical coordinates).
    std::function<void(wxDC& dc)> overlayPainter;

    void cellColours(vork::gui::wx::GridCellPaintContext& context, wxColour* background, wxColour* text) override;
    void paintOverlay(wxDC& dc, const wxRect& rect) override;

    void paintCell(vork::gui::wx::GridCellPaintContext& context, wxDC& dc, const wxRect& rect) override;
    void onCellMouseDown(vork::gui::wx::GridCellEvent& event) override;
    /// The release in a cell right of the tree goes to cellMouse as the press does.
    void onCellMouseUp(vork::gui::wx::GridCellEvent& event) override;

private:
    vork::RefCountedGuardedPtr<CTreeItemsModel> mItems;
};

/// A tree control base of the editor's trees; nothing of its own.
class CTreeCtrlEx : public CTreeCtrl
{
public:
    using CTreeCtrl::CTreeCtrl;
};

class CTreeCursor
{
public:
    CTreeCursor(HTREEITEM item = nullptr, CTreeCtrl* tree = nullptr)
        : mItem(item)
        , mTree(tree)
    {
    }
    CTreeCursor(const CTreeCursor&) = default;
    CTreeCursor& operator=(const CTreeCursor&) = default;
    virtual ~CTreeCursor() = default;

    /// A child of this item with the text, the image as normal and selected image (none for -1).
    CTreeCursor InsertChild(const std::string& text, int image = -1, HTREEITEM after = TreeInsertLast()) const;
    int GetImage() const;
    HTREEITEM GetItem() const { return mItem; }
    CTreeCtrl* GetTree() const { return mTree; }

private:
    HTREEITEM mItem;
    CTreeCtrl* mTree;
};

} // namespace editor
