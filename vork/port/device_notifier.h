// vork::DeviceNotifier: USB device-interface arrivals and removals, raised on the GUI thread as the
// vendor id, product id and instance path read from the interface's name.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <cstdint>
#include <set>

namespace vork {

class DeviceNotifier : public GuardedObject
{
public:
    DeviceNotifier();
    ~DeviceNotifier() override;

    /// Closes any earlier watch; after this the notifier can register.
    void create();
    /// Watches every interface class; false without create, when already registered, or when the
    /// USB layer cannot watch the bus.
    bool registerAllInterfaces();
    /// Watches one interface class (its GUID text); false as registerAllInterfaces.
    bool registerInterface(const String& classGuid);
    /// Stops watching and forgets every registration.
    void close();
    /// The registered classes; the empty text stands for all classes.
    const std::set<String>& registrations() const { return registrations_; }

    /// Handles a device-interface broadcast (GUI thread): a USB interface name raises usbArrived or
    /// usbRemoved; other names nothing.
    void deviceInterfaceChanged(bool arrived, const String& interfaceName);

    /// Reads a USB interface name (\\?\USB#VID_vvvv&PID_pppp#instance#{class}); false when it is not
    /// one. The instance path is "USB\VID_vvvv&PID_pppp\instance" (empty with fewer than three parts).
    static bool parseUsbInterfaceName(
        const String& name, std::uint16_t& vendorId, std::uint16_t& productId, String& instancePath);
    /// The interface name of a USB device, as the system broadcasts it.
    static String usbInterfaceName(std::uint16_t vendorId, std::uint16_t productId, const String& instance);

    Signal<std::uint16_t, std::uint16_t, String> usbArrived;
    Signal<std::uint16_t, std::uint16_t, String> usbRemoved;

private:
    bool watch(const String& key);

    bool created_ = false;
    bool watching_ = false;
    std::set<String> registrations_;
};

} // namespace vork
