// The clock-driven animation.
#include "vork/gui/animation.h"

#include <chrono>

#include "vork/gui/anim_timer.h"

namespace vork::gui::wx {

namespace {

Animation::TickSource& tickSource()
{
    static Animation::TickSource source;
    return source;
}

std::uint32_t systemTick()
{
    // An empty source means the steady clock is read.
    if (const Animation::TickSource& source = tickSource())
        return source();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

void Animation::setTickSource(TickSource source)
{
    tickSource() = std::move(source);
}

Animation::Animation(Step step, std::uint64_t durationMs)
    : duration_(durationMs)
    , step_(std::move(step))
{
}

Animation::~Animation()
{
    stop();
}

std::uint64_t Animation::clock()
{
    const std::uint32_t now = systemTick();
    if (!clockStarted_) {
        clock_ = now;
        clockStarted_ = true;
        return clock_;
    }
    // The unsigned 32-bit difference survives a wrap: from 0xFFFFFFF0 to 0x10 it is 0x20, so the
    // 64-bit clock moves on by 32 ms.
    clock_ += static_cast<std::uint32_t>(now - static_cast<std::uint32_t>(clock_));
    return clock_;
}

bool Animation::isRunning() const
{
    return timer_.get() != nullptr;
}

void Animation::start()
{
    if (isRunning())
        return;
    timer_ = AnimTimer::addClient();
    if (AnimTimer* timer = timer_.get())
        tickConnection_ = timer->tick.connect(this, [this] { tick(); });
    startTime_ = clock();
    progress_ = 0.0;
}

void Animation::stop()
{
    // Disconnected first, since dropping the reference may delete the clock.
    tickConnection_.disconnect();
    timer_ = nullptr;
}

void Animation::tick()
{
    // The step may delete this animation, so the members are read again only if the guard is still
    // live.
    GuardedPtr<Animation> self(this);
    // At the end the clock is dropped before the step runs; isRunning() is then false, so the
    // final 1.0 is not recomputed below and the step may call start() again.
    if (clock() - startTime_ >= duration_) {
        progress_ = 1.0;
        if (isRunning())
            stop();
    }
    if (step_) {
        if (isRunning())
            progress_ = static_cast<double>(clock() - startTime_) / static_cast<double>(duration_);
        step_(progress_);
    }
    if (!self.isLive())
        return;
    if (Animation* next = next_.get(); next && progress_ == 1.0)
        next->start();
}

} // namespace vork::gui::wx
