// The docking windows' timers: the toolkit's timer fires from the event loop; the tests' clock fires
// its timers in time order as it is advanced.
#include "trelliq/dock/dock_timer.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DockTimers, TheClockFiresEachTimerAtItsTimeInTimeOrder)
{
    // The clock exists before the timers are made, so they run on its time and not on the event
    // loop.
    ManualDockClock clock;
    std::vector<std::string> fired;
    // Each entry joins the timer's name and the clock's time at the moment of firing, so one
    // comparison checks both order and time.
    const auto note = [&](const char* name) { return [&fired, &clock, name] { fired.push_back(name + std::to_string(clock.now())); }; };
    auto once = makeDockTimer(note("once@"));
    auto tick = makeDockTimer(note("tick@"));
    auto idle = makeDockTimer(note("idle@"));
    auto zero = makeDockTimer(note("zero@"));
    once->start(25, true);
    tick->start(10, false);
    zero->start(0, true);
    EXPECT_TRUE(once->isRunning());
    EXPECT_FALSE(idle->isRunning());

    // Nine milliseconds stop one short of the first tick, leaving only the zero-delay timer due.
    clock.advance(9);
    EXPECT_EQ(fired, (std::vector<std::string> { "zero@1" })) << "a zero delay waits one millisecond";
    EXPECT_FALSE(zero->isRunning());
    fired.clear();
    clock.advance(1);
    EXPECT_EQ(fired, (std::vector<std::string> { "tick@10" })) << "due at the end of the step";
    fired.clear();
    // From 10 to 30 the repeating timer is due at 20 and 30 and the single one at 25. They come
    // out by time, although the single one was made first.
    clock.advance(20);
    EXPECT_EQ(fired, (std::vector<std::string> { "tick@20", "once@25", "tick@30" }));
    EXPECT_EQ(clock.now(), 30);
    EXPECT_FALSE(once->isRunning());
    EXPECT_TRUE(tick->isRunning());

    fired.clear();
    tick->stop();
    // Started at 30 with 5 to wait, it is due at 35. The advance to 130 would also pass many ticks
    // if the stopped timer still ran.
    once->start(5, true);
    tick.reset();
    clock.advance(100);
    EXPECT_EQ(fired, (std::vector<std::string> { "once@35" })) << "stopped and destroyed timers stay quiet";
}

// Timers due at the same moment fire in the order they were made, whatever order they were started in.
TEST(DockTimers, TimersDueTogetherFireInTheOrderTheyWereMade)
{
    ManualDockClock clock;
    std::vector<std::string> fired;
    auto first = makeDockTimer([&] { fired.push_back("first@" + std::to_string(clock.now())); });
    auto second = makeDockTimer([&] { fired.push_back("second@" + std::to_string(clock.now())); });
    auto third = makeDockTimer([&] { fired.push_back("third@" + std::to_string(clock.now())); });
    third->start(6, true);
    second->start(3, false);
    first->start(6, true);
    // The repeating timer fires at 3 and is due again at 6 together with the other two. The third
    // was started first and still fires last.
    clock.advance(6);
    EXPECT_EQ(fired, (std::vector<std::string> { "second@3", "first@6", "second@6", "third@6" }));
}

TEST(DockTimers, AFiringTimerMayStartAnother)
{
    ManualDockClock clock;
    std::vector<long long> at;
    // Made before the timer whose callback captures it by reference, so it also outlives that
    // timer.
    std::unique_ptr<DockTimer> second = makeDockTimer([&] { at.push_back(clock.now()); });
    std::unique_ptr<DockTimer> first = makeDockTimer([&] {
        at.push_back(clock.now());
        second->start(3, true);
    });
    first->start(4, true);
    // The second timer starts at 4 with 3 to wait, so it is due at 7, inside the same advance. The
    // clock therefore has to notice timers that are started while it is advancing.
    clock.advance(10);
    EXPECT_EQ(at, (std::vector<long long> { 4, 7 }));
}

TEST(DockTimers, WithoutAClockTheToolkitTimerFiresFromTheEventLoop)
{
    int fired = 0;
    std::unique_ptr<DockTimer> timer = makeDockTimer([&] { ++fired; });
    timer->start(5, true);
    EXPECT_TRUE(timer->isRunning());
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return fired > 0; }));
    EXPECT_EQ(fired, 1);
    timer->start(5, false);
    // One firing is already counted, so reaching three takes two more and proves that the timer
    // repeats.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return fired >= 3; }));
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
}

} // namespace
