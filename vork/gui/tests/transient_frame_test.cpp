// The bare transient frame: what it passes on to the windows inside it and what closes it.
#include "vork/gui/transient_frame.h"

#include "testing/testsupport.h"
#include "vork/thread/app.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

// Members are initialised in the order declared, and each window needs the one before it as its
// parent: frame, popup, button. Keep that order.
struct BareFrameScene
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(40, 40), wxSize(500, 400));
    TransientFrame* popup = new TransientFrame(frame);
    wxButton* inside = new wxButton(popup, wxID_ANY, "inside", wxPoint(20, 20), wxSize(120, 40));
    int dismissals = 0;
    int insideClicks = 0;

    BareFrameScene()
    {
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        // Converted only once the owner is on screen, because the result depends on where the
        // frame really ended up.
        popup->SetPosition(frame->ClientToScreen(wxPoint(150, 40)));
        popup->SetClientSize(200, 150);
        // Connected before the popup is shown, so a dismissal during opening is counted too.
        popup->dismissed.connect(nullptr, [this](TransientFrame*) { ++dismissals; });
        inside->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++insideClicks; });
        popup->Show(true);
        pumpUntil([this] { return popup->IsShownOnScreen(); });
        // Lets events caused by the opening itself be handled before a test sends its own.
        pumpFor(30);
    }
    ~BareFrameScene()
    {
        popup->Destroy();
        frame->Destroy();
        // Destroy() is deferred, so this waits up to 2000 ms for the windows to be gone. Leftovers
        // could disturb the next scene, and the handlers above hold this scene's address, which is
        // still valid during the wait.
        pumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
    }
};

// Mouse and key events over a bare frame go on to their windows and leave it open.
TEST(TransientFrame, BareFramePassesEventsInsideItOn)
{
    BareFrameScene s;
    // Relative to the button: half of its 120 x 40 size.
    const wxPoint centre(60, 20);
    struct Case
    {
        const char* name;
        wxEventType type;
    };
    const Case mice[] = {
        { "motion", wxEVT_MOTION },
        { "left down", wxEVT_LEFT_DOWN },
        { "left up", wxEVT_LEFT_UP },
        { "right down", wxEVT_RIGHT_DOWN },
        { "double click", wxEVT_LEFT_DCLICK },
        { "wheel", wxEVT_MOUSEWHEEL },
        { "enter", wxEVT_ENTER_WINDOW },
    };
    for (const Case& c : mice) {
        SCOPED_TRACE(c.name);
        wxMouseEvent event(c.type);
        event.SetPosition(centre);
        event.SetEventObject(s.inside);
        // The filter is called directly, so no real input is needed. As in the toolkit's event
        // filters, -1 lets the event go on to its window and 1 means that it was taken.
        EXPECT_EQ(TransientFrame::filterEvent(s.popup, event), -1);
        EXPECT_TRUE(s.popup->IsShown());
    }
    for (const wxEventType type : { wxEVT_KEY_DOWN, wxEVT_KEY_UP }) {
        wxKeyEvent event(type);
        event.m_keyCode = 'A';
        event.SetEventObject(s.inside);
        EXPECT_EQ(TransientFrame::filterEvent(s.popup, event), -1);
    }
    EXPECT_TRUE(s.popup->IsShown());
    EXPECT_EQ(s.dismissals, 0);

    // Escape is taken and closes it
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(s.inside);
    EXPECT_EQ(TransientFrame::filterEvent(s.popup, escape), 1);
    EXPECT_FALSE(s.popup->IsShown());
    // At least one: the exact number of signals per closing is left open, whereas the check before
    // Escape demands exactly none.
    EXPECT_GE(s.dismissals, 1);
}

// A capture change or a resize in a window of the frame leaves it open, one in another window (or
// from no window) closes it; the app losing the activation closes it too. These events go on.
TEST(TransientFrame, CaptureSizingAndDeactivationOutsideCloseIt)
{
    struct Case
    {
        const char* name;
        wxEventType type;
        // An index into sources below. The two activation rows use it the other way round from the
        // rest: deactivation closes the popup although it comes from the inside button, and
        // activation from the owner does not.
        int source; // 0 the button inside, 1 the popup, 2 the owner frame, 3 none
        bool closes;
    };
    const Case cases[] = {
        { "capture inside", wxEVT_MOUSE_CAPTURE_CHANGED, 0, false },
        { "capture of the frame", wxEVT_MOUSE_CAPTURE_CHANGED, 1, false },
        { "capture outside", wxEVT_MOUSE_CAPTURE_CHANGED, 2, true },
        { "capture of nothing", wxEVT_MOUSE_CAPTURE_CHANGED, 3, true },
        { "sizing inside", wxEVT_SIZING, 0, false },
        { "sizing outside", wxEVT_SIZING, 2, true },
        { "app activated", wxEVT_ACTIVATE_APP, 2, false },
        { "app deactivated", wxEVT_ACTIVATE_APP, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row, since a closing row leaves its popup hidden and its count
        // raised.
        BareFrameScene s;
        wxWindow* sources[] = { s.inside, s.popup, s.frame, nullptr };
        int result = 0;
        if (c.type == wxEVT_MOUSE_CAPTURE_CHANGED) {
            wxMouseCaptureChangedEvent event(wxID_ANY, nullptr);
            event.SetEventObject(sources[c.source]);
            result = TransientFrame::filterEvent(s.popup, event);
        } else if (c.type == wxEVT_SIZING) {
            wxSizeEvent event(wxSize(10, 10));
            // The constructor makes a plain size event, so the type is changed to the sizing one
            // that the row asks for.
            event.SetEventType(wxEVT_SIZING);
            event.SetEventObject(sources[c.source]);
            result = TransientFrame::filterEvent(s.popup, event);
        } else {
            // The second argument says whether the app becomes active, so a row that closes sends
            // false.
            wxActivateEvent event(wxEVT_ACTIVATE_APP, !c.closes);
            event.SetEventObject(sources[c.source]);
            result = TransientFrame::filterEvent(s.popup, event);
        }
        // Holds for every row: even an event that closes the popup is passed on, unlike Escape.
        EXPECT_EQ(result, -1);
        EXPECT_EQ(s.popup->IsShown(), !c.closes);
        EXPECT_EQ(s.dismissals > 0, c.closes);
    }
}

TEST(TransientFrame, ClickOnAButtonInsideABareFrameReachesIt)
{
    BareFrameScene s;
    const wxRect r = s.inside->GetScreenRect();
    const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    // The pointer move is asynchronous; a click sent too early would land at the old position.
    pumpUntil([&] { return wxGetMousePosition() == centre; });
    pumpFor(30);
    sim.MouseClick();
    pumpUntil([&] { return s.insideClicks > 0; }, 2000);
    // Exactly one: the click is neither swallowed by the filter nor delivered twice.
    EXPECT_EQ(s.insideClicks, 1);
    EXPECT_TRUE(s.popup->IsShown());
    // The filter must still be in place after a click inside, or later events could no longer
    // close the popup through it.
    EXPECT_TRUE(s.popup->filterInstalled());
    EXPECT_EQ(s.dismissals, 0);
}

} // namespace
