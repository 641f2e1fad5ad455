/*
 * Turns user commands into device tasks and answers the questions those tasks raise. A command for
 * a display first settles on a chosen device, lets the delegate check the setup where needed, and
 * returns the task unstarted. Tasks get the chosen device back through currentDevice. While a task
 * waits for a display, awaited_ and awaiting_ tie awaitDisplayConnection to the handler that runs
 * when the device list has been refreshed.
 */
#include "trelliq/devices/driver_controller.h"

#include "trelliq/common/user_task.h"
#include "trelliq/devices/device_model.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/devices/firmware_files.h"
#include "trelliq/setup/setup.h"
#include "vork/base/format.h"

namespace Display {

// Members initialise in the header's order, so service_ must stay declared before the thread and
// the model that are built on it.
DriverController::DriverController(wxWindow* mainFrame, UserTaskDelegate* delegate)
    : serviceThread_(service_)
    , mainFrame_(mainFrame)
    , delegate_(delegate)
    , deviceModel_(new DeviceModel(service_))
{
    // The poster and the handler below are set before the first refresh, so that refresh already
    // finds both.
    deviceModel_->setRefreshPoster([this](std::shared_ptr<Command> command) {
        createTask(vork::translate("Refresh device list"))->post(std::move(command));
    });
    deviceModel_->refreshingChanged.connect(this, [this](bool refreshing) {
        // awaiting_ is needed beside awaited_, because an empty awaited_ means that any display
        // will do, not that nobody waits.
        if (!refreshing && awaiting_ && listedDisplay(awaited_))
            displayConnected.emit();
    });
    serviceThread_.start();
    deviceModel_->refresh();
}

DriverController::~DriverController()
{
    // The thread stops before the model and the devices are released, since its commands may still
    // be working with them.
    serviceThread_.stop();
    deviceModel_ = nullptr;
    chosenDevice_.reset();
    setup_.reset();
}

void DriverController::setSetup(const std::weak_ptr<Setup>& setup)
{
    setup_ = setup;
}

void DriverController::setCurrentDevice(DriverFactoryPtr device)
{
    chosenDevice_ = std::move(device);
}

bool DriverController::ensureCurrentDevice()
{
    // An earlier choice stays, even when the list no longer holds it; row 0 only fills a gap.
    if (!chosenDevice_ && deviceModel_ && deviceModel_->size() > 0)
        chosenDevice_ = deviceModel_->at(0);
    return chosenDevice_ != nullptr;
}

TaskContext DriverController::makeTaskContext(const char* name)
{
    // The name is translated here, so callers pass the English text, whereas createTask takes a
    // name that is ready to show. The setup pointer is empty when no setup is open.
    return TaskContext { &service_, this, UserTask(mainFrame_, vork::translate(name), setup_.lock()) };
}

std::shared_ptr<UploadSetupTask> DriverController::uploadSetup(const UploadSetupOptions& options)
{
    if (!ensureCurrentDevice())
        return {};
    TaskContext context = makeTaskContext("Upload setup");
    // The order matters: a setup must exist before saving it can be asked for. Without a delegate
    // nobody can confirm either, so no task is made.
    if (!delegate_ || delegate_->requireSetup(context.userTask) == UserTaskStop
        || delegate_->ensureSetupSaved(context.userTask) == UserTaskStop)
        return {};
    return std::make_shared<UploadSetupTask>(context, options);
}

std::shared_ptr<DownloadSetupTask> DriverController::downloadSetup(const vork::String& targetPath)
{
    if (!ensureCurrentDevice())
        return {};
    TaskContext context = makeTaskContext("Download setup");
    // the download goes to a new file: without an open setup there is nothing to save first
    if (context.userTask.setup && (!delegate_ || delegate_->ensureSetupSaved(context.userTask) == UserTaskStop))
        return {};
    return std::make_shared<DownloadSetupTask>(context, targetPath);
}

std::shared_ptr<UploadFirmwareTask> DriverController::uploadFirmware(const vork::String& firmwarePath)
{
    if (!ensureCurrentDevice())
        return {};
    return std::make_shared<UploadFirmwareTask>(makeTaskContext("Upload firmware"), firmwarePath);
}

std::shared_ptr<ProgramClockTask> DriverController::programClock()
{
    if (!ensureCurrentDevice())
        return {};
    return std::make_shared<ProgramClockTask>(makeTaskContext("Program clock"));
}

std::shared_ptr<EraseLogTask> DriverController::eraseLog()
{
    if (!ensureCurrentDevice())
        return {};
    return std::make_shared<EraseLogTask>(makeTaskContext("Erase log"));
}

std::shared_ptr<ObdScanTask> DriverController::scanVehicleObdii()
{
    if (!ensureCurrentDevice())
        return {};
    return std::make_shared<ObdScanTask>(deviceModel_.get(), makeTaskContext("Scan Vehicle OBDII"));
}

TaskPtr DriverController::createTask(const vork::String& name)
{
    // No device is required, because the refresh that finds the first display itself runs in such
    // a task.
    return std::make_shared<Task>(TaskContext { &service_, this, UserTask(mainFrame_, name, setup_.lock()) });
}

DriverFactoryPtr DriverController::listedDisplay(const DriverFactoryPtr& wanted) const
{
    if (!deviceModel_)
        return {};
    // A wanted entry that is not a display itself counts like none, so the first listed display
    // matches.
    const bool anyDisplay = !wanted || !wanted->isDevice();
    for (int row = 0; row < deviceModel_->size(); ++row) {
        const DriverFactoryPtr& listed = deviceModel_->at(row);
        // isSameDevice is used instead of comparing pointers, so a display can match although a
        // refresh listed it through another factory object.
        if (listed->isDevice() && (anyDisplay || listed->isSameDevice(*wanted)))
            return listed;
    }
    return {};
}

// Questions of the tasks

DriverFactoryPtr DriverController::currentDevice()
{
    ensureCurrentDevice();
    return chosenDevice_;
}

int DriverController::awaitDisplayConnection(Task& task)
{
    const DriverFactoryPtr wanted = task.device();
    // a listed display is the one the task opens, as after a wait
    if (DriverFactoryPtr listed = listedDisplay(wanted)) {
        // Replacing the choice makes currentDevice hand the task the row that is listed now.
        chosenDevice_ = std::move(listed);
        return UserTaskGoOn;
    }
    // Unlike the questions below, a missing delegate means go on here: opening the device will
    // show whether it is there.
    if (!delegate_)
        return UserTaskGoOn;
    UserTask user = task.userTask();
    // Both fields must be set before the refresh starts, as the handler reads them when it ends.
    awaited_ = wanted;
    awaiting_ = true;
    // a display that came meanwhile ends the wait at the end of this refresh
    deviceModel_->refresh();
    const int answer = delegate_->awaitDisplayConnection(user, displayConnected);
    // The waiting state is cleared before the answer is examined, so that a stopped wait leaves
    // nothing behind and later refreshes emit no signal.
    awaiting_ = false;
    awaited_.reset();
    if (answer != UserTaskGoOn)
        return UserTaskStop;
    // without a listed display the task opens the one it has and reports what that gives
    if (DriverFactoryPtr listed = listedDisplay(wanted))
        chosenDevice_ = std::move(listed);
    return UserTaskGoOn;
}

int DriverController::confirmLogErase(Task& task)
{
    UserTask user = task.userTask();
    // Without a delegate nobody can agree to the loss of the log, so the answer is stop; the other
    // questions to the user follow the same rule.
    return delegate_ ? delegate_->confirmLogErase(user) : UserTaskStop;
}

int DriverController::confirmSetupMemory(Task& task, std::uint64_t needed, std::uint64_t available)
{
    UserTask user = task.userTask();
    return delegate_ ? delegate_->confirmSetupSize(user, needed, available) : UserTaskStop;
}

int DriverController::offerFirmwareUpdate(Task& task, const DeviceInfo& info, const FirmwareFile& file)
{
    UserTask user = task.userTask();
    return delegate_ ? delegate_->offerFirmwareUpdate(user, info.firmware, file.version.text) : UserTaskStop;
}

int DriverController::requireFirmwareUpdate(Task& task, const DeviceInfo& info, const FirmwareFile& file)
{
    UserTask user = task.userTask();
    return delegate_ ? delegate_->confirmFirmwareUpdate(user, info.firmware, file.version.text) : UserTaskStop;
}

FirmwareFile DriverController::firmwareUpdateFor(Task&, const DeviceInfo& info)
{
    return firmwareUpdateIn(firmwareFolder(), info);
}

std::vector<FirmwareFile> DriverController::firmwareFiles(Task&, const DeviceInfo& info, int kind)
{
    // A kind with no prefixes for this display yields an empty list without searching the folder.
    if (firmwarePrefixes(info, kind).empty())
        return {};
    return matchingFirmwareFiles(firmwareFolder(), info, kind);
}

int DriverController::importObdScanLog(Task& task, const vork::String& path)
{
    UserTask user = task.userTask();
    return delegate_ ? delegate_->openObdiiScanLog(user, path) : UserTaskStop;
}

} // namespace Display
