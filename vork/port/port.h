// The PC port family's base: the monitored port (transfer records for an attached sink), the
// byte-stream port interface with its lock and status bits, and the run checkers that let a caller
// stop a read.
#pragma once

#include "vork/signals/guarded.h"
#include "vork/value/datetime.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vork {

/// Port status: 0 for success, else one or more of these bits; a serial port's low 16 bits carry
/// the line error bits.
using PortStatus = std::uint32_t;
inline constexpr PortStatus PortNotOpen = 0x10000000;
inline constexpr PortStatus PortOpenFailed = 0x20000000;
inline constexpr PortStatus PortIoError = 0x40000000;
inline constexpr PortStatus PortIncomplete = 0x80000000;
inline constexpr PortStatus PortTimeout = 0x01000000;
inline constexpr PortStatus PortParityUnsupported = 0x02000000;
inline constexpr PortStatus PortSettingsFailed = 0x04000000;
inline constexpr PortStatus PortTimeoutsFailed = 0x08000000;

struct PortTransferRecord
{
    std::int64_t timeStamp = 0; ///< milliseconds since midnight times 1000
    std::uint16_t kind = 0;     ///< 1 written, 2 read, 7 write failed, 8 read failed, 3 and 5 notes
    std::uint16_t subKind = 0;
};

/// Receives the transfers of a port; called on the transferring thread.
class PortMonitorSink
{
public:
    virtual ~PortMonitorSink();
    virtual void transfer(const PortTransferRecord& record,
        const std::vector<std::pair<const std::uint8_t*, std::size_t>>& ranges) = 0;
};

class MonitoredPort : public RefCountedGuardedObject
{
public:
    MonitoredPort();
    ~MonitoredPort() override;

    void setSink(std::shared_ptr<PortMonitorSink> sink);
    /// Direction 0 a write, 1 a read; with a non-zero status the record is a failure carrying
    /// "ERROR". Nothing happens without a sink.
    void report(int direction, const void* bytes, std::size_t count, PortStatus status);
    void reportText(const std::string& text, int flag);

private:
    /// The monitor's sink, if any, with the record's time stamp set under the lock.
    std::shared_ptr<PortMonitorSink> stampedSink(PortTransferRecord& record);

    std::recursive_mutex monitorLock_;
    DayClock clock_;
    std::shared_ptr<PortMonitorSink> sink_;
};

/// Asked before each read attempt; false stops the read.
class PortCanRunChecker
{
public:
    virtual ~PortCanRunChecker();
    virtual bool canRun() const = 0;
};

class PortCanRunCheckerAlways final : public PortCanRunChecker
{
public:
    bool canRun() const override { return true; }
};

/// Answers the current value of a flag the caller owns; clearing it stops the read.
class PortCanRunCheckerBool final : public PortCanRunChecker
{
public:
    explicit PortCanRunCheckerBool(const bool* flag)
        : flag_(flag)
    {
    }
    bool canRun() const override { return *flag_; }

private:
    const bool* flag_;
};

/// A byte-stream port. The plain read and write take no lock; callers that share a port go
/// through writeAll and readLocked. Nothing here throws; failures are status bits.
class PortBase : public MonitoredPort
{
public:
    ~PortBase() override;

    virtual bool isOpen() = 0;
    virtual PortStatus status();
    virtual PortStatus inputStatus(std::uint32_t& count) = 0;
    virtual void purgeInput() = 0;
    virtual PortStatus read(void* destination, std::uint32_t count, std::uint32_t& countRead,
        const PortCanRunChecker& checker) = 0;
    virtual PortStatus write(const void* bytes, std::uint32_t count, std::uint32_t& written) = 0;
    /// Milliseconds one byte takes on the line.
    virtual double byteTime() = 0;
    /// Appends up to count bytes to the array, reading until all came, a read fails or the checker
    /// stops; the array keeps exactly the bytes received.
    virtual PortStatus readAppend(std::vector<std::uint8_t>& array, std::uint32_t count,
        const PortCanRunChecker& checker);
    virtual void purgeInputIfOpen();

    /// write of the whole array under the port lock; PortIncomplete when fewer bytes went out.
    PortStatus writeAll(const std::vector<std::uint8_t>& array);
    PortStatus readLocked(void* destination, std::uint32_t count, std::uint32_t& countRead,
        const PortCanRunChecker& checker);

protected:
    /// The port lock; the holding thread may take it again.
    std::recursive_mutex portLock_;
};

} // namespace vork
