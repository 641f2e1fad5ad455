#include "trelliq/devices/driver_v1.h"

#include "trelliq/devices/command_block.h"
#include "trelliq/devices/driver_info.h"
#include "vork/port/libusb_port.h"

#include <algorithm>
#include <cstring>

namespace Display {

namespace {

constexpr std::uint32_t kBlockSize = 2048;
// The first four letters of the data store's file magic.
constexpr char kStoreMagic[4] = { 'C', 'A', 'L', 'B' };

void putLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

} // namespace

std::tuple<Error, DriverPtr> DriverV1::create(const vork::LibUsbDevice& device, DriverInfoRef info)
{
    vork::RefCountedGuardedPtr<vork::LibUsbPort> port(new vork::LibUsbPort);
    port->setReadEndpoint(0x82);
    port->setWriteEndpoint(0x01);
    port->setReadTimeout(5000);
    if (port->open(device.device) != 0)
        return { Error { Failed, "Failed to open libusb port" }, nullptr };
    return { Error {}, std::make_shared<DriverV1>(std::move(port), std::move(info)) };
}

DriverV1::DriverV1(vork::RefCountedGuardedPtr<vork::LibUsbPort> port, DriverInfoRef info)
    : Driver(std::move(info))
    , port_(std::move(port))
{
}

DriverV1::~DriverV1() = default;

DriverV1::Block DriverV1::block(std::uint8_t code, std::uint32_t selector)
{
    std::vector<std::uint8_t> made;
    makeCommandBlock(code, made);
    Block b {};
    std::copy(made.begin(), made.end(), b.begin());
    putLe32(b.data() + 16, selector);
    return b;
}

Error DriverV1::sendBlock()
{
    if (port_->writeAll(buffer_) != 0)
        return Error { DeviceWriteError, {} };
    return {};
}

Error DriverV1::sendCommand(const Block& command)
{
    copyCommandBlock(command, buffer_);
    return sendBlock();
}

Error DriverV1::receive(void* destination, std::uint32_t count)
{
    std::uint32_t got = 0;
    vork::PortCanRunCheckerAlways always;
    if (port_->readLocked(destination, count, got, always) != 0)
        return Error { DeviceReadError, {} };
    return {};
}

Error DriverV1::programLocalTime()
{
    makeClockCommand(localClockNow(), buffer_);
    return sendBlock();
}

Error DriverV1::eraseLog()
{
    return sendCommand(block(11));
}

Error DriverV1::eraseOriginalSetup()
{
    return sendCommand(block(17));
}

Error DriverV1::fill(const StreamPtr& stream, std::int32_t& remaining)
{
    const std::uint32_t n = remaining > std::int32_t(kBlockSize) ? kBlockSize : std::uint32_t(std::max(remaining, 0));
    buffer_.resize(n);
    remaining -= std::int32_t(n);
    return stream->read(buffer_.data(), n);
}

Error DriverV1::upload(Block command, const StreamPtr& stream)
{
    std::int32_t remaining = stream->remaining();
    const std::int64_t size = stream->size();
    const std::uint32_t announced = std::uint32_t(size) + (size % 64 == 0 ? 1 : 0);
    putLe32(command.data() + 16, announced);
    sendCommand(command); // the first data block follows whatever the block's result

    // A failed first fill ends the upload before anything of it is sent.
    Error error = fill(stream, remaining);
    if (!error.ok())
        return error;
    const std::uint8_t code = command[0];
    if (code == 2 && driverInfo && driverInfo->hasSetupLengthField() && buffer_.size() >= 14)
        putLe32(buffer_.data() + 10, std::uint32_t(size));
    else if ((code == 15 || code == 18) && buffer_.size() >= 4)
        putLe32(buffer_.data(), std::uint32_t(size));
    for (;;) {
        error = sendBlock();
        if (!error.ok())
            return error;
        if (remaining <= 0)
            break;
        error = fill(stream, remaining);
        if (!error.ok())
            return error;
    }
    if (announced == std::uint32_t(size))
        return {};
    buffer_.assign(1, 0);
    return sendBlock();
}

Error DriverV1::uploadSetup(const StreamPtr& stream)
{
    return upload(block(2), stream);
}

Error DriverV1::uploadFirmware(const StreamPtr& stream)
{
    Block command = block(1);
    const FirmwareFile file = FirmwareFile::fromPath(stream->name());
    std::memcpy(command.data() + 1, file.name.data(), std::min<std::size_t>(file.name.size(), 8));
    std::memcpy(command.data() + 9, file.version.text.data(), std::min<std::size_t>(file.version.text.size(), 5));
    return upload(command, stream);
}

Error DriverV1::uploadOriginalSetup(const StreamPtr& stream)
{
    return upload(block(15), stream);
}

Error DriverV1::uploadLoggerSetup(const StreamPtr& stream)
{
    return upload(block(18), stream);
}

Error DriverV1::download(std::uint8_t code, std::uint32_t selector, const StreamPtr& stream)
{
    Error error = sendCommand(block(code, selector));
    if (!error.ok())
        return error;
    std::uint8_t countBytes[4] = {};
    if (!receive(countBytes, 4).ok() || le32(countBytes) == 0)
        return Error { NoData, "Nothing to download" };
    const std::uint32_t blocks = le32(countBytes);
    buffer_.resize(kBlockSize);
    error = receive(buffer_.data(), kBlockSize);
    if (!error.ok())
        return error;
    std::uint64_t total = 0;
    if (code == 16) {
        total = le32(buffer_.data());
        std::memcpy(buffer_.data(), kStoreMagic, 4);
    } else if (selector != 0) {
        total = le32(buffer_.data() + 40);
    } else {
        total = std::uint64_t(blocks) * kBlockSize;
    }
    stream->setSize(std::int64_t(total));
    std::uint64_t first = std::min<std::uint64_t>(total, kBlockSize);
    error = stream->write(buffer_.data(), std::size_t(first));
    if (!error.ok())
        return error;
    std::uint64_t remaining = total - first;
    for (std::uint32_t i = 1; i < blocks; ++i) {
        error = receive(buffer_.data(), kBlockSize);
        if (!error.ok())
            return error;
        const std::uint64_t n = std::min<std::uint64_t>(remaining, kBlockSize);
        error = stream->write(buffer_.data(), std::size_t(n));
        if (!error.ok())
            return error;
        remaining -= n;
    }
    return {};
}

Error DriverV1::downloadOriginalSetup(const StreamPtr& stream)
{
    return download(16, 0, stream);
}

Error DriverV1::downloadAppletLog(const StreamPtr& stream, AppletLogDownload kind)
{
    return download(20, kind == AppletLogSized ? 0xFFFF : 0, stream);
}

std::tuple<Error, DeviceInfo> DriverV1::readDeviceInfo()
{
    std::array<std::uint8_t, 42> record {};
    record[37] = 0x4E;
    Error error;
    if (driverInfo && driverInfo->answersDeviceInfo()) {
        std::uint8_t lengthBytes[2] = {};
        error = sendCommand(block(14));
        if (error.ok())
            error = receive(lengthBytes, 2);
        const std::uint16_t length = le16(lengthBytes);
        if (error.ok() && length != 0)
            error = receive(record.data(), std::min<std::uint32_t>(length, 42));
    }
    DeviceInfo info;
    info.loggingVersion = le16(record.data());
    info.serialNumber = le16(record.data() + 2);
    info.pageSize = le32(record.data() + 4);
    info.eccSize = le32(record.data() + 8);
    info.lifeTimer = le32(record.data() + 12);
    std::memcpy(&info.odometer, record.data() + 16, 8);
    info.version.assign(reinterpret_cast<const char*>(record.data() + 24), 5);
    info.firmware.assign(reinterpret_cast<const char*>(record.data() + 29), 13);
    info.driverInfo = driverInfo;
    return { error, info };
}

std::tuple<Error, std::shared_ptr<LogRunList>> DriverV1::logRuns()
{
    auto list = std::make_shared<LogRunList>();
    Error error = sendCommand(block(9));
    std::uint8_t countBytes[2] = {};
    if (error.ok())
        error = receive(countBytes, 2);
    std::uint16_t count = error.ok() ? le16(countBytes) : 0;
    while (count > 0) {
        --count;
        std::uint8_t entry[12];
        error = receive(entry, 12);
        if (!error.ok())
            break;
        list->push_back(LogRun::fromBytes(entry));
    }
    return { error, list };
}

std::tuple<Error, std::uint32_t> DriverV1::logRunCount()
{
    auto [error, list] = logRuns();
    return { error, std::uint32_t(list->size()) };
}

std::tuple<Error, std::string> DriverV1::bootloaderVersion()
{
    std::string text;
    Error error = sendCommand(block(19));
    if (error.ok()) {
        char bytes[5];
        error = receive(bytes, 5);
        if (error.ok())
            text.assign(bytes, 5);
    }
    return { error, text };
}

} // namespace Display
