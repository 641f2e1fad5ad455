// TimeValue: the 8-byte time record shared by the clock, time outputs, gauges and the formatter.
#pragma once

#include <cstdint>

namespace displaysim {

struct TimeValue
{
    std::uint8_t minutes = 0; ///< 0-59
    std::uint8_t hours = 0; ///< 0-23; bit 7 marks a negative duration
    std::uint8_t hundredths = 0; ///< 0-99
    std::uint8_t seconds = 0; ///< 0-59
    std::uint8_t day = 1; ///< 1-31
    std::uint8_t month = 1; ///< 1-12
    std::uint8_t year = 0; ///< two digits
    std::uint8_t thousandths = 0; ///< milliseconds modulo 10
};
static_assert(sizeof(TimeValue) == 8);

/// Days in a month (1-12) of a two-digit year: 29 for February in a year divisible by 4.
int monthLength(int month, int year);

} // namespace displaysim
