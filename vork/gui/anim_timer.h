// The shared animation clocks: one at 24 frames per second and one at 60, each made when the first
// client asks for it and deleted when the last one lets go. A worker thread produces the ticks and
// hands each to the GUI thread, waiting until it has been handled before it sleeps for the period.
#pragma once

#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/thread/thread.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vork::gui::wx {

class AnimTimerThread : public Thread
{
public:
    /// Called on the GUI thread at every tick with its object; set when either half is non-null.
    struct TickDelegate
    {
        void* object = nullptr;
        void (*fn)(void* object) = nullptr;
        explicit operator bool() const { return object || fn; }
    };

    /// Not started; period and sleep time both 200000 until a period is set.
    AnimTimerThread();
    ~AnimTimerThread() override;

    /// Stores the period (0 stops waiting between ticks) and wakes the worker.
    void setPeriod(std::int64_t microseconds);
    void setPeriodMs(std::int64_t milliseconds) { setPeriod(milliseconds * 1000); }
    /// Stores the delegate and wakes the worker.
    void setTickDelegate(const TickDelegate& delegate);
    /// Waits for the wake event at most 10 seconds.
    void waitTick();

    /// The period in 100-nanosecond units, stored negative.
    std::int64_t period() const;
    /// The pause between cycles in milliseconds the worker last computed.
    std::int64_t sleepTime() const;
    /// The signal whose emission the worker posts to the GUI thread (emitting it runs one tick).
    Signal<>& tickSignal() { return tickSignal_; }

protected:
    void run() override;
    void requestStop() override;

private:
    void onTick();
    void setEvent();
    void resetEvent();
    bool waitEvent(int milliseconds);

    TickDelegate delegate_;
    Signal<> tickSignal_;
    mutable std::mutex eventLock_;
    std::condition_variable eventChanged_;
    bool eventSet_ = true;
    mutable std::mutex timingLock_;
    std::int64_t period_ = 200000;
    std::int64_t sleepTime_ = 200000;
};

/// One shared clock; offers both the names AnimTimer::shared and AnimTimer::addClient (and the fast
/// pair) used by its callers.
class AnimTimer : public RefCountedGuardedObject
{
public:
    /// A negative rate means 24 frames per second. Starts the thread at (1000 / rate) x 1000 µs.
    explicit AnimTimer(int framesPerSecond);
    ~AnimTimer() override;

    /// The 24-frame clock, made on first use and again after the last reference was dropped.
    static RefCountedGuardedPtr<AnimTimer> shared();
    static RefCountedGuardedPtr<AnimTimer> addClient() { return shared(); }
    /// The 60-frame clock.
    static RefCountedGuardedPtr<AnimTimer> sharedFast();
    static RefCountedGuardedPtr<AnimTimer> addFastClient() { return sharedFast(); }

    /// The period 1000000 / rate µs (41666 at 24 frames).
    void restoreRate();
    /// Period 0: ticks as fast as the GUI handles them.
    void stopTicks();
    void hurry() { stopTicks(); }
    /// The thread's tick delegate: while the active event loop is exiting the period becomes 100 ms
    /// and nothing is emitted; otherwise a slowed clock gets its rate back, then tick is emitted.
    void handleTick();

    bool throttled() const { return throttled_; }
    int framesPerSecond() const { return framesPerSecond_; }
    AnimTimerThread& thread() { return *thread_; }

    /// Emitted once per frame on the GUI thread.
    Signal<> tick;

private:
    int rate() const { return framesPerSecond_ < 0 ? 24 : framesPerSecond_; }

    std::unique_ptr<AnimTimerThread> thread_;
    bool throttled_ = false;
    int framesPerSecond_;
};

} // namespace vork::gui::wx
