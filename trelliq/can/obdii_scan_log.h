// The records of an OBD-II scan log (ports with their bus speed, ECUs with their id and PID support)
// and the reader of the log's binary scan data.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vork {
using CanId = std::uint32_t; ///< as in can_items.h: bit 29 marks an extended identifier
}

struct ObdiiEcuRecord
{
    std::array<std::uint8_t, 32> pidSupport {}; ///< bit 7 of byte 0 is PID 1
    vork::CanId canId = 0; ///< 0: no id
    std::string displayName;
    std::string nodeName;

    bool supports(int pid) const
    {
        if (pid < 1 || pid > 256)
            return false;
        const int bit = pid - 1;
        return (pidSupport[static_cast<std::size_t>(bit / 8)] & (0x80u >> (bit % 8))) != 0;
    }
};

struct ObdiiPortRecord
{
    std::uint16_t busSpeedKhz = 0;
    std::vector<std::unique_ptr<ObdiiEcuRecord>> ecus;
    bool hasEcus = false;
};

/// Reads the ports and ECUs of a scan log of size bytes; read(offset, buffer, count) fills the buffer
/// or throws. Throws vork::Exception "OBDII log file is not valid." (no header block, or more than
/// three ports), "Unknown OBDII log version." or "No ECUs with PIDs found in log.".
std::vector<std::unique_ptr<ObdiiPortRecord>> readObdiiScanLog(
    std::int64_t size, const std::function<void(std::int64_t, void*, std::size_t)>& read);
/// The PIDs of an ECU that get a line: supported, not a multiple of 32 (support reports).
std::vector<int> listedPids(const ObdiiEcuRecord& ecu);

