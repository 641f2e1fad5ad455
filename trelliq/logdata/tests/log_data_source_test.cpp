// Data sources and their channels: opening and closing, the channel set with its names, UUID keys
// and fastest interval, data and null channels, value indexes, notifications to the host and the
// limits calculator, and the lock order between channel and source.
#include "trelliq/logdata/log_data_source.h"

#include <gtest/gtest.h>

#include <cstring>

#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/memory_source.h"
#include "trelliq/logdata/sample_block.h"
#include "vork/base/exception.h"

namespace {

using zdm::LogChannelInfo;
using zdm::LogChannelInfoPtr;
using zdm::MemoryLogDataSource;

vork::String S(const char* text)
{
    return vork::String(text);
}

/// Records what a source tells its host.
struct RecordingHost : zdm::LogDataSourceHost
{
    // Channels are recorded as plain pointers that keep nothing alive. They serve for comparing
    // and counting while the source still holds its channels.
    void channelSetChanged() override { ++setChanged; }
    void channelChanged(zdm::LogChannel* c) override { changed.push_back(c); }
    void channelUpdated(zdm::LogChannel* c) override { updated.push_back(c); }
    // Reached through notifyLimitsChanged on a channel; channelEventB is the counterpart for
    // notifyEnvelopeChanged. The two numbers passed along are not recorded.
    void channelEventA(zdm::LogChannel* c, std::int64_t, std::int64_t) override { eventA.push_back(c); }
    void channelEventB(zdm::LogChannel* c, std::int64_t, std::int64_t) override { eventB.push_back(c); }
    vork::RCPtr<zdm::LogDataLapInfo> lapInfo() override { return laps; }
    vork::String sourcePath() override { return S("/logs/run.stf"); }

    int setChanged = 0;
    std::vector<zdm::LogChannel*> changed, updated, eventA, eventB;
    vork::RCPtr<zdm::LogDataLapInfo> laps;
};

/// Records the limits requests.
struct RecordingQueue : zdm::LimitsQueue
{
    // Registers itself as the process-wide queue for as long as it lives. Tests declare it before
    // their source, so that it is destroyed after it and the source does not meet a queue that is
    // gone.
    RecordingQueue() { zdm::setLimitsQueue(this); }
    ~RecordingQueue() override { zdm::setLimitsQueue(nullptr); }
    void enqueue(zdm::LogChannel* c) override { enqueued.push_back(c); }
    void cancel(zdm::LogChannel* c) override { cancelled.push_back(c); }
    void prioritise(zdm::LogChannel* c) override { prioritised.push_back(c); }
    std::vector<zdm::LogChannel*> enqueued, cancelled, prioritised;
};

// A definition as a log would supply it. A period above 0 is a fixed rate in microseconds and -1
// stands for samples with their own times. The sample count is left to the source, or to the test
// when it builds a channel itself.
LogChannelInfoPtr definition(const char* name, std::int64_t period, std::uint16_t typeCode = 2)
{
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = name;
    info->ownTimeBase = { period, -2 };
    info->format.typeCode = typeCode;
    // The low four bits of the type code give the sample size in bytes: code 2 gives 2, which
    // matches the byte pairs made by u16s.
    info->format.size = typeCode & 0x0F;
    return info;
}

// Samples 0, 1, 2 and so on as 16-bit values, low byte first. The high byte is fixed at 0, so the
// numbers start again at 0 from the 257th sample on. A count of 0 gives no bytes.
std::vector<std::uint8_t> u16s(int count)
{
    std::vector<std::uint8_t> raw;
    for (int i = 0; i < count; ++i) {
        raw.push_back(std::uint8_t(i));
        raw.push_back(0);
    }
    return raw;
}

// An open that fails leaves the source closed and without a path, so that it can be tried again.
// An open on a source already open is refused and leaves the first one in force.
TEST(LogDataSource, OpeningTwiceAndFailedOpens)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    source->setOpenError(S("Cannot read it."));
    vork::String error;
    EXPECT_FALSE(source->open(S("first"), &error));
    EXPECT_EQ(error, S("Cannot read it."));
    EXPECT_FALSE(source->isOpen());
    EXPECT_TRUE(source->path().empty());

    source->setOpenError(vork::String());
    EXPECT_TRUE(source->open(S("first"), &error));
    EXPECT_EQ(error, S("Cannot read it.")) << "a successful open leaves the caller's text alone";
    EXPECT_EQ(source->path(), S("first"));
    // error still holds the text of the first failure here, so the check below also shows that a
    // refusal replaces it.
    EXPECT_FALSE(source->open(S("second"), &error));
    EXPECT_EQ(error, S("File is already open."));
    EXPECT_EQ(source->path(), S("first"));
    EXPECT_TRUE(source->isOpen());
    source->close();
    EXPECT_FALSE(source->isOpen());
}

// The interval alone decides the kind of channel: above 0 a fixed rate, -1 or -3 stored times.
// With 0, with -2 or without samples the source opens all the same but makes no channel for the
// definition.
TEST(LogDataSource, DefinitionsMakeDataChannelsByInterval)
{
    struct Case
    {
        const char* name;
        std::int64_t period;
        int samples;
        const char* kind; // null: no channel
    };
    const Case cases[] = {
        { "fixed", 5, 3, "fixed" },
        { "fixed at the shortest period", 1, 3, "fixed" },
        { "variable", -1, 3, "variable" },
        { "second variable form", -3, 3, "variable" },
        { "no rate", 0, 3, nullptr },
        { "undetermined", -2, 3, nullptr },
        { "no samples", 1000, 0, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
        std::vector<std::int64_t> times;
        // Stored times are supplied for any negative period, also for -2. That row therefore gets
        // no channel because of its interval and not for want of times.
        if (c.period < 0)
            for (int i = 0; i < c.samples; ++i)
                times.push_back(i * 100);
        source->addData(definition(c.name, c.period), u16s(c.samples), times);
        ASSERT_TRUE(source->open(S("x"), nullptr));
        const zdm::LogChannelPtr channel = source->findChannel(S(c.name));
        if (!c.kind) {
            EXPECT_EQ(channel, nullptr);
        } else {
            ASSERT_NE(channel, nullptr);
            const bool fixed = dynamic_cast<zdm::LogDataChannelFixedRate*>(channel.get()) != nullptr;
            // A channel that is found but is not of the fixed-rate class counts as variable, so
            // one cast covers both kinds.
            EXPECT_EQ(fixed, std::string(c.kind) == "fixed");
            EXPECT_EQ(channel->source(), source.get());
        }
        source->close();
    }
}

// The index is the time divided by the period, and division of integers rounds toward zero. So -1
// / 1000 gives 0 and finds the first sample, while -1000 / 1000 gives -1 and finds none. At the
// other end 9999 lies in sample 9, but 10000 would be sample 10 of 10.
TEST(LogDataSource, FixedRateChannelTimeArithmetic)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    source->addData(definition("ten", 1000), u16s(10));
    ASSERT_TRUE(source->open(S("x"), nullptr));
    const zdm::LogChannelPtr channel = source->findChannel(S("ten"));
    struct Case
    {
        std::int64_t time;
        bool found;
        std::uint64_t index;
    };
    const Case cases[] = { { 9999, true, 9 }, { 10000, false, 0 }, { -1, true, 0 }, { -1000, false, 0 },
        { 0, true, 0 }, { 5999, true, 5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        std::uint64_t index = 77;
        EXPECT_EQ(channel->indexAtTime(c.time, index), c.found);
        if (c.found) {
            EXPECT_EQ(index, c.index);
        }
    }
    // The end is the number of samples times the period, 10 * 1000: the moment when the last
    // sample stops, not the one when it starts.
    EXPECT_EQ(channel->endTime(), 10000);
    EXPECT_EQ(channel->timeAtIndex(3), 3000);
    EXPECT_TRUE(channel->hasData());
    EXPECT_FALSE(channel->isComputed());
    EXPECT_TRUE(channel->isFixedRate());
    EXPECT_EQ(channel->sampleCount(), 10);
    source->close();
}

// 2500 / 1000 falls in sample 2; 3000 / 1000 gives 3, which is already past a count of 3. A period
// of 0 or below is refused before it can be used as a divisor. On failure the caller's index must
// stay as it was, hence the 7 in the refused rows.
TEST(LogDataChannel, FixedRateIndexOfATime)
{
    struct Case
    {
        const char* name;
        std::int64_t time, period, count;
        bool found;
        std::uint64_t index;
    };
    const Case cases[] = {
        { "inside a sample", 2500, 1000, 3, true, 2 },
        { "last moment of the last sample", 2999, 1000, 3, true, 2 },
        { "just past the last sample", 3000, 1000, 3, false, 7 },
        { "start", 0, 1000, 3, true, 0 },
        { "no period", 2500, 0, 3, false, 7 },
        { "negative period", 2500, -2, 3, false, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t index = 7;
        EXPECT_EQ(zdm::fixedRateIndexAtTime(c.time, c.period, c.count, index), c.found);
        EXPECT_EQ(index, c.index);
    }
}

// Both classes work out times from a period, which a variable rate does not have, so their
// constructors throw. FAIL is reached only when the constructor returns normally.
TEST(LogDataSource, FixedRateAndNullChannelsRefuseVariableRates)
{
    LogChannelInfoPtr variable = definition("v", -1);
    try {
        zdm::LogDataChannelFixedRate channel(nullptr, variable, 0);
        FAIL();
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), S("LogDataChannelFixedRate: Variable rate channel."));
    }
    try {
        zdm::NullChannel channel(variable);
        FAIL();
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), S("NullChannel: Cannot be a variable rate channel."));
    }
}

// Ten samples of 1000 end at 10000. A block of five from index 8 finds just two left, so two are
// delivered, with the times 8 * 1000 and 9 * 1000, and next names index 10.
TEST(LogDataSource, NullChannelDeliversEmptyValuesAtItsTimes)
{
    LogChannelInfoPtr info = definition("null", 1000);
    info->sampleCount = 10;
    vork::RCPtr<zdm::NullChannel> channel(new zdm::NullChannel(info));
    zdm::SampleBlock block;
    block.startIndex = 8;
    block.count = 5;
    block.values.resize(5);
    block.times.resize(5);
    // An old number in the block, to show that the channel overwrites it with an empty value,
    // whose type is 0, and does not merely skip it.
    block.values[0] = vork::Number::fromSigned(3);
    std::uint64_t next = 0;
    EXPECT_EQ(channel->readBlock(block, next), 2u);
    EXPECT_EQ(next, 10u);
    EXPECT_EQ(block.times[0], 8000);
    EXPECT_EQ(block.times[1], 9000);
    EXPECT_EQ(block.values[0].type(), 0u);
    // Preset to something other than 0, so that the zeros below must have been written by the
    // call.
    std::int64_t a = 5, b = 5;
    EXPECT_TRUE(channel->auxiliaryRange(a, b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(channel->endTime(), 10000);
    std::uint64_t index = 0;
    EXPECT_TRUE(channel->indexAtTime(9999, index));
    EXPECT_EQ(index, 9u);
    EXPECT_EQ(channel->source(), nullptr);
}

// The source is read here through the handles that addDoubles and addData return, without being
// opened. Fixed-rate times are worked out as index times period, the stored ones are copied.
TEST(LogDataSource, InMemorySamplesComeWithTheirTimes)
{
    // A block with room for exactly the samples asked for gets their times.
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    const std::uint64_t fixed = source->addDoubles("fixed", 1000, { 1, 2, 3, 4 });
    const std::uint64_t stored = source->addDoubles("stored", -1, { 1, 2, 3 }, { 0, 5, 30 });
    const struct
    {
        std::uint64_t handle;
        std::uint64_t start;
        std::uint64_t n;
        std::vector<std::int64_t> times;
    } cases[] = {
        { fixed, 1, 3, { 1000, 2000, 3000 } },
        { stored, 1, 2, { 5, 30 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        zdm::SampleBlock block;
        block.startIndex = c.start;
        block.count = c.n;
        block.values.resize(c.n);
        block.times.resize(c.n);
        // -1 occurs in none of the expected lists, so a time that was not written shows up.
        for (std::uint64_t i = 0; i < c.n; ++i)
            block.times[i] = -1;
        std::uint64_t next = 0;
        ASSERT_EQ(source->readSamples(c.handle, block, next), c.n);
        EXPECT_EQ(std::vector<std::int64_t>(block.times.data(), block.times.data() + c.n), c.times);
        EXPECT_EQ(next, c.start + c.n);
    }
    // Values of another type are decoded into the block's first n values; the rest stay as they were.
    const std::uint64_t words = source->addData(definition("words", 1000), u16s(5));
    // Room for five values but a count of three: samples 1 to 3 must land in places 0 to 2. The -7
    // put into every place tells written from untouched ones. The block has no room for times,
    // which must not hinder the reading.
    zdm::SampleBlock block;
    block.startIndex = 1;
    block.count = 3;
    block.values.resize(5);
    for (std::size_t i = 0; i < 5; ++i)
        block.values[i] = vork::Number::fromDouble(-7.0);
    std::uint64_t next = 0;
    ASSERT_EQ(source->readSamples(words, block, next), 3u);
    EXPECT_NE(block.values[2], vork::Number::fromDouble(-7.0));
    EXPECT_EQ(block.values[3], vork::Number::fromDouble(-7.0));
    EXPECT_EQ(block.values[4], vork::Number::fromDouble(-7.0));
    // Stored times are found up to and with the last one; past it the last sample is named.
    const struct
    {
        std::int64_t time;
        bool found;
        std::uint64_t index;
    } finds[] = { { -3, true, 0 }, { 5, true, 1 }, { 29, true, 1 }, { 30, true, 2 }, { 31, false, 2 } };
    for (const auto& f : finds) {
        SCOPED_TRACE(f.time);
        // Unlike the fixed-rate search, this one sets the index even when it finds nothing: 31
        // lies past the last time, 30, and still yields 2. A time before the first sample counts
        // as found at 0, and 29 belongs to the sample at 5.
        std::uint64_t index = 99;
        EXPECT_EQ(source->findSample(stored, f.time, index), f.found);
        EXPECT_EQ(index, f.index);
    }
}

// readDoubles returns whether the channel can hand out doubles at all, and got tells how many it
// copied. Asking past the end is no failure: nine from index 2 of four gives two, and starting at
// 4 or later gives none but still true. Callers must look at got and not just at the result.
TEST(LogDataSource, StoredDoublesAreCopiedStraightFromTheirChannel)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    source->addDoubles("d", 1000, { 1.5, -2.0, 3.25, 8.0 });
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = "w";
    info->format.typeCode = 2;
    info->format.size = 2;
    info->ownTimeBase = { 1000, -2 };
    // Two 16-bit samples, 1 and 2, low byte first: numbers, but not stored as doubles.
    source->addData(info, { 1, 0, 2, 0 });
    ASSERT_TRUE(source->open("memory", nullptr));
    const zdm::LogChannelPtr doubles = source->findChannel(vork::String("d"));
    const zdm::LogChannelPtr words = source->findChannel(vork::String("w"));
    ASSERT_NE(doubles, nullptr);
    ASSERT_NE(words, nullptr);
    struct Case
    {
        std::uint64_t start, n;
        std::vector<double> expected;
    } cases[] = {
        { 0, 4, { 1.5, -2.0, 3.25, 8.0 } },
        { 1, 2, { -2.0, 3.25 } },
        { 2, 9, { 3.25, 8.0 } },
        { 4, 1, {} },
        { 7, 1, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        std::vector<double> out(c.n, -99.0);
        std::uint64_t got = 99;
        ASSERT_TRUE(doubles->readDoubles(c.start, c.n, out.data(), got));
        ASSERT_EQ(got, c.expected.size());
        // Cuts off the places that were asked for but not filled, which still hold -99.
        out.resize(got);
        EXPECT_EQ(out, c.expected);
    }
    // Samples of another type are not doubles to copy.
    double out[2] = {};
    // Preset so that the check below proves got is set to 0 on refusal too.
    std::uint64_t got = 99;
    EXPECT_FALSE(words->readDoubles(0, 2, out, got));
    EXPECT_EQ(got, 0u);
    source->close();
}

// Names need not be unique within a log, but UUIDs are. The first channel added keeps a shared
// name, and the second is still listed and found under "~{" followed by the hexadecimal digits of
// its UUID.
TEST(LogDataSource, ChannelsByNameAndUuidKey)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    LogChannelInfoPtr first = definition("Speed", 1000);
    LogChannelInfoPtr second = definition("Speed", 1000);
    LogChannelInfoPtr rpm = definition("RPM", 500);
    source->addData(first, u16s(3));
    source->addData(second, u16s(3));
    source->addData(rpm, u16s(3));
    ASSERT_TRUE(source->open(S("x"), nullptr));

    // The first channel with a name keeps it; the other is found by its UUID key.
    const zdm::LogChannelPtr speed = source->findChannel(S("Speed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->channelId(), first->guid);
    // A UUID has 16 bytes, hence 32 digits and the closing zero that S needs to find the end.
    char hex[33];
    vork::uuidToHex(second->guid.data(), hex);
    const vork::String key = S("~{") + S(hex);
    const zdm::LogChannelPtr other = source->findChannel(key);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->channelId(), second->guid);
    EXPECT_EQ(other->idString(), key);
    EXPECT_EQ(source->findChannel(second->guid), other);
    EXPECT_EQ(source->findChannel(S("speed")), nullptr); // exact

    // Case is ignored only when choosing among candidates.
    EXPECT_EQ(source->firstKnownName({ S("SPEED"), S("Speed") }), S("Speed"));
    EXPECT_EQ(source->findChannel(std::vector<vork::String> { S("rpm") }), source->findChannel(S("RPM")));
    EXPECT_TRUE(source->firstKnownName({}).empty());
    EXPECT_TRUE(source->firstKnownName({ S("nothing") }).empty());

    // Every channel is listed under its name and its UUID key: the three internal channels, two
    // names and three keys of the data channels.
    zdm::LogChannelList all;
    source->appendChannels(all);
    // The internal channels count twice as well: three names and three keys, then two names and
    // three keys for the data channels, since "Speed" can be listed once only. The list therefore
    // holds the same channel more than once.
    EXPECT_EQ(all.size(), 11u);
    std::vector<vork::String> names;
    source->channelNames(names);
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[0], S(":Lap")); // ':' sorts before letters, upper case before "Speed" and "~{"
    EXPECT_EQ(names[1], S(":LapTime"));
    EXPECT_EQ(names[2], S(":Time"));
    EXPECT_EQ(names[3], S("RPM"));
    EXPECT_EQ(names[4], S("Speed"));
    // The first of the six UUID keys, which sort behind the plain names because '~' comes after
    // the letters.
    EXPECT_TRUE(names[5].StartsWith(L"~{"));
    std::vector<zdm::LogChannelInfoConstPtr> infos;
    source->appendChannelInfos(infos);
    EXPECT_EQ(infos.size(), 11u);
    // RPM at 500 is faster than the two channels at 1000.
    EXPECT_EQ(source->fastestInterval(), 500);
    source->close();
}

TEST(LogDataSource, NamesSortByTheirUtf16Units)
{
    // By code point U+E000 < U+FFFF < U+10000; as UTF-16 the surrogates of U+10000 come first,
    // after the internal channels and the UUID keys. Characters beyond U+FFFF that share a high or
    // a low surrogate stay apart.
    const std::vector<vork::String> sorted { L"\uD7FB", L"\U00010000", L"\U00010400", L"\U0001F600",
        L"\U0001F601", L"\uE000", L"\uFFFF" };
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    for (const wchar_t* name :
        { L"\uFFFF", L"\U0001F601", L"\uE000", L"\U00010400", L"\U00010000", L"\U0001F600", L"\uD7FB" }) {
        // The name is set afterwards because definition takes narrow text, which is no way to pass
        // these characters.
        LogChannelInfoPtr info = definition("", 1000);
        info->name = vork::String(name);
        source->addData(info, u16s(3));
    }
    ASSERT_TRUE(source->open(S("x"), nullptr));
    std::vector<vork::String> names;
    source->channelNames(names);
    // Six entries for the names and keys of the internal channels, then a name and a key for each
    // of the seven data channels. It must hold before the last seven are taken from the end.
    ASSERT_EQ(names.size(), 6u + 2 * sorted.size());
    // Every one of these names starts with a unit from D7FB up, far above '~', so they come as a
    // block behind all the keys.
    EXPECT_EQ(std::vector<vork::String>(names.end() - sorted.size(), names.end()), sorted);
    // The lookup must agree with the sort order. U+10000 and U+10400 share the low surrogate DC00,
    // U+1F600 and U+1F601 the high one D83D; a comparison that looked at one half alone would mix
    // them up.
    for (const vork::String& name : sorted) {
        const zdm::LogChannelPtr found = source->findChannel(name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name(), name);
    }
    source->close();
}

/// Makes a channel for each math definition and answers edits as told.
class MathSetFactory : public zdm::ComputedChannelFactory
{
public:
    // The definition is shared and constant, so a clone gets the rate and the sample count. The
    // fixed rate is needed because a NullChannel refuses a variable one.
    zdm::LogChannelPtr makeMathChannel(zdm::LogChannelInfoConstPtr info, zdm::LogDataSource*) override
    {
        LogChannelInfoPtr copy = info->cloneDeep();
        copy->ownTimeBase = { 1000, -2 };
        copy->setSampleCount(5);
        made.push_back(copy->name.utf8_string());
        return zdm::LogChannelPtr(new zdm::NullChannel(copy));
    }
    zdm::LogChannelPtr makeDerivedMathChannel(zdm::LogDataSource*, zdm::LogChannelInfoConstPtr) override { return {}; }
    // Called for a channel that exists already. The result says whether the definition changed it,
    // and the source passes that on as the result of its own update.
    bool applyDefinition(zdm::LogChannel*, const LogChannelInfo& definition) override
    {
        applied.push_back(definition.name.utf8_string());
        return editChanges;
    }
    std::vector<std::string> made, applied;
    bool editChanges = false;
};

// An update compares the definitions with the channels of its set: new enabled ones get a channel
// from the factory, known ones are handed their definition again, and channels whose definition is
// missing go. It returns whether anything changed.
TEST(LogDataSource, MathSetsFollowTheirDefinitions)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    source->addData(definition("Speed", 1000), u16s(3));
    ASSERT_TRUE(source->open(S("x"), nullptr));
    MathSetFactory factory;
    // The factory is registered for the whole process by plain pointer. It is a local of this
    // test, so the registration is taken back below before it goes out of scope.
    zdm::setComputedChannelFactory(&factory);
    auto math = [](const char* name, bool enabled) {
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = S(name);
        info->setFlag(LogChannelInfo::FlagMath, true);
        info->setFlag(LogChannelInfo::FlagEnabled, enabled);
        return info;
    };
    const LogChannelInfoPtr a = math("A", true);
    LogChannelInfoPtr b = math("B", false);

    // Enabled definitions get a channel; a disabled one none.
    EXPECT_TRUE(source->updateMathSetA({ a, b }, nullptr));
    EXPECT_EQ(factory.made, (std::vector<std::string> { "A" }));
    const zdm::LogChannelPtr channelA = source->findChannel(S("A"));
    ASSERT_NE(channelA, nullptr);
    EXPECT_EQ(source->findChannel(S("B")), nullptr);
    // The same definitions again: each channel found by its UUID is handed its definition.
    EXPECT_FALSE(source->updateMathSetA({ a, b }, nullptr));
    EXPECT_EQ(factory.made.size(), 1u);
    EXPECT_EQ(factory.applied, (std::vector<std::string> { "A" }));
    // The same definitions as before, so the true result can only come from what the factory
    // answers.
    factory.editChanges = true;
    EXPECT_TRUE(source->updateMathSetA({ a, b }, nullptr)) << "the factory took an edit";
    factory.editChanges = false;
    // B enabled; then A left out: A's channel is marked deleted and leaves the source.
    b = b->cloneDeep();
    // Set on a clone, so that the definition object handed over earlier keeps its state and the
    // source sees a different one.
    b->setFlag(LogChannelInfo::FlagEnabled, true);
    EXPECT_TRUE(source->updateMathSetA({ a, b }, nullptr));
    EXPECT_EQ(factory.made, (std::vector<std::string> { "A", "B" }));
    EXPECT_NE(source->findChannel(S("B")), nullptr);
    EXPECT_TRUE(source->updateMathSetA({ b }, nullptr));
    // channelA keeps the object alive after the source has dropped it, so that its deleted mark
    // can still be read.
    EXPECT_TRUE(channelA->isDeleted());
    EXPECT_EQ(source->findChannel(S("A")), nullptr);
    EXPECT_NE(source->findChannel(S("B")), nullptr);

    // The other two sets are their own; without a factory nothing new is made.
    EXPECT_TRUE(source->updateMathSetB({ a }, nullptr));
    EXPECT_TRUE(source->updateMathSetC({ math("C", true) }, nullptr));
    // A appears a second time: it had left set A, and set B makes its own channel for it. Updating
    // one set leaves the channels of the others alone, as the next two lookups show.
    EXPECT_EQ(factory.made, (std::vector<std::string> { "A", "B", "A", "C" }));
    EXPECT_NE(source->findChannel(S("A")), nullptr);
    EXPECT_NE(source->findChannel(S("C")), nullptr);
    zdm::setComputedChannelFactory(nullptr);
    // D cannot be made without a factory, so nothing changed and the result is false. B stays,
    // because its channel exists and its definition is still in the list.
    EXPECT_FALSE(source->updateMathSetA({ b, math("D", true) }, nullptr));
    EXPECT_EQ(source->findChannel(S("D")), nullptr);
    EXPECT_NE(source->findChannel(S("B")), nullptr);
    source->close();
}

// The smallest positive interval among enabled channels. The 1000 in the last row is a fallback
// and takes no part in the comparison, or the first row would give 1000 instead of 20000. The
// internal channels do not lower the result either.
TEST(LogDataSource, FastestIntervalOfEnabledChannels)
{
    struct Case
    {
        const char* name;
        std::int64_t a;
        std::int64_t b;
        bool bEnabled;
        std::int32_t fastest;
    };
    const Case cases[] = {
        { "the smaller", 20000, 30000, true, 20000 },
        { "disabled left out", 20000, 100, false, 20000 },
        { "none positive", -1, -1, true, 1000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
        std::vector<std::int64_t> times { 0, 10, 20 };
        // Channels without a fixed rate need a time for each of their three samples; the others
        // get none.
        source->addData(definition("a", c.a), u16s(3), c.a < 0 ? times : std::vector<std::int64_t>());
        LogChannelInfoPtr b = definition("b", c.b);
        b->setFlag(LogChannelInfo::FlagEnabled, c.bEnabled);
        source->addData(b, u16s(3), c.b < 0 ? times : std::vector<std::int64_t>());
        // Before opening there are no channels to compare, so the fallback is reported although
        // the definitions have been added.
        EXPECT_EQ(source->fastestInterval(), 1000);
        ASSERT_TRUE(source->open(S("x"), nullptr));
        EXPECT_EQ(source->fastestInterval(), c.fastest);
        source->close();
    }
}

TEST(LogDataSource, AddedChannelsAndHostNotifications)
{
    RecordingHost host;
    // The source is given the host's address, so the host is declared first and outlives it.
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource(&host));
    source->addData(definition("a", 1000), u16s(3));
    ASSERT_TRUE(source->open(S("x"), nullptr));
    EXPECT_EQ(source->sourcePath(), S("/logs/run.stf"));

    LogChannelInfoPtr extra = definition("extra", 1000);
    extra->sampleCount = 4;
    zdm::LogChannelPtr added(new zdm::NullChannel(extra));
    source->addChannel(added);
    source->addChannel(added); // once only
    // One call for opening the source and one for the added channel. Adding it again must not be
    // announced, and the removal below brings the third.
    EXPECT_EQ(host.setChanged, 2);
    EXPECT_EQ(source->findChannel(S("extra")), added);
    // allChannels lists each channel once: three internal ones, "a" and "extra". appendChannels
    // would list them under both name and key.
    EXPECT_EQ(source->allChannels().size(), 5u); // with the three internal channels

    const zdm::LogChannelPtr a = source->findChannel(S("a"));
    // The host methods are easily confused: notifyChanged arrives as channelUpdated, while reset
    // arrives as channelChanged.
    a->notifyChanged();
    ASSERT_EQ(host.updated.size(), 1u);
    EXPECT_EQ(host.updated[0], a.get());
    a->reset();
    ASSERT_EQ(host.changed.size(), 1u);
    a->notifyLimitsChanged();
    a->notifyEnvelopeChanged();
    EXPECT_EQ(host.eventA.size(), 1u);
    EXPECT_EQ(host.eventB.size(), 1u);

    // Removing also marks the channel deleted, so that others who still hold it, like added here,
    // can notice.
    source->removeChannel(added);
    EXPECT_TRUE(added->isDeleted());
    EXPECT_EQ(source->findChannel(S("extra")), nullptr);
    EXPECT_EQ(host.setChanged, 3);
    source->close();
}

// A channel may outlive its source through a pointer held elsewhere. Whether the source is closed
// or simply released, the channel must then say that it is deleted.
TEST(LogDataSource, CloseAndLastReleaseMarkChannelsDeleted)
{
    zdm::LogChannelPtr kept;
    {
        vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
        source->addData(definition("a", 1000), u16s(3));
        ASSERT_TRUE(source->open(S("x"), nullptr));
        kept = source->findChannel(S("a"));
        EXPECT_FALSE(kept->isDeleted());
    }
    EXPECT_TRUE(kept->isDeleted()); // the source went with its last reference

    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    source->addData(definition("a", 1000), u16s(3));
    ASSERT_TRUE(source->open(S("x"), nullptr));
    const zdm::LogChannelPtr channel = source->findChannel(S("a"));
    source->close();
    EXPECT_TRUE(channel->isDeleted());
    // markDeleted returns true only for the call that sets the mark, so a second caller learns
    // that it was too late.
    EXPECT_FALSE(channel->markDeleted()); // already set
    ASSERT_TRUE(source->open(S("x"), nullptr)); // a closed source opens again
    // The old channel is still held, so its address cannot have been used again and the comparison
    // does prove a new object.
    EXPECT_NE(source->findChannel(S("a")), channel);
    source->close();
}

// Opening alone requests no limits while the source is suspended. They are requested when the
// source becomes active and cancelled when it stops being so, once for each channel and not once
// for each listed key.
TEST(LogDataSource, LimitsRequestsFollowActivity)
{
    RecordingQueue queue;
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    source->addData(definition("a", 1000), u16s(3));
    ASSERT_TRUE(source->openAndPrepare(S("x"), nullptr)); // suspended: not active, nothing queued
    EXPECT_FALSE(source->isActive());
    EXPECT_TRUE(queue.enqueued.empty());

    source->setSuspended(false);
    // setSuspended just records the wish; updateActivity acts on it and does the queueing or
    // cancelling.
    source->updateActivity();
    EXPECT_TRUE(source->isActive());
    ASSERT_EQ(queue.enqueued.size(), 4u); // a and the three internal channels

    const zdm::LogChannelPtr a = source->findChannel(S("a"));
    // The first call marks the channel and changes its info. The second finds the mark set and
    // leaves the revision alone, yet both move the channel forward in the queue, which makes two
    // entries.
    a->markInUse();
    EXPECT_TRUE(a->isInUse());
    const std::uint32_t revision = a->infoRevision();
    a->markInUse(); // publishes nothing, still prioritises
    EXPECT_EQ(a->infoRevision(), revision);
    EXPECT_EQ(queue.prioritised.size(), 2u);

    source->setSuspended(true);
    source->updateActivity();
    EXPECT_FALSE(source->isActive());
    EXPECT_EQ(queue.cancelled.size(), 4u);
    source->close();
}

// A request goes through when the source is open and is either active or not suspended. Suspension
// and activity can disagree because activity follows only with updateActivity, and the steps use
// that gap to try the combinations.
TEST(LogDataSource, ALimitsRequestIsQueuedForAnOpenSourceThatIsActiveOrNotSuspended)
{
    RecordingQueue queue;
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    source->addData(definition("a", 1000), u16s(3));
    ASSERT_TRUE(source->openAndPrepare(S("x"), nullptr));
    const zdm::LogChannelPtr a = source->findChannel(S("a"));
    // Clears what opening or activating has queued, then asks for exactly one entry, this channel.
    // Extra entries would fail as well.
    const auto queuedOnRequest = [&] {
        queue.enqueued.clear();
        a->requestLimits();
        return queue.enqueued == std::vector<zdm::LogChannel*> { a.get() };
    };
    EXPECT_FALSE(queuedOnRequest()) << "inactive, suspended";
    source->setSuspended(false);
    ASSERT_FALSE(source->isActive());
    EXPECT_TRUE(queuedOnRequest()) << "inactive, not suspended";
    source->updateActivity();
    // No updateActivity follows, so the source stays active although it is suspended.
    source->setSuspended(true);
    ASSERT_TRUE(source->isActive());
    EXPECT_TRUE(queuedOnRequest()) << "active, suspended";
    source->setSuspended(false);
    source->close();
    // Closing does not end the activity. The refusal below is therefore due to the source being
    // closed and to nothing else, as it is not suspended either.
    ASSERT_TRUE(source->isActive());
    EXPECT_FALSE(queuedOnRequest()) << "closed";
}

// The block asks for five: a channel with three samples delivers three, one with eight delivers
// five. With no samples nothing is read, hasData is false and the end time is 0.
TEST(NullChannel, EmptyValuesAtTheTimesOfItsRate)
{
    const struct
    {
        std::int64_t samples;
        std::uint64_t read;
    } cases[] = { { 0, 0 }, { 3, 3 }, { 8, 5 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->ownTimeBase = { 2000, -2 };
        info->sampleCount = c.samples;
        zdm::NullChannel channel(info);
        EXPECT_EQ(channel.hasData(), c.samples != 0);
        EXPECT_EQ(channel.endTime(), c.samples * 2000);
        zdm::SampleBlock block;
        block.startIndex = 0;
        block.count = 5;
        // Room for times but none for values, so the channel must not write values into a block
        // that has no place for them.
        block.times.resize(5);
        std::uint64_t next = 99;
        EXPECT_EQ(channel.readBlock(block, next), c.read);
        EXPECT_EQ(next, c.read);
        for (std::uint64_t i = 0; i < c.read; ++i)
            EXPECT_EQ(block.times[i], std::int64_t(i) * 2000) << i;
        std::uint64_t index = 0;
        // 4100 / 2000 falls in sample 2, which exists only with at least three samples.
        EXPECT_EQ(channel.indexAtTime(4100, index), c.samples > 2);
    }
}

// A run through the smaller operations of a channel. One stored sample at a fixed rate counts as
// constant, but a single sample with its own time does not.
TEST(LogDataSource, ChannelOperations)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    LogChannelInfoPtr one = definition("one", 1000);
    source->addData(one, u16s(1));
    LogChannelInfoPtr variable = definition("variable", -1);
    source->addData(variable, u16s(1), { 40 });
    ASSERT_TRUE(source->open(S("x"), nullptr));
    const zdm::LogChannelPtr fixed = source->findChannel(S("one"));
    const zdm::LogChannelPtr var = source->findChannel(S("variable"));
    EXPECT_TRUE(fixed->isConstant());
    EXPECT_FALSE(var->isConstant());
    {
        // Two samples of a fixed rate already change over time; one does not.
        vork::RCPtr<MemoryLogDataSource> counts(new MemoryLogDataSource);
        for (std::size_t n : { 1u, 2u, 3u })
            counts->addData(definition(std::to_string(n).c_str(), 1000), u16s(int(n)));
        ASSERT_TRUE(counts->open(S("counts"), nullptr));
        for (std::size_t n : { 1u, 2u, 3u }) {
            SCOPED_TRACE(n);
            const zdm::LogChannelPtr c = counts->findChannel(S(std::to_string(n).c_str()));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->isConstant(), n < 2);
        }
        counts->close();
    }
    EXPECT_TRUE(var->isVariableRate());
    // With stored times the end is the time of the last sample itself; there is no period to add.
    EXPECT_EQ(var->endTime(), 40);

    // Value index: empty gives 0; keys 10, 20, 30.
    EXPECT_EQ(fixed->indexForValue(25), 0);
    // The keys must ascend. A lookup takes the entry with the largest key not above the value: 25
    // lies between 20 and 30 and gives 200. Below the first key the first entry is taken, so 5
    // gives 100, and above the last one the last.
    std::vector<zdm::ValueIndexEntry> table { { vork::Number::fromDouble(10), 100 },
        { vork::Number::fromDouble(20), 200 }, { vork::Number::fromDouble(30), 300 } };
    fixed->setValueIndex(table);
    EXPECT_EQ(fixed->indexForValue(25), 200);
    EXPECT_EQ(fixed->indexForValue(5), 100);
    EXPECT_EQ(fixed->indexForValue(99), 300);
    EXPECT_EQ(fixed->indexForValue(20), 200);
    // Drops the table along with the rest, so that lookups give 0 again as they did before one was
    // set.
    fixed->reset();
    EXPECT_EQ(fixed->indexForValue(25), 0);

    // Units are taken once.
    EXPECT_TRUE(fixed->setDefaultUnits({ S("kPa"), S("pressure") }));
    // Refused because the channel has units by now; the default fills a gap and does not replace
    // what is there.
    EXPECT_FALSE(fixed->setDefaultUnits({ S("bar"), S("pressure") }));
    EXPECT_EQ(fixed->info()->units().key, S("kPa"));

    fixed->markCalculated();
    EXPECT_TRUE(fixed->info()->hasFlag(LogChannelInfo::FlagDistance));
    EXPECT_EQ(fixed->convertThroughSensor(-5), -5);
    vork::String text, copy;
    // Preset to a value that the call must replace with 1.
    std::uint8_t status = 9;
    fixed->sourceText(text, copy, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fixed->nameWide(), std::wstring(L"one"));
    source->close();
}

TEST(LogDataSource, DerivedChannelsLinkToTheirSourceChannel)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    LogChannelInfoPtr parent = definition("parent", 1000);
    source->addData(parent, u16s(4));
    // A second stored channel whose descriptor hangs under the first one's.
    LogChannelInfoPtr child = definition("child", 1000);
    source->addData(child, u16s(4));
    // Linked after both were added but before opening, since it is the opening that joins the
    // channels made from these descriptors.
    parent->appendChild(child);
    ASSERT_TRUE(source->openAndPrepare(S("x"), nullptr));
    const zdm::LogChannelPtr c = source->findChannel(S("child"));
    const zdm::LogChannelPtr p = source->findChannel(S("parent"));
    ASSERT_NE(c, nullptr);
    // The child's descriptor now follows the parent channel's current descriptor.
    EXPECT_EQ(c->info()->owningChannel().get(), p.get());
    EXPECT_EQ(c->info()->parent(), p->info());
    source->close();
}

// A thread that needs both locks takes the channel's first and the source's second. Two threads
// taking them in opposite orders could wait for each other for ever, so the wrong order is
// answered with an exception at once.
TEST(LogDataSource, LockOrder)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    source->addData(definition("a", 1000), u16s(3));
    ASSERT_TRUE(source->open(S("x"), nullptr));
    const zdm::LogChannelPtr a = source->findChannel(S("a"));
    // The source hands out its lock as const; the test casts that away in order to hold it itself,
    // as a caller in the wrong order would.
    vork::RwMutex& lock = const_cast<vork::RwMutex&>(source->lock());
    {
        vork::RwMutexExclusiveGuard held(lock);
        try {
            // Needs the channel's lock while this thread already holds the source's, which is the
            // forbidden order. setValueIndex below is refused for the same reason.
            a->markCalculated();
            FAIL();
        } catch (const vork::Exception& e) {
            EXPECT_EQ(e.message(), S("Lock ordering violation"));
        }
        std::vector<zdm::ValueIndexEntry> table;
        EXPECT_THROW(a->setValueIndex(table), vork::Exception);
    }
    {
        // The source's lock refuses recursion instead of dead-locking.
        vork::RwMutexSharedGuard held(lock);
        // findChannel takes the source's lock itself, so it must not be called by a thread that
        // holds it, not even when it is held shared.
        EXPECT_THROW(source->findChannel(S("a")), vork::RwMutexRecursiveLockException);
    }
    {
        // Channel lock first, then the source's: allowed.
        zdm::LogChannelLock channelLock(*a);
        // The channel's lock, in contrast, may be taken again by the thread that has it.
        zdm::LogChannelLock again(*a);
        EXPECT_NE(source->findChannel(S("a")), nullptr);
    }
    source->close();
}

} // namespace

TEST(MemoryLogDataSource, RecordsAndDefinitionsByIndexUpToTheCounts)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    source->addDoubles(S("a"), 1000, { 1.0, 2.0 });
    source->addDoubles(S("b"), 2000, { 3.0 });
    zdm::LogDataSourceInfo record;
    // The counts and the records are available before the source is opened.
    source->info(record);
    ASSERT_EQ(record.channelRecords, 2u);
    ASSERT_EQ(record.channelDefinitions, 2u);
    const char* names[] = { "a", "b" };
    for (std::uint64_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Asserted before the next line follows the pointer; an index out of range would give a
        // null one.
        ASSERT_TRUE(source->channelRecord(i));
        EXPECT_EQ(source->channelRecord(i)->name, S(names[i]));
        // A definition is a copy the caller may change without touching the record.
        const zdm::LogChannelInfoConstPtr copy = source->channelDefinition(i);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->name, S(names[i]));
        EXPECT_NE(copy.get(), source->channelRecord(i).get());
    }
    // 2 is the first index past the end, and the largest 64-bit number would wrap round to a small
    // one if anything were added to it.
    for (std::uint64_t i : { std::uint64_t(2), std::uint64_t(3), ~std::uint64_t(0) }) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(source->channelRecord(i));
        EXPECT_FALSE(source->channelDefinition(i));
    }

    // The end time of a channel this source does not hold (the third of another source) is 0.
    vork::RCPtr<MemoryLogDataSource> other(new MemoryLogDataSource);
    // Three channels against two in source, so that "z" is at a place where source has nothing.
    for (const char* name : { "x", "y", "z" })
        other->addDoubles(S(name), 1000, { 1.0, 2.0, 3.0 });
    ASSERT_TRUE(source->open(S("s"), nullptr));
    ASSERT_TRUE(other->open(S("o"), nullptr));
    const zdm::LogChannelPtr third = other->findChannel(S("z"));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(other->endTime(third.get()), 3000);
    // A foreign channel yields 0 and not an error, so a result of 0 does not prove that the
    // channel is empty.
    EXPECT_EQ(source->endTime(third.get()), 0);
    EXPECT_EQ(source->endTime(source->findChannel(S("a")).get()), 2000);
    other->close();
    source->close();
}

// An end set to 0 or later wins, even if it lies before the samples: 500 is reported although
// channel "b" runs to 6000. A negative one counts as not set, and the latest of 2000, 6000 and
// 4500 is reported.
TEST(MemoryLogDataSource, ReportedEndTimeIsTheSetOneOrElseTheLatestChannelEnd)
{
    // Channel ends: 2 samples of 1 ms end at 2 ms, 3 samples of 2 ms at 6 ms, samples at given
    // times at the last one, 4.5 ms.
    struct Case
    {
        const char* name;
        std::int64_t set; ///< -2 leaves it unset
        std::int64_t reported;
    };
    const Case cases[] = {
        { "unset", -2, 6000 },
        { "set negative", -1, 6000 },
        { "set to zero", 0, 0 },
        { "set before the channels end", 500, 500 },
        { "set after them", 90000, 90000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
        source->addDoubles(S("a"), 1000, { 1.0, 2.0 });
        source->addDoubles(S("b"), 2000, { 3.0, 4.0, 5.0 });
        source->addDoubles(S("c"), -1, { 6.0, 7.0 }, { 100, 4500 });
        // -2 belongs to the table and is not passed on, which keeps "not called" apart from
        // "called with a negative number".
        if (c.set != -2)
            source->setEndTime(c.set);
        zdm::LogDataSourceInfo record;
        source->info(record);
        EXPECT_EQ(record.endTime, c.reported);
    }
    // Without any channel and no end set, the end is 0; times alone decide over a longer period.
    vork::RCPtr<MemoryLogDataSource> empty(new MemoryLogDataSource);
    zdm::LogDataSourceInfo record;
    empty->info(record);
    EXPECT_EQ(record.endTime, 0);
    vork::RCPtr<MemoryLogDataSource> timed(new MemoryLogDataSource);
    timed->addDoubles(S("t"), -1, { 1.0, 2.0, 3.0 }, { 0, 10, 7000 });
    timed->info(record);
    EXPECT_EQ(record.endTime, 7000);
}
