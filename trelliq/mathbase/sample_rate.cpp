// Sample rate records: rate codes, loading from and saving to store items, ranking.
#include "trelliq/mathbase/sample_rate.h"

#include "calbrin/calbrin.h"
#include "setupvocab/vocabulary.h"

namespace zdm {

namespace {

// Converts sample rates between stored units, microsecond periods and one-byte codes, and ranks
// them. The table holds the milliseconds of each code, with the code as index, so reordering it
// changes the meaning of saved codes. load tries the most detailed store value first and falls
// back to coarser ones, while save keeps the three values consistent by deleting those that do not
// apply.
constexpr std::int32_t kCodeMilliseconds[17]
    = { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 30000, 60000, 120000, 300000 };

} // namespace

SampleRate SampleRate::fromRaw(std::int64_t raw, const RateUnit& unit)
{
    SampleRate rate;
    rate.raw = raw;
    if (raw == -2)
        rate.period = -2;
    else if (raw <= 0)
        rate.period = raw;
    else if (unit.denominator == 0)
        rate.period = 0; // no unit: the period stays unknown
    else {
        // The product can exceed 64 bits, so it is formed in 128 bits and clamped afterwards. With
        // the default unit of 1/1000 second, raw 20 becomes 20 * 1 * 1000000 / 1000 = 20000
        // microseconds.
        const __int128 period = static_cast<__int128>(raw) * unit.numerator * 1000000 / unit.denominator;
        rate.period = period > INT64_MAX ? INT64_MAX : period < INT64_MIN ? INT64_MIN : static_cast<std::int64_t>(period);
    }
    return rate;
}

SampleRate SampleRate::fromPeriod(std::int32_t period)
{
    return SampleRate { period, -2 };
}

SampleRate SampleRate::fromRateCode(std::uint8_t code)
{
    return SampleRate { code < 17 ? std::int64_t(kCodeMilliseconds[code]) * 1000 : 0, -2 };
}

void SampleRate::rescale(const RateUnit& unit)
{
    if (raw != -2 && unit.denominator != 0)
        period = fromRaw(raw, unit).period;
}

std::uint8_t SampleRate::rateCode() const
{
    if (period <= 0)
        return kNoCode;
    const auto ms = static_cast<std::int32_t>(period / 1000);
    // A period of 20000 gives 20 ms, which is found at index 4.
    for (std::uint8_t code = 0; code < 17; ++code)
        if (kCodeMilliseconds[code] == ms)
            return code;
    return kNoCode;
}

SampleRate SampleRate::load(StoreItem* item, const RateUnit& unit)
{
    std::int64_t raw = 0;
    // A value counts only when its full size was read; otherwise the next, coarser one is tried.
    if (CBX_getValue(item, VID_RATE_64, &raw, sizeof raw) == sizeof raw)
        return fromRaw(raw, unit);
    std::int32_t period = 0;
    if (CBX_getValue(item, VID_RATE_MICROSEC, &period, sizeof period) == sizeof period)
        return fromPeriod(period);
    std::uint8_t code = kNoCode;
    // A failed read restores kNoCode, which fromRateCode turns into period 0.
    if (CBX_getValue(item, VID_ABS_RATE, &code, sizeof code) != sizeof code)
        code = kNoCode;
    return fromRateCode(code);
}

void SampleRate::save(StoreItem* item) const
{
    if (raw == -2)
        CBX_deleteValue(item, VID_RATE_64);
    else
        CBX_setValue(item, VID_RATE_64, &raw, sizeof raw);
    const auto period32 = static_cast<std::int32_t>(period);
    if (period >= 1) {
        const std::uint8_t code = rateCode();
        if (code != kNoCode)
            CBX_setValue(item, VID_ABS_RATE, &code, sizeof code);
        else
            CBX_deleteValue(item, VID_ABS_RATE);
        CBX_setValue(item, VID_RATE_MICROSEC, &period32, sizeof period32);
    } else if (period < 0) {
        // Negative markers have no rate code, so an older code is deleted and the marker is kept
        // in the microsecond value alone.
        CBX_deleteValue(item, VID_ABS_RATE);
        CBX_setValue(item, VID_RATE_MICROSEC, &period32, sizeof period32);
    } else {
        CBX_deleteValue(item, VID_ABS_RATE);
        CBX_deleteValue(item, VID_RATE_MICROSEC);
    }
}

bool SampleRate::isFasterThan(const SampleRate& other) const
{
    const std::int64_t a = period;
    const std::int64_t b = other.period;
    // Equal periods rank neither way, which keeps the order strict.
    if (a == b)
        return false;
    if (a > 0)
        return b <= 0 || a < b;
    if (b > 0)
        return false;
    if (a == -1)
        return true;
    if (b == -1)
        return false;
    if (a == -3)
        return true;
    if (b == -3)
        return false;
    // Neither side is positive, -1 or -3 by now, so only 0 still outranks the rest; -2 against -5
    // is a tie.
    return a == 0;
}

} // namespace zdm
