// ZururDataMgr: reassembles a ZuRuR display data stream spread over the frames of one CAN identifier,
// checks each complete data set (kind 1: length, end marker and 8-bit sum; kind 3: header, count and
// CRC-32) and keeps the latest value of up to 255 channels with the time the set arrived.
#pragma once

#include "displaysim/output.h"

#include <array>
#include <cstdint>

namespace displaysim {

class ZururDataMgr final : public Output
{
public:
    static constexpr int kChannels = 255;
    static constexpr int kBuffer = 526;

    ZururDataMgr(int port, std::uint16_t identifier, std::uint8_t kind);
    /// Removes the CAN registration.
    ~ZururDataMgr() override;

    bool loadValue(std::uint16_t, const void*) override { return true; }
    bool update() override { return true; }
    /// Registers for every frame of the identifier.
    bool start() override;
    /// Frames arrive with role 0x40.
    void onInputBytes(const std::uint8_t* data, std::uint32_t stamp, std::uint16_t role) override;

    /// False (value 0 for a channel above 254) when the channel has no value.
    bool channelValue(int channel, std::uint16_t& value, std::uint32_t& time) const;
    /// Feeds one byte to the parser of the manager's kind.
    void feed(std::uint8_t byte);

    int port() const { return port_; }
    std::uint8_t kind() const { return kind_; }
    std::uint32_t setTime() const { return setTime_; }

private:
    void feedKind1(std::uint8_t b);
    void feedKind3(std::uint8_t b);
    /// A byte counted back from the newest (1 = newest); -1 when it was never stored.
    int back(int n) const;
    void completeKind3();

    std::array<bool, kChannels> valid_ {};
    std::array<std::uint16_t, kChannels> values_ {};
    std::uint32_t setTime_ = 0;
    std::uint32_t frameTime_ = 0;
    std::array<std::uint8_t, kBuffer> buffer_ {};
    std::int32_t wordCount_ = 0;
    std::int32_t fill_ = 0;
    std::uint16_t identifier_ = 0;
    bool inFrame_ = false;
    bool wrapped_ = false;
    std::uint8_t port_ = 0;
    std::uint8_t kind_ = 0;
    bool registered_ = false;
};

/// CRC-32 (IEEE 802.3) of a byte range.
std::uint32_t zururCrc(const std::uint8_t* data, std::size_t length);

} // namespace displaysim
