// OBD-II import: the records of an OBD-II scan log or database (ports and ECUs), the tree fills of
// ImportObdiiModel, the one-OBD-II-port rule and ImportObdii, which turns ticked PIDs into receive
// signals of a port in OBD-II mode.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "trelliq/can/can_items.h"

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
