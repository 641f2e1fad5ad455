// SimulatedGpsReceiver: plays the display's serial GPS receiver while the simulator runs it. It reads
// the binary configuration messages the firmware sends, answers them, and once navigation output is
// asked for sends position-velocity-time and satellite messages built from twenty input values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

/// The receiver's inputs, which are also the display's internal GPS channels.
enum GpsInput : int {
    GpsStatus = 0,
    GpsLatitude,
    GpsLongitude,
    GpsSpeed,
    GpsAltitude,
    GpsCourse,
    GpsSatelliteCount,
    GpsValid,
    GpsYearUtc,
    GpsMonthUtc,
    GpsDayUtc,
    GpsHoursUtc,
    GpsMinutesUtc,
    GpsSecondsUtc,
    GpsHorizontalAccuracy,
    GpsVerticalAccuracy,
    GpsCnoAverage,
    GpsCnoMax,
    GpsNumHighCno,
    GpsSatellitesInUse,
    GpsInputCount
};

struct GpsChannelRange
{
    bool hasRange = false;
    double min = 0;
    double max = 0;
};

/// The valid range of the GPS channel with that index; none for unknown indexes.
GpsChannelRange gpsChannelRange(int index);
/// The channel name of a GPS input ("GPSi_Speed"); null for unknown indexes.
const char* gpsChannelName(int index);

class SimulatedGpsReceiver
{
public:
    /// The system's 32-bit millisecond tick.
    using TickSource = std::function<std::uint32_t()>;

    /// Without a tick source the steady clock of the process is used.
    explicit SimulatedGpsReceiver(TickSource tick = {});

    /// Bytes from the firmware; answers go to the transmit buffer.
    void feed(const std::uint8_t* bytes, std::size_t count);
    /// Runs poll once per elapsed output period.
    void tick();
    /// Drops a receive that stalled for more than a second, then sends the navigation output when
    /// it is enabled.
    void poll();

    /// An input without a value (valid false) takes the receiver's own value for it and counts as
    /// unknown: without a known position or validity the position message reports no fix.
    void setInput(int index, double value, bool valid = true);
    double input(int index) const;
    bool inputKnown(int index) const;

    /// Appends one framed message to the transmit buffer.
    void send(std::uint8_t messageClass, std::uint8_t id, std::uint16_t length, const std::uint8_t* payload);
    /// Empties the transmit buffer, then the receive state.
    void reset();

    /// The bytes waiting for the pipe, handed over and cleared.
    std::vector<std::uint8_t> takeTransmitted();
    const std::vector<std::uint8_t>& transmitBuffer() const { return transmit_; }
    bool navigationEnabled() const { return navigation_; }
    const std::array<std::uint8_t, 20>& portConfiguration() const { return port_; }

    static constexpr std::uint32_t outputPeriodMs = 50;
    static constexpr std::uint32_t receiveTimeoutMs = 1000;

private:
    /// A 64-bit millisecond clock over the wrapping 32-bit tick.
    struct WideClock
    {
        std::uint32_t lastTick = 0;
        std::uint64_t wraps = 0;
        std::uint64_t read(std::uint32_t tick);
    };

    void frameDone();
    void resetReceive();
    void handle(std::uint8_t messageClass, std::uint8_t id);
    void sendPositionVelocityTime();
    void sendSatellites();

    TickSource tick_;
    std::array<double, GpsInputCount> inputs_ {};
    std::array<bool, GpsInputCount> known_ {};
    int syncState_ = 0;
    std::vector<std::uint8_t> receive_;
    std::size_t expected_ = 0;
    std::vector<std::uint8_t> transmit_;
    std::array<std::uint8_t, 20> port_ {};
    bool navigation_ = false;
    WideClock activityClock_;
    WideClock outputClock_;
    std::uint64_t lastActivity_ = 0;
    std::uint64_t lastOutput_ = 0;
};
