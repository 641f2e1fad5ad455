// The column sets of the lists: property columns with stored or default widths, plug-in and attribute
// columns behind them, the message sets that follow the node/transmitted-message table, and the
// ranges of one object type's attribute columns.
#include "editor/viewdata/column_sets.h"

#include "editor/data/attribute_ad.h"
#include "editor/shell/assertion.h"
#include "editor/userinfo/column_manager.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace editor {
namespace {

// One sender, one message and one signal, plus three node attributes of different kinds. The node
// definitions are the sole ones in the body, so a set that shows node attributes gains exactly
// three columns and the signal sets gain none. Adding a definition here shifts the expected counts
// and widths in the tests that open this body.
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

// Keeps the column order and passes -1 through unchanged, so a column without a known width shows
// up in the comparison.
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
    // The base fixture is set up before the body is opened. gtest runs this for each test, so a
    // test works on a newly opened document whatever columns or widths an earlier one added.
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kColumnBody, "columns.dbc");
    }
};

TEST_F(ColumnSetsTest, NetworkSetWithEmptyStoredWidths)
{
    VSgbColumnTitles titles;
    // With no widths stored, the four property columns take their defaults (250, 250, 55, 150).
    // The attribute columns are appended after them: 50 for the integer, 100 for the string, 50
    // for the float.
    BuildListColumns(VSgbColumnSet::Network, *document, titles);
    // Node/network relations carry no definitions here; the node's three follow: integer, string, float.
    EXPECT_EQ(WidthsOf(titles), (std::vector<int> { 250, 250, 55, 150, 50, 100, 50 }));
    EXPECT_EQ(NamesOf(titles), (std::vector<std::string> { "Node", "Network", "Address", "Comment", "NodeLevel",
                                   "NodeOwner", "NodeScale" }));
}

// Each list keeps its column widths under a number of its own, and starts from its own defaults.
TEST_F(ColumnSetsTest, EachListHasItsOwnWidthStoreAndDefaults)
{
    struct Case
    {
        VSgbColumnSet set;
        int store;
    };
    const Case cases[] = { { VSgbColumnSet::Network, 2 }, { VSgbColumnSet::ControlUnit, 4 },
        { VSgbColumnSet::NetworkTxMessages, 1011 }, { VSgbColumnSet::NodeTxMessages, 1015 },
        { VSgbColumnSet::NetworkTxSignals, 1012 }, { VSgbColumnSet::NodeRxSignals, 1020 },
        { VSgbColumnSet::NodeTxSignals, 1019 }, { VSgbColumnSet::NodeRxSigs, 1025 }, { VSgbColumnSet::NodeTxSigs, 1024 },
        { VSgbColumnSet::Signals, 1007 }, { VSgbColumnSet::EnvVar, 20 }, { VSgbColumnSet::AttrDefs, 1022 },
        { VSgbColumnSet::Networks, 1001 }, { VSgbColumnSet::ControlUnits, 1002 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        // Compares addresses, not contents: two managers that happen to hold equal widths would
        // not pass. The set has to resolve to the very object kept under that number.
        EXPECT_EQ(&ListColumnManager(c.set, *document), document->GetUserInfos().GetColumnManager(c.store));
    }
    struct Defaults
    {
        VSgbColumnSet set;
        std::vector<std::string> names;
        std::vector<int> widths;
    };
    const Defaults defaults[] = {
        { VSgbColumnSet::ControlUnit, { "Node", "ECU", "Address", "Comment" }, { 250, 250, 55, 150 } },
        { VSgbColumnSet::Networks, { "Name", "Protocol", "Baud Rate", "Comment" }, { 250, 100, 50, 150 } },
        { VSgbColumnSet::ControlUnits, { "Name", "Comment" }, { 250, 150 } },
    };
    for (const Defaults& d : defaults) {
        SCOPED_TRACE(d.names.front() + " " + d.names.back() + std::to_string(d.names.size()));
        EXPECT_EQ(GetDefaultColumnWidths(d.set, db()), d.widths);
        VSgbColumnTitles titles;
        // Goes in empty, which asks for the defaults; the call also fills it with them. A vector
        // that already holds widths is taken as it is.
        std::vector<int> stored;
        BuildPropertyColumns(d.set, db(), titles, stored);
        EXPECT_EQ(NamesOf(titles), d.names);
        EXPECT_EQ(WidthsOf(titles), d.widths);
    }    // The default widths of the other lists (this file has the node/transmitted-message table).
    // The expected widths of the two sent-message sets below include the column that exists only
    // with this table, so the test stops here if the table is absent.
    ASSERT_TRUE(db().HasNodeTxMsgTable());
    // The eleven widths that the signal sets share at their end; the sets differ only in the
    // columns before them. For the received signals, 4 + 11 gives 15 defaults for 16 columns,
    // because the closing message ID column has none.
    const std::vector<int> tail { 50, 100, 100, 50, 50, 50, 50, 50, 100, 100, 150 };
    // Takes the head by value, so the shared tail is appended to a copy.
    const auto withTail = [&tail](std::vector<int> head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::pair<VSgbColumnSet, std::vector<int>> widths[] = {
        { VSgbColumnSet::Network, { 250, 250, 55, 150 } },
        { VSgbColumnSet::NetworkTxMessages, { 250, 250, 55, 100, 50, 100, 50, 100, 150 } },
        { VSgbColumnSet::NodeTxMessages, { 250, 250, 55, 100, 50, 100, 50, 150 } },
        { VSgbColumnSet::NetworkTxSignals, withTail({ 250, 250, 100, 50, 100 }) },
        { VSgbColumnSet::NodeRxSignals, withTail({ 250, 250, 100, 50 }) },
        { VSgbColumnSet::NodeTxSignals, withTail({ 250, 250, 100, 50 }) },
        { VSgbColumnSet::NodeRxSigs, withTail({ 250, 250 }) },
        { VSgbColumnSet::NodeTxSigs, withTail({ 250, 250 }) },
        { VSgbColumnSet::Signals, withTail({ 250 }) },
        { VSgbColumnSet::EnvVar, { 250, 250, 100, 100, 50, 50, 50, 50, 100, 100, 150 } },
        { VSgbColumnSet::AttrDefs, { 250, 100, 100, 50, 50, 100, 150 } },
    };
    for (const auto& [set, expected] : widths) {
        SCOPED_TRACE(static_cast<int>(set));
        EXPECT_EQ(GetDefaultColumnWidths(set, db()), expected);
    }
}

TEST_F(ColumnSetsTest, ShortStoredWidthsLeaveTheRestUnknownAndPlugInsAtTheirDefault)
{
    VSgbColumnTitles titles;
    // Two widths for a set of twelve property columns. As the vector is not empty, no defaults are
    // filled in: columns 0 and 1 get 300 and 40, columns 2 to 11 get -1.
    std::vector<int> stored { 300, 40 };
    BuildPropertyColumns(VSgbColumnSet::Signals, db(), titles, stored);
    // The plug-in type is passed to AddPlugInColumns separately from the set, so columns
    // registered under type 4 can be appended to the signal titles here.
    document->GetUserInfos().GetColumnManager(4)->AddPlugInColumn("Extra", false);
    document->GetUserInfos().GetColumnManager(4)->AddPlugInColumn("More", false);
    EXPECT_EQ(AddPlugInColumns(*document, titles, stored, 4), 2);
    std::vector<int> expected { 300, 40 };
    // Twelve property columns in all, then the two plug-in columns at 100 each. The plug-in
    // columns start at index 12, past the end of the stored widths, and still get a real width
    // instead of -1.
    expected.resize(12, -1);
    expected.push_back(100);
    expected.push_back(100);
    EXPECT_EQ(WidthsOf(titles), expected);
    EXPECT_EQ(titles[12].title, "Extra");
    // Nothing was registered under type 20, so the call reports zero added columns.
    EXPECT_EQ(AddPlugInColumns(*document, titles, stored, 20), 0);
}

// Each list offers the plug-in columns of its own object type only (the sent messages those of the
// node-sends-message relation, or of the message without that table); the single object's sets
// offer none.
TEST_F(ColumnSetsTest, EachListOffersThePlugInColumnsOfItsObjectType)
{
    // the direct node-signal links (33, 34) keep no column set of their own
    EXPECT_EQ(document->GetUserInfos().GetColumnManager(33), nullptr);
    EXPECT_EQ(document->GetUserInfos().GetColumnManager(34), nullptr);
    // Each name carries the number of its type, so a column that turns up in the wrong list also
    // tells where it came from.
    for (int type : { 2, 4, 7, 8, 9, 10, 35 }) {
        VSgbColumnManager* manager = document->GetUserInfos().GetColumnManager(type);
        ASSERT_NE(manager, nullptr) << type;
        manager->AddPlugInColumn("Plug" + std::to_string(type), false);
    }
    struct Case
    {
        VSgbColumnSet set;
        const char* plugIn;
    };
    // A null name means that no plug-in column may appear. Both sent-message sets expect type 35
    // here because the relation table is present; the case without it follows below.
    const Case cases[] = {
        { VSgbColumnSet::NetworkTxMessages, "Plug35" },
        { VSgbColumnSet::NodeTxMessages, "Plug35" },
        { VSgbColumnSet::NetworkTxSignals, "Plug9" },
        { VSgbColumnSet::NodeTxSignals, "Plug9" },
        { VSgbColumnSet::NodeRxSignals, "Plug7" },
        { VSgbColumnSet::NodeTxSigs, nullptr },
        { VSgbColumnSet::NodeRxSigs, nullptr },
        { VSgbColumnSet::Signals, "Plug10" },
        { VSgbColumnSet::Networks, "Plug2" },
        { VSgbColumnSet::ControlUnits, "Plug4" },
        { VSgbColumnSet::Network, nullptr },
        { VSgbColumnSet::ControlUnit, nullptr },
        { VSgbColumnSet::EnvVar, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.set));
        VSgbColumnTitles titles;
        BuildListColumns(c.set, *document, titles);
        std::vector<std::string> plugIns;
        // rfind with position 0 matches only at the start of the name, so this picks out the
        // plug-in columns and passes over property and attribute columns such as "NodeLevel".
        for (const std::string& name : NamesOf(titles))
            if (name.rfind("Plug", 0) == 0)
                plugIns.push_back(name);
        // The whole vector is compared, so a column from a second type or a repeated one fails as
        // well as a missing one.
        EXPECT_EQ(plugIns, c.plugIn ? std::vector<std::string> { c.plugIn } : std::vector<std::string> {});
    }
    ASSERT_TRUE(db().HasNodeTxMsgTable());
    // The accessor returns a reference, so the flag can be switched off in place. The lists are
    // built anew afterwards and must move from the relation's columns to those of the message,
    // type 8.
    db().HasNodeTxMsgTable() = false;
    for (VSgbColumnSet set : { VSgbColumnSet::NetworkTxMessages, VSgbColumnSet::NodeTxMessages }) {
        SCOPED_TRACE(static_cast<int>(set));
        VSgbColumnTitles titles;
        BuildListColumns(set, *document, titles);
        const std::vector<std::string> names = NamesOf(titles);
        EXPECT_EQ(std::count(names.begin(), names.end(), "Plug8"), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), "Plug35"), 0);
    }
    db().HasNodeTxMsgTable() = true;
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
    // The flag belongs to the database the fixture opened, so its value is kept and put back after
    // the loop.
    const bool had = db().HasNodeTxMsgTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        db().HasNodeTxMsgTable() = c.relationTable;
        EXPECT_EQ(CountPropertyColumns(c.set, db()), c.count);
        VSgbColumnTitles titles;
        // Has to be a new vector in each round: the call fills it with defaults, and in the next
        // round those would count as stored widths of another set.
        std::vector<int> stored;
        BuildPropertyColumns(c.set, db(), titles, stored);
        ASSERT_EQ(static_cast<int>(titles.size()), c.count);
        // The relation table adds a "Node" column at index 1 and moves the rest one place on. That
        // accounts for the counts of 9 against 8 and 8 against 7; without the table "ID" stands
        // there.
        EXPECT_EQ(titles[1].title, c.relationTable ? "Node" : "ID");
        // The order matters, since the attribute columns follow it: the relation's definitions
        // (35) come before those of the message (8).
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
        // The defaults filled in are one short of the titles, and that missing entry is what
        // leaves the last column at -1. For the network's sent signals that is 16 widths for 17
        // columns.
        EXPECT_EQ(stored.size(), titles.size() - 1);
    }
    // The count includes the message ID column without a default: 5 + 11 + 1 = 17, and 4 + 11 + 1
    // = 16 for the received signals. The plain signal list has no such column and stays at 1 + 11
    // = 12.
    EXPECT_EQ(CountPropertyColumns(VSgbColumnSet::NetworkTxSignals, db()), 17);
    EXPECT_EQ(CountPropertyColumns(VSgbColumnSet::NodeRxSignals, db()), 16);
    EXPECT_EQ(CountPropertyColumns(VSgbColumnSet::Signals, db()), 12);
    EXPECT_EQ(CountPropertyColumns(VSgbColumnSet::EnvVar, db()), 11);
}

TEST_F(ColumnSetsTest, AttributeDefinitionColumnsByListKind)
{
    // Maps a list kind to the number of columns shown, which grows with the kind. Only these four
    // values are pinned down, not the exact kinds at which a column is added.
    const std::map<int, std::size_t> cases { { 5, 2 }, { 15, 3 }, { 25, 6 }, { 30, 7 } };
    for (const auto& [listKind, count] : cases) {
        SCOPED_TRACE(listKind);
        VSgbColumnTitles titles;
        std::vector<int> stored;
        BuildPropertyColumns(VSgbColumnSet::AttrDefs, db(), titles, stored, listKind);
        EXPECT_EQ(titles.size(), count);
        // All seven defaults are filled in even when only two columns are shown, so the two
        // vectors cannot be assumed to have the same length.
        EXPECT_EQ(stored.size(), 7u);
    }
}

TEST_F(ColumnSetsTest, AttributeColumnsOnlyAboveListKindTen)
{
    // The two kinds on either side of the limit: 10 still adds nothing, 11 adds all three node
    // definitions.
    for (int listKind : { 10, 11 }) {
        VSgbColumnTitles titles;
        AddAttrDefColumns(db(), 6, titles, 0, {}, listKind);
        EXPECT_EQ(titles.size(), listKind == 10 ? 0u : 3u);
    }
    // The sum over the set's object types: relation type 3 has no definitions and node type 6 has
    // three. The signal list asks only for type 10, which has none in this body.
    EXPECT_EQ(CountListAttrDefs(VSgbColumnSet::Network, db()), 3);
    EXPECT_EQ(CountListAttrDefs(VSgbColumnSet::Signals, db()), 0);
}

TEST_F(ColumnSetsTest, StoredWidthsGoToTheSetsManager)
{
    VSgbColumnManager& manager = ListColumnManager(VSgbColumnSet::Network, *document);
    std::vector<int> defaults = GetDefaultColumnWidths(VSgbColumnSet::Network, db());
    defaults.resize(7, 60);
    // Four property and three attribute columns make seven, so the manager is set up for the full
    // list before two widths are stored into it.
    manager.Setup(7, {}, defaults);
    StoreListColumnWidths(VSgbColumnSet::Network, *document, { 111, 222 });
    VSgbColumnTitles titles;
    BuildListColumns(VSgbColumnSet::Network, *document, titles);
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0].width, 111);
    EXPECT_EQ(titles[1].width, 222);
}

TEST_F(ColumnSetsTest, TheNodeSignalListHasItsOwnSetWithTheNodeSetsWidths)
{
    VSgbColumnTitles defaults;
    // Built before anything is stored, so these are the defaults, with -1 for the message ID at
    // the end.
    BuildNodeSignalListColumns(*document, defaults);
    EXPECT_EQ(GetNodeSignalListColumnCount(), 16);
    ASSERT_EQ(defaults.size(), 16u) << "no plug-in columns and no definitions of the five blocks here";
    EXPECT_EQ(NamesOf(defaults),
        (std::vector<std::string> { "Name", "Message", "Multiplexing/Group", "Startbit", "Length [Bit]", "Byte Order",
            "Value Type", "Initial Value", "Factor", "Offset", "Minimum", "Maximum", "Unit", "Value Table", "Comment",
            "Message ID" }));
    EXPECT_EQ(WidthsOf(defaults),
        (std::vector<int> { 250, 250, 100, 50, 50, 100, 100, 50, 50, 50, 50, 50, 100, 100, 150, -1 }));
    // Plug-in columns of the received list's type do not reach this list.
    document->GetUserInfos().GetColumnManager(7)->AddPlugInColumn("Extra", false);

    // Widths stored for the node set are this list's; those of the received-signal list are not.
    VSgbColumnManager& nodeSet = NodeSignalListColumnManager(*document);
    EXPECT_EQ(&nodeSet, document->GetUserInfos().GetColumnManager(6));
    std::vector<int> widths(16, 70);
    nodeSet.Setup(16, {}, widths);
    // Replaces the first two of the sixteen widths and leaves the others at 70, which is why
    // column 2 is checked below.
    StoreNodeSignalListColumnWidths(*document, { 120, 130 });
    VSgbColumnManager& received = ListColumnManager(VSgbColumnSet::NodeRxSignals, *document);
    std::vector<int> others(16, 80);
    received.Setup(16, {}, others);
    // Values that occur nowhere else in this test: if the list read the received-signal manager,
    // its first columns would show 7, 8 and 9 instead of 120, 130 and 70.
    StoreListColumnWidths(VSgbColumnSet::NodeRxSignals, *document, { 7, 8, 9 });
    VSgbColumnTitles titles;
    BuildNodeSignalListColumns(*document, titles);
    // Still sixteen, although type 7 has gained a plug-in column in the meantime.
    ASSERT_EQ(titles.size(), 16u);
    EXPECT_EQ(titles[0].width, 120);
    EXPECT_EQ(titles[1].width, 130);
    EXPECT_EQ(titles[2].width, 70);
}

/// A database that reports a given number of definitions per object type.
class CountingDatabase : public VSgbDatabase
{
public:
    // The entries are null, so only the size of the result may be used. That is enough for counts
    // and column ranges, but a function that reads the definitions cannot be tested with this
    // class.
    std::vector<VAttrDefAd*> CollectAttrDefsOfObjectType(int objectType) const override
    {
        const auto found = counts.find(objectType);
        return std::vector<VAttrDefAd*>(found == counts.end() ? 0 : found->second, nullptr);
    }
    // Filled directly by the tests. An object type that is left out has no definitions.
    std::map<int, std::size_t> counts;
};

TEST(ColumnRangeTest, TheSignalListsShowTheAttributesOfTheirObjectTypesInOrder)
{
    // Left without any counts: the object types of a set are fixed by the set and do not depend on
    // whether definitions exist.
    CountingDatabase database;
    struct Case
    {
        VSgbColumnSet set;
        std::vector<int> types;
    };
    // The order is part of the expectation, because the attribute blocks stand side by side in it.
    // The two sent-message sets are absent here, as their types depend on the relation table and
    // are checked with it above.
    const std::vector<Case> cases = {
        { VSgbColumnSet::NodeRxSignals, { 33, 7, 9, 10 } },
        { VSgbColumnSet::NodeTxSignals, { 34, 9, 10 } },
        { VSgbColumnSet::NetworkTxSignals, { 9, 10 } },
        { VSgbColumnSet::Network, { 3, 6 } },
        { VSgbColumnSet::NodeTxSigs, { 34, 10 } },
        { VSgbColumnSet::NodeRxSigs, { 33, 10 } },
        { VSgbColumnSet::Signals, { 10 } },
        { VSgbColumnSet::ControlUnit, { 5, 6 } },
        { VSgbColumnSet::EnvVar, { 21, 20 } },
        { VSgbColumnSet::AttrDefs, {} },
        { VSgbColumnSet::Networks, { 2 } },
        { VSgbColumnSet::ControlUnits, { 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.set));
        EXPECT_EQ(ListAttrObjectTypes(c.set, database), c.types);
    }
}

TEST(ColumnRangeTest, RangesOfTheReceivedSignalsAttributeTypes)
{
    CountingDatabase database;
    // Ranges are half open and follow one another from the first attribute column, 16. Type 33
    // takes 16 to 18, type 7 takes 18 to 19, type 9 is empty at 19, and type 10 takes 19 to 22.
    database.counts = { { 33, 2 }, { 7, 1 }, { 9, 0 }, { 10, 3 } };
    struct Case
    {
        int type;
        int begin;
        int end;
    };
    for (const Case& c : { Case { 33, 16, 18 }, Case { 7, 18, 19 }, Case { 9, 19, 19 }, Case { 10, 19, 22 } }) {
        SCOPED_TRACE(c.type);
        // Starts from a value that is no column, so an output the call leaves unset is noticed.
        int begin = -1;
        int end = -1;
        GetAttrColumnRange(VSgbColumnSet::NodeRxSignals, database, c.type, 16, begin, end);
        EXPECT_EQ(begin, c.begin);
        EXPECT_EQ(end, c.end);
    }
    platform::ui::ScriptedUi ui;
    int begin = -1;
    int end = -1;
    // Type 2 is not among the set's types, so the search runs past the last block and asserts.
    EXPECT_THROW(GetAttrColumnRange(VSgbColumnSet::NodeRxSignals, database, 2, 16, begin, end), VSgbAssertException);
    // The outputs are written during the search and keep the range of the last block, type 10,
    // after the exception. Changed outputs therefore do not mean that the type was found.
    EXPECT_EQ(begin, 19);
    EXPECT_EQ(end, 22);
}

TEST(ColumnRangeTest, RangesOfTheNodeSignalListsFiveBlocks)
{
    CountingDatabase database;
    // Type 8 has four definitions although the list does not show messages. If they were counted,
    // the total would be 10 instead of 2 + 1 + 0 + 2 + 1 = 6.
    database.counts = { { 33, 2 }, { 34, 1 }, { 7, 0 }, { 9, 2 }, { 10, 1 }, { 8, 4 } };
    struct Case
    {
        int type;
        int begin;
        int end;
    };
    // The same running sum as above with five blocks: an empty type 7 gets the range 19 to 19, and
    // type 9 starts at that same column.
    for (const Case& c : { Case { 33, 16, 18 }, Case { 34, 18, 19 }, Case { 7, 19, 19 }, Case { 9, 19, 21 },
             Case { 10, 21, 22 } }) {
        SCOPED_TRACE(c.type);
        int begin = -1;
        int end = -1;
        GetNodeSignalListAttrColumnRange(database, c.type, 16, begin, end);
        EXPECT_EQ(begin, c.begin);
        EXPECT_EQ(end, c.end);
    }
    EXPECT_EQ(CountNodeSignalListAttrDefs(database), 6) << "the message definitions are not the list's";
    EXPECT_EQ(NodeSignalListAttrObjectTypes(), (std::vector<int> { 33, 34, 7, 9, 10 }));
    platform::ui::ScriptedUi ui;
    int begin = -1;
    int end = -1;
    // Having definitions is not enough: type 8 is refused because it is not one of the list's own
    // types.
    EXPECT_THROW(GetNodeSignalListAttrColumnRange(database, 8, 16, begin, end), VSgbAssertException);
}

} // namespace
} // namespace editor
