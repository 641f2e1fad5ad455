/*
 * Computes the geometry of a message layout drawn as a grid of bytes by eight bits: cell places,
 * hit tests, row counts, scrolling, signal colours and the reordering of signals. ComputeGrid
 * fixes the row counts and ResizeGrid the cell sizes, on which CellRect and IndexAt then rely.
 * Cells are counted in one of two directions within a byte, from the left for Motorola signals and
 * from the right for the others, so many functions convert by mirroring the index inside its byte.
 * Apart from the numbers ColourNumbers remembers, results depend on the arguments and the grid
 * alone.
 */
#include "editor/msgsheet/layout_geometry.h"

#include <algorithm>
#include <array>

namespace editor::layout {

int BitOfIndex(int index, bool motorola)
{
    // Motorola indexes count from the top bit of each byte: index 0 is bit 7 and index 10 is bit
    // 13. The mapping is its own inverse.
    return motorola ? (index / 8) * 8 + 7 - index % 8 : index;
}

Rect Grid::CellArea() const
{
    return Rect { frame.left + columnWidth, frame.top + rowHeight, frame.right, frame.bottom };
}

Rect Grid::CellRect(int index, bool motorola, int scrollPos) const
{
    // With 30 by 20 cells and the frame at 0,0, non-Motorola index 9 falls in column 6, row 1 and
    // gives 211, 41, 240, 60. The extra pixel at left and top leaves room for the grid line. Rows
    // scrolled out of view still get a rectangle, outside the cell area.
    const int column = motorola ? index % 8 : 7 - index % 8;
    const int row = index / 8 - scrollPos;
    const int x = frame.left + columnWidth + column * columnWidth;
    const int y = frame.top + rowHeight + row * rowHeight;
    return Rect { x + 1, y + 1, x + columnWidth, y + rowHeight };
}

int Grid::IndexAt(int x, int y, bool mirror, int scrollPos) const
{
    if (columnWidth <= 0 || rowHeight <= 0)
        return -1;
    // Expects a point inside CellArea: division truncates towards zero, so a point in the header
    // column would also count as column 0. In the grid of the CellRect example, point 225, 50
    // gives 14, and mirrored 9.
    const int i = (x - frame.left - columnWidth) / columnWidth + ((y - frame.top - rowHeight) / rowHeight + scrollPos) * 8;
    return mirror ? (i / 8) * 8 + 7 - i % 8 : i;
}

int LargestIndex(const std::vector<Span>& spans)
{
    // Stays -1 without spans, which ComputeGrid takes as one needed row.
    int largest = -1;
    for (const Span& span : spans)
        largest = std::max({ largest, span.first, span.last });
    return largest;
}

void ResizeGrid(Grid& grid, const Rect& frame)
{
    grid.frame = frame;
    // One extra row for the header, and nine columns for the row header plus eight bits.
    // visibleRows must be set beforehand. Pixels left over by the division stay unused at the
    // right and bottom.
    grid.rowHeight = frame.Height() / (grid.visibleRows + 1);
    grid.columnWidth = frame.Width() / 9;
}

Grid ComputeGrid(const Rect& frame, int dlc, int largestIndex)
{
    Grid grid;
    const int needed = largestIndex < 0 ? 1 : largestIndex / 8 + 1;
    // A classic eight-byte message keeps all its rows visible however low the frame is; only the
    // other branch gives up rows for height.
    if (needed <= 8 && dlc == 8) {
        grid.totalRows = 8;
        grid.visibleRows = 8;
    } else {
        grid.totalRows = std::max(dlc, needed);
        grid.visibleRows = std::min(grid.totalRows, 64);
        const int height = frame.Height();
        // Drops rows until each is at least 15 pixels high. A height of 400 with 64 bytes ends at
        // 25 visible rows, since 400 / 26 is 15 and 400 / 27 only 14.
        if (height > 0)
            while (grid.visibleRows > 0 && height / (grid.visibleRows + 1) < 15)
                --grid.visibleRows;
    }
    ResizeGrid(grid, frame);
    return grid;
}

int ClampScroll(int scrollPos, int limitRows, int visibleRows)
{
    // The outer max must come last: when all rows fit, the upper limit is zero or negative and the
    // position becomes 0.
    return std::max(0, std::min(scrollPos, limitRows - visibleRows));
}

int SpanAt(const std::vector<Span>& spans, int unmirroredIndex)
{
    // Each span is compared in its own counting direction, so cell 14 is tested as 14 against a
    // Motorola span and as 9 against another. Where spans overlap, the first in the list wins.
    const int mirrored = (unmirroredIndex / 8) * 8 + 7 - unmirroredIndex % 8;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const int index = spans[i].motorola ? unmirroredIndex : mirrored;
        if (spans[i].first <= index && index <= spans[i].last)
            return static_cast<int>(i);
    }
    return -1;
}

int NeededDlc(const std::vector<Span>& spans)
{
    if (spans.empty())
        return 0;
    int largest = spans.front().last;
    for (const Span& span : spans)
        largest = std::max(largest, span.last);
    // The last index is zero-based: 15 still fits in 2 bytes, 16 needs 3.
    return largest / 8 + 1;
}

Rgb SignalColour(int number)
{
    static constexpr std::array<Rgb, 22> kColours = { {
        { 66, 132, 196 }, { 255, 196, 132 }, { 66, 255, 132 }, { 255, 132, 196 }, { 132, 255, 66 },
        { 132, 196, 66 }, { 255, 132, 66 }, { 196, 66, 132 }, { 196, 255, 132 }, { 66, 196, 255 },
        { 255, 196, 66 }, { 66, 196, 132 }, { 132, 255, 196 }, { 196, 132, 66 }, { 66, 132, 255 },
        { 66, 255, 196 }, { 196, 255, 66 }, { 132, 66, 255 }, { 196, 132, 255 }, { 255, 66, 196 },
        { 132, 196, 255 }, { 132, 66, 196 },
    } };
    // Colours repeat after 22 numbers. The second modulo brings negative numbers into range, so -1
    // takes entry 21.
    const int n = ((number % 22) + 22) % 22;
    return kColours[static_cast<std::size_t>(n)];
}

std::vector<int> ColourNumbers::Assign(const std::vector<const void*>& shown)
{
    // The largest known number is found before any is given out, so a new key cannot collide with
    // a known one later in the list. With known numbers 0 and 2 shown, a new key gets 3. Keys not
    // shown keep their number but do not count, so it can be given out again.
    int largest = -1;
    for (const void* key : shown)
        if (auto it = mNumbers.find(key); it != mNumbers.end())
            largest = std::max(largest, it->second);
    std::vector<int> numbers;
    for (const void* key : shown) {
        auto it = mNumbers.find(key);
        if (it == mNumbers.end())
            it = mNumbers.emplace(key, ++largest).first;
        numbers.push_back(it->second);
    }
    return numbers;
}

std::optional<int> ColourNumbers::Find(const void* key) const
{
    const auto it = mNumbers.find(key);
    if (it == mNumbers.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::vector<int>> ToFrontFirsts(const std::vector<Span>& shown, std::size_t selected)
{
    const int s = shown[selected].first;
    std::optional<std::size_t> previous;
    // Picks the nearest start before the selected one; none means the span is already at the
    // front. The selected span takes that start, and spans starting there move back by its length:
    // with 0 to 3 and a selected 4 to 11, the starts become 8 and 0.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (i != selected && shown[i].first < s && (!previous || shown[i].first >= shown[*previous].first))
            previous = i;
    if (!previous)
        return std::nullopt;
    const int p = shown[*previous].first;
    const int length = shown[selected].Length();
    std::vector<int> firsts;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        int first = shown[i].first;
        if (i == selected)
            first = p;
        else if (first >= p && first < s)
            first += length;
        firsts.push_back(first);
    }
    return firsts;
}

std::optional<std::vector<int>> ToBackFirsts(const std::vector<Span>& shown, std::size_t selected)
{
    const int e = shown[selected].last;
    std::optional<std::size_t> next;
    // The counterpart towards the end, which compares last indexes. Selecting 0 to 3 before 4 to
    // 11 makes the selected span end at 11, so it starts at 8 and the other moves to 0.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (i != selected && shown[i].last > e && (!next || shown[i].last <= shown[*next].last))
            next = i;
    if (!next)
        return std::nullopt;
    const int n = shown[*next].last;
    const int length = shown[selected].Length();
    std::vector<int> firsts;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        int first = shown[i].first;
        if (i == selected)
            first = n - length + 1;
        else if (first > e && first <= n)
            first -= length;
        firsts.push_back(first);
    }
    return firsts;
}

int AutoScrollStep(int tick, int cursorY, int firstRowTop, int gridBottom)
{
    const auto due = [tick](int distance) {
        // The farther the cursor is outside, the more ticks scroll: every sixth below 20 pixels,
        // every fourth at 50, each one from 100 on. The divisor never falls below 1. The ends of
        // the scroll range are not considered here.
        const int every = distance / 20 < 6 ? 6 - distance / 20 : 1;
        return tick % every == 0;
    };
    if (cursorY < firstRowTop)
        return due(firstRowTop - cursorY) ? -1 : 0;
    if (cursorY > gridBottom)
        return due(cursorY - gridBottom) ? 1 : 0;
    return 0;
}

} // namespace editor::layout
