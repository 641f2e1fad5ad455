/*
 * Keeps a two-level tree (nodes, then the messages each transmits) in step with the database and
 * derives the matrix's columns and cells from it. The items are the shared state: a handle leads
 * to its view data in mItemData, and column N stands for the Nth child of the root. Create builds
 * the root and registers for document updates; after that OnUpdate reconciles items, status icons
 * and columns in that order. A click goes through OnCellMouse, which changes the database and then
 * runs OnUpdate itself.
 */
#include "editor/matrix/j1939_matrix_view.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/clipboard/gui/system_clipboard.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/matrix/j1939_assign.h"
#include "editor/settings/accessors.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/view_data_root.h"

#include <wx/utils.h>

#include <algorithm>
#include <cstdio>

namespace editor {

namespace {

constexpr int kViewFlags = 30;

// Format 2 gives hexadecimal, so 255 reads "0xFF" there and "255" otherwise. The longest results,
// "0xFFFFFFFF" and "4294967295", have ten characters and fit the buffer.
std::string statusNumber(std::uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, GetNumberFormat() == 2 ? "0x%X" : "%u", value);
    return buffer;
}

// Two adapter objects with equal database ids count as the same one. The address test comes first
// and spares the id comparison for identical objects.
bool sameAdapter(const VDataAdRoot& a, const VDataAdRoot& b)
{
    return &a == &b || *a.GetDbID() == *b.GetDbID();
}

} // namespace

std::vector<int>& VSgbJ1939ComMatrixTreeView::SharedColumnWidths()
{
    // The application's settings load the list at start and store it at exit; without them (tests,
    // tools) a list of the run stands in.
    if (VSgbAppSettings* settings = FindEditorAppSettings())
        return settings->ColumnWidths("J1939ComMatrixTreeView");
    static std::vector<int> widths;
    return widths;
}

VSgbJ1939ComMatrixTreeView::VSgbJ1939ComMatrixTreeView(
    VSgbDatabaseDocument& document, const std::vector<VNetworkAd*>& networks)
    : mDocument(document)
    , mNetworks(networks)
    , mUpdateView(*this)
{
    SetDelegate(this);
    isShiftDown = [] { return wxGetKeyState(WXK_SHIFT); };
    dragKeyState = [] { return DragKeyState(); };
}

// The update view is taken off the document only if it was attached, which is not the case when
// Create was never called or failed early. The widths are read while the window handle still
// exists; without a window the shared list stays as it was.
VSgbJ1939ComMatrixTreeView::~VSgbJ1939ComMatrixTreeView() noexcept
{
    if (mUpdateView.GetDocument())
        mDocument.RemoveView(mUpdateView);
    if (GetHandle()) {
        std::vector<int> widths;
        GetColumnWidths(widths);
        SharedColumnWidths() = widths;
    }
    mItemData.clear();
}

bool VSgbJ1939ComMatrixTreeView::Create(wxWindow* parent, wxWindowID id)
{
    if (!VTreeListView::Create(parent, id))
        return false;
    CTreeCtrl& tree = GetTreeCtrl();
    tree.DeleteAllItems();
    // Without a nodes root the item is still made, under the text "Nodes", but gets no view data,
    // so GetItemViewData returns null for it.
    VDataAdRoot* nodesRoot = mDocument.GetDatabase().GetNodesRoot();
    const std::string rootText = nodesRoot ? nodesRoot->GetName() : std::string("Nodes");
    mRoot = tree.InsertItem(rootText);
    if (nodesRoot)
        mItemData[mRoot] = std::make_unique<VSgbViewNodes>(*nodesRoot, mDocument);
    SetRootItemText(rootText);
    mDocument.AddView(mUpdateView);
    BindCommands();
    // Needs mRoot to be set, since OnUpdate returns at once without it. It fills the tree before
    // the root is expanded and the widths are applied.
    OnUpdate();
    tree.Expand(mRoot, true);
    if (!SharedColumnWidths().empty())
        SetColumnWidths(SharedColumnWidths());
    SyncColumns();
    if (SharedColumnWidths().empty())
        FitTreeColumnToEveryName();
    return true;
}

void VSgbJ1939ComMatrixTreeView::FitTreeColumnToEveryName()
{
    // The names below the nodes count too: every item is shown while the column is measured, then
    // the tree goes back to what it showed.
    CTreeCtrl& tree = GetTreeCtrl();
    std::vector<HTREEITEM> opened;
    std::vector<HTREEITEM> pending { mRoot };
    // Parents are handled before their children, so a closed branch is opened from the top down.
    // An item whose first child already has a row is left alone and not recorded.
    while (!pending.empty()) {
        const HTREEITEM item = pending.back();
        pending.pop_back();
        const HTREEITEM first = tree.GetChildItem(item);
        if (!first)
            continue;
        if (tree.RowOfItem(first) < 0) {
            tree.Expand(item, true);
            opened.push_back(item);
        }
        for (HTREEITEM child = first; child; child = tree.GetNextSiblingItem(child))
            pending.push_back(child);
    }
    AutoSizeColumn(0, 1);
    // Goes backwards so that inner items close before the ones around them; items that were open
    // beforehand are not in the list and stay open.
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
        tree.Expand(*it, false);
}

std::string VSgbJ1939ComMatrixTreeView::GetCaption() const
{
    // With no networks the caption is the bare title, without a colon.
    std::string caption = VResString(34314).str();
    if (mNetworks.size() > 1)
        caption += ": " + VResString(33672).str();
    else if (mNetworks.size() == 1)
        caption += ": " + mNetworks.front()->GetName();
    return caption;
}

std::string VSgbJ1939ComMatrixTreeView::NodeItemText(VNodeAd& node) const
{
    return node.GetName() + " ("
        + FormatIdValue(static_cast<std::uint32_t>(node.GetAddress()), GetNumberFormat()) + ")";
}

VSgbViewDataRoot* VSgbJ1939ComMatrixTreeView::GetItemViewData(HTREEITEM item) const
{
    const auto it = mItemData.find(item);
    return it == mItemData.end() ? nullptr : it->second.get();
}

// Removes the item with its whole subtree, children first, so that no map entry outlives its item.
void VSgbJ1939ComMatrixTreeView::DeleteItemWithData(HTREEITEM item)
{
    CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM child = tree.GetChildItem(item); child;) {
        // The sibling must be fetched before the child is deleted, because the child's handle is
        // no use afterwards.
        const HTREEITEM next = tree.GetNextSiblingItem(child);
        DeleteItemWithData(child);
        child = next;
    }
    mItemData.erase(item);
    mStatusIcons.erase(item);
    // A press on the deleted item is forgotten, so a later release cannot match a handle that is
    // gone.
    if (item == mPressedItem)
        mPressedItem = nullptr;
    tree.DeleteItem(item);
}

int VSgbJ1939ComMatrixTreeView::GetItemImage(HTREEITEM item) const
{
    const VSgbViewDataRoot* view = GetItemViewData(item);
    return view ? view->GetIconIndex(item == GetTreeCtrl().GetSelectedItem()) : -1;
}

int VSgbJ1939ComMatrixTreeView::GetItemStatusIcon(HTREEITEM item) const
{
    const auto found = mStatusIcons.find(item);
    return found == mStatusIcons.end() ? 0 : found->second;
}

bool VSgbJ1939ComMatrixTreeView::IsItemCut(HTREEITEM item) const
{
    // The test for a null item matters before Create, when mRoot is null too and the two would
    // compare equal.
    return item && item == mRoot && !mDocument.GetDatabase().HasNodeTable();
}

// Caches the status of the nodes and their messages for GetItemStatusIcon. The root gets no entry
// here and so reports 0.
void VSgbJ1939ComMatrixTreeView::UpdateStatusIcons()
{
    CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM node = tree.GetChildItem(mRoot); node; node = tree.GetNextSiblingItem(node)) {
        if (VSgbViewDataRoot* view = GetItemViewData(node))
            mStatusIcons[node] = view->GetStatusIconIndex(nullptr);
        for (HTREEITEM child = tree.GetChildItem(node); child; child = tree.GetNextSiblingItem(child))
            if (VSgbViewDataRoot* view = GetItemViewData(child))
                mStatusIcons[child] = view->GetStatusIconIndex(nullptr);
    }
}

// Changes only what differs, so surviving items keep their handles. With A, B and C in the tree
// and B, C and D wanted, B and C get fresh texts, A is deleted and D is appended at the end.
void VSgbJ1939ComMatrixTreeView::OnUpdate()
{
    if (!mRoot)
        return;
    VSgbDatabase& database = mDocument.GetDatabase();
    CTreeCtrl& tree = GetTreeCtrl();
    std::vector<VNodeAd*> wanted;
    for (VNetworkAd* network : mNetworks)
        database.CollectNodesOfNetwork(*network, wanted);

    // Keep the items whose node is still listed (texts refreshed), delete the others, append the new.
    std::vector<VNodeAd*> missing = wanted;
    std::vector<HTREEITEM> gone;
    for (HTREEITEM child = tree.GetChildItem(mRoot); child; child = tree.GetNextSiblingItem(child)) {
        auto* view = dynamic_cast<VSgbViewNode*>(GetItemViewData(child));
        if (!view)
            continue;
        // Whatever is still in missing after the loop has no item yet; a match is struck off here.
        // Matching is by adapter address, not by database id.
        const auto it = std::find(missing.begin(), missing.end(), &view->GetData());
        if (it == missing.end()) {
            // Deletion waits until the loop is over, since the loop needs this item to reach its
            // next sibling.
            gone.push_back(child);
            continue;
        }
        missing.erase(it);
        tree.SetItemText(child, NodeItemText(view->GetData()));
        SyncNodeChildren(child, view->GetData());
    }
    for (HTREEITEM item : gone)
        DeleteItemWithData(item);
    for (VNodeAd* node : missing) {
        const HTREEITEM item = tree.InsertItem(NodeItemText(*node), -1, -1, mRoot);
        mItemData[item] = std::make_unique<VSgbViewNode>(*node, mDocument, kViewFlags);
        SyncNodeChildren(item, *node);
    }
    // Icons and columns come last because both are read from the finished tree.
    UpdateStatusIcons();
    SyncColumns();
    Refresh();
}

// Reconciles the message items of one node in the same way as OnUpdate does the nodes. Without a
// table of transmitted messages the wanted list stays empty, so existing message items are
// removed.
void VSgbJ1939ComMatrixTreeView::SyncNodeChildren(HTREEITEM nodeItem, VNodeAd& node)
{
    VSgbDatabase& database = mDocument.GetDatabase();
    CTreeCtrl& tree = GetTreeCtrl();
    std::vector<VNodeTxMsgAd*> sent;
    if (database.HasNodeTxMsgTable())
        database.CollectNodeTxMsgsOfNode(node, sent);
    std::vector<VNodeTxMsgAd*> missing = sent;
    std::vector<HTREEITEM> gone;
    for (HTREEITEM child = tree.GetChildItem(nodeItem); child; child = tree.GetNextSiblingItem(child)) {
        auto* view = dynamic_cast<VSgbViewNodeTxMsg*>(GetItemViewData(child));
        if (!view)
            continue;
        const auto it = std::find(missing.begin(), missing.end(), &view->GetData());
        if (it == missing.end()) {
            gone.push_back(child);
            continue;
        }
        missing.erase(it);
        tree.SetItemText(child, view->GetTreeText());
    }
    for (HTREEITEM item : gone)
        DeleteItemWithData(item);
    for (VNodeTxMsgAd* relation : missing) {
        // The view is made before the item because it supplies the text; it can enter the map only
        // afterwards, when the handle that serves as key exists.
        auto view = std::make_unique<VSgbViewNodeTxMsg>(*relation, mDocument, kViewFlags);
        const HTREEITEM item = tree.InsertItem(view->GetTreeText(), -1, -1, nodeItem);
        mItemData[item] = std::move(view);
    }
}

// Existing columns get only a new title, so their other settings stay with the position, not with
// the node. If four columns meet three titles, the first three are renamed and the fourth is cut
// off.
void VSgbJ1939ComMatrixTreeView::FillColumns(std::vector<VColumn>& columns)
{
    std::vector<std::string> titles { VResString(1019).str() };
    if (mRoot) {
        CTreeCtrl& tree = GetTreeCtrl();
        for (HTREEITEM child = tree.GetChildItem(mRoot); child; child = tree.GetNextSiblingItem(child))
            if (auto* view = dynamic_cast<VSgbViewNode*>(GetItemViewData(child)))
                titles.push_back(view->GetData().GetName());
    }
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (i < columns.size()) {
            columns[i].title = titles[i];
        } else {
            VColumn column;
            column.title = titles[i];
            // Only added columns after the first have this set; column 0 holds the tree.
            column.applyWidth = i != 0;
            columns.push_back(column);
        }
    }
    columns.resize(titles.size());
}

// Gathers the nodes of every network the transmitter belongs to, whether or not the matrix shows
// that network. The transmitter itself may be among them, so callers rule it out separately.
std::vector<VNodeAd*> VSgbJ1939ComMatrixTreeView::CandidatesOf(VNodeAd& transmitter) const
{
    VSgbDatabase& database = mDocument.GetDatabase();
    std::vector<VNodeAd*> candidates;
    for (VNetworkAd* network : database.CollectNetworksOfNode(transmitter))
        database.CollectNodesOfNetwork(*network, candidates);
    return candidates;
}

// Counts the root's children from 1, which must match the order in which FillColumns adds titles.
// Column 0, a column past the last node or a missing root gives null.
VNodeAd* VSgbJ1939ComMatrixTreeView::NodeOfColumn(int column) const
{
    if (!mRoot || column < 1)
        return nullptr;
    CTreeCtrl& tree = GetTreeCtrl();
    int index = 1;
    for (HTREEITEM child = tree.GetChildItem(mRoot); child; child = tree.GetNextSiblingItem(child), ++index)
        if (index == column) {
            auto* view = dynamic_cast<VSgbViewNode*>(GetItemViewData(child));
            return view ? &view->GetData() : nullptr;
        }
    return nullptr;
}

void VSgbJ1939ComMatrixTreeView::FillRow(HTREEITEM item, std::vector<VCell>& cells)
{
    cells.clear();
    VCell first;
    first.kind = kText;
    first.text = GetTreeCtrl().GetItemText(item);
    cells.push_back(first);
    auto* view = dynamic_cast<VSgbViewNodeTxMsg*>(GetItemViewData(item));
    // The root, node rows and messages that are not J1939 end here with the name cell alone.
    if (!view || !J1939Util::IsJ1939Message(view->GetMessageAd()))
        return;
    VNodeAd& transmitter = view->GetNodeAd();
    const std::vector<VNodeAd*> candidates = CandidatesOf(transmitter);
    // Each column gets a cell, even an empty one, so that positions stay aligned. If A transmits,
    // B shares its network and C does not, the cells after the name are blank, check box, blank.
    for (std::size_t column = 1; column < Columns().size(); ++column) {
        VCell cell;
        cell.kind = kText;
        VNodeAd* node = NodeOfColumn(static_cast<int>(column));
        const bool candidate = node && std::any_of(candidates.begin(), candidates.end(), [node](VNodeAd* c) {
            return sameAdapter(*c, *node);
        });
        if (candidate && !sameAdapter(*node, transmitter)) {
            cell.kind = kCheckBox;
            cell.ticked
                = J1939Util::NodeReceivesMessage(*node, view->GetMessageAd(), mDocument.GetDatabase());
        }
        cells.push_back(cell);
    }
}

bool VSgbJ1939ComMatrixTreeView::OnCellMouse(HTREEITEM item, int column, int message)
{
    // The press marks the cell; the release in that same cell toggles.
    if (message == kLeftButtonDown) {
        mPressedItem = item;
        mPressedColumn = column;
        return false;
    }
    // Compared before the mark is cleared. Any message other than a press clears it, so one press
    // can lead to at most one toggle.
    const bool pressedHere = item && item == mPressedItem && column == mPressedColumn;
    mPressedItem = nullptr;
    mPressedColumn = -1;
    if (message != kLeftButtonUp || !pressedHere)
        return false;
    auto* view = dynamic_cast<VSgbViewNodeTxMsg*>(GetItemViewData(item));
    VNodeAd* node = NodeOfColumn(column);
    if (!view || !node || !J1939Util::IsJ1939Message(view->GetMessageAd()))
        return false;
    VNodeAd& transmitter = view->GetNodeAd();
    // From here on the same conditions as in FillRow apply, so a click acts only where a check box
    // is drawn; change both together.
    if (sameAdapter(*node, transmitter))
        return false;
    const std::vector<VNodeAd*> candidates = CandidatesOf(transmitter);
    if (std::none_of(
            candidates.begin(), candidates.end(), [node](VNodeAd* c) { return sameAdapter(*c, *node); }))
        return false;
    // An unset isShiftDown counts as Shift not held.
    const VValidationResultSet result = J1939Util::ToggleReceiver(*node, &view->GetData(),
        std::vector<VNetworkAd*>(mNetworks), mDocument, isShiftDown && isShiftDown());
    if (onStatus) {
        // 114 and 139 have their own texts and must be tested before the range, or 139 would fall
        // under the general text for 120 and above. Other results show the row's status text
        // without an icon; its view is looked up again, as the toggle may have changed the tree.
        if (result.Type() == 114)
            onStatus(VResString(34319).str(), kWarningIcon);
        else if (result.Type() == 139)
            onStatus(VResString(34312).str(), kWarningIcon);
        else if (result.Type() >= 120)
            onStatus(VResString(34313).str(), kWarningIcon);
        else if (VSgbViewDataRoot* rowView = GetItemViewData(item))
            onStatus(GetStatusText(*rowView), 0);
    }
    // Runs after the last use of the row's view data, because the update can delete the item along
    // with that data.
    OnUpdate();
    return true;
}

// Objects other than J1939 messages keep their plain description. For a J1939 message the four
// values are split out of its CAN identifier and follow the number format chosen in the settings.
std::string VSgbJ1939ComMatrixTreeView::GetStatusText(VSgbViewDataRoot& viewData) const
{
    std::string text = viewData.GetDescription();
    auto* view = dynamic_cast<VSgbViewNodeTxMsg*>(&viewData);
    if (!view || !J1939Util::IsJ1939Message(view->GetMessageAd()))
        return text;
    const J1939Util::CanIdParts parts
        = J1939Util::SplitCanId(static_cast<std::uint32_t>(view->GetMessageAd().GetCanId()));
    text += ",     PGN: " + statusNumber(parts.pgn16);
    text += ",     SA: " + statusNumber(parts.source);
    text += ",     DA: " + statusNumber(parts.destination);
    text += ",     Prio: " + statusNumber(parts.priority);
    return text;
}

} // namespace editor
