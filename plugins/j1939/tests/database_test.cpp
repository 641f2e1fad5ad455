// The J1939 operations over the editor's automation objects of a document read from a DBC file.
#include "plugins/j1939/j1939_database.h"

#include "plugins/j1939/j1939_texts.h"

#include "editor/automation/automation.h"
#include "editor/automation/internal/objects.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "platform/com/bstr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace j1939 {
namespace {

using editor::VSgbDatabaseDocument;

// Eng (0x21) sends EEC1 (PDU2) and receives three signals of the request RQST (PDU1) that Brake
// (0x10) sends; Other has no address of its own (default 0).
std::string J1939Body(const std::string& moreNodes = "", const std::string& moreMessages = "",
    const std::string& moreValues = "", const std::string& moreDefinitions = "", const std::string& moreDefaults = "")
{
    // In a DBC file bit 31 marks an extended identifier, so 2566844672 is 0x98FEF100 and the
    // message has 0x18FEF100. Likewise RQST is 0x18EA0000 and EEC2 is 0x0CF00400. The extra texts
    // are put where the format expects them: messages before definitions, definitions before
    // defaults, and values last.
    return "BU_: Eng Brake Other" + moreNodes + "\n" + R"(BO_ 2566844672 EEC1: 8 Eng
 SG_ Speed : 0|16@1+ (1,0) [0|0] "" Brake
BO_ 2565472256 RQST: 8 Brake
 SG_ A : 0|8@1+ (1,0) [0|0] "" Eng
 SG_ B : 8|8@1+ (1,0) [0|0] "" Eng
 SG_ C : 16|8@1+ (1,0) [0|0] "" Eng
BO_ 2364539904 EEC2: 8 Brake
 SG_ D : 0|8@1+ (1,0) [0|0] "" Other
)" + moreMessages + moreDefinitions + R"(BA_DEF_ "ProtocolType" STRING ;
BA_DEF_ BU_ "NmStationAddress" INT 0 300;
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
)" + moreDefaults + R"(BA_DEF_DEF_ "ProtocolType" "";
BA_DEF_DEF_ "NmStationAddress" 0;
BA_DEF_DEF_ "GenMsgCycleTime" 0;
BA_ "ProtocolType" "j1939";
BA_ "NmStationAddress" BU_ Eng 33;
BA_ "NmStationAddress" BU_ Brake 16;
BA_ "GenMsgCycleTime" BO_ 2566844672 100;
)" + moreValues;
}

class J1939DatabaseTest : public editor::testing::DatabaseFixture
{
protected:
    // The document has to go before the base fixture takes down what it set up.
    void TearDown() override
    {
        Close();
        DatabaseFixture::TearDown();
    }
    void Open(const std::string& body)
    {
        // Closing first lets one test open several documents in turn. The ASSERT checks here leave
        // only Open itself, so a test carries on after a failed load.
        Close();
        const std::string path = editor::testing::WriteDbc(std::string(editor::testing::kHeader) + body, "j1939.dbc");
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OnOpenDocument(path));
        database = editor::CreateDatabaseObject(document->GetDatabase(), *document);
        ASSERT_TRUE(database);
    }
    void Close()
    {
        // The order matters: the automation object refers to the document and is dropped first,
        // then the document's commands leave the global command manager, and only then is the
        // document destroyed.
        editor::automation::ResetSequenceForTests();
        database.reset();
        if (document)
            editor::TheCommandManager().RemoveCommandsOf(*document);
        document.reset();
    }
    // An unknown name fails the test and gives a null pointer instead of dereferencing the missing
    // row. The 6 is the object type the plug-in uses for nodes.
    ComPtr<ISigbaseNode> Node(const std::string& name)
    {
        editor::VNodeAd* row = document->GetDatabase().FindNode(name);
        EXPECT_NE(row, nullptr) << name;
        ComPtr<ISigbaseNode> node;
        if (row)
            EXPECT_EQ(editor::CreateObjectOfType(6, *row, *document).as(node), com::S_OK);
        return node;
    }
    ComPtr<ISigbaseMessage> Message(const std::string& name)
    {
        // The name has to exist, since the found row is dereferenced directly. Tests that expect a
        // message to be absent use FindMessageByName instead.
        return editor::automation::MessageObject(*document->GetDatabase().FindMessage(name), document.get(), "test");
    }
    // Reads the identifier anew through the automation interface at each call, so it shows what an
    // operation really stored. The cast turns COM's signed number into the unsigned form the
    // expectations use.
    std::uint32_t CanId(const std::string& name)
    {
        com::LONG id = 0;
        EXPECT_EQ(Message(name)->get_CanId(&id), com::S_OK);
        return static_cast<std::uint32_t>(id);
    }
    // Needs an object that is not null. Callers pass the raw pointer of a temporary ComPtr, which
    // lives until the whole expression is done.
    static std::string NameOf(ISigbaseDataRoot* object)
    {
        com::BSTR name = nullptr;
        EXPECT_EQ(object->get_Name(&name), com::S_OK);
        std::string text = com::AnsiFromUtf16(com::bstrView(name));
        com::SysFreeString(name);
        return text;
    }

    // Declared before the database object, so even without Close the automation object would be
    // destroyed first.
    std::unique_ptr<VSgbDatabaseDocument> document;
    ComPtr<editor::ISigbaseDatabase2> database;
};

TEST_F(J1939DatabaseTest, NetworkAttributesSwitchTheModes)
{
    struct Case
    {
        const char* name;
        const char* attributes;
        bool protocolType, legacy;
    };
    // ProtocolType is judged by its text: j1939 and iso11783 switch the mode on, CAN does not. The
    // legacy mode comes from either of two numbers, so IsNMEA at 1 is enough although J1939PGN is
    // 0.
    const Case cases[] = {
        {"lower-case j1939", "BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"j1939\";\n", true, false},
        {"iso11783", "BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"iso11783\";\n", true, false},
        {"CAN", "BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"CAN\";\n", false, false},
        {"no attribute", "", false, false},
        {"IsNMEA without J1939PGN",
            "BA_DEF_ \"J1939PGN\" INT 0 1;\nBA_DEF_ \"IsNMEA\" INT 0 1;\nBA_ \"J1939PGN\" 0;\nBA_ \"IsNMEA\" 1;\n", false,
            true},
        {"J1939PGN", "BA_DEF_ \"J1939PGN\" INT 0 1;\nBA_ \"J1939PGN\" 1;\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads a document of its own, so no attribute of the previous case can have an
        // effect.
        Open(std::string("BU_: N1\nBO_ 100 M1: 8 N1\n") + c.attributes);
        const ProtocolModes modes = DetectProtocolModes(database.get());
        EXPECT_EQ(modes.protocolType, c.protocolType);
        EXPECT_EQ(modes.legacy, c.legacy);
    }
}

TEST_F(J1939DatabaseTest, ReadsStationAddressesAndFindsObjects)
{
    Open(J1939Body());
    EXPECT_EQ(GetNodeStationAddress(Node("Eng").get()), std::optional<std::uint8_t>(0x21));
    EXPECT_EQ(GetNodeStationAddress(Node("Other").get()), std::optional<std::uint8_t>(0));
    // Identifiers have to match in full: 0x18EA0001 differs from RQST only in the source byte and
    // is not found. Names match in any letter case.
    EXPECT_EQ(NameOf(FindMessageById(database.get(), 0x18EA0000).get()), "RQST");
    EXPECT_FALSE(FindMessageById(database.get(), 0x18EA0001));
    EXPECT_EQ(NameOf(FindMessageByName(database.get(), "eec1").get()), "EEC1");
    EXPECT_EQ(NameOf(FindNodeByName(database.get(), "BRAKE").get()), "Brake");
    EXPECT_EQ(NameOf(FindNodeByAddress(database.get(), 0x10).get()), "Brake");
    EXPECT_FALSE(FindNodeByAddress(database.get(), 0x55));
    // Speed is the name of a signal, not of an environment variable, and a null database answers
    // with nothing found.
    EXPECT_FALSE(FindEnvVarByName(database.get(), "Speed"));
    EXPECT_FALSE(FindEnvVarByName(nullptr, "Speed"));
    // Other has address 0 by default, Brake 0x10, Eng 0x21.
    EXPECT_EQ(FindFreeNodeAddress(database.get()), std::optional<std::uint8_t>(1));
    // Moving Other from 0 to 1 frees address 0. The lowest free address wins, so the answer goes
    // from 1 back to 0.
    ASSERT_TRUE(SetNodeStationAddress(Node("Other").get(), 1));
    EXPECT_EQ(GetNodeStationAddress(Node("Other").get()), std::optional<std::uint8_t>(1));
    EXPECT_EQ(FindFreeNodeAddress(database.get()), std::optional<std::uint8_t>(0));
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
}

TEST_F(J1939DatabaseTest, StationAddressesCutToTheirLowByte)
{
    // The definition allows values up to 300 for this case: 300 is 0x12C, and its low byte 0x2C is
    // 44.
    Open(J1939Body("", "", "BA_ \"NmStationAddress\" BU_ Other 300;\n"));
    EXPECT_EQ(GetNodeStationAddress(Node("Other").get()), std::optional<std::uint8_t>(44));
}

TEST_F(J1939DatabaseTest, FreeAddressSkipsTakenOnesAndRunsOut)
{
    std::string body = "BU_: N0 N1 N3\nBA_DEF_ BU_ \"NmStationAddress\" INT 0 255;\nBA_DEF_DEF_ \"NmStationAddress\" 254;\n"
                       "BA_ \"NmStationAddress\" BU_ N0 0;\nBA_ \"NmStationAddress\" BU_ N1 1;\n"
                       "BA_ \"NmStationAddress\" BU_ N3 3;\n";
    Open(body);
    // With 0, 1 and 3 taken, the gap at 2 is found before anything above 3.
    EXPECT_EQ(FindFreeNodeAddress(database.get()), std::optional<std::uint8_t>(2));

    std::string nodes = "BU_:";
    std::string values;
    // Fills 0 to 253, one node each. Neither 254 nor 255 belongs to a node, yet no free address is
    // found: J1939 keeps these two as the null and the global address.
    for (int address = 0; address <= 253; ++address) {
        nodes += " N" + std::to_string(address);
        values += "BA_ \"NmStationAddress\" BU_ N" + std::to_string(address) + " " + std::to_string(address) + ";\n";
    }
    Open(nodes + "\nBA_DEF_ BU_ \"NmStationAddress\" INT 0 255;\nBA_DEF_DEF_ \"NmStationAddress\" 254;\n" + values);
    EXPECT_FALSE(FindFreeNodeAddress(database.get()).has_value());
}

TEST_F(J1939DatabaseTest, NodeWithoutStationAddressReportsOnFind)
{
    Open("BU_: Eng\nBO_ 2566844672 EEC1: 8 Eng\n");
    // Reading one node's address is silent about the missing attribute; the search by address
    // reports it. The single text checked below therefore comes from the search.
    EXPECT_FALSE(GetNodeStationAddress(Node("Eng").get()).has_value());
    EXPECT_FALSE(FindNodeByAddress(database.get(), 0));
    EXPECT_EQ(ui.texts(), std::vector<std::string>{Text(2000)});
    // Cleared so that the next check sees only what the address run reports.
    ui.clear();
    // The address run reports each message of the node once and changes nothing.
    AssignNodeAddresses(database.get(), Node("Eng").get());
    EXPECT_EQ(ui.texts(), std::vector<std::string>{Text(2001)});
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
}

TEST_F(J1939DatabaseTest, AddressRunWritesSourceAndDestinationOnce)
{
    Open(J1939Body());
    AssignNodeAddresses(database.get(), Node("Eng").get());
    // EEC1 is sent by Eng, so its low byte becomes the source 0x21. RQST is received by Eng and
    // its format byte 0xEA is below 0xF0, so the byte after it is a destination: 0x18EA0000
    // becomes 0x18EA2100, with the source byte left at 0.
    EXPECT_EQ(CanId("EEC1"), 0x18FEF121u);
    EXPECT_EQ(CanId("RQST"), 0x18EA2100u);
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    // A second run finds nothing to change.
    std::uint32_t newId = 7;
    // The 7 is a marker: an identifier that already fits answers 0, the same as a change does, and
    // leaves the output as it was.
    EXPECT_EQ(UpdateMessageAddress(Direction::transmit, Message("EEC1").get(), Node("Eng").get(), &newId), 0);
    EXPECT_EQ(newId, 7u);
    // A PDU2 message received keeps its identifier; priority and data page stay.
    EXPECT_EQ(UpdateMessageAddress(Direction::receive, Message("EEC1").get(), Node("Brake").get(), nullptr), 0);
    EXPECT_EQ(CanId("EEC1"), 0x18FEF121u);
    // The function goes by the node it is given, not by the recorded sender: EEC2 belongs to Brake
    // but gets Eng's address. Only the low byte of 0x0CF00400 changes.
    EXPECT_EQ(UpdateMessageAddress(Direction::transmit, Message("EEC2").get(), Node("Eng").get(), &newId), 0);
    EXPECT_EQ(CanId("EEC2"), 0x0CF00421u);
}

// Without a message there is no identifier to read: the identifier changes answer 3, the copy's
// address set-up 4 (nothing to work on), and no identifier is handed back.
TEST_F(J1939DatabaseTest, WithoutAMessageTheIdentifierChangesAnswerTheirFailure)
{
    Open(J1939Body());
    // Each row wraps one call with a null object. The wrappers take the output pointer so that the
    // loop can check every row in the same way; the first ignores it, as its call hands back no
    // identifier.
    const struct
    {
        const char* name;
        std::function<int(std::uint32_t*)> run;
        int expected;
    } rows[] = {
        {"set identifier", [](std::uint32_t*) { return SetMessageId(nullptr, 0x18FEF121); }, 3},
        {"set destination", [](std::uint32_t* id) { return SetMessageDestination(nullptr, 0x33, id); }, 3},
        {"node address",
            [&](std::uint32_t* id) {
                return UpdateMessageAddress(Direction::transmit, nullptr, Node("Eng").get(), id);
            },
            3},
        {"copy without message",
            [&](std::uint32_t* id) {
                return PrepareMessageAddress(true, false, database.get(), nullptr, Node("Eng").get(), id);
            },
            4},
        {"copy without database",
            [&](std::uint32_t* id) {
                return PrepareMessageAddress(
                    true, false, nullptr, Message("EEC1").get(), Node("Eng").get(), id);
            },
            4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Set again for each row, so a value written by one call cannot hide what the next one
        // does.
        std::uint32_t newId = 7;
        EXPECT_EQ(row.run(&newId), row.expected);
        EXPECT_EQ(newId, 7u);
    }
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(J1939DatabaseTest, UsedIdentifierIsReportedAndTheRunGoesOn)
{
    // EEC1b already has the identifier Eng's address would give EEC1.
    Open(J1939Body("", "BO_ 2566844705 EEC1b: 8 Brake\n"));
    // Makes sure of the clash before the run: 2566844705 is 33 more than EEC1's number, which is
    // exactly Eng's address 0x21 in the low byte.
    ASSERT_EQ(CanId("EEC1b"), 0x18FEF121u);
    AssignNodeAddresses(database.get(), Node("Eng").get());
    // EEC1 keeps its old identifier while RQST still gets its destination, so one refused message
    // does not stop the run. The report names the wanted identifier and the message that holds it.
    EXPECT_EQ(CanId("EEC1"), 0x18FEF100u);
    EXPECT_EQ(CanId("RQST"), 0x18EA2100u);
    EXPECT_EQ(ui.texts(), std::vector<std::string>{FormatText(2003, {"0x18FEF121", "EEC1b"})});
}

TEST_F(J1939DatabaseTest, FrameFormatDefinitionIsCreatedOnce)
{
    Open(J1939Body());
    // The definition has to be missing at the start, or the test would not show that the call
    // creates it.
    ASSERT_FALSE(HasAttrDef(database.get(), "VFrameFormat"));
    EnsureFrameFormatDefinition(database.get());
    ASSERT_TRUE(HasAttrDef(database.get(), "VFrameFormat", true));
    // Looked up in lower case on purpose, since definition names match in any letter case. EEC1
    // has no value of its own, so the next check reads the definition's default through the
    // message.
    EXPECT_EQ(AttrDefDefaultText(database.get(), "vframeformat"), std::optional<std::string>("J1939PG"));
    EXPECT_EQ(ReadTextAttribute(Message("EEC1").get(), "VFrameFormat"), std::optional<std::string>("J1939PG"));
    ComPtr<ISigbaseCollection> definitions;
    ASSERT_EQ(database->get_AttrDefs(definitions.put()), com::S_OK);
    com::LONG before = 0;
    ASSERT_EQ(definitions->get_Count(&before), com::S_OK);
    // The second call finds the definition and adds nothing, which the equal counts show.
    EnsureFrameFormatDefinition(database.get());
    ASSERT_EQ(database->get_AttrDefs(definitions.put()), com::S_OK);
    com::LONG after = 0;
    ASSERT_EQ(definitions->get_Count(&after), com::S_OK);
    EXPECT_EQ(after, before);
}

TEST_F(J1939DatabaseTest, UniqueNamesAskTheDatabase)
{
    // Both extra names block a first choice: the message EEC1_Engine and the node Brake_Copy_1.
    Open(J1939Body(" Brake_Copy_1", "BO_ 1 EEC1_Engine: 8 Eng\n"));
    // The quotes around the node name are dropped. EEC1_Engine is taken, so a four-digit number
    // starting at 0000 follows, while EEC1_Brake is free and stays without one.
    EXPECT_EQ(MakeUniqueMessageName(database.get(), "'Engine'", "EEC1"), std::optional<std::string>("EEC1_Engine_0000"));
    EXPECT_EQ(MakeUniqueMessageName(database.get(), "'Brake'", "EEC1"), std::optional<std::string>("EEC1_Brake"));
    // Node copies are numbered from the start: Brake_Copy_1 is taken, which gives 2, and Eng has
    // no copy yet, which gives 1.
    EXPECT_EQ(MakeUniqueNodeName(database.get(), "Brake"), std::optional<std::string>("Brake_Copy_2"));
    EXPECT_EQ(MakeUniqueNodeName(database.get(), "Eng"), std::optional<std::string>("Eng_Copy_1"));
}

TEST_F(J1939DatabaseTest, ReceiverQuestions)
{
    Open(J1939Body());
    const auto eng = Node("Eng");
    const auto brake = Node("Brake");
    EXPECT_TRUE(NodeReceivesMessage(eng.get(), 0x18EA0000));
    EXPECT_FALSE(NodeReceivesMessage(eng.get(), 0x18FEF100));
    // The node passed is the one left out of the search. RQST is received by Eng alone, so the
    // answer is yes when Brake is left out and no when Eng is. The sender question for EEC1
    // follows the same rule.
    EXPECT_TRUE(IsReceivedByOtherNode(database.get(), 0x18EA0000, brake.get()));
    EXPECT_FALSE(IsReceivedByOtherNode(database.get(), 0x18EA0000, eng.get()));
    EXPECT_TRUE(TransmissionByOtherNode(database.get(), 0x18FEF100, brake.get()));
    EXPECT_FALSE(TransmissionByOtherNode(database.get(), 0x18FEF100, eng.get()));
    std::vector<ComPtr<ISigbaseNodeRxMappedSignal>> mappings;
    com::LONG rqst = 0;
    // The mappings are collected by the message's object id, which is not its CAN identifier.
    // Signals A, B and C, each received by Eng, make three.
    ASSERT_EQ(Message("RQST")->get_Id(&rqst), com::S_OK);
    CollectRxMappingsOfMessage(database.get(), rqst, mappings);
    EXPECT_EQ(mappings.size(), 3u);

    // Eng receives three signals of RQST: none is the last one; Brake receives only Speed of EEC1.
    ComPtr<ISigbaseCollection> placements;
    ASSERT_EQ(Message("EEC1")->get_MessageSignals(placements.put()), com::S_OK);
    com::Variant first;
    // Collections count from 1, so this is the first placement of EEC1, its only signal Speed.
    ASSERT_EQ(placements->get_Item(1, first.get()), com::S_OK);
    ComPtr<ISigbaseMessageSignal> speed;
    ASSERT_EQ(first.get()->punkVal->QueryInterface(ISigbaseMessageSignal::iid, speed.putVoid()), com::S_OK);
    EXPECT_TRUE(IsLastRxSignalOfMessage(brake.get(), Message("EEC1").get(), speed.get()));
    // Eng sends EEC1 and does not receive Speed, so Speed cannot be its last received signal. For
    // RQST below, B and C would remain after A.
    EXPECT_FALSE(IsLastRxSignalOfMessage(eng.get(), Message("EEC1").get(), speed.get()));
    ASSERT_EQ(Message("RQST")->get_MessageSignals(placements.put()), com::S_OK);
    com::Variant a;
    ASSERT_EQ(placements->get_Item(1, a.get()), com::S_OK);
    ComPtr<ISigbaseMessageSignal> signalA;
    ASSERT_EQ(a.get()->punkVal->QueryInterface(ISigbaseMessageSignal::iid, signalA.putVoid()), com::S_OK);
    EXPECT_FALSE(IsLastRxSignalOfMessage(eng.get(), Message("RQST").get(), signalA.get()));
}

// A message duplicated for another sender: its signals are received where the original's are, not by
// the placeholder node.
TEST_F(J1939DatabaseTest, ADuplicatedMessagesSignalsKeepTheirReceivers)
{
    Open(J1939Body());
    ASSERT_TRUE(DuplicateTxMessage("EEC2_Eng", Message("EEC2").get(), Node("Eng").get(), database.get()))
        << ::testing::PrintToString(ui.texts());
    // Checked in the document's own data and not through the plug-in's functions, so a mistake
    // common to copying and reading would still show.
    const editor::VMessageAd* copy = document->GetDatabase().FindMessage("EEC2_Eng");
    ASSERT_NE(copy, nullptr);
    // Stops the test before front() is used on an empty list.
    ASSERT_EQ(copy->GetMessageSignals().size(), 1u);
    std::vector<std::string> receivers;
    for (const editor::VNodeAd* node : document->ReceiversOf(*copy->GetMessageSignals().front()))
        receivers.push_back(node->GetName());
    // Comparing the whole list shows both things at once: Other, the receiver of EEC2's signal D,
    // was taken over, and no further node was left in it.
    EXPECT_EQ(receivers, std::vector<std::string> { "Other" });
}

TEST_F(J1939DatabaseTest, DuplicatedTxMessageCarriesTheNodeAddress)
{
    Open(J1939Body());
    const auto brake = Node("Brake");
    const ComPtr<ISigbaseMessage> copy = DuplicateTxMessage("EEC1_Brake", Message("EEC1").get(), brake.get(), database.get());
    ASSERT_TRUE(copy) << ::testing::PrintToString(ui.texts());
    // The copy takes the sender's address as its source: 0x18FEF100 with Brake's 0x10 gives
    // 0x18FEF110.
    EXPECT_EQ(CanId("EEC1_Brake"), 0x18FEF110u);
    // The definition's default is 0, so 100 can only have come over from EEC1's own value.
    EXPECT_EQ(ReadNumberAttribute(copy.get(), "GenMsgCycleTime"), std::optional<long long>(100));
    com::LONG dlc = 0;
    ASSERT_EQ(copy->get_Dlc(&dlc), com::S_OK);
    EXPECT_EQ(dlc, 8);
    // The lambda fetches Brake's sent messages in place. The pointer it returns lives until the
    // whole check is done, so the raw pointer passed on stays valid.
    EXPECT_TRUE(FindNodeTxMessageById(ComPtr<ISigbaseCollection>([&] {
        ComPtr<ISigbaseCollection> relations;
        EXPECT_EQ(brake->get_TxMessages(relations.put()), com::S_OK);
        return relations;
    }()).get(), 0x18FEF110));
    // PDU1 copies get the null destination.
    ASSERT_TRUE(DuplicateTxMessage("RQST_Eng", Message("RQST").get(), Node("Eng").get(), database.get()));
    // RQST's format byte 0xEA means that the next byte is a destination. It becomes 0xFE, and the
    // source becomes Eng's 0x21.
    EXPECT_EQ(CanId("RQST_Eng"), 0x18EAFE21u);
    // A second copy with the same identifier is refused and nothing is left behind.
    EXPECT_FALSE(DuplicateTxMessage("EEC1_Again", Message("EEC1").get(), brake.get(), database.get()));
    EXPECT_EQ(ui.texts(), std::vector<std::string>{FormatText(2002, {"0x18FEF110", "EEC1_Brake"})});
    EXPECT_FALSE(FindMessageByName(database.get(), "EEC1_Again"));
}

// Without a node, a message or a database a copy is neither made nor reported.
TEST_F(J1939DatabaseTest, DuplicatesOfMissingObjectsCreateNothing)
{
    // The objects that are present are real ones, so in each call the missing one alone stops the
    // copy.
    Open(J1939Body());
    const auto brake = Node("Brake");
    const auto eec1 = Message("EEC1");
    EXPECT_FALSE(DuplicateTxMessage("Copy1", eec1.get(), nullptr, database.get()));
    EXPECT_FALSE(DuplicateTxMessage("Copy2", nullptr, brake.get(), database.get()));
    EXPECT_FALSE(DuplicateTxMessage("Copy3", eec1.get(), brake.get(), nullptr));
    EXPECT_FALSE(DuplicateRxMessage("Copy4", eec1.get(), nullptr, database.get(), true));
    EXPECT_FALSE(DuplicateRxMessage("Copy5", nullptr, brake.get(), database.get(), true));
    for (const char* name : { "Copy1", "Copy2", "Copy3", "Copy4", "Copy5" })
        EXPECT_FALSE(FindMessageByName(database.get(), name)) << name;
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
}

TEST_F(J1939DatabaseTest, DuplicateForNodeWithoutAddressCreatesNothing)
{
    // This document has no NmStationAddress definition, so Eng has no address and the copy no
    // source. The name is looked up afterwards to show that no half-made message stays behind.
    Open("BU_: Eng\nBO_ 2566844672 EEC1: 8 Eng\n");
    EXPECT_FALSE(DuplicateTxMessage("EEC1_Eng", Message("EEC1").get(), Node("Eng").get(), database.get()));
    EXPECT_EQ(ui.texts(), std::vector<std::string>{Text(2001)});
    EXPECT_FALSE(FindMessageByName(database.get(), "EEC1_Eng"));
}

TEST_F(J1939DatabaseTest, DuplicatedRxMessageIsReceivedByTheNode)
{
    Open(J1939Body());
    const auto other = Node("Other");
    // With its default address 0, Other would give the copy the identifier RQST already has,
    // 0x18EA0000. Address 0x42 makes the two differ.
    ASSERT_TRUE(SetNodeStationAddress(other.get(), 0x42));
    const ComPtr<ISigbaseMessage> copy
        = DuplicateRxMessage("RQST_Other", Message("RQST").get(), other.get(), database.get(), true);
    ASSERT_TRUE(copy) << ::testing::PrintToString(ui.texts());
    // For a received message the address goes into the destination byte, and the source byte stays
    // 0 as in the original.
    EXPECT_EQ(CanId("RQST_Other"), 0x18EA4200u);
    EXPECT_TRUE(NodeReceivesMessage(other.get(), 0x18EA4200));
}

TEST_F(J1939DatabaseTest, CheckedIdentifierChangeRefusesATakenIdentifier)
{
    Open(J1939Body());
    // 0x18FEF100 belongs to EEC1, so the change is refused. The report names the wanted
    // identifier, its holder and the message that was to change, and EEC2 keeps its own.
    ChangeMessageIdChecked(Message("EEC2").get(), 0x18FEF100, database.get());
    EXPECT_EQ(ui.texts(), std::vector<std::string>{FormatText(2005, {"0x18FEF100", "EEC1", "EEC2"})});
    EXPECT_EQ(CanId("EEC2"), 0x0CF00400u);
    ui.clear();
    ChangeMessageIdChecked(Message("EEC2").get(), 0x0CF00410, database.get());
    EXPECT_TRUE(ui.texts().empty());
    EXPECT_EQ(CanId("EEC2"), 0x0CF00410u);
    std::uint32_t newId = 0;
    // Only the destination byte changes, 0x18EA0000 to 0x18EA3300, and the new identifier is both
    // stored and handed back.
    EXPECT_EQ(SetMessageDestination(Message("RQST").get(), 0x33, &newId), 0);
    EXPECT_EQ(newId, 0x18EA3300u);
    EXPECT_EQ(CanId("RQST"), 0x18EA3300u);
}

} // namespace
} // namespace j1939

#include "plugins/j1939/j1939_envvars.h"

namespace j1939 {
namespace {

std::string EnvVarBody(const std::string& moreValues)
{
    // Adds an existing variable in capitals and the four definitions that make up a name: the
    // template, a prefix and one ending each for sent and received signals. Their defaults apply
    // to every signal unless moreValues gives one a value of its own.
    return J1939Body("", "EV_ EV_ENG_EEC1_SPEED_TX: 0 [0|100] \"\" 0 1 DUMMY_NODE_KORVID0 Eng;\n", moreValues,
        "BA_DEF_ SG_ \"GenSigEVName\" STRING ;\nBA_DEF_ \"GenEnvVarPrefix\" STRING ;\n"
        "BA_DEF_ \"GenEnvVarEndingSnd\" STRING ;\nBA_DEF_ \"GenEnvVarEndingDsp\" STRING ;\n",
        "BA_DEF_DEF_ \"GenSigEVName\" \"@Nodename_@Msgname_@Signame\";\nBA_DEF_DEF_ \"GenEnvVarPrefix\" \"ev_\";\n"
        "BA_DEF_DEF_ \"GenEnvVarEndingSnd\" \"_tx\";\nBA_DEF_DEF_ \"GenEnvVarEndingDsp\" \"_rx\";\n");
}

TEST(J1939EnvVarNames, TemplatePlaceholdersAreReplacedEverywhere)
{
    EXPECT_EQ(ApplyEnvVarTemplate("@Nodename_@Msgname_@Signame", "Eng", "EEC1", "Speed"), "Eng_EEC1_Speed");
    // Every occurrence is replaced, so two @Signame side by side give SS. Placeholders are matched
    // with their letter case, so @nodename stays as text.
    EXPECT_EQ(ApplyEnvVarTemplate("@Signame@Signame_@nodename", "Eng", "EEC1", "S"), "SS_@nodename");
}

TEST_F(J1939DatabaseTest, EnvVarNamesFollowTheTemplateAndExistingOnesAreMarked)
{
    Open(EnvVarBody(""));
    EnvVarNaming naming;
    EXPECT_TRUE(ReadEnvVarNaming(database.get(), naming));
    EXPECT_EQ(naming.prefix, "ev_");
    std::vector<EnvVarCandidate> candidates;
    CollectEnvVarCandidates(database.get(), Node("Eng").get(), naming, candidates);
    ASSERT_EQ(candidates.size(), 4u); // Speed sent, A, B, C received
    EXPECT_EQ(candidates[0].signal, "Speed");
    // A name is the prefix, the filled template and the ending in turn: ev_ with Eng_EEC1_Speed
    // and _tx. Received signals such as A end in _rx instead and have direction 1.
    EXPECT_EQ(candidates[0].variable, "ev_Eng_EEC1_Speed_tx");
    EXPECT_TRUE(candidates[0].exists); // in any letter case
    EXPECT_EQ(candidates[1].variable, "ev_Eng_RQST_A_rx");
    EXPECT_EQ(candidates[1].direction, 1);
    EXPECT_FALSE(candidates[1].exists);

    // The candidate marked as existing is passed along with the others. The count of 4 at the end
    // shows that it was not made twice: one variable from the file and three new ones.
    CreateEnvVars(database.get(), candidates);
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    for (const char* name : {"ev_Eng_RQST_A_rx", "ev_Eng_RQST_B_rx", "ev_Eng_RQST_C_rx"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(FindEnvVarByName(database.get(), name));
        const editor::VEnvVarAd* made = document->GetDatabase().FindEnvVar(name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetVarType(), 1) << "each made of type 1";
    }
    ComPtr<ISigbaseCollection> variables;
    ASSERT_EQ(database->get_EnvVars(variables.put()), com::S_OK);
    com::LONG count = 0;
    ASSERT_EQ(variables->get_Count(&count), com::S_OK);
    EXPECT_EQ(count, 4);
}

// In a write-protected database neither the name template's definition nor the variables can be
// made: each failure is reported with its name.
TEST_F(J1939DatabaseTest, AWriteProtectedDatabaseReportsWhatItCouldNotCreate)
{
    // The setting applies to databases opened while it is on, so it is switched off straight after
    // Open and does not reach other tests. This happens even when Open fails, as its checks leave
    // only Open.
    editor::SetOpenDatabasesReadOnly(true);
    Open(J1939Body());
    editor::SetOpenDatabasesReadOnly(false);
    ASSERT_TRUE(document->IsReadOnly());
    EnvVarNaming naming;
    // The document has no template definition, so reading tries to create one, is refused and
    // answers false.
    EXPECT_FALSE(ReadEnvVarNaming(database.get(), naming));
    ASSERT_FALSE(ui.texts().empty());
    EXPECT_EQ(ui.texts().back(), FormatText(6004, {"GenSigEVName"})) << "after what the database itself says";
    ui.clear();
    // Two candidates filled by hand with just their names are enough. Two reports show that the
    // first failure does not stop the second attempt.
    std::vector<EnvVarCandidate> candidates(2);
    candidates[0].variable = "ev_one";
    candidates[1].variable = "ev_two";
    CreateEnvVars(database.get(), candidates);
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{FormatText(6005, {"ev_one"}), FormatText(6005, {"ev_two"})}));
}

TEST_F(J1939DatabaseTest, OwnTemplateValueIsUsedAsItStands)
{
    Open(EnvVarBody("BA_ \"GenSigEVName\" SG_ 2566844672 Speed \"MySpeed\";\n"));
    EnvVarNaming naming;
    ReadEnvVarNaming(database.get(), naming);
    std::vector<EnvVarCandidate> candidates;
    CollectEnvVarCandidates(database.get(), Node("Eng").get(), naming, candidates);
    // Brake's candidates are added behind Eng's in the same vector. A node's sent signals come
    // before its received ones, so the last entry is Speed, the one signal Brake receives.
    CollectEnvVarCandidates(database.get(), Node("Brake").get(), naming, candidates);
    ASSERT_GE(candidates.size(), 5u);
    EXPECT_EQ(candidates.front().variable, "MySpeed");
    // Brake receives Speed: the same own value, no prefix or ending.
    EXPECT_EQ(candidates.back().signal, "Speed");
    EXPECT_EQ(candidates.back().variable, "MySpeed");
}

TEST_F(J1939DatabaseTest, MissingTemplateDefinitionIsCreatedOnce)
{
    Open(J1939Body());
    EnvVarNaming naming;
    // False means that the definition was missing, even though the call has just created it; the
    // second call below finds it and answers true.
    EXPECT_FALSE(ReadEnvVarNaming(database.get(), naming));
    EXPECT_TRUE(HasAttrDef(database.get(), "gensigevname"));
    const editor::VAttrDefAd* definition = document->GetDatabase().FindAttrDef("GenSigEVName", 10, -1);
    ASSERT_NE(definition, nullptr) << "a definition for signals";
    EXPECT_EQ(definition->GetValueType(), 2) << "of text";
    EXPECT_TRUE(ReadEnvVarNaming(database.get(), naming));
    EXPECT_EQ(naming.nameTemplate, "@Nodename_@Msgname_@Signame");
    std::vector<EnvVarCandidate> candidates;
    CollectEnvVarCandidates(database.get(), Node("Brake").get(), naming, candidates);
    ASSERT_FALSE(candidates.empty());
    // This document defines neither prefix nor endings, so the name is the filled template alone.
    EXPECT_EQ(candidates.back().variable, "Brake_EEC1_Speed");
}

} // namespace
} // namespace j1939

namespace j1939 {
namespace {

TEST_F(J1939DatabaseTest, NodeCopyDuplicatesJ1939MessagesAndSharesStandardOnes)
{
    // Eng sends the J1939 messages EEC1 and EEC3 and the standard message Std.
    Open(J1939Body("", "BO_ 2566845184 EEC3: 8 Eng\nBO_ 100 Std: 8 Eng\n"));
    // Compared afterwards with two more: EEC1 and EEC3 are copied, while the standard message Std
    // is shared and adds nothing.
    const std::size_t messagesBefore = document->GetDatabase().GetMessageList().size();
    const ComPtr<ISigbaseNode> copy = InsertNodeCopy(Node("Eng").get(), "Eng_Copy_1", 0x42, database.get());
    ASSERT_TRUE(copy) << ::testing::PrintToString(ui.texts());
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    EXPECT_EQ(NameOf(copy.get()), "Eng_Copy_1");
    EXPECT_EQ(GetNodeStationAddress(copy.get()), std::optional<std::uint8_t>(0x42));
    EXPECT_EQ(document->GetDatabase().GetMessageList().size(), messagesBefore + 2);
    // Each copy is named after its message and the new node, and has the address 0x42 as its
    // source: 0x18FEF100 gives 0x18FEF142 and 0x18FEF300 gives 0x18FEF342.
    EXPECT_EQ(CanId("EEC1_Eng_Copy_1"), 0x18FEF142u);
    EXPECT_EQ(CanId("EEC3_Eng_Copy_1"), 0x18FEF342u);
    ComPtr<ISigbaseCollection> sent;
    ASSERT_EQ(copy->get_TxMessages(sent.put()), com::S_OK);
    EXPECT_TRUE(FindNodeTxMessageById(sent.get(), 0x18FEF142));
    // Identifier 100 is Std itself: the new node sends the same message as Eng, because a standard
    // identifier has no place for a source address.
    EXPECT_TRUE(FindNodeTxMessageById(sent.get(), 100));
    // The source keeps its own messages.
    EXPECT_TRUE(TransmissionByOtherNode(database.get(), 0x18FEF100, copy.get()));
}

// Properties go from one message to another only when both are there; a missing one changes nothing.
TEST_F(J1939DatabaseTest, MessagePropertiesCopyOnlyBetweenTwoMessages)
{
    // EEC3 starts with length 4 and the default cycle time 0, both unlike EEC1's 8 and 100, so a
    // copy in either direction would show.
    Open(J1939Body("", "BO_ 2566845184 EEC3: 4 Eng\n"));
    const auto dlcOf = [&](const char* name) {
        com::LONG dlc = 0;
        EXPECT_EQ(Message(name)->get_Dlc(&dlc), com::S_OK);
        return dlc;
    };
    const struct
    {
        const char* name;
        bool source, target;
    } rows[] = { { "no target", true, false }, { "no source", false, true }, { "neither", false, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The message objects are temporaries that live until the call returns, so the raw
        // pointers chosen here are valid during it.
        CopyMessageProperties(database.get(), row.source ? Message("EEC1").get() : nullptr,
            row.target ? Message("EEC3").get() : nullptr);
        EXPECT_EQ(dlcOf("EEC1"), 8);
        EXPECT_EQ(dlcOf("EEC3"), 4);
        EXPECT_EQ(ReadNumberAttribute(Message("EEC3").get(), "GenMsgCycleTime"), std::optional<long long>(0));
    }
    // The same call with both messages does copy, which shows that the rows above failed to copy
    // for want of a message alone.
    CopyMessageProperties(database.get(), Message("EEC1").get(), Message("EEC3").get());
    EXPECT_EQ(dlcOf("EEC3"), 8);
    EXPECT_EQ(ReadNumberAttribute(Message("EEC3").get(), "GenMsgCycleTime"), std::optional<long long>(100));
}

// Without a node to copy or a database to copy it into, nothing is made.
TEST_F(J1939DatabaseTest, NodeCopyWithoutASourceOrADatabaseMakesNothing)
{
    Open(J1939Body());
    // The node count would give away a copy that was made even though null was returned.
    const std::size_t nodesBefore = document->GetDatabase().GetNodeList().size();
    EXPECT_FALSE(InsertNodeCopy(nullptr, "Eng_Copy_1", 0x42, database.get()));
    EXPECT_FALSE(InsertNodeCopy(Node("Eng").get(), "Eng_Copy_1", 0x42, nullptr));
    EXPECT_EQ(document->GetDatabase().GetNodeList().size(), nodesBefore);
}

// Without a database to ask for the number format, identifiers are written in hex.
TEST(J1939IdentifierText, WithoutADatabaseIsHex)
{
    EXPECT_EQ(IdentifierText(nullptr, 0x18FEF100), "0x18FEF100");
    // Numbers are written without leading zeros, so 0 has a single digit.
    EXPECT_EQ(IdentifierText(nullptr, 0), "0x0");
}

} // namespace
} // namespace j1939

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace j1939 {
namespace {

// Objects of another automation host: every operation not overridden answers E_NOTIMPL.
template <class I> class HostStub : public I, public com::ObjectRoot
{
public:
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<I, com::IDispatch>(this, iid); }
    com::HRESULT GetTypeInfoCount(com::UINT*) override { return com::E_NOTIMPL; }
    com::HRESULT GetTypeInfo(com::UINT, com::LCID, com::ITypeInfo**) override { return com::E_NOTIMPL; }
    com::HRESULT GetIDsOfNames(com::REFIID, com::OLECHAR**, com::UINT, com::LCID, com::DISPID*) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT Invoke(com::DISPID, com::REFIID, com::LCID, std::uint16_t, com::DISPPARAMS*, com::VARIANT*,
        com::EXCEPINFO*, com::UINT*) override
    {
        return com::E_NOTIMPL;
    }
};

template <class I> class HostDataStub : public HostStub<I>
{
public:
    // These are the operations that placements, relations and nodes have in common, so the stubs
    // below add only what is special to each. A refused call leaves the caller's output untouched.
    com::HRESULT GetAttributeByDef(editor::ISigbaseAttrDef*, ISigbaseAttribute**) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT GetAttribute(com::BSTR, ISigbaseAttribute**) override { return com::E_NOTIMPL; }
    com::HRESULT AddValidationMessage(com::LONG, com::BSTR, com::BSTR) override { return com::E_NOTIMPL; }
    com::HRESULT get_Name(com::BSTR*) override { return com::E_NOTIMPL; }
    com::HRESULT SetName(com::BSTR, com::LONG*) override { return com::E_NOTIMPL; }
    com::HRESULT get_ValueTable(editor::ISigbaseValueTable**) override { return com::E_NOTIMPL; }
    com::HRESULT get_Id(com::LONG*) override { return com::E_NOTIMPL; }
};

// A placement that answers for its signal with success and no signal.
class PlacementWithoutSignal : public HostDataStub<ISigbaseMessageSignal>
{
public:
    com::HRESULT get_Message(ISigbaseMessage**) override { return com::E_NOTIMPL; }
    // Success with a null pointer is the point of this stub: a caller that tests only the result
    // would go on to use null.
    com::HRESULT get_Signal(editor::ISigbaseSignal** signal) override
    {
        *signal = nullptr;
        return com::S_OK;
    }
    com::HRESULT get_StartBit(com::LONG*) override { return com::E_NOTIMPL; }
    com::HRESULT SetStartBit(com::LONG, com::LONG*) override { return com::E_NOTIMPL; }
    com::HRESULT get_BitPosition(com::LONG*) override { return com::E_NOTIMPL; }
    com::HRESULT SetBitPosition(com::LONG, com::LONG*) override { return com::E_NOTIMPL; }
    com::HRESULT get_MultiplexValue(com::LONG*) override { return com::E_NOTIMPL; }
    com::HRESULT SetMultiplexValue(com::LONG, com::LONG*) override { return com::E_NOTIMPL; }
    com::HRESULT get_IsMultiplexed(com::LONG*) override { return com::E_NOTIMPL; }
    com::HRESULT SetMultiplexed(com::LONG, com::LONG*) override { return com::E_NOTIMPL; }
    com::HRESULT get_IsMultiplexor(com::LONG*) override { return com::E_NOTIMPL; }
    com::HRESULT get_Multiplexor(ISigbaseMessageSignal**) override { return com::E_NOTIMPL; }
    com::HRESULT SetMultiplexor(com::LONG, com::LONG*) override { return com::E_NOTIMPL; }
};

// A placement of a real signal that answers for its message with success and no message.
class PlacementWithoutMessage : public PlacementWithoutSignal
{
public:
    // Takes a real signal, which must not be null, so that the missing message is the only thing
    // wrong with this placement.
    explicit PlacementWithoutMessage(ComPtr<editor::ISigbaseSignal> signal)
        : mSignal(std::move(signal))
    {
    }
    com::HRESULT get_Message(ISigbaseMessage** message) override
    {
        *message = nullptr;
        return com::S_OK;
    }
    com::HRESULT get_Signal(editor::ISigbaseSignal** signal) override
    {
        // The caller receives a reference of its own and will release it; the stub keeps the one
        // it holds.
        mSignal->AddRef();
        *signal = mSignal.get();
        return com::S_OK;
    }

private:
    ComPtr<editor::ISigbaseSignal> mSignal;
};

// Stands for one received signal of a node and leads to whatever placement it was given. This is
// how the faulty placements get into a node's list.
class RelationOf : public HostDataStub<ISigbaseNodeRxMappedSignal>
{
public:
    explicit RelationOf(ComPtr<ISigbaseMessageSignal> placement)
        : mPlacement(std::move(placement))
    {
    }
    com::HRESULT get_Node(ISigbaseNode**) override { return com::E_NOTIMPL; }
    com::HRESULT get_MessageSignal(ISigbaseMessageSignal** placement) override
    {
        // As in the other getters, the extra reference is for the caller.
        mPlacement->AddRef();
        *placement = mPlacement.get();
        return com::S_OK;
    }

private:
    ComPtr<ISigbaseMessageSignal> mPlacement;
};

class ListOf : public HostStub<ISigbaseCollection>
{
public:
    explicit ListOf(std::vector<com::Variant> items)
        : mItems(std::move(items))
    {
    }
    // Without an enumerator the list can be read only through its count and index, so the code
    // under test has to reach the items that way.
    com::HRESULT get__NewEnum(com::IUnknown**) override { return com::E_NOTIMPL; }
    com::HRESULT get_Item(com::LONG index, com::VARIANT* item) override
    {
        // Indexes run from 1 to the count, as in the editor's collections: item 1 is element 0,
        // and 0 is refused.
        if (index < 1 || index > static_cast<com::LONG>(mItems.size()))
            return com::E_INVALIDARG;
        // VariantCopy takes a further reference to an object item, so the list still owns its own
        // after the caller clears the copy.
        return com::VariantCopy(item, mItems[static_cast<std::size_t>(index - 1)].get());
    }
    com::HRESULT get_Count(com::LONG* count) override
    {
        *count = static_cast<com::LONG>(mItems.size());
        return com::S_OK;
    }

private:
    std::vector<com::Variant> mItems;
};

// A node of another host: its name cannot be read and every list answers E_NOTIMPL.
class NamelessNode : public HostDataStub<ISigbaseNode>
{
public:
    // ReceivingNode inherits these answers and replaces just the name and the received signals.
    // The refused list of sent signals is why such a node gives no sent candidates.
    com::HRESULT get_MappedRxSignals(ISigbaseCollection**) override { return com::E_NOTIMPL; }
    com::HRESULT get_TxMessages(ISigbaseCollection**) override { return com::E_NOTIMPL; }
    com::HRESULT get_TxSignals(ISigbaseCollection**) override { return com::E_NOTIMPL; }
    com::HRESULT get_RxSignals(ISigbaseCollection**) override { return com::E_NOTIMPL; }
    com::HRESULT get_ControlUnitNodes(ISigbaseCollection**) override { return com::E_NOTIMPL; }
    com::HRESULT get_NetworkNodes(ISigbaseCollection**) override { return com::E_NOTIMPL; }
    com::HRESULT get_Comment(com::BSTR*) override { return com::E_NOTIMPL; }
    com::HRESULT SetComment(com::BSTR, com::LONG*) override { return com::E_NOTIMPL; }
};

// A node "Eng" that sends nothing and receives what its list holds.
class ReceivingNode : public NamelessNode
{
public:
    explicit ReceivingNode(ComPtr<ISigbaseCollection> received)
        : mReceived(std::move(received))
    {
    }
    com::HRESULT get_Name(com::BSTR* name) override
    {
        *name = com::BstrFromAnsi("Eng");
        // The string is newly allocated and belongs to the caller, who frees it.
        return com::S_OK;
    }
    com::HRESULT get_MappedRxSignals(ISigbaseCollection** collection) override
    {
        mReceived->AddRef();
        *collection = mReceived.get();
        return com::S_OK;
    }

private:
    ComPtr<ISigbaseCollection> mReceived;
};

// Creates a T with the given constructor arguments and returns it as interface I. The new object
// is owned by the returned pointer alone; a failure is recorded in the test and leaves the pointer
// empty.
template <class T, class I, class... Args> ComPtr<I> Make(Args&&... args)
{
    ComPtr<I> made;
    const com::HRESULT created
        = com::Object<T>::CreateInstance(nullptr, I::iid, made.putVoid(), std::forward<Args>(args)...);
    EXPECT_EQ(created, com::S_OK);
    return made;
}

com::Variant ItemOf(com::IUnknown* object)
{
    com::Variant item;
    // The variant releases its object when it is cleared, so it needs a reference of its own;
    // without this one the caller's pointer would be left dangling.
    object->AddRef();
    item.get()->vt = com::VT_UNKNOWN;
    item.get()->punkVal = object;
    return item;
}

} // namespace
} // namespace j1939

namespace editor {
namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
// The operation list calls this macro once per database operation, with the name and the parameter
// list in brackets, and each call becomes one refusing override. The parameters keep their names
// without being used, which is why that warning is off here.
#define J1939_TEST_NOT_IMPLEMENTED(name, parameters) \
    pcom::HRESULT name parameters override { return pcom::E_NOTIMPL; }

// A database of another host: every operation answers E_NOTIMPL.
class HostDatabase : public j1939::HostStub<ISigbaseDatabase>
{
public:
    // An operation added to the list gets its refusing answer without a change here, and the class
    // stays complete.
    SIGBASE_DATABASE_OPERATIONS(J1939_TEST_NOT_IMPLEMENTED)
};

#undef J1939_TEST_NOT_IMPLEMENTED
#pragma GCC diagnostic pop

} // namespace
} // namespace editor

namespace j1939 {
namespace {

// A database of another host that holds only its list of nodes.
class DatabaseOfNodes : public editor::HostDatabase
{
public:
    explicit DatabaseOfNodes(ComPtr<ISigbaseCollection> nodes)
        : mNodes(std::move(nodes))
    {
    }
    com::HRESULT get_Nodes(ISigbaseCollection** collection) override
    {
        // The list is the one thing this database can give, so a search in it cannot rely on any
        // other operation.
        mNodes->AddRef();
        *collection = mNodes.get();
        return com::S_OK;
    }

private:
    ComPtr<ISigbaseCollection> mNodes;
};

// Nodes whose name cannot be read are passed over with one general error; the named node is found.
TEST_F(J1939DatabaseTest, NodesWithoutANameAreReportedOnceAndPassedOver)
{
    const ComPtr<ISigbaseNode> nameless = Make<NamelessNode, ISigbaseNode>();
    // This node has an empty list of received signals, as only its name matters in this test.
    const ComPtr<ISigbaseNode> eng
        = Make<ReceivingNode, ISigbaseNode>(Make<ListOf, ISigbaseCollection>(std::vector<com::Variant>()));
    std::vector<com::Variant> items;
    // The same nameless node is listed twice, and in front of the named one: the search has to
    // pass both, and two failures have to give one report.
    items.push_back(ItemOf(nameless.get()));
    items.push_back(ItemOf(nameless.get()));
    items.push_back(ItemOf(eng.get()));
    const ComPtr<ISigbaseDatabase> other
        = Make<DatabaseOfNodes, ISigbaseDatabase>(Make<ListOf, ISigbaseCollection>(std::move(items)));
    const ComPtr<ISigbaseNode> found = FindNodeByName(other.get(), "ENG");
    // Comparing pointers shows that the node from the list itself is returned, and asking for ENG
    // shows that letter case does not count.
    EXPECT_EQ(found.get(), eng.get());
    EXPECT_EQ(ui.texts(), std::vector<std::string>{Text(2000)});
}

// Another host's placement may answer with success and no signal or no message: it gives no
// candidate, and the received signals beside it still do.
TEST_F(J1939DatabaseTest, APlacementWithoutSignalGivesNoCandidate)
{
    Open(EnvVarBody(""));
    EnvVarNaming naming;
    ASSERT_TRUE(ReadEnvVarNaming(database.get(), naming));
    // The real relations are read from the document's own Eng, so the stub node mixes them with
    // faulty ones.
    ComPtr<ISigbaseCollection> ownReceived;
    ASSERT_EQ(Node("Eng")->get_MappedRxSignals(ownReceived.put()), com::S_OK);
    com::LONG count = 0;
    ASSERT_EQ(ownReceived->get_Count(&count), com::S_OK);
    std::vector<com::Variant> items;
    const ComPtr<ISigbaseNodeRxMappedSignal> empty = Make<RelationOf, ISigbaseNodeRxMappedSignal>(
        Make<PlacementWithoutSignal, ISigbaseMessageSignal>());
    // The faulty relation comes first, so a collection that stopped at it would lose all three
    // real signals.
    items.push_back(ItemOf(empty.get()));
    for (com::LONG index = 1; index <= count; ++index) {
        // The empty variant is added first and filled in place, so the vector owns the item from
        // the start.
        items.emplace_back();
        ASSERT_EQ(ownReceived->get_Item(index, items.back().get()), com::S_OK);
    }
    // A placement of the first received signal without its message gives none either.
    ComPtr<ISigbaseNodeRxMappedSignal> first;
    // Index 1 is the first real relation, as index 0 holds the placement without a signal.
    ASSERT_EQ(items[1].get()->vt, com::VT_UNKNOWN);
    ASSERT_EQ(items[1].get()->punkVal->QueryInterface(ISigbaseNodeRxMappedSignal::iid, first.putVoid()), com::S_OK);
    ComPtr<ISigbaseMessageSignal> placement;
    ASSERT_EQ(first->get_MessageSignal(placement.put()), com::S_OK);
    ComPtr<editor::ISigbaseSignal> firstSignal;
    ASSERT_EQ(placement->get_Signal(firstSignal.put()), com::S_OK);
    const ComPtr<ISigbaseNodeRxMappedSignal> messageless = Make<RelationOf, ISigbaseNodeRxMappedSignal>(
        Make<PlacementWithoutMessage, ISigbaseMessageSignal>(firstSignal));
    // Added as the last item, after the three real ones. Its signal is A, so if it were accepted A
    // would appear a second time.
    items.push_back(ItemOf(messageless.get()));
    const ComPtr<ISigbaseNode> node =
        Make<ReceivingNode, ISigbaseNode>(Make<ListOf, ISigbaseCollection>(std::move(items)));

    std::vector<EnvVarCandidate> candidates;
    CollectEnvVarCandidates(database.get(), node.get(), naming, candidates);
    std::vector<std::string> variables;
    for (const EnvVarCandidate& candidate : candidates)
        variables.push_back(candidate.variable);
    // Three names in the order of the list: neither faulty placement left an entry, not even one
    // with an empty part. The node part Eng comes from the stub's own name.
    EXPECT_EQ(variables,
        (std::vector<std::string>{"ev_Eng_RQST_A_rx", "ev_Eng_RQST_B_rx", "ev_Eng_RQST_C_rx"}));
}

// Another host may hand its items as dispatch pointers: they count like the others.
TEST_F(J1939DatabaseTest, ReceivedSignalsHandedAsDispatchItemsGiveTheirCandidates)
{
    Open(EnvVarBody(""));
    EnvVarNaming naming;
    ASSERT_TRUE(ReadEnvVarNaming(database.get(), naming));
    ComPtr<ISigbaseCollection> ownReceived;
    ASSERT_EQ(Node("Eng")->get_MappedRxSignals(ownReceived.put()), com::S_OK);
    com::LONG count = 0;
    ASSERT_EQ(ownReceived->get_Count(&count), com::S_OK);
    std::vector<com::Variant> items;
    for (com::LONG index = 1; index <= count; ++index) {
        items.emplace_back();
        ASSERT_EQ(ownReceived->get_Item(index, items.back().get()), com::S_OK);
        // The interfaces derive from IDispatch first: the same pointer serves as both.
        ASSERT_EQ(items.back().get()->vt, com::VT_UNKNOWN);
        // Only the type tag changes. A VARIANT keeps both pointer kinds in the same storage, so
        // the pointer and the reference it owns stay as they were.
        items.back().get()->vt = com::VT_DISPATCH;
    }
    const ComPtr<ISigbaseNode> node =
        Make<ReceivingNode, ISigbaseNode>(Make<ListOf, ISigbaseCollection>(std::move(items)));
    std::vector<EnvVarCandidate> candidates;
    CollectEnvVarCandidates(database.get(), node.get(), naming, candidates);
    std::vector<std::string> variables;
    for (const EnvVarCandidate& candidate : candidates)
        variables.push_back(candidate.variable);
    // The same three names as with unknown items, so the type tag makes no difference to what is
    // collected.
    EXPECT_EQ(variables,
        (std::vector<std::string>{"ev_Eng_RQST_A_rx", "ev_Eng_RQST_B_rx", "ev_Eng_RQST_C_rx"}));
}

} // namespace
} // namespace j1939
