#include "trelliq/devices/driver_factory.h"

#include "platform/files/mount_table.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/devices/driver_v1.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"

#include <mutex>

namespace Display {

DriverFactory::~DriverFactory() = default;

vork::String DriverFactory::name() const
{
    DriverInfoRef info = driverInfo();
    return info ? info->name : vork::String();
}

vork::String DriverFactory::description() const
{
    DriverInfoRef info = driverInfo();
    const vork::String kind = info ? info->kindText() : vork::String();
    const vork::String serial = serialNumber();
    if (serial.empty())
        return kind;
    return vork::FormatArgs(vork::translate("%0, serial: %1")).arg(kind).arg(serial).str();
}

vork::String DriverFactory::icon() const
{
    DriverInfoRef info = driverInfo();
    return info ? info->icon() : vork::String();
}

// USB

DriverFactoryLibUsb::DriverFactoryLibUsb(const vork::LibUsbDevice& device, DriverInfoRef model)
    : device_(device)
    , model_(std::move(model))
{
}

std::tuple<Error, DriverPtr> DriverFactoryLibUsb::open()
{
    return DriverV1::create(device_, model_);
}

bool DriverFactoryLibUsb::isSameDevice(const DriverFactory& other) const
{
    const auto* usb = dynamic_cast<const DriverFactoryLibUsb*>(&other);
    return usb && usb->device_.path == device_.path && usb->device_.serial == device_.serial
        && usb->device_.vendorId == device_.vendorId && usb->device_.productId == device_.productId;
}

// Removable drives

DriverFactoryMedia::DriverFactoryMedia(const MediaInfo& info, const vork::String& root, DriverInfoRef model)
    : info_(info)
    , root_(root)
    , model_(std::move(model))
{
}

std::tuple<Error, DriverPtr> DriverFactoryMedia::open()
{
    try {
        return DriverMedia::create(info_, root_, model_);
    } catch (const vork::Exception& e) {
        return { Error::failed(e.message()), nullptr };
    }
}

bool DriverFactoryMedia::isSameDevice(const DriverFactory& other) const
{
    const auto* media = dynamic_cast<const DriverFactoryMedia*>(&other);
    return media && media->root_ == root_ && media->info_.version == info_.version && media->info_.serial == info_.serial;
}

// The placeholder

NoDriverFactory::NoDriverFactory(const vork::String& text)
    : info_(std::make_shared<const NoDriverInfo>(text.empty() ? vork::translate("No Displays Connected") : text))
{
}

std::tuple<Error, DriverPtr> NoDriverFactory::open()
{
    return { Error { Failed, {} }, nullptr };
}

DriverInfoRef NoDriverFactory::driverInfo() const
{
    return info_;
}

bool NoDriverFactory::isSameDevice(const DriverFactory& other) const
{
    return dynamic_cast<const NoDriverFactory*>(&other) != nullptr;
}

vork::String NoDriverFactory::description() const
{
    return vork::translate("Connect a display to the system.");
}

// Enumeration

DriverEnumerator::~DriverEnumerator() = default;

DefaultDriverEnumerator::DefaultDriverEnumerator(Roots roots)
    : roots_(roots ? std::move(roots) : Roots(&DefaultDriverEnumerator::mountedDrives))
{
}

std::vector<vork::String> DefaultDriverEnumerator::mountedDrives()
{
    std::vector<vork::String> roots;
    for (const auto& entry : platform::files::mountTable())
        if (entry.device.rfind("/dev/", 0) == 0)
            roots.push_back(vork::String::fromUtf8(entry.point.data(), entry.point.size()));
    return roots;
}

std::shared_ptr<DriverFactoryList> DefaultDriverEnumerator::enumerate()
{
    auto list = std::make_shared<DriverFactoryList>();
    for (const vork::LibUsbDevice& device : vork::LibUsbPort::enumerate(DisplayUsbVendorId))
        if (DriverInfoRef model = findDriverInfoByVidPid(device.vendorId, device.productId))
            list->push_back(std::make_shared<DriverFactoryLibUsb>(device, model));
    for (const vork::String& root : roots_()) {
        const vork::String path = vork::joinPath(root, MediaInfoFile);
        if (!vork::isRegularFile(path))
            continue;
        const MediaInfo info = readMediaInfo(path);
        if (info.model.empty())
            continue;
        if (DriverInfoRef model = findDriverInfoByName(info))
            list->push_back(std::make_shared<DriverFactoryMedia>(info, root, model));
        else
            vork::logging::write(vork::logging::Level::Warning, "Did not find driver for display info file: " + path);
    }
    return list;
}

namespace {

std::mutex& enumeratorLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<DriverEnumerator>& installedEnumerator()
{
    static std::shared_ptr<DriverEnumerator> enumerator;
    return enumerator;
}

} // namespace

std::shared_ptr<DriverEnumerator> driverEnumerator()
{
    std::lock_guard<std::mutex> hold(enumeratorLock());
    return installedEnumerator();
}

void installDefaultDriverEnumerator()
{
    installDriverEnumerator(std::make_shared<DefaultDriverEnumerator>());
}

void installDriverEnumerator(std::shared_ptr<DriverEnumerator> enumerator)
{
    std::shared_ptr<DriverEnumerator> old;
    std::lock_guard<std::mutex> hold(enumeratorLock());
    old.swap(installedEnumerator());
    installedEnumerator() = std::move(enumerator);
}

} // namespace Display
