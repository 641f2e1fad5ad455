// Queue thread: job order, ownership, dispatchers, discarding and restart.
#include "vork/thread/runnable_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Feeds jobs to a queue thread and reads back from a Record which ran, in what order, and how many
// were dispatched or destroyed. Job and Dispatcher hold only a pointer to the Record, and even the
// Job destructor writes through it, so each test declares the Record before the thread that may
// delete jobs. Tests poll with waitFor() instead of assuming when the thread gets to a job.
struct Record
{
    std::mutex mutex;
    std::vector<int> executed;
    std::atomic<int> destroyed { 0 };
    std::atomic<int> dispatched { 0 };
};

class Job : public vork::Runnable
{
public:
    Job(Record* r, int id, bool owned = true, vork::RunnableDispatcher* d = nullptr,
        std::chrono::milliseconds delay = 0ms)
        : Runnable(owned, d)
        , record(r)
        , id(id)
        , delay(delay)
    {
    }
    ~Job() override { ++record->destroyed; }
    void execute() override
    {
        // Set before the delay, so a test can tell that the job is in progress while it sleeps.
        started = true;
        std::this_thread::sleep_for(delay);
        std::lock_guard lock(record->mutex);
        record->executed.push_back(id);
    }
    Record* record;
    int id;
    std::chrono::milliseconds delay;
    std::atomic<bool> started { false };
};

struct Dispatcher : vork::RunnableDispatcher
{
    explicit Dispatcher(bool available, Record* r)
        : available(available)
        , record(r)
    {
    }
    bool isAvailable() const override { return available; }
    void dispatch(vork::Runnable&) override { ++record->dispatched; }
    bool available;
    Record* record;
};

template <class F> bool waitFor(F done)
{
    // Polls up to 2000 times with 1 ms sleeps, so a condition that never holds fails after two
    // seconds or a little more instead of hanging.
    for (int i = 0; i < 2000 && !done(); ++i)
        std::this_thread::sleep_for(1ms);
    return done();
}

std::size_t executedCount(Record& r)
{
    std::lock_guard lock(r.mutex);
    return r.executed.size();
}

TEST(RunnableThread, RunsJobsInArrivalOrderAndDeletesOwnedOnes)
{
    Record record;
    // Lives on the stack and is declared before the thread, so it is still alive when the thread
    // runs it. The thread must not delete it, which is why 300 deletions are expected for 301
    // jobs.
    Job unowned(&record, 99, false);
    {
        vork::RunnableThread t;
        t.start();
        for (int i = 0; i < 300; ++i)
            t.add(new Job(&record, i));
        t.add(&unowned);
        ASSERT_TRUE(waitFor([&] { return executedCount(record) == 301; }));
        EXPECT_EQ(t.pendingCount(), 0u);
    }
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(record.executed[i], i);
    EXPECT_EQ(record.executed.back(), 99);
    EXPECT_EQ(record.destroyed.load(), 300);
}

TEST(RunnableThread, AvailableDispatcherRunsTheJobInstead)
{
    struct Case
    {
        const char* name;
        bool available;
        int dispatched;
        std::size_t executed;
    };
    const Case cases[] = { { "available", true, 1, 0 }, { "unavailable", false, 0, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record record;
        Dispatcher dispatcher(c.available, &record);
        vork::RunnableThread t;
        t.start();
        t.add(new Job(&record, 1, true, &dispatcher));
        // Deletion happens whether the job was dispatched or executed, so one wait serves both
        // cases.
        ASSERT_TRUE(waitFor([&] { return record.destroyed == 1; }));
        EXPECT_EQ(record.dispatched.load(), c.dispatched);
        EXPECT_EQ(executedCount(record), c.executed);
    }
}

TEST(RunnableThread, DestroyedWithPendingJobsDeletesThemUnrun)
{
    Record record;
    // The 40 ms delay keeps the thread busy while five more jobs queue up behind this one.
    auto* first = new Job(&record, 0, true, nullptr, 40ms);
    {
        vork::RunnableThread t;
        t.start();
        t.add(first);
        ASSERT_TRUE(waitFor([&] { return first->started.load(); }));
        for (int i = 1; i <= 5; ++i)
            t.add(new Job(&record, i));
    }
    // The job in progress finishes; the five waiting are deleted without running, which makes 6
    // deletions in all.
    EXPECT_EQ(record.executed, std::vector<int> { 0 });
    EXPECT_EQ(record.destroyed.load(), 6);

    // With no thread ever started, the queue must still delete its two jobs on destruction.
    Record neverStarted;
    {
        vork::RunnableThread t;
        t.add(new Job(&neverStarted, 1));
        t.add(new Job(&neverStarted, 2));
    }
    EXPECT_TRUE(neverStarted.executed.empty());
    EXPECT_EQ(neverStarted.destroyed.load(), 2);
}

TEST(RunnableThread, RestartedThreadAcceptsJobsAgain)
{
    Record record;
    vork::RunnableThread t;
    for (int round = 0; round < 20; ++round) {
        t.start();
        t.add(new Job(&record, round));
        // The record is kept across rounds, so round 0 waits for 1 job and round 19 for 20.
        // Waiting before stop() keeps the job from still being queued when the thread stops.
        ASSERT_TRUE(waitFor([&] { return executedCount(record) == std::size_t(round + 1); }));
        t.stop();
        EXPECT_FALSE(t.isRunning());
    }
}

} // namespace
