// VEZar files on small files written here: header checks and their messages, descriptors and
// channels, the time index, seeking by time, both byte orders, the source's slots, extraction, a
// file cut short while open, outside files that are no regular files, and reads from many threads.
#include "trelliq/logdata/vezar_source.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/error_text/error_text.h"
#include "testing/testsupport.h"
#include "trelliq/logdata/sample_block.h"
#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/logdata/tests/vezar_files.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/stream/tstream.h"

namespace {

using vezartest::VEZarFile;
using zdm::LogDataSourceVEZar;

// Writes the bytes as they are and returns the path in the form the sources open, so tests can
// also supply files that are no VEZar files.
vork::String write(const std::filesystem::path& path, const std::string& bytes)
{
    qor::testing::writeFile(path, bytes);
    return vork::fromNativePath(path);
}

// Calls without a name share one file, so a test that needs two files at the same time has to name
// them.
vork::String writeFile(const VEZarFile& file, const std::string& name = "run.vezar")
{
    return write(qor::testing::scratchFolder() / name, file.bytes());
}

/// value(r, c) of the test files.
float valueAt(std::size_t r, std::size_t c)
{
    // Halves and small whole numbers are exact in a float over the record counts used here, so the
    // tests may compare values with equality and need no tolerance.
    return float(r) * 0.5f + float(c);
}

// Each record has four words, 16 bytes: TimeHigh, TimeLow, Speed and Oil, which are channels 0 to
// 3. Stamps start at 5000000 ticks and step by 1000 ticks of 100 ns, and times count from the
// first record, so record r lies at r × 100 µs.
VEZarFile standardFile(std::size_t records)
{
    return vezartest::timedFile(records, { "Speed [km/h]", "Oil [pressure:kPa]" }, 5000000, 1000,
        [](std::size_t r, std::size_t c) { return valueAt(r, c); });
}

// Keeps the source together with the outcome of its open, so a test can look at the message of a
// failed open and still ask the source about its state.
struct Opened
{
    vork::RCPtr<LogDataSourceVEZar> source { new LogDataSourceVEZar };
    bool ok = false;
    vork::String error;
};

// Reports failure through the result and asserts nothing, because many tests expect the open to
// fail.
Opened openSource(const vork::String& path)
{
    Opened o;
    o.ok = o.source->open(path, &o.error);
    return o;
}

// Keeping one free cursor trims the free list from the back, so the first free one stays; with
// none free it makes one; the lent ones are not touched.
TEST(VEZarCursorPool, KeepingOneLeavesTheFirstFreeCursor)
{
    vork::Mutex lock;
    zdm::VEZarCursorPool pool;
    zdm::VEZarCursor* a = pool.acquire(lock);
    zdm::VEZarCursor* b = pool.acquire(lock);
    zdm::VEZarCursor* c = pool.acquire(lock);
    ASSERT_EQ(pool.freeCount(), 0u);
    // The release order decides the order of the free list: a goes back first and so stands at its
    // front.
    for (zdm::VEZarCursor* cursor : { a, b, c })
        pool.release(cursor, lock);
    ASSERT_EQ(pool.freeCount(), 3u);
    pool.keepOne();
    EXPECT_EQ(pool.freeCount(), 1u);
    // The count alone would not tell which cursor was kept; acquiring it again shows that it is a.
    EXPECT_EQ(pool.acquire(lock), a);
    EXPECT_EQ(pool.freeCount(), 0u);
    // The only cursor is now lent, so keepOne has to make a new free one, and a must still count
    // as used afterwards.
    pool.keepOne();
    EXPECT_EQ(pool.freeCount(), 1u);
    EXPECT_EQ(pool.usedCount(), 1u);
    // With exactly one free cursor a further call changes nothing.
    pool.keepOne();
    EXPECT_EQ(pool.freeCount(), 1u);
}

// Each case changes a valid three-record file in one respect, or builds the smallest file that
// reaches the check, and names the message expected from it.
TEST(VEZarFile, HeaderChecksAndTheirMessages)
{
    struct Case
    {
        const char* name;
        VEZarFile file;
        const char* error; ///< null: opens
    };
    std::vector<Case> cases;
    {
        VEZarFile f = standardFile(3);
        f.bigEndian = true;
        // These bytes are 0x204 when read in big-endian order, the version the reader accepts.
        f.setVersionBytes(0x00, 0x00, 0x02, 0x04);
        cases.push_back({ "big-endian 00 00 02 04", f, nullptr });
    }
    {
        VEZarFile f = standardFile(3);
        // The same four bytes in a little-endian file read as 0x04020000, so the version must be
        // taken in the file's own order and not matched as bytes.
        f.setVersionBytes(0x00, 0x00, 0x02, 0x04);
        cases.push_back({ "little-endian 00 00 02 04", f, "Unrecognised VEZAR version" });
    }
    cases.push_back({ "little-endian 04 02 00 00", standardFile(3), nullptr });
    {
        VEZarFile f = standardFile(3);
        // A descriptor without a bracket yields an empty name, so these two texts do not count as
        // time channels although they spell the names.
        f.descriptors[0] = "TimeHigh";
        f.descriptors[1] = "TimeLow";
        cases.push_back({ "time channels without brackets", f, "Failed to find time channels" });
    }
    {
        VEZarFile f = standardFile(3);
        f.descriptors[1] = "Time [100ns]";
        cases.push_back({ "no TimeLow", f, "Failed to find time channels" });
    }
    {
        VEZarFile f;
        // The descriptor count is 0 and 40 bytes follow the header, so the complaint is about the
        // time channels and not about lacking data.
        f.tail = std::string(40, '\x01');
        cases.push_back({ "no descriptors", f, "Failed to find time channels" });
    }
    {
        VEZarFile f = standardFile(0);
        // A record takes 16 bytes; 15 are one short of the first whole one.
        f.tail = std::string(15, '\0');
        cases.push_back({ "no whole record", f, "file has no data" });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o = openSource(writeFile(c.file));
        EXPECT_EQ(o.ok, c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(o.error, vork::String(c.error));
            // A refused file must leave the source closed, not half open.
            EXPECT_FALSE(o.source->isOpen());
        } else {
            EXPECT_TRUE(o.error.empty());
            o.source->close();
        }
    }

    // Another byte-order mark, and a header cut short.
    Opened other = openSource(write(qor::testing::scratchFolder() / "plain.log", "Time,Speed\n1,2\n"));
    // The file begins with the letters Time, which match neither of the two byte-order marks.
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.error, vork::String("unrecognised file type"));
    const std::string whole = standardFile(2).bytes();
    // Twenty bytes cover the 12 fixed ones, the first length byte and 7 of the 16 characters of
    // the first descriptor, so reading ends in the middle of a text.
    Opened cut = openSource(write(qor::testing::scratchFolder() / "cut.vezar", whole.substr(0, 20)));
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.error, vork::String("Failed to read from stream: End of stream"));
}

// The length goes into a single byte. Were 300 just cast to it, 44 would be written before 300
// characters, and everything after the first text would be read from the wrong place.
TEST(VEZarFile, HeaderTextsLongerThanALengthByteAreCutToIt)
{
    zdm::VEZarHeader header;
    header.descriptors.resize(1);
    header.descriptors[0].text = std::string(300, 'd');
    header.trailer = std::string(300, 't');
    std::string out;
    zdm::writeVEZarHeader(out, header);
    // Mark, version, count and reserved word; then each text after its length byte.
    ASSERT_EQ(out.size(), 12u + 1 + 255 + 1 + 255);
    EXPECT_EQ(std::uint8_t(out[12]), 255);
    EXPECT_EQ(out.substr(13, 255), std::string(255, 'd'));
    // The trailer's length byte follows the first text and its own length byte: 12 + 1 + 255 =
    // 268.
    EXPECT_EQ(std::uint8_t(out[12 + 256]), 255);
    EXPECT_EQ(out.substr(12 + 257), std::string(255, 't'));
}

TEST(VEZarFile, DescriptorTextsAndChannels)
{
    // The name is what stands before the opening bracket and the unit what follows it, up to the
    // closing bracket or the end of the text. Anything after the closing bracket is dropped, and
    // without an opening bracket both stay empty.
    const struct
    {
        const char* text;
        const char* name;
        const char* unit;
    } parts[] = {
        { "Speed [km/h]", "Speed", "km/h" },
        { "  RPM  [ rpm ]  ", "RPM", "rpm" },
        { "Throttle [%", "Throttle", "%" },
        { "Plain", "", "" },
        { "[s] tail", "", "s" },
        // Every white-space character is trimmed; others are kept.
        { "\tOil\r [\nbar\v]", "Oil", "bar" },
        { "\fT\t[\rC\n]", "T", "C" },
        { "_Oil_ [-bar-]", "_Oil_", "-bar-" },
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.text);
        // Both strings start non-empty, so the cases that expect empty results show that the
        // function clears them.
        std::string name = "x", unit = "x";
        zdm::splitVEZarDescriptor(p.text, name, unit);
        EXPECT_EQ(name, p.name);
        EXPECT_EQ(unit, p.unit);
    }

    Opened o = openSource(writeFile(standardFile(4)));
    ASSERT_TRUE(o.ok) << o.error.utf8_string();
    const zdm::LogChannelPtr speed = o.source->findChannel(vork::String("Speed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->info()->units().key, vork::String("km/h"));
    EXPECT_FALSE(speed->info()->units().quantityId.empty()) << "the catalogue supplies the quantity";
    const zdm::LogChannelPtr oil = o.source->findChannel(vork::String("Oil"));
    ASSERT_NE(oil, nullptr);
    // The text before the colon in the brackets is the quantity and the rest the unit. Speed has
    // no colon, so its quantity had to come from elsewhere.
    EXPECT_EQ(oil->info()->units().quantityId, vork::String("pressure"));
    EXPECT_EQ(oil->info()->units().key, vork::String("kPa"));
    const zdm::LogChannelPtr high = o.source->findChannel(vork::String("TimeHigh"));
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->info()->format.typeCode, 4u);
    // Time words are 32-bit integers. A float holds whole numbers exactly only up to 2^24, so
    // these channels need doubles, while the data channels are floats already.
    EXPECT_TRUE(high->info()->hasFlag(zdm::LogChannelInfo::FlagDoubleValues));
    EXPECT_FALSE(speed->info()->hasFlag(zdm::LogChannelInfo::FlagDoubleValues));
    EXPECT_TRUE(speed->info()->hasFlag(zdm::LogChannelInfo::FlagAvailable));
    EXPECT_EQ(speed->sampleCount(), 4);
    EXPECT_TRUE(speed->isVariableRate());
    // The rate comes from no stored rate unit: in a log of any unit it stays variable.
    for (const zdm::RateUnit unit : { zdm::RateUnit {}, zdm::RateUnit { 1, 100000 } }) {
        zdm::SampleRate rate = speed->info()->ownTimeBase;
        rate.rescale(unit);
        // Rescaling must leave the rate as it was for both units, the default one and the one set
        // explicitly.
        EXPECT_EQ(rate, (zdm::SampleRate { -1, -2 }));
    }

    zdm::LogDataSourceInfo record;
    // Both fields are preset, to tell the one getInfo overwrites from the one it leaves to the
    // caller.
    record.outputs = 77;
    record.mathDefinitions = 5;
    o.source->getInfo(record);
    EXPECT_EQ(record.channelRecords, 4u);
    EXPECT_EQ(record.channelDefinitions, 4u);
    // The two time channels count as channels too, so four exist and 3 is the last valid number.
    EXPECT_NE(o.source->channelRecord(3), nullptr);
    EXPECT_EQ(o.source->channelRecord(4), nullptr) << "one past the last channel";
    EXPECT_EQ(o.source->channelDefinition(4), nullptr);
    EXPECT_EQ(record.outputs, 0u);
    EXPECT_EQ(record.mathDefinitions, 5u) << "left as the caller preset it";
    // Four records at 0, 100, 200 and 300 µs: the end time is that of the last record, not one
    // step beyond it.
    EXPECT_EQ(record.endTime, 300);
    EXPECT_EQ(record.lapMarkerKind, 32);
    o.source->close();
}

// The index holds at most 8192 entries and takes every step-th record from the first. With 10000
// records the step is 1 and the index stops at record 8191; with 20000 it is 2 and the last entry
// is record 16382. Later records are not indexed, so lastTime has to come from the records
// themselves.
TEST(VEZarFile, TimeIndexSteps)
{
    const struct
    {
        const char* name;
        std::size_t records;
        std::uint64_t step;
        std::size_t entries;
        std::uint64_t lastIndexed;
    } cases[] = {
        { "10 000 records", 10000, 1, 8192, 8191 },
        { "20 000 records", 20000, 2, 8192, 16382 },
        { "5 000 records", 5000, 1, 5000, 4999 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zdm::VEZarRecordFile file;
        ASSERT_TRUE(file.open(writeFile(standardFile(c.records))));
        EXPECT_EQ(file.indexStep(), c.step);
        ASSERT_EQ(file.timeIndex().size(), c.entries);
        EXPECT_EQ(file.timeIndex().back(), std::int64_t(c.lastIndexed) * 100);
        EXPECT_EQ(file.recordCount(), c.records);
        EXPECT_EQ(file.lastTime(), std::int64_t(c.records - 1) * 100);
    }

    // Stamps that go backwards: no index, seeking still finds the records by binary search.
    VEZarFile back = standardFile(9000);
    // Word 1 is TimeLow. Taking off 50000 ticks, or 5000 µs, gives record 4000 the stamp of record
    // 3950, which breaks the rising order inside the part that would be indexed.
    back.records[4000][1] -= 50000;
    zdm::VEZarRecordFile file;
    ASSERT_TRUE(file.open(writeFile(back)));
    EXPECT_TRUE(file.timeIndex().empty());
    zdm::VEZarCursor cursor;
    cursor.attach(&file);
    // Record 700 lies well before the step back, so the search still has one clear answer.
    cursor.seekTime(700 * 100);
    EXPECT_EQ(cursor.index(), 700u);
}

TEST(VEZarFile, ClosingOrAFailedOpenLeavesNothingOfTheLastFile)
{
    // Big-endian order and 20000 records give the byte order and the index step values other than
    // their defaults, so a missed reset of either is noticed.
    VEZarFile big = standardFile(20000);
    big.bigEndian = true;
    const vork::String good = writeFile(big, "big-20000.vezar");
    VEZarFile noData = standardFile(0);
    noData.tail = std::string(15, '\0');
    const vork::String bad = writeFile(noData, "no-data.vezar");
    // Lists each state a file without an open log must show. The index step rests at 1, not at 0.
    const auto expectEmpty = [](const zdm::VEZarRecordFile& file) {
        EXPECT_FALSE(file.isOpen());
        EXPECT_TRUE(file.path().empty());
        EXPECT_TRUE(file.channels().empty());
        EXPECT_EQ(file.header(), nullptr);
        EXPECT_FALSE(file.bigEndian());
        EXPECT_EQ(file.dataStart(), 0u);
        EXPECT_EQ(file.dataEnd(), 0u);
        EXPECT_EQ(file.recordCount(), 0u);
        EXPECT_EQ(file.recordSize(), 0u);
        EXPECT_EQ(file.lastTime(), 0);
        EXPECT_TRUE(file.timeIndex().empty());
        EXPECT_EQ(file.indexStep(), 1u);
    };
    const struct
    {
        const char* name;
        bool reopenBad; // else close
    } cases[] = { { "closed", false }, { "a file without data opened next", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zdm::VEZarRecordFile file;
        // A file never opened sets the standard that the closed one and the one with a failed open
        // must meet below.
        expectEmpty(file);
        ASSERT_TRUE(file.open(good));
        ASSERT_TRUE(file.bigEndian());
        ASSERT_EQ(file.indexStep(), 2u) << "20 000 records: every second one indexed";
        ASSERT_EQ(file.recordCount(), 20000u);
        // The record file reports a bad header by throwing, whereas the source's open returns
        // false with a message. The failed open must also drop the good file that was open before
        // it.
        if (c.reopenBad)
            EXPECT_ANY_THROW(file.open(bad));
        else
            file.close();
        expectEmpty(file);
        // Opening once more shows that nothing left behind changes the index or the times of the
        // next file.
        ASSERT_TRUE(file.open(good)) << "and it opens again as the first time";
        EXPECT_EQ(file.indexStep(), 2u);
        EXPECT_EQ(file.timeIndex().size(), 8192u);
        EXPECT_EQ(file.lastTime(), 19999 * 100);
    }
}

TEST(VEZarFile, TimeWordsAfterADataChannelGiveTheSameTimes)
{
    // The time words need not come first: here a data channel leads each record.
    VEZarFile f;
    f.descriptors = { "Speed [km/h]", "TimeHigh [100ns]", "TimeLow [100ns]" };
    for (std::uint32_t r = 0; r < 3000; ++r) {
        const std::uint64_t stamp = 5000000 + std::uint64_t(r) * 1000;
        // The words follow the descriptors above: the value first, then the high and the low half
        // of the stamp. A reader that took the first two words as time would mix float bits into
        // the stamps.
        f.records.push_back({ vezartest::floatWord(float(r)), std::uint32_t(stamp >> 32), std::uint32_t(stamp) });
    }
    zdm::VEZarRecordFile file;
    ASSERT_TRUE(file.open(writeFile(f, "late-times.vezar")));
    EXPECT_EQ(file.lastTime(), 2999 * 100);
    ASSERT_FALSE(file.timeIndex().empty());
    // Entry 1 belongs to the record one index step after the first, and records are 100 µs apart.
    EXPECT_EQ(file.timeIndex()[1], std::int64_t(file.indexStep()) * 100);
    zdm::VEZarCursor cursor;
    cursor.attach(&file);
    cursor.seekTime(125000);
    // 125000 µs at 100 µs for each record is record 1250.
    EXPECT_EQ(cursor.index(), 1250u);
}

// A seek lands on the last record at or before the time: 1250 µs lies between records 12 and 13
// and gives 12. Times before the first record give 0, and times after the last give the record
// count, which is no record.
TEST(VEZarFile, SeekingByTime)
{
    zdm::VEZarRecordFile file;
    ASSERT_TRUE(file.open(writeFile(standardFile(20000))));
    const struct
    {
        const char* name;
        std::int64_t time;
        std::uint64_t index;
    } cases[] = {
        { "before record 0", -5, 0 },
        { "record 0", 0, 0 },
        { "between records", 1250, 12 },
        { "exactly a record", 1300, 13 },
        // The index holds every second record up to 16382.
        { "just past the index", 1638250, 16382 },
        { "the record after the index", 1638300, 16383 },
        { "far into the file", 1999850, 19998 },
        { "the last record", 1999900, 19999 },
        { "after the last", 2000000, 20000 },
    };
    zdm::VEZarCursor cursor;
    cursor.attach(&file);
    // An attached cursor stands on no record until it is moved, so a seek or an index must come
    // before reading.
    EXPECT_EQ(cursor.index(), 20000u) << "attached past the end";
    // The second pass begins with the cursor at the far end, so the seeks also go backwards. The
    // answer must depend on the time alone, which the fresh cursor in each round confirms.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            cursor.seekTime(c.time);
            EXPECT_EQ(cursor.index(), c.index);
            // A fresh cursor answers the same.
            zdm::VEZarCursor fresh;
            fresh.attach(&file);
            fresh.seekTime(c.time);
            EXPECT_EQ(fresh.index(), c.index);
        }
}

// The smallest files are where a binary search most easily runs past an end. One record gives 0
// even for a time after it; from two records on, a time after the last gives the record count.
TEST(VEZarFile, SeekingByTimeInFilesOfAFewRecords)
{
    const struct
    {
        const char* name;
        std::uint64_t records;
        std::int64_t time;
        std::uint64_t index;
    } cases[] = {
        { "one record, before it", 1, -5, 0 },
        { "one record, after it", 1, 500, 0 },
        { "two records, the first", 2, 0, 0 },
        { "two records, between", 2, 50, 0 },
        { "two records, the second", 2, 100, 1 },
        { "two records, after the last", 2, 200, 2 },
        { "three records, the second", 3, 150, 1 },
        { "three records, the last", 3, 200, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zdm::VEZarRecordFile file;
        ASSERT_TRUE(file.open(writeFile(standardFile(c.records))));
        zdm::VEZarCursor cursor;
        cursor.attach(&file);
        cursor.seekTime(c.time);
        EXPECT_EQ(cursor.index(), c.index);
        file.close();
    }
}

/// Every value and time of a channel read through a sample cursor.
std::vector<std::pair<std::int64_t, double>> readAll(zdm::LogChannel* channel)
{
    std::vector<std::pair<std::int64_t, double>> out;
    // A block of 100 samples makes the cursor refill many times over a file of thousands, so joins
    // between blocks are read too.
    zdm::SampleCursor cursor(channel, 100);
    for (cursor.rewind(); cursor.onData(); cursor.advance(1))
        out.push_back({ cursor.time(), cursor.value().toDouble() });
    return out;
}

// Both files come from the same records and differ only in byte order, so any difference in times
// or values comes from the way the words are read.
TEST(VEZarFile, BigEndianFileReadsAsItsLittleEndianTwin)
{
    VEZarFile little = standardFile(3000);
    VEZarFile big = little;
    big.bigEndian = true;
    Opened a = openSource(writeFile(little, "little.vezar"));
    Opened b = openSource(writeFile(big, "big.vezar"));
    ASSERT_TRUE(a.ok && b.ok);
    for (const char* name : { "Speed", "Oil", "TimeLow", "TimeHigh" }) {
        SCOPED_TRACE(name);
        const auto fromLittle = readAll(a.source->findChannel(vork::String(name)).get());
        const auto fromBig = readAll(b.source->findChannel(vork::String(name)).get());
        // The length is checked first, since two empty lists would also be equal.
        ASSERT_EQ(fromLittle.size(), 3000u);
        EXPECT_EQ(fromLittle, fromBig);
    }
    const auto speed = readAll(a.source->findChannel(vork::String("Speed")).get());
    EXPECT_EQ(speed[2999].first, 299900);
    EXPECT_EQ(speed[2999].second, double(valueAt(2999, 0)));
    const auto low = readAll(a.source->findChannel(vork::String("TimeLow")).get());
    // TimeLow read as a channel gives the raw ticks, 5001000 for record 1, not the microseconds
    // from the start that the sample's time holds.
    EXPECT_EQ(low[1].second, double(5000000 + 1000));
}

TEST(VEZarFile, RecordsAcrossTheReadingWindowKeepTheirValues)
{
    // Records of 20 bytes: a megabyte of file holds no whole number of them, so the reading window
    // must end on a record boundary.
    const std::size_t records = 60000;
    Opened o = openSource(writeFile(
        vezartest::timedFile(records, { "A", "B", "C" }, 5000000, 1000, [](std::size_t r, std::size_t c) {
            return valueAt(r, c);
        }),
        "wide.vezar"));
    ASSERT_TRUE(o.ok) << o.error.utf8_string();
    const zdm::LogChannelPtr c = o.source->findChannel(vork::String("C"));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->sampleCount(), std::int64_t(records));
    zdm::SampleCursor cursor(c.get(), 4096);
    // A megabyte is 1048576 bytes, which is 52428.8 records of 20 bytes. Counted from the first
    // record, record 52428 takes bytes 1048560 to 1048579 and so straddles that border; its
    // neighbours are read as well.
    for (std::size_t r : { std::size_t(0), std::size_t(52427), std::size_t(52428), std::size_t(52429),
             std::size_t(52430), records - 1 }) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(cursor.seekIndex(r));
        // C is the fifth word of the record but the third data channel, hence column 2 of valueAt.
        EXPECT_EQ(cursor.value().toDouble(), double(valueAt(r, 2)));
    }
    // Read from the start in one pass too.
    zdm::SampleCursor scan(c.get(), 1000);
    // Steps one record at a time over both sides of the border, where the seeks above jump to
    // single records.
    for (std::size_t r = 52000; r < 53000; ++r) {
        ASSERT_TRUE(scan.seekIndex(r));
        ASSERT_EQ(scan.value().toDouble(), double(valueAt(r, 2))) << r;
    }
}

TEST(VEZarFile, SourceSlots)
{
    // A source that was never opened must still answer its calls, with false, zero or a default
    // and not with a crash.
    Opened closed;
    vork::String error;
    EXPECT_FALSE(closed.source->save(error, vork::String("x.vezar")));
    EXPECT_EQ(error, vork::String("Cannot save VEZar files.")) << "even when no file is open";
    EXPECT_EQ(closed.source->fileExtension(), vork::String(".vezar"));
    std::uint64_t index = 9;
    EXPECT_FALSE(closed.source->findSample(0, 0, index));
    EXPECT_EQ(closed.source->sampleTime(0, 0), 0);

    Opened o = openSource(writeFile(standardFile(50), "run.ellog"));
    ASSERT_TRUE(o.ok);
    // The extension is that of the opened file; .vezar is only the answer while nothing is open.
    EXPECT_EQ(o.source->fileExtension(), vork::String(".ellog"));
    EXPECT_TRUE(o.source->isStreamed());
    EXPECT_FALSE(o.source->save(error, vork::String("x.vezar")));
    // Channel 2 is Speed, after the two time channels. A time before the first record finds record
    // 0 and still counts as found.
    EXPECT_TRUE(o.source->findSample(2, -500, index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(o.source->sampleTime(2, 10), 1000);
    EXPECT_EQ(o.source->sampleTime(2, 50), 4900) << "past the end: the last record's time";
    EXPECT_EQ(o.source->sampleTime(2, 5000), 4900);
    EXPECT_EQ(o.source->endTime(nullptr), 4900);

    zdm::SampleBlock block;
    block.values.resize(8);
    block.times.resize(8);
    block.count = 8;
    // Eight samples are asked for from record 46 on, but only 46 to 49 exist. The call returns 4,
    // and next moves to the record after the last one read.
    block.startIndex = 46;
    std::uint64_t next = 0;
    EXPECT_EQ(o.source->readSamples(2, block, next), 4u);
    EXPECT_EQ(next, 50u);
    EXPECT_EQ(block.values[3].toDouble(), double(valueAt(49, 0)));
    EXPECT_EQ(block.times[3], 4900);
    block.startIndex = 50;
    // Next is set back to 0 so that the check shows the call writes it even when it reads nothing.
    next = 0;
    EXPECT_EQ(o.source->readSamples(2, block, next), 0u);
    EXPECT_EQ(next, 50u) << "at the end: the record count";
    // A channel number past the last one reads nothing.
    zdm::LogDataSourceInfo counts;
    o.source->info(counts);
    block.startIndex = 46;
    // A bad channel number differs from the end of the data: here next must keep the caller's
    // value.
    next = 7;
    EXPECT_EQ(o.source->readSamples(counts.channelDefinitions, block, next), 0u);
    EXPECT_EQ(next, 7u);

    EXPECT_EQ(o.source->channelDefinition(2)->name, vork::String("Speed"));
    EXPECT_NE(o.source->channelDefinition(2), o.source->channelRecord(2)) << "a copy";
    EXPECT_EQ(o.source->mathDefinition(0), nullptr);
    EXPECT_EQ(o.source->output(0), nullptr);
    EXPECT_GE(o.source->freeCursors(), 1u);
    // Each call gives its cursor back before it returns, so none is lent between calls.
    EXPECT_EQ(o.source->lentCursors(), 0u);
    o.source->close();
    EXPECT_EQ(o.source->endTime(nullptr), 0);
    EXPECT_EQ(o.source->fileExtension(), vork::String(".vezar"));
}

// Runs one extraction from start to finish: writes the source file, opens it, exports the range
// and returns the bytes of the output. The output name is the same each time, so the returned
// string, not the file, is what a test should keep.
struct ExtractFixture
{
    std::string extract(const VEZarFile& source, const std::vector<const char*>& channels, std::int64_t from,
        std::int64_t to, bool* result = nullptr, std::vector<double>* progress = nullptr, int stopAfter = -1)
    {
        Opened o = openSource(writeFile(source));
        EXPECT_TRUE(o.ok);
        zdm::LogExtractRequest request;
        for (const char* c : channels)
            request.channels.push_back(vork::String(c));
        request.startTime = from;
        request.endTime = to;
        const std::filesystem::path out = qor::testing::scratchFolder() / "out.vezar";
        request.outputPath = vork::fromNativePath(out);
        struct Progress
        {
            std::vector<double>* seen;
            std::atomic<bool>* running;
            int stopAfter;
        };
        // The export watches this flag while it runs; clearing it from the progress callback is
        // how a test stops the export at a known point.
        std::atomic<bool> running { true };
        Progress p { progress, &running, stopAfter };
        // The lambda captures nothing and reaches its state through the context pointer, so p has
        // to live until exportData returns.
        zdm::LogProgressCallback callback { &p, [](void* context, double fraction) {
                                               auto* q = static_cast<Progress*>(context);
                                               if (q->seen)
                                                   q->seen->push_back(fraction);
                                               // stopAfter is in percent, and a negative value lets
                                               // the export run to its end.
                                               if (q->stopAfter >= 0 && fraction * 100 >= q->stopAfter)
                                                   q->running->store(false);
                                           } };
        const bool ok = o.source->exportData(request, callback, &running);
        if (result)
            *result = ok;
        o.source->close();
        return qor::testing::readFile(out);
    }
};

TEST(VEZarFile, ExtractionKeepsRequestedOrderAndAppendsTimeChannels)
{
    VEZarFile source = standardFile(100);
    source.reserved = 0xBEEF;
    // The length is given because the text ends in a zero byte, which would otherwise be lost;
    // this way the test shows that the trailer is copied as bytes.
    source.trailer = std::string("\x07trail\x00", 7);
    ExtractFixture x;

    // TimeLow alone gives (TimeLow, TimeHigh); the reserved word and the trailer are copied.
    std::vector<double> progress;
    bool ok = false;
    const std::string out = x.extract(source, { "TimeLow" }, 1000, 2000, &ok, &progress);
    EXPECT_TRUE(ok);
    VEZarFile expected;
    expected.reserved = 0xBEEF;
    expected.trailer = source.trailer;
    expected.descriptors = { "TimeLow [100ns]", "TimeHigh [100ns]" };
    // Both ends of the range belong to it: 1000 to 2000 µs are records 10 to 20, eleven in all.
    // The two words are swapped because TimeLow was asked for and TimeHigh added after it.
    for (std::size_t r = 10; r <= 20; ++r)
        expected.records.push_back({ source.records[r][1], source.records[r][0] });
    EXPECT_EQ(out, expected.bytes());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);
    // Progress counts the records read, not those written. The first of 100 makes 1 % although
    // writing starts only at record 10.
    EXPECT_EQ(progress.front(), 0.01);
    // Whole percents of the records read: of seven, 3/7 is 42 %, not 43 %.
    progress.clear();
    x.extract(standardFile(7), { "Speed" }, 0, 100000, &ok, &progress);
    EXPECT_TRUE(ok);
    EXPECT_EQ(progress, (std::vector<double> { 0.14, 0.28, 0.42, 0.57, 0.71, 0.85, 1.0 }));

    // Requested order stays; names the file lacks are skipped.
    const std::string two = x.extract(source, { "Oil", "Nothing", "Speed" }, 0, 0);
    expected.descriptors = { "Oil [pressure:kPa]", "Speed [km/h]", "TimeHigh [100ns]", "TimeLow [100ns]" };
    expected.records = { { source.records[0][3], source.records[0][2], source.records[0][0],
        source.records[0][1] } };
    EXPECT_EQ(two, expected.bytes());

    // Only unknown names: the time channels alone. No record in range: a header alone.
    const std::string none = x.extract(source, { "Nothing" }, 50000, 60000, &ok, &progress);
    expected.descriptors = { "TimeHigh [100ns]", "TimeLow [100ns]" };
    expected.records.clear();
    EXPECT_EQ(none, expected.bytes());
    EXPECT_TRUE(ok);
    EXPECT_EQ(progress.back(), 1.0);

    // A big-endian source gives a big-endian copy with its cells unchanged.
    VEZarFile big = source;
    big.bigEndian = true;
    const std::string bigOut = x.extract(big, { "Speed" }, 0, 100);
    // The copy takes over the reserved word and the trailer from the expectation above, whose
    // records are already cleared.
    VEZarFile bigExpected = expected;
    bigExpected.bigEndian = true;
    bigExpected.descriptors = { "Speed [km/h]", "TimeHigh [100ns]", "TimeLow [100ns]" };
    // The range from 0 to 100 µs takes in records 0 and 1.
    for (std::size_t r = 0; r <= 1; ++r)
        bigExpected.records.push_back({ source.records[r][2], source.records[r][0], source.records[r][1] });
    EXPECT_EQ(bigOut, bigExpected.bytes());
}

TEST(VEZarFile, StoppedExtractionKeepsWhatItWrote)
{
    ExtractFixture x;
    bool ok = true;
    const std::string out = x.extract(standardFile(100), { "Speed" }, 0, 100000, &ok, nullptr, 30);
    EXPECT_FALSE(ok);
    VEZarFile written;
    written.descriptors = { "Speed [km/h]", "TimeHigh [100ns]", "TimeLow [100ns]" };
    // A file without records is just its header, so its size tells where the records begin in the
    // output.
    const std::size_t header = written.bytes().size();
    ASSERT_GT(out.size(), header);
    // Each written record has three words, 12 bytes. No remainder means that the stop fell between
    // records and cut none in half.
    EXPECT_EQ((out.size() - header) % 12, 0u);
    // Told during record 30's report; record 31 is the current one when the flag is seen.
    EXPECT_EQ((out.size() - header) / 12, 32u);

    // An output that cannot be made: the file layer's message, nothing replaced.
    Opened o = openSource(writeFile(standardFile(10)));
    zdm::LogExtractRequest request;
    // The folder is never made, so creating the file fails with ENOENT.
    request.outputPath = vork::fromNativePath(qor::testing::scratchFolder() / "missing" / "out.vezar");
    std::atomic<bool> running { true };
    try {
        o.source->exportData(request, {}, &running);
        // Getting here means the export returned normally. The exception is caught by hand because
        // its message and its code are both examined.
        ADD_FAILURE() << "no exception";
    } catch (const vork::WinApiException& e) {
        EXPECT_TRUE(e.message().StartsWith(L"Failed to open file"));
        EXPECT_EQ(e.code(), platform::error_text::fromErrno(ENOENT)) << "the system's reason, not plain I/O";
    }
    o.source->close();
    // A closed source returns false before it touches the output path; with this same request an
    // open one throws.
    EXPECT_FALSE(Opened().source->exportData(request, {}, &running)) << "closed";
}

TEST(VEZarFile, AFileCutShortWhileOpenGivesAnError)
{
    // The file is about 3.2 MB, so the records read later lie far from the first block and cannot
    // already be in memory from it.
    const vork::String path = writeFile(standardFile(200000), "shrinking.vezar");
    Opened o = openSource(path);
    ASSERT_TRUE(o.ok);
    const zdm::LogChannelPtr speed = o.source->findChannel(vork::String("Speed"));
    zdm::SampleBlock block;
    block.values.resize(64);
    block.count = 64;
    block.startIndex = 0;
    std::uint64_t next = 0;
    ASSERT_EQ(o.source->readSamples(2, block, next), 64u);

    // The header takes 78 bytes, which leaves 122 bytes, or seven whole records of 16. The last
    // read below asks for four of them.
    ASSERT_EQ(::truncate(vork::nativePath(path).c_str(), 200), 0);
    block.startIndex = 150000;
    EXPECT_THROW(o.source->readSamples(2, block, next), vork::EReadError);
    // The second failure shows that an error leaves nothing behind that would turn the next read
    // into a wrong success.
    block.startIndex = 190000;
    EXPECT_THROW(o.source->readSamples(2, block, next), vork::EReadError) << "and again";
    // The cursor has to return to the pool on the throwing path too, or each failed read would
    // keep one lent for good.
    EXPECT_EQ(o.source->lentCursors(), 0u) << "the cursor came back";
    block.startIndex = 0;
    block.count = 4;
    EXPECT_EQ(o.source->readSamples(2, block, next), 4u) << "what is left still reads";
    o.source->close();
}

TEST(VEZarFile, OutsideFilesThatAreNoRegularFilesAreRefusedAtOnce)
{
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        // Opening a named pipe can wait for a writer that never comes, so each open runs under a
        // deadline.
        qor::testing::Deadline deadline(5000, "opening " + name);
        Opened o = openSource(vork::fromNativePath(path));
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.error.StartsWith(L"Failed to open file"));
    }
}

TEST(VEZarFile, ManyThreadsReadAtOnce)
{
    Opened o = openSource(writeFile(standardFile(300000)));
    ASSERT_TRUE(o.ok);
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t)
        readers.emplace_back([&, t] {
            const zdm::LogChannelPtr channel = o.source->findChannel(vork::String(t % 2 ? "Speed" : "Oil"));
            // Odd threads read Speed and even ones Oil; c is the matching column of valueAt,
            // counted without the time channels.
            const std::size_t c = t % 2 ? 0 : 1;
            zdm::SampleCursor cursor(channel.get(), 256);
            // The step of 4099 records is larger than the cursor's block of 256, so each round
            // needs a new read, and the different starting points keep the threads in different
            // places.
            for (std::uint64_t i = std::uint64_t(t) * 997; i < 300000; i += 4099) {
                if (!cursor.seekIndex(i) || cursor.value().toDouble() != double(valueAt(i, c)))
                    wrong.fetch_add(1);
                if (cursor.time() != std::int64_t(i) * 100)
                    wrong.fetch_add(1);
                std::uint64_t index = 0;
                // The time lies 50 µs after record i, halfway to the next one, and must still give
                // i. This lookup goes through the channel and not through the thread's own cursor.
                if (!channel->indexAtTime(std::int64_t(i) * 100 + 50, index) || index != i)
                    wrong.fetch_add(1);
            }
        });
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(o.source->lentCursors(), 0u);
    o.source->close();
}

} // namespace
