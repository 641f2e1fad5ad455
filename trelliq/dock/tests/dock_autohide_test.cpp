// Auto-hide strips and the pop-out on a clock the test drives; sash drags with the mouse.
#include "trelliq/dock/dock_autohide.h"

#include "trelliq/dock/dock_document.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/dock/dock_splitter.h"
#include "trelliq/dock/docked_window.h"
#include "trelliq/dock/tests/docking_gui_util.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/cursor.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

/// A main panel with a document and a tool window docked at its left.
struct AutoHideFixture
{
    AutoHideFixture()
    {
        frame = new DockTestFrame(wxSize(800, 500));
        auto* page = new wxPanel(frame->dock->contentWindow());
        auto* doc = new DockDocument(DockedWindowTargetRef(new DockedWindowTargetWindow(page)));
        document = DockComponentRef(doc);
        frame->dock->dockComponent(document, DockRight);
        tool = new PlainTestPanel(frame->dock->contentWindow());
        window = dockNewPanel(*frame->dock, tool, "Tool", DockLeft, doc);
        frame->settle();
    }
    ~AutoHideFixture() { frame->Destroy(); }

    /// Pins the window to its strip and slides its pop-out in.
    void showPinnedPopOut()
    {
        window->togglePin(true);
        clock.advance(20);
        frame->dock->showAutoHidePanel(window, DockLeft, false);
        frame->settle();
    }

    /// Pins the window, gives its pop-out the sizes across and down and slides it in at the side
    /// until the slide-in ends; null when no pop-out came or it did not settle.
    DockAutoHidePanel* slideInAt(int side, int across, int down)
    {
        window->togglePin(true);
        clock.advance(20);
        window->layoutRecord().horz.autohide = across;
        window->layoutRecord().vert.autohide = down;
        frame->dock->showAutoHidePanel(window, side, true);
        DockAutoHidePanel* pop = frame->dock->popOut();
        for (int tick = 0; pop && tick < 50 && pop->mode() != 0; ++tick)
            clock.advance(10);
        return pop && pop->mode() == 0 ? pop : nullptr;
    }

    /// The centre of the window's tab on the strip.
    wxPoint tabPoint(DockAutoHideStrip& strip)
    {
        strip.computeTabs();
        const auto rects = strip.tabRects(window);
        const DockRect r = rects.empty() ? DockRect {} : rects.front();
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }

    ManualDockClock clock;
    DockTestFrame* frame;
    DockComponentRef document;
    PlainTestPanel* tool;
    DockedWindow* window;
};

} // namespace

TEST(DockAutoHide, PinMovesTheWindowToItsSideStrip)
{
    AutoHideFixture f;
    ASSERT_EQ(f.window->dockSide(), DockLeft);
    ASSERT_TRUE(f.window->togglePin(true));
    f.frame->settle();
    EXPECT_EQ(f.window->state(), DockStateAutoHide);
    DockAutoHideStrip* left = f.frame->dock->strip(DockLeft);
    EXPECT_TRUE(left->containsComponent(f.window));
    EXPECT_TRUE(left->IsShown());
    EXPECT_EQ(left->tabCount(), 1);
    EXPECT_TRUE(f.window->pinButton()->toggled());
    f.clock.advance(20); // the slide-out the pin asked for
    EXPECT_EQ(f.frame->dock->popOut(), nullptr);
    vork::gui::wx::testing::saveScreenshot(f.frame, "docking_auto_hide_strip");

    // pinning again docks it where it was
    ASSERT_TRUE(f.window->togglePin(false));
    f.frame->settle();
    EXPECT_EQ(f.window->state(), DockStateDocked);
    EXPECT_FALSE(left->containsComponent(f.window));
    EXPECT_EQ(f.frame->dock->strip(DockLeft)->tabCount(), 0);
}

TEST(DockAutoHide, HoverSlidesOutAndTheCountdownRestarts)
{
    AutoHideFixture f;
    f.window->togglePin(true);
    f.clock.advance(20);
    f.frame->settle();
    DockAutoHideStrip* left = f.frame->dock->strip(DockLeft);
    const wxPoint tab = f.tabPoint(*left);
    left->pointerMoved(tab);
    f.clock.advance(399);
    EXPECT_EQ(f.frame->dock->popOut(), nullptr) << "not before 400 ms";
    f.clock.advance(1);
    ASSERT_NE(f.frame->dock->popOut(), nullptr);
    EXPECT_EQ(f.frame->dock->popOut()->component(), f.window);
    EXPECT_EQ(f.frame->dock->popOut()->side(), DockLeft);
    f.clock.advance(10); // the slide-in ends with the first tick
    EXPECT_EQ(f.frame->dock->popOut()->mode(), 0);
    EXPECT_TRUE(f.tool->IsShownOnScreen() || f.tool->IsShown());

    // resting on the tab of the shown window starts nothing new
    left->pointerMoved(tab);
    EXPECT_FALSE(left->hoverTimer().isRunning());

    // a click on the tab of the shown window restarts the 1500 ms countdown
    f.frame->dock->startHideTimer(1500);
    f.clock.advance(1000);
    left->pressed(tab);
    EXPECT_TRUE(f.frame->dock->hideTimer().isRunning());
    f.clock.advance(1499);
    EXPECT_NE(f.frame->dock->popOut(), nullptr);
    f.clock.advance(1);
    f.clock.advance(10);
    EXPECT_EQ(f.frame->dock->popOut(), nullptr) << "slid out after the countdown";
    EXPECT_EQ(f.window->state(), DockStateAutoHide);
}

TEST(DockAutoHide, PopOutExtent)
{
    AutoHideFixture f;
    f.window->togglePin(true);
    f.clock.advance(20);
    f.frame->dock->showAutoHidePanel(f.window, DockLeft, false);
    DockAutoHidePanel* pop = f.frame->dock->popOut();
    ASSERT_NE(pop, nullptr);
    struct Case
    {
        const char* name;
        int autohide;
        int width;
    };
    // (a small value gives at least 100 first; the host then keeps 100 itself, so the pop-out settles
    // at 105: the geometry tests hold the rule itself)
    for (const Case& c : { Case { "250 gives 255", 250, 255 }, Case { "300 gives 305", 300, 305 } }) {
        SCOPED_TRACE(c.name);
        f.window->layoutRecord().horz.autohide = c.autohide;
        pop->layoutForSlide();
        EXPECT_EQ(pop->GetSize().x, c.width);
        EXPECT_EQ(pop->GetSize().y, f.frame->dock->dockAreaRect().height);
    }
    // the docked content keeps its place while the pop-out covers the left of the area
    f.frame->dock->layoutAutoHideArea();
    EXPECT_EQ(f.frame->dock->outerPanel()->GetPosition().x, f.frame->dock->dockAreaRect().x + pop->GetSize().x);
    EXPECT_EQ(f.frame->dock->contentWindow()->GetPosition().x, -pop->GetSize().x);
    vork::gui::wx::testing::saveScreenshot(f.frame, "docking_pop_out");
}

TEST(DockAutoHide, APopOutOnEachSideSitsAtThatEdgeAndItsSashResizesIt)
{
    struct Case
    {
        const char* name;
        int side;
    };
    for (const Case& c : { Case { "left", DockLeft }, Case { "top", DockTop }, Case { "right", DockRight },
             Case { "bottom", DockBottom } }) {
        SCOPED_TRACE(c.name);
        AutoHideFixture f;
        DockAutoHidePanel* pop = f.slideInAt(c.side, 200, 150);
        ASSERT_NE(pop, nullptr) << "the slide-in ended";
        pop->layoutForSlide();
        pop->layoutContent();
        const DockRect a = f.frame->dock->dockAreaRect();
        const bool across = c.side == DockLeft || c.side == DockRight; // the pop-out's extent runs across
        const int t = across ? pop->sash()->GetMinSize().x : pop->sash()->GetMinSize().y;
        const wxRect r = pop->GetRect();
        const wxRect sash = pop->sash()->GetRect(), host = pop->contentHost()->GetRect();
        const int extent = (across ? 200 : 150) + t + 1;
        // at its own edge of the area, the sash on the inner side, the content on the outer one
        switch (c.side) {
        case DockLeft:
            EXPECT_EQ(r, wxRect(a.x, a.y, extent, a.height));
            EXPECT_EQ(sash.x, r.width - t - 1);
            EXPECT_EQ(host.x, 0);
            break;
        case DockTop:
            EXPECT_EQ(r, wxRect(a.x, a.y, a.width, extent));
            EXPECT_EQ(sash.y, r.height - t - 1);
            EXPECT_EQ(host.y, 0);
            break;
        case DockRight:
            EXPECT_EQ(r, wxRect(a.x + a.width - extent, a.y, extent, a.height));
            EXPECT_EQ(sash.x, 1);
            EXPECT_EQ(host.x, t + 1);
            break;
        default:
            EXPECT_EQ(r, wxRect(a.x, a.y + a.height - extent, a.width, extent));
            EXPECT_EQ(sash.y, 1);
            EXPECT_EQ(host.y, t + 1);
            break;
        }
        EXPECT_EQ(across ? host.width : host.height, extent - t - 1);
        EXPECT_EQ(across ? host.height : host.width, across ? a.height : a.width);

        // the sash dragged 30 pixels towards the middle: the far edge stays, the pop-out grows
        const int inward = c.side == DockLeft || c.side == DockTop ? 30 : -30;
        pop->sashMoved(sash.x + (across ? inward : 0), sash.y + (across ? 0 : inward));
        const wxRect grown = pop->GetRect();
        EXPECT_EQ(across ? grown.width : grown.height, extent + 30);
        EXPECT_EQ(across ? grown.height : grown.width, across ? a.height : a.width);
        switch (c.side) {
        case DockLeft: EXPECT_EQ(grown.x, a.x); break;
        case DockTop: EXPECT_EQ(grown.y, a.y); break;
        case DockRight: EXPECT_EQ(grown.x + grown.width, a.x + a.width); break;
        default: EXPECT_EQ(grown.y + grown.height, a.y + a.height); break;
        }
        // dragged past the far edge: the sash stops 107 pixels before it
        const int far = inward > 0 ? 5000 : -5000;
        const wxPoint now = pop->sash()->GetPosition();
        pop->sashMoved(now.x + (across ? far : 0), now.y + (across ? 0 : far));
        pop->layoutContent();
        const wxRect area = f.frame->dock->dockAreaScreenRect();
        const wxPoint stop = pop->sash()->GetScreenPosition();
        switch (c.side) {
        case DockLeft: EXPECT_EQ(stop.x, area.x + area.width - 107); break;
        case DockTop: EXPECT_EQ(stop.y, area.y + area.height - 107); break;
        case DockRight: EXPECT_EQ(stop.x, area.x + 106); break;
        default: EXPECT_EQ(stop.y, area.y + 106); break;
        }
    }
}

TEST(DockAutoHide, AShrinkDuringTheSlideOutKeepsTheSizeOfThePopOut)
{
    // The area shrinks below the pop-out while it slides out: the content keeps its full extent, slid past
    // the outer edge, and the size the window pops out at next time stays as it was.
    struct Case
    {
        const char* name;
        int side;
    };
    for (const Case& c : { Case { "left", DockLeft }, Case { "top", DockTop } }) {
        SCOPED_TRACE(c.name);
        AutoHideFixture f;
        DockAutoHidePanel* pop = f.slideInAt(c.side, 300, 250);
        ASSERT_NE(pop, nullptr) << "the slide-in ended";
        pop->layoutContent();
        const bool across = c.side == DockLeft;
        const auto stored = [&] {
            return across ? f.window->layoutRecord().horz.autohide : f.window->layoutRecord().vert.autohide;
        };
        ASSERT_EQ(stored(), across ? 300 : 250);

        pop->startSlideOut();
        ASSERT_EQ(pop->mode(), 2);
        f.frame->SetSize(wxSize(260, 220));
        f.frame->settle();
        ASSERT_EQ(f.frame->dock->popOut(), pop) << "no tick has run, so it is still sliding";
        pop->layoutForSlide();
        pop->layoutContent();
        const DockRect a = f.frame->dock->dockAreaRect();
        const wxSize client = pop->GetClientSize();
        ASSERT_LT(across ? client.x : client.y, across ? 300 : 250) << "the area clamps the pop-out";
        ASSERT_EQ(across ? client.x : client.y, (across ? a.width : a.height) - 1);
        const int t = across ? pop->sash()->GetMinSize().x : pop->sash()->GetMinSize().y;
        const wxRect host = pop->contentHost()->GetRect();
        if (across) {
            EXPECT_EQ(host.width, 300);
            EXPECT_EQ(host.x, client.x - t - 1 - 300);
        } else {
            EXPECT_EQ(host.height, 250);
            EXPECT_EQ(host.y, client.y - t - 1 - 250);
        }
        EXPECT_EQ(stored(), across ? 300 : 250) << "the next pop-out opens at the same size";
    }
}

TEST(DockAutoHide, ReadingALayoutEmptiesTheStrips)
{
    AutoHideFixture f;
    f.window->togglePin(true);
    f.clock.advance(20);
    ASSERT_EQ(f.frame->dock->strip(DockLeft)->tabCount(), 1);
    readLayout(*f.frame->dock, "<layout><component class=\"DockSplitter\" split=\"Horizontal\">"
                               "<component class=\"DockedWindow\"><info title=\"P\"><window class=\"PlainTestPanel\"/></info></component>"
                               "</component></layout>");
    for (int side : { DockLeft, DockTop, DockRight, DockBottom })
        EXPECT_EQ(f.frame->dock->strip(side)->tabCount(), 0) << side;
    EXPECT_EQ(f.frame->dock->popOut(), nullptr);
}

/// Keeps the sash left of x 150 and above y 120 (client coordinates) and records where it lands.
struct SashRecorder : IDockSashHandler
{
    void sashMoved(int x, int y) override { moved.emplace_back(x, y); }
    void clampSashPosition(int& x, int& y) override
    {
        x = std::min(x, 150);
        y = std::min(y, 120);
    }
    std::vector<wxPoint> moved;
};

// A bar keeps its thickness across and moves along one axis only, as far as the owner allows.
TEST(DockSash, ThicknessAcrossAndAMoveAlongOneAxis)
{
    struct Case
    {
        const char* name;
        int orientation;
        wxSize limit; ///< the min and max size
        wxPoint delta; ///< the pointer's move from the press
        wxPoint landed; ///< in the parent's client coordinates
        wxStockCursor cursor; ///< the pointer over the bar shows the way it moves
    };
    const Case cases[] = {
        { "horizontal bar, free", 4, wxSize(-1, 6), wxPoint(30, 20), wxPoint(50, 60), wxCURSOR_SIZENS },
        { "horizontal bar, clamped", 4, wxSize(-1, 6), wxPoint(-20, 200), wxPoint(50, 120), wxCURSOR_SIZENS },
        { "vertical bar, free", 8, wxSize(6, -1), wxPoint(30, 20), wxPoint(80, 40), wxCURSOR_SIZEWE },
        { "vertical bar, clamped", 8, wxSize(6, -1), wxPoint(200, -5), wxPoint(150, 40), wxCURSOR_SIZEWE },
    };
    // the toolkit hands out one native cursor per stock shape, so equal shapes share it
    ASSERT_NE(wxCursor(wxCURSOR_SIZENS).GetCursor(), wxCursor(wxCURSOR_SIZEWE).GetCursor());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "sash", wxPoint(40, 40), wxSize(400, 300));
    auto* panel = new wxPanel(frame);
    frame->Show();
    qor::testing::pumpUntil([&] { return panel->IsShownOnScreen(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SashRecorder owner;
        auto* sash = new DockSash(panel, &owner, 6, c.orientation);
        sash->SetSize(50, 40, 6, 6);
        EXPECT_EQ(sash->orientationValue(), c.orientation);
        EXPECT_EQ(sash->GetMinSize(), c.limit);
        EXPECT_EQ(sash->GetMaxSize(), c.limit);
        EXPECT_EQ(sash->thickness(), 6);
        EXPECT_EQ(sash->GetBackgroundColour(), wxColour(214, 219, 233)) << "without a preference";
        ASSERT_TRUE(sash->GetCursor().IsOk());
        EXPECT_EQ(sash->GetCursor().GetCursor(), wxCursor(c.cursor).GetCursor());

        vork::gui::wx::DragState drag;
        drag.startPosition = sash->GetScreenPosition() + wxPoint(2, 3);
        drag.position = drag.startPosition + c.delta;
        drag.button = 1;
        EXPECT_EQ(panel->ScreenToClient(sash->dragPosition(drag.position, drag.startPosition)), c.landed);
        // a cancelled drag tells the owner nothing
        sash->onDragStart(drag);
        ASSERT_NE(sash->hint(), nullptr);
        EXPECT_TRUE(sash->onDrop(true, drag));
        EXPECT_EQ(sash->hint(), nullptr);
        EXPECT_TRUE(owner.moved.empty());
        sash->onDragStart(drag);
        EXPECT_TRUE(sash->onDrop(false, drag));
        EXPECT_EQ(sash->hint(), nullptr);
        EXPECT_EQ(owner.moved, std::vector<wxPoint> { c.landed });
        sash->Destroy();
    }
    frame->Destroy();
}

// A thaw without its freeze (a freeze is passed over while the panel is being deleted, its thaw is
// not) leaves the panel drawing: freezes and thaws pair up as before.
TEST(DockPanel, AThawWithoutItsFreezeLeavesThePanelDrawing)
{
    auto* frame = new DockTestFrame();
    MainDockPanel& dock = *frame->dock;
    ASSERT_FALSE(dock.IsFrozen());
    dock.thawWindows();
    EXPECT_FALSE(dock.IsFrozen());
    dock.freezeWindows();
    dock.freezeWindows();
    EXPECT_TRUE(dock.IsFrozen());
    dock.thawWindows();
    EXPECT_TRUE(dock.IsFrozen()) << "one freeze still holds";
    dock.thawWindows();
    EXPECT_FALSE(dock.IsFrozen());
    dock.thawWindows();
    EXPECT_FALSE(dock.IsFrozen());
    frame->Destroy();
}

// A bar's view moves the bar into another panel's content window; no panel, the same panel again or
// a bar already gone change nothing.
TEST(DockSash, ItsViewMovesItIntoAnotherPanelOnly)
{
    auto* frame = new DockTestFrame();
    SashRecorder owner;
    std::unique_ptr<DockSashView> view = frame->dock->createSash(&owner, 6, 4);
    ASSERT_TRUE(view);
    DockSash* sash = nullptr;
    for (wxWindow* child : frame->dock->contentWindow()->GetChildren())
        if (auto* found = dynamic_cast<DockSash*>(child))
            sash = found;
    ASSERT_NE(sash, nullptr);
    auto* other = new DockPanel(frame->dock->contentWindow());
    view->reparent(nullptr);
    EXPECT_EQ(sash->GetParent(), frame->dock->contentWindow());
    view->reparent(other);
    EXPECT_EQ(sash->GetParent(), other->contentWindow());
    view->reparent(other);
    EXPECT_EQ(sash->GetParent(), other->contentWindow());
    sash->Destroy();
    view->reparent(frame->dock);
    EXPECT_EQ(view->thickness(), 0) << "the view still sees a bar";
    view.reset();
    frame->Destroy();
}

TEST(DockSash, MouseDragMovesTheSplit)
{
    auto* frame = new DockTestFrame(wxSize(600, 400));
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    auto* b = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* left = dockNewPanel(*frame->dock, a, "Left", DockCentre);
    dockNewPanel(*frame->dock, b, "Right", DockRight, left);
    frame->settle();
    auto* splitter = dynamic_cast<DockSplitter*>(left->parent());
    ASSERT_NE(splitter, nullptr);
    const int before = splitter->size1();
    // the sash window sits between the two frames
    DockSash* sash = nullptr;
    for (wxWindow* child : frame->dock->contentWindow()->GetChildren())
        if (auto* s = dynamic_cast<DockSash*>(child))
            sash = s;
    ASSERT_NE(sash, nullptr);
    EXPECT_EQ(sash->GetPosition().x, before);
    const wxPoint start = sash->GetScreenPosition() + wxPoint(2, 50);
    wxUIActionSimulator sim;
    sim.MouseMove(start);
    qor::testing::pumpFor(30);
    sim.MouseDown();
    qor::testing::pumpFor(30);
    for (int dx = 10; dx <= 60; dx += 10) {
        sim.MouseMove(start + wxPoint(dx, 7));
        qor::testing::pumpFor(20);
    }
    ASSERT_NE(sash->hint(), nullptr) << "a hint follows the drag";
    EXPECT_EQ(sash->hint()->GetScreenPosition().y, sash->GetScreenPosition().y) << "a vertical bar moves sideways only";
    sim.MouseUp();
    qor::testing::pumpUntil([&] { return splitter->size1() != before; }, 2000);
    EXPECT_EQ(splitter->size1(), before + 60);
    EXPECT_DOUBLE_EQ(splitter->proportion(), double(splitter->size1()) / (splitter->size1() + splitter->size2()));
    EXPECT_EQ(sash->hint(), nullptr);
    frame->Destroy();
}

TEST(DockSash, MouseDragOfABarBetweenTopAndBottomMovesTheSplitDown)
{
    auto* frame = new DockTestFrame(wxSize(600, 400));
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    auto* b = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* top = dockNewPanel(*frame->dock, a, "Top", DockCentre);
    dockNewPanel(*frame->dock, b, "Bottom", DockBottom, top);
    frame->settle();
    auto* splitter = dynamic_cast<DockSplitter*>(top->parent());
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->orientation(), 1);
    const int before = splitter->size1();
    DockSash* sash = nullptr;
    for (wxWindow* child : frame->dock->contentWindow()->GetChildren())
        if (auto* s = dynamic_cast<DockSash*>(child))
            sash = s;
    ASSERT_NE(sash, nullptr);
    EXPECT_EQ(sash->GetPosition().y, before);
    const wxPoint start = sash->GetScreenPosition() + wxPoint(50, 2);
    wxUIActionSimulator sim;
    sim.MouseMove(start);
    qor::testing::pumpFor(30);
    sim.MouseDown();
    qor::testing::pumpFor(30);
    for (int dy = 10; dy <= 40; dy += 10) {
        sim.MouseMove(start + wxPoint(9, dy));
        qor::testing::pumpFor(20);
    }
    ASSERT_NE(sash->hint(), nullptr) << "a hint follows the drag";
    EXPECT_EQ(sash->hint()->GetScreenPosition().x, sash->GetScreenPosition().x) << "a horizontal bar moves up and down only";
    EXPECT_EQ(sash->hint()->GetScreenPosition().y, sash->GetScreenPosition().y + 40);
    sim.MouseUp();
    qor::testing::pumpUntil([&] { return splitter->size1() != before; }, 2000);
    EXPECT_EQ(splitter->size1(), before + 40);
    EXPECT_EQ(sash->hint(), nullptr);
    frame->Destroy();
}

TEST(DockAutoHide, APressElsewhereSlidesThePopOutOut)
{
    AutoHideFixture f;
    f.showPinnedPopOut();
    ASSERT_NE(f.frame->dock->popOut(), nullptr);
    // a press inside the pop-out keeps it
    wxMouseEvent inside(wxEVT_LEFT_DOWN);
    inside.SetEventObject(f.tool);
    EXPECT_EQ(MainDockPanel::appEventHook(f.frame->dock, inside), -1) << "the hook never consumes";
    f.clock.advance(20);
    EXPECT_NE(f.frame->dock->popOut(), nullptr);
    // a press on the document slides it out
    wxMouseEvent outside(wxEVT_RIGHT_DOWN);
    outside.SetEventObject(f.document->window());
    MainDockPanel::appEventHook(f.frame->dock, outside);
    f.clock.advance(10);
    EXPECT_EQ(f.frame->dock->popOut(), nullptr);
}

TEST(DockAutoHide, IdleCountdownStartsOnceWhileTheMouseRests)
{
    AutoHideFixture f;
    f.showPinnedPopOut();
    const wxRect area = f.frame->dock->dockAreaScreenRect();
    const wxPoint away(area.GetRight() - 5, area.GetBottom() - 5);
    f.frame->dock->idleCheck(away);
    ASSERT_TRUE(f.frame->dock->hideTimer().isRunning());
    f.clock.advance(1000);
    f.frame->dock->idleCheck(away); // the same place: the countdown goes on
    f.clock.advance(499);
    EXPECT_NE(f.frame->dock->popOut(), nullptr);
    f.clock.advance(1);
    f.clock.advance(10);
    EXPECT_EQ(f.frame->dock->popOut(), nullptr);
}

// The focus in a window outside the pop-out does not hold it: a pointer away from it starts the
// countdown all the same.
TEST(DockAutoHide, FocusElsewhereStillLetsThePopOutCountDown)
{
    AutoHideFixture f;
    f.showPinnedPopOut();
    auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(500, 40), wxSize(200, 100));
    auto* text = new wxTextCtrl(other, wxID_ANY, "elsewhere");
    other->Show();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(text));
    ASSERT_EQ(wxWindow::FindFocus(), text);
    const wxRect area = f.frame->dock->dockAreaScreenRect();
    f.frame->dock->idleCheck(wxPoint(area.GetRight() - 5, area.GetBottom() - 5));
    EXPECT_TRUE(f.frame->dock->hideTimer().isRunning());
    other->Destroy();
}

// The strips' tabs as drawn: on the left the title runs downwards below the turned icon, at the top
// it follows the icon; the tab under the pointer is filled.
TEST(DockAutoHide, StripTabsWithIconsAndTheHoveredOne)
{
    ManualDockClock clock;
    auto* frame = new DockTestFrame(wxSize(800, 500));
    auto* page = new wxPanel(frame->dock->contentWindow());
    DockComponentRef document(new DockDocument(DockedWindowTargetRef(new DockedWindowTargetWindow(page))));
    frame->dock->dockComponent(document, DockRight);
    wxImage square(12, 12);
    square.SetRGB(wxRect(0, 0, 12, 12), 200, 30, 30);
    square.SetRGB(wxRect(0, 0, 12, 4), 30, 30, 200); // the top, to see the turn
    DockIcon icon;
    icon.source = std::make_shared<vork::gui::wx::IconSourceScaled>(wxBitmap(square));
    std::vector<DockedWindow*> windows;
    for (const auto& [title, side] : { std::pair { "Left tool", DockLeft }, std::pair { "Top tool", DockTop } }) {
        auto* w = new DockedWindow(new PlainTestPanel(frame->dock->contentWindow()), title, icon, 0);
        frame->dock->dockComponent(DockComponentRef(w), side, document.get());
        windows.push_back(w);
    }
    frame->settle();
    for (DockedWindow* w : windows)
        ASSERT_TRUE(w->togglePin(true));
    clock.advance(20);
    frame->settle();
    DockAutoHideStrip* top = frame->dock->strip(DockTop);
    top->computeTabs();
    const std::vector<DockRect> tabs = top->tabRects(windows[1]);
    ASSERT_EQ(tabs.size(), 1u);
    top->pointerMoved(wxPoint(tabs[0].x + tabs[0].width / 2, tabs[0].y + tabs[0].height / 2));
    ASSERT_NE(top->hoveredInfo(), nullptr);
    struct Case
    {
        const char* name;
        int side;
        const char* golden;
    };
    const Case cases[] = {
        { "left", DockLeft, "dock_strip_left.png" },
        { "top, hovered", DockTop, "dock_strip_top.png" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DockAutoHideStrip* strip = frame->dock->strip(c.side);
        ASSERT_TRUE(qor::testing::pumpUntil([strip] { return strip->IsShownOnScreen(); }));
        strip->Refresh();
        strip->Update();
        // the first tab and a little beyond
        const wxSize size = c.side == DockLeft ? wxSize(strip->GetSize().x, 120) : wxSize(160, strip->GetSize().y);
        const wxImage image = vork::gui::wx::testing::grabScreen(wxRect(strip->GetScreenPosition(), size));
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, c.golden, 8), "");
    }
    // a group of another strip leaving keeps the hover; the hovered group leaving ends it
    top->removeComponent(windows[0]);
    EXPECT_NE(top->hoveredInfo(), nullptr);
    top->removeComponent(windows[1]);
    EXPECT_EQ(top->hoveredInfo(), nullptr);
    frame->Destroy();
}

// Each pinned window is a group of its own on the strip: a group's tabs overlap by a pixel, the next
// group starts 4 pixels on; across the strip the tabs leave 2 pixels towards the docking area.
// On a strip too short for its tabs, the last tab is cut off exactly at the strip's end.
TEST(DockAutoHide, TheLastTabIsCutAtTheEndOfAShortStrip)
{
    ManualDockClock clock;
    auto* frame = new DockTestFrame(wxSize(300, 300));
    auto* page = new wxPanel(frame->dock->contentWindow());
    DockComponentRef document(new DockDocument(DockedWindowTargetRef(new DockedWindowTargetWindow(page))));
    frame->dock->dockComponent(document, DockRight);
    for (int side : { DockTop, DockLeft }) {
        SCOPED_TRACE(side);
        std::vector<DockedWindow*> windows;
        for (const char* title : { "First", "A second tool whose title is longer than any strip of this frame" })
            windows.push_back(dockNewPanel(*frame->dock, new PlainTestPanel(frame->dock->contentWindow()), title, side,
                document.get()));
        frame->settle();
        for (DockedWindow* w : windows)
            ASSERT_TRUE(w->togglePin(true));
        clock.advance(20);
        frame->settle();
        DockAutoHideStrip* strip = frame->dock->strip(side);
        ASSERT_EQ(strip->tabCount(), 2);
        strip->computeTabs();
        const std::vector<DockRect> first = strip->tabRects(windows[0]);
        const std::vector<DockRect> second = strip->tabRects(windows[1]);
        ASSERT_EQ(first.size(), 1u);
        ASSERT_EQ(second.size(), 1u);
        const bool horizontal = side == DockTop;
        const int length = horizontal ? strip->GetClientSize().x : strip->GetClientSize().y;
        const int firstEnd = horizontal ? first[0].x + first[0].width : first[0].y + first[0].height;
        const int start = horizontal ? second[0].x : second[0].y;
        const int end = horizontal ? second[0].x + second[0].width : second[0].y + second[0].height;
        EXPECT_EQ(start, firstEnd + 3);
        EXPECT_EQ(end, length);
    }
    frame->Destroy();
}

TEST(DockAutoHide, GroupsOnAStripLeaveAGapBetweenThem)
{
    ManualDockClock clock;
    auto* frame = new DockTestFrame(wxSize(800, 500));
    auto* page = new wxPanel(frame->dock->contentWindow());
    DockComponentRef document(new DockDocument(DockedWindowTargetRef(new DockedWindowTargetWindow(page))));
    frame->dock->dockComponent(document, DockRight);
    struct Case
    {
        const char* name;
        int side;
    };
    const Case cases[] = { { "left", DockLeft }, { "right", DockRight }, { "top", DockTop }, { "bottom", DockBottom } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DockedWindow*> windows;
        for (const char* title : { "First tool", "Second" })
            windows.push_back(dockNewPanel(*frame->dock, new PlainTestPanel(frame->dock->contentWindow()), title,
                c.side, document.get()));
        frame->settle();
        for (DockedWindow* w : windows)
            ASSERT_TRUE(w->togglePin(true));
        clock.advance(20);
        frame->settle();
        DockAutoHideStrip* strip = frame->dock->strip(c.side);
        ASSERT_EQ(strip->tabCount(), 2);
        strip->computeTabs();
        const std::vector<DockRect> first = strip->tabRects(windows[0]);
        const std::vector<DockRect> second = strip->tabRects(windows[1]);
        ASSERT_EQ(first.size(), 1u);
        ASSERT_EQ(second.size(), 1u);
        const bool horizontal = c.side == DockTop || c.side == DockBottom;
        const int across = c.side == DockRight || c.side == DockBottom ? 2 : 0;
        const wxSize client = strip->GetClientSize();
        const int breadth = (horizontal ? client.y : client.x) - 2;
        const DockRect& a = first[0];
        const DockRect& b = second[0];
        EXPECT_EQ(horizontal ? a.x : a.y, 0);
        EXPECT_EQ(horizontal ? b.x : b.y, (horizontal ? a.x + a.width : a.y + a.height) + 3);
        for (const DockRect& r : { a, b }) {
            EXPECT_EQ(horizontal ? r.y : r.x, across);
            EXPECT_EQ(horizontal ? r.height : r.width, breadth);
        }
        EXPECT_GT(horizontal ? a.width : a.height, horizontal ? b.width : b.height) << "the longer title";
    }
    frame->Destroy();
}
