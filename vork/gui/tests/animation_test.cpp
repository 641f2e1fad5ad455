// The clock-driven animation: progress from a fake millisecond tick (wrapping included), the end at
// exactly 1 with the clock dropped, starting while running, and the follow-on animation.
#include "vork/gui/animation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using vork::gui::wx::Animation;

// Drives every animation's clock from a number the test sets; the system clock comes back after.
struct FakeTicks
{
    std::uint32_t now = 0;
    // The source captures this, so the object must stay in place while it is installed. The tests
    // create it before their animations, which are therefore destroyed first.
    FakeTicks() { Animation::setTickSource([this] { return now; }); }
    ~FakeTicks() { Animation::setTickSource(nullptr); }
    // A copy's destructor would uninstall the source while the first object is still in use.
    FakeTicks(const FakeTicks&) = delete;
    FakeTicks& operator=(const FakeTicks&) = delete;
};

TEST(Animation, ProgressFollowsTheElapsedTimeAndEndsAtExactlyOne)
{
    struct Row
    {
        const char* name;
        std::uint32_t elapsed;
        double progress;
        bool running;
    };
    const Row rows[] = {
        { "at the start", 0, 0.0, true },
        { "a quarter", 50, 0.25, true },
        { "half", 100, 0.5, true },
        { "just before the end", 199, 0.995, true },
        { "at the duration", 200, 1.0, false },
    };
    // the tick wraps through zero halfway
    for (const std::uint32_t origin : { 1000u, 0xFFFFFFFFu - 99u }) {
        // The second origin is 2^32 - 100, so the tick reads 0 at 100 ms elapsed and 100 at the
        // end. Both origins must give the same progress.
        SCOPED_TRACE(origin);
        FakeTicks ticks;
        ticks.now = origin;
        std::vector<double> steps;
        Animation a([&](double p) { steps.push_back(p); }, 200);
        a.start();
        EXPECT_TRUE(a.isRunning());
        EXPECT_EQ(a.progress(), 0.0);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            // Unsigned addition wraps by itself: 0xFFFFFF9C + 199 gives 99, which the animation
            // has to see as 199 ms after its start.
            ticks.now = origin + row.elapsed;
            a.tick();
            EXPECT_DOUBLE_EQ(a.progress(), row.progress);
            EXPECT_EQ(a.isRunning(), row.running);
            ASSERT_FALSE(steps.empty());
            EXPECT_DOUBLE_EQ(steps.back(), row.progress);
        }
        // One step per tick, the one at 0 elapsed included; start() itself reports none, or there
        // would be six.
        EXPECT_EQ(steps.size(), std::size(rows));
        EXPECT_EQ(steps.back(), 1.0); // exactly, not nearly
    }
}

TEST(Animation, LateTickEndsAtOneAndTheClockNeverGoesBack)
{
    FakeTicks ticks;
    ticks.now = 5000;
    std::vector<double> steps;
    Animation a([&](double p) { steps.push_back(p); }, 100);
    a.start();
    // The clock's absolute value is left open; the checks look only at how far it moves.
    const std::uint64_t started = a.clock();
    ticks.now = 5040;
    EXPECT_EQ(a.clock(), started + 40);
    ticks.now = 0xFFFFFFF0u;
    const std::uint64_t beforeWrap = a.clock();
    ticks.now = 0x10u;
    // From 0xFFFFFFF0 it is 16 ms to the wrap and 16 more to 0x10, together 0x20. A plain 32-bit
    // reading would have jumped backwards here.
    EXPECT_EQ(a.clock(), beforeWrap + 0x20);
    // far past the duration: one step at exactly 1, then the clock is dropped
    a.tick();
    EXPECT_EQ(steps, std::vector<double>({ 1.0 }));
    EXPECT_FALSE(a.isRunning());
}

TEST(Animation, StartWhileRunningKeepsGoingAndARestartBeginsAtZero)
{
    FakeTicks ticks;
    std::vector<double> steps;
    Animation a([&](double p) { steps.push_back(p); }, 100);
    a.start();
    ticks.now = 60;
    a.tick();
    EXPECT_DOUBLE_EQ(a.progress(), 0.6);
    a.start(); // nothing while running
    ticks.now = 80;
    a.tick();
    // Still counted from the first start at 0. Had the second start() reset the origin to 60, this
    // would be 0.2.
    EXPECT_DOUBLE_EQ(a.progress(), 0.8);
    a.stop(); // no final step
    EXPECT_FALSE(a.isRunning());
    // The ticks at 60 and 80 made these two; a third entry would mean that stop() reported a step.
    EXPECT_EQ(steps.size(), 2u);
    a.start();
    EXPECT_EQ(a.progress(), 0.0);
    ticks.now = 130;
    a.tick();
    // The new run began when the tick stood at 80, so 130 is 50 of 100 ms. Time from before the
    // stop does not count.
    EXPECT_DOUBLE_EQ(a.progress(), 0.5);
    EXPECT_TRUE(a.isRunning());
}

TEST(Animation, FollowOnStartsOnlyWhenTheFirstEnds)
{
    struct Row
    {
        const char* name;
        bool withStep;
    };
    for (const Row& row : { Row { "with a step", true }, Row { "without a step", false } }) {
        SCOPED_TRACE(row.name);
        FakeTicks ticks;
        std::vector<double> firstSteps;
        std::vector<double> nextSteps;
        Animation::Step firstStep;
        // Otherwise the step stays empty, and the animation must still run its time and hand over
        // without calling it.
        if (row.withStep)
            firstStep = [&](double p) { firstSteps.push_back(p); };
        Animation first(firstStep, 100);
        Animation next([&](double p) { nextSteps.push_back(p); }, 50);
        first.setNext(&next);
        first.start();
        for (const std::uint32_t t : { 0u, 1u, 50u, 99u }) {
            ticks.now = t;
            first.tick();
            // The tick at 99 is the last one before the end, so starting the follow-on even 1 ms
            // early would show here.
            EXPECT_FALSE(next.isRunning()) << "at " << t;
        }
        ticks.now = 100;
        first.tick();
        EXPECT_FALSE(first.isRunning());
        EXPECT_TRUE(next.isRunning());
        EXPECT_EQ(next.progress(), 0.0);
        // The hand-over only starts the second animation; its first step waits for a tick of its
        // own.
        EXPECT_TRUE(nextSteps.empty());
        ticks.now = 125;
        next.tick();
        // Its time runs from the hand-over at 100: 25 of 50 ms have passed at 125, and it ends at
        // 150.
        EXPECT_DOUBLE_EQ(next.progress(), 0.5);
        ticks.now = 150;
        next.tick();
        EXPECT_EQ(nextSteps, std::vector<double>({ 0.5, 1.0 }));
        EXPECT_FALSE(next.isRunning());
    }
}

TEST(Animation, StoppedFirstNeverStartsItsFollowOnAndAGoneOneIsSkipped)
{
    FakeTicks ticks;
    Animation first([](double) {}, 100);
    auto next = std::make_unique<Animation>([](double) {}, 50);
    first.setNext(next.get());
    first.start();
    ticks.now = 40;
    first.tick();
    first.stop();
    ticks.now = 60;
    first.tick(); // a stray tick after the stop, before the end
    EXPECT_FALSE(next->isRunning());

    first.start();
    // The follow-on is destroyed while the first animation is running and still has it set. The
    // link must not own it and has to notice that it is gone.
    next.reset();
    // The restart was at 60, so this is 140 ms into a run of 100 and the tick takes the path that
    // would start the follow-on.
    ticks.now = 200;
    first.tick(); // the follow-on is gone: nothing to start
    EXPECT_FALSE(first.isRunning());
    EXPECT_EQ(first.progress(), 1.0);
}

TEST(Animation, StepThatDestroysItsAnimationAtTheEndIsSafe)
{
    FakeTicks ticks;
    Animation next([](double) {}, 50);
    std::vector<double> steps;
    // The step captures this variable by reference, as the address is known only after the
    // constructor returns. It is assigned before the first tick can call the step.
    Animation* self = nullptr;
    self = new Animation(
        [&](double p) {
            steps.push_back(p);
            // An exact comparison works because the last step is exactly 1; a value such as 0.9999
            // would leave the object undeleted.
            if (p == 1.0)
                delete self;
        },
        100);
    // With a follow-on set, there is still work to consider after the last step, which is where a
    // deleted object could be read by mistake.
    self->setNext(&next);
    self->start();
    ticks.now = 30;
    self->tick();
    ticks.now = 100;
    self->tick(); // deletes it; nothing touches it afterwards
    EXPECT_EQ(steps, std::vector<double>({ 0.3, 1.0 }));
}

} // namespace
