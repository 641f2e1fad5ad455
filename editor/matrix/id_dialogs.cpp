/*
 * Connects the two identifier dialogs' controls to window-free forms that hold the parsing and the
 * rules. In both dialogs Build creates the controls once, opens the form and shows its texts;
 * later events hand control text to the form and show what comes back. OK goes through TryAccept,
 * which ends the dialog when the form's Accept reports no problem and otherwise shows the text and
 * focuses the field at fault. FindMessageUsingId is the duplicate lookup passed to Accept. The
 * setters fill the form, so they have to run before Build takes over its texts.
 */
#include "editor/matrix/id_dialogs.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/gui/help.h"
#include "editor/gui/number_controls.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace editor {

namespace {

constexpr unsigned kNoReformatStyle = 0x02; // the forms write the texts themselves

void showBox(wxWindow* owner, const std::string& text)
{
    platform::ui::messageBox(text, {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING, owner);
}

void setEntries(wxComboBox* box, const std::vector<std::string>& entries)
{
    // Clear empties the text field along with the list, so a box gets its entries before its text
    // is shown.
    box->Clear();
    for (const std::string& entry : entries)
        box->Append(wxString::FromUTF8(entry));
}

// Selects the entry of that text, else shows the text as typed.
void showInBox(wxComboBox* box, const std::string& text)
{
    // The true asks for a case-sensitive match, so a text differing only in case is shown as typed
    // and leaves no entry selected.
    const int index = box->FindString(wxString::FromUTF8(text), true);
    if (index != wxNOT_FOUND) {
        box->SetSelection(index);
    } else {
        box->SetSelection(wxNOT_FOUND);
        // ChangeValue raises no text event, unlike SetValue, so filling a box does not look like
        // typing.
        box->ChangeValue(wxString::FromUTF8(text));
    }
}

wxSizer* addRow(wxWindow* parent, wxFlexGridSizer* grid, const char* label, wxWindow* control)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(control, 1, wxEXPAND);
    return grid;
}

// Cancel is left to wxDialog's own handling of wxID_CANCEL; OK does nothing special here, each
// Build binds it to its TryAccept.
wxSizer* buttonRow(wxWindow* parent)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    // Return in a field presses OK
    auto* ok = new wxButton(parent, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(parent, wxID_CANCEL, "Cancel"), 0, wxRIGHT, 6);
    auto* help = new wxButton(parent, 9, "Help");
    buttons->Add(help);
    // the Help button and F1 open the editor's help over the dialog
    help->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { ShowHelp(std::string(), 0); });
    // The dialog sees the key before the focused control does. Skip passes on everything but a
    // plain F1; without it the fields would receive no typing.
    parent->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& key) {
        if (key.GetKeyCode() != WXK_F1 || key.HasAnyModifiers()) {
            key.Skip();
            return;
        }
        ShowHelp(std::string(), 0);
    });
    return buttons;
}

} // namespace

// Walks the message list and returns the first match. An empty result means either that the
// identifier is free or that no test was possible (null database, or a provider that cannot save);
// the callers treat both as free.
std::optional<std::string> FindMessageUsingId(VSgbDatabase* database, std::uint32_t id)
{
    if (!database || !database->ProviderCanSave())
        return std::nullopt;
    for (VMessageAd* message : database->GetMessageList())
        if (static_cast<std::uint32_t>(message->GetCanId()) == id)
            return message->GetName();
    return std::nullopt;
}

// ---- VJ1939MsgDlg

VJ1939MsgDlg::VJ1939MsgDlg(bool hexDisplay, VSgbDatabase* database, wxWindow* parent)
    : mForm(hexDisplay)
    , mDatabase(database)
    , mOwner(parent)
{
}

void VJ1939MsgDlg::SetIds(std::uint32_t id, std::uint32_t storedId)
{
    SgbAssert(GetHandle() == nullptr, "m_hWnd == 0", "Dialogs\\J1939MsgDlg", 0);
    // The box belongs to mOwner because this dialog has no window of its own yet.
    if (!mForm.SetIds(id, storedId))
        showBox(mOwner, VResString(34220).str());
}

void VJ1939MsgDlg::SetJ1939PgMode(bool pgMode)
{
    mForm.SetPgMode(pgMode);
}

void VJ1939MsgDlg::SetMessageName(const std::string& name)
{
    SgbAssert(GetHandle() == nullptr, "m_hWnd == 0", "Dialogs\\J1939MsgDlg", 0);
    mForm.SetMessageName(name);
}

bool VJ1939MsgDlg::Build()
{
    // A second call finds the window and changes nothing, so ShowModal may follow an explicit
    // Build.
    if (GetHandle())
        return true;
    // The constructor left the base class without a window, so it is created here. That is why a
    // null GetHandle means "not built yet" to the setters' assertions and to the test above.
    if (!Create(mOwner, wxID_ANY, wxString::FromUTF8(mForm.Title()), wxDefaultPosition, wxDefaultSize,
            wxDEFAULT_DIALOG_STYLE))
        return false;
    const int base = mForm.IsHexDisplay() ? 16 : 10;
    mPgn = new VEditCtrl(kNoReformatStyle);
    mPgn->Create(this, kPgnId);
    mPgn->SetNumberBase(base);
    auto makeBox = [this, base](int id) {
        auto* box = new VComboBox(kNoReformatStyle, 2, 0);
        box->Create(this, id);
        box->SetNumberBase(base);
        return box;
    };
    mPriority = makeBox(kPriorityId);
    mSource = makeBox(kSourceId);
    mDestination = makeBox(kDestinationId);
    // The entries have to be in place before ShowControls below, since showInBox looks for the
    // text among them.
    setEntries(mSource, mForm.SourceEntries());
    setEntries(mDestination, mForm.DestinationEntries());
    setEntries(mPriority, mForm.PriorityEntries());

    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    addRow(this, grid, "&PGN:", mPgn);
    addRow(this, grid, "P&riority:", mPriority);
    addRow(this, grid, "&Source:", mSource);
    addRow(this, grid, "&Destination:", mDestination);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(buttonRow(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    SetMinSize(wxSize(320, -1));
    Fit();

    Bind(EVT_SGB_USER_MESSAGE, &VJ1939MsgDlg::OnUserMessage, this);
    // This handler runs ahead of wxDialog's own OK handling and does not skip the event, so a
    // refused input keeps the dialog open.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { TryAccept(); }, wxID_OK);
    mForm.Open();
    ShowControls();
    return true;
}

int VJ1939MsgDlg::ShowModal()
{
    // A window that cannot be created looks like Cancel to the caller, who then leaves the
    // identifier alone.
    if (!Build())
        return wxID_CANCEL;
    return wxDialog::ShowModal();
}

void VJ1939MsgDlg::ShowControls()
{
    const J1939IdForm::Controls& c = mForm.controls;
    mPgn->ChangeValue(wxString::FromUTF8(c.pgnText));
    showInBox(mPriority, c.priorityText);
    showInBox(mSource, c.sourceText);
    showInBox(mDestination, c.destinationText);
    mSource->Enable(c.sourceEnabled);
    mDestination->Enable(c.destinationEnabled);
}

// The counterpart of ShowControls for the texts alone: the enabled states are the form's decision
// and are not read back.
void VJ1939MsgDlg::ReadControls()
{
    J1939IdForm::Controls& c = mForm.controls;
    c.pgnText = mPgn->GetValue().utf8_string();
    c.priorityText = mPriority->GetValue().utf8_string();
    c.sourceText = mSource->GetValue().utf8_string();
    c.destinationText = mDestination->GetValue().utf8_string();
}

void VJ1939MsgDlg::FocusField(J1939IdForm::Field field)
{
    // The PGN edit is the fallback for a problem that names none of the three boxes.
    wxWindow* target = mPgn;
    if (field == J1939IdForm::Field::Source)
        target = mSource;
    else if (field == J1939IdForm::Field::Destination)
        target = mDestination;
    else if (field == J1939IdForm::Field::Priority)
        target = mPriority;
    target->SetFocus();
}

// Copies all four texts into the form before it judges the group, because ShowControls afterwards
// rewrites all four controls; a text not read first would be lost. When the group is refused the
// controls keep what was typed.
bool VJ1939MsgDlg::PgnEditLeft()
{
    ReadControls();
    const J1939IdForm::Problem problem = mForm.PgnLeft();
    if (problem) {
        showBox(this, problem.text);
        // The focus may still be moving when this runs, so the return to the edit waits until the
        // current event is finished.
        CallAfter([this] { mPgn->SetFocus(); });
        return false;
    }
    ShowControls();
    return true;
}

// The form gets the text and whether it is a destination (true) or a source (false). An empty
// result leaves the box as typed.
void VJ1939MsgDlg::AddressTyped(VComboBox* box)
{
    const std::optional<std::string> text
        = mForm.AddressTyped(box->GetValue().utf8_string(), box == mDestination);
    if (text)
        showInBox(box, *text);
}

bool VJ1939MsgDlg::TryAccept()
{
    ReadControls();
    // The lambda reads mDatabase at call time; with a null database it finds no message, so every
    // identifier passes the duplicate test.
    const J1939IdForm::Problem problem
        = mForm.Accept([this](std::uint32_t id) { return FindMessageUsingId(mDatabase, id); });
    if (problem) {
        showBox(this, problem.text);
        FocusField(problem.field);
        return false;
    }
    // EndModal is valid only inside ShowModal. For a dialog that was merely built, the return code
    // is set and the window stays.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}

void VJ1939MsgDlg::OnUserMessage(VUserMessageEvent& event)
{
    // Return takes the field's text and then presses OK, as in any dialog
    const bool enter = event.GetMessage() == kMsgEnterTyped;
    if (event.GetSender() == mPgn) {
        // The order of the conditions matters: leaving the edit and Return both check the group,
        // but OK follows only on Return and only if the group was accepted. Otherwise a refused
        // group would bring up a second box.
        if ((event.GetMessage() == kMsgEditLeft || enter) && PgnEditLeft() && enter)
            TryAccept();
        return;
    }
    // Both boxes exist before this handler is bound, so a sender that is no VComboBox gives null
    // and drops out in the test below. The priority box drops out there too.
    auto* box = dynamic_cast<VComboBox*>(event.GetSender());
    if (box != mSource && box != mDestination)
        return;
    // A changed value with a selected entry needs no interpretation. Return sends the text through
    // AddressTyped in either case, so the form has seen it before OK.
    const bool noEntry = enter || (event.GetMessage() == kMsgValueChanged && box->GetSelection() == wxNOT_FOUND);
    if (noEntry)
        AddressTyped(box);
    if (enter)
        TryAccept();
}

// ---- VJ1587MsgDlg

VJ1587MsgDlg::VJ1587MsgDlg(bool hexDisplay, VSgbDatabase* database, bool proprietaryKinds, wxWindow* parent)
    : mForm(hexDisplay, proprietaryKinds)
    , mHex(hexDisplay)
    , mDatabase(database)
    , mOwner(parent)
{
}

void VJ1587MsgDlg::SetIds(std::uint32_t id, std::uint32_t storedId)
{
    mForm.SetIds(id, storedId);
}

bool VJ1587MsgDlg::Build()
{
    if (GetHandle())
        return true;
    if (!Create(
            mOwner, wxID_ANY, "J1587 Properties", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE))
        return false;
    // The box stays editable rather than read-only, since ShowControls must be able to display a
    // text that is not among the entries.
    mKind = new wxComboBox(
        this, kKindId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
    setEntries(mKind, mForm.KindEntries());
    mNumber = new VEditCtrl(kNoReformatStyle);
    mNumber->Create(this, kNumberId);
    mNumber->SetNumberBase(mHex ? 16 : 10);
    mPage = new VEditCtrl(kNoReformatStyle);
    mPage->Create(this, kPageId);
    mPage->SetNumberBase(mHex ? 16 : 10);
    // The page is derived from the number by the form, so it is display only and is never read
    // back.
    mPage->Disable();

    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    addRow(this, grid, "Type:", mKind);
    addRow(this, grid, "PID:", mNumber);
    addRow(this, grid, "Page:", mPage);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(buttonRow(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);

    Bind(EVT_SGB_USER_MESSAGE, &VJ1587MsgDlg::OnUserMessage, this);
    mKind->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { KindChanged(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { TryAccept(); }, wxID_OK);
    mForm.Open();
    ShowControls();
    return true;
}

int VJ1587MsgDlg::ShowModal()
{
    if (!Build())
        return wxID_CANCEL;
    return wxDialog::ShowModal();
}

void VJ1587MsgDlg::ShowControls()
{
    const J1587IdForm::Controls& c = mForm.controls;
    // "INVALID" is no entry: it is shown as the box's text only.
    const int index = mKind->FindString(wxString::FromUTF8(c.kindText), true);
    if (index != wxNOT_FOUND) {
        mKind->SetSelection(index);
    } else {
        mKind->SetSelection(wxNOT_FOUND);
        mKind->ChangeValue(wxString::FromUTF8(c.kindText));
    }
    mNumber->ChangeValue(wxString::FromUTF8(c.numberText));
    mNumber->Enable(c.numberEnabled);
    mPage->ChangeValue(wxString::FromUTF8(c.pageText));
}

// Reads the kind alone. ShowControls then writes the number from the form's controls, so a typed
// number survives a kind change only if NumberEditLeft has passed it on first.
void VJ1587MsgDlg::KindChanged()
{
    mForm.controls.kindText = mKind->GetValue().utf8_string();
    mForm.KindChanged();
    ShowControls();
}

void VJ1587MsgDlg::NumberEditLeft()
{
    // The kind is read as well because NumberLeft ends by reloading the controls from the form's
    // fields, which would otherwise undo a kind chosen or typed in the meantime.
    mForm.controls.kindText = mKind->GetValue().utf8_string();
    mForm.controls.numberText = mNumber->GetValue().utf8_string();
    mForm.NumberLeft();
    ShowControls();
}

bool VJ1587MsgDlg::TryAccept()
{
    // Kind and number are read afresh here, so OK does not depend on the number edit having
    // reported that it was left.
    mForm.controls.kindText = mKind->GetValue().utf8_string();
    mForm.controls.numberText = mNumber->GetValue().utf8_string();
    const J1587IdForm::Problem problem
        = mForm.Accept([this](std::uint32_t id) { return FindMessageUsingId(mDatabase, id); });
    if (problem) {
        showBox(this, problem.text);
        if (problem.field == J1587IdForm::Field::Kind)
            mKind->SetFocus();
        else
            mNumber->SetFocus();
        return false;
    }
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}

void VJ1587MsgDlg::OnUserMessage(VUserMessageEvent& event)
{
    if (event.GetSender() == mNumber && event.GetMessage() == kMsgEditLeft)
        NumberEditLeft();
}

} // namespace editor
