/*
 * Shows vehicles, and their relations to networks and control units, in property sheets, and
 * offers a page that lists vehicles. Pages keep edits in their own members; on apply a sheet
 * copies the stored adapter, lets its pages write into the copy and hands both to the document's
 * AssignObject, so a refused change leaves the stored object alone. An unchanged copy is normally
 * not assigned. Result types from 120 up are errors throughout. The relation sheets show both ends
 * read-only and apply attribute values alone, while the list page only gathers its rows into a
 * vector.
 */
#include "editor/netsheets/vehicle_sheet.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/exchange/dialog_exchange.h"
#include "editor/gui/editor_lists.h"
#include "editor/netsheets/internal/page_places.h"
#include "editor/nodesheets/definition_pages.h"
#include "editor/nodesheets/list_page.h"
#include "editor/sheets/name_checks.h"
#include "editor/sheets/sheet_rules.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/vehicle_columns.h"
#include "editor/viewdata/vehicle_views.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>

namespace editor {

namespace {

constexpr char kVehiclePageSource[] = "Dialogs\\SgbVehicleDialog";
constexpr char kVehicleSheetSource[] = "Dialogs\\SgbVehicleSheet";

// The relation sheets' apply: the attribute values page writes into a copy; a changed copy is assigned
// without a list, so each apply is an undo step of its own.
template <typename Ad>
VValidationResultSet applyVehicleRelation(VSgbDatabaseDocument& document, Ad& stored,
    VSgbUserAttributeListDialog& attributes, const char* callText, const char* source)
{
    // The copy starts equal to the stored relation and only its attribute values are written, so
    // comparing the two attribute lists is enough to tell whether anything changed.
    Ad copy(stored);
    attributes.ApplyAttributesTo(copy);
    if (SameAttributeValues(stored.GetAttributeList(), copy.GetAttributeList()))
        return VValidationResultSet();
    VValidationResultSet result = document.AssignObject(stored, copy, nullptr);
    // Errors go back to the caller, but only types above 243 are traced as well: a 193 would be
    // returned without a trace, a 244 with one.
    if (result.Type() >= 120) {
        if (result.Type() > 243)
            TraceCommandResult(33164, result.Type(), callText, source, 121);
        return result;
    }
    attributes.SetModified(0);
    return VValidationResultSet();
}

} // namespace

// Exchanges the name between field and string, then checks its length, its form and its
// uniqueness, in that order. The vehicle itself goes along as self, so that the check can tell its
// own entry in the list from another vehicle's.
void DDX_VehicleName(CDataExchange* pDX, int controlId, std::string& name, VSgbDatabase& database,
    const VDataAdRoot* self)
{
    DDX_EditText(pDX, controlId, name);
    pDX->PrepareEditCtrl(controlId);
    DDV_MaxChars(pDX, name, 255);
    DDV_ObjectName(pDX, controlId, name, true);
    if (NameUniquenessCode(database.GetVehicleList(), self, name) == 0)
        return;
    // While the field is being filled nothing is being saved, so a duplicate only beeps. On save
    // the same finding becomes result 193 with the name as its parameter, reported against this
    // control.
    if (!pDX->m_bSaveAndValidate) {
        Beep();
        return;
    }
    VValidationResult duplicate(193);
    duplicate.AddParam(name);
    VValidationResultSet::CheckInDDX(*pDX, controlId, VValidationResultSet(duplicate));
}

// The page is editable only if the check gives exactly 0. A code between 1 and 119 is no error
// elsewhere in this code, yet it makes the field read-only here.
VSgbVehicleDialog::VSgbVehicleDialog(VSgbViewVehicle& view)
    : VSgbVehicleDialog(view, view.CheckModifiable(-1).Type() == 0)
{
}

// The name is read from the vehicle once, here. Later exchanges run between mName and the field,
// so a change made to the vehicle meanwhile does not show on the page.
VSgbVehicleDialog::VSgbVehicleDialog(VSgbViewVehicle& view, bool editable)
    : VSgbPropertyPage(kTemplateId)
    , mName(view.GetData().GetName())
    , mView(&view)
    , mEditable(editable)
{
    SetCaption("Definition");
}

// Used where the caller has a vehicle but no view, as in the relation sheets. The page makes and
// owns a view and points mView at it, so mOwnView must be declared before mView: members are
// initialised in declaration order. Such a page is always read-only.
VSgbVehicleDialog::VSgbVehicleDialog(VVehicleAd& vehicle, VSgbDatabaseDocument& document, unsigned captionId)
    : VSgbPropertyPage(kTemplateId, captionId)
    , mName(vehicle.GetName())
    , mOwnView(std::make_unique<VSgbViewVehicle>(vehicle, document, 30))
    , mView(mOwnView.get())
    , mEditable(false)
{
    // With a captionId the title comes from the base class; only 0 falls back to the fixed text.
    if (captionId == 0)
        SetCaption("Definition");
}

// Defined here, where the view's type is complete, as the unique_ptr holding it needs for
// deletion.
VSgbVehicleDialog::~VSgbVehicleDialog() = default;

void VSgbVehicleDialog::CreateControls()
{
    using netsheet_layout::Position;
    using netsheet_layout::Size;
    wxWindow* page = GetSafeWnd();
    netsheet_layout::SetPageSize(page, 186, 79);
    new wxStaticText(page, wxID_ANY, "Name:", Position(7, 15), Size(22, 8));
    new wxTextCtrl(page, kName, wxEmptyString, Position(47, 12), Size(132, 14));
    // Filling the field also raises the text event. Without the IsExchanging test, merely opening
    // the page would mark it as modified.
    page->FindWindow(kName)->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!IsExchanging())
            SetModified(1);
    });
}

bool VSgbVehicleDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    GetSafeWnd()->FindWindow(kName)->Enable(mEditable);
    UpdateData(false);
    return true;
}

void VSgbVehicleDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    DDX_VehicleName(pDX, kName, mName, mView->GetDatabase(), &mView->GetData());
}

void VSgbVehicleDialog::WriteToAdapter(VVehicleAd& vehicle) const
{
    // Counts on DDX_VehicleName having checked the name during the exchange, so an error at this
    // point is asserted and not shown to the user.
    SgbAssert(vehicle.SetName(mName).Type() < 120, "!vehicle.SetName(name).IsError()", kVehiclePageSource, 160);
}

VSgbVehicleSheet::VSgbVehicleSheet(VSgbViewVehicle& view, const std::string& caption, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mView(&view)
    , mDefinition(view)
    , mAttributes(view)
    , mComment(view)
{
    // The pages are members added by address, so they live as long as the sheet. The order of the
    // calls is the order of the tabs.
    AddPage(&mDefinition);
    AddPage(&mAttributes);
    AddPage(&mComment);
}

// Here the caller decides: editable goes to all three pages in place of the check on the view. No
// list of done commands is handed in.
VSgbVehicleSheet::VSgbVehicleSheet(VSgbViewVehicle& view, const std::string& caption, bool editable)
    : VSgbEntitySheet(view.GetDocument(), caption, nullptr, 0, nullptr)
    , mView(&view)
    , mDefinition(view, editable)
    , mAttributes(view, editable, {})
    , mComment(view, editable)
{
    AddPage(&mDefinition);
    AddPage(&mAttributes);
    AddPage(&mComment);
}

VValidationResultSet VSgbVehicleSheet::ApplyChanges()
{
    VVehicleAd& stored = mView->GetData();
    VVehicleAd copy(stored);
    mDefinition.WriteToAdapter(copy);
    mAttributes.ApplyAttributesTo(copy);
    copy.SetComment(mComment.GetText());
    // Attribute values are compared separately from the adapter's own ==. Commands already pending
    // in the holder also count as a change, so such a sheet goes on to assign even if its fields
    // are untouched.
    if (copy == stored && SameAttributeValues(stored.GetAttributeList(), copy.GetAttributeList())
        && !GetDoneCommandsHolder().HasPendingCommands())
        return VValidationResultSet();
    // Asked only once there is something to store, so OK on an unchanged sheet succeeds even in a
    // document that cannot be modified.
    if (const int code = GetDocument().CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    // Lives until the function returns, so it spans the whole assignment and the error return
    // below too.
    VSgbDeferredUpdates deferred(GetDocument());
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    // Passing the done commands ties this change to the sheet's own list, where the relation
    // sheets pass null.
    VValidationResultSet result = GetDocument().AssignObject(stored, copy, &done);
    if (result.Type() >= 120) {
        if (result.Type() > 243)
            TraceCommandResult(33164, result.Type(), "GetDocument().AssignObject(mViewVehicle.GetData(), newVehicle, doneCommands)",
                kVehicleSheetSource, 130);
        return result;
    }
    // The marks are cleared only after a successful assignment; after a refusal the pages still
    // count as modified.
    mDefinition.SetModified(0);
    mComment.SetModified(0);
    mAttributes.SetModified(0);
    return VValidationResultSet();
}

int OpenVehicleSheet(VSgbViewVehicle& view, VSgbDoneCommands* handedIn)
{
    VSgbVehicleSheet sheet(view, ObjectSheetCaption(33223, view.GetCaption()), nullptr, 0, handedIn);
    return RunObjectSheet(sheet);
}

// Read-only display: all pages are built as not editable, and the sheet runs through DoModal
// directly and not through RunObjectSheet.
int ShowVehicleSheet(VSgbViewVehicle& view)
{
    VSgbVehicleSheet sheet(view, ObjectSheetCaption(33223, view.GetCaption()), false);
    return sheet.DoModal();
}

// The first page gets the two names as plain texts. The vehicle and network pages build their own
// views and take their titles from the ids passed, so that the tabs can be told apart.
VSgbVehicleNetworkSheet::VSgbVehicleNetworkSheet(
    VSgbViewVehicleNetwork& view, const std::string& caption, wxWindow* parent, unsigned firstPage)
    : VSgbObjectSheet(caption, parent, firstPage)
    , mView(&view)
    , mDefinition(VResString(33539).str(), VResString(33535).str(), std::string(), view.GetData().GetVehicleAd().GetName(),
          view.GetData().GetNetworkAd().GetName(), std::string(), true, true, false)
    , mVehicle(view.GetData().GetVehicleAd(), view.GetDocument(), 33527)
    , mNetwork(view.GetData().GetNetworkAd(), view.GetDocument(), 33528)
    , mAttributes(view)
{
    AddPage(&mDefinition);
    AddPage(&mVehicle);
    AddPage(&mNetwork);
    AddPage(&mAttributes);
}

VValidationResultSet VSgbVehicleNetworkSheet::ApplyChanges()
{
    return applyVehicleRelation(mView->GetDocument(), mView->GetData(), mAttributes,
        "GetDocument().AssignObject(mViewVehicleNetwork.GetData(), modVehicleNetwork)", "Dialogs\\SgbVehicleNetworkSheet");
}

VSgbVehicleControlUnitSheet::VSgbVehicleControlUnitSheet(
    VSgbViewVehicleControlUnit& view, const std::string& caption, wxWindow* parent, unsigned firstPage)
    : VSgbObjectSheet(caption, parent, firstPage)
    , mView(&view)
    , mDefinition(VResString(33539).str(), VResString(33532).str(), std::string(), view.GetData().GetVehicleAd().GetName(),
          view.GetData().GetControlUnitAd().GetName(), std::string(), true, true, false)
    , mVehicle(view.GetData().GetVehicleAd(), view.GetDocument(), 33527)
    , mControlUnit(std::make_unique<VSgbControlUnitDialog>(view.GetData().GetControlUnitAd(), view.GetDocument(), 33529))
    , mAttributes(view)
{
    AddPage(&mDefinition);
    AddPage(&mVehicle);
    // This page is held by a unique_ptr, so the sheet gets the raw pointer while the member keeps
    // ownership.
    AddPage(mControlUnit.get());
    AddPage(&mAttributes);
}

VSgbVehicleControlUnitSheet::~VSgbVehicleControlUnitSheet() = default;

VValidationResultSet VSgbVehicleControlUnitSheet::ApplyChanges()
{
    return applyVehicleRelation(mView->GetDocument(), mView->GetData(), mAttributes,
        "GetDocument().AssignObject(mViewVehicleControlUnit.GetData(), modVehicleControlUnit)",
        "Dialogs\\SgbVehicleControlUnitSheet");
}

int OpenVehicleNetworkSheet(VSgbViewVehicleNetwork& view)
{
    VSgbVehicleNetworkSheet sheet(view, ObjectSheetCaption(33282, view.GetName()), nullptr, 0);
    return RunObjectSheet(sheet);
}

int OpenVehicleControlUnitSheet(VSgbViewVehicleControlUnit& view)
{
    VSgbVehicleControlUnitSheet sheet(view, ObjectSheetCaption(33283, view.GetName()), nullptr, 0);
    return RunObjectSheet(sheet);
}

VSgbVehicleListDialog::VSgbVehicleListDialog(
    VSgbDatabaseDocument& document, std::vector<VVehicleAd*> vehicles, bool editable)
    : VSgbPropertyPage(kTemplateId, 0, 228)
    , mDocument(&document)
    , mVehicles(std::move(vehicles))
    , mEditable(editable)
{
    SetCaption("Vehicles");
    // The list grows with the page in both directions. Add and Remove follow the bottom edge, and
    // View follows the bottom right corner.
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kAdd, kMoveY);
    AddControl(kRemove, kMoveY);
    AddControl(kView, kMoveX | kMoveY);
}

void VSgbVehicleListDialog::CreateControls()
{
    using netsheet_layout::Position;
    using netsheet_layout::Size;
    wxWindow* page = GetSafeWnd();
    netsheet_layout::SetPageSize(page, 215, 121);
    mList = new VSgbListCtrlEx(page, kList, Position(7, 7), Size(201, 88));
    new wxButton(page, kAdd, "&Add...", Position(7, 100), Size(53, 14));
    new wxButton(page, kRemove, "&Remove", Position(69, 100), Size(53, 14));
    new wxButton(page, kView, "&View...", Position(155, 100), Size(53, 14));
    page->FindWindow(kAdd)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    page->FindWindow(kRemove)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    page->FindWindow(kView)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnView(); });
    mList->onItemChanged = [this](int) { UpdateButtons(); };
    mList->cellDoubleClicked.connect(mList, [this] { OnView(); });
}

bool VSgbVehicleListDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    VSgbColumnTitles titles;
    // The same 10 is passed here and to each AddViewItem call, so columns and row texts are
    // requested for one layout. Keep them equal.
    GetVehicleColumns(*mDocument, titles, 10);
    std::vector<std::string> names;
    std::vector<int> widths;
    for (const VSgbColumnTitle& title : titles) {
        names.push_back(title.title);
        widths.push_back(title.width);
    }
    mList->InsertListColumns(names, widths);
    int row = 0;
    // Rows go in at 0, 1, 2 and so on, which keeps the order of mVehicles. Each row gets a new
    // view of its own.
    for (VVehicleAd* vehicle : mVehicles)
        mList->AddViewItem(row++, new VSgbViewVehicle(*vehicle, *mDocument, 30), 10);
    UpdateButtons();
    return true;
}

void VSgbVehicleListDialog::UpdateButtons()
{
    wxWindow* page = GetSafeWnd();
    // Returns early when there is no window or list, as after OnDestroy has reset mList.
    if (!page || !mList)
        return;
    const bool selected = mList->GetSelectedCount() > 0;
    const bool editable = mDocument->CanModify() == 0 && mEditable;
    page->FindWindow(kAdd)->Enable(editable);
    page->FindWindow(kRemove)->Enable(editable && selected);
    // View needs nothing but a selection, so vehicles can still be looked at when the document or
    // the page is read-only.
    page->FindWindow(kView)->Enable(selected);
}

void VSgbVehicleListDialog::OnAdd()
{
    // Read from the rows and not from mVehicles, which is brought up to date only on a saving
    // exchange and may lack rows added or removed since.
    std::vector<VVehicleAd*> listed;
    for (int row = 0; row < mList->GetItemCount(); ++row)
        if (auto* view = dynamic_cast<VSgbViewVehicle*>(mList->GetViewData(row)))
            listed.push_back(&view->GetData());
    // Both vectors are filled together, so an index chosen from offered also fits candidates. The
    // unique_ptrs keep each view at a fixed address while the vector grows, which the raw pointers
    // in offered rely on.
    std::vector<std::unique_ptr<VSgbViewVehicle>> candidates;
    std::vector<VSgbViewDataRoot*> offered;
    for (VVehicleAd* vehicle : mDocument->GetDatabase().GetVehicleList()) {
        const bool shown = std::any_of(
            listed.begin(), listed.end(), [vehicle](VVehicleAd* row) { return row->IsEqual(*vehicle); });
        if (shown)
            continue;
        candidates.push_back(std::make_unique<VSgbViewVehicle>(*vehicle, *mDocument, 30));
        offered.push_back(candidates.back().get());
    }
    // Each goes in at the row count from before: the new rows follow the old, the last chosen first.
    const int before = mList->GetItemCount();
    // With two rows present, before is 2: the first chosen goes in at row 2, and the second also
    // goes in at 2 and pushes the first down to 3. Each row gets a new view, because the
    // candidates are destroyed when this method ends.
    for (std::size_t index : ChooseObjects(GetSafeWnd(), offered)) {
        mList->AddViewItem(before, new VSgbViewVehicle(candidates.at(index)->GetData(), *mDocument, 30), 10);
        SetModified(1);
    }
    UpdateButtons();
}

void VSgbVehicleListDialog::OnRemove()
{
    // Only rows are deleted here; the vehicles stay in the database. The page is marked only if a
    // row really went.
    if (mList->DeleteSelectedItems())
        SetModified(1);
    UpdateButtons();
}

void VSgbVehicleListDialog::OnView()
{
    int position = 0;
    // Without a selected vehicle the cast gives null and nothing opens. Double-clicking a cell
    // ends up here as well.
    auto* view = dynamic_cast<VSgbViewVehicle*>(mList->GetFirstSelectedViewData(position));
    if (view)
        ShowVehicleSheet(*view);
}

void VSgbVehicleListDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    // Loading does nothing because OnInitDialog fills the list. If the list is already gone,
    // mVehicles keeps its last contents and is not emptied.
    if (!pDX->m_bSaveAndValidate || !mList)
        return;
    mVehicles.clear();
    for (int row = 0; row < mList->GetItemCount(); ++row)
        if (auto* view = dynamic_cast<VSgbViewVehicle*>(mList->GetViewData(row)))
            mVehicles.push_back(&view->GetData());
}

void VSgbVehicleListDialog::OnDestroy()
{
    // The callback is unhooked before the base class tears the page down, so a late item change
    // cannot call UpdateButtons. Clearing mList then makes UpdateButtons and DoDataExchange return
    // early if they are still called.
    if (mList)
        mList->onItemChanged = nullptr;
    mList = nullptr;
    VSgbPropertyPage::OnDestroy();
}

} // namespace editor
