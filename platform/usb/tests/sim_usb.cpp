/*
 * Lets tests drive USB code without hardware. A device answers string requests and transfers from
 * memory, and a handle forwards its calls to that device. Written bytes pass through transferWrite
 * to the virtual received, while replies wait in reply_ until transferRead takes them out. The
 * display overrides received to parse command blocks, store uploads and queue answers. Device
 * state is guarded by a recursive lock, so a test can hold it while calling device methods; the
 * bus has a lock of its own and releases it before raising events.
 */
#include "platform/usb/tests/sim_usb.h"

#include <algorithm>
#include <cstring>

namespace platform::usb::sim {

// The first byte is the total length, two header bytes plus two per character, and the second is
// the descriptor type. Each character becomes a UTF-16LE unit with a zero high byte, so "Display"
// gives 16, 3, 'D', 0 and so on. Text must stay within 126 characters for the length to fit one
// byte.
Bytes stringDescriptor(const std::string& text)
{
    Bytes raw { std::uint8_t(2 + 2 * text.size()), 3 };
    for (char c : text) {
        raw.push_back(std::uint8_t(c));
        raw.push_back(0);
    }
    return raw;
}

namespace {

// Shares ownership of the device, so a handle outlives removal from the bus; its calls then see
// unplugged and fail. Time-outs are ignored because transfers finish at once.
class SimHandle final : public Handle
{
public:
    explicit SimHandle(std::shared_ptr<SimDevice> device)
        : device_(std::move(device))
    {
    }
    int getStringDescriptor(std::uint8_t index, std::uint16_t language, std::uint8_t* buffer, int size) override
    {
        return device_->getString(index, language, buffer, size);
    }
    int setConfiguration(int) override { return device_->unplugged ? -1 : 0; }
    int claimInterface(int) override { return device_->claim() ? 0 : -1; }
    int setAltInterface(int, int) override { return device_->unplugged ? -1 : 0; }
    int clearHalt(std::uint8_t endpoint) override { return device_->clearHalt(endpoint); }
    int bulkWrite(std::uint8_t endpoint, const std::uint8_t* data, int size, unsigned) override
    {
        return device_->transferWrite(endpoint, data, size);
    }
    int bulkRead(std::uint8_t endpoint, std::uint8_t* data, int size, unsigned) override
    {
        return device_->transferRead(endpoint, data, size);
    }

private:
    std::shared_ptr<SimDevice> device_;
};

// Appends the low byte first: 0x0102 in two bytes becomes 2, 1. Higher bytes that do not fit are
// dropped.
void putLe(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// Needs four readable bytes, lowest first, with no alignment demand: 0, 8, 0, 0 gives 2048.
std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

} // namespace

SimDevice::SimDevice(std::uint16_t vendorId, std::uint16_t productId, std::string fileName)
    : fileName_(std::move(fileName))
{
    descriptor_.vendorId = vendorId;
    descriptor_.productId = productId;
    // The language list at index 0: length 4, type 3, then 0x0409 with its low byte first.
    strings_[0] = { 4, 3, 0x09, 0x04 };
}

DeviceDescriptor SimDevice::descriptor() const
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return descriptor_;
}

// shared_from_this requires that the device is already owned by a shared_ptr.
std::unique_ptr<Handle> SimDevice::open()
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (openFails || unplugged)
        return nullptr;
    return std::make_unique<SimHandle>(shared_from_this());
}

void SimDevice::setManufacturer(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    descriptor_.manufacturerIndex = 1;
    strings_[1] = stringDescriptor(text);
}

void SimDevice::setProduct(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    descriptor_.productIndex = 2;
    strings_[2] = stringDescriptor(text);
}

void SimDevice::setSerial(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    descriptor_.serialIndex = 3;
    strings_[3] = stringDescriptor(text);
}

void SimDevice::setRawString(std::uint8_t index, Bytes raw)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    strings_[index] = std::move(raw);
}

// The mark is separate from the stored string, so setting the text again does not make the index
// readable.
void SimDevice::failString(std::uint8_t index)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    failing_[index] = true;
}

// A short buffer gets a truncated descriptor whose first byte still tells the full length; the
// result is the number of bytes copied.
int SimDevice::getString(std::uint8_t index, std::uint16_t, std::uint8_t* buffer, int size)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto it = strings_.find(index);
    if (unplugged || failing_[index] || it == strings_.end())
        return -1;
    const int n = std::min<int>(size, int(it->second.size()));
    std::memcpy(buffer, it->second.data(), std::size_t(n));
    return n;
}

bool SimDevice::claim()
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return !claimFails && !unplugged;
}

int SimDevice::clearHalt(std::uint8_t endpoint)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // Recorded before the unplugged test, so attempts on a removed device show up too.
    haltsCleared.push_back(endpoint);
    return unplugged ? -1 : 0;
}

void SimDevice::queueReply(const Bytes& bytes)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    reply_.insert(reply_.end(), bytes.begin(), bytes.end());
}

std::size_t SimDevice::pendingReply() const
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return reply_.size();
}

// The counter advances before the fault test, so failed transfers count as well and a failTransfer
// of 0 does not match the first one. With failTransfer 2, the first transfer works, the second
// fails and the third works again.
int SimDevice::transferWrite(std::uint8_t endpoint, const std::uint8_t* data, int size)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    ++transfers;
    if (unplugged || transfers == failTransfer)
        return -1;
    // With writeLimit 8, a write of 20 bytes passes on 8 and returns 8; the caller has to send the
    // rest.
    const int taken = writeLimit > 0 ? std::min(size, writeLimit) : size;
    received(endpoint, data, taken);
    return taken;
}

// Moves the smallest of the requested size, the queued bytes and readChunk: 4100 queued, 4096
// asked and a chunk of 64 give 64. Bytes read leave the queue, while a failed read leaves it
// untouched. The endpoint is not looked at, so one queue serves them all.
int SimDevice::transferRead(std::uint8_t, std::uint8_t* data, int size)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    ++transfers;
    if (unplugged || transfers == failTransfer || reply_.empty())
        return -1; // a time-out
    int n = std::min<int>(size, int(reply_.size()));
    if (readChunk > 0)
        n = std::min(n, readChunk);
    std::copy(reply_.begin(), reply_.begin() + n, data);
    reply_.erase(reply_.begin(), reply_.begin() + n);
    return n;
}

void SimDevice::received(std::uint8_t, const std::uint8_t*, int) { }

// The display

SimDisplay::SimDisplay(std::uint16_t vendorId, std::uint16_t productId, std::string fileName)
    : SimDevice(vendorId, productId, std::move(fileName))
{
    setManufacturer("Display maker");
    setProduct("Display");
    // Until a test replaces the record, command 14 answers 44 bytes: a two-byte length and 42
    // zeros.
    deviceInfo.assign(42, 0);
}

// Puts a four-byte block count before the data and pads the last block with zeros. For 3000 bytes
// the count is 5047 / 2048 = 2 and the result is 4 + 4096 bytes long.
Bytes SimDisplay::blocks(const Bytes& data)
{
    Bytes out;
    const std::uint32_t count = std::uint32_t((data.size() + 2047) / 2048);
    putLe(out, count, 4);
    out.insert(out.end(), data.begin(), data.end());
    out.resize(4 + std::size_t(count) * 2048, 0);
    return out;
}

// The limit applies to each answer separately. It runs from received with the lock held, so it may
// touch reply_ directly.
void SimDisplay::answer(Bytes bytes)
{
    if (replyLimit && bytes.size() > *replyLimit)
        bytes.resize(*replyLimit);
    reply_.insert(reply_.end(), bytes.begin(), bytes.end());
}

void SimDisplay::received(std::uint8_t endpoint, const std::uint8_t* data, int size)
{
    if (endpoint != 0x01)
        return;
    // While upload bytes are outstanding, a write is payload for the last command, whatever its
    // size. An upload of 3000 bytes may come as 2048 and then 952; bytes beyond the announced
    // length are dropped.
    if (expecting_ > 0) {
        Upload& upload = commands.back();
        const std::uint32_t n = std::min<std::uint32_t>(expecting_, std::uint32_t(size));
        upload.data.insert(upload.data.end(), data, data + n);
        expecting_ -= n;
        if (expecting_ == 0)
            finishUpload();
        return;
    }
    // A command block has to arrive in a single write, so a writeLimit below 20 keeps commands
    // from being recognised.
    if (size != 20)
        return; // not a command: ignored, as a display does
    Upload upload;
    std::copy(data, data + 20, upload.block.begin());
    // Must precede the switch, because finishUpload works on commands.back().
    commands.push_back(upload);
    const std::uint32_t selector = le32(data + 16);
    switch (data[0]) {
    case 1:
    case 2:
    case 15:
    case 18:
        expecting_ = selector;
        // No payload write follows a zero length, so the upload ends here and stores empty data.
        if (expecting_ == 0)
            finishUpload();
        break;
    case 3:
        std::copy(data + 1, data + 7, clock.begin());
        break;
    case 9: {
        Bytes out;
        // A two-byte run count, then 12 bytes per run: three runs make 38 bytes.
        putLe(out, std::uint32_t(logRuns.size()), 2);
        for (const auto& run : logRuns)
            out.insert(out.end(), run.begin(), run.end());
        answer(out);
        break;
    }
    case 11:
        logRuns.clear();
        break;
    case 14: {
        Bytes out;
        putLe(out, deviceInfoLength ? *deviceInfoLength : std::uint32_t(deviceInfo.size()), 2);
        out.insert(out.end(), deviceInfo.begin(), deviceInfo.end());
        answer(out);
        break;
    }
    case 16:
        answer(originalSetup.empty() ? Bytes { 0, 0, 0, 0 } : blocks(originalSetup));
        break;
    case 17:
        originalSetup.clear();
        break;
    case 19:
        answer(Bytes(bootloader.begin(), bootloader.end()));
        break;
    case 20:
        answer(appletLog.empty() ? Bytes { 0, 0, 0, 0 } : blocks(appletLog));
        break;
    // Unknown commands stay in the record but get no answer, so with an empty queue the next read
    // fails.
    default:
        break;
    }
}

// Runs once the last command has its whole payload. The data is copied, so commands keeps it as
// well.
void SimDisplay::finishUpload()
{
    const Upload& upload = commands.back();
    switch (upload.block[0]) {
    case 1: firmware = upload.data; break;
    case 2: setup = upload.data; break;
    case 15: originalSetup = upload.data; break;
    case 18: loggerSetup = upload.data; break;
    default: break;
    }
}

// The bus

std::vector<DeviceRef> SimBus::devices()
{
    std::lock_guard<std::mutex> hold(lock_);
    return std::vector<DeviceRef>(devices_.begin(), devices_.end());
}

// Devices already on the bus are not announced to a new handler.
bool SimBus::setHotplugHandler(HotplugHandler handler)
{
    std::lock_guard<std::mutex> hold(lock_);
    handler_ = std::move(handler);
    return true;
}

// The handler is copied and called after the lock is released, because one that calls devices()
// would otherwise block on this non-recursive mutex. unplugged is cleared before the device is
// listed, so whoever enumerates it can open it.
void SimBus::plug(std::shared_ptr<SimDevice> device)
{
    HotplugHandler handler;
    {
        std::lock_guard<std::mutex> hold(lock_);
        device->unplugged = false;
        devices_.push_back(device);
        handler = handler_;
    }
    const DeviceDescriptor d = device->descriptor();
    if (handler)
        handler(true, d.vendorId, d.productId, {}, device->fileName());
}

void SimBus::unplug(const std::shared_ptr<SimDevice>& device)
{
    HotplugHandler handler;
    {
        std::lock_guard<std::mutex> hold(lock_);
        devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
        // Makes handles that are still open fail from now on, before the removal event goes out.
        device->unplugged = true;
        handler = handler_;
    }
    const DeviceDescriptor d = device->descriptor();
    if (handler)
        handler(false, d.vendorId, d.productId, {}, device->fileName());
}

} // namespace platform::usb::sim
