// FRAM triple-copy store, size probe, real-time clock registers and the NAND manager.
#include "firmware_fixture.h"

#include "displaysim/store.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>

namespace {

using namespace displaysim;
using dstest::FirmwareTest;

// Distance in bytes between two copies of a value in the large layout: copy 2 of address 4 lies at
// 4 + 2 * 10912 = 21828. The helpers below use it as a constant, so they do not fit the small
// layout, whose stride is 672.
constexpr std::uint32_t kStride = 10912;

// Starts the store on a fresh chip before each test. The helpers reach host region 2 directly,
// past the voting, so a test can make a single copy differ and see what a voted read did to it.
class StoreTest : public FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        // Needs the base set-up first. A test that then changes the chip or its registers has to
        // call this again for the change to be noticed.
        persistentMemoryStartup();
    }

    template <class T>
    void putCopy(std::uint32_t address, int copy, T value)
    {
        std::vector<std::uint8_t> bytes(sizeof(T));
        std::memcpy(bytes.data(), &value, sizeof(T));
        host.write(2, address + copy * kStride, bytes);
    }
    template <class T>
    T copyOf(std::uint32_t address, int copy)
    {
        // Read straight from the host: a voted read could repair the very copies being inspected.
        const auto bytes = host.read(2, address + copy * kStride, sizeof(T));
        T value;
        std::memcpy(&value, bytes.data(), sizeof(T));
        return value;
    }
    template <class T>
    void putCopies(std::uint32_t address, T a, T b, T c)
    {
        putCopy(address, 0, a);
        putCopy(address, 1, b);
        putCopy(address, 2, c);
    }
};

TEST_F(StoreTest, AFreshChipIsTheLargeLayout)
{
    // Three copies take 3 * 10912 = 32736 bytes, which fits the 32768 bytes of region 2.
    EXPECT_EQ(framLayout().stride, 10912u);
    EXPECT_EQ(framLayout().persistentLimit, 8863u);
    EXPECT_EQ(host.regionSize(2), 0x8000u);
    EXPECT_EQ(host.regionSize(3), 256u);
}

TEST_F(StoreTest, AChipThatRepeatsEvery2048BytesIsTheSmallLayout)
{
    host.useSmallFram();
    // SetUp has already chosen the large layout, so the probe must run again on the swapped chip.
    persistentMemoryStartup();
    // Three copies take 3 * 672 = 2016 of the 2048 bytes. The persistent part ends at 543, right
    // before the history at 544.
    EXPECT_EQ(framLayout().stride, 672u);
    EXPECT_EQ(framLayout().historyStart, 544u);
    EXPECT_EQ(framLayout().persistentLimit, 543u);
}

TEST_F(StoreTest, WritesGoToTheThreeCopiesCopyZeroFirst)
{
    framWriteU32(4, 7);
    for (int copy = 0; copy < 3; ++copy)
        EXPECT_EQ(copyOf<std::uint32_t>(4, copy), 7u);
    framWriteDouble(24, 2.5);
    EXPECT_EQ(copyOf<double>(24, 2), 2.5);
}

TEST_F(StoreTest, VotedReadsRepairTheOddCopy)
{
    // copies, expected value, expected copies afterwards
    const struct {
        const char* name;
        std::uint32_t a, b, c;
        std::uint32_t value;
        std::uint32_t afterA, afterB, afterC;
    } rows[] = {
        { "all equal", 7, 7, 7, 7, 7, 7, 7 },
        { "copy 1 corrupted", 7, 9, 7, 7, 7, 7, 7 },
        { "copy 2 corrupted", 7, 7, 9, 7, 7, 7, 7 },
        { "copy 0 corrupted", 9, 7, 7, 7, 7, 7, 7 },
        { "all differ", 1, 2, 3, 1, 1, 1, 3 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        putCopies<std::uint32_t>(4, row.a, row.b, row.c);
        // The read itself does the repair, so it has to come before the copies are checked. With
        // 1, 2, 3 there is no majority: copy 0 wins and is written to copy 1 only, leaving 1, 1,
        // 3.
        EXPECT_EQ(framReadU32(4), row.value);
        EXPECT_EQ(copyOf<std::uint32_t>(4, 0), row.afterA);
        EXPECT_EQ(copyOf<std::uint32_t>(4, 1), row.afterB);
        EXPECT_EQ(copyOf<std::uint32_t>(4, 2), row.afterC);
    }
}

TEST_F(StoreTest, AU16WithThreeDifferentCopiesReadsZeroAndIsNotRepaired)
{
    // A u16 without a majority does not fall back on copy 0 as a u32 does. The caller gets 0, the
    // same as for a stored 0, and the three copies stay different.
    putCopies<std::uint16_t>(388, 1, 2, 3);
    EXPECT_EQ(framReadU16(388), 0);
    EXPECT_EQ(copyOf<std::uint16_t>(388, 0), 1);
    EXPECT_EQ(copyOf<std::uint16_t>(388, 1), 2);
    EXPECT_EQ(copyOf<std::uint16_t>(388, 2), 3);

    putCopies<std::uint32_t>(398, 1, 2, 3);
    EXPECT_EQ(framReadU32(398), 1u);
    EXPECT_EQ(copyOf<std::uint32_t>(398, 1), 1u);

    // A u16 whose copies 0 and 2 agree is repaired in copy 1.
    putCopies<std::uint16_t>(390, 5, 6, 5);
    EXPECT_EQ(framReadU16(390), 5);
    EXPECT_EQ(copyOf<std::uint16_t>(390, 1), 5);
}

TEST_F(StoreTest, ANaNCopyNeverCountsAsEqual)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares unequal to everything, itself included, so copies 1 and 2 form the majority and
    // 3.0 replaces the NaN in copy 0.
    putCopies<double>(24, nan, 3.0, 3.0);
    EXPECT_EQ(framReadDouble(24), 3.0);
    EXPECT_EQ(copyOf<double>(24, 0), 3.0);
}

TEST_F(StoreTest, ValidMark)
{
    EXPECT_FALSE(framIsValid());
    framSetValid(1);
    EXPECT_TRUE(framIsValid());
    EXPECT_EQ(copyOf<std::uint8_t>(20, 2), 1);
}

TEST_F(StoreTest, AStoppedOscillatorIsRestarted)
{
    host.write(3, 9, { 0x10 });
    // Register 13 gets a value other than zero so that a clearing write running one byte too far
    // would show.
    host.write(3, 12, { 0x55, 0x66 });
    persistentMemoryStartup();
    EXPECT_EQ(host.read(3, 9, 1)[0], 0);
    EXPECT_EQ(host.read(3, 12, 1)[0], 0);
    EXPECT_EQ(host.read(3, 13, 1)[0], 0x66) << "the register after it is left alone";
    EXPECT_EQ(host.read(3, 24, 1)[0], 11);
}

TEST_F(StoreTest, ClockRegistersInBcdAndSerialNumber)
{
    TimeValue time;
    time.seconds = 56;
    time.minutes = 34;
    time.hours = 12;
    time.day = 17;
    time.month = 12;
    time.year = 25;
    rtcWrite(time);
    // Each value is stored as two decimal digits, so 56 becomes 0x56 and not 0x38. Registers 0, 1
    // and 5 hold no part of the time and stay 0.
    EXPECT_EQ(host.read(3, 0, 9), (std::vector<std::uint8_t> { 0, 0, 0x56, 0x34, 0x12, 0, 0x17, 0x12, 0x25 }));
    // Tens above the units.
    TimeValue later = time;
    later.seconds = 10;
    later.minutes = 43;
    later.hours = 21;
    later.day = 30;
    later.month = 10;
    later.year = 98;
    rtcWrite(later);
    EXPECT_EQ(host.read(3, 2, 7), (std::vector<std::uint8_t> { 0x10, 0x43, 0x21, 0, 0x30, 0x10, 0x98 }));
    rtcWrite(time);
    // The serial number is stored lowest byte first: 0x78 in register 16 ends up as the low byte
    // of the result.
    host.write(3, 16, { 0x78, 0x56, 0x34, 0x12 });
    EXPECT_EQ(readSerialNumber(), 0x12345678u);
    TimeValue read;
    rtcRead(read);
    EXPECT_EQ(read.hours, 12);
    EXPECT_EQ(read.month, 12);
}

// Without a time source of its own the clock chip reads the PC's local time, months from 1 and the
// year in two digits.
TEST_F(StoreTest, WithoutATimeSourceTheClockReadsThePcsLocalTime)
{
    setLocalTimeSource(nullptr);
    const auto local = [] {
        const std::time_t now = std::time(nullptr);
        std::tm tm {};
        localtime_r(&now, &tm);
        return tm;
    };
    // Read again when the second turned over while reading.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::tm before = local();
        TimeValue read;
        rtcRead(read);
        const std::tm after = local();
        // Equal seconds on both sides mean the reading fell within one second and can be compared
        // exactly. Otherwise it may belong to either side, as with 12:00:59 and 12:01:00.
        if (before.tm_sec != after.tm_sec)
            continue;
        // tm_sec can be 60 in a leap second, while the clock is expected to stop at 59.
        EXPECT_EQ(read.seconds, std::min(after.tm_sec, 59));
        EXPECT_EQ(read.minutes, after.tm_min);
        EXPECT_EQ(read.hours, after.tm_hour);
        EXPECT_EQ(read.day, after.tm_mday);
        // tm_mon counts from 0 and tm_year from 1900: December 2025 is 11 and 125, which gives
        // month 12 and year 25.
        EXPECT_EQ(read.month, after.tm_mon + 1);
        EXPECT_EQ(read.year, after.tm_year % 100);
        return;
    }
    // Without this the test would pass having compared nothing.
    ADD_FAILURE() << "the second turned over at every reading";
}

TEST_F(StoreTest, MonthLengths)
{
    EXPECT_EQ(monthLength(2, 20), 29);
    EXPECT_EQ(monthLength(2, 21), 28);
    EXPECT_EQ(monthLength(4, 21), 30);
    EXPECT_EQ(monthLength(12, 21), 31);
    // Every month of a common year and of a leap year (years count from 2000).
    const int common[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // Year 0 is 2000, a leap year because 400 divides it, so the plain division by 4 below holds
    // for it too.
    for (const int year : { 23, 24, 0 })
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(testing::Message() << "month " << month << " of year " << year);
            const int expected = month == 2 && year % 4 == 0 ? 29 : common[month - 1];
            EXPECT_EQ(monthLength(month, year), expected);
        }
}

TEST_F(StoreTest, NandWithoutTheMarkHasNoBadBlock)
{
    // Bitmap words without the mark mean nothing.
    for (int copy = 0; copy < 3; ++copy)
        putCopy<std::uint32_t>(32, copy, 0xFFFFFFFF);
    // The manager takes in the bad-block record when it is constructed, so the words must be in
    // place before this.
    NandMgr nand;
    EXPECT_EQ(nand.blockCount(), 2048);
    EXPECT_EQ(nand.badCount(), 0);
    // 2048 blocks of 64 pages of 2048 bytes make 0x10000000 bytes.
    EXPECT_EQ(host.regionSize(1), 0x10000000u);
    EXPECT_EQ(host.nandInfoCalls, 1);
    EXPECT_FALSE(nand.isBad(0));
}

TEST_F(StoreTest, TheHostFillsBytesOneToThreeOfTheNandInformationWord)
{
    host.nandInfoBytes = std::array<std::uint8_t, 3> { 0xB1, 0xB2, 0xB3 };
    auto nand = std::make_unique<NandMgr>(); // on the heap: a stray byte lands in slack, not the stack
    std::uint32_t expected = 0;
    const std::uint8_t bytes[4] { 0x00, 0xB1, 0xB2, 0xB3 };
    // Copied bytewise so that the expected word follows the machine's own byte order; byte 0 stays
    // zero because the host does not fill it.
    std::memcpy(&expected, bytes, 4);
    EXPECT_EQ(nand->info(), expected);
}

TEST_F(StoreTest, NandBadBlocksAndTheirWalks)
{
    host.markBadBlocks({ 11, 12 });
    NandMgr nand;
    EXPECT_EQ(nand.badCount(), 2);
    EXPECT_EQ(nand.status(), 0u);
    // The walk starts after the given block: 10 is good itself, but 11 and 12 are skipped and 13
    // is returned.
    EXPECT_EQ(nand.nextGoodBlock(10, 222), 13);
    EXPECT_EQ(nand.nextGoodBlock(10, 12), -1);
    EXPECT_EQ(nand.nextGoodBlock(10, 13), 13) << "the limit itself is a candidate";
    EXPECT_EQ(nand.nextFreeBlock(10), 13);
    // This walk has no limit and wraps from the last block to block 0.
    EXPECT_EQ(nand.nextFreeBlock(2047), 0);
    std::vector<std::uint8_t> page(2048);
    EXPECT_FALSE(nand.readPage(11, 0, page.data()));
    // Block 0 can be read, but writes and erases of it are refused.
    EXPECT_TRUE(nand.readPage(0, 0, page.data()));
    EXPECT_FALSE(nand.writePage(0, 0, page.data()));
    EXPECT_FALSE(nand.writePage(12, 0, page.data()));
    EXPECT_FALSE(nand.writePage(2048, 0, page.data()));
    EXPECT_FALSE(nand.readPage(2048, 0, page.data()));
}

TEST_F(StoreTest, NandPagesAndErase)
{
    NandMgr nand;
    std::vector<std::uint8_t> page(2048, 0x5A), back(2048);
    ASSERT_TRUE(nand.writePage(3, 2, page.data()));
    // Page 2 of block 3 is page 3 * 64 + 2 = 194 of the device, at byte 194 * 2048 = 397312.
    EXPECT_EQ(host.read(1, (3 * 64 + 2) * 2048, 1)[0], 0x5A);
    ASSERT_TRUE(nand.readPage(3, 2, back.data()));
    EXPECT_EQ(back, page);
    EXPECT_FALSE(nand.eraseBlockChecked(0));
    EXPECT_TRUE(nand.eraseBlockChecked(3));
    // Erased flash reads as all ones.
    EXPECT_EQ(host.read(1, (3 * 64 + 2) * 2048, 1)[0], 0xFF);
    // the last block is erasable, the count itself is past the end
    ASSERT_GT(nand.blockCount(), 3);
    EXPECT_TRUE(nand.eraseBlockChecked(nand.blockCount() - 1));
    EXPECT_FALSE(nand.eraseBlockChecked(nand.blockCount()));
    EXPECT_FALSE(nand.eraseBlockChecked(-1));
}

TEST_F(StoreTest, MoreThan40BadBlocksSetTheStatus)
{
    std::vector<int> bad;
    // Blocks 100 to 140 are 41 blocks, one more than the 40 that still leave the status alone.
    for (int b = 100; b < 141; ++b)
        bad.push_back(b);
    host.markBadBlocks(bad);
    NandMgr nand;
    EXPECT_EQ(nand.badCount(), 41);
    EXPECT_EQ(nand.status(), 2u);
}

TEST_F(StoreTest, WhenEveryBlockIsBadTheFreeBlockWalkStopsAfterOneSweep)
{
    std::vector<int> all;
    for (int b = 0; b < 2048; ++b)
        all.push_back(b);
    host.markBadBlocks(all);
    NandMgr nand;
    EXPECT_EQ(nand.badCount(), 2048);
    // Because the walk wraps, it needs its own end when no block is good; -1 reports that. A start
    // of -1 is accepted as well.
    EXPECT_EQ(nand.nextFreeBlock(10), -1);
    EXPECT_EQ(nand.nextFreeBlock(-1), -1);
    EXPECT_EQ(nand.nextGoodBlock(10, 222), -1);
}

// Pages and blocks outside the device are refused by reads and writes alike; the first and last page
// of a block are taken and land at their own place.
TEST_F(StoreTest, NandPagesOutsideABlockAreRefused)
{
    NandMgr nand;
    struct Case
    {
        std::int32_t block, page;
        bool taken;
    };
    // Block and page must be checked separately, not just the page number they add up to. Block 3,
    // page 64 would be page 256, the first of block 4; block -1, page 64 would be page 0 of the
    // device, and block 2048, page -1 its very last page.
    const Case cases[] = {
        { 3, 0, true }, { 3, 63, true }, { 3, 64, false }, { 3, -1, false }, { 3, 1000, false },
        { -1, 0, false }, { nand.blockCount(), 0, false }, { nand.blockCount() - 1, 63, true },
        { -1, 64, false }, { nand.blockCount(), -1, false },
    };
    // The fill equals the row's position in the table, counted from 1. The spill checks at the end
    // rely on this: 3 and 4 are the rows with page 64 and page -1 of block 3, so a new row before
    // them changes those numbers.
    std::uint8_t fill = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("block " + std::to_string(c.block) + ", page " + std::to_string(c.page));
        std::vector<std::uint8_t> page(2048, fill), back(2048, 0);
        EXPECT_EQ(nand.writePage(c.block, c.page, page.data()), c.taken);
        EXPECT_EQ(nand.readPage(c.block, c.page, back.data()), c.taken);
        if (c.taken) {
            EXPECT_EQ(back, page);
            EXPECT_EQ(host.read(1, std::uint32_t(c.block * 64 + c.page) * 2048, 1)[0], fill);
        } else {
            EXPECT_EQ(back, std::vector<std::uint8_t>(2048, 0)) << "nothing was read";
        }
        // Counted up for refused rows too, so a stray write can be traced to its row.
        ++fill;
    }
    // the pages next to the refused ones were left as they were
    std::vector<std::uint8_t> back(2048);
    ASSERT_TRUE(nand.readPage(4, 0, back.data()));
    EXPECT_NE(back[0], 3) << "page 64 of block 3 did not spill into block 4";
    ASSERT_TRUE(nand.readPage(2, 63, back.data()));
    EXPECT_NE(back[0], 4) << "page -1 of block 3 did not spill into block 2";
}

} // namespace
