// The drag event handler: click, cancel, the start rules (delay, distance, at once), the order of
// handler calls and enter/leave events, a hover window or the top window destroyed during the drag,
// queries and drops with data, and data transfer between data objects. Mouse and key events are
// handed to the top window's handler chain, where the drag handler sits; the delay runs on a clock
// the test sets.
#include "vork/gui/drag_drop.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/gui/custom_dialog.h"
#include "vork/gui/tests/gui_test_app.h"

#include <gtest/gtest.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

using Log = std::vector<std::string>;

struct Recorder : IDragHandler
{
    explicit Recorder(Log& log)
        : log(log)
    {
    }
    void onDragStart(const DragState&) override { log.push_back("start"); }
    void onDragMove(const DragState& s) override
    {
        log.push_back("move");
        if (queryOnMove)
            lastQuery = queryDropAt(s, s.position);
    }
    bool onDrop(bool cancelled, const DragState& s) override
    {
        log.push_back(cancelled ? "drop cancelled" : "drop");
        if (!cancelled && dropThere)
            return isDropResultOk(dropAt(s, s.position));
        return acceptDrop;
    }
    void onDragEnd(bool nothingDropped, const DragState&) override
    {
        log.push_back(nothingDropped ? "end nothing" : "end dropped");
    }
    bool startsAtOnce(const DragState&) override { return atOnce; }
    void onClick(const DragState&) override { log.push_back("click"); }

    Log& log;
    bool atOnce = true;
    bool acceptDrop = true;
    bool queryOnMove = false;
    bool dropThere = false;
    wxDragResult lastQuery = wxDragError;
};

struct Source : IDragSource
{
    Source(Log& log, wxDataObject* data)
        : log(log)
        , data(data)
    {
    }
    void dragFinished(bool nothingDropped) override
    {
        log.push_back(nothingDropped ? "finished nothing" : "finished dropped");
    }
    wxDataObject* getDataObject() override { return data.get(); }

    Log& log;
    std::unique_ptr<wxDataObject> data;
};

struct DragFixture
{
    DragFixture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "drag", wxPoint(50, 50));
        wxTheApp->SetTopWindow(frame);
        a = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 100));
        b = new wxPanel(frame, wxID_ANY, wxPoint(150, 0), wxSize(100, 100));
        watch(a, "A");
        watch(b, "B");
        b->Bind(EVT_DRAG_QUERY, [](DragDropEvent& e) { e.setResult(wxDragCopy); });
        b->Bind(EVT_DRAG_DROP, [this](DragDropEvent& e) {
            log.push_back("dropped on B: " + e.getText().ToStdString());
            e.setResult(wxDragMove);
        });
        frame->SetClientSize(wxSize(300, 150));
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        pumpFor(50);
        DragEventHandler::instance().setClock([this] { return now; });
    }
    ~DragFixture()
    {
        DragEventHandler::endDragNow(true);
        DragEventHandler::instance().setClock(nullptr);
        if (frame)
            frame->Destroy();
        wxTheApp->SetTopWindow(nullptr);
    }

    void watch(wxWindow* w, const std::string& name)
    {
        w->Bind(EVT_DRAG_ENTER, [this, name](DragDropEvent&) { log.push_back("enter " + name); });
        w->Bind(EVT_DRAG_LEAVE, [this, name](DragDropEvent&) { log.push_back("leave " + name); });
    }
    wxPoint screen(wxWindow* w, int x = 50, int y = 50) const { return w->ClientToScreen(wxPoint(x, y)); }
    void begin(const wxPoint& screenPoint, IDragSource* source = nullptr, int button = 1)
    {
        DragEventHandler::beginDrag(&recorder, button, screenPoint, source);
    }
    void motion(const wxPoint& screenPoint)
    {
        wxMouseEvent e(wxEVT_MOTION);
        e.SetPosition(frame->ScreenToClient(screenPoint));
        e.m_leftDown = true;
        frame->GetEventHandler()->ProcessEvent(e);
    }
    void release(wxEventType type = wxEVT_LEFT_UP)
    {
        wxMouseEvent e(type);
        frame->GetEventHandler()->ProcessEvent(e);
    }
    void escape()
    {
        wxKeyEvent e(wxEVT_CHAR_HOOK);
        e.m_keyCode = WXK_ESCAPE;
        frame->GetEventHandler()->ProcessEvent(e);
    }
    bool dragging() const { return DragEventHandler::isDragging(&recorder); }

    Log log;
    Recorder recorder { log };
    std::int64_t now = 0; // microseconds
    wxWeakRef<wxFrame> frame;
    wxPanel* a;
    wxPanel* b;
};

TEST(DragEventHandler, ClickWithoutMovement)
{
    DragFixture f;
    Source source(f.log, nullptr);
    f.begin(f.screen(f.a), &source);
    ASSERT_TRUE(f.dragging());
    f.release();
    EXPECT_FALSE(f.dragging());
    EXPECT_EQ(f.log, (Log { "click", "finished nothing", "end nothing" }));
}

TEST(DragEventHandler, APressedWindowHoldingThePointerDoesNotKeepItAfterTheDrag)
{
    struct Case
    {
        const char* name;
        bool move; ///< a drag, else a click
    };
    for (const Case c : { Case { "click", false }, Case { "drag", true } }) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        // as a grid does on a button press: it grabs the pointer, then asks for the drag
        f.a->CaptureMouse();
        f.begin(f.screen(f.a));
        ASSERT_TRUE(f.dragging());
        if (c.move)
            f.motion(f.screen(f.b));
        f.release();
        EXPECT_FALSE(f.dragging());
        EXPECT_EQ(wxWindow::GetCapture(), nullptr) << "no window is left holding the pointer";
        if (f.a->HasCapture())
            f.a->ReleaseMouse();
    }
}

// A window that took the pointer while the drag ran keeps it when the drag's button comes up: the
// drag gives back only a capture of its own.
TEST(DragEventHandler, AReleaseLeavesAPointerTheDragDoesNotHold)
{
    for (const bool moved : { false, true }) {
        SCOPED_TRACE(moved ? "drag" : "click");
        DragFixture f;
        f.begin(f.screen(f.a));
        ASSERT_TRUE(f.dragging());
        ASSERT_TRUE(f.frame->HasCapture());
        if (moved)
            f.motion(f.screen(f.b));
        f.b->CaptureMouse();
        ASSERT_TRUE(f.b->HasCapture());
        f.release();
        EXPECT_FALSE(f.dragging());
        EXPECT_TRUE(f.b->HasCapture());
        EXPECT_EQ(wxWindow::GetCapture(), f.b);
        while (wxWindow* held = wxWindow::GetCapture())
            held->ReleaseMouse();
    }
}

// A quick click's release, taken in by the toolkit with its press, reaches the pressed window and
// not the top window's capture: it ends the drag all the same, so the next click is not lost.
TEST(DragEventHandler, AReleaseThatReachesThePressedWindowEndsTheDrag)
{
    struct Case
    {
        const char* name;
        int button;
        wxEventTypeTag<wxMouseEvent> release;
    };
    for (const Case c : { Case { "left", 1, wxEVT_LEFT_UP }, Case { "right", 3, wxEVT_RIGHT_UP } }) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        bool seen = false;
        f.a->Bind(c.release, [&](wxMouseEvent& e) {
            seen = true;
            e.Skip();
        });
        f.begin(f.screen(f.a), nullptr, c.button);
        ASSERT_TRUE(f.dragging());
        wxMouseEvent up(c.release);
        up.SetEventObject(f.a);
        f.a->GetEventHandler()->ProcessEvent(up);
        EXPECT_FALSE(f.dragging());
        EXPECT_EQ(wxWindow::GetCapture(), nullptr) << "the top window is left holding the pointer";
        EXPECT_TRUE(seen) << "the pressed window did not see its release";
        EXPECT_EQ(f.log, (Log { "click", "end nothing" }));
        // a later release there belongs to no drag
        f.log.clear();
        f.a->GetEventHandler()->ProcessEvent(up);
        EXPECT_TRUE(f.log.empty());
    }
}

TEST(DragEventHandler, EscapeBeforeReleaseCancels)
{
    DragFixture f;
    f.begin(f.screen(f.a));
    f.escape();
    f.release();
    EXPECT_EQ(f.log, (Log { "end nothing" }));
}

TEST(DragEventHandler, FullDragOrder)
{
    DragFixture f;
    Source source(f.log, nullptr);
    f.begin(f.screen(f.a), &source);
    f.motion(f.screen(f.a, 52, 50));
    f.motion(f.screen(f.b));
    f.release();
    EXPECT_EQ(f.log,
        (Log { "enter A", "start", "move", "leave A", "enter B", "drop", "leave B", "finished dropped",
            "end dropped" }));
    EXPECT_EQ(DragEventHandler::instance().hoverWindow(), nullptr);
}

TEST(DragEventHandler, RefusedDropFinishesWithNothingDropped)
{
    DragFixture f;
    Source source(f.log, nullptr);
    f.recorder.acceptDrop = false;
    f.begin(f.screen(f.a), &source);
    f.motion(f.screen(f.a, 52, 50));
    f.release();
    EXPECT_EQ(f.log, (Log { "enter A", "start", "drop", "leave A", "finished nothing", "end nothing" }));
}

TEST(DragEventHandler, OtherButtonsAreIgnored)
{
    DragFixture f;
    f.begin(f.screen(f.a));
    f.release(wxEVT_RIGHT_UP);
    EXPECT_TRUE(f.dragging());
    f.release(wxEVT_LEFT_UP);
    EXPECT_FALSE(f.dragging());
    // a drag begun with button 0 ends on any release
    f.log.clear();
    f.begin(f.screen(f.a), nullptr, 0);
    f.release(wxEVT_MIDDLE_UP);
    EXPECT_FALSE(f.dragging());
    EXPECT_EQ(f.log, (Log { "click", "end nothing" }));
}

// The button a drag is begun with comes from the press's button state, the first of left, middle
// and right; the drag then ends on the release of that same button and on no other.
TEST(DragEventHandler, ADragFromEachButtonEndsOnItsOwnRelease)
{
    struct Case
    {
        const char* name;
        bool left, middle, right;
        int button;
        wxEventType release; // the matching release
        wxEventType other; // a release that does not end it
    };
    const Case cases[] = {
        { "left", true, false, false, 1, wxEVT_LEFT_UP, wxEVT_RIGHT_UP },
        { "middle", false, true, false, 2, wxEVT_MIDDLE_UP, wxEVT_LEFT_UP },
        { "right", false, false, true, 3, wxEVT_RIGHT_UP, wxEVT_MIDDLE_UP },
        { "left and right", true, false, true, 1, wxEVT_LEFT_UP, wxEVT_RIGHT_UP },
        { "middle and right", false, true, true, 2, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP },
        { "none", false, false, false, 0, wxEVT_RIGHT_UP, wxEVT_NULL },
    };
    DragFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxMouseEvent press(wxEVT_MOTION);
        press.m_leftDown = c.left;
        press.m_middleDown = c.middle;
        press.m_rightDown = c.right;
        const int button = pressedButton(press);
        EXPECT_EQ(button, c.button);
        EXPECT_EQ(DragEventHandler::pressedButton(press), c.button);
        if (c.button != 0)
            EXPECT_EQ(wxMouseEvent(c.release).GetButton(), button);
        f.begin(f.screen(f.a), nullptr, button);
        ASSERT_TRUE(f.dragging());
        if (c.other != wxEVT_NULL) {
            f.release(c.other);
            EXPECT_TRUE(f.dragging());
        }
        f.release(c.release);
        EXPECT_FALSE(f.dragging());
        DragEventHandler::endDragNow(true);
    }
}

TEST(DragEventHandler, DistanceStartsTheDragAfterTheDelay)
{
    const int dx = std::max(4, std::abs(wxSystemSettings::GetMetric(wxSYS_DRAG_X)));
    const int dy = std::max(4, std::abs(wxSystemSettings::GetMetric(wxSYS_DRAG_Y)));
    struct Case
    {
        const char* name;
        wxPoint offset;
        std::int64_t atMs;
        bool starts;
    };
    const Case cases[] = {
        { "far but early", { 30, 0 }, 150, false },
        { "one short across", { dx - 1, 0 }, 250, false },
        { "exactly across", { dx, 0 }, 250, true },
        { "one short down", { 0, dy - 1 }, 250, false },
        { "exactly down", { 0, dy }, 250, true },
        { "either distance is enough", { -dx, 1 }, 250, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        f.recorder.atOnce = false;
        const wxPoint start = f.screen(f.a, 20, 20);
        f.begin(start);
        f.now = c.atMs * 1000;
        f.motion(start + c.offset);
        EXPECT_EQ(DragEventHandler::instance().started(), c.starts);
        f.release();
    }
}

TEST(DragEventHandler, StillPointerStartsAtTheFirstTickAfterTheDelay)
{
    DragFixture f;
    f.recorder.atOnce = false;
    const wxPoint pointer = f.screen(f.a, 60, 50);
    wxUIActionSimulator sim;
    sim.MouseMove(pointer);
    ASSERT_TRUE(pumpUntil([&] { return wxGetMousePosition() == pointer; }));
    // the press was 30 pixels away; the pointer moved there within the delay and stays
    f.begin(pointer - wxPoint(30, 0));
    f.now = 150 * 1000;
    pumpFor(200); // several ticks, all within the delay on the test's clock
    EXPECT_FALSE(DragEventHandler::instance().started());
    f.now = 201 * 1000;
    EXPECT_TRUE(pumpUntil([] { return DragEventHandler::instance().started(); }));
    EXPECT_EQ(f.log, (Log { "enter A", "start" }));
}

TEST(DragEventHandler, AtOnceStartsOnTheFirstMove)
{
    DragFixture f;
    const wxPoint start = f.screen(f.a);
    f.begin(start);
    f.motion(start + wxPoint(1, 0));
    EXPECT_TRUE(DragEventHandler::instance().started());
}

TEST(DragEventHandler, DestroyedHoverWindowGetsNoLeave)
{
    DragFixture f;
    wxPanel* c = new wxPanel(f.a, wxID_ANY, wxPoint(0, 0), wxSize(100, 100));
    f.watch(c, "C");
    f.begin(f.screen(f.a));
    f.motion(f.screen(f.a, 52, 50));
    ASSERT_EQ(DragEventHandler::instance().hoverWindow(), c);
    // a child's destruction does not count as the hover window's
    new wxPanel(c, wxID_ANY, wxPoint(0, 0), wxSize(5, 5));
    c->DestroyChildren();
    EXPECT_EQ(DragEventHandler::instance().hoverWindow(), c);
    c->Destroy();
    EXPECT_EQ(DragEventHandler::instance().hoverWindow(), nullptr);
    f.motion(f.screen(f.b));
    f.release();
    EXPECT_EQ(f.log, (Log { "enter C", "start", "move", "enter B", "drop", "leave B", "end dropped" }));
}

// The window a drag holds goes while the button is still down (closed by a key, by another program):
// the drag ends as cancelled, the window dies without the capture or the pushed handler, and the
// next drag works.
TEST(DragEventHandler, WindowDestroyedWhileTheButtonIsDownEndsTheDrag)
{
    struct Case
    {
        const char* name;
        bool moved;
    };
    for (const Case& c : { Case { "pressed only", false }, Case { "dragging", true } }) {
        SCOPED_TRACE(c.name);
        static std::vector<std::string> asserts; // the toolkit's checks, which would stop the test
        asserts.clear();
        const wxAssertHandler_t old = wxSetAssertHandler(
            [](const wxString&, int, const wxString&, const wxString&, const wxString& msg) {
                asserts.push_back(msg.ToStdString());
            });
        {
            DragFixture f;
            f.begin(f.screen(f.a));
            if (c.moved)
                f.motion(f.screen(f.a, 52, 50));
            EXPECT_TRUE(f.dragging());
            EXPECT_TRUE(f.frame->HasCapture());
            delete f.frame.get();
            EXPECT_FALSE(f.dragging());
            // the handler hears the end (what a cancelled drop returns is the recorder's to say)
            EXPECT_EQ(f.log.empty() ? std::string() : f.log.back().substr(0, 4), "end ");
            EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "click"), 0);
            EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "drop cancelled"), c.moved ? 1 : 0);
        }
        wxSetAssertHandler(old);
        EXPECT_TRUE(asserts.empty()) << asserts.front();
        // a later drag in a new window starts and ends as usual
        DragFixture again;
        again.begin(again.screen(again.a));
        EXPECT_TRUE(again.dragging());
        again.release();
        EXPECT_EQ(again.log, (Log { "click", "end nothing" }));
    }
}

// The top window let go of the pointer without a capture-lost event (its own code released it): the
// next motion ends the drag where it was, as a release there would, instead of moving it on.
TEST(DragEventHandler, MotionAfterThePointerWasLetGoEndsTheDrag)
{
    struct Case
    {
        const char* name;
        bool started;
        Log log;
    };
    const Case cases[] = {
        { "pressed only", false, { "click", "end nothing" } },
        { "dragging", true, { "enter A", "start", "drop", "leave A", "end dropped" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        f.recorder.atOnce = c.started;
        f.begin(f.screen(f.a));
        if (c.started)
            f.motion(f.screen(f.a, 52, 50));
        ASSERT_EQ(DragEventHandler::instance().started(), c.started);
        ASSERT_TRUE(f.frame->HasCapture());
        f.frame->ReleaseMouse();
        f.motion(f.screen(f.b));
        EXPECT_FALSE(f.dragging());
        EXPECT_EQ(f.log, c.log);
        EXPECT_EQ(DragEventHandler::instance().hoverWindow(), nullptr);
        // the frame's own handlers see the next motion again
        f.log.clear();
        f.motion(f.screen(f.b, 40, 40));
        EXPECT_TRUE(f.log.empty());
    }
}

TEST(DragEventHandler, QueryAndDropCarryTheText)
{
    DragFixture f;
    Source source(f.log, new wxTextDataObject("two rows"));
    f.recorder.queryOnMove = true;
    f.recorder.dropThere = true;
    f.begin(f.screen(f.a), &source);
    f.motion(f.screen(f.a, 52, 50));
    f.motion(f.screen(f.a, 54, 50));
    EXPECT_EQ(f.recorder.lastQuery, wxDragNone); // A does not answer
    f.motion(f.screen(f.b));
    EXPECT_EQ(f.recorder.lastQuery, wxDragCopy);
    EXPECT_TRUE(canDropAt(DragEventHandler::instance().state(), f.screen(f.b)));
    EXPECT_FALSE(canDropAt(DragEventHandler::instance().state(), wxPoint(-5000, -5000)));
    f.release();
    EXPECT_EQ(f.log,
        (Log { "enter A", "start", "move", "move", "leave A", "enter B", "drop", "dropped on B: two rows",
            "leave B", "finished dropped", "end dropped" }));
}

TEST(DragEventHandler, AlreadyRegisteredThrows)
{
    DragFixture f;
    f.frame->PushEventHandler(&DragEventHandler::instance());
    try {
        f.begin(f.screen(f.a));
        ADD_FAILURE() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(vork::String(e.what()), "Drag event handler already registered with window");
    }
    f.frame->RemoveEventHandler(&DragEventHandler::instance());
    EXPECT_FALSE(f.frame->HasCapture());
    f.begin(f.screen(f.a));
    EXPECT_TRUE(f.dragging());
    f.release();
    EXPECT_EQ(f.log, (Log { "click", "end nothing" }));
}

TEST(DragDropEvent, TextAndFormats)
{
    DragState state;
    DragDropEvent none(EVT_DRAG_QUERY, &state);
    EXPECT_EQ(none.getResult(), wxDragNone);
    EXPECT_EQ(none.getDataObject(), nullptr);
    EXPECT_EQ(none.getText(), "");
    EXPECT_FALSE(none.hasFormat("x-vork-rows"));

    Log log;
    auto* custom = new wxCustomDataObject(wxDataFormat("x-vork-rows"));
    custom->SetData(3, "abc");
    Source rows(log, custom);
    state.source = &rows;
    DragDropEvent e(EVT_DRAG_DROP, &state);
    EXPECT_TRUE(e.hasFormat("x-vork-rows"));
    EXPECT_EQ(e.getText(), ""); // no text format

    Source text(log, new wxTextDataObject(L"Grüße"));
    state.source = &text;
    EXPECT_EQ(e.getText(), L"Grüße");
    std::unique_ptr<wxEvent> copy(e.Clone());
    EXPECT_EQ(&static_cast<DragDropEvent*>(copy.get())->getState(), &state);
}

TEST(DragDropEvent, CopyDataObject)
{
    wxTextDataObject from("hello");
    wxTextDataObject to;
    EXPECT_TRUE(copyDataObject(&from, &to));
    EXPECT_EQ(to.GetText(), "hello");
    EXPECT_FALSE(copyDataObject(nullptr, &to));
    EXPECT_FALSE(copyDataObject(&from, nullptr));

    wxCustomDataObject custom(wxDataFormat("x-vork-rows"));
    custom.SetData(3, "abc");
    wxTextDataObject untouched("keep");
    EXPECT_FALSE(copyDataObject(&custom, &untouched)); // no shared format
    EXPECT_EQ(untouched.GetText(), "keep");

    wxCustomDataObject target(wxDataFormat("x-vork-rows"));
    EXPECT_TRUE(copyDataObject(&custom, &target));
    ASSERT_EQ(target.GetSize(), 3u);
    EXPECT_EQ(std::string(static_cast<const char*>(target.GetData()), 3), "abc");
}

} // namespace
