// Vehicle views: linking ECUs and networks (refused twice), the rows that refuse their name columns,
// deleting a vehicle with its links, pasting onto the folder, New without the vehicle table and the
// copy of a vehicle with its ECUs and networks into another document.
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/vehicle_views.h"

#include "editor/adapters/network_ad.h"
#include "editor/userinfo/column_manager.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "editor/viewdata/vehicle_columns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

// The body declares nodes N1 and N2 and one message, M1, sent by N1 with the signal Speed. Tests
// look up ECUs by these node names, so renaming a node here breaks calls such as Unit("N1").
constexpr char kCarBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
)";

// Every test starts from its own document over kCarBody with one new vehicle that has no links
// yet, so a link count after a single link call is 1.
class VehicleViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        // Google Test skips the test body when an ASSERT fails in SetUp, which is why the tests
        // dereference car and document without checking them again.
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kCarBody, "cars.dbc");
        testing::TestTableContent content;
        content.writable = true;
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        // The database has to be opened before this line: the move hands it to the document, and
        // the local pointer is empty afterwards.
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        // The type of the pointer passed in selects what is made, here a vehicle, and the new
        // object comes back through that same reference.
        ASSERT_EQ(document->CreateDataAd(car, nullptr).Type(), 0);
        ASSERT_NE(car, nullptr);
    }
    // The name must be that of an ECU in the opened file. An ASSERT cannot be used in a function
    // that returns a value, so the check here reports the missing name through EXPECT_NE.
    VControlUnitAd& Unit(const std::string& name)
    {
        VControlUnitAd* unit = db().FindControlUnit(name);
        EXPECT_NE(unit, nullptr) << name;
        return *unit;
    }
    // Asks the database anew on each call, so the number reflects the state after a refused link
    // as well as after a successful one.
    std::size_t UnitLinks() { return db().CollectVehicleControlUnitsOfVehicle(*car).size(); }

    VVehicleAd* car = nullptr;
};

// The first drop creates the link. The second must return type 3, show a text naming the ECU and
// the vehicle, and leave both the links and the undo history as they were.
TEST_F(VehicleViewTest, AnEcuLinkedTwiceIsRefusedNamingBoth)
{
    VSgbViewVehicle view(*car, *document, 30);
    VSgbViewControlUnit unit(Unit("N1"), *document, 30);
    // Key state 0 means no modifier key is held; a plain drag of an ECU onto a vehicle already
    // offers a link.
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(unit).GetDropEffect(0, view), DropLink);
    ASSERT_LT(static_cast<VSgbViewDataRoot&>(unit).Drop(view, nullptr).Type(), 120);
    EXPECT_EQ(UnitLinks(), 1u);
    // Counted after the successful drop, so that the comparison below measures the refused drop
    // alone and shows that it adds no undo step.
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(unit).Drop(view, nullptr).Type(), 3);
    ASSERT_FALSE(ui.texts().empty());
    // The line break and the quotes are part of the expected wording, so a change to the message
    // text has to be repeated here. Searching with find lets other text stand around it.
    EXPECT_NE(ui.texts().back().find("The ECU 'N1' is already \nbeing used in the vehicle ''" + car->GetName() + "'"),
        std::string::npos)
        << ui.texts().back();
    EXPECT_EQ(UnitLinks(), 1u);
    EXPECT_EQ(UndoSteps(), steps);

    VSgbViewNetwork network(*db().GetNetworkList().front(), *document, 30);
    ASSERT_LT(view.LinkNetwork(network.GetData(), nullptr).Type(), 120);
    // The second call for the same network is refused with the same type as the ECU. The last text
    // must now speak of a network, so a refusal that showed nothing would still leave the ECU text
    // there and fail.
    EXPECT_EQ(view.LinkNetwork(network.GetData(), nullptr).Type(), 3);
    EXPECT_NE(ui.texts().back().find("The network '"), std::string::npos);
}

// The comment is a column of the full list only; a row has one text per column.
TEST_F(VehicleViewTest, AVehicleRowHasItsCommentOnlyInTheFullList)
{
    // Each pair is a list kind and its expected number of columns: kind 20 yields the name alone,
    // kind 30 the name and the comment.
    for (const auto& [listKind, columns] : { std::pair { 20, 1 }, std::pair { 30, 2 } }) {
        SCOPED_TRACE(listKind);
        VSgbViewVehicle view(*car, *document, listKind);
        EXPECT_EQ(view.GetPropertyColumnCount(), columns);
        VSgbTextList texts;
        view.GetPropertyTexts(texts, listKind);
        // Stops the test if the number of texts is wrong, because front() on an empty list is
        // undefined.
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(columns));
        EXPECT_EQ(texts.front(), car->GetName());
    }
}

TEST_F(VehicleViewTest, LinkRowsRefuseTheirNameColumns)
{
    VSgbViewVehicle view(*car, *document, 30);
    ASSERT_LT(view.LinkControlUnit(Unit("N2"), nullptr).Type(), 120);
    // The vehicle started without links, so the front element is the link to N2 made just above.
    VVehicleControlUnitAd& link = *db().CollectVehicleControlUnitsOfVehicle(*car).front();
    VSgbViewVehicleControlUnit row(link, *document, 30);
    struct Case
    {
        int column;
        int code;
    };
    // Columns 0 and 1 hold the ECU name and the vehicle name, as the texts below show, and both
    // are refused with 205. Column 2 lies behind them and passes with 0.
    for (const Case& c : { Case { 0, 205 }, Case { 1, 205 }, Case { 2, 0 } }) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(row.CheckModifiable(c.column).Type(), c.code);
    }
    VSgbTextList texts;
    row.GetPropertyTexts(texts, 30);
    EXPECT_EQ(texts, (VSgbTextList { "N2", car->GetName() }));
    // The expected count is taken from the column definition of the contents list instead of a
    // literal, so a fixed column added there without a matching text in the row makes this fail.
    EXPECT_EQ(row.GetPropertyColumnCount(), CountVehicleListFixedColumns(VSgbVehicleList::Contents, db()));
    EXPECT_EQ(row.GetIconIndex(false), 30);
    EXPECT_EQ(row.GetTreeMenuId(), 159);
    VDataAdRoot* found = nullptr;
    EXPECT_TRUE(row.FindInDatabase(*document, found));
    // Compares addresses: looking the row up in its own document must lead back to the same link
    // object, not to an equal one.
    EXPECT_EQ(found, &link);
}

TEST_F(VehicleViewTest, ANetworkLinkRowIsFoundByItsVehicleAndNetwork)
{
    VSgbViewVehicle view(*car, *document, 30);
    VNetworkAd& network = *db().GetNetworkList().front();
    ASSERT_LT(view.LinkNetwork(network, nullptr).Type(), 120);
    // A network link is identified by the pair of database ids of its two ends, vehicle first and
    // network second.
    VVehicleNetworkAd* link = db().FindVehicleNetwork(*car->GetDbID(), *network.GetDbID());
    ASSERT_NE(link, nullptr);
    VSgbViewVehicleNetwork row(*link, *document, 30);
    // The row fills the columns of the vehicle's contents list, no more.
    EXPECT_EQ(row.GetPropertyColumnCount(), CountVehicleListFixedColumns(VSgbVehicleList::Contents, db()));
    VDataAdRoot* found = nullptr;
    EXPECT_TRUE(row.FindInDatabase(*document, found));
    EXPECT_EQ(found, link);
    // A document with a network of that name but without the vehicle has no such row.
    std::filesystem::create_directories(qor::testing::scratchFolder() / "bare");
    // The subfolder allows a second file with the same name, cars.dbc. The network's name matches
    // the source's as a result, and the ASSERT further down confirms that before the test relies
    // on it.
    const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N7\n", "bare/cars.dbc");
    testing::TestTableContent content;
    content.writable = true;
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, targetPath, content), 0);
    VSgbDatabaseDocument target(std::move(database));
    ASSERT_NE(target.GetDatabase().FindNetwork(network.GetName()), nullptr);
    // The matching network is not enough, as the vehicle end is missing. Before this call found
    // still points to the link from the lookup above, so the null check below proves that a failed
    // lookup clears it.
    EXPECT_FALSE(row.FindInDatabase(target, found));
    EXPECT_EQ(found, nullptr);
    // Taken over below the vehicle, the network's link is new there, and the one it has here.
    VSgbViewNetwork networkView(network, *document, 30);
    // A non-null marker that is never dereferenced. It makes the null check meaningful, since an
    // output parameter left untouched would keep the value 1.
    VDataAdRoot* existing = reinterpret_cast<VDataAdRoot*>(1);
    EXPECT_TRUE(networkView.CanCopyLinkTo(target, view, existing));
    EXPECT_EQ(existing, nullptr);
    // In the source document the link exists already, so there is nothing to copy, and the
    // existing link is handed back through the last argument.
    EXPECT_FALSE(networkView.CanCopyLinkTo(*document, view, existing));
    EXPECT_EQ(existing, link);
}

// The factory makes a vehicle's link rows at list kind 30, whatever list kind it is asked for.
TEST_F(VehicleViewTest, TheFactoryMakesLinkRowsAtListKindThirty)
{
    VSgbViewVehicle view(*car, *document, 30);
    VNetworkAd& network = *db().GetNetworkList().front();
    ASSERT_LT(view.LinkNetwork(network, nullptr).Type(), 120);
    ASSERT_LT(view.LinkControlUnit(Unit("N1"), nullptr).Type(), 120);
    VVehicleNetworkAd* networkLink = db().FindVehicleNetwork(*car->GetDbID(), *network.GetDbID());
    ASSERT_NE(networkLink, nullptr);
    const std::vector<VVehicleControlUnitAd*> unitLinks = db().CollectVehicleControlUnitsOfVehicle(*car);
    ASSERT_EQ(unitLinks.size(), 1u);
    // Asks with 30 itself, with a smaller and with a larger value, so a factory that merely passed
    // the requested kind on would fail for 10 and 31.
    for (int asked : { 10, 30, 31 }) {
        SCOPED_TRACE(asked);
        VSgbViewPtr madeNetwork = CreateViewFor(*document, *networkLink, asked);
        // The cast yields null if the factory made some other kind of view, so it checks the row
        // type as well as giving access to the row.
        const auto* networkRow = dynamic_cast<const VSgbViewVehicleNetwork*>(madeNetwork.get());
        ASSERT_NE(networkRow, nullptr);
        // The view must refer to the link that was passed in; comparing addresses rules out a
        // copy.
        EXPECT_EQ(&madeNetwork->GetData(), networkLink);
        EXPECT_EQ(networkRow->GetListKind(), 30);
        VSgbViewPtr madeUnit = CreateViewFor(*document, *unitLinks.front(), asked);
        const auto* unitRow = dynamic_cast<const VSgbViewVehicleControlUnit*>(madeUnit.get());
        ASSERT_NE(unitRow, nullptr);
        EXPECT_EQ(&madeUnit->GetData(), unitLinks.front());
        EXPECT_EQ(unitRow->GetListKind(), 30);
    }
}

// An ECU's link below a vehicle is missing in another document unless both ends are there and
// linked; an end missing there is never looked into.
TEST_F(VehicleViewTest, AnEcuLinkIsMissingUnlessTheOtherDocumentLinksBothEnds)
{
    VSgbViewVehicle view(*car, *document, 30);
    ASSERT_LT(view.LinkControlUnit(Unit("N1"), nullptr).Type(), 120);
    VVehicleControlUnitAd* link = db().FindVehicleControlUnit(*car->GetDbID(), *Unit("N1").GetDbID());
    ASSERT_NE(link, nullptr);
    VSgbViewControlUnit unitView(Unit("N1"), *document, 30);
    // Builds a document over the writable test tables, in a folder of its own so that each file
    // can be called cars.dbc. It uses EXPECT_EQ because a lambda that returns a value cannot
    // contain an ASSERT.
    auto withoutSaving = [&](const std::string& body, const std::string& name) {
        std::filesystem::create_directories(qor::testing::scratchFolder() / name);
        const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + body, name + "/cars.dbc");
        testing::TestTableContent content;
        content.writable = true;
        auto database = std::make_unique<VSgbDatabase>();
        EXPECT_EQ(OpenOverDbc(*database, targetPath, content), 0);
        return std::make_unique<VSgbDatabaseDocument>(std::move(database));
    };
    auto ecuOnly = withoutSaving("BU_: N1\n", "ecu_only");
    ASSERT_NE(ecuOnly->GetDatabase().FindControlUnit("N1"), nullptr);
    // Confirms the premise of the first case: N1 is there and the vehicle is not.
    ASSERT_EQ(ecuOnly->GetDatabase().FindVehicle(car->GetName()), nullptr);
    auto vehicleOnly = withoutSaving("BU_: N7\n", "vehicle_only");
    VVehicleAd* otherCar = nullptr;
    ASSERT_EQ(vehicleOnly->CreateDataAd(otherCar, nullptr).Type(), 0);
    ASSERT_NE(otherCar, nullptr);
    // The new vehicle is given the source vehicle's name because vehicles are matched between
    // documents by name. Its file holds N7 alone, so the ECU end stays missing.
    ASSERT_LT(VSgbViewVehicle(*otherCar, *vehicleOnly, 30).SetName(car->GetName(), true, nullptr).Type(), 120);
    ASSERT_EQ(vehicleOnly->GetDatabase().FindVehicle(car->GetName()), otherCar);
    // This document is opened through the real provider and not over the test tables, and it
    // reports that it can save. It holds N1 but none of the source's links.
    auto saving = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(saving->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\n", "cars_saving.dbc")));
    ASSERT_TRUE(saving->ProviderCanSave());
    // Here missing is the expected return value of CanCopyLinkTo, and existing is the link it is
    // expected to report, null wherever the link is absent.
    struct Case
    {
        const char* name;
        VSgbDatabaseDocument& target;
        bool missing;
        VDataAdRoot* existing;
    };
    const Case cases[] = {
        { "the ECU without the vehicle", *ecuOnly, true, nullptr },
        { "the vehicle without the ECU", *vehicleOnly, true, nullptr },
        { "a saving document", *saving, true, nullptr },
        { "both ends linked", *document, false, link },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set afresh to a non-null marker for each case, so that a null result must have been
        // written by the call under test.
        VDataAdRoot* existing = reinterpret_cast<VDataAdRoot*>(1);
        EXPECT_EQ(unitView.CanCopyLinkTo(c.target, view, existing), c.missing);
        EXPECT_EQ(existing, c.existing);
    }
    // Taken over where an end is missing, the link is named and nothing is made.
    for (VSgbDatabaseDocument* partial : { ecuOnly.get(), vehicleOnly.get() }) {
        SCOPED_TRACE(partial == ecuOnly.get() ? "the ECU without the vehicle" : "the vehicle without the ECU");
        VSgbComposedCommand command(TheCommandManager());
        VSgbTakeOverState state;
        // The command collects whatever the copy creates. With one end missing it has to stay
        // empty, and the result carries a single entry instead.
        const VValidationResultSet result = unitView.CopyLinkTo(*partial, view, command, state, true);
        EXPECT_EQ(result.Type(), kTakeOverNotOffered);
        ASSERT_EQ(result.GetEntries().size(), 1u);
        ASSERT_EQ(result.GetEntries()[0].Params().size(), 1u);
        // The missing link is named by both ends, vehicle first, joined with a dash; for a vehicle
        // called Demo the text would be "Demo - N1".
        EXPECT_EQ(result.GetEntries()[0].Params()[0], car->GetName() + " - N1");
        EXPECT_EQ(command.Size(), 0u);
        EXPECT_TRUE(partial->GetDatabase().GetVehicleControlUnitList().empty());
    }
}

// Deleting the vehicle must take its ECU link and its network link along, and one undo must bring
// all three back.
TEST_F(VehicleViewTest, AVehicleGoesWithItsLinksInOneStep)
{
    VSgbViewVehicle view(*car, *document, 30);
    // The answer depends on the flag for the vehicle and, further down, for its link row alike:
    // true is refused, false is allowed.
    EXPECT_FALSE(view.CanDelete(true));
    EXPECT_TRUE(view.CanDelete(false));
    ASSERT_LT(view.LinkControlUnit(Unit("N1"), nullptr).Type(), 120);
    ASSERT_LT(view.LinkNetwork(*db().GetNetworkList().front(), nullptr).Type(), 120);
    const std::size_t vehicles = db().GetVehicleList().size();
    // Counted after both links were made, so the difference below belongs to the delete alone.
    const std::size_t steps = UndoSteps();
    VSgbViewVehicleControlUnit row(*db().CollectVehicleControlUnitsOfVehicle(*car).front(), *document, 30);
    EXPECT_FALSE(row.CanDelete(true));
    EXPECT_TRUE(row.CanDelete(false));
    ASSERT_LT(view.Delete(nullptr).Type(), 120);
    // One step for three removed objects. If the links were removed in steps of their own, the
    // single Undo below would restore just a part of them.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(db().GetVehicleList().size(), vehicles - 1);
    EXPECT_TRUE(db().GetVehicleControlUnitAds().empty());
    EXPECT_TRUE(db().GetVehicleNetworkAds().empty());
    Undo();
    EXPECT_EQ(db().GetVehicleList().size(), vehicles);
    EXPECT_EQ(db().GetVehicleControlUnitAds().size(), 1u);
    EXPECT_EQ(db().GetVehicleNetworkAds().size(), 1u);
}

TEST_F(VehicleViewTest, VehiclesAreCopiedOntoTheFolderWithCtrlAlone)
{
    VSgbViewVehicles folder(*new VVehiclesAd(db()), *document);
    VSgbViewVehicle view(*car, *document, 30);
    // Copying needs both the Ctrl key and the folder as target: without the key the folder
    // refuses, and with the key another vehicle view refuses.
    EXPECT_EQ(view.GetDropEffect(kKeyStateControl, folder), DropCopy);
    EXPECT_EQ(view.GetDropEffect(0, folder), DropNone);
    EXPECT_EQ(view.GetDropEffect(kKeyStateControl, view), DropNone);
    const std::size_t vehicles = db().GetVehicleList().size();
    // The view is what gets copied and the folder is the target. The vehicle is pasted within its
    // own document, and a single Undo removes the copy.
    ASSERT_LT(view.Paste(folder, nullptr).Type(), 120);
    EXPECT_EQ(db().GetVehicleList().size(), vehicles + 1);
    Undo();
    EXPECT_EQ(db().GetVehicleList().size(), vehicles);
    VSgbColumnTitles titles;
    folder.GetAllColumnTitles(titles);
    // Guards the two index accesses that follow.
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0].width, 250);
    EXPECT_EQ(titles[1].width, 150);
    testing::RecordingList list;
    view.FillListView(list, nullptr);
    // The recording list logs calls as strings. This checks that the vehicle fill took place, not
    // where it stands in the sequence.
    EXPECT_NE(std::find(list.calls.begin(), list.calls.end(), "fill vehicle"), list.calls.end());
}

TEST_F(VehicleViewTest, NewWithoutTheVehicleTableMakesNoView)
{
    // A file opened through the real provider alone has no vehicle table.
    auto plain = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(plain->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kCarBody, "no_cars.dbc")));
    // Built directly and not through CreateDataAd, just to have a vehicle view on this document
    // from which New can be requested.
    auto* stray = new VVehicleAd(nullptr, plain->GetDatabase());
    VSgbViewVehicle view(*stray, *plain, 30);
    VValidationResultSet result;
    // A refused New gives a null view, and the reason travels through the result argument, so a
    // caller has to look at both.
    EXPECT_EQ(view.CreateNew(result, nullptr), nullptr);
    EXPECT_EQ(result.Type(), 221);
}

TEST_F(VehicleViewTest, FoldersLinkIntoTheirVehicleAndCountTheLinks)
{
    VSgbViewVehicle vehicle(*car, *document, 30);
    // A fixed name is set because the descriptions checked below contain it.
    ASSERT_LT(vehicle.SetName("Demo", true, nullptr).Type(), 120);
    EXPECT_EQ(vehicle.GetDescription(), "Vehicle: Demo");
    VSgbViewVehicleControlUnits units(*new VVehicleControlUnitsAd(*car), *document);
    VSgbViewControlUnit n1(Unit("N1"), *document, 30);
    VSgbViewControlUnit n2(Unit("N2"), *document, 30);
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(n1).GetDropEffect(kKeyStateShift, units), DropLink);
    // InsertLink and Drop onto the folder both link into the folder's vehicle. N1 takes the first
    // way and N2 the second, and repeating N2 through InsertLink is refused with type 3 just as a
    // repeated drop on the vehicle is.
    ASSERT_LT(static_cast<VSgbViewDataRoot&>(n1).InsertLink(units, nullptr).Type(), 120);
    ASSERT_LT(static_cast<VSgbViewDataRoot&>(n2).Drop(units, nullptr).Type(), 120);
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(n2).InsertLink(units, nullptr).Type(), 3);
    // Two links were made and the third attempt was refused, so the count stays at 2.
    EXPECT_EQ(units.GetDescription(), "2 ECU(s)");
    EXPECT_EQ(units.GetTreeMenuId(), 239);

    VSgbViewVehicleNetworks networks(*new VVehicleNetworksAd(*car), *document);
    VSgbViewNetwork network(*db().GetNetworkList().front(), *document, 30);
    EXPECT_EQ(networks.GetDescription(), "0 Network(s)");
    ASSERT_LT(static_cast<VSgbViewDataRoot&>(network).InsertLink(networks, nullptr).Type(), 120);
    // The same folder object showed 0 before the link was made, so the description is worked out
    // on request and not stored at construction.
    EXPECT_EQ(networks.GetDescription(), "1 Network(s)");
    VSgbViewVehicleNetwork row(*db().GetVehicleNetworkAds().front(), *document, 30);
    EXPECT_EQ(row.GetDescription(), "Vehicle Network: " + network.GetAdName() + " [Demo]");
    EXPECT_FALSE(row.CanOpenView());
    VSgbViewVehicles folder(*new VVehiclesAd(db()), *document);
    EXPECT_EQ(folder.GetDescription(), "1 Vehicle(s)");
}

} // namespace
} // namespace editor

namespace editor {
namespace {

TEST_F(VehicleViewTest, AHierarchyCopyBringsTheVehicleWithItsEcusNetworksAndLinksAsOneStep)
{
    VSgbViewVehicle view(*car, *document, 30);
    ASSERT_LT(view.LinkControlUnit(Unit("N1"), nullptr).Type(), 120);
    VNetworkAd& network = *db().GetNetworkList().front();
    ASSERT_LT(view.LinkNetwork(network, nullptr).Type(), 120);
    // A file of the same name in another folder: its one network has the source network's name.
    std::filesystem::create_directories(qor::testing::scratchFolder() / "other");
    // The target has N7 but no N1, so the ECU must be brought along, while the network is matched
    // by name with the one already there.
    const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N7\n", "other/cars.dbc");
    testing::TestTableContent content;
    content.writable = true;
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, targetPath, content), 0);
    auto target = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    VSgbDatabase& other = target->GetDatabase();
    VNetworkAd* counterpart = other.FindNetwork(network.GetName());
    ASSERT_NE(counterpart, nullptr);
    ASSERT_EQ(other.FindVehicle(car->GetName()), nullptr);

    // Everything the copy makes in the target is gathered in this command, which is why one Undo
    // further down can take it all back.
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    state.mode = 3; // the network that is there already stays as it is
    const VValidationResultSet result = view.CopyHierarchyToDocument(*target, command, state);
    EXPECT_LT(result.Type(), 120);
    VVehicleAd* copy = other.FindVehicle(car->GetName());
    ASSERT_NE(copy, nullptr);
    VControlUnitAd* unit = other.FindControlUnit("N1");
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(other.FindVehicleControlUnit(*copy->GetDbID(), *unit->GetDbID()), nullptr);
    // The copied vehicle must be linked to the network the target already had, not to a second
    // network made for the copy.
    EXPECT_NE(other.FindVehicleNetwork(*copy->GetDbID(), *counterpart->GetDbID()), nullptr);
    EXPECT_EQ(other.CollectVehicleControlUnitsOfVehicle(*copy).size(), 1u);
    // Once per run.
    const std::size_t commands = command.Size();
    // State and command are the same as in the first call. An unchanged command size shows that
    // objects already taken over with this state are not made again.
    EXPECT_LT(view.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    EXPECT_EQ(command.Size(), commands);

    // Undo removes the vehicle and the ECU that the copy brought, while the network stays because
    // it was in the target beforehand.
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(other.FindVehicle(car->GetName()), nullptr);
    EXPECT_EQ(other.FindControlUnit("N1"), nullptr);
    EXPECT_NE(other.FindNetwork(network.GetName()), nullptr);
    // The target's database goes with the document, so nothing after this line may use other or
    // the objects looked up in it.
    target.reset();
}

// A target whose provider can save takes neither the vehicle nor its links. The copy must report
// each of them and leave the target unchanged.
TEST_F(VehicleViewTest, ASavingTargetIsNotOfferedTheVehicle)
{
    VSgbViewVehicle view(*car, *document, 30);
    ASSERT_LT(view.LinkControlUnit(Unit("N1"), nullptr).Type(), 120);
    auto target = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(target->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + "BU_: N7\n", "cars_dbc.dbc")));
    ASSERT_TRUE(target->ProviderCanSave());
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    const VValidationResultSet result = view.CopyHierarchyToDocument(*target, command, state);
    // Each object and link that finds no place there is named, nothing is made.
    ASSERT_FALSE(result.GetEntries().empty());
    for (const VValidationResult& entry : result.GetEntries())
        EXPECT_EQ(entry.Code(), kTakeOverNotOffered);
    ASSERT_EQ(result.GetEntries().front().Params().size(), 1u);
    // The entries follow the order of the hierarchy: the vehicle itself comes first and the ECU
    // link comes last.
    EXPECT_EQ(result.GetEntries().front().Params()[0], car->GetName());
    EXPECT_EQ(result.GetEntries().back().Params()[0], car->GetName() + " - N1");
    EXPECT_EQ(target->GetDatabase().FindVehicle(car->GetName()), nullptr);
    // Undoing a command that holds no creation must still succeed.
    EXPECT_LT(command.Undo().Type(), 120);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// N1 is the sole sender, with one message and one signal, which gives the counts of 1 and 0 that
// the network folders are checked against.
constexpr char kTwoBusBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
)";

/// A host that hands out one recording list.
class FolderListHost : public VSgbExplorerHost
{
public:
    // Whatever view is opened, the caller gets the address of the same member. The host must
    // therefore outlive its use, and recorded calls pile up until a test clears them.
    VSgbExplorerList* OpenListFrame(VSgbDatabaseDocument&, VSgbViewDataRoot&) override { return &list; }
    testing::RecordingList list;
};

/// A vehicle on two networks of the test tables: N1 and N2 on "Powertrain", N3 on "Body"; the ECUs
/// "N1" and "N3" are linked into it.
class VehicleFolderTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kTwoBusBody, "two_buses.dbc");
        testing::TestTableContent content;
        content.writable = true;
        content.networks = testing::PowertrainAndBodyNetworks();
        // Each pair is a network number followed by a node number: { 1, 1 } and { 1, 2 } put N1
        // and N2 on Powertrain, and { 2, 3 } puts N3 on Body.
        content.networkNodes = testing::NetworkNodeRows({ { 1, 1 }, { 1, 2 }, { 2, 3 } });
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_EQ(document->CreateDataAd(car, nullptr).Type(), 0);
        ASSERT_NE(car, nullptr);
        VSgbViewVehicle vehicle(*car, *document, 30);
        ASSERT_LT(vehicle.SetName("Demo", true, nullptr).Type(), 120);
        for (const char* name : { "Powertrain", "Body" }) {
            ASSERT_NE(db().FindNetwork(name), nullptr) << name;
            ASSERT_LT(vehicle.LinkNetwork(*db().FindNetwork(name), nullptr).Type(), 120);
        }
        // N2 is left unlinked, so the vehicle has one ECU on each of its two networks and no
        // gateway to begin with.
        for (const char* name : { "N1", "N3" }) {
            ASSERT_NE(db().FindControlUnit(name), nullptr) << name;
            ASSERT_LT(vehicle.LinkControlUnit(*db().FindControlUnit(name), nullptr).Type(), 120);
        }
    }
    // Searches all network links of the database by network name. That is unambiguous because the
    // fixture has a single vehicle. The last return merely satisfies the return type after the
    // failure is recorded, and it relies on the links made in SetUp.
    VVehicleNetworkAd& LinkOf(const std::string& network)
    {
        for (VVehicleNetworkAd* link : db().GetVehicleNetworkAds())
            if (link->GetNetworkAd().GetName() == network)
                return *link;
        ADD_FAILURE() << network;
        return *db().GetVehicleNetworkAds().front();
    }

    VVehicleAd* car = nullptr;
};

TEST_F(VehicleFolderTest, AnEcuWithNodesOnTwoOfTheVehiclesNetworksIsAGateway)
{
    // The vehicle hands out its folder object through a more general type, so it is cast down
    // here. The cast is unchecked and must match the getter.
    VSgbViewVehicleGateways gateways(static_cast<VVehicleGatewaysAd&>(*car->GetGatewaysAd()), *document);
    EXPECT_EQ(gateways.GetDescription(), "0 Gateway(s)");
    // N3 joins the ECU "N1": its nodes are on both networks of the vehicle.
    VControlUnitNodeAd* joined = nullptr;
    // Before this, N1 has a node on Powertrain alone and N3 one on Body alone, hence 0 gateways.
    // With the node N3 joined to it, the ECU N1 reaches both networks and the count becomes 1.
    ASSERT_LT(document->CreateDataAd(*db().FindControlUnit("N1"), *db().FindNode("N3"), joined, nullptr).Type(), 120);
    EXPECT_EQ(gateways.GetDescription(), "1 Gateway(s)");
    const std::vector<VVehicleControlUnitAd*> found = gateways.CollectGateways();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front()->GetControlUnitAd().GetName(), "N1");
    EXPECT_EQ(gateways.GetIconIndex(false), 44);
    EXPECT_EQ(gateways.GetIconIndex(true), 45);
    EXPECT_EQ(gateways.GetTreeMenuId(), 289);
    EXPECT_EQ(gateways.GetListMenuId(), 0);

    // The ECUs and gateways lists share one column set and its widths.
    VSgbViewVehicleControlUnits units(static_cast<VVehicleControlUnitsAd&>(*car->GetControlUnitsAd()), *document);
    VSgbColumnTitles before;
    units.GetAllColumnTitles(before);
    ASSERT_FALSE(before.empty());
    // The list window sets its columns up before it stores widths.
    VSgbColumnManager* manager = document->GetUserInfos().GetColumnManager(1010);
    ASSERT_NE(manager, nullptr);
    std::vector<int> defaults;
    for (const auto& title : before)
        defaults.push_back(title.width);
    manager->Setup(static_cast<int>(defaults.size()), {}, defaults);
    // Stores a new width for the first column through the gateways folder and reads it back
    // through the ECUs folder below. The added 7 makes the value differ from the default, so an
    // unsaved width would show.
    gateways.StoreColumnWidths({ before.front().width + 7 });
    VSgbColumnTitles after;
    units.GetAllColumnTitles(after);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.front().width, before.front().width + 7);
    VSgbColumnTitles gatewayTitles;
    gateways.GetAllColumnTitles(gatewayTitles);
    ASSERT_EQ(gatewayTitles.size(), after.size());
    EXPECT_EQ(gatewayTitles.front().title, after.front().title);
    EXPECT_EQ(gatewayTitles.front().width, after.front().width);

    VSgbViewVehicleGatewaySignals signals(static_cast<VVehicleGatewaySignalsAd&>(*car->GetGatewaySignalsAd()), *document);
    // N1 is a gateway by now, yet the count is still 0: being a gateway does not by itself turn an
    // ECU's signals into gateway signals.
    EXPECT_EQ(signals.GetDescription(), "0 Gateway Signal(s)");
    EXPECT_EQ(signals.GetIconIndex(false), 12);
    EXPECT_EQ(signals.GetTreeMenuId(), 284);
    EXPECT_EQ(signals.GetListMenuId(), 0);
}

TEST_F(VehicleFolderTest, ANetworkLinksFoldersCountWhatItsNetworkSends)
{
    struct Case
    {
        const char* network;
        const char* messages;
        const char* signals;
    };
    // M1 and its signal Speed are sent by N1, which sits on Powertrain, so that network counts one
    // of each. N3 on Body sends nothing.
    for (const Case& c : { Case { "Powertrain", "1 Message(s)", "1 Signal(s)" }, Case { "Body", "0 Message(s)", "0 Signal(s)" } }) {
        SCOPED_TRACE(c.network);
        VVehicleNetworkAd& link = LinkOf(c.network);
        VSgbViewVehicleNetworkTxMessages sent(static_cast<VVehicleNetworkTxMessagesAd&>(*link.GetTxMessagesAd()), *document);
        VSgbViewVehicleNetworkSignals sentSignals(static_cast<VVehicleNetworkSignalsAd&>(*link.GetSignalsAd()), *document);
        EXPECT_EQ(sent.GetDescription(), c.messages);
        EXPECT_EQ(sentSignals.GetDescription(), c.signals);
        EXPECT_EQ(sent.GetIconIndex(false), 8);
        EXPECT_EQ(sentSignals.GetIconIndex(false), 12);
        EXPECT_EQ(sent.GetTreeMenuId(), 182);
        EXPECT_EQ(sent.GetListMenuId(), 182);
        EXPECT_EQ(sentSignals.GetListMenuId(), 251);
        VSgbColumnTitles titles;
        sent.GetAllColumnTitles(titles);
        EXPECT_FALSE(titles.empty());
    }
}

TEST_F(VehicleFolderTest, FolderWindowsAreTitledAndFilled)
{
    FolderListHost host;
    // Installing the recording host returns the one set before, which is kept so that it can be
    // put back at the end.
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    VVehicleNetworkAd& link = LinkOf("Powertrain");
    struct Case
    {
        const char* name;
        std::unique_ptr<VSgbViewDataRoot> folder;
        const char* title;
    };
    Case cases[] = {
        { "tx messages", std::make_unique<VSgbViewVehicleNetworkTxMessages>(static_cast<VVehicleNetworkTxMessagesAd&>(*link.GetTxMessagesAd()), *document),
            "Tx Messages from network 'Powertrain'" },
        { "signals", std::make_unique<VSgbViewVehicleNetworkSignals>(static_cast<VVehicleNetworkSignalsAd&>(*link.GetSignalsAd()), *document),
            "Tx Signals from network 'Powertrain'" },
        { "gateways", std::make_unique<VSgbViewVehicleGateways>(static_cast<VVehicleGatewaysAd&>(*car->GetGatewaysAd()), *document),
            "Gateways" },
        { "gateway signals",
            std::make_unique<VSgbViewVehicleGatewaySignals>(static_cast<VVehicleGatewaySignalsAd&>(*car->GetGatewaySignalsAd()), *document),
            "Gateway Signals" },
        { "ecus", std::make_unique<VSgbViewVehicleControlUnits>(static_cast<VVehicleControlUnitsAd&>(*car->GetControlUnitsAd()), *document),
            "ECUs" },
        { "vehicle", std::make_unique<VSgbViewVehicle>(*car, *document, 30), "Control units and networks from vehicle 'Demo'" },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One list serves all the windows, so its log is emptied to make the last-call check speak
        // for the current folder.
        host.list.calls.clear();
        EXPECT_TRUE(c.folder->CanOpenView());
        EXPECT_EQ(c.folder->OpenView(), &host.list);
        EXPECT_EQ(host.list.title, c.title);
        // The window title is a fixed wording per folder, whereas the caption repeats the folder's
        // own description, including any count in it.
        EXPECT_EQ(host.list.caption, c.folder->GetDescription());
        ASSERT_FALSE(host.list.calls.empty());
        // The last recorded call must switch redrawing on, so the list is not left with drawing
        // suspended once it has been filled.
        EXPECT_EQ(host.list.calls.back(), "redraw on");
    }
    // The host is local to this test, so the previous one is put back before it goes out of scope.
    SetExplorerHost(previous);
}

// Taken into another document, a link row needs the vehicle there: without it nothing is made and the
// vehicle is named as missing; with a vehicle of that name the link is made once and found again.
TEST_F(VehicleFolderTest, LinkRowsAreMadeAgainUnderTheVehicleOfAnotherDocument)
{
    std::filesystem::create_directories(qor::testing::scratchFolder() / "target");
    const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + kTwoBusBody, "target/two_buses.dbc");
    testing::TestTableContent content;
    content.writable = true;
    content.networks = testing::PowertrainAndBodyNetworks();
    // The target has the same networks and nodes as the source, so the vehicle is the one thing
    // the links lack there.
    content.networkNodes = testing::NetworkNodeRows({ { 1, 1 }, { 1, 2 }, { 2, 3 } });
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, targetPath, content), 0);
    VSgbDatabaseDocument target(std::move(database));
    VVehicleControlUnitAd* unitLink = db().FindVehicleControlUnit(*car->GetDbID(), *db().FindControlUnit("N3")->GetDbID());
    ASSERT_NE(unitLink, nullptr);
    VSgbViewVehicleControlUnit unitRow(*unitLink, *document, 30);
    VSgbViewVehicleNetwork networkRow(LinkOf("Body"), *document, 30);
    VSgbViewVehicle vehicle(*car, *document, 30);
    VDataAdRoot* found = reinterpret_cast<VDataAdRoot*>(1);
    EXPECT_FALSE(vehicle.FindInDatabase(target, found));
    EXPECT_EQ(found, nullptr);
    struct Row
    {
        const char* name;
        VSgbViewDataRoot& view;
    };
    const Row rows[] = { { "ecu", unitRow }, { "network", networkRow } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VSgbComposedCommand command(TheCommandManager());
        VDataAdRoot* created = reinterpret_cast<VDataAdRoot*>(1);
        // Both rows find their ECU or network in the target, but without a vehicle called Demo the
        // creation is not offered, and the marker in created must be overwritten with null.
        EXPECT_EQ(row.view.CreateInDatabase(target, command, created).Type(), kTakeOverNotOffered);
        EXPECT_EQ(created, nullptr);
        EXPECT_FALSE(row.view.FindInDatabase(target, found));
    }
    VVehicleAd* other = nullptr;
    ASSERT_EQ(target.CreateDataAd(other, nullptr).Type(), 0);
    // The name is what makes this vehicle the counterpart of the source vehicle; the lookup that
    // failed above succeeds right after.
    ASSERT_LT(VSgbViewVehicle(*other, target, 30).SetName("Demo", true, nullptr).Type(), 120);
    EXPECT_TRUE(vehicle.FindInDatabase(target, found));
    EXPECT_EQ(found, other);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The lambda wraps the newly created link in a view of the target document. The link
        // arrives as a general pointer, so the row's name decides which link type it is cast to.
        testing::ExpectMadeAgainIn(row.view, target, [&](VDataAdRoot* created) {
            // Building a std::string makes this a comparison of text; comparing the two char
            // pointers directly would compare addresses.
            return row.name == std::string("ecu") ? CreateViewFor(target, *static_cast<VVehicleControlUnitAd*>(created), 30)
                                                      : CreateViewFor(target, *static_cast<VVehicleNetworkAd*>(created), 30);
        });
    }
    // Exactly one link of each kind remains, so making a row again did not produce a duplicate.
    EXPECT_EQ(target.GetDatabase().CollectVehicleControlUnitsOfVehicle(*other).size(), 1u);
    EXPECT_EQ(target.GetDatabase().CollectVehicleNetworksOfVehicle(*other).size(), 1u);
}

TEST_F(VehicleFolderTest, TheVehiclesRowAndItsNetworkRowsColumns)
{
    VSgbViewVehicle vehicle(*car, *document, 30);
    ASSERT_LT(vehicle.SetComment("Test car", nullptr).Type(), 120);
    // The view is built with list kind 30 both times, so it is the kind passed to GetPropertyTexts
    // that decides whether the comment "Test car" is included.
    const std::pair<int, VSgbTextList> kinds[] = { { 29, { "Demo" } }, { 30, { "Demo", "Test car" } } };
    for (const auto& [kind, expected] : kinds) {
        SCOPED_TRACE(kind);
        VSgbTextList texts;
        vehicle.GetPropertyTexts(texts, kind);
        EXPECT_EQ(texts, expected);
    }
    VSgbViewVehicleNetwork row(LinkOf("Powertrain"), *document, 30);
    // Same rule as for ECU link rows: the network name and the vehicle name are refused with 205,
    // and column 2 passes with 0.
    for (const auto& [column, code] : { std::pair { 0, 205 }, std::pair { 1, 205 }, std::pair { 2, 0 } }) {
        SCOPED_TRACE(column);
        EXPECT_EQ(row.CheckModifiable(column).Type(), code);
    }
    VSgbTextList texts;
    row.GetPropertyTexts(texts, 30);
    EXPECT_EQ(texts, (VSgbTextList { "Powertrain", "Demo" }));
}

// A network is linked by dropping it on the vehicle or its network folder, only from the same document.
TEST_F(VehicleFolderTest, ANetworkOfAnotherDocumentIsNotOfferedAsALink)
{
    VSgbViewVehicle vehicle(*car, *document, 30);
    VSgbViewVehicleNetworks networks(static_cast<VVehicleNetworksAd&>(*car->GetNetworksAd()), *document);
    VSgbViewNetwork here(*db().FindNetwork("Body"), *document, 30);
    // Body was already linked to this vehicle in SetUp, yet the answer is true. CanInsertLink does
    // not look for duplicates; a repeated link is refused when it is actually made.
    EXPECT_TRUE(vehicle.CanInsertLink(here));
    EXPECT_TRUE(networks.CanInsertLink(here));
    auto elsewhere = std::make_unique<VSgbDatabaseDocument>();
    const std::string otherPath = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N7\n", "elsewhere.dbc");
    ASSERT_TRUE(elsewhere->OnOpenDocument(otherPath));
    // This network belongs to another document's database. Both the vehicle and its network folder
    // must refuse it, because a link joins objects of one document.
    VSgbViewNetwork there(*elsewhere->GetDatabase().GetNetworkList().front(), *elsewhere, 30);
    EXPECT_FALSE(vehicle.CanInsertLink(there));
    EXPECT_FALSE(networks.CanInsertLink(there));
}

} // namespace
} // namespace editor
