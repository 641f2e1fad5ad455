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
        VVehicle car;
        car.dbId = testing::Key(1);
        car.name.Set("Car", DBSTATUS_S_OK);
        car.comment.Set("", DBSTATUS_S_OK);
        content.vehicles = { car };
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
    const auto branches = items->Children(car);
    ASSERT_EQ(branches.size(), 2u);
    EXPECT_NE(dynamic_cast<VSgbViewVehicleNetworks*>(items->GetData(branches[0])), nullptr);
    EXPECT_NE(dynamic_cast<VSgbViewVehicleControlUnits*>(items->GetData(branches[1])), nullptr);
    const auto networks = items->Children(branches[0]);
    ASSERT_EQ(networks.size(), 1u);
    EXPECT_NE(dynamic_cast<VSgbViewVehicleNetwork*>(items->GetData(networks[0])), nullptr);
    // The vehicle's network: what its nodes send, then its signals.
    const auto linkBranches = items->Children(networks[0]);
    ASSERT_EQ(linkBranches.size(), 2u);
    auto* sent = dynamic_cast<VSgbViewNetworkTxMessages*>(items->GetData(linkBranches[0]));
    auto* signals = dynamic_cast<VSgbViewNetworkTxSignals*>(items->GetData(linkBranches[1]));
    ASSERT_NE(sent, nullptr);
    ASSERT_NE(signals, nullptr);
    items->Select(linkBranches[0]);
    EXPECT_EQ(rows->RowCount(), 1) << "M1";
    // A refresh keeps them.
    tree->Update(nullptr);
    EXPECT_EQ(items->Children(networks[0]), linkBranches);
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
    ASSERT_EQ(branches.size(), 2u);
    const auto networks = items->Children(branches[0]);
    ASSERT_EQ(networks.size(), 1u);
    const std::vector<VSgbTreeItem> shown = { Branch(VSgbExplBranch::Vehicles), branches[0], branches[1], networks[0] };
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
