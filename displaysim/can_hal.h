// The CAN controller interface one port is driven through (CanHAL), the identifier layout of the
// controller's registers, the one global receive handler, the CAN port configuration of the setup
// image, the analogue input converter and the time-of-day helper.
#pragma once

#include "displaysim/time_value.h"

#include <array>
#include <cstdint>

namespace displaysim {

/// Extended identifiers carry this mark above their 29 bits.
constexpr std::uint32_t kExtendedMark = 0x20000000;

/// The standard identifier of a 16-bit register word: low byte bits 10..3, bits 15..13 bits 2..0.
std::uint32_t canStdIdFromReg(std::uint16_t word);
/// The extended identifier (with kExtendedMark) of a 32-bit register word.
std::uint32_t canExtIdFromReg(std::uint32_t word);

/// Called for every arriving frame with (port, 1, identifier).
using CanReceiveHandler = void (*)(std::uint16_t port, std::uint16_t frame, std::uint32_t id);
void setReceiveHandler(CanReceiveHandler handler);
CanReceiveHandler receiveHandler();

/// One CAN controller. Creating one clears the global receive handler.
class CanHAL
{
public:
    CanHAL();
    virtual ~CanHAL();
    CanHAL(const CanHAL&) = delete;
    CanHAL& operator=(const CanHAL&) = delete;

    virtual void configure(std::uint16_t value) = 0;
    virtual void reserved(std::uint32_t) = 0;
    virtual void transmit(std::uint32_t id, const std::uint8_t* data, std::uint8_t length) = 0;
    /// Bits 0x10 (transmitted), 0x40 (warning) and 0x80 (bus off) are read.
    virtual std::uint8_t status() = 0;
    virtual bool readyToSend() = 0;
    virtual void recover() = 0;
    /// The latest frame's data into 8 bytes (zero past its length); its length.
    virtual std::uint8_t receive(std::uint8_t* buffer) = 0;
    virtual std::uint32_t extIdFromReg(std::uint32_t word) const = 0;
    virtual std::uint32_t stdIdFromReg(std::uint16_t word) const = 0;
    virtual bool matchExt(std::uint32_t id, std::uint32_t filter, std::uint32_t mask) const = 0;
    virtual bool matchStd(std::uint32_t id, std::uint16_t filter, std::uint16_t mask) const = 0;
    virtual std::uint32_t maskExt(std::uint32_t id, std::uint32_t mask) const = 0;
    virtual std::uint32_t maskStd(std::uint32_t id, std::uint16_t mask) const = 0;
};

/// A CAN port's settings from its connection record.
struct CanPortConfig
{
    std::uint8_t loadEnabled = 0;
    std::uint16_t addressMask16 = 0;
    std::uint32_t addressMask32 = 0;
    std::uint32_t spacingMs = 0;
    std::uint8_t singleObdEcu = 0;
};

/// Connection types that make a CAN port record.
bool isCanConnection(std::uint8_t type);
/// Reads the connection records: the settings of port (0 or 1) into config and its connection type;
/// 0 when the image holds no record for it.
std::uint8_t readCanPortConfig(int port, CanPortConfig& config);
/// The receive mask of a port: the 32-bit address mask (bytes of each half swapped) as an extended
/// identifier when only that mask is set; 0 (no masking) otherwise.
std::uint32_t receiveMaskOf(const CanPortConfig& config);

class A2D_HAL
{
public:
    virtual ~A2D_HAL() = default;
    virtual void sample() = 0;
};

/// The analogue converter: the mean of the last 50 readings becomes analogue input 0.
class A2D_MCP3021 final : public A2D_HAL
{
public:
    static constexpr int kRing = 50;

    /// Clears the readings and the taken flag.
    A2D_MCP3021();
    void sample() override;

    std::uint32_t count() const { return count_; }

private:
    std::array<std::uint16_t, kRing> ring_ {};
    std::uint32_t count_ = 0;
};

/// At least one analogue reading was taken since the converter was made.
bool analogueReadingTaken();

/// Milliseconds of a time of day: hours, minutes, seconds, hundredths and thousandths.
std::uint32_t timeValueToMs(const TimeValue& time);

} // namespace displaysim
