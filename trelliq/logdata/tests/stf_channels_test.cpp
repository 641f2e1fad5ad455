/*
 * Checks the layer that turns store items into log channels: finding the log item, item paths and
 * GUIDs, then sources, outputs and time sources. The tests build items in a Store, bind or load a
 * channel object from them, and compare the bytes or times it returns. Sources deliver raw bytes,
 * outputs lead through their inputs to a source, and a time source converts the stamps of its own
 * source to microseconds. Where it matters whether values are in memory or streamed, the data goes
 * through a scratch file first and the test runs once for each mode.
 */
#include "trelliq/logdata/stf_channels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "testing/testsupport.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"

namespace {

using namespace zdm::stf;

/// A counted store session, released at the end of the scope.
class Store
{
public:
    Store()
        : session_(CBX_newSession())
    {
        // Takes the reference that the destructor gives back, so the session lives as long as this
        // object.
        CBX_addRefCount(session_);
    }
    // A copy would release the same session a second time without having counted it, so copying is
    // ruled out.
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store() { CBX_remRefCount(session_); }

    StoreSession* session() const { return session_; }
    StoreItem* root() const { return CBX_getRoot(session_); }

    /// Saves to a scratch file and opens it again into other, streamed or with every value in memory.
    void reopenInto(Store& other, const std::string& name, bool streamed) const
    {
        // Both calls below read the path through params.target, so the string has to outlive them.
        const std::string path = (qor::testing::scratchFolder() / name).string();
        StoreOpenParams params {};
        params.flags = CBX_TARGET_NARROW_PATH;
        params.target = const_cast<char*>(path.c_str());
        ASSERT_EQ(CBX_save(session_, &params), 0);
        // Keeping the file attached is what makes the opened session streamed; without the flag
        // the values are in memory. The check two lines on confirms the mode, since a test run in
        // the wrong mode would prove nothing.
        params.flags |= streamed ? CBX_KEEP_ATTACHED : 0;
        ASSERT_EQ(CBX_open(other.session(), &params), 0);
        ASSERT_EQ(CBX_isStreamed(other.session()), streamed);
    }

private:
    StoreSession* session_;
};

using stf_test::child;
using stf_test::insertData;

// Gives 1, 2, 3 and so on. Starting at 1 keeps real data apart from bytes filled with zero, as
// long as n stays below 256, where the value wraps to 0.
std::vector<std::uint8_t> counting(std::size_t n)
{
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    return bytes;
}

TEST(StfItems, LogItemIsTheLowestModelCode)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> children;
        int model; // 0: no log item
    };
    // The order of the children does not matter: 3 wins although 25 was added first. Code 9 never
    // counts, neither alone nor beside 14, although it is lower. 32 is still accepted, 33 and 138
    // are not.
    const Case cases[] = {
        { "type 3 before type 25", { 25, 3 }, 3 },
        { "lone container", { 9 }, 0 },
        { "container and Qz98", { 9, 14 }, 14 },
        { "highest code", { 32 }, 32 },
        { "no log type", { 33, 138 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        for (std::uint32_t tid : c.children)
            child(store.root(), tid);
        int model = 0;
        StoreItem* item = findLogItem(store.root(), &model);
        if (c.model == 0) {
            EXPECT_EQ(item, nullptr);
        } else {
            // Stops the test here on null, because the item is used right after.
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(model, c.model);
            EXPECT_EQ(CBX_getTid(item, nullptr), static_cast<std::uint32_t>(c.model));
        }
    }
}

TEST(StfItems, PathsLeadBackToTheirItem)
{
    Store store;
    StoreItem* log = child(store.root(), 25);
    // A first sibling of the same type, there only so that the next one gets position 1.
    child(log, TID_SOURCE);
    StoreItem* second = child(log, TID_SOURCE);
    StoreItem* data = child(second, TID_DATA);

    const ItemPath path = pathOf(data);
    // Each step is a type and a position counted among siblings of that type alone, starting at 0.
    // The root is not part of the path.
    const ItemPath expected { { 25, 0 }, { TID_SOURCE, 1 }, { TID_DATA, 0 } };
    EXPECT_EQ(path, expected);
    EXPECT_EQ(resolvePath(store.session(), path), data);
    EXPECT_TRUE(pathOf(store.root()).empty());
    // The empty path stands for the root in both directions.
    EXPECT_EQ(resolvePath(store.session(), {}), store.root());
    // The log has two sources, at 0 and 1, so position 2 leads nowhere. That and a negative
    // position give null.
    EXPECT_EQ(resolvePath(store.session(), { { 25, 0 }, { TID_SOURCE, 2 } }), nullptr);
    EXPECT_EQ(resolvePath(store.session(), { { 25, -1 } }), nullptr);
}

TEST(StfItems, GuidFromEitherTextForm)
{
    struct Case
    {
        const char* name;
        const char* text; // null: absent
        bool read;
        std::uint8_t first;
        std::uint8_t last;
    };
    // Standard text writes the first three groups with their bytes reversed: 04030201 is stored as
    // 01 02 03 04. That makes the first two rows the same GUID, while plain digits are taken in
    // the order they stand.
    const Case cases[] = {
        { "hexadecimal digits in storage order", "0102030405060708090A0B0C0D0E0F10", true, 0x01, 0x10 },
        { "standard text", "04030201-0605-0807-090a-0b0c0d0e0f10", true, 0x01, 0x10 },
        { "not hexadecimal", "0102030405060708090A0B0C0D0E0FZZ", false, 0xAA, 0xAA },
        { "short", "0102", false, 0xAA, 0xAA },
        { "long and not a UUID", "this is not a uuid at all, nor is it hex", false, 0xAA, 0xAA },
        { "absent", nullptr, false, 0xAA, 0xAA },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        StoreItem* item = child(store.root(), TID_OUTPUT);
        if (c.text != nullptr)
            CBX_setUtf8(item, VID_UUID_STR, c.text);
        std::array<std::uint8_t, 16> before;
        // A recognisable filling, which shows that a failed read leaves the caller's GUID as it
        // was: the failing rows expect 0xAA at both ends.
        before.fill(0xAA);
        vork::Uuid guid(before);
        EXPECT_EQ(readGuid(item, guid), c.read);
        EXPECT_EQ(guid.bytes().front(), c.first);
        EXPECT_EQ(guid.bytes().back(), c.last);
    }
}

TEST(StfItems, GuidWrittenAsDigitsReadsBack)
{
    Store store;
    StoreItem* item = child(store.root(), TID_OUTPUT);
    const vork::Uuid guid(true);
    writeGuid(item, guid);
    vork::Uuid back;
    ASSERT_TRUE(readGuid(item, back));
    EXPECT_EQ(back, guid);
}

// The parameter says whether the session is streamed (true) or holds its values in memory (false).
class StfSourceData : public ::testing::TestWithParam<bool>
{
};

TEST_P(StfSourceData, BindsAndReadsInMemoryAndStreamed)
{
    const bool streamed = GetParam();
    Store written;
    StoreItem* log = child(written.root(), 25);
    insertData(child(log, TID_DATA), counting(10));

    Store store;
    written.reopenInto(store, streamed ? "bind-streamed.stf" : "bind-memory.stf", streamed);
    // Item pointers belong to the session they came from, so the data item has to be looked up
    // again in the reopened store.
    StoreItem* data = CBX_getItem(findLogItem(store.root()), TID_DATA, 0);

    SourcePtr source(new Source());
    // The size must be set before binding, which divides the data by it: 10 bytes at 4 each make 2
    // samples, and the 2 bytes left over belong to no sample.
    source->info()->format.size = 4;
    source->info()->format.typeCode = 4;
    ASSERT_TRUE(source->bindData(data));
    EXPECT_EQ(source->info()->sampleCount, 2);
    EXPECT_EQ(source->dataSize(), 10u);
    // Exactly one way of access is open: a handle when streamed, a direct pointer when in memory.
    // Code using a source has to be ready for either.
    EXPECT_EQ(source->dataHandle() != nullptr, streamed);
    EXPECT_EQ(source->dataPointer() != nullptr, !streamed);
    EXPECT_EQ(CBX_getBookmark(store.session(), source->dataBookmark()), data);

    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(source->readRaw(bytes, 0, 2, store.session()), 8u);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>({ 1, 2, 3, 4, 5, 6, 7, 8 }));
    // Past the last whole sample the read is cut, never beyond the data.
    EXPECT_EQ(source->readRaw(bytes, 1, 5, store.session()), 4u);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>({ 5, 6, 7, 8 }));
    // A read that starts at the sample count returns nothing and also empties the vector, so no
    // old bytes remain in it.
    EXPECT_EQ(source->readRaw(bytes, 2, 1, store.session()), 0u);
    EXPECT_TRUE(bytes.empty());

    // Reading from the memory copy has to give the same bytes as before it was made.
    ASSERT_TRUE(source->loadMemoryCopy(store.session()));
    EXPECT_EQ(source->readRaw(bytes, 1, 1, store.session()), 4u);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>({ 5, 6, 7, 8 }));
}

INSTANTIATE_TEST_SUITE_P(Modes, StfSourceData, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Streamed" : "InMemory"; });

TEST(StfSource, ItemWithoutDataDoesNotBind)
{
    Store store;
    // The data item exists but holds no value, which is enough for bindData() to refuse it.
    StoreItem* data = child(child(store.root(), 25), TID_DATA);
    SourcePtr source(new Source());
    EXPECT_FALSE(source->bindData(data));
    EXPECT_FALSE(source->hasData());
    EXPECT_EQ(source->info()->sampleCount, 0);
    std::vector<std::uint8_t> bytes { 9 };
    EXPECT_EQ(source->readRaw(bytes, 0, 4, store.session()), 0u);
}

TEST(StfSource, TrimsFixedRatesToTheRunTime)
{
    struct Case
    {
        const char* name;
        std::int32_t period;
        std::uint64_t kept;
    };
    // With a run time of 1,000,000 us, a period of 100,000 us leaves room for 10 samples of 2
    // bytes, so 20 of the 30 bytes stay. A period of 1,000 us would allow 1,000 samples, more than
    // the 15 present, and nothing is cut.
    const Case cases[] = {
        { "100 ms period keeps 10 samples", 100000, 20 },
        { "variable rate is not cut", -1, 30 },
        { "short period keeps everything", 1000, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        StoreItem* data = child(child(store.root(), 25), TID_DATA);
        insertData(data, counting(30));
        SourcePtr source(new Source());
        // Two bytes a sample, which is why the expected sample count is half of the bytes kept.
        source->info()->format.size = 2;
        source->info()->ownTimeBase = zdm::SampleRate::fromPeriod(c.period);
        ASSERT_TRUE(source->bindData(data));
        source->trimToRunTime(1000000);
        EXPECT_EQ(source->dataSize(), c.kept);
        // The sample count has to shrink together with the data size, or readers would ask for
        // samples that were trimmed away.
        EXPECT_EQ(source->info()->sampleCount, static_cast<std::int64_t>(c.kept / 2));
    }
}

TEST(StfSource, ItemFollowsItsPath)
{
    Store store;
    StoreItem* item = child(child(store.root(), 25), TID_SOURCE);
    SourcePtr source(new Source());
    // A source whose path is still empty has no item, although resolvePath() takes an empty path
    // to mean the root.
    EXPECT_EQ(source->item(store.session()), nullptr);
    source->path = pathOf(item);
    EXPECT_EQ(source->item(store.session()), item);
    EXPECT_EQ(source->dataSource(), source.get());
    EXPECT_EQ(source->asSource(), source.get());
    EXPECT_EQ(source->asOutput(), nullptr);
    // Passes if either of the two bits in the mask is set.
    EXPECT_NE(source->info()->flags & 0x101u, 0u);
}

TEST(StfOutput, ChainEndsAtASource)
{
    SourcePtr source(new Source());
    OutputPtr a(new Output());
    OutputPtr b(new Output());
    OutputPtr c(new Output());
    b->setInput(source.get());
    // The chain runs from a through b to the source, so the search has to pass more than one
    // output.
    a->setInput(b.get());
    EXPECT_EQ(a->dataSource(), source.get());
    EXPECT_EQ(b->dataSource(), source.get());

    // Ending in an output without input: no source.
    OutputPtr d(new Output());
    d->setInput(c.get());
    EXPECT_EQ(d->dataSource(), nullptr);

    // A chain that comes back on itself has no source (and does not loop).
    OutputPtr e(new Output());
    OutputPtr f(new Output());
    e->setInput(f.get());
    f->setInput(e.get());
    EXPECT_EQ(e->dataSource(), nullptr);
    // The shortest loop, an output that is its own input, must end the search as well.
    OutputPtr self(new Output());
    self->setInput(self.get());
    EXPECT_EQ(self->dataSource(), nullptr);
}

TEST(StfOutput, ItemThroughItsBookmark)
{
    Store store;
    StoreItem* item = child(child(store.root(), 25), TID_OUTPUT);
    OutputPtr output(new Output());
    EXPECT_EQ(output->item(store.session()), nullptr);
    // An output keeps the number of a bookmark, where a source keeps a path; item() asks the given
    // session for it.
    output->info()->bookmark = CBX_createBookmark(item);
    EXPECT_EQ(output->item(store.session()), item);
}

/// A time index item with its base and stamps.
StoreItem* timeIndex(StoreItem* parent, std::int64_t multiplier, std::int64_t divisor, std::int64_t offset,
    std::int64_t offsetDivisor, std::uint8_t size, const std::vector<std::uint8_t>& stamps)
{
    StoreItem* item = child(parent, TID_SOURCE);
    CBX_setUtf8(item, VID_NAME, "Time");
    CBX_setUtf8(item, VID_UUID_STR, "0102030405060708090A0B0C0D0E0F10");
    writeFixed<std::uint8_t>(item, VID_BYTE_LENGTH, size);
    StoreItem* base = child(item, TID_TIME_BASE);
    writeFixed(base, VID_MULTIPLIER_64, multiplier);
    writeFixed(base, VID_DIVISOR_64, divisor);
    writeFixed(base, VID_OFFSET_64, offset);
    writeFixed(base, VID_OFFSET_DIVISOR_64, offsetDivisor);
    // Without stamps no data item is created at all, which gives the tests an index with a valid
    // base but no samples.
    if (!stamps.empty())
        insertData(child(item, TID_DATA), stamps);
    return item;
}

TEST(StfTimeSource, ConvertsStampsExactly)
{
    struct Case
    {
        const char* name;
        std::int64_t multiplier, divisor, offset, offsetDivisor;
        std::uint8_t size;
        std::vector<std::uint8_t> raw;
        std::int64_t micros;
    };
    // The time in seconds is stamp * multiplier / divisor + offset / offsetDivisor, with stamps
    // read lowest byte first. So DC 05 is 1500, at 1/1000 s each 1,500,000 us; 10 at 1/1000 s plus
    // 1/2 s is 510,000 us. Fractions are cut toward zero, hence -333333 and not -333334. In the
    // row past 128 bits the stamp adds 43 us to an offset of just over one second.
    const Case cases[] = {
        { "milliseconds", 1, 1000, 0, 1, 2, { 0xDC, 0x05 }, 1500000 },
        { "thirds truncate", 1, 3, 0, 1, 1, { 1 }, 333333 },
        { "negative truncates toward zero", -1, 3, 0, 1, 1, { 1 }, -333333 },
        { "three packed bytes", 1, 1000000, 0, 1, 3, { 1, 2, 3 }, 3 * 65536 + 2 * 256 + 1 },
        { "offset in halves", 1, 1000, 1, 2, 1, { 10 }, 510000 },
        { "offset and scale with a common denominator", 1, 3, 1, 7, 1, { 1 }, 476190 },
        { "eight bytes", 1, 1000000, 0, 1, 8, { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F }, INT64_MAX },
        // 10^14 ticks of 1/(2^61 - 1) s and 2^62/(2^62 - 3) s: the common denominator passes 128 bits
        { "past 128 bits", 1, (1ll << 61) - 1, 1ll << 62, (1ll << 62) - 3, 8,
            { 0x00, 0x40, 0x7A, 0x10, 0xF3, 0x5A, 0x00, 0x00 }, 1000043 },
        // one tick of 1/(2^61 - 1) s past an offset that lands on -9.2233720368547758e18 us (or its
        // opposite), the lowest (highest) value the wide path keeps: it saturates
        { "wide path at its lowest bound", 1, (1ll << 61) - 1, -9223344366738665236ll, 999997, 1, { 1 }, INT64_MIN },
        { "wide path at its highest bound", 1, (1ll << 61) - 1, 9223344366738665236ll, 999997, 1, { 1 }, INT64_MAX },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        StoreItem* item
            = timeIndex(child(store.root(), 25), c.multiplier, c.divisor, c.offset, c.offsetDivisor, c.size, c.raw);
        TimeSourcePtr time(new TimeSource(store.session()));
        time->load(item);
        // Checked before converting, so a base that was refused shows up as such and not as a
        // wrong number.
        EXPECT_TRUE(time->dataSource()->info()->errorText.empty());
        std::int64_t out = 0;
        // The width of a stamp is not passed; it comes from the format that load() took from the
        // item.
        time->toMicroseconds(&out, 1, c.raw.data());
        EXPECT_EQ(out, c.micros);
    }
}

TEST(StfTimeSource, ValuesMissingFromTheBaseCountWholeSecondsWithoutOffset)
{
    struct Case
    {
        const char* name;
        bool offsetStored; // an offset of 3 without its divisor
        std::int64_t micros;
    };
    // A missing multiplier or divisor counts as 1 and a missing offset as 0, so stamp 2 is 2 s. An
    // offset of 3 without a divisor is 3 whole seconds and gives 5 s.
    const Case cases[] = { { "none of the four values", false, 2000000 }, { "only an offset", true, 5000000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        StoreItem* item = child(child(store.root(), 25), TID_SOURCE);
        CBX_setUtf8(item, VID_NAME, "Time");
        writeFixed<std::uint8_t>(item, VID_BYTE_LENGTH, 1);
        StoreItem* base = child(item, TID_TIME_BASE);
        if (c.offsetStored)
            writeFixed<std::int64_t>(base, VID_OFFSET_64, 3);
        const std::vector<std::uint8_t> raw { 2 };
        insertData(child(item, TID_DATA), raw);
        TimeSourcePtr time(new TimeSource(store.session()));
        time->load(item);
        EXPECT_TRUE(time->dataSource()->info()->errorText.empty());
        std::int64_t out = 0;
        time->toMicroseconds(&out, 1, raw.data());
        EXPECT_EQ(out, c.micros);
    }
}

TEST(StfTimeSource, LoadsTheIndexAndConvertsInPlace)
{
    Store store;
    // Four stamps of two bytes, 0, 10, 20 and 30, which the base of 1/1000 s turns into
    // milliseconds.
    const std::vector<std::uint8_t> stamps { 0, 0, 10, 0, 20, 0, 30, 0 };
    StoreItem* item = timeIndex(child(store.root(), 25), 1, 1000, 0, 1, 2, stamps);
    TimeSourcePtr time(new TimeSource(store.session()));
    EXPECT_EQ(time->item(store.session()), nullptr) << "not loaded: no item";
    time->load(item);
    // Even when loaded, a time source finds its item only through a session, and gives null
    // without one.
    EXPECT_EQ(time->item(nullptr), nullptr);

    Source* data = time->dataSource();
    ASSERT_NE(data, nullptr);
    const zdm::LogChannelInfo& info = *data->info();
    EXPECT_EQ(info.name, "Time");
    EXPECT_EQ(info.guid.bytes().front(), 0x01);
    EXPECT_EQ(info.inputType, 255);
    EXPECT_EQ(info.format.size, 2u);
    EXPECT_EQ(info.format.typeCode, 0x8002u);
    EXPECT_EQ(info.format.byteMask, 0x03);
    // Both bits of this mask must be clear.
    EXPECT_EQ(info.flags & 0x180u, 0u);
    EXPECT_EQ(info.sampleCount, 4);
    EXPECT_EQ(time->item(store.session()), item);
    EXPECT_EQ(time->asTimeSource(), time.get());

    // The raw stamps read into the tail of the output and converted front to back.
    std::vector<std::int64_t> out(4);
    std::vector<std::uint8_t> raw;
    ASSERT_EQ(data->readRaw(raw, 0, 4, store.session()), 8u);
    // The 8 raw bytes go to the end of the 32-byte output, at offset 24. Going forward, the first
    // three results fill bytes 0 to 23 and touch no stamp, and the fourth covers only stamps
    // already read. Going backward, the first result written would destroy all four stamps.
    auto* tail = reinterpret_cast<std::uint8_t*>(out.data()) + out.size() * 8 - raw.size();
    std::memcpy(tail, raw.data(), raw.size());
    time->toMicroseconds(out.data(), out.size(), tail);
    EXPECT_EQ(out, std::vector<std::int64_t>({ 0, 10000, 20000, 30000 }));
}

TEST(StfTimeSource, BadIndexesAreErrorsOfTheTimeChannel)
{
    struct Case
    {
        const char* name;
        int size; // -1: no VID_BYTE_LENGTH
        std::uint32_t indexType;
        std::int64_t divisor;
        const char* error;
    };
    // Each row breaks one thing in an otherwise valid index. load() does not throw for these; the
    // reason goes into the error text of the channel.
    const Case cases[] = {
        { "no stamp size", -1, 0, 1, "Time stamp size is missing in file" },
        { "stamps over 64 bits", 9, 0, 1, "Raw sample size cannot exceed 64bits for time channels" },
        { "other index type", 2, 1, 1, "Unsupported time index type" },
        { "divisor 0", 2, 0, 0, "Invalid time base" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        StoreItem* item = timeIndex(child(store.root(), 25), 1, c.divisor, 0, 1, 2, { 1, 0, 2, 0 });
        // timeIndex() has already written a size of 2, so the value must be deleted to test its
        // absence.
        if (c.size < 0)
            CBX_deleteValue(item, VID_BYTE_LENGTH);
        else
            writeFixed<std::uint8_t>(item, VID_BYTE_LENGTH, static_cast<std::uint8_t>(c.size));
        // Type 0 is left unwritten, as in the tests that load without an error: an index without a
        // stored type is accepted.
        if (c.indexType != 0)
            writeFixed<std::uint32_t>(item, VID_TIME_INDEX_TYPE, c.indexType);
        TimeSourcePtr time(new TimeSource(store.session()));
        time->load(item);
        EXPECT_EQ(time->dataSource()->info()->errorText, c.error);
        // The item does carry data, yet a refused index must not bind it, so callers see a channel
        // with no samples.
        EXPECT_FALSE(time->dataSource()->hasData());
        EXPECT_EQ(time->dataSource()->info()->sampleCount, 0);
    }
}

TEST(StfTimeSource, InvalidSampleSizeThrows)
{
    Store store;
    // The item has no stamp size, so the time source is left without a usable one. Loading gets
    // past that; the exception comes only with the conversion.
    StoreItem* item = child(child(store.root(), 25), TID_SOURCE);
    TimeSourcePtr time(new TimeSource(store.session()));
    time->load(item);
    std::int64_t out = 0;
    const std::uint8_t raw[8] = {};
    // Written out as try and catch because the text of the exception is checked too, not only its
    // type.
    try {
        time->toMicroseconds(&out, 1, raw);
        FAIL() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_STREQ(e.what(), "TimeSource: Invalid sample size");
    }
}

} // namespace

namespace {

class StfTimeLookups : public ::testing::TestWithParam<bool>
{
};

TEST_P(StfTimeLookups, IndexAndTimeOfVariableRates)
{
    const bool streamed = GetParam();
    Store written;
    // Stamps of three bytes, 0, 10, 20 and 30, with one tick equal to 1 us, so stamps and times
    // have the same numbers.
    timeIndex(child(written.root(), 25), 1, 1000000, 0, 1, 3, { 0, 0, 0, 10, 0, 0, 20, 0, 0, 30, 0, 0 });
    Store store;
    written.reopenInto(store, streamed ? "times-streamed.stf" : "times-memory.stf", streamed);
    StoreItem* item = CBX_getItem(CBX_getItem(store.root(), 25, 0), TID_SOURCE, 0);
    TimeSourcePtr time(new TimeSource(store.session()));
    time->load(item);
    // Only a streamed session gets a stream. In memory mode the lookups below are given null and
    // read the values directly.
    StoreStreamHandle* stream = streamed ? CBX_createStream(store.session()) : nullptr;

    struct Case
    {
        std::int64_t t;
        std::uint64_t index;
    };
    // The result is the last sample at or before t: 15 lies between 10 and 20 and gives index 1,
    // while 20 itself gives 2. Times before the first stamp give 0 and times after the last give
    // 3, so a lookup fails only without samples.
    for (const Case& c : { Case { 15, 1 }, Case { 20, 2 }, Case { -5, 0 }, Case { 35, 3 }, Case { 0, 0 }, Case { 30, 3 } }) {
        SCOPED_TRACE(c.t);
        // Starts with a number that no case expects, so an index left unset is noticed.
        std::uint64_t index = 99;
        ASSERT_TRUE(time->indexAt(c.t, index, stream));
        EXPECT_EQ(index, c.index);
    }
    // An index past the end is held to the last sample, whose time is 30.
    EXPECT_EQ(time->timeAt(7, stream), 30);
    EXPECT_EQ(time->timeAt(1, stream), 10);
    std::int64_t times[4] = {};
    ASSERT_TRUE(time->readTimes(0, times, 4, stream));
    EXPECT_EQ(times[3], 30);

    // With a memory copy the stream is not used.
    Source* data = time->dataSource();
    ASSERT_TRUE(data->fillMemoryCopy(store.session()));
    // Streamed data is copied whole, 4 stamps of 3 bytes. Data already in memory needs no copy, so
    // the call succeeds with a size of 0.
    EXPECT_EQ(data->memoryCopySize(), streamed ? 12u : 0u);
    EXPECT_EQ(time->timeAt(2, stream), 20);
    CBX_destroyStream(stream);
}

INSTANTIATE_TEST_SUITE_P(Modes, StfTimeLookups, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Streamed" : "InMemory"; });

TEST(StfTimeLookupsEmpty, NoSamplesNoIndex)
{
    Store store;
    StoreItem* item = timeIndex(child(store.root(), 25), 1, 1, 0, 1, 2, {});
    TimeSourcePtr time(new TimeSource(store.session()));
    time->load(item);
    std::uint64_t index = 5;
    // False is the only sign that there is no sample to point at. timeAt() has no such sign and
    // returns 0, which is also a valid time.
    EXPECT_FALSE(time->indexAt(10, index));
    EXPECT_EQ(time->timeAt(3), 0);
}

TEST(StfSourceBytes, BytesOutsideTheDataReadAsZeros)
{
    Store store;
    StoreItem* data = child(child(store.root(), 25), TID_DATA);
    insertData(data, counting(6));
    SourcePtr source(new Source());
    source->info()->format.size = 2;
    ASSERT_TRUE(source->bindData(data));
    std::uint8_t out[6];
    // Starts at byte 4 of 6, so two bytes are real and the other four are filled with zeros. A
    // partly covered read still counts as success.
    ASSERT_TRUE(source->readBytes(nullptr, 4, out, 6, store.session()));
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 6), std::vector<std::uint8_t>({ 5, 6, 0, 0, 0, 0 }));
    SourcePtr empty(new Source());
    // Filling with 7 first proves that the zero found below was written by the call.
    std::memset(out, 7, sizeof out);
    // A source that was never bound succeeds with zeros, unlike a bound one that is read wholly
    // past its data.
    EXPECT_TRUE(empty->readBytes(nullptr, 0, out, 6, store.session()));
    EXPECT_EQ(out[0], 0);
}

TEST(StfSourceBytes, AReadWhollyPastTheDataFailsWithZeros)
{
    Store store;
    StoreItem* data = child(child(store.root(), 25), TID_DATA);
    insertData(data, counting(6));
    SourcePtr source(new Source());
    source->info()->format.size = 2;
    ASSERT_TRUE(source->bindData(data));
    // The line is drawn at the first byte: offset 5 still reaches one of the 6 bytes and succeeds,
    // offset 6 reaches none and fails. The output is zeroed even on failure. A length of 0 asks
    // for nothing and so succeeds at the end too.
    const struct
    {
        const char* name;
        std::uint64_t offset;
        std::size_t length;
        bool read;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        { "last byte", 5, 2, true, { 6, 0 } },
        { "at the end", 6, 2, false, { 0, 0 } },
        { "past the end", 9, 2, false, { 0, 0 } },
        { "nothing at the end", 6, 0, true, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint8_t out[2];
        std::memset(out, 7, sizeof out);
        EXPECT_EQ(source->readBytes(nullptr, c.offset, out, c.length, store.session()), c.read);
        // Compares only the bytes that were asked for; for length 0 both sides are empty.
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + c.length), c.bytes);
    }
}

} // namespace
