// The value table, value description, vehicle and node group grids: columns, refused names, the
// description's undoable write, relation rows that write nothing, and member rows that write the node.
#include "editor/grids/grid_factory.h"
#include "editor/grids/table_vehicle_grids.h"

#include "editor/grids/node_grids.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/vehicle_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

// Checks the grids for value tables, value descriptions, vehicles and node groups, including the
// rows that link two objects. Tables and descriptions come straight from a DBC body, whereas
// vehicles, groups and links are created through the document on a database opened with extra
// table content. Closed columns do not all react alike: table, description and member rows throw
// on a write, while the plain link rows return type 282. Member rows are special in that two of
// their columns write to the node itself. The number format is global and is saved and restored
// around the vehicle and group tests.
constexpr char kTableBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 1 "high" 0 "low" ;
VAL_TABLE_ Modes 2 "auto" 0 "off" ;
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ BU_ "NmStationAddress" HEX 0 255;
BA_DEF_DEF_ "NmStationAddress" 0;
)";

class TableGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kTableBody, "tables.dbc");
    }
    // Falls back to the first table after recording a failure, because a function that returns a
    // reference cannot leave through ASSERT.
    VValueTableAd& Table(VSgbDatabase& database, const std::string& name)
    {
        for (VValueTableAd* table : database.GetValueTableList())
            if (table->GetName() == name)
                return *table;
        ADD_FAILURE() << "no table " << name;
        return *database.GetValueTableList().front();
    }
    // Searches the descriptions of all tables together and takes the first match. This is
    // unambiguous only while each text occurs once in the body, as high, low, auto and off do.
    VValueDescriptionAd& Description(const std::string& text)
    {
        for (VValueDescriptionAd* description : db().GetValueDescriptionList())
            if (description->GetDescription() == text)
                return *description;
        ADD_FAILURE() << "no description " << text;
        return *db().GetValueDescriptionList().front();
    }
};

TEST_F(TableGridTest, ValueTablesRefuseUsedNames)
{
    std::unique_ptr<VSgbGridValueTable> grid = CreateGridValueTable(*document, Table(db(), "Levels"));
    ASSERT_EQ(grid->GetPropertyColumnCount(), 3);
    EXPECT_EQ(grid->GetListKind(), 30);
    EXPECT_EQ(grid->GetColumnText(0), "Levels");
    EXPECT_TRUE(grid->CanEditColumn(0));
    EXPECT_TRUE(grid->CanEditColumn(1));
    // The third column lists the signals that use the table, so it is derived and cannot be typed.
    EXPECT_FALSE(grid->CanEditColumn(2));
    VSgbTextList texts;
    grid->GetItemTexts(texts, 30);
    // At least three, not exactly three: the test relies only on the table's own columns and
    // guards the index used next.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(grid->GetColumnText(2), texts[2]);
    const std::size_t before = UndoSteps();
    EXPECT_EQ(grid->SetColumnText(0, "Modes", nullptr).Type(), 193);
    EXPECT_EQ(grid->GetColumnText(0), "Levels");
    EXPECT_EQ(UndoSteps(), before);
    ASSERT_LT(grid->SetColumnText(0, "Grades", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 1);
    auto reopened = SaveAndReopen();
    // The rename keeps both entries and their order, 1 before 0.
    EXPECT_NE(qor::testing::readFile(path).find("VAL_TABLE_ Grades 1 \"high\" 0 \"low\""), std::string::npos);
    Undo();
    EXPECT_EQ(grid->GetColumnText(0), "Levels");
    // Writing the derived column is treated as a programming error and throws, unlike a used name,
    // which comes back as a result.
    EXPECT_THROW(grid->SetColumnText(2, "used", nullptr), VSgbAssertException);
    EXPECT_THROW(grid->GetPropertyText(3), VSgbAssertException);
}

// Gives one table for each outcome: the descriptions of Lever are used by a signal, and Idle is
// used by none.
constexpr char kUsedTableBody[] = R"(BU_: N1 N2
VAL_TABLE_ Idle 5 "five" ;
BO_ 100 M1: 8 N1
 SG_ Lever : 0|8@1+ (1,0) [0|255] "" N2
VAL_ 100 Lever 0 "park" 1 "drive" ;
)";

TEST_F(TableGridTest, TheThirdColumnNamesTheSignalsUsingTheTable)
{
    // Replaces the document that SetUp opened from the other body.
    OpenBody(kUsedTableBody, "used_tables.dbc");
    // The signal's descriptions are a table of their own, named after the signal.
    VValueTableAd* used = db().FindValueTableOfObject(*db().FindSignal("Lever"));
    ASSERT_NE(used, nullptr);
    // The user is written as message name, two colons and signal name.
    EXPECT_EQ(CreateGridValueTable(*document, *used)->GetColumnText(2), "M1::Lever");
    EXPECT_EQ(CreateGridValueTable(*document, Table(db(), "Idle"))->GetColumnText(2), "");
}

TEST_F(TableGridTest, ValueDescriptionsAreUndoable)
{
    VValueDescriptionAd& description = Description("high");
    std::unique_ptr<VSgbGridValueDescription> grid = CreateGridValueDescription(*document, description);
    // Two own columns, so a list reaches both.
    ASSERT_EQ(grid->GetPropertyColumnCount(), 2);
    EXPECT_EQ(grid->GetListKind(), 30);
    VSgbTextList texts;
    grid->GetPropertyTexts(texts, 30);
    EXPECT_EQ(texts, (VSgbTextList { "1", "high" }));
    EXPECT_FALSE(grid->CanEditColumn(0));
    EXPECT_TRUE(grid->CanEditColumn(1));
    // The number of a description is shown but fixed; only its text can be written.
    EXPECT_THROW(grid->SetColumnText(0, "7", nullptr), VSgbAssertException);
    EXPECT_EQ(description.GetValue(), 1);

    const std::size_t before = UndoSteps();
    ASSERT_LT(grid->SetColumnText(1, "very high", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(grid->GetColumnText(1), "very high");
    auto reopened = SaveAndReopen();
    // Only the text of value 1 changes; the entry for 0 and the order stay as they were.
    EXPECT_NE(qor::testing::readFile(path).find("VAL_TABLE_ Levels 1 \"very high\" 0 \"low\""), std::string::npos)
        << qor::testing::readFile(path);
    Undo();
    EXPECT_EQ(grid->GetColumnText(1), "high");
    // UndoSteps counts the steps that can still be taken back, so it drops to its old value after
    // Undo.
    EXPECT_EQ(UndoSteps(), before);
}

// Opens the DBC body together with writable table content, so that the tests can create vehicles,
// node groups and their links. Both group lists start empty, and whatever a test works with it
// creates itself.
class VehicleGroupGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kTableBody, "cars.dbc");
        testing::TestTableContent content;
        content.writable = true;
        content.groups = std::vector<VGroup> {};
        content.groupObjects = std::vector<VGroupObject> {};
        // The database is opened first and then handed over; from there on the document owns it.
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        // Read before it is overwritten, so TearDown can restore it. Format 0 is what makes a
        // typed 0x21 show as "33" further down.
        mFormat = GetNumberFormat();
        SetNumberFormat(0);
    }
    void TearDown() override
    {
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    // Creates a vehicle and names it through a temporary grid, so the name passes the same
    // duplicate check as a user's write. Creating and naming go through the document, so tests
    // read UndoSteps only after calling this. EXPECT is used because ASSERT cannot leave a
    // function that returns a value.
    VVehicleAd& NewVehicle(const std::string& name)
    {
        VVehicleAd* vehicle = nullptr;
        EXPECT_EQ(document->CreateDataAd(vehicle, nullptr).Type(), 0);
        EXPECT_NE(vehicle, nullptr);
        EXPECT_LT(VSgbGridVehicle(*vehicle, *document).SetColumnText(0, name, nullptr).Type(), 120);
        return *vehicle;
    }
    // Works like NewVehicle for node groups: the name must not be taken yet, and the returned
    // group outlives the grid used to name it.
    VNodeGroupAd& NewGroup(const std::string& name)
    {
        VNodeGroupAd* group = nullptr;
        EXPECT_EQ(document->CreateDataAd(group, nullptr).Type(), 0);
        EXPECT_NE(group, nullptr);
        EXPECT_LT(VSgbGridNodeGroup(*group, *document).SetColumnText(0, name, nullptr).Type(), 120);
        return *group;
    }

    int mFormat = 0;
};

TEST_F(VehicleGroupGridTest, VehiclesAndTheirRelationRows)
{
    VVehicleAd& car = NewVehicle("Car");
    NewVehicle("Truck");
    std::unique_ptr<VSgbGridVehicle> grid = CreateGridVehicle(*document, car);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 2);
    EXPECT_EQ(grid->GetListKind(), 30);
    // The list kind is the same whether the grid comes from the factory function or is constructed
    // directly.
    EXPECT_EQ(VSgbGridVehicle(car, *document).GetListKind(), 30);
    // A copy of the row is a list row too.
    std::unique_ptr<VSgbViewDataRoot> clone = grid->Clone();
    // Clone returns the common base, so the cast is needed to reach the vehicle view; the clone
    // pointer keeps ownership.
    auto* cloned = dynamic_cast<VSgbViewVehicle*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetListKind(), 30);
    EXPECT_EQ(grid->GetColumnText(0), "Car");
    const std::size_t before = UndoSteps();
    EXPECT_EQ(grid->SetColumnText(0, "Truck", nullptr).Type(), 193);
    EXPECT_EQ(car.GetName(), "Car");
    EXPECT_EQ(UndoSteps(), before);
    ASSERT_LT(grid->SetColumnText(1, "family", nullptr).Type(), 120);
    EXPECT_EQ(grid->GetColumnText(1), "family");
    Undo();
    EXPECT_EQ(grid->GetColumnText(1), "");

    VNetworkAd& network = *db().GetNetworkList().front();
    VControlUnitAd& unit = *db().GetControlUnitList().front();
    VVehicleNetworkAd* onNetwork = nullptr;
    VVehicleControlUnitAd* withUnit = nullptr;
    // The new link comes back through the third argument, which is why the pointers are checked
    // before rows are built on them.
    ASSERT_LT(document->CreateDataAd(car, network, onNetwork, nullptr).Type(), 120);
    ASSERT_LT(document->CreateDataAd(car, unit, withUnit, nullptr).Type(), 120);
    ASSERT_TRUE(onNetwork && withUnit);
    std::unique_ptr<VSgbGridVehicleNetwork> networkRow = CreateGridVehicleNetwork(*document, *onNetwork);
    std::unique_ptr<VSgbGridVehicleControlUnit> unitRow = CreateGridVehicleControlUnit(*document, *withUnit);
    // A link row shows the partner first and the vehicle second.
    EXPECT_EQ(networkRow->GetColumnText(0), network.GetName());
    EXPECT_EQ(networkRow->GetColumnText(1), "Car");
    EXPECT_EQ(unitRow->GetColumnText(0), unit.GetName());
    EXPECT_EQ(unitRow->GetColumnText(1), "Car");
    EXPECT_EQ(networkRow->GetListKind(), 30);
    EXPECT_EQ(unitRow->GetListKind(), 30);
    for (unsigned column : { 0u, 1u }) {
        SCOPED_TRACE(column);
        for (VSgbViewDataRoot* row : { static_cast<VSgbViewDataRoot*>(networkRow.get()), static_cast<VSgbViewDataRoot*>(unitRow.get()) }) {
            EXPECT_FALSE(row->CanEditColumn(column));
            EXPECT_EQ(row->GetColumnOwner(column), ColumnOwnerSelf);
            // The write is turned down with a result, not an exception. For column 1 the text
            // would otherwise rename the vehicle, which the name check after the loop rules out.
            EXPECT_EQ(row->SetColumnText(column, "Bus", nullptr).Type(), 282);
        }
    }
    EXPECT_EQ(car.GetName(), "Car");
    EXPECT_THROW(networkRow->GetPropertyText(2), VSgbAssertException);
}

TEST_F(VehicleGroupGridTest, NodeGroupsTheirMembersAndNetworks)
{
    VNodeGroupAd& front = NewGroup("Front");
    NewGroup("Rear");
    std::unique_ptr<VSgbGridNodeGroup> grid = CreateGridNodeGroup(*document, front);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 2);
    EXPECT_EQ(grid->GetListKind(), 30);
    const std::size_t before = UndoSteps();
    EXPECT_EQ(grid->SetColumnText(0, "Rear", nullptr).Type(), 193);
    EXPECT_EQ(front.GetName(), "Front");
    EXPECT_EQ(UndoSteps(), before);
    ASSERT_LT(grid->SetColumnText(1, "left side", nullptr).Type(), 120);
    EXPECT_EQ(grid->GetColumnText(1), "left side");
    EXPECT_EQ(grid->GetColumnOwner(1), ColumnOwnerSelf);

    VNodeAd& node = *db().FindNode("N2");
    VNodeGroupNodeAd* member = nullptr;
    ASSERT_LT(document->CreateDataAd(front, node, member, nullptr).Type(), 120);
    ASSERT_NE(member, nullptr);
    std::unique_ptr<VSgbGridNodeGroupNode> row = CreateGridNodeGroupNode(*document, *member);
    ASSERT_EQ(row->GetPropertyColumnCount(), 4);
    EXPECT_EQ(row->GetListKind(), 30);
    // Names of node and group (0 and 1) are only shown and answer 205. Address and comment (2 and
    // 3) carry owner 2, can be edited and are written to the node.
    const struct
    {
        unsigned column;
        const char* text;
        bool editable;
        int owner;
        int check;
    } cases[] = { { 0, "N2", false, 1, 205 }, { 1, "Front", false, 1, 205 }, { 2, "0", true, 2, 0 }, { 3, "", true, 2, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(row->GetColumnText(c.column), c.text);
        EXPECT_EQ(row->CanEditColumn(c.column), c.editable);
        EXPECT_EQ(row->GetColumnOwner(c.column), c.owner);
        EXPECT_EQ(row->CheckModifiable(static_cast<int>(c.column)).Type(), c.check);
    }
    // The address is the node's own: every list of the node shows it.
    ASSERT_LT(row->SetColumnText(2, "0x21", nullptr).Type(), 120);
    EXPECT_EQ(node.GetAddress(), 33);
    // A node grid built separately shows the same address, since both read the one node.
    EXPECT_EQ(VSgbGridNode(node, *document).GetColumnText(1), "33");
    ASSERT_LT(row->SetColumnText(3, "door", nullptr).Type(), 120);
    EXPECT_EQ(node.GetComment(), "door");
    // The first Undo takes back the comment and the second the address, which returns to 0.
    Undo();
    Undo();
    EXPECT_EQ(node.GetAddress(), 0);
    // Writing a name in a member row throws, although CheckModifiable answers 205 for the same
    // column.
    EXPECT_THROW(row->SetColumnText(0, "N1", nullptr), VSgbAssertException);
    EXPECT_THROW(row->GetPropertyText(4), VSgbAssertException) << "a member row has four columns";

    VNetworkNodeGroupAd* linked = nullptr;
    ASSERT_LT(document->CreateDataAd(*db().GetNetworkList().front(), front, linked, nullptr).Type(), 120);
    ASSERT_NE(linked, nullptr);
    std::unique_ptr<VSgbGridNetworkNodeGroup> networkRow = CreateGridNetworkNodeGroup(*document, *linked);
    ASSERT_EQ(networkRow->GetPropertyColumnCount(), 2);
    EXPECT_EQ(networkRow->GetListKind(), 30);
    EXPECT_EQ(networkRow->GetColumnText(1), "Front");
    for (unsigned column : { 0u, 1u }) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(networkRow->CanEditColumn(column));
        // Unlike the vehicle link rows, whose columns belong to the row itself, these columns have
        // no owner, yet a write gets the same 282.
        EXPECT_EQ(networkRow->GetColumnOwner(column), ColumnOwnerNone);
        EXPECT_EQ(networkRow->SetColumnText(column, "X", nullptr).Type(), 282);
    }
}

} // namespace
} // namespace editor
