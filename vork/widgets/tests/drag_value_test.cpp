// The drag value controller: steps and modifiers, clamping, not-a-number values, a dead edit,
// repeated presses and lost captures, and the paired process-wide signals.
#include "vork/widgets/drag_value.h"

#include "testing/testsupport.h"
#include "vork/widgets/text_edit.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

// A buddy whose value, range and write history are plain public members: a test sets the start and
// the limits directly and then reads what the controller stored.
class NumberWindow : public wxPanel, public Buddyable
{
public:
    explicit NumberWindow(wxWindow* parent)
        : wxPanel(parent)
    {
    }
    double buddyValue() const override { return value; }
    void setBuddyValue(double x) override
    {
        value = x;
        // Writes are kept in order, so a test can tell a value that was never stored from one
        // stored again unchanged.
        sets.push_back(x);
    }
    BuddyRange buddyRange() const override { return range; }
    BuddyRange range { 0, 100, 1 };
    double value = 50;
    std::vector<double> sets;
};

// One drag set-up per test: a shown frame, a label to drag on, and a number window as its buddy.
// The drag signals are static, so the connections name guard, a member that goes with the scene,
// because their lambdas capture this.
struct Scene
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "drag", wxPoint(80, 80), wxSize(300, 200));
    wxPanel* label = new wxPanel(frame, wxID_ANY, wxPoint(10, 10), wxSize(100, 60));
    NumberWindow* edit = new NumberWindow(frame);
    DragValueController* controller = nullptr;
    int started = 0;
    int finished = 0;
    struct Guard : vork::GuardedObject
    {
    } guard;

    Scene()
    {
        edit->SetSize(150, 10, 100, 30);
        frame->Show();
        // Showing a frame may finish only after events have run, so wait for the label to be on
        // screen before any press captures the mouse on it.
        pumpUntil([this] { return label->IsShownOnScreen(); });
        controller = attachDragValueController(label, edit);
        DragValueController::valueDragStarted().connect(&guard, [this] { ++started; });
        DragValueController::valueDragFinished().connect(&guard, [this] { ++finished; });
    }
    ~Scene()
    {
        // wxWidgets asserts when a window is destroyed while it holds the capture, which a test
        // that stops in mid-drag would leave behind.
        if (label->HasCapture())
            label->ReleaseMouse();
        // A frame is deleted at idle time, not by this call. Pumping lets that happen while the
        // counters and guard still exist.
        frame->Destroy();
        pumpFor(20);
    }
    // Hands the event straight to the label's handler without moving the real pointer, so its
    // effect can be checked on the next line. A smaller y is further up and raises the value.
    void mouse(wxEventType type, int x, int y, bool shift = false, bool ctrl = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(label);
        event.SetShiftDown(shift);
        event.SetControlDown(ctrl);
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        label->GetEventHandler()->ProcessEvent(event);
    }
};

// With the default range of 0 to 100 in steps of 1, 10 pixels up from 50 give 60. Ctrl adds 10 *
// 0.1 for 51; Shift would reach 150 and both keys 1050, so these two stop at 100.
TEST(DragValueController, StepsFollowTheModifiers)
{
    struct Case
    {
        const char* name;
        double start;
        int dy;
        bool shift;
        bool ctrl;
        double expected;
    };
    const Case cases[] = {
        { "up 10", 50, -10, false, false, 60 },
        { "shift clamps at the maximum", 50, -10, true, false, 100 },
        { "ctrl is a tenth", 50, -10, false, true, 51 },
        { "shift and ctrl clamp", 50, -10, true, true, 100 },
        { "down 10", 50, 10, false, false, 40 },
        { "not a number reads as 0", std::numeric_limits<double>::quiet_NaN(), -5, false, false, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        ASSERT_NE(s.controller, nullptr);
        s.edit->value = c.start;
        s.mouse(wxEVT_LEFT_DOWN, 20, 30);
        s.mouse(wxEVT_MOTION, 20, 30 + c.dy, c.shift, c.ctrl);
        s.mouse(wxEVT_LEFT_UP, 20, 30 + c.dy);
        // A tenth has no exact binary form, hence the tolerance.
        EXPECT_NEAR(s.edit->value, c.expected, 1e-9);
        EXPECT_EQ(s.started, 1);
        EXPECT_EQ(s.finished, 1);
    }
}

// Each pixel moves the value by the range's step, ten steps with Shift, a hundred with Shift and
// Ctrl, a tenth of a step with Ctrl, within a range wide enough for none to be clamped.
TEST(DragValueController, StepsPerPixelInAWideRange)
{
    struct Case
    {
        const char* name;
        double step;
        int dy;
        bool shift;
        bool ctrl;
        double expected;
    };
    const Case cases[] = {
        { "plain", 1, -3, false, false, 503 },
        { "shift", 1, -3, true, false, 530 },
        { "shift, down", 1, 2, true, false, 480 },
        { "shift and ctrl", 1, -2, true, true, 700 },
        { "ctrl", 1, -3, false, true, 500.3 },
        { "step of a half", 0.5, -4, false, false, 502 },
        { "step of a half with shift", 0.5, -4, true, false, 520 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        ASSERT_NE(s.controller, nullptr);
        // Set after the controller was attached but before the press, so the step must come from
        // the edit's current range. With 0.5, 4 pixels up and Shift, 500 + 4 * 0.5 * 10 = 520.
        s.edit->range = { 0, 1000, c.step };
        s.edit->value = 500;
        s.mouse(wxEVT_LEFT_DOWN, 20, 30);
        s.mouse(wxEVT_MOTION, 20, 30 + c.dy, c.shift, c.ctrl);
        s.mouse(wxEVT_LEFT_UP, 20, 30 + c.dy);
        EXPECT_NEAR(s.edit->value, c.expected, 1e-9);
    }
}

// Ten pixels down from 0 would be -10, which clamps to the value already there, so no write is
// made. The second motion is back at the press point: measured from the previous motion it would
// count as 10 up and store 10, so distance counts from the press.
TEST(DragValueController, DownFromTheMinimumSetsNothing)
{
    Scene s;
    s.edit->value = 0;
    s.mouse(wxEVT_LEFT_DOWN, 20, 30);
    s.mouse(wxEVT_MOTION, 20, 40);
    s.mouse(wxEVT_MOTION, 20, 30); // no movement: nothing read, nothing set
    s.mouse(wxEVT_LEFT_UP, 20, 40);
    EXPECT_TRUE(s.edit->sets.empty());
}

TEST(DragValueController, HidesThePointerAndCapturesWhileDragging)
{
    Scene s;
    EXPECT_FALSE(s.label->GetCursor().IsSameAs(DragValueController::invisibleCursor()));
    s.mouse(wxEVT_LEFT_DOWN, 20, 30);
    EXPECT_TRUE(s.controller->isDragging());
    EXPECT_TRUE(s.label->HasCapture());
    EXPECT_TRUE(s.label->GetCursor().IsSameAs(DragValueController::invisibleCursor()));
    s.mouse(wxEVT_LEFT_DOWN, 40, 50); // ignored while dragging
    EXPECT_EQ(s.controller->pressPosition(), wxPoint(20, 30));
    EXPECT_EQ(s.started, 1);
    s.mouse(wxEVT_LEFT_UP, 20, 30);
    EXPECT_FALSE(s.label->HasCapture());
    EXPECT_FALSE(s.label->GetCursor().IsSameAs(DragValueController::invisibleCursor()));
    EXPECT_EQ(s.finished, 1);
}

// The capture loss is sent twice and followed by a button release, three events that could each
// end the drag. The finished signal must still come once, to pair with the one start.
TEST(DragValueController, LostCaptureEndsTheDragOnce)
{
    Scene s;
    s.mouse(wxEVT_LEFT_DOWN, 20, 30);
    wxMouseCaptureLostEvent lost(s.label->GetId());
    lost.SetEventObject(s.label);
    s.label->GetEventHandler()->ProcessEvent(lost);
    s.label->GetEventHandler()->ProcessEvent(lost);
    s.mouse(wxEVT_LEFT_UP, 20, 30);
    EXPECT_FALSE(s.controller->isDragging());
    EXPECT_EQ(s.started, 1);
    EXPECT_EQ(s.finished, 1);
}

TEST(DragValueController, DeadEditMakesTheLabelInert)
{
    Scene s;
    // A child window is deleted at once, unlike a frame, so the controller has to notice by itself
    // that its target is gone.
    s.edit->Destroy();
    s.edit = nullptr;
    EXPECT_FALSE(s.controller->hasTarget());
    s.mouse(wxEVT_LEFT_DOWN, 20, 30);
    s.mouse(wxEVT_MOTION, 20, 10);
    EXPECT_FALSE(s.controller->isDragging());
    EXPECT_FALSE(s.label->HasCapture());
    EXPECT_EQ(s.started, 0);
}

TEST(DragValueController, OnlyBuddyEditsGetAController)
{
    Scene s;
    auto* plain = new wxPanel(s.frame);
    EXPECT_EQ(attachDragValueController(s.label, plain), nullptr);
}

// The label is deleted inside Destroy, so the finished signal has been counted by the next line,
// with no release or capture loss sent.
TEST(DragValueController, LabelDestroyedMidDragEndsTheDrag)
{
    Scene s;
    s.mouse(wxEVT_LEFT_DOWN, 20, 30);
    s.label->Destroy();
    EXPECT_EQ(s.finished, 1);
    s.label = new wxPanel(s.frame); // the scene's clean-up needs a label
    pumpFor(30); // the controller goes at the next idle time
}

} // namespace
