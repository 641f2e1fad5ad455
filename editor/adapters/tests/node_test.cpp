// Node adapters read through the provider: names, addresses in and out of attribute mode, membership,
// receive timeouts, multiplexor reception and the J1939 address rules.
#include "adapter_test_support.h"

#include "editor/adapters/message_signal_ad.h"

#include <algorithm>

namespace editor::testing {
namespace {

// Checks node adapters on databases opened from DBC texts, where the nodes Engine and Dash are
// found by name. Node addresses come from the row's Node_ID column, or in attribute mode from the
// NmStationAddress attribute, and the tests give the two different values to tell which one was
// read. The validation tests either call a single check with a result set of their own or run the
// whole validation and compare its codes in order. That whole run leaves out the membership
// findings 46 and 47 unless a test asks for them, so the J1939 tests see only their own codes. The
// mode and the protocol must be in place before addresses or codes are read, as both depend on
// them.
class Nodes : public AdapterTest
{
protected:
    /// The codes of a node's validation without the membership checks unless asked.
    std::vector<int> Codes(VNodeAd& node, const std::set<int>& skipped = { 46, 47 })
    {
        VValidationResultSet result;
        node.ValidateChecked(result, db(), skipped);
        // The codes keep the order in which validation added them, so comparing the list also
        // tests the order of the checks.
        std::vector<int> codes;
        for (const VValidationResult& entry : result.GetEntries())
            codes.push_back(entry.Code());
        return codes;
    }
    static const VValidationResult* Entry(const VValidationResultSet& result, int code)
    {
        for (const VValidationResult& entry : result.GetEntries())
            if (entry.Code() == code)
                return &entry;
        return nullptr;
    }
};

TEST_F(Nodes, NewNodeNameAddressAndComment)
{
    Open("");
    // The counter is selected by 6, the object type a node reports below. It holds the last key
    // given out, so the new node gets 7 and is named after it.
    NewKeyCounter(6) = { 6, DBSTATUS_S_OK };
    auto* node = new VNodeAd(nullptr, db());
    // The node is not appended to the database, so the test holds its own reference and gives it
    // up at the end.
    node->AddRef();
    EXPECT_EQ(node->GetDbID()->id, 7);
    EXPECT_EQ(node->GetName(), "New_Node_7");
    EXPECT_EQ(node->GetAddress(), 0);
    EXPECT_EQ(node->GetRow().nodeId.status, DBSTATUS_S_OK);
    EXPECT_EQ(node->GetRow().comment.status, DBSTATUS_S_ISNULL);
    EXPECT_EQ(node->GetObjectType(), 6);
    EXPECT_EQ(node->GetRxMessagesAd()->GetObjectType(), 1016);
    EXPECT_EQ(node->GetRxSignalsAd()->GetObjectType(), 1025);
    // A null Node_ID outside attribute mode is address 0.
    node->GetRow().nodeId = { 9, DBSTATUS_S_ISNULL };
    // The column still holds 9, but its null status decides, not the number left in it.
    EXPECT_EQ(node->GetAddress(), 0);
    node->Release();
}

TEST_F(Nodes, AssignmentCopiesTheOtherNodeWhole)
{
    Open("CM_ BU_ Engine \"front\";\nBA_DEF_ BU_ \"Level\" INT 0 100;\nBA_DEF_DEF_ \"Level\" 5;\n"
         "BA_ \"Level\" BU_ Engine 7;\n");
    VNodeAd* engine = db().FindNode("Engine");
    VNodeAd* dash = db().FindNode("Dash");
    ASSERT_TRUE(engine && dash);
    // Starts as a copy of Dash, so the later equality with Engine can only come from the
    // assignment.
    VNodeAd copy(*dash);
    EXPECT_FALSE(copy == *engine);
    copy = *engine;
    EXPECT_EQ(copy.GetName(), "Engine");
    EXPECT_EQ(copy.GetRow().comment.value, "front");
    EXPECT_TRUE(copy == *engine);
    EXPECT_EQ(dash->GetName(), "Dash");
    // Assigning a node to itself keeps it as it is.
    VNodeAd& same = copy;
    // Self-assignment must not clear or release anything before it has been read, or the node
    // would lose its own contents.
    copy = same;
    EXPECT_TRUE(copy == *engine);
    // Each column counts on its own.
    VNodeAd commented(*engine);
    commented.GetRow().comment.value = "rear";
    EXPECT_FALSE(commented == *engine);
    VNodeAd renumbered(*engine);
    renumbered.GetRow().nodeId.Set(77, DBSTATUS_S_OK);
    EXPECT_FALSE(renumbered == *engine);
    VNodeAd renamed(*engine);
    renamed.GetRow().name.value = "Motor";
    EXPECT_FALSE(renamed == *engine);
}

TEST_F(Nodes, AddressFromTheAttributeInAttributeMode)
{
    UseAttributeMode();
    Open("BA_DEF_ BU_ \"NmStationAddress\" HEX 0 255;\nBA_DEF_DEF_ \"NmStationAddress\" 16;\n");
    VNodeAd* node = db().FindNode("Engine");
    ASSERT_NE(node, nullptr);
    // 99 differs from the attribute's default 16, which shows that the row is not consulted in
    // attribute mode.
    node->GetRow().nodeId.Set(99, DBSTATUS_S_OK);
    EXPECT_EQ(node->GetAddress(), 16);

    // The default again: nothing is stored, no value row is made.
    const std::size_t values = db().attrValues.size();
    // Asking for the address already given by the default succeeds without creating a value, and
    // the row's 99 is not touched either.
    EXPECT_EQ(node->SetAddress(16).Type(), 0);
    EXPECT_EQ(db().attrValues.size(), values);
    EXPECT_EQ(node->GetRow().nodeId.value, 99);

    // A different address makes a value row; its number is truncated toward zero when read.
    EXPECT_EQ(node->SetAddress(12).Type(), 0);
    ASSERT_EQ(db().attrValues.size(), values + 1);
    // The new value row is appended, so it is the last one.
    VAttrValAd* value = *std::prev(db().attrValues.end());
    // Written past SetAddress to get a fraction into the row: 12.9 must read as 12, where rounding
    // would give 13.
    value->GetRow().numValue.value = 12.9;
    EXPECT_EQ(node->GetAddress(), 12);
    EXPECT_EQ(node->GetRow().nodeId.value, 99);
}

// An address outside the address attribute's range is refused with the attribute's range code, and
// the address stays; CheckAddress answers the same before anything is stored.
TEST_F(Nodes, AnAddressOutsideTheAttributesRangeIsRefusedAndKept)
{
    UseAttributeMode();
    Open("BA_DEF_ BU_ \"NmStationAddress\" HEX 4 200;\nBA_DEF_DEF_ \"NmStationAddress\" 16;\n");
    VNodeAd* node = db().FindNode("Engine");
    ASSERT_NE(node, nullptr);
    // Gives the node an address of its own, so the first refused case has 20 to keep rather than
    // the default 16.
    ASSERT_EQ(node->SetAddress(20).Type(), 0);
    // Both ends of the range 4 to 200 are accepted. Above it the code is 198, below it 197, but -1
    // gives 151: a negative address is reported as such, not as below the minimum.
    const struct
    {
        int address;
        int code;
    } cases[] = { { 201, 198 }, { 511, 198 }, { 3, 197 }, { -1, 151 }, { 200, 0 }, { 4, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Read anew for each case, since accepted cases change it: after 200 is taken, the last
        // case starts from 200.
        const int before = node->GetAddress();
        // Comes before SetAddress, so its answer is given while the old address is still in place.
        EXPECT_EQ(node->CheckAddress(c.address).Code(), c.code);
        EXPECT_EQ(node->SetAddress(c.address).Type(), c.code);
        EXPECT_EQ(node->GetAddress(), c.code == 0 ? c.address : before);
    }
}

// The address attribute may be a node attribute of integer type as well as of hex type.
TEST_F(Nodes, AnIntegerAddressAttributeCountsLikeAHexOne)
{
    UseAttributeMode();
    Open("BA_DEF_ BU_ \"NmStationAddress\" INT 0 255;\nBA_DEF_DEF_ \"NmStationAddress\" 21;\n");
    VNodeAd* node = db().FindNode("Engine");
    ASSERT_NE(node, nullptr);
    // The row's 99 again serves as a marker: the 21 read next must come from the INT attribute,
    // and storing 12 must leave the column alone.
    node->GetRow().nodeId.Set(99, DBSTATUS_S_OK);
    EXPECT_EQ(node->GetAddress(), 21);
    EXPECT_EQ(node->SetAddress(12).Type(), 0);
    EXPECT_EQ(node->GetAddress(), 12);
    EXPECT_EQ(node->GetRow().nodeId.value, 99);
}

TEST_F(Nodes, SetAddressRefusesNegativeAddresses)
{
    Open("");
    VNodeAd* node = db().FindNode("Dash");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->SetAddress(5).Type(), 0);
    EXPECT_EQ(node->SetAddress(-1).Type(), 151);
    EXPECT_EQ(node->GetAddress(), 5);
    // Zero is a valid address, so the refusal begins at -1.
    EXPECT_EQ(node->SetAddress(0).Type(), 0);
    EXPECT_EQ(node->GetAddress(), 0);
    EXPECT_EQ(node->SetAddress(5).Type(), 0);
    // Number format 2 shows numbers in hexadecimal, so address 5 appears as "0x5" in the column
    // texts.
    SetNumberFormat(2);
    std::vector<std::string> texts;
    node->GetColumnTexts(texts, 30);
    EXPECT_EQ(texts, (std::vector<std::string> { "Dash", "0x5", "" }));
}

TEST_F(Nodes, NamesFollowTheSymbolRules)
{
    Open("");
    VNodeAd* node = db().FindNode("Dash");
    // The blank makes the name invalid: code 202, and the old name stays.
    EXPECT_EQ(node->SetName("Engine Node").Type(), 202);
    EXPECT_EQ(node->GetName(), "Dash");
    const std::string forty(40, 'N');
    // A result other than 0 is not always a refusal: the name of 40 characters reports 23 and is
    // stored all the same. CheckNodeName answers 188 for the same text.
    EXPECT_EQ(node->SetName(forty).Type(), 23);
    EXPECT_EQ(node->GetName(), forty);
    EXPECT_EQ(CheckNodeName(forty, true), 188);
    EXPECT_EQ(CheckNodeName("", true), 199);
    EXPECT_EQ(CheckNodeName("1st", true), 201);
    EXPECT_EQ(CheckNodeName("a-b", true), 203);
}

TEST_F(Nodes, MembershipChecksComeInOrderUnlessSkipped)
{
    Open("");
    VNodeAd* node = db().FindNode("Dash");
    // The file's nodes are on its network and each is its own control unit; take the node off both.
    EXPECT_EQ(Codes(*node, {}), std::vector<int> {});
    for (VNetworkNodeAd* link : db().GetNetworkNodeAds())
        if (link->IsSecond(*node))
            db().networkNodes.Remove(*link);
    for (VControlUnitNodeAd* link : db().GetControlUnitNodeAds())
        if (link->IsSecond(*node))
            db().controlUnitNodes.Remove(*link);
    // With nothing skipped 47 comes before 46. Skipping one leaves the other in place, and the
    // helper's default skips both.
    EXPECT_EQ(Codes(*node, {}), (std::vector<int> { 47, 46 }));
    EXPECT_EQ(Codes(*node, { 47 }), (std::vector<int> { 46 }));
    EXPECT_EQ(Codes(*node), std::vector<int> {});
}

TEST_F(Nodes, ReceiveTimeoutsOfOneMessageMustAgree)
{
    Open("BO_ 100 Status: 8 Engine\n"
         " SG_ A : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ B : 8|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ C : 16|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 101 Other: 8 Engine\n"
         " SG_ D : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BA_DEF_REL_ BU_SG_REL_ \"GenSigTimeoutTime\" INT 0 65535;\n"
         "BA_DEF_DEF_REL_ \"GenSigTimeoutTime\" 0;\n"
         "BA_REL_ \"GenSigTimeoutTime\" BU_SG_REL_ Dash SG_ 100 A 100;\n"
         "BA_REL_ \"GenSigTimeoutTime\" BU_SG_REL_ Dash SG_ 100 B 200;\n"
         "BA_REL_ \"GenSigTimeoutTime\" BU_SG_REL_ Dash SG_ 101 D 300;\n");
    VNodeAd* node = db().FindNode("Dash");
    ASSERT_EQ(node->GetRxSignals().size(), 4u);
    VValidationResultSet result;
    // Signals are grouped by message: 100 for A and 200 for B disagree within Status, while the
    // 300 for D stands alone in Other.
    node->CheckRxSignalTimeouts(result);
    // C has the default 0 and is ignored; Other has one timeout.
    ASSERT_EQ(result.GetEntries().size(), 1u);
    EXPECT_EQ(result.GetEntries()[0].Code(), 105);
    // Here 100 is both the first and the smaller timeout. The next test, where the smaller one
    // comes second, shows which of the two is reported.
    EXPECT_EQ(result.GetEntries()[0].Params(), (std::vector<std::string> { "Status", "100" }));
}

TEST_F(Nodes, AReceiveTimeoutNamedForAnotherMessageCountsThere)
{
    // D of Other names Status as the message its timeout belongs to; A names none, B has the default
    // timeout 0 and is ignored.
    Open("BO_ 100 Status: 8 Engine\n"
         " SG_ A : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ B : 8|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 101 Other: 8 Engine\n"
         " SG_ D : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BA_DEF_REL_ BU_SG_REL_ \"GenSigTimeoutTime\" INT 0 65535;\n"
         "BA_DEF_REL_ BU_SG_REL_ \"GenSigTimeoutMsg\" INT 0 2047;\n"
         "BA_DEF_DEF_REL_ \"GenSigTimeoutTime\" 0;\n"
         "BA_DEF_DEF_REL_ \"GenSigTimeoutMsg\" 0;\n"
         "BA_REL_ \"GenSigTimeoutTime\" BU_SG_REL_ Dash SG_ 100 A 500;\n"
         "BA_REL_ \"GenSigTimeoutTime\" BU_SG_REL_ Dash SG_ 101 D 300;\n"
         "BA_REL_ \"GenSigTimeoutMsg\" BU_SG_REL_ Dash SG_ 101 D 100;\n");
    VNodeAd* node = db().FindNode("Dash");
    ASSERT_EQ(node->GetRxSignals().size(), 3u);
    VValidationResultSet result;
    // GenSigTimeoutMsg 100 is the id of Status, so D's timeout is compared there. Counted under
    // Other, it would leave one timeout per message and no finding. The default 0 on A leaves its
    // timeout with its own message.
    node->CheckRxSignalTimeouts(result);
    // Status gets 500 from A and 300 from D: the smaller is reported.
    ASSERT_EQ(result.GetEntries().size(), 1u);
    EXPECT_EQ(result.GetEntries()[0].Code(), 105);
    EXPECT_EQ(result.GetEntries()[0].Params(), (std::vector<std::string> { "Status", "300" }));
}

TEST_F(Nodes, MultiplexedSignalWithoutItsMultiplexor)
{
    Open("BO_ 200 Mux: 8 Engine\n"
         " SG_ Sel M : 0|8@1+ (1,0) [0|0] \"\" Engine\n"
         " SG_ Val m1 : 8|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ Both m2 : 16|8@1+ (1,0) [0|0] \"\" Engine\n");
    VValidationResultSet result;
    // Dash receives Val, which is present only for a certain value of Sel, but does not receive
    // Sel itself. The entry names the multiplexor, the node and the signal in that order.
    db().FindNode("Dash")->CheckMultiplexorReception(result);
    ASSERT_EQ(result.GetEntries().size(), 1u);
    EXPECT_EQ(result.GetEntries()[0].Code(), 104);
    EXPECT_EQ(result.GetEntries()[0].Params(), (std::vector<std::string> { "Sel", "Dash", "Val" }));
    VValidationResultSet none;
    // Engine receives Both together with Sel, so it has nothing to report, even though it is also
    // multiplexed.
    db().FindNode("Engine")->CheckMultiplexorReception(none);
    EXPECT_TRUE(none.GetEntries().empty());
}

TEST_F(Nodes, J1939AddressRules)
{
    struct Case
    {
        const char* name;
        int engine;
        int dash;
        std::vector<int> engineCodes;
    };
    // Sharing an address gives 113 and an address above 253 gives 112. With both nodes at 254
    // Engine breaks both rules, and 113 comes first.
    const Case cases[] = {
        { "two nodes of address 5", 5, 5, { 113 } },
        { "254 is no node address", 254, 3, { 112 } },
        { "253 is the last", 253, 3, {} },
        { "0 is the first", 0, 3, {} },
        { "both rules", 254, 254, { 113, 112 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"NMEA2000\";\n");
        VNetworkAd& network = **db().networks.begin();
        network.GetRow().protocol.Set(0, DBSTATUS_S_OK);
        // The rules under test belong to J1939 networks. Type 0 with ProtocolType NMEA2000 gives
        // kind 9, and without that the empty code lists would prove nothing.
        ASSERT_EQ(network.GetProtocol(), 9);
        // Both nodes must be on the network, as the shared address is found by comparing its
        // nodes.
        ASSERT_EQ(CollectNetworkNodes(db(), network).size(), 2u);
        db().FindNode("Engine")->SetAddress(c.engine);
        db().FindNode("Dash")->SetAddress(c.dash);
        EXPECT_EQ(Codes(*db().FindNode("Engine")), c.engineCodes);
    }
}

TEST_F(Nodes, J1939RulesSkipNodesOnlyInANodeGroup)
{
    Open("BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"NMEA2000\";\n");
    VNetworkAd& network = **db().networks.begin();
    network.GetRow().protocol.Set(0, DBSTATUS_S_OK);
    VNodeAd* engine = db().FindNode("Engine");
    VNodeAd* dash = db().FindNode("Dash");
    for (VNetworkNodeAd* link : db().GetNetworkNodeAds())
        if (link->IsSecond(*engine))
            db().networkNodes.Remove(*link);
    // Engine reaches the network through a node group only.
    auto* group = new VNodeGroupAd(nullptr, db());
    db().nodeGroups.Append(*group);
    db().nodeGroupNodes.Append(*new VNodeGroupNodeAd(nullptr, *group, *engine, db()));
    db().networkNodeGroups.Append(*new VNetworkNodeGroupAd(nullptr, network, *group, db()));
    // The group still counts as a way onto the network, so the empty result below is not due to
    // Engine having no network.
    EXPECT_EQ(CollectNodeNetworks(db(), *engine).size(), 1u);
    engine->SetAddress(254);
    dash->SetAddress(254);
    // With direct membership the same two addresses give 113 and 112, as in the table above;
    // through the group alone neither is reported.
    EXPECT_EQ(Codes(*engine), std::vector<int> {});
}

} // namespace
} // namespace editor::testing
