// The shared animation clocks: one object per rate while referenced, the periods, the slowdown while
// the event loop exits, ticks delivered on the GUI thread, and a timer destroyed by its own tick.
#include "vork/gui/anim_timer.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/module.h>

namespace {

using vork::RefCountedGuardedPtr;
using vork::gui::wx::AnimTimer;
using vork::gui::wx::AnimTimerThread;

TEST(AnimTimer, SharedClocksAndTheirPeriods)
{
    RefCountedGuardedPtr<AnimTimer> a = AnimTimer::shared();
    RefCountedGuardedPtr<AnimTimer> b = AnimTimer::addClient();
    EXPECT_EQ(a.get(), b.get());
    RefCountedGuardedPtr<AnimTimer> fast = AnimTimer::sharedFast();
    EXPECT_EQ(AnimTimer::addFastClient().get(), fast.get());
    EXPECT_NE(fast.get(), a.get());
    // 24 frames: (1000 / 24) x 1000 = 41000 µs, stored as -410000 (100-ns units); 60 frames: 16000 µs
    EXPECT_EQ(a->thread().period(), -410000);
    EXPECT_EQ(fast->thread().period(), -160000);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return a->thread().sleepTime() == 41; }));
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return fast->thread().sleepTime() == 16; }));
    // the rate after a slowdown: 1000000 / 24 = 41666 µs
    a->restoreRate();
    EXPECT_EQ(a->thread().period(), -416660);
    a->stopTicks();
    EXPECT_EQ(a->thread().period(), 0);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return a->thread().sleepTime() == 1; }));
    a->restoreRate();
}

TEST(AnimTimer, LastReferenceEndsTheClock)
{
    vork::GuardedPtr<AnimTimer> watch;
    {
        RefCountedGuardedPtr<AnimTimer> clock = AnimTimer::shared();
        watch = clock.get();
        EXPECT_EQ(clock->referenceCount(), 1);
    }
    EXPECT_FALSE(watch); // deleted with its thread
    RefCountedGuardedPtr<AnimTimer> again = AnimTimer::shared();
    EXPECT_TRUE(again);
}

TEST(AnimTimer, TicksArriveOnTheGuiThread)
{
    RefCountedGuardedPtr<AnimTimer> clock = AnimTimer::sharedFast();
    int ticks = 0;
    const auto gui = wxThread::GetCurrentId();
    bool onGui = true;
    clock->tick.connect(nullptr, [&] {
        ++ticks;
        onGui = onGui && wxThread::GetCurrentId() == gui;
    });
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return ticks >= 3; }));
    EXPECT_TRUE(onGui);
}

TEST(AnimTimer, NoTickWhileTheEventLoopExits)
{
    RefCountedGuardedPtr<AnimTimer> clock = AnimTimer::shared();
    int ticks = 0;
    clock->tick.connect(nullptr, [&] { ++ticks; });
    wxGUIEventLoop loop;
    bool throttledInside = false;
    std::int64_t periodInside = 0;
    int emittedInside = -1;
    wxTheApp->CallAfter([&] {
        const int at = ticks;
        loop.ScheduleExit();
        clock->handleTick(); // a tick while the loop is told to exit
        emittedInside = ticks - at;
        throttledInside = clock->throttled();
        periodInside = clock->thread().period();
    });
    loop.Run();
    EXPECT_EQ(emittedInside, 0);
    EXPECT_TRUE(throttledInside);
    EXPECT_EQ(periodInside, -1000000); // 100 ms
    const int before = ticks;
    clock->handleTick(); // the next one gets the rate back and is emitted
    EXPECT_FALSE(clock->throttled());
    EXPECT_EQ(clock->thread().period(), -416660);
    EXPECT_EQ(ticks, before + 1);
}

TEST(AnimTimer, DestroyedByItsOwnTick)
{
    auto* clock = new AnimTimer(50);
    RefCountedGuardedPtr<AnimTimer> hold(clock);
    vork::GuardedPtr<AnimTimerThread> thread(&clock->thread());
    bool released = false;
    clock->tick.connect(nullptr, [&] {
        if (!released) {
            released = true;
            hold.reset(); // the last reference: the timer and its thread go inside the tick
        }
    });
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return released; }));
    EXPECT_FALSE(thread);
    EXPECT_FALSE(hold);
}

// A clock that a static holds until the end must not post ticks into a toolkit that has shut down:
// the toolkit's module clean-up stops every live clock's thread.
TEST(AnimTimer, ToolkitShutDownStopsEveryClock)
{
    RefCountedGuardedPtr<AnimTimer> clock = AnimTimer::shared();
    ASSERT_TRUE(clock->thread().isRunning());
    wxClassInfo* info = wxClassInfo::FindClass("AnimClockShutdown");
    ASSERT_NE(info, nullptr);
    std::unique_ptr<wxObject> object(info->CreateObject());
    auto* module = dynamic_cast<wxModule*>(object.get());
    ASSERT_NE(module, nullptr);
    module->OnExit();
    EXPECT_FALSE(clock->thread().isRunning());
    clock.reset(); // a stopped clock still goes cleanly
    EXPECT_TRUE(AnimTimer::shared()->thread().isRunning());
}

TEST(AnimTimerThread, PeriodsAndSleepTimes)
{
    struct Case
    {
        std::int64_t microseconds;
        std::int64_t stored;
        std::int64_t sleep;
    };
    const Case cases[] = {
        { 41000, -410000, 41 },
        { 0, 0, 1 },
        { 500, -5000, 1 },
        { -16000, -160000, 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.microseconds);
        AnimTimerThread thread;
        EXPECT_EQ(thread.period(), 200000); // not started: both values as made
        EXPECT_EQ(thread.sleepTime(), 200000);
        thread.setPeriod(c.microseconds);
        EXPECT_EQ(thread.period(), c.stored);
        int ticks = 0;
        thread.tickSignal().connect(nullptr, [&] { ++ticks; });
        thread.start();
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return thread.sleepTime() == c.sleep && ticks > 0; }));
        thread.stop();
    }
}

} // namespace
