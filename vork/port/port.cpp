/*
 * Hands stamped transfer records to an attached sink and builds the shared-port helpers on the
 * virtual read, write and inputStatus of a concrete port. The monitor has a lock of its own,
 * separate from the port lock that writeAll and readLocked hold during a transfer.
 */
#include "vork/port/port.h"

#include <chrono>
#include <thread>

namespace vork {

PortMonitorSink::~PortMonitorSink() = default;
PortCanRunChecker::~PortCanRunChecker() = default;

MonitoredPort::MonitoredPort()
{
    clock_.start();
}

MonitoredPort::~MonitoredPort() = default;

void MonitoredPort::setSink(std::shared_ptr<PortMonitorSink> sink)
{
    std::lock_guard<std::recursive_mutex> hold(monitorLock_);
    sink_ = std::move(sink);
}

// The returned copy keeps the sink alive after the lock is released, so transfer runs outside the
// monitor lock even if setSink replaces the sink meanwhile.
std::shared_ptr<PortMonitorSink> MonitoredPort::stampedSink(PortTransferRecord& record)
{
    std::lock_guard<std::recursive_mutex> hold(monitorLock_);
    if (sink_)
        record.timeStamp = clock_.now() * 1000;
    return sink_;
}

void MonitoredPort::report(int direction, const void* bytes, std::size_t count, PortStatus status)
{
    PortTransferRecord record;
    const std::shared_ptr<PortMonitorSink> sink = stampedSink(record);
    if (!sink)
        return;
    static const char error[] = "ERROR";
    // A failure record carries only the five letters, never the bytes of the transfer.
    if (status != 0) {
        record.kind = direction == 0 ? 7 : 8;
        record.subKind = 3;
        sink->transfer(record, { { reinterpret_cast<const std::uint8_t*>(error), 5 } });
        return;
    }
    record.kind = direction == 0 ? 1 : 2;
    sink->transfer(record, { { static_cast<const std::uint8_t*>(bytes), count } });
}

void MonitoredPort::reportText(const std::string& text, int flag)
{
    PortTransferRecord record;
    const std::shared_ptr<PortMonitorSink> sink = stampedSink(record);
    if (!sink)
        return;
    record.kind = flag != 0 ? 5 : 3;
    record.subKind = 3;
    sink->transfer(record, { { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() } });
}

PortBase::~PortBase() = default;

PortStatus PortBase::status()
{
    std::uint32_t count = 0;
    return inputStatus(count);
}

PortStatus PortBase::readAppend(std::vector<std::uint8_t>& array, std::uint32_t count, const PortCanRunChecker& checker)
{
    const std::size_t oldLength = array.size();
    // The array grows first so that read can write straight into it. With 4 bytes present, 10
    // asked and 6 received, it goes to 14 and ends at 10.
    array.resize(oldLength + count);
    std::uint32_t received = 0;
    PortStatus result = 0;
    // If the checker refuses before the first read, the status is 0 and nothing is appended, so
    // the length tells how much came.
    while (received < count && checker.canRun()) {
        std::uint32_t got = 0;
        result = read(array.data() + oldLength + received, count - received, got, checker);
        received += got;
        if (received >= count || result != 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    array.resize(oldLength + received);
    return result;
}

void PortBase::purgeInputIfOpen()
{
    if (isOpen())
        purgeInput();
}

PortStatus PortBase::writeAll(const std::vector<std::uint8_t>& array)
{
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    std::uint32_t written = 0;
    PortStatus result = write(array.data(), std::uint32_t(array.size()), written);
    // A short count replaces whatever status write returned; an empty array keeps it.
    if (written != array.size())
        result = PortIncomplete;
    return result;
}

PortStatus PortBase::readLocked(void* destination, std::uint32_t count, std::uint32_t& countRead,
    const PortCanRunChecker& checker)
{
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    return read(destination, count, countRead, checker);
}

} // namespace vork
