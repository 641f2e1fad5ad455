// The display models the program knows (Display::DriverInfo and the catalogue) and the parsed
// name of a firmware image file (Display::FirmwareFile).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "trelliq/devices/display_driver.h"
#include "trelliq/devices/display_variant.h"
#include "vork/base/string.h"

namespace Display {

/// The USB vendor id every catalogued display model shares.
inline constexpr std::uint16_t DisplayUsbVendorId = 0x2F4B;

/// The USB id of a model: product id in the high 16 bits, vendor id in the low 16 bits.
constexpr std::uint32_t usbId(std::uint16_t vendorId, std::uint16_t productId)
{
    return std::uint32_t(productId) << 16 | vendorId;
}

/// An immutable description of one display model; shared by every driver, record and row that
/// refers to it. Any thread.
class DriverInfo
{
public:
    DriverInfo(const vork::String& name, std::uint32_t id)
        : id(id)
        , name(name)
    {
    }
    DriverInfo(const DriverInfo&) = delete;
    DriverInfo& operator=(const DriverInfo&) = delete;
    virtual ~DriverInfo();

    virtual bool hasSetupLengthField() const = 0;
    virtual bool hasLogger() const = 0;
    virtual bool hasNewLoggerFormat(const DeviceInfo& info) const = 0;
    virtual bool selectableAsCurrent() const = 0;
    virtual std::vector<vork::String> applicationFirmwarePrefixes() const = 0;
    virtual std::vector<vork::String> appletFirmwarePrefixes() const = 0;
    virtual bool answersDeviceInfo() const = 0;
    virtual std::int16_t displayType() const = 0;
    /// "Display Logger" or "Display", translated.
    virtual vork::String kindText() const;
    /// The name of the model's themed icon.
    virtual vork::String icon() const;

    std::uint16_t vendorId() const { return std::uint16_t(id & 0xFFFF); }
    std::uint16_t productId() const { return std::uint16_t(id >> 16); }

    const std::uint32_t id;
    const vork::String name;
};

/// What the device list shows when no display is connected: no real model.
class NoDriverInfo final : public DriverInfo
{
public:
    explicit NoDriverInfo(const vork::String& name);
    bool hasSetupLengthField() const override { return false; }
    bool hasLogger() const override { return false; }
    bool hasNewLoggerFormat(const DeviceInfo&) const override { return false; }
    bool selectableAsCurrent() const override { return false; }
    std::vector<vork::String> applicationFirmwarePrefixes() const override { return {}; }
    std::vector<vork::String> appletFirmwarePrefixes() const override { return {}; }
    bool answersDeviceInfo() const override { return false; }
    std::int16_t displayType() const override { return 0; }
    vork::String kindText() const override { return {}; }
    vork::String icon() const override;
};

/// Every model, in catalogue order; built on first use (any thread) and kept to process exit.
const std::vector<DriverInfoRef>& driverInfoCatalogue();
/// The first model with the vendor and product id of a USB id; empty when none.
DriverInfoRef findDriverInfoByUsbId(std::uint32_t id);
DriverInfoRef findDriverInfoByVidPid(std::uint16_t vendorId, std::uint16_t productId);

struct MediaInfo;
/// The first model whose name equals the record's model line exactly; empty when none.
DriverInfoRef findDriverInfoByName(const MediaInfo& info);

/// A firmware image file, described by its name: <name>_<version>.bin.
struct FirmwareFile
{
    std::string name;
    DisplayVariant version;
    vork::String path;

    /// Name and version from a path whose extension is exactly "bin"; any other path keeps both
    /// empty. Never fails.
    static FirmwareFile fromPath(const vork::String& path);
};

} // namespace Display
