// The backend over libusb-1.0; without the library (QOR_HAVE_LIBUSB unset) it reports that no
// USB library is present.
#include "platform/usb/usb.h"

#ifdef QOR_HAVE_LIBUSB

#include <libusb.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace platform::usb {

namespace {

// Owns an open device handle and closes it when destroyed. Codes from libusb pass through: 0 or a
// byte count for success, negative for an error.
class LibusbHandle final : public Handle
{
public:
    explicit LibusbHandle(libusb_device_handle* handle)
        : handle_(handle)
    {
        // Set before an interface is claimed, so that claimInterface can also take it from a
        // kernel driver bound to it. The result is ignored, as some platforms do not support this.
        libusb_set_auto_detach_kernel_driver(handle_, 1);
    }
    ~LibusbHandle() override { libusb_close(handle_); }

    int getStringDescriptor(std::uint8_t index, std::uint16_t language, std::uint8_t* buffer, int size) override
    {
        return libusb_get_string_descriptor(handle_, index, language, buffer, size);
    }
    int setConfiguration(int configuration) override { return libusb_set_configuration(handle_, configuration); }
    int claimInterface(int number) override { return libusb_claim_interface(handle_, number); }
    int setAltInterface(int number, int alternate) override
    {
        return libusb_set_interface_alt_setting(handle_, number, alternate);
    }
    int clearHalt(std::uint8_t endpoint) override { return libusb_clear_halt(handle_, endpoint); }
    int bulkWrite(std::uint8_t endpoint, const std::uint8_t* data, int size, unsigned timeoutMs) override
    {
        // libusb takes one non-const pointer for both directions; the endpoint address decides the
        // direction, and an OUT transfer does not change the buffer.
        return transfer(endpoint, const_cast<std::uint8_t*>(data), size, timeoutMs);
    }
    int bulkRead(std::uint8_t endpoint, std::uint8_t* data, int size, unsigned timeoutMs) override
    {
        return transfer(endpoint, data, size, timeoutMs);
    }

private:
    int transfer(std::uint8_t endpoint, std::uint8_t* data, int size, unsigned timeoutMs)
    {
        int moved = 0;
        const int rc = libusb_bulk_transfer(handle_, endpoint, data, size, &moved, timeoutMs);
        // Bytes that moved count more than the error: if 64 of 512 arrive before a timeout, the
        // answer is 64 and the timeout code is dropped. The code is returned when nothing moved.
        if (moved > 0)
            return moved;
        return rc < 0 ? rc : 0;
    }

    libusb_device_handle* handle_;
};

// Holds its own reference to the device, so it stays valid after the list it came from is freed.
class LibusbDevice final : public Device
{
public:
    explicit LibusbDevice(libusb_device* device)
        : device_(libusb_ref_device(device))
    {
    }
    ~LibusbDevice() override { libusb_unref_device(device_); }

    DeviceDescriptor descriptor() const override
    {
        libusb_device_descriptor raw {};
        DeviceDescriptor d;
        if (libusb_get_device_descriptor(device_, &raw) == 0) {
            d.vendorId = raw.idVendor;
            d.productId = raw.idProduct;
            d.manufacturerIndex = raw.iManufacturer;
            d.productIndex = raw.iProduct;
            d.serialIndex = raw.iSerialNumber;
        }
        return d;
    }
    std::string fileName() const override { return nameOf(device_); }
    std::unique_ptr<Handle> open() override
    {
        libusb_device_handle* handle = nullptr;
        if (libusb_open(device_, &handle) != 0 || !handle)
            return nullptr;
        return std::make_unique<LibusbHandle>(handle);
    }

    // Builds the bus number, a dash, then the port path joined by dots: bus 1 with ports 2 and 3
    // gives 1-2.3. A device without port numbers, such as a root hub, or an error gives the bus
    // number alone.
    static std::string nameOf(libusb_device* device)
    {
        std::string name = std::to_string(libusb_get_bus_number(device));
        std::uint8_t ports[8];
        const int n = libusb_get_port_numbers(device, ports, 8);
        for (int i = 0; i < n; ++i)
            name += (i == 0 ? "-" : ".") + std::to_string(ports[i]);
        return name;
    }

private:
    libusb_device* device_;
};

class LibusbBackend final : public Backend
{
public:
    LibusbBackend() { ok_ = libusb_init(&context_) == 0; }
    ~LibusbBackend() override
    {
        // Ends the event thread first, since it still uses the context that libusb_exit frees.
        setHotplugHandler({});
        if (ok_)
            libusb_exit(context_);
    }

    bool initialised() override { return ok_; }

    std::vector<DeviceRef> devices() override
    {
        std::vector<DeviceRef> list;
        if (!ok_)
            return list;
        libusb_device** raw = nullptr;
        const ssize_t n = libusb_get_device_list(context_, &raw);
        for (ssize_t i = 0; i < n; ++i)
            list.push_back(std::make_shared<LibusbDevice>(raw[i]));
        // The 1 drops the list's references; the LibusbDevice objects hold their own. A negative n
        // means that no list was made.
        if (n >= 0)
            libusb_free_device_list(raw, 1);
        return list;
    }

    // Replaces the watcher. True means that the handler is in place, or that an empty one cleared
    // it; false means that the new handler is not being served. Must not be called from the
    // handler on the event thread, which would then join itself.
    bool setHotplugHandler(HotplugHandler handler) override
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (watching_) {
            // The old callback and thread go before handler_ changes, because onHotplug reads
            // handler_ without lock_. Taking lock_ there could deadlock with this join.
            libusb_hotplug_deregister_callback(context_, callback_);
            stop_ = true;
            events_.join();
            watching_ = false;
        }
        handler_ = std::move(handler);
        if (!handler_ || !ok_ || !libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG))
            return !handler_;
        // No enumerate flag is passed: devices already attached are not reported, and devices() is
        // the way to list them.
        const int rc = libusb_hotplug_register_callback(context_,
            libusb_hotplug_event(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
            LIBUSB_HOTPLUG_NO_FLAGS, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
            &LibusbBackend::onHotplug, this, &callback_);
        if (rc != 0)
            return false;
        watching_ = true;
        stop_ = false;
        events_ = std::thread([this] {
            while (!stop_) {
                // Waits at most 200 ms at a time, so that stop_ is noticed soon even without USB
                // events.
                timeval tv { 0, 200000 };
                libusb_handle_events_timeout_completed(context_, &tv, nullptr);
            }
        });
        return true;
    }

private:
    static int onHotplug(libusb_context*, libusb_device* device, libusb_hotplug_event event, void* self)
    {
        auto* backend = static_cast<LibusbBackend*>(self);
        libusb_device_descriptor raw {};
        libusb_get_device_descriptor(device, &raw);
        if (backend->handler_)
            backend->handler_(event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, raw.idVendor, raw.idProduct, {},
                LibusbDevice::nameOf(device));
        // 0 keeps the callback registered; 1 would remove it.
        return 0;
    }

    libusb_context* context_ = nullptr;
    bool ok_ = false;
    std::mutex lock_;
    HotplugHandler handler_;
    libusb_hotplug_callback_handle callback_ {};
    bool watching_ = false;
    std::atomic<bool> stop_ { false };
    std::thread events_;
};

} // namespace

std::shared_ptr<Backend> makeLibusbBackend()
{
    return std::make_shared<LibusbBackend>();
}

} // namespace platform::usb

#else

namespace platform::usb {

namespace {

// Answers like LibusbBackend without hotplug support: clearing the handler succeeds, installing
// one fails.
class AbsentBackend final : public Backend
{
public:
    bool initialised() override { return false; }
    std::vector<DeviceRef> devices() override { return {}; }
    bool setHotplugHandler(HotplugHandler handler) override { return !handler; }
};

} // namespace

std::shared_ptr<Backend> makeLibusbBackend()
{
    return std::make_shared<AbsentBackend>();
}

} // namespace platform::usb

#endif
