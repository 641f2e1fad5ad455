/*
 * Checks that names of USB device interfaces are split into vendor, product and path, and that
 * arrivals and removals come out as catalogued display models. A simulated bus stands in for the
 * platform backend and is installed before a detector is made, because the detector registers its
 * watch on construction. Events reach the detector by two routes: interface names handed straight
 * to its notifier, and plugging on the bus, which needs the GUI event loop pumped.
 */
#include "trelliq/devices/detector.h"

#include "platform/usb/tests/sim_usb.h"
#include "testing/testsupport.h"
#include "trelliq/devices/driver_info.h"

#include <gtest/gtest.h>

namespace {

using Display::DisplayUsbVendorId;

// Four upper-case hexadecimal digits, as interface names carry the vendor number; a value of 0x1A
// would give 001A.
vork::String vendorText()
{
    return vork::String::Format("%04X", unsigned(DisplayUsbVendorId));
}

TEST(DeviceNotifier, ReadsUsbInterfaceNames)
{
    struct Case
    {
        const char* name;
        vork::String text;
        bool ok;
        std::uint16_t product;
        vork::String path;
    };
    const vork::String v = vendorText();
    const Case cases[] = {
        { "display", "\\\\?\\USB#VID_" + v + "&PID_001D#1234#{a5dcbf10-6530-11d2-901f-00c04fb951ed}", true, 0x001D,
            "USB\\VID_" + v + "&PID_001D\\1234" },
        { "lower case", "\\\\?\\usb#vid_" + v.Lower() + "&pid_0021#1234#{guid}", true, 0x0021,
            "usb\\vid_" + v.Lower() + "&pid_0021\\1234" },
        { "two parts", "\\\\?\\USB#VID_" + v + "&PID_0021", true, 0x0021, "" },
        { "no \\USB", "\\\\?\\HID#VID_" + v + "&PID_0021#1234#{guid}", false, 0, "" },
        { "not hexadecimal", "\\\\?\\USB#VID_" + v + "&PID_00G1#1234#{guid}", false, 0, "" },
        { "cut short", "\\\\?\\USB#VID_" + v + "&PID_00", false, 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint16_t vendor = 0;
        std::uint16_t product = 0;
        vork::String path = "unchanged";
        ASSERT_EQ(vork::DeviceNotifier::parseUsbInterfaceName(c.text, vendor, product, path), c.ok);
        if (c.ok) {
            EXPECT_EQ(vendor, DisplayUsbVendorId);
            EXPECT_EQ(product, c.product);
            EXPECT_EQ(path, c.path);
        }
    }
}

class DetectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bus = std::make_shared<platform::usb::sim::SimBus>();
        platform::usb::installBackend(bus);
    }
    void TearDown() override { platform::usb::installBackend(nullptr); }
    std::shared_ptr<platform::usb::sim::SimBus> bus;
};

TEST_F(DetectorTest, EmitsTheModelOfCataloguedDisplays)
{
    Display::Detector detector;
    EXPECT_EQ(detector.notifier().registrations(), std::set<vork::String> { vork::String() });
    std::vector<vork::String> arrived;
    std::vector<vork::String> removed;
    detector.deviceArrived.connect(nullptr, [&](Display::DriverInfoRef m) { arrived.push_back(m->name); });
    detector.deviceRemoved.connect(nullptr, [&](Display::DriverInfoRef m) { removed.push_back(m->name); });

    const vork::String v = vendorText();
    // Called directly, these emit before returning, so the result is checked without pumping.
    // Product FFFF has no catalogued model and STORAGE is not a USB name, which leaves one arrival
    // of three.
    detector.notifier().deviceInterfaceChanged(true, "\\\\?\\USB#VID_" + v + "&PID_0021#1#{g}");
    detector.notifier().deviceInterfaceChanged(true, "\\\\?\\USB#VID_" + v + "&PID_FFFF#1#{g}");
    detector.notifier().deviceInterfaceChanged(true, "\\\\?\\STORAGE#VID_" + v + "&PID_0021#1#{g}");
    EXPECT_EQ(arrived, std::vector<vork::String> { "Qor Vx-5L" });

    // Through the bus: plugging raises the same events on the GUI thread.
    auto display = std::make_shared<platform::usb::sim::SimDisplay>(DisplayUsbVendorId, 0x001D, "1-4");
    bus->plug(display);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return arrived.size() == 2; }));
    EXPECT_EQ(arrived.back(), vork::String("Qor Vx-7"));
    bus->unplug(display);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return removed.size() == 1; }));
    EXPECT_EQ(removed.back(), vork::String("Qor Vx-7"));
}

// A bus that cannot watch for arrivals.
class DeafBus final : public platform::usb::sim::SimBus
{
public:
    // Accepts an empty handler, which clears the watch, and refuses a real one.
    bool setHotplugHandler(platform::usb::HotplugHandler handler) override { return !handler; }
};

TEST(DetectorFallback, WithoutAWatchEveryClassIsTriedAndNothingBreaks)
{
    platform::usb::installBackend(std::make_shared<DeafBus>());
    {
        // The inner scope destroys the detector while its bus is still installed.
        Display::Detector detector;
        EXPECT_TRUE(detector.notifier().registrations().empty());
    }
    platform::usb::installBackend(nullptr);
}

} // namespace
