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

// Folds a shown time back into milliseconds so tests can compare one number. The hundredths run
// from 0 to 99 and the thousandths hold just the last digit: 61234 ms is 1 min, 1 s, 23 hundredths
// and 4 thousandths, and comes back as 61000 + 230 + 4.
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
    // The last row is the largest 32-bit duration, 4294967295 ms, which is 1193 h 2 min 47.295 s.
    // The hours are held at 127 while the smaller fields keep their true values.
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
    // A later reading smaller than the earlier one means that the day rolled over: 86400000 -
    // 86399000 leaves 1000 ms before midnight, and 1000 ms after it make 2000.
    EXPECT_EQ(elapsedMs(86399000, 1000), 2000u) << "across midnight";
}

// A real-time clock that runs with the firmware's millisecond clock from 10:00:00.
void runningTime(TimeValue& time)
{
    // The source may be asked while there is no firmware clock; the time then stands at 10:00:00.
    const std::uint32_t seconds = fw().clock ? fw().clock->nowMs / 1000 : 0;
    time = TimeValue {};
    // The hours are not wrapped and the date is fixed, so this source gives a valid time of day
    // for clock runs of less than 14 hours.
    time.hours = static_cast<std::uint8_t>(10 + seconds / 3600);
    time.minutes = static_cast<std::uint8_t>(seconds / 60 % 60);
    time.seconds = static_cast<std::uint8_t>(seconds % 60);
    time.day = 17;
    time.month = 12;
    time.year = 25;
}

// Boots the firmware on a time source derived from its own millisecond clock, so that run() moves
// both together and a test decides how much time passes. Tests that restart an output build a
// second Rig over the same running firmware and the same persistent memory.
class TimingTest : public dstest::FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        // The source is in place before the boot, so the firmware takes its time from it and not
        // from the host's clock.
        setLocalTimeSource(runningTime);
        boot();
        run(3000); // the shown time follows the clock's seconds
    }
    // Runs the firmware and lets the output publish.
    template <class T>
    std::uint32_t shownAfter(Rig<T>& r, int ms)
    {
        // The order matters: time must pass before the update, since the result is the newest time
        // the reader received and not a value asked from the output.
        run(ms);
        r.update();
        // No published time counts as 0, so a test that expects more than 0 also proves that
        // something was published.
        return r.reader.times.empty() ? 0 : msOf(r.reader.times.back());
    }
};

// The stopwatch is driven by event codes: 0 starts it, 1 stops it, 2 resets it and 17 toggles
// between running and stopped.
TEST_F(TimingTest, AStopwatchRunsStopsResumesAndResets)
{
    Rig<StopwatchOutput> watch;
    ASSERT_TRUE(watch.start());
    EXPECT_EQ(watch.out->state(), WatchReset);
    watch.out->onEvent(0);
    const std::uint32_t first = shownAfter(watch, 2500);
    // The bounds leave slack on both sides of the 2500 ms run, because a start or a reading need
    // not fall on the moment the shown time moves.
    EXPECT_GE(first, 1900u);
    EXPECT_LE(first, 2600u);

    watch.out->onEvent(1);
    EXPECT_EQ(watch.out->state(), WatchStopped);
    const std::uint32_t stopped = shownAfter(watch, 2000);
    EXPECT_EQ(stopped, first) << "a stopped watch keeps its time";

    watch.out->onEvent(17); // start/stop toggles it back on
    EXPECT_EQ(watch.out->state(), WatchRunning);
    const std::uint32_t resumed = shownAfter(watch, 3000);
    // Another 3000 ms of running come on top of the first time. Had the 2000 ms of standing still
    // been counted too, the result would be about 5000 above it and break the upper bound.
    EXPECT_GE(resumed, first + 2000);
    EXPECT_LE(resumed, first + 3100) << "the stopped time is not counted";

    watch.out->onEvent(2);
    EXPECT_EQ(shownAfter(watch, 100), 0u);
    EXPECT_EQ(watch.out->state(), WatchReset);
}

// A real-time clock at 23:59:56 on the 17th when the test sets it, running with the firmware's clock.
std::uint32_t gLateBaseSeconds = 0;
// Unlike the other source this one wraps the hours and carries into the day, which the midnight
// test needs.
void lateTime(TimeValue& time)
{
    // 86396 is 23:59:56 in seconds of the day. At the base second the result is exactly that; four
    // seconds later it is 86400, which gives 00:00:00 on the 18th.
    const std::uint32_t seconds = 86396 + (fw().clock ? fw().clock->nowMs / 1000 : 0) - gLateBaseSeconds;
    time = TimeValue {};
    time.hours = static_cast<std::uint8_t>(seconds / 3600 % 24);
    time.minutes = static_cast<std::uint8_t>(seconds / 60 % 60);
    time.seconds = static_cast<std::uint8_t>(seconds % 60);
    time.day = static_cast<std::uint8_t>(17 + seconds / 86400);
    time.month = 12;
    time.year = 25;
}

// A stopwatch started before midnight shows the time since its start after midnight.
TEST_F(TimingTest, AStopwatchRunsOnAcrossMidnight)
{
    // The base is taken before the source is installed, so the first time asked from it is
    // 23:59:56, whatever the clock has run since boot.
    gLateBaseSeconds = fw().clock->nowMs / 1000;
    setLocalTimeSource(lateTime);
    // The shown time takes the new source over with a delay, so the clock is stepped by 1 ms until
    // the hour is 23. The limit of 3000 steps turns a time that never arrives into a failed
    // assertion, not an endless loop.
    for (int ms = 0; ms < 3000 && fw().clock->shownTime.hours != 23; ++ms)
        run(1);
    ASSERT_EQ(fw().clock->shownTime.hours, 23);
    Rig<StopwatchOutput> watch;
    ASSERT_TRUE(watch.start());
    watch.out->onEvent(0);
    // Steps until the shown hour rolls over to 0, with the watch already running. Midnight is
    // about 4 s away, well inside the limit of 8000 steps.
    for (int ms = 0; ms < 8000 && fw().clock->shownTime.hours != 0; ++ms)
        run(1);
    ASSERT_EQ(fw().clock->shownTime.hours, 0);
    const std::uint32_t shown = shownAfter(watch, 2000);
    setLocalTimeSource(runningTime);
    // Up to about 4 s pass before midnight and 2 s after it, so the watch should show close to 6
    // s. An elapsed time taken without regard to the day change would fall far outside these
    // bounds.
    EXPECT_GE(shown, 3000u);
    EXPECT_LE(shown, 7000u);
}

TEST_F(TimingTest, ACountDownStopsAtZero)
{
    Rig<CDwatchOutput> countdown;
    // The preset is 0 min 3 s; event 2 then puts the remaining time at that preset, 3000 ms,
    // before event 0 starts the count.
    countdown.u8(VID_MINUTES, 0).u8(VID_SECONDS, 3);
    ASSERT_TRUE(countdown.start());
    countdown.out->onEvent(2);
    EXPECT_EQ(countdown.out->remainingMs(), 3000u);
    countdown.out->onEvent(0);
    const std::uint32_t left = shownAfter(countdown, 2000);
    // 3000 - 2000 leaves about 1000 ms. The upper bound allows for a count that begins with a
    // later step of the shown time.
    EXPECT_GE(left, 1000u);
    EXPECT_LE(left, 2100u);
    // Another 5000 ms is more than what is left, so the count has to hold at zero and not run on
    // past it.
    EXPECT_EQ(shownAfter(countdown, 5000), 0u) << "never below zero";
}

// Stopping a count-down that is not persistent writes nothing to the persistent memory.
TEST_F(TimingTest, StoppingAPlainCountDownLeavesThePersistentMemory)
{
    // Takes the first 64 bytes as 16 words of 4 bytes, to be compared word for word after the
    // stop.
    std::vector<std::uint32_t> before;
    for (std::uint32_t at = 0; at < 64; at += 4)
        before.push_back(framReadU32(at));
    Rig<CDwatchOutput> countdown;
    countdown.u8(VID_MINUTES, 0).u8(VID_SECONDS, 30);
    ASSERT_TRUE(countdown.start());
    countdown.out->onEvent(0);
    shownAfter(countdown, 2000);
    // The stop is the step under test: on a persistent count-down it stores the state and the
    // time, here it must change the state in the output alone.
    countdown.out->onEvent(1);
    EXPECT_EQ(countdown.out->state(), WatchStopped);
    std::vector<std::uint32_t> after;
    for (std::uint32_t at = 0; at < 64; at += 4)
        after.push_back(framReadU32(at));
    EXPECT_EQ(after, before);
}

// Event 17 starts a count-down that is stopped or reset and stops one that runs.
TEST_F(TimingTest, EventSeventeenStartsOrStopsACountDown)
{
    Rig<CDwatchOutput> countdown;
    countdown.u8(VID_MINUTES, 0).u8(VID_SECONDS, 3);
    ASSERT_TRUE(countdown.start());
    countdown.out->onEvent(2);
    ASSERT_EQ(countdown.out->state(), WatchReset);
    // The state is checked straight after the event, with no run or update between, so the change
    // happens in onEvent itself. As no time passes, the 3 s preset cannot run out and alter the
    // sequence.
    for (const std::int16_t expected : { WatchRunning, WatchStopped, WatchRunning }) {
        countdown.out->onEvent(17);
        EXPECT_EQ(countdown.out->state(), expected);
    }
}

TEST_F(TimingTest, APerformanceTimerRunsFromItsStartToTheInterpolatedEnd)
{
    // 0 to 100: starts when the speed rises above 0, ends when it reaches 100.
    Rig<PerformanceTimerOutput> timer;
    // The operator selects what is measured, here the value itself. The first comparator and the
    // low limit form the start condition, the second comparator and the high limit the end
    // condition.
    timer.i16(VID_OPERATOR, 0).u8(VID_COMPARATOR, 2).f64(VID_LOW, 0).u8(VID_COMPARATOR2, 6).f64(VID_HIGH, 100);
    timer.input(1);
    ASSERT_TRUE(timer.start());
    const auto shown = [&] {
        timer.update();
        // The largest value stands for no published time, so a missing time cannot pass for the 0
        // expected below.
        return timer.reader.times.empty() ? 0xFFFFFFFFu : msOf(timer.reader.times.back());
    };
    for (std::uint32_t t : { 1000u, 1100u, 1200u })
        timer.value(0, t);
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(timer.out->state(), 2) << "waiting for the start";
    // The run counts from the stamp of the first value above 0, which is 1300. The start is not
    // interpolated between the 0 at 1200 and this 20.
    timer.value(20, 1300);
    EXPECT_EQ(timer.out->state(), 0);
    timer.value(60, 1800);
    EXPECT_EQ(shown(), 500u) << "running";
    timer.value(110, 2300); // 100 crossed 4/5 of the way through the step
    EXPECT_EQ(timer.out->state(), 1);
    // From 60 to 110 the limit of 100 lies (100 - 60) / 50 = 4/5 into a step of 500 ms, so the run
    // ends at 1800 + 400 = 2200. Less the start at 1300 that makes 900 ms.
    EXPECT_EQ(shown(), 900u);
    EXPECT_EQ(timer.out->finishMs(), 2200u);
    // A drop to 0 and a new rise would fulfil the start condition again, but a finished timer
    // takes no new run until event 2 resets it.
    timer.value(0, 2400);
    timer.value(150, 2500);
    EXPECT_EQ(shown(), 900u) << "a finished run stands";
    timer.out->onEvent(2);
    // Right after the reset the timer waits. The update inside shown() then finds the last value,
    // 150, above the start and begins the run, so this check has to come before that call.
    EXPECT_EQ(timer.out->state(), 2);
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(timer.out->state(), 0) << "the speed is above the start: a new run begins";
}

// With an arming input the timer starts only once armed.
TEST_F(TimingTest, APerformanceTimerWithAnArmingInputWaitsForIt)
{
    Rig<PerformanceTimerOutput> timer;
    timer.i16(VID_OPERATOR, 0).u8(VID_COMPARATOR, 2).f64(VID_LOW, 0).u8(VID_COMPARATOR2, 6).f64(VID_HIGH, 100);
    // Input 1 carries the speed and input 2 the arming value; a third argument of 2 to value()
    // addresses the second one.
    timer.input(1).input(2);
    ASSERT_TRUE(timer.start());
    for (std::uint32_t t : { 1000u, 1100u, 1200u })
        timer.value(0, t);
    // This value fulfils the start condition and would start a timer without an arming input.
    timer.value(20, 1300);
    EXPECT_EQ(timer.out->state(), 2) << "not armed";
    timer.value(0, 1310, 2);
    timer.value(30, 1400);
    EXPECT_EQ(timer.out->state(), 2) << "an arming value of 0 does not arm";
    // The arming value starts the run by itself, because the last speed, 30, is still above 0. No
    // further speed value is needed.
    timer.value(1, 1450, 2);
    EXPECT_EQ(timer.out->state(), 0) << "armed while above the start";
    timer.value(60, 1900);
    EXPECT_EQ(timer.out->state(), 0);
    timer.value(120, 2400);
    EXPECT_EQ(timer.out->state(), 1);
}

// A timer of a sum (mode 1) adds each value; one of a distance (mode 41) integrates a speed in
// metres per second over the milliseconds between its values.
TEST_F(TimingTest, PerformanceTimersOfASumAndOfADistance)
{
    struct Row
    {
        const char* name;
        std::int16_t mode;
        double value; // each 100 ms from 1300
        double end;
        std::uint32_t ms;
    };
    // The value at 1300 starts the run and adds nothing. The sum of 5 then stands at 5, 10, 15 and
    // 20 at 1400, 1500, 1600 and 1700, so it takes 400 ms. At 10 m/s each 100 ms adds 1 m, so 10 m
    // take ten steps. The last row would fail if the number of values were kept in 8 bits.
    const Row rows[] = {
        { "a sum of 5 each step reaches 20 at the fourth step", 1, 5, 20, 400 },
        { "10 m/s covers 10 m in a second", 41, 10, 10, 1000 },
        { "a sum of 1 each step reaches 300 at the 300th step, past 255 values", 1, 1, 300, 30000 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig<PerformanceTimerOutput> timer;
        timer.i16(VID_OPERATOR, row.mode).u8(VID_COMPARATOR, 2).f64(VID_LOW, 0).u8(VID_COMPARATOR2, 6).f64(VID_HIGH, row.end);
        timer.input(1);
        ASSERT_TRUE(timer.start());
        // Values of 0 leave the timer waiting and give it a last stamp before the run.
        for (std::uint32_t t : { 1000u, 1100u, 1200u })
            timer.value(0, t);
        std::uint32_t t = 1300;
        // The loop ends at the first value that finishes the run. The longest row needs 300 steps
        // after 1300 and is done at 31300, below the limit of 40000; a timer that never finishes
        // fails the next assertion.
        for (; t < 40000 && timer.out->state() != 1; t += 100)
            timer.value(row.value, t);
        ASSERT_EQ(timer.out->state(), 1);
        timer.update();
        ASSERT_FALSE(timer.reader.times.empty());
        EXPECT_EQ(msOf(timer.reader.times.back()), row.ms);
    }
}

// A value stamped before the one before it is no step: a sum does not take it.
TEST_F(TimingTest, APerformanceTimerSkipsAValueStampedBeforeTheLast)
{
    Rig<PerformanceTimerOutput> timer;
    timer.i16(VID_OPERATOR, 1).u8(VID_COMPARATOR, 2).f64(VID_LOW, 0).u8(VID_COMPARATOR2, 6).f64(VID_HIGH, 20);
    timer.input(1);
    ASSERT_TRUE(timer.start());
    for (std::uint32_t t : { 1000u, 1100u, 1200u })
        timer.value(0, t);
    // The value at 1300 starts the run, 1400 makes 5, 1500 makes 10, 1450 is left out and 1600
    // makes 15. Had the late one been added, the sum would already be 20 at 1600 and the state
    // would no longer be 0.
    for (std::uint32_t t : { 1300u, 1400u, 1500u, 1450u, 1600u }) {
        timer.value(5, t);
        EXPECT_EQ(timer.out->state(), 0) << "running at " << t;
    }
    timer.value(5, 1700);
    EXPECT_EQ(timer.out->state(), 1) << "the fourth step reaches 20";
}

TEST_F(TimingTest, AChangeTimerMeasuresFromTheValueAtItsStart)
{
    // A gain of 50 from the value that started the run.
    Rig<PerformanceTimerOutput> timer;
    // Operator 2 measures the change since the start. The low limit of 10 is still compared with
    // the value itself, while the high limit of 50 is compared with the gain.
    timer.i16(VID_OPERATOR, 2).u8(VID_COMPARATOR, 2).f64(VID_LOW, 10).u8(VID_COMPARATOR2, 6).f64(VID_HIGH, 50);
    timer.input(1);
    ASSERT_TRUE(timer.start());
    const auto shown = [&] {
        timer.update();
        return timer.reader.times.empty() ? 0xFFFFFFFFu : msOf(timer.reader.times.back());
    };
    timer.value(0, 1000);
    timer.value(0, 1100);
    // The first value above 10 starts the run at 1300 and becomes the base of the gain, so the end
    // lies at 20 + 50 = 70 and not at 50.
    timer.value(20, 1300);
    EXPECT_EQ(timer.out->state(), 0);
    timer.value(60, 1800);
    EXPECT_EQ(timer.out->state(), 0) << "40 gained";
    EXPECT_EQ(shown(), 500u);
    timer.value(80, 2300); // 50 gained half way through the step
    EXPECT_EQ(timer.out->state(), 1);
    // The gain goes from 40 to 60 in this step, so 50 is reached after half of its 500 ms, at
    // 2050. Less the start at 1300 that makes 750 ms.
    EXPECT_EQ(shown(), 750u);
    EXPECT_EQ(timer.out->finishMs(), 2050u);
}

TEST_F(TimingTest, AStepUpOfACountdownThatRanOutStartsFromZero)
{
    Rig<DistCountdownOutput> r;
    // The double is the distance to count down and the resolution is the step that events 3 and 4
    // add or take away.
    r.f64(VID_DOUBLE, 5.0).f64(VID_RESOLUTION, 2.0).input(1);
    ASSERT_TRUE(r.start());
    r.value(100.0, 1000);
    r.update();
    // The first distance, 100, is the reference, so 8 have been travelled against a target of 5.
    // The count holds at 0 and does not go to -3.
    r.value(108.0, 2000);
    r.update();
    EXPECT_DOUBLE_EQ(r.out->value(), 0.0) << "8 travelled of 5";
    r.out->onEvent(3);
    r.update();
    // The travelled distance is counted no further than the target of 5, so a target raised to 7
    // leaves 2. With the full 8 still counted the step would show nothing.
    EXPECT_DOUBLE_EQ(r.out->value(), 2.0) << "one step from zero";
    r.out->onEvent(3);
    r.update();
    EXPECT_DOUBLE_EQ(r.out->value(), 4.0);
}

// A distance that runs back (a reset counter) does not give the distance back: the count-down
// goes on from where it stood.
TEST_F(TimingTest, ADistanceCountdownNeverCountsBackUp)
{
    Rig<DistCountdownOutput> r;
    r.f64(VID_DOUBLE, 5.0).f64(VID_RESOLUTION, 2.0).input(1);
    ASSERT_TRUE(r.start());
    // After 103 three are gone and 2 are left. The drop to 20 changes nothing but becomes the new
    // reference, so 21.5 takes off another 1.5. At 23 another 1.5 would go below zero, and the
    // count is held at 0.
    const struct
    {
        double distance;
        double left;
    } rows[] = { { 100.0, 5.0 }, { 103.0, 2.0 }, { 20.0, 2.0 }, { 21.5, 0.5 }, { 23.0, 0.0 } };
    std::uint32_t stamp = 1000;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.distance);
        // The stamps keep rising while the distance falls, so the fall is seen as a counter that
        // was reset and not as a value out of order.
        r.value(row.distance, stamp += 1000);
        r.update();
        EXPECT_DOUBLE_EQ(r.out->value(), row.left);
    }
}

// The arrival time: the shown time plus distance over speed, at most 11:59:59 ahead; nothing to go
// arrives now.
TEST_F(TimingTest, TheArrivalTimeAddsTheTimeToGoToTheShownTime)
{
    // 10 at 60 per hour is a sixth of an hour, 600 s. The limit of 43199 s stands for 11:59:59 and
    // is used both for a speed of 0 and for a result beyond it. With no distance left the answer
    // is 0 even at speed 0, so the distance has to be looked at before the division.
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
        // The shown time is read after the update with no run between, so the output and the
        // expectation start from the same second.
        const TimeValue shown = fw().clock->shownTime;
        // The remainder keeps the expectation a time of day should the sum pass midnight.
        const std::uint32_t expected = (shown.hours * 3600u + shown.minutes * 60u + shown.seconds + row.ahead) % 86400u;
        const TimeValue& eta = r.out->time();
        EXPECT_EQ(eta.hours * 3600u + eta.minutes * 60u + eta.seconds, expected);
    }
}

TEST_F(TimingTest, ABitmapReachesItsReadersAndDependentsOnlyOnceLoaded)
{
    // A block is at most as long as the setup image it comes from.
    plugin->shutdown();
    // The running firmware is shut down first; then the old image is dropped and the firmware
    // boots again on one that has content.
    resetSetupImage();
    boot(dstest::splashAndPageImage(0));
    // The block loaded below is 8 bytes long, so the image has to be at least that long for its
    // size to be accepted.
    ASSERT_GE(setupImageLength(), 8u);
    BitmapOutput bitmap("bitmap", 1);
    dstest::RecordingGauge early(0, 10);
    dstest::RecordingOutput earlyDependent("early", 2);
    // The block holds no zero byte, so it must not be recorded as a terminated string.
    early.dataIsText = false;
    bitmap.addReader(&early, 3, 1);
    bitmap.addDependent(&earlyDependent, 3, 7);
    EXPECT_TRUE(early.pointers.empty());
    EXPECT_TRUE(earlyDependent.frameCalls.empty());
    EXPECT_FALSE(bitmap.start()) << "nothing loaded";

    const std::int32_t size = 8;
    // The size is loaded before the data, because the data arrives as a bare pointer and has no
    // length of its own.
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
    // The reader is given the address of the output's own storage and not of a copy, so the
    // pointer is good for as long as that storage stays in place.
    EXPECT_EQ(late.pointers[0], bitmap.bitmap().data());
    ASSERT_EQ(lateDependent.frames.size(), 1u);
    // With the data loaded, adding a dependent hands it the block at once: the first byte is 1 and
    // the call carries the role it was registered with, 7.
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
    // The first level after the start becomes the start level, so nothing is used yet.
    EXPECT_EQ(fuel.reader.last(), 0);
    fuel.value(45.5, 20);
    ASSERT_TRUE(fuel.update());
    EXPECT_DOUBLE_EQ(fuel.reader.last(), 4.5);
    // The reset does not take the current level of 45.5; it waits for the next value. Taking 45.5
    // would show 5.5 at the level of 40, not 0.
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
    // The resolution of 0.5 is the size of one adjustment step for events 3 and 4.
    trip.f64(VID_RESOLUTION, 0.5).input(1);
    ASSERT_TRUE(trip.start());
    // The last distance (input id 1) and adjustment total (input id 32000) the reader got.
    const auto lastOf = [&](std::int16_t id) {
        // Distances and adjustment totals reach the same reader as pairs of value and input id, so
        // the list is searched from its newest end for the id asked for.
        for (auto it = trip.reader.values.rbegin(); it != trip.reader.values.rend(); ++it)
            if (it->second == id)
                return it->first;
        // No expected value comes near this number, so an id that was never published fails the
        // comparison.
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
    // The total has the opposite sign of the change to the trip: a step up of 0.5 is published as
    // -0.5, and the two steps down that follow bring it to 0.5.
    EXPECT_EQ(lastOf(kAdjustmentRole), -0.5);
    trip.out->onEvent(4);
    trip.out->onEvent(4);
    EXPECT_EQ(shown(1013, 40), 12.5) << "two steps down, then 1 on";
    EXPECT_EQ(lastOf(kAdjustmentRole), 0.5);
    // The fall from 1013 to 1005 adds nothing, and 1005 becomes the new reference. The next value,
    // 1006, therefore adds 1 and gives 13.5.
    EXPECT_EQ(shown(1005, 50), 12.5) << "an input that runs back does not shorten the trip";
    EXPECT_EQ(shown(1006, 60), 13.5);
    trip.out->onEvent(2);
    // The trip restarts from 1006, the last value before the event, so 1010 gives 4. Fuel outputs
    // behave differently: they take the first value after the reset as their start.
    EXPECT_EQ(shown(1010, 70), 4) << "reset at 1006";
    EXPECT_EQ(lastOf(kAdjustmentRole), 0) << "a reset clears the adjustments";
}

TEST_F(TimingTest, APersistentTripKeepsItsDistanceOverARestart)
{
    // The slot lies 64 bytes below the end of the persistent area, which leaves room for the
    // output's own bytes and for neighbours that a test may check.
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    const auto shown = [](Rig<DistanceOutput>& trip, double odometer, std::uint32_t stamp) {
        trip.value(odometer, stamp);
        trip.update();
        for (auto it = trip.reader.values.rbegin(); it != trip.reader.values.rend(); ++it)
            if (it->second == 1)
                return it->first;
        return -1e300;
    };
    // With the store marked not valid the first trip starts at 0 and ignores whatever the slot
    // still holds.
    framSetValid(0);
    {
        // The inner scope ends the life of this output, so the next one can learn its distance
        // from the persistent memory alone, as after a restart.
        Rig<DistanceOutput> trip;
        trip.f64(VID_RESOLUTION, 0.5).input(1);
        trip.out->setPersistent(true, slot);
        ASSERT_TRUE(trip.start());
        EXPECT_EQ(shown(trip, 1000, 10), 0);
        EXPECT_EQ(shown(trip, 1012, 20), 12);
        EXPECT_EQ(framReadByte(FramValidMark), 1) << "a saved trip marks the store valid";
    }
    Rig<DistanceOutput> restarted;
    restarted.f64(VID_RESOLUTION, 0.5).input(1);
    restarted.out->setPersistent(true, slot);
    ASSERT_TRUE(restarted.start());
    EXPECT_EQ(shown(restarted, 0, 30), 12) << "an input that starts again from 0 keeps the trip";
    // The 0 given before became the new reference without changing the kept 12, so 3 more make 15.
    EXPECT_EQ(shown(restarted, 3, 40), 15);
}

TEST_F(TimingTest, AFreshPersistentTripClearsItsOwnSlotOnly)
{
    // The store is not valid yet and holds stale bytes in and around the trip's slot.
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    // The store has to be invalid here: a valid one would make the trip take the 777 in its slot
    // as its distance.
    framSetValid(0);
    framWriteDouble(slot - 8, 11.0);
    framWriteDouble(slot, 22.0);
    framWriteDouble(slot + 8, 777.0);
    framWriteDouble(slot + 16, 33.0);
    {
        Rig<DistanceOutput> trip;
        trip.input(1);
        trip.out->setPersistent(true, slot);
        ASSERT_TRUE(trip.start());
        // The trip owns 16 bytes: the double at the slot and, 8 bytes on, its distance. The
        // numbers written on both sides show whether the start clears more than that.
        EXPECT_EQ(framReadDouble(slot + 8), 0.0) << "the distance starts at 0";
        EXPECT_EQ(framReadDouble(slot - 8), 11.0) << "the slot before is left alone";
        EXPECT_EQ(framReadDouble(slot + 16), 33.0) << "the slot after is left alone";
    }
    // Clearing the slot does not mark the store valid. The mark follows with the first saved
    // distance, so a restart before that starts fresh again.
    EXPECT_EQ(framReadByte(FramValidMark), 0) << "nothing saved yet";
}

TEST_F(TimingTest, TheOdometerIntegratesSpeedAndKeepsItsTotal)
{
    {
        Rig<OdometerOutput> odometer;
        odometer.input(1);
        ASSERT_TRUE(odometer.start());
        // The first speed opens the integration and adds no distance, as there is no interval
        // before it yet.
        odometer.value(10, 1000);
        odometer.value(10, 2000); // 1 s at 10 per second
        odometer.value(30, 3000); // 1 s from 10 to 30: 20
        ASSERT_TRUE(odometer.update());
        // Each interval counts with the mean of its two speeds: 10 for the first second, (10 + 30)
        // / 2 = 20 for the next, 30 together.
        EXPECT_DOUBLE_EQ(odometer.reader.last(), 30);
    }
    // No slot is set for either output: the odometer keeps its total without setPersistent, and
    // the restarted one can publish it before any speed arrives.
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
    // From 1.0 two steps of 0.25 reach a limit. The third is dropped without wrapping; with it the
    // value goes to the opposite limit, so three steps up end at 0.5. Event 2 returns to the
    // default wherever the value stands.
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

// Fuel used from a counter that counts up: the rise since the reset, kept when the counter starts
// again from a lower value, and kept over a restart with its start level.
TEST_F(TimingTest, FuelFromAUsedCounterNeverRunsBackAndSurvivesARestart)
{
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    framSetValid(0);
    const auto shown = [](Rig<FuelOutput>& fuel, double counter, std::uint32_t stamp) {
        fuel.value(counter, stamp);
        fuel.update();
        return fuel.reader.last();
    };
    {
        Rig<FuelOutput> fuel;
        // A signed setting of 0 selects the counter that rises with use; without it the output
        // treats its input as a level that falls.
        fuel.u8(VID_SIGNED, 0).input(1);
        fuel.out->setPersistent(true, slot);
        ASSERT_TRUE(fuel.start());
        EXPECT_EQ(shown(fuel, 100, 10), 0);
        EXPECT_DOUBLE_EQ(shown(fuel, 103.5, 20), 3.5);
        // A counter that falls from 103.5 to 2 keeps the 3.5 used and counts on from 2, so the 4
        // that follows adds 2 and gives 5.5.
        EXPECT_DOUBLE_EQ(shown(fuel, 2, 30), 3.5) << "the counter started again";
        EXPECT_DOUBLE_EQ(shown(fuel, 4, 40), 5.5);
    }
    {
        Rig<FuelOutput> restarted;
        restarted.u8(VID_SIGNED, 0).input(1);
        restarted.out->setPersistent(true, slot);
        ASSERT_TRUE(restarted.start());
        ASSERT_TRUE(restarted.update()) << "the used amount before any input";
        EXPECT_DOUBLE_EQ(restarted.reader.last(), 5.5);
        // The count goes on from the 4 seen before the restart, so a counter of 5 adds 1 to the
        // kept 5.5.
        EXPECT_DOUBLE_EQ(shown(restarted, 5, 50), 6.5);
        // The output owns two doubles, 16 bytes. A marker right behind them shows whether the
        // reset writes too far.
        framWriteByte(slot + 16, 0xA5); // the next output's first byte
        restarted.out->onEvent(2);
        restarted.update();
        EXPECT_EQ(restarted.reader.last(), 0) << "reset";
        EXPECT_EQ(framReadDouble(slot + 8), 0.0) << "the amount used";
        EXPECT_EQ(framReadByte(slot + 16), 0xA5) << "the reset writes its own 16 bytes only";
    }
    Rig<FuelOutput> afterReset;
    afterReset.u8(VID_SIGNED, 0).input(1);
    afterReset.out->setPersistent(true, slot);
    ASSERT_TRUE(afterReset.start());
    // No value came after the reset, so the wait itself has to be in the memory. The restarted
    // output then takes 80 as its start level and does not count it as fuel used.
    EXPECT_EQ(shown(afterReset, 80, 60), 0) << "the reset waits for the next value over a restart";
    EXPECT_DOUBLE_EQ(shown(afterReset, 81, 70), 1);
}

// A start level kept below -1000000 (the reset's mark among them) means a reset still waits for the
// next value over a restart; from -1000000 up it is a start level like any other.
TEST_F(TimingTest, OnlyAStartLevelBelowMinusAMillionMeansAWaitingReset)
{
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    // The rows sit closely around the limit: -1000000.5 still means a waiting reset, while exactly
    // -1000000 is an ordinary start level and keeps the stored 5 used.
    const struct
    {
        double startLevel;
        bool reset;
    } rows[] = { { FuelOutput::kResetMark, true }, { -1000000.5, true }, { -1000000.0, false },
        { -999999.0, false }, { 0.0, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.startLevel);
        // The slot is written by hand and the store marked valid, so the output finds what an
        // earlier run could have left there.
        framWriteDouble(slot, row.startLevel);
        framWriteDouble(slot + 8, 5.0);
        framSetValid(1);
        Rig<FuelOutput> fuel;
        fuel.u8(VID_SIGNED, 0).input(1);
        fuel.out->setPersistent(true, slot);
        ASSERT_TRUE(fuel.start());
        ASSERT_TRUE(fuel.update());
        EXPECT_EQ(fuel.reader.last(), row.reset ? 0.0 : 5.0) << "the amount used before any input";
        EXPECT_EQ(framReadDouble(slot), row.startLevel) << "the start does not write the slot";
    }
}

TEST_F(TimingTest, AFuelLevelKeepsItsStartLevelOverARestart)
{
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    framSetValid(0);
    {
        Rig<FuelOutput> fuel;
        fuel.input(1);
        fuel.out->setPersistent(true, slot);
        ASSERT_TRUE(fuel.start());
        fuel.value(50, 10);
        fuel.value(45, 20);
        fuel.update();
        EXPECT_EQ(fuel.reader.last(), 5);
    }
    Rig<FuelOutput> restarted;
    restarted.input(1);
    restarted.out->setPersistent(true, slot);
    ASSERT_TRUE(restarted.start());
    // For a level the used amount is the start level less the current level, and just the first of
    // the two is kept. A counter output keeps the amount itself and can publish at once.
    EXPECT_FALSE(restarted.update()) << "a level needs its input";
    restarted.value(44, 30);
    restarted.update();
    // The start level of 50 was kept, so a level of 44 gives 6.
    EXPECT_EQ(restarted.reader.last(), 6);
    restarted.value(51, 40);
    restarted.update();
    // Refuelling to 51 puts the level above the start of 50; the difference of -1 is held at 0.
    EXPECT_EQ(restarted.reader.last(), 0) << "never below zero";
}

// A persistent distance countdown of target 5 and step 2 in the last 64 bytes of the persistent
// memory, started.
bool startPersistentCountdown(Rig<DistCountdownOutput>& r)
{
    r.f64(VID_DOUBLE, 5.0).f64(VID_RESOLUTION, 2.0).input(1);
    // The settings and the slot are set before the start, because the start is where an output
    // decides between the stored state and its defaults.
    r.out->setPersistent(true, framLayout().persistentLimit - 64);
    return r.start();
}

TEST_F(TimingTest, APersistentDistanceCountdownKeepsAStepUpOverARestart)
{
    framSetValid(0);
    {
        Rig<DistCountdownOutput> r;
        ASSERT_TRUE(startPersistentCountdown(r));
        r.value(100.0, 1000);
        r.update();
        r.out->onEvent(3);
        r.update();
        // Nothing has been travelled from the reference of 100, so one step of 2 on the target of
        // 5 shows as 7.
        EXPECT_DOUBLE_EQ(r.out->value(), 7.0);
    }
    Rig<DistCountdownOutput> r;
    ASSERT_TRUE(startPersistentCountdown(r));
    // The update succeeds before any distance has come in, so the remaining distance is taken from
    // the memory.
    ASSERT_TRUE(r.update());
    EXPECT_DOUBLE_EQ(r.reader.last(), 7.0) << "the stepped target is kept";
}

// A reset of a persistent countdown keeps its default target over a restart, not the stepped one.
TEST_F(TimingTest, APersistentDistanceCountdownKeepsAResetOverARestart)
{
    framSetValid(0);
    {
        Rig<DistCountdownOutput> r;
        ASSERT_TRUE(startPersistentCountdown(r));
        r.value(100.0, 1000);
        r.update();
        r.out->onEvent(3);
        r.out->onEvent(3);
        r.update();
        ASSERT_DOUBLE_EQ(r.out->value(), 9.0);
        // No update follows before the output is gone, so the event itself has to store the reset.
        // If that were left to the next update, the stepped target of 9 would come back.
        r.out->onEvent(2);
    }
    Rig<DistCountdownOutput> r;
    ASSERT_TRUE(startPersistentCountdown(r));
    r.value(100.0, 2000);
    ASSERT_TRUE(r.update());
    EXPECT_DOUBLE_EQ(r.reader.last(), 5.0) << "the default target after the reset";
}

// A persistent countdown that had counted nothing takes the first distance after a restart as its
// start: a distance source that moved on meanwhile does not count.
TEST_F(TimingTest, APersistentDistanceCountdownWithNothingTravelledStartsAgainAfterARestart)
{
    framSetValid(0);
    {
        Rig<DistCountdownOutput> r;
        ASSERT_TRUE(startPersistentCountdown(r));
        r.value(100.0, 1000);
        r.update();
        ASSERT_DOUBLE_EQ(r.out->value(), 5.0);
    }
    Rig<DistCountdownOutput> r;
    ASSERT_TRUE(startPersistentCountdown(r));
    // The source has moved on by 50 since the last value, more than the whole target. The
    // countdown takes 150 as its start and still shows 5; 151 then takes off the first 1.
    r.value(150.0, 2000);
    r.update();
    EXPECT_DOUBLE_EQ(r.out->value(), 5.0);
    r.value(151.0, 3000);
    r.update();
    EXPECT_DOUBLE_EQ(r.out->value(), 4.0);
}

TEST_F(TimingTest, APersistentDistanceCountdownKeepsItsProgressAndStepsDownToOneStep)
{
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    framSetValid(0);
    {
        Rig<DistCountdownOutput> r;
        r.f64(VID_DOUBLE, 5.0).f64(VID_RESOLUTION, 2.0).input(1);
        r.out->setPersistent(true, slot);
        ASSERT_TRUE(r.start());
        r.value(100.0, 1000);
        r.update();
        EXPECT_DOUBLE_EQ(r.out->value(), 5.0);
        r.value(103.0, 2000);
        r.update();
        EXPECT_DOUBLE_EQ(r.out->value(), 2.0);
    }
    Rig<DistCountdownOutput> r;
    r.f64(VID_DOUBLE, 5.0).f64(VID_RESOLUTION, 2.0).input(1);
    r.out->setPersistent(true, slot);
    ASSERT_TRUE(r.start());
    ASSERT_TRUE(r.update());
    EXPECT_DOUBLE_EQ(r.reader.last(), 2.0) << "3 of 5 gone before the restart";
    r.value(103.5, 3000);
    r.update();
    // With 3 already travelled the old reference of 100 is kept over the restart, so 103.5 means
    // 3.5 gone and 1.5 left.
    EXPECT_DOUBLE_EQ(r.out->value(), 1.5) << "counted on from the kept reference";
    struct Step
    {
        std::int16_t event;
        double value;
    };
    // Target 5 less 3.5 travelled; a step down leaves at least one step of 2 as the target.
    for (const Step& s : { Step { 4, 0 }, Step { 4, 0 }, Step { 3, 0.5 }, Step { 3, 2.5 } }) {
        SCOPED_TRACE(s.event);
        // The target goes 5, 3, 2, 4, 6: the second step down would give 1 and is held at one
        // step. The 3.5 travelled is not cut when the target falls below it, so the values are 0,
        // 0, 0.5 and 2.5.
        r.out->onEvent(s.event);
        r.update();
        EXPECT_DOUBLE_EQ(r.out->value(), s.value);
    }
    // The reset drops both the stepped target of 6 and the old reference, so 110 becomes the new
    // start and the full 5 are left.
    r.out->onEvent(2);
    r.value(110.0, 4000);
    r.update();
    EXPECT_DOUBLE_EQ(r.out->value(), 5.0) << "a reset starts from the default at the next value";
}

TEST_F(TimingTest, ACalibrationThatAlwaysStartsAtItsDefaultIgnoresTheKeptValue)
{
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    for (bool alwaysDefault : { false, true }) {
        SCOPED_TRACE(alwaysDefault);
        framSetValid(0);
        {
            Rig<CalibrationOutput> cal;
            cal.f64(VID_DOUBLE, 1.0).f64(VID_RESOLUTION, 0.25);
            cal.out->setPersistent(true, slot);
            ASSERT_TRUE(cal.start());
            // Two steps up make 1.5. There is no update afterwards, so the value kept for the
            // restart comes from the events alone.
            cal.out->onEvent(3);
            cal.out->onEvent(3);
        }
        Rig<CalibrationOutput> cal;
        // The setting is given to the restarted output and decides at its start whether the kept
        // 1.5 or the default of 1.0 is taken.
        cal.f64(VID_DOUBLE, 1.0).f64(VID_RESOLUTION, 0.25).u8(VID_ALWAYS_USE_DEFAULT, alwaysDefault ? 1 : 0);
        cal.out->setPersistent(true, slot);
        ASSERT_TRUE(cal.start());
        ASSERT_TRUE(cal.update());
        EXPECT_DOUBLE_EQ(cal.reader.last(), alwaysDefault ? 1.0 : 1.5);
    }
}

// The time output's events set the display's clock.
TEST_F(TimingTest, TimeEventsSetTheClock)
{
    struct Row
    {
        std::int16_t code;
        std::uint8_t hours, minutes, day, month, year; // before
        std::uint8_t toHours, toMinutes, toDay, toMonth, toYear;
    };
    // Codes 3 and 4 move the minute with a carry into the hour, 32 and 33 without one. Codes 30
    // and 31 move the hour and leave the day alone, even from 23 to 0. Codes 20 and 21 move the
    // day through month and year ends, with 29 February in year 24 but not in 25.
    const Row rows[] = {
        { 3, 12, 59, 17, 12, 25, 13, 0, 17, 12, 25 }, // a minute up carries into the hour
        { 4, 12, 0, 17, 12, 25, 11, 59, 17, 12, 25 },
        { 32, 12, 59, 17, 12, 25, 12, 0, 17, 12, 25 }, // without a carry
        { 33, 12, 0, 17, 12, 25, 12, 59, 17, 12, 25 },
        { 30, 23, 10, 17, 12, 25, 0, 10, 17, 12, 25 },
        { 31, 12, 10, 17, 12, 25, 11, 10, 17, 12, 25 },
        { 20, 12, 10, 31, 12, 25, 12, 10, 1, 1, 26 },
        { 20, 12, 10, 30, 11, 25, 12, 10, 1, 12, 25 },
        { 20, 12, 10, 28, 2, 25, 12, 10, 1, 3, 25 },
        { 20, 12, 10, 28, 2, 24, 12, 10, 29, 2, 24 },
        { 21, 12, 10, 1, 3, 24, 12, 10, 29, 2, 24 },
        { 21, 12, 10, 1, 1, 25, 12, 10, 31, 12, 24 },
        { 21, 12, 10, 2, 5, 25, 12, 10, 1, 5, 25 },
        { 5, 12, 10, 17, 12, 25, 12, 10, 17, 12, 25 }, // no clock event
    };
    Rig<TimeOutput> time;
    ASSERT_TRUE(time.start());
    SystemClock& clock = *fw().clock;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // The fields are written straight into the clock and the clock is not run inside the loop,
        // so any difference afterwards comes from the event.
        clock.shownTime.hours = row.hours;
        clock.shownTime.minutes = row.minutes;
        clock.shownTime.day = row.day;
        clock.shownTime.month = row.month;
        clock.shownTime.year = row.year;
        time.out->onEvent(row.code);
        EXPECT_EQ(clock.shownTime.hours, row.toHours);
        EXPECT_EQ(clock.shownTime.minutes, row.toMinutes);
        EXPECT_EQ(clock.shownTime.day, row.toDay);
        EXPECT_EQ(clock.shownTime.month, row.toMonth);
        EXPECT_EQ(clock.shownTime.year, row.toYear);
        ASSERT_TRUE(time.update());
        EXPECT_EQ(time.reader.times.back().minutes, row.toMinutes) << "the output shows the clock";
        EXPECT_EQ(time.reader.times.back().hours, row.toHours);
    }
    clock.shownTime.seconds = 40;
    time.out->onEvent(2);
    EXPECT_EQ(clock.shownTime.seconds, 1) << "the seconds are zeroed, then the next one starts";
}

TEST_F(TimingTest, ATimeOutputNobodyReadsYetIsToldByTheClockEveryFiftyMs)
{
    // Its starting rate is 10: the clock's timed pass (every 5 ms) calls it on every tenth step.
    Rig<TimeOutput> time;
    // The output is started directly and not through the rig, since the test is about an output
    // that has no reader yet.
    ASSERT_TRUE(time.out->start());
    std::vector<std::uint32_t> told;
    std::uint32_t last = time.out->stamp();
    // 60 steps of 5 ms cover 300 ms, enough for at least five calls at 50 ms apart wherever the
    // first one falls.
    for (int step = 0; step < 60; ++step) {
        run(5);
        // The stamp changes when the clock calls the output, so a new stamp marks a call.
        if (time.out->stamp() != last) {
            last = time.out->stamp();
            told.push_back(last);
        }
    }
    ASSERT_GE(told.size(), 5u);
    // The distances are checked from the second call on; the time to the first depends on where
    // the clock's pass stood at the start.
    for (std::size_t i = 1; i < told.size(); ++i)
        EXPECT_EQ(told[i] - told[i - 1], 50u) << "call " << i;
}

TEST_F(TimingTest, APersistentStopwatchKeepsItsStateAndTimeOverARestart)
{
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    std::uint32_t stoppedAt = 0;
    {
        Rig<StopwatchOutput> watch;
        watch.out->setPersistent(true, slot);
        ASSERT_TRUE(watch.start());
        // The reset comes before the start so that the run begins from zero whatever the slot held
        // before.
        watch.out->onEvent(2);
        watch.out->onEvent(0);
        shownAfter(watch, 2500);
        watch.out->onEvent(1);
        stoppedAt = shownAfter(watch, 500);
        EXPECT_GE(stoppedAt, 1900u);
    }
    // No watch exists during these 4000 ms, which stands for a display that is switched off.
    run(4000);
    {
        Rig<StopwatchOutput> restarted;
        restarted.out->setPersistent(true, slot);
        ASSERT_TRUE(restarted.start());
        EXPECT_EQ(restarted.out->state(), WatchStopped);
        // The memory keeps hundredths, so the last digit is lost: a time of 2347 ms comes back as
        // 2340.
        EXPECT_EQ(shownAfter(restarted, 100), stoppedAt - stoppedAt % 10) << "to the hundredth";
        restarted.out->onEvent(0);
        const std::uint32_t resumed = shownAfter(restarted, 2000);
        EXPECT_GE(resumed, stoppedAt + 1000);
        EXPECT_LE(resumed, stoppedAt + 2100) << "the time it was off is not counted";
    }
    // A running watch runs on while the display is off.
    run(3000);
    Rig<StopwatchOutput> again;
    again.out->setPersistent(true, slot);
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.out->state(), WatchRunning);
    const std::uint32_t running = shownAfter(again, 1000);
    // About 2000 ms ran before this restart, 3000 while no watch existed and 1000 after it, close
    // to 6000 on top of the stopped time. Had the off time been left out, the sum would stay near
    // 3000.
    EXPECT_GE(running, stoppedAt + 5000);
    EXPECT_LE(running, stoppedAt + 6600);
}

// Only a persistent watch over a valid store takes the stored watch; any other starts reset.
TEST_F(TimingTest, AStopwatchTakesTheStoredWatchOnlyWhenPersistentAndTheStoreIsValid)
{
    struct Row
    {
        bool persistent;
        std::uint8_t valid;
        bool restored;
    };
    constexpr Row kRows[] = { { true, 1, true }, { false, 1, false }, { true, 0, false } };
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    for (const Row& row : kRows) {
        SCOPED_TRACE(testing::Message() << "persistent " << row.persistent << ", valid " << int(row.valid));
        std::uint32_t stoppedAt = 0;
        {
            Rig<StopwatchOutput> watch;
            // This watch is persistent in all rows, so the slot holds a stopped watch each time
            // and the rows differ just in how the restarted one treats it.
            watch.out->setPersistent(true, slot);
            ASSERT_TRUE(watch.start());
            watch.out->onEvent(2);
            watch.out->onEvent(0);
            shownAfter(watch, 1500);
            watch.out->onEvent(1);
            stoppedAt = shownAfter(watch, 100);
            ASSERT_GE(stoppedAt, 1000u);
        }
        // The mark is set after the first watch has saved, because saving may itself mark the
        // store valid.
        framSetValid(row.valid);
        Rig<StopwatchOutput> restarted;
        restarted.out->setPersistent(row.persistent, slot);
        ASSERT_TRUE(restarted.start());
        EXPECT_EQ(restarted.out->state(), row.restored ? WatchStopped : WatchReset);
        EXPECT_EQ(shownAfter(restarted, 100), row.restored ? stoppedAt - stoppedAt % 10 : 0u);
    }
}

// A stored state the watch does not know resets the watch and the store.
TEST_F(TimingTest, APersistentStopwatchOfAnUnknownStoredStateStartsReset)
{
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    // The first word of the slot is the state. The number 7 is none of the states the watch uses,
    // while the valid mark makes it read the slot all the same.
    framWriteU32(slot, 7);
    framSetValid(1);
    Rig<StopwatchOutput> watch;
    watch.out->setPersistent(true, slot);
    ASSERT_TRUE(watch.start());
    EXPECT_EQ(watch.out->state(), WatchReset);
    // The start writes the reset state back, so the next restart finds a known state.
    EXPECT_EQ(framReadU32(slot), static_cast<std::uint32_t>(WatchReset));
}

TEST_F(TimingTest, AHeldStopwatchKeepsShowingItsTimeAndIsHeldAfterARestart)
{
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    std::uint32_t held = 0;
    {
        Rig<StopwatchOutput> watch;
        watch.out->setPersistent(true, slot);
        ASSERT_TRUE(watch.start());
        watch.out->onEvent(2);
        watch.out->onEvent(0);
        held = shownAfter(watch, 2000);
        // Event 19 holds the watch. From then on the shown time stays the same while the clock
        // runs, and event 0 is ignored in this state.
        watch.out->onEvent(19);
        EXPECT_EQ(watch.out->state(), WatchHeld);
        EXPECT_EQ(shownAfter(watch, 1500), held);
        watch.out->onEvent(0);
        EXPECT_EQ(watch.out->state(), WatchHeld) << "a start does not end the hold";
    }
    Rig<StopwatchOutput> restarted;
    restarted.out->setPersistent(true, slot);
    ASSERT_TRUE(restarted.start());
    EXPECT_EQ(restarted.out->state(), WatchHeld);
    EXPECT_EQ(shownAfter(restarted, 500), held - held % 10);
}

TEST_F(TimingTest, ACountDownStepsUpAndDownByItsStep)
{
    Rig<CDwatchOutput> countdown;
    // The word is the step in milliseconds: 30000 moves the time by half a minute. As the clock is
    // not run in this test, the remaining times can be compared exactly.
    countdown.u8(VID_MINUTES, 1).u8(VID_SECONDS, 0).u16(VID_WORD, 30000);
    ASSERT_TRUE(countdown.start());
    // The preset is in place after the start alone, without a reset event.
    EXPECT_EQ(countdown.out->remainingMs(), 60000u);
    countdown.out->onEvent(3);
    EXPECT_EQ(countdown.out->remainingMs(), 90000u);
    countdown.out->onEvent(4);
    countdown.out->onEvent(4);
    EXPECT_EQ(countdown.out->remainingMs(), 30000u);
    // From 30000 one step reaches 0 exactly. The next would go below it and is held, and must not
    // wrap to a very large time.
    countdown.out->onEvent(4);
    EXPECT_EQ(countdown.out->remainingMs(), 0u);
    countdown.out->onEvent(4);
    EXPECT_EQ(countdown.out->remainingMs(), 0u) << "never below zero";
    countdown.out->onEvent(2);
    EXPECT_EQ(countdown.out->remainingMs(), 60000u) << "a reset goes back to the preset";
}

TEST_F(TimingTest, APersistentCountDownRunsOnWhileTheDisplayIsOffOrKeepsItsStop)
{
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    {
        Rig<CDwatchOutput> countdown;
        countdown.u8(VID_MINUTES, 0).u8(VID_SECONDS, 10);
        countdown.out->setPersistent(true, slot);
        ASSERT_TRUE(countdown.start());
        countdown.out->onEvent(2);
        countdown.out->onEvent(0);
        const std::uint32_t left = shownAfter(countdown, 2000);
        EXPECT_GE(left, 7900u);
        EXPECT_LE(left, 9100u);
    }
    run(3000);
    {
        Rig<CDwatchOutput> restarted;
        restarted.u8(VID_MINUTES, 0).u8(VID_SECONDS, 10);
        restarted.out->setPersistent(true, slot);
        ASSERT_TRUE(restarted.start());
        // 2000 ms ran before the restart and 3000 while no output existed, so about 5000 of the
        // 10000 are left. The bounds allow about a second on either side.
        EXPECT_GE(restarted.out->remainingMs(), 3900u) << "the five seconds since it started are gone";
        EXPECT_LE(restarted.out->remainingMs(), 6100u);
        shownAfter(restarted, 1000);
        // No update follows before the output is gone, so the stop itself has to store the
        // remaining time.
        restarted.out->onEvent(1);
    }
    std::uint32_t stopped = 0;
    {
        // This output has no preset of its own, so the time it reports can come from the memory
        // alone: about 5000 less the last second of running.
        Rig<CDwatchOutput> probe;
        probe.out->setPersistent(true, slot);
        ASSERT_TRUE(probe.start());
        stopped = probe.out->remainingMs();
        EXPECT_GE(stopped, 2900u);
        EXPECT_LE(stopped, 5100u);
    }
    run(3000);
    Rig<CDwatchOutput> later;
    later.out->setPersistent(true, slot);
    ASSERT_TRUE(later.start());
    EXPECT_EQ(later.out->remainingMs(), stopped) << "a stopped count-down keeps its time";
    // Neither the 3000 ms without an output nor another 1000 ms with one take anything from a
    // stopped time.
    EXPECT_EQ(shownAfter(later, 1000), stopped);
}

TEST_F(TimingTest, APersistentCountDownStoredAsResetStartsFromItsPreset)
{
    const std::uint32_t slot = framLayout().persistentLimit - 64;
    {
        Rig<CDwatchOutput> countdown;
        countdown.u8(VID_MINUTES, 0).u8(VID_SECONDS, 10);
        countdown.out->setPersistent(true, slot);
        ASSERT_TRUE(countdown.start());
        countdown.out->onEvent(0);
        shownAfter(countdown, 1000);
        countdown.out->onEvent(2);
    }
    EXPECT_EQ(framReadU32(slot), static_cast<std::uint32_t>(WatchReset));
    Rig<CDwatchOutput> restarted;
    // The preset differs from the first one on purpose: 20000 shows that a stored reset leads back
    // to the current setting and not to the 10 s set before.
    restarted.u8(VID_MINUTES, 0).u8(VID_SECONDS, 20).u16(VID_WORD, 30000);
    restarted.out->setPersistent(true, slot);
    ASSERT_TRUE(restarted.start());
    EXPECT_EQ(restarted.out->state(), WatchReset);
    EXPECT_EQ(restarted.out->remainingMs(), 20000u) << "its new preset";
    EXPECT_EQ(shownAfter(restarted, 1000), 20000u) << "a reset count-down stands still";
}

// A freeze output passes its input until frozen; a frozen value still follows the adjustment
// input, a frozen time does not move.
TEST_F(TimingTest, FreezingValuesAndTimesByEitherButtonMethod)
{
    constexpr std::uint16_t kAdjust = 32000;
    Rig<FreezeOutput> hold; // method 0: event 1 freezes, event 0 releases
    hold.u8(VID_FREEZE_BUTTON_METHOD, 0);
    ASSERT_TRUE(hold.loaded.back());
    hold.start();
    // Without an input there is neither a value nor a time to publish, and a freeze event in this
    // condition is ignored.
    EXPECT_FALSE(hold.update()) << "nothing to show yet";
    hold.out->onEvent(1);
    EXPECT_FALSE(hold.out->frozen()) << "nothing to freeze";
    hold.value(10, 1);
    ASSERT_TRUE(hold.update());
    EXPECT_EQ(hold.reader.last(), 10);
    hold.out->onEvent(1);
    EXPECT_TRUE(hold.out->frozen());
    hold.value(20, 2);
    hold.update();
    EXPECT_EQ(hold.reader.last(), 10);
    hold.value(3, 3, kAdjust);
    hold.update();
    // The adjustment went from 0 to 3 since the freeze, so the frozen 10 shows as 10 - 3 = 7. The
    // input of 20 stays hidden until the release.
    EXPECT_EQ(hold.reader.last(), 7) << "the adjustment since the freeze comes off";
    hold.out->onEvent(0);
    EXPECT_FALSE(hold.out->frozen());
    hold.update();
    // The release goes back to the newest input, 20, and the adjustment of 3 is not taken off a
    // live value.
    EXPECT_EQ(hold.reader.last(), 20);
    hold.out->onEvent(1);
    hold.value(5, 4, kAdjust);
    hold.update();
    // At this freeze the value is 20 and the adjustment already 3, so a new adjustment of 5 takes
    // off 2 and leaves 18.
    EXPECT_EQ(hold.reader.last(), 18) << "from the adjustment at this freeze";

    Rig<FreezeOutput> toggle; // method 1: event 0 toggles
    toggle.u8(VID_FREEZE_BUTTON_METHOD, 1);
    toggle.start();
    toggle.value(4, 1);
    // Under this method event 1 does nothing; event 0 both freezes and releases.
    toggle.out->onEvent(1);
    EXPECT_FALSE(toggle.out->frozen());
    toggle.out->onEvent(0);
    EXPECT_TRUE(toggle.out->frozen());
    toggle.value(8, 2);
    toggle.update();
    EXPECT_EQ(toggle.reader.last(), 4);
    toggle.out->onEvent(0);
    EXPECT_FALSE(toggle.out->frozen());
    toggle.update();
    EXPECT_EQ(toggle.reader.last(), 8);

    // No button method is set here, and the output then behaves as with method 0.
    Rig<FreezeOutput> times;
    times.start();
    TimeValue a {}, b {};
    a.minutes = 3;
    b.minutes = 9;
    times.out->onInputTime(&a, 5, 1);
    ASSERT_TRUE(times.update());
    EXPECT_EQ(times.reader.times.back().minutes, 3);
    times.out->onEvent(1);
    // The newer time is kept while the output is frozen, so the release below can show it without
    // another input.
    times.out->onInputTime(&b, 6, 1);
    times.update();
    EXPECT_EQ(times.reader.times.back().minutes, 3) << "frozen";
    EXPECT_TRUE(times.reader.values.empty()) << "a time is shown as a time";
    times.out->onEvent(0);
    times.update();
    EXPECT_EQ(times.reader.times.back().minutes, 9);
}

TEST(PngPictures, DecodedToRgb565LowByteFirst)
{
    // 0x24A4C8 is 4, 41 and 25 in 5, 6 and 5 bits: 0x2539.
    dstest::Picture picture { 3, 2, { 0xFFFF0000, 0xFF00FF00, 0xFF24A4C8, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000 } };
    const std::string png = dstest::encodePng(picture);
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(decodePngTo565(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), pixels));
    // The pixels go row by row, two bytes each. Red is 0xF800 and so gives 0x00, 0xF8; green is
    // 0x07E0 and gives 0xE0, 0x07.
    EXPECT_EQ(pixels,
        (std::vector<std::uint8_t> { 0x00, 0xF8, 0xE0, 0x07, 0x39, 0x25, 0x1F, 0x00, 0xFF, 0xFF, 0x00, 0x00 }));

    // Bad bytes leave the pixels alone.
    std::vector<std::uint8_t> untouched { 1, 2, 3 };
    const std::string cut = png.substr(0, png.size() / 2);
    // The three cases are bytes that are no picture, a picture cut off half way and an empty
    // input. The cut one starts like a real picture, so the decoder may not hand out pixels before
    // the whole has been read.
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
        // A decoded picture takes two bytes a pixel, 4096 for 2048 by 1. A refused one leaves the
        // vector empty as it was.
        EXPECT_EQ(pixels.size(), row.decoded ? 2u * row.width * row.height : 0u);
    }
}

} // namespace
