#include "trelliq/devices/task.h"

#include "trelliq/devices/driver_factory.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/devices/driver_service.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <cstring>

Job::Job() = default;
Job::~Job() = default;

namespace Display {

TaskCallback::~TaskCallback() = default;

int TaskCallback::awaitDisplayConnection(Task&)
{
    return UserTaskGoOn;
}

namespace {

// A deferred call of Task::log, queued as a result so it arrives in order with the command results.
class LogCommand final : public Command
{
public:
    LogCommand(std::shared_ptr<Task> task, vork::logging::Level level, const vork::String& text)
        : task_(std::move(task))
        , level_(level)
        , text_(text)
    {
    }
    void execute() override { }
    void fail(const Error&) override { }
    void complete() override
    {
        std::shared_ptr<Task> task = std::move(task_);
        if (task)
            task->log(level_, text_);
    }

private:
    std::shared_ptr<Task> task_;
    vork::logging::Level level_;
    vork::String text_;
};

struct NoValue
{
};

vork::String exceptionText()
{
    try {
        throw;
    } catch (const vork::Exception& e) {
        return e.message();
    } catch (const std::exception& e) {
        return vork::String::fromUtf8(e.what(), std::strlen(e.what()));
    } catch (...) {
        return vork::translate("Unspecified Exception");
    }
}

} // namespace

Task::Task(const TaskContext& context)
    : service_(context.service)
    , callback_(context.callback)
    , userTask_(context.userTask)
{
}

Task::~Task() = default;

std::shared_ptr<Task> Task::self()
{
    return std::static_pointer_cast<Task>(shared_from_this());
}

double Task::progress()
{
    if (stateCode.load() >= JobCompleted)
        return 1.0;
    double position = 0;
    double size = 0;
    for (const StreamPtr& stream : streams_) {
        position += double(stream->position());
        size += double(stream->size());
    }
    return 0.1 + 0.9 * (size > 0 ? position / size : 0.0);
}

void Task::cancel()
{
    running_ = false;
    for (const StreamPtr& stream : streams_)
        stream->close();
}

bool Task::wait()
{
    while (stateCode.load() < JobCompleted) {
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        wxMilliSleep(10);
    }
    return stateCode.load() == JobCompleted;
}

bool Task::cancelAndWait()
{
    cancel();
    return wait();
}

DriverFactoryPtr Task::device()
{
    return callback_ ? callback_->currentDevice() : DriverFactoryPtr();
}

void Task::message(vork::logging::Level level, const vork::String& text)
{
    service_->postResult(std::make_shared<LogCommand>(self(), level, text));
}

void Task::post(std::shared_ptr<Command> command)
{
    if (running_ && service_) {
        service_->post(std::move(command));
        return;
    }
    finish(Error { Aborted, {} });
}

void Task::log(vork::logging::Level level, const vork::String& text)
{
    if (vork::logging::LogStream* stream = vork::logging::logStream())
        stream->write(level, text);
    logged.emit(level, text);
}

void Task::finish(const Error& error)
{
    if (stateCode.load() >= JobCompleted)
        return;
    running_ = false;
    result_ = error;
    std::int32_t state = JobCompleted;
    if (!error.ok()) {
        lastError_ = error.text();
        log(vork::logging::Level::Error, lastError_);
        failed.emit(error);
        state = error.code == Aborted ? JobAborted : JobFailed;
    } else {
        lastError_.clear();
    }
    stateCode.store(state);
    finished.emit();
}

void Task::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        finish(Error::failed(exceptionText()));
    }
}

void Task::postWork(std::function<Error()> work, std::function<void(const Error&)> handler, bool seeErrors)
{
    postWork<NoValue>([work = std::move(work)] { return std::make_pair(work(), NoValue {}); },
        [handler = std::move(handler)](const Error& error, NoValue&) { handler(error); }, seeErrors);
}

void Task::logStep(const char* text)
{
    logStep(vork::translate(text));
}

void Task::logStep(const vork::String& text)
{
    log(vork::logging::Level::Info, text);
}

// Shared steps

void Task::logStart()
{
    logStep(vork::FormatArgs(vork::translate("Starting task: %0")).arg(name()).str());
}

void Task::openDriver(std::function<void()> next)
{
    if (callback_ && callback_->awaitDisplayConnection(*this) != UserTaskGoOn) {
        finish(Error { Aborted, {} });
        return;
    }
    logStep("Opening display driver");
    DriverFactoryPtr factory = device();
    if (!factory) {
        finish(Error { NotOpen, {} });
        return;
    }
    postWork<DriverPtr>(
        [factory] {
            std::tuple<Error, DriverPtr> opened = factory->open();
            return std::make_pair(std::get<0>(opened), std::get<1>(opened));
        },
        [this, next = std::move(next)](const Error& error, DriverPtr& opened) {
            driver_ = opened;
            if (!error.ok()) {
                finish(error);
                return;
            }
            if (next)
                next();
        },
        true);
}

void Task::checkLog(bool ask)
{
    if (!driver_ || !driver_->driverInfo || !driver_->driverInfo->hasLogger()) {
        onLogChecked();
        return;
    }
    logStep("Checking for log data");
    DriverPtr driver = driver_;
    postWork<bool>(
        [driver] {
            std::tuple<Error, bool> empty = driver->isLogEmpty();
            return std::make_pair(std::get<0>(empty), std::get<1>(empty));
        },
        [this, ask](const Error&, bool& empty) {
            if (empty) {
                onLogChecked();
                return;
            }
            if (ask && callback_ && callback_->confirmLogErase(*this) == UserTaskStop) {
                finish(Error { Aborted, {} });
                return;
            }
            eraseLogStep();
        });
}

void Task::eraseLogStep()
{
    logStep("Erasing log");
    DriverPtr driver = driver_;
    postWork([driver] { return driver->eraseLog(); }, [this](const Error&) { onLogChecked(); });
}

void Task::readBootloaderVersion()
{
    logStep("Reading bootloader version");
    DriverPtr driver = driver_;
    postWork<std::string>(
        [driver] {
            std::tuple<Error, std::string> version = driver->bootloaderVersion();
            return std::make_pair(std::get<0>(version), std::get<1>(version));
        },
        [this](const Error&, std::string& text) {
            bootloader_.parse(text);
            logStep(vork::String(text.c_str()));
            onBootloaderVersion();
        });
}

void Task::readDeviceInfoStep(std::function<void()> next)
{
    logStep("Reading device information");
    DriverPtr driver = driver_;
    postWork<DeviceInfo>(
        [driver] {
            std::tuple<Error, DeviceInfo> info = driver->readDeviceInfo();
            return std::make_pair(std::get<0>(info), std::get<1>(info));
        },
        [this, next = std::move(next)](const Error&, DeviceInfo& info) {
            deviceInfo_ = info;
            logDeviceInfo();
            if (next)
                next();
            else
                onDeviceInfo();
        });
}

void Task::logDeviceInfo()
{
    logStep(vork::FormatArgs(vork::translate("Firmware: %0")).arg(vork::String(deviceInfo_.firmware.c_str())).str());
    logStep(vork::FormatArgs(vork::translate("Serial: %0")).argNumber(deviceInfo_.serialNumber).str());
}

StreamPtr Task::programFirmware(const vork::String& path)
{
    logStep(vork::FormatArgs(vork::translate("Opening firmware: %0")).arg(vork::fileNameOf(path)).str());
    auto stream = std::make_shared<FileReadStream>(path, path);
    streams_.push_back(stream);
    logStep(vork::FormatArgs(vork::translate("Programming firmware (%0)"))
                .arg(formatByteSize(std::uint64_t(stream->size())))
                .str());
    DriverPtr driver = driver_;
    postWork([driver, stream] { return driver->uploadFirmware(stream); },
        [this](const Error&) {
            logStep("Successfully programmed firmware.");
            onFirmwareProgrammed();
        });
    return stream;
}

} // namespace Display
