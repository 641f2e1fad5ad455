// The PCAN and Kvaser CAN ports over their libraries, with a descriptor event standing in for the
// Win32 events the libraries signal when a frame arrives.
#include "vork/port/can_adapters.h"

#include "platform/dynlib/dynlib.h"
#include "vork/base/format.h"
#include "vork/port/internal/adapter_api.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <span>
#include <filesystem>
#include <mutex>

namespace vork {
namespace {

namespace ad = adapter;

constexpr CanBitRate pcanRates[] = {
    { 1000000, 0x0014 }, { 800000, 0x0016 }, { 500000, 0x001C }, { 250000, 0x011C }, { 125000, 0x031C },
    { 100000, 0x432F }, { 95238, 0xC34E }, { 83333, 0x4B14 }, { 50000, 0x472F }, { 47619, 0x1414 },
    { 33333, 0x1D14 }, { 20000, 0x532F }, { 10000, 0x672F }, { 5000, 0x7F7F },
};

constexpr CanBitRate kvaserRates[] = {
    { 1000000, -1 }, { 500000, -2 }, { 250000, -3 }, { 125000, -4 }, { 100000, -5 }, { 83000, -8 },
    { 62000, -6 }, { 50000, -7 }, { 10000, -9 },
};

/// An auto-reset event over an eventfd.
class Event
{
public:
    Event()
        : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
    }
    ~Event()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    int fd() const { return fd_; }
    void set()
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
    }
    void reset()
    {
        std::uint64_t value = 0;
        [[maybe_unused]] const ssize_t n = ::read(fd_, &value, sizeof value);
    }

private:
    int fd_;
};

/// Waits until one of the descriptors is readable or the time passed; resets what fired.
void waitAny(std::initializer_list<int> fds, std::uint32_t timeoutMs)
{
    pollfd p[2] {};
    int n = 0;
    for (int fd : fds)
        if (fd >= 0 && n < 2)
            p[n++] = pollfd { fd, POLLIN, 0 };
    if (n == 0 || ::poll(p, static_cast<nfds_t>(n), static_cast<int>(timeoutMs)) <= 0)
        return;
    for (const pollfd& polled : std::span(p, static_cast<std::size_t>(n)))
        if (polled.revents & POLLIN) {
            std::uint64_t value = 0;
            [[maybe_unused]] const ssize_t r = ::read(polled.fd, &value, sizeof value);
        }
}

std::filesystem::path& pcanFolder()
{
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path& kvaserFolder()
{
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path libraryIn(const std::filesystem::path& folder, const char* name)
{
    return folder.empty() ? std::filesystem::path(name) : folder / name;
}

template <class F> F entry(const platform::dynlib::Library& library, const char* name)
{
    return reinterpret_cast<F>(library.symbol(name));
}

// --- PCAN

struct PcanApi
{
    platform::dynlib::Library library;
    ad::PcanInitialize initialize = nullptr;
    ad::PcanChannelCall uninitialize = nullptr;
    ad::PcanChannelCall reset = nullptr;
    ad::PcanChannelCall getStatus = nullptr;
    ad::PcanRead read = nullptr;
    ad::PcanWrite write = nullptr;
    ad::PcanValue getValue = nullptr;
    ad::PcanValue setValue = nullptr;

    bool load()
    {
        if (!library.load(libraryIn(pcanFolder(), PCanPort::libraryName)))
            return false;
        initialize = entry<ad::PcanInitialize>(library, "CAN_Initialize");
        uninitialize = entry<ad::PcanChannelCall>(library, "CAN_Uninitialize");
        reset = entry<ad::PcanChannelCall>(library, "CAN_Reset");
        getStatus = entry<ad::PcanChannelCall>(library, "CAN_GetStatus");
        read = entry<ad::PcanRead>(library, "CAN_Read");
        write = entry<ad::PcanWrite>(library, "CAN_Write");
        getValue = entry<ad::PcanValue>(library, "CAN_GetValue");
        setValue = entry<ad::PcanValue>(library, "CAN_SetValue");
        if (!initialize || !uninitialize || !reset || !getStatus || !read || !write || !getValue || !setValue) {
            library.unload();
            return false;
        }
        return true;
    }
};

constexpr std::uint8_t pcanHandles[] = { 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x31, 0x41, 0x42, 0x43,
    0x44, 0x45, 0x46, 0x47, 0x48, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x61, 0x62 };

} // namespace

struct PCanPort::State
{
    std::uint8_t channel = 0;
    std::uint8_t openHandle = 0;
    Event event;
    PcanApi api;
};

PCanPort::PCanPort(std::uint8_t channel)
    : state_(std::make_unique<State>())
{
    state_->channel = channel;
}

PCanPort::~PCanPort()
{
    close();
}

void PCanPort::setLibraryFolder(const std::filesystem::path& folder)
{
    pcanFolder() = folder;
}

String PCanPort::channelName(std::uint8_t handle)
{
    const char* family = nullptr;
    int number = 0;
    if (handle >= 0x21 && handle <= 0x28) {
        family = "PCAN-ISA interface";
        number = handle - 0x20;
    } else if (handle == 0x31) {
        family = "PCAN-Dongle/LPT interface";
        number = 1;
    } else if (handle >= 0x41 && handle <= 0x48) {
        family = "PCAN-PCI interface";
        number = handle - 0x40;
    } else if (handle >= 0x51 && handle <= 0x58) {
        family = "PCAN-USB interface";
        number = handle - 0x50;
    } else if (handle == 0x61 || handle == 0x62) {
        family = "PCAN-PC Card interface";
        number = handle - 0x60;
    }
    if (!family)
        return String();
    return String(family) + String(", channel ") + String(std::to_string(number).c_str());
}

std::vector<PCanChannel> PCanPort::channels()
{
    std::vector<PCanChannel> list;
    PcanApi api;
    if (!api.load())
        return list;
    for (std::uint8_t handle : pcanHandles) {
        std::uint32_t condition = 0;
        if (api.getValue(handle, ad::PcanChannelCondition, &condition, sizeof condition) != 0 || condition == 0)
            continue;
        char name[33] = {};
        api.getValue(handle, ad::PcanHardwareName, name, 32);
        PCanChannel channel;
        channel.handle = handle;
        channel.name = name[0] ? String(name) : channelName(handle);
        list.push_back(channel);
    }
    return list;
}

bool PCanPort::isOpen()
{
    return state_->openHandle != 0;
}

std::uint64_t PCanPort::nearestBitRate(std::uint64_t requested)
{
    return nearestCanBitRate(pcanRates, std::size(pcanRates), requested).rate;
}

CanStatus PCanPort::open(std::uint64_t bitRate)
{
    close();
    State& s = *state_;
    if (!s.api.library.isLoaded() && !s.api.load())
        return CanNoDriver;
    const auto timing = static_cast<std::uint16_t>(nearestCanBitRate(pcanRates, std::size(pcanRates), bitRate).code);
    if (const std::uint32_t result = s.api.initialize(s.channel, timing, 0, 0, 0))
        return result;
    s.openHandle = s.channel;
    s.event.reset();
    s.api.reset(s.openHandle);
    std::uint64_t event = static_cast<std::uint64_t>(s.event.fd());
    s.api.setValue(s.openHandle, ad::PcanReceiveEvent, &event, sizeof event);
    std::uint32_t on = 1;
    s.api.setValue(s.openHandle, ad::PcanBusOffAutoReset, &on, sizeof on);
    s.api.setValue(s.openHandle, ad::PcanMessageFilter, &on, sizeof on);
    return 0;
}

void PCanPort::close()
{
    State& s = *state_;
    if (s.openHandle == 0)
        return;
    s.api.uninitialize(s.openHandle);
    s.openHandle = 0;
}

CanStatus PCanPort::flush()
{
    if (!isOpen())
        return CanIllegalHandle;
    return state_->api.reset(state_->openHandle);
}

CanStatus PCanPort::status()
{
    if (!isOpen())
        return CanIllegalHandle;
    return state_->api.getStatus(state_->openHandle);
}

CanStatus PCanPort::read(CanPortFrame* frame, std::uint64_t* timeStamp, std::uint32_t timeoutMs)
{
    State& s = *state_;
    if (!isOpen())
        return CanIllegalHandle;
    ad::PcanMessage message {};
    ad::PcanTimestamp stamp {};
    CanStatus result = s.api.read(s.openHandle, &message, &stamp);
    if (result == CanNoFrame && s.event.fd() >= 0 && timeoutMs != 0) {
        waitAny({ s.event.fd() }, timeoutMs);
        result = s.api.read(s.openHandle, &message, &stamp);
    }
    if (result == 0) {
        report(1, message.data, std::min<std::size_t>(message.length, 8), 0);
        if (frame) {
            frame->id = message.id;
            frame->type = message.type;
            frame->length = message.length;
            std::memcpy(frame->data, message.data, 8);
        }
        if (timeStamp)
            *timeStamp = ((std::uint64_t(stamp.overflow) << 32) + stamp.millis) * 1000 + stamp.micros;
        return 0;
    }
    PortStatus value = 0;
    if (result & (CanReceiveOverrun | CanQueueOverrun))
        value = 0x1;
    if (result & 0x1C00)
        value |= PortNotOpen;
    if (value == 0 && (result & ~CanNoFrame))
        value = PortTimeout;
    if (value != 0)
        report(1, nullptr, 0, value);
    return result;
}

CanStatus PCanPort::write(const CanPortFrame& frame)
{
    State& s = *state_;
    if (!isOpen()) {
        report(0, frame.data, 0, PortNotOpen);
        return CanIllegalHandle;
    }
    ad::PcanMessage message {};
    message.id = frame.id;
    message.type = static_cast<std::uint8_t>(frame.type);
    message.length = frame.length;
    std::memcpy(message.data, frame.data, 8);
    const CanStatus result = s.api.write(s.openHandle, &message);
    if (result == 0) {
        report(0, frame.data, std::min<std::size_t>(frame.length, 8), 0);
        return 0;
    }
    PortStatus value = 0x400;
    if (result & (CanReceiveOverrun | CanQueueOverrun))
        value |= 0x2;
    if (result & (CanTransmitFull | CanTransmitFailed))
        value |= 0x100;
    if (result & 0x1C00)
        value |= PortNotOpen;
    report(0, frame.data, std::min<std::size_t>(frame.length, 8), value);
    return result;
}

void PCanPort::wake()
{
    state_->event.set();
}

bool PCanPort::isAvailable()
{
    if (!isOpen())
        return false;
    std::uint32_t condition = 0;
    return state_->api.getValue(state_->openHandle, ad::PcanChannelCondition, &condition, sizeof condition) == 0
        && condition != 0;
}

// --- Kvaser

namespace {

struct KvaserApi
{
    platform::dynlib::Library library;
    ad::KvInitializeLibrary initializeLibrary = nullptr;
    ad::KvGetNumberOfChannels getNumberOfChannels = nullptr;
    ad::KvGetChannelData getChannelData = nullptr;
    ad::KvOpenChannel openChannel = nullptr;
    ad::KvIoCtl ioCtl = nullptr;
    ad::KvSetBusParams setBusParams = nullptr;
    ad::KvHandleCall busOn = nullptr;
    ad::KvHandleCall busOff = nullptr;
    ad::KvHandleCall closeChannel = nullptr;
    ad::KvSetAcceptanceFilter setAcceptanceFilter = nullptr;
    ad::KvRead read = nullptr;
    ad::KvReadWait readWait = nullptr;
    ad::KvWrite write = nullptr;
    ad::KvReadStatus readStatus = nullptr;
    ad::KvHandleCall resetBus = nullptr;
    ad::KvHandleCall flushTransmit = nullptr;
    ad::KvHandleCall flushReceive = nullptr;

    bool load()
    {
        if (!library.load(libraryIn(kvaserFolder(), KvaserCanPort::libraryName)))
            return false;
        initializeLibrary = entry<ad::KvInitializeLibrary>(library, "canInitializeLibrary");
        getNumberOfChannels = entry<ad::KvGetNumberOfChannels>(library, "canGetNumberOfChannels");
        getChannelData = entry<ad::KvGetChannelData>(library, "canGetChannelData");
        openChannel = entry<ad::KvOpenChannel>(library, "canOpenChannel");
        ioCtl = entry<ad::KvIoCtl>(library, "canIoCtl");
        setBusParams = entry<ad::KvSetBusParams>(library, "canSetBusParams");
        busOn = entry<ad::KvHandleCall>(library, "canBusOn");
        busOff = entry<ad::KvHandleCall>(library, "canBusOff");
        closeChannel = entry<ad::KvHandleCall>(library, "canClose");
        setAcceptanceFilter = entry<ad::KvSetAcceptanceFilter>(library, "canSetAcceptanceFilter");
        read = entry<ad::KvRead>(library, "canRead");
        readWait = entry<ad::KvReadWait>(library, "canReadWait");
        write = entry<ad::KvWrite>(library, "canWrite");
        readStatus = entry<ad::KvReadStatus>(library, "canReadStatus");
        resetBus = entry<ad::KvHandleCall>(library, "canResetBus");
        flushTransmit = entry<ad::KvHandleCall>(library, "canFlushTransmitQueue");
        flushReceive = entry<ad::KvHandleCall>(library, "canFlushReceiveQueue");
        const void* all[] = { reinterpret_cast<void*>(initializeLibrary), reinterpret_cast<void*>(getNumberOfChannels),
            reinterpret_cast<void*>(getChannelData), reinterpret_cast<void*>(openChannel), reinterpret_cast<void*>(ioCtl),
            reinterpret_cast<void*>(setBusParams), reinterpret_cast<void*>(busOn), reinterpret_cast<void*>(busOff),
            reinterpret_cast<void*>(closeChannel), reinterpret_cast<void*>(setAcceptanceFilter),
            reinterpret_cast<void*>(read), reinterpret_cast<void*>(readWait), reinterpret_cast<void*>(write),
            reinterpret_cast<void*>(readStatus), reinterpret_cast<void*>(resetBus),
            reinterpret_cast<void*>(flushTransmit), reinterpret_cast<void*>(flushReceive) };
        for (const void* p : all)
            if (!p) {
                library.unload();
                return false;
            }
        return true;
    }
};

std::atomic<bool>& kvaserLoaded()
{
    static std::atomic<bool> loaded { false };
    return loaded;
}

/// The program's one copy of the library, loaded and initialised once.
KvaserApi* kvaser()
{
    static std::once_flag once;
    static KvaserApi* api = nullptr;
    std::call_once(once, [] {
        auto* loaded = new KvaserApi;
        if (loaded->load()) {
            loaded->initializeLibrary();
            api = loaded;
            kvaserLoaded() = true;
        } else {
            delete loaded;
        }
    });
    return api;
}

} // namespace

struct KvaserCanPort::State
{
    int channel = 0;
    int handle = -1;
    bool autoReset = true;
    Event event;
    int receiveEvent = -1;
};

void KvaserCanPort::setLibraryFolder(const std::filesystem::path& folder)
{
    kvaserFolder() = folder;
}

bool KvaserCanPort::initializeLibrary()
{
    return kvaser() != nullptr;
}

bool KvaserCanPort::libraryLoaded()
{
    return kvaserLoaded();
}

int KvaserCanPort::channelCount()
{
    KvaserApi* api = kvaser();
    if (!api)
        return 0;
    int count = 0;
    if (api->getNumberOfChannels(&count) != 0 || count < 1 || count > 300)
        return 0;
    return count;
}

String KvaserCanPort::channelName(int number)
{
    if (KvaserApi* api = kvaser()) {
        char16_t text[256] = {};
        if (api->getChannelData(number, ad::KvDataDeviceDescription, text, 512) == 0 && text[0]) {
            text[255] = 0;
            std::wstring wide;
            for (const char16_t* c = text; *c; ++c)
                wide += static_cast<wchar_t>(*c);
            return String(wide.c_str());
        }
    }
    return FormatArgs(translate("Kvaser CAN Port %0")).argInt(number + 1).str();
}

bool KvaserCanPort::isVirtualChannel(int number)
{
    KvaserApi* api = kvaser();
    std::uint32_t type = 0;
    return api && api->getChannelData(number, ad::KvDataCardType, &type, sizeof type) == 0 && type == 1;
}

std::vector<KvaserChannel> KvaserCanPort::channels()
{
    std::vector<KvaserChannel> list;
    const int n = channelCount();
    for (int i = 0; i < n; ++i)
        list.push_back(KvaserChannel { i, channelName(i) });
    return list;
}

CanStatus KvaserCanPort::mapResult(int result)
{
    switch (result) {
    case 0: return 0;
    case -1:
    case -43: return CanIllegalParameter;
    case -3:
    case -8:
    case -9:
    case -10:
    case -11:
    case -12:
    case -15:
    case -19:
    case -24: return CanIllegalHandle;
    case -16:
    case -17:
    case -18:
    case -23: return CanNoDriver;
    case -13: return CanTransmitFull;
    case -2:
    case -7: return CanNoFrame;
    case -4:
    case -5: return CanNoResources;
    default: return CanOtherError;
    }
}

KvaserCanPort::KvaserCanPort(int channel)
    : state_(std::make_unique<State>())
{
    state_->channel = channel;
}

KvaserCanPort::~KvaserCanPort()
{
    close();
}

bool KvaserCanPort::isOpen()
{
    return state_->handle >= 0;
}

std::uint64_t KvaserCanPort::nearestBitRate(std::uint64_t requested)
{
    return nearestCanBitRate(kvaserRates, std::size(kvaserRates), requested).rate;
}

CanStatus KvaserCanPort::open(std::uint64_t bitRate)
{
    close();
    KvaserApi* api = kvaser();
    if (!api)
        return CanChannelOpenFailed;
    State& s = *state_;
    const int handle = api->openChannel(s.channel, ad::KvOpenExclusive);
    if (handle < 0)
        return CanChannelOpenFailed;
    s.handle = handle;
    int event = -1;
    if (api->ioCtl(handle, ad::KvIoCtlGetEventHandle, &event, sizeof event) == 0)
        s.receiveEvent = event;
    api->setBusParams(handle, static_cast<long>(nearestCanBitRate(kvaserRates, std::size(kvaserRates), bitRate).code), 0,
        0, 0, 0, 0);
    api->busOn(handle);
    api->setAcceptanceFilter(handle, 0, 0, 1);
    api->setAcceptanceFilter(handle, 0, 0, 0);
    s.event.reset();
    return 0;
}

void KvaserCanPort::close()
{
    State& s = *state_;
    if (s.handle < 0)
        return;
    KvaserApi* api = kvaser();
    api->busOff(s.handle);
    api->closeChannel(s.handle);
    s.handle = -1;
    s.receiveEvent = -1;
}

CanStatus KvaserCanPort::flush()
{
    State& s = *state_;
    if (s.handle < 0)
        return CanIllegalHandle;
    KvaserApi* api = kvaser();
    api->flushTransmit(s.handle);
    api->flushReceive(s.handle);
    std::uint8_t data[8];
    long id = 0;
    unsigned length = 0, flags = 0;
    unsigned long time = 0;
    while (api->read(s.handle, &id, data, &length, &flags, &time) == 0) {
    }
    return 0;
}

CanStatus KvaserCanPort::status()
{
    State& s = *state_;
    if (s.handle < 0)
        return CanIllegalHandle;
    KvaserApi* api = kvaser();
    unsigned long flags = 0;
    CanStatus result = mapResult(api->readStatus(s.handle, &flags));
    if (flags & ad::KvStatusBusOff) {
        result |= CanBusOff;
        if (s.autoReset)
            api->resetBus(s.handle);
    }
    if (flags & ad::KvStatusOverrun)
        result |= CanReceiveOverrun;
    return result;
}

CanStatus KvaserCanPort::read(CanPortFrame* frame, std::uint64_t* timeStamp, std::uint32_t timeoutMs)
{
    State& s = *state_;
    if (s.handle < 0)
        return CanIllegalHandle;
    KvaserApi* api = kvaser();
    CanPortFrame scratch;
    CanPortFrame& out = frame ? *frame : scratch;
    long id = 0;
    unsigned length = 0, flags = 0;
    unsigned long time = 0;
    int result;
    if (timeoutMs == 0) {
        result = api->read(s.handle, &id, out.data, &length, &flags, &time);
    } else if (s.receiveEvent >= 0) {
        result = api->read(s.handle, &id, out.data, &length, &flags, &time);
        if (mapResult(result) == CanNoFrame) {
            waitAny({ s.event.fd(), s.receiveEvent }, timeoutMs);
            result = api->read(s.handle, &id, out.data, &length, &flags, &time);
        }
    } else {
        result = api->readWait(s.handle, &id, out.data, &length, &flags, &time, timeoutMs);
    }
    const CanStatus mapped = mapResult(result);
    if (mapped == CanNoFrame)
        return mapped;
    const bool errorFrame = result == 0 && (flags & ad::KvMessageErrorFrame);
    if (errorFrame || result != 0) {
        PortStatus value = 0;
        if (errorFrame) {
            api->resetBus(s.handle);
            value = 0x8;
        }
        PortStatus added = 0;
        if (flags & ad::KvMessageOverrun)
            added |= 0x2;
        if (flags & ad::KvMessageErrorMask & ~ad::KvMessageOverrun)
            added |= 0x8;
        value |= added;
        if (value == 0)
            value = PortIoError;
        if (s.autoReset)
            status();
        report(1, nullptr, 0, value);
        // An error frame fills no frame: it reads as "no frame" for the caller.
        return errorFrame ? CanNoFrame : mapped;
    }
    if (timeStamp)
        *timeStamp = static_cast<std::uint64_t>(time) * 1000;
    if (flags & ad::KvMessageRemote) {
        out.type = CanFrameRemote;
        out.id = static_cast<std::uint32_t>(id) & 0x7FF;
    } else if (flags & ad::KvMessageExtended) {
        out.type = CanFrameExtended;
        out.id = static_cast<std::uint32_t>(id) & 0x1FFFFFFF;
    } else {
        out.type = CanFrameStandard;
        out.id = static_cast<std::uint32_t>(id) & 0x7FF;
    }
    out.length = static_cast<std::uint8_t>(length);
    report(1, out.data, std::min<unsigned>(length, 8), 0);
    return 0;
}

CanStatus KvaserCanPort::write(const CanPortFrame& frame)
{
    State& s = *state_;
    if (s.handle < 0) {
        report(0, frame.data, 0, PortNotOpen);
        return CanIllegalHandle;
    }
    KvaserApi* api = kvaser();
    const unsigned flags = frame.type == CanFrameExtended ? ad::KvMessageExtended
        : frame.type == CanFrameRemote                    ? ad::KvMessageRemote
                                                          : 0u;
    std::uint8_t data[8];
    std::memcpy(data, frame.data, 8);
    const CanStatus result = mapResult(api->write(s.handle, static_cast<long>(frame.id), data, frame.length, flags));
    const std::size_t count = std::min<std::size_t>(frame.length, 8);
    if (result == 0) {
        report(0, frame.data, count, 0);
        return 0;
    }
    report(0, frame.data, count, result == CanTransmitFull ? 0x100 : result == CanIllegalHandle ? PortNotOpen : PortIoError);
    if (s.autoReset)
        status();
    return result;
}

void KvaserCanPort::wake()
{
    state_->event.set();
}

bool KvaserCanPort::isAvailable()
{
    if (status() & CanIllegalHandle)
        return false;
    return isOpen();
}

} // namespace vork
