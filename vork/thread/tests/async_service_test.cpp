// Asynchronous service: job order, guarded requesters on both sides, coalesced drains, delivery to
// the GUI thread under a real wx event loop.
#include "vork/thread/async_service.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/thread/delegate_server.h"
#include "vork/thread/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using vork::AsyncService;

namespace {

// Checks the path of a job from post() through a worker to its handler. Without a listener,
// results arrive through the delegate server while the event loop is pumped; with one, the service
// only announces them and the test calls drainCompletions() itself, which fixes the moment of
// delivery. Requesters are guarded objects, so destroying one between these stages shows where its
// job is dropped. The handler stores -1 for a null result, which keeps it apart from the values
// the tests post.
struct Requester : vork::GuardedObject
{
    void onResult(std::shared_ptr<int> r)
    {
        results.push_back(r ? *r : -1);
        handlerThreads.push_back(vork::currentThreadId());
    }
    std::vector<int> results;
    std::vector<std::uint32_t> handlerThreads;
};

// Counts announcements without draining, so completions stay queued until the test asks for them.
// The counter is atomic because a worker may announce while the test thread polls it.
struct CountingListener : vork::AsyncServiceListener
{
    void completionsPending(AsyncService&) override { ++calls; }
    std::atomic<int> calls { 0 };
};

// Sleeps between checks, up to 5000 times 1 ms, and does not run the event loop, so nothing is
// delivered to the GUI thread while it waits. The final call decides the result.
template <class F> bool waitFor(F done)
{
    for (int i = 0; i < 5000 && !done(); ++i)
        std::this_thread::sleep_for(1ms);
    return done();
}

auto value(int v)
{
    return [v] { return std::make_shared<int>(v); };
}

// Occupies the single worker until opened.
struct Gate
{
    std::atomic<bool> open { false };
    std::atomic<bool> entered { false };
    auto work()
    {
        return [this] {
            // Raised once the worker is inside this job. A test that waits for it knows that jobs
            // posted afterwards stay queued until the gate opens.
            entered = true;
            while (!open)
                std::this_thread::sleep_for(1ms);
            return std::make_shared<int>(0);
        };
    }
};

TEST(AsyncService, ZeroThreadsMeansOneWorkerPerProcessor)
{
    CountingListener listener;
    AsyncService service(&listener, 0);
    const unsigned n = std::thread::hardware_concurrency();
    // The standard library may report 0 processors when it cannot tell; the service then still
    // needs one worker.
    EXPECT_EQ(service.workerCount(), n ? n : 1u);
    AsyncService three(&listener, 3);
    EXPECT_EQ(three.workerCount(), 3u);
}

TEST(AsyncService, SingleWorkerRunsJobsAndDeliversResultsInPostingOrder)
{
    AsyncService service(nullptr, 1);
    Requester requester;
    std::vector<int> ran; // written by the one worker only
    const std::uint32_t gui = vork::currentThreadId();
    std::atomic<int> onGui { 0 };
    for (int i = 0; i < 1000; ++i)
        service.post(
            &requester,
            [&, i] {
                if (vork::currentThreadId() == gui)
                    ++onGui;
                ran.push_back(i);
                return std::make_shared<int>(i);
            },
            &Requester::onResult);
    // All results must be in before ran is read, because the worker fills that vector without a
    // lock.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return requester.results.size() == 1000; }, 10000));
    EXPECT_EQ(onGui.load(), 0);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(ran[i], i);
        ASSERT_EQ(requester.results[i], i);
        ASSERT_EQ(requester.handlerThreads[i], gui);
    }
}

TEST(AsyncService, RequesterDestroyedBeforeItsJobStartsIsSkipped)
{
    CountingListener listener;
    AsyncService service(&listener, 1);
    Gate gate;
    Requester keeper;
    service.post(&keeper, gate.work(), &Requester::onResult);
    ASSERT_TRUE(waitFor([&] { return gate.entered.load(); }));
    auto doomed = std::make_unique<Requester>();
    std::atomic<bool> workRan { false };
    service.post(
        doomed.get(),
        [&] {
            workRan = true;
            return std::make_shared<int>(1);
        },
        &Requester::onResult);
    // The worker is still held in the gate job, so this requester dies while its own job is
    // waiting in the queue.
    doomed.reset();
    gate.open = true;
    ASSERT_TRUE(waitFor([&] { return service.isIdle(); }));
    // Neither the work nor a completion may follow for a dead requester, so the listener hears of
    // the gate job alone.
    EXPECT_FALSE(workRan.load());
    EXPECT_EQ(listener.calls.load(), 1); // the gate's completion only
    service.drainCompletions();
    EXPECT_EQ(keeper.results, std::vector<int> { 0 });
}

TEST(AsyncService, RequesterDestroyedBeforeTheDrainGetsNoResult)
{
    CountingListener listener;
    AsyncService service(&listener, 1);
    auto requester = std::make_unique<Requester>();
    int handled = 0;
    service.post(requester.get(), value(5), [&](Requester&, std::shared_ptr<int>) { ++handled; });
    // Waits until the work is finished and announced. The requester then dies in the gap between
    // completion and drain, which is the second point where it must be checked.
    ASSERT_TRUE(waitFor([&] { return listener.calls == 1 && service.isIdle(); }));
    requester.reset();
    service.drainCompletions();
    EXPECT_EQ(handled, 0);

    // the completion was consumed and the drain request cleared: the next result asks again
    Requester next;
    service.post(&next, value(6), &Requester::onResult);
    ASSERT_TRUE(waitFor([&] { return listener.calls == 2; }));
    service.drainCompletions();
    EXPECT_EQ(next.results, std::vector<int> { 6 });
}

TEST(AsyncService, CompletionsQueuedBeforeTheDrainShareOneRequest)
{
    struct Case
    {
        const char* name;
        bool withListener;
    };
    for (const Case& c : { Case { "listener", true }, Case { "delegate server", false } }) {
        SCOPED_TRACE(c.name);
        CountingListener listener;
        auto& server = vork::MessageDelegateServer::instance();
        // Delegates left by earlier tests are run first, so that the count of 1 further down can
        // only come from this service.
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return server.pendingCount() == 0; }));
        AsyncService service(c.withListener ? &listener : nullptr, 1);
        Gate gate;
        Requester requester;
        service.post(&requester, gate.work(), &Requester::onResult);
        service.post(&requester, value(1), &Requester::onResult);
        service.post(&requester, value(2), &Requester::onResult);
        // The gate held the worker until all three jobs were posted. Their completions then pile
        // up undrained, so the first asks for a drain and the other two rely on that request.
        gate.open = true;
        ASSERT_TRUE(waitFor([&] { return service.isIdle(); }));
        if (c.withListener) {
            EXPECT_EQ(listener.calls.load(), 1);
            service.drainCompletions();
        } else {
            // Waiting for idle did not pump events, so the single drain request is still queued
            // here.
            EXPECT_EQ(server.pendingCount(), 1u);
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return requester.results.size() == 3; }));
        }
        EXPECT_EQ(requester.results, (std::vector<int> { 0, 1, 2 }));
    }
}

TEST(AsyncService, DestroyingTheServiceInAHandlerEndsTheDrain)
{
    CountingListener listener;
    auto service = std::make_unique<AsyncService>(&listener, 1);
    Requester requester;
    int handled = 0;
    for (int i = 0; i < 3; ++i)
        service->post(&requester, value(i), [&](Requester&, std::shared_ptr<int>) {
            ++handled;
            // Destroys the service from inside its own drainCompletions(). The drain must notice
            // this after the handler returns and not touch the two completions that remain.
            service.reset();
        });
    // All three completions have to be queued before the drain, or a count of 1 would prove
    // nothing.
    ASSERT_TRUE(waitFor([&] { return service->isIdle(); }));
    service->drainCompletions();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(service, nullptr);
}

TEST(AsyncService, PostingToAStoppedServiceThrows)
{
    CountingListener listener;
    AsyncService service(&listener, 2);
    Requester requester;
    // Stopped before the post, so the call must fail at once instead of queueing a job that no
    // worker would take.
    service.stop();
    try {
        service.post(&requester, value(1), &Requester::onResult);
        ADD_FAILURE() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_STREQ(e.what(), "AsyncService::post: service is stopped");
    }
    service.stop(); // harmless twice
}

TEST(AsyncService, ManyWorkersDeliverOnlyToLiveRequesters)
{
    const std::uint32_t gui = vork::currentThreadId();
    for (int round = 0; round < 20; ++round) {
        AsyncService service(nullptr, 4);
        std::vector<std::unique_ptr<Requester>> requesters;
        std::atomic<int> offGui { 0 };
        for (int i = 0; i < 60; ++i) {
            requesters.push_back(std::make_unique<Requester>());
            service.post(
                requesters.back().get(),
                [&, i] {
                    if (vork::currentThreadId() != gui)
                        ++offGui;
                    return std::make_shared<int>(i);
                },
                &Requester::onResult);
        }
        // Every third requester dies: 20 of the 60, leaving 40 that must each receive exactly one
        // result.
        for (int i = 0; i < 60; i += 3)
            requesters[i].reset(); // may die before or after its job ran
        auto delivered = [&] {
            // Requesters that were reset are passed over, since their results are never delivered.
            // Idle workers are required as well, so that no job is still running when the round is
            // checked.
            for (int i = 0; i < 60; ++i)
                if (requesters[i] && requesters[i]->results.size() != 1)
                    return false;
            return service.isIdle();
        };
        ASSERT_TRUE(qor::testing::pumpUntil(delivered, 10000)) << "round " << round;
        // Drain requests may still be queued after the last result; they are run off while the
        // service of this round exists.
        qor::testing::pumpUntil([&] { return vork::MessageDelegateServer::instance().pendingCount() == 0; });
        for (int i = 0; i < 60; ++i)
            if (requesters[i]) {
                ASSERT_EQ(requesters[i]->results, std::vector<int> { i });
                ASSERT_EQ(requesters[i]->handlerThreads.front(), gui);
            }
        EXPECT_GT(offGui.load(), 0);
    }
}

TEST(AsyncService, WorkWithoutResultStillCompletes)
{
    CountingListener listener;
    AsyncService service(&listener, 1);
    Requester requester;
    std::atomic<int> worked { 0 };
    int handled = 0;
    // The work returns nothing, so the handler takes the requester alone. The completion is still
    // queued and announced like one with a result.
    service.post(
        &requester, [&] { ++worked; }, [&](Requester&) { ++handled; });
    ASSERT_TRUE(waitFor([&] { return listener.calls == 1; }));
    service.drainCompletions();
    EXPECT_EQ(worked.load(), 1);
    EXPECT_EQ(handled, 1);
}

} // namespace

namespace {

TEST(AsyncService, ADrainWithADeadlineStopsAfterTheCompletionThatPassedItAndSaysSo)
{
    CountingListener listener;
    AsyncService service(&listener, 1);
    Requester requester;
    for (int i = 0; i < 3; ++i)
        service.post(&requester, value(i), &Requester::onResult);
    // With the worker idle, all three completions are queued and nothing new can be announced
    // during the drains below.
    ASSERT_TRUE(waitFor([&] { return service.isIdle() && listener.calls > 0; }));
    // a deadline already past: one completion, and the rest are reported as left
    EXPECT_TRUE(service.drainCompletionsUntil(std::chrono::steady_clock::now()));
    EXPECT_EQ(requester.results, (std::vector<int> { 0 }));
    const int calls = listener.calls;
    // Returning true was the caller's cue to drain again. This second call has ample time,
    // delivers 1 and 2, and reports that nothing is left.
    EXPECT_FALSE(service.drainCompletionsUntil(std::chrono::steady_clock::now() + 10s));
    EXPECT_EQ(requester.results, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(listener.calls, calls) << "what was left was not announced again";
    EXPECT_FALSE(service.drainCompletionsUntil(std::chrono::steady_clock::now())) << "nothing left";
}

} // namespace
