// The log recorder (formatting, free space, pages written to NAND and the position kept over a
// restart), the logger control gauge, status texts, the lap timer and the menu gauge.
#include "gauge_fixture.h"
#include "output_rig.h"

#include "displaysim/control_gauges.h"
#include "displaysim/data_mgr.h"
#include "displaysim/lap_timer.h"
#include "displaysim/log_recorder.h"
#include "displaysim/plugin.h"
#include "displaysim/setup_reader.h"
#include "displaysim/singletons.h"
#include "displaysim/status_outputs.h"
#include "displaysim/store.h"
#include "displaysim/time_outputs.h"
#include "displaysim/system_clock.h"
#include "displaysim/zurur.h"

#include "setupvocab/vocabulary.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace displaysim;
using dstest::gauge;
using dstest::GaugeTest;
using dstest::Input;
using dstest::TagList;

// Definition words as the bytes of a set-up block.
std::string definition(const std::vector<std::uint16_t>& words)
{
    std::string bytes;
    for (std::uint16_t w : words) {
        bytes += static_cast<char>(w & 0xFF);
        bytes += static_cast<char>(w >> 8);
    }
    return bytes;
}

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

class LogRecorderTest : public dstest::FirmwareTest
{
protected:
    void bootWithLogging()
    {
        simulatedInputs().loggingSupported = 1;
        boot();
        ASSERT_NE(fw().logRecorder, nullptr);
    }
    LogRecorder& recorder() { return *fw().logRecorder; }
    std::array<std::uint8_t, LogRecorder::kPage> page(std::int32_t block, int number)
    {
        std::array<std::uint8_t, LogRecorder::kPage> bytes {};
        EXPECT_TRUE(fw().nand->readPage(block, number, bytes.data()));
        return bytes;
    }
    // Runs the firmware a millisecond at a time until `done` holds, for at most `limit` ms.
    template <typename Done>
    void runUntil(Done done, int limit = 5000)
    {
        for (int ms = 0; ms < limit && !done(); ++ms)
            run(1);
    }
    // The 13 bytes of the store just past the recording table.
    static std::string storedIdentity()
    {
        std::string identity;
        for (int i = 0; i < 13; ++i)
            identity += static_cast<char>(framReadByte(FramIdentity + i));
        return identity;
    }
    // Starts a recording of that definition, sampled every `periodMs` (none: the period it has).
    void startRecording(const std::vector<std::uint16_t>& words, std::optional<int> periodMs)
    {
        const std::string bytes = definition(words);
        recorder().setDefinition(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        if (periodMs)
            recorder().setPeriod(*periodMs);
        recorder().start();
    }
    // Records with a definition until the first page is in NAND (at most `limit` ms).
    void recordFirstPage(const std::vector<std::uint16_t>& words, int periodMs, int limit = 3000)
    {
        startRecording(words, periodMs);
        ASSERT_TRUE(recorder().running());
        runUntil([&] { return recorder().pageWord() != 0x8000; }, limit);
        ASSERT_EQ(recorder().pageWord(), 0x8001) << "one page written";
    }
};

TEST_F(LogRecorderTest, ABlankStoreIsFormattedAndAKeptPositionIsRead)
{
    bootWithLogging();
    EXPECT_TRUE(recorder().supported());
    EXPECT_EQ(recorder().startBlock(), 449);
    EXPECT_EQ(recorder().currentBlock(), 449);
    EXPECT_EQ(recorder().pageWord(), 0x8000);
    EXPECT_EQ(recorder().status(), LogStopped);
    EXPECT_EQ(framReadU16(LogNvStart), 449);
    EXPECT_EQ(framReadU16(LogNvCurrent), 449);
    EXPECT_EQ(framReadU16(LogNvPageWord), 0x8000);
    EXPECT_EQ(recorder().entry(0).firstBlock, LogRecorder::kNoBlock);
    EXPECT_EQ(recorder().capacityKiB(), 204672u);
    EXPECT_EQ(recorder().freeKiB(), 204672u);
    EXPECT_EQ(recorder().freePercent(), 100u);

    // A position stored before the restart is kept as it is.
    framWriteU16(LogNvCurrent, 500);
    LogRecorder restarted;
    EXPECT_EQ(restarted.startBlock(), 449);
    EXPECT_EQ(restarted.currentBlock(), 500);
    EXPECT_EQ(restarted.freeKiB(), 198144u);
    EXPECT_EQ(restarted.freePercent(), 96u);

    // A full log has no free space; a position outside the log area is formatted away.
    framWriteU16(LogNvCurrent, 0x8000 | 500);
    LogRecorder full;
    EXPECT_EQ(full.freeKiB(), 0u);
    EXPECT_TRUE(full.status() & LogFull);
    full.start();
    EXPECT_FALSE(full.running()) << "a full log does not start";
    framWriteU16(LogNvCurrent, 3000);
    LogRecorder reformatted;
    EXPECT_EQ(reformatted.currentBlock(), 449);
    EXPECT_EQ(framReadU16(LogNvCurrent), 449);
}

// Markers go into the page's events in order; the entry counts those above the lap codes (over 31).
TEST_F(LogRecorderTest, MarkersAreEventsAndThoseAboveTheLapCodesAreCounted)
{
    bootWithLogging();
    startRecording({ 0x0700, 0x00FF, 0xFFFF }, 2);
    run(10);
    for (std::uint8_t code : { 40, 31, 32, 5 }) {
        recorder().setMarker(code, 0);
        run(4);
    }
    runUntil([&] { return recorder().pageWord() != 0x8000; });
    ASSERT_EQ(recorder().pageWord(), 0x8001);
    run(1);
    const auto first = page(449, 0);
    const std::vector<int> codes { first[2], first[14], first[26], first[38], first[50] };
    EXPECT_EQ(codes, (std::vector<int> { 0, 40, 31, 32, 5 }));
    EXPECT_EQ(le16(&first[62]), 0xFFFF) << "end of the events";
    EXPECT_EQ(recorder().entry(0).position & 0xFF, 2u);
    EXPECT_EQ(framReadU32(LogNvTable + 2) & 0xFF, 2u);
}

// A marker's event holds the shown date and time and its time since the recording's start: the time
// it was set with, or else the sample that wrote it.
TEST_F(LogRecorderTest, AMarkersEventHoldsTheShownTimeAndItsTimeSinceTheStart)
{
    bootWithLogging();
    run(50);
    TimeValue shown;
    shown.year = 26;
    shown.month = 6;
    shown.day = 21;
    shown.hours = 12;
    shown.minutes = 34;
    shown.hundredths = 56;
    shown.seconds = 7;
    fw().clock->shownTime = shown;
    startRecording({ 0x0700, 0x00FF, 0xFFFF }, 1);
    ASSERT_TRUE(recorder().running());
    const std::uint32_t t0 = fw().clock->nowMs;
    for (std::uint32_t i = 0; i < 1100; ++i) {
        if (i == 10)
            recorder().setMarker(40, t0 + 70000);
        if (i == 20)
            recorder().setMarker(41, 0);
        recorder().sample(t0 + i);
        if (i % 5 == 4)
            recorder().writePages();
    }
    ASSERT_EQ(recorder().pageWord(), 0x8001);
    const auto bytes = page(449, 0);
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(
            bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24));
    };
    const struct
    {
        std::uint8_t code;
        std::uint32_t since;
    } expected[] = { { 0, 0 }, { 40, 70000 }, { 41, 20 } };
    std::size_t at = 2;
    for (const auto& e : expected) {
        SCOPED_TRACE(static_cast<int>(e.code));
        EXPECT_EQ(bytes[at], e.code);
        EXPECT_EQ(std::vector<int>(bytes.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                      bytes.begin() + static_cast<std::ptrdiff_t>(at) + 8),
            (std::vector<int> { 26, 6, 21, 12, 34, 56, 7 }))
            << "year, month, day, hours, minutes, hundredths, seconds";
        EXPECT_EQ(u32(at + 8), e.since);
        at += 12;
    }
    EXPECT_EQ(le16(&bytes[at]), 0xFFFF) << "end of the events";
}

// A marker goes into the page only while its event and the end of the events still fit beside the
// samples; else it waits for the next page. No sample is lost either way.
TEST_F(LogRecorderTest, AMarkerWithoutRoomInThePageWaitsForTheNextAndNoSampleIsLost)
{
    bootWithLogging();
    const struct
    {
        int wordsBefore;
        bool inFirstPage;
    } rows[] = { { 1009, true }, { 1010, false }, { 1014, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wordsBefore);
        startRecording({ 0x0700, 0x00FF, 0xFFFF }, 1);
        ASSERT_TRUE(recorder().running());
        const int first = recorder().pageWord() - 0x8000;
        // One time word a sample, driven here sample by sample; the pages are written as they fill.
        const std::uint32_t t0 = fw().clock->nowMs;
        for (std::uint32_t i = 0; i < 2100; ++i) {
            if (i == static_cast<std::uint32_t>(row.wordsBefore))
                recorder().setMarker(40, 0);
            recorder().sample(t0 + i);
            if (i % 5 == 4)
                recorder().writePages();
        }
        ASSERT_EQ(recorder().pageWord() - 0x8000, first + 2);
        std::uint32_t next = t0;
        std::vector<std::string> events;
        for (int n = first; n < first + 2; ++n) {
            const auto bytes = page(449, n);
            std::size_t at = 2;
            for (; at + 1 < bytes.size() && le16(&bytes[at]) != 0xFFFF; at += 12)
                events.push_back(std::to_string(n - first) + ":" + (n == first && at == 2 ? "start" : std::to_string(bytes[at])));
            for (at += 2; at + 1 < bytes.size(); at += 2, ++next)
                ASSERT_EQ(le16(&bytes[at]), static_cast<std::uint16_t>(next)) << "page " << n << " byte " << at;
        }
        EXPECT_EQ(events, (std::vector<std::string> { "0:start", row.inFirstPage ? "0:40" : "1:40" }));
        recorder().stop();
    }
}

// A recording started after the first three seconds begins with marker 2 instead of 0.
TEST_F(LogRecorderTest, ALaterRecordingStartsWithMarker2)
{
    bootWithLogging();
    run(3000);
    recordFirstPage({ 0x0700, 0x00FF, 0xFFFF }, 2);
    EXPECT_EQ(page(449, 0)[2], 2);
}

// The recording number is read back from the last page written and counts on up to 0x7FFF.
TEST_F(LogRecorderTest, RecordingNumbersCountOnFromTheLastPageUpTo7FFF)
{
    const struct {
        std::uint16_t last, next;
    } rows[] = { { 0x1234, 0x1235 }, { 0x7FFE, 0x7FFF }, { 0x7FFF, 0x7FFF } };
    bootWithLogging();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.last);
        std::array<std::uint8_t, LogRecorder::kPage> bytes {};
        bytes.fill(0xFF);
        bytes[0] = static_cast<std::uint8_t>(row.last);
        bytes[1] = static_cast<std::uint8_t>(row.last >> 8);
        fw().nand->eraseBlock(LogRecorder::kFirstBlock);
        ASSERT_TRUE(fw().nand->writePage(LogRecorder::kFirstBlock, 0, bytes.data()));
        framWriteU16(LogNvCurrent, LogRecorder::kFirstBlock);
        framWriteU16(LogNvPageWord, 0x8001);
        LogRecorder restarted;
        EXPECT_EQ(restarted.recordingNumber(), row.last);
        restarted.start();
        EXPECT_TRUE(restarted.running());
        EXPECT_EQ(restarted.recordingNumber(), row.next);
    }
}

// Free space is the blocks from the write position up to the log start, round the ring.
TEST_F(LogRecorderTest, FreeSpaceCountsTheBlocksUpToTheStartRoundTheRing)
{
    const struct {
        std::uint16_t start, current;
        std::uint32_t kib, percent;
    } rows[] = {
        { 449, 449, 204672, 100 },
        { 449, 2047, 128, 0 },
        { 500, 449, 51 * 128, 3 },
        { 500, 499, 128, 0 },
        { 2047, 449, 1598 * 128, 99 },
        { 600, 600, 204672, 100 },
    };
    bootWithLogging();
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.start << " " << row.current);
        framWriteU16(LogNvStart, row.start);
        framWriteU16(LogNvCurrent, row.current);
        LogRecorder restarted;
        ASSERT_EQ(restarted.startBlock(), row.start);
        ASSERT_EQ(restarted.currentBlock(), row.current);
        EXPECT_EQ(restarted.freeKiB(), row.kib);
        EXPECT_EQ(restarted.freePercent(), row.percent);
    }
}

// A store with more than 40 bad blocks is worn: the recorder says so and still takes its position.
TEST_F(LogRecorderTest, AWornStoreIsReportedAndStillUsed)
{
    std::vector<int> bad;
    for (int b = 100; b < 141; ++b)
        bad.push_back(b);
    host.markBadBlocks(bad);
    bootWithLogging();
    ASSERT_EQ(fw().nand->status(), 2u);
    EXPECT_EQ(recorder().status(), LogWorn);
    EXPECT_EQ(recorder().startBlock(), 449);
    EXPECT_EQ(recorder().currentBlock(), 449);
}

TEST_F(LogRecorderTest, WithoutLoggingSupportNothingIsRecorded)
{
    boot();
    EXPECT_FALSE(recorder().supported());
    EXPECT_EQ(recorder().capacityKiB(), 0u);
    EXPECT_EQ(recorder().freeKiB(), 0u);
    recorder().start();
    EXPECT_FALSE(recorder().running());
}

TEST_F(LogRecorderTest, APageHoldsTheRecordingNumberMarkerAndSamplesAndTheNextRecordingCountsOn)
{
    bootWithLogging();
    simulatedInputs().reals[0] = 1234.9;
    recordFirstPage({ 0x0700, 0x0200, 0x00FF, 0xFFFF }, 2);
    const auto bytes = page(449, 0);
    EXPECT_EQ(le16(&bytes[0]), 1) << "recording number";
    EXPECT_EQ(bytes[2], 0) << "the start marker of a recording in the first 3 s";
    EXPECT_EQ(le16(&bytes[14]), 0xFFFF) << "end of the events";
    // Samples on a 2 ms grid from the start (the first at the first tick): the time word steps by 2,
    // the simulated input is cut to an integer.
    const std::uint8_t* data = &bytes[16];
    EXPECT_EQ(le16(data), 1);
    EXPECT_EQ(le16(data + 2), 1234);
    for (int i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(le16(data + 4 * i), 2 * i);
        EXPECT_EQ(le16(data + 4 * i + 2), 1234);
    }
    // The recording's entry and the position are in the store after a main-loop pass.
    EXPECT_EQ(recorder().entry(0).firstBlock, 449);
    EXPECT_EQ((recorder().entry(0).position >> 8) & 0x3FFFF, 1u);
    EXPECT_EQ(framReadU16(LogNvTable), 449);
    EXPECT_EQ(framReadU16(LogNvPageWord), 0x8001);

    recorder().stop();
    EXPECT_EQ(recorder().status(), LogStopped);
    LogRecorder restarted;
    EXPECT_EQ(restarted.recordingNumber(), 1) << "read back from the last page";
    EXPECT_EQ(restarted.pageWord(), 0x8001);
    EXPECT_EQ(restarted.entry(0).firstBlock, 449);
    restarted.start();
    EXPECT_EQ(restarted.recordingNumber(), 2);
    EXPECT_EQ(restarted.currentEntry(), 1);
}

// At a restart the ring start and the wrap count are kept while the log holds a recording; a log
// without one starts its ring at the log's start with no wrap, whatever the store held.
TEST_F(LogRecorderTest, ARestartKeepsTheRingOfALogWithRecordingsAndResetsAnEmptyOne)
{
    struct Row
    {
        const char* name;
        bool recorded;
        std::uint16_t storedRingStart; ///< what an earlier run left in the store
        std::uint8_t storedWrapCount;
        std::uint16_t ringStart;
        std::uint8_t wrapCount;
    };
    const Row rows[] = {
        { "with a recording, wrapped twice", true, 460, 2, 460, 2 },
        { "with a recording, never wrapped", true, 449, 0, 449, 0 },
        { "empty, a stale wrap in the store", false, 460, 2, 449, 0 },
        { "empty, nothing stale", false, 449, 0, 449, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bootWithLogging();
        framWriteU16(LogNvCurrent, 0); // formatted afresh at the next boot
        bootWithLogging();
        if (row.recorded) {
            recordFirstPage({ 0x0700, 0x00FF, 0xFFFF }, 2);
            recorder().stop();
        }
        framWriteU16(LogNvRingStart, row.storedRingStart);
        framWriteByte(LogNvWrapCount, row.storedWrapCount);
        LogRecorder restarted;
        EXPECT_EQ(restarted.recordingNumber(), row.recorded ? 1 : 0);
        EXPECT_EQ(restarted.ringStart(), row.ringStart);
        EXPECT_EQ(restarted.wrapCount(), row.wrapCount);
        EXPECT_EQ(framReadU16(LogNvRingStart), row.ringStart);
        EXPECT_EQ(framReadByte(LogNvWrapCount), row.wrapCount);
        EXPECT_EQ((restarted.status() & LogWrapped) != 0, row.wrapCount > 0);
    }
}

// A definition without its group's end samples the same words: it ends where its words end.
TEST_F(LogRecorderTest, ADefinitionWithoutItsGroupEndSamplesItsWordsEachPeriod)
{
    bootWithLogging();
    simulatedInputs().reals[0] = 1234.9;
    recordFirstPage({ 0x0700, 0x0200 }, 2);
    const auto bytes = page(449, 0);
    const std::uint8_t* data = &bytes[16];
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(le16(data + 4 * i), i == 0 ? 1 : 2 * i);
        EXPECT_EQ(le16(data + 4 * i + 2), 1234);
    }
}

// The pages of a recording count on in the store with every page written: a restart reads them.
TEST_F(LogRecorderTest, ARecordingsPageCountIsKeptInTheStorePageByPage)
{
    bootWithLogging();
    recordFirstPage({ 0x0700, 0x0200, 0x00FF, 0xFFFF }, 2);
    for (int ms = 0; ms < 6000 && recorder().pageWord() != 0x8003; ++ms)
        run(1);
    ASSERT_EQ(recorder().pageWord(), 0x8003);
    run(1);
    EXPECT_EQ((framReadU32(LogNvTable + 2) >> 8) & 0x3FFFF, 3u);
    // A second recording, two pages: its own entry, six bytes on.
    recorder().stop();
    recorder().start();
    ASSERT_EQ(recorder().currentEntry(), 1);
    for (int ms = 0; ms < 6000 && recorder().pageWord() != 0x8005; ++ms)
        run(1);
    ASSERT_EQ(recorder().pageWord(), 0x8005);
    run(1);
    EXPECT_EQ((framReadU32(LogNvTable + 6 + 2) >> 8) & 0x3FFFF, 2u);
    EXPECT_EQ((framReadU32(LogNvTable + 2) >> 8) & 0x3FFFF, 3u);
    LogRecorder restarted;
    EXPECT_EQ((restarted.entry(0).position >> 8) & 0x3FFFF, 3u);
    EXPECT_EQ((restarted.entry(1).position >> 8) & 0x3FFFF, 2u);
}

// Loop logging: on entering the block two before the oldest, the oldest is erased and the log
// start moves on; erasing the ring's first block counts a wrap. A recording in the erased block is
// removed, or shortened by the block's 64 pages when it is longer.
// A recording that starts inside a block keeps the page it starts on in its entry.
TEST_F(LogRecorderTest, ASecondRecordingKeepsThePageItStartsOn)
{
    bootWithLogging();
    recordFirstPage({ 0x0700, 0x0200 }, 2);
    recorder().stop();
    recorder().start();
    ASSERT_TRUE(recorder().running());
    ASSERT_EQ(recorder().currentEntry(), 1);
    const int startPage = recorder().pageWord() - 0x8000;
    EXPECT_GT(startPage, 0);
    for (int ms = 0; ms < 3000 && recorder().pageWord() - 0x8000 == startPage; ++ms)
        run(1);
    ASSERT_EQ(recorder().pageWord() - 0x8000, startPage + 1) << "one more page written";
    EXPECT_EQ(recorder().entry(1).firstBlock, 449);
    EXPECT_EQ(recorder().entry(1).position >> 26, static_cast<std::uint32_t>(startPage));
    EXPECT_EQ((recorder().entry(1).position >> 8) & 0x3FFFF, 1u);
}

TEST_F(LogRecorderTest, LoopLoggingErasesTheOldestBlockAndCountsTheWrap)
{
    struct Row
    {
        const char* name;
        std::uint32_t oldPages;
        std::uint16_t firstBlockAfter; // of the oldest entry
        std::uint32_t pagesAfter;
    };
    const Row rows[] = {
        { "a recording within the block is removed", 10, 0, 0 },
        { "a longer recording loses the block", 100, 450, 36 },
        { "a recording of exactly the block's pages is removed", 64, 0, 0 },
        { "one page more keeps that page", 65, 450, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bootWithLogging();
        framWriteU16(LogNvCurrent, 0); // formatted afresh at the next boot
        bootWithLogging();
        // The last page of the block two before the last, and an old recording in the first block.
        framWriteU16(LogNvCurrent, LogRecorder::kLastBlock - 2);
        framWriteU16(LogNvPageWord, 0x8000 + NandMgr::kPagesPerBlock - 1);
        framWriteU16(LogNvTable, LogRecorder::kFirstBlock);
        framWriteU32(LogNvTable + 2, row.oldPages << 8);
        bootWithLogging();
        ASSERT_EQ(recorder().startBlock(), LogRecorder::kFirstBlock);
        ASSERT_EQ(recorder().ringStart(), LogRecorder::kFirstBlock);
        ASSERT_EQ(recorder().wrapCount(), 0);
        recorder().setLoopLogging(true);
        startRecording({ 0x0700, 0x00FF, 0xFFFF }, 2);
        ASSERT_EQ(recorder().currentEntry(), 1);
        runUntil([&] { return recorder().currentBlock() == LogRecorder::kLastBlock - 1; });
        ASSERT_EQ(recorder().currentBlock(), LogRecorder::kLastBlock - 1);
        run(2);
        EXPECT_EQ(recorder().startBlock(), LogRecorder::kFirstBlock + 1);
        EXPECT_EQ(framReadU16(LogNvStart), LogRecorder::kFirstBlock + 1);
        EXPECT_EQ(recorder().wrapCount(), 1);
        EXPECT_EQ(framReadByte(LogNvWrapCount), 1);
        EXPECT_TRUE(recorder().status() & LogWrapped);
        if (row.firstBlockAfter == 0) {
            EXPECT_EQ(recorder().entry(0).firstBlock, LogRecorder::kLastBlock - 2) << "the running one moved down";
            EXPECT_EQ(recorder().currentEntry(), 0);
            EXPECT_EQ(framReadU16(LogNvTable), LogRecorder::kLastBlock - 2);
        } else {
            EXPECT_EQ(recorder().entry(0).firstBlock, row.firstBlockAfter);
            EXPECT_EQ((recorder().entry(0).position >> 8) & 0x3FFFF, row.pagesAfter);
            EXPECT_EQ(framReadU16(LogNvTable), row.firstBlockAfter);
            EXPECT_EQ(recorder().currentEntry(), 1);
        }
    }
}

// With every entry in use the new recording takes the last one; removing the oldest moves it down
// and leaves the last entry free.
TEST_F(LogRecorderTest, AFullTableMovesTheRunningRecordingDownWhenTheOldestIsErased)
{
    bootWithLogging();
    framWriteU16(LogNvCurrent, LogRecorder::kLastBlock - 2);
    framWriteU16(LogNvPageWord, 0x8000 + NandMgr::kPagesPerBlock - 1);
    for (int i = 0; i < LogRecorder::kEntries; ++i) {
        framWriteU16(LogNvTable + 6 * i, static_cast<std::uint16_t>(i == 0 ? LogRecorder::kFirstBlock : 600 + i));
        framWriteU32(LogNvTable + 6 * i + 2, 10u << 8);
    }
    bootWithLogging();
    recorder().setLoopLogging(true);
    startRecording({ 0x0700, 0x00FF, 0xFFFF }, 2);
    ASSERT_EQ(recorder().currentEntry(), LogRecorder::kEntries - 1);
    runUntil([&] { return recorder().currentBlock() == LogRecorder::kLastBlock - 1; });
    ASSERT_EQ(recorder().currentBlock(), LogRecorder::kLastBlock - 1);
    run(2);
    ASSERT_EQ(recorder().startBlock(), LogRecorder::kFirstBlock + 1);
    EXPECT_EQ(recorder().currentEntry(), LogRecorder::kEntries - 2);
    EXPECT_EQ(recorder().entry(0).firstBlock, 601);
    EXPECT_EQ(recorder().entry(LogRecorder::kEntries - 3).firstBlock, 600 + LogRecorder::kEntries - 2);
    EXPECT_EQ(recorder().entry(LogRecorder::kEntries - 2).firstBlock, LogRecorder::kLastBlock - 2);
    EXPECT_EQ(recorder().entry(LogRecorder::kEntries - 1).firstBlock, LogRecorder::kNoBlock);
    EXPECT_EQ(recorder().entry(LogRecorder::kEntries - 1).position, 0u);
    EXPECT_EQ(framReadU16(LogNvTable + 6 * (LogRecorder::kEntries - 2)), LogRecorder::kLastBlock - 2);
    EXPECT_EQ(framReadU16(LogNvTable + 6 * (LogRecorder::kEntries - 1)), LogRecorder::kNoBlock);
}

// A ring of three good blocks: the running recording starts late in the oldest block, so erasing
// that block removes the recording's own entry and the pages written after it count for no entry.
TEST_F(LogRecorderTest, LoopLoggingThatErasesTheRunningRecordingsBlockLeavesItWithoutAnEntry)
{
    std::vector<int> bad;
    for (int b = LogRecorder::kFirstBlock + 3; b <= LogRecorder::kLastBlock; ++b)
        bad.push_back(b);
    host.markBadBlocks(bad);
    bootWithLogging();
    framWriteU16(LogNvCurrent, LogRecorder::kFirstBlock);
    framWriteU16(LogNvPageWord, 0x8000 + NandMgr::kPagesPerBlock - 4);
    bootWithLogging();
    ASSERT_EQ(recorder().startBlock(), LogRecorder::kFirstBlock);
    ASSERT_EQ(recorder().pageWord(), 0x8000 + NandMgr::kPagesPerBlock - 4);
    recorder().setLoopLogging(true);
    std::vector<std::uint16_t> words(20, 0x0700);
    words.push_back(0x00FF);
    words.push_back(0xFFFF);
    startRecording(words, 1);
    ASSERT_EQ(recorder().currentEntry(), 0);
    const std::string identity = storedIdentity();
    runUntil([&] { return recorder().currentBlock() == LogRecorder::kFirstBlock + 1; });
    ASSERT_EQ(recorder().currentBlock(), LogRecorder::kFirstBlock + 1);
    run(2);
    EXPECT_EQ(storedIdentity(), identity) << "the store past the recording table is left alone";
    EXPECT_EQ(recorder().startBlock(), LogRecorder::kFirstBlock + 1);
    EXPECT_EQ(recorder().wrapCount(), 1);
    EXPECT_EQ(recorder().currentEntry(), -1);
    EXPECT_EQ(recorder().entry(0).firstBlock, LogRecorder::kNoBlock);
    const int page = recorder().pageWord();
    runUntil([&] { return recorder().pageWord() >= page + 2; });
    ASSERT_EQ(recorder().pageWord(), page + 2);
    run(1);
    EXPECT_TRUE(recorder().running());
    EXPECT_EQ(recorder().currentEntry(), -1);
    EXPECT_EQ(recorder().entry(0).firstBlock, LogRecorder::kNoBlock);
    EXPECT_EQ(recorder().entry(0).position, 0u);
    EXPECT_EQ(framReadU16(LogNvTable), LogRecorder::kNoBlock);
    EXPECT_EQ(framReadU32(LogNvTable + 2), 0u);
}

// With loop logging each page starts with a header event that holds the time since the start.
TEST_F(LogRecorderTest, WithLoopLoggingAPageStartsWithAHeaderOfItsTime)
{
    bootWithLogging();
    recorder().setLoopLogging(true);
    startRecording({ 0x0700, 0x00FF, 0xFFFF }, 2);
    const std::uint32_t started = fw().clock->nowMs;
    runUntil([&] { return recorder().pageWord() >= 0x8002; });
    ASSERT_EQ(recorder().pageWord(), 0x8002);
    run(1);
    const auto second = page(449, 1);
    EXPECT_EQ(le16(&second[0]), 1) << "recording number";
    ASSERT_EQ(second[2], 0x08) << "the header is the first event";
    const std::uint32_t at = std::uint32_t(le16(&second[10])) | (std::uint32_t(le16(&second[12])) << 16);
    EXPECT_GT(at, 0u);
    EXPECT_LE(at, fw().clock->nowMs - started);
}

TEST_F(LogRecorderTest, WithoutLoopLoggingTheLogIsFullBeforeItsOldestBlock)
{
    bootWithLogging();
    framWriteU16(LogNvCurrent, LogRecorder::kLastBlock);
    framWriteU16(LogNvPageWord, 0x8000 + NandMgr::kPagesPerBlock - 1);
    bootWithLogging();
    startRecording({ 0x0700, 0x00FF, 0xFFFF }, 2);
    runUntil([&] { return !recorder().running(); });
    EXPECT_FALSE(recorder().running());
    EXPECT_TRUE(recorder().status() & LogFull);
    EXPECT_EQ(recorder().startBlock(), LogRecorder::kFirstBlock) << "nothing erased";
    EXPECT_EQ(recorder().freeKiB(), 0u);
}

// Samples that come faster than pages can be written are dropped while both buffers wait: the
// recording goes on as the same recording.
TEST_F(LogRecorderTest, SamplesFasterThanTheStoreAreDroppedAndTheRecordingGoesOn)
{
    bootWithLogging();
    std::vector<std::uint16_t> words(700, 0x0702); // the current block, a word each
    words.push_back(0x00FF);
    words.push_back(0xFFFF);
    startRecording(words, 1);
    ASSERT_TRUE(recorder().running());
    bool overflowed = false;
    for (int ms = 0; ms < 300; ++ms) {
        run(1);
        overflowed = overflowed || (recorder().status() & LogOverflow);
        ASSERT_TRUE(recorder().running()) << ms;
    }
    EXPECT_TRUE(overflowed);
    EXPECT_EQ(recorder().recordingNumber(), 1);
}

TEST_F(LogRecorderTest, DefinitionItemsGiveTheirWords)
{
    bootWithLogging();
    simulatedInputs().reals[1] = 70000.0;
    DataMgr& data = *fw().dataMgr;
    data.analogue.values[0] = 0x0A0B;
    data.analogue.values[8] = 0x1112;
    data.logged[7] = 0x4321;
    data.blocks[7] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    struct Row
    {
        const char* name;
        std::uint16_t item;
        std::vector<std::uint16_t> words;
    };
    const Row rows[] = {
        { "analogue input past the last", 0x0109, { 0x5A5A } },
        { "simulated input over 65535", 0x0201, { 0xFFFF } },
        { "simulated input past the second", 0x0202, { 0x5A5A } },
        { "recorder status", 0x0704, { LogStopped } },
        { "current block", 0x0702, { 449 } },
        { "next sample time", 0x0701, { 0 } },
        { "page in the current block", 0x0703, { 0 } },
        { "unknown system item", 0x0709, { 0x5A5A } },
        { "raw block, n = 2: one word", 0x1205, { 0 } },
        { "raw block, n = 0: nothing", 0x1005, {} },
        { "analogue input 0", 0x0100, { 0x0A0B } },
        { "the last analogue input", 0x0108, { 0x1112 } },
        { "logged value", 0x0307, { 0x4321 } },
        { "raw block, n = 3: two words, low byte first", 0x1307, { 0x0201, 0x0403 } },
        { "raw block, n = 7: the whole block", 0x1707, { 0x0201, 0x0403, 0x0605, 0x0807 } },
        { "GPS value, n = 0: nothing", 0x3000, {} },
        { "GPS value in 2 bytes", 0x3100, { 1 } },
        { "GPS value in 8 bytes: words past 32 bits are 0", 0x3700, { 1, 0, 0, 0 } },
        { "unknown class", 0x4000, { 0x5A5A } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(recorder().itemWords(row.item, 0), row.words);
    }
    // ZuRuR channels of the second port: 0 without its manager or a value, else the channel's value.
    EXPECT_EQ(recorder().itemWords(0x0901, 0), std::vector<std::uint16_t> { 0 });
    fw().zurur[1] = std::make_unique<ZururDataMgr>(1, 0, 1);
    EXPECT_EQ(recorder().itemWords(0x0901, 0), std::vector<std::uint16_t> { 0 });
    for (std::uint8_t b : { 0x01, 0x02, 0x03, 0x04, 0x04, 0xFC, 0xFB, 0xFA, 0xFF })
        fw().zurur[1]->feed(b);
    EXPECT_EQ(recorder().itemWords(0x0901, 0), std::vector<std::uint16_t> { 0x0304 });
    EXPECT_EQ(recorder().itemWords(0x0801, 0), std::vector<std::uint16_t> { 0 }) << "the first port has none";
}

TEST_F(LogRecorderTest, StatusAndFiguresOfTheRecorderAsOutputs)
{
    bootWithLogging();
    dstest::Rig<FlagOutput> flag;
    flag.u16(VID_STATUS_FLAGS, 3);
    ASSERT_TRUE(flag.start());
    flag.update();
    ASSERT_EQ(flag.reader.texts.size(), 1u);
    EXPECT_EQ(flag.reader.texts.back(), "Logging stopped");
    flag.update();
    EXPECT_EQ(flag.reader.texts.size(), 1u) << "an unchanged status is not sent again";
    startRecording({ 0x0100, 0x00FF, 0xFFFF }, std::nullopt);
    flag.update();
    EXPECT_EQ(flag.reader.texts.back(), "Logging running");

    struct Row
    {
        std::int16_t figure;
        double value;
    };
    for (const Row& row : { Row { 0, LogRecording }, Row { 1, 204672 }, Row { 2, 204672 }, Row { 3, 100 } }) {
        SCOPED_TRACE(row.figure);
        dstest::Rig<LogInfoOutput> info;
        info.i16(VID_IDNUM, row.figure);
        ASSERT_TRUE(info.start());
        ASSERT_TRUE(info.update());
        EXPECT_EQ(info.reader.last(), row.value);
    }
}

TEST_F(LogRecorderTest, TogglesFlipOnTheirEventAndMenusPassTheirCommands)
{
    boot();
    dstest::Rig<ToggleOutput> toggle;
    toggle.u8(VID_BOOL, 0);
    ASSERT_TRUE(toggle.start());
    ASSERT_TRUE(toggle.update());
    EXPECT_EQ(toggle.reader.last(), 0);
    toggle.out->onEvent(17);
    toggle.update();
    EXPECT_EQ(toggle.reader.last(), 1);
    toggle.out->onEvent(3);
    toggle.update();
    EXPECT_EQ(toggle.reader.last(), 1) << "other events leave it";

    dstest::Rig<MenuOutput> menu;
    ASSERT_TRUE(menu.start());
    for (std::int16_t code : { 23, 5, 24, 22 })
        menu.out->onEvent(code);
    ASSERT_EQ(menu.reader.values.size(), 3u);
    EXPECT_EQ(menu.reader.values[0], (std::pair<double, std::int16_t> { 23, 23 }));
    EXPECT_EQ(menu.reader.values[1], (std::pair<double, std::int16_t> { 24, 24 }));
    EXPECT_EQ(menu.reader.values[2], (std::pair<double, std::int16_t> { 22, 22 }));
}

// A toggle with a store slot keeps its state there and marks the store valid as every writer does;
// started again, it takes the stored state instead of its record's.
TEST_F(LogRecorderTest, APersistentToggleKeepsItsStateInTheStore)
{
    boot();
    framSetValid(0);
    {
        dstest::Rig<ToggleOutput> toggle;
        toggle.u8(VID_BOOL, 0);
        toggle.out->setPersistent(true, 3216);
        ASSERT_TRUE(toggle.out->persistent());
        ASSERT_TRUE(toggle.start());
        EXPECT_EQ(framReadDouble(3216), 0.0);
        toggle.out->onEvent(17);
        EXPECT_EQ(framReadDouble(3216), 1.0);
        EXPECT_EQ(framReadByte(FramValidMark), 1);
    }
    dstest::Rig<ToggleOutput> again;
    again.u8(VID_BOOL, 0);
    again.out->setPersistent(true, 3216);
    ASSERT_TRUE(again.start());
    ASSERT_TRUE(again.update());
    EXPECT_EQ(again.reader.last(), 1);
}

TEST(StatusTextTest, CanAndLogStatusWords)
{
    struct Row
    {
        int bus; // -1: log status
        std::uint16_t word;
        const char* text;
    };
    const Row rows[] = {
        { 0, 0x0000, "CAN 1 OK" },
        { 0, 0x000A, "CAN 1 BUS OFF" },
        { 1, 0x0001, "CAN 2 DISABLED" },
        { 1, 0x0004, "CAN 2 Disconnected" },
        { 0, 0x0008, "CAN 1 Warning" },
        { 0, 0x0010, "CAN 1 Tx not acknowledged" },
        { 0, 0x0020, "CAN 1 TOO MANY MESSAGES. Use Masks!" },
        { 0, 0x0040, "CAN 1 Receive Timeout" },
        { 0, 0x0080, "CAN 1 Status unknown" },
        { -1, 0x0204, "LOG OVERRUN" },
        { -1, 0x0004, "Logging running" },
        { -1, 0x0014, "Log memory space low" },
        { -1, 0x0024, "Log looped" },
        { -1, 0x0008, "Log memory full" },
        { -1, 0x0001, "LOG MEMORY ERROR" },
        { -1, 0x0002, "LOG SETUP ERROR" },
        { -1, 0x0100, "UNRECOGNISED FLASH PART" },
        { -1, 0x0040, "Log initialising" },
        { -1, 0x0080, "Log memory worn" },
        { -1, 0x0400, "Logging stopped" },
        { -1, 0x0000, "Unknown logging Status!" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.bus < 0 ? logStatusText(row.word) : canStatusText(row.word, row.bus), row.text);
    }
}

TEST(LoggerRateTest, BytesPerFrameOverThePeriod)
{
    struct Row
    {
        const char* name;
        std::vector<std::uint16_t> words;
        int periodMs;
        std::uint16_t rate;
    };
    const Row rows[] = {
        { "two inputs and a raw block of 4 bytes", { 0x0100, 0x0200, 0x00FF, 0x1300, 0xFFFF }, 10, 800 },
        { "two frames share the bytes", { 0x0100, 0x00FF, 0x0300, 0x00FF, 0xFFFF }, 10, 200 },
        { "a GPS item of 8 bytes", { 0x3700, 0xFFFF }, 1, 8000 },
        { "unknown entries count nothing", { 0x4000, 0x0A00, 0xFFFF }, 10, 0 },
        { "period 0 counts as 1 ms", { 0x0100, 0xFFFF }, 0, 2000 },
        { "words after the end are not counted", { 0x0100, 0xFFFF, 0x0100 }, 10, 200 },
        { "without an end word up to the last word", { 0x0100, 0x0200 }, 10, 400 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string bytes = definition(row.words);
        EXPECT_EQ(Kx10_LoggerGauge::dataRate({ bytes.begin(), bytes.end() }, row.periodMs), row.rate);
    }
}

class ControlGaugeTest : public GaugeTest
{
protected:
    /// Boots with these messages (kind, text; oldest first) in the message store, read at the next boot.
    void bootWithMessages(const std::vector<std::pair<std::uint8_t, std::string>>& messages)
    {
        boot();
        storeMessages(messages, static_cast<std::uint32_t>(messages.size()));
        resetSetupImage();
    }
    /// Ten messages "Message 0" ... "Message 9" of one kind, oldest first.
    static std::vector<std::pair<std::uint8_t, std::string>> tenMessages(std::uint8_t kind = 0)
    {
        std::vector<std::pair<std::uint8_t, std::string>> messages;
        for (int i = 0; i < 10; ++i)
            messages.emplace_back(kind, "Message " + std::to_string(i));
        return messages;
    }
    /// A menu of 200 x 74 at (20, 20) with these items and their page numbers (none: no number),
    /// moved up, down and entered by feeds 0, 1 and 2: booted and settled, the menu.
    MenuGauge& bootMenu(const std::vector<std::pair<std::string, std::optional<std::uint16_t>>>& items)
    {
        bootGauges(
            [&items](std::uint32_t font) {
                TagList values;
                values.u16(VID_POSX, 20).u16(VID_POSY, 20).u16(VID_SIZEX, 200).u16(VID_SIZEY, 74).u32(VID_FONT_ADDR, font);
                values.count(VID_COUNT, static_cast<std::uint16_t>(items.size()));
                for (const auto& [text, page] : items) {
                    values.text(VID_VARSTR, text);
                    if (page)
                        values.u16(VID_IDNUM, *page);
                }
                return std::vector { gauge(31, values, { { 0, MenuUp }, { 1, MenuDown }, { 2, MenuEnter } }) };
            },
            3);
        settle();
        return gaugeAt<MenuGauge>(0);
    }
    /// A message list of 300 x 100 at (10, 10) in white with a blue line, one font, a pop-up one when
    /// popUp is 0 or 1: booted, the list.
    TxtMsgGauge& bootWhiteList(int popUp = -1)
    {
        bootGauges(
            [popUp](std::uint32_t font) {
                TagList tags;
                tags.u16(VID_POSX, 10)
                    .u16(VID_POSY, 10)
                    .u16(VID_SIZEX, 300)
                    .u16(VID_SIZEY, 100)
                    .u32(VID_FONT_ADDR, font)
                    .u16(VID_TEXT_COLOUR, 0xFFFF)
                    .u16(VID_LINE_COLOUR, 0x001F);
                if (popUp >= 0)
                    tags.u8(VID_BOOL, static_cast<std::uint8_t>(popUp));
                return std::vector { gauge(25, tags, { { 0 } }) };
            },
            1);
        return gaugeAt<TxtMsgGauge>(0);
    }
    /// A message list of 300 x 100 at (10, 10) on black, both fonts the same, in two text colours.
    static TagList twoColourList(std::uint32_t font, std::uint16_t first, std::uint16_t second)
    {
        TagList tags;
        tags.u16(VID_POSX, 10)
            .u16(VID_POSY, 10)
            .u16(VID_SIZEX, 300)
            .u16(VID_SIZEY, 100)
            .u32(VID_FONT_ADDR, font)
            .u32(VID_FONT_ADDR, font)
            .u16(VID_TEXT_COLOUR, first)
            .u16(VID_TEXT_COLOUR, second)
            .u16(VID_BK_COLOUR, 0x0000)
            .u16(VID_LINE_COLOUR, 0x001F);
        return tags;
    }
};

TEST_F(ControlGaugeTest, TheLoggerGaugeHandsItsSetUpToTheRecorderAndStartsAndStops)
{
    simulatedInputs().loggingSupported = 1;
    const std::string setUp = definition({ 0x0100, 0x0200, 0x00FF, 0x1300, 0xFFFF });
    bootGauges(
        [&](std::uint32_t) {
            return std::vector { gauge(30, TagList().block(setUp).u16(VID_MILLISECS, 10), { { 0, 1 }, { 1, 3 } }) };
        },
        2);
    EXPECT_EQ(framReadU16(Kx10_LoggerGauge::kRateAddress), 800);
    EXPECT_EQ(fw().logRecorder->period(), 10);
    EXPECT_FALSE(fw().logRecorder->running());

    push(0, 1);
    EXPECT_TRUE(fw().logRecorder->running());
    push(0, 0);
    EXPECT_FALSE(fw().logRecorder->running());

    // The stop input latches: the start input (2) is refused until it is released.
    push(0, 1);
    push(1, 1);
    EXPECT_FALSE(fw().logRecorder->running());
    EXPECT_TRUE(loggerStopLatch());
    push(1, 0);
    EXPECT_FALSE(loggerStopLatch());
}

// The logger gauge's loop flag reaches the recorder; its start input only starts, and not while the
// stop input holds.
TEST_F(ControlGaugeTest, TheLoggerGaugesLoopFlagAndStartInput)
{
    const std::string setUp = definition({ 0x0100, 0x00FF, 0xFFFF });
    for (std::uint8_t loop : { 0, 1 }) {
        SCOPED_TRACE(int(loop));
        simulatedInputs().loggingSupported = 1;
        bootGauges(
            [&](std::uint32_t) {
                return std::vector { gauge(30, TagList().block(setUp).u16(VID_MILLISECS, 10).u8(VID_LOOP_LOG_ENABLED, loop),
                    { { 0, 2 }, { 1, 3 } }) };
            },
            2);
        LogRecorder& recorder = *fw().logRecorder;
        EXPECT_EQ(recorder.loopLogging(), loop != 0);
        push(0, 1);
        EXPECT_FALSE(recorder.running()) << "the stop input holds until it is first released";
        push(1, 0);
        push(0, 0);
        EXPECT_FALSE(recorder.running());
        push(0, 2);
        EXPECT_TRUE(recorder.running());
        push(0, 0);
        EXPECT_TRUE(recorder.running()) << "the start input does not stop";
        push(1, 1);
        EXPECT_FALSE(recorder.running());
        push(0, 3);
        EXPECT_FALSE(recorder.running()) << "the stop input holds";
        push(1, 0);
        push(0, 4);
        EXPECT_TRUE(recorder.running());
        TearDown();
        SetUp();
    }
}

// A set-up size of 0 after the block drops the gauge's copy only: its start input no longer starts
// the recorder, but the recorder keeps the block it was handed and records with it.
TEST_F(ControlGaugeTest, AZeroSizeAfterTheSetUpLeavesTheRecordersDefinition)
{
    simulatedInputs().loggingSupported = 1;
    const std::string setUp = definition({ 0x0100, 0x00FF, 0xFFFF });
    bootGauges(
        [&](std::uint32_t) {
            return std::vector { gauge(30, TagList().block(setUp).u32(1066, 0).u16(VID_MILLISECS, 1),
                { { 0, 1 }, { 1, 3 } }) };
        },
        2);
    push(0, 1);
    EXPECT_FALSE(fw().logRecorder->running());
    fw().logRecorder->start();
    ASSERT_TRUE(fw().logRecorder->running());
    for (int ms = 0; ms < 5000 && fw().logRecorder->pageWord() == 0x8000; ++ms)
        run(1);
    EXPECT_EQ(fw().logRecorder->pageWord(), 0x8001) << "one page written";
}

TEST_F(ControlGaugeTest, AnAutoStartLoggerStartsWhenItsScreenIsDrawn)
{
    simulatedInputs().loggingSupported = 1;
    const std::string setUp = definition({ 0x0100, 0x00FF, 0xFFFF });
    bootGauges(
        [&](std::uint32_t) {
            return std::vector { gauge(30, TagList().block(setUp).u16(VID_MILLISECS, 5).u8(VID_BOOL, 1), { { 0, 1 } }) };
        },
        1);
    settle();
    EXPECT_TRUE(fw().logRecorder->running());
    push(0, 0);
    EXPECT_TRUE(fw().logRecorder->running()) << "inputs do not stop an auto-start logger";
    EXPECT_EQ(framReadU16(Kx10_LoggerGauge::kRateAddress), 400);
}

TEST_F(ControlGaugeTest, TheMessageListShowsTheNewestMessagesThatFitAndScrolls)
{
    bootWithMessages(tenMessages());
    auto& list = bootWhiteList();
    list.setData(nullptr, fw().clock->nowMs);
    EXPECT_EQ(list.lineCount(), 10);
    // Lines of 16 pixels in a box of 100: the newest six.
    EXPECT_EQ(list.firstLine(), 4);
    EXPECT_EQ(list.lastLine(), 9);
    EXPECT_GT(countPixels(11, 11, 308, 108, 0xFFFF), 0);

    push(0, -1); // scroll back one line
    list.setData(nullptr, fw().clock->nowMs);
    EXPECT_EQ(list.firstLine(), 3);
    EXPECT_EQ(list.lastLine(), 8);
    push(0, 1);
    list.setData(nullptr, fw().clock->nowMs);
    EXPECT_EQ(list.firstLine(), 4);
    push(0, 1);
    EXPECT_EQ(list.firstLine(), 5) << "forward until the last line";
    push(0, 0);
    EXPECT_EQ(list.firstLine(), 4) << "a value of 0 scrolls back";
    push(0, -5);
    EXPECT_EQ(list.firstLine(), 3) << "and so does -5";
}

// Scrolled forward past the newest lines that fill the box, the list draws those lines again:
// it stays full down to the newest message.
TEST_F(ControlGaugeTest, AListScrolledPastItsEndStaysFull)
{
    bootWithMessages(tenMessages());
    auto& list = bootWhiteList();
    list.setData(nullptr, fw().clock->nowMs);
    ASSERT_EQ(list.firstLine(), 4);
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        push(0, 1);
        list.setData(nullptr, fw().clock->nowMs);
        EXPECT_EQ(list.firstLine(), 4);
        EXPECT_EQ(list.lastLine(), 9);
    }
}

// A single message is the first and the last line, scrolled forward or not.
TEST_F(ControlGaugeTest, AListOfOneMessageShowsIt)
{
    bootWithMessages({ { 0, "Only one" } });
    auto& list = bootWhiteList();
    for (int forward : { 0, 1 }) {
        SCOPED_TRACE(forward);
        if (forward)
            push(0, 1);
        list.setData(nullptr, fw().clock->nowMs);
        ASSERT_EQ(list.lineCount(), 1);
        EXPECT_EQ(list.firstLine(), 0);
        EXPECT_EQ(list.lastLine(), 0);
        EXPECT_GT(countPixels(11, 10, 308, 25, 0xFFFF), 0);
    }
}

// The pop-up flag hides the list; the pop-up view of the history holds no messages, so it stays
// hidden. A value below -5 closes only a pop-up: a plain list keeps its lines and place.
TEST_F(ControlGaugeTest, APopUpListStaysHiddenAndOnlyItClosesBelowMinusFive)
{
    const auto messages = tenMessages(4);
    for (std::uint8_t popUp : { 0, 1 }) {
        SCOPED_TRACE(int(popUp));
        bootWithMessages(messages);
        auto& list = bootWhiteList(popUp);
        list.setData(nullptr, 500);
        EXPECT_EQ(list.visible(), popUp == 0);
        EXPECT_EQ(list.lineCount(), popUp ? 0 : 10);
        EXPECT_EQ(countPixels(11, 11, 308, 108, 0xFFFF) > 0, popUp == 0);
        push(0, -6);
        list.setData(nullptr, 600);
        EXPECT_EQ(list.visible(), popUp == 0);
        EXPECT_EQ(list.firstLine(), popUp ? 0 : 4) << "no scrolling either";
        EXPECT_EQ(countPixels(11, 11, 308, 108, 0xFFFF) > 0, popUp == 0);
        TearDown();
        SetUp();
    }
}

TEST_F(ControlGaugeTest, BlinkingMessagesKeepTheLineHeightOfTheNormalFont)
{
    // Ten blinking messages and one font: a bold line would take the (missing) second font's height.
    std::vector<std::pair<std::uint8_t, std::string>> messages;
    for (int i = 0; i < 10; ++i)
        messages.emplace_back(2, "Blink " + std::to_string(i));
    bootWithMessages(messages);
    auto& list = bootWhiteList();
    list.setData(nullptr, fw().clock->nowMs);
    ASSERT_EQ(list.lineCount(), 10);
    EXPECT_EQ(list.firstLine(), 4) << "lines of 16 pixels: the newest six fit";
    EXPECT_EQ(list.lastLine(), 9);
}

// Messages of kinds 2 and 3 blink every half second; kinds 0 and 1 (1 and 3 in the second colour)
// stay.
TEST_F(ControlGaugeTest, OnlyMessagesOfTheBlinkingKindsBlink)
{
    bootWithMessages({ { 0, "Kind 0" }, { 1, "Kind 1" }, { 2, "Kind 2" }, { 3, "Kind 3" } });
    constexpr std::uint16_t kFirst = 0xFFFF, kSecond = 0xF800;
    bootGauges(
        [](std::uint32_t font) {
            return std::vector { gauge(25,
                twoColourList(font, kFirst, kSecond),
                { { 0 } }) };
        },
        1);
    auto& list = gaugeAt<TxtMsgGauge>(0);
    // Line i of 16 pixels from y = 10 + 16 i; the count of its pixels in its colour.
    const auto lit = [&](int i) {
        const std::uint16_t colour = (i & 1) ? kSecond : kFirst;
        return countPixels(11, 10 + 16 * i, 308, 10 + 16 * i + 15, colour);
    };
    list.setData(nullptr, 500);
    ASSERT_EQ(list.lineCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(lit(i), 0) << "line " << i << " shown";
    list.setData(nullptr, 1000);
    EXPECT_GT(lit(0), 0);
    EXPECT_GT(lit(1), 0) << "the second colour alone does not blink";
    EXPECT_EQ(lit(2), 0) << "blinked off";
    EXPECT_EQ(lit(3), 0);
    list.setData(nullptr, 1500);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(lit(i), 0) << "line " << i << " on again";
}

// Texts of the longest length a message keeps (80 characters, and one short of it) are laid out,
// drawn and blinked like short ones.
TEST_F(ControlGaugeTest, MessagesOfTheLongestTextAreDrawnAndBlink)
{
    constexpr std::uint16_t kFirst = 0xFFFF, kSecond = 0xF800;
    struct Line
    {
        std::uint8_t kind;
        std::size_t length;
        std::uint16_t colour;
        bool blinks;
    };
    const Line lines[] = {
        { 0, 80, kFirst, false },
        { 2, 80, kFirst, true },
        { 3, 79, kSecond, true },
        { 1, 80, kSecond, false },
        { 2, 79, kFirst, true },
    };
    std::vector<std::pair<std::uint8_t, std::string>> messages;
    for (const Line& line : lines)
        messages.emplace_back(line.kind, std::string(line.length, static_cast<char>('a' + messages.size())));
    bootWithMessages(messages);
    bootGauges([](std::uint32_t font) { return std::vector { gauge(25, twoColourList(font, kFirst, kSecond), { { 0 } }) }; },
        1);
    auto& list = gaugeAt<TxtMsgGauge>(0);
    const auto lit = [this](int line, std::uint16_t colour) {
        return countPixels(11, 10 + 16 * line, 308, 10 + 16 * line + 15, colour);
    };
    list.setData(nullptr, 500);
    ASSERT_EQ(list.lineCount(), 5);
    EXPECT_EQ(list.firstLine(), 0);
    EXPECT_EQ(list.lastLine(), 4);
    for (int blink = 0; blink < 3; ++blink) {
        list.setData(nullptr, 500 + 500 * static_cast<std::uint32_t>(blink));
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << "blink " << blink << ", line " << i);
            const Line& line = lines[i];
            EXPECT_EQ(lit(i, line.colour) > 0, blink != 1 || !line.blinks);
            EXPECT_EQ(lit(i, line.colour == kFirst ? kSecond : kFirst), 0);
        }
    }
}

// The newest message may stand on top, and may be the one shown bold (in the second colour).
TEST_F(ControlGaugeTest, TheNewestMessageOnTopAndInBold)
{
    constexpr std::uint16_t kFirst = 0xFFFF, kSecond = 0xF800;
    struct Row
    {
        bool onTop, bold;
        std::uint16_t colours[3]; // of lines 0 to 2
        int blinking; // the line of the oldest (blinking) message
    };
    // Messages, oldest first: kind 2 (blinking), kind 0, kind 1 (bold).
    const Row rows[] = {
        { false, false, { kFirst, kFirst, kSecond }, 0 },
        { true, false, { kSecond, kFirst, kFirst }, 2 },
        { true, true, { kSecond, kFirst, kFirst }, 2 },
        { false, true, { kSecond, kFirst, kFirst }, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.onTop ? "on top" : "at the bottom") << (row.bold ? ", bold" : ""));
        bootWithMessages({ { 2, "Kind 2" }, { 0, "Kind 0" }, { 1, "Kind 1" } });
        bootGauges(
            [&row](std::uint32_t font) {
                return std::vector { gauge(25,
                    twoColourList(font, kFirst, kSecond)
                        .u8(VID_NEWEST_ON_TOP, row.onTop ? 1 : 0)
                        .u8(VID_NEWEST_IN_BOLD, row.bold ? 1 : 0),
                    { { 0 } }) };
            },
            1);
        auto& list = gaugeAt<TxtMsgGauge>(0);
        const auto lit = [&](int line, std::uint16_t colour) {
            return countPixels(11, 10 + 16 * line, 308, 10 + 16 * line + 15, colour);
        };
        list.setData(nullptr, 500);
        ASSERT_EQ(list.lineCount(), 3);
        EXPECT_EQ(list.firstLine(), 0);
        for (int line = 0; line < 3; ++line) {
            SCOPED_TRACE(line);
            const std::uint16_t other = row.colours[line] == kFirst ? kSecond : kFirst;
            EXPECT_GT(lit(line, row.colours[line]), 0);
            EXPECT_EQ(lit(line, other), 0);
        }
        list.setData(nullptr, 1000);
        for (int line = 0; line < 3; ++line)
            EXPECT_EQ(lit(line, row.colours[line]) == 0, line == row.blinking) << "line " << line;
        TearDown();
        SetUp();
    }
}

// A menu scrolled to its fifth item and a message list of two fonts' colours with the newest bold
// on top: every frame, circle, row and line place as a picture.
TEST_F(ControlGaugeTest, GoldenMenuAndMessageList)
{
    bootWithMessages({ { 0, "Oil low" }, { 1, "Fuel low" }, { 0, "Gear 3" }, { 1, "Lap 12" }, { 0, "Pit in" },
        { 0, "Box box" }, { 1, "Newest" } });
    bootGauges(
        [](std::uint32_t font) {
            TagList menu;
            menu.u16(VID_POSX, 20).u16(VID_POSY, 30).u16(VID_SIZEX, 180).u16(VID_SIZEY, 80).u32(VID_FONT_ADDR, font);
            menu.u16(VID_LINE_COLOUR, 0x07E0).u16(VID_BK_COLOUR, 0x0010).u16(VID_TEXT_COLOUR, 0xFFFF);
            menu.u16(VID_WARNING_COLOUR, 0xFFE0).u8(VID_LINE_HEIGHT, 3);
            menu.count(VID_COUNT, 6);
            for (const char* item : { "Engine", "Laps", "Tyres", "Fuel", "Logger", "Setup" })
                menu.text(VID_VARSTR, item).u16(VID_IDNUM, 100);
            return std::vector {
                gauge(31, menu, { { 0, MenuUp }, { 1, MenuDown } }),
                gauge(25,
                    twoColourList(font, 0xFFFF, 0xF800)
                        .u16(VID_POSX, 240)
                        .u16(VID_POSY, 30)
                        .u16(VID_SIZEX, 200)
                        .u16(VID_SIZEY, 65)
                        .u8(VID_NEWEST_ON_TOP, 1)
                        .u8(VID_NEWEST_IN_BOLD, 1),
                    { { 2 } }),
            };
        },
        3);
    settle();
    for (int i = 0; i < 4; ++i)
        push(1, 1);
    auto& menu = gaugeAt<MenuGauge>(0);
    ASSERT_EQ(menu.selected(), 4);
    ASSERT_EQ(menu.first(), 1);
    gaugeAt<TxtMsgGauge>(1).setData(nullptr, fw().clock->nowMs);
    EXPECT_EQ(dstest::compareWithGolden(settle(), "gauges_menu_messages"), "");
}

// A menu is at least 50 pixels wide and high: a smaller set-up size gives a frame of 50 by 50.
TEST_F(ControlGaugeTest, AMenuIsAtLeastFiftyPixelsEachWay)
{
    bootGauges(
        [](std::uint32_t font) {
            TagList values;
            values.u16(VID_POSX, 20).u16(VID_POSY, 20).u16(VID_SIZEX, 10).u16(VID_SIZEY, 10).u32(VID_FONT_ADDR, font);
            values.u16(VID_LINE_COLOUR, 0x07E0).u16(VID_BK_COLOUR, 0x001F);
            values.count(VID_COUNT, 1).text(VID_VARSTR, "Item").u16(VID_IDNUM, 100);
            return std::vector { gauge(31, values, { { 0, MenuUp } }) };
        },
        1);
    settle();
    EXPECT_EQ(pixel(40, 20 + 49), 0x07E0) << "the bottom edge";
    EXPECT_NE(pixel(40, 20 + 50), 0x07E0);
    EXPECT_EQ(pixel(20 + 49, 40), 0x07E0) << "the right edge";
    EXPECT_NE(pixel(20 + 50, 40), 0x07E0);
}

// An item the record gives no page number requests nothing: the last request stands.
TEST_F(ControlGaugeTest, EnterOnAMenuItemWithoutAPageRequestsNothing)
{
    auto& menu = bootMenu({ { "First", 100 }, { "Second", 101 }, { "Third", std::nullopt } });
    ASSERT_EQ(menu.itemCount(), 3);
    push(1, 1);
    push(2, 1);
    EXPECT_EQ(fw().clock->pageRequest, 101);
    push(1, 1);
    ASSERT_EQ(menu.selected(), 2);
    push(2, 1);
    EXPECT_EQ(fw().clock->pageRequest, 101);
}

TEST_F(ControlGaugeTest, TheMenuScrollsWithTheSelectionAndEnterRequestsItsPage)
{
    std::vector<std::pair<std::string, std::optional<std::uint16_t>>> items;
    for (int i = 0; i < 10; ++i)
        items.emplace_back("Item " + std::to_string(i), static_cast<std::uint16_t>(100 + i));
    auto& menu = bootMenu(items);
    ASSERT_EQ(menu.itemCount(), 10);
    EXPECT_EQ(menu.visibleRows(), 4) << "(74 - 2) / (16 + 2)";
    // The rows past the fourth are not drawn: below the box the screen stays blank.
    const auto blankBelow = [this] { return countPixels(0, 95, 300, 300, 0x0000) == 301 * 206; };
    EXPECT_TRUE(blankBelow());

    for (int i = 0; i < 5; ++i)
        push(1, 1);
    EXPECT_EQ(menu.selected(), 5);
    EXPECT_EQ(menu.first(), 2) << "items 2-5 shown";
    EXPECT_TRUE(blankBelow());

    push(2, 1);
    EXPECT_EQ(fw().clock->pageRequest, 105);

    for (int i = 0; i < 3; ++i)
        push(0, 1);
    EXPECT_EQ(menu.selected(), 2);
    EXPECT_EQ(menu.first(), 2);
    push(0, 1);
    EXPECT_EQ(menu.selected(), 1);
    EXPECT_EQ(menu.first(), 1) << "scrolls up with the selection";

    // The ends hold.
    for (int i = 0; i < 5; ++i)
        push(0, 1);
    EXPECT_EQ(menu.selected(), 0);
    for (int i = 0; i < 15; ++i)
        push(1, 1);
    EXPECT_EQ(menu.selected(), 9);
    EXPECT_EQ(menu.first(), 6);
}

// Lap timer

class LapTimerTest : public dstest::FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        boot();
        ASSERT_NE(fw().lapTimer, nullptr);
    }
    LapTimer& laps() { return *fw().lapTimer; }
    void triggerAt(std::uint32_t ms)
    {
        fw().clock->nowMs = ms;
        laps().trigger();
    }
    /// GPS mode from scratch, the line laid across longitude 10 heading east; the first lap starts at 5 s.
    void layEastboundLine()
    {
        laps().resetAll();
        laps().mode = 3;
        laps().lineValid = false;
        laps().positionSample(10.0, 50.0, 90.0, 5000);
        triggerAt(5000);
        laps().positionSample(10.0001, 50.0, 90.0, 5501);
    }
};

TEST_F(LapTimerTest, TriggersEndLapsAndTheBestLapSurvivesARestart)
{
    triggerAt(4000);
    EXPECT_EQ(laps().lapCount, 0) << "the first trigger starts the first lap";
    EXPECT_EQ(laps().lapStartMs, 4000);
    triggerAt(9000);
    EXPECT_EQ(laps().lapCount, 1);
    EXPECT_EQ(laps().lastLapMs, 5000);
    EXPECT_EQ(laps().bestLapMs, 5000);
    EXPECT_EQ(laps().bestLapNumber, 1);
    triggerAt(11000);
    EXPECT_EQ(laps().lapCount, 1) << "a trigger within 3 s of the last is ignored";
    triggerAt(70000);
    EXPECT_EQ(laps().lapCount, 2);
    EXPECT_EQ(laps().lastLapMs, 61000);
    EXPECT_EQ(laps().bestLapMs, 5000);
    EXPECT_EQ(laps().bestLapNumber, 1);
    EXPECT_EQ(laps().lastMinusPrevMs, 56000);
    EXPECT_EQ(laps().lastMinusBestMs, 56000);

    LapTimer restarted;
    EXPECT_EQ(restarted.bestLapMs, 5000);
    EXPECT_EQ(restarted.lapCount, 0);

    laps().resetAll();
    EXPECT_EQ(laps().bestLapMs, -1);
    EXPECT_EQ(laps().lapCount, 0);
    LapTimer afterReset;
    EXPECT_EQ(afterReset.bestLapMs, -1);
}

TEST_F(LapTimerTest, TheHostsLapInputAndTheLapTimeOutputs)
{
    for (std::uint32_t t : { 4000u, 9000u, 70000u }) {
        fw().clock->nowMs = t;
        plugin->lapTrigger();
    }
    EXPECT_EQ(laps().lapCount, 2);
    struct Row
    {
        std::uint8_t figure;
        std::uint8_t minutes, seconds;
    };
    for (const Row& row : { Row { 0, 1, 1 }, Row { 1, 0, 5 } }) {
        SCOPED_TRACE(int(row.figure));
        dstest::Rig<LapTimeOutput> out;
        out.u8(VID_LT_TYPE, row.figure).u8(VID_BOOL, 1);
        ASSERT_TRUE(out.start());
        ASSERT_TRUE(out.update());
        ASSERT_FALSE(out.reader.times.empty());
        EXPECT_EQ(out.reader.times.back().minutes, row.minutes);
        EXPECT_EQ(out.reader.times.back().seconds, row.seconds);
        EXPECT_EQ(out.reader.times.back().hundredths, 0);
    }
    dstest::Rig<LapTimeOutput> resetter;
    ASSERT_TRUE(resetter.start());
    resetter.out->onEvent(34);
    EXPECT_EQ(laps().lapCount, 0);
    EXPECT_EQ(laps().bestLapMs, 5000) << "resetting the laps keeps the best";
    resetter.out->onEvent(2);
    EXPECT_EQ(laps().bestLapMs, -1);
}

// In GPS mode a trigger marks the line where the car is; the line is set once half a second has
// passed, unless the lap switch is still held then.
TEST_F(LapTimerTest, AGpsLineIsSetHalfASecondAfterTheTriggerUnlessTheLapSwitchIsStillHeld)
{
    for (bool held : { false, true }) {
        SCOPED_TRACE(held ? "switch held" : "switch released");
        laps().mode = 3;
        laps().lineValid = false;
        laps().positionSample(10.0, 50.0, 90.0, 1000);
        triggerAt(1000);
        ASSERT_TRUE(laps().linePending);
        displaysim::simulatedInputs().ports[0] = held ? 1u << 24 : 0u;
        laps().positionSample(10.0001, 50.0, 90.0, 1500);
        EXPECT_EQ(laps().linePending, !held) << "half a second is not over";
        EXPECT_FALSE(laps().lineValid);
        laps().positionSample(10.0002, 50.0, 90.0, 1501);
        EXPECT_FALSE(laps().linePending);
        EXPECT_EQ(laps().lineValid, !held);
        displaysim::simulatedInputs().ports[0] = 0;
    }
}

TEST_F(LapTimerTest, AFilteredTriggerNeedsThreePulsesWithin7Ms)
{
    laps().triggerFilter = 1;
    triggerAt(4000);
    triggerAt(4003);
    EXPECT_EQ(laps().lapStartMs, -1) << "two pulses";
    triggerAt(4006);
    EXPECT_EQ(laps().lapStartMs, 4006);
    triggerAt(10000);
    triggerAt(10010);
    triggerAt(10011);
    EXPECT_EQ(laps().lapCount, 0) << "the first pulse was too long ago: the count starts again";
    triggerAt(10012);
    EXPECT_EQ(laps().lapCount, 1);
    EXPECT_EQ(laps().lastLapMs, 10012 - 4006);
}

TEST_F(LapTimerTest, NegativeDurationsMarkTheHours)
{
    struct Row
    {
        std::int32_t ms;
        std::uint8_t hours, minutes, seconds, hundredths;
    };
    const Row rows[] = {
        { 61000, 0, 1, 1, 0 },
        { 3723450, 1, 2, 3, 45 },
        { -1500, 0x80, 0, 1, 50 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ms);
        const TimeValue t = LapTimer::toTimeValue(row.ms);
        EXPECT_EQ(t.hours, row.hours);
        EXPECT_EQ(t.minutes, row.minutes);
        EXPECT_EQ(t.seconds, row.seconds);
        EXPECT_EQ(t.hundredths, row.hundredths);
    }
}

// In GPS mode the lap-time output hands each input to the lap timer by its role: speed (1),
// latitude (2), longitude (3) and heading (4), in whatever order they were linked.
TEST_F(LapTimerTest, TheGpsFeedHandsEachInputByItsRole)
{
    dstest::Rig<LapTimeOutput> feed;
    feed.u8(VID_LT_TYPE, 6).u8(VID_LAP_PREDICT_MODE, 3).input(4).input(2).input(1).input(3);
    ASSERT_TRUE(feed.start());
    EXPECT_EQ(laps().mode, 3);
    fw().clock->nowMs = 2000;
    feed.value(72.0, 2000, 1);
    feed.value(50.25, 2000, 2);
    feed.value(10.5, 2000, 3);
    feed.value(135.0, 2000, 4);
    ASSERT_TRUE(feed.update());
    EXPECT_DOUBLE_EQ(laps().lastLat, 50.25);
    EXPECT_DOUBLE_EQ(laps().lastLon, 10.5);
    EXPECT_DOUBLE_EQ(laps().lastHeading, 135.0);
    EXPECT_EQ(laps().lastPosMs, 2000);
    EXPECT_EQ(laps().lastSpeedMs, 2000) << "the speed too";
}

// Speeds through the lap-time output: the average speed of each lap, the split every 50 m and the
// split's difference to the last and to the best lap.
TEST_F(LapTimerTest, SpeedSamplesGiveAverageSpeedsSplitsAndTheirDeltas)
{
    dstest::Rig<LapTimeOutput> feed;
    feed.u8(VID_LT_TYPE, 6).u8(VID_LAP_PREDICT_MODE, 1).input(1);
    ASSERT_TRUE(feed.start());
    EXPECT_EQ(laps().mode, 1);
    const auto speed = [&](std::uint32_t t, double kmh) {
        fw().clock->nowMs = t;
        feed.value(kmh, t);
        ASSERT_TRUE(feed.update());
    };
    triggerAt(4000);
    // 36 km/h is 10 m/s: 20, 10, 20 and 10 m in the four seconds; the split at 60 m.
    speed(4000, 36);
    speed(5000, 72);
    speed(6000, 36);
    speed(7000, 72);
    EXPECT_EQ(laps().splitIndex, 0) << "50 m is not past 50 m";
    speed(8000, 36);
    EXPECT_EQ(laps().splitIndex, 1);
    EXPECT_EQ(laps().splits[0], 4000);
    triggerAt(9000);
    EXPECT_EQ(laps().bestLapMs, 5000);
    EXPECT_DOUBLE_EQ(laps().lastLapAvgSpeed, 50.4);
    EXPECT_DOUBLE_EQ(laps().bestLapAvgSpeed, 50.4);
    EXPECT_EQ(laps().bestSplitCount, 1);

    // A slower second lap with a faster first split: 40 m over the two seconds since the last
    // sample, then 20 m more.
    speed(10000, 72);
    EXPECT_EQ(laps().splitIndex, 0);
    speed(11000, 72);
    EXPECT_EQ(laps().splits[0], 2000);
    EXPECT_EQ(laps().figureMs(7, 11000), -2000) << "to the best lap's split";
    EXPECT_EQ(laps().figureMs(9, 11000), -2000) << "to the last lap's split";
    EXPECT_EQ(laps().figureMs(8, 11000), 3000) << "the best lap plus the difference";
    triggerAt(16000);
    EXPECT_EQ(laps().lastLapMs, 7000);
    EXPECT_EQ(laps().bestLapMs, 5000);

    speed(17000, 36); // 60 m over the six seconds
    EXPECT_EQ(laps().splits[0], 1000);
    EXPECT_EQ(laps().figureMs(7, 17000), -3000);
    EXPECT_EQ(laps().figureMs(9, 17000), -1000);
    EXPECT_EQ(laps().figureMs(8, 17000), 2000);

    struct Row
    {
        std::uint8_t figure;
        double value;
    };
    for (const Row& row : { Row { 10, 72 }, Row { 11, 50.4 } }) {
        SCOPED_TRACE(int(row.figure));
        dstest::Rig<LapTimeOutput> out;
        out.u8(VID_LT_TYPE, row.figure);
        ASSERT_TRUE(out.start());
        ASSERT_TRUE(out.update());
        EXPECT_DOUBLE_EQ(out.reader.last(), row.value);
    }

    // The best lap's splits are kept over a restart.
    LapTimer restarted;
    EXPECT_EQ(restarted.bestLapMs, 5000);
    EXPECT_EQ(restarted.bestSplitCount, 1);
    EXPECT_EQ(restarted.bestSplits[0], 4000);
}

// Past 2^20 samples in a lap each new one weighs 1/2^20 in the average and is no longer counted.
TEST_F(LapTimerTest, AfterAMillionSamplesEachNewOneWeighsAMillionth)
{
    triggerAt(4000);
    const struct
    {
        std::int32_t samples;
        double speed;
        double average;
        std::int32_t samplesAfter;
    } rows[] = {
        { 0xFFFFF, 50.0 + 1048576.0, 51.0, 0x100000 },
        { 0x100000, 50.0 + 1048576.0, 51.0, 0x100000 },
        { 0x200000, 50.0 - 2 * 1048576.0, 48.0, 0x200000 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.samples);
        laps().speedSamples = row.samples;
        laps().lapAvgSpeed = 50.0;
        laps().speedSample(row.speed, 5000);
        EXPECT_DOUBLE_EQ(laps().lapAvgSpeed, row.average);
        EXPECT_EQ(laps().speedSamples, row.samplesAfter);
    }
}

TEST_F(LapTimerTest, TheBestLapsSplitsAreKeptOverARestart)
{
    // 10 m/s from the start: a split every 50 m, past 60 m at 6 s and past 110 m at 11 s.
    triggerAt(4000);
    for (std::int32_t t = 4000; t <= 15000; t += 1000)
        laps().speedSample(36, t);
    triggerAt(16000);
    ASSERT_EQ(laps().bestSplitCount, 2);
    LapTimer restarted;
    EXPECT_EQ(restarted.bestSplitCount, 2);
    EXPECT_EQ(restarted.lastSplitCount, 2);
    EXPECT_EQ(restarted.bestSplits[0], 6000);
    EXPECT_EQ(restarted.bestSplits[1], 11000);
    EXPECT_EQ(restarted.lastSplits[1], 11000);

    framWriteU32(LapFramSplitCount, 600);
    LapTimer tooMany;
    EXPECT_EQ(tooMany.bestSplitCount, LapTimer::kSplits - 1) << "a stored count is cut to the table";
    framWriteU32(LapFramSplitCount, 0xFFFFFFFFu);
    LapTimer negative;
    EXPECT_EQ(negative.bestSplitCount, 0);
}

// A lap that runs past the splits of the best and the last lap keeps the differences of the last
// split they share.
TEST_F(LapTimerTest, SplitsBeyondTheBestAndLastLapsKeepTheirLastDifferences)
{
    // 10 m/s throughout: the first lap's one split at 6 s, the second lap's at 5 s and 10 s.
    triggerAt(4000);
    for (std::int32_t t = 4000; t <= 10000; t += 1000)
        laps().speedSample(36, t);
    triggerAt(11000);
    ASSERT_EQ(laps().bestSplitCount, 1);
    ASSERT_EQ(laps().lastSplitCount, 1);
    ASSERT_EQ(laps().bestSplits[0], 6000);
    for (std::int32_t t = 11000; t <= 16000; t += 1000)
        laps().speedSample(36, t);
    ASSERT_EQ(laps().splitIndex, 1);
    EXPECT_EQ(laps().figureMs(7, 16000), -1000);
    EXPECT_EQ(laps().figureMs(9, 16000), -1000);
    for (std::int32_t t = 17000; t <= 21000; t += 1000)
        laps().speedSample(36, t);
    ASSERT_EQ(laps().splitIndex, 2);
    EXPECT_EQ(laps().splits[1], 10000);
    EXPECT_EQ(laps().figureMs(7, 21000), -1000) << "the best lap had no second split";
    EXPECT_EQ(laps().figureMs(9, 21000), -1000) << "the last lap had no second split";
    EXPECT_EQ(laps().figureMs(8, 21000), 6000);
}

TEST_F(LapTimerTest, TheFiguresOfTheRunningLap)
{
    EXPECT_EQ(laps().figureMs(2, 5000), 0) << "no lap running";
    EXPECT_EQ(laps().figureNumber(2), 0);
    for (std::uint32_t t : { 4000u, 9000u, 16000u, 22000u })
        triggerAt(t);
    struct Row
    {
        int figure;
        std::uint32_t now;
        std::int32_t ms;
    };
    const Row rows[] = {
        { 0, 23000, 6000 },
        { 1, 23000, 5000 },
        { 2, 23000, 6000 }, // within 3 s of its start the last lap shows
        { 2, 25000, 3000 },
        { 2, 30000, 8000 },
        { 4, 23000, 1000 },
        { 5, 23000, -1000 },
        { 6, 23000, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "figure " << row.figure << " at " << row.now);
        EXPECT_EQ(laps().figureMs(row.figure, row.now), row.ms);
    }
    EXPECT_EQ(laps().figureNumber(0), 3);
    EXPECT_EQ(laps().figureNumber(1), 1);
    EXPECT_EQ(laps().figureNumber(2), 4) << "the lap running";
    EXPECT_EQ(laps().figureNumber(3), 0);
    EXPECT_EQ(laps().figureNumber(5), 0);
}

// In GPS mode a lap ends where the path between two positions crosses the line, at the time
// interpolated along the path, and only when heading the line's way.
TEST_F(LapTimerTest, CrossingTheGpsLineEndsALapAtTheInterpolatedTime)
{
    for (double heading : { 90.0, 150.0, 270.0 }) {
        SCOPED_TRACE(heading);
        layEastboundLine();
        ASSERT_TRUE(laps().lineValid);
        EXPECT_EQ(laps().lapStartMs, 5000) << "the line's time starts the first lap";
        laps().positionSample(10.0002, 50.0, heading, 12000);
        laps().positionSample(9.9998, 50.0, heading, 20000); // across lon 10 half-way
        if (heading == 270.0) {
            EXPECT_EQ(laps().lapCount, 0) << "the other way";
            continue;
        }
        ASSERT_EQ(laps().lapCount, 1);
        EXPECT_NEAR(laps().lastLapMs, 16000 - 5000, 2);
        laps().positionSample(9.9997, 50.0, heading, 21000);
        EXPECT_EQ(laps().lapCount, 1) << "not crossing again";
    }
}

// Two fixes a few centimetres apart are too close to measure on the sphere: a crossing between
// them is still timed by where the path meets the line, like one between fixes metres apart.
TEST_F(LapTimerTest, ACrossingBetweenVeryCloseFixesIsTimedAlongThePath)
{
    const struct
    {
        const char* name;
        double from, to;
        std::int32_t lapMs;
    } rows[] = {
        { "metres apart, half-way", 10.0002, 9.9998, 16000 - 5000 },
        { "centimetres apart, half-way", 10.0000002, 9.9999998, 16000 - 5000 },
        { "centimetres apart, a quarter of the way", 10.0000001, 9.9999997, 14000 - 5000 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        layEastboundLine();
        ASSERT_TRUE(laps().lineValid);
        laps().positionSample(row.from, 50.0, 90.0, 12000);
        laps().positionSample(row.to, 50.0, 90.0, 20000);
        ASSERT_EQ(laps().lapCount, 1);
        EXPECT_NEAR(laps().lastLapMs, row.lapMs, 2);
    }
}

// A line set from a trigger in the first three seconds starts no lap; one later starts the first lap
// at the trigger's time.
TEST_F(LapTimerTest, ALineSetFromATriggerAfterThreeSecondsStartsTheFirstLap)
{
    for (const auto& [at, start] : { std::pair<std::uint32_t, std::int32_t> { 3000, -1 }, { 3001, 3001 } }) {
        SCOPED_TRACE(at);
        laps().resetAll();
        laps().mode = 3;
        laps().lineValid = false;
        laps().positionSample(10.0, 50.0, 90.0, at);
        triggerAt(at);
        laps().positionSample(10.0001, 50.0, 90.0, at + 501);
        ASSERT_TRUE(laps().lineValid);
        EXPECT_EQ(laps().lapStartMs, start);
    }
}

// The line's ends belong to it: a crossing through either end point ends a lap.
TEST_F(LapTimerTest, ACrossingThroughAnEndOfTheGpsLineCounts)
{
    for (const bool firstEnd : { true, false }) {
        SCOPED_TRACE(firstEnd ? "first end" : "second end");
        layEastboundLine();
        ASSERT_TRUE(laps().lineValid);
        const double lat = firstEnd ? laps().lineALat : laps().lineBLat;
        laps().positionSample(10.0002, lat, 90.0, 12000);
        laps().positionSample(9.9998, lat, 90.0, 20000);
        EXPECT_EQ(laps().lapCount, 1);
    }
}

// A GPS line lies across the track: centred on where it was set and at right angles to the heading,
// on a diagonal heading and on one along an axis.
TEST_F(LapTimerTest, AGpsLineOnADiagonalHeadingIsCentredAcrossTheTrack)
{
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    for (double heading : { 45.0, 150.0, 300.0, 0.0, 90.0, 180.0, 270.0 }) {
        SCOPED_TRACE(heading);
        laps().resetAll();
        laps().mode = 3;
        laps().lineValid = false;
        laps().positionSample(10.0, 50.0, heading, 1000);
        triggerAt(1000);
        laps().positionSample(10.00001, 50.00001, heading, 1501);
        ASSERT_TRUE(laps().lineValid);
        const LapTimer& l = laps();
        EXPECT_NEAR((l.lineALon + l.lineBLon) / 2, l.lineLon, 1e-12);
        EXPECT_NEAR((l.lineALat + l.lineBLat) / 2, l.lineLat, 1e-12);
        const double east = (l.lineBLon - l.lineALon) * std::cos(l.lineLat * kDegree) * 111194.92665907778;
        const double north = (l.lineBLat - l.lineALat) * 111200.0;
        EXPECT_GT(std::hypot(east, north), 1.0);
        EXPECT_NEAR(east * std::sin(heading * kDegree) + north * std::cos(heading * kDegree), 0.0, 1e-6);
    }
}

TEST(GreatCircleTest, DistancesOnTheEarth)
{
    EXPECT_NEAR(greatCircleMetres(0, 0, 0, 1), 111195, 5);
    EXPECT_NEAR(greatCircleMetres(51.5, -0.1, 51.5, -0.1), 0, 1e-9);
    EXPECT_NEAR(greatCircleMetres(0, 0, 0, 180), 20015087, 50);
    EXPECT_NEAR(greatCircleMetres(0, 0, 1, 0), 111195, 5) << "along a meridian";
    EXPECT_NEAR(greatCircleMetres(-45, 0, 45, 0), 10007543, 5);
}

} // namespace
