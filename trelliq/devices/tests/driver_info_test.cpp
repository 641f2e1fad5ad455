#include "trelliq/devices/driver_info.h"

#include "trelliq/devices/driver_media.h"

#include <gtest/gtest.h>

namespace {

using Display::DisplayUsbVendorId;

Display::DeviceInfo withFirmware(const std::string& firmware)
{
    Display::DeviceInfo info;
    info.firmware = firmware;
    return info;
}

vork::String nameOf(const Display::DriverInfoRef& info)
{
    return info ? info->name : vork::String("(none)");
}

TEST(DriverInfoCatalogue, LookUpByUsbId)
{
    struct Case
    {
        const char* name;
        std::uint16_t vendor;
        std::uint16_t product;
        const char* expected;
    };
    const Case cases[] = {
        { "Vx-7", DisplayUsbVendorId, 0x001D, "Qor Vx-7" },
        { "Vx-5L", DisplayUsbVendorId, 0x0021, "Qor Vx-5L" },
        { "legacy", 0x03EB, 0x6119, "Legacy Display" },
        { "class name differs from name", DisplayUsbVendorId, 0x0014, "Lmk4v2" },
        { "placeholder id", DisplayUsbVendorId, 0x0000, "(none)" },
        { "legacy product, our vendor", DisplayUsbVendorId, 0x6119, "(none)" },
        { "unknown product", DisplayUsbVendorId, 0xFFFF, "(none)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameOf(Display::findDriverInfoByUsbId(Display::usbId(c.vendor, c.product))), vork::String(c.expected));
        EXPECT_EQ(nameOf(Display::findDriverInfoByVidPid(c.vendor, c.product)), vork::String(c.expected));
    }
}

TEST(DriverInfoCatalogue, HasTwentyEightModelsWithTheTableDisplayTypes)
{
    const auto& catalogue = Display::driverInfoCatalogue();
    ASSERT_EQ(catalogue.size(), 28u);
    EXPECT_EQ(&catalogue, &Display::driverInfoCatalogue());
    EXPECT_EQ(catalogue.front()->name, vork::String("Legacy Display"));
    EXPECT_EQ(catalogue.back()->name, vork::String("Brenlow Jz7L"));
    std::set<int> types;
    for (const auto& info : catalogue)
        types.insert(info->displayType());
    EXPECT_EQ(types, (std::set<int> { 0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18 }));
}

TEST(DriverInfoCatalogue, LookUpByNameIsExact)
{
    const char* names[][2] = { { "Qor Vx-7", "Qor Vx-7" }, { "Qor Vx-7 ", "(none)" }, { "qor vx-7", "(none)" },
        { "", "(none)" } };
    for (const auto& row : names) {
        SCOPED_TRACE(row[0]);
        Display::MediaInfo info;
        info.model = row[0];
        EXPECT_EQ(nameOf(Display::findDriverInfoByName(info)), vork::String(row[1]));
    }
}

TEST(DriverInfoCatalogue, NewLoggerFormatFollowsTheFirmwareVersion)
{
    struct Case
    {
        const char* model;
        const char* firmware;
        bool expected;
    };
    const Case cases[] = {
        { "Qor Vx-7L", "Firmware12X00", false },
        { "Qor Vx-7L", "Firmware13X00", true },
        { "Qor Vx-7L", "Firmware", false },
        { "Lmk4v3", "Firmware20.00", false },
        { "Lmk4v3", "Firmware21.00", true },
        { "Vx32", "Firmware", true },
        { "Vx32", "Firmware01X00", true },
        { "Qor Vx-7", "Firmware99X00", false },
        { "Vx34", "Firmware2X0", true },
        { "Vx34", "Firmware1X0", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.firmware);
        Display::MediaInfo byName;
        byName.model = c.model;
        auto info = Display::findDriverInfoByName(byName);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->hasNewLoggerFormat(withFirmware(c.firmware)), c.expected);
    }
}

TEST(DriverInfoCatalogue, KindTextsPrefixesAndFlags)
{
    auto byName = [](const char* name) {
        Display::MediaInfo info;
        info.model = name;
        return Display::findDriverInfoByName(info);
    };
    EXPECT_EQ(byName("Vx34")->kindText(), vork::String("Display Logger"));
    EXPECT_EQ(byName("Vx24")->kindText(), vork::String("Display"));
    EXPECT_EQ(byName("Brenlow Jz7")->appletFirmwarePrefixes(),
        (std::vector<vork::String> { "Jz-OBDII_Applet-", "Jz7-OBDII_Applet-" }));
    EXPECT_EQ(byName("Qor Vx-5")->applicationFirmwarePrefixes(), (std::vector<vork::String> { "Vx-", "Vx7-" }));
    EXPECT_TRUE(byName("Vx35")->appletFirmwarePrefixes().empty());
    EXPECT_TRUE(byName("Qor Vx-7")->selectableAsCurrent());
    EXPECT_FALSE(byName("Qor Vx-7")->answersDeviceInfo());
    EXPECT_FALSE(byName("Brenlow Jz5")->selectableAsCurrent());
    EXPECT_TRUE(byName("Lmk35")->selectableAsCurrent());
    EXPECT_FALSE(byName("Szq1")->selectableAsCurrent());
    EXPECT_TRUE(byName("Szq1")->answersDeviceInfo());
    EXPECT_FALSE(byName("Lmk4")->hasSetupLengthField());
    EXPECT_TRUE(byName("Lmk4v2")->hasSetupLengthField());
    EXPECT_EQ(byName("Qor Vx-7")->icon(), vork::String("display.48x48.png"));

    Display::NoDriverInfo none("No Displays Connected");
    EXPECT_TRUE(none.kindText().empty());
    EXPECT_EQ(none.icon(), vork::String("warning.48x48.png"));
    EXPECT_EQ(none.vendorId(), DisplayUsbVendorId);
    EXPECT_EQ(none.productId(), 0);
    EXPECT_FALSE(Display::findDriverInfoByUsbId(none.id));
}

TEST(FirmwareFile, FromPath)
{
    struct Case
    {
        const char* name;
        const char* path;
        const char* fileName;
        const char* text;
        int first;
        char letter;
        int second;
    };
    const Case cases[] = {
        { "application", "/fw/Vx7-Application_1X200.bin", "Vx7-Application", "1X200", 1, 'X', 200 },
        { "capital extension", "/fw/Vx7-Application_1X200.BIN", "", "", 0, 0, 0 },
        { "further extension", "/fw/Vx7-Application_1X200.bin.old", "", "", 0, 0, 0 },
        { "short name", "/firmware/a.bin", "a.bin", "", 0, 0, 0 },
        { "digits only", "/firmware/12345.bin", "", "", -1, 0, -1 },
        { "short path", "a.bin", "", "", 0, 0, 0 },
        { "ends in z", "/fw/Appz_1X200.bin", "Appz", "1X200", 1, 'X', 200 },
        { "ends in a", "/fw/Appa_1X200.bin", "Appa", "1X200", 1, 'X', 200 },
        { "ends in Z", "/fw/AppZ_1X200.bin", "AppZ", "1X200", 1, 'X', 200 },
        { "ends in A", "/fw/AppA_1X200.bin", "AppA", "1X200", 1, 'X', 200 },
        { "ends in 9", "/fw/App9_1X200.bin", "App9", "1X200", 1, 'X', 200 },
        { "ends in 0", "/fw/App0_1X200.bin", "App0", "1X200", 1, 'X', 200 },
        { "signs beside the letters and digits go", "/fw/App{`[@:_1X200.bin", "App", "1X200", 1, 'X', 200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = Display::FirmwareFile::fromPath(c.path);
        EXPECT_EQ(file.path, vork::String(c.path));
        EXPECT_EQ(file.name, c.fileName);
        EXPECT_EQ(file.version.text, c.text);
        EXPECT_EQ(file.version.first, c.first);
        EXPECT_EQ(file.version.separator, c.letter);
        EXPECT_EQ(file.version.second, c.second);
    }
}

TEST(DisplayVariant, ParseAndOrder)
{
    struct Case
    {
        const char* text;
        bool ok;
        int first;
        char letter;
        int second;
    };
    const Case cases[] = {
        { "1X200", true, 1, 'X', 200 },
        { "v1.23", true, 1, '.', 23 },
        { "12X00", true, 12, 'X', 0 },
        { "1X", false, -1, 0, -1 },
        { "1X2a", false, -1, 0, -1 },
        { "abc", false, -1, 0, -1 },
        { "", false, -1, 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DisplayVariant v;
        EXPECT_EQ(v.parse(c.text), c.ok);
        EXPECT_EQ(v.first, c.first);
        EXPECT_EQ(v.second, c.second);
        EXPECT_EQ(v.separator, c.letter);
        EXPECT_EQ(v.text, c.ok ? c.text : "");
    }
    DisplayVariant a, b, bad;
    a.parse("1X200");
    b.parse("2X100");
    bad.parse("x");
    EXPECT_TRUE(DisplayVariant::less(a, b));
    EXPECT_FALSE(DisplayVariant::less(b, a));
    EXPECT_TRUE(DisplayVariant::less(bad, a));
}

} // namespace
