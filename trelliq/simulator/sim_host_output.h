// SimHostOutput: where the simulated inputs go, the control pipe to the host (HostIO) or a test's
// recorder.
#pragma once

#include <cstdint>

class SimHostOutput
{
public:
    virtual ~SimHostOutput();
    virtual void sendCanFrame(std::uint8_t port, std::uint8_t length, std::uint32_t id, const std::uint8_t data[8]) = 0;
    virtual void sendPortData(std::uint8_t port, std::uint16_t length, const std::uint8_t* bytes) = 0;
    virtual void sendPinValue(std::uint32_t id, std::uint64_t value, std::uint64_t extra) = 0;
};
