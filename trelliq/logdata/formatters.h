// Formatters of lap numbers and times, and the duration text they use. User formatters of display
// format texts are in trelliq/math/formatter.h.
#pragma once

#include <cstdint>

#include "trelliq/mathbase/formatter.h"

namespace zdm {

/// "Out Lap" for 0, "Lap ?" for negative numbers, "Lap %0" otherwise (translated); doubles and
/// floats truncated, other numbers by the low 32 bits of their payload.
class LapFormatter : public Formatter
{
public:
    vork::String format(const vork::Number& value) const override;
};

/// Seconds written as a duration with 3 decimals.
class TimeFormatter : public Formatter
{
public:
    vork::String format(const vork::Number& value) const override;
};

/// The duration text of a count of microseconds. A negative decimal count chooses by the
/// microseconds field u: 3 when u is 0, 6 when u is not a multiple of 10, 5 when not of 100, else
/// 4; counts above 6 become 6.
void formatDuration(std::int64_t microseconds, vork::String& text, int decimals);

} // namespace zdm
