// The simulation clock of the run loop: the system's 32-bit millisecond counter extended to 64 bits,
// and the number of firmware ticks each pass makes.
#pragma once

#include <cstdint>
#include <functional>

namespace simrunner {

/// Milliseconds of CLOCK_MONOTONIC, low 32 bits (wraps after about 49.7 days).
std::uint32_t monotonicMilliseconds();

class SimulationClock
{
public:
    using Counter = std::function<std::uint32_t()>;
    static constexpr std::uint32_t kMaxTicksPerPass = 20;

    /// Starts at the counter's current value.
    explicit SimulationClock(Counter counter);

    /// Reads the counter and adds the difference to the low 32 bits (with wrap-around) to the clock.
    std::uint64_t advance();
    /// Advances and makes the next pass count from now.
    void restart();
    /// Advances and returns the ticks of one pass: the milliseconds since the previous pass, at most
    /// kMaxTicksPerPass (the rest is dropped).
    std::uint32_t nextPass();
    std::uint64_t now() const { return tickClock_; }

private:
    Counter counter_;
    std::uint64_t tickClock_;
    std::uint64_t lastTick_;
};

} // namespace simrunner
