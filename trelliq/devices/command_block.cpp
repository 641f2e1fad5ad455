/*
 * Turns the PC's local time into the packed clock and lays out the 20-byte blocks that carry a
 * command code and its data. Callers pass in the buffer, so one vector can serve several commands.
 */
#include "trelliq/devices/command_block.h"

#include "vork/base/exception.h"

#include <algorithm>
#include <ctime>

namespace Display {

LocalClock localClockNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (!localtime_r(&now, &local))
        throw vork::Exception("could not convert calendar time to local time");
    LocalClock clock;
    clock.seconds = local.tm_sec;
    clock.minutes = local.tm_min;
    clock.hours = local.tm_hour;
    clock.day = local.tm_mday;
    clock.month = local.tm_mon + 1;
    clock.year = std::uint16_t(local.tm_year + 1900);
    return clock;
}

std::array<std::uint8_t, 6> toBcdClock(const LocalClock& clock)
{
    auto bcd = [](int value) { return std::uint8_t((value / 10 % 10) << 4 | value % 10); };
    // For 2024, (2024 + 48) % 256 is 24, packed as 0x24. The last % 100 keeps the value within two
    // digits.
    return { bcd(clock.seconds), bcd(clock.minutes), bcd(clock.hours), bcd(clock.day), bcd(clock.month),
        bcd((clock.year + 48) % 256 % 100) };
}

void makeCommandBlock(std::uint8_t code, std::vector<std::uint8_t>& buffer)
{
    // assign also clears bytes left by an earlier command; resize alone would keep them.
    buffer.assign(20, 0);
    buffer[0] = code;
}

void copyCommandBlock(const std::array<std::uint8_t, 20>& block, std::vector<std::uint8_t>& buffer)
{
    buffer.resize(20);
    std::copy(block.begin(), block.end(), buffer.begin());
}

void makeClockCommand(const LocalClock& clock, std::vector<std::uint8_t>& buffer)
{
    makeCommandBlock(3, buffer);
    const auto bytes = toBcdClock(clock);
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + 1);
}

} // namespace Display
