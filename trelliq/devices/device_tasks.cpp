/*
 * Carries out the display jobs: uploading and downloading a setup, programming firmware or the
 * clock, and erasing the log. A run method only starts a chain: device work is posted, and its
 * completion handler or an on... hook starts the next step until finish is called. The steps share
 * their state through task members such as driver_, deviceInfo_ and the stream pointers, so their
 * order matters. The setup upload has the longest chain: temporary copy, log check, firmware
 * check, export, then image, original and logger setup.
 */
#include "trelliq/devices/device_tasks.h"

#include "trelliq/common/user_task.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/devices/internal/main_thread_fonts.h"
#include "trelliq/devices/setup_export.h"
#include "trelliq/settings/temp_folder.h"
#include "trelliq/setup/setup.h"
#include "vork/base/format.h"
#include "vork/base/hex.h"
#include "vork/crypto/file_digest.h"
#include "vork/files/paths.h"
#include "vork/sys/uuid.h"

namespace Display {

using vork::logging::Level;

// Upload setup

namespace {
UploadSetupTask::Exporter& exporterSlot()
{
    // A function-local static is built on first use, so the slot is ready even if setExporter is
    // called during static initialisation.
    static UploadSetupTask::Exporter exporter;
    return exporter;
}
} // namespace

void UploadSetupTask::setExporter(Exporter exporter)
{
    // Setting an empty exporter brings back the built-in exportSetupImage.
    exporterSlot() = std::move(exporter);
}

UploadSetupTask::UploadSetupTask(const TaskContext& context, const UploadSetupOptions& options)
    : Task(context)
    , uploadOriginal_(options.uploadOriginal)
{
}

UploadSetupTask::~UploadSetupTask() = default;

double UploadSetupTask::progress()
{
    if (stateCode.load() >= JobCompleted)
        return 1.0;
    // Stays at 0 through saving, checking and exporting; the base class's figure counts only after
    // transfer has prepared its streams.
    return transferStarted_ ? Task::progress() : 0.0;
}

void UploadSetupTask::run()
{
    guarded([this] {
        logStart();
        // The local shared pointer keeps the setup alive while it is being copied.
        const std::shared_ptr<Setup> setup = userTask_.setup;
        if (!setup) {
            finish(Error::failed(vork::translate("Invalid setup pointer")));
            return;
        }
        setupFilePath_ = setup->path();
        // The export later reads this copy, so edits made to the open setup after this point do
        // not reach the image.
        setupCopyPath_ = temp_folder::makeTempFileName(vork::String());
        logStep("Saving setup to temporary file");
        if (!setup->saveCopyTo(setupCopyPath_)) {
            finish(Error::failed(
                vork::FormatArgs(vork::translate("Could not save temporary copy of setup to: %0")).arg(setupCopyPath_).str()));
            return;
        }
        const auto digest = vork::fileSha1(setupCopyPath_);
        // The SHA-1 digest is 20 bytes, so the logged hash has 40 hex digits.
        setupHash_ = vork::toHex(digest.data(), digest.size());
        if (vork::logging::LogStream* stream = vork::logging::logStream())
            stream->write(Level::Info, "Uploading setup with hash: ", vork::String(setupHash_.c_str()));
        // Leaves run with the rest still to do; the chain goes on in onLogChecked.
        openDriver([this] { checkLog(true); });
    });
}

void UploadSetupTask::onLogChecked()
{
    readBootloaderVersion();
}

void UploadSetupTask::onBootloaderVersion()
{
    readDeviceInfoStep([this] { checkFirmware(); });
}

void UploadSetupTask::checkFirmware()
{
    const FirmwareFile file = callback_->firmwareUpdateFor(*this, deviceInfo_);
    // A separator of 0 means there is no firmware to offer, and the question is skipped.
    if (file.version.separator != 0) {
        const int answer = callback_->offerFirmwareUpdate(*this, deviceInfo_, file);
        // Answer 2 programs the firmware and continues in onFirmwareProgrammed, 3 falls through to
        // the export with the present firmware, and anything else ends the task as aborted.
        if (answer == UserTaskGoOn) {
            programFirmware(file.path);
            return;
        }
        if (answer != UserTaskGoOnWithoutUpdate) {
            finish(Error { Aborted, {} });
            return;
        }
    }
    readDeviceInfoStep([this] { exportSetup(); });
}

void UploadSetupTask::onFirmwareProgrammed()
{
    // The driver is opened and the device information read again, because exportSetup picks the
    // logger format from deviceInfo_, which was last read before the new firmware went in.
    openDriver([this] { readDeviceInfoStep([this] { exportSetup(); }); });
}

void UploadSetupTask::exportSetup()
{
    logStep("Exporting setup");
    ExportSetupParams params;
    params.setupPath = setupCopyPath_;
    params.antiAliasedFonts = false;
    // Without a driver or model both logger settings stay false.
    const DriverInfoRef model = driver_ ? driver_->driverInfo : DriverInfoRef();
    params.withLoggerSetup = model && model->hasLogger();
    params.newLoggerFormat = model && model->hasNewLoggerFormat(deviceInfo_);
    params.messages = this;
    const vork::String folder = temp_folder::tempFolder();
    // tempFileName stays unset when there is no temporary folder. The folder is captured by value,
    // since the function is called after this scope has ended.
    if (!folder.empty())
        params.tempFileName = [folder] {
            return vork::joinPath(folder, "-" + vork::uuidToString(vork::Uuid(true)) + ".tmp");
        };
    auto fonts = std::make_shared<MainThreadFontSheets>(service_);
    // The exporter is copied when the work is posted, so a later setExporter does not affect this
    // export. The shared pointer keeps the font sheets alive until the work has run.
    postWork<ExportedSetupInfo>(
        [params, fonts, exporter = exporterSlot()] {
            return exporter ? exporter(params) : exportSetupImage(params, *fonts);
        },
        [this](const Error&, ExportedSetupInfo& info) {
            imageFile_ = info.imageFile;
            loggerSetupFile_ = info.loggerSetupFile;
            imageSize_ = info.imageSize;
            fontTableBytes_ = info.fontTableBytes;
            transfer();
        });
}

void UploadSetupTask::transfer()
{
    const std::uint64_t needed = imageSize_ + fontTableBytes_ + kSetupOverhead;
    // The user is asked only when the sum exceeds the display's memory; an exact fit goes ahead.
    // Any answer but 2 aborts before anything of the setup is sent.
    if (needed > kDisplayMemory && callback_->confirmSetupMemory(*this, needed, kDisplayMemory) != UserTaskGoOn) {
        finish(Error { Aborted, {} });
        return;
    }
    logStep("Opening file streams");
    imageStream_ = std::make_shared<FileReadStream>(imageFile_, setupFilePath_);
    streams_.push_back(imageStream_);
    if (uploadOriginal_) {
        originalStream_ = std::make_shared<FileReadStream>(setupFilePath_, setupFilePath_);
        streams_.push_back(originalStream_);
    }
    if (!loggerSetupFile_.empty()) {
        loggerStream_ = std::make_shared<FileReadStream>(loggerSetupFile_, loggerSetupFile_);
        streams_.push_back(loggerStream_);
    }
    // Set after the streams are in streams_, so progress does not switch to the base figure while
    // the set is incomplete.
    transferStarted_ = true;
    logStep(vork::FormatArgs(vork::translate("Programming setup (%0)"))
                .arg(formatByteSize(std::uint64_t(imageStream_->size())))
                .str());
    // Local copies let the posted work hold its own references instead of reading the task's
    // members while it runs.
    DriverPtr driver = driver_;
    StreamPtr image = imageStream_;
    postWork([driver, image] { return driver->uploadSetup(image); }, [this](const Error&) { afterImage(); });
}

void UploadSetupTask::afterImage()
{
    DriverPtr driver = driver_;
    if (StreamPtr original = originalStream_) {
        logStep(vork::FormatArgs(vork::translate("Programming original setup (%0)"))
                    .arg(formatByteSize(std::uint64_t(original->size())))
                    .str());
        postWork([driver, original] { return driver->uploadOriginalSetup(original); },
            [this](const Error&) { afterOriginal(); });
        return;
    }
    // Without a new original to send, the stored one is erased, so the display does not keep an
    // original that belongs to an earlier setup.
    logStep("Erasing original setup");
    postWork([driver] { return driver->eraseOriginalSetup(); }, [this](const Error&) { afterOriginal(); });
}

void UploadSetupTask::afterOriginal()
{
    StreamPtr logger = loggerStream_;
    // The logger setup is the last part and is optional; without it the upload ends here
    // successfully.
    if (!logger) {
        finish(Error {});
        return;
    }
    logStep(vork::FormatArgs(vork::translate("Programming logger setup (%0)"))
                .arg(formatByteSize(std::uint64_t(logger->size())))
                .str());
    DriverPtr driver = driver_;
    postWork([driver, logger] { return driver->uploadLoggerSetup(logger); }, [this](const Error&) { finish(Error {}); });
}

// Download setup

DownloadSetupTask::DownloadSetupTask(const TaskContext& context, const vork::String& targetPath)
    : Task(context)
    , targetPath_(targetPath)
{
}

DownloadSetupTask::~DownloadSetupTask() = default;

void DownloadSetupTask::run()
{
    guarded([this] {
        logStart();
        openDriver([this] { readBootloaderVersion(); });
    });
}

void DownloadSetupTask::onBootloaderVersion()
{
    readDeviceInfoStep();
}

void DownloadSetupTask::onDeviceInfo()
{
    downloadStream_ = std::make_shared<FileWriteStream>(targetPath_);
    if (vork::logging::LogStream* stream = vork::logging::logStream()) {
        stream->write(Level::Info, "Downloading to temporary file: ", targetPath_);
        // Flushed so that the target path is in the log file before the transfer starts.
        stream->flushFile();
    }
    DriverPtr driver = driver_;
    StreamPtr target = downloadStream_;
    postWork([driver, target] { return driver->downloadOriginalSetup(target); },
        [this](const Error& error) {
            // Closed before finish, so whoever reacts to the end of the task finds the file
            // closed. The posted work shares the stream, so dropping this pointer alone might not
            // close it. This also runs when the download failed, and the error is passed on.
            if (StreamPtr stream = std::move(downloadStream_))
                stream->close();
            finish(error);
        },
        true);
}

// Upload firmware

UploadFirmwareTask::UploadFirmwareTask(const TaskContext& context, const vork::String& firmwarePath)
    : Task(context)
    , firmwarePath_(firmwarePath)
{
}

UploadFirmwareTask::~UploadFirmwareTask() = default;

void UploadFirmwareTask::run()
{
    guarded([this] {
        logStart();
        openDriver([this] { checkLog(true); });
    });
}

void UploadFirmwareTask::onLogChecked()
{
    readBootloaderVersion();
}

void UploadFirmwareTask::onBootloaderVersion()
{
    readDeviceInfoStep();
}

void UploadFirmwareTask::onDeviceInfo()
{
    // Keeps the returned stream in the task; the job ends in onFirmwareProgrammed.
    firmwareStream_ = programFirmware(firmwarePath_);
}

void UploadFirmwareTask::onFirmwareProgrammed()
{
    finish(Error {});
}

// Program clock

ProgramClockTask::ProgramClockTask(const TaskContext& context)
    : Task(context)
{
}

ProgramClockTask::~ProgramClockTask() = default;

double ProgramClockTask::progress()
{
    // Programming the clock is a single short step, so progress jumps from 0 to 1 when the task
    // ends.
    return stateCode.load() >= JobCompleted ? 1.0 : 0.0;
}

void ProgramClockTask::run()
{
    guarded([this] {
        logStart();
        openDriver([this] {
            logStep("Programming local time");
            DriverPtr driver = driver_;
            postWork([driver] { return driver->programLocalTime(); }, [this](const Error& error) { finish(error); }, true);
        });
    });
}

// Erase log

EraseLogTask::EraseLogTask(const TaskContext& context)
    : Task(context)
{
}

EraseLogTask::~EraseLogTask() = default;

double EraseLogTask::progress()
{
    return stateCode.load() >= JobCompleted ? 1.0 : 0.0;
}

void EraseLogTask::run()
{
    guarded([this] {
        logStart();
        // No erase step follows in this class: onLogChecked only finishes, so the work of the job
        // lies in checkLog.
        openDriver([this] { checkLog(false); });
    });
}

void EraseLogTask::onLogChecked()
{
    finish(Error {});
}

} // namespace Display
