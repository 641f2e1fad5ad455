// The configure tab: its rows in page order, the blank page, page selection, showItem in page
// order, the Logger row following the display, the warning flag, and Design opening an activated
// screen.
#include "trelliq/app/configure/configure_tab.h"

#include <gtest/gtest.h>

#include "configure_test_util.h"
#include "testing/layout_table.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "trelliq/app/configure/config_page_sidebar.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/configure/setup_tab.h"
#include "trelliq/app/configure/simulator_tab.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/display/display_model.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/setup/screen.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/tab_control.h"
#include "vork/model/hide_proxy.h"
#include "vork/widgets/bitmap_button.h"

#include <wx/app.h>

namespace {

using namespace configuretest;

/// A page of a place that has no page class yet; takes every item when told to.
class StandInPage : public AppPanel
{
public:
    explicit StandInPage(wxWindow* parent)
        : AppPanel(parent)
    {
    }
    // Counts the question before answering, so a refusal counts as well: asked tells how often a
    // showItem walk reached this page, whether or not it took the item.
    bool showItem(const void*) override
    {
        ++asked;
        return acceptAll;
    }
    bool acceptAll = false;
    int asked = 0;
};

/// Puts stand-in pages into places while it lives.
class StandInScope
{
public:
    // Must be made before the TabFrame, so that the factories are in place when the tab makes its
    // pages. Being declared first it is also destroyed last, after the frame.
    explicit StandInScope(std::initializer_list<ConfigurePage> places)
        : places_(places)
    {
        for (ConfigurePage place : places_)
            ConfigureTab::setPageFactory(place, [](wxWindow* parent) -> AppPanel* { return new StandInPage(parent); });
    }
    ~StandInScope()
    {
        for (ConfigurePage place : places_)
            ConfigureTab::setPageFactory(place, nullptr);
    }
    // A copy would take the factories back when it dies, while the first scope still needs them.
    StandInScope(const StandInScope&) = delete;
    StandInScope& operator=(const StandInScope&) = delete;

private:
    // A copy of its own, because the array behind an initializer_list is gone once the constructor
    // call ends, and the destructor needs the places again.
    std::vector<ConfigurePage> places_;
};

std::vector<std::string> captions(const ConfigureTab& tab)
{
    std::vector<std::string> out;
    for (int row = 0; row < tab.items().size(); ++row)
        out.push_back(vork::toUtf8(tab.items().at(row).caption));
    return out;
}

/// The display codes with and without a logger (0 when the table has none of the kind).
std::pair<std::int16_t, std::int16_t> loggerCodes()
{
    // In both variables 0 means "none found yet", so the first code of each kind is kept and later
    // ones are passed over. With rows 3 (no logger), 8 (logger) and 9 (logger) the result is { 8,
    // 3 }.
    std::int16_t with = 0;
    std::int16_t without = 0;
    for (const DisplayModelRow& row : DisplayModelTable::rows()) {
        // The answer comes from a new setup made for the code, which is what the tests open later,
        // and not from the table row itself.
        auto setup = SetupModel::createNew(row.code);
        if (setup->displayModel().hasLogger())
            with = with ? with : row.code;
        else
            without = without ? without : row.code;
    }
    return { with, without };
}

class ConfigureTabTest : public ::testing::Test
{
protected:
    ConfigureTabTest()
    {
        // Runs before each test body, and so before a TabFrame makes its sidebar: a test that
        // leaves the sidebar expanded or locked does not change the rows or pictures of the next
        // one.
        clearSidebarSettings();
        // the property editors the program's start-up installs (the tags row's among them), so that
        // a page looks the same whether or not an earlier test installed them
        installConfigureTab();
    }
    wxLogNull quiet;
};

TEST_F(ConfigureTabTest, RowsKeepThePageOrderAndTheBlankPageShowsFirst)
{
    TabFrame f;
    EXPECT_EQ(captions(*f.tab), (std::vector<std::string> { "Screens", "Design", "Simulator", "Channels", "Alarms",
                                    "Warning Messages", "Timers", "CAN", "Logger", "Images", "Image Selectors", "Setup" }));
    // Opening the tab selects none of its pages. Until a page is selected the blank page is the
    // current one, and each page of the rows below stays hidden.
    EXPECT_EQ(f.tab->currentPage(), f.tab->blankPage());
    EXPECT_TRUE(f.tab->blankPage()->IsShown());
    EXPECT_EQ(ConfigureTab::instance(), f.tab);
    EXPECT_EQ(f.tab->background().value(), vork::gui::wx::SmartColour(15).value()) << "the tab stands on the button face";
    for (int row = 0; row < f.tab->items().size(); ++row) {
        SCOPED_TRACE(row);
        const ConfigureItem& item = f.tab->items().at(row);
        EXPECT_FALSE(item.icon.isNull()) << "every page has its icon";
        EXPECT_FALSE(item.page->IsShown());
        // Role 9 carries the warning of a row: LoggingSupportSetsTheWarningOfTheLoggerRow sees it
        // turn true for the Logger row. In a new tab no row has it.
        EXPECT_EQ(f.tab->items().data(f.tab->items().index(row, 0), 9).toBool(), false);
        // the icon role answers the page's own icon; the state icon role answers nothing
        const vork::Variant icon = f.tab->items().data(f.tab->items().index(row, 0), vork::RoleIcon);
        EXPECT_EQ(icon.type(), vork::Variant::Type::Icon);
        EXPECT_EQ(icon.toIcon().source(), item.icon.source());
        EXPECT_EQ(f.tab->items().data(f.tab->items().index(row, 0), vork::RoleStateIcon).type(), vork::Variant::Type::Null);
    }
    f.shot("configure_tab_blank");
}

// the Screens and the Design pages over a new setup, as a person sees them
TEST_F(ConfigureTabTest, LayoutTablesOfTheScreensAndDesignPages)
{
    // The size is given here and not left to the default, since the places of the child windows
    // depend on it. Another size would no longer fit the stored tables.
    TabFrame f(wxSize(1200, 700));
    f.open(SetupModel::createNew(8));
    f.tab->selectScreensPage();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.tab->screensTab(), QOR_TEST_DATA "/layouts/screens_tab.txt"));
    f.tab->selectPage(f.tab->designTab());
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.tab->designTab(), QOR_TEST_DATA "/layouts/design_tab.txt"));
    f.open(nullptr);
}

TEST_F(ConfigureTabTest, PlacesWithAPageTakeTheirRowInOrder)
{
    // The places are named out of page order on purpose. The captions must still come out in page
    // order, so neither the order of setting the factories nor the class of a page decides where a
    // row stands.
    StandInScope standIns({ ConfigurePage::Setup, ConfigurePage::Logger, ConfigurePage::Simulator });
    TabFrame f;
    EXPECT_EQ(captions(*f.tab), (std::vector<std::string> { "Screens", "Design", "Simulator", "Channels", "Alarms",
                                    "Warning Messages", "Timers", "CAN", "Logger", "Images", "Image Selectors", "Setup" }));
}

TEST_F(ConfigureTabTest, SelectScreensPageShowsScreensAndSelectsTheFirstRow)
{
    TabFrame f;
    f.tab->selectScreensPage();
    EXPECT_EQ(f.tab->currentPage(), f.tab->screensTab());
    EXPECT_TRUE(f.tab->screensTab()->IsShown());
    EXPECT_FALSE(f.tab->blankPage()->IsShown());
    // The selection is read in rows of items(), not in rows of the filtered list, so a hidden row
    // does not shift the number.
    const vork::ModelSelection& selection = f.tab->sidebar()->list()->sourceSelection();
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection.at(0).row(), 0);
    f.tab->selectPage(f.tab->designTab());
    EXPECT_EQ(f.tab->currentPage(), f.tab->designTab());
    EXPECT_FALSE(f.tab->screensTab()->IsShown());
    // The frame is a real window and even the parent of the tab, but not one of its pages; Design
    // has to stay.
    f.tab->selectPage(f.frame);
    EXPECT_EQ(f.tab->currentPage(), f.tab->designTab()) << "a window that is no page changes nothing";
}

// A page switch while the tab's frame is already on its way out (no live top-level window to
// freeze) still shows the page.
TEST_F(ConfigureTabTest, APageSwitchWithoutALiveTopWindowStillShowsThePage)
{
    TabFrame f;
    f.frame->Destroy(); // deleted at the next idle time; the fixture's own Destroy is then a no-op
    // Checks the premise of the test: a frame left over from another test would be found here, and
    // the switch would run with a live top window after all. Nothing may pump events from the
    // Destroy to the last check, because the idle time that deletes the frame takes the tab with
    // it.
    ASSERT_EQ(wxTheApp->GetTopWindow(), nullptr) << "another top-level window is alive";
    f.tab->selectScreensPage();
    EXPECT_EQ(f.tab->currentPage(), f.tab->screensTab());
}

TEST_F(ConfigureTabTest, SimulatorAndSetupPagesFindTheirIcons)
{
    TabFrame f;
    f.open(SetupModel::createNew(8));
    auto* simulator = dynamic_cast<SimulatorTab*>(f.tab->page(ConfigurePage::Simulator));
    ASSERT_TRUE(simulator);
    f.tab->selectPage(simulator);
    qor::testing::pumpFor(20);
    EXPECT_FALSE(simulator->startButton()->icon().isNull());
    EXPECT_FALSE(simulator->stopButton()->icon().isNull());
    EXPECT_FALSE(simulator->beaconButton()->icon().isNull());
    // At least 48 and not exactly 48, because a button may add its own border around the icon.
    EXPECT_GE(simulator->startButton()->GetSize().x, 48) << "the 48-pixel icon sizes the button";
    f.shot("configure_tab_simulator");

    auto* setupPage = dynamic_cast<SetupTab*>(f.tab->page(ConfigurePage::Setup));
    ASSERT_TRUE(setupPage);
    f.tab->selectPage(setupPage);
    qor::testing::pumpFor(20);
    for (int row = 0; row < setupPage->items().size(); ++row) {
        SCOPED_TRACE(vork::toUtf8(setupPage->items().at(row).title));
        EXPECT_FALSE(setupPage->items().at(row).icon.isNull());
    }
    f.shot("configure_tab_setup");
}

TEST_F(ConfigureTabTest, ShowItemAsksThePagesInOrder)
{
    StandInScope standIns({ ConfigurePage::Setup });
    TabFrame f;
    gaugetest::GaugePage p;
    f.open(p.sharedSetup());
    f.tab->selectPage(f.tab->canTab());
    auto* later = dynamic_cast<StandInPage*>(f.tab->page(ConfigurePage::Setup));
    ASSERT_NE(later, nullptr);

    // nobody takes a loose item: the page stays
    SetupItemPtr loose = p.looseItem(200, "loose");
    EXPECT_FALSE(f.tab->showItem(loose.get()));
    EXPECT_EQ(f.tab->currentPage(), f.tab->canTab());
    EXPECT_EQ(later->asked, 1);

    // a gauge is Design's, although the later page would take it too
    later->acceptAll = true;
    auto gauge = p.add<gaugetest::TestGauge>({ 10, 10, 20, 20 });
    EXPECT_TRUE(f.tab->showItem(gauge->item().get()));
    EXPECT_EQ(f.tab->currentPage(), f.tab->designTab());
    EXPECT_EQ(later->asked, 1) << "the asking stops at the first taker";
    EXPECT_TRUE(p.model().selection().isSelected(gauge.get()));

    EXPECT_TRUE(f.tab->showItem(loose.get()));
    EXPECT_EQ(f.tab->currentPage(), later);
}

TEST_F(ConfigureTabTest, LoggerRowFollowsTheDisplayOfTheSetup)
{
    const auto [with, without] = loggerCodes();
    if (!with || !without)
        GTEST_SKIP() << "the display table needs models with and without a logger";
    StandInScope standIns({ ConfigurePage::Logger });
    TabFrame f;
    AppPanel* logger = f.tab->page(ConfigurePage::Logger);
    // Counted before a setup is opened, while the Logger row still shows. It is the measure for
    // both checks below: one row less without a logger, the full number again with one.
    const int rows = f.tab->sidebar()->rowFilter().rowCount();
    // Selected before the setup that hides its row, to show that hiding a row and leaving its page
    // are two things: the row goes from the filter, the page stays current.
    f.tab->selectPage(logger);

    auto noLogger = SetupModel::createNew(without);
    f.open(noLogger);
    EXPECT_FALSE(f.tab->isPageVisible(logger));
    EXPECT_EQ(f.tab->sidebar()->rowFilter().rowCount(), rows - 1);
    EXPECT_EQ(f.tab->currentPage(), logger) << "the Logger page that shows stays";
    EXPECT_TRUE(logger->IsShown());

    f.open(nullptr);
    EXPECT_FALSE(f.tab->isPageVisible(logger)) << "no setup keeps what the last setup set";

    auto withLogger = SetupModel::createNew(with);
    f.open(withLogger);
    EXPECT_TRUE(f.tab->isPageVisible(logger));
    EXPECT_EQ(f.tab->sidebar()->rowFilter().rowCount(), rows);
    EXPECT_TRUE(f.tab->isPageVisible(f.tab->screensTab()));
}

TEST_F(ConfigureTabTest, LoggingSupportSetsTheWarningOfTheLoggerRow)
{
    StandInScope standIns({ ConfigurePage::Logger });
    TabFrame f;
    const int row = f.tab->sidebar()->rowOfPage(f.tab->page(ConfigurePage::Logger));
    // A negative row would make the index below point at no row, so the test stops here.
    ASSERT_GE(row, 0);
    int changes = 0;
    f.tab->items().dataChanged.connect(nullptr, [&changes](const vork::ModelSelection&, const vork::Model*) { ++changes; });
    f.tab->setLoggingSupported(false);
    EXPECT_FALSE(f.tab->loggingSupported());
    EXPECT_TRUE(f.tab->items().data(f.tab->items().index(row, 0), 9).toBool());
    // At least one notice is asked for, not an exact number. Without one the sidebar would not
    // learn that it has to draw the row again.
    EXPECT_GE(changes, 1);
    f.tab->setLoggingSupported(true);
    EXPECT_FALSE(f.tab->items().at(row).warning);
}

TEST_F(ConfigureTabTest, ActivatingAScreenOpensItInDesign)
{
    TabFrame f;
    gaugetest::GaugePage p;
    f.open(p.sharedSetup());
    f.tab->selectScreensPage();
    const std::vector<std::uint16_t>& numbers = p.setup().screen().numbers();
    // The test needs a second screen. The first could be the one Design shows anyway, and the
    // check of the canvas would then pass without the activation doing anything.
    ASSERT_GT(numbers.size(), 1u);
    // Stands for the user activating a row of the Screens page. The signal carries the number of
    // the screen, not its row, and the canvas is checked against the same number.
    f.tab->screensTab()->pageActivated.emit(numbers[1]);
    EXPECT_EQ(f.tab->currentPage(), f.tab->designTab());
    EXPECT_EQ(f.tab->designTab()->editor()->canvas().currentPage(), numbers[1]);
    // Row 1 is Design: the sidebar has to follow a page change that did not start with a click on
    // it.
    EXPECT_EQ(f.tab->sidebar()->list()->sourceSelection().at(0).row(), 1);
}

TEST_F(ConfigureTabTest, DestroyingATabThatIsNotTheInstanceLeavesTheInstance)
{
    auto* first = new wxFrame(nullptr, wxID_ANY, "first");
    new ConfigureTab(first);
    TabFrame f;
    EXPECT_EQ(ConfigureTab::instance(), f.tab) << "the newest tab";
    // Destroy only marks a frame for deletion. The pumping after it lets the older tab's
    // destructor run, and that destructor must not clear an instance that by now names the newer
    // tab.
    first->Destroy();
    qor::testing::pumpFor(10);
    EXPECT_EQ(ConfigureTab::instance(), f.tab);
}

} // namespace
