// vork::LibUsbPort: a port over bulk transfers on one read and one write endpoint of a USB device,
// and the list of the display maker's devices on the bus.
#pragma once

#include "vork/base/string.h"
#include "vork/port/port.h"

#include <memory>
#include <vector>

namespace platform::usb {
class Device;
class Handle;
}

namespace vork {

struct LibUsbDevice
{
    std::shared_ptr<platform::usb::Device> device;
    String product;
    String path;
    String serial;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

class LibUsbPort final : public PortBase
{
public:
    LibUsbPort();
    ~LibUsbPort() override;

    /// Whether the USB library is present.
    static bool isInstalled();
    /// The devices of vendor vendorId, and those of other vendors whose manufacturer text is
    /// exactly "VORK Ltd."; devices that cannot be opened or whose strings cannot be read are left
    /// out. Throws vork::LibUsbEnumException when the library is missing.
    static std::vector<LibUsbDevice> enumerate(std::uint16_t vendorId);

    /// PortOpenFailed when the device cannot be opened, PortIoError when its interface cannot be
    /// claimed.
    PortStatus open(const std::shared_ptr<platform::usb::Device>& device);
    void close();
    void setReadEndpoint(std::uint8_t address);
    void setWriteEndpoint(std::uint8_t address);
    void setReadTimeout(std::uint32_t milliseconds);

    bool isOpen() override;
    PortStatus inputStatus(std::uint32_t& count) override;
    void purgeInput() override;
    PortStatus read(void* destination, std::uint32_t count, std::uint32_t& countRead,
        const PortCanRunChecker& checker) override;
    PortStatus write(const void* bytes, std::uint32_t count, std::uint32_t& written) override;
    double byteTime() override { return 5.0; }

private:
    void closeUnlocked();

    std::unique_ptr<platform::usb::Handle> handle_;
    std::uint32_t readTimeout_ = 100;
    std::uint8_t readEndpoint_ = 0x81;
    std::uint8_t writeEndpoint_ = 0x02;
};

/// Reads a string descriptor: accepted when at least 3 bytes came, byte 1 is 3 and byte 0 is not
/// above the count; the text is the UTF-16LE units from byte 2 on.
bool readUsbString(platform::usb::Handle& handle, std::uint8_t index, std::uint16_t language, String& text);

} // namespace vork
