/*
 * Runs an OBDII scan as a chain of steps tracked in scanStep_: read the device, choose firmware,
 * check the log, program the scan applet, wait for the display to go and come back, download the
 * scan, erase the log and program the application firmware again. The asynchronous steps end in
 * callbacks that start the next one; onLogChecked() and onFirmwareProgrammed() each serve two
 * steps and tell them apart by scanStep_. During the two waits the device list's dataChanged
 * signal moves the task on. A failed download is kept in scanResult_ and reported only after the
 * application firmware is back.
 */
#include "trelliq/devices/device_tasks.h"

#include "trelliq/devices/device_model.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/devices/firmware_files.h"
#include "trelliq/settings/temp_folder.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/value/datetime.h"

namespace Display {

using vork::logging::Level;

// For stamp S the names tried are S.obdiilog, S (2).obdiilog, S (3).obdiilog and so on. Nothing is
// created here; the name is taken when the log is moved there.
vork::String freeScanLogPath(const vork::String& folder, const vork::String& stamp)
{
    const vork::String extension = ".obdiilog";
    vork::String path = vork::joinPath(folder, stamp + extension);
    for (int n = 2; vork::pathExists(path); ++n)
        path = vork::joinPath(folder, vork::FormatArgs("%0 (%1)%2").arg(stamp).argInt(n).arg(extension).str());
    return path;
}

ObdScanTask::ObdScanTask(DeviceModel* deviceModel, const TaskContext& context)
    : Task(context)
    , deviceModel_(deviceModel)
{
    // Remembered now because the display leaves the device list during the scan and has to be
    // recognised when it returns.
    if (DriverFactoryPtr current = callback_ ? callback_->currentDevice() : DriverFactoryPtr()) {
        modelName_ = current->name();
        serialText_ = current->serialNumber();
    }
    if (deviceModel)
        deviceModel->dataChanged.connect(this, [this] { onDeviceListChanged(); });
}

ObdScanTask::~ObdScanTask()
{
    if (DeviceModel* model = deviceModel_.get())
        model->dataChanged.disconnect(this);
}

double ObdScanTask::progress()
{
    if (stateCode.load() >= JobCompleted)
        return 1.0;
    // The length of these waits depends on the user, so no fraction can be given. Other steps give
    // their number plus one over 11: step value 4 gives 5/11, about 0.45.
    if (scanStep_ == WaitingForUnplug || scanStep_ == WaitingForReturn)
        return -1.0;
    return double(scanStep_ + 1) / 11.0;
}

void ObdScanTask::cancel()
{
    Task::cancel();
    if (DeviceModel* model = deviceModel_.get())
        model->dataChanged.disconnect(this);
    deviceModel_ = nullptr;
    // In these two steps the task only listens to the device list, which was just disconnected, so
    // nothing else would end it.
    if (scanStep_ == WaitingForUnplug || scanStep_ == WaitingForReturn)
        finish(Error { Aborted, {} });
}

DriverFactoryPtr ObdScanTask::device()
{
    return returnedDevice_ ? returnedDevice_ : Task::device();
}

void ObdScanTask::run()
{
    guarded([this] {
        logStart();
        openDriver([this] { readDeviceInfoStep(); });
    });
}

void ObdScanTask::onDeviceInfo()
{
    if (deviceInfo_.hasUnknownFirmware())
        logStep("Device is running old bootloader code so the firmware version can not be detected.");
    scanStep_ = DeviceInfoRead;
    readBootloaderVersion();
}

void ObdScanTask::onBootloaderVersion()
{
    scanStep_ = ChoosingFirmware;
    if (!chooseApplet())
        return;
    // The firmware to put back is chosen before anything is programmed, so a missing file or a
    // refusal ends the task while the display still has its own firmware. Failure shows only in
    // running_, as the method returns nothing.
    chooseApplicationFirmware();
    if (!running_)
        return;
    scanStep_ = CheckingLog;
    checkLog(true);
}

bool ObdScanTask::chooseApplet()
{
    const std::vector<FirmwareFile> files = callback_->firmwareFiles(*this, deviceInfo_, ScanAppletFirmware);
    if (files.empty()) {
        logStep("OBDII scan applet firmware not found.");
        finish(Error { Failed, {} });
        return false;
    }
    const FirmwareFile& applet = files.front();
    logStep(vork::FormatArgs(vork::translate("OBDII Scan applet: %0 %1"))
                .arg(vork::String(applet.name.c_str()))
                .arg(vork::String(applet.version.text.c_str()))
                .str());
    appletPath_ = applet.path;
    return true;
}

void ObdScanTask::chooseApplicationFirmware()
{
    const std::vector<FirmwareFile> files = callback_->firmwareFiles(*this, deviceInfo_, ApplicationFirmware);
    if (files.empty()) {
        logStep("Display application firmware not found.");
        finish(Error { Failed, {} });
        return;
    }
    DisplayVariant current = deviceInfo_.firmwareVersion();
    const FirmwareFile* matching = nullptr;
    for (const FirmwareFile& file : files)
        if (file.version == current) {
            matching = &file;
            break;
        }
    // A match with separator 0 does not count as the installed version, so going on without an
    // update is not offered for it.
    const bool found = matching && matching->version.separator != 0;
    // Set after the search, and on the copy only; asRead below takes the version again without
    // this mark.
    if (deviceInfo_.hasUnknownFirmware())
        current.separator = '?';
    const FirmwareFile& newest = files.front();
    if (newest.version == current) {
        appFirmwarePath_ = newest.path;
        return;
    }
    if (current.separator == 0 && !deviceInfo_.hasUnknownFirmware()) {
        appFirmwarePath_ = newest.path;
        return;
    }
    const DisplayVariant asRead = deviceInfo_.firmwareVersion();
    // Equal versions were handled above, so here the display holds something newer than the newest
    // file, and programming that file would be a step back.
    if (asRead.separator != 0 && !isNewerVersion(newest.version, asRead)) {
        logStep("Installed display application firmware is older than the firmware in the display.");
        finish(Error { Failed, {} });
        return;
    }
    // Without a file of the installed version it could not be restored after the scan, so the
    // update is then required rather than offered. An answer to go on without it counts only when
    // such a file was found; otherwise it aborts.
    const int answer = found ? callback_->offerFirmwareUpdate(*this, deviceInfo_, newest)
                             : callback_->requireFirmwareUpdate(*this, deviceInfo_, newest);
    if (answer == UserTaskGoOnWithoutUpdate && found)
        appFirmwarePath_ = matching->path;
    else if (answer == UserTaskGoOn)
        appFirmwarePath_ = newest.path;
    else
        finish(Error { Aborted, {} });
}

void ObdScanTask::onLogChecked()
{
    if (scanStep_ == CheckingLog) {
        scanStep_ = ProgrammingApplet;
        logStep("Uploading ODBII scan applet...");
        appletStream_ = programFirmware(appletPath_);
    } else if (scanStep_ == ErasingLog) {
        scanStep_ = ProgrammingApplication;
        appFirmwareStream_ = programFirmware(appFirmwarePath_);
    }
}

void ObdScanTask::onFirmwareProgrammed()
{
    if (scanStep_ == ProgrammingApplet) {
        scanStep_ = WaitingForUnplug;
        instruction.emit(vork::translate("Turn key on and unplug USB cable to begin scan..."));
        // If the last device list already lacked the display, no further change need come for the
        // unplugging, so the wait for its return starts at once.
        if (!displayPresent_)
            askForReconnection();
        return;
    }
    if (scanStep_ == ProgrammingApplication) {
        // The download's outcome is reported here; after a failure there is no log to import.
        if (!scanResult_.ok()) {
            finish(scanResult_);
            return;
        }
        scanStep_ = Done;
        callback_->importObdScanLog(*this, scanLogPath_);
        finish(Error {});
        return;
    }
    throw vork::InternalException("ObdScanTask: Unexpected state");
}

void ObdScanTask::askForReconnection()
{
    scanStep_ = WaitingForReturn;
    instruction.emit(vork::translate("When scan is complete, reconnect USB cable to download scan..."));
}

void ObdScanTask::onDeviceListChanged()
{
    DeviceModel* model = deviceModel_.get();
    if (!model || !running_)
        return;
    DriverFactoryPtr found;
    for (int row = 0; row < model->size(); ++row) {
        const DriverFactoryPtr& factory = model->at(row);
        // Compared by name and serial number, so another display of the same model does not end
        // the wait.
        if (factory && factory->name() == modelName_ && factory->serialNumber() == serialText_) {
            found = factory;
            break;
        }
    }
    displayPresent_ = found != nullptr;
    if (scanStep_ == WaitingForUnplug && !found) {
        instruction.emit(vork::String());
        askForReconnection();
    } else if (scanStep_ == WaitingForReturn && found) {
        instruction.emit(vork::String());
        returnedDevice_ = found;
        guarded([this] { reconnect(); });
    }
}

void ObdScanTask::reconnect()
{
    scanStep_ = Reconnecting;
    logStep("Connecting...");
    openDriver([this] { downloadScan(); });
}

void ObdScanTask::downloadScan()
{
    scanStep_ = Downloading;
    logStep("Downloading scan...");
    scanTempPath_ = temp_folder::makeTempFileName(vork::String());
    const vork::String folder = vork::getSpecialFolderFile("OBDII", true);
    // The scan is written to a temporary file and gets this name only after a complete download,
    // so an aborted or failed one leaves no partial log in the folder.
    scanLogPath_ = freeScanLogPath(folder, vork::DateTime::format(vork::DateTime::localNow(), "yyyyMMddThhmmss"));
    scanStream_ = std::make_shared<FileWriteStream>(scanTempPath_);
    logStep(scanLogPath_);
    DriverPtr driver = driver_;
    StreamPtr target = scanStream_;
    postWork([driver, target] { return driver->downloadAppletLog(target, AppletLogBlocks); },
        [this](const Error& error) {
            scanResult_ = error;
            if (error.code == Aborted) {
                finish(error);
                return;
            }
            // A failure does not stop the sequence, since the display still needs its application
            // firmware back.
            if (!error.ok()) {
                log(Level::Error, vork::translate("Applet log download failed."));
            } else {
                // Closed before the move so that the file is complete and no longer held open.
                scanStream_->close();
                vork::moveFile(scanTempPath_, scanLogPath_);
            }
            scanStep_ = ErasingLog;
            if (driver_ && driver_->driverInfo && driver_->driverInfo->hasLogger())
                eraseLogStep();
            else
                onLogChecked();
        },
        true);
}

} // namespace Display
