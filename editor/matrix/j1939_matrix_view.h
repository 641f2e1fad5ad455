// The J1939 communication matrix window: a tree of the shown networks' nodes and the messages they
// transmit, one column per node, and in the row of a transmitted parameter group a check box for
// every other node on a network of the transmitter, ticked when it receives the group. A click
// assigns or removes the receiver by the J1939 rules; the tree follows the document's updates without
// being rebuilt. A frame hosts it and shows its status texts.
#pragma once

#include "editor/gui/tree_list_view.h"
#include "editor/validate/validation_result.h"

#include "mfc/document.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class wxMenu;

namespace editor {

class VDataAdRoot;
class VSgbMenu;
class VNetworkAd;
class VNodeAd;
class VNodeTxMsgAd;
class VSgbDatabaseDocument;
class VSgbViewDataRoot;

class VSgbJ1939ComMatrixTreeView : public VTreeListView, public VTreeListView::VDelegate
{
public:
    /// Icon index of the status image list for failed operations (the warning triangle).
    static constexpr int kWarningIcon = 5;

    VSgbJ1939ComMatrixTreeView(VSgbDatabaseDocument& document, const std::vector<VNetworkAd*>& networks);
    /// Stores the column widths into the shared list and leaves the document.
    ~VSgbJ1939ComMatrixTreeView() noexcept override;

    /// Creates the window, the root item and the tree, and takes the column widths of the shared list;
    /// without widths there the tree's column is made as wide as its widest name.
    bool Create(wxWindow* parent, wxWindowID id);
    /// The tree's column as wide as the widest of all its items' names (and its title), those below
    /// closed nodes counted; the tree shows what it showed before.
    void FitTreeColumnToEveryName();

    void FillColumns(std::vector<VColumn>& columns) override;
    void FillRow(HTREEITEM item, std::vector<VCell>& cells) override;
    /// A click in a receiver cell toggles the receiver when the button is released in the cell it
    /// was pressed in (true then); a press alone or a release elsewhere changes nothing.
    bool OnCellMouse(HTREEITEM item, int column, int message) override;
    /// The matrix's own tree: right clicks select before the context menu, double clicks edit.
    CTreeCtrl* CreateTreeCtrl(wxWindow* parent) override;

    /// Synchronises the tree with the database.
    void OnUpdate();
    /// "J1939 Communication Matrix" with ": All networks" or ": " and the one network's name.
    std::string GetCaption() const;
    /// The object's status text; a transmitted parameter group adds PGN, SA, DA and priority.
    std::string GetStatusText(VSgbViewDataRoot& viewData) const;
    VSgbViewDataRoot* GetItemViewData(HTREEITEM item) const;
    /// The item's picture among the editor's object images (-1 without view data), the selected
    /// variant for the selection.
    int GetItemImage(HTREEITEM item) const;
    /// The item's validation status as state bits (0x1000 times the status image; 0: none), taken
    /// for the nodes and their groups at every update.
    int GetItemStatusIcon(HTREEITEM item) const;
    /// The root item is drawn cut (dimmed) when the database has no node table.
    bool IsItemCut(HTREEITEM item) const;
    HTREEITEM GetRootItem() const { return mRoot; }
    /// The text and icon index (0: none) of the frame's status bar.
    std::function<void(const std::string& text, int icon)> onStatus;
    /// Shift held while a receiver is ticked keeps the others; the key state is read through this.
    std::function<bool()> isShiftDown;

    /// The widths shared by every matrix view of a run (the application settings' list
    /// "J1939ComMatrixTreeView" of section "Settings"), stored at the end of each view.
    static std::vector<int>& SharedColumnWidths();

    // Commands. Menu ids: the toolkit takes ids below 32767, so the editor's numbers above it lose
    // 20000; Copy and Paste are the toolkit's own.
    enum : int {
        kNewId = 12774,
        kEditNodeId = 12775,
        kEditMessageId = 12777,
        kNewInBranchId = 12781,
        kDeleteId = 12779,
        kOpenInNewWindowId = 12815,
        kObjectStatusId = 12841,
        kEditReferencedId = 13575,
        kMinimumWidthId = 13719,
        kOptimalWidthId = 13720,
        kAllMinimumWidthId = 13721,
        kAllOptimalWidthId = 13722,
        kDeleteWithSignalsId = 13877,
        kExportCsvId = 290,
        kInsertLinkId = 12808,
        kFirstPlugInId = 13740,
        kLastPlugInId = 13755,
    };
    /// Whether a command is enabled for the selection: the width commands always, the others by the
    /// selection's own rules (none without a selection), plug-in commands by the plug-in host.
    bool IsCommandEnabled(int id);
    /// The plug-in host (set by the program; unset: no plug-in items): the items of an object type
    /// appended to a context menu, a command run on the selection's adapter, whether one is enabled.
    /// Commands are the editor's numbers (33740 to 33755).
    std::function<void(int objectType, VSgbMenu& menu)> addPlugInItems;
    std::function<void(unsigned command, const std::vector<VDataAdRoot*>& objects, VSgbDatabaseDocument& document)>
        runPlugInCommand;
    std::function<bool(unsigned command, VSgbDatabaseDocument& document)> isPlugInCommandEnabled;
    VSgbViewDataRoot* GetSelectedViewData() const;
    VSgbViewDataRoot* GetSelectedParentViewData() const;
    /// A node with the matrix's rules (destinations of what it received, its groups), a transmitted
    /// group by taking the transmitter away, anything else by its own delete; beeps without selection.
    void DeleteSelected();
    void DeleteSelectedWithSignals();
    void EditSelected();
    /// The message of a transmitted group; beeps without selection.
    void EditSelectedMessage();
    /// The selection's validation in the object status dialog.
    void ShowSelectedObjectStatus();
    /// The clipboard's objects onto the selection (a node or the nodes item); other selections take
    /// the objects' own paste. An empty clipboard beeps.
    VValidationResultSet PasteObjects(const std::vector<VSgbViewDataRoot*>& objects);
    /// The drag list dropped on an item, with the key state of the drop.
    VValidationResultSet DropObjects(
        const std::vector<VSgbViewDataRoot*>& objects, unsigned keyState, HTREEITEM target);
    int DropEffect(const std::vector<VSgbViewDataRoot*>& objects, unsigned keyState, HTREEITEM target);

    /// The header menu: the two width commands for the column and those for all columns.
    std::unique_ptr<wxMenu> BuildColumnMenu(int column);
    void ShowColumnMenu(int column, const wxPoint& screen) override;
    void OnColumnWidthCommand(int id);
    int GetMenuColumn() const { return mMenuColumn; }
    /// The item's context menu by its menu number (124 node, 126 nodes item, 130 message, 240
    /// transmitted message); null for any other.
    std::unique_ptr<wxMenu> BuildContextMenu(HTREEITEM item);
    /// A double click: the message of a transmitted group, the dialog of an editable object, else the
    /// item opens or closes. Nothing for a click outside the item's row.
    void DoubleClick(HTREEITEM item);

    /// "Export into CSV File...": the file question of the document's list export, then the matrix's
    /// columns and every row of the tree; false when cancelled or not written.
    bool ExportToCsv();
    /// New: a child of the selection, else one like it; the new object's dialog gets the undo step.
    void NewObject();
    /// A node opens the list of the messages it transmits, anything else its own list window.
    void OpenSelectedInNewWindow();
    /// The selection onto the clipboard manager's copy list (a transmitted group as its message), then
    /// onto the system clipboard.
    void CopySelected();
    /// Paste: the copy list onto a node or the nodes item by the matrix's rules, else the clipboard's
    /// paste into the selection or its parent; a beep when neither takes it.
    VValidationResultSet PasteClipboard();
    /// Insert Link: the clipboard's link of the copy list into the selection.
    VValidationResultSet InsertLink();

    /// A drag of the item's object through the clipboard manager's drag list.
    void StartDrag(HTREEITEM item);
    /// What dropping the drag list on the item would do: the matrix's effects over a node, else the
    /// clipboard manager's. Marks the drag as seen.
    int DragOver(unsigned keyState, HTREEITEM target);
    /// Drops the drag list on the item (a node or the nodes item by the matrix's rules, anything else
    /// through the clipboard manager); true when the result is clean. Empties the drag list.
    bool DropDragList(unsigned keyState, HTREEITEM target);
    /// The keys held during a drag (Shift, Control, Alt bits); read through this.
    std::function<unsigned()> dragKeyState;

private:
    class UpdateView : public CView
    {
    public:
        explicit UpdateView(VSgbJ1939ComMatrixTreeView& owner)
            : mOwner(owner)
        {
        }
        void OnUpdate(CView*, long, CObject*) override { mOwner.OnUpdate(); }

    private:
        VSgbJ1939ComMatrixTreeView& mOwner;
    };

    std::string NodeItemText(VNodeAd& node) const;
    void SyncNodeChildren(HTREEITEM nodeItem, VNodeAd& node);
    void DeleteItemWithData(HTREEITEM item);
    std::vector<VNodeAd*> CandidatesOf(VNodeAd& transmitter) const;
    VNodeAd* NodeOfColumn(int column) const;

    VSgbDatabaseDocument& mDocument;
    void BindCommands();
    void OnMenuCommand(int id);
    static bool IsOwnCommand(int id);

    std::vector<VNetworkAd*> mNetworks;
    HTREEITEM mRoot = nullptr;
    int mMenuColumn = -1;
    /// The cell of the last press, until the release.
    HTREEITEM mPressedItem = nullptr;
    int mPressedColumn = -1;
    std::map<HTREEITEM, std::unique_ptr<VSgbViewDataRoot>> mItemData;
    std::map<HTREEITEM, int> mStatusIcons;
    void UpdateStatusIcons();
    UpdateView mUpdateView;
};

} // namespace editor
