// The transient popup: clicks inside and outside, Escape with and without an owner that takes it,
// focus and activation changes, placement next to its anchor, and a dismiss that runs once.
#include "vork/gui/transient_window.h"

#include "testing/testsupport.h"
#include "vork/gui/event_proxy.h"
#include "vork/thread/app.h"
#include "vork/widgets/tests/gui_util.h"

#include <functional>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

using vork::gui::wx::TransientWindow;

struct Scene
{
    Scene()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "transient", wxPoint(100, 100), wxSize(400, 300));
        field = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(150, 30));
        other = new wxButton(frame, wxID_ANY, "other", wxPoint(10, 200), wxSize(120, 40));
        frame->Show();
        popup = new TransientWindow(field, frame);
        inside = new wxButton(popup, wxID_ANY, "inside", wxPoint(10, 10), wxSize(120, 40));
        popup->SetSize(250, 150);
        popup->Move(frame->ClientToScreen(wxPoint(200, 20)));
        popup->onDismiss = [this] { ++dismissed; };
        qor::testing::pumpUntil([this] { return frame->IsShownOnScreen(); });
        // the owner has the focus before the popup opens, as it has when a user opens one: a
        // focus that arrives late (the window before this one went away) would close the popup
        frame->Raise();
        field->SetFocus();
        qor::testing::pumpUntil([this] { return wxWindow::FindFocus() == field; }, 2000);
        qor::testing::pumpFor(20);
    }
    ~Scene()
    {
        popup->Destroy();
        frame->Destroy();
        // gone before the next test: a window going away later moves the focus under its popup
        qor::testing::pumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
    }
    void show()
    {
        popup->popup();
        qor::testing::pumpUntil([this] { return popup->IsShownOnScreen(); });
    }
    // settled: what the click should have caused, waited for on a slow machine
    void click(wxWindow* window, const std::function<bool()>& settled = {})
    {
        const wxRect r = window->GetScreenRect();
        const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
        wxUIActionSimulator sim;
        sim.MouseMove(centre);
        qor::testing::pumpUntil([&] { return wxGetMousePosition() == centre; });
        sim.MouseClick();
        qor::testing::pumpFor(50);
        if (settled)
            qor::testing::pumpUntil(settled, 3000);
    }
    wxFrame* frame;
    wxTextCtrl* field;
    wxButton* other;
    TransientWindow* popup;
    wxButton* inside;
    int dismissed = 0;
};

TEST(TransientWindow, ClickInsideStaysAndOutsideCloses)
{
    Scene s;
    s.show();
    vork::gui::wx::testing::saveScreenshot(s.popup, "transient-window");
    s.click(s.inside);
    EXPECT_TRUE(s.popup->IsShown());
    EXPECT_EQ(s.dismissed, 0);
    int clicks = 0;
    s.other->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    s.click(s.other, [&] { return !s.popup->IsShown() && clicks == 1; });
    EXPECT_FALSE(s.popup->IsShown());
    EXPECT_EQ(s.dismissed, 1);
    EXPECT_EQ(clicks, 1); // the closing click still reaches its window
}

wxKeyEvent keyDown(wxWindow* target, int code)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetEventObject(target);
    return event;
}

TEST(TransientWindow, EscapeUnlessTheOwnerTakesIt)
{
    Scene s;
    s.show();
    bool ownerTakes = true;
    int ownerSaw = 0;
    s.field->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
        ++ownerSaw;
        if (!ownerTakes)
            e.Skip();
    });
    wxKeyEvent taken = keyDown(s.popup, WXK_ESCAPE);
    s.popup->GetEventHandler()->ProcessEvent(taken);
    EXPECT_EQ(ownerSaw, 1);
    EXPECT_TRUE(s.popup->IsShown());
    ownerTakes = false;
    wxKeyEvent letter = keyDown(s.popup, 'A');
    s.popup->GetEventHandler()->ProcessEvent(letter);
    EXPECT_TRUE(s.popup->IsShown());
    wxKeyEvent escape = keyDown(s.popup, WXK_ESCAPE);
    s.popup->GetEventHandler()->ProcessEvent(escape);
    EXPECT_FALSE(s.popup->IsShown());
    EXPECT_EQ(s.dismissed, 1);

    // no owner: Escape always closes
    auto* lone = new TransientWindow(s.frame);
    int loneDismissed = 0;
    lone->onDismiss = [&] { ++loneDismissed; };
    lone->popup();
    wxKeyEvent esc = keyDown(lone, WXK_ESCAPE);
    lone->GetEventHandler()->ProcessEvent(esc);
    EXPECT_EQ(loneDismissed, 1);
    lone->Destroy();
}

TEST(TransientWindow, DismissRunsTheCallbackOncePerShow)
{
    Scene s;
    s.show();
    s.popup->dismiss();
    s.popup->dismiss();
    EXPECT_EQ(s.dismissed, 1);
    s.show();
    s.popup->dismiss();
    EXPECT_EQ(s.dismissed, 2);
}

TEST(TransientWindow, FocusAndActivation)
{
    Scene s;
    s.show();
    // focus into the popup keeps it; focus elsewhere closes it
    s.popup->onFocusChanged(s.field, s.inside);
    s.popup->onFocusChanged(s.field, nullptr);
    EXPECT_TRUE(s.popup->IsShown());
    s.popup->onFocusChanged(s.inside, s.field);
    EXPECT_FALSE(s.popup->IsShown());
    EXPECT_EQ(s.dismissed, 1);

    s.show();
    // as the toolkit sends them: from the application object, which is no window
    wxActivateEvent active(wxEVT_ACTIVATE_APP, true);
    active.SetEventObject(wxTheApp);
    EXPECT_EQ(TransientWindow::filterEvent(s.popup, active), -1);
    EXPECT_TRUE(s.popup->IsShown());
    wxActivateEvent inactive(wxEVT_ACTIVATE_APP, false);
    inactive.SetEventObject(wxTheApp);
    EXPECT_EQ(TransientWindow::filterEvent(s.popup, inactive), -1); // lets the event go on
    EXPECT_FALSE(s.popup->IsShown());
    EXPECT_EQ(s.dismissed, 2);
}

TEST(TransientWindow, Placement)
{
    const wxRect work = wxDisplay(0u).GetClientArea();
    struct Case
    {
        const char* name;
        wxRect anchor;
        int maxHeight;
        wxRect expected;
    };
    const Case cases[] = {
        { "below, at least 200 wide", wxRect(100, 100, 80, 20), 150, wxRect(100, 119, 200, 150) },
        { "as wide as a wide anchor", wxRect(100, 100, 300, 20), 150, wxRect(100, 119, 300, 150) },
        { "above, clamped to the room there", wxRect(100, work.height - 30, 80, 20), 2000,
            wxRect(100, 0, 200, work.height - 30) },
        { "shifted left at the right edge", wxRect(work.width - 50, 100, 80, 20), 100,
            wxRect(work.width - 1 - 200, 119, 200, 100) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "place");
        auto* popup = new TransientWindow(frame);
        popup->placeAt(c.maxHeight, c.anchor);
        EXPECT_EQ(popup->GetRect(), c.expected);
        popup->Destroy();
        frame->Destroy();
    }
    qor::testing::pumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
}

TEST(EventProxy, OneProcessWideHandler)
{
    EXPECT_EQ(&vork::gui::wx::EventProxy::instance(), &vork::gui::wx::EventProxy::instance());
    int seen = 0;
    vork::gui::wx::EventProxy::instance().Bind(
        wxEVT_COMMAND_BUTTON_CLICKED, [&](wxCommandEvent&) { ++seen; }, 5900);
    wxCommandEvent event(wxEVT_BUTTON, 5900);
    vork::gui::wx::EventProxy::instance().ProcessEvent(event);
    EXPECT_EQ(seen, 1);
}

// The focus or the pointer capture going to a window outside the popup closes it; to the popup or a
// window in it keeps it. A top-level window's new size closes it, the popup's own does not.
TEST(TransientWindow, FocusCaptureAndSizesOutsideClose)
{
    Scene s;
    enum Kind { Focus, Capture, Size };
    const struct
    {
        const char* name;
        Kind kind;
        bool inside;
        bool closes;
    } cases[] = {
        { "focus inside", Focus, true, false },
        { "focus on the popup", Focus, false, false },
        { "focus outside", Focus, true, true },
        { "capture inside", Capture, true, false },
        { "capture outside", Capture, true, true },
        { "the popup's size", Size, false, false },
        { "the frame's size", Size, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.show();
        ASSERT_TRUE(s.popup->IsShown());
        const int before = s.dismissed;
        wxWindow* target = s.popup;
        if (c.kind == Size)
            target = c.inside ? static_cast<wxWindow*>(s.frame) : s.popup;
        else if (c.closes)
            target = s.other;
        else if (c.inside)
            target = s.inside;
        if (c.kind == Focus) {
            wxFocusEvent event(wxEVT_SET_FOCUS);
            event.SetEventObject(target);
            EXPECT_EQ(TransientWindow::filterEvent(s.popup, event), -1);
        } else if (c.kind == Capture) {
            wxMouseCaptureChangedEvent event;
            event.SetEventObject(target);
            EXPECT_EQ(TransientWindow::filterEvent(s.popup, event), -1);
        } else {
            wxSizeEvent event(wxSize(300, 200));
            event.SetEventObject(target);
            EXPECT_EQ(TransientWindow::filterEvent(s.popup, event), -1);
        }
        EXPECT_EQ(!s.popup->IsShown(), c.closes);
        EXPECT_EQ(s.dismissed - before, c.closes ? 1 : 0);
        if (s.popup->IsShown())
            s.popup->dismiss();
    }
}

} // namespace
