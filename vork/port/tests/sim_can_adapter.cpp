// A simulated CAN adapter library for the port tests, built twice under the two libraries' names. It
// answers the calls the ports make from a small state that the tests set through the sim* functions.
#include "vork/port/internal/adapter_api.h"

#include <unistd.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace ad = vork::adapter;

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Frame
{
    long id = 0;
    unsigned flags = 0;
    std::uint8_t type = 0;
    unsigned length = 0;
    std::uint8_t data[8] = {};
};

struct State
{
    // PCAN
    std::map<std::uint16_t, std::pair<std::uint32_t, std::string>> pcanChannels;
    int receiveEvent = -1;
    std::uint16_t lastTiming = 0;
    std::uint32_t readFailure = 0;
    // Kvaser
    int kvChannels = 0;
    std::map<int, std::u16string> descriptions;
    std::map<int, std::uint32_t> cardTypes;
    long lastRate = 0;
    unsigned long statusFlags = 0;
    int resets = 0;
    int kvEvent = -1; // the event handle canIoCtl gives, none when negative
    int kvReadWaits = 0;
    bool initialised = false;
    // both
    std::deque<Frame> queue;
    std::vector<Frame> written;
    int writeResult = 0;
};

State& state()
{
    static State s;
    return s;
}

void signal(int fd)
{
    if (fd < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
}

} // namespace

// --- controls
EXPORT void simReset()
{
    state() = State();
}
EXPORT void simPcanChannel(std::uint16_t handle, std::uint32_t condition, const char* name)
{
    state().pcanChannels[handle] = { condition, name };
}
EXPORT void simPush(long id, unsigned flags, std::uint8_t type, unsigned length, const std::uint8_t* data)
{
    Frame f;
    f.id = id;
    f.flags = flags;
    f.type = type;
    f.length = length;
    std::memcpy(f.data, data, 8);
    state().queue.push_back(f);
    signal(state().receiveEvent);
    signal(state().kvEvent);
}
EXPORT std::size_t simWrittenCount()
{
    return state().written.size();
}
EXPORT void simWritten(std::size_t i, long* id, unsigned* flags, std::uint8_t* type, unsigned* length, std::uint8_t* data)
{
    const Frame& f = state().written.at(i);
    *id = f.id;
    *flags = f.flags;
    *type = f.type;
    *length = f.length;
    std::memcpy(data, f.data, 8);
}
EXPORT std::uint16_t simLastTiming()
{
    return state().lastTiming;
}
EXPORT long simLastRate()
{
    return state().lastRate;
}
EXPORT void simReadFailure(std::uint32_t status)
{
    state().readFailure = status;
}
EXPORT void simKvChannels(int count)
{
    state().kvChannels = count;
}
EXPORT void simKvDescription(int channel, const char16_t* text)
{
    state().descriptions[channel] = text;
}
EXPORT void simKvCardType(int channel, std::uint32_t type)
{
    state().cardTypes[channel] = type;
}
EXPORT void simKvStatus(unsigned long flags)
{
    state().statusFlags = flags;
}
EXPORT int simKvResets()
{
    return state().resets;
}
EXPORT void simKvEventHandle(int fd)
{
    state().kvEvent = fd;
}
EXPORT int simKvReadWaits()
{
    return state().kvReadWaits;
}
EXPORT void simWriteResult(int result)
{
    state().writeResult = result;
}

// --- PCAN entry points
EXPORT std::uint32_t CAN_Initialize(std::uint16_t, std::uint16_t timing, std::uint8_t, std::uint32_t, std::uint16_t)
{
    state().lastTiming = timing;
    return 0;
}
EXPORT std::uint32_t CAN_Uninitialize(std::uint16_t)
{
    return 0;
}
EXPORT std::uint32_t CAN_Reset(std::uint16_t)
{
    state().queue.clear();
    return 0;
}
EXPORT std::uint32_t CAN_GetStatus(std::uint16_t)
{
    return 0;
}
EXPORT std::uint32_t CAN_Read(std::uint16_t, ad::PcanMessage* message, ad::PcanTimestamp* stamp)
{
    if (state().readFailure)
        return state().readFailure;
    if (state().queue.empty())
        return 0x20;
    const Frame f = state().queue.front();
    state().queue.pop_front();
    message->id = static_cast<std::uint32_t>(f.id);
    message->type = f.type;
    message->length = static_cast<std::uint8_t>(f.length);
    std::memcpy(message->data, f.data, 8);
    *stamp = ad::PcanTimestamp { 5, 1, 7 };
    return 0;
}
EXPORT std::uint32_t CAN_Write(std::uint16_t, ad::PcanMessage* message)
{
    Frame f;
    f.id = message->id;
    f.type = message->type;
    f.length = message->length;
    std::memcpy(f.data, message->data, 8);
    state().written.push_back(f);
    return static_cast<std::uint32_t>(state().writeResult);
}
EXPORT std::uint32_t CAN_GetValue(std::uint16_t channel, std::uint8_t parameter, void* buffer, std::uint32_t length)
{
    const auto it = state().pcanChannels.find(channel);
    if (it == state().pcanChannels.end())
        return 0x1400;
    if (parameter == ad::PcanChannelCondition && length >= 4) {
        std::memcpy(buffer, &it->second.first, 4);
        return 0;
    }
    if (parameter == ad::PcanHardwareName) {
        std::strncpy(static_cast<char*>(buffer), it->second.second.c_str(), length);
        return 0;
    }
    return 0x8000;
}
EXPORT std::uint32_t CAN_SetValue(std::uint16_t, std::uint8_t parameter, void* buffer, std::uint32_t length)
{
    if (parameter == ad::PcanReceiveEvent && length == 8) {
        std::uint64_t fd = 0;
        std::memcpy(&fd, buffer, 8);
        state().receiveEvent = static_cast<int>(fd);
    }
    return 0;
}

// --- Kvaser entry points
EXPORT void canInitializeLibrary()
{
    state().initialised = true;
}
EXPORT int canGetNumberOfChannels(int* count)
{
    *count = state().kvChannels;
    return 0;
}
EXPORT int canGetChannelData(int channel, int item, void* buffer, std::size_t length)
{
    if (item == ad::KvDataDeviceDescription) {
        const auto it = state().descriptions.find(channel);
        if (it == state().descriptions.end())
            return -1;
        std::memset(buffer, 0, length);
        std::memcpy(buffer, it->second.c_str(), std::min(length - 2, it->second.size() * 2));
        return 0;
    }
    if (item == ad::KvDataCardType && length >= 4) {
        const std::uint32_t type = state().cardTypes.count(channel) ? state().cardTypes[channel] : 0;
        std::memcpy(buffer, &type, 4);
        return 0;
    }
    return -1;
}
EXPORT int canOpenChannel(int channel, int)
{
    return channel < state().kvChannels ? 40 + channel : -3;
}
EXPORT int canIoCtl(int, unsigned function, void* buffer, unsigned length)
{
    // without an event handle reads wait in canReadWait
    if (function != ad::KvIoCtlGetEventHandle || state().kvEvent < 0 || length != sizeof(int))
        return -1;
    std::memcpy(buffer, &state().kvEvent, sizeof(int));
    return 0;
}
EXPORT int canSetBusParams(int, long rate, unsigned, unsigned, unsigned, unsigned, unsigned)
{
    state().lastRate = rate;
    return 0;
}
EXPORT int canBusOn(int)
{
    return 0;
}
EXPORT int canBusOff(int)
{
    return 0;
}
EXPORT int canClose(int)
{
    return 0;
}
EXPORT int canSetAcceptanceFilter(int, unsigned, unsigned, int)
{
    return 0;
}
EXPORT int canRead(int, long* id, void* data, unsigned* length, unsigned* flags, unsigned long* time)
{
    if (state().queue.empty())
        return -2;
    const Frame f = state().queue.front();
    state().queue.pop_front();
    *id = f.id;
    std::memcpy(data, f.data, 8);
    *length = f.length;
    *flags = f.flags;
    *time = 12;
    return 0;
}
EXPORT int canReadWait(int h, long* id, void* data, unsigned* length, unsigned* flags, unsigned long* time, unsigned long)
{
    ++state().kvReadWaits;
    return canRead(h, id, data, length, flags, time);
}
EXPORT int canWrite(int, long id, void* data, unsigned length, unsigned flags)
{
    Frame f;
    f.id = id;
    f.flags = flags;
    f.length = length;
    std::memcpy(f.data, data, 8);
    state().written.push_back(f);
    return state().writeResult;
}
EXPORT int canReadStatus(int, unsigned long* flags)
{
    *flags = state().statusFlags;
    return 0;
}
EXPORT int canResetBus(int)
{
    ++state().resets;
    return 0;
}
EXPORT int canFlushTransmitQueue(int)
{
    return 0;
}
EXPORT int canFlushReceiveQueue(int)
{
    state().queue.clear();
    return 0;
}
