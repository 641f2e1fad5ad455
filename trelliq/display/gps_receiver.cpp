// The simulated GPS receiver: frame reading, configuration answers and navigation messages.
#include "trelliq/display/gps_receiver.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace {

// Plays a serial GPS receiver on byte buffers. Bytes passed to feed go through a sync search into
// a receive buffer; a complete frame with a matching checksum reaches handle, which queues its
// answer through send. Once a message rate request has switched navigation on, tick calls poll at
// most once per call when a period has passed, and poll queues a position and a satellite message
// built from the current inputs. Everything outgoing gathers in one transmit buffer until
// takeTransmitted empties it. The class has no locking, so calls from several threads need their
// own.
struct GpsChannelInfo
{
    const char* name;
    // Used at construction and whenever setInput is told that a value is not valid.
    double defaultValue;
    // When false, min and max are only fillers and gpsChannelRange reports no range.
    bool hasRange;
    double min, max;
};

// The year counts from 2000, as the position message adds 2000 to it.
constexpr GpsChannelInfo gpsChannels[GpsInputCount] = {
    { "GPSi_Status", 1, false, 0, 0 },
    { "GPSi_Latitude", 0, true, -2147483648.0, 2147483647.0 },
    { "GPSi_Longitude", 0, true, -2147483648.0, 2147483647.0 },
    { "GPSi_Speed", 0, true, -100000, 100000 },
    { "GPSi_Altitude", 0, true, -10000, 20000 },
    { "GPSi_Course", 0, true, -36000000, 36000000 },
    { "GPSi_SatelliteCount", 6, true, 0, 31 },
    { "GPSi_Valid", 3, true, 0, 1 },
    { "GPSi_YearUTC", 19, true, 0, 255 },
    { "GPSi_MonthUTC", 1, true, 1, 12 },
    { "GPSi_DayUTC", 1, true, 1, 31 },
    { "GPSi_HoursUTC", 0, true, 0, 24 },
    { "GPSi_MinutesUTC", 0, true, 0, 61 },
    { "GPSi_SecondsUTC", 0, true, 0, 61 },
    { "GPSi_hAcc", 2000, true, 0, 1000000 },
    { "GPSi_vAcc", 4000, true, 0, 1000000 },
    { "GPSi_CNoAverage", 90, true, 0, 255 },
    { "GPSi_CNoMax", 90, false, 0, 0 },
    { "GPSi_NumHighCNo", 6, false, 0, 0 },
    { "GPSi_SatellitesInUse", 6, false, 0, 0 },
};

// Cutting the count to 32 bits makes it wrap after about 49.7 days; WideClock makes up for that.
std::uint32_t steadyTick()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The integer part, held to the 32-bit range (NaN gives 0).
std::int32_t whole(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    // Rounds toward zero: 59.9 gives 59 and -0.5 gives 0.
    return static_cast<std::int32_t>(value);
}

// Keeps the low byte only, so 300 is stored as 44.
void put8(std::vector<std::uint8_t>& p, std::size_t at, std::int32_t v)
{
    p[at] = static_cast<std::uint8_t>(v);
}
// Low byte first: 2019 is 0x07E3 and is stored as E3 07.
void put16(std::vector<std::uint8_t>& p, std::size_t at, std::int32_t v)
{
    p[at] = static_cast<std::uint8_t>(v);
    p[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::vector<std::uint8_t>& p, std::size_t at, std::int32_t v)
{
    // Unsigned, so that the shifts bring in zeros for negative values too; -2 is stored as FE FF
    // FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

constexpr std::uint8_t syncA = 0xB5, syncB = 0x62;
constexpr std::uint8_t classNav = 0x01, classAck = 0x05, classCfg = 0x06;

} // namespace

GpsChannelRange gpsChannelRange(int index)
{
    if (index < 0 || index >= GpsInputCount || !gpsChannels[index].hasRange)
        return {};
    return { true, gpsChannels[index].min, gpsChannels[index].max };
}

const char* gpsChannelName(int index)
{
    return index >= 0 && index < GpsInputCount ? gpsChannels[index].name : nullptr;
}

// A tick below the last one counts as a wrap: after 4294967290, a tick of 10 gives 4294967306, 16
// ms later. Each clock must be read at least once per wrap period, or a wrap is missed. Ticks must
// not step back, since that would count as a wrap too.
std::uint64_t SimulatedGpsReceiver::WideClock::read(std::uint32_t tick)
{
    if (tick < lastTick)
        ++wraps;
    lastTick = tick;
    return (wraps << 32) | tick;
}

SimulatedGpsReceiver::SimulatedGpsReceiver(TickSource tick)
    : tick_(tick ? std::move(tick) : TickSource(steadyTick))
{
    // All inputs start as known and GPSi_Valid is not 0, so a new receiver reports a fix before
    // the first setInput.
    for (int i = 0; i < GpsInputCount; ++i) {
        inputs_[i] = gpsChannels[i].defaultValue;
        known_[i] = true;
    }
    // port 1, mode 0x8C0, 115200 baud, protocol masks 1 in and out
    port_ = { 0x01, 0, 0, 0, 0xC0, 0x08, 0, 0, 0x00, 0xC2, 0x01, 0x00, 0x01, 0, 0x01, 0, 0, 0, 0, 0 };
    // One reading starts both clocks at the same time, and the first output falls due a full
    // period later.
    const std::uint32_t now = tick_();
    lastActivity_ = activityClock_.read(now);
    lastOutput_ = outputClock_.read(now);
}

void SimulatedGpsReceiver::setInput(int index, double value, bool valid)
{
    if (index < 0 || index >= GpsInputCount)
        return;
    // The value is stored as given; it is not held to the channel's range here.
    inputs_[index] = valid ? value : gpsChannels[index].defaultValue;
    known_[index] = valid;
}

bool SimulatedGpsReceiver::inputKnown(int index) const
{
    return index >= 0 && index < GpsInputCount && known_[index];
}

double SimulatedGpsReceiver::input(int index) const
{
    return index >= 0 && index < GpsInputCount ? inputs_[index] : 0.0;
}

// The state is kept in members, so a frame may arrive split over several calls, and one call may
// hold several frames.
void SimulatedGpsReceiver::feed(const std::uint8_t* bytes, std::size_t count)
{
    // Taken only while no frame bytes are stored, so later pieces of a frame do not extend its
    // time limit.
    if (receive_.empty())
        lastActivity_ = activityClock_.read(tick_());
    std::size_t i = 0;
    while (i < count) {
        // The two sync bytes are matched here and not stored, so receive_ starts with the message
        // class. Bytes that do not fit the pair are dropped.
        if (syncState_ != 2) {
            const std::uint8_t b = bytes[i++];
            if (syncState_ == 0 && b == syncA)
                syncState_ = 1;
            else if (syncState_ == 1 && b == syncB)
                syncState_ = 2;
            else
                syncState_ = 0;
            continue;
        }
        // Six bytes are the shortest frame: class, id, two length bytes and two checksum bytes.
        // Reading that many first shows the length without running into the next frame.
        const std::size_t want = receive_.size() < 6 ? 6 : expected_;
        while (i < count && receive_.size() < want)
            receive_.push_back(bytes[i++]);
        // Worked out once per frame. Length bytes 14 00 (hex) mean a payload of 20, so 26 bytes in
        // all.
        if (receive_.size() == 6 && expected_ == 0)
            expected_ = static_cast<std::size_t>(receive_[2] | receive_[3] << 8) + 6;
        if (expected_ != 0 && receive_.size() == expected_)
            frameDone();
    }
}

// The checksum is a running sum and a sum of those sums, both modulo 256, over all but the last
// two bytes. A frame that does not match is dropped without an answer.
void SimulatedGpsReceiver::frameDone()
{
    std::uint8_t a = 0, b = 0;
    for (std::size_t k = 0; k + 2 < receive_.size(); ++k) {
        a = static_cast<std::uint8_t>(a + receive_[k]);
        b = static_cast<std::uint8_t>(b + a);
    }
    const std::size_t n = receive_.size();
    if (n >= 6 && receive_[n - 2] == a && receive_[n - 1] == b)
        handle(receive_[0], receive_[1]);
    // Comes after handle, which still reads the payload from receive_.
    resetReceive();
}

void SimulatedGpsReceiver::resetReceive()
{
    syncState_ = 0;
    receive_.clear();
    // Zero marks the length as not yet read, which feed relies on for the next frame.
    expected_ = 0;
}

// Navigation output, port settings, inputs and clocks keep their state.
void SimulatedGpsReceiver::reset()
{
    transmit_.clear();
    resetReceive();
}

void SimulatedGpsReceiver::handle(std::uint8_t messageClass, std::uint8_t id)
{
    if (messageClass == classCfg) {
        switch (id) {
        case 0x00: // port configuration: set (with a payload) or poll
            // The copy reads bytes 4 to 23, so a shorter frame leaves port_ as it is. A poll
            // without payload has only 6 bytes and just gets the current settings back.
            if (receive_.size() >= 24)
                std::copy(receive_.begin() + 4, receive_.begin() + 24, port_.begin());
            send(classAck, 0x01, 0, nullptr);
            send(classCfg, 0x00, static_cast<std::uint16_t>(port_.size()), port_.data());
            return;
        case 0x01: // message rates: the firmware wants navigation output
            // The payload is not looked at, and nothing in the class switches this off again.
            navigation_ = true;
            send(classAck, 0x01, 0, nullptr);
            return;
        case 0x02:
        case 0x08:
        case 0x09:
            send(classAck, 0x01, 0, nullptr);
            return;
        default:
            break;
        }
    }
    // Other classes and unlisted configuration ids end here and get the refusing answer, id 0
    // instead of 1.
    send(classAck, 0x00, 0, nullptr);
}

void SimulatedGpsReceiver::send(
    std::uint8_t messageClass, std::uint8_t id, std::uint16_t length, const std::uint8_t* payload)
{
    // The buffer may still hold earlier messages, so the checksum has to start from this one.
    const std::size_t start = transmit_.size();
    transmit_.push_back(syncA);
    transmit_.push_back(syncB);
    transmit_.push_back(messageClass);
    transmit_.push_back(id);
    transmit_.push_back(static_cast<std::uint8_t>(length));
    transmit_.push_back(static_cast<std::uint8_t>(length >> 8));
    // Without a payload, length zero bytes are sent, so the frame still matches its length field.
    if (payload)
        transmit_.insert(transmit_.end(), payload, payload + length);
    else
        transmit_.insert(transmit_.end(), length, 0);
    // Covers class, id, length and payload, but not the sync bytes. The empty answer 05 01 00 00
    // gives 06 17 (hex).
    std::uint8_t a = 0, b = 0;
    for (std::size_t k = start + 2; k < transmit_.size(); ++k) {
        a = static_cast<std::uint8_t>(a + transmit_[k]);
        b = static_cast<std::uint8_t>(b + a);
    }
    transmit_.push_back(a);
    transmit_.push_back(b);
}

void SimulatedGpsReceiver::tick()
{
    const std::uint64_t now = outputClock_.read(tick_());
    if (now < lastOutput_ + outputPeriodMs)
        return;
    // Moves on by whole periods, so the beat does not drift. With 1000 stored and now at 1130 it
    // becomes 1100 and the next output is due at 1150; missed periods are not made up.
    lastOutput_ += (now - lastOutput_) / outputPeriodMs * outputPeriodMs;
    poll();
}

void SimulatedGpsReceiver::poll()
{
    const std::uint64_t now = activityClock_.read(tick_());
    // A receive exactly 1000 ms old is still kept.
    if (now > lastActivity_ + receiveTimeoutMs) {
        resetReceive();
        lastActivity_ = now;
    }
    if (navigation_) {
        sendPositionVelocityTime();
        sendSatellites();
    }
}

void SimulatedGpsReceiver::sendPositionVelocityTime()
{
    // Fields not written below stay zero.
    std::vector<std::uint8_t> p(92, 0);
    put16(p, 4, whole(inputs_[GpsYearUtc] + 2000));
    put8(p, 6, whole(inputs_[GpsMonthUtc]));
    put8(p, 7, whole(inputs_[GpsDayUtc]));
    put8(p, 8, whole(inputs_[GpsHoursUtc]));
    put8(p, 9, whole(inputs_[GpsMinutesUtc]));
    put8(p, 10, whole(inputs_[GpsSecondsUtc]));
    // An unknown input still holds its default value, so the known marks have to be tested as
    // well.
    const bool fix = inputs_[GpsValid] != 0 && known_[GpsValid] && known_[GpsLatitude] && known_[GpsLongitude];
    put8(p, 20, fix ? 3 : 0);
    put8(p, 23, whole(inputs_[GpsSatelliteCount]));
    put32(p, 24, whole(inputs_[GpsLongitude]));
    put32(p, 28, whole(inputs_[GpsLatitude]));
    // A millimetre is 0.00328084 feet, so an altitude in feet comes out in millimetres: 100 gives
    // 30479 after truncation.
    const std::int32_t height = whole(inputs_[GpsAltitude] / 0.00328084);
    put32(p, 32, height);
    put32(p, 36, height);
    put32(p, 40, whole(inputs_[GpsHorizontalAccuracy]));
    put32(p, 44, whole(inputs_[GpsVerticalAccuracy]));
    put32(p, 60, whole(inputs_[GpsSpeed] / 0.223694));
    // 90 gives 90000; whole holds products that pass the 32-bit range at its limit.
    put32(p, 64, whole(inputs_[GpsCourse] * 1000));
    put32(p, 68, 1);
    put32(p, 72, 1);
    send(classNav, 0x07, static_cast<std::uint16_t>(p.size()), p.data());
}

void SimulatedGpsReceiver::sendSatellites()
{
    // Taken as a byte before the cap, so -1 becomes 255 and then 31.
    int n = static_cast<std::uint8_t>(whole(inputs_[GpsSatelliteCount]));
    if (n > 31)
        n = 31;
    // Eight bytes of header and twelve per satellite: 80 bytes for 6, and only the header for 0.
    std::vector<std::uint8_t> p(8 + 12 * static_cast<std::size_t>(n), 0);
    p[4] = 1;
    p[5] = static_cast<std::uint8_t>(n);
    const std::int32_t cno = whole(inputs_[GpsCnoAverage] / 10);
    for (int i = 1; i <= n; ++i) {
        const std::size_t at = 8 + 12 * static_cast<std::size_t>(i - 1);
        put8(p, at + 1, i);
        put8(p, at + 2, cno);
        put8(p, at + 3, 45);
        // Spreads the satellites evenly and stays below 360: with 6 of them the first gets 90 and
        // the last 315.
        put16(p, at + 4, 360 * (i + 1) / (n + 2));
        put32(p, at + 8, 31);
    }
    send(classNav, 0x35, static_cast<std::uint16_t>(p.size()), p.data());
}

std::vector<std::uint8_t> SimulatedGpsReceiver::takeTransmitted()
{
    std::vector<std::uint8_t> out;
    // The swap hands over the bytes without copying them and leaves transmit_ empty.
    out.swap(transmit_);
    return out;
}
