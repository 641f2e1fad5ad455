// The task framework over a scripted driver: progress, ending, cancelling, failures, the order of
// messages from the service thread, and exceptions in steps.
#include "trelliq/devices/task.h"

#include "testing/testsupport.h"
#include "trelliq/devices/device_tasks.h"
#include "trelliq/devices/driver_factory.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/devices/driver_service.h"
#include "vork/files/paths.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

using Display::Error;
using Level = vork::logging::Level;

// A driver whose operations answer from the test; uploadFirmware reads the stream in 100-byte
// blocks and, when asked, stops once holdAt bytes are read until the test lets it go on.
class ScriptedDriver final : public Display::Driver
{
public:
    explicit ScriptedDriver(Display::DriverInfoRef info)
        : Driver(std::move(info))
    {
    }
    Error programLocalTime() override { return clockResult; }
    Error eraseLog() override { return {}; }
    Error eraseOriginalSetup() override { return {}; }
    Error uploadSetup(const Display::StreamPtr&) override { return {}; }
    Error uploadFirmware(const Display::StreamPtr& stream) override
    {
        std::uint8_t block[100];
        std::int64_t read = 0;
        bool waited = false;
        while (stream->remaining() > 0 || !stream->isOpen()) {
            // The last block may be short: a file of 1023 bytes is read as ten blocks of 100 and
            // one of 23.
            const std::size_t count = std::min<std::size_t>(100, std::size_t(stream->remaining()));
            Error e = stream->read(block, count);
            // The loop has no cancel check of its own, so a cancelled upload leaves it early only
            // through an error from read.
            if (!e.ok())
                return e;
            read += std::int64_t(count);
            // Holds at most once per upload, at the first block boundary at or past holdAt: 100
            // stops after one block, 204800 after 2048 blocks. Zero switches the hold off.
            if (holdAt > 0 && read >= holdAt && !waited) {
                waited = true;
                std::unique_lock<std::mutex> hold(lock);
                held = true;
                changed.notify_all();
                // The wait gives up the lock, so the test can read `held` and set `released`. If
                // `released` is already true, the wait returns at once.
                changed.wait(hold, [this] { return released; });
            }
        }
        return {};
    }
    Error uploadOriginalSetup(const Display::StreamPtr&) override { return {}; }
    Error uploadLoggerSetup(const Display::StreamPtr&) override { return {}; }
    Error downloadOriginalSetup(const Display::StreamPtr&) override { return {}; }
    Error downloadAppletLog(const Display::StreamPtr&, Display::AppletLogDownload) override { return {}; }
    std::tuple<Error, Display::DeviceInfo> readDeviceInfo() override { return std::make_tuple(Error {}, Display::DeviceInfo {}); }
    std::tuple<Error, std::uint32_t> logRunCount() override { return std::make_tuple(Error {}, std::uint32_t(0)); }
    std::tuple<Error, std::shared_ptr<Display::LogRunList>> logRuns() override
    {
        return std::make_tuple(Error {}, std::shared_ptr<Display::LogRunList>());
    }
    std::tuple<Error, std::string> bootloaderVersion() override { return std::make_tuple(Error {}, std::string("1X200")); }

    // clockResult and holdAt are read without the lock, so a test sets them only while no task is
    // running.
    Error clockResult;
    std::int64_t holdAt = 0;
    // Guards `held` and `released`, which the test and the running upload share.
    std::mutex lock;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
};

class ScriptedFactory final : public Display::DriverFactory
{
public:
    explicit ScriptedFactory(std::shared_ptr<ScriptedDriver> driver)
        : driver_(std::move(driver))
    {
    }
    // Each open hands out the same driver, so the test can steer and inspect the very object the
    // task works with.
    std::tuple<Error, Display::DriverPtr> open() override { return std::make_tuple(Error {}, Display::DriverPtr(driver_)); }
    Display::DriverInfoRef driverInfo() const override { return driver_->driverInfo; }
    // Compares identity: two factories over the same driver still count as different devices.
    bool isSameDevice(const DriverFactory& other) const override { return &other == this; }

private:
    std::shared_ptr<ScriptedDriver> driver_;
};

// The owner of the tasks: one device (or none); every question answered 2.
class Owner final : public Display::TaskCallback
{
public:
    Display::DriverFactoryPtr currentDevice() override { return device; }
    int confirmLogErase(Display::Task&) override { return UserTaskGoOn; }
    int confirmSetupMemory(Display::Task&, std::uint64_t, std::uint64_t) override { return UserTaskGoOn; }
    int offerFirmwareUpdate(Display::Task&, const Display::DeviceInfo&, const Display::FirmwareFile&) override
    {
        return UserTaskGoOn;
    }
    int requireFirmwareUpdate(Display::Task&, const Display::DeviceInfo&, const Display::FirmwareFile&) override
    {
        return UserTaskGoOn;
    }
    Display::FirmwareFile firmwareUpdateFor(Display::Task&, const Display::DeviceInfo&) override { return {}; }
    std::vector<Display::FirmwareFile> firmwareFiles(Display::Task&, const Display::DeviceInfo&, int) override
    {
        return {};
    }
    int importObdScanLog(Display::Task&, const vork::String&) override { return UserTaskGoOn; }

    Display::DriverFactoryPtr device;
};

// A task whose streams the test adds.
class StreamTask final : public Display::Task
{
public:
    using Task::Task;
    void add(Display::StreamPtr stream) { streams_.push_back(std::move(stream)); }
    using Task::finish;
};

// Each task made with make reports into `lines`, `failures` and finishedCount. They add up over
// all tasks of one test, so tests that loop over cases clear what they check before each case.
class TaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        thread = std::make_unique<Display::DriverServiceThread>(service);
        thread->start();
        driver = std::make_shared<ScriptedDriver>(Display::findDriverInfoByVidPid(Display::DisplayUsbVendorId, 0x001D));
        owner.device = std::make_shared<ScriptedFactory>(driver);
        folder = qor::testing::scratchFolder();
    }
    void TearDown() override
    {
        {
            // A test that stopped at a failed assertion may leave an upload held. It is released
            // before the service thread is destroyed, which could otherwise be left waiting for a
            // step that does not return.
            std::lock_guard<std::mutex> hold(driver->lock);
            driver->released = true;
        }
        driver->changed.notify_all();
        thread.reset();
    }
    Display::TaskContext context(const char* name = "Test task")
    {
        // The context carries plain addresses of the service and the owner, so a task must not
        // outlive the fixture.
        return Display::TaskContext { &service, &owner, UserTask(nullptr, name, nullptr) };
    }
    template <class T, class... A> std::shared_ptr<T> make(A&&... args)
    {
        auto task = std::make_shared<T>(context(), std::forward<A>(args)...);
        // Watched before the caller gets the task, so even a finish called right after make is
        // counted.
        watch(task);
        return task;
    }
    void watch(const std::shared_ptr<Display::Task>& task)
    {
        task->logged.connect(nullptr, [this](Level level, const vork::String& text) {
            lines.push_back(std::string(vork::logging::levelWord(level)) + ":" + vork::toUtf8(text));
        });
        task->failed.connect(nullptr, [this](const Error& e) { failures.push_back(e.code); });
        task->finished.connect(nullptr, [this] { ++finishedCount; });
    }
    bool ended(const std::shared_ptr<Display::Task>& task)
    {
        // Relies on the failed and aborted states being ordered after JobCompleted. True means
        // only that the task has ended, not that it succeeded.
        return qor::testing::pumpUntil([&] { return task->state() >= JobCompleted; }, 30000);
    }
    vork::String file(const char* name, std::size_t size)
    {
        qor::testing::writeFile(folder / name, std::string(size, 'q'));
        return vork::fromNativePath(folder / name);
    }

    // Declared before `thread`, which is built over it, so the service is destroyed after the
    // thread.
    Display::DriverService service;
    std::unique_ptr<Display::DriverServiceThread> thread;
    std::shared_ptr<ScriptedDriver> driver;
    Owner owner;
    std::filesystem::path folder;
    std::vector<std::string> lines;
    std::vector<std::int32_t> failures;
    int finishedCount = 0;
};

TEST_F(TaskTest, ProgressFollowsTheStreams)
{
    auto bare = make<StreamTask>();
    // The expected values fit 0.1 plus 0.9 times the share read: without streams this gives 0.1,
    // and the end sets 1.0 whatever was read.
    EXPECT_DOUBLE_EQ(bare->progress(), 0.1);
    bare->finish(Error {});
    EXPECT_DOUBLE_EQ(bare->progress(), 1.0);

    auto half = make<StreamTask>();
    auto stream = std::make_shared<Display::FileReadStream>(file("data", 1000), "data");
    std::uint8_t buffer[500];
    ASSERT_TRUE(stream->read(buffer, 500).ok());
    half->add(stream);
    // 500 of 1000 bytes are read, so 0.1 + 0.9 * 0.5 = 0.55.
    EXPECT_DOUBLE_EQ(half->progress(), 0.55);
    auto empty = std::make_shared<Display::FileReadStream>(file("empty", 0), "empty");
    auto none = make<StreamTask>();
    none->add(empty);
    // With a total of zero bytes there is no share to work out, and the progress has to stay at
    // its starting value.
    EXPECT_DOUBLE_EQ(none->progress(), 0.1);
}

TEST_F(TaskTest, CancellingBeforeRunEndsAborted)
{
    auto task = make<Display::ProgramClockTask>();
    // The cancel comes before any step is posted, so run has to keep the request and still bring
    // the task to a regular end, with one `failed` and one `finished` signal.
    task->cancel();
    task->run();
    ASSERT_TRUE(ended(task));
    EXPECT_EQ(task->state(), JobAborted);
    EXPECT_EQ(task->errorText(), vork::String("Aborted"));
    EXPECT_EQ(failures, std::vector<std::int32_t> { Display::Aborted });
    EXPECT_EQ(finishedCount, 1);
    EXPECT_FALSE(task->wait());
}

TEST_F(TaskTest, CancellingDuringAnUploadAbortsTheTransfer)
{
    // One block: the driver stops with 900 of the 1000 bytes still to be read.
    driver->holdAt = 100;
    auto task = make<Display::UploadFirmwareTask>(file("Vx7-1X200.bin", 1000));
    task->run();
    // Waiting for `held` makes sure that the cancel falls in the middle of the transfer. Without
    // it the cancel could arrive before the upload has begun, which is the case of the test above.
    ASSERT_TRUE(qor::testing::pumpUntil([&] {
        std::lock_guard<std::mutex> hold(driver->lock);
        return driver->held;
    }));
    // Cancelled while the driver stands still and released only afterwards. In the other order the
    // upload could read the rest and complete first.
    task->cancel();
    {
        std::lock_guard<std::mutex> hold(driver->lock);
        driver->released = true;
    }
    driver->changed.notify_all();
    ASSERT_TRUE(ended(task));
    EXPECT_EQ(task->state(), JobAborted);
    EXPECT_EQ(task->result().code, Display::Aborted);
    EXPECT_EQ(lines.back(), "Error:Aborted");
}

TEST_F(TaskTest, FirmwareProgressAndSizeTexts)
{
    // Half of the 409600 bytes, so the progress below is 0.1 + 0.9 * 0.5 = 0.55. The whole size is
    // 400 * 1024 bytes, which gives the text "400.00 KiB".
    driver->holdAt = 204800;
    auto task = make<Display::UploadFirmwareTask>(file("Vx7-1X200.bin", 409600));
    task->run();
    ASSERT_TRUE(qor::testing::pumpUntil([&] {
        std::lock_guard<std::mutex> hold(driver->lock);
        return driver->held;
    }));
    // The driver is held at this point, so the value cannot move while it is compared.
    EXPECT_DOUBLE_EQ(task->progress(), 0.55);
    {
        std::lock_guard<std::mutex> hold(driver->lock);
        driver->released = true;
    }
    driver->changed.notify_all();
    ASSERT_TRUE(ended(task));
    EXPECT_EQ(task->state(), JobCompleted);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "Info:Programming firmware (400.00 KiB)") != lines.end());
    EXPECT_EQ(lines.back(), "Info:Successfully programmed firmware.");

    driver->holdAt = 0;
    // The two sizes lie on either side of the change of unit: 1023 is shown as whole bytes, 1024
    // as KiB with two decimals.
    const struct
    {
        std::size_t size;
        const char* line;
    } sizes[] = { { 1023, "Info:Programming firmware (1023 B)" }, { 1024, "Info:Programming firmware (1.00 KiB)" } };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.size);
        lines.clear();
        // Both rounds use the same file name, so the second writes its 1024 bytes over the file of
        // the first.
        auto sized = make<Display::UploadFirmwareTask>(file("Vx7-1X201.bin", c.size));
        sized->run();
        ASSERT_TRUE(ended(sized));
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), c.line) != lines.end());
    }
}

TEST_F(TaskTest, FailuresEndTheTask)
{
    struct Case
    {
        const char* name;
        bool device;
        Error clock;
        std::int32_t state;
        const char* text;
    };
    // An error without a message gets a text chosen by its code, and a message of its own takes
    // precedence. The code Aborted leads to JobAborted instead of JobFailed. In the case without a
    // display the clock result is a success, so the failure has to come from the missing factory.
    const Case cases[] = {
        { "code 3 without a message", true, Error { Display::DeviceReadError, {} }, JobFailed, "Error reading from device" },
        { "a message of its own", true, Error { Display::Failed, "Display said no" }, JobFailed, "Display said no" },
        { "aborted by the display", true, Error { Display::Aborted, {} }, JobAborted, "Aborted" },
        { "no display", false, Error {}, JobFailed, "Driver is not open" },
        { "completed", true, Error {}, JobCompleted, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        failures.clear();
        finishedCount = 0;
        // Null stands for no connected display; currentDevice passes it on to the task.
        owner.device = c.device ? std::make_shared<ScriptedFactory>(driver) : nullptr;
        driver->clockResult = c.clock;
        auto task = make<Display::ProgramClockTask>();
        task->run();
        ASSERT_TRUE(ended(task));
        EXPECT_EQ(task->state(), c.state);
        EXPECT_EQ(task->errorText(), vork::String(c.text));
        EXPECT_EQ(finishedCount, 1);
        // `failed` is signalled once for a failure and for an abort but not for success, while
        // `finished` comes in every case.
        EXPECT_EQ(failures.size(), c.state == JobCompleted ? 0u : 1u);
        if (c.state != JobCompleted) {
            EXPECT_EQ(lines.back(), std::string("Error:") + c.text);
        }
        // The task has ended already, so wait only reports whether it completed.
        EXPECT_EQ(task->wait(), c.state == JobCompleted);
        EXPECT_DOUBLE_EQ(task->progress(), 1.0);
    }
}

TEST_F(TaskTest, WaitRunsTheResultsUntilTheEnd)
{
    auto task = make<Display::ProgramClockTask>();
    task->run();
    // Nothing is pumped between run and this check, so it expects that the service thread alone
    // does not bring the task to its end; the wait below does.
    EXPECT_EQ(task->state(), JobRunning);
    EXPECT_TRUE(task->wait());
    EXPECT_EQ(task->state(), JobCompleted);
    EXPECT_EQ(finishedCount, 1);

    auto cancelled = make<Display::ProgramClockTask>();
    cancelled->run();
    // The clock step cannot be held, so the driver may already be done with it when the cancel
    // arrives. The task still has to end as aborted.
    EXPECT_FALSE(cancelled->cancelAndWait());
    EXPECT_EQ(cancelled->state(), JobAborted);
}

// Both steps are posted directly, without run. "first" is logged by the result handler of step
// one, "second" is sent from inside step two, and "third" by the result handler of step two, so
// the message has to arrive between the two handlers.
TEST_F(TaskTest, MessagesFromTheServiceKeepTheirOrder)
{
    auto task = make<StreamTask>();
    // The queued step holds only a weak pointer and so does not keep the task alive; if the task
    // is gone, the message is skipped.
    std::weak_ptr<StreamTask> weak = task;
    // The result handlers capture the local `task` by reference, so the test has to see the task
    // end before it returns.
    task->postWork([] { return Error {}; }, [&](const Error&) { task->log(Level::Info, "first"); });
    task->postWork(
        [weak] {
            if (auto t = weak.lock())
                t->message(Level::Warning, "second");
            return Error {};
        },
        [&](const Error&) {
            task->log(Level::Info, "third");
            task->finish(Error {});
        });
    ASSERT_TRUE(ended(task));
    EXPECT_EQ(lines, (std::vector<std::string> { "Info:first", "Warning:second", "Info:third" }));
}

TEST_F(TaskTest, AFileThatCannotBeOpenedEndsTheTaskAsFailed)
{
    auto task = make<Display::UploadFirmwareTask>(vork::fromNativePath(folder / "missing.bin"));
    task->run();
    ASSERT_TRUE(ended(task));
    EXPECT_EQ(task->state(), JobFailed);
    // Checks only that there is some text, not its wording.
    EXPECT_FALSE(task->errorText().empty());
    EXPECT_EQ(finishedCount, 1);
    // A stream that failed to open must not stay in the list.
    EXPECT_TRUE(task->streams().empty());
}

TEST_F(TaskTest, MessagesOfAnUnownedTaskThrow)
{
    // This task lives on the stack and no shared_ptr owns it. message needs a shared owner and
    // throws without one, so tasks that send messages have to be created through make_shared, as
    // make does.
    Display::Task plain(context());
    EXPECT_THROW(plain.message(Level::Info, "lost"), std::bad_weak_ptr);
}

} // namespace

namespace {

// The first finish decides the state. A second one, whatever its result, changes nothing and sends
// neither `failed` nor `finished` again.
TEST_F(TaskTest, ATaskEndsOnlyOnce)
{
    struct Case
    {
        const char* name;
        Error first;
        Error second;
        std::int32_t state;
        // The codes expected from both finish calls together: none after a completed task,
        // otherwise just the code of the first call.
        std::vector<std::int32_t> failures;
    };
    const Case cases[] = {
        { "completed, then aborted", Error {}, Error { Display::Aborted, {} }, JobCompleted, {} },
        { "failed, then completed", Error::failed("broken"), Error {}, JobFailed, { Display::Failed } },
        { "aborted, then failed", Error { Display::Aborted, {} }, Error::failed("late"), JobAborted,
            { Display::Aborted } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failures.clear();
        finishedCount = 0;
        auto task = make<StreamTask>();
        task->finish(c.first);
        task->finish(c.second);
        // No events are pumped after the calls, so finish has to set the state and send its
        // signals before it returns.
        EXPECT_EQ(task->state(), c.state);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(finishedCount, 1);
    }
}

} // namespace
