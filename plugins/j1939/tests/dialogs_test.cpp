// The assignment, node-copy and removal dialogs on screen, answered as a user would, with their
// checks against a document read from a DBC file.
#include "plugins/j1939/j1939_dialogs.h"

#include "plugins/j1939/j1939_envvar_dialog.h"
#include "plugins/j1939/j1939_help.h"
#include "plugins/j1939/j1939_message_dialog.h"

#include "editor/automation/automation.h"
#include "editor/commands/command.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "platform/ui/scripted_ui.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace j1939 {
namespace {

using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// The message number is decimal 0x98FEF100: identifier 0x18FEF100 with bit 31 set, which is how a
// DBC file marks an extended frame. The two station addresses matter to the node-copy tests: Eng's
// 33 is 0x21 and Brake's 16 is 0x10, so an entry of "0x21" collides while "0x44" is free. The text
// has no header of its own, since SetUp puts one in front of it.
constexpr char kDialogBody[] = "BU_: Eng Brake\n"
                               "BO_ 2566844672 EEC1: 8 Eng\n"
                               "BA_DEF_ \"ProtocolType\" STRING ;\n"
                               "BA_DEF_ BU_ \"NmStationAddress\" INT 0 255;\n"
                               "BA_DEF_DEF_ \"ProtocolType\" \"\";\n"
                               "BA_DEF_DEF_ \"NmStationAddress\" 254;\n"
                               "BA_ \"ProtocolType\" \"J1939\";\n"
                               "BA_ \"NmStationAddress\" BU_ Eng 33;\n"
                               "BA_ \"NmStationAddress\" BU_ Brake 16;\n";

// Finds a control by its id and checks its type in one step: a missing id and a control of another
// class both come out of the cast as null and fail with the id in the message. The check is an
// EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns one.
template <class T> T* child(wxDialog* dialog, int id)
{
    T* window = dynamic_cast<T*>(dialog->FindWindow(id));
    EXPECT_NE(window, nullptr) << id;
    return window;
}

// Selects a radio button as a click would. Setting the value in code sends no event, so the event
// is built and processed by hand; without it the dialog's own reaction, such as switching the name
// field on or off, would not run. ProcessEvent works at once, so the reaction is complete when
// this returns.
void choose(wxDialog* dialog, int id)
{
    auto* button = child<wxRadioButton>(dialog, id);
    button->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(button);
    // A real click carries 1 for a selected button, which is what a handler reading IsChecked() on
    // the event sees.
    event.SetInt(1);
    button->GetEventHandler()->ProcessEvent(event);
}

// Opens the small DBC text as a real document for each test, so the dialogs check names and
// addresses against real messages and nodes. The tests fill in a question, open the dialog through
// dialogs, act on it in a DialogAnswerer callback while it is modal, then read the question back.
// The refusals the dialogs report are read from ui.
class J1939DialogTest : public editor::testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        const std::string path
            = editor::testing::WriteDbc(std::string(editor::testing::kHeader) + kDialogBody, "dialogs.dbc");
        document = std::make_unique<editor::VSgbDatabaseDocument>();
        // A fatal failure here makes the test framework skip the test body but still run TearDown,
        // which uses the document; it has been created by this point.
        ASSERT_TRUE(document->OnOpenDocument(path));
        database = editor::CreateDatabaseObject(document->GetDatabase(), *document);
    }
    /// The question of copying node 'Eng' under a new name and address.
    InsertNodeQuestion engCopy(const char* newName = "Eng_Copy_1", const char* address = "0x44") const
    {
        // The names reach the dialogs already in quotes, while the new name and the address are
        // bare text for the entry fields. The defaults collide with nothing in the document, so a
        // test that only opens the dialog needs no other values.
        InsertNodeQuestion insert;
        insert.database = database.get();
        insert.nodeName = "'Eng'";
        insert.newName = newName;
        insert.addressText = address;
        return insert;
    }
    // Undoes SetUp from the inside out: the automation object, which was made from the document,
    // goes first, then the document's commands while there is still a document to name, then the
    // document itself, and the base fixture last.
    void TearDown() override
    {
        editor::automation::ResetSequenceForTests();
        database.reset();
        editor::TheCommandManager().RemoveCommandsOf(*document);
        document.reset();
        DatabaseFixture::TearDown();
    }
    // Builds the question of assigning EEC1 to Brake. The choice numbers follow the radio buttons:
    // 0 makes a copy and 1 leaves the message unchanged; 2 sets the source in the Tx dialog and
    // the global destination in the Rx dialog; 3 exists only for Rx and sets the node as
    // destination.
    AssignQuestion Question(bool usedElsewhere, bool sourceSet, int choice, const std::string& proposed)
    {
        AssignQuestion question;
        question.database = database.get();
        question.messageName = "'EEC1'";
        question.nodeName = "'Brake'";
        question.usedElsewhere = usedElsewhere;
        question.sourceSet = sourceSet;
        question.choice = choice;
        question.newName = proposed;
        return question;
    }

    std::unique_ptr<editor::VSgbDatabaseDocument> document;
    com::ComPtr<editor::ISigbaseDatabase2> database;
    platform::ui::ScriptedUi ui;
    WindowDialogs dialogs;
};

// Plays three presses of OK in one opening of the dialog: two refused names, then a good one.
// Values seen while it is open are stored in locals and checked after it closes.
TEST_F(J1939DialogTest, TxDialogOfAMessageSentElsewhereRefusesUnchangedAndChecksTheName)
{
    AssignQuestion question = Question(true, true, 0, "???");
    // Both flags start at the opposite of what is expected, so the test also fails if the callback
    // never ran.
    bool unchangedEnabled = true;
    bool noteShown = false;
    std::string shownName;
    DialogAnswerer answerer("j1939-assign-tx", [&](wxDialog* dialog) {
        unchangedEnabled = child<wxRadioButton>(dialog, kIdChoiceUnchanged)->IsEnabled();
        noteShown = child<wxStaticText>(dialog, kIdUsedElsewhereNote)->IsShown();
        EXPECT_EQ(child<wxTextCtrl>(dialog, kIdMessageName)->GetValue(), "'EEC1'");
        EXPECT_EQ(child<wxTextCtrl>(dialog, kIdNodeName)->GetValue(), "'Brake'");
        auto* name = child<wxTextCtrl>(dialog, kIdNewMessageName);
        shownName = std::string(name->GetValue().utf8_str());
        // "???" is no name: the dialog stays open.
        clickButton(dialog, wxID_OK);
        // A name another message has (any case) neither.
        name->SetValue("eec1");
        // Refused like the first press, since "eec1" differs from the existing EEC1 only in case.
        // The dialog has to be still open here for the next entry to reach it.
        clickButton(dialog, wxID_OK);
        name->SetValue("EEC1_Brake");
        child<wxCheckBox>(dialog, kIdOnlyWithShift)->SetValue(true);
        clickButton(dialog, wxID_OK);
    });
    EXPECT_TRUE(dialogs.ShowTxAssign(question));
    // One dialog for three presses of OK: a refusal keeps the same window open instead of closing
    // it and asking again.
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.titles().at(0), "Assign J1939 Tx Message");
    EXPECT_FALSE(unchangedEnabled);
    EXPECT_TRUE(noteShown);
    EXPECT_EQ(shownName, "???");
    // Exactly two texts, one for each refused name and in the order of the presses; the third
    // press adds none.
    EXPECT_EQ(ui.texts(),
        (std::vector<std::string>{"The message name has to begin with an alpha character or an underline (\"_\").",
            "The message name 'eec1' is already used by another message. Please enter another message name."}));
    EXPECT_EQ(question.choice, 0);
    EXPECT_EQ(question.newName, "EEC1_Brake");
    EXPECT_TRUE(question.onlyWithShift);
}

// Opens with choice 3 remembered, goes to the copy and then to the global destination. The name
// field follows the selection, because a new name has a use only when a copy is made.
TEST_F(J1939DialogTest, RxDialogStartsOnTheRememberedChoiceWithTheNameFieldOff)
{
    AssignQuestion question = Question(false, true, 3, "EEC1_Brake");
    bool nameEnabled = true;
    bool nameEnabledAfterChoosingTheCopy = false;
    bool noteShown = true;
    bool nodeChoice = false;
    DialogAnswerer answerer("j1939-assign-rx", [&](wxDialog* dialog) {
        nodeChoice = child<wxRadioButton>(dialog, kIdChoiceNodeDestination)->GetValue();
        noteShown = child<wxStaticText>(dialog, kIdUsedElsewhereNote)->IsShown();
        nameEnabled = child<wxTextCtrl>(dialog, kIdNewMessageName)->IsEnabled();
        // The field's state is read directly after this call, which works only because choose()
        // runs the dialog's handler before it returns.
        choose(dialog, kIdChoiceDuplicate);
        nameEnabledAfterChoosingTheCopy = child<wxTextCtrl>(dialog, kIdNewMessageName)->IsEnabled();
        choose(dialog, kIdChoiceGlobalDestination);
        clickButton(dialog, wxID_OK);
    });
    EXPECT_TRUE(dialogs.ShowRxAssign(question));
    EXPECT_TRUE(nodeChoice);
    EXPECT_FALSE(noteShown);
    EXPECT_FALSE(nameEnabled);
    EXPECT_TRUE(nameEnabledAfterChoosingTheCopy);
    // The answer is the button selected last, not the remembered 3 and not the copy that was
    // selected for a moment.
    EXPECT_EQ(question.choice, 2);
    EXPECT_TRUE(ui.texts().empty()); // no name checks outside choice 0
}

// Only a Tx message whose source is already set for another sender loses the unchanged choice; the
// note on the other node shows whenever the message is used elsewhere.
TEST_F(J1939DialogTest, UnchangedChoiceIsOffOnlyForATxMessageWithItsSourceSetElsewhere)
{
    struct Case
    {
        const char* name;
        bool tx;
        bool usedElsewhere;
        bool sourceSet;
        bool unchangedEnabled;
    };
    // The first row is the one combination that takes the choice away. Each later row changes a
    // single flag of it, namely the source, the use elsewhere or the side, and the choice is there
    // again, so all three conditions are needed together.
    const Case cases[] = {
        {"tx used elsewhere with source", true, true, true, false},
        {"tx used elsewhere without source", true, true, false, true},
        {"tx only here with source", true, false, true, true},
        {"rx used elsewhere with source", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssignQuestion question = Question(c.usedElsewhere, c.sourceSet, 1, "EEC1_Brake");
        // Starting from the opposite of the expected values means a callback that stores nothing
        // cannot pass. The note is expected to follow usedElsewhere alone, on both sides.
        bool unchangedEnabled = !c.unchangedEnabled;
        bool noteShown = !c.usedElsewhere;
        std::string shot = std::string("j1939-unchanged-") + c.name;
        // Spaces become hyphens, so the first row gives
        // "j1939-unchanged-tx-used-elsewhere-with-source".
        std::replace(shot.begin(), shot.end(), ' ', '-');
        DialogAnswerer answerer(shot, [&](wxDialog* dialog) {
            unchangedEnabled = child<wxRadioButton>(dialog, kIdChoiceUnchanged)->IsEnabled();
            noteShown = child<wxStaticText>(dialog, kIdUsedElsewhereNote)->IsShown();
            clickButton(dialog, wxID_CANCEL);
        });
        EXPECT_FALSE(c.tx ? dialogs.ShowTxAssign(question) : dialogs.ShowRxAssign(question));
        // Fatal, because the two values below mean nothing unless the dialog was opened and
        // answered once.
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(unchangedEnabled, c.unchangedEnabled);
        EXPECT_EQ(noteShown, c.usedElsewhere);
    }
}

// A remembered choice the dialog does not offer (none yet, or one of a dialog with more choices)
// starts on the copy, with its name field on.
TEST_F(J1939DialogTest, UnknownRememberedChoiceStartsOnTheCopy)
{
    struct Case
    {
        const char* name;
        int kind; ///< 0 tx, 1 rx, 2 insert node
        int choice;
    };
    // Each number lies just outside what its dialog offers: Tx has choices 0 to 2, Rx 0 to 3 and
    // the node copy 0 and 1. The same 3 that is unknown to the Tx dialog is therefore a real
    // choice in the Rx dialog. The -1 stands for no choice made yet.
    const Case cases[] = {
        {"tx none", 0, -1},
        {"tx one past the last", 0, 3},
        {"rx one past the last", 1, 4},
        {"insert node one past the last", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both questions are built for every row, but only the one that matches the row's kind is
        // shown below.
        AssignQuestion assign = Question(false, false, c.choice, "EEC1_Brake");
        InsertNodeQuestion insert = engCopy();
        insert.choice = c.choice;
        const int nameId = c.kind == 2 ? kIdNewNodeName : kIdNewMessageName;
        std::vector<int> checked;
        bool nameEnabled = false;
        std::string shot = std::string("j1939-unknown-choice-") + c.name;
        std::replace(shot.begin(), shot.end(), ' ', '-');
        DialogAnswerer answerer(shot, [&](wxDialog* dialog) {
            // Asks for the buttons of all the dialogs together. Not every dialog has each of them,
            // so the lookup is a plain cast that passes over null instead of child(), which would
            // report a failure.
            for (int id : {kIdChoiceDuplicate, kIdChoiceUnchanged, kIdChoiceSetSource,
                     kIdChoiceGlobalDestination, kIdChoiceNodeDestination}) {
                const auto* button = dynamic_cast<wxRadioButton*>(dialog->FindWindow(id));
                if (button && button->GetValue())
                    checked.push_back(id);
            }
            nameEnabled = child<wxTextCtrl>(dialog, nameId)->IsEnabled();
            clickButton(dialog, wxID_CANCEL);
        });
        if (c.kind == 0)
            dialogs.ShowTxAssign(assign);
        else if (c.kind == 1)
            dialogs.ShowRxAssign(assign);
        else
            dialogs.ShowInsertNode(insert);
        ASSERT_EQ(answerer.count(), 1);
        // Comparing the whole list catches no selected button and two selected buttons as well as
        // a wrong one.
        EXPECT_EQ(checked, (std::vector<int>{kIdChoiceDuplicate}));
        EXPECT_TRUE(nameEnabled);
    }
}

// In every dialog the names stand in two columns: the labels one under the other, each field right
// of its label on its row, the fields reaching to the dialog's right margin.
TEST_F(J1939DialogTest, NameRowsStandInTwoColumnsAcrossTheDialog)
{
    AssignQuestion tx = Question(false, false, 1, "EEC1_Brake");
    InsertNodeQuestion insert = engCopy();
    bool dontShow = false;
    struct Case
    {
        const char* name;
        std::function<void()> show;
        std::vector<const char*> labels;
        std::vector<int> fields;
    };
    // The label texts are matched letter by letter, so the trailing space in "Assign message " and
    // "to node " is part of the search. Each list holds the upper row first, and label i belongs
    // to field i.
    const Case cases[] = {
        {"tx assignment", [&] { dialogs.ShowTxAssign(tx); }, {"Assign message ", "to node "},
            {kIdMessageName, kIdNodeName}},
        {"insert node copy", [&] { dialogs.ShowInsertNode(insert); }, {"Node name:", "Node address:"},
            {kIdNewNodeName, kIdNodeAddress}},
        {"removal", [&] { dialogs.ShowRemoval(true, 0, "'RQST'", "'Eng'", dontShow); },
            {"Remove message ", "from node "}, {kIdMessageName, kIdNodeName}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<wxRect> labels, fields;
        int margin = 0; // the client width less the dialog's border of 10
        std::string shot = std::string("j1939-name-rows-") + c.name;
        std::replace(shot.begin(), shot.end(), ' ', '-');
        DialogAnswerer answerer(shot, [&](wxDialog* dialog) {
            for (const char* text : c.labels) {
                // The labels are looked up by their words, while the fields are found by id.
                const wxWindow* label = wxWindow::FindWindowByLabel(text, dialog);
                // A label that is not found yields an empty rectangle, which keeps the list at two
                // entries and fails on the width check below instead of crashing here.
                labels.push_back(label ? label->GetRect() : wxRect());
            }
            for (int id : c.fields)
                fields.push_back(child<wxWindow>(dialog, id)->GetRect());
            margin = dialog->GetClientSize().x - 10;
            // The removal question is closed through its No button and the others through Cancel.
            // Nothing is confirmed, so no entry is checked on the way out.
            dialog->EndModal(dialog->FindWindow(wxID_NO) ? wxID_NO : wxID_CANCEL);
        });
        c.show();
        ASSERT_EQ(answerer.count(), 1);
        ASSERT_EQ(labels.size(), 2u);
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(labels[1].x, labels[0].x);
        // GetBottom() is the last pixel row inside the rectangle, so the second label has to begin
        // strictly below the first.
        EXPECT_GT(labels[1].y, labels[0].GetBottom());
        EXPECT_EQ(fields[1].x, fields[0].x);
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_GT(labels[i].width, 0);
            EXPECT_GT(fields[i].x, labels[i].GetRight());
            // The label and its field may differ in height, so the tops are not compared; it is
            // enough that the label's middle falls within the field. A label at y 20 with height
            // 15 has its middle at 27, which fits a field from 16 to 38.
            const int middle = labels[i].y + labels[i].height / 2;
            EXPECT_TRUE(middle >= fields[i].y && middle <= fields[i].GetBottom()) << "on the field's row";
            // GetRight() is the last pixel inside the field. With a client width of 400 the margin
            // is 390, and a field at x 100 with width 290 ends at pixel 389, so one more gives
            // 390.
            EXPECT_EQ(fields[i].GetRight() + 1, margin);
        }
    }
}

// The address is checked as typed, up to 16 bits (a node taking it keeps the low 8 bits).
TEST_F(J1939DialogTest, InsertNodeDialogRefusesAnAddressBeyondSixteenBits)
{
    // Built by hand instead of with engCopy(), because the dialog should open on address "0x0" and
    // show that text as it was given.
    InsertNodeQuestion question;
    question.database = database.get();
    question.nodeName = "'Eng'";
    question.newName = "Eng_Copy_1";
    question.addressText = "0x0";
    DialogAnswerer answerer("j1939-insert-node", [&](wxDialog* dialog) {
        EXPECT_EQ(child<wxTextCtrl>(dialog, kIdNewNodeName)->GetValue(), "Eng_Copy_1");
        auto* address = child<wxTextCtrl>(dialog, kIdNodeAddress);
        EXPECT_EQ(address->GetValue(), "0x0");
        // One number too large for 16 bits, whose greatest value is 65535, so it is refused as no
        // valid address and not as a taken one.
        address->SetValue("70000");
        clickButton(dialog, wxID_OK);
        address->SetValue("0x21"); // Eng's
        clickButton(dialog, wxID_OK);
        // Fits 16 bits and equals no node's address, so it is accepted although it is above 255.
        // Its low 8 bits would be 232.
        address->SetValue("1000");
        clickButton(dialog, wxID_OK);
    });
    EXPECT_TRUE(dialogs.ShowInsertNode(question));
    EXPECT_EQ(answerer.titles().at(0), "Insert node with assigned 1939 messages");
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Please enter a valid node address.",
                              "The node address '0x21' is already used by another node. Please enter another node address."}));
    // The question carries the text as it was typed; cutting it to 8 bits is not the dialog's
    // work.
    EXPECT_EQ(question.addressText, "1000");
    EXPECT_EQ(question.choice, 0);
}

// A refused entry takes the focus to its field: the address field for an address that is no number
// or is taken, the name field for a missing name.
TEST_F(J1939DialogTest, InsertNodeDialogFocusesTheRefusedField)
{
    InsertNodeQuestion question;
    question.database = database.get();
    question.nodeName = "'Eng'";
    question.newName = "Eng_Copy_1";
    question.addressText = "0x0";
    std::vector<std::string> focused;
    DialogAnswerer answerer("j1939-insert-node-focus", [&](wxDialog* dialog) {
        auto* name = child<wxTextCtrl>(dialog, kIdNewNodeName);
        auto* address = child<wxTextCtrl>(dialog, kIdNodeAddress);
        // Makes one refused attempt and notes where the focus ends. The focus is first put on the
        // field that should not receive it, so finding it on the other one shows that the refusal
        // moved it.
        const auto refuse = [&](const char* newName, const char* newAddress, wxWindow* before) {
            name->SetValue(newName);
            address->SetValue(newAddress);
            before->SetFocus();
            // Focus changes can arrive through the event loop, so events are pumped until the
            // starting field really has the focus; otherwise the wait after the click could end
            // before anything had moved.
            qor::testing::pumpUntil([before] { return wxWindow::FindFocus() == before; }, 2000);
            clickButton(dialog, wxID_OK);
            // If the focus never leaves, the wait runs out and the starting field's name is
            // recorded, which fails the comparison at the end.
            qor::testing::pumpUntil([before] { return wxWindow::FindFocus() != before; }, 2000);
            const wxWindow* now = wxWindow::FindFocus();
            focused.push_back(now == address ? "address" : now == name ? "name" : "elsewhere");
        };
        // The first two attempts have a good name and a bad address, first no valid address and
        // then Eng's own, and start in the name field. The third has a free address and no name,
        // and starts in the address field.
        refuse("Eng_Copy_1", "70000", name);
        refuse("Eng_Copy_1", "0x21", name);
        refuse("", "0x44", address);
        // The address field still holds "0x44" from the last attempt, so only the name has to be
        // mended before OK closes the dialog.
        name->SetValue("Eng_Copy_1");
        clickButton(dialog, wxID_OK);
    });
    EXPECT_TRUE(dialogs.ShowInsertNode(question));
    EXPECT_EQ(ui.texts().size(), 3u);
    EXPECT_EQ(focused, (std::vector<std::string>{"address", "address", "name"}));
}

// Changes the selection and the check box before Cancel, so the untouched question proves that the
// controls are copied back only when the dialog is confirmed.
TEST_F(J1939DialogTest, InsertNodeDialogCancelledChangesNothing)
{
    InsertNodeQuestion question;
    question.database = database.get();
    question.nodeName = "'Eng'";
    question.newName = "Eng_Copy_1";
    question.addressText = "0x0";
    DialogAnswerer answerer("j1939-insert-node-cancel", [&](wxDialog* dialog) {
        choose(dialog, kIdChoiceUnchanged);
        child<wxCheckBox>(dialog, kIdOnlyWithShift)->SetValue(true);
        clickButton(dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(dialogs.ShowInsertNode(question));
    EXPECT_EQ(question.choice, 0);
    EXPECT_FALSE(question.onlyWithShift);
}

// Runs the Tx, the Rx and the combined question, one of them answered No. The check box has to
// come back in each case, so a No can be remembered just as a Yes can.
TEST_F(J1939DialogTest, RemovalDialogsAskTheCaseAndKeepTheCheckBox)
{
    struct Case
    {
        const char* name;
        bool receiveSide;
        int removalCase;
        int button;
        bool yes;
        const char* title;
        int questionId;
        const char* textStart;
    };
    // Removal case 0 is about the one address of the given side, and case 2 about source and
    // destination together. The title and the control that holds the question follow the side, not
    // the case.
    const Case cases[] = {
        {"tx source", false, 0, wxID_YES, true, "Remove J1939 Tx Message", kIdTxQuestion,
            "There is no other sender specified"},
        {"rx destination", true, 0, wxID_NO, false, "Remove J1939 Rx Message", kIdRxQuestion,
            "There is no other receiver specified"},
        {"both", true, 2, wxID_YES, true, "Remove J1939 Rx Message", kIdRxQuestion,
            "There is no other receiver or sender specified for this message. Therefore source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string question;
        DialogAnswerer answerer(std::string("j1939-remove-") + (c.receiveSide ? "rx-" : "tx-") + std::to_string(c.removalCase),
            [&](wxDialog* dialog) {
                question = std::string(child<wxStaticText>(dialog, c.questionId)->GetLabel().utf8_str());
                std::replace(question.begin(), question.end(), '\n', ' '); // wrapped to the dialog's width
                child<wxCheckBox>(dialog, kIdDontShowAgain)->SetValue(true);
                clickButton(dialog, c.button);
            });
        // Starts false, so the true expected below can only come from the box ticked in the
        // dialog.
        bool dontShow = false;
        EXPECT_EQ(dialogs.ShowRemoval(c.receiveSide, c.removalCase, "'RQST'", "'Eng'", dontShow), c.yes);
        EXPECT_TRUE(dontShow);
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.titles()[0], c.title);
        // rfind with position 0 can match only at the very start, which makes this a test for the
        // beginning of the text; the rest of the wording is left open.
        EXPECT_EQ(question.rfind(c.textStart, 0), 0u) << question;
    }
}

TEST_F(J1939DialogTest, UnusedMessageNoteNamesTheSide)
{
    for (bool receiveSide : {false, true}) {
        SCOPED_TRACE(receiveSide);
        DialogAnswerer answerer(receiveSide ? "j1939-unused-rx" : "j1939-unused-tx",
            [&](wxDialog* dialog) { clickButton(dialog, wxID_OK); });
        // Starts true and the box is left alone, so the false below shows that the dialog writes
        // its own state back even when nothing was ticked.
        bool dontShow = true;
        dialogs.ShowUnusedMessage(receiveSide, "'RQST'", "'Eng'", dontShow);
        EXPECT_FALSE(dontShow);
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.titles()[0], receiveSide ? "Remove J1939 Mapped Rx Message" : "Remove J1939 Mapped Tx Message");
    }
}

// Every control's place, size and words in each dialog as it opens: the assignments with a choice
// taken away or remembered, the node copy, the removal questions and the note of an unused message.
TEST_F(J1939DialogTest, LayoutTables)
{
    // Used elsewhere with its source set, this Tx question shows the unchanged choice switched off
    // and the note visible. The Rx question is the contrast: no note, the last choice selected and
    // the check box ticked.
    AssignQuestion tx = Question(true, true, 2, "EEC1_Brake");
    AssignQuestion rx = Question(false, false, 3, "EEC1_Brake");
    rx.onlyWithShift = true;
    InsertNodeQuestion insert = engCopy();
    bool dontShow = false;
    struct Case
    {
        const char* table;
        std::function<void()> show;
    };
    // Each name is also part of a file name: "assign_tx" is compared with
    // layouts/j1939_assign_tx.txt under the test data directory. A new row needs a table of that
    // name.
    const Case cases[] = {
        {"assign_tx", [&] { dialogs.ShowTxAssign(tx); }},
        {"assign_rx", [&] { dialogs.ShowRxAssign(rx); }},
        {"insert_node", [&] { dialogs.ShowInsertNode(insert); }},
        {"remove_tx", [&] { dialogs.ShowRemoval(false, 0, "'RQST'", "'Eng'", dontShow); }},
        {"remove_rx_both", [&] { dialogs.ShowRemoval(true, 2, "'RQST'", "'Eng'", dontShow); }},
        {"unused_rx", [&] { dialogs.ShowUnusedMessage(true, "'RQST'", "'Eng'", dontShow); }},
        {"envvars",
            [&] {
                AskToCreateEnvVars({EnvVarCandidate{"Speed", "ev_Eng_EEC1_Speed_tx", false, 0},
                    EnvVarCandidate{"Torque", "ev_Eng_EEC1_Torque_tx", true, 0}});
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        DialogAnswerer answerer(std::string("j1939-layout-") + c.table, [&](wxDialog* dialog) {
            // Compared inside the callback, because the controls exist only while the dialog is
            // open.
            EXPECT_TRUE(qor::testing::matchesLayoutTable(
                *dialog, std::string(QOR_TEST_DATA "/layouts/j1939_") + c.table + ".txt"));
            dialog->EndModal(dialog->FindWindow(wxID_NO) ? wxID_NO : wxID_CANCEL);
        });
        c.show();
        EXPECT_EQ(answerer.count(), 1);
    }
}

// The environment variable list can be made smaller than it opens, down to 300 x 200.
TEST_F(J1939DialogTest, TheEnvironmentVariableDialogShrinksTo300By200AtMost)
{
    wxSize shrunk;
    DialogAnswerer answerer("j1939-envvars-shrunk", [&](wxDialog* dialog) {
        // Asks for less than the minimum in both directions, so width and height are each held at
        // their own limit.
        dialog->SetSize(wxSize(100, 100));
        shrunk = dialog->GetSize();
        dialog->EndModal(wxID_CANCEL);
    });
    AskToCreateEnvVars({EnvVarCandidate{"Speed", "ev_Speed", false}});
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(shrunk, wxSize(300, 200));
}

/// A key as the toolkit hands it to the dialog before the control that has the focus.
void pressKey(wxWindow* control, int key)
{
    // Of the key events this is the one that travels up from a control to its parents, so sending
    // it to a field lets the dialog see it first.
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    press.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(press);
}

// Each dialog asks for its own help context from its Help button, from F1 in one of its fields and
// from a help event of a field; other keys ask for nothing.
TEST_F(J1939DialogTest, HelpButtonAndF1AskForTheDialogsContext)
{
    std::vector<long> asked;
    // The recorder refers to the local list, so the earlier request is kept and put back before
    // the test ends.
    const HelpRequest before = SetHelpRequest([&](long context) { asked.push_back(context); });
    AssignQuestion tx = Question(false, false, 1, "EEC1_Brake");
    AssignQuestion rx = Question(false, false, 1, "EEC1_Brake");
    InsertNodeQuestion insert = engCopy("Eng_Copy", "0x7F");
    bool dontShow = false;
    struct Case
    {
        const char* name;
        std::function<void()> show;
        int field; ///< a control of the dialog that takes F1
        long context;
    };
    // The removal questions have a context for each side, 203 for Tx and 202 for Rx, whether one
    // or both addresses are concerned. The note of an unused message asks for 203 on both sides.
    const Case cases[] = {
        {"tx assignment", [&] { dialogs.ShowTxAssign(tx); }, kIdNewMessageName, 102},
        {"rx assignment", [&] { dialogs.ShowRxAssign(rx); }, kIdNewMessageName, 200},
        {"insert node", [&] { dialogs.ShowInsertNode(insert); }, kIdNodeAddress, 212},
        {"tx removal", [&] { dialogs.ShowRemoval(false, 0, "'RQST'", "'Eng'", dontShow); }, kIdDontShowAgain, 203},
        {"tx removal of both", [&] { dialogs.ShowRemoval(false, 2, "'RQST'", "'Eng'", dontShow); }, kIdDontShowAgain,
            203},
        {"rx removal", [&] { dialogs.ShowRemoval(true, 0, "'RQST'", "'Eng'", dontShow); }, kIdDontShowAgain, 202},
        {"rx removal of both", [&] { dialogs.ShowRemoval(true, 2, "'RQST'", "'Eng'", dontShow); }, kIdDontShowAgain,
            202},
        {"unused tx message", [&] { dialogs.ShowUnusedMessage(false, "'RQST'", "'Eng'", dontShow); }, kIdDontShowAgain,
            203},
        {"unused rx message", [&] { dialogs.ShowUnusedMessage(true, "'RQST'", "'Eng'", dontShow); }, kIdDontShowAgain,
            203},
        {"message properties",
            [&] {
                MessageDialog dialog(nullptr, database.get(), 0x18FEF100, "EEC1", false, false);
                dialog.ShowModal();
            },
            kIdPriority, 204},
        {"environment variables",
            [&] { AskToCreateEnvVars({EnvVarCandidate{"Speed", "ev_Speed", false}}); }, kIdEnvVarList, 205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by all rows, so it is emptied before each one; the counts below start
        // from nothing.
        asked.clear();
        std::vector<long> afterButton, afterKey, afterOtherKey;
        std::string shot = std::string("j1939-help-") + c.name;
        std::replace(shot.begin(), shot.end(), ' ', '-');
        DialogAnswerer answerer(shot, [&](wxDialog* dialog) {
            EXPECT_TRUE(clickButton(dialog, wxID_HELP));
            // The list is copied after each step, so each copy shows what had been asked up to
            // then: one entry after the button, still one after 'A' and F2, two after F1 and three
            // after the help event.
            afterButton = asked;
            wxWindow* field = dialog->FindWindow(c.field);
            ASSERT_NE(field, nullptr);
            pressKey(field, 'A');
            pressKey(field, WXK_F2);
            afterOtherKey = asked;
            pressKey(field, WXK_F1);
            afterKey = asked;
            // The field has no help of its own here, so the event climbs from it to the dialog,
            // the same way the F1 key does.
            wxHelpEvent help(wxEVT_HELP, field->GetId());
            help.SetEventObject(field);
            field->GetEventHandler()->ProcessEvent(help);
            // Takes whichever closing button the dialog has: No for the removal questions, then
            // Cancel, and OK for the note, which may have nothing else.
            dialog->EndModal(dialog->FindWindow(wxID_NO) ? wxID_NO : dialog->FindWindow(wxID_CANCEL) ? wxID_CANCEL : wxID_OK);
        });
        c.show();
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(afterButton, (std::vector<long>{c.context}));
        EXPECT_EQ(afterOtherKey, (std::vector<long>{c.context}));
        EXPECT_EQ(afterKey, (std::vector<long>{c.context, c.context}));
        EXPECT_EQ(asked, (std::vector<long>{c.context, c.context, c.context}));
    }
    SetHelpRequest(before);
    // Without a request set up the Help button does nothing.
    DialogAnswerer answerer("j1939-help-none", [](wxDialog* dialog) {
        EXPECT_TRUE(clickButton(dialog, wxID_HELP));
        dialog->EndModal(wxID_CANCEL);
    });
    dialogs.ShowTxAssign(tx);
    EXPECT_EQ(answerer.count(), 1);
}

} // namespace
} // namespace j1939
