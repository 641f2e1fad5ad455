// The bit arithmetic of the message layout view: plain bit numbers (8 x byte + bit), the first bit
// of a frame signal, the part of a signal that falls into one byte row in either byte order, and
// the 8 x 8 cell map of a set of signals. No toolkit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

/// A run of bits in plain numbering; count 0 is empty.
struct CanBitRange
{
    std::int32_t first = 0;
    std::int32_t count = 0;
    bool isEmpty() const { return count <= 0; }
    friend bool operator==(const CanBitRange& a, const CanBitRange& b)
    {
        return a.first == b.first && a.count == b.count;
    }
};

/// What the view needs of one signal: least significant bit, length and byte order.
struct CanBitSignal
{
    std::int32_t firstBit = 0;
    std::int32_t length = 0;
    bool motorola = false;
};

namespace canlayout {

/// The least significant bit of a frame signal whose start bit names its most significant bit in
/// Motorola order (0 when it would lie beyond byte 7); the start bit itself in Intel order.
std::int32_t frameFirstBit(std::uint16_t startBit, std::uint16_t bitLength, bool motorola);
/// The signal's bits within byte row 0..7. Throws vork::InternalException for a range that leaves
/// the row (which the arithmetic never makes).
CanBitRange rowRange(const CanBitSignal& signal, int row);
/// The most significant bit in plain numbering.
std::int32_t mostSignificantBit(const CanBitSignal& signal);
/// The cell (8 x row + column, column 0 = bit 7) of a plain bit.
inline int cellOf(int bit)
{
    return 8 * (bit / 8) + 7 - (bit % 8);
}

using CellMap = std::array<std::int32_t, 64>;
/// Each signal's index in the cells it covers, in drawing order: every signal but the selected one
/// in index order, then the selected one (-1: none), so the later wins a shared cell.
CellMap cellMap(const std::vector<CanBitSignal>& signals, int selected);
/// The drawing order the cell map follows.
std::vector<int> drawingOrder(int count, int selected);

} // namespace canlayout
