// GpsReceiver: the driver of a u-blox receiver on serial stream 0. It finds the receiver, sets its
// port, navigation rate and periodic messages, and decodes NAV-PVT and NAV-SAT frames of the UBX
// protocol into 20 GPS values. No allocation after construction.
#pragma once

#include <array>
#include <cstdint>

namespace displaysim {

class GpsReceiver
{
public:
    static constexpr int kValues = 20;
    static constexpr int kFrameSize = 3080;
    static constexpr std::uint16_t kMaxPayload = 3072;

    /// State 1, 100 polls to wait, chunks of 28 bytes.
    GpsReceiver();

    /// One step: reads and parses waiting bytes, then advances the set-up.
    void poll();
    /// Index 0 the state, 1..19 the values, other indices 0.
    double value(int index) const;
    /// The value as an integer of size bytes (2: the low 16 bits, else 32 bits, signed or unsigned by
    /// the value); out unchanged for an index outside 0..19.
    void valueInt(int index, int size, std::uint32_t& out) const;
    /// Builds a UBX frame in the transmit buffer and writes it to stream 0.
    void sendMessage(std::uint8_t messageClass, std::uint8_t id, const std::uint8_t* payload, std::uint16_t length);
    /// Parses bytes as one read chunk.
    void parse(const std::uint8_t* bytes, int n);

    int state() const { return state_; }
    int attempts() const { return attempts_; }
    int delay() const { return delay_; }
    int chunk() const { return chunk_; }
    bool saveNeeded() const { return saveNeeded_; }

private:
    void resetBuffers();
    void decode();
    void setupStep();

    int state_ = 1;
    int attempts_ = 0;
    int delay_ = 100;
    int chunk_ = 28;
    std::array<std::array<std::uint8_t, 128>, 2> readBuffers_ {};
    int current_ = 0;
    bool inFrame_ = false;
    bool syncSeen_ = false;
    std::array<std::uint8_t, kFrameSize> frame_ {};
    int collected_ = 0;
    bool saveNeeded_ = false;
    std::array<double, kValues> values_ {};
    std::array<std::uint8_t, 8 + 64> transmit_ {};
};

} // namespace displaysim
