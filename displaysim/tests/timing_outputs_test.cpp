// Time, stopwatch and count-down outputs driven by the firmware clock, and the fuel, odometer and
// calibration outputs with what they keep; PNG pictures of the setup image decoded to RGB565.
#include "firmware_fixture.h"
#include "output_rig.h"
#include "png_io.h"
#include "sample_setup.h"

#include "displaysim/distance_outputs.h"
#include "displaysim/setup_reader.h"
#include "displaysim/singletons.h"
#include "displaysim/status_outputs.h"
#include "displaysim/store.h"
#include "displaysim/system_clock.h"
#include "displaysim/time_outputs.h"

#include "setupvocab/vocabulary.h"

#include <gtest/gtest.h>

namespace {

using namespace displaysim;
using dstest::Rig;

std::uint32_t msOf(const TimeValue& t)
{
    return ((t.hours * 60u + t.minutes) * 60u + t.seconds) * 1000u + t.hundredths * 10u + t.thousandths;
}

TEST(Durations, RenderedAndElapsed)
{
    struct Row
    {
        std::uint32_t ms;
        std::uint8_t hours, minutes, seconds, hundredths, thousandths;
    };
    const Row rows[] = {
        { 0, 0, 0, 0, 0, 0 },
        { 61234, 0, 1, 1, 23, 4 },
        { 3723456, 1, 2, 3, 45, 6 },
        { 0xFFFFFFFFu, 127, 2, 47, 29, 5 }, // hours stop at 127
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ms);
        const TimeValue t = renderDuration(row.ms);
        EXPECT_EQ(t.hours, row.hours);
        EXPECT_EQ(t.minutes, row.minutes);
        EXPECT_EQ(t.seconds, row.seconds);
        EXPECT_EQ(t.hundredths, row.hundredths);
        EXPECT_EQ(t.thousandths, row.thousandths);
    }
    EXPECT_EQ(elapsedMs(1000, 4000), 3000u);
    EXPECT_EQ(elapsedMs(86399000, 1000), 2000u) << "across midnight";
}

// A real-time clock that runs with the firmware's millisecond clock from 10:00:00.
void runningTime(TimeValue& time)
{
    const std::uint32_t seconds = fw().clock ? fw().clock->nowMs / 1000 : 0;
    time = TimeValue {};
    time.hours = static_cast<std::uint8_t>(10 + seconds / 3600);
    time.minutes = static_cast<std::uint8_t>(seconds / 60 % 60);
    time.seconds = static_cast<std::uint8_t>(seconds % 60);
    time.day = 17;
    time.month = 12;
    time.year = 25;
}

class TimingTest : public dstest::FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        setLocalTimeSource(runningTime);
        boot();
        run(3000); // the shown time follows the clock's seconds
    }
    // Runs the firmware and lets the output publish.
    template <class T>
    std::uint32_t shownAfter(Rig<T>& r, int ms)
    {
        run(ms);
        r.update();
        return r.reader.times.empty() ? 0 : msOf(r.reader.times.back());
    }
};

TEST_F(TimingTest, AStopwatchRunsStopsResumesAndResets)
{
    Rig<StopwatchOutput> watch;
    ASSERT_TRUE(watch.start());
    EXPECT_EQ(watch.out->state(), WatchReset);
    watch.out->onEvent(0);
    const std::uint32_t first = shownAfter(watch, 2500);
    EXPECT_GE(first, 1900u);
    EXPECT_LE(first, 2600u);

    watch.out->onEvent(1);
    EXPECT_EQ(watch.out->state(), WatchStopped);
    const std::uint32_t stopped = shownAfter(watch, 2000);
    EXPECT_EQ(stopped, first) << "a stopped watch keeps its time";

    watch.out->onEvent(17); // start/stop toggles it back on
    EXPECT_EQ(watch.out->state(), WatchRunning);
    const std::uint32_t resumed = shownAfter(watch, 3000);
    EXPECT_GE(resumed, first + 2000);
    EXPECT_LE(resumed, first + 3100) << "the stopped time is not counted";

    watch.out->onEvent(2);
    EXPECT_EQ(shownAfter(watch, 100), 0u);
    EXPECT_EQ(watch.out->state(), WatchReset);
}

TEST_F(TimingTest, ACountDownStopsAtZero)
{
    Rig<CDwatchOutput> countdown;
    countdown.u8(VID_MINUTES, 0).u8(VID_SECONDS, 3);
    ASSERT_TRUE(countdown.start());
    countdown.out->onEvent(2);
    EXPECT_EQ(countdown.out->remainingMs(), 3000u);
    countdown.out->onEvent(0);
    const std::uint32_t left = shownAfter(countdown, 2000);
    EXPECT_GE(left, 1000u);
    EXPECT_LE(left, 2100u);
    EXPECT_EQ(shownAfter(countdown, 5000), 0u) << "never below zero";
}

TEST_F(TimingTest, APerformanceTimerRunsFromItsStartToTheInterpolatedEnd)
{
    // 0 to 100: starts when the speed rises above 0, ends when it reaches 100.
    Rig<PerformanceTimerOutput> timer;
    timer.i16(VID_OPERATOR, 0).u8(VID_COMPARATOR, 2).f64(VID_LOW, 0).u8(VID_COMPARATOR2, 6).f64(VID_HIGH, 100);
    timer.input(1);
    ASSERT_TRUE(timer.start());
    const auto shown = [&] {
        timer.update();
        return timer.reader.times.empty() ? 0xFFFFFFFFu : msOf(timer.reader.times.back());
    };
    for (std::uint32_t t : { 1000u, 1100u, 1200u })
        timer.value(0, t);
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(timer.out->state(), 2) << "waiting for the start";
    timer.value(20, 1300);
    EXPECT_EQ(timer.out->state(), 0);
    timer.value(60, 1800);
    EXPECT_EQ(shown(), 500u) << "running";
    timer.value(110, 2300); // 100 crossed 4/5 of the way through the step
    EXPECT_EQ(timer.out->state(), 1);
    EXPECT_EQ(shown(), 900u);
    EXPECT_EQ(timer.out->finishMs(), 2200u);
    timer.value(0, 2400);
    timer.value(150, 2500);
    EXPECT_EQ(shown(), 900u) << "a finished run stands";
    timer.out->onEvent(2);
    EXPECT_EQ(timer.out->state(), 2);
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(timer.out->state(), 0) << "the speed is above the start: a new run begins";
}

TEST_F(TimingTest, AChangeTimerMeasuresFromTheValueAtItsStart)
{
    // A gain of 50 from the value that started the run.
    Rig<PerformanceTimerOutput> timer;
    timer.i16(VID_OPERATOR, 2).u8(VID_COMPARATOR, 2).f64(VID_LOW, 10).u8(VID_COMPARATOR2, 6).f64(VID_HIGH, 50);
    timer.input(1);
    ASSERT_TRUE(timer.start());
    const auto shown = [&] {
        timer.update();
        return timer.reader.times.empty() ? 0xFFFFFFFFu : msOf(timer.reader.times.back());
    };
    timer.value(0, 1000);
    timer.value(0, 1100);
    timer.value(20, 1300);
    EXPECT_EQ(timer.out->state(), 0);
    timer.value(60, 1800);
    EXPECT_EQ(timer.out->state(), 0) << "40 gained";
    EXPECT_EQ(shown(), 500u);
    timer.value(80, 2300); // 50 gained half way through the step
    EXPECT_EQ(timer.out->state(), 1);
    EXPECT_EQ(shown(), 750u);
    EXPECT_EQ(timer.out->finishMs(), 2050u);
}

TEST_F(TimingTest, AStepUpOfACountdownThatRanOutStartsFromZero)
{
    Rig<DistCountdownOutput> r;
    r.f64(VID_DOUBLE, 5.0).f64(VID_RESOLUTION, 2.0).input(1);
    ASSERT_TRUE(r.start());
    r.value(100.0, 1000);
    r.update();
    r.value(108.0, 2000);
    r.update();
    EXPECT_DOUBLE_EQ(r.out->value(), 0.0) << "8 travelled of 5";
    r.out->onEvent(3);
    r.update();
    EXPECT_DOUBLE_EQ(r.out->value(), 2.0) << "one step from zero";
    r.out->onEvent(3);
    r.update();
    EXPECT_DOUBLE_EQ(r.out->value(), 4.0);
}

// The arrival time: the shown time plus distance over speed, at most 11:59:59 ahead; nothing to go
// arrives now.
TEST_F(TimingTest, TheArrivalTimeAddsTheTimeToGoToTheShownTime)
{
    const struct
    {
        const char* name;
        double distance, speed;
        std::uint32_t ahead;
    } rows[] = {
        { "ten at sixty", 10, 60, 600 },
        { "standing still", 10, 0, 43199 },
        { "arrived and standing", 0, 0, 0 },
        { "past it", -3, 50, 0 },
        { "far away", 1e6, 1, 43199 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Rig<ETAOutput> r;
        r.input(1).input(2);
        ASSERT_TRUE(r.start());
        r.value(row.distance, 1000, 1);
        r.value(row.speed, 1000, 2);
        r.update();
        const TimeValue shown = fw().clock->shownTime;
        const std::uint32_t expected = (shown.hours * 3600u + shown.minutes * 60u + shown.seconds + row.ahead) % 86400u;
        const TimeValue& eta = r.out->time();
        EXPECT_EQ(eta.hours * 3600u + eta.minutes * 60u + eta.seconds, expected);
    }
}

TEST_F(TimingTest, ABitmapReachesItsReadersAndDependentsOnlyOnceLoaded)
{
    // A block is at most as long as the setup image it comes from.
    plugin->shutdown();
    resetSetupImage();
    boot(dstest::splashAndPageImage(0));
    ASSERT_GE(setupImageLength(), 8u);
    BitmapOutput bitmap("bitmap", 1);
    dstest::RecordingGauge early(0, 10);
    dstest::RecordingOutput earlyDependent("early", 2);
    early.dataIsText = false;
    bitmap.addReader(&early, 3, 1);
    bitmap.addDependent(&earlyDependent, 3, 7);
    EXPECT_TRUE(early.pointers.empty());
    EXPECT_TRUE(earlyDependent.frameCalls.empty());
    EXPECT_FALSE(bitmap.start()) << "nothing loaded";

    const std::int32_t size = 8;
    ASSERT_TRUE(bitmap.loadValue(VID_DATA_SIZE, &size));
    const std::uint8_t bytes[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    ASSERT_TRUE(bitmap.loadValue(VID_DATA, bytes));
    EXPECT_EQ(bitmap.bitmap(), std::vector<std::uint8_t>(bytes, bytes + 8)) << "not a PNG: kept as it is";
    dstest::RecordingGauge late(0, 10);
    dstest::RecordingOutput lateDependent("late", 3);
    late.dataIsText = false;
    bitmap.addReader(&late, 3, 1);
    bitmap.addDependent(&lateDependent, 3, 7);
    ASSERT_EQ(late.pointers.size(), 1u);
    EXPECT_EQ(late.pointers[0], bitmap.bitmap().data());
    ASSERT_EQ(lateDependent.frames.size(), 1u);
    EXPECT_EQ(lateDependent.frames[0][0], 1);
    EXPECT_EQ(lateDependent.frameCalls[0].role, 7);
    EXPECT_TRUE(early.pointers.empty()) << "the early reader waits for the start";
}

TEST_F(TimingTest, FuelUsedIsTheDropFromTheLevelAtTheReset)
{
    Rig<FuelOutput> fuel;
    fuel.input(1);
    ASSERT_TRUE(fuel.start());
    fuel.value(50, 10);
    ASSERT_TRUE(fuel.update());
    EXPECT_EQ(fuel.reader.last(), 0);
    fuel.value(45.5, 20);
    ASSERT_TRUE(fuel.update());
    EXPECT_DOUBLE_EQ(fuel.reader.last(), 4.5);
    fuel.out->onEvent(2);
    fuel.value(40, 30);
    ASSERT_TRUE(fuel.update());
    EXPECT_EQ(fuel.reader.last(), 0) << "the level at the reset is the new start";
    fuel.value(38, 40);
    ASSERT_TRUE(fuel.update());
    EXPECT_DOUBLE_EQ(fuel.reader.last(), 2);
}

TEST_F(TimingTest, ATripCountsFromItsResetTakesAdjustmentsAndNeverRunsBack)
{
    Rig<DistanceOutput> trip;
    trip.f64(VID_RESOLUTION, 0.5).input(1);
    ASSERT_TRUE(trip.start());
    // The last distance (input id 1) and adjustment total (input id 32000) the reader got.
    const auto lastOf = [&](std::int16_t id) {
        for (auto it = trip.reader.values.rbegin(); it != trip.reader.values.rend(); ++it)
            if (it->second == id)
                return it->first;
        return -1e300;
    };
    const auto shown = [&](double odometer, std::uint32_t stamp) {
        trip.value(odometer, stamp);
        trip.update();
        return lastOf(1);
    };
    EXPECT_EQ(shown(1000, 10), 0) << "the first value is the start";
    EXPECT_EQ(shown(1012, 20), 12);
    trip.out->onEvent(3);
    EXPECT_EQ(shown(1012, 30), 12.5) << "adjusted up one step";
    EXPECT_EQ(lastOf(kAdjustmentRole), -0.5);
    trip.out->onEvent(4);
    trip.out->onEvent(4);
    EXPECT_EQ(shown(1013, 40), 12.5) << "two steps down, then 1 on";
    EXPECT_EQ(lastOf(kAdjustmentRole), 0.5);
    EXPECT_EQ(shown(1005, 50), 12.5) << "an input that runs back does not shorten the trip";
    EXPECT_EQ(shown(1006, 60), 13.5);
    trip.out->onEvent(2);
    EXPECT_EQ(shown(1010, 70), 4) << "reset at 1006";
    EXPECT_EQ(lastOf(kAdjustmentRole), 0) << "a reset clears the adjustments";
}

TEST_F(TimingTest, APersistentTripKeepsItsDistanceOverARestart)
{
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    const auto shown = [](Rig<DistanceOutput>& trip, double odometer, std::uint32_t stamp) {
        trip.value(odometer, stamp);
        trip.update();
        for (auto it = trip.reader.values.rbegin(); it != trip.reader.values.rend(); ++it)
            if (it->second == 1)
                return it->first;
        return -1e300;
    };
    {
        Rig<DistanceOutput> trip;
        trip.f64(VID_RESOLUTION, 0.5).input(1);
        trip.out->setPersistent(true, slot);
        ASSERT_TRUE(trip.start());
        EXPECT_EQ(shown(trip, 1000, 10), 0);
        EXPECT_EQ(shown(trip, 1012, 20), 12);
    }
    Rig<DistanceOutput> restarted;
    restarted.f64(VID_RESOLUTION, 0.5).input(1);
    restarted.out->setPersistent(true, slot);
    ASSERT_TRUE(restarted.start());
    EXPECT_EQ(shown(restarted, 0, 30), 12) << "an input that starts again from 0 keeps the trip";
    EXPECT_EQ(shown(restarted, 3, 40), 15);
}

TEST_F(TimingTest, TheOdometerIntegratesSpeedAndKeepsItsTotal)
{
    {
        Rig<OdometerOutput> odometer;
        odometer.input(1);
        ASSERT_TRUE(odometer.start());
        odometer.value(10, 1000);
        odometer.value(10, 2000); // 1 s at 10 per second
        odometer.value(30, 3000); // 1 s from 10 to 30: 20
        ASSERT_TRUE(odometer.update());
        EXPECT_DOUBLE_EQ(odometer.reader.last(), 30);
    }
    Rig<OdometerOutput> restarted;
    restarted.input(1);
    ASSERT_TRUE(restarted.start());
    ASSERT_TRUE(restarted.update());
    EXPECT_DOUBLE_EQ(restarted.reader.last(), 30) << "the total survives a restart";
}

TEST_F(TimingTest, CalibrationStepsWithinItsLimitsOrWraps)
{
    struct Row
    {
        const char* name;
        bool wrap;
        std::vector<std::int16_t> events;
        double expected;
    };
    const Row rows[] = {
        { "up once", false, { 3 }, 1.25 },
        { "held at the maximum", false, { 3, 3, 3, 3, 3 }, 1.5 },
        { "held at the minimum", false, { 4, 4, 4, 4, 4 }, 0.5 },
        { "wrapped past the maximum", true, { 3, 3, 3 }, 0.5 },
        { "wrapped past the minimum", true, { 4, 4, 4 }, 1.5 },
        { "back to the default", false, { 3, 4, 4, 2 }, 1.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig<CalibrationOutput> cal;
        cal.f64(VID_DOUBLE, 1.0).f64(VID_MIN, 0.5).f64(VID_MAX, 1.5).f64(VID_RESOLUTION, 0.25).u8(VID_BOOL, 1);
        cal.u8(VID_WRAP_AROUND, row.wrap ? 1 : 0);
        ASSERT_TRUE(cal.start());
        for (std::int16_t e : row.events)
            cal.out->onEvent(e);
        ASSERT_TRUE(cal.update());
        EXPECT_DOUBLE_EQ(cal.reader.last(), row.expected);
    }
}

TEST(PngPictures, DecodedToRgb565LowByteFirst)
{
    dstest::Picture picture { 2, 2, { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF } };
    const std::string png = dstest::encodePng(picture);
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(decodePngTo565(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), pixels));
    EXPECT_EQ(pixels, (std::vector<std::uint8_t> { 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF }));

    // Bad bytes leave the pixels alone.
    std::vector<std::uint8_t> untouched { 1, 2, 3 };
    const std::string cut = png.substr(0, png.size() / 2);
    for (const std::string& bad : { std::string("not a picture"), cut, std::string() }) {
        SCOPED_TRACE(bad.size());
        EXPECT_FALSE(decodePngTo565(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size(), untouched));
        EXPECT_EQ(untouched, (std::vector<std::uint8_t> { 1, 2, 3 }));
    }
}

TEST(PngPictures, SidesOfUpTo2048PixelsDecode)
{
    const struct
    {
        std::uint32_t width, height;
        bool decoded;
    } rows[] = { { 2048, 1, true }, { 1, 2048, true }, { 2049, 1, false }, { 1, 2049, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        const dstest::Picture picture { row.width, row.height,
            std::vector<std::uint32_t>(std::size_t(row.width) * row.height, 0xFF102030) };
        const std::string png = dstest::encodePng(picture);
        std::vector<std::uint8_t> pixels;
        EXPECT_EQ(decodePngTo565(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), pixels), row.decoded);
        EXPECT_EQ(pixels.size(), row.decoded ? 2u * row.width * row.height : 0u);
    }
}

} // namespace
