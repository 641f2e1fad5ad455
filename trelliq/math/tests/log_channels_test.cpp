// Log channels that are computed by math channels: a proxy applying its "~Z:" adjustment through a
// hidden math channel, and the calculated distance channel integrating a speed channel.
#include "builtin_test_support.h"

#include <cmath>

#include "trelliq/logdata/channel_proxy.h"
#include "trelliq/logdata/distance_channel.h"
#include "trelliq/math/math_channel.h"

namespace {

using namespace builtintest;
using namespace zdm;

/// A host that gives math channels their context.
struct MathHost : LogDataSourceHost, MathContextHost
{
    void channelSetChanged() override { }
    void channelChanged(LogChannel*) override { }
    void channelUpdated(LogChannel*) override { }
    void channelEventA(LogChannel*, std::int64_t, std::int64_t) override { }
    void channelEventB(LogChannel*, std::int64_t, std::int64_t) override { }
    vork::RCPtr<LogDataLapInfo> lapInfo() override { return nullptr; }
    vork::String sourcePath() override { return vork::String(); }
    // Math channels in a source built on this host get their context from builtInInfo(). The
    // notification overrides above are empty, so nothing refreshes by itself and the tests call
    // refreshChannels() where they need it.
    MathInfoPtr mathContext() override { return builtInInfo(); }
    void requestMathEvaluation() override { }
};

// Describes a channel of 8-byte doubles, one every 1000 µs, so index 1000 lies at one second. The
// size must agree with the packing in bytesOf(). Pressure passes 0 as zeroTrigger, and the source
// then hands it out as a LogChannelProxy.
LogChannelInfoPtr doubles(const char* name, std::int16_t zeroTrigger = -1)
{
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = name;
    info->format.typeCode = 72;
    info->format.size = 8;
    info->ownTimeBase = SampleRate { 1000, -2 };
    info->interpolation = LogChannelInfo::InterpolationLinear;
    info->zeroTriggerIndex = zeroTrigger;
    return info;
}

// Copies the doubles byte for byte in the machine's own order, eight bytes each, so NaN values
// survive unchanged.
std::vector<std::uint8_t> bytesOf(const std::vector<double>& values)
{
    std::vector<std::uint8_t> raw(values.size() * 8);
    std::memcpy(raw.data(), values.data(), raw.size());
    return raw;
}

// A failed seek is reported with its index and the loop goes on. ASSERT_TRUE cannot be used here
// because the function returns a value.
std::vector<double> readValues(LogChannel* channel, std::size_t n)
{
    std::vector<double> out;
    SampleCursor cursor(channel, 16);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(cursor.seekIndex(i)) << i;
        out.push_back(cursor.value().toDouble());
    }
    return out;
}

TEST(LogChannelProxy, TheAdjustmentSubtractsTheZeroChannelWhereItIsValid)
{
    // Nothing below names the factory, so its effect comes from its existing. Like the host, it is
    // declared before the source and outlives it.
    MathChannelFactory factory;
    MathHost host;
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource(&host));
    source->addData(doubles("Pressure", 0), bytesOf({ 10, 20, 30, 40 }));
    const double nan = std::nan("");
    // NaN marks samples without a zero value. There is_valid selects 0, so the proxy reads 10-1=9,
    // 20-0=20, 30-3=27 and 40-0=40.
    source->addData(doubles("~Z:Pressure"), bytesOf({ 1, nan, 3, nan }));
    source->setSuspended(false);
    ASSERT_TRUE(source->openAndPrepare("memory", nullptr));

    auto* proxy = dynamic_cast<LogChannelProxy*>(source->findChannel(vork::String("Pressure")).get());
    ASSERT_NE(proxy, nullptr);
    ASSERT_TRUE(proxy->info()->hasFlag(LogChannelInfo::FlagAdjustable | LogChannelInfo::FlagAdjustmentOn));
    // This counted reference keeps the math channel alive, so its name and deleted state can still
    // be asked after the source has dropped it.
    const vork::RCPtr<LogChannel> math = proxy->adjustmentChannel();
    ASSERT_NE(math, nullptr);
    // The script names the target by its id string, because the plain name "Pressure" finds the
    // proxy itself.
    EXPECT_EQ(math->info()->script, vork::String("'") + proxy->target()->idString()
            + "' - if (is_valid('~Z:Pressure'),'~Z:Pressure',0)");
    EXPECT_FALSE(math->info()->hasFlag(LogChannelInfo::FlagVisible));
    EXPECT_NE(source->findChannel(math->name()), nullptr) << "added to the source";
    EXPECT_EQ(proxy->info()->sensor, nullptr);
    math->attachContext(); // the log reader's part: a context, then the channels validated
    source->refreshChannels();
    EXPECT_EQ(readValues(proxy, 4), (std::vector<double> { 9, 20, 27, 40 }));

    // Switching the adjustment off shows the target again and drops the math channel.
    {
        LogChannelLock guard(*proxy);
        // The info is cloned, changed and set back under the lock, not edited in place. The lock
        // ends with this block, before reset() runs.
        LogChannelInfoPtr copy = proxy->info()->cloneDeep();
        copy->setFlag(LogChannelInfo::FlagAdjustmentOn, false);
        proxy->setInfo(copy);
    }
    proxy->reset();
    EXPECT_EQ(proxy->adjustmentChannel(), nullptr);
    EXPECT_TRUE(math->isDeleted());
    EXPECT_EQ(source->findChannel(math->name()), nullptr);
    EXPECT_EQ(readValues(proxy, 4), (std::vector<double> { 10, 20, 30, 40 }));
    source->close();
}

TEST(CalculatedDistance, IntegratesASpeedChannel)
{
    MathChannelFactory factory;
    MathHost host;
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource(&host));
    LogChannelInfoPtr speed = doubles("Speed");
    speed->setBaseUnits(UnitReference { "km/h", "speed" });
    // 5000 samples of 1 ms make five seconds at constant speed, enough to reach index 1000.
    source->addData(speed, bytesOf(std::vector<double>(5000, 36.0)));
    source->setSuspended(false);
    ASSERT_TRUE(source->open("memory", nullptr));

    DistanceSettings settings;
    settings.useDistanceChannel = true;
    // No channel is called "Distance", so the choice falls through to the speed names. "SPEED"
    // finds "Speed" although the case differs.
    settings.distanceNames = { "Distance" };
    settings.useSpeed = true;
    settings.speedNames = { "SPEED" };
    const LogChannelPtr distance = source->setDistanceSource(settings);
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->name(), vork::String("Calculated Distance"));
    EXPECT_EQ(distance->info()->script, vork::String("integrate('Speed'[km/h][m/s])"));
    EXPECT_EQ(source->findChannel(vork::String("Calculated Distance")), distance);
    // 36 km/h is 10 m/s: 10 m after one second.
    distance->attachContext(); // the log reader's part: a context, then the channels validated
    source->refreshChannels();
    SampleCursor cursor(distance.get());
    ASSERT_TRUE(cursor.seekIndex(1000));
    EXPECT_NEAR(cursor.value().toDouble(), 10.0, 1e-6);

    // The same settings again keep the channel; other settings replace and delete it.
    EXPECT_EQ(source->setDistanceSource(settings), distance);
    EXPECT_FALSE(distance->isDeleted());
    settings.useSpeed = false;
    // With speed switched off and no channel of the listed distance name, no candidate is left and
    // the result is null.
    EXPECT_EQ(source->setDistanceSource(settings), nullptr);
    EXPECT_TRUE(distance->isDeleted());
    EXPECT_EQ(source->findChannel(vork::String("Calculated Distance")), nullptr);
    source->close();
}

} // namespace
