// FTDI USB-serial converters as the serial port layer needs them. Every call answers a status, 0 for
// success. The real library is libftdi1; tests install a simulated one through installFtdiLibrary.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::usb {

struct FtdiListEntry
{
    std::string serialNumber;
    std::string description;
};

struct FtdiLineSettings
{
    int dataBits = 8; ///< 7 or 8
    int stopBits = 1; ///< 1 or 2
    int parity = 0;   ///< 0 none, 1 odd, 2 even, 3 mark, 4 space
};

class FtdiHandle
{
public:
    virtual ~FtdiHandle();
    virtual int read(std::uint8_t* data, std::uint32_t count, std::uint32_t& got) = 0;
    virtual int write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) = 0;
    virtual int queueStatus(std::uint32_t& waiting) = 0;
    /// Bytes waiting to be read.
    virtual int deviceStatus(std::uint32_t& waiting) = 0;
    virtual int purgeReceive() = 0;
    virtual int setTransferSizes(std::uint32_t in, std::uint32_t out) = 0;
    virtual int setDataCharacteristics(const FtdiLineSettings& line) = 0;
    virtual int setBaudRate(std::uint32_t baud) = 0;
    /// 0 off (the only mode the ports use).
    virtual int setFlowControl(int mode) = 0;
    virtual int setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) = 0;
    virtual int setLatencyTimer(std::uint8_t ms) = 0;
    /// CTS 0x10, DSR 0x20, ring 0x40, receive-line signal 0x80.
    virtual int modemStatus(std::uint32_t& bits) = 0;
    virtual int setDtr(bool on) = 0;
    virtual int setRts(bool on) = 0;
    virtual int setBreak(bool on) = 0;
    virtual int readEepromIds(std::uint16_t& vendorId, std::uint16_t& productId) = 0;
};

class FtdiLibrary
{
public:
    virtual ~FtdiLibrary();
    virtual bool present() = 0;
    virtual int deviceList(std::vector<FtdiListEntry>& list) = 0;
    /// A handle, or null when the device cannot be opened.
    virtual std::unique_ptr<FtdiHandle> open(int index) = 0;
};

std::shared_ptr<FtdiLibrary> ftdiLibrary();
/// Replaces the library (null restores libftdi1).
void installFtdiLibrary(std::shared_ptr<FtdiLibrary> library);

} // namespace platform::usb
