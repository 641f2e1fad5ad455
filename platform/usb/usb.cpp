/*
 * Holds the process-wide USB backend behind one mutex and creates the libusb one on first use if
 * none is installed. Callers share ownership, so a replaced backend lives until its last user lets
 * go.
 */
#include "platform/usb/usb.h"

#include <mutex>

namespace platform::usb {

Handle::~Handle() = default;
Device::~Device() = default;
Backend::~Backend() = default;

std::shared_ptr<Backend> makeLibusbBackend();

namespace {

std::mutex& backendLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<Backend>& installed()
{
    static std::shared_ptr<Backend> current;
    return current;
}

} // namespace

std::shared_ptr<Backend> backend()
{
    std::lock_guard<std::mutex> hold(backendLock());
    if (!installed())
        installed() = makeLibusbBackend();
    return installed();
}

void installBackend(std::shared_ptr<Backend> replacement)
{
    // Declared before the guard, so the former backend is released after the mutex is unlocked.
    std::shared_ptr<Backend> old;
    std::lock_guard<std::mutex> hold(backendLock());
    old.swap(installed());
    installed() = std::move(replacement);
}

} // namespace platform::usb
