// The device tasks: upload the open setup, download the setup a display keeps, program firmware,
// program the clock, erase the log, and let a display scan a vehicle's OBD-II bus.
#pragma once

#include "trelliq/devices/driver_factory.h"
#include "trelliq/devices/task.h"

#include <cstdint>
#include <string>

namespace Display {

class DeviceModel;
struct ExportSetupParams;
struct ExportedSetupInfo;

struct UploadSetupOptions
{
    /// The display also keeps the setup file for a later download.
    bool uploadOriginal = false;
};

/// Saves a copy of the open setup, offers a firmware update, exports the copy and sends the image,
/// the setup file (or erases the display's copy) and the logger setup.
class UploadSetupTask final : public Task
{
public:
    /// The memory a display has for a setup, and what a setup needs beyond its image and fonts.
    static constexpr std::uint64_t kDisplayMemory = 25165824;
    static constexpr std::uint64_t kSetupOverhead = 8241152;

    UploadSetupTask(const TaskContext& context, const UploadSetupOptions& options);
    ~UploadSetupTask() override;

    /// Runs in place of the export (service thread) while set; tests give an image of their own.
    using Exporter = std::function<std::pair<Error, ExportedSetupInfo>(const ExportSetupParams&)>;
    static void setExporter(Exporter exporter);

    /// 0.0 until the transfer has started.
    double progress() override;
    void run() override;
    void onLogChecked() override;
    void onBootloaderVersion() override;
    void onFirmwareProgrammed() override;

    const vork::String& setupCopyPath() const { return setupCopyPath_; }
    const std::string& setupHash() const { return setupHash_; }
    const vork::String& imageFile() const { return imageFile_; }
    const vork::String& loggerSetupFile() const { return loggerSetupFile_; }

private:
    void checkFirmware();
    void exportSetup();
    void transfer();
    void afterImage();
    void afterOriginal();

    bool uploadOriginal_;
    vork::String setupCopyPath_;
    vork::String setupFilePath_;
    vork::String imageFile_;
    vork::String loggerSetupFile_;
    std::uint64_t imageSize_ = 0;
    std::uint64_t fontTableBytes_ = 0;
    StreamPtr imageStream_;
    StreamPtr originalStream_;
    StreamPtr loggerStream_;
    bool transferStarted_ = false;
    std::string setupHash_;
};

/// Fetches the setup file a display keeps into a local file.
class DownloadSetupTask final : public Task
{
public:
    DownloadSetupTask(const TaskContext& context, const vork::String& targetPath);
    ~DownloadSetupTask() override;

    void run() override;
    void onBootloaderVersion() override;
    void onDeviceInfo() override;

    const vork::String& targetPath() const { return targetPath_; }

private:
    vork::String targetPath_;
    StreamPtr downloadStream_;
};

/// Programs a firmware file as it is, after clearing the log when the user agrees.
class UploadFirmwareTask final : public Task
{
public:
    UploadFirmwareTask(const TaskContext& context, const vork::String& firmwarePath);
    ~UploadFirmwareTask() override;

    void run() override;
    void onLogChecked() override;
    void onBootloaderVersion() override;
    void onDeviceInfo() override;
    void onFirmwareProgrammed() override;

private:
    vork::String firmwarePath_;
    StreamPtr firmwareStream_;
};

/// Sets the display's clock to the PC's local time.
class ProgramClockTask final : public Task
{
public:
    explicit ProgramClockTask(const TaskContext& context);
    ~ProgramClockTask() override;
    /// 0.0 until the task has ended, then 1.0.
    double progress() override;
    void run() override;
};

/// Erases the display's log when it holds any, without asking.
class EraseLogTask final : public Task
{
public:
    explicit EraseLogTask(const TaskContext& context);
    ~EraseLogTask() override;
    /// 0.0 until the task has ended, then 1.0.
    double progress() override;
    void run() override;
    void onLogChecked() override;
};

/// Programs the scan applet, waits while the display is unplugged and scans, downloads the scan log
/// into the "OBDII" folder, programs the application firmware back and hands the log on.
class ObdScanTask final : public Task
{
public:
    enum Step : std::int32_t {
        DeviceInfoRead = 0,
        ChoosingFirmware = 1,
        CheckingLog = 2,
        ProgrammingApplet = 3,
        WaitingForUnplug = 4,
        WaitingForReturn = 5,
        Reconnecting = 6,
        Downloading = 7,
        ErasingLog = 8,
        ProgrammingApplication = 9,
        Done = 10,
    };

    /// Reads the current device from the context's callback and watches the model for it.
    ObdScanTask(DeviceModel* deviceModel, const TaskContext& context);
    ~ObdScanTask() override;

    /// -1 while waiting for the user; (step + 1) / 11 otherwise; 1.0 once ended.
    double progress() override;
    /// While waiting for the user the task ends at once with Aborted.
    void cancel() override;
    void run() override;
    /// The display after it came back, else the callback's current device.
    DriverFactoryPtr device() override;
    void onLogChecked() override;
    void onBootloaderVersion() override;
    void onDeviceInfo() override;
    void onFirmwareProgrammed() override;

    std::int32_t scanStep() const { return scanStep_; }
    const vork::String& scanLogPath() const { return scanLogPath_; }
    const vork::String& appletPath() const { return appletPath_; }
    const vork::String& appFirmwarePath() const { return appFirmwarePath_; }

private:
    bool chooseApplet();
    void chooseApplicationFirmware();
    void askForReconnection();
    void onDeviceListChanged();
    void reconnect();
    void downloadScan();

    vork::String modelName_;
    vork::String serialText_;
    vork::GuardedPtr<DeviceModel> deviceModel_;
    DriverFactoryPtr returnedDevice_;
    bool displayPresent_ = true;
    std::int32_t scanStep_ = DeviceInfoRead;
    vork::String scanTempPath_;
    vork::String scanLogPath_;
    StreamPtr scanStream_;
    vork::String appFirmwarePath_;
    StreamPtr appFirmwareStream_;
    vork::String appletPath_;
    StreamPtr appletStream_;
    Error scanResult_;
};

/// "yyyymmddThhmmss.obdiilog" in folder; when that exists, " (2)", " (3)" ... before the extension.
vork::String freeScanLogPath(const vork::String& folder, const vork::String& stamp);

} // namespace Display
