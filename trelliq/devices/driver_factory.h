// What the device list holds for each display found: a factory that names and describes it and
// opens its driver; and the enumeration that finds the displays present now.
#pragma once

#include "trelliq/devices/display_driver.h"
#include "trelliq/devices/driver_media.h"
#include "vork/port/libusb_port.h"

#include <functional>
#include <memory>
#include <vector>

namespace Display {

class NoDriverInfo;

/// One listed display; immutable, always held through std::shared_ptr.
class DriverFactory
{
public:
    virtual ~DriverFactory();
    /// A new driver for the display, or an error and no driver.
    virtual std::tuple<Error, DriverPtr> open() = 0;
    virtual DriverInfoRef driverInfo() const = 0;
    /// Both stand for the same physical display.
    virtual bool isSameDevice(const DriverFactory& other) const = 0;
    /// A real display that can be selected and used.
    virtual bool isDevice() const { return true; }
    virtual vork::String name() const;
    /// The kind text, with ", serial: <n>" when there is a serial number.
    virtual vork::String description() const;
    virtual vork::String serialNumber() const { return {}; }
    /// The name of the themed icon.
    virtual vork::String icon() const;
};

using DriverFactoryPtr = std::shared_ptr<DriverFactory>;
using DriverFactoryList = std::vector<DriverFactoryPtr>;

class DriverFactoryLibUsb final : public DriverFactory
{
public:
    DriverFactoryLibUsb(const vork::LibUsbDevice& device, DriverInfoRef model);
    std::tuple<Error, DriverPtr> open() override;
    DriverInfoRef driverInfo() const override { return model_; }
    bool isSameDevice(const DriverFactory& other) const override;
    vork::String serialNumber() const override { return device_.serial; }

private:
    vork::LibUsbDevice device_;
    DriverInfoRef model_;
};

class DriverFactoryMedia final : public DriverFactory
{
public:
    DriverFactoryMedia(const MediaInfo& info, const vork::String& root, DriverInfoRef model);
    std::tuple<Error, DriverPtr> open() override;
    DriverInfoRef driverInfo() const override { return model_; }
    bool isSameDevice(const DriverFactory& other) const override;
    vork::String serialNumber() const override { return info_.serial; }
    const vork::String& root() const { return root_; }

private:
    MediaInfo info_;
    vork::String root_;
    DriverInfoRef model_;
};

/// The device list's row when no display is connected.
class NoDriverFactory final : public DriverFactory
{
public:
    /// An empty text gives "No Displays Connected", translated.
    explicit NoDriverFactory(const vork::String& text = {});
    std::tuple<Error, DriverPtr> open() override;
    DriverInfoRef driverInfo() const override;
    bool isSameDevice(const DriverFactory& other) const override;
    bool isDevice() const override { return false; }
    vork::String description() const override;

private:
    std::shared_ptr<const NoDriverInfo> info_;
};

class DriverEnumerator
{
public:
    virtual ~DriverEnumerator();
    /// The displays present now, in the order found. May throw (vork::LibUsbEnumException).
    virtual std::shared_ptr<DriverFactoryList> enumerate() = 0;
};

/// USB displays first, then removable drives whose root holds "qel.nfo".
class DefaultDriverEnumerator final : public DriverEnumerator
{
public:
    using Roots = std::function<std::vector<vork::String>()>;
    /// Without roots, the mounted block devices of the mount table are looked at.
    explicit DefaultDriverEnumerator(Roots roots = {});
    std::shared_ptr<DriverFactoryList> enumerate() override;

    /// The mount points of block devices.
    static std::vector<vork::String> mountedDrives();

private:
    Roots roots_;
};

/// The process-wide enumerator (empty until installed).
std::shared_ptr<DriverEnumerator> driverEnumerator();
/// Installs a new DefaultDriverEnumerator (at start-up).
void installDefaultDriverEnumerator();
/// Installs another enumerator (tests).
void installDriverEnumerator(std::shared_ptr<DriverEnumerator> enumerator);

} // namespace Display
