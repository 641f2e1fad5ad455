// The firmware fixture.
#include "firmware_fixture.h"

namespace dstest {

// Drives the firmware by hand for one test at a time. SetUp clears the simulated inputs and
// installs a fixed clock before the plug-in is created; a test then calls boot and moves firmware
// time with tick, step or run. TearDown closes the plug-in first and takes the clock source and
// the inputs away afterwards.
void fixedLocalTime(displaysim::TimeValue& time)
{
    time.hours = 12;
    time.minutes = 34;
    time.seconds = 56;
    time.day = 17;
    time.month = 12;
    time.year = 25;
}

void FirmwareTest::SetUp()
{
    displaysim::simulatedInputs() = {};
    displaysim::resetInputPorts();
    displaysim::setLocalTimeSource(fixedLocalTime);
    plugin = displaysim::simulatorInit(&host);
    ASSERT_NE(plugin, nullptr);
}

void FirmwareTest::TearDown()
{
    displaysim::simulatorClose();
    displaysim::setLocalTimeSource(nullptr);
    displaysim::simulatedInputs() = {};
}

void FirmwareTest::boot(const std::string& image)
{
    if (!image.empty())
        host.placeSetupImage(image);
    plugin->start();
}

void FirmwareTest::tick(int n)
{
    for (int i = 0; i < n; ++i)
        plugin->tick();
}

void FirmwareTest::step() { plugin->step(); }

void FirmwareTest::run(int ms)
{
    for (int i = 0; i < ms; ++i) {
        plugin->tick();
        plugin->step();
    }
}

Picture FirmwareTest::frame() const { return { kFrameWidth, kFrameHeight, host.lastFrame }; }

// Per message the kind, the length and the characters follow the 4-byte count, so one message "ab"
// fills 8 bytes. The count is the caller's and need not match the list; a text must stay below 256
// characters to fit its length byte.
void FirmwareTest::storeMessages(const std::vector<std::pair<std::uint8_t, std::string>>& messages, std::uint32_t count)
{
    std::uint32_t at = displaysim::framLayout().historyStart;
    displaysim::framWriteU32(at, count);
    at += 4;
    for (const auto& [kind, text] : messages) {
        displaysim::framWriteByte(at++, kind);
        displaysim::framWriteByte(at++, static_cast<std::uint8_t>(text.size()));
        for (char c : text)
            displaysim::framWriteByte(at++, static_cast<std::uint8_t>(c));
    }
    displaysim::framSetValid(1);
}

} // namespace dstest
