// The animation clocks and their tick thread.
#include "vork/gui/anim_timer.h"

#include "vork/thread/delegate_server.h"

#include <wx/evtloop.h>
#include <wx/module.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

namespace vork::gui::wx {

namespace {

// Reads the protected "asked to exit" mark of an event loop.
struct LoopExitProbe : wxEventLoopBase
{
    // Naming the protected member through the derived class makes the access legal, and the
    // resulting pointer still has type bool wxEventLoopBase::*, so it applies to a loop that is no
    // LoopExitProbe.
    static bool exiting(const wxEventLoopBase& loop) { return loop.*(&LoopExitProbe::m_shouldExit); }
};

bool activeLoopExiting()
{
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return loop && LoopExitProbe::exiting(*loop);
}

// The clocks alive now; never destroyed, since a clock held by another static may go after them.
std::mutex& liveClocksLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::set<AnimTimer*>& liveClocks()
{
    static auto* clocks = new std::set<AnimTimer*>;
    return *clocks;
}

} // namespace

// Stops every clock's thread when the toolkit shuts down: a clock held until the program's statics
// go would otherwise post its ticks into a toolkit that is no longer there.
class AnimClockShutdown : public wxModule
{
public:
    bool OnInit() override { return true; }
    void OnExit() override
    {
        // The clocks stay registered here, and each destructor calls stop() again later, so
        // stopping a thread twice has to be harmless.
        std::lock_guard<std::mutex> hold(liveClocksLock());
        for (AnimTimer* clock : liveClocks())
            clock->thread().stop();
    }

private:
    wxDECLARE_DYNAMIC_CLASS(AnimClockShutdown);
};

wxIMPLEMENT_DYNAMIC_CLASS(AnimClockShutdown, wxModule);

AnimTimerThread::AnimTimerThread()
{
    // The worker only posts this signal; emitting it on the GUI thread is what runs onTick.
    tickSignal_.connect(this, &AnimTimerThread::onTick);
}

AnimTimerThread::~AnimTimerThread()
{
    // Stopped here and not left to the base destructor, because run() uses the locks and the
    // signal of this class.
    stop();
}

void AnimTimerThread::setEvent()
{
    {
        // The flag changes under the lock so that a waiter cannot test it, miss the notification
        // and then go to sleep.
        std::lock_guard<std::mutex> guard(eventLock_);
        eventSet_ = true;
    }
    eventChanged_.notify_all();
}

void AnimTimerThread::resetEvent()
{
    std::lock_guard<std::mutex> guard(eventLock_);
    eventSet_ = false;
}

bool AnimTimerThread::waitEvent(int milliseconds)
{
    // Returns at once when the event is already set, and false on a timeout. Waiting does not
    // clear the event; only resetEvent does.
    std::unique_lock<std::mutex> guard(eventLock_);
    return eventChanged_.wait_for(
        guard, std::chrono::milliseconds(milliseconds), [this] { return eventSet_; });
}

void AnimTimerThread::setPeriod(std::int64_t microseconds)
{
    {
        std::lock_guard<std::mutex> guard(timingLock_);
        // 100-nanosecond units, stored negative (a relative time)
        const std::int64_t product = 10 * microseconds;
        // For example, 41000 µs becomes 410000 units and is stored as -410000; 0 stays 0.
        period_ = product > 0 ? -product : product;
    }
    // Ends a wait for the GUI early, but not a sleep already under way.
    setEvent();
}

void AnimTimerThread::setTickDelegate(const TickDelegate& delegate)
{
    delegate_ = delegate;
    setEvent();
}

void AnimTimerThread::waitTick()
{
    waitEvent(10000);
}

std::int64_t AnimTimerThread::period() const
{
    std::lock_guard<std::mutex> guard(timingLock_);
    return period_;
}

std::int64_t AnimTimerThread::sleepTime() const
{
    std::lock_guard<std::mutex> guard(timingLock_);
    return sleepTime_;
}

void AnimTimerThread::requestStop()
{
    // Ends the wait in run() early; the worker still finishes its sleep before it tests
    // isRunning() again.
    setEvent();
}

void AnimTimerThread::run()
{
    while (isRunning()) {
        std::int64_t sleep;
        {
            std::lock_guard<std::mutex> guard(timingLock_);
            // Converts to whole milliseconds with a minimum of 1: -410000 gives 41, and a period
            // of 0 gives 1.
            if (period_ != sleepTime_)
                sleepTime_ = std::max<std::int64_t>(1, std::llabs(period_) / 10000);
            sleep = sleepTime_;
        }
        // Cleared before the post: if onTick set the event first, a later reset would erase that
        // and the wait would run to its 10-second limit.
        resetEvent();
        MessageDelegateServer::instance().postSignal(tickSignal_.impl());
        waitEvent(10000);
        std::this_thread::sleep_for(std::chrono::milliseconds(sleep));
    }
}

void AnimTimerThread::onTick()
{
    // The delegate may release the last reference to the clock and so delete this thread object;
    // the guard notices that.
    GuardedPtr<AnimTimerThread> self(this);
    if (delegate_)
        delegate_.fn(delegate_.object);
    // Handles up to 100 waiting events before the worker is released, so a fast clock leaves room
    // for input and painting. Any of them may delete this object, hence the test in each round.
    for (int i = 0; i < 100 && self; ++i) {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (!loop || !loop->Pending())
            break;
        loop->Dispatch();
    }
    if (AnimTimerThread* thread = self.get())
        thread->setEvent();
}

AnimTimer::AnimTimer(int framesPerSecond)
    : thread_(std::make_unique<AnimTimerThread>())
    , framesPerSecond_(framesPerSecond)
{
    // Integer division drops the fraction: 1000 / 24 is 41, so 41000 µs. The rate must not be 0.
    thread_->setPeriod(std::int64_t(1000 / rate()) * 1000);
    // Set before start(), so the first tick already finds its delegate.
    thread_->setTickDelegate({ this, [](void* timer) { static_cast<AnimTimer*>(timer)->handleTick(); } });
    thread_->start();
    std::lock_guard<std::mutex> hold(liveClocksLock());
    liveClocks().insert(this);
}

AnimTimer::~AnimTimer()
{
    {
        // Leaves the registry first, so the shutdown module cannot reach a clock that is being
        // destroyed.
        std::lock_guard<std::mutex> hold(liveClocksLock());
        liveClocks().erase(this);
    }
    thread_->stop();
    thread_.reset();
}

namespace {

RefCountedGuardedPtr<AnimTimer> sharedClock(GuardedPtr<AnimTimer>& weak, int framesPerSecond)
{
    // The guarded pointer does not keep the clock alive; once the last client has let go it reads
    // null and a new clock is made.
    if (AnimTimer* timer = weak.get())
        return RefCountedGuardedPtr<AnimTimer>(timer);
    RefCountedGuardedPtr<AnimTimer> timer(new AnimTimer(framesPerSecond));
    weak = timer.get();
    return timer;
}

} // namespace

RefCountedGuardedPtr<AnimTimer> AnimTimer::shared()
{
    static GuardedPtr<AnimTimer> clock;
    return sharedClock(clock, -1);
}

RefCountedGuardedPtr<AnimTimer> AnimTimer::sharedFast()
{
    static GuardedPtr<AnimTimer> clock;
    return sharedClock(clock, 60);
}

void AnimTimer::restoreRate()
{
    // At 24 frames this stores -416660, which the worker turns into 41 ms, the same sleep as the
    // constructor's 41000 µs.
    thread_->setPeriod(1000000 / rate());
}

void AnimTimer::stopTicks()
{
    thread_->setPeriod(0);
}

void AnimTimer::handleTick()
{
    if (activeLoopExiting()) {
        thread_->setPeriod(100000);
        // Remembered so that the first tick after the loop stops exiting restores the rate.
        throttled_ = true;
        return;
    }
    if (throttled_) {
        restoreRate();
        throttled_ = false;
    }
    // Comes last because a slot may drop the last reference and delete this clock.
    tick.emit();
}

} // namespace vork::gui::wx
