// Preparing programs against in-memory logs: the time base, recursive references, unit conversions,
// layers, the synthetic time base, the complex flag, jump ranges and copies of prepared programs.
#include "math_test_support.h"

#include "trelliq/logdata/data_channels.h"

namespace {

using namespace mathtest;

// Gives the text "(none)" for a null cursor and for a cursor without a channel, so the case tables
// can compare a missing time base like any other name.
vork::String channelName(const zdm::SampleCursor* cursor)
{
    return cursor && cursor->channel() ? cursor->channel()->name() : vork::String(L"(none)");
}

// Each row prepares one expression and compares both the name and the rate of the chosen base.
// Rows that swap the operands show where order decides the outcome and where it does not.
TEST(MathPrepare, TheTimeBaseIsTheChannelWithMostSamples)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    std::vector<std::int64_t> times(20000);
    for (std::size_t i = 0; i < times.size(); ++i)
        times[i] = std::int64_t(i) * 500;
    // Both shorter lists are prefixes of the same series, so "few" and "same" differ from "c" in
    // sample count and not in spacing: 5000 is below the 10000 of "b", and 10000 ties with it.
    const std::vector<std::int64_t> fewerTimes(times.begin(), times.begin() + 5000);
    const std::vector<std::int64_t> sameTimes(times.begin(), times.begin() + 10000);
    // A period of -1 goes with a list of stored times; the other periods are in microseconds. "k"
    // holds a single sample, and such a channel gives no base even when it is the only one named.
    auto source = makeSource({ { "a", 10000, ramp(1000) }, { "b", 1000, ramp(10000) }, { "c", -1, ramp(20000), times },
        { "k", 1000, { 5.0 } }, { "b2", 1000, ramp(10000) }, { "fast", 500, ramp(10000) },
        { "few", -1, ramp(5000), fewerTimes }, { "same", -1, ramp(10000), sameTimes } });
    const struct
    {
        const wchar_t* text;
        const wchar_t* timeBase;
        // One million divided by the period in microseconds, so 10000 gives 100 and 500 gives
        // 2000. A base with stored times has rate 0, and a program without a base has -1.
        double rate;
    } cases[] = {
        { L"'a' + 'b'", L"b", 1000.0 },
        { L"'b' + 'a'", L"b", 1000.0 },
        { L"'a' + 'b' + 'c'", L"c", 0.0 },
        // As the rule is written, a later fixed-rate channel beats a variable-rate one with more samples.
        { L"'c' + 'b'", L"b", 1000.0 },
        { L"'k' * 'a'", L"a", 100.0 },
        { L"'k' + 1", L"(none)", -1.0 },
        { L"'b' + 'b2'", L"b", 1000.0 }, // equal: the first stays
        { L"'b' + 'fast'", L"fast", 2000.0 }, // equal counts: the shorter period
        { L"1 + 2", L"(none)", -1.0 },
        // Stored times with no more samples never replace the current base.
        { L"'c' + 'few'", L"c", 0.0 },
        { L"'b' + 'few'", L"b", 1000.0 },
        { L"'b' + 'same'", L"b", 1000.0 },
        { L"'same' + 'b'", L"b", 1000.0 }, // equal counts: the fixed rate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        auto p = prepared(c.text, info, { source.get() });
        EXPECT_EQ(channelName(p->timeBase()), vork::String(c.timeBase));
        EXPECT_EQ(p->timeBaseRate(), c.rate);
    }
}

TEST(MathPrepare, TimeFunctionsTakeABaseFromTheSource)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    // "slow" spans 1000 samples of 10000 µs, which is 10 s. Even at the 1000 µs of "fine" that
    // length holds 10000 samples, more than the 9000 of "off".
    auto source = makeSource({ { "slow", 10000, ramp(1000) }, { "k", 1000, { 5.0 } },
        { "off", 100, ramp(9000), {}, "", 0, 1.0, LogChannelInfo::FlagEnabled },
        { "fine", 1000, ramp(2000) } });
    auto p = prepared(L"clock()", info, { source.get() });
    // Every open source has its internal channels; ":Time" covers the whole log (10 s of "slow") at
    // the fastest interval, so it has the most samples.
    EXPECT_EQ(channelName(p->timeBase()), vork::String(L":Time"));
    EXPECT_EQ(p->entryFlags(p->timeBase()), 256u);
    // No time function, no channel: no time base.
    EXPECT_EQ(prepared(L"neg(2)", info, { source.get() })->timeBase(), nullptr);
    // A maths channel is never the base, however many samples it has.
    LogChannelInfoPtr maths = LogChannelInfo::create();
    maths->name = L"maths";
    maths->ownTimeBase = zdm::SampleRate { 0, -2 };
    maths->setFlag(LogChannelInfo::FlagMath, true);
    // A million samples exceed even 10 s at 100 µs, which would be 100000, so the count alone
    // would choose this channel. FlagMath is what keeps it out.
    maths->setSampleCount(1000000);
    source->addChannel(zdm::LogChannelPtr(new zdm::NullChannel(maths)));
    EXPECT_EQ(channelName(prepared(L"clock()", info, { source.get() })->timeBase()), vork::String(L":Time"));
}

// The second argument of prepare is the channel being computed. A reference to that same channel
// raises an error, since its samples would depend on themselves.
TEST(MathPrepare, NamingItsOwnChannelIsRecursive)
{
    const MathInfoPtr info = makeInfo();
    auto source = makeSource({ { "self", 1000, ramp(10) }, { "other", 1000, ramp(10) } });
    zdm::LogChannelPtr self = source->findChannel(L"self");
    // The build is not told which channel the program is for, so the reference can only be refused
    // in prepare. It stands second here, after one that is allowed.
    auto p = build(L"'other' + 'self' * 2", info);
    EXPECT_EQ(mathError([&] { p->prepare({ zdm::MathLayerDefinition(source.get()) }, self.get(), false); }),
        "Recursive channel reference [self]");
    // The source still contains "self"; only naming it in the expression counts as recursion.
    EXPECT_TRUE(prepared(L"'other' * 2", info, { source.get() }, self.get())->isPrepared());
}

/// A channel that never gets ready.
class NotReadyChannel : public zdm::NullChannel
{
public:
    using zdm::NullChannel::NullChannel;
    // Reports failure through the result and does not throw, which lets the test tell a refused
    // prepare from one that ends in an error.
    zdm::ChannelCheckResult validate() override
    {
        zdm::ChannelCheckResult r;
        r.ok = false;
        return r;
    }
};

TEST(MathPrepare, AChannelThatCannotGetReadyStopsPrepare)
{
    auto source = makeSource({ { "x", 1000, ramp(10) } });
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = L"late";
    info->ownTimeBase = zdm::SampleRate { 1000, -2 };
    source->addChannel(zdm::LogChannelPtr(new NotReadyChannel(info)));
    // "x" is ready and comes first, so the test shows that one unready channel is enough to refuse
    // the whole program.
    auto p = build(L"'x' + 'late'", makeInfo());
    // A channel that is not ready yields false and no exception, and the program stays unprepared.
    EXPECT_FALSE(p->prepare({ zdm::MathLayerDefinition(source.get()) }, nullptr, false));
    EXPECT_FALSE(p->isPrepared());
}

// Each row expects either the finished instruction listing or the error text of prepare. A
// conversion appears as a Scale instruction, or vanishes when the value has no single known unit.
TEST(MathPrepare, UnitConversions)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    // Units are written as quantity and unit. "n" has none, and "odd" names a unit that the
    // catalogue cannot scale, which matters only once a conversion from it is requested.
    auto source
        = makeSource({ { "v", 1000, ramp(10), {}, "speed:km/h" }, { "w", 1000, ramp(10), {}, "speed:m/s" },
            { "t", 1000, ramp(10), {}, "temperature:C" }, { "odd", 1000, ramp(10), {}, "speed:furlongs" },
            { "n", 1000, ramp(10) }, { "v2", 1000, ramp(10), {}, "speed:km/h" } });
    const struct
    {
        // Scale lists a factor and then an offset, so 't' [F] turns 20 into 20 * 1.8 + 32 = 68.
        // Multiplying by a constant keeps the channel's unit, while Modulo loses it. With two
        // units in a row the first is applied too, as Scale 1 0, and the second converts from it.
        const wchar_t* text;
        const char* listing; ///< or the error
    } cases[] = {
        { L"'v' [m/s]", "ChannelBound 'v'; Scale 0.2777777777777778 0; End" },
        { L"'v' [speed:m/s]", "ChannelBound 'v'; Scale 0.2777777777777778 0; End" },
        { L"'v' [km/h] [m/s]", "ChannelBound 'v'; Scale 1 0; Scale 0.2777777777777778 0; End" },
        { L"'t' [F]", "ChannelBound 't'; Scale 1.8 32; End" },
        { L"'w' [km/h]", "ChannelBound 'w'; Scale 3.6 0; End" },
        { L"('v' + 'v2') [m/s]",
            "ChannelBound 'v'; ChannelBound 'v2'; Add; Scale 0.2777777777777778 0; End" },
        { L"('v' + 'w') [m/s]", "ChannelBound 'v'; ChannelBound 'w'; Add; End" }, // mixed units: none
        { L"(3 * 'v') [m/s]", "ChannelBound 'v'; MulConst 3; Scale 0.2777777777777778 0; End" },
        { L"('v' % 2) [m/s]", "ChannelBound 'v'; ConstReal 2; Modulo; End" },
        { L"'n' [m/s]", "ChannelBound 'n'; End" },
        { L"5 [m]", "ConstReal 5; End" },
        // A call's value has no units and takes all of its operands.
        { L"('v' + plus('n', 'n')) [m/s]", "ChannelBound 'v'; ChannelBound 'n'; ChannelBound 'n'; Call plus/2; Add; Scale 0.2777777777777778 0; End" },
        { L"(plus('n', 'n') + 'v') [m/s]", "ChannelBound 'n'; ChannelBound 'n'; Call plus/2; ChannelBound 'v'; Add; Scale 0.2777777777777778 0; End" },
        { L"'v' [m]", "Cannot convert between quantities: [speed] and [distance]" },
        { L"'odd' [m/s]",
            "Cannot convert from [furlongs] to [m/s].  Source unit scaling is not defined in this project." },
        // The Units instruction stands before the error the build recorded for it.
        { L"'v' [furlongs]", "Invalid Unit Reference [furlongs]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        auto p = build(c.text, info);
        std::string outcome;
        const std::string error
            = mathError([&] { p->prepare({ zdm::MathLayerDefinition(source.get()) }, nullptr, false); });
        // An empty error text means prepare did not throw, and only then is the listing taken. One
        // string column can therefore hold either outcome.
        outcome = error.empty() ? listing(*p) : error;
        EXPECT_EQ(outcome, c.listing);
    }
    // Without a catalogue in the context the build cannot check units; prepare can.
    MathInfoPtr bare(new MathInfo);
    // The same unknown unit was caught by the build above; here it passes the build without an
    // error and prepare has to raise it.
    auto p = build(L"'v' [furlongs]", bare);
    EXPECT_TRUE(p->errors().empty());
    EXPECT_EQ(mathError([&] { p->prepare({ zdm::MathLayerDefinition(source.get()) }, nullptr, false); }),
        "Invalid Unit Reference [furlongs]");
    auto q = build(L"'v' [m/s]", bare);
    ASSERT_TRUE(q->prepare({ zdm::MathLayerDefinition(source.get()) }, nullptr, false));
    EXPECT_EQ(listing(*q), "ChannelBound 'v'; Scale 0.2777777777777778 0; End");

    // The last two fields of a description are its factor and offset. The resulting factor is the
    // target's divided by the source's, here 1 / 3.6, so 36 km/h becomes 10 m/s.
    const std::pair<double, double> kmh
        = MathProgram::conversionBetween(zdm::MathUnitDescription { L"", L"km/h", L"speed", 3.6, 0.0 },
            zdm::MathUnitDescription { L"", L"m/s", L"speed", 1.0, 0.0 });
    EXPECT_EQ(kmh.first, 1.0 / 3.6);
    EXPECT_EQ(kmh.second, 0.0);
    // The resulting offset is the target's minus the source's times the new factor. With the
    // source factor 0 read as 1 the new factor is 4 / 1, and the offset is 1 - 2 * 4 = -7.
    const std::pair<double, double> zero
        = MathProgram::conversionBetween(zdm::MathUnitDescription { L"", L"z", L"q", 0.0, 2.0 },
            zdm::MathUnitDescription { L"", L"y", L"q", 4.0, 1.0 });
    EXPECT_EQ(zero.first, 4.0); // a factor of 0 counts as 1
    EXPECT_EQ(zero.second, 1.0 - 2.0 * 4.0);
}

// The build collects its errors and does not throw. Prepare raises the one that comes first in the
// program, so "foo" is reported and "bar" is not.
TEST(MathPrepare, ErrorsOfTheBuildSurfaceInProgramOrder)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    auto source = makeSource({ { "x", 1000, ramp(10) } });
    auto p = build(L"'x' + foo(1) + bar", info);
    EXPECT_EQ(p->errors().size(), 2u);
    EXPECT_EQ(mathError([&] { p->prepare({ zdm::MathLayerDefinition(source.get()) }, nullptr, false); }),
        "Undefined function: 'foo'.");
    auto twice = prepared(L"'x' + 1", info, { source.get() });
    // A program can be prepared only once. Tests that need other layers or another target channel
    // therefore build a new program each time.
    EXPECT_THROW(
        twice->prepare({ zdm::MathLayerDefinition(source.get()) }, nullptr, false), vork::InternalException);
}

// Layers are indexed from 0 in calls but numbered from 1 in expressions and messages, so index 1
// is layer(2) in the text.
TEST(MathPrepare, LayersAndTheirErrors)
{
    const MathInfoPtr info = makeInfo();
    auto main = makeSource({ { "x", 1000, ramp(10) }, { "y", 1000, ramp(10) } });
    auto other = makeSource({ { "x", 1000, ramp(10) } });
    auto p = build(L"'x' + 1", info);
    // Even an expression that names no layer needs the main one, so an empty list fails on layer
    // 1.
    EXPECT_EQ(mathError([&] { p->prepare({}, nullptr, false); }), "Invalid layer: '1'");
    EXPECT_EQ(p->currentLayer(), -1) << "no layer after a failed prepare";

    // "y" exists in the main source only. The error shows that a name inside layer(2) is not
    // looked up in the main layer instead.
    auto lacking = build(L"layer(2) 'y'", info);
    EXPECT_EQ(mathError([&] {
        lacking->prepare(
            { zdm::MathLayerDefinition(main.get()), zdm::MathLayerDefinition(other.get()) }, nullptr, false);
    }),
        "Layer '2' does not have a channel named 'y'");
    // A default-constructed definition takes up the place of layer 2 but carries no source, which
    // is reported differently from a layer that is absent.
    auto sourceless = build(L"layer(2) 'x'", info);
    EXPECT_EQ(mathError([&] {
        sourceless->prepare(
            { zdm::MathLayerDefinition(main.get()), zdm::MathLayerDefinition() }, nullptr, false);
    }),
        "Layer '2' has no source");

    // The build marks a program that names a layer; prepare decides again.
    EXPECT_FALSE(build(L"-'x' + 1", info)->usesLayers());
    EXPECT_TRUE(build(L"layer(2) 'x'", info)->usesLayers());
    // Prepare ends with the main layer selected, and one reference to another layer is enough to
    // set the layer, alignment and complex flags.
    auto layered = prepared(L"'y' + layer(2) 'x'", info, { main.get(), other.get() });
    EXPECT_EQ(layered->currentLayer(), 0);
    EXPECT_TRUE(layered->usesLayers());
    EXPECT_TRUE(layered->alignsLayers());
    EXPECT_TRUE(layered->isComplex());
    // The main layer's channel is bound during prepare, while the one inside the layer block stays
    // a lookup by name. The layer number is pushed as a constant for LayerBegin to take.
    EXPECT_EQ(listing(*layered),
        "ChannelBound 'y'; ConstReal 2; LayerBegin; ChannelByName 'x'; LayerEnd; Add; End");
    // A negative index and one past the end give differently worded messages, both showing the
    // index plus one: -1 reads as 0, and 2 reads as 3.
    EXPECT_EQ(mathError([&] { layered->selectLayer(-1); }), "Invalid layer '0'.");
    EXPECT_EQ(mathError([&] { layered->selectLayer(2); }), "Invalid layer: '3'");
    layered->selectLayer(1);
    EXPECT_EQ(layered->currentLayer(), 1);

    zdm::MathLayerDefinition shifted(other.get());
    // A distance offset can only be applied with a distance channel in that layer. This source has
    // only "x", so prepare fails although the expression itself is valid.
    shifted.distanceOffset = 5.0;
    auto distance = build(L"layer(2) 'x'", info);
    EXPECT_EQ(mathError([&] {
        distance->prepare({ zdm::MathLayerDefinition(main.get()), shifted }, nullptr, false);
    }),
        "Invalid distance channel on layer 2");
}

// A synthetic base replaces a channel when the computed channel asks for resampling, or when a
// filter is called over a channel without a fixed rate.
TEST(MathPrepare, SyntheticTimeBase)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    std::vector<std::int64_t> times;
    for (int i = 1; i <= 10; ++i)
        times.push_back(i * 3000);
    // Times run from 3000 to 30000 in steps of 3000 for "c". The resample interval is in
    // milliseconds, so 20.0 becomes a period of 20000 µs, while periods of the channels are given
    // in microseconds.
    auto source = makeSource({ { "a", 10000, ramp(1000) }, { "c", -1, ramp(10), times },
        { "d", 40000, ramp(10) }, { "result", 1000, ramp(1), {}, "", LogChannelInfo::FlagResample, 20.0 },
        { "zero", 1000, ramp(1), {}, "", LogChannelInfo::FlagResample, 0.0 } });
    const zdm::LogChannelPtr resampled = source->findChannel(L"result");
    auto p = prepared(L"'a' + 1", info, { source.get() }, resampled.get());
    ASSERT_NE(p->timeBase(), nullptr);
    EXPECT_EQ(p->timeBase()->channel()->name(), vork::String(L"{8D858F0F-7FFD-4c9f-B6EB-94B76740F91A}"));
    EXPECT_EQ(p->timeBase()->period(), 20000);
    // The base spans the 10 s of "a", 1000 samples of 10000 µs, cut into steps of 20000 µs: 500
    // samples.
    EXPECT_EQ(p->timeBase()->channel()->sampleCount(), 10000000 / 20000);
    EXPECT_EQ(p->entryFlags(p->timeBase()), 1u);
    EXPECT_EQ(p->timeBaseRate(), 50.0);
    const zdm::LogChannelInfoConstPtr synthetic = p->timeBase()->channel()->info();
    EXPECT_EQ(synthetic->ownTimeBase, (zdm::SampleRate { 20000, -2 })) << "a period that no store gave";
    EXPECT_EQ(synthetic->flags, LogChannelInfo::kDefaultFlags);
    // The flags were just found equal to kDefaultFlags, so this also requires the defaults
    // themselves to leave these four bits unset.
    EXPECT_FALSE(synthetic->hasFlag(1u << 1) || synthetic->hasFlag(1u << 5) || synthetic->hasFlag(1u << 19)
        || synthetic->hasFlag(1u << 20));

    // A filter over a channel without a fixed rate: the power of ten nearest the shortest spacing
    // (3000 and 40000 give 1000), over the longest duration.
    auto f = prepared(L"filtered('c') + 'd'", info, { source.get() });
    EXPECT_TRUE(f->callsFilter());
    ASSERT_NE(f->timeBase(), nullptr);
    // The rounding is done on the logarithm: log10 of 3000 is about 3.48, which rounds to 3 and
    // gives 1000.
    EXPECT_EQ(f->timeBase()->period(), 1000);
    // "d" lasts longest with 10 samples of 40000 µs, so 400000 / 1000 gives 400. The longer "a" is
    // in the same source but is not named, so it does not count.
    EXPECT_EQ(f->timeBase()->channel()->sampleCount(), 400);
    // Spacing below a microsecond on average falls back to a millisecond.
    auto dense = makeSource({ { "burst", -1, ramp(10), { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { "d", 40000, ramp(10) } });
    auto b = prepared(L"filtered('burst') + 'd'", info, { dense.get() });
    ASSERT_NE(b->timeBase(), nullptr);
    EXPECT_EQ(b->timeBase()->period(), 1000);
    EXPECT_EQ(b->timeBase()->channel()->sampleCount(), 400);

    // The resample option with an interval of 0 also derives the period; a filter over fixed rates
    // needs no synthetic base.
    auto z = prepared(L"'d' * 2", info, { source.get() }, source->findChannel(L"zero").get());
    EXPECT_EQ(z->timeBase()->period(), 100000); // 40000 rounds to 10^5 on the log scale
    // A channel without samples has no spacing.
    auto withEmpty = makeSource({ { "d", 40000, ramp(10) }, { "k", 1000, ramp(3) },
        { "zero", 1000, ramp(1), {}, "", LogChannelInfo::FlagResample, 0.0 } });
    {
        const zdm::LogChannelPtr k = withEmpty->findChannel(L"k");
        // The info is cloned before it is renamed and emptied, so "k" keeps its own name and
        // count. The new channel then uses the stored handle of "k" but reports no samples.
        LogChannelInfoPtr hollowInfo = k->info()->cloneBare();
        hollowInfo->name = L"hollow";
        hollowInfo->setSampleCount(0);
        const auto* stored = dynamic_cast<const zdm::LogDataChannel*>(k.get());
        ASSERT_NE(stored, nullptr);
        withEmpty->addChannel(vork::RCPtr<zdm::LogDataChannelFixedRate>(
            new zdm::LogDataChannelFixedRate(withEmpty.get(), hollowInfo, stored->handle())));
    }
    auto e = prepared(L"'hollow' + 'd' * 2", info, { withEmpty.get() }, withEmpty->findChannel(L"zero").get());
    ASSERT_NE(e->timeBase(), nullptr);
    // Only the 40000 of "d" takes part; log10 of it is about 4.6, which rounds to 5.
    EXPECT_EQ(e->timeBase()->period(), 100000);
    // With a fixed rate the filter can run on the channel's own samples, so the base is "d"
    // itself.
    auto fixed = prepared(L"filtered('d')", info, { source.get() });
    EXPECT_EQ(channelName(fixed->timeBase()), vork::String(L"d"));
}

// A layer's aligned start is its start time plus its time offset. Its shift is that value minus
// the aligned start of the main layer, and may be negative.
TEST(MathPrepare, LayerStartsShiftAgainstTheMainLayersStart)
{
    const MathInfoPtr info = makeInfo();
    auto main = makeSource({ { "x", 1000, ramp(100) } });
    auto other = makeSource({ { "x", 1000, ramp(100) } });
    const struct
    {
        std::int64_t mainStart, mainOffset, otherStart, otherOffset;
        // In the third row the main layer starts at 10000 + 5000 = 15000 and the other at 40000 -
        // 2000 = 38000, so the shift is 23000.
        std::int64_t mainAligned, otherAligned, otherShift;
    } cases[] = {
        { 0, 0, 30000, 0, 0, 30000, 30000 },
        { 10000, 0, 40000, 0, 10000, 40000, 30000 },
        { 10000, 5000, 40000, -2000, 15000, 38000, 23000 },
        { 50000, 0, 20000, 0, 50000, 20000, -30000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mainStart << "+" << c.mainOffset << ", " << c.otherStart << "+" << c.otherOffset);
        zdm::MathLayerDefinition first(main.get()), second(other.get());
        first.startTime = c.mainStart;
        first.timeOffset = c.mainOffset;
        second.startTime = c.otherStart;
        second.timeOffset = c.otherOffset;
        auto p = build(L"layer(2) 'x'", info);
        ASSERT_TRUE(p->prepare({ first, second }, nullptr, false));
        EXPECT_EQ(p->layer(0).alignedStart, c.mainAligned);
        // The main layer is its own reference, so its shift stays 0 whatever start and offset it
        // has.
        EXPECT_EQ(p->layer(0).timeShift, 0);
        EXPECT_EQ(p->layer(1).alignedStart, c.otherAligned);
        EXPECT_EQ(p->layer(1).timeShift, c.otherShift);
    }
}

TEST(MathPrepare, AResampledExpressionWithoutInputsSpansItsChannelsLog)
{
    // Without inputs the synthetic base runs over the log of the channel computed; a channel
    // outside any log gives an empty base.
    const MathInfoPtr info = makeInfo(testFunctions());
    auto source = makeSource({ { "a", 10000, ramp(1000) },
        { "result", 1000, ramp(1), {}, "", LogChannelInfo::FlagResample, 20.0 } });
    auto inLog = prepared(L"2", info, { source.get() }, source->findChannel(L"result").get());
    ASSERT_NE(inLog->timeBase(), nullptr);
    EXPECT_EQ(inLog->timeBase()->period(), 20000);
    // The length comes from the whole log, 10 s because of "a", and not from "result", whose
    // single sample covers 1000 µs.
    EXPECT_EQ(inLog->timeBase()->channel()->sampleCount(), 10000000 / 20000);

    LogChannelInfoPtr definition = LogChannelInfo::create();
    definition->name = L"loose";
    definition->ownTimeBase = zdm::SampleRate { 1000, -2 };
    // The flag is added to those that create() set, so the defaults stay in place.
    definition->flags |= LogChannelInfo::FlagResample;
    definition->resamplePeriod = 20.0;
    // The channel is declared before the program prepared for it, so it outlives that program.
    zdm::NullChannel loose(definition);
    ASSERT_EQ(loose.source(), nullptr);
    auto outside = prepared(L"2", info, { source.get() }, &loose);
    ASSERT_NE(outside->timeBase(), nullptr);
    EXPECT_EQ(outside->timeBase()->period(), 20000);
    // Without a log there is no length to cover. Prepare still succeeds and keeps the requested
    // period, but the base has no samples.
    EXPECT_EQ(outside->timeBase()->channel()->sampleCount(), 0u);
}

// A program becomes complex through its length or through what it calls. Both sides of the length
// limit are tested, then the calls that set the flag and one that does not.
TEST(MathPrepare, TheComplexFlag)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    auto source = makeSource({ { "x", 1000, ramp(10) } });
    std::wstring text = L"$a";
    for (int i = 1; i < 31; ++i)
        text += L"; $a";
    // 31 statements and End: 32 instructions.
    EXPECT_FALSE(prepared(text, info, { source.get() })->isComplex());
    // One more statement makes 33 instructions with End, the first length that counts as complex.
    EXPECT_TRUE(prepared(text + L"; $a", info, { source.get() })->isComplex());
    EXPECT_TRUE(prepared(L"stateful('x')", info, { source.get() })->isComplex());
    auto laps = prepared(L"lapped('x')", info, { source.get() });
    EXPECT_TRUE(laps->isComplex());
    EXPECT_TRUE(laps->callsLaps());
    EXPECT_FALSE(prepared(L"neg('x') * 2", info, { source.get() })->isComplex());
}

// A stateful call has a range covering the instructions that compute its operands. Both ends are
// inclusive indexes into the program.
TEST(MathPrepare, JumpRangesOfStatefulCalls)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    auto source = makeSource({ { "a", 1000, ramp(10) } });
    auto p = prepared(L"1 + stateful2('a' * 2, 3)", info, { source.get() });
    EXPECT_EQ(listing(*p), "ChannelBound 'a'; MulConst 2; ConstReal 3; Call stateful2/2; AddConst 1; End");
    // Index 3 is the call. Its operands are computed by instructions 0 to 2, that is 'a' * 2 and
    // the constant 3; AddConst follows the call and is outside.
    const zdm::MathJumpRange call = p->jumpRange(&p->instructions()[3]);
    EXPECT_EQ(call.first, 0u);
    EXPECT_EQ(call.last, 2u);
    // Asking for the first instruction gives the whole program up to AddConst at index 4, without
    // the End at index 5.
    const zdm::MathJumpRange whole = p->jumpRange(&p->instructions()[0]);
    EXPECT_EQ(whole.first, 0u);
    EXPECT_EQ(whole.last, 4u);
    // An instruction with no range of its own gives 0 for both ends, so callers cannot tell this
    // from a range holding only instruction 0.
    const zdm::MathJumpRange none = p->jumpRange(&p->instructions()[2]);
    EXPECT_EQ(none.first, 0u);
    EXPECT_EQ(none.last, 0u);
    // A call without state has no range of its own.
    auto plain = prepared(L"1 + plus('a' * 2, 3)", info, { source.get() });
    // The instructions match the stateful program except for the function called, so index 3 is
    // again the call and only its lack of state explains the missing range.
    ASSERT_EQ(listing(*plain), "ChannelBound 'a'; MulConst 2; ConstReal 3; Call plus/2; AddConst 1; End");
    EXPECT_EQ(plain->jumpRange(&plain->instructions()[3]).first, 0u);
    EXPECT_EQ(plain->jumpRange(&plain->instructions()[3]).last, 0u);

    zdm::CallSiteState& state = p->callSiteState(&p->instructions()[3]);
    // The state belongs to the call instruction: asking again returns the same object, not a new
    // one, so what a call stores there is kept.
    EXPECT_EQ(&p->callSiteState(&p->instructions()[3]), &state);
    EXPECT_EQ(state.cache.blockSize(), 512u);
}

TEST(MathPrepare, StackDepthIsTheMostValuesHeldAtOnce)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    auto source = makeSource({ { "a", 1000, ramp(10) }, { "x", 1000, ramp(10) } });
    const struct
    {
        const wchar_t* text;
        // In 'a' + 'a' * 'a' the first value waits while both factors are pushed, which makes 3.
        // In -'a' + 2 the constant is part of AddConst and takes no place, so the depth stays 1.
        std::size_t depth;
    } cases[] = {
        { L"'a'", 1 },
        { L"-'a' + 2", 1 },
        { L"'a' + 'a' * 'a'", 3 },
        { L"'a' * 'a' + 'a' * 'a'", 3 },
        { L"plus('a', plus('a', 'a'))", 3 },
        { L"plus(plus('a', 'a'), 'a')", 2 },
        { L"'a' + (layer(2) 'x')", 2 }, // the layer number goes before the layer's value comes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        // The source is passed twice because the last row reads layer 2; the other rows ignore the
        // second layer.
        auto p = prepared(c.text, info, { source.get(), source.get() });
        EXPECT_EQ(p->stackDepth(), c.depth) << listing(*p);
    }
}

/// A stored channel that can be marked as waiting for its validation.
class StaleableChannel : public zdm::LogDataChannelFixedRate
{
public:
    using LogDataChannelFixedRate::LogDataChannelFixedRate;
    // Returns the public switch below, so a test can change the answer after the program has bound
    // the channel.
    bool needsValidation() override { return stale; }
    bool stale = false;
};

// The program asks its bound channels at each query and does not remember the answer, so the
// result follows the switch in both directions.
TEST(MathPrepare, ChannelsAreUpToDateUntilABoundOneWaitsForValidation)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    auto source = makeSource({ { "a", 1000, ramp(200) }, { "b", 2000, ramp(100) } });
    const zdm::LogChannelPtr b = source->findChannel(vork::String(L"b"));
    ASSERT_NE(b, nullptr);
    LogChannelInfoPtr copyInfo = b->info()->cloneBare();
    copyInfo->name = L"s";
    const auto* stored = dynamic_cast<const zdm::LogDataChannel*>(b.get());
    ASSERT_NE(stored, nullptr);
    // The new channel reads the samples of "b" through the same stored handle but is a separate
    // object with its own info, so it can be made stale alone.
    vork::RCPtr<StaleableChannel> s(new StaleableChannel(source.get(), copyInfo, stored->handle()));
    source->addChannel(s);
    auto p = prepared(L"'a' + 's'", info, { source.get() });
    // Were the channel not bound, its switch would have no effect on the program and the checks
    // below would prove nothing.
    ASSERT_NE(p->findBoundEntry(s.get()), nullptr);
    EXPECT_TRUE(p->channelsUpToDate());
    s->stale = true;
    EXPECT_FALSE(p->channelsUpToDate());
    s->stale = false;
    EXPECT_TRUE(p->channelsUpToDate());
}

TEST(MathPrepare, QueriesAndCopies)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    auto source = makeSource({ { "a", 1000, ramp(200) }, { "b", 1000, ramp(200, 10.0) },
        { "v", 1000, ramp(200), {}, "speed:km/h" } });
    auto p = prepared(L"'a' + 'b' * 2 + 'v' [m/s]", info, { source.get() });
    // The set starts with a foreign name to show that the call replaces the contents and does not
    // add to them.
    std::set<vork::String> names { L"stale" };
    p->referencedChannelNames(names);
    EXPECT_EQ(names, (std::set<vork::String> { L"a", L"b", L"v" }));
    std::vector<vork::RCPtr<zdm::LogChannel>> channels;
    p->referencedLogChannels(channels);
    ASSERT_EQ(channels.size(), 3u);
    // Channels are listed in the order the expression names them, so index 1 is "b" and matches
    // entry(1) below.
    EXPECT_EQ(channels[1]->name(), vork::String(L"b"));
    EXPECT_EQ(p->findBoundEntry(channels[1].get()), p->entry(1));
    EXPECT_EQ(p->findBoundEntry(nullptr), nullptr);
    EXPECT_TRUE(p->channelsUpToDate());
    // The base has 200 samples, so 199 is the last valid index and 200 is refused.
    EXPECT_TRUE(p->seekTimebase(199));
    EXPECT_FALSE(p->seekTimebase(200));

    MathVM vm;
    const zdm::MathFrame original = runBlock(*p, vm, 64, 10);
    auto copy = p->clone();
    EXPECT_EQ(listing(*copy), listing(*p));
    EXPECT_NE(copy->timeBase(), p->timeBase());
    // The instruction cells of the copy refer to its own bound entries. If they were shared, the
    // copy could not outlive the original, as it must further down.
    EXPECT_NE(copy->instructions()[0].cell.payload, p->instructions()[0].cell.payload);
    EXPECT_EQ(copy->currentLayer(), 0);
    MathVM other;
    const zdm::MathFrame copied = runBlock(*copy, other, 64, 10);
    ASSERT_EQ(copied.count, 64u);
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(copied.lanes[i].asReal(), original.lanes[i].asReal()) << i;
    // The block starts at sample 10, so lane 5 is sample 15: "a" is 15, "b" is 10 + 15 = 25 and
    // counts twice, and 15 km/h is 15 / 3.6 m/s.
    EXPECT_DOUBLE_EQ(copied.lanes[5].asReal(), 15.0 + 25.0 * 2 + 15.0 / 3.6);
    p.reset(); // the copy stands on its own
    const zdm::MathFrame again = runBlock(*copy, other, 4, 0);
    // This block starts at sample 0, so lane 3 is sample 3: 3 + 13 * 2 + 3 / 3.6, about 29.83.
    EXPECT_DOUBLE_EQ(again.lanes[3].asReal(), 3.0 + 13.0 * 2 + 3.0 / 3.6);
    copy->resetRunState();
}

} // namespace
