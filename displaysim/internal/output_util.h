// Helpers the output classes share: the system time, reading a record value from its stored bytes and
// conversions of values to whole numbers that never overflow.
#pragma once

#include "displaysim/internal/gauge_util.h"
#include "displaysim/singletons.h"
#include "displaysim/system_clock.h"

#include <cmath>
#include <cstdint>

namespace displaysim::output_util {

using gauge_util::f64;
using gauge_util::i16;
using gauge_util::i32;
using gauge_util::text;
using gauge_util::u16;
using gauge_util::u32;
using gauge_util::u8;

/// Milliseconds since boot (0 before the clock exists).
inline std::uint32_t nowMs()
{
    const SystemClock* clock = fw().clock;
    return clock ? clock->nowMs : 0;
}

/// Truncation toward zero into 32 bits: the low 32 bits of the whole number, 0 for NaN and infinities.
inline std::uint32_t wrapU32(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double whole = std::fmod(std::trunc(v), 4294967296.0);
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(whole));
}

/// Truncation toward zero into 32 signed bits, saturating; NaN gives 0.
inline std::int32_t toI32(double v) { return gauge_util::toInt(v); }

/// Truncation toward zero into 64 signed bits, saturating; NaN gives 0.
inline std::int64_t toI64(double v) { return gauge_util::toInt64(v); }

} // namespace displaysim::output_util
