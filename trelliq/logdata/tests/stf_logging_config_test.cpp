#include "trelliq/logdata/stf_logging_config.h"

#include <gtest/gtest.h>

#include "calbrin/calbrin.h"
#include "testing/testsupport.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/logdata/stf_file.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "setupvocab/vocabulary.h"
#include "vork/files/paths.h"

#include <cmath>
#include <cstdint>

namespace {

using namespace zdm;
using namespace zdm::stf;
using stf_test::child;

/// A file of the model with an empty log item in a new session.
void makeLog(File& file, int model)
{
    file.setModelCode(model);
    file.createEmptyLog();
    ASSERT_NE(file.logItem, nullptr);
}

template <class T> T valueOf(StoreItem* item, std::uint32_t vid)
{
    return readFixedOr<T>(item, vid, T {});
}

TEST(StfLoggingConfig, SendIdentifierBothWays)
{
    struct Case
    {
        const char* name;
        std::uint32_t vid;
        std::uint32_t stored;
        std::uint32_t identifier;
    };
    const Case cases[] = {
        { "29 bits", VID_EXT_CAN_OUTPUT, 0x4000, 0x800 | (1u << 29) },
        { "11 bits", VID_CAN_OUTPUT, 0x2460, 0x123 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        makeLog(file, 25);
        if (c.vid == VID_CAN_OUTPUT) {
            writeFixed<std::uint16_t>(file.logItem, VID_CAN_OUTPUT, static_cast<std::uint16_t>(c.stored));
            writeFixed<std::uint32_t>(file.logItem, VID_EXT_CAN_OUTPUT, 0x99);
        } else {
            writeFixed<std::uint32_t>(file.logItem, VID_EXT_CAN_OUTPUT, c.stored);
        }
        file.readLoggingConfiguration();
        EXPECT_EQ(file.loggingConfig.sendIdentifier, c.identifier);
        EXPECT_EQ(file.loggingConfig.beaconMask, 5000);
        EXPECT_EQ(file.loggingConfig.telemetryBaud, 9600u);
        file.writeLoggingConfiguration();
        EXPECT_EQ(CBX_getValueSize(file.logItem, c.vid), c.vid == VID_CAN_OUTPUT ? 2u : 4u);
        EXPECT_EQ(valueOf<std::uint32_t>(file.logItem, VID_EXT_CAN_OUTPUT) | valueOf<std::uint16_t>(file.logItem, VID_CAN_OUTPUT),
            c.stored);
        EXPECT_EQ(CBX_getValueSize(file.logItem, c.vid == VID_CAN_OUTPUT ? VID_EXT_CAN_OUTPUT : VID_CAN_OUTPUT), 0u);
    }
}

TEST(StfLoggingConfig, BridgeModeWordTakenApartAndPutBack)
{
    File file;
    makeLog(file, 25);
    writeFixed<std::uint32_t>(file.logItem, VID_BRIDGE_MODE, 0x0302);
    file.readLoggingConfiguration();
    EXPECT_EQ(file.loggingConfig.bridgeModeLow, 2);
    EXPECT_EQ(file.loggingConfig.bridgeModeHigh, 3);
    file.loggingConfig.bridgeModeHigh = 0xA5;
    file.loggingConfig.bridgeModeLow = 0x17;
    file.writeLoggingConfiguration();
    EXPECT_EQ(valueOf<std::uint32_t>(file.logItem, VID_BRIDGE_MODE), 0xA517u);
}

TEST(StfLoggingConfig, RateByteTakenApartAndPutBack)
{
    struct Case
    {
        const char* name;
        std::uint8_t stored;
        std::uint8_t flags; // fields 9, 12, 1, 2 as bits 0-3
        std::uint8_t rateFlag;
        std::uint8_t written;
    };
    const Case cases[] = {
        { "all kept bits", 0x8F, 0x0F, 0, 0x8F },
        { "bits 4 to 6 dropped, bit 7 clear", 0x7F, 0x0F, 1, 0x0F },
        { "absent", 0, 0, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        makeLog(file, 12);
        if (c.stored != 0)
            writeFixed<std::uint8_t>(file.logItem, VID_ABS_RATE, c.stored);
        writeFixed<std::uint32_t>(file.logItem, VID_LOGGER_OPTION_BITS, 0x05);
        file.readLoggingConfiguration();
        const LoggingConfiguration& config = file.loggingConfig;
        EXPECT_EQ(config.bus1Timing0, c.flags & 1);
        EXPECT_EQ(config.bus2Timing0, (c.flags >> 1) & 1);
        EXPECT_EQ(config.optionA, (c.flags >> 2) & 1);
        EXPECT_EQ(config.optionB, (c.flags >> 3) & 1);
        EXPECT_EQ(config.rateFlag, c.rateFlag);
        EXPECT_EQ(config.bus1Identifier, 1408);
        EXPECT_EQ(config.bus2Identifier, 1408);
        // Stored bits 0 and 2 are the fifth and first flags.
        EXPECT_EQ(config.optionBits[0], 1);
        EXPECT_EQ(config.optionBits[4], 1);
        EXPECT_EQ(config.optionBits[1], 0);
        file.writeLoggingConfiguration();
        EXPECT_EQ(valueOf<std::uint8_t>(file.logItem, VID_ABS_RATE), c.written);
        EXPECT_EQ(valueOf<std::uint32_t>(file.logItem, VID_LOGGER_OPTION_BITS), 0x05u);
    }
}

TEST(StfLoggingConfig, EachStoredOptionBitIsItsOwnFlag)
{
    // the flags hold the stored bits 2, 3, 4, 5, 0 and 1, in that order
    const int flagOfBit[6] = { 4, 5, 0, 1, 2, 3 };
    for (int bit = 0; bit < 6; ++bit) {
        SCOPED_TRACE(bit);
        File file;
        makeLog(file, 12);
        writeFixed<std::uint32_t>(file.logItem, VID_LOGGER_OPTION_BITS, 1u << bit);
        file.readLoggingConfiguration();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(file.loggingConfig.optionBits[i], i == flagOfBit[bit] ? 1 : 0) << "flag " << i;
        writeFixed<std::uint32_t>(file.logItem, VID_LOGGER_OPTION_BITS, 0);
        file.writeLoggingConfiguration();
        EXPECT_EQ(valueOf<std::uint32_t>(file.logItem, VID_LOGGER_OPTION_BITS), 1u << bit);
    }
}

TEST(StfLoggingConfig, CanPortFlagsWrittenOneByOneAndReadBack)
{
    // Each flag on alone (any non-zero value stores 1), then every flag off: only its own value
    // changes, and reading gives back 0 or 1.
    struct Flag
    {
        const char* name;
        std::uint8_t LoggingConfiguration::*field;
        std::uint32_t vid;
    };
    const Flag flags[] = {
        { "option A", &LoggingConfiguration::optionA, VID_BOOL },
        { "bus 1 little-endian", &LoggingConfiguration::bus1LittleEndian, VID_CAN_LITTLEEND },
        { "bus 2 little-endian", &LoggingConfiguration::bus2LittleEndian, VID_CAN2_LITTLEEND },
        { "send internals", &LoggingConfiguration::sendInternals, VID_CAN_OUTPUT_INTERNALS },
        { "external beacon", &LoggingConfiguration::useExternalBeacon, VID_USE_AIM_BEACON },
        { "GPS beacon", &LoggingConfiguration::useGpsCanBeacon, VID_USE_GPS_CAN_BEACON },
    };
    for (const int model : { 25, 28, 30, 31 }) {
        for (const Flag& on : flags) {
            for (const std::uint8_t value : { std::uint8_t(1), std::uint8_t(7) }) {
                SCOPED_TRACE(::testing::Message() << "model " << model << ", " << on.name << " = " << int(value));
                File file;
                makeLog(file, model);
                file.loggingConfig.*on.field = value;
                file.writeLoggingConfiguration();
                for (const Flag& f : flags)
                    EXPECT_EQ(valueOf<std::uint8_t>(file.logItem, f.vid), &f == &on ? 1 : 0) << f.name;
                file.readLoggingConfiguration();
                for (const Flag& f : flags)
                    EXPECT_EQ(file.loggingConfig.*f.field, &f == &on ? 1 : 0) << f.name;
                file.loggingConfig.*on.field = 0;
                file.writeLoggingConfiguration();
                for (const Flag& f : flags) {
                    EXPECT_EQ(CBX_getValueSize(file.logItem, f.vid), 1u) << f.name;
                    EXPECT_EQ(valueOf<std::uint8_t>(file.logItem, f.vid), 0) << f.name;
                }
            }
        }
    }
}

TEST(StfLoggingConfig, CanPortNumbersWrittenAtTheirWidthAndReadBack)
{
    struct Field
    {
        const char* name;
        std::uint32_t vid;
        std::uint32_t size; ///< bytes stored
        std::uint32_t value;
    };
    // Distinct values, so that two fields written to each other's place show.
    const Field fields[] = {
        { "serial type", VID_SERIAL_TYPE, 1, 3 },
        { "telemetry baud", VID_TELE_BAUD, 4, 115200 },
        { "telemetry size", VID_TELE_SIZE, 1, 17 },
        { "bus 1 timing 0", VID_CAN_TIM_0, 1, 0x41 },
        { "bus 1 timing 1", VID_CAN_TIM_1, 1, 0x1C },
        { "bus 2 timing 0", VID_CAN2_TIM_0, 1, 0x83 },
        { "bus 2 timing 1", VID_CAN2_TIM_1, 1, 0x2F },
        { "beacon mask", VID_BEACON_MASK, 2, 40000 },
        { "listen only", VID_CAN_LISTEN_ONLY, 1, 2 },
    };
    const auto stored = [](StoreItem* item, const Field& f) -> std::uint32_t {
        switch (f.size) {
        case 1:
            return valueOf<std::uint8_t>(item, f.vid);
        case 2:
            return valueOf<std::uint16_t>(item, f.vid);
        default:
            return valueOf<std::uint32_t>(item, f.vid);
        }
    };
    for (const int model : { 25, 31 }) {
        SCOPED_TRACE(model);
        File file;
        makeLog(file, model);
        LoggingConfiguration& c = file.loggingConfig;
        c.serialType = 3;
        c.telemetryBaud = 115200;
        c.telemetrySize = 17;
        c.bus1Timing0 = 0x41;
        c.bus1Timing1 = 0x1C;
        c.bus2Timing0 = 0x83;
        c.bus2Timing1 = 0x2F;
        c.beaconMask = 40000;
        c.listenOnly = 2;
        file.writeLoggingConfiguration();
        for (const Field& f : fields) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ(CBX_getValueSize(file.logItem, f.vid), f.size);
            EXPECT_EQ(stored(file.logItem, f), f.value);
        }
        file.loggingConfig = LoggingConfiguration();
        file.readLoggingConfiguration();
        EXPECT_EQ(c.serialType, 3);
        EXPECT_EQ(c.telemetryBaud, 115200u);
        EXPECT_EQ(c.telemetrySize, 17);
        EXPECT_EQ(c.bus1Timing0, 0x41);
        EXPECT_EQ(c.bus1Timing1, 0x1C);
        EXPECT_EQ(c.bus2Timing0, 0x83);
        EXPECT_EQ(c.bus2Timing1, 0x2F);
        EXPECT_EQ(c.beaconMask, 40000);
        EXPECT_EQ(c.listenOnly, 2);
    }
}

TEST(StfLoggingConfig, ReceiveIdentifiersLiveInTheSources)
{
    File file;
    makeLog(file, 3);
    SourcePtr first(new Source), second(new Source);
    first->info()->inputType = 4;
    first->info()->canIdRegister = (0x15 << 11) | (0x33 << 4) | 0x7;
    second->info()->inputType = 5;
    second->info()->canIdRegister = (0x02 << 11) | (0x01 << 4);
    StoreItem* item = child(file.logItem, TID_SOURCE);
    first->info()->bookmark = CBX_createBookmark(item);
    file.sources = { first, second };
    file.readLoggingConfiguration();
    EXPECT_EQ(file.loggingConfig.serialType, 0x15);
    EXPECT_EQ(file.loggingConfig.telemetrySize, 0x33);
    EXPECT_EQ(file.loggingConfig.secondIdHigh, 0x02);
    EXPECT_EQ(file.loggingConfig.secondIdLow, 0x01);

    file.loggingConfig.serialType = 0x01;
    file.loggingConfig.telemetrySize = 0x02;
    file.loggingConfig.secondIdHigh = 0x1F;
    file.loggingConfig.secondIdLow = 0x7E;
    file.writeLoggingConfiguration();
    const std::uint32_t expected = (0x01 << 11) | (0x02 << 4) | 0x7;
    EXPECT_EQ(first->info()->canIdRegister, expected);
    EXPECT_EQ(valueOf<std::uint16_t>(item, VID_CANCODE), expected);
    EXPECT_EQ(second->info()->canIdRegister, std::uint32_t((0x1F << 11) | (0x7E << 4)));
}

TEST(StfLoggingConfig, ChannelIndexCodes)
{
    struct Case
    {
        const char* name;
        int model;
        std::size_t source; // index into the list below
        std::uint8_t code;
    };
    // Input types of the listed sources; types 3 at 1, 3 and 5; type 1 at 2 and 6; type 0 at 0 and 4.
    const int types[] = { 0, 3, 1, 3, 0, 3, 1, 2 };
    const Case cases[] = {
        { "third type-3 source", 28, 5, 247 },
        { "first type-1 source", 28, 2, 217 },
        { "second type-1 source, model 25", 25, 6, 129 },
        { "second type-0 source", 30, 4, 2 },
        { "type 2 after the type-0 sources", 31, 7, 3 },
        // other models number every source from 1 by the ninth root flag, whatever its type
        { "type-0 source, model 25", 25, 4, 1 },
        { "type-3 source, model 25", 25, 3, 1 },
        { "type-2 source, model 25", 25, 7, 1 },
        { "type-1 source, model 12", 12, 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        file.setModelCode(c.model);
        for (int type : types) {
            SourcePtr source(new Source);
            source->info()->inputType = type;
            file.sources.push_back(source);
        }
        EXPECT_EQ(file.channelIndexCode(file.sources[c.source]->info().get()), c.code);
    }
    File file;
    file.setModelCode(25);
    ASSERT_TRUE(file.beaconChannel);
    EXPECT_EQ(file.channelIndexCode(file.beaconChannel.get()), 255);
    EXPECT_EQ(file.channelIndexCode(nullptr), 0);
}

TEST(StfLoggingConfig, TriggerGroupsWrittenAndReadBack)
{
    const auto folder = qor::testing::scratchFolder();
    File file;
    makeLog(file, 28);
    OutputPtr output(new Output);
    output->info()->name = "Oil";
    vork::RCPtr<LogSensorInfo> sensor(new LogSensorInfo);
    sensor->flags |= LogSensorInfo::FlagScalar;
    sensor->multiplier = 2.0;
    sensor->bitMask = 0xFF;
    output->info()->sensor = sensor;
    StoreItem* outputItem = child(file.logItem, TID_OUTPUT);
    CBX_setUtf8(outputItem, VID_NAME, "Oil");
    output->info()->bookmark = CBX_createBookmark(outputItem);
    file.outputs.push_back(output);

    LoggingConfiguration& config = file.loggingConfig;
    config.startGroup.present = 1;
    config.startGroup.logic = 2;
    config.startGroup.first = { output->info(), 2, 100.0, 0 };
    config.zeroTrigger = { output->info(), 1, 50.0, 0 };
    file.writeLoggingConfiguration();

    ASSERT_EQ(CBX_getItemCount(file.logItem, TID_LIGHTS), 1u);
    StoreItem* lights = CBX_getItem(file.logItem, TID_LIGHTS, 0);
    EXPECT_EQ(valueOf<std::uint8_t>(lights, VID_LOGIC), 4 + 1 + 8);
    ASSERT_EQ(CBX_getItemCount(lights, TID_GROUP), 2u);
    StoreItem* condition = CBX_getItem(lights, TID_GROUP, 0);
    EXPECT_EQ(valueOf<std::int16_t>(condition, VID_WORD), 50);
    EXPECT_EQ(valueOf<std::uint64_t>(condition, VID_BITMASK_64), 0xFFu);
    EXPECT_EQ(CBX_getReference(condition, 1), outputItem);
    StoreItem* empty = CBX_getItem(lights, TID_GROUP, 1);
    EXPECT_EQ(CBX_getValueSize(empty, VID_NAME), 0u);
    ASSERT_EQ(CBX_getItemCount(file.logItem, TID_ZERO_TRIGGER), 1u);

    // Read back into a fresh configuration: the reference finds the output.
    file.readLoggingConfiguration();
    EXPECT_EQ(config.startGroup.present, 1);
    EXPECT_EQ(config.stopGroup.present, 0);
    EXPECT_EQ(config.startGroup.logic, 2);
    EXPECT_EQ(config.startGroup.first.channel, output->info());
    EXPECT_EQ(config.startGroup.first.comparator, 2);
    EXPECT_EQ(config.startGroup.first.value, 100.0);
    EXPECT_FALSE(config.startGroup.second.channel);
    EXPECT_EQ(config.zeroTrigger.channel, output->info());
    EXPECT_EQ(config.zeroTrigger.value, 50.0);

    // A second condition goes into the group's second item and comes back.
    config.startGroup.second = { output->info(), 3, 7.0, 0 };
    file.writeLoggingConfiguration();
    StoreItem* second = CBX_getItem(CBX_getItem(file.logItem, TID_LIGHTS, 0), TID_GROUP, 1);
    EXPECT_EQ(CBX_getReference(second, 1), outputItem);
    file.readLoggingConfiguration();
    EXPECT_EQ(config.startGroup.second.channel, output->info());
    EXPECT_EQ(config.startGroup.second.comparator, 3);
    EXPECT_EQ(config.startGroup.second.value, 7.0);
    EXPECT_EQ(config.startGroup.first.value, 100.0);
    // The group's code: the logic, then per condition its comparator and the kind of its sensor.
    EXPECT_EQ(valueOf<std::uint8_t>(CBX_getItem(file.logItem, TID_LIGHTS, 0), VID_LOGIC), 4 + 1 + 8 + 24 + 8);

    // A stop group goes into the second lights item and comes back as the stop group; its second
    // condition reads an output of the other sensor kind that has a code.
    OutputPtr rpm(new Output);
    rpm->info()->name = "Rpm";
    vork::RCPtr<LogSensorInfo> rpmSensor(new LogSensorInfo);
    rpmSensor->flags |= 1u << 9;
    rpm->info()->sensor = rpmSensor;
    StoreItem* rpmItem = child(file.logItem, TID_OUTPUT);
    CBX_setUtf8(rpmItem, VID_NAME, "Rpm");
    rpm->info()->bookmark = CBX_createBookmark(rpmItem);
    file.outputs.push_back(rpm);
    config.stopGroup.present = 1;
    config.stopGroup.logic = 1;
    config.stopGroup.first = { output->info(), 1, 25.0, 0 };
    config.stopGroup.second = { rpm->info(), 2, 3.0, 0 };
    file.writeLoggingConfiguration();
    ASSERT_EQ(CBX_getItemCount(file.logItem, TID_LIGHTS), 2u);
    StoreItem* stopLights = CBX_getItem(file.logItem, TID_LIGHTS, 1);
    ASSERT_GE(CBX_getItemCount(stopLights, TID_GROUP), 1u);
    EXPECT_EQ(CBX_getReference(CBX_getItem(stopLights, TID_GROUP, 0), 1), outputItem);
    EXPECT_EQ(valueOf<std::uint8_t>(stopLights, VID_LOGIC), 8 + (1 + 1) + (48 + 16));
    config.stopGroup.present = 0;
    config.stopGroup.first.value = 0.0;
    file.readLoggingConfiguration();
    EXPECT_EQ(config.stopGroup.present, 1);
    EXPECT_EQ(config.stopGroup.logic, 1);
    EXPECT_EQ(config.stopGroup.first.channel, output->info());
    EXPECT_EQ(config.stopGroup.first.comparator, 1);
    EXPECT_EQ(config.stopGroup.first.value, 25.0);
    EXPECT_EQ(config.stopGroup.second.channel, rpm->info());
    EXPECT_EQ(config.startGroup.first.value, 100.0) << "the start group stays the first item";
    // Only the first two lights items are groups: a third one stored after them is not read.
    CBX_appendItems(file.logItem, TID_LIGHTS, 1);
    ASSERT_EQ(CBX_getItemCount(file.logItem, TID_LIGHTS), 3u);
    file.readLoggingConfiguration();
    EXPECT_EQ(config.stopGroup.first.value, 25.0);
    EXPECT_EQ(config.stopGroup.first.channel, output->info());

    // Writing fewer groups than are stored removes the others; the start group stays first.
    config.stopGroup.present = 0;
    file.writeLoggingConfiguration();
    EXPECT_EQ(CBX_getItemCount(file.logItem, TID_LIGHTS), 1u);
    config.startGroup.first.value = 0.0;
    file.readLoggingConfiguration();
    EXPECT_EQ(config.stopGroup.present, 0);
    EXPECT_EQ(config.startGroup.present, 1);
    EXPECT_EQ(config.startGroup.first.value, 100.0);
    EXPECT_EQ(config.startGroup.first.channel, output->info());

    // Without groups every stored group goes.
    config.startGroup.present = 0;
    config.stopGroup.present = 1;
    file.writeLoggingConfiguration();
    EXPECT_EQ(CBX_getItemCount(file.logItem, TID_LIGHTS), 0u);
}

TEST(StfLoggingConfig, TriggerWordFollowsTheSampleWidthOfItsSource)
{
    // A byte-slice sensor over a wider word shifts the raw value into its byte; over a single byte
    // the value is the byte itself.
    struct Case
    {
        std::uint32_t sampleSize;
        std::int16_t word;
    };
    const Case cases[] = { { 1, 40 }, { 2, 80 }, { 4, 80 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sampleSize);
        File file;
        makeLog(file, 28);
        SourcePtr source(new Source);
        source->info()->name = "Speed";
        source->info()->format.size = c.sampleSize;
        vork::RCPtr<LogSensorInfo> sensor(new LogSensorInfo);
        sensor->multiplier = 2.0;
        sensor->reductionCode = 2;
        source->info()->sensor = sensor;
        file.sources.push_back(source);

        file.loggingConfig.zeroTrigger = { source->info(), 1, 80.0, 0 };
        file.writeLoggingConfiguration();
        ASSERT_EQ(CBX_getItemCount(file.logItem, TID_ZERO_TRIGGER), 1u);
        EXPECT_EQ(valueOf<std::int16_t>(CBX_getItem(file.logItem, TID_ZERO_TRIGGER, 0), VID_WORD), c.word);
    }
}

TEST(StfLoggingConfig, AZeroTriggerItemIsMadeOnlyForACompleteCondition)
{
    // A channel, a comparator and a value; without any of them a log without the item gets none.
    SourcePtr source(new Source);
    source->info()->name = "Speed";
    source->info()->format.size = 2;
    struct Case
    {
        const char* name;
        bool channel;
        std::uint8_t comparator;
        double value;
        std::uint32_t items;
    } cases[] = {
        { "complete", true, 1, 80.0, 1 },
        { "no channel", false, 1, 80.0, 0 },
        { "no comparator", true, 0, 80.0, 0 },
        { "no value", true, 1, std::nan(""), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        makeLog(file, 28);
        file.sources.push_back(source);
        file.loggingConfig.zeroTrigger = { c.channel ? source->info() : nullptr, c.comparator, c.value, 0 };
        file.writeLoggingConfiguration();
        EXPECT_EQ(CBX_getItemCount(file.logItem, TID_ZERO_TRIGGER), c.items);
    }
}

TEST(StfLoggingConfig, RateCodeTriggerListKeepsItsOrder)
{
    File file;
    makeLog(file, 15);
    for (std::uint8_t logic : { 1, 2, 3 }) {
        TriggerGroup group;
        group.logic = logic;
        group.first.comparator = logic;
        file.loggingConfig.triggerGroups.push_back(group);
    }
    child(file.logItem, TID_LIGHTS);
    file.writeLoggingConfiguration();
    ASSERT_EQ(CBX_getItemCount(file.logItem, TID_LIGHTS), 3u);
    file.readLoggingConfiguration();
    ASSERT_EQ(file.loggingConfig.triggerGroups.size(), 3u);
    for (std::uint8_t i = 0; i < 3; ++i) {
        EXPECT_EQ(file.loggingConfig.triggerGroups[i].logic, i + 1);
        EXPECT_EQ(file.loggingConfig.triggerGroups[i].first.comparator, i + 1);
    }
}

} // namespace
