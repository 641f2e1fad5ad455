// The page base: node events of watched items coalesce into one refresh in the next update cycle
// of the shown page, and a closed setup keeps no listener of the page.
#include "trelliq/app/setup_pages/setup_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "trelliq/app/setup_pages/brightness_setup_panel.h"
#include "trelliq/app/setup_pages/lap_timing_setup_panel.h"
#include "trelliq/app/setup_pages/monitor_setup_panel.h"
#include "trelliq/app/setup_pages/odometer_setup_panel.h"
#include "trelliq/app/setup_pages/page_select_setup_panel.h"
#include "trelliq/app/setup_pages/shift_light_setup_panel.h"

#include "panel_frame.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/setup/setup.h"

namespace {

/// Watches the setup's root item and counts its refreshes.
class CountingPanel : public SetupPanel
{
public:
    explicit CountingPanel(wxWindow* parent) : SetupPanel(parent) { }
    ~CountingPanel() override { detach(); }

    void setSetup(const std::shared_ptr<Setup>& setup) override
    {
        UpdatingScope updating(*this);
        detach();
        SetupPanel::setSetup(setup);
        if (setup) {
            watched = setup->rootItem();
            watched->addListener(this);
        }
        refresh();
    }
    void refresh() override
    {
        if (!setup())
            return;
        updatingDuringRefresh = updating();
        ++refreshes;
    }
    void detach()
    {
        if (watched)
            watched->removeListener(this);
        watched = nullptr;
    }

    SetupItemPtr watched;
    int refreshes = 0;
    bool updatingDuringRefresh = false;
};

using CountingFrame = setupgui::PanelFrame<CountingPanel>;

void writeRoot(Setup& setup, double value)
{
    alarmtest::edit(setup, [&] { setup.rootItem()->insertValueIfChangedT<double>(VID_DOUBLE, value); });
}

TEST(SetupPanel, TenChangesBetweenTwoCyclesRefreshOnce)
{
    CountingFrame f;
    f.open();
    EXPECT_EQ(f.panel->refreshes, 1); // setSetup refreshes directly
    EXPECT_TRUE(f.panel->updatingDuringRefresh);
    EXPECT_FALSE(f.panel->updating());
    f.cycle();
    EXPECT_EQ(f.panel->refreshes, 1);
    for (int i = 0; i < 10; ++i)
        writeRoot(f.doc->setup(), 100 + i);
    EXPECT_TRUE(f.panel->refreshPending());
    EXPECT_EQ(f.panel->refreshes, 1);
    f.cycle();
    EXPECT_EQ(f.panel->refreshes, 2);
    EXPECT_FALSE(f.panel->refreshPending());
    f.cycle();
    EXPECT_EQ(f.panel->refreshes, 2);
}

TEST(SetupPanel, AHiddenPageRefreshesWhenShown)
{
    CountingFrame f;
    f.open();
    f.panel->Hide();
    writeRoot(f.doc->setup(), 7);
    f.cycle();
    qor::testing::pumpFor(20);
    EXPECT_TRUE(f.panel->refreshPending());
    EXPECT_EQ(f.panel->refreshes, 1);
    f.panel->Show();
    f.cycle();
    EXPECT_FALSE(f.panel->refreshPending());
    EXPECT_EQ(f.panel->refreshes, 2);
}

TEST(SetupPanel, AClosedSetupKeepsNoListener)
{
    CountingFrame f;
    f.open();
    std::shared_ptr<SetupModel> old = f.doc->shared();
    f.panel->setSetup({});
    EXPECT_FALSE(f.panel->setup());
    EXPECT_EQ(f.panel->refreshes, 1); // refresh without a setup does nothing
    writeRoot(*old, 3);
    EXPECT_FALSE(f.panel->refreshPending());
    f.cycle();
    EXPECT_EQ(f.panel->refreshes, 1);

    // the next setup is watched again, the old one still not
    alarmtest::AlarmDocument next;
    f.panel->setSetup(next.shared());
    writeRoot(*old, 4);
    EXPECT_FALSE(f.panel->refreshPending());
    writeRoot(next.setup(), 4);
    EXPECT_TRUE(f.panel->refreshPending());
    f.panel->setSetup({});
}

TEST(SetupPanel, TheBaseShowsNoChannel)
{
    CountingFrame f;
    f.open();
    EXPECT_FALSE(f.panel->showsChannel(*f.doc->setup().rootItem()));
    UnifiedChannel& rpm = f.doc->output("RPM");
    EXPECT_FALSE(f.panel->showsChannel(*alarmtest::AlarmDocument::itemOf(rpm)));
}

} // namespace

namespace {

// Once a page is on the screen, every window measured again and the page laid out again moves
// nothing: what asks a field's size again in one run and not in the next leaves the rows alike.
template <class P> class SetupPageMeasuredAgain : public ::testing::Test
{
};
using SetupPages = ::testing::Types<ShiftLightSetupPanel, OdometerSetupPanel, PageSelectSetupPanel,
    BrightnessSetupPanel, LapTimingSetupPanel, MonitorSetupPanel>;
TYPED_TEST_SUITE(SetupPageMeasuredAgain, SetupPages);

std::vector<std::string> shownRects(wxWindow* root)
{
    std::vector<std::string> out;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        const wxRect r = w->GetRect();
        if (w->IsShown())
            out.push_back(wxString(w->GetClassInfo()->GetClassName()).ToStdString() + " " + std::to_string(r.x) + ","
                + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height));
        for (wxWindow* child : w->GetChildren())
            walk(child);
    };
    walk(root);
    return out;
}

TYPED_TEST(SetupPageMeasuredAgain, TheRowsStayWhenTheFieldsAreMeasuredAgainOnTheScreen)
{
    setupgui::PanelFrame<TypeParam> f;
    // the speed page shows two predefined channels
    for (const char* name : { "Speed Input", "Odometer" })
        if (!f.doc->setup().channelModel().findByName(vork::String(name)))
            f.doc->output(name);
    f.open();
    f.frame->Layout();
    qor::testing::pumpFor(60);
    const std::vector<std::string> settled = shownRects(f.panel);
    ASSERT_GT(settled.size(), 3u);
    std::function<void(wxWindow*)> forget = [&](wxWindow* w) {
        w->InvalidateBestSize();
        for (wxWindow* child : w->GetChildren())
            forget(child);
    };
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        forget(f.panel);
        f.panel->Layout();
        qor::testing::pumpFor(30);
        EXPECT_EQ(shownRects(f.panel), settled);
    }
}

} // namespace
