/*
 * Edits a working copy of one column manager's layout: mRows holds pairs of column index and check
 * state in list order. OnInitDialog fills it from the manager, ClickCheckBox changes a state,
 * DropRow changes the order, and OnOK turns the rows back into hidden columns and a display order.
 * The manager is not changed before OnOK. Columns hidden by a category get no row, but OnOK
 * carries them over.
 */
#include "editor/sheets/columns_dialog.h"

#include "editor/sheets/tree_rows.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/column_manager.h"

#include "mfc/grid_list_ctrl.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>

namespace editor {

namespace {

// The empty box, the box with a black tick and the box with a grey tick.
std::vector<wxBitmap> threeStateImages()
{
    std::vector<wxBitmap> images;
    for (int state = 0; state < 3; ++state) {
        wxBitmap bitmap(16, 16);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(2, 2, 12, 12);
        if (state > 0) {
            dc.SetPen(wxPen(state == 1 ? *wxBLACK : wxColour(128, 128, 128), 2));
            dc.DrawLine(4, 8, 7, 11);
            dc.DrawLine(7, 11, 12, 4);
        }
        dc.SelectObject(wxNullBitmap);
        images.push_back(bitmap);
    }
    return images;
}

} // namespace

// The manager is kept by pointer and must outlive the dialog; columnNames is indexed by column
// number, not by row.
VSgbCustomizeColumnsDialog::VSgbCustomizeColumnsDialog(
    VSgbColumnManager& manager, std::vector<std::string> columnNames, wxWindow* parent)
    : VResizingDialog(kTemplateId, parent)
    , mManager(&manager)
    , mNames(std::move(columnNames))
{
    SetCaption("Customize columns");
    AddControl(kList, kSizeX | kSizeY);
    for (int id : { wxID_OK, wxID_CANCEL, wxID_HELP })
        AddControl(static_cast<unsigned>(id), kMoveX | kMoveY);
}

VSgbCustomizeColumnsDialog::~VSgbCustomizeColumnsDialog() = default;

void VSgbCustomizeColumnsDialog::CreateControls()
{
    SetClientSize(300, 340);
    mList = new CGridListCtrlEx(this, kList, wxPoint(8, 8), wxSize(284, 290));
    auto* ok = new wxButton(this, wxID_OK, "OK", wxPoint(52, 306), wxSize(76, 28));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(134, 306), wxSize(76, 28));
    new wxButton(this, wxID_HELP, "Help", wxPoint(216, 306), wxSize(76, 28));
    new wxButton(this, kReset, "Reset", wxPoint(8, 306), wxSize(40, 28));
    FindWindow(kReset)->Hide();
    // A click on the focused row works its check box.
    mList->onBeginLabelEdit = [this](int row, int, const std::string&) { ClickCheckBox(row); };
}

bool VSgbCustomizeColumnsDialog::OnInitDialog()
{
    VResizingDialog::OnInitDialog();
    mList->SetStateImages(threeStateImages());
    mList->InsertColumn(0, VResString(33233).str(), mList->GetClientSize().x);
    // Shown columns come first in display order, then the hidden ones. With 0, 3, 1 shown and 2
    // hidden the rows are (0, 2), (3, 1), (1, 1), (2, 0): column 0 gets the grey state wherever it
    // stands.
    for (int column : mManager->GetDisplayColumns())
        if (!mManager->IsHiddenByCategory(column))
            mRows.emplace_back(column, column == 0 ? 2 : 1);
    for (int column : mManager->GetHiddenColumns())
        if (!mManager->IsHiddenByCategory(column))
            mRows.emplace_back(column, 0);
    ShowRows();
    return true;
}

// Rebuilds the whole list from mRows, so list rows and mRows indexes agree again after a move. A
// column without an entry in mNames gets an empty text instead of an access out of range.
void VSgbCustomizeColumnsDialog::ShowRows()
{
    mList->DeleteAllItems();
    for (std::size_t row = 0; row < mRows.size(); ++row) {
        const int column = mRows[row].first;
        const std::string name
            = column >= 0 && static_cast<std::size_t>(column) < mNames.size() ? mNames[static_cast<std::size_t>(column)] : "";
        const int index = mList->InsertItem(static_cast<int>(row), name);
        mList->SetItemData(index, column);
        // State images count from one in bits 12 to 15, so states 0, 1 and 2 become 0x1000, 0x2000
        // and 0x3000.
        mList->SetItemState(index, static_cast<unsigned>(mRows[row].second + 1) << 12, LVIS_STATEIMAGEMASK);
    }
}

void VSgbCustomizeColumnsDialog::ClickCheckBox(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    // A reference, so the new state lands in mRows, where OnOK reads it; the list is only
    // repainted for this row.
    int& state = mRows[static_cast<std::size_t>(row)].second;
    state = NextCheckStateFixedGrey(state);
    mList->SetItemState(row, static_cast<unsigned>(state + 1) << 12, LVIS_STATEIMAGEMASK);
}

void VSgbCustomizeColumnsDialog::DropRow(int dragRow, int dropRow)
{
    // When MoveRow reports no move, the list stays as it is and the order flag is not set. Once
    // set, the flag stays set.
    if (MoveRow(mRows, dragRow, dropRow)) {
        mOrderChanged = true;
        ShowRows();
    }
}

void VSgbCustomizeColumnsDialog::OnOK()
{
    // Read before ResetLayout, so that it holds the category-hidden columns as they were before
    // the reset.
    const std::vector<int> fixed = mManager->GetCategoryHiddenColumns();
    mManager->ResetLayout();
    std::vector<int> hidden;
    const std::vector<int> order = ColumnOrderFromRows(mRows, fixed, hidden);
    for (int column : hidden)
        mManager->HideColumn(column, false);
    // The flag true keeps these columns marked as hidden by a category, unlike those the user
    // unchecked just above; OnInitDialog leaves marked columns out of the rows the next time.
    for (int column : fixed)
        mManager->HideColumn(column, true);
    mManager->SetDisplayOrder(order);
    EndDialog(IDOK);
}

} // namespace editor
