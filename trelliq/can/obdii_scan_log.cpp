/*
 * Finds the newest usable header in a scan log and decodes the port and ECU records that follow
 * it. Bytes come through the caller's read function at explicit offsets, so the log need not be in
 * memory. A first pass over the block starts picks the header, its version text then decides how
 * wide each ECU id is, and a running offset walks the packed records. Failures throw, so a caller
 * gets a complete list or nothing.
 */
#include "trelliq/can/obdii_scan_log.h"

#include <cstring>

#include "vork/base/exception.h"
#include "vork/base/format.h"

namespace {

constexpr std::int64_t kBlock = 2048;
constexpr std::size_t kHeader = 44;
constexpr unsigned kMostPorts = 3;

[[noreturn]] void fail(const char* text)
{
    throw vork::Exception(vork::translate(vork::String(text)));
}

} // namespace

std::vector<std::unique_ptr<ObdiiPortRecord>> readObdiiScanLog(
    std::int64_t size, const std::function<void(std::int64_t, void*, std::size_t)>& read)
{
    // The size is taken as a signed 32-bit number: larger files have no readable block.
    if (size > 0x7FFFFFFF)
        size = -1;
    // Stays -1 when no block matches. The loop keeps going after a match, so with headers at 0 and
    // 4096 the one at 4096 is used.
    std::int64_t headerAt = -1;
    char header[kHeader];
    for (std::int64_t at = 0; at + kBlock <= size; at += kBlock) {
        read(at, header, kHeader);
        std::uint32_t one = 0;
        std::memcpy(&one, header + 16, 4);
        if (std::memcmp(header, "$APPLET_LOGGING$", 16) == 0 && one == 1)
            headerAt = at;
    }
    if (headerAt < 0)
        fail("OBDII log file is not valid.");
    // The buffer now holds the start of the last block scanned, which need not be the chosen one,
    // so the header is read again.
    read(headerAt, header, kHeader);
    const std::string version(header + 35, 5);
    if (version != "01v01" && version != "01v02")
        fail("Unknown OBDII log version.");
    const bool wideIds = version == "01v02";

    std::int64_t at = headerAt + static_cast<std::int64_t>(kHeader);
    // Each take moves the offset on by what it read. The fields have no padding between them, so
    // the order of these calls is the file layout.
    const auto take = [&](void* buffer, std::size_t count) {
        read(at, buffer, count);
        at += static_cast<std::int64_t>(count);
    };
    std::uint8_t portCount = 0;
    take(&portCount, 1);
    // The import tree has room for three ports; a log that lists more is not one a display wrote.
    if (portCount > kMostPorts)
        fail("OBDII log file is not valid.");
    std::vector<std::unique_ptr<ObdiiPortRecord>> ports;
    bool anyEcu = false;
    for (unsigned p = 0; p < portCount; ++p) {
        auto port = std::make_unique<ObdiiPortRecord>();
        std::uint16_t speed = 0;
        take(&speed, 2);
        port->busSpeedKhz = speed;
        std::uint8_t ecuCount = 0;
        take(&ecuCount, 1);
        for (unsigned e = 0; e < ecuCount; ++e) {
            auto ecu = std::make_unique<ObdiiEcuRecord>();
            if (wideIds) {
                std::uint32_t w = 0;
                take(&w, 4);
                // The id sits left-aligned in the word. 0xFD00 fits 16 bits and gives the standard
                // id 0x7E8; 0xC6D78880 gives 0x18DAF110, and bit 29 is added to mark it extended.
                ecu->canId = w <= 0xFFFF ? ((w >> 5) & 0x7FFu) : ((w >> 3) | 0x20000000u);
            } else {
                std::uint16_t w = 0;
                take(&w, 2);
                ecu->canId = w >> 5;
            }
            take(ecu->pidSupport.data(), ecu->pidSupport.size());
            port->ecus.push_back(std::move(ecu));
            anyEcu = true;
        }
        ports.push_back(std::move(port));
    }
    // Ports without ECUs are kept as long as some port has one.
    if (!anyEcu)
        fail("No ECUs with PIDs found in log.");
    return ports;
}

std::vector<int> listedPids(const ObdiiEcuRecord& ecu)
{
    std::vector<int> pids;
    // Skips 32, 64 and so on up to 256, so at most 248 PIDs come back, in rising order.
    for (int p = 1; p <= 256; ++p)
        if (ecu.supports(p) && p % 32 != 0)
            pids.push_back(p);
    return pids;
}
