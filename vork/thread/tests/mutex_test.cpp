// Recursive mutex: owner and depth bookkeeping, exclusion under contention.
#include "vork/thread/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Checks the recursive mutex through its owner() and lockCount() bookkeeping as well as through
// real contention. Questions about other threads are asked from a short-lived std::thread that is
// joined at once, so its results can be read from plain locals afterwards.
TEST(Mutex, OwnerIsClearedOnlyByTheOutermostUnlock)
{
    vork::Mutex m;
    EXPECT_EQ(m.owner(), 0u);
    for (int depth = 1; depth <= 3; ++depth) {
        m.lock();
        EXPECT_EQ(m.owner(), vork::currentThreadId());
        EXPECT_EQ(m.lockCount(), depth);
    }
    // Both start at values that fail the checks below, so the thread must really have written
    // them.
    std::uint32_t seenByOther = 0;
    bool otherHolds = true;
    std::thread([&] {
        seenByOther = m.owner();
        otherHolds = m.isHeldByCurrentThread();
    }).join();
    EXPECT_EQ(seenByOther, vork::currentThreadId());
    EXPECT_FALSE(otherHolds);
    m.unlock();
    m.unlock();
    EXPECT_EQ(m.owner(), vork::currentThreadId());
    m.unlock();
    EXPECT_EQ(m.owner(), 0u);
    EXPECT_EQ(m.lockCount(), 0);
}

TEST(Mutex, LockerReleasesOnException)
{
    vork::Mutex m;
    try {
        vork::MutexLocker outer(m);
        vork::MutexLocker inner(m);
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(m.owner(), 0u);
    // Needs another thread: this one could lock again even if a level had leaked, whereas the
    // other would block.
    std::thread([&] { vork::MutexLocker again(m); }).join();
}

TEST(Mutex, ExcludesOtherThreadsAndKeepsBookkeepingConsistent)
{
    vork::Mutex m;
    long counter = 0;
    std::atomic<int> wrongOwner { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                vork::MutexLocker outer(m);
                vork::MutexLocker inner(m);
                // Two lockers on one thread must give a depth of exactly 2, whatever the other
                // threads are doing.
                if (m.owner() != vork::currentThreadId() || m.lockCount() != 2)
                    ++wrongOwner;
                ++counter;
            }
        });
    for (auto& t : threads)
        t.join();
    // 4 threads times 300 rounds. The counter is a plain long, so failed exclusion could lose
    // increments.
    EXPECT_EQ(counter, 1200);
    EXPECT_EQ(wrongOwner.load(), 0);
    EXPECT_EQ(m.owner(), 0u);
}

TEST(Mutex, ThreadIdsDifferPerThreadAndAreNotZero)
{
    std::uint32_t other = 0;
    std::thread([&] { other = vork::currentThreadId(); }).join();
    EXPECT_NE(vork::currentThreadId(), 0u);
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, vork::currentThreadId());
}

} // namespace
