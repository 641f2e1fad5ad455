// The layout grid of a message without a window: byte rows of eight bit cells, a signal's cells by
// its layout indices (Intel right to left, Motorola left to right through a row), the grid's rows and
// sizes, hit tests, colours and the rearranging of signals by To Front and To Back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace editor::layout {

/// A signal as the grid sees it: its first and last layout index.
struct Span
{
    int first = 0;
    int last = 0;
    bool motorola = false;
    int Length() const { return last - first + 1; }
};

/// The bit number of a layout index (Motorola mirrors within the byte).
int BitOfIndex(int index, bool motorola);
/// The column of a bit (0 at the left: bit 7 of a byte).
inline int ColumnOfBit(int bit)
{
    return 7 - bit % 8;
}

struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

/// The grid's rows and sizes in the frame's rectangle.
struct Grid
{
    Rect frame;
    int totalRows = 0;
    int visibleRows = 0;
    int rowHeight = 0; ///< also the header row's height
    int columnWidth = 0; ///< also the row-header column's width

    /// The cells without the header row and row-header column.
    Rect CellArea() const;
    /// The cell of a layout index with the first drawn byte row.
    Rect CellRect(int index, bool motorola, int scrollPos) const;
    /// The unmirrored index under a point (the Motorola layout index), or with mirror its bit number.
    int IndexAt(int x, int y, bool mirror, int scrollPos) const;
};

/// The largest first or last index of the spans; -1 for none.
int LargestIndex(const std::vector<Span>& spans);
/// DLC 8 with at most 8 rows needed: 8 rows whatever the height; else the larger of DLC and rows
/// needed, at most 64 shown, each at least 15 pixels high.
Grid ComputeGrid(const Rect& frame, int dlc, int largestIndex);
/// Row and column sizes again for a frame of another size (rows kept).
void ResizeGrid(Grid& grid, const Rect& frame);
/// The scroll position limited to the rows: at most total - visible, at least 0.
int ClampScroll(int scrollPos, int limitRows, int visibleRows);

/// The first span in list order covering the unmirrored index; -1 when none does.
int SpanAt(const std::vector<Span>& spans, int unmirroredIndex);
/// The bytes the spans need: 0 without spans, else the largest last index / 8 + 1.
int NeededDlc(const std::vector<Span>& spans);
/// The most and least significant bit's layout index.
inline int MsbIndex(const Span& span)
{
    return span.motorola ? span.first : span.last;
}
inline int LsbIndex(const Span& span)
{
    return span.motorola ? span.last : span.first;
}

struct Rgb
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};
/// Entry (number mod 22) of the signals' colour table.
Rgb SignalColour(int number);

/// The colour numbers of signals, kept while the page lives: a signal drawn for the first time gets
/// one more than the largest number among the signals shown with it.
class ColourNumbers
{
public:
    /// The numbers for the shown keys in order, new ones given as they come.
    std::vector<int> Assign(const std::vector<const void*>& shown);
    std::optional<int> Find(const void* key) const;

private:
    std::map<const void*, int> mNumbers;
};

/// New first indices of every span after To Front of the selected one, or nothing when no span
/// starts before it.
std::optional<std::vector<int>> ToFrontFirsts(const std::vector<Span>& shown, std::size_t selected);
/// The same for To Back: nothing when no span ends after it.
std::optional<std::vector<int>> ToBackFirsts(const std::vector<Span>& shown, std::size_t selected);

/// The auto-scroll rule of one timer tick: -1 a row up, 1 a row down, 0 none.
int AutoScrollStep(int tick, int cursorY, int firstRowTop, int gridBottom);

} // namespace editor::layout
