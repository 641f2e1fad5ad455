/*
 * Shows a packet signal's sub-signals as grid rows and lets the user add, remove, view or
 * re-offset them. The list of members belongs to the caller and is changed in place: a handler
 * edits it, marks the page modified and has FillList rebuild the rows from it. A row leads back to
 * its member through the view object attached to it, not through its row number, because sorting
 * moves the rows. For a signal that is no packet the buttons stay disabled and just the two text
 * fields tell something. The list pointer is null until the controls exist and again after
 * OnDestroy.
 */
#include "editor/sigsheet/packets_page.h"
#include "editor/gui/dialog_units.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/gui/editor_lists.h"
#include "editor/shell/assertion.h"
#include "editor/sigsheet/internal/subsignal_choice.h"
#include "editor/sigsheet/signal_sheet.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/string_util.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/subsignal_view.h"

#include "mfc/grid_list_ctrl.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <sstream>

namespace editor {

namespace {

constexpr char kPacketsSource[] = "Dialogs\\SgbSignalSignalListDialog";

wxPoint packetsAt(int x, int y)
{
    return DialogPoint(x, y);
}

wxSize packetsSize(int width, int height)
{
    return DialogSize(width, height);
}

} // namespace

// Keeps the pointers without copying what they point to, so the list and the flag must outlive the
// page. A null isPacket counts as "no packet"; subsignals is dereferenced as it is and must not be
// null.
VSgbSignalSignalListDialog::VSgbSignalSignalListDialog(
    VSgbViewSignal& view, SubsignalList* subsignals, bool* isPacket, bool modifiable)
    : VSgbPropertyPage(kTemplateId, 0, kIconId)
    , mView(&view)
    , mSubsignals(subsignals)
    , mIsPacket(isPacket)
    , mModifiable(modifiable)
{
    SetCaption("Packets");
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kAdd, kMoveY);
    AddControl(kRemove, kMoveY);
    AddControl(kView, kMoveX | kMoveY);
}

VSgbSignalSignalListDialog::~VSgbSignalSignalListDialog() = default;

void VSgbSignalSignalListDialog::CreateControls()
{
    // The controls are children of the page window, which deletes them; that is why the plain new
    // results are not kept, except for the list.
    wxWindow* page = GetSafeWnd();
    new wxStaticText(page, wxID_ANY, "Type", packetsAt(7, 9), packetsSize(17, 8));
    new wxTextCtrl(page, kType, wxEmptyString, packetsAt(27, 6), wxSize(packetsSize(82, 0).x, -1));
    new wxTextCtrl(page, kTypeOf, wxEmptyString, packetsAt(115, 6), wxSize(packetsSize(94, 0).x, -1));
    mList = new VSgbGridListCtrl(page, kList, packetsAt(7, 25), packetsSize(201, 70));
    new wxButton(page, kAdd, "&Add...", packetsAt(7, 100), packetsSize(53, 14));
    new wxButton(page, kRemove, "&Remove", packetsAt(69, 100), packetsSize(53, 14));
    new wxButton(page, kView, "&View...", packetsAt(155, 100), packetsSize(53, 14));
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        switch (event.GetId()) {
        case kAdd:
            OnAdd();
            break;
        case kRemove:
            OnRemove();
            break;
        case kView:
            OnView();
            break;
        default:
            event.Skip();
        }
    });
    mList->onItemChanged = [this](int) { UpdateButtons(); };
    // An edit begins only if this callback calls StartCellEdit; a plain return refuses it. Column
    // 2 is "Startbit", the one column whose text CommitOffset can take back.
    mList->onBeginLabelEdit = [this](int row, int column, const std::string& text) {
        if (!mModifiable || column != 2 || !RowMember(row))
            return;
        VSgbViewDataRoot* view = mList->GetViewData(row);
        if (view->CheckModifiable(2).Type() != 0) {
            view->CheckModifiable(-1).ShowMessage(5);
            return;
        }
        mList->StartCellEdit(row, 2, text);
    };
    // A null text means that the edit brought no new value, so nothing is committed, but the
    // editor is still closed and the rows are rebuilt.
    mList->onEndLabelEdit = [this](int row, int, const std::string* text) {
        if (text && !CommitOffset(row, *text))
            return; // the editor stays for a correction
        // The editor is closed before FillList, which deletes the row it sits on.
        mList->EndListLabelEdit();
        FillList();
    };
}

bool VSgbSignalSignalListDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    mList->SetGridStyle();
    mList->DeleteAllItemsAndColumns();
    for (const char* title : { "Subsignal", "Packet signal", "Startbit", "Length [Bit]" })
        mList->AddColumn(title);
    UpdateTypeFields();
    FillList();
    for (int column = 0; column < 4; ++column)
        mList->SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    UpdateButtons();
    // Rows start out ordered by start bit; FillList calls Resort after each refill.
    mList->SortByColumn(2);
    return true;
}

bool VSgbSignalSignalListDialog::OnSetActive()
{
    // The working list and the packet flag can have been changed by other pages while this one was
    // hidden, so fields, rows and buttons are all read anew.
    if (mList) {
        UpdateTypeFields();
        FillList();
        UpdateButtons();
    }
    return VSgbPropertyPage::OnSetActive();
}

void VSgbSignalSignalListDialog::OnDestroy()
{
    // The callbacks capture this page. They are cleared before the pointer is dropped, so a
    // notification sent while the window is torn down cannot run into a null mList.
    if (mList) {
        mList->onItemChanged = nullptr;
        mList->onBeginLabelEdit = nullptr;
        mList->onEndLabelEdit = nullptr;
    }
    mList = nullptr;
    VSgbPropertyPage::OnDestroy();
}

wxButton* VSgbSignalSignalListDialog::Button(int id) const
{
    return GetSafeWnd() ? dynamic_cast<wxButton*>(GetSafeWnd()->FindWindow(id)) : nullptr;
}

std::string VSgbSignalSignalListDialog::TypeText() const
{
    auto* edit = GetSafeWnd() ? dynamic_cast<wxTextCtrl*>(GetSafeWnd()->FindWindow(kType)) : nullptr;
    return edit ? edit->GetValue().ToStdString() : std::string();
}

std::string VSgbSignalSignalListDialog::TypeOfText() const
{
    auto* edit = GetSafeWnd() ? dynamic_cast<wxTextCtrl*>(GetSafeWnd()->FindWindow(kTypeOf)) : nullptr;
    return edit ? edit->GetValue().ToStdString() : std::string();
}

// Both fields are emptied first, so a signal that is neither packet nor sub-signal shows blanks.
// The packet flag is asked before the database, because it holds the type as chosen in the sheet,
// which may not be stored yet. One membership shows the packet's name, several show a common text,
// none leaves the second field blank.
void VSgbSignalSignalListDialog::UpdateTypeFields()
{
    auto* type = dynamic_cast<wxTextCtrl*>(GetSafeWnd()->FindWindow(kType));
    auto* typeOf = dynamic_cast<wxTextCtrl*>(GetSafeWnd()->FindWindow(kTypeOf));
    type->ChangeValue("");
    typeOf->ChangeValue("");
    VSgbDatabase& database = mView->GetDatabase();
    if (mIsPacket && *mIsPacket) {
        type->ChangeValue("Packet");
    } else if (database.IsSubsignal(mView->GetData())) {
        type->ChangeValue(VResString(33903).str());
        std::vector<VSignalSubsignalAd*> memberships;
        database.CollectSubsignalRelationsOfMember(mView->GetData(), memberships);
        if (memberships.size() == 1)
            typeOf->ChangeValue(memberships.front()->GetPacketSignalAd().GetName());
        else if (memberships.size() > 1)
            typeOf->ChangeValue(VResString(33993).str());
    }
}

// Null when there is no list or the row carries another kind of view; callers skip such rows.
VSignalSubsignalAd* VSgbSignalSignalListDialog::RowMember(int row) const
{
    auto* view = mList ? dynamic_cast<VSgbViewSignalSubsignal*>(mList->GetViewData(row)) : nullptr;
    return view ? &view->GetData() : nullptr;
}

// Builds one new view per member of the working list, after releasing the views of the old rows.
// The rows are deleted, so a selection does not survive a refill and row numbers taken earlier no
// longer hold.
void VSgbSignalSignalListDialog::FillList()
{
    mList->ReleaseViewData();
    mList->DeleteAllItems();
    for (VSignalSubsignalAd* member : *mSubsignals) {
        auto* view = new VSgbViewSignalSubsignal(*member, mView->GetDocument(), 56, 30);
        mList->AddViewItem(mList->GetItemCount(), view, 30);
    }
    mList->Resort();
    UpdateStatusIcons();
}

// Goes over all rows, since moving one sub-signal can create or end an overlap for another row
// too. Each member is checked at its own current offset against the whole working list.
void VSgbSignalSignalListDialog::UpdateStatusIcons()
{
    for (int row = 0; row < mList->GetItemCount(); ++row) {
        VSignalSubsignalAd* member = RowMember(row);
        if (!member)
            continue;
        const VValidationResultSet result = CheckSubsignalOverlap(member->GetBitOffset(), *member, *mSubsignals);
        SgbAssert(mList->SetItemState(row, static_cast<unsigned>(result.ValidationResult().GetStatusIconIndex()), ~0u),
            "mLstCtrlSignalSubsignal.SetItemState(i, resultSet.ValidationResult().GetStatusIconIndex(), (UINT) -1)",
            kPacketsSource, 330);
    }
    mList->Refresh();
}

void VSgbSignalSignalListDialog::UpdateButtons()
{
    if (!GetSafeWnd())
        return;
    GetSafeWnd()->FindWindow(kType)->Enable(false);
    GetSafeWnd()->FindWindow(kTypeOf)->Enable(false);
    // Add needs no selection, Remove needs one, and View needs nothing but a selection, so the
    // members of a read-only packet can still be opened. CanModify returns 0 when the document may
    // be changed.
    const bool selected = mList && mList->GetSelectedCount() > 0;
    if (mIsPacket && *mIsPacket) {
        const bool editable = mView->GetDocument().CanModify() == 0 && mModifiable;
        Button(kAdd)->Enable(editable);
        Button(kRemove)->Enable(editable && selected);
        Button(kView)->Enable(selected);
    } else {
        for (int id : { kAdd, kRemove, kView })
            Button(id)->Enable(false);
    }
}

void VSgbSignalSignalListDialog::OnAdd()
{
    // The chooser works on the list directly; a false result leaves the page unmarked and the rows
    // as they are.
    if (!sigsheet::ChooseSubsignals(GetSafeWnd(), *mView, *mSubsignals))
        return;
    SetModified(1);
    FillList();
}

void VSgbSignalSignalListDialog::OnRemove()
{
    // The loop changes the working list only and leaves the rows alone, so the row numbers of the
    // selection stay valid until FillList runs after it.
    for (int row = mList->GetNextSelectedItem(-1); row != -1; row = mList->GetNextSelectedItem(row)) {
        VSignalSubsignalAd* member = RowMember(row);
        if (!member)
            continue;
        const auto at = std::find(mSubsignals->begin(), mSubsignals->end(), member);
        // A member that is not in the list is not released either: the reference given up below is
        // the one the list held.
        if (at == mSubsignals->end())
            continue;
        mSubsignals->erase(at);
        // the row's view still holds its own reference until the list is filled again
        member->Release();
    }
    SetModified(1);
    FillList();
}

void VSgbSignalSignalListDialog::OnView()
{
    const int row = mList->GetNextSelectedItem(-1);
    VSignalSubsignalAd* member = row < 0 ? nullptr : RowMember(row);
    if (!member)
        return;
    // View and sheet live on the stack, which suffices because DoModal returns only after the
    // sheet is closed.
    VSgbViewSignal memberView(member->GetSignalAd(), mView->GetDocument(), 30);
    VSgbSignalSheet sheet(memberView, ObjectSheetCaption(33207, member->GetSignalAd().GetName()), GetSafeWnd(), 0,
        nullptr, false);
    sheet.DoModal();
}

// Returns true to let the editor close, also when the row has no member and there is nothing to
// store.
bool VSgbSignalSignalListDialog::CommitOffset(int row, const std::string& text)
{
    VSignalSubsignalAd* member = RowMember(row);
    if (!member)
        return true;
    // Cuts the text at the first carriage return; without one, find gives npos and the whole text
    // is kept.
    const std::string cut = text.substr(0, text.find('\r'));
    mList->SetItemText(row, 2, cut);
    std::istringstream in(cut);
    in.imbue(std::locale::classic());
    int offset = 0;
    // Text without a leading number counts as 0, and so does a number too large for an int. "12ab"
    // reads as 12, because reading stops at the first character that does not fit.
    if (!(in >> offset))
        offset = 0;
    const VValidationResult range = CheckSubsignalRange(offset, member->GetSignalAd());
    // Codes from 120 up are errors. The message names the highest offset that fits into 64 bits:
    // for a sub-signal of 12 bits that is 64 - 12 = 52.
    if (range.Code() >= 120) {
        VValidationResultSet::ShowCodeMessage(
            range.Code(), std::to_string(64 - member->GetSignalAd().GetBitsize()));
        return false;
    }
    // Confirming the old offset does not mark the page as modified.
    if (offset != member->GetBitOffset()) {
        member->SetBitOffset(offset);
        SetModified(1);
    }
    return true;
}

} // namespace editor
