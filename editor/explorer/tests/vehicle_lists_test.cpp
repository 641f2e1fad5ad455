// The explorer's lists of a vehicle's gateways and gateway signals and of a vehicle network's sent
// messages and signals, over the test tables: rows of the vehicle-list grids, kept in place by a
// refresh, following the document's changes and their undo.
#include "editor/explorer/list_pane.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/document.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/export_objects.h"
#include "editor/document/export_prompts.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/explorer/explorer_commands.h"
#include "editor/explorer/tests/explorer_fixture.h"
#include "editor/grids/env_var_grids.h"
#include "editor/grids/network_list_grids.h"
#include "editor/grids/signal_list_context_grids.h"
#include "editor/grids/vehicle_list_grids.h"
#include "editor/tests/test_provider.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/gateway_signal_views.h"
#include "editor/utilities/filename_util.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/vehicle_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace editor {
namespace {

// N1 sends Speed (received by N2) and Lonely (received by nobody); N3 sends Far to N2.
constexpr char kVehicleListsBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Lonely : 8|8@1+ (1,0) [0|255] "" Korvid__XXX
BO_ 200 M2: 8 N3
 SG_ Far : 0|8@1+ (1,0) [0|255] "" N2
)";

/// The vehicle "Demo" on two networks of the test tables, N1 and N2 on "Powertrain", N3 on "Body",
/// with the ECUs "N1" and "N3"; N1 receives Speed and N3 sends it as direct node signals, so that
/// the ECU N1 routes Speed once N3 joins it.
class VehicleListsTest : public testing::ExplorerFixture
{
protected:
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kVehicleListsBody, "vehicle_lists.dbc");
        std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.writable = true;
        content.gatewaySignals = std::vector<VGatewaySignal> {};
        content.networks = testing::PowertrainAndBodyNetworks();
        content.networkNodes = std::vector<VNetworkNode> {};
        for (const auto& [network, node] : { std::pair { 1, "N1" }, std::pair { 1, "N2" }, std::pair { 2, "N3" } }) {
            VNetworkNode row;
            row.first = { network, DBSTATUS_S_OK };
            row.second = { ids.at(node), DBSTATUS_S_OK };
            content.networkNodes->push_back(row);
        }
        const auto direct = [&ids](const char* node, const char* signal) {
            VNodeSig row;
            row.first = testing::Key(ids.at(node));
            row.second = testing::Key(ids.at(signal));
            return row;
        };
        content.nodeRxSignals = { direct("N1", "Speed") };
        content.nodeTxSignals = { direct("N3", "Speed") };
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_EQ(document->CreateDataAd(car, nullptr).Type(), 0);
        ASSERT_NE(car, nullptr);
        VSgbViewVehicle vehicle(*car, *document, 30);
        ASSERT_LT(vehicle.SetName("Demo", true, nullptr).Type(), 120);
        for (const char* name : { "Powertrain", "Body" }) {
            ASSERT_NE(db().FindNetwork(name), nullptr) << name;
            ASSERT_LT(vehicle.LinkNetwork(*db().FindNetwork(name), nullptr).Type(), 120);
        }
        for (const char* name : { "N1", "N3" }) {
            ASSERT_NE(db().FindControlUnit(name), nullptr) << name;
            ASSERT_LT(vehicle.LinkControlUnit(*db().FindControlUnit(name), nullptr).Type(), 120);
        }
        Attach();
        carItem = ChildNamed(Branch(VSgbExplBranch::Vehicles), "Demo");
        ASSERT_NE(carItem, nullptr);
        ASSERT_EQ(items->Children(carItem).size(), 4u);
    }
    /// N3 joins the ECU N1, which then has nodes on both networks of the vehicle: a gateway.
    void MakeGateway()
    {
        VControlUnitNodeAd* joined = nullptr;
        ASSERT_LT(document->CreateDataAd(*db().FindControlUnit("N1"), *db().FindNode("N3"), joined, nullptr).Type(), 120);
    }
    VSgbTreeItem CarBranch(std::size_t index) const { return items->Children(carItem).at(index); }
    /// The Tx-messages (0) or signals (1) item of the vehicle's link to the network.
    VSgbTreeItem LinkBranch(const std::string& network, std::size_t index) const
    {
        for (VSgbTreeItem link : items->Children(CarBranch(0))) {
            auto* view = dynamic_cast<VSgbViewVehicleNetwork*>(items->GetData(link));
            if (view && view->GetData().GetNetworkAd().GetName() == network)
                return items->Children(link).at(index);
        }
        ADD_FAILURE() << network;
        return nullptr;
    }
    std::vector<std::string> RowTexts(int row)
    {
        std::vector<std::string> texts;
        for (int column = 0; column < rows->ColumnCount(); ++column)
            texts.push_back(list->GetCellText(row, column));
        return texts;
    }
    bool RowHasText(int row, const std::string& text)
    {
        const std::vector<std::string> texts = RowTexts(row);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    VVehicleAd* car = nullptr;
    VSgbTreeItem carItem = nullptr;
};

TEST_F(VehicleListsTest, TheGatewaysFolderFollowsTheGatewayEcus)
{
    VSgbTreeItem gateways = CarBranch(2);
    ASSERT_NE(dynamic_cast<VSgbViewVehicleGateways*>(items->GetData(gateways)), nullptr);
    items->Select(gateways);
    EXPECT_GT(rows->ColumnCount(), 0);
    EXPECT_EQ(rows->RowCount(), 0);
    EXPECT_TRUE(items->Children(gateways).empty());

    MakeGateway();
    // The tree's gateways item holds the ECU link, the list its row of the gateways grid.
    const auto links = items->Children(gateways);
    ASSERT_EQ(links.size(), 1u);
    auto* link = dynamic_cast<VSgbViewVehicleControlUnit*>(items->GetData(links[0]));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(&link->GetData().GetControlUnitAd(), db().FindControlUnit("N1"));
    ASSERT_EQ(rows->RowCount(), 1);
    auto* row = dynamic_cast<VSgbGridVehicleEcuForVehicleGateways*>(rows->rows[0].get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(&row->GetData().GetControlUnitAd(), db().FindControlUnit("N1"));
    EXPECT_EQ(list->GetCellText(0, 0), "N1");
    EXPECT_EQ(list->GetCellText(0, 1), "Demo");
    EXPECT_NE(list->GetCellText(0, 2).find(" / "), std::string::npos) << list->GetCellText(0, 2);
    EXPECT_EQ(list->GetRowCount(), 1);
    // The ECUs folder lists both ECUs still.
    items->Select(CarBranch(1));
    EXPECT_EQ(rows->RowCount(), 2);

    items->Select(gateways);
    Undo();
    EXPECT_EQ(rows->RowCount(), 0);
    EXPECT_TRUE(items->Children(gateways).empty());
}

TEST_F(VehicleListsTest, GatewaySignalsListTheRoutesAndTheCandidates)
{
    VSgbTreeItem folder = CarBranch(3);
    ASSERT_NE(dynamic_cast<VSgbViewVehicleGatewaySignals*>(items->GetData(folder)), nullptr);
    items->Select(folder);
    EXPECT_EQ(rows->ColumnCount(), 7);
    EXPECT_EQ(rows->RowCount(), 0) << "no gateway yet";

    MakeGateway();
    // Speed can go from Body (N3 sends it) to Powertrain (N1 receives it) through the ECU N1.
    ASSERT_EQ(rows->RowCount(), 1);
    auto* candidate = dynamic_cast<VSgbViewVehicleGatewaySignal*>(rows->rows[0].get());
    ASSERT_NE(candidate, nullptr);
    EXPECT_EQ(candidate->GetData().GetName(), "Speed");
    EXPECT_EQ(candidate->GetRecord().destinationNetwork, db().FindNetwork("Body"));

    // A routed signal of the vehicle joins the list; the candidate row stays as it is.
    VGatewaySignalAd* route = nullptr;
    VSignalAd& speed = *db().FindSignal("Speed");
    ASSERT_LT(document->CreateDataAd(speed, *db().FindNetwork("Powertrain"), *db().FindNode("N1"), *db().FindControlUnit("N1"),
                  speed, *db().FindNetwork("Body"), *db().FindNode("N3"), route, nullptr)
                  .Type(),
        120);
    ASSERT_NE(route, nullptr);
    // The routes' pass kept no row of its own, so its new row goes in at the top.
    ASSERT_EQ(rows->RowCount(), 2);
    auto* routed = dynamic_cast<VSgbViewGatewaySignal*>(rows->rows[0].get());
    ASSERT_NE(routed, nullptr);
    EXPECT_EQ(&routed->GetData(), route);
    EXPECT_EQ(rows->rows[1].get(), candidate);
    EXPECT_EQ(list->GetRowCount(), 2);

    // A refresh keeps both rows and inserts nothing; the candidate row takes over its new record.
    const int inserts = rows->inserts;
    list->OnUpdate(nullptr);
    EXPECT_EQ(rows->inserts, inserts);
    EXPECT_EQ(rows->rows[0].get(), routed);
    EXPECT_EQ(rows->rows[1].get(), candidate);
    EXPECT_EQ(candidate->GetRecord().destinationNetwork, db().FindNetwork("Body"));

    Undo();
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(rows->rows[0].get(), candidate);
}

TEST_F(VehicleListsTest, ANetworkLinkListsWhatItsNetworkSends)
{
    struct Case
    {
        const char* network;
        std::vector<std::string> messages;
    };
    for (const Case& c : { Case { "Powertrain", { "M1" } }, Case { "Body", { "M2" } } }) {
        SCOPED_TRACE(c.network);
        VSgbTreeItem sent = LinkBranch(c.network, 0);
        ASSERT_NE(dynamic_cast<VSgbViewVehicleNetworkTxMessages*>(items->GetData(sent)), nullptr);
        items->Select(sent);
        EXPECT_GT(rows->ColumnCount(), 0);
        std::vector<std::string> names;
        for (const auto& row : rows->rows) {
            const bool vehicleGrid = dynamic_cast<VSgbGridNodeTxMsgForVehicleNetworkTxMessages*>(row.get())
                || dynamic_cast<VSgbGridMessageForVehicleNetworkTxMessages*>(row.get());
            EXPECT_TRUE(vehicleGrid) << typeid(*row).name();
            auto* relation = dynamic_cast<VNodeTxMsgAd*>(&row->GetData());
            names.push_back(relation ? relation->GetMessageAd().GetName() : row->GetData().GetName());
        }
        EXPECT_EQ(names, c.messages);
    }
    // The sender is named with its ECU in the vehicle.
    items->Select(LinkBranch("Powertrain", 0));
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_TRUE(RowHasText(0, "N1 - N1")) << ::testing::PrintToString(RowTexts(0));
}

TEST_F(VehicleListsTest, ANetworkLinksSignalsComeInSixKindsThatARefreshKeeps)
{
    const auto shown = [this] {
        std::vector<std::pair<std::string, std::string>> found;
        for (const auto& row : rows->rows) {
            const VSgbViewDataRoot& view = *row;
            std::string kind = typeid(view) == typeid(VSgbGridMSTxRxForVNSignals) ? "sent and received"
                : typeid(view) == typeid(VSgbGridMSTxForVNSignals)                 ? "sent"
                : typeid(view) == typeid(VSgbGridMSRxForVNSignals)                 ? "received"
                : typeid(view) == typeid(VSgbGridSignalTxRxForVNSignals)           ? "direct sent and received"
                : typeid(view) == typeid(VSgbGridSignalTxForVNSignals)             ? "direct sent"
                : typeid(view) == typeid(VSgbGridSignalRxForVNSignals)             ? "direct received"
                                                                                   : typeid(view).name();
            found.emplace_back(row->GetData().GetName(), kind);
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    using Rows = std::vector<std::pair<std::string, std::string>>;
    struct Case
    {
        const char* network;
        Rows rows;
    };
    const Case cases[] = {
        { "Powertrain", { { "Far", "received" }, { "Lonely", "sent" }, { "Speed", "direct received" }, { "Speed", "sent and received" } } },
        { "Body", { { "Far", "sent" }, { "Speed", "direct sent" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network);
        VSgbTreeItem signals = LinkBranch(c.network, 1);
        ASSERT_NE(dynamic_cast<VSgbViewVehicleNetworkSignals*>(items->GetData(signals)), nullptr);
        items->Select(signals);
        EXPECT_GT(rows->ColumnCount(), 0);
        EXPECT_EQ(shown(), c.rows);
        EXPECT_EQ(list->GetRowCount(), static_cast<int>(c.rows.size()));
        // A refresh keeps every row of every kind in its place.
        std::vector<const VSgbViewDataRoot*> before;
        for (const auto& row : rows->rows)
            before.push_back(row.get());
        const int inserts = rows->inserts;
        const int deletes = rows->deletes;
        list->OnUpdate(nullptr);
        std::vector<const VSgbViewDataRoot*> after;
        for (const auto& row : rows->rows)
            after.push_back(row.get());
        EXPECT_EQ(after, before);
        EXPECT_EQ(rows->inserts, inserts);
        EXPECT_EQ(rows->deletes, deletes);
    }
}

// The vehicle's networks and ECUs folders and its links list rows of the vehicle-list grids, whose
// texts fill the columns the lists show (the link's own rows left them empty).
TEST_F(VehicleListsTest, TheVehicleFoldersAndLinksListTheVehicleGrids)
{
    MakeGateway();
    struct Case
    {
        const char* name;
        std::function<VSgbTreeItem()> item;
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> texts;
    };
    const Case cases[] = {
        { "networks", [this] { return CarBranch(0); }, { "Network", "Vehicle", "Protocol", "Baud Rate", "Comment" },
            { { "Body", "Demo", "CAN", "500", "" }, { "Powertrain", "Demo", "CAN", "500", "" } } },
        { "ECUs", [this] { return CarBranch(1); }, { "ECU", "Vehicle", "Networks" },
            { { "N1", "Demo", "Powertrain / Body" }, { "N3", "Demo", "Body" } } },
        { "Body link", [this] { return items->Children(CarBranch(0)).at(0); },
            { "Node", "Network", "Address", "ECU", "Comment" }, { { "N3", "Body", "0x0", "<<multiple>>", "" } } },
        { "N1 link", [this] { return items->Children(CarBranch(1)).at(0); }, { "Node", "ECU", "Address", "Network", "Comment" },
            { { "N1", "N1", "0x0", "Powertrain", "" }, { "N3", "N1", "0x0", "Body", "" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items->Select(c.item());
        EXPECT_EQ(rows->columns, c.columns);
        std::vector<std::vector<std::string>> texts;
        for (int row = 0; row < rows->RowCount(); ++row)
            texts.push_back(RowTexts(row));
        EXPECT_EQ(texts, c.texts);
    }
}

// The export commands of a vehicle take only a vehicle: the ZOD export says why there is none here
// and asks nothing; its networks go into DBC files.
TEST_F(VehicleListsTest, AVehiclesExportCommandsAskForTheirTargets)
{
    VSgbViewVehicle vehicle(*car, *document, 30);
    VSgbViewNetwork network(**db().GetNetworkList().begin(), *document, 30);
    for (unsigned command : { 32825u, 33397u }) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(IsExportOf(command, vehicle));
        EXPECT_FALSE(IsExportOf(command, network));
    }
    std::vector<std::string> titles;
    SetFileDialogHandler([&](VSgbFileDialog& dialog) {
        titles.push_back(dialog.title);
        return false;
    });
    EXPECT_TRUE(RunExportCommand(32825, vehicle));
    SetFileDialogHandler({});
    EXPECT_TRUE(titles.empty());
    EXPECT_EQ(ui.texts(), std::vector<std::string> { kNoZodExportText });
}

// An ECU's exports take only an ECU: the ZOD export says why there is none here, its nodes' networks
// go into DBC files, offered in one request.
TEST_F(VehicleListsTest, AnEcusExportsAskForTheirTargets)
{
    const struct {
        unsigned command;
        const char* unit;
        std::vector<std::string> titles;
        std::vector<std::string> networks;
        std::vector<std::string> boxes;
    } cases[] = {
        { 32837, "N1", {}, {}, { kNoZodExportText } },
        { 33398, "N1", {}, { "Powertrain" }, {} },
        { 33398, "N3", {}, { "Body" }, {} },
    };
    VSgbViewNetwork network(**db().GetNetworkList().begin(), *document, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.command << " " << c.unit);
        VControlUnitAd* unit = db().FindControlUnit(c.unit);
        ASSERT_NE(unit, nullptr);
        VSgbViewControlUnit view(*unit, *document, 30);
        EXPECT_TRUE(IsExportOf(c.command, view));
        EXPECT_FALSE(IsExportOf(c.command, network));
        std::vector<std::string> titles;
        std::vector<std::string> networks;
        SetFileDialogHandler([&](VSgbFileDialog& dialog) {
            titles.push_back(dialog.title);
            return false;
        });
        SetDbcExportPrompt([&](VSgbDatabaseDocument&, VSgbDbcExportRequest& request) {
            for (const VSgbDbcExportEntry& entry : request.networks)
                networks.push_back(entry.network ? entry.network->GetName() : "<none>");
            return false;
        });
        ui.clear();
        EXPECT_TRUE(RunExportCommand(c.command, view));
        SetFileDialogHandler({});
        SetDbcExportPrompt({});
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(networks, c.networks);
        EXPECT_EQ(ui.texts(), c.boxes);
    }
}

// The ZOD exports of a vehicle's network and ECU links say why there is none here and ask nothing.
TEST_F(VehicleListsTest, TheLinksZodExportsAskForTheirTargets)
{
    const struct {
        std::size_t branch;
        unsigned command;
    } cases[] = { { 0, 33702 }, { 1, 33703 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::vector<VSgbTreeItem> links = items->Children(CarBranch(c.branch));
        ASSERT_FALSE(links.empty());
        VSgbViewDataRoot* link = items->GetData(links.at(0));
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(IsExportOf(c.command, *link));
        std::vector<std::string> titles;
        SetFileDialogHandler([&](VSgbFileDialog& dialog) {
            titles.push_back(dialog.title);
            return false;
        });
        ui.clear();
        EXPECT_TRUE(RunExportCommand(c.command, *link));
        SetFileDialogHandler({});
        EXPECT_TRUE(titles.empty());
        EXPECT_EQ(ui.texts(), std::vector<std::string> { kNoZodExportText });
    }
}

} // namespace
} // namespace editor
