// Display::DriverController: the one object through which the program works with connected displays.
// It owns the device service and its thread and the list of detected displays, remembers the display
// the next task addresses, makes the device tasks and answers their questions (the user's through the
// user task delegate).
#pragma once

#include "trelliq/devices/device_tasks.h"
#include "trelliq/devices/driver_service.h"
#include "trelliq/devices/task.h"
#include "vork/signals/guarded.h"

#include <memory>
#include <vector>

class Setup;
class UserTaskDelegate;
class wxWindow;

namespace Display {

class DeviceModel;

/// GUI thread only, but for the service's own thread.
class DriverController final : public vork::GuardedObject, public TaskCallback
{
public:
    /// Starts the service thread and the first refresh of the device list. Neither pointer is owned;
    /// the window goes into every task as the owner of its questions.
    DriverController(wxWindow* mainFrame, UserTaskDelegate* delegate);
    ~DriverController() override;

    void setSetup(const std::weak_ptr<Setup>& setup);
    /// The display of the next command.
    void setCurrentDevice(DriverFactoryPtr device);
    const DriverFactoryPtr& chosenDevice() const { return chosenDevice_; }

    // Commands: a new task that is not started yet, or empty when nothing was made (no device; a
    // missing setup or a declined question, which the delegate has told the user about).
    std::shared_ptr<UploadSetupTask> uploadSetup(const UploadSetupOptions& options);
    /// Asks to save a changed setup first; with no setup open it asks nothing.
    std::shared_ptr<DownloadSetupTask> downloadSetup(const vork::String& targetPath);
    std::shared_ptr<UploadFirmwareTask> uploadFirmware(const vork::String& firmwarePath);
    std::shared_ptr<ProgramClockTask> programClock();
    std::shared_ptr<EraseLogTask> eraseLog();
    std::shared_ptr<ObdScanTask> scanVehicleObdii();
    /// A plain task that carries other code's commands; no device is needed.
    TaskPtr createTask(const vork::String& name);

    DeviceModel& deviceModel() { return *deviceModel_; }
    DriverService& service() { return service_; }

    // TaskCallback
    DriverFactoryPtr currentDevice() override;
    int confirmLogErase(Task& task) override;
    int confirmSetupMemory(Task& task, std::uint64_t needed, std::uint64_t available) override;
    int offerFirmwareUpdate(Task& task, const DeviceInfo& info, const FirmwareFile& file) override;
    int requireFirmwareUpdate(Task& task, const DeviceInfo& info, const FirmwareFile& file) override;
    FirmwareFile firmwareUpdateFor(Task& task, const DeviceInfo& info) override;
    std::vector<FirmwareFile> firmwareFiles(Task& task, const DeviceInfo& info, int kind) override;
    int importObdScanLog(Task& task, const vork::String& path) override;
    /// Waits through the delegate while the task's display is not listed (any display when it has
    /// none); the display that arrives becomes the chosen device.
    int awaitDisplayConnection(Task& task) override;

    /// Emitted at the end of a refresh of the device list that lists the display a task waits for.
    vork::Signal<> displayConnected;

private:
    /// The listed row of the wanted display, or of any display when no display is wanted; empty
    /// when there is none.
    DriverFactoryPtr listedDisplay(const DriverFactoryPtr& wanted) const;

    /// The first listed row becomes the device when none is chosen; whether there is one now.
    bool ensureCurrentDevice();
    TaskContext makeTaskContext(const char* name);

    DriverService service_;
    DriverServiceThread serviceThread_;
    wxWindow* mainFrame_;
    UserTaskDelegate* delegate_;
    std::weak_ptr<Setup> setup_;
    DriverFactoryPtr chosenDevice_;
    DriverFactoryPtr awaited_; ///< the display a task waits for
    bool awaiting_ = false;
    vork::RefCountedGuardedPtr<DeviceModel> deviceModel_;
};

} // namespace Display
