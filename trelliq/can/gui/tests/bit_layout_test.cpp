// The bit arithmetic of the layout view against a bit-by-bit model: every bit a signal covers, walked
// from its least significant bit in its byte order, must land in exactly the cells the row ranges give.
#include "trelliq/can/gui/can_bit_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <new>
#include <set>

namespace {

// The plain bits of a signal, stepping from its least significant bit: Intel upwards through the
// bytes, Motorola upwards to bit 7 of a byte and on at bit 0 of the byte before it.
std::set<int> modelBits(const CanBitSignal& s)
{
    std::set<int> bits;
    int byte = s.firstBit / 8;
    int bit = s.firstBit % 8;
    for (int n = 0; n < s.length; ++n) {
        if (byte >= 0 && byte <= 7)
            bits.insert(8 * byte + bit);
        if (++bit == 8) {
            bit = 0;
            byte += s.motorola ? -1 : 1;
        }
    }
    return bits;
}

std::set<int> rangeBits(const CanBitSignal& s)
{
    std::set<int> bits;
    for (int row = 0; row < 8; ++row) {
        const CanBitRange r = canlayout::rowRange(s, row);
        for (int b = r.first; b < r.first + r.count; ++b) {
            EXPECT_EQ(b / 8, row);
            bits.insert(b);
        }
    }
    return bits;
}

TEST(CanBitLayout, RowRangesCoverExactlyTheSignalsBits)
{
    for (const bool motorola : { false, true })
        for (int first = 0; first < 64; ++first)
            for (int length = 1; length <= 64; ++length) {
                const CanBitSignal s { first, length, motorola };
                SCOPED_TRACE(testing::Message() << (motorola ? "Motorola" : "Intel") << " first " << first << " length " << length);
                ASSERT_EQ(rangeBits(s), modelBits(s));
            }
}

TEST(CanBitLayout, FirstBitOfFrameSignals)
{
    struct Case
    {
        const char* name;
        std::uint16_t start;
        std::uint16_t length;
        bool motorola;
        int first;
    };
    const Case cases[] = {
        { "Intel keeps its start bit", 12, 8, false, 12 },
        { "Motorola bit 7, 16 bits", 7, 16, true, 8 },
        { "Motorola bit 7, 8 bits", 7, 8, true, 0 },
        { "Motorola bit 15, 8 bits", 15, 8, true, 8 },
        { "Motorola bit 3, 4 bits", 3, 4, true, 0 },
        { "Motorola bit 59 would leave byte 7", 59, 8, true, 0 },
        { "Motorola bit 39, 32 bits", 39, 32, true, 56 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canlayout::frameFirstBit(c.start, c.length, c.motorola), c.first);
    }
}

TEST(CanBitLayout, MostSignificantBit)
{
    EXPECT_EQ(canlayout::mostSignificantBit({ 4, 8, false }), 11);
    EXPECT_EQ(canlayout::mostSignificantBit({ 8, 16, true }), 7);
    EXPECT_EQ(canlayout::mostSignificantBit({ 0, 8, true }), 7);
    EXPECT_EQ(canlayout::mostSignificantBit({ 20, 12, true }), 15);
}

TEST(CanBitLayout, LaterSignalsWinSharedCellsAndTheSelectedOneIsLast)
{
    const std::vector<CanBitSignal> signals = { { 0, 16, false }, { 8, 8, false }, { 4, 4, false } };
    canlayout::CellMap map = canlayout::cellMap(signals, -1);
    EXPECT_EQ(map[canlayout::cellOf(0)], 0);
    EXPECT_EQ(map[canlayout::cellOf(5)], 2);
    EXPECT_EQ(map[canlayout::cellOf(9)], 1);
    EXPECT_EQ(map[canlayout::cellOf(16)], -1);
    map = canlayout::cellMap(signals, 0);
    EXPECT_EQ(map[canlayout::cellOf(5)], 0);
    EXPECT_EQ(map[canlayout::cellOf(9)], 0);
    EXPECT_EQ(canlayout::drawingOrder(3, 1), (std::vector<int> { 0, 2, 1 }));
    EXPECT_EQ(canlayout::drawingOrder(3, 7), (std::vector<int> { 0, 1, 2 }));
}

// A signal that runs past either end of the frame fills only the frame's cells it reaches.
TEST(CanBitLayout, ASignalPastTheFrameFillsOnlyTheCellsInIt)
{
    const CanBitSignal signals[] = { { 60, 16, false }, { 56, 64, false }, { 0, 64, false }, { 4, 16, true },
        { 63, 64, true }, { 12, 3, false } };
    for (const CanBitSignal& s : signals) {
        SCOPED_TRACE(testing::Message() << s.firstBit << "|" << s.length << (s.motorola ? " motorola" : " intel"));
        canlayout::CellMap expected;
        expected.fill(-1);
        for (int bit : modelBits(s))
            expected[static_cast<std::size_t>(canlayout::cellOf(bit))] = 0;
        // the map is made in place, so a cell written past its end lands in the guard behind it
        struct
        {
            canlayout::CellMap map;
            std::array<std::int32_t, 16> guard;
        } made;
        made.guard.fill(-7);
        ::new (static_cast<void*>(&made.map)) canlayout::CellMap(canlayout::cellMap({ s }, -1));
        EXPECT_EQ(made.map, expected);
        EXPECT_TRUE(std::all_of(made.guard.begin(), made.guard.end(), [](std::int32_t v) { return v == -7; }))
            << "a cell past the map was written";
    }
}

TEST(CanBitLayout, CellsNumberBitsFromTheLeftAsSevenDownToZero)
{
    EXPECT_EQ(canlayout::cellOf(7), 0);
    EXPECT_EQ(canlayout::cellOf(0), 7);
    EXPECT_EQ(canlayout::cellOf(8), 15);
    EXPECT_EQ(canlayout::cellOf(63), 56);
}

} // namespace
