/*
 * Turns USB arrival and removal notices into signals that carry the catalogue entry for the vendor
 * and product id. A device with no entry raises no signal.
 */
#include "trelliq/devices/detector.h"

#include "trelliq/devices/driver_info.h"

namespace Display {

Detector::Detector()
{
    notifier_.create();
    notifier_.usbArrived.connect(this, &Detector::arrived);
    notifier_.usbRemoved.connect(this, &Detector::removed);
    // The single class GUIDs are registered only as a fallback, when registering for all
    // interfaces at once fails.
    if (!notifier_.registerAllInterfaces()) {
        static const char* const classes[] = { "0100fdd7-be5a-4808-91f5-05002bc60f72",
            "219d0508-57a8-4ff5-97a1-bd86587c6c7e", "4d36e978-e325-11ce-bfc1-08002be10318",
            "86e0d1e0-8089-11d0-9ce4-08003e301f73", "a5dcbf10-6530-11d2-901f-00c04fb951ed",
            "a6782bce-4376-4de2-8096-70aa9e8fed19", "53F5630D-B6BF-11D0-94F2-00A0C91EFB8B" };
        for (const char* guid : classes)
            notifier_.registerInterface(guid);
    }
}

Detector::~Detector()
{
    // Closed here while the signals that arrived and removed emit on still exist.
    notifier_.close();
}

void Detector::arrived(std::uint16_t vendorId, std::uint16_t productId)
{
    if (DriverInfoRef model = findDriverInfoByVidPid(vendorId, productId))
        deviceArrived.emit(model);
}

void Detector::removed(std::uint16_t vendorId, std::uint16_t productId)
{
    if (DriverInfoRef model = findDriverInfoByVidPid(vendorId, productId))
        deviceRemoved.emit(model);
}

} // namespace Display
