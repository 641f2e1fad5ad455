// The column sets of the lists: property columns with stored or default widths, plug-in and attribute
// columns behind them, the message sets that follow the node/transmitted-message table, and the
// ranges of one object type's attribute columns.
#include "editor/viewdata/column_sets.h"

#include "editor/data/attribute_ad.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace editor {
namespace {

constexpr char kColumnBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ BU_ "NodeLevel" INT 0 9;
BA_DEF_ BU_ "NodeOwner" STRING ;
BA_DEF_ BU_ "NodeScale" FLOAT 0 1;
BA_DEF_DEF_ "NodeLevel" 1;
BA_DEF_DEF_ "NodeOwner" "";
BA_DEF_DEF_ "NodeScale" 0;
)";

std::vector<int> WidthsOf(const VSgbColumnTitles& titles)
{
    std::vector<int> widths;
    for (const VSgbColumnTitle& title : titles)
        widths.push_back(title.width);
    return widths;
}

std::vector<std::string> NamesOf(const VSgbColumnTitles& titles)
{
    std::vector<std::string> names;
    for (const VSgbColumnTitle& title : titles)
        names.push_back(title.title);
    return names;
}

class ColumnSetsTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kColumnBody, "columns.dbc");
    }
};

TEST_F(ColumnSetsTest, NetworkSetWithEmptyStoredWidths)
{
    VSgbColumnTitles titles;
    BuildListColumns(VSgbColumnSet::Network, *document, titles);
    // Node/network relations carry no definitions here; the node's three follow: integer, string, float.
    EXPECT_EQ(WidthsOf(titles), (std::vector<int> { 250, 250, 55, 150, 50, 100, 50 }));
    EXPECT_EQ(NamesOf(titles), (std::vector<std::string> { "Node", "Network", "Address", "Comment", "NodeLevel",
                                   "NodeOwner", "NodeScale" }));
}

TEST_F(ColumnSetsTest, ShortStoredWidthsLeaveTheRestUnknownAndPlugInsAtTheirDefault)
{
    VSgbColumnTitles titles;
    std::vector<int> stored { 300, 40 };
    BuildPropertyColumns(VSgbColumnSet::Signals, db(), titles, stored);
    document->GetUserInfos().GetColumnManager(4)->AddPlugInColumn("Extra", false);
    document->GetUserInfos().GetColumnManager(4)->AddPlugInColumn("More", false);
    EXPECT_EQ(AddPlugInColumns(*document, titles, stored, 4), 2);
    std::vector<int> expected { 300, 40 };
    expected.resize(12, -1);
    expected.push_back(100);
    expected.push_back(100);
    EXPECT_EQ(WidthsOf(titles), expected);
    EXPECT_EQ(titles[12].title, "Extra");
    EXPECT_EQ(AddPlugInColumns(*document, titles, stored, 20), 0);
}

TEST_F(ColumnSetsTest, MessageSetsFollowTheRelationTable)
{
    struct Case
    {
        VSgbColumnSet set;
        bool relationTable;
        int count;
    };
    const Case cases[] = {
        { VSgbColumnSet::NetworkTxMessages, true, 9 },
        { VSgbColumnSet::NetworkTxMessages, false, 8 },
        { VSgbColumnSet::NodeTxMessages, true, 8 },
        { VSgbColumnSet::NodeTxMessages, false, 7 },
    };
    const bool had = db().HasNodeTxMsgTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        db().HasNodeTxMsgTable() = c.relationTable;
        EXPECT_EQ(CountPropertyColumns(c.set, db()), c.count);
        VSgbColumnTitles titles;
        std::vector<int> stored;
        BuildPropertyColumns(c.set, db(), titles, stored);
        ASSERT_EQ(static_cast<int>(titles.size()), c.count);
        EXPECT_EQ(titles[1].title, c.relationTable ? "Node" : "ID");
        const std::vector<int> types = c.relationTable ? std::vector<int> { 35, 8 } : std::vector<int> { 8 };
        EXPECT_EQ(ListAttrObjectTypes(c.set, db()), types);
    }
    db().HasNodeTxMsgTable() = had;
}

TEST_F(ColumnSetsTest, SignalListsEndWithAMessageIdWithoutDefault)
{
    for (VSgbColumnSet set : { VSgbColumnSet::NetworkTxSignals, VSgbColumnSet::NodeRxSignals, VSgbColumnSet::NodeTxSignals }) {
        VSgbColumnTitles titles;
        std::vector<int> stored;
        BuildPropertyColumns(set, db(), titles, stored);
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles.back().title, "Message ID");
        EXPECT_EQ(titles.back().width, -1);
        EXPECT_EQ(stored.size(), titles.size() - 1);
    }
    EXPECT_EQ(CountPropertyColumns(VSgbColumnSet::NetworkTxSignals, db()), 17);
    EXPECT_EQ(CountPropertyColumns(VSgbColumnSet::NodeRxSignals, db()), 16);
    EXPECT_EQ(CountPropertyColumns(VSgbColumnSet::Signals, db()), 12);
    EXPECT_EQ(CountPropertyColumns(VSgbColumnSet::EnvVar, db()), 11);
}

TEST_F(ColumnSetsTest, AttributeDefinitionColumnsByListKind)
{
    const std::map<int, std::size_t> cases { { 5, 2 }, { 15, 3 }, { 25, 6 }, { 30, 7 } };
    for (const auto& [listKind, count] : cases) {
        SCOPED_TRACE(listKind);
        VSgbColumnTitles titles;
        std::vector<int> stored;
        BuildPropertyColumns(VSgbColumnSet::AttrDefs, db(), titles, stored, listKind);
        EXPECT_EQ(titles.size(), count);
        EXPECT_EQ(stored.size(), 7u);
    }
}

TEST_F(ColumnSetsTest, AttributeColumnsOnlyAboveListKindTen)
{
    for (int listKind : { 10, 11 }) {
        VSgbColumnTitles titles;
        AddAttrDefColumns(db(), 6, titles, 0, {}, listKind);
        EXPECT_EQ(titles.size(), listKind == 10 ? 0u : 3u);
    }
    EXPECT_EQ(CountListAttrDefs(VSgbColumnSet::Network, db()), 3);
    EXPECT_EQ(CountListAttrDefs(VSgbColumnSet::Signals, db()), 0);
}

TEST_F(ColumnSetsTest, StoredWidthsGoToTheSetsManager)
{
    VSgbColumnManager& manager = ListColumnManager(VSgbColumnSet::Network, *document);
    std::vector<int> defaults = GetDefaultColumnWidths(VSgbColumnSet::Network, db());
    defaults.resize(7, 60);
    manager.Setup(7, {}, defaults);
    StoreListColumnWidths(VSgbColumnSet::Network, *document, { 111, 222 });
    VSgbColumnTitles titles;
    BuildListColumns(VSgbColumnSet::Network, *document, titles);
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0].width, 111);
    EXPECT_EQ(titles[1].width, 222);
}

/// A database that reports a given number of definitions per object type.
class CountingDatabase : public VSgbDatabase
{
public:
    std::vector<VAttrDefAd*> CollectAttrDefsOfObjectType(int objectType) const override
    {
        const auto found = counts.find(objectType);
        return std::vector<VAttrDefAd*>(found == counts.end() ? 0 : found->second, nullptr);
    }
    std::map<int, std::size_t> counts;
};

TEST(ColumnRangeTest, RangesOfTheReceivedSignalsAttributeTypes)
{
    CountingDatabase database;
    database.counts = { { 33, 2 }, { 7, 1 }, { 9, 0 }, { 10, 3 } };
    struct Case
    {
        int type;
        int begin;
        int end;
    };
    for (const Case& c : { Case { 33, 16, 18 }, Case { 7, 18, 19 }, Case { 9, 19, 19 }, Case { 10, 19, 22 } }) {
        SCOPED_TRACE(c.type);
        int begin = -1;
        int end = -1;
        GetAttrColumnRange(VSgbColumnSet::NodeRxSignals, database, c.type, 16, begin, end);
        EXPECT_EQ(begin, c.begin);
        EXPECT_EQ(end, c.end);
    }
    platform::ui::ScriptedUi ui;
    int begin = -1;
    int end = -1;
    EXPECT_THROW(GetAttrColumnRange(VSgbColumnSet::NodeRxSignals, database, 2, 16, begin, end), VSgbAssertException);
    EXPECT_EQ(begin, 19);
    EXPECT_EQ(end, 22);
}

} // namespace
} // namespace editor
