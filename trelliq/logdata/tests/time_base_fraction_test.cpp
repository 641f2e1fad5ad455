// The time base of a native log's time index as microseconds per tick and offset in microseconds,
// both kept in lowest terms with the sign on the numerator.
#include "trelliq/logdata/stf_channels.h"

#include <gtest/gtest.h>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/stf_items.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "setupvocab/vocabulary.h"

namespace {

using namespace zdm::stf;
using stf_test::child;

// Cuts a 128-bit number to its low 64 bits so it can be compared with the 64-bit expectations; it
// suits only values that fit.
std::int64_t narrow(__int128 v)
{
    return static_cast<std::int64_t>(v);
}

TEST(TimeBaseFractions, ScaleAndOffsetInLowestTerms)
{
    struct Case
    {
        const char* name;
        std::int64_t multiplier, divisor, offset, offsetDivisor;
        std::int64_t scaleNum, scaleDen, offsetNum, offsetDen;
    };
    // Scale is multiplier / divisor and offset is offset / offsetDivisor, both times 1000000 and
    // then reduced. For the 7/64 s ticks, 14/128 s is 109375 µs, and an offset of 1/128 s is
    // 7812.5 µs, kept as 15625/2.
    const Case cases[] = {
        { "milliseconds", 1, 1000, 3, 2, 1000, 1, 1500000, 1 },
        { "thirds", 1, 3, 1, 7, 1000000, 3, 1000000, 7 },
        { "common factors cancel", 6, 9, 10, 4, 2000000, 3, 2500000, 1 },
        { "ticks of 7/64 s", 14, 128, 1, 128, 109375, 1, 15625, 2 },
        { "a negative divisor moves its sign", 1, -3, 1, -7, -1000000, 3, -1000000, 7 },
        { "both negative", -2, -6, -4, -8, 1000000, 3, 500000, 1 },
        { "large common factor", 3ll << 40, 7ll << 40, 5ll << 40, 9ll << 40, 3000000, 7, 5000000, 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SessionRef session(CBX_newSession());
        StoreItem* item = child(child(CBX_getRoot(session.get()), 25), TID_SOURCE);
        CBX_setUtf8(item, VID_NAME, "Time");
        // The stamps are two bytes wide, which is why the raw stamp below has two bytes, low byte
        // first.
        writeFixed<std::uint8_t>(item, VID_BYTE_LENGTH, 2);
        StoreItem* base = child(item, TID_TIME_BASE);
        writeFixed(base, VID_MULTIPLIER_64, c.multiplier);
        writeFixed(base, VID_DIVISOR_64, c.divisor);
        writeFixed(base, VID_OFFSET_64, c.offset);
        writeFixed(base, VID_OFFSET_DIVISOR_64, c.offsetDivisor);
        // The time source is declared after the session it reads from, so it is destroyed before
        // it.
        TimeSourcePtr time(new TimeSource(session.get()));
        time->load(item);
        EXPECT_EQ(narrow(time->scale().num), c.scaleNum);
        EXPECT_EQ(narrow(time->scale().den), c.scaleDen);
        EXPECT_EQ(narrow(time->offset().num), c.offsetNum);
        EXPECT_EQ(narrow(time->offset().den), c.offsetDen);
        // The stamps convert through the same fractions: 3 ticks.
        const std::uint8_t raw[2] = { 3, 0 };
        std::int64_t out = 0;
        time->toMicroseconds(&out, 1, raw);
        // Scale and offset are brought to one denominator and divided once, so nothing is rounded
        // twice. For the thirds this is 24000000 / 21, which gives 1142857; negative results are
        // cut towards zero as well.
        const __int128 exact = (3 * static_cast<__int128>(c.scaleNum) * c.offsetDen
                                   + static_cast<__int128>(c.offsetNum) * c.scaleDen)
            / (static_cast<__int128>(c.scaleDen) * c.offsetDen);
        EXPECT_EQ(out, narrow(exact));
    }
}

} // namespace
