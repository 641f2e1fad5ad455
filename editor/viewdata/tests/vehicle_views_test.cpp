// Vehicle views: linking ECUs and networks (refused twice), the rows that refuse their name columns,
// deleting a vehicle with its links, pasting onto the folder, New without the vehicle table and the
// copy of a vehicle with its ECUs and networks into another document.
#include "editor/viewdata/vehicle_views.h"

#include "editor/adapters/network_ad.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

constexpr char kCarBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
)";

class VehicleViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kCarBody, "cars.dbc");
        testing::TestTableContent content;
        content.writable = true;
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_EQ(document->CreateDataAd(car, nullptr).Type(), 0);
        ASSERT_NE(car, nullptr);
    }
    VControlUnitAd& Unit(const std::string& name)
    {
        VControlUnitAd* unit = db().FindControlUnit(name);
        EXPECT_NE(unit, nullptr) << name;
        return *unit;
    }
    std::size_t UnitLinks() { return db().CollectVehicleControlUnitsOfVehicle(*car).size(); }

    VVehicleAd* car = nullptr;
};

TEST_F(VehicleViewTest, AnEcuLinkedTwiceIsRefusedNamingBoth)
{
    VSgbViewVehicle view(*car, *document, 30);
    VSgbViewControlUnit unit(Unit("N1"), *document, 30);
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(unit).GetDropEffect(0, view), DropLink);
    ASSERT_LT(static_cast<VSgbViewDataRoot&>(unit).Drop(view, nullptr).Type(), 120);
    EXPECT_EQ(UnitLinks(), 1u);
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(unit).Drop(view, nullptr).Type(), 3);
    ASSERT_FALSE(ui.texts().empty());
    EXPECT_NE(ui.texts().back().find("The ECU 'N1' is already \nbeing used in the vehicle ''" + car->GetName() + "'"),
        std::string::npos)
        << ui.texts().back();
    EXPECT_EQ(UnitLinks(), 1u);
    EXPECT_EQ(UndoSteps(), steps);

    VSgbViewNetwork network(*db().GetNetworkList().front(), *document, 30);
    ASSERT_LT(view.LinkNetwork(network.GetData(), nullptr).Type(), 120);
    EXPECT_EQ(view.LinkNetwork(network.GetData(), nullptr).Type(), 3);
    EXPECT_NE(ui.texts().back().find("The network '"), std::string::npos);
}

TEST_F(VehicleViewTest, LinkRowsRefuseTheirNameColumns)
{
    VSgbViewVehicle view(*car, *document, 30);
    ASSERT_LT(view.LinkControlUnit(Unit("N2"), nullptr).Type(), 120);
    VVehicleControlUnitAd& link = *db().CollectVehicleControlUnitsOfVehicle(*car).front();
    VSgbViewVehicleControlUnit row(link, *document, 30);
    struct Case
    {
        int column;
        int code;
    };
    for (const Case& c : { Case { 0, 205 }, Case { 1, 205 }, Case { 2, 0 } }) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(row.CheckModifiable(c.column).Type(), c.code);
    }
    VSgbTextList texts;
    row.GetPropertyTexts(texts, 30);
    EXPECT_EQ(texts, (VSgbTextList { "N2", car->GetName() }));
    EXPECT_EQ(row.GetIconIndex(false), 30);
    EXPECT_EQ(row.GetTreeMenuId(), 159);
    VDataAdRoot* found = nullptr;
    EXPECT_TRUE(row.FindInDatabase(*document, found));
    EXPECT_EQ(found, &link);
}

TEST_F(VehicleViewTest, AVehicleGoesWithItsLinksInOneStep)
{
    VSgbViewVehicle view(*car, *document, 30);
    EXPECT_FALSE(view.CanDelete(true));
    EXPECT_TRUE(view.CanDelete(false));
    ASSERT_LT(view.LinkControlUnit(Unit("N1"), nullptr).Type(), 120);
    ASSERT_LT(view.LinkNetwork(*db().GetNetworkList().front(), nullptr).Type(), 120);
    const std::size_t vehicles = db().GetVehicleList().size();
    const std::size_t steps = UndoSteps();
    VSgbViewVehicleControlUnit row(*db().CollectVehicleControlUnitsOfVehicle(*car).front(), *document, 30);
    EXPECT_FALSE(row.CanDelete(true));
    EXPECT_TRUE(row.CanDelete(false));
    ASSERT_LT(view.Delete(nullptr).Type(), 120);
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
    EXPECT_EQ(view.GetDropEffect(kKeyStateControl, folder), DropCopy);
    EXPECT_EQ(view.GetDropEffect(0, folder), DropNone);
    EXPECT_EQ(view.GetDropEffect(kKeyStateControl, view), DropNone);
    const std::size_t vehicles = db().GetVehicleList().size();
    ASSERT_LT(view.Paste(folder, nullptr).Type(), 120);
    EXPECT_EQ(db().GetVehicleList().size(), vehicles + 1);
    Undo();
    EXPECT_EQ(db().GetVehicleList().size(), vehicles);
    VSgbColumnTitles titles;
    folder.GetAllColumnTitles(titles);
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0].width, 250);
    EXPECT_EQ(titles[1].width, 150);
    testing::RecordingList list;
    view.FillListView(list, nullptr);
    EXPECT_NE(std::find(list.calls.begin(), list.calls.end(), "fill vehicle"), list.calls.end());
}

TEST_F(VehicleViewTest, NewWithoutTheVehicleTableMakesNoView)
{
    // A file opened through the real provider alone has no vehicle table.
    auto plain = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(plain->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kCarBody, "no_cars.dbc")));
    auto* stray = new VVehicleAd(nullptr, plain->GetDatabase());
    VSgbViewVehicle view(*stray, *plain, 30);
    VValidationResultSet result;
    EXPECT_EQ(view.CreateNew(result, nullptr), nullptr);
    EXPECT_EQ(result.Type(), 221);
}

TEST_F(VehicleViewTest, FoldersLinkIntoTheirVehicleAndCountTheLinks)
{
    VSgbViewVehicle vehicle(*car, *document, 30);
    ASSERT_LT(vehicle.SetName("Demo", true, nullptr).Type(), 120);
    EXPECT_EQ(vehicle.GetDescription(), "Vehicle: Demo");
    VSgbViewVehicleControlUnits units(*new VVehicleControlUnitsAd(*car), *document);
    VSgbViewControlUnit n1(Unit("N1"), *document, 30);
    VSgbViewControlUnit n2(Unit("N2"), *document, 30);
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(n1).GetDropEffect(kKeyStateShift, units), DropLink);
    ASSERT_LT(static_cast<VSgbViewDataRoot&>(n1).InsertLink(units, nullptr).Type(), 120);
    ASSERT_LT(static_cast<VSgbViewDataRoot&>(n2).Drop(units, nullptr).Type(), 120);
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(n2).InsertLink(units, nullptr).Type(), 3);
    EXPECT_EQ(units.GetDescription(), "2 ECU(s)");
    EXPECT_EQ(units.GetTreeMenuId(), 239);

    VSgbViewVehicleNetworks networks(*new VVehicleNetworksAd(*car), *document);
    VSgbViewNetwork network(*db().GetNetworkList().front(), *document, 30);
    EXPECT_EQ(networks.GetDescription(), "0 Network(s)");
    ASSERT_LT(static_cast<VSgbViewDataRoot&>(network).InsertLink(networks, nullptr).Type(), 120);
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
    EXPECT_NE(other.FindVehicleNetwork(*copy->GetDbID(), *counterpart->GetDbID()), nullptr);
    EXPECT_EQ(other.CollectVehicleControlUnitsOfVehicle(*copy).size(), 1u);
    // Once per run.
    const std::size_t commands = command.Size();
    EXPECT_LT(view.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    EXPECT_EQ(command.Size(), commands);

    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(other.FindVehicle(car->GetName()), nullptr);
    EXPECT_EQ(other.FindControlUnit("N1"), nullptr);
    EXPECT_NE(other.FindNetwork(network.GetName()), nullptr);
    target.reset();
}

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
    EXPECT_EQ(result.GetEntries().front().Params()[0], car->GetName());
    EXPECT_EQ(result.GetEntries().back().Params()[0], car->GetName() + " - N1");
    EXPECT_EQ(target->GetDatabase().FindVehicle(car->GetName()), nullptr);
    EXPECT_LT(command.Undo().Type(), 120);
}

} // namespace
} // namespace editor
