/*
 * Checks what PortBase builds on top of a port's plain read and write, and what the monitoring
 * layer passes to its sink. ScriptedPort supplies the lowest level: it hands out queued chunks,
 * reports a chosen write count and counts its reads. The tests call writeAll and readAppend on it
 * and compare status, collected bytes and number of reads. The monitoring tests instead call
 * report and reportText directly and look at the records that arrive in RecordingSink.
 */
#include "vork/port/port.h"

#include <gtest/gtest.h>

#include <ctime>
#include <deque>

namespace {

// A port whose reads hand out scripted chunks and whose writes take a set number of bytes.
class ScriptedPort final : public vork::PortBase
{
public:
    // One chunk is used up by each read, even when the caller asked for fewer bytes; the rest of
    // that chunk is lost. An empty queue makes the read time out.
    std::deque<std::vector<std::uint8_t>> chunks;
    // The count that every write reports, whatever length it was given.
    std::uint32_t writeTakes = 0;
    // Counts calls, including those that time out.
    int reads = 0;

    bool isOpen() override { return true; }
    vork::PortStatus inputStatus(std::uint32_t& count) override
    {
        count = 0;
        return 0;
    }
    void purgeInput() override { }
    vork::PortStatus read(void* destination, std::uint32_t count, std::uint32_t& countRead,
        const vork::PortCanRunChecker&) override
    {
        ++reads;
        countRead = 0;
        if (chunks.empty())
            return vork::PortTimeout;
        // Copied because pop_front() destroys the element that front() refers to.
        std::vector<std::uint8_t> chunk = chunks.front();
        chunks.pop_front();
        countRead = std::min<std::uint32_t>(count, std::uint32_t(chunk.size()));
        std::copy(chunk.begin(), chunk.begin() + countRead, static_cast<std::uint8_t*>(destination));
        return 0;
    }
    vork::PortStatus write(const void*, std::uint32_t, std::uint32_t& written) override
    {
        // A short write still returns status 0, so the PortIncomplete that the test expects has to
        // come from writeAll comparing the counts.
        written = writeTakes;
        return 0;
    }
    double byteTime() override { return 0; }
};

// Keeps records and bytes at matching indexes. The bytes are copied because the ranges hold only
// pointers to the reporter's data. Just the first range is kept, and at(0) throws if there is
// none.
class RecordingSink final : public vork::PortMonitorSink
{
public:
    std::vector<vork::PortTransferRecord> records;
    std::vector<std::string> bytes;
    void transfer(const vork::PortTransferRecord& record,
        const std::vector<std::pair<const std::uint8_t*, std::size_t>>& ranges) override
    {
        records.push_back(record);
        bytes.emplace_back(reinterpret_cast<const char*>(ranges.at(0).first), ranges.at(0).second);
    }
};

TEST(PortBase, WriteAllReportsIncompleteWhenTheDeviceTookLess)
{
    vork::RefCountedGuardedPtr<ScriptedPort> port(new ScriptedPort);
    const std::vector<std::uint8_t> bytes(19, 0xAA);
    port->writeTakes = 18;
    EXPECT_EQ(port->writeAll(bytes), vork::PortIncomplete);
    port->writeTakes = 19;
    EXPECT_EQ(port->writeAll(bytes), 0u);
}

TEST(PortBase, ReadAppendCollectsChunksOntoTheArray)
{
    vork::RefCountedGuardedPtr<ScriptedPort> port(new ScriptedPort);
    port->chunks = { { 1, 2, 3, 4 }, { 5, 6, 7, 8, 9, 10 } };
    // The five bytes already there must stay in front: 5 + 4 + 6 gives 15, with the new data at
    // indexes 5 to 14.
    std::vector<std::uint8_t> array { 9, 9, 9, 9, 9 };
    vork::PortCanRunCheckerAlways always;
    EXPECT_EQ(port->readAppend(array, 10, always), 0u);
    ASSERT_EQ(array.size(), 15u);
    EXPECT_EQ(array[5], 1);
    EXPECT_EQ(array[14], 10);
}

TEST(PortBase, ReadAppendKeepsOnlyWhatCameBeforeAFailure)
{
    vork::RefCountedGuardedPtr<ScriptedPort> port(new ScriptedPort);
    // The first read gives three bytes and the second finds the queue empty and times out. The
    // array must end at 1 + 3 bytes and not at the 11 that the full count would have needed.
    port->chunks = { { 1, 2, 3 } };
    std::vector<std::uint8_t> array { 7 };
    vork::PortCanRunCheckerAlways always;
    EXPECT_EQ(port->readAppend(array, 10, always), vork::PortTimeout);
    EXPECT_EQ(array, (std::vector<std::uint8_t> { 7, 1, 2, 3 }));
}

TEST(PortBase, ReadAppendCallsReadOnlyUntilTheCountIsIn)
{
    // The appended field holds only the new bytes; the loop puts the 8 that was there before in
    // front of them. The reads field is the exact number of read calls allowed.
    struct Case
    {
        const char* name;
        std::uint32_t count;
        std::deque<std::vector<std::uint8_t>> chunks;
        vork::PortStatus status;
        std::vector<std::uint8_t> appended;
        int reads;
    };
    const Case cases[] = {
        // nothing to read: no call, so a port that would time out is not asked
        { "zero_bytes", 0, {}, 0, {}, 0 },
        { "zero_bytes_with_data_waiting", 0, { { 1, 2 } }, 0, {}, 0 },
        { "one_byte", 1, { { 4 } }, 0, { 4 }, 1 },
        { "exact_chunk", 3, { { 1, 2, 3 }, { 9 } }, 0, { 1, 2, 3 }, 1 },
        { "chunk_larger_than_count", 2, { { 1, 2, 3 } }, 0, { 1, 2 }, 1 },
        { "two_chunks_fill_it", 4, { { 1 }, { 2, 3, 4 }, { 9 } }, 0, { 1, 2, 3, 4 }, 2 },
        { "empty_chunk_then_data", 2, { {}, { 5, 6 } }, 0, { 5, 6 }, 2 },
        { "times_out_short", 3, { { 1 } }, vork::PortTimeout, { 1 }, 2 },
    };
    // Each further read asks only for what is still missing. In "two_chunks_fill_it" the first
    // read gives 1 of 4 bytes, the second asks for 3 and gets them, and the chunk with 9 stays
    // queued. A successful read of no bytes does not end the loop, so "empty_chunk_then_data"
    // needs two reads.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::RefCountedGuardedPtr<ScriptedPort> port(new ScriptedPort);
        port->chunks = c.chunks;
        std::vector<std::uint8_t> array { 8 };
        vork::PortCanRunCheckerAlways always;
        EXPECT_EQ(port->readAppend(array, c.count, always), c.status);
        std::vector<std::uint8_t> expected { 8 };
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(array, expected);
        EXPECT_EQ(port->reads, c.reads);
    }
}

TEST(PortBase, ReadAppendStopsWhenTheCheckerSaysSo)
{
    vork::RefCountedGuardedPtr<ScriptedPort> port(new ScriptedPort);
    port->chunks = { { 1 } };
    std::vector<std::uint8_t> array;
    // The checker is given the address of this flag. With it false, readAppend returns 0 without
    // reading, so a status of 0 does not prove that the full count arrived; the array size does.
    bool run = false;
    vork::PortCanRunCheckerBool checker(&run);
    EXPECT_EQ(port->readAppend(array, 4, checker), 0u);
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(port->reads, 0);
}

TEST(MonitoredPort, ReportsTransfersAndFailuresToTheSink)
{
    vork::RefCountedGuardedPtr<ScriptedPort> port(new ScriptedPort);
    port->report(0, "abc", 3, 0); // no sink: nothing happens
    auto sink = std::make_shared<RecordingSink>();
    port->setSink(sink);
    port->report(0, "abc", 3, 0);
    // For a failed transfer the sink gets the text "ERROR" in place of the data, so "xyz" does not
    // appear. The report made before the sink was set is not delivered later, which leaves three
    // records.
    port->report(1, "xyz", 3, vork::PortTimeout);
    port->reportText("note", 1);
    ASSERT_EQ(sink->records.size(), 3u);
    EXPECT_EQ(sink->records[0].kind, 1);
    EXPECT_EQ(sink->records[0].subKind, 0);
    EXPECT_EQ(sink->bytes[0], "abc");
    EXPECT_EQ(sink->records[1].kind, 8);
    EXPECT_EQ(sink->records[1].subKind, 3);
    EXPECT_EQ(sink->bytes[1], "ERROR");
    EXPECT_EQ(sink->records[2].kind, 5);
    EXPECT_EQ(sink->bytes[2], "note");
}

TEST(MonitoredPort, RecordKindsOfEachReport)
{
    struct Case
    {
        const char* name;
        int direction; // -1: a text note
        vork::PortStatus status;
        int flag;
        int kind;
        int subKind;
        std::string bytes;
    };
    // A successful transfer is kind 1 when written and 2 when read, a failed one 7 or 8, and a
    // note 3 or, with the flag set, 5. The sub kind is 0 only for the successful transfers.
    const Case cases[] = {
        { "written", 0, 0, 0, 1, 0, "abc" },
        { "read", 1, 0, 0, 2, 0, "abc" },
        { "write_failed", 0, vork::PortIoError, 0, 7, 3, "ERROR" },
        { "read_failed", 1, vork::PortTimeout, 0, 8, 3, "ERROR" },
        { "note", -1, 0, 0, 3, 3, "a note" },
        { "flagged_note", -1, 0, 1, 5, 3, "a note" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::RefCountedGuardedPtr<ScriptedPort> port(new ScriptedPort);
        auto sink = std::make_shared<RecordingSink>();
        port->setSink(sink);
        if (c.direction < 0)
            port->reportText("a note", c.flag);
        else
            port->report(c.direction, "abc", 3, c.status);
        ASSERT_EQ(sink->records.size(), 1u);
        EXPECT_EQ(sink->records[0].kind, c.kind);
        EXPECT_EQ(sink->records[0].subKind, c.subKind);
        EXPECT_EQ(sink->bytes[0], c.bytes);
    }
}

// Local milliseconds since midnight, read here apart from the port's own clock.
std::int64_t localMillisNow()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm tm {};
    const std::time_t seconds = now.tv_sec;
    localtime_r(&seconds, &tm);
    // For example, 01:02:03.004 gives (3600 + 120 + 3) * 1000 + 4 = 3723004. The LL suffixes do
    // the sum in 64 bits.
    return (tm.tm_hour * 3600LL + tm.tm_min * 60LL + tm.tm_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Each record carries the local time of day in milliseconds times 1000, read when it was made.
TEST(MonitoredPort, RecordsAreStampedWithTheTimeOfDay)
{
    // Read before the port exists and again after the last report, so that the two times enclose
    // every stamp.
    const std::int64_t before = localMillisNow();
    vork::RefCountedGuardedPtr<ScriptedPort> port(new ScriptedPort);
    auto sink = std::make_shared<RecordingSink>();
    port->setSink(sink);
    port->report(0, "a", 1, 0);
    port->report(1, "b", 1, vork::PortIoError);
    port->reportText("c", 0);
    const std::int64_t after = localMillisNow();
    // The count falls back to 0 at midnight, and the bounds would then be the wrong way round.
    if (after < before)
        GTEST_SKIP() << "midnight passed during the test";
    ASSERT_EQ(sink->records.size(), 3u);
    const std::int64_t slack = 100; // the port's clock runs on the monotonic timer after its start
    std::int64_t previous = 0;
    for (const vork::PortTransferRecord& record : sink->records) {
        SCOPED_TRACE(record.kind);
        // A stamp has to be a whole number of milliseconds, and the bounds are scaled by the same
        // 1000. Equal stamps are accepted because several reports can fall in one millisecond.
        EXPECT_EQ(record.timeStamp % 1000, 0);
        EXPECT_GE(record.timeStamp, (before - slack) * 1000);
        EXPECT_LE(record.timeStamp, (after + slack) * 1000);
        EXPECT_GE(record.timeStamp, previous);
        previous = record.timeStamp;
    }
}

} // namespace
