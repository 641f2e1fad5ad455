// Letting the provider go and connecting again, a table's column descriptions, the node queries over
// the relation lists, and emptying the tables of objects and relations.
#include "editor/data/database.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/jet_constraints.h"
#include "editor/database/session.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/dialogs/oledb_check.h"
#include "editor/filters/filter.h"
#include "editor/shell/assertion.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// Each message carries one signal that the other node receives, so N1 and N2 both send and
// receive. No VAL_ line links Levels to a signal, and Scale has a default but no stored value. The
// emptying test expects this table and this definition to survive, so the body has to keep at
// least one of each.
constexpr char kMaintenanceBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 1 "high" 0 "low" ;
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ B : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ SG_ "Scale" INT 0 100;
BA_DEF_DEF_ "Scale" 1;
)";

// There are two ways to a database here. File gives a plain DBC path for DescribeDataSource.
// PrepareAllTables and OpenTestTables belong together: the first registers table content under the
// path it returns, the second opens that same path with the test provider's class identifier.
class MaintenanceTest : public DatabaseFixture
{
protected:
    std::string File(const std::string& name)
    {
        return testing::WriteDbc(std::string(testing::kHeader) + kMaintenanceBody, name);
    }
    /// The file with the test provider's writable tables laid over it: a vehicle on the network with
    /// both control units, receptions with their transmitter column, empty group tables.
    std::string PrepareAllTables(const std::string& name)
    {
        // The steps depend on each other: the file must exist before IdsOf can read its keys, the
        // rows below are built from those keys, and the content is registered last, under the path
        // that the open will use.
        const std::string path = File(name);
        std::map<std::string, DB_ID> ids = IdsOf(path);
        ++ids["net"]; // the provider numbers networks from one counter of the process
        testing::TestTableContent content;
        // The emptying test deletes rows through the provider, and the node test inserts adapters,
        // so the tables laid over the file have to accept writing.
        content.writable = true;
        content.overDbc = true;
        // AddCar brings one control-unit row, the one for N1. The row for N2 is added by hand with
        // vehicle key 1, so the car ends up with two units.
        testing::AddCar(content, ids.at("net"), ids.at("ecu:N1"));
        VVehicleControlUnit second;
        second.first = testing::Key(1);
        second.second = testing::Key(ids.at("ecu:N2"));
        content.vehicleEcus.push_back(second);
        // The group tables are given with no rows. NodeQueriesFollowTheRelationLists begins
        // without node groups and then creates its own group, member and link.
        content.groups = std::vector<VGroup> {};
        content.groupObjects = std::vector<VGroupObject> {};
        VNodeRxSignal reception;
        reception.node = testing::Key(ids.at("N2"));
        reception.message = testing::Key(ids.at("M1"));
        reception.signal = testing::Key(ids.at("A"));
        // The transmitter column holds the adapter class's own constant instead of the key of N1,
        // although N1 is the node that sends M1.
        reception.txNode = testing::Key(VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes);
        content.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> { reception };
        content.gatewaySignals = std::vector<VGatewaySignal> {};
        testing::SetTestTableContent(path, content);
        return path;
    }
    int OpenTestTables(VSgbDatabase& database, const std::string& path)
    {
        // Only the class identifier and the path are filled in. The path is converted because the
        // variant takes UTF-16 text while the tests keep UTF-8. The result is the type number of
        // the validation result, and the callers take 0 as success.
        VSgbDataSourceDesc desc;
        desc.clsid = testing::CLSID_TestTables;
        desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
        return database.Open(desc, false).Type();
    }
};

// Disconnect lets go of the data source and the lists but leaves a pending description, and
// Connect, which gets no description from the caller, reopens from it. The count taken before the
// first Disconnect (two signals, A and B) must come back after Connect.
TEST_F(MaintenanceTest, ASecondDisconnectKeepsTheDescriptionAndConnectReopensTheFile)
{
    const std::string path = File("disconnect.dbc");
    VSgbDatabase database;
    ASSERT_EQ(database.Open(DescribeDataSource(path), false).Type(), 0);
    const std::size_t signals = database.GetSignalList().size();
    database.Disconnect();
    EXPECT_EQ(database.GetDataSource(), nullptr);
    EXPECT_TRUE(database.GetNodeList().empty());
    EXPECT_TRUE(database.GetMessageSignalList().empty());
    ASSERT_NE(database.GetPendingDataSourceDesc(), nullptr);
    // The class identifier is copied, not reached through a kept pointer, so the comparison after
    // the second Disconnect still has the earlier value even if the description object was
    // replaced.
    const platform::com::CLSID provider = database.GetPendingDataSourceDesc()->clsid;

    // Without a data source nothing new can be read: the description made before stays.
    database.Disconnect();
    ASSERT_NE(database.GetPendingDataSourceDesc(), nullptr);
    EXPECT_EQ(database.GetPendingDataSourceDesc()->clsid, provider);

    EXPECT_EQ(database.Connect(false).Type(), 0);
    EXPECT_NE(database.GetDataSource(), nullptr);
    EXPECT_EQ(database.GetName(), path);
    EXPECT_EQ(database.GetSignalList().size(), signals);
}

// With five columns the valid numbers are 1 to 5. Both neighbours of that range, 0 and 6, raise
// the assertion instead of returning some description, so callers have to loop from 1 up to and
// including the column count.
TEST_F(MaintenanceTest, ColumnDescriptionsAreCountedFromOneAndEndAtTheLastColumn)
{
    VSgbDatabase database;
    ASSERT_EQ(database.Open(DescribeDataSource(File("columns.dbc")), false).Type(), 0);
    VSgbRowsetBase& networks = database.GetSession().GetRowsetNetwork();
    ASSERT_NE(networks.GetRowset(), nullptr);
    ASSERT_EQ(networks.GetColumnCount(), 5u);
    EXPECT_EQ(networks.GetColumnInfo(1).ordinal, 1u);
    EXPECT_EQ(networks.GetColumnInfo(5).ordinal, 5u);
    EXPECT_THROW(networks.GetColumnInfo(6), VSgbAssertException);
    EXPECT_THROW(networks.GetColumnInfo(0), VSgbAssertException);
}

// A node belongs to a network's node group only through two relations: group to node and network
// to group. The test adds them one at a time and asks after each step, so a query that looked at
// just one of the two lists would be noticed.
TEST_F(MaintenanceTest, NodeQueriesFollowTheRelationLists)
{
    const std::string path = PrepareAllTables("queries.dbc");
    VSgbDatabase database;
    ASSERT_EQ(OpenTestTables(database, path), 0) << ::testing::PrintToString(ui.texts());
    VNodeAd* n1 = database.FindNode("N1");
    VNodeAd* n2 = database.FindNode("N2");
    VNetworkAd* network = database.GetNetworkList().front();
    ASSERT_TRUE(n1 && n2 && network);
    EXPECT_TRUE(database.IsNodeInControlUnit(*n1));
    VNodeAd* alone = nullptr;
    // A node created this way has no relation to a control unit, unlike N1, whose relation comes
    // with the file. It gives the negative case without changing the file.
    ASSERT_EQ(database.CreateDataAdImp(alone).Type(), 0);
    EXPECT_FALSE(database.IsNodeInControlUnit(*alone));

    // No node groups yet; then one on the network holding N1.
    EXPECT_FALSE(database.IsNodeInNetworkNodeGroup(*network, *n1));
    VNodeGroupAd* group = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(group).Type(), 0);
    VNodeGroupNodeAd* member = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(*group, *n1, member).Type(), 0);
    // N1 is a member now, but the group is not yet on the network, so the answer stays false until
    // the link below is made.
    EXPECT_FALSE(database.IsNodeInNetworkNodeGroup(*network, *n1));
    VNetworkNodeGroupAd* link = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(*network, *group, link).Type(), 0);
    EXPECT_TRUE(database.IsNodeInNetworkNodeGroup(*network, *n1));
    EXPECT_FALSE(database.IsNodeInNetworkNodeGroup(*network, *n2));
}

TEST_F(MaintenanceTest, EmptyingTheObjectTablesKeepsDefinitionsAndValueTables)
{
    const std::string path = PrepareAllTables("empty.dbc");
    {
        VSgbDatabase database;
        ASSERT_EQ(OpenTestTables(database, path), 0) << ::testing::PrintToString(ui.texts());
        // These checks make the later ones mean something: lists that were empty from the start
        // would also be empty after EmptyObjectTables.
        ASSERT_FALSE(database.GetVehicleControlUnitList().empty());
        ASSERT_FALSE(database.GetNodeRxSignalList().empty());
        // A table without rows is emptied at once, and so is its list.
        ASSERT_TRUE(database.GetGatewaySignalList().empty());
        EXPECT_TRUE(database.EmptyTableGatewaySignal());

        EXPECT_TRUE(database.EmptyObjectTables()) << ::testing::PrintToString(ui.texts());
        EXPECT_TRUE(database.GetVehicleNetworkList().empty());
        EXPECT_TRUE(database.GetVehicleControlUnitList().empty());
        EXPECT_TRUE(database.GetNetworkNodeList().empty());
        EXPECT_TRUE(database.GetNodeRxSignalList().empty());
        EXPECT_TRUE(database.GetMessageSignalList().empty());
        EXPECT_TRUE(database.GetSignalList().empty());
        EXPECT_TRUE(database.GetMessageList().empty());
        EXPECT_TRUE(database.GetNodeList().empty());
        EXPECT_TRUE(database.GetControlUnitList().empty());
        EXPECT_TRUE(database.GetNetworkList().empty());
        EXPECT_TRUE(database.GetVehicleList().empty());
        EXPECT_FALSE(database.GetAttrDefList().empty());
        EXPECT_FALSE(database.GetValueTableList().empty());
        // The first database is disconnected before the second opens the same path. The table
        // content is not set again, so what the second one reads is what the deletions left in the
        // tables.
        database.Disconnect();
    }
    // The rows are gone from the tables too.
    VSgbDatabase reopened;
    ASSERT_EQ(OpenTestTables(reopened, path), 0);
    EXPECT_TRUE(reopened.GetVehicleList().empty());
    EXPECT_TRUE(reopened.GetVehicleControlUnitList().empty());
    EXPECT_TRUE(reopened.GetNodeRxSignalList().empty());
}

// The vehicle has three control-unit rows and the provider refuses after two deletions. Memory and
// table then differ: the list still holds 3 adapters, while a fresh database reads 1 row. A
// maintainer has to keep both numbers in mind when changing how a list is emptied.
TEST_F(MaintenanceTest, ARowThatCannotBeDeletedStopsTheEmptyingThere)
{
    constexpr char kThreeUnits[] = "BU_: N1 N2 N3\nBO_ 100 M1: 8 N1\n SG_ A : 0|8@1+ (1,0) [0|255] \"\" N2\n";
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kThreeUnits, "refused.dbc");
    std::map<std::string, DB_ID> ids = IdsOf(path);
    ++ids["net"];
    testing::TestTableContent content;
    content.writable = true;
    content.overDbc = true;
    testing::AddCar(content, ids.at("net"), ids.at("ecu:N1"));
    for (const char* unit : { "ecu:N2", "ecu:N3" }) {
        VVehicleControlUnit row;
        row.first = testing::Key(1);
        row.second = testing::Key(ids.at(unit));
        content.vehicleEcus.push_back(row);
    }
    content.gatewaySignals = std::vector<VGatewaySignal> {};
    content.refusedDeletion[u"Sgb_Vehicle_ECU"] = 2;
    testing::SetTestTableContent(path, content);
    int dialogs = 0;
    // The handler is set for the whole process and the lambda refers to a local counter, so the
    // earlier handler is kept and put back before the counter goes out of scope.
    const OleDbErrorsDialogHandler previous
        = SetOleDbErrorsDialogHandler([&dialogs](const OleDbErrorReport&) { ++dialogs; });
    {
        VSgbDatabase database;
        ASSERT_EQ(OpenTestTables(database, path), 0) << ::testing::PrintToString(ui.texts());
        ASSERT_EQ(database.GetVehicleControlUnitList().size(), 3u);
        // This count is compared after the failed run. The network-node list belongs to a later
        // step, so an unchanged size shows that the emptying stopped at the refused table.
        const std::size_t networkNodes = database.GetNetworkNodeList().size();
        ASSERT_GT(networkNodes, 0u);

        // An empty table asks for no deletion.
        const std::size_t before = testing::TestDeleteRowsCalls();
        EXPECT_TRUE(database.EmptyTableGatewaySignal());
        EXPECT_EQ(testing::TestDeleteRowsCalls(), before);

        EXPECT_FALSE(database.EmptyObjectTables());
        EXPECT_EQ(dialogs, 1);
        // The vehicle's networks went; its control units stay listed; the steps after it did not run.
        EXPECT_TRUE(database.GetVehicleNetworkList().empty());
        EXPECT_EQ(database.GetVehicleControlUnitList().size(), 3u);
        EXPECT_EQ(database.GetNetworkNodeList().size(), networkNodes);
        database.Disconnect();
    }
    SetOleDbErrorsDialogHandler(previous);
    // Two rows of the table were deleted before the refusal.
    VSgbDatabase reopened;
    ASSERT_EQ(OpenTestTables(reopened, path), 0);
    EXPECT_EQ(reopened.GetVehicleControlUnitList().size(), 1u);
}

TEST_F(MaintenanceTest, MatchingTablesAndCountsOfOneDatabase)
{
    // The VAL_ line gives A a value table of its own. Levels and Unused are linked to nothing, and
    // B and C have no table, so there is one link in all and at least two unreferenced tables.
    constexpr char kBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 1 "high" 0 "low" ;
VAL_TABLE_ Unused 1 "on" 0 "off" ;
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ C : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ SG_ "Scale" INT 0 100;
BA_DEF_ SG_ "Offset" INT 0 100;
BA_DEF_ BO_ "Cycle" INT 0 100;
VAL_ 100 A 1 "high" 0 "low" ;
)";
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kBody, "matching.dbc"), 0);
    std::map<std::string, std::vector<VSignalAd*>> table;
    database.CollectMessageSignalsByKey(table);
    ASSERT_EQ(table.size(), 2u);
    // Each entry holds the signals of its message, whatever the comparison key is made of.
    const std::string m1 = database.FindMessage("M1")->GetCompareKey();
    ASSERT_EQ(table.count(m1), 1u);
    std::vector<std::string> names;
    for (const VSignalAd* signal : table.at(m1))
        names.push_back(signal->GetName());
    EXPECT_EQ(names, (std::vector<std::string> { "A", "B" }));

    std::map<std::int32_t, std::int32_t> signalTables;
    std::set<std::int32_t> unreferenced;
    database.CollectSignalValueTables(signalTables, unreferenced);
    VSignalAd* a = database.FindSignal("A");
    // There is one entry for each link between an object and a value table. Here that is one,
    // since A is the only signal with a VAL_ line.
    ASSERT_EQ(signalTables.size(), database.GetObjectValueTableCount());
    ASSERT_EQ(signalTables.count(a->GetDbID()->id), 1u);
    VValueTableAd* used = database.FindValueTable(testing::Key(signalTables.at(a->GetDbID()->id)));
    ASSERT_NE(used, nullptr);
    // The set must hold every table except the one A uses, so each table is checked for membership
    // instead of comparing a total: 0 for the used one, 1 for Levels and for Unused.
    for (VValueTableAd* t : database.GetValueTableList())
        EXPECT_EQ(unreferenced.count(t->GetDbID()->id), t == used ? 0u : 1u) << t->GetName();

    // The numbers are the object types of the definitions: 10 finds the two SG_ definitions
    // (Scale, Offset), 8 the one BO_ definition (Cycle), and 6 finds none because the file has no
    // BU_ definition.
    EXPECT_EQ(database.CountAttrDefsOfObjectType(10), 2);
    EXPECT_EQ(database.CountAttrDefsOfObjectType(8), 1);
    EXPECT_EQ(database.CountAttrDefsOfObjectType(6), 0);
    EXPECT_EQ(database.GetValueTableCount(), database.GetValueTableList().size());
    EXPECT_EQ(database.GetValueDescriptionCount(), database.GetValueDescriptionList().size());
    const VSgbFilterAll all(database);
    const VSgbFilterNone none(database);
    EXPECT_EQ(database.CountEnvVarsAccepted(all), static_cast<int>(database.GetEnvVarList().size()));
    EXPECT_EQ(database.CountEnvVarsAccepted(none), 0);

    // An empty database: empty tables and counts of 0.
    VSgbDatabase empty;
    ASSERT_EQ(OpenDbc(empty, "BU_:\n", "matching_empty.dbc"), 0);
    std::map<std::string, std::vector<VSignalAd*>> noTable;
    std::map<std::int32_t, std::int32_t> noMap;
    std::set<std::int32_t> noSet;
    empty.CollectMessageSignalsByKey(noTable);
    empty.CollectSignalValueTables(noMap, noSet);
    EXPECT_TRUE(noTable.empty() && noMap.empty() && noSet.empty());
    EXPECT_EQ(empty.CountAttrDefsOfObjectType(10), 0);
    EXPECT_EQ(empty.GetValueTableCount(), 0u);
}

// The runs are 18 dropped foreign keys, 19 dropped primary keys, 20 added primary keys and 18
// added foreign keys, 75 in all. The order matters: a foreign key depends on the primary key it
// refers to, so it has to go first and come back last.
TEST(JetConstraintStatementsTest, DropAndAddTheKeysInFourRuns)
{
    const auto& statements = JetConstraintStatements();
    ASSERT_EQ(statements.size(), 75u);
    // The constraint named by each statement, and what it does to it.
    auto constraintOf = [](const std::string& text) {
        const std::string marker = "CONSTRAINT  ";
        // The name runs up to the next blank. A dropped constraint's statement ends with the name,
        // so find gives npos, the length becomes very large, and substr cuts it at the end of the
        // text.
        const std::size_t at = text.find(marker) + marker.size();
        return text.substr(at, text.find(' ', at) - at);
    };
    std::set<std::string> droppedForeign, droppedPrimary, addedPrimary, addedForeign;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const std::string text = statements[i];
        EXPECT_EQ(text.rfind("ALTER  TABLE  ", 0), 0u);
        const bool adds = i >= 37;
        // The added ones end in one blank, the dropped ones in none.
        EXPECT_EQ(text.back() == ' ', adds);
        EXPECT_NE(text.find(adds ? " ADD  CONSTRAINT  " : " DROP  CONSTRAINT  "), std::string::npos);
        const std::string name = constraintOf(text);
        // The limits are running totals of the four runs: 18, 18 + 19 = 37, 37 + 20 = 57. The
        // result of insert also proves that no name occurs twice within its run.
        if (i < 18)
            EXPECT_TRUE(droppedForeign.insert(name).second && name.rfind("CFK_", 0) == 0) << name;
        else if (i < 37)
            EXPECT_TRUE(droppedPrimary.insert(name).second && name.rfind("CPK_", 0) == 0) << name;
        else if (i < 57)
            EXPECT_TRUE(addedPrimary.insert(name).second && text.find("PRIMARY KEY") != std::string::npos) << name;
        else
            EXPECT_TRUE(addedForeign.insert(name).second && text.find("FOREIGN KEY") != std::string::npos) << name;
    }
    // Comparing sets leaves the order open, so the foreign keys may be added in another order than
    // they were dropped.
    EXPECT_EQ(addedForeign, droppedForeign);
    // Every dropped primary key comes back; the variables' one is added without being dropped.
    std::set<std::string> extra;
    for (const std::string& name : addedPrimary)
        if (!droppedPrimary.count(name))
            extra.insert(name);
    EXPECT_EQ(extra, std::set<std::string> { "CPK_EnvVar" });
    EXPECT_EQ(droppedPrimary.size(), 19u);
    EXPECT_EQ(std::string(statements[0]),
        "ALTER  TABLE  Message                DROP  CONSTRAINT  CFK_Message_Sender");
    EXPECT_EQ(std::string(statements[48]).find("ALTER  TABLE  EnvVar"), 0u);
}

TEST_F(MaintenanceTest, WithoutCommandsTheRebuildAnswers282AndReadsTheTablesAgain)
{
    int dialogs = 0;
    const OleDbErrorsDialogHandler previous
        = SetOleDbErrorsDialogHandler([&dialogs](const OleDbErrorReport&) { ++dialogs; });
    VSgbDatabase database;
    ASSERT_EQ(database.Open(DescribeDataSource(File("jet.dbc")), false).Type(), 0);
    // Sizes are kept instead of adapter pointers because the rebuild reads the tables again, also
    // when it fails, as it does here. An adapter found before the call must not be used after it.
    const std::size_t nodes = database.GetNodeList().size();
    const std::size_t mappings = database.GetMessageSignalList().size();
    ASSERT_GT(nodes, 0u);
    EXPECT_EQ(database.RebuildJetConstraints().Type(), VValidationResult::RuntimeError_Unspecified);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(database.GetNodeList().size(), nodes);
    EXPECT_EQ(database.GetMessageSignalList().size(), mappings);
    EXPECT_NE(database.FindMessage("M1"), nullptr);
    SetOleDbErrorsDialogHandler(previous);
}

} // namespace
} // namespace editor
