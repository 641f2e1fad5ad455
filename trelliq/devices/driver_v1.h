// Display::DriverV1: the driver of a display connected by USB, one command block per operation
// on bulk-out endpoint 0x01, data in blocks of 2048 bytes, replies on bulk-in endpoint 0x82.
#pragma once

#include "trelliq/devices/display_driver.h"
#include "vork/signals/guarded.h"

#include <array>

namespace vork {
class LibUsbPort;
struct LibUsbDevice;
}

namespace Display {

class DriverV1 final : public Driver
{
public:
    /// Opens a port on the device; Failed "Failed to open libusb port" and no driver when it cannot.
    static std::tuple<Error, DriverPtr> create(const vork::LibUsbDevice& device, DriverInfoRef info);

    DriverV1(vork::RefCountedGuardedPtr<vork::LibUsbPort> port, DriverInfoRef info);
    ~DriverV1() override;

    Error programLocalTime() override;
    Error eraseLog() override;
    Error eraseOriginalSetup() override;
    Error uploadSetup(const StreamPtr& stream) override;
    Error uploadFirmware(const StreamPtr& stream) override;
    Error uploadOriginalSetup(const StreamPtr& stream) override;
    Error uploadLoggerSetup(const StreamPtr& stream) override;
    Error downloadOriginalSetup(const StreamPtr& stream) override;
    Error downloadAppletLog(const StreamPtr& stream, AppletLogDownload kind) override;
    std::tuple<Error, DeviceInfo> readDeviceInfo() override;
    std::tuple<Error, std::uint32_t> logRunCount() override;
    std::tuple<Error, std::shared_ptr<LogRunList>> logRuns() override;
    std::tuple<Error, std::string> bootloaderVersion() override;

private:
    using Block = std::array<std::uint8_t, 20>;
    static Block block(std::uint8_t code, std::uint32_t selector = 0);
    Error sendBlock();
    Error sendCommand(const Block& command);
    Error receive(void* destination, std::uint32_t count);
    Error upload(Block command, const StreamPtr& stream);
    Error download(std::uint8_t code, std::uint32_t selector, const StreamPtr& stream);
    Error fill(const StreamPtr& stream, std::int32_t& remaining);

    vork::RefCountedGuardedPtr<vork::LibUsbPort> port_;
    std::vector<std::uint8_t> buffer_;
};

} // namespace Display
