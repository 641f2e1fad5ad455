// Delete commands over DBC files read through the provider: what one Undo brings back (the object
// under its old key, its relations between the adapters that now stand for their ends, virtual and
// multiplexing rows), and the assertions of restores whose ends are gone.
#include "editor/commands/copy_command.h"
#include "editor/commands/create_command.h"
#include "editor/commands/delete_command.h"
#include "editor/document/tests/delete_test_support.h"
#include "editor/shell/assertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DeleteFixture;

// M1 holds the multiplexor Mux with A under value 1 and B under value 2, and one SG_MUL_VAL_ row
// joins each of them to Mux: these are the two rows the tests count. N1 sends M1, receives C and
// carries Weight 7, so deleting it involves relations of several kinds. The tests also rely on A
// starting at bit 8 and on N2 carrying a Tag value, so a change here changes what they expect.
constexpr char kRestoreBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|4@1+ (1,0) [0|15] "" N2
 SG_ A m1 : 8|8@1+ (1,0) [0|255] "" N2,N3
 SG_ B m2 : 16|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ C : 4|4@1+ (1,0) [0|15] "" N1
BA_DEF_ BU_ "Weight" INT 0 100;
BA_DEF_ BO_ "Speed" INT 0 100;
BA_DEF_ SG_ "Level" INT 0 100;
BA_DEF_ BU_ "Tag" STRING;
BA_DEF_DEF_ "Weight" 1;
BA_DEF_DEF_ "Speed" 1;
BA_DEF_DEF_ "Level" 1;
BA_DEF_DEF_ "Tag" "";
BA_ "Weight" BU_ N1 7;
BA_ "Tag" BU_ N2 "x";
BA_ "Speed" BO_ 100 9;
BA_ "Level" SG_ 100 A 4;
SG_MUL_VAL_ 100 A Mux 1-1;
SG_MUL_VAL_ 100 B Mux 2-3;
)";

// SetUp gives each test a freshly opened kRestoreBody. AddValueDeletes only queues commands and
// Run executes the whole list, so the adapters a test collects stay valid while it is still
// building that list.
class DeleteCommandsTest : public DeleteFixture
{
protected:
    void SetUp() override
    {
        DeleteFixture::SetUp();
        OpenDocument(kRestoreBody);
    }
    /// Appends the delete commands of the object's attribute values.
    void AddValueDeletes(VSgbComposedCommand& composed, int type, const VSgbKey& key,
        const VSgbKey& opt1 = NoKey(), const VSgbKey& opt2 = NoKey())
    {
        // Both vectors serve the call's parameters; the loop goes over what the call returns, and
        // nothing reads unset.
        std::vector<VAttrValAd*> values;
        std::vector<VAttrDefAd*> unset;
        for (VAttrValAd* value : db().CollectAttrValuesOfObject(type, key, values, unset, opt1, opt2))
            composed.AddCommand(*new VSgbDeleteAttrValCommand(*document, *value));
    }
    /// Does the composed command as one undo step.
    void Run(VSgbComposedCommand* composed) { EXPECT_LT(composed->Do(true).Type(), 120); }
};

// Relations and attribute values are queued first and the node last, so N1 is deleted only after
// the rows collected for it. The checks then look at identity as well as content: the same key,
// and relations that point at the new adapter.
TEST_F(DeleteCommandsTest, ANodeWithItsRelationsComesBackUnderItsOldKey)
{
    const std::vector<std::string> before = Rows();
    VNodeAd* node = db().FindNode("N1");
    ASSERT_NE(node, nullptr);
    // A copy, because the adapter that owns the key is gone after Run and the key is what finds
    // the restored node.
    const VSgbKey key = *node->GetDbID();
    const std::size_t steps = UndoSteps();

    auto* composed = new VSgbComposedCommand(TheCommandManager());
    for (VControlUnitNodeAd* r : db().CollectRelationsReferring(*node))
        composed->AddCommand(*new VSgbDeleteControlUnitNodeCommand(*document, *r));
    std::vector<VNetworkNodeAd*> networks;
    for (VNetworkNodeAd* r : db().CollectNetworkNodesOf(*node, networks))
        composed->AddCommand(*new VSgbDeleteNetworkNodeCommand(*document, *r));
    for (VNodeRxSignalAd* r : db().CollectNodeRxSignalsOfNode(*node))
        composed->AddCommand(*new VSgbDeleteNodeRxSignalCommand(*document, *r));
    std::vector<VNodeTxMsgAd*> sent;
    for (VNodeTxMsgAd* r : db().CollectNodeTxMsgsOfNode(*node, sent))
        composed->AddCommand(*new VSgbDeleteNodeTxMsgCommand(*document, *r));
    AddValueDeletes(*composed, 6, key);
    // Guards against a test that passes on a bare node. The file alone gives N1 a reception of C,
    // the sending of M1 and the Weight value; the control unit and network relations come on top.
    ASSERT_GE(composed->Size(), 4u);
    composed->AddCommand(*new VSgbDeleteNodeCommand(*document, *node));
    Run(composed);
    EXPECT_EQ(db().FindNode("N1"), nullptr);
    // However many deletes were queued, the list grows by one entry, so the single Undo below has
    // to bring all of them back.
    EXPECT_EQ(UndoSteps(), steps + 1);

    EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    // Found by the old key first and by name afterwards; both must give the same adapter, which
    // rules out a second N1 under a new key.
    VNodeAd* restored = db().FindNodeByKey(key);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetName(), "N1");
    EXPECT_EQ(db().FindNode("N1"), restored);
    // Every relation names the restored adapter, none the deleted one.
    EXPECT_FALSE(db().CollectNodeRxSignalsOfNode(*restored).empty());
    // Comparing keys alone would not notice a row that still refers to the deleted adapter, since
    // the old and the restored node share their key. The address of the referenced adapter tells
    // them apart.
    for (VNodeRxSignalAd* r : db().GetNodeRxSignalList())
        if (r->GetNodeKey() == key)
            EXPECT_EQ(&r->GetNodeAd(), restored);
    ExpectRows(before);
}

// The commands run from the outermost dependents inwards: multiplexing rows, receptions, the
// mappings with their values, senders, the message's values, and M1 last. The signals themselves
// are not deleted, so A can still be found by name when its mapping is looked up after the Undo.
TEST_F(DeleteCommandsTest, AMessageWithItsMappingsAndMultiplexingComesBackAtItsStartBits)
{
    const std::vector<std::string> before = Rows();
    VMessageAd* message = db().FindMessage("M1");
    ASSERT_NE(message, nullptr);
    const VSgbKey key = *message->GetDbID();
    // Makes the later counts meaningful: two rows before, none after the delete, two again after
    // Undo.
    ASSERT_EQ(db().GetMultiplexExtList().size(), 2u);

    auto* composed = new VSgbComposedCommand(TheCommandManager());
    // This walks the database's own list, which works because adding a command does not yet delete
    // its row.
    for (VMultiplexExtAd* row : db().GetMultiplexExtList())
        composed->AddCommand(*new VSgbDeleteMultiplexExtCommand(*document, *row));
    for (VNodeRxSignalAd* r : db().CollectNodeRxSignalsOfMessage(*message))
        composed->AddCommand(*new VSgbDeleteNodeRxSignalCommand(*document, *r));
    std::vector<VMessageSignalAd*> mappings;
    for (VMessageSignalAd* ms : db().CollectSignalsOfMessage(*message, mappings)) {
        // A mapping's values are found by three keys, its own and its two optional ones, where a
        // node or message needs one. They are queued before the mapping they belong to; A's Level
        // 4 is such a value.
        AddValueDeletes(*composed, 9, *ms->GetDbID(), *ms->GetOptID1(), *ms->GetOptID2());
        composed->AddCommand(*new VSgbDeleteMessageSignalCommand(*document, *ms));
    }
    std::vector<VNodeTxMsgAd*> senders;
    for (VNodeTxMsgAd* r : db().CollectNodeTxMsgsOfMessage(*message, senders))
        composed->AddCommand(*new VSgbDeleteNodeTxMsgCommand(*document, *r));
    AddValueDeletes(*composed, 8, key);
    composed->AddCommand(*new VSgbDeleteMessageCommand(*document, *message));
    Run(composed);
    EXPECT_EQ(db().FindMessage("M1"), nullptr);
    EXPECT_EQ(db().GetMultiplexExtList().size(), 0u);

    EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    VMessageAd* restored = db().FindMessageByKey(key);
    ASSERT_NE(restored, nullptr);
    VMessageSignalAd* a = db().FindItem(key, *db().FindSignal("A")->GetDbID());
    ASSERT_NE(a, nullptr);
    // The 8 comes from A's "8|8@1+" in the file. A mapping recreated with a default position would
    // fail here.
    EXPECT_EQ(a->GetStartBit(), 8);
    EXPECT_EQ(&a->GetMessageAd(), restored);
    // The multiplexing rows join the restored mappings of the restored message.
    ASSERT_EQ(db().GetMultiplexExtList().size(), 2u);
    // Addresses are compared on both ends, because a row that kept the deleted message's adapter
    // would still show the right names.
    for (VMultiplexExtAd* row : db().GetMultiplexExtList()) {
        EXPECT_EQ(&row->GetMultiplexorAd().GetMessageAd(), restored);
        EXPECT_EQ(&row->GetMultiplexedSignalAd().GetMessageAd(), restored);
    }
    ExpectRows(before);
}

// The multiplexing rows of a signal are those it is the multiplexed or the multiplexor signal of.
TEST_F(DeleteCommandsTest, ASignalsMultiplexingRowsGoAndTheOthersStay)
{
    struct Case
    {
        const char* signal;
        std::vector<std::string> staying; // the multiplexed signals of the rows left
    };
    // A is the multiplexed signal of one row, so B's row stays. Mux is the multiplexor of both, so
    // none stays. C belongs to M2 and occurs in neither, so both stay.
    const Case cases[] = { { "A", { "B" } }, { "Mux", {} }, { "C", { "A", "B" } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        // Each case reopens the file under its own name, so rows removed by one case do not affect
        // the next.
        OpenDocument(kRestoreBody, std::string("mux_") + c.signal + ".dbc");
        ASSERT_EQ(db().GetMultiplexExtList().size(), 2u);
        EXPECT_LT(document->RemoveSignalMultiplexing(*db().FindSignal(c.signal), nullptr).Type(), 120);
        std::vector<std::string> staying;
        for (VMultiplexExtAd* row : db().GetMultiplexExtList())
            staying.push_back(row->GetMultiplexedSignalAd().GetSignalAd().GetName());
        // The expected names are written in alphabetical order; sorting keeps the comparison
        // independent of the order of the list.
        std::sort(staying.begin(), staying.end());
        EXPECT_EQ(staying, c.staying);
    }
}

// Neither provider here adds a network (213) or copies a row (282): the created entity is a node.
TEST_F(DeleteCommandsTest, ACreatedNodeDeletedAndRestoredIsFoundByTheCreatesUndo)
{
    const std::vector<std::string> before = Rows();
    const std::size_t nodes = db().GetNodeList().size();
    auto* create = new VSgbCreateNodeCommand(*document);
    ASSERT_LT(create->Do(true).Type(), 120);
    VNodeAd* node = create->GetNewObject();
    ASSERT_NE(node, nullptr);
    // From the delete on, only this key is used to find the node; the pointer node belongs to the
    // deleted adapter.
    const VSgbKey key = *node->GetDbID();
    auto* remove = new VSgbDeleteNodeCommand(*document, *node);
    ASSERT_LT(remove->Do(true).Type(), 120);
    EXPECT_EQ(db().FindNodeByKey(key), nullptr);
    // The first Undo takes back the delete alone, so the count is one above the start. The second
    // takes back the create and returns it to the start.
    ASSERT_EQ(TheCommandManager().Undo().Type(), 0);
    ASSERT_NE(db().FindNodeByKey(key), nullptr);
    EXPECT_EQ(db().GetNodeList().size(), nodes + 1);
    // The create's Undo finds the restored node by its key and deletes it.
    ASSERT_EQ(TheCommandManager().GetCommands().back(), create);
    ASSERT_EQ(TheCommandManager().Undo().Type(), 0);
    EXPECT_EQ(db().FindNodeByKey(key), nullptr);
    EXPECT_EQ(db().GetNodeList().size(), nodes);
    ExpectRows(before);
}

TEST_F(DeleteCommandsTest, AnAttributeValueWithANullTextComesBackWithTheEmptyText)
{
    VNodeAd* node = db().FindNode("N2");
    VAttrDefAd* tag = db().FindAttrDef("Tag");
    ASSERT_NE(tag, nullptr);
    VAttrValAd* value = db().FindAttrValue(*node->GetDbID(), *tag->GetDbID(), NoKey(), NoKey());
    ASSERT_NE(value, nullptr);
    // The text and the null status are set against each other on purpose: a restore that copies
    // the text without looking at the status would bring back "stale". The row is changed
    // directly, without a command, so the Undo below concerns the delete only.
    value->GetRow().stringValue.Set("stale", DBSTATUS_S_ISNULL);
    auto* remove = new VSgbDeleteAttrValCommand(*document, *value);
    ASSERT_LT(remove->Do(true).Type(), 120);
    ASSERT_EQ(TheCommandManager().Undo().Type(), 0);
    // Looked up again because value was deleted. A node's value has no optional keys, hence the
    // two NoKey arguments, unlike a mapping's value.
    VAttrValAd* restored = db().FindAttrValue(*node->GetDbID(), *tag->GetDbID(), NoKey(), NoKey());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetStringValue(), "");
}

/// A restore whose end the database no longer holds raises the assertion naming that end.
TEST_F(DeleteFixture, RestoresWhoseEndsAreGoneRaiseTheirAssertion)
{
    const char body[] = "BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N2\n";
    // The table rows must name keys that exist only once the file has been read, so the same body
    // is first written to a probe file and its ids are taken from there. The network id is moved
    // on by one for the next open: if the probe got 5, the document gets 6. Opening another file
    // between this call and the document's open would break that match.
    auto contentFor = [&]() {
        const std::string probePath = testing::WriteDbc(std::string(testing::kHeader) + body, "probe.dbc");
        std::map<std::string, DB_ID> ids;
        ids = IdsOf(probePath);
        ++ids["net"]; // the provider numbers networks from one counter of the process
        testing::TestTableContent content;
        testing::AddCar(content, ids.at("net"), ids.at("ecu:N1"));
        // The route leads from S back to S in the same message and network, sent by N1 and
        // received by N2, so one small file supplies both ends.
        VGatewaySignal route;
        route.dbId = testing::Key(1);
        route.vehicle = testing::Key(1);
        route.destSignal = testing::Key(ids.at("S"));
        route.destNetwork = testing::Key(ids.at("net"));
        route.destMessage = testing::Key(ids.at("M1"));
        route.destTxNode = testing::Key(ids.at("N1"));
        route.gatewayEcu = testing::Key(ids.at("ecu:N1"));
        route.srcSignal = testing::Key(ids.at("S"));
        route.srcNetwork = testing::Key(ids.at("net"));
        route.srcMessage = testing::Key(ids.at("M1"));
        route.srcRxNode = testing::Key(ids.at("N2"));
        route.comment.Set("", DBSTATUS_S_OK);
        route.reservedId.Set(0, DBSTATUS_S_OK);
        content.gatewaySignals = std::vector<VGatewaySignal> { route };
        return content;
    };

    struct Case
    {
        const char* name;
        // Text that must occur in the assertion box, naming the end that could not be found.
        const char* expression;
    };
    const Case cases[] = { { "vehicle network", "network" }, { "gateway signal", "mDestNetwork" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOverDbcDocument(
            body, contentFor(), std::string("gone_") + (c.name[0] == 'v' ? "v" : "g") + ".dbc");
        // Fetched while the network still exists; its delete below needs the adapter.
        VNetworkAd* network = db().GetNetworkList().front();
        VSgbCommand* relation = nullptr;
        if (c.name[0] == 'v') {
            ASSERT_EQ(db().GetVehicleNetworkList().size(), 1u);
            relation = new VSgbDeleteVehicleNetworkCommand(*document, *db().GetVehicleNetworkList().front());
        } else {
            ASSERT_EQ(db().GetGatewaySignalList().size(), 1u);
            relation = new VSgbDeleteGatewaySignalCommand(*document, *db().GetGatewaySignalList().front());
        }
        // The relation goes before the network, so that its Undo later finds the network missing.
        // Run with false, the command stays with the test, which calls its Undo directly and
        // deletes it at the end.
        ASSERT_LT(relation->Do(false).Type(), 120);
        // The network goes for good: its delete is not undone.
        VSgbDeleteNetworkCommand gone(*document, *network);
        ASSERT_LT(gone.Do(false).Type(), 120);
        // Drops boxes from the earlier steps, so that the one box counted below comes from the
        // failing Undo.
        ui.clear();
        EXPECT_THROW(relation->Undo(), VSgbAssertException);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_NE(ui.boxes()[0].text.find(c.expression), std::string::npos) << ui.boxes()[0].text;
        delete relation;
        document.reset();
    }
}

} // namespace
} // namespace editor
