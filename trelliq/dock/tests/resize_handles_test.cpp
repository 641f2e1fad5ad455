// The resize handle frame: margins, mouse drags on its handles, following its target, its keys
// and its drawing.
#include "trelliq/dock/resize_handles.h"

#include "trelliq/dock/dock_geometry.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

/// A resizable that records every step; an optional minimum width stands for a target's limits.
struct Recorder : IDragResizable
{
    // Notes the flags as they came, then applies the minimum width the way a real target would.
    // With a minimum of 100, a left drag to x 290 and width 30 has its right edge at 319, so x
    // becomes 319 + 1 - 100 = 220 and the right edge stays at 319. Without the left flag x is kept
    // and the right edge gives way.
    void setRect(int flags, const wxRect& r) override
    {
        flagsSeen.push_back(flags);
        rect = r;
        if (rect.width < minWidth) {
            if (flags & ResizeLeft)
                rect.x = r.GetRight() + 1 - minWidth;
            rect.width = minWidth;
        }
    }
    wxRect getRect() const override { return rect; }
    void endResize() override { ++ends; }
    wxRect moveGripRect(int) const override { return grip; }
    bool gripPressed(int, const wxPoint&) override
    {
        ++gripPresses;
        // True means that the target deals with the press itself, so no move may start.
        return takesGrip;
    }

    // The start rectangle in screen coordinates, with its last pixels at x 319 and y 229. The
    // expected numbers in the tests are derived from it.
    wxRect rect { 200, 150, 120, 80 };
    wxRect grip;
    int minWidth = 1;
    std::vector<int> flagsSeen;
    int ends = 0;
    int gripPresses = 0;
    bool takesGrip = false;
};

// Shows a real parent frame with the handle frame around a recording target. The handles are a
// child of the parent frame, so destroying the parent takes them along.
struct HandleFixture
{
    explicit HandleFixture(int options = ResizeHandleWin::WideMargin | ResizeHandleWin::MoveGrip)
    {
        parent = new wxFrame(nullptr, wxID_ANY, "Handles", wxPoint(50, 50), wxSize(500, 400));
        parent->Show();
        // Screen positions are compared later, so both windows must really be on screen before a
        // test reads them.
        qor::testing::pumpUntil([this] { return parent->IsShownOnScreen(); });
        handles = new ResizeHandleWin(parent, options);
        handles->setTarget(&target);
        handles->Show();
        qor::testing::pumpUntil([this] { return handles->IsShownOnScreen(); });
        qor::testing::pumpFor(30);
    }
    ~HandleFixture() { parent->Destroy(); }

    /// A mouse event at a screen point as the handle frame receives it.
    void mouse(wxEventType type, const wxPoint& screen, bool shift = false)
    {
        wxMouseEvent e(type);
        e.SetPosition(handles->ScreenToClient(screen));
        e.SetEventObject(handles);
        // Each type except the release carries a pressed left button, so a motion sent after a
        // press looks like a drag.
        e.m_leftDown = type != wxEVT_LEFT_UP;
        e.m_shiftDown = shift;
        handles->GetEventHandler()->ProcessEvent(e);
    }
    void updateUi()
    {
        wxUpdateUIEvent e(handles->GetId());
        e.SetEventObject(handles);
        handles->GetEventHandler()->ProcessEvent(e);
    }

    wxFrame* parent;
    ResizeHandleWin* handles;
    Recorder target;
};

} // namespace

TEST(ResizeHandleWin, SurroundsItsTargetWithTheMargin)
{
    HandleFixture f;
    EXPECT_EQ(f.handles->GetName(), "ResizeHandleWin");
    // The wide margin adds 10 pixels on each side: 200 - 10 and 150 - 10 for the corner, 120 + 20
    // and 80 + 20 for the size.
    EXPECT_EQ(f.handles->GetScreenRect(), wxRect(190, 140, 140, 100));
    EXPECT_EQ(f.handles->getRect(), wxRect(190, 140, 140, 100));
    EXPECT_EQ(f.handles->moveGripRect(140), wxRect(11, 0, 10, 10));
    // the shape is the handles: a corner handle's inner pixel, not its corner pixel nor the middle
    EXPECT_TRUE(f.handles->shapeRegion().Contains(1, 1) == wxInRegion);
    EXPECT_TRUE(f.handles->shapeRegion().Contains(0, 0) == wxOutRegion);
    EXPECT_TRUE(f.handles->shapeRegion().Contains(70, 50) == wxOutRegion);
    // Inside the bottom right corner of the 140 by 100 frame; shape coordinates count from the
    // frame's own corner, not from the screen.
    EXPECT_TRUE(f.handles->shapeRegion().Contains(135, 95) == wxInRegion);
    EXPECT_TRUE(f.handles->shapeRegion().Contains(15, 5) == wxInRegion) << "the move grip is in the shape";
    EXPECT_TRUE(f.handles->shapeRegion().Contains(5, 12) == wxOutRegion) << "no thin frame with the wide margin";
    // a step through the frame's own face comes to the target without the margin
    f.handles->setRect(0x1000, wxRect(190, 140, 160, 100));
    EXPECT_EQ(f.target.rect, wxRect(200, 150, 140, 80));
    EXPECT_EQ(f.handles->GetScreenRect(), wxRect(190, 140, 160, 100)) << "and the frame follows";
    // 15 less the two margins would be -5, which must not reach the target as a width.
    f.handles->setRect(0x0010, wxRect(190, 140, 15, 100));
    EXPECT_EQ(f.target.rect.width, 1) << "narrower than 20 gives the target 1 pixel";
}

// Uses the real pointer through wxUIActionSimulator, so the press, the capture and the motions
// come by way of the window system, unlike the tests that send events by hand.
TEST(ResizeHandleWin, LeftEdgeDraggedPastTheRightByMouse)
{
    HandleFixture f;
    // the left middle handle, then far to the right
    const wxRect outer = f.handles->GetScreenRect();
    const wxPoint handle(outer.x + 4, outer.y + outer.height / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(handle);
    // Simulated moves arrive asynchronously; a press sent too early would land where the pointer
    // stood before.
    qor::testing::pumpUntil([&] { return wxGetMousePosition() == handle; }, 2000);
    qor::testing::pumpFor(30);
    sim.MouseDown();
    qor::testing::pumpFor(30);
    ASSERT_TRUE(f.handles->tracker().dragging) << "the press on a handle starts a resize";
    EXPECT_EQ(f.handles->tracker().zone, ResizeLeft);
    const int right = f.target.rect.GetRight();
    // The frame's right edge is passed on the way. The target starts 120 wide, so 40 and 80 leave
    // 80 and 40, and from 120 on nothing would be left: the width then stays at 1 and the left
    // edge stops at the right one.
    for (int dx = 40; dx <= 240; dx += 40) {
        sim.MouseMove(handle + wxPoint(dx, 0));
        qor::testing::pumpUntil([&] { return wxGetMousePosition() == handle + wxPoint(dx, 0); }, 2000);
        qor::testing::pumpFor(10);
    }
    sim.MouseUp();
    qor::testing::pumpFor(50);
    EXPECT_EQ(f.target.rect.width, 1);
    EXPECT_EQ(f.target.rect.GetRight(), right) << "the right edge stays";
    EXPECT_FALSE(f.handles->tracker().dragging);
    EXPECT_EQ(f.target.ends, 1);
    // The drag keeps the edge it started with, even once the pointer is past the opposite side.
    for (int flags : f.target.flagsSeen)
        EXPECT_EQ(flags, ResizeLeft);
}

TEST(ResizeDragTracker, StepsKeepThePointerAtTheEdge)
{
    HandleFixture f;
    // Raised after the fixture is built; the start width of 120 is already above it.
    f.target.minWidth = 100;
    const wxRect outer = f.handles->GetScreenRect();
    const wxPoint handle(outer.GetRight() - 3, outer.y + outer.height / 2);
    struct Step
    {
        const char* name;
        // Pointer movement since the step before, added up in x below.
        int dx;
        bool shift;
        int width;
    };
    // right edge: the target refuses to go under 100 wide
    const Step steps[] = {
        { "out by 10 with Shift", 10, true, 130 },
        { "in by 40: stops at 100", -40, true, 100 },
        { "out by 10 from the stopped edge", 10, true, 100 },
        { "out by 30: the edge moves as far as the pointer did from where the edge stopped", 30, true, 130 },
    };
    f.mouse(wxEVT_MOTION, handle);
    f.mouse(wxEVT_LEFT_DOWN, handle);
    ASSERT_TRUE(f.handles->tracker().dragging);
    int x = handle.x;
    // The width follows the pointer's whole way since the press, not the last width. The offsets
    // add up to 10, -30, -20 and 10, so 120 wide asks for 130, 90, 100 and 130, and the 90 is held
    // at 100. Adding each step to the stopped width would give 110 and 140 for the last two.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        x += s.dx;
        f.mouse(wxEVT_MOTION, wxPoint(x, handle.y), s.shift);
        EXPECT_EQ(f.target.rect.width, s.width);
    }
    for (int flags : f.target.flagsSeen)
        EXPECT_EQ(flags, ResizeRight | ResizeShift) << "with Shift every step carries 0x10000";
    // the capture went: the drag ends, and a later release does nothing
    f.handles->tracker().onCaptureLost();
    EXPECT_EQ(f.target.ends, 1);
    f.mouse(wxEVT_LEFT_UP, wxPoint(x, handle.y));
    EXPECT_EQ(f.target.ends, 1);
    // wxWidgets does not allow a window to be destroyed while it holds the mouse capture, and the
    // fixture is about to destroy this one.
    if (f.handles->HasCapture())
        f.handles->ReleaseMouse();
}

TEST(ResizeDragTracker, GripMovesUnlessTheTargetTakesThePress)
{
    for (bool takes : { false, true }) {
        SCOPED_TRACE(takes ? "the target takes the press" : "the target declines");
        HandleFixture f;
        f.target.takesGrip = takes;
        // Within the grip rectangle, which covers x 11 to 20 and y 0 to 9 of the frame.
        const wxPoint grip = f.handles->GetScreenPosition() + wxPoint(15, 5);
        // The motion comes first because it sets the zone under the pointer, which the test reads
        // before it presses.
        f.mouse(wxEVT_MOTION, grip);
        EXPECT_EQ(f.handles->tracker().zone, ResizeGrip);
        f.mouse(wxEVT_LEFT_DOWN, grip);
        // The target is asked once in both cases; its answer alone decides whether a drag begins.
        EXPECT_EQ(f.target.gripPresses, 1);
        EXPECT_EQ(f.handles->tracker().dragging, !takes);
        f.mouse(wxEVT_MOTION, grip + wxPoint(7, 9));
        // A move shifts the position by the pointer's 7 and 9 and leaves the size alone.
        EXPECT_EQ(f.target.rect, takes ? wxRect(200, 150, 120, 80) : wxRect(207, 159, 120, 80));
        f.mouse(wxEVT_LEFT_UP, grip + wxPoint(7, 9));
        if (f.handles->HasCapture())
            f.handles->ReleaseMouse();
    }
}

// A floated panel docked again takes its target from the handles while the pointer may still stand on
// one of them: a later press and release there start nothing and reach no target.
TEST(ResizeDragTracker, APressAfterTheTargetWentDoesNothing)
{
    const struct
    {
        const char* name;
        wxPoint offset; // from the frame's top left corner
        int zone;
    } cases[] = {
        { "on the left edge", wxPoint(4, 50), ResizeLeft },
        { "on the move grip", wxPoint(15, 5), ResizeGrip },
        { "on the bottom right corner", wxPoint(137, 97), ResizeBottom | ResizeRight },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandleFixture f;
        const wxPoint at = f.handles->GetScreenPosition() + c.offset;
        // Sets the zone while the target is still there. Taking the target away afterwards, with
        // no further motion, is the situation under test.
        f.mouse(wxEVT_MOTION, at);
        ASSERT_EQ(f.handles->tracker().zone, c.zone);
        f.handles->setTarget(nullptr);
        f.mouse(wxEVT_LEFT_DOWN, at);
        ASSERT_FALSE(f.handles->tracker().dragging) << "a release now would end a resize of no target";
        EXPECT_FALSE(f.handles->HasCapture());
        // Motion and release are sent although nothing was started, to show that neither resizes
        // nor ends anything. The recorder still exists, so a stray call would be counted.
        f.mouse(wxEVT_MOTION, at + wxPoint(20, 20));
        f.mouse(wxEVT_LEFT_UP, at + wxPoint(20, 20));
        EXPECT_EQ(f.target.gripPresses, 0);
        EXPECT_EQ(f.target.ends, 0);
        EXPECT_TRUE(f.target.flagsSeen.empty());
        if (f.handles->HasCapture())
            f.handles->ReleaseMouse();
    }
}

TEST(ResizeHandleWin, FollowsItsTargetAtUiUpdates)
{
    HandleFixture f;
    f.updateUi();
    const wxPoint parentAt = f.parent->GetScreenPosition();
    EXPECT_EQ(f.handles->lastParentPosition(), parentAt);

    // the target moves while the parent stays: followed at the next update
    f.target.rect = wxRect(220, 160, 100, 90);
    f.updateUi();
    EXPECT_EQ(f.handles->GetScreenRect(), wxRect(210, 150, 120, 110));
    // placedRect() is the target's rectangle without the margin, while the screen rectangle above
    // includes it.
    EXPECT_EQ(f.handles->placedRect(), f.target.rect);
    EXPECT_EQ(f.handles->shapeRegion().GetBox(), wxRect(0, 0, 120, 110)) << "the shape follows the size";

    // the parent moves, the target's screen rectangle stays: recorded, the frame stays
    f.parent->Move(parentAt + wxPoint(30, 20));
    // A window manager may move the frame late or to a slightly different place, so the test waits
    // for any change and compares with the position actually reached.
    qor::testing::pumpUntil([&] { return f.parent->GetScreenPosition() != parentAt; }, 2000);
    f.updateUi();
    EXPECT_EQ(f.handles->lastParentPosition(), f.parent->GetScreenPosition());
    EXPECT_EQ(f.handles->GetScreenRect(), wxRect(210, 150, 120, 110));

    // hidden: no following; shown again: catches up at its next update
    f.handles->Hide();
    f.target.rect = wxRect(100, 100, 60, 40);
    // Sent by hand, so it reaches the frame even while hidden; the frame itself must decline to
    // follow.
    f.updateUi();
    EXPECT_EQ(f.handles->placedRect(), wxRect(220, 160, 100, 90));
    f.handles->Show();
    f.updateUi();
    EXPECT_EQ(f.handles->placedRect(), f.target.rect);
    EXPECT_EQ(f.handles->GetScreenRect(), wxRect(90, 90, 80, 60));
    EXPECT_EQ(f.handles->shapeRegion().GetBox(), wxRect(0, 0, 80, 60));
}

TEST(ResizeHandleWin, WithoutTargetOrParentIgnoresUpdates)
{
    HandleFixture f;
    auto* orphan = new ResizeHandleWin(nullptr, ResizeHandleWin::WideMargin);
    Recorder target;
    orphan->setTarget(&target);
    orphan->Show();
    // Read after the target is set and the frame shown, so the comparison covers only what the
    // update event does.
    const wxRect placed = orphan->placedRect();
    target.rect = wxRect(10, 10, 50, 50);
    wxUpdateUIEvent e(orphan->GetId());
    e.SetEventObject(orphan);
    orphan->GetEventHandler()->ProcessEvent(e);
    EXPECT_EQ(orphan->placedRect(), placed) << "no parent";
    EXPECT_EQ(orphan->lastParentPosition(), wxPoint(0, 0));
    // With no parent to take it along, the frame has to be destroyed by the test.
    orphan->Destroy();

    f.handles->setTarget(nullptr);
    f.target.rect = wxRect(10, 10, 50, 50);
    f.updateUi();
    EXPECT_EQ(f.handles->placedRect(), wxRect(200, 150, 120, 80)) << "no target";
    // Without a target the call has nowhere to go, and the recorder must see no step.
    f.handles->setRect(0, wxRect(0, 0, 500, 500));
    EXPECT_EQ(f.target.flagsSeen.size(), 0u);
}

// At idle time the frame catches up with a moved target, but only while it is shown and has both a
// target and a parent.
TEST(ResizeHandleWin, AtIdleFollowsOnlyWhileShownWithATargetAndAParent)
{
    const auto idle = [](ResizeHandleWin* handles) {
        wxIdleEvent e;
        e.SetEventObject(handles);
        handles->GetEventHandler()->ProcessEvent(e);
    };
    enum class Kind { Shown, Hidden, NoTarget, NoParent };
    struct Case
    {
        const char* name;
        Kind kind;
        bool follows;
    };
    const Case cases[] = {
        { "shown with a target", Kind::Shown, true },
        { "hidden", Kind::Hidden, false },
        { "without a target", Kind::NoTarget, false },
        { "without a parent", Kind::NoParent, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandleFixture f;
        // Settles the frame first, so that a change seen after the idle event comes from that
        // event.
        f.updateUi();
        ResizeHandleWin* handles = f.handles;
        Recorder orphanTarget;
        if (c.kind == Kind::NoParent) {
            handles = new ResizeHandleWin(nullptr, ResizeHandleWin::WideMargin);
            handles->setTarget(&orphanTarget);
            handles->Show();
        }
        // Taken before the frame is hidden or loses its target, so those steps are covered by the
        // comparison as well.
        const wxRect before = handles->placedRect();
        if (c.kind == Kind::Hidden)
            handles->Hide();
        if (c.kind == Kind::NoTarget)
            handles->setTarget(nullptr);
        // Both targets move, so the same line serves the case with the parentless frame and the
        // cases with the fixture's own.
        f.target.rect = orphanTarget.rect = wxRect(230, 170, 70, 50);
        idle(handles);
        EXPECT_EQ(handles->placedRect(), c.follows ? wxRect(230, 170, 70, 50) : before);
        if (c.kind == Kind::NoParent)
            handles->Destroy();
    }
}

TEST(ResizeHandleWin, DeleteKeysAskForDeletionOnlyWhenSomebodyListens)
{
    HandleFixture f;
    // Answers true when the frame kept the key. A handler that calls Skip() lets the event go on
    // to others, and this is what GetSkipped() reports.
    auto press = [&](int key) {
        wxKeyEvent e(wxEVT_CHAR_HOOK);
        e.m_keyCode = key;
        e.SetEventObject(f.handles);
        f.handles->GetEventHandler()->ProcessEvent(e);
        return !e.GetSkipped();
    };
    EXPECT_FALSE(press(WXK_DELETE)) << "nothing connected: the key goes on";
    int asked = 0;
    vork::Connection c = f.handles->deleteRequested.connect(nullptr, [&asked] { ++asked; });
    for (int key : { int(WXK_BACK), int(WXK_DELETE), int(WXK_NUMPAD_DELETE) })
        EXPECT_TRUE(press(key)) << key;
    EXPECT_EQ(asked, 3);
    // Another key goes on even while somebody listens, and the count stays at 3.
    EXPECT_FALSE(press('A'));
    EXPECT_EQ(asked, 3);
    c.disconnect();
}

TEST(ResizeHandleWin, Drawing)
{
    HandleFixture f;
    f.target.rect = wxRect(200, 150, 60, 30);
    // Follows at once, without waiting for an update or idle event. 60 by 30 plus the margins
    // makes the 80 by 50 checked next.
    f.handles->followTarget();
    qor::testing::pumpFor(30);
    ASSERT_EQ(f.handles->GetClientSize(), wxSize(80, 50));
    wxBitmap bitmap(80, 50, 24);
    {
        // The inner block ends the DC's life before the bitmap is converted, because a bitmap
        // should not be read while it is selected into a wxMemoryDC.
        wxMemoryDC dc(bitmap);
        f.handles->paintTo(dc);
    }
    // An empty answer means that the picture matches the stored one.
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(bitmap.ConvertToImage(), "resize_handles.png"), "");
}

// Without the wide margin a thin frame joins the corner handles; the grip is drawn only when asked.
TEST(ResizeHandleWin, DrawingWithTheNarrowMargin)
{
    struct Case
    {
        const char* name;
        int options;
        const char* golden;
        wxRegionContain gripPixel; // a pixel of the grip handle clear of the frame and the corners
    };
    const Case cases[] = {
        { "frame", 0, "resize_handles_narrow.png", wxOutRegion },
        { "frame and grip", ResizeHandleWin::MoveGrip, "resize_handles_narrow_grip.png", wxInRegion },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandleFixture f(c.options);
        f.target.rect = wxRect(200, 150, 60, 30);
        f.handles->followTarget();
        // The size comes from getRect() and not from fixed numbers, as the narrow margin differs
        // from the wide one. The bitmap below takes its size from the client area, so the frame
        // must have reached it.
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return f.handles->GetClientSize() == f.handles->getRect().GetSize(); }));
        const wxSize size = f.handles->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            f.handles->paintTo(dc);
        }
        EXPECT_EQ(vork::gui::wx::testing::compareGolden(bitmap.ConvertToImage(), c.golden), "");
        EXPECT_EQ(f.handles->shapeRegion().Contains(15, 1), c.gripPixel) << "grip in the shape if asked";
        // The same pixel lies outside the shape with the wide margin; here the thin frame covers
        // it, with or without the grip.
        EXPECT_EQ(f.handles->shapeRegion().Contains(5, 12), wxInRegion) << "the thin left frame between two handles";
    }
}
