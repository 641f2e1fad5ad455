// vork::KantrelCanPort: the USB-serial CAN adapter over an FTDI converter at 2,000,000 baud, with
// 19-byte records from the PC (configuration 0xCE, transmit 0xCF) and 15-byte records from the
// adapter (received frame 0xC1, status 0xC2), each with an 8-bit additive checksum.
#pragma once

#include "vork/port/can_port.h"
#include "vork/port/serial_port.h"

#include <array>
#include <memory>
#include <vector>

namespace vork {

class KantrelCanPort final : public CanPort
{
public:
    /// The adapters among the FTDI devices; empty without the FTDI library. Passes on
    /// vork::FtdiEnumException.
    static std::vector<FtdiDevice> devices();
    /// The description holds both "Kantrel" and "CAN".
    static bool isKantrelDevice(const FtdiDevice& device);
    /// The converter's line settings.
    static SerialSettings settings();

    /// The 19-byte transmit record of a frame, checksum included.
    static std::array<std::uint8_t, 19> transmitRecord(const CanPortFrame& frame);
    /// The 8-bit sum of bytes first..last.
    static std::uint8_t checksum(const std::uint8_t* bytes, int first, int last);

    explicit KantrelCanPort(std::int32_t deviceIndex);
    ~KantrelCanPort() override;

    bool isOpen() override;
    std::uint64_t nearestBitRate(std::uint64_t requested) override;
    CanStatus open(std::uint64_t bitRate) override;
    void close() override;
    CanStatus flush() override;
    CanStatus status() override;
    CanStatus read(CanPortFrame* frame, std::uint64_t* timeStamp, std::uint32_t timeoutMs) override;
    CanStatus write(const CanPortFrame& frame) override;
    CanStatus restart() override;
    void wake() override {}
    bool isAvailable() override;

private:
    struct State;
    void closeLocked();
    void keepAlive();
    PortStatus sendConfig(std::array<std::uint8_t, 19> record);

    std::unique_ptr<State> state_;
};

} // namespace vork
