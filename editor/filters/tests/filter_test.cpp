// The object filters over a DBC file read through the real provider, with vehicles, direct node
// signals and subsignals from the suite's test provider on the same file.
#include "editor/filters/filter.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/shell/assertion.h"

#include "editor/database/tests/database_fixture.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace editor {
namespace {

using testing::Key;

// N1 sends A (S1, Pack); nobody sends C (S4, S5, Sub). N2 receives S1 through A and S4 directly; Sub is a
// subsignal of Pack. The network is in the vehicle Car, and so is N2's control unit.
const char kFilterDbc[] = R"(BU_: N1 N2 N3
BO_ 100 A: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Pack : 8|16@1+ (1,0) [0|65535] "" Korvid__XXX
BO_ 300 C: 8 Korvid__XXX
 SG_ S4 : 0|8@1+ (1,0) [0|255] "" Korvid__XXX
 SG_ S5 : 8|8@1+ (1,0) [0|255] "" Korvid__XXX
 SG_ Sub : 16|8@1+ (1,0) [0|255] "" Korvid__XXX
BA_DEF_ EV_ "EnvAttr" INT 0 10;
BA_DEF_ "Manufacturer" STRING;
BA_DEF_ "VN_Body" INT 0 10;
BA_DEF_ "VN_Own" INT 0 10;
BA_DEF_ BO_ "VNMsgBody" INT 0 10;
BA_DEF_ BO_ "VNMsgOwn" INT 0 10;
BA_DEF_ BO_ "VNMsgLoose" INT 0 10;
BA_DEF_DEF_ "EnvAttr" 0;
BA_DEF_DEF_ "Manufacturer" "";
BA_DEF_DEF_ "VN_Body" 0;
BA_DEF_DEF_ "VN_Own" 0;
BA_DEF_DEF_ "VNMsgBody" 0;
BA_DEF_DEF_ "VNMsgOwn" 0;
BA_DEF_DEF_ "VNMsgLoose" 0;
BA_ "VN_Own" 1;
)";

class FilterTest : public testing::DatabaseFixture
{
protected:
    /// beforeAttributes: statements that go ahead of the attribute definitions (environment variables);
    /// more: rows the test adds to the suite's tables.
    void Open(const std::string& manufacturer, const std::string& extra = "", const std::string& beforeAttributes = "",
        const std::function<void(testing::TestTableContent&)>& more = {})
    {
        std::string body = kFilterDbc + extra;
        body.insert(body.find("BA_DEF_ "), beforeAttributes);
        if (!manufacturer.empty())
            body += "BA_ \"Manufacturer\" \"" + manufacturer + "\";\n";
        path = testing::WriteDbc(std::string(testing::kHeader) + body, "filters.dbc");
        ids = IdsOf(path);
        ++ids["net"]; // the provider numbers networks from one counter of the process
        testing::TestTableContent content;
        testing::AddCar(content, ids["net"], ids["ecu:N2"]);
        VNodeSig direct;
        direct.first = Key(ids["N2"]);
        direct.second = Key(ids["S4"]);
        content.nodeRxSignals = { direct };
        content.groups = std::vector<VGroup> {};
        VGroupObject sub;
        sub.parentType = { 10, DBSTATUS_S_OK };
        sub.parentDbId = Key(ids["Pack"]);
        sub.objectType = { 10, DBSTATUS_S_OK };
        sub.objectDbId = Key(ids["Sub"]);
        sub.objectDbId2 = Key(0);
        sub.optObjectRef1 = Key(0);
        sub.optObjectRef2 = Key(0);
        sub.optObjectValue = { 0, DBSTATUS_S_OK };
        content.groupObjects = std::vector<VGroupObject> { sub };
        if (more)
            more(content);
        try {
            ASSERT_EQ(OpenOverDbc(database, path, content), 0) << ::testing::PrintToString(ui.texts());
        } catch (const VSgbAssertException&) {
            FAIL() << ::testing::PrintToString(ui.texts());
        }
        ASSERT_EQ(database.GetNetworkList().size(), 1u);
        ASSERT_EQ(database.GetVehicleList().size(), 1u);
    }

    VSignalAd& Signal(const char* name)
    {
        VSignalAd* signal = database.FindSignal(name);
        EXPECT_NE(signal, nullptr) << name;
        return *signal;
    }
    VNodeAd& Node(const char* name) { return *database.FindNode(name); }

    /// The four selections, each built around N2 or what holds it.
    std::vector<std::pair<std::string, std::unique_ptr<VSgbFilter>>> Selections()
    {
        std::vector<std::pair<std::string, std::unique_ptr<VSgbFilter>>> filters;
        filters.emplace_back("control unit",
            std::make_unique<VSgbFilterControlUnit>(database, *database.FindControlUnit("N2")));
        filters.emplace_back(
            "network", std::make_unique<VSgbFilterNetwork>(database, *database.GetNetworkList().front()));
        filters.emplace_back("node", std::make_unique<VSgbFilterNode>(database, Node("N2")));
        filters.emplace_back(
            "vehicle", std::make_unique<VSgbFilterVehicle>(database, *database.GetVehicleList().front()));
        return filters;
    }

    /// A definition of the object type kept only by the test (not in the database's list).
    std::shared_ptr<VAttrDefAd> Definition(int objectType, const char* name)
    {
        VAttrDef row;
        row.dbId = Key(9000 + objectType);
        row.name.Set(name, DBSTATUS_S_OK);
        row.objectType = { objectType, DBSTATUS_S_OK };
        row.valueType = { 0, DBSTATUS_S_OK };
        auto* definition = new VAttrDefAd(row, nullptr, database);
        definition->AddRef();
        return std::shared_ptr<VAttrDefAd>(definition, [](VAttrDefAd* d) { d->Release(); });
    }

    std::string path;
    std::map<std::string, DB_ID> ids;
    VSgbDatabase database;
};

// A signal that no selected message carries passes when a selected node receives it, through a
// message (S1) or directly (S4); a subsignal passes with its packet signal; S5 touches nothing.
TEST_F(FilterTest, SignalsPassThroughTheirReceiversAndPacketSignals)
{
    ASSERT_NO_FATAL_FAILURE(Open(""));
    const VSignalSubsignalAd* link = database.GetSignalSubsignalList().front();
    ASSERT_NE(link, nullptr);
    for (const auto& [name, filter] : Selections()) {
        SCOPED_TRACE(name);
        const VSgbFilter& f = *filter;
        EXPECT_TRUE(f(Signal("S1")));
        EXPECT_TRUE(f(Signal("S4")));
        EXPECT_FALSE(f(Signal("S5")));
        EXPECT_FALSE(f(*database.FindMessage("C"), true));
    }
    // N2 sends nothing: only the network filter (N1 is on the network) takes A, Pack and Sub.
    VSgbFilterNode n1(database, Node("N1"));
    VSgbFilterNode n2(database, Node("N2"));
    EXPECT_TRUE(n1(Signal("Pack")));
    EXPECT_TRUE(n1(Signal("Sub")));
    EXPECT_TRUE(n1(*link));
    EXPECT_FALSE(n2(Signal("Sub")));
    EXPECT_FALSE(n2(*link));
    // The message test with receivers takes A for N2, without receivers it does not.
    EXPECT_TRUE(n2(*database.FindMessage("A"), true));
    EXPECT_FALSE(n2(*database.FindMessage("A"), false));
    VSgbFilterNetwork network(database, *database.GetNetworkList().front());
    EXPECT_TRUE(network(Signal("Sub")));
}

// The network filter ignores withReceivers: a message that a network node only receives fails.
// A node group on two networks, one of them in the car: each link passes the network filter of its
// own network only, and the vehicle filter only when its network is in the vehicle.
TEST_F(FilterTest, ANodeGroupLinkPassesWithItsOwnNetwork)
{
    path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1 N2\n", "group_links.dbc");
    ids = IdsOf(path);
    testing::TestTableContent content;
    content.writable = true;
    content.groups = std::vector<VGroup> {};
    content.groupObjects = std::vector<VGroupObject> {};
    content.networks = testing::PowertrainAndBodyNetworks();
    content.networkNodes = testing::NetworkNodeRows({ { 1, ids["N1"] }, { 2, ids["N2"] } });
    testing::AddCar(content, 1, ids["ecu:N1"]); // the car has the powertrain only
    ASSERT_EQ(OpenOverDbc(database, path, content), 0) << ::testing::PrintToString(ui.texts());
    VNetworkAd* inCar = database.FindNetwork("Powertrain");
    VNetworkAd* other = database.FindNetwork("Body");
    ASSERT_TRUE(inCar && other);
    VNodeGroupAd* group = nullptr;
    ASSERT_LT(database.CreateDataAdImp(group).Type(), 120);
    ASSERT_NE(group, nullptr);
    VNetworkNodeGroupAd* own = nullptr;
    VNetworkNodeGroupAd* elsewhere = nullptr;
    ASSERT_LT(database.CreateDataAdImp(*inCar, *group, own).Type(), 120);
    ASSERT_LT(database.CreateDataAdImp(*other, *group, elsewhere).Type(), 120);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(elsewhere, nullptr);
    ASSERT_EQ(database.GetVehicleList().size(), 1u);
    // A group on no network holds N1, which is on the car's network: the link needs both ends.
    VNodeGroupAd* lonely = nullptr;
    ASSERT_LT(database.CreateDataAdImp(lonely).Type(), 120);
    ASSERT_NE(lonely, nullptr);
    VNodeGroupNodeAd* lonelyN1 = nullptr;
    ASSERT_LT(database.CreateDataAdImp(*lonely, *database.FindNode("N1"), lonelyN1).Type(), 120);
    ASSERT_NE(lonelyN1, nullptr);
    // A copy of a link (as an undo step holds one) passes by its keys.
    auto* elsewhereCopy = new VNetworkNodeGroupAd(*elsewhere);
    elsewhereCopy->AddRef();

    const VSgbFilterNetwork first(database, *inCar);
    const VSgbFilterNetwork second(database, *other);
    const VSgbFilterVehicle car(database, *database.GetVehicleList().front());
    const struct {
        const char* name;
        const VSgbFilter* filter;
        bool own;
        bool elsewhere;
    } cases[] = {
        { "the car's network", &first, true, false },
        { "the other network", &second, false, true },
        { "the car", &car, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((*c.filter)(*own), c.own);
        EXPECT_EQ((*c.filter)(*elsewhere), c.elsewhere);
        EXPECT_EQ((*c.filter)(*elsewhereCopy), c.elsewhere);
        EXPECT_TRUE((*c.filter)(*group)); // on both networks
        EXPECT_EQ((*c.filter)(*database.FindNode("N1")), c.own);
        EXPECT_FALSE((*c.filter)(*lonely));
        EXPECT_FALSE((*c.filter)(*lonelyN1));
    }
    elsewhereCopy->Release();
}

// S1 (received by N2) and S5 (touching nothing) each have their own value table: a link and a table
// pass with the signal they belong to, never through another signal's link.
TEST_F(FilterTest, ValueTableLinksAndTablesFollowTheirOwnSignal)
{
    ASSERT_NO_FATAL_FAILURE(Open("", "VAL_ 100 S1 1 \"on\" 0 \"off\" ;\nVAL_ 300 S5 1 \"up\" 0 \"down\" ;\n"));
    const VObjectValueTableAd* ofS1 = nullptr;
    const VObjectValueTableAd* ofS5 = nullptr;
    for (const VObjectValueTableAd* link : database.GetObjectValueTableList()) {
        ASSERT_EQ(link->GetLinkedObjectType(), 10);
        if (*link->GetObjectKey() == *Signal("S1").GetDbID())
            ofS1 = link;
        if (*link->GetObjectKey() == *Signal("S5").GetDbID())
            ofS5 = link;
    }
    ASSERT_TRUE(ofS1 && ofS5);
    const VValueTableAd* tableS1 = nullptr;
    const VValueTableAd* tableS5 = nullptr;
    for (const VValueTableAd* table : database.GetValueTableList()) {
        if (ofS1->IsOfValueTable(*table))
            tableS1 = table;
        if (ofS5->IsOfValueTable(*table))
            tableS5 = table;
    }
    ASSERT_TRUE(tableS1 && tableS5);
    ASSERT_NE(tableS1, tableS5);
    for (const auto& [name, filter] : Selections()) {
        SCOPED_TRACE(name);
        const VSgbFilter& f = *filter;
        EXPECT_TRUE(f(*ofS1));
        EXPECT_FALSE(f(*ofS5));
        EXPECT_TRUE(f(*tableS1));
        EXPECT_FALSE(f(*tableS5));
    }
}

TEST_F(FilterTest, TheNetworkFilterAsksNoReceivers)
{
    ASSERT_NO_FATAL_FAILURE(Open(""));
    VSgbFilterNetwork network(database, *database.GetNetworkList().front());
    VSgbFilterControlUnit unit(database, *database.FindControlUnit("N1"));
    const VMessageAd& a = *database.FindMessage("A");
    EXPECT_TRUE(network(a, false));
    EXPECT_TRUE(unit(a, false));
    VSgbFilterControlUnit receiver(database, *database.FindControlUnit("N2"));
    EXPECT_TRUE(receiver(a, true));
    EXPECT_FALSE(receiver(a, false));
}

// The attribute definitions by object type, per filter: passing (+), failing (-).
TEST_F(FilterTest, AttributeDefinitionsByObjectType)
{
    ASSERT_NO_FATAL_FAILURE(Open(""));
    struct Row
    {
        int type;
        const char* expected; ///< control unit, network, node, vehicle
    };
    const Row rows[] = {
        { -1, "----" },
        { 0, "---+" },
        { 1, "---+" },
        { 2, "-+-+" },
        { 3, "-+-+" },
        { 4, "++-+" },
        { 5, "++-+" },
        { 6, "++++" },
        { 8, "++++" },
        { 13, "---+" },
        { 14, "++++" },
        { 20, "+--+" },
        { 21, "+--+" },
        { 22, "++++" },
        { 33, "++++" },
        { 35, "++++" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const auto definition = Definition(row.type, "Plain");
        std::string answers;
        for (const auto& entry : Selections())
            answers += (*entry.second)(*definition) ? '+' : '-';
        EXPECT_EQ(answers, row.expected);
    }
    VSgbFilterAttrDef messages(database, 8);
    EXPECT_TRUE(messages(*Definition(8, "M")));
    EXPECT_FALSE(messages(*Definition(10, "S")));
    EXPECT_FALSE(messages(Signal("S1")));
}

// An object type no filter knows is a programming error: the assertion fails.
TEST_F(FilterTest, AnUnknownObjectTypeFailsTheAssertion)
{
    ASSERT_NO_FATAL_FAILURE(Open(""));
    const auto definition = Definition(42, "Odd");
    ui.answer(platform::ui::IDOK);
    for (const auto& [name, filter] : Selections()) {
        SCOPED_TRACE(name);
        EXPECT_THROW((*filter)(*definition), VSgbAssertException);
    }
}

// On a network made by Qb, VN_ network definitions pass with an own value only and VNMsg definitions
// follow their VN_ definition; any other maker text restricts nothing.
struct MakerCase
{
    const char* maker;
    const char* expected; ///< VN_Body VN_Own VNMsgBody VNMsgOwn VNMsgLoose
};

class MakerTest : public FilterTest, public ::testing::WithParamInterface<MakerCase>
{
};

TEST_P(MakerTest, NetworkDefinitionsByName)
{
    ASSERT_NO_FATAL_FAILURE(Open(GetParam().maker));
    VSgbFilterNetwork network(database, *database.GetNetworkList().front());
    std::string answers;
    for (const char* name : { "VN_Body", "VN_Own", "VNMsgBody", "VNMsgOwn", "VNMsgLoose" }) {
        const VAttrDefAd* definition = database.FindAttrDef(name);
        ASSERT_NE(definition, nullptr) << name;
        answers += network(*definition) ? '+' : '-';
    }
    EXPECT_EQ(answers, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Makers, MakerTest,
    ::testing::Values(MakerCase { "Qb", "-+-++" }, MakerCase { "QB", "+++++" }, MakerCase { "Q", "+++++" },
        MakerCase { "Qb ", "+++++" }, MakerCase { "", "+++++" }));

// A relation passes when each of its ends passes: C's mapping of S4 fails though N2 receives S4 (directly,
// not through C); N2's receptions pass only where N2 does. Answers: control unit, network, node, vehicle,
// then the node filter of N1 (which sends A).
TEST_F(FilterTest, RelationsPassWhenEachOfTheirEndsPasses)
{
    ASSERT_NO_FATAL_FAILURE(Open("", "VAL_ 100 S1 1 \"on\" 0 \"off\" ;\nVAL_ 300 S5 1 \"up\" 0 \"down\" ;\n"));
    const VMessageSignalAd* aS1 = nullptr;
    const VMessageSignalAd* cS4 = nullptr;
    for (const VMessageSignalAd* ms : database.GetMessageSignalList()) {
        if (ms->GetMessageAd().GetName() == "A" && ms->GetSignalAd().GetName() == "S1")
            aS1 = ms;
        if (ms->GetMessageAd().GetName() == "C" && ms->GetSignalAd().GetName() == "S4")
            cS4 = ms;
    }
    const VNodeRxSignalAd* n2S1 = nullptr;
    for (const VNodeRxSignalAd* rx : database.GetNodeRxSignalList())
        if (rx->GetNodeAd().GetName() == "N2" && &rx->GetMessageSignalAd() == aS1)
            n2S1 = rx;
    const VNodeRxSigAd* n2S4 = database.GetNodeRxSigList().empty() ? nullptr : database.GetNodeRxSigList().front();
    const VValueDescriptionAd* on = nullptr;
    const VValueDescriptionAd* down = nullptr;
    for (const VValueDescriptionAd* d : database.GetValueDescriptionList()) {
        if (d->GetDescription() == "on")
            on = d;
        if (d->GetDescription() == "down")
            down = d;
    }
    ASSERT_TRUE(aS1 && cS4 && n2S1 && n2S4 && on && down);
    const struct
    {
        const char* name;
        std::function<bool(const VSgbFilter&)> passes;
        const char* expected;
    } rows[] = {
        { "A carries S1", [&](const VSgbFilter& f) { return f(*aS1); }, "+++++" },
        { "C carries S4", [&](const VSgbFilter& f) { return f(*cS4); }, "-----" },
        { "N2 receives S1 through A", [&](const VSgbFilter& f) { return f(*n2S1); }, "++++-" },
        { "N2 receives S4 directly", [&](const VSgbFilter& f) { return f(*n2S4); }, "++++-" },
        { "a description of S1's table", [&](const VSgbFilter& f) { return f(*on); }, "+++++" },
        { "a description of S5's table", [&](const VSgbFilter& f) { return f(*down); }, "-----" },
    };
    VSgbFilterNode n1(database, Node("N1"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string answers;
        for (const auto& entry : Selections())
            answers += row.passes(*entry.second) ? '+' : '-';
        answers += row.passes(n1) ? '+' : '-';
        EXPECT_EQ(answers, row.expected);
    }
}

// The links between the network, its nodes, their control units, environment variables and the car pass
// where both of their ends pass and the selection shows links of that kind: network links for a network
// or the car, control-unit links for a control unit, the network or the car. N1 sends A; EnvN2 belongs to
// N2's control unit, EnvN3 to N3's; only N2's control unit is in the car. Answers: control unit N2,
// network, node N2, vehicle, then the node filter of N1.
TEST_F(FilterTest, StructureLinksPassWhereBothEndsPass)
{
    ASSERT_NO_FATAL_FAILURE(Open("", "",
        "BO_TX_BU_ 100 : N1,N2;\nEV_ EnvN2: 0 [0|10] \"\" 0 1 DUMMY_NODE_KORVID0 N2;\n"
        "EV_ EnvN3: 0 [0|10] \"\" 0 2 DUMMY_NODE_KORVID0 N3;\nEV_ EnvBoth: 0 [0|10] \"\" 0 3 DUMMY_NODE_KORVID0 N2,N3;\n"));
    const auto networkNode = [&](const char* node) -> const VNetworkNodeAd* {
        for (const VNetworkNodeAd* link : database.GetNetworkNodeList())
            if (link->GetNodeAd().GetName() == node)
                return link;
        return nullptr;
    };
    const auto unitNode = [&](const char* node) -> const VControlUnitNodeAd* {
        for (const VControlUnitNodeAd* link : database.GetControlUnitNodeList())
            if (link->GetNodeAd().GetName() == node)
                return link;
        return nullptr;
    };
    const auto unitEnvVar = [&](const char* envVar, const char* unit) -> const VControlUnitEnvVarAd* {
        for (const VControlUnitEnvVarAd* link : database.GetControlUnitEnvVarList())
            if (link->GetEnvVarAd().GetName() == envVar && link->GetControlUnitAd().GetName() == unit)
                return link;
        return nullptr;
    };
    const auto sendsA = [&](const char* node) -> const VNodeTxMsgAd* {
        for (const VNodeTxMsgAd* link : database.GetNodeTxMsgList())
            if (link->GetNodeAd().GetName() == node && link->GetMessageAd().GetName() == "A")
                return link;
        return nullptr;
    };
    ASSERT_TRUE(networkNode("N1") && networkNode("N2") && unitNode("N2") && unitNode("N3"));
    ASSERT_TRUE(unitEnvVar("EnvN2", "N2") && unitEnvVar("EnvN3", "N3") && unitEnvVar("EnvBoth", "N2")
        && unitEnvVar("EnvBoth", "N3") && sendsA("N1") && sendsA("N2"));
    ASSERT_EQ(database.GetVehicleNetworkList().size(), 1u);
    const VVehicleNetworkAd& carNetwork = *database.GetVehicleNetworkList().front();
    const struct
    {
        const char* name;
        std::function<bool(const VSgbFilter&)> passes;
        const char* expected;
    } rows[] = {
        { "N1 on the network", [&](const VSgbFilter& f) { return f(*networkNode("N1")); }, "-+---" },
        { "N2 on the network", [&](const VSgbFilter& f) { return f(*networkNode("N2")); }, "-+-+-" },
        { "N2's control unit", [&](const VSgbFilter& f) { return f(*unitNode("N2")); }, "++-+-" },
        { "N3's control unit", [&](const VSgbFilter& f) { return f(*unitNode("N3")); }, "-+---" },
        { "EnvN2 of N2's control unit", [&](const VSgbFilter& f) { return f(*unitEnvVar("EnvN2", "N2")); }, "+--+-" },
        { "EnvN3 of N3's control unit", [&](const VSgbFilter& f) { return f(*unitEnvVar("EnvN3", "N3")); }, "-----" },
        { "EnvBoth of N2's control unit", [&](const VSgbFilter& f) { return f(*unitEnvVar("EnvBoth", "N2")); }, "+--+-" },
        { "EnvBoth of N3's control unit", [&](const VSgbFilter& f) { return f(*unitEnvVar("EnvBoth", "N3")); }, "-----" },
        { "N1 sends A", [&](const VSgbFilter& f) { return f(*sendsA("N1")); }, "-+--+" },
        { "N2 sends A too", [&](const VSgbFilter& f) { return f(*sendsA("N2")); }, "++++-" },
        { "the network in the car", [&](const VSgbFilter& f) { return f(carNetwork); }, "---+-" },
    };
    VSgbFilterNode n1(database, Node("N1"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string answers;
        for (const auto& entry : Selections())
            answers += row.passes(*entry.second) ? '+' : '-';
        answers += row.passes(n1) ? '+' : '-';
        EXPECT_EQ(answers, row.expected);
    }
}

// Multiplexing, a signal group's signal, a node's own transmitted signal, a value table entry and the
// value tables of environment variables pass only where each of their ends passes. D (sent by N1)
// multiplexes DMux, which N2 receives, by DSel; E (sent by nobody) multiplexes EMux by ESel; GD groups
// D's DMux; N1 transmits S4 (which N2 receives directly) on its own; the entry sends S1's "on" from N1
// to N2. Answers: control unit N2, network, node N2, vehicle, then the node filter of N1.
TEST_F(FilterTest, MixedRelationsPassWhereEveryEndPasses)
{
    ASSERT_NO_FATAL_FAILURE(Open("",
        "VAL_ 100 S1 1 \"on\" 0 \"off\" ;\nVAL_ EnvN2 1 \"high\" 0 \"low\" ;\nVAL_ EnvN3 1 \"up\" 0 \"down\" ;\n"
        "SG_MUL_VAL_ 400 DMux DSel 1-1;\nSG_MUL_VAL_ 500 EMux ESel 1-1;\n",
        "BO_ 400 D: 8 N1\n SG_ DSel M : 0|8@1+ (1,0) [0|255] \"\" Korvid__XXX\n"
        " SG_ DMux m1 : 8|8@1+ (1,0) [0|255] \"\" N2\n"
        "BO_ 500 E: 8 Korvid__XXX\n SG_ ESel M : 0|8@1+ (1,0) [0|255] \"\" Korvid__XXX\n"
        " SG_ EMux m1 : 8|8@1+ (1,0) [0|255] \"\" Korvid__XXX\n"
        "EV_ EnvN2: 0 [0|10] \"\" 0 1 DUMMY_NODE_KORVID0 N2;\nEV_ EnvN3: 0 [0|10] \"\" 0 2 DUMMY_NODE_KORVID0 N3;\n",
        [this](testing::TestTableContent& content) {
            VGroup group;
            group.dbId = Key(60);
            group.name.Set("GD", DBSTATUS_S_OK);
            group.objectType = { 9, DBSTATUS_S_OK };
            group.groupType = { 0, DBSTATUS_S_OK };
            group.comment.Set("", DBSTATUS_S_OK);
            content.groups = std::vector<VGroup> { group };
            VGroupObject member = content.groupObjects->front();
            member.parentType = { 8, DBSTATUS_S_OK };
            member.parentDbId = Key(ids["D"]);
            member.objectType = { 17, DBSTATUS_S_OK };
            member.objectDbId = Key(60);
            content.groupObjects->push_back(member);
            member.parentType = { 17, DBSTATUS_S_OK };
            member.parentDbId = Key(60);
            member.objectType = { 9, DBSTATUS_S_OK };
            member.objectDbId = Key(ids["D"]);
            member.objectDbId2 = Key(ids["DMux"]);
            content.groupObjects->push_back(member);
            VNodeSig tx;
            tx.first = Key(ids["N1"]);
            tx.second = Key(ids["S4"]);
            content.nodeTxSignals = { tx };
            VVTEntry entry;
            entry.dbId = Key(1);
            entry.node = Key(ids["N1"]);
            entry.message = Key(ids["A"]);
            entry.signal = Key(ids["S1"]);
            entry.rxNode = Key(ids["N2"]);
            entry.valueTable = Key(ids["vtOf:S1"]);
            entry.value = { 1, DBSTATUS_S_OK };
            content.vtEntries = { entry };
            // Gateway routes between S5 and S1 through N2's control unit, one each way, and one of S5 alone;
            // S1 to S4 (both pass the car) through N2's control unit, through N3's, and received by N1.
            const auto route = [&](DB_ID id, const char* destination, const char* source,
                                   const char* unit = "ecu:N2", const char* receiver = "N2") {
                VGatewaySignal g;
                g.dbId = Key(id);
                g.vehicle = content.vehicles.front().dbId;
                g.destSignal = Key(ids[destination]);
                g.destNetwork = Key(ids["net"]);
                g.destMessage = Key(0);
                g.destTxNode = Key(ids["N2"]);
                g.gatewayEcu = Key(ids[unit]);
                g.srcSignal = Key(ids[source]);
                g.srcNetwork = Key(ids["net"]);
                g.srcMessage = Key(0);
                g.srcRxNode = Key(ids[receiver]);
                g.comment.Set("", DBSTATUS_S_OK);
                g.reservedId = { 0, DBSTATUS_S_OK };
                return g;
            };
            content.gatewaySignals = std::vector<VGatewaySignal> { route(1, "S5", "S1"), route(2, "S1", "S5"),
                route(3, "S5", "S5"), route(4, "S4", "S1"), route(5, "S4", "S1", "ecu:N3"),
                route(6, "S4", "S1", "ecu:N2", "N1") };
        }));
    const auto multiplexing = [&](const char* signal) -> const VMultiplexExtAd* {
        for (const VMultiplexExtAd* ext : database.GetMultiplexExtList())
            if (ext->GetMultiplexedSignalAd().GetName() == signal)
                return ext;
        return nullptr;
    };
    const auto envVarLink = [&](const char* envVar) -> const VObjectValueTableAd* {
        for (const VObjectValueTableAd* link : database.GetObjectValueTableList())
            if (link->GetLinkedObjectType() == 20) {
                const VEnvVarAd* owner = database.FindEnvVarByKey(*link->GetObjectKey());
                if (owner && owner->GetName() == envVar)
                    return link;
            }
        return nullptr;
    };
    const auto tableOf = [&](const VObjectValueTableAd* link) -> const VValueTableAd* {
        for (const VValueTableAd* table : database.GetValueTableList())
            if (link && link->IsOfValueTable(*table))
                return table;
        return nullptr;
    };
    ASSERT_TRUE(multiplexing("DMux") && multiplexing("EMux"));
    ASSERT_EQ(database.GetSignalGroupSignalList().size(), 1u);
    ASSERT_EQ(database.GetNodeTxSigList().size(), 1u);
    ASSERT_EQ(database.GetVTEntryList().size(), 1u);
    ASSERT_EQ(database.GetGatewaySignalList().size(), 6u);
    const auto gateway = [&](DB_ID id) -> const VGatewaySignalAd* {
        for (const VGatewaySignalAd* g : database.GetGatewaySignalList())
            if (g->GetDbID()->id == id)
                return g;
        return nullptr;
    };
    ASSERT_TRUE(gateway(1) && gateway(2) && gateway(3) && gateway(4) && gateway(5) && gateway(6));
    ASSERT_TRUE(tableOf(envVarLink("EnvN2")) && tableOf(envVarLink("EnvN3")));
    const struct
    {
        const char* name;
        std::function<bool(const VSgbFilter&)> passes;
        const char* expected;
    } rows[] = {
        { "D multiplexes DMux", [&](const VSgbFilter& f) { return f(*multiplexing("DMux")); }, "-+--+" },
        { "E multiplexes EMux", [&](const VSgbFilter& f) { return f(*multiplexing("EMux")); }, "-----" },
        { "GD holds D's DMux", [&](const VSgbFilter& f) { return f(*database.GetSignalGroupSignalList().front()); }, "-+--+" },
        { "N1 transmits S4", [&](const VSgbFilter& f) { return f(*database.GetNodeTxSigList().front()); }, "-+--+" },
        { "S1 on from N1 to N2", [&](const VSgbFilter& f) { return f(*database.GetVTEntryList().front()); }, "-+---" },
        { "S1 gated to S5", [&](const VSgbFilter& f) { return f(*gateway(1)); }, "+++-+" },
        { "S5 gated to S1", [&](const VSgbFilter& f) { return f(*gateway(2)); }, "+++-+" },
        { "S5 gated to itself", [&](const VSgbFilter& f) { return f(*gateway(3)); }, "-----" },
        { "S1 gated to S4", [&](const VSgbFilter& f) { return f(*gateway(4)); }, "+++++" },
        { "S1 gated to S4 by N3's unit", [&](const VSgbFilter& f) { return f(*gateway(5)); }, "+++-+" },
        { "S1 gated to S4, received by N1", [&](const VSgbFilter& f) { return f(*gateway(6)); }, "+++-+" },
        { "EnvN2's value table link", [&](const VSgbFilter& f) { return f(*envVarLink("EnvN2")); }, "+--+-" },
        { "EnvN3's value table link", [&](const VSgbFilter& f) { return f(*envVarLink("EnvN3")); }, "-----" },
        { "EnvN2's value table", [&](const VSgbFilter& f) { return f(*tableOf(envVarLink("EnvN2"))); }, "+--+-" },
        { "EnvN3's value table", [&](const VSgbFilter& f) { return f(*tableOf(envVarLink("EnvN3"))); }, "-----" },
    };
    VSgbFilterNode n1(database, Node("N1"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string answers;
        for (const auto& entry : Selections())
            answers += row.passes(*entry.second) ? '+' : '-';
        answers += row.passes(n1) ? '+' : '-';
        EXPECT_EQ(answers, row.expected);
    }
}

// A vehicle's link to a network passes the vehicle selection only for the selected vehicle: the
// truck's link to the car's network does not, though the network passes.
TEST_F(FilterTest, AnotherVehiclesNetworkLinkFailsTheVehicleSelection)
{
    ASSERT_NO_FATAL_FAILURE(Open(""));
    VVehicle row;
    row.dbId = Key(9100);
    row.name.Set("Truck", DBSTATUS_S_OK);
    row.comment.Set("", DBSTATUS_S_OK);
    auto* truck = new VVehicleAd(row, nullptr, database);
    truck->AddRef();
    VNetworkAd& network = *database.GetNetworkList().front();
    auto* link = new VVehicleNetworkAd(VVehicleNetwork(), *truck, network, nullptr, database);
    link->AddRef();
    const VSgbFilterVehicle car(database, *database.GetVehicleList().front());
    EXPECT_TRUE(car(network));
    EXPECT_TRUE(car(*database.GetVehicleNetworkList().front()));
    EXPECT_FALSE(car(*truck));
    EXPECT_FALSE(car(*link));
    link->Release();
    truck->Release();
}

TEST_F(FilterTest, EverythingAndNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open(""));
    VSgbFilterAll all(database);
    VSgbFilterNone none(database);
    EXPECT_TRUE(all(Signal("S5")));
    EXPECT_TRUE(all(*database.FindMessage("C"), false));
    EXPECT_FALSE(none(Signal("S1")));
    EXPECT_FALSE(none(Node("N1")));
}

} // namespace
} // namespace editor
