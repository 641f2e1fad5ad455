// The difference list window.
#include "editor/compare/gui/diff_list_view.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/command.h"
#include "editor/compare/diff_export.h"
#include "editor/compare/diff_filters.h"
#include "editor/compare/diff_kinds.h"
#include "editor/compare/gui/export_diff_dialog.h"
#include "editor/compare/gui/info_pane.h"
#include "editor/controls/list_sort.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/gui/image_lists.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/view_data_root.h"

#include "vork/grid/cell_renderer_interface.h"
#include "vork/gui/dialog.h"

#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>

namespace editor {

namespace {

// Shows comparison records as a list and runs the commands on its lines: stepping into a line,
// going back, copying from the reference, undo and export. The opened records form a stack with
// parallel lists for paths and view states, and mDiffDataIdx marks the level shown. ShowDiffData
// cuts and extends the stack, Back steps down, and FillList rebuilds the rows from the current
// record. Each row carries its record line as item data, which keeps commands and colours right
// after filtering and sorting. Copies go through RunTakeOver, which gathers their steps for undo
// while immediate updates are off.
constexpr char kViewSource[] = "View\\vsgbdifflistview";
/// The list's state images are the comparison's six (12 to 17), kept as state index 1 to 6.
constexpr int kFirstComparisonImage = 12;

std::vector<wxBitmap> ComparisonStateImages()
{
    const VSgbImageListStatus status(false);
    std::vector<wxBitmap> images;
    // Image numbers count from one, so image 12 lies at index 11. A shorter image list gives fewer
    // state images instead of an access past its end.
    for (int n = kFirstComparisonImage; n <= 17; ++n)
        if (static_cast<std::size_t>(n) <= status.Images().size())
            images.push_back(status.Images()[static_cast<std::size_t>(n - 1)]);
    return images;
}

} // namespace

// One static vector serves every window of this class, so widths stored by one window apply to the
// next list filled. The entries are status, type, name and one width shared by all side columns.
std::vector<int>& VSgbDiffListView::ColumnWidths()
{
    static std::vector<int> widths { 100, 130, 130, 150 };
    return widths;
}

VSgbDiffListView::VSgbDiffListView(wxWindow* parent, VSgbDatabaseDocument& database, VSgbDatabaseDocument& reference)
    : CListCtrlEx(parent, wxID_ANY)
    , mDatabase(database)
    , mReference(reference)
{
    SetImages(GetObjectImages());
    SetStateImages(ComparisonStateImages());
    // Only the first database is watched, not the reference. The destructor has to remove the same
    // mWatch.
    mDatabase.AddView(mWatch);
    // A second click on the sorted column flips the direction, while a click on another column
    // keeps the present direction. The rows are reordered in place, without a new comparison.
    onColumnClick = [this](int column) {
        if (column == mSortColumn)
            mSortAscending = !mSortAscending;
        else
            mSortColumn = column;
        wxBusyCursor wait;
        SortList();
    };
}

VSgbDiffListView::~VSgbDiffListView() noexcept
{
    // Unregistering comes first, so no document update can reach a window whose records are
    // already gone.
    mDatabase.RemoveView(mWatch);
    mDiffData.clear();
    mContext.Clear();
}

void VSgbDiffListView::ShowDatabases()
{
    SetDatabaseName(mDatabase.GetPathName());
    SetReferenceName(mReference.GetPathName());
    // The database is side 0 and the reference side 1. The copy methods rely on this order when
    // they copy from 1 to 0.
    auto record = CreateComparison(std::make_unique<VSgbDiffSide>(DiffKindDatabase, mDatabase, nullptr),
        std::make_unique<VSgbDiffSide>(DiffKindDatabase, mReference, nullptr), mContext);
    // Keeps FillList from running UpdateData and Compare on the record that was just created.
    record->SetUpToDate(true);
    ShowDiffData(std::move(record), std::string());
}

// Opens a record as a new level on top of the one shown. The leave state belongs to the level
// being left, not to the new one, and is what Back restores later.
void VSgbDiffListView::ShowDiffData(
    std::unique_ptr<VSgbDiffDataRoot> record, const std::string& path, const VSgbDiffListUserInfo& leave)
{
    // An index of -1 means that nothing is shown yet. Otherwise the levels up to the shown one
    // stay and those above it go: with three records and level 1 shown after Back, keep is 2 and
    // the third record is dropped.
    const std::size_t keep = mDiffDataIdx == static_cast<std::size_t>(-1) ? 0 : mDiffDataIdx + 1;
    mDiffData.resize(std::min(keep, mDiffData.size()));
    mDispObjectType.resize(mDiffData.size());
    mListUserInfos.resize(mDiffData.size());
    mDiffData.push_back(std::move(record));
    mDiffDataIdx = mDiffData.size() - 1;
    mDispObjectType.push_back(path);
    // After the cut the last entry is the level being left. On the first call there is none, and
    // the leave state is discarded.
    if (!mListUserInfos.empty())
        mListUserInfos.back() = leave;
    mListUserInfos.push_back(VSgbDiffListUserInfo());
    FillList();
}

VSgbDiffDataRoot* VSgbDiffListView::CurrentRecord() const
{
    // The index -1 is larger than any size, so an empty window also yields null here.
    return mDiffDataIdx < mDiffData.size() ? mDiffData[mDiffDataIdx].get() : nullptr;
}

VSgbDiffDataRoot& VSgbDiffListView::GetCurrentPairRecord() const
{
    SgbAssert(mDiffDataIdx < mDiffData.size(), "mDiffDataIdx < mDiffData.size()", kViewSource, 0);
    VSgbDiffDataRoot& record = *mDiffData[mDiffDataIdx];
    SgbAssert(record.GetDataCount() == 2, "pDiffDataRoot->GetDataCount() == 2", kViewSource, 0);
    return record;
}

const std::string& VSgbDiffListView::GetDisplayPath() const
{
    // A reference is returned, so the empty path needs a string that outlives the call.
    static const std::string none;
    return mDiffDataIdx < mDispObjectType.size() ? mDispObjectType[mDiffDataIdx] : none;
}

// The condition for all copy commands. A true result also means that CurrentRecord is not null,
// which IsCommandEnabled depends on.
bool VSgbDiffListView::IsPair() const
{
    const VSgbDiffDataRoot* record = CurrentRecord();
    return record && record->GetDataCount() == 2 && record->GetViewCount() == 2;
}

void VSgbDiffListView::FillList()
{
    wxBusyCursor wait;
    SgbAssert(mDiffDataIdx < mDiffData.size(), "mDiffDataIdx < mDiffData.size()", kViewSource, 0);
    SgbAssert(mDiffDataIdx < mDispObjectType.size(), "mDiffDataIdx < mDispObjectType.size()", kViewSource, 0);
    SgbAssert(mDiffDataIdx < mListUserInfos.size(), "mDiffDataIdx < mListUserInfos.size()", kViewSource, 0);
    VSgbDiffDataRoot& record = *mDiffData[mDiffDataIdx];
    // Levels below the shown one are compared again only when they are displayed, so a document
    // update costs one comparison at once and the others on the way back.
    if (!record.IsUpToDate()) {
        record.UpdateData();
        record.Compare(mContext);
        record.SetUpToDate(true);
    }
    DeleteAllItems();
    // The remaining columns move down after each deletion, so column 0 is deleted until none is
    // left. The number of side columns can differ from one record to the next.
    while (GetColumnCount() > 0)
        DeleteColumn(0);
    const std::vector<int>& widths = ColumnWidths();
    const auto addColumn = [&](const std::string& title, int width) {
        const int column = AddColumn(title);
        SetColumnWidth(column, width);
    };
    addColumn("Comparison", widths[0]);
    addColumn("Type Of Object", widths[1]);
    addColumn("Object /Attribute Name", widths[2]);
    for (unsigned side = 0; side < record.GetDataCount(); ++side)
        addColumn(record.GetDataTitle(side), widths[3]);

    // The filter depends on the record's object type, so it is created anew for each fill.
    std::unique_ptr<VSgbDiffFilterRoot> filter = CreateViewFilter(record.GetObjectType());
    for (std::size_t line = 0; line < record.GetLineCount(); ++line) {
        VDiffCompareResult info;
        record.GetLineInfo(line, info);
        if (!filter->Accept(info))
            continue;
        const VDiffCompareStatus& status = record.GetLineCompareStatus(line);
        // Missing lines count as differences and stay visible. Lines that were not compared are
        // hidden here unless they are also different or missing.
        if (mShowDiffOnly && !status.mDifferent && !status.mMissing)
            continue;
        const int row = AddItem(GetItemCount(), 0, status.StatusText(), record.GetLineImageIndex(line));
        SgbAssert(row >= 0, "lListCtrl.InsertItem", kViewSource, 0);
        AddItem(row, 1, record.GetLineGroup(line));
        AddItem(row, 2, record.GetLineName(line));
        SgbAssert(SetItemData(row, static_cast<std::intptr_t>(line)), "lListCtrl.SetItemData (lLineUsed, lLineAct)",
            kViewSource, 0);
        // The list has its own six state images, so the number is rebased before the shift: 12
        // becomes 1 and gives 0x1000, 17 becomes 6 and gives 0x6000. ImageIdx shifts the number
        // without rebasing and would not fit this image list.
        SgbAssert(SetItemState(row, static_cast<unsigned>(status.ImageNumber() - kFirstComparisonImage + 1) << 12,
                      LVIS_STATEIMAGEMASK),
            "lListCtrl.SetItemState(lLineUsed, lCmpRes.ImageIdx(), 0xFFFFFF00)", kViewSource, 0);
        for (unsigned side = 0; side < record.GetDataCount(); ++side)
            AddItem(row, static_cast<int>(3 + side), record.GetLineValueText(side, line));
    }

    // The scroll position is computed from the height of row 0, which needs at least one row.
    if (GetItemCount() > 0) {
        const VSgbDiffListUserInfo& state = mListUserInfos[mDiffDataIdx];
        mSortAscending = state.mAscending;
        mSortColumn = state.mSortColumn;
        // Sorting comes before scrolling and selecting, because the stored positions are row
        // numbers of the sorted list.
        if (mSortColumn >= 0)
            SortList();
        // Down by the stored number of lines from the top, as far as the list goes (a level refilled
        // with fewer lines shows its last page).
        if (state.mScrollLine > 0)
            scrollTo(wxPoint(viewStartPixels().x, rowRect(0).height * state.mScrollLine));
        // A refilled level can have fewer rows than when it was left, so a stored row 7 is ignored
        // in a list of 5.
        if (state.mSelectedItem >= 0 && state.mSelectedItem < GetItemCount())
            SetItemState(state.mSelectedItem, LVIS_SELECTED, LVIS_SELECTED);
    }
    // The pane is optional, and the list works without one.
    if (mInfoPane) {
        mInfoPane->SetDatabaseText(mDatabaseName);
        mInfoPane->SetReferenceText(mReferenceName);
        mInfoPane->SetDisplayPath(GetDisplayPath());
    }
    Refresh();
}

void VSgbDiffListView::SortList()
{
    // A negative column means unsorted, and the rows stay in the record's order.
    if (mSortColumn >= 0)
        SortListCtrlByColumn(*this, mSortColumn, mSortAscending);
}

void VSgbDiffListView::OnDocumentUpdate()
{
    // Every level is marked, not only the shown one, since a change in the database can affect
    // each record on the stack.
    for (const auto& record : mDiffData)
        record->SetUpToDate(false);
    // Must come before FillList, so that the new comparison starts from an empty context and not
    // from results of the old data.
    mContext.Clear();
    if (CurrentRecord())
        FillList();
}

void VSgbDiffListView::StoreColumnWidths()
{
    std::vector<int>& widths = ColumnWidths();
    // Four widths are kept. With two sides only the first side column is stored, and FillList
    // applies its width to both.
    for (int column = 0; column < 4 && column < GetColumnCount(); ++column)
        widths[static_cast<std::size_t>(column)] = GetColumnWidth(column);
}

int VSgbDiffListView::FirstSelectedRow() const
{
    return GetNextSelectedItem(-1);
}

// Translates the selected rows, from top to bottom, into line numbers of the record. Starting at
// -1 makes the search include row 0.
std::vector<std::size_t> VSgbDiffListView::SelectedLines() const
{
    std::vector<std::size_t> lines;
    for (int row = GetNextSelectedItem(-1); row >= 0; row = GetNextSelectedItem(row))
        lines.push_back(static_cast<std::size_t>(GetItemData(row)));
    return lines;
}

void VSgbDiffListView::SelectAll()
{
    for (int row = 0; row < GetItemCount(); ++row)
        SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

// Captures what FillList needs to bring this level back. It has to be called while the level is
// still displayed, since it reads the live control.
VSgbDiffListUserInfo VSgbDiffListView::LeaveState() const
{
    VSgbDiffListUserInfo state;
    int first = 0;
    int last = 0;
    // visibleRows is not a const method, so the cast is needed to ask it from here.
    const_cast<VSgbDiffListView*>(this)->visibleRows(first, last);
    state.mScrollLine = std::max(first, 0);
    state.mSelectedItem = FirstSelectedRow();
    state.mAscending = mSortAscending;
    state.mSortColumn = mSortColumn;
    return state;
}

void VSgbDiffListView::Compare()
{
    VSgbDiffDataRoot* record = CurrentRecord();
    const int row = FirstSelectedRow();
    if (!record || row < 0)
        return;
    const auto line = static_cast<std::size_t>(GetItemData(row));
    // A line may have nothing to step into. The request is then dropped without a message, as it
    // is when no record comes back.
    if (!record->CanCreateLineDiffData(line))
        return;
    std::unique_ptr<VSgbDiffDataRoot> nested = record->CreateLineDiffData(line);
    if (!nested)
        return;
    // Widths, path and leave state are all taken before ShowDiffData, which deletes the columns
    // and rows they come from.
    StoreColumnWidths();
    std::string path = GetDisplayPath();
    if (!path.empty())
        path += " \\ ";
    path += record->GetLineName(line) + " (" + record->GetLineGroup(line) + ")";
    ShowDiffData(std::move(nested), path, LeaveState());
}

// Only the index moves. The record left behind stays on the stack until the next ShowDiffData cuts
// it off, and FillList restores the sorting, scroll position and selection stored for the lower
// level.
void VSgbDiffListView::Back()
{
    SgbAssert(mDiffDataIdx > 0 && mDiffDataIdx < mDiffData.size(), "mDiffDataIdx > 0", kViewSource, 0);
    StoreColumnWidths();
    --mDiffDataIdx;
    FillList();
}

// Frame shared by the three copy commands: it fixes the lines, switches immediate updates off,
// registers a command list for undo and then hands all three to perLine.
template <typename Fn>
VValidationResultSet VSgbDiffListView::RunTakeOver(Fn&& perLine)
{
    SgbAssert(IsPair(), "pDiffData->GetDataCount() == 2", kViewSource, 0);
    VSgbDiffDataRoot& record = GetCurrentPairRecord();
    // The selection is copied before the first step, so a refill of the list during the copy
    // cannot change which lines are worked on.
    const std::vector<std::size_t> lines = SelectedLines();
    // The call returns the previous setting. Both ways out put that value back instead of plain
    // true, so an outer block that had already switched updates off stays in effect.
    const bool immediate = mDatabase.EnableImmediateUpdates(false);
    auto* done = new VSgbDoneCommands(TheCommandManager());
    // Registered before the first line is copied, so the steps done up to an exception are already
    // in a list the manager knows.
    done->RegisterWithManager();
    VValidationResultSet result;
    try {
        result = perLine(record, lines, *done);
    } catch (...) {
        mDatabase.EnableImmediateUpdates(immediate);
        throw;
    }
    mDatabase.EnableImmediateUpdates(immediate);
    return result;
}

VValidationResultSet VSgbDiffListView::CopyAttributeValue()
{
    VValidationResultSet result = RunTakeOver(
        [](VSgbDiffDataRoot& record, const std::vector<std::size_t>& lines, VSgbDoneCommands& done) {
            VValidationResultSet steps;
            // Copies from side 1, the reference, to side 0, the database. A failing line does not
            // stop the loop, and its result is collected with the others.
            for (std::size_t line : lines)
                steps.Append(record.CopyAttrValue(1, 0, line, &done));
            // Tested once after all lines: from 120 upwards the closing update is left out and the
            // results so far are returned.
            if (steps.Type() >= 120)
                return steps;
            steps.Append(record.UpdateAttrValueFixedTraced(0, &done));
            return steps;
        });
    result.ShowDialog(5);
    return result;
}

VValidationResultSet VSgbDiffListView::CopyObjectOrLink()
{
    // Refused before RunTakeOver, so a read-only database leaves no empty command list with the
    // manager.
    if (mDatabase.IsReadOnly()) {
        const VValidationResultSet refused { VValidationResult(204) };
        refused.ShowMessage(5);
        return refused;
    }
    wxBusyCursor wait;
    VValidationResultSet result = RunTakeOver(
        [](VSgbDiffDataRoot& record, const std::vector<std::size_t>& lines, VSgbDoneCommands& done) {
            VValidationResultSet steps;
            // One state object spans all selected lines, so each later line is copied with what
            // the earlier ones left in it.
            VSgbTakeOverState state;
            for (std::size_t line : lines) {
                // The object takes precedence, and the link is tried only if the object cannot be
                // copied. A line that allows neither is passed over without a result.
                if (record.CanCopyLineObject(line))
                    steps.Append(record.CopyLineObject(line, &done, state));
                else if (record.CanCopyLineLink(line))
                    steps.Append(record.CopyLineLink(line, &done, state));
            }
            return steps;
        });
    // The views are told once after the whole run, and before the result dialog opens, so the user
    // reads the results over a refreshed list.
    mDatabase.UpdateAllViews(nullptr);
    result.ShowDialog(5);
    return result;
}

VValidationResultSet VSgbDiffListView::CopyHierarchy()
{
    if (mDatabase.IsReadOnly()) {
        const VValidationResultSet refused { VValidationResult(204) };
        refused.ShowMessage(5);
        return refused;
    }
    wxBusyCursor wait;
    VValidationResultSet result = RunTakeOver(
        [](VSgbDiffDataRoot& record, const std::vector<std::size_t>& lines, VSgbDoneCommands& done) {
            VValidationResultSet steps;
            VSgbTakeOverState state;
            // No test per line as in CopyObjectOrLink. When the call comes through OnCommand,
            // IsCommandEnabled has already required a copyable object or link on every selected
            // line.
            for (std::size_t line : lines)
                steps.Append(record.CopyLineHierarchy(line, &done, state));
            return steps;
        });
    mDatabase.UpdateAllViews(nullptr);
    result.ShowDialog(5);
    return result;
}

void VSgbDiffListView::ToggleShowDiffOnly()
{
    mShowDiffOnly = !mShowDiffOnly;
    if (CurrentRecord())
        FillList();
}

// Here the views are updated while immediate updates are still off, and the earlier setting
// returns only afterwards. The result dialog appears before the refresh, unlike in the copy
// methods.
VValidationResultSet VSgbDiffListView::Undo()
{
    const bool immediate = mDatabase.EnableImmediateUpdates(false);
    VValidationResultSet result = TheCommandManager().Undo();
    result.ShowDialog(5);
    mDatabase.UpdateAllViews(nullptr);
    mDatabase.EnableImmediateUpdates(immediate);
    return result;
}

// Null has three causes: no selected row, a line without a sub-object, or a sub-object that is a
// list and has no adapter. No reference is added for the caller, so the pointer is good only while
// the line's side exists.
VDataAdRoot* VSgbDiffListView::GetSelectedLineSubObject() const
{
    const VSgbDiffDataRoot* record = CurrentRecord();
    const int row = FirstSelectedRow();
    if (!record || row < 0)
        return nullptr;
    const VSgbDiffSide* sub = record->GetLineSubObject(static_cast<std::size_t>(GetItemData(row)));
    return sub ? sub->GetData() : nullptr;
}

VSgbDiffListView::ExportKind VSgbDiffListView::GetSelectedExportKind() const
{
    const VSgbDiffDataRoot* record = CurrentRecord();
    const int row = FirstSelectedRow();
    if (!record || row < 0)
        return ExportKind::None;
    switch (record->GetLineObjectType(static_cast<std::size_t>(GetItemData(row)))) {
    case 0: return ExportKind::Vehicle;
    case 2: return ExportKind::Network;
    case 4: return ExportKind::ControlUnit;
    case 6: return ExportKind::Node;
    case 8: return ExportKind::Message;
    case 10: return ExportKind::Signal;
    case DiffKindControlUnits: return ExportKind::ControlUnits;
    case DiffKindNodes: return ExportKind::Nodes;
    case DiffKindMessages: return ExportKind::Messages;
    case DiffKindSignals: return ExportKind::Signals;
    // Lines of other types, such as value tables or attribute definitions, have no export, and
    // IsCommandEnabled disables the command for them.
    default: return ExportKind::None;
    }
}

VValidationResultSet VSgbDiffListView::ExportChangeIndex()
{
    VSgbDiffDataRoot& record = GetCurrentPairRecord();
    const int row = FirstSelectedRow();
    // A selected row is a precondition here, not a case to handle, because IsCommandEnabled asks
    // for exactly one.
    SgbAssert(row >= 0, "0", kViewSource, 0);
    const auto line = static_cast<std::size_t>(GetItemData(row));
    const ExportKind kind = GetSelectedExportKind();
    VDataAdRoot* object = GetSelectedLineSubObject();
    const bool packets = CanExportPacketSignals(mDatabase, mReference);
    struct Choice
    {
        const char* caption;
        std::string fileName;
        bool nodes, messages, packets;
    };
    const std::string name = object ? object->GetName() : std::string();
    // Builds the choice for a single object: a node named Gateway proposes the file name "Node
    // Gateway differences". Packet signals are offered only if both the object kind and the two
    // databases allow them.
    const auto single = [&](const char* caption, const char* prefix, bool nodes, bool messages, bool withPackets) {
        return Choice { caption, std::string(prefix) + name + " differences", nodes, messages, withPackets && packets };
    };
    Choice choice;
    switch (kind) {
    case ExportKind::Vehicle:
        // The cast also fails for a null object, so a line without a matching adapter ends in an
        // empty result and no dialog. The other single-object cases work the same way.
        if (!dynamic_cast<VVehicleAd*>(object))
            return VValidationResultSet();
        choice = single("Export Change Index for one Vehicle", "Vehicle ", true, true, true);
        break;
    case ExportKind::Network:
        if (!dynamic_cast<VNetworkAd*>(object))
            return VValidationResultSet();
        choice = single("Export Change Index for one Network", "Network ", true, true, true);
        break;
    case ExportKind::ControlUnit:
        if (!dynamic_cast<VControlUnitAd*>(object))
            return VValidationResultSet();
        choice = single("Export Change Index for one ECU", "ECU ", true, true, true);
        break;
    case ExportKind::Node:
        if (!dynamic_cast<VNodeAd*>(object))
            return VValidationResultSet();
        choice = single("Export Change Index for one Node", "Node ", false, true, true);
        break;
    case ExportKind::Message:
        if (!dynamic_cast<VMessageAd*>(object))
            return VValidationResultSet();
        choice = single("Export Change Index for one Message", "Message ", false, false, true);
        break;
    case ExportKind::Signal:
        if (!dynamic_cast<VSignalAd*>(object))
            return VValidationResultSet();
        choice = single("Export Change Index for one Signal", "Signal ", false, false, false);
        break;
    // The list kinds need no object, so they have fixed file names and skip the cast.
    case ExportKind::ControlUnits: choice = { "Export Change Index for ECUs", "ECUs differences", true, true, packets }; break;
    case ExportKind::Nodes: choice = { "Export Change Index for Nodes", "Nodes differences", false, true, packets }; break;
    case ExportKind::Messages:
        choice = { "Export Change Index for Messages", "Messages differences", false, false, packets };
        break;
    case ExportKind::Signals: choice = { "Export Change Index for Signals", "Signals differences", false, false, false }; break;
    case ExportKind::None: AssertFailed("0", kViewSource, 0);
    }
    // The default folder: the database's folder, up to and including its last separator.
    const std::string& documentPath = mDatabase.GetPathName();
    // Both separators are accepted: "/data/a.x" gives "/data/". A path without a separator, or one
    // that ends in it, gives an empty folder.
    const auto slash = documentPath.find_last_of("/\\");
    const std::string folder
        = slash == std::string::npos || slash + 1 == documentPath.size() ? std::string() : documentPath.substr(0, slash + 1);
    // Settings given to the window take precedence over those of the application.
    VSgbEditorSettings& settings = mExportSettings ? *mExportSettings : GetEditorAppSettings().Settings();
    VSgbExportDiffDialog dialog(this, choice.caption, choice.fileName, folder, choice.nodes, choice.messages,
        choice.packets, settings);
    if (dialog.ShowModal() != wxID_OK)
        return VValidationResultSet();
    VSgbDiffExportOptions options;
    options.includeNodes = dialog.IsIncludeNodes();
    options.includeMessages = dialog.IsIncludeMessages();
    // Tested again after the dialog, so the option stays off when the databases do not support it,
    // whatever the dialog reports.
    options.includePacketSignals = packets && dialog.IsIncludePacketSignals();
    wxBusyCursor wait;
    // The namespace qualifier is required: the member function of the same name would otherwise
    // hide the free function.
    VValidationResultSet result
        = editor::ExportChangeIndex(dialog.GetFileName(), dialog.GetSeparator(), record, line, mContext, options);
    result.ShowMessage(5);
    return result;
}

// Single place for the conditions of all commands, used by the menu, the keyboard, the double
// click and OnCommand. The methods behind the commands assert some of these conditions instead of
// testing them.
bool VSgbDiffListView::IsCommandEnabled(int id) const
{
    const VSgbDiffDataRoot* record = CurrentRecord();
    const std::vector<std::size_t> lines = SelectedLines();
    switch (id) {
    case ID_COMPARE: return record && lines.size() == 1 && record->CanCreateLineDiffData(lines.front());
    case ID_BACK: return mDiffDataIdx > 0 && mDiffDataIdx < mDiffData.size();
    case ID_COPY_ATTR_VALUE: {
        if (!IsPair() || lines.empty())
            return false;
        bool different = false;
        // Every selected line must be editable, but one difference among them is enough: three
        // editable lines of which one differs enable the command.
        for (std::size_t line : lines) {
            if (!record->IsLineEditAllowed(line))
                return false;
            different = different || record->GetLineCompareStatus(line).mDifferent;
        }
        return different;
    }
    case ID_COPY_HIERARCHY:
        // A hierarchy is not copied between two databases shown under the same name. Otherwise the
        // conditions of the object copy apply as well, hence the fall-through.
        if (mDatabaseName == mReferenceName)
            return false;
        [[fallthrough]];
    case ID_COPY_OBJECT:
        if (!IsPair() || lines.empty())
            return false;
        for (std::size_t line : lines)
            if (!record->CanCopyLineObject(line) && !record->CanCopyLineLink(line))
                return false;
        return true;
    case ID_SHOW_DIFF_ONLY: return true;
    // Asks the command manager only, so undo can be available without a record or a selection.
    case ID_UNDO: return TheCommandManager().CanUndo();
    case ID_EXPORT_CHANGE_INDEX:
        return IsPair() && lines.size() == 1 && GetSelectedExportKind() != ExportKind::None
            && record->CanCreateLineDiffData(lines.front());
    default: return false;
    }
}

bool VSgbDiffListView::OnCommand(int id)
{
    // Tested again here because shortcuts arrive without passing a disabled menu entry. The return
    // value tells whether the command was run, not whether it succeeded.
    if (!IsCommandEnabled(id))
        return false;
    switch (id) {
    case ID_COMPARE: Compare(); break;
    case ID_BACK: Back(); break;
    case ID_COPY_ATTR_VALUE: CopyAttributeValue(); break;
    case ID_COPY_OBJECT: CopyObjectOrLink(); break;
    case ID_COPY_HIERARCHY: CopyHierarchy(); break;
    case ID_SHOW_DIFF_ONLY: ToggleShowDiffOnly(); break;
    case ID_UNDO: Undo(); break;
    case ID_EXPORT_CHANGE_INDEX: ExportChangeIndex(); break;
    default: return false;
    }
    return true;
}

void VSgbDiffListView::cellColours(vork::gui::wx::GridCellPaintContext& context, wxColour* background, wxColour* text)
{
    // The base class fills in the defaults first, and the code below overrides only what the
    // comparison decides.
    CListCtrlEx::cellColours(context, background, text);
    const VSgbDiffDataRoot* record = CurrentRecord();
    if (!record || context.row < 0 || context.row >= GetItemCount())
        return;
    // Selected rows keep the colours of the base class, so the selection stays recognisable.
    if (GetItemState(context.row, LVIS_SELECTED))
        return;
    const auto line = static_cast<std::size_t>(GetItemData(context.row));
    // The stored line number can exceed the line count if the record has changed since the rows
    // were filled.
    if (line >= record->GetLineCount())
        return;
    const std::uint32_t rgb = record->GetLineCompareStatus(line).TextColor();
    // Unpacks the bytes in the order TextColor packs them: 0x00003C8C gives red 140, green 60,
    // blue 0.
    if (text)
        *text = wxColour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    // Lines that cannot be edited get a grey background. Either colour pointer may be null, when
    // the caller does not ask for that colour.
    if (background && !record->IsLineEditAllowed(line))
        *background = wxColour(220, 220, 220);
}

void VSgbDiffListView::onCellDoubleClick(vork::gui::wx::GridCellEvent& event)
{
    CListCtrlEx::onCellDoubleClick(event);
    // Same condition as the menu entry, so a double click does nothing while several lines are
    // selected or the line has no nested comparison.
    if (IsCommandEnabled(ID_COMPARE))
        Compare();
}

void VSgbDiffListView::onContextMenu(wxContextMenuEvent&)
{
    // Pop-up menu ids stay below the toolkit's limit: each entry's id is its place in the list.
    wxMenu menu;
    std::vector<int> commands;
    const auto item = [&](int id, const char* text, const char* prompt) {
        // The id encodes the position in commands, and separators take no position. The third
        // entry gets wxID_HIGHEST + 3, which the subtraction after the pop-up turns back into
        // index 2, ID_COPY_ATTR_VALUE.
        const int local = wxID_HIGHEST + 1 + static_cast<int>(commands.size());
        commands.push_back(id);
        wxMenuItem* entry
            = id == ID_SHOW_DIFF_ONLY ? menu.AppendCheckItem(local, text, prompt) : menu.Append(local, text, prompt);
        entry->Enable(IsCommandEnabled(id));
        // wxWidgets allows Check only on checkable entries, so the plain ones must be left out.
        if (entry->IsCheckable())
            entry->Check(IsCommandChecked(id));
    };
    item(ID_COMPARE, "&Compare", "Compare the selected objects.");
    menu.AppendSeparator();
    item(ID_BACK, "&Back", "Display previous comparison.");
    menu.AppendSeparator();
    item(ID_COPY_ATTR_VALUE, "Copy &Attribute Value", "Accept attribute value from the reference.");
    item(ID_COPY_OBJECT, "Copy &Object/Link", "Copy object or relation from the reference.");
    item(ID_COPY_HIERARCHY, "Copy &Hierarchy", "Copy object hierarchy from the reference.");
    menu.AppendSeparator();
    item(ID_SHOW_DIFF_ONLY, "Show differences o&nly", "Show only objects with some differences.");
    menu.AppendSeparator();
    item(ID_EXPORT_CHANGE_INDEX, "&Export Change Index...", "");
    const int chosen = vork::gui::wx::popupMenuSelection(*this, menu) - wxID_HIGHEST - 1;
    // An id outside the entries added here, such as the one for a closed menu without a choice,
    // falls outside the range and runs nothing.
    if (chosen >= 0 && chosen < static_cast<int>(commands.size()))
        OnCommand(commands[static_cast<std::size_t>(chosen)]);
}

void VSgbDiffListView::onViewportKeyDown(wxKeyEvent& event)
{
    // Control has to be the only modifier, so Ctrl+Shift+A goes to the base class alone.
    if (event.GetModifiers() == wxMOD_CONTROL) {
        if (event.GetKeyCode() == 'A')
            SelectAll();
        // Ctrl+B ends here even when Back is disabled, whereas Ctrl+A is still passed on to the
        // base class after selecting.
        if (event.GetKeyCode() == 'B') {
            OnCommand(ID_BACK);
            return;
        }
    }
    CListCtrlEx::onViewportKeyDown(event);
}

} // namespace editor
