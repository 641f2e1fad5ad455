/*
 * Checks the table of column sets, the lookup by type number and the calls that work on all sets
 * at once, with no document behind them. Some tests compare against lists written out here, so a
 * change to the table has to be repeated in them. The storage test goes from Setup through
 * SaveLayouts to LoadLayouts in a second object and clears the registry itself, as there is no
 * fixture.
 */
#include "editor/userinfo/user_infos.h"

#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace editor {
namespace {

namespace reg = platform::registry;

TEST(UserInfos, EveryTypeNumberFindsItsSet)
{
    // The callback turns the type number into a name, so the names of a manager reveal which
    // number it was built for.
    VSgbUserInfos infos(nullptr, [](int type) { return std::vector<std::string> { "T" + std::to_string(type) }; });
    std::set<VSgbColumnManager*> seen;
    for (const VSgbColumnSetInfo& set : ColumnSets()) {
        SCOPED_TRACE(set.name);
        VSgbColumnManager* manager = infos.GetColumnManager(set.typeNumber);
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetName(), set.name);
        EXPECT_EQ(manager->GetFixedColumnNames(), std::vector<std::string> { "T" + std::to_string(set.typeNumber) });
        seen.insert(manager);
    }
    // Pointers are collected in a set, so two type numbers sharing a manager would leave it short
    // of the table size.
    EXPECT_EQ(seen.size(), kColumnSetCount);
    // 1009 and 5 lie within the range of known numbers but have no row, so the lookup meets an
    // empty entry here and not its range check.
    EXPECT_EQ(infos.GetColumnManager(1009), nullptr);
    EXPECT_EQ(infos.GetColumnManager(5), nullptr);
    EXPECT_EQ(infos.GetColumnManager(10)->GetName(), "mViewSignalColMan");
    EXPECT_EQ(infos.GetColumnManager(1022)->GetName(), "mViewAttrDefsColMan");
}

// Each object list and sheet keeps its columns in the set of its own view type; no other type
// number has a set.
TEST(UserInfos, TheSetOfEachViewType)
{
    VSgbUserInfos infos(nullptr);
    const std::vector<std::pair<int, const char*>> sets = {
        { 1000, "mViewVehiclesColMan" }, { 0, "mViewVehicleColMan" }, { 1008, "mViewVehicleNetworksColMan" }, { 1, "mViewVehicleNetworkColMan" },
        { 1028, "mViewVehicleNetworkTxMessagesColMan" }, { 1029, "mViewVehicleNetworkSignalsColMan" },
        { 13, "mViewVehicleControlUnitColMan" }, { 1010, "mViewVehicleGatewaysColMan" },
        { 1027, "mViewVehicleGatewaySignalsColMan" }, { 1001, "mViewNetworksColMan" }, { 2, "mViewNetworkColMan" },
        { 1011, "mViewNetworkTxMessagesColMan" }, { 1012, "mViewNetworkTxSignalsColMan" },
        { 1013, "mViewNetworkNodeGroupColMan" }, { 1002, "mViewControlUnitsColMan" }, { 4, "mViewControlUnitColMan" },
        { 1003, "mViewEnvVarsColMan" }, { 20, "mViewEnvVarColMan" }, { 1004, "mViewNodeGroupsColMan" },
        { 14, "mViewNodeGroupColMan" }, { 1005, "mViewNodesColMan" }, { 6, "mViewNodeColMan" },
        { 1015, "mViewNodeTxMessagesColMan" }, { 35, "mViewNodeTxMsgColMan" }, { 1019, "mViewNodeTxSignalsColMan" },
        { 1020, "mViewNodeRxSignalsColMan" }, { 7, "mViewNodeRxSignalColMan" }, { 1024, "mViewNodeTxSigsColMan" },
        { 1025, "mViewNodeRxSigsColMan" }, { 1006, "mViewMessagesColMan" }, { 8, "mViewMessageColMan" },
        { 9, "mViewMessageSignalColMan" }, { 1007, "mViewSignalsColMan" }, { 10, "mViewSignalColMan" },
        { 1021, "mViewValueTablesColMan" }, { 1022, "mViewAttrDefsColMan" },
    };
    std::map<int, std::string> expected(sets.begin(), sets.end());
    // The map drops a repeated type number silently; equal sizes prove that the list above has
    // none.
    ASSERT_EQ(expected.size(), sets.size());
    // Starts below zero and ends above 1029, the highest number in the table, to cover both ends
    // of the lookup and the gaps between.
    for (int type = -2; type <= 1100; ++type) {
        SCOPED_TRACE(type);
        const VSgbColumnManager* manager = infos.GetColumnManager(type);
        const auto found = expected.find(type);
        EXPECT_EQ(manager ? manager->GetName() : std::string("(none)"),
            found == expected.end() ? std::string("(none)") : found->second);
    }
}

TEST(UserInfos, AllManagersInTheirOrder)
{
    VSgbUserInfos infos(nullptr);
    std::vector<std::string> names;
    for (const VSgbColumnManager* manager : infos.GetAllColumnManagers())
        names.push_back(manager->GetName());
    // This is not the table order: the sets of types 9, 7 and 10 come last, behind the attribute
    // definitions.
    EXPECT_EQ(names,
        (std::vector<std::string> { "mViewVehiclesColMan", "mViewVehicleColMan", "mViewVehicleNetworksColMan",
            "mViewVehicleNetworkColMan", "mViewVehicleNetworkTxMessagesColMan", "mViewVehicleNetworkSignalsColMan",
            "mViewVehicleControlUnitColMan", "mViewVehicleGatewaysColMan", "mViewVehicleGatewaySignalsColMan",
            "mViewNetworksColMan", "mViewNetworkColMan", "mViewNetworkTxMessagesColMan",
            "mViewNetworkTxSignalsColMan", "mViewNetworkNodeGroupColMan", "mViewControlUnitsColMan",
            "mViewControlUnitColMan", "mViewEnvVarsColMan", "mViewEnvVarColMan", "mViewNodeGroupsColMan",
            "mViewNodeGroupColMan", "mViewNodesColMan", "mViewNodeColMan", "mViewNodeTxMessagesColMan",
            "mViewNodeTxMsgColMan", "mViewNodeTxSignalsColMan", "mViewNodeRxSignalsColMan",
            "mViewNodeTxSigsColMan", "mViewNodeRxSigsColMan", "mViewMessagesColMan", "mViewMessageColMan",
            "mViewSignalsColMan", "mViewValueTablesColMan", "mViewAttrDefsColMan", "mViewMessageSignalColMan",
            "mViewNodeRxSignalColMan", "mViewSignalColMan" }));
}

TEST(UserInfos, AttributeColumnEverywhere)
{
    VSgbUserInfos infos(nullptr);
    std::vector<int> widths = { 10, 10, 10 };
    // Two fixed columns and one for definition 5. Sets that are not set up here have no such
    // column and do not count in the combined answers.
    infos.GetColumnManager(1006)->Setup(3, { 5 }, widths);
    widths = { 10, 10 };
    infos.GetColumnManager(1007)->Setup(2, { 5 }, widths);
    EXPECT_EQ(infos.GetAttributeColumnVisibilityEverywhere(5), 1);
    EXPECT_EQ(infos.GetAttributeColumnVisibilityEverywhere(6), -1);

    infos.GetColumnManager(1007)->HideAttributeColumn(5, false);
    // Visible in one set and hidden in the other gives 2, the mixed answer.
    EXPECT_EQ(infos.GetAttributeColumnVisibilityEverywhere(5), 2);
    EXPECT_FALSE(infos.IsAttributeColumnHiddenByCategoryAnywhere(5));

    infos.HideAttributeColumnEverywhere(5, true);
    EXPECT_EQ(infos.GetAttributeColumnVisibilityEverywhere(5), 0);
    EXPECT_TRUE(infos.IsAttributeColumnHiddenByCategoryAnywhere(5));

    // Hidden by category: showing everywhere leaves the columns hidden.
    infos.ShowAttributeColumnEverywhere(5);
    // The column of 1007 was first hidden without a category. Had it not taken on the category
    // flag, it would show again and the answer would be 2.
    EXPECT_EQ(infos.GetAttributeColumnVisibilityEverywhere(5), 0);
}

TEST(UserInfos, LayoutFileAndStoredSets)
{
    EXPECT_EQ(VSgbUserInfos::LayoutFileOf("/data/engine.dbc"), "/data/engine.ini");
    // The dot belongs to the folder name, so nothing is cut and the extension is only added.
    EXPECT_EQ(VSgbUserInfos::LayoutFileOf("/data.v2/engine"), "/data.v2/engine.ini");
    EXPECT_EQ(VSgbUserInfos::LayoutFileOf("engine.dbc"), "engine.ini");
    EXPECT_EQ(VSgbUserInfos::LayoutFileOf("C:\\data.v2\\engine"), "C:\\data.v2\\engine.ini");
    EXPECT_EQ(VSgbUserInfos::LayoutFileOf("engine"), "engine.ini");

    reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
    VSgbAppSettings app;
    // The save and load calls name no storage; with these settings the layouts go to the registry,
    // as the reads below show. The pointer to this local object is withdrawn before the test ends.
    SetEditorAppSettings(&app);
    {
        // This object is gone before the reads, so the second one can get its widths only from
        // storage.
        VSgbUserInfos infos(nullptr);
        std::vector<int> widths = { 30, 40 };
        infos.GetColumnManager(1006)->Setup(2, {}, widths);
        infos.GetColumnManager(9)->Setup(2, {}, widths);
        infos.SaveLayouts("/data/engine.dbc");
    }
    EXPECT_EQ(ReadLayoutValue("View_Messages", "COLUMNWIDTHS", {}, false), "30,40,");
    EXPECT_EQ(ReadLayoutValue("View_Vehicles", "COLUMNWIDTHS", {}, false), "");

    VSgbUserInfos back(nullptr);
    back.LoadLayouts("/data/engine.dbc");
    EXPECT_EQ(back.GetColumnManager(1006)->GetColumns(), (std::vector<int> { 30, 40 }));
    // Set 9 was given the same widths before saving, but it has no section, and both SaveLayouts
    // and LoadLayouts pass over it.
    EXPECT_TRUE(back.GetColumnManager(9)->GetColumns().empty());
    SetEditorAppSettings(nullptr);
    reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
}

} // namespace
} // namespace editor
