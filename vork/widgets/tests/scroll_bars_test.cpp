// Themed scroll bars: geometry by hand, palettes, golden images, and holding, dragging and
// releasing with the simulated mouse on a self-drawn window.
#include "vork/widgets/scroll_bars.h"

#include "vork/widgets/colour.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

namespace {

using namespace vork::gui::wx;
using Bar = ScrollBarPainter::Bar;

// The maximum is inclusive, so 0 to 99 is a range of 100. The minimum is left at Bar's default,
// and the hand-worked numbers below count on it being 0.
Bar makeBar(int orientation, wxRect rect, int position, int maximum, int page)
{
    Bar b;
    b.orientation = orientation;
    b.rect = rect;
    b.position = position;
    b.maximum = maximum;
    b.page = page;
    return b;
}

TEST(ScrollBarGeometry, Table)
{
    // by hand: track = bar less two thickness-square arrows; thumb = track x page / range;
    // offset = (position - minimum) x (track - thumb) / (range - page)
    struct Case
    {
        const char* name;
        Bar bar;
        // Each page area shares one pixel with the thumb. In the first case the thumb covers rows
        // 15 to 31, page up ends on row 15, and page down starts on row 31 and runs to 184, the
        // last row before the second arrow.
        wxRect track, thumb, pageUp, pageDown;
    };
    // The last case joins two rules. A bar 10 long gets a track of 11, and half of that is 5, so
    // the thumb falls back to half the thickness, 7. Page down starts on the thumb's last row, 5 +
    // 7 - 1 = 11.
    const Case cases[] = {
        { "vertical at the top", makeBar(wxVERTICAL, { 0, 0, 15, 200 }, 0, 99, 10), { 0, 15, 15, 170 },
            { 0, 15, 15, 17 }, { 0, 15, 15, 1 }, { 0, 31, 15, 154 } },
        // offset 45 x 153 / 90 = 76
        { "vertical in the middle", makeBar(wxVERTICAL, { 0, 0, 15, 200 }, 45, 99, 10), { 0, 15, 15, 170 },
            { 0, 91, 15, 17 }, { 0, 15, 15, 77 }, { 0, 107, 15, 78 } },
        // offset 50 x 60 / 50 = 60
        { "horizontal at its end", makeBar(wxHORIZONTAL, { 0, 185, 150, 15 }, 50, 99, 50),
            { 15, 185, 120, 15 }, { 75, 185, 60, 15 }, { 15, 185, 61, 15 }, { 134, 185, 1, 15 } },
        // 120 x 1 / 1000 = 0: half the thickness, 7
        { "tiny page keeps half the thickness", makeBar(wxHORIZONTAL, { 0, 0, 150, 15 }, 0, 999, 1),
            { 15, 0, 120, 15 }, { 15, 0, 7, 15 }, { 15, 0, 1, 15 }, { 21, 0, 114, 15 } },
        // shorter than three thicknesses: 15 long, centred at (40 - 15) / 2, one pixel longer
        { "short bar", makeBar(wxVERTICAL, { 0, 0, 15, 40 }, 0, 99, 50), { 0, 12, 15, 16 }, { 0, 12, 15, 8 },
            { 0, 12, 15, 1 }, { 0, 19, 15, 9 } },
        { "shorter than thick", makeBar(wxVERTICAL, { 5, 5, 15, 10 }, 0, 99, 50), { 5, 5, 15, 11 },
            { 5, 5, 15, 7 }, { 5, 5, 15, 1 }, { 5, 11, 15, 5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bar.track(), c.track);
        EXPECT_EQ(c.bar.thumb(), c.thumb);
        EXPECT_EQ(c.bar.pageUpArea(), c.pageUp);
        EXPECT_EQ(c.bar.pageDownArea(), c.pageDown);
    }
    Bar b = makeBar(wxVERTICAL, { 0, 0, 15, 200 }, 0, 99, 10);
    EXPECT_EQ(b.firstArrow(), wxRect(0, 0, 15, 15));
    EXPECT_EQ(b.secondArrow(), wxRect(0, 185, 15, 15));
    EXPECT_EQ(b.lastPosition(), 90);
    // pixel of p: p x (170 - 17) / 90; position of q: q x 90 / 153
    EXPECT_EQ(b.pixelOfPosition(45), 76);
    EXPECT_EQ(b.pixelOfPosition(90), 153);
    // Going to a pixel and back can lose a position: 45 gives 76.5, cut to 76, and 76 x 90 / 153
    // is 44.7, cut to 44. The last position survives the trip, so a drag to the end reaches 90.
    EXPECT_EQ(b.positionOfPixel(76), 44);
    EXPECT_EQ(b.positionOfPixel(153), 90);
    // While the bar is pressed, dragOffset places the thumb and not the position. The position is
    // still 0 here, yet the thumb starts at 15 + 30 = 45, counted from the track's start.
    b.pressed = true;
    b.dragOffset = 30;
    EXPECT_EQ(b.thumb(), wxRect(0, 45, 15, 17));
}

// The range counts both ends and is held at 1 or more: 3 - 5 + 1 = -1 becomes 1. The last two
// cases share a range of 1 and a page of 0 but differ in shown, so shown can't be worked out from
// those two alone.
TEST(ScrollBarGeometry, ShownAndRange)
{
    struct Case
    {
        const char* name;
        int minimum, maximum, page;
        bool shown;
        int range;
    };
    const Case cases[] = {
        { "content fits", 0, 99, 100, false, 100 },
        { "one line more", 0, 100, 100, true, 101 },
        { "empty", 0, 0, 0, false, 1 },
        { "maximum below minimum", 5, 3, 0, true, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bar b;
        b.minimum = c.minimum;
        b.maximum = c.maximum;
        b.page = c.page;
        EXPECT_EQ(b.shown(), c.shown);
        EXPECT_EQ(b.range(), c.range);
    }
}

// Palette 1 has fixed colours, while palette 2 follows the colour groups: entry 0 comes from index
// 16, entry 1 from 15, entries 2 to 4 from 20 and entry 5 from 13.
TEST(ScrollBarPalette, DarkAndSystemColours)
{
    ScrollBarPainter::Palette dark = ScrollBarPainter::makePalette(1);
    ScrollBarPainter::Palette expectedDark = { wxColour(62, 62, 66), wxColour(104, 104, 104),
        wxColour(158, 158, 158), wxColour(239, 235, 239), wxColour(158, 158, 158), wxColour(28, 151, 234) };
    EXPECT_EQ(dark, expectedDark);
    const int indexes[] = { 16, 15, 20, 13 };
    const Rgba values[] = { { 1, 2, 3, 255 }, { 4, 5, 6, 255 }, { 7, 8, 9, 255 }, { 10, 11, 12, 255 } };
    for (int i = 0; i < 4; ++i)
        ColourGroupSystem::setOverride(indexes[i], values[i]);
    ScrollBarPainter::Palette system = ScrollBarPainter::makePalette(2);
    // Overrides are set on the class and not on an object, so they would reach later tests in the
    // process. Clearing them has to wait until makePalette(2) has read them.
    for (int i = 0; i < 4; ++i)
        ColourGroupSystem::setOverride(indexes[i], Rgba {});
    ScrollBarPainter::Palette expectedSystem = { wxColour(1, 2, 3), wxColour(4, 5, 6), wxColour(7, 8, 9),
        wxColour(7, 8, 9), wxColour(7, 8, 9), wxColour(10, 11, 12) };
    EXPECT_EQ(system, expectedSystem);
}

/// A self-drawn window with themed bars that records the scroll events it is sent.
class Canvas : public wxWindow
{
public:
    Canvas(wxWindow* parent, wxSize size)
        : wxWindow(parent, wxID_ANY, wxPoint(0, 0), size, wxBORDER_NONE)
    {
        // With this style wx erases nothing before the paint event, so the handler has to cover
        // the whole client area itself. That is why it clears to white before the bars go on top.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        painter = std::make_unique<ScrollBarPainter>(this);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            painter->paint(dc);
        });
        Bind(wxEVT_SCROLLWIN_THUMBTRACK, [this](wxScrollWinEvent& e) { tracks.push_back(e.GetPosition()); });
        Bind(wxEVT_SCROLLWIN_THUMBRELEASE,
            [this](wxScrollWinEvent& e) { releases.push_back(e.GetPosition()); });
    }
    // Members are destroyed in reverse order, so without the reset the two lists would go before
    // the painter.
    ~Canvas() override { painter.reset(); }

    std::unique_ptr<ScrollBarPainter> painter;
    std::vector<int> tracks;
    std::vector<int> releases;
};

// The canvas is a wx child of the frame and is deleted with it, so only the frame is destroyed
// here. The frame is declared first because the canvas needs it as its parent.
struct CanvasWindow
{
    wxFrame* frame;
    Canvas* canvas;
    explicit CanvasWindow(wxSize size)
        : frame(new wxFrame(nullptr, wxID_ANY, "scroll bars", wxPoint(100, 100), wxDefaultSize))
        , canvas(new Canvas(frame, size))
    {
        frame->SetClientSize(size);
        canvas->SetSize(size);
    }
    ~CanvasWindow()
    {
        // Destroy() on a frame only queues the deletion; the short pump gives the event loop time
        // to carry it out before the next test opens a window.
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    // Takes the pointer as a position in canvas coordinates and paints into a bitmap, so hover
    // looks can be compared without the real pointer or a visible window.
    wxImage render(const wxPoint& mouse, const ScrollBarPainter::Palette& palette)
    {
        wxSize size = canvas->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The block ends the DC's hold on the bitmap, which wx requires before the bitmap is
            // read.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            canvas->painter->paintBars(dc, mouse, palette);
        }
        return bitmap.ConvertToImage();
    }
    wxPoint screen(const wxPoint& client) { return canvas->ClientToScreen(client); }
};

bool sameColour(const wxImage& image, wxPoint p, const wxColour& c)
{
    return image.GetRed(p.x, p.y) == c.Red() && image.GetGreen(p.x, p.y) == c.Green()
        && image.GetBlue(p.x, p.y) == c.Blue();
}

const wxPoint away(-100, -100);

TEST(ScrollBarPainting, GoldenImages)
{
    CanvasWindow w(wxSize(120, 90));
    w.canvas->painter->setScrollbar(wxVERTICAL, 30, 60, 200);
    w.canvas->painter->setScrollbar(wxHORIZONTAL, 0, 100, 300);
    const ScrollBarPainter::Palette dark = ScrollBarPainter::makePalette(1);
    const ScrollBarPainter& painter = *w.canvas->painter;
    // With both bars shown, each gives up 15 pixels to the other: 120 - 15 = 105 and 90 - 15 = 75.
    // The 15 by 15 corner left over belongs to neither bar but is still painted.
    EXPECT_EQ(painter.contentRect(), wxRect(0, 0, 105, 75));
    EXPECT_EQ(painter.bar(wxVERTICAL).rect, wxRect(105, 0, 15, 75));
    EXPECT_EQ(painter.bar(wxHORIZONTAL).rect, wxRect(0, 75, 105, 15));

    wxImage idle = w.render(away, dark);
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(idle, "scroll_bars_dark.png"), "");
    EXPECT_TRUE(sameColour(idle, { 112, 82 }, dark[0])); // the corner
    EXPECT_TRUE(sameColour(idle, { 112, 45 }, dark[0])); // track below the thumb

    // the pointer on the right arrow, then on the vertical thumb
    wxPoint rightArrow = painter.bar(wxHORIZONTAL).secondArrow().GetPosition() + wxPoint(7, 7);
    wxImage arrowHover = w.render(rightArrow, dark);
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(arrowHover, "scroll_bars_dark_arrow_hover.png"), "");
    // The vertical track is 45 long from row 15. The thumb is 45 x 60 / 200 = 13 long at offset 30
    // x 32 / 140 = 6, so it covers rows 21 to 33 and its middle is (112, 27).
    wxRect thumb = painter.bar(wxVERTICAL).thumb();
    wxPoint onThumb(thumb.x + thumb.width / 2, thumb.y + thumb.height / 2);
    EXPECT_TRUE(sameColour(idle, onThumb, dark[1]));
    EXPECT_TRUE(sameColour(w.render(onThumb, dark), onThumb, dark[2]));
    // narrowed by a fifth of the thickness on each side
    EXPECT_TRUE(sameColour(idle, { thumb.x + 2, onThumb.y }, dark[0]));
    // A fifth of 15 is 3, so columns 105 to 107 show the track and 108 is the thumb's first. The
    // rectangle from thumb() keeps the full thickness; the narrowing is done in painting.
    EXPECT_TRUE(sameColour(idle, { thumb.x + 3, onThumb.y }, dark[1]));
}

TEST(ScrollBarPainting, BarsWhoseContentFitsAreNotPainted)
{
    CanvasWindow w(wxSize(120, 90));
    w.canvas->painter->setScrollbar(wxVERTICAL, 0, 100, 100);
    w.canvas->painter->setScrollbar(wxHORIZONTAL, 0, 120, 50);
    EXPECT_EQ(w.canvas->painter->contentRect(), wxRect(0, 0, 120, 90));
    wxImage image = w.render(away, ScrollBarPainter::makePalette(1));
    // ASSERT stops at the first wrong pixel, where EXPECT could report up to 10800 of them.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_TRUE(sameColour(image, { x, y }, *wxWHITE)) << x << "," << y;
}

TEST(ScrollBarPainting, VeryShortBarHasNoArrows)
{
    CanvasWindow w(wxSize(60, 12));
    w.canvas->painter->setScrollbar(wxVERTICAL, 0, 12, 100);
    const ScrollBarPainter::Palette dark = ScrollBarPainter::makePalette(1);
    // At 12 high the bar is under three thicknesses (45), so the track takes the arrows' room. The
    // page's share, 13 x 12 / 100 = 1, is too small, and the thumb falls back to 7.
    const Bar& bar = w.canvas->painter->bar(wxVERTICAL);
    ASSERT_EQ(bar.rect, wxRect(45, 0, 15, 12));
    wxImage image = w.render(away, dark);
    int thumbPixels = 0;
    for (int y = bar.rect.y; y < bar.rect.GetBottom(); ++y)
        for (int x = bar.rect.x; x <= bar.rect.GetRight(); ++x) {
            bool track = sameColour(image, { x, y }, dark[0]);
            bool thumb = sameColour(image, { x, y }, dark[1]);
            ASSERT_TRUE(track || thumb) << x << "," << y;
            thumbPixels += thumb;
        }
    EXPECT_GT(thumbPixels, 0);
}

TEST(ScrollBarMouse, HoldingTheDownArrowRepeatsWhileThePointerStaysOnIt)
{
    CanvasWindow w(wxSize(200, 150));
    Canvas* canvas = w.canvas;
    canvas->painter->setScrollbar(wxVERTICAL, 0, 10, 100);
    vork::gui::wx::testing::saveScreenshot(w.frame, "scroll_bars_canvas");
    wxUIActionSimulator sim;
    wxPoint arrow = w.screen(canvas->painter->bar(wxVERTICAL).secondArrow().GetPosition() + wxPoint(7, 7));
    sim.MouseMove(arrow);
    // The move goes through the display, so the test waits until the pointer has arrived; a press
    // sent earlier could land somewhere else.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxGetMousePosition() == arrow; }));
    sim.MouseDown();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !canvas->tracks.empty(); }));
    EXPECT_EQ(canvas->tracks.front(), 1); // one step at once
    // The press alone makes one step, so reaching 4 shows that the repeat is running.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return canvas->painter->scrollPos(wxVERTICAL) >= 4; }));
    EXPECT_EQ(canvas->painter->capturedOrientation(), wxVERTICAL);

    sim.MouseMove(w.screen(wxPoint(50, 50))); // off the arrow: the repeat pauses
    ASSERT_TRUE(qor::testing::pumpUntil(
        [&] { return canvas->ScreenToClient(wxGetMousePosition()) == wxPoint(50, 50); }));
    // Read once the pointer has left the arrow, so that steps made on the way are already counted
    // in.
    int paused = canvas->painter->scrollPos(wxVERTICAL);
    qor::testing::pumpFor(350);
    EXPECT_EQ(canvas->painter->scrollPos(wxVERTICAL), paused);

    sim.MouseMove(arrow); // back on it: the repeat goes on
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return canvas->painter->scrollPos(wxVERTICAL) > paused; }));
    sim.MouseUp();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !canvas->releases.empty(); }));
    int last = canvas->painter->scrollPos(wxVERTICAL);
    // A repeat still running would add a step or a second release during this pump, and the exact
    // comparisons below would catch it.
    qor::testing::pumpFor(250);
    EXPECT_EQ(canvas->releases, std::vector<int> { last });
    EXPECT_EQ(canvas->painter->scrollPos(wxVERTICAL), last);
    EXPECT_EQ(canvas->tracks.back(), last);
    EXPECT_EQ(canvas->painter->capturedOrientation(), 0);
    for (std::size_t i = 0; i < canvas->tracks.size(); ++i)
        EXPECT_EQ(canvas->tracks[i], int(i) + 1) << "one step per tick";
}

TEST(ScrollBarMouse, DraggingBeyondTheEndStopsAtTheLastPosition)
{
    CanvasWindow w(wxSize(200, 150));
    Canvas* canvas = w.canvas;
    canvas->painter->setScrollbar(wxVERTICAL, 10, 10, 100);
    vork::gui::wx::testing::saveScreenshot(w.frame, "scroll_bars_drag");
    wxUIActionSimulator sim;
    // The track is 120 long, the thumb 120 x 10 / 100 = 12 and its offset 10 x 108 / 90 = 12. The
    // thumb covers rows 27 to 38 and is grabbed in row 33.
    wxRect thumb = canvas->painter->bar(wxVERTICAL).thumb();
    wxPoint start = w.screen(wxPoint(thumb.x + thumb.width / 2, thumb.y + thumb.height / 2));
    sim.MouseMove(start);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxGetMousePosition() == start; }));
    sim.MouseDown();
    ASSERT_TRUE(
        qor::testing::pumpUntil([&] { return canvas->painter->capturedOrientation() == wxVERTICAL; }));
    // This takes the offset from 12 to 32, which is position 32 x 90 / 108 = 26.
    sim.MouseMove(start + wxPoint(0, 20));
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return canvas->painter->scrollPos(wxVERTICAL) > 10; }));
    EXPECT_TRUE(canvas->painter->bar(wxVERTICAL).pressed);
    // The pointer ends far below the 150 pixel canvas, so the drag depends on the mouse capture.
    // The offset stops at 120 - 12 = 108, which is position 90.
    sim.MouseMove(start + wxPoint(0, 400));
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return canvas->painter->scrollPos(wxVERTICAL) == 90; }));
    sim.MouseUp();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !canvas->releases.empty(); }));
    qor::testing::pumpFor(50);
    EXPECT_EQ(canvas->releases, std::vector<int> { 90 });
    EXPECT_EQ(canvas->tracks.back(), 90);
    EXPECT_FALSE(canvas->painter->bar(wxVERTICAL).pressed);
    EXPECT_EQ(canvas->painter->bar(wxVERTICAL).dragOffset, -1);
}

TEST(ScrollBarMouse, ClicksOnThePageAreasAndOutsideTheBars)
{
    CanvasWindow w(wxSize(200, 150));
    Canvas* canvas = w.canvas;
    canvas->painter->setScrollbar(wxVERTICAL, 40, 10, 100);
    int contentClicks = 0;
    canvas->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++contentClicks; });
    vork::gui::wx::testing::saveScreenshot(w.frame, "scroll_bars_clicks");
    wxUIActionSimulator sim;
    // The bar is a reference and follows the scrolling, but the click points below are worked out
    // once, at position 40. After the first click the thumb covers rows 51 to 62, and the page
    // down point in row 132 is still below it.
    const Bar& bar = canvas->painter->bar(wxVERTICAL);
    struct Case
    {
        const char* name;
        wxPoint client;
        int position;
        int contentClicks;
    };
    // Each case starts where the one before ended: 40 - 10 = 30, 30 + 10 = 40, 40 - 1 = 39.
    // Reordering them changes the expected positions, and contentClicks is a running total.
    const Case cases[] = {
        { "page up area", bar.pageUpArea().GetPosition() + wxPoint(7, 2), 30, 0 },
        { "page down area", bar.pageDownArea().GetBottomLeft() + wxPoint(7, -2), 40, 0 },
        { "up arrow", bar.firstArrow().GetPosition() + wxPoint(7, 7), 39, 0 },
        { "content", wxPoint(40, 40), 39, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxPoint target = w.screen(c.client);
        sim.MouseMove(target);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxGetMousePosition() == target; }));
        std::size_t before = canvas->releases.size();
        sim.MouseClick();
        if (c.contentClicks == 0)
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return canvas->releases.size() == before + 1; }));
        else
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return contentClicks == c.contentClicks; }));
        EXPECT_EQ(canvas->painter->scrollPos(wxVERTICAL), c.position);
        EXPECT_EQ(contentClicks, c.contentClicks);
    }
}

} // namespace
