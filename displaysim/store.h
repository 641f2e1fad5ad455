// The display's lasting memories: the triple-copy FRAM store with its address map, the real-time
// clock chip and the NAND flash manager with its bad-block table.
#pragma once

#include "displaysim/time_value.h"

#include <array>
#include <cstdint>

namespace displaysim {

/// FRAM addresses (copy 0).
enum FramAddress : std::uint32_t {
    FramUsageMinutes = 0,
    FramResetCount = 4,
    FramBacklight = 8,
    FramValidMark = 20,
    FramOdometer = 24,
    FramBadBlocks = 32,
    FramBadBlockMark = 288,
    FramSizeProbe = 292,
    FramIdentity = 1164,
    FramPersistentSlots = 3216,
};

/// Layout of the FRAM chosen at boot by the size probe.
struct FramLayout
{
    std::uint32_t size = 32768;
    std::uint32_t stride = 10912;
    std::uint32_t historySize = 2048;
    std::uint32_t historyStart = 8864;
    std::uint32_t persistentLimit = 8863;
};

/// The layout in use (the large one until the probe runs).
const FramLayout& framLayout();

/// Boot: allocates the FRAM and clock regions, restarts a stopped clock oscillator and probes the
/// FRAM size.
void persistentMemoryStartup();

std::uint8_t framReadByte(std::uint32_t address);
std::uint16_t framReadU16(std::uint32_t address);
std::uint32_t framReadU32(std::uint32_t address);
double framReadDouble(std::uint32_t address);
bool framIsValid();
void framWriteByte(std::uint32_t address, std::uint8_t value);
void framWriteU16(std::uint32_t address, std::uint16_t value);
void framWriteU32(std::uint32_t address, std::uint32_t value);
void framWriteDouble(std::uint32_t address, double value);
void framSetValid(std::uint8_t value);

/// The time of day from the PC's local clock (seconds to two-digit year; hundredths 0).
void rtcRead(TimeValue& time);
/// Writes the time into the clock chip's registers (BCD).
void rtcWrite(const TimeValue& time);
/// Bytes 16-19 of the clock region.
std::uint32_t readSerialNumber();

/// Replaces the source of the local time (tests); null restores the PC clock.
using LocalTimeSource = void (*)(TimeValue& time);
void setLocalTimeSource(LocalTimeSource source);

/// The NAND flash: blocks of 64 pages of 2048 bytes in region 1, with a bad-block table read from FRAM.
class NandMgr
{
public:
    static constexpr std::int32_t kPageSize = 2048;
    static constexpr std::int32_t kPagesPerBlock = 64;
    static constexpr std::int32_t kBlockSize = kPageSize * kPagesPerBlock;
    static constexpr std::int32_t kMaxBlocks = 2048;

    /// Allocates the flash region and loads the bad-block table.
    explicit NandMgr(std::uint32_t option = 0);

    bool isBad(std::int32_t block) const;
    /// False for a bad block or one outside the device; else copies one page.
    bool readPage(std::int32_t block, std::int32_t page, std::uint8_t* destination) const;
    /// False for block 0, a block outside the device or a bad block; else writes one page.
    bool writePage(std::int32_t block, std::int32_t page, const std::uint8_t* source) const;
    /// Sets the block to 0xFF (nothing for a block outside the device).
    void eraseBlock(std::int32_t block) const;
    /// The same, refusing block 0 and blocks outside the device.
    bool eraseBlockChecked(std::int32_t block) const;
    /// The first good block after block, up to limit inclusive; -1 when there is none.
    std::int32_t nextGoodBlock(std::int32_t block, std::int32_t limit) const;
    /// The first good block after block, wrapping to 0 after the last; -1 (the log is full) when a
    /// whole sweep finds none.
    std::int32_t nextFreeBlock(std::int32_t block) const;

    std::int32_t blockCount() const { return blockCount_; }
    std::int32_t badCount() const { return badCount_; }
    /// 0 normal, 2 more than 40 bad blocks.
    std::uint32_t status() const { return status_; }
    /// What the host's nandInfo left in the information word; the option given at construction.
    std::uint32_t info() const { return info_; }
    std::uint32_t option() const { return option_; }

private:
    std::uint32_t option_ = 0;
    std::int32_t blockCount_ = 0;
    std::int32_t badCount_ = 0;
    std::array<std::uint32_t, 64> badBlocks_ {};
    std::uint32_t status_ = 0;
    std::uint32_t info_ = 0;
};

} // namespace displaysim
