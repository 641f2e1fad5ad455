// The host interface: plug-in loading and closing, the firmware's hardware operations and the
// queues of inputs from the front end.
#include "simrunner/host_impl.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/value/json.h"

#include <algorithm>
#include <cstring>

namespace simrunner {

// Loads the library, finds both exports, starts the plug-in and then builds the shared block,
// which needs the plug-in's answers. Each step that fails throws, so a constructed host has a
// plug-in and a frame block.
HostImpl::HostImpl(HostOwner* owner, const vork::String& pluginPath)
    : owner_(owner)
    , pluginPath_(pluginPath)
{
    // Every refusal names the library, the loader's reason or the Part's text after it.
    const auto refuse = [&pluginPath](const vork::String& reason) {
        return vork::Exception(
            vork::FormatArgs(vork::translate("Failed to load library %0: %1")).arg(pluginPath).arg(reason).str());
    };
    if (!library_.load(pluginPath)) {
        // the loader's reason without the file's name, which it repeats first
        std::string reason = library_.error();
        const std::string file = vork::toUtf8(pluginPath);
        // A match at position 0 is a prefix test. For the file "a.so", the reason "a.so: not
        // found" becomes "not found", since refuse() adds the path itself.
        if (reason.rfind(file + ": ", 0) == 0)
            reason.erase(0, file.size() + 2);
        throw refuse(vork::String::fromUtf8(reason.data(), reason.size()));
    }
    auto init = reinterpret_cast<SimulatorInitFunction>(library_.procAddress(kSimulatorInitExport));
    if (!init)
        throw refuse(vork::translate("SIM_simulator_init not found."));
    // Required now, so that an attached plug-in can always be closed.
    close_ = reinterpret_cast<SimulatorCloseFunction>(library_.procAddress(kSimulatorCloseExport));
    if (!close_)
        throw refuse(vork::translate("SIM_simulator_close not found."));
    // The plug-in receives this host while it is still being constructed. There is no shared
    // memory yet, so frame calls cannot be served during init.
    plugin_ = init(this);
    if (!plugin_)
        throw refuse(vork::translate("Simulator plugin initialization failed."));
    try {
        createSharedMemory();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the started plug-in has to be
        // closed here.
        closePlugin();
        throw;
    }
}

HostImpl::~HostImpl()
{
    try {
        // An exception leaving a destructor would end the program, so a failure to close is only
        // logged.
        closePlugin();
    } catch (const std::exception& e) {
        vork::logging::write(vork::logging::Level::Error, e.what());
    }
}

// The pointer is cleared before the call, so a close that throws is not repeated by a later
// closePlugin(). The library is freed last, because the code of close_ lies in it.
void HostImpl::closePlugin()
{
    if (plugin_) {
        plugin_ = nullptr;
        close_();
    }
    library_.free();
}

void HostImpl::loadDisplayShell()
{
    layout_ = DisplayLayout();
    auto displaySize = [this]() -> std::optional<std::pair<std::uint16_t, std::uint16_t>> {
        PinRequest request { PinGet, PinDisplaySize, 0, 0 };
        if (!pluginRequest(&request))
            return std::nullopt;
        // The answer packs the width into the low 16 bits and the height into the next 16:
        // 0x00F00140 is 320 x 240.
        return std::pair { static_cast<std::uint16_t>(request.value),
            static_cast<std::uint16_t>(request.value >> 16) };
    };
    DisplayShell shell = simrunner::loadDisplayShell(
        vork::nativePath(pluginPath_), plugin_->shellLibraryName(), displaySize);
    layout_ = std::move(shell.layout);
    backgroundImage_ = std::move(shell.image);
    layoutText_ = std::move(shell.layoutText);
}

void HostImpl::createSharedMemory()
{
    // A second run would also replace backgroundImage_, whose address the existing
    // SharedFrameMemory still holds.
    if (sharedMemory_)
        throw std::logic_error("Shared memory already initialized");
    loadDisplayShell();
    sharedMemory_ = std::make_unique<SharedFrameMemory>(
        layout_, backgroundImage_ ? &*backgroundImage_ : nullptr, backgroundColour_);
}

// Streams and CAN

boost::circular_buffer<std::uint8_t>& HostImpl::ring(std::uint16_t stream)
{
    // A stream gets its ring on first use, even when it is only asked how much it holds, so an
    // unknown stream reads as empty.
    auto it = streams_.find(stream);
    if (it == streams_.end())
        it = streams_.emplace(stream, boost::circular_buffer<std::uint8_t>(kStreamCapacity)).first;
    return it->second;
}

std::uint16_t HostImpl::streamAvailable(std::uint16_t stream)
{
    return static_cast<std::uint16_t>(ring(stream).size());
}

// The number of bytes copied is not returned. The caller learns it from streamAvailable()
// beforehand, and any rest of the buffer stays as it was.
void HostImpl::streamRead(std::uint16_t stream, std::uint8_t* buffer, std::uint16_t maximum)
{
    auto& bytes = ring(stream);
    const std::size_t count = std::min<std::size_t>(maximum, bytes.size());
    std::copy_n(bytes.begin(), count, buffer);
    bytes.erase_begin(count);
}

void HostImpl::streamWrite(std::uint16_t stream, const std::uint8_t* bytes, std::uint16_t length)
{
    owner_->sendStreamData(static_cast<std::uint8_t>(stream), length, bytes);
}

void HostImpl::receiveStreamBytes(std::uint8_t stream, std::uint16_t length, const std::uint8_t* bytes)
{
    auto& ring = this->ring(stream);
    if (length == 0)
        return;
    // Only the last kStreamCapacity bytes could remain in the ring, so the earlier ones are
    // skipped without being pushed.
    if (length > kStreamCapacity) {
        bytes += length - kStreamCapacity;
        length = kStreamCapacity;
    }
    for (std::uint16_t i = 0; i < length; ++i)
        ring.push_back(bytes[i]); // a full ring drops its oldest byte
}

void HostImpl::canTransmit(std::uint8_t bus, std::uint32_t id, const std::uint8_t* data, std::uint8_t length)
{
    CanFrameRecord frame;
    frame.bus = bus;
    frame.length = length;
    frame.id = id;
    // Copies at most 8 bytes whatever the length says, and nothing when there is no data.
    if (data)
        std::memcpy(frame.data, data, std::min<std::size_t>(length, 8));
    owner_->sendCanFrame(frame);
}

// Looks at the oldest frame without removing it, which deliverInputs() does. The data buffer must
// hold 8 bytes whatever the frame's length. With no frame, or one from another bus at the front,
// both outputs stay unchanged.
void HostImpl::canReadData(std::uint16_t bus, std::uint8_t* data, std::uint8_t* length)
{
    if (canQueue_.empty() || canQueue_.front().bus != bus)
        return;
    std::memcpy(data, canQueue_.front().data, 8);
    *length = canQueue_.front().length;
}

void HostImpl::queueCanFrame(const CanFrameRecord& frame)
{
    // At the limit the oldest frame gives way to the new one.
    if (canQueue_.size() >= kCanQueueLimit)
        canQueue_.pop_front();
    canQueue_.push_back(frame);
}

void HostImpl::deliverInputs()
{
    while (!canQueue_.empty()) {
        // The frame stays at the front during this call, so that the plug-in can fetch its bytes
        // through canReadData(). It is removed only afterwards.
        plugin_->canReceive(canQueue_.front().bus, canQueue_.front().id);
        canQueue_.pop_front();
    }
    // Unread bytes are announced again on each delivery until the plug-in has taken them all.
    for (auto& [stream, bytes] : streams_)
        if (!bytes.empty())
            plugin_->streamReady(stream);
}

// LEDs and frames

LedState& HostImpl::led(std::uint32_t number)
{
    // Only the low 16 bits choose the LED, so 0x10002 means LED 2 and the list never exceeds 65536
    // entries. Growing it can move the entries, so the returned reference must not be kept across
    // calls.
    const std::size_t index = number & 0xFFFF;
    if (leds_.size() <= index)
        leds_.resize(index + 1);
    return leds_[index];
}

void HostImpl::setLedLevel(std::uint32_t number, double level)
{
    led(number).level = level;
}

void HostImpl::setLedColour(std::uint32_t number, std::uint32_t colour)
{
    led(number).colour = colour;
}

std::uint32_t* HostImpl::frameBuffer(std::uint32_t* pitch)
{
    return sharedMemory_->frameBuffer(pitch, backgroundColour_);
}

void HostImpl::presentFrame()
{
    sharedMemory_->presentFrame(leds_);
}

// Memory

void HostImpl::memoryAllocate(std::uint32_t region, std::uint32_t size)
{
    regions_[region].allocate(size, SimMemory::erasedValueFor(region));
}

void HostImpl::memoryWrite(
    std::uint32_t region, std::uint32_t offset, const std::uint8_t* source, std::uint32_t length)
{
    regions_[region].write(offset, source, length);
}

void HostImpl::memoryRead(
    std::uint32_t region, std::uint32_t offset, std::uint8_t* destination, std::uint32_t length)
{
    regions_[region].read(offset, destination, length);
}

void HostImpl::memorySet(
    std::uint32_t region, std::uint32_t offset, std::uint32_t value, std::uint32_t length)
{
    // Only the low byte of value is used: 0x1FF fills with 0xFF.
    regions_[region].set(offset, static_cast<std::uint8_t>(value), length);
}

std::uint8_t* HostImpl::memoryPointer(std::uint32_t region)
{
    return regions_[region].pointer();
}

// Firmware calls and pins

void HostImpl::startFirmware()
{
    plugin_->start();
}

void HostImpl::tickFirmware()
{
    plugin_->tick();
}

void HostImpl::stepFirmware()
{
    plugin_->step();
}

bool HostImpl::pluginRequest(PinRequest* request)
{
    return plugin_->pinRequest(request);
}

// A refused request returns 0 and leaves *extra alone, so callers set it to 0 beforehand. Only the
// low 32 bits of the value are returned.
std::uint32_t HostImpl::askPin(std::uint32_t op, std::uint32_t id, std::uint64_t* extra)
{
    PinRequest request { op, id, 0, 0 };
    if (!pluginRequest(&request))
        return 0;
    if (extra)
        *extra = request.extra;
    return static_cast<std::uint32_t>(request.value);
}

SimMemory& HostImpl::flashRegion()
{
    // Allocated on first use with the size the plug-in reports in the extra field, and filled with
    // 0xFF. A region that already has a size is kept as it is. When the plug-in refuses, the size
    // asked for is 0.
    SimMemory& flash = regions_[1];
    if (flash.size() == 0) {
        std::uint64_t extra = 0;
        askPin(PinGet, PinFlashPartition, &extra);
        flash.allocate(static_cast<std::uint32_t>(extra), 0xFF);
    }
    return flash;
}

std::uint32_t HostImpl::setupImageOffset()
{
    // One request answers both questions: the value is the offset, and the extra field is the size
    // that setupPartitionSize() returns.
    return askPin(PinGet, PinSetupPartition);
}

std::uint64_t HostImpl::setupPartitionSize()
{
    std::uint64_t size = 0;
    askPin(PinGet, PinSetupPartition, &size);
    return size;
}

std::string HostImpl::pluginInfo()
{
    vork::JsonObject info;
    // The layout's members form the base of the answer. The fields below are set after them and
    // the plug-in's own members last, so the later value stands where names repeat.
    if (!layoutText_.empty() && !vork::parseJson(info, layoutText_))
        throw vork::JsnInvalidType();
    const char* name = plugin_->displayFamily();
    const char* version = plugin_->firmwareVersion();
    // A null name or version becomes an empty text, since std::string cannot be built from a null
    // pointer.
    info["name"] = vork::JsonValue(std::string(name ? name : ""));
    info["version"] = vork::JsonValue(std::string(version ? version : ""));
    info["logging_version"] = vork::JsonValue(double(askPin(PinGet, PinLoggingVersion)));
    info["page_size"] = vork::JsonValue(double(askPin(PinGet, PinPageSize)));
    info["ecc_size"] = vork::JsonValue(double(askPin(PinGet, PinEccSize)));

    // The plug-in may add members: the answer's value is the address of a JSON text (the whole 64
    // bits, as addresses here have 64 bits).
    PinRequest request { PinDescribe, PinExtraInfo, 0, 0 };
    // The result can be ignored, because value starts at 0 and 0 means there is nothing to add.
    pluginRequest(&request);
    if (request.value != 0) {
        const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(request.value));
        vork::JsonObject extra;
        if (!vork::parseJson(extra, text))
            throw vork::JsnInvalidType();
        for (auto& member : extra)
            info[member.name] = std::move(member.value);
    }
    return vork::toJson(info);
}

} // namespace simrunner
