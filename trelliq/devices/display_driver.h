// The interface every display driver offers (Display::Driver), the result of its operations
// (Display::Error), the byte streams that carry transfer data (Display::Stream and its file
// streams) and the device information record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "trelliq/devices/display_variant.h"
#include "vork/base/string.h"

namespace vork {
class TFileStream;
}

namespace Display {

class DriverInfo;
using DriverInfoRef = std::shared_ptr<const DriverInfo>;

enum ErrorCode : std::int32_t {
    Succeeded = 0,
    Aborted = 1,
    Failed = 2,
    DeviceReadError = 3,
    DeviceWriteError = 4,
    FileReadError = 5,
    FileWriteError = 6,
    NotOpen = 7,
    NoData = 8,
    NotSupported = 9,
};

/// The translated text of a code, "Unknown error" outside 0-9. Each text is built once and the same
/// object is answered on every call; any thread.
const vork::String& errorText(std::int32_t code);

struct Error
{
    std::int32_t code = Succeeded;
    vork::String message;

    bool ok() const { return code == Succeeded; }
    /// The translated text of the code (errorText).
    vork::String codeText() const;
    /// The message when there is one, else the code's text.
    vork::String text() const;

    static Error failed(const vork::String& message) { return Error { Failed, message }; }
};

/// The bytes that move between a task's file and a driver. Every operation holds the lock, so a
/// close from another thread waits for a transfer in progress and the next one sees the stream
/// closed (Aborted).
class Stream
{
public:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream();

    /// Reads exactly count bytes: FileReadError with the file's text when it cannot deliver them,
    /// Aborted when closed.
    Error read(void* buffer, std::size_t count);
    /// Writes count bytes: FileWriteError with the file's text, Aborted when closed.
    Error write(const void* buffer, std::size_t count);
    std::int64_t size() const;
    void setSize(std::int64_t size);
    /// The file's position; 0 when closed.
    std::int64_t position() const;
    /// size - position; 0 when closed.
    std::int32_t remaining() const;
    /// Closes the file; does nothing when closed already.
    void close();
    bool isOpen() const;
    const vork::String& name() const { return name_; }

protected:
    vork::TFileStream* file_ = nullptr;
    vork::String name_;
    std::int64_t size_ = 0;
    mutable std::mutex lock_;
};

using StreamPtr = std::shared_ptr<Stream>;

/// A stream that owns its file.
class FileStream : public Stream
{
public:
    ~FileStream() override;

protected:
    FileStream(const vork::String& path, unsigned flags);
    std::unique_ptr<vork::TFileStream> owned_;
};

class FileReadStream : public FileStream
{
public:
    /// Opens an existing file for reading; throws the file-open exception when it cannot.
    FileReadStream(const vork::String& path, const vork::String& name);
};

class FileWriteStream : public FileStream
{
public:
    /// Creates the file (an existing one is replaced); throws the file-open exception when it cannot.
    explicit FileWriteStream(const vork::String& path);
};

enum AppletLogDownload : std::int32_t { AppletLogBlocks = 0, AppletLogSized = 1 };

/// One entry of a display's list of log runs: 12 bytes as the display sent them.
struct LogRun
{
    std::array<std::uint8_t, 6> stamp {};
    std::uint32_t offset = 0;
    std::uint16_t length = 0;

    /// The entry from 12 little-endian bytes.
    static LogRun fromBytes(const std::uint8_t* bytes);
    friend bool operator==(const LogRun&, const LogRun&) = default;
};

using LogRunList = std::vector<LogRun>;

struct DeviceInfo
{
    std::uint32_t loggingVersion = 0;
    std::uint32_t serialNumber = 0;
    std::uint32_t pageSize = 0;
    std::uint32_t eccSize = 0;
    std::uint32_t lifeTimer = 0;
    double odometer = 0;
    std::string version;
    /// Eight characters naming the firmware, then its version; a ninth character 'N' marks a
    /// display that cannot tell its firmware version.
    std::string firmware;
    DriverInfoRef driverInfo;

    /// The first eight characters trimmed (the whole text trimmed when shorter than nine).
    std::string firmwareName() const;
    /// The text from the ninth character on, parsed; numbers -1 when there is none.
    DisplayVariant firmwareVersion() const;
    bool hasUnknownFirmware() const;
    /// The model's display type; 0 without a model (defined with the catalogue).
    std::int16_t displayType() const;
};

/// A connected display, reached through one of the drivers. Always owned by a shared pointer; used
/// by one thread at a time (the device service thread).
class Driver : public std::enable_shared_from_this<Driver>
{
public:
    explicit Driver(DriverInfoRef info)
        : driverInfo(std::move(info))
    {
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    virtual ~Driver();

    virtual Error programLocalTime() = 0;
    virtual Error eraseLog() = 0;
    virtual Error eraseOriginalSetup() = 0;
    virtual Error uploadSetup(const StreamPtr& stream) = 0;
    virtual Error uploadFirmware(const StreamPtr& stream) = 0;
    virtual Error uploadOriginalSetup(const StreamPtr& stream) = 0;
    virtual Error uploadLoggerSetup(const StreamPtr& stream) = 0;
    virtual Error downloadOriginalSetup(const StreamPtr& stream) = 0;
    virtual Error downloadAppletLog(const StreamPtr& stream, AppletLogDownload kind) = 0;
    virtual std::tuple<Error, DeviceInfo> readDeviceInfo() = 0;
    virtual std::tuple<Error, std::uint32_t> logRunCount() = 0;
    virtual std::tuple<Error, std::shared_ptr<LogRunList>> logRuns() = 0;
    virtual std::tuple<Error, std::string> bootloaderVersion() = 0;
    /// logRunCount of the concrete driver: its error unchanged and whether the count is 0.
    std::tuple<Error, bool> isLogEmpty();

    const DriverInfoRef driverInfo;
};

using DriverPtr = std::shared_ptr<Driver>;

} // namespace Display
