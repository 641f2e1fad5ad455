/*
 * Shows the value/description pairs of one value table in a two-column list and lets the user add,
 * remove, sort and edit them in place. The list itself is the working store: edits change its
 * text, and the values are parsed back out of column 0 whenever a rule needs them. A saving
 * exchange copies the rows into mDescriptions, which the sheet reads afterwards; nothing here
 * writes to the table. The view follows the table pointer the sheet holds, and activating the page
 * rebuilds view and list when that pointer has changed.
 */
#include "editor/sheets/value_description_page.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/gui/report_lists.h"
#include "editor/sheets/internal/page_layout.h"
#include "editor/sheets/sheet_rules.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/value_table_views.h"

#include "mfc/grid_list_ctrl.h"
#include "platform/ui/ui.h"

#include <wx/button.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace editor {

namespace {

constexpr char kValueDescriptionPageSource[] = "Dialogs\\SgbValueDescriptionDialog";

// Values go into the list as text in the current number format, and RowValues, CommitCell and
// DoDataExchange parse them with that same setting, so both directions must keep using
// GetNumberFormat.
std::string formatValue(std::int32_t value)
{
    return FormatIdValueStd(value, GetNumberFormat());
}

} // namespace

// Owner and valueTable are kept as plain pointers and read again later, so both must outlive the
// page. The pointer that valueTable refers to must already be set here, because MakeView follows
// it at once.
VSgbValueDescriptionDialog::VSgbValueDescriptionDialog(
    VSgbViewDataRoot& owner, VValueTableAd* const* valueTable, bool editable)
    : VSgbPropertyPage(kTemplateId)
    , mOwner(&owner)
    , mSource(valueTable)
    , mEditable(editable)
{
    SetCaption("Value Descriptions");
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kAdd, kMoveX | kMoveY);
    AddControl(kRemove, kMoveX | kMoveY);
    MakeView();
}

VSgbValueDescriptionDialog::~VSgbValueDescriptionDialog() = default;

// Leaves mView null when the sheet has no table; Fill then shows an empty list and EditableNow
// asks the owner instead.
void VSgbValueDescriptionDialog::MakeView()
{
    mView.reset();
    if (mSource && *mSource)
        mView = std::make_unique<VSgbViewValueTable>(**mSource, mOwner->GetDocument(), 30);
}

void VSgbValueDescriptionDialog::CreateControls()
{
    // The controls are children of the page window, which destroys them; the members only borrow
    // them and are cleared in OnDestroy.
    wxWindow* page = GetSafeWnd();
    mList = new CGridListCtrlEx(page, kList, sheet_layout::Position(7, 7), sheet_layout::Size(201, 148));
    mAddButton = new wxButton(page, kAdd, "&Add", sheet_layout::Position(104, 160), sheet_layout::Size(50, 14));
    mRemoveButton = new wxButton(page, kRemove, "&Remove", sheet_layout::Position(158, 160), sheet_layout::Size(50, 14));
    // Escape on a changed page asks first; No keeps the sheet open.
    page->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Returning without Skip swallows the key, so the sheet never sees this Escape.
        if (event.GetKeyCode() == WXK_ESCAPE && IsModified() && !ConfirmDiscard())
            return;
        // Insert in the list adds a pair as the button does.
        if (event.GetKeyCode() == WXK_INSERT && mList && !mList->GetInPlaceEdit() && mAddButton->IsEnabled()
            && mList->IsDescendant(wxWindow::FindFocus())) {
            OnAdd();
            return;
        }
        event.Skip();
    });
    // A double click edits its cell once the click is over (opened at once, the list takes the focus
    // back and the box ends); F2, Return or a typed key edits the current cell, the description
    // without one.
    mList->cellDoubleClicked.connect(mList, [this](vork::gui::wx::GridCellEvent& event) {
        // Row and column are copied because the event object is gone by the time the deferred call
        // runs.
        const int row = event.row;
        const int column = event.column;
        if (row < 0 || column < 0 || column >= 2)
            return;
        // The weak reference becomes null if the list is destroyed before the deferred call, so it
        // is tested before anything else. The row count is tested too, as rows may have been
        // removed in between.
        wxWeakRef<wxWindow> list(mList);
        mList->CallAfter([this, list, row, column] {
            if (list && mList && mList->onBeginLabelEdit && row < mList->GetItemCount())
                mList->onBeginLabelEdit(row, column, mList->GetItemText(row, column));
        });
    });
    mList->SetEditGestures(1, false);
    mAddButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    mRemoveButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    mList->onItemChanged = [this](int) { UpdateButtons(); };
    mList->onColumnClick = [this](int column) {
        wxBusyCursor wait;
        // A second click on the same column reverses the order, while a click on another column
        // keeps the current direction. Starting from column 0 ascending, the first click on column
        // 0 therefore sorts descending.
        if (column == mSortColumn)
            mAscending = !mAscending;
        else
            mSortColumn = column;
        // An open editor belongs to a row number, and sorting can give that number to another
        // pair, so the edit ends first.
        mList->EndListLabelEdit();
        SortListCtrlByColumn(*mList, column, mAscending);
    };
    mList->onBeginLabelEdit = [this](int row, int column, const std::string& text) {
        if (!EditableNow() || mList->GetInPlaceEdit())
            return;
        mList->StartCellEdit(row, column, text);
    };
    // A null text means the edit was cancelled: the cell keeps its old text and the page is not
    // marked as changed.
    mList->onEndLabelEdit = [this](int row, int column, const std::string* text) {
        if (!text) {
            mList->EndListLabelEdit();
            return;
        }
        CommitCell(row, column, *text);
    };
}

bool VSgbValueDescriptionDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    SgbAssert(mList != nullptr, "mValueDescriptionCtrl.m_hWnd", kValueDescriptionPageSource, 140);
    mList->SetGridStyle();
    Fill();
    UpdateButtons();
    return true;
}

// Rebuilds columns and rows from the database, so it can run again after a change of table. Rows
// that were only in the list are lost.
void VSgbValueDescriptionDialog::Fill()
{
    std::vector<VValueDescriptionAd*> descriptions;
    if (mView)
        mOwner->GetDatabase().CollectValueDescriptionsSorted(mView->GetData(), descriptions);
    mList->DeleteAllItems();
    while (mList->GetColumnCount() > 0)
        mList->DeleteColumn(0);
    mList->InsertColumn(0, VResString(33333).str(), 100);
    mList->InsertColumn(1, VResString(33341).str(), 200);
    mList->SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    int row = 0;
    for (const VValueDescriptionAd* description : descriptions) {
        // The insertion happens inside the assertion's argument. SgbAssert is an ordinary
        // function, so the argument is evaluated in every build; turning it into a macro that can
        // vanish would leave the list empty.
        SgbAssert(mList->InsertItem(row, formatValue(description->GetValue())) == row, "InsertItem", kValueDescriptionPageSource, 170);
        mList->SetItemText(row, 1, description->GetDescription());
        ++row;
    }
}

bool VSgbValueDescriptionDialog::EditableNow()
{
    // Without a table the owner's sheet makes one of its own for the entries.
    if (!mView)
        return mEditable && mOwner->CheckModifiable(-1).Type() == 0;
    return mEditable && mView->CheckModifiable(-1).Type() == 0;
}

// Also reached through the list's item-changed handler. Add needs at most one selected row because
// OnAdd takes a single row as its reference and deselects only that one.
void VSgbValueDescriptionDialog::UpdateButtons()
{
    if (!mAddButton)
        return;
    const bool editable = EditableNow();
    const int selected = mList->GetSelectedCount();
    mRemoveButton->Show(editable);
    mAddButton->Show(editable);
    mRemoveButton->Enable(editable && selected >= 1);
    mAddButton->Enable(editable && selected <= 1);
}

bool VSgbValueDescriptionDialog::OnSetActive()
{
    if (!VSgbPropertyPage::OnSetActive())
        return false;
    VValueTableAd* wanted = mSource ? *mSource : nullptr;
    // Compares the table's address, not its content: the same table keeps the list with its
    // unsaved edits, another one replaces it. With no table wanted but a view left over, both
    // tests fail and the view is dropped.
    if (mView && &mView->GetData() == wanted)
        return true;
    if (!mView && !wanted)
        return true;
    MakeView();
    if (mList) {
        Fill();
        UpdateButtons();
    }
    return true;
}

std::vector<std::int32_t> VSgbValueDescriptionDialog::RowValues() const
{
    std::vector<std::int32_t> values;
    for (int row = 0; row < mList->GetItemCount(); ++row)
        values.push_back(ReadValueDescriptionValue(mList->GetItemText(row, 0), GetNumberFormat()));
    return values;
}

// The old selection is cleared so that the new row ends up as the only selected one. Value and row
// come from NextValueDescriptionSlot, given the present values and the selected row, or -1 without
// one.
void VSgbValueDescriptionDialog::OnAdd()
{
    const int selected = mList->GetNextSelectedItem(-1);
    if (selected >= 0)
        mList->SetItemState(selected, 0, LVIS_SELECTED);
    const VValueDescriptionSlot slot = NextValueDescriptionSlot(RowValues(), selected);
    const std::string value = formatValue(slot.value);
    const int row = mList->InsertItem(slot.row, VResString(33382, value).str());
    SgbAssert(row >= 0, "InsertItem", kValueDescriptionPageSource, 330);
    mList->SetItemText(row, 1, VResString(33342, value).str());
    mList->SetFocus();
    mList->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetModified(1);
}

void VSgbValueDescriptionDialog::OnRemove()
{
    int last = -1;
    // The search restarts at the top after each deletion because the rows below have moved up by
    // one.
    for (int row = mList->GetNextSelectedItem(-1); row >= 0; row = mList->GetNextSelectedItem(-1)) {
        SgbAssert(mList->DeleteItem(row), "DeleteItem", kValueDescriptionPageSource, 360);
        last = row;
    }
    mList->SetFocus();
    // Selects the row that took the place of the last one deleted, or the new last row. With rows
    // 0 to 4 and 1 and 3 selected, the second deletion happens at row 2, three rows remain, and
    // row 2 (formerly 4) is selected. An emptied list gives -1 and selects nothing.
    const int select = std::min(std::max(last, 0), mList->GetItemCount() - 1);
    if (select >= 0)
        mList->SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetModified(1);
    UpdateButtons();
}

bool VSgbValueDescriptionDialog::ConfirmDiscard() const
{
    // No is the default button, so a stray Return keeps the changes.
    return platform::ui::messageBox(VResString(34603).str(), {},
               platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION | platform::ui::MB_DEFBUTTON2)
        == platform::ui::IDYES;
}

bool VSgbValueDescriptionDialog::CommitCell(int row, int column, const std::string& text)
{
    const VValidationResult check = CheckValueDescriptionCell(row, column, text, RowValues(), GetNumberFormat());
    // Codes below 120 are accepted. A refused text leaves the cell untouched and puts the focus
    // back into the open editor for correction.
    if (check.Code() >= 120) {
        VValidationResultSet(check).ShowMessage(5);
        if (wxWindow* editor = mList->GetInPlaceEdit())
            editor->SetFocus();
        return false;
    }
    // The value is parsed and formatted again, so the cell shows the standard notation whatever
    // spelling was typed.
    if (column == 0)
        mList->SetItemText(row, 0, formatValue(ReadValueDescriptionValue(text, GetNumberFormat())));
    else
        mList->SetItemText(row, 1, text);
    SetModified(1);
    mList->EndListLabelEdit();
    return true;
}

void VSgbValueDescriptionDialog::OnDestroy()
{
    // The list outlives the page's handlers while the window goes: it must call none of them.
    if (mList) {
        mList->onItemChanged = nullptr;
        mList->onColumnClick = nullptr;
        mList->onBeginLabelEdit = nullptr;
        mList->onEndLabelEdit = nullptr;
    }
    mList = nullptr;
    mAddButton = nullptr;
    mRemoveButton = nullptr;
    VSgbPropertyPage::OnDestroy();
}

void VSgbValueDescriptionDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    // Only saving does anything here, since Fill loads the list. Without a list the pairs
    // collected earlier stay, so they can still be read after the window is gone.
    if (!pDX->m_bSaveAndValidate || !mList)
        return;
    mDescriptions.clear();
    for (int row = 0; row < mList->GetItemCount(); ++row) {
        const std::int32_t value = ReadValueDescriptionValue(mList->GetItemText(row, 0), GetNumberFormat());
        // Every row counts: a value the file lists twice keeps both of its rows.
        mDescriptions.emplace_back(value, mList->GetItemText(row, 1));
    }
}

} // namespace editor
