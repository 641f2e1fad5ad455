/*
 * Edits a 29-bit extended CAN identifier by its parts, in two modal dialogs, and reads the network
 * setting for the ARINC 825 RCI bit size. The ARINC 825 dialog keeps one identifier object:
 * FillList turns its fields into rows, and EditField parses what was entered, stores it if it fits
 * and refills the list. The Qb dialog splits the identifier into four numbers in SetExtId, shows
 * them in text boxes, and joins them again when its data exchange saves. Both take the identifier
 * through a setter, which belongs before the dialog is shown because the controls are filled from
 * it.
 */
#include "editor/msgsheet/id_dialogs.h"

#include "editor/adapters/network_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/msgsheet/message_id_text.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/extended_id_qb.h"
#include "editor/validate/validation_result.h"

#include "mfc/data_exchange.h"
#include "mfc/grid_list_ctrl.h"
#include "platform/ui/ui.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cctype>
#include <cstdio>

namespace editor {
namespace {

/// The text up to its first blank or "-" as a whole number: "0x" and hexadecimal digits in
/// hexadecimal mode, decimal digits otherwise.
bool readFieldNumber(const std::string& entry, bool hex, std::uint64_t& value)
{
    // A list entry such as "3 - Name" is cut to "3" here, so typed text and chosen entries share
    // one parser. Text that starts with a blank or a minus sign becomes empty and is refused
    // below.
    const std::string text = entry.substr(0, entry.find_first_of(" -"));
    std::size_t at = 0;
    if (hex) {
        // At least one digit must follow the prefix, and only a lower-case x is accepted, which is
        // how ValueFormat writes it. In hexadecimal mode a plain "12" is therefore refused.
        if (text.size() < 3 || text[0] != '0' || text[1] != 'x')
            return false;
        at = 2;
    }
    if (at >= text.size())
        return false;
    value = 0;
    for (; at < text.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (hex ? !std::isxdigit(c) : !std::isdigit(c))
            return false;
        const unsigned digit = std::isdigit(c) ? c - '0' : static_cast<unsigned>(std::tolower(c) - 'a' + 10);
        value = value * (hex ? 16u : 10u) + digit;
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is,
        // and callers can cast the result to 32 bits without loss.
        if (value > 0xFFFFFFFFull)
            return false;
    }
    return true;
}

std::string replacePlaceholders(std::string text, const std::string& first, const std::string& second)
{
    // Each pass searches from the start again. The first argument has by then replaced the first
    // "%s", so the second argument lands on the next one. An argument without a placeholder left
    // for it is dropped.
    for (const std::string* argument : { &first, &second })
        if (const auto at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, *argument);
    return text;
}

} // namespace

int GetArinc825RciBitSize(VSgbDatabase& database)
{
    const VNetworkAd* network = database.GetFirstNetwork();
    VAttrDefAd* definition = database.FindAttrDef("A825RCIBitSize");
    if (!network || !definition)
        return 2;
    const double value = AttributeNumberOf(*network, *definition);
    // The range is tested on the floating-point value before the cast: 2.5 is rejected instead of
    // being cut to 2, while 1.5 passes and gives 1.
    if (value >= 0 && value <= 2)
        return static_cast<int>(value);
    const double fallback = definition->GetNumberValue();
    if (fallback >= 0 && fallback <= 2)
        return static_cast<int>(fallback);
    return 2;
}

// ---- ARINC 825

VSgbARINC825ExtIDDlg::VSgbARINC825ExtIDDlg(int rciBitCount, int version, bool editable, wxWindow* parent)
    : CDialog(kTemplateId, parent)
    , mCanId(0, version, rciBitCount)
    , mEditable(editable)
    , mVersion(version)
    , mRciBitCount(rciBitCount)
{
    SetCaption("ARINC825 CAN-ID");
    mCreateStyle |= wxRESIZE_BORDER;
}

std::string VSgbARINC825ExtIDDlg::ValueFormat(std::uint32_t value) const
{
    // The longest results, "0xFFFFFFFF" and "4294967295", have ten characters and fit. Number
    // format 2 means hexadecimal here and in EditField; the two must agree, or the dialog would
    // refuse the values it shows itself.
    char text[16];
    std::snprintf(text, sizeof text, GetNumberFormat() == 2 ? "0x%X" : "%u", value);
    return text;
}

void VSgbARINC825ExtIDDlg::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    mFieldList = new CGridListCtrlEx(this, kFieldList, wxDefaultPosition, wxSize(420, 230));
    mFieldList->SetMinSize(wxSize(420, 230));
    sizer->Add(mFieldList, 1, wxEXPAND | wxALL, 7);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, kHelp, "&Help"));
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizerAndFit(sizer);
    SetMinSize(wxSize(440, 300));
    // Only the value column can be edited. The row's item data holds the field kind, which decides
    // between a drop-down of named values and a free text cell.
    mFieldList->onBeginLabelEdit = [this](int row, int column, const std::string& text) {
        if (!mEditable || column != 1)
            return;
        const int kind = static_cast<int>(mFieldList->GetItemData(row));
        const std::vector<std::string> choices = FieldChoices(kind);
        if (choices.empty())
            mFieldList->StartCellEdit(row, column, text);
        else
            mFieldList->StartCellChoice(row, column, choices, text);
    };
    // A null text leaves the identifier alone. The kind is read from the row before EditField
    // runs, because a successful edit deletes and rebuilds the rows. The label edit is ended
    // whether the value was taken or refused.
    mFieldList->onEndLabelEdit = [this](int row, int column, const std::string* text) {
        if (column == 1 && text)
            EditField(static_cast<int>(mFieldList->GetItemData(row)), *text);
        mFieldList->EndListLabelEdit();
    };
}

bool VSgbARINC825ExtIDDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    mFieldList->SetGridStyle();
    // Both columns must exist before FillList, which writes the value text into column 1.
    mFieldList->InsertColumn(0, "Name", 100);
    mFieldList->InsertColumn(1, VResString(33333).str(), 300);
    mFieldList->Enable(mEditable);
    FillList();
    mFieldList->SetFocus();
    if (mFieldList->GetItemCount() > 0)
        mFieldList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return true;
}

void VSgbARINC825ExtIDDlg::FillList()
{
    if (!mFieldList)
        return;
    // The selection is remembered by field kind and not by row number, so it returns to the same
    // field after the rebuild even if that field's row has moved. With nothing selected, -1 is
    // remembered.
    const int selected = mFieldList->GetNextSelectedItem(-1);
    const std::intptr_t remembered = selected >= 0 ? mFieldList->GetItemData(selected) : -1;
    mFieldList->DeleteAllItems();
    int row = 0;
    for (int kind : mCanId.GetFieldKinds()) {
        std::string name;
        mCanId.GetFieldName(kind, name);
        std::uint32_t value = 0;
        mCanId.GetFieldValue(kind, value);
        std::string valueName;
        mCanId.GetValueName(kind, value, valueName);
        std::string text = ValueFormat(value);
        if (!valueName.empty())
            text += " - " + valueName;
        const int item = mFieldList->InsertItem(row++, name);
        mFieldList->SetItemText(item, 1, text);
        mFieldList->SetItemData(item, kind);
        if (kind == remembered)
            mFieldList->SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

std::vector<std::string> VSgbARINC825ExtIDDlg::FieldChoices(int kind) const
{
    std::vector<std::string> choices;
    if (!mCanId.IsNamedField(kind))
        return choices;
    Arinc825Id::NameTable table;
    mCanId.GetValueNames(kind, table);
    // The number comes first and is followed by a blank, the form readFieldNumber needs to get the
    // value back out of a chosen entry.
    for (const auto& [value, text] : table)
        choices.push_back(ValueFormat(value) + " - " + text);
    return choices;
}

bool VSgbARINC825ExtIDDlg::EditField(int kind, const std::string& text)
{
    std::uint32_t largest = 0;
    std::uint64_t value = 0;
    const bool number = readFieldNumber(text, GetNumberFormat() == 2, value);
    // The limit is only asked for once the text has parsed, so the cast never sees a value beyond
    // 32 bits.
    const bool fits = number && mCanId.FieldValueFits(kind, static_cast<std::uint32_t>(value), largest);
    if (!fits) {
        // Text that is not a number skipped the call above and left largest at 0. Asking again
        // with 0 obtains the maximum for the message in that case too.
        mCanId.FieldValueFits(kind, 0, largest);
        platform::ui::messageBox(replacePlaceholders(VResString(34624).str(), ValueFormat(0), ValueFormat(largest)), {},
            platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        return false;
    }
    mCanId.SetFieldValue(kind, static_cast<std::uint32_t>(value));
    // Refilling updates the value's name as well as its number and puts numbers typed in another
    // spelling, such as leading zeros, into the standard form.
    FillList();
    return true;
}

// ---- Qb

VSgbQbExtendedIdDlg::VSgbQbExtendedIdDlg(bool editable, bool priorityEditable, wxWindow* parent)
    : CDialog(kTemplateId, parent)
    , mEditable(editable)
    , mPriorityEditable(priorityEditable)
{
    SetCaption("CAN-ID");
}

void VSgbQbExtendedIdDlg::SetExtId(std::uint32_t id)
{
    // Bits 26 to 28 hold the priority, 13 to 25 the parameter id, 8 to 12 the reserved part and 0
    // to 7 the source id. For example, 0x0C00A122 splits into priority 3, parameter 5, reserved 1
    // and source 0x22. The identifier is also kept whole, so GetExtId returns it as given until a
    // save recomposes it.
    mExtendedId = id;
    mPriority = (id >> 26) & 7u;
    mParamId = (id >> 13) & 0x1FFFu;
    mSourceId = id & 0xFFu;
    mReserved = (id >> 8) & 0x1Fu;
}

wxTextCtrl* VSgbQbExtendedIdDlg::Edit(int id) const
{
    // Gives null when the id is absent or belongs to another kind of control. The methods below
    // use the result directly, so CreateControls has to make a text control for each of the four
    // ids.
    return dynamic_cast<wxTextCtrl*>(FindWindow(id));
}

void VSgbQbExtendedIdDlg::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* fields = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> edits[] = { { kPriority, "Priority:" }, { kParamId, "Parameter-Id:" },
        { kReserved, "Reserved:" }, { kSourceId, "Source-Id:" } };
    for (const auto& [id, label] : edits) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(this, wxID_ANY, label));
        column->Add(new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(90, -1)));
        fields->Add(column, 0, wxRIGHT, 7);
    }
    sizer->Add(fields, 0, wxALL, 7);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, kHelp, "Help"));
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizerAndFit(sizer);
}

bool VSgbQbExtendedIdDlg::OnInitDialog()
{
    Edit(kPriority)->Enable(mEditable && mPriorityEditable);
    Edit(kParamId)->Enable(mEditable);
    // Source id and reserved part are shown for information and stay disabled even in an editable
    // dialog. The priority needs both flags.
    Edit(kSourceId)->Enable(false);
    Edit(kReserved)->Enable(false);
    CDialog::OnInitDialog();
    Edit(kParamId)->SetFocus();
    return true;
}

void VSgbQbExtendedIdDlg::DoDataExchange(CDataExchange* pDX)
{
    const int format = GetNumberFormat();
    // Ties each control to its member and its validator, so loading and saving walk the same
    // table. Its order is also the order in which fields are checked on saving.
    struct Field
    {
        int id;
        std::uint32_t* value;
        VValidationResult (*check)(unsigned long);
    };
    const Field fields[] = { { kPriority, &mPriority, &ValidatePriority }, { kParamId, &mParamId, &ValidateParamId },
        { kSourceId, &mSourceId, &ValidateSourceId }, { kReserved, &mReserved, &ValidateReserved } };
    if (!pDX->m_bSaveAndValidate) {
        // ChangeValue sets the text without sending a text-changed event, unlike SetValue.
        for (const Field& field : fields)
            Edit(field.id)->ChangeValue(wxString::FromUTF8(FormatIdValue(*field.value, format)));
        return;
    }
    for (const Field& field : fields) {
        // Names the control before its text is read and checked, so that a failed check refers to
        // this field. Disabled fields are read back and validated as well.
        pDX->PrepareEditCtrl(field.id);
        const auto value = static_cast<std::uint32_t>(ReadIdText(Edit(field.id)->GetValue().utf8_string(), format));
        const VValidationResult check = field.check(value);
        if (check.Code() != 0)
            VValidationResultSet::CheckInDDX(*pDX, field.id, VValidationResultSet(check));
        *field.value = value;
    }
    // The reverse of SetExtId, done after the loop so that it joins four values that have all been
    // through their checks. The masks stop an oversized part from spilling into its neighbour.
    // Changing the parameter of 0x0C00A122 from 5 to 6 gives 0x0C00C122.
    mExtendedId = ((mPriority & 7u) << 26) | ((mParamId & 0x1FFFu) << 13) | ((mReserved & 0x1Fu) << 8) | (mSourceId & 0xFFu);
}

} // namespace editor
