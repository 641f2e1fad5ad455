/*
 * Fills list and grid rows from view-data objects and keeps each object's pointer in its row's
 * item data, which serves as the record of ownership. Both controls share the helpers at the top
 * for adding rows, walking the selection and freeing view data, and both install a delete handler
 * that frees a removed row's object. Texts come from the view data by list kind, are cut to their
 * first line and go in column by column. Each control remembers its own sort column and direction.
 */
#include "editor/gui/editor_lists.h"

#include "editor/gui/image_lists.h"
#include "editor/gui/object_status_dialog.h"
#include "editor/gui/report_lists.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/column_manager.h"
#include "editor/utilities/string_util.h"
#include "editor/viewdata/view_data_root.h"

#include <wx/utils.h>

#include <cstdio>
#include <utility>

namespace editor {

namespace {

constexpr const char* kListSource = "View\\SgbListCtrlEx";

std::string firstLine(const std::string& text)
{
    return StripAfterChar(text, '\r');
}

VSgbViewDataRoot* viewDataOf(const CListCtrl& list, int row)
{
    return reinterpret_cast<VSgbViewDataRoot*>(list.GetItemData(row));
}

void releaseRowsViewData(CListCtrl& list)
{
    for (int row = 0; row < list.GetItemCount(); ++row) {
        VSgbViewDataRoot* viewData = viewDataOf(list, row);
        // The item data is emptied before the delete, so the row never points to a destroyed
        // object, and a delete handler run for this row later gets 0, which delete ignores.
        list.SetItemData(row, 0);
        delete viewData;
    }
}

void deleteRowsAndColumns(CListCtrl& list)
{
    releaseRowsViewData(list);
    list.DeleteAllItems();
    while (list.GetColumnCount() > 0)
        list.DeleteColumn(0);
    // Repainted with the next paint, not at once: a list whose new frame the toolkit has not laid
    // out yet would be drawn at the size it had before.
    list.Refresh();
}

VSgbViewDataRoot* firstSelectedViewData(const CListCtrl& list, int& position);

// The position is the next selected row plus one, so that 0 can mean the end. With rows 2 and 5
// selected, the first call returns row 2's data and sets 6, the next returns row 5's and sets 0:
// the end shows together with the last object, not one call later. Rows must not be inserted or
// removed in between, as the position is a plain row number.
VSgbViewDataRoot* nextSelectedViewData(const CListCtrl& list, int& position)
{
    if (position == 0)
        return nullptr;
    const int row = position - 1;
    position = list.GetNextSelectedItem(row) + 1;
    return viewDataOf(list, row);
}

VSgbViewDataRoot* firstSelectedViewData(const CListCtrl& list, int& position)
{
    const int first = list.GetNextSelectedItem(-1);
    if (first == -1) {
        position = 0;
        return nullptr;
    }
    position = first + 1;
    return nextSelectedViewData(list, position);
}

/// Adds the row's texts in column order, each column with the image when every column gets one.
int addRowTexts(CListCtrlEx& list, int row, VSgbViewDataRoot* viewData, const std::vector<std::string>& texts,
    bool imageOnEveryColumn, const char* expression)
{
    const int image = viewData ? viewData->GetIconIndex(false) : -1;
    int column = 0;
    for (const std::string& text : texts) {
        const int result
            = list.AddItem(row, column, firstLine(text), column == 0 || imageOnEveryColumn ? image : -1);
        // A text past the list's last column is dropped (kind 10 rows carry attribute texts
        // without their columns); only a row that cannot be inserted fails.
        SgbAssert(result != -1, expression, kListSource, 60);
        // Column 0 inserts the row and reports the index it got; the remaining columns and the
        // item data must use that index, not the requested one.
        if (column == 0)
            row = result;
        ++column;
    }
    // Without texts the loop inserts nothing, so the row is created here; otherwise the item data
    // below would have no row of its own.
    if (texts.empty())
        row = list.InsertItem(row, std::string(), image);
    SgbAssert(list.SetItemData(row, reinterpret_cast<std::intptr_t>(viewData)),
        "SetItemData (itemIdx, reinterpret_cast<DWORD>(viewData)) != 0", kListSource, 64);
    return row;
}

} // namespace

VSgbListCtrlEx::VSgbListCtrlEx(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : CListCtrlEx(parent, id, pos, size)
{
    SetImages(GetObjectImages());
    onDeleteItem = [](int, std::intptr_t data) { delete reinterpret_cast<VSgbViewDataRoot*>(data); };
    onColumnClick = [this](int column) {
        wxBusyCursor wait;
        SortByColumn(column);
    };
    onGetItemText = [this](int row, int column) {
        VSgbViewDataRoot* viewData = GetViewData(row);
        return viewData ? firstLine(viewData->GetColumnText(static_cast<unsigned>(column))) : std::string();
    };
}

int VSgbListCtrlEx::AddCallbackItem(int row, VSgbViewDataRoot* viewData)
{
    const int image = viewData ? viewData->GetIconIndex(false) : -1;
    // At least one pass even without columns, because the pass for column 0 is what inserts the
    // row.
    const int columns = std::max(1, GetColumnCount());
    for (int column = 0; column < columns; ++column) {
        const int result = AddItem(row, column, std::string(), image);
        SgbAssert(result != -1, "AddItem(itemIdx, i, ((LPSTR)-1L), objectIconIdx) != -1",
            kListSource, 70);
        if (column == 0)
            row = result;
        SetItemTextCallback(row, column);
    }
    SgbAssert(SetItemData(row, reinterpret_cast<std::intptr_t>(viewData)),
        "SetItemData (itemIdx, reinterpret_cast<DWORD>(viewData)) != 0", kListSource, 74);
    return 1;
}

VSgbListCtrlEx::~VSgbListCtrlEx()
{
    // Done here, while the list still has its rows to walk; the base destructor then meets only
    // empty item data.
    ReleaseViewData();
}

VSgbOpeningListCtrl::VSgbOpeningListCtrl(
    wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, std::function<void()> onOpen)
    : VSgbListCtrlEx(parent, id, pos, size)
    , mOnOpen(std::move(onOpen))
{
}

VSgbOpeningListCtrl::~VSgbOpeningListCtrl()
{
    // The rows' selection is cleared while the control goes: the page hears no more of it.
    onItemChanged = nullptr;
}

void VSgbOpeningListCtrl::onCellDoubleClick(vork::gui::wx::GridCellEvent& event)
{
    VSgbListCtrlEx::onCellDoubleClick(event);
    if (mOnOpen)
        mOnOpen();
}

// Only column 0 gets the image. The result is 1 whatever index the row received, so it cannot be
// used to address the row.
int VSgbListCtrlEx::AddItemTexts(int row, VSgbViewDataRoot* viewData, const std::vector<std::string>& texts)
{
    addRowTexts(*this, row, viewData, texts, false, "AddItem(itemIdx, colIdx++, truncatedString.c_str(), imageIndex) != -1");
    return 1;
}

int VSgbListCtrlEx::AddViewItem(int row, VSgbViewDataRoot* viewData, int listKind)
{
    std::vector<std::string> texts;
    viewData->GetItemTexts(texts, listKind);
    return AddItemTexts(row, viewData, texts);
}

// Columns beyond the last text keep what they showed. When viewData is a new object, the caller
// must fetch the old one with GetViewData beforehand, since its pointer is overwritten here.
int VSgbListCtrlEx::UpdateItemTexts(int row, VSgbViewDataRoot* viewData, const std::vector<std::string>& texts)
{
    const int image = viewData ? viewData->GetIconIndex(false) : -1;
    for (std::size_t column = 0; column < texts.size(); ++column)
        SgbAssert(SetSubItemText(row, static_cast<int>(column), firstLine(texts[column]), image) != 0, "res != 0",
            kListSource, 80);
    SgbAssert(SetViewData(row, viewData) != 0, "res != 0", kListSource, 82);
    return 1;
}

int VSgbListCtrlEx::UpdateViewItem(int row, VSgbViewDataRoot* viewData, int listKind)
{
    std::vector<std::string> texts;
    viewData->GetItemTexts(texts, listKind);
    return UpdateItemTexts(row, viewData, texts);
}

void VSgbListCtrlEx::RefreshItem(int row, const VSgbColumnManager* columns)
{
    VSgbViewDataRoot* viewData = GetViewData(row);
    if (!viewData)
        return;
    std::vector<std::string> texts;
    viewData->GetItemTexts(texts, 30);
    // id counts the view data's texts, position the list's columns. With ids 0 to 3 and id 1
    // hidden, texts 0, 2 and 3 go to columns 0, 1 and 2. SetColumns packs the columns the same
    // way, so both need the same visibility settings.
    int position = 0;
    for (std::size_t id = 0; id < texts.size(); ++id) {
        if (columns && !columns->IsColumnVisible(static_cast<int>(id)))
            continue;
        SetSubItemText(row, columns ? position : static_cast<int>(id), firstLine(texts[id]));
        ++position;
    }
    // The mask limits the change to bits 8 and up, so the low eight state bits of the row,
    // selection and focus among them, stay as they are.
    SgbAssert(SetItemState(row, static_cast<unsigned>(viewData->GetStatusIconIndex(nullptr)), 0xFFFFFF00u),
        "SetItemState(itemIdx, viewData->GetStatusIconIndex(suppressedChecks), 0xFFFFFF00)", kListSource, 100);
    SgbAssert(SetItemIcon(row, viewData->GetIconIndex(false)) != 0,
        "SetItemIcon(itemIdx, viewData->GetObjectIconIndex())", kListSource, 102);
}

int VSgbListCtrlEx::SetSubItemText(int row, int column, const std::string& text, int image)
{
    if (!SetItemText(row, column, text))
        return 0;
    // Reached only when the text was accepted; -1 keeps the row's current image.
    if (image != -1)
        SetItemImage(row, image);
    return 1;
}

int VSgbListCtrlEx::SetItemIcon(int row, int image)
{
    return SetItemImage(row, image) ? 1 : 0;
}

int VSgbListCtrlEx::SetViewData(int row, VSgbViewDataRoot* viewData)
{
    return SetItemData(row, reinterpret_cast<std::intptr_t>(viewData)) ? 1 : 0;
}

VSgbViewDataRoot* VSgbListCtrlEx::GetViewData(int row) const
{
    return viewDataOf(*this, row);
}

bool VSgbListCtrlEx::DeleteRow(int row)
{
    return DeleteItem(row);
}

bool VSgbListCtrlEx::DeleteSelectedItems()
{
    wxBusyCursor wait;
    // The search restarts at the top after each removal, because the rows below have moved up and
    // a remembered index would skip one.
    for (int row = GetNextSelectedItem(-1); row != -1; row = GetNextSelectedItem(-1))
        SgbAssert(DeleteItem(row), "DeleteItem( itemIdx )", kListSource, 130);
    return true;
}

bool VSgbListCtrlEx::DeleteAllRows()
{
    // Rows go one at a time through DeleteItem, while the columns stay.
    while (GetItemCount() > 0)
        DeleteItem(0);
    Refresh();
    return true;
}

// The rows stay in the list without an object: GetViewData gives null for them, RefreshItem leaves
// them alone, and a selection walk can return null before its position reaches 0.
bool VSgbListCtrlEx::ReleaseViewData()
{
    releaseRowsViewData(*this);
    return true;
}

bool VSgbListCtrlEx::DeleteAllItemsAndColumns()
{
    deleteRowsAndColumns(*this);
    return true;
}

VSgbViewDataRoot* VSgbListCtrlEx::GetFirstSelectedViewData(int& position) const
{
    return firstSelectedViewData(*this, position);
}

VSgbViewDataRoot* VSgbListCtrlEx::GetNextSelectedViewData(int& position) const
{
    return nextSelectedViewData(*this, position);
}

int VSgbListCtrlEx::FindItemOfAdapter(const VDataAdRoot& adapter) const
{
    // Compares addresses, so an equal adapter held in another object does not match; rows without
    // view data are passed over.
    for (int row = 0; row < GetItemCount(); ++row)
        if (const VSgbViewDataRoot* viewData = GetViewData(row); viewData && &viewData->GetData() == &adapter)
            return row;
    char trace[512];
    std::snprintf(trace, sizeof trace, VResString(33152).c_str(), kListSource, 170, -1);
    OutputDebugText(trace);
    return -1;
}

// Widths are appended, so the entries line up with the column numbers only when the vector comes
// in empty.
void VSgbListCtrlEx::GetColumnWidths(std::vector<int>& widths)
{
    for (int column = 0; column < GetColumnCount(); ++column)
        widths.push_back(GetColumnWidth(column));
}

void VSgbListCtrlEx::InsertListColumns(const std::vector<std::string>& titles, const std::vector<int>& widths)
{
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const int column = AddColumn(titles[i], static_cast<int>(i));
        SetColumnWidth(column, i < widths.size() ? widths[i] : LVSCW_AUTOSIZE_USEHEADER);
    }
}

// Existing columns are retitled in place, missing ones added and surplus ones removed. With titles
// A, B, C, id 1 hidden and four columns in the list, column 0 becomes A, column 1 becomes C with
// widths[2], and the last two columns go.
void VSgbListCtrlEx::SetColumns(
    const std::vector<std::string>& titles, const std::vector<int>& widths, const VSgbColumnManager* columns)
{
    int next = 0;
    for (std::size_t id = 0; id < titles.size(); ++id) {
        if (columns && !columns->IsColumnVisible(static_cast<int>(id)))
            continue;
        if (next < GetColumnCount())
            SetColumnTitle(next, titles[id]);
        else
            AddColumn(titles[id], next);
        const int width = id < widths.size() ? widths[id] : LVSCW_AUTOSIZE_USEHEADER;
        // Other widths are read as signed 16-bit numbers, so 65534 becomes -2, which is again the
        // fit-to-header request.
        SetColumnWidth(next, width == LVSCW_AUTOSIZE_USEHEADER ? width : static_cast<std::int16_t>(width));
        ++next;
    }
    while (GetColumnCount() > next)
        DeleteColumn(next);
    // The order comes last, when the list holds exactly the shown columns.
    if (columns)
        SetColumnOrder(columns->GetDisplayOrder());
}

int VSgbListCtrlEx::SortByColumn(int column)
{
    // Clicks on columns 2, 2 and 0 sort ascending, descending and descending, since a change of
    // column leaves the direction alone.
    if (column == mSortColumn)
        mSortAscending = !mSortAscending;
    else
        mSortColumn = column;
    return SortListCtrlByColumn(*this, column, mSortAscending);
}

// Repeats the last sort without touching the direction, which SortByColumn would flip for the same
// column.
int VSgbListCtrlEx::Resort()
{
    return SortListCtrlByColumn(*this, mSortColumn, mSortAscending);
}

// ---- VSgbGridListCtrl

VSgbGridListCtrl::VSgbGridListCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : CGridListCtrlEx(parent, id, pos, size)
{
    SetImages(GetObjectImages());
    SetStateImages(GetStatusImages());
    onDeleteItem = [](int, std::intptr_t data) { delete reinterpret_cast<VSgbViewDataRoot*>(data); };
    onColumnClick = [this](int column) {
        wxBusyCursor wait;
        SortByColumn(column);
    };
}

VSgbGridListCtrl::~VSgbGridListCtrl()
{
    releaseRowsViewData(*this);
}

int VSgbGridListCtrl::AddItemTexts(int row, VSgbViewDataRoot* viewData, const std::vector<std::string>& texts)
{
    // The index the row really got replaces the requested one, otherwise the status below could
    // land on another row.
    row = addRowTexts(*this, row, viewData, texts, true,
        "AddItem(itemIdx, colIdx++, truncatedString.c_str(), objectIconIdx) != -1");
    if (viewData)
        SgbAssert(SetItemState(row, static_cast<unsigned>(viewData->GetStatusIconIndex(nullptr)), 0xFFFFFF00u),
            "SetItemState(itemIdx, viewData->GetStatusIconIndex(suppressedChecks), 0xFFFFFF00)", kListSource, 300);
    return 1;
}

int VSgbGridListCtrl::AddViewItem(int row, VSgbViewDataRoot* viewData, int listKind)
{
    std::vector<std::string> texts;
    viewData->GetItemTexts(texts, listKind);
    return AddItemTexts(row, viewData, texts);
}

VSgbViewDataRoot* VSgbGridListCtrl::GetViewData(int row) const
{
    return viewDataOf(*this, row);
}

bool VSgbGridListCtrl::ReleaseViewData()
{
    releaseRowsViewData(*this);
    return true;
}

bool VSgbGridListCtrl::DeleteAllItemsAndColumns()
{
    deleteRowsAndColumns(*this);
    return true;
}

VSgbViewDataRoot* VSgbGridListCtrl::GetFirstSelectedViewData(int& position) const
{
    return firstSelectedViewData(*this, position);
}

VSgbViewDataRoot* VSgbGridListCtrl::GetNextSelectedViewData(int& position) const
{
    return nextSelectedViewData(*this, position);
}

int VSgbGridListCtrl::SortByColumn(int column)
{
    if (column == mSortColumn)
        mSortAscending = !mSortAscending;
    else
        mSortColumn = column;
    return SortListCtrlByColumn(*this, column, mSortAscending);
}

int VSgbGridListCtrl::Resort()
{
    // Passes the remembered state on unchanged, so new rows fall into the order already shown.
    return SortListCtrlByColumn(*this, mSortColumn, mSortAscending);
}

} // namespace editor
