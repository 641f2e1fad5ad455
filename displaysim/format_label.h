// FormatLabel: a short display format (###.##, -9999, HH:MM:SS.F, x) parsed once and then used to turn
// numbers and times into text; a format beginning with V is a line of system information instead.
#pragma once

#include "displaysim/time_value.h"

#include <cstddef>
#include <cstdint>

namespace displaysim {

/// Time fields of a time format.
enum TimeFlag : std::uint16_t {
    TimeHours = 0x001,
    TimeHours12 = 0x002,
    TimeMinutes = 0x004,
    TimeSeconds = 0x008,
    TimeTenths = 0x010,
    TimeHundredths = 0x020,
    TimeDate = 0x040,
    TimeDateMonthName = 0x080,
    TimeThousandths = 0x100,
    TimeTotalSeconds = 0x200,
    TimeTotalMinutes = 0x400,
};

class FormatLabel
{
public:
    /// Room every formatted text needs: 29 characters and a terminator.
    static constexpr std::size_t kTextSize = 30;

    explicit FormatLabel(const char* format = "");

    /// Sets the fields from the format; false for a format it rejects.
    bool parse(const char* format);
    /// A number (or a system information line) into destination, which holds kTextSize characters.
    /// Kinds 5 and 6 leave it unchanged.
    void formatNumber(char* destination, double value) const;
    /// The time fields into destination (kTextSize characters); kind 5 only. A negative duration's
    /// sign bit is cleared in time.
    void formatTime(char* destination, TimeValue& time) const;

    std::uint16_t kind = 1; ///< 1 number, 2 hex lower, 3 hex upper, 4 binary, 5 time, 6 frame rate
    double scale = 1.0;
    bool afterPoint = false;
    bool showPlus = false;
    std::uint16_t intWidth = 0;
    std::uint16_t fracDigits = 0;
    std::uint16_t fiveFactor = 1;
    std::uint16_t digitCount = 0;
    std::uint16_t timeFlags = 0;
    std::uint8_t labelType = 0;
};

} // namespace displaysim
