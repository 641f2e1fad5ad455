/*
 * Edits a signal group together with its placement in a message or in a parent group. The common
 * page base creates the controls and runs the start-up; its two derived pages fill the multiplexor
 * list, exchange data with the controls and write their members into copies. A sheet's
 * ApplyChanges copies the stored relation and group, lets the definition page and the comment page
 * change the copies, and stops if nothing differs. Otherwise it checks that the document can be
 * modified and passes the copies to the placement functions, which do the actual assignments.
 */
#include "editor/netsheets/group_sheets.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/checks.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/exchange/dialog_exchange.h"
#include "editor/netsheets/group_placement.h"
#include "editor/netsheets/internal/page_places.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/signal_group_views.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <iterator>

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace editor {

namespace {

constexpr char kGroupPageSource[] = "Dialogs\\SgbSignalGroupDialog";
// Maps the index in the kind list to the stored kind, so index 1 means kind 2 and index 2 means
// kind 3. OnInitDialog must append its texts in the same order.
constexpr int kKindValues[] = { 0, 2, 3 };

// The kind list is never enabled: a kind it does not offer (-1, 1) is kept, not replaced by its first entry.
bool listedKind(int kind)
{
    return std::find(std::begin(kKindValues), std::end(kKindValues), kind) != std::end(kKindValues);
}

// 193 with the name while saving, a beep while loading.
void groupNameInUse(CDataExchange* pDX, int controlId, const std::string& name)
{
    // Loading has no user input to reject, so a duplicate that is already stored does not keep the
    // page from opening.
    if (!pDX->m_bSaveAndValidate) {
        Beep();
        return;
    }
    VValidationResult duplicate(193);
    duplicate.AddParam(name);
    VValidationResultSet::CheckInDDX(*pDX, controlId, VValidationResultSet(duplicate));
}

// The name checks both pages share before their uniqueness rule.
void groupNameChecks(CDataExchange* pDX, int controlId, std::string& name, bool full)
{
    // The text is transferred in both directions on every exchange, while the length and
    // identifier checks run only for a full one.
    DDX_EditText(pDX, controlId, name);
    if (!full)
        return;
    // Names the control the following checks belong to, so that a failed check can return the
    // focus to it.
    pDX->PrepareEditCtrl(controlId);
    DDV_MaxChars(pDX, name, 255);
    DDV_Identifier(pDX, controlId, name, true, false);
}

// The first message a group is placed in, or null.
VMessageSignalGroupAd* firstPlacement(VSgbDatabase& database, const VSignalGroupAd& group)
{
    // Groups are compared by address, not by name. For a group placed in several messages the
    // first row in the database's list decides.
    for (VMessageSignalGroupAd* row : database.GetMessageSignalGroupList())
        if (&row->GetSignalGroupAd() == &group)
            return row;
    return nullptr;
}

// Whether a group of the message, or a child of one, other than own, has the name.
bool nameUsedInMessage(VSgbDatabase& database, const VMessageAd& message, const VSignalGroupAd& own, const std::string& name)
{
    // Looks at the message's groups and their direct children. If group A has a child B, no other
    // group of that message may take the name A or B; the edited group is skipped by address, so
    // it may keep its own name.
    for (const VMessageSignalGroupAd* row : database.CollectGroupsContaining(message)) {
        const VSignalGroupAd& group = row->GetSignalGroupAd();
        if (&group != &own && group.GetName() == name)
            return true;
        for (const VSignalGroupSignalGroupAd* child : database.CollectGroupsOf(group))
            if (&child->GetChildGroupAd() != &own && child->GetChildGroupAd().GetName() == name)
                return true;
    }
    return false;
}

} // namespace

// Name and kind are copied into members here, and the controls and members are then synchronised
// by DoDataExchange. The group itself is not changed by the page.
VSgbGroupPlacementPage::VSgbGroupPlacementPage(VSignalGroupAd& group, VSgbDatabaseDocument& document)
    : VSgbPropertyPage(kTemplateId)
    , mName(group.GetName())
    , mKind(group.GetGroupType())
    , mViewGroup(std::make_unique<VSgbViewSignalGroup>(group, document, 30))
{
    SetCaption("Definition");
    // For a kind outside the table no index is assigned here, and mKindIndex keeps its initial
    // value.
    for (int i = 0; i < 3; ++i)
        if (kKindValues[i] == mKind)
            mKindIndex = i;
}

// Defaulted here, where the view class is fully defined, because the unique_ptr member has to
// delete it.
VSgbGroupPlacementPage::~VSgbGroupPlacementPage() = default;

// Only type 0 counts as modifiable; a result of any other type, even below the error limit of 120,
// disables the fields that depend on this.
bool VSgbGroupPlacementPage::Modifiable() const { return mViewGroup->CheckModifiable(-1).Type() == 0; }

std::vector<std::string> VSgbGroupPlacementPage::MultiplexorTexts() const { return mMultiplexorTexts; }

// Setting a wxChoice selection from code sends no event, so the steps of the choice handler are
// repeated here in the same order. The window must already exist.
void VSgbGroupPlacementPage::ChooseMultiplexor(int index)
{
    auto* list = static_cast<wxChoice*>(GetSafeWnd()->FindWindow(kMultiplexor));
    list->SetSelection(index);
    UpdateData(true);
    UpdateControls();
    SetModified(1);
}

void VSgbGroupPlacementPage::CreateControls()
{
    using netsheet_layout::Position;
    using netsheet_layout::Size;
    wxWindow* page = GetSafeWnd();
    netsheet_layout::SetPageSize(page, 215, 132);
    new wxStaticText(page, wxID_ANY, "Name:", Position(7, 15), Size(50, 8));
    new wxTextCtrl(page, kName, wxEmptyString, Position(70, 12), Size(138, 14));
    new wxStaticText(page, wxID_ANY, "Group Type:", Position(7, 37), Size(60, 8));
    auto* kinds = new wxChoice(page, kKind, Position(70, 35), Size(138, 16));
    kinds->Enable(false);
    new wxStaticText(page, wxID_ANY, "Multiplexor:", Position(7, 59), Size(60, 8));
    new wxChoice(page, kMultiplexor, Position(70, 57), Size(138, 16));
    // The label has an id of its own because the message page hides and shows it together with the
    // value field.
    new wxStaticText(page, kValueLabel, "Multiplex Value:", Position(7, 81), Size(60, 8));
    new wxTextCtrl(page, kValue, wxEmptyString, Position(70, 78), Size(138, 14));
    for (int id : { kName, kValue })
        page->FindWindow(id)->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            // Filling a text control during an exchange also raises the text event. Without this
            // test, merely loading the page would mark it as modified.
            if (!IsExchanging())
                SetModified(1);
        });
    for (int id : { kKind, kMultiplexor })
        page->FindWindow(id)->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            if (IsExchanging())
                return;
            // The controls are saved first, since UpdateControls decides by the members and not by
            // what the lists show.
            UpdateData(true);
            UpdateControls();
            SetModified(1);
        });
}

// Both lists are filled before UpdateData(false), which selects entries by index and would find
// nothing in an empty list. UpdateControls follows once the members and controls agree.
bool VSgbGroupPlacementPage::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    auto* kinds = static_cast<wxChoice*>(GetSafeWnd()->FindWindow(kKind));
    for (unsigned id : { 33142u, 33144u, 33385u })
        kinds->Append(wxString::FromUTF8(VResString(id).str()));
    FillMultiplexors();
    auto* multiplexors = static_cast<wxChoice*>(GetSafeWnd()->FindWindow(kMultiplexor));
    for (const std::string& text : mMultiplexorTexts)
        multiplexors->Append(wxString::FromUTF8(text));
    UpdateData(false);
    UpdateControls();
    return true;
}

// ---- in a message ----

VSgbMessageSignalGroupDialog::VSgbMessageSignalGroupDialog(VSgbViewMessageSignalGroup& view)
    : VSgbGroupPlacementPage(view.GetData().GetSignalGroupAd(), view.GetDocument())
    , mView(&view)
{
    mMultiplexor = view.GetData().LookupMultiplexorSignal(view.GetDatabase());
    mMultiplexValue = view.GetData().GetObjectValue();
}

// The pointers and texts are parallel lists. Index 0 stands for no multiplexor and has a null
// pointer, so the pointer list is never empty after this call.
void VSgbMessageSignalGroupDialog::FillMultiplexors()
{
    mMultiplexors = { nullptr };
    mMultiplexorTexts = { VResString(33411).str() };
    mMultiplexorIndex = 0;
    std::vector<VMessageSignalAd*> signals;
    mView->GetDatabase().CollectSignalsOfMessage(mView->GetData().GetMessageAd(), signals);
    for (VMessageSignalAd* signal : signals) {
        // Signals that are themselves multiplexed are not offered as multiplexor.
        if (signal->IsMultiplexedSignal())
            continue;
        // The size before the push is the index the signal is about to get: with the empty entry
        // and one signal already listed, the next one has index 2.
        if (signal == mMultiplexor)
            mMultiplexorIndex = static_cast<int>(mMultiplexors.size());
        mMultiplexors.push_back(signal);
        mMultiplexorTexts.push_back(signal->GetDisplayName());
    }
}

// Kind 2 unlocks the multiplexor list and kind 3 shows the value field, both editable only while
// the group is modifiable.
void VSgbMessageSignalGroupDialog::UpdateControls()
{
    wxWindow* page = GetSafeWnd();
    const bool modifiable = Modifiable();
    page->FindWindow(kKind)->Enable(false);
    page->FindWindow(kMultiplexor)->Enable(mKind == 2 && modifiable);
    const bool valueShown = mKind == 3;
    page->FindWindow(kValue)->Show(valueShown);
    page->FindWindow(kValueLabel)->Show(valueShown);
    page->FindWindow(kValue)->Enable(valueShown && modifiable);
}

void VSgbMessageSignalGroupDialog::DoDataExchange(CDataExchange* pDX, bool full)
{
    groupNameChecks(pDX, kName, mName, full);
    const VSignalGroupAd& own = mView->GetData().GetSignalGroupAd();
    // The uniqueness test uses the name just read from the control, so it has to follow the name
    // exchange above.
    if (full && nameUsedInMessage(mView->GetDatabase(), mView->GetData().GetMessageAd(), own, mName))
        groupNameInUse(pDX, kName, mName);
    DDX_Number(pDX, kValue, mMultiplexValue, 0);
    auto* kinds = static_cast<wxChoice*>(GetSafeWnd()->FindWindow(kKind));
    auto* multiplexors = static_cast<wxChoice*>(GetSafeWnd()->FindWindow(kMultiplexor));
    if (pDX->m_bSaveAndValidate) {
        // With no selection, or with a kind the list does not offer, the stored kind stays as it
        // is.
        if (kinds->GetSelection() >= 0 && listedKind(mKind))
            mKind = kKindValues[kinds->GetSelection()];
        // wxChoice reports a missing selection as -1; the clamp turns that into index 0, the entry
        // for no multiplexor, and keeps the lookup below in range.
        mMultiplexorIndex = std::max(0, multiplexors->GetSelection());
        mMultiplexor = mMultiplexors[static_cast<std::size_t>(mMultiplexorIndex)];
    } else {
        kinds->SetSelection(mKindIndex);
        multiplexors->SetSelection(mMultiplexorIndex);
    }
}

// Changes the two copies it is given and leaves the stored objects alone. The setters run inside
// the assertion's argument, so dropping an assertion would drop the write with it.
void VSgbMessageSignalGroupDialog::WriteTo(VMessageSignalGroupAd& relation, VSignalGroupAd& group) const
{
    // Only what changed is set, so that an unchanged page leaves equal copies (no empty step).
    if (group.GetName() != mName)
        SgbAssert(group.SetName(mName).Type() < 120, "!result.IsError()", kGroupPageSource, 300);
    if (group.GetGroupType() != mKind)
        SgbAssert(group.SetGroupKind(mKind).Type() < 120, "!result.IsError()", kGroupPageSource, 302);
    SgbAssert(mMultiplexorIndex == 0 || mMultiplexor != nullptr, "multiplexor", kGroupPageSource, 304);
    if (relation.LookupMultiplexorSignal(mView->GetDatabase()) != mMultiplexor)
        SgbAssert(relation.SetMultiplexorSignal(mMultiplexor).Code() < 120, "!result.IsError()", kGroupPageSource, 306);
    if (relation.GetObjectValue() != mMultiplexValue)
        SgbAssert(relation.SetObjectValue(mMultiplexValue).Code() < 120, "!result.IsError()", kGroupPageSource, 308);
}

// ---- in a group ----

VSgbSignalGroupSignalGroupDialog::VSgbSignalGroupSignalGroupDialog(VSgbViewSignalGroupSignalGroup& view)
    : VSgbGroupPlacementPage(view.GetData().GetChildGroupAd(), view.GetDocument())
    , mView(&view)
{
    mMultiplexValue = view.GetData().GetObjectValue();
}

// The multiplexor is taken from the first message the parent group is placed in, and is there for
// display: neither the exchange nor WriteTo stores it. The list has one entry, or none when the
// parent is in no message.
void VSgbSignalGroupSignalGroupDialog::FillMultiplexors()
{
    mMultiplexors.clear();
    mMultiplexorTexts.clear();
    VSgbDatabase& database = mView->GetDatabase();
    if (VMessageSignalGroupAd* placed = firstPlacement(database, mView->GetData().GetParentGroupAd())) {
        VMessageSignalAd* multiplexor = placed->LookupMultiplexorSignal(database);
        mMultiplexors.push_back(multiplexor);
        mMultiplexorTexts.push_back(multiplexor ? multiplexor->GetSignalAd().GetName() : VResString(33411).str());
    }
}

// The value field stays visible for every kind here and is merely disabled unless the kind is 3.
void VSgbSignalGroupSignalGroupDialog::UpdateControls()
{
    wxWindow* page = GetSafeWnd();
    page->FindWindow(kKind)->Enable(false);
    page->FindWindow(kMultiplexor)->Enable(mKind == 2);
    page->FindWindow(kValue)->Enable(mKind == 3);
}

void VSgbSignalGroupSignalGroupDialog::DoDataExchange(CDataExchange* pDX, bool full)
{
    groupNameChecks(pDX, kName, mName, full);
    VSgbDatabase& database = mView->GetDatabase();
    // Uniqueness is defined within a message, so the name is tested only if the parent group is
    // placed in one.
    if (VMessageSignalGroupAd* placed = firstPlacement(database, mView->GetData().GetParentGroupAd()))
        if (full && nameUsedInMessage(database, placed->GetMessageAd(), mView->GetData().GetChildGroupAd(), mName))
            groupNameInUse(pDX, kName, mName);
    DDX_Number(pDX, kValue, mMultiplexValue, GetNumberFormat());
    auto* kinds = static_cast<wxChoice*>(GetSafeWnd()->FindWindow(kKind));
    auto* multiplexors = static_cast<wxChoice*>(GetSafeWnd()->FindWindow(kMultiplexor));
    if (pDX->m_bSaveAndValidate) {
        if (kinds->GetSelection() >= 0 && listedKind(mKind))
            mKind = kKindValues[kinds->GetSelection()];
    } else {
        kinds->SetSelection(mKindIndex);
        // When the parent is in no message the list is empty and there is no entry to select.
        if (!mMultiplexorTexts.empty())
            multiplexors->SetSelection(0);
    }
}

// Writes name, kind and value, each only if it differs, so that an untouched page leaves copies
// equal to the stored objects.
void VSgbSignalGroupSignalGroupDialog::WriteTo(VSignalGroupSignalGroupAd& relation, VSignalGroupAd& child) const
{
    if (child.GetName() != mName)
        SgbAssert(child.SetName(mName).Type() < 120, "!result.IsError()", kGroupPageSource, 400);
    if (child.GetGroupType() != mKind)
        SgbAssert(child.SetGroupKind(mKind).Type() < 120, "!result.IsError()", kGroupPageSource, 402);
    if (relation.GetObjectValue() != mMultiplexValue)
        SgbAssert(relation.SetObjectValue(mMultiplexValue).Code() < 120, "!result.IsError()", kGroupPageSource, 404);
}

// ---- the sheets ----

VSgbMessageSignalGroupSheet::VSgbMessageSignalGroupSheet(VSgbViewMessageSignalGroup& view, const std::string& caption,
    wxWindow* parent, unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mView(&view)
    , mDefinition(view)
    , mComment(view, !view.GetDatabase().ProviderCanSave())
{
    // The pages are members of the sheet and are added by address. The order of the calls gives
    // the page positions, with the definition first.
    AddPage(&mDefinition);
    AddPage(&mComment);
}

VValidationResultSet VSgbMessageSignalGroupSheet::ApplyChanges()
{
    VMessageSignalGroupAd& stored = mView->GetData();
    VMessageSignalGroupAd relation(stored);
    VSignalGroupAd group(stored.GetSignalGroupAd());
    mDefinition.WriteTo(relation, group);
    if (group.GetComment() != mComment.GetText())
        group.SetComment(mComment.GetText());
    // Equal copies normally end here without a command. Commands already pending in the holder
    // make the function go on even if this sheet changed nothing.
    if (group == stored.GetSignalGroupAd() && relation == stored && !GetDoneCommandsHolder().HasPendingCommands())
        return VValidationResultSet();
    // Checked only after the comparison, so an unchanged sheet succeeds even when the document
    // cannot be modified.
    if (const int code = GetDocument().CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    VValidationResultSet result = ApplyMessageGroupPlacement(GetDocument(), stored, relation, group, done);
    // On an error the pages keep their modified marks, as the lines that clear them are not
    // reached.
    if (result.Type() >= 120)
        return result;
    mDefinition.SetModified(0);
    mComment.SetModified(0);
    return VValidationResultSet();
}

VSgbSignalGroupSignalGroupSheet::VSgbSignalGroupSignalGroupSheet(VSgbViewSignalGroupSignalGroup& view,
    const std::string& caption, wxWindow* parent, unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mView(&view)
    , mDefinition(view)
    , mComment(view, true)
{
    AddPage(&mDefinition);
    AddPage(&mComment);
}

// Follows the same steps as the message sheet, with the child group in place of the group and an
// additional warning about shared values.
VValidationResultSet VSgbSignalGroupSignalGroupSheet::ApplyChanges()
{
    VSignalGroupSignalGroupAd& stored = mView->GetData();
    VSignalGroupSignalGroupAd relation(stored);
    VSignalGroupAd child(stored.GetChildGroupAd());
    mDefinition.WriteTo(relation, child);
    if (child.GetComment() != mComment.GetText())
        child.SetComment(mComment.GetText());
    // Values matter for kind 3 only. The message merely informs: after it is closed the function
    // continues and the value is stored. The returned name is tested just for being empty; the
    // text shows the child's own name and value.
    if (child.GetGroupType() == 3) {
        const std::string shared = SiblingUsingMultiplexValue(GetDocument().GetDatabase(), stored, relation.GetObjectValue(), child.GetName());
        if (!shared.empty()) {
            VResString text(33789);
            text.Arg(child.GetName()).ArgInt(relation.GetObjectValue());
            platform::ui::messageBox(text.str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        }
    }
    if (child == stored.GetChildGroupAd() && relation == stored && !GetDoneCommandsHolder().HasPendingCommands())
        return VValidationResultSet();
    if (const int code = GetDocument().CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    VValidationResultSet result = ApplyGroupGroupPlacement(GetDocument(), stored, relation, child, done);
    if (result.Type() >= 120)
        return result;
    mDefinition.SetModified(0);
    mComment.SetModified(0);
    return VValidationResultSet();
}

// Kinds 2 and 3 take their texts from the resources, and every other kind uses the fixed one: a
// group Engine of kind 0 gives "Signal Group 'Engine'".
std::string GroupPlacementCaption(const VSignalGroupAd& group)
{
    const int kind = group.GetGroupType();
    const std::string kindText = kind == 2 ? VResString(33144).str() : kind == 3 ? VResString(33385).str() : "Signal Group";
    return kindText + " '" + group.GetName() + "'";
}

// The sheet lives on the stack for the length of the call. It has no parent window, starts at page
// 0 and uses the caller's command list if one is handed in.
int OpenMessageSignalGroupSheet(VSgbViewMessageSignalGroup& view, VSgbDoneCommands* handedIn)
{
    VSgbMessageSignalGroupSheet sheet(view, GroupPlacementCaption(view.GetData().GetSignalGroupAd()), nullptr, 0, handedIn);
    return RunObjectSheet(sheet);
}

int OpenSignalGroupSignalGroupSheet(VSgbViewSignalGroupSignalGroup& view, VSgbDoneCommands* handedIn)
{
    VSgbSignalGroupSignalGroupSheet sheet(view, GroupPlacementCaption(view.GetData().GetChildGroupAd()), nullptr, 0, handedIn);
    return RunObjectSheet(sheet);
}

} // namespace editor
