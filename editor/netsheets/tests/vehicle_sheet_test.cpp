// The vehicle sheet, its relation sheets and the vehicle list page in real windows, over a DBC file
// with the suite's test provider for the vehicles: the name checks, an apply that records nothing,
// the read-only showing a double click opens, and pages that accept no input.
#include "editor/netsheets/vehicle_sheet.h"
#include "editor/netsheets/sheet_install.h"

#include "editor/netsheets/tests/chooser_answer.h"
#include "editor/netsheets/tests/gateway_fixture.h"
#include "editor/tests/page_layout_tables.h"
#include "editor/netsheets/tests/page_index.h"
#include "editor/netsheets/tests/undo_probe.h"
#include "editor/sheets/tests/sheet_test_support.h"

#include "editor/adapters/vehicle_ad.h"
#include "editor/gui/editor_lists.h"
#include "editor/netsheets/network_sheet.h"
#include "editor/nodesheets/definition_pages.h"
#include "editor/nodesheets/list_page.h"
#include "editor/sheets/relation_definition_page.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/vehicle_views.h"

#include "mfc/tests/list_layout_words.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// A sheet that only holds the page.
class ListHost : public VSgbPropertySheet
{
public:
    // The sheet takes the page by address, so a test declares the page before the host: locals are
    // destroyed in reverse order, and the host goes first while its page still exists.
    explicit ListHost(CPropertyPage& page)
        : VSgbPropertySheet("Vehicles", nullptr)
    {
        // A page needs a sheet around it to be shown, and DoModal on this host is what gives the
        // list page its window in the list tests.
        AddPage(&page);
    }
};

// Adds a second vehicle to the one the opened file brings, so that a test has another name to
// collide with and another row to pick. The members `car`, `gw` and `document` are inherited, and
// `db()` reaches the data the added vehicle goes into.
class VehicleSheetTest : public testing::GatewayFixture
{
protected:
    void SetUp() override
    {
        // The base is set up first because OpenCar and the `db()` used below build on it.
        GatewayFixture::SetUp();
        OpenCar(true, "vehicles.dbc");
        VVehicle second;
        // Each vehicle made by hand gets its own key: 2 here, 3 for the bus in the Add test.
        second.dbId = testing::Key(2);
        second.name.Set("Truck", DBSTATUS_S_OK);
        // The status says the column has a value, so the comment is an empty text and not a
        // database null.
        second.comment.Set("", DBSTATUS_S_OK);
        truck = new VVehicleAd(second, nullptr, db());
        db().GetVehicleList().AddDataAd(*truck);
    }
    // Set anew in SetUp for each test. The fixture has no code to delete it; the pointer is there
    // to reach the vehicle that was added to the list.
    VVehicleAd* truck = nullptr;
};

// Every page of the vehicle's sheet as a person sees it, one table per page.
TEST_F(VehicleSheetTest, LayoutTablesOfEveryPage)
{
    // Drops the remembered sheet placement before the sheet is built, so that an earlier test's
    // placement has no part in the measured layout.
    testing::ForgetSheetPlacement();
    VSgbViewVehicle view(*car, *document, 30);
    VSgbVehicleSheet sheet(view, "Vehicle 'Car'", nullptr, 0, nullptr);
    // The answerer has to exist before RunObjectSheet, which returns when the dialog has closed:
    // the lambda runs in between, while the sheet is on screen and its controls can be reached.
    DialogAnswerer answerer("vehicle-sheet-layout", [&](wxDialog* shown) {
        testing::ExpectPageLayoutTables(sheet, QOR_TEST_DATA "/layouts", "vehicle_sheet");
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
    // Shows that the lambda did run. Without this check a sheet that was not shown would leave the
    // layout expectations unvisited.
    EXPECT_EQ(answerer.count(), 1);
}

// The installed opener titles the vehicle's sheet, to edit and to view, with its kind and name and
// opens it on its first page.
TEST_F(VehicleSheetTest, TheInstalledOpenerTitlesTheSheetAndOpensTheFirstPage)
{
    InstallNetworkSheets();
    // Takes the installed openers out again on every way out of the test, so that they don't stay
    // in place for later tests. It is declared before the view and the loop and is therefore
    // destroyed after them.
    struct Removal
    {
        ~Removal() { RemoveNetworkSheets(); }
    } removal;
    VSgbViewVehicle view(*truck, *document, 30);
    for (const bool viewOnly : { false, true }) {
        SCOPED_TRACE(viewOnly ? "to view" : "to edit");
        int shown = 0;
        DialogAnswerer answerer("vehicle-sheet-opened", [&](wxDialog* dialog) {
            ++shown;
            EXPECT_EQ(dialog->GetTitle().utf8_string(), "Vehicle 'Truck'");
            auto* sheet = dynamic_cast<VSgbObjectSheet*>(dialog);
            ASSERT_NE(sheet, nullptr);
            // With a single page the next check would hold whatever the opener did, so there must
            // be more than one.
            ASSERT_GT(sheet->GetPageCount(), 1);
            EXPECT_EQ(sheet->GetActivePage(), sheet->GetPage(0));
            clickButton(dialog, wxID_CANCEL);
        });
        // The result is true although the dialog was cancelled: it doesn't tell how the sheet was
        // closed. That the sheet appeared is checked by the counter below.
        EXPECT_TRUE(OpenSheetFor(view, nullptr, viewOnly));
        EXPECT_EQ(shown, 1);
    }
}

// The list page of vehicles (a network's Vehicles page) as a person sees it: the list over the
// three buttons in a row.
TEST_F(VehicleSheetTest, LayoutTableOfTheVehicleListPage)
{
    testing::ForgetSheetPlacement();
    VSgbVehicleListDialog page(*document, { car, truck }, true);
    ListHost host(page);
    DialogAnswerer answerer("vehicle-list-layout", [&](wxDialog* shown) {
        testing::ExpectPageLayoutTables(host, QOR_TEST_DATA "/layouts", "vehicle_list_page");
        clickButton(shown, wxID_CANCEL);
    });
    host.DoModal();
    EXPECT_EQ(answerer.count(), 1);
}

// Types a name into a fresh sheet for each row, applies it, and checks three things: the result of
// the Apply, the message shown and, where the Apply went through, the vehicle's new name. The long
// name appears twice because the answer decides its outcome: OK applies all 33 characters, Cancel
// refuses them.
TEST_F(VehicleSheetTest, NamesOfOtherVehiclesAreRefusedLongOnesAskedAndTheOwnAccepted)
{
    const struct
    {
        const char* name;
        const char* typed;
        const char* shown; ///< a part of the one message expected, or "" for none
        bool applied;
        int answer; ///< the answer to the message
    } cases[] = {
        { "another vehicle's name", "Truck", "already being used", false, IDOK },
        { "its own name", "Car", "", true, IDOK },
        { "33 characters, accepted", "Car_with_a_name_of_33_characters_", "32 characters", true, IDOK },
        { "33 characters, refused", "Car_with_a_name_of_33_characters_", "32 characters", false, IDCANCEL },
        { "empty", "", "enter a value", false, IDOK },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbViewVehicle view(*car, *document, 30);
        VSgbVehicleSheet sheet(view, "Vehicle 'Car'", nullptr, 0, nullptr);
        // Forgets the messages of the row before, so that the count of one below is about this
        // row.
        ui.clear();
        // Set ahead of the Apply, because the message box comes up inside OnApplyNow and takes its
        // answer there.
        ui.answer(c.answer);
        bool applied = false;
        DialogAnswerer answerer("vehicle-sheet", [&](wxDialog* shown) {
            // SetValue raises the text event as typing does; wxTextCtrl::ChangeValue would set the
            // text without it.
            testing::TextBox(sheet.DefinitionPage(), VSgbVehicleDialog::kName)->SetValue(c.typed);
            // Called directly to get its result. The sheet is then closed with Cancel, so a
            // changed name seen afterwards comes from this Apply and not from closing the sheet.
            applied = sheet.OnApplyNow();
            clickButton(shown, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
        EXPECT_EQ(applied, c.applied);
        // An empty `shown` has the terminating zero as its first character, so the row "its own
        // name" takes the else branch and expects no message at all.
        if (*c.shown) {
            ASSERT_EQ(ui.boxes().size(), 1u);
            EXPECT_NE(ui.boxes()[0].text.find(c.shown), std::string::npos) << ui.boxes()[0].text;
        } else {
            EXPECT_TRUE(ui.boxes().empty());
        }
        if (c.applied) {
            EXPECT_EQ(car->GetName(), c.typed);
        }
        // back to the start for the next row
        VVehicleAd copy(*car);
        // Without this reset the fourth row would start from a car that already has the long name
        // it types, since the third row applied it, and would test the vehicle's own name instead
        // of a new one. The other values are kept, as the copy is made from the car itself.
        copy.SetName("Car");
        document->AssignObject(*car, copy);
    }
}

// Goes through both ways of applying, the Apply call and then OK, and compares the newest undo
// step with the one noted before the sheet was built.
TEST_F(VehicleSheetTest, ApplyWithNothingChangedRecordsNothing)
{
    VSgbViewVehicle view(*car, *document, 30);
    const VSgbCommand* before = testing::NewestStep();
    VSgbVehicleSheet sheet(view, "Vehicle 'Car'", nullptr, 0, nullptr);
    DialogAnswerer answerer("vehicle-sheet-unchanged", [&](wxDialog* shown) {
        EXPECT_TRUE(sheet.OnApplyNow());
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    EXPECT_EQ(testing::NewestStep(), before);
}

// One answerer serves two dialogs here. OnView opens the vehicle's sheet from inside the lambda,
// so the lambda is entered a second time, tells the inner dialog by its title, closes it and
// returns; the outer call then goes on with OnRemove. The test calls OnView itself and sends no
// mouse event.
TEST_F(VehicleSheetTest, ADoubleClickInTheListOpensTheVehicleReadOnly)
{
    // The list is editable, which shows that the vehicle's own sheet is read-only even when the
    // list it was opened from is not.
    VSgbVehicleListDialog page(*document, { car, truck }, true);
    ListHost host(page);
    int readOnlyShown = 0;
    DialogAnswerer answerer("vehicle-list", [&](wxDialog* shown) {
        if (shown->GetTitle().ToStdString() != "Vehicles") {
            // the vehicle's own sheet, every field disabled
            ++readOnlyShown;
            EXPECT_EQ(shown->GetTitle().ToStdString(), "Vehicle 'Truck'");
            wxWindow* name = shown->FindWindow(VSgbVehicleDialog::kName);
            ASSERT_NE(name, nullptr);
            EXPECT_FALSE(name->IsEnabled());
            clickButton(shown, wxID_OK);
            return;
        }
        VSgbListCtrlEx* list = page.List();
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_FALSE(shown->FindWindow(VSgbVehicleListDialog::kView)->IsEnabled());
        // Rows follow the order of the vector passed to the page, so row 1 is the truck; the title
        // expected above confirms it.
        list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        // Brings the buttons in line with the selection just made, before their state is read.
        page.UpdateButtons();
        EXPECT_TRUE(shown->FindWindow(VSgbVehicleListDialog::kRemove)->IsEnabled());
        page.OnView();
        // Works on the row still selected after the inner sheet has closed: of car and truck, the
        // car is left.
        page.OnRemove();
        EXPECT_EQ(list->GetItemCount(), 1);
        EXPECT_TRUE(page.IsModified());
        clickButton(shown, wxID_OK);
    });
    host.DoModal();
    EXPECT_EQ(readOnlyShown, 1);
    EXPECT_EQ(page.GetVehicles(), (std::vector<VVehicleAd*> { car }));
    // Remove takes the vehicle off the page's list; the vehicle object itself is still there with
    // its name.
    EXPECT_EQ(truck->GetName(), "Truck");
}

// Opens both kinds of relation sheet, visits the pages of the ends and closes with OK. The step
// noted at the start is compared after each sheet, so neither may add to the undo list.
TEST_F(VehicleSheetTest, TheRelationSheetsShowTheirEndsReadOnlyAndRecordNothingUnchanged)
{
    // The relations come from the opened file. The check stops the test before front() is called
    // on an empty list, which is undefined.
    ASSERT_FALSE(db().GetVehicleNetworkList().empty());
    VSgbViewVehicleNetwork relation(*db().GetVehicleNetworkList().front(), *document, 30);
    const VSgbCommand* before = testing::NewestStep();
    {
        VSgbVehicleNetworkSheet sheet(relation, "Vehicle Network", nullptr, 0);
        DialogAnswerer answerer("vehicle-network-sheet", [&](wxDialog* shown) {
            EXPECT_EQ(sheet.VehiclePage().GetCaption(), "Vehicle");
            EXPECT_EQ(sheet.NetworkPage().GetCaption(), "Network");
            // The page is activated before its window is asked for, since an MFC property sheet
            // creates a page's window when the page is first shown.
            ASSERT_TRUE(sheet.SetActivePage(1));
            EXPECT_FALSE(sheet.VehiclePage().GetSafeWnd()->FindWindow(VSgbVehicleDialog::kName)->IsEnabled());
            ASSERT_TRUE(sheet.SetActivePage(2));
            EXPECT_FALSE(sheet.NetworkPage().GetSafeWnd()->FindWindow(VSgbNetworkDialog::kProtocol)->IsEnabled());
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    }
    EXPECT_EQ(testing::NewestStep(), before);

    ASSERT_FALSE(db().GetVehicleControlUnitList().empty());
    VSgbViewVehicleControlUnit unit(*db().GetVehicleControlUnitList().front(), *document, 30);
    VSgbVehicleControlUnitSheet unitSheet(unit, "Vehicle ECU", nullptr, 0);
    DialogAnswerer unitAnswerer("vehicle-ecu-sheet", [&](wxDialog* shown) {
        ASSERT_EQ(unitSheet.GetPageCount(), 4); // relation, vehicle, control unit, attributes
        EXPECT_EQ(unitSheet.VehiclePage().GetCaption(), "Vehicle");
        EXPECT_EQ(unitSheet.ControlUnitPage().GetCaption(), "ECU");
        // Found by object, so the step doesn't depend on the page's number. PageIndex gives -1 for
        // a page that is not in the sheet.
        ASSERT_TRUE(unitSheet.SetActivePage(testing::PageIndex(unitSheet, unitSheet.ControlUnitPage())));
        wxTextCtrl* name = testing::TextBox(unitSheet.ControlUnitPage(), VSgbControlUnitDialog::kNameEdit);
        EXPECT_EQ(name->GetValue().ToStdString(), unit.GetData().GetControlUnitAd().GetName());
        EXPECT_FALSE(name->IsEnabled());
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(unitSheet), IDOK);
    EXPECT_EQ(testing::NewestStep(), before);
}

// The first page of a relation sheet names both ends under their own labels.
TEST_F(VehicleSheetTest, TheRelationPagesNameBothEndsUnderTheirLabels)
{
    ASSERT_FALSE(db().GetVehicleNetworkList().empty());
    ASSERT_FALSE(db().GetVehicleControlUnitList().empty());
    VSgbViewVehicleNetwork network(*db().GetVehicleNetworkList().front(), *document, 30);
    VSgbViewVehicleControlUnit unit(*db().GetVehicleControlUnitList().front(), *document, 30);
    const auto shownText = [](wxWindow* page, int id) -> std::string {
        wxWindow* window = page ? page->FindWindow(id) : nullptr;
        if (!window)
            return "<none>";
        if (auto* box = dynamic_cast<wxTextCtrl*>(window))
            return box->GetValue().utf8_string();
        return window->GetLabel().utf8_string();
    };
    std::vector<std::vector<std::string>> shown;
    // Shared by both answerers below. Each dialog adds one row of four texts in the order label,
    // value, label, value, for example "Vehicle Name:", the vehicle, "Network Name:", the network.
    const auto read = [&](wxDialog* dialog) {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < 2; ++i) {
            texts.push_back(shownText(dialog, VSgbRelationDefinitionDialog::kLabelIds[i]));
            texts.push_back(shownText(dialog, VSgbRelationDefinitionDialog::kValueIds[i]));
        }
        shown.push_back(texts);
        clickButton(dialog, wxID_CANCEL);
    };
    {
        VSgbVehicleNetworkSheet sheet(network, "Vehicle Network", nullptr, 0);
        DialogAnswerer answerer("vehicle-network-relation-page", read);
        RunObjectSheet(sheet);
    }
    {
        VSgbVehicleControlUnitSheet sheet(unit, "Vehicle ECU", nullptr, 0);
        DialogAnswerer answerer("vehicle-ecu-relation-page", read);
        RunObjectSheet(sheet);
    }
    const std::string vehicle = network.GetData().GetVehicleAd().GetName();
    // The rows stand in the order the sheets were run: the network relation first, then the ECU
    // relation.
    EXPECT_EQ(shown,
        (std::vector<std::vector<std::string>> {
            { "Vehicle Name:", vehicle, "Network Name:", network.GetData().GetNetworkAd().GetName() },
            { "Vehicle Name:", unit.GetData().GetVehicleAd().GetName(), "ECU Name:",
                unit.GetData().GetControlUnitAd().GetName() } }));
}

// The relation sheets the views open carry the relation's kind and name in their captions.
TEST_F(VehicleSheetTest, TheRelationSheetsOpenUnderTheirOwnCaptions)
{
    ASSERT_FALSE(db().GetVehicleNetworkList().empty());
    ASSERT_FALSE(db().GetVehicleControlUnitList().empty());
    VSgbViewVehicleNetwork network(*db().GetVehicleNetworkList().front(), *document, 30);
    VSgbViewVehicleControlUnit unit(*db().GetVehicleControlUnitList().front(), *document, 30);
    std::vector<std::string> titles;
    // Serves both sheets. The first open call returns after its dialog is cancelled, so the titles
    // are collected in the order of the calls.
    DialogAnswerer answerer("vehicle-relation-captions", [&](wxDialog* shown) {
        titles.push_back(shown->GetTitle().utf8_string());
        clickButton(shown, wxID_CANCEL);
    });
    OpenVehicleNetworkSheet(network);
    OpenVehicleControlUnitSheet(unit);
    EXPECT_EQ(titles,
        (std::vector<std::string> { "Vehicle Network '" + network.GetName() + "'", "Vehicle ECU '" + unit.GetName() + "'" }));
}

// Add needs an editable page, Remove an editable page and a selected row, View only the selection.
TEST_F(VehicleSheetTest, TheListButtonsFollowTheSelectionAndTheEditableFlag)
{
    const struct
    {
        const char* name;
        bool editable;
        bool selected;
        bool add, remove, view;
    } cases[] = {
        { "editable, nothing selected", true, false, true, false, false },
        { "editable, a row selected", true, true, true, true, true },
        { "read-only, nothing selected", false, false, false, false, false },
        { "read-only, a row selected", false, true, false, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The page and its host are built anew for each row, so no selection or button state
        // carries over from the row before.
        VSgbVehicleListDialog page(*document, { car, truck }, c.editable);
        ListHost host(page);
        DialogAnswerer answerer("vehicle-list-buttons", [&](wxDialog* shown) {
            if (c.selected)
                page.List()->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            // Called in the rows without a selection too, so all four states come from the same
            // update and not from how the buttons were first set up.
            page.UpdateButtons();
            EXPECT_EQ(shown->FindWindow(VSgbVehicleListDialog::kAdd)->IsEnabled(), c.add);
            EXPECT_EQ(shown->FindWindow(VSgbVehicleListDialog::kRemove)->IsEnabled(), c.remove);
            EXPECT_EQ(shown->FindWindow(VSgbVehicleListDialog::kView)->IsEnabled(), c.view);
            clickButton(shown, wxID_CANCEL);
        });
        host.DoModal();
        EXPECT_EQ(answerer.count(), 1);
    }
}

// The page lists the car alone, so the chooser has the truck and the bus left to offer. The answer
// picks Truck and Bus, and they end up behind the car as Bus, Truck.
TEST_F(VehicleSheetTest, AddOffersTheOtherVehiclesAndPutsTheChosenAfterTheListedLastFirst)
{
    VVehicle third;
    third.dbId = testing::Key(3);
    third.name.Set("Bus", DBSTATUS_S_OK);
    third.comment.Set("", DBSTATUS_S_OK);
    auto* bus = new VVehicleAd(third, nullptr, db());
    db().GetVehicleList().AddDataAd(*bus);
    VSgbVehicleListDialog page(*document, { car }, true);
    ListHost host(page);
    // Must be in place before OnAdd, which asks the chooser and goes on with the names picked
    // here.
    testing::ChooserAnswer chooser({ "Truck", "Bus" });
    DialogAnswerer answerer("vehicle-list-add", [&](wxDialog* shown) {
        EXPECT_TRUE(shown->FindWindow(VSgbVehicleListDialog::kAdd)->IsEnabled());
        page.OnAdd();
        // The car that was listed and the two vehicles chosen.
        EXPECT_EQ(page.List()->GetItemCount(), 3);
        EXPECT_TRUE(page.IsModified());
        // the added rows are vehicle rows of the same list kind as the listed one
        for (int row = 0; row < page.List()->GetItemCount(); ++row) {
            // The cast gives null for a row of another view type, and the assertion after it stops
            // before such a row is used.
            auto* view = dynamic_cast<VSgbViewVehicle*>(page.List()->GetViewData(row));
            ASSERT_NE(view, nullptr) << row;
            EXPECT_EQ(view->GetListKind(), 30) << row;
        }
        clickButton(shown, wxID_OK);
    });
    host.DoModal();
    std::vector<std::string> offered = chooser.Offered();
    // Sorted so that the check is about which vehicles are offered and not about their order. The
    // order of the result is checked separately below, unsorted.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string> { "Bus", "Truck" }));
    EXPECT_EQ(page.GetVehicles(), (std::vector<VVehicleAd*> { car, bus, truck }));
}

// Removes the car on the network's side and closes with OK, which writes the change to the
// document. The network then has no vehicles, a new undo step exists, and a single Undo brings the
// car back.
TEST_F(VehicleSheetTest, TheNetworkSheetsVehiclesPageTakesTheNetworkOutOfAVehicle)
{
    VSgbViewNetwork view(*gw, *document, 30);
    const VSgbCommand* before = testing::NewestStep();
    {
        VSgbNetworkSheet sheet(view, "Network 'gw'", nullptr, 0, nullptr);
        ASSERT_TRUE(sheet.HasVehiclesPage());
        DialogAnswerer answerer("network-sheet-vehicles", [&](wxDialog* shown) {
            VSgbVehicleListDialog& page = sheet.VehiclesPage();
            // Pins the page's place in the sheet, which the literal 2 in the next line relies on.
            ASSERT_EQ(testing::PageIndex(sheet, page), 2);
            ASSERT_TRUE(sheet.SetActivePage(2));
            ASSERT_EQ(page.List()->GetItemCount(), 1);
            page.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            page.OnRemove();
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    }
    EXPECT_TRUE(db().CollectVehiclesOfNetwork(*gw).empty());
    EXPECT_NE(testing::NewestStep(), before);
    Undo();
    EXPECT_EQ(db().CollectVehiclesOfNetwork(*gw), (std::vector<VVehicleAd*> { car }));
}

// A vehicles step the document refuses (no table of vehicle networks) stops the Apply before the nodes
// step: a node taken off on the Nodes page stays on the network.
TEST_F(VehicleSheetTest, ARefusedVehiclesStepLeavesTheNodesAsTheyAre)
{
    // Reads the names from the database and not from the page, so it shows what an Apply has
    // written. Sorting makes two readings comparable whatever order the nodes are collected in.
    const auto nodesOnNetwork = [&] {
        std::vector<std::string> names;
        for (VNodeAd* node : db().CollectNodesOfNetwork(*gw))
            names.push_back(node->GetName());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> nodes = nodesOnNetwork();
    // With two or more nodes the network still has one when another is taken off.
    ASSERT_GE(nodes.size(), 2u);
    VSgbViewNetwork view(*gw, *document, 30);
    testing::ChooserAnswer chooser({ "Truck" });
    // These outlive the sheet: they are filled between the Apply and the Cancel and checked after
    // the sheet is gone.
    std::vector<std::string> nodesAfterRefusal;
    std::vector<VVehicleAd*> vehiclesAfterRefusal;
    bool vehiclesModified = false;
    {
        VSgbNetworkSheet sheet(view, "Network 'gw'", nullptr, 0, nullptr);
        ASSERT_TRUE(sheet.HasVehiclesPage());
        DialogAnswerer answerer("network-sheet-vehicles-refused", [&](wxDialog* shown) {
            // Dialogs with another title than the sheet's come up while the test runs and are
            // ended at once with OK. EndModal does this without needing a particular button in
            // them.
            if (shown->GetTitle() != "Network 'gw'") {
                shown->EndModal(wxID_OK);
                return;
            }
            VSgbObjectListPage& nodesPage = sheet.NodesPage();
            ASSERT_TRUE(sheet.SetActivePage(testing::PageIndex(sheet, nodesPage)));
            nodesPage.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            nodesPage.UpdateButtons();
            // This change waits on the page. It must be pending when the Apply runs, or there
            // would be no nodes step for the refusal to hold back.
            nodesPage.OnRemove();
            VSgbVehicleListDialog& vehiclesPage = sheet.VehiclesPage();
            ASSERT_TRUE(sheet.SetActivePage(testing::PageIndex(sheet, vehiclesPage)));
            vehiclesPage.OnAdd();
            // The car already on the network and the truck the chooser picked.
            ASSERT_EQ(vehiclesPage.List()->GetItemCount(), 2);
            // The accessor returns a reference, so the flag can be switched from here. It is off
            // just for the Apply, which makes the vehicles step fail, and is set back before the
            // relations are read.
            db().HasVehicleNetworkTable() = false;
            sheet.OnApplyNow();
            db().HasVehicleNetworkTable() = true;
            // Read while the sheet is still open, so the values show the effect of the refused
            // Apply before Cancel.
            nodesAfterRefusal = nodesOnNetwork();
            vehiclesAfterRefusal = db().CollectVehiclesOfNetwork(*gw);
            vehiclesModified = vehiclesPage.IsModified();
            clickButton(shown, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
    }
    EXPECT_EQ(nodesAfterRefusal, nodes);
    EXPECT_EQ(vehiclesAfterRefusal, (std::vector<VVehicleAd*> { car }));
    EXPECT_TRUE(vehiclesModified) << "the next Apply tries it again";
    // Checked once more after the sheet is closed: Cancel has not written the pending removal
    // either.
    EXPECT_EQ(nodesOnNetwork(), nodes);
}

} // namespace
} // namespace editor
