// FRAM triple-copy store, real-time clock and NAND flash manager.
#include "displaysim/store.h"

#include "displaysim/host.h"

#include <bit>
#include <cstring>
#include <ctime>
#include <type_traits>

namespace displaysim {

namespace {

constexpr std::uint32_t kFramRegionSize = 0x8000;
constexpr std::uint32_t kRtcRegionSize = 256;
constexpr std::uint32_t kNandRegionSize = 0x10000000;
constexpr std::uint32_t kProbeWord = 0xF5F4F3F2;
constexpr std::uint32_t kBadBlockMark = 0x42425457;

constexpr FramLayout kLargeFram { 32768, 10912, 2048, 8864, 8863 };
constexpr FramLayout kSmallFram { 2048, 672, 128, 544, 543 };

FramLayout layout = kLargeFram;

void pcLocalTime(TimeValue& time)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    time.seconds = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    time.minutes = static_cast<std::uint8_t>(local.tm_min);
    time.hours = static_cast<std::uint8_t>(local.tm_hour);
    time.day = static_cast<std::uint8_t>(local.tm_mday);
    // Months count from 1 in a TimeValue.
    time.month = static_cast<std::uint8_t>(local.tm_mon + 1);
    time.year = static_cast<std::uint8_t>(local.tm_year % 100);
}

LocalTimeSource timeSource = nullptr;

template <class T>
T readCopy(std::uint32_t address, int copy)
{
    std::uint8_t bytes[sizeof(T)];
    hostMemoryRead(RegionFram, address + copy * layout.stride, bytes, sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

template <class T>
void writeCopy(std::uint32_t address, int copy, T value)
{
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    hostMemoryWrite(RegionFram, address + copy * layout.stride, bytes, sizeof(T));
}

// Reads the three copies and repairs the odd one out. With all three different a u16 reads as 0 and
// nothing is rewritten; other widths trust copy 0.
template <class T>
T votedRead(std::uint32_t address)
{
    const T a = readCopy<T>(address, 0);
    const T b = readCopy<T>(address, 1);
    const T c = readCopy<T>(address, 2);
    if (a == b && b == c)
        return a;
    if (a == b) {
        writeCopy(address, 2, a);
        return a;
    }
    if (b == c) {
        writeCopy(address, 0, b);
        return b;
    }
    if constexpr (std::is_same_v<T, std::uint16_t>) {
        if (a != c)
            return 0;
    }
    writeCopy(address, 1, a);
    return a;
}

template <class T>
void writeAll(std::uint32_t address, T value)
{
    for (int copy = 0; copy < 3; ++copy)
        writeCopy(address, copy, value);
}

std::uint8_t toBcd(int value) { return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10)); }

void writeRtcRegister(std::uint32_t reg, std::uint8_t value) { hostMemoryWrite(RegionRtc, reg, &value, 1); }

} // namespace

int monthLength(int month, int year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return year % 4 == 0 ? 29 : 28;
    default:
        return 31;
    }
}

const FramLayout& framLayout() { return layout; }

void persistentMemoryStartup()
{
    hostMemoryAllocate(RegionFram, kFramRegionSize);
    hostMemoryAllocate(RegionRtc, kRtcRegionSize);

    std::uint8_t status = 0;
    hostMemoryRead(RegionRtc, 9, &status, 1);
    if (status & 0x10) {
        writeRtcRegister(12, 0);
        writeRtcRegister(24, 11);
        writeRtcRegister(9, 0);
    }

    // A chip of 2 KiB repeats every 2048 bytes: the probe shows up again 2048 bytes further on.
    std::uint8_t probe[4];
    std::memcpy(probe, &kProbeWord, 4);
    hostMemoryWrite(RegionFram, FramSizeProbe, probe, 4);
    std::uint8_t back[4];
    hostMemoryRead(RegionFram, FramSizeProbe + 2048, back, 4);
    layout = std::memcmp(back, probe, 4) == 0 ? kSmallFram : kLargeFram;
}

std::uint8_t framReadByte(std::uint32_t address) { return votedRead<std::uint8_t>(address); }
std::uint16_t framReadU16(std::uint32_t address) { return votedRead<std::uint16_t>(address); }
std::uint32_t framReadU32(std::uint32_t address) { return votedRead<std::uint32_t>(address); }
double framReadDouble(std::uint32_t address) { return votedRead<double>(address); }
bool framIsValid() { return framReadByte(FramValidMark) != 0; }
void framWriteByte(std::uint32_t address, std::uint8_t value) { writeAll(address, value); }
void framWriteU16(std::uint32_t address, std::uint16_t value) { writeAll(address, value); }
void framWriteU32(std::uint32_t address, std::uint32_t value) { writeAll(address, value); }
void framWriteDouble(std::uint32_t address, double value) { writeAll(address, value); }
void framSetValid(std::uint8_t value) { writeAll(FramValidMark, value); }

void setLocalTimeSource(LocalTimeSource source) { timeSource = source; }

void rtcRead(TimeValue& time)
{
    TimeValue now = time;
    (timeSource ? timeSource : pcLocalTime)(now);
    time.seconds = now.seconds;
    time.minutes = now.minutes;
    time.hours = now.hours;
    time.day = now.day;
    time.month = now.month;
    time.year = now.year;
}

void rtcWrite(const TimeValue& time)
{
    writeRtcRegister(0, 2);
    const int values[7] = { time.seconds, time.minutes, time.hours & 0x7F, 0, time.day, time.month, time.year };
    for (int i = 0; i < 7; ++i)
        writeRtcRegister(2 + i, toBcd(values[i] % 100));
    writeRtcRegister(0, 0);
}

std::uint32_t readSerialNumber()
{
    std::uint8_t bytes[4];
    hostMemoryRead(RegionRtc, 16, bytes, 4);
    return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16)
        | (std::uint32_t(bytes[3]) << 24);
}

NandMgr::NandMgr(std::uint32_t option)
    : option_(option)
{
    hostMemoryAllocate(RegionNand, kNandRegionSize);
    auto* infoBytes = reinterpret_cast<std::uint8_t*>(&info_);
    hostNandInfo(&info_, infoBytes + 1, infoBytes + 2, infoBytes + 3);
    blockCount_ = kMaxBlocks;
    badBlocks_.fill(0);
    if (framReadU32(FramBadBlockMark) == kBadBlockMark) {
        for (std::uint32_t i = 0; i < badBlocks_.size(); ++i) {
            badBlocks_[i] = framReadU32(FramBadBlocks + 4 * i);
            badCount_ += std::popcount(badBlocks_[i]);
        }
    }
    if (badCount_ > 40)
        status_ = 2;
}

bool NandMgr::isBad(std::int32_t block) const
{
    if (block < 0 || block >= kMaxBlocks)
        return true;
    return (badBlocks_[block / 32] >> (block % 32)) & 1;
}

bool NandMgr::readPage(std::int32_t block, std::int32_t page, std::uint8_t* destination) const
{
    if (block < 0 || block >= blockCount_ || page < 0 || page >= kPagesPerBlock || isBad(block))
        return false;
    hostMemoryRead(RegionNand, std::uint32_t(block * kPagesPerBlock + page) * kPageSize, destination, kPageSize);
    return true;
}

bool NandMgr::writePage(std::int32_t block, std::int32_t page, const std::uint8_t* source) const
{
    if (block <= 0 || block >= blockCount_ || page < 0 || page >= kPagesPerBlock || isBad(block))
        return false;
    hostMemoryWrite(RegionNand, std::uint32_t(block * kPagesPerBlock + page) * kPageSize, source, kPageSize);
    return true;
}

void NandMgr::eraseBlock(std::int32_t block) const
{
    if (block < 0 || block >= blockCount_)
        return;
    hostMemorySet(RegionNand, std::uint32_t(block) * kBlockSize, 0xFF, kBlockSize);
}

bool NandMgr::eraseBlockChecked(std::int32_t block) const
{
    if (block <= 0 || block >= blockCount_)
        return false;
    eraseBlock(block);
    return true;
}

std::int32_t NandMgr::nextGoodBlock(std::int32_t block, std::int32_t limit) const
{
    for (std::int32_t b = block + 1; b <= limit && b < blockCount_; ++b)
        if (b >= 0 && !isBad(b))
            return b;
    return -1;
}

std::int32_t NandMgr::nextFreeBlock(std::int32_t block) const
{
    if (blockCount_ <= 0)
        return -1;
    std::int32_t b = block;
    for (std::int32_t step = 0; step < blockCount_; ++step) {
        b = (b + 1 >= blockCount_ || b + 1 < 0) ? 0 : b + 1;
        if (!isBad(b))
            return b;
    }
    return -1;
}

} // namespace displaysim
