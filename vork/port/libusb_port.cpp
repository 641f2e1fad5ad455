/*
 * Carries the byte-stream port over USB bulk transfers and finds matching devices by their string
 * descriptors. A device object from enumerate goes to open, and from then on the presence of the
 * handle is the open state. open, close and the setters take the port lock while read and write do
 * not, so threads sharing a port use writeAll and readLocked. Every read or write that gets past
 * the open check reports one record to the monitor.
 */
#include "vork/port/libusb_port.h"

#include "platform/usb/usb.h"
#include "vork/base/exception.h"

#include <cstring>

namespace vork {

LibUsbPort::LibUsbPort() = default;

LibUsbPort::~LibUsbPort()
{
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    closeUnlocked();
}

bool LibUsbPort::isInstalled()
{
    return platform::usb::backend()->initialised();
}

bool readUsbString(platform::usb::Handle& handle, std::uint8_t index, std::uint16_t language, String& text)
{
    std::uint8_t buffer[255] = {};
    const int n = handle.getStringDescriptor(index, language, buffer, sizeof buffer);
    // A string descriptor starts with its length and the type code 3, so under 3 bytes there is
    // nothing beyond that header.
    if (n < 3 || buffer[1] != 3 || buffer[0] > n)
        return false;
    // Clearing the low bit drops an odd trailing byte and the minus one takes off the two-byte
    // header: 10 or 11 bytes give 4 units, and 3 bytes give an empty text that still counts as
    // read.
    const int units = (n & ~1) / 2 - 1;
    std::u16string utf16;
    for (int i = 0; i < units; ++i)
        utf16.push_back(char16_t(buffer[2 + 2 * i] | buffer[3 + 2 * i] << 8));
    text = String(wxString(reinterpret_cast<const char*>(utf16.data()), wxMBConvUTF16LE(), utf16.size() * 2));
    return true;
}

std::vector<LibUsbDevice> LibUsbPort::enumerate(std::uint16_t vendorId)
{
    auto backend = platform::usb::backend();
    if (!backend->initialised())
        throw LibUsbEnumException("Libusb driver is not installed");
    std::vector<LibUsbDevice> list;
    for (const auto& device : backend->devices()) {
        const platform::usb::DeviceDescriptor d = device->descriptor();
        // Index 0 means the device has no such string, so it is passed over before it is opened.
        if (d.manufacturerIndex == 0 || d.productIndex == 0)
            continue;
        std::unique_ptr<platform::usb::Handle> handle = device->open();
        if (!handle)
            continue;
        std::uint8_t languages[255] = {};
        // String index 0 returns the language table: two header bytes, then 16-bit codes. Four
        // bytes are the least that hold one code, and the first is used for all strings below.
        if (handle->getStringDescriptor(0, 0, languages, sizeof languages) < 4)
            continue;
        const std::uint16_t language = std::uint16_t(languages[2] | languages[3] << 8);
        String manufacturer;
        if (!readUsbString(*handle, d.manufacturerIndex, language, manufacturer))
            continue;
        if (d.vendorId != vendorId && manufacturer != String("VORK Ltd."))
            continue;
        LibUsbDevice entry;
        if (!readUsbString(*handle, d.productIndex, language, entry.product))
            continue;
        // Only the serial number is optional; when it cannot be read the device stays in the list
        // with an empty one.
        if (d.serialIndex != 0 && !readUsbString(*handle, d.serialIndex, language, entry.serial))
            entry.serial.clear();
        // The entry shares ownership of the device, so it can be opened later, while the handle
        // used here closes at the end of each pass.
        entry.device = device;
        entry.path = String::fromUtf8(device->fileName().data(), device->fileName().size());
        entry.vendorId = d.vendorId;
        entry.productId = d.productId;
        list.push_back(std::move(entry));
    }
    return list;
}

PortStatus LibUsbPort::open(const std::shared_ptr<platform::usb::Device>& device)
{
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    closeUnlocked();
    handle_ = device ? device->open() : nullptr;
    if (!handle_)
        return PortOpenFailed;
    // Configuration 0 is the unconfigured state, so selecting 0 and then 1 configures the device
    // anew. Both results are ignored; claiming the interface is the first step that can fail the
    // open.
    handle_->setConfiguration(0);
    handle_->setConfiguration(1);
    if (handle_->claimInterface(0) < 0 || handle_->setAltInterface(0, 0) < 0) {
        closeUnlocked();
        return PortIoError;
    }
    // This uses the endpoint addresses as they are now, so other endpoints must be set before open
    // to be cleared here.
    handle_->clearHalt(writeEndpoint_);
    handle_->clearHalt(readEndpoint_);
    purgeInput();
    return 0;
}

void LibUsbPort::close()
{
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    closeUnlocked();
}

// The caller holds the port lock. Without a handle nothing happens, so open and the destructor
// call it unconditionally.
void LibUsbPort::closeUnlocked()
{
    if (!handle_)
        return;
    handle_->clearHalt(readEndpoint_);
    handle_.reset();
}

void LibUsbPort::setReadEndpoint(std::uint8_t address)
{
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    readEndpoint_ = address;
}

void LibUsbPort::setWriteEndpoint(std::uint8_t address)
{
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    writeEndpoint_ = address;
}

void LibUsbPort::setReadTimeout(std::uint32_t milliseconds)
{
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    readTimeout_ = milliseconds;
}

bool LibUsbPort::isOpen()
{
    return handle_ != nullptr;
}

PortStatus LibUsbPort::inputStatus(std::uint32_t& count)
{
    count = 0;
    return isOpen() ? 0 : PortNotOpen;
}

void LibUsbPort::purgeInput()
{
    isOpen();
}

PortStatus LibUsbPort::read(void* destination, std::uint32_t count, std::uint32_t& countRead,
    const PortCanRunChecker& checker)
{
    countRead = 0;
    if (!isOpen())
        return PortNotOpen;
    PortStatus result = status();
    if (result != 0) {
        purgeInput();
        report(1, destination, 0, result);
        return result;
    }
    if (count == 0) {
        report(1, destination, 0, 0);
        return 0;
    }
    auto* out = static_cast<std::uint8_t*>(destination);
    std::uint32_t received = 0;
    for (;;) {
        // A stopped read keeps what came: after 3 of 8 bytes the status is 0x81000000 (timeout and
        // incomplete) and countRead is 3. A transfer of zero bytes just loops back to this check.
        if (!checker.canRun()) {
            result = PortTimeout | (received > 0 ? PortIncomplete : 0);
            report(1, destination, received, result);
            countRead = received;
            return result;
        }
        const int n = handle_->bulkRead(readEndpoint_, out + received, int(count - received), readTimeout_);
        if (n > 0)
            received += std::uint32_t(n);
        result = status();
        // Any negative result ends the read as a timeout. After 3 of 8 bytes the status is again
        // 0x81000000, but countRead stays 0.
        if (n < 0) {
            handle_->clearHalt(readEndpoint_);
            result |= PortTimeout;
        }
        if (result != 0) {
            if (received > 0)
                result |= PortIncomplete;
            purgeInput();
            report(1, destination, 0, result);
            return result;
        }
        if (received >= count) {
            report(1, destination, count, 0);
            countRead = count;
            return 0;
        }
    }
}

PortStatus LibUsbPort::write(const void* bytes, std::uint32_t count, std::uint32_t& written)
{
    written = 0;
    if (!isOpen())
        return PortNotOpen;
    // One transfer is tried. Fewer bytes than asked still return 0, so the caller must compare
    // written with count, as writeAll does.
    const int n = handle_->bulkWrite(writeEndpoint_, static_cast<const std::uint8_t*>(bytes), int(count), 5000);
    if (n > 0) {
        report(0, bytes, count, 0);
        written = std::uint32_t(n);
        return 0;
    }
    report(0, bytes, 0, PortIoError);
    handle_->clearHalt(writeEndpoint_);
    return n < 0 ? PortIoError : 0;
}

} // namespace vork
