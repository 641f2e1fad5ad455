// The Setup page in a frame: which features a display model lists, the panel a chosen row shows,
// the setup handed to every panel and showItem finding the panel of an item.
#include "trelliq/app/configure/setup_tab.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "setupvocab/vocabulary.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/tests/alarm_fixture.h"
#include "trelliq/app/setup_pages/brightness_setup_panel.h"
#include "trelliq/app/setup_pages/event_manager_pickers.h"
#include "trelliq/app/setup_pages/odometer_setup_panel.h"
#include "trelliq/app/setup_pages/page_select_setup_panel.h"
#include "trelliq/app/setup_pages/shift_light_setup_panel.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/checks/setup_check_algorithms.h"
#include "trelliq/display/display_model.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_check_model.h"
#include "trelliq/setup/setup_checks.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/grid/cell_renderer_interface.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/tab_control.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using alarmtest::AlarmDocument;

// Tests declare this before their AlarmDocument, so the document is destroyed first and the page
// must bear a setup that has already gone when the destructor clears it.
struct SetupPageFrame
{
    SetupPageFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "setup page", wxPoint(30, 30), wxSize(900, 600));
        page = new SetupTab(frame);
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(page, 1, wxEXPAND);
        frame->SetSizer(box);
        frame->Show();
        frame->Layout();
        // Showing a window is finished by the event loop, so the loop runs until the page is on
        // screen; the click test turns cell positions into screen coordinates and needs that.
        qor::testing::pumpUntil([this] { return page->IsShownOnScreen(); });
    }
    ~SetupPageFrame()
    {
        // The setup is taken away while the page and its panels still exist. Destroy only queues a
        // top-level window for deletion, and the short pump gives the loop the time to carry it
        // out before the next test makes its own frame.
        page->setSetup(nullptr);
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    // A copy would hold the same frame pointer and destroy the frame a second time.
    SetupPageFrame(const SetupPageFrame&) = delete;
    SetupPageFrame& operator=(const SetupPageFrame&) = delete;

    std::vector<std::string> titles() const
    {
        std::vector<std::string> out;
        // Keeps the order of the list, so a comparison with a Titles value checks the order of the
        // rows as well as their presence.
        for (const vork::String& title : page->listedTitles())
            out.push_back(vork::toUtf8(title));
        return out;
    }

    // The frame is released through Destroy, never delete; the page is its child window and goes
    // with it.
    wxFrame* frame = nullptr;
    SetupTab* page = nullptr;
};

using Titles = std::vector<std::string>;

/// The program's opening checks give a type-8 setup these channels; the test setups are made without
/// them.
UnifiedChannel& predefinedDistance(AlarmDocument& doc, const char* name)
{
    // The name is looked up first, so a channel the setup already has is handed back and no second
    // one of that name is asked for.
    if (UnifiedChannel* found = doc.setup().channelModel().findByName(vork::String(name)))
        return *found;
    return doc.output(name);
}

void addPredefinedDistance(AlarmDocument& doc)
{
    // Does nothing for a model without predefined distance, so a loop over several types can call
    // it for each. Call it before setSetup: the odometer panel looks for these channels as it
    // takes the setup.
    if (doc.setup().displayModel().hasPredefinedDistance()) {
        predefinedDistance(doc, "Speed Input");
        predefinedDistance(doc, "Odometer");
    }
}

TEST(SetupPage, ListsTheFeaturesOfTheDisplayModel)
{
    // Flags from the display-model table: 3 brightness input, 5 lap timing, 14 shift lights, 16 night
    // mode, 17 odometer; the first "Brightness" belongs to display type 8 alone.
    struct Case
    {
        std::int16_t type;
        Titles titles;
    };
    const Case cases[] = {
        { 0, { "Page Select", "Monitored Channels" } },
        { 8, { "Shift Lights", "Speed / Odometer", "Lap Timing / GPS", "Page Select", "Brightness", "Night Mode",
                 "Monitored Channels" } },
        { 6, { "Page Select", "Brightness", "Monitored Channels" } },
        { 4, { "Speed / Odometer", "Page Select", "Monitored Channels" } },
    };
    // One page serves all the cases, so a row left over from an earlier display type would show up
    // in the next comparison.
    SetupPageFrame f;
    EXPECT_EQ(f.titles(), Titles {}) << "without a setup nothing is listed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AlarmDocument doc(c.type);
        addPredefinedDistance(doc);
        f.page->setSetup(doc.shared());
        EXPECT_EQ(f.titles(), c.titles);
        // The document ends with this pass of the loop, so the page gives it up first; the list
        // must then be as empty as it was at the start.
        f.page->setSetup(nullptr);
        EXPECT_EQ(f.titles(), Titles {});
    }
}

/// One cell of grid as the page's renderer draws it, on white.
wxImage drawnRow(vork::gui::wx::IGridCellRenderer& renderer, vork::gui::wx::ModelGridAuto& grid, int row)
{
    wxBitmap bitmap(240, 28);
    {
        // The inner block ends the memory DC before the bitmap is converted: a bitmap should not
        // be read while it is still selected into a DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        vork::gui::wx::GridCellPaintContext c(&grid, dc, wxRect(0, 0, 240, 28), row, 0, 0);
        renderer.paint(c);
    }
    return bitmap.ConvertToImage();
}

/// The smallest rectangle holding every pixel of that colour (empty when there is none).
wxRect pixelsOf(const wxImage& image, const wxColour& colour)
{
    // Starts empty, and Union with an empty rectangle gives the other one, so the first match sets
    // the box and later ones widen it. Matches from 6 to 21 both across and down give wxRect(6, 6,
    // 16, 16).
    wxRect box;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green()
                && image.GetBlue(x, y) == colour.Blue())
                box.Union(wxRect(x, y, 1, 1));
    return box;
}

bool samePixels(const wxImage& a, const wxImage& b)
{
    // The sizes must be compared first, because std::equal reads as many bytes from b as a has.
    // There are three bytes to a pixel, so a 240 by 28 row compares 20160 bytes; an alpha channel
    // would not be looked at.
    return a.GetSize() == b.GetSize()
        && std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// The list shows the listed features only: a row drawn there matches its feature's row drawn from
// the whole list, icon and all, though features before it are left out.
TEST(SetupPage, EachListedRowDrawsItsOwnFeaturesIcon)
{
    SetupPageFrame f;
    AlarmDocument doc(0);
    f.page->setSetup(doc.shared());
    vork::gui::wx::ModelGridAuto* list = f.page->list();
    vork::Model* rows = list->model();
    ASSERT_TRUE(rows);
    // The list works on a model of its own in front of the items, so its row numbers are not item
    // rows and have to be mapped.
    ASSERT_NE(rows, &f.page->items());
    ASSERT_EQ(rows->rowCount(), 2);
    vork::gui::wx::IGridCellRenderer* renderer = list->renderer();
    ASSERT_TRUE(renderer);
    // a plain square of its own colour for every feature
    auto colourOf = [](int feature) {
        // Red rises and blue falls by 30 with each feature: feature 2 gets (60, 200, 190). Both
        // stay within a byte up to feature 8, and green at 200 keeps every colour apart from the
        // white background.
        return wxColour(static_cast<unsigned char>(30 * feature), 200, static_cast<unsigned char>(250 - 30 * feature));
    };
    // Features that are not listed get a square too, so a row drawn with the wrong feature's icon
    // shows a wrong colour and not merely a missing one.
    for (int row = 0; row < f.page->items().size(); ++row) {
        wxImage square(16, 16);
        square.SetRGB(wxRect(0, 0, 16, 16), colourOf(row).Red(), colourOf(row).Green(), colourOf(row).Blue());
        f.page->items().at(row).icon = vork::gui::wx::Icon::fixed(wxBitmap(square));
    }
    // A second grid over the unfiltered items gives the expected picture, since there the grid row
    // is the item row. Its text is centred vertically so that it can match the page's list pixel
    // for pixel.
    auto* whole = new vork::gui::wx::ModelGridAuto(f.frame, wxBORDER_NONE);
    whole->centreTextVertically();
    whole->setModel(&f.page->items());
    for (int row = 0; row < rows->rowCount(); ++row) {
        SCOPED_TRACE(row);
        const int feature = rows->mapToModel(rows->index(row, 0), &f.page->items()).row();
        // Were the two numbers equal, a renderer that took the list row for the item row would
        // pass unnoticed.
        ASSERT_GT(feature, row) << "features before it are not listed";
        const wxImage drawn = drawnRow(*renderer, *list, row);
        EXPECT_TRUE(samePixels(drawn, drawnRow(*renderer, *whole, feature)));
        // centred in the square of the row's height (28) at the left
        EXPECT_EQ(pixelsOf(drawn, colourOf(feature)), wxRect(6, 6, 16, 16));
        const vork::Variant icon = f.page->items().data(f.page->items().index(feature, 0), vork::RoleIcon);
        EXPECT_EQ(icon.toIcon().source(), f.page->items().at(feature).icon.source()) << "the icon role";
    }
    // The page owns the items and lives on, so the extra grid lets go of them before it is
    // destroyed.
    whole->setModel(nullptr);
    whole->Destroy();
}

Channel* unifiedOf(const vork::GuardedPtr<Channel>& channel)
{
    // Brings a channel down to one pointer that can be compared: its unified channel if it has
    // one, otherwise the channel itself, and null for null. A stored source and a picker's choice
    // can thus both be checked against &wheel. The pointer is only borrowed.
    if (!channel)
        return nullptr;
    vork::GuardedPtr<Channel> unified = channel->getUnifiedChannel();
    return unified ? unified.get() : channel.get();
}

/// The check algorithms in service for a scope; the providers before are put back afterwards.
struct ChecksInService
{
    ChecksInService()
    {
        // The providers must be saved before the registration below, or the destructor would put
        // back the new ones. Kinds 0 to 9 are covered; the array and both loops have to keep the
        // same count.
        for (int k = 0; k < 10; ++k)
            saved[static_cast<std::size_t>(k)] = setupCheckProvider(static_cast<SetupCheckKind>(k));
        registerSetupCheckAlgorithms();
    }
    ~ChecksInService()
    {
        for (int k = 0; k < 10; ++k)
            provideSetupCheck(static_cast<SetupCheckKind>(k), saved[static_cast<std::size_t>(k)]);
    }
    std::array<SetupCheckProvider, 10> saved {};
};

TEST(SetupPage, TheOdometerRowWorksOnEveryModelThatListsIt)
{
    // Every model with an odometer lists the row and its panel sets the two inputs; only the display
    // that computes distance itself (type 8) gets the predefined channels from the opening checks,
    // and a new setup of any model checks without an error.
    struct Case
    {
        std::int16_t type;
        bool listed;
        bool predefinedByChecks;
    };
    const Case cases[] = {
        { 1, true, false },
        { 2, true, false },
        { 3, true, false },
        { 4, true, false },
        { 5, true, false },
        { 6, false, false },
        { 8, true, true },
        { 9, true, false },
        { 11, true, false },
        { 12, false, false },
        { 17, true, false },
        { 18, false, false },
    };
    SetupPageFrame f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AlarmDocument doc(c.type);
        addPredefinedDistance(doc);
        UnifiedChannel& wheel = doc.output("Wheel speed");
        f.page->setSetup(doc.shared());
        const Titles titles = f.titles();
        // Counting, rather than searching, also catches a row listed twice.
        EXPECT_EQ(
            std::count(titles.begin(), titles.end(), std::string("Speed / Odometer")), c.listed ? 1 : 0);

        // The page holds a panel for every feature, listed or not, so the odometer panel is found
        // on type 6 as well; there it is the picker's missing model that tells the difference.
        OdometerSetupPanel* panel = nullptr;
        for (SetupPanel* p : f.page->panels())
            if (auto* odometer = dynamic_cast<OdometerSetupPanel*>(p))
                panel = odometer;
        ASSERT_TRUE(panel);
        EXPECT_EQ(static_cast<bool>(panel->speedInputPicker()->model()), c.listed) << "channels to pick from";
        // Taken once the document is filled and the page has it, so that only the picks below
        // count as steps.
        const int before = doc.steps();
        // Also done where the row is not listed: the pick must then leave no "Speed Input" channel
        // and add no step.
        panel->speedInputPicker()->setChannel(vork::GuardedPtr<Channel>(&wheel));
        UnifiedChannel* speed = doc.setup().channelModel().findByName(vork::String("Speed Input"));
        if (c.listed) {
            ASSERT_TRUE(speed) << "the setup stores the speed input";
            EXPECT_EQ(unifiedOf(speed->getSource(1)), &wheel);
            EXPECT_EQ(doc.steps(), before + 1);
            EXPECT_EQ(doc.lastStep(), "Change speed setup");
            // The setup's own speed input is picked as the odometer's source, which makes the
            // chain from wheel speed to Speed Input to Odometer. It is a second step, separate
            // from the first.
            panel->odometerSpeedPicker()->setChannel(vork::GuardedPtr<Channel>(speed));
            UnifiedChannel* odometer = doc.setup().channelModel().findByName(vork::String("Odometer"));
            ASSERT_TRUE(odometer);
            EXPECT_EQ(unifiedOf(odometer->getSource(1)), speed);
            EXPECT_EQ(doc.steps(), before + 2);
            // the page shows what the setup stores, and the same pick writes nothing
            panel->refresh();
            EXPECT_EQ(unifiedOf(panel->speedInputPicker()->channel()), &wheel);
            EXPECT_EQ(unifiedOf(panel->odometerSpeedPicker()->channel()), speed);
            panel->speedInputPicker()->setChannel(vork::GuardedPtr<Channel>(&wheel));
            EXPECT_EQ(doc.steps(), before + 2);
            EXPECT_TRUE(panel->showsChannel(*AlarmDocument::itemOf(*odometer)));
            if (c.type == 2)
                for (int theme : { 0, 1 }) {
                    // The theme is set before the frame is made, so the windows are built under
                    // it, and it outlasts them because locals are destroyed in reverse order.
                    vork::gui::wx::testing::ThemeScope themed(theme);
                    SetupPageFrame shown;
                    shown.page->setSetup(doc.shared());
                    EXPECT_TRUE(shown.page->showItem(AlarmDocument::itemOf(*odometer).get()));
                    qor::testing::pumpFor(50);
                    vork::gui::wx::testing::saveScreenshot(
                        shown.frame, theme == 0 ? "setup-page-odometer-vx25" : "setup-page-odometer-vx25-dark");
                }
        } else {
            EXPECT_FALSE(speed);
            EXPECT_EQ(doc.steps(), before);
        }
        f.page->setSetup(nullptr);

        // In service before createNew, so the checks can add their channels to the new setup, and
        // gone again at the end of this pass, so the next AlarmDocument is made without them.
        ChecksInService checks;
        std::shared_ptr<SetupModel> made = SetupModel::createNew(c.type);
        SetupItem& top = *made->setupItem();
        // Type 8 must have all three channels and every other type none of them.
        for (const char* name : { "Speed Input", "Odometer", "Distance Trip" })
            EXPECT_EQ(static_cast<bool>(top.findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String(name))),
                c.predefinedByChecks)
                << name;
        EXPECT_EQ(made->setupCheckModel().countBySeverity()[0], 0) << "no error on opening";
    }
}

TEST(SetupPage, BothBrightnessRowsOnADisplayOfType8WithABrightnessInput)
{
    DisplayModelInfo display;
    display.init(8);
    // Flags are numbered from 1 but stored from 0, so flag 3 is at index 2. It is set by hand
    // because type 8 lists only one Brightness row by itself; the features are asked directly,
    // without a page.
    display.flags[2] = true; // flag 3
    std::vector<std::string> listed;
    for (const SetupFeature& feature : setupFeatures())
        if (feature.listed(display))
            listed.push_back(feature.title);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), std::string("Brightness")), 2);
}

TEST(SetupPage, EveryPanelGetsTheSetupAndTheChosenRowShowsItsOwnPanel)
{
    SetupPageFrame f;
    AlarmDocument doc(6); // Shift Lights and Speed / Odometer are hidden above the rows
    f.page->setSetup(doc.shared());
    EXPECT_FALSE(f.page->setup()) << "the page keeps only its weak reference";
    // Panels of hidden rows are included, as the size check below shows: there is one panel for
    // each item, not for each listed row.
    for (SetupPanel* panel : f.page->panels())
        EXPECT_EQ(panel->setup().get(), &doc.setup());
    ASSERT_EQ(f.page->panels().size(), f.page->items().size());
    EXPECT_TRUE(dynamic_cast<PageSelectSetupPanel*>(f.page->currentPanel())) << "the first listed row is shown";

    // A click on the second displayed row ("Brightness", item row 4) shows the brightness-input panel.
    vork::gui::wx::ModelGridAuto* list = f.page->list();
    // Row 1 is counted in the displayed rows; the rectangle is relative to the grid's viewport, so
    // its centre is converted to screen coordinates for the simulated mouse.
    const wxRect cell = list->cellRect(1, 0);
    const wxPoint at = list->viewport()->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    // The simulator sends real input that arrives through the event loop, so the pointer has to
    // get there before the click is sent.
    qor::testing::pumpUntil([&at] { return wxGetMousePosition() == at; }, 2000);
    sim.MouseClick();
    qor::testing::pumpUntil([&f] { return dynamic_cast<BrightnessInputSetupPanel*>(f.page->currentPanel()); }, 2000);
    // The wait above may run out without an answer, so the outcome is checked here.
    EXPECT_TRUE(dynamic_cast<BrightnessInputSetupPanel*>(f.page->currentPanel()));
    EXPECT_TRUE(f.page->currentPanel()->IsShown());
    vork::gui::wx::testing::saveScreenshot(f.frame, "setup_page");

    // No selection keeps the page.
    list->clearSelection();
    // Called directly with nothing selected: the panel shown last must stay.
    f.page->onSelectionChanged();
    EXPECT_TRUE(dynamic_cast<BrightnessInputSetupPanel*>(f.page->currentPanel()));
}

// the feature rows of a type-6 display with the first row's page beside them
TEST(SetupPage, LayoutTable)
{
    SetupPageFrame f;
    AlarmDocument doc(6);
    f.page->setSetup(doc.shared());
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/setup_tab.txt"));
}

TEST(SetupPage, APanelThatRefusesTheSetupLeavesTheOthersWithIt)
{
    // Without its predefined channels the odometer panel throws; the page goes on.
    SetupPageFrame f;
    AlarmDocument doc(8);
    // Makes sure the setup really lacks the channel, without which the panel would have no reason
    // to throw.
    ASSERT_FALSE(doc.setup().channelModel().findByName(vork::String("Odometer")));
    EXPECT_NO_THROW(f.page->setSetup(doc.shared()));
    // The panel that threw must hold the setup as well, and the list must still have all seven
    // rows of type 8.
    for (SetupPanel* panel : f.page->panels())
        EXPECT_EQ(panel->setup().get(), &doc.setup());
    EXPECT_EQ(f.titles().size(), 7u);
}

TEST(SetupPage, ShowItemSelectsThePanelThatTakesTheItem)
{
    SetupPageFrame f;
    AlarmDocument doc(8);
    predefinedDistance(doc, "Speed Input");
    UnifiedChannel* odometer = &predefinedDistance(doc, "Odometer");
    UnifiedChannel& other = doc.output("Wheel speed");
    f.page->setSetup(doc.shared());
    // The page starts on another panel, so arriving at the odometer panel below can only come from
    // showItem.
    EXPECT_TRUE(dynamic_cast<ShiftLightSetupPanel*>(f.page->currentPanel()));

    // An item that no panel takes, or none at all, gives false and leaves the current panel alone.
    EXPECT_FALSE(f.page->showItem(AlarmDocument::itemOf(other).get()));
    EXPECT_FALSE(f.page->showItem(nullptr));
    EXPECT_FALSE(dynamic_cast<OdometerSetupPanel*>(f.page->currentPanel()));
    EXPECT_TRUE(f.page->showItem(AlarmDocument::itemOf(*odometer).get()));
    EXPECT_TRUE(dynamic_cast<OdometerSetupPanel*>(f.page->currentPanel()));
    // The source selection is given in rows of the item model, not of the displayed list; it must
    // not be empty before its first entry is read.
    const vork::ModelSelection& selection = f.page->list()->sourceSelection();
    ASSERT_FALSE(selection.isEmpty());
    EXPECT_EQ(selection.at(0).row(), 1) << "the odometer's row of the item model";

    // A later setup keeps the chosen row.
    AlarmDocument next(8);
    predefinedDistance(next, "Speed Input");
    predefinedDistance(next, "Odometer");
    // The second setup replaces the first directly, with no null between them, so the selection
    // has to survive the change itself.
    f.page->setSetup(next.shared());
    EXPECT_TRUE(dynamic_cast<OdometerSetupPanel*>(f.page->currentPanel()));
    ASSERT_FALSE(f.page->list()->sourceSelection().isEmpty());
    EXPECT_EQ(f.page->list()->sourceSelection().at(0).row(), 1);
}

} // namespace
