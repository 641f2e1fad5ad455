// Fuzz target: any bytes are read as an OBD-II scan log (stream reads past the end fail as the file
// stream's do), and every ECU's PID lines are listed as the import tree lists them.
#include "trelliq/can/obdii_scan_log.h"

#include <cstdint>
#include <cstring>

#include "vork/base/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const auto ports = readObdiiScanLog(static_cast<std::int64_t>(size),
            [&](std::int64_t offset, void* buffer, std::size_t count) {
                if (offset < 0 || static_cast<std::uint64_t>(offset) > size || count > size - static_cast<std::size_t>(offset))
                    throw vork::Exception(vork::String("Failed to read from stream: End of stream"));
                std::memcpy(buffer, data + offset, count);
            });
        std::size_t lines = 0;
        for (const auto& port : ports)
            for (const auto& ecu : port->ecus)
                lines += listedPids(*ecu).size() + 1;
        if (lines > 3 * 255 * 257)
            __builtin_trap();
    } catch (const vork::Exception&) {
    }
    return 0;
}
