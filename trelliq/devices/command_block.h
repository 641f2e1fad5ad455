// The 20-byte command blocks of the USB display protocol and the packed clock they carry.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Display {

struct LocalClock
{
    int seconds = 0;
    int minutes = 0;
    int hours = 0;
    int day = 0;
    int month = 0;
    std::uint16_t year = 0;
};

/// The PC's local time now; throws vork::Exception "could not convert calendar time to local time".
LocalClock localClockNow();
/// Seconds, minutes, hours, day, month and (year + 48) mod 256, each as two packed decimal digits.
std::array<std::uint8_t, 6> toBcdClock(const LocalClock& clock);

/// Resizes the buffer to 20 bytes of 0 with the code at byte 0.
void makeCommandBlock(std::uint8_t code, std::vector<std::uint8_t>& buffer);
/// Resizes the buffer to 20 bytes and copies the block into it.
void copyCommandBlock(const std::array<std::uint8_t, 20>& block, std::vector<std::uint8_t>& buffer);
/// Command 3 with the packed clock at bytes 1-6.
void makeClockCommand(const LocalClock& clock, std::vector<std::uint8_t>& buffer);

} // namespace Display
