// USB device notifier: interface names read into vendor, product and instance path, the signals a
// broadcast raises, and the registration rules.
#include "vork/port/device_notifier.h"

#include "platform/usb/tests/sim_usb.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vork::DeviceNotifier;
using vork::String;

// This is the GUID that usbInterfaceName puts after the last '#', as the check at the end of the
// first test shows. The registration test uses it as an ordinary interface class.
const char* const classGuid = "{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

TEST(DeviceNotifier, UsbInterfaceNames)
{
    // The last three fields are compared only when ok is true, so the zeros and empty paths in the
    // refused rows stand for nothing.
    struct Case
    {
        const char* name;
        String text;
        bool ok;
        std::uint16_t vendor;
        std::uint16_t product;
        const char* path;
    };
    // The first row parses a name that the notifier built itself, so building and parsing have to
    // agree with each other.
    const String made = DeviceNotifier::usbInterfaceName(0x0403, 0x6001, "A1B2");
    const Case cases[] = {
        { "made here", made, true, 0x0403, 0x6001, "USB\\VID_0403&PID_6001\\A1B2" },
        { "decimal digits", "\\\\?\\USB#VID_1234&PID_5678#9#{c}", true, 0x1234, 0x5678, "USB\\VID_1234&PID_5678\\9" },
        { "digit and letter bounds", "\\\\?\\USB#VID_09AF&PID_F0A9#s#{c}", true, 0x09AF, 0xF0A9, "USB\\VID_09AF&PID_F0A9\\s" },
        { "lower case", "\\\\?\\usb#vid_abcd&pid_ef01#sn#{c}", true, 0xABCD, 0xEF01, "usb\\vid_abcd&pid_ef01\\sn" },
        { "lower case bounds", "\\\\?\\USB#VID_af0a&PID_fa0f#s#{c}", true, 0xAF0A, 0xFA0F, "USB\\VID_af0a&PID_fa0f\\s" },
        { "lower letter after f", "\\\\?\\USB#VID_00g0&PID_0001#x#{c}", false, 0, 0, "" },
        { "character before a", "\\\\?\\USB#VID_00`0&PID_0001#x#{c}", false, 0, 0, "" },
        { "no instance", "\\\\?\\USB#VID_FFFF&PID_0000", true, 0xFFFF, 0x0000, "" },
        { "without the prefix", "\\USB#VID_0001&PID_0002#x#{c}", true, 0x0001, 0x0002, "\\USB\\VID_0001&PID_0002\\x" },
        { "product cut short", "\\\\?\\USB#VID_FFFF&PID_000", false, 0, 0, "" },
        { "vendor cut short", "\\\\?\\USB#PID_0001&VID_12", false, 0, 0, "" },
        { "letter after F", "\\\\?\\USB#VID_12G4&PID_0001#x#{c}", false, 0, 0, "" },
        { "character after 9", "\\\\?\\USB#VID_12:4&PID_0001#x#{c}", false, 0, 0, "" },
        { "character before 0", "\\\\?\\USB#VID_/123&PID_0001#x#{c}", false, 0, 0, "" },
        { "character before A", "\\\\?\\USB#VID_0001&PID_@123#x#{c}", false, 0, 0, "" },
        { "blank in the number", "\\\\?\\USB#VID_ 123&PID_0001#x#{c}", false, 0, 0, "" },
        { "another bus", "\\\\?\\HID#VID_0403&PID_6001#x#{c}", false, 0, 0, "" },
        { "no product", "\\\\?\\USB#VID_0403#x#{c}", false, 0, 0, "" },
        { "empty", String(), false, 0, 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects 0x5555 or "kept", so an output that a successful parse left unwritten
        // would show up. After a refusal only the path is checked to be unchanged; nothing is
        // asked of the two numbers.
        std::uint16_t vendor = 0x5555;
        std::uint16_t product = 0x5555;
        String path = "kept";
        ASSERT_EQ(DeviceNotifier::parseUsbInterfaceName(c.text, vendor, product, path), c.ok);
        if (c.ok) {
            EXPECT_EQ(vendor, c.vendor);
            EXPECT_EQ(product, c.product);
            EXPECT_EQ(path, String(c.path));
        } else {
            EXPECT_EQ(path, String("kept"));
        }
    }
    EXPECT_EQ(made, String("\\\\?\\USB#VID_0403&PID_6001#A1B2#") + classGuid);
}

TEST(DeviceNotifier, BroadcastsRaiseArrivalAndRemoval)
{
    struct Event
    {
        bool arrived;
        std::uint16_t vendor;
        std::uint16_t product;
        String path;
    };
    // Declared before the notifier and so destroyed after it, because the connected handlers hold
    // a reference to this vector.
    std::vector<Event> events;
    DeviceNotifier notifier;
    notifier.usbArrived.connect(nullptr, [&](std::uint16_t v, std::uint16_t p, const String& path) {
        events.push_back({ true, v, p, path });
    });
    notifier.usbRemoved.connect(nullptr, [&](std::uint16_t v, std::uint16_t p, const String& path) {
        events.push_back({ false, v, p, path });
    });
    // The small numbers check the padding: 0x0090 and 0x0009 must come out as four digits,
    // PID_0090 and VID_0009, or the name would not parse back.
    notifier.deviceInterfaceChanged(true, DeviceNotifier::usbInterfaceName(0x1A2B, 0x0090, "SN1"));
    notifier.deviceInterfaceChanged(false, DeviceNotifier::usbInterfaceName(0x0009, 0xC0DE, "SN2"));
    // A name from another bus does not parse, so it raises neither signal and the count below
    // stays at two.
    notifier.deviceInterfaceChanged(true, "\\\\?\\HID#VID_0403&PID_6001#x#{c}");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].arrived);
    EXPECT_EQ(events[0].vendor, 0x1A2B);
    EXPECT_EQ(events[0].product, 0x0090);
    EXPECT_EQ(events[0].path, String("USB\\VID_1A2B&PID_0090\\SN1"));
    EXPECT_FALSE(events[1].arrived);
    EXPECT_EQ(events[1].vendor, 0x0009);
    EXPECT_EQ(events[1].product, 0xC0DE);
    EXPECT_EQ(events[1].path, String("USB\\VID_0009&PID_C0DE\\SN2"));
}

TEST(DeviceNotifier, RegistrationRules)
{
    // The backend is set by a free function and not through the notifier, so it would outlast this
    // test. The last line puts null back, and it is reached even after a failed check because the
    // test uses only EXPECT macros.
    platform::usb::installBackend(std::make_shared<platform::usb::sim::SimBus>());
    DeviceNotifier notifier;
    EXPECT_FALSE(notifier.registerAllInterfaces()) << "not created";
    EXPECT_FALSE(notifier.registerInterface(classGuid));
    notifier.create();
    EXPECT_TRUE(notifier.registerAllInterfaces());
    EXPECT_FALSE(notifier.registerAllInterfaces()) << "already registered";
    EXPECT_FALSE(notifier.registerInterface(String())) << "an empty class";
    EXPECT_TRUE(notifier.registerInterface(classGuid));
    EXPECT_FALSE(notifier.registerInterface(classGuid));
    // The registration for all interfaces is held under the empty string, next to the one under
    // the class GUID. The refused calls above have added nothing.
    EXPECT_EQ(notifier.registrations(), (std::set<String> { String(), String(classGuid) }));
    // Closing drops both registrations and brings back the state before create(), in which
    // registering is refused.
    notifier.close();
    EXPECT_TRUE(notifier.registrations().empty());
    EXPECT_FALSE(notifier.registerAllInterfaces()) << "closed";
    notifier.create();
    EXPECT_TRUE(notifier.registerInterface(classGuid));
    notifier.create(); // starts afresh
    EXPECT_TRUE(notifier.registrations().empty());
    notifier.close();
    platform::usb::installBackend(nullptr);
}

} // namespace
