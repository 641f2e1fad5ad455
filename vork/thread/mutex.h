// Recursive mutex that records its owner thread and depth, and its scoped locker.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace vork {

/// The calling thread's system id (never 0).
std::uint32_t currentThreadId() noexcept;

/// Recursive lock; the owner may lock again any number of times, each lock needing its unlock.
/// owner() is readable from any thread, so a thread can learn whether it holds the lock itself.
class Mutex
{
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    void unlock();

    /// Id of the holding thread, 0 when free.
    std::uint32_t owner() const noexcept { return owner_.load(std::memory_order_relaxed); }
    /// How many times the owner holds the lock (meaningful to the owner only).
    int lockCount() const noexcept { return count_; }
    bool isHeldByCurrentThread() const noexcept { return owner() == currentThreadId(); }

private:
    std::recursive_mutex section_;
    std::atomic<std::uint32_t> owner_ { 0 };
    int count_ = 0;
};

/// Locks a Mutex for its own lifetime, so an exception never leaves it held.
class MutexLocker
{
public:
    explicit MutexLocker(Mutex& mutex)
        : mutex_(mutex)
    {
        mutex_.lock();
    }
    ~MutexLocker() { mutex_.unlock(); }
    MutexLocker(const MutexLocker&) = delete;
    MutexLocker& operator=(const MutexLocker&) = delete;

private:
    Mutex& mutex_;
};

} // namespace vork
