// The sample cursor over channels of an in-memory source: seeking by time and index, the two-block
// cache, interpolation in every mode with hand-computed expectations, leading samples, rates and
// descriptor refreshes.
#include "trelliq/logdata/sample_cursor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/memory_source.h"

namespace {

using vork::Number;
using zdm::LogChannelInfo;
using zdm::SampleCursor;

/// One channel of doubles in an open in-memory source.
struct Fixture
{
    // The period is in microseconds. A period of -1 together with a list of times makes a channel
    // of stored times; with a positive period the list stays empty. The default mode is linear, so
    // a test that names no mode expects straight lines between samples.
    explicit Fixture(const std::vector<double>& values, std::int64_t period = 1000,
        std::vector<std::int64_t> times = {}, std::int32_t mode = LogChannelInfo::InterpolationLinear)
        : source(new zdm::MemoryLogDataSource)
    {
        const std::uint64_t handle = source->addDoubles("x", period, values, std::move(times));
        // The record comes back as a pointer to const, so the cast is what allows the mode to be
        // set. It is set before the source is opened and the channel looked up, and cursors on
        // that channel then read this mode.
        auto info = std::const_pointer_cast<LogChannelInfo>(source->channelRecord(handle));
        info->interpolation = mode;
        // A non-fatal check, because the fatal assertions of the test library return from the
        // function and cannot be used in a constructor.
        EXPECT_TRUE(source->open("memory", nullptr));
        channel = source->findChannel(vork::String("x"));
    }
    // Runs before the members go: the source is closed while both pointers are still held, then
    // the channel is released, then the source, in reverse order of declaration.
    ~Fixture() { source->close(); }

    vork::RCPtr<zdm::MemoryLogDataSource> source;
    // Held here because the tests hand a cursor the raw pointer from get(); the fixture must
    // therefore stay alive while a cursor reads through it.
    zdm::LogChannelPtr channel;
};

// Sample i has the value i * i, so the step from sample i to the next is 2i + 1. Halfway between
// samples 2 and 3 linear interpolation gives 4 + 5 * 0.5 = 6.5. A wrong index or a wrong neighbour
// shows up at once, because no two steps are alike.
std::vector<double> squares(int n)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(double(i * i));
    return v;
}

TEST(SampleCursor, FixedPeriodValuesByMode)
{
    // Samples 0, 1, 4, 9, 16 ... at 1000 us; between samples 2 (4) and 3 (9) the step is 5.
    struct Case
    {
        const char* name;
        std::int32_t mode;
        std::int64_t time;
        double value;
    };
    // The cosine weight at a quarter of the interval, (1 - cos(pi * 0.25)) / 2. At the midpoint
    // the same formula gives 0.5, which is why cosine and linear agree at 2500 and are told apart
    // at 2250: 4 + 5 * 0.1464 = 4.732 against 5.25.
    const double quarterCosine = (1.0 - std::cos(std::numbers::pi / 4)) / 2; // 0.1464...
    // The cubic cases use a0 = p2 - p1 - p_prev + p0, a1 = p_prev - p0 - a0, a2 = p1 - p_prev. At
    // 1500 the points 0, 1, 4, 9 give 6, -7, 4 and 0.75 - 1.75 + 2 + 1 = 2. At 500 there is no
    // sample before the first, which is repeated: 0, 0, 1, 4 give 3, -3, 1 and 0.375 - 0.75 + 0.5
    // = 0.125.
    const Case cases[] = {
        { "linear midpoint", 1, 2500, 6.5 },
        { "hold", 0, 2500, 4 },
        { "hold just before the next", 0, 2999, 4 },
        { "exact sample", 1, 3000, 9 },
        { "exact sample in hold", 0, 3000, 9 },
        { "cosine midpoint equals linear", 2, 2500, 6.5 },
        { "cosine quarter", 2, 2250, 4 + 5 * quarterCosine },
        { "linear quarter", 1, 2250, 5.25 },
        { "undefined mode holds", -1, 2500, 4 },
        { "cubic first interval", 3, 500, 0.125 },
        { "cubic middle", 3, 1500, 2.0 },
    };
    // Checks the expectation itself, so that a slip in the formula above does not pass as a wrong
    // cursor result.
    EXPECT_NEAR(quarterCosine, 0.1464, 1e-4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixture and a cursor per case: the answer is the first read of that cursor and owes
        // nothing to a block or position left by the case before.
        Fixture f(squares(10), 1000, {}, c.mode);
        SampleCursor cursor(f.channel.get());
        const Number v = cursor.valueAt(c.time);
        EXPECT_NEAR(v.toDouble(), c.value, 1e-12);
    }
}

TEST(SampleCursor, CubicLastIntervalRepeatsTheLastSample)
{
    // 0, 1, 4, 9: on the last interval p2 = p1 = 9, so with p_prev 1 and p0 4 at m = 0.5:
    // a0 = 3, a1 = -6, a2 = 8 -> 0.375 - 1.5 + 4 + 4 = 6.875.
    Fixture f(squares(4), 1000, {}, LogChannelInfo::InterpolationCubic);
    SampleCursor cursor(f.channel.get());
    EXPECT_DOUBLE_EQ(cursor.valueAt(2500).toDouble(), 6.875);
    // Interpolating touches samples on both sides of the time, but the position left behind is the
    // later end of the interval, sample 3 for the time 2500, not the sample at or before it.
    EXPECT_EQ(cursor.index(), 3u); // back on the later sample
    // The time falls on a sample, so its value comes back exactly, with no neighbour blended in.
    EXPECT_EQ(cursor.valueAt(3000).toDouble(), 9.0);
}

TEST(SampleCursor, CubicOnUnevenTimesIsTheHermiteCurve)
{
    // Times 0, 1000, 3000, 4000 with 0, 1, 4, 9; at 2000: m0 = 8/3, m1 = 16/3 -> 13/6.
    Fixture f({ 0, 1, 4, 9 }, -1, { 0, 1000, 3000, 4000 }, LogChannelInfo::InterpolationCubic);
    SampleCursor cursor(f.channel.get());
    // Each tangent is the difference across its two intervals, scaled to the length of the middle
    // one: m0 = (4 - 0) / (1000/2000 + 1) = 8/3 and m1 = (9 - 1) / (1000/2000 + 1) = 16/3. At the
    // midpoint the curve is (1 + 4) / 2 + (m0 - m1) / 8 = 2.5 - 1/3 = 13/6.
    EXPECT_NEAR(cursor.valueAt(2000).toDouble(), 13.0 / 6.0, 1e-12);
    // The last interval: p2 repeats p1 with t2 = t1; m0 = (9 - 1) / (2000/1000 + 1) = 8/3, m1 = 5,
    // so at m = 0.5: (4 + 9) / 2 + (8/3 - 5) / 8 = 6.5 - 7/24.
    EXPECT_NEAR(cursor.valueAt(3500).toDouble(), 6.5 - 7.0 / 24.0, 1e-12);
}

TEST(SampleCursor, TimesOutsideTheData)
{
    Fixture f(squares(10));
    SampleCursor cursor(f.channel.get());
    // A failed seek does not keep the old position: the cursor is off the data afterwards, and
    // value() below answers for that state.
    EXPECT_FALSE(cursor.seekTime(-1));
    EXPECT_FALSE(cursor.onData());
    EXPECT_EQ(cursor.valueAt(-1).type(), 0u); // the empty number
    EXPECT_EQ(cursor.valueAt(10000).type(), 0u); // past the last sample the seek fails
    // The two ways of asking differ without data: valueAt answers with the empty number of type 0,
    // while value() answers with a NaN of type 72, the double type. Callers that test the type
    // must know which one they called.
    EXPECT_TRUE(std::isnan(cursor.value().toDouble())); // no data: the NaN double
    EXPECT_EQ(cursor.value().type(), 72u);
    // Ten samples at 1000 us cover the times 0 to 9999. 9500 still belongs to sample 9, which has
    // no successor to interpolate towards, so its own value 81 is the answer; 10000 is the first
    // time without data.
    EXPECT_EQ(cursor.valueAt(9500).toDouble(), 81.0); // after the last sample: its value
}

TEST(SampleCursor, BeforeTheFirstStoredTimeIsNaN)
{
    // The first stored time is 5000, not 0, and that is what makes the cursor put a no-data sample
    // at time 0 in front of the stored ones.
    Fixture f({ 10, 20, 30 }, -1, { 5000, 6000, 8000 });
    SampleCursor cursor(f.channel.get());
    EXPECT_TRUE(cursor.hasLeadingSample());
    // Three stored samples and the leading one. All indexes move up by one with it: index 0 is the
    // leading sample, and index 3 is the value 30 at 8000.
    EXPECT_EQ(cursor.sampleCount(), 4u);
    EXPECT_TRUE(std::isnan(cursor.valueAt(0).toDouble()));
    EXPECT_TRUE(std::isnan(cursor.valueAt(2500).toDouble())); // between NaN and 10
    EXPECT_EQ(cursor.valueAt(5000).toDouble(), 10.0);
    EXPECT_EQ(cursor.valueAt(5500).toDouble(), 15.0);
    EXPECT_EQ(cursor.valueAt(7000).toDouble(), 25.0);
    // With stored times there is no period that would end the last sample, so 9000 still gives 30,
    // where a fixed-rate channel stops one period after its last sample.
    EXPECT_EQ(cursor.valueAt(9000).toDouble(), 30.0); // the last sample, no further one
    EXPECT_EQ(cursor.indexOfTime(100), 0u);
    // The times as the cursor counts them are 0, 5000, 6000, 8000, so the last one at or before
    // 6500 has index 2.
    EXPECT_EQ(cursor.indexOfTime(6500), 2u);
    EXPECT_EQ(cursor.timeOfIndex(0), 0);
    EXPECT_EQ(cursor.timeOfIndex(3), 8000);
    EXPECT_EQ(cursor.rateHz(), 0.0);

    // Re-targeted to a fixed-rate channel the leading sample goes.
    Fixture fixed(squares(3));
    // The same cursor object goes on with another channel. The leading sample has to be worked out
    // again for it; left over from the old channel it would shift index 0 off the first real
    // sample.
    cursor.setChannel(fixed.channel.get());
    EXPECT_FALSE(cursor.hasLeadingSample());
    EXPECT_TRUE(cursor.seekIndex(0));
    EXPECT_EQ(cursor.value().toDouble(), 0.0);
    EXPECT_EQ(cursor.time(), 0);
}

TEST(SampleCursor, StoredTimesAreFoundInsideTheHeldBlock)
{
    Fixture f({ 1, 2, 3, 4, 5 }, -1, { 0, 1000, 3000, 7000, 7500 });
    SampleCursor cursor(f.channel.get());
    // The first stored time is 0, so indexes match the positions in the list and the table below
    // needs no shift.
    ASSERT_FALSE(cursor.hasLeadingSample());
    // Gives the cursor a block and a position first, so the searches that follow start from held
    // data and not from an empty cursor.
    ASSERT_TRUE(cursor.seekIndex(1));
    // The times jump back and forth on purpose. 2000 lies between the samples at 1000 and 3000 and
    // takes the earlier one, index 1; 7499 is one microsecond short of 7500 and stays on index 3.
    const struct
    {
        std::int64_t time;
        std::uint64_t index;
    } cases[] = { { 7500, 4 }, { 0, 0 }, { 3000, 2 }, { 2000, 1 }, { 7499, 3 }, { 1000, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        ASSERT_TRUE(cursor.seekTime(c.time));
        EXPECT_EQ(cursor.index(), c.index);
        // Sample i has the value i + 1, so the value confirms that the data read belongs to the
        // index reported.
        EXPECT_EQ(cursor.value().toDouble(), double(c.index + 1));
    }
}

TEST(SampleCursor, EqualTimesTakeTheLaterSample)
{
    // Samples 1 and 2 share the time 1000. The interval between them has no length, so no time may
    // ever be interpolated inside it.
    Fixture f({ 1, 2, 3, 5 }, -1, { 0, 1000, 1000, 2000 });
    SampleCursor cursor(f.channel.get());
    // At 1000 the last sample at or before is the second of the equal pair; the next is at 2000.
    EXPECT_EQ(cursor.valueAt(1500).toDouble(), 4.0);
    // From below, the interval ends at the first sample of the pair: (1 + 2) / 2 = 1.5. From above
    // it starts at the second: (3 + 5) / 2 = 4.
    EXPECT_EQ(cursor.valueAt(500).toDouble(), 1.5);
}

/// A computed channel without samples whose time base a test changes; its stored times are 100 us apart.
class ComputedChannel : public zdm::LogChannel
{
public:
    // Starts with a period of 1000 us and without a source; the tests publish another descriptor
    // later.
    ComputedChannel()
        : LogChannel(infoOf(1000), nullptr)
    {
    }
    // Builds a fresh descriptor per call, so a test can publish one with another period without
    // touching the descriptor a cursor already holds. Type 72 with 8 bytes is a double.
    static zdm::LogChannelInfoConstPtr infoOf(std::int64_t period)
    {
        zdm::LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = "computed";
        info->format.typeCode = 72;
        info->format.size = 8;
        info->ownTimeBase = { period, -2 };
        info->sampleCount = 10;
        info->setFlag(LogChannelInfo::FlagMath, true);
        return info;
    }
    // Delivers nothing and leaves the next index at the start of the block. Rates, indexes and
    // times can thus be tested without any sample being read.
    std::uint64_t readBlock(zdm::SampleBlock& block, std::uint64_t& nextIndex) override
    {
        nextIndex = block.startIndex;
        return 0;
    }
    // 100 us per sample differs from the periods in the descriptors on purpose: for 2500 this
    // gives index 25, where a period of 2000 would give 1. The result shows whether the cursor
    // asked the channel or calculated from the period.
    bool indexAtTime(std::int64_t time, std::uint64_t& index) override
    {
        index = std::uint64_t(time / 100);
        return true;
    }
    // The reverse of indexAtTime with the same 100 us: index 3 is at 300, against 6000 from a
    // period of 2000.
    std::int64_t timeAtIndex(std::uint64_t index) override { return std::int64_t(index) * 100; }
    bool hasData() override { return true; }
    bool onChannelChanged(zdm::LogChannel*) override { return false; }
    std::int64_t endTime() override { return 1000; }
    bool auxiliaryRange(std::int64_t&, std::int64_t&) override { return false; }
    bool isComputed() override { return true; }
};

TEST(SampleCursor, AComputedChannelsNewTimeBaseGivesRateIndexesAndTimes)
{
    // With a positive period the cursor calculates: 1000000 / 2000 = 500 Hz, 2500 / 2000 = 1, 3 *
    // 2000 = 6000. With 0 and -1 the rate is 0 and the channel's own functions answer. With -2 and
    // -3 there is no index for a time, and index 3 is given the time 0; the rate tells the two
    // apart, -1 against 0.
    const struct
    {
        std::int64_t period;
        double rate;
        std::uint64_t indexAt2500;
        std::int64_t timeOf3;
    } cases[] = {
        { 2000, 500.0, 1, 6000 },
        { 0, 0.0, 25, 300 },
        { -1, 0.0, 25, 300 },
        { -2, -1.0, SampleCursor::kNoIndex, 0 },
        { -3, 0.0, SampleCursor::kNoIndex, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        vork::RCPtr<ComputedChannel> channel(new ComputedChannel);
        SampleCursor cursor(channel.get());
        // Makes the cursor use the first descriptor before the new one is published, so that the
        // checks below show a change being taken up and not a first look.
        ASSERT_EQ(cursor.rateHz(), 1000.0);
        {
            // The lock covers the publishing and ends with this scope, before the cursor is asked
            // again. The cursor is not told of the change; its next calls have to notice it.
            zdm::LogChannelLock guard(*channel);
            channel->setInfo(ComputedChannel::infoOf(c.period));
        }
        EXPECT_EQ(cursor.rateHz(), c.rate);
        EXPECT_EQ(cursor.indexOfTime(2500), c.indexAt2500);
        EXPECT_EQ(cursor.timeOfIndex(3), c.timeOf3);
    }
}

/// A computed channel whose samples are 42, 43, ...: what a constant math result publishes, one
/// sample with the time base -3, after a first descriptor of 10 samples at 1 ms.
class ComputedChannelWithSamples : public ComputedChannel
{
public:
    // Fills a block from its start index up to the number of samples asked for or the end of the
    // channel, and returns how many it delivered. With one sample, a block at 0 gets 42 and a next
    // index of 1, and a block at 1 gets nothing.
    std::uint64_t readBlock(zdm::SampleBlock& block, std::uint64_t& nextIndex) override
    {
        // Read from the current descriptor at each call, so the ten samples become one as soon as
        // the constant's descriptor is published.
        const auto count = std::uint64_t(info()->sampleCount);
        std::uint64_t j = 0;
        for (std::uint64_t i = block.startIndex; j < block.count && i < count; ++i, ++j) {
            const double v = 42.0 + double(i);
            // The block may carry room for numbers, for raw bytes or for both, and either room may
            // be smaller than the count. Each is checked by itself, so nothing is written past its
            // end.
            if (j < block.values.size())
                block.values[j] = Number::fromDouble(v);
            // The bytes are copied and not assigned through a double pointer, because a byte
            // buffer promises no alignment for doubles. The test on j + 1 makes sure that the
            // whole of the eight bytes fits.
            if ((j + 1) * 8 <= block.rawBytes.size())
                std::memcpy(block.rawBytes.data() + j * 8, &v, 8);
        }
        nextIndex = block.startIndex + j;
        return j;
    }
};

TEST(SampleCursor, AComputedChannelOfOneConstantValueStandsOnItAtTimeZeroOnly)
{
    vork::RCPtr<ComputedChannelWithSamples> channel(new ComputedChannelWithSamples);
    SampleCursor cursor(channel.get());
    // Asking for the period makes the cursor take the first descriptor, of ten samples, before it
    // is replaced.
    ASSERT_EQ(cursor.period(), 1000);
    {
        zdm::LogChannelLock guard(*channel);
        // infoOf hands out a descriptor to const, so a deep copy is made to set the sample count
        // on; the copy is then published.
        zdm::LogChannelInfoPtr constant = ComputedChannel::infoOf(-3)->cloneDeep();
        constant->setSampleCount(1);
        channel->setInfo(constant);
    }
    const struct
    {
        std::int64_t time;
        bool found;
    } cases[] = { { 5000, false }, { 0, true }, { 100, false }, { -1, false }, { 0, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // A seek succeeds at time 0 and nowhere else. The time 0 comes a second time after three
        // misses, to show that a failed seek does not spoil a later good one.
        EXPECT_EQ(cursor.seekTime(c.time), c.found);
        // Unlike on a fixed-rate channel, a failed seek here leaves the cursor standing on the one
        // sample, so index and value are the same whether or not the time was found.
        EXPECT_EQ(cursor.index(), 0u);
        EXPECT_EQ(cursor.value().toDouble(), 42.0);
        // The one value answers at every time all the same.
        EXPECT_EQ(cursor.valueAt(c.time).toDouble(), 42.0);
    }
    EXPECT_EQ(cursor.period(), -3);
    EXPECT_EQ(cursor.sampleCount(), 1u);
}

TEST(SampleCursor, RateIndexAndTime)
{
    Fixture f(squares(10));
    SampleCursor cursor(f.channel.get());
    EXPECT_EQ(cursor.rateHz(), 1000.0);
    EXPECT_EQ(cursor.timeOfIndex(5), 5000);
    // The division by the period rounds down: 5999 is still in the interval of sample 5, and 6000
    // would be the first time of sample 6.
    EXPECT_EQ(cursor.indexOfTime(5999), 5u);
    EXPECT_EQ(cursor.period(), 1000);
    EXPECT_EQ(cursor.interpolationMode(), LogChannelInfo::InterpolationLinear);
    // The override is kept in the cursor and goes before the mode of the channel, which stays
    // linear; other cursors on the channel are not affected.
    cursor.setInterpolationOverride(LogChannelInfo::InterpolationHold);
    EXPECT_EQ(cursor.interpolationMode(), LogChannelInfo::InterpolationHold);
    EXPECT_EQ(cursor.valueAt(2500).toDouble(), 4.0);
}

TEST(SampleCursor, TwoBlockCache)
{
    Fixture f(squares(100));
    // Blocks of ten samples, so that every jump below can be followed by hand.
    SampleCursor cursor(f.channel.get(), 10);
    ASSERT_TRUE(cursor.seekIndex(25));
    // Without a block to go by, the read starts at the index asked for, not at a multiple of the
    // block size: the block is [25, 35).
    EXPECT_EQ(cursor.currentBlock().startIndex, 25u);
    EXPECT_EQ(cursor.value().toDouble(), 625.0);
    // Just before the block: the block before is read and the current one kept.
    ASSERT_TRUE(cursor.seekIndex(24));
    EXPECT_EQ(cursor.currentBlock().startIndex, 15u);
    EXPECT_EQ(cursor.value().toDouble(), 576.0);
    // Back into the first block: the windows swap without a read.
    ASSERT_TRUE(cursor.seekIndex(30));
    EXPECT_EQ(cursor.currentBlock().startIndex, 25u);
    EXPECT_EQ(cursor.value().toDouble(), 900.0);
    // Far away: a block starting there.
    ASSERT_TRUE(cursor.seekIndex(95));
    EXPECT_EQ(cursor.currentBlock().startIndex, 95u);
    // The count is what was delivered, not the block size. Code that walks a block has to go by
    // this count, or it would run into samples that were never read.
    EXPECT_EQ(cursor.currentBlock().count, 5u); // only five are left
    // Index 100 equals the sample count and is the first one that does not exist.
    EXPECT_FALSE(cursor.seekIndex(100));
    EXPECT_FALSE(cursor.seekIndex(SampleCursor::kNoIndex));
    // Follows two failed seeks: seekLast needs no valid position to start from.
    EXPECT_TRUE(cursor.seekLast());
    EXPECT_EQ(cursor.index(), 99u);
}

/// A null channel that counts its block reads.
class CountingChannel : public zdm::NullChannel
{
public:
    using NullChannel::NullChannel;
    // Counts calls and leaves the reading to the base class, so the number grows by one for each
    // request that reaches the channel and not for those answered from held blocks.
    std::uint64_t readBlock(zdm::SampleBlock& block, std::uint64_t& next) override
    {
        ++reads;
        return NullChannel::readBlock(block, next);
    }
    int reads = 0;
};

TEST(SampleCursor, BackAndForthOverABoundaryReadsOnce)
{
    // The descriptor gives just what the cursor needs to read: a rate, a number of samples and a
    // value type with its size.
    zdm::LogChannelInfoPtr info = LogChannelInfo::create();
    info->ownTimeBase = { 1000, -2 };
    info->sampleCount = 100;
    info->format.typeCode = 72;
    info->format.size = 8;
    vork::RCPtr<CountingChannel> channel(new CountingChannel(info));
    SampleCursor cursor(channel.get(), 10);
    struct Step
    {
        std::uint64_t index;
        // The total number of block reads after this step, not the reads of the step alone. A step
        // that repeats the number before it was answered from one of the two held blocks.
        int reads;
    };
    // Blocks: [5, 15); [15, 25) with [5, 15) kept; [3, 13) with [15, 25) kept; [13, 23) with [3, 13)
    // kept; the block before [3, 13) is [0, 10).
    const Step steps[] = { { 5, 1 }, { 14, 1 }, { 15, 2 }, { 14, 2 }, { 16, 2 }, { 3, 3 }, { 20, 3 },
        { 12, 3 }, { 13, 4 }, { 4, 4 }, { 2, 5 }, { 9, 5 }, { 11, 5 } };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.index);
        EXPECT_TRUE(cursor.seekIndex(s.index));
        EXPECT_EQ(cursor.index(), s.index);
        // The step to 13 is the telling one: the blocks held are [3, 13) and [15, 25), so 13 needs
        // a read, and the block it replaces must be the one not in use. The step back to 4 then
        // costs nothing.
        EXPECT_EQ(channel->reads, s.reads);
    }
}

TEST(SampleCursor, AdvanceAndNextWindow)
{
    Fixture f(squares(100));
    SampleCursor cursor(f.channel.get(), 10);
    // The block is [5, 15), so from index 8, where the first advance ends, seven samples are left
    // up to the end of the block.
    ASSERT_TRUE(cursor.seekIndex(5));
    cursor.advance(3);
    EXPECT_EQ(cursor.index(), 8u);
    cursor.advance(0);
    EXPECT_EQ(cursor.index(), 8u);
    // Past the window by more than is left: the extra samples are skipped in the new start.
    cursor.advance(7);
    EXPECT_EQ(cursor.currentBlock().startIndex, 15u);
    EXPECT_EQ(cursor.index(), 15u);
    // Goes on at the end of the current block: [15, 25) is followed by a block starting at 25, and
    // the cursor stands on its first sample.
    EXPECT_TRUE(cursor.nextWindow());
    EXPECT_EQ(cursor.index(), 25u);
    EXPECT_EQ(cursor.rewind(), 0u);
    EXPECT_EQ(cursor.index(), 0u);
    // Clearing returns 0 like rewind but leaves the cursor without a position. The next window is
    // counted from the current block, so there is none to go to afterwards.
    EXPECT_EQ(cursor.clear(), 0u);
    EXPECT_FALSE(cursor.onData());
    EXPECT_FALSE(cursor.nextWindow());
}

TEST(SampleCursor, SingleSampleChannelAnswersWithSampleZero)
{
    Fixture f({ 42 });
    SampleCursor cursor(f.channel.get());
    // An index past the end would fail on a longer channel. With one sample the seek succeeds and
    // the position becomes 0, not 7.
    EXPECT_TRUE(cursor.seekIndex(7));
    EXPECT_EQ(cursor.index(), 0u);
    EXPECT_EQ(cursor.valueAt(0).toDouble(), 42.0);
    // A period of 1000 us would end the data before this time; a single sample counts as a
    // constant and has no such end.
    EXPECT_EQ(cursor.valueAt(5000).toDouble(), 42.0);
}

TEST(SampleCursor, ASingleSampleWithoutAPeriodIsFoundAgainInItsBlock)
{
    zdm::LogChannelInfoPtr info = LogChannelInfo::create();
    info->ownTimeBase = { 0, -2 };
    info->sampleCount = 1;
    info->format.typeCode = 72;
    info->format.size = 8;
    vork::RCPtr<zdm::NullChannel> channel(new zdm::NullChannel(info));
    SampleCursor cursor(channel.get());
    // Each time is asked for twice. The first seek may have to read the block, the second finds
    // the sample in the block already held. With a period of 0 neither may divide by it.
    for (const std::int64_t t : { 0, 0, 5000, 5000 }) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(cursor.seekTime(t));
        EXPECT_EQ(cursor.index(), 0u);
    }
}

TEST(SampleCursor, RealReadsOfRunsAcrossBlocks)
{
    std::vector<double> values;
    for (int i = 0; i < 50; ++i)
        values.push_back(i * 1.5 - 7);
    // The values are multiples of 0.5, which doubles hold exactly, also after a gain of 2 and an
    // offset of 1. That is why the comparisons below can ask for equality.
    Fixture f(values);
    struct Case
    {
        // n is the number asked for and got the number expected. Of ten samples from index 45 five
        // exist; a run starting at 50 or asking for none delivers nothing.
        std::uint64_t index, n;
        std::uint64_t got;
    } cases[] = { { 0, 50, 50 }, { 10, 7, 7 }, { 45, 10, 5 }, { 49, 1, 1 }, { 50, 3, 0 }, { 3, 0, 0 } };
    // A block of one sample makes a run cross a block end at each step; 256 holds the whole
    // channel at once; 3 and 16 make runs start and end inside blocks.
    for (std::uint64_t blockSize : { 1u, 3u, 16u, 256u }) {
        for (const bool scaled : { false, true }) {
            // One cursor serves all the cases, so each run starts from wherever the one before
            // left it.
            SampleCursor cursor(f.channel.get(), blockSize);
            if (scaled)
                cursor.setGain(2.0, 1.0);
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "block " << blockSize << " scaled " << scaled << " from "
                                                << c.index << " n " << c.n);
                double out[64];
                // A mark that no sample or scaled sample equals. The slot after the last one read
                // must still hold it, which catches a write past the end of the run.
                std::fill(std::begin(out), std::end(out), 1e300);
                ASSERT_EQ(cursor.readReals(c.index, out, c.n), c.got);
                for (std::uint64_t k = 0; k < c.got; ++k) {
                    const double v = values[c.index + k];
                    ASSERT_EQ(out[k], scaled ? 2 * v + 1 : v) << k;
                }
                EXPECT_EQ(out[c.got], 1e300) << "nothing past the samples read";
                // The position is compared for complete runs. A run cut short by the end of the
                // channel, or an empty one, is left out of this check.
                if (c.got > 0 && c.got == c.n) {
                    EXPECT_EQ(cursor.index(), c.index + c.got - 1) << "stands on the last one read";
                }
            }
        }
    }
    // Unbuffered: blocks of one sample.
    SampleCursor unbuffered;
    unbuffered.setChannelUnbuffered(f.channel.get());
    // The unbuffered form is the ordinary cursor with a block of one sample, so the run of four
    // below is put together from several blocks.
    EXPECT_EQ(unbuffered.blockSize(), 1u);
    double out[4] = {};
    ASSERT_EQ(unbuffered.readReals(20, out, 4), 4u);
    EXPECT_EQ(out[3], values[23]);

    // A single sample answers every index.
    Fixture single({ 42 });
    SampleCursor one(single.channel.get());
    // The run starts at index 3, which a channel of one sample answers with sample 0; the count
    // returned is the full four.
    ASSERT_EQ(one.readReals(3, out, 4), 4u);
    EXPECT_EQ(out[0], 42.0);
    EXPECT_EQ(out[3], 42.0);
}

TEST(SampleCursor, NumberReadsOfRunsAreTheValuesOfEachIndex)
{
    // 40 samples of 16-bit integers, and a channel of one: every run read as numbers is what standing
    // on each index answers, in type and bits, through gain and offset or not, across blocks, and
    // the cursor stands where those seeks leave it.
    auto source = vork::RCPtr<zdm::MemoryLogDataSource>(new zdm::MemoryLogDataSource);
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 40; ++i) {
        // Values from -100 to 110, so both signs occur. They are stored low byte first: sample 1
        // is 97 - 100 = -3, or 0xFFFD, stored as FD FF.
        const auto v = std::uint16_t(std::int16_t(i * 97 % 211 - 100));
        bytes.push_back(std::uint8_t(v & 0xFF));
        bytes.push_back(std::uint8_t(v >> 8));
    }
    std::vector<std::int64_t> stamps;
    // Uneven distances from the square of i, and a jump of 90000 us after sample 20: sample 20 is
    // at 14400 and sample 21 at 105141. A time taken from a period would be wrong almost
    // everywhere. The first stamp is 0, so there is no leading sample.
    for (int i = 0; i < 40; ++i)
        stamps.push_back(i * 700 + (i > 20 ? 90000 : 0) + i * i);
    for (const char* name : { "i16", "one", "stamped" }) {
        zdm::LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = name;
        info->format.typeCode = 130;
        info->format.size = 2;
        const bool stamped = std::string(name) == "stamped";
        info->ownTimeBase = { stamped ? -1 : 1000, -2 };
        // The channel named "one" gets the first two bytes, a single sample; the stamped one gets
        // the same bytes as "i16" and a list of times besides.
        source->addData(info,
            std::string(name) == "one" ? std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 2) : bytes,
            stamped ? stamps : std::vector<std::int64_t> {});
    }
    ASSERT_TRUE(source->open("memory", nullptr));
    struct Case
    {
        std::uint64_t index, n;
    } cases[] = { { 0, 40 }, { 10, 7 }, { 35, 10 }, { 39, 1 }, { 40, 3 }, { 3, 0 }, { 15, 20 } };
    for (const char* name : { "i16", "one", "stamped" })
        for (std::uint64_t blockSize : { 1u, 3u, 16u, 256u })
            for (const bool scaled : { false, true }) {
                zdm::LogChannel* channel = source->findChannel(vork::String(name)).get();
                // The first cursor reads runs, the second seeks each index by itself and supplies
                // the expectations. Both get the same block size and gain, so a difference comes
                // from the way of reading.
                SampleCursor read(channel, blockSize), stepped(channel, blockSize);
                if (scaled) {
                    read.setGain(0.5, -3.0);
                    stepped.setGain(0.5, -3.0);
                }
                for (const Case& c : cases) {
                    SCOPED_TRACE(testing::Message()
                        << name << " block " << blockSize << " scaled " << scaled << " from " << c.index << " n " << c.n);
                    vork::Number out[64];
                    const std::uint64_t got = read.readValues(c.index, out, c.n);
                    std::uint64_t expected = 0;
                    // Stops at the first index that cannot be reached, which makes the number of
                    // good seeks the expected length of the run. From index 35 that is five of
                    // ten; on the channel of one sample no seek fails and it is the full n.
                    for (std::uint64_t k = 0; k < c.n; ++k) {
                        if (!stepped.seekIndex(c.index + k))
                            break;
                        ASSERT_EQ(out[k].type(), stepped.value().type()) << k;
                        // Compares the stored bits of the number. With the type checked first,
                        // this leaves no room for a rounding difference or for an integer that
                        // became a double on the way.
                        ASSERT_EQ(out[k].payload(), stepped.value().payload()) << k;
                        ++expected;
                    }
                    ASSERT_EQ(got, expected);
                    // Checked after short runs too: reading off the end must leave the run cursor
                    // in the state that the failing seek leaves the other one in.
                    EXPECT_EQ(read.onData(), stepped.onData());
                    EXPECT_EQ(read.index(), stepped.index());
                    // as reals with their times
                    double reals[64];
                    std::int64_t times[64];
                    // Starts from the same index again, now with the cursor standing at the end of
                    // the number read, and must deliver the same count.
                    ASSERT_EQ(read.readSamples(c.index, reals, times, c.n), expected);
                    for (std::uint64_t k = 0; k < expected; ++k) {
                        ASSERT_TRUE(stepped.seekIndex(c.index + k));
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(reals[k]),
                            std::bit_cast<std::uint64_t>(zdm::detail::asDouble(stepped.value())))
                            << k;
                        ASSERT_EQ(times[k], stepped.time()) << k;
                    }
                    // A run that ended early is left out: the second cursor went through the good
                    // indexes again here and did not repeat the failing seek.
                    if (expected > 0 && expected == c.n)
                        EXPECT_EQ(read.index(), stepped.index());
                }
            }
    source->close();
}

TEST(SampleCursor, GainOffsetAndRawValue)
{
    auto source = vork::RCPtr<zdm::MemoryLogDataSource>(new zdm::MemoryLogDataSource);
    zdm::LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = "i16";
    info->format.typeCode = 130;
    info->format.size = 2;
    info->ownTimeBase = { 1000, -2 };
    info->interpolation = LogChannelInfo::InterpolationLinear;
    source->addData(info, { 0xFE, 0xFF, 0x0A, 0x00 }); // -2, 10
    ASSERT_TRUE(source->open("memory", nullptr));
    SampleCursor cursor(source->findChannel(vork::String("i16")).get());
    ASSERT_TRUE(cursor.seekIndex(0));
    // Without a gain the value keeps the type of the channel, 130 here, and is not turned into a
    // double.
    EXPECT_EQ(cursor.value().type(), 130u);
    EXPECT_EQ(cursor.value().toInt64(), -2);
    EXPECT_EQ(cursor.rawValue().toInt64(), -2);
    // The raw value is the same integer in another type, 136, so code that looks at the type must
    // not expect that of the channel.
    EXPECT_EQ(cursor.rawValue().type(), 136u);
    // Between integers the interpolated value need not keep their type; it is compared as a
    // double: (-2 + 10) / 2 = 4.
    EXPECT_EQ(cursor.valueAt(500).toDouble(), 4.0);
    cursor.setGain(2.0, 1.0);
    ASSERT_TRUE(cursor.seekIndex(1));
    // Once a gain is set the value is a double, 10 * 2 + 1 = 21, whatever the channel stores.
    EXPECT_EQ(cursor.value().type(), 72u);
    EXPECT_EQ(cursor.value().toDouble(), 21.0);
    source->close();
}

TEST(SampleCursor, NoChannelStandsOnNoData)
{
    // A cursor may exist without a channel. Each call has to cope with that: seeks fail, values
    // are the empty number, the sample count is 0.
    SampleCursor cursor;
    EXPECT_FALSE(cursor.seekTime(0));
    EXPECT_FALSE(cursor.seekIndex(0));
    EXPECT_EQ(cursor.valueAt(0).type(), 0u);
    EXPECT_EQ(cursor.rawValue().type(), 0u);
    EXPECT_EQ(cursor.sampleCount(), 0u);
}

TEST(SampleCursor, RefreshFollowsAPublishedDescriptor)
{
    Fixture f(squares(10));
    SampleCursor cursor(f.channel.get());
    EXPECT_EQ(cursor.interpolationMode(), LogChannelInfo::InterpolationLinear);
    {
        zdm::LogChannelLock guard(*f.channel);
        // The descriptor in use is not changed in place: a deep copy is changed and then published
        // as a whole under the lock.
        zdm::LogChannelInfoPtr copy = f.channel->info()->cloneDeep();
        copy->interpolation = LogChannelInfo::InterpolationHold;
        f.channel->setInfo(copy);
    }
    // The read comes first on purpose: it has to notice the new descriptor by itself, with no
    // other call on the cursor in between.
    EXPECT_EQ(cursor.valueAt(2500).toDouble(), 4.0);
    EXPECT_EQ(cursor.interpolationMode(), LogChannelInfo::InterpolationHold);

    // Stored times from 5 ms: the leading sample still counts after a new descriptor.
    Fixture late({ 10, 20, 30 }, -1, { 5000, 6000, 8000 });
    SampleCursor leading(late.channel.get());
    ASSERT_EQ(leading.sampleCount(), 4u);
    {
        zdm::LogChannelLock guard(*late.channel);
        // Publishes an equal copy. Nothing in it differs, yet the cursor works out its state
        // again, and the leading sample, which comes from the stored times and not from the
        // descriptor, must not get lost.
        late.channel->setInfo(late.channel->info()->cloneDeep());
    }
    EXPECT_EQ(leading.valueAt(5500).toDouble(), 15.0);
    EXPECT_EQ(leading.sampleCount(), 4u);
    // With the leading sample still counted, index 3 is the third stored sample; without it the
    // same index would lie past the end.
    EXPECT_TRUE(leading.seekIndex(3));
    EXPECT_EQ(leading.value().toDouble(), 30.0);
}

TEST(SampleCursor, AOneSampleChannelWithStoredTimesKeepsItsLeadingSampleOverARefresh)
{
    // One sample at 5 ms: index 0 is the leading no-data sample at 0, index 1 the sample; the same
    // answers before and after a descriptor is published again.
    Fixture f({ 10 }, -1, { 5000 });
    SampleCursor cursor(f.channel.get());
    const struct
    {
        std::int64_t time;
        double value; // NaN: no data
        // At 2500 the time lies between the leading sample and the real one, so the value is NaN,
        // but the cursor stands on the later end, index 1.
        std::uint64_t index;
    } cases[] = { { 0, NAN, 0 }, { 2500, NAN, 1 }, { 5000, 10, 1 }, { 7000, 10, 1 } };
    // The same cursor runs through the table twice, the second time after a descriptor was
    // published. One stored sample plus the leading one makes two, so the rule that a single
    // sample answers at any time must not apply here.
    for (const bool republished : { false, true }) {
        if (republished) {
            zdm::LogChannelLock guard(*f.channel);
            f.channel->setInfo(f.channel->info()->cloneDeep());
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "republished " << republished << ", time " << c.time);
            const double v = cursor.valueAt(c.time).toDouble();
            if (std::isnan(c.value))
                EXPECT_TRUE(std::isnan(v)) << v;
            else
                EXPECT_EQ(v, c.value);
            EXPECT_EQ(cursor.index(), c.index);
            // Two in both rounds. A refresh that took the count from the descriptor alone would
            // give one.
            EXPECT_EQ(cursor.sampleCount(), 2u);
        }
    }
}

TEST(SampleCursor, AChannelWithoutAValueTypeHasNoData)
{
    // No stored type and no delivery as doubles: nothing to read. Either one gives data.
    const struct
    {
        std::uint32_t typeCode;
        bool asDoubles;
        bool data;
    } cases[] = { { 0, false, false }, { 72, false, true }, { 0, true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.typeCode << ", as doubles " << c.asDoubles);
        zdm::LogChannelInfoPtr info = LogChannelInfo::create();
        info->ownTimeBase = { 1000, -2 };
        info->sampleCount = 10;
        info->format.typeCode = c.typeCode;
        info->format.size = c.typeCode == 0 ? 0 : 8;
        // With this flag the channel promises doubles, which makes it readable even though its
        // type code is 0 and its sample size 0.
        info->setFlag(LogChannelInfo::FlagDoubleValues, c.asDoubles);
        vork::RCPtr<zdm::NullChannel> channel(new zdm::NullChannel(info));
        SampleCursor cursor(channel.get());
        EXPECT_EQ(cursor.seekIndex(3), c.data);
        EXPECT_EQ(cursor.onData(), c.data);
        // The channel claims ten samples, but without a value type none can be read, so the
        // position is "no index" and not 3.
        EXPECT_EQ(cursor.index(), c.data ? 3u : SampleCursor::kNoIndex);
        EXPECT_EQ(cursor.seekTime(2500), c.data);
        EXPECT_EQ(cursor.index(), c.data ? 2u : SampleCursor::kNoIndex);
    }
}

TEST(SampleCursor, ReadingOnOverABlockEndReadsTheBlockAgainFromTheIntervalsFirstSample)
{
    // Blocks of 16 samples: the interval of the time, when it reaches past the block, is read again
    // from its first sample, from the one before for cubic; an interval inside the block reads nothing.
    const struct
    {
        const char* name;
        std::int32_t mode;
        std::int64_t time;
        // The index at which the current block must start after the read. 0 means that the first
        // block, [0, 16), was enough.
        std::uint64_t start;
    } cases[] = {
        { "hold over the end", 0, 15500, 15 },
        { "linear over the end", 1, 15500, 15 },
        { "cosine over the end", 2, 15500, 15 },
        { "cubic over the end", 3, 15500, 14 },
        { "cubic, the next sample the block's last", 3, 14500, 13 },
        { "linear inside", 1, 14500, 0 },
        { "cubic inside", 3, 13500, 0 },
        { "on the block's last sample", 1, 15000, 0 },
    };
    // At 15500 linear needs samples 15 and 16, and 16 is outside [0, 16), so the block starts at
    // 15. Cubic needs 14 to 17 and starts at 14. At 14500 cubic needs 13 to 16 and starts at 13,
    // while at 13500 its samples 12 to 15 are all held.
    Fixture f(squares(40));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SampleCursor cursor(f.channel.get(), 16);
        cursor.setInterpolationOverride(c.mode);
        // Goes straight to the time without an earlier block and gives the value and position that
        // the cursor reading on must match.
        SampleCursor fresh(f.channel.get(), 16);
        fresh.setInterpolationOverride(c.mode);
        // Puts [0, 16) into the cursor, the block that the time in the table either stays inside
        // or reaches over.
        ASSERT_EQ(cursor.valueAt(0).toDouble(), 0.0);
        ASSERT_EQ(cursor.currentBlock().startIndex, 0u);
        const Number v = cursor.valueAt(c.time);
        EXPECT_EQ(cursor.currentBlock().startIndex, c.start);
        EXPECT_EQ(v.payload(), fresh.valueAt(c.time).payload());
        EXPECT_EQ(cursor.index(), fresh.index());
    }
}

TEST(SampleCursor, SwapExchangesEverything)
{
    Fixture a(squares(10));
    Fixture b({ 7, 8 }, 500);
    SampleCursor x(a.channel.get());
    SampleCursor y(b.channel.get());
    ASSERT_TRUE(x.seekIndex(3));
    x.swap(y);
    EXPECT_EQ(x.channel(), b.channel.get());
    EXPECT_EQ(y.channel(), a.channel.get());
    // The position and the data read go along with the channel: sample 3 of the squares is 9, and
    // it is answered now by the cursor that never did a seek.
    EXPECT_EQ(y.value().toDouble(), 9.0);
    EXPECT_EQ(x.period(), 500);
    // 250 is halfway in a period of 500, so 7 and 8 give 7.5. With the old period of 1000 left
    // behind it would be a quarter, 7.25.
    EXPECT_EQ(x.valueAt(250).toDouble(), 7.5);
}

TEST(SampleCursor, ScanForwardAndBackwardReadsEverySample)
{
    Fixture f(squares(1000));
    SampleCursor cursor(f.channel.get(), 16);
    for (std::uint64_t i = 0; i < 1000; ++i) {
        ASSERT_TRUE(cursor.seekIndex(i));
        ASSERT_EQ(cursor.value().toDouble(), double(i * i));
    }
    // Counts down with an unsigned index: the test is made before the decrement, so the body runs
    // for 999 down to 0 and the loop ends without using a wrapped value.
    for (std::uint64_t i = 1000; i-- > 0;) {
        ASSERT_TRUE(cursor.seekIndex(i));
        ASSERT_EQ(cursor.value().toDouble(), double(i * i));
    }
    // Steps of 333 us put several reads into each interval at shifting places. The times end
    // before sample 999, so a next sample exists for each of them.
    for (std::int64_t t = 0; t < 999000; t += 333) {
        const double a = double((t / 1000) * (t / 1000));
        const double b = double((t / 1000 + 1) * (t / 1000 + 1));
        const double m = double(t % 1000) / 1000.0;
        ASSERT_NEAR(cursor.valueAt(t).toDouble(), a + (b - a) * m, 1e-9) << t;
    }
}

TEST(SampleCursor, InPlaceInterpolationOfDoublesMatchesNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Besides rising, falling and equal pairs these are the awkward ones: a NaN on either side,
    // zeros of different sign, and very large and very small values.
    const double pairs[][2] = { { 1, 3 }, { 3, 1 }, { -2, -2 }, { 0, 1e30 }, { 5e25, -1 }, { nan, 2 },
        { 2, nan }, { -0.0, 0.0 }, { 1e-300, 3e-300 } };
    for (const auto& p : pairs)
        for (double f : { 0.0, 0.1, 0.5, 0.9999 }) {
            SCOPED_TRACE(std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(f));
            const Number a = Number::fromDouble(p[0]);
            const Number b = Number::fromDouble(p[1]);
            const Number expected = a.interpolate(b, f);
            const Number got = zdm::detail::interpolateNumbers(a, b, f);
            EXPECT_EQ(got.type(), expected.type());
            // A NaN can have many bit patterns, so for NaN it is enough that both results are one;
            // other results must agree to the last bit.
            if (std::isnan(expected.toDouble()))
                EXPECT_TRUE(std::isnan(got.toDouble()));
            else
                EXPECT_EQ(got.payload(), expected.payload());
        }
}

TEST(SampleCursor, FixedRateReadsMatchTheSameSamplesAtStoredTimes)
{
    // The fixed-rate path and the stored-times path answer alike for hold, linear and cosine.
    std::vector<double> values;
    std::vector<std::int64_t> times;
    for (int i = 0; i < 700; ++i) {
        values.push_back(std::sin(i * 0.05) * 10 + (i % 3));
        times.push_back(i * 1000);
    }
    // Cubic is left out because the two paths use different curves. Between the squares 4 and 9 at
    // the midpoint the fixed-rate formula gives 6, and the Hermite curve gives 6.5 + (4 - 6) / 8 =
    // 6.25.
    for (std::int32_t mode : { 0, 1, 2 }) {
        SCOPED_TRACE(mode);
        Fixture fixed(values, 1000, {}, mode);
        Fixture stored(values, -1, times, mode);
        SampleCursor a(fixed.channel.get(), 64);
        SampleCursor b(stored.channel.get(), 64);
        // Jumps in no order, among them the times around the end of the first 64 samples, 63999 to
        // 64500, and those on and just before the last sample at 699000.
        for (std::int64_t t : { 0, 50, 63999, 64000, 64500, 12345, 699000, 698999, 300, 250001 })
            ASSERT_EQ(a.valueAt(t).payload(), b.valueAt(t).payload()) << t;
        for (std::int64_t t = 0; t < 699000; t += 777)
            ASSERT_EQ(a.valueAt(t).payload(), b.valueAt(t).payload()) << t;
    }
}

TEST(SampleCursor, ReadsFollowChangesInsideABlock)
{
    // Samples 0, 1, 4, 9 ...: between 4 and 9 linear gives 6.5, hold 4. Each change comes after
    // reads inside the same block.
    Fixture f(squares(100));
    SampleCursor cursor(f.channel.get());
    EXPECT_EQ(cursor.valueAt(2500).toDouble(), 6.5);
    // The same time a second time, now answered with the interval already at hand; it must not
    // drift or move the position.
    EXPECT_EQ(cursor.valueAt(2500).toDouble(), 6.5);
    EXPECT_EQ(cursor.index(), 3u);
    cursor.setInterpolationOverride(LogChannelInfo::InterpolationHold);
    EXPECT_EQ(cursor.valueAt(2500).toDouble(), 4.0);
    EXPECT_EQ(cursor.valueAt(2600).toDouble(), 4.0);
    cursor.setInterpolationOverride(LogChannelInfo::InterpolationCubic);
    // Through 1, 4, 9, 16 at m = 0.5: a0 = 10, a1 = -13, a2 = 8, ((5 - 13) / 2 + 8) / 2 + 4 = 6.
    EXPECT_EQ(cursor.valueAt(2500).toDouble(), 6.0);
    // Takes the override away again, so the mode of the channel, linear, is back in force.
    cursor.setInterpolationOverride(SampleCursor::kUseChannelMode);
    EXPECT_EQ(cursor.valueAt(2500).toDouble(), 6.5);
    cursor.setGain(2.0, 1.0);
    // Gain and offset apply to the result as to a sample: 2 * 6.5 + 1 = 14.
    EXPECT_EQ(cursor.valueAt(2500).toDouble(), 14.0);
    cursor.setGain(1.0, 0.0);
    EXPECT_EQ(cursor.valueAt(2500).toDouble(), 6.5);
    {
        zdm::LogChannelLock guard(*f.channel);
        zdm::LogChannelInfoPtr copy = f.channel->info()->cloneDeep();
        copy->interpolation = LogChannelInfo::InterpolationHold;
        f.channel->setInfo(copy);
    }
    EXPECT_EQ(cursor.valueAt(2500).toDouble(), 4.0);
    // Leaves the interval and comes back, so the hold mode is also checked on a read that does not
    // repeat the interval before it.
    ASSERT_TRUE(cursor.seekIndex(50));
    EXPECT_EQ(cursor.valueAt(2999).toDouble(), 4.0);
    // Hold answers with sample 2 but leaves the cursor on sample 3, the later end of the interval,
    // just as the interpolating modes do.
    EXPECT_EQ(cursor.index(), 3u);
}

TEST(SampleCursor, RealReadsFollowChangesInsideABlock)
{
    // As ReadsFollowChangesInsideABlock, through realAt, with reads on in time between the changes
    // (10 reads per interval, as the math engine makes them).
    Fixture f(squares(100));
    SampleCursor cursor(f.channel.get());
    // Reads up to 2500 in steps of a tenth of a sample, so the interval between samples 2 and 3 is
    // already in use when the checks begin. The results themselves do not matter here.
    for (std::int64_t t = 0; t <= 2500; t += 100)
        cursor.realAt(t);
    EXPECT_EQ(cursor.realAt(2500), 6.5);
    EXPECT_EQ(cursor.index(), 3u);
    EXPECT_EQ(cursor.realAt(3000), 9.0);
    // Exactly on a sample the cursor stands on that sample, 3; a little later, at 3100, it stands
    // on the end of the next interval, 4. The value there is 9 + 7 * 0.1 = 9.7.
    EXPECT_EQ(cursor.index(), 3u);
    EXPECT_EQ(cursor.realAt(3100), 9.7);
    EXPECT_EQ(cursor.index(), 4u);
    cursor.setInterpolationOverride(LogChannelInfo::InterpolationHold);
    EXPECT_EQ(cursor.realAt(3200), 9.0);
    EXPECT_EQ(cursor.realAt(4100), 16.0);
    cursor.setInterpolationOverride(SampleCursor::kUseChannelMode);
    EXPECT_EQ(cursor.realAt(4500), 20.5);
    cursor.setGain(2.0, 1.0);
    // The interval from 16 to 25 was already in use at 4500, so a step or start value kept from
    // before the gain would show here: 2 * 21.4 + 1 = 43.8.
    EXPECT_EQ(cursor.realAt(4600), 2.0 * (16.0 + 9.0 * 0.6) + 1.0);
    cursor.setGain(1.0, 0.0);
    EXPECT_EQ(cursor.realAt(4600), 16.0 + 9.0 * 0.6);
    {
        zdm::LogChannelLock guard(*f.channel);
        zdm::LogChannelInfoPtr copy = f.channel->info()->cloneDeep();
        copy->interpolation = LogChannelInfo::InterpolationHold;
        f.channel->setInfo(copy);
    }
    // The same interval as the read before: the change is seen at once.
    EXPECT_EQ(cursor.realAt(4700), 16.0);
    EXPECT_EQ(cursor.realAt(5100), 25.0);
    EXPECT_EQ(cursor.index(), 6u);
}

TEST(SampleCursor, ReadsInsideABlockMatchTheFirstReadOfAFreshCursor)
{
    // A fresh cursor answers its first read through the general path; a cursor reading on answers
    // from the block it holds. Both for 16-bit samples and doubles, 0, 3, 6, 2, 5 ... (i * 3 % 7).
    std::vector<std::uint8_t> raw;
    std::vector<double> values;
    for (int i = 0; i < 300; ++i) {
        // The low byte holds the value and the high byte is 0, so the integers equal the doubles
        // in the other list.
        raw.push_back(std::uint8_t(i * 3 % 7));
        raw.push_back(0);
        values.push_back(double(i * 3 % 7));
    }
    for (std::int32_t mode : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(mode);
        vork::RCPtr<zdm::MemoryLogDataSource> source(new zdm::MemoryLogDataSource);
        zdm::LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = "n";
        info->ownTimeBase = { 1000, -2 };
        info->format.typeCode = 2;
        info->format.size = 2;
        info->interpolation = mode;
        source->addData(info, raw);
        ASSERT_TRUE(source->open("memory", nullptr));
        Fixture doubles(values, 1000, {}, mode);
        // The same checks on the integer channel and on the double channel, since the conversion
        // of the stored samples differs between them.
        for (zdm::LogChannel* channel : { source->findChannel(vork::String("n")).get(), doubles.channel.get() }) {
            SampleCursor reading(channel, 64);
            SampleCursor reals(channel, 64);
            for (std::int64_t t = 0; t < 299000; t += 137) {
                // A new cursor for each time keeps the comparison free of any block or interval
                // carried over. It is slow, but it is the reference.
                SampleCursor fresh(channel, 64);
                const Number x = reading.valueAt(t);
                const Number y = fresh.valueAt(t);
                ASSERT_EQ(x.type(), y.type()) << t;
                ASSERT_EQ(x.payload(), y.payload()) << t;
                ASSERT_EQ(reading.index(), fresh.index()) << t;
                // Compared as bits, so realAt may not take a short cut that rounds differently
                // from valueAt.
                ASSERT_EQ(std::bit_cast<std::uint64_t>(reals.realAt(t)),
                    std::bit_cast<std::uint64_t>(zdm::detail::asDouble(y)))
                    << t;
                ASSERT_EQ(reals.index(), fresh.index()) << t;
            }
        }
        source->close();
    }
}

} // namespace

TEST(SampleCursor, ReadingOnAcrossBlockEndsMatchesFreshCursors)
{
    // Reads in time order over block ends (where the cursor reads the block again from the
    // interval's first sample) and back again, for small blocks too: the same values and positions
    // as a fresh cursor, and realAt the same doubles as valueAt.
    std::vector<double> values;
    for (int i = 0; i < 120; ++i)
        values.push_back(double(i * 5 % 11) - 3.5);
    for (std::int32_t mode : { 0, 1, 2, 3 }) {
        Fixture f(values, 1000, {}, mode);
        for (std::uint64_t blockSize : { 1u, 2u, 3u, 4u, 16u, 256u }) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " block " << blockSize);
            SampleCursor reading(f.channel.get(), blockSize);
            SampleCursor reals(f.channel.get(), blockSize);
            std::vector<std::int64_t> times;
            // 120 samples end at 120000, so the last times lie outside the data, and the way back
            // starts from there. The step of 333 down meets other places in the intervals than the
            // step of 250 up.
            for (std::int64_t t = 0; t <= 121000; t += 250)
                times.push_back(t);
            for (std::int64_t t = 121000; t >= 0; t -= 333)
                times.push_back(t);
            for (std::int64_t t : times) {
                // Gets the same block size as the two cursors reading on, down to one sample,
                // where no interval fits into a single block.
                SampleCursor fresh(f.channel.get(), blockSize);
                const Number x = reading.valueAt(t);
                const Number y = fresh.valueAt(t);
                const double r = reals.realAt(t);
                ASSERT_EQ(x.type(), y.type()) << t;
                ASSERT_EQ(x.payload(), y.payload()) << t;
                ASSERT_EQ(reading.index(), fresh.index()) << t;
                ASSERT_EQ(reals.index(), fresh.index()) << t;
                if (std::isnan(zdm::detail::asDouble(y)))
                    ASSERT_TRUE(std::isnan(r)) << t;
                else
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(r), std::bit_cast<std::uint64_t>(zdm::detail::asDouble(y))) << t;
            }
        }
    }
}

namespace {

/// The same double, or both NaN.
bool sameReal(double a, double b)
{
    // Comparing bits tells 0.0 from -0.0, which == would not, while two NaNs of different bits
    // still count as the same. If just one side is NaN the result is false.
    return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

/// A channel for the block-read tests, made afresh for every case so that descriptor changes stay in it.
struct ReadChannel
{
    const char* name;
    /// Fills source (opened) and returns the channel, or nothing for a cursor without a channel.
    zdm::LogChannelPtr (*make)(vork::RCPtr<zdm::MemoryLogDataSource>& source);
};

zdm::LogChannelPtr openOne(vork::RCPtr<zdm::MemoryLogDataSource>& source, const char* name)
{
    // Called after the samples were added, as the channel is looked up in the opened source. The
    // check is non-fatal because a fatal one cannot be used in a function that returns a value.
    EXPECT_TRUE(source->open("memory", nullptr));
    return source->findChannel(vork::String(name));
}

std::vector<double> mixedValues(int n)
{
    // Rising and falling neighbours, repeats, a NaN, values above 1e24 (interpolated scaled down)
    // beside small ones and beside each other, and 1e24 itself.
    std::vector<double> v;
    for (int i = 0; i < n; ++i) {
        // The ordinary values go round in a cycle of eleven from -3.5 to 6.5: 0 gives -3.5, 1
        // gives 1.5, 2 gives 6.5, 3 gives 0.5.
        double x = double(i * 5 % 11) - 3.5;
        // The first match wins, so the NaN goes before the large values. Samples 11 and 12 are
        // both above 1e24 and stand side by side; sample 5 is 3e25 and sample 34, an even one,
        // -3e25, both beside small neighbours.
        if (i % 41 == 17)
            x = std::numeric_limits<double>::quiet_NaN();
        else if (i % 29 == 5)
            x = 3e25 * (i % 2 ? 1 : -1);
        else if (i % 29 == 11)
            x = 2.5e24 + double(i) * 3.3e17;
        else if (i % 29 == 12)
            x = 7.1e24 - double(i) * 1.7e18;
        else if (i % 29 == 20)
            x = 1e24;
        v.push_back(x);
    }
    return v;
}

const ReadChannel kReadChannels[] = {
    { "doubles at a fixed rate",
        [](vork::RCPtr<zdm::MemoryLogDataSource>& s) {
            s->addDoubles("x", 1000, mixedValues(300));
            return openOne(s, "x");
        } },
    { "16-bit integers at a fixed rate",
        [](vork::RCPtr<zdm::MemoryLogDataSource>& s) {
            std::vector<std::uint8_t> raw;
            for (int i = 0; i < 300; ++i) {
                raw.push_back(std::uint8_t(i * 3 % 7));
                // Every fifth sample has its top bit set, so the conversion from 16 bits is tested
                // over the whole width and not just for small values.
                raw.push_back(std::uint8_t(i % 5 == 0 ? 0x80 : 0));
            }
            zdm::LogChannelInfoPtr info = LogChannelInfo::create();
            info->name = "n";
            info->ownTimeBase = { 1000, -2 };
            info->format.typeCode = 2;
            info->format.size = 2;
            s->addData(info, raw);
            return openOne(s, "n");
        } },
    { "stored times",
        [](vork::RCPtr<zdm::MemoryLogDataSource>& s) {
            // Steps of uneven length: 0, 1500, 2600, 4900, 6000, 7100. The extra 400 from the
            // second sample on keeps the times rising, and the first stays at 0 so that no leading
            // sample comes in.
            std::vector<std::int64_t> times;
            for (int i = 0; i < 200; ++i)
                times.push_back(std::int64_t(i) * 1500 - (i % 3) * 400 + (i > 0 ? 400 : 0));
            s->addDoubles("x", -1, mixedValues(200), times);
            return openOne(s, "x");
        } },
    { "stored times from 5 ms (leading sample)",
        [](vork::RCPtr<zdm::MemoryLogDataSource>& s) {
            std::vector<std::int64_t> times;
            for (int i = 0; i < 100; ++i)
                times.push_back(5000 + std::int64_t(i) * 2000);
            s->addDoubles("x", -1, mixedValues(100), times);
            return openOne(s, "x");
        } },
    { "one sample",
        [](vork::RCPtr<zdm::MemoryLogDataSource>& s) {
            s->addDoubles("x", 1000, { 42.0 });
            return openOne(s, "x");
        } },
    { "two samples",
        [](vork::RCPtr<zdm::MemoryLogDataSource>& s) {
            s->addDoubles("x", 1000, { 4.0, -6.0 });
            return openOne(s, "x");
        } },
    { "no samples",
        [](vork::RCPtr<zdm::MemoryLogDataSource>& s) {
            s->addDoubles("x", 1000, {});
            return openOne(s, "x");
        } },
    { "no channel", [](vork::RCPtr<zdm::MemoryLogDataSource>&) { return zdm::LogChannelPtr(); } },
};

/// Reads in calls of the stepped form: from first, step apart, n a call, calls of them.
struct SteppedReads
{
    const char* name;
    // Call c reads n times beginning at first + c * n * step. The step may be 0 or negative, and n
    // may be 0, for which nothing may be written or moved.
    std::int64_t first, step;
    std::uint64_t n, calls;
};

// Some patterns leave the data: one starts at -1000, before the first sample, another at 330000,
// behind 300 samples of 1 ms, and comes back in. The long ones run on past the end.
const SteppedReads kSteppedReads[] = {
    { "ten a sample interval, 64 a call", 50, 100, 64, 60 },
    { "ten a sample interval, 7 a call", 0, 100, 7, 500 },
    { "on the samples", 0, 1000, 64, 6 },
    { "four a sample interval", -1000, 250, 13, 110 },
    { "every interval and a half", 300, 1500, 10, 30 },
    { "three intervals a read", 0, 3333, 5, 25 },
    { "one time again and again", 2500, 0, 16, 3 },
    { "back in time", 330000, -333, 16, 70 },
    { "one a call", 100, 700, 1, 500 },
    { "none a call", 100, 700, 0, 3 },
};

} // namespace

TEST(SampleCursor, BlockReadsGiveTheOneValueReads)
{
    // The stepped and the listed block reads against realAt one value at a time: the same doubles and
    // the same position after every call, in every mode, block size and read pattern, with the gain
    // and the channel's descriptor changed between calls.
    const std::int32_t modes[] = { 0, 1, 2, 3, 7, SampleCursor::kUseChannelMode };
    for (const ReadChannel& channelCase : kReadChannels)
        for (const std::int32_t mode : modes)
            for (const std::uint64_t blockSize : { 1u, 3u, 16u, 64u, 256u })
                for (const SteppedReads& reads : kSteppedReads) {
                    SCOPED_TRACE(testing::Message() << channelCase.name << ", mode " << mode << ", block "
                                                    << blockSize << ", " << reads.name);
                    // A source per combination, because the descriptor is changed on the way and
                    // must not carry over into the next one.
                    vork::RCPtr<zdm::MemoryLogDataSource> source(new zdm::MemoryLogDataSource);
                    const zdm::LogChannelPtr channel = channelCase.make(source);
                    SampleCursor block(channel.get(), blockSize);
                    SampleCursor listed(channel.get(), blockSize);
                    SampleCursor single(channel.get(), blockSize);
                    if (mode != SampleCursor::kUseChannelMode)
                        for (SampleCursor* c : { &block, &listed, &single })
                            c->setInterpolationOverride(mode);
                    // One slot more than is read, for the mark behind the results. It also keeps
                    // the vectors from being empty when n is 0.
                    std::vector<double> got(reads.n + 1), fromList(reads.n + 1);
                    std::vector<std::int64_t> times(reads.n + 1);
                    for (std::uint64_t call = 0; call < reads.calls; ++call) {
                        // The changes are spread over the run: the descriptor after a third of the
                        // calls, the gain after half, and the gain taken back after two thirds.
                        // The pointer is tested as well, since the case without a channel has none
                        // to lock.
                        if (call == reads.calls / 3 && channel) {
                            // A new descriptor between two calls: cubic from the channel's mode.
                            zdm::LogChannelLock guard(*channel);
                            zdm::LogChannelInfoPtr copy = channel->info()->cloneDeep();
                            copy->interpolation = LogChannelInfo::InterpolationCubic;
                            channel->setInfo(copy);
                        }
                        if (call == reads.calls / 2)
                            for (SampleCursor* c : { &block, &listed, &single })
                                c->setGain(2.0, 1.0);
                        if (call == reads.calls * 2 / 3)
                            for (SampleCursor* c : { &block, &listed, &single })
                                c->setGain(1.0, 0.0);
                        // The product of the unsigned counters is made signed before it meets the
                        // step, which may be negative. For the reads back in time, call 2 starts
                        // at 330000 - 32 * 333 = 319344.
                        const std::int64_t from = reads.first + std::int64_t(call * reads.n) * reads.step;
                        // The list holds the very times that the stepped form works out for
                        // itself, so both forms can be held against the same single reads.
                        for (std::uint64_t k = 0; k < reads.n; ++k)
                            times[k] = from + std::int64_t(k) * reads.step;
                        got[reads.n] = 1e300;
                        fromList[reads.n] = 1e300;
                        block.realsAt(from, reads.step, got.data(), reads.n);
                        listed.realsAt(times.data(), fromList.data(), reads.n);
                        for (std::uint64_t k = 0; k < reads.n; ++k) {
                            // The single reads are made in the same order on a cursor of their
                            // own, so their last position is the one the block reads have to end
                            // on.
                            const double expected = single.realAt(times[k]);
                            ASSERT_TRUE(sameReal(got[k], expected)) << "call " << call << " time " << times[k]
                                                                    << ": " << got[k] << " for " << expected;
                            ASSERT_TRUE(sameReal(fromList[k], expected))
                                << "call " << call << " time " << times[k] << ": " << fromList[k] << " for "
                                << expected;
                        }
                        ASSERT_EQ(got[reads.n], 1e300) << "nothing written past n";
                        ASSERT_EQ(fromList[reads.n], 1e300) << "nothing written past n";
                        // Equal positions matter as much as equal values: the next call goes on
                        // from where this one left the cursor.
                        ASSERT_EQ(block.index(), single.index()) << "call " << call;
                        ASSERT_EQ(listed.index(), single.index()) << "call " << call;
                    }
                    source->close();
                }
}

TEST(SampleCursor, ReaderGivesWhatRealAtGives)
{
    // Runs of one-value reads through a reader against realAt on a cursor of its own: the same
    // doubles, and after every run the same position, in every mode, block size and read pattern;
    // the descriptor and the gain change between runs, and every third run reads through the
    // cursor itself.
    const std::int32_t modes[] = { 0, 1, 2, 3, 7, SampleCursor::kUseChannelMode };
    for (const ReadChannel& channelCase : kReadChannels)
        for (const std::int32_t mode : modes)
            for (const std::uint64_t blockSize : { 1u, 3u, 16u, 256u })
                for (const SteppedReads& reads : kSteppedReads) {
                    SCOPED_TRACE(testing::Message() << channelCase.name << ", mode " << mode << ", block "
                                                    << blockSize << ", " << reads.name);
                    vork::RCPtr<zdm::MemoryLogDataSource> source(new zdm::MemoryLogDataSource);
                    const zdm::LogChannelPtr channel = channelCase.make(source);
                    SampleCursor read(channel.get(), blockSize);
                    SampleCursor single(channel.get(), blockSize);
                    if (mode != SampleCursor::kUseChannelMode)
                        for (SampleCursor* c : { &read, &single })
                            c->setInterpolationOverride(mode);
                    for (std::uint64_t call = 0; call < reads.calls; ++call) {
                        if (call == reads.calls / 2)
                            for (SampleCursor* c : { &read, &single })
                                c->setGain(2.0, 1.0);
                        if (call == reads.calls * 2 / 3)
                            for (SampleCursor* c : { &read, &single })
                                c->setGain(1.0, 0.0);
                        const std::int64_t from = reads.first + std::int64_t(call * reads.n) * reads.step;
                        // Published before the reader of this run is made. A reader may finish its
                        // interval under the old descriptor, so a change during its life would not
                        // match realAt.
                        if (call == reads.calls / 3 && channel) {
                            zdm::LogChannelLock guard(*channel);
                            zdm::LogChannelInfoPtr copy = channel->info()->cloneDeep();
                            copy->interpolation = LogChannelInfo::InterpolationCubic;
                            channel->setInfo(copy);
                        }
                        {
                            // Lives for one run only. The inner scope ends it before the position
                            // of the cursor is compared below.
                            SampleCursor::RealReader reader(read);
                            for (std::uint64_t k = 0; k < reads.n; ++k) {
                                const std::int64_t t = from + std::int64_t(k) * reads.step;
                                const double expected = single.realAt(t);
                                // In every third run the reader exists but the reads go round it
                                // through the cursor, which must leave both usable.
                                const double got = call % 3 == 2 ? read.realAt(t) : reader.at(t);
                                ASSERT_TRUE(sameReal(got, expected))
                                    << "call " << call << " time " << t << ": " << got << " for " << expected;
                                // Inside a run the position is checked for reads through the
                                // cursor itself; for reads through the reader it is compared once
                                // the reader is gone.
                                if (call % 3 == 2)
                                    ASSERT_EQ(read.index(), single.index())
                                        << "call " << call << " time " << t;
                            }
                        }
                        ASSERT_EQ(read.index(), single.index()) << "call " << call;
                    }
                    source->close();
                }
}

TEST(SampleCursor, ReaderTakesUpANewDescriptorFromTheNextInterval)
{
    // Squares at 1 ms, hold; linear published while a reader stands between samples 2 and 3 (4 and
    // 9): that interval still holds, the next ones interpolate; a reader made after the publishing
    // interpolates from its first read.
    Fixture f(squares(400), 1000, {}, LogChannelInfo::InterpolationHold);
    // The expected straight line between squares: the step from i * i to the next is 2i + 1. For
    // 3500 this is 9 + 7 * 0.5 = 12.5.
    auto linear = [](std::int64_t t) {
        const double i = double(t / 1000);
        return i * i + (2 * i + 1) * double(t % 1000) / 1000.0;
    };
    SampleCursor cursor(f.channel.get(), 16);
    {
        SampleCursor::RealReader reader(cursor);
        // The first read makes the reader take up the interval from 2000 to 3000 with hold, before
        // the new descriptor is published.
        EXPECT_EQ(reader.at(2100), 4.0);
        {
            zdm::LogChannelLock guard(*f.channel);
            zdm::LogChannelInfoPtr copy = f.channel->info()->cloneDeep();
            copy->interpolation = LogChannelInfo::InterpolationLinear;
            f.channel->setInfo(copy);
        }
        // Still 4 and not 6.5: the reader answers from the interval it has taken up and does not
        // look at the descriptor for each read.
        EXPECT_EQ(reader.at(2500), 4.0);
        for (std::int64_t t = 3500; t < 300000; t += 700)
            ASSERT_DOUBLE_EQ(reader.at(t), linear(t)) << t;
    }
    SampleCursor other(f.channel.get(), 16);
    // An override stands in for the old mode here, so the cursor has this interval in use with
    // hold when the override is dropped.
    other.setInterpolationOverride(LogChannelInfo::InterpolationHold);
    EXPECT_EQ(other.realAt(2100), 4.0);
    other.setInterpolationOverride(SampleCursor::kUseChannelMode);
    // A new reader must not go on with the hold interval the cursor still has; at 2500 it has to
    // give 6.5.
    SampleCursor::RealReader reader(other);
    EXPECT_DOUBLE_EQ(reader.at(2500), 6.5);
}

TEST(SampleCursor, ReaderInterpolatesInEveryBlockItReads)
{
    // Jumps between blocks of 16, reading the same place of each block between its samples twice,
    // the cursor's block buffers taking turns, a block read on a sample in between: every answer is
    // the interval's of that block.
    std::vector<std::int64_t> times = { 2500, 34000, 66500, 2500, 98500, 130000, 162700, 2400, 2600 };
    // For each number, two times between the samples 2 and 3 places after its start, then one that
    // falls exactly on a sample 40 places after it. The largest, 22 * 16000 + 40000 = 392000, is
    // still inside the 400 samples.
    for (const std::int64_t block : { 0, 2, 4, 1, 3, 0, 5, 2, 7, 4, 9, 6, 11, 8, 13, 1, 20, 3, 22 }) {
        times.push_back(block * 16000 + 2500);
        times.push_back(block * 16000 + 2700);
        times.push_back(block * 16000 + 40000);
    }
    for (const std::int32_t mode : { 1, 2, 3 }) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        Fixture f(squares(400), 1000, {}, mode);
        SampleCursor read(f.channel.get(), 16);
        SampleCursor single(f.channel.get(), 16);
        // A single reader for all the jumps, so an interval kept from one block would show up as a
        // wrong answer in the next.
        SampleCursor::RealReader reader(read);
        for (const std::int64_t t : times)
            ASSERT_TRUE(sameReal(reader.at(t), single.realAt(t))) << t;
    }
}

TEST(SampleCursor, ListedBlockReadsFollowAnyOrderOfTimes)
{
    // Times forward, back, repeated, far apart and outside the data, in calls of 1 to 64.
    std::vector<std::int64_t> times;
    for (std::int64_t t = -300; t < 40000; t += 130)
        times.push_back(t);
    for (std::int64_t t = 40000; t > 0; t -= 2700)
        times.push_back(t);
    // Holds the edges of the data: 299000 is the last sample, 299999 the last microsecond it
    // covers, 300000 the first time without data. 4999, 5000 and 5001 lie around a sample.
    for (std::int64_t t : { 5000, 5000, 5001, 4999, 299000, 299999, 300000, 310000, 0, 1, 999, 1000, 123456 })
        times.push_back(t);
    for (std::int64_t t = 250000; t < 299500; t += 17)
        times.push_back(t);
    for (const std::int32_t mode : { 0, 1, 2, 3 })
        for (const std::uint64_t blockSize : { 2u, 64u, 256u })
            for (const std::uint64_t chunk : { 1u, 5u, 64u }) {
                SCOPED_TRACE(testing::Message()
                    << "mode " << mode << ", block " << blockSize << ", " << chunk << " a call");
                Fixture f(mixedValues(300), 1000, {}, mode);
                SampleCursor listed(f.channel.get(), blockSize);
                SampleCursor single(f.channel.get(), blockSize);
                std::vector<double> got(chunk);
                for (std::size_t at = 0; at < times.size(); at += chunk) {
                    // The last call takes what is left, so the list is read to its end without
                    // reaching past it.
                    const std::uint64_t n = std::min<std::uint64_t>(chunk, times.size() - at);
                    listed.realsAt(times.data() + at, got.data(), n);
                    for (std::uint64_t k = 0; k < n; ++k) {
                        const double expected = single.realAt(times[at + k]);
                        ASSERT_TRUE(sameReal(got[k], expected)) << "time " << times[at + k];
                    }
                    // Compared after each call, so with one time a call the position is checked
                    // after every single read.
                    ASSERT_EQ(listed.index(), single.index()) << "after time " << times[at + n - 1];
                }
            }
}

TEST(SampleCursor, OneValueReadsGoOnFromBlockReads)
{
    // One cursor reading on in time by turns in blocks and one value a call gives the doubles, and
    // stands where, a cursor that reads only one value a call does: the one-value read takes up the
    // interval the block read left.
    struct Pattern
    {
        const char* name;
        std::int64_t step;
        // How many times each round reads in one block call, and then how many one by one.
        std::uint64_t blockReads;
        std::uint64_t singleReads;
    };
    const Pattern patterns[] = {
        { "ten a sample, 17 then 5", 100, 17, 5 },
        { "uneven steps, 3 then 9", 130, 3, 9 },
        { "on the samples, 64 then 1", 1000, 64, 1 },
        { "past a sample a call, 1 then 1", 1700, 1, 1 },
    };
    for (const std::int32_t mode : { 0, 1, 2, 3 })
        for (const std::uint64_t blockSize : { 16u, 256u })
            for (const Pattern& p : patterns) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << ", block " << blockSize << ", " << p.name);
                Fixture f(mixedValues(400), 1000, {}, mode);
                SampleCursor mixed(f.channel.get(), blockSize);
                SampleCursor single(f.channel.get(), blockSize);
                std::vector<double> got(p.blockReads);
                // Both ways of reading share this running time; it moves on by one step for each
                // value compared, so the single reads begin where the block read stopped.
                std::int64_t t = 50;
                while (t < 390000) {
                    // Reads the whole block from t before the loop below moves t on; the list of
                    // times is implied by the step.
                    mixed.realsAt(t, p.step, got.data(), p.blockReads);
                    for (std::uint64_t k = 0; k < p.blockReads; ++k, t += p.step)
                        ASSERT_TRUE(sameReal(got[k], single.realAt(t))) << "block, time " << t;
                    for (std::uint64_t k = 0; k < p.singleReads; ++k, t += p.step) {
                        const double expected = single.realAt(t);
                        ASSERT_TRUE(sameReal(mixed.realAt(t), expected)) << "one value, time " << t;
                        // Checked after each single read, the first of them being the one that has
                        // to go on from the state left by the block.
                        ASSERT_EQ(mixed.index(), single.index()) << "time " << t;
                    }
                }
            }
}

TEST(SampleCursor, TimesOfIndicesOutsideTheBlockCountTheLeadingSample)
{
    // Stored times from 5 ms in blocks of two: an index outside the current block has its stored
    // time, one sample on for the leading sample, wherever the cursor stands.
    const std::vector<std::int64_t> times = { 5000, 6000, 8000, 9000, 12000 };
    Fixture f({ 10, 20, 30, 40, 50 }, -1, times);
    // With blocks of two samples most of the six indexes lie outside the current block wherever
    // the cursor stands.
    SampleCursor cursor(f.channel.get(), 2);
    ASSERT_TRUE(cursor.hasLeadingSample());
    // On the leading sample, in the middle and on the last sample, so the indexes asked for lie
    // behind, before and on both sides of the position.
    for (const std::uint64_t standing : { 0u, 2u, 5u }) {
        SCOPED_TRACE(testing::Message() << "standing on " << standing);
        ASSERT_TRUE(cursor.seekIndex(standing));
        EXPECT_EQ(cursor.timeOfIndex(0), 0);
        // Index i belongs to the stored time i - 1, because index 0 is the leading sample: index 1
        // is at 5000 and index 5 at 12000. Without that shift each answer would be the time of the
        // following sample.
        for (std::uint64_t i = 1; i <= times.size(); ++i)
            EXPECT_EQ(cursor.timeOfIndex(i), times[i - 1]) << "index " << i;
    }
}
