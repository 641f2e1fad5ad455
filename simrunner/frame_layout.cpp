// Geometry of the shared frame block and its spin lock.
#include "simrunner/frame_layout.h"

#include <atomic>
#include <stdexcept>
#include <thread>

namespace simrunner {
namespace {

// Adding 7 and clearing the low three bits gives the next multiple of 8: 52 becomes 56, and 56
// stays 56.
std::uint64_t roundUp8(std::uint64_t value)
{
    return (value + 7) & ~std::uint64_t(7);
}

// The atomic view works on the word inside the block itself, so every program that maps the block
// contends for the same four bytes.
std::atomic_ref<std::uint32_t> lockWord(std::uint8_t* block)
{
    return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(block + frame::kLockOffset));
}

void pause(int spins)
{
    if (spins < 16) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    } else if (spins < 64) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

} // namespace

// The width limit keeps the stride within 16 bits, as 4 * 16383 is 65532. For 100 x 50 with 3
// buttons, stride is 400, bufferArea 20016, tableArea 56 (52 rounded up) and blockSize 40 + 40032
// + 56 = 40128.
FrameGeometry FrameGeometry::compute(std::uint32_t width, std::uint32_t height, std::size_t buttons)
{
    if (width > 16383 || height > 65535)
        throw std::runtime_error("Display frame too large for the shared frame memory");
    FrameGeometry g;
    g.width = width;
    g.height = height;
    g.stride = 4 * width;
    g.bufferArea = roundUp8(16 + std::uint64_t(g.stride) * height);
    g.tableArea = roundUp8(16 + 12 * std::uint64_t(buttons));
    g.blockSize = 40 + 2 * g.bufferArea + g.tableArea;
    return g;
}

bool lockFrameBlock(std::uint8_t* block, std::chrono::milliseconds limit)
{
    auto word = lockWord(block);
    const auto start = std::chrono::steady_clock::now();
    for (int spins = 0;; ++spins) {
        // Reset on each pass, because a failed exchange overwrites it with the value it found.
        std::uint32_t expected = 0;
        if (word.compare_exchange_weak(expected, 1, std::memory_order_acquire))
            return true;
        // The clock is read on every 16th attempt only, so even a limit of zero makes 16 attempts
        // first.
        if (limit.count() >= 0 && (spins & 15) == 15 && std::chrono::steady_clock::now() - start >= limit)
            return false;
        pause(spins);
    }
}

void unlockFrameBlock(std::uint8_t* block)
{
    // Release pairs with the acquire in lockFrameBlock(): the next holder sees everything written
    // under the lock.
    lockWord(block).store(0, std::memory_order_release);
}

std::uint16_t frameU16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t frameU32(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

std::int64_t frameI64(const std::uint8_t* at)
{
    std::uint64_t v = 0;
    // Going from the highest byte down leaves at[0] in the lowest eight bits.
    for (int i = 7; i >= 0; --i)
        v = v << 8 | at[i];
    return static_cast<std::int64_t>(v);
}

} // namespace simrunner
