/*
 * Checks date and time values mostly through their formatted text: patterns, three text parsers,
 * file times, and a clock that counts milliseconds of the day. Expected values are built apart
 * from the parsers, from calendar fields or through timegm. The clock is first driven by two fake
 * time sources that share file-level variables, then run on the real clocks, where the tests can
 * only check bounds and order.
 */
#include "vork/value/datetime.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace vork;

namespace {

std::string text(const String& s)
{
    return toUtf8(s);
}

// The time of day is passed in microseconds: 9:07:03 is 32,823 s, or 32,823,000,000. The 60LL
// makes the arithmetic 64-bit, as that number does not fit an int.
DateTime at(int y, int mo, int d, int h, int mi, int s, int micros = 0)
{
    return DateTime::fromDateAndTime(y, mo, d, ((h * 60LL + mi) * 60 + s) * 1'000'000LL + micros);
}

// File time of a UTC calendar time.
std::uint64_t fileTimeOf(int y, int mo, int d, int h, int mi, int s)
{
    // timegm reads the fields as UTC, so the result does not depend on the machine's time zone.
    // Years count from 1900 and months from 0.
    std::tm tm {};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // 11644473600 is the number of seconds from 1601-01-01, where file times begin, to 1970-01-01.
    // A second holds ten million units of 100 ns.
    return (static_cast<std::uint64_t>(timegm(&tm)) + 11644473600ULL) * 10'000'000ULL;
}

} // namespace

TEST(DateTime, Patterns)
{
    // Month, day and all time fields have one digit, so the padding of doubled letters shows.
    const DateTime t = at(2024, 3, 5, 9, 7, 3, 250000);
    struct Case
    {
        const char* pattern;
        std::string text;
    } cases[] = {
        { "yyyy-MM-dd hh:mm:ss", "2024-03-05 09:07:03" },
        { "d MMM", "5 Mar" },
        { "MMMM", "March" },
        { "MMMMM", "" },
        { "M/d/yy", "3/5/2024" },
        { "ddd|hhh|mmm|sss", "|||" },
        { "h:m:s", "9:7:3" },
        { "s.f", "3.25" },
        { "s.ff", "3.250000" },
        { "s.fff", "3.250000" },
        { "at \xe9t\xe9", "at \xc3\xa9t\xc3\xa9" },
        { "", "" },
    };
    // A run of letters longer than the known forms yields nothing, as with "ddd" or "MMMMM", and
    // "yy" still gives four digits. One "f" drops trailing zeros, while two or three write six
    // digits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(text(DateTime::format(t, c.pattern)), c.text);
    }
    // A zero fraction still prints one digit.
    EXPECT_EQ(text(DateTime::format(at(2024, 3, 5, 0, 0, 3), "s.f")), "3.0");
    // A null pattern selects a default layout, unlike the empty pattern above, which gives empty
    // text.
    EXPECT_EQ(text(DateTime::format(t, nullptr)), "5 Mar 2024, 9:07");
    EXPECT_EQ(text(DateTime::format(at(2024, 12, 25, 23, 59, 0), nullptr)), "25 Dec 2024, 23:59");
}

TEST(DateTime, EmptyAndOutOfCalendarValues)
{
    // An empty value formats as a real date, so callers have to ask isEmpty to recognise it.
    EXPECT_EQ(text(DateTime::format(DateTime(), "yyyy-MM-dd")), "2000-01-01");
    // Day numbers outside the supported calendar, too low here and too high below, format to empty
    // text without throwing.
    EXPECT_EQ(text(DateTime::format(DateTime(5, 0), "yyyy")), "");
    EXPECT_EQ(text(DateTime::format(DateTime(9'000'000, 0), nullptr)), "");
    EXPECT_THROW(DateTime::fromDateAndTime(2024, 2, 30, 0), std::out_of_range);
}

// Minutes and seconds past 59 carry over: 9:75 becomes 10:15, and 23:59:75 becomes 00:00:15 on the
// next day. Days do not carry, so 31 Feb is refused. Month names are accepted in the three-letter
// or the full form, which excludes "Sept".
TEST(DateTime, Parsers)
{
    enum Parser { DayFirst, MonthFirst, TimeString };
    struct Case
    {
        const char* text;
        Parser parser;
        bool ok;
        std::string formatted;
    } cases[] = {
        { "5 March 2024", DayFirst, true, "2024-03-05 00:00:00" },
        { "05-mar-2024 14:30", DayFirst, true, "2024-03-05 14:30:00" },
        { "5/Mar/2024 9:75", DayFirst, true, "2024-03-05 10:15:00" },
        { "5 Mar 2024 23:59:75", DayFirst, true, "2024-03-06 00:00:15" },
        { "31 Feb 2024", DayFirst, false, "" },
        { "5 Sept 2024", DayFirst, false, "" },
        { "5 Mar 1399", DayFirst, false, "" },
        { "5 Mar 2024 extra", DayFirst, false, "" },
        { "March 5, 2024 14:30", MonthFirst, true, "2024-03-05 14:30:00" },
        { "dec 31 1999 1:02:03", MonthFirst, true, "1999-12-31 01:02:03" },
        { "31 Feb 2024", MonthFirst, false, "" },
        { "5 Sept 2024", MonthFirst, false, "" },
        { "Feb 30, 2024", MonthFirst, false, "" },
        { "2024-03-05 10:00:00", TimeString, true, "2024-03-05 10:00:00" },
        { "2024-03-05 10:00:00.5", TimeString, true, "2024-03-05 10:00:00" },
        { "2024-13-05 10:00:00", TimeString, false, "" },
        { "5 March 2024", TimeString, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from the opposite of the expected result proves that the parser writes ok on
        // both success and failure.
        bool ok = !c.ok;
        DateTime value;
        switch (c.parser) {
        case DayFirst:
            value = DateTime::parseDayMonthYear(c.text, ok);
            break;
        case MonthFirst:
            value = DateTime::parseMonthDayYear(c.text, ok);
            break;
        case TimeString:
            value = DateTime::parseTimeString(c.text, ok);
            break;
        }
        EXPECT_EQ(ok, c.ok);
        if (c.ok)
            EXPECT_EQ(text(DateTime::format(value, "yyyy-MM-dd hh:mm:ss")), c.formatted);
        else
            EXPECT_TRUE(value.isEmpty());
    }
    bool ok = false;
    // The fraction is kept in the value even though the pattern used in the table does not print
    // it.
    EXPECT_EQ(text(DateTime::format(DateTime::parseTimeString("2024-03-05 10:00:00.5", ok), "s.f")), "0.5");
}

TEST(DateTime, TimeStringsWithLongNumbersFailCleanly)
{
    // Each of these used to reach a signed overflow inside the number conversion (the sanitizer
    // build stops on it); they are refused before it.
    struct Case
    {
        const char* name;
        const char* text;
        bool ok;
        const char* formatted;
    };
    // Fields are refused by their length and not just their value: "00012" minutes would be 12.
    // Hours may exceed a day, and 100 hours are 4 days and 4 hours, which leads from 5 March to
    // 04:00 on 9 March.
    const Case cases[] = {
        { "letter inside a date without separators", "215a31305", false, "" },
        { "year of eight digits", "20240305", false, "" },
        { "long minutes", "2024-03-05 10:123456:00", false, "" },
        { "long seconds", "2024-03-05 10:00:99999999", false, "" },
        { "long day", "2024-03-0000000005 10:00:00", false, "" },
        { "minutes of five digits", "2024-03-05 10:00012:00", false, "" },
        { "seconds of five digits", "2024-03-05 10:00:00012", false, "" },
        { "day of five digits", "2024-03-00005 10:00:00", false, "" },
        { "month of five digits", "2024-00003-05 10:00:00", false, "" },
        { "letters before digits in the year", "x1234567-03-05 10:00:00", false, "" },
        { "hours beyond an int", "2024-03-05 99999999999:00:00", false, "" },
        // what the form allows still reads
        { "hours beyond a day", "2024-03-05 100:00:00", true, "2024-03-09 04:00:00" },
        { "month name", "2024-Mar-05 10:00:00", true, "2024-03-05 10:00:00" },
        { "long month name", "2024-September-05 10:00:00", true, "2024-09-05 10:00:00" },
        { "long fraction", "2024-03-05 10:00:00.12345678901234567890", true, "2024-03-05 10:00:00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = !c.ok;
        const DateTime value = DateTime::parseTimeString(c.text, ok);
        EXPECT_EQ(ok, c.ok);
        if (c.ok)
            EXPECT_EQ(text(DateTime::format(value, "yyyy-MM-dd hh:mm:ss")), c.formatted);
        else
            EXPECT_TRUE(value.isEmpty());
    }
}

TEST(DateTime, MonthNames)
{
    struct Case
    {
        const char* name;
        int month;
    } cases[] = { { "jan", 1 }, { "JANUARY", 1 }, { "May", 5 }, { "sep", 9 }, { "September", 9 },
        { "sept", 0 }, { "", 0 }, { "Dec", 12 }, { "decembers", 0 } };
    // Case is ignored and 0 means no month. The whole word must match, so "decembers" fails
    // although it begins with a month.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(monthFromName(c.name), c.month);
    }
}

TEST(DateTime, FileTimes)
{
    EXPECT_TRUE(DateTime::fromFileTime(0).isEmpty());
    // A day is 86,400 s of ten million units each. One unit less gives 0, so the conversion rounds
    // down.
    EXPECT_EQ(fileTimeToDays(864'000'000'000ULL), 1u);
    EXPECT_EQ(fileTimeToDays(863'999'999'999ULL), 0u);
    EXPECT_EQ(fileTimeToHours(36'000'000'000ULL * 5), 5u);
    // The first argument is the high half and the second the low half.
    EXPECT_EQ(makeInt64(1, 2), 0x100000002ULL);

    // The last 7 units are 700 ns, less than a microsecond. They are dropped in the conversion,
    // which is why the value equals one built from 250000 microseconds exactly.
    const std::uint64_t ft = fileTimeOf(2024, 3, 5, 9, 7, 3) + 2'500'007; // 0.2500007 s
    const DateTime t = DateTime::fromFileTime(ft);
    EXPECT_EQ(text(DateTime::format(t, "yyyy-MM-dd hh:mm:ss.ff")), "2024-03-05 09:07:03.250000");
    EXPECT_EQ(t.timeOfDay() % 1000, 0);
    EXPECT_EQ(t, at(2024, 3, 5, 9, 7, 3, 250000));
    EXPECT_EQ(DateTime::fromFileTime(1).dayNumber(), 2305814); // 1601-01-01
    EXPECT_FALSE(text(formatFileTime(ft)).empty());
}

TEST(DateTime, Clocks)
{
    const DateTime before = DateTime::utcNow();
    const std::uint64_t ft = systemTimeAsFileTime();
    const DateTime after = DateTime::utcNow();
    const DateTime fromFile = DateTime::fromFileTime(ft);
    EXPECT_EQ(before.timeOfDay() % 1'000'000'000, 0);
    // Compared in whole seconds because utcNow drops the fraction. A file time at 12:00:00.7 would
    // otherwise be later than an "after" of 12:00:00.
    EXPECT_LE(before.dayNumber() * 86400LL + before.timeOfDay() / 1'000'000'000,
        fromFile.dayNumber() * 86400LL + fromFile.timeOfDay() / 1'000'000'000);
    EXPECT_LE(fromFile.dayNumber() * 86400LL + fromFile.timeOfDay() / 1'000'000'000,
        after.dayNumber() * 86400LL + after.timeOfDay() / 1'000'000'000);
    EXPECT_EQ(DateTime::localNow().timeOfDay() % 1'000'000'000, 0);
    EXPECT_FALSE(DateTime::formatLocalNow().empty());
}

namespace {

// The fake clocks take no arguments, so the test steers them through these two variables and sets
// both before it starts a clock.
std::uint32_t fakeTick = 0;
std::int64_t fakeLocal = 0;
std::uint32_t fakeTimer()
{
    return fakeTick;
}
std::int64_t fakeLocalMillis()
{
    return fakeLocal;
}

} // namespace

TEST(DayClock, CountsFromTheTimerAndResynchronisesAfterAWrap)
{
    // The timer starts 4,096 ticks before its 32-bit wrap, and 500 ticks later it has not wrapped
    // yet.
    fakeTick = 0xFFFFF000u;
    fakeLocal = 1000;
    DayClock clock(fakeTimer, fakeLocalMillis);
    EXPECT_EQ(clock.start(), 1000);
    fakeTick += 500;
    EXPECT_EQ(clock.now(), 1500);
    fakeLocal = 99'999; // the local clock drifts; only a resynchronisation reads it
    // The counter lands at 86,392,308, below its starting value, so the clock reads the local time
    // again and returns 99,999. Later ticks count from that new base.
    fakeTick += 86'400'000u - 0x1000u; // wrapped
    EXPECT_EQ(clock.now(), 99'999);
    fakeTick += 20;
    EXPECT_EQ(clock.now(), 100'019);

    // Past midnight without a wrap the value keeps counting.
    fakeTick = 0;
    // One second before midnight; 5,000 ticks later the result is past 86,400,000 and is not
    // reduced to a new day.
    fakeLocal = 86'399'000;
    DayClock late(fakeTimer, fakeLocalMillis);
    late.start();
    fakeTick = 5000;
    EXPECT_EQ(late.now(), 86'404'000);
}

TEST(DayClock, RealClockIsMonotonic)
{
    DayClock clock;
    std::int64_t last = clock.start();
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t now = clock.now();
        // Equal readings are allowed, since many calls fall within one millisecond.
        EXPECT_GE(now, last);
        last = now;
    }
}

// Started on the real clocks, the value is the local time of day in milliseconds.
TEST(DayClock, RealClockStartsAtTheLocalTimeOfDay)
{
    const auto millisOfDay = [](std::time_t t) {
        std::tm tm {};
        localtime_r(&t, &tm);
        return ((tm.tm_hour * 60LL + tm.tm_min) * 60 + tm.tm_sec) * 1000;
    };
    // the clock the day clock reads (time() may still tell the second before)
    const auto realSeconds = [] {
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        return now.tv_sec;
    };
    // A run that crosses midnight gives no usable bounds and is repeated; the first usable run
    // decides the test and returns.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t before = realSeconds();
        DayClock clock;
        const std::int64_t value = clock.start();
        const std::time_t after = realSeconds();
        const std::int64_t low = millisOfDay(before);
        // The second reading has no milliseconds, so the clock may be up to 999 ms beyond it.
        const std::int64_t high = millisOfDay(after) + 999;
        if (high < low)
            continue; // midnight passed in between
        EXPECT_GE(value, low);
        EXPECT_LE(value, high);
        return;
    }
    FAIL() << "midnight every time";
}
