// The abstract grid's geometry, layout, colours and painting, on real windows.
#include "vork/grid/cell_renderer.h"
#include "vork/grid/tests/test_grid.h"
#include "vork/widgets/scroll_bars.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace vork::gui::wx::testing {

void GridFrame::settle()
{
    frame->Raise();
    qor::testing::pumpUntil([&] { return grid->viewport()->IsShownOnScreen(); });
    // A slow start (the sanitizer build) may still resize the first window and paint it late:
    // wait for a paint and a size that holds.
    wxSize last = grid->viewport()->GetClientSize();
    for (int steady = 0, i = 0; steady < 3 && i < 100; ++i) {
        qor::testing::pumpFor(30);
        const wxSize now = grid->viewport()->GetClientSize();
        steady = now == last && !grid->paintedRects.empty() ? steady + 1 : 0;
        last = now;
    }
    grid->viewport()->Update();
}

namespace {

int rowHeight(TestGrid* grid)
{
    return grid->rowAxis()->position(1);
}

/// Halfway blend, written out: each channel a + (b - a) / 2, truncated.
wxColour half(const wxColour& a, const wxColour& b)
{
    auto m = [](int x, int y) { return static_cast<unsigned char>(x + (y - x) * 0.5); };
    return wxColour(m(a.Red(), b.Red()), m(a.Green(), b.Green()), m(a.Blue(), b.Blue()));
}

// The selection and current-row shades are halfway blends, opaque whatever the colours' own
// opacity (a see-through shade would leave the cell unpainted).
TEST(GridColours, AHalfwayBlendIsOpaque)
{
    const struct
    {
        const char* name;
        wxColour a, b;
    } cases[] = {
        { "black and white", *wxBLACK, *wxWHITE },
        { "a colour with itself", wxColour(40, 90, 200), wxColour(40, 90, 200) },
        { "see-through colours", wxColour(200, 10, 30, 0), wxColour(10, 250, 90, 128) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxColour mixed = AbstractGrid::blend(c.a, c.b);
        const wxColour expected = half(c.a, c.b);
        EXPECT_EQ(mixed.Alpha(), 255);
        EXPECT_EQ(mixed.Red(), expected.Red());
        EXPECT_EQ(mixed.Green(), expected.Green());
        EXPECT_EQ(mixed.Blue(), expected.Blue());
    }
}

TEST(GridGeometry, SpannedCellIsDrawnOnceAndCoversItsNeighbour)
{
    GridFrame f;
    TestGrid* grid = f.grid;
    grid->setTable(3, 3);
    const int sizes[] = { 50, 60, 70 };
    grid->setColumnSizes(sizes, 3);
    grid->setAxesSpacing(1);
    grid->columnSpans[{ 1, 0 }] = 2;
    grid->columnSpans[{ 1, 1 }] = 0;
    f.settle();
    grid->resetRecords();
    grid->invalidateAll();
    grid->viewport()->Update();

    const auto& cells = grid->paintedCells;
    EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(1, 0)), 1);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(1, 1)), 0);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(1, 2)), 1);
    const int h = rowHeight(grid);
    // two columns less one spacing: ends 50 and 110, so 0 .. 109
    EXPECT_EQ(grid->cellRect(1, 0), wxRect(0, h, 109, h - 1));
    int row = -1;
    int column = -1;
    grid->cellAt(80, h + 3, &row, &column);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 0);
    grid->cellAt(80, 3, &row, &column);
    EXPECT_EQ(column, 1);
}

TEST(GridGeometry, SpanReachingIntoAStripIsDrawn)
{
    GridFrame f;
    TestGrid* grid = f.grid;
    grid->setTable(3, 3);
    const int sizes[] = { 50, 60, 70 };
    grid->setColumnSizes(sizes, 3);
    grid->columnSpans[{ 1, 0 }] = 2;
    grid->columnSpans[{ 1, 1 }] = 0;
    grid->relayout();
    f.settle();
    wxBitmap bitmap(300, 100);
    wxMemoryDC dc(bitmap);
    grid->resetRecords();
    grid->paintAllCells(dc, wxRect(60, 0, 120, 3 * rowHeight(grid)));
    const auto& cells = grid->paintedCells;
    EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(1, 0)), 1);
}

TEST(GridGeometry, EmptyGridPaintsOnlyBackground)
{
    GridFrame f;
    TestGrid* grid = f.grid;
    grid->setTable(0, 3);
    f.settle();
    grid->resetRecords();
    grid->invalidateAll();
    grid->viewport()->Update();
    EXPECT_TRUE(grid->paintedCells.empty());
    int row = 0;
    int column = 0;
    grid->cellAt(10, 10, &row, &column);
    EXPECT_EQ(row, 0); // the row count: past the end
    EXPECT_EQ(grid->rowCount(), 0);
}

TEST(GridGeometry, EnsureCellVisibleScrollsTheLeastDistance)
{
    GridFrame f(wxSize(300, 200));
    TestGrid* grid = f.grid;
    grid->setTable(200, 2);
    f.settle();
    const int h = rowHeight(grid);
    const int view = grid->viewport()->GetClientSize().y;
    grid->ensureCellVisible(2, 0);
    int x = -1;
    int y = -1;
    grid->GetViewStart(&x, &y);
    EXPECT_EQ(y, 0);
    grid->ensureCellVisible(50, 0);
    grid->GetViewStart(&x, &y);
    // the bottom edge at the view's bottom, rounded up to whole rows (one scroll unit is a row)
    const int target = 50 * h + h - view;
    EXPECT_EQ(y, (target + h - 1) / h);
    grid->ensureCellVisible(3, 0);
    grid->GetViewStart(&x, &y);
    EXPECT_EQ(y, 3);
}

// A row's rectangle spans every column and its rows less their spacing lines, from the first
// row on; a row before the first has none.
TEST(GridGeometry, ARowsRectangleSpansEveryColumnFromTheFirstRowOn)
{
    GridFrame f;
    TestGrid* grid = f.grid;
    grid->setTable(6, 3);
    const int sizes[] = { 50, 60, 70 };
    grid->setColumnSizes(sizes, 3);
    grid->setRowSize(20);
    grid->rowSpans[{ 2, 0 }] = 3;
    f.settle();
    const int width = grid->columnAxis()->totalSize();
    ASSERT_EQ(width, 180);
    struct Case
    {
        const char* name;
        int spacing;
        int row;
        wxRect expected;
    };
    const Case cases[] = {
        { "the first row", 0, 0, wxRect(0, 0, 180, 20) },
        { "the first row with spacing", 2, 0, wxRect(0, 0, 180, 18) },
        { "a later row", 2, 1, wxRect(0, 20, 180, 18) },
        { "the last row", 2, 5, wxRect(0, 100, 180, 18) },
        { "a row spanning three", 0, 2, wxRect(0, 40, 180, 60) },
        { "a row spanning three with spacing", 2, 2, wxRect(0, 40, 180, 54) },
        { "before the first row", 2, -1, wxRect(0, 0, 0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setAxesSpacing(c.spacing);
        EXPECT_EQ(grid->rowRect(c.row), c.expected);
    }
}

// A cell is scrolled into view only when a pixel of it lies outside: a cell whose last pixel is the
// first one past the view counts as shown; one pixel more scrolls it to the view's edge.
TEST(GridGeometry, EnsureCellVisibleScrollsOnlyForACellReachingPastTheView)
{
    GridFrame f(wxSize(300, 200));
    TestGrid* grid = f.grid;
    grid->setTable(200, 3);
    f.settle();
    const wxSize view = grid->viewport()->GetClientSize();
    ASSERT_GT(view.x, 60);
    // rows of a height whose last pixel can fall on the pixel past the view with a spacing of at
    // least one
    int height = 20;
    while ((view.y % height) == 0 || (view.y % height) == height - 1)
        ++height;
    grid->setRowSize(static_cast<float>(height));
    const int k = view.y / height; // the row the view's bottom edge cuts
    const int flush = height - 1 - view.y % height; // spacing that puts its last pixel past the view
    int ux = 0;
    int uy = 0;
    grid->GetScrollPixelsPerUnit(&ux, &uy);
    ASSERT_EQ(uy, height);
    ASSERT_GT(ux, 2);
    struct Case
    {
        const char* name;
        bool vertical;
        int beyond; // pixels of the cell past the view's last pixel
        int unit; // the scroll unit expected after
    };
    const Case cases[] = {
        { "a row ending on the view's last pixel", true, 0, 0 },
        { "a row ending on the first pixel past the view", true, 1, 0 },
        { "a row ending two pixels past the view", true, 2, 1 },
        { "a column ending on the view's last pixel", false, 0, 0 },
        { "a column ending on the first pixel past the view", false, 1, 0 },
        { "a column ending two pixels past the view", false, 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->Scroll(0, 0);
        if (c.vertical) {
            grid->setAxesSpacing(flush + 1 - c.beyond);
            const int sizes[] = { 50, 60, 400 };
            grid->setColumnSizes(sizes, 3);
            ASSERT_EQ(grid->cellRect(k, 0).GetBottom(), view.y - 1 + c.beyond);
            grid->ensureCellVisible(k, 0);
        } else {
            grid->setAxesSpacing(0);
            const int sizes[] = { view.x - 20, 20 + c.beyond, 400 };
            grid->setColumnSizes(sizes, 3);
            ASSERT_EQ(grid->cellRect(0, 1).GetRight(), view.x - 1 + c.beyond);
            grid->ensureCellVisible(0, 1);
        }
        int x = -1;
        int y = -1;
        grid->GetViewStart(&x, &y);
        // the cell's end plus the spacing at the view's edge (2 pixels), rounded up to whole scroll units
        EXPECT_EQ(c.vertical ? y : x, c.unit);
        EXPECT_EQ(c.vertical ? x : y, 0);
    }
}

TEST(GridGeometry, StretchColumn)
{
    GridFrame f(wxSize(300, 200));
    TestGrid* grid = f.grid;
    grid->setStretchColumn(-2); // no columns yet: nothing happens
    grid->setTable(5, 3);
    const int sizes[] = { 50, 60, 70 };
    grid->setColumnSizes(sizes, 3);
    grid->relayout();
    f.settle();
    const int client = grid->viewport()->GetClientSize().x;
    EXPECT_EQ(static_cast<int>(grid->columnAxis()->size(2)), client - 110);
    const int wide[] = { 400, 400, 70 };
    grid->setColumnSizes(wide, 3);
    grid->restretch();
    EXPECT_EQ(static_cast<int>(grid->columnAxis()->size(2)), 10); // the axis minimum beats 5
    grid->setColumnAxisValue(0.0f);
    grid->restretch();
    EXPECT_EQ(static_cast<int>(grid->columnAxis()->size(2)), 5);
}

// The stretched column takes what the view leaves after the other columns and every gap between
// and around them, whichever column stretches and however wide the gaps are.
TEST(GridGeometry, StretchColumnLeavesRoomForTheSpacing)
{
    struct Case
    {
        const char* name;
        int spacing;
        int column; // -2: the last
    };
    const Case cases[] = {
        { "no spacing, the last", 0, -2 },
        { "one pixel, the last", 1, -2 },
        { "three pixels, the last", 3, -2 },
        { "three pixels, the middle", 3, 1 },
        { "two pixels, the first", 2, 0 },
    };
    const int sizes[] = { 50, 60, 70 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFrame f(wxSize(300, 200));
        TestGrid* grid = f.grid;
        grid->setStretchColumn(c.column);
        grid->setTable(5, 3);
        grid->setAxesSpacing(c.spacing);
        grid->setColumnSizes(sizes, 3);
        grid->relayout();
        f.settle();
        grid->restretch();
        const int stretched = c.column == -2 ? 2 : c.column;
        int expected = grid->viewport()->GetClientSize().x - c.spacing;
        for (int i = 0; i < 3; ++i)
            if (i != stretched)
                expected -= sizes[i] + c.spacing;
        EXPECT_EQ(static_cast<int>(grid->columnAxis()->size(stretched)), expected);
        for (int i = 0; i < 3; ++i)
            if (i != stretched) {
                EXPECT_EQ(static_cast<int>(grid->columnAxis()->size(i)), sizes[i]) << i;
            }
    }
}

TEST(GridPainting, ScrollingOneRowRepaintsOneStrip)
{
    GridFrame f(wxSize(300, 200));
    TestGrid* grid = f.grid;
    grid->setTable(1000, 3);
    f.settle();
    const wxSize view = grid->viewport()->GetClientSize();
    const int h = rowHeight(grid);
    grid->resetRecords();
    grid->Scroll(0, 1);
    grid->viewport()->Update();
    ASSERT_EQ(grid->paintedRects.size(), 1u);
    EXPECT_EQ(grid->paintedRects[0], wxRect(0, h + view.y - h, view.x, h));
    // only the cells of the new row were drawn
    for (const auto& cell : grid->paintedCells)
        EXPECT_GE(cell.first, (view.y) / h) << cell.first;

    grid->resetRecords();
    grid->Scroll(0, 1 + 2 * view.y / h);
    grid->viewport()->Update();
    ASSERT_EQ(grid->paintedRects.size(), 1u);
    EXPECT_EQ(grid->paintedRects[0].GetSize(), wxSize(view.x + 1, view.y + 1));
}

// Scrolling back up or sideways repaints just the strip that came into view, on its side.
TEST(GridPainting, ScrollingBackOrSidewaysRepaintsTheUncoveredStrip)
{
    GridFrame f(wxSize(300, 200));
    TestGrid* grid = f.grid;
    grid->setTable(1000, 40);
    f.settle();
    grid->Scroll(2, 2);
    grid->viewport()->Update();
    const wxSize view = grid->viewport()->GetClientSize();
    int ux = 0, uy = 0;
    grid->GetScrollPixelsPerUnit(&ux, &uy);
    ASSERT_GT(ux, 0);
    ASSERT_GT(uy, 0);
    const struct
    {
        const char* name;
        int x, y; // scroll units
        int side; // 0 left, 1 right, 2 top
    } cases[] = {
        { "up a row", 2, 1, 2 },
        { "right", 3, 1, 1 },
        { "left", 2, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->resetRecords();
        grid->Scroll(c.x, c.y);
        grid->viewport()->Update();
        const wxPoint o = grid->viewStartPixels();
        ASSERT_EQ(o, wxPoint(c.x * ux, c.y * uy));
        wxRect strip;
        if (c.side == 0)
            strip = wxRect(o.x, o.y, ux, view.y);
        else if (c.side == 1)
            strip = wxRect(o.x + view.x - ux, o.y, ux, view.y);
        else
            strip = wxRect(o.x, o.y, view.x, uy);
        ASSERT_EQ(grid->paintedRects.size(), 1u);
        EXPECT_EQ(grid->paintedRects[0], strip);
    }
}

// A view made wider, taller or both draws as a view opened at that size.
TEST(GridPainting, AGrownViewDrawsAsOneOpenedAtItsSize)
{
    const struct
    {
        const char* name;
        wxSize size;
    } cases[] = {
        { "wider", wxSize(320, 100) },
        { "taller", wxSize(150, 260) },
        { "both", wxSize(320, 260) },
    };
    const auto prepare = [](TestGrid* grid) {
        grid->setBackgroundSmartColour(SmartColour(wxColour(255, 255, 255)));
        grid->setTextSmartColour(SmartColour(wxColour(0, 0, 0)));
        grid->setTable(40, 8);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridFrame grown(wxSize(150, 100));
        prepare(grown.grid);
        grown.settle();
        grown.grid->viewport()->Update();
        const wxSize before = grown.grid->viewport()->GetClientSize();
        grown.frame->SetClientSize(c.size);
        grown.grid->SetSize(grown.frame->GetClientSize());
        grown.settle();
        grown.grid->viewport()->Update();
        const wxSize view = grown.grid->viewport()->GetClientSize();
        ASSERT_TRUE(view.x > before.x || view.y > before.y);

        GridFrame opened(c.size);
        prepare(opened.grid);
        opened.settle();
        opened.grid->invalidateAll();
        opened.grid->viewport()->Update();
        ASSERT_EQ(opened.grid->viewport()->GetClientSize(), view);

        const wxBitmap buffer = grown.grid->bufferImage();
        ASSERT_TRUE(buffer.IsOk());
        ASSERT_EQ(buffer.GetSize(), view);
        const wxImage got = buffer.ConvertToImage();
        const wxImage want = opened.grid->bufferImage().ConvertToImage();
        ASSERT_EQ(want.GetSize(), view);
        int differing = 0;
        for (int y = 0; y < view.y; ++y)
            for (int x = 0; x < view.x; ++x)
                if (got.GetRed(x, y) != want.GetRed(x, y) || got.GetGreen(x, y) != want.GetGreen(x, y)
                    || got.GetBlue(x, y) != want.GetBlue(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0);
    }
}

TEST(GridPainting, InvalidCellIsRepaintedAlone)
{
    GridFrame f;
    TestGrid* grid = f.grid;
    grid->setTable(5, 3);
    f.settle();
    grid->resetRecords();
    ModelSelection one(ModelIndex(2, 1));
    grid->cellsChanged(one);
    grid->viewport()->Update();
    EXPECT_EQ(grid->paintedCells, (std::vector<std::pair<int, int>> { { 2, 1 } }));
}

TEST(GridPainting, LockedUpdatesDrawNothing)
{
    GridFrame f;
    TestGrid* grid = f.grid;
    grid->setTable(5, 3);
    f.settle();
    EXPECT_EQ(grid->lockUpdates(false), 0);
    EXPECT_EQ(grid->lockUpdates(true), 1);
    grid->resetRecords();
    grid->relayout();
    grid->invalidateAll();
    grid->viewport()->Update();
    EXPECT_TRUE(grid->paintedRects.empty());
    EXPECT_EQ(grid->lockUpdates(false), 0);
    EXPECT_EQ(grid->lockUpdates(false), 0);
}

// A grid squeezed to no width or no height draws nothing and keeps the picture it had.
TEST(GridPainting, AGridWithoutWidthOrHeightDrawsNothing)
{
    GridFrame f;
    TestGrid* grid = f.grid;
    grid->setTable(5, 3);
    f.settle();
    struct Case
    {
        const char* name;
        wxSize size;
    };
    const Case cases[] = {
        { "no width", wxSize(0, 60) },
        { "no height", wxSize(120, 0) },
        { "neither", wxSize(0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetSize(c.size);
        const wxSize client = grid->viewport()->GetClientSize();
        ASSERT_EQ(client.x == 0, c.size.x == 0) << client.x << " x " << client.y;
        ASSERT_EQ(client.y == 0, c.size.y == 0) << client.x << " x " << client.y;
        grid->resetRecords();
        grid->invalidateAll();
        wxMemoryDC dc;
        grid->renderBuffer(dc);
        EXPECT_TRUE(grid->paintedRects.empty());
        EXPECT_TRUE(dc.GetSelectedBitmap().IsOk()) << "the last picture stays selected";
        dc.SelectObject(wxNullBitmap);
    }
}

TEST(GridPainting, RightAlignedTextEndsInEllipsisBeforeTheEdge)
{
    GridFrame f;
    TestGrid* grid = f.grid;
    grid->setTable(1, 1);
    grid->texts[0][0] = "A rather long text that cannot fit";
    grid->setColumnAlignment(2, 0);
    grid->setEllipsizeText(true);
    wxBitmap bitmap(120, 30);
    wxMemoryDC dc(bitmap);
    dc.SetFont(grid->GetFont());
    const wxRect cell(0, 0, 80, 20);
    GridCellPaintContext context(grid, dc, cell, 0, 0, 0);
    BasicGridCellRenderer renderer;
    renderer.paint(context);
    dc.SelectObject(wxNullBitmap);

    const int contentRight = cell.GetRight() - renderer.policy.marginX; // 77
    ASSERT_FALSE(context.text.empty());
    EXPECT_EQ(context.text.Last(), wxUniChar(0x2026));
    EXPECT_EQ(context.contentRect.GetRight(), contentRight - 1);
    // no ink at or past the content edge
    const wxImage image = bitmap.ConvertToImage();
    const wxColour back = context.background;
    int lastInk = -1;
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 20; ++y)
            if (image.GetRed(x, y) != back.Red() || image.GetGreen(x, y) != back.Green()
                || image.GetBlue(x, y) != back.Blue())
                lastInk = std::max(lastInk, x);
    EXPECT_GT(lastInk, 40);
    EXPECT_LT(lastInk, contentRight);
}

// One line of cell text lands on exactly the pixels wxDC::DrawText gives it, on the direct path
// (transparent text background) and where it falls back to the DC (a solid one, another raster
// operation).
TEST(GridPainting, TextLineDrawsAsTheDcDoes)
{
    struct Case
    {
        const char* name;
        const wchar_t* text;
        int backgroundMode;
        wxRasterOperationMode function;
    };
    const Case cases[] = {
        { "plain text", L"row 12, column 3", wxBRUSHSTYLE_TRANSPARENT, wxCOPY },
        { "empty", L"", wxBRUSHSTYLE_TRANSPARENT, wxCOPY },
        { "accents and a mnemonic mark", L"\u00c4nd&ern \u00e9t\u00e9", wxBRUSHSTYLE_TRANSPARENT, wxCOPY },
        { "solid text background", L"row 12, column 3", wxBRUSHSTYLE_SOLID, wxCOPY },
        { "inverting", L"row 12, column 3", wxBRUSHSTYLE_TRANSPARENT, wxINVERT },
    };
    auto draw = [](const Case& c, bool direct) {
        wxBitmap bitmap(160, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(*wxNORMAL_FONT);
            dc.SetBackgroundMode(c.backgroundMode);
            dc.SetTextBackground(wxColour(200, 220, 0));
            setTextColour(dc, wxColour(10, 20, 200));
            EXPECT_EQ(dc.GetTextForeground(), wxColour(10, 20, 200));
            setTextColour(dc, wxColour(10, 20, 200)); // the same again
            EXPECT_EQ(dc.GetTextForeground(), wxColour(10, 20, 200));
            dc.SetLogicalFunction(c.function);
            if (direct)
                drawTextLine(dc, String(c.text), 3, 4);
            else
                dc.DrawText(String(c.text), 3, 4);
        }
        return bitmap.ConvertToImage();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage expected = draw(c, false);
        const wxImage actual = draw(c, true);
        ASSERT_EQ(actual.GetSize(), expected.GetSize());
        EXPECT_EQ(std::memcmp(actual.GetData(), expected.GetData(), 3 * 160 * 24), 0);
    }
}

// A cell background is left out only where the grid filled the cell with that same opaque colour
// just before.
TEST(GridPainting, CellBackgroundIsLeftOutOnlyOverItsOwnFill)
{
    struct Case
    {
        const char* name;
        wxColour filled;
        wxColour background;
        bool drawn;
    };
    const wxColour blue(0, 0, 255);
    const Case cases[] = {
        { "no fill before", wxColour(), blue, true },
        { "filled with that colour", blue, blue, false },
        { "filled with another colour", wxColour(0, 255, 0), blue, true },
        { "a colour that lets the fill through", wxColour(0, 0, 255, 128), wxColour(0, 0, 255, 128), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFrame f;
        wxBitmap bitmap(40, 20);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
        GridCellPaintContext context(f.grid, dc, wxRect(0, 0, 40, 20), 0, 0, 0);
        context.background = c.background;
        context.filled = c.filled;
        BasicGridCellRenderPolicy policy;
        policy.drawBackground(context);
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        const bool red
            = image.GetRed(20, 10) == 255 && image.GetGreen(20, 10) == 0 && image.GetBlue(20, 10) == 0;
        EXPECT_EQ(!red, c.drawn);
    }
}

namespace {

/// The rows and columns holding ink other than the background colour: {top, bottom, left, right}, all
/// -1 without ink.
std::array<int, 4> inkBox(const wxImage& image, const wxColour& background, const wxRect& area)
{
    std::array<int, 4> box { -1, -1, -1, -1 };
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            if (image.GetRed(x, y) != background.Red() || image.GetGreen(x, y) != background.Green()
                || image.GetBlue(x, y) != background.Blue()) {
                box[0] = box[0] < 0 ? y : std::min(box[0], y);
                box[1] = std::max(box[1], y);
                box[2] = box[2] < 0 ? x : std::min(box[2], x);
                box[3] = std::max(box[3], x);
            }
    return box;
}

} // namespace

// Text sits at the top of a tall cell, or in its middle once the grid centres it vertically.
TEST(GridPainting, TextGoesToTheTopOrTheMiddleOfATallCell)
{
    for (const bool centred : { false, true }) {
        SCOPED_TRACE(centred ? "centred" : "top");
        GridFrame f;
        TestGrid* grid = f.grid;
        grid->setTable(1, 1);
        grid->texts[0][0] = "Xy";
        if (centred)
            grid->centreTextVertically();
        wxBitmap bitmap(100, 60);
        wxMemoryDC dc(bitmap);
        dc.SetFont(grid->GetFont());
        const wxRect cell(0, 0, 100, 60);
        GridCellPaintContext context(grid, dc, cell, 0, 0, 0);
        BasicGridCellRenderer renderer;
        renderer.paint(context);
        const int textHeight = dc.GetTextExtent("Xy").y;
        dc.SelectObject(wxNullBitmap);
        const std::array<int, 4> ink = inkBox(bitmap.ConvertToImage(), context.background, cell);
        ASSERT_GE(ink[0], 0);
        if (centred) {
            const int middle = (ink[0] + ink[1]) / 2;
            EXPECT_NEAR(middle, 30, textHeight / 3) << ink[0] << ".." << ink[1];
        } else {
            EXPECT_LT(ink[1], renderer.policy.marginY + textHeight) << ink[0] << ".." << ink[1];
        }
    }
}

// A colour column draws its swatch in the cell's colour (red in the low byte) at the start of the cell
// and its text the swatch and a margin further on than a cell whose swatch is hidden.
TEST(GridPainting, ColourSwatchComesBeforeTheText)
{
    GridFrame f;
    TestGrid* grid = f.grid;
    grid->setTable(1, 1);
    grid->texts[0][0] = "W";
    static bool shown;
    ColourGridCellRenderer renderer(
        nullptr, [](void*, GridCellPaintContext&, std::uint32_t& colour, bool& show) {
            colour = 0x00336699u;
            show = shown;
        });
    const int m = renderer.policy.marginX;
    const wxRect cell(0, 0, 120, 24);
    auto paint = [&](bool withSwatch, wxColour& background) {
        shown = withSwatch;
        wxBitmap bitmap(cell.width, cell.height);
        wxMemoryDC dc(bitmap);
        dc.SetFont(grid->GetFont());
        GridCellPaintContext context(grid, dc, cell, 0, 0, 0);
        renderer.paint(context);
        dc.SelectObject(wxNullBitmap);
        background = context.background;
        return bitmap.ConvertToImage();
    };
    wxColour background;
    const wxImage plain = paint(false, background);
    const std::array<int, 4> plainText = inkBox(plain, background, cell);
    ASSERT_GE(plainText[2], 0);
    EXPECT_LE(plainText[2], m + 3);
    const wxImage swatched = paint(true, background);
    const wxPoint inside(m + 8, cell.height / 2);
    EXPECT_EQ(swatched.GetRed(inside.x, inside.y), 0x99);
    EXPECT_EQ(swatched.GetGreen(inside.x, inside.y), 0x66);
    EXPECT_EQ(swatched.GetBlue(inside.x, inside.y), 0x33);
    const std::array<int, 4> text
        = inkBox(swatched, background, wxRect(m + 21, 0, cell.width - m - 21, cell.height));
    ASSERT_GE(text[2], 0);
    EXPECT_EQ(text[2] - plainText[2], m + 20);
    // The swatch is exactly 20 pixels wide, framed in black, and the gap before the text stays clear.
    const int my = renderer.policy.marginY;
    const std::array<int, 4> swatch = inkBox(swatched, background, wxRect(0, 0, 2 * m + 20, cell.height));
    EXPECT_EQ(swatch, (std::array<int, 4> { my, cell.height - my - 1, m, m + 19 }));
    for (const int x : { m, m + 19 }) {
        SCOPED_TRACE(x);
        EXPECT_EQ(swatched.GetRed(x, cell.height / 2), 0);
        EXPECT_EQ(swatched.GetBlue(x, cell.height / 2), 0);
    }
    EXPECT_EQ(swatched.GetRed(m + 18, cell.height / 2), 0x99);
}

TEST(GridPainting, EllipsizeToWidth)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    const String shortText("ab");
    EXPECT_EQ(ellipsizeToWidth(dc, shortText, 200), shortText);
    const String cut = ellipsizeToWidth(dc, String("abcdefghijklmnopqrstuvwxyz"), 40);
    EXPECT_LE(dc.GetTextExtent(cut).x, 40);
    EXPECT_EQ(cut.Last(), wxUniChar(0x2026));
    // fewer than two characters left: stops even when too wide
    const String tiny = ellipsizeToWidth(dc, String("WWWW"), 3);
    EXPECT_EQ(tiny.length(), 2u);
}

TEST(GridColours, CellColoursByState)
{
    GridFrame f;
    TestGrid* grid = f.grid;
    grid->setTable(2, 1);
    const wxColour window(250, 250, 240);
    grid->setBackgroundSmartColour(SmartColour(window));
    grid->setTextSmartColour(SmartColour(wxColour(10, 20, 30)));
    const wxColour highlight = SmartColour(13).colour();
    const wxColour highlightText = SmartColour(14).colour();
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    struct Case
    {
        const char* name;
        int state;
        bool focus;
        bool dim;
        bool hide;
        wxColour background;
        wxColour text;
    };
    const Case cases[] = {
        { "plain", 0, true, true, false, window, wxColour(10, 20, 30) },
        { "selected with focus", CellSelected, true, true, false, highlight, highlightText },
        { "selected without focus", CellSelected, false, true, false, half(highlight, window),
            highlightText },
        { "selected, not dimmed", CellSelected, false, false, false, highlight, highlightText },
        { "selected, hidden", CellSelected, false, true, true, window, wxColour(10, 20, 30) },
        { "hot", CellHot, true, true, false, half(window, highlight), wxColour(10, 20, 30) },
        { "hot and selected", CellHot | CellSelected, true, true, false, half(highlight, window),
            highlightText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setFocusInside(c.focus);
        grid->setDimInactiveSelection(c.dim);
        grid->setHideInactiveSelection(c.hide);
        GridCellPaintContext context(grid, dc, wxRect(0, 0, 5, 5), 0, 0, c.state);
        wxColour bg;
        wxColour fg;
        grid->cellColours(context, &bg, &fg);
        EXPECT_EQ(bg.Alpha(), 255);
        if ((c.state & CellSelected) && !c.hide) {
            // a selected row reads whatever the system's selection colours: as given when they do,
            // else made readable from them
            wxColour expectedBg = c.background;
            wxColour expectedText = c.text;
            TestGrid::readableSelection(expectedBg, expectedText, wxColour(10, 20, 30));
            EXPECT_EQ(bg.GetRGB(), expectedBg.GetRGB());
            EXPECT_EQ(fg.GetRGB(), expectedText.GetRGB());
            EXPECT_GE(TestGrid::contrastRatio(bg, fg), 4.5);
            continue;
        }
        EXPECT_EQ(bg.GetRGB(), c.background.GetRGB());
        EXPECT_EQ(fg.GetRGB(), c.text.GetRGB());
    }
    // the disabled look
    grid->setHideInactiveSelection(false);
    grid->Enable(false);
    GridCellPaintContext selected(grid, dc, wxRect(0, 0, 5, 5), 0, 0, CellSelected);
    GridCellPaintContext plain(grid, dc, wxRect(0, 0, 5, 5), 0, 0, 0);
    wxColour a;
    wxColour b;
    grid->cellColours(selected, &a, nullptr);
    grid->cellColours(plain, &b, nullptr);
    EXPECT_EQ(b.GetRGB(), SmartColour(15).colour().GetRGB());
    EXPECT_NE(a.GetRGB(), b.GetRGB());
    grid->Enable(true);
}

// Selected rows in the system's selection colours: a pair below 4.5:1 takes the better of the two
// texts, then a background darkened (or lightened) just enough; a readable pair stays as it is.
TEST(GridColours, SelectedRowsReadAtFourAndAHalfToOne)
{
    const wxColour white(255, 255, 255);
    const wxColour ink(0x2E, 0x34, 0x36);
    const struct
    {
        const char* name;
        wxColour background, text, other;
        bool textSwapped;
        bool backgroundKept;
    } cases[] = {
        { "light selection with white text", wxColour(0x35, 0x84, 0xE4), white, ink, false, false },
        { "unfocused light selection", wxColour(0x9A, 0xC2, 0xF1), white, ink, true, true },
        { "dark selection", wxColour(0x15, 0x53, 0x9E), white, ink, false, true },
        { "black on white", white, *wxBLACK, white, false, true },
        { "dark text on a dark row", wxColour(40, 40, 40), ink, wxColour(30, 30, 30), false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxColour bg = c.background;
        wxColour fg = c.text;
        TestGrid::readableSelection(bg, fg, c.other);
        EXPECT_GE(TestGrid::contrastRatio(bg, fg), 4.5);
        EXPECT_EQ(fg.GetRGB(), (c.textSwapped ? c.other : c.text).GetRGB());
        if (c.backgroundKept) {
            EXPECT_EQ(bg.GetRGB(), c.background.GetRGB());
        } else {
            EXPECT_NE(bg.GetRGB(), c.background.GetRGB());
            // only as far as needed: one step less would not read
            EXPECT_LT(TestGrid::contrastRatio(bg, fg), 7.0);
        }
        // a coloured selection keeps its hue
        if (c.background.Blue() > c.background.Red() + 40) {
            EXPECT_GT(bg.Blue(), bg.Red() + 20);
        }
    }
    EXPECT_NEAR(TestGrid::contrastRatio(white, *wxBLACK), 21.0, 1e-9);
    EXPECT_NEAR(TestGrid::contrastRatio(wxColour(0x35, 0x84, 0xE4), white), 3.77, 0.01);
}

TEST(GridPainting, GoldenGrid)
{
    GridFrame f(wxSize(260, 120));
    TestGrid* grid = f.grid;
    grid->setBackgroundSmartColour(SmartColour(wxColour(255, 255, 255)));
    grid->setTextSmartColour(SmartColour(wxColour(0, 0, 0)));
    grid->setTable(4, 3);
    const int sizes[] = { 60, 80, 90 };
    grid->setColumnSizes(sizes, 3);
    grid->setAxesSpacing(1);
    grid->setRowSize(20);
    grid->setColumnAlignment(1, 1);
    grid->setColumnAlignment(2, 2);
    grid->setAlternateRowColours(true);
    grid->columnSpans[{ 3, 0 }] = 2;
    grid->columnSpans[{ 3, 1 }] = 0;
    grid->setFocusInside(true);
    grid->setSelection(ModelSelection(ModelIndex(1, 1)));
    f.settle();
    grid->invalidateAll();
    grid->viewport()->Update();
    saveScreenshot(f.frame, "grid-golden");
    const wxImage image = grid->bufferImage().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(compareGolden(image, "grid_basic.png", 3), "");
}

TEST(GridLayout, ColumnWidthsRoundTrip)
{
    GridFrame f;
    TestGrid* grid = f.grid;
    grid->setTable(2, 3);
    const int sizes[] = { 50, 60, 70 };
    grid->setColumnSizes(sizes, 3);
    grid->columnAxis()->setResizable(1, true);
    const String saved = grid->saveColumnWidths();
    EXPECT_NE(saved.Find("cols"), wxNOT_FOUND) << saved;
    const int other[] = { 10, 20, 30 };
    grid->setColumnSizes(other, 3);
    grid->loadColumnWidths(saved);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(grid->columnAxis()->size(i), static_cast<float>(sizes[i])) << i;
    EXPECT_FALSE(grid->columnAxis()->isResizable(0));
    EXPECT_TRUE(grid->columnAxis()->isResizable(1));
}

TEST(GridLayout, DamagedColumnWidthsChangeNothing)
{
    GridFrame f;
    TestGrid* grid = f.grid;
    grid->setTable(2, 3);
    const int sizes[] = { 50, 60, 70 };
    grid->setColumnSizes(sizes, 3);
    const char* cases[] = {
        "",
        "not xml at all",
        "<cols",
        "<other total=\"300\" widths=\"1;2;3\"/>",
        "<cols/>",
        "<cols total=\"abc\" widths=\"1;2;3\"/>",
        "<cols total=\"300\" widths=\"a;b;c\"/>",
        "<cols total=\"300\" widths=\"-5;10;10\"/>",
        "<cols total=\"300\" widths=\"nan;10;10\"/>",
        "<cols total=\"-1\" widths=\"10;10;10\"/>",
        "<cols total=\"300\"/>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_NO_THROW(grid->loadColumnWidths(String(text)));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(grid->columnAxis()->size(i), static_cast<float>(sizes[i])) << i;
    }
}

TEST(GridScrollBars, DarkThemeGridDrawsItsOwnBarsBesideTheViewport)
{
    // the bars' palette is taken from the theme in force at their first painting
    ThemeScope theme(1);
    auto f = std::make_unique<GridFrame>(wxSize(300, 200));
    TestGrid* grid = f->grid;
    ASSERT_NE(grid->customScrollBars(), nullptr);
    grid->setTable(100, 1);
    f->settle();
    const ScrollBarPainter::Bar& bar = grid->customScrollBars()->bar(wxVERTICAL);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return bar.shown(); }));
    EXPECT_FALSE(grid->customScrollBars()->bar(wxHORIZONTAL).shown());
    // the bar's strip is the grid's; the viewport keeps the rest
    const wxSize client = grid->GetClientSize();
    EXPECT_EQ(bar.rect.GetRight(), client.x - 1);
    EXPECT_EQ(grid->viewport()->GetRect(), wxRect(0, 0, client.x - bar.rect.width, client.y));
    saveScreenshot(f->frame, "grid-dark-scroll-bars");

    // the track shows the dark palette's track colour on the screen
    const ScrollBarPainter::Palette dark = ScrollBarPainter::makePalette(1);
    const wxRect below = bar.pageDownArea();
    ASSERT_GT(below.height, 4);
    const wxPoint trackPoint(below.x + 1, below.GetBottom() - 1);
    const wxImage shot = grabScreen(wxRect(grid->ClientToScreen(trackPoint), wxSize(1, 1)));
    if (shot.IsOk()) {
        EXPECT_EQ(wxColour(shot.GetRed(0, 0), shot.GetGreen(0, 0), shot.GetBlue(0, 0)).GetAsString(wxC2S_HTML_SYNTAX),
            dark[0].GetAsString(wxC2S_HTML_SYNTAX));
    }

    // a click on the track pages the viewport down, and the bar follows the scroll helper
    wxUIActionSimulator sim;
    sim.MouseMove(grid->ClientToScreen(wxPoint(below.x + below.width / 2, below.GetBottom() - 2)));
    qor::testing::pumpFor(30);
    sim.MouseClick();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return grid->GetViewStart().y > 0; }));
    EXPECT_EQ(grid->customScrollBars()->scrollPos(wxVERTICAL), grid->GetScrollPos(wxVERTICAL));

    // fewer rows: the bar goes and the viewport takes the whole client area again
    grid->setTable(2, 1);
    qor::testing::pumpFor(30);
    EXPECT_FALSE(bar.shown());
    EXPECT_EQ(grid->viewport()->GetRect(), wxRect(client));
}

TEST(GridScrollBars, HiddenBarsStayHiddenInTheDarkTheme)
{
    // the whole test in the dark theme: the bars' palette, kept for the process, is taken at their
    // first painting, which may come here
    ThemeScope dark(1);
    auto f = std::make_unique<GridFrame>(wxSize(300, 200));
    TestGrid* grid = f->grid;
    grid->setTable(100, 1);
    grid->hideScrollBars();
    f->settle();
    ASSERT_NE(grid->customScrollBars(), nullptr);
    EXPECT_FALSE(grid->customScrollBars()->bar(wxVERTICAL).shown());
    EXPECT_EQ(grid->viewport()->GetRect(), wxRect(grid->GetClientSize()));
}

TEST(GridScrollBars, DefaultThemeKeepsTheToolkitsBars)
{
    GridFrame f(wxSize(300, 200));
    f.grid->setTable(100, 1);
    f.settle();
    EXPECT_EQ(f.grid->customScrollBars(), nullptr);
    EXPECT_EQ(f.grid->viewport()->GetSize(), f.grid->GetClientSize());
}

// A grid lays the toolkit's bars over its cells unless told otherwise. Told to give them room of
// their own, the bars show beside the cells while the cells do not fit that way, and the viewport
// keeps to the room left; told again, the bars go back over the cells.
TEST(GridScrollBars, BarsBesideTheCellsTakeRoomOfTheirOwnWhileTheCellsDoNotFit)
{
    const struct
    {
        const char* name;
        int rows;
        int columns;
        bool vertical;
        bool horizontal;
    } cases[] = {
        { "all cells fit", 3, 2, false, false },
        { "too many rows", 200, 1, true, false },
        { "too wide", 3, 30, false, true },
        { "both", 200, 30, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridFrame f(wxSize(300, 200));
        TestGrid* grid = f.grid;
        grid->setDefaultColumnSize(80);
        grid->setTable(c.rows, c.columns);
        f.settle();
        EXPECT_FALSE(grid->scrollBarsBesideCells());
        EXPECT_EQ(toolkitOverlayScrolling(grid), 1) << "the toolkit's default";
        EXPECT_EQ(grid->GetClientSize(), grid->GetSize());
        for (const bool beside : { true, false, true }) {
            SCOPED_TRACE(beside ? "beside" : "over");
            grid->setScrollBarsBesideCells(beside);
            EXPECT_EQ(grid->scrollBarsBesideCells(), beside);
            EXPECT_EQ(toolkitOverlayScrolling(grid), beside ? 0 : 1);
            const wxSize outer = grid->GetSize();
            const auto settled = [&] {
                const wxSize inner = grid->GetClientSize();
                const bool width = beside && c.vertical ? inner.x < outer.x : inner.x == outer.x;
                const bool height = beside && c.horizontal ? inner.y < outer.y : inner.y == outer.y;
                return width && height && grid->viewport()->GetRect() == wxRect(inner);
            };
            EXPECT_TRUE(qor::testing::pumpUntil(settled, 10000))
                << "client " << grid->GetClientSize().x << "x" << grid->GetClientSize().y << " of " << outer.x << "x"
                << outer.y << ", viewport " << grid->viewport()->GetSize().x << "x" << grid->viewport()->GetSize().y;
        }
    }
}

// Scroll bits given are kept as given, none gives both; in the dark theme a default or themed border
// becomes a simple one and an explicit border stays; other style bits pass.
TEST(GridScrollBars, CreationStyle)
{
    const long both = wxHSCROLL | wxVSCROLL;
    const struct
    {
        const char* name;
        long style;
        bool dark;
        long expected;
    } cases[] = {
        { "nothing", 0, false, both },
        { "horizontal only", wxHSCROLL, false, wxHSCROLL },
        { "vertical only", wxVSCROLL, false, wxVSCROLL },
        { "both", both, false, both },
        { "other bits pass", wxWANTS_CHARS, false, wxWANTS_CHARS | both },
        { "sunken border", wxBORDER_SUNKEN | wxVSCROLL, false, wxBORDER_SUNKEN | wxVSCROLL },
        { "themed border, default theme", wxBORDER_THEME | wxHSCROLL, false, wxBORDER_THEME | wxHSCROLL },
        { "dark, nothing", 0, true, wxBORDER_SIMPLE | both },
        { "dark, themed border", wxBORDER_THEME | wxHSCROLL, true, wxBORDER_SIMPLE | wxHSCROLL },
        { "dark, no border", wxBORDER_NONE | wxVSCROLL, true, wxBORDER_NONE | wxVSCROLL },
        { "dark, sunken border", wxBORDER_SUNKEN | both, true, wxBORDER_SUNKEN | both },
        { "dark, raised border", wxBORDER_RAISED, true, wxBORDER_RAISED | both },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScrolledWindow::adjustStyle(c.style, c.dark), c.expected);
    }
}

} // namespace
} // namespace vork::gui::wx::testing

namespace vork::gui::wx::testing {
namespace {

// A grid with the keyboard shows it: by its selection's colour when that changes with the focus,
// else by a frame inside the viewport's edge, which goes when the keyboard leaves.
TEST(GridFocus, AFocusedGridWithoutASelectionThatShowsItDrawsAFrame)
{
    struct Case
    {
        const char* name;
        bool focused;
        bool selected;
        bool dim;
        bool frame;
    };
    const Case cases[] = {
        { "focused, nothing selected", true, false, true, true },
        { "focused, a selection that dims without the focus", true, true, true, false },
        { "focused, a selection that looks the same without it", true, true, false, true },
        { "elsewhere, nothing selected", false, false, true, false },
        { "elsewhere, a selection that looks the same", false, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFrame f;
        auto* elsewhere = new wxTextCtrl(f.frame, wxID_ANY, "", wxPoint(0, 0), wxSize(40, 20));
        elsewhere->Lower();
        TestGrid* grid = f.grid;
        grid->setTable(2, 2);
        grid->setRowSize(20);
        grid->setDimInactiveSelection(c.dim);
        if (c.selected)
            grid->setSelection(ModelSelection(ModelIndex(0, 0)));
        f.settle();
        ASSERT_TRUE(focusForTyping(c.focused ? static_cast<wxWindow*>(grid->viewport()) : elsewhere));
        EXPECT_EQ(grid->showsFocusFrame(), c.frame);
        grid->viewport()->Refresh();
        grid->viewport()->Update();
        qor::testing::pumpFor(100);
        // the bottom left corner, below the rows
        const wxSize client = grid->viewport()->GetClientSize();
        const wxImage corner = grabScreen(wxRect(grid->viewport()->ClientToScreen(wxPoint(0, client.y - 1)), wxSize(1, 1)));
        ASSERT_TRUE(corner.IsOk());
        const wxColour shown(corner.GetRed(0, 0), corner.GetGreen(0, 0), corner.GetBlue(0, 0));
        const wxColour back = grid->backgroundColour().colour();
        EXPECT_EQ(shown != wxColour(back.Red(), back.Green(), back.Blue()), c.frame)
            << "the corner shows " << shown.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
    }
}

} // namespace
} // namespace vork::gui::wx::testing
