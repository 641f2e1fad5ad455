// The page sidebar: its first-start geometry and buttons, the hover delay and the quadratic
// fly-out on a driven clock, folding back on clicks outside, the lock and expand settings, and the
// rows as drawn (collapsed, flown out, expanded, warning overlay).
#include "trelliq/app/configure/config_page_sidebar.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include "configure_test_util.h"
#include "testing/layout_table.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/animation.h"
#include "vork/gui/tab_control.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"

namespace {

using namespace configuretest;

/// Drives the animations' millisecond clock while it lives.
class ClockScope
{
public:
    // The lambda reads now at each call, so a test moves time just by adding to it. It captures
    // this, so the object must stay where it is; copying is deleted below.
    ClockScope()
    {
        vork::gui::wx::Animation::setTickSource([this] { return now; });
    }
    // The tick source points into this object, so it has to be taken away before now is gone.
    ~ClockScope() { vork::gui::wx::Animation::setTickSource(nullptr); }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;
    // The wrap to zero comes 256 ms after this value. A test that advances 299 ms in all ends at
    // 43, past the wrap, and so also checks that elapsed time is taken as an unsigned difference.
    std::uint32_t now = 0xFFFFFF00u; // close to the 32-bit wrap
};

// Fixture of the sidebar tests. GoogleTest makes a new one for each test, and its constructor
// clears the stored sidebar settings before the test body makes its TabFrame, so a strip left
// locked or expanded by one test does not carry over to the next.
class Sidebar : public ::testing::Test
{
protected:
    Sidebar() { clearSidebarSettings(); }

    ConfigPageSidebar& bar(TabFrame& f) { return *f.tab->sidebar(); }
    // Moves the real pointer. The move reaches the application through its event loop, so this
    // pumps until the pointer is reported at the target, for 2 seconds at the longest, and then 20
    // ms more so that the windows handle the motion and leave events.
    void pointAt(const wxPoint& screen)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        qor::testing::pumpUntil([&screen] { return wxGetMousePosition() == screen; }, 2000);
        qor::testing::pumpFor(20);
    }
    // Half the width is used for y as well, which puts the point in the middle of the first row's
    // icon square while the strip is collapsed, whatever the height of the strip.
    wxPoint overStrip(TabFrame& f)
    {
        const wxRect strip = bar(f).GetScreenRect();
        return wxPoint(strip.x + strip.width / 2, strip.y + strip.width / 2);
    }
    // A point near the right edge of the page area at half its height, well away from the strip.
    // Tests also park the pointer here so that no row is drawn highlighted.
    wxPoint overPageArea(TabFrame& f)
    {
        const wxRect area = f.tab->container()->GetScreenRect();
        return wxPoint(area.x + area.width - 40, area.y + area.height / 2);
    }
    // Calls the motion handler directly, so the start of the fly-out does not hang on when the
    // system delivers a motion event. The event carries no useful position. Tests that need the
    // pointer to rest on the strip call pointAt first.
    void hover(TabFrame& f)
    {
        wxMouseEvent motion(wxEVT_MOTION);
        bar(f).onMouseMotion(motion);
    }
    /// One tick at the clock's present time.
    void tick(TabFrame& f) { bar(f).animation().tick(); }
    int overlayWidth(TabFrame& f) { return bar(f).overlay()->GetSize().x; }
    /// What the screen shows of the window.
    wxImage grab(wxWindow* window)
    {
        // Refresh only marks the window for painting and Update paints it at once. The short pump
        // gives the display time to show the result before the pixels are read from the screen.
        window->Refresh();
        window->Update();
        qor::testing::pumpFor(20);
        return vork::gui::wx::testing::grabScreen(window->GetScreenRect());
    }
    /// Compares what the screen shows of the window with the golden image, grabbing again until
    /// they agree (a busy machine paints late, and an unpainted window looks steady too); the last
    /// comparison's answer.
    std::string showsGolden(wxWindow* window, const char* name)
    {
        // Each round overwrites the answer, and an empty string means agreement. After 20 seconds
        // without agreement the last difference is returned, so a failing EXPECT_EQ against ""
        // prints what was wrong.
        std::string answer;
        qor::testing::pumpUntil(
            [&] { return (answer = vork::gui::wx::testing::compareGolden(grab(window), name, 8)).empty(); }, 20000);
        return answer;
    }
    /// The button shows the icon of that name.
    static bool showsIcon(vork::gui::wx::Button* button, const char* name)
    {
        // Both icons are rendered at the same size and compared pixel by pixel, since the button
        // gives back an icon and not the name it was made from.
        const wxImage shown = button->icon().bitmap(100).ConvertToImage();
        const wxImage wanted = vork::gui::wx::App::findThemedIcon(vork::String(name)).bitmap(100).ConvertToImage();
        // Sizes and the presence of an alpha channel must agree before the buffers are compared.
        // Otherwise std::equal could read past the shorter buffer, or GetAlpha could give a null
        // pointer for one of the two.
        if (!shown.IsOk() || !wanted.IsOk() || shown.GetSize() != wanted.GetSize() || shown.HasAlpha() != wanted.HasAlpha())
            return false;
        // wxImage keeps colour and alpha in separate buffers: three bytes a pixel for red, green
        // and blue, one byte a pixel for alpha. A 10 by 10 icon thus compares 300 bytes and then
        // 100.
        const int n = shown.GetWidth() * shown.GetHeight();
        return std::equal(shown.GetData(), shown.GetData() + n * 3, wanted.GetData())
            && (!shown.HasAlpha() || std::equal(shown.GetAlpha(), shown.GetAlpha() + n, wanted.GetAlpha()));
    }

    // Silences wxWidgets log messages for as long as the fixture lives.
    wxLogNull quiet;
};

// With the settings cleared the strip must come up narrow and unlocked. The sizes are checked
// against rowHeight() and not against fixed pixels, as the row height depends on font and theme.
TEST_F(Sidebar, FirstStartIsCollapsedAndUnlocked)
{
    TabFrame f;
    ConfigPageSidebar& s = bar(f);
    EXPECT_FALSE(s.isExpanded());
    EXPECT_FALSE(s.isLocked());
    EXPECT_FALSE(s.isPoppedOut());
    const int h = s.rowHeight();
    EXPECT_GT(h, 0);
    // The collapsed strip is one icon square plus one pixel: a row height of 24 gives a strip 25
    // wide and a list 24 wide.
    EXPECT_EQ(s.GetSize().x, h + 1);
    EXPECT_EQ(s.overlay()->GetRect(), s.GetRect()) << "the overlay covers exactly the strip";
    EXPECT_EQ(s.list()->GetSize().x, h) << "one pixel narrower than the overlay: the icon square";
    EXPECT_TRUE(showsIcon(s.expandButton(), "expand-right.png"));
    EXPECT_EQ(s.lockButton()->GetSize(), wxSize(h, h));
    EXPECT_EQ(s.expandedWidth() > h, true);
    EXPECT_EQ(showsGolden(s.overlay(), "sidebar_collapsed.png"), "");
}

// The animation runs from the first motion on, but its first 100 ms are a delay in which the
// overlay keeps its width. The pointer leaves at 90 ms and the last tick within the delay comes at
// 99 ms.
TEST_F(Sidebar, PointingAndLeavingWithinTheDelayNeverWidens)
{
    TabFrame f;
    ClockScope clock;
    ConfigPageSidebar& s = bar(f);
    pointAt(overStrip(f));
    const int narrow = overlayWidth(f);
    hover(f);
    ASSERT_TRUE(s.animation().isRunning());
    // The values only label the failures. The clock moves by 30 in each round, so the labels match
    // the time elapsed since the hover.
    for (int ms : { 30, 60, 90 }) {
        clock.now += 30;
        tick(f);
        EXPECT_EQ(overlayWidth(f), narrow) << ms << " ms";
    }
    pointAt(overPageArea(f));
    clock.now += 9;
    tick(f);
    EXPECT_FALSE(s.animation().isRunning()) << "leaving stops the fly-out";
    EXPECT_FALSE(s.isPoppedOut());
    // Long after the delay would have ended, a further tick must not start the widening again.
    // This step also carries the clock over its 32-bit wrap.
    clock.now += 200;
    tick(f);
    EXPECT_EQ(overlayWidth(f), narrow);
}

// The fly-out waits 100 ms and then widens for 50 ms. With u as the elapsed part of those 50 ms,
// the width is start + (end - start) * u * u. From 26 to 226 pixels that gives 76 at u 0.5, 154 at
// u 0.8 and 226 at the end.
TEST_F(Sidebar, RestingFliesOutQuadraticallyToTheExpandedWidth)
{
    TabFrame f;
    ClockScope clock;
    ConfigPageSidebar& s = bar(f);
    // The pointer has to rest on the strip for real, because a running fly-out stops once the
    // pointer is elsewhere.
    pointAt(overStrip(f));
    hover(f);
    const int start = s.startRect().width;
    const int end = s.endRect().width;
    // Both ends of the animation are one pixel wider than the widths they stand for, so the first
    // frame already differs from the strip at rest.
    EXPECT_EQ(start, s.GetSize().x + 1);
    EXPECT_EQ(end, s.expandedWidth() + 1);
    struct Step
    {
        std::uint32_t ms;
        double u;
    };
    // The times are steps and not totals: the ticks come at 100, 125 and 140 ms. The tolerance of
    // one pixel takes up the rounding to whole pixels.
    for (const Step step : { Step { 100, 0.0 }, Step { 25, 0.5 }, Step { 15, 0.8 } }) {
        clock.now += step.ms;
        tick(f);
        EXPECT_NEAR(overlayWidth(f), start + (end - start) * step.u * step.u, 1.0) << "u " << step.u;
        EXPECT_TRUE(s.isPoppedOut());
    }
    // This brings the total to 150 ms, where u is 1.
    clock.now += 10;
    tick(f);
    EXPECT_EQ(overlayWidth(f), end) << "the last step lands exactly on the end";
    EXPECT_FALSE(s.animation().isRunning());
    EXPECT_EQ(s.GetSize().x, s.rowHeight() + 1) << "the strip itself stays narrow";
    EXPECT_EQ(showsGolden(s.overlay(), "sidebar_flown_out.png"), "");
    EXPECT_TRUE(s.isPoppedOut()) << "painting keeps it out";

    // a press inside the overlay keeps it; one on the page area folds it back
    const wxRect overlay = s.overlay()->GetScreenRect();
    wxMouseEvent inside(wxEVT_LEFT_DOWN);
    inside.SetEventObject(s.list()->viewport());
    // A mouse event carries its position in the client coordinates of its event object, so the
    // screen point is converted for the viewport. The point lies 5 pixels inside the right edge of
    // the overlay, beyond the narrow strip, so it shows that the whole overlay counts as inside.
    inside.SetPosition(s.list()->viewport()->ScreenToClient(wxPoint(overlay.x + overlay.width - 5, overlay.y + 5)));
    s.filterApplicationEvent(inside);
    EXPECT_TRUE(s.isPoppedOut());
    pointAt(overPageArea(f));
    // This time a real click is sent, so the path from the system through the application's event
    // filter is tested too. It arrives some time later, hence the wait below.
    wxUIActionSimulator sim;
    sim.MouseClick();
    qor::testing::pumpUntil([&s] { return !s.isPoppedOut(); }, 2000);
    EXPECT_FALSE(s.isPoppedOut());
    EXPECT_EQ(overlayWidth(f), s.GetSize().x);
    f.shot("sidebar_folded_back");
}

// Four ways to act on a flown-out sidebar, each on a new tab. The last case is the exception: a
// choice made while the pointer is over the strip leaves the overlay out.
TEST_F(Sidebar, FlownOutFoldsBackOnDeactivationAndOnAChoiceAwayFromTheStrip)
{
    enum class Act { Deactivate, PressOnThePage, ChooseOffTheStrip, ChooseOnTheStrip };
    struct Case
    {
        const char* name;
        Act act;
        bool staysOut;
    };
    for (const Case c : { Case { "deactivation", Act::Deactivate, false },
                          Case { "a press on the page beside the overlay", Act::PressOnThePage, false },
                          Case { "choice beside the strip", Act::ChooseOffTheStrip, false },
                          Case { "choice over the strip", Act::ChooseOnTheStrip, true } }) {
        SCOPED_TRACE(c.name);
        TabFrame f;
        ClockScope clock;
        ConfigPageSidebar& s = bar(f);
        pointAt(overStrip(f));
        hover(f);
        // A single tick beyond the 100 ms delay is enough to pop the overlay out.
        clock.now += 150;
        tick(f);
        ASSERT_TRUE(s.isPoppedOut());
        // Taken while the overlay is out, since the points used below are chosen against its wide
        // rectangle.
        const wxRect overlay = s.overlay()->GetScreenRect();
        switch (c.act) {
        case Act::Deactivate: {
            wxActivateEvent away(wxEVT_ACTIVATE, false);
            // For a wxWidgets event filter -1 means that normal processing goes on. Other values
            // would end it here, and the window would never learn that it was deactivated.
            EXPECT_EQ(s.filterApplicationEvent(away), -1) << "the event goes on to its window";
            break;
        }
        case Act::PressOnThePage: {
            wxWindow* page = f.tab->currentPage();
            ASSERT_NE(page, nullptr);
            // The upper right corner of the page. The assertion below makes sure that the overlay
            // does not cover it, as otherwise the press would count as one inside.
            const wxPoint at(page->GetClientSize().x - 5, 5);
            ASSERT_FALSE(overlay.Contains(page->ClientToScreen(at)));
            wxMouseEvent press(wxEVT_LEFT_DOWN);
            press.SetEventObject(page);
            press.SetPosition(at);
            EXPECT_EQ(s.filterApplicationEvent(press), -1) << "the press goes on to the page";
            break;
        }
        case Act::ChooseOffTheStrip:
            // Near the right edge of the overlay, so the pointer is over the overlay but no longer
            // over the strip beneath it.
            pointAt(wxPoint(overlay.x + overlay.width - 5, overlay.y + 5));
            ASSERT_TRUE(s.isPoppedOut()) << "the pointer is still over the overlay";
            f.tab->selectPage(f.tab->designTab());
            break;
        case Act::ChooseOnTheStrip:
            // The pointer still rests where overStrip put it.
            f.tab->selectPage(f.tab->designTab());
            break;
        }
        EXPECT_EQ(s.isPoppedOut(), c.staysOut);
        if (c.act == Act::ChooseOffTheStrip || c.act == Act::ChooseOnTheStrip)
            EXPECT_EQ(f.tab->currentPage(), f.tab->designTab()) << "the choice shows its page";
        if (!c.staysOut)
            EXPECT_EQ(overlayWidth(f), s.GetSize().x) << "folded back onto the strip";
        pointAt(overPageArea(f)); // no row of a later sidebar lies under the pointer
    }
}

// The restart is a second TabFrame made after the first has been destroyed, in the same process.
// The lock must come back from the stored settings, as the first sidebar no longer exists.
TEST_F(Sidebar, LockedIgnoresHoverAndTheSettingSurvivesARestart)
{
    {
        TabFrame f;
        ConfigPageSidebar& s = bar(f);
        s.toggleLocked();
        EXPECT_TRUE(s.isLocked());
        EXPECT_EQ(s.lockButton()->GetBackgroundColour(), vork::gui::wx::SmartColour(16).colour());
        hover(f);
        EXPECT_FALSE(s.animation().isRunning());
    }
    UserSettings::instance().saveAll();
    TabFrame again;
    EXPECT_TRUE(bar(again).isLocked());
    bar(again).toggleLocked();
    bar(again).toggleLocked();
    EXPECT_TRUE(bar(again).isLocked()) << "twice is as before";
}

// Expanding makes the strip itself wide, so there is nothing left to fly out and a hover must not
// start the animation.
TEST_F(Sidebar, ExpandedIsWideShowsCollapseAndIgnoresHover)
{
    TabFrame f;
    ConfigPageSidebar& s = bar(f);
    s.toggleExpanded();
    pointAt(overPageArea(f)); // the pointer highlights no row in the picture
    EXPECT_TRUE(s.isExpanded());
    // The setting is written by the toggle itself, without waiting for saveAll or the end of the
    // tab.
    EXPECT_TRUE(UserSettings::instance().getValue("ConfigPageSidebar/expanded", false).toBool());
    EXPECT_EQ(s.GetSize().x, s.expandedWidth() + 1);
    EXPECT_TRUE(showsIcon(s.expandButton(), "collapse-left.png"));
    EXPECT_FALSE(showsIcon(s.expandButton(), "expand-right.png"));
    hover(f);
    EXPECT_FALSE(s.animation().isRunning());
    EXPECT_EQ(showsGolden(s.overlay(), "sidebar_expanded.png"), "");
    f.shot("sidebar_expanded");
    s.toggleExpanded();
    // Lets the new layout take effect before the sizes are read.
    qor::testing::pumpFor(20);
    EXPECT_EQ(s.GetSize().x, s.rowHeight() + 1);
    EXPECT_TRUE(showsIcon(s.expandButton(), "expand-right.png"));
}

// the tab with its strip collapsed and then expanded beside the blank page
TEST_F(Sidebar, LayoutTable)
{
    TabFrame f;
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/configure_tab.txt"));
    // The same frame is measured again, so the second table also covers the new layout that a
    // toggle causes in an open window.
    bar(f).toggleExpanded();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/configure_tab_expanded.txt"));
}

TEST_F(Sidebar, AWarningRowShowsTheOverlayOverItsIcon)
{
    TabFrame f;
    ConfigPageSidebar& s = bar(f);
    s.toggleExpanded();
    pointAt(overPageArea(f));
    // Agreement with the golden image comes first, so that the picture grabbed next is known to be
    // fully painted.
    ASSERT_EQ(showsGolden(s.overlay(), "sidebar_expanded.png"), "");
    const wxImage plain = grab(s.overlay());
    f.tab->items().at(2).warning = true;
    // The model is told of the change because the flag is written straight into the item, which
    // notifies nobody. The list is then repainted.
    f.tab->items().notifyAllChanged();
    s.list()->Refresh();
    EXPECT_EQ(showsGolden(s.overlay(), "sidebar_warning.png"), "");
    const wxImage flagged = grab(s.overlay());
    // only the third row's icon square changed
    const int h = s.rowHeight();
    int outside = 0;
    int inside = 0;
    for (int y = 0; y < plain.GetHeight(); ++y)
        for (int x = 0; x < plain.GetWidth(); ++x) {
            const bool differs = plain.GetRed(x, y) != flagged.GetRed(x, y) || plain.GetGreen(x, y) != flagged.GetGreen(x, y)
                || plain.GetBlue(x, y) != flagged.GetBlue(x, y);
            // The icon square of row 2, counted from 0. With a row height of 24 it covers x from 0
            // to 23 and y from 48 to 71.
            const bool inSquare = x < h && y >= 2 * h && y < 3 * h;
            (inSquare ? inside : outside) += differs;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    // Takes the mark away again and expects the first picture back, so that no trace of the
    // warning stays on the screen.
    f.tab->items().at(2).warning = false;
    f.tab->items().notifyAllChanged();
    s.list()->Refresh();
    qor::testing::pumpFor(20);
    EXPECT_EQ(showsGolden(s.overlay(), "sidebar_expanded.png"), "");
}

// With rows hidden the list shows the remaining items, each row with its own item's icon and
// warning mark: a visible row's icon square looks as that item's square did before the filter.
TEST_F(Sidebar, HiddenRowsShiftTheIconsAndWarningsOfTheRowsBelow)
{
    TabFrame f;
    ConfigPageSidebar& s = bar(f);
    s.toggleExpanded();
    pointAt(overPageArea(f));
    const int h = s.rowHeight();
    ConfigureItemModel& items = f.tab->items();
    // The warning sits on item 2, and the check after the loop needs item 3 to move up into its
    // place.
    ASSERT_GE(items.rowCount(), 4);
    items.at(2).warning = true;
    items.notifyAllChanged();
    ASSERT_EQ(showsGolden(s.overlay(), "sidebar_warning.png"), "");
    const wxImage plain = grab(s.overlay());
    // Compares the icon squares of two rows, possibly in two pictures, byte by byte. A pixel
    // starts at ((row * h + y) * width + x) * 3. The bounds are not checked, so the caller must
    // keep both rows within their pictures.
    const auto sameSquare = [h](const wxImage& a, int rowA, const wxImage& b, int rowB) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < h; ++x)
                for (int k = 0; k < 3; ++k) {
                    const unsigned char* pa = a.GetData() + ((rowA * h + y) * a.GetWidth() + x) * 3;
                    const unsigned char* pb = b.GetData() + ((rowB * h + y) * b.GetWidth() + x) * 3;
                    if (pa[k] != pb[k])
                        return false;
                }
        return true;
    };
    ASSERT_FALSE(sameSquare(plain, 1, plain, 2)) << "the warning marks the third row's icon";

    struct Case
    {
        const char* name;
        int hidden;
    };
    for (const Case c : { Case { "first row hidden", 0 }, Case { "second row hidden", 1 } }) {
        SCOPED_TRACE(c.name);
        // The filter returns true for the rows to hide. It refers to this round's case, so it is
        // switched off again before the round ends.
        s.rowFilter().setFilter([&c](const vork::Model*, int row) { return row == c.hidden; });
        s.rowFilter().setFilterEnabled(true);
        s.list()->Refresh();
        qor::testing::pumpFor(20);
        const wxImage filtered = grab(s.overlay());
        // A visible row may show the item one further down, whose square in the plain picture ends
        // at (row + 2) * h. The condition keeps that square inside the picture.
        for (int row = 0; row + 1 < items.rowCount() && (row + 2) * h <= plain.GetHeight(); ++row) {
            SCOPED_TRACE(row);
            // Rows above the hidden one keep their item and the others show the next. With row 1
            // hidden, rows 0, 1 and 2 show items 0, 2 and 3.
            const int item = row < c.hidden ? row : row + 1;
            EXPECT_TRUE(sameSquare(filtered, row, plain, item)) << "shows item " << item;
        }
        // Item 2 with its warning is now shown in row 1, and row 2 shows item 3, which has none.
        EXPECT_FALSE(sameSquare(filtered, 2, plain, 2)) << "the warning moved up a row";
        s.rowFilter().setFilterEnabled(false);
    }
    items.at(2).warning = false;
    items.notifyAllChanged();
}

TEST_F(Sidebar, ChoosingAHiddenRowStillShowsItsPage)
{
    TabFrame f;
    ConfigPageSidebar& s = bar(f);
    AppPanel* design = f.tab->designTab();
    // Hides just the row of the design page, which is then chosen by its page and not through the
    // list.
    s.rowFilter().setFilter([&](const vork::Model*, int row) { return f.tab->items().at(row).page == design; });
    s.rowFilter().setFilterEnabled(true);
    f.tab->selectPage(design);
    EXPECT_EQ(f.tab->currentPage(), design);
    // Rows are counted in the unfiltered item list, so the hidden page keeps its row 1.
    EXPECT_EQ(s.rowOfPage(design), 1);
    EXPECT_EQ(s.rowOfPage(f.frame), -1) << "a window that is no page";
    EXPECT_EQ(s.rowOfPage(nullptr), -1);
    EXPECT_EQ(s.itemOfPage(f.frame), nullptr);
    EXPECT_EQ(s.itemOfPage(nullptr), nullptr);
    // every page's item by its page, the first row's too
    for (int row : { 0, 1 }) {
        SCOPED_TRACE(row);
        const ConfigureItem& item = f.tab->items().at(row);
        // The addresses are compared: itemOfPage gives the item inside the model and not a copy.
        EXPECT_EQ(s.itemOfPage(item.page), &item);
    }
}

// A sidebar whose item list has gone finds no row and no item for any page.
TEST_F(Sidebar, WithItsItemListGoneNoPageHasARow)
{
    TabFrame f;
    AppPanel* design = f.tab->designTab();
    // This handle is the only owner of the model. The sidebar made below is given the bare pointer
    // and must not keep the model alive by itself.
    vork::RefCountedGuardedPtr<ConfigureItemModel> items(new ConfigureItemModel);
    ConfigureItem item;
    item.page = design;
    item.caption = "Design";
    items->append(item);
    auto* other = new ConfigPageSidebar(f.tab, items.get());
    EXPECT_EQ(other->rowOfPage(design), 0);
    EXPECT_EQ(other->itemOfPage(design), &items->at(0));
    // Dropping the handle deletes the model while the second sidebar lives on. The lookups after
    // this must notice it and not reach into the old items.
    items = vork::RefCountedGuardedPtr<ConfigureItemModel>();
    EXPECT_EQ(other->rowOfPage(design), -1);
    EXPECT_EQ(other->itemOfPage(design), nullptr);
    EXPECT_EQ(other->rowOfPage(nullptr), -1);
    // The sidebar is a child window of the tab, so it is taken down through Destroy and not with
    // delete. The pump handles what is still pending for it.
    other->Destroy();
    qor::testing::pumpFor(10);
}

// Collapsed or expanded, the strip keeps its width and takes the tab's height: its least height is
// what its content needs, and a taller window makes it taller by as much.
TEST_F(Sidebar, TheStripKeepsItsWidthAndFollowsTheTabsHeight)
{
    for (const bool expanded : { false, true }) {
        SCOPED_TRACE(expanded ? "expanded" : "collapsed");
        TabFrame f;
        ConfigPageSidebar& s = bar(f);
        if (expanded)
            s.toggleExpanded();
        qor::testing::pumpFor(20);
        // The icon square or the expanded width, plus the same one pixel in both states.
        const int w = (expanded ? s.expandedWidth() : s.rowHeight()) + 1;
        EXPECT_EQ(s.GetEffectiveMinSize(), wxSize(w, s.GetBestSize().y));
        EXPECT_GT(s.GetBestSize().y, 0);
        const wxSize before = s.GetSize();
        EXPECT_EQ(before.x, w);
        // The frame grows by 60 in width and 80 in height. A strip of 26 by 400 must then measure
        // 26 by 480, the added width going to the page.
        f.frame->SetSize(f.frame->GetSize() + wxSize(60, 80));
        qor::testing::pumpFor(30);
        EXPECT_EQ(s.GetSize(), wxSize(w, before.y + 80));
        EXPECT_EQ(s.overlay()->GetRect(), s.GetRect());
    }
}

TEST_F(Sidebar, ResizingKeepsTheOverlayOnTheStrip)
{
    TabFrame f;
    ConfigPageSidebar& s = bar(f);
    // Here the frame gets a fixed size, whatever it had before. The overlay is laid over the strip
    // and has to be placed anew whenever the strip changes.
    f.frame->SetSize(wxSize(700, 450));
    qor::testing::pumpFor(30);
    EXPECT_EQ(s.overlay()->GetRect(), s.GetRect());
}

} // namespace
