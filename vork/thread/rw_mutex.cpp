// Reader/writer lock over a 32-unit semaphore, a writer lock and a table of holder thread ids.
#include "vork/thread/rw_mutex.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"

#include <thread>

namespace vork {

// Tracks holders by pairing semaphore units with a slot that carries the holder's thread id. The
// id is entered after the units are obtained and removed before they go back, so a thread that has
// just got a unit can find a free slot. The same ids let a lock call detect recursion before it
// blocks.
bool RwMutex::isHeldByCurrentThread() const noexcept
{
    const std::uint32_t id = currentThreadId();
    for (const auto& slot : slots_)
        if (slot.load() == id)
            return true;
    return false;
}

void RwMutex::checkNotHeld(std::uint32_t id) const
{
    for (const auto& slot : slots_)
        if (slot.load() == id)
            throw RwMutexRecursiveLockException(
                FormatArgs("Recursive lock of RwMutex in thread 0x%0").argNumber(id, 8, 16, L'0').str());
}

void RwMutex::claimSlot(std::uint32_t id) noexcept
{
    // a free slot exists while we hold a unit; keep scanning until the exchange succeeds
    for (;;) {
        for (auto& slot : slots_) {
            // A failed exchange overwrites expected, so it is reset to 0 for each slot.
            std::uint32_t expected = 0;
            if (slot.compare_exchange_strong(expected, id))
                return;
        }
        std::this_thread::yield();
    }
}

bool RwMutex::releaseSlot(std::uint32_t id) noexcept
{
    for (auto& slot : slots_) {
        std::uint32_t expected = id;
        if (slot.compare_exchange_strong(expected, 0))
            return true;
    }
    return false;
}

void RwMutex::takeAllUnits()
{
    // Callers hold the writer lock; otherwise two writers with 16 units each would wait for each
    // other forever.
    for (int i = 0; i < kMaxHolders; ++i)
        units_.acquire();
}

void RwMutex::lockShared()
{
    const std::uint32_t id = currentThreadId();
    checkNotHeld(id);
    units_.acquire();
    claimSlot(id);
}

void RwMutex::unlockShared()
{
    // An unlock by a thread without a slot returns no unit, which keeps the total at 32.
    if (releaseSlot(currentThreadId()))
        units_.release();
}

void RwMutex::lockExclusive()
{
    const std::uint32_t id = currentThreadId();
    checkNotHeld(id);
    writer_.lock();
    takeAllUnits();
    claimSlot(id);
}

void RwMutex::unlockExclusive()
{
    if (!releaseSlot(currentThreadId()))
        return; // not held by this thread
    units_.release(kMaxHolders);
    writer_.unlock();
}

void RwMutex::upgradeShared()
{
    const std::uint32_t id = currentThreadId();
    // The caller's own unit goes back first, or takeAllUnits() would wait for it forever.
    if (releaseSlot(id))
        units_.release();
    writer_.lock();
    takeAllUnits();
    claimSlot(id);
}

} // namespace vork
