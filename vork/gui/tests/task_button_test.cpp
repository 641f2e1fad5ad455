// The canvas's layers and the task button: its size rule, its faces (golden images), clicks and keys.
#include "vork/gui/canvas.h"
#include "vork/gui/task_button.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

namespace {

using namespace vork::gui::wx;
using vork::String;
using vork::gui::wx::testing::compareGolden;
using vork::gui::wx::testing::focusForTyping;
using vork::gui::wx::testing::saveScreenshot;

// Calls the canvas directly instead of waiting for a paint event, so each call counts as exactly
// one paint and the frame need not be shown. The inner block releases the bitmap from its DC
// before it is converted.
wxImage renderOf(Canvas& canvas)
{
    const wxSize size = canvas.window()->GetClientSize();
    wxBitmap target(size.x, size.y, 24);
    {
        wxMemoryDC dc(target);
        canvas.render(dc);
    }
    return target.ConvertToImage();
}

// Paints the whole buffer through a DC that ends with the function, so the canvas gets the bitmap
// back with no DC holding it.
void fill(BitmapBuffer& buffer, const wxColour& colour)
{
    wxMemoryDC dc(buffer.bitmap());
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
}

TEST(Canvas, BackgroundIsDrawnOnlyWhenDirty)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "canvas");
    auto* window = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(40, 30));
    Canvas canvas;
    int drawn = 0;
    canvas.attach(window, [&](BitmapBuffer& b) {
        ++drawn;
        // The buffer already has the client's width when the layer is called; a layer need not
        // size it first.
        EXPECT_EQ(b.width(), window->GetClientSize().x);
        fill(b, wxColour(200, 10, 10));
    });
    wxImage first = renderOf(canvas);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(wxColour(first.GetRed(5, 5), first.GetGreen(5, 5), first.GetBlue(5, 5)), wxColour(200, 10, 10));
    // invalidate asks for a repaint but keeps the cached background, whereas invalidateAll below
    // makes the background stale as well. The count therefore goes 1, 1, 2, and then 3 after the
    // resize.
    canvas.invalidate();
    renderOf(canvas);
    EXPECT_EQ(drawn, 1); // from the cached bitmap
    canvas.invalidateAll();
    renderOf(canvas);
    EXPECT_EQ(drawn, 2);
    // a resize draws the background once, however many paints follow
    window->SetSize(50, 35);
    renderOf(canvas);
    renderOf(canvas);
    renderOf(canvas);
    EXPECT_EQ(drawn, 3);
    frame->Destroy();
}

TEST(Canvas, OverlayOverACopyOfTheBackground)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "canvas");
    auto* window = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(20, 20));
    Canvas canvas;
    int backgrounds = 0, overlays = 0;
    // Captured by reference, so moving it between two paints moves the square the overlay draws.
    wxPoint spot(2, 2);
    canvas.attach(
        window,
        [&](BitmapBuffer& b) {
            ++backgrounds;
            fill(b, wxColour(0, 0, 200));
        },
        [&](BitmapBuffer& b) {
            ++overlays;
            wxMemoryDC dc(b.bitmap());
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(250, 250, 0)));
            // A 3 by 3 square: at (2, 2) it covers 2 to 4 each way, so (3, 3) is its centre. At
            // (10, 10) it covers 10 to 12, with the centre at (11, 11).
            dc.DrawRectangle(spot.x, spot.y, 3, 3);
        });
    wxImage one = renderOf(canvas);
    EXPECT_EQ(one.GetRed(3, 3), 250);
    spot = wxPoint(10, 10);
    // Enough to run the overlay again, and it starts from a fresh copy of the cached background.
    // Without that copy the square from the first paint would remain in the picture.
    canvas.invalidate();
    wxImage two = renderOf(canvas);
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(overlays, 2);
    EXPECT_EQ(two.GetRed(11, 11), 250);
    EXPECT_EQ(two.GetBlue(3, 3), 200); // the old spot was covered by the background copy
    EXPECT_EQ(two.GetRed(3, 3), 0);
    frame->Destroy();
}

TEST(Canvas, EmptyWindowPaintsNothingAndKeepsItsDirtyArea)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "canvas");
    auto* window = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(20, 20));
    Canvas canvas;
    int drawn = 0;
    // The background function is left empty, so a canvas may have an overlay alone.
    canvas.attach(window, {}, [&](BitmapBuffer&) { ++drawn; });
    window->SetSize(0, 20);
    canvas.invalidate();
    const wxRect dirty = canvas.dirtyRect();
    // A target of its own rather than renderOf, which would make a bitmap of the client's size,
    // and that is zero wide here.
    wxBitmap target(4, 4, 24);
    wxMemoryDC dc(target);
    canvas.render(dc);
    EXPECT_EQ(drawn, 0);
    // A paint that could draw nothing must not use up the dirty area, or the repaint would be lost
    // once the window has a size again.
    EXPECT_EQ(canvas.dirtyRect(), dirty);
    frame->Destroy();
}

// A layer that draws a smaller picture than the client leaves the rest in the window's colour.
TEST(Canvas, UncoveredClientAreaTakesTheWindowColour)
{
    struct Case
    {
        int width, height;
    };
    const wxColour drawn(200, 10, 10);
    const wxColour back(10, 180, 20);
    // In the 20 by 16 client these leave a strip at the right and one below, then only the one
    // below, then only the one at the right.
    for (const Case c : { Case { 12, 8 }, Case { 20, 8 }, Case { 12, 16 } }) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "canvas");
        auto* window = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(20, 16));
        window->SetBackgroundColour(back);
        Canvas canvas;
        canvas.attach(window, [&](BitmapBuffer& b) {
            // Makes the buffer smaller than the client. The rectangle drawn next has the client's
            // full size and is cut off at the buffer's edge.
            b.ensureSize(c.width, c.height, 24);
            wxMemoryDC dc(b.bitmap());
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(drawn));
            dc.DrawRectangle(0, 0, 20, 16);
        });
        const wxImage image = renderOf(canvas);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) {
                const wxColour expected = x < c.width && y < c.height ? drawn : back;
                // An assertion, so a wrong picture is reported once, at its first bad pixel, and
                // not up to 320 times.
                ASSERT_EQ(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), expected)
                    << x << "," << y;
            }
        frame->Destroy();
    }
}

TaskButton::Content content(const String& title, const String& description = String(),
    const String& note = String(), const Icon& icon = Icon())
{
    TaskButton::Content c;
    c.title = title;
    c.description = description;
    c.note = note;
    c.icon = icon;
    return c;
}

// A plain 16 by 16 square; the size test counts on that width when it works out what an icon adds.
Icon squareIcon()
{
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), 40, 160, 40);
    return IconSourceScaled::create(wxBitmap(image));
}

TEST(TaskButton, SizeRule)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "task button");
    auto* plain = new TaskButton(frame, 5039, content("Replace the file"));
    // The expected sizes are measured here with the button's fonts instead of being written down,
    // so the test follows the fonts of the machine it runs on.
    wxScreenDC dc;
    wxFont title(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
    dc.SetFont(title);
    const wxSize t = dc.GetTextExtent("Replace the file");
    // With a title of 100 by 20 and a character height of 20, this gives 10 + 100 + 42 = 152 wide
    // and 10 + 20 + 10 = 40 high.
    EXPECT_EQ(plain->GetMinSize(), wxSize(10 + t.x + 42, 10 + t.y + dc.GetCharHeight() / 2));

    auto* described = new TaskButton(frame, 5032, content("Keep", "first\n\nthird"));
    // The description is split at each line break, and an empty line in the middle is kept,
    // because it takes up height.
    EXPECT_EQ(described->descriptionLines(), (std::vector<String> { "first", "", "third" }));
    wxFont small = title;
    small.SetPointSize(9);
    dc.SetFont(small);
    wxCoord dw, dh, line;
    dc.GetMultiLineTextExtent("first\n\nthird", &dw, &dh, &line);
    dc.SetFont(title);
    const wxSize k = dc.GetTextExtent("Keep");
    // GetCharHeight answers for the font selected at the time, so the small font has to be back in
    // the DC before the expected height is worked out.
    dc.SetFont(small);
    // The wider of title and description decides. With a title of 40 by 20, a description of 60 by
    // 45 and a small character height of 15, the width is 10 + max(82, 84) = 94. The height is 10
    // + 20 + 5 + 45 + 7 = 87, the half height being rounded down.
    EXPECT_EQ(described->GetMinSize(),
        wxSize(10 + std::max(k.x + 42, dw + 24), 10 + k.y + 5 + dh + dc.GetCharHeight() / 2));

    // the note has a line of its own and is as wide as it needs; an icon adds its width and 5
    const String longNote = "a long note that is wider than the title and the description";
    auto* noted = new TaskButton(frame, 5033, content("Keep", "first\n\nthird", longNote));
    wxFont noteFont = small;
    dc.SetFont(noteFont);
    wxCoord nw, nh;
    dc.GetMultiLineTextExtent(longNote, &nw, &nh);
    dc.SetFont(small);
    // The note joins the contest for the width with the same 24 extra as the description, and adds
    // just its own height to that of the described button.
    EXPECT_EQ(noted->GetMinSize(),
        wxSize(10 + std::max({ k.x + 42, dw + 24, nw + 24 }), described->GetMinSize().y + nh));
    // the note's last row of pixels lies inside the button: nothing is cut
    EXPECT_GE(noted->GetMinSize().y, 5 + k.y + 5 + dh + 5 + nh);
    auto* iconed = new TaskButton(frame, 5034, content("Keep", "first\n\nthird", String(), squareIcon()));
    // The icon's width is added after the widest text has been chosen, so it counts whichever text
    // won.
    EXPECT_EQ(iconed->GetMinSize().x, described->GetMinSize().x + 16 + 5);
    frame->Destroy();
}

// Sends the enter or leave event straight to the button, so the hover state changes at once and
// does not depend on where the real pointer is.
void hover(TaskButton* button, bool on)
{
    wxMouseEvent event(on ? wxEVT_ENTER_WINDOW : wxEVT_LEAVE_WINDOW);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

TEST(TaskButton, Faces)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "task button faces", wxPoint(50, 50), wxSize(420, 300));
    auto* button = new TaskButton(frame, 5032,
        content("Keep both files", "The copied file will be called\n\"gauges (1).xml\".", "Note"));
    button->SetPosition(wxPoint(10, 10));
    auto* other = new TaskButton(frame, 5039, content("Replace", String(), String(), squareIcon()));
    other->SetPosition(wxPoint(10, 150));
    // the frame's border colour at the middle of the top edge, by state
    auto edge = [](const wxImage& image) {
        const int x = image.GetWidth() / 2;
        return wxColour(image.GetRed(x, 0), image.GetGreen(x, 0), image.GetBlue(x, 0));
    };
    EXPECT_FALSE(button->hover());
    wxImage plain = renderOf(button->canvas());
    EXPECT_EQ(compareGolden(plain, "task_button_plain.png"), "");
    EXPECT_EQ(edge(plain), *wxWHITE); // no frame
    // The test does not invalidate the canvas itself; the button has to do so when the pointer
    // enters or leaves, or the next render would repeat the old face.
    hover(button, true);
    EXPECT_TRUE(button->hover());
    wxImage hovered = renderOf(button->canvas());
    EXPECT_EQ(compareGolden(hovered, "task_button_hover.png"), "");
    EXPECT_EQ(edge(hovered), wxColour(0xB9, 0xD7, 0xFC));
    hover(button, false);
    ASSERT_TRUE(focusForTyping(other));
    hover(other, false); // the pointer went over it on the way
    wxImage focused = renderOf(other->canvas());
    EXPECT_EQ(compareGolden(focused, "task_button_focused_icon.png"), "");
    EXPECT_EQ(edge(focused), wxColour(0xDA, 0xDA, 0xDA));
    hover(other, true);
    wxImage both = renderOf(other->canvas());
    EXPECT_EQ(compareGolden(both, "task_button_focused_hover_icon.png"), "");
    EXPECT_EQ(edge(both), wxColour(0x7D, 0xA2, 0xCE));
    saveScreenshot(frame, "task-buttons");
    frame->Destroy();
}

// In the dark theme a hovered or focused button gets a frame: the shadow colour when only hovered,
// the highlight when focused; filled with the shadow colour under the pointer, the face colour else.
TEST(TaskButton, DarkFacesByState)
{
    // Must come first and last for the whole test, since the colours read below and the faces
    // drawn later both depend on the theme in force.
    vork::gui::wx::testing::ThemeScope dark(1);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dark task buttons", wxPoint(50, 50), wxSize(420, 300));
    auto* button = new TaskButton(frame, 5032, content("Keep both files"));
    button->SetPosition(wxPoint(10, 10));
    auto* other = new TaskButton(frame, 5039, content("Replace"));
    other->SetPosition(wxPoint(10, 150));
    frame->Show();
    const wxColour shadow = SmartColour(wxSYS_COLOUR_BTNSHADOW).colour();
    const wxColour highlight = SmartColour(wxSYS_COLOUR_HIGHLIGHT).colour();
    const wxColour face = SmartColour(wxSYS_COLOUR_BTNFACE).colour();
    const wxColour workspace = SmartColour(wxSYS_COLOUR_APPWORKSPACE).colour();
    // The rows of the table differ only by these colours, so equal ones would let a wrong state
    // pass.
    ASSERT_NE(shadow, highlight);
    ASSERT_NE(shadow, face);
    auto at = [](const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    struct Case
    {
        const char* name;
        bool focus, hovered;
        wxColour edge, fill;
    };
    // The plain row has the same colour for edge and fill, which means no frame is drawn. In the
    // other rows the focus decides the edge when present, and the pointer decides the fill.
    const Case cases[] = {
        { "plain", false, false, workspace, workspace },
        { "hovered", false, true, shadow, shadow },
        { "focused", true, false, highlight, face },
        { "focused and hovered", true, true, highlight, shadow },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.focus) {
            ASSERT_TRUE(focusForTyping(button));
        } else {
            // An unfocused state is reached by giving the focus to the other button.
            ASSERT_TRUE(focusForTyping(other));
        }
        // Set after the focus step, because that step can move the pointer across the buttons and
        // change the hover state.
        hover(button, c.hovered);
        button->canvas().invalidateAll();
        const wxImage image = renderOf(button->canvas());
        const int w = image.GetWidth();
        const int h = image.GetHeight();
        EXPECT_EQ(at(image, w / 2, 0), c.edge);
        EXPECT_EQ(at(image, 0, h / 2), c.edge);
        // Three pixels in from the bottom right corner: past the frame, so it shows the fill.
        EXPECT_EQ(at(image, w - 3, h - 3), c.fill);
    }
    frame->Destroy();
}

TEST(TaskButton, ClicksAndKeys)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "task button clicks", wxPoint(50, 50), wxSize(300, 200));
    auto* button = new TaskButton(frame, 5039, content("Replace"));
    button->SetPosition(wxPoint(20, 20));
    int events = 0;
    // A button's command event travels up to its parent, so the frame can count it. The id check
    // keeps other buttons' events out of the count.
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        if (e.GetId() == 5039)
            ++events;
    });
    ASSERT_TRUE(focusForTyping(button));
    wxUIActionSimulator sim;
    const wxRect r = button->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    sim.MouseClick();
    // Simulated input arrives through the event loop, so the count is awaited. Waiting for exactly
    // 1, and later 2, also fails if one action sends two events.
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return events == 1; }));
    sim.Char(WXK_SPACE);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return events == 2; }));
    // with a receiver the signal takes the click
    int signalled = 0;
    button->clicked.connect(nullptr, [&] { ++signalled; });
    // SendClick runs the receiver before it returns, so nothing has to be pumped. The event count
    // stays at 2: once the signal has a receiver, no wxEVT_BUTTON reaches the frame.
    button->SendClick();
    EXPECT_EQ(signalled, 1);
    EXPECT_EQ(events, 2);
    frame->Destroy();
}

} // namespace
