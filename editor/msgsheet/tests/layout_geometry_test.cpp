// The layout grid's rows, cells, hit test, colours, To Front and To Back, and the auto-scroll rule.
#include "editor/msgsheet/layout_geometry.h"

#include <gtest/gtest.h>

namespace editor::layout {
namespace {

// Checks the layout arithmetic with plain numbers and no window. Signals become spans of
// consecutive indices with an inclusive end, and the tests follow them through grid sizing, cell
// rectangles, hit testing, reordering and scrolling. Intel indices are the bit numbers themselves,
// while Motorola indices count each byte from its most significant bit, so the two orders meet
// only through a conversion. The colour numbering is the one part that carries state from call to
// call.
Span Intel(int start, int length)
{
    // The end is inclusive, hence the minus one: start 4 with length 8 covers 4 to 11.
    return Span { start, start + length - 1, false };
}

/// A Motorola signal by its stored start bit (its most significant bit).
Span Motorola(int startBit, int length)
{
    // The conversion mirrors the bit within its byte and undoes itself, so it also turns a bit
    // into an index: 7 becomes 0, 8 becomes 15 and 23 becomes 16.
    const int first = BitOfIndex(startBit, true);
    return Span { first, first + length - 1, true };
}

TEST(LayoutGeometry, RowsFollowTheDlcAndTheSignals)
{
    // The total is the larger of the DLC and the rows the spans reach, and at least one. Above
    // eight rows, a row needs 15 pixels and the header takes one row as well: 254 / 15 is 16, less
    // the header 15 shown, while 255 gives 17 and shows all 16. Eight rows are shown even at 60
    // pixels.
    const struct
    {
        const char* name;
        int dlc;
        std::vector<Span> spans;
        int height;
        int totalRows;
        int visibleRows;
    } cases[] = {
        { "DLC 8 always 8 rows, however low", 8, { Intel(0, 64) }, 60, 8, 8 },
        { "DLC 4, a signal ending in byte 5: 6 rows", 4, { Intel(40, 8) }, 300, 6, 6 },
        { "17 Intel bits from bit 0 need three rows", 2, { Intel(0, 17) }, 300, 3, 3 },
        { "DLC 16 in 100 pixels: 5 rows shown", 16, { Intel(0, 8) }, 100, 16, 5 },
        { "DLC 16 in 255 pixels: rows of 15 pixels, all shown", 16, {}, 255, 16, 16 },
        { "DLC 16 in 254 pixels: 15 rows of 15 pixels", 16, {}, 254, 16, 15 },
        { "DLC 16 in 240 pixels: 15 rows of 15 pixels", 16, {}, 240, 16, 15 },
        { "DLC 16 in 239 pixels: 14 rows", 16, {}, 239, 16, 14 },
        { "no signals: the DLC", 3, {}, 300, 3, 3 },
        { "DLC 0 without signals: one row", 0, {}, 300, 1, 1 },
        { "DLC 64: at most 64 rows", 64, {}, 5000, 64, 64 },
        { "DLC 16 in a frame not sized yet: every row", 16, {}, 0, 16, 16 },
    };
    // No spans give -1 and not 0, since 0 would mean that bit 0 is in use and a row is needed.
    EXPECT_EQ(LargestIndex({}), -1);
    // The largest end counts, wherever its span stands in the list: 4 + 8 - 1 is 11.
    EXPECT_EQ(LargestIndex({ Intel(4, 8), Intel(0, 2) }), 11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Grid grid = ComputeGrid(Rect { 10, 20, 190, 20 + c.height }, c.dlc, LargestIndex(c.spans));
        EXPECT_EQ(grid.totalRows, c.totalRows);
        EXPECT_EQ(grid.visibleRows, c.visibleRows);
        // One more than the visible rows, for the header: 100 pixels with 5 rows give 100 / 6,
        // which is 16.
        EXPECT_EQ(grid.rowHeight, c.height / (c.visibleRows + 1));
        // The frame is 190 - 10 = 180 wide and holds eight bit columns and the row-header column.
        EXPECT_EQ(grid.columnWidth, 180 / 9);
    }
}

TEST(LayoutGeometry, CellsOfBothByteOrders)
{
    const Grid grid = ComputeGrid(Rect { 0, 0, 90, 90 }, 8, 63); // 10 pixels a row and column
    // Motorola start bit 7, 16 bits: left to right through bytes 0 and 1
    const Span motorola = Motorola(7, 16);
    EXPECT_EQ(motorola.first, 0);
    EXPECT_EQ(motorola.last, 15);
    EXPECT_EQ(BitOfIndex(MsbIndex(motorola), true), 7);
    EXPECT_EQ(BitOfIndex(LsbIndex(motorola), true), 8);
    EXPECT_EQ(ColumnOfBit(7), 0);
    // Bit 8 is the lowest bit of byte 1 and so stands in the rightmost column, as bit 0 does in
    // its own row.
    EXPECT_EQ(ColumnOfBit(8), 7);
    const Rect msb = grid.CellRect(MsbIndex(motorola), true, 0);
    EXPECT_EQ(msb.left, 11); // column 0 after the row-header column
    EXPECT_EQ(msb.top, 11); // row 0 under the header
    const Rect lsb = grid.CellRect(LsbIndex(motorola), true, 0);
    // Index 15 is column 7 of row 1: 10 for the header, 70 for seven columns and 1 past the grid
    // line make 81; the top is 10 + 10 + 1.
    EXPECT_EQ(lsb.left, 81);
    EXPECT_EQ(lsb.top, 21);
    // Intel: bit 0 at the right of row 0, bit 16 at the right of row 2
    EXPECT_EQ(grid.CellRect(0, false, 0).left, 81);
    EXPECT_EQ(grid.CellRect(16, false, 0).top, 31);
    EXPECT_EQ(grid.CellRect(16, false, 1).top, 21); // one row scrolled
}

TEST(LayoutGeometry, HitTestFindsTheFirstSignalCoveringTheCell)
{
    const Grid grid = ComputeGrid(Rect { 0, 0, 90, 90 }, 8, 63);
    // The spans mix both orders and overlap at bit 7, which lies in the first and the last of
    // them, so the list order decides there.
    const std::vector<Span> spans = { Intel(4, 8), Motorola(23, 4), Intel(0, 2), Motorola(7, 2) };
    const struct
    {
        const char* name;
        int column;
        int row;
        int expected;
    } cases[] = {
        { "bit 4: the Intel signal", 3, 0, 0 },
        { "bit 11 in row 1", 4, 1, 0 },
        { "bit 23: the Motorola signal", 0, 2, 1 },
        { "bit 20: its last bit", 3, 2, 1 },
        { "bit 19: nothing", 4, 2, -1 },
        { "bit 7: both cover it, the first in the list wins", 0, 0, 0 },
        { "bit 0", 7, 0, 2 },
        { "bit 2: nothing", 5, 0, -1 },
        { "row 5: nothing", 0, 5, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Aims at the middle of the cell, past the 10-pixel header: column 3 gives 45.
        const int x = 10 + c.column * 10 + 5;
        const int y = 10 + c.row * 10 + 5;
        EXPECT_EQ(SpanAt(spans, grid.IndexAt(x, y, false, 0)), c.expected);
    }
    EXPECT_EQ(grid.IndexAt(15, 15, false, 0), 0);
    // The same point gives 0 when cells are counted from the left and 7 when the flag asks for the
    // bit number; two scrolled rows add 16 to that, giving 23.
    EXPECT_EQ(grid.IndexAt(15, 15, true, 0), 7);
    EXPECT_EQ(grid.IndexAt(15, 15, true, 2), 23);
    EXPECT_TRUE(grid.CellArea().Contains(15, 15));
    EXPECT_FALSE(grid.CellArea().Contains(5, 15)); // the row-header column
}

TEST(LayoutGeometry, NeededDlcAndScrollLimits)
{
    EXPECT_EQ(NeededDlc({}), 0);
    // The span from 40 ends at bit 42, and 42 / 8 + 1 is 6 bytes, although byte 5 is only partly
    // used.
    EXPECT_EQ(NeededDlc({ Intel(0, 8), Intel(40, 3) }), 6);
    EXPECT_EQ(NeededDlc({ Intel(0, 8) }), 1);
    // The last useful position is total less visible rows, 16 - 5 = 11. With fewer rows than fit,
    // that difference is negative and the result is held at 0.
    EXPECT_EQ(ClampScroll(20, 16, 5), 11);
    EXPECT_EQ(ClampScroll(3, 4, 8), 0);
}

TEST(LayoutGeometry, ColoursCountOnFromTheShownSignals)
{
    EXPECT_EQ(SignalColour(5), (Rgb { 132, 196, 66 }));
    EXPECT_EQ(SignalColour(0), (Rgb { 66, 132, 196 }));
    EXPECT_EQ(SignalColour(22 + 21), (Rgb { 132, 66, 196 }));
    // Only the addresses matter, as the identities of seven signals.
    int keys[7] = {};
    // Remembers the numbers it gave, so the calls below build on each other and their order must
    // stay.
    ColourNumbers numbers;
    const std::vector<const void*> five = { &keys[0], &keys[1], &keys[2], &keys[3], &keys[4] };
    EXPECT_EQ(numbers.Assign(five), (std::vector<int> { 0, 1, 2, 3, 4 }));
    std::vector<const void*> six = five;
    six.push_back(&keys[5]);
    EXPECT_EQ(numbers.Assign(six).back(), 5);
    // hidden, then shown again: the same number
    EXPECT_EQ(numbers.Assign({ &keys[0] }), (std::vector<int> { 0 }));
    EXPECT_EQ(numbers.Assign(six).back(), 5);
    // first drawn while higher numbers are hidden: counts on from the shown ones
    EXPECT_EQ(numbers.Assign({ &keys[0], &keys[6] }), (std::vector<int> { 0, 1 }));
}

// The signals' colour table by colour number, and that numbers past it and below 0 wrap around.
TEST(LayoutGeometry, EverySignalColourOfTheTable)
{
    const struct
    {
        int n;
        Rgb colour;
    } table[] = {
        { 0, { 66, 132, 196 } }, { 1, { 255, 196, 132 } }, { 2, { 66, 255, 132 } }, { 3, { 255, 132, 196 } },
        { 4, { 132, 255, 66 } }, { 5, { 132, 196, 66 } }, { 6, { 255, 132, 66 } }, { 7, { 196, 66, 132 } },
        { 8, { 196, 255, 132 } }, { 9, { 66, 196, 255 } }, { 10, { 255, 196, 66 } }, { 11, { 66, 196, 132 } },
        { 12, { 132, 255, 196 } }, { 13, { 196, 132, 66 } }, { 14, { 66, 132, 255 } }, { 15, { 66, 255, 196 } },
        { 16, { 196, 255, 66 } }, { 17, { 132, 66, 255 } }, { 18, { 196, 132, 255 } }, { 19, { 255, 66, 196 } },
        { 20, { 132, 196, 255 } }, { 21, { 132, 66, 196 } },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.n);
        EXPECT_EQ(SignalColour(row.n), row.colour);
        EXPECT_EQ(SignalColour(row.n + 22), row.colour);
        EXPECT_EQ(SignalColour(row.n + 5 * 22), row.colour);
        // Covers -22 to -1, where the C++ remainder is zero or negative: -1 must still find entry
        // 21.
        EXPECT_EQ(SignalColour(row.n - 22), row.colour);
    }
}

TEST(LayoutGeometry, ToFrontAndToBackExchangeWithTheNeighbours)
{
    const std::vector<Span> shown = { Intel(0, 4), Intel(4, 8), Intel(12, 2) };
    EXPECT_FALSE(ToFrontFirsts(shown, 0)); // already first: nothing changes
    EXPECT_FALSE(ToBackFirsts(shown, 2)); // already last
    // The results are new first bits in the order of the list, not of position. The two-bit signal
    // moves to 4 and the eight-bit one follows at 4 + 2 = 6; the first signal is not involved.
    EXPECT_EQ(*ToFrontFirsts(shown, 2), (std::vector<int> { 0, 6, 4 }));
    EXPECT_EQ(*ToFrontFirsts(shown, 1), (std::vector<int> { 8, 0, 12 }));
    // Sending the first signal back is the same exchange as bringing the second to the front, so
    // the results agree.
    EXPECT_EQ(*ToBackFirsts(shown, 0), (std::vector<int> { 8, 0, 12 }));
    EXPECT_EQ(*ToBackFirsts(shown, 1), (std::vector<int> { 0, 6, 4 }));
}

// The ticks between steps shrink by one for each twenty pixels outside: one pixel above steps at
// tick 6 but not 5, 21 pixels above at 5 but not 4. From 100 pixels on it is every tick, and the
// interval must not fall to zero further out.
TEST(LayoutGeometry, AutoScrollStepsFasterFurtherAway)
{
    const struct
    {
        int tick;
        int y;
        int expected;
    } cases[] = {
        { 6, 99, -1 }, { 5, 99, 0 }, { 5, 79, -1 }, { 4, 79, 0 }, { 1, -1, -1 }, { 7, 150, 0 },
        { 6, 201, 1 }, { 3, 301, 1 }, { 1, 301, 1 },
        // on the first row's top or the grid's bottom: inside, no step
        { 6, 100, 0 }, { 6, 200, 0 },
        // six and more steps of twenty away: a step every tick
        { 1, 321, 1 }, { 1, -21, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tick) + " at " + std::to_string(c.y));
        EXPECT_EQ(AutoScrollStep(c.tick, c.y, 100, 200), c.expected);
    }
}

} // namespace
} // namespace editor::layout
