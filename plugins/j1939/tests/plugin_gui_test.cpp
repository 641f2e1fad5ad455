// The module's commands and events with their dialogs, as the editor's plug-in host runs them; the
// dialogs are answered through the toolkit's modal hook.
#include "plugins/j1939/tests/plugin_fixture.h"

#include "plugins/j1939/j1939_dialogs.h"
#include "plugins/j1939/j1939_message_dialog.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/shell/settings.h"
#include "platform/ui/scripted_ui.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace editor {
namespace {

using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// Eng (0x21) sends EEC1 (PDU2, source 0), which Brake (0x10) receives.
constexpr char kGuiBody[] = R"(BU_: Eng Brake
BO_ 2566844672 EEC1: 8 Eng
 SG_ Speed : 0|16@1+ (1,0) [0|0] "" Brake
BA_DEF_ "ProtocolType" STRING ;
BA_DEF_ BU_ "NmStationAddress" INT 0 255;
BA_DEF_ BO_ "GenEnvVarPrefix" STRING ;
BA_DEF_ BO_ "GenEnvVarEndingSnd" STRING ;
BA_DEF_DEF_ "ProtocolType" "";
BA_DEF_DEF_ "NmStationAddress" 254;
BA_DEF_DEF_ "GenEnvVarPrefix" "ev_";
BA_DEF_DEF_ "GenEnvVarEndingSnd" "_tx";
BA_ "ProtocolType" "J1939";
BA_ "NmStationAddress" BU_ Eng 33;
BA_ "NmStationAddress" BU_ Brake 16;
)";

using J1939PlugInGuiTest = J1939PlugInFixture;

// EEC1 starts as 0x18FEF100, whose priority 6 sits in bits 26 to 28. Choosing 3 turns the leading
// 0x18 into 0x0C and leaves the group and source bytes alone.
TEST_F(J1939PlugInGuiTest, EditPropertiesWritesTheNewIdentifierAsOneStep)
{
    Open(kGuiBody);
    // Counted after Open, so the comparison below covers only what the command itself records.
    const std::size_t steps = TheCommandManager().Size();
    bool sourceEnabled = false;
    // The answerer has to exist before the command runs: the dialog is modal, so RunCommand comes
    // back only after this callback has pressed a button. An ASSERT inside it leaves the callback,
    // not the test.
    DialogAnswerer answerer("j1939-module-properties", [&](wxDialog* dialog) {
        auto* priority = dynamic_cast<wxComboBox*>(dialog->FindWindow(j1939::kIdPriority));
        ASSERT_NE(priority, nullptr);
        // Read while the dialog is open and checked after it has closed, when its windows can no
        // longer be asked.
        sourceEnabled = dialog->FindWindow(j1939::kIdSource)->IsEnabled();
        priority->SetSelection(3);
        clickButton(dialog, wxID_OK);
    });
    RunCommand(8, 0, document->GetDatabase().FindMessage("EEC1"));
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_TRUE(sourceEnabled) << "the source of a J1939 message can always be edited";
    EXPECT_EQ(CanId("EEC1"), 0x0CFEF100u);
    EXPECT_EQ(TheCommandManager().Size(), steps + 1);
    document->OnEditUndo();
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
}

// The dialog takes the editor's number format: anything but 2 shows decimal.
TEST_F(J1939PlugInGuiTest, EditPropertiesShowsTheEditorsNumberFormat)
{
    struct Row
    {
        int format;
        const char* pgn;
        const char* priority;
    };
    // The same PGN in both notations: 0xFEF1 is 65265. Both 1 and 0 are tried, because every
    // format other than 2 has to come out decimal.
    const Row rows[] = {{2, "0xFEF1", "0x6"}, {1, "65265", "6"}, {0, "65265", "6"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        SetNumberFormat(row.format);
        Open(kGuiBody);
        std::string pgn, priority;
        DialogAnswerer answerer("j1939-module-properties-format", [&](wxDialog* dialog) {
            pgn = std::string(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(j1939::kIdPgn))->GetValue().utf8_str());
            priority = std::string(dynamic_cast<wxComboBox*>(dialog->FindWindow(j1939::kIdPriority))->GetValue().utf8_str());
            clickButton(dialog, wxID_CANCEL);
        });
        RunCommand(8, 0, document->GetDatabase().FindMessage("EEC1"));
        // The format outlives the document, and other tests expect hexadecimal texts without
        // setting it, so it goes back to 2 before any check can fail.
        SetNumberFormat(2);
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(pgn, row.pgn);
        EXPECT_EQ(priority, row.priority);
        // The command manager is shared by all documents. As in TearDown, the commands of this one
        // are removed before the document itself goes, and the next row opens a fresh file.
        TheCommandManager().RemoveCommandsOf(*document);
        document.reset();
    }
}

// With several messages selected the dialog opens once, on the first of them.
TEST_F(J1939PlugInGuiTest, EditPropertiesOfSeveralMessagesOpensOnTheFirst)
{
    std::string body = kGuiBody;
    // 2566845184 is 0x98FEF300; without the top bit, which marks an extended frame in DBC, that is
    // PGN 0xFEF3. The line goes in front of the first attribute definition, among the other
    // messages.
    body.insert(body.find("BA_DEF_"), "BO_ 2566845184 EEC3: 8 Eng\n");
    Open(body);
    VDataAdRoot* eec1 = document->GetDatabase().FindMessage("EEC1");
    VDataAdRoot* eec3 = document->GetDatabase().FindMessage("EEC3");
    ASSERT_TRUE(eec1 && eec3);
    // Both orders are tried, so "first" is shown to mean first in the selection and not first in
    // the database.
    const struct
    {
        std::vector<VDataAdRoot*> selection;
        const char* pgn;
    } rows[] = { { { eec1, eec3 }, "0xFEF1" }, { { eec3, eec1 }, "0xFEF3" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pgn);
        std::string pgn;
        DialogAnswerer answerer("j1939-module-properties-first", [&](wxDialog* dialog) {
            pgn = std::string(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(j1939::kIdPgn))->GetValue().utf8_str());
            // Cancelling leaves both messages as they were, so the second row can use the same
            // document.
            clickButton(dialog, wxID_CANCEL);
        });
        RunCommand(8, 0, row.selection);
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(pgn, row.pgn);
    }
}

// The stored identifier 2147548913 is 0x8000FEF1: the extended flag and the bare PGN, with no
// priority or source bits. The new priority must therefore reach J1939PGPrio, and only there.
TEST_F(J1939PlugInGuiTest, LegacyPriorityChangeWritesTheAttributeAndKeepsTheStoredIdentifier)
{
    // Identifiers hold the PGN; the priority is an attribute of the message.
    Open("BU_: Eng\nBO_ 2147548913 EEC1: 8 Eng\n"
         "BA_DEF_ \"J1939PGN\" INT 0 1;\nBA_DEF_ BO_ \"J1939PGPrio\" INT 0 7;\n"
         "BA_DEF_DEF_ \"J1939PGN\" 0;\nBA_DEF_DEF_ \"J1939PGPrio\" 0;\n"
         "BA_ \"J1939PGN\" 1;\nBA_ \"J1939PGPrio\" BO_ 2147548913 6;\n");
    VMessageAd* eec1 = document->GetDatabase().FindMessage("EEC1");
    ASSERT_NE(eec1, nullptr);
    // The rest of the test means something only if the message was read in the legacy format, so
    // any other value stops it here.
    ASSERT_EQ(eec1->GetIdFormat(), 3);
    std::string shownPriority;
    DialogAnswerer answerer("j1939-module-properties-legacy", [&](wxDialog* dialog) {
        auto* priority = dynamic_cast<wxComboBox*>(dialog->FindWindow(j1939::kIdPriority));
        ASSERT_NE(priority, nullptr);
        shownPriority = std::string(priority->GetValue().utf8_str());
        priority->SetSelection(3);
        clickButton(dialog, wxID_OK);
    });
    RunCommand(8, 0, eec1);
    EXPECT_EQ(answerer.count(), 1);
    // This 6 can only come from the J1939PGPrio attribute, since the priority bits of the stored
    // identifier are zero.
    EXPECT_EQ(shownPriority, "0x6");
    // Had the priority been packed into the identifier as for an ordinary J1939 message,
    // 0x0C000000 would have been added here.
    EXPECT_EQ(CanId("EEC1"), 0xFEF1u);
    const VAttrDefAd* definition = document->GetDatabase().FindAttrDef("J1939PGPrio", 8, -1);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(AttributeNumberOf(*eec1, *definition), 3.0);
}

// The counterpart of the priority test: here the identifier changes and the priority attribute has
// to keep its 6.
TEST_F(J1939PlugInGuiTest, LegacyPgnChangeStoresTheNewPgnAsTheIdentifier)
{
    Open("BU_: Eng\nBO_ 2147548913 EEC1: 8 Eng\n"
         "BA_DEF_ \"J1939PGN\" INT 0 1;\nBA_DEF_ BO_ \"J1939PGPrio\" INT 0 7;\n"
         "BA_DEF_DEF_ \"J1939PGN\" 0;\nBA_DEF_DEF_ \"J1939PGPrio\" 0;\n"
         "BA_ \"J1939PGN\" 1;\nBA_ \"J1939PGPrio\" BO_ 2147548913 6;\n");
    VMessageAd* eec1 = document->GetDatabase().FindMessage("EEC1");
    ASSERT_NE(eec1, nullptr);
    // Starts as the opposite of the expected value, so the check below also fails if the callback
    // never gets this far.
    bool sourceEnabled = true;
    DialogAnswerer answerer("j1939-module-properties-legacy-pgn", [&](wxDialog* dialog) {
        auto* pgn = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(j1939::kIdPgn));
        ASSERT_NE(pgn, nullptr);
        sourceEnabled = dialog->FindWindow(j1939::kIdSource)->IsEnabled();
        // ChangeValue sends no text event, unlike SetValue, so the dialog has to pick the new PGN
        // up from the field when OK is pressed.
        pgn->ChangeValue("0xFEF2");
        clickButton(dialog, wxID_OK);
    });
    RunCommand(8, 0, eec1);
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_FALSE(sourceEnabled) << "a legacy identifier of a PDU2 group holds no source";
    // The PGN is stored unshifted. An ordinary identifier would hold it one byte higher, as
    // 0x00FEF200, to leave room for the source.
    EXPECT_EQ(CanId("EEC1"), 0xFEF2u);
    const VAttrDefAd* definition = document->GetDatabase().FindAttrDef("J1939PGPrio", 8, -1);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(AttributeNumberOf(*eec1, *definition), 6.0);
}

TEST_F(J1939PlugInGuiTest, EditPropertiesOfATransmittedMessageChangesNothingOnCancel)
{
    Open(kGuiBody);
    VSgbDatabase& db = document->GetDatabase();
    // The command is also offered on a node's transmitted message. That object is the relation
    // between node and message, so the command has to find the message through it.
    VNodeTxMsgAd* relation = db.FindRelationByIds(*db.FindNode("Eng"), *db.FindMessage("EEC1"));
    ASSERT_NE(relation, nullptr);
    DialogAnswerer answerer("j1939-module-properties-cancel", [](wxDialog* dialog) {
        // If Cancel still applied the input, the identifier would end in 0x44 instead of 0x00.
        dynamic_cast<wxComboBox*>(dialog->FindWindow(j1939::kIdSource))->ChangeValue("0x44");
        clickButton(dialog, wxID_CANCEL);
    });
    RunCommand(35, 0, relation);
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
}

// A message sent from address 255 opens with source 0, and the user is told so first.
TEST_F(J1939PlugInGuiTest, EditPropertiesOfSource255SaysTheSourceIsReset)
{
    std::string body = kGuiBody;
    // 2566844927 is 0x98FEF1FF, the same priority and PGN with source byte 0xFF. Both numbers have
    // ten digits, so the rest of the line stays as it is.
    body.replace(body.find("2566844672"), 10, "2566844927"); // EEC1 from 0xFF
    Open(body);
    // Collects the message box texts, and so has to be in place before the command shows its
    // notice.
    platform::ui::ScriptedUi ui;
    std::string source;
    DialogAnswerer answerer("j1939-module-properties-source-255", [&](wxDialog* dialog) {
        auto* field = dynamic_cast<wxComboBox*>(dialog->FindWindow(j1939::kIdSource));
        ASSERT_NE(field, nullptr);
        source = std::string(field->GetValue().utf8_str());
        clickButton(dialog, wxID_CANCEL);
    });
    RunCommand(8, 0, document->GetDatabase().FindMessage("EEC1"));
    EXPECT_EQ(answerer.count(), 1);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(ui.texts()[0].rfind("Source address of the message is invalid (value 255).", 0), 0u) << ui.texts()[0];
    EXPECT_EQ(source, "0x0");
    // The reset to 0 exists only in the dialog's field; after Cancel the message still holds
    // source 0xFF.
    EXPECT_EQ(CanId("EEC1"), 0x18FEF1FFu);
}

// Eng already sends EEC1, so giving it to Brake (address 16, 0x10) opens a question. Choosing to
// set the source turns the last identifier byte from 0x00 into 0x10.
TEST_F(J1939PlugInGuiTest, AssigningAUsedMessageAsksAndMovesItsSource)
{
    Open(kGuiBody);
    VSgbDatabase& db = document->GetDatabase();
    bool unchangedEnabled = true;
    DialogAnswerer answerer("j1939-module-assign-tx", [&](wxDialog* dialog) {
        unchangedEnabled = dialog->FindWindow(j1939::kIdChoiceUnchanged)->IsEnabled();
        dynamic_cast<wxRadioButton*>(dialog->FindWindow(j1939::kIdChoiceSetSource))->SetValue(true);
        clickButton(dialog, wxID_OK);
    });
    AssignTxMessage(*document, *db.FindNode("Brake"), *db.FindMessage("EEC1"));
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_FALSE(unchangedEnabled); // Eng sends it with source 0
    EXPECT_EQ(CanId("EEC1"), 0x18FEF110u);
    EXPECT_NE(db.FindRelationByIds(*db.FindNode("Brake"), *db.FindMessage("EEC1")), nullptr);
    // The message moves instead of gaining a second sender: the relation to Eng has to be gone
    // once the one to Brake exists.
    EXPECT_EQ(db.FindRelationByIds(*db.FindNode("Eng"), *db.FindMessage("EEC1")), nullptr);
}

// The copied node brings copies of its sent messages, which take the address entered in the dialog
// as their source: 0x7F gives 0x18FEF17F.
TEST_F(J1939PlugInGuiTest, PastedNodeGetsTheDialogsAddressAndItsOwnMessages)
{
    Open(kGuiBody);
    VSgbDatabase& db = document->GetDatabase();
    DialogAnswerer answerer("j1939-module-insert-node", [](wxDialog* dialog) {
        auto* address = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(j1939::kIdNodeAddress));
        ASSERT_NE(address, nullptr);
        address->SetValue("70000"); // does not fit 16 bits: refused
        // The refused address leaves the dialog open, so the same callback can correct the field
        // and press OK again. That is why one dialog is counted although OK is pressed twice.
        clickButton(dialog, wxID_OK);
        address->SetValue("0x7F");
        clickButton(dialog, wxID_OK);
    });
    platform::ui::ScriptedUi ui;
    VNodeAd* copy = nullptr;
    InsertNodeCopy(*document, *db.FindNode("Eng"), copy);
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Please enter a valid node address."}));
    EXPECT_EQ(copy, nullptr); // the plug-in made the copy
    ASSERT_NE(db.FindNode("Eng_Copy_1"), nullptr);
    EXPECT_EQ(CanId("EEC1_Eng_Copy_1"), 0x18FEF17Fu);
}

TEST_F(J1939PlugInGuiTest, CreatesTheListedEnvironmentVariables)
{
    Open(kGuiBody);
    VSgbDatabase& db = document->GetDatabase();
    DialogAnswerer answerer("j1939-module-envvars", [](wxDialog* dialog) { clickButton(dialog, wxID_OK); });
    // Position 1 is the variables command. The context menu does not list it by default, but the
    // host runs it by its command number all the same.
    RunCommand(6, 1, db.FindNode("Eng"));
    EXPECT_EQ(answerer.count(), 1);
    // The name joins prefix, node, message, signal and ending. EEC1 sets neither attribute itself,
    // so "ev_" and "_tx" come from the attribute defaults.
    EXPECT_NE(db.FindEnvVar("ev_Eng_EEC1_Speed_tx"), nullptr);
}

} // namespace
} // namespace editor
