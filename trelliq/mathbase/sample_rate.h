// A channel's sample rate record, its rate codes, its store values and the order in which rates rank.
#pragma once

#include <cstdint>

struct StoreItem;

namespace zdm {

/// One rate unit lasts numerator / denominator seconds.
struct RateUnit
{
    std::int64_t numerator = 1;
    std::int64_t denominator = 1000;

    /// numerator * 1,000,000 / denominator, truncated.
    std::int64_t microseconds() const { return numerator * 1000000 / denominator; }
};

/// period > 0: a fixed rate in microseconds; -1 variable rate, -3 its second form, -2 not yet
/// determined, 0 no rate. raw is the rate in rate units as stored, -2 when it did not come from there.
struct SampleRate
{
    static constexpr std::uint8_t kNoCode = 255;

    std::int64_t period = 0;
    std::int64_t raw = -2;

    static SampleRate fromRaw(std::int64_t raw, const RateUnit& unit);
    /// A 32-bit period in microseconds; raw -2.
    static SampleRate fromPeriod(std::int32_t period);
    /// The period of a rate code (0-16); 0 for any other code; raw -2.
    static SampleRate fromRateCode(std::uint8_t code);

    /// Recomputes the period from raw in another unit; nothing when raw is -2.
    void rescale(const RateUnit& unit);
    /// The code whose period equals this one (in whole milliseconds); kNoCode when none does or the
    /// period is not positive.
    std::uint8_t rateCode() const;

    /// From the item's VID_RATE_64 (8 bytes), else VID_RATE_MICROSEC (4 bytes), else VID_ABS_RATE
    /// (1 byte), else period 0.
    static SampleRate load(StoreItem* item, const RateUnit& unit);
    /// Writes and deletes the three values as the period and raw say.
    void save(StoreItem* item) const;

    /// Whether this rate ranks before the other: fixed rates from the shortest period, then -1, -3
    /// and 0; every other value last, all equal.
    bool isFasterThan(const SampleRate& other) const;

    friend bool operator==(const SampleRate&, const SampleRate&) = default;
};

/// a when it ranks before b, else b.
inline SampleRate fasterRate(const SampleRate& a, const SampleRate& b)
{
    return a.isFasterThan(b) ? a : b;
}

} // namespace zdm
