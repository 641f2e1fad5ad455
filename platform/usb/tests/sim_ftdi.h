// A simulated FTDI library for tests: converters that log every call, take writes, hand out queued
// reads and refuse the calls a test names.
#pragma once

#include "platform/usb/ftdi.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace platform::usb::sim {

struct SimFtdiDevice
{
    FtdiListEntry entry;
    bool openFails = false;
    std::set<std::string> failing; ///< names of the calls that fail ("setBaudRate", ...)
    std::vector<std::string> calls;
    std::vector<std::uint8_t> written;
    std::deque<std::uint8_t> toRead;
    std::uint32_t writeLimit = 0; ///< a write takes at most this many bytes; 0 for all
    std::uint32_t modemBits = 0;
    std::uint16_t eepromVendor = 0x0403;
    std::uint16_t eepromProduct = 0x6001;
    bool open = false;
};

class SimFtdi final : public FtdiLibrary
{
public:
    bool present() override { return installed; }
    int deviceList(std::vector<FtdiListEntry>& list) override;
    std::unique_ptr<FtdiHandle> open(int index) override;

    bool installed = true;
    bool listFails = false;
    std::vector<std::shared_ptr<SimFtdiDevice>> devices;
};

} // namespace platform::usb::sim
