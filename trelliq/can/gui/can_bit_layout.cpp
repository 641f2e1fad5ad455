/*
 * Turns signal positions into plain bits and view cells for both byte orders. frameFirstBit()
 * first brings a frame's start bit to the least significant bit, the form rowRange() and
 * mostSignificantBit() expect. cellMap() then paints the row ranges in drawingOrder(), later
 * signals overwriting earlier ones.
 */
#include "trelliq/can/gui/can_bit_layout.h"

#include <algorithm>

#include "vork/base/exception.h"

namespace canlayout {

std::int32_t frameFirstBit(std::uint16_t startBit, std::uint16_t bitLength, bool motorola)
{
    if (!motorola)
        return startBit;
    // position in the Motorola sequence, which runs from bit 7 of byte 7 down to bit 0 of byte 0
    const int q = (startBit % 8) + 8 * (7 - startBit / 8);
    // Start bit 7 with 16 bits gives q = 63 and p = 48, so the least significant bit is 8.
    const int p = q - static_cast<int>(bitLength) + 1;
    if (p < 0)
        return 0;
    return 8 * (7 - p / 8) + (p % 8);
}

CanBitRange rowRange(const CanBitSignal& s, int row)
{
    const int f = s.firstBit;
    const int n = s.length;
    CanBitRange range;
    if (n <= 0)
        return range;
    if (!s.motorola) {
        const int low = 8 * row;
        if (f > low + 7 || f + n <= low)
            return range;
        const int t = std::max(f, low);
        range.first = t;
        range.count = std::min(f + n - 1, low + 7) - t + 1;
    } else {
        // sequence numbers: the signal's own byte keeps its plain numbers, earlier bytes follow on
        const int o = 16 * (f / 8) - 8 * row;
        // For first bit 8 and 16 bits, row 1 has o = 8 and yields bits 8 to 15, row 0 has o = 16
        // and yields bits 0 to 7, and row 2 has o = 0 and stays empty.
        if (f > o + 7 || f + n <= o)
            return range;
        const int t = std::max(o, f);
        range.count = std::min(f + n - 1, o + 7) - t + 1;
        range.first = 8 * row + ((t % 8) + 8) % 8;
    }
    if (range.first / 8 != row)
        throw vork::InternalException("CanBitRange intersect unhandled condition");
    if ((range.first + range.count - 1) / 8 != range.first / 8)
        throw vork::InternalException("insertSignalIndex: Can't handle multi-byte ranges");
    return range;
}

std::int32_t mostSignificantBit(const CanBitSignal& s)
{
    const int last = s.firstBit + s.length - 1;
    if (!s.motorola)
        return last;
    // With first bit 8 and 16 bits, last is 23 and the result 7 + 16 - 16 = 7.
    return (last % 8) + 16 * (s.firstBit / 8) - 8 * (last / 8);
}

std::vector<int> drawingOrder(int count, int selected)
{
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        if (i != selected)
            order.push_back(i);
    if (selected >= 0 && selected < count)
        order.push_back(selected);
    return order;
}

CellMap cellMap(const std::vector<CanBitSignal>& signals, int selected)
{
    CellMap map;
    map.fill(-1);
    for (int index : drawingOrder(static_cast<int>(signals.size()), selected)) {
        for (int row = 0; row < 8; ++row) {
            const CanBitRange range = rowRange(signals[static_cast<std::size_t>(index)], row);
            for (int b = range.first; b < range.first + range.count; ++b)
                map[static_cast<std::size_t>(cellOf(b))] = index;
        }
    }
    return map;
}

} // namespace canlayout
