// The screen editor on real windows: handles, rubber band, outline and painter geometry; the page
// canvas's view, clicks, drags, keyboard and drops with their undo steps; the zoom controls and the
// editor's zoom and snap rules; golden images of the canvas.
#include "trelliq/screens/gui/screen_actions.h"
#include "trelliq/screens/gui/screen_editor.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dataobj.h>
#include <wx/dcmirror.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../gauges/tests/gauge_test_helpers.h"
#include "trelliq/gauges/gauge_types.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/gauges/gauge_properties.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/gauges/page_properties.h"
#include "trelliq/gauges/prop_info.h"
#include "vork/gui/custom_dialog.h"
#include "vork/gui/drag_drop.h"
#include "vork/gui/menu.h"
#include "vork/gui/ui_action.h"
#include "vork/settings/settings.h"
#include "vork/widgets/bitmap_button.h"
#include "vork/widgets/controls.h"
#include "trelliq/setup/screen.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

namespace {

using namespace gaugetest;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using vork::gui::wx::DragState;

// the toggles in layout tables: which of their items shows
const bool kToggleWords = qor::testing::addLayoutDescriber([](const wxWindow& window) -> std::optional<std::string> {
    // Adding the describer initialises a namespace-scope constant, so it is in place before the
    // first test runs. Windows that are not toggles get no words, which leaves their lines in the
    // layout tables as they are.
    auto* toggle = dynamic_cast<const vork::gui::wx::BitmapToggleButton*>(&window);
    if (!toggle)
        return std::nullopt;
    return " selected=" + std::to_string(toggle->selectedValue());
});

// --- geometry of the pieces

TEST(SelectionHandles, LayoutAt96Dpi)
{
    SelectionHandles h;
    h.layoutAtDpi(wxRect(100, 50, 40, 20), 96);
    // The outline lies 3 pixels outside the gauge. The 7 pixel handles reach in as far as its
    // outermost pixel: the top left one covers 94 to 100 across and the gauge starts at 100, while
    // the right one starts at 139, the gauge's last column.
    EXPECT_EQ(h.handles()[0].rect, wxRect(116, 44, 7, 7));
    EXPECT_EQ(h.handles()[3].rect, wxRect(139, 56, 7, 7));
    EXPECT_EQ(h.handles()[4].rect, wxRect(94, 44, 7, 7));
    EXPECT_EQ(h.handles()[6].rect, wxRect(139, 69, 7, 7));
    EXPECT_EQ(h.outline(), wxRect(97, 47, 46, 26));
    for (const auto& handle : h.handles())
        EXPECT_EQ(handle.rect.GetSize(), wxSize(7, 7));
    // A handle at x 116 covers 116 to 122, so 123 misses. The right and bottom limits are
    // exclusive.
    EXPECT_EQ(h.hitTest({ 116, 44 }), 0) << "left and top edges are inside";
    EXPECT_EQ(h.hitTest({ 123, 44 }), -1) << "the right edge is outside";
    EXPECT_EQ(h.hitTest({ 116, 51 }), -1) << "the bottom edge is outside";
    EXPECT_EQ(h.hitTest({ 145, 75 }), 6);
    // 1 + 6 px scaled: the percent DPI x 100 / 96 is cut first, then 6 x percent / 100
    struct SizeCase
    {
        unsigned dpi;
        int size;
    };
    for (const SizeCase c : { SizeCase { 48, 4 }, SizeCase { 72, 5 }, SizeCase { 96, 7 }, SizeCase { 120, 8 },
             SizeCase { 144, 10 }, SizeCase { 160, 10 }, SizeCase { 176, 11 }, SizeCase { 192, 13 },
             SizeCase { 288, 19 } }) {
        SCOPED_TRACE(c.dpi);
        // Cutting twice shows at 176 DPI: 176 * 100 / 96 gives 183, and 6 * 183 / 100 gives 10, so
        // the handle is 11 wide. Scaling in one go would give 6 * 176 / 96 = 11 and a handle of
        // 12.
        EXPECT_EQ(SelectionHandles::handleSize(c.dpi), c.size);
    }
    h.layoutAtDpi(wxRect(100, 50, 0, 20), 96);
    // With no width the top handle is centred on the gauge's x: 100 - 3 = 97.
    EXPECT_EQ(h.handles()[0].rect.x, 97);
}

// The toolkit hands out one native cursor per stock shape, so equal shapes share it.
bool showsCursor(const wxWindow& window, wxStockCursor shape)
{
    // Compares native cursor handles. IsOk comes first because a window without a cursor of its
    // own has none to compare.
    return window.GetCursor().IsOk() && window.GetCursor().GetCursor() == wxCursor(shape).GetCursor();
}

TEST(SelectionHandles, EachHandleShowsTheCursorOfItsDirection)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "handles", wxPoint(40, 40), wxSize(200, 150));
    frame->Show();
    // If the platform gave two shapes the same native cursor, the comparisons below could hold for
    // the wrong shape, so the test stops here in that case.
    ASSERT_NE(wxCursor(wxCURSOR_SIZENS).GetCursor(), wxCursor(wxCURSOR_SIZEWE).GetCursor());
    SelectionHandles h;
    h.layoutAtDpi(wxRect(100, 50, 40, 20), 96);
    // top, left, bottom, right, then the corners top-left, bottom-left, bottom-right, top-right
    const wxStockCursor shapes[] = { wxCURSOR_SIZENS, wxCURSOR_SIZEWE, wxCURSOR_SIZENS, wxCURSOR_SIZEWE,
        wxCURSOR_SIZENWSE, wxCURSOR_SIZENESW, wxCURSOR_SIZENWSE, wxCURSOR_SIZENESW };
    ASSERT_EQ(h.handles().size(), std::size(shapes));
    for (int handle = 0; handle < static_cast<int>(std::size(shapes)); ++handle) {
        SCOPED_TRACE(handle);
        // A shape that no handle uses is set before each call. Otherwise the cursor left by the
        // handle before could make a call that does nothing look right.
        frame->SetCursor(wxCursor(wxCURSOR_HAND));
        h.setCursor(frame, handle);
        EXPECT_TRUE(showsCursor(*frame, shapes[handle]));
    }
    // One below the first handle and one past the last of eight; neither may be used as an index
    // into the handles.
    for (int outside : { -1, 8 }) {
        SCOPED_TRACE(outside);
        frame->SetCursor(wxCursor(wxCURSOR_HAND));
        h.setCursor(frame, outside);
        EXPECT_TRUE(showsCursor(*frame, wxCURSOR_HAND)) << "no handle: the cursor stays";
    }
    // A null window has to be accepted quietly; the test passes if the call returns.
    h.setCursor(nullptr, 0);
    frame->Destroy();
    // Destroy leaves the deletion to the event loop, so a short pump lets the frame go before the
    // next test makes its own.
    pumpFor(10);
}

TEST(RubberBand, BandRectangles)
{
    const wxRect window(100, 100, 200, 100);
    struct Case
    {
        const char* name;
        wxPoint start;
        wxPoint current;
        wxRect band;
    };
    // Points are in screen coordinates, results relative to the window at (100, 100). Both end
    // pixels count: 110 to 120 is 11 wide, and no movement still gives 1 x 1. In the clipped case
    // the window's last column is 299, so from 290 there are 10 left.
    const Case cases[] = {
        { "no movement", { 110, 110 }, { 110, 110 }, { 10, 10, 1, 1 } },
        { "reversed corners", { 120, 105 }, { 110, 115 }, { 10, 5, 11, 11 } },
        { "clipped to the window", { 290, 190 }, { 400, 300 }, { 190, 90, 10, 10 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RubberBandSelect::bandRect(c.start, c.current, window), c.band);
    }
    // a band beside the window, above or below it, or left or right of it, is empty
    const std::pair<wxPoint, wxPoint> outside[] = { { { 120, 20 }, { 160, 60 } }, { { 120, 250 }, { 160, 260 } },
        { { 20, 120 }, { 60, 150 } }, { { 320, 120 }, { 360, 150 } } };
    for (const auto& [start, current] : outside) {
        SCOPED_TRACE(testing::Message() << start.x << ',' << start.y);
        EXPECT_EQ(RubberBandSelect::bandRect(start, current, window).GetSize(), wxSize(0, 0));
    }
}

TEST(RubberBand, ABandShowsOnlyBetweenAStartAndItsEndOverALiveWindow)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "band", wxPoint(40, 40), wxSize(300, 200));
    frame->Show();
    RubberBandSelect band;
    std::vector<wxRect> shown;
    int finished = 0;
    band.rectChanged.connect(nullptr, [&](const wxRect& r) { shown.push_back(r); });
    band.finished.connect(nullptr, [&] { ++finished; });
    vork::gui::wx::DragState state;
    // Drag states carry screen positions while the band is reported relative to the window, so the
    // frame's screen position is added here and has to vanish again from the rectangles checked
    // below.
    const wxPoint origin = frame->GetScreenPosition();
    state.startPosition = origin + wxPoint(10, 20);
    state.position = origin + wxPoint(30, 25);

    // The calls are made in the wrong order on purpose: start, move and drop without a window must
    // neither create the hint frame nor report a rectangle.
    band.onDragStart(state);
    EXPECT_EQ(band.hintFrame(), nullptr) << "no window: no band";
    band.onDragMove(state);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(band.onDrop(false, state));

    band.setWindow(frame);
    band.onDragMove(state);
    EXPECT_TRUE(shown.empty()) << "a move before the start shows nothing";
    band.onDragStart(state);
    // The start creates the hint frame but leaves it hidden, so a plain click shows no band. The
    // first move shows it and reports the rectangle: 10 to 30 across is 21 pixels, 20 to 25 down
    // is 6.
    ASSERT_NE(band.hintFrame(), nullptr);
    EXPECT_FALSE(band.hintFrame()->IsShown()) << "hidden until the pointer moves";
    band.onDragMove(state);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], wxRect(10, 20, 21, 6));
    EXPECT_EQ(band.hintFrame()->band(), shown[0]);
    EXPECT_TRUE(band.hintFrame()->IsShown());

    // the window leaves while the band is up: further moves show nothing
    band.setWindow(nullptr);
    band.onDragMove(state);
    EXPECT_EQ(shown.size(), 1u);
    band.setWindow(frame);

    // The drop returns true because a band is up, and announces the end once even though it is
    // told that the drag was cancelled. The hint frame stays until onDragEnd, after which a drop
    // returns false and announces nothing.
    EXPECT_TRUE(band.onDrop(true, state));
    EXPECT_EQ(finished, 1);
    band.onDragEnd(true, state);
    EXPECT_EQ(band.hintFrame(), nullptr);
    EXPECT_FALSE(band.onDrop(false, state)) << "no band after its end";
    EXPECT_EQ(finished, 1);
    frame->Destroy();
}

TEST(RubberBand, TheBandIsOutlinedOnePixelWide)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "band", wxPoint(40, 40), wxSize(300, 200));
    frame->Show();
    RubberBandSelect band;
    band.setWindow(frame);
    vork::gui::wx::DragState state;
    const wxPoint origin = frame->GetScreenPosition();
    state.startPosition = origin + wxPoint(10, 20);
    state.position = origin + wxPoint(70, 80);
    band.onDragStart(state);
    band.onDragMove(state);
    ASSERT_NE(band.hintFrame(), nullptr);
    const wxRect shown = band.hintFrame()->band();
    ASSERT_EQ(shown, wxRect(10, 20, 61, 61));
    // a row and a column through the middle of the band, on screen
    const wxPoint corner = band.hintFrame()->GetScreenPosition() + shown.GetTopLeft();
    // Grabs a strip one pixel thick, 30 pixels in from the band's corner, and returns its 61
    // colours. A failed grab gives an empty list, which the waiting loop below takes as not shown
    // yet.
    const auto line = [&](bool across) {
        const wxImage image = vork::gui::wx::testing::grabScreen(
            across ? wxRect(corner + wxPoint(0, 30), wxSize(61, 1)) : wxRect(corner + wxPoint(30, 0), wxSize(1, 61)));
        std::vector<wxColour> out;
        for (int i = 0; image.IsOk() && i < 61; ++i)
            out.emplace_back(image.GetRed(across ? i : 0, across ? 0 : i), image.GetGreen(across ? i : 0, across ? 0 : i),
                image.GetBlue(across ? i : 0, across ? 0 : i));
        return out;
    };
    for (bool across : { true, false }) {
        SCOPED_TRACE(across ? "across" : "down");
        std::vector<wxColour> pixels;
        // A shown window reaches the screen some time later, so the strip is grabbed again until
        // its first pixel is black and its middle is not.
        ASSERT_TRUE(pumpUntil([&] {
            pixels = line(across);
            return pixels.size() == 61u && pixels[0] == *wxBLACK && pixels[30] != *wxBLACK;
        })) << "the band never showed";
        EXPECT_EQ(pixels[60], *wxBLACK);
        // Pixels 1 to 59 have to equal the middle one. A second dark pixel next to either end
        // would mean an edge thicker than one pixel.
        for (int i = 1; i < 60; ++i)
            ASSERT_EQ(pixels[static_cast<std::size_t>(i)], pixels[30]) << "inside the edge at " << i;
    }
    band.onDragEnd(true, state);
    frame->Destroy();
}

TEST(ZoomPainter, OutlinePhaseAndDeviceRectangles)
{
    SelectionOutline outline;
    outline.setPhase(45);
    // The start travels round the edge and wraps. The results fit a way round of 2 * (10 + 10) =
    // 40: 45 wraps to 5, and the fifth pixel of the top edge is (4, 0). Phase 15 is ten pixels of
    // the top and five of the right edge, (9, 4).
    EXPECT_EQ(outline.startPoint(wxRect(0, 0, 10, 10)), wxPoint(4, 0));
    outline.setPhase(0);
    EXPECT_EQ(outline.startPoint(wxRect(5, 5, 10, 10)), wxPoint(5, 5));
    outline.setPhase(15);
    EXPECT_EQ(outline.startPoint(wxRect(0, 0, 10, 10)), wxPoint(9, 4)) << "on the right edge";
    wxBitmap bitmap(40, 40, 24);
    wxMemoryDC dc(bitmap);
    ZoomPainter painter(dc);
    painter.setTransform(2.0, 5.0, 5.0);
    // Position is scaled and then shifted: 2 * 2 + 5 = 9 and 3 * 2 + 5 = 11. The size is scaled
    // alone, 10 * 2 = 20.
    EXPECT_EQ(painter.toDevice(wxRect(2, 3, 10, 10)), wxRect(9, 11, 20, 20));
}

// --- the selection outline's pixels

/// A picture of grey and coloured noise (the same for one seed), so that every blend shows.
wxBitmap noise(const wxSize& size, unsigned seed)
{
    wxImage image(size, false);
    unsigned char* data = image.GetData();
    for (int i = 0; i < size.x * size.y * 3; ++i) {
        // A linear congruential step; the unsigned product may overflow and wraps by the rules of
        // the language, so the sequence is the same everywhere. Bits 16 to 23 are used because the
        // lowest bits of such a generator repeat after a few steps.
        seed = seed * 1103515245u + 12345u;
        data[i] = static_cast<unsigned char>(seed >> 16);
    }
    return wxBitmap(image, 24);
}

/// Where two pictures differ, or empty.
std::string firstDifference(const wxImage& a, const wxImage& b)
{
    // Sizes are compared first, since the loops index both pictures with the bounds of a. The text
    // returned goes into the failure message, so a mismatch names its first pixel row by row from
    // the top.
    if (a.GetSize() != b.GetSize())
        return "sizes differ";
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y)
                || a.GetBlue(x, y) != b.GetBlue(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": "
                    + std::to_string(a.GetRed(x, y)) + " against " + std::to_string(b.GetRed(x, y));
    return {};
}

// One set of rectangles to outline, tried at several phases. The field kept is the number of
// stored pictures expected after drawing, which tells whether the faster way was really taken or
// the lines were drawn after all.
struct OutlineCase
{
    const char* name;
    std::vector<wxRect> rects; // drawn in order, later ones over earlier ones
    std::vector<int> phases;
    int kept; // pictures of the outlines in use (one per size)
};

const std::vector<OutlineCase>& outlineCases()
{
    // The kept counts mark where a picture is used: 8 x 56, 9 x 55 and 40 x 24 each have width
    // plus height of 64 and count, while 31 x 32 with 63 does not, nor does 120 x 5, which is long
    // but only 5 high. Rectangles of one size share a picture, so three of 74 x 74 count once.
    // Phase 295 is the last before 2 * (74 + 74) = 296.
    static const std::vector<OutlineCase> cases = {
        { "a gauge of 18 at 400 %", { { 11, 9, 74, 74 } }, { 0, 1, 2, 3, 4, 5, 7, 8, 71, 74, 148, 295 }, 1 },
        { "overlapping outlines of one size", { { 4, 4, 74, 74 }, { 40, 20, 74, 74 }, { 20, 50, 74, 74 } },
            { 0, 3, 77 }, 1 },
        { "sizes of their own", { { 3, 3, 30, 34 }, { 10, 2, 9, 60 }, { 50, 50, 57, 41 }, { 2, 90, 120, 5 } },
            { 0, 2, 6, 13, 200 }, 3 },
        { "thin, tiny and small",
            { { 5, 5, 1, 1 }, { 12, 5, 2, 2 }, { 20, 5, 3, 1 }, { 30, 5, 1, 12 }, { 40, 5, 4, 4 }, { 50, 20, 31, 32 } },
            { 0, 1, 5 }, 0 },
        { "just wide and high enough",
            { { 5, 5, 8, 56 }, { 20, 5, 9, 55 }, { 40, 70, 56, 8 }, { 60, 10, 40, 24 } }, { 0, 1, 4, 9, 30 }, 4 },
    };
    return cases;
}

/// The outlines over the noise, through the kept pictures or line by line; kept counts the
/// pictures in use.
wxImage drawnOutlines(const OutlineCase& c, int phase, bool lines, int* kept = nullptr)
{
    const wxSize size(140, 110);
    wxBitmap bitmap = noise(size, 7);
    {
        // The block ends the DC before the bitmap is converted. The outline ends with it, so the
        // number of kept pictures has to be read inside.
        wxMemoryDC dc(bitmap);
        SelectionOutline outline;
        outline.setPhase(phase);
        for (int pass = 0; pass < 2; ++pass) // the second pass draws from kept pictures
            for (const wxRect& r : c.rects)
                lines ? outline.drawLines(dc, r) : outline.draw(dc, r);
        if (kept)
            *kept = outline.keptPictures();
    }
    return bitmap.ConvertToImage();
}

TEST(SelectionOutlinePixels, TheKeptPicturesDrawWhatTheLinesDraw)
{
    for (const OutlineCase& c : outlineCases())
        for (int phase : c.phases) {
            SCOPED_TRACE(std::string(c.name) + ", phase " + std::to_string(phase));
            int kept = 0;
            // Both pictures start from the same noise, so any difference comes from the way the
            // outline was drawn. The first call also fills kept, which is why the count is checked
            // in the statement after this one.
            EXPECT_EQ(firstDifference(drawnOutlines(c, phase, false, &kept), drawnOutlines(c, phase, true)), "");
            EXPECT_EQ(kept, c.kept) << "outlines drawn from kept pictures";
        }
}

/// A window that paints the noise and the outlines of one case one way or the other, with a mark
/// in its corner telling which.
class OutlineWindow : public wxWindow
{
public:
    explicit OutlineWindow(wxWindow* parent)
        : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(140, 110))
    {
        // Tells the toolkit that the paint handler covers the whole window, so the background is
        // not erased first and no half-drawn state shows up in a grab.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.DrawBitmap(background, 0, 0, false);
            outline.setPhase(phase);
            for (int pass = 0; pass < 2; ++pass)
                for (const wxRect& r : rects)
                    lines ? outline.drawLines(dc, r) : outline.draw(dc, r);
            // Without a pen the rectangle fills exactly 6 x 6 pixels, 134 to 139 across and 104 to
            // 109 down. The test samples (137, 107) inside it and compares only the rows above
            // 104.
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(mark));
            dc.DrawRectangle(134, 104, 6, 6);
        });
    }
    // These members are the handler's whole input. The test sets them from outside and then
    // refreshes; nothing repaints by itself when they change.
    wxBitmap background = noise(wxSize(140, 110), 7);
    SelectionOutline outline;
    std::vector<wxRect> rects;
    int phase = 0;
    bool lines = false;
    wxColour mark;
};

TEST(SelectionOutlinePixels, OnAWindowTheScreenShowsWhatTheLinesDraw)
{
    wxLogNull quiet;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "outline", wxPoint(40, 40), wxSize(200, 160));
    auto* window = new OutlineWindow(frame);
    frame->Show();
    ASSERT_TRUE(pumpUntil([&] { return window->IsShownOnScreen(); }));
    int serial = 0;
    const auto shown = [&](bool lines) {
        window->lines = lines;
        // A new mark colour for each paint proves that a grab shows this paint and not the one
        // before. There are 5 cases, 2 phases and 2 ways, so 20 paints, and 37 times 1 to 20 cut
        // to a byte gives 20 different values.
        ++serial;
        window->mark = wxColour(static_cast<unsigned char>(serial * 37), lines ? 255 : 0, 128);
        window->Refresh();
        // Update runs the paint handler right away, but the result may reach the screen later, so
        // the pump grabs the window until the new mark is there.
        window->Update();
        wxImage screen;
        const wxColour mark = window->mark;
        EXPECT_TRUE(pumpUntil([&] {
            screen = vork::gui::wx::testing::grabScreen(window->GetScreenRect());
            return screen.IsOk() && screen.GetRed(137, 107) == mark.Red()
                && screen.GetGreen(137, 107) == mark.Green() && screen.GetBlue(137, 107) == mark.Blue();
        })) << "the paint reaches the screen";
        return screen;
    };
    for (const OutlineCase& c : outlineCases()) {
        window->rects = c.rects;
        // A fresh outline drops the pictures kept for the case before; otherwise a case that
        // should keep none would still report some.
        window->outline = SelectionOutline();
        for (int phase : { c.phases.front(), c.phases.back() }) {
            SCOPED_TRACE(std::string(c.name) + ", phase " + std::to_string(phase));
            window->phase = phase;
            const wxImage kept = shown(false);
            EXPECT_EQ(window->outline.keptPictures() > 0, c.kept > 0);
            const wxImage lines = shown(true);
            const wxRect page(0, 0, 140, 104); // above the mark
            EXPECT_EQ(firstDifference(kept.GetSubImage(page), lines.GetSubImage(page)), "");
        }
    }
    frame->Destroy();
    pumpFor(10);
}

TEST(ScreenPanelView, FitComputesScaleAndOffset)
{
    double scale = 0;
    double x = 0;
    double y = 0;
    // The margin of 20 is taken off the window first: 400 / 320 = 1.25 and 320 / 240 = 1.33, and
    // the smaller one wins. The page is then 400 x 300, centred in the full window: (420 - 400) /
    // 2 = 10 and (340 - 300) / 2 = 20.
    ScreenPanel::fitView(wxSize(420, 340), wxSize(320, 240), 20, scale, x, y);
    EXPECT_DOUBLE_EQ(scale, 1.25);
    EXPECT_DOUBLE_EQ(x, 10.0);
    EXPECT_DOUBLE_EQ(y, 20.0);
    // a window smaller than the margin uses its whole size
    ScreenPanel::fitView(wxSize(16, 12), wxSize(320, 240), 20, scale, x, y);
    // Taking 20 off a 16 x 12 window would leave a negative size. With the whole window used, 16 /
    // 320 and 12 / 240 both give 0.05.
    EXPECT_DOUBLE_EQ(scale, 0.05);
}

TEST(ScreenPanelView, CreateGaugeTexts)
{
    struct Case
    {
        const char* text;
        bool ok;
        int type;
    };
    // The type has to fit into 16 bits. 70000 is refused; cut to 16 bits it would turn into type
    // 4464. Blanks before the tag and before its end are accepted, a foreign element name is not.
    const Case cases[] = {
        { R"(<tq:create_gauge type="6"/>)", true, 6 },
        { R"(  <tq:create_gauge type="38" />)", true, 38 },
        { R"(<tq:create_gauge type="x"/>)", false, 0 },
        { R"(<tq:create_gauge type="70000"/>)", false, 0 },
        { R"(<other type="6"/>)", false, 0 },
        { "", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint16_t type = 0;
        EXPECT_EQ(ScreenPanel::parseCreateGauge(vork::String(c.text), type), c.ok);
        if (c.ok)
            EXPECT_EQ(type, c.type);
    }
}

// --- the canvas on a page

class Canvas : public ::testing::Test
{
protected:
    // The canvas gets a fixed 420 x 340, which the fitting and paint tests count on, and the
    // constructor waits until it is really on screen. No setup is attached yet, so a test can look
    // at the empty canvas first or call attach().
    Canvas()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "canvas", wxPoint(40, 40), wxSize(460, 380));
        panel = new ScreenPanel(frame);
        panel->SetSize(0, 0, 420, 340);
        frame->Show();
        pumpUntil([this] { return panel->IsShownOnScreen(); });
    }
    // The order matters: the panel lets go of the setup, the frame is destroyed, and the pump lets
    // the deletion happen while the page member p still exists, as members go after this body.
    ~Canvas() override
    {
        panel->setSetup(nullptr);
        frame->Destroy();
        pumpFor(10);
    }
    void attach()
    {
        panel->setSetup(p.sharedSetup());
        panel->showPage(1);
    }
    // Adds a gauge and names it in an undo scope of its own. This may put steps into the history,
    // so tests that count steps read commandCount() after their gauges are made.
    std::shared_ptr<TestGauge> make(const char* name, const GaugeRect& rect)
    {
        auto g = p.add<TestGauge>(rect);
        SetupUndoScope macro(p.setup(), vork::String("name"));
        g->nameEditable = true;
        g->setName(vork::String(name));
        return g;
    }
    // Turns canvas points into the screen positions a drag state carries. The start stays the same
    // through a drag; only the second point changes.
    DragState at(const wxPoint& start, const wxPoint& now)
    {
        DragState s;
        s.startPosition = panel->ClientToScreen(start);
        s.position = panel->ClientToScreen(now);
        s.button = 1;
        return s;
    }
    /// A drag through the canvas's drag handler from start over the points.
    void drag(const wxPoint& start, std::initializer_list<wxPoint> points, bool cancel = false)
    {
        // armAt chooses what the drag will do: move, resize or band. It returns true when the
        // press was used up, as when it places a gauge, and then there is no drag to run. The
        // calls after it follow the order of a real drag: start, moves, drop, end.
        ASSERT_FALSE(panel->armAt(start));
        panel->onDragStart(at(start, start));
        wxPoint last = start;
        for (const wxPoint& point : points) {
            panel->onDragMove(at(start, point));
            last = point;
        }
        panel->onDrop(cancel, at(start, last));
        panel->onDragEnd(cancel, at(start, last));
    }
    GaugeSelection& sel() { return panel->selection(); }
    void shot(const std::string& name) { vork::gui::wx::testing::saveScreenshot(frame, name); }

    // Keeps log messages quiet for the whole test. Declared first, it is destroyed last, so
    // messages from tearing down the other members are covered as well.
    wxLogNull quiet;
    GaugePage p;
    wxFrame* frame = nullptr;
    ScreenPanel* panel = nullptr;
};

TEST_F(Canvas, WithoutASetupOnlyTheBackgroundIsPainted)
{
    EXPECT_EQ(panel->screenSize(), wxSize(320, 240));
    const wxImage image = panel->renderToBitmap().ConvertToImage();
    const wxColour bg = panel->GetBackgroundColour();
    // Counts pixels in which any channel differs from the background. With no setup the panel
    // still reports a screen of 320 x 240, but must not draw a page of that size.
    int other = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            other += image.GetRed(x, y) != bg.Red() || image.GetGreen(x, y) != bg.Green()
                || image.GetBlue(x, y) != bg.Blue();
    EXPECT_EQ(other, 0);
    shot("screen_panel_empty");
}

TEST_F(Canvas, PastingAndEnablingTheScreenNeedAShownPage)
{
    {
        // The block closes the clipboard again before canPaste() needs to open it. SetData takes
        // over the text object, so it is not deleted here.
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        wxTheClipboard->SetData(new wxTextDataObject("not gauges"));
    }
    EXPECT_FALSE(panel->canPaste()) << "no page";
    EXPECT_FALSE(panel->canEnableScreen()) << "no page";
    attach();
    EXPECT_FALSE(panel->canPaste()) << "no gauges on the clipboard";
    ASSERT_TRUE(p.page().supportsEnable());
    EXPECT_TRUE(panel->canEnableScreen());
    auto a = make("A", { 10, 10, 20, 20 });
    sel().add(a);
    panel->copy();
    EXPECT_TRUE(panel->canPaste()) << "gauges on the clipboard";
    panel->setSetup(nullptr);
    EXPECT_FALSE(panel->canPaste()) << "the page went with its setup";
}

TEST_F(Canvas, ShowingAPageClearsTheSelectionAndTellsOnce)
{
    attach();
    auto a = make("A", { 10, 10, 20, 20 });
    sel().add(a);
    int told = 0;
    panel->currentPageChanged.connect(nullptr, [&told](std::uint16_t) { ++told; });
    // Showing the page that is already shown is no change and sends nothing; the next call goes to
    // another page, sends one signal and clears the selection.
    panel->showPage(1);
    EXPECT_EQ(told, 0) << "the page already shown";
    ASSERT_GT(p.setup().screen().numbers().size(), 1u);
    const std::uint16_t other = p.setup().screen().numbers()[1];
    panel->showPage(other);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(panel->currentPage(), other);
    EXPECT_TRUE(p.model().selection().isEmpty());
}

TEST_F(Canvas, OnlyAChangeOfTheShownPageTellsOfNewContent)
{
    attach();
    ASSERT_GT(p.setup().screen().numbers().size(), 1u);
    const std::uint16_t other = p.setup().screen().numbers()[1];
    ASSERT_NE(other, panel->currentPage());
    std::vector<std::uint16_t> told;
    panel->pageContentChanged.connect(nullptr, [&told](PageEventArgs a) { told.push_back(a.page); });
    struct Case
    {
        const char* name;
        std::uint16_t renamed;
        std::vector<std::uint16_t> told;
    };
    const Case cases[] = {
        { "another page", other, {} },
        { "the shown page", 1, { 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        {
            // The undo scope ends before the check, so a notice sent when the step closes is
            // counted too. The shown page has to be reported once for one rename, a page out of
            // sight not at all.
            SetupUndoScope macro(p.setup(), vork::String("rename"));
            p.setup().screen().page(c.renamed)->setName(vork::String(c.name));
        }
        EXPECT_EQ(told, c.told);
    }
}

TEST_F(Canvas, AClickTakesTheLaterOfTwoOverlappingGauges)
{
    attach();
    auto a = make("A", { 10, 10, 40, 40 });
    auto b = make("B", { 30, 30, 40, 40 });
    const int before = p.history().commandCount();
    // The point (35, 35) lies in A, which covers 10 to 49, and in B, which covers 30 to 69. The
    // one added later is on top and is chosen.
    panel->clickAt({ 35, 35 }, false);
    ASSERT_EQ(sel().gauges().size(), 1u);
    EXPECT_EQ(sel().first(), b);
    EXPECT_EQ(p.history().commandCount(), before) << "choosing a gauge is no step";
    panel->clickAt({ 35, 35 }, false);
    EXPECT_EQ(sel().first(), b);
    EXPECT_EQ(p.history().commandCount(), before) << "clicking the selected gauge records nothing";
    panel->clickAt({ 12, 12 }, true);
    EXPECT_EQ(sel().gauges().size(), 2u) << "Ctrl adds";
    panel->clickAt({ 300, 200 }, false);
    EXPECT_TRUE(sel().isEmpty());
}

TEST_F(Canvas, DraggingFromAnUnselectedGaugeDrawsABand)
{
    attach();
    auto a = make("A", { 10, 10, 20, 20 });
    auto b = make("B", { 50, 10, 20, 20 });
    const int before = p.history().commandCount();
    // The band runs from (12, 5) to (80, 40). B covers 50 to 69 across and 10 to 29 down and is
    // wholly inside; A begins at 10, two pixels left of the band, and touching it is not enough.
    // The band from (5, 5) to (90, 90) encloses both.
    drag({ 12, 5 }, { { 40, 40 }, { 80, 40 } });
    EXPECT_EQ(sel().gauges().size(), 1u) << "B lies wholly inside, A starts left of the band";
    EXPECT_EQ(sel().first(), b);
    EXPECT_EQ(a->rect(), (GaugeRect { 10, 10, 20, 20 })) << "nothing moved";
    EXPECT_EQ(p.history().commandCount(), before) << "a band only chooses: no step";
    drag({ 5, 5 }, { { 90, 90 } });
    EXPECT_EQ(sel().gauges().size(), 2u);
}

TEST_F(Canvas, DraggingASelectedGaugeMovesTheSelectionInOneStep)
{
    attach();
    auto a = make("A", { 10, 10, 20, 20 });
    auto b = make("B", { 50, 10, 20, 20 });
    sel().addGauges({ a, b });
    sel().setSnapSettings(false, 5);
    // The result depends on the first and last points: (45, 35) - (15, 15) moves both gauges by
    // (30, 20), with nothing added up from the points between. Snapping is off so that the numbers
    // are exact, and one undo takes the whole drag back.
    drag({ 15, 15 }, { { 20, 18 }, { 30, 25 }, { 45, 35 } });
    EXPECT_EQ(a->rect(), (GaugeRect { 40, 30, 20, 20 }));
    EXPECT_EQ(b->rect(), (GaugeRect { 80, 30, 20, 20 }));
    EXPECT_EQ(p.lastUndoText(), "Move Gauges");
    p.history().undo();
    EXPECT_EQ(p.model().root().members()[0]->rect(), (GaugeRect { 10, 10, 20, 20 }));
}

TEST_F(Canvas, WithoutAnUndoHandlerAMoveHoldsNoStepOpen)
{
    attach();
    auto a = make("A", { 10, 10, 20, 20 });
    sel().addGauges({ a });
    sel().setSnapSettings(false, 5);
    vork::UndoHandler* handler = p.setup().undoHandler();
    // Without a handler there is no undo step to open for the drag, so the setup must not stay in
    // its insert state while the pointer moves. The handler is put back before the test ends. The
    // gauge moves all the same, by (10, 5).
    p.setup().setUndoHandler(nullptr);
    ASSERT_FALSE(panel->armAt({ 15, 15 }));
    ASSERT_TRUE(panel->moveArmed());
    panel->onDragStart(at({ 15, 15 }, { 15, 15 }));
    panel->onDragMove(at({ 15, 15 }, { 25, 20 }));
    EXPECT_FALSE(p.setup().isInInsert()) << "no undo step, so nothing is held back from the views";
    panel->onDrop(false, at({ 15, 15 }, { 25, 20 }));
    panel->onDragEnd(false, at({ 15, 15 }, { 25, 20 }));
    EXPECT_FALSE(p.setup().isInInsert());
    p.setup().setUndoHandler(handler);
    EXPECT_EQ(a->rect(), (GaugeRect { 20, 15, 20, 20 }));
}

TEST_F(Canvas, ACancelledMoveReturnsToTheDragStart)
{
    attach();
    auto a = make("A", { 10, 10, 20, 20 });
    sel().add(a);
    sel().setSnapSettings(false, 5);
    const int before = p.history().commandCount();
    // The cancel flag reaches both the drop and the end. The gauge has to return to where the drag
    // began, not to the point before the last, and the history must not grow.
    drag({ 15, 15 }, { { 25, 15 }, { 35, 20 }, { 45, 30 } }, true);
    EXPECT_EQ(a->rect(), (GaugeRect { 10, 10, 20, 20 }));
    EXPECT_EQ(p.history().commandCount(), before) << "a cancelled move leaves no step";
}

TEST_F(Canvas, ResizingFromTheTopPastTheBottomLeavesOnePixel)
{
    attach();
    auto a = make("A", { 40, 40, 30, 30 });
    sel().add(a);
    sel().setSnapSettings(false, 5);
    // The handles are laid out anew for the current selection here; reading them without this
    // could give positions from before the gauge was selected. A handle is 7 pixels wide, so 3
    // from its corner is its centre.
    panel->refresh();
    const wxRect top = panel->handles().handles()[0].rect;
    const wxPoint start(top.x + 3, top.y + 3);
    // Pulling the top down by 80 would pass the bottom edge. The last row of the gauge is 40 + 30
    // - 1 = 69, so the top stops there and one row is left.
    drag(start, { { start.x, start.y + 20 }, { start.x, start.y + 80 } });
    EXPECT_EQ(a->rect().height, 1);
    EXPECT_EQ(a->rect().y, 69) << "the bottom edge stays";
    EXPECT_EQ(p.lastUndoText(), "Resize Gauges");
    // and a resize cancelled with Escape goes back
    panel->refresh();
    const wxRect right = panel->handles().handles()[3].rect;
    const wxPoint r(right.x + 3, right.y + 3);
    const int steps = p.history().commandCount();
    drag(r, { { r.x + 30, r.y } }, true);
    EXPECT_EQ(a->rect(), (GaugeRect { 40, 69, 30, 1 }));
    EXPECT_EQ(p.history().commandCount(), steps);
}

TEST_F(Canvas, CornerHandlesMoveTheirTwoEdgesAndKeepTheOthers)
{
    attach();
    panel->setScale(1.0);
    struct Case
    {
        const char* name;
        int handle;
        wxPoint by;
        GaugeRect expected;
    };
    // The opposite corner stays fixed. Top left out by (-10, -6): x 40 - 10 = 30 and the width
    // grows to 40, y 34 and the height 36. Past the corner it stops at the last pixel, 69, with
    // size 1 x 1; from the bottom right it stops at 40.
    const Case cases[] = {
        { "top left, out", 4, { -10, -6 }, { 30, 34, 40, 36 } },
        { "top left, past the other corner", 4, { 50, 45 }, { 69, 69, 1, 1 } },
        { "bottom right, out", 6, { 8, 4 }, { 40, 40, 38, 34 } },
        { "bottom right, past the other corner", 6, { -50, -45 }, { 40, 40, 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = make("A", { 40, 40, 30, 30 });
        // The gauges of the cases before stay on the page at the same place, so the selection is
        // emptied first and the handles then belong to the new gauge alone.
        sel().clear();
        sel().add(a);
        sel().setSnapSettings(false, 5);
        panel->refresh();
        const wxRect handle = panel->handles().handles()[c.handle].rect;
        const wxPoint start(handle.x + 3, handle.y + 3);
        drag(start, { { start.x + c.by.x / 2, start.y + c.by.y / 2 }, { start.x + c.by.x, start.y + c.by.y } });
        EXPECT_EQ(a->rect(), c.expected);
        EXPECT_EQ(p.lastUndoText(), "Resize Gauges");
    }
}

TEST_F(Canvas, KeyboardNudges)
{
    attach();
    auto a = make("A", { 13, 20, 20, 20 });
    sel().add(a);
    sel().setSnapSettings(true, 10);
    // With Ctrl the gauge moves by one pixel although snapping to 10 is on, and the snap settings
    // are the same afterwards. Without Ctrl it goes to the next grid line: from 13 to 20, not to
    // 23. Going down it starts on a line, so 20 becomes 30.
    panel->keyPressed(WXK_RIGHT, true, false);
    EXPECT_EQ(a->rect().x, 14) << "Ctrl moves one pixel";
    EXPECT_TRUE(sel().snapEnabled());
    EXPECT_EQ(sel().snapSize(), 10u);
    panel->keyPressed(WXK_LEFT, true, false);
    panel->keyPressed(WXK_RIGHT, false, false);
    EXPECT_EQ(a->rect().x, 20);
    panel->keyPressed(WXK_DOWN, false, false);
    EXPECT_EQ(a->rect().y, 30);
    int entered = 0;
    panel->enterPressed.connect(nullptr, [&entered] { ++entered; });
    panel->keyPressed(WXK_RETURN, false, false);
    EXPECT_EQ(entered, 1);
}

TEST_F(Canvas, TheOutlineMarchesOnTheSharedClockWhileGaugesAreSelected)
{
    attach();
    auto a = make("A", { 13, 20, 20, 20 });
    EXPECT_FALSE(panel->animating()) << "nothing selected, nothing animated";
    sel().add(a);
    EXPECT_TRUE(panel->animating());
    const int first = panel->outlinePhase();
    // The ticks come from the event loop, so the test pumps until the phase differs, for up to
    // five seconds, and does not expect a certain value.
    EXPECT_TRUE(pumpUntil([&] { return panel->outlinePhase() != first; }, 5000)) << "the clock's ticks advance the phase";
    sel().clear();
    EXPECT_FALSE(panel->animating());
    const int stopped = panel->outlinePhase();
    pumpFor(200);
    EXPECT_EQ(panel->outlinePhase(), stopped) << "no ticks without a selection";
    // Selects once more so that taking the setup away happens while the outline is moving. The
    // animation has to stop with it, since the gauges it was drawn for are gone.
    sel().add(a);
    panel->setSetup(nullptr);
    EXPECT_FALSE(panel->animating()) << "a new setup clears the selection and the subscription";
}

TEST_F(Canvas, TheStatusBarShowsThePagePointUnderTheMouse)
{
    frame->CreateStatusBar();
    panel->updateStatusText(wxPoint(50, 50));
    EXPECT_EQ(panel->statusText(), "") << "no setup, no coordinates";
    attach();
    // Scale 1 and offset (10, 20) make the conversion a plain shift, so window point (110, 57) is
    // page point (100, 37). The last pixel is (319, 239); 320 and 240 are already outside and
    // clear the text.
    panel->setScale(1.0);
    panel->setViewOffset(10, 20);
    const wxRect screen = panel->toWindow({ 0, 0, 320, 240 });
    ASSERT_EQ(screen, wxRect(10, 20, 320, 240));
    struct Case
    {
        const char* name;
        wxPoint page;
        const char* text;
    };
    const Case cases[] = {
        { "the top left pixel", { 0, 0 }, "0, 0" },
        { "inside", { 100, 37 }, "100, 37" },
        { "the bottom right pixel", { 319, 239 }, "319, 239" },
        { "right of the screen", { 320, 10 }, "" },
        { "above the screen", { 10, -3 }, "" },
        { "below the screen", { 10, 240 }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->updateStatusText(c.page + wxPoint(10, 20));
        EXPECT_EQ(panel->statusText(), c.text);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), c.text);
    }
    // the real mouse: moving over the page shows the point, leaving the window clears it
    wxUIActionSimulator sim;
    // Real pointer moves arrive through the event loop, so both checks wait. The second target is
    // 40 pixels beyond the frame's bottom right corner, which makes the canvas see the pointer
    // leave.
    sim.MouseMove(panel->ClientToScreen(wxPoint(screen.x + screen.width / 2, screen.y + screen.height / 2)));
    EXPECT_TRUE(pumpUntil([&] { return !panel->statusText().empty(); }, 3000));
    sim.MouseMove(frame->GetScreenPosition() + wxPoint(frame->GetSize().x + 40, frame->GetSize().y + 40));
    EXPECT_TRUE(pumpUntil([&] { return panel->statusText().empty(); }, 3000));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "");
}

TEST_F(Canvas, PointerMovesRepaintOnlyWhilePlacingAGauge)
{
    attach();
    // The box of each paint; a one-pixel mark refreshed after a move shows whether the move asked
    // for more. The record outlives the test's body: the panel still paints while it goes.
    const auto record = std::make_shared<std::vector<wxRect>>();
    std::vector<wxRect>& painted = *record;
    // The handler holds the shared record itself, so paints during teardown still have somewhere
    // to write. Skip passes the event on to the panel's own painting; without it the panel would
    // no longer draw.
    panel->Bind(wxEVT_PAINT, [record, target = panel](wxPaintEvent& event) {
        record->push_back(target->GetUpdateRegion().GetBox());
        event.Skip();
    });
    const wxRect mark(400, 330, 1, 1);
    // Optionally sends a pointer move, then asks for the one-pixel mark and returns the box of the
    // last paint. If the move asked for a repaint too, both areas are merged and the box is larger
    // than the mark.
    const auto paintAfter = [&](bool moved) {
        painted.clear();
        if (moved) {
            wxMouseEvent move(wxEVT_MOTION);
            move.SetPosition(wxPoint(120, 90));
            move.SetEventObject(panel);
            panel->GetEventHandler()->ProcessEvent(move);
        }
        panel->RefreshRect(mark, false);
        EXPECT_TRUE(pumpUntil([&] { return !painted.empty(); }, 5000));
        return painted.empty() ? wxRect() : painted.back();
    };
    // Paints left over from showing the window or from arming a type would blur the answer, so the
    // probe without a move is repeated until the mark alone comes back.
    ASSERT_TRUE(pumpUntil([&] { return paintAfter(false) == mark; }, 5000)) << "no other paint pending";
    EXPECT_EQ(paintAfter(true), mark) << "without an armed type a move repaints nothing";
    panel->setPlacementType(6);
    ASSERT_TRUE(pumpUntil([&] { return paintAfter(false) == mark; }, 5000));
    EXPECT_EQ(paintAfter(true), wxRect(wxPoint(0, 0), panel->GetClientSize())) << "placing: each move repaints";
    panel->setPlacementType(0);
    ASSERT_TRUE(pumpUntil([&] { return paintAfter(false) == mark; }, 5000));
    EXPECT_EQ(paintAfter(true), mark);
}

// Scrolled: the view start moves the page up and left; points map both ways and the status bar
// names the page point under the pointer.
TEST_F(Canvas, AScrolledViewMapsPagePointsBothWays)
{
    frame->CreateStatusBar();
    attach();
    struct Case
    {
        const char* name;
        double scale;
        wxPoint start;
        GaugePoint page;
        wxPoint window;
    };
    // The window point is page * scale + offset - scroll start. In the last case x is 100 * 2 + 10
    // - 60 = 150 and y is 70 * 2 + 20 - 90 = 70. The start is in window pixels and is not scaled.
    const Case cases[] = {
        { "not scrolled", 1.0, { 0, 0 }, { 40, 30 }, { 50, 50 } },
        { "scrolled down", 1.0, { 0, 35 }, { 40, 30 }, { 50, 15 } },
        { "scrolled right", 1.0, { 25, 0 }, { 40, 30 }, { 25, 50 } },
        { "both at twice the size", 2.0, { 60, 90 }, { 100, 70 }, { 150, 70 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->setScale(c.scale);
        panel->setViewOffset(10, 20);
        panel->setScrollOrigin(c.start);
        EXPECT_EQ(panel->toWindow({ c.page.x, c.page.y, 10, 10 }).GetTopLeft(), c.window);
        EXPECT_EQ(panel->toPage(c.window), wxPoint(c.page.x, c.page.y));
        panel->updateStatusText(c.window);
        EXPECT_EQ(panel->statusText(), vork::String(std::to_string(c.page.x) + ", " + std::to_string(c.page.y)));
    }
    panel->setScrollOrigin({ 0, 0 });
}

TEST_F(Canvas, TheContextMenuListsTheActionsInGroups)
{
    // the group actions are missing: their group and its separator go
    std::map<std::string, std::unique_ptr<vork::gui::wx::UiAction>> actions;
    // The list of ids also holds separators, which begin with a dash and get no action. Leaving
    // out both group actions empties their group.
    for (const char* id : ScreenPanel::contextMenuActions())
        if (id[0] != '-' && std::string(id) != "actions/group" && std::string(id) != "actions/ungroup") {
            auto action = std::make_unique<vork::gui::wx::UiAction>();
            action->setup(nullptr, vork::String(id));
            actions[id] = std::move(action);
        }
    // The lookup is shared by the program and this one refers to the local map, so it is reset
    // before the map goes out of scope. An id that is not found gives null, and the menu has to
    // leave that entry out.
    setScreenActionLookup([&actions](const std::string& id) -> vork::gui::wx::UiAction* {
        auto found = actions.find(id);
        return found == actions.end() ? nullptr : found->second.get();
    });
    vork::gui::wx::MenuPopup menu;
    panel->fillContextMenu(menu, 0, nullptr);
    setScreenActionLookup(nullptr);
    std::vector<std::string> shown;
    for (const wxMenuItem* item : menu.GetMenuItems())
        shown.push_back(item->IsSeparator() ? std::string("-") : item->GetItemLabelText().ToStdString());
    const std::vector<std::string> expected = { "actions/lockLayout", "-", "actions/editCut", "actions/editCopy",
        "actions/editPaste", "actions/editDelete", "-", "actions/raise", "actions/lower", "actions/raiseToTop",
        "actions/lowerToBottom", "-", "actions/selectPrevious", "actions/selectNext", "-", "actions/screenClear",
        "actions/screenDuplicate", "actions/screenImport", "actions/screenExport", "-", "actions/screenEnable" };
    EXPECT_EQ(shown, expected);
    vork::gui::wx::MenuPopup none;
    panel->fillContextMenu(none, 0, nullptr);
    EXPECT_EQ(none.GetMenuItemCount(), 0u) << "without the application's actions the menu stays empty";
}

TEST_F(Canvas, AMissingFirstActionLeavesNoSeparatorAtTheTop)
{
    std::map<std::string, std::unique_ptr<vork::gui::wx::UiAction>> actions;
    // These two ids come from different groups, with others missing before, between and around
    // them. One separator may remain, between the two, and none at the top.
    for (const char* id : { "actions/editCopy", "actions/screenEnable" }) {
        auto action = std::make_unique<vork::gui::wx::UiAction>();
        action->setup(nullptr, vork::String(id));
        actions[id] = std::move(action);
    }
    setScreenActionLookup([&actions](const std::string& id) -> vork::gui::wx::UiAction* {
        auto found = actions.find(id);
        return found == actions.end() ? nullptr : found->second.get();
    });
    vork::gui::wx::MenuPopup menu;
    panel->fillContextMenu(menu, 0, nullptr);
    setScreenActionLookup(nullptr);
    std::vector<std::string> shown;
    for (const wxMenuItem* item : menu.GetMenuItems())
        shown.push_back(item->IsSeparator() ? std::string("-") : item->GetItemLabelText().ToStdString());
    EXPECT_EQ(shown, (std::vector<std::string> { "actions/editCopy", "-", "actions/screenEnable" }));
}

TEST_F(Canvas, ThePropertySetFollowsThePageAndTheSelection)
{
    EXPECT_EQ(panel->properties(), nullptr) << "no setup, no property set";
    auto a = make("A", { 10, 10, 20, 20 });
    auto b = make("B", { 40, 10, 20, 20 });
    attach();
    ASSERT_NE(panel->properties(), nullptr);
    MultiProperties& shown = *panel->properties();
    Properties page(&p.setup());
    // A property set built directly from the page serves as the expected value. Keys are compared
    // rather than entries, because both sets hold objects of their own.
    buildPageProperties(p.page(), page);
    const auto keys = [](const Properties& properties) {
        std::vector<std::string> out;
        for (const auto& entry : properties.list())
            out.push_back(vork::toUtf8(entry->key()));
        return out;
    };
    EXPECT_EQ(keys(shown), keys(page)) << "nothing selected: the page";
    int rebuilt = 0;
    shown.changed.connect(nullptr, [&rebuilt] { ++rebuilt; });
    panel->clickAt(panel->toWindow(a->rect()).GetTopLeft() + wxPoint(2, 2), false);
    EXPECT_EQ(rebuilt, 1) << "one selection change, one rebuild";
    ASSERT_EQ(shown.size(), a->properties().size());
    // For one gauge the list holds the gauge's own entry, the same object. With two gauges
    // selected it holds a new entry standing for both, so the keys match but the object differs.
    EXPECT_EQ(shown.list()[0], a->properties().list()[0]) << "one gauge: its own properties";
    sel().add(b);
    EXPECT_EQ(keys(shown), keys(a->properties()));
    EXPECT_NE(shown.list()[0], a->properties().list()[0]) << "two gauges: merged";
    panel->deleteSelection(false);
    EXPECT_TRUE(sel().isEmpty());
    EXPECT_EQ(keys(shown), keys(page)) << "after the delete the page shows again";
    // Undoing the delete brings back the gauges and the selection, and the property set has to
    // follow without a further click. The gauges are taken from the selection here, not from a and
    // b.
    p.history().undo();
    ASSERT_EQ(sel().gauges().size(), 2u);
    EXPECT_EQ(keys(shown), keys(sel().gauges()[0]->properties())) << "the restored gauges show again";
}

TEST_F(Canvas, BulkCommandsRunWithTheTopWindowFrozen)
{
    attach();
    auto a = make("A", { 10, 10, 20, 20 });
    auto b = make("B", { 40, 10, 20, 20 });
    // The commands freeze the application's top window. If that were another window, the frozen
    // state noted for frame would say nothing.
    ASSERT_EQ(wxTheApp->GetTopWindow(), frame);
    std::vector<bool> frozen;
    // Notes at each selection change whether the frame is frozen at that moment. Plain changes
    // have to find it live; those made by group and delete have to find it frozen.
    sel().selectionChanged.connect(nullptr, [this, &frozen](const vork::ModelSelection&) {
        frozen.push_back(frame->IsFrozen());
    });
    sel().add(a);
    sel().add(b);
    ASSERT_EQ(frozen, (std::vector<bool> { false, false })) << "plain selection changes";
    frozen.clear();
    panel->group();
    panel->deleteSelection(false);
    ASSERT_FALSE(frozen.empty());
    for (bool was : frozen)
        EXPECT_TRUE(was);
    EXPECT_FALSE(frame->IsFrozen()) << "thawed afterwards";
    // Freezing nests by count. The command's own freeze and thaw must cancel out and leave this
    // outer freeze in force until the Thaw below.
    frame->Freeze();
    p.history().undo();
    panel->deleteSelection(false);
    EXPECT_TRUE(frame->IsFrozen()) << "a window frozen before stays frozen";
    frame->Thaw();
    EXPECT_FALSE(frame->IsFrozen());
}

// A locked layout offers no Cut and no Delete on the canvas, and neither removes the gauge.
TEST_F(Canvas, TheLockedLayoutOffersNoCutOrDelete)
{
    attach();
    auto a = make("A", { 40, 40, 30, 30 });
    sel().add(a);
    ASSERT_TRUE(panel->canCut());
    ASSERT_TRUE(panel->canDelete());
    panel->setLayoutLocked(true);
    EXPECT_FALSE(panel->canCut());
    EXPECT_FALSE(panel->canDelete());
    EXPECT_TRUE(panel->canCopy());
    // cut() gives no result, so its effect is checked through the gauge together with that of
    // deleteSelection, which reports that it did nothing. Copying changes no gauge and stays
    // allowed.
    panel->cut();
    EXPECT_FALSE(panel->deleteSelection(false));
    EXPECT_FALSE(a->isItemDeleted());
    panel->setLayoutLocked(false);
    EXPECT_TRUE(panel->canCut());
    EXPECT_TRUE(panel->deleteSelection(false));
    EXPECT_TRUE(a->isItemDeleted());
}

TEST_F(Canvas, TheLockedLayoutMovesNothingAndShowsNoHandles)
{
    attach();
    auto a = make("A", { 40, 40, 30, 30 });
    sel().add(a);
    panel->setLayoutLocked(true);
    panel->keyPressed(WXK_RIGHT, false, false);
    EXPECT_EQ(a->rect().x, 40);
    panel->refresh();
    // The handle's place is still computed while locked, so the test can press exactly where it
    // would be. The press arms neither a resize nor a move.
    const wxRect handle = panel->handles().handles()[0].rect;
    EXPECT_FALSE(panel->armAt(wxPoint(handle.x + 3, handle.y + 3)));
    EXPECT_EQ(panel->resizeEdges(), 0u);
    EXPECT_FALSE(panel->armAt({ 50, 50 }));
    EXPECT_FALSE(panel->moveArmed()) << "a drag from a selected gauge draws a band";
    // no handle pixels in the picture: the handle's inside is the highlight colour
    const wxImage image = panel->renderToBitmap().ConvertToImage();
    const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxPoint inside(handle.x + 3, handle.y + 3);
    EXPECT_FALSE(image.GetRed(inside.x, inside.y) == c.Red() && image.GetGreen(inside.x, inside.y) == c.Green()
        && image.GetBlue(inside.x, inside.y) == c.Blue());
    panel->setLayoutLocked(false);
    EXPECT_FALSE(panel->armAt(wxPoint(handle.x + 3, handle.y + 3)));
    // Handle 0 is the top one, and the value 0x0001 is the flag for the top edge alone. The same
    // press armed nothing while the layout was locked.
    EXPECT_EQ(panel->resizeEdges(), 0x0001u);
    // a lock that comes while a handle is dragged stops the resize where it is
    const wxPoint grip(handle.x + 3, handle.y + 3);
    // The resize is already armed when the lock comes. Unlocked, moving up by 10 would give y 30
    // and height 40; the move has to see the lock and leave y 40 and height 30.
    panel->onDragStart(at(grip, grip));
    panel->setLayoutLocked(true);
    panel->onDragMove(at(grip, grip - wxPoint(0, 10)));
    EXPECT_EQ(a->rect().y, 40);
    EXPECT_EQ(a->rect().height, 30);
    panel->onDragEnd(false, at(grip, grip - wxPoint(0, 10)));
}

TEST_F(Canvas, ADragStartsAtOnceOnlyFromAnArmedMoveOrHandle)
{
    attach();
    auto a = make("A", { 40, 40, 30, 30 });
    sel().add(a);
    sel().setSnapSettings(false, 5);
    panel->refresh();
    const wxRect handle = panel->handles().handles()[0].rect;
    // The same state is passed each time, so the answer can only depend on what the last armAt
    // chose. Each press replaces the choice before it: handle after move, then empty page after
    // handle.
    const DragState state = at({ 5, 5 }, { 5, 5 });
    EXPECT_FALSE(panel->armAt({ 5, 5 }));
    EXPECT_FALSE(panel->startsAtOnce(state)) << "a band waits for the pointer to move";
    EXPECT_FALSE(panel->armAt({ 50, 50 }));
    ASSERT_TRUE(panel->moveArmed());
    EXPECT_TRUE(panel->startsAtOnce(state));
    EXPECT_FALSE(panel->armAt(wxPoint(handle.x + 3, handle.y + 3)));
    ASSERT_NE(panel->resizeEdges(), 0u);
    EXPECT_FALSE(panel->moveArmed());
    EXPECT_TRUE(panel->startsAtOnce(state));
    EXPECT_FALSE(panel->armAt({ 5, 5 }));
    EXPECT_FALSE(panel->startsAtOnce(state));
}

TEST_F(Canvas, FittingAWindowWithNoRoomKeepsTheChosenScale)
{
    attach();
    panel->setScale(2.0);
    // With no room there is no scale that fits, and computing one would give 0 or less. The chosen
    // scale of 2 stays in effect until the window has a size again, and then fitting gives (420 -
    // 20) / 320 = 1.25.
    panel->SetSize(0, 0, 0, 0);
    ASSERT_EQ(panel->GetClientSize(), wxSize(0, 0));
    panel->setAutoScale(true);
    EXPECT_DOUBLE_EQ(panel->effectiveScale(), 2.0);
    panel->setAutoScale(false);
    EXPECT_DOUBLE_EQ(panel->scale(), 2.0);
    panel->SetSize(0, 0, 420, 340);
    panel->setAutoScale(true);
    EXPECT_DOUBLE_EQ(panel->effectiveScale(), 1.25);
}

// A needle dropped on the screen is made at its own size: centred in its box, as long as the box
// allows, not the size of a small box it was first made in.
TEST_F(Canvas, ADroppedNeedleFillsItsBox)
{
    attach();
    std::shared_ptr<Gauge> needle = panel->addGaugeAt(gauge_code::needle, { 60, 70 });
    ASSERT_TRUE(needle);
    // The needle's own default size decides the expected box. Its centre is half of that box, and
    // its length is half the shorter side less 2, so it stays inside in any direction.
    const GaugeSize size = needle->defaultSize();
    EXPECT_EQ(needle->rect(), (GaugeRect { 60, 70, size.width, size.height }));
    auto* plain = dynamic_cast<PlainGauge*>(needle.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->number(VID_RT_X_CENTRE, -1), size.width / 2);
    EXPECT_EQ(plain->number(VID_RT_Y_CENTRE, -1), size.height / 2);
    EXPECT_EQ(plain->number(VID_SIZE, -1), std::min(size.width, size.height) / 2 - 2);
}

TEST_F(Canvas, ADroppedGaugeTypeIsAddedAtTheDropPoint)
{
    attach();
    PropInfo::find(vork::String("gaugeClass/TestGauge"))->label = vork::String("Test Box");
    // The maker builds a test gauge for code 6 and returns null for any other. That stands for a
    // type without a class, so addGaugeAt(99) has to return nothing.
    p.model().setGaugeMaker([](GaugeModel& model, SetupItemPtr item, std::uint16_t code) -> std::shared_ptr<Gauge> {
        if (code != 6)
            return nullptr;
        return std::make_shared<TestGauge>(model, std::move(item), code);
    });
    std::uint16_t type = 0;
    ASSERT_TRUE(ScreenPanel::parseCreateGauge(vork::String(R"(<tq:create_gauge type="6"/>)"), type));
    std::shared_ptr<Gauge> made = panel->addGaugeAt(type, { 60, 70 });
    ASSERT_TRUE(made);
    EXPECT_EQ(made->typeCode(), 6);
    EXPECT_EQ(made->rect(), (GaugeRect { 60, 70, 30, 30 }));
    EXPECT_EQ(p.lastUndoText(), "Add Test Box Gauge");
    EXPECT_EQ(sel().first(), made);
    EXPECT_FALSE(panel->addGaugeAt(99, { 0, 0 }));
    // placement: the next press places the armed type
    panel->setPlacementType(6);
    // A placing press is used up at once: armAt returns true and no drag follows. The armed type
    // goes back to 0, so the next press selects again instead of placing a second gauge.
    EXPECT_TRUE(panel->armAt({ 100, 100 }));
    EXPECT_EQ(panel->placementType(), 0);
    EXPECT_EQ(sel().first()->rect().topLeft(), (GaugePoint { 100, 100 }));
}

// Dragged text, as a gauge palette offers it.
class TextDragSource final : public vork::gui::wx::IDragSource
{
public:
    explicit TextDragSource(const char* text) : data_(wxString::FromUTF8(text)) { }
    void dragFinished(bool) override { }
    // Hands out a pointer to a member, so the source keeps ownership. The caller must not delete
    // it, and the source has to outlive the events that refer to it.
    wxDataObject* getDataObject() override { return &data_; }

private:
    wxTextDataObject data_;
};

TEST_F(Canvas, ACreateGaugeTextIsAcceptedAndDroppedWhereThePointerIs)
{
    attach();
    panel->setScale(1.0);
    panel->setViewOffset(0, 0);
    p.model().setGaugeMaker([](GaugeModel& model, SetupItemPtr item, std::uint16_t code) -> std::shared_ptr<Gauge> {
        if (code != 6)
            return nullptr;
        return std::make_shared<TestGauge>(model, std::move(item), code);
    });
    const wxPoint window(60, 50);
    // The expected place is computed before anything is dropped, from the same window point that
    // goes into the drag state as a screen position.
    const wxPoint page = panel->toPage(window);
    struct Case
    {
        const char* text;
        bool accepted;
        bool added;
    };
    // The query looks at the text alone, so type 99 is offered a copy and fails at the drop, when
    // no gauge can be made. The result of the drop event then says none and the page has no new
    // child.
    const Case cases[] = {
        { "<tq:create_gauge type=\"6\"/>", true, true },
        { "<tq:create_gauge type=\"99\"/>", true, false }, // a type without a class
        { "plain text", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextDragSource source(c.text);
        DragState state;
        state.source = &source;
        state.position = panel->ClientToScreen(window);
        // The query comes first and the drop second, both with the same state, as during a real
        // drag. The drop is sent even after a refused query and has to refuse on its own.
        vork::gui::wx::DragDropEvent query(vork::gui::wx::EVT_DRAG_QUERY, &state);
        panel->ProcessWindowEvent(query);
        EXPECT_EQ(query.getResult(), c.accepted ? wxDragCopy : wxDragNone);
        const int before = p.root().childCount();
        vork::gui::wx::DragDropEvent drop(vork::gui::wx::EVT_DRAG_DROP, &state);
        panel->ProcessWindowEvent(drop);
        EXPECT_EQ(drop.getResult(), c.added ? wxDragCopy : wxDragNone);
        ASSERT_EQ(p.root().childCount(), before + (c.added ? 1 : 0));
        if (c.added)
            EXPECT_EQ(sel().last()->rect().topLeft(), (GaugePoint { page.x, page.y }));
    }
}

TEST_F(Canvas, AnAddedTypeGoesInTheMiddleThenUnderTheLastSelectedGaugeAndClearingTakesAll)
{
    attach();
    p.model().setGaugeMaker([](GaugeModel& model, SetupItemPtr item, std::uint16_t code) -> std::shared_ptr<Gauge> {
        if (code != 6)
            return nullptr;
        return std::make_shared<TestGauge>(model, std::move(item), code);
    });
    // With nothing selected the new gauge goes to the middle of the screen. The adding selects it,
    // so the second one finds a last selected gauge and goes below it.
    sel().clear();
    const wxSize size = panel->screenSize();
    std::shared_ptr<Gauge> first = panel->addGaugeOfType(6);
    ASSERT_TRUE(first);
    const GaugeRect placed = first->rect();
    EXPECT_EQ((GaugePoint { placed.x + placed.width / 2, placed.y + placed.height / 2 }), (GaugePoint { size.x / 2, size.y / 2 }))
        << "nothing selected: centred on the middle";
    ASSERT_EQ(sel().last(), first);
    std::shared_ptr<Gauge> second = panel->addGaugeOfType(6);
    ASSERT_TRUE(second);
    const GaugeRect r = first->rect();
    // The second gauge starts on the last row of the first, r.y + r.height - 1, so the two share
    // one row of pixels and no gap shows between them.
    EXPECT_EQ(second->rect().topLeft(), (GaugePoint { r.x, r.y + r.height - 1 })) << "under the last selected";
    const int items = p.model().gaugeList()->size();
    // Making the gauge fails for want of a class. Any setup item created for it has to be taken
    // away again, or the list would grow by one.
    EXPECT_FALSE(panel->addGaugeOfType(99)) << "a type without a class";
    EXPECT_EQ(p.model().gaugeList()->size(), items) << "and leaves no empty item behind";

    // The tree's choice of an item selects its gauge; other items select nothing.
    EXPECT_TRUE(panel->selectGaugeOfItem(first->item().get()));
    ASSERT_EQ(sel().gauges().size(), 1u);
    EXPECT_EQ(sel().first(), first);
    EXPECT_FALSE(panel->selectGaugeOfItem(p.setup().setupItem().get()));
    EXPECT_FALSE(panel->selectGaugeOfItem(nullptr));

    ASSERT_EQ(p.root().childCount(), 2);
    panel->clearScreen();
    EXPECT_EQ(p.root().childCount(), 0);
    EXPECT_TRUE(sel().gauges().empty());
    EXPECT_EQ(p.lastUndoText(), "Clear Screen 1");
    p.history().undo();
    EXPECT_EQ(p.root().childCount(), 2) << "one undo brings both back";
}

TEST_F(Canvas, RealMouseDragMovesTheSelection)
{
    attach();
    auto a = make("A", { 40, 40, 30, 30 });
    sel().add(a);
    sel().setSnapSettings(false, 5);
    panel->refresh();
    using vork::gui::wx::DragEventHandler;
    const DragEventHandler& drag = DragEventHandler::instance();
    wxUIActionSimulator sim;
    const wxPoint from = panel->ClientToScreen(wxPoint(55, 55));
    sim.MouseMove(from);
    // The simulated pointer may arrive late. Pressing before it has reached the gauge would start
    // the drag somewhere else.
    ASSERT_TRUE(pumpUntil([&] { return wxGetMousePosition() == from; }));
    // each step waits until the canvas has taken it: a busy machine hands mouse events over late
    sim.MouseDown();
    ASSERT_TRUE(pumpUntil([&] { return DragEventHandler::isDragging(panel); }, 20000)) << "the press reached the canvas";
    for (int i = 1; i <= 4; ++i) {
        const wxPoint to = from + wxPoint(5 * i, 3 * i);
        sim.MouseMove(to);
        // Waits until the drag state holds this very position, so no step is merged with the next.
        // The last target is (20, 12) away, which takes the gauge from (40, 40) to (60, 52).
        ASSERT_TRUE(pumpUntil([&] { return drag.started() && drag.state().position == to; }, 20000))
            << "motion " << i << " reached the drag";
    }
    sim.MouseUp();
    ASSERT_TRUE(pumpUntil([&] { return !DragEventHandler::isDragging(panel); }, 20000)) << "the release ended it";
    EXPECT_EQ(a->rect(), (GaugeRect { 60, 52, 30, 30 }));
    EXPECT_EQ(p.lastUndoText(), "Move Gauges");
    shot("screen_panel_moved");
}

TEST_F(Canvas, GoldenImageOfTheSelection)
{
    attach();
    auto a = make("A", { 20, 20, 60, 40 });
    auto b = make("B", { 100, 60, 40, 40 });
    a->colour = { 200, 40, 40, 255 };
    b->colour = { 40, 160, 40, 255 };
    panel->setViewOffset(30, 30);
    sel().addGauges({ a, b });
    const wxImage image = panel->renderToBitmap().ConvertToImage();
    vork::gui::wx::testing::saveImage(image, "screen_panel_selection");
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "screen_panel_selection.png", 8), "");
}

TEST_F(Canvas, GoldenImageOfTheDashedOutlinesAt400Percent)
{
    // exact pixels: the enlarged page and the outlines over it, overlapping ones drawn in order
    attach();
    auto a = make("A", { 4, 4, 18, 18 });
    auto b = make("B", { 14, 10, 18, 18 });
    auto c = make("C", { 40, 30, 25, 12 });
    a->colour = { 200, 40, 40, 255 };
    b->colour = { 40, 160, 40, 255 };
    c->colour = { 40, 40, 200, 255 };
    panel->setScale(4.0);
    // With this offset A lands at 4 * 4 - 6 = 10 across and covers 72 pixels, up to 81. B begins
    // at 14 * 4 - 6 = 50, so their outlines cross and the order of drawing shows.
    panel->setViewOffset(-6, -2);
    sel().addGauges({ a, b, c });
    const wxImage image = panel->renderToBitmap().ConvertToImage();
    vork::gui::wx::testing::saveImage(image, "screen_panel_outlines_400");
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "screen_panel_outlines_400.png", 0), "");
}

TEST_F(Canvas, WholeNumberZoomsShowPagePixelsAsSquaresAndFollowChanges)
{
    attach();
    auto a = make("A", { 20, 20, 10, 10 });
    a->colour = { 200, 40, 40, 255 };
    const wxColour red(200, 40, 40);
    struct Case
    {
        const char* name;
        double scale;
        bool plainDc;
    };
    // Scales 2 and 3 enlarge by whole pixels, 2.5 takes the scaled way, and the plain DC has no
    // native context to draw with. All of them have to show the gauge at the place toWindow()
    // gives.
    const Case cases[] = { { "zoom 2", 2.0, false }, { "zoom 3", 3.0, false }, { "zoom 2.5 (scaled draw)", 2.5, false },
        { "zoom 2, a DC without a native context", 2.0, true }, { "zoom 3, a DC without a native context", 3.0, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->setScale(c.scale);
        panel->setViewOffset(10, 10);
        // Where the gauge should appear: at scale 2 and offset 10, x is 20 * 2 + 10 = 50 and the
        // side is 20. After the move to page x 40 it is at 90, clear of the old square, so the old
        // place can be checked for leftovers.
        const wxRect r = panel->toWindow(a->rect());
        const auto render = [&] {
            if (!c.plainDc)
                return panel->renderToBitmap().ConvertToImage();
            const wxSize size = panel->GetClientSize();
            wxBitmap bitmap(size.x, size.y, 24);
            {
                wxMemoryDC memory(bitmap);
                wxMirrorDC plain(memory, false); // draws through the memory DC, with no context of its own
                panel->render(plain);
            }
            return bitmap.ConvertToImage();
        };
        wxImage image = render();
        const auto at = [&image](int x, int y) {
            return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
        };
        EXPECT_EQ(at(r.x + 1, r.y + 1), red) << "inside the gauge";
        EXPECT_EQ(at(r.GetRight() - 1, r.GetBottom() - 1), red);
        EXPECT_NE(at(r.x - 2, r.y - 2), red) << "outside the gauge";
        // the page changes: the enlarged picture follows
        {
            SetupUndoScope macro(p.setup(), vork::String("move"));
            a->setRect({ 40, 20, 10, 10 });
        }
        // After the change the panel is refreshed before it is rendered again. An enlarged copy
        // kept from the first render would still show the gauge at its old place.
        panel->refresh();
        const wxRect moved = panel->toWindow(a->rect());
        image = render();
        EXPECT_EQ(at(moved.x + 1, moved.y + 1), red) << "drawn where it went";
        EXPECT_NE(at(r.x + 1, r.y + 1), red) << "gone from where it was";
        {
            // Puts the gauge back so that the next case starts from the same page. The gauge is
            // shared by all cases.
            SetupUndoScope macro(p.setup(), vork::String("back"));
            a->setRect({ 20, 20, 10, 10 });
        }
    }
}

TEST_F(Canvas, AWholeNumberZoomOfAShorterPageOfTheSameWidthShowsNothingOfTheTallerOne)
{
    // 320 x 480 first, then the fixture's 320 x 240: the enlargement must not keep the taller rows
    auto tall = SetupModel::createNew(18);
    ASSERT_EQ(tall->screen().displaySize(), (std::pair<std::int32_t, std::int32_t>(320, 480)));
    ASSERT_EQ(p.setup().screen().displaySize(), (std::pair<std::int32_t, std::int32_t>(320, 240)));
    panel->setScale(2.0);
    panel->setViewOffset(-400, -500); // page x 200 at window x 0, page y 250 at window y 0
    const wxPoint belowShort(100, 100); // page (250, 300): on the tall page, under the short one
    const wxPoint rightOfBoth(300, 100); // page x 350: off both pages
    const auto colourAt = [](const wxImage& image, const wxPoint& at) {
        const wxColour c(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
        return c.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
    };

    panel->setSetup(tall);
    wxImage image = panel->renderToBitmap().ConvertToImage();
    // The colour beyond both pages is the yardstick. The tall page first has to differ from it at
    // the test point; otherwise finding it there later would prove nothing.
    const std::string outside = colourAt(image, rightOfBoth);
    ASSERT_NE(colourAt(image, belowShort), outside) << "the tall page covers the point";

    // Switches the same panel to the shorter page at the same scale and offset. Both pages are 320
    // wide, so a buffer judged by its width alone would be taken for fitting and keep the rows
    // below 240.
    attach();
    image = panel->renderToBitmap().ConvertToImage();
    EXPECT_EQ(colourAt(image, rightOfBoth), outside);
    EXPECT_EQ(colourAt(image, belowShort), outside) << "nothing drawn below the short page";
    panel->setSetup(nullptr);
}

// --- zoom controls and the editor

class FakeTarget : public ZoomControlsTarget
{
public:
    // Stores whatever it is given without limits. The bounds seen in the tests, 10 and 1600
    // percent, therefore come from the controls and not from the target.
    double scale() const override { return scale_; }
    void setScale(double s) override { scale_ = s; }
    bool autoScale() const override { return fit_; }
    void setAutoScale(bool on) override { fit_ = on; }
    double scale_ = 1.0;
    bool fit_ = false;
};

class Zoom : public ::testing::Test
{
protected:
    Zoom()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "zoom", wxPoint(40, 40), wxSize(640, 480));
        frame->Show();
    }
    ~Zoom() override
    {
        frame->Destroy();
        pumpFor(10);
    }
    wxLogNull quiet;
    wxFrame* frame = nullptr;
};

TEST_F(Zoom, StepsAndTypedPercentages)
{
    // The step depends on the value: 95 goes up by 10 and 100 by 50; 150 goes down by 50 and 140
    // by 10. It is added to the current value without rounding, so 95 becomes 105 and not 100.
    EXPECT_EQ(zoomsteps::zoomIn(95), 105);
    EXPECT_EQ(zoomsteps::zoomIn(100), 150);
    EXPECT_EQ(zoomsteps::zoomOut(150), 100);
    EXPECT_EQ(zoomsteps::zoomOut(140), 130);
    EXPECT_EQ(zoomsteps::percentAt(0.0), 10);
    EXPECT_EQ(zoomsteps::percentAt(1.0), 1000);

    auto* controls = new ZoomControls(frame);
    EXPECT_EQ(vork::toUtf8(controls->zoomText()->getValue()), "100%");
    controls->zoomIn();
    controls->onTextEntered(vork::String("250"));
    EXPECT_EQ(controls->zoomPercent(), 100) << "without a target nothing zooms";
    // The slider is logarithmic from 10 to 1000 percent: 250 is 25 times the lower end, and
    // log10(25) / 2 = 0.699. It moves although the zoom stays at 100 because no target took the
    // value.
    EXPECT_NEAR(controls->sliderPosition(), 0.699, 0.001) << "only the slider moves";

    FakeTarget target;
    controls->setTarget(&target);
    struct Case
    {
        const char* typed;
        int percent;
        const char* shown;
    };
    // Numbers beyond the limits are pulled to 1600 or 10. Text that gives no usable zoom leaves
    // the last value, here 250, and the field is written back to it, so the user does not keep
    // looking at the refused text.
    const Case cases[] = {
        { "5000", 1600, "1600%" },
        { "2000", 1600, "1600%" },
        { "5", 10, "10%" },
        { "250%", 250, "250%" },
        { "abc", 250, "250%" },
        // no zoom of nothing, below nothing or without end: the shown zoom stays
        { "0", 250, "250%" },
        { "-5", 250, "250%" },
        { "inf", 250, "250%" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        controls->onTextEntered(vork::String(c.typed));
        EXPECT_EQ(controls->zoomPercent(), c.percent);
        EXPECT_EQ(vork::toUtf8(controls->zoomText()->getValue()), c.shown);
    }
    EXPECT_NEAR(controls->sliderPosition(), 0.699, 0.001);
    controls->zoomOut();
    EXPECT_EQ(controls->zoomPercent(), 200);
    controls->onSliderMoved(0.0);
    EXPECT_EQ(controls->zoomPercent(), 10);
    controls->onFitToggled(true);
    EXPECT_TRUE(target.fit_);
}

TEST_F(Zoom, TheSliderTakesTheWidthTheButtonsLeave)
{
    auto* controls = new ZoomControls(frame);
    controls->SetSize(600, 40);
    controls->Layout();
    // The slider takes the stretch. Out of 600 pixels it has to get more than half, while the
    // toggle and the text field each stay below half of the slider's width.
    const int slider = controls->slider()->GetSize().x;
    EXPECT_GT(slider, 300);
    for (wxWindow* fixed : std::initializer_list<wxWindow*> { controls->fitToggle(), controls->zoomText() })
        EXPECT_LT(fixed->GetSize().x, slider / 2);
    const wxWindow* text = controls->zoomText();
    EXPECT_GE(text->GetSize().y, text->GetBestSize().y) << "the zoom field is not squeezed";
}

// every control's place, size and words as the user sees them over a target at 250 %
TEST_F(Zoom, LayoutTable)
{
    auto* controls = new ZoomControls(frame);
    FakeTarget target;
    // The scale is set before the target is handed over, so the controls have to read it when they
    // get the target. The table then shows 250 percent without any further call.
    target.scale_ = 2.5;
    controls->setTarget(&target);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(controls, 0, wxEXPAND);
    frame->SetSizer(column);
    frame->Layout();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/zoom_controls.txt"));
}

TEST_F(Zoom, TheFitToggleShowsTheTargetsFitting)
{
    auto* controls = new ZoomControls(frame);
    FakeTarget target;
    controls->setTarget(&target);
    for (bool fit : { true, false, true }) {
        SCOPED_TRACE(fit);
        // The target changes without telling the controls; update() has to read it. The sequence
        // on, off, on covers a change in both directions.
        target.fit_ = fit;
        controls->update();
        EXPECT_EQ(controls->fitToggle()->selectedValue(), fit ? 1 : 0);
    }
    controls->fitToggle()->selectValue(0);
    // Selecting a value changes what the toggle shows, and emitting the signal by hand stands for
    // the user's press that reports it.
    controls->fitToggle()->valueChanged.emit(0);
    EXPECT_FALSE(target.fit_) << "the toggle turned off turns fitting off";
}

// Holds an editor with settings of its own. The settings are a member, so they outlive the editor,
// which is let go of its setup, destroyed and pumped away in the destructor body.
class Editor : public ::testing::Test
{
protected:
    Editor()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(40, 40), wxSize(700, 520));
        editor = new ScreenEditor(frame, &settings);
        frame->Show();
        pumpUntil([this] { return editor->IsShownOnScreen(); });
    }
    ~Editor() override
    {
        editor->setSetup(nullptr);
        frame->Destroy();
        pumpFor(10);
    }
    void typeSnap(const char* text)
    {
        // ChangeValue sets the text without sending a text event, so the editor learns of it
        // through the explicit call that follows, as when the user confirms the entry.
        editor->snapSizeBox()->ChangeValue(text);
        editor->onSnapSizeEntered();
    }
    std::string snapText() { return editor->snapSizeBox()->GetValue().ToStdString(); }

    wxLogNull quiet;
    vork::Settings settings;
    wxFrame* frame = nullptr;
    ScreenEditor* editor = nullptr;
};

TEST_F(Editor, SnapSizeTexts)
{
    struct Case
    {
        const char* typed;
        std::uint32_t stored;
        const char* shown;
    };
    // Text that is no positive number falls back to 5, not to the size before: after 7, typing 0
    // gives 5. The field is rewritten from the stored number, so 07 shows as 7.
    const Case cases[] = {
        { "7", 7, "7" },
        { "0", 5, "5" },
        { "abc", 5, "5" },
        { "07", 7, "7" },
        { "20", 20, "20" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeSnap(c.typed);
        EXPECT_EQ(editor->snapSize(), c.stored);
        EXPECT_EQ(snapText(), c.shown);
        EXPECT_EQ(editor->canvas().selection().snapSize(), c.stored);
    }
    // setting the stored size changes nothing, not even the box
    editor->snapSizeBox()->ChangeValue("020");
    // The stored size is already 20, so nothing is written and the field keeps its odd text. A
    // setter that refreshed the box each time would turn 020 into 20.
    editor->setSnapSize(20);
    EXPECT_EQ(snapText(), "020");
    editor->setSnapEnabled(false);
    EXPECT_EQ(editor->snapToggle()->selectedValue(), 0);
    EXPECT_FALSE(editor->canvas().selection().snapEnabled());
}

TEST_F(Editor, TheSnapAndFitTogglesSwitchTheirSettingAsPressed)
{
    // The run 0, 1, 0, 1 turns each setting both off and on. The settings have to follow the
    // pressed value and not simply flip, and the snap state has to agree in the editor and the
    // canvas's selection.
    for (int pressed : { 0, 1, 0, 1 }) {
        SCOPED_TRACE(pressed);
        editor->snapToggle()->selectValue(pressed);
        editor->snapToggle()->valueChanged.emit(pressed);
        EXPECT_EQ(editor->snapEnabled(), pressed != 0);
        EXPECT_EQ(editor->canvas().selection().snapEnabled(), pressed != 0);
        editor->fitToggle()->selectValue(pressed);
        editor->fitToggle()->valueChanged.emit(pressed);
        EXPECT_EQ(editor->canvas().autoScale(), pressed != 0);
    }
}

TEST_F(Editor, ZoomButtonsTextSliderAndWheel)
{
    editor->setZoomPercent(95);
    editor->zoomIn();
    EXPECT_EQ(editor->zoomPercent(), 105);
    editor->setZoomPercent(1600);
    editor->zoomIn();
    EXPECT_EQ(editor->zoomPercent(), 1600);
    editor->setZoomPercent(10);
    editor->zoomOut();
    EXPECT_EQ(editor->zoomPercent(), 10);
    editor->onZoomTextEntered(vork::String("5000"));
    EXPECT_EQ(editor->zoomPercent(), 1600);
    EXPECT_EQ(vork::toUtf8(editor->zoomText()->getValue()), "1600%");
    editor->onSliderMoved(0.0);
    EXPECT_EQ(editor->zoomPercent(), 10);
    editor->onSliderMoved(1.0);
    EXPECT_EQ(editor->zoomPercent(), 1000);
    // The canvas is scaled behind the editor's back, so the controls are refreshed by hand. 10.5
    // percent is cut to 10 and the slider stands at exactly 0; the uncut value would put it a
    // little above.
    editor->canvas().setScale(0.105);
    editor->refreshViewControls();
    EXPECT_DOUBLE_EQ(editor->sliderPosition(), 0.0);
    editor->setZoomPercent(100);
    // 100 percent is the middle of the slider, because it is ten times the lower end of 10 and a
    // tenth of the upper end of 1000.
    EXPECT_DOUBLE_EQ(editor->sliderPosition(), 0.5);
    editor->setZoomPercent(200);
    // One notch forward adds a tenth of the current zoom: 200 becomes 220. At 10 percent a notch
    // back would go below the lower limit and changes nothing.
    editor->wheelZoom(120, 120, wxPoint(50, 50));
    EXPECT_EQ(editor->zoomPercent(), 220);
    editor->setZoomPercent(10);
    editor->wheelZoom(-120, 120, wxPoint(50, 50));
    EXPECT_EQ(editor->zoomPercent(), 10);
    // a wheel without a notch size changes nothing
    editor->setZoomPercent(150);
    // The rotation is divided by the notch size, so a size of 0 has to be caught before the
    // division.
    editor->wheelZoom(120, 0, wxPoint(50, 50));
    editor->wheelZoom(-120, 0, wxPoint(50, 50));
    EXPECT_EQ(editor->zoomPercent(), 150);
    vork::gui::wx::testing::saveScreenshot(frame, "screen_editor_zoom");
}

// Zoomed past the window, the page scrolls by the scroll rate's steps, and a wheel zoom keeps the
// page point under the pointer there, to within one step.
TEST_F(Editor, AZoomedPageScrollsAndAWheelZoomKeepsThePointUnderThePointer)
{
    GaugePage page; // 320 x 240
    editor->setSetup(page.sharedSetup());
    editor->setZoomPercent(400);
    wxScrolledWindow* scrolled = editor->scrolledWindow();
    // At 400 percent the page is 1280 x 960, and a scroll step is 16 pixels, so there are 80 steps
    // across and 60 down.
    EXPECT_EQ(scrolled->GetScrollLines(wxHORIZONTAL), 1280 / 16);
    EXPECT_EQ(scrolled->GetScrollLines(wxVERTICAL), 960 / 16);
    scrolled->Scroll(3, 4);
    EXPECT_EQ(scrolled->GetViewStart(), wxPoint(3, 4));
    struct Case
    {
        const char* name;
        int from;
        wxPoint start;
        wxPoint page;
        int rotation;
        int percent;
    };
    // Rotation in notches of 120 adds a tenth of the starting zoom per notch: 3600 is 30 notches,
    // 100 + 30 * 10 = 400; 2400 is 20 notches and gives 300; -240 is 2 notches back from 400, 400
    // - 2 * 40 = 320.
    const Case cases[] = {
        { "in to 400 % right of the middle", 100, { 0, 0 }, { 240, 180 }, 3600, 400 },
        { "in to 300 % left of the middle", 100, { 0, 0 }, { 90, 150 }, 2400, 300 },
        { "out from 400 % to 320 %", 400, { 20, 20 }, { 200, 150 }, -240, 320 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->setZoomPercent(c.from);
        scrolled->Scroll(c.start);
        editor->centreCanvas(); // as after a scroll event
        ScreenPanel& canvas = editor->canvas();
        // The pointer is placed on a known page point before zooming, and the same window point is
        // converted again afterwards. A zoom that ignored the pointer would give a point far away
        // from c.page.
        const wxPoint pointer = canvas.toWindow({ c.page.x, c.page.y, 0, 0 }).GetTopLeft();
        ASSERT_EQ(canvas.toPage(pointer), c.page);
        editor->wheelZoom(c.rotation, 120, pointer);
        ASSERT_EQ(editor->zoomPercent(), c.percent);
        // The view can only stop at whole scroll steps, and 16 window pixels are 16 * 100 /
        // percent page pixels: 4 at 400 percent, 5 at 320 and 300. One more is allowed for
        // rounding.
        const int tolerance = 16 * 100 / c.percent + 1;
        const wxPoint under = canvas.toPage(pointer);
        EXPECT_NEAR(under.x, c.page.x, tolerance);
        EXPECT_NEAR(under.y, c.page.y, tolerance);
        EXPECT_NE(scrolled->GetViewStart(), wxPoint(0, 0)) << "the view scrolled";
    }
    vork::gui::wx::testing::saveScreenshot(frame, "screen_editor_zoomed_scrolled");
    // The page is a local of this body and the editor lives until the fixture's destructor, so the
    // editor gives the setup back before the page goes.
    editor->setSetup(nullptr);
}

TEST_F(Editor, TwoScreenSizesKeepTheirOwnZoom)
{
    GaugePage small; // 320 x 240
    auto large = SetupModel::createNew(8);
    ASSERT_NE(large->screen().displaySize(), small.setup().screen().displaySize());
    editor->setSetup(small.sharedSetup());
    editor->setZoomPercent(250);
    editor->setSetup(large);
    // A screen size seen for the first time starts at 100 percent and does not inherit the 250 of
    // the other one. Going back and forth then restores 250 and 150.
    EXPECT_EQ(editor->zoomPercent(), 100);
    editor->setZoomPercent(150);
    editor->setSetup(small.sharedSetup());
    EXPECT_EQ(editor->zoomPercent(), 250);
    editor->setSetup(large);
    EXPECT_EQ(editor->zoomPercent(), 150);
    // with fit on, the stored zoom is not applied
    editor->setAutoScale(true);
    editor->setSetup(small.sharedSetup());
    EXPECT_TRUE(editor->canvas().autoScale());
    EXPECT_EQ(editor->fitToggle()->selectedValue(), 1);
    editor->setSetup(nullptr);
}

// Fit set by code shows on its toggle each way, the canvas with it.
TEST_F(Editor, FitSetByCodeShowsOnItsToggle)
{
    GaugePage page;
    editor->setSetup(page.sharedSetup());
    for (bool on : { false, true, false, true }) {
        SCOPED_TRACE(on);
        editor->setAutoScale(on);
        EXPECT_EQ(editor->canvas().autoScale(), on);
        EXPECT_EQ(editor->fitToggle()->selectedValue(), on ? 1 : 0);
    }
    editor->setSetup(nullptr);
}

TEST_F(Editor, PagesStepInOrder)
{
    GaugePage page;
    editor->setSetup(page.sharedSetup());
    const std::vector<std::uint16_t> numbers = page.setup().screen().numbers();
    ASSERT_GE(numbers.size(), 2u);
    EXPECT_EQ(editor->canvas().currentPage(), numbers.front());
    editor->stepPage(-1);
    EXPECT_EQ(editor->canvas().currentPage(), numbers.front()) << "nothing before the first";
    editor->stepPage(1);
    EXPECT_EQ(editor->canvas().currentPage(), numbers[1]);
    EXPECT_EQ(editor->pageButton()->GetLabel().ToStdString(),
        vork::toUtf8(Screen::displayName(page.setup(), numbers[1])));
    // the wheel over the page button: a notch back is the page before, part notches add up
    editor->onPageButtonWheel(60, 120);
    EXPECT_EQ(editor->canvas().currentPage(), numbers[1]) << "half a notch";
    editor->onPageButtonWheel(60, 120);
    EXPECT_EQ(editor->canvas().currentPage(), numbers.front());
    editor->onPageButtonWheel(-120, 120);
    EXPECT_EQ(editor->canvas().currentPage(), numbers[1]);
    // With a notch size of 0 there is no way to count notches, so the page has to stay and no
    // division may happen.
    editor->onPageButtonWheel(-120, 0);
    EXPECT_EQ(editor->canvas().currentPage(), numbers[1]) << "a wheel without a notch size";
    editor->setSetup(nullptr);
}

TEST_F(Editor, TheArrowsBesideThePageButtonStepOnePage)
{
    GaugePage page;
    editor->setSetup(page.sharedSetup());
    const std::vector<std::uint16_t> numbers = page.setup().screen().numbers();
    ASSERT_GE(numbers.size(), 3u);
    // the bar runs the arrow back, the page button, the arrow on
    wxWindow* bar = editor->pageButton()->GetParent();
    std::vector<wxWindow*> windows(bar->GetChildren().begin(), bar->GetChildren().end());
    ASSERT_EQ(windows[1], editor->pageButton());
    auto* back = dynamic_cast<vork::gui::wx::BitmapButton*>(windows[0]);
    auto* on = dynamic_cast<vork::gui::wx::BitmapButton*>(windows[2]);
    ASSERT_TRUE(back && on);
    // Emitting clicked stands for a press on the arrow. Two steps on and one back show that each
    // arrow moves one page, starting from the page the canvas is on.
    on->clicked.emit();
    EXPECT_EQ(editor->canvas().currentPage(), numbers[1]);
    on->clicked.emit();
    EXPECT_EQ(editor->canvas().currentPage(), numbers[2]);
    back->clicked.emit();
    EXPECT_EQ(editor->canvas().currentPage(), numbers[1]);
    editor->setSetup(nullptr);
}

TEST_F(Editor, ThePageButtonIsLaidOutAtLeastAsTallAsItsLabelNeeds)
{
    wxWindow* button = editor->pageButton();
    // The bar may be laid out only once events have run. The outcome of the wait is not used here,
    // since the check below reports a button that stays too low.
    pumpUntil([button] { return button->GetSize().y >= button->GetBestSize().y; }); // the bar's layout
    EXPECT_GE(button->GetSize().y, button->GetBestSize().y);
    EXPECT_GE(button->GetSize().x, button->GetTextExtent("88888888888888888").x) << "room for a long page name";
    const wxWindow* zoom = editor->zoomText();
    EXPECT_GE(zoom->GetSize().y, zoom->GetBestSize().y) << "the zoom field is as tall as it needs as well";
    const wxRect bar = button->GetParent()->GetClientRect();
    EXPECT_TRUE(bar.Contains(button->GetRect())) << "inside the tool bar";
}

TEST_F(Editor, TheToolBarRunsPagesLeftAndSnapAndZoomRight)
{
    wxComboBox* snap = editor->snapSizeBox();
    ASSERT_EQ(snap->GetCount(), 5u);
    const char* const sizes[] = { "5", "10", "15", "20", "50" };
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(snap->GetString(i).ToStdString(), sizes[i]) << i;
    EXPECT_EQ(snap->GetValue().ToStdString(), "5");
    wxWindow* zoom = editor->zoomText();
    // The field has to hold the widest text it may show, with 8 pixels to spare, whatever the
    // font.
    EXPECT_EQ(zoom->GetMinSize().x, zoom->GetTextExtent("99999%").x + 8);

    // the bar's windows in order: the page group at the left, snap and zoom pushed right
    wxWindow* bar = editor->pageButton()->GetParent();
    std::vector<wxWindow*> windows(bar->GetChildren().begin(), bar->GetChildren().end());
    ASSERT_EQ(windows.size(), 10u);
    // Waits until the last window has moved into the right half of the bar. Before the layout has
    // run, the positions below would not mean anything.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return windows.back()->GetRect().GetRight() > bar->GetClientSize().x / 2; }));
    const int gap = editor->FromDIP(5);
    EXPECT_EQ(windows[0]->GetPosition().x, gap);
    EXPECT_EQ(windows[1], editor->pageButton());
    EXPECT_EQ(windows[3], editor->snapToggle());
    EXPECT_EQ(windows[4], snap);
    EXPECT_EQ(windows[5], editor->fitToggle());
    EXPECT_EQ(windows[6], zoom);
    const auto left = [&](std::size_t i) { return windows[i]->GetRect().GetLeft(); };
    const auto right = [&](std::size_t i) { return windows[i]->GetRect().GetRight(); };
    // Each window has a gap on both sides, so two gaps lie between neighbours; GetRight names the
    // last pixel, hence the + 1. Windows 3 and 5 are left out because the stretch and the wider
    // gap stand before them, and they are checked separately.
    for (std::size_t i : { 1, 2, 4, 6, 7, 8, 9 })
        EXPECT_EQ(left(i), right(i - 1) + 1 + 2 * gap) << i;
    EXPECT_EQ(left(5), right(4) + 1 + 3 * gap) << "a gap more between snapping and zoom";
    EXPECT_GT(left(3), right(2) + 1 + 2 * gap) << "the stretch before snapping";
    EXPECT_EQ(right(9), bar->GetClientSize().x - 1 - gap);
    auto* slider = dynamic_cast<vork::gui::wx::Slider*>(windows[8]);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMin(), 0);
    // The slider counts in whole steps from 0 to 1000, while the editor's slider position runs
    // from 0 to 1.
    EXPECT_EQ(slider->GetMax(), 1000);
}

// every control's place, size and words as the user sees them: the editor over a page at 150 %
TEST_F(Editor, LayoutTable)
{
    GaugePage page;
    editor->setSetup(page.sharedSetup());
    // Set after the setup, because attaching a setup brings the zoom stored for its screen size
    // and would replace the value.
    editor->setZoomPercent(150);
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/screen_editor.txt"));
    editor->setSetup(nullptr);
}

// --- the page list

TEST(ScreenPreviews, RowsFollowThePageList)
{
    wxLogNull quiet;
    ScreenPreviewModel model;
    struct Case
    {
        const char* name;
        std::vector<std::uint16_t> from;
        std::vector<std::uint16_t> to;
        int inserted;
    };
    // The inserted count shows which way was taken. Losing page 2 from the middle makes row 1
    // differ, so both remaining rows are put in anew; a page added at the end costs one row, and
    // dropping the last page inserts nothing.
    const Case cases[] = {
        { "a middle page goes: rebuilt", { 1, 2, 3 }, { 1, 3 }, 2 },
        { "a page more: one row appended", { 1, 2, 3 }, { 1, 2, 3, 4 }, 1 },
        { "shorter with matching rows: the rest goes", { 1, 2, 3 }, { 1, 2 }, 0 },
        { "unchanged", { 1, 2 }, { 1, 2 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the model and fills it with the starting pages before the counter is connected,
        // so only the change under test is counted. The counter is disconnected again because it
        // refers to a local of this loop.
        model.syncRows({});
        model.syncRows(c.from);
        int inserted = 0;
        vork::Connection counting
            = model.rowsInserted.connect(nullptr, [&inserted](const vork::ModelIndex&, int first, int last) {
                  inserted += last - first + 1;
              });
        model.syncRows(c.to);
        counting.disconnect();
        EXPECT_EQ(inserted, c.inserted);
        std::vector<std::uint16_t> rows;
        for (int r = 0; r < model.size(); ++r)
            rows.push_back(static_cast<std::uint16_t>(model.at(r)->page));
        EXPECT_EQ(rows, c.to);
    }
}

TEST(ScreenPreviews, LabelsPicturesAndChangeAnnouncements)
{
    wxLogNull quiet;
    GaugePage page;
    ScreenPreviewModel model;
    model.setSetup(page.sharedSetup());
    const std::vector<std::uint16_t> numbers = page.setup().screen().numbers();
    ASSERT_EQ(model.size(), static_cast<int>(numbers.size()));
    const int row = model.rowOfPage(3);
    ASSERT_GE(row, 0);
    EXPECT_EQ(vork::toUtf8(model.label(row)), "Screen 3");
    // The third argument asks for an exact match. Without it upper and lower case count as equal;
    // with it "screen 3" does not find "Screen 3".
    EXPECT_EQ(model.findRow(vork::String("screen 3"), vork::RoleDisplay, false).row(), row);
    EXPECT_FALSE(model.findRow(vork::String("screen 3"), vork::RoleDisplay, true).isValid());
    EXPECT_EQ(model.rowOfPage(999), -1);
    // the label is the text and the tool tip, and nothing else
    EXPECT_EQ(vork::toUtf8(model.text(vork::ModelIndex(row, 0), vork::RoleAltText)), "Screen 3");
    EXPECT_TRUE(model.text(vork::ModelIndex(row, 0), vork::RoleDescription).IsEmpty());
    EXPECT_TRUE(model.text(vork::ModelIndex(model.size(), 0), vork::RoleDisplay).IsEmpty()) << "no such row";
    for (int outside : { -1, model.size() }) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(model.pageOf(outside), nullptr);
        EXPECT_TRUE(model.label(outside).IsEmpty());
        EXPECT_FALSE(model.updatePreview(outside, 60));
    }

    // Returns whether the picture was drawn anew. The width follows from the page's shape: 60 *
    // 320 / 240 = 80. A second call with the same height draws nothing, another height does.
    EXPECT_TRUE(model.updatePreview(row, 60));
    EXPECT_EQ(model.at(row)->preview.GetHeight(), 60);
    EXPECT_EQ(model.at(row)->preview.GetWidth(), 80);
    EXPECT_FALSE(model.updatePreview(row, 60)) << "current: not drawn again";
    EXPECT_TRUE(model.updatePreview(row, 30)) << "another height";

    std::vector<int> announced;
    std::vector<int> columns; // -1: the whole row
    model.dataChanged.connect(nullptr, [&announced, &columns](const vork::ModelSelection& s, const vork::Model*) {
        announced.push_back(s.isEmpty() ? -1 : s.at(0).row());
        if (!s.isEmpty())
            columns.push_back(s.at(0).column());
    });
    // Each notice is passed on at once, so two calls give two announcements. The row is also put
    // on a waiting list, which is worked off once the event loop runs and gives one more, not two.
    page.page().notifyChanged();
    page.page().notifyChanged();
    const int pageRow = model.rowOfPage(1);
    EXPECT_EQ(announced, (std::vector<int> { pageRow, pageRow })) << "at once, each time";
    pumpUntil([&] { return model.pendingRows().empty(); }, 2000);
    EXPECT_EQ(announced, (std::vector<int> { pageRow, pageRow, pageRow })) << "and once more after the loop ran";
    EXPECT_EQ(columns, (std::vector<int> { -1, -1, -1 })) << "each time the whole row";
    // Same height as the last time the picture was wanted, yet the page's notice has made a
    // picture out of date, so it must not be taken as current.
    EXPECT_TRUE(model.updatePreview(pageRow, 30)) << "a changed page is drawn again";
    model.setSetup(nullptr);
    EXPECT_EQ(model.size(), 0);
}

TEST(ScreenPreviews, FindingARowByItsLabel)
{
    wxLogNull quiet;
    GaugePage page;
    ScreenPreviewModel model;
    model.setSetup(page.sharedSetup());
    const int first = model.rowOfPage(1);
    const int third = model.rowOfPage(3);
    ASSERT_GE(first, 0);
    ASSERT_GE(third, 0);
    const struct
    {
        const char* wanted;
        bool exact;
        int row; ///< -1: no row
    } cases[] = {
        { "Screen 3", true, third },
        { "Screen 3", false, third },
        { "sCREEN 3", false, third },
        { "screen 3", true, -1 },
        { "SCREEN 1", false, first },
        { "Screen 1", true, first },
        { "Screen", false, -1 },
        { "Screen 3 ", false, -1 },
        { "Screen 999", false, -1 },
        { "", false, -1 },
        { "", true, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.wanted + "'" + (c.exact ? " exact" : ""));
        const vork::ModelIndex found = model.findRow(vork::String(c.wanted), vork::RoleDisplay, c.exact);
        if (c.row >= 0)
            EXPECT_EQ(found.row(), c.row);
        else
            EXPECT_FALSE(found.isValid()) << "found row " << found.row() << " of " << model.size();
    }
    model.setSetup(nullptr);
    EXPECT_FALSE(model.findRow(vork::String(), vork::RoleDisplay, false).isValid()) << "no rows";
}

TEST(ScreenPreviews, ACellShowsThePictureCentredAboveItsLabelAndAFrameWhenSelected)
{
    wxLogNull quiet;
    GaugePage page;
    ScreenPreviewModel model;
    model.setSetup(page.sharedSetup());
    const int row = model.rowOfPage(3);
    ASSERT_GE(row, 0);
    // The cell does not start at (0, 0) and the bitmap is larger than the cell on all sides.
    // Drawing that forgets the offset is noticed, and the pixels just outside the frame can be
    // read.
    const wxRect cell(10, 5, 200, 120);
    const wxColour paper(255, 255, 255);
    auto draw = [&](bool selected) {
        wxBitmap bitmap(220, 130, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(paper));
        dc.Clear();
        model.drawCell(dc, cell, row, selected);
        // Releases the bitmap from the DC before reading it. Each call starts with a blank bitmap,
        // so the selected picture carries nothing over from the plain one.
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    const wxImage plain = draw(false);
    ASSERT_TRUE(model.at(row)->preview.IsOk()) << "drawing the cell made its picture";
    const wxBitmap& preview = model.at(row)->preview;
    EXPECT_LT(preview.GetHeight(), cell.height);
    EXPECT_GT(preview.GetHeight(), cell.height / 2);
    auto isPaper = [&](const wxImage& image, int x, int y) {
        return image.GetRed(x, y) == paper.Red() && image.GetGreen(x, y) == paper.Green()
            && image.GetBlue(x, y) == paper.Blue();
    };
    // The picture's left and right edges lie as far from the cell's sides as each other.
    const int y = cell.y + static_cast<int>(cell.height * 0.06) + preview.GetHeight() / 2;
    // Scans one row through the middle of the picture for its first and last pixel that is not
    // paper. This finds the picture's real edges without repeating the code that places it.
    int left = -1, right = -1;
    for (int x = cell.x; x < cell.GetRight(); ++x)
        if (!isPaper(plain, x, y)) {
            if (left < 0)
                left = x;
            right = x;
        }
    ASSERT_GE(left, 0) << "the picture is drawn";
    EXPECT_EQ(right - left + 1, preview.GetWidth());
    // The space left and right may differ by one pixel, as an odd remainder cannot be split
    // evenly.
    EXPECT_LE(std::abs((left - cell.x) - (cell.GetRight() - right)), 1) << left << ".." << right;
    // The label is below the picture, centred as well.
    int labelTop = -1;
    // Starts just below the picture and stops at the first row holding a pixel that is not paper.
    // What is found there has to be the label, as the plain cell has no frame.
    for (int yy = y + preview.GetHeight() / 2 + 1; yy < cell.GetBottom() && labelTop < 0; ++yy)
        for (int x = cell.x; x < cell.GetRight(); ++x)
            if (!isPaper(plain, x, yy)) {
                labelTop = yy;
                break;
            }
    EXPECT_GT(labelTop, 0) << "the label is drawn under the picture";
    // Unselected, the cell's own border stays paper; selected, it carries a frame.
    EXPECT_TRUE(isPaper(plain, cell.x, cell.y + cell.height / 2));
    const wxImage chosen = draw(true);
    EXPECT_FALSE(isPaper(chosen, cell.x, cell.y + cell.height / 2));
    EXPECT_FALSE(isPaper(chosen, cell.x + cell.width / 2, cell.y));
    // the frame is one pixel of the highlight colour on the cell's edge, paper on both sides of it
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const int midX = cell.x + cell.width / 2;
    const int midY = cell.y + cell.height / 2;
    // For each side a point on the edge and the direction that leads into the cell. One step
    // inwards and one step outwards both have to be paper, which proves a frame of one pixel lying
    // exactly on the cell's edge.
    const struct
    {
        const char* side;
        int x, y, dx, dy;
    } edges[] = { { "left", cell.x, midY, 1, 0 }, { "right", cell.GetRight(), midY, -1, 0 },
        { "top", midX, cell.y, 0, 1 }, { "bottom", midX, cell.GetBottom(), 0, -1 } };
    for (const auto& e : edges) {
        SCOPED_TRACE(e.side);
        EXPECT_EQ(wxColour(chosen.GetRed(e.x, e.y), chosen.GetGreen(e.x, e.y), chosen.GetBlue(e.x, e.y)), highlight);
        EXPECT_TRUE(isPaper(chosen, e.x + e.dx, e.y + e.dy)) << "inside the frame";
        EXPECT_TRUE(isPaper(chosen, e.x - e.dx, e.y - e.dy)) << "outside the frame";
    }
}

} // namespace

namespace {

TEST(ScreenPreviews, APreviewIsNamedAsTheLibraryNamesItsPage)
{
    wxLogNull quiet;
    GaugePage page;
    ScreenPreviewModel model;
    // A preview made by hand, not taken from the model, so its page number can name a page that
    // does not exist. pageName works from that number and the model's current setup.
    ScreenPreview gone;
    gone.page = 3;
    EXPECT_EQ(model.pageName(gone), vork::String()) << "no setup";
    model.setSetup(page.sharedSetup());
    const int row = model.rowOfPage(3);
    ASSERT_GE(row, 0);
    EXPECT_EQ(model.pageName(*model.at(row)), vork::String("Screen 3"));
    // The page is renamed without any call to the model. The name has to be looked up at each
    // call; one stored with the row would still say "Screen 3".
    page.setup().screen().page(3)->setName(vork::String("Laps"));
    EXPECT_EQ(model.pageName(*model.at(row)), vork::String("Laps")) << "the new name at the next call";
    gone.page = 999;
    EXPECT_EQ(model.pageName(gone), vork::String()) << "a page the screen does not hold";
}

} // namespace

// Drawn line by line, the light broken line runs once round the whole rectangle from where it
// starts, wherever the phase puts that start: no stretch of the edge is left dark.
TEST(SelectionOutlinePixels, TheBrokenLineGoesRoundTheWholeEdge)
{
    struct Case
    {
        wxRect rect;
        int phase;
    };
    // For 40 x 20 the way round counts 2 * (40 + 20) = 120, so the phases put the start on each of
    // the sides, at the last place, 119, and at 120, where it wraps to the beginning. The square
    // repeats this with sides of equal length.
    const Case cases[] = {
        { { 3, 3, 40, 20 }, 0 }, { { 3, 3, 40, 20 }, 5 }, { { 3, 3, 40, 20 }, 20 }, { { 3, 3, 40, 20 }, 45 },
        { { 3, 3, 40, 20 }, 61 }, { { 3, 3, 40, 20 }, 100 }, { { 3, 3, 40, 20 }, 119 }, { { 3, 3, 40, 20 }, 120 },
        { { 10, 30, 25, 25 }, 30 }, { { 10, 30, 25, 25 }, 87 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("phase " + std::to_string(c.phase) + ", width " + std::to_string(c.rect.width));
        wxBitmap bitmap(60, 60, 24);
        {
            wxMemoryDC dc(bitmap);
            // A black ground lets three things be told apart by red alone: untouched pixels at 0,
            // the frame and the light line.
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            SelectionOutline outline;
            outline.setPhase(c.phase);
            outline.drawLines(dc, c.rect);
        }
        const wxImage image = bitmap.ConvertToImage();
        // The edge's pixels clockwise from the top left corner.
        std::vector<wxPoint> edge;
        const int l = c.rect.x, t = c.rect.y, r = c.rect.GetRight(), b = c.rect.GetBottom();
        // Each of the four loops leaves out the corner that the next one begins with, so no pixel
        // is listed twice. For 40 x 20 that gives 39 + 19 + 39 + 19 = 116 points.
        for (int x = l; x < r; ++x)
            edge.emplace_back(x, t);
        for (int y = t; y < b; ++y)
            edge.emplace_back(r, y);
        for (int x = r; x > l; --x)
            edge.emplace_back(x, b);
        for (int y = b; y > t; --y)
            edge.emplace_back(l, y);
        int light = 0, longestDark = 0, run = 0;
        for (std::size_t i = 0; i < 2 * edge.size(); ++i) { // twice round, for a run over the start
            const wxPoint& p = edge[i % edge.size()];
            const int red = image.GetRed(p.x, p.y);
            ASSERT_GT(red, 80) << "the frame is drawn at " << p.x << "," << p.y;
            if (red > 153) { // nearer the light line's 204 than the frame's 102
                // Light pixels are counted on the first lap only, while the dark runs go on
                // through both, so a dark stretch that crosses the top left corner is measured at
                // its full length.
                light += i < edge.size();
                run = 0;
            } else {
                longestDark = std::max(longestDark, ++run);
            }
        }
        // A stretch the broken line did not reach would show as a long dark run, more than the 8
        // pixels allowed here. The second check wants about half of the edge light: for 116 points
        // at least 116 / 2 - 4 = 54.
        EXPECT_LE(longestDark, 8);
        EXPECT_GE(light, static_cast<int>(edge.size()) / 2 - 4);
        EXPECT_EQ(image.GetRed(c.rect.x + 1, c.rect.y + 1), 0) << "inside stays as it was";
    }
}
