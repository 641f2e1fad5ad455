// Display::Detector: raises the model of every catalogued USB display that arrives or leaves.
#pragma once

#include "trelliq/devices/display_driver.h"
#include "vork/port/device_notifier.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

namespace Display {

/// GUI thread only; the signals are emitted on it.
class Detector : public vork::GuardedObject
{
public:
    Detector();
    ~Detector() override;

    vork::Signal<DriverInfoRef> deviceArrived;
    vork::Signal<DriverInfoRef> deviceRemoved;

    vork::DeviceNotifier& notifier() { return notifier_; }

private:
    void arrived(std::uint16_t vendorId, std::uint16_t productId);
    void removed(std::uint16_t vendorId, std::uint16_t productId);

    vork::DeviceNotifier notifier_;
};

} // namespace Display
