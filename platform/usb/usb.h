// USB access as the port layer needs it: the devices on the bus with their descriptors, an open
// handle with string descriptors, configuration, interface claim, bulk transfers and halt
// clearing, and arrival and removal events. The real backend is libusb-1.0; tests install a
// simulated bus through installBackend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::usb {

struct DeviceDescriptor
{
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint8_t manufacturerIndex = 0;
    std::uint8_t productIndex = 0;
    std::uint8_t serialIndex = 0;
};

/// An open device. Results follow one rule: a negative number on failure; transfers answer the
/// number of bytes moved.
class Handle
{
public:
    virtual ~Handle();
    /// The raw string descriptor (index 0: the language list) into buffer; its byte count.
    virtual int getStringDescriptor(std::uint8_t index, std::uint16_t language, std::uint8_t* buffer, int size) = 0;
    virtual int setConfiguration(int configuration) = 0;
    virtual int claimInterface(int interfaceNumber) = 0;
    virtual int setAltInterface(int interfaceNumber, int alternate) = 0;
    virtual int clearHalt(std::uint8_t endpoint) = 0;
    virtual int bulkWrite(std::uint8_t endpoint, const std::uint8_t* data, int size, unsigned timeoutMs) = 0;
    /// Bytes that came before a time-out are answered as a short read; a read that moved nothing
    /// answers a negative number.
    virtual int bulkRead(std::uint8_t endpoint, std::uint8_t* data, int size, unsigned timeoutMs) = 0;
};

/// One device on the bus; valid while the backend lives.
class Device
{
public:
    virtual ~Device();
    virtual DeviceDescriptor descriptor() const = 0;
    /// The bus's name for the device ("bus-port.port").
    virtual std::string fileName() const = 0;
    /// An open handle; null when the device cannot be opened.
    virtual std::unique_ptr<Handle> open() = 0;
};

using DeviceRef = std::shared_ptr<Device>;

/// Receives arrivals (true) and removals (false) with the device's ids and its bus name; may be
/// called on any thread.
using HotplugHandler = std::function<void(bool arrived, std::uint16_t vendorId, std::uint16_t productId,
    const std::string& serial, const std::string& fileName)>;

class Backend
{
public:
    virtual ~Backend();
    /// Whether the USB library is present and initialised.
    virtual bool initialised() = 0;
    /// The devices on the bus now.
    virtual std::vector<DeviceRef> devices() = 0;
    /// Starts delivering events to handler (an empty one stops them); false when the backend
    /// cannot watch the bus.
    virtual bool setHotplugHandler(HotplugHandler handler) = 0;
};

/// The installed backend: the libusb one unless a test installed another.
std::shared_ptr<Backend> backend();
/// Replaces the backend (null restores the libusb one). Tests install a simulated bus before they
/// start anything that uses USB.
void installBackend(std::shared_ptr<Backend> backend);

} // namespace platform::usb
