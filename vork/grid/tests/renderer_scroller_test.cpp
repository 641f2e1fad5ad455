// Renderer measurements and check-box placement; the auto-scroller's directions and intervals.
#include "vork/grid/auto_scroller.h"
#include "vork/grid/cell_renderer.h"
#include "vork/grid/tests/test_grid.h"
#include "vork/widgets/dpi.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace vork::gui::wx::testing {
namespace {

TEST(CellRenderers, PreferredSizes)
{
    GridFrame f;
    const int charHeight = f.grid->GetCharHeight();
    AbstractBitmapGridCellRenderer tall;
    tall.setMinimumHeight(charHeight + 20);
    EXPECT_EQ(tall.preferredHeight(*f.grid), charHeight + 20);
    AbstractBitmapGridCellRenderer plain;
    EXPECT_EQ(plain.preferredHeight(*f.grid), charHeight + 4);

    wxBitmap target(50, 20);
    wxMemoryDC dc(target);
    dc.SetFont(f.grid->GetFont());
    GridCellPaintContext c(f.grid, dc, wxRect(0, 0, 100, 20), 0, 0, 0);
    c.text = "abc";
    BasicGridCellRenderer basic;
    const int textWidth = basic.preferredWidth(c);
    EXPECT_EQ(textWidth, dc.GetTextExtent("abc").x + 2 * 5 + 2 * 2);
    struct Case
    {
        int bitmapWidth;
        int extra;
    };
    for (const Case& k : { Case { 20, 16 + 4 }, Case { 12, 16 } }) {
        SCOPED_TRACE(k.bitmapWidth);
        BitmapGridCellRenderer icons;
        icons.setIconColumnWidth(16);
        static int width;
        width = k.bitmapWidth;
        icons.bitmapOf = [](void*, GridCellPaintContext&, wxBitmap& b) { b = wxBitmap(width, 8); };
        EXPECT_EQ(icons.preferredWidth(c), textWidth + k.extra);
    }
}

// The icon sits just inside the left margin, or right of the text area when asked, after a check
// box when there is one; the text area is what the icon leaves.
TEST(CellRenderers, IconPlacementBesideTheText)
{
    GridFrame f;
    const int s = static_cast<int>(dpiScale(f.grid, 5));
    const int box = checkBoxSize(f.grid).x + 2 * s;
    struct Case
    {
        const char* name;
        bool onRight;
        int state;
        int iconX; // first column of the icon
        int textX;
        int textWidth;
    };
    // a 100 x 20 cell, margins of 2, an 8 x 8 icon
    const Case cases[] = {
        { "left", false, 0, 2, 12, 86 },
        { "right", true, 0, 87, 2, 86 },
        { "left after a check box", false, CellCheckable, 2 + box, 12 + box, 86 - box },
        { "right with a check box", true, CellCheckable, 87, 2 + box, 86 - box },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxBitmap target(100, 20, 24);
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        TemplateGridCellRenderer<BitmapGridCellRenderPolicy> r;
        wxBitmap icon(8, 8, 24);
        {
            wxMemoryDC idc(icon);
            idc.SetBackground(*wxRED_BRUSH);
            idc.Clear();
        }
        r.policy.bitmap = icon;
        r.policy.iconOnRight = c.onRight;
        GridCellPaintContext paint(f.grid, dc, wxRect(0, 0, 100, 20), 0, 0, c.state);
        paint.background = *wxWHITE;
        paint.foreground = *wxBLACK;
        r.paintParts(paint, 1 | 2);
        EXPECT_EQ(paint.contentRect.x, c.textX);
        EXPECT_EQ(paint.contentRect.width, c.textWidth);
        dc.SelectObject(wxNullBitmap);
        const wxImage image = target.ConvertToImage();
        std::vector<int> red;
        for (int x = 0; x < 100; ++x)
            if (image.GetRed(x, 10) == 255 && image.GetGreen(x, 10) == 0 && image.GetBlue(x, 10) == 0)
                red.push_back(x);
        ASSERT_EQ(red.size(), 8u);
        EXPECT_EQ(red.front(), c.iconX);
        EXPECT_EQ(red.back(), c.iconX + 7);
    }
}

// The room a cell's content asks for: the text and the margins, plus the icon and a margin beside it,
// or the colour swatch and a margin when it is shown.
TEST(CellRenderers, ContentSizes)
{
    GridFrame f;
    wxBitmap target(50, 20);
    wxMemoryDC dc(target);
    dc.SetFont(f.grid->GetFont());
    GridCellPaintContext c(f.grid, dc, wxRect(0, 0, 100, 20), 0, 0, 0);
    c.text = "abc\nde";
    const wxSize text = dc.GetMultiLineTextExtent(c.text);
    ASSERT_GT(text.y, 10);

    BasicGridCellRenderer basic;
    basic.policy.marginX = 3;
    basic.policy.marginY = 4;
    EXPECT_EQ(basic.contentSize(c), wxSize(text.x + 6, text.y + 8));

    struct BitmapCase
    {
        int width, height;
        wxSize size;
    };
    const BitmapCase bitmaps[] = {
        { 0, 0, wxSize(text.x + 4, text.y + 4) }, // no bitmap
        { 9, 5, wxSize(text.x + 4 + 9 + 2, text.y + 4) },
        { 9, text.y + 30, wxSize(text.x + 4 + 9 + 2, text.y + 30) },
    };
    for (const BitmapCase& b : bitmaps) {
        SCOPED_TRACE(b.width);
        TemplateGridCellRenderer<BitmapGridCellRenderPolicy> r;
        if (b.width > 0)
            r.policy.bitmap = wxBitmap(b.width, b.height, 24);
        EXPECT_EQ(r.contentSize(c), b.size);
    }

    ColourGridCellRenderer colours;
    colours.policy.marginX = 3;
    EXPECT_EQ(colours.contentSize(c), wxSize(text.x + 6 + 3 + 20, text.y + 4));
    ColourGridCellRenderer hidden(nullptr, [](void*, GridCellPaintContext&, std::uint32_t&, bool& show) { show = false; });
    EXPECT_EQ(hidden.contentSize(c), wxSize(text.x + 4, text.y + 4));
}

// The swatch fills the 20 pixels after the left margin; the text starts a margin after it. A cell
// whose colour is hidden has no swatch.
TEST(CellRenderers, ColourSwatchBeforeTheText)
{
    GridFrame f;
    for (const bool show : { true, false }) {
        SCOPED_TRACE(show);
        wxBitmap target(100, 20, 24);
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        ColourGridCellRenderer r;
        r.policy.defaultColour = 0x0000FFu; // red
        if (!show)
            r.setColourOf(nullptr, [](void*, GridCellPaintContext&, std::uint32_t&, bool& on) { on = false; });
        GridCellPaintContext paint(f.grid, dc, wxRect(0, 0, 100, 20), 0, 0, 0);
        paint.background = *wxWHITE;
        paint.foreground = *wxBLACK;
        r.paintParts(paint, 1 | 2);
        EXPECT_EQ(paint.contentRect.x, show ? 2 + 2 + 20 : 2);
        EXPECT_EQ(paint.contentRect.width, show ? 96 - 22 : 96);
        dc.SelectObject(wxNullBitmap);
        const wxImage image = target.ConvertToImage();
        std::vector<int> red;
        for (int x = 0; x < 100; ++x)
            if (image.GetRed(x, 10) == 255 && image.GetGreen(x, 10) == 0 && image.GetBlue(x, 10) == 0)
                red.push_back(x);
        if (show) {
            ASSERT_FALSE(red.empty());
            EXPECT_EQ(red.front(), 3); // inside the outline at 2
            EXPECT_EQ(red.back(), 20);
        } else {
            EXPECT_TRUE(red.empty());
        }
    }
}

// The content of a bitmap renderer's cell leaves out the icon column and the padding on each side.
TEST(CellRenderers, BitmapRendererContentLeavesIconColumnAndPadding)
{
    GridFrame f;
    wxBitmap target(50, 20);
    wxMemoryDC dc(target);
    AbstractBitmapGridCellRenderer r;
    r.setIconColumnWidth(16);
    r.paddingLeft = 3;
    r.paddingTop = 2;
    r.paddingRight = 5;
    r.paddingBottom = 7;
    GridCellPaintContext c(f.grid, dc, wxRect(10, 20, 100, 30), 0, 0, 0);
    const wxRect expected(10 + 16 + 3, 20 + 2, 100 - 16 - 3 - 5, 30 - 2 - 7);
    EXPECT_EQ(r.contentRect(c), expected);
    EXPECT_EQ(c.cellRect, expected);
    EXPECT_EQ(c.contentRect, expected);
}

// A bitmap renderer draws the bitmap its function gives, with or without an object for it.
TEST(CellRenderers, BitmapFunctionWithoutAnObjectDrawsItsBitmap)
{
    GridFrame f;
    f.grid->setTable(1, 1);
    for (const bool withFunction : { true, false }) {
        SCOPED_TRACE(withFunction);
        wxBitmap target(100, 20, 24);
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        BitmapGridCellRenderer r;
        if (withFunction)
            r.bitmapOf = [](void*, GridCellPaintContext&, wxBitmap& b) {
                wxImage image(8, 8);
                image.SetRGB(wxRect(0, 0, 8, 8), 255, 0, 0);
                b = wxBitmap(image);
            };
        GridCellPaintContext paint(f.grid, dc, wxRect(0, 0, 100, 20), 0, 0, 0);
        paint.background = *wxWHITE;
        paint.foreground = *wxBLACK;
        r.paint(paint);
        dc.SelectObject(wxNullBitmap);
        const wxImage image = target.ConvertToImage();
        int red = 0;
        for (int x = 0; x < 100; ++x)
            red += image.GetRed(x, 10) == 255 && image.GetGreen(x, 10) == 0 && image.GetBlue(x, 10) == 0;
        EXPECT_EQ(red, withFunction ? 8 : 0);
    }
}

TEST(CellRenderers, CheckBoxPlacement)
{
    GridFrame f;
    const wxSize box = checkBoxSize(f.grid);
    const wxRect cell(10, 20, 120, 30);
    const wxRect left = defaultCheckBoxRect(cell, CheckBoxQuery { 0, f.grid });
    EXPECT_EQ(left, wxRect(15, 20 + (30 - box.y) / 2, box.x, box.y));
    const wxRect centred = defaultCheckBoxRect(cell, CheckBoxQuery { 1, f.grid });
    EXPECT_EQ(centred, wxRect(10 + (120 - box.x) / 2, 20 + (30 - box.y) / 2, box.x, box.y));
}

TEST(AutoScroller, DirectionsAndIntervals)
{
    GridFrame f(wxSize(200, 200));
    f.settle();
    wxWindow* w = f.grid->viewport();
    const wxPoint origin = w->ClientToScreen(wxPoint(0, 0));
    const wxSize size = w->GetClientSize();
    ASSERT_GE(size.y, 40);
    std::vector<std::pair<int, int>> steps;
    AutoScroller scroller;
    scroller.setCallback(
        [&](const wxPoint&, int orientation, int direction) { steps.emplace_back(orientation, direction); });
    // exactly on the upper threshold: up, every 0.5 s; the first step comes at once
    scroller.update(w, wxPoint(origin.x + size.x / 2, origin.y + 20));
    EXPECT_EQ(scroller.directionY(), -1);
    EXPECT_EQ(scroller.directionX(), 0);
    EXPECT_DOUBLE_EQ(scroller.intervalY(), 0.5);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>> { { wxVERTICAL, -1 } }));
    // ten pixels past the lower threshold: down, e^-5 x 0.45 + 0.05 s
    scroller.update(w, wxPoint(origin.x + size.x / 2, origin.y + size.y - 1 - 20 + 10));
    EXPECT_EQ(scroller.directionY(), 1);
    EXPECT_NEAR(scroller.intervalY(), std::exp(-5.0) * 0.45 + 0.05, 1e-12);
    steps.clear();
    scroller.tickAt(AutoScroller::Clock::now() + std::chrono::milliseconds(60));
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>> { { wxVERTICAL, 1 } }));
    scroller.stop();
    EXPECT_FALSE(scroller.isActive());
    scroller.stop(); // harmless when stopped
}

// Beside the left edge the steps go left, and only sideways while the pointer is level with the
// still band.
TEST(AutoScroller, SidewaysStepsOnlyForTheSideBand)
{
    GridFrame f(wxSize(200, 200));
    f.settle();
    wxWindow* w = f.grid->viewport();
    const wxPoint origin = w->ClientToScreen(wxPoint(0, 0));
    const wxSize size = w->GetClientSize();
    ASSERT_GE(size.x, 60);
    std::vector<std::pair<int, int>> steps;
    AutoScroller scroller;
    scroller.setCallback(
        [&](const wxPoint&, int orientation, int direction) { steps.emplace_back(orientation, direction); });
    scroller.update(w, wxPoint(origin.x + 5, origin.y + size.y / 2));
    EXPECT_EQ(scroller.directionX(), -1);
    EXPECT_EQ(scroller.directionY(), 0);
    steps.clear();
    scroller.tickAt(AutoScroller::Clock::now() + std::chrono::seconds(2));
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>> { { wxHORIZONTAL, -1 } }));
    scroller.update(w, wxPoint(origin.x + size.x - 3, origin.y + size.y / 2));
    EXPECT_EQ(scroller.directionX(), 1);
    steps.clear();
    scroller.tickAt(AutoScroller::Clock::now() + std::chrono::seconds(4));
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>> { { wxHORIZONTAL, 1 } }));
    // in the still middle nothing steps
    scroller.update(w, wxPoint(origin.x + size.x / 2, origin.y + size.y / 2));
    steps.clear();
    scroller.tickAt(AutoScroller::Clock::now() + std::chrono::seconds(6));
    EXPECT_TRUE(steps.empty());
    scroller.stop();
}

// A shown frame with a text of a hundred lines, scrolled to its top.
wxTextCtrl* hundredLinesShown(wxFrame*& frame)
{
    frame = new wxFrame(nullptr, wxID_ANY, "scroll", wxPoint(40, 40), wxSize(300, 200));
    wxString text;
    for (int i = 0; i < 100; ++i)
        text << i << "\n";
    auto* window = new wxTextCtrl(frame, wxID_ANY, text, wxPoint(0, 0), wxSize(200, 120), wxTE_MULTILINE);
    frame->Show();
    qor::testing::pumpUntil([&] { return window->IsShownOnScreen(); });
    window->ShowPosition(0);
    qor::testing::pumpFor(50);
    return window;
}

// Without a callback the window itself scrolls a line per step.
TEST(AutoScroller, WithoutACallbackTheWindowScrolls)
{
    wxFrame* frame = nullptr;
    wxTextCtrl* window = hundredLinesShown(frame);
    auto top = [&] {
        qor::testing::pumpFor(20);
        return window->GetScrollPos(wxVERTICAL);
    };
    ASSERT_EQ(top(), 0);
    AutoScroller scroller;
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    scroller.update(window, wxPoint(origin.x + size.x / 2, origin.y + size.y - 2));
    ASSERT_EQ(scroller.directionY(), 1);
    scroller.tickAt(AutoScroller::Clock::now() + std::chrono::seconds(2));
    const int once = top();
    EXPECT_GT(once, 0);
    scroller.tickAt(AutoScroller::Clock::now() + std::chrono::seconds(4));
    EXPECT_GT(top(), once);
    scroller.stop();
    frame->Destroy();
}

// Without a callback only the lines scroll: in a corner the sideways step has nobody to go to and
// is left out.
TEST(AutoScroller, WithoutACallbackACornerScrollsTheLinesOnly)
{
    wxFrame* frame = nullptr;
    wxTextCtrl* window = hundredLinesShown(frame);
    auto top = [&] {
        qor::testing::pumpFor(20);
        return window->GetScrollPos(wxVERTICAL);
    };
    ASSERT_EQ(top(), 0);
    AutoScroller scroller;
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    EXPECT_NO_THROW(scroller.update(window, wxPoint(origin.x + 2, origin.y + size.y - 2)));
    ASSERT_EQ(scroller.directionY(), 1);
    ASSERT_EQ(scroller.directionX(), -1);
    EXPECT_NO_THROW(scroller.tickAt(AutoScroller::Clock::now() + std::chrono::seconds(2)));
    EXPECT_GT(top(), 0);
    scroller.stop();
    frame->Destroy();
}

TEST(AutoScroller, LowWindowsSplitAtTheMiddle)
{
    GridFrame f(wxSize(200, 30));
    f.settle();
    wxWindow* w = f.grid->viewport();
    const wxPoint origin = w->ClientToScreen(wxPoint(0, 0));
    const int h = w->GetClientSize().y;
    ASSERT_LT(h, 40);
    const int middle = origin.y + static_cast<int>((h - 1) * 0.5);
    AutoScroller scroller;
    scroller.update(w, wxPoint(origin.x + 50, middle));
    EXPECT_EQ(scroller.directionY(), -1);
    scroller.update(w, wxPoint(origin.x + 50, middle + 1));
    EXPECT_EQ(scroller.directionY(), 1);
    scroller.stop();
}

// The bands a margin inside each edge scroll, the rest between them does not; a window too low
// for two margins has no still band and splits at its middle. Offsets from the window's top.
TEST(AutoScroller, StillBandAgainstTheWindowExtent)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "scroll", wxPoint(40, 40), wxSize(300, 200));
    auto* window = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    frame->Show();
    qor::testing::pumpUntil([&] { return window->IsShownOnScreen(); });
    AutoScroller scroller;
    ASSERT_EQ(scroller.margin(), 20);
    struct Case
    {
        int extent;
        int offset;
        int direction;
        int distance; // from the threshold the step interval is measured from
    };
    const Case cases[] = {
        // lower than two margins: halves meeting at (extent - 1) / 2
        { 39, 0, -1, 19 },
        { 39, 19, -1, 0 },
        { 39, 20, 1, 1 },
        { 39, 38, 1, 19 },
        // two margins: the bands touch and overlap by one pixel
        { 40, 0, -1, 20 },
        { 40, 19, -1, 1 },
        { 40, 20, -1, 0 },
        { 40, 21, 1, 2 },
        { 40, 39, 1, 20 },
        // between two and three margins: a still band from margin + 1 to extent - 2 - margin
        { 50, 20, -1, 0 },
        { 50, 21, 0, 0 },
        { 50, 24, 0, 0 },
        { 50, 25, 0, 0 },
        { 50, 28, 0, 0 },
        { 50, 29, 1, 0 },
        { 59, 21, 0, 0 },
        { 59, 29, 0, 0 },
        { 59, 30, 0, 0 },
        { 59, 37, 0, 0 },
        { 59, 38, 1, 0 },
        // three margins and more
        { 60, 20, -1, 0 },
        { 60, 21, 0, 0 },
        { 60, 29, 0, 0 },
        { 60, 38, 0, 0 },
        { 60, 39, 1, 0 },
        { 80, 21, 0, 0 },
        { 80, 40, 0, 0 },
        { 80, 58, 0, 0 },
        { 80, 59, 1, 0 },
        // outside the window
        { 50, -5, -1, 25 },
        { 50, 55, 1, 26 },
        { 80, -1, -1, 21 },
        { 80, 85, 1, 26 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "extent " << c.extent << ", offset " << c.offset);
        window->SetSize(200, c.extent);
        ASSERT_EQ(window->GetClientSize(), wxSize(200, c.extent));
        const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
        int vertical = 0;
        scroller.setCallback([&](const wxPoint&, int orientation, int direction) {
            if (orientation == wxVERTICAL)
                vertical = direction;
        });
        scroller.update(window, wxPoint(origin.x + 100, origin.y + c.offset));
        EXPECT_EQ(scroller.directionY(), c.direction);
        EXPECT_EQ(scroller.directionX(), 0);
        EXPECT_EQ(vertical, c.direction); // the first step comes at once, or none
        EXPECT_NEAR(scroller.intervalY(), std::exp(-c.distance * 0.5) * 0.45 + 0.05, 1e-12);
        EXPECT_DOUBLE_EQ(scroller.intervalX(), 0.5);
        scroller.stop();
    }
    frame->Destroy();
    qor::testing::pumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
}

} // namespace
} // namespace vork::gui::wx::testing
