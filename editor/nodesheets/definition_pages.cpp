/*
 * Edits the definition of a node, a control unit, a node group or an environment variable on one
 * property page each. A page copies the object's values into members when constructed, builds its
 * controls, and enables them in OnInitDialog according to what may be modified. DoDataExchange
 * then moves values between members and controls and reports invalid input while saving. The write
 * methods put the members, not the control contents, into the object the caller passes, so a
 * saving exchange has to come first. The pages share helpers for marking changes, reporting
 * results and checking names, and the environment variable page also shares a value table pointer
 * with its owner.
 */
#include "editor/nodesheets/definition_pages.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/exchange/dialog_exchange.h"
#include "editor/sheets/internal/page_layout.h"
#include "editor/sheets/name_checks.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/validate/validation_result.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/node_views.h"

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace editor {

namespace {

namespace layout = sheet_layout;

// The handler holds the page by reference, so the page object must live as long as its controls.
void markOnChange(VSgbPropertyPage& page, wxWindow* control)
{
    control->Bind(wxEVT_TEXT, [&page](wxCommandEvent&) {
        // Filling a text control from code raises the same event as typing. Without this test,
        // loading the page would already mark it as modified.
        if (!page.IsExchanging())
            page.SetModified(1);
    });
}

void reportAt(CDataExchange* pDX, int controlId, const VValidationResult& result)
{
    if (result.Code() == 0)
        return;
    // While loading there is no input to refuse, so a bad stored value only causes a beep and the
    // page still opens.
    if (!pDX->m_bSaveAndValidate) {
        Beep();
        return;
    }
    pDX->PrepareEditCtrl(controlId);
    VValidationResultSet::CheckInDDX(*pDX, controlId, VValidationResultSet(result));
}

// The name with the kind's length and character rules, then unique within the list.
template <typename List, typename Check>
void exchangeUniqueName(CDataExchange* pDX, int controlId, std::string& name, const List& list,
    const VDataAdRoot* self, Check check)
{
    DDX_EditText(pDX, controlId, name);
    // An overlong name ends the exchange here, so it is not tested for characters or uniqueness as
    // well. A name of 255 characters passes and one of 256 gives 187. The length is counted in
    // bytes of the string, so characters outside ASCII can use up more than one.
    if (pDX->m_bSaveAndValidate && name.size() > 255) {
        reportAt(pDX, controlId, VValidationResult(187));
        return;
    }
    // The character and uniqueness checks also run while loading, where reportAt turns their
    // result into a beep.
    if (const int checkCode = check(name); checkCode != 0)
        reportAt(pDX, controlId, VValidationResult(checkCode));
    const int unique = NameUniquenessCode(list, self, name);
    if (unique != 0) {
        VValidationResult duplicate(unique);
        // The name becomes a parameter of the result so that the message can quote it.
        duplicate.AddParam(name);
        reportAt(pDX, controlId, duplicate);
    }
}

wxChoice* choiceOf(const VSgbPropertyPage& page, int id)
{
    // Null comes back before the page has a window, and also when the control with this ID is not
    // a choice.
    return page.GetSafeWnd() ? dynamic_cast<wxChoice*>(page.GetSafeWnd()->FindWindow(id)) : nullptr;
}

// The choice is exchanged by its text, not by its row, so the text of an entry must match what the
// owner stores. Without the control the text stays as it was.
void exchangeChoice(CDataExchange* pDX, const VSgbPropertyPage& page, int id, std::string& text)
{
    wxChoice* choice = choiceOf(page, id);
    if (!choice)
        return;
    if (pDX->m_bSaveAndValidate)
        text = choice->GetStringSelection().utf8_string();
    else
        choice->SetStringSelection(wxString::FromUTF8(text));
}

// An ID without a control is skipped. Visibility and enabling are set separately, since a shown
// field may still be read-only.
void showControl(wxWindow* page, int id, bool shown, bool enabled)
{
    if (wxWindow* control = page->FindWindow(id)) {
        control->Show(shown);
        control->Enable(enabled);
    }
}

} // namespace

// Node page.

VSgbNodeDialog::VSgbNodeDialog(VNodeAd& node, VSgbDatabaseDocument& document)
    : VSgbNodeDialog(node, document, !document.IsReadOnly())
{
}

VSgbNodeDialog::VSgbNodeDialog(
    VNodeAd& node, VSgbDatabaseDocument& document, bool modifiable, unsigned captionId)
    : VSgbPropertyPage(kTemplateId)
    , mName(node.GetName())
    , mAddress(node.GetAddress())
    , mModifiable(modifiable)
    , mNode(std::make_unique<VSgbViewNode>(node, document, 30))
{
    SetCaption(captionId ? VResString(captionId).str() : std::string("Definition"));
    AddControl(kNameEdit, kSizeX);
}

VSgbNodeDialog::~VSgbNodeDialog() = default;

void VSgbNodeDialog::CreateControls()
{
    wxWindow* page = GetSafeWnd();
    new wxStaticText(page, wxID_ANY, "Name:", layout::Position(7, 15), layout::Size(40, 8));
    markOnChange(*this,
        new wxTextCtrl(page, kNameEdit, wxEmptyString, layout::Position(55, 12), layout::Size(124, 14)));
    new wxStaticText(page, kAddressLabel, "Address:", layout::Position(7, 35), layout::Size(40, 8));
    markOnChange(*this,
        new wxTextCtrl(page, kAddressEdit, wxEmptyString, layout::Position(55, 32), layout::Size(60, 14)));
}

bool VSgbNodeDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    wxWindow* page = GetSafeWnd();
    // Name and address are released separately: a node may let its name be edited while the
    // address stays disabled. The modifiable flag locks both.
    page->FindWindow(kNameEdit)->Enable(mModifiable && mNode->CheckModifiable(-1).Type() == 0);
    page->FindWindow(kAddressEdit)->Enable(mModifiable && mNode->CheckModifiable(1).Type() == 0);
    return true;
}

void VSgbNodeDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    // The node itself goes along with the name, which lets the check tell it from the other nodes
    // of the database.
    DDX_NodeName(pDX, kNameEdit, mName, mNode->GetDatabase(), &mNode->GetData(), true);
    // an address the database has no place for is shown, never read back
    if (!pDX->m_bSaveAndValidate || mNode->CheckModifiable(1).Type() == 0)
        DDX_Number(pDX, kAddressEdit, mAddress, GetNumberFormat());
    if (pDX->m_bSaveAndValidate && mNode->CheckModifiable(1).Type() == 0 && mAddress < 0)
        reportAt(pDX, kAddressEdit, VValidationResult(151));
    // an address kept in an attribute stays inside the attribute's range
    if (pDX->m_bSaveAndValidate && mNode->CheckModifiable(1).Type() == 0)
        if (const VValidationResult checked = mNode->GetData().CheckAddress(mAddress); checked.Code() >= 120)
            reportAt(pDX, kAddressEdit, checked);
}

void VSgbNodeDialog::WriteTo(VNodeAd& node) const
{
    // The setter runs inside the argument of SgbAssert, so taking out the assertion would take out
    // the write too. Codes below 120 are accepted; an error at this point means that the exchange
    // let a bad name through.
    SgbAssert(
        node.SetName(mName).Type() < 120, "!node.SetName(name) .IsError()", "Dialogs\\SgbNodeDialog", 160);
    // The same condition guards reading the address in DoDataExchange, so an address that is only
    // displayed is never written to the node.
    if (mNode->CheckModifiable(1).Type() == 0)
        SgbAssert(node.SetAddress(mAddress).Type() < 120, "!node.SetNodeID(nodeID) .IsError()",
            "Dialogs\\SgbNodeDialog", 162);
}

// Control unit page.

VSgbControlUnitDialog::VSgbControlUnitDialog(VSgbViewControlUnit& view)
    : VSgbControlUnitDialog(view, view.CheckModifiable(0).Type() == 0)
{
}

// The caller's view is used only to build a separate one on the same control unit, so it may go
// away before the page does.
VSgbControlUnitDialog::VSgbControlUnitDialog(VSgbViewControlUnit& view, bool editable)
    : VSgbPropertyPage(kTemplateId)
    , mName(view.GetData().GetName())
    , mView(std::make_unique<VSgbViewControlUnit>(view.GetData(), view.GetDocument(), 30))
    , mEditable(editable)
{
    SetCaption("Definition");
    AddControl(kNameEdit, kSizeX);
}

VSgbControlUnitDialog::VSgbControlUnitDialog(
    VControlUnitAd& unit, VSgbDatabaseDocument& document, unsigned captionId)
    : VSgbPropertyPage(kTemplateId)
    , mName(unit.GetName())
    , mView(std::make_unique<VSgbViewControlUnit>(unit, document, 30))
    , mEditable(false)
{
    SetCaption(captionId ? VResString(captionId).str() : std::string("Definition"));
    AddControl(kNameEdit, kSizeX);
}

VSgbControlUnitDialog::~VSgbControlUnitDialog() = default;

void VSgbControlUnitDialog::CreateControls()
{
    wxWindow* page = GetSafeWnd();
    new wxStaticText(page, wxID_ANY, "Name:", layout::Position(7, 15), layout::Size(40, 8));
    markOnChange(*this,
        new wxTextCtrl(page, kNameEdit, wxEmptyString, layout::Position(55, 12), layout::Size(124, 14)));
}

bool VSgbControlUnitDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    // Only the enabling depends on mEditable; the name is loaded and checked in the same way on a
    // read-only page.
    GetSafeWnd()->FindWindow(kNameEdit)->Enable(mEditable);
    UpdateData(false);
    return true;
}

void VSgbControlUnitDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    // A control unit name must satisfy CheckIdentifier, whereas a node group name goes through
    // CheckObjectName. Uniqueness is judged within the control unit list.
    exchangeUniqueName(pDX, kNameEdit, mName, mView->GetDatabase().GetControlUnitList(), &mView->GetData(),
        [](const std::string& n) { return CheckIdentifier(n, true, false); });
}

void VSgbControlUnitDialog::WriteTo(VControlUnitAd& unit) const
{
    SgbAssert(unit.SetName(mName).Type() < 120, "!controlUnit.SetName(name).IsError()",
        "Dialogs\\SgbControlUnitDialog", 120);
}

// Node group page.

VSgbNodeGroupDialog::VSgbNodeGroupDialog(VSgbViewNodeGroup& view)
    : VSgbPropertyPage(kTemplateId)
    , mName(view.GetData().GetName())
    , mView(&view)
{
    SetCaption("Definition");
    AddControl(kNameEdit, kSizeX);
}

void VSgbNodeGroupDialog::CreateControls()
{
    wxWindow* page = GetSafeWnd();
    new wxStaticText(page, wxID_ANY, "Name:", layout::Position(7, 15), layout::Size(40, 8));
    markOnChange(*this,
        new wxTextCtrl(page, kNameEdit, wxEmptyString, layout::Position(55, 12), layout::Size(124, 14)));
}

bool VSgbNodeGroupDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    // Whether the name may change is asked when the page opens, not when it is constructed.
    GetSafeWnd()->FindWindow(kNameEdit)->Enable(mView->CheckModifiable(-1).Type() == 0);
    UpdateData(false);
    return true;
}

void VSgbNodeGroupDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    // Uniqueness is judged among the node groups alone, so a group may share its name with an
    // object of another kind as far as this check goes.
    exchangeUniqueName(pDX, kNameEdit, mName, mView->GetDatabase().GetNodeGroupList(), &mView->GetData(),
        [](const std::string& n) { return CheckObjectName(n, true); });
}

void VSgbNodeGroupDialog::WriteTo(VNodeGroupAd& group) const
{
    SgbAssert(group.SetName(mName).Type() < 120, "!group.SetName(name).IsError()",
        "Dialogs\\SgbNodeGroupDialog", 110);
}

// Environment variable page.

VSgbEnvVarDialog::VSgbEnvVarDialog(VSgbViewEnvVar& view, VValueTableAd** valueTable, bool modifiable)
    : VSgbPropertyPage(kTemplateId)
    , mView(std::make_unique<VSgbViewEnvVar>(view.GetData(), view.GetDocument(), 30))
    , mpValueTable(valueTable)
    , mModifiable(modifiable)
{
    SetCaption("Definition");
    LoadFromEnvVar();
}

VSgbEnvVarDialog::VSgbEnvVarDialog(
    VEnvVarAd& envVar, VSgbDatabaseDocument& document, VValueTableAd** valueTable, unsigned captionId)
    : VSgbPropertyPage(kTemplateId)
    , mView(std::make_unique<VSgbViewEnvVar>(envVar, document, 30))
    , mpValueTable(valueTable)
    , mModifiable(false)
{
    SetCaption(captionId ? VResString(captionId).str() : std::string("Definition"));
    LoadFromEnvVar();
}

VSgbEnvVarDialog::~VSgbEnvVarDialog() = default;

void VSgbEnvVarDialog::LoadFromEnvVar()
{
    const VEnvVarAd& v = mView->GetData();
    VValueTableAd* table = mView->GetDatabase().FindValueTableOfObject(v);
    // An object without a value table gets the same resource text as the first row of the table
    // choice, so that exchangeChoice can find it.
    mValueTableText = table ? table->GetName() : VResString(33336).str();
    mName = v.GetName();
    mValueTypeText = EnvVarValueTypeText(v.GetVarType());
    mUnit = v.GetUnit();
    mMinimum = v.GetMinimum();
    mMaximum = v.GetMaximum();
    mStartupValue = v.GetStartupValue();
    mSize = v.GetSize();
    mAccessText = EnvVarAccessText(v.GetAccess());
}

bool VSgbEnvVarDialog::Modifiable() const
{
    // The flag given at construction and the view's own answer must both allow the change.
    return mModifiable && mView->CheckModifiable(-1).Type() == 0;
}

void VSgbEnvVarDialog::CreateControls()
{
    wxWindow* page = GetSafeWnd();
    auto label = [&](int id, const char* text, int x, int y) {
        new wxStaticText(page, id, text, layout::Position(x, y + 3), layout::Size(62, 8));
    };
    auto edit = [&](int id, int x, int y, int width) {
        markOnChange(
            *this, new wxTextCtrl(page, id, wxEmptyString, layout::Position(x, y), layout::Size(width, 14)));
    };
    auto choice = [&](int id, int x, int y, int width) {
        auto* c = new wxChoice(page, id, layout::Position(x, y), layout::Size(width, 14));
        if (id == kValueType) {
            c->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
                // The order matters. Saving first reads the numbers under the type they were typed
                // in, UpdateControls then switches the fields, and loading writes the numbers in
                // the form of the new type. Going from type 1 to type 0, a field holding "2.7" is
                // read as 2.7 and shown again as 2.
                UpdateData(true);
                UpdateControls();
                SetModified(1);
                UpdateData(false);
            });
        } else {
            c->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SetModified(1); });
        }
    };
    label(wxID_ANY, "Name:", 7, 10);
    edit(kNameEdit, 72, 10, 133);
    label(wxID_ANY, "Value Type:", 7, 30);
    choice(kValueType, 72, 30, 80);
    label(1129, "Access:", 7, 50);
    choice(kAccess, 72, 50, 80);
    label(wxID_ANY, "Unit:", 7, 70);
    edit(kUnitEdit, 72, 70, 80);
    label(wxID_ANY, "Value Table:", 7, 90);
    choice(kValueTable, 72, 90, 133);
    // Initial value and length occupy the same place, which works because UpdateControls shows at
    // most one of them: the first for types 0 and 1, the second for type 3.
    label(kInitialLabel, "Initial Value:", 7, 110);
    edit(kInitialEdit, 72, 110, 80);
    label(kLengthLabel, "Length [Byte]:", 7, 110);
    edit(kLengthEdit, 72, 110, 80);
    label(kMinimumLabel, "Minimum:", 7, 130);
    edit(kMinimumEdit, 72, 130, 80);
    label(kMaximumLabel, "Maximum:", 7, 150);
    edit(kMaximumEdit, 72, 150, 80);
}

bool VSgbEnvVarDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    wxChoice* types = choiceOf(*this, kValueType);
    // The entries are the texts that EnvVarValueTypeOf and EnvVarAccessOf turn back into the
    // numbers 0 to 3, so both directions must know the same texts.
    for (int t = 0; t < 4; ++t)
        types->Append(wxString::FromUTF8(EnvVarValueTypeText(t)));
    wxChoice* access = choiceOf(*this, kAccess);
    for (int a = 0; a < 4; ++a)
        access->Append(wxString::FromUTF8(EnvVarAccessText(a)));
    wxChoice* tables = choiceOf(*this, kValueTable);
    // The row for no table has to stay first: index 0 is the default here and the fallback in
    // DoDataExchange, and its null client data becomes the null table pointer.
    const int none = tables->Append(wxString::FromUTF8(VResString(33336).str()), static_cast<void*>(nullptr));
    SgbAssert(
        none != -1, "mValueTableCtrl.AddString(VResString(33336)) != (-1)", "Dialogs\\SgbEnvVarDialog", 300);
    // Sorting a copy of the pointers leaves the order of the database's own list alone.
    std::vector<VValueTableAd*> sorted(
        mView->GetDatabase().GetValueTableList().begin(), mView->GetDatabase().GetValueTableList().end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const VValueTableAd* a, const VValueTableAd* b) {
        // The comparison goes by bytes, so "Zeta" comes before "alpha". Tables with equal names
        // keep the database's order.
        return std::strcmp(a->GetName().c_str(), b->GetName().c_str()) < 0;
    });
    mValueTableIndex = 0;
    for (VValueTableAd* table : sorted) {
        // The client data is a plain pointer that the choice does not delete; the tables still
        // belong to the database.
        const int index = tables->Append(wxString::FromUTF8(table->GetName()), static_cast<void*>(table));
        if (mpValueTable && *mpValueTable == table)
            mValueTableIndex = index;
    }
    // UpdateControls reads the type from the choice, so the choice must have been loaded first.
    UpdateData(false);
    UpdateControls();
    return true;
}

void VSgbEnvVarDialog::UpdateControls()
{
    wxWindow* page = GetSafeWnd();
    if (!page)
        return;
    const bool m = Modifiable();
    // The type is taken from the control and not from mValueTypeText, so the fields follow what is
    // currently selected.
    const int type = EnvVarValueTypeOf(choiceOf(*this, kValueType)->GetStringSelection().utf8_string());
    SgbAssert(type >= 0 && type <= 3, "0", "Dialogs\\SgbEnvVarDialog", 340);
    const bool numbers = type == 0 || type == 1;
    // The labels stay enabled on a read-only page while their edits are disabled. For type 2 the
    // numbers and the length are both hidden.
    for (int id : { kMinimumEdit, kMaximumEdit, kInitialEdit, kMinimumLabel, kMaximumLabel, kInitialLabel })
        showControl(page, id, numbers,
            numbers && (m || id == kMinimumLabel || id == kMaximumLabel || id == kInitialLabel));
    for (int id : { kLengthEdit, kLengthLabel })
        showControl(page, id, type == 3, type == 3 && (m || id == kLengthLabel));
    for (int id : { kNameEdit, kUnitEdit, kValueType, kAccess })
        page->FindWindow(id)->Enable(m);
    // A value table can be chosen only for type 0; for the other types the choice stays visible
    // but disabled.
    page->FindWindow(kValueTable)->Enable(m && type == 0);
}

void VSgbEnvVarDialog::ExchangeNumber(
    CDataExchange* pDX, int controlId, double& value, int oldType, int newType)
{
    pDX->PrepareEditCtrl(controlId);
    if (!pDX->m_bSaveAndValidate) {
        if (newType == 0) {
            // The cast cuts towards zero, so 2.7 is shown as 2 and -2.7 as -2. The member keeps
            // its fraction until the next saving exchange reads the field back.
            int whole = static_cast<int>(value);
            DDX_Number(pDX, controlId, whole, GetNumberFormat());
        } else {
            DDX_Double(pDX, controlId, value);
        }
        return;
    }
    // Saving goes by the old type because the field still holds text written in that form. A whole
    // number typed under type 0 follows the number format setting, which DDX_Double is not given.
    if (oldType == 0) {
        int whole = 0;
        DDX_Number(pDX, controlId, whole, GetNumberFormat());
        value = whole;
        // The field shows the number as it was read: "150" as "0x150" where numbers read hexadecimal.
        if (CDataExchangeWindow* window = pDX->Window())
            window->SetControlText(controlId, FormatIdValueStd(whole, GetNumberFormat()));
    } else {
        DDX_Double(pDX, controlId, value);
    }
}

void VSgbEnvVarDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    // The old type must be taken before the next line overwrites the text with the new selection.
    // While loading, the text does not change and both types are equal.
    const int oldType = EnvVarValueTypeOf(mValueTypeText);
    exchangeChoice(pDX, *this, kValueType, mValueTypeText);
    DDX_EditText(pDX, kUnitEdit, mUnit);
    // The length is exchanged with the fixed format 0, so it does not follow the number format
    // setting as the other whole numbers do.
    DDX_Number(pDX, kLengthEdit, mSize, 0);
    exchangeChoice(pDX, *this, kAccess, mAccessText);
    exchangeChoice(pDX, *this, kValueTable, mValueTableText);
    DDX_EnvVarName(pDX, kNameEdit, mName, mView->GetDatabase(), &mView->GetData(), true);
    const int newType = EnvVarValueTypeOf(mValueTypeText);
    // All three numbers are exchanged for every type, even when their fields are hidden.
    ExchangeNumber(pDX, kMinimumEdit, mMinimum, oldType, newType);
    ExchangeNumber(pDX, kMaximumEdit, mMaximum, oldType, newType);
    ExchangeNumber(pDX, kInitialEdit, mStartupValue, oldType, newType);
    wxChoice* tables = choiceOf(*this, kValueTable);
    if (!pDX->m_bSaveAndValidate) {
        if (tables)
            tables->SetSelection(mValueTableIndex);
        return;
    }
    if (tables) {
        // No selection is reported as -1 and becomes 0, the row for no table.
        mValueTableIndex = std::max(0, tables->GetSelection());
        if (mpValueTable)
            *mpValueTable
                = static_cast<VValueTableAd*>(tables->GetClientData(static_cast<unsigned>(mValueTableIndex)));
    }
    if (newType < 0 || newType > 3)
        reportAt(pDX, kValueType, VValidationResult(5));
    reportAt(pDX, kUnitEdit, CheckUnit(mUnit));
    // Equal limits are accepted; only a minimum above the maximum gives 196.
    if (mMinimum > mMaximum)
        reportAt(pDX, kMinimumEdit, VValidationResult(196));
    // Two zeros stand for no limits: an initial value of 7 passes with 0 and 0, but with 0 and 5
    // it goes to CheckValueInRange.
    if (mMinimum != 0 || mMaximum != 0)
        reportAt(pDX, kInitialEdit, CheckValueInRange(mMinimum, mMaximum, mStartupValue, mName));
    const int access = EnvVarAccessOf(mAccessText);
    if (access < 0 || access > 3)
        reportAt(pDX, kAccess, VValidationResult(5));
}

void VSgbEnvVarDialog::WriteToEnvVar(VEnvVarAd& envVar, std::string& valueTableText) const
{
    constexpr char kSource[] = "Dialogs\\SgbEnvVarDialog";
    // As on the other pages, each setter call sits inside its assertion and must stay there to
    // take effect.
    SgbAssert(
        envVar.SetName(mName).Type() < 120, "!(envVar.SetName( LPCTSTR(mName)) ).IsError()", kSource, 400);
    SgbAssert(envVar.SetValueType(EnvVarValueTypeOf(mValueTypeText)).Code() < 120,
        "!(envVar.SetValueType( valueType) ).IsError()", kSource, 401);
    SgbAssert(
        envVar.SetUnit(mUnit).Code() < 120, "!(envVar.SetUnit( LPCTSTR(mUnit)) ).IsError()", kSource, 402);
    SgbAssert(envVar.SetMinMax(mMinimum, mMaximum).Code() < 120,
        "!(envVar.SetMinMax( mMinimum, mMaximum) ).IsError()", kSource, 403);
    SgbAssert(envVar.SetStartupValue(mStartupValue).Code() < 120,
        "!(envVar.SetStartupValue( mStartupValue) ).IsError()", kSource, 404);
    SgbAssert(envVar.SetSize(mSize).Code() < 120, "!(envVar.SetSize( mSize) ).IsError()", kSource, 405);
    SgbAssert(envVar.SetAccess(EnvVarAccessOf(mAccessText)).Code() < 120,
        "!(envVar.SetAccess( access) ).IsError()", kSource, 406);
    // The table is not attached here. The caller receives only its displayed name, which is the
    // text for no table when none is chosen.
    valueTableText = mValueTableText;
}

} // namespace editor
