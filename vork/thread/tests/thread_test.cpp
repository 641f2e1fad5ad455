// Worker-thread base: start, restart, stop, join misuse and thread names.
#include "vork/thread/thread.h"

#include "vork/base/string.h"
#include "vork/thread/mutex.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>

using namespace std::chrono_literals;

namespace {

// Blocks in run() until asked to stop.
class Waiter : public vork::Thread
{
public:
    // Must stop here: the base destructor would call the base requestStop(), which does not wake
    // run(), and its join() would wait for ever.
    ~Waiter() override { stop(); }

    std::atomic<int> bodies { 0 };
    std::atomic<int> stopRequests { 0 };
    std::atomic<int> finished { 0 };

protected:
    void run() override
    {
        // Counted before blocking, so a test can wait until the body has really begun.
        ++bodies;
        std::unique_lock lock(mutex_);
        // The predicate also catches a request made before the body got here, whose notification
        // would otherwise be lost.
        wake_.wait(lock, [this] { return stopWanted_; });
        // Reset so that the next body blocks again. A request made with no body running stays set
        // and would end the next body at once.
        stopWanted_ = false;
        ++finished;
    }
    void requestStop() override
    {
        ++stopRequests;
        std::lock_guard lock(mutex_);
        stopWanted_ = true;
        wake_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopWanted_ = false;
};

template <class F> bool waitFor(F done)
{
    for (int i = 0; i < 2000 && !done(); ++i)
        std::this_thread::sleep_for(1ms);
    return done();
}

TEST(Thread, StartTwiceStopsAndJoinsTheFirstBody)
{
    Waiter t;
    t.start();
    ASSERT_TRUE(waitFor([&] { return t.bodies == 1; }));
    t.start();
    // No polling needed: the second start() returns only after it has joined the first body.
    EXPECT_EQ(t.finished.load(), 1);
    // The first start() found running clear and asked for no stop; only the second one did.
    EXPECT_EQ(t.stopRequests.load(), 1);
    EXPECT_TRUE(t.isRunning());
    ASSERT_TRUE(waitFor([&] { return t.bodies == 2; }));
    t.stop();
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(t.finished.load(), 2);
}

TEST(Thread, JoinWithoutThreadOnlyClearsRunning)
{
    Waiter t;
    // With no handle, join() skips the wait and just clears running.
    EXPECT_NO_THROW(t.join());
    EXPECT_FALSE(t.isRunning());
    EXPECT_NO_THROW(t.stop());
}

TEST(Thread, BodyEndsWithRunningClearedAndCanBeStartedAgain)
{
    class Once : public vork::Thread
    {
    public:
        ~Once() override { stop(); }
        std::atomic<int> runs { 0 };

    protected:
        void run() override { ++runs; }
    } t;
    for (int round = 1; round <= 50; ++round) {
        t.start();
        // start() sets running before it creates the thread, so a false value here means the body
        // has ended.
        ASSERT_TRUE(waitFor([&] { return !t.isRunning(); }));
        t.join();
        ASSERT_EQ(t.runs.load(), round);
    }
}

TEST(Thread, SignalStopWakesWithoutWaiting)
{
    Waiter t;
    t.start();
    ASSERT_TRUE(waitFor([&] { return t.bodies == 1; }));
    t.signalStop();
    // signalStop() clears running itself, so this holds even while the body is still waking up.
    // Its end has to be polled for.
    EXPECT_FALSE(t.isRunning());
    EXPECT_TRUE(waitFor([&] { return t.finished == 1; }));
    t.join();
}

TEST(Thread, JoinFromTheThreadItselfIsRefused)
{
    class SelfJoin : public vork::Thread
    {
    public:
        ~SelfJoin() override { stop(); }
        std::error_code code;
        std::atomic<bool> done { false };

    protected:
        void run() override
        {
            // Caught inside run() because body() is noexcept, so an escaping exception would end
            // the process.
            try {
                join();
            } catch (const std::system_error& e) {
                code = e.code();
            }
            // Set after code, so a test that sees done can also read code.
            done = true;
        }
    } t;
    t.start();
    ASSERT_TRUE(waitFor([&] { return t.done.load(); }));
    // The refused join left the handle alone, so a join from outside still works.
    t.join();
    EXPECT_EQ(t.code, std::errc::resource_deadlock_would_occur);
}

TEST(ThreadDeathTest, ExceptionEscapingRunEndsTheProcess)
{
    // The threadsafe style runs the test binary again for the child instead of continuing from a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    class Thrower : public vork::Thread
    {
    protected:
        void run() override { throw std::runtime_error("lost"); }
    };
    // The thread is created inside the statement, so only the child process has it. The exception
    // reaches the noexcept body() and terminates that child.
    EXPECT_DEATH(
        {
            Thrower t;
            t.start();
            t.join();
        },
        "");
}

TEST(Thread, NamesCurrentAndOtherThreads)
{
    struct Case
    {
        const char* name;
        std::string given;
        std::string expected;
    };
    // Linux allows 16 bytes for a thread name including the terminating zero, which leaves 15 for
    // text.
    const Case cases[] = {
        { "short name", "worker", "worker" },
        { "cut to 15 bytes", "a-very-long-thread-name", "a-very-long-thr" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string own, other;
        std::thread named([&] {
            // Naming the calling thread goes through pthread_setname_np; naming another one,
            // further down, writes to its comm entry under /proc.
            vork::setCurrentThreadName(vork::String(c.given.c_str()));
            char buffer[32] = {};
            pthread_getname_np(pthread_self(), buffer, sizeof buffer);
            own = buffer;
        });
        named.join();
        EXPECT_EQ(own, c.expected);

        std::mutex m;
        std::condition_variable cv;
        // Zero means not published yet, which works because thread ids are never 0.
        std::uint32_t tid = 0;
        bool named2 = false;
        std::thread target([&] {
            std::unique_lock lock(m);
            tid = vork::currentThreadId();
            cv.notify_all();
            // Keeps the target alive until it has been named; its /proc entry would vanish if it
            // ended first.
            cv.wait(lock, [&] { return named2; });
            char buffer[32] = {};
            pthread_getname_np(pthread_self(), buffer, sizeof buffer);
            other = buffer;
        });
        {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return tid != 0; });
            vork::setThreadName(tid, c.given.c_str());
            named2 = true;
            cv.notify_all();
        }
        target.join();
        EXPECT_EQ(other, c.expected);
    }
}

} // namespace
