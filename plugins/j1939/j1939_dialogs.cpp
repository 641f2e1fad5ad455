/*
 * Builds and runs the modal dialogs that ask how a J1939 message or node copy is to be assigned
 * and whether a message is to be removed. The Show functions of WindowDialogs put a dialog on the
 * stack, run it with ShowModal and pass the answer back to the caller. An assign dialog works on a
 * question struct that the caller owns: its fields fill the controls, and OnOk writes the answers
 * back once CheckFields has passed, so cancelling leaves the struct as it was. A removal dialog
 * instead answers through its modal result and a checkbox that is read after it closes.
 */
#include "plugins/j1939/j1939_dialogs.h"

#include "plugins/j1939/j1939_help.h"
#include "plugins/j1939/j1939_texts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace j1939 {

namespace {

// Strings outside the controls are UTF-8. FromUTF8 yields an empty string for bytes that are not
// valid UTF-8, so such a name shows as blank.
wxString wideText(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

// The UTF-8 buffer is a temporary; the returned string copies it before it is destroyed.
std::string narrowText(const wxString& text)
{
    return std::string(text.utf8_str());
}

/// A label and a read-only name field in one row.
void addNameRow(wxWindow* parent, wxFlexGridSizer* grid, const char* label, int id, const std::string& name)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* field = new wxTextCtrl(parent, id, wideText(name), wxDefaultPosition, wxSize(260, -1), wxTE_READONLY);
    grid->Add(field, 1, wxEXPAND);
}

// One radio button. Its position in the list, not its id, becomes the choice number stored in the
// question.
struct ChoiceSpec
{
    int id;
    const char* label;
};

} // namespace

// The question is kept by pointer and must outlive the dialog. Build creates the note and the
// radio buttons, so it has to run before they are looked up here.
AssignDialog::AssignDialog(wxWindow* parent, Kind kind, AssignQuestion& question)
    : wxDialog(parent, wxID_ANY, kind == Kind::tx ? "Assign J1939 Tx Message" : "Assign J1939 Rx Message")
    , mKind(kind)
    , mAssign(&question)
{
    Build(question.messageName, question.nodeName, question.choice, question.newName, {}, question.onlyWithShift);
    FindWindow(kIdUsedElsewhereNote)->Show(question.usedElsewhere);
    if (kind == Kind::tx && question.usedElsewhere && question.sourceSet)
        mChoices[1]->Disable();
    // A hidden window takes no room in a sizer, so the size is computed again once the note's
    // visibility is settled.
    GetSizer()->Fit(this);
}

AssignDialog::AssignDialog(wxWindow* parent, InsertNodeQuestion& question)
    : wxDialog(parent, wxID_ANY, "Insert node with assigned 1939 messages")
    , mKind(Kind::insertNode)
    , mInsert(&question)
{
    Build({}, question.nodeName, question.choice, question.newName, question.addressText, question.onlyWithShift);
}

// Shared by both constructors; mKind must already be set, as it selects the rows, choices, texts
// and help page. Arguments that a kind has no control for are passed empty.
void AssignDialog::Build(const std::string& messageName, const std::string& nodeName, int choice,
    const std::string& newName, const std::string& address, bool onlyWithShift)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* names = new wxFlexGridSizer(2, 6, 8);
    names->AddGrowableCol(1);
    if (mKind == Kind::insertNode) {
        addNameRow(this, names, "Insert copy of node", kIdNodeName, nodeName);
    } else {
        addNameRow(this, names, "Assign message ", kIdMessageName, messageName);
        addNameRow(this, names, "to node ", kIdNodeName, nodeName);
    }
    top->Add(names, 0, wxEXPAND | wxALL, 10);

    // The order is part of the contract with the callers, since the index is what Choice returns.
    // The duplicate entry must stay first: index 0 is what enables the name and address fields and
    // turns on their checks.
    std::vector<ChoiceSpec> specs;
    const char* duplicateText = nullptr;
    switch (mKind) {
    case Kind::tx:
        specs = {{kIdChoiceDuplicate, "Duplicate message, assign new message and set source"},
            {kIdChoiceUnchanged, "Assign unmodified message"},
            {kIdChoiceSetSource, "Assign message and set source address to the node address"}};
        duplicateText = "address to the node address. New message name:";
        break;
    case Kind::rx:
        specs = {{kIdChoiceDuplicate, "Duplicate message, assign new message and set destination"},
            {kIdChoiceUnchanged, "Assign unmodified message"},
            {kIdChoiceGlobalDestination, "Assign message and set destination address to global (0xFF)"},
            {kIdChoiceNodeDestination, "Assign message and set destination address to the node address"}};
        duplicateText = "address to the node address. New message name:";
        break;
    case Kind::insertNode:
        specs = {{kIdChoiceDuplicate, "Duplicate J1939 messages, assign new messages and set source"},
            {kIdChoiceUnchanged, "Assign unmodified J1939 messages"}};
        duplicateText = "or destination address to the node address.";
        break;
    }
    auto* group = new wxBoxSizer(wxVERTICAL);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // wxRB_GROUP on the first button starts the group and the later ones join it, so selecting
        // one clears the others.
        auto* button = new wxRadioButton(
            this, specs[i].id, specs[i].label, wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        button->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateFields(); });
        mChoices.push_back(button);
        group->Add(button, 0, wxTOP, i == 0 ? 0 : 6);
        // The text fields belong to the duplicate choice and are placed directly under it.
        // mNewName is created for every kind, mAddress only when a node is inserted.
        if (i == 0) {
            group->Add(new wxStaticText(this, wxID_ANY, duplicateText), 0, wxLEFT, 22);
            if (mKind == Kind::insertNode) {
                auto* fields = new wxFlexGridSizer(2, 4, 6);
                fields->AddGrowableCol(1);
                fields->Add(new wxStaticText(this, wxID_ANY, "Node name:"), 0, wxALIGN_CENTER_VERTICAL);
                mNewName = new wxTextCtrl(this, kIdNewNodeName, wideText(newName));
                fields->Add(mNewName, 1, wxEXPAND);
                fields->Add(new wxStaticText(this, wxID_ANY, "Node address:"), 0, wxALIGN_CENTER_VERTICAL);
                mAddress = new wxTextCtrl(this, kIdNodeAddress, wideText(address));
                fields->Add(mAddress, 1, wxEXPAND);
                group->Add(fields, 0, wxEXPAND | wxLEFT | wxTOP, 22);
            } else {
                mNewName = new wxTextCtrl(this, kIdNewMessageName, wideText(newName));
                group->Add(mNewName, 0, wxEXPAND | wxLEFT | wxTOP, 22);
            }
        }
    }
    top->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    if (mKind != Kind::insertNode)
        top->Add(new wxStaticText(this, kIdUsedElsewhereNote, "(remove message from the current node)"), 0,
            wxLEFT | wxTOP, 22);
    mOnlyWithShift = new wxCheckBox(this, kIdOnlyWithShift, "Only show this dialog when the Shift key is down");
    mOnlyWithShift->SetValue(onlyWithShift);
    top->Add(mOnlyWithShift, 0, wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxHELP), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    BindHelp(*this, mKind == Kind::tx ? kHelpAssignTx : mKind == Kind::rx ? kHelpAssignRx : kHelpInsertNode);

    // A number outside this kind's list falls back to the first choice. For example, 3 is valid
    // for Rx with its four entries, but becomes 0 for Tx, which has three; -1 also becomes 0.
    const std::size_t selected = choice >= 0 && static_cast<std::size_t>(choice) < mChoices.size()
        ? static_cast<std::size_t>(choice)
        : 0;
    mChoices[selected]->SetValue(true);
    // SetValue sends no radio button event, so the fields are brought into line by hand.
    UpdateFields();
    // This handler runs in place of the default OK handling, which would close the dialog without
    // checking the fields.
    Bind(wxEVT_BUTTON, &AssignDialog::OnOk, this, wxID_OK);
}

// The index of the selected button, or 0 when none is selected.
int AssignDialog::Choice() const
{
    for (std::size_t i = 0; i < mChoices.size(); ++i)
        if (mChoices[i]->GetValue())
            return static_cast<int>(i);
    return 0;
}

// The name and address only matter for a duplicate. mAddress is null in the message dialogs.
void AssignDialog::UpdateFields()
{
    const bool duplicate = Choice() == 0;
    mNewName->Enable(duplicate);
    if (mAddress)
        mAddress->Enable(duplicate);
}

// Checks the entries only for the duplicate choice, as the other choices make no use of them. On
// failure it reports the problem, moves the focus to the field concerned and returns false, which
// keeps the dialog open.
bool AssignDialog::CheckFields()
{
    if (Choice() != 0)
        return true;
    const std::string name = narrowText(mNewName->GetValue());
    ISigbaseDatabase* database = mInsert ? mInsert->database : mAssign->database;
    // 0 means valid; any other value is also the number of the text to show.
    int failure = 0;
    wxTextCtrl* field = mNewName;
    std::string argument = name;
    if (mInsert) {
        const std::string address = narrowText(mAddress->GetValue());
        failure = CheckInsertNode(database, name, address);
        // These two failures concern the address, so the message quotes the address and the focus
        // goes there. For any other number both stay with the name.
        if (failure == 2015 || failure == 2016) {
            field = mAddress;
            argument = address;
        }
    } else {
        failure = CheckNewMessageName(database, name);
    }
    if (failure == 0)
        return true;
    Report(FormatText(failure, {argument}));
    field->SetFocus();
    return false;
}

// Nothing is written to the question until the check has passed. With a choice other than 0, the
// name and address are stored as they stand in the fields.
void AssignDialog::OnOk(wxCommandEvent&)
{
    if (!CheckFields())
        return;
    const std::string name = narrowText(mNewName->GetValue());
    if (mInsert) {
        mInsert->choice = Choice();
        mInsert->newName = name;
        mInsert->addressText = narrowText(mAddress->GetValue());
        mInsert->onlyWithShift = mOnlyWithShift->GetValue();
    } else {
        mAssign->choice = Choice();
        mAssign->newName = name;
        mAssign->onlyWithShift = mOnlyWithShift->GetValue();
    }
    EndModal(wxID_OK);
}

// With informOnly the dialog just states a fact and has a single Ok button; removalCase is then
// ignored. Otherwise it asks a yes/no question.
RemovalDialog::RemovalDialog(wxWindow* parent, bool receiveSide, int removalCase, const std::string& messageName,
    const std::string& nodeName, bool informOnly)
    : wxDialog(parent, wxID_ANY,
          informOnly ? wideText(Text(receiveSide ? 1014 : 1013))
                     : wxString(receiveSide ? "Remove J1939 Rx Message" : "Remove J1939 Tx Message"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* names = new wxFlexGridSizer(2, 6, 8);
    names->AddGrowableCol(1);
    addNameRow(this, names, "Remove message ", kIdMessageName, messageName);
    addNameRow(this, names, "from node ", kIdNodeName, nodeName);
    top->Add(names, 0, wxEXPAND | wxALL, 10);
    std::string question;
    int questionId = kIdTxQuestion;
    if (informOnly) {
        question = "There is no other receiver or sender specified for this message.\nBecause there is already a "
                   "default message with the same PGN and source/destination address of NULL (0xFE) this message is "
                   "no longer required.";
    } else {
        // Case 2 has one text for both directions; every other case picks 1008 for the receive
        // side or 1011 for the transmit side.
        question = Text(removalCase == 2 ? 1009 : (receiveSide ? 1008 : 1011));
        questionId = receiveSide ? kIdRxQuestion : kIdTxQuestion;
    }
    auto* text = new wxStaticText(this, questionId, wideText(question));
    text->Wrap(420);
    top->Add(text, 0, wxLEFT | wxRIGHT, 10);
    mDontShow = new wxCheckBox(this, kIdDontShowAgain, "Don't show this dialog while this Sigbase++ session");
    top->Add(mDontShow, 0, wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    if (informOnly) {
        buttons->Add(new wxButton(this, wxID_OK, "Ok"));
        // Ok is also the escape button, so the Esc key and the window's close button work although
        // there is no Cancel.
        SetAffirmativeId(wxID_OK);
        SetEscapeId(wxID_OK);
    } else {
        auto* yes = new wxButton(this, wxID_YES, "&Yes");
        auto* no = new wxButton(this, wxID_NO, "&No");
        // wxDialog does not close on Yes or No by itself, so both buttons end the modal loop with
        // their own id.
        yes->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_YES); });
        no->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_NO); });
        buttons->Add(yes);
        buttons->Add(no, 0, wxLEFT, 6);
        // Esc or closing the window counts as No, so a message is never removed by dismissing the
        // question.
        SetEscapeId(wxID_NO);
    }
    buttons->Add(new wxButton(this, wxID_HELP, "Help"), 0, wxLEFT, 6);
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    BindHelp(*this, receiveSide && !informOnly ? kHelpRemoveRx : kHelpRemoveTx);
}

bool RemovalDialog::DontShowAgain() const
{
    return mDontShow->GetValue();
}

// Reads the key's state at the moment of the call, not at the time of an earlier event, so it
// should be asked before another window is shown.
bool WindowDialogs::ShiftHeld()
{
    return wxGetKeyState(WXK_SHIFT);
}

// The question holds new answers only when this returns true.
bool WindowDialogs::ShowTxAssign(AssignQuestion& question)
{
    AssignDialog dialog(nullptr, AssignDialog::Kind::tx, question);
    return dialog.ShowModal() == wxID_OK;
}

bool WindowDialogs::ShowRxAssign(AssignQuestion& question)
{
    AssignDialog dialog(nullptr, AssignDialog::Kind::rx, question);
    return dialog.ShowModal() == wxID_OK;
}

bool WindowDialogs::ShowInsertNode(InsertNodeQuestion& question)
{
    AssignDialog dialog(nullptr, question);
    return dialog.ShowModal() == wxID_OK;
}

// True only for Yes. The checkbox is reported whatever the answer, so it also takes effect with
// No.
bool WindowDialogs::ShowRemoval(
    bool receiveSide, int removalCase, const std::string& messageName, const std::string& nodeName, bool& dontShowAgain)
{
    RemovalDialog dialog(nullptr, receiveSide, removalCase, messageName, nodeName, false);
    // The dialog object outlives ShowModal, which is why its checkbox can still be read
    // afterwards.
    const bool yes = dialog.ShowModal() == wxID_YES;
    dontShowAgain = dialog.DontShowAgain();
    return yes;
}

// There is nothing to decide here, so the modal result is dropped and only the checkbox is handed
// back.
void WindowDialogs::ShowUnusedMessage(
    bool receiveSide, const std::string& messageName, const std::string& nodeName, bool& dontShowAgain)
{
    RemovalDialog dialog(nullptr, receiveSide, 0, messageName, nodeName, true);
    dialog.ShowModal();
    dontShowAgain = dialog.DontShowAgain();
}

} // namespace j1939
