// GpsReceiver: stream reading, the UBX frame parser, NAV-PVT and NAV-SAT decoding and the set-up
// state machine.
#include "displaysim/gps.h"

#include "displaysim/host.h"
#include "displaysim/internal/output_util.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace displaysim {

namespace {

constexpr std::uint8_t kSync1 = 0xB5;
constexpr std::uint8_t kSync2 = 0x62;
constexpr std::uint8_t kClassNav = 0x01;
constexpr std::uint8_t kClassCfg = 0x06;
constexpr std::uint8_t kNavPvt = 0x07;
constexpr std::uint8_t kNavSat = 0x35;
constexpr std::uint8_t kCfgPrt = 0x00;
constexpr std::uint8_t kCfgMsg = 0x01;
constexpr std::uint8_t kCfgRate = 0x08;
constexpr std::uint8_t kCfgCfg = 0x09;
constexpr std::uint32_t kBaudRate = 115200;

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters.
std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

std::int32_t les32(const std::uint8_t* p) { return static_cast<std::int32_t>(le32(p)); }

void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

GpsReceiver::GpsReceiver()
{
    transmit_[0] = kSync1;
    transmit_[1] = kSync2;
}

// Drops a half-collected frame and returns to the first read buffer. State, delay and decoded
// values stay, so the set-up can call it between steps.
void GpsReceiver::resetBuffers()
{
    current_ = 0;
    collected_ = 0;
    inFrame_ = false;
    syncSeen_ = false;
}

void GpsReceiver::poll()
{
    if (state_ == 0)
        return;
    const auto n = static_cast<std::uint16_t>(chunk_);
    // More than one chunk must be waiting: with chunks of 28, 28 bytes stay in the stream until a
    // 29th arrives.
    if (hostStreamAvailable(0) > n) {
        std::uint8_t* first = readBuffers_[static_cast<std::size_t>(current_)].data();
        hostStreamRead(0, first, n);
        parse(first, n);
        // A backlog of over one more chunk is read at once. Chunks then grow to 128 and the frame
        // being collected is dropped, so parsing resumes at the next sync pair.
        if (hostStreamAvailable(0) > n) {
            current_ ^= 1;
            std::uint8_t* second = readBuffers_[static_cast<std::size_t>(current_)].data();
            hostStreamRead(0, second, n);
            parse(second, n);
            chunk_ = 128;
            resetBuffers();
        } else {
            current_ ^= 1;
        }
    }
    // Parsing ran first, so decode() may already have changed state_ and delay_ in this same poll.
    if (state_ == 9 || state_ == 0)
        return;
    // A delay of 100 makes 100 polls return here; the step runs on the 101st.
    if (delay_ != 0) {
        --delay_;
        return;
    }
    setupStep();
}

// States 1, 2 and 4 form a loop that asks for the port settings until decode() sees a matching
// reply and sets state 5. From there 5 to 9 run in order, one message per step.
void GpsReceiver::setupStep()
{
    switch (state_) {
    case 1: {
        const int old = attempts_++;
        // old is the count before this visit, so requests go out for 0 to 10, eleven in all. The
        // twelfth visit sets state 0, which ends polling.
        if (old > 10) {
            state_ = 0;
            break;
        }
        const std::uint8_t port = 1;
        sendMessage(kClassCfg, kCfgPrt, &port, 1);
        delay_ = 100;
        state_ = 2;
        break;
    }
    // Reached when the wait after the request ends without a port reply. Another 400 polls pass
    // before state 4 leads back to a new request.
    case 2:
        state_ = 4;
        delay_ = 400;
        resetBuffers();
        break;
    case 4:
        state_ = 1;
        break;
    case 5: {
        state_ = 6;
        const std::uint8_t rate[6] = { 55, 0, 1, 0, 1, 0 };
        sendMessage(kClassCfg, kCfgRate, rate, 6);
        delay_ = 40;
        break;
    }
    case 6: {
        state_ = 7;
        const std::uint8_t message[3] = { kClassNav, kNavPvt, 1 };
        sendMessage(kClassCfg, kCfgMsg, message, 3);
        delay_ = 40;
        break;
    }
    case 7: {
        state_ = 8;
        const std::uint8_t message[3] = { kClassNav, kNavSat, 1 };
        sendMessage(kClassCfg, kCfgMsg, message, 3);
        delay_ = 40;
        break;
    }
    case 8:
        chunk_ = 128;
        resetBuffers();
        state_ = 9;
        break;
    default:
        break;
    }
}

// The parser state lives in the members, so a frame may be spread over several chunks.
void GpsReceiver::parse(const std::uint8_t* bytes, int n)
{
    for (int i = 0; i < n; ++i) {
        const std::uint8_t b = bytes[i];
        if (!inFrame_) {
            if (syncSeen_ && b == kSync2) {
                inFrame_ = true;
                collected_ = 0;
                syncSeen_ = false;
            } else {
                // Tested afresh on each byte, so B5 B5 62 still opens a frame: the second B5 takes
                // the place of the first.
                syncSeen_ = b == kSync1;
            }
            continue;
        }
        // frame_ starts at the class byte; the sync pair is not stored. Until the length field is
        // in, 6 stands as the expected size, the smallest frame.
        frame_[static_cast<std::size_t>(collected_++)] = b;
        int expected = 6;
        if (collected_ >= 4) {
            const std::uint16_t length = le16(frame_.data() + 2);
            // This bound keeps the index inside frame_: the longest accepted payload, 3071, makes
            // 3077 bytes of the 3080.
            if (length >= kMaxPayload) {
                inFrame_ = false;
                collected_ = 0;
                continue;
            }
            // Four header bytes, the payload and two checksum bytes.
            expected = length + 6;
        }
        if (collected_ < expected)
            continue;
        inFrame_ = false;
        // Two running sums modulo 256 over class, id, length and payload; the last two bytes hold
        // the expected results.
        std::uint8_t a = 0, c = 0;
        for (int k = 0; k < collected_ - 2; ++k) {
            a = static_cast<std::uint8_t>(a + frame_[static_cast<std::size_t>(k)]);
            c = static_cast<std::uint8_t>(c + a);
        }
        const bool good = a == frame_[static_cast<std::size_t>(collected_ - 2)] && c == frame_[static_cast<std::size_t>(collected_ - 1)];
        collected_ = 0;
        if (good)
            decode();
    }
}

// Needs a complete frame with a good checksum in frame_. Each branch checks the length before it
// reads, because bytes past the payload can be left from an earlier, longer frame.
void GpsReceiver::decode()
{
    const std::uint8_t cls = frame_[0], id = frame_[1];
    const std::uint16_t length = le16(frame_.data() + 2);
    const std::uint8_t* p = frame_.data() + 4;
    if (cls == kClassCfg && id == kCfgPrt) {
        // A reply too short to hold the rate field is not a port reply.
        if (length < 12)
            return;
        // At another rate the wanted settings are sent and state 4 leads to a new request.
        // saveNeeded_ remembers the change, so the reply that finally matches also sends the save
        // message.
        if (le32(p + 8) != kBaudRate) {
            std::uint8_t set[20] = {};
            set[0] = 1;
            put32(set + 4, 0x8C0);
            put32(set + 8, kBaudRate);
            set[12] = 0x01;
            set[14] = 0x01;
            sendMessage(kClassCfg, kCfgPrt, set, 20);
            delay_ = 40;
            state_ = 4;
            saveNeeded_ = true;
        } else {
            if (saveNeeded_) {
                std::uint8_t save[12] = {};
                put32(save + 4, 1);
                sendMessage(kClassCfg, kCfgCfg, save, 12);
            }
            state_ = 5;
        }
        return;
    }
    if (cls == kClassNav && id == kNavPvt) {
        if (length < 68)
            return;
        // Kept as years since 2000: 2024 becomes 24.
        values_[8] = static_cast<double>(le16(p + 4)) - 2000.0;
        values_[9] = p[6];
        values_[10] = p[7];
        values_[11] = p[8];
        values_[12] = p[9];
        values_[13] = p[10];
        values_[7] = p[20] != 0 ? 1.0 : 0.0;
        values_[19] = p[23];
        values_[2] = les32(p + 24);
        values_[1] = les32(p + 28);
        values_[4] = les32(p + 36) * 0.00328084;
        values_[14] = le32(p + 40);
        values_[15] = le32(p + 44);
        values_[3] = les32(p + 60) * 0.223694;
        // An integer division, so the fraction is lost before the conversion to double: 123456
        // gives 123.
        values_[5] = les32(p + 64) / 1000;
        return;
    }
    if (cls == kClassNav && id == kNavSat) {
        if (length < 8)
            return;
        const int count = p[5];
        values_[6] = count;
        values_[16] = values_[17] = values_[18] = 0.0;
        int used = 0;
        // Stops at whichever ends first, the announced count or the payload. A length of 32 holds
        // two blocks, even if count says 5.
        for (int s = 0; s < count && 8 + 12 * (s + 1) <= length; ++s) {
            const std::uint8_t* block = p + 8 + 12 * s;
            if (!(le32(block + 8) & 0x08))
                continue;
            const double cno = block[2];
            values_[16] += cno;
            values_[17] = std::max(values_[17], cno);
            if (cno > 40)
                values_[18] += 1.0;
            ++used;
        }
        // Mean and maximum are kept in tenths. Used blocks with 30 and 45 give 375 and 450, and a
        // count of 1 above 40.
        if (used > 0)
            values_[16] /= used;
        values_[16] *= 10.0;
        values_[17] *= 10.0;
    }
}

double GpsReceiver::value(int index) const
{
    if (index == 0)
        return state_;
    if (index < 1 || index >= kValues)
        return 0.0;
    return values_[static_cast<std::size_t>(index)];
}

void GpsReceiver::valueInt(int index, int size, std::uint32_t& out) const
{
    if (index < 0 || index >= kValues)
        return;
    const double x = value(index);
    const bool isSigned = index == 1 || index == 2 || index == 4;
    if (size == 2) {
        out = static_cast<std::uint32_t>(output_util::toI32(x)) & 0xFFFF;
        return;
    }
    if (isSigned) {
        out = static_cast<std::uint32_t>(output_util::toI32(x));
        return;
    }
    const double whole = std::trunc(x);
    // NaN and values outside the unsigned 32-bit range become all ones; a fraction between -1 and
    // 0 becomes 0.
    out = (std::isnan(x) || whole <= -1.0 || whole >= 4294967296.0) ? 0xFFFFFFFFu
                                                                     : static_cast<std::uint32_t>(whole < 0 ? 0 : whole);
}

void GpsReceiver::sendMessage(std::uint8_t messageClass, std::uint8_t id, const std::uint8_t* payload, std::uint16_t length)
{
    // Eight of the 72 buffer bytes are framing, so a payload over 64 bytes is dropped without a
    // write.
    if (length > transmit_.size() - 8)
        return;
    transmit_[2] = messageClass;
    transmit_[3] = id;
    transmit_[4] = static_cast<std::uint8_t>(length);
    transmit_[5] = static_cast<std::uint8_t>(length >> 8);
    std::memcpy(transmit_.data() + 6, payload, length);
    std::uint8_t a = 0, b = 0;
    // Starts at 2 because the sync pair, set once by the constructor, is not part of the checksum.
    for (std::size_t i = 2; i < 6u + length; ++i) {
        a = static_cast<std::uint8_t>(a + transmit_[i]);
        b = static_cast<std::uint8_t>(b + a);
    }
    transmit_[6 + length] = a;
    transmit_[7 + length] = b;
    hostStreamWrite(0, transmit_.data(), static_cast<std::uint16_t>(length + 8));
}

} // namespace displaysim
