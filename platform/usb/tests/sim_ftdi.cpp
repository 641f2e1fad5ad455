/*
 * Stands in for FTDI converters in tests, without hardware. SimFtdi lists and opens the entries of
 * devices, and a handle works straight on the shared SimFtdiDevice, so a test can feed toRead and
 * look at written and calls while the handle is open or after it is gone. Handle methods log a
 * name through call() and answer -1 when that name is in failing; the line settings passed in are
 * not kept.
 */
#include "platform/usb/tests/sim_ftdi.h"

#include <algorithm>

namespace platform::usb::sim {

namespace {

class SimFtdiHandle final : public FtdiHandle
{
public:
    explicit SimFtdiHandle(std::shared_ptr<SimFtdiDevice> device)
        : d_(std::move(device))
    {
        d_->open = true;
    }
    ~SimFtdiHandle() override { d_->open = false; }

    int read(std::uint8_t* data, std::uint32_t count, std::uint32_t& got) override
    {
        got = 0;
        if (call("read"))
            return -1;
        // Gives what is there: 10 bytes waiting and count 4 leave 6 for the next read; an empty
        // queue gives got 0 and success.
        got = std::min<std::uint32_t>(count, std::uint32_t(d_->toRead.size()));
        std::copy(d_->toRead.begin(), d_->toRead.begin() + got, data);
        d_->toRead.erase(d_->toRead.begin(), d_->toRead.begin() + got);
        return 0;
    }
    int write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override
    {
        written = 0;
        if (call("write"))
            return -1;
        // A writeLimit of 0 means no limit. With 3, a write of 8 bytes stores the first 3 and
        // still succeeds, which lets a test force partial writes.
        written = d_->writeLimit ? std::min(count, d_->writeLimit) : count;
        d_->written.insert(d_->written.end(), data, data + written);
        return 0;
    }
    int queueStatus(std::uint32_t& waiting) override
    {
        // Filled in before the call is logged, so the count is reported even when the status is
        // -1.
        waiting = std::uint32_t(d_->toRead.size());
        return call("queueStatus");
    }
    int deviceStatus(std::uint32_t& waiting) override
    {
        waiting = std::uint32_t(d_->toRead.size());
        return call("deviceStatus");
    }
    int purgeReceive() override
    {
        d_->toRead.clear();
        return call("purgeReceive");
    }
    int setTransferSizes(std::uint32_t, std::uint32_t) override { return call("setTransferSizes"); }
    int setDataCharacteristics(const FtdiLineSettings&) override { return call("setDataCharacteristics"); }
    int setBaudRate(std::uint32_t) override { return call("setBaudRate"); }
    int setFlowControl(int) override { return call("setFlowControl"); }
    int setTimeouts(std::uint32_t, std::uint32_t) override { return call("setTimeouts"); }
    int setLatencyTimer(std::uint8_t) override { return call("setLatencyTimer"); }
    int modemStatus(std::uint32_t& bits) override
    {
        bits = d_->modemBits;
        return call("modemStatus");
    }
    // On and off have their own names, so a test can check or fail one alone.
    int setDtr(bool on) override { return call(on ? "setDtr" : "clearDtr"); }
    int setRts(bool on) override { return call(on ? "setRts" : "clearRts"); }
    int setBreak(bool on) override { return call(on ? "setBreak" : "clearBreak"); }
    int readEepromIds(std::uint16_t& vendorId, std::uint16_t& productId) override
    {
        if (call("readEeprom"))
            return -1;
        vendorId = d_->eepromVendor;
        productId = d_->eepromProduct;
        return 0;
    }

private:
    // Logs the call; -1 when the test made it fail.
    int call(const char* name)
    {
        // Logged first, so that failed calls show up too.
        d_->calls.push_back(name);
        return d_->failing.count(name) ? -1 : 0;
    }

    std::shared_ptr<SimFtdiDevice> d_;
};

} // namespace

int SimFtdi::deviceList(std::vector<FtdiListEntry>& list)
{
    list.clear();
    if (listFails)
        return -1;
    for (const auto& d : devices)
        list.push_back(d->entry);
    return 0;
}

std::unique_ptr<FtdiHandle> SimFtdi::open(int index)
{
    // The checks run left to right, so openFails is read for a valid index alone.
    if (index < 0 || std::size_t(index) >= devices.size() || devices[std::size_t(index)]->openFails)
        return nullptr;
    return std::make_unique<SimFtdiHandle>(devices[std::size_t(index)]);
}

} // namespace platform::usb::sim
