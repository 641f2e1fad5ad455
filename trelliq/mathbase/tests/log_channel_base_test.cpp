// The channel base: publishing descriptors copy-on-write, readers keeping their snapshot, and the
// channel lock's order check against the data source's lock; run with several threads.
#include "trelliq/mathbase/log_channel_base.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "vork/base/exception.h"
#include "vork/thread/rw_mutex.h"

namespace {

using zdm::LogChannelBase;
using zdm::LogChannelInfo;

// Checks that a channel replaces its descriptor instead of editing it, and that its lock must be
// taken before the source's lock. makeChannel builds each channel, with an order lock only where
// lock ordering is tested. The tests then compare snapshots taken through info() with what the
// channel holds after a publish, on one thread and finally with readers and writers running
// together.
vork::RCPtr<LogChannelBase> makeChannel(const vork::RwMutex* order = nullptr)
{
    zdm::LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = "Speed";
    return vork::RCPtr<LogChannelBase>(new LogChannelBase(info, order));
}

TEST(LogChannelBase, SetSourceTextsPublishesEveryTime)
{
    auto channel = makeChannel();
    const zdm::LogChannelInfoConstPtr first = channel->info();
    EXPECT_EQ(channel->channelId(), first->guid);
    EXPECT_EQ(channel->infoRevision(), 0u);
    EXPECT_TRUE(channel->setSourceTexts("a", "b"));
    EXPECT_EQ(channel->infoRevision(), 1u);
    // The same texts again return false, yet the revision still moves on: the result tells whether
    // the texts changed, not whether something was published.
    EXPECT_FALSE(channel->setSourceTexts("a", "b"));
    EXPECT_EQ(channel->infoRevision(), 2u);
    // The reader's snapshot is unchanged; the channel holds a new one.
    EXPECT_TRUE(first->sourceTexts()[2].empty());
    EXPECT_EQ(channel->info()->sourceTexts()[2], vork::String("a"));
    EXPECT_NE(channel->info(), first);
    EXPECT_EQ(channel->info()->guid, first->guid);
}

TEST(LogChannelBase, LockOrderAgainstTheSourceLock)
{
    vork::RwMutex sourceLock;
    auto channel = makeChannel(&sourceLock);
    {
        // Channel lock first, then the source's: allowed, and the channel lock is recursive.
        zdm::LogChannelLock outer(*channel);
        zdm::LogChannelLock inner(*channel);
        vork::RwMutexExclusiveGuard source(sourceLock);
    }
    // The inner block has released its guard by now. This time the source lock is held exclusively
    // before the channel lock is requested, which is the forbidden order.
    vork::RwMutexExclusiveGuard source(sourceLock);
    try {
        channel->setSourceTexts("x", "y");
        FAIL();
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), vork::String("Lock ordering violation"));
    }
    EXPECT_EQ(channel->infoRevision(), 0u); // nothing was copied
    // The throw must leave the channel lock free, or the next user of the channel would block.
    EXPECT_FALSE(channel->isLockedByCurrentThread());
}

TEST(LogChannelBase, SharedHoldOfTheSourceLockIsNoViolation)
{
    vork::RwMutex sourceLock;
    auto channel = makeChannel(&sourceLock);
    vork::RwMutexSharedGuard shared(sourceLock);
    EXPECT_NO_THROW(channel->setSourceTexts("x", "y"));
}

TEST(LogChannelBase, ReadersKeepTheirSnapshotWhileWritersPublish)
{
    auto channel = makeChannel();
    std::atomic<bool> stop { false };
    std::atomic<int> torn { 0 };
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (!stop.load()) {
                const zdm::LogChannelInfoConstPtr info = channel->info();
                // A snapshot is never changed: its two fields always agree.
                const std::int64_t count = info->sampleCount;
                if (info->displayMaximum != double(count) || info->sampleCount != count)
                    torn.fetch_add(1);
            }
        });
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                // The lock spans reading, copying and publishing. Without it both writers could
                // copy the same snapshot and one increment would be lost.
                zdm::LogChannelLock guard(*channel);
                zdm::LogChannelInfoPtr copy = channel->info()->cloneDeep();
                copy->sampleCount += 1;
                copy->displayMaximum = double(copy->sampleCount);
                channel->setInfo(copy);
            }
        });
    for (auto& t : writers)
        t.join();
    // Readers loop until this flag is set, so it has to come after the writers are joined and
    // before the readers are.
    stop.store(true);
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(torn.load(), 0);
    // Two writers with 2000 rounds each make 4000 increments and as many publishes.
    EXPECT_EQ(channel->info()->sampleCount, 4000);
    EXPECT_EQ(channel->infoRevision(), 4000u);
}

} // namespace
