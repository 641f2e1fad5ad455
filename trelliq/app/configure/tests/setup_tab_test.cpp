// The Setup page in a frame: which features a display model lists, the panel a chosen row shows,
// the setup handed to every panel and showItem finding the panel of an item.
#include "trelliq/app/configure/setup_tab.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "testing/testsupport.h"
#include "trelliq/alarms/tests/alarm_fixture.h"
#include "trelliq/app/display_model.h"
#include "trelliq/setup/gui/brightness_setup_panel.h"
#include "trelliq/setup/gui/event_manager_pickers.h"
#include "trelliq/setup/gui/odometer_setup_panel.h"
#include "trelliq/setup/gui/page_select_setup_panel.h"
#include "trelliq/setup/gui/shift_light_setup_panel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/tab_control.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using alarmtest::AlarmDocument;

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
        qor::testing::pumpUntil([this] { return page->IsShownOnScreen(); });
    }
    ~SetupPageFrame()
    {
        page->setSetup(nullptr);
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    SetupPageFrame(const SetupPageFrame&) = delete;
    SetupPageFrame& operator=(const SetupPageFrame&) = delete;

    std::vector<std::string> titles() const
    {
        std::vector<std::string> out;
        for (const vork::String& title : page->listedTitles())
            out.push_back(vork::toUtf8(title));
        return out;
    }

    wxFrame* frame = nullptr;
    SetupTab* page = nullptr;
};

using Titles = std::vector<std::string>;

/// The program's opening checks give a type-8 setup these channels; the test setups are made without
/// them.
UnifiedChannel& predefinedDistance(AlarmDocument& doc, const char* name)
{
    if (UnifiedChannel* found = doc.setup().channelModel().findByName(vork::String(name)))
        return *found;
    return doc.output(name);
}

void addPredefinedDistance(AlarmDocument& doc)
{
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
    SetupPageFrame f;
    EXPECT_EQ(f.titles(), Titles {}) << "without a setup nothing is listed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AlarmDocument doc(c.type);
        addPredefinedDistance(doc);
        f.page->setSetup(doc.shared());
        EXPECT_EQ(f.titles(), c.titles);
        f.page->setSetup(nullptr);
        EXPECT_EQ(f.titles(), Titles {});
    }
}

TEST(SetupPage, BothBrightnessRowsOnADisplayOfType8WithABrightnessInput)
{
    DisplayModelInfo display;
    display.init(8);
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
    for (SetupPanel* panel : f.page->panels())
        EXPECT_EQ(panel->setup().get(), &doc.setup());
    ASSERT_EQ(f.page->panels().size(), f.page->items().size());
    EXPECT_TRUE(dynamic_cast<PageSelectSetupPanel*>(f.page->currentPanel())) << "the first listed row is shown";

    // A click on the second displayed row ("Brightness", item row 4) shows the brightness-input panel.
    vork::gui::wx::ModelGridAuto* list = f.page->list();
    const wxRect cell = list->cellRect(1, 0);
    const wxPoint at = list->viewport()->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    qor::testing::pumpUntil([&at] { return wxGetMousePosition() == at; }, 2000);
    sim.MouseClick();
    qor::testing::pumpUntil([&f] { return dynamic_cast<BrightnessInputSetupPanel*>(f.page->currentPanel()); }, 2000);
    EXPECT_TRUE(dynamic_cast<BrightnessInputSetupPanel*>(f.page->currentPanel()));
    EXPECT_TRUE(f.page->currentPanel()->IsShown());
    vork::gui::wx::testing::saveScreenshot(f.frame, "setup_page");

    // No selection keeps the page.
    list->clearSelection();
    f.page->onSelectionChanged();
    EXPECT_TRUE(dynamic_cast<BrightnessInputSetupPanel*>(f.page->currentPanel()));
}

TEST(SetupPage, APanelThatRefusesTheSetupLeavesTheOthersWithIt)
{
    // Without its predefined channels the odometer panel throws; the page goes on.
    SetupPageFrame f;
    AlarmDocument doc(8);
    ASSERT_FALSE(doc.setup().channelModel().findByName(vork::String("Odometer")));
    EXPECT_NO_THROW(f.page->setSetup(doc.shared()));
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
    EXPECT_TRUE(dynamic_cast<ShiftLightSetupPanel*>(f.page->currentPanel()));

    EXPECT_FALSE(f.page->showItem(AlarmDocument::itemOf(other).get()));
    EXPECT_FALSE(f.page->showItem(nullptr));
    EXPECT_FALSE(dynamic_cast<OdometerSetupPanel*>(f.page->currentPanel()));
    EXPECT_TRUE(f.page->showItem(AlarmDocument::itemOf(*odometer).get()));
    EXPECT_TRUE(dynamic_cast<OdometerSetupPanel*>(f.page->currentPanel()));
    const vork::ModelSelection& selection = f.page->list()->sourceSelection();
    ASSERT_FALSE(selection.isEmpty());
    EXPECT_EQ(selection.at(0).row(), 1) << "the odometer's row of the item model";
}

} // namespace
