// Animation: a step function driven by the shared 24-frame clock over a fixed duration, with the
// progress from 0 to 1 taken from a monotonic millisecond clock (not from the tick count), so a
// slow or fast timer changes only how smooth it looks. A follow-on animation may start at the end.
#pragma once

#include <cstdint>
#include <functional>

#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

namespace vork::gui::wx {

class AnimTimer;

class Animation : public RefCountedGuardedObject
{
public:
    using Step = std::function<void(double progress)>;
    /// The low 32 bits of a millisecond tick; it may wrap.
    using TickSource = std::function<std::uint32_t()>;

    Animation(Step step, std::uint64_t durationMs);
    ~Animation() override;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    /// Takes the shared clock and restarts the progress at 0; nothing while running.
    void start();
    /// Drops the clock where it stands (no final step).
    void stop();
    /// One clock tick: the progress from the elapsed time, 1.0 exactly once the duration has passed
    /// (then the clock is dropped), the step, and at 1.0 the follow-on animation.
    virtual void tick();
    bool isRunning() const;

    void setNext(Animation* next) { next_ = next; }
    double progress() const { return progress_; }
    std::uint64_t duration() const { return duration_; }
    /// Milliseconds, never going back: each reading adds the tick's advance since the last one.
    std::uint64_t clock();

    /// Replaces the process-wide tick source (tests drive time with it); null restores the system's.
    static void setTickSource(TickSource source);

private:
    RefCountedGuardedPtr<AnimTimer> timer_;
    Connection tickConnection_;
    std::uint64_t clock_ = 0;
    bool clockStarted_ = false;
    std::uint64_t startTime_ = 0;
    std::uint64_t duration_;
    double progress_ = 0.0;
    Step step_;
    GuardedPtr<Animation> next_;
};

} // namespace vork::gui::wx
