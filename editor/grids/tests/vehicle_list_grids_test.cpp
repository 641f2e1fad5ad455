// The node lists of a vehicle's control unit and of a vehicle network: the networks and control
// units of the vehicle a node is on, checks, owners and the node's writes.
#include "editor/grids/grid_factory.h"
#include "editor/grids/vehicle_list_grids.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/grids/network_list_grids.h"
#include "editor/grids/node_grids.h"
#include "editor/grids/object_grids.h"
#include "editor/grids/signal_list_context_grids.h"
#include "editor/grids/table_vehicle_grids.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace editor {
namespace {

// N1 sends Speed in M1 and N3 sends Spare in M2. No node is given attribute values, so a row shows
// the defaults: NodeLongName reads as empty text and Zone reads as 1 until a test writes it. The
// tests rely on the order of the two node definitions, since NodeLongName comes one column before
// Zone.
constexpr char kVehicleListBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N3
 SG_ Spare : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BU_ "NodeLongName" STRING ;
BA_DEF_ BU_ "Zone" INT 0 9;
BA_DEF_ SG_ "SignalLongName" STRING ;
BA_DEF_DEF_ "SignalLongName" "";
BA_DEF_DEF_ "NodeLongName" "";
BA_DEF_DEF_ "Zone" 1;
)";

// A vehicle list row gives its property cells in column order, as the list shows them one by one.
template <typename Grid> void ExpectRowCells(Grid& grid, unsigned count)
{
    // The size check is fatal because the loop indexes texts up to count. It leaves only this
    // helper, so the calling test goes on, and the callers' SCOPED_TRACE tells which row failed.
    VSgbTextList texts;
    grid.GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), count);
    for (unsigned column = 0; column < count; ++column)
        EXPECT_EQ(texts[column], grid.GetColumnText(column)) << column;
}

// Builds one car on two of three networks, with nodes that reach them directly, through a group,
// or not at all. Each test then places control units in the car itself, because the set-up places
// none.
class VehicleListGridTest : public testing::ViewFixture
{
protected:
    /// The last message signal of the signal of that name, or null.
    VMessageSignalAd* MessageSignalOf(const std::string& signal)
    {
        // The loop does not stop at the first match, so with several message signals of one signal
        // the last in list order wins.
        VMessageSignalAd* found = nullptr;
        for (VMessageSignalAd* relation : db().GetMessageSignalList())
            if (relation->GetSignalAd().GetName() == signal)
                found = relation;
        return found;
    }
    void SetUp() override
    {
        // The base set-up has to come first. A fatal failure anywhere below ends the set-up, and
        // GoogleTest then skips the test body, so the tests can use the pointers without checking
        // them again.
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kVehicleListBody, "vehiclelists.dbc");
        testing::TestTableContent content;
        content.writable = true;
        // The relation below must carry the keys the file's own objects have, so they are looked
        // up by name. A name missing from the map would silently give a default id through
        // operator[], so the names here must match those in kVehicleListBody.
        std::map<std::string, DB_ID> ids = IdsOf(path);
        VNodeSig sent;
        sent.first = testing::Key(ids["N2"]);
        sent.second = testing::Key(ids["Spare"]);
        // Makes N2 a sender of Spare, although in the file N3 sends the message that holds it.
        // This is the relation behind the "- - N2" expected of the signal row.
        content.nodeTxSignals = { sent };
        content.groups = std::vector<VGroup> {};
        content.groupObjects = std::vector<VGroupObject> {};
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        // The database is opened before it is handed over; from here the document owns it and the
        // local pointer is null.
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        // The number format outlives the fixture, so the value found here is kept for TearDown.
        // Format 0 is set because the expected texts are written as plain decimals, such as "8" or
        // "0".
        mFormat = GetNumberFormat();
        SetNumberFormat(0);

        // Must be set before AddNetwork is called, which copies this network's row.
        body = db().GetNetworkList().front();
        // A DBC file holds one network: two more are added as a fixture would.
        chassis = AddNetwork("Chassis", 1000);
        // The offset differs from that of the chassis, so the three networks have three different
        // ids. This network is left out of the car on purpose.
        offboard = AddNetwork("Offboard", 1001);
        ASSERT_EQ(document->CreateDataAd(car, nullptr).Type(), 0);
        // Throughout these tests a result type below 120 counts as success, while a comparison
        // with 0 asks for no message at all. Naming the car is a write through a grid and so
        // leaves an undo step behind.
        ASSERT_LT(VSgbGridVehicle(*car, *document).SetColumnText(0, "Car", nullptr).Type(), 120);
        ASSERT_LT(document->CreateDataAd(*car, *body, carBody, nullptr).Type(), 120);
        ASSERT_LT(document->CreateDataAd(*car, *chassis, carChassis, nullptr).Type(), 120);
        ASSERT_TRUE(carBody && carChassis);

        // N1: on the body directly, on the chassis through the group; N2: on the body both ways;
        // N3: only on the off-board network, which the car lacks.
        ASSERT_EQ(document->CreateDataAd(group, nullptr).Type(), 0);
        // member, and link below, are only out-parameters: each is overwritten by the next
        // creation and its value is not read.
        VNodeGroupNodeAd* member = nullptr;
        ASSERT_LT(document->CreateDataAd(*group, Node("N1"), member, nullptr).Type(), 120);
        VNetworkNodeGroupAd* link = nullptr;
        // Gives N1 its second network. The car has both body and chassis, which is why N1 counts
        // as being on several networks.
        ASSERT_LT(document->CreateDataAd(*chassis, *group, link, nullptr).Type(), 120);
        ASSERT_EQ(document->CreateDataAd(bodyGroup, nullptr).Type(), 0);
        ASSERT_LT(document->CreateDataAd(*bodyGroup, Node("N2"), member, nullptr).Type(), 120);
        // N2 is already on the body by itself, so this second path leads to the same network. It
        // checks that a network reached twice is counted once.
        ASSERT_LT(document->CreateDataAd(*body, *bodyGroup, link, nullptr).Type(), 120);
        for (VNetworkNodeAd* relation : db().GetNetworkNodeList())
            if (relation->GetNodeAd().GetName() == "N3") {
                // N3 has to leave the body before it is put on the off-board network, or it would
                // still share a network with the car. The loop ends right after the deletion, so
                // it does not step on from a relation that was just deleted.
                ASSERT_LT(document->DeleteDataAd(*relation, nullptr).Type(), 120);
                break;
            }
        VNetworkNodeAd* offboardNode = nullptr;
        ASSERT_LT(document->CreateDataAd(*offboard, Node("N3"), offboardNode, nullptr).Type(), 120);
    }
    void TearDown() override
    {
        // Puts the saved format back so that tests run later do not inherit format 0, or format 2
        // from a test that stopped halfway.
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    VNetworkAd* AddNetwork(const std::string& name, DB_ID offset)
    {
        // Starts from a copy of the body's row, so the new network shares its protocol, baud rate
        // and other fields and differs only in id and name.
        VNetwork row = body->GetRow();
        row.dbId.id += offset;
        row.name.Set(name, DBSTATUS_S_OK);
        auto* network = new VNetworkAd(row, nullptr, db());
        // The network goes straight into the list, not through the document, so it adds no undo
        // step. A test that writes to a network and undoes it should therefore use the body.
        db().GetNetworkList().Append(*network);
        return network;
    }
    VNodeAd& Node(const std::string& name)
    {
        // The check is not fatal, because a function that returns a value cannot use ASSERT.
        // Callers pass only names declared in kVehicleListBody.
        VNodeAd* node = db().FindNode(name);
        EXPECT_NE(node, nullptr) << name;
        return *node;
    }
    /// The node's link to the network, or null.
    VNetworkNodeAd* NetworkNode(const std::string& node, const VNetworkAd& network)
    {
        // The network is compared by address, so the caller must pass the adapter held by the
        // database and not a copy. A node that reaches the network only through a group is not
        // what this looks for: it needs a direct relation.
        for (VNetworkNodeAd* relation : db().GetNetworkNodeList())
            if (relation->GetNodeAd().GetName() == node && &relation->GetNetworkAd() == &network)
                return relation;
        return nullptr;
    }
    VControlUnitNodeAd& UnitNode(const std::string& node)
    {
        // Returns the first relation in list order. A test that adds N1 to a second control unit
        // relies on this still giving the earlier one, so that two different units end up in the
        // car. The DBC text declares no units; the relations exist once the database is open.
        for (VControlUnitNodeAd* relation : db().GetControlUnitNodeList())
            if (relation->GetNodeAd().GetName() == node)
                return *relation;
        // The result is a reference, so some relation has to be returned even on a miss; the
        // recorded failure is what marks the test as failed.
        ADD_FAILURE() << "no control unit of " << node;
        return *db().GetControlUnitNodeList().front();
    }
    VVehicleControlUnitAd& PlaceInCar(VControlUnitAd& unit)
    {
        // Placing a unit is what makes it count in the vehicle lists: before this call a node's
        // unit shows as "-", afterwards by its name.
        VVehicleControlUnitAd* placed = nullptr;
        EXPECT_LT(document->CreateDataAd(*car, unit, placed, nullptr).Type(), 120);
        return *placed;
    }

    // The pointers below refer to objects that live in the document's database. The fixture never
    // deletes them.
    VNetworkAd* body = nullptr;
    VNetworkAd* chassis = nullptr;
    VNetworkAd* offboard = nullptr;
    VVehicleAd* car = nullptr;
    // The car's only two networks after set-up. Rows of a vehicle network are made over one of
    // these links, not over the network itself.
    VVehicleNetworkAd* carBody = nullptr;
    VVehicleNetworkAd* carChassis = nullptr;
    VNodeGroupAd* group = nullptr;
    VNodeGroupAd* bodyGroup = nullptr;
    // Number format found at set-up, put back in TearDown.
    int mFormat = 0;
};

TEST_F(VehicleListGridTest, NodesOfAVehicleControlUnit)
{
    // Only N1's unit is placed. The rows for N2 and N3 below are still made against it, since the
    // network column depends on the row's node and the car's networks.
    VVehicleControlUnitAd& placed = PlaceInCar(UnitNode("N1").GetControlUnitAd());
    const struct
    {
        const char* node;
        // Null stands for the body's name, which is known only at run time. N1 is on body and
        // chassis, giving the multiple mark; N2 reaches the body twice, giving one name; N3 shares
        // no network with the car, giving a dash.
        const char* networks;
    } cases[] = { { "N1", "<<multiple>>" }, { "N2", nullptr }, { "N3", "-" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        VSgbGridEcuNodeForVehicleEcu row(UnitNode(c.node), *document, placed);
        EXPECT_EQ(row.GetColumnText(3), c.networks ? std::string(c.networks) : body->GetName());
    }

    std::unique_ptr<VSgbGridEcuNodeForVehicleEcu> grid = CreateGridEcuNodeForVehicleEcu(*document, UnitNode("N1"), placed);
    EXPECT_EQ(&grid->GetVehicleEcu(), &placed);
    // Five fixed columns, 0 to 4, and no plug-in columns put the node attributes at 5 and 6:
    // NodeLongName, then Zone. That makes the seven texts expected further down.
    ASSERT_EQ(grid->GetPropertyColumnCount(), 5);
    ASSERT_EQ(grid->GetPlugInColumnCount(), 0);
    VSgbColumnTitles titles;
    grid->GetColumnTitles(titles, 30);
    ASSERT_GE(titles.size(), 7u);
    EXPECT_EQ(titles[3].title, "Network");
    EXPECT_EQ(titles[5].title, "NodeLongName");
    // Whether a column can be edited and whether a change is allowed now are separate answers:
    // column 5 is editable, yet its check gives 205. A check of 0 means no objection.
    const struct
    {
        unsigned column;
        bool editable;
        int owner;
        int check;
    } columns[] = { { 0, false, 1, 205 }, { 1, false, 1, 205 }, { 2, true, 2, 0 }, { 3, false, 2, 205 }, { 4, true, 2, 0 },
        { 5, true, 2, 205 }, { 6, true, 2, 0 } };
    for (const auto& c : columns) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(grid->CanEditColumn(c.column), c.editable);
        EXPECT_EQ(grid->GetColumnOwner(c.column), c.owner);
        EXPECT_EQ(grid->CheckModifiable(static_cast<int>(c.column)).Type(), c.check);
    }
    VSgbTextList texts;
    grid->GetItemTexts(texts, 30);
    ASSERT_EQ(texts.size(), 7u);
    // Zone has no value on N1, so the cell shows the definition's default.
    EXPECT_EQ(texts[6], "1");

    // The set-up's steps fill the undo list: the writes are checked by undoing them.
    ASSERT_EQ(grid->SetColumnText(2, "0x2A", nullptr).Type(), 0);
    ASSERT_LT(grid->SetColumnText(6, "4", nullptr).Type(), 120);
    // The typed prefix decides the base even while numbers are shown in decimal: 0x2A is 2 * 16 +
    // 10 = 42.
    EXPECT_EQ(Node("N1").GetAddress(), 42);
    EXPECT_EQ(grid->GetColumnText(6), "4");
    // Changes only how the stored 42 is shown, not the value.
    SetNumberFormat(2);
    EXPECT_EQ(grid->GetColumnText(2), "0x2A");
    SetNumberFormat(0);
    // Undo runs backwards. The first takes back Zone, 4 to 1, and must leave the address at 42;
    // the second takes the address back to 0.
    Undo();
    EXPECT_EQ(grid->GetColumnText(6), "1");
    EXPECT_EQ(Node("N1").GetAddress(), 42);
    Undo();
    EXPECT_EQ(Node("N1").GetAddress(), 0);
    // These are the columns listed above as not editable. Writing them breaks a precondition, so
    // the grid asserts instead of returning a message.
    for (unsigned column : { 0u, 1u, 3u }) {
        SCOPED_TRACE(column);
        EXPECT_THROW(grid->SetColumnText(column, "X", nullptr), VSgbAssertException);
    }
}

TEST_F(VehicleListGridTest, NodesOfAVehicleNetwork)
{
    // N1 in two of the car's control units, N2 in one that the car lacks.
    VControlUnitAd* second = nullptr;
    ASSERT_EQ(document->CreateDataAd(second, nullptr).Type(), 0);
    ASSERT_LT(VSgbGridControlUnit(*second, *document).SetColumnText(0, "Gateway", nullptr).Type(), 120);
    VControlUnitNodeAd* alsoN1 = nullptr;
    // N1 now belongs to two units. Both are placed in the car below, while N2's unit is left out.
    ASSERT_LT(document->CreateDataAd(*second, Node("N1"), alsoN1, nullptr).Type(), 120);
    PlaceInCar(UnitNode("N1").GetControlUnitAd());
    PlaceInCar(*second);
    PlaceInCar(UnitNode("N3").GetControlUnitAd());

    VNetworkNodeAd* n1OnBody = NetworkNode("N1", *body);
    ASSERT_NE(n1OnBody, nullptr);
    std::unique_ptr<VSgbGridNetworkNodeForVehicleNetwork> direct = CreateGridNetworkNodeForVehicleNetwork(*document, *n1OnBody, *carBody);
    // This row is made from the node alone, with no network-node relation behind it. That is why
    // its network column shows a dash where the direct row names the body.
    std::unique_ptr<VSgbGridNodeForVehicleNetwork> grouped = CreateGridNodeForVehicleNetwork(*document, Node("N2"), *carChassis);
    std::unique_ptr<VSgbGridNodeForVehicleNetwork> third = CreateGridNodeForVehicleNetwork(*document, Node("N3"), *carBody);
    EXPECT_EQ(direct->GetColumnText(3), "<<multiple>>");
    EXPECT_EQ(grouped->GetColumnText(3), "-");
    // The unit column looks at the car's control units, not at the row's network: N3 is not on the
    // body, yet its unit is found because it was placed in the car.
    EXPECT_EQ(third->GetColumnText(3), UnitNode("N3").GetControlUnitAd().GetName());
    EXPECT_EQ(direct->GetColumnText(1), body->GetName());
    EXPECT_EQ(grouped->GetColumnText(1), "-");
    {
        SCOPED_TRACE("a node on the network");
        ExpectRowCells(*direct, 5);
    }
    {
        SCOPED_TRACE("a node through its group");
        ExpectRowCells(*grouped, 5);
    }

    VSgbColumnTitles titles;
    direct->GetColumnTitles(titles, 30);
    ASSERT_GE(titles.size(), 5u);
    EXPECT_EQ(titles[3].title, "ECU");
    // The first column after the five fixed ones. It is NodeLongName only because no network-node
    // attribute is defined here; such definitions come before the node's own, as the next test
    // shows.
    const unsigned longName = 5;
    // The same attribute gets different answers by kind of row: refused on the row made from a
    // relation, allowed on the row made from a node.
    EXPECT_EQ(direct->CheckModifiable(static_cast<int>(longName)).Type(), 205);
    EXPECT_EQ(grouped->CheckModifiable(static_cast<int>(longName)).Type(), 0);
    EXPECT_EQ(grouped->CheckModifiable(3).Type(), 205);
    EXPECT_EQ(direct->GetColumnOwner(1), ColumnOwnerSelf);
    EXPECT_EQ(grouped->GetColumnOwner(4), ColumnOwnerMember);
    EXPECT_EQ(grouped->GetColumnOwner(longName), ColumnOwnerMember);

    ASSERT_LT(grouped->SetColumnText(longName, "Door controller", nullptr).Type(), 120);
    ASSERT_LT(direct->SetColumnText(4, "front", nullptr).Type(), 120);
    // The comment typed into the network row lands on the node itself, not on its link to the
    // network.
    EXPECT_EQ(Node("N1").GetComment(), "front");
    EXPECT_EQ(grouped->GetColumnText(longName), "Door controller");
    // The comment was written last, so it is taken back first, and the long name by the second
    // undo.
    Undo();
    EXPECT_EQ(Node("N1").GetComment(), "");
    Undo();
    EXPECT_EQ(grouped->GetColumnText(longName), "");
    EXPECT_THROW(grouped->SetColumnText(3, "X", nullptr), VSgbAssertException);
}

// A network-node definition and two control-unit ones: the first attribute range of a vehicle
// network's node row holds the network-node columns only.
TEST_F(VehicleListGridTest, TheNetworkNodeColumnsOfAVehicleNetworkRowComeFromTheirOwnType)
{
    ASSERT_TRUE(db().HasRelationAttributes());
    // The fatal checks return only from the lambda, so a failed definition does not stop the test
    // here; the two counts below would catch it.
    const auto define = [&](const std::string& name, int objectType) {
        VAttrDefAd* created = nullptr;
        ASSERT_LT(document->CreateDataAd(created).Type(), 120);
        ASSERT_NE(created, nullptr);
        // Changes are made on a copy and carried over by AssignObject, so name, type and range
        // reach the document in one step.
        VAttrDefAd definition(*created);
        definition.SetName(name);
        ASSERT_EQ(definition.SetValueType(AttrValueType_Integer).Code(), 0);
        definition.SetMinMax(0, 100);
        ASSERT_LT(document->AssignObject(*created, definition).Type(), 120);
        // DBC files keep no control-unit definitions: the row is set as a fixture would.
        created->GetRow().objectType.Set(objectType, DBSTATUS_S_OK);
    };
    define("Slot", 3);
    define("Level", 4);
    define("Rank", 4);
    // The different counts are the point. One network-node definition puts the node attributes at
    // 5 + 1 = 6; counting the two of the other type would move them to 5 + 2 = 7 and every case
    // below would fail.
    ASSERT_EQ(db().CollectAttrDefsOfObjectType(3).size(), 1u);
    ASSERT_EQ(db().CollectAttrDefsOfObjectType(4).size(), 2u);

    VNetworkNodeAd* n1OnBody = NetworkNode("N1", *body);
    ASSERT_NE(n1OnBody, nullptr);
    std::unique_ptr<VSgbGridNetworkNodeForVehicleNetwork> direct = CreateGridNetworkNodeForVehicleNetwork(*document, *n1OnBody, *carBody);
    std::unique_ptr<VSgbGridNodeForVehicleNetwork> grouped = CreateGridNodeForVehicleNetwork(*document, Node("N2"), *carChassis);
    // Slot is stored for N1's link to the body, Zone below for N1 itself. The grouped row is over
    // N2, so neither write may show there.
    ASSERT_LT(direct->SetColumnText(5, "7", nullptr).Type(), 120);
    ASSERT_LT(direct->SetColumnText(7, "3", nullptr).Type(), 120);

    // Columns 5: Slot, 6: NodeLongName, 7: Zone.
    const struct
    {
        unsigned column;
        const char* directText;
        int directOwner;
        const char* groupedText;
        int groupedOwner;
    } cases[] = { { 5, "7", ColumnOwnerSelf, "-", ColumnOwnerOther }, { 6, "", ColumnOwnerMember, "", ColumnOwnerMember },
        { 7, "3", ColumnOwnerMember, "1", ColumnOwnerMember } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(direct->GetColumnText(c.column), c.directText);
        EXPECT_EQ(direct->GetColumnOwner(c.column), c.directOwner);
        EXPECT_EQ(grouped->GetColumnText(c.column), c.groupedText);
        EXPECT_EQ(grouped->GetColumnOwner(c.column), c.groupedOwner);
    }
    // Columns end at 7: five fixed, one of the relation, two of the node. An index past the end
    // gives the same owner as a column that does not apply.
    EXPECT_EQ(direct->GetColumnOwner(8), ColumnOwnerOther);
    EXPECT_FALSE(grouped->CanEditColumn(5));
    VSgbTextList texts;
    direct->GetItemTexts(texts, 30);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[5], "7");
    EXPECT_EQ(texts[7], "3");
    // Emptied first so that the size checked next is that of the second row alone.
    texts.clear();
    grouped->GetItemTexts(texts, 30);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[5], "-");
    EXPECT_EQ(texts[7], "1");
}

TEST_F(VehicleListGridTest, SignalsOfAVehicleNetwork)
{
    VMessageSignalAd* speed = MessageSignalOf("Speed");
    ASSERT_NE(speed, nullptr);
    // Both rows are made over the same message signal, so a write through one must be visible in
    // the other.
    std::unique_ptr<VSgbGridMSTxForVNSignals> sent = CreateGridMSTxForVNSignals(*document, *speed, carBody, speed);
    std::unique_ptr<VSgbGridMSRxForVNSignals> received = CreateGridMSRxForVNSignals(*document, *speed, carBody, speed);
    ASSERT_EQ(sent->GetPropertyColumnCount(), 16);
    VSgbColumnTitles titles;
    sent->GetColumnTitles(titles, 30);
    ASSERT_GE(titles.size(), 16u);
    EXPECT_EQ(titles[4].title, "Transmitter");
    EXPECT_EQ(titles[15].title, "Comment");
    // One sender on the network, in no control unit of the car; then in one.
    EXPECT_EQ(sent->GetColumnText(4), "- - N1");
    EXPECT_EQ(received->GetColumnText(4), "-");
    VControlUnitAd& unit = UnitNode("N1").GetControlUnitAd();
    PlaceInCar(unit);
    // The row made before the unit was placed already shows it, so the transmitter text is worked
    // out at each call and not kept from creation.
    EXPECT_EQ(sent->GetColumnText(4), unit.GetName() + " - N1");
    EXPECT_EQ(sent->GetIconIndex(true), 21);
    EXPECT_EQ(received->GetIconIndex(false), 22);
    // No Message ID: the column after Comment is the first attribute column.
    EXPECT_EQ(sent->GetColumnText(15), "");
    // The sixteen property columns are 0 to 15, so 16 is the first index this method must reject.
    EXPECT_THROW(sent->GetPropertyText(16), VSgbAssertException);
    // Attribute columns follow the plug-in columns, whose number is added here so that the index
    // stays right if there are any.
    const unsigned first = 16 + static_cast<unsigned>(sent->GetPlugInColumnCount());
    EXPECT_EQ(sent->GetColumnOwner(first), ColumnOwnerMember);
    EXPECT_EQ(sent->CheckModifiable(static_cast<int>(first)).Type(), 205);
    EXPECT_EQ(sent->CheckModifiable(3).Type(), 0);
    EXPECT_EQ(sent->CheckModifiable(4).Type(), 205);
    ASSERT_LT(sent->SetColumnText(3, "8", nullptr).Type(), 120);
    // Written through the sent row and read through the received one.
    EXPECT_EQ(received->GetColumnText(3), "8");
    Undo();
    EXPECT_EQ(received->GetColumnText(3), "0");

    // A signal row sent by the node of its node/transmitted-signal relation.
    ASSERT_FALSE(db().GetNodeTxSigList().empty());
    // The relation given to the database in SetUp, N2 sending Spare.
    VNodeTxSigAd& relation = *db().GetNodeTxSigList().front();
    VSignalAd& spare = *db().FindSignal("Spare");
    std::unique_ptr<VSgbGridSignalTxRxForVNSignals> signalRow = CreateGridSignalTxRxForVNSignals(*document, spare, carBody, &relation);
    EXPECT_EQ(signalRow->GetColumnText(4), "- - N2");
    // These columns have nothing to show for a signal row without a message signal, so they read
    // as a dash and refuse changes.
    for (unsigned column : { 1u, 2u, 3u }) {
        SCOPED_TRACE(column);
        EXPECT_EQ(signalRow->GetColumnText(column), "-");
        EXPECT_EQ(signalRow->CheckModifiable(static_cast<int>(column)).Type(), 205);
    }
    EXPECT_EQ(signalRow->GetIconIndex(true), 59);
    EXPECT_EQ(signalRow->GetColumnOwner(first), ColumnOwnerMember);
    EXPECT_EQ(signalRow->CheckModifiable(static_cast<int>(first)).Type(), 0);
}

TEST_F(VehicleListGridTest, NetworksOfAVehicle)
{
    std::unique_ptr<VSgbGridVehicleNetworkForVehicleNetworks> row = CreateGridVehicleNetworkForVehicleNetworks(*document, *carChassis);
    ASSERT_EQ(row->GetPropertyColumnCount(), 5);
    VSgbColumnTitles titles;
    row->GetColumnTitles(titles, 30);
    ASSERT_GE(titles.size(), 5u);
    EXPECT_EQ(titles[1].title, "Vehicle");
    EXPECT_EQ(titles[2].title, "Protocol");
    EXPECT_EQ(row->GetColumnText(0), "Chassis");
    EXPECT_EQ(row->GetColumnText(1), "Car");
    ExpectRowCells(*row, 5);
    VSgbTextList protocols;
    // The protocol column offers a value list although CanEditColumn says no for it below: it is
    // chosen from a list, not typed freely.
    ASSERT_TRUE(row->GetColumnValueList(2, protocols, true));
    EXPECT_EQ(protocols.size(), 12u);
    EXPECT_EQ(protocols.back(), "ARINC429");
    const bool editable[] = { true, true, false, true, true };
    const int owners[] = { 1, 1, 2, 2, 2 };
    for (unsigned column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(row->CanEditColumn(column), editable[column]);
        EXPECT_EQ(row->GetColumnOwner(column), owners[column]);
    }
    // The name and vehicle columns count as editable, but the check refuses them, and a write at
    // the end of the test asserts.
    EXPECT_EQ(row->CheckModifiable(0).Type(), 205);
    EXPECT_EQ(row->CheckModifiable(1).Type(), 205);
    // Whether protocol and comment can change depends on what the open database can store, so the
    // expected result is taken from it.
    EXPECT_EQ(row->CheckModifiable(2).Type(), db().CanWriteNetworkProtocol() ? 0 : 205);
    EXPECT_EQ(row->CheckModifiable(4).Type(), db().CanWriteNetworkComment() ? 0 : 205);
    if (db().CanWriteNetworkComment()) {
        // The file's own network (the fixture's added ones are not in its tables).
        std::unique_ptr<VSgbGridVehicleNetworkForVehicleNetworks> own = CreateGridVehicleNetworkForVehicleNetworks(*document, *carBody);
        // Kept so that the undo is compared with the value found here, not with an assumed empty
        // text.
        const std::string comment = body->GetComment();
        ASSERT_LT(own->SetColumnText(4, "suspension", nullptr).Type(), 120);
        EXPECT_EQ(body->GetComment(), "suspension");
        EXPECT_EQ(own->GetColumnText(4), "suspension");
        Undo();
        EXPECT_EQ(body->GetComment(), comment);
    }
    EXPECT_THROW(row->SetColumnText(0, "X", nullptr), VSgbAssertException);
}

TEST_F(VehicleListGridTest, GatewaysOfAVehicle)
{
    VControlUnitAd& unit = UnitNode("N1").GetControlUnitAd();
    VVehicleControlUnitAd& placed = PlaceInCar(unit);
    std::unique_ptr<VSgbGridVehicleEcuForVehicleGateways> row = CreateGridVehicleEcuForVehicleGateways(*document, placed, *car);
    ASSERT_EQ(row->GetPropertyColumnCount(), 3);
    VSgbColumnTitles titles;
    row->GetColumnTitles(titles, 30);
    ASSERT_GE(titles.size(), 3u);
    EXPECT_EQ(titles[2].title, "Networks");
    // N1 reaches the body directly and the chassis through its group: both, joined.
    const std::string both = row->GetColumnText(2);
    // The order of the two names follows the order in which the relations are found, so either is
    // accepted.
    EXPECT_TRUE(both == body->GetName() + " / Chassis" || both == "Chassis / " + body->GetName()) << both;
    // A node on the body only adds nothing; one on the off-board network counts once the car has it.
    VControlUnitNodeAd* added = nullptr;
    ASSERT_LT(document->CreateDataAd(unit, Node("N2"), added, nullptr).Type(), 120);
    ASSERT_LT(document->CreateDataAd(unit, Node("N3"), added, nullptr).Type(), 120);
    // N2 adds only the body, which is already counted, and N3 only the off-board network, which
    // the car does not have yet.
    EXPECT_EQ(row->GetColumnText(2), both);
    VVehicleNetworkAd* carOffboard = nullptr;
    ASSERT_LT(document->CreateDataAd(*car, *offboard, carOffboard, nullptr).Type(), 120);
    // Now three networks match. This list still joins two names with a slash and changes to the
    // multiple mark at three, whereas the node list of a control unit shows the mark at two.
    EXPECT_EQ(row->GetColumnText(2), "<<multiple>>");
    for (unsigned column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(row->CanEditColumn(column));
        EXPECT_EQ(row->CheckModifiable(static_cast<int>(column)).Type(), 205);
        EXPECT_EQ(row->GetColumnOwner(column), ColumnOwnerSelf);
        EXPECT_THROW(row->SetColumnText(column, "X", nullptr), VSgbAssertException);
    }
    EXPECT_EQ(row->GetColumnText(0), unit.GetName());
    EXPECT_EQ(row->GetColumnText(1), "Car");
    ExpectRowCells(*row, 3);
}

// Past their fixed columns a vehicle's network and gateway rows leave the answer to the document; a
// network row's protocol and baud rate are typed through to the network.
TEST_F(VehicleListGridTest, VehicleRowsPassOnLaterColumnsAndEditTheNetwork)
{
    std::unique_ptr<VSgbGridVehicleNetworkForVehicleNetworks> own = CreateGridVehicleNetworkForVehicleNetworks(*document, *carBody);
    VVehicleControlUnitAd& placed = PlaceInCar(UnitNode("N1").GetControlUnitAd());
    std::unique_ptr<VSgbGridVehicleEcuForVehicleGateways> gateway = CreateGridVehicleEcuForVehicleGateways(*document, placed, *car);
    const struct
    {
        const char* name;
        // The base class lets one loop check both kinds of row. The pointers are borrowed from own
        // and gateway, which must outlive the table.
        VSgbViewDataRoot* row;
        std::size_t count;
    } rows[] = {
        { "network", own.get(), 5 },
        { "gateway", gateway.get(), 3 },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Past the fixed columns the document answers.
        EXPECT_EQ(r.row->CheckModifiable(static_cast<int>(r.count)).Type(), 0);
        // A negative column is not refused either; it gets the same answer as one past the end.
        EXPECT_EQ(r.row->CheckModifiable(-1).Type(), 0);
    }
    // The file keeps no protocol or baud rate of its own: both are refused before a write, and a
    // write goes to the network all the same, one undo step.
    ASSERT_FALSE(db().CanWriteNetworkProtocol());
    ASSERT_FALSE(db().CanWriteNetworkBaudrate());
    EXPECT_EQ(own->CheckModifiable(2).Type(), 205);
    EXPECT_EQ(own->CheckModifiable(3).Type(), 205);
    VSgbTextList protocols;
    ASSERT_TRUE(own->GetColumnValueList(2, protocols, true));
    const struct
    {
        unsigned column;
        std::string text;
    } writes[] = { { 2, protocols.back() }, { 3, "250000" } };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.column);
        const std::string before = own->GetColumnText(w.column);
        // 5 - column swaps 2 and 3, so each write also checks that the other of the two fields is
        // left alone.
        const std::string other = own->GetColumnText(5 - w.column);
        // SetColumnText does not repeat the check that gave 205 above, so a caller that wants the
        // refusal has to ask CheckModifiable first.
        ASSERT_LT(own->SetColumnText(w.column, w.text, nullptr).Type(), 120);
        EXPECT_EQ(own->GetColumnText(w.column), w.text);
        EXPECT_EQ(own->GetColumnText(5 - w.column), other);
        Undo();
        EXPECT_EQ(own->GetColumnText(w.column), before);
    }
    // The 250000 typed above was undone on the network itself, not only in the row's text.
    EXPECT_EQ(body->GetBaudrate(), 500000);
}

// A message signal's sender on a vehicle network: one node of the network by its name, several as
// many; a sender off the network does not count.
TEST_F(VehicleListGridTest, TheSendersOfAVehicleNetworksSignal)
{
    ASSERT_TRUE(db().HasNodeTxMsgTable());
    VMessageSignalAd* speed = MessageSignalOf("Speed");
    ASSERT_NE(speed, nullptr);
    std::unique_ptr<VSgbGridMSTxForVNSignals> sent = CreateGridMSTxForVNSignals(*document, *speed, carBody, speed);
    // The cases build on each other, so their order matters: a sender added in one stays for the
    // next. N3 is not on the body and leaves N1 as the only sender; N2 is on it, which makes two.
    const struct {
        const char* addedSender; ///< null: none added
        const char* transmitter;
    } cases[] = { { nullptr, "- - N1" }, { "N3", "- - N1" }, { "N2", "<<multiple>>" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addedSender ? c.addedSender : "none");
        if (c.addedSender) {
            VNodeTxMsgAd* added = nullptr;
            ASSERT_LT(document->CreateDataAd(Node(c.addedSender), *db().FindMessage("M1"), false, added, nullptr).Type(), 120);
        }
        EXPECT_EQ(sent->GetColumnText(4), c.transmitter);
    }
}

// Every row of a vehicle's lists is made at list kind 30, whatever kind the list asks for, and over
// the adapter it was made for.
TEST_F(VehicleListGridTest, EveryVehicleListRowIsMadeAtListKindThirty)
{
    VVehicleControlUnitAd& placed = PlaceInCar(UnitNode("N1").GetControlUnitAd());
    VNetworkNodeAd* n1OnBody = NetworkNode("N1", *body);
    ASSERT_NE(n1OnBody, nullptr);
    VMessageSignalAd* speed = MessageSignalOf("Speed");
    ASSERT_NE(speed, nullptr);
    VSignalAd& spare = *db().FindSignal("Spare");
    ASSERT_FALSE(db().GetNodeTxSigList().empty());
    VNodeTxSigAd* sender = db().GetNodeTxSigList().front();
    // Holds what is needed of a row after the row is gone: each case makes its row in a temporary
    // that ends with the call. The adapter belongs to the database and lives on.
    struct Made
    {
        int listKind;
        const VDataAdRoot* data;
    };
    const auto made = [](const auto& row) { return Made { row->GetListKind(), &row->GetData() }; };
    const struct
    {
        const char* name;
        // Putting the creation in a function delays it until the loop, so a failure there is
        // reported under the case's name.
        std::function<Made()> make;
        const VDataAdRoot* adapter;
    } cases[] = {
        { "node of a vehicle's control unit",
            [&] { return made(CreateGridEcuNodeForVehicleEcu(*document, UnitNode("N1"), placed, 10)); }, &UnitNode("N1") },
        { "network node of a vehicle network",
            [&] { return made(CreateGridNetworkNodeForVehicleNetwork(*document, *n1OnBody, *carBody, 10)); }, n1OnBody },
        { "grouped node of a vehicle network",
            [&] { return made(CreateGridNodeForVehicleNetwork(*document, Node("N2"), *carChassis, 10)); }, &Node("N2") },
        { "network of a vehicle",
            [&] { return made(CreateGridVehicleNetworkForVehicleNetworks(*document, *carChassis, 10)); }, carChassis },
        { "gateway of a vehicle",
            [&] { return made(CreateGridVehicleEcuForVehicleGateways(*document, placed, *car, 10)); }, &placed },
        { "sent signal of a vehicle network",
            [&] { return made(CreateGridMSTxForVNSignals(*document, *speed, carBody, speed, 10)); }, speed },
        { "received signal of a vehicle network",
            [&] { return made(CreateGridMSRxForVNSignals(*document, *speed, carBody, speed, 10)); }, speed },
        { "unmapped signal of a vehicle network",
            [&] { return made(CreateGridSignalTxRxForVNSignals(*document, spare, carBody, sender, 10)); }, &spare },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Made row = c.make();
        // Each case asked for kind 10, so 30 shows that the factory overrides the argument.
        EXPECT_EQ(row.listKind, 30);
        // Compared by address: the row must refer to the given adapter and not to a copy or a
        // related object.
        EXPECT_EQ(row.data, c.adapter);
    }
}

TEST_F(VehicleListGridTest, MessagesTransmittedOnAVehicleNetwork)
{
    ASSERT_TRUE(db().HasNodeTxMsgTable());
    VDataAdRoot& branch = *carBody->GetTxMessagesAd();
    // The branch alone is enough to find its way back to the vehicle network, which is how the
    // rows below know their car without being given it.
    EXPECT_EQ(VehicleNetworkOfBranch(db(), branch), carBody);
    VNodeTxMsgAd* sent = nullptr;
    for (VNodeTxMsgAd* relation : db().GetNodeTxMsgList())
        if (relation->GetMessageAd().GetName() == "M1")
            sent = relation;
    ASSERT_NE(sent, nullptr);
    std::unique_ptr<VSgbGridNodeTxMsgForVehicleNetworkTxMessages> relationRow
        = CreateGridNodeTxMsgForVehicleNetworkTxMessages(*document, *sent, branch);
    ASSERT_EQ(relationRow->GetPropertyColumnCount(), 9);
    VSgbColumnTitles titles;
    relationRow->GetColumnTitles(titles, 30);
    ASSERT_GE(titles.size(), 9u);
    EXPECT_EQ(titles[1].title, "Node");
    EXPECT_EQ(titles[7].title, "Transmitter");
    // No unit is placed yet, so the part before the separator is a dash.
    EXPECT_EQ(relationRow->GetColumnText(7), "- - N1");
    EXPECT_EQ(relationRow->CheckModifiable(7).Type(), 205);

    // The accessor returns a reference, so the test can switch the flag to ask for message rows,
    // the form used without the relation table. It is switched back before the relation row is
    // read again.
    db().HasNodeTxMsgTable() = false;
    std::unique_ptr<VSgbGridMessageForVehicleNetworkTxMessages> messageRow
        = CreateGridMessageForVehicleNetworkTxMessages(*document, *db().FindMessage("M1"), branch);
    // One column fewer than the relation row, which also has the node at column 1. The transmitter
    // therefore moves from 7 to 6.
    ASSERT_EQ(messageRow->GetPropertyColumnCount(), 8);
    VControlUnitAd& unit = UnitNode("N1").GetControlUnitAd();
    VControlUnitAd* second = nullptr;
    ASSERT_EQ(document->CreateDataAd(second, nullptr).Type(), 0);
    VControlUnitNodeAd* alsoN1 = nullptr;
    ASSERT_LT(document->CreateDataAd(*second, Node("N1"), alsoN1, nullptr).Type(), 120);
    PlaceInCar(unit);
    EXPECT_EQ(messageRow->GetColumnText(6), unit.GetName() + " - N1");
    PlaceInCar(*second);
    // The multiple mark replaces only the unit part, because there are two units but still one
    // sending node. With several nodes the whole text is the mark.
    EXPECT_EQ(messageRow->GetColumnText(6), "<<multiple>> - N1");
    VMessageAd* silent = nullptr;
    ASSERT_EQ(document->CreateDataAd(silent, nullptr).Type(), 0);
    // A message without any sender leaves both parts empty, so only the separator remains; a
    // sender without a unit in the car would show a dash instead.
    EXPECT_EQ(CreateGridMessageForVehicleNetworkTxMessages(*document, *silent, branch)->GetColumnText(6), " - ");
    db().HasNodeTxMsgTable() = true;
    // The relation row from the start of the test now counts both placed units, so it too reads
    // the car's current state at each call.
    EXPECT_EQ(relationRow->GetColumnText(7), "<<multiple>> - N1");
    EXPECT_EQ(relationRow->GetColumnOwner(7), ColumnOwnerMember);
}

} // namespace
} // namespace editor
