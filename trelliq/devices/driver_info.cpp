#include "trelliq/devices/driver_info.h"

#include "trelliq/devices/driver_media.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"

namespace Display {

DriverInfo::~DriverInfo() = default;

std::int16_t DeviceInfo::displayType() const
{
    return driverInfo ? driverInfo->displayType() : 0;
}

vork::String DriverInfo::kindText() const
{
    return hasLogger() ? vork::translate("Display Logger") : vork::translate("Display");
}

vork::String DriverInfo::icon() const
{
    return "display.48x48.png";
}

NoDriverInfo::NoDriverInfo(const vork::String& name)
    : DriverInfo(name, usbId(DisplayUsbVendorId, 0))
{
}

vork::String NoDriverInfo::icon() const
{
    return "warning.48x48.png";
}

namespace DriverInfoImpl {

// Answers of hasNewLoggerFormat: a constant, or whether the firmware's first number is above n.
enum : int { NewFormatNever = -2, NewFormatAlways = -1 };

bool newFormat(int rule, const DeviceInfo& info)
{
    if (rule == NewFormatNever || rule == NewFormatAlways)
        return rule == NewFormatAlways;
    return info.firmwareVersion().first > rule;
}

class Qor_Vx_DriverInfo : public DriverInfo
{
public:
    using DriverInfo::DriverInfo;
    bool hasSetupLengthField() const override { return true; }
    bool selectableAsCurrent() const override { return true; }
    std::vector<vork::String> applicationFirmwarePrefixes() const override { return { "Vx-", "Vx7-" }; }
    std::vector<vork::String> appletFirmwarePrefixes() const override
    {
        return { "Vx-OBDII_Applet-", "Vx7-OBDII_Applet-" };
    }
    std::int16_t displayType() const override { return 8; }
};

class Brenlow_Jz_DriverInfo : public DriverInfo
{
public:
    using DriverInfo::DriverInfo;
    bool hasSetupLengthField() const override { return true; }
    bool selectableAsCurrent() const override { return false; }
    std::vector<vork::String> applicationFirmwarePrefixes() const override { return { "Jz-", "Jz7-" }; }
    std::vector<vork::String> appletFirmwarePrefixes() const override
    {
        return { "Jz-OBDII_Applet-", "Jz7-OBDII_Applet-" };
    }
    std::int16_t displayType() const override { return 8; }
};

class FerrandDriverInfo : public DriverInfo
{
public:
    using DriverInfo::DriverInfo;
    bool selectableAsCurrent() const override { return false; }
};

// A model of no family: every answer its own, no firmware handled by name.
#define QOR_PLAIN_MODEL(Class, Base, lengthField, logger, newFormatRule, current, deviceInfo, type)            \
    class Class final : public Base                                                                          \
    {                                                                                                        \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        bool hasSetupLengthField() const override { return lengthField; }                                    \
        bool hasLogger() const override { return logger; }                                                   \
        bool hasNewLoggerFormat(const DeviceInfo& info) const override { return newFormat(newFormatRule, info); } \
        bool selectableAsCurrent() const override { return current; }                                       \
        std::vector<vork::String> applicationFirmwarePrefixes() const override { return {}; }                \
        std::vector<vork::String> appletFirmwarePrefixes() const override { return {}; }                     \
        bool answersDeviceInfo() const override { return deviceInfo; }                                       \
        std::int16_t displayType() const override { return type; }                                           \
    }

// A model of a family: the family answers the length field, current, prefixes and display type.
#define QOR_FAMILY_MODEL(Class, Base, logger, newFormatRule, deviceInfo)                                     \
    class Class final : public Base                                                                          \
    {                                                                                                        \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        bool hasLogger() const override { return logger; }                                                   \
        bool hasNewLoggerFormat(const DeviceInfo& info) const override { return newFormat(newFormatRule, info); } \
        bool answersDeviceInfo() const override { return deviceInfo; }                                       \
    }

constexpr int F = NewFormatNever;
constexpr int T = NewFormatAlways;

QOR_PLAIN_MODEL(Legacy, DriverInfo, false, false, F, false, false, 0);
QOR_PLAIN_MODEL(Vx24, DriverInfo, false, false, F, false, false, 1);
QOR_PLAIN_MODEL(Vx25, DriverInfo, false, false, F, false, false, 2);
QOR_PLAIN_MODEL(Pxr8D, DriverInfo, true, false, F, false, false, 7);
QOR_PLAIN_MODEL(Pxr8E, DriverInfo, true, false, F, false, false, 13);
QOR_PLAIN_MODEL(Lmk5, DriverInfo, true, false, F, false, false, 3);
QOR_PLAIN_MODEL(Lmk4, DriverInfo, false, false, F, false, false, 3);
QOR_PLAIN_MODEL(Lmk4_Wq, DriverInfo, true, true, 12, false, true, 3);
QOR_PLAIN_MODEL(Vx34, DriverInfo, true, true, 1, false, true, 4);
QOR_PLAIN_MODEL(Vx35, DriverInfo, true, true, 12, false, true, 5);
QOR_PLAIN_MODEL(Lmk4v3, DriverInfo, true, true, 20, false, true, 3);
QOR_PLAIN_MODEL(Lmk35, DriverInfo, true, false, F, true, true, 18);
QOR_PLAIN_MODEL(Brisby_Vx1, DriverInfo, true, false, F, false, false, 14);
QOR_PLAIN_MODEL(Vx32, DriverInfo, true, true, T, false, true, 9);
QOR_PLAIN_MODEL(Szq1, FerrandDriverInfo, true, false, F, false, true, 12);
QOR_PLAIN_MODEL(Szq2, FerrandDriverInfo, true, false, F, false, true, 16);
QOR_PLAIN_MODEL(Pbrx1_FULL, FerrandDriverInfo, true, false, F, false, true, 15);
QOR_PLAIN_MODEL(Pbrx4, FerrandDriverInfo, true, false, F, false, true, 17);
QOR_FAMILY_MODEL(Qor_Vx7, Qor_Vx_DriverInfo, false, F, false);
QOR_FAMILY_MODEL(Qor_Vx7L, Qor_Vx_DriverInfo, true, 12, true);
QOR_FAMILY_MODEL(Qor_Vx5, Qor_Vx_DriverInfo, false, F, true);
QOR_FAMILY_MODEL(Qor_Vx5L, Qor_Vx_DriverInfo, true, 12, true);
QOR_FAMILY_MODEL(Qor_Vx7v2, Qor_Vx_DriverInfo, false, F, true);
QOR_FAMILY_MODEL(Qor_Vx7Lv2, Qor_Vx_DriverInfo, true, 12, true);
QOR_FAMILY_MODEL(Brenlow_Jz5, Brenlow_Jz_DriverInfo, false, F, true);
QOR_FAMILY_MODEL(Brenlow_Jz5L, Brenlow_Jz_DriverInfo, true, 12, true);
QOR_FAMILY_MODEL(Brenlow_Jz7, Brenlow_Jz_DriverInfo, false, F, true);
QOR_FAMILY_MODEL(Brenlow_Jz7L, Brenlow_Jz_DriverInfo, true, 12, true);

#undef QOR_PLAIN_MODEL
#undef QOR_FAMILY_MODEL

} // namespace DriverInfoImpl

const std::vector<DriverInfoRef>& driverInfoCatalogue()
{
    static const std::vector<DriverInfoRef> catalogue = [] {
        using namespace DriverInfoImpl;
        std::vector<DriverInfoRef> list;
        auto add = [&list]<class M>(const char* name, std::uint16_t vendor, std::uint16_t product) {
            list.push_back(std::make_shared<const M>(vork::String(name), usbId(vendor, product)));
        };
        const std::uint16_t v = DisplayUsbVendorId;
        add.template operator()<Legacy>("Legacy Display", 0x03EB, 0x6119);
        add.template operator()<Vx24>("Vx24", v, 0x0001);
        add.template operator()<Vx25>("Vx25", v, 0x0002);
        add.template operator()<Pxr8D>("Pxr8D", v, 0x0017);
        add.template operator()<Pxr8E>("Pxr8E", v, 0x0022);
        add.template operator()<Lmk5>("Lmk4v2", v, 0x0014);
        add.template operator()<Lmk4>("Lmk4", v, 0x000B);
        add.template operator()<Lmk4_Wq>("Lmk4 Wq", v, 0x0019);
        add.template operator()<Vx34>("Vx34", v, 0x001A);
        add.template operator()<Vx35>("Vx35", v, 0x0015);
        add.template operator()<Lmk4v3>("Lmk4v3", v, 0x001F);
        add.template operator()<Lmk35>("Lmk35", v, 0x0032);
        add.template operator()<Brisby_Vx1>("Brisby Vx1", v, 0x0023);
        add.template operator()<Vx32>("Vx32", v, 0x0024);
        add.template operator()<Szq1>("Szq1", v, 0x0027);
        add.template operator()<Szq2>("Szq2", v, 0x0030);
        add.template operator()<Pbrx1_FULL>("Pbrx1", v, 0x0028);
        add.template operator()<Pbrx4>("Pbrx4", v, 0x0031);
        add.template operator()<Qor_Vx7>("Qor Vx-7", v, 0x001D);
        add.template operator()<Qor_Vx7L>("Qor Vx-7L", v, 0x001E);
        add.template operator()<Qor_Vx5>("Qor Vx-5", v, 0x0020);
        add.template operator()<Qor_Vx5L>("Qor Vx-5L", v, 0x0021);
        add.template operator()<Qor_Vx7v2>("Qor Vx-7v2", v, 0x0025);
        add.template operator()<Qor_Vx7Lv2>("Qor Vx-7Lv2", v, 0x0026);
        add.template operator()<Brenlow_Jz5>("Brenlow Jz5", v, 0x002C);
        add.template operator()<Brenlow_Jz5L>("Brenlow Jz5L", v, 0x002D);
        add.template operator()<Brenlow_Jz7>("Brenlow Jz7", v, 0x002E);
        add.template operator()<Brenlow_Jz7L>("Brenlow Jz7L", v, 0x002F);
        return list;
    }();
    return catalogue;
}

DriverInfoRef findDriverInfoByUsbId(std::uint32_t id)
{
    for (const DriverInfoRef& info : driverInfoCatalogue())
        if (info->id == id)
            return info;
    return {};
}

DriverInfoRef findDriverInfoByVidPid(std::uint16_t vendorId, std::uint16_t productId)
{
    return findDriverInfoByUsbId(usbId(vendorId, productId));
}

DriverInfoRef findDriverInfoByName(const MediaInfo& info)
{
    for (const DriverInfoRef& model : driverInfoCatalogue())
        if (model->name == info.model)
            return model;
    return {};
}

FirmwareFile FirmwareFile::fromPath(const vork::String& path)
{
    FirmwareFile file;
    file.path = path;
    if (path.length() <= 8 || vork::extensionWithoutDot(path) != vork::String("bin"))
        return file;
    const std::string fileName = vork::toNarrow(vork::fileNameOf(path));
    std::string versionText;
    if (fileName.size() >= 9)
        versionText = fileName.substr(fileName.size() - 9, 5);
    std::string name = fileName.size() < 9 ? fileName : fileName.substr(0, fileName.size() - 9);
    auto alnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    while (!name.empty() && !alnum(name.back()))
        name.pop_back();
    file.name = name;
    if (!versionText.empty())
        file.version.parse(versionText);
    return file;
}

} // namespace Display
