#include "vork/value/datetime.h"

#include "vork/base/format.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/regex.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string_view>

namespace vork {

namespace {

namespace greg = boost::gregorian;
namespace pt = boost::posix_time;

constexpr std::uint64_t kTicksPerDay = 864'000'000'000;
constexpr std::uint64_t kTicksPerHour = 36'000'000'000;
constexpr std::int64_t kUnixToFileTimeSeconds = 11'644'473'600;

const std::array<const char*, 12> kShortMonths
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
const std::array<const char*, 12> kLongMonths = { "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December" };

// The calendar date of a day number (0 reads as 2000-01-01); throws for days outside the calendar.
greg::date dateOf(std::int64_t dayNumber)
{
    if (dayNumber == 0)
        return greg::date(2000, 1, 1);
    // Day numbers of 1400-01-01 and 9999-12-31.
    if (dayNumber < 2232400 || dayNumber > 5373484)
        throw std::out_of_range("day number outside the calendar");
    const auto base = greg::date(2000, 1, 1);
    return base + greg::date_duration(dayNumber - base.julian_day());
}

DateTime fromTm(const std::tm& tm)
{
    return DateTime::fromDateAndTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
        (tm.tm_hour * 3600LL + tm.tm_min * 60LL + tm.tm_sec) * 1'000'000LL);
}

DateTime fromPtime(const pt::ptime& time)
{
    const auto date = time.date();
    const auto sinceMidnight = time.time_of_day();
    return DateTime(date.julian_day(), sinceMidnight.total_microseconds() * 1000);
}

String twoDigits(int value)
{
    return String::number(value).pad(2, L'0');
}

} // namespace

namespace {

// Whole seconds of the same clock the file-time functions read (time() may read a coarser one).
std::time_t realtimeSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

} // namespace

DateTime DateTime::localNow()
{
    const std::time_t now = realtimeSeconds();
    std::tm tm {};
    if (!localtime_r(&now, &tm))
        throw std::runtime_error("could not convert calendar time to local time");
    return fromTm(tm);
}

DateTime DateTime::utcNow()
{
    const std::time_t now = realtimeSeconds();
    std::tm tm {};
    if (!gmtime_r(&now, &tm))
        throw std::runtime_error("could not convert calendar time to UTC time");
    return fromTm(tm);
}

DateTime DateTime::fromDateAndTime(int year, int month, int day, std::int64_t timeOfDayMicros)
{
    greg::date date;
    try {
        date = greg::date(static_cast<unsigned short>(year), static_cast<unsigned short>(month),
            static_cast<unsigned short>(day));
    } catch (const std::exception& e) {
        throw std::out_of_range(e.what());
    }
    return DateTime(date.julian_day(), timeOfDayMicros * 1000);
}

DateTime DateTime::fromFileTime(std::uint64_t fileTime)
{
    if (fileTime == 0)
        return {};
    // 1601-01-01 is day 2305814.
    const auto days = static_cast<std::int64_t>(fileTime / kTicksPerDay);
    const auto micros = static_cast<std::int64_t>((fileTime % kTicksPerDay) / 10);
    return DateTime(2305814 + days, micros * 1000);
}

int DateTime::year() const
{
    return dateOf(day_).year();
}

int DateTime::month() const
{
    return dateOf(day_).month();
}

int DateTime::day() const
{
    return dateOf(day_).day();
}

String DateTime::format(const DateTime& value, const char* pattern)
{
    greg::date date;
    try {
        date = dateOf(value.day_);
    } catch (const std::exception&) {
        return String();
    }
    const std::int64_t micros = value.time_ / 1000;
    const int hours = static_cast<int>(micros / 3'600'000'000LL);
    const int minutes = static_cast<int>(micros / 60'000'000LL % 60);
    const int seconds = static_cast<int>(micros / 1'000'000LL % 60);
    const int fraction = static_cast<int>(micros % 1'000'000LL);
    const int month = date.month();

    if (!pattern) {
        return FormatArgs(String("%1 %2 %3, %4:%5"))
            .argInt(date.day())
            .argText(kShortMonths[month - 1])
            .argInt(date.year())
            .argInt(hours)
            .arg(twoDigits(minutes))
            .str();
    }

    String out;
    for (const char* p = pattern; *p;) {
        const char c = *p;
        std::size_t run = 1;
        while (p[run] == c)
            ++run;
        p += run;
        switch (c) {
        case 'M':
            if (run == 1)
                out += String::number(month);
            else if (run == 2)
                out += twoDigits(month);
            else if (run == 3)
                out += kShortMonths[month - 1];
            else if (run == 4)
                out += kLongMonths[month - 1];
            break;
        case 'd':
        case 'h':
        case 'm':
        case 's': {
            const int field = c == 'd' ? static_cast<int>(date.day())
                : c == 'h'             ? hours
                : c == 'm'             ? minutes
                                       : seconds;
            if (run == 1)
                out += String::number(field);
            else if (run == 2)
                out += twoDigits(field);
            break;
        }
        case 'y':
            out += String::number(static_cast<int>(date.year()));
            break;
        case 'f': {
            String digits = String::number(fraction).pad(6, L'0');
            if (run == 1) {
                std::size_t keep = digits.length();
                while (keep > 1 && digits[keep - 1] == L'0')
                    --keep;
                digits = digits.mid(0, keep);
            }
            out += digits;
            break;
        }
        default: {
            const String literal = String::fromCodePage(1252, std::string(run, c));
            out += literal;
            break;
        }
        }
    }
    return out;
}

String DateTime::formatUtcNow()
{
    return format(utcNow(), nullptr);
}

String DateTime::formatLocalNow()
{
    return format(localNow(), nullptr);
}

namespace {

// Day, month word, year and an optional time, as the two word-date parsers read them.
DateTime parseWordDate(const String& text, bool& ok, bool monthFirst)
{
    static const boost::wregex dayFirstForm(
        LR"((\d{1,2})[,-\/\\\s]+(\w+)[,-\/\\\s]+(\d{4})(?:[,-\/\\\s]+(\d{1,2})[:\s]+(\d{1,2})(?:[:\s]+(\d{1,2}))?)?)");
    static const boost::wregex monthFirstForm(
        LR"((\w+)[,-\/\\\s]+(\d{1,2})[,-\/\\\s]+(\d{4})(?:[,-\/\\\s]+(\d{1,2})[:\s]+(\d{1,2})(?:[:\s]+(\d{1,2}))?)?)");
    ok = false;
    try {
        const std::wstring wide = text.ToStdWstring();
        boost::wsmatch match;
        if (!boost::regex_match(wide, match, monthFirst ? monthFirstForm : dayFirstForm))
            return {};
        auto number = [&](int index, bool& good) {
            if (!match[index].matched)
                return 0;
            return String(match[index].str()).toInt(&good, 10);
        };
        bool good = true;
        const int day = number(monthFirst ? 2 : 1, good);
        const int year = number(3, good);
        const int hours = number(4, good);
        const int minutes = number(5, good);
        const int seconds = number(6, good);
        const int month = monthFromName(toUtf8(String(match[monthFirst ? 1 : 2].str())));
        if (!good || month == 0 || year < 1400 || year > 9999)
            return {};
        const greg::date date(static_cast<unsigned short>(year), static_cast<unsigned short>(month),
            static_cast<unsigned short>(day));
        const pt::ptime time
            = pt::ptime(date) + pt::hours(hours) + pt::minutes(minutes) + pt::seconds(seconds);
        const DateTime result = fromPtime(time);
        ok = true;
        return result;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

DateTime DateTime::parseDayMonthYear(const String& text, bool& ok)
{
    return parseWordDate(text, ok, false);
}

DateTime DateTime::parseMonthDayYear(const String& text, bool& ok)
{
    return parseWordDate(text, ok, true);
}

namespace {

// Splits text at any of the separators and calls field(index, token) for each non-empty token until
// it returns false; returns false then.
template <class Field>
bool eachField(std::string_view text, std::string_view separators, Field field)
{
    int index = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of(separators, at), text.size());
        if (end > at && !field(index++, text.substr(at, end - at)))
            return false;
        at = end + 1;
    }
    return true;
}

// The time-from-string form reads the date's numbers, the minutes and the seconds into 16-bit
// fields and the hours into an int, with a conversion that overflows (undefined behaviour) on long
// runs of digits. Fields longer than their widest value are refused before it runs; a month name
// may be longer, and the fraction is cut to its precision by the reader itself.
bool fieldsFitTheTimeForm(std::string_view text)
{
    const std::size_t blank = text.find(' ');
    const std::string_view date = text.substr(0, blank);
    const std::string_view time = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    const bool dateFits = eachField(date, ",-./ ", [](int, std::string_view token) {
        return token.size() <= 4
            || std::all_of(token.begin(), token.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    });
    const bool timeFits = eachField(time, "-:,.", [](int index, std::string_view token) {
        return index >= 3 || token.size() <= (index == 0 ? 10u : 4u);
    });
    return dateFits && timeFits;
}

} // namespace

DateTime DateTime::parseTimeString(const String& text, bool& ok)
{
    ok = false;
    try {
        const std::string narrow = toUtf8(text);
        if (!fieldsFitTheTimeForm(narrow))
            return {};
        const pt::ptime time = pt::time_from_string(narrow);
        if (time.is_special())
            return {};
        const DateTime result = fromPtime(time);
        ok = true;
        return result;
    } catch (const std::exception&) {
        return {};
    }
}

int monthFromName(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 12; ++i) {
        std::string shortName = kShortMonths[i];
        std::string longName = kLongMonths[i];
        for (char& c : shortName)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : longName)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == shortName || lower == longName)
            return i + 1;
    }
    return 0;
}

std::uint64_t systemTimeAsFileTime()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec + kUnixToFileTimeSeconds) * 10'000'000ULL
        + static_cast<std::uint64_t>(now.tv_nsec / 100);
}

std::uint64_t fileTimeToDays(std::uint64_t ticks)
{
    return ticks / kTicksPerDay;
}

std::uint64_t fileTimeToHours(std::uint64_t ticks)
{
    return ticks / kTicksPerHour;
}

std::uint64_t makeInt64(std::uint32_t high, std::uint32_t low)
{
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

String formatFileTime(std::uint64_t fileTime)
{
    const auto seconds = static_cast<std::time_t>(fileTime / 10'000'000ULL) - kUnixToFileTimeSeconds;
    std::tm tm {};
    if (!localtime_r(&seconds, &tm))
        return String();
    char date[64];
    char time[32];
    if (!std::strftime(date, sizeof date, "%x", &tm) || !std::strftime(time, sizeof time, "%H:%M", &tm))
        return String();
    return FormatArgs(String("%0 %1")).arg(String::fromUtf8(date, std::strlen(date))).argText(time).str();
}

// ---------------------------------------------------------------------------------------------
// DayClock

namespace {

std::uint32_t monotonicMillis()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000);
}

std::int64_t localMillisOfDay()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm tm {};
    const std::time_t seconds = now.tv_sec;
    localtime_r(&seconds, &tm);
    return (tm.tm_hour * 3600LL + tm.tm_min * 60LL + tm.tm_sec) * 1000 + now.tv_nsec / 1'000'000;
}

} // namespace

DayClock::DayClock(Timer timer, LocalMillis localMillis)
    : timer_(timer ? timer : monotonicMillis)
    , localMillis_(localMillis ? localMillis : localMillisOfDay)
{
}

std::int64_t DayClock::start()
{
    base_ = localMillis_();
    baseTick_ = lastTick_ = currentTick_ = timer_();
    value_ = base_;
    return value_;
}

std::int64_t DayClock::now()
{
    currentTick_ = timer_();
    if (currentTick_ < lastTick_) {
        start();
        currentTick_ = timer_();
    }
    lastTick_ = currentTick_;
    value_ = base_ + static_cast<std::int64_t>(currentTick_ - baseTick_);
    return value_;
}

} // namespace vork
