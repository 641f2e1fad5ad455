/*
 * Edits the definition of one signal: name, length, byte order, value type, scaling, range,
 * initial value, unit and value table. The constructor copies the signal into members,
 * DoDataExchange moves them to the controls, SaveAndCheck reads the controls back and validates
 * them, and WriteToSignal puts the members into a signal the caller hands over. The value type
 * steers nearly everything: which fields are shown and enabled, how texts are read and which
 * checks run. Lengths are held in the unit the type is shown in and multiplied into bits where
 * bits are needed. The packet flag, the sub-signal list and the value table pointer can be shared
 * with the caller, and the handlers write through them at once, before anything is stored.
 */
#include "editor/sigsheet/signal_definition_page.h"
#include "editor/gui/dialog_units.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/exchange/dialog_exchange.h"
#include "editor/gui/link_controls.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/sheets/name_checks.h"
#include "editor/sigsheet/signal_ranges.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/string_util.h"
#include "editor/viewdata/signal_views.h"

#include "platform/ui/ui.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/odcombo.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace editor {

namespace {

constexpr char kDefinitionSource[] = "Dialogs\\SgbSignalDialog";

wxPoint definitionAt(int x, int y)
{
    return DialogPoint(x, y);
}

wxSize definitionSize(int width, int height)
{
    return DialogSize(width, height);
}

/// Checks one code on a control: information and warnings ask, errors fail the exchange.
void checkDefinitionCode(CDataExchange* pDX, int controlId, int code)
{
    // Code 0 means nothing to report, so the exchange is not bothered with it.
    if (code != 0)
        VValidationResultSet::CheckInDDX(*pDX, controlId, VValidationResultSet(VValidationResult(code)));
}

} // namespace

// Makes its own view of the same signal instead of keeping the caller's. Where the caller passes
// no packet flag or no sub-signal list, the pointers go to members of the page, so later code can
// dereference both without a test. A null valueTable is allowed and is tested at each use.
VSgbSignalDialog::VSgbSignalDialog(VSgbViewSignal& view, VValueTableAd** valueTable, SubsignalList* subsignals,
    bool* isPacket, unsigned captionId, bool modifiable)
    : VSgbPropertyPage(kTemplateId, captionId)
    , mViewSignal(std::make_unique<VSgbViewSignal>(view.GetData(), view.GetDocument(), 30))
    , mValueTable(valueTable)
    , mModifiable(modifiable && view.CheckModifiable(-1).Type() == 0)
    , mIsPacket(isPacket ? isPacket : &mOwnIsPacket)
    , mSubsignals(subsignals ? subsignals : &mOwnSubsignals)
{
    Construct();
}

// Takes just the document from the given view, and the signal separately. Packet flag and
// sub-signal list are the page's own here, shared with nobody. mModifiable asks mViewSignal, so
// mViewSignal has to be declared before it in the class: members are initialised in the order of
// declaration.
VSgbSignalDialog::VSgbSignalDialog(
    VSgbViewDataRoot& view, VSignalAd& signal, VValueTableAd** valueTable, unsigned captionId, bool modifiable)
    : VSgbPropertyPage(kTemplateId, captionId)
    , mViewSignal(std::make_unique<VSgbViewSignal>(signal, view.GetDocument(), 30))
    , mValueTable(valueTable)
    , mModifiable(modifiable && mViewSignal->CheckModifiable(-1).Type() == 0)
    , mIsPacket(&mOwnIsPacket)
    , mSubsignals(&mOwnSubsignals)
{
    Construct();
}

// the sheet and its pages end together: nothing is detached
VSgbSignalDialog::~VSgbSignalDialog() = default;

void VSgbSignalDialog::Construct()
{
    // "Definition" is a fallback for when the caption id gave the base no caption.
    if (GetCaption().empty())
        SetCaption("Definition");
    AddControl(kName, kSizeX);
    AddControl(kValueTable, kSizeX);
    // Without a linked table the name is text 33336, the same text OnInitDialog puts into the
    // first entry of the table choice.
    const VValueTableAd* linked = mValueTable ? *mValueTable : nullptr;
    ReadFromSignal(mViewSignal->GetData(), linked ? linked->GetName() : VResString(33336).str());
}

void VSgbSignalDialog::ReadFromSignal(const VSignalAd& signal, const std::string& valueTableName)
{
    mName = signal.GetName();
    mBitsize = signal.GetBitsize();
    mFixBitsize = signal.GetBitsize();
    mByteOrderText = signal.GetByteOrder() == 1 ? "Motorola" : "Intel";
    const int type = signal.GetValueType();
    mValueTypeName = ValueTypeText(type);
    mInitialValue = signal.GetInitialValue();
    mFactor = signal.GetFactor();
    mOffset = signal.GetOffset();
    mMinimum = signal.GetMinimum();
    mMaximum = signal.GetMaximum();
    mUnit = signal.GetUnit();
    mValueTableName = valueTableName;
    // Reduces the value to 0 or 1, which is also the index in the choice of "false" and "true".
    mInitialBoolVal = mInitialValue != 0 ? 1 : 0;
    // Turns the stored bits into the shown length. A type of fixed length keeps its real size in
    // mFixBitsize, and mBitsize is merely set to 1. A type counted in larger units is divided: 32
    // bits with a unit of 8 are shown as 4. For the rest the bit size stands as read above.
    if (IsFixedLengthType(type)) {
        mFixBitsize = FixedLengthOf(type);
        mBitsize = 1;
    } else if (LengthUnitBits(type) > 1) {
        mBitsize = signal.GetBitsize() / LengthUnitBits(type);
    }
}

void VSgbSignalDialog::CreateControls()
{
    wxWindow* page = GetSafeWnd();
    auto label = [page](const char* text, int x, int y, int width = 50) {
        return new wxStaticText(page, wxID_ANY, text, definitionAt(x, y), definitionSize(width, 8));
    };
    auto edit = [page](int id, int x, int y, int width) {
        return new wxTextCtrl(page, id, wxEmptyString, definitionAt(x, y), wxSize(definitionSize(width, 0).x, -1));
    };
    auto choice = [page](int id, int x, int y, int width) {
        return new wxChoice(page, id, definitionAt(x, y), wxSize(definitionSize(width, 0).x, -1));
    };
    // left: labels at 7, fields at 62; right: labels at 132, fields at 176
    label("Name:", 7, 9);
    edit(kName, 62, 6, 164);
    new wxStaticText(page, kLengthLabel, "Length [Bit]:", definitionAt(7, 26), definitionSize(54, 8));
    edit(kLength, 62, 23, 40);
    // Occupies the same place as the length field; UpdateControls shows one of the two. It is
    // never enabled, since its number follows from the type.
    edit(kFixedLength, 62, 23, 40)->Enable(false);
    label("Unit:", 132, 26, 38);
    edit(kUnit, 176, 23, 50);
    label("Byte Order:", 7, 43);
    choice(kByteOrder, 62, 40, 90);
    label("Value Type:", 7, 60);
    choice(kValueType, 62, 57, 90);
    new CTextLink(page, kInitialLink, "Init. Value:", definitionAt(7, 77), definitionSize(54, 8));
    edit(kInitialValue, 62, 74, 70);
    // Shares its place with the initial value's text field in the same way: boolean signals show
    // this choice, the others the text field.
    choice(kBoolInitial, 62, 74, 70);
    label("Factor:", 7, 94);
    edit(kFactor, 62, 91, 70);
    label("Offset:", 132, 94, 38);
    edit(kOffset, 176, 91, 50);
    label("Minimum:", 7, 111);
    edit(kMinimum, 62, 108, 70);
    label("Maximum:", 131, 111, 44);
    edit(kMaximum, 176, 108, 50);
    new wxButton(page, kCalculate, "Calculate minimum and maximum", definitionAt(62, 125), definitionSize(164, 14));
    label("Value Table:", 7, 146);
    new wxOwnerDrawnComboBox(page, kValueTable, wxEmptyString, definitionAt(62, 143),
        wxSize(definitionSize(164, 0).x, -1), 0, nullptr, wxCB_READONLY);

    // SetValue sends wxEVT_TEXT just as typing does. Without the test for a running exchange,
    // loading the fields from the members would mark the page as modified.
    for (int id : { kName, kLength, kInitialValue, kFactor, kMinimum, kOffset, kMaximum, kUnit })
        page->FindWindow(id)->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (!IsExchanging())
                SetModified(1);
        });
    Choice(kByteOrder)->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnByteOrderChanged(); });
    Choice(kValueType)->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnValueTypeChanged(); });
    TableChoice()->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnValueTableChanged(); });
    // Stores the choice at once, because SaveAndCheck takes a boolean's initial value from
    // mInitialBoolVal and does not look at this control again.
    Choice(kBoolInitial)->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int selection = Choice(kBoolInitial)->GetSelection();
        mInitialBoolVal = selection == 1 ? 1 : 0;
        SetModified(1);
    });
    page->FindWindow(kCalculate)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCalculateMinMax(); });
    page->Bind(EVT_SGB_LINK_CLICKED, [this](wxCommandEvent& event) {
        if (event.GetId() == kInitialLink)
            OnInitialValueNote();
    });
}

// This lookup and the ones below give null before the page has a window or when the id belongs to
// another kind of control.
wxTextCtrl* VSgbSignalDialog::Edit(int id) const
{
    return GetSafeWnd() ? dynamic_cast<wxTextCtrl*>(GetSafeWnd()->FindWindow(id)) : nullptr;
}

wxChoice* VSgbSignalDialog::Choice(int id) const
{
    return GetSafeWnd() ? dynamic_cast<wxChoice*>(GetSafeWnd()->FindWindow(id)) : nullptr;
}

wxOwnerDrawnComboBox* VSgbSignalDialog::TableChoice() const
{
    return GetSafeWnd() ? dynamic_cast<wxOwnerDrawnComboBox*>(GetSafeWnd()->FindWindow(kValueTable)) : nullptr;
}

wxStaticText* VSgbSignalDialog::LengthLabelControl() const
{
    return GetSafeWnd() ? dynamic_cast<wxStaticText*>(GetSafeWnd()->FindWindow(kLengthLabel)) : nullptr;
}

// Needs a selected entry, for it asserts otherwise. Code that may run before the choices are
// filled goes through GetValueType, which tests the selection first.
std::string VSgbSignalDialog::SelectedText(int id) const
{
    wxChoice* combo = Choice(id);
    SgbAssert(combo != nullptr, "pCombo", kDefinitionSource, 600);
    const int selection = combo->GetSelection();
    SgbAssert(selection != -1, "nSel != (-1)", kDefinitionSource, 602);
    return combo->GetString(static_cast<unsigned>(selection)).ToStdString();
}

// Uses SetValue, so the field reports a change: called outside an exchange, it also marks the page
// as modified for the fields bound in CreateControls.
void VSgbSignalDialog::SetEditText(int id, const std::string& text)
{
    wxTextCtrl* edit = Edit(id);
    SgbAssert(edit != nullptr, "pEdit", kDefinitionSource, 610);
    edit->SetValue(text);
}

// Fills the choices, then exchanges again. The second exchange is needed because the base's first
// one found empty choices, in which neither the byte order nor the type could be selected.
bool VSgbSignalDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    VSgbDatabase& database = mViewSignal->GetDatabase();
    Choice(kByteOrder)->Append("Intel");
    Choice(kByteOrder)->Append("Motorola");
    for (int type : OfferedValueTypes(database.ProviderCanSave(), UsesExtendedValueTypes(database)))
        Choice(kValueType)->Append(ValueTypeText(type));
    wxOwnerDrawnComboBox* tables = TableChoice();
    SgbAssert(tables->Append(VResString(33336).str()) != -1, "mValueTableCtrl.AddString(VResString(33336)) != (-1)",
        kDefinitionSource, 330);
    // mTableEntries runs parallel to the entries of the table choice: index 0 is "no table" and
    // holds null, index 3 is the third table by name. Both must be extended together, because
    // SaveAndCheck turns the selected index straight into a pointer.
    mTableEntries.assign(1, nullptr);
    std::vector<VValueTableAd*> sorted(database.GetValueTableList().begin(), database.GetValueTableList().end());
    // Sorts a copy, so the order of the database's own list is not touched.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const VValueTableAd* a, const VValueTableAd* b) { return a->GetName() < b->GetName(); });
    mValueTableIdx = 0;
    for (VValueTableAd* table : sorted) {
        std::string text = table->GetName();
        // The usage is appended to the shown text, which therefore can differ from the table's
        // name. This is another reason to find a table by its index.
        const std::string usage = database.GetValueTableUsage(table->GetDbID()->id);
        if (!usage.empty())
            text += " (" + usage + ")";
        tables->Append(text);
        mTableEntries.push_back(table);
        if (mValueTable && *mValueTable == table)
            mValueTableIdx = static_cast<int>(mTableEntries.size()) - 1;
    }
    Choice(kBoolInitial)->Append("false");
    Choice(kBoolInitial)->Append("true");
    const int limit = GetMaxSignalNameLen();
    // Sets a maximum only for a positive limit other than 32; with 32, or with no positive limit,
    // the field is left as created.
    if (limit != 32 && limit > 0)
        Edit(kName)->SetMaxLength(static_cast<unsigned long>(limit));
    const int type = ValueTypeFromText(mValueTypeName);
    UpdateControls(type);
    LengthLabelControl()->SetLabel(LengthLabel(type));
    UpdateData(false);
    *mIsPacket = type == kValuePacket;
    // OnValueTypeChanged compares with this to recognise that a packet is being turned into
    // something else.
    mLastValueType = type;
    // the base's first exchange fills the fields outside IsExchanging: nothing was edited yet
    SetModified(0);
    return true;
}

bool VSgbSignalDialog::OnSetActive()
{
    // OnInitDialog has just filled the controls when the page is first activated. Later
    // activations fill them again, mainly because a packet's length follows from the sub-signal
    // list, which other pages edit.
    if (!mFirstActivation && GetSafeWnd())
        UpdateData(false);
    mFirstActivation = false;
    return VSgbPropertyPage::OnSetActive();
}

// The one answer to whether the initial value may be edited. UpdateControls, SaveAndCheck and
// WriteToSignal all ask here, so the field, its check and its storing stay in step.
bool VSgbSignalDialog::InitEditable() const
{
    return mModifiable;
}

int VSgbSignalDialog::GetValueType() const
{
    // The control's selection wins over the member, which may lag behind until the next save;
    // before the choices are filled the member's text is used.
    if (Choice(kValueType) && Choice(kValueType)->GetSelection() != -1)
        return ValueTypeFromText(SelectedText(kValueType));
    return ValueTypeFromText(mValueTypeName);
}

void VSgbSignalDialog::ShowFixedLength(int valueType)
{
    if (!IsFixedLengthType(valueType))
        return;
    mFixBitsize = FixedLengthOf(valueType);
    SetEditText(kFixedLength, std::to_string(mFixBitsize));
}

// Works in two steps: first the state common to all types, then the switch, which takes away what
// a type has no use for. The order matters, as the first step would enable those fields again.
// Since it sets every field anew, it can be called after any change of type.
void VSgbSignalDialog::UpdateControls(int valueType)
{
    SgbAssert(valueType >= 0 && valueType <= kValueBcdUnsigned, "0", kDefinitionSource, 420);
    wxWindow* page = GetSafeWnd();
    const bool editable = mModifiable;
    const bool initEditable = InitEditable();
    const bool fixed = IsFixedLengthType(valueType);
    auto enable = [page](int id, bool on) { page->FindWindow(id)->Enable(on); };
    auto show = [page](int id, bool on) { page->FindWindow(id)->Show(on); };
    for (int id : { kName, kByteOrder, kValueType, kUnit, kCalculate })
        enable(id, editable);
    enable(kLength, editable && !fixed);
    enable(kFixedLength, false);
    enable(kInitialValue, initEditable);
    for (int id : { kFactor, kOffset, kMinimum, kMaximum, kValueTable })
        enable(id, editable);
    ShowFixedLength(valueType);
    show(kFixedLength, fixed);
    show(kLength, !fixed);
    LengthLabelControl()->SetLabel(LengthLabel(valueType));
    const bool boolean = valueType == kValueBoolean;
    show(kBoolInitial, boolean);
    show(kInitialValue, !boolean);
    switch (valueType) {
    case kValueSigned:
    // Plain integers use all fields, so the common state stands.
    case kValueUnsigned:
        break;
    case kValueFloat:
    case kValueDouble:
    case kValueBcdSigned:
    case kValueBcdUnsigned:
        enable(kValueTable, false);
        break;
    case kValueBoolean:
        for (int id : { kFactor, kOffset, kMinimum, kMaximum, kValueTable })
            enable(id, false);
        // The text field for the initial value is hidden for a boolean; this choice stands in for
        // it and follows the same permission.
        enable(kBoolInitial, initEditable);
        break;
    case kValueAscii:
    case kValueUnicode:
        for (int id : { kFactor, kOffset, kMinimum, kMaximum, kInitialValue, kValueTable })
            enable(id, false);
        break;
    case kValueBcd:
        // Factor and offset are fixed to 1 and 0 by OnValueTypeChanged, but range, initial value
        // and table stay open.
        enable(kFactor, false);
        enable(kOffset, false);
        break;
    case kValuePacket:
        // A packet has no value of its own, and its length comes from its sub-signals, so the
        // length field is closed as well.
        for (int id : { kFactor, kOffset, kMinimum, kMaximum, kInitialValue, kValueTable, kUnit, kLength })
            enable(id, false);
        break;
    default:
        break;
    }
}

// Takes the byte order from mByteOrderText, not from the control. Whoever reacts to a new byte
// order has to update that member first, as OnByteOrderChanged does.
int VSgbSignalDialog::ComputePacketLength() const
{
    return SubsignalUsedBits(*mSubsignals, mByteOrderText == "Motorola" ? 1 : 0);
}

void VSgbSignalDialog::OnValueTypeChanged()
{
    if (IsExchanging())
        return;
    const int type = ValueTypeFromText(SelectedText(kValueType));
    // Leaving the packet type gives up the sub-signals, so the user is asked if there are any.
    // Saying no puts the choice back and returns before the members, the flag or mLastValueType
    // have changed; SetStringSelection sends no event, so this handler is not entered again.
    if (mLastValueType == kValuePacket && type != kValuePacket) {
        if (!mSubsignals->empty()) {
            const int answer = platform::ui::messageBox(VResString(33901).str(), {},
                platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
            if (answer != platform::ui::IDYES) {
                Choice(kValueType)->SetStringSelection(ValueTypeText(kValuePacket));
                return;
            }
            // The list holds a reference to each member, which has to be given back before the
            // pointers are dropped by clear.
            for (VSignalSubsignalAd* member : *mSubsignals)
                member->Release();
        }
        mSubsignals->clear();
        // The packet's computed length means nothing for the new type, so the length starts again
        // at 8, in whatever unit that type uses.
        mBitsize = 8;
        SetEditText(kLength, "8");
    }
    // Becoming a packet resets what a packet does not have: table, range, scaling, initial value
    // and unit. Member and field are set side by side, since SaveAndCheck does not read most of
    // these fields for a packet and the members would otherwise keep the old numbers. The caller's
    // value table pointer is cleared at once too.
    if (type == kValuePacket) {
        mBitsize = 0;
        SetEditText(kLength, "0");
        if (mValueTable)
            *mValueTable = nullptr;
        mValueTableIdx = 0;
        TableChoice()->SetSelection(0);
        mMaximum = mMinimum = mOffset = 0;
        SetEditText(kMaximum, "0");
        SetEditText(kMinimum, "0");
        SetEditText(kOffset, "0");
        mFactor = 1;
        SetEditText(kFactor, "1");
        mInitialValue = 0;
        SetEditText(kInitialValue, "0");
        mUnit.clear();
        SetEditText(kUnit, "");
    }
    // Set only now, after the question above, so that a refused change still counts as a packet
    // the next time.
    mLastValueType = type;
    mValueTypeName = ValueTypeText(type);
    ShowFixedLength(type);
    // For these two types the factor and offset fields are disabled and not read on saving. The
    // values must therefore be settled here, in the members as well as on the page.
    if (type == kValueBcd || type == kValueBoolean) {
        mFactor = 1;
        SetEditText(kFactor, "1");
        mOffset = 0;
        SetEditText(kOffset, "0");
    }
    // A boolean's range is closed to editing too and is always 0 to 1.
    if (type == kValueBoolean) {
        mMinimum = 0;
        SetEditText(kMinimum, "0");
        mMaximum = 1;
        SetEditText(kMaximum, "1");
    }
    UpdateControls(type);
    SetModified(1);
    *mIsPacket = type == kValuePacket;
}

void VSgbSignalDialog::OnByteOrderChanged()
{
    if (IsExchanging())
        return;
    // Stored before the length is computed, because ComputePacketLength reads this member; in the
    // other order the length would be that of the old byte order.
    mByteOrderText = SelectedText(kByteOrder);
    if (GetValueType() == kValuePacket)
        SetEditText(kLength, FormatPageNumber(ComputePacketLength()));
    SetModified(1);
    // Told last, when the page already holds the new byte order; having no listener is fine.
    if (mByteOrderListener)
        mByteOrderListener->OnSignalByteOrderChanged(mByteOrderText);
}

void VSgbSignalDialog::OnValueTableChanged()
{
    if (IsExchanging())
        return;
    // Runs the full save with all its checks, which also takes the chosen table over into the
    // caller's pointer where the type uses one.
    UpdateData(true);
    UpdateControls(GetValueType());
    SetModified(1);
}

void VSgbSignalDialog::OnCalculateMinMax()
{
    SgbAssert(GetSafeWnd() && GetSafeWnd()->FindWindow(kCalculate), "pBtn", kDefinitionSource, 700);
    // Calculates from the texts now in the controls, not from the members, so numbers typed but
    // not yet saved count. If no result can be formed, minimum and maximum keep their texts.
    // Writing them marks the page as modified through the fields' text events.
    const int type = ValueTypeFromText(SelectedText(kValueType));
    const std::optional<VMinMaxTexts> texts = CalculateMinMaxTexts(type, Edit(kLength)->GetValue().ToStdString(),
        Edit(kFactor)->GetValue().ToStdString(), Edit(kOffset)->GetValue().ToStdString());
    if (!texts)
        return;
    SetEditText(kMinimum, texts->minimum);
    SetEditText(kMaximum, texts->maximum);
}

void VSgbSignalDialog::OnInitialValueNote()
{
    const std::string& attribute = GetSgbProfile().GetAttrSigInitialStartValue();
    std::string text;
    if (GetSgbProfile().IsPropsFromUserAttrs() && !attribute.empty()) {
        text = VResString(34380).str();
        // Each marker is replaced once, where it first occurs, and skipped if the text does not
        // contain it. The second text is appended after the loop, so markers in it would not be
        // touched.
        for (const char* marker : { "<VarArg1>", "<VarArg2>" }) {
            const std::size_t at = text.find(marker);
            if (at != std::string::npos)
                text.replace(at, std::char_traits<char>::length(marker), attribute);
        }
        text += VResString(34381).str();
    } else {
        text = VResString(34378).str() + VResString(34379).str();
    }
    platform::ui::messageBox(text, VResString(33313).str(), platform::ui::MB_OK);
}

void VSgbSignalDialog::SetInitialValuePublisher(IInitialValuePublisher* publisher)
{
    // Passing null just forgets the publisher, after which SaveAndCheck publishes nothing.
    mInitialValuePublisher = publisher;
    if (publisher)
        publisher->Attach(this);
}

void VSgbSignalDialog::OnInitialValueChanged(double raw)
{
    // The publisher deals in raw values, while the page holds physical ones, so the value is
    // converted with this page's factor and offset. SaveAndCheck does the reverse when it
    // publishes. Only the members change here; the controls follow at the next exchange towards
    // them.
    mInitialValue = PhysicalFromRaw(raw, mFactor, mOffset);
    mInitialBoolVal = mInitialValue != 0 ? 1 : 0;
}

bool VSgbSignalDialog::AttachValidationObserver(IValidationObserver* observer)
{
    // There is room for one observer: a second is refused until the first is detached.
    if (mValidationObserver)
        return false;
    mValidationObserver = observer;
    return true;
}

bool VSgbSignalDialog::DetachValidationObserver(IValidationObserver* observer)
{
    // Only the observer that is attached can detach itself; another one gets false and changes
    // nothing.
    if (mValidationObserver != observer)
        return false;
    mValidationObserver = nullptr;
    return true;
}

void VSgbSignalDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    // The direction from members to controls. Nothing is validated on this way.
    if (!pDX->m_bSaveAndValidate) {
        const int type = ValueTypeFromText(mValueTypeName);
        DDX_SignalName(pDX, kName, mName, false);
        SetEditText(kFixedLength, std::to_string(mFixBitsize));
        // Recomputed at each load, because the sub-signal list can have changed since the last
        // one.
        if (type == kValuePacket)
            mBitsize = ComputePacketLength();
        SetEditText(kLength, std::to_string(mBitsize));
        // BCD numbers have a text form of their own, which ReadBcdValue reads back on saving.
        // Using the plain number format here would break that pair.
        const bool bcd = type == kValueBcd;
        SetEditText(kInitialValue, bcd ? FormatBcdValue(mInitialValue) : FormatPageNumber(mInitialValue));
        SetEditText(kFactor, FormatPageNumber(mFactor));
        SetEditText(kOffset, FormatPageNumber(mOffset));
        SetEditText(kMinimum, bcd ? FormatBcdValue(mMinimum) : FormatPageNumber(mMinimum));
        SetEditText(kMaximum, bcd ? FormatBcdValue(mMaximum) : FormatPageNumber(mMaximum));
        Choice(kByteOrder)->SetStringSelection(mByteOrderText);
        Choice(kValueType)->SetStringSelection(mValueTypeName);
        // the base's first exchange comes before the tables are listed
        if (mValueTableIdx >= 0 && static_cast<unsigned>(mValueTableIdx) < TableChoice()->GetCount())
            TableChoice()->SetSelection(mValueTableIdx);
        Choice(kBoolInitial)->SetSelection(mInitialBoolVal);
        SetEditText(kUnit, mUnit);
        return;
    }
    SaveAndCheck(pDX);
}

// Reads the type early, because it decides which of the other fields are read at all and which
// checks follow. Members are overwritten as the fields are read, so after a failed check some
// already hold the new input. The caller's value table and the publisher are served from here as
// well, but the signal itself is not written.
void VSgbSignalDialog::SaveAndCheck(CDataExchange* pDX)
{
    DDX_SignalName(pDX, kName, mName, true);
    mByteOrderText = SelectedText(kByteOrder) == "Motorola" ? "Motorola" : "Intel";
    mValueTypeName = SelectedText(kValueType);
    const int type = ValueTypeFromText(mValueTypeName);
    DDX_EditText(pDX, kUnit, mUnit);
    DDV_Unit(pDX, kUnit, mUnit);
    const int tableIndex = TableChoice()->GetSelection();
    mValueTableName = tableIndex >= 0 ? TableChoice()->GetString(static_cast<unsigned>(tableIndex)).ToStdString()
                                      : std::string();
    // Fixed lengths follow from the type and packet lengths from the sub-signals; neither is
    // typed, so their length field is not read.
    if (!IsFixedLengthType(type) && type != kValuePacket) {
        const std::string text = TrimSpaces(Edit(kLength)->GetValue().ToStdString());
        pDX->PrepareEditCtrl(kLength);
        std::uint32_t bits = 0;
        const bool read = ReadWholeNumber(text, 0, true, bits);
        // Reads the 32 bits back as a signed number: 0xFFFFFFFF becomes -1, so the length check
        // sees a negative length and not 4294967295.
        const long length = static_cast<std::int32_t>(bits);
        if (!read) {
            platform::ui::messageBox("Please enter an integer.", {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
            pDX->Fail();
        }
        // The settings can switch the length checks off; the typed length is taken over either
        // way. This check works in the unit shown on the page, the later ones in bits.
        if (GetValidateSignalLen())
            checkDefinitionCode(pDX, kLength, CheckShownLength(type, length));
        mBitsize = static_cast<int>(length);
    }
    // True for the integer, floating point and signed or unsigned BCD types, whose fields hold
    // plain numbers. For the rest the members keep their values here; kValueBcd has its fields
    // read in its own branch of the switch.
    const bool numbers = type != kValueAscii && type != kValueBoolean && type != kValueBcd && type != kValueUnicode
        && type != kValuePacket;
    if (numbers) {
        DDX_Double(pDX, kFactor, mFactor);
        DDX_Double(pDX, kOffset, mOffset);
        DDX_Double(pDX, kMinimum, mMinimum);
        DDX_Double(pDX, kMaximum, mMaximum);
        DDX_Double(pDX, kInitialValue, mInitialValue);
    }
    // No selection counts as index 0, which is "no table" and stores null. Text and packet types
    // do not call this, so the caller's pointer stays as it is for them.
    auto takeValueTable = [this, tableIndex]() {
        mValueTableIdx = tableIndex < 0 ? 0 : tableIndex;
        if (mValueTable)
            *mValueTable = mTableEntries.at(static_cast<std::size_t>(mValueTableIdx));
    };
    VSgbDatabase& database = mViewSignal->GetDatabase();
    // Converts the shown length to bits: 4 units of 8 bits make 32. For types of fixed length
    // mBitsize is no real size, which is why the check of the initial value uses mFixBitsize for
    // them.
    const int bits = mBitsize * LengthUnitBits(type);
    const bool initEditable = InitEditable();
    // Judges the initial value and then either accepts, warns or refuses. It reads the members, so
    // each branch must have filled them before the call. The attribute's range is checked only if
    // the value has no error so far, and only with a factor other than 0, as the raw value cannot
    // be derived without one.
    auto checkInitial = [&]() {
        if (!initEditable)
            return;
        std::vector<long long> table;
        const bool hasTable = database.GetLinkedValueTable(mViewSignal->GetData(), table);
        VValidationResultSet result = CheckInitialValue(mInitialValue, mMinimum, mMaximum, mOffset, mFactor,
            IsFixedLengthType(type) ? mFixBitsize : bits, type, hasTable ? &table : nullptr);
        // Where the start-value attribute keeps it, the raw value must fit the attribute's range.
        if (const VAttrDefAd* def = database.InitialValueAttrDef(); def && result.Type() < 120 && mFactor != 0)
            result.Append(VValidationResultSet(VAttrValAd::ValidateNumberValue(
                *def, RawFromPhysical(mInitialValue, mFactor, mOffset), def->GetName())));
        if (result.Type() == 0)
            return;
        const VSignalAd& stored = mViewSignal->GetData();
        // A file that keeps no initial value (no start-value definition, no column for it) has none
        // to judge until one is typed: the value shown is no value of the file's.
        if (!database.InitialValueAttrDef() && database.KeepsInitialValueInAttribute()
            && mInitialValue == stored.GetInitialValue())
            return;
        // The stored signal as it is, its initial value and what that is judged by unchanged, is only
        // warned about: the sheet of such a signal still closes. A range, factor, offset, length or
        // type changed on the page judges the value anew, as a typed one.
        const bool asStored = mInitialValue == stored.GetInitialValue() && mMinimum == stored.GetMinimum()
            && mMaximum == stored.GetMaximum() && mFactor == stored.GetFactor() && mOffset == stored.GetOffset()
            && type == stored.GetValueType() && (IsFixedLengthType(type) ? mFixBitsize : bits) == stored.GetBitsize();
        // The whole set must agree for the milder treatment; a new factor alone is enough to have
        // the same initial value refused.
        if (asStored) {
            VValidationResultSet::CheckAllInDDX(*pDX, kInitialValue, result);
            return;
        }
        // A typed initial value the signal cannot take is refused whatever its code: its box has OK
        // only and the field keeps the focus.
        pDX->PrepareEditCtrl(kInitialValue);
        platform::ui::messageBox(result.ValidationResult().GetExplanation(true, true), {},
            platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        pDX->Fail();
    };
    switch (type) {
    case kValueSigned:
    case kValueUnsigned:
    case kValueBcdSigned:
    case kValueBcdUnsigned:
        takeValueTable();
        checkDefinitionCode(pDX, kValueType, CheckValueType(type));
        if (GetValidateSignalLen())
            checkDefinitionCode(pDX, kLength, CheckSignalLength(bits, type));
        checkDefinitionCode(pDX, kFactor, CheckFactor(mFactor, type, bits, database));
        checkDefinitionCode(pDX, kOffset, CheckOffset(mOffset, type, bits, database));
        // Equal limits are accepted; only a minimum above the maximum is reported, on the
        // maximum's field.
        checkDefinitionCode(pDX, kMaximum, mMinimum > mMaximum ? 196 : 0);
        checkInitial();
        // Published after the checks of this branch, as a raw value. The page passes itself along,
        // so the publisher can tell who sent it.
        if (initEditable && mInitialValuePublisher)
            mInitialValuePublisher->PublishInitialValue(RawFromPhysical(mInitialValue, mFactor, mOffset), this);
        break;
    // The length is fixed by the type, so no length check is needed here.
    case kValueFloat:
    case kValueDouble:
        takeValueTable();
        checkDefinitionCode(pDX, kValueType, CheckValueType(type));
        checkDefinitionCode(pDX, kFactor, CheckFactor(mFactor, type, bits, database));
        checkDefinitionCode(pDX, kMaximum, mMinimum > mMaximum ? 196 : 0);
        checkInitial();
        break;
    case kValueBoolean:
        takeValueTable();
        checkDefinitionCode(pDX, kValueType, CheckValueType(type));
        // The initial value comes from the choice and must be set before checkInitial, which reads
        // mInitialValue.
        mInitialValue = mInitialBoolVal;
        checkInitial();
        break;
    case kValueAscii:
        // The check counts in bits while the page shows the length in the type's unit, so the code
        // is translated before it is reported.
        if (GetValidateSignalLen())
            checkDefinitionCode(pDX, kLength, LengthCodeInPageUnit(CheckSignalLength(bits, type)));
        break;
    case kValueUnicode:
        if (GetValidateSignalLen())
            checkDefinitionCode(pDX, kLength, LengthCodeInPageUnit(CheckSignalLength(bits, type)));
        break;
    case kValueBcd: {
        // Three fields are read by the same steps: the arrays pair each control with the member
        // its number goes to. The typed length limits what ReadBcdValue accepts, which is why the
        // length had to be read before.
        double* targets[] = { &mInitialValue, &mMinimum, &mMaximum };
        const int ids[] = { kInitialValue, kMinimum, kMaximum };
        for (int i = 0; i < 3; ++i) {
            const std::string text = TrimSpaces(Edit(ids[i])->GetValue().ToStdString());
            double value = 0;
            const int code = ReadBcdValue(text, mBitsize, value);
            if (code != 0) {
                VValidationResult result(code);
                // This code's message takes the length as a parameter; the other codes do without
                // one.
                if (code == 182)
                    result.AddParam(mBitsize);
                pDX->PrepareEditCtrl(ids[i]);
                VValidationResultSet::CheckInDDX(*pDX, ids[i], VValidationResultSet(result));
            }
            *targets[i] = value;
        }
        takeValueTable();
        if (GetValidateSignalLen())
            checkDefinitionCode(pDX, kLength, LengthCodeInPageUnit(CheckSignalLength(bits, type)));
        checkInitial();
        break;
    }
    default:
        break;
    }
    // Both places that set the fixed length, ReadFromSignal and ShowFixedLength, take it from the
    // type. The assertion catches a type changed without it.
    if (IsFixedLengthType(type))
        SgbAssert(mFixBitsize == FixedLengthOf(type), "kFloatSignalLen == mFixBitsize", kDefinitionSource, 980);
    // Comes last, when the page's own checks are done and the members hold the new values.
    if (mValidationObserver) {
        const VValidationResultSet result = mValidationObserver->ValidateObject();
        if (result.Type() != 0)
            VValidationResultSet::CheckInDDX(*pDX, kValueType, result);
    }
}

// Writes the members, not the controls, so a successful save exchange has to come before it. The
// target may be another signal than the one the page was opened with.
void VSgbSignalDialog::WriteToSignal(VSignalAd& signal, std::string& valueTableName)
{
    const int type = ValueTypeFromText(mValueTypeName);
    // Computed once more, since the sub-signals may have been edited on another page after this
    // one was last filled.
    if (type == kValuePacket)
        mBitsize = ComputePacketLength();
    int bits = mBitsize * LengthUnitBits(type);
    double initial = mInitialValue;
    if (IsFixedLengthType(type)) {
        SgbAssert(mFixBitsize == FixedLengthOf(type), "kFloatSignalLen == mFixBitsize", kDefinitionSource, 1010);
        // Replaces the product above, which is no real length for these types.
        bits = mFixBitsize;
    }
    if (type == kValueBoolean) {
        SgbAssert(mInitialBoolVal == 0 || mInitialBoolVal == 1, "0 == mInitialBoolVal || 1 == mInitialBoolVal",
            kDefinitionSource, 1015);
        initial = mInitialBoolVal;
    }
    // The setters are called inside the argument of SgbAssert, here and below. They do the actual
    // storing, so the argument must be evaluated in every build; an assertion that drops it would
    // leave the signal unchanged. Results below 120 pass, so warnings do not stop the writing.
    SgbAssert(signal.SetName(mName).Type() < 120, "!signal.SetName(mName).IsError()", kDefinitionSource, 1020);
    SgbAssert(signal.SetValuetype(type).Code() < 120, "!signal.SetValuetype(valuetype).IsError()", kDefinitionSource, 1021);
    SgbAssert(signal.SetByteorder(mByteOrderText == "Motorola" ? 1 : 0).Code() < 120,
        "!signal.SetByteorder(byteorder).IsError()", kDefinitionSource, 1022);
    SgbAssert(signal.SetBitsize(bits).Code() < 120, "!signal.SetBitsize(bitsize).IsError()", kDefinitionSource, 1023);
    SgbAssert(signal.SetMinMaxValue(mMinimum, mMaximum).Code() < 120,
        "!signal.SetMinMaxValue(minValue, maxValue).IsError()", kDefinitionSource, 1024);
    SgbAssert(signal.SetFormulaFactor(mFactor).Code() < 120, "!signal.SetFormulaFactor(formulaFactor).IsError()",
        kDefinitionSource, 1025);
    SgbAssert(signal.SetFormulaOffset(mOffset).Code() < 120, "!signal.SetFormulaOffset(formulaOffset).IsError()",
        kDefinitionSource, 1026);
    // Without permission to edit it, the signal keeps the initial value it has.
    if (InitEditable())
        SgbAssert(signal.SetInitialValue(initial).Type() < 120, "!signal.SetInitialValue(initialValue).IsError()",
            kDefinitionSource, 1028);
    SgbAssert(signal.SetUnit(mUnit).Code() < 120, "!signal.SetUnit(unit).IsError()", kDefinitionSource, 1030);
    // The table is handed back as text only; this method does not link it to the signal.
    valueTableName = mValueTableName;
}

} // namespace editor
