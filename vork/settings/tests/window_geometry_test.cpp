// Window geometry text: written from live frames, restored by a table of texts, the normal rectangle
// of a maximized frame, and the settings property over a frame.
#include "vork/settings/gui/window_geometry.h"

#include "testing/testsupport.h"
#include "vork/settings/settings_property.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

using vork::String;

// A frame whose maximized state the test sets: without a window manager the toolkit never reports
// one of its own.
class StateFrame : public wxFrame
{
public:
    StateFrame()
        : wxFrame(nullptr, wxID_ANY, "geometry", wxPoint(40, 50), wxSize(320, 240))
    {
    }
    bool IsMaximized() const override { return maximized; }
    bool IsIconized() const override { return iconized; }
    void Maximize(bool on = true) override
    {
        ++maximizeCalls;
        maximized = on;
    }
    bool maximized = false;
    bool iconized = false;
    int maximizeCalls = 0;
};

/// A tracked frame moved from its first place to a normal rectangle of 60,70 330x250.
StateFrame* movedTrackedFrame()
{
    auto* frame = new StateFrame;
    frame->SetSize(wxRect(40, 50, 320, 240));
    vork::trackNormalGeometry(frame);
    frame->SetSize(wxRect(60, 70, 330, 250));
    qor::testing::pumpFor(20);
    return frame;
}

TEST(WindowGeometry, TextOfAFrameAndOfAChild)
{
    auto* frame = new StateFrame;
    frame->SetSize(wxRect(40, 50, 320, 240));
    auto* child = new wxPanel(frame, wxID_ANY, wxPoint(7, 8), wxSize(30, 20));
    EXPECT_EQ(vork::windowGeometryText(frame), String("40,50,320,240,0,0,0"));
    EXPECT_EQ(vork::windowGeometryText(child), String("7,8,30,20,0,0,0"));
    // no record of the normal rectangle: the placement is unknown
    frame->maximized = true;
    EXPECT_EQ(vork::windowGeometryText(frame), String("0,0,-1,-1,0,0,1"));
    frame->Destroy();
}

TEST(WindowGeometry, RestoreTable)
{
    ASSERT_GE(wxDisplay::GetCount(), 1u);
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxRect start(40, 50, 320, 240);
    struct Case
    {
        const char* name;
        String text;
        bool result;
        wxRect expected;
        int maximizeCalls;
    };
    const String leftOfEverything = String::number(area.x - 1000) + String(",20,300,200,0,0,0");
    const Case cases[] = {
        { "empty text", String(), false, start, 0 },
        { "full text, maximized", String("10,20,800,600,0,0,1"), true, wxRect(10, 20, 800, 600), 1 },
        { "not maximized", String("12,22,300,200,0,0,0"), true, wxRect(12, 22, 300, 200), 0 },
        { "only four fields", String("12,22,300,200"), true, wxRect(12, 22, 300, 200), 0 },
        { "only x and y", String("10,20"), true, start, 0 },
        { "zero width overlaps nothing", String("10,20,0,600,0,0,0"), true, start, 0 },
        { "negative height", String("10,20,300,-5,0,0,0"), true, start, 0 },
        { "maximized without a rectangle", String("0,0,-1,-1,0,0,1"), true, start, 1 },
        { "left of every display", leftOfEverything, true, start, 0 },
        { "unreadable x reads as 0", String("x,20,300,200,0,0,0"), true, wxRect(0, 20, 300, 200), 0 },
        { "unreadable width reads as 0", String("10,20,w,200,0,0,0"), true, start, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new StateFrame;
        frame->SetSize(start);
        EXPECT_EQ(vork::restoreWindowGeometry(frame, c.text), c.result);
        EXPECT_EQ(frame->GetRect(), c.expected);
        EXPECT_EQ(frame->maximizeCalls, c.maximizeCalls);
        frame->Destroy();
    }
}

TEST(WindowGeometry, ChildWindowsAreNotMoved)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "geometry");
    auto* child = new wxPanel(frame, wxID_ANY, wxPoint(7, 8), wxSize(30, 20));
    // a text that would maximize a top-level window leaves a child alone too
    for (const char* text : { "100,100,50,50,0,0,0", "100,100,50,50,0,0,1", "-1,-1,-1,-1,0,0,1" }) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(vork::restoreWindowGeometry(child, text));
        EXPECT_EQ(child->GetRect(), wxRect(7, 8, 30, 20));
    }
    EXPECT_FALSE(frame->IsMaximized());
    frame->Destroy();
}

TEST(WindowGeometry, MaximizedFrameKeepsItsNormalRectangle)
{
    StateFrame* frame = movedTrackedFrame();
    frame->maximized = true;
    frame->SetSize(wxRect(0, 0, 900, 700));
    qor::testing::pumpFor(20);
    const String text = vork::windowGeometryText(frame);
    EXPECT_EQ(text, String("60,70,330,250,0,0,1"));

    // restoring and then leaving the maximized state gives the old size back
    auto* other = new StateFrame;
    vork::restoreWindowGeometry(other, text);
    EXPECT_EQ(other->maximizeCalls, 1);
    other->Maximize(false);
    EXPECT_EQ(other->GetRect(), wxRect(60, 70, 330, 250));
    frame->Destroy();
    other->Destroy();
}

// An iconized frame is stored at its normal rectangle with its iconized flag set; reading the text
// back places it there, not iconized.
TEST(WindowGeometry, AnIconizedFrameKeepsItsNormalRectangle)
{
    StateFrame* frame = movedTrackedFrame();
    frame->iconized = true;
    const String text = vork::windowGeometryText(frame);
    EXPECT_EQ(text, String("60,70,330,250,0,1,0"));
    auto* other = new StateFrame;
    EXPECT_TRUE(vork::restoreWindowGeometry(other, text));
    EXPECT_EQ(other->GetRect(), wxRect(60, 70, 330, 250));
    EXPECT_EQ(other->maximizeCalls, 0);
    frame->Destroy();
    other->Destroy();
}

// A size event may come before the window says it is maximized: the maximize event then takes the
// rectangle before that size back as the normal one, but only while the window still has that size.
TEST(WindowGeometry, TheMaximizeEventUndoesASizeThatCameFirst)
{
    for (const bool resizedAgain : { false, true }) {
        SCOPED_TRACE(resizedAgain ? "resized before the event" : "the event right after");
        StateFrame* frame = movedTrackedFrame();
        frame->SetSize(wxRect(0, 0, 900, 700)); // the maximized size, not yet reported as such
        qor::testing::pumpFor(20);
        frame->maximized = true;
        wxMaximizeEvent event(frame->GetId());
        event.SetEventObject(frame);
        if (resizedAgain) {
            frame->maximized = false;
            frame->SetSize(wxRect(0, 0, 910, 710));
            qor::testing::pumpFor(20);
            frame->maximized = true;
            frame->SetSize(wxRect(0, 0, 900, 700)); // not recorded while maximized
        }
        frame->ProcessWindowEvent(event);
        EXPECT_EQ(vork::windowGeometryText(frame),
            resizedAgain ? String("0,0,910,710,0,0,1") : String("60,70,330,250,0,0,1"));
        frame->Destroy();
    }
}

// A dialog's text is its client size; restored, it takes that size and moves only to a place where
// it shows whole on a display, never to the screen's corner that a dialog the toolkit never placed
// reports; hasKeptPlace says whether it moved.
TEST(WindowGeometry, DialogsKeepTheirClientSizeAndOnlyAKeepablePlace)
{
    ASSERT_GE(wxDisplay::GetCount(), 1u);
    const wxRect area = wxDisplay(0u).GetClientArea();
    auto text = [](int x, int y) { return String::number(x) + "," + String::number(y) + ",200,100,0,0,0"; };
    const struct
    {
        const char* name;
        String text;
        bool kept;
    } cases[] = {
        { "on the display", text(area.x + 30, area.y + 40), true },
        { "at the display's far corner", text(area.GetRight() + 1 - 200, area.GetBottom() + 1 - 100), true },
        { "the screen's corner", text(0, 0), false },
        { "left of every display", text(area.x - 2000, 40), false },
        { "partly off the right edge", text(area.GetRight() - 100, area.y + 40), false },
        { "partly off the bottom edge", text(area.x + 30, area.GetBottom() - 50), false },
        { "partly above the display", text(area.x + 30, area.y - 20), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new wxDialog(nullptr, wxID_ANY, "geometry", wxPoint(5, 6), wxSize(150, 90));
        EXPECT_FALSE(vork::hasKeptPlace(dialog));
        EXPECT_TRUE(vork::restoreWindowGeometry(dialog, c.text));
        EXPECT_EQ(dialog->GetClientSize(), wxSize(200, 100));
        const std::vector<String> parts = vork::splitCommaList(c.text);
        const wxPoint stored(parts[0].toInt(), parts[1].toInt());
        EXPECT_EQ(dialog->GetPosition(), c.kept ? stored : wxPoint(5, 6));
        EXPECT_EQ(vork::hasKeptPlace(dialog), c.kept);
        // a later text without a keepable place takes the mark back
        vork::restoreWindowGeometry(dialog, text(0, 0));
        EXPECT_FALSE(vork::hasKeptPlace(dialog));
        dialog->Destroy();
    }
}

// The mark of a kept place goes with its dialog.
TEST(WindowGeometry, AKeptPlaceGoesWithItsDialog)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "geometry", wxPoint(5, 6), wxSize(150, 90));
    const wxWindow* const address = dialog;
    vork::restoreWindowGeometry(dialog, String::number(area.x + 30) + "," + String::number(area.y + 40) + ",200,100,0,0,0");
    ASSERT_TRUE(vork::hasKeptPlace(dialog));
    delete dialog;
    EXPECT_FALSE(vork::hasKeptPlace(address));
}

TEST(WindowGeometry, KeepablePlaces)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    EXPECT_TRUE(vork::isKeepablePlace(area.x + 1, area.y, 100, 50));
    EXPECT_TRUE(vork::isKeepablePlace(area.x + 10, area.y + 10, area.width - 10, area.height - 10));
    EXPECT_FALSE(vork::isKeepablePlace(0, 0, 100, 50));
    EXPECT_FALSE(vork::isKeepablePlace(area.x + 10, area.y + 10, area.width, 50));
    EXPECT_FALSE(vork::isKeepablePlace(area.x - 1, area.y + 10, 100, 50));
    EXPECT_FALSE(vork::isKeepablePlace(5000, 4000, 100, 50));
}

// Tracking a second time, even while maximized, keeps the normal rectangle seen so far; a null
// window is ignored.
TEST(WindowGeometry, TrackingAgainKeepsTheNormalRectangle)
{
    StateFrame* frame = movedTrackedFrame();
    vork::trackNormalGeometry(frame);
    EXPECT_EQ(vork::windowGeometryText(frame), String("60,70,330,250,0,0,0"));
    frame->maximized = true;
    frame->SetSize(wxRect(0, 0, 900, 700));
    qor::testing::pumpFor(20);
    vork::trackNormalGeometry(frame);
    EXPECT_EQ(vork::windowGeometryText(frame), String("60,70,330,250,0,0,1"));
    frame->maximized = false;
    frame->SetSize(wxRect(61, 71, 331, 251));
    qor::testing::pumpFor(20);
    frame->maximized = true;
    EXPECT_EQ(vork::windowGeometryText(frame), String("61,71,331,251,0,0,1"));
    frame->Destroy();
    vork::trackNormalGeometry(nullptr);
}

TEST(WindowGeometry, SettingsPropertyOverAFrame)
{
    auto* frame = new StateFrame;
    frame->SetSize(wxRect(40, 50, 320, 240));
    auto property = vork::SettingsPropertyLambda::create("window/main", frame);
    EXPECT_EQ(property->key(), String("window/main"));
    EXPECT_EQ(property->value().type(), vork::Variant::Type::String);
    EXPECT_EQ(property->value().toString(), String("40,50,320,240,0,0,0"));
    property->apply(vork::Variant(String("30,35,310,230,0,0,0")));
    EXPECT_EQ(frame->GetRect(), wxRect(30, 35, 310, 230));
    delete frame;
    EXPECT_FALSE(property->value().isValid());
    property->apply(vork::Variant(String("1,2,300,200,0,0,0"))); // nothing to restore
}

} // namespace
