// The vehicle lists' column sets: fixed titles and widths, stored widths, attribute columns by value
// type and the attribute ranges the grids use.
#include "editor/viewdata/vehicle_columns.h"

#include "editor/data/attribute_ad.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

/// A database whose vehicle definitions the test makes.
class VehicleDefinitionsDatabase : public VSgbDatabase
{
public:
    std::vector<VAttrDefAd*> CollectAttrDefsOfObjectType(int objectType) const override
    {
        std::vector<VAttrDefAd*> list;
        for (const auto& definition : definitions)
            if (definition->GetAttrObjectType() == objectType)
                list.push_back(definition.get());
        return list;
    }
    void Add(const std::string& name, int objectType, int valueType)
    {
        // Built from a row: a database without vehicle tables refuses type 0 to SetObjectType.
        VAttrDef row;
        row.dbId = { static_cast<DB_ID>(definitions.size() + 1), DBSTATUS_S_OK };
        row.name.Set(name, DBSTATUS_S_OK);
        row.objectType.Set(objectType, DBSTATUS_S_OK);
        row.valueType.Set(valueType, DBSTATUS_S_OK);
        definitions.push_back(std::make_unique<VAttrDefAd>(row, nullptr, *this));
    }
    std::vector<std::unique_ptr<VAttrDefAd>> definitions;
};

/// A database that reports a number of (absent) definitions per object type.
class VehicleCountingDatabase : public VSgbDatabase
{
public:
    std::vector<VAttrDefAd*> CollectAttrDefsOfObjectType(int objectType) const override
    {
        const auto found = counts.find(objectType);
        return std::vector<VAttrDefAd*>(found == counts.end() ? 0 : found->second, nullptr);
    }
    std::map<int, std::size_t> counts;
};

std::vector<int> WidthsOf(const VSgbColumnTitles& titles)
{
    std::vector<int> widths;
    for (const VSgbColumnTitle& title : titles)
        widths.push_back(title.width);
    return widths;
}

TEST(VehicleColumnsTest, FixedColumnsOfTheLists)
{
    VSgbDatabase database;
    struct Case
    {
        VSgbVehicleList list;
        std::vector<int> widths;
        std::string last;
    };
    const Case cases[] = {
        { VSgbVehicleList::Vehicles, { 250, 150 }, "Comment" },
        { VSgbVehicleList::Contents, { 250, 250 }, "Vehicle" },
        { VSgbVehicleList::Networks, { 250, 250, 100, 50, 150 }, "Comment" },
        { VSgbVehicleList::NetworkNodes, { 250, 250, 55, 250, 150 }, "Comment" },
        { VSgbVehicleList::ControlUnitNodes, { 250, 250, 55, 250, 150 }, "Comment" },
        { VSgbVehicleList::ControlUnits, { 250, 250, 100 }, "Networks" },
        { VSgbVehicleList::NetworkTxMessages, { 250, 55, 100, 50, 100, 50, 100, 150 }, "Comment" },
        { VSgbVehicleList::NetworkSignals,
            { 250, 250, 100, 50, 100, 50, 100, 100, 50, 50, 50, 50, 50, 100, 100, 150 }, "Comment" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.list));
        VSgbColumnTitles titles;
        BuildVehicleListTitles(c.list, database, titles, {});
        EXPECT_EQ(WidthsOf(titles), c.widths);
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles.back().title, c.last);
        EXPECT_EQ(CountVehicleListFixedColumns(c.list, database), static_cast<int>(c.widths.size()));
    }
    // With the node table the messages list shows each message's transmitting node second.
    database.HasNodeTxMsgTable() = true;
    VSgbColumnTitles txMessages;
    BuildVehicleListTitles(VSgbVehicleList::NetworkTxMessages, database, txMessages, {});
    EXPECT_EQ(WidthsOf(txMessages), (std::vector<int> { 250, 250, 55, 100, 50, 100, 50, 100, 150 }));
    ASSERT_EQ(txMessages.size(), 9u);
    EXPECT_EQ(txMessages[1].title, "Node");
    database.HasNodeTxMsgTable() = false;
    VSgbColumnTitles contents;
    BuildVehicleListTitles(VSgbVehicleList::Contents, database, contents, { 10, 10 });
    EXPECT_EQ(contents[0].title, "ECU / Network");
    EXPECT_EQ(WidthsOf(contents), (std::vector<int> { 250, 250 }));
    VSgbColumnTitles networks;
    BuildVehicleListTitles(VSgbVehicleList::Networks, database, networks, {});
    EXPECT_EQ(networks[2].title, "Protocol");
    EXPECT_EQ(networks[3].title, "Baud Rate");
    EXPECT_EQ(CountVehicleListFixedColumns(VSgbVehicleList::NetworkSignals, database), 16);
}

// Each vehicle list's headers in order: a wrong title would show over the wrong column.
TEST(VehicleColumnsTest, EachListsTitlesInOrder)
{
    VSgbDatabase database;
    ASSERT_FALSE(database.HasNodeTxMsgTable());
    using Titles = std::vector<std::string>;
    struct Case
    {
        VSgbVehicleList list;
        Titles titles;
    };
    const Case cases[] = {
        { VSgbVehicleList::Vehicles, { "Name", "Comment" } },
        { VSgbVehicleList::Networks, { "Network", "Vehicle", "Protocol", "Baud Rate", "Comment" } },
        { VSgbVehicleList::NetworkNodes, { "Node", "Network", "Address", "ECU", "Comment" } },
        { VSgbVehicleList::NetworkTxMessages,
            { "Message", "ID", "ID-Format", "DLC [Byte]", "Tx Method", "Cycle Time", "Transmitter", "Comment" } },
        { VSgbVehicleList::NetworkSignals,
            { "Name", "Message", "Multiplexing/Group", "Startbit", "Transmitter", "Length [Bit]", "Byte Order",
                "Value Type", "Initial Value", "Factor", "Offset", "Minimum", "Maximum", "Unit", "Value Table",
                "Comment" } },
        { VSgbVehicleList::ControlUnitNodes, { "Node", "ECU", "Address", "Network", "Comment" } },
        { VSgbVehicleList::ControlUnits, { "ECU", "Vehicle", "Networks" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.list));
        VSgbColumnTitles titles;
        BuildVehicleListTitles(c.list, database, titles, {});
        Titles texts;
        for (const VSgbColumnTitle& title : titles)
            texts.push_back(title.title);
        EXPECT_EQ(texts, c.titles);
    }
}

TEST(VehicleColumnsTest, StoredWidthsShorterThanTheTitlesLeaveTheRestAutomatic)
{
    VSgbDatabase database;
    VSgbColumnTitles titles;
    BuildVehicleListTitles(VSgbVehicleList::Vehicles, database, titles, { 300 });
    EXPECT_EQ(WidthsOf(titles), (std::vector<int> { 300, -1 }));
}

TEST(VehicleColumnsTest, VehicleAttributeColumnsAreSizedByValueType)
{
    VehicleDefinitionsDatabase database;
    database.Add("Year", 0, 0);
    database.Add("Maker", 0, 2);
    database.Add("Other", 13, 0);
    VSgbColumnTitles titles;
    BuildVehicleListTitles(VSgbVehicleList::Vehicles, database, titles, {});
    AddAttrDefColumns(database, 0, titles, titles.size(), {}, 30);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[2].title, "Year");
    EXPECT_EQ(WidthsOf(titles), (std::vector<int> { 250, 150, 50, 100 }));
    EXPECT_EQ(CountVehicleListAttrDefs(VSgbVehicleList::Vehicles, database), 2);
    EXPECT_EQ(CountVehicleListAttrDefs(VSgbVehicleList::ControlUnits, database), 1);
}

TEST(VehicleColumnsTest, AttributeRangesOfTheTwoTypes)
{
    VehicleCountingDatabase database;
    database.counts = { { 5, 2 }, { 6, 3 } };
    struct Case
    {
        int type;
        int begin;
        int end;
    };
    for (const Case& c : { Case { 5, 5, 7 }, Case { 6, 7, 10 } }) {
        SCOPED_TRACE(c.type);
        int begin = -1;
        int end = -1;
        GetVehicleAttrColumnRange(VSgbVehicleList::ControlUnitNodes, database, c.type, 5, begin, end);
        EXPECT_EQ(begin, c.begin);
        EXPECT_EQ(end, c.end);
    }
    int begin = -1;
    int end = -1;
    EXPECT_THROW(GetVehicleAttrColumnRange(VSgbVehicleList::ControlUnitNodes, database, 4, 5, begin, end),
        VSgbAssertException);
}

// Each list's attribute columns are those of its object types in their order, a range for each type.
TEST(VehicleColumnsTest, EachListsAttributeColumnsFollowItsObjectTypesInOrder)
{
    VehicleCountingDatabase database;
    std::size_t count = 1;
    for (int type : { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 13, 35 }) {
        database.counts[type] = count;
        count *= 2;
    }
    struct Case
    {
        VSgbVehicleList list;
        std::vector<int> types;
    };
    const Case cases[] = { { VSgbVehicleList::Vehicles, { 0 } }, { VSgbVehicleList::Contents, {} },
        { VSgbVehicleList::Networks, { 1, 2 } }, { VSgbVehicleList::NetworkNodes, { 3, 6 } },
        { VSgbVehicleList::NetworkTxMessages, { 8 } }, { VSgbVehicleList::NetworkSignals, { 9, 10 } },
        { VSgbVehicleList::ControlUnitNodes, { 5, 6 } }, { VSgbVehicleList::ControlUnits, { 13, 4 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.list));
        int total = 0;
        int first = 3;
        for (int type : c.types) {
            int begin = -1;
            int end = -1;
            GetVehicleAttrColumnRange(c.list, database, type, 3, begin, end);
            EXPECT_EQ(begin, first) << type;
            EXPECT_EQ(end, first + static_cast<int>(database.counts[type])) << type;
            first = end;
            total += static_cast<int>(database.counts[type]);
        }
        EXPECT_EQ(CountVehicleListAttrDefs(c.list, database), total);
    }
}

// With the node-sends-message table the sent messages' list shows the relation's attributes before
// the message's own.
TEST(VehicleColumnsTest, SentMessagesWithTheRelationTableShowItsAttributesFirst)
{
    VehicleCountingDatabase database;
    database.counts = { { 35, 2 }, { 8, 3 } };
    database.HasNodeTxMsgTable() = true;
    struct Case
    {
        int type;
        int begin;
        int end;
    };
    for (const Case& c : { Case { 35, 3, 5 }, Case { 8, 5, 8 } }) {
        SCOPED_TRACE(c.type);
        int begin = -1;
        int end = -1;
        GetVehicleAttrColumnRange(VSgbVehicleList::NetworkTxMessages, database, c.type, 3, begin, end);
        EXPECT_EQ(begin, c.begin);
        EXPECT_EQ(end, c.end);
    }
    EXPECT_EQ(CountVehicleListAttrDefs(VSgbVehicleList::NetworkTxMessages, database), 5);
    database.HasNodeTxMsgTable() = false;
    EXPECT_EQ(CountVehicleListAttrDefs(VSgbVehicleList::NetworkTxMessages, database), 3);
}

constexpr char kVehicleBody[] = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N1
)";

class VehicleListColumnsTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kVehicleBody, "vehicles.dbc");
    }
};

// The lists offer the plug-in columns of their object types: the vehicles those of vehicles (type 0),
// a network's signals those of the placed signals; a vehicle's contents none.
TEST_F(VehicleListColumnsTest, ListsOfferThePlugInColumnsOfTheirObjectTypes)
{
    for (int type : { 0, 9 }) {
        VSgbColumnManager* manager = document->GetUserInfos().GetColumnManager(type);
        ASSERT_NE(manager, nullptr) << type;
        manager->AddPlugInColumn("Plug" + std::to_string(type), false);
    }
    struct Case
    {
        VSgbVehicleList list;
        std::vector<std::string> plugIns;
    };
    const Case cases[] = {
        { VSgbVehicleList::Vehicles, { "Plug0" } },
        { VSgbVehicleList::NetworkSignals, { "Plug9" } },
        { VSgbVehicleList::Contents, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.list));
        VSgbColumnTitles titles;
        BuildVehicleListColumns(c.list, *document, titles);
        std::vector<std::string> plugIns;
        for (const VSgbColumnTitle& title : titles)
            if (title.title.rfind("Plug", 0) == 0)
                plugIns.push_back(title.title);
        EXPECT_EQ(plugIns, c.plugIns);
    }
}

TEST_F(VehicleListColumnsTest, ListsUseTheirStoredWidths)
{
    VSgbColumnTitles fresh;
    BuildVehicleListColumns(VSgbVehicleList::Vehicles, *document, fresh);
    EXPECT_EQ(WidthsOf(fresh), (std::vector<int> { 250, 150 }));

    VSgbColumnManager* manager = document->GetUserInfos().GetColumnManager(1000);
    ASSERT_NE(manager, nullptr);
    std::vector<int> defaults { 250, 150 };
    manager->Setup(2, {}, defaults);
    SaveVehicleListColumnWidths(VSgbVehicleList::Vehicles, *document, { 180, 90 });
    VSgbColumnTitles stored;
    BuildVehicleListColumns(VSgbVehicleList::Vehicles, *document, stored);
    EXPECT_EQ(WidthsOf(stored), (std::vector<int> { 180, 90 }));

    // A vehicle's contents store nothing.
    SaveVehicleListColumnWidths(VSgbVehicleList::Contents, *document, { 1, 2 });
    VSgbColumnTitles contents;
    BuildVehicleListColumns(VSgbVehicleList::Contents, *document, contents);
    EXPECT_EQ(WidthsOf(contents), (std::vector<int> { 250, 250 }));

    const int expectedTx = db().HasNodeTxMsgTable() ? 9 : 8;
    EXPECT_EQ(CountVehicleListFixedColumns(VSgbVehicleList::NetworkTxMessages, db()), expectedTx);
    // The sent messages of a network: the transmitting node's column beside the message where the
    // database keeps that relation, as wide as the message's.
    VSgbColumnTitles sent;
    BuildVehicleListTitles(VSgbVehicleList::NetworkTxMessages, db(), sent, {});
    std::vector<int> sentWidths { 250 };
    if (db().HasNodeTxMsgTable())
        sentWidths.push_back(250);
    sentWidths.insert(sentWidths.end(), { 55, 100, 50, 100, 50, 100, 150 });
    EXPECT_EQ(WidthsOf(sent), sentWidths);

    // The comment column shows from list kind 30 on.
    for (const auto& [kind, count] : { std::pair { 29, 1u }, std::pair { 30, 2u } }) {
        SCOPED_TRACE(kind);
        VSgbColumnTitles vehicle;
        GetVehicleColumns(*document, vehicle, kind);
        ASSERT_EQ(vehicle.size(), count);
        if (count == 2u)
            EXPECT_EQ(vehicle[1].title, "Comment");
        const std::vector<int> widths = count == 2u ? std::vector<int> { 250, 150 } : std::vector<int> { 250 };
        EXPECT_EQ(WidthsOf(vehicle), widths);
    }
    VSgbColumnTitles link;
    GetVehicleControlUnitColumns(*document, link, 30);
    ASSERT_EQ(link.size(), 2u);
    EXPECT_EQ(link[0].title, "ECU");
    EXPECT_EQ(link[1].title, "Vehicle");
    // Both link rows show their two ends at the same width, at every list kind.
    using Columns = void (*)(VSgbDatabaseDocument&, VSgbColumnTitles&, int);
    const struct
    {
        const char* name;
        Columns columns;
        std::vector<std::string> titles;
    } links[] = {
        { "vehicle ECU", &GetVehicleControlUnitColumns, { "ECU", "Vehicle" } },
        { "vehicle network", &GetVehicleNetworkColumns, { "Network", "Vehicle" } },
    };
    for (const auto& l : links)
        for (const int kind : { 10, 30 }) {
            SCOPED_TRACE(std::string(l.name) + " at " + std::to_string(kind));
            VSgbColumnTitles titles;
            l.columns(*document, titles, kind);
            std::vector<std::string> names;
            for (const VSgbColumnTitle& title : titles)
                names.push_back(title.title);
            EXPECT_EQ(names, l.titles);
            EXPECT_EQ(WidthsOf(titles), (std::vector<int> { 250, 250 }));
        }
}

} // namespace
} // namespace editor
