// The run loop's millisecond clock.
#include "simrunner/sim_clock.h"

#include <algorithm>
#include <ctime>

namespace simrunner {

std::uint32_t monotonicMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms = std::uint64_t(now.tv_sec) * 1000 + std::uint64_t(now.tv_nsec) / 1000000;
    return static_cast<std::uint32_t>(ms);
}

SimulationClock::SimulationClock(Counter counter)
    : counter_(std::move(counter))
    , tickClock_(counter_())
    , lastTick_(tickClock_)
{
}

std::uint64_t SimulationClock::advance()
{
    const std::uint32_t counter = counter_();
    // The unsigned 32-bit subtraction gives the right step across a wrap: with the low half at
    // 0xFFFFFFF0 and a counter of 0x10, it is 0x20, and the addition carries into the upper half.
    const std::uint32_t difference = counter - static_cast<std::uint32_t>(tickClock_);
    tickClock_ += difference;
    return tickClock_;
}

void SimulationClock::restart()
{
    lastTick_ = advance();
}

std::uint32_t SimulationClock::nextPass()
{
    const std::uint64_t now = advance();
    const std::uint64_t elapsed = now - lastTick_;
    // Set to now, not to the capped end, so a 50 ms gap gives 20 ticks and the other 30 never come
    // back later.
    lastTick_ = now;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(elapsed, kMaxTicksPerPass));
}

} // namespace simrunner
