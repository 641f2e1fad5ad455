// Matching a second database's signals and value tables, both read from DBC files through the real
// provider.
#include "editor/data/database.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/data_ad_list.h"

#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <set>

#include <map>
#include <string>

namespace editor {
namespace {

const char kThisDbc[] = R"(BU_: N1
VAL_TABLE_ Gear 0 "P" 1 "D" ;
VAL_TABLE_ Lonely 0 "x" ;
BO_ 100 Engine: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N1
 SG_ Rpm : 8|8@1+ (1,0) [0|255] "" N1
BO_ 101 Brake: 8 N1
 SG_ Press : 0|8@1+ (1,0) [0|255] "" N1
VAL_ 100 Speed 0 "Stop" 1 "Go" ;
)";

// Engine again, under another identifier; Rpm has a value table here only.
const char kOtherDbc[] = R"(BU_: N1
VAL_TABLE_ Gear 0 "P" 1 "D" ;
BO_ 200 Engine: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N1
 SG_ Rpm : 8|8@1+ (1,0) [0|255] "" N1
VAL_ 200 Speed 0 "Halt" ;
VAL_ 200 Rpm 0 "Idle" ;
)";

class MatchingTest : public testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_EQ(OpenDbc(own, kThisDbc, "this.dbc"), 0) << ::testing::PrintToString(ui.texts());
        ASSERT_EQ(OpenDbc(other, kOtherDbc, "other.dbc"), 0) << ::testing::PrintToString(ui.texts());
    }

    /// "other name -> own name" of both counterpart maps.
    std::map<std::string, std::string> Counterparts() const
    {
        std::map<std::string, std::string> pairs;
        const_cast<VSgbDatabase&>(own).GetSignalCounterparts().ForEach([&](std::int32_t id, const VSignalAd* signal) {
            pairs["signal " + other.FindSignalByKey({ id, DBSTATUS_S_OK })->GetName()] = signal->GetName();
        });
        for (const auto& [id, table] : const_cast<VSgbDatabase&>(own).GetValueTableCounterparts())
            pairs["table " + other.FindValueTable({ id, DBSTATUS_S_OK })->GetName()] = table->GetName();
        return pairs;
    }

    VSgbDatabase own;
    VSgbDatabase other;
};

// A signal placed in two messages is known once per message; an unplaced one by its name.
TEST_F(MatchingTest, TheSignalKeyMap)
{
    VSignalAd& speed = *own.FindSignal("Speed");
    VMessageAd& brake = *own.FindMessage("Brake");
    own.GetMessageSignalList().AddDataAd(*new VMessageSignalAd(brake, speed, nullptr, own));
    VSignalAd* loose = new VSignalAd(nullptr, own);
    own.GetSignalList().AddDataAd(*loose);
    std::map<std::string, VSignalAd*> map;
    own.BuildSignalCompareMap(map);
    std::map<std::string, std::string> names;
    for (const auto& [key, signal] : map)
        names[key] = signal->GetName();
    const std::map<std::string, std::string> expected
        = { { "Speed#Engine", "Speed" }, { "Rpm#Engine", "Rpm" }, { "Press#Brake", "Press" },
              { "Speed#Brake", "Speed" }, { loose->GetName(), loose->GetName() } };
    EXPECT_EQ(names, expected);
    EXPECT_EQ(map.at("Speed#Brake"), &speed);
}

// By name, Engine pairs across identifiers: its signals, Speed's value table and the unused Gear; Rpm's
// table has no counterpart, since Rpm has none here. By identifier nothing pairs, not even Gear.
TEST_F(MatchingTest, CounterpartsFollowThePairedMessages)
{
    app.Settings().compareMessages = 1;
    own.BuildCounterpartMaps(other);
    const std::string speedTable = other.FindValueTableOfObject(*other.FindSignal("Speed"))->GetName();
    const std::map<std::string, std::string> expected
        = { { "signal Speed", "Speed" }, { "signal Rpm", "Rpm" },
              { "table " + speedTable, own.FindValueTableOfObject(*own.FindSignal("Speed"))->GetName() },
              { "table Gear", "Gear" } };
    EXPECT_EQ(Counterparts(), expected);

    app.Settings().compareMessages = 0;
    own.BuildCounterpartMaps(other);
    EXPECT_TRUE(Counterparts().empty()) << ::testing::PrintToString(Counterparts());
}

// A signal without a table on either side pairs with no table, not even with one whose key is 0
// (0 means none). Speed has a table only here, Rpm only there.
TEST_F(MatchingTest, ASignalWithoutATableOnOneSidePairsNoTableWhateverItsKey)
{
    VSgbDatabase here;
    VSgbDatabase there;
    ASSERT_EQ(OpenDbc(here, "BU_: N1\nBO_ 100 Engine: 8 N1\n SG_ Speed : 0|8@1+ (1,0) [0|255] \"\" N1\n"
                            " SG_ Rpm : 8|8@1+ (1,0) [0|255] \"\" N1\nVAL_ 100 Speed 0 \"Stop\" ;\n",
                  "one_sided_here.dbc"),
        0);
    ASSERT_EQ(OpenDbc(there, "BU_: N1\nBO_ 100 Engine: 8 N1\n SG_ Speed : 0|8@1+ (1,0) [0|255] \"\" N1\n"
                             " SG_ Rpm : 8|8@1+ (1,0) [0|255] \"\" N1\nVAL_ 100 Rpm 0 \"Idle\" ;\n",
                  "one_sided_there.dbc"),
        0);
    VValueTable row;
    row.dbId = { 0, DBSTATUS_S_OK };
    row.name.Set("Zero", DBSTATUS_S_OK);
    here.GetValueTableList().AddDataAd(*new VValueTableAd(row, nullptr, here));
    ASSERT_NE(here.FindValueTable({ 0, DBSTATUS_S_OK }), nullptr);
    app.Settings().compareMessages = 1;
    here.BuildCounterpartMaps(there);
    EXPECT_EQ(here.GetSignalCounterparts().size(), 2u);
    std::map<std::int32_t, std::string> tables;
    for (const auto& [id, table] : here.GetValueTableCounterparts())
        tables[id] = table->GetName();
    EXPECT_TRUE(tables.empty()) << ::testing::PrintToString(tables);
}

// The value tables in use: each signal's own table, and the tables no object uses.
TEST_F(MatchingTest, TheValueTableUsageNamesTheTablesNobodyUses)
{
    std::map<std::int32_t, std::int32_t> tableOfSignal;
    std::set<std::int32_t> unassigned;
    own.BuildValueTableUsage(tableOfSignal, unassigned);
    VValueTableAd* speedTable = own.FindValueTableOfObject(*own.FindSignal("Speed"));
    ASSERT_NE(speedTable, nullptr);
    EXPECT_EQ(tableOfSignal, (std::map<std::int32_t, std::int32_t> {
                                 { own.FindSignal("Speed")->GetDbID()->id, speedTable->GetDbID()->id } }));
    std::set<std::string> unused;
    for (std::int32_t id : unassigned)
        unused.insert(own.FindValueTable({ id, DBSTATUS_S_OK })->GetName());
    EXPECT_EQ(unused, (std::set<std::string> { "Gear", "Lonely" }));
}

TEST(LookupMappedIdTest, AbsentIdsGiveZero)
{
    const std::map<std::int32_t, std::int32_t> map = { { 3, 30 }, { 4, 0 } };
    EXPECT_EQ(VSgbDatabase::LookupMappedId(3, map), 30);
    EXPECT_EQ(VSgbDatabase::LookupMappedId(5, map), 0);
}

} // namespace
} // namespace editor
