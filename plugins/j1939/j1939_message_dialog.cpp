#include "plugins/j1939/j1939_message_dialog.h"

#include "plugins/j1939/j1939_help.h"

#include "plugins/j1939/j1939_id.h"
#include "plugins/j1939/j1939_texts.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdio>
#include <vector>

namespace j1939 {

namespace {

constexpr unsigned kNoRewriteFlags = 0x3E;

wxString wide(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

std::string narrow(const wxString& text)
{
    return std::string(text.utf8_str());
}

} // namespace

NumberEdit::NumberEdit(wxWindow* parent, wxWindowID id, unsigned flags)
    : wxTextCtrl(parent, id, {}, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER)
    , mFlags(flags)
    , mBase((flags & 1) ? 10 : 0)
{
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent& event) {
        Rewrite(mBase);
        if (onLeave)
            onLeave();
        // then Return presses the dialog's default button, as in any field
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        LeaveField();
    });
}

void NumberEdit::SetBase(int base)
{
    if (base != 0)
        Rewrite(base);
    mBase = base;
}

void NumberEdit::Rewrite(int targetBase)
{
    if (mFlags & kNoRewriteFlags)
        return;
    const std::string before = narrow(GetValue());
    const std::string after = RewriteEditText(before, mBase, targetBase, mUpperCase);
    if (after != before)
        ChangeValue(wide(after));
}

void NumberEdit::LeaveField()
{
    Rewrite(mBase);
    if (onLeave)
        onLeave();
}

NumberCombo::NumberCombo(wxWindow* parent, wxWindowID id, int mode, int zeroFill)
    : wxComboBox(parent, id, {}, wxDefaultPosition, wxSize(190, -1), 0, nullptr, wxCB_DROPDOWN)
    , mMode(mode)
    , mZeroFill(zeroFill)
    , mBase((mode & 2) ? 10 : 0)
{
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        if (onValue)
            onValue();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        LeaveField();
    });
}

void NumberCombo::SetBase(int base)
{
    if (base != 10 && base != 16)
        base = 0;
    if (base != 0 && base != mBase && (mBase == 10 || mBase == 16)) {
        int selected = GetSelection();
        const std::string text = narrow(GetValue());
        if (selected == wxNOT_FOUND) {
            for (unsigned i = 0; i < GetCount(); ++i)
                if (!text.empty() && narrow(GetString(i)).rfind(text, 0) == 0) {
                    selected = static_cast<int>(i);
                    break;
                }
        }
        for (unsigned i = 0; i < GetCount(); ++i)
            SetString(i, wide(RewriteEntryText(narrow(GetString(i)), mBase, base, mZeroFill, mUpperCase)));
        if (selected != wxNOT_FOUND)
            SetSelection(selected);
        else
            ChangeValue(wide(RewriteEntryText(text, mBase, base, mZeroFill, mUpperCase)));
    }
    mBase = base;
}

void NumberCombo::LeaveField()
{
    const std::string text = narrow(GetValue());
    const int selected = GetSelection();
    if (selected != wxNOT_FOUND && narrow(GetString(static_cast<unsigned>(selected))) == text)
        return;
    std::vector<std::string> entries;
    for (unsigned i = 0; i < GetCount(); ++i)
        entries.push_back(narrow(GetString(i)));
    int match = -1;
    if (mMode == 2) {
        match = MatchNumberEntry(entries, text, mBase);
    } else if (mMode == 1 && !text.empty()) {
        for (std::size_t i = 0; i < entries.size() && match < 0; ++i)
            if (entries[i].rfind(text, 0) == 0)
                match = static_cast<int>(i);
    }
    if (match >= 0) {
        SetSelection(match);
    } else {
        SetSelection(wxNOT_FOUND);
        ChangeValue(wide(text));
    }
    if (onValue)
        onValue();
}

MessageDialog::MessageDialog(
    wxWindow* parent, ISigbaseDatabase* database, std::uint32_t id, const std::string& name, bool legacy, bool hex)
    : wxDialog(parent, wxID_ANY, "J1939 Message Properties")
    , mDatabase(database)
    , mOpening(id)
    , mLegacy(legacy)
    , mHex(hex)
{
    const MessageFields fields = OpenMessageFields(id, nullptr);
    auto* grid = new wxFlexGridSizer(2, 8, 10);
    grid->AddGrowableCol(1);
    const auto addRow = [&](const char* label, wxWindow* field) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(field, 1, wxEXPAND);
    };
    mPgn = new NumberEdit(this, kIdPgn, 65);
    mPriority = new NumberCombo(this, kIdPriority, 2, 0);
    mSource = new NumberCombo(this, kIdSource, 2, 0);
    mDestination = new NumberCombo(this, kIdDestination, 2, 0);
    addRow("PGN:", mPgn);
    addRow("Priority:", mPriority);
    addRow("Source:", mSource);
    addRow("Destination:", mDestination);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxHELP), 0, wxEXPAND | wxALL, 10);
    SetSizer(top);

    const int base = hex ? 16 : 10;
    for (std::uint32_t p = 0; p <= 7; ++p)
        mPriority->Append(wide(std::to_string(p)));
    mPgn->SetUpperCase(true);
    for (NumberCombo* box : {mPriority, mSource, mDestination})
        box->SetUpperCase(true);
    mPgn->SetBase(base);
    mPriority->SetBase(base);
    mSource->SetBase(base);
    mDestination->SetBase(base);
    mSource->Append(wide(Text(1000)));
    mDestination->Append(wide(Text(1000)));
    mDestination->Append(wide(Text(1001)));
    for (std::uint32_t address = 0; address <= 253; ++address) {
        mSource->Append(wide(DisplayNumber(address, hex)));
        mDestination->Append(wide(DisplayNumber(address, hex)));
    }
    SetTitle(wide(FormatText(1002, {}) + " '" + name + " (" + DisplayNumber(id, hex) + ")'"));
    if (legacy) {
        const std::uint32_t pf = (id >> 16) & 0xFF;
        mDestination->Enable(pf == 0xEF);
        mSource->Enable(pf == 0xEF || pf == 0xFF);
    }
    SelectAddress(mSource, fields.source);
    SelectAddress(mDestination, fields.destination);
    mPriority->SetSelection(static_cast<int>(fields.priority));
    mPgn->ChangeValue(wide(DisplayNumber(fields.pgn, hex)));
    ApplyPgnField();

    mPgn->onLeave = [this] { ApplyPgnField(); };
    mSource->onValue = [this] { NormaliseAddress(mSource); };
    mDestination->onValue = [this] { NormaliseAddress(mDestination); };
    Bind(wxEVT_BUTTON, &MessageDialog::OnOk, this, wxID_OK);
    BindHelp(*this, kHelpMessageDialog);
    top->SetSizeHints(this);
    // typing goes to the first field, its number selected to be typed over
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        mPgn->SetFocus();
        mPgn->SelectAll();
    });
}

MessageDialog::~MessageDialog()
{
    // The fields may still report a lost focus while the window goes.
    mPgn->onLeave = nullptr;
    mSource->onValue = nullptr;
    mDestination->onValue = nullptr;
}

void MessageDialog::SelectAddress(NumberCombo* box, std::uint32_t address)
{
    const bool destination = box == mDestination;
    if (address == kNullAddress)
        box->SetSelection(0);
    else if (address == kGlobalAddress && destination)
        box->SetSelection(1);
    else if (address < kNullAddress)
        box->SetSelection(static_cast<int>(address) + (destination ? 2 : 1));
    else
        box->SetSelection(wxNOT_FOUND);
}

void MessageDialog::ApplyPgnField()
{
    const std::string text = narrow(mPgn->GetValue());
    const std::uint32_t pgn = text.empty() ? 0 : static_cast<std::uint32_t>(ReadCNumber(text).value_or(0));
    const PgnRuling ruling = ApplyPgnRules(pgn, mLegacy);
    if (ruling.destination)
        SelectAddress(mDestination, *ruling.destination);
    if (ruling.source)
        SelectAddress(mSource, *ruling.source);
    if (ruling.pgn != pgn)
        mPgn->ChangeValue(wide(DisplayNumber(ruling.pgn, mHex)));
    mDestination->Enable(ruling.destinationEnabled);
    if (mLegacy)
        mSource->Enable(ruling.sourceEnabled);
}

void MessageDialog::NormaliseAddress(NumberCombo* box)
{
    const bool destination = box == mDestination;
    const std::string text = narrow(box->GetValue());
    if (text == Text(1000) || text == "*") {
        box->SetSelection(0);
        return;
    }
    if (destination && text == Text(1001)) {
        box->SetSelection(1);
        return;
    }
    unsigned value = 0;
    if (std::sscanf(text.c_str(), mHex ? "%x" : "%i", &value) != 1)
        return;
    if (value <= 253 || value == kNullAddress || (value == kGlobalAddress && destination))
        SelectAddress(box, value);
    else
        box->ChangeValue(wide(DisplayNumber(value, mHex)));
}

bool MessageDialog::CheckFields()
{
    MessageFields fields;
    const auto error = ReadMessageFields(narrow(mSource->GetValue()), narrow(mDestination->GetValue()),
        narrow(mPriority->GetValue()), narrow(mPgn->GetValue()), fields);
    if (error) {
        Report(FormatText(3002, {DisplayNumber(error->low, mHex), DisplayNumber(error->high, mHex)}));
        wxWindow* fieldWindows[] = {mSource, mDestination, mPriority, mPgn};
        fieldWindows[error->field]->SetFocus();
        return false;
    }
    const std::uint32_t result
        = ComposeJ1939Id(fields.pgn, fields.source, fields.destination, fields.priority, fields.dataPage);
    const bool changed = mLegacy ? ToLegacyId(result) != ToLegacyId(mOpening) : result != mOpening;
    if (changed) {
        const std::uint32_t lookedFor = mLegacy ? ToLegacyId(result) : result;
        if (const ComPtr<ISigbaseMessage> holder = FindMessageById(mDatabase, lookedFor)) {
            com::BSTR name = nullptr;
            std::string holderName;
            if (com::SUCCEEDED(holder->get_Name(&name))) {
                holderName = com::AnsiFromUtf16(com::bstrView(name));
                com::SysFreeString(name);
            }
            Report(FormatText(2004, {DisplayNumber(lookedFor, mHex), holderName}));
            return false;
        }
    }
    mResult = result;
    return true;
}

void MessageDialog::OnOk(wxCommandEvent&)
{
    if (CheckFields())
        EndModal(wxID_OK);
}

} // namespace j1939
