// Gateway routes, candidate gateway signals and the classification of a network's signals, over a DBC
// file with the suite's test provider (vehicle, direct node signals) and a second network added in
// memory.
#include "editor/database/gateways.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/filters/filter.h"
#include "editor/shell/assertion.h"

#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::Key;

// The control unit GwA has the nodes GwA and GwB; GwB also lies on the network Body. GwB sends S in M1
// to GwA; Other sends T to nobody; U comes in M3 from no node; V, W and X are direct signals only.
const char kGatewayDbc[] = R"(BU_: GwA GwB Other
BO_ 1 M1: 8 GwB
 SG_ S : 0|8@1+ (1,0) [0|255] "" GwA
BO_ 2 M2: 8 Other
 SG_ T : 0|8@1+ (1,0) [0|255] "" Korvid__XXX
BO_ 3 M3: 8 Korvid__XXX
 SG_ U : 0|8@1+ (1,0) [0|255] "" GwA
BO_ 4 M4: 8 Korvid__XXX
 SG_ V : 0|8@1+ (1,0) [0|255] "" Korvid__XXX
 SG_ W : 8|8@1+ (1,0) [0|255] "" Korvid__XXX
 SG_ X : 16|8@1+ (1,0) [0|255] "" Korvid__XXX
)";

class GatewaysTest : public testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        const std::string path
            = testing::WriteDbc(std::string(testing::kHeader) + kGatewayDbc, "gateways.dbc");
        ids = IdsOf(path);
        ++ids["net"]; // the provider numbers networks from one counter of the process
        testing::TestTableContent content;
        testing::AddCar(content, ids["net"], ids["ecu:GwA"]);
        auto link = [&](const char* node, const char* signal) {
            VNodeSig row;
            row.first = Key(ids[node]);
            row.second = Key(ids[signal]);
            return row;
        };
        content.nodeRxSignals = { link("GwA", "S"), link("GwA", "V"), link("Other", "X") };
        content.nodeTxSignals = { link("GwB", "S"), link("Other", "V"), link("Other", "W") };
        ASSERT_EQ(OpenOverDbc(database, path, content), 0) << ::testing::PrintToString(ui.texts());
        ASSERT_EQ(database.GetNetworkList().size(), 1u);
        net = database.GetNetworkList().front();
        car_ = database.GetVehicleList().front();
    }

    /// A second network of the vehicle with GwB on it, and GwB as a node of the control unit GwA.
    void AddBody()
    {
        VNetwork row;
        row.dbId = Key(9001);
        row.name.Set("Body", DBSTATUS_S_OK);
        body = new VNetworkAd(row, nullptr, database);
        database.GetNetworkList().AddDataAd(*body);
        VNetworkNode onBody;
        onBody.first = Key(9001);
        onBody.second = Key(ids["GwB"]);
        database.GetNetworkNodeList().AddDataAd(
            *new VNetworkNodeAd(onBody, *body, Node("GwB"), nullptr, database));
        VVehicleNetwork inCar;
        inCar.first = *car_->GetDbID();
        inCar.second = Key(9001);
        database.GetVehicleNetworkList().AddDataAd(
            *new VVehicleNetworkAd(inCar, *car_, *body, nullptr, database));
        AddGatewayNode("GwB");
    }

    /// The node as a node of the control unit GwA.
    void AddGatewayNode(const char* node)
    {
        VControlUnitNode row;
        row.first = *Unit("GwA").GetDbID();
        row.second = Key(ids[node]);
        database.GetControlUnitNodeList().AddDataAd(
            *new VControlUnitNodeAd(row, Unit("GwA"), Node(node), nullptr, database));
    }

    VNodeAd& Node(const char* name) { return *database.FindNode(name); }
    VControlUnitAd& Unit(const char* name) { return *database.FindControlUnit(name); }

    std::map<std::string, DB_ID> ids;
    VSgbDatabase database;
    VNetworkAd* net = nullptr;
    VNetworkAd* body = nullptr;
    VVehicleAd* car_ = nullptr;
};

std::string RouteText(const VSgbGatewayRoute& r)
{
    return r.vehicle->GetName() + ":" + r.firstNetwork->GetName() + "/" + r.firstNode->GetName() + ">"
        + r.controlUnit->GetName() + ">" + r.secondNetwork->GetName() + "/" + r.secondNode->GetName();
}

TEST_F(GatewaysTest, AControlUnitOnTwoNetworksOfAVehicleIsAGateway)
{
    EXPECT_FALSE(database.IsGatewayControlUnit(Unit("GwA"))); // one network only
    AddBody();
    EXPECT_TRUE(database.IsGatewayControlUnit(Unit("GwA")));
    EXPECT_FALSE(database.IsGatewayControlUnit(Unit("Other")));
    std::vector<VControlUnitAd*> gateways;
    database.CollectGatewayControlUnitsOfVehicle(*car_, gateways);
    ASSERT_EQ(gateways.size(), 1u);
    EXPECT_EQ(gateways.front(), &Unit("GwA"));
    // The vehicle's gateways branch lists the same through the vehicle's placements; another branch
    // lists nothing.
    std::vector<VVehicleControlUnitAd*> placed;
    database.CollectGatewayControlUnitRelations(*car_->GetGatewaysAd(), placed);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(&placed.front()->GetControlUnitAd(), &Unit("GwA"));
    EXPECT_EQ(&placed.front()->GetVehicleAd(), car_);
    std::vector<VVehicleControlUnitAd*> none;
    database.CollectGatewayControlUnitRelations(*car_->GetNetworksAd(), none);
    EXPECT_TRUE(none.empty());
    database.CollectGatewayControlUnitRelations(*car_, none);
    EXPECT_TRUE(none.empty());

    std::vector<VSgbGatewayRoute> routes;
    database.CollectGatewayRoutes(*car_, routes);
    std::vector<std::string> texts;
    for (const VSgbGatewayRoute& r : routes)
        texts.push_back(RouteText(r));
    const std::string netName = net->GetName();
    EXPECT_EQ(texts,
        (std::vector<std::string> {
            "Car:" + netName + "/GwA>GwA>Body/GwB", "Car:Body/GwB>GwA>" + netName + "/GwA" }));
    std::vector<VSgbGatewayRoute> throughOther;
    database.CollectGatewayRoutes(*car_, throughOther, &Unit("Other"));
    EXPECT_TRUE(throughOther.empty());
    std::vector<VSgbGatewayRoute> throughGateway;
    database.CollectGatewayRoutes(*car_, throughGateway, &Unit("GwA"));
    EXPECT_EQ(throughGateway.size(), 2u);
}

TEST_F(GatewaysTest, CandidateSignalsGiveOneRowPerSendingNetwork)
{
    AddBody();
    const VSgbGatewaySignalCandidates candidates(*car_, database);
    ASSERT_EQ(candidates.GetCandidates().size(), 1u);
    const VSgbGatewaySignalCandidate& c = candidates.GetCandidates().front();
    EXPECT_EQ(c.signal, database.FindSignal("S"));
    EXPECT_EQ(c.receivingNetwork, net);
    EXPECT_EQ(c.sendingNetwork, body);
    std::vector<VSgbGatewaySignalRow> rows;
    candidates.BuildRows(rows);
    ASSERT_EQ(rows.size(), 1u);
    const std::array<std::string, 6> expected { net->GetName(), "GwA", "M1", "GwA", "GwB", "M1" };
    EXPECT_EQ(rows.front().texts, expected);
}

// Candidates of one signal from one network make one row; where their names differ the row joins them.
TEST_F(GatewaysTest, ARowJoinsTheDifferingNamesOfItsCandidates)
{
    AddBody();
    // Other, on the first network too, becomes a node of the gateway and receives S as well.
    AddGatewayNode("Other");
    VNodeSig reception;
    reception.first = Key(ids["Other"]);
    reception.second = Key(ids["S"]);
    database.GetNodeRxSigList().AddDataAd(
        *new VNodeRxSigAd(reception, Node("Other"), *database.FindSignal("S"), nullptr, database));
    const VSgbGatewaySignalCandidates candidates(*car_, database);
    ASSERT_EQ(candidates.GetCandidates().size(), 2u);
    std::vector<VSgbGatewaySignalRow> rows;
    candidates.BuildRows(rows);
    ASSERT_EQ(rows.size(), 1u);
    const std::array<std::string, 6> expected { net->GetName(), "GwA; Other", "M1", "GwA", "GwB", "M1" };
    EXPECT_EQ(rows.front().texts, expected);
}

// Each row names only the candidates of its own signal and sending network: S goes both ways through
// the gateway, and X comes from Body to a third node of the gateway.
TEST_F(GatewaysTest, ARowTakesOnlyTheCandidatesOfItsSignalAndSendingNetwork)
{
    AddBody();
    AddGatewayNode("Other");
    const auto link = [&](const char* node, const char* signal) {
        VNodeSig row;
        row.first = Key(ids[node]);
        row.second = Key(ids[signal]);
        return row;
    };
    database.GetNodeRxSigList().AddDataAd(
        *new VNodeRxSigAd(link("GwB", "S"), Node("GwB"), *database.FindSignal("S"), nullptr, database));
    database.GetNodeTxSigList().AddDataAd(
        *new VNodeTxSigAd(link("GwA", "S"), Node("GwA"), *database.FindSignal("S"), nullptr, database));
    database.GetNodeTxSigList().AddDataAd(
        *new VNodeTxSigAd(link("GwB", "X"), Node("GwB"), *database.FindSignal("X"), nullptr, database));
    const VSgbGatewaySignalCandidates candidates(*car_, database);
    EXPECT_EQ(candidates.GetCandidates().size(), 3u);
    std::vector<VSgbGatewaySignalRow> rows;
    candidates.BuildRows(rows);
    std::map<std::string, std::array<std::string, 6>> byRow;
    for (const VSgbGatewaySignalRow& row : rows)
        byRow[row.signal->GetName() + " from " + row.sendingNetwork->GetName()] = row.texts;
    const std::string netName = net->GetName();
    const std::map<std::string, std::array<std::string, 6>> expected {
        { "S from Body", { netName, "GwA", "M1", "GwA", "GwB", "M1" } },
        { "S from " + netName, { "Body", "GwB", "", "GwA", "GwA", "" } },
        { "X from Body", { netName, "Other", "", "GwA", "GwB", "" } },
    };
    EXPECT_EQ(byRow, expected);
    EXPECT_EQ(rows.size(), 3u);
}

TEST_F(GatewaysTest, NetworkSignalsBySenderAndReceiver)
{
    std::vector<VMessageSignalAd*> both, sentOnly;
    std::set<VMessageSignalAd*> receivedOnly { nullptr };
    std::vector<VNodeTxSigAd*> directBoth, directSentOnly;
    std::set<VSignalAd*> directReceivedOnly { nullptr };
    database.ClassifyNetworkSignals(
        *net, both, sentOnly, receivedOnly, directBoth, directSentOnly, directReceivedOnly);
    auto names = [](const auto& range) {
        std::set<std::string> out;
        for (const auto* ad : range)
            out.insert(ad ? ad->GetName() : "null");
        return out;
    };
    EXPECT_EQ(names(both), (std::set<std::string> { "S" }));
    EXPECT_EQ(names(sentOnly), (std::set<std::string> { "T" }));
    EXPECT_EQ(names(receivedOnly), (std::set<std::string> { "U" })); // replaced, not appended
    EXPECT_EQ(names(directBoth), (std::set<std::string> { "V" }));
    EXPECT_EQ(names(directSentOnly), (std::set<std::string> { "W" }));
    EXPECT_EQ(names(directReceivedOnly), (std::set<std::string> { "X" }));
    // The network's signal count is all six kinds together.
    EXPECT_EQ(database.CountClassifiedNetworkSignals(*net), 6u);
}

// Without the table of sending nodes the messages' transmitters tell what is sent: no direct signal
// counts as sent.
TEST_F(GatewaysTest, WithoutTheSendersTableTheMessagesTransmittersTellWhatIsSent)
{
    ASSERT_TRUE(database.HasNodeTxMsgTable());
    database.HasNodeTxMsgTable() = false;
    std::vector<VMessageSignalAd*> both, sentOnly;
    std::set<VMessageSignalAd*> receivedOnly;
    std::vector<VNodeTxSigAd*> directBoth, directSentOnly;
    std::set<VSignalAd*> directReceivedOnly;
    database.ClassifyNetworkSignals(
        *net, both, sentOnly, receivedOnly, directBoth, directSentOnly, directReceivedOnly);
    database.HasNodeTxMsgTable() = true;
    auto names = [](const auto& range) {
        std::set<std::string> out;
        for (const auto* ad : range)
            out.insert(ad ? ad->GetName() : "null");
        return out;
    };
    EXPECT_EQ(names(both), (std::set<std::string> { "S" }));
    EXPECT_EQ(names(sentOnly), (std::set<std::string> { "T" }));
    EXPECT_EQ(names(receivedOnly), (std::set<std::string> { "U" }));
    EXPECT_TRUE(directBoth.empty());
    EXPECT_TRUE(directSentOnly.empty());
    EXPECT_EQ(names(directReceivedOnly), (std::set<std::string> { "V", "X" }));
    database.HasNodeTxMsgTable() = false;
    EXPECT_EQ(database.CountClassifiedNetworkSignals(*net), 5u);
    database.HasNodeTxMsgTable() = true;
}

// With a saving provider the transfer also derives the routes of the vehicles the second filter takes:
// a route is made where the target has every one of its parts, and passed over where one is missing.
TEST_F(GatewaysTest, DerivedRoutesComeOverOnlyWhereTheTargetHasEveryPart)
{
    AddBody();
    ASSERT_EQ(VSgbGatewaySignalCandidates(*car_, database).GetCandidates().size(), 1u);
    struct Case
    {
        const char* name;
        bool bodyInTarget;
        std::size_t routes;
    };
    const Case cases[] = { { "every part there", true, 1 }, { "without the sending network", false, 0 } };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testing::WriteDbc(
            std::string(testing::kHeader) + kGatewayDbc, "gateways_target" + std::to_string(++round) + ".dbc");
        testing::TestTableContent content;
        content.gatewaySignals = std::vector<VGatewaySignal> {};
        content.writable = true;
        content.savesThroughFile = true;
        VSgbDatabase target;
        ASSERT_EQ(OpenOverDbc(target, path, content), 0) << ::testing::PrintToString(ui.texts());
        ASSERT_TRUE(target.ProviderCanSave());
        // The target's own network has another key: the source's networks are added under theirs.
        for (VNetworkAd* network : { net, c.bodyInTarget ? body : nullptr }) {
            if (!network)
                continue;
            VNetwork row = network->GetRow();
            target.GetNetworkList().AddDataAd(*new VNetworkAd(row, nullptr, target));
        }
        const VSgbFilterAll all(database);
        const VSgbFilterNone none(database);
        EXPECT_LT(target.TransferGatewaySignals(database, none, all).Type(), 120) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(target.GetGatewaySignalList().size(), c.routes);
    }
}

} // namespace
} // namespace editor
