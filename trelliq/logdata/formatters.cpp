// Lap and time formatters and the duration text.
#include "trelliq/logdata/formatters.h"

#include "trelliq/logdata/log_time_span.h"
#include "vork/base/format.h"

namespace zdm {

// Numbers become display text here: laps through translated phrases, times through a microsecond
// count that formatDuration splits and writes.
vork::String LapFormatter::format(const vork::Number& value) const
{
    // A payload whose low 32 bits are all ones becomes -1 and shows as "Lap ?".
    const std::int32_t lap = value.isFloating() ? static_cast<std::int32_t>(value.toDouble())
                                                : static_cast<std::int32_t>(std::uint32_t(value.payload()));
    if (lap < 0)
        return vork::translate("Lap ?");
    if (lap == 0)
        return vork::translate("Out Lap");
    return vork::FormatArgs(vork::translate("Lap %0")).argInt(lap);
}

vork::String TimeFormatter::format(const vork::Number& value) const
{
    vork::String text;
    // 1.5 seconds becomes 1,500,000; fractions of a microsecond are cut off.
    formatDuration(static_cast<std::int64_t>(value.toDouble() * 1000000.0), text, 3);
    return text;
}

void formatDuration(std::int64_t microseconds, vork::String& text, int decimals)
{
    const LogTimeSpan span(microseconds);
    if (decimals < 0) {
        const std::uint32_t u = span.microseconds;
        // For example, 1230 gives 5 decimals and 1200 gives 4.
        decimals = u == 0 ? 3 : u % 10 != 0 ? 6 : u % 100 != 0 ? 5 : 4;
    } else if (decimals > 6) {
        decimals = 6;
    }
    text = span.toText(decimals);
}

} // namespace zdm
