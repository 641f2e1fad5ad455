// The Kantrel adapter's records over the FTDI port: configuration and keep-alive, transmit, and
// the reader that resynchronises on a record start.
#include "vork/port/kantrel_port.h"

#include "vork/value/datetime.h"

#include "vork/port/internal/bytes.h"

#include <cstring>
#include <mutex>

namespace vork {
namespace {

using portbytes::le32;

constexpr CanBitRate kantrelRates[] = { { 1000000, 3 }, { 500000, 7 }, { 250000, 15 }, { 125000, 31 } };
constexpr std::uint8_t kConfig = 0xCE;
constexpr std::uint8_t kTransmit = 0xCF;
constexpr std::uint8_t kReceived = 0xC1;
constexpr std::uint8_t kStatus = 0xC2;

CanStatus counterBits(std::uint8_t counter)
{
    if (counter == 0xFF)
        return CanBusOff;
    if (counter >= 0x80)
        return CanBusHeavy;
    if (counter >= 0x61)
        return CanBusWarning;
    return 0;
}

} // namespace

struct KantrelCanPort::State
{
    std::mutex lock;
    std::int32_t deviceIndex = 0;
    RefCountedGuardedPtr<FtdiPort> port;
    std::array<std::uint8_t, 19> config {};
    CanStatus status = CanNoDriver;
    std::array<std::uint8_t, 15> lastStatus {};
    DayClock keepAliveClock;
    std::int64_t keepAliveStart = 0;
};

std::vector<FtdiDevice> KantrelCanPort::devices()
{
    std::vector<FtdiDevice> out;
    if (!FtdiPort::isInstalled())
        return out;
    for (FtdiDevice& d : FtdiPort::enumerate())
        if (isKantrelDevice(d))
            out.push_back(std::move(d));
    return out;
}

bool KantrelCanPort::isKantrelDevice(const FtdiDevice& device)
{
    return device.description.Find(L"Kantrel") != wxNOT_FOUND && device.description.Find(L"CAN") != wxNOT_FOUND;
}

SerialSettings KantrelCanPort::settings()
{
    SerialSettings s;
    s.baudRate = 2000000;
    s.dataBits = 3;
    s.readTimeoutConstant = 40;
    s.readTimeoutMultiplier = 3;
    s.writeTimeoutConstant = 40;
    s.writeTimeoutMultiplier = 3;
    return s;
}

std::uint8_t KantrelCanPort::checksum(const std::uint8_t* bytes, int first, int last)
{
    unsigned sum = 0;
    for (int i = first; i <= last; ++i)
        sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

std::array<std::uint8_t, 19> KantrelCanPort::transmitRecord(const CanPortFrame& frame)
{
    std::array<std::uint8_t, 19> r {};
    r[0] = kTransmit;
    r[1] = static_cast<std::uint8_t>(frame.length & 0x0F);
    std::uint32_t word = frame.id & 0x1FFFFFFF;
    if (frame.type == CanFrameExtended)
        word |= 0x20000000;
    for (int i = 0; i < 4; ++i)
        r[6 + i] = static_cast<std::uint8_t>(word >> (8 * i));
    std::memcpy(r.data() + 10, frame.data, 8);
    r[18] = checksum(r.data(), 0, 17);
    return r;
}

KantrelCanPort::KantrelCanPort(std::int32_t deviceIndex)
    : state_(std::make_unique<State>())
{
    state_->deviceIndex = deviceIndex;
    state_->config[0] = kConfig;
    state_->lastStatus[0] = kStatus;
    state_->keepAliveStart = state_->keepAliveClock.start();
}

KantrelCanPort::~KantrelCanPort()
{
    close();
}

bool KantrelCanPort::isOpen()
{
    return state_->port.get() != nullptr;
}

bool KantrelCanPort::isAvailable()
{
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->port.get() != nullptr;
}

std::uint64_t KantrelCanPort::nearestBitRate(std::uint64_t requested)
{
    return nearestCanBitRate(kantrelRates, std::size(kantrelRates), requested).rate;
}

void KantrelCanPort::keepAlive()
{
    State& s = *state_;
    const std::int64_t now = s.keepAliveClock.now();
    if (now - s.keepAliveStart <= 1000)
        return;
    s.keepAliveStart = s.keepAliveClock.start();
    if (FtdiPort* port = s.port.get()) {
        s.config[14] = static_cast<std::uint8_t>(checksum(s.config.data(), 0, 13) + checksum(s.config.data(), 15, 17));
        std::vector<std::uint8_t> bytes(s.config.begin(), s.config.end());
        port->writeAll(bytes);
    }
}

PortStatus KantrelCanPort::sendConfig(std::array<std::uint8_t, 19> record)
{
    keepAlive();
    FtdiPort* port = state_->port.get();
    if (!port)
        return PortNotOpen;
    record[14] = static_cast<std::uint8_t>(checksum(record.data(), 0, 13) + checksum(record.data(), 15, 17));
    return port->writeAll(std::vector<std::uint8_t>(record.begin(), record.end()));
}

void KantrelCanPort::closeLocked()
{
    if (FtdiPort* port = state_->port.get())
        port->close();
    state_->port = RefCountedGuardedPtr<FtdiPort>();
}

void KantrelCanPort::close()
{
    std::lock_guard<std::mutex> guard(state_->lock);
    closeLocked();
}

CanStatus KantrelCanPort::open(std::uint64_t bitRate)
{
    std::lock_guard<std::mutex> guard(state_->lock);
    State& s = *state_;
    closeLocked();
    RefCountedGuardedPtr<FtdiPort> port(new FtdiPort(settings()));
    if (port->openByIndex(s.deviceIndex) != 0)
        return CanOpenFailed;
    s.port = port;
    s.config[1] = static_cast<std::uint8_t>(nearestCanBitRate(kantrelRates, std::size(kantrelRates), bitRate).code);
    s.config[2] = 0;
    s.config[3] = 0;
    std::array<std::uint8_t, 19> record = s.config;
    record[8] = 1;
    if (sendConfig(record) != 0) {
        s.status = CanIllegalHandle;
        closeLocked();
        return CanIllegalHandle;
    }
    s.status = 0;
    s.lastStatus = {};
    s.lastStatus[0] = kStatus;
    s.keepAliveStart = s.keepAliveClock.start();
    return 0;
}

CanStatus KantrelCanPort::restart()
{
    std::lock_guard<std::mutex> guard(state_->lock);
    if (!state_->port.get())
        return CanIllegalHandle;
    std::array<std::uint8_t, 19> record = state_->config;
    record[8] = 1;
    sendConfig(record);
    return 0;
}

CanStatus KantrelCanPort::flush()
{
    std::lock_guard<std::mutex> guard(state_->lock);
    FtdiPort* port = state_->port.get();
    if (!port)
        return CanIllegalHandle;
    std::uint32_t waiting = 0;
    port->inputStatus(waiting);
    PortCanRunCheckerAlways always;
    std::uint8_t scratch[64];
    while (waiting > 0) {
        std::uint32_t got = 0;
        const std::uint32_t n = std::min<std::uint32_t>(waiting, sizeof scratch);
        port->readLocked(scratch, n, got, always);
        if (got == 0)
            break;
        waiting -= std::min(waiting, got);
    }
    return 0;
}

CanStatus KantrelCanPort::status()
{
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->status;
}

CanStatus KantrelCanPort::read(CanPortFrame* frame, std::uint64_t* timeStamp, std::uint32_t timeoutMs)
{
    std::lock_guard<std::mutex> guard(state_->lock);
    State& s = *state_;
    FtdiPort* port = s.port.get();
    if (!port)
        return CanIllegalHandle;
    DayClock clock;
    const std::int64_t start = clock.start();
    CanStatus result = 0;
    bool delivered = false;
    CanPortFrame got;
    PortCanRunCheckerAlways always;
    for (;;) {
        std::uint8_t r[15] = {};
        std::uint32_t count = 0;
        const PortStatus st = port->readLocked(r, 15, count, always);
        if (st != 0 || count < 15) {
            if (st & 0x100)
                result |= 0x81;
            if (st & 0x3)
                result |= 0x42;
        } else if (r[0] == kReceived && checksum(r, 0, 13) == r[14]) {
            std::uint32_t word = le32(r + 2);
            if (s.lastStatus[1] < 2 && s.lastStatus[2] < 7)
                word &= ~0x40000000u;
            if (r[1] & 0x10) {
                got.id = word & 0x1FFFFFFF;
                got.type = (word & 0x20000000) ? CanFrameExtended
                    : (word & 0x40000000)      ? CanFrameRemote
                    : (word & 0x80000000)      ? CanFrameStatus
                                               : CanFrameStandard;
                got.length = r[1] & 0x0F;
                std::memcpy(got.data, r + 6, 8);
                if (timeStamp)
                    *timeStamp = std::uint64_t(le32(s.lastStatus.data() + 6)) * 1000;
                delivered = true;
                break;
            }
        } else if (r[0] == kStatus && checksum(r, 0, 13) == r[14]) {
            std::memcpy(s.lastStatus.data(), r, 15);
            s.status &= ~(CanBusOff | CanBusHeavy | CanBusWarning);
            s.status |= counterBits(r[4]) | counterBits(r[3]);
            result |= s.status;
        } else if (r[0] == kTransmit || r[0] == kConfig) {
            std::uint8_t rest[4];
            std::uint32_t n = 0;
            port->readLocked(rest, 4, n, always);
        } else {
            for (int k = 1; k < 15; ++k)
                if (r[k] == kReceived || r[k] == kStatus) {
                    std::uint8_t rest[15];
                    std::uint32_t n = 0;
                    port->readLocked(rest, static_cast<std::uint32_t>(k), n, always);
                    break;
                }
        }
        if (!(static_cast<std::int64_t>(timeoutMs) > clock.now() - start))
            break;
    }
    keepAlive();
    if (!delivered)
        result |= CanNoFrame;
    if (result == 0) {
        if (frame)
            *frame = got;
        report(1, got.data, std::min<std::size_t>(got.length, 8), 0);
        return 0;
    }
    PortStatus value = 0;
    if (result & (0x2 | 0x40))
        value |= 0x1;
    if (result & 0x1C00)
        value |= PortNotOpen;
    if (result & CanNoFrame)
        value |= PortTimeout;
    if (value == 0) {
        result |= CanOtherError;
        value = 0x400;
    }
    report(1, nullptr, 0, value);
    if (delivered && frame)
        *frame = got;
    return result;
}

CanStatus KantrelCanPort::write(const CanPortFrame& frame)
{
    std::lock_guard<std::mutex> guard(state_->lock);
    if (!state_->port.get()) {
        report(0, frame.data, 0, PortNotOpen);
        return CanIllegalHandle;
    }
    const std::array<std::uint8_t, 19> record = transmitRecord(frame);
    keepAlive();
    PortStatus st = PortNotOpen;
    if (FtdiPort* port = state_->port.get())
        st = port->writeAll(std::vector<std::uint8_t>(record.begin(), record.end()));
    const bool full = (st & 0x100) != 0;
    report(0, frame.data, std::min<std::size_t>(frame.length, 8), full ? 0x100 : 0);
    return full ? CanTransmitFailed : 0;
}

} // namespace vork
