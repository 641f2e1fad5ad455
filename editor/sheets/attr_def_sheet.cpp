/*
 * Edits one attribute definition in a modal property sheet with a page for the definition and a
 * page for its comment. The definition page copies the view's data into members when it is built,
 * and DoDataExchange moves them to and from the controls, keeping the checks of the whole
 * definition for a full saving pass. The value type steers the page: it decides which of the
 * overlapping controls are shown, how the range is read and which default is written.
 * WriteToAdapter works from the members, not the controls, so a saving exchange has to come before
 * it.
 */
#include "editor/sheets/attr_def_sheet.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/data/database.h"
#include "editor/exchange/dialog_exchange.h"
#include "editor/globals/code_texts.h"
#include "editor/settings/accessors.h"
#include "editor/sheets/internal/apply_entity.h"
#include "editor/sheets/internal/page_layout.h"
#include "editor/sheets/name_checks.h"
#include "editor/sheets/sheet_rules.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/attr_def_views.h"

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

namespace editor {

namespace {

constexpr char kPageSource[] = "Dialogs\\SgbAttrDefDialog";
constexpr char kAttrDefSheetSource[] = "Dialogs\\SgbAttrDefSheet";

// The page's order of object types; each is offered when the database may hold its definitions.
constexpr int kObjectTypeOrder[] = { 0, 2, 4, 6, 8, 10, 20, 1, 13, 3, 5, 21, 35, 34, 33, 7, 9 };

// With nothing selected, saving yields an empty text. Loading clears the selection when the list
// lacks the text, so a value that is not offered shows as blank instead of leaving the former
// entry selected.
void exchangeChoice(CDataExchange* pDX, wxChoice* choice, std::string& text)
{
    if (!choice)
        return;
    if (pDX->m_bSaveAndValidate)
        text = choice->GetStringSelection().utf8_string();
    else if (!choice->SetStringSelection(wxString::FromUTF8(text)))
        choice->SetSelection(wxNOT_FOUND);
}

// Judges one result of the saving checks on the control.
void judge(CDataExchange* pDX, int controlId, const VValidationResult& result)
{
    if (result.Code() != 0)
        VValidationResultSet::CheckInDDX(*pDX, controlId, VValidationResultSet(result));
}

// A setter may report a code up to 119 without tripping the assertion; 120 trips it. The line is a
// fixed number from the caller and does not follow the position in this source.
void assertSet(const VValidationResult& result, const char* call, int line)
{
    SgbAssert(result.Code() < 120, call, kPageSource, line);
}

} // namespace

VSgbAttrDefDialog::VSgbAttrDefDialog(VSgbViewAttrDef& view)
    : VSgbPropertyPage(kTemplateId)
    , mView(&view)
{
    SetCaption("Definition");
    const VAttrDefAd& definition = view.GetData();
    mAttrDefName = definition.GetName();
    mEnumValues = definition.GetEnumValuesText();
    mObjectType = editor::GetObjectTypeText(definition.GetAttrObjectType());
    mValueType = GetAttrValueTypeText(definition.GetValueType());
    mMaximum = definition.GetMaximum();
    mMinimum = definition.GetMinimum();
    // One default member at most is filled, the one for the current value type; the others keep
    // their initial 0 or empty text until the type is switched.
    switch (definition.GetValueType()) {
    case AttrValueType_Integer:
        mDefaultInt = static_cast<std::int32_t>(definition.GetNumberValue());
        break;
    case AttrValueType_Float:
        mDefaultDouble = definition.GetNumberValue();
        break;
    case AttrValueType_Hex:
        // The step through a signed 64-bit integer keeps the whole unsigned 32-bit range and gives
        // negative numbers a defined result: 4294967295.0 becomes 0xFFFFFFFF, and so does -1.0.
        // Casting a negative double straight to an unsigned type is undefined.
        mDefaultHex = static_cast<std::uint32_t>(static_cast<std::int64_t>(definition.GetNumberValue()));
        break;
    case AttrValueType_Enum:
        mDefaultEnum = definition.GetDefaultValueText(false);
        break;
    case AttrValueType_String:
    case AttrValueType_File:
        mDefaultString = definition.GetDefaultString();
        break;
    default:
        break;
    }
}

// Filters kObjectTypeOrder and keeps its order. OnInitDialog fills the list from the result and
// the saving checks ask for it again, so both follow the same rule.
std::vector<int> VSgbAttrDefDialog::OfferedObjectTypes() const
{
    std::vector<int> offered;
    for (int type : kObjectTypeOrder)
        if (IsAttrDefObjectType(type, mView->GetDatabase()))
            offered.push_back(type);
    return offered;
}

// Gives null before the page window exists or when the id belongs to no choice control.
// exchangeChoice skips a null control; the other callers use the result directly and need
// CreateControls to have run.
wxChoice* VSgbAttrDefDialog::Choice(int id) const
{
    return GetSafeWnd() ? dynamic_cast<wxChoice*>(GetSafeWnd()->FindWindow(id)) : nullptr;
}

void VSgbAttrDefDialog::CreateControls()
{
    using sheet_layout::Position;
    using sheet_layout::Size;
    wxWindow* page = GetSafeWnd();
    new wxStaticText(page, wxID_ANY, "Name:", Position(7, 10), Size(50, 8));
    new wxTextCtrl(page, kName, wxEmptyString, Position(62, 7), Size(133, 14));
    new wxStaticText(page, wxID_ANY, "Object Type:", Position(7, 32), Size(50, 8));
    new wxChoice(page, kObjectType, Position(62, 29), wxSize(Size(133, 14).x, -1));
    new wxStaticText(page, wxID_ANY, "Value Type:", Position(7, 54), Size(50, 8));
    new wxChoice(page, kValueType, Position(62, 51), wxSize(Size(133, 14).x, -1));
    new wxStaticText(page, kDefaultLabel, "Default:", Position(7, 76), Size(50, 8));
    // The five default controls lie on one spot, and the value range covers the minimum and
    // maximum. UpdateControls sorts this out by showing one default at most and either the range
    // or the value list.
    new wxTextCtrl(page, kDefaultInt, wxEmptyString, Position(62, 73), Size(133, 14));
    new wxTextCtrl(page, kDefaultHex, wxEmptyString, Position(62, 73), Size(133, 14));
    new wxTextCtrl(page, kDefaultFloat, wxEmptyString, Position(62, 73), Size(133, 14));
    new wxTextCtrl(page, kDefaultString, wxEmptyString, Position(62, 73), Size(133, 14));
    new wxChoice(page, kDefaultEnum, Position(62, 73), wxSize(Size(133, 14).x, -1));
    new wxStaticText(page, kMinimumLabel, "Minimum:", Position(7, 98), Size(50, 8));
    new wxTextCtrl(page, kMinimum, wxEmptyString, Position(62, 95), Size(133, 14));
    new wxStaticText(page, kMaximumLabel, "Maximum:", Position(7, 120), Size(50, 8));
    new wxTextCtrl(page, kMaximum, wxEmptyString, Position(62, 117), Size(133, 14));
    new wxStaticText(page, kValueRangeLabel, "Value Range:", Position(7, 98), Size(50, 8));
    new wxTextCtrl(page, kValueRange, wxEmptyString, Position(62, 95), Size(133, 66), wxTE_MULTILINE);

    // Setting a text control from code raises wxEVT_TEXT too, so without the IsExchanging test
    // merely loading the page would mark it as changed.
    const auto markModified = [this](wxCommandEvent&) {
        if (!IsExchanging())
            SetModified(1);
    };
    for (int id : { kName, kMinimum, kMaximum, kDefaultString, kDefaultInt, kDefaultFloat, kDefaultHex })
        page->FindWindow(id)->Bind(wxEVT_TEXT, markModified);
    Choice(kDefaultEnum)->Bind(wxEVT_CHOICE, markModified);
    Choice(kObjectType)->Bind(wxEVT_CHOICE, markModified);
    Choice(kValueType)->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnValueTypeChanged(); });
    page->FindWindow(kValueRange)->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!IsExchanging())
            OnValueRangeChanged();
    });
}

bool VSgbAttrDefDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    // The lists are filled before UpdateData(false) because exchangeChoice selects by text:
    // against an empty list the stored types and the enumeration default would find no match and
    // show blank.
    wxChoice* objectTypes = Choice(kObjectType);
    for (int type : OfferedObjectTypes())
        objectTypes->Append(wxString::FromUTF8(editor::GetObjectTypeText(type)));
    wxChoice* valueTypes = Choice(kValueType);
    for (const std::string* text : GetAttrValueTypes(mView->GetDatabase()))
        valueTypes->Append(wxString::FromUTF8(*text));
    wxChoice* enumDefaults = Choice(kDefaultEnum);
    for (const std::string& value : mView->GetData().GetEnumValueList())
        enumDefaults->Append(wxString::FromUTF8(value));
    UpdateData(false);
    UpdateControls();
    return true;
}

// Goes by mValueType, not by the selection on screen, so after a change of the choice the data
// must be exchanged first.
void VSgbAttrDefDialog::UpdateControls()
{
    wxWindow* page = GetSafeWnd();
    if (!page)
        return;
    const int valueType = mValueType.empty() ? -2 : GetAttrValueTypeFromText(mValueType);
    int defaultControl = kDefaultString;
    bool defaultShown = true;
    bool range = false;
    bool values = false;
    // Types without a case, String among them, keep the initial setting: the text field with its
    // label, no range and no value list.
    switch (valueType) {
    case AttrValueType_Integer:
        defaultControl = kDefaultInt;
        range = true;
        break;
    case AttrValueType_Float:
        defaultControl = kDefaultFloat;
        range = true;
        break;
    case AttrValueType_Enum:
        defaultControl = kDefaultEnum;
        values = true;
        break;
    case AttrValueType_Hex:
        defaultControl = kDefaultHex;
        range = true;
        break;
    case AttrValueType_File:
        // None of the default controls has the id 0, so the loop below hides all five.
        defaultControl = 0;
        defaultShown = false;
        break;
    default:
        break;
    }
    for (int id : { kDefaultInt, kDefaultHex, kDefaultFloat, kDefaultString, kDefaultEnum })
        page->FindWindow(id)->Show(id == defaultControl);
    page->FindWindow(kDefaultLabel)->Show(defaultShown);
    for (int id : { kMinimumLabel, kMinimum, kMaximumLabel, kMaximum })
        page->FindWindow(id)->Show(range);
    page->FindWindow(kValueRangeLabel)->Show(values);
    page->FindWindow(kValueRange)->Show(values);

    // The numbers pick the part of the definition: 0 object type, 1 name, 2 value type, 3 minimum,
    // 4 maximum, 5 default and value range. The sheet's constructors use 6 for the comment. A
    // result type of 0 means the part may be changed.
    const auto modifiable = [this](int field) { return mView->CheckModifiable(field).Type() == 0; };
    const bool defaults = modifiable(5);
    page->FindWindow(kObjectType)->Enable(modifiable(0) && !mLocked);
    page->FindWindow(kValueType)->Enable(modifiable(2) && !mLocked);
    // The text field is also shown for types the switch above does not know, so being visible is
    // not enough: it is enabled for String alone.
    page->FindWindow(kDefaultString)->Enable(defaults && valueType == AttrValueType_String);
    page->FindWindow(kName)->Enable(modifiable(1));
    for (int id : { kDefaultInt, kDefaultHex, kDefaultFloat, kDefaultEnum })
        page->FindWindow(id)->Enable(defaults);
    auto* valueRange = dynamic_cast<wxTextCtrl*>(page->FindWindow(kValueRange));
    valueRange->SetEditable(defaults);
    valueRange->Enable(defaults);
    page->FindWindow(kMinimum)->Enable(modifiable(3));
    page->FindWindow(kMaximum)->Enable(modifiable(4));
}

// The read comes first because UpdateControls depends on the new mValueType. The write at the end
// shows the numbers again in the format that belongs to the new type.
void VSgbAttrDefDialog::OnValueTypeChanged()
{
    if (IsExchanging())
        return;
    UpdateData(true);
    UpdateControls();
    SetModified(1);
    UpdateData(false);
}

// Reads the control directly, so mEnumValues keeps its former text until the next exchange.
void VSgbAttrDefDialog::OnValueRangeChanged()
{
    wxWindow* page = GetSafeWnd();
    const std::string text = dynamic_cast<wxTextCtrl*>(page->FindWindow(kValueRange))->GetValue().utf8_string();
    wxChoice* defaults = Choice(kDefaultEnum);
    // The selection is kept by position, not by value. With B chosen in A, B, C the index is 1;
    // putting X in front leaves index 1, which is now A. Cutting the list to one value selects
    // nothing, as 1 is not below 1. Without an earlier selection the first value is taken, if
    // there is one.
    int selected = defaults->GetSelection();
    defaults->Clear();
    for (const std::string& value : SplitValueRange(text))
        defaults->Append(wxString::FromUTF8(value));
    if (selected == wxNOT_FOUND)
        selected = 0;
    if (selected < static_cast<int>(defaults->GetCount()))
        defaults->SetSelection(selected);
    SetModified(1);
}

// The direction comes from pDX and the depth from full. Without full the exchange ends after the
// range, so unfinished input is moved without steps 4 and 5.
void VSgbAttrDefDialog::DoDataExchange(CDataExchange* pDX, bool full)
{
    const bool save = pDX->m_bSaveAndValidate;
    // 1: the texts and the choices
    if (full)
        DDX_AttrDefName(pDX, kName, mAttrDefName, mView->GetDatabase(), &mView->GetData());
    else
        DDX_EditText(pDX, kName, mAttrDefName);
    DDX_EditText(pDX, kValueRange, mEnumValues);
    exchangeChoice(pDX, Choice(kObjectType), mObjectType);
    exchangeChoice(pDX, Choice(kValueType), mValueType);
    DDX_EditText(pDX, kDefaultString, mDefaultString);
    exchangeChoice(pDX, Choice(kDefaultEnum), mDefaultEnum);
    // 2: the defaults, each in the format its field shows (the fields of the other value types keep
    // their numbers while the type is switched)
    const int intMode = GetIntAttribDisplayFormat() ? 1 : GetNumberFormat();
    const int hexMode = GetHexAttribDisplayFormat() ? 2 : GetNumberFormat();
    DDX_Number(pDX, kDefaultInt, mDefaultInt, intMode);
    DDX_Number(pDX, kDefaultHex, mDefaultHex, hexMode);
    DDX_Double(pDX, kDefaultFloat, mDefaultDouble);
    // 3: the range by the value type
    const int valueType = GetAttrValueTypeFromText(mValueType);
    if (valueType == AttrValueType_Integer) {
        const int mode = intMode;
        // The range passes through whole numbers in both directions, so even loading drops a
        // fraction: a minimum of 2.7 is shown as 2 and mMinimum becomes 2.0. WriteToAdapter then
        // sees a difference from the stored 2.7 and writes the range.
        long minimum = static_cast<long>(mMinimum);
        long maximum = static_cast<long>(mMaximum);
        DDX_Number(pDX, kMinimum, minimum, mode);
        DDX_Number(pDX, kMaximum, maximum, mode);
        mMinimum = static_cast<double>(minimum);
        mMaximum = static_cast<double>(maximum);
    } else if (valueType == AttrValueType_Hex) {
        const int mode = hexMode;
        // Takes the same route as the default in the constructor. The bound returns to the member
        // as an unsigned number, so -1.0 turns into 4294967295.0.
        unsigned long minimum = static_cast<unsigned long>(static_cast<std::uint32_t>(static_cast<std::int64_t>(mMinimum)));
        unsigned long maximum = static_cast<unsigned long>(static_cast<std::uint32_t>(static_cast<std::int64_t>(mMaximum)));
        DDX_Number(pDX, kMinimum, minimum, mode);
        DDX_Number(pDX, kMaximum, maximum, mode);
        mMinimum = static_cast<double>(minimum);
        mMaximum = static_cast<double>(maximum);
    } else if (valueType == AttrValueType_Float) {
        DDX_Double(pDX, kMaximum, mMaximum);
        DDX_Double(pDX, kMinimum, mMinimum);
    }
    if (!full)
        return;
    // 4: the text checks (while loading a failure only beeps)
    DDV_Text(pDX, kValueRange, mEnumValues);
    DDV_Text(pDX, kDefaultString, mDefaultString);
    if (!save)
        return;
    // 5: the checks of the whole definition, each on its control
    const int objectType = GetObjectTypeFromText(mObjectType);
    const std::vector<int> offered = OfferedObjectTypes();
    // -1 is let past the list so that ValidateAttrObjectType decides on it; another type that is
    // not offered gets the unexpected-case error without being validated.
    const bool allowed = objectType == -1 || std::find(offered.begin(), offered.end(), objectType) != offered.end();
    judge(pDX, kObjectType, VValidationResult(allowed ? ValidateAttrObjectType(objectType, mView->GetDatabase())
                                                      : VValidationResult::RuntimeError_UnexpectedCase));
    judge(pDX, kValueType, VValidationResult(ValidateAttrValueType(valueType)));
    // Runs for all value types. Where step 3 exchanged no range, the numbers judged are those from
    // the definition or from an earlier type.
    judge(pDX, kMinimumLabel, VValidationResult(CheckMinMax(mMinimum, mMaximum)));
    switch (valueType) {
    case AttrValueType_Integer:
        judge(pDX, kDefaultInt, CheckValueInRange(mMinimum, mMaximum, mDefaultInt, mAttrDefName));
        break;
    case AttrValueType_Float:
        judge(pDX, kDefaultFloat, CheckValueInRange(mMinimum, mMaximum, mDefaultDouble, mAttrDefName));
        break;
    case AttrValueType_Hex:
        judge(pDX, kDefaultHex, CheckValueInRange(mMinimum, mMaximum, static_cast<double>(mDefaultHex), mAttrDefName));
        break;
    case AttrValueType_Enum:
        // An enumeration needs both a value text and a chosen default. A missing list is reported
        // as 15 on the range field, a missing default as 16 on the default list.
        if (mEnumValues.empty())
            judge(pDX, kValueRange, VValidationResult(15));
        if (mDefaultEnum.empty())
            judge(pDX, kDefaultEnum, VValidationResult(16));
        break;
    default:
        break;
    }
}

void VSgbAttrDefDialog::WriteToAdapter(VAttrDefAd& attrDef) const
{
    const int valueType = GetAttrValueTypeFromText(mValueType);
    // Must be taken before SetValueType below. Afterwards the types would be compared when already
    // equal, and a switch of type would no longer force the range and the enumeration values to be
    // written.
    const bool sameType = valueType == attrDef.GetValueType();
    assertSet(attrDef.SetName(mAttrDefName).ValidationResult(), "!(attrDef.SetName( LPCTSTR(mAttrDefName) ) ).IsError()", 610);
    assertSet(attrDef.SetObjectType(GetObjectTypeFromText(mObjectType)), "!(attrDef.SetObjectType( objectType ) ).IsError()", 612);
    assertSet(attrDef.SetValueType(valueType), "!(attrDef.SetValueType( valueType) ).IsError()", 614);
    // A definition read from a file leaves the columns its type has no use for empty; the page shows
    // them as 0 and "", which are written only when the type or the value changed.
    if (!sameType || mMinimum != attrDef.GetMinimum() || mMaximum != attrDef.GetMaximum())
        assertSet(attrDef.SetMinMax(mMinimum, mMaximum), "!(attrDef.SetMinMax( mMinimum, mMaximum ) ).IsError()", 616);
    // The comparison uses the text after ValueRangeForRow, the form that would be stored, not the
    // text as typed.
    const std::string enumValues = ValueRangeForRow(mEnumValues);
    if (!sameType || enumValues != attrDef.GetEnumValuesText())
        assertSet(attrDef.SetEnumValues(enumValues), "!(attrDef.SetEnumValues( LPCTSTR( mEnumValues ))).IsError()", 618);
    // Unlike the range, the default is written without a comparison. File has no case, so no
    // default is written for it here, although the constructor loads one into mDefaultString.
    switch (valueType) {
    case AttrValueType_Integer:
        assertSet(attrDef.SetNumberValue(mDefaultInt), "!(attrDef.SetNumberValue(mDefaultInt)).IsError()", 622);
        break;
    case AttrValueType_Float:
        assertSet(attrDef.SetNumberValue(mDefaultDouble), "!(attrDef.SetNumberValue( mDefaultDouble )).IsError()", 625);
        break;
    case AttrValueType_Hex:
        assertSet(attrDef.SetNumberValue(static_cast<double>(mDefaultHex)), "!(attrDef.SetNumberValue( mDefaultHex)).IsError()", 628);
        break;
    case AttrValueType_String:
        assertSet(attrDef.SetValue(mDefaultString), "!(attrDef.SetValue( LPCTSTR( mDefaultString ))).IsError()", 631);
        break;
    case AttrValueType_Enum:
        attrDef.SetValue(mDefaultEnum);
        break;
    default:
        break;
    }
}

// The pages are members handed over by address, and the sheet keeps a pointer to the view, so the
// view must outlive the sheet. The other constructor differs in the caption alone, an id instead
// of a text; a page added in one belongs in both.
VSgbAttrDefSheet::VSgbAttrDefSheet(VSgbViewAttrDef& view, const std::string& caption, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mViewAttrDef(&view)
    , mDefinition(view)
    , mComment(view, view.CheckModifiable(6).Type() == 0 && !view.GetDatabase().ProviderCanSave())
{
    AddPage(&mDefinition);
    AddPage(&mComment);
}

VSgbAttrDefSheet::VSgbAttrDefSheet(VSgbViewAttrDef& view, unsigned captionId, wxWindow* parent, unsigned firstPage,
    VSgbDoneCommands* doneCommands)
    : VSgbEntitySheet(view.GetDocument(), captionId, parent, firstPage, doneCommands)
    , mViewAttrDef(&view)
    , mDefinition(view)
    , mComment(view, view.CheckModifiable(6).Type() == 0 && !view.GetDatabase().ProviderCanSave())
{
    AddPage(&mDefinition);
    AddPage(&mComment);
}

// The lambda fills the copy that ApplyEntity hands it and does not touch the view's own data. The
// comment is set just when its text differs, so an untouched one causes no write.
VValidationResultSet VSgbAttrDefSheet::ApplyChanges()
{
    return sheet_apply::ApplyEntity(
        *this, mViewAttrDef->GetData(),
        [this](VAttrDefAd& newAttrDef) {
            mDefinition.WriteToAdapter(newAttrDef);
            if (mComment.GetText() != newAttrDef.GetComment())
                newAttrDef.SetComment(mComment.GetText());
        },
        { &mDefinition, &mComment }, "GetDocument().AssignObject(mViewAttrDef.GetData(), newAttrDef, doneCommands)",
        kAttrDefSheetSource, 140);
}

int OpenAttrDefSheet(VSgbViewAttrDef& view, VSgbDoneCommands* handedIn)
{
    // The inner block ends the sheet's life before the change flags are cleared, so whatever its
    // destruction does comes before the clearing.
    int answer = IDCANCEL;
    {
        VSgbAttrDefSheet sheet(view, ObjectSheetCaption(33266, view.GetAdName()), nullptr, 0, handedIn);
        answer = RunObjectSheet(sheet);
    }
    view.GetDatabase().ClearChangeFlags();
    return answer;
}

int OpenAttrDefSheet(VSgbDatabaseDocument& document, VAttrDefAd& definition, VSgbDoneCommands* handedIn)
{
    // The view may live in this stack frame because the sheet that points to it is gone when the
    // call below returns.
    VSgbViewAttrDef view(definition, document, 30);
    return OpenAttrDefSheet(view, handedIn);
}

} // namespace editor
