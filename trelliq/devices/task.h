// Device tasks: Job, the abstract job of the program; Display::Task, a chain of driver operations run
// one at a time on the device service and continued on the GUI thread when each result is back; the
// context a task is made from and the callback through which it reaches its owner.
#pragma once

#include "trelliq/common/user_task.h"
#include "trelliq/devices/device_task.h"
#include "trelliq/devices/display_driver.h"
#include "trelliq/devices/display_variant.h"
#include "vork/base/log.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Display {
class DriverFactory;
class DriverService;
struct FirmwareFile;
using DriverFactoryPtr = std::shared_ptr<DriverFactory>;
} // namespace Display

/// The end states of a job (0 while it runs).
enum JobState : std::int32_t { JobRunning = 0, JobCompleted = 3, JobFailed = 4, JobAborted = 5 };

/// A job of the program; always owned through std::shared_ptr.
class Job : public vork::GuardedObject, public std::enable_shared_from_this<Job>
{
public:
    Job();
    ~Job() override;

    virtual double progress() = 0;
    virtual void cancel() = 0;
    virtual vork::String errorText() = 0;
    /// Blocks until the job has ended, processing the toolkit's pending events; true when it completed.
    virtual bool wait() = 0;
    virtual bool cancelAndWait() = 0;
    virtual std::int32_t state() const { return stateCode.load(); }

    /// Emitted once when the job has ended, whatever the outcome.
    vork::Signal<> finished;
    /// Every line the job writes to its log.
    vork::Signal<vork::logging::Level, const vork::String&> logged;

protected:
    std::atomic<std::int32_t> stateCode { JobRunning };
};

namespace Display {

class Task;

/// What every task is made from.
struct TaskContext
{
    DriverService* service = nullptr;
    class TaskCallback* callback = nullptr;
    UserTask userTask;
};

/// The owner of running tasks: the device, firmware files and the user's decisions (answers as
/// UserTaskResult codes). Called on the GUI thread.
class TaskCallback
{
public:
    virtual ~TaskCallback();
    /// The display to open; empty when there is none.
    virtual DriverFactoryPtr currentDevice() = 0;
    /// 1: the user declined.
    virtual int confirmLogErase(Task& task) = 0;
    /// 2: go on.
    virtual int confirmSetupMemory(Task& task, std::uint64_t needed, std::uint64_t available) = 0;
    /// 2: program the file; 3: go on without it.
    virtual int offerFirmwareUpdate(Task& task, const DeviceInfo& info, const FirmwareFile& file) = 0;
    /// 2: program the file.
    virtual int requireFirmwareUpdate(Task& task, const DeviceInfo& info, const FirmwareFile& file) = 0;
    /// The file to offer; one without a version separator when there is none.
    virtual FirmwareFile firmwareUpdateFor(Task& task, const DeviceInfo& info) = 0;
    /// Kind 0 application firmware, 1 the scan applet; newest first.
    virtual std::vector<FirmwareFile> firmwareFiles(Task& task, const DeviceInfo& info, int kind) = 0;
    virtual int importObdScanLog(Task& task, const vork::String& path) = 0;
    /// Before the task opens its display: 2 once it is connected (at once when it is), 1 when the
    /// user gave up waiting. The base does not wait.
    virtual int awaitDisplayConnection(Task& task);
};

/// A device task. Steps and handlers run on the GUI thread; each posts at most one command, and a
/// queued command keeps its task alive. Made with std::make_shared; a plain Task only carries the
/// commands of other code.
class Task : public Job, public TaskMsgDelegate
{
public:
    explicit Task(const TaskContext& context);
    ~Task() override;

    /// 1.0 once ended; else 0.1 + 0.9 x the part of the streams transferred.
    double progress() override;
    /// Stops posting and closes every stream, so a transfer fails with Aborted at its next block.
    void cancel() override;
    vork::String errorText() override { return lastError_; }
    bool wait() override;
    bool cancelAndWait() override;

    /// Starts the chain; the caller connects to the signals first.
    virtual void run() { }
    /// The display to open (the callback's current device).
    virtual DriverFactoryPtr device();
    virtual void onLogChecked() { }
    virtual void onBootloaderVersion() { }
    virtual void onDeviceInfo() { }
    virtual void onFirmwareProgrammed() { }

    /// Any thread: the line reaches log on the GUI thread, in order with the command results.
    /// Throws std::bad_weak_ptr once the task is no longer owned.
    void message(vork::logging::Level level, const vork::String& text) override;
    /// Posts the command while the task runs; otherwise ends the task with Aborted.
    void post(std::shared_ptr<Command> command);
    /// The program log (with its level word), then logged.
    void log(vork::logging::Level level, const vork::String& text);
    /// Ends the task with the error (code 0: completed); a task ends once.
    void finish(const Error& error);

    const UserTask& userTask() const { return userTask_; }
    const vork::String& name() const { return userTask_.title; }
    const Error& result() const { return result_; }
    bool isRunning() const { return running_; }
    const DriverPtr& driver() const { return driver_; }
    const DeviceInfo& deviceInfo() const { return deviceInfo_; }
    const DisplayVariant& bootloader() const { return bootloader_; }
    const std::vector<StreamPtr>& streams() const { return streams_; }
    TaskCallback* callback() const { return callback_; }

    /// Emitted when the task ends with a failure or an abort.
    vork::Signal<const Error&> failed;
    /// Texts that ask the user to act on the vehicle or the display.
    vork::Signal<const vork::String&> instruction;

    /// Posts work for the service thread; the handler runs on the GUI thread with the work's error
    /// and value (a failed command gives a default value). Unless seeErrors, an error ends the task
    /// before the handler. An exception of the handler ends the task as failed with its text.
    template <class Value>
    void postWork(std::function<std::pair<Error, Value>()> work, std::function<void(const Error&, Value&)> handler,
        bool seeErrors = false);
    /// The same for work that gives only an error.
    void postWork(std::function<Error()> work, std::function<void(const Error&)> handler, bool seeErrors = false);

protected:
    /// Runs part of a chain; an exception ends the task as failed with its text.
    void guarded(const std::function<void()>& step);
    /// Logs the translated text at level Info.
    void logStep(const char* text);
    void logStep(const vork::String& text);
    std::shared_ptr<Task> self();

    // Steps shared by the tasks.
    void logStart();
    /// After a successful open, next runs (by default nothing).
    void openDriver(std::function<void()> next);
    /// Logger models: log check and, when it holds runs, erase (asking first when ask); then onLogChecked.
    void checkLog(bool ask);
    void eraseLogStep();
    void readBootloaderVersion();
    /// Stores and logs the device information, then next (onDeviceInfo when empty).
    void readDeviceInfoStep(std::function<void()> next = {});
    void logDeviceInfo();
    /// Opens the file as a stream of the task and posts the upload; then onFirmwareProgrammed.
    StreamPtr programFirmware(const vork::String& path);

    DriverService* service_;
    TaskCallback* callback_;
    UserTask userTask_;
    DriverPtr driver_;
    std::vector<StreamPtr> streams_;
    vork::String lastError_;
    bool running_ = true;
    Error result_;
    DisplayVariant bootloader_;
    DeviceInfo deviceInfo_;
};

using TaskPtr = std::shared_ptr<Task>;

namespace detail {
/// A command of a task: work on the service thread, the completion on the GUI thread.
template <class Value> class TaskCommand final : public Command
{
public:
    using Work = std::function<std::pair<Error, Value>()>;
    using Completion = std::function<void(TaskCommand&)>;

    TaskCommand(Work work, Completion completion)
        : work_(std::move(work))
        , completion_(std::move(completion))
    {
    }
    void execute() override
    {
        std::pair<Error, Value> r = work_();
        error = std::move(r.first);
        value = std::move(r.second);
    }
    void fail(const Error& e) override { error = e; }
    void complete() override
    {
        // released after the call: the completion holds the task
        Completion run = std::move(completion_);
        if (run)
            run(*this);
    }

    Error error;
    Value value {};

private:
    Work work_;
    Completion completion_;
};
} // namespace detail

template <class Value>
void Task::postWork(std::function<std::pair<Error, Value>()> work, std::function<void(const Error&, Value&)> handler,
    bool seeErrors)
{
    std::shared_ptr<Task> task = self();
    auto command = std::make_shared<detail::TaskCommand<Value>>(std::move(work),
        [task, handler = std::move(handler), seeErrors](detail::TaskCommand<Value>& done) {
            task->guarded([&] {
                if (!seeErrors && !done.error.ok()) {
                    task->finish(done.error);
                    return;
                }
                handler(done.error, done.value);
            });
        });
    post(command);
}

} // namespace Display
