// A duration in microseconds broken into days, hours, minutes, seconds and fractions, and its text.
#pragma once

#include <cstdint>

#include "vork/base/string.h"

class LogTimeSpan
{
public:
    LogTimeSpan() = default;
    /// Breaks down a signed count of microseconds (the most negative count included).
    explicit LogTimeSpan(std::int64_t microseconds);

    /// "-" when negative, days and "d" when there are days, hours and ":" when there are days or
    /// hours, two-digit minutes, ":", two-digit seconds, then for 1-6 decimals "." and that many
    /// digits of the six-digit fraction of a second.
    vork::String toText(int decimals) const;

    bool negative = false;
    std::uint32_t days = 0;
    std::uint32_t hours = 0;
    std::uint32_t minutes = 0;
    std::uint32_t seconds = 0;
    std::uint32_t milliseconds = 0;
    std::uint32_t microseconds = 0;
};
