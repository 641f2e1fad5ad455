/*
 * Fills the explorer's list with the objects under an owner and keeps it in step with changes to
 * the database. A typical fill first tries to apply the update hint to the rows on screen; if that
 * is not enough, it installs the owner's columns, collects the objects and synchronises the rows,
 * so that rows still valid stay. Cell texts and status icons come from a cache tied to row
 * numbers, which has to be invalidated when rows move. Columns are numbered in two ways, by place
 * on screen and by column id, and ColumnIdOf leads from the first to the second.
 */
#include "editor/explorer/list_pane.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/message_signal_subst_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/checkview/result_rows.h"
#include "editor/commands/document.h"
#include "editor/controls/list_sort.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/database/gateways.h"
#include "editor/document/sgb_document.h"
#include "editor/grids/ecu_context_grids.h"
#include "editor/grids/env_var_grids.h"
#include "editor/grids/grid_factory.h"
#include "editor/grids/network_list_grids.h"
#include "editor/grids/node_signal_list_grids.h"
#include "editor/grids/object_grids.h"
#include "editor/grids/signal_list_context_grids.h"
#include "editor/grids/signal_list_grid.h"
#include "editor/grids/vehicle_list_grids.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/gateway_signal_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/set_folder_views.h"
#include "editor/viewdata/signal_group_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/subsignal_view.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/vehicle_columns.h"
#include "editor/viewdata/vehicle_views.h"
#include "editor/viewdata/view_factory.h"
#include "editor/viewdata/virt_signal_views.h"

#include <algorithm>
#include <numeric>
#include <strings.h>
#include <set>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace editor {

namespace {

constexpr const char* kListSource = "View\\SgbExplList";

// The checks the user switched off in the check options give no status icon; none without the
// editor's settings.
const VSgbCheckOptions* SuppressedChecks()
{
    // Kept in a static so that the returned pointer stays valid after the call. Each call that
    // finds settings overwrites the copy, so a pointer kept from an earlier call shows the newest
    // options, not those it was fetched with.
    static VSgbCheckOptions shown;
    if (!FindEditorAppSettings())
        return nullptr;
    shown = CurrentCheckOptions();
    return &shown;
}
// Written as 0xRRGGBB, so red is 0xFF0000 and blue is 0x0000FF; a Windows COLORREF has red and
// blue the other way round.
constexpr unsigned kRed = 0xFF0000;
constexpr unsigned kBlack = 0x000000;
constexpr unsigned kBlue = 0x0000FF;
constexpr unsigned kGrey = 0x848484;
constexpr unsigned kLightGrey = 0xDEDEDE;
constexpr unsigned kYellow = 0xFFFF00;

VSgbCellColour RgbColour(unsigned rgb)
{
    return VSgbCellColour { VSgbCellColour::Rgb, rgb };
}

VSgbCellColour SystemColour(VSgbCellColour::Kind kind)
{
    return VSgbCellColour { kind, 0 };
}

// Cuts a cell text at its first carriage return and marks the cut with "...".
std::string FirstTextLine(const std::string& text)
{
    // Only a carriage return cuts: "one\r\ntwo" becomes "one...", while a text broken by a bare
    // line feed passes whole. A text that begins with the carriage return is shown as "..." alone.
    const std::size_t cut = text.find('\r');
    return cut == std::string::npos ? text : text.substr(0, cut) + "...";
}

template <typename Ad> std::vector<Ad*> AdaptersIn(VSgbDataAdList<Ad>& list)
{
    // Copies the pointers, not the adapters, so sorting the vector later leaves the database's own
    // list in its order.
    return std::vector<Ad*>(list.begin(), list.end());
}

template <typename Ad> std::function<std::unique_ptr<VSgbViewDataRoot>(Ad&)> FactoryRows(VSgbDatabaseDocument& document)
{
    // Holds the document by reference, so the returned function must not outlive it. The fills use
    // it up within one call.
    return [&document](Ad& adapter) { return CreateViewFor(document, adapter, 30); };
}

// Message signals as the message's own list shows them.
std::function<std::unique_ptr<VSgbViewDataRoot>(VMessageSignalAd&)> MessageSignalRows(VSgbDatabaseDocument& document)
{
    return [&document](VMessageSignalAd& signal) { return CreateGridMessageSignalForMessage(document, signal); };
}

template <typename View, typename Ad> std::function<std::unique_ptr<VSgbViewDataRoot>(Ad&)> ViewRows(VSgbDatabaseDocument& document)
{
    // Names the row class outright instead of leaving the choice to CreateViewFor, for lists whose
    // new rows must all be of class View.
    return [&document](Ad& adapter) -> std::unique_ptr<VSgbViewDataRoot> { return std::make_unique<View>(adapter, document, 30); };
}

// The rows of the lists of a control unit's variables: the variable's columns and both attribute ranges.
std::function<std::unique_ptr<VSgbViewDataRoot>(VControlUnitEnvVarAd&)> EcuVariableRows(VSgbDatabaseDocument& document)
{
    return [&document](VControlUnitEnvVarAd& relation) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridEcuEnvVarForEcuEnvVars(document, relation);
    };
}

// Whether a definition's attribute column is hidden in one of the document's column managers.
bool IsAttrDefHiddenInLists(VSgbDatabaseDocument& document, VAttrDefAd& definition)
{
    const long id = static_cast<long>(definition.GetDbID()->id);
    // A definition hidden in lists only does not count as hidden here: its own row stays in the
    // list of definitions, and the managers below are not asked at all.
    if (document.IsAttrDefHiddenInListsOnly(id))
        return false;
    // One set that hides the definition is enough. The set of the definitions list itself,
    // AttrDefs, is not among those asked.
    for (VSgbColumnSet set : { VSgbColumnSet::Network, VSgbColumnSet::ControlUnit, VSgbColumnSet::NetworkTxMessages,
             VSgbColumnSet::NodeTxMessages, VSgbColumnSet::NetworkTxSignals, VSgbColumnSet::NodeRxSignals,
             VSgbColumnSet::NodeTxSignals, VSgbColumnSet::NodeRxSigs, VSgbColumnSet::NodeTxSigs, VSgbColumnSet::Signals,
             VSgbColumnSet::EnvVar, VSgbColumnSet::Networks, VSgbColumnSet::ControlUnits }) {
        const VSgbColumnManager& manager = ListColumnManager(set, document);
        if (manager.GetRuleHiddenDefinitions().count(id))
            return true;
        // A negative index means that the set has no column for this definition, which does not
        // count as hidden. Only a column that exists and is switched off does.
        const int column = manager.AttributeColumnIndex(id);
        if (column >= 0 && !manager.IsColumnVisible(column))
            return true;
    }
    return false;
}

// A node, or a row standing for one: its list is the node's signal list.
bool IsNodeSignalListOwner(const VSgbViewDataRoot& owner)
{
    // The casts also accept classes derived from these four. InstallColumns asks this test first,
    // so an owner accepted here does not reach the tests for the other column sets.
    return dynamic_cast<const VSgbViewNode*>(&owner) || dynamic_cast<const VSgbViewNodeGroupNode*>(&owner)
        || dynamic_cast<const VSgbViewNetworkNode*>(&owner) || dynamic_cast<const VSgbViewControlUnitNode*>(&owner);
}

// The vehicle list a vehicle folder or link shows; false for other owners (a vehicle's own contents
// store no widths).
bool VehicleListOfOwner(const VSgbViewDataRoot& owner, VSgbVehicleList& list)
{
    // The out parameter is written only on a match. Vehicle control units and vehicle gateways
    // share one list kind and with it one column manager; their fills also build the rows with the
    // same function.
    if (dynamic_cast<const VSgbViewVehicles*>(&owner))
        list = VSgbVehicleList::Vehicles;
    else if (dynamic_cast<const VSgbViewVehicleControlUnits*>(&owner) || dynamic_cast<const VSgbViewVehicleGateways*>(&owner))
        list = VSgbVehicleList::ControlUnits;
    else if (dynamic_cast<const VSgbViewVehicleNetworks*>(&owner))
        list = VSgbVehicleList::Networks;
    else if (dynamic_cast<const VSgbViewVehicleControlUnit*>(&owner))
        list = VSgbVehicleList::ControlUnitNodes;
    else if (dynamic_cast<const VSgbViewVehicleNetwork*>(&owner))
        list = VSgbVehicleList::NetworkNodes;
    else if (dynamic_cast<const VSgbViewVehicleNetworkTxMessages*>(&owner))
        list = VSgbVehicleList::NetworkTxMessages;
    else if (dynamic_cast<const VSgbViewVehicleNetworkSignals*>(&owner))
        list = VSgbVehicleList::NetworkSignals;
    else
        return false;
    return true;
}

// The column set whose manager a list owner's columns come from; false for owners without one.
bool ColumnSetOfOwner(const VSgbViewDataRoot& owner, VSgbColumnSet& set)
{
    // Some owners share a set: a single sent message (VSgbViewNodeTxMsg) uses NodeTxSignals like
    // the folder of the node's sent signals, and the three environment variable owners below share
    // EnvVar. Row texts are looked up by the column ids of the set, so the rows that an owner's
    // fill creates have to give their texts in the same column order.
    if (dynamic_cast<const VSgbViewSignals*>(&owner) || dynamic_cast<const VSgbViewSignal*>(&owner)) {
        set = VSgbColumnSet::Signals;
    } else if (dynamic_cast<const VSgbViewControlUnit*>(&owner)) {
        set = VSgbColumnSet::ControlUnit;
    } else if (dynamic_cast<const VSgbViewControlUnitEnvVar*>(&owner) || dynamic_cast<const VSgbViewEnvVar*>(&owner)
        || dynamic_cast<const VSgbViewControlUnitEnvVars*>(&owner)) {
        set = VSgbColumnSet::EnvVar;
    } else if (dynamic_cast<const VSgbViewAttrDefs*>(&owner)) {
        set = VSgbColumnSet::AttrDefs;
    } else if (dynamic_cast<const VSgbViewNodeTxMessages*>(&owner)) {
        set = VSgbColumnSet::NodeTxMessages;
    } else if (dynamic_cast<const VSgbViewNodeTxMsg*>(&owner)) {
        set = VSgbColumnSet::NodeTxSignals;
    } else if (dynamic_cast<const VSgbViewNodeRxSignals*>(&owner)) {
        set = VSgbColumnSet::NodeRxSignals;
    } else if (dynamic_cast<const VSgbViewNodeTxSignals*>(&owner)) {
        set = VSgbColumnSet::NodeTxSignals;
    } else if (dynamic_cast<const VSgbViewNodeRxSigs*>(&owner)) {
        set = VSgbColumnSet::NodeRxSigs;
    } else if (dynamic_cast<const VSgbViewNodeTxSigs*>(&owner)) {
        set = VSgbColumnSet::NodeTxSigs;
    } else if (dynamic_cast<const VSgbViewNetworkTxMessages*>(&owner)) {
        set = VSgbColumnSet::NetworkTxMessages;
    } else if (dynamic_cast<const VSgbViewNetworkTxSignals*>(&owner)) {
        set = VSgbColumnSet::NetworkTxSignals;
    } else if (dynamic_cast<const VSgbViewNetwork*>(&owner)) {
        set = VSgbColumnSet::Network;
    } else if (dynamic_cast<const VSgbViewNetworks*>(&owner)) {
        set = VSgbColumnSet::Networks;
    } else if (dynamic_cast<const VSgbViewControlUnits*>(&owner)) {
        set = VSgbColumnSet::ControlUnits;
    } else {
        return false;
    }
    return true;
}

} // namespace

// Decides by precedence: a column outside the set is red whatever else holds, then an editable
// cell is coloured by its owner, and the rest are red without an owner and grey otherwise. A cell
// that the row itself owns is thus black when editable but grey, 0x848484, when not. An editable
// cell with an owner value not listed here gets a default-constructed colour.
VSgbCellColour OwnerTextColour(bool outsideSet, bool editable, int owner)
{
    if (outsideSet)
        return RgbColour(kRed);
    if (editable) {
        switch (owner) {
        case ColumnOwnerSelf:
            return RgbColour(kBlack);
        case ColumnOwnerMember:
            return RgbColour(kBlue);
        case ColumnOwnerNone:
            return RgbColour(kRed);
        case ColumnOwnerOther:
            return RgbColour(kGrey);
        default:
            return VSgbCellColour {};
        }
    }
    return owner == ColumnOwnerNone ? RgbColour(kRed) : RgbColour(kGrey);
}

VSgbExplList::VSgbExplList(VSgbListRows& rows)
    : mRows(rows)
{
}

VSgbExplList::~VSgbExplList() = default;

void VSgbExplList::SetListOwner(std::unique_ptr<VSgbViewDataRoot> owner)
{
    // Has to run while the old owner is still in place: the widths on screen belong to it, and
    // after the move they would be stored with the new one. The list owns the view data passed in
    // and frees the previous owner on the next line.
    SaveColumnWidths();
    mListOwner = std::move(owner);
}

void VSgbExplList::SaveColumnWidths()
{
    // Without columns there is nothing on screen to read, for instance after
    // DeleteAllItemsAndColumns; the widths stored earlier then stay as they are.
    if (!mListOwner || mRows.ColumnCount() == 0)
        return;
    std::vector<int> widths = mRows.ColumnWidths();
    // the manager keeps widths by visible position, the list shows the columns in display order
    if (mColumnManager && mColumnManager->GetDisplayOrder().size() == widths.size()) {
        const std::vector<int>& order = mColumnManager->GetDisplayOrder();
        // Positions that the display order does not name keep 100. With the display order {2, 0,
        // 1} and the widths {50, 60, 70} on screen, the stored widths become {60, 70, 50}: the
        // first column shown has position 2, so its 50 goes there. If the order and the widths
        // differ in length, this step is skipped and the widths are stored in the order shown.
        std::vector<int> byPosition(widths.size(), 100);
        for (std::size_t shown = 0; shown < order.size(); ++shown)
            if (order[shown] >= 0 && static_cast<std::size_t>(order[shown]) < widths.size())
                byPosition[static_cast<std::size_t>(order[shown])] = widths[shown];
        widths = byPosition;
    }
    if (!widths.empty())
        mListOwner->StoreColumnWidths(widths);
}

// For each new place, order names the place the column has now. With the display order {2, 0, 1},
// an order of {1, 0, 2} swaps the first two columns and gives {0, 2, 1}. The result is true only
// if the order changed; an invalid or unchanged one returns false and the list is not refilled.
bool VSgbExplList::SaveColumnOrder(const std::vector<int>& order)
{
    if (!mColumnManager || !mListOwner)
        return false;
    const std::vector<int> before = mColumnManager->GetDisplayOrder();
    if (order.size() != before.size() || order.size() != mDisplayColumns.size())
        return false;
    // Sorted, a valid order is exactly 0, 1, 2 and so on. {0, 0, 2} fails at its second entry; let
    // through, it would show one column twice and lose another, and an entry past the end would
    // read outside of before.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i))
            return false;
    std::vector<int> after;
    for (int shown : order)
        after.push_back(before[static_cast<std::size_t>(shown)]);
    if (after == before)
        return false;
    SaveColumnWidths(); // the widths stay with their columns
    mColumnManager->SetDisplayOrder(after);
    VSgbViewDataRoot& owner = *mListOwner;
    // With a null hint ApplyHintIncrementally returns false, so a fill goes on to InstallColumns,
    // which finds the display columns changed and puts up new columns and rows.
    owner.FillListView(*this, nullptr);
    return true;
}

void VSgbExplList::SetOptimalColumnWidth(int displayColumn)
{
    // A list without a manager has no display columns recorded, so the bounds check below would
    // turn every column away.
    if (!mColumnManager) {
        mRows.SetColumnWidthAt(displayColumn, -2);
        return;
    }
    const int shown = static_cast<int>(mDisplayColumns.size());
    if (shown == 0 || displayColumn < 0 || displayColumn >= shown)
        return;
    // Reads the width afresh on each call, because it is asked for again after the width has been
    // changed. A column that the list does not have counts as 0 wide.
    const auto widthAt = [this](int column) {
        const std::vector<int> widths = mRows.ColumnWidths();
        return column < static_cast<int>(widths.size()) ? widths[static_cast<std::size_t>(column)] : 0;
    };
    if (displayColumn != shown - 1) {
        mRows.SetColumnWidthAt(displayColumn, -2);
        return;
    }
    // Only the last column gets this far. Drawing is off so that the first width and its
    // correction are not both painted.
    mRows.SetRedraw(false);
    // The width that -1 sets can come out narrower than the title, so the title's text width plus
    // 5 is the lower limit.
    const int title = mRows.HeaderTextWidth(displayColumn) + 5;
    mRows.SetColumnWidthAt(displayColumn, -1);
    if (widthAt(displayColumn) < title)
        mRows.SetColumnWidthAt(displayColumn, title);
    mRows.SetRedraw(true);
    // The last column takes what the others leave of the list.
    const std::vector<int> widths = mRows.ColumnWidths();
    // With columns of 100, 80 and 60 in a list 300 wide, the sum is 240 and the last column grows
    // by 60 to 120. If the columns already fill the list or exceed it, the last one keeps the
    // width just found.
    int sum = 0;
    for (int column = 0; column < shown && column < static_cast<int>(widths.size()); ++column)
        sum += widths[static_cast<std::size_t>(column)];
    const int client = mRows.ClientWidth();
    if (sum < client)
        mRows.SetColumnWidthAt(displayColumn, widthAt(displayColumn) + client - sum);
}

// Clears the rows and columns together with what is known about them. Forgetting the names, the
// manager and the display columns matters as much as the rows do, because InstallColumns compares
// with them to decide whether the columns on screen can stay. Widths are not saved here; a caller
// that wants to keep them calls SaveColumnWidths before.
void VSgbExplList::DeleteAllItemsAndColumns()
{
    InvalidateCache();
    mColumnNames.clear();
    mColumnManager = nullptr;
    mDisplayColumns.clear();
    mRows.DeleteAllItemsAndColumns();
}

// Leaves rows and columns on screen but forgets the manager and the display columns. The next
// InstallColumns therefore keeps them only for an owner that has no manager and the same titles;
// for others it starts again. Dragging of column headers stays off until InstallColumns turns it
// on.
void VSgbExplList::PrepareRefill()
{
    mColumnManager = nullptr;
    mDisplayColumns.clear();
    mRows.SetHeaderDragDrop(false);
    ResetSort();
}

void VSgbExplList::ResetSort()
{
    // Column -1 stands for unsorted. The first column chosen after this is sorted ascending, as
    // SortByColumn turns the direction only when the same column is chosen again.
    mSortAscending = true;
    mSortColumn = -1;
}

bool VSgbExplList::SetListCaption(const std::string& caption)
{
    // The caption is kept as well as passed on, since OnUpdate refreshes it only while it is not
    // empty. Setting an empty caption ends that refresh.
    mCaption = caption;
    if (onCaption)
        onCaption(caption);
    return true;
}

void VSgbExplList::SetWindowTitle(const std::string& title)
{
    // Works without a listener: onTitle may be unset, and the title is then only kept.
    mTitle = title;
    if (onTitle)
        onTitle(title);
}

void VSgbExplList::ShowObject(VSgbViewDataRoot& owner)
{
    // A value description is passed over, and the list goes on showing what it showed. The owner
    // is used for this one fill and not stored, so later updates still go to the owner given to
    // SetListOwner.
    if (dynamic_cast<VValueDescriptionAd*>(&owner.GetData()))
        return;
    owner.FillListView(*this, nullptr);
}

void VSgbExplList::OnUpdate(const VSgbUpdateHint* hint)
{
    // Updates are ignored until SetListOwner has been given an owner, and again after it was given
    // null.
    if (!mListOwner)
        return;
    mListOwner->UpdateListView(*this, hint);
    // a caption that counts the owner's objects follows the update
    if (!mCaption.empty())
        SetListCaption(mListOwner->GetDescription());
}

// The text cache.

VSgbExplList::CacheEntry& VSgbExplList::CacheEntryOf(int row)
{
    // The cache is one run of consecutive rows from mCacheStartIdx on; INT_MAX means that it is
    // empty. Starting empty, row 40 makes a run of one entry, and row 43 stretches it to four,
    // with 41 and 42 left blank. Asking for row 41 then cuts the run back to two entries, so rows
    // are cheapest to ask for in rising order. The reference returned holds only until the next
    // call, which may resize or clear the vector.
    VSgbViewDataRoot* viewData = mRows.GetViewData(row);
    // Testing for INT_MAX first also keeps the sum of start and size from overflowing.
    if (mCacheStartIdx != INT_MAX && row >= mCacheStartIdx && row < mCacheStartIdx + static_cast<int>(mCache.size())) {
        CacheEntry& entry = mCache[static_cast<std::size_t>(row - mCacheStartIdx)];
        // A hit needs the same view data, as another object may have moved into the row, and it
        // needs texts, as blank entries and those of modified rows have none.
        if (entry.rowViewData == viewData && !entry.texts.empty())
            return entry;
    }
    if (row < mCacheStartIdx) {
        // Entries from the old start on no longer describe their rows.
        mCacheStartIdx = row;
        mCache.clear();
    }
    // Grows the run up to the row, or cuts it off right after the row. The cut also drops the
    // entries behind a row whose view data has changed, since those rows may have moved too.
    mCache.resize(static_cast<std::size_t>(row - mCacheStartIdx + 1));
    CacheEntry& entry = mCache.back();
    entry.rowViewData = viewData;
    entry.texts.clear();
    entry.statusIconIsCalc = false;
    // A row without view data keeps an entry without texts, which never counts as a hit and is
    // made again on each request.
    if (viewData) {
        viewData->GetItemTexts(entry.texts, 30);
        for (std::string& text : entry.texts)
            text = FirstTextLine(text);
        entry.statusIcon = viewData->GetStatusIconIndex(SuppressedChecks());
        entry.statusIconIsCalc = true;
    }
    return entry;
}

// Takes a display column, while the texts are stored by column id: with the display columns {0,
// 3}, display column 1 reads text 3. A row or column out of range, or an id for which the row
// gives no text, yields an empty text.
std::string VSgbExplList::GetCellText(int row, int column)
{
    if (row < 0 || row >= mRows.RowCount() || column < 0)
        return std::string();
    const int id = ColumnIdOf(column);
    if (id < 0)
        return std::string();
    const CacheEntry& entry = CacheEntryOf(row);
    return static_cast<std::size_t>(id) < entry.texts.size() ? entry.texts[static_cast<std::size_t>(id)] : std::string();
}

// Changes the cached text only, not the object. The change lasts until the entry is read again,
// for example after rows have moved or the cache has been cut back, and then the object's own text
// returns. EndLabelEdit uses it to show the default mark.
void VSgbExplList::SetShownCellText(int row, int column, const std::string& text)
{
    if (row < 0 || row >= mRows.RowCount() || column < 0)
        return;
    const int id = ColumnIdOf(column);
    if (id < 0)
        return;
    CacheEntry& entry = CacheEntryOf(row);
    if (static_cast<std::size_t>(id) < entry.texts.size())
        entry.texts[static_cast<std::size_t>(id)] = text;
}

int VSgbExplList::GetStatusIcon(int row)
{
    if (row < 0 || row >= mRows.RowCount())
        return 0;
    // The icon shares the cache entry with the texts, so asking for an icon also loads the row's
    // texts if they are not cached yet.
    CacheEntry& entry = CacheEntryOf(row);
    if (!entry.statusIconIsCalc && entry.rowViewData) {
        entry.statusIcon = entry.rowViewData->GetStatusIconIndex(SuppressedChecks());
        entry.statusIconIsCalc = true;
    }
    return entry.statusIcon;
}

bool VSgbExplList::IsColumnOutsideSet(int displayColumn) const
{
    // A display column without an id counts as outside. With a manager the id is measured against
    // the manager's columns, without one the display column against those on screen.
    // BeginLabelEdit opens no editor where this is true.
    const int columnId = ColumnIdOf(displayColumn);
    if (displayColumn < 0 || columnId < 0)
        return true;
    return mColumnManager ? static_cast<std::size_t>(columnId) >= mColumnManager->GetColumns().size()
                          : displayColumn >= mRows.ColumnCount();
}

// Settles the colours in a fixed precedence: focus, then selection, then OwnerTextColour. A cell
// that has the focus and is selected therefore looks like a focused one. Without view data, or for
// a column without an id, the default style comes back.
VSgbCellStyle VSgbExplList::GetCellStyle(int row, int column, bool selected, bool focusCell)
{
    VSgbCellStyle style;
    VSgbViewDataRoot* viewData = mRows.GetViewData(row);
    if (!viewData || column < 0)
        return style;
    // The row's texts come first, as at a fill: asking them loads what the cell rules read.
    if (row < mRows.RowCount())
        (void)CacheEntryOf(row);
    const int columnId = ColumnIdOf(column);
    if (columnId < 0)
        return style;
    const unsigned id = static_cast<unsigned>(columnId);
    // Outside the set: past the manager's columns, or without one past the list's.
    const bool outside = mColumnManager ? id >= mColumnManager->GetColumns().size() : column >= mRows.ColumnCount();
    const int modifiable = viewData->CheckModifiable(columnId).Type();
    VSgbTextList choices;
    // Editable means free text or a choice of values, and only where the row permits a change. The
    // choices themselves are not used here; they are asked for only when free text is ruled out.
    const bool editable = modifiable == 0 && (viewData->CanEditColumn(id) || viewData->GetColumnValueList(id, choices, false));
    const int owner = viewData->GetColumnOwner(id);
    if (focusCell) {
        style.frame = true;
        // The background tells whether the focused cell can be changed: button face if not, window
        // colour if so. Blue text then marks a value that can be changed but is not owned by the
        // row itself.
        if (modifiable != 0) {
            style.background = SystemColour(VSgbCellColour::ButtonFace);
            style.text = SystemColour(VSgbCellColour::WindowText);
        } else {
            style.background = SystemColour(VSgbCellColour::Window);
            style.text = owner == ColumnOwnerSelf ? SystemColour(VSgbCellColour::WindowText) : RgbColour(kBlue);
        }
        return style;
    }
    if (selected) {
        style.background = SystemColour(VSgbCellColour::Highlight);
        // A value that can be changed and belongs neither to the row itself nor to its member
        // keeps the style's default text colour.
        if (modifiable != 0)
            style.text = RgbColour(kLightGrey);
        else if (owner == ColumnOwnerSelf)
            style.text = SystemColour(VSgbCellColour::HighlightText);
        else if (owner == ColumnOwnerMember)
            style.text = RgbColour(kYellow);
        return style;
    }
    style.text = OwnerTextColour(outside, editable, owner);
    return style;
}

// Sorting.

int VSgbExplList::SortByColumn(int column)
{
    // The direction belongs to the list, not to the column: choosing column 2 twice ends
    // descending, and choosing column 3 next sorts that one descending too. ResetSort brings
    // ascending back.
    if (column == mSortColumn)
        mSortAscending = !mSortAscending;
    else
        mSortColumn = column;
    if (column < 0 || column >= mRows.ColumnCount())
        return 0;
    const int count = mRows.RowCount();
    // The texts are taken once and in row order, so the comparisons neither ask the objects again
    // nor make the cache jump back and forth.
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row)
        keys.push_back(GetCellText(row, column));
    // order[i] is the present row of what is to become row i. The keys b, a, a give {1, 2, 0};
    // descending reverses this to {0, 2, 1}, so rows with equal keys change places as well.
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return CompareTextOrNumber(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]) < 0;
    });
    if (!mSortAscending)
        std::reverse(order.begin(), order.end());
    // The cached entries are tied to row numbers, which the reordering gives to other rows.
    InvalidateCache();
    mRows.ReorderRows(order);
    return 1;
}

// Hints.

bool VSgbExplList::ApplyHintIncrementally(const VSgbUpdateHint* hint, int rowObjectType)
{
    // True means that the hint has been worked into the rows and no refill is needed; false leaves
    // the list untouched, and the caller fills it. Without a hint nothing is known about the
    // change, so the answer is false.
    if (!hint)
        return false;
    // A hint is refused if it wants the rows' own type rebuilt, if it names type -1, which refuses
    // it for every list, or if objects were created: a new object needs a new row, and this
    // function only refreshes and deletes.
    const std::set<int>& types = hint->GetRebuildTypes();
    if (types.count(rowObjectType) || types.count(-1) || !hint->GetCreatedObjects().empty())
        return false;
    SgbAssert(!hint->GetModifiedObjects().empty() || !hint->GetDeletedObjects().empty(), "0", kListSource, 1200);
    // Runs from the last row up, so that deleting row 5 moves only rows already dealt with.
    // Running down would skip the row that moves into the gap.
    for (int row = mRows.RowCount() - 1; row >= 0; --row) {
        VSgbViewDataRoot* viewData = mRows.GetViewData(row);
        if (!viewData)
            continue;
        VDataAdRoot* adapter = &viewData->GetData();
        // A substitute row stands for the virtual message signal the hints name.
        VDataAdRoot* own = adapter;
        if (auto* substitute = dynamic_cast<VMessageSignalAdSubst*>(adapter); substitute && substitute->GetVirtMessageSignalAd())
            adapter = substitute->GetVirtMessageSignalAd();
        // The hint may name the virtual signal or the substitute itself; either one removes the
        // row.
        if (hint->GetDeletedObjects().count(adapter) || hint->GetDeletedObjects().count(own)) {
            // The rows below move up by one, so their cached entries would no longer fit.
            InvalidateCache();
            mRows.DeleteItem(row);
        } else if (hint->GetModifiedObjects().count(adapter)) {
            if (mCacheStartIdx != INT_MAX && row >= mCacheStartIdx && row < mCacheStartIdx + static_cast<int>(mCache.size())) {
                CacheEntry& entry = mCache[static_cast<std::size_t>(row - mCacheStartIdx)];
                if (entry.rowViewData == viewData && !entry.texts.empty()) {
                    // The texts of a modified row are asked again.
                    entry.texts.clear();
                    entry.statusIcon = viewData->GetStatusIconIndex(SuppressedChecks());
                    entry.statusIconIsCalc = true;
                }
            }
            mRows.UpdateItem(row);
        }
    }
    mRows.UpdateNow();
    return true;
}

// Rows.

namespace {

// The one synchronisation of a list's rows with the objects it should show: a row that belongs to
// the synchronised kind and whose object is still listed stays (taken over, then refreshed), the
// other rows of the kind go, and the objects left are inserted in their order from the number of
// kept rows on. Rows of other kinds are left alone.
template <typename Object, typename Belongs, typename Matches, typename TakeOver, typename Create>
void SynchronizeListRows(VSgbListRows& rows, std::vector<Object> left, Belongs belongs, Matches matches,
    TakeOver takeOver, Create create)
{
    // Traced with the rows A, B, C and the objects A, C, D: A and C are found and stay, B is noted
    // for deletion, kept ends at 2, and D goes in at row 2, which gives A, C, D.
    int kept = 0;
    std::vector<int> doomed;
    // Rows mostly keep the objects' order: the search starts after the last object taken.
    std::vector<bool> taken(left.size(), false);
    // The search wraps round, so a row out of order is still found, only later. With an empty
    // object list the inner loop does not run at all, and the remainder by a size of zero is never
    // taken.
    std::size_t next = 0;
    for (int row = 0; row < rows.RowCount(); ++row) {
        VSgbViewDataRoot* viewData = rows.GetViewData(row);
        if (!belongs(viewData))
            continue;
        // The size is no valid index and so stands for "not found"; the loop below ends as soon as
        // the value changes.
        std::size_t found = left.size();
        for (std::size_t step = 0; step < left.size() && found == left.size(); ++step) {
            const std::size_t at = (next + step) % left.size();
            if (!taken[at] && matches(viewData, left[at]))
                found = at;
        }
        if (found == left.size()) {
            // Deleting the row here would shift the rows still to be visited. The noted rows go
            // after the loop, the last one first, so that the remaining numbers stay right.
            doomed.push_back(row);
            continue;
        }
        takeOver(viewData, left[found]);
        // One entry serves one row: a second row for the same object finds the entry taken and is
        // deleted.
        taken[found] = true;
        next = found + 1;
        rows.UpdateItem(row);
        ++kept;
    }
    for (auto row = doomed.rbegin(); row != doomed.rend(); ++row)
        rows.DeleteItem(*row);
    std::vector<std::unique_ptr<VSgbViewDataRoot>> views;
    // An object for which create returns null gets no row.
    for (std::size_t at = 0; at < left.size(); ++at)
        if (!taken[at])
            if (std::unique_ptr<VSgbViewDataRoot> view = create(left[at]))
                views.push_back(std::move(view));
    if (!views.empty())
        rows.InsertViewDataRange(kept, std::move(views));
}

} // namespace

template <typename Ad>
void VSgbExplList::SynchronizeRows(const std::vector<Ad*>& objects, bool typed, bool byName,
    const std::function<std::unique_ptr<VSgbViewDataRoot>(Ad&)>& create)
{
    // With typed set, only rows whose adapter is an Ad take part and the others stay, which a list
    // put together by several calls needs. Without it every row takes part, and whatever is not
    // among the objects disappears, rows without view data included.
    InvalidateCache();
    std::vector<Ad*> left(objects);
    if (byName) {
        // Each name is asked once.
        std::vector<std::pair<std::string, Ad*>> named;
        named.reserve(left.size());
        for (Ad* object : left)
            named.emplace_back(object->GetName(), object);
        // The order decides how new rows stand among each other; rows already there are not moved.
        // With A and C shown and B new, the list becomes A, C, B. Names that differ only in letter
        // case keep the order in which they came.
        std::stable_sort(named.begin(), named.end(),
            [](const auto& a, const auto& b) { return strcasecmp(a.first.c_str(), b.first.c_str()) < 0; });
        for (std::size_t i = 0; i < named.size(); ++i)
            left[i] = named[i].second;
    } else {
        // Settled when the template is compiled: adapters with a start bit are sorted by it, for
        // others the order given by the caller stays.
        if constexpr (requires(Ad& a) { a.GetStartBit(); })
            std::stable_sort(left.begin(), left.end(), [](Ad* a, Ad* b) { return a->GetStartBit() < b->GetStartBit(); });
    }
    // Rows are matched by the address of their adapter. A row that stays therefore already holds
    // the right adapter, and the function that takes an object over has nothing to do.
    const auto adapterOf = [](VSgbViewDataRoot* viewData) { return viewData ? &viewData->GetData() : nullptr; };
    SynchronizeListRows(
        mRows, std::move(left),
        [&](VSgbViewDataRoot* viewData) { return !typed || dynamic_cast<Ad*>(adapterOf(viewData)) != nullptr; },
        [&](VSgbViewDataRoot* viewData, Ad* object) { return static_cast<VDataAdRoot*>(object) == adapterOf(viewData); },
        [](VSgbViewDataRoot*, Ad*) {}, [&create](Ad* object) { return create(*object); });
}

namespace {

// The generic synchronisation over rows of one row class, for objects that are no adapters of their
// own (records) or rows told apart by their class: a row whose class is Row (exactly, unless
// derived rows count) and whose object is still listed stays and is refreshed, the others of its
// class go, the objects left are inserted in list order from the number of kept rows on.
template <typename Row, typename Object>
void SynchronizeRowsOfClass(VSgbExplList& list, const std::vector<Object>& objects, bool exactClass,
    const std::function<bool(Row&, const Object&)>& same,
    const std::function<std::unique_ptr<VSgbViewDataRoot>(const Object&)>& create,
    const std::function<void(Row&, const Object&)>& takeOver = nullptr)
{
    list.InvalidateCache();
    SynchronizeListRows(
        list.Rows(), objects,
        [exactClass](VSgbViewDataRoot* viewData) {
            // With exactClass a row of a class derived from Row does not take part. The cast alone
            // would accept it, and it would then be deleted for not being among these objects. The
            // casts in the functions below rely on this test having been passed first.
            return dynamic_cast<Row*>(viewData) && !(exactClass && typeid(*viewData) != typeid(Row));
        },
        [&same](VSgbViewDataRoot* viewData, const Object& object) { return same(*dynamic_cast<Row*>(viewData), object); },
        [&takeOver](VSgbViewDataRoot* viewData, const Object& object) {
            if (takeOver)
                takeOver(*dynamic_cast<Row*>(viewData), object);
        },
        create);
}

// Sorts by the names the function gives, letter case aside; equal names keep their order.
template <typename Object, typename NameOf> std::vector<Object*> SortedByName(std::vector<Object*> objects, NameOf nameOf)
{
    // The vector came in by value, so the caller's own vector keeps its order.
    std::stable_sort(objects.begin(), objects.end(),
        [nameOf](Object* a, Object* b) { return strcasecmp(nameOf(*a).c_str(), nameOf(*b).c_str()) < 0; });
    return objects;
}

std::string OwnName(const VDataAdRoot& adapter) { return adapter.GetName(); }
// Sorting uses the name of the signal at the second end of the relation, not a name of the
// relation itself. Without a second end the name is empty.
std::string SentSignalName(const VNodeTxSigAd& relation)
{
    return relation.GetSecondAd() ? relation.GetSecondAd()->GetName() : std::string();
}

// The rows of one of the six kinds of a vehicle network's signal list: message signals compare by
// their relation, signals by the object the row stands for (the sending relation or the signal).
template <typename Grid, typename Object>
void SynchronizeVehicleNetworkSignalRows(VSgbExplList& list, const std::vector<Object*>& objects,
    const std::function<std::unique_ptr<VSgbViewDataRoot>(Object&)>& create)
{
    // The exact class is required because six kinds of row share one list, and each call may touch
    // only its own kind.
    SynchronizeRowsOfClass<Grid, Object*>(list, objects, true,
        [](Grid& row, Object* const& object) {
            // What identifies a row depends on its class. A row of a message signal has the
            // relation as its data; the other rows have the signal as data and keep the object
            // they stand for in mRowObject.
            if constexpr (std::is_base_of_v<VSgbViewMessageSignal, Grid>)
                return static_cast<VDataAdRoot*>(&row.GetData()) == static_cast<VDataAdRoot*>(object);
            else
                return row.mRowObject == static_cast<VDataAdRoot*>(object);
        },
        [&create](Object* const& object) { return create(*object); });
}

} // namespace

// The six row kinds of a network's signal list, and of a vehicle network's.
struct VSgbExplList::NetworkSignalRows
{
    // ListClassifiedSignals reaches these functions by name through its Kinds parameter and takes
    // the row class from the type each one returns. The six have to return six different classes:
    // if two shared one, synchronising the second group would delete the rows of the first.
    static constexpr auto MessageSignalTxRx = &CreateGridMSTxRxForNetworkSignals;
    static constexpr auto MessageSignalTx = &CreateGridMSTxForNetworkSignals;
    static constexpr auto MessageSignalRx = &CreateGridMSRxForNetworkSignals;
    static constexpr auto SignalTxRx = &CreateGridSignalTxRxForNetworkSignals;
    static constexpr auto SignalTx = &CreateGridSignalTxForNetworkSignals;
    static constexpr auto SignalRx = &CreateGridSignalRxForNetworkSignals;
};

struct VSgbExplList::VehicleNetworkSignalRows
{
    // Uses the same names as NetworkSignalRows, so that one template serves both lists. A name
    // added to one struct and used in the template has to be added to the other as well.
    static constexpr auto MessageSignalTxRx = &CreateGridMSTxRxForVNSignals;
    static constexpr auto MessageSignalTx = &CreateGridMSTxForVNSignals;
    static constexpr auto MessageSignalRx = &CreateGridMSRxForVNSignals;
    static constexpr auto SignalTxRx = &CreateGridSignalTxRxForVNSignals;
    static constexpr auto SignalTx = &CreateGridSignalTxForVNSignals;
    static constexpr auto SignalRx = &CreateGridSignalRxForVNSignals;
};

// The template's body stands in this source file, so other source files can link only to instances
// made here. This line makes the one for messages available to them.
template void VSgbExplList::SynchronizeRows<VMessageAd>(const std::vector<VMessageAd*>&, bool, bool,
    const std::function<std::unique_ptr<VSgbViewDataRoot>(VMessageAd&)>&);

// Makes the columns on screen those of the owner, and leaves columns and rows alone if they
// already are. The owner's class selects the column manager; an owner that matches no branch has
// none, and its titles are used as they come. Afterwards mColumnManager, mDisplayColumns and
// mColumnNames describe what is on screen, which ColumnIdOf and the cell functions rely on.
void VSgbExplList::InstallColumns(VSgbViewDataRoot& owner)
{
    VSgbColumnTitles titles;
    owner.GetAllColumnTitles(titles);
    // The kind's manager, fitted to the owner's columns and the attribute definitions they show.
    VSgbColumnManager* manager = nullptr;
    std::vector<VAttrDefAd*> shownDefinitions;
    VSgbColumnSet set {};
    VSgbDatabaseDocument& document = owner.GetDocument();
    VSgbVehicleList vehicleList {};
    if (IsNodeSignalListOwner(owner)) {
        manager = &NodeSignalListColumnManager(document);
        shownDefinitions = CollectNodeSignalListAttrDefs(document.GetDatabase());
    } else if (VehicleListOfOwner(owner, vehicleList)) {
        manager = &VehicleListManager(vehicleList, document);
        shownDefinitions = CollectVehicleListAttrDefs(vehicleList, document.GetDatabase());
    } else if (dynamic_cast<const VSgbViewVehicleGatewaySignals*>(&owner)) {
        // No attribute definitions are collected for this list, so the manager is set up with an
        // empty set of them.
        manager = &GatewaySignalListManager(document);
    } else if (dynamic_cast<const VSgbViewValueTables*>(&owner)) {
        manager = &ValueTablesColumnManager(document);
        shownDefinitions = CollectValueTableListAttrDefs(document.GetDatabase());
    } else if (ColumnSetOfOwner(owner, set)) {
        manager = &ListColumnManager(set, document);
        shownDefinitions = CollectListAttrDefs(set, document.GetDatabase());
    } else if (dynamic_cast<const VSgbViewMessages*>(&owner) || dynamic_cast<const VSgbViewNodeRxMessages*>(&owner)) {
        manager = &ListColumnManagerOfType(kMessagesListType, document);
        shownDefinitions = document.GetDatabase().CollectAttrDefsOfObjectType(8);
    } else if (dynamic_cast<const VSgbViewNodes*>(&owner)) {
        manager = &ListColumnManagerOfType(kNodesListType, document);
        shownDefinitions = document.GetDatabase().CollectAttrDefsOfObjectType(6);
    } else if (dynamic_cast<const VSgbViewEnvVars*>(&owner)) {
        // The folders of all variables and of all node groups: their own sets, with the attribute
        // columns of environment variables (20) and node groups (14).
        manager = &ListColumnManagerOfType(1003, document);
        shownDefinitions = document.GetDatabase().CollectAttrDefsOfObjectType(20);
    } else if (dynamic_cast<const VSgbViewNodeGroups*>(&owner)) {
        manager = &ListColumnManagerOfType(1004, document);
        shownDefinitions = document.GetDatabase().CollectAttrDefsOfObjectType(14);
    }
    if (manager) {
        std::vector<long> definitions;
        for (VAttrDefAd* definition : shownDefinitions)
            definitions.push_back(static_cast<long>(definition->GetDbID()->id));
        std::vector<int> widths;
        // The manager gets a width for every title; a negative one is replaced by 100.
        for (const VSgbColumnTitle& title : titles)
            widths.push_back(title.width < 0 ? 100 : title.width);
        manager->Setup(static_cast<int>(titles.size()), definitions, widths);
        // Whatever Setup leaves in widths is used for the titles. The second bound matters if it
        // holds fewer entries than there are titles.
        for (std::size_t i = 0; i < titles.size() && i < widths.size(); ++i)
            titles[i].width = widths[i];
    }
    mRows.SetHeaderDragDrop(true);
    std::vector<std::string> names;
    for (const VSgbColumnTitle& title : titles)
        names.push_back(title.title);
    std::vector<int> shown;
    if (manager)
        shown = manager->GetDisplayColumns();
    // The rows may stay only if nothing about the columns has changed. The names alone do not
    // tell: hiding a column can leave them as they are and still turn the display columns {0, 1,
    // 2} into {0, 2}. When the function returns here, the rows stay too, and the synchronisation
    // that follows can keep the valid ones.
    if (mRows.ColumnCount() != 0 && names == mColumnNames && manager == mColumnManager && shown == mDisplayColumns)
        return;
    // Another column set (a definition came or went, a column was hidden): rows and columns again.
    if (mRows.ColumnCount() != 0)
        DeleteAllItemsAndColumns();
    // Assigned only after the deletion above, which clears these members.
    mColumnManager = manager;
    mDisplayColumns = shown;
    mRows.InsertColumns(titles, manager);
    mColumnNames = names;
}

// Leads from a place on screen to the column's id, by which texts, owners and attributes are
// found. With the display columns {0, 3, 1}, place 1 is id 3 and place 3 gives -1. Without a
// manager place and id are the same and no upper limit is checked; a negative place comes back
// negative, so callers test for an id below 0.
int VSgbExplList::ColumnIdOf(int displayColumn) const
{
    if (!mColumnManager)
        return displayColumn;
    if (displayColumn < 0 || static_cast<std::size_t>(displayColumn) >= mDisplayColumns.size())
        return -1;
    return mDisplayColumns[static_cast<std::size_t>(displayColumn)];
}

int VSgbExplList::Finish(int count)
{
    // Kept because an update that ApplyHintIncrementally has handled returns this count without
    // collecting the objects again.
    mRowCount = count;
    mRows.UpdateNow();
    return count;
}

// Shows the steps that recur in the fills below: work the hint into the rows if that is enough,
// otherwise install the columns, collect the objects, synchronise and report the count. The
// columns come before the rows, because InstallColumns may delete all rows. The type -1 passed
// here adds nothing to the check, as a hint with -1 is refused in any case.
int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworks& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    const std::vector<VNetworkAd*> networks = document.GetDatabase().CopyNetworkList();
    // Not typed: networks are the only rows of this list, so a row of another kind left from
    // before goes as well.
    SynchronizeRows<VNetworkAd>(networks, false, true, [&document](VNetworkAd& network) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridNetwork(document, network);
    });
    return Finish(static_cast<int>(networks.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnits& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    const std::vector<VControlUnitAd*> units = AdaptersIn(document.GetDatabase().GetControlUnitList());
    SynchronizeRows<VControlUnitAd>(units, false, true, [&document](VControlUnitAd& unit) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridControlUnit(document, unit);
    });
    return Finish(static_cast<int>(units.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignals& owner, const VSgbUpdateHint* hint)
{
    // A hint that asks for type 10 to be rebuilt refills this list; with the -1 that other fills
    // pass, such a hint could still be worked into the rows.
    if (ApplyHintIncrementally(hint, 10))
        return mRowCount;
    InstallColumns(owner);
    const std::vector<VSignalAd*> signals = AdaptersIn(document.GetDatabase().GetSignalList());
    // The rows of the list of all signals: its columns, Value Table among them.
    SynchronizeRows<VSignalAd>(signals, true, true, [&document](VSignalAd& signal) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridSignalForSignals(document, signal);
    });
    return Finish(static_cast<int>(signals.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeRxMessages& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    VNodeAd& node = owner.GetNode();
    std::vector<VMessageAd*> messages;
    document.GetDatabase().CollectRxMessagesOfOwnerNode(node, messages);
    // The row takes the receiving node besides the message, so the general factory, which is given
    // only the adapter, cannot build it.
    SynchronizeRows<VMessageAd>(messages, true, true, [&document, &node](VMessageAd& message) -> std::unique_ptr<VSgbViewDataRoot> {
        return std::make_unique<VSgbViewNodeRxMessage>(message, node, document, 30);
    });
    return Finish(static_cast<int>(messages.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkTxMessages& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    VSgbDatabase& db = document.GetDatabase();
    // With the relation table a row per sending node and message, as the list's columns are.
    if (db.HasNodeTxMsgTable()) {
        // A message that two nodes of the network send has two relations and so gets two rows
        // here. The other branch makes its rows from messages, not from relations.
        std::vector<VNodeTxMsgAd*> relations;
        db.CollectNodeTxMsgsOfNetwork(owner.GetNetwork(), relations);
        SynchronizeRows<VNodeTxMsgAd>(relations, true, true, [&document](VNodeTxMsgAd& relation) -> std::unique_ptr<VSgbViewDataRoot> {
            return CreateGridNodeTxMsgForNetworkTxMessages(document, relation);
        });
        return Finish(static_cast<int>(relations.size()));
    }
    const std::vector<VMessageAd*> messages = db.GetNetworkTxMessages(owner.GetNetwork());
    SynchronizeRows<VMessageAd>(messages, true, true, [&document](VMessageAd& message) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridMessageForNetworkTxMessages(document, message);
    });
    return Finish(static_cast<int>(messages.size()));
}

// Lists message signals for an owner whose way of finding them is supplied by the caller: collect
// fills an empty vector from the database, and the rest runs as in the other fills. The rows come
// from the general factory, so the columns of the owner have to suit them.
int VSgbExplList::ListMessageSignalsOf(
    VSgbDatabaseDocument& document, VSgbViewDataRoot& owner, const VSgbUpdateHint* hint, const MessageSignalCollector& collect)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    std::vector<VMessageSignalAd*> signals;
    collect(document.GetDatabase(), signals);
    SynchronizeRows<VMessageSignalAd>(signals, true, true, FactoryRows<VMessageSignalAd>(document));
    return Finish(static_cast<int>(signals.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeRxSignals& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    VSgbDatabase& db = document.GetDatabase();
    const std::vector<VNodeRxSignalAd*> received = db.CollectNodeRxSignalsOfNode(owner.GetNode());
    SynchronizeRows<VNodeRxSignalAd>(received, true, true, [&document](VNodeRxSignalAd& reception) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridNodeRxMessageSignalForNodeRxMessageSignals(document, reception);
    });
    // The subsignals of received packet signals follow.
    std::vector<VVirtNodeRxSignalAd*> subsignals;
    // The subsignals of all receptions are gathered into one vector and synchronised in one call.
    // A call for each reception would delete the subsignal rows of the reception before it.
    for (VNodeRxSignalAd* reception : received) {
        SgbAssert(reception != nullptr, "pNodeRxSig", kListSource, 1310);
        if (!reception->GetMessageSignalAd().GetSignalAd().IsPacketSignal())
            continue;
        const std::size_t oldSize = subsignals.size();
        std::vector<VVirtNodeRxSignalAd*> added;
        db.CollectVirtNodeRxSignalsOf(*reception, added);
        subsignals.insert(subsignals.end(), added.begin(), added.end());
        SgbAssert(subsignals.size() == oldSize + added.size(), "virtNodeRxSignals.size() == (oldSize + delta)", kListSource, 1318);
    }
    // Typed, so that the rows of the receptions from the first call stay. Three receptions, one of
    // them of a packet signal with four subsignals, give a count of 7.
    SynchronizeRows<VVirtNodeRxSignalAd>(subsignals, true, true, [&document](VVirtNodeRxSignalAd& subsignal) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridVirtNodeRxMessageSignalForNodeRxMessageSignals(document, subsignal);
    });
    return Finish(static_cast<int>(received.size() + subsignals.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxSignals& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    VNodeAd& node = owner.GetNode();
    std::vector<VMessageSignalAd*> signals;
    document.GetDatabase().CollectTxMessageSignalsOfNode(node, signals);
    // Each row knows the node it is sent by.
    SynchronizeRows<VMessageSignalAd>(signals, true, true, [&document, &node](VMessageSignalAd& signal) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridMessageSignalTxForNodeTxSignals(document, signal, node);
    });
    return Finish(static_cast<int>(signals.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeRxSigs& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    // The direct links of a node to its signals have an adapter class of their own, VNodeRxSigAd.
    // The receptions of message signals, VNodeRxSignalAd, are listed by the fill for
    // VSgbViewNodeRxSignals.
    const std::vector<VNodeRxSigAd*> links = document.GetDatabase().CollectNodeRxSigsMatching(owner.GetNode());
    SynchronizeRows<VNodeRxSigAd>(links, true, true, [&document](VNodeRxSigAd& link) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridNodeRxSigForNodeRxSigs(document, link);
    });
    return Finish(static_cast<int>(links.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxSigs& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    const std::vector<VNodeTxSigAd*> links = document.GetDatabase().CollectNodeTxSigsMatching(owner.GetNode());
    SynchronizeRows<VNodeTxSigAd>(links, true, true, [&document](VNodeTxSigAd& link) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridNodeTxSigForNodeTxSigs(document, link);
    });
    return Finish(static_cast<int>(links.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkTxSignals& owner, const VSgbUpdateHint* /*hint*/)
{
    // The hint is not used: a changed relation can move a signal into another of the six groups
    // and so into another row class, while ApplyHintIncrementally only refreshes or deletes a row.
    // The network is both the place searched and the context given to the rows.
    VNetworkAd& network = owner.GetNetwork();
    return ListClassifiedSignals<NetworkSignalRows>(document, owner, network, &network);
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnitEnvVars& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    std::vector<VControlUnitEnvVarAd*> relations;
    // The rows stand for relations, found here from the control unit. The fills for a variable
    // find the same kind of relation from the variable's end and share the row function.
    document.GetDatabase().CollectControlUnitEnvVars(owner.GetControlUnit(), relations);
    SynchronizeRows<VControlUnitEnvVarAd>(relations, true, true, EcuVariableRows(document));
    return Finish(static_cast<int>(relations.size()));
}

// Lists the nodes of a network: its direct relations, and the nodes that belong to it through node
// groups, as two kinds of adapter. With always set, the hint is not tried. A vehicleNetwork does
// not change which nodes are listed, only how their rows are built. The calls are typed, so the
// second leaves the rows of the first alone.
int VSgbExplList::ListNetworkRows(VSgbDatabaseDocument& document, VDataAdRoot& network, const VSgbUpdateHint* hint,
    bool always, VSgbViewDataRoot& owner, VVehicleNetworkAd* vehicleNetwork)
{
    if (!always && ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    VSgbDatabase& db = document.GetDatabase();
    std::vector<VNetworkNodeAd*> work;
    const std::vector<VNetworkNodeAd*> relations = db.CollectNetworkRelations(network, work);
    std::vector<VNodeAd*> groupNodes;
    db.CollectNodeGroupNodesOfNetwork(network, groupNodes);
    if (vehicleNetwork) {
        // A vehicle's network: the rows name the vehicle's ECUs of each node.
        VVehicleNetworkAd& link = *vehicleNetwork;
        SynchronizeRows<VNetworkNodeAd>(relations, true, true, [&document, &link](VNetworkNodeAd& relation) -> std::unique_ptr<VSgbViewDataRoot> {
            return CreateGridNetworkNodeForVehicleNetwork(document, relation, link);
        });
        SynchronizeRows<VNodeAd>(groupNodes, true, true, [&document, &link](VNodeAd& node) -> std::unique_ptr<VSgbViewDataRoot> {
            return CreateGridNodeForVehicleNetwork(document, node, link);
        });
    } else {
        // The rows give the pair's attribute columns and then the node's, as the list's columns are.
        SynchronizeRows<VNetworkNodeAd>(relations, true, true, [&document](VNetworkNodeAd& relation) -> std::unique_ptr<VSgbViewDataRoot> {
            return CreateGridNetworkNodeForNetwork(document, relation);
        });
        SynchronizeRows<VNodeAd>(groupNodes, true, true, [&document](VNodeAd& node) -> std::unique_ptr<VSgbViewDataRoot> {
            return CreateGridNodeForNetwork(document, node);
        });
    }
    return Finish(static_cast<int>(relations.size() + groupNodes.size()));
}

// Four kinds of row share the list of a node, told apart by four adapter classes. Each call is
// typed; a single untyped one would delete the rows of the other three. adapter has to be a
// VNodeAd, as the cast is not checked, and owner serves only for the columns.
int VSgbExplList::ListNodeRows(VSgbDatabaseDocument& document, VDataAdRoot& adapter, const VSgbUpdateHint* hint,
    VSgbViewDataRoot& owner)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    auto& node = static_cast<VNodeAd&>(adapter);
    VSgbDatabase& db = document.GetDatabase();
    // Its direct links, the signals it receives, then those it sends.
    const std::vector<VNodeTxSigAd*> sentLinks = db.CollectNodeTxSigsMatching(node);
    SynchronizeRows<VNodeTxSigAd>(sentLinks, true, true, [&document](VNodeTxSigAd& link) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridNodeTxSigForNode(document, link);
    });
    const std::vector<VNodeRxSigAd*> receivedLinks = db.CollectNodeRxSigsMatching(node);
    SynchronizeRows<VNodeRxSigAd>(receivedLinks, true, true, [&document](VNodeRxSigAd& link) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridNodeRxSigForNode(document, link);
    });
    const std::vector<VNodeRxSignalAd*> received = db.CollectNodeRxSignalsOfNode(node);
    SynchronizeRows<VNodeRxSignalAd>(received, true, true, [&document](VNodeRxSignalAd& reception) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridNodeRxMessageSignalForNode(document, reception);
    });
    std::vector<VMessageSignalAd*> sent;
    db.CollectTxMessageSignalsOfNode(node, sent);
    SynchronizeRows<VMessageSignalAd>(sent, true, true, [&document, &node](VMessageSignalAd& signal) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridMessageSignalTxForNode(document, signal, node);
    });
    return Finish(static_cast<int>(sentLinks.size() + receivedLinks.size() + received.size() + sent.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetwork& owner, const VSgbUpdateHint* hint)
{
    return ListNetworkRows(document, owner.GetData(), hint, false, owner);
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkNode& owner, const VSgbUpdateHint* hint)
{
    // The list is that of the node behind the relation, so a temporary view of the node stands in
    // as owner and supplies the columns. It lives for this call only, and mListOwner is not
    // replaced by it.
    VSgbViewNode node(owner.GetData().GetNodeAd(), document, 30);
    return ListNodeRows(document, node.GetData(), hint, node);
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnit& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    const std::vector<VControlUnitNodeAd*> relations = document.GetDatabase().CollectRelationsOf(owner.GetData());
    // Untyped, as the relations of the control unit to its nodes are the only rows this list
    // should have.
    SynchronizeRows<VControlUnitNodeAd>(relations, false, true, [&document](VControlUnitNodeAd& relation) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridEcuNodeForEcu(document, relation);
    });
    return Finish(static_cast<int>(relations.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnitEnvVar& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    std::vector<VControlUnitEnvVarAd*> relations;
    // Starts from the variable of the relation, not from its control unit. The list is therefore
    // the same as for VSgbViewEnvVar: the relations of that variable to its control units.
    document.GetDatabase().CollectEnvVarControlUnitRels(owner.GetData().GetEnvVarAd(), relations);
    SynchronizeRows<VControlUnitEnvVarAd>(relations, true, true, EcuVariableRows(document));
    return Finish(static_cast<int>(relations.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnitNode& owner, const VSgbUpdateHint* hint)
{
    // As for a node within a network, the list and its columns are those of the node itself.
    VSgbViewNode node(owner.GetData().GetNodeAd(), document, 30);
    return ListNodeRows(document, node.GetData(), hint, node);
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignal& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    std::vector<VMessageSignalAd*> relations;
    // The rows are message signals that refer to this signal; the signal itself gets no row.
    document.GetDatabase().CollectReferencing(owner.GetData(), relations);
    SynchronizeRows<VMessageSignalAd>(relations, true, true, FactoryRows<VMessageSignalAd>(document));
    return Finish(static_cast<int>(relations.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewSignalSubsignal& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    // This owner has no list of its own; a call ends in the assertion.
    AssertFailed("0", kListSource, 1500);
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewMessage& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    VSgbDatabase& db = document.GetDatabase();
    std::vector<VMessageSignalAd*> relations;
    db.CollectSignalsOfMessage(owner.GetData(), relations);
    std::vector<VVirtMessageSignalAd*> virtuals;
    db.CollectVirtMessageSignalsOfMessage(owner.GetData(), virtuals);
    // Virtual signals come as adapters of another class, VVirtMessageSignalAd. The database gives
    // proxies for them, and a proxy that is a VMessageSignalAd can be sorted and shown among the
    // real message signals; other proxies are skipped.
    std::vector<VDataAdRoot*> proxies;
    db.CollectMessageSignalProxies(virtuals, proxies);
    std::vector<VMessageSignalAd*> substitutes;
    for (VDataAdRoot* proxy : proxies)
        if (auto* substitute = dynamic_cast<VMessageSignalAd*>(proxy))
            substitutes.push_back(substitute);
    // Without sorting by name, new rows for signals with the start bits 16, 0 and 8 come in the
    // order 0, 8, 16.
    const bool byName = GetSignalSorting() == 1; // else by start bit
    // One pass over both lists, so that neither deletes the other's rows.
    std::vector<VMessageSignalAd*> all(relations);
    all.insert(all.end(), substitutes.begin(), substitutes.end());
    // The rows of the message's own list: its fifteen columns, Value Table among them.
    SynchronizeRows<VMessageSignalAd>(all, true, byName, [&document](VMessageSignalAd& signal) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridMessageSignalForMessage(document, signal);
    });
    return Finish(static_cast<int>(all.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNode& owner, const VSgbUpdateHint* hint)
{
    return ListNodeRows(document, owner.GetData(), hint, owner);
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewMessageSignal& owner, const VSgbUpdateHint* hint)
{
    VMessageSignalAd& messageSignal = owner.GetData();
    VSgbDatabase& db = document.GetDatabase();
    // A packet signal lists the subsignals inside it, another signal only itself. The packet case
    // does not try the hint, so its subsignals are collected again on every update.
    if (messageSignal.GetSignalAd().IsPacketSignal()) {
        InstallColumns(owner);
        std::vector<VVirtMessageSignalAd*> virtuals;
        db.CollectVirtMessageSignalsOf(messageSignal, virtuals);
        SynchronizeRows<VVirtMessageSignalAd>(virtuals, false, true, ViewRows<VSgbViewVirtMessageSignal, VVirtMessageSignalAd>(document));
        return Finish(static_cast<int>(virtuals.size()));
    }
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    // Untyped, so that subsignal rows left from the list of a packet signal go and this one row
    // remains.
    SynchronizeRows<VMessageSignalAd>({ &messageSignal }, false, true, FactoryRows<VMessageSignalAd>(document));
    return Finish(1);
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodes& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    const std::vector<VNodeAd*> nodes = AdaptersIn(document.GetDatabase().GetNodeList());
    SynchronizeRows<VNodeAd>(nodes, false, true, FactoryRows<VNodeAd>(document));
    return Finish(static_cast<int>(nodes.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewMessages& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    const std::vector<VMessageAd*> messages = AdaptersIn(document.GetDatabase().GetMessageList());
    SynchronizeRows<VMessageAd>(messages, false, true, FactoryRows<VMessageAd>(document));
    return Finish(static_cast<int>(messages.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewAttrDefs& owner, const VSgbUpdateHint* hint)
{
    // A hint that asks for type 11 to be rebuilt forces the refill, and with it a new look at
    // which definitions are hidden.
    if (ApplyHintIncrementally(hint, 11))
        return mRowCount;
    InstallColumns(owner);
    std::vector<VAttrDefAd*> definitions;
    // A definition that is hidden in one of the lists gets no row here, so the count returned can
    // be smaller than the number of definitions in the database.
    for (VAttrDefAd* definition : document.GetDatabase().GetAttrDefList())
        if (!IsAttrDefHiddenInLists(document, *definition))
            definitions.push_back(definition);
    SynchronizeRows<VAttrDefAd>(definitions, false, true, FactoryRows<VAttrDefAd>(document));
    return Finish(static_cast<int>(definitions.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxMessages& owner, const VSgbUpdateHint* /*hint*/)
{
    // The hint is not used; the relations or messages are collected again on every update.
    InstallColumns(owner);
    VSgbDatabase& db = document.GetDatabase();
    if (db.HasNodeTxMsgTable()) {
        std::vector<VNodeTxMsgAd*> relations;
        db.CollectNodeTxMsgsOfNode(owner.GetNode(), relations);
        // This call and the one for messages below are both untyped, so the rows of the other kind
        // go when the database gains or loses the relation table.
        SynchronizeRows<VNodeTxMsgAd>(relations, false, true, [&document](VNodeTxMsgAd& relation) -> std::unique_ptr<VSgbViewDataRoot> {
            return CreateGridNodeTxMsgForNodeTxMessages(document, relation);
        });
        return Finish(static_cast<int>(relations.size()));
    }
    std::vector<VMessageAd*> messages;
    db.CollectMessagesTransmittedByOwnerNode(owner.GetNode(), messages);
    SynchronizeRows<VMessageAd>(messages, false, true, [&document](VMessageAd& message) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridMessageForNodeTxMessages(document, message);
    });
    return Finish(static_cast<int>(messages.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxMsg& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    std::vector<VMessageSignalAd*> relations;
    // The signals are those of the one message, but shown as this node sends them: the rows come
    // from the function that also serves the list of all signals the node sends, and both lists
    // use the column set NodeTxSignals.
    document.GetDatabase().CollectSignalsOfMessage(owner.GetData().GetMessageAd(), relations);
    VNodeAd& node = owner.GetData().GetNodeAd();
    SynchronizeRows<VMessageSignalAd>(relations, false, true, [&document, &node](VMessageSignalAd& signal) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridMessageSignalTxForNodeTxSignals(document, signal, node);
    });
    return Finish(static_cast<int>(relations.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewAttrDef& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    // A single definition has no list either; a call ends in the assertion.
    AssertFailed("0", kListSource, 1510);
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewValueTables& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    const std::vector<VValueTableAd*> tables = AdaptersIn(document.GetDatabase().GetValueTableList());
    SynchronizeRows<VValueTableAd>(tables, false, true, ViewRows<VSgbViewValueTable, VValueTableAd>(document));
    return Finish(static_cast<int>(tables.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewValueTable& owner, const VSgbUpdateHint* /*hint*/)
{
    // Built from scratch on every call. The deletion clears mColumnManager, so display columns and
    // column ids are the same here. It also leaves mColumnNames empty, so the next InstallColumns
    // for an owner with titles replaces these columns instead of taking them for its own.
    DeleteAllItemsAndColumns();
    // The one row is the table itself: the columns of its own list kind.
    VSgbColumnTitles titles;
    owner.GetColumnTitles(titles, 30);
    mRows.InsertColumns(titles, nullptr);
    // The list takes ownership of its rows, so a new view of the same table is made instead of
    // handing over the owner's.
    mRows.InsertViewData(0, std::make_unique<VSgbViewValueTable>(owner.GetData(), document, 30));
    return Finish(1);
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewValueDescription& owner, const VSgbUpdateHint* /*hint*/)
{
    // Works as for a single value table, but with all titles of the owner. ShowObject turns value
    // descriptions away, so it does not lead here.
    DeleteAllItemsAndColumns();
    VSgbColumnTitles titles;
    owner.GetAllColumnTitles(titles);
    mRows.InsertColumns(titles, nullptr);
    mRows.InsertViewData(0, std::make_unique<VSgbViewValueDescription>(owner.GetData(), document, 30));
    return Finish(1);
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewEnvVar& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    std::vector<VControlUnitEnvVarAd*> relations;
    document.GetDatabase().CollectEnvVarControlUnitRels(owner.GetData(), relations);
    SynchronizeRows<VControlUnitEnvVarAd>(relations, true, true, EcuVariableRows(document));
    return Finish(static_cast<int>(relations.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewEnvVars& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    const std::vector<VEnvVarAd*> variables = AdaptersIn(document.GetDatabase().GetEnvVarList());
    SynchronizeRows<VEnvVarAd>(variables, true, true, [&document](VEnvVarAd& variable) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridEnvVarForEnvVars(document, variable);
    });
    return Finish(static_cast<int>(variables.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeGroup& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    // The members are nodes, so their rows come from the general factory as in the list of all
    // nodes.
    const std::vector<VNodeAd*> nodes = document.GetDatabase().CollectNodesOfNodeGroup(owner.GetData());
    SynchronizeRows<VNodeAd>(nodes, false, true, FactoryRows<VNodeAd>(document));
    return Finish(static_cast<int>(nodes.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeGroups& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    const std::vector<VNodeGroupAd*> groups = AdaptersIn(document.GetDatabase().GetNodeGroupList());
    SynchronizeRows<VNodeGroupAd>(groups, false, true, ViewRows<VSgbViewNodeGroup, VNodeGroupAd>(document));
    return Finish(static_cast<int>(groups.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeGroupNode& owner, const VSgbUpdateHint* hint)
{
    // The group plays no part in this list: the node's own signal list is shown, through a
    // temporary view as for VSgbViewNetworkNode.
    VSgbViewNode node(owner.GetData().GetNodeAd(), document, 30);
    return ListNodeRows(document, node.GetData(), hint, node);
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkNodeGroup& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    // Goes from the network's relation to the group behind it; from there on the fill is the same
    // as for the group itself.
    const std::vector<VNodeAd*> nodes = document.GetDatabase().CollectNodesOfNodeGroup(owner.GetData().GetNodeGroupAd());
    SynchronizeRows<VNodeAd>(nodes, false, true, FactoryRows<VNodeAd>(document));
    return Finish(static_cast<int>(nodes.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& /*document*/, VSgbViewSignalGroup& /*owner*/, const VSgbUpdateHint* /*hint*/)
{
    // Leaves the rows, the columns and mRowCount as they are and reports no rows for this owner.
    mRows.UpdateNow();
    return 0;
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewMessageSignalGroup& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    std::vector<VMessageSignalAd*> members;
    document.GetDatabase().CollectSignalGroupSignals(owner.GetData().GetSignalGroupAd(), members);
    // The members are message signals, and their rows come from the function that also builds the
    // list of a message, not from the general factory.
    SynchronizeRows<VMessageSignalAd>(members, false, true, MessageSignalRows(document));
    return Finish(static_cast<int>(members.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignalGroupSignalGroup& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    std::vector<VMessageSignalAd*> members;
    // The relation joins two groups; the list shows the signals of the child group.
    document.GetDatabase().CollectSignalGroupSignals(owner.GetData().GetChildGroupAd(), members);
    SynchronizeRows<VMessageSignalAd>(members, false, true, MessageSignalRows(document));
    return Finish(static_cast<int>(members.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicles& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    const std::vector<VVehicleAd*> vehicles = AdaptersIn(document.GetDatabase().GetVehicleList());
    SynchronizeRows<VVehicleAd>(vehicles, false, true, ViewRows<VSgbViewVehicle, VVehicleAd>(document));
    return Finish(static_cast<int>(vehicles.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicle& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    VSgbDatabase& db = document.GetDatabase();
    const std::vector<VVehicleNetworkAd*> networks = db.CollectVehicleNetworksOfVehicle(owner.GetData());
    // Networks and control units of the vehicle share the list. Both calls are typed, so neither
    // removes the rows of the other, and the count adds the two.
    SynchronizeRows<VVehicleNetworkAd>(networks, true, true, ViewRows<VSgbViewVehicleNetwork, VVehicleNetworkAd>(document));
    const std::vector<VVehicleControlUnitAd*> units = db.CollectVehicleControlUnitsOfVehicle(owner.GetData());
    SynchronizeRows<VVehicleControlUnitAd>(units, true, true, ViewRows<VSgbViewVehicleControlUnit, VVehicleControlUnitAd>(document));
    return Finish(static_cast<int>(networks.size() + units.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleControlUnit& owner, const VSgbUpdateHint* /*hint*/)
{
    InstallColumns(owner);
    VVehicleControlUnitAd& link = owner.GetData();
    const std::vector<VControlUnitNodeAd*> relations = document.GetDatabase().CollectRelationsOf(link.GetControlUnitAd());
    // The relations are found from the control unit alone and are the same for every vehicle that
    // has it. The link is therefore passed to each row as well, to tie it to this vehicle.
    SynchronizeRows<VControlUnitNodeAd>(relations, true, true, [&document, &link](VControlUnitNodeAd& relation) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridEcuNodeForVehicleEcu(document, relation, link);
    });
    return Finish(static_cast<int>(relations.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleNetwork& owner, const VSgbUpdateHint* hint)
{
    // The nodes come from the plain network, while the link to the vehicle goes along for building
    // the rows. always is true, so every update collects the nodes again.
    return ListNetworkRows(document, owner.GetData().GetNetworkAd(), hint, true, owner, &owner.GetData());
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleControlUnits& owner, const VSgbUpdateHint* /*hint*/)
{
    InstallColumns(owner);
    VVehicleAd& vehicle = owner.GetVehicleAd();
    const std::vector<VVehicleControlUnitAd*> units = document.GetDatabase().CollectVehicleControlUnitsOfVehicle(vehicle);
    // The rows are built by the same function as those of the vehicle's gateways, in line with the
    // column manager the two lists share.
    SynchronizeRows<VVehicleControlUnitAd>(units, true, true, [&document, &vehicle](VVehicleControlUnitAd& link) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridVehicleEcuForVehicleGateways(document, link, vehicle);
    });
    return Finish(static_cast<int>(units.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleNetworks& owner, const VSgbUpdateHint* hint)
{
    if (ApplyHintIncrementally(hint, -1))
        return mRowCount;
    InstallColumns(owner);
    const std::vector<VVehicleNetworkAd*> networks = document.GetDatabase().CollectVehicleNetworksOfVehicle(owner.GetVehicleAd());
    SynchronizeRows<VVehicleNetworkAd>(networks, true, true, [&document](VVehicleNetworkAd& link) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridVehicleNetworkForVehicleNetworks(document, link);
    });
    return Finish(static_cast<int>(networks.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleGateways& owner, const VSgbUpdateHint* /*hint*/)
{
    InstallColumns(owner);
    VVehicleAd& vehicle = owner.GetVehicleAd();
    // The owner works out which of the vehicle's control units are gateways. Apart from this
    // selection the fill is that of the vehicle's control units.
    const std::vector<VVehicleControlUnitAd*> gateways = owner.CollectGateways();
    SynchronizeRows<VVehicleControlUnitAd>(gateways, true, true,
        [&document, &vehicle](VVehicleControlUnitAd& link) -> std::unique_ptr<VSgbViewDataRoot> {
            return CreateGridVehicleEcuForVehicleGateways(document, link, vehicle);
        });
    return Finish(static_cast<int>(gateways.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleGatewaySignals& owner, const VSgbUpdateHint* /*hint*/)
{
    InstallColumns(owner);
    VSgbDatabase& db = document.GetDatabase();
    VVehicleAd& vehicle = owner.GetVehicleAd();
    // The vehicle's gateway signals, then the routes its gateways could take.
    std::vector<VGatewaySignalAd*> routes;
    db.CollectGatewaySignalsOfVehicle(vehicle, routes);
    SynchronizeRows<VGatewaySignalAd>(routes, true, true, [&document](VGatewaySignalAd& route) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridGatewaySignal(document, route);
    });
    // These rows stand for combinations of a signal and a destination network that are worked out
    // again on each call, not for route objects in the database. Each combination is carried to
    // its row in a record.
    std::vector<VSgbGatewaySignalRow> derived;
    VSgbGatewaySignalCandidates(vehicle, db).BuildRows(derived);
    std::vector<VSgbVehicleGatewaySignalRecord> records;
    for (const VSgbGatewaySignalRow& row : derived) {
        // The comparison below goes by the signal's database id, so a combination without a signal
        // cannot become a row.
        if (!row.signal)
            continue;
        VSgbVehicleGatewaySignalRecord record;
        record.mSignalAd = row.signal;
        record.destinationNetwork = row.sendingNetwork;
        for (std::size_t i = 0; i < row.texts.size(); ++i)
            record.texts[i] = row.texts[i];
        records.push_back(record);
    }
    // The records are new on each fill, so a row cannot be found again by address as adapters are.
    // It is matched by the database ids of signal and destination network instead. A row that
    // stays is given the new record, since its texts may have changed although the ids agree.
    SynchronizeRowsOfClass<VSgbViewVehicleGatewaySignal, VSgbVehicleGatewaySignalRecord>(*this, records, false,
        [](VSgbViewVehicleGatewaySignal& row, const VSgbVehicleGatewaySignalRecord& record) {
            // Two absent networks count as the same and one absent against one present as
            // different; the ids are compared only if both are there.
            const VSgbVehicleGatewaySignalRecord& shown = row.GetRecord();
            const bool sameNetwork = shown.destinationNetwork && record.destinationNetwork
                ? *shown.destinationNetwork->GetDbID() == *record.destinationNetwork->GetDbID()
                : shown.destinationNetwork == record.destinationNetwork;
            return sameNetwork && *row.GetData().GetDbID() == *record.mSignalAd->GetDbID();
        },
        [&document](const VSgbVehicleGatewaySignalRecord& record) -> std::unique_ptr<VSgbViewDataRoot> {
            return CreateGridVehicleGatewaySignal(document, record);
        },
        [](VSgbViewVehicleGatewaySignal& row, const VSgbVehicleGatewaySignalRecord& record) { row.SetRecord(record); });
    return Finish(static_cast<int>(routes.size() + records.size()));
}

int VSgbExplList::FillObjectList(
    VSgbDatabaseDocument& document, VSgbViewVehicleNetworkTxMessages& owner, const VSgbUpdateHint* /*hint*/)
{
    InstallColumns(owner);
    VSgbDatabase& db = document.GetDatabase();
    VVehicleNetworkAd& link = owner.GetVehicleNetworkAd();
    VNetworkAd& network = link.GetNetworkAd();
    // Passed to the rows in both cases below, in addition to the relation or message, which by
    // itself does not lead to this vehicle's branch.
    VDataAdRoot& branch = owner.GetData();
    if (db.HasNodeTxMsgTable()) {
        std::vector<VNodeTxMsgAd*> relations;
        db.CollectNodeTxMsgsOfNetwork(network, relations);
        SynchronizeRows<VNodeTxMsgAd>(relations, true, true, [&document, &branch](VNodeTxMsgAd& relation) -> std::unique_ptr<VSgbViewDataRoot> {
            return CreateGridNodeTxMsgForVehicleNetworkTxMessages(document, relation, branch);
        });
        return Finish(static_cast<int>(relations.size()));
    }
    // Without the relation table: each message a node of the network sends, once.
    std::vector<VMessageAd*> messages;
    const std::vector<VNodeAd*> nodes = db.CollectNodesOfNetwork(network);
    for (VMessageAd* message : db.GetMessageList())
        for (const VNodeAd* node : nodes)
            if (message->IsTransmitter(*node)) {
                messages.push_back(message);
                // One sending node is enough; going on would list the message again for each
                // further sender.
                break;
            }
    SynchronizeRows<VMessageAd>(messages, true, true, [&document, &branch](VMessageAd& message) -> std::unique_ptr<VSgbViewDataRoot> {
        return CreateGridMessageForVehicleNetworkTxMessages(document, message, branch);
    });
    return Finish(static_cast<int>(messages.size()));
}

int VSgbExplList::FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleNetworkSignals& owner, const VSgbUpdateHint* /*hint*/)
{
    VVehicleNetworkAd& link = owner.GetVehicleNetworkAd();
    // The signals are searched in the network, but the rows get the vehicle's link as context,
    // where the list of a plain network passes the network itself.
    return ListClassifiedSignals<VehicleNetworkSignalRows>(document, owner, link.GetNetworkAd(), &link);
}

template <typename Kinds>
int VSgbExplList::ListClassifiedSignals(
    VSgbDatabaseDocument& document, VSgbViewDataRoot& owner, VNetworkAd& network, VDataAdRoot* context)
{
    // Drawing stays off during the six synchronisations and is turned on again at the end. A
    // return added in between would have to turn it on as well, or the list would stop painting.
    mRows.SetRedraw(false);
    InstallColumns(owner);
    std::vector<VMessageSignalAd*> sentAndReceived;
    std::vector<VMessageSignalAd*> sentOnly;
    // Both groups of signals that are only received are sets of pointers, ordered by address. That
    // order means nothing to the user, so they are copied and sorted by name before rows are made;
    // equal names stay in address order.
    std::set<VMessageSignalAd*> receivedOnly;
    std::vector<VNodeTxSigAd*> directSentAndReceived;
    std::vector<VNodeTxSigAd*> directSentOnly;
    std::set<VSignalAd*> directReceivedOnly;
    // Divides the signals of the network into six groups: sent and received, only sent, only
    // received, each once for message signals and once for direct links. Each group has a row
    // class of its own. If a signal has changed groups, the call for its old class deletes the row
    // and the call for its new class inserts one.
    document.GetDatabase().ClassifyNetworkSignals(
        network, sentAndReceived, sentOnly, receivedOnly, directSentAndReceived, directSentOnly, directReceivedOnly);
    // The row class Grid is taken from the type that make returns, so the class being synchronised
    // cannot differ from the class of the rows created.
    const auto mapped = [&](const std::vector<VMessageSignalAd*>& list, auto make) {
        using Grid = typename decltype(make(std::declval<VMessageSignalAd&>()))::element_type;
        SynchronizeVehicleNetworkSignalRows<Grid, VMessageSignalAd>(*this, SortedByName<VMessageSignalAd>(list, &OwnName),
            [make](VMessageSignalAd& signal) -> std::unique_ptr<VSgbViewDataRoot> { return make(signal); });
    };
    mapped(sentAndReceived, [&](VMessageSignalAd& s) { return Kinds::MessageSignalTxRx(document, s, context, &s, 30); });
    mapped(sentOnly, [&](VMessageSignalAd& s) { return Kinds::MessageSignalTx(document, s, context, &s, 30); });
    mapped({ receivedOnly.begin(), receivedOnly.end() },
        [&](VMessageSignalAd& s) { return Kinds::MessageSignalRx(document, s, context, &s, 30); });
    // The relation identifies the row, while the signal at its second end supplies the row's data
    // and the name for sorting. Two relations to the same signal therefore keep two rows.
    const auto direct = [&](const std::vector<VNodeTxSigAd*>& list, auto make) {
        using Grid = typename decltype(make(std::declval<VNodeTxSigAd&>()))::element_type;
        SynchronizeVehicleNetworkSignalRows<Grid, VNodeTxSigAd>(*this, SortedByName<VNodeTxSigAd>(list, &SentSignalName),
            [make](VNodeTxSigAd& relation) -> std::unique_ptr<VSgbViewDataRoot> { return make(relation); });
    };
    direct(directSentAndReceived, [&](VNodeTxSigAd& r) {
        return Kinds::SignalTxRx(document, static_cast<VSignalAd&>(*r.GetSecondAd()), context, &r, 30);
    });
    direct(directSentOnly, [&](VNodeTxSigAd& r) {
        return Kinds::SignalTx(document, static_cast<VSignalAd&>(*r.GetSecondAd()), context, &r, 30);
    });
    const std::vector<VSignalAd*> received(directReceivedOnly.begin(), directReceivedOnly.end());
    using ReceivedGrid = typename decltype(Kinds::SignalRx(document, std::declval<VSignalAd&>(), context, nullptr, 30))::element_type;
    // A signal that is only received has no sending relation here, so the signal itself is the
    // object its row stands for, and its own name is used for sorting.
    SynchronizeVehicleNetworkSignalRows<ReceivedGrid, VSignalAd>(*this, SortedByName<VSignalAd>(received, &OwnName),
        [&](VSignalAd& signal) -> std::unique_ptr<VSgbViewDataRoot> { return Kinds::SignalRx(document, signal, context, &signal, 30); });
    const int count = static_cast<int>(sentAndReceived.size() + sentOnly.size() + receivedOnly.size()
        + directSentAndReceived.size() + directSentOnly.size() + directReceivedOnly.size());
    Finish(count);
    mRows.SetRedraw(true);
    // Finish ran while drawing was still off, so the changed rows are painted only through this
    // call.
    mRows.Invalidate();
    return count;
}

} // namespace editor
