// Delegate server under a real wx event loop: later delivery, any-thread posting, dead targets.
#include "vork/thread/delegate_server.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/thread/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using vork::MessageDelegateServer;

// Posts delegates to the server, pumps the event loop through the qor::testing helpers, then
// checks what ran and what was deleted. Probe reports through counters held by the test, so they
// can still be read once the probe is gone. The tests that use the shared server from instance()
// pump until their own delegates are done, because leftovers would upset later pendingCount()
// checks and touch locals that have gone out of scope. The last test destroys its server and so
// makes a separate one.
struct Owner
{
    vork::Signal<> fired;
};

// A delegate that records whether it ran and whether it was deleted.
class Probe : public vork::MessageDelegate
{
public:
    Probe(std::atomic<int>* runs, std::atomic<int>* deaths)
        : runs_(runs)
        , deaths_(deaths)
    {
    }
    ~Probe() override { ++*deaths_; }
    void invoke() override { ++*runs_; }
    // A clone shares both counters, so a run or deletion of a copy would be counted too.
    MessageDelegate* clone() const override { return new Probe(runs_, deaths_); }

private:
    std::atomic<int>* runs_;
    std::atomic<int>* deaths_;
};

TEST(MessageDelegateServer, DelegatePostedOnTheGuiThreadRunsOnALaterPass)
{
    std::atomic<int> runs { 0 }, deaths { 0 };
    auto& server = MessageDelegateServer::instance();
    EXPECT_TRUE(server.post(new Probe(&runs, &deaths)));
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(server.pendingCount(), 1u);
    // Waits for the deletion rather than the run, since deletion comes last and both counters are
    // then final.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return deaths == 1; }));
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(server.pendingCount(), 0u);
}

TEST(MessageDelegateServer, DelegatesFromWorkersRunOnceEachOnTheGuiThreadInOrder)
{
    const std::uint32_t gui = vork::currentThreadId();
    std::mutex mutex;
    std::vector<std::pair<int, int>> seen; // (worker, sequence)
    std::atomic<int> wrongThread { 0 };
    constexpr int kWorkers = 4, kEach = 100;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            // The worker and sequence numbers go in as arguments; a reference to i would be read
            // after the loop had moved on or ended.
            for (int i = 0; i < kEach; ++i)
                MessageDelegateServer::instance().post(vork::makeMessageDelegate(
                    [&](int worker, int seq) {
                        if (vork::currentThreadId() != gui)
                            ++wrongThread;
                        std::lock_guard lock(mutex);
                        seen.emplace_back(worker, seq);
                    },
                    w, i));
        });
    // This thread does not pump during the joins, so all 400 posts are made before it starts to
    // wait for them.
    for (auto& t : workers)
        t.join();
    ASSERT_TRUE(qor::testing::pumpUntil([&] {
        std::lock_guard lock(mutex);
        return seen.size() == std::size_t(kWorkers * kEach);
    }));
    EXPECT_EQ(wrongThread.load(), 0);
    // Holds the next sequence number expected from each worker. Workers may interleave: (0,0),
    // (1,0), (0,1) passes, but (0,1) before (0,0) fails.
    std::vector<int> next(kWorkers, 0);
    for (auto [worker, seq] : seen)
        ASSERT_EQ(seq, next[worker]++) << "worker " << worker; // each worker's posts keep their order
}

TEST(MessageDelegateServer, PostingTheSameDelegateTwiceThrows)
{
    std::atomic<int> runs { 0 }, deaths { 0 };
    auto& server = MessageDelegateServer::instance();
    auto* probe = new Probe(&runs, &deaths);
    server.post(probe);
    EXPECT_THROW(server.post(probe), vork::MessageDelegateServerCorruptedException);
    try {
        server.post(probe);
    } catch (const vork::MessageDelegateServerCorruptedException& e) {
        EXPECT_STREQ(e.what(), "Message delegate server has been corrupted");
    }
    // The two refused posts added no entry and left the first one queued.
    EXPECT_EQ(server.pendingCount(), 1u);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return deaths == 1; }));
    qor::testing::pumpFor(20);
    EXPECT_EQ(runs.load(), 1); // the extra events find nothing to run
}

TEST(MessageDelegateServer, SignalDelegatesSkipSignalsThatDied)
{
    int emitted = 0;
    auto live = std::make_unique<Owner>();
    auto dying = std::make_unique<Owner>();
    // The live signal adds 1 and the dying one 100, so a wrong emission cannot be mistaken for a
    // right one.
    live->fired.connect(nullptr, [&] { ++emitted; });
    dying->fired.connect(nullptr, [&] { emitted += 100; });
    auto& server = MessageDelegateServer::instance();
    server.post(vork::makeSignalDelegate(live->fired));
    server.post(vork::makeSignalDelegate(dying->fired));
    EXPECT_TRUE(server.postSignal(live->fired.impl()));
    EXPECT_TRUE(server.postSignal(dying->fired.impl()));
    // Dies after its two posts and before any pumping, so both kinds of post meet a dead signal at
    // delivery.
    dying.reset();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return server.pendingCount() == 0; }));
    EXPECT_EQ(emitted, 2);
}

TEST(MessageDelegateServer, DelegateMayPostAnotherDelegate)
{
    std::vector<int> order;
    auto& server = MessageDelegateServer::instance();
    server.post(vork::makeMessageDelegate([&] {
        order.push_back(1);
        MessageDelegateServer::instance().post(vork::makeMessageDelegate([&] { order.push_back(3); }));
        order.push_back(2);
    }));
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return order.size() == 3; }));
    // An inner post that ran its delegate at once would give 1, 3, 2.
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3 }));
}

TEST(MessageDelegateServer, DelegatesStillQueuedAtDestructionAreDeletedUnrun)
{
    struct LocalServer : MessageDelegateServer
    {
    };
    std::atomic<int> runs { 0 }, deaths { 0 };
    {
        LocalServer server;
        server.post(new Probe(&runs, &deaths));
        server.post(new Probe(&runs, &deaths));
    }
    // Pumps after the server is gone, so an event still pending for it would have its chance to
    // run a probe.
    qor::testing::pumpFor(20);
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(deaths.load(), 2);
}

} // namespace
