/*
 * Moves transfer bytes between a local file and a driver, turns file exceptions into Error values,
 * and decodes records a display reports. A stream works through file_, which points into the file
 * object its subclass owns and turns null on closing; under the shared lock, that null tells a
 * reader or writer to give up. Reading DeviceInfo splits one firmware text into a name and a
 * version.
 */
#include "trelliq/devices/display_driver.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/stream/tstream.h"

#include <cctype>

namespace Display {

const vork::String& errorText(std::int32_t code)
{
    // The table is built on the first call, with the translations in effect then; a later change
    // of language does not reach it.
    static const std::array<vork::String, 11> texts = [] {
        const char* const english[] = { "Succeeded", "Aborted", "Failed", "Error reading from device",
            "Error writing to device", "Error reading from file", "Error writing to file", "Driver is not open",
            "No data to download", "Not supported", "Unknown error" };
        std::array<vork::String, 11> built;
        for (std::size_t i = 0; i < built.size(); ++i)
            built[i] = vork::translate(english[i]);
        return built;
    }();
    // Codes 0 to 9 index the table directly, so its order must follow ErrorCode. Both -1 and 10
    // take the fallback at index 10.
    if (code < 0 || code > NotSupported)
        return texts[10];
    return texts[std::size_t(code)];
}

vork::String Error::codeText() const
{
    return errorText(code);
}

vork::String Error::text() const
{
    return message.empty() ? codeText() : message;
}

// Streams

Stream::~Stream() = default;

Error Stream::read(void* buffer, std::size_t count)
{
    std::lock_guard<std::mutex> hold(lock_);
    // Closing a stream thus ends a transfer with Aborted at its next read, not with a file error.
    if (!file_)
        return Error { Aborted, {} };
    try {
        file_->read(buffer, count);
    } catch (const vork::Exception& e) {
        return Error { FileReadError, e.message() };
    }
    return {};
}

Error Stream::write(const void* buffer, std::size_t count)
{
    std::lock_guard<std::mutex> hold(lock_);
    if (!file_)
        return Error { Aborted, {} };
    try {
        file_->write(buffer, count);
    } catch (const vork::Exception& e) {
        return Error { FileWriteError, e.message() };
    }
    return {};
}

std::int64_t Stream::size() const
{
    std::lock_guard<std::mutex> hold(lock_);
    // This is the stored length, taken at opening or given by setSize; writing does not change it.
    return size_;
}

void Stream::setSize(std::int64_t size)
{
    std::lock_guard<std::mutex> hold(lock_);
    size_ = size;
}

std::int64_t Stream::position() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return file_ ? file_->position() : 0;
}

std::int32_t Stream::remaining() const
{
    std::lock_guard<std::mutex> hold(lock_);
    // With size_ 1000 and the file at 400 this gives 600. A newly created file starts with size 0,
    // so the expected length has to come through setSize first.
    return file_ ? std::int32_t(size_ - file_->position()) : 0;
}

void Stream::close()
{
    std::lock_guard<std::mutex> hold(lock_);
    if (!file_)
        return;
    file_->close();
    // The null marks the stream closed; the file object itself lives on in owned_ until
    // destruction.
    file_ = nullptr;
}

bool Stream::isOpen() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return file_ != nullptr;
}

FileStream::FileStream(const vork::String& path, unsigned flags)
    : owned_(std::make_unique<vork::TFileStream>(path, flags))
{
    file_ = owned_.get();
}

FileStream::~FileStream()
{
    // Closing has to happen here, while owned_ still exists: once this class's members are gone,
    // file_ would dangle.
    close();
}

FileReadStream::FileReadStream(const vork::String& path, const vork::String& name)
    : FileStream(path, vork::FileOpenRead | vork::FileOpenShare)
{
    name_ = name;
    size_ = owned_->size();
}

FileWriteStream::FileWriteStream(const vork::String& path)
    : FileStream(path, vork::FileOpenCreate)
{
    name_ = path;
    size_ = owned_->size();
}

// Records

LogRun LogRun::fromBytes(const std::uint8_t* b)
{
    LogRun run;
    std::copy(b, b + 6, run.stamp.begin());
    // Needs 12 readable bytes at b. Offset bytes 00 10 00 00 give 4096.
    run.offset = std::uint32_t(b[6]) | std::uint32_t(b[7]) << 8 | std::uint32_t(b[8]) << 16 | std::uint32_t(b[9]) << 24;
    run.length = std::uint16_t(b[10] | b[11] << 8);
    return run;
}

namespace {

std::string trimmedNarrow(const std::string& s)
{
    std::size_t begin = 0;
    std::size_t end = s.size();
    // The cast matters because isspace is undefined for negative char values.
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1])))
        --end;
    return s.substr(begin, end - begin);
}

} // namespace

std::string DeviceInfo::firmwareName() const
{
    // "ABC     1X200" gives "ABC"; the eight-character field is cut before trimming, so padding
    // never shifts the version.
    return trimmedNarrow(firmware.size() < 9 ? firmware : firmware.substr(0, 8));
}

DisplayVariant DeviceInfo::firmwareVersion() const
{
    DisplayVariant version = DisplayVariant::invalid();
    if (firmware.size() > 8)
        version.parse(firmware.substr(8));
    return version;
}

bool DeviceInfo::hasUnknownFirmware() const
{
    // The marker counts only with at least one character after it: nine characters ending in 'N'
    // give false.
    return firmware.size() >= 10 && firmware[8] == 'N';
}

// Driver

Driver::~Driver() = default;

std::tuple<Error, bool> Driver::isLogEmpty()
{
    auto [error, count] = logRunCount();
    // The flag is computed even when the count failed, so callers check the error first.
    return { error, count == 0 };
}

} // namespace Display
