// The J1939 matrix view's commands, menus, paste and drop, and its tree control.
#include "editor/matrix/j1939_matrix_view.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/clipboard/clipboard_manager.h"
#include "editor/clipboard/gui/system_clipboard.h"
#include "editor/commands/command.h"
#include "editor/data/database.h"
#include "editor/dialogs/object_status.h"
#include "editor/exports/list_texts.h"
#include "editor/gui/image_lists.h"
#include "editor/document/sgb_document.h"
#include "editor/matrix/j1939_assign.h"
#include "editor/matrix/j1939_transfer.h"
#include "editor/plugins/plugin_menu.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/view_data_root.h"

#include "vork/gui/drag_drop.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace editor {

namespace {

// One line of a fixed context menu; the label is UTF-8 and is not used for a separator.
struct MenuEntry
{
    int id; ///< 0: a separator
    const char* label;
};

void appendEntries(wxMenu& menu, std::initializer_list<MenuEntry> entries)
{
    for (const MenuEntry& entry : entries) {
        if (entry.id == 0)
            menu.AppendSeparator();
        else
            menu.Append(entry.id, wxString::FromUTF8(entry.label));
    }
}

// The editor's numbers from 32768 on lose 20000 as the matrix's own ids do.
int matrixMenuId(int command)
{
    // 32768 becomes 12768, while 32767 and below stay as they are. IsCommandEnabled and
    // OnMenuCommand add the 20000 again before they call the plug-in hooks.
    return command > 32767 ? command - 20000 : command;
}

// Copies a plug-in menu into a wxMenu, calling itself for nested menus. An item marked as
// separator is one even if it also has a submenu.
void appendPlugInMenu(wxMenu& menu, const VSgbMenu& items)
{
    for (const VSgbMenuItem& item : items.Items()) {
        if (item.separator) {
            menu.AppendSeparator();
        } else if (item.submenu) {
            auto* sub = new wxMenu;
            appendPlugInMenu(*sub, *item.submenu);
            // The parent menu takes ownership of the submenu, hence the plain new without a
            // delete.
            menu.AppendSubMenu(sub, wxString::FromUTF8(item.text));
        } else {
            menu.Append(matrixMenuId(item.id), wxString::FromUTF8(item.text));
        }
    }
}

// The pointers refer to objects held by the list, so the result may be used only as long as the
// list is neither cleared nor changed.
std::vector<VSgbViewDataRoot*> matrixListObjects(const VSgbClipObjectList& list)
{
    std::vector<VSgbViewDataRoot*> objects;
    for (std::size_t i = 0; i < list.Size(); ++i)
        objects.push_back(&list.At(i));
    return objects;
}

constexpr int kMatrixImageSize = 16;

// The status images of a tree: a blank one first, so that state n shows image n.
const std::vector<wxBitmap>& StatusImages()
{
    // Built on the first call and kept until the program ends, so the returned reference and
    // pointers to its bitmaps stay valid.
    static const VSgbImageListStatus images(true);
    return images.Images();
}

// The matrix's tree: the item under a right click becomes the selection before its menu shows, a
// double click goes to the view, a new selection shows its status text.
class J1939MatrixTreeCtrl : public CTreeCtrlEx
{
public:
    J1939MatrixTreeCtrl(wxWindow* parent, VSgbJ1939ComMatrixTreeView& view)
        : CTreeCtrlEx(parent, wxID_ANY)
        , mView(view)
    {
        // The connection is keyed by this, which lets the destructor remove it. Items without view
        // data leave the status text as it was.
        selectionChanged.connect(this, [this](const vork::ModelSelection&) {
            if (VSgbViewDataRoot* selected = mView.GetSelectedViewData())
                if (mView.onStatus)
                    mView.onStatus(mView.GetStatusText(*selected), 0);
        });
    }
    // The grid clears its selection while it is destroyed: the view may be gone by then.
    ~J1939MatrixTreeCtrl() override { selectionChanged.disconnect(this); }

    // Entering and moving share one handler, so the drop effect is right from the first moment.
    // The handlers sit on the viewport, which must exist by now, and the event positions are
    // resolved through it as well.
    void BindDropTarget()
    {
        viewport()->Bind(vork::gui::wx::EVT_DRAG_ENTER, &J1939MatrixTreeCtrl::OnDragQuery, this);
        viewport()->Bind(vork::gui::wx::EVT_DRAG_QUERY, &J1939MatrixTreeCtrl::OnDragQuery, this);
        viewport()->Bind(vork::gui::wx::EVT_DRAG_DROP, &J1939MatrixTreeCtrl::OnDragDrop, this);
    }
    /// The item of the row under a screen point, or null.
    HTREEITEM ItemAtScreen(const wxPoint& screen)
    {
        // cellAt expects a position in the scrolled content, so the scroll offset is added to the
        // window position. If it hits no row, row stays -1 and the result is null.
        const wxPoint logical = viewport()->ScreenToClient(screen) + viewStartPixels();
        int row = -1;
        cellAt(logical.x, logical.y, &row, nullptr);
        return row >= 0 ? ItemAtRow(row) : nullptr;
    }

protected:
    // The tree column shows the status image and the object's picture before the text.
    void paintCell(vork::gui::wx::GridCellPaintContext& context, wxDC& dc, const wxRect& rect) override
    {
        // Copied first, because the base class gets the context by non-const reference.
        const wxRect cell = context.cellRect;
        CTreeCtrlEx::paintCell(context, dc, rect);
        HTREEITEM item = context.column == 0 ? ItemAtRow(context.row) : nullptr;
        if (!item)
            return;
        PaintTreeLines(dc, item, cell);
        const std::vector<wxBitmap>& objects = GetObjectImages();
        const int image = mView.GetItemImage(item);
        // The state number is kept from bit 12 upwards, as in Win32 tree item states: 0x2000 gives
        // 2 and selects image 2. State 0 draws nothing.
        const int status = mView.GetItemStatusIcon(item) >> 12;
        const wxBitmap* statusBitmap
            = status > 0 && status < static_cast<int>(StatusImages().size()) ? &StatusImages()[static_cast<std::size_t>(status)] : nullptr;
        const wxBitmap* objectBitmap
            = image >= 0 && image < static_cast<int>(objects.size()) ? &objects[static_cast<std::size_t>(image)] : nullptr;
        // Without any picture the painting of the base class is already complete and stays.
        if (!statusBitmap && !objectBitmap)
            return;
        const wxRect text = cellLayout(context.row, 0, cell).text;
        if (text.width <= 0)
            return;
        wxDCClipper clip(dc, text);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(context.background));
        // The base class has drawn the text at the left edge, where the pictures go now, so its
        // area is wiped and the label drawn again further right.
        dc.DrawRectangle(text);
        // Every row keeps the status image's place, so that the pictures and texts line up.
        int x = text.x + 1;
        for (const wxBitmap* bitmap : { statusBitmap, objectBitmap }) {
            if (bitmap && bitmap->IsOk())
                dc.DrawBitmap(*bitmap, x, text.y + (text.height - bitmap->GetHeight()) / 2, true);
            // The step is taken even when a bitmap is missing. With text.x at 40 the status image
            // goes to 41, the object's picture to 59 and the label to 78.
            x += kMatrixImageSize + 2;
        }
        const wxString label = wxString::FromUTF8(GetItemText(item));
        dc.SetFont(GetFont());
        // Items that have been cut are greyed out until the view no longer reports them as cut.
        dc.SetTextForeground(
            mView.IsItemCut(item) ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT) : context.foreground);
        dc.DrawText(label, x + 1, text.y + (text.height - dc.GetTextExtent(label).y) / 2);
    }
    // The lines joining each item to its parent and to its later siblings (items at the top level
    // get none of their own).
    void PaintTreeLines(wxDC& dc, HTREEITEM item, const wxRect& cell)
    {
        // Lines are placed by column: glyphX is the middle of this item's own expand glyph, and
        // each indent to the left is the glyph column of the next ancestor.
        const CellLayout layout = cellLayout(RowOfItem(item), 0, cell);
        const int indent = indentation();
        const int glyphX = layout.glyph.x + layout.glyph.width / 2;
        const int middle = cell.y + cell.height / 2;
        const int bottom = cell.GetBottom() + 1;
        // Clipping keeps the lines out of the label; the width is held at 0 or more for a column
        // too narrow to show the text.
        wxDCClipper clip(dc, wxRect(cell.x, cell.y, std::max(0, layout.text.x - cell.x), cell.height));
        dc.SetPen(wxPen(wxColour(160, 160, 160)));
        // The first child has a row only while the item is open, so a closed item gets no line
        // downwards.
        if (ItemHasChildren(item) && RowOfItem(GetChildItem(item)) >= 0)
            dc.DrawLine(glyphX, layout.glyph.GetBottom() + 1, glyphX, bottom);
        const HTREEITEM parent = GetParentItem(item);
        if (!parent)
            return;
        const int own = glyphX - indent;
        // With a later sibling the line runs through the whole row; for the last child it stops
        // halfway and forms a corner.
        dc.DrawLine(own, cell.y, own, GetNextSiblingItem(item) ? bottom : middle);
        dc.DrawLine(own, middle, ItemHasChildren(item) ? layout.glyph.x : layout.text.x, middle);
        int x = own;
        // Carries on the lines of ancestors that still have siblings further down. For D under C
        // under B under the top item A, the loop visits C and B, each one indent further left, and
        // stops at A because A has no parent.
        for (HTREEITEM above = parent; GetParentItem(above); above = GetParentItem(above)) {
            x -= indent;
            if (GetNextSiblingItem(above))
                dc.DrawLine(x, cell.y, x, bottom);
        }
    }
    void onCellMouseDown(vork::gui::wx::GridCellEvent& event) override
    {
        // Each new press allows one more drag. It is reset before the base class handles the
        // press, so nothing it triggers sees the old value.
        mDragStarted = false;
        CTreeCtrlEx::onCellMouseDown(event);
    }
    // Only the tree column drags: the node columns' presses tick receivers.
    void onCellDrag(vork::gui::wx::GridCellEvent& event) override
    {
        // Drag events keep coming while the mouse moves; the flag lets just the first one over a
        // valid row start a drag.
        if (mDragStarted || event.column != 0 || !event.event || !event.event->LeftIsDown())
            return;
        if (HTREEITEM item = ItemAtRow(event.row)) {
            mDragStarted = true;
            mView.StartDrag(item);
        }
    }

    void onContextMenu(wxContextMenuEvent& event) override
    {
        wxPoint screen = event.GetPosition();
        // A menu opened from the keyboard carries no position, so the mouse position is used
        // instead.
        if (screen == wxDefaultPosition)
            screen = wxGetMousePosition();
        if (viewport()) {
            const wxPoint logical = viewport()->ScreenToClient(screen) + viewStartPixels();
            int row = -1;
            cellAt(logical.x, logical.y, &row, nullptr);
            // A click beside the rows keeps the selection, and the menu then belongs to the item
            // already selected. Selecting first matters because the commands act on the selection
            // and not on the clicked item.
            if (HTREEITEM item = row >= 0 ? ItemAtRow(row) : nullptr)
                SelectItem(item);
        }
        // The popup belongs to the view and not to the tree, so its command and update events
        // reach the handlers set in BindCommands. No menu is shown when BuildContextMenu returns
        // null.
        if (std::unique_ptr<wxMenu> menu = mView.BuildContextMenu(GetSelectedItem()))
            mView.PopupMenu(menu.get(), mView.ScreenToClient(screen));
    }
    void onCellDoubleClick(vork::gui::wx::GridCellEvent& event) override
    {
        HTREEITEM item = ItemAtRow(event.row);
        // The click must hit the selected item; on any other row, or below the rows, nothing
        // happens.
        if (item && item == GetSelectedItem())
            mView.DoubleClick(item);
    }

private:
    void OnDragQuery(vork::gui::wx::DragDropEvent& event)
    {
        // Key state and target are read anew for each event, so pressing or releasing a modifier
        // key during the drag can change the effect shown.
        const int effect = mView.DragOver(mView.dragKeyState(), ItemAtScreen(event.getState().position));
        event.setResult(static_cast<wxDragResult>(ToToolkitDragResult(effect)));
    }
    void OnDragDrop(vork::gui::wx::DragDropEvent& event)
    {
        const unsigned keys = mView.dragKeyState();
        const HTREEITEM target = ItemAtScreen(event.getState().position);
        // Has to be asked before DragOver below, because that call itself marks the drag as seen
        // and the test would then always pass. A drop with no query before it is refused.
        if (!TheClipboardManager().IsDragOverSeen()) {
            event.setResult(wxDragNone);
            return;
        }
        // The effect is computed before the drop, since DropDragList may empty the drag list it is
        // based on.
        const int effect = mView.DragOver(keys, target);
        const bool dropped = mView.DropDragList(keys, target);
        // Nodes dropped on the nodes item are copied though the nodes themselves offer no effect there.
        const wxDragResult done = static_cast<wxDragResult>(ToToolkitDragResult(effect));
        event.setResult(!dropped ? wxDragNone : done == wxDragNone ? wxDragCopy : done);
    }

    VSgbJ1939ComMatrixTreeView& mView;
    bool mDragStarted = false;
};

} // namespace

// The tree is owned by its parent window, as usual for wxWidgets controls. The drop target is
// bound as a second step, once the control has been fully constructed.
CTreeCtrl* VSgbJ1939ComMatrixTreeView::CreateTreeCtrl(wxWindow* parent)
{
    auto* tree = new J1939MatrixTreeCtrl(parent, *this);
    tree->BindDropTarget();
    return tree;
}

void VSgbJ1939ComMatrixTreeView::BindCommands()
{
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnMenuCommand(event.GetId()); });
    // A popup's items are updated through the view before it shows.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const int id = event.GetId();
        // Ids the view does not know are skipped, so that handlers further up can decide their
        // state instead of finding them disabled here.
        if (IsOwnCommand(id))
            event.Enable(IsCommandEnabled(id));
        else
            event.Skip();
    });
}

// A new command has to be added here as well as in IsCommandEnabled and OnMenuCommand; without
// this entry the view never sets the state of its menu item.
bool VSgbJ1939ComMatrixTreeView::IsOwnCommand(int id)
{
    const int own[] = { kNewId, kEditNodeId, kEditMessageId, kNewInBranchId, kDeleteId, kOpenInNewWindowId,
        kObjectStatusId, kEditReferencedId, kMinimumWidthId, kOptimalWidthId, kAllMinimumWidthId, kAllOptimalWidthId,
        kDeleteWithSignalsId, kExportCsvId, kInsertLinkId, wxID_COPY, wxID_PASTE };
    return std::find(std::begin(own), std::end(own), id) != std::end(own)
        || (id >= kFirstPlugInId && id <= kLastPlugInId);
}

// Decides in three steps: column widths and export need no selection, plug-in commands are left to
// their hook, and the rest depends on what the selected object allows. Without a selection the
// rest is disabled.
bool VSgbJ1939ComMatrixTreeView::IsCommandEnabled(int id)
{
    switch (id) {
    case kMinimumWidthId:
    case kOptimalWidthId:
    case kAllMinimumWidthId:
    case kAllOptimalWidthId:
    case kExportCsvId:
        return true;
    default:
        break;
    }
    // An unset hook disables the plug-in commands. Otherwise it is asked with the plug-in's own
    // number, the 20000 taken off by matrixMenuId being added back.
    if (id >= kFirstPlugInId && id <= kLastPlugInId)
        return isPlugInCommandEnabled && isPlugInCommandEnabled(static_cast<unsigned>(id + 20000), mDocument);
    VSgbViewDataRoot* selected = GetSelectedViewData();
    if (!selected)
        return false;
    const bool canSave = mDocument.ProviderCanSave();
    VSgbClipboardManager& clipboard = TheClipboardManager();
    switch (id) {
    case kNewId:
    case kNewInBranchId:
        // Either way of creating is enough, matching NewObject, which tries a child first and then
        // an object beside the selected one.
        return selected->CanCreateChild(canSave) || selected->CanCreateNew(canSave);
    case kEditNodeId:
    case kEditMessageId:
        return selected->CanEdit();
    case kEditReferencedId:
        return selected->CanEditMember();
    case kDeleteId:
    case kDeleteWithSignalsId:
        return selected->CanDelete(canSave);
    case wxID_COPY:
        return selected->CanCopy(canSave);
    case wxID_PASTE:
        // A node accepts the clipboard only as links. For other items the parent counts too,
        // because PasteClipboard falls back to it when the item itself cannot take the objects.
        if (dynamic_cast<VSgbViewNode*>(selected))
            return clipboard.CanPasteLink(selected);
        return clipboard.CanPaste(selected)
            || (GetSelectedParentViewData() && clipboard.CanPaste(GetSelectedParentViewData()));
    case kInsertLinkId:
        return clipboard.CanPasteLink(selected);
    case kOpenInNewWindowId:
        return selected->CanOpenView();
    case kObjectStatusId:
        return GetItemStatusIcon(GetTreeCtrl().GetSelectedItem()) != 0;
    default:
        return false;
    }
}

// Routes the id to its handler without asking IsCommandEnabled again. Ids that differ only in the
// menu they come from, such as kNewId and kNewInBranchId, share one handler.
void VSgbJ1939ComMatrixTreeView::OnMenuCommand(int id)
{
    switch (id) {
    case kMinimumWidthId:
    case kOptimalWidthId:
    case kAllMinimumWidthId:
    case kAllOptimalWidthId:
        OnColumnWidthCommand(id);
        break;
    case kDeleteId:
        DeleteSelected();
        break;
    case kDeleteWithSignalsId:
        DeleteSelectedWithSignals();
        break;
    case kEditNodeId:
    case kEditMessageId:
        EditSelected();
        break;
    case kEditReferencedId:
        EditSelectedMessage();
        break;
    case kObjectStatusId:
        ShowSelectedObjectStatus();
        break;
    case wxID_PASTE:
        PasteClipboard();
        break;
    case wxID_COPY:
        CopySelected();
        break;
    case kInsertLinkId:
        InsertLink();
        break;
    case kNewId:
    case kNewInBranchId:
        NewObject();
        break;
    case kOpenInNewWindowId:
        OpenSelectedInNewWindow();
        break;
    case kExportCsvId:
        ExportToCsv();
        break;
    default:
        // The plug-in gets the selected object's data, or an empty list when nothing is selected.
        // Without a hook the command does nothing.
        if (id >= kFirstPlugInId && id <= kLastPlugInId && runPlugInCommand) {
            std::vector<VDataAdRoot*> objects;
            if (VSgbViewDataRoot* selected = GetSelectedViewData())
                objects.push_back(&selected->GetData());
            runPlugInCommand(static_cast<unsigned>(id + 20000), objects, mDocument);
        }
        break;
    }
}

namespace {

/// The matrix as the CSV export reads it: the header's columns, then every item of the tree depth
/// first, whether open or not; a receiver cell is "x" when ticked, else empty.
class MatrixTexts : public VSgbListTexts
{
public:
    // Reads the whole tree into mRows at once, so the getters work on copies and do not touch the
    // tree again.
    MatrixTexts(VSgbJ1939ComMatrixTreeView& view, std::vector<VTreeListView::VColumn> columns)
        : mColumns(std::move(columns))
    {
        CTreeCtrl& tree = view.GetTreeCtrl();
        std::vector<HTREEITEM> pending;
        if (HTREEITEM root = view.GetRootItem())
            pending.push_back(root);
        // The vector serves as a stack instead of recursion, so deep trees do not use up the call
        // stack.
        while (!pending.empty()) {
            const HTREEITEM item = pending.back();
            pending.pop_back();
            std::vector<VTreeListView::VCell> cells;
            view.FillRow(item, cells);
            std::vector<std::string> texts;
            for (const VTreeListView::VCell& cell : cells)
                texts.push_back(cell.kind == VTreeListView::kCheckBox ? (cell.ticked ? "x" : "") : cell.text);
            mRows.push_back(std::move(texts));
            std::vector<HTREEITEM> children;
            for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
                children.push_back(child);
            // Children are pushed in reverse so that the first one is on top. For children A and B
            // the stack holds B, A: A and everything below it is written before B.
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }
    int GetHeaderCount() const override { return static_cast<int>(mColumns.size()); }
    std::string GetHeaderText(int column) const override { return mColumns[static_cast<std::size_t>(column)].title; }
    int GetRowCount() const override { return static_cast<int>(mRows.size()); }
    std::string GetCellText(int row, int column) const override
    {
        const std::vector<std::string>& texts = mRows[static_cast<std::size_t>(row)];
        // A row may have fewer cells than the header has columns; the missing ones are exported as
        // empty texts.
        return static_cast<std::size_t>(column) < texts.size() ? texts[static_cast<std::size_t>(column)] : std::string();
    }

private:
    std::vector<VTreeListView::VColumn> mColumns;
    std::vector<std::vector<std::string>> mRows;
};

} // namespace

// Returns what the document's export reports. The texts are collected before that call, so they
// show the tree as it was at that moment.
bool VSgbJ1939ComMatrixTreeView::ExportToCsv()
{
    // The rows ask for the current columns.
    SyncColumns();
    const MatrixTexts texts(*this, Columns());
    std::vector<int> columns;
    // All columns are exported, in the order of the header.
    for (int column = 0; column < texts.GetHeaderCount(); ++column)
        columns.push_back(column);
    return mDocument.ExportListToCsv(texts, columns);
}

VSgbViewDataRoot* VSgbJ1939ComMatrixTreeView::GetSelectedViewData() const
{
    return GetItemViewData(GetTreeCtrl().GetSelectedItem());
}

// Gives the object one level above the selection, used as second choice when pasting. With nothing
// selected the tree is not asked for a parent and the result is null.
VSgbViewDataRoot* VSgbJ1939ComMatrixTreeView::GetSelectedParentViewData() const
{
    const HTREEITEM selected = GetTreeCtrl().GetSelectedItem();
    return selected ? GetItemViewData(GetTreeCtrl().GetParentItem(selected)) : nullptr;
}

void VSgbJ1939ComMatrixTreeView::DeleteSelected()
{
    VSgbViewDataRoot* selected = GetSelectedViewData();
    if (!selected) {
        Beep();
        return;
    }
    // Tested again because the command may arrive without its menu state having been checked; the
    // refusal is silent.
    if (!selected->CanDelete(mDocument.ProviderCanSave()))
        return;
    {
        // The inner block ends the life of this object before OnUpdate, so the tree is refreshed
        // only after the deferral is over.
        const VSgbDeferredUpdates deferred(mDocument);
        // Nodes and transmitted messages are taken out by the matrix's own routines; other objects
        // use their general Delete, whose result is shown.
        if (auto* node = dynamic_cast<VSgbViewNode*>(selected))
            J1939Util::DeleteNodeFromMatrix(node->GetData(), mNetworks, mDocument);
        else if (auto* relation = dynamic_cast<VSgbViewNodeTxMsg*>(selected))
            J1939Util::DeleteTxMessageFromMatrix(relation->GetData(), mDocument);
        else
            selected->Delete(nullptr).ShowDialog(5);
    }
    OnUpdate();
}

void VSgbJ1939ComMatrixTreeView::DeleteSelectedWithSignals()
{
    VSgbViewDataRoot* selected = GetSelectedViewData();
    if (!selected) {
        Beep();
        return;
    }
    {
        const VSgbDeferredUpdates deferred(mDocument);
        // A message is deleted through the document and not through its view object as in
        // DeleteSelected, which is what sets the two commands apart. Other types are treated as in
        // a plain delete.
        if (auto* message = dynamic_cast<VSgbViewMessage*>(selected))
            mDocument.DeleteObject(message->GetData()).ShowDialog(5);
        else
            selected->Delete(nullptr).ShowDialog(5);
    }
    OnUpdate();
}

void VSgbJ1939ComMatrixTreeView::EditSelected()
{
    if (VSgbViewDataRoot* selected = GetSelectedViewData(); selected && selected->CanEdit())
        selected->EditProperties();
}

// Edits the object that the selected one refers to, while EditSelected opens the properties of the
// selected object itself. A missing selection beeps; an object without an editable member is
// passed over in silence.
void VSgbJ1939ComMatrixTreeView::EditSelectedMessage()
{
    VSgbViewDataRoot* selected = GetSelectedViewData();
    if (!selected) {
        Beep();
        return;
    }
    if (selected->CanEditMember())
        selected->EditMember();
}

void VSgbJ1939ComMatrixTreeView::ShowSelectedObjectStatus()
{
    VSgbViewDataRoot* selected = GetSelectedViewData();
    if (!selected)
        return;
    // The validation is run afresh, so the dialog shows the present state and not the one behind
    // the icon in the tree.
    const VValidationResultSet result = selected->GetData().Validate(mDocument.GetDatabase());
    ObjectStatusInfo info;
    info.caption = VResString(33248).Arg(selected->GetName()).str();
    for (const VValidationResult& entry : result.GetEntries()) {
        ObjectStatusRow row;
        row.type = entry.GetType();
        row.title = entry.GetExplanation(true, false);
        row.stateImage = entry.GetStatusIconIndex();
        // The long explanation is made only when a row asks for it. The entry is captured by
        // value, so the function does not depend on the loop's reference or on the result set.
        row.explanation = [entry] { return entry.GetExplanation(false, true); };
        info.rows.push_back(std::move(row));
    }
    ShowObjectStatusDialog(info);
}

void VSgbJ1939ComMatrixTreeView::NewObject()
{
    VSgbViewDataRoot* selected = GetSelectedViewData();
    if (!selected)
        return;
    // Collects the commands carried out by the creation, so that they can be handed on as one
    // unit.
    auto group = std::make_unique<VSgbDoneCommands>(TheCommandManager());
    VValidationResultSet result;
    std::unique_ptr<VSgbViewDataRoot> created;
    // The order matters for objects that allow both: a child of the selected object is preferred
    // to a new object beside it.
    if (selected->IsChildCreatable())
        created = selected->CreateChild(result, group.get());
    else if (selected->IsCreatable())
        created = selected->CreateNew(result, group.get());
    else
        return;
    // Shown even when nothing was created, since the messages then tell why.
    result.ShowDialog(5);
    if (!created)
        return;
    // The dialog takes the creation over: Cancel takes it back.
    EditCreatedObject(*created, std::move(group));
}

void VSgbJ1939ComMatrixTreeView::OpenSelectedInNewWindow()
{
    VSgbViewDataRoot* selected = GetSelectedViewData();
    if (!selected)
        return;
    if (auto* node = dynamic_cast<VSgbViewNode*>(selected)) {
        // For a node, the list of its transmitted messages is opened in place of a view of the
        // node. A node without that branch opens nothing and does not fall through to the general
        // case.
        if (VDataAdRoot* branch = node->GetData().GetTxMessagesAd()) {
            VSgbViewNodeTxMessages sent(*branch, node->GetData(), mDocument);
            sent.OpenView();
        }
        return;
    }
    if (selected->CanOpenView())
        selected->OpenView();
}

void VSgbJ1939ComMatrixTreeView::CopySelected()
{
    VSgbViewDataRoot* selected = GetSelectedViewData();
    if (!selected)
        return;
    VSgbClipboardManager& clipboard = TheClipboardManager();
    // The list is emptied first, so that the clipboard holds this one object and nothing from an
    // earlier copy.
    clipboard.ClearCopyList();
    // A transmitted group copies its message, not the relation.
    if (auto* relation = dynamic_cast<VSgbViewNodeTxMsg*>(selected)) {
        const VSgbViewMessage message(relation->GetMessageAd(), mDocument, 30);
        clipboard.CopyList().AddObject(&message);
    } else {
        clipboard.CopyList().AddObject(selected);
    }
    clipboard.Copy();
}

// Pastes in one of three ways: onto a node or the nodes item by the matrix's transfer rules,
// otherwise into the selected object, otherwise into its parent. The last lets a paste work while
// a sibling of the new object is selected.
VValidationResultSet VSgbJ1939ComMatrixTreeView::PasteClipboard()
{
    VSgbViewDataRoot* selected = GetSelectedViewData();
    if (!selected)
        return {};
    VSgbClipboardManager& clipboard = TheClipboardManager();
    if (dynamic_cast<VSgbViewNode*>(selected) || dynamic_cast<VSgbViewNodes*>(selected))
        return PasteObjects(matrixListObjects(clipboard.CopyList()));
    VSgbViewDataRoot* target = clipboard.CanPaste(selected) ? selected : nullptr;
    if (!target && GetSelectedParentViewData() && clipboard.CanPaste(GetSelectedParentViewData()))
        target = GetSelectedParentViewData();
    // Neither the object nor its parent accepts the content; the beep is the only feedback, and
    // the empty result carries no message.
    if (!target) {
        Beep();
        return {};
    }
    const VValidationResultSet result = clipboard.PasteInsert(target);
    OnUpdate();
    return result;
}

VValidationResultSet VSgbJ1939ComMatrixTreeView::InsertLink()
{
    VSgbViewDataRoot* selected = GetSelectedViewData();
    VSgbClipboardManager& clipboard = TheClipboardManager();
    // Unlike PasteClipboard this does not turn to the parent: the selected object has to accept
    // the link itself.
    if (!selected || !clipboard.CanPasteLink(selected)) {
        Beep();
        return {};
    }
    const VValidationResultSet result = clipboard.Paste(selected);
    OnUpdate();
    return result;
}

// Drags the item under the press, which need not be the selected one, while the status text still
// describes the selection.
void VSgbJ1939ComMatrixTreeView::StartDrag(HTREEITEM item)
{
    VSgbViewDataRoot* dragged = GetItemViewData(item);
    if (!dragged)
        return;
    VSgbClipboardManager& clipboard = TheClipboardManager();
    // Must come before AddObject; objects left from an earlier drag would otherwise be dropped
    // along with this one.
    clipboard.ClearDragList();
    if (onStatus)
        if (VSgbViewDataRoot* selected = GetSelectedViewData())
            onStatus(GetStatusText(*selected), 0);
    clipboard.DragList().AddObject(dragged);
    clipboard.StartDrag();
}

// Serves both the feedback while dragging and the final check in OnDragDrop, so the two use the
// same rules. The target may be null when the pointer is over no row.
int VSgbJ1939ComMatrixTreeView::DragOver(unsigned keyState, HTREEITEM target)
{
    VSgbClipboardManager& clipboard = TheClipboardManager();
    VSgbViewDataRoot* over = GetItemViewData(target);
    // The manager's own answer marks the drag as seen; over a node the matrix's effects hold.
    const int managerEffect = clipboard.QueryDropEffect(keyState, over);
    // The manager's answer is discarded here, yet the call above has to stay for its side effect.
    if (dynamic_cast<VSgbViewNode*>(over))
        return DropEffect(matrixListObjects(clipboard.DragList()), keyState, target);
    return managerEffect;
}

bool VSgbJ1939ComMatrixTreeView::DropDragList(unsigned keyState, HTREEITEM target)
{
    VSgbClipboardManager& clipboard = TheClipboardManager();
    VSgbViewDataRoot* over = GetItemViewData(target);
    VValidationResultSet result;
    // Nodes, the nodes item and the empty area go through the matrix's own rules; over the empty
    // area DropObjects only beeps and reports an error. Everything else is pasted by the clipboard
    // manager.
    if (!over || dynamic_cast<VSgbViewNode*>(over) || dynamic_cast<VSgbViewNodes*>(over)) {
        result = DropObjects(matrixListObjects(clipboard.DragList()), keyState, target);
        // Only now may the list be cleared, because the vector given to DropObjects points into
        // it.
        clipboard.ClearDragList();
    } else {
        result = clipboard.PasteDragData(over);
        result.ShowDialog(5);
        OnUpdate();
    }
    // Type 0 counts as success; with any other type OnDragDrop reports that nothing was dropped.
    return result.Type() == 0;
}

// Carries out a paste for the given objects, which must stay alive during the call. The target is
// always the selection or its parent, never a position in the tree.
VValidationResultSet VSgbJ1939ComMatrixTreeView::PasteObjects(const std::vector<VSgbViewDataRoot*>& objects)
{
    VSgbViewDataRoot* selected = GetSelectedViewData();
    if (!selected)
        return {};
    VValidationResultSet result;
    if (auto* node = dynamic_cast<VSgbViewNode*>(selected)) {
        // The false marks a paste as opposed to a drop, so there is no key state to pass on and 0
        // is given.
        result = J1939Util::TransferOntoNode(*node, objects, false, 0, mDocument, onStatus);
    } else if (dynamic_cast<VSgbViewNodes*>(selected)) {
        result = J1939Util::TransferOntoNodes(*selected, objects, false, mNetworks, mDocument);
    } else {
        VSgbViewDataRoot* target = nullptr;
        // The first object alone decides between the selection and its parent; all objects then go
        // to that one target. An empty list finds no target and ends with a beep.
        if (!objects.empty() && objects.front()->CanPaste(*selected))
            target = selected;
        else if (!objects.empty() && GetSelectedParentViewData()
            && objects.front()->CanPaste(*GetSelectedParentViewData()))
            target = GetSelectedParentViewData();
        if (!target) {
            Beep();
            return {};
        }
        for (VSgbViewDataRoot* object : objects)
            result.Append(object->Paste(*target, nullptr));
    }
    // The selected object's status text is written again only after success, so a message set
    // during a failed transfer is not replaced from here.
    if (result.Type() == 0 && onStatus)
        if (VSgbViewDataRoot* now = GetSelectedViewData())
            onStatus(GetStatusText(*now), 0);
    OnUpdate();
    return result;
}

// The counterpart of PasteObjects for drops: the target is the item under the pointer, the parent
// is never tried, and the key state goes to the node transfer, where it can influence what
// happens.
VValidationResultSet VSgbJ1939ComMatrixTreeView::DropObjects(
    const std::vector<VSgbViewDataRoot*>& objects, unsigned keyState, HTREEITEM target)
{
    VSgbViewDataRoot* over = GetItemViewData(target);
    VValidationResultSet result;
    if (auto* node = dynamic_cast<VSgbViewNode*>(over)) {
        result = J1939Util::TransferOntoNode(*node, objects, true, keyState, mDocument, onStatus);
    } else if (over && dynamic_cast<VSgbViewNodes*>(over)) {
        result = J1939Util::TransferOntoNodes(*over, objects, true, mNetworks, mDocument);
    } else if (over) {
        for (VSgbViewDataRoot* object : objects)
            result.Append(object->Drop(*over, nullptr));
        result.ShowDialog(5);
    } else {
        Beep();
        // The empty area yields an error result and not an empty one, so that the caller can tell
        // this from a finished drop.
        result = VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
    }
    OnUpdate();
    return result;
}

int VSgbJ1939ComMatrixTreeView::DropEffect(
    const std::vector<VSgbViewDataRoot*>& objects, unsigned keyState, HTREEITEM target)
{
    VSgbViewDataRoot* over = GetItemViewData(target);
    // The node is tested first, so even an empty list over a node is answered by the matrix's
    // rules. Elsewhere an empty list or a missing target allows no drop.
    if (auto* node = dynamic_cast<VSgbViewNode*>(over))
        return J1939Util::DropEffectOnNode(objects, keyState, *node);
    if (!over || objects.empty())
        return DropNone;
    // The first object speaks for the whole list.
    return objects.front()->GetDropEffect(keyState, *over);
}

std::unique_ptr<wxMenu> VSgbJ1939ComMatrixTreeView::BuildColumnMenu(int column)
{
    // A menu command carries only its id, so the column is remembered here for
    // OnColumnWidthCommand, which runs once an entry is chosen.
    mMenuColumn = column;
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kMinimumWidthId, wxString::FromUTF8(VResString(33719).str()));
    menu->Append(kOptimalWidthId, wxString::FromUTF8(VResString(33720).str()));
    auto* all = new wxMenu;
    all->Append(kAllMinimumWidthId, wxString::FromUTF8(VResString(33721).str()));
    all->Append(kAllOptimalWidthId, wxString::FromUTF8(VResString(33722).str()));
    // The outer menu owns the submenu from here on, so only the outer one is held by a smart
    // pointer.
    menu->AppendSubMenu(all, "A&ll columns");
    return menu;
}

void VSgbJ1939ComMatrixTreeView::ShowColumnMenu(int column, const wxPoint& screen)
{
    std::unique_ptr<wxMenu> menu = BuildColumnMenu(column);
    // PopupMenu returns after the menu has closed, so the local pointer keeps it alive long
    // enough.
    PopupMenu(menu.get(), ScreenToClient(screen));
}

// Applies a width command to the column stored by BuildColumnMenu, or to all columns, for which -1
// is passed. The second argument is 0 for the minimum and 1 for the optimal width.
void VSgbJ1939ComMatrixTreeView::OnColumnWidthCommand(int id)
{
    switch (id) {
    case kMinimumWidthId:
        AutoSizeColumn(mMenuColumn, 0);
        break;
    case kOptimalWidthId:
        AutoSizeColumn(mMenuColumn, 1);
        break;
    case kAllMinimumWidthId:
        AutoSizeColumn(-1, 0);
        break;
    case kAllOptimalWidthId:
        AutoSizeColumn(-1, 1);
        break;
    default:
        break;
    }
}

// Builds the menu from the item's menu number. An item without view data or with a number not
// listed here gets none, and the null result keeps onContextMenu from showing a popup.
std::unique_ptr<wxMenu> VSgbJ1939ComMatrixTreeView::BuildContextMenu(HTREEITEM item)
{
    VSgbViewDataRoot* viewData = GetItemViewData(item);
    if (!viewData)
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    switch (viewData->GetTreeMenuId()) {
    case 124:
        appendEntries(*menu,
            { { kNewId, "&New..." }, { kEditNodeId, "&Edit Node..." }, { 0, "" }, { wxID_COPY, "&Copy" },
                { wxID_PASTE, "&Paste" }, { kDeleteId, "&Delete" }, { 0, "" },
                { kObjectStatusId, "Object &Status..." }, { kOpenInNewWindowId, "&Open in new window" } });
        break;
    case 126: {
        appendEntries(
            *menu, { { kNewInBranchId, "&New..." }, { 0, "" }, { wxID_PASTE, "&Paste" }, { 0, "" } });
        auto* list = new wxMenu;
        appendEntries(*list,
            { { kOpenInNewWindowId, "&Open in new window" }, { kExportCsvId, "Export into &CSV File..." } });
        menu->AppendSubMenu(list, "Object &List");
        break;
    }
    case 130:
        appendEntries(*menu,
            { { kEditMessageId, "&Edit Message..." }, { 0, "" }, { wxID_COPY, "&Copy" },
                { kDeleteId, "&Delete" }, { kDeleteWithSignalsId, "Delete &with Signals" }, { 0, "" },
                { kObjectStatusId, "Object &Status..." } });
        break;
    case 240:
        appendEntries(*menu,
            { { kEditReferencedId, "E&dit Message..." }, { 0, "" }, { wxID_COPY, "&Copy" },
                { kDeleteId, "Re&move" }, { 0, "" }, { kObjectStatusId, "Object &Status..." } });
        break;
    default:
        return nullptr;
    }
    // Plug-in entries follow the fixed ones and depend on the object's type. They are copied into
    // the wxMenu, so plugIns may go out of scope afterwards.
    if (addPlugInItems) {
        VSgbMenu plugIns;
        addPlugInItems(viewData->GetData().GetObjectType(), plugIns);
        appendPlugInMenu(*menu, plugIns);
    }
    return menu;
}

// Tries three actions in turn: edit the message behind a transmitted group, edit the object's own
// properties, or open and close the branch. The relation is tested first, so its own properties
// are never opened from here.
void VSgbJ1939ComMatrixTreeView::DoubleClick(HTREEITEM item)
{
    VSgbViewDataRoot* viewData = GetItemViewData(item);
    if (auto* relation = dynamic_cast<VSgbViewNodeTxMsg*>(viewData)) {
        relation->EditMember();
        return;
    }
    if (viewData && viewData->CanEdit()) {
        viewData->EditProperties();
        return;
    }
    CTreeCtrl& tree = GetTreeCtrl();
    if (tree.ItemHasChildren(item))
        tree.Expand(item, tree.RowOfItem(tree.GetChildItem(item)) < 0);
}

} // namespace editor
