// The distance channel: the value index of a non-decreasing channel, the expressions of a calculated
// distance, choosing a logged distance channel and preparing it, and the distance cursor. Also the
// proxies a data source builds over channels with a zero-trigger index.
#include "trelliq/logdata/distance_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "trelliq/logdata/channel_proxy.h"
#include "trelliq/logdata/channel_value_index.h"
#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/logdata/memory_source.h"
#include "trelliq/logdata/sample_block.h"

namespace {

using namespace zdm;

/// A source of one channel of doubles at 1000 µs.
vork::RCPtr<MemoryLogDataSource> sourceOf(const char* name, const std::vector<double>& values)
{
    // The open is checked with EXPECT_TRUE because gtest's fatal ASSERT macros return without a
    // value and don't compile in a function that returns a pointer. Callers close the source
    // themselves.
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    source->addDoubles(name, 1000, values);
    EXPECT_TRUE(source->open("memory", nullptr));
    return source;
}

std::vector<double> rising(std::size_t n, double step = 1.0)
{
    // With the default step a sample's value equals its index, so the tests can read an expected
    // index straight off a value.
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = double(i) * step;
    return v;
}

// An entry stands for at least 64 samples and there are at most 1024 entries, which the cases
// approach from both sides. 63 samples give no entry and 64 give one; 65599 / 64 is 1024 after
// truncation, while 65600 / 64 would be 1025 and is held at 1024. From there the step grows
// instead: 100000 / 1024 truncates to 97.
TEST(ChannelValueIndex, Layout)
{
    const struct
    {
        std::uint64_t samples;
        std::uint64_t entries;
        std::uint64_t step;
    } cases[] = {
        { 63, 0, 0 }, { 64, 1, 64 }, { 6400, 100, 64 }, { 65599, 1024, 64 }, { 65600, 1024, 64 }, { 100000, 1024, 97 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        EXPECT_EQ(ChannelValueIndex::layout(c.samples), std::make_pair(c.entries, c.step));
    }
}

// Values equal to their indices let one number check both the key and the sample index of the last
// entry. The later blocks move on to a channel that falls, a level stretch and the lookup through
// the channel itself.
TEST(ChannelValueIndex, BuildAndFind)
{
    const struct
    {
        const char* name;
        std::size_t samples;
        std::size_t entries;
        std::int64_t lastIndex;
    } cases[] = {
        { "63 samples", 63, 0, -1 },
        { "6400 samples", 6400, 100, 6336 },
        { "100000 samples", 100000, 1024, 1023 * 97 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = sourceOf("d", rising(c.samples));
        ChannelValueIndex index;
        index.build(*source->findChannel(vork::String("d")));
        ASSERT_EQ(index.entries().size(), c.entries);
        if (c.entries) {
            // The last entry is at (entries - 1) * step, not at the last sample: 99 * 64 = 6336
            // for 6400 samples.
            EXPECT_EQ(index.entries().back().sampleIndex, c.lastIndex);
            EXPECT_EQ(index.entries().back().key.toDouble(), double(c.lastIndex));
        } else {
            // An index without entries answers with an empty optional, which a caller must tell
            // apart from a found index 0.
            EXPECT_FALSE(index.find(3.0).has_value());
        }
        source->close();
    }

    // A channel that falls at sample 500 is indexed up to the entry before the fall.
    std::vector<double> values = rising(6400);
    // The fall lies between two entries, 448 and 512. Sample 512 is the first one the index would
    // take that is lower than the entry before it, so the index ends with 448 (7 * 64).
    for (std::size_t i = 500; i < values.size(); ++i)
        values[i] = 0.0;
    auto source = sourceOf("d", values);
    ChannelValueIndex index;
    index.build(*source->findChannel(vork::String("d")));
    ASSERT_FALSE(index.entries().empty());
    EXPECT_EQ(index.entries().back().sampleIndex, 448);

    const struct
    {
        double value;
        // A lookup gives the last entry at or below the value, not the nearest: 127.9 still gives
        // 64, though 128 is closer. Values below the first key give the first entry, and 1e9 gives
        // 448, the last entry before the fall, not the channel's last sample.
        std::int64_t index;
    } finds[] = { { -5, 0 }, { 0, 0 }, { 64, 64 }, { 100, 64 }, { 127.9, 64 }, { 448, 448 }, { 1e9, 448 } };
    for (const auto& f : finds)
        EXPECT_EQ(index.find(f.value), f.index) << f.value;

    {
        // A level stretch (standing still) is found at its first entry.
        std::vector<double> level(6400);
        // The three pieces join without a fall: 999 at sample 999, 1000 from sample 1000 to 3000,
        // then 1001 at 3001. A fall would end the index early and hide the case under test.
        for (std::size_t i = 0; i < level.size(); ++i)
            level[i] = i < 1000 ? double(i) : i < 3000 ? 1000.0 : double(i) - 2000.0;
        auto levelSource = sourceOf("d", level);
        ChannelValueIndex levelIndex;
        levelIndex.build(*levelSource->findChannel(vork::String("d")));
        // With entries every 64 samples, those from 1024 to 2944 all have the key 1000, and the
        // lookup must give the first of them. 999 lies before the stretch and gives 960; 1008 is
        // the key of the first entry after it, 3008 - 2000.
        EXPECT_EQ(levelIndex.find(1000.0), 1024);
        EXPECT_EQ(levelIndex.find(999.0), 960);
        EXPECT_EQ(levelIndex.find(1008.0), 3008);
        levelSource->close();
    }

    // Installed on the channel, its lookup answers the same.
    const LogChannelPtr channel = source->findChannel(vork::String("d"));
    // Without an index the channel answers 0, a valid index to start a search from, where the
    // index class itself gives an empty optional.
    EXPECT_EQ(channel->indexForValue(100), 0) << "no index yet";
    std::vector<ValueIndexEntry> entries = index.take();
    channel->setValueIndex(entries);
    for (const auto& f : finds)
        EXPECT_EQ(channel->indexForValue(f.value), f.index) << f.value;
    source->close();
}

TEST(DistanceChannel, Expressions)
{
    const struct
    {
        const char* unit;
        const char* text;
    } speeds[] = {
        { "km/h", "integrate('Speed'[km/h][m/s])" },
        { "m/s", "integrate('Speed'[m/s])" },
        { "", "integrate('Speed'[m/s])" },
    };
    // Only km/h needs a conversion step, so the text names both units. An empty unit is taken as
    // m/s already.
    for (const auto& s : speeds)
        EXPECT_EQ(speedDistanceExpression("Speed", s.unit), vork::String(s.text)) << s.unit;
    // Radians and an empty unit give the same term; the calls below show degrees adding a
    // conversion, [deg][rad].
    EXPECT_EQ(coordinateTerm("Lat", "rad"), vork::String("'Lat'[rad]"));
    EXPECT_EQ(coordinateTerm("Lat", ""), vork::String("'Lat'[rad]"));
    // The longitude term comes first and the latitude second, in the arguments as in the resulting
    // call. Both are strings, so swapping them would still compile. The empty third argument
    // leaves the validity test out.
    EXPECT_EQ(gpsDistanceExpression(coordinateTerm("Long", "deg"), coordinateTerm("Lat", "deg"), vork::String()),
        vork::String("integrate_sum(gps_haversine_delta('Long'[deg][rad],'Lat'[deg][rad],1000))"));
    // With a validity channel, a step counts only if that channel held at the previous sample;
    // otherwise it adds 0 to the sum.
    EXPECT_EQ(gpsDistanceExpression(coordinateTerm("Long", "deg"), coordinateTerm("Lat", "deg"), "GPS Valid"),
        vork::String(
            "integrate_sum(if(prev('GPS Valid'),gps_haversine_delta('Long'[deg][rad],'Lat'[deg][rad],1000),0))"));

    const LogChannelInfoPtr info = calculatedDistanceInfo("integrate('Speed'[m/s])");
    EXPECT_EQ(info->name, vork::String("Calculated Distance"));
    // The mask asks that these bits are all set and lets further flags pass.
    EXPECT_EQ(info->flags & 0x180022u, 0x180022u);
    EXPECT_EQ(info->units().key, vork::String("m"));
    EXPECT_EQ(info->units().quantityId, vork::String("distance"));
}

TEST(DistanceChannel, ALoggedDistanceChannel)
{
    auto source = sourceOf("Odometer", rising(8000, 10.0));
    DistanceSettings settings;
    settings.useDistanceChannel = true;
    // The first name matches no channel, so the search must go on to the second, which differs
    // from "Odometer" in case and must still match.
    settings.distanceNames = { "Distance", "ODOMETER" };
    settings.distanceUnit = "m";
    settings.useSpeed = true; // no speed channel: never reached
    const LogChannelPtr distance = source->setDistanceSource(settings);
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->name(), vork::String("Odometer"));
    EXPECT_EQ(source->distanceChannel(), distance);
    EXPECT_TRUE(distance->info()->hasFlag(LogChannelInfo::FlagDistance));
    EXPECT_EQ(distance->info()->units().key, vork::String("m"));
    EXPECT_EQ(distance->info()->units().quantityId, vork::String("distance"));

    // Refreshing the channels prepares it: in use, exact limits, a value index.
    source->setSuspended(false);
    source->refreshChannels();
    EXPECT_TRUE(distance->isInUse());
    // The limits come from the data: sample 7999 times 10 is 79990.
    EXPECT_EQ(distance->info()->finalRange, (std::array<double, 2> { 0, 79990 }));
    // 700 m is reached at sample 70. The lookup gives the entry before it, sample 64 at 640 m,
    // from which a finer search can go on.
    EXPECT_EQ(distance->indexForValue(700), 64) << "entries every 64 samples (8000 / 125)";

    // The distance cursor along it.
    DistanceCursor cursor;
    cursor.attach(distance.get());
    // 155 m lies halfway between sample 15 (150 m) and sample 16 (160 m). The first call
    // interpolates to 15500 µs, the second stays on the sample before, at 15000 µs.
    EXPECT_EQ(cursor.timeAtDistance(155), 15500);
    EXPECT_EQ(cursor.timeBeforeDistance(155), 15000);
    EXPECT_EQ(cursor.timeAtDistance(160), 16000);
    EXPECT_EQ(cursor.timeAtDistance(1e9), 7999000) << "past the end: the last time";
    EXPECT_DOUBLE_EQ(cursor.distanceAtTime(2500).toDouble(), 25.0);
    EXPECT_DOUBLE_EQ(cursor.distanceAtTime(2250).toDouble(), 22.5) << "a straight line between samples";
    EXPECT_DOUBLE_EQ(cursor.distanceAtTime(9000000).toDouble(), 79990.0) << "past the end: the last distance";
    EXPECT_DOUBLE_EQ(cursor.distanceAtTime(2500).toDouble(), 25.0) << "and back inside";
    // The cursor is still attached to the channel. Once that is marked deleted, both directions
    // must answer 0 instead of reading on from its samples.
    distance->markDeleted();
    EXPECT_EQ(cursor.timeAtDistance(155), 0);
    EXPECT_EQ(cursor.distanceAtTime(2500), vork::Number::fromDouble(0.0));

    // Nothing found: no distance channel, and the channels hear of the one replaced.
    settings.distanceNames = { "nothing" };
    // Speed is still switched on here, but the source has no such channel, so the search runs out
    // and the earlier choice must be cleared, not kept.
    EXPECT_EQ(source->setDistanceSource(settings), nullptr);
    EXPECT_EQ(source->distanceChannel(), nullptr);
    source->close();
}

// The cursor takes and returns metres whatever unit the channel logs. In kilometres, 155 m must be
// looked up as 0.155, which at 0.01 a sample is again sample 15.5, so both rows share their
// expected times.
TEST(DistanceChannel, TheCursorFindsMetresInAChannelOfOtherUnits)
{
    // The same 10 m steps logged in metres and in kilometres.
    const struct
    {
        const char* unit;
        double step;
    } cases[] = { { "m", 10.0 }, { "km", 0.01 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        auto source = sourceOf("Odometer", rising(8000, c.step));
        DistanceSettings settings;
        settings.useDistanceChannel = true;
        settings.distanceNames = { "Odometer" };
        settings.distanceUnit = c.unit;
        const LogChannelPtr distance = source->setDistanceSource(settings);
        ASSERT_NE(distance, nullptr);
        source->setSuspended(false);
        source->refreshChannels();
        DistanceCursor cursor;
        cursor.attach(distance.get());
        EXPECT_EQ(cursor.timeAtDistance(155), 15500);
        // 40005 m falls between samples 4000 and 4001, far into the channel, so the search has to
        // pass many index entries. Sample 4000 is at 4000000 µs.
        EXPECT_EQ(cursor.timeBeforeDistance(40005), 4000000);
        EXPECT_EQ(cursor.timeAtDistance(160), 16000);
        // Steps of 0.01 have no exact binary form, so the distance is compared with a tolerance
        // here, unlike in the test with whole metres.
        EXPECT_NEAR(cursor.distanceAtTime(2500).toDouble(), 25.0, 1e-9);
        source->close();
    }
}

TEST(DistanceChannel, ACalculatedDistanceNeedsTheMathChannels)
{
    auto source = sourceOf("Speed", rising(100));
    DistanceSettings settings;
    settings.useSpeed = true;
    settings.speedNames = { "speed" };
    // A precondition of this test: the factory is state shared by the whole process, so a test
    // that installs one has to put null back for this one to hold.
    ASSERT_EQ(computedChannelFactory(), nullptr);
    EXPECT_EQ(source->setDistanceSource(settings), nullptr) << "without the maths, no calculated channel";
    source->close();
}

TEST(DistanceChannel, ALoggedDistanceChannelWinsOverGpsPositions)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    source->addDoubles("Odometer", 1000, rising(100, 10.0));
    source->addDoubles("Lat", 1000, std::vector<double>(100, 45.0));
    source->addDoubles("Lon", 1000, std::vector<double>(100, 7.0));
    ASSERT_TRUE(source->open("memory", nullptr));
    DistanceSettings settings;
    // Both sources are switched on and all their names match, so the order of choice alone decides
    // between them.
    settings.useDistanceChannel = true;
    settings.distanceNames = { "Odometer" };
    settings.useGps = true;
    settings.latitudeNames = { "Lat" };
    settings.longitudeNames = { "Lon" };
    const LogChannelPtr distance = source->setDistanceSource(settings);
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->name(), vork::String("Odometer"));
    source->close();
}

TEST(ChannelProxy, DataChannelsWithAZeroTriggerIndexGetOne)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = "Pressure";
    info->format.typeCode = 72;
    info->format.size = 8;
    info->ownTimeBase = { 1000, -2 };
    // This index is what earns the channel a proxy. "Other" is added without setting one, and the
    // count further down shows that a single proxy was built.
    info->zeroTriggerIndex = 0;
    std::vector<std::uint8_t> raw(3 * 8);
    const double values[] = { 1.5, 2.5, 3.5 };
    std::memcpy(raw.data(), values, raw.size());
    source->addData(info, raw);
    source->addDoubles("Other", 1000, { 9 });
    ASSERT_TRUE(source->open("memory", nullptr));

    const LogChannelList all = source->allChannels();
    ASSERT_GE(all.size(), 1u);
    auto* proxy = dynamic_cast<LogChannelProxy*>(all[0].get());
    ASSERT_NE(proxy, nullptr) << "proxies come first";
    EXPECT_EQ(proxy->name(), vork::String("Pressure"));
    // The proxy and its target share the name "Pressure". As the proxy comes first in the list, a
    // lookup by name gives the proxy; the target is reached through target().
    EXPECT_EQ(source->findChannel(vork::String("Pressure")).get(), proxy) << "the first of a name keeps it";
    EXPECT_TRUE(proxy->info()->hasFlag(LogChannelInfo::FlagProxy));
    EXPECT_EQ(proxy->info()->sensor, nullptr);
    EXPECT_EQ(proxy->target()->name(), vork::String("Pressure"));
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                  [](const LogChannelPtr& c) { return dynamic_cast<LogChannelProxy*>(c.get()) != nullptr; }),
        1);

    // It shows its target unchanged, also with the adjustment switched on but no "~Z:" channel.
    {
        // The descriptor is replaced, not edited in place: clone it, change the clone, install it
        // under the channel's lock. The guard's block ends before reset() is called, and the other
        // descriptor changes in these tests follow the same order.
        LogChannelLock guard(*proxy);
        LogChannelInfoPtr copy = proxy->info()->cloneDeep();
        copy->setFlag(LogChannelInfo::FlagAdjustable | LogChannelInfo::FlagAdjustmentOn, true);
        proxy->setInfo(copy);
    }
    proxy->reset();
    // Both flags are on, yet without a "~Z:" channel there is nothing to subtract. The expression
    // stays empty and the target goes on feeding the proxy.
    EXPECT_TRUE(proxy->adjustmentExpression(proxy->snapshot()).empty());
    EXPECT_EQ(proxy->currentSource().get(), proxy->target());
    SampleCursor cursor(proxy);
    ASSERT_TRUE(cursor.seekIndex(1));
    EXPECT_EQ(cursor.value().toDouble(), 2.5);
    EXPECT_EQ(proxy->endTime(), proxy->target()->endTime());
    std::uint64_t index = 0;
    EXPECT_TRUE(proxy->indexAtTime(2000, index));
    EXPECT_EQ(index, 2u);

    // A change of its target reaches the proxy's descriptor; a change of another channel does not.
    LogChannel* target = proxy->target();
    {
        LogChannelLock guard(*target);
        LogChannelInfoPtr copy = target->info()->cloneDeep();
        // The target's count goes from 3 to 2 while the proxy still shows 3. That gap is what the
        // calls below use to see which change reached the proxy's descriptor.
        copy->setSampleCount(2);
        target->setInfo(copy);
    }
    // The result does not say whether the descriptor was updated. The proxy gives false for
    // itself, but true for an unrelated channel, after which its count is still 3, and true for
    // its target, after which the count is 2.
    EXPECT_FALSE(proxy->onChannelChanged(proxy));
    const LogChannelPtr unrelated = source->findChannel(vork::String("Other"));
    ASSERT_NE(unrelated, nullptr);
    EXPECT_TRUE(proxy->onChannelChanged(unrelated.get()));
    EXPECT_EQ(proxy->info()->sampleCount, 3);
    EXPECT_TRUE(proxy->onChannelChanged(target));
    EXPECT_EQ(proxy->info()->sampleCount, 2);

    // A block in another format than the current source's gets nothing.
    SampleBlock block;
    SampleFormat other;
    other.typeCode = 4;
    block.setFormat(other);
    block.startIndex = 0;
    block.count = 2;
    // The buffers have room for two samples, so reading nothing comes from the type code, 4
    // against the source's 72, and not from a lack of space. As next starts at 99, the check also
    // proves that it is set back to the start index, 0.
    block.values.resize(2);
    block.rawBytes.resize(8);
    std::uint64_t next = 99;
    EXPECT_EQ(proxy->readBlock(block, next), 0u);
    EXPECT_EQ(next, 0u);
    source->close();
}

/// Makes stand-ins for the maths channels an adjusted proxy asks for, and keeps what it was asked.
class AdjustmentFactory : public ComputedChannelFactory
{
public:
    // The channel returned has no data of its own: it carries a clone of the requested descriptor,
    // so its name, script and flags can be checked. requested gathers the descriptor of each call,
    // while made keeps just the latest channel, so a test must compare an earlier one before it
    // asks again.
    LogChannelPtr makeMathChannel(LogChannelInfoConstPtr info, LogDataSource*) override
    {
        requested.push_back(info);
        LogChannelInfoPtr copy = info->cloneDeep();
        copy->ownTimeBase = { 1000, -2 };
        // 7 differs from the sample counts of the channels in these tests, so a proxy that shows 7
        // must have taken it from here.
        copy->setSampleCount(7);
        made = LogChannelPtr(new NullChannel(copy));
        return made;
    }
    // An empty pointer and false: these tests need neither derived channels nor changed
    // definitions.
    LogChannelPtr makeDerivedMathChannel(LogDataSource*, LogChannelInfoConstPtr) override { return {}; }
    bool applyDefinition(LogChannel*, const LogChannelInfo&) override { return false; }

    std::vector<LogChannelInfoConstPtr> requested;
    LogChannelPtr made;
};

TEST(ChannelProxy, AnAdjustmentStandsInForTheTargetUntilSwitchedOff)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = "Pressure";
    // The target's type code is 4 and the adjustment's will be 72, and the sample counts are 3 and
    // 7, so each check on the proxy's descriptor tells which of the two feeds it.
    info->format.typeCode = 4;
    info->format.size = 4;
    info->ownTimeBase = { 1000, -2 };
    info->zeroTriggerIndex = 0;
    info->setFlag(LogChannelInfo::FlagAdjustable, true);
    // The target has a sensor record so that its absence while adjusted, and its return
    // afterwards, can be seen.
    info->sensor = vork::RCPtr<const SensorRecord>(new LogSensorInfo);
    source->addData(info, std::vector<std::uint8_t>(3 * 4, 1));
    // The channel that gives the adjustment its offset. It is found by the prefix "~Z:" before the
    // target's name.
    source->addDoubles("~Z:Pressure", 1000, { 0.5 });
    ASSERT_TRUE(source->open("memory", nullptr));
    auto* proxy = dynamic_cast<LogChannelProxy*>(source->findChannel(vork::String("Pressure")).get());
    ASSERT_NE(proxy, nullptr);

    AdjustmentFactory factory;
    setComputedChannelFactory(&factory);
    // Setting the flags changes the descriptor alone; reset() then makes the proxy choose its
    // source again, so each call is one full switch.
    const auto adjust = [proxy](bool on) {
        {
            LogChannelLock guard(*proxy);
            LogChannelInfoPtr copy = proxy->info()->cloneDeep();
            copy->setFlag(LogChannelInfo::FlagAdjustable, true);
            copy->setFlag(LogChannelInfo::FlagAdjustmentOn, on);
            proxy->setInfo(copy);
        }
        proxy->reset();
    };
    adjust(true);
    ASSERT_EQ(factory.requested.size(), 1u);
    const LogChannelInfo& asked = *factory.requested[0];
    // The target is named by its id string because its plain name belongs to the proxy: an
    // expression on 'Pressure' would lead back to the proxy that it feeds. Where the offset is not
    // valid, 0 is subtracted and the value stays as logged.
    const vork::String expression = vork::String("'") + proxy->target()->idString()
        + "' - if (is_valid('~Z:Pressure'),'~Z:Pressure',0)";
    EXPECT_EQ(asked.script, expression);
    EXPECT_TRUE(asked.hasFlag(LogChannelInfo::FlagMath));
    // The channel is a helper that a user should not see listed, hence not visible.
    EXPECT_FALSE(asked.hasFlag(LogChannelInfo::FlagVisible));
    EXPECT_EQ(asked.format.typeCode, 72u);
    EXPECT_EQ(asked.name.substr(0, 2), vork::String("~{"));
    // The stand-in joins the source and feeds the proxy, which shows its format and no sensor.
    EXPECT_EQ(proxy->currentSource(), factory.made);
    EXPECT_EQ(source->findChannel(factory.made->name()), factory.made);
    EXPECT_EQ(proxy->info()->format.typeCode, 72u);
    EXPECT_EQ(proxy->info()->sampleCount, 7);
    EXPECT_EQ(proxy->info()->sensor, nullptr);

    // Asked again with the same expression: the stand-in stays.
    adjust(true);
    // The count of requests proves reuse: a rebuilt channel would have made it 2, even with the
    // same expression.
    EXPECT_EQ(factory.requested.size(), 1u);
    EXPECT_EQ(proxy->currentSource(), factory.made);

    // Switched off: the target again, with its sensor, and the stand-in leaves the source.
    adjust(false);
    EXPECT_EQ(proxy->currentSource().get(), proxy->target());
    // made still holds the channel, so its name can be read here; it is the source that no longer
    // lists it.
    EXPECT_EQ(source->findChannel(factory.made->name()), nullptr);
    EXPECT_EQ(proxy->info()->format.typeCode, 4u);
    EXPECT_EQ(proxy->info()->sampleCount, 3);
    EXPECT_NE(proxy->info()->sensor, nullptr);
    // The factory is a local object, so it is taken out of the shared setting before it goes out
    // of scope.
    setComputedChannelFactory(nullptr);
    source->close();
}

TEST(DistanceChannel, AReplacedCalculatedDistanceIsMarkedDeleted)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    source->addDoubles("Speed", 1000, rising(100));
    source->addDoubles("Wheel", 1000, rising(100));
    ASSERT_TRUE(source->open("memory", nullptr));
    AdjustmentFactory factory;
    setComputedChannelFactory(&factory);
    DistanceSettings settings;
    settings.useSpeed = true;
    settings.speedNames = { "Speed" };
    // Holding the pointer here keeps the first channel alive after it is replaced, so that its
    // deleted mark can be read.
    const LogChannelPtr first = source->setDistanceSource(settings);
    ASSERT_NE(first, nullptr);
    // Compared before the second request, which overwrites made.
    EXPECT_EQ(first, factory.made);
    // Another speed name gives another expression, so the first calculation can't serve again.
    // Marking it deleted tells those who still hold it, such as an attached cursor, to stop using
    // it.
    settings.speedNames = { "Wheel" };
    const LogChannelPtr second = source->setDistanceSource(settings);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isDeleted()) << "the calculation it replaced";
    EXPECT_FALSE(second->isDeleted());
    setComputedChannelFactory(nullptr);
    source->close();
}

// Which source each choice of settings takes, in the order logged distance, speed, GPS: each one only
// when switched on, found, and nothing before it was taken.
TEST(DistanceChannel, EachSourceIsTakenOnlyWhenSwitchedOnAndNothingBeforeItWas)
{
    // The expected scripts come from the same builders that the test above checks against literal
    // text. Their units are empty, as the logged channels here are added without any.
    const vork::String speedScript = speedDistanceExpression("Speed", vork::String());
    const vork::String gpsScript = gpsDistanceExpression(
        coordinateTerm("Lon", vork::String()), coordinateTerm("Lat", vork::String()), vork::String());
    struct Case
    {
        const char* name;
        bool useDistance;
        const char* distanceName;
        bool useSpeed;
        const char* speedName;
        bool useGps;
        const char* latitudeName;
        const char* chosen; // a logged channel's name, "speed", "gps" or "" for none
    };
    // A name that is not in the source stands for "not found": "Trip" for the distance, "Wheel"
    // for the speed, "Latitude" for the position. The last also shows that the start of a name,
    // "Lat", is not enough for a match. The rows with a source switched off keep its name
    // findable, so the switch alone rules it out.
    const Case cases[] = {
        { "nothing switched on", false, "Odometer", false, "Speed", false, "Lat", "" },
        { "logged distance alone", true, "Odometer", false, "Speed", false, "Lat", "Odometer" },
        { "logged distance before speed", true, "Odometer", true, "Speed", false, "Lat", "Odometer" },
        { "logged distance before speed and GPS", true, "Odometer", true, "Speed", true, "Lat", "Odometer" },
        { "logged distance not found: speed", true, "Trip", true, "Speed", false, "Lat", "speed" },
        { "logged distance off: speed", false, "Odometer", true, "Speed", false, "Lat", "speed" },
        { "speed before GPS", false, "Odometer", true, "Speed", true, "Lat", "speed" },
        { "speed off: GPS", false, "Odometer", false, "Speed", true, "Lat", "gps" },
        { "speed not found: GPS", false, "Odometer", true, "Wheel", true, "Lat", "gps" },
        { "speed not found, GPS off", false, "Odometer", true, "Wheel", false, "Lat", "" },
        { "GPS without a latitude", false, "Odometer", false, "Speed", true, "Latitude", "" },
        { "everything off though all are found", false, "Odometer", false, "Speed", false, "Lat", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new source and a new factory, so no earlier choice is left to replace
        // and the list of requests starts empty.
        vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
        source->addDoubles("Odometer", 1000, rising(100, 10.0));
        source->addDoubles("Speed", 1000, rising(100));
        source->addDoubles("Lat", 1000, std::vector<double>(100, 45.0));
        source->addDoubles("Lon", 1000, std::vector<double>(100, 7.0));
        ASSERT_TRUE(source->open("memory", nullptr));
        AdjustmentFactory factory;
        setComputedChannelFactory(&factory);
        DistanceSettings settings;
        settings.useDistanceChannel = c.useDistance;
        settings.distanceNames = { c.distanceName };
        settings.useSpeed = c.useSpeed;
        settings.speedNames = { c.speedName };
        settings.useGps = c.useGps;
        settings.latitudeNames = { c.latitudeName };
        settings.longitudeNames = { "Lon" };
        const LogChannelPtr distance = source->setDistanceSource(settings);
        EXPECT_EQ(source->distanceChannel(), distance);
        const std::string chosen = c.chosen;
        if (chosen.empty()) {
            EXPECT_EQ(distance, nullptr);
            // Checks that nothing was even asked for, which a null distance alone would not show.
            EXPECT_TRUE(factory.requested.empty());
        } else if (chosen == "speed" || chosen == "gps") {
            ASSERT_NE(distance, nullptr);
            EXPECT_EQ(distance, factory.made);
            // Exactly one request means that GPS is not tried as well once speed was taken; the
            // script then tells which of the two it was.
            ASSERT_EQ(factory.requested.size(), 1u) << "one calculation asked for";
            EXPECT_EQ(distance->info()->script, chosen == "speed" ? speedScript : gpsScript);
        } else {
            ASSERT_NE(distance, nullptr);
            EXPECT_EQ(distance->name(), vork::String(c.chosen));
            // A logged channel must win before any calculation is built, not after one was made
            // and dropped.
            EXPECT_TRUE(factory.requested.empty()) << "no calculation asked for";
        }
        // Cleared in each round, because the factory ends with the loop body.
        setComputedChannelFactory(nullptr);
        source->close();
    }
}

} // namespace
