// Reader/writer lock for at most 32 concurrent readers that refuses recursive use by one thread.
#pragma once

#include "vork/thread/mutex.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <semaphore>

namespace vork {

/// Shared holds take one of 32 units, an exclusive hold takes all 32 under the writer lock. Every
/// acquisition by a thread that already holds the lock (shared or exclusive) throws
/// vork::RwMutexRecursiveLockException "Recursive lock of RwMutex in thread 0x%0" instead of
/// dead-locking.
class RwMutex
{
public:
    static constexpr int kMaxHolders = 32;

    RwMutex() = default;
    RwMutex(const RwMutex&) = delete;
    RwMutex& operator=(const RwMutex&) = delete;

    void lockShared();
    void unlockShared();
    void lockExclusive();
    void unlockExclusive();
    /// Turns the caller's shared hold into an exclusive one. Not atomic: another writer may run
    /// between releasing the shared hold and taking the exclusive one.
    void upgradeShared();

    /// Id of the thread holding the lock exclusively, 0 when none.
    std::uint32_t writer() const noexcept { return writer_.owner(); }
    /// Whether the calling thread holds the lock (shared or exclusive).
    bool isHeldByCurrentThread() const noexcept;

private:
    void checkNotHeld(std::uint32_t id) const;
    void claimSlot(std::uint32_t id) noexcept;
    bool releaseSlot(std::uint32_t id) noexcept;
    void takeAllUnits();

    std::counting_semaphore<kMaxHolders> units_ { kMaxHolders };
    Mutex writer_;
    std::array<std::atomic<std::uint32_t>, kMaxHolders> slots_ {};
};

/// Holds an RwMutex shared for its lifetime; remembers an upgrade and releases accordingly.
class RwMutexSharedGuard
{
public:
    explicit RwMutexSharedGuard(RwMutex& mutex)
        : mutex_(mutex)
    {
        mutex_.lockShared();
    }
    ~RwMutexSharedGuard()
    {
        if (upgraded_)
            mutex_.unlockExclusive();
        else
            mutex_.unlockShared();
    }
    void upgrade()
    {
        if (!upgraded_) {
            mutex_.upgradeShared();
            upgraded_ = true;
        }
    }
    bool upgraded() const noexcept { return upgraded_; }
    RwMutexSharedGuard(const RwMutexSharedGuard&) = delete;
    RwMutexSharedGuard& operator=(const RwMutexSharedGuard&) = delete;

private:
    RwMutex& mutex_;
    bool upgraded_ = false;
};

/// Holds an RwMutex exclusively for its lifetime.
class RwMutexExclusiveGuard
{
public:
    explicit RwMutexExclusiveGuard(RwMutex& mutex)
        : mutex_(mutex)
    {
        mutex_.lockExclusive();
    }
    ~RwMutexExclusiveGuard() { mutex_.unlockExclusive(); }
    RwMutexExclusiveGuard(const RwMutexExclusiveGuard&) = delete;
    RwMutexExclusiveGuard& operator=(const RwMutexExclusiveGuard&) = delete;

private:
    RwMutex& mutex_;
};

} // namespace vork
