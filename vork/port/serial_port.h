// Serial-line ports: the line settings and what all serial ports share (vork::SerialPortBase),
// the port over a terminal device (vork::SerialPort) and the port over an FTDI USB-serial
// converter (vork::FtdiPort).
#pragma once

#include "vork/base/string.h"
#include "vork/port/port.h"

#include <memory>
#include <vector>

namespace platform::usb {
class FtdiHandle;
}

namespace vork {

struct SerialSettings
{
    std::uint32_t baudRate = 0;
    std::uint32_t dataBits = 3; ///< 0 five, 1 six, 2 seven, 3 (or other) eight
    std::uint32_t parity = 0;   ///< 0 none, 1 odd, 2 even, 3 mark, 4 space, 5 space ignoring parity errors
    std::uint32_t stopBits = 0; ///< 0 one, 1 one and a half, 2 two
    std::uint32_t flowControl = 0; ///< 0 none, 1 CTS/RTS, 2 XON/XOFF
    std::uint32_t readTimeoutConstant = 40;
    std::uint32_t readTimeoutMultiplier = 3;
    std::uint32_t writeTimeoutConstant = 40;
    std::uint32_t writeTimeoutMultiplier = 3;
    std::uint32_t toggleRts = 0; ///< with no flow control: RTS set and cleared after every write
};

/// Modem status bits of modemStatus.
inline constexpr std::uint32_t ModemCts = 0x10;
inline constexpr std::uint32_t ModemDsr = 0x20;
inline constexpr std::uint32_t ModemRing = 0x40;
inline constexpr std::uint32_t ModemReceiveLine = 0x80;

class SerialPortBase : public PortBase
{
public:
    explicit SerialPortBase(const SerialSettings& settings)
        : settings_(settings)
    {
    }

    virtual PortStatus configure(const SerialSettings& settings) = 0;
    virtual PortStatus setReadTimeout(std::uint32_t milliseconds) = 0;
    /// 0 clear break, 1 clear DTR, 2 clear RTS, 3 set break, 4 set DTR, 5 set RTS (serial ports also
    /// 6 and 7: output stopped and restarted as by XOFF and XON); others give PortIoError.
    virtual PortStatus setLine(std::uint32_t operation) = 0;
    virtual std::uint32_t modemStatus() = 0;
    /// Bits of one character (start, data, parity, stop) times 1000 / baud rate; 0 at baud rate 0.
    double byteTime() override;

    const SerialSettings& settings() const { return settings_; }

protected:
    /// The RTS pulse after a write when asked for.
    void pulseRts();
    static std::uint32_t errorMaskFor(const SerialSettings& settings);

    SerialSettings settings_;
    std::uint32_t activeToggleRts_ = 0;
};

/// A port over a terminal device handle that the caller opened and hands over.
class SerialPort final : public SerialPortBase
{
public:
    explicit SerialPort(const SerialSettings& settings);
    ~SerialPort() override;

    /// Takes the handle (the port closes it), configures the line with the stored settings and
    /// returns that status; the handle is closed again on failure.
    PortStatus attach(int descriptor);
    void close();

    bool isOpen() override;
    PortStatus inputStatus(std::uint32_t& count) override;
    void purgeInput() override;
    PortStatus read(void* destination, std::uint32_t count, std::uint32_t& countRead,
        const PortCanRunChecker& checker) override;
    PortStatus write(const void* bytes, std::uint32_t count, std::uint32_t& written) override;
    PortStatus configure(const SerialSettings& settings) override;
    PortStatus setReadTimeout(std::uint32_t milliseconds) override;
    PortStatus setLine(std::uint32_t operation) override;
    std::uint32_t modemStatus() override;

private:
    int fd_ = -1;
    std::uint32_t errorMask_ = 0xFFFFFFFF;
};

struct FtdiDevice
{
    std::int32_t index = 0;
    String description;
    std::string serialNumber;
};

/// A port over an FTDI converter, reached through platform::usb's FTDI library interface.
class FtdiPort final : public SerialPortBase
{
public:
    explicit FtdiPort(const SerialSettings& settings);
    ~FtdiPort() override;

    static bool isInstalled();
    /// Throws vork::FtdiEnumException "Failed to enumerate ftdi devices".
    static std::vector<FtdiDevice> enumerate();
    /// PortSettingsFailed at baud rate 0 (the device is not touched), PortNotOpen when the device
    /// cannot be opened, else the status of configure.
    PortStatus openByIndex(std::int32_t index);
    void close();

    bool isOpen() override;
    PortStatus inputStatus(std::uint32_t& count) override;
    void purgeInput() override;
    PortStatus read(void* destination, std::uint32_t count, std::uint32_t& countRead,
        const PortCanRunChecker& checker) override;
    PortStatus write(const void* bytes, std::uint32_t count, std::uint32_t& written) override;
    PortStatus configure(const SerialSettings& settings) override;
    PortStatus setReadTimeout(std::uint32_t milliseconds) override;
    PortStatus setLine(std::uint32_t operation) override;
    std::uint32_t modemStatus() override;

    std::uint16_t eepromVendorId() const { return vendorId_; }
    std::uint16_t eepromProductId() const { return productId_; }

private:
    void closeUnlocked();

    bool monitored_ = true;
    std::unique_ptr<platform::usb::FtdiHandle> handle_;
    std::uint32_t errorMask_ = 0xFFFFFFFF;
    std::uint16_t vendorId_ = 0;
    std::uint16_t productId_ = 0;
};

} // namespace vork
