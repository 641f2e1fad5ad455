// Sample rate records: conversions, rate codes, loading from and saving to a store item, ranking.
#include "trelliq/mathbase/sample_rate.h"

#include <gtest/gtest.h>

#include <optional>

#include "calbrin/calbrin.h"
#include "setupvocab/vocabulary.h"

namespace {

// Gives each test a session of its own with one source item. The test framework builds a new
// fixture per test, so values stored by one test can't show up in the next.
class StoreItemFixture : public ::testing::Test
{
protected:
    StoreItemFixture()
    {
        session = CBX_newSession();
        CBX_addRefCount(session); // a new session has no reference yet
        CBX_appendItems(CBX_getRoot(session), TID_SOURCE, 1);
        item = CBX_getItem(CBX_getRoot(session), TID_SOURCE, 0);
    }
    // Gives back the one reference taken in the constructor. The item was looked up in the session
    // and is not released by itself.
    ~StoreItemFixture() override { CBX_remRefCount(session); }

    // Empty unless the stored value is exactly as wide as T, so a check through it covers the
    // stored width as well as the value.
    template <class T> std::optional<T> value(std::uint16_t vid)
    {
        T v {};
        if (CBX_getValue(item, vid, &v, sizeof v) != sizeof v)
            return std::nullopt;
        return v;
    }

    StoreSession* session = nullptr;
    StoreItem* item = nullptr;
};

using SampleRateStore = StoreItemFixture;

// The period is in microseconds, raw times the unit, with the fraction cut off: 7 units of 1/3 s
// are 2333333. Negative raw values are markers and become the period unscaled. Records made from a
// period or a rate code carry raw -2, as no raw value is known. A result too large for 64 bits
// stops at INT64_MAX.
TEST(SampleRate, FromRawPeriodAndCode)
{
    struct Case
    {
        const char* name;
        zdm::SampleRate rate;
        std::int64_t period;
        std::int64_t raw;
    };
    const Case cases[] = {
        { "20 ms units", zdm::SampleRate::fromRaw(20, { 1, 1000 }), 20000, 20 },
        { "20 us units", zdm::SampleRate::fromRaw(20, { 1, 1000000 }), 20, 20 },
        { "2 s units", zdm::SampleRate::fromRaw(2, { 1, 1 }), 2000000, 2 },
        { "long ms run", zdm::SampleRate::fromRaw(1000000, { 1, 1000 }), 1000000000, 1000000 },
        { "1/3 s units", zdm::SampleRate::fromRaw(7, { 1, 3 }), 2333333, 7 },
        { "variable", zdm::SampleRate::fromRaw(-1, { 1, 1000 }), -1, -1 },
        { "undetermined", zdm::SampleRate::fromRaw(-2, { 1, 1000 }), -2, -2 },
        { "stored times", zdm::SampleRate::fromRaw(-3, { 1, 1000 }), -3, -3 },
        { "zero", zdm::SampleRate::fromRaw(0, { 1, 1000 }), 0, 0 },
        { "period", zdm::SampleRate::fromPeriod(-1), -1, -2 },
        { "code 6", zdm::SampleRate::fromRateCode(6), 100000, -2 },
        { "code 16", zdm::SampleRate::fromRateCode(16), 300000000, -2 },
        { "code 17", zdm::SampleRate::fromRateCode(17), 0, -2 },
        { "no unit", zdm::SampleRate::fromRaw(20, { 0, 0 }), 0, 20 },
        { "huge raw saturates", zdm::SampleRate::fromRaw(INT64_MAX, { 1, 1 }), INT64_MAX, INT64_MAX },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rate.period, c.period);
        EXPECT_EQ(c.rate.raw, c.raw);
    }
    zdm::SampleRate r = zdm::SampleRate::fromRaw(3, { 1, 1000 });
    // Works from the raw value, not from the old period: 3 units of 1/100 s are 30000
    // microseconds.
    r.rescale({ 1, 100 });
    EXPECT_EQ(r.period, 30000);
    zdm::SampleRate fixed = zdm::SampleRate::fromPeriod(4000);
    fixed.rescale({ 1, 1 });
    EXPECT_EQ(fixed.period, 4000); // raw -2: unchanged
    r.rescale({ 0, 0 });
    EXPECT_EQ(r.period, 30000); // a unit with denominator 0 leaves the period
    EXPECT_EQ((zdm::RateUnit { 1, 1000 }).microseconds(), 1000);
}

// 1500 gets code 0 just like 1000, while 3000, with no entry in the table, gets 255. Zero and
// negative periods have no code either.
TEST(SampleRate, RateCode)
{
    struct Case
    {
        std::int64_t period;
        std::uint8_t code;
    };
    const Case cases[] = { { 1000, 0 }, { 1500, 0 }, { 100000, 6 }, { 300000000, 16 }, { 3000, 255 },
        { 0, 255 }, { -1, 255 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(zdm::SampleRate({ c.period, -2 }).rateCode(), c.code);
    }
}

TEST(SampleRate, EveryRateCodeBothWays)
{
    // milliseconds per sample of the codes 0 to 16
    const std::int64_t milliseconds[]
        = { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 30000, 60000, 120000, 300000 };
    for (std::uint8_t code = 0; code < 17; ++code) {
        SCOPED_TRACE(int(code));
        const zdm::SampleRate rate = zdm::SampleRate::fromRateCode(code);
        EXPECT_EQ(rate.period, milliseconds[code] * 1000);
        EXPECT_EQ(rate.rateCode(), code);
    }
    // Codes past the table have no period.
    for (const int code : { 17, 18, 254, 255 }) {
        SCOPED_TRACE(code);
        const zdm::SampleRate rate = zdm::SampleRate::fromRateCode(std::uint8_t(code));
        EXPECT_EQ(rate.period, 0);
        EXPECT_EQ(rate.raw, -2);
    }
}

// Values are added to the same item and the earlier ones stay, so each step shows which wins:
// microseconds over the rate code, and the 64-bit raw value over both. Only the raw value depends
// on the unit, as the last two lines show with 20000 and 20.
TEST_F(SampleRateStore, Loading)
{
    EXPECT_EQ(zdm::SampleRate::load(item, { 1, 1000 }), (zdm::SampleRate { 0, -2 })); // nothing stored

    const std::uint8_t code = 6;
    CBX_setValue(item, VID_ABS_RATE, &code, 1);
    EXPECT_EQ(zdm::SampleRate::load(item, { 1, 1000 }), (zdm::SampleRate { 100000, -2 }));

    const std::int32_t micro = 2500;
    CBX_setValue(item, VID_RATE_MICROSEC, &micro, 4);
    EXPECT_EQ(zdm::SampleRate::load(item, { 1, 1000 }), (zdm::SampleRate { 2500, -2 }));

    const std::int64_t raw = 20;
    CBX_setValue(item, VID_RATE_64, &raw, 8);
    EXPECT_EQ(zdm::SampleRate::load(item, { 1, 1000 }), (zdm::SampleRate { 20000, 20 }));
    EXPECT_EQ(zdm::SampleRate::load(item, { 1, 1000000 }), (zdm::SampleRate { 20, 20 }));
}

// The same item is saved to again and again, so save() must also remove what no longer applies:
// 100000 stores code 6, and 3000, which has no code, must leave none behind.
TEST_F(SampleRateStore, SavingWritesWhatThePeriodAndRawSay)
{
    zdm::SampleRate { 100000, -2 }.save(item);
    EXPECT_FALSE(value<std::int64_t>(VID_RATE_64));
    EXPECT_EQ(value<std::uint8_t>(VID_ABS_RATE), 6);
    EXPECT_EQ(value<std::int32_t>(VID_RATE_MICROSEC), 100000);

    zdm::SampleRate { 3000, 3 }.save(item);
    EXPECT_EQ(value<std::int64_t>(VID_RATE_64), 3);
    EXPECT_FALSE(value<std::uint8_t>(VID_ABS_RATE));
    EXPECT_EQ(value<std::int32_t>(VID_RATE_MICROSEC), 3000);

    zdm::SampleRate { -1, -1 }.save(item);
    EXPECT_EQ(value<std::int64_t>(VID_RATE_64), -1);
    // The marker -1 goes into the 32-bit field as all ones.
    EXPECT_EQ(value<std::uint32_t>(VID_RATE_MICROSEC), 0xFFFFFFFFu);

    zdm::SampleRate { 1, -2 }.save(item);
    EXPECT_EQ(value<std::int32_t>(VID_RATE_MICROSEC), 1) << "the shortest period is stored";

    // With no period and no raw value, nothing from the saves before may remain.
    zdm::SampleRate { 0, -2 }.save(item);
    EXPECT_FALSE(value<std::int64_t>(VID_RATE_64));
    EXPECT_FALSE(value<std::uint8_t>(VID_ABS_RATE));
    EXPECT_FALSE(value<std::int32_t>(VID_RATE_MICROSEC));
}

// A positive period beats zero and the markers, and the shorter of two positive ones wins. Below
// them the cases give the order -1, -3, 0, -2, with -4 also ahead of -2. Pairs given both ways
// round show that the order of the arguments does not matter there.
TEST(SampleRate, Ranking)
{
    struct Case
    {
        std::int64_t a;
        std::int64_t b;
        std::int64_t faster;
    };
    const Case cases[] = {
        { 10000, -1, 10000 },
        { -1, 10000, 10000 },
        { 1000, 10000, 1000 },
        { -1, -3, -1 },
        { -3, 0, -3 },
        { -2, 0, 0 },
        { -2, -4, -4 },
        { -4, -2, -2 },
        { 500, 500, 500 },
        { 0, 1000, 1000 }, // no rate is slower than any
        { 1000, 0, 1000 },
        { 0, -1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        // The raw values 1 and 2 only mark which argument was returned.
        EXPECT_EQ(zdm::fasterRate({ c.a, 1 }, { c.b, 2 }).period, c.faster);
    }
    // The whole record is copied; a tie gives the second.
    EXPECT_EQ(zdm::fasterRate({ 500, 1 }, { 500, 2 }).raw, 2);
    EXPECT_EQ(zdm::fasterRate({ -2, 1 }, { -4, 2 }).raw, 2);
}

} // namespace
