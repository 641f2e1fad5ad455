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

TEST(DriverInfoCatalogue, EveryModelAnswersItsRowOfTheTable)
{
    enum : int { Never = -2, Always = -1 };
    struct Row
    {
        const char* name;
        std::uint16_t vendor;
        std::uint16_t product;
        int displayType;
        bool lengthField;
        bool logger;
        int newFormatAbove; // Never, Always, or the firmware number it must exceed
        bool current;
        bool deviceInfo;
        const char* family; // "", "Vx" or "Jz"
    };
    const std::uint16_t v = DisplayUsbVendorId;
    const Row rows[] = {
        { "Legacy Display", 0x03EB, 0x6119, 0, false, false, Never, false, false, "" },
        { "Vx24", v, 0x0001, 1, false, false, Never, false, false, "" },
        { "Vx25", v, 0x0002, 2, false, false, Never, false, false, "" },
        { "Pxr8D", v, 0x0017, 7, true, false, Never, false, false, "" },
        { "Pxr8E", v, 0x0022, 13, true, false, Never, false, false, "" },
        { "Lmk4v2", v, 0x0014, 3, true, false, Never, false, false, "" },
        { "Lmk4", v, 0x000B, 3, false, false, Never, false, false, "" },
        { "Lmk4 Wq", v, 0x0019, 3, true, true, 12, false, true, "" },
        { "Vx34", v, 0x001A, 4, true, true, 1, false, true, "" },
        { "Vx35", v, 0x0015, 5, true, true, 12, false, true, "" },
        { "Lmk4v3", v, 0x001F, 3, true, true, 20, false, true, "" },
        { "Lmk35", v, 0x0032, 18, true, false, Never, true, true, "" },
        { "Brisby Vx1", v, 0x0023, 14, true, false, Never, false, false, "" },
        { "Vx32", v, 0x0024, 9, true, true, Always, false, true, "" },
        { "Szq1", v, 0x0027, 12, true, false, Never, false, true, "" },
        { "Szq2", v, 0x0030, 16, true, false, Never, false, true, "" },
        { "Pbrx1", v, 0x0028, 15, true, false, Never, false, true, "" },
        { "Pbrx4", v, 0x0031, 17, true, false, Never, false, true, "" },
        { "Qor Vx-7", v, 0x001D, 8, true, false, Never, true, false, "Vx" },
        { "Qor Vx-7L", v, 0x001E, 8, true, true, 12, true, true, "Vx" },
        { "Qor Vx-5", v, 0x0020, 8, true, false, Never, true, true, "Vx" },
        { "Qor Vx-5L", v, 0x0021, 8, true, true, 12, true, true, "Vx" },
        { "Qor Vx-7v2", v, 0x0025, 8, true, false, Never, true, true, "Vx" },
        { "Qor Vx-7Lv2", v, 0x0026, 8, true, true, 12, true, true, "Vx" },
        { "Brenlow Jz5", v, 0x002C, 8, true, false, Never, false, true, "Jz" },
        { "Brenlow Jz5L", v, 0x002D, 8, true, true, 12, false, true, "Jz" },
        { "Brenlow Jz7", v, 0x002E, 8, true, false, Never, false, true, "Jz" },
        { "Brenlow Jz7L", v, 0x002F, 8, true, true, 12, false, true, "Jz" },
    };
    const auto& catalogue = Display::driverInfoCatalogue();
    ASSERT_EQ(catalogue.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        const Display::DriverInfoRef& info = catalogue[i];
        EXPECT_EQ(info->name, vork::String(r.name)) << "catalogue order";
        EXPECT_EQ(info->vendorId(), r.vendor);
        EXPECT_EQ(info->productId(), r.product);
        EXPECT_EQ(nameOf(Display::findDriverInfoByVidPid(r.vendor, r.product)), vork::String(r.name));
        EXPECT_EQ(info->displayType(), r.displayType);
        EXPECT_EQ(info->hasSetupLengthField(), r.lengthField);
        EXPECT_EQ(info->hasLogger(), r.logger);
        EXPECT_EQ(info->kindText(), vork::String(r.logger ? "Display Logger" : "Display"));
        EXPECT_EQ(info->selectableAsCurrent(), r.current);
        EXPECT_EQ(info->answersDeviceInfo(), r.deviceInfo);
        Display::DeviceInfo device;
        device.driverInfo = info;
        EXPECT_EQ(device.displayType(), r.displayType) << "a connected display reports its model's type";

        // Old and new logger layout on both sides of the firmware rule, and with no version at all.
        const int edge = r.newFormatAbove >= 0 ? r.newFormatAbove : 12;
        for (int first : { edge - 1, edge, edge + 1, edge + 9 }) {
            if (first < 0)
                continue;
            const std::string firmware = "Firmware" + std::to_string(first) + "X00";
            SCOPED_TRACE(firmware);
            const bool expected = r.newFormatAbove == Always || (r.newFormatAbove >= 0 && first > r.newFormatAbove);
            EXPECT_EQ(info->hasNewLoggerFormat(withFirmware(firmware)), expected);
        }
        EXPECT_EQ(info->hasNewLoggerFormat(withFirmware("Firmware")), r.newFormatAbove == Always);

        const std::string family = r.family;
        const std::vector<vork::String> application = family.empty()
            ? std::vector<vork::String> {}
            : std::vector<vork::String> { vork::String(family + "-"), vork::String(family + "7-") };
        const std::vector<vork::String> applet = family.empty() ? std::vector<vork::String> {}
                                                                : std::vector<vork::String> {
                                                                      vork::String(family + "-OBDII_Applet-"),
                                                                      vork::String(family + "7-OBDII_Applet-"),
                                                                  };
        EXPECT_EQ(info->applicationFirmwarePrefixes(), application);
        EXPECT_EQ(info->appletFirmwarePrefixes(), applet);
        EXPECT_EQ(info->icon(), vork::String("display.48x48.png"));
    }
}

} // namespace
