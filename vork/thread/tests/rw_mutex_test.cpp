// Reader/writer lock: recursion refused with its exception, 32 readers, writers exclusive.
#include "vork/thread/rw_mutex.h"

#include "vork/base/exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Drives the reader/writer lock through refused recursion, upgrade, the limit on readers and mixed
// contention. Refusals are checked by exception text, which names the calling thread, so
// expectedMessage() has to run on the thread that was refused. After a refusal or an upgrade the
// tests look at writer() and isHeldByCurrentThread() to see that the lock's records match what is
// really held.
std::string expectedMessage()
{
    char text[64];
    std::snprintf(text, sizeof text, "Recursive lock of RwMutex in thread 0x%08X", vork::currentThreadId());
    return text;
}

TEST(RwMutex, SecondAcquisitionByOneThreadThrows)
{
    struct Case
    {
        const char* name;
        std::function<void(vork::RwMutex&)> first;
        std::function<void(vork::RwMutex&)> second;
        // Undoes first, not second, because the second acquisition is refused and leaves nothing
        // to release.
        std::function<void(vork::RwMutex&)> release;
    };
    auto shared = [](vork::RwMutex& m) { m.lockShared(); };
    auto exclusive = [](vork::RwMutex& m) { m.lockExclusive(); };
    auto unlockShared = [](vork::RwMutex& m) { m.unlockShared(); };
    auto unlockExclusive = [](vork::RwMutex& m) { m.unlockExclusive(); };
    const Case cases[] = {
        { "shared then shared", shared, shared, unlockShared },
        { "shared then exclusive", shared, exclusive, unlockShared },
        { "exclusive then shared", exclusive, shared, unlockExclusive },
        { "exclusive then exclusive", exclusive, exclusive, unlockExclusive },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vork::RwMutex m;
        c.first(m);
        try {
            c.second(m);
            ADD_FAILURE() << "no exception";
        } catch (const vork::RwMutexRecursiveLockException& e) {
            EXPECT_EQ(std::string(e.what()), expectedMessage());
        }
        // The refusal must not cost the thread the hold it already had.
        EXPECT_TRUE(m.isHeldByCurrentThread());
        c.release(m);
        EXPECT_FALSE(m.isHeldByCurrentThread());
        // the refused attempt left nothing behind: another thread gets the lock exclusively
        std::thread([&] {
            vork::RwMutexExclusiveGuard guard(m);
            EXPECT_EQ(m.writer(), vork::currentThreadId());
        }).join();
        EXPECT_EQ(m.writer(), 0u);
    }
}

TEST(RwMutex, UpgradeTurnsASharedHoldIntoTheExclusiveOne)
{
    vork::RwMutex m;
    {
        vork::RwMutexSharedGuard guard(m);
        guard.upgrade();
        EXPECT_TRUE(guard.upgraded());
        EXPECT_EQ(m.writer(), vork::currentThreadId());
        // After the upgrade the thread holds the lock exclusively, so a shared request is still
        // recursion.
        EXPECT_THROW(m.lockShared(), vork::RwMutexRecursiveLockException);
    }
    // The guard was built for a shared hold, yet it must release the exclusive one it ended up
    // with.
    EXPECT_EQ(m.writer(), 0u);
    EXPECT_FALSE(m.isHeldByCurrentThread());
}

TEST(RwMutex, ThirtyTwoReadersShareItAndTheNextOneWaits)
{
    vork::RwMutex m;
    std::atomic<int> inside { 0 };
    std::atomic<bool> release { false };
    std::vector<std::thread> readers;
    for (int i = 0; i < vork::RwMutex::kMaxHolders; ++i)
        readers.emplace_back([&] {
            vork::RwMutexSharedGuard guard(m);
            ++inside;
            while (!release)
                std::this_thread::sleep_for(1ms);
        });
    // Waits until all readers are inside together; none leaves before release is set. If the lock
    // admitted fewer than kMaxHolders, this loop would not end.
    while (inside.load() < vork::RwMutex::kMaxHolders)
        std::this_thread::sleep_for(1ms);

    std::atomic<bool> extraIn { false };
    std::thread extra([&] {
        vork::RwMutexSharedGuard guard(m);
        extraIn = true;
    });
    // Gives the extra reader time to get in if the lock would let it. It can only enter once
    // release lets a reader go.
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(extraIn.load());
    release = true;
    for (auto& r : readers)
        r.join();
    extra.join();
    EXPECT_TRUE(extraIn.load());
}

TEST(RwMutex, WritersExcludeReadersAndEachOther)
{
    vork::RwMutex m;
    // Plain longs on purpose: only the lock protects them, and they are equal whenever no writer
    // is inside.
    long a = 0, b = 0;
    std::atomic<int> torn { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                vork::RwMutexExclusiveGuard guard(m);
                ++a;
                // Yields while a is one ahead of b, giving a wrongly admitted reader a better
                // chance to see the difference.
                std::this_thread::yield();
                ++b;
            }
        });
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                vork::RwMutexSharedGuard guard(m);
                if (a != b)
                    ++torn;
                // True for i = 0, 50, 100, 150, 200 and 250, so each of the three readers upgrades
                // 6 times.
                if (i % 50 == 0) {
                    guard.upgrade();
                    ++a;
                    ++b;
                }
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(torn.load(), 0);
    // 3 writers times 300 rounds, plus 3 readers times 6 upgrades.
    EXPECT_EQ(a, 900 + 18);
    EXPECT_EQ(a, b);
    EXPECT_EQ(m.writer(), 0u);
}

} // namespace
