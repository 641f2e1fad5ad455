// The explorer tree over the test provider laid over a DBC file: the vehicles and node-groups
// branches of a database whose provider cannot save, a vehicle's branch items, and new networks and
// node groups arriving in place.
#include "editor/explorer/tree_pane.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/explorer/tests/explorer_fixture.h"
#include "editor/tests/test_provider.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/vehicle_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

constexpr char kProviderTreeBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
)";

class ProviderTreeTest : public testing::ExplorerFixture
{
protected:
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        const std::string dbc = testing::WriteDbc(std::string(testing::kHeader) + kProviderTreeBody, "provider.dbc");
        std::map<std::string, DB_ID> ids = IdsOf(dbc);
        ++ids["net"]; // the provider numbers networks from one counter of the process
        testing::TestTableContent content;
        content.overDbc = true;
        content.writable = true;
        content.groups = std::vector<VGroup> {};
        content.groupObjects = std::vector<VGroupObject> {};
        content.vehicles = testing::OneCarVehicles();
        VVehicleNetwork onNet;
        onNet.first = testing::Key(1);
        onNet.second = testing::Key(ids.at("net"));
        content.vehicleNetworks = { onNet };
        testing::SetTestTableContent(dbc, content);
        VSgbDataSourceDesc desc;
        desc.clsid = testing::CLSID_TestTables;
        desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(dbc)));
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OpenDatabase(desc, false)) << ::testing::PrintToString(ui.texts());
        Attach();
    }
    VSgbTreeItem ItemOf(VSgbTreeItem parent, const std::string& name) const
    {
        for (VSgbTreeItem child : items->Children(parent))
            if (VSgbViewDataRoot* data = items->GetData(child); data && data->GetData().GetName() == name)
                return child;
        return nullptr;
    }
};

TEST_F(ProviderTreeTest, AProviderThatCannotSaveShowsVehiclesAndNodeGroups)
{
    ASSERT_FALSE(db().ProviderCanSave());
    for (int number = 1; number <= 8; ++number) {
        if (number == static_cast<int>(VSgbExplBranch::EnvVars))
            continue;
        EXPECT_NE(Branch(static_cast<VSgbExplBranch>(number)), nullptr) << number;
    }
    EXPECT_EQ(items->Children(nullptr).front(), Branch(VSgbExplBranch::Vehicles));
    VSgbTreeItem car = ItemOf(Branch(VSgbExplBranch::Vehicles), "Car");
    ASSERT_NE(car, nullptr);
    // Four branch items: networks, ECUs, gateways, gateway signals, each with its caption, image and menu.
    const auto branches = items->Children(car);
    ASSERT_EQ(branches.size(), 4u);
    EXPECT_NE(dynamic_cast<VSgbViewVehicleNetworks*>(items->GetData(branches[0])), nullptr);
    EXPECT_NE(dynamic_cast<VSgbViewVehicleControlUnits*>(items->GetData(branches[1])), nullptr);
    EXPECT_NE(dynamic_cast<VSgbViewVehicleGateways*>(items->GetData(branches[2])), nullptr);
    EXPECT_NE(dynamic_cast<VSgbViewVehicleGatewaySignals*>(items->GetData(branches[3])), nullptr);
    struct Shown
    {
        const char* caption;
        int image;
        int menu;
    };
    const Shown expected[] = { { "Networks", 16, 237 }, { "ECUs", 28, 239 }, { "Gateways", 44, 289 }, { "Gateway Signals", 12, 284 } };
    for (std::size_t i = 0; i < branches.size(); ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(items->GetText(branches[i]), expected[i].caption);
        EXPECT_EQ(items->GetImage(branches[i], false), expected[i].image);
        EXPECT_EQ(items->GetData(branches[i])->GetTreeMenuId(), expected[i].menu);
    }
    const auto networks = items->Children(branches[0]);
    ASSERT_EQ(networks.size(), 1u);
    EXPECT_NE(dynamic_cast<VSgbViewVehicleNetwork*>(items->GetData(networks[0])), nullptr);
    EXPECT_TRUE(items->Children(branches[2]).empty()) << "no ECU of the car is a gateway";
    EXPECT_TRUE(items->Children(branches[3]).empty());
    // The vehicle's network: what its nodes send, then its signals, as folders of the link.
    const auto linkBranches = items->Children(networks[0]);
    ASSERT_EQ(linkBranches.size(), 2u);
    auto* sent = dynamic_cast<VSgbViewVehicleNetworkTxMessages*>(items->GetData(linkBranches[0]));
    auto* signals = dynamic_cast<VSgbViewVehicleNetworkSignals*>(items->GetData(linkBranches[1]));
    ASSERT_NE(sent, nullptr);
    ASSERT_NE(signals, nullptr);
    EXPECT_EQ(items->GetImage(linkBranches[0], false), 8);
    EXPECT_EQ(items->GetImage(linkBranches[1], false), 12);
    EXPECT_EQ(sent->GetTreeMenuId(), 182);
    EXPECT_EQ(signals->GetTreeMenuId(), 251);
    items->Select(linkBranches[0]);
    ASSERT_EQ(rows->RowCount(), 1) << "M1";
    EXPECT_EQ(rows->rows.front()->GetData().GetName(), "M1");
    items->Select(linkBranches[1]);
    ASSERT_EQ(rows->RowCount(), 1) << "A";
    EXPECT_EQ(rows->rows.front()->GetData().GetName(), "A");
    // A refresh keeps them.
    tree->Update(nullptr);
    EXPECT_EQ(items->Children(networks[0]), linkBranches);
    EXPECT_EQ(items->Children(car), branches);
}

TEST_F(ProviderTreeTest, ANetworkArrivesWithItsBranchItemsNodeGroupsAndNodes)
{
    // A node group of the network with a member, made in the database behind the tree's back.
    VSgbDatabase& database = db();
    VNetworkAd& network = *database.GetNetworkList().front();
    VNodeGroupAd* group = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(group).Type(), 0);
    VNodeGroupNodeAd* member = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(*group, *database.FindNode("N1"), member).Type(), 0);
    VNetworkNodeGroupAd* link = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(network, *group, link).Type(), 0);
    // The network's item goes, so that the refresh brings the network as a new arrival.
    VSgbTreeItem networks = Branch(VSgbExplBranch::Networks);
    VSgbTreeItem old = items->FirstChild(networks);
    ASSERT_NE(old, nullptr);
    tree->ReleaseViewData(old, true);
    items->Delete(old);
    tree->Update(nullptr);

    VSgbTreeItem added = ItemOf(networks, network.GetName());
    ASSERT_NE(added, nullptr);
    const auto children = items->Children(added);
    ASSERT_GE(children.size(), 3u);
    auto* txMessages = dynamic_cast<VSgbViewNetworkTxMessages*>(items->GetData(children[0]));
    auto* txSignals = dynamic_cast<VSgbViewNetworkTxSignals*>(items->GetData(children[1]));
    ASSERT_NE(txMessages, nullptr);
    ASSERT_NE(txSignals, nullptr);
    auto* groupView = dynamic_cast<VSgbViewNetworkNodeGroup*>(items->GetData(children[2]));
    ASSERT_NE(groupView, nullptr) << "node groups before the nodes";
    const auto members = items->Children(children[2]);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_NE(dynamic_cast<VSgbViewNodeGroupNode*>(items->GetData(members[0])), nullptr);
    // The node groups branch got the new group too.
    tree->Update(nullptr);
    EXPECT_NE(ItemOf(Branch(VSgbExplBranch::NodeGroups), group->GetName()), nullptr);
}

// Each vehicle list the explorer shows sets up the column settings of its kind, so the widths saved
// when the list moves on to the next item are stored there (a list that set up nothing failed the
// settings' size assertion).
TEST_F(ProviderTreeTest, VehicleListsKeepTheirWidthsWhenTheListMovesOn)
{
    VSgbTreeItem car = ItemOf(Branch(VSgbExplBranch::Vehicles), "Car");
    ASSERT_NE(car, nullptr);
    const auto branches = items->Children(car);
    ASSERT_EQ(branches.size(), 4u);
    const auto networks = items->Children(branches[0]);
    ASSERT_EQ(networks.size(), 1u);
    const auto linkBranches = items->Children(networks[0]);
    ASSERT_EQ(linkBranches.size(), 2u);
    const std::vector<VSgbTreeItem> shown = { Branch(VSgbExplBranch::Vehicles), branches[0], branches[1], branches[2],
        branches[3], networks[0], linkBranches[0], linkBranches[1] };
    int width = 60;
    for (VSgbTreeItem item : shown) {
        items->Select(item);
        ASSERT_GT(rows->ColumnCount(), 0);
        SCOPED_TRACE(items->GetData(item)->GetDescription());
        rows->widths.assign(static_cast<std::size_t>(rows->ColumnCount()), 40);
        rows->widths[0] = ++width;
        items->Select(car);
        items->Select(item);
        ASSERT_GT(rows->ColumnCount(), 0);
        VSgbColumnTitles titles;
        items->GetData(item)->GetAllColumnTitles(titles);
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles[0].width, width);
    }
}

} // namespace
} // namespace editor
