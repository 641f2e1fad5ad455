// Internal channels (time, lap time, lap) over in-memory sources, the lap channel's read, and the
// global maths source.
#include "trelliq/logdata/internal_channels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "trelliq/logdata/global_source.h"
#include "trelliq/logdata/memory_source.h"
#include "trelliq/logdata/sample_block.h"
#include "trelliq/logdata/sample_cursor.h"

namespace {

using namespace zdm;

/// A source of one channel at the period, and the given end time.
vork::RCPtr<MemoryLogDataSource> sourceOf(std::int64_t period, std::int64_t endTime, LogDataSourceHost* host = nullptr)
{
    // The four samples only give the source a channel with a known interval. The end time is set
    // apart from them, and the internal channels take their length from it: 12500000 µs at 1000 µs
    // makes 12500 samples, not four.
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource(host));
    source->addDoubles("x", period, std::vector<double>(4, 1.0));
    source->setEndTime(endTime);
    return source;
}

// Reads one value by sample index through a cursor. The seek is checked with EXPECT because
// googletest's ASSERT macros return without a value and so cannot be used in a function that
// returns double.
double valueAt(LogChannel* channel, std::uint64_t index)
{
    SampleCursor cursor(channel);
    EXPECT_TRUE(cursor.seekIndex(index));
    return cursor.value().toDouble();
}

TEST(InternalChannels, PeriodAndLength)
{
    // Zero stands for an interval that is not known yet and falls back to 1000 µs; a known
    // interval is taken as it is.
    EXPECT_EQ(InternalChannel::periodFor(0), 1000);
    EXPECT_EQ(InternalChannel::periodFor(20000), 20000);

    // A first open takes 1000 µs; the next open the fastest interval the first one found.
    auto source = sourceOf(20000, 12500000);
    ASSERT_TRUE(source->open("memory", nullptr));
    const LogChannelPtr time = source->findChannel(vork::String(":Time"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->samplePeriod(), 1000);
    EXPECT_EQ(time->sampleCount(), 12500);
    EXPECT_EQ(source->fastestInterval(), 20000);
    // The interval found by the first open survives the close, and only a new open gives the
    // internal channels that period. Now 12500000 / 20000 makes 625 samples.
    source->close();
    ASSERT_TRUE(source->open("memory", nullptr));
    for (const char* name : { ":Time", ":LapTime", ":Lap" }) {
        SCOPED_TRACE(name);
        const LogChannelPtr c = source->findChannel(vork::String(name));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->samplePeriod(), 20000);
        EXPECT_EQ(c->sampleCount(), 625);
        EXPECT_EQ(c->endTime(), 12500000);
        EXPECT_TRUE(c->hasData());
        EXPECT_FALSE(c->isComputed());
        EXPECT_TRUE(c->info()->hasFlag(LogChannelInfo::FlagInternal));
        EXPECT_EQ(c->info()->format.typeCode, 72u);
        EXPECT_EQ(c->info()->ownTimeBase, (SampleRate { 20000, -2 })) << "a period that no store gave";
        EXPECT_NE(c->info()->sensor, nullptr) << "the default description";
        EXPECT_NE(c->info()->formatter, nullptr);
        std::uint64_t index = 0;
        // A time between two samples goes to the earlier one: 40001 µs lies just after index 2 at
        // 40000 µs. The way back is a plain product, 3 * 20000 = 60000.
        EXPECT_TRUE(c->indexAtTime(40001, index));
        EXPECT_EQ(index, 2u);
        EXPECT_EQ(c->timeAtIndex(3), 60000);
    }
    EXPECT_EQ(source->findChannel(vork::String(":Lap"))->info()->displayWord.load(), 0);
    source->close();
}

TEST(InternalChannels, TimeValues)
{
    auto source = sourceOf(1000, 1000000);
    ASSERT_TRUE(source->open("memory", nullptr));
    const LogChannelPtr time = source->findChannel(vork::String(":Time"));
    SampleBlock block;
    // Four samples from index 3 cover indexes 3 to 6, so the next index is 7. Values are in
    // seconds while times are in microseconds: index 3 gives 0.003 and 3000.
    block.startIndex = 3;
    block.count = 4;
    block.values.resize(4);
    block.times.resize(4);
    std::uint64_t next = 0;
    ASSERT_EQ(time->readBlock(block, next), 4u);
    EXPECT_EQ(next, 7u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(block.values[i].toDouble(), 0.001 * double(3 + i));
        EXPECT_EQ(block.times[i], std::int64_t(1000 * (3 + i)));
    }
    // A log of 1 s at 1000 µs has indexes 0 to 999. Starting at 1000 produces nothing and leaves
    // the next index where the read began, without an error.
    block.startIndex = 1000;
    EXPECT_EQ(time->readBlock(block, next), 0u) << "at the sample count";
    EXPECT_EQ(next, 1000u);
    // The block still asks for four samples, but only 998 and 999 exist, so the read is cut short
    // at the end.
    block.startIndex = 998;
    EXPECT_EQ(time->readBlock(block, next), 2u);
    source->close();
}

TEST(InternalChannels, LapAndLapTime)
{
    auto source = sourceOf(1000, 200000000);
    ASSERT_TRUE(source->open("memory", nullptr));
    std::vector<LogDataLap> laps(3);
    // Four boundaries make three laps, each ending where the next starts, with lengths of 60, 61
    // and 79 s.
    const std::int64_t starts[] = { 0, 60000000, 121000000, 200000000 };
    for (std::size_t i = 0; i < 3; ++i) {
        laps[i].start = starts[i];
        laps[i].end = starts[i + 1];
        laps[i].duration = starts[i + 1] - starts[i];
    }
    source->setLaps(laps);
    // These raw pointers rely on the source keeping its channels, so they are used only while it
    // is open and alive.
    LogChannel* lap = source->findChannel(vork::String(":Lap")).get();
    LogChannel* lapTime = source->findChannel(vork::String(":LapTime")).get();
    const struct
    {
        const char* name;
        std::uint64_t index;
        double lap;
        double lapTime;
    } cases[] = {
        { "130 s", 130000, 2, 9.0 },
        { "59.999 s", 59999, 0, 59.999 },
        { "60 s", 60000, 1, 0.0 },
        { "0 s", 0, 0, 0.0 },
    };
    // At 1000 µs a sample, index 130000 is 130 s. That falls in lap 2, which began at 121 s, so
    // the lap time is 9 s. A lap includes its start but not its end: 59.999 s is still lap 0,
    // while 60 s is lap 1 with a lap time of zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valueAt(lap, c.index), c.lap);
        EXPECT_NEAR(valueAt(lapTime, c.index), c.lapTime, 1e-9);
    }
    // The qualified name bypasses virtual dispatch, so this checks InternalChannel's own end time
    // even if a derived class overrides it.
    EXPECT_EQ(static_cast<InternalChannel*>(lap)->InternalChannel::endTime(), 200000000) << "the laps' end";
    source->close();
}

/// A host that has no laps yet.
struct HostWithoutLaps : LogDataSourceHost
{
    void channelSetChanged() override { }
    void channelChanged(LogChannel*) override { }
    void channelUpdated(LogChannel*) override { }
    void channelEventA(LogChannel*, std::int64_t, std::int64_t) override { }
    void channelEventB(LogChannel*, std::int64_t, std::int64_t) override { }
    vork::RCPtr<LogDataLapInfo> lapInfo() override { return nullptr; }
    vork::String sourcePath() override { return vork::String(); }
};

TEST(InternalChannels, WithoutLapInformation)
{
    // The host is declared before the source that is given a pointer to it, so it is destroyed
    // after the source.
    HostWithoutLaps host;
    auto source = sourceOf(1000, 5000000, &host);
    ASSERT_TRUE(source->open("memory", nullptr));
    LogChannel* lap = source->findChannel(vork::String(":Lap")).get();
    LogChannel* lapTime = source->findChannel(vork::String(":LapTime")).get();
    // The first, a middle and the last sample of the 5000 in the log. Without laps the lap number
    // is -1, and the lap time counts from the start of the log: index 1234 gives 1.234 s.
    for (std::uint64_t i : { 0u, 1234u, 4999u }) {
        EXPECT_EQ(valueAt(lap, i), -1.0);
        EXPECT_DOUBLE_EQ(valueAt(lapTime, i), double(i) / 1000.0);
    }
    EXPECT_EQ(static_cast<InternalChannel*>(lap)->InternalChannel::endTime(), 0) << "no laps, no range";
    source->close();
}

TEST(InternalChannels, LapChannelRead)
{
    auto source = sourceOf(1000, 10000);
    ASSERT_TRUE(source->open("memory", nullptr));
    auto* lap = static_cast<InternalChannelLap*>(source->findChannel(vork::String(":Lap")).get());
    ASSERT_EQ(lap->sampleCount(), 10);
    // Room for 7; each read asks for 5 and must leave the rest as it was.
    std::int64_t times[7];
    vork::Number values[7];
    // Only indexes 0 to 9 exist. A read of five from 8 gets two, one from 10 gets none, and one
    // from 5 ends exactly at the last sample.
    const struct
    {
        std::uint64_t first;
        std::uint64_t produced;
    } reads[] = { { 8, 2 }, { 10, 0 }, { 0, 5 }, { 5, 5 } };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.first);
        // Both arrays are refilled before each read with values the channel does not produce here.
        // Otherwise results left by an earlier read could pass for those of the current one.
        std::fill(std::begin(times), std::end(times), -7);
        std::fill(std::begin(values), std::end(values), vork::Number::fromDouble(99.0));
        EXPECT_EQ(lap->read(r.first, 5, times, values), r.produced);
        // The loop goes over all seven slots, so it also catches a write past the five samples
        // asked for, or past the number produced.
        for (std::uint64_t i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(times[i], i < r.produced ? std::int64_t(r.first + i) * 1000 : -7);
            EXPECT_EQ(values[i], vork::Number::fromDouble(i < r.produced ? 0.0 : 99.0));
        }
    }
    EXPECT_EQ(lap->read(8, 5, times, values), 2u);
    EXPECT_EQ(times[1], 9000);
    EXPECT_EQ(values[1], vork::Number::fromDouble(0.0)) << "the one lap of the log";
    source->close();

    HostWithoutLaps host;
    auto bare = sourceOf(1000, 10000, &host);
    ASSERT_TRUE(bare->open("memory", nullptr));
    // The pointer moves to the channel of the second source, as the first source is already
    // closed.
    lap = static_cast<InternalChannelLap*>(bare->findChannel(vork::String(":Lap")).get());
    std::fill(std::begin(values), std::end(values), vork::Number::fromDouble(99.0));
    // A null time array is allowed when only the values are wanted. The two slots past the request
    // must still hold 99.
    ASSERT_EQ(lap->read(0, 5, nullptr, values), 5u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(values[i], vork::Number::fromDouble(i < 5 ? -1.0 : 99.0)) << i;
    bare->close();
}

TEST(GlobalSource, OnlyInternalChannelsAndNoFile)
{
    vork::RCPtr<LogDataSourceGlobal> source(new LogDataSourceGlobal);
    // Starting with a text in place shows that save replaces the message rather than leaving it
    // alone. The record and the index below are preset to nonzero values for the same reason.
    vork::String error("old");
    EXPECT_FALSE(source->save(error, vork::String("/tmp/never-written")));
    EXPECT_EQ(error, vork::String("Cannot save global maths data source"));
    ASSERT_TRUE(source->open(vork::String(), &error));
    const LogChannelList all = source->allChannels();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name(), vork::String(":Time"));
    EXPECT_EQ(all[1]->name(), vork::String(":LapTime"));
    EXPECT_EQ(all[2]->name(), vork::String(":Lap"));
    // Index -1 asks for the whole log. This source has no logged time, so even that range is
    // empty.
    EXPECT_EQ(source->lapRange(-1), (std::pair<std::int64_t, std::int64_t>(0, 0)));
    EXPECT_FALSE(source->isStreamed());
    EXPECT_TRUE(source->fileExtension().empty());
    LogDataSourceInfo record;
    record.channelRecords = 9;
    source->getInfo(record);
    EXPECT_EQ(record.channelRecords, 0u);
    EXPECT_EQ(record.endTime, 0);
    EXPECT_EQ(record.lapMarkerKind, 255);
    EXPECT_EQ(record.flag, 1);
    std::uint64_t index = 7;
    EXPECT_FALSE(source->findSample(0, 10, index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(source->sampleTime(0, 3), 0);
    std::atomic<bool> running { true };
    EXPECT_FALSE(source->exportData({}, {}, &running));
    EXPECT_TRUE(source->loggedDate().isEmpty());
    source->close();
}

} // namespace
