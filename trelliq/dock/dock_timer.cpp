/*
 * Supplies the docking windows' timers through a replaceable factory, and a hand-driven clock that
 * replaces it. makeDockTimer asks the factory in force at that moment, so a later change leaves
 * timers already made as they are. A timer of the manual clock lists its entry with the clock, and
 * advance() fires the entries in order of due time.
 */
#include "trelliq/dock/dock_timer.h"

#include <wx/timer.h>

#include <algorithm>
#include <vector>

namespace {

class WxDockTimer : public DockTimer, private wxTimer
{
public:
    explicit WxDockTimer(std::function<void()> fire) : fire_(std::move(fire)) { }
    ~WxDockTimer() override { wxTimer::Stop(); }
    void start(int milliseconds, bool oneShot) override { wxTimer::Start(milliseconds, oneShot); }
    void stop() override { wxTimer::Stop(); }
    bool isRunning() const override { return wxTimer::IsRunning(); }

private:
    void Notify() override
    {
        // A copy is called, because fire may destroy this timer and fire_ with it.
        auto fire = fire_;
        fire();
    }
    std::function<void()> fire_;
};

DockTimerFactory& factory()
{
    static DockTimerFactory f;
    return f;
}

} // namespace

std::unique_ptr<DockTimer> makeDockTimer(std::function<void()> fire)
{
    if (factory())
        return factory()(std::move(fire));
    return std::make_unique<WxDockTimer>(std::move(fire));
}

void setDockTimerFactory(DockTimerFactory f)
{
    factory() = std::move(f);
}

struct ManualDockClock::Entry
{
    std::function<void()> fire;
    long long due = 0;
    int period = 0;
    bool oneShot = true;
    bool running = false;
};

class ManualDockClock::Timer : public DockTimer
{
public:
    Timer(ManualDockClock* clock, std::function<void()> fire) : clock_(clock), list_(clock->timers_)
    {
        entry_.fire = std::move(fire);
        list_->push_back(&entry_);
    }
    ~Timer() override { list_->erase(std::remove(list_->begin(), list_->end(), &entry_), list_->end()); }
    void start(int ms, bool oneShot) override
    {
        // At least 1, or a repeating timer would stay due at the same moment and advance() would
        // never end.
        entry_.period = std::max(ms, 1);
        entry_.oneShot = oneShot;
        entry_.due = clock_->now_ + entry_.period;
        entry_.running = true;
    }
    void stop() override { entry_.running = false; }
    bool isRunning() const override { return entry_.running; }

private:
    ManualDockClock* clock_;
    // Shared with the clock, so the destructor can still erase its entry when the timer outlives
    // the clock.
    std::shared_ptr<std::vector<Entry*>> list_;
    Entry entry_;
};

ManualDockClock::ManualDockClock() : timers_(std::make_shared<std::vector<Entry*>>())
{
    setDockTimerFactory([this](std::function<void()> fire) { return std::make_unique<Timer>(this, std::move(fire)); });
}

ManualDockClock::~ManualDockClock()
{
    setDockTimerFactory(nullptr);
}

void ManualDockClock::advance(int milliseconds)
{
    const long long end = now_ + milliseconds;
    while (true) {
        // the earliest due timer fires next; timers may be made or destroyed by a firing
        Entry* next = nullptr;
        for (Entry* e : *timers_)
            if (e->running && e->due <= end && (!next || e->due < next->due))
                next = e;
        if (!next)
            break;
        // Time and entry are settled before the call, so a start() or stop() inside fire has the
        // last word. With a period of 10 started at 0, advance(25) fires at 10 and 20 and leaves
        // the entry due at 30.
        now_ = next->due;
        if (next->oneShot)
            next->running = false;
        else
            next->due += next->period;
        auto fire = next->fire;
        fire();
    }
    now_ = end;
}
