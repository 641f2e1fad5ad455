// vork::DateTime (a day number and the time of day), its clocks, a pattern formatter, parsers for
// dates written in log files and user input, Windows file times (100 ns ticks since 1601-01-01 UTC),
// and vork::DayClock, a cheap millisecond clock of the time of day.
#pragma once

#include "vork/base/string.h"

#include <cstdint>
#include <string_view>

namespace vork {

class DateTime
{
public:
    /// The empty value (no date).
    DateTime() = default;
    DateTime(std::int64_t dayNumber, std::int64_t timeOfDayNs)
        : day_(dayNumber)
        , time_(timeOfDayNs)
    {
    }

    /// Local date and time of the system clock, whole seconds. Throws std::runtime_error when the
    /// clock cannot be converted.
    static DateTime localNow();
    /// UTC date and time, whole seconds.
    static DateTime utcNow();
    /// The day number by the Gregorian calendar; throws std::out_of_range for a date the calendar
    /// cannot hold.
    static DateTime fromDateAndTime(int year, int month, int day, std::int64_t timeOfDayMicros);
    /// Microsecond resolution; 0 gives the empty value.
    static DateTime fromFileTime(std::uint64_t fileTime);

    /// Null pattern: "5 Mar 2024, 9:07". Otherwise runs of M, d, f, h, m, s, y are fields and every
    /// other character is copied. A date the calendar cannot hold gives empty text.
    static String format(const DateTime& value, const char* pattern);
    static String formatUtcNow();
    static String formatLocalNow();

    /// "5 March 2024 [14:30[:10]]": day, month word, year. Empty value and ok false on failure.
    static DateTime parseDayMonthYear(const String& text, bool& ok);
    /// "March 5, 2024 [14:30[:10]]".
    static DateTime parseMonthDayYear(const String& text, bool& ok);
    /// "2024-03-05 10:00:00[.fraction]".
    static DateTime parseTimeString(const String& text, bool& ok);

    std::int64_t dayNumber() const { return day_; }
    std::int64_t timeOfDay() const { return time_; }
    bool isEmpty() const { return day_ == 0 && time_ == 0; }
    /// Calendar fields; a value without a date reads as 2000-01-01.
    int year() const;
    int month() const;
    int day() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;

private:
    std::int64_t day_ = 0;
    std::int64_t time_ = 0;
};

/// 1-12 for the English month names and their three-letter forms in any case; 0 otherwise.
int monthFromName(std::string_view name);
/// The current UTC time as a file time.
std::uint64_t systemTimeAsFileTime();
/// Whole days and hours of a span in file-time ticks.
std::uint64_t fileTimeToDays(std::uint64_t ticks);
std::uint64_t fileTimeToHours(std::uint64_t ticks);
std::uint64_t makeInt64(std::uint32_t high, std::uint32_t low);
/// The local short date and the local time without seconds, "%0 %1".
String formatFileTime(std::uint64_t fileTime);

/// Milliseconds since midnight from a 32-bit millisecond timer, synchronised with the local clock
/// at start and again when the timer wraps. The value keeps counting past midnight.
class DayClock
{
public:
    using Timer = std::uint32_t (*)();
    using LocalMillis = std::int64_t (*)();

    /// The real timer and local clock by default; tests pass their own.
    explicit DayClock(Timer timer = nullptr, LocalMillis localMillis = nullptr);
    /// Synchronises and returns the current value.
    std::int64_t start();
    std::int64_t now();

private:
    Timer timer_;
    LocalMillis localMillis_;
    std::int64_t value_ = 0;
    std::int64_t base_ = 0;
    std::uint32_t lastTick_ = 0;
    std::uint32_t currentTick_ = 0;
    std::uint32_t baseTick_ = 0;
};

} // namespace vork
