// Display::DriverMedia: the driver of a display that shows up as a removable drive; every
// operation reads, writes or deletes one file in the drive's root. Display::readMediaInfo reads
// the drive's display info file ("qel.nfo").
#pragma once

#include "trelliq/devices/display_driver.h"

namespace Display {

/// The display info record of a removable drive.
struct MediaInfo
{
    vork::String model;
    vork::String version;
    vork::String serial;
    vork::String boot;
    std::uint32_t loggingVersion = 0;
    std::uint32_t pageSize = 0;
    std::uint32_t eccSize = 0;
    std::uint32_t lifeTimer = 0;
    double odometer = 0;
};

/// File names in the drive root.
inline constexpr const char* MediaInfoFile = "qel.nfo";
inline constexpr const char* MediaClockFile = "qeltime.bin";
inline constexpr const char* MediaLogFile = "qellog.bin";
inline constexpr const char* MediaOriginalSetupFile = "orgsetup.qel";
inline constexpr const char* MediaSetupFile = "qelsetup.bin";
inline constexpr const char* MediaFirmwareFile = "qelfirm.bin";
inline constexpr const char* MediaLoggerSetupFile = "logsetup.bin";
/// The log-run index: a 16-bit entry count, then 12-byte entries.
inline constexpr const char* MediaLogRunFile = "qelruns.bin";

/// The record of a display info file; the all-default record when it cannot be read.
MediaInfo readMediaInfo(const vork::String& path);

class DriverMedia final : public Driver
{
public:
    static std::tuple<Error, DriverPtr> create(const MediaInfo& info, const vork::String& root, DriverInfoRef model);

    DriverMedia(const MediaInfo& info, const vork::String& root, DriverInfoRef model);

    Error programLocalTime() override;
    /// Succeeded when the log is gone or was never there; Failed with the system's text when it
    /// exists and cannot be deleted.
    Error eraseLog() override;
    Error eraseOriginalSetup() override;
    Error uploadSetup(const StreamPtr& stream) override;
    Error uploadFirmware(const StreamPtr& stream) override;
    Error uploadOriginalSetup(const StreamPtr& stream) override;
    Error uploadLoggerSetup(const StreamPtr& stream) override;
    Error downloadOriginalSetup(const StreamPtr& stream) override;
    /// Always NotSupported; touches neither the stream nor the drive.
    Error downloadAppletLog(const StreamPtr& stream, AppletLogDownload kind) override;
    /// Throws vork::BadStringConversion when the "serial" entry is not a decimal number.
    std::tuple<Error, DeviceInfo> readDeviceInfo() override;
    std::tuple<Error, std::uint32_t> logRunCount() override;
    std::tuple<Error, std::shared_ptr<LogRunList>> logRuns() override;
    std::tuple<Error, std::string> bootloaderVersion() override;

    const MediaInfo& info() const { return info_; }
    const vork::String& root() const { return root_; }

private:
    vork::String file(const char* name) const;
    Error erase(const char* name);
    Error writeFrom(const char* name, const StreamPtr& stream);

    MediaInfo info_;
    vork::String root_;
};

} // namespace Display
