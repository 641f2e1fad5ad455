// Reading and writing the logging configuration of a native log's log item.
#include "trelliq/logdata/stf_logging_config.h"

#include <algorithm>
#include <cmath>

#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/logdata/stf_file.h"
#include "setupvocab/vocabulary.h"

namespace zdm::stf {

namespace {

std::uint8_t flagOf(StoreItem* item, std::uint32_t vid, std::uint8_t fallback)
{
    if (auto v = readFixed<std::uint8_t>(item, vid))
        return *v != 0 ? 1 : 0;
    return fallback;
}

template <class T> void readInto(StoreItem* item, std::uint32_t vid, T& field)
{
    if (auto v = readFixed<T>(item, vid))
        field = *v;
}

/// The first child of type tid, appended when missing.
StoreItem* childOrNew(StoreItem* parent, std::uint32_t tid)
{
    if (CBX_getItemCount(parent, tid) == 0 && CBX_appendItems(parent, tid, 1) != 0)
        return nullptr;
    return CBX_getItem(parent, tid, 0);
}

/// Makes parent have exactly count children of type tid.
void resizeChildren(StoreItem* parent, std::uint32_t tid, std::uint32_t count)
{
    std::uint32_t have = CBX_getItemCount(parent, tid);
    if (have < count)
        CBX_appendItems(parent, tid, count - have);
    while ((have = CBX_getItemCount(parent, tid)) > count)
        if (CBX_deleteItem(CBX_getItem(parent, tid, have - 1)) != 0)
            break;
}

/// The kind of a sensor: the index of its kind bit (1 scalar ... 8 maths), 0 without one.
int sensorKind(const LogChannelInfo* info)
{
    const LogSensorInfo* sensor = info != nullptr ? sensorOf(*info) : nullptr;
    if (sensor == nullptr)
        return 0;
    const std::uint32_t bits = sensor->flags & 0x3FE;
    return bits == 0 ? 0 : __builtin_ctz(bits);
}

constexpr std::uint32_t kExtended = 1u << 29;

} // namespace

bool isCanPortModel(int model)
{
    return model == 25 || model == 28 || model == 30 || model == 31;
}

bool isRateCodeModel(int model)
{
    return model == 3 || model == 12 || model == 15 || model == 16;
}

void File::readLoggingConfiguration()
{
    loggingConfig = LoggingConfiguration();
    if (logItem == nullptr)
        return;
    LoggingConfiguration& c = loggingConfig;
    if (CBX_getItemCount(logItem, TID_ZERO_TRIGGER) > 0)
        readTriggerCondition(CBX_getItem(logItem, TID_ZERO_TRIGGER, 0), c.zeroTrigger);
    const int model = modelCode;
    if (isCanPortModel(model)) {
        c.optionA = flagOf(logItem, VID_BOOL, c.optionA);
        if (auto v = readFixed<std::uint16_t>(logItem, VID_CAN_OUTPUT))
            c.sendIdentifier = *v >> 5;
        else if (auto w = readFixed<std::uint32_t>(logItem, VID_EXT_CAN_OUTPUT))
            c.sendIdentifier = (*w >> 3) | kExtended;
        readInto(logItem, VID_SERIAL_TYPE, c.serialType);
        readInto(logItem, VID_TELE_BAUD, c.telemetryBaud);
        readInto(logItem, VID_TELE_SIZE, c.telemetrySize);
        readInto(logItem, VID_CAN_TIM_0, c.bus1Timing0);
        readInto(logItem, VID_CAN_TIM_1, c.bus1Timing1);
        readInto(logItem, VID_CAN2_TIM_0, c.bus2Timing0);
        readInto(logItem, VID_CAN2_TIM_1, c.bus2Timing1);
        if (auto v = readFixed<std::uint32_t>(logItem, VID_BRIDGE_MODE)) {
            c.bridgeModeLow = static_cast<std::uint8_t>(*v);
            c.bridgeModeHigh = static_cast<std::uint8_t>(*v >> 8);
        }
        readInto(logItem, VID_CAN_LISTEN_ONLY, c.listenOnly);
        c.bus1LittleEndian = flagOf(logItem, VID_CAN_LITTLEEND, 0);
        c.bus2LittleEndian = flagOf(logItem, VID_CAN2_LITTLEEND, 0);
        c.sendInternals = flagOf(logItem, VID_CAN_OUTPUT_INTERNALS, 0);
        c.useExternalBeacon = flagOf(logItem, VID_USE_AIM_BEACON, 0);
        c.useGpsCanBeacon = flagOf(logItem, VID_USE_GPS_CAN_BEACON, 0);
        readInto(logItem, VID_BEACON_MASK, c.beaconMask);
        const std::uint32_t groups = CBX_getItemCount(logItem, TID_LIGHTS);
        if (groups > 0) {
            c.startGroup.present = 1;
            readTriggerGroup(CBX_getItem(logItem, TID_LIGHTS, 0), c.startGroup);
        }
        if (groups > 1) {
            c.stopGroup.present = 1;
            readTriggerGroup(CBX_getItem(logItem, TID_LIGHTS, 1), c.stopGroup);
        }
    } else if (isRateCodeModel(model)) {
        const std::uint8_t rate = readFixedOr<std::uint8_t>(logItem, VID_ABS_RATE, 0);
        c.bus1Timing0 = rate & 1;
        c.bus2Timing0 = (rate >> 1) & 1;
        c.optionA = (rate >> 2) & 1;
        c.optionB = (rate >> 3) & 1;
        c.rateFlag = (rate & 0x80) != 0 ? 0 : 1;
        c.bus1Timing1 = 0;
        c.bus2Timing1 = 0;
        const std::uint32_t options = readFixedOr<std::uint32_t>(logItem, VID_LOGGER_OPTION_BITS, 0);
        const int bitOf[6] = { 2, 3, 4, 5, 0, 1 };
        for (int i = 0; i < 6; ++i)
            c.optionBits[i] = (options >> bitOf[i]) & 1;
        c.bus1RateCode = static_cast<std::uint16_t>(readFixedOr<std::uint32_t>(logItem, VID_CAN0_RATECODE, 0));
        c.bus2RateCode = static_cast<std::uint16_t>(readFixedOr<std::uint32_t>(logItem, VID_CAN1_RATECODE, 0));
        c.bus1Identifier = static_cast<std::uint16_t>(readFixedOr<std::uint32_t>(logItem, VID_CAN0_ID, 1408));
        c.bus2Identifier = static_cast<std::uint16_t>(readFixedOr<std::uint32_t>(logItem, VID_CAN1_ID, 1408));
        c.telemetrySize = 0;
        c.secondIdLow = 0;
        bool firstFound = false, secondFound = false;
        for (const SourcePtr& source : sources) {
            const LogChannelInfo& info = *source->info();
            const std::uint32_t code = info.canIdRegister;
            if (info.inputType == 4 && !firstFound) {
                firstFound = true;
                c.serialType = (code >> 11) & 0x1F;
                c.telemetrySize = (code >> 4) & 0x7F;
            } else if (info.inputType == 5 && !secondFound) {
                secondFound = true;
                c.secondIdHigh = (code >> 11) & 0x1F;
                c.secondIdLow = (code >> 4) & 0x7F;
            }
        }
        const std::uint32_t groups = CBX_getItemCount(logItem, TID_LIGHTS);
        c.triggerGroups.clear();
        c.triggerGroups.reserve(std::max<std::uint32_t>(groups, 8));
        for (std::uint32_t i = 0; i < groups; ++i) {
            TriggerGroup group;
            readTriggerGroup(CBX_getItem(logItem, TID_LIGHTS, i), group);
            c.triggerGroups.push_back(group);
        }
    } else if (model == 29) {
        c.telemetrySize = 0;
        c.secondIdLow = 0;
    }
}

void File::readTriggerGroup(StoreItem* item, TriggerGroup& group)
{
    if (CBX_getItemCount(item, TID_GROUP) == 0)
        return;
    StoreItem* first = CBX_getItem(item, TID_GROUP, 0);
    group.logic = readFixedOr<std::uint8_t>(first, VID_LOGIC, 0);
    readTriggerCondition(first, group.first);
    if (CBX_getItemCount(item, TID_GROUP) > 1)
        readTriggerCondition(CBX_getItem(item, TID_GROUP, 1), group.second);
}

void File::readTriggerCondition(StoreItem* item, TriggerCondition& condition)
{
    condition.comparator = readFixedOr<std::uint8_t>(item, VID_COMPARATOR, 0);
    readInto(item, VID_DOUBLE, condition.value);
    readInto(item, VID_BITMASK_64, condition.mask);
    if (readFixedOr<std::uint8_t>(item, VID_CHAN_INDEX, 0) == 255) {
        condition.channel = beaconChannel;
        return;
    }
    condition.channel.reset();
    if (Channel* input = inputOfItem(item)) {
        condition.channel = input->info();
        return;
    }
    const vork::String name = readText(item, VID_NAME);
    for (const OutputPtr& output : outputs)
        if (output->info()->name == name) {
            condition.channel = output->info();
            return;
        }
}

std::uint8_t File::channelIndexCode(const LogChannelInfo* info) const
{
    if (info == nullptr)
        return 0;
    if (beaconChannel && info == beaconChannel.get())
        return 255;
    const LogChannelInfo* root = info;
    if (Channel* channel = findChannelByInfo(info))
        if (Source* source = channel->dataSource())
            root = source->info().get();
    const int model = modelCode;
    const bool wide = model == 28 || model == 30 || model == 31;
    // Counts the sources of a kind before root (or all of them when root is not listed).
    const auto countBefore = [&](auto matches) {
        unsigned n = 0;
        for (const SourcePtr& source : sources) {
            if (source->info().get() == root)
                break;
            if (matches(*source->info()))
                ++n;
        }
        return n;
    };
    const auto ofType = [](int type) { return [type](const LogChannelInfo& i) { return i.inputType == type; }; };
    const int type = root->inputType;
    if (wide && type == 3)
        return static_cast<std::uint8_t>(245 + countBefore(ofType(3)));
    if (type == 1 && (wide || model == 25))
        return static_cast<std::uint8_t>((wide ? 217 : 128) + countBefore(ofType(1)));
    if (wide && type == 0)
        return static_cast<std::uint8_t>(countBefore(ofType(0)) + 1);
    if (wide && type == 2) {
        unsigned zeros = 0;
        for (const SourcePtr& source : sources)
            zeros += source->info()->inputType == 0 ? 1 : 0;
        return static_cast<std::uint8_t>(zeros + countBefore(ofType(2)) + 1);
    }
    if (wide)
        return 0;
    return static_cast<std::uint8_t>(countBefore([](const LogChannelInfo& i) { return i.rootFlag9(); }) + 1);
}

void File::writeLoggingConfiguration()
{
    if (logItem == nullptr)
        return;
    LoggingConfiguration& c = loggingConfig;
    for (TriggerGroup* group : { &c.startGroup, &c.stopGroup })
        for (TriggerCondition* condition : { &group->first, &group->second }) {
            const LogSensorInfo* sensor = condition->channel ? sensorOf(*condition->channel) : nullptr;
            condition->mask = sensor != nullptr ? sensor->bitMask : 0;
        }

    const TriggerCondition& zero = c.zeroTrigger;
    StoreItem* zeroItem = nullptr;
    if (zero.channel && zero.comparator != 0 && !std::isnan(zero.value))
        zeroItem = childOrNew(logItem, TID_ZERO_TRIGGER);
    else if (CBX_getItemCount(logItem, TID_ZERO_TRIGGER) > 0)
        zeroItem = CBX_getItem(logItem, TID_ZERO_TRIGGER, 0);
    if (zeroItem != nullptr)
        writeTriggerCondition(zeroItem, zero, 0);

    const int model = modelCode;
    if (isCanPortModel(model)) {
        if (c.sendIdentifier & kExtended) {
            writeFixed<std::uint32_t>(logItem, VID_EXT_CAN_OUTPUT, (c.sendIdentifier & 0x1FFFFFFF) << 3);
            CBX_deleteValue(logItem, VID_CAN_OUTPUT);
        } else {
            writeFixed<std::uint16_t>(logItem, VID_CAN_OUTPUT, static_cast<std::uint16_t>(c.sendIdentifier << 5));
            CBX_deleteValue(logItem, VID_EXT_CAN_OUTPUT);
        }
        writeFixed<std::uint8_t>(logItem, VID_BOOL, c.optionA != 0 ? 1 : 0);
        writeFixed<std::uint8_t>(logItem, VID_SERIAL_TYPE, c.serialType);
        writeFixed<std::uint32_t>(logItem, VID_TELE_BAUD, c.telemetryBaud);
        writeFixed<std::uint8_t>(logItem, VID_TELE_SIZE, c.telemetrySize);
        writeFixed<std::uint8_t>(logItem, VID_CAN_TIM_0, c.bus1Timing0);
        writeFixed<std::uint8_t>(logItem, VID_CAN_TIM_1, c.bus1Timing1);
        writeFixed<std::uint8_t>(logItem, VID_CAN2_TIM_0, c.bus2Timing0);
        writeFixed<std::uint8_t>(logItem, VID_CAN2_TIM_1, c.bus2Timing1);
        writeFixed<std::uint8_t>(logItem, VID_CAN_LITTLEEND, c.bus1LittleEndian != 0 ? 1 : 0);
        writeFixed<std::uint8_t>(logItem, VID_CAN2_LITTLEEND, c.bus2LittleEndian != 0 ? 1 : 0);
        writeFixed<std::uint8_t>(logItem, VID_CAN_OUTPUT_INTERNALS, c.sendInternals != 0 ? 1 : 0);
        writeFixed<std::uint8_t>(logItem, VID_USE_AIM_BEACON, c.useExternalBeacon != 0 ? 1 : 0);
        writeFixed<std::uint8_t>(logItem, VID_USE_GPS_CAN_BEACON, c.useGpsCanBeacon != 0 ? 1 : 0);
        writeFixed<std::uint16_t>(logItem, VID_BEACON_MASK, c.beaconMask);
        writeFixed<std::uint8_t>(logItem, VID_CAN_LISTEN_ONLY, c.listenOnly);
        writeFixed<std::uint32_t>(logItem, VID_BRIDGE_MODE, c.bridgeModeHigh * 256u + c.bridgeModeLow);
        const std::uint32_t groups = !c.startGroup.present ? 0 : c.stopGroup.present ? 2 : 1;
        if (groups == 0) {
            CBX_deleteItems(logItem, TID_LIGHTS);
            return;
        }
        resizeChildren(logItem, TID_LIGHTS, groups);
        if (CBX_getItemCount(logItem, TID_LIGHTS) < groups)
            return;
        writeTriggerGroup(CBX_getItem(logItem, TID_LIGHTS, 0), c.startGroup);
        if (groups > 1)
            writeTriggerGroup(CBX_getItem(logItem, TID_LIGHTS, 1), c.stopGroup);
    } else if (isRateCodeModel(model)) {
        std::uint8_t rate = 0;
        rate |= c.bus1Timing0 == 1 ? 0x01 : 0;
        rate |= c.bus2Timing0 == 1 ? 0x02 : 0;
        rate |= c.optionA != 0 ? 0x04 : 0;
        rate |= c.optionB != 0 ? 0x08 : 0;
        rate |= c.rateFlag == 0 ? 0x80 : 0;
        writeFixed<std::uint8_t>(logItem, VID_ABS_RATE, rate);
        const int bitOf[6] = { 2, 3, 4, 5, 0, 1 };
        std::uint32_t options = 0;
        for (int i = 0; i < 6; ++i)
            options |= (c.optionBits[i] != 0 ? 1u : 0u) << bitOf[i];
        writeFixed<std::uint32_t>(logItem, VID_LOGGER_OPTION_BITS, options);
        writeFixed<std::uint32_t>(logItem, VID_CAN0_RATECODE, c.bus1RateCode);
        writeFixed<std::uint32_t>(logItem, VID_CAN1_RATECODE, c.bus2RateCode);
        writeFixed<std::uint32_t>(logItem, VID_CAN0_ID, c.bus1Identifier);
        writeFixed<std::uint32_t>(logItem, VID_CAN1_ID, c.bus2Identifier);
        for (const SourcePtr& source : sources) {
            LogChannelInfo& info = *source->info();
            std::uint32_t part = 0;
            if (info.inputType == 4)
                part = (c.serialType * 128u + c.telemetrySize) << 4;
            else if (info.inputType == 5)
                part = (c.secondIdHigh * 128u + c.secondIdLow) << 4;
            else
                continue;
            info.canIdRegister = (info.canIdRegister & ~0xFFF0u) | (part & 0xFFF0u);
            if (StoreItem* item = info.bookmark >= 0 ? CBX_getBookmark(session(), info.bookmark) : nullptr)
                writeFixed<std::uint16_t>(item, VID_CANCODE, static_cast<std::uint16_t>(info.canIdRegister));
        }
        CBX_deleteItems(logItem, TID_LIGHTS);
        for (const TriggerGroup& group : c.triggerGroups) {
            if (CBX_appendItems(logItem, TID_LIGHTS, 1) != 0)
                break;
            writeTriggerGroup(CBX_getItem(logItem, TID_LIGHTS, CBX_getItemCount(logItem, TID_LIGHTS) - 1), group);
        }
    }
}

void File::writeTriggerGroup(StoreItem* item, const TriggerGroup& group)
{
    resizeChildren(item, TID_GROUP, std::max<std::uint32_t>(CBX_getItemCount(item, TID_GROUP), 2));
    if (CBX_getItemCount(item, TID_GROUP) < 2)
        return;
    StoreItem* first = CBX_getItem(item, TID_GROUP, 0);
    writeFixed<std::uint8_t>(first, VID_LOGIC, group.logic);
    int code = group.logic == 2 ? 4 : 0;
    code += writeTriggerCondition(first, group.first, 0);
    code += writeTriggerCondition(CBX_getItem(item, TID_GROUP, 1), group.second, 1);
    const int model = modelCode;
    if (model == 28 || model == 30 || model == 31)
        writeFixed<std::uint8_t>(item, VID_LOGIC, static_cast<std::uint8_t>(code));
}

int File::writeTriggerCondition(StoreItem* item, const TriggerCondition& condition, int index)
{
    writeFixed<std::uint8_t>(item, VID_COMPARATOR, condition.comparator);
    writeFixed<double>(item, VID_DOUBLE, condition.value);
    writeFixed<std::uint64_t>(item, VID_BITMASK_64, condition.mask);
    if (!condition.channel) {
        CBX_deleteValue(item, VID_NAME);
        CBX_deleteValue(item, VID_CHAN_INDEX);
        CBX_deleteValue(item, VID_WORD);
        CBX_removeReference(item, 1);
        return 0;
    }
    const LogChannelInfo& info = *condition.channel;
    // The value back to the raw word through every sensor from the channel down to its input.
    vork::Number raw = vork::Number::fromDouble(condition.value);
    Channel* channel = findChannelByInfo(&info);
    const std::uint32_t width = channel != nullptr && channel->dataSource() != nullptr
        ? std::max<std::uint32_t>(channel->dataSource()->sampleSize(), 1)
        : 2;
    if (const LogSensorInfo* sensor = sensorOf(info))
        raw = sensor->valueToRaw(raw, width);
    for (Channel* step = channel; step != nullptr && step->asOutput() != nullptr;) {
        step = step->asOutput()->input();
        if (step != nullptr && step->info())
            if (const LogSensorInfo* sensor = sensorOf(*step->info()))
                raw = sensor->valueToRaw(raw, width);
    }
    std::int64_t word = 0;
    if (raw.type() == vork::Number::Double || raw.type() == vork::Number::Float) {
        const double d = raw.toDouble();
        word = std::isfinite(d) ? static_cast<std::int64_t>(std::clamp(d, -9.2e18, 9.2e18)) : 0;
    } else {
        word = raw.toInt64();
    }
    writeFixed<std::int16_t>(item, VID_WORD, static_cast<std::int16_t>(word));
    writeText(item, VID_NAME, info.name);
    createInputReference(item, channel);
    if (isCanPortModel(modelCode))
        writeFixed<std::uint8_t>(item, VID_CHAN_INDEX, channelIndexCode(&info));
    int code = 0;
    if (condition.comparator == 2)
        code += index + 1;
    const int kind = sensorKind(&info);
    if (kind == 1)
        code += 24 * index + 8;
    else if (kind == 9)
        code += 48 * index + 16;
    return code;
}

} // namespace zdm::stf
