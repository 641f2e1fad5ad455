/*
 * Writes small logs into a scratch folder, opens them through LogDataSourceStf and compares the
 * samples, times, markers and metadata that come back with what was stored. A typical read
 * prepares a SampleBlock with a start and a count, calls readSamples and checks the returned
 * count, the next index and the raw bytes. The parameterised suite runs its tests both streamed
 * and in memory, so the two modes must agree. The plain tests cover pooled stream handles and
 * their locking, the fallback from streams to the session, variable-rate times, the cache budget,
 * marker conversion and ECU identity. The cache budget and the ECU resolver are process-wide
 * state, so tests that change them must reset them for those that follow.
 */
#include "trelliq/logdata/stf_data_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "calbrin/calbrin.h"
#include "trelliq/ecu/ecu_identity.h"
#include "trelliq/logdata/stf_ecu.h"
#include "testing/testsupport.h"
#include "trelliq/logdata/sample_block.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"

namespace {

using namespace zdm;
using stf::SessionRef;
using stf_test::child;
using stf_test::Input;
using stf_test::writeLog;

/// A block for n samples of the channel's raw width, with times.
SampleBlock blockFor(std::uint32_t width, std::uint64_t start, std::uint64_t n, bool withTimes = true)
{
    SampleBlock block;
    SampleFormat format;
    // The width itself serves as the type code, so a caller can also pass a code that is no width:
    // the test of doubles passes 72. rawBytes stays empty here; a test that wants to see stray
    // writes must size and fill it first.
    format.typeCode = static_cast<std::int32_t>(width);
    block.setFormat(format);
    block.startIndex = start;
    block.count = n;
    if (withTimes)
        block.times.resize(static_cast<std::size_t>(n));
    return block;
}

// Copies only the first count samples, because a block's buffer may be longer than what was read.
// The block must hold at least count * elementSize() bytes; two samples of 3 bytes give a vector
// of 6.
std::vector<std::uint8_t> rawOf(const SampleBlock& block, std::uint64_t count)
{
    return std::vector<std::uint8_t>(block.rawBytes.data(), block.rawBytes.data() + count * block.elementSize());
}

class StfDataSource : public ::testing::TestWithParam<bool>
{
protected:
    /// Opens path streamed (the parameter) or in memory.
    vork::RCPtr<LogDataSourceStf> open(const vork::String& path)
    {
        // The streamed flag is set before open, as everywhere in these tests. A failed open is
        // reported with EXPECT rather than ASSERT, because gtest's ASSERT macros return without a
        // value and cannot be used in a function that returns one.
        vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
        source->setStreamedMode(GetParam());
        vork::String error;
        EXPECT_TRUE(source->open(path, &error)) << error;
        return source;
    }
    const std::filesystem::path folder = qor::testing::scratchFolder();
};

// Reads one or two stored samples per data type and expects little-endian bytes whatever order the
// type stores. For type 23 the six bytes 1 2 3 4 5 6 are two samples, each reversed on its own,
// giving 3 2 1 6 5 4; type 24 has the same width and comes back unchanged.
TEST_P(StfDataSource, CopiesEveryWidthInLittleEndianOrder)
{
    struct Case
    {
        const char* name;
        std::uint8_t dataType;
        std::uint32_t width;
        std::vector<std::uint8_t> stored;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        { "1 byte", 11, 1, { 1, 2 }, { 1, 2 } },
        { "2 bytes", 7, 2, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } },
        { "2 bytes big-endian", 6, 2, { 1, 2, 3, 4 }, { 2, 1, 4, 3 } },
        { "3 bytes", 24, 3, { 1, 2, 3, 4, 5, 6 }, { 1, 2, 3, 4, 5, 6 } },
        { "3 bytes big-endian", 23, 3, { 1, 2, 3, 4, 5, 6 }, { 3, 2, 1, 6, 5, 4 } },
        { "4 bytes big-endian", 2, 4, { 1, 2, 3, 4, 5, 6, 7, 8 }, { 4, 3, 2, 1, 8, 7, 6, 5 } },
        { "8 bytes big-endian", 19, 8, { 1, 2, 3, 4, 5, 6, 7, 8 }, { 8, 7, 6, 5, 4, 3, 2, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = open(writeLog(folder / "widths.stf", { { "In", c.dataType, 10, c.stored } }));
        // Asks for 10 samples where the log has one or two, so the read has to stop at the end of
        // the data.
        SampleBlock block = blockFor(c.width, 0, 10);
        block.rawBytes.resize(10 * c.width);
        // The filler 0xEE occurs in none of the stored samples, so counting it afterwards shows
        // whether a read wrote beyond its last sample.
        std::fill_n(block.rawBytes.data(), 10 * c.width, std::uint8_t(0xEE));
        // Starts at a value that no case produces, so the check on next fails if the read leaves
        // it untouched.
        std::uint64_t next = 99;
        const std::uint64_t count = c.stored.size() / c.width;
        ASSERT_EQ(source->readSamples(0, block, next), count);
        EXPECT_EQ(next, count);
        EXPECT_EQ(rawOf(block, count), c.expected);
        // nothing is written past the samples read
        EXPECT_EQ(std::count(block.rawBytes.data() + count * c.width, block.rawBytes.data() + 10 * c.width, 0xEE),
            std::ptrdiff_t((10 - count) * c.width));
        // The log's period of 10 comes back as a step of 10000: times from the source are the
        // stored values times 1000.
        EXPECT_EQ(block.times[0], 0);
        if (count > 1) {
            EXPECT_EQ(block.times[1], 10000);
        }
        source->close();
    }
}

TEST_P(StfDataSource, RawSourcesOfEveryByteLengthComeReversed)
{
    // A source without a data type keeps the stored (big-endian) order; its byte length gives the
    // width when it has a byte order vector.
    for (std::uint8_t width = 2; width <= 8; ++width) {
        SCOPED_TRACE(int(width));
        // The second sample starts at 16, so no byte of it equals a byte of the first, and a swap
        // across samples would show. For width 3 the stored bytes are 0 1 2 16 17 18 and the
        // expected ones 2 1 0 18 17 16.
        std::vector<std::uint8_t> stored, expected;
        for (std::uint8_t sample = 0; sample < 2; ++sample)
            for (std::uint8_t b = 0; b < width; ++b) {
                stored.push_back(std::uint8_t(16 * sample + b));
                expected.push_back(std::uint8_t(16 * sample + width - 1 - b));
            }
        const vork::String path = writeLog(folder / "lengths.stf", { { "In", 255, 10, stored } }, 2000, [&](StoreItem* log) {
            StoreItem* input = CBX_getItem(log, TID_SOURCE, 0);
            // The callback adds to the input item both values the width depends on: the byte
            // length and a byte order vector. The vector is the same for all widths, so only the
            // byte length varies between rounds.
            CBX_setValue(input, VID_BYTE_LENGTH, &width, 1);
            const std::uint64_t order = 0x0102;
            CBX_setValue(input, VID_SHUFFLE_VEC_64, &order, 8);
        });
        auto source = open(path);
        SampleBlock block;
        SampleFormat format;
        // Raw samples are asked for with 0x8000 plus the width, unlike blockFor, which passes the
        // bare width. The block's elementSize() has to come out as the width, since rawOf uses it
        // to decide how many bytes to compare.
        format.typeCode = 0x8000 + width;
        block.setFormat(format);
        block.startIndex = 0;
        block.count = 10;
        block.rawBytes.resize(10 * width);
        std::fill_n(block.rawBytes.data(), 10 * width, std::uint8_t(0xEE));
        std::uint64_t next = 99;
        ASSERT_EQ(source->readSamples(0, block, next), 2u);
        EXPECT_EQ(next, 2u);
        EXPECT_EQ(rawOf(block, 2), expected);
        EXPECT_EQ(std::count(block.rawBytes.data() + 2 * width, block.rawBytes.data() + 10 * width, 0xEE),
            std::ptrdiff_t(8 * width));
        source->close();
    }
    // Byte lengths outside 1 to 8 are refused when read.
    for (std::uint8_t width : { 0, 9 }) {
        SCOPED_TRACE(int(width));
        const vork::String path = writeLog(folder / "lengths.stf", { { "In", 255, 10, std::vector<std::uint8_t>(18, 1) } }, 2000,
            [&](StoreItem* log) {
                StoreItem* input = CBX_getItem(log, TID_SOURCE, 0);
                CBX_setValue(input, VID_BYTE_LENGTH, &width, 1);
                const std::uint64_t order = 0x0102;
                CBX_setValue(input, VID_SHUFFLE_VEC_64, &order, 8);
            });
        auto source = open(path);
        // The block's width of 1 matches neither 0 nor 9. Expecting "Invalid sample size"
        // therefore also fixes the order of the checks: the source's own width is judged before it
        // is compared with the block's.
        SampleBlock block = blockFor(1, 0, 2);
        std::uint64_t next = 99;
        try {
            source->readSamples(0, block, next);
            // ADD_FAILURE records the failure and carries on, so the source is still closed.
            ADD_FAILURE() << "no exception";
        } catch (const vork::Exception& e) {
            EXPECT_EQ(e.message(), "Invalid sample size");
        }
        source->close();
    }
}

TEST_P(StfDataSource, DoublesComeBackAsTheirValues)
{
    const double values[] = { 1.5, -2.25, 1e300 };
    std::vector<std::uint8_t> stored(sizeof values);
    // The doubles go into the log in the host's own byte order, and the block hands them back
    // through values instead of rawBytes.
    std::memcpy(stored.data(), values, sizeof values);
    auto source = open(writeLog(folder / "doubles.stf", { { "In", 0, 10, stored } }));
    SampleBlock block = blockFor(72, 0, 3);
    std::uint64_t next = 0;
    ASSERT_EQ(source->readSamples(0, block, next), 3u);
    ASSERT_GE(block.values.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Exact comparison is right here: the bits are only copied, with no arithmetic that could
        // round 1e300 or the fractions.
        EXPECT_EQ(block.values[i].toDouble(), values[i]);
        EXPECT_EQ(block.times[i], std::int64_t(i) * 10000);
    }
    source->close();
}

TEST_P(StfDataSource, BlocksAtAndPastTheEnd)
{
    // Nine bytes of a 2-byte type make four whole samples and one stray byte. Sample i holds the
    // value i + 1, so the first byte read tells which sample it came from.
    auto source = open(writeLog(folder / "ends.stf", { { "In", 7, 10, { 1, 0, 2, 0, 3, 0, 4, 0, 5 } } }));
    struct Case
    {
        const char* name;
        std::uint64_t start;
        std::uint64_t n;
        std::uint64_t expected;
        std::uint64_t next;
    };
    // next is start plus the samples read, and it stays at start when nothing is read, even far
    // past the end. In the last case 2^63 * 2 bytes is 2^64, which wraps to 0 in 64 bits; a bounds
    // check made on the byte offset alone would take it for the first sample.
    const Case cases[] = {
        { "inside", 1, 2, 2, 3 },
        { "cut at the end (the part sample is never read)", 2, 10, 2, 4 },
        { "at the end", 4, 3, 0, 4 },
        { "far past the end", ~0ull / 2, 3, 0, ~0ull / 2 },
        { "so far that the byte offset wraps to 0", 1ull << 63, 3, 0, 1ull << 63 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleBlock block = blockFor(2, c.start, c.n);
        std::uint64_t next = 0;
        EXPECT_EQ(source->readSamples(0, block, next), c.expected);
        EXPECT_EQ(next, c.next);
        if (c.expected != 0) {
            EXPECT_EQ(block.rawBytes[0], c.start + 1);
        }
    }
    // A block of 4-byte samples on a 2-byte channel must throw instead of copying with the wrong
    // stride.
    SampleBlock wrong = blockFor(4, 0, 2);
    std::uint64_t next = 0;
    try {
        source->readSamples(0, wrong, next);
        ADD_FAILURE() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), "BufferCpy: raw size mismatch");
    }
    // The read that threw must have given its handle back as well, or this count would stay above
    // zero.
    EXPECT_EQ(source->handlesInUse(), 0u);
}

TEST_P(StfDataSource, ChannelsTimesAndEnds)
{
    // At two bytes a sample these are 100 and 1000 samples.
    std::vector<std::uint8_t> hundred(200), thousand(2000);
    auto source = open(writeLog(folder / "times.stf", { { "Short", 7, 10, hundred }, { "Long", 7, 10, thousand } }));
    LogDataSourceInfo record;
    source->getInfo(record);
    EXPECT_EQ(record.channelRecords, 2u);
    EXPECT_EQ(record.channelDefinitions, 2u);
    EXPECT_EQ(record.endTime, 2000000);
    const LogChannelInfoConstPtr definition = source->channelDefinition(0);
    ASSERT_TRUE(definition);
    // Definitions stand for outputs and records for inputs, which is why index 0 is "Short out"
    // here while record 1 below is "Long".
    EXPECT_EQ(definition->name, "Short out");
    EXPECT_EQ(definition->sampleCount, 100);
    EXPECT_EQ(definition->timeBase().period, 10000);
    // records past the last one are none
    ASSERT_TRUE(source->channelRecord(1));
    EXPECT_EQ(source->channelRecord(1)->name, "Long");
    EXPECT_EQ(source->channelRecord(2), nullptr);
    EXPECT_EQ(source->channelDefinition(2), nullptr);
    EXPECT_EQ(source->mathDefinition(0), nullptr);
    EXPECT_EQ(source->output(0), nullptr) << "a log without sensors has no outputs";

    const LogChannelPtr shortChannel = source->findChannel(vork::String("Short out"));
    const LogChannelPtr longChannel = source->findChannel(vork::String("Long out"));
    ASSERT_TRUE(shortChannel);
    ASSERT_TRUE(longChannel);
    // A channel ends after its last sample's period, 100 * 10000, but no later than the log
    // itself: the long one would reach 10000000 and is held to the log's end time of 2000000.
    EXPECT_EQ(source->endTime(shortChannel.get()), 1000000);
    EXPECT_EQ(source->endTime(longChannel.get()), 2000000);

    EXPECT_EQ(source->sampleTime(0, 7), 70000);
    std::uint64_t index = 99;
    // A time before the first sample still succeeds and gives index 0. Between samples the earlier
    // one is chosen: 25000 / 10000 is 2.5, so the index is 2. Failure is kept for a channel that
    // does not exist, such as 5.
    EXPECT_TRUE(source->findSample(0, -5, index));
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(source->findSample(0, 25000, index));
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(source->findSample(5, 25000, index));
    EXPECT_EQ(source->fileExtension(), ".stf");
}

// With a period of 0 a time cannot be divided into an index, so the search must report failure.
// The second channel of the same log shows that one such channel does not disturb the others.
TEST_P(StfDataSource, AChannelStoredWithoutAPeriodFindsNoSample)
{
    std::vector<std::uint8_t> bytes(20);
    auto source = open(writeLog(folder / "zero.stf", { { "Zero", 7, 0, bytes }, { "Ten", 7, 10, bytes } }));
    const LogChannelInfoConstPtr definition = source->channelDefinition(0);
    ASSERT_TRUE(definition);
    // Makes sure the zero really arrived from the log; had a default period replaced it, the
    // search below would test something else.
    ASSERT_EQ(definition->timeBase().period, 0);
    std::uint64_t index = 99;
    EXPECT_FALSE(source->findSample(0, 25000, index));
    EXPECT_TRUE(source->findSample(1, 25000, index));
    EXPECT_EQ(index, 2u);
}

TEST_P(StfDataSource, ShowsTheLogsMarkersAndSavesTheirChanges)
{
    const auto addMarkers = [](StoreItem* log) {
        // The markers are stored latest first, at 1500 and 500, so the checks below also show that
        // the source hands them out in order of time.
        const std::pair<const char*, std::int32_t> markers[] = { { "B", 1500 }, { "A", 500 } };
        for (const auto& [name, runTime] : markers) {
            StoreItem* item = child(log, TID_LAPMARK);
            stf::writeFixed<std::uint8_t>(item, VID_LMCODE, 32);
            stf::writeFixed<std::int32_t>(item, VID_RUNTIME, runTime);
            CBX_setUtf8(item, VID_NAME, name);
        }
    };
    const vork::String path = writeLog(folder / "m.stf", { { "In", 7, 10, { 1, 0, 2, 0 } } }, 2000, addMarkers);
    auto source = open(path);
    auto shown = source->markerInfo();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->markers.size(), 2u);
    EXPECT_EQ(shown->markers[0].text1, "A");
    EXPECT_EQ(shown->markers[0].time, 500000);
    EXPECT_EQ(shown->markers[1].text1, "B");

    // Drop "A" and rename "B": the save writes what the source shows.
    std::vector<LogDataMarker> kept { shown->markers[1] };
    kept[0].text1 = "Finish";
    // setMarkers replaces the whole list, so a marker left out of it is deleted by the next save.
    source->setMarkers(kept);
    vork::String error;
    ASSERT_TRUE(source->save(error, vork::String())) << error;
    // The source is closed before the path is opened again, so the markers checked next come from
    // the file and not from the first source's memory. The renamed marker must keep its time of
    // 1500000.
    source->close();

    auto reopened = open(path);
    shown = reopened->markerInfo();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->markers.size(), 1u);
    EXPECT_EQ(shown->markers[0].text1, "Finish");
    EXPECT_EQ(shown->markers[0].time, 1500000);
}

TEST_P(StfDataSource, SavesToItsOwnPathAndRefusesReadOnlyFiles)
{
    const vork::String path = writeLog(folder / "a.stf", { { "In", 7, 10, { 1, 0, 2, 0 } } });
    auto source = open(path);
    source->setUserText("Second run");
    vork::String error;
    // With a default-constructed path, save writes to the path the source was opened from, as
    // reopening that path shows.
    ASSERT_TRUE(source->save(error, vork::String())) << error;
    source->close();
    auto reopened = open(path);
    EXPECT_EQ(reopened->userText(), "Second run");

    // The content is kept to prove that a refused save leaves the file byte for byte as it was,
    // not cut short or half written.
    const std::string before = qor::testing::readFile(folder / "a.stf");
    std::filesystem::permissions(folder / "a.stf", std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    reopened->setUserText("Third run");
    EXPECT_FALSE(reopened->save(error, vork::String()));
    EXPECT_EQ(error, "'" + path + "' is read only.");
    EXPECT_EQ(qor::testing::readFile(folder / "a.stf"), before);
    // Gives the write permission back, so that the file can be replaced or removed later.
    std::filesystem::permissions(folder / "a.stf", std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

    // A source that was never opened has no path to fall back on, so saving without one fails.
    // Giving it a path in a folder that does not exist must also fail and leave an error text.
    LogDataSourceStf never;
    EXPECT_FALSE(never.save(error, vork::String()));
    EXPECT_EQ(error, "Invalid filename");
    EXPECT_FALSE(never.save(error, vork::fromNativePath(folder / "missing" / "b.stf")));
    EXPECT_FALSE(error.empty());
}

TEST_P(StfDataSource, NotesAndMetadataSavedThroughTheSource)
{
    const vork::String path = writeLog(folder / "notes.stf", { { "In", 7, 10, { 1, 0 } } });
    auto source = open(path);
    source->setLoggerVersion("2.1");
    source->setLoggerSerial("A-7");
    const vork::String xml = source->notesXml();
    EXPECT_TRUE(xml.Contains("2.1")) << xml;
    // Text that is not a metadata document is ignored: the notes stay exactly as they were,
    // including the logger version and serial set above.
    source->setNotesXml("not a metadata document");
    EXPECT_EQ(source->notesXml(), xml);
    source->setUserText("Wet");
    vork::String error;
    // The notes are written while the source still has the log open; closing it afterwards and
    // opening the path again shows what reached the file.
    ASSERT_TRUE(source->saveNotes(path, error)) << error;
    source->close();
    auto reopened = open(path);
    EXPECT_EQ(reopened->userText(), "Wet");
    // The serial set through the source is found under its metadata path after reopening, so the
    // setters and the metadata document share one store.
    EXPECT_EQ(reopened->file().metadata->value("notes/main/logger/serial"), "A-7");

    LogDataSourceStf never;
    // The path leads to a good log here, so the refusal depends only on this source not being
    // open.
    EXPECT_FALSE(never.saveNotes(path, error));
    EXPECT_EQ(error, "Log file is not open.");
}

// Bool() runs each TEST_P with false and true, and the lambda turns the flag into the readable end
// of the test's name. gtest needs these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Modes, StfDataSource, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Streamed" : "InMemory"; });

// Before anything is opened the extension is ".stf"; afterwards it is that of the path. The ".daq"
// file opens like any other log, so the extension does not decide whether it is accepted. open
// also accepts a null error pointer.
TEST(StfDataSourceFile, ExtensionOfTheOpenedPath)
{
    const auto folder = qor::testing::scratchFolder();
    vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
    EXPECT_EQ(source->fileExtension(), ".stf");
    ASSERT_TRUE(source->open(writeLog(folder / "x.daq", { { "In", 7, 10, { 1, 0 } } }), nullptr));
    EXPECT_EQ(source->fileExtension(), ".daq");
}

// Works below LogDataSourceStf, with its own file, lock and pool, so that two readers can be made
// to overlap. One idle handle with a finished stream is prepared first; the first thread takes it,
// and the second has to make another while the first is still reading.
TEST(StfDataSourceFile, TwoThreadsBorrowTwoHandles)
{
    const auto folder = qor::testing::scratchFolder();
    std::vector<std::uint8_t> bytes(2000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    stf::File file;
    ASSERT_TRUE(file.openStreamed(writeLog(folder / "threads.stf", { { "In", 7, 10, bytes } }))) << file.lastError;
    vork::RwMutex lock;
    vork::Mutex poolLock;
    StfReaderPool pool(0, 1);
    std::atomic<bool> streams { true };
    // The mutex and the atomic cannot be copied, so the context refers to these locals, which must
    // outlive every reader and thread that uses it.
    StfReaderContext context { file, pool, poolLock, streams };

    // Sample n begins at byte 2 * n and byte i holds i modulo 256, so the first byte of a read
    // equals twice its start: 20 for start 10 and 40 for start 20.
    const auto readAt = [&](StfChannelReader& reader, std::uint64_t start) {
        SampleBlock block = blockFor(2, start, 4);
        std::uint64_t next = 0;
        EXPECT_EQ(reader.read(block, next), 4u);
        EXPECT_EQ(block.rawBytes[0], static_cast<std::uint8_t>(start * 2));
    };
    {
        // The pool's first handle gets its stream.
        vork::RwMutexSharedGuard guard(lock);
        // The reader gets the guard itself, not just the protection of the lock, because making a
        // stream needs exclusive access and the reader upgrades the guard for it.
        StfChannelReader reader(guard, context, 0);
        readAt(reader, 0);
        EXPECT_TRUE(guard.upgraded());
    }
    // Leaving the scope returned the handle to the pool with its stream, ready for the next
    // reader.
    ASSERT_EQ(pool.idleCount(poolLock), 1u);

    // The first thread keeps its handle until the second has borrowed one; the second then waits
    // for the first to let go of the lock before it makes its own stream.
    std::thread first([&] {
        vork::RwMutexSharedGuard guard(lock);
        StfChannelReader reader(guard, context, 0);
        ASSERT_TRUE(reader.prepare());
        // The idle handle already has its stream, so borrowing it needs no exclusive lock and the
        // guard stays shared.
        EXPECT_FALSE(guard.upgraded());
        // Waits while holding the shared lock, which works only because the second reader is
        // counted as borrowing before it asks for the exclusive lock. Were it counted after the
        // upgrade, both threads would wait for each other until this loop gives up. The loop is
        // bounded at 5000 sleeps of 1 ms, so a fault ends in a failed check and not in a hang.
        for (int i = 0; i < 5000 && pool.inUseCount(poolLock) < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(pool.inUseCount(poolLock), 2u);
        readAt(reader, 10);
    });
    std::thread second([&] {
        // Holds back until the first thread has its handle. Otherwise this thread could take the
        // idle one and the roles would be swapped.
        for (int i = 0; i < 5000 && pool.inUseCount(poolLock) < 1; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        vork::RwMutexSharedGuard guard(lock);
        StfChannelReader reader(guard, context, 0);
        readAt(reader, 20);
    });
    first.join();
    second.join();
    EXPECT_EQ(pool.inUseCount(poolLock), 0u);
    // Both handles are back in the pool after the readers are gone, the prepared one and the one
    // the second thread had to add.
    EXPECT_EQ(pool.idleCount(poolLock), 2u);
    // Drops the idle handles with their streams before the file goes out of scope.
    releaseIdleHandles(context);
    EXPECT_EQ(pool.idleCount(poolLock), 0u);
}

TEST(StfDataSourceFile, AStreamedReadFarIntoAChannelHoldsOnlyItsOwnSamples)
{
    const auto folder = qor::testing::scratchFolder();
    std::vector<std::uint8_t> bytes(2000);
    // The pattern repeats every 251 bytes rather than every 256, so a read that is off by a
    // multiple of 256 bytes does not pass unnoticed.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    stf::File file;
    const vork::String path = writeLog(folder / "far.stf", { { "In", 7, 10, bytes } });
    ASSERT_TRUE(file.openStreamed(path)) << file.lastError;
    vork::RwMutex lock;
    vork::Mutex poolLock;
    StfReaderPool pool(0, 1);
    std::atomic<bool> streams { true };
    StfReaderContext context { file, pool, poolLock, streams };
    struct Case
    {
        std::uint64_t start;
        std::uint64_t asked;
        std::uint64_t read;
    };
    // The bytes would make 1000 samples, yet the last case gets only 2 of the 4 it asks for:
    // reading ends at sample 200, which at a period of 10 falls on a run time of 2000.
    const Case cases[] = { { 0, 4, 4 }, { 150, 4, 4 }, { 198, 4, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        vork::RwMutexSharedGuard guard(lock);
        StfChannelReader reader(guard, context, 0);
        SampleBlock block = blockFor(2, c.start, c.asked);
        std::uint64_t next = 0;
        ASSERT_EQ(reader.read(block, next), c.read);
        EXPECT_EQ(next, c.start + c.read);
        std::vector<std::uint8_t> expected(bytes.begin() + std::ptrdiff_t(c.start * 2),
            bytes.begin() + std::ptrdiff_t((c.start + c.read) * 2));
        EXPECT_EQ(rawOf(block, c.read), expected);
        // The block grows to the samples it holds, not to their place in the data.
        EXPECT_EQ(block.rawBytes.size(), c.read * 2);
    }
    releaseIdleHandles(context);
}

TEST(StfDataSourceFile, AReaderWhoseChannelChangedBeforeItsStreamReadsNothing)
{
    // Between the reader's start and its first stream the file's channel is rewired: the output
    // gets another input, another output takes its place, or the list ends before it.
    const auto folder = qor::testing::scratchFolder();
    const vork::String path = writeLog(folder / "rewired.stf",
        { { "A", 7, 10, { 1, 0, 2, 0, 3, 0 } }, { "B", 7, 10, { 4, 0, 5, 0, 6, 0 } } });
    for (const char* change : { "input changed", "output replaced", "outputs cut" }) {
        SCOPED_TRACE(change);
        stf::File file;
        ASSERT_TRUE(file.openStreamed(path)) << file.lastError;
        ASSERT_EQ(file.outputs.size(), 2u);
        vork::RwMutex lock;
        vork::Mutex poolLock;
        StfReaderPool pool(0, 1);
        std::atomic<bool> streams { true };
        StfReaderContext context { file, pool, poolLock, streams };
        const bool cut = std::string(change) == "outputs cut";
        // Keeps the second output alive when the list is cut, so that it only leaves the list and
        // is not destroyed while the reader made for it still exists.
        const OutputPtr last = file.outputs[1];
        {
            vork::RwMutexSharedGuard guard(lock);
            // The reader is made before the change and has no stream yet, since the pool is new.
            // It uses index 1 in the cut case, because that is the entry that disappears.
            StfChannelReader reader(guard, context, cut ? 1 : 0);
            Channel* oldInput = file.outputs[0]->input();
            if (cut) {
                file.outputs.resize(1);
            } else if (std::string(change) == "output replaced") {
                OutputPtr other(new Output());
                // The new output has the same input as the old one, so its samples would even be
                // right; the reader must still notice that it is a different output.
                other->setInput(oldInput);
                file.outputs[0] = other;
            } else {
                file.outputs[0]->setInput(file.outputs[1]->input());
            }
            SampleBlock block = blockFor(2, 0, 2);
            std::uint64_t next = 99;
            // The change leads to an empty read, not to an exception or to the other channel's
            // samples. next is set to the block's start, 0, and does not keep the 99.
            EXPECT_EQ(reader.read(block, next), 0u);
            EXPECT_EQ(next, 0u);
        }
        releaseIdleHandles(context);
        file.close();
    }
}

TEST(StfDataSourceFile, RefusedStreamsFallBackToTheSession)
{
    const auto folder = qor::testing::scratchFolder();
    const vork::String path = writeLog(folder / "moved.stf", { { "In", 7, 10, { 1, 0, 2, 0, 3, 0 } } });
    vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
    source->setStreamedMode(true);
    ASSERT_TRUE(source->open(path, nullptr));
    // A new stream opens the file again by its path, which no longer leads to it.
    std::filesystem::rename(folder / "moved.stf", folder / "elsewhere.stf");
    // The first round meets the refusal and the second runs with streams already turned off. Both
    // must deliver samples 1 and 2, the bytes 2 0 3 0.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SampleBlock block = blockFor(2, 1, 2);
        std::uint64_t next = 0;
        ASSERT_EQ(source->readSamples(0, block, next), 2u);
        EXPECT_EQ(rawOf(block, 2), std::vector<std::uint8_t>({ 2, 0, 3, 0 }));
        EXPECT_FALSE(source->streamsAllowed());
    }
    // Once refused, no stream is tried again: another log now at the path is never read.
    writeLog(folder / "moved.stf", { { "In", 7, 10, { 7, 0, 8, 0, 9, 0 } } });
    SampleBlock block = blockFor(2, 1, 2);
    std::uint64_t next = 0;
    ASSERT_EQ(source->readSamples(0, block, next), 2u);
    EXPECT_EQ(rawOf(block, 2), std::vector<std::uint8_t>({ 2, 0, 3, 0 }));
    source->close();
    std::filesystem::remove(folder / "moved.stf");
    std::filesystem::rename(folder / "elsewhere.stf", folder / "moved.stf");
    // The refusal lasts only as long as the log is open: opening again allows streams once more.
    ASSERT_TRUE(source->open(path, nullptr));
    EXPECT_TRUE(source->streamsAllowed());
}

TEST(StfDataSourceFile, AfterARefusedStreamValuesLeftInTheFileAreReadThroughTheSession)
{
    // Values longer than a word stay in the file of a streamed log: a stream would read them from
    // whatever file is now at the path.
    const auto folder = qor::testing::scratchFolder();
    // Twelve bytes are longer than a word, so a streamed log leaves them in the file instead of
    // loading them with the item.
    const std::vector<std::uint8_t> first { 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0 };
    const std::vector<std::uint8_t> second { 7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12, 0 };
    const vork::String path = writeLog(folder / "moved.stf", { { "In", 7, 10, first } });
    vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
    source->setStreamedMode(true);
    ASSERT_TRUE(source->open(path, nullptr));
    std::filesystem::rename(folder / "moved.stf", folder / "elsewhere.stf");
    // The order of the rounds matters. With nothing at the path the stream is refused and streams
    // are turned off; only then does another log appear there, which a stream would open without
    // complaint and read as 8 0 9 0.
    for (const bool replaced : { false, true }) {
        SCOPED_TRACE(replaced ? "another log at the path" : "nothing at the path");
        if (replaced)
            writeLog(folder / "moved.stf", { { "In", 7, 10, second } });
        SampleBlock block = blockFor(2, 1, 2);
        std::uint64_t next = 0;
        ASSERT_EQ(source->readSamples(0, block, next), 2u);
        EXPECT_EQ(rawOf(block, 2), std::vector<std::uint8_t>({ 2, 0, 3, 0 }));
        EXPECT_FALSE(source->streamsAllowed());
    }
    source->close();
}

TEST(StfDataSourceFile, VariableRateTimesComeFromTheTimeIndex)
{
    const auto folder = qor::testing::scratchFolder();
    // The log is built item by item, because the channels need a time index or none at all where
    // the other logs are written with a fixed period.
    SessionRef session(CBX_newSession());
    StoreItem* log = child(CBX_getRoot(session.get()), 25);
    std::int32_t runTime = 40;
    CBX_setValue(log, VID_RUNTIME, &runTime, 4);
    std::int64_t one = 1, thousand = 1000, zero = 0;
    CBX_setValue(log, VID_RATE_64, &one, 8);
    CBX_setValue(log, VID_RATE_DIVISOR_64, &thousand, 8);
    StoreItem* index = child(log, TID_ZERO_SOURCE);
    CBX_setUtf8(index, VID_NAME, "Stamps");
    // The stamps below are 2 bytes each, so their source has to state that length: the data is 0,
    // 10, 20 and 30.
    std::uint8_t two = 2;
    CBX_setValue(index, VID_BYTE_LENGTH, &two, 1);
    StoreItem* base = child(index, TID_TIME_BASE);
    // A stamp becomes a time as stamp * 1 / 1000 plus an offset of 0 / 1. Stamp 20 is then 0.02,
    // which the source reports as 20000.
    CBX_setValue(base, VID_MULTIPLIER_64, &one, 8);
    CBX_setValue(base, VID_DIVISOR_64, &thousand, 8);
    CBX_setValue(base, VID_OFFSET_64, &zero, 8);
    CBX_setValue(base, VID_OFFSET_DIVISOR_64, &one, 8);
    stf_test::insertData(child(index, TID_DATA), { 0, 0, 10, 0, 20, 0, 30, 0 });
    StoreItem* input = child(log, TID_ZERO_SOURCE);
    CBX_setUtf8(input, VID_NAME, "Lambda");
    std::uint8_t type = 7;
    CBX_setValue(input, VID_DATA_TYPE, &type, 1);
    // This reference makes the stamps the channel's time index. The samples themselves hang on the
    // log, and only the equal name "Lambda" ties them to the input.
    CBX_createReference(input, 96, VID_NAME, index);
    StoreItem* data = child(log, TID_DATA);
    CBX_setUtf8(data, VID_NAME, "Lambda");
    stf_test::insertData(data, { 1, 0, 2, 0, 3, 0, 4, 0 });
    StoreItem* out = child(log, TID_OUTPUT);
    CBX_setUtf8(out, VID_NAME, "Lambda out");
    CBX_createReference(out, 1, VID_NAME, input);
    // a second one of variable rate whose time index is missing
    StoreItem* loose = child(log, TID_ZERO_SOURCE);
    // Built like the first channel but without the reference to a time index, so there is nothing
    // its times could come from.
    CBX_setUtf8(loose, VID_NAME, "Loose");
    CBX_setValue(loose, VID_DATA_TYPE, &type, 1);
    StoreItem* looseData = child(log, TID_DATA);
    CBX_setUtf8(looseData, VID_NAME, "Loose");
    stf_test::insertData(looseData, { 1, 0, 2, 0 });
    StoreItem* looseOut = child(log, TID_OUTPUT);
    CBX_setUtf8(looseOut, VID_NAME, "Loose out");
    CBX_createReference(looseOut, 1, VID_NAME, loose);
    const std::string native = (folder / "variable.stf").string();
    StoreOpenParams params {};
    params.flags = CBX_TARGET_NARROW_PATH;
    // The target points into native, which must therefore live until the save is done. The cast
    // only meets the type of the field.
    params.target = const_cast<char*>(native.c_str());
    ASSERT_EQ(CBX_save(session.get(), &params), 0);

    for (bool streamed : { true, false }) {
        SCOPED_TRACE(streamed ? "streamed" : "in memory");
        vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
        source->setStreamedMode(streamed);
        vork::String error;
        ASSERT_TRUE(source->open(vork::fromNativePath(folder / "variable.stf"), &error)) << error;
        EXPECT_EQ(source->sampleTime(0, 2), 20000);
        // Only four stamps exist, so an index past them gives the last stamp's time instead of
        // reading beyond the data.
        EXPECT_EQ(source->sampleTime(0, 7), 30000);
        std::uint64_t found = 0;
        // 15000 lies between the stamps at 10000 and 20000, and the earlier sample is chosen, as
        // with a fixed period.
        EXPECT_TRUE(source->findSample(0, 15000, found));
        EXPECT_EQ(found, 1u);
        SampleBlock block = blockFor(2, 1, 3);
        std::uint64_t next = 0;
        ASSERT_EQ(source->readSamples(0, block, next), 3u);
        EXPECT_EQ(block.times[0], 10000);
        EXPECT_EQ(block.times[2], 30000);
        EXPECT_EQ(rawOf(block, 3), std::vector<std::uint8_t>({ 2, 0, 3, 0, 4, 0 }));
        LogChannelPtr channel = source->findChannel(vork::String("Lambda out"));
        ASSERT_TRUE(channel);
        // The end comes from the log's run time of 40, not from the last stamp, which is at 30000.
        EXPECT_EQ(source->endTime(channel.get()), 40000);
        // without its time index a channel has no times and finds no sample
        EXPECT_EQ(source->sampleTime(1, 1), 0);
        EXPECT_FALSE(source->findSample(1, 15000, found));
    }
}

/// Restores the process budget when a test changed it.
struct BudgetGuard
{
    // The budget is read when the guard is created, so the guard must be declared before the first
    // setMemoryBudget. Its destructor also runs when an ASSERT leaves the test early.
    std::uint64_t saved = LogDataSourceStf::memoryBudget();
    ~BudgetGuard() { LogDataSourceStf::setMemoryBudget(saved); }
};

TEST(StfDataSourceFile, CachedDataSharesOneProcessBudget)
{
    const auto folder = qor::testing::scratchFolder();
    BudgetGuard restore;
    // The counter covers the whole process, so everything below is measured against this starting
    // value and not against zero.
    const std::uint64_t before = LogDataSourceStf::cachedBytes();
    // Room for 3000 more bytes holds one copy of 2000 but not two.
    LogDataSourceStf::setMemoryBudget(before + 3000);
    std::vector<std::uint8_t> bytes(2000, 7);
    vork::RCPtr<LogDataSourceStf> a(new LogDataSourceStf), b(new LogDataSourceStf);
    for (auto* s : { a.get(), b.get() }) {
        s->setStreamedMode(true);
        ASSERT_TRUE(s->open(writeLog(folder / (s == a.get() ? "a.stf" : "b.stf"), { { "In", 7, 1, bytes } }), nullptr));
    }
    a->setDataCached(true);
    EXPECT_EQ(LogDataSourceStf::cachedBytes(), before + 2000);
    EXPECT_TRUE(a->file().sources[0]->hasMemoryCopy());
    // A second copy would bring the total to 4000. The request is turned down without an
    // exception, and the source simply stays streamed.
    b->setDataCached(true);
    EXPECT_EQ(LogDataSourceStf::cachedBytes(), before + 2000);
    EXPECT_FALSE(b->file().sources[0]->hasMemoryCopy());
    // A source left streamed still reads.
    SampleBlock block = blockFor(2, 999, 5);
    std::uint64_t next = 0;
    // The channel has 1000 samples, so a read of 5 from 999 gives the last one only.
    EXPECT_EQ(b->readSamples(0, block, next), 1u);

    a->setDataCached(false);
    EXPECT_EQ(LogDataSourceStf::cachedBytes(), before);
    // Room given back by one source is not handed to another by itself; the second source gets its
    // copy only because it asks again.
    b->setDataCached(true);
    EXPECT_EQ(LogDataSourceStf::cachedBytes(), before + 2000);
    EXPECT_EQ(b->readSamples(0, block, next), 1u);
    // Closing returns the bytes without an explicit setDataCached(false).
    b->close();
    EXPECT_EQ(LogDataSourceStf::cachedBytes(), before);
}

// A source already copied is not copied again: its bytes count once, and closing gives them all back.
TEST(StfDataSourceFile, CachingTwiceCountsTheCopyOnce)
{
    const auto folder = qor::testing::scratchFolder();
    BudgetGuard restore;
    const std::uint64_t before = LogDataSourceStf::cachedBytes();
    // The budget would hold even a doubled count of 4000, so counting twice would show in
    // cachedBytes and not be hidden by a refusal.
    LogDataSourceStf::setMemoryBudget(before + 10000);
    std::vector<std::uint8_t> bytes(2000, 5);
    vork::RCPtr<LogDataSourceStf> s(new LogDataSourceStf);
    s->setStreamedMode(true);
    ASSERT_TRUE(s->open(writeLog(folder / "twice.stf", { { "In", 7, 1, bytes } }), nullptr));
    s->setDataCached(true);
    ASSERT_TRUE(s->file().sources[0]->hasMemoryCopy());
    EXPECT_EQ(LogDataSourceStf::cachedBytes(), before + 2000);
    s->setDataCached(true);
    EXPECT_EQ(LogDataSourceStf::cachedBytes(), before + 2000);
    SampleBlock block = blockFor(2, 999, 5);
    std::uint64_t next = 0;
    EXPECT_EQ(s->readSamples(0, block, next), 1u);
    s->close();
    EXPECT_EQ(LogDataSourceStf::cachedBytes(), before);
}

TEST(StfDataSourceFile, StoredMarkersBecomeSourceMarkers)
{
    struct Case
    {
        const char* name;
        std::int32_t extendedType;
        std::uint8_t beaconCode;
        std::uint16_t year;
        std::uint8_t month, day;
        std::int64_t group;
        int expectYear; // 0: day number 0
    };
    // The extended type gives the group unless it is -1; then beacon codes 1, 2 and 3 give it and
    // code 7 gives 255. A year of 0 to 79 is taken as 2000 to 2079 and one of 80 to 99 as 1980 to
    // 1999. Years 100 to 1399 and 10000 are refused, while 1400 to 9999 stand as they are. A
    // refused date gives day number 0 and does not discard the marker.
    const Case cases[] = {
        { "month 13 keeps the time of day", -1, 1, 20, 13, 1, 1, 0 },
        { "year 99", -1, 2, 99, 6, 1, 2, 1999 },
        { "year 5", 3, 0, 5, 6, 1, 3, 2005 },
        { "extended type 0 over beacon code 2", 0, 2, 20, 6, 1, 0, 2020 },
        { "30 February", -1, 3, 20, 2, 30, 3, 0 },
        { "other beacon codes", -1, 7, 20, 6, 1, 255, 2020 },
        { "year 1400", -1, 2, 1400, 6, 1, 2, 1400 },
        { "year 1399", -1, 2, 1399, 6, 1, 2, 0 },
        { "31 December 9999", -1, 2, 9999, 12, 31, 2, 9999 },
        { "year 10000", -1, 2, 10000, 1, 1, 2, 0 },
        { "29 February 2000", -1, 2, 2000, 2, 29, 2, 2000 },
        { "29 February 1900", -1, 2, 1900, 2, 29, 2, 0 },
        { "29 February 2024", -1, 2, 2024, 2, 29, 2, 2024 },
        { "day 0", -1, 2, 2024, 5, 0, 2, 0 },
        { "year 79", -1, 2, 79, 6, 1, 2, 2079 },
        { "year 80", -1, 2, 80, 6, 1, 2, 1980 },
        { "year 100", -1, 2, 100, 6, 1, 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stf::StoredMarker stored;
        stored.extendedType = c.extendedType;
        stored.beaconCode = c.beaconCode;
        // Times 1000 this is 2000000000000, far beyond 32 bits, so the conversion must widen the
        // value before it multiplies.
        stored.runTime = 2000000000;
        stored.year = c.year;
        stored.month = c.month;
        stored.day = c.day;
        stored.hours = 1;
        stored.minutes = 2;
        stored.seconds = 3;
        stored.milliseconds = 4;
        stored.name = "Lap";
        const LogDataMarker marker = LogDataSourceStf::convertMarker(stored);
        EXPECT_EQ(marker.group, c.group);
        EXPECT_EQ(marker.time, 2000000000000ll);
        EXPECT_EQ(marker.kind, c.beaconCode);
        EXPECT_EQ(marker.text1, "Lap");
        // 1:02:03.004 is 3723004 milliseconds, given here in nanoseconds. It is checked for each
        // case, as an invalid date must not cost the marker its time of day.
        EXPECT_EQ(marker.dateTime[1], 3723004000000ll);
        if (c.expectYear == 0) {
            EXPECT_EQ(marker.dateTime[0], 0);
        } else {
            const vork::DateTime date(marker.dateTime[0], marker.dateTime[1]);
            EXPECT_EQ(date.year(), c.expectYear);
            EXPECT_EQ(date.month(), c.month);
        }
    }
}

TEST(StfDataSourceFile, MarkerDatesUpToTheLastDayOfEachMonth)
{
    const int lastDay[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 }; // of 2023
    for (int month = 1; month <= 12; ++month) {
        // Each month is tried with its last day and the day after: 30 April is kept, while 31
        // April must give day number 0 and not roll over into 1 May.
        for (const int day : { lastDay[month - 1], lastDay[month - 1] + 1 }) {
            SCOPED_TRACE(std::to_string(month) + "/" + std::to_string(day));
            stf::StoredMarker stored;
            stored.year = 2023;
            stored.month = static_cast<std::uint8_t>(month);
            stored.day = static_cast<std::uint8_t>(day);
            const LogDataMarker marker = LogDataSourceStf::convertMarker(stored);
            if (day > lastDay[month - 1]) {
                EXPECT_EQ(marker.dateTime[0], 0);
            } else {
                const vork::DateTime date(marker.dateTime[0], marker.dateTime[1]);
                EXPECT_EQ(date.year(), 2023);
                EXPECT_EQ(date.month(), month);
                EXPECT_EQ(date.day(), day);
            }
        }
    }
}

/// A description that the resolver hands out for the ECU named "M1"; it has no objects.
class NamedDescription : public stf::EcuDescriptionLink
{
public:
    bool attachCalibration(const std::vector<std::uint8_t>&, vork::String& error) override
    {
        // Sets an error text along with the failure, so a caller that reports the text has
        // something to show.
        error = "no calibration";
        return false;
    }
    std::vector<stf::EcuObjectInfo> objects() override { return {}; }
};

TEST(StfDataSourceFile, EcuIdentityAndLinkedDescription)
{
    struct Case
    {
        const char* name;
        const char* identityJson; // null: no TID_ECU_NAME item
        bool resolver;
        const char* expectName;
        std::size_t expectEntries;
        bool expectLinked;
    };
    // The number of entries follows the members of the JSON text: name and version make 2, a name
    // alone makes 1. The identity is kept even if nobody can resolve it; only the linked
    // description depends on the resolver.
    const Case cases[] = {
        { "no ECU named", nullptr, true, "", 0, false },
        { "known ECU with a resolver", R"({"Name":"M1","Version":"2.1"})", true, "M1", 2, true },
        { "known ECU without a resolver", R"({"Name":"M1","Version":"2.1"})", false, "M1", 2, false },
        { "ECU nobody installed", R"({"Name":"M9"})", true, "M9", 1, false },
    };
    const auto folder = qor::testing::scratchFolder();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.resolver)
            stf::setEcuResolver([](const vorkcom::EcuIdentity& identity) -> stf::EcuDescriptionLinkPtr {
                // An ECU the resolver does not know gets a null link, which must leave the log
                // readable and merely unlinked.
                if (vorkcom::nameOf(identity) != "M1")
                    return nullptr;
                return std::make_shared<NamedDescription>();
            });
        const char* json = c.identityJson;
        // The counter gives each case its own file. A null identity adds no item at all, which is
        // different from an item with empty text.
        const vork::String path = writeLog(folder / ("ecu" + std::to_string(n++) + ".stf"),
            { { "In", 7, 10, { 1, 0 } } }, 2000, [json](StoreItem* log) {
                if (json)
                    CBX_setUtf8(child(log, TID_ECU_NAME), VID_LONG_VARSTR, json);
            });
        vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
        EXPECT_TRUE(source->fileEntries().empty());
        vork::String error;
        ASSERT_TRUE(source->open(path, &error)) << error;
        // The description is looked up during open, so the link checked below outlasts the
        // resolver. Clearing it here also keeps the next case, which may want none, from
        // inheriting it.
        stf::setEcuResolver({});
        const vorkcom::EcuIdentity entries = source->fileEntries();
        EXPECT_EQ(entries.size(), c.expectEntries);
        EXPECT_EQ(vorkcom::nameOf(entries), c.expectName);
        EXPECT_EQ(source->hasLinkedObject(), c.expectLinked);
        if (c.expectEntries == 2) {
            EXPECT_EQ(entries.text("Version"), "2.1");
        }
    }
}

} // namespace
