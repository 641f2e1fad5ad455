// Networks, nodes, their relations, vehicles, control units, node groups and environment variables
// driven through their tables of functions.
#include "editor/automation/automation.h"

#include "editor/automation/tests/automation_fixture.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"

namespace editor {
namespace {

using namespace automation_tests;

// Checks that objects reached through automation interfaces agree with the database rows behind
// them, and that refused calls leave their arguments alone. A test usually gets an object through
// one of the helpers, calls it, then compares what came back with rows read through db().
// Arguments to be written are preset to values such as 7 or -1, so an untouched argument can be
// told from a written one. Tests that need extra tables call ReopenOverDbc before they fetch the
// objects they use. Undo behaviour is measured as the size of the command manager against
// undoSteps.
class TopologyTest : public AutomationTest
{
protected:
    // Wraps the row found by name in an object of type number 6 and asks that object for the node
    // interface. The result of FindNode is dereferenced at once, so the name must exist at the
    // moment of the call; a test that renames a node has to keep its object instead of calling
    // this again with the old name.
    ComPtr<ISigbaseNode> Node(const std::string& name)
    {
        ComPtr<com::IUnknown> object = CreateObjectOfType(6, *db().FindNode(name), *document);
        ComPtr<ISigbaseNode> node;
        EXPECT_EQ(object.as(node), com::S_OK);
        return node;
    }
    // Gives the first network of the list, which must therefore not be empty. It is a reference to
    // the row's adapter and not a copy, so code that wants to change values first copies it and
    // then assigns the copy back.
    VNetworkAd& NetworkRow() { return **db().GetNetworkList().begin(); }
    ComPtr<ISigbaseNetwork> Network()
    {
        ComPtr<com::IUnknown> object = CreateObjectOfType(2, NetworkRow(), *document);
        ComPtr<ISigbaseNetwork> network;
        EXPECT_EQ(object.as(network), com::S_OK);
        return network;
    }
    /// Written straight to the row: the adapter's setter takes only types that name a protocol.
    void SetProtocol(int protocol)
    {
        // The change is made in a copy and AssignDataAdImp then carries it into the row. The
        // network's comment is set the same way in the next test.
        VNetworkAd copy(NetworkRow());
        copy.GetRow().protocol.value = protocol;
        // An ASSERT macro returns from the function it stands in, so this helper has to return
        // void, and a failure here ends the helper but not the test that called it. The helpers
        // that return a value use EXPECT for that reason.
        ASSERT_LT(db().AssignDataAdImp(NetworkRow(), copy, true).Code(), 120);
    }
    static LONG IdOf(ISigbaseDataRoot* object)
    {
        // If get_Id wrote nothing, -99 would come back and the comparison in the caller would fail
        // as well.
        LONG id = -99;
        EXPECT_EQ(object->get_Id(&id), com::S_OK);
        return id;
    }
    /// The mapped reception of the signal among the node's mapped received signals.
    ComPtr<ISigbaseNodeRxMappedSignal> Reception(const std::string& node, const std::string& signal)
    {
        // A reception carries no signal name of its own here, so the search goes from the
        // reception to its message signal, from there to the signal, and compares that signal's
        // name. The first match wins: a signal the node receives in two messages gives the
        // reception listed first.
        ComPtr<ISigbaseCollection> receptions;
        EXPECT_EQ(Node(node)->get_MappedRxSignals(receptions.put()), com::S_OK);
        for (const auto& item : Items<ISigbaseNodeRxMappedSignal>(receptions.get())) {
            ComPtr<ISigbaseMessageSignal> placement;
            ComPtr<ISigbaseSignal> placed;
            EXPECT_EQ(item->get_MessageSignal(placement.put()), com::S_OK);
            EXPECT_EQ(placement->get_Signal(placed.put()), com::S_OK);
            com::BSTR name = nullptr;
            placed->get_Name(&name);
            if (Narrow(name) == signal)
                return item;
        }
        // ADD_FAILURE records the failure without returning, so an empty pointer still goes back
        // to the caller. A caller that needs the reception has to check it before using it.
        ADD_FAILURE() << node << " does not receive " << signal;
        return {};
    }
    ComPtr<ISigbaseValueTable> TableOf(const std::string& signal)
    {
        ComPtr<ISigbaseValueTable> table;
        EXPECT_EQ(Signal(signal)->get_ValueTable(table.put()), com::S_OK);
        return table;
    }
    // The evaluation interface is asked of the transmitting node's object. The receiving side is
    // not named here; it comes in through the reception that is passed to the calls on this
    // interface.
    ComPtr<ISigbaseRxSignalValueDesc> Evaluation(const std::string& transmitter)
    {
        ComPtr<ISigbaseRxSignalValueDesc> evaluation;
        EXPECT_EQ(Node(transmitter).as(evaluation), com::S_OK);
        return evaluation;
    }
    LONG Evaluated(const std::string& transmitter, ISigbaseNodeRxMappedSignal* reception, ISigbaseValueTable* table,
        LONG value)
    {
        // The answer is 0 or 1, so -1 cannot be mistaken for either if the call fails before
        // writing.
        LONG evaluated = -1;
        EXPECT_EQ(Evaluation(transmitter)->IsValueEvaluated(reception, table, value, &evaluated), com::S_OK);
        return evaluated;
    }
};

// A network's comment reads as its row holds it; a null out pointer is a precondition failure.
TEST_F(TopologyTest, ANetworksCommentReadsAsItsRowHoldsIt)
{
    VNetworkAd copy(NetworkRow());
    // Set takes the text together with its column status; DBSTATUS_S_OK marks the column as
    // holding a value.
    copy.GetRow().comment.Set("Powertrain bus", DBSTATUS_S_OK);
    ASSERT_LT(db().AssignDataAdImp(NetworkRow(), copy, true).Code(), 120);
    com::BSTR comment = nullptr;
    ASSERT_EQ(Network()->get_Comment(&comment), com::S_OK);
    EXPECT_EQ(Narrow(comment), "Powertrain bus");
    EXPECT_EQ(Network()->get_Comment(nullptr), com::E_UNEXPECTED);
}

// Networks.

TEST_F(TopologyTest, BaudrateIsCheckedAgainstTheProtocol)
{
    // The field accepted does two jobs: it is the flag expected from SetBaudrate, and it chooses
    // which rate is expected afterwards.
    struct Case
    {
        const char* name;
        int protocol;
        LONG rate;
        LONG accepted;
    };
    const Case cases[] = {
        { "out of range of protocol 3", 3, 500000, 0 },
        { "CAN takes it", 0, 500000, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProtocol(c.protocol);
        ComPtr<ISigbaseNetwork> network = Network();
        // Read anew in each case, after the protocol is set, because a refused rate must leave
        // exactly what was there just before the call.
        LONG before = -1;
        ASSERT_EQ(network->get_Baudrate(&before), com::S_OK);
        LONG accepted = -1;
        // A refusal is not an error of the call: the result is S_OK in both cases and only
        // accepted tells them apart. Operations that are not implemented behave differently,
        // returning E_NOTIMPL and leaving accepted untouched.
        ASSERT_EQ(network->SetBaudrate(c.rate, &accepted), com::S_OK);
        EXPECT_EQ(accepted, c.accepted);
        LONG after = -1;
        ASSERT_EQ(network->get_Baudrate(&after), com::S_OK);
        // With protocol 3 the rate 500000 is refused, accepted is 0 and the old rate is expected.
        // With protocol 0 it is taken, accepted is 1 and 500000 is expected.
        EXPECT_EQ(after, c.accepted ? c.rate : before);
    }
}

TEST_F(TopologyTest, ProtocolTexts)
{
    // Protocols 0 and 1 share the text "CAN", so the text cannot be turned back into the number,
    // and -1 still gives a text instead of an error.
    const std::pair<int, const char*> cases[] = { { -1, "Unspecified" }, { 0, "CAN" }, { 1, "CAN" } };
    for (const auto& c : cases) {
        // The number goes into the failure message, since the two cases that expect "CAN" could
        // not be told apart by their text.
        SCOPED_TRACE(c.first);
        SetProtocol(c.first);
        com::BSTR text = nullptr;
        ASSERT_EQ(Network()->get_Protocol(&text), com::S_OK);
        EXPECT_EQ(Narrow(text), c.second);
    }
}

// Compares the collection with the rows of CollectNetworkRelations position by position, so the
// order is part of what is checked and not just the membership. From each relation both ends are
// followed and compared by id.
TEST_F(TopologyTest, NetworkNodesAndTheirEnds)
{
    ComPtr<ISigbaseCollection> relations;
    ASSERT_EQ(Network()->get_NetworkNodes(relations.put()), com::S_OK);
    auto items = Items<ISigbaseNetworkNode>(relations.get());
    std::vector<VNetworkNodeAd*> rows;
    db().CollectNetworkRelations(NetworkRow(), rows);
    // The loop runs over rows but also indexes items, so unequal sizes have to end the test here.
    ASSERT_EQ(items.size(), rows.size());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(rows.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(IdOf(items[i].get()), rows[i]->GetDbID()->id);
        ComPtr<ISigbaseNetwork> network;
        ComPtr<ISigbaseNode> node;
        ASSERT_EQ(items[i]->get_Network(network.put()), com::S_OK);
        ASSERT_EQ(items[i]->get_Node(node.put()), com::S_OK);
        EXPECT_EQ(IdOf(network.get()), NetworkRow().GetDbID()->id);
        EXPECT_EQ(IdOf(node.get()), rows[i]->GetNodeAd().GetDbID()->id);
        // E_NOTIMPL must come without a write: 7 is neither 0 nor 1, so its survival shows that
        // the argument was not touched.
        LONG accepted = 7;
        com::BSTR name = Text("X");
        EXPECT_EQ(items[i]->SetName(name, &accepted), com::E_NOTIMPL);
        com::SysFreeString(name);
        EXPECT_EQ(accepted, 7);
        // A definition of messages names no attribute of the relation.
        EXPECT_FALSE(AttributeOf(items[i].get(), "MsgLevel"));
    }
}

TEST_F(TopologyTest, NetworkNodesDeletedAndCreatedThroughTheDatabase)
{
    ComPtr<ISigbaseNetwork> network = Network();
    ComPtr<ISigbaseCollection> relations;
    ASSERT_EQ(network->get_NetworkNodes(relations.put()), com::S_OK);
    // The holders in items keep the relation objects alive after their rows are deleted, which is
    // what allows a second deletion of items[0] further down.
    auto items = Items<ISigbaseNetworkNode>(relations.get());
    ASSERT_EQ(items.size(), 3u);
    for (const auto& relation : items) {
        LONG success = 7;
        ASSERT_EQ(database->DeleteNetworkNode(relation.get(), &success), com::S_OK);
        EXPECT_EQ(success, 1);
    }
    // Without nodes the collection is empty; deleting again finds nothing.
    ASSERT_EQ(network->get_NetworkNodes(relations.put()), com::S_OK);
    LONG count = -1;
    relations->get_Count(&count);
    EXPECT_EQ(count, 0);
    // Set to 7 again so that the 0 checked after the second deletion is known to come from that
    // call.
    LONG success = 7;
    ASSERT_EQ(database->DeleteNetworkNode(items[0].get(), &success), com::S_OK);
    EXPECT_EQ(success, 0);
    // An object of another kind gives E_POINTER, while a relation whose row is already deleted
    // gives S_OK with success 0. The temporary holder from Node lives until the end of the full
    // expression, so the raw pointer stays valid during the call.
    EXPECT_EQ(database->DeleteNetworkNode(reinterpret_cast<ISigbaseNetworkNode*>(Node("N1").get()), &success),
        com::E_POINTER);

    ComPtr<ISigbaseNetworkNode> created;
    // N2's earlier relation was deleted in the loop above, so this creation does not meet an
    // existing pair of the same network and node.
    ASSERT_EQ(database->CreateNetworkNode(network.get(), Node("N2").get(), created.put(), &success), com::S_OK);
    ASSERT_EQ(success, 1);
    ComPtr<ISigbaseNode> end;
    ASSERT_EQ(created->get_Node(end.put()), com::S_OK);
    EXPECT_EQ(IdOf(end.get()), db().FindNode("N2")->GetDbID()->id);
    // Looks the row up by the keys of both ends, network first and node second, to show that the
    // relation is in the database and not just in the returned object.
    EXPECT_NE(db().FindNetworkNode(*NetworkRow().GetDbID(), *db().FindNode("N2")->GetDbID()), nullptr);
    // Outside a sequence nothing can be undone.
    EXPECT_EQ(TheCommandManager().Size(), undoSteps);
}

TEST_F(TopologyTest, NetworkRefusedByTheDatabaseIsNotHandedOut)
{
    // A database read from a DBC file cannot store a network's protocol.
    ComPtr<ISigbaseNetwork> network;
    LONG success = 7;
    // The call itself succeeds with S_OK although nothing is created. Callers have to look at
    // success, or at the empty pointer, and not just at the result code.
    ASSERT_EQ(database->CreateNetwork(network.put(), &success), com::S_OK);
    EXPECT_EQ(success, 0);
    EXPECT_FALSE(network);
    EXPECT_EQ(db().GetNetworkList().size(), 1u);
}

// Nodes.

TEST_F(TopologyTest, NodeCollectionsFollowTheDatabaseLists)
{
    ComPtr<ISigbaseNode> n2 = Node("N2");
    ComPtr<ISigbaseCollection> txMessages;
    ASSERT_EQ(n2->get_TxMessages(txMessages.put()), com::S_OK);
    std::vector<std::string> messages;
    for (const auto& relation : Items<ISigbaseNodeTxMessage>(txMessages.get())) {
        ComPtr<ISigbaseMessage> message;
        ASSERT_EQ(relation->get_Message(message.put()), com::S_OK);
        com::BSTR name = nullptr;
        message->get_Name(&name);
        messages.push_back(Narrow(name));
    }
    // The comparison includes the order: M2 has to come before M3.
    EXPECT_EQ(messages, (std::vector<std::string> { "M2", "M3" }));
    ComPtr<ISigbaseCollection> receptions;
    ASSERT_EQ(n2->get_MappedRxSignals(receptions.put()), com::S_OK);
    LONG count = 0;
    receptions->get_Count(&count);
    EXPECT_EQ(count, 2); // A and B of M1

    // The database's forwarding operations give the node's own collections.
    using Get = com::HRESULT (ISigbaseNode::*)(ISigbaseCollection**);
    using Forward = com::HRESULT (ISigbaseDatabase::*)(ISigbaseNode*, ISigbaseCollection**);
    // Pairs the node's own getter with the database operation that takes the node as an argument.
    // Pointers to member functions let one loop body serve these pairs; a new forwarding operation
    // needs just a new entry.
    const std::tuple<const char*, Get, Forward> forwards[] = {
        { "tx signals", &ISigbaseNode::get_TxSignals, &ISigbaseDatabase::GetTxSignalsOfNode },
        { "rx signals", &ISigbaseNode::get_RxSignals, &ISigbaseDatabase::GetRxSignalsOfNode },
        { "mapped rx signals", &ISigbaseNode::get_MappedRxSignals, &ISigbaseDatabase::GetMappedRxSignalsOfNode },
        { "tx messages", &ISigbaseNode::get_TxMessages, &ISigbaseDatabase::GetTxMessagesOfNode },
    };
    for (const auto& f : forwards) {
        SCOPED_TRACE(std::get<0>(f));
        ComPtr<ISigbaseCollection> own;
        ComPtr<ISigbaseCollection> forwarded;
        ASSERT_EQ((n2.get()->*std::get<1>(f))(own.put()), com::S_OK);
        ASSERT_EQ((database.get()->*std::get<2>(f))(n2.get(), forwarded.put()), com::S_OK);
        // The two counts start at different values, -1 and -2, so they cannot compare equal if
        // neither get_Count writes anything.
        LONG ownCount = -1;
        LONG forwardedCount = -2;
        own->get_Count(&ownCount);
        forwarded->get_Count(&forwardedCount);
        EXPECT_EQ(ownCount, forwardedCount);
        ComPtr<ISigbaseCollection> refused;
        // A message passed as a node is answered with E_INVALIDARG here, not with the E_POINTER
        // that DeleteNetworkNode gives for a wrong object. The two codes are part of what the
        // tests hold fixed.
        EXPECT_EQ((database.get()->*std::get<2>(f))(reinterpret_cast<ISigbaseNode*>(Message("M1").get()), refused.put()),
            com::E_INVALIDARG);
    }
}

TEST_F(TopologyTest, NodeNameAndCommentByTheChangeRule)
{
    // The object is kept for the whole test, because after the renaming to "Gateway" a lookup of
    // "N3" would no longer find this node.
    ComPtr<ISigbaseNode> node = Node("N3");
    LONG accepted = -1;
    // The name starts with a digit and contains a space. It is refused through accepted, and the
    // row must still be found under its old name.
    com::BSTR bad = Text("1 bad");
    ASSERT_EQ(node->SetName(bad, &accepted), com::S_OK);
    // The caller still owns a string passed in, so it is freed directly after the call, whether
    // the name was accepted or not.
    com::SysFreeString(bad);
    EXPECT_EQ(accepted, 0);
    EXPECT_NE(db().FindNode("N3"), nullptr);
    com::BSTR good = Text("Gateway");
    ASSERT_EQ(node->SetName(good, &accepted), com::S_OK);
    com::SysFreeString(good);
    EXPECT_EQ(accepted, 1);
    EXPECT_NE(db().FindNode("Gateway"), nullptr);
    com::BSTR comment = Text("the gateway");
    ASSERT_EQ(node->SetComment(comment, &accepted), com::S_OK);
    com::SysFreeString(comment);
    EXPECT_EQ(accepted, 1);
    com::BSTR read = nullptr;
    ASSERT_EQ(node->get_Comment(&read), com::S_OK);
    EXPECT_EQ(Narrow(read), "the gateway");
}

TEST_F(TopologyTest, TransmittedMessageGivesAFullMessage)
{
    ComPtr<ISigbaseNodeTxMessage> relation;
    LONG success = 0;
    ASSERT_EQ(database->CreateNodeTxMessage(Node("N3").get(), Message("M1").get(), relation.put(), &success), com::S_OK);
    ASSERT_EQ(success, 1);
    ComPtr<ISigbaseMessage> message;
    ASSERT_EQ(relation->get_Message(message.put()), com::S_OK);
    LONG accepted = 0;
    // The message reached through the relation can be changed like one fetched directly: the new
    // length has to arrive in M1's row, which is read below by name and not through this object.
    ASSERT_EQ(message->SetDlc(4, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(db().FindMessage("M1")->GetDlc(), 4);
    ComPtr<ISigbaseNode> node;
    ASSERT_EQ(relation->get_Node(node.put()), com::S_OK);
    EXPECT_EQ(IdOf(node.get()), db().FindNode("N3")->GetDbID()->id);
    // Shows that the relation's row exists before the deletion; without this the null result at
    // the end of the test would prove nothing.
    ASSERT_NE(db().FindRelationByIds(*db().FindNode("N3"), *db().FindMessage("M1")), nullptr);
    success = 7;
    ASSERT_EQ(database->DeleteNodeTxMessage(relation.get(), &success), com::S_OK);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(db().FindRelationByIds(*db().FindNode("N3"), *db().FindMessage("M1")), nullptr);
}

TEST_F(TopologyTest, MappedReceptionCreatedAndDeletedThroughTheDatabase)
{
    ComPtr<ISigbaseCollection> placements;
    ASSERT_EQ(Message("M2")->get_MessageSignals(placements.put()), com::S_OK);
    auto items = Items<ISigbaseMessageSignal>(placements.get());
    // M2 holds a single placement, that of signal F, so items[0] below is the placement whose row
    // is looked up by M2 and F.
    ASSERT_EQ(items.size(), 1u);
    ComPtr<ISigbaseNodeRxMappedSignal> reception;
    LONG success = 0;
    ASSERT_EQ(database->CreateNodeRxMappedSignal(Node("N1").get(), items[0].get(), reception.put(), &success), com::S_OK);
    ASSERT_EQ(success, 1);
    ComPtr<ISigbaseNode> receiver;
    ASSERT_EQ(reception->get_Node(receiver.put()), com::S_OK);
    EXPECT_EQ(IdOf(receiver.get()), db().FindNode("N1")->GetDbID()->id);
    // The message signal's row is found by the keys of its message and its signal. Deleting the
    // reception does not remove this row, so the pointer can serve for both lookups, before and
    // after.
    VMessageSignalAd* row = db().FindItem(*db().FindMessage("M2")->GetDbID(), *db().FindSignal("F")->GetDbID());
    // FindSubObject with the node and the message signal gives the reception between them, or null
    // if the node does not receive it.
    ASSERT_NE(db().FindSubObject(*db().FindNode("N1"), *row), nullptr);
    // A message signal object that does not answer as one changes nothing.
    ComPtr<ISigbaseNodeRxMappedSignal> none;
    EXPECT_EQ(database->CreateNodeRxMappedSignal(
                  Node("N1").get(), reinterpret_cast<ISigbaseMessageSignal*>(Message("M2").get()), none.put(), &success),
        com::E_POINTER);
    // Preset again, so the check after the deletion does not depend on what the refused creation
    // did to success.
    success = 7;
    ASSERT_EQ(database->DeleteNodeRxMappedSignal(reception.get(), &success), com::S_OK);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(db().FindSubObject(*db().FindNode("N1"), *row), nullptr);
}

// A reception of another database with the same keys deletes nothing here.
TEST_F(TopologyTest, AMappedReceptionOfAnotherDatabaseDeletesNothing)
{
    VSgbDatabaseDocument other;
    ASSERT_TRUE(other.OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kBody, "twin_rx.dbc")));
    // The object is made directly because Node() works on the fixture's own document, whereas this
    // one must belong to the other.
    ComPtr<com::IUnknown> object = CreateObjectOfType(6, *other.GetDatabase().FindNode("N2"), other);
    ComPtr<ISigbaseNode> twinNode;
    ASSERT_EQ(object.as(twinNode), com::S_OK);
    ComPtr<ISigbaseCollection> receptions;
    ASSERT_EQ(twinNode->get_MappedRxSignals(receptions.put()), com::S_OK);
    const auto twins = Items<ISigbaseNodeRxMappedSignal>(receptions.get());
    ASSERT_FALSE(twins.empty());
    LONG success = 7;
    // The keys of this reception also fit one in the fixture's database. A deletion that compared
    // keys alone would remove N2's reception there, so success must be 0.
    ASSERT_EQ(database->DeleteNodeRxMappedSignal(twins[0].get(), &success), com::S_OK);
    EXPECT_EQ(success, 0);
    for (const char* signal : { "A", "B" }) {
        // Both receptions N2 has in M1, A and B, are looked up in the fixture's database, as the
        // twin handed in could have matched either of them.
        VMessageSignalAd* row = db().FindItem(*db().FindMessage("M1")->GetDbID(), *db().FindSignal(signal)->GetDbID());
        ASSERT_NE(row, nullptr) << signal;
        EXPECT_NE(db().FindSubObject(*db().FindNode("N2"), *row), nullptr) << signal;
    }
    // The other document is a local that is destroyed when the test ends, so its commands are
    // taken out of the command manager before that.
    TheCommandManager().RemoveCommandsOf(other);
}

// get_IsSupported is the one call that answers normally in this state, with 0. The remaining ones
// return CO_E_NOT_SUPPORTED and must leave their arguments as they were, so clients can ask first
// and need not interpret an error.
TEST_F(TopologyTest, WithoutTheEvaluationTableNothingIsSupported)
{
    ComPtr<ISigbaseRxSignalValueDesc> evaluation = Evaluation("N1");
    LONG supported = -1;
    ASSERT_EQ(evaluation->get_IsSupported(&supported), com::S_OK);
    EXPECT_EQ(supported, 0);
    ComPtr<ISigbaseNodeRxMappedSignal> reception = Reception("N2", "A");
    ComPtr<ISigbaseValueTable> table = TableOf("A");
    LONG evaluated = 7;
    EXPECT_EQ(evaluation->IsValueEvaluated(reception.get(), table.get(), 1, &evaluated), com::CO_E_NOT_SUPPORTED);
    EXPECT_EQ(evaluated, 7);
    ComPtr<ISigbaseCollection> values;
    EXPECT_EQ(evaluation->GetEvaluatedValues(reception.get(), values.put()), com::CO_E_NOT_SUPPORTED);
    EXPECT_FALSE(values);
    EXPECT_EQ(evaluation->SetValueEvaluated(reception.get(), table.get(), 1, 0), com::CO_E_NOT_SUPPORTED);
    // The transmitting-node column is missing as well.
    ComPtr<ISigbaseTxNodeInfo> info;
    // The object of the reception answers this second interface as well, and its support is
    // reported separately from that of the evaluation interface.
    ASSERT_EQ(reception.as(info), com::S_OK);
    ASSERT_EQ(info->get_IsSupported(&supported), com::S_OK);
    EXPECT_EQ(supported, 0);
    LONG has = 7;
    EXPECT_EQ(info->get_HasTxNodes(&has), com::CO_E_NOT_SUPPORTED);
    EXPECT_EQ(has, 7);
}

TEST_F(TopologyTest, ValuesAreEvaluatedPerTransmittingNode)
{
    // Reopening comes first, since the reception and the value table used below have to belong to
    // the newly opened database.
    ReopenOverDbc(testing::TestTableContent {});
    ComPtr<ISigbaseNodeRxMappedSignal> reception = Reception("N2", "A");
    ComPtr<ISigbaseValueTable> table = TableOf("A");
    LONG supported = -1;
    ASSERT_EQ(Evaluation("N1")->get_IsSupported(&supported), com::S_OK);
    ASSERT_EQ(supported, 1);
    // No rows: every value is evaluated and every description listed.
    EXPECT_EQ(Evaluated("N1", reception.get(), table.get(), 0), 1);
    EXPECT_EQ(Evaluated("N1", reception.get(), table.get(), 1), 1);
    ComPtr<ISigbaseCollection> values;
    ASSERT_EQ(Evaluation("N1")->GetEvaluatedValues(reception.get(), values.put()), com::S_OK);
    EXPECT_EQ(Items<ISigbaseValueDescription>(values.get()).size(), 2u);

    // Switches off value 1 for transmitter N1 only. The checks that follow trace the extent: value
    // 1 from N1 gives 0, value 0 from N1 still gives 1, and value 1 from N3 still gives 1.
    ASSERT_EQ(Evaluation("N1")->SetValueEvaluated(reception.get(), table.get(), 1, 0), com::S_OK);
    EXPECT_EQ(Evaluated("N1", reception.get(), table.get(), 1), 0);
    EXPECT_EQ(Evaluated("N1", reception.get(), table.get(), 0), 1);
    EXPECT_EQ(Evaluated("N3", reception.get(), table.get(), 1), 1);
    ASSERT_EQ(Evaluation("N1")->GetEvaluatedValues(reception.get(), values.put()), com::S_OK);
    auto left = Items<ISigbaseValueDescription>(values.get());
    // Two descriptions were listed before; with value 1 switched off, the one left has to be that
    // of value 0.
    ASSERT_EQ(left.size(), 1u);
    LONG value = -1;
    left[0]->get_Value(&value);
    EXPECT_EQ(value, 0);
    // Writing what is already there changes nothing; no undo step is made.
    const std::size_t rows = db().GetVTEntryList().size();
    ASSERT_EQ(Evaluation("N1")->SetValueEvaluated(reception.get(), table.get(), 1, 0), com::S_OK);
    // Value 0 was never switched off, so setting it to evaluated is a repetition too, like the
    // second switching off of value 1 just above. The number of entries must stay the same after
    // both.
    ASSERT_EQ(Evaluation("N1")->SetValueEvaluated(reception.get(), table.get(), 0, 1), com::S_OK);
    EXPECT_EQ(db().GetVTEntryList().size(), rows);
    EXPECT_EQ(TheCommandManager().Size(), undoSteps);
    // Setting the value back to evaluated restores the first answer, so switching off is not
    // final.
    ASSERT_EQ(Evaluation("N1")->SetValueEvaluated(reception.get(), table.get(), 1, 1), com::S_OK);
    EXPECT_EQ(Evaluated("N1", reception.get(), table.get(), 1), 1);
    // An object that is not a mapped reception.
    LONG evaluated = 7;
    // No cast is needed to pass a message: the parameter is a more general interface than that of
    // a reception. The kind of object can therefore be tested only during the call, which then
    // leaves evaluated at 7.
    EXPECT_EQ(Evaluation("N1")->IsValueEvaluated(Message("M1").get(), table.get(), 1, &evaluated), com::E_POINTER);
    EXPECT_EQ(evaluated, 7);
}

TEST_F(TopologyTest, ReceptionFromEveryTransmitterListsNoTransmitters)
{
    // N2 receives A of M1 from every transmitter: a base row with the reserved id and nothing more.
    VNodeRxSignal base;
    // The keys are read from the database that is open now and used in rows for the next one, so
    // nodes, messages and signals must keep their ids across the reopening.
    base.node = *db().FindNode("N2")->GetDbID();
    base.message = *db().FindMessage("M1")->GetDbID();
    base.signal = *db().FindSignal("A")->GetDbID();
    // The reserved id stands where a transmitting node's key would be. The row thus exists without
    // naming a transmitter, which is why get_HasTxNodes has to give 0 further down and the
    // collection stays empty.
    base.txNode = VSgbKey { VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes, 0 };
    testing::TestTableContent content;
    content.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> { base };
    ReopenOverDbc(std::move(content));
    ComPtr<ISigbaseNodeRxMappedSignal> reception = Reception("N2", "A");
    ComPtr<ISigbaseTxNodeInfo> info;
    ASSERT_EQ(reception.as(info), com::S_OK);
    LONG supported = -1;
    ASSERT_EQ(info->get_IsSupported(&supported), com::S_OK);
    ASSERT_EQ(supported, 1);
    LONG has = -1;
    ASSERT_EQ(info->get_HasTxNodes(&has), com::S_OK);
    EXPECT_EQ(has, 0);
    ComPtr<ISigbaseCollection> transmitters;
    ASSERT_EQ(info->get_TxNodes(transmitters.put()), com::S_OK);
    LONG count = -1;
    transmitters->get_Count(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(TopologyTest, PacketReceptionIsFollowedByItsVirtualOnes)
{
    VSignalAd* packet = db().FindSignal("B");
    VSignalAd packetCopy(*packet);
    // Value type 8 turns B into a packet signal; the last test sets the same value and confirms it
    // with IsPacketSignal.
    ASSERT_LT(packetCopy.SetValuetype(8).Code(), 120);
    ASSERT_EQ(db().AssignDataAdImp(*packet, packetCopy, true).Code(), 0);
    VSignalSubsignalAd* link = nullptr;
    ASSERT_EQ(db().CreateDataAdImp(*packet, *db().FindSignal("C"), 4, link).Type(), 0);
    // The link was created with CreateDataAdImp on the database itself, so the virtual message
    // signals and receptions are added by hand here. In the last test the link is created through
    // the document, and virtual receptions are present without these two calls.
    db().AddVirtMessageSignalsOfSubsignal(*packet, *db().FindSignal("C"));
    db().AddVirtNodeRxSignalsOfSubsignal(*packet, *db().FindSignal("C"));

    ComPtr<ISigbaseCollection> receptions;
    ASSERT_EQ(Node("N2")->get_MappedRxSignals(receptions.put()), com::S_OK);
    std::vector<std::string> signals;
    auto items = Items<ISigbaseNodeRxMappedSignal>(receptions.get());
    for (const auto& item : items) {
        ComPtr<ISigbaseMessageSignal> placement;
        ComPtr<ISigbaseSignal> placed;
        ASSERT_EQ(item->get_MessageSignal(placement.put()), com::S_OK);
        ASSERT_EQ(placement->get_Signal(placed.put()), com::S_OK);
        com::BSTR name = nullptr;
        placed->get_Name(&name);
        signals.push_back(Narrow(name));
    }
    // N2 receives A and B of M1; C joins only as a subsignal of B and comes directly after it.
    // This has to be an ASSERT because items[2] is used from here on.
    ASSERT_EQ(signals, (std::vector<std::string> { "A", "B", "C" }));
    // The virtual one: no transmitters, even without the column, and a message signal whose setters refuse.
    ComPtr<ISigbaseTxNodeInfo> info;
    ASSERT_EQ(items[2].as(info), com::S_OK);
    LONG has = -1;
    // For a plain reception without the column this call returns CO_E_NOT_SUPPORTED. For the
    // virtual one it succeeds with 0, so the result depends on the kind of reception and not just
    // on the table.
    ASSERT_EQ(info->get_HasTxNodes(&has), com::S_OK);
    EXPECT_EQ(has, 0);
    ComPtr<ISigbaseCollection> transmitters;
    ASSERT_EQ(info->get_TxNodes(transmitters.put()), com::S_OK);
    LONG count = -1;
    transmitters->get_Count(&count);
    EXPECT_EQ(count, 0);
    ComPtr<ISigbaseMessageSignal> placement;
    ASSERT_EQ(items[2]->get_MessageSignal(placement.put()), com::S_OK);
    LONG accepted = -1;
    // The setter exists and refuses: S_OK with accepted 0, as for a value that is not allowed, and
    // not E_NOTIMPL.
    ASSERT_EQ(placement->SetStartBit(0, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 0);
    ComPtr<ISigbaseNode> receiver;
    ASSERT_EQ(items[2]->get_Node(receiver.put()), com::S_OK);
    EXPECT_EQ(IdOf(receiver.get()), db().FindNode("N2")->GetDbID()->id);
}

TEST_F(TopologyTest, SignalRelationsGiveNewObjectsOnTheSameRows)
{
    testing::TestTableContent content;
    VNodeSig rx;
    // In these pairs first is the node's key and second the signal's.
    rx.first = *db().FindNode("N1")->GetDbID();
    rx.second = *db().FindSignal("C")->GetDbID();
    content.nodeRxSignals = { rx };
    // Copied from rx so that both relations share signal C and differ in the node alone: N1
    // receives it and N3 transmits it.
    VNodeSig tx = rx;
    tx.first = *db().FindNode("N3")->GetDbID();
    content.nodeTxSignals = { tx };
    ReopenOverDbc(std::move(content));

    struct Case
    {
        const char* node;
        com::HRESULT (ISigbaseNode::*get)(ISigbaseCollection**);
    };
    const Case cases[] = { { "N1", &ISigbaseNode::get_RxSignals }, { "N3", &ISigbaseNode::get_TxSignals } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        ComPtr<ISigbaseNode> owner = Node(c.node);
        ComPtr<ISigbaseCollection> links;
        ASSERT_EQ((owner.get()->*c.get)(links.put()), com::S_OK);
        // The two collections hold different kinds of relation, so the items are first taken by an
        // interface common to both.
        auto items = Items<ISigbaseDataRoot>(links.get());
        ASSERT_EQ(items.size(), 1u);
        ComPtr<ISigbaseNodeSignalLink> link;
        // Each kind answers its own interface.
        if (std::string(c.node) == "N1")
            ASSERT_EQ(items[0]->QueryInterface(ISigbaseNodeRxSignal::iid, link.putVoid()), com::S_OK);
        else
            ASSERT_EQ(items[0]->QueryInterface(ISigbaseNodeTxSignal::iid, link.putVoid()), com::S_OK);
        ComPtr<ISigbaseNode> first;
        ComPtr<ISigbaseNode> second;
        ASSERT_EQ(link->get_Node(first.put()), com::S_OK);
        ASSERT_EQ(link->get_Node(second.put()), com::S_OK);
        // Two calls give two objects for the same node, so pointers cannot tell whether two nodes
        // are the same; the ids compared next can. Both objects are held at once, as a released
        // first one could leave its address to the second.
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(IdOf(first.get()), IdOf(second.get()));
        EXPECT_EQ(IdOf(first.get()), db().FindNode(c.node)->GetDbID()->id);
        ComPtr<ISigbaseSignal> signal;
        ASSERT_EQ(link->get_Signal(signal.put()), com::S_OK);
        EXPECT_EQ(IdOf(signal.get()), db().FindSignal("C")->GetDbID()->id);
        LONG accepted = 7;
        com::BSTR name = Text("X");
        EXPECT_EQ(link->SetName(name, &accepted), com::E_NOTIMPL);
        com::SysFreeString(name);
        EXPECT_EQ(accepted, 7);
    }
}

// Vehicles, control units, node groups and environment variables.

TEST_F(TopologyTest, VehicleAndControlUnitRelations)
{
    // The provider numbers networks from one counter of the process: the next open gives the next id.
    const DB_ID network = NetworkRow().GetDbID()->id + 1;
    ASSERT_FALSE(db().GetControlUnitList().empty()) << "the fixture needs control units";
    // Unlike the network's id, the control unit's id is used unchanged for the reopened database.
    const DB_ID unit = (*db().GetControlUnitList().begin())->GetDbID()->id;
    testing::TestTableContent content;
    testing::AddCar(content, network, unit);
    ReopenOverDbc(std::move(content));

    ComPtr<ISigbaseCollection> vehicles;
    ASSERT_EQ(database->get_Vehicles(vehicles.put()), com::S_OK);
    auto cars = Items<ISigbaseVehicle>(vehicles.get());
    ASSERT_EQ(cars.size(), 1u);
    ComPtr<ISigbaseCollection> onNetworks;
    ASSERT_EQ(cars[0]->get_VehicleNetworks(onNetworks.put()), com::S_OK);
    auto networks = Items<ISigbaseVehicleNetwork>(onNetworks.get());
    ASSERT_EQ(networks.size(), 1u);
    ComPtr<ISigbaseNetwork> end;
    ASSERT_EQ(networks[0]->get_Network(end.put()), com::S_OK);
    EXPECT_EQ(IdOf(end.get()), network);
    ComPtr<ISigbaseVehicle> car;
    ASSERT_EQ(networks[0]->get_Vehicle(car.put()), com::S_OK);
    EXPECT_EQ(IdOf(car.get()), 1);

    ComPtr<ISigbaseCollection> withUnits;
    ASSERT_EQ(cars[0]->get_VehicleControlUnits(withUnits.put()), com::S_OK);
    auto units = Items<ISigbaseVehicleControlUnit>(withUnits.get());
    ASSERT_EQ(units.size(), 1u);
    ComPtr<ISigbaseControlUnit> controlUnit;
    ASSERT_EQ(units[0]->get_ControlUnit(controlUnit.put()), com::S_OK);
    EXPECT_EQ(IdOf(controlUnit.get()), unit);
    ComPtr<ISigbaseCollection> unitNodes;
    ASSERT_EQ(controlUnit->get_ControlUnitNodes(unitNodes.put()), com::S_OK);
    // Going from the unit to its node relations and back must end at the same unit.
    for (const auto& relation : Items<ISigbaseControlUnitNode>(unitNodes.get())) {
        ComPtr<ISigbaseControlUnit> back;
        ASSERT_EQ(relation->get_ControlUnit(back.put()), com::S_OK);
        EXPECT_EQ(IdOf(back.get()), unit);
    }

    // Read-only: the setters and reserved operations leave their arguments.
    com::BSTR text = Text("Changed");
    // One preset serves all the calls below and is checked once after the last of them: if any
    // call wrote to it, 7 would be gone.
    LONG accepted = 7;
    LONG reserved = 7;
    EXPECT_EQ(networks[0]->SetName(text, &accepted), com::E_NOTIMPL);
    EXPECT_EQ(units[0]->SetName(text, &accepted), com::E_NOTIMPL);
    EXPECT_EQ(cars[0]->SetName(text, &accepted), com::E_NOTIMPL);
    EXPECT_EQ(cars[0]->SetComment(text, &accepted), com::E_NOTIMPL);
    EXPECT_EQ(controlUnit->SetName(text, &accepted), com::E_NOTIMPL);
    EXPECT_EQ(controlUnit->SetComment(text, &accepted), com::E_NOTIMPL);
    EXPECT_EQ(controlUnit->get_Reserved1(&reserved), com::E_NOTIMPL);
    // The same string is passed to the whole row of setters, so it may be freed only after the
    // last one.
    com::SysFreeString(text);
    EXPECT_EQ(accepted, 7);
    EXPECT_EQ(reserved, 7);
    com::BSTR name = nullptr;
    ASSERT_EQ(cars[0]->get_Name(&name), com::S_OK);
    EXPECT_EQ(Narrow(name), "Car");
}

TEST_F(TopologyTest, VehicleWithoutNetworksHasAnEmptyCollection)
{
    testing::TestTableContent content;
    // The network and unit ids given here have no effect on the result, because both lists of
    // relations are emptied straight afterwards and only the car itself remains.
    testing::AddCar(content, NetworkRow().GetDbID()->id + 1, 0);
    content.vehicleNetworks.clear();
    content.vehicleEcus.clear();
    ReopenOverDbc(std::move(content));
    ComPtr<ISigbaseCollection> vehicles;
    ASSERT_EQ(database->get_Vehicles(vehicles.put()), com::S_OK);
    auto cars = Items<ISigbaseVehicle>(vehicles.get());
    ASSERT_EQ(cars.size(), 1u);
    ComPtr<ISigbaseCollection> networks;
    // A car without networks still hands out a collection, with count 0, so callers can go on to
    // use it without treating this as an error.
    ASSERT_EQ(cars[0]->get_VehicleNetworks(networks.put()), com::S_OK);
    LONG count = -1;
    networks->get_Count(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(TopologyTest, NodeGroupOperationsAreReserved)
{
    testing::TestTableContent content;
    // Both group lists are given explicitly and without entries; the one group used here is
    // created in the open database.
    content.groups = std::vector<VGroup> {};
    content.groupObjects = std::vector<VGroupObject> {};
    ReopenOverDbc(std::move(content));
    VNodeGroupAd* group = nullptr;
    ASSERT_EQ(db().CreateDataAdImp(group).Type(), 0);
    ComPtr<ISigbaseNodeGroup> object;
    ASSERT_EQ(CreateObjectOfType(14, *group, *document).as(object), com::S_OK);
    LONG value = 7;
    LONG accepted = 7;
    // The operations are wrapped in functions that capture by reference, so they work on the same
    // value and accepted that the loop checks. As none of them may write, the presets hold from
    // the first pass to the last and need no resetting.
    const std::pair<const char*, std::function<com::HRESULT()>> operations[] = {
        { "get_Reserved1", [&] { return object->get_Reserved1(&value); } },
        { "SetReserved1", [&] { return object->SetReserved1(1, &accepted); } },
        { "get_Reserved2", [&] { return object->get_Reserved2(&value); } },
        { "get_Reserved3", [&] { return object->get_Reserved3(&value); } },
        { "SetReserved3", [&] { return object->SetReserved3(1, &accepted); } },
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.first);
        EXPECT_EQ(operation.second(), com::E_NOTIMPL);
        EXPECT_EQ(value, 7);
        EXPECT_EQ(accepted, 7);
    }
    // Only the reserved operations are refused; the id still comes from the group's row.
    EXPECT_EQ(IdOf(object.get()), group->GetDbID()->id);
}

TEST_F(TopologyTest, EnvironmentVariableNameAndTypeUndoTogether)
{
    ComPtr<ISigbaseEnvVar> variable;
    LONG success = 0;
    ASSERT_EQ(database->CreateEnvVar(variable.put(), &success), com::S_OK);
    ASSERT_EQ(success, 1);
    com::BSTR before = nullptr;
    ASSERT_EQ(variable->get_Name(&before), com::S_OK);
    // Kept as a string of its own to compare with twice: after the refused name and after the
    // undo.
    const std::string oldName = Narrow(before);
    LONG accepted = -1;
    com::BSTR bad = Text("not a name");
    // The name contains spaces and is refused. This happens before the sequence begins, so it has
    // no part in the undo step counted later.
    ASSERT_EQ(variable->SetName(bad, &accepted), com::S_OK);
    com::SysFreeString(bad);
    EXPECT_EQ(accepted, 0);
    com::BSTR kept = nullptr;
    variable->get_Name(&kept);
    EXPECT_EQ(Narrow(kept), oldName);

    auto sequence = Second<ISigbaseCommandSequence>();
    // Changes made between BeginSequence and EndSequence become one undo step. Here these are the
    // type and the name.
    ASSERT_EQ(sequence->BeginSequence(), com::S_OK);
    ASSERT_EQ(variable->SetVarType(1, &accepted), com::S_OK);
    EXPECT_EQ(accepted, 1);
    com::BSTR renamed = Text("EnvSpeed");
    ASSERT_EQ(variable->SetName(renamed, &accepted), com::S_OK);
    com::SysFreeString(renamed);
    EXPECT_EQ(accepted, 1);
    ASSERT_EQ(sequence->EndSequence(), com::S_OK);
    LONG type = -1;
    variable->get_VarType(&type);
    EXPECT_EQ(type, 1);
    // Two setters ran but the count grows by one; creating the variable and the refused name, both
    // outside the sequence, add nothing. The size is asserted before Undo so that the step undone
    // is surely this one.
    ASSERT_EQ(TheCommandManager().Size(), undoSteps + 1);
    // This single call takes the type back from 1 to 0 and the name from "EnvSpeed" to the old
    // one. Both are read through the object held since before the change.
    TheCommandManager().Undo();
    variable->get_VarType(&type);
    EXPECT_EQ(type, 0);
    com::BSTR undone = nullptr;
    variable->get_Name(&undone);
    EXPECT_EQ(Narrow(undone), oldName);
    LONG reserved = 7;
    EXPECT_EQ(variable->get_Reserved1(&reserved), com::E_NOTIMPL);
    EXPECT_EQ(variable->SetReserved1(1, &reserved), com::E_NOTIMPL);
    EXPECT_EQ(reserved, 7);
}

TEST_F(TopologyTest, CreatedNodeIsListed)
{
    ComPtr<ISigbaseNode> node;
    LONG success = 0;
    ASSERT_EQ(database->CreateNode(node.put(), &success), com::S_OK);
    ASSERT_EQ(success, 1);
    ComPtr<ISigbaseCollection> nodes;
    ASSERT_EQ(database->get_Nodes(nodes.put()), com::S_OK);
    auto items = Items<ISigbaseNode>(nodes.get());
    // Three nodes come from the opened database and the new one is the fourth. It must be last,
    // which the next check relies on.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(IdOf(items.back().get()), IdOf(node.get()));
    success = 7;
    ASSERT_EQ(database->DeleteNode(node.get(), &success), com::S_OK);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(db().GetNodeList().size(), 3u);
}

TEST_F(TopologyTest, RelationCreationsInASequenceUndoTogether)
{
    auto sequence = Second<ISigbaseCommandSequence>();
    ComPtr<ISigbaseCollection> placements;
    ASSERT_EQ(Message("M2")->get_MessageSignals(placements.put()), com::S_OK);
    auto items = Items<ISigbaseMessageSignal>(placements.get());
    ASSERT_EQ(items.size(), 1u);
    // The placement was fetched before this point, so the sequence covers just the two creations.
    ASSERT_EQ(sequence->BeginSequence(), com::S_OK);
    ComPtr<ISigbaseNodeTxMessage> sent;
    ComPtr<ISigbaseNodeRxMappedSignal> received;
    LONG success = 0;
    ASSERT_EQ(database->CreateNodeTxMessage(Node("N3").get(), Message("M1").get(), sent.put(), &success), com::S_OK);
    EXPECT_EQ(success, 1);
    ASSERT_EQ(database->CreateNodeRxMappedSignal(Node("N1").get(), items[0].get(), received.put(), &success), com::S_OK);
    EXPECT_EQ(success, 1);
    ASSERT_EQ(sequence->EndSequence(), com::S_OK);
    // This is the row of M2's placement of F. Undoing the sequence removes the reception but not
    // the placement, so the pointer is used again after the undo.
    VMessageSignalAd* row = db().FindItem(*db().FindMessage("M2")->GetDbID(), *db().FindSignal("F")->GetDbID());
    ASSERT_NE(db().FindRelationByIds(*db().FindNode("N3"), *db().FindMessage("M1")), nullptr);
    ASSERT_NE(db().FindSubObject(*db().FindNode("N1"), *row), nullptr);
    // Two relations of different kinds were created, yet there is only one step, so the one Undo
    // that follows has to remove both.
    ASSERT_EQ(TheCommandManager().Size(), undoSteps + 1);
    TheCommandManager().Undo();
    EXPECT_EQ(db().FindRelationByIds(*db().FindNode("N3"), *db().FindMessage("M1")), nullptr);
    EXPECT_EQ(db().FindSubObject(*db().FindNode("N1"), *row), nullptr);
}

// A subsignal received through its packet signal is evaluated like any other reception, from the
// rows of the packet's message and the subsignal.
TEST_F(TopologyTest, AVirtualReceptionIsEvaluatedWithoutAnAssertion)
{
    ReopenOverDbc(testing::TestTableContent {});
    // F of M2 (received by N3) carries A as its subsignal.
    VSignalAd& packet = *db().FindSignal("F");
    // The row is taken out as a copy, changed and set back on the adapter, without going through
    // AssignDataAdImp.
    VSignal row = packet.GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    packet.SetRow(row);
    ASSERT_TRUE(packet.IsPacketSignal());
    VSignalSubsignalAd* subsignal = nullptr;
    // Creating the link through the document also produces the virtual receptions, which the next
    // check makes sure of.
    ASSERT_LT(document->CreateDataAd(packet, *db().FindSignal("A"), subsignal, nullptr).Type(), 120);
    ASSERT_FALSE(db().GetVirtNodeRxSignalList().empty());
    // A has no message signal row of its own in M2. An evaluation that looked for one under the
    // keys of M2 and A would get null, which is the situation this test is about.
    ASSERT_EQ(db().FindItem(*db().FindMessage("M2")->GetDbID(), *db().FindSignal("A")->GetDbID()), nullptr);
    ComPtr<ISigbaseNodeRxMappedSignal> virtualReception = Reception("N3", "A");
    ASSERT_TRUE(virtualReception);
    // The same signal as a plain reception: N2 receives A in M1. It serves below to show that the
    // two receptions of A are kept apart.
    ComPtr<ISigbaseNodeRxMappedSignal> plainReception = Reception("N2", "A");
    ComPtr<ISigbaseValueTable> table = TableOf("A");
    // Remembers how many texts the user interface has been given so far; the comparison at the end
    // shows that the evaluation calls reported nothing.
    const std::size_t reports = ui.texts().size();

    // N2 is the right node to ask as transmitter, because it sends M2, the message that carries
    // the packet.
    EXPECT_EQ(Evaluated("N2", virtualReception.get(), table.get(), 1), 1);
    ComPtr<ISigbaseCollection> values;
    ASSERT_EQ(Evaluation("N2")->GetEvaluatedValues(virtualReception.get(), values.put()), com::S_OK);
    EXPECT_EQ(Items<ISigbaseValueDescription>(values.get()).size(), 2u);
    // Here the entry is written for the virtual reception. Value 1 then gives 0 and value 0 still
    // 1, the same pattern as for a plain reception.
    ASSERT_EQ(Evaluation("N2")->SetValueEvaluated(virtualReception.get(), table.get(), 1, 0), com::S_OK);
    EXPECT_EQ(Evaluated("N2", virtualReception.get(), table.get(), 1), 0);
    EXPECT_EQ(Evaluated("N2", virtualReception.get(), table.get(), 0), 1);
    // The subsignal's own placement in M1 keeps its evaluation.
    EXPECT_EQ(Evaluated("N1", plainReception.get(), table.get(), 1), 1);
    EXPECT_EQ(ui.texts().size(), reports) << ::testing::PrintToString(ui.texts());
}

} // namespace
} // namespace editor
