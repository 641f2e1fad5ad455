#include "vork/port/device_notifier.h"

#include "platform/usb/usb.h"
#include "vork/thread/delegate_server.h"

namespace vork {

namespace {

bool hexNumber(const String& text, std::uint16_t& out)
{
    if (text.length() != 4)
        return false;
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const wchar_t c = wchar_t(text[i].GetValue());
        int digit = -1;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        if (digit < 0)
            return false;
        value = value * 16 + unsigned(digit);
    }
    out = std::uint16_t(value);
    return true;
}

} // namespace

DeviceNotifier::DeviceNotifier() = default;

DeviceNotifier::~DeviceNotifier()
{
    close();
}

void DeviceNotifier::create()
{
    close();
    created_ = true;
}

bool DeviceNotifier::watch(const String& key)
{
    if (!created_ || registrations_.count(key))
        return false;
    if (!watching_) {
        GuardedPtr<DeviceNotifier> self(this);
        const bool ok = platform::usb::backend()->setHotplugHandler(
            [self](bool arrived, std::uint16_t vendorId, std::uint16_t productId, const std::string& serial,
                const std::string& fileName) {
                const std::string& instance = serial.empty() ? fileName : serial;
                const String name = usbInterfaceName(vendorId, productId, String::fromUtf8(instance.data(), instance.size()));
                MessageDelegateServer::instance().post(makeMessageDelegate([self, arrived, name] {
                    if (DeviceNotifier* notifier = self.get())
                        notifier->deviceInterfaceChanged(arrived, name);
                }));
            });
        if (!ok)
            return false;
        watching_ = true;
    }
    registrations_.insert(key);
    return true;
}

bool DeviceNotifier::registerAllInterfaces()
{
    return watch(String());
}

bool DeviceNotifier::registerInterface(const String& classGuid)
{
    return !classGuid.empty() && watch(classGuid);
}

void DeviceNotifier::close()
{
    if (watching_)
        platform::usb::backend()->setHotplugHandler({});
    watching_ = false;
    created_ = false;
    registrations_.clear();
}

String DeviceNotifier::usbInterfaceName(std::uint16_t vendorId, std::uint16_t productId, const String& instance)
{
    return String::Format("\\\\?\\USB#VID_%04X&PID_%04X#", unsigned(vendorId), unsigned(productId)) + instance
        + "#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
}

bool DeviceNotifier::parseUsbInterfaceName(
    const String& name, std::uint16_t& vendorId, std::uint16_t& productId, String& instancePath)
{
    const String upper = String(name).Upper();
    const std::size_t usb = upper.find("\\USB");
    const std::size_t vid = upper.find("VID_");
    const std::size_t pid = upper.find("PID_");
    if (usb == String::npos || vid == String::npos || pid == String::npos)
        return false;
    if (upper.length() < vid + 8 || upper.length() < pid + 8)
        return false;
    if (!hexNumber(upper.mid(vid + 4, 4), vendorId) || !hexNumber(upper.mid(pid + 4, 4), productId))
        return false;
    instancePath.clear();
    std::list<String> parts;
    splitString(parts, name, L'#', true);
    if (parts.size() >= 3) {
        auto it = parts.begin();
        String first = *it++;
        const std::size_t start = first.find("?\\");
        first = start == String::npos ? first : first.mid(start + 2);
        const String second = *it++;
        instancePath = first + "\\" + second + "\\" + *it;
    }
    return true;
}

void DeviceNotifier::deviceInterfaceChanged(bool arrived, const String& interfaceName)
{
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    String path;
    if (!parseUsbInterfaceName(interfaceName, vendorId, productId, path))
        return;
    (arrived ? usbArrived : usbRemoved).emit(vendorId, productId, path);
}

} // namespace vork
