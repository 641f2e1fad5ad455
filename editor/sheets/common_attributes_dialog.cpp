/*
 * Writes chosen column values to all selected objects in one go. The rows are the columns of the
 * first selected object, and the row number doubles as the column number in each call on the
 * objects. Ticking a row fills its value cell, an edit replaces the cell's text, and OnOK reads
 * the cells back and sets them on the objects, collecting the commands in one list. The cell
 * itself is the store for the value, so anything that changes its text changes what gets written.
 */
#include "editor/sheets/common_attributes_dialog.h"

#include "editor/commands/command.h"
#include "editor/document/sgb_document.h"
#include "editor/sheets/internal/page_layout.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/view_data_root.h"

#include "mfc/grid_list_ctrl.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>

#include <memory>

namespace editor {

namespace {

constexpr char kCommonSource[] = "Dialogs\\SgbCommonAttributesDialog";

// The unticked box is first and the ticked one second, matching the one-based image numbers 1 and
// 2 that SetChecked shifts into bits 12 to 15.
std::vector<wxBitmap> checkBoxImages()
{
    std::vector<wxBitmap> images;
    for (bool ticked : { false, true }) {
        wxBitmap bitmap(16, 16);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(2, 2, 12, 12);
        if (ticked) {
            dc.DrawLine(4, 8, 7, 11);
            dc.DrawLine(7, 11, 12, 4);
        }
        dc.SelectObject(wxNullBitmap);
        images.push_back(bitmap);
    }
    return images;
}

} // namespace

// The selected objects are held as plain pointers and have to stay alive until the dialog is
// closed.
VSgbCommonAttributesDialog::VSgbCommonAttributesDialog(
    std::vector<VSgbViewDataRoot*> selected, bool editingAllowed, wxWindow* parent)
    : VResizingDialog(kTemplateId, parent)
    , mSelected(std::move(selected))
    , mEditingAllowed(editingAllowed)
{
    SetCaption("Edit common attributes");
    AddControl(kList, kSizeX | kSizeY);
    for (int id : { wxID_OK, wxID_CANCEL, wxID_HELP })
        AddControl(static_cast<unsigned>(id), kMoveX | kMoveY);
}

VSgbCommonAttributesDialog::~VSgbCommonAttributesDialog() = default;

void VSgbCommonAttributesDialog::CreateControls()
{
    using sheet_layout::Position;
    using sheet_layout::Size;
    SetClientSize(Size(255, 221));
    mList = new CGridListCtrlEx(this, kList, Position(7, 7), Size(241, 186));
    auto* ok = new wxButton(this, wxID_OK, "OK", Position(88, 200), Size(50, 14));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, "Cancel", Position(143, 200), Size(50, 14));
    new wxButton(this, wxID_HELP, "Help", Position(198, 200), Size(50, 14));
    mList->onBeginLabelEdit = [this](int row, int column, const std::string& text) {
        if (column == 0) { // a click on the focused row's name works its check box
            SetChecked(row, !IsChecked(row));
            return;
        }
        if (column == 1 && CanEditValue(row))
            mList->StartCellEdit(row, 1, text);
    };
    // A null text means there is no new value, so the cell keeps its old one. The edit is ended in
    // both cases.
    mList->onEndLabelEdit = [this](int row, int, const std::string* text) {
        if (text)
            SetValueText(row, *text);
        mList->EndListLabelEdit();
    };
}

bool VSgbCommonAttributesDialog::OnInitDialog()
{
    VResizingDialog::OnInitDialog();
    mList->SetGridStyle();
    mList->SetStateImages(checkBoxImages());
    mList->InsertColumn(0, VResString(33233).str(), 250);
    mList->InsertColumn(1, VResString(33333).str(), 100);
    mList->SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    // With nothing selected the list keeps its columns but has no rows, and front() below must not
    // be reached.
    if (mSelected.empty())
        return true;
    VSgbViewDataRoot& first = *mSelected.front();
    const bool isMessage = dynamic_cast<VSgbViewMessage*>(&first) != nullptr;
    const bool providerSaves = first.GetDocument().ProviderCanSave();
    VSgbColumnTitles titles;
    first.GetColumnTitles(titles, 30);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const unsigned column = static_cast<unsigned>(i);
        Row row;
        const int index = mList->InsertItem(static_cast<int>(i), titles[i].title);
        SgbAssert(index == static_cast<int>(i), "InsertItem", kCommonSource, 160);
        // Column 0, untitled columns and, for messages under a provider that can save, column 1
        // never get a box. They are still inserted, because skipping one would shift the row
        // numbers away from the column numbers.
        bool box = i != 0 && !(isMessage && providerSaves && i == 1) && !titles[i].title.empty();
        // All selected objects must allow the change, so a single refusal among three removes the
        // box.
        for (VSgbViewDataRoot* object : mSelected)
            box = box && object->CheckModifiable(static_cast<int>(i)).Type() == 0;
        if (box) {
            bool editable = false;
            for (VSgbViewDataRoot* object : mSelected) {
                VSgbTextList choices;
                // Here one object is enough: it can edit the column or offers a list of values for
                // it. The list itself is not used.
                editable = editable || object->CanEditColumn(column) || object->GetColumnValueList(column, choices, false);
            }
            box = editable;
        }
        row.hasCheckBox = box;
        if (box) {
            // The last selected object supplies the text offered on ticking, even if the others
            // hold different values.
            row.remembered = mSelected.back()->GetColumnText(column);
            mList->SetItemState(index, 1u << 12, LVIS_STATEIMAGEMASK);
        }
        mRows.push_back(row);
    }
    return true;
}

bool VSgbCommonAttributesDialog::HasCheckBox(int row) const
{
    return row >= 0 && row < RowCount() && mRows[static_cast<std::size_t>(row)].hasCheckBox;
}

bool VSgbCommonAttributesDialog::IsChecked(int row) const
{
    return HasCheckBox(row) && mRows[static_cast<std::size_t>(row)].checked;
}

// Only the change from unticked to ticked fills the cell, so a second tick does not overwrite an
// edited value. Unticking empties the cell, and remembered is not updated by edits: with "5"
// remembered and "7" typed, unticking and ticking again brings back "5".
void VSgbCommonAttributesDialog::SetChecked(int row, bool checked)
{
    if (!HasCheckBox(row))
        return;
    Row& entry = mRows[static_cast<std::size_t>(row)];
    const bool wasChecked = entry.checked;
    entry.checked = checked;
    mList->SetItemState(row, (checked ? 2u : 1u) << 12, LVIS_STATEIMAGEMASK);
    if (checked && !wasChecked)
        mList->SetItemText(row, 1, entry.remembered);
    else if (!checked)
        mList->SetItemText(row, 1, std::string());
}

// Not a plain query: when the first object refuses the column, it shows that object's message
// before answering false.
bool VSgbCommonAttributesDialog::CanEditValue(int row)
{
    if (!mEditingAllowed || !IsChecked(row) || mSelected.empty())
        return false;
    VSgbViewDataRoot& first = *mSelected.front();
    if (first.CheckModifiable(row).Type() != 0) {
        first.CheckModifiable(-1).ShowMessage(5);
        return false;
    }
    return true;
}

void VSgbCommonAttributesDialog::SetValueText(int row, const std::string& text)
{
    // Cuts the text at the first carriage return, so "ab\r\ncd" is kept as "ab" and OnOK writes
    // just that. Without one, find gives npos and the whole text stays.
    if (row >= 0 && row < RowCount())
        mList->SetItemText(row, 1, text.substr(0, text.find('\r')));
}

void VSgbCommonAttributesDialog::OnOK()
{
    // Has to come first, since front() on an empty vector is undefined.
    if (mSelected.empty()) {
        EndDialog(IDOK);
        return;
    }
    // Lives to the end of the function and so spans all the SetColumnText calls and the
    // registration of the commands.
    VSgbDeferredUpdates deferred(mSelected.front()->GetDocument());
    auto list = std::make_unique<VSgbDoneCommands>(TheCommandManager());
    for (VSgbViewDataRoot* object : mSelected) {
        for (int row = 0; row < RowCount(); ++row) {
            if (!IsChecked(row))
                continue;
            const VValidationResultSet result
                = object->SetColumnText(static_cast<unsigned>(row), mList->GetItemText(row, 1), list.get());
            // A result of 120 or more is shown, but the loop goes on: the remaining rows and
            // objects are still written, and earlier changes stay.
            if (result.Type() >= 120)
                result.ShowDialog(5);
        }
    }
    // An empty list is not registered and is deleted by the unique_ptr. Otherwise release gives up
    // ownership, so the pointer does not delete the list here after it has been registered.
    if (list->Size() > 0)
        list.release()->RegisterWithManager();
    EndDialog(IDOK);
}

void VSgbCommonAttributesDialog::OnDestroy()
{
    // The callbacks use mList, so they are removed before it is set to null; an event arriving
    // during the teardown would otherwise go through a null pointer.
    if (mList) {
        mList->onBeginLabelEdit = nullptr;
        mList->onEndLabelEdit = nullptr;
    }
    mList = nullptr;
    VResizingDialog::OnDestroy();
}

} // namespace editor
