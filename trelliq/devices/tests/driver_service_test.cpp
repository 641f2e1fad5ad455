#include "trelliq/devices/driver_service.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <stdexcept>
#include <thread>

namespace {

// Records what happened to each command, in order, with the thread it happened on.
struct Journal
{
    std::mutex lock;
    std::vector<std::string> events;
    void add(const std::string& e)
    {
        std::lock_guard<std::mutex> hold(lock);
        events.push_back(e);
    }
    std::vector<std::string> snapshot()
    {
        std::lock_guard<std::mutex> hold(lock);
        return events;
    }
};

class TestCommand final : public Display::Command
{
public:
    TestCommand(Journal& journal, std::string name, std::function<void()> work = {})
        : journal_(journal)
        , name_(std::move(name))
        , work_(std::move(work))
    {
    }
    void execute() override
    {
        journal_.add("execute " + name_);
        if (work_)
            work_();
    }
    void fail(const Display::Error& error) override
    {
        this->error = error;
        journal_.add("fail " + name_ + " " + std::to_string(error.code));
    }
    void complete() override
    {
        completedOnMain = std::this_thread::get_id() == mainThread;
        journal_.add("complete " + name_);
    }

    Display::Error error;
    bool completedOnMain = false;
    static std::thread::id mainThread;

private:
    Journal& journal_;
    std::string name_;
    std::function<void()> work_;
};

std::thread::id TestCommand::mainThread = std::this_thread::get_id();

TEST(DriverService, CommandsRunInOrderAndCompleteOnTheGuiThread)
{
    Journal journal;
    Display::DriverService service;
    Display::DriverServiceThread thread(service);
    std::vector<std::shared_ptr<TestCommand>> commands;
    for (const char* name : { "a", "b", "c" }) {
        commands.push_back(std::make_shared<TestCommand>(journal, name));
        service.post(commands.back());
    }
    thread.start();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return journal.snapshot().size() == 6; }));
    const auto events = journal.snapshot();
    std::vector<std::string> completes;
    for (const auto& e : events)
        if (e.rfind("complete", 0) == 0)
            completes.push_back(e);
    EXPECT_EQ(completes, (std::vector<std::string> { "complete a", "complete b", "complete c" }));
    for (const auto& c : commands)
        EXPECT_TRUE(c->completedOnMain);
}

TEST(DriverService, ExceptionsBecomeFailures)
{
    Journal journal;
    Display::DriverService service;
    Display::DriverServiceThread thread(service);
    auto aborted = std::make_shared<TestCommand>(journal, "aborted",
        [] { throw vork::OperationAbortedException("Stopped by the user"); });
    auto failed = std::make_shared<TestCommand>(journal, "failed", [] { throw std::runtime_error("disk gone"); });
    auto library = std::make_shared<TestCommand>(journal, "library", [] { throw vork::Exception("bad file"); });
    auto other = std::make_shared<TestCommand>(journal, "other", [] { throw 42; });
    for (auto& c : { aborted, failed, library, other })
        service.post(c);
    thread.start();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return journal.snapshot().size() == 12; }));
    EXPECT_EQ(aborted->error.code, Display::Aborted);
    EXPECT_EQ(aborted->error.message, vork::String("Stopped by the user"));
    EXPECT_EQ(failed->error.code, Display::Failed);
    EXPECT_EQ(failed->error.message, vork::String("disk gone"));
    EXPECT_EQ(library->error.message, vork::String("bad file"));
    EXPECT_EQ(other->error.code, Display::Failed);
    EXPECT_TRUE(other->error.message.empty());
}

TEST(DriverService, StopAbortsWaitingCommandsAheadOfTheRunningOne)
{
    Journal journal;
    Display::DriverService service;
    int notified = 0;
    std::mutex gate;
    std::condition_variable released;
    bool started = false;
    bool go = false;
    auto running = std::make_shared<TestCommand>(journal, "running", [&] {
        std::unique_lock<std::mutex> hold(gate);
        started = true;
        released.notify_all();
        released.wait(hold, [&] { return go; });
    });
    auto first = std::make_shared<TestCommand>(journal, "first");
    auto second = std::make_shared<TestCommand>(journal, "second");
    std::thread worker([&] { service.run(); });
    service.post(running);
    {
        std::unique_lock<std::mutex> hold(gate);
        released.wait(hold, [&] { return started; });
    }
    service.post(first);
    service.post(second);
    service.onResults = [&] { ++notified; };
    service.stop();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(first->error.code, Display::Aborted);
    EXPECT_TRUE(first->error.message.empty());
    {
        std::lock_guard<std::mutex> hold(gate);
        go = true;
        released.notify_all();
    }
    worker.join(); // the loop ends after the running command
    service.deliverResults();
    const auto events = journal.snapshot();
    EXPECT_EQ(events, (std::vector<std::string> { "execute running", "fail first 1", "fail second 1",
                          "complete first", "complete second", "complete running" }));
}

TEST(DriverService, StopWhileIdleEndsTheThreadPromptly)
{
    Display::DriverService service;
    std::thread worker([&] { service.run(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    service.stop();
    worker.join();
    EXPECT_FALSE(service.isRunning());
}

TEST(DriverService, PostedResultsCompleteInOrderWithTheOthers)
{
    Journal journal;
    Display::DriverService service;
    service.postResult(std::make_shared<TestCommand>(journal, "message"));
    service.deliverResults();
    service.deliverResults(); // a later wake-up finds nothing
    EXPECT_EQ(journal.snapshot(), std::vector<std::string> { "complete message" });
}

} // namespace
