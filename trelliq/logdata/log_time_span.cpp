// Breaking down durations and writing them as clock texts.
#include "trelliq/logdata/log_time_span.h"

#include <cstdio>

LogTimeSpan::LogTimeSpan(std::int64_t t)
{
    negative = t < 0;
    std::uint64_t m = negative ? std::uint64_t(0) - std::uint64_t(t) : std::uint64_t(t);
    days = std::uint32_t(m / 86400000000ull);
    m %= 86400000000ull;
    hours = std::uint32_t(m / 3600000000ull);
    m %= 3600000000ull;
    minutes = std::uint32_t(m / 60000000ull);
    m %= 60000000ull;
    seconds = std::uint32_t(m / 1000000ull);
    m %= 1000000ull;
    milliseconds = std::uint32_t(m / 1000);
    microseconds = std::uint32_t(m % 1000);
}

vork::String LogTimeSpan::toText(int decimals) const
{
    char buffer[64];
    std::string text = negative ? "-" : "";
    if (days != 0) {
        std::snprintf(buffer, sizeof buffer, "%ud", days);
        text += buffer;
    }
    if (days != 0 || hours != 0) {
        std::snprintf(buffer, sizeof buffer, "%u:", hours);
        text += buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%02u:%02u", minutes, seconds);
    text += buffer;
    if (decimals > 0) {
        std::snprintf(buffer, sizeof buffer, "%03u%03u", milliseconds, microseconds);
        text += '.';
        text.append(buffer, std::size_t(decimals < 6 ? decimals : 6));
    }
    return vork::String(text.c_str());
}
