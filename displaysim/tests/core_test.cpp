// Boot, the millisecond tick and its phases, the main-loop pass, frame pacing, the system clock's
// timed subscribers, page hand-over and time adjustments.
#include "firmware_fixture.h"
#include "test_outputs.h"

#include "displaysim/data_mgr.h"
#include "displaysim/firmware.h"
#include "displaysim/graphics.h"
#include "displaysim/leds.h"
#include "displaysim/output_mgr.h"
#include "displaysim/plugin.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"
#include "displaysim/store.h"
#include "displaysim/system_clock.h"

namespace {

using namespace displaysim;
using dstest::FirmwareTest;
using dstest::RecordingOutput;

TEST_F(FirmwareTest, BootAllocatesTheRegionsAndBuildsTheSingletons)
{
    boot();
    EXPECT_EQ(host.regionSize(0), 0x1000000u);
    EXPECT_EQ(host.regionSize(1), 0x10000000u);
    EXPECT_EQ(host.regionSize(2), 0x8000u);
    EXPECT_EQ(host.regionSize(3), 256u);
    EXPECT_EQ(host.regionSize(4), 0x80000u);
    EXPECT_EQ(host.displaySetupBegins, 1);
    EXPECT_EQ(host.displaySetupEnds, 1);
    Firmware& f = fw();
    EXPECT_TRUE(f.nand && f.leds && f.backlight && f.dataMgr && f.fontCache && f.outputMgr && f.simInputs
        && f.screenMgr && f.clock);
    EXPECT_EQ(f.eventMgr, nullptr);
    // The LED colours were sent once and every LED is off.
    ASSERT_EQ(host.ledColours.size(), 9u);
    EXPECT_EQ(host.ledColours[8], 0xFF0000u);
    for (double level : host.ledLevels)
        EXPECT_EQ(level, 0.0);
    EXPECT_EQ(host.brightness, std::vector<double> { 100.0 });
}

TEST_F(FirmwareTest, BootWritesTheIdentityAndCountsTheReset)
{
    boot();
    const auto identity = host.read(2, 1164, 13);
    EXPECT_EQ(std::string(identity.begin(), identity.end()), "Qor Vx  15x10");
    EXPECT_EQ(framReadU32(FramResetCount), 1u);
    EXPECT_EQ(host.read(2, 1164 + 10912, 3), (std::vector<std::uint8_t> { 'Q', 'o', 'r' }));
    // The identity is 13 bytes: the byte after it keeps what it holds.
    framWriteByte(FramIdentity + 13, 0xA5);
    plugin->shutdown();
    plugin->start();
    EXPECT_EQ(framReadU32(FramResetCount), 2u);
    EXPECT_EQ(framReadByte(FramIdentity + 13), 0xA5);
    // A negative counter starts again at 1.
    framWriteU32(FramResetCount, 0x80000000u);
    plugin->start();
    EXPECT_EQ(framReadU32(FramResetCount), 1u);
}

TEST_F(FirmwareTest, BootShowsTheModelText)
{
    boot();
    EXPECT_EQ(host.framesPresented, 1);
    EXPECT_EQ(compareWithGolden(frame(), "boot"), "");
}

TEST_F(FirmwareTest, ShutdownEmptiesEverySingleton)
{
    boot();
    plugin->shutdown();
    Firmware& f = fw();
    EXPECT_FALSE(f.nand || f.leds || f.backlight || f.dataMgr || f.fontCache || f.outputMgr || f.simInputs
        || f.screenMgr);
    EXPECT_EQ(f.clock, nullptr);
    EXPECT_EQ(f.gps, nullptr);
    EXPECT_EQ(f.lapTimer, nullptr);
    EXPECT_EQ(f.canBus, nullptr);
    EXPECT_EQ(f.eventMgr, nullptr);
    EXPECT_TRUE(f.cleanup.empty());
}

// An output manager going away takes the firmware's links to the parts it made with it, and leaves
// links to another manager's parts alone.
TEST_F(FirmwareTest, AnOutputManagerUnlinksOnlyItsOwnParts)
{
    boot();
    Firmware& f = fw();
    struct Links
    {
        CanBusMgr* canBus;
        GpsReceiver* gps;
        SystemClock* clock;
        LapTimer* lapTimer;
        bool operator==(const Links&) const = default;
    };
    const auto links = [&f] { return Links { f.canBus, f.gps, f.clock, f.lapTimer }; };
    const Links booted = links();
    ASSERT_TRUE(booted.canBus && booted.gps && booted.clock && booted.lapTimer);
    auto other = std::make_unique<OutputMgr>();
    const Links others = links();
    EXPECT_TRUE(others.canBus != booted.canBus && others.gps != booted.gps && others.clock != booted.clock
        && others.lapTimer != booted.lapTimer);
    other.reset();
    EXPECT_TRUE(links() == (Links { nullptr, nullptr, nullptr, nullptr })) << "its own parts are unlinked";
    other = std::make_unique<OutputMgr>();
    f.canBus = booted.canBus;
    f.gps = booted.gps;
    f.clock = booted.clock;
    f.lapTimer = booted.lapTimer;
    other.reset();
    EXPECT_TRUE(links() == booted) << "the booted manager's parts stay linked";
}

TEST_F(FirmwareTest, TwentyTicksRunThePhasesOneToFourThenZeroFourTimes)
{
    boot();
    auto timed = std::make_unique<RecordingOutput>("timed", 0);
    ASSERT_EQ(fw().clock->subscribe(timed.get(), 1), 0);
    DataMgr& data = *fw().dataMgr;
    std::vector<int> phases;
    std::vector<std::uint32_t> portStamps;
    for (int i = 0; i < 20; ++i) {
        plugin->tick();
        phases.push_back(tickPhase());
        if (data.digital.time == fw().clock->nowMs)
            portStamps.push_back(fw().clock->nowMs);
    }
    EXPECT_EQ(phases, (std::vector<int> { 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0 }));
    // Phase 1 runs the timed update, phase 3 copies the ports.
    std::vector<std::uint32_t> tickTimes;
    for (const auto& call : timed->ticks)
        tickTimes.push_back(call.stamp);
    EXPECT_EQ(tickTimes, (std::vector<std::uint32_t> { 1, 6, 11, 16 }));
    EXPECT_EQ(portStamps, (std::vector<std::uint32_t> { 3, 8, 13, 18 }));
    EXPECT_EQ(data.digital.words[4], 0x01D00000u);
    EXPECT_EQ(data.analogue.time, 18u);
    fw().clock->unsubscribe(timed.get());
}

TEST_F(FirmwareTest, ASlowerTimedRateSkipsPhaseOneTicks)
{
    boot();
    RecordingOutput timed("timed", 0);
    fw().clock->subscribe(&timed, 2);
    tick(30);
    std::vector<std::uint32_t> times;
    for (const auto& call : timed.ticks)
        times.push_back(call.stamp);
    EXPECT_EQ(times, (std::vector<std::uint32_t> { 1, 11, 21 }));
    fw().clock->unsubscribe(&timed);
}

TEST_F(FirmwareTest, ATwentyFirstSubscriberIsRefused)
{
    boot();
    SystemClock& clock = *fw().clock;
    std::vector<std::unique_ptr<RecordingOutput>> outputs;
    for (int i = 0; i < 21; ++i)
        outputs.push_back(std::make_unique<RecordingOutput>("o", static_cast<std::uint16_t>(i)));
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(clock.subscribe(outputs[i].get(), 5 + i), 0);
    EXPECT_EQ(clock.subscribe(outputs[20].get(), 1), 130);
    EXPECT_EQ(clock.timedCount(), 20);
    EXPECT_EQ(clock.timedMinRate(), 5);
    // Each unsubscription leaves the others with their rates.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        clock.unsubscribe(outputs[i].get());
        EXPECT_EQ(clock.timedCount(), 19 - i);
        if (i < 19) {
            EXPECT_EQ(clock.timedMinRate(), 6 + i);
        }
    }
    EXPECT_EQ(clock.timedMinRate(), 0x7FFF);
}

TEST_F(FirmwareTest, TimedRatesOfZeroCountAsOne)
{
    boot();
    SystemClock& clock = *fw().clock;
    RecordingOutput a("a", 0), b("b", 1);
    clock.subscribe(&a, 0);
    EXPECT_EQ(clock.timedMinRate(), 1);
    clock.subscribe(&b, 4);
    clock.unsubscribe(&a);
    EXPECT_EQ(clock.timedMinRate(), 4);
    clock.unsubscribe(&b);
    EXPECT_EQ(clock.timedMinRate(), 0x7FFF);
    // Also when the zero is what is left after an unsubscription.
    RecordingOutput c("c", 2);
    clock.subscribe(&a, 0);
    clock.subscribe(&b, 4);
    clock.subscribe(&c, 0);
    clock.unsubscribe(&b);
    EXPECT_EQ(clock.timedMinRate(), 1);
    clock.unsubscribe(&a);
    clock.unsubscribe(&c);
}

TEST_F(FirmwareTest, StepTwiceWithin32MsPresentsOneFrame)
{
    boot();
    ASSERT_EQ(host.framesPresented, 1);
    tick(32);
    step();
    EXPECT_EQ(host.framesPresented, 1) << "32 ms after the last frame is not yet time";
    tick(1);
    step();
    EXPECT_EQ(host.framesPresented, 2);
    step();
    tick(10);
    step();
    EXPECT_EQ(host.framesPresented, 2);
    EXPECT_EQ(lastFrameTime(), 33u);
}

TEST_F(FirmwareTest, AClockThatWentBackForcesAFrame)
{
    boot();
    run(40);
    const int frames = host.framesPresented;
    fw().clock->nowMs = 5;
    step();
    EXPECT_EQ(host.framesPresented, frames + 1);
}

TEST_F(FirmwareTest, PageRequestsWaitForTheSplashHoldAndAreHandedOverAfter10Ms)
{
    boot();
    SystemClock& clock = *fw().clock;
    ScreenMgr& screens = *fw().screenMgr;
    clock.splashHold = true;
    clock.pageRequest = 3;
    tick(50);
    EXPECT_EQ(clock.pageRequest, 3);
    EXPECT_EQ(screens.requestedScreen, 0);
    clock.splashHold = false;
    // The next phase 2 latches it; two more hand it over.
    tick(2);
    EXPECT_EQ(clock.latchedPage, 3);
    EXPECT_EQ(clock.pageRequest, 0);
    tick(5);
    EXPECT_EQ(screens.requestedScreen, 0);
    tick(5);
    EXPECT_EQ(screens.requestedScreen, 3);
}

TEST_F(FirmwareTest, TimeAdjustments)
{
    boot();
    SystemClock& clock = *fw().clock;
    const auto set = [&](int hours, int minutes, int day, int month, int year) {
        clock.shownTime.hours = static_cast<std::uint8_t>(hours);
        clock.shownTime.minutes = static_cast<std::uint8_t>(minutes);
        clock.shownTime.day = static_cast<std::uint8_t>(day);
        clock.shownTime.month = static_cast<std::uint8_t>(month);
        clock.shownTime.year = static_cast<std::uint8_t>(year);
    };
    set(0, 0, 1, 1, 21);
    clock.minuteDown();
    EXPECT_EQ(clock.shownTime.minutes, 59);
    EXPECT_EQ(clock.shownTime.hours, 0);
    EXPECT_EQ(clock.lastCountedMinute, 59);
    set(0, 0, 1, 1, 21);
    clock.minuteDownCarry();
    EXPECT_EQ(clock.shownTime.minutes, 59);
    EXPECT_EQ(clock.shownTime.hours, 23);
    EXPECT_EQ(host.read(3, 3, 2), (std::vector<std::uint8_t> { 0x59, 0x23 })) << "written to the clock";
    set(23, 59, 1, 1, 21);
    clock.minuteUpCarry();
    EXPECT_EQ(clock.shownTime.minutes, 0);
    EXPECT_EQ(clock.shownTime.hours, 0);
    set(23, 10, 1, 1, 21);
    clock.hourUp();
    EXPECT_EQ(clock.shownTime.hours, 0);
    clock.hourDown();
    EXPECT_EQ(clock.shownTime.hours, 23);
    set(1, 1, 28, 2, 21);
    clock.dayUp();
    EXPECT_EQ(clock.shownTime.day, 1);
    EXPECT_EQ(clock.shownTime.month, 3);
    set(1, 1, 28, 2, 20);
    clock.dayUp();
    EXPECT_EQ(clock.shownTime.day, 29);
    set(1, 1, 31, 12, 99);
    clock.dayUp();
    EXPECT_EQ(clock.shownTime.year, 0);
    EXPECT_EQ(clock.shownTime.month, 1);
    set(1, 1, 1, 1, 0);
    clock.dayDown();
    EXPECT_EQ(clock.shownTime.day, 31);
    EXPECT_EQ(clock.shownTime.month, 12);
    EXPECT_EQ(clock.shownTime.year, 99);
    set(1, 1, 1, 3, 24);
    clock.dayDown();
    EXPECT_EQ(clock.shownTime.day, 29);
    clock.shownTime.seconds = 42;
    clock.zeroSeconds();
    EXPECT_EQ(clock.shownTime.seconds, 1);
    EXPECT_EQ(host.read(3, 2, 1)[0], 0x00);
    EXPECT_FALSE(clock.synchronised);
}

// The millisecond within the second shows as hundredths and thousandths; a synchronised clock holds at 999.
TEST_F(FirmwareTest, TheSubSecondShowsAsHundredthsAndThousandths)
{
    boot();
    SystemClock& clock = *fw().clock;
    const struct
    {
        std::uint16_t subSecond;
        int hundredths, thousandths;
    } rows[] = { { 0, 0, 0 }, { 7, 0, 7 }, { 123, 12, 3 }, { 560, 56, 0 }, { 999, 99, 9 }, { 1004, 99, 9 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.subSecond);
        clock.synchronised = true;
        clock.rtcReadDone = false;
        std::uint16_t subSecond = row.subSecond;
        clock.tickTime(subSecond);
        EXPECT_EQ(clock.shownTime.hundredths, row.hundredths);
        EXPECT_EQ(clock.shownTime.thousandths, row.thousandths);
    }
}

// Each adjustment moves its field by one, wraps at the field's limit and carries only where it says so.
TEST_F(FirmwareTest, TimeAdjustmentsStepByOneAndCarryOnlyAtTheirLimits)
{
    boot();
    SystemClock& clock = *fw().clock;
    struct Hm
    {
        int hours, minutes;
    };
    struct Dmy
    {
        int day, month, year;
    };
    const struct
    {
        const char* name;
        void (SystemClock::*adjust)();
        Hm from, to;
    } times[] = {
        { "minute up", &SystemClock::minuteUp, { 10, 30 }, { 10, 31 } },
        { "minute up to 59", &SystemClock::minuteUp, { 10, 58 }, { 10, 59 } },
        { "minute up wraps in its hour", &SystemClock::minuteUp, { 10, 59 }, { 10, 0 } },
        { "minute down", &SystemClock::minuteDown, { 10, 30 }, { 10, 29 } },
        { "minute down wraps in its hour", &SystemClock::minuteDown, { 10, 0 }, { 10, 59 } },
        { "carrying minute up", &SystemClock::minuteUpCarry, { 10, 58 }, { 10, 59 } },
        { "carrying minute up into the next hour", &SystemClock::minuteUpCarry, { 10, 59 }, { 11, 0 } },
        { "carrying minute up into hour 23", &SystemClock::minuteUpCarry, { 22, 59 }, { 23, 0 } },
        { "carrying minute up past midnight", &SystemClock::minuteUpCarry, { 23, 59 }, { 0, 0 } },
        { "carrying minute down", &SystemClock::minuteDownCarry, { 10, 30 }, { 10, 29 } },
        { "carrying minute down into the hour before", &SystemClock::minuteDownCarry, { 10, 0 }, { 9, 59 } },
        { "carrying minute down past midnight", &SystemClock::minuteDownCarry, { 0, 0 }, { 23, 59 } },
        { "hour up", &SystemClock::hourUp, { 10, 30 }, { 11, 30 } },
        { "hour up to 23", &SystemClock::hourUp, { 22, 30 }, { 23, 30 } },
        { "hour up wraps", &SystemClock::hourUp, { 23, 30 }, { 0, 30 } },
        { "hour down", &SystemClock::hourDown, { 10, 30 }, { 9, 30 } },
        { "hour down wraps", &SystemClock::hourDown, { 0, 30 }, { 23, 30 } },
    };
    for (const auto& row : times) {
        SCOPED_TRACE(row.name);
        clock.shownTime.hours = static_cast<std::uint8_t>(row.from.hours);
        clock.shownTime.minutes = static_cast<std::uint8_t>(row.from.minutes);
        (clock.*row.adjust)();
        EXPECT_EQ(clock.shownTime.hours, row.to.hours);
        EXPECT_EQ(clock.shownTime.minutes, row.to.minutes);
    }
    const struct
    {
        const char* name;
        void (SystemClock::*adjust)();
        Dmy from, to;
    } dates[] = {
        { "day up", &SystemClock::dayUp, { 10, 5, 21 }, { 11, 5, 21 } },
        { "day up into December", &SystemClock::dayUp, { 30, 11, 21 }, { 1, 12, 21 } },
        { "day up into the next year", &SystemClock::dayUp, { 31, 12, 21 }, { 1, 1, 22 } },
        { "day up past year 99", &SystemClock::dayUp, { 31, 12, 99 }, { 1, 1, 0 } },
        { "day up to a leap day", &SystemClock::dayUp, { 28, 2, 20 }, { 29, 2, 20 } },
        { "day down", &SystemClock::dayDown, { 10, 5, 21 }, { 9, 5, 21 } },
        { "day down into February", &SystemClock::dayDown, { 1, 3, 21 }, { 28, 2, 21 } },
        { "day down into January", &SystemClock::dayDown, { 1, 2, 21 }, { 31, 1, 21 } },
        { "day down into the year before", &SystemClock::dayDown, { 1, 1, 21 }, { 31, 12, 20 } },
        { "day down past year 0", &SystemClock::dayDown, { 1, 1, 0 }, { 31, 12, 99 } },
    };
    for (const auto& row : dates) {
        SCOPED_TRACE(row.name);
        clock.shownTime.day = static_cast<std::uint8_t>(row.from.day);
        clock.shownTime.month = static_cast<std::uint8_t>(row.from.month);
        clock.shownTime.year = static_cast<std::uint8_t>(row.from.year);
        (clock.*row.adjust)();
        EXPECT_EQ(clock.shownTime.day, row.to.day);
        EXPECT_EQ(clock.shownTime.month, row.to.month);
        EXPECT_EQ(clock.shownTime.year, row.to.year);
    }
}

namespace {
int fakeMinute = 10;
void movingTime(TimeValue& time)
{
    dstest::fixedLocalTime(time);
    time.minutes = static_cast<std::uint8_t>(fakeMinute);
    time.seconds = static_cast<std::uint8_t>(fakeMinute % 60);
}
} // namespace

TEST_F(FirmwareTest, UsageMinutesCountWhenTheShownMinuteMovesOnByItself)
{
    fakeMinute = 10;
    setLocalTimeSource(movingTime);
    boot();
    SystemClock& clock = *fw().clock;
    run(5);
    EXPECT_EQ(framReadU32(FramUsageMinutes), 0u);
    // The clock's next second: read, aligned, counted.
    fakeMinute = 11;
    clock.rtcReadDone = false;
    clock.synchronised = false;
    run(5);
    EXPECT_EQ(clock.shownTime.minutes, 11);
    EXPECT_EQ(framReadU32(FramUsageMinutes), 1u);
    // An adjustment moves the minute without counting it.
    clock.minuteUp();
    run(5);
    EXPECT_EQ(framReadU32(FramUsageMinutes), 1u);
}

// A synchronised clock reads its chip only in the last hundredth of the shown second, and takes a
// new second from it only past 995 ms.
TEST_F(FirmwareTest, ASynchronisedClockReadsItsChipInTheLastHundredthAndAlignsPast995Ms)
{
    fakeMinute = 10;
    setLocalTimeSource(movingTime);
    boot();
    SystemClock& clock = *fw().clock;
    clock.synchronised = true;
    clock.shownTime.seconds = 10;
    clock.liveTime.seconds = 10;
    fakeMinute = 11;
    for (const int hundredths : { 0, 50, 98 }) {
        SCOPED_TRACE(hundredths);
        clock.rtcReadDone = false;
        clock.shownTime.hundredths = static_cast<std::uint8_t>(hundredths);
        clock.update();
        EXPECT_EQ(clock.liveTime.seconds, 10) << "not read";
    }
    clock.rtcReadDone = false;
    clock.shownTime.hundredths = 99;
    clock.update();
    EXPECT_EQ(clock.liveTime.seconds, 11) << "read in the last hundredth";

    clock.rtcReadDone = true;
    std::uint16_t subSecond = 995;
    clock.tickTime(subSecond);
    EXPECT_EQ(clock.shownTime.seconds, 10) << "995 ms is not yet the end of the second";
    EXPECT_EQ(subSecond, 995);
    subSecond = 996;
    clock.tickTime(subSecond);
    EXPECT_EQ(clock.shownTime.seconds, 11);
    EXPECT_EQ(subSecond, 0);
    EXPECT_FALSE(clock.rtcReadDone);
}

// A synchronised clock whose chip has not moved on yet holds its shown time at the second's last
// millisecond.
TEST_F(FirmwareTest, TheShownSubSecondStopsAtTheLastMillisecondUntilTheChipMovesOn)
{
    fakeMinute = 10;
    setLocalTimeSource(movingTime);
    boot();
    SystemClock& clock = *fw().clock;
    run(5);
    fakeMinute = 11;
    clock.rtcReadDone = false;
    clock.synchronised = false;
    run(5);
    ASSERT_TRUE(clock.synchronised);
    ASSERT_EQ(clock.shownTime.seconds, 11);
    run(1500);
    EXPECT_EQ(clock.shownTime.seconds, 11);
    EXPECT_EQ(clock.shownTime.hundredths, 99);
    EXPECT_EQ(clock.shownTime.thousandths, 9);
}

// The analogue input is read in steps of ten and averaged over the last readings.
TEST_F(FirmwareTest, TheAnalogueInputSettlesOnItsValueRoundedDownToTens)
{
    boot();
    simulatedInputs().integers[0] = 1234;
    for (int i = 0; i < 1000 && fw().dataMgr->analogue.values[0] != 1230; ++i)
        run(10);
    EXPECT_EQ(fw().dataMgr->analogue.values[0], 1230);
    for (int i = 0; i < 20; ++i)
        run(10);
    EXPECT_EQ(fw().dataMgr->analogue.values[0], 1230) << "and stays there";
}

} // namespace
