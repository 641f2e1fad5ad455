// The explorer's windows: the tree view over the toolkit's tree, the list view over the editor's
// report list, and the window that splits them.
#pragma once

#include "editor/explorer/list_commands.h"
#include "editor/explorer/list_editing.h"
#include "editor/explorer/list_pane.h"
#include "editor/explorer/tree_commands.h"
#include "editor/explorer/tree_pane.h"
#include "editor/gui/editor_lists.h"

#include <wx/panel.h>
#include <wx/treectrl.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

class wxChoice;
class wxSplitterWindow;
class wxStaticText;
class wxTextCtrl;
class wxTimer;
class wxTimerEvent;

namespace vork::gui::wx {
class DragDropEvent;
}

namespace editor {

class CView;

/// The tree pane: the toolkit's tree as the logic's items. Item data holds a view-data pointer.
class VSgbExplTreeView : public wxTreeCtrl, public VSgbTreeItems
{
public:
    explicit VSgbExplTreeView(wxWindow* parent);
    ~VSgbExplTreeView() override;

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
    VSgbTreeItem GetSelected() const override;
    void EnsureVisible(VSgbTreeItem item) override;
    void SortChildren(VSgbTreeItem parent, const std::function<int(VSgbTreeItem a, VSgbTreeItem b)>& compare) override;
    std::vector<VSgbTreeItem> Children(VSgbTreeItem item) const override;

    /// What a double click on an item does: edits an editable object, else expands or collapses.
    void ActivateItem(VSgbTreeItem item);
    /// The view data of the item at the client point, or null (no item there, or none on it).
    VSgbViewDataRoot* HitTestViewData(const wxPoint& point);

    /// The commands of the tree's logic (set by the explorer once the logic exists).
    void SetCommands(VSgbExplTreeCommands* commands) { mCommands = commands; }
    VSgbExplTreeCommands* Commands() const { return mCommands; }
    /// The selected item's context menu at the client point.
    void ShowContextMenu(const wxPoint& point);
    /// How many pictures were handed to the toolkit since the view was made (each one redraws its item).
    int PictureChanges() const { return mPictureChanges; }

protected:
    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override;

private:
    wxTreeItemId IdOf(VSgbTreeItem item) const;
    void OnSelChanging(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnActivated(wxTreeEvent& event);
    void OnRightDown(wxTreeEvent& event);
    void OnItemMenu(wxTreeEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnDragQuery(vork::gui::wx::DragDropEvent& event);
    void OnDragDrop(vork::gui::wx::DragDropEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void SetToolkitImage(VSgbTreeItem item, int image, wxTreeItemIcon which);
    void ShowSelectedImage(VSgbTreeItem item);

    VSgbExplTreeCommands* mCommands = nullptr;
    int mPictureChanges = 0;
    wxImageList* mImages = nullptr;
    bool mSortingByPosition = false;
    std::unordered_map<void*, int> mSortPositions;
};

/// The text colour, moved towards black or white until it has a contrast of 3 to the background
/// (WCAG's ratio), so that owner colours stay readable on a selection and in the dark theme.
wxColour ReadableTextColour(const wxColour& text, const wxColour& background);

/// The list pane: the editor's report list as the logic's rows, its texts asked from the logic's
/// cache, its cells coloured by owner and its current cell framed.
class VSgbExplListView : public VSgbListCtrlEx, public VSgbListRows
{
public:
    explicit VSgbExplListView(wxWindow* parent);
    ~VSgbExplListView() override;

    VSgbExplList& Logic() { return mLogic; }
    /// The current cell's column (display position), -1 for none.
    int GetCurColumn() const { return mCurColumn; }
    void SetCurColumn(int position) { mCurColumn = position; }

    int RowCount() const override { return GetItemCount(); }
    VSgbViewDataRoot* GetViewData(int row) const override { return VSgbListCtrlEx::GetViewData(row); }
    void InsertViewData(int row, std::unique_ptr<VSgbViewDataRoot> view) override;
    void InsertViewDataRange(int row, std::vector<std::unique_ptr<VSgbViewDataRoot>> views) override;
    void UpdateItem(int row) override;
    void DeleteItem(int row) override;
    void DeleteAllItemsAndColumns() override;
    void InsertColumns(const VSgbColumnTitles& titles, const VSgbColumnManager* manager) override;
    int ColumnCount() const override { return GetColumnCount(); }
    void SetRedraw(bool redraw) override;
    void Invalidate() override;
    void UpdateNow() override;
    void SetHeaderDragDrop(bool allowed) override { mHeaderDrag = allowed; }
    void ReorderRows(const std::vector<int>& order) override;
    std::vector<int> ColumnWidths() const override;
    std::vector<int> SelectedRows() const override;
    std::uint64_t SelectionStamp() const override { return GetRowsStamp(); }
    void SetColumnWidthAt(int displayColumn, int width) override;
    int ClientWidth() const override;
    int HeaderTextWidth(int displayColumn) const override;

    VSgbExplListCommands& Commands() { return mCommands; }
    VSgbExplListEditing& Editing() { return mEditing; }
    /// Selects every row (Ctrl+A).
    void SelectAllRows();
    /// The object context menu at the client point of the list.
    void ShowContextMenu(const wxPoint& point);
    /// The header's column menu for the display column at the client point's x.
    void ShowHeaderMenu(const wxPoint& point);
    /// The rows' menu below the focused (else the first selected) row, as the keyboard asks for it.
    void ShowRowMenuByKeyboard();
    /// While a header divider is dragged: when the dragged column's edge (point x in column
    /// coordinates, the grip distances from the press to the column's left and right edge) passes the
    /// list's right or left border, the list scrolls 13 pixels that way and the answer is false (the
    /// move is used up); else true.
    bool AutoScrollForHeaderDrag(const wxPoint& point, int gripLeft, int gripRight);
    bool IsHeaderDragActive() const { return mHeaderDragActive; }
    /// A column dropped in the header: the display column goes to the position, the new order is
    /// kept by the column manager of the list kind. Nothing without a manager.
    void MoveColumn(int from, int to);
    /// The display column under a client x in the header; -1 for none.
    int HeaderColumnAt(int x);
    /// Opens the cell's in-place editor (an edit box, or a choice list for a cell of choices); false
    /// when the cell opens none.
    bool StartCellEdit(int row, int displayColumn);
    /// The open in-place edit box, null when none is.
    wxTextCtrl* GetCellEditor() const;
    /// The open in-place choice list, null when none is.
    wxChoice* GetCellChoice() const;
    /// Ends the open edit: stores the text, or cancels it. With reopen, a text the row refuses leaves
    /// the editor open with the focus (the refusal was shown); false then.
    bool FinishCellEdit(bool store, bool reopen = false);
    /// The slow-click timer runs: a click on the current cell of the focused row begins its edit
    /// when no double click follows within the double-click time.
    bool IsEditTimerRunning() const { return mEditTimerRunning; }
    void cellColours(vork::gui::wx::GridCellPaintContext& context, wxColour* background, wxColour* text) override;

protected:
    void paintOverlay(wxDC& dc, const wxRect& rect) override;
    void onCellMouseDown(vork::gui::wx::GridCellEvent& event) override;
    void onCellDoubleClick(vork::gui::wx::GridCellEvent& event) override;
    void onCellDrag(vork::gui::wx::GridCellEvent& event) override;
    void onContextMenu(wxContextMenuEvent& event) override;
    void onViewportKeyDown(wxKeyEvent& event) override;

private:
    void OnDragQuery(vork::gui::wx::DragDropEvent& event);
    void OnDragDrop(vork::gui::wx::DragDropEvent& event);
    /// The row under a screen point's drop, else the owner.
    VSgbViewDataRoot* DropTargetAt(const wxPoint& screenPoint);
    void OnMenu(wxCommandEvent& event);
    /// A double click on a column's right divider gives the column its optimal width.
    void OnHeaderDoubleClick(wxMouseEvent& event);
    void OnHeaderMouse(wxMouseEvent& event);

    VSgbExplList mLogic;
    VSgbExplListCommands mCommands { mLogic };
    VSgbExplListEditing mEditing { mLogic };
    void OnEditTimer(wxTimerEvent& event);
    void StopEditTimer();
    /// Closes the open editor without storing (its rows are going).
    void DropCellEdit();
    /// Watches the open editor: Return and Tab end it, Escape cancels, the focus going elsewhere ends it.
    void BindCellEditorKeys(wxWindow* editor);
    wxWindow* mCellEditor = nullptr;
    bool mFinishing = false;
    std::unique_ptr<wxTimer> mEditTimer;
    bool mEditTimerRunning = false;
    int mClickRow = -1;
    int mClickColumn = -1;
    int mEditRow = -1;
    int mEditColumn = -1;
    bool mDragStarted = false;
    int mCurColumn = -1;
    bool mHeaderDrag = false;
    bool mHeaderDragActive = false;
    int mGripLeft = 0;
    int mGripRight = 0;
    int mFrozen = 0;
};

/// The explorer: the splitter with both panes and the caption line; passes the document's updates
/// to the tree, then the list.
class VSgbExplorerWindow : public wxPanel
{
public:
    VSgbExplorerWindow(wxWindow* parent, VSgbDatabaseDocument& document);
    ~VSgbExplorerWindow() override;

    VSgbExplTreeView& TreeView() const { return *mTreeView; }
    VSgbExplListView& ListView() const { return *mListView; }
    VSgbExplTree& Tree() const { return *mTree; }
    VSgbExplTreeCommands& TreeCommands() const { return *mTreeCommands; }
    wxSplitterWindow& Splitter() const { return *mSplitter; }
    std::string GetListCaption() const;
    VSgbDatabaseDocument& GetDocument() const { return mDocument; }

    /// Shows the object's children in the list; a value description leaves the list as it is.
    void ShowObjectInList(VSgbViewDataRoot& viewData);

    /// The active pane's handling of a command (the plug-in range first); false when it routes none.
    bool RouteCommand(unsigned command);
    /// The active pane's update of a command: nothing when the pane has no rule or routes none.
    std::optional<bool> CommandState(unsigned command);
    /// True while the list pane is the active one (the tree is, until the list gets the focus).
    bool IsListActive() const { return mListActive; }
    void SetListActive(bool active) { mListActive = active; }

private:
    VSgbDatabaseDocument& mDocument;
    wxSplitterWindow* mSplitter = nullptr;
    VSgbExplTreeView* mTreeView = nullptr;
    VSgbExplListView* mListView = nullptr;
    wxStaticText* mCaption = nullptr;
    std::unique_ptr<VSgbExplTree> mTree;
    std::unique_ptr<VSgbExplTreeCommands> mTreeCommands;
    std::unique_ptr<CView> mUpdates;
    bool mListActive = false;
    bool mSashPlaced = false;
};

} // namespace editor
