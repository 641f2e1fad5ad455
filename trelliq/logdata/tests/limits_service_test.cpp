// The task progress registry and the limits calculation service: a background scan's limits,
// envelope and cache file, cancelling and requeueing a channel being computed, channels in use first,
// a configured range, and a failure inside a task (a full temporary folder) that ends the task without
// publishing while the thread stays usable. Built also with ThreadSanitizer.
#include "trelliq/logdata/limits_service.h"
#include "trelliq/logdata/log_statics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "testing/testsupport.h"
#include "trelliq/logdata/channel_cache_paths.h"
#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/memory_source.h"
#include "trelliq/logdata/sample_block.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"

namespace {

using namespace zdm;

// --- the process-wide objects

TEST(LogStatics, BuiltOnceAndSharedByTheProcess)
{
    // The first call may build the process-wide objects or find them already there; the second has
    // to keep them, so the address taken between the two stays the same.
    buildLogStatics();
    LimitsService& service = LimitsService::instance();
    buildLogStatics();
    EXPECT_EQ(&LimitsService::instance(), &service);
    EXPECT_EQ(&service.registry(), &TaskProgressHandler::instance());
}

// --- the registry

TEST(TaskProgress, IdsVersionsAndProgress)
{
    // A registry of its own keeps ids and versions apart from the process-wide one; the versions
    // are still compared with a start value rather than with fixed numbers.
    TaskProgressHandler registry;
    const std::uint32_t list = registry.listVersion();
    const vork::RCPtr<TaskProgressInfo> a = registry.addTask("a");
    const vork::RCPtr<TaskProgressInfo> b = registry.addTask("b");
    EXPECT_EQ(b->id, a->id + 1);
    EXPECT_EQ(registry.listVersion(), list + 2);
    // -1 marks a task whose progress is not known yet, which keeps it apart from 0, nothing done.
    EXPECT_EQ(a->progress.load(), -1);
    EXPECT_EQ(a->title, vork::String("a"));

    const struct
    {
        double fraction;
        // Progress is kept in thousandths and cut off, not rounded: 0.2505 gives 250. A negative
        // fraction becomes -1, and values above 1 pass through, so 1.5 is 1500.
        std::int32_t stored;
    } cases[] = { { 0.2505, 250 }, { -0.5, -1 }, { 1.0, 1000 }, { 1.5, 1500 }, { 0.0, 0 } };
    for (const auto& c : cases) {
        const std::uint32_t progress = registry.progressVersion();
        registry.setProgress(a.get(), c.fraction);
        EXPECT_EQ(a->progress.load(), c.stored) << c.fraction;
        EXPECT_EQ(registry.progressVersion(), progress + 1);
    }

    // An entry that is not listed: the list stays, its version counts.
    vork::RCPtr<TaskProgressInfo> stranger(new TaskProgressInfo("x", 99));
    const std::uint32_t before = registry.listVersion();
    registry.removeTask(stranger.get());
    EXPECT_EQ(registry.tasks().size(), 2u);
    EXPECT_EQ(registry.listVersion(), before + 1);
    registry.removeTask(nullptr);
    EXPECT_EQ(registry.listVersion(), before + 1);
}

TEST(TaskProgress, HoldersKeepTheirTaskListed)
{
    TaskProgressHandler registry;
    {
        // The entry counts its holders. A copy raises the count to 2, a holder that goes lowers
        // it, and the last one takes the task off the list. The registry is declared first because
        // holders still reach it while they are destroyed.
        TaskHolder first(registry.addTask("scan"), &registry);
        {
            TaskHolder second(first);
            EXPECT_EQ(first.entry()->users.load(), 2);
        }
        ASSERT_EQ(registry.tasks().size(), 1u) << "one holder left";
        EXPECT_EQ(registry.tasks()[0]->title, vork::String("scan"));
    }
    EXPECT_TRUE(registry.tasks().empty());
}

TEST(TaskProgress, AnAssignedHolderLetsGoOfItsOldTask)
{
    TaskProgressHandler registry;
    TaskHolder scan(registry.addTask("scan"), &registry);
    TaskHolder load(registry.addTask("load"), &registry);
    const TaskHolder& same = scan;
    // Both sides are the same holder. Letting go of the old entry before taking the new one would
    // bring the count to 0 and delist the task here.
    scan = same;
    EXPECT_EQ(scan.entry()->users.load(), 1) << "assigned to itself";
    ASSERT_EQ(registry.tasks().size(), 2u);

    scan = load;
    EXPECT_EQ(scan.entry(), load.entry());
    EXPECT_EQ(load.entry()->users.load(), 2);
    ASSERT_EQ(registry.tasks().size(), 1u) << "the scan had no other holder";
    EXPECT_EQ(registry.tasks()[0]->title, vork::String("load"));

    // An empty holder on the right lets go without taking anything on, so the load task stays
    // listed until its second holder is emptied too.
    const TaskHolder none;
    scan = none;
    EXPECT_EQ(scan.entry(), nullptr);
    EXPECT_EQ(load.entry()->users.load(), 1);
    EXPECT_EQ(registry.tasks().size(), 1u);
    load = none;
    EXPECT_TRUE(registry.tasks().empty());
}

// --- the service

/// A fixed-rate channel of value i at sample i, whose reads wait at a gate while it is closed.
class GatedChannel : public LogChannel
{
public:
    // The description comes from a static function because it is needed for the base constructor,
    // before the gate's own members exist.
    GatedChannel(LogDataSource* source, std::int64_t count, bool inUse = false)
        : LogChannel(makeInfo(count, inUse), source)
    {
    }

    static LogChannelInfoConstPtr makeInfo(std::int64_t count, bool inUse)
    {
        LogChannelInfoPtr info = LogChannelInfo::create();
        // The name ends up in the task title, "Calculate Limits: gated", which several tests
        // search for.
        info->name = inUse ? "shown" : "gated";
        info->format.typeCode = 72;
        info->format.size = 8;
        info->ownTimeBase = { 1000, -2 };
        info->sampleCount = count;
        info->setFlag(LogChannelInfo::FlagInUse, inUse);
        return info;
    }

    void close()
    {
        std::lock_guard<std::mutex> hold(mutex_);
        open_ = false;
    }
    void open()
    {
        {
            // The flag changes under the mutex so that a reader between its check and its wait
            // cannot miss the notification.
            std::lock_guard<std::mutex> hold(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    /// Waits until a read waits at the closed gate, at most the given time.
    bool waitForReader(std::chrono::milliseconds most = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> hold(mutex_);
        // waiting_ counts the readers inside the gate. With the gate open a read raises and lowers
        // it without giving up the mutex, so a read that passes straight through is not seen here.
        return changed_.wait_for(hold, most, [this] { return waiting_ > 0; });
    }

    std::uint64_t readBlock(SampleBlock& block, std::uint64_t& nextIndex) override
    {
        {
            std::unique_lock<std::mutex> hold(mutex_);
            ++waiting_;
            // One condition variable serves both the test waiting for a reader and the readers
            // waiting for the gate, so everyone is notified and each side checks its own condition
            // again.
            changed_.notify_all();
            changed_.wait(hold, [this] { return open_; });
            --waiting_;
        }
        const auto total = std::uint64_t(sampleCount());
        const std::uint64_t first = block.startIndex;
        // A read at or past the end gives 0 samples, and the last window is cut: of 9000 samples,
        // 512 asked for at 8704 give 296. The comparison comes first because total - first is
        // unsigned and would wrap around.
        const std::uint64_t n = first < total ? std::min(block.count, total - first) : 0;
        for (std::uint64_t i = 0; i < n; ++i)
            block.values[i] = vork::Number::fromDouble(double(first + i));
        nextIndex = first + n;
        return n;
    }
    bool indexAtTime(std::int64_t time, std::uint64_t& index) override
    {
        // The spacing of 1000 is the same in timeAtIndex and endTime; the three have to change
        // together, or indexes and times no longer agree.
        return fixedRateIndexAtTime(time, 1000, sampleCount(), index);
    }
    std::int64_t timeAtIndex(std::uint64_t index) override { return std::int64_t(index) * 1000; }
    bool hasData() override { return sampleCount() != 0; }
    bool onChannelChanged(LogChannel*) override { return false; }
    std::int64_t endTime() override { return sampleCount() * 1000; }
    bool auxiliaryRange(std::int64_t&, std::int64_t&) override { return false; }
    bool isComputed() override { return false; }

private:
    // Guards open_ and waiting_, which the test and the scan's thread both touch.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int waiting_ = 0;
};

// Polls every 2 ms and gives up after 30 seconds, so a hung scan fails the test instead of
// blocking the run. The tests read final limits and envelopes after it, when the scans have ended.
bool waitIdle(LimitsService& service)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!service.isIdle()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// A log on disk (so channels have a cache file) with a source over it.
struct Log
{
    Log()
    {
        path = qor::testing::scratchFolder() / "run.log";
        qor::testing::writeFile(path, "log");
        EXPECT_TRUE(source->open(vork::fromNativePath(path), nullptr));
    }
    ~Log() { source->close(); }

    std::filesystem::path path;
    vork::RCPtr<MemoryLogDataSource> source { new MemoryLogDataSource };
};

bool titled(TaskProgressHandler& registry, const char* title)
{
    for (const auto& t : registry.tasks())
        if (t->title == vork::String(title))
            return true;
    return false;
}

TEST(LimitsService, ABackgroundScanGivesLimitsEnvelopeAndCacheFile)
{
    TaskProgressHandler registry;
    LimitsService service(2, &registry);
    Log log;
    // 300000 samples make 1172 buckets of 256, the last one short: it starts at 1171 * 256 =
    // 299776 and ends at 299999.
    vork::RCPtr<GatedChannel> channel(new GatedChannel(log.source.get(), 300000));
    service.enqueue(channel.get());
    ASSERT_TRUE(waitIdle(service));

    const LogChannelInfoConstPtr info = channel->info();
    EXPECT_EQ(info->finalRange, (std::array<double, 2> { 0, 299999 }));
    EXPECT_DOUBLE_EQ(info->mean, 149999.5);
    EXPECT_EQ(info->decimals, 0);
    EXPECT_EQ(channel->envelopeBucketSize(), 256u);
    // The generation starts at 1, and the swap that puts the finished envelope in place raises it
    // to 2.
    EXPECT_EQ(channel->envelopeGeneration(), 2u);
    std::vector<EnvelopeEntry> entries(2000);
    ASSERT_EQ(channel->readEnvelope(0, entries.data(), 2000), 1172u);
    // The first bucket holds 0 to 255: its middle is 127.5 and it reaches 127.5 to either side.
    EXPECT_EQ(entries[0].centre, 127.5f);
    EXPECT_EQ(entries[0].halfRange, 127.5f);
    EXPECT_EQ(entries[1171].centre, float((1171 * 256 + 299999) / 2.0));
    EXPECT_TRUE(vork::isRegularFile(channelCachePath(*channel)));
    EXPECT_TRUE(registry.tasks().empty()) << "the entry went with its task";
    EXPECT_LE(service.threadCount(), 2u);
}

/// Keeps, at each read, the first sample asked for and the scan's progress at that moment.
class ProgressRecordingChannel : public GatedChannel
{
public:
    ProgressRecordingChannel(LogDataSource* source, std::int64_t count, TaskProgressHandler& registry)
        : GatedChannel(source, count)
        , registry_(registry)
    {
    }

    std::uint64_t readBlock(SampleBlock& block, std::uint64_t& nextIndex) override
    {
        // -2 stays if no task of that title is listed during the read, which tells that case from
        // -1, a listed task without progress.
        std::int32_t progress = -2;
        for (const auto& t : registry_.tasks())
            if (t->title == vork::String("Calculate Limits: gated"))
                progress = t->progress.load();
        reads.emplace_back(block.startIndex, progress);
        // The progress is noted before the read, so it covers the windows read earlier and not
        // this one.
        return GatedChannel::readBlock(block, nextIndex);
    }

    std::vector<std::pair<std::uint64_t, std::int32_t>> reads; ///< written by the scan's thread only

private:
    TaskProgressHandler& registry_;
};

TEST(LimitsService, ProgressIsTheShareOfSamplesReadSoFar)
{
    TaskProgressHandler registry;
    LimitsService service(1, &registry);
    Log log;
    // 4096 samples read 512 at a time: after a window is read the scan stands at its end.
    vork::RCPtr<ProgressRecordingChannel> channel(new ProgressRecordingChannel(log.source.get(), 4096, registry));
    service.enqueue(channel.get());
    ASSERT_TRUE(waitIdle(service));
    std::vector<std::pair<std::uint64_t, std::int32_t>> expected;
    // The loop includes 4096 because the scan asks once more at the end and gets nothing. The
    // reads at 0 and 512 still see -1; at 1024 the value is 1024 * 1000 / 4096 = 250, and at the
    // end it is 1000.
    for (std::uint64_t start = 0; start <= 4096; start += 512)
        expected.emplace_back(start, start < 1024 ? -1 : std::int32_t(start * 1000 / 4096));
    EXPECT_EQ(channel->reads, expected);
}

TEST(LimitsService, ProgressOfAScanWhoseLastWindowIsShortRoundsDown)
{
    // Reads of 512 samples, the last one shorter, then one at the end; each sees the share read
    // before it in thousandths, rounded down (2048 of 3000 is 682.67: 682).
    for (const std::int64_t count : { 1500, 3000, 5000 }) {
        SCOPED_TRACE(count);
        TaskProgressHandler registry;
        LimitsService service(1, &registry);
        Log log;
        vork::RCPtr<ProgressRecordingChannel> channel(new ProgressRecordingChannel(log.source.get(), count, registry));
        service.enqueue(channel.get());
        ASSERT_TRUE(waitIdle(service));
        std::vector<std::pair<std::uint64_t, std::int32_t>> expected;
        const auto n = std::uint64_t(count);
        // For 3000 samples the reads start at 0 to 2560 and then at 3000, not 3072, since the
        // short last window of 440 moves the scan to the end. That is why the closing read is
        // added separately.
        for (std::uint64_t start = 0; start < n; start += 512)
            expected.emplace_back(start, start < 1024 ? -1 : std::int32_t(start * 1000 / n));
        expected.emplace_back(n, 1000);
        EXPECT_EQ(channel->reads, expected);
    }
}

/// A gated channel that can be made to ask for validation while it is being scanned.
class StaleningChannel : public GatedChannel
{
public:
    using GatedChannel::GatedChannel;
    bool needsValidation() override { return stale.load(); }
    // Atomic because the test sets it while the scan's thread asks for it.
    std::atomic<bool> stale { false };
};

TEST(LimitsService, AScanOfAChannelThatTurnsStalePublishesNoRange)
{
    // The channel asks for validation after the scan started: the scan stops at its first range,
    // leaving the descriptor as it was, with no envelope swapped in.
    TaskProgressHandler registry;
    LimitsService service(1, &registry);
    Log log;
    vork::RCPtr<StaleningChannel> channel(new StaleningChannel(log.source.get(), 5000));
    ASSERT_TRUE(channel->info()->hasFlag(LogChannelInfo::FlagAutoRange));
    channel->close();
    service.enqueue(channel.get());
    ASSERT_TRUE(channel->waitForReader());
    // Taken with the scan held in its first read, so changes made when it started are already
    // counted and a later one would show. stale is then set before the gate opens; otherwise the
    // scan could finish unhindered.
    const std::uint32_t revision = channel->infoRevision();
    const std::uint32_t generation = channel->envelopeGeneration();
    channel->stale = true;
    channel->open();
    ASSERT_TRUE(waitIdle(service));
    EXPECT_EQ(channel->infoRevision(), revision);
    EXPECT_EQ(channel->info()->currentRange, (std::array<double, 2> { 0, 0 }));
    EXPECT_EQ(channel->info()->finalRange, (std::array<double, 2> { 0, 0 }));
    EXPECT_EQ(channel->envelopeGeneration(), generation);
    EXPECT_TRUE(registry.tasks().empty());
}

TEST(LimitsService, EnqueueingAChannelBeingComputedCancelsAndRequeuesIt)
{
    TaskProgressHandler registry;
    LimitsService service(1, &registry);
    Log log;
    vork::RCPtr<GatedChannel> channel(new GatedChannel(log.source.get(), 20000));
    channel->close();
    service.enqueue(channel.get());
    ASSERT_TRUE(channel->waitForReader());
    EXPECT_EQ(service.queuedCount(), 0u);
    EXPECT_TRUE(titled(registry, "Calculate Limits: gated"));

    // With the scan still at the gate this cancels it and queues the channel again; the one thread
    // can take the request when the cancelled scan has left.
    service.enqueue(channel.get());
    service.enqueue(channel.get()); // twice: still one request
    EXPECT_EQ(service.queuedCount(), 1u) << "the busy thread takes it after the cancelled scan";
    channel->open();
    ASSERT_TRUE(waitIdle(service));
    EXPECT_EQ(channel->envelopeGeneration(), 2u) << "one swap: the cancelled scan left the envelope alone";
    EXPECT_EQ(channel->info()->finalRange, (std::array<double, 2> { 0, 19999 }));
    EXPECT_TRUE(registry.tasks().empty());
}

TEST(LimitsService, ACancelledScanLeavesNoCacheFile)
{
    TaskProgressHandler registry;
    LimitsService service(1, &registry);
    Log log;
    vork::RCPtr<GatedChannel> channel(new GatedChannel(log.source.get(), 20000));
    channel->close();
    service.enqueue(channel.get());
    ASSERT_TRUE(channel->waitForReader());
    const std::uint32_t revision = channel->infoRevision();
    // The cancel comes while the first read is held, so it is in place when the gate opens.
    // Generation 1 and the unchanged revision then show that nothing was swapped in or published.
    service.cancel(channel.get());
    channel->open();
    ASSERT_TRUE(waitIdle(service));
    EXPECT_FALSE(vork::isRegularFile(channelCachePath(*channel)));
    EXPECT_EQ(channel->envelopeGeneration(), 1u);
    EXPECT_EQ(channel->infoRevision(), revision);
    EXPECT_FALSE(titled(registry, "Calculate Limits: gated"));
}

/// Records which channels told their limits, in order (from the limits threads).
struct LimitsOrder : LogDataSourceHost
{
    void channelSetChanged() override { }
    void channelChanged(LogChannel*) override { }
    void channelUpdated(LogChannel*) override { }
    // Called from the limits threads, hence the lock. A channel's limits are told through this
    // event, so with a single thread the order of arrival is the order in which the channels were
    // computed.
    void channelEventA(LogChannel* c, std::int64_t, std::int64_t) override
    {
        std::lock_guard<std::mutex> hold(mutex);
        told.push_back(c);
    }
    void channelEventB(LogChannel*, std::int64_t, std::int64_t) override { }
    vork::RCPtr<LogDataLapInfo> lapInfo() override { return nullptr; }
    vork::String sourcePath() override { return vork::String(); }
    // A channel that was not told gives told.size(), the index past the end. The tests use this
    // both ways: less than the size means told, equal to it means not told.
    std::size_t firstOf(LogChannel* c)
    {
        std::lock_guard<std::mutex> hold(mutex);
        return std::size_t(std::find(told.begin(), told.end(), c) - told.begin());
    }

    std::mutex mutex;
    std::vector<LogChannel*> told;
};

TEST(LimitsService, ChannelsInUseGoFirst)
{
    TaskProgressHandler registry;
    // Two threads, so the background channel below waits because of the channel in use and not for
    // want of a thread.
    LimitsService service(2, &registry);
    Log log;
    vork::RCPtr<GatedChannel> shown(new GatedChannel(log.source.get(), 5000, true));
    vork::RCPtr<GatedChannel> background(new GatedChannel(log.source.get(), 5000));
    shown->close();
    service.enqueue(shown.get());
    ASSERT_TRUE(shown->waitForReader());
    service.enqueue(background.get());
    EXPECT_EQ(service.queuedCount(), 1u) << "background work waits while a channel on screen is computed";
    shown->open();
    ASSERT_TRUE(waitIdle(service));
    EXPECT_EQ(background->info()->finalRange, (std::array<double, 2> { 0, 4999 }));

    // With the one thread busy, a prioritised request and a request of a channel in use are taken
    // before earlier background ones.
    LimitsOrder order;
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource(&order));
    LimitsService single(1, &registry);
    vork::RCPtr<GatedChannel> first(new GatedChannel(source.get(), 100));
    vork::RCPtr<GatedChannel> a(new GatedChannel(source.get(), 100));
    vork::RCPtr<GatedChannel> b(new GatedChannel(source.get(), 100));
    vork::RCPtr<GatedChannel> onScreen(new GatedChannel(source.get(), 100, true));
    // first keeps the one thread busy, so the requests below pile up and the queue decides their
    // order: onScreen, then b, then a.
    first->close();
    single.enqueue(first.get());
    ASSERT_TRUE(first->waitForReader());
    single.enqueue(a.get());
    single.enqueue(b.get());
    single.prioritise(b.get());
    single.enqueue(onScreen.get());
    EXPECT_EQ(single.queuedCount(), 3u);
    first->open();
    ASSERT_TRUE(waitIdle(single));
    EXPECT_LT(order.firstOf(onScreen.get()), order.firstOf(b.get()));
    EXPECT_LT(order.firstOf(b.get()), order.firstOf(a.get()));
    // Together with the two comparisons above this shows that the three were told at all, since an
    // untold channel would have the highest index.
    EXPECT_LT(order.firstOf(a.get()), order.told.size());
}

TEST(LimitsService, CancellingDropsOnlyThatChannelsQueuedWork)
{
    TaskProgressHandler registry;
    LimitsOrder order;
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource(&order));
    LimitsService single(1, &registry);
    vork::RCPtr<GatedChannel> first(new GatedChannel(source.get(), 100));
    vork::RCPtr<GatedChannel> dropped(new GatedChannel(source.get(), 100));
    vork::RCPtr<GatedChannel> kept(new GatedChannel(source.get(), 100));
    first->close();
    single.enqueue(first.get());
    ASSERT_TRUE(first->waitForReader());
    single.enqueue(dropped.get());
    single.enqueue(kept.get());
    EXPECT_EQ(single.queuedCount(), 2u);
    single.cancel(dropped.get());
    EXPECT_EQ(single.queuedCount(), 1u);
    first->open();
    ASSERT_TRUE(waitIdle(single));
    EXPECT_EQ(kept->info()->finalRange, (std::array<double, 2> { 0, 99 }));
    EXPECT_LT(order.firstOf(kept.get()), order.told.size());
    EXPECT_EQ(order.firstOf(dropped.get()), order.told.size()) << "a cancelled channel is not computed";
}

TEST(LimitsService, ADisabledServiceTakesNoWorkAndStartsNoneItHolds)
{
    TaskProgressHandler registry;
    LimitsService single(1, &registry);
    Log log;
    vork::RCPtr<GatedChannel> first(new GatedChannel(log.source.get(), 100));
    vork::RCPtr<GatedChannel> queued(new GatedChannel(log.source.get(), 100));
    vork::RCPtr<GatedChannel> refused(new GatedChannel(log.source.get(), 100));
    first->close();
    single.enqueue(first.get());
    ASSERT_TRUE(first->waitForReader());
    single.enqueue(queued.get());
    // Disabling leaves the running scan and the queued request in place and refuses the new one.
    single.setEnabled(false);
    single.enqueue(refused.get());
    EXPECT_EQ(single.queuedCount(), 1u) << "nothing is taken while disabled";

    // The running scan ends; the thread starts nothing more (a read of the queued channel would
    // wait at its gate).
    queued->close();
    first->open();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // waitIdle would run into its deadline here, because the queued request is kept. That request
    // stays listed as a task too, which is why the loop waits for one entry and not for none.
    while (registry.tasks().size() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(registry.tasks().size(), 1u) << "the first scan ended";
    EXPECT_EQ(first->info()->finalRange, (std::array<double, 2> { 0, 99 }));
    EXPECT_FALSE(queued->waitForReader(std::chrono::milliseconds(300)));
    EXPECT_EQ(single.queuedCount(), 1u);

    // Enabled again, a request runs.
    single.setEnabled(true);
    queued->open();
    single.enqueue(refused.get());
    ASSERT_TRUE(waitIdle(single));
    EXPECT_EQ(queued->info()->finalRange, (std::array<double, 2> { 0, 99 }));
    EXPECT_EQ(refused->info()->finalRange, (std::array<double, 2> { 0, 99 }));
}

TEST(LimitsService, AConfiguredRangeIsFinalBeforeAnySampleIsRead)
{
    TaskProgressHandler registry;
    LimitsService service(1, &registry);
    Log log;
    vork::RCPtr<GatedChannel> channel(new GatedChannel(log.source.get(), 9000));
    {
        // The shared description is not edited in place: a deep copy is changed and then set. The
        // lock is held from reading the description to replacing it, so that no other change is
        // lost in between.
        LogChannelLock guard(*channel);
        LogChannelInfoPtr copy = channel->info()->cloneDeep();
        copy->setFlag(LogChannelInfo::FlagAutoRange, false);
        // Equal limits would make an empty range, so it is widened by 1 to either side: 5 to 5
        // becomes 4 to 6.
        copy->displayMinimum = 5;
        copy->displayMaximum = 5;
        channel->setInfo(copy);
    }
    channel->close();
    service.enqueue(channel.get());
    ASSERT_TRUE(channel->waitForReader());
    EXPECT_EQ(channel->info()->finalRange, (std::array<double, 2> { 4, 6 })) << "scaled and normalised";
    EXPECT_EQ(channel->info()->decimals, 0);
    channel->open();
    ASSERT_TRUE(waitIdle(service));
    // The samples run from 0 to 8999, yet the configured range stays. The scan still goes over
    // them for the envelope, 1125 buckets of 8.
    EXPECT_EQ(channel->info()->finalRange, (std::array<double, 2> { 4, 6 }));
    EXPECT_EQ(channel->envelopeBucketSize(), 8u);
    EXPECT_TRUE(vork::isRegularFile(channelCachePath(*channel)));
}

/// Keeps the lines of the process log.
struct KeptLines : vork::logging::LoggerPolicy
{
    // Holds a reference, so the vector has to live until the log stream is replaced.
    explicit KeptLines(std::vector<std::string>& lines)
        : lines_(lines)
    {
    }
    void write(const std::string& line) override { lines_.push_back(line); }
    void flush() override { }
    std::vector<std::string>& lines_;
};

TEST(LimitsService, AFailureInsideATaskEndsItWithoutPublishing)
{
    std::vector<std::string> lines;
    vork::logging::setLogStream(std::make_unique<vork::logging::LogStream>(std::make_unique<KeptLines>(lines)));
    // Reports 5 MiB free. The query and the log stream are set for the whole process, so both are
    // put back below, before the lines are searched.
    setFreeSpaceQuery([](const vork::String&, std::uint64_t& bytes) {
        bytes = 5 * 1048576;
        return true;
    });
    TaskProgressHandler registry;
    LimitsService service(1, &registry);
    Log log;
    // 40 million samples need an envelope of more than 1 MiB: a temporary file, which does not fit.
    vork::RCPtr<GatedChannel> huge(new GatedChannel(log.source.get(), 40000000));
    const std::uint32_t revision = huge->infoRevision();
    service.enqueue(huge.get());
    ASSERT_TRUE(waitIdle(service));
    EXPECT_EQ(huge->infoRevision(), revision) << "nothing published";
    EXPECT_EQ(huge->envelopeGeneration(), 1u);
    EXPECT_FALSE(vork::isRegularFile(channelCachePath(*huge)));
    EXPECT_TRUE(registry.tasks().empty());
    setFreeSpaceQuery(nullptr);
    vork::logging::setLogStream(nullptr);
    bool logged = false;
    for (const std::string& line : lines)
        logged |= line.find("Calculate Limits: gated: Insufficient space in temp folder") != std::string::npos;
    EXPECT_TRUE(logged);

    // The thread is still there for the next channel.
    vork::RCPtr<GatedChannel> next(new GatedChannel(log.source.get(), 1000));
    service.enqueue(next.get());
    ASSERT_TRUE(waitIdle(service));
    EXPECT_EQ(next->info()->finalRange, (std::array<double, 2> { 0, 999 }));
    EXPECT_EQ(service.threadCount(), 1u);
}

TEST(LimitsService, DeletedChannelsAreDroppedAndShutdownJoins)
{
    TaskProgressHandler registry;
    Log log;
    vork::RCPtr<GatedChannel> gated(new GatedChannel(log.source.get(), 5000));
    vork::RCPtr<GatedChannel> gone(new GatedChannel(log.source.get(), 5000));
    {
        LimitsService service(1, &registry);
        gated->close();
        service.enqueue(gated.get());
        ASSERT_TRUE(gated->waitForReader());
        service.enqueue(gone.get());
        // Marked while it waits in the queue: the request goes without being computed, and the
        // range stays at 0 and 0.
        gone->markDeleted();
        gated->open();
        ASSERT_TRUE(waitIdle(service));
        EXPECT_EQ(gone->info()->finalRange, (std::array<double, 2> { 0, 0 }));
        EXPECT_EQ(service.queuedCount(), 0u);
    }

    // A service that goes while a scan runs stops its thread; the scan publishes nothing more.
    vork::RCPtr<GatedChannel> stuck(new GatedChannel(log.source.get(), 5000));
    stuck->close();
    // Declared outside the block so that it can be joined after the service has gone. The
    // service's destructor has to wait for its thread, which is held at the gate; opening it 50 ms
    // later lets the destructor begin first and then finish.
    std::thread opener;
    {
        LimitsService service(1, &registry);
        service.enqueue(stuck.get());
        ASSERT_TRUE(stuck->waitForReader());
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            stuck->open();
        });
    }
    // A std::thread destroyed while still joinable ends the process, so it is joined ahead of the
    // checks.
    opener.join();
    EXPECT_EQ(stuck->envelopeGeneration(), 1u);
    EXPECT_EQ(stuck->info()->finalRange, (std::array<double, 2> { 0, 0 }));
    EXPECT_TRUE(registry.tasks().empty());
}

TEST(LimitsService, SourcesQueueThroughTheInstalledService)
{
    TaskProgressHandler registry;
    LimitsService service(2, &registry);
    // Preparing a source hands its channels to this queue, so the test makes no enqueue call of
    // its own. The queue is a plain pointer to a local service and is reset before the service
    // goes.
    setLimitsQueue(&service);
    {
        vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
        std::vector<double> values(20000);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = double(i % 100) * 0.5;
        source->addDoubles("wave", 1000, values);
        source->setSuspended(false);
        ASSERT_TRUE(source->openAndPrepare("memory", nullptr));
        ASSERT_TRUE(waitIdle(service));
        const LogChannelPtr wave = source->findChannel(vork::String("wave"));
        EXPECT_EQ(wave->info()->finalRange, (std::array<double, 2> { 0, 49.5 }));
        EXPECT_EQ(wave->info()->decimals, 1);
        EXPECT_EQ(wave->envelopeBucketSize(), 16u);
        source->close();
    }
    setLimitsQueue(nullptr);
}

TEST(LimitsService, ScannedRangesLeaveOutInfinitiesButKeepTheLargestDoubles)
{
    // The largest finite values count as real samples. A scan that used them as a mark for "no
    // value yet" and then left them out would fail the lowest and highest rows.
    constexpr double kMost = std::numeric_limits<double>::max();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* name;
        std::vector<double> values;
        std::array<double, 2> range;
    } cases[] = {
        { "infinities", { 2, kInfinity, -kInfinity, 5, kInfinity }, { 2, 5 } },
        { "lowest", { 3, -kMost, 4 }, { -kMost, 4 } },
        { "highest", { 3, kMost, -1 }, { -1, kMost } },
    };
    TaskProgressHandler registry;
    LimitsService service(2, &registry);
    setLimitsQueue(&service);
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    // Each row becomes a channel named after it, so the names have to differ for the lookup below.
    // One wait covers the three scans.
    for (const auto& c : cases)
        source->addDoubles(c.name, 1000, c.values);
    source->setSuspended(false);
    ASSERT_TRUE(source->openAndPrepare("memory", nullptr));
    ASSERT_TRUE(waitIdle(service));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(source->findChannel(vork::String(c.name))->info()->finalRange, c.range);
    }
    // The source closes while the service is still installed; the queue is reset afterwards,
    // before the service is destroyed.
    source->close();
    setLimitsQueue(nullptr);
}

} // namespace
