// Timers of the docking windows (auto-hide hover and close delays, slide ticks) behind one factory,
// so that tests drive them with a clock of their own.
#pragma once

#include <functional>
#include <memory>

class DockTimer
{
public:
    virtual ~DockTimer() = default;
    virtual void start(int milliseconds, bool oneShot) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

using DockTimerFactory = std::function<std::unique_ptr<DockTimer>(std::function<void()> fire)>;

/// A timer that calls fire on the GUI thread (the toolkit's timer unless a factory is set).
std::unique_ptr<DockTimer> makeDockTimer(std::function<void()> fire);
/// Replaces the factory (null restores the toolkit's timers).
void setDockTimerFactory(DockTimerFactory factory);

/// A clock for tests: timers made while it lives fire only when advance() passes their time.
class ManualDockClock
{
public:
    ManualDockClock();
    ~ManualDockClock();
    void advance(int milliseconds);
    long long now() const { return now_; }

private:
    struct Entry;
    class Timer;
    long long now_ = 0;
    std::shared_ptr<std::vector<Entry*>> timers_;
};
