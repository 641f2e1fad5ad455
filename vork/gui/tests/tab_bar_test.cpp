// The tab bar: growing tabs and hover fades on a clock the test drives, scrolling with a held
// button, reordering by dragging, selection after removal, the close and group buttons, groups,
// the menus and the painting of both styles.
#include "vork/gui/tab_bar.h"

#include "testing/testsupport.h"
#include "vork/gui/menu.h"
#include "vork/gui/tests/gui_test_app.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using vork::String;
namespace gt = vork::gui::wx::testing;

// The clock the bars read in these tests. It is shared by the whole program and never set back
// between tests, so only the time that passes between two ticks matters, not the value itself.
std::uint32_t fakeMs = 1000;
// A plain function, because the bar is given its address in Bar's constructor. That is also why
// the time lives in a global rather than in Bar.
std::uint32_t fakeTimer()
{
    return fakeMs;
}

/// A frame with a tab bar across its top and page windows for the tabs.
struct Bar : vork::GuardedObject
{
    // Parent of the bar and of the pages, so destroying the frame takes them along. None of the
    // raw pointers below owns its window.
    wxFrame* frame;
    TabBar* bar;
    // In the order of the add() calls, which is not the tab order: a tab inserted at index 0, or
    // one dragged elsewhere, keeps its place here.
    std::vector<wxWindow*> pages;
    // This list and the two after it log the bar's signals in order of arrival. A null entry here
    // means that no tab is current any more. Tests clear the log after their own selecting, so
    // that only the step under test is counted.
    std::vector<wxWindow*> changed;
    std::vector<wxWindow*> closes;
    std::vector<wxWindow*> removed;

    explicit Bar(int width = 420)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tabs", wxPoint(30, 30), wxSize(width, 120));
        wxTheApp->SetTopWindow(frame);
        bar = new TabBar(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(bar, 0, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Layout();
        // Set before a tab exists, so every animation takes its start time from the driven clock.
        // With real time in the mix, the exact widths and fades expected after a tick would not
        // hold.
        bar->setClockTimer(&fakeTimer);
        bar->currentChanged.connect(this, [this](wxWindow* p) { changed.push_back(p); });
        bar->closeRequested.connect(this, [this](wxWindow* p) { closes.push_back(p); });
        bar->tabRemoved.connect(this, [this](wxWindow* p) { removed.push_back(p); });
    }
    ~Bar() override
    {
        wxTheApp->SetTopWindow(nullptr);
        // A top level window is not deleted inside Destroy() but later, from the event loop. The
        // short pump lets that happen while the logs still exist for a signal sent during the
        // teardown, and before the next test opens its own frame.
        frame->Destroy();
        pumpFor(10);
    }
    // Adds to the current group; an index of -1 appends. Adding selects nothing, so a test that
    // needs a current tab has to select one itself or click it.
    wxWindow* add(const char* title, int index = -1)
    {
        auto* page = new wxWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(1, 1));
        page->Hide();
        pages.push_back(page);
        TabInfo info;
        info.title = title;
        info.toolTip = String("Tip ") + title;
        bar->insertTab(page, info, index);
        return page;
    }
    /// Advances the driven clock and runs one tick.
    void tick(int ms)
    {
        // The clock moves first, as the tick works out its progress from the time it reads. Tabs
        // grow and fade over 200 ms, so tick(100) lands exactly halfway.
        fakeMs += std::uint32_t(ms);
        bar->onAnimationTick();
    }
    // Three ticks make 300 ms, enough to finish a growth or fade of 200 ms. The time counts for a
    // held scroll button as well, so the scrolling test ticks by hand while the button is down.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            tick(100);
    }
    // Needed before simulated mouse input, which acts on real screen positions. The layout is
    // repeated once the frame is up, as its client size may have changed, and the animations are
    // finished so that positions read afterwards are final. The last pump leaves time for painting
    // before the picture is taken.
    void show(const std::string& screenshot)
    {
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        frame->Layout();
        settle();
        pumpFor(50);
        gt::saveScreenshot(frame, screenshot);
    }
    // Counts within the current group, not over all tabs, and does not check the range. After a
    // reorder the same index gives another item, while a pointer taken earlier still means the
    // same tab.
    TabBarItem* tab(int i) const { return bar->currentGroup()->tabs[std::size_t(i)]; }
    std::vector<String> titles() const
    {
        std::vector<String> out;
        for (TabBarItem* t : bar->currentGroup()->tabs)
            out.push_back(t->info.title);
        return out;
    }
    // elementRect() is in the bar's client coordinates and the mouse simulator wants screen ones.
    // The result is a snapshot: take it after the layout has settled, since a sliding tab leaves
    // it behind.
    wxPoint centreOf(const TabBarItem& item) const
    {
        const wxRect r = bar->elementRect(item);
        return bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    }
};

/// Presses and releases the left button over a button of the bar, waiting for each half to be seen.
void clickButton(Bar& b, int kind, const wxPoint& at)
{
    // The ASSERTs in this helper return from the helper only, so the calling test carries on after
    // a failure and reports its own mismatches too.
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    // Simulated input goes through the window system and arrives later. Pressing before the
    // pointer has got there could hit whatever lay under the old position.
    ASSERT_TRUE(pumpUntil([&] { return wxGetMousePosition() == at; }));
    sim.MouseDown();
    ASSERT_TRUE(pumpUntil([&] { return b.bar->pressedKind() == kind; }));
    sim.MouseUp();
    // Waits for the drag handler as well as for the button, so that the next press does not fall
    // into a drag that is still ending.
    ASSERT_TRUE(pumpUntil([&] { return b.bar->pressedKind() == 0 && !DragEventHandler::isDragging(b.bar); }));
}

std::vector<String> strings(std::initializer_list<const char*> texts)
{
    return std::vector<String>(texts.begin(), texts.end());
}

TEST(TabBar, NewTabGrowsInOver200Milliseconds)
{
    Bar b;
    b.show("tab_bar_grow");
    b.add("First");
    b.settle();
    TabBarItem* first = b.tab(0);
    // Tabs stand edge to edge, so the right edge of the first is where the second must start.
    const int firstEnd = first->x + first->width;
    b.add("Second tab");
    TabBarItem* second = b.tab(1);
    const int full = b.bar->naturalWidth(*second);
    EXPECT_EQ(second->width, b.bar->minTabWidth()); // starts small
    EXPECT_EQ(second->x, firstEnd); // where it will stand
    EXPECT_TRUE(b.bar->animating());
    b.tick(100);
    EXPECT_GT(second->width, b.bar->minTabWidth());
    EXPECT_LT(second->width, full);
    // The width eases along a sine: the part still missing is 1 - sin(t * pi / 2). At t = 0.5 that
    // is about 0.293, so a tab growing from 20 to 100 pixels is 100 - 80 * 0.293 = 76.57 wide, cut
    // to 76. The cast must cut just as the bar does, or the exact comparison is off by one.
    const int expectedHalf
        = int(full + (b.bar->minTabWidth() - full) * (1 - std::sin(0.5 * std::numbers::pi / 2)));
    EXPECT_EQ(second->width, expectedHalf);
    b.tick(100);
    EXPECT_EQ(second->width, full);
    EXPECT_EQ(second->x, firstEnd);
    EXPECT_EQ(first->x + first->width, firstEnd); // the first did not move
    EXPECT_FALSE(b.bar->animating()); // the clock is let go once everything settled
}

TEST(TabBar, InsertedTabPushesTheOthersRight)
{
    Bar b;
    b.show("tab_bar_insert");
    b.add("One");
    b.add("Two");
    b.settle();
    const int oneX = b.tab(0)->x;
    const int twoX = b.tab(1)->x;
    b.add("Zero", 0);
    // The order changes at once; only the positions slide. Index 0 is already the new tab here,
    // though the old ones have not moved yet.
    EXPECT_EQ(b.titles(), strings({ "Zero", "One", "Two" }));
    EXPECT_EQ(b.tab(0)->x, b.bar->tabAreaLeft());
    b.tick(100);
    EXPECT_GT(b.tab(1)->x, oneX); // sliding right
    b.tick(100);
    // Once the 200 ms are over, both old tabs have moved by the full width of the new one, with no
    // rounding left over from the steps between.
    EXPECT_EQ(b.tab(1)->x, oneX + b.bar->naturalWidth(*b.tab(0)));
    EXPECT_EQ(b.tab(2)->x, twoX + b.bar->naturalWidth(*b.tab(0)));
    // the global list follows the group's order
    std::vector<String> global;
    for (const auto& item : b.bar->items())
        global.push_back(item->info.title);
    EXPECT_EQ(global, strings({ "Zero", "One", "Two" }));
}

TEST(TabBar, HeldScrollButtonScrollsAtOnceThenEvery400Milliseconds)
{
    // Narrow on purpose: six long titles must not fit, or there would be nothing to scroll.
    Bar b(330);
    for (const char* t : { "Channels and units", "Alarms and warnings", "Screens and pages", "Logging setup",
             "CAN messages", "Lap timing" })
        b.add(t);
    b.show("tab_bar_scroll");
    b.bar->selectIndex(0);
    b.settle();
    // The steps below reach 3 as the first visible tab, so the bar must be able to scroll at least
    // that far on this machine's font.
    ASSERT_GT(b.bar->lastFirstVisible(), 2);
    // showIcon is read after a painting both times, so keep that order. The inner block ends the
    // memory DC's life and so frees the bitmap, which is drawn on again further down.
    wxBitmap shot(b.bar->GetClientSize(), 32);
    {
        wxMemoryDC dc(shot);
        b.bar->paintTo(dc);
    }
    EXPECT_FALSE(b.bar->button(TabBar::KindScrollLeft).showIcon); // nothing to the left yet
    EXPECT_TRUE(b.bar->button(TabBar::KindScrollRight).showIcon);

    wxUIActionSimulator sim;
    sim.MouseMove(b.centreOf(b.bar->button(TabBar::KindScrollRight)));
    pumpFor(30);
    sim.MouseDown();
    // The first step comes with the press itself, without the driven clock moving.
    ASSERT_TRUE(pumpUntil([&] { return b.bar->firstVisible() == 1; }));
    EXPECT_EQ(b.bar->autoScrollDirection(), 1);
    // 300 ms after the press is too early for a repeat; the next 100 make 400 and give the second
    // step. The two ticks of 200 then add up to the third, which shows that the interval is
    // counted over several ticks.
    b.tick(300);
    EXPECT_EQ(b.bar->firstVisible(), 1);
    b.tick(100);
    EXPECT_EQ(b.bar->firstVisible(), 2);
    b.tick(200);
    b.tick(200);
    EXPECT_EQ(b.bar->firstVisible(), 3);
    gt::saveScreenshot(b.frame, "tab_bar_scrolled");
    sim.MouseUp();
    ASSERT_TRUE(pumpUntil([&] { return b.bar->autoScrollDirection() == 0; }));
    // Had the button still counted as held, these 800 ms would have given two more steps.
    b.tick(400);
    b.tick(400);
    EXPECT_EQ(b.bar->firstVisible(), 3); // released: no more steps
    {
        wxMemoryDC dc(shot);
        b.bar->paintTo(dc);
    }
    EXPECT_TRUE(b.bar->button(TabBar::KindScrollLeft).showIcon);
    // the end stops the scrolling
    for (int i = 0; i < 10; ++i)
        b.bar->scrollRight();
    // With six tabs the first visible index can be 5 at most, so ten calls surely run into the
    // end. The index must stop at the last one that still fills the bar, where the final tab is
    // wholly in view.
    EXPECT_EQ(b.bar->firstVisible(), b.bar->lastFirstVisible());
    b.settle();
    const TabBarItem* last = b.tab(int(b.bar->currentGroup()->tabs.size()) - 1);
    EXPECT_LE(last->x + last->width, b.bar->tabAreaRight());
}

TEST(TabBar, DraggingPastTheNeighboursCentreSwaps)
{
    Bar b;
    for (const char* t : { "Alpha", "Bravo", "Charlie" })
        b.add(t);
    b.show("tab_bar_drag");
    const TabBarItem* bravo = b.tab(1);
    // Both this point and Bravo's rectangle are taken before the press, because the drag moves the
    // tabs they were read from.
    const wxPoint from = b.centreOf(*b.tab(0));
    const wxRect bravoRect = b.bar->elementRect(*bravo);
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    pumpFor(30);
    sim.MouseDown();
    pumpFor(250); // the drag starts after a short hold
    // move so that the dragged tab's centre passes Bravo's centre
    const int distance = bravoRect.width / 2 + 6;
    // Small steps with a pump after each give the drag handler a path of moves, as a hand would,
    // instead of a single jump.
    for (int dx = 4; dx <= distance; dx += 4) {
        sim.MouseMove(from.x + dx, from.y);
        pumpFor(15);
    }
    // The loop goes in fours and can stop up to 3 pixels short: for a distance of 38 its last move
    // is 36. This one covers the rest.
    sim.MouseMove(from.x + distance, from.y);
    ASSERT_TRUE(pumpUntil([&] { return b.titles() == strings({ "Bravo", "Alpha", "Charlie" }); }));
    // The swap happens while the button is still down, so Alpha is now found at index 1 and is
    // still being dragged.
    EXPECT_TRUE(b.tab(1)->dragging);
    sim.MouseUp();
    ASSERT_TRUE(pumpUntil([&] { return !b.tab(1)->dragging; }));
    b.settle();
    EXPECT_EQ(b.tab(0)->x, b.bar->tabAreaLeft()); // Bravo slid into the freed place
    EXPECT_EQ(b.tab(1)->x, b.tab(0)->x + b.tab(0)->width);
    // pages keeps the order of adding, so entry 0 is Alpha although it now stands second. No call
    // selected it: the press did.
    EXPECT_EQ(b.bar->currentPage(), b.pages[0]); // Alpha stays selected
}

TEST(TabBar, DraggedTabStaysInTheTabArea)
{
    Bar b;
    for (const char* t : { "Alpha", "Bravo" })
        b.add(t);
    b.show("tab_bar_drag_edge");
    b.bar->selectIndex(1);
    TabBarItem* bravo = b.tab(1);
    DragState state;
    // Drag positions count relative to this one. The moves below are -2500 and +3500 pixels, far
    // beyond a 420 pixel frame on either side, so the tab has to be held at the edge whatever its
    // width.
    state.startPosition = wxPoint(500, 10);
    // as the drag handler would after a press on the tab
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(b.bar->ScreenToClient(b.centreOf(*bravo)));
    // The event is handled before the call returns. The drag state names no tab, so the bar must
    // learn from this press which one onDragStart() is to pick up.
    b.bar->GetEventHandler()->ProcessEvent(press);
    b.bar->onDragStart(state);
    ASSERT_TRUE(bravo->dragging);
    state.position = wxPoint(-2000, 10);
    b.bar->onDragMove(state);
    EXPECT_EQ(bravo->x, b.bar->tabAreaLeft());
    state.position = wxPoint(4000, 10);
    b.bar->onDragMove(state);
    EXPECT_EQ(bravo->x + bravo->width, b.bar->tabAreaRight());
    // Ends the drag without a mouse release, since no button was really pressed. It must also
    // clear the tab's dragging mark.
    DragEventHandler::endDragNow(true);
    EXPECT_FALSE(bravo->dragging);
}

TEST(TabBar, RemovingTheSelectedTab)
{
    // Both indices count in the starting order Alpha, Bravo, Charlie. The selection stays at the
    // same index when a tab moves into it and otherwise falls back by one: removing 1 brings
    // Charlie to 1, while removing 2 leaves only 0 and 1, so Bravo takes over.
    struct Case
    {
        const char* name;
        int selected;
        int removed;
        const char* expected;
    };
    const Case cases[] = {
        { "last selects the new last", 2, 2, "Bravo" },
        { "middle selects the one moving in", 1, 1, "Charlie" },
        { "first selects the next", 0, 0, "Bravo" },
        { "another keeps the selection", 1, 0, "Bravo" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bar b;
        for (const char* t : { "Alpha", "Bravo", "Charlie" })
            b.add(t);
        b.bar->selectIndex(c.selected);
        // Drops the announcement made by selecting, so the check below counts only what the
        // removal announces.
        b.changed.clear();
        wxWindow* gone = b.pages[std::size_t(c.removed)];
        b.bar->removeTab(gone);
        // Stops here on null, because the next line reads through the pointer.
        ASSERT_NE(b.bar->current(), nullptr);
        EXPECT_EQ(b.bar->current()->info.title, c.expected);
        // the tab taking over is announced once; keeping the selection announces nothing
        if (c.selected == c.removed) {
            EXPECT_EQ(b.changed, std::vector<wxWindow*> { b.bar->current()->page });
        } else {
            EXPECT_TRUE(b.changed.empty());
        }
        EXPECT_EQ(b.removed, std::vector<wxWindow*> { gone });
        EXPECT_EQ(b.bar->tabCount(), 2);
        EXPECT_EQ(b.bar->indexOf(gone), -1);
    }
    Bar b;
    b.add("Only");
    b.bar->selectIndex(0);
    b.changed.clear();
    b.bar->removeTab(b.pages[0]);
    // With no tab left to take over, the bar still announces the change, once, with a null page. A
    // listener on currentChanged must expect that.
    EXPECT_EQ(b.bar->current(), nullptr);
    EXPECT_EQ(b.changed.back(), nullptr);
    EXPECT_EQ(b.changed, std::vector<wxWindow*> { nullptr });
}

TEST(TabBar, CloseButtonOnlyAsks)
{
    Bar b;
    b.show("tab_bar_close_empty");
    wxUIActionSimulator sim;
    const wxPoint close = b.centreOf(b.bar->button(TabBar::KindClose));
    sim.MouseMove(close);
    // The tool tip shows that the bar has seen the pointer over the button, which the pointer's
    // position alone does not prove.
    ASSERT_TRUE(pumpUntil([&] { return b.bar->GetToolTipText() == "Close Selected Tab"; }));
    clickButton(b, TabBar::KindClose, close);
    EXPECT_TRUE(b.closes.empty()); // no current tab: nothing to ask about
    b.add("Alpha");
    b.add("Bravo");
    b.bar->selectIndex(1);
    b.settle();
    // One pixel lower than the first click, so the pointer really moves. A move to where it
    // already stands need not send a motion event.
    clickButton(b, TabBar::KindClose, wxPoint(close.x, close.y + 1));
    EXPECT_EQ(b.closes, std::vector<wxWindow*> { b.pages[1] });
    EXPECT_EQ(b.bar->tabCount(), 2); // removing is the owner's business
}

TEST(TabBar, PressedButtonActsOnlyWhenReleasedOverIt)
{
    Bar b;
    b.add("Alpha");
    b.show("tab_bar_group_button");
    std::vector<std::vector<String>> shown;
    std::vector<std::vector<bool>> checks;
    // Takes the place of the real popup, which would wait for a choice and hold up the test.
    // Labels and checks are copied out, so nothing points into the menu afterwards.
    b.bar->setMenuShower([&](MenuPopup& menu, const wxPoint&) {
        std::vector<String> labels;
        std::vector<bool> checked;
        for (wxMenuItem* item : menu.GetMenuItems()) {
            labels.push_back(item->IsSeparator() ? String("-") : String(item->GetItemLabelText()));
            // Entries that can't be checked, separators among them, count as false. That keeps
            // this list in step with the labels, index by index.
            checked.push_back(item->IsCheckable() && item->IsChecked());
        }
        shown.push_back(labels);
        checks.push_back(checked);
    });
    wxUIActionSimulator sim;
    const wxPoint group = b.centreOf(b.bar->button(TabBar::KindGroup));
    sim.MouseMove(group);
    ASSERT_TRUE(pumpUntil([&] { return wxGetMousePosition() == group; }));
    sim.MouseDown();
    ASSERT_TRUE(pumpUntil([&] { return b.bar->pressedKind() == TabBar::KindGroup; }));
    // The bar is about 24 pixels high, so 60 below a button's centre is well clear of it.
    const wxPoint away(group.x, group.y + 60);
    sim.MouseMove(away);
    ASSERT_TRUE(pumpUntil([&] { return wxGetMousePosition() == away; }));
    // Lets the bar handle the move before the release; otherwise it could still take the pointer
    // to be over the button.
    pumpFor(30);
    sim.MouseUp();
    ASSERT_TRUE(pumpUntil([&] { return b.bar->pressedKind() == 0 && !DragEventHandler::isDragging(b.bar); }));
    EXPECT_TRUE(shown.empty());
    clickButton(b, TabBar::KindGroup, group);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], strings({ "New Group...", "Manage...", "-", "Ungrouped" }));
    // The outer parentheses are needed: the macro would split its arguments at the commas inside
    // the braces.
    EXPECT_EQ(checks[0], (std::vector<bool> { false, false, false, true }));
}

// A button of the bar looks pressed only while the mouse button is held on it: once released it is
// drawn as before the press, and no button stays marked pressed.
TEST(TabBar, AButtonLooksPressedOnlyWhileHeld)
{
    Bar b;
    b.add("Alpha");
    // Clicking the group button would open a real menu and wait in it; an empty shower lets the
    // click run through.
    b.bar->setMenuShower([](MenuPopup&, const wxPoint&) {});
    b.show("tab_bar_pressed_button");
    // Paints into a fresh bitmap instead of reading the screen, so other windows can't get into
    // the picture. The DC must be gone before the conversion, as a bitmap still selected into one
    // should not be read.
    auto paint = [&] {
        wxBitmap shot(b.bar->GetClientSize(), 24);
        {
            wxMemoryDC dc(shot);
            b.bar->paintTo(dc);
        }
        return shot.ConvertToImage();
    };
    auto differing = [](const wxImage& one, const wxImage& other, const wxRect& r) {
        int n = 0;
        // GetBottom() and GetRight() give the last pixel inside the rectangle, hence the + 1 with
        // a plain less-than.
        for (int y = r.y; y < r.GetBottom() + 1; ++y)
            for (int x = r.x; x < r.GetRight() + 1; ++x)
                if (one.GetRed(x, y) != other.GetRed(x, y) || one.GetGreen(x, y) != other.GetGreen(x, y)
                    || one.GetBlue(x, y) != other.GetBlue(x, y))
                    ++n;
        return n;
    };
    // Close comes twice, so it is also pressed after another button has had its turn, when a stale
    // mark would show.
    const int kinds[] = { TabBar::KindClose, TabBar::KindGroup, TabBar::KindClose };
    wxUIActionSimulator sim;
    for (const int kind : kinds) {
        SCOPED_TRACE(kind);
        // Cut to the client area, because the images are no larger than that and pixels outside
        // them can't be read.
        const wxRect r = b.bar->elementRect(b.bar->button(kind)).Intersect(wxRect(b.bar->GetClientSize()));
        ASSERT_FALSE(r.IsEmpty());
        const wxPoint at = b.centreOf(b.bar->button(kind));
        sim.MouseMove(at);
        ASSERT_TRUE(pumpUntil([&] { return wxGetMousePosition() == at; }));
        pumpFor(30);
        // The pointer is already on the button and its hover fade is finished before the first
        // picture. Otherwise the hover look would count as a difference, both while held and after
        // the release.
        b.settle();
        const wxImage before = paint();
        sim.MouseDown();
        ASSERT_TRUE(pumpUntil([&] { return b.bar->pressedKind() == kind; }));
        EXPECT_TRUE(b.bar->button(kind).pressed);
        b.settle();
        EXPECT_GT(differing(before, paint(), r), 0) << "held: drawn pressed";
        sim.MouseUp();
        ASSERT_TRUE(pumpUntil([&] { return b.bar->pressedKind() == 0 && !DragEventHandler::isDragging(b.bar); }));
        for (const int k : { TabBar::KindTabs, TabBar::KindClose, TabBar::KindGroup, TabBar::KindScrollLeft,
                 TabBar::KindScrollRight })
            EXPECT_FALSE(b.bar->button(k).pressed) << k;
        b.settle();
        EXPECT_EQ(differing(before, paint(), r), 0) << "released: drawn as before";
    }
}

TEST(TabBar, GroupsAndTheirMenu)
{
    Bar b;
    b.add("Loose");
    TabGroup* engine = b.bar->addGroup("Engine");
    EXPECT_FALSE(engine->id.isNil());
    EXPECT_NE(engine->id, b.bar->ungrouped().id);
    // The group for loose tabs has a fixed id that is not nil, so it can be told apart from an
    // unset one.
    EXPECT_EQ(vork::uuidToString(b.bar->ungrouped().id), "00000000-0000-0000-0000-000000000001");
    int newGroup = 0;
    int manage = 0;
    b.bar->newGroupRequested.connect(&b, [&] { ++newGroup; });
    b.bar->manageGroupsRequested.connect(&b, [&] { ++manage; });
    // The entry for a new group has an id like a real group, but choosing it only sends the
    // request. The current group stays as it is.
    b.bar->selectGroupById(b.bar->newGroupEntry().id);
    EXPECT_EQ(newGroup, 1);
    // An unknown id is ignored: the selection neither changes nor becomes empty.
    b.bar->selectGroupById(vork::Uuid(true)); // no such group
    EXPECT_EQ(b.bar->currentGroup(), &b.bar->ungrouped());
    b.bar->selectGroupById(engine->id);
    EXPECT_EQ(b.bar->currentGroup(), engine);
    EXPECT_EQ(b.bar->button(TabBar::KindGroup).info.title, "Engine");
    wxWindow* rpm = b.add("RPM");
    wxWindow* oil = b.add("Oil");
    EXPECT_EQ(b.titles(), strings({ "RPM", "Oil" }));
    // Each group keeps its own selected tab, and a new group has none until one is chosen, even
    // with tabs in it.
    EXPECT_EQ(b.bar->currentPage(), nullptr);
    b.bar->selectPage(oil);
    std::vector<String> global;
    for (const auto& item : b.bar->items())
        global.push_back(item->info.title);
    EXPECT_EQ(global, strings({ "Loose", "RPM", "Oil" }));
    // a page of another group brings its group back
    EXPECT_TRUE(b.bar->selectPage(b.pages[0]));
    EXPECT_EQ(b.bar->currentGroup(), &b.bar->ungrouped());
    EXPECT_EQ(b.bar->currentPage(), b.pages[0]);
    // the group menu lists both groups and checks the current one; its entries act
    auto menu = b.bar->buildGroupMenu();
    std::vector<String> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->IsSeparator() ? String("-") : String(item->GetItemLabelText()));
    EXPECT_EQ(labels, strings({ "New Group...", "Manage...", "-", "Ungrouped", "Engine" }));
    // Positions count separators too: 0 and 1 are the two commands, 2 the line, 3 Ungrouped and 4
    // Engine.
    EXPECT_TRUE(menu->FindItemByPosition(3)->IsChecked());
    EXPECT_FALSE(menu->FindItemByPosition(4)->IsChecked());
    // Sends the command as if the entry had been picked, without showing the menu.
    menu->SendEvent(menu->FindItemByPosition(1)->GetId());
    EXPECT_EQ(manage, 1);
    menu->SendEvent(menu->FindItemByPosition(4)->GetId());
    EXPECT_EQ(b.bar->currentGroup(), engine);
    EXPECT_EQ(b.bar->currentPage(), oil); // the group's last selected tab
    // the tabs menu: the group's tabs, then one sub-menu per group
    auto tabs = b.bar->buildTabsMenu();
    labels.clear();
    for (wxMenuItem* item : tabs->GetMenuItems())
        labels.push_back(item->IsSeparator() ? String("-") : String(item->GetItemLabelText()));
    EXPECT_EQ(labels, strings({ "Engine", "-", "RPM", "Oil", "-", "Ungrouped", "Engine" }));
    tabs->SendEvent(tabs->FindItemByPosition(2)->GetId());
    EXPECT_EQ(b.bar->currentPage(), rpm);
    b.bar->hideNewGroupEntry();
    b.bar->hideManageEntry();
    labels.clear();
    // Built anew, as hiding the entries affects menus made afterwards. With both commands gone the
    // separator goes as well, so the list starts with the groups.
    auto shorter = b.bar->buildGroupMenu();
    for (wxMenuItem* item : shorter->GetMenuItems())
        labels.push_back(item->IsSeparator() ? String("-") : String(item->GetItemLabelText()));
    EXPECT_EQ(labels, strings({ "Ungrouped", "Engine" }));
}

// A tab's picture in the tabs menu is its icon centred in a square 4 pixels larger, laid over a
// translucent blue square with an opaque frame for the current tab and over nothing for the others.
TEST(TabBar, TabsMenuPicturesMarkTheCurrentTab)
{
    Bar b;
    wxImage picture(16, 16);
    picture.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    picture.InitAlpha();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.SetAlpha(x, y, 255);
    // Two marked pixels, one clear and one half clear. The 16 pixel icon sits 2 pixels in from
    // each side of the 20 pixel picture, so they turn up at (2, 2) and (3, 2) below.
    picture.SetAlpha(0, 0, 0);
    picture.SetAlpha(1, 0, 128);
    for (const char* title : { "One", "Two" }) {
        auto* page = new wxWindow(b.frame, wxID_ANY, wxDefaultPosition, wxSize(1, 1));
        page->Hide();
        TabInfo info;
        info.title = title;
        info.icon = IconSourceScaled::create(wxBitmap(picture));
        b.bar->insertTab(page, info);
    }
    b.bar->selectIndex(0);
    auto menu = b.bar->buildTabsMenu();
    std::vector<wxMenuItem*> tabs;
    // Picked by label, because the group's name, separators and sub-menus are in the same menu.
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetItemLabelText() == "One" || item->GetItemLabelText() == "Two")
            tabs.push_back(item);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->GetItemLabelText(), "One");
    // A red of -1 means that only the alpha is compared: a fully clear pixel has no colour worth
    // checking.
    struct Pixel
    {
        int x, y;
        int r, g, b, a;
    };
    // The mixed pixel at (3, 2): red at alpha 128 over blue at 128 gives 128 + 128 * 127 / 255,
    // about 192. Its red is (255 * 128 + 50 * 63.75) / 191.75, about 187; green and blue come only
    // from the square, at 31 and 56.
    const std::vector<Pixel> current = {
        { 0, 0, 50, 94, 168, 255 }, // the frame
        { 19, 19, 50, 94, 168, 255 },
        { 1, 1, 50, 94, 168, 128 }, // inside the frame
        { 18, 18, 50, 94, 168, 128 },
        { 2, 2, 50, 94, 168, 128 }, // under the icon's clear pixel
        { 3, 2, 187, 31, 56, 192 }, // half the icon over half the square
        { 7, 7, 255, 0, 0, 255 },
        { 17, 17, 255, 0, 0, 255 },
    };
    const std::vector<Pixel> other = {
        { 0, 0, -1, -1, -1, 0 },
        { 1, 1, -1, -1, -1, 0 },
        { 3, 2, 255, 0, 0, 128 },
        { 2, 3, 255, 0, 0, 255 },
        { 17, 17, 255, 0, 0, 255 },
        { 18, 18, -1, -1, -1, 0 },
    };
    for (int item = 0; item < 2; ++item) {
        SCOPED_TRACE(item);
        const wxImage image = tabs[std::size_t(item)]->GetBitmap().ConvertToImage();
        ASSERT_EQ(image.GetWidth(), 20);
        ASSERT_EQ(image.GetHeight(), 20);
        ASSERT_TRUE(image.HasAlpha());
        for (const Pixel& p : item == 0 ? current : other) {
            SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
            EXPECT_EQ(image.GetAlpha(p.x, p.y), p.a);
            if (p.r >= 0) {
                EXPECT_EQ(image.GetRed(p.x, p.y), p.r);
                EXPECT_EQ(image.GetGreen(p.x, p.y), p.g);
                EXPECT_EQ(image.GetBlue(p.x, p.y), p.b);
            }
        }
    }
}

// Selecting a tab out of view scrolls it in: one past the right end comes in at the right end, one
// left of the first shown becomes the first.
TEST(TabBar, SelectingATabOutOfViewScrollsItIn)
{
    Bar b;
    for (int i = 0; i < 12; ++i)
        b.add(("Tab number " + std::to_string(i)).c_str());
    b.show("tab_bar_select_scrolls");
    b.bar->selectIndex(0);
    b.settle();
    ASSERT_EQ(b.bar->firstVisible(), 0);
    ASSERT_GT(b.bar->lastFirstVisible(), 3);
    b.bar->selectIndex(6);
    for (int i = 0; i < 20; ++i)
        b.tick(100);
    EXPECT_GT(b.bar->firstVisible(), 0);
    EXPECT_LE(b.bar->firstVisible(), 6);
    const TabBarItem* six = b.tab(6);
    // Makes sure that two such tabs fit side by side. Without that, tab 6 could rightly be the
    // first visible one and the check for a neighbour before it would fail. Target positions are
    // used since they give the layout the bar is heading for.
    ASSERT_LT(2 * six->targetWidth, b.bar->tabAreaRight() - b.bar->tabAreaLeft());
    EXPECT_LE(six->targetX + six->targetWidth, b.bar->tabAreaRight());
    EXPECT_GE(six->targetX, b.bar->tabAreaLeft());
    EXPECT_LT(b.bar->firstVisible(), 6); // room for the one before it too
    b.bar->selectIndex(1);
    b.settle();
    EXPECT_EQ(b.bar->firstVisible(), 1);
}

// Changes the text in place through the reference. The upper case gives other text widths, which
// lets the test tell whether the bar measures the changed title or the one it was given.
class Upper : public TabBarTransformer
{
public:
    void transformTitle(wxWindow*, String& title) override { title = title.Upper(); }
    void transformToolTip(wxWindow*, String& tip) override { tip = tip + " (3 items)"; }
};

TEST(TabBar, HoverShowsTheTransformedToolTipAndFades)
{
    Upper upper; // not owned by the bar: it outlives the bar
    Bar b;
    b.bar->setTransformer(&upper);
    b.add("Alpha");
    b.add("Bravo");
    b.show("tab_bar_hover");
    b.bar->selectIndex(0);
    wxUIActionSimulator sim;
    sim.MouseMove(b.centreOf(*b.tab(1)));
    ASSERT_TRUE(pumpUntil([&] { return b.tab(1)->hovered; }));
    EXPECT_EQ(b.bar->GetToolTipText(), "Tip Bravo (3 items)");
    b.tick(100);
    // The fade is linear, unlike the growth of a tab: 100 of 200 ms is 0.5. At the end it must be
    // exactly 1, not just near it.
    EXPECT_NEAR(b.tab(1)->hoverFade, 0.5, 1e-6);
    b.tick(100);
    EXPECT_EQ(b.tab(1)->hoverFade, 1.0f);
    // the selected tab shows no hover fade
    sim.MouseMove(b.centreOf(*b.tab(0)));
    ASSERT_TRUE(pumpUntil([&] { return b.tab(0)->hovered; }));
    b.tick(100);
    b.tick(100);
    EXPECT_EQ(b.tab(0)->hoverFade, 0.0f);
    EXPECT_EQ(b.tab(1)->hoverFade, 0.0f); // the other one faded out
    // widths follow the transformed titles
    int alpha = 0;
    int bravo = 0;
    b.bar->GetTextExtent("ALPHA", &alpha, nullptr);
    b.bar->GetTextExtent("BRAVO", &bravo, nullptr);
    // Taking the difference of two tabs cancels the padding they share and leaves the text alone.
    // If ALPHA is 42 wide and BRAVO 45, both sides are -3.
    EXPECT_EQ(b.bar->naturalWidth(*b.tab(0)) - b.bar->naturalWidth(*b.tab(1)), alpha - bravo);
}

TEST(TabBar, HitTestOrder)
{
    Bar b;
    b.add("Alpha");
    b.show("tab_bar_hit");
    const wxSize client = b.bar->GetClientSize();
    // An index of -1 means no tab was hit. The kind is still KindTab over the empty part of the
    // tab area, so a caller must look at the index before using it.
    struct Case
    {
        const char* name;
        wxPoint at;
        int index;
        int kind;
    };
    const TabBarItem& alpha = *b.tab(0);
    const Case cases[] = {
        { "tab", wxPoint(alpha.x + 3, client.y / 2), 0, TabBar::KindTab },
        { "group", wxPoint(b.bar->button(TabBar::KindGroup).x + 3, client.y / 2), -1, TabBar::KindGroup },
        { "close", wxPoint(b.bar->button(TabBar::KindClose).x + 3, client.y / 2), -1, TabBar::KindClose },
        { "tabs", wxPoint(b.bar->button(TabBar::KindTabs).x + 3, client.y / 2), -1, TabBar::KindTabs },
        { "scroll right", wxPoint(b.bar->button(TabBar::KindScrollRight).x + 3, client.y / 2), -1,
            TabBar::KindScrollRight },
        { "empty tab area", wxPoint(b.bar->tabAreaRight() - 20, client.y / 2), -1, TabBar::KindTab },
        { "above the tabs (classic top 3)", wxPoint(alpha.x + 3, 1), -1, TabBar::KindTab },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TabBar::Hit hit = b.bar->hitTest(c.at);
        EXPECT_EQ(hit.index, c.index);
        EXPECT_EQ(hit.kind, c.kind);
    }
}

TEST(TabBar, PlainBarHasNoButtons)
{
    Bar b;
    b.bar->disableDragReorder();
    b.bar->hideCloseButton();
    b.bar->hideGroupButton();
    b.bar->hideScrollButtons();
    b.bar->hideTabsButton();
    b.add("Alpha");
    b.show("tab_bar_plain");
    // With the buttons hidden the tab area takes over their room, leaving a margin of 2 on the
    // left and none on the right.
    EXPECT_EQ(b.bar->tabAreaLeft(), 2);
    EXPECT_EQ(b.bar->tabAreaRight(), b.bar->GetClientSize().x);
    EXPECT_EQ(b.tab(0)->x, 2);
    // Near the right end, where a button could otherwise be, the point now belongs to the tab
    // area.
    EXPECT_EQ(b.bar->hitTest(wxPoint(b.bar->GetClientSize().x - 5, 10)).kind, int(TabBar::KindTab));
}

wxImage render(TabBar* bar)
{
    wxBitmap bitmap(bar->GetClientSize(), 24);
    {
        wxMemoryDC dc(bitmap);
        bar->paintTo(dc);
    }
    return bitmap.ConvertToImage();
}

TEST(TabBar, GoldenImages)
{
    for (bool flat : { false, true }) {
        SCOPED_TRACE(flat ? "flat" : "classic");
        Bar b(360);
        b.bar->setFlatStyle(flat);
        b.add("Setup");
        b.add("Screens");
        b.add("Alarms");
        b.show(flat ? "tab_bar_flat" : "tab_bar_classic");
        b.bar->selectIndex(1);
        b.settle();
        // Sets the bar's own size, so that the picture is 360 wide whatever the frame's borders
        // take. The buttons are then placed again for that width, and the tabs settle before the
        // painting.
        b.bar->SetSize(360, b.bar->GetMinSize().y);
        b.bar->layoutButtons();
        b.settle();
        const wxImage image = render(b.bar);
        const std::string name = flat ? "tab_bar_flat.png" : "tab_bar_classic.png";
        gt::saveImage(image, "golden_" + name);
        EXPECT_EQ(gt::compareGolden(image, name), "");
        // what a person sees: the selected tab is the lightest part of the classic bar, the
        // highlight of the flat one
        const TabBarItem& selected = *b.tab(1);
        const wxRect r = b.bar->elementRect(selected);
        // A point close to the lower left corner of the tab, where its background shows rather
        // than its title.
        const int sx = r.x + 2;
        const int sy = r.y + r.height - 3;
        if (flat) {
            const wxColour highlight = SmartColour(13).colour();
            EXPECT_NEAR(image.GetRed(sx, sy), highlight.Red(), 2);
            EXPECT_NEAR(image.GetBlue(sx, sy), highlight.Blue(), 2);
        } else {
            EXPECT_EQ(image.GetRed(sx, sy), 255);
            const wxRect o = b.bar->elementRect(*b.tab(0));
            // Well under the 255 of the selected tab, so the two stay apart by more than a
            // rounding error.
            EXPECT_LT(image.GetRed(o.x + 2, o.y + o.height - 3), 240);
        }
    }
}

TEST(TabBar, HeightFollowsTheStyle)
{
    Bar b;
    int text = 0;
    // One letter with a rise and one with a tail, for the full height of a line.
    b.bar->GetTextExtent("Ag", nullptr, &text);
    const int classic = b.bar->GetMinSize().y;
    // The content is never counted lower than 16 pixels. Text 15 high gives 4 + 2 + 16 + 2 = 24,
    // text 20 high gives 28; the flat style is 2 less, at 22 and 26.
    EXPECT_EQ(classic, 4 + 2 + std::max(text, 16) + 2);
    b.bar->setFlatStyle(true);
    EXPECT_EQ(b.bar->GetMinSize().y, classic - 2);
    EXPECT_EQ(b.bar->button(TabBar::KindGroup).x, 0);
}

} // namespace
