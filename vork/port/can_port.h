// The CAN port interface of the PC's CAN adapters, its frame record and status bits, and the
// nearest-rate rule of the adapters' bit-rate tables.
#pragma once

#include "vork/port/port.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace vork {

struct CanPortFrame
{
    std::uint32_t id = 0;
    std::uint32_t type = 0; ///< 0 standard, 1 remote, 2 extended, 128 status
    std::uint8_t fdFlags = 0;
    std::uint8_t length = 0;
    std::uint8_t data[64] = {};
};

enum CanFrameType : std::uint32_t {
    CanFrameStandard = 0,
    CanFrameRemote = 1,
    CanFrameExtended = 2,
    CanFrameStatus = 128,
};

/// Status of the CAN port operations: 0 for success, else a combination of these.
using CanStatus = std::uint32_t;
inline constexpr CanStatus CanTransmitFull = 0x1;
inline constexpr CanStatus CanReceiveOverrun = 0x2;
inline constexpr CanStatus CanBusWarning = 0x4;
inline constexpr CanStatus CanBusHeavy = 0x8;
inline constexpr CanStatus CanBusOff = 0x10;
inline constexpr CanStatus CanNoFrame = 0x20;
inline constexpr CanStatus CanQueueOverrun = 0x40;
inline constexpr CanStatus CanTransmitFailed = 0x80;
inline constexpr CanStatus CanNoDriver = 0x200;
inline constexpr CanStatus CanOpenFailed = 0x400;
inline constexpr CanStatus CanBindFailed = 0x800;
inline constexpr CanStatus CanIllegalHandle = 0x1400;
inline constexpr CanStatus CanResolveFailed = 0x1800;
inline constexpr CanStatus CanNoResources = 0x2000;
inline constexpr CanStatus CanIllegalParameter = 0x8000;
inline constexpr CanStatus CanOtherError = 0x10000;
inline constexpr CanStatus CanChannelOpenFailed = 0x40000;

/// One entry of an adapter's bit-rate table: the rate and the adapter's code for it.
struct CanBitRate
{
    std::uint64_t rate = 0;
    std::int64_t code = 0;
};

/// The entry of a table ordered from the highest rate down that is nearest to the request: an
/// exact match, else the nearer neighbour, the lower on a tie; the ends outside the table.
const CanBitRate& nearestCanBitRate(const CanBitRate* table, std::size_t count, std::uint64_t requested);

class CanPort : public MonitoredPort
{
public:
    ~CanPort() override;

    virtual bool isOpen() = 0;
    virtual std::uint64_t nearestBitRate(std::uint64_t requested) = 0;
    virtual CanStatus open(std::uint64_t bitRate) = 0;
    virtual void close() = 0;
    virtual CanStatus flush() = 0;
    virtual CanStatus status() = 0;
    /// Frame and time stamp (microseconds) may be null; waits up to timeoutMs for a frame.
    virtual CanStatus read(CanPortFrame* frame, std::uint64_t* timeStamp, std::uint32_t timeoutMs) = 0;
    virtual CanStatus write(const CanPortFrame& frame) = 0;
    virtual CanStatus restart() { return 0; }
    /// Ends a waiting read early; may be called from another thread.
    virtual void wake() = 0;
    virtual bool isAvailable() { return isOpen(); }
};

} // namespace vork
