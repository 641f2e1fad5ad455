// The node relation data of events 40 to 48, handed to test plug-ins loaded through the plug-in host,
// and the assignments and removals that offer themselves to the plug-ins first.
#include "editor/automation/automation.h"

#include "editor/automation/internal/relation_data.h"
#include "editor/automation/tests/automation_fixture.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/validate/validation_result.h"

namespace editor {
namespace {

using namespace automation_tests;

// Tests that call LoadPlugIns run against real plug-in libraries; the others run with no handler
// and show what the editor does by itself. The loaded plug-in only raises the success flag and
// never changes the database, so a change found there was made by the editor.
class RelationEventTest : public AutomationTest
{
protected:
    void TearDown() override
    {
        // The manager goes first, while the automation hooks and the document that its plug-ins
        // may use still exist.
        manager.reset();
        SetPlugInAutomation({});
        AutomationTest::TearDown();
    }
    /// Loads the counting plug-in under each of the names.
    void LoadPlugIns(const std::vector<std::string>& names)
    {
        const std::filesystem::path root = qor::testing::scratchFolder() / "events";
        // Clears what an earlier test copied here, which would otherwise be found as well and
        // change the handler counts.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "PlugIns");
        // Every name gets its own copy of the file, because loading one path twice would give the
        // same library again and not a second plug-in.
        for (const std::string& name : names)
            std::filesystem::copy_file(TEST_EVENT_PLUGIN, root / "PlugIns" / (name + ".so"));
        InstallPlugInAutomation();
        manager = std::make_unique<VSgbPlugInManager>();
        manager->Init(root.string());
    }
    VNodeAd& NodeRow(const char* name) { return *db().FindNode(name); }
    VMessageAd& MessageRow(const char* name) { return *db().FindMessage(name); }
    // Looks the row up by the ids of message and signal. Like the helpers above it dereferences
    // unchecked, so the names must exist and the signal must be placed in that message.
    VMessageSignalAd& Placement(const char* message, const char* signal)
    {
        return *db().FindItem(*db().FindMessage(message)->GetDbID(), *db().FindSignal(signal)->GetDbID());
    }
    bool Transmits(const char* node, const char* message)
    {
        return db().FindRelationByIds(NodeRow(node), MessageRow(message)) != nullptr;
    }

    // Null until LoadPlugIns is called.
    std::unique_ptr<VSgbPlugInManager> manager;
};

TEST_F(RelationEventTest, TxAssignmentWithoutAHandlerIsMadeByTheEditor)
{
    // The relation must be absent at the start, or finding it afterwards would prove nothing.
    ASSERT_FALSE(Transmits("N3", "M1"));
    EXPECT_EQ(AssignTxMessage(*document, NodeRow("N3"), MessageRow("M1")).Type(), 0);
    EXPECT_TRUE(Transmits("N3", "M1"));
}

TEST_F(RelationEventTest, TxAssignmentAPlugInReportsIsLeftToIt)
{
    LoadPlugIns({ "a" });
    // Makes sure the library was loaded, so that a failure further down is not just a missing
    // plug-in.
    ASSERT_EQ(manager->EventHandlerCount(kEventAssignTxMsg), 1u);
    // The offer returns the flag: it starts at 0 and the one handler raises it to 1.
    EXPECT_EQ(OfferTxMessageAssignment(*document, NodeRow("N3"), MessageRow("M1")), 1);
    // The number of commands is taken after the offer and must be the same after the assignment,
    // which shows that the editor recorded no step of its own.
    const std::size_t steps = TheCommandManager().Size();
    // Type 0 means that no problem is reported, not that the relation was made: a plug-in that
    // claims the assignment is taken at its word.
    EXPECT_EQ(AssignTxMessage(*document, NodeRow("N3"), MessageRow("M1")).Type(), 0);
    EXPECT_FALSE(Transmits("N3", "M1"));
    EXPECT_EQ(TheCommandManager().Size(), steps);
}

// The handler raises the flag here just as it does for an assignment, yet the rows disappear. For
// a removal the answer does not stop the editor.
TEST_F(RelationEventTest, RemovalHappensWhateverThePlugInAnswers)
{
    LoadPlugIns({ "a" });
    VNodeTxMsgAd* relation = db().FindRelationByIds(NodeRow("N2"), MessageRow("M2"));
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(RemoveTxMessage(*document, *relation).Type(), 0);
    // The relation is looked up again by its names, since the old pointer must not be used once
    // the row is removed.
    EXPECT_FALSE(Transmits("N2", "M2"));

    VNodeRxSignalAd* reception = db().FindSubObject(NodeRow("N2"), Placement("M1", "A"));
    ASSERT_NE(reception, nullptr);
    EXPECT_EQ(RemoveRxSignal(*document, *reception).Type(), 0);
    EXPECT_EQ(db().FindSubObject(NodeRow("N2"), Placement("M1", "A")), nullptr);
}

// Both plug-ins register a handler, but the offers return 1 and not 2. The flag also makes the
// editor leave the reception and the node copy undone.
TEST_F(RelationEventTest, OnlyTheFirstPlugInIsAsked)
{
    LoadPlugIns({ "a", "b" });
    ASSERT_EQ(manager->EventHandlerCount(kEventAssignRxSignal), 2u);
    // Each handler adds one to the flag: the second would leave 2.
    EXPECT_EQ(OfferRxSignalAssignment(*document, NodeRow("N1"), Placement("M2", "F")), 1);
    EXPECT_EQ(OfferNodeCopy(*document, NodeRow("N1")), 1);
    EXPECT_EQ(AssignRxSignal(*document, NodeRow("N1"), Placement("M2", "F")).Type(), 0);
    EXPECT_EQ(db().FindSubObject(NodeRow("N1"), Placement("M2", "F")), nullptr);
    // Starts as a valid pointer, so the null expected afterwards shows that InsertNodeCopy sets it
    // when no copy is made.
    VNodeAd* copy = &NodeRow("N1");
    EXPECT_EQ(InsertNodeCopy(*document, NodeRow("N1"), copy).Type(), 0);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(db().GetNodeList().size(), 3u);
}

// The offer returns 0 when nobody handles the event, and that is the case in which the editor
// creates the reception itself.
TEST_F(RelationEventTest, RxAssignmentWithoutAHandlerIsMadeByTheEditor)
{
    EXPECT_EQ(OfferRxSignalAssignment(*document, NodeRow("N1"), Placement("M2", "F")), 0);
    EXPECT_EQ(AssignRxSignal(*document, NodeRow("N1"), Placement("M2", "F")).Type(), 0);
    EXPECT_NE(db().FindSubObject(NodeRow("N1"), Placement("M2", "F")), nullptr);
}

TEST_F(RelationEventTest, AssignmentDataHasNoRelationYet)
{
    // This form takes the message and the node separately, as for an assignment, where no relation
    // row exists that could be handed over.
    auto data = automation::MakeObject<automation::VSgbCOMNodeTxMessageData, ISigbaseNodeTxMessageData>(
        "test", &MessageRow("M1"), &NodeRow("N3"), &db(), document.get());
    ComPtr<ISigbaseNodeTxMessage> relation;
    EXPECT_EQ(data->get_NodeTxMessage(relation.put()), com::E_UNEXPECTED);
    EXPECT_FALSE(relation);
    ComPtr<ISigbaseNode> node;
    ASSERT_EQ(data->get_Node(node.put()), com::S_OK);
    // The id identifies the row behind the automation object; the variable is used again for the
    // message below.
    LONG id = 0;
    node->get_Id(&id);
    EXPECT_EQ(id, NodeRow("N3").GetDbID()->id);
    ComPtr<ISigbaseMessage> message;
    ASSERT_EQ(data->get_Message(message.put()), com::S_OK);
    message->get_Id(&id);
    EXPECT_EQ(id, MessageRow("M1").GetDbID()->id);
    ComPtr<ISigbaseDatabase> owner;
    ASSERT_EQ(data->get_Database(owner.put()), com::S_OK);
    ComPtr<ISigbaseCollection> nodes;
    ASSERT_EQ(owner->get_Nodes(nodes.put()), com::S_OK);
    EXPECT_EQ(Items<ISigbaseNode>(nodes.get()).size(), 3u);
    // The flag keeps any value; a null out pointer is a precondition failure.
    ASSERT_EQ(data->put_Succeeded(-5), com::S_OK);
    LONG flag = 0;
    ASSERT_EQ(data->get_Succeeded(&flag), com::S_OK);
    EXPECT_EQ(flag, -5);
    // A null pointer gives E_UNEXPECTED here, not E_POINTER.
    EXPECT_EQ(data->get_Succeeded(nullptr), com::E_UNEXPECTED);
    // Only its own interface, IUnknown and IDispatch.
    ComPtr<ISigbaseDataRoot> root;
    EXPECT_EQ(data.as(root), com::E_NOINTERFACE);
}

TEST_F(RelationEventTest, RemovalDataGivesTheRelationBeingRemoved)
{
    VNodeTxMsgAd* row = db().FindRelationByIds(NodeRow("N2"), MessageRow("M3"));
    ASSERT_NE(row, nullptr);
    // This form takes the existing row, and the message is then reached through the relation
    // instead of being passed in.
    auto data = automation::MakeObject<automation::VSgbCOMNodeTxMessageData, ISigbaseNodeTxMessageData>(
        "test", row, &db(), document.get());
    ComPtr<ISigbaseNodeTxMessage> relation;
    ASSERT_EQ(data->get_NodeTxMessage(relation.put()), com::S_OK);
    ComPtr<ISigbaseMessage> message;
    ASSERT_EQ(relation->get_Message(message.put()), com::S_OK);
    com::BSTR name = nullptr;
    message->get_Name(&name);
    EXPECT_EQ(Narrow(name), "M3");

    VNodeRxSignalAd* reception = db().FindSubObject(NodeRow("N2"), Placement("M1", "B"));
    ASSERT_NE(reception, nullptr);
    auto rxData = automation::MakeObject<automation::VSgbCOMNodeRxMappedSignalData, ISigbaseNodeRxMappedSignalData>(
        "test", reception, &db(), document.get());
    ComPtr<ISigbaseNodeRxMappedSignal> mapped;
    ASSERT_EQ(rxData->get_NodeRxMappedSignal(mapped.put()), com::S_OK);
    ComPtr<ISigbaseMessageSignal> placement;
    ASSERT_EQ(rxData->get_MessageSignal(placement.put()), com::S_OK);
    ComPtr<ISigbaseSignal> signal;
    ASSERT_EQ(placement->get_Signal(signal.put()), com::S_OK);
    signal->get_Name(&name);
    EXPECT_EQ(Narrow(name), "B");
    ComPtr<ISigbaseNode> receiver;
    ASSERT_EQ(rxData->get_Node(receiver.put()), com::S_OK);
    // The pointer is checked as well as the result code, because the next line dereferences it.
    ASSERT_TRUE(receiver);
    receiver->get_Name(&name);
    EXPECT_EQ(Narrow(name), "N2");
}

} // namespace
} // namespace editor
