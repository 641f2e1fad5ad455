// Sensor items: the type table, creation, pass-through tests, type sets, scalar values and alarm
// conditions.
#include "trelliq/setup/sensor_items.h"

#include <algorithm>
#include <cmath>

#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"

namespace {

void initScalar(SetupItem& item)
{
    item.insertValueT<double>(VID_MULTIPLIER, 1.0);
    item.insertValueT<double>(VID_OFFSET, 0.0);
}

void initFunction(SetupItem& item)
{
    for (double x : { 0.0, 100.0 }) {
        SetupItemPtr pair = item.appendChild(TID_FT_IOPAIR);
        if (!pair)
            continue;
        pair->insertValueT<double>(VID_FTI_DOUBLE, x);
        pair->insertValueT<double>(VID_FTO_DOUBLE, x);
    }
}

void initBitmapSelector(SetupItem& item)
{
    for (double state : { 0.0, 1.0 }) {
        SetupItemPtr group = item.appendChild(TID_GROUP);
        if (!group)
            continue;
        group->insertValueT<double>(VID_DOUBLE, state);
        group->insertValueT<double>(VID_DURATION, 0.0);
        group->insertValueT<double>(VID_ON_TIME, 0.0);
        group->insertValueT<double>(VID_OFF_TIME, 0.0);
    }
}

constexpr SensorTypeInfo kSensorTypes[] = {
    { 0, 0, L"", nullptr },
    { TID_SCALAR, 1, L"_scalar", initScalar },
    { TID_FUNCTION, 1, L"", initFunction },
    { TID_BITMASK, 1, L"", nullptr },
    { TID_ALARM, 1, L"", nullptr },
    { TID_BIT_STRING, 2, L"_bit string", nullptr },
    { TID_COMSTR, 2, L"", nullptr },
    { TID_ERROR_STRING, 2, L"", nullptr },
    { TID_FUNCTION_STRING, 2, L"", nullptr },
    { TID_BITMAP_SEL, 2, L"", initBitmapSelector },
    { TID_COLOUR_GRADIENT, 1, L"", nullptr },
    { TID_MIN, 1, L"", nullptr },
    { TID_MAX, 1, L"", nullptr },
    { TID_LIMIT_FILTER, 1, L"", nullptr },
    { TID_RATE_FILTER, 1, L"", nullptr },
    { TID_TIME_FILTER_SSR, 1, L"", nullptr },
    { TID_AVERAGE, 1, L"", nullptr },
    { TID_ETA_SSR, 1, L"", nullptr },
    { TID_FREEZE, 1, L"", nullptr },
    { 227, 1, L"", nullptr },
    { TID_INTEGRATOR, 1, L"", nullptr },
    { TID_DIFFERENTIATOR, 1, L"", nullptr },
    { TID_MATHS, 1, L"", nullptr },
    { 217, 1, L"", nullptr },
    { TID_STOPWATCH, 1, L"", nullptr },
    { TID_PERFORMANCE_TIMER, 1, L"", nullptr },
    { TID_CAN_OUTPUT_SSR, 1, L"", nullptr },
};

} // namespace

std::span<const SensorTypeInfo> sensorTypeTable()
{
    return kSensorTypes;
}

const SensorTypeInfo& sensorTypeInfo(std::uint16_t typeId)
{
    for (const SensorTypeInfo& info : kSensorTypes)
        if (info.typeId == typeId)
            return info;
    return kSensorTypes[0];
}

const SensorTypeInfo& sensorTypeInfoOf(SetupItem* item)
{
    return sensorTypeInfo(item ? item->tid() : 0);
}

bool isTextSensor(SetupItem* item)
{
    return sensorTypeInfoOf(item).outputClass == 2;
}

bool isScalarSensor(SetupItem* item)
{
    return item && item->tid() == TID_SCALAR;
}

bool isFunctionSensor(SetupItem* item)
{
    return item && item->tid() == TID_FUNCTION;
}

vork::String uniqueSensorName(SetupItem& parent, const vork::String& name, std::uint16_t typeId)
{
    const vork::String base = name + sensorTypeInfo(typeId).suffix;
    vork::String candidate = base;
    for (unsigned long long n = 0; parent.findShallowUtf16(typeId, VID_NAME, candidate); ++n)
        candidate = base + vork::String::number(n);
    return candidate;
}

SetupItemPtr createSensorItem(SetupItem& parent, const vork::String& name, std::uint16_t typeId)
{
    const vork::String unique = uniqueSensorName(parent, name, typeId);
    SetupItemPtr item = parent.appendChild(typeId);
    if (!item)
        return nullptr;
    item->insertUtf16(VID_NAME, unique);
    if (typeId != TID_MATHS)
        item->insertValueT<std::uint8_t>(VID_AUTO, 1);
    if (const auto init = sensorTypeInfo(typeId).initialise)
        init(*item);
    return item;
}

bool isIdentityScalar(SetupItem* item)
{
    if (!item || item->tid() != TID_SCALAR)
        return false;
    const std::uint8_t gain = scalar::getGain(item);
    return scalar::getMultiplier(item) == 1.0 && scalar::getOffset(item) == 0.0
        && !scalar::getReciprocal(item) && (gain == 0 || gain == 10);
}

bool isIdentityFunctionTable(SetupItem* item)
{
    if (!item || item->tid() != TID_FUNCTION)
        return false;
    if (item->getValueT<std::uint8_t>(VID_INTERPOLATE, 1) == 0)
        return false;
    SetupGroupPtr pairs = item->childGroup(TID_FT_IOPAIR, false);
    for (int i = 0; pairs && i < pairs->size(); ++i) {
        SetupItemPtr pair = pairs->item(i);
        if (!pair)
            return false;
        bool hasIn = false;
        bool hasOut = false;
        const double in = pair->getValueT<double>(VID_FTI_DOUBLE, 0.0, &hasIn);
        const double out = pair->getValueT<double>(VID_FTO_DOUBLE, 0.0, &hasOut);
        if (!hasIn || !hasOut || in != out)
            return false;
    }
    return true;
}

bool passesValuesThrough(SetupItem* item)
{
    if (!item)
        return false;
    switch (item->tid()) {
    case 114:
    case 115:
    case 116:
    case 158:
    case 197:
    case 227:
        return true;
    default:
        return isIdentityScalar(item) || isIdentityFunctionTable(item);
    }
}

bool isPersistentlySharedType(std::uint16_t t)
{
    return (t >= 153 && t <= 158) || t == 160 || t == 166 || t == 180 || t == 182 || t == 186 || t == 195
        || t == 207 || t == 212 || t == 217 || t == 227 || t == 242;
}

bool isInternalStateSourceType(std::uint16_t t)
{
    return (t >= 153 && t <= 158) || t == 160 || t == 182 || t == 204 || t == 212 || t == 217 || t == 218;
}

bool isTimerType(std::uint16_t t)
{
    return t == 156 || t == 217 || t == 260;
}

bool isExtremeType(std::uint16_t t)
{
    return t >= 114 && t <= 116;
}

bool isFilterType(std::uint16_t t)
{
    return (t >= 114 && t <= 118) || t == 197 || t == 227;
}

// --- scalar values

namespace scalar {

bool getSigned(SetupItem* item)
{
    return item && item->getValueT<std::uint8_t>(VID_SIGNED, 0) != 0;
}

void setSigned(SetupItem* item, bool on)
{
    if (item)
        item->insertValueT<std::uint8_t>(VID_SIGNED, on ? 1 : 0);
}

bool getReciprocal(SetupItem* item)
{
    return item && item->getValueT<std::uint8_t>(VID_RECIPROCAL, 0) != 0;
}

void setReciprocal(SetupItem* item, bool on)
{
    if (item)
        item->insertValueT<std::uint8_t>(VID_RECIPROCAL, on ? 1 : 0);
}

std::uint8_t getGain(SetupItem* item)
{
    return item ? item->getValueT<std::uint8_t>(VID_GAIN, 10) : 0;
}

double getMultiplier(SetupItem* item)
{
    return item ? item->getValueT<double>(VID_MULTIPLIER, 1.0) : 0.0;
}

double getOffset(SetupItem* item)
{
    return item ? item->getValueT<double>(VID_OFFSET, 0.0) : 0.0;
}

namespace {

void setDoubleIfChanged(SetupItem* item, std::uint16_t vid, double value)
{
    if (!item)
        return;
    bool found = false;
    const double current = item->getValueT<double>(vid, 0.0, &found);
    if (found && !std::isnan(current) && current == value)
        return;
    item->insertValueT<double>(vid, value);
}

} // namespace

void setMultiplier(SetupItem* item, double value)
{
    setDoubleIfChanged(item, VID_MULTIPLIER, value);
}

void setOffset(SetupItem* item, double value)
{
    setDoubleIfChanged(item, VID_OFFSET, value);
}

} // namespace scalar

std::uint64_t getBitmask(SetupItem* item)
{
    if (!item)
        return 0;
    if (const auto wide = item->getValueT<std::uint64_t>(VID_BITMASK_64, 0))
        return wide;
    if (const auto longMask = item->getValueT<std::uint32_t>(VID_LONG_BITMASK, 0))
        return longMask;
    return item->getValueT<std::uint16_t>(VID_BITMASK, 0);
}

SetupItemPtr getUnitScalar(Setup& setup)
{
    SetupItemPtr top = setup.setupItem();
    if (!top)
        return nullptr;
    const vork::String name = L"x1 scalar";
    if (SetupItemPtr found = top->findShallowUtf16(TID_SCALAR, VID_NAME, name))
        return found;
    SetupItemPtr item = top->appendChild(TID_SCALAR);
    if (item) {
        item->insertUtf16(VID_NAME, name);
        item->insertValueT<double>(VID_MULTIPLIER, 1.0);
    }
    return item;
}

SetupItemPtr appendAlarmCondition(SetupItem& sensor)
{
    SetupGroupPtr conditions = sensor.childGroup(TID_GROUP, false);
    // reference keys 1-64 hold the inputs; 65 is the channel's source
    if (conditions && conditions->size() >= 64)
        throw NoFreeAlarmSlotsException(
            vork::FormatArgs(vork::translate("No free alarm condition slots for %0")).arg(sensor.name()).str());
    SetupItemPtr last
        = conditions && conditions->size() > 0 ? conditions->item(conditions->size() - 1) : nullptr;
    SetupItemPtr condition = sensor.appendChild(TID_GROUP);
    if (!condition)
        return nullptr;
    condition->insertValueT<double>(VID_DOUBLE, 0.0);
    condition->insertValueT<std::uint8_t>(VID_COMPARATOR, 1);
    condition->insertValueT<std::uint8_t>(VID_LOGIC, 0);
    if (last)
        last->insertValueT<std::uint8_t>(VID_LOGIC, 1);
    return condition;
}

int removeAlarmConditions(
    SetupItem& sensor, SetupItem& channelItem, const vork::String& channelName, std::vector<int> rows)
{
    if (rows.empty())
        return -1;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    SetupUndoScope scope(
        sensor, vork::FormatArgs(vork::translate("Remove alarm condition(s) (%0)")).arg(channelName).str());
    SetupGroupPtr conditions = sensor.childGroup(TID_GROUP, false);
    SetupGroupPtr messages = channelItem.childGroup(TID_GROUP, false);
    for (int row : rows) {
        if (conditions && row >= 0 && row < conditions->size())
            conditions->remove(row);
        if (messages && row >= 0 && row < messages->size())
            messages->remove(row);
    }
    for (int i = 0; messages && i < messages->size(); ++i)
        if (SetupItemPtr message = messages->item(i))
            message->insertValueIfChangedT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(i));
    const int select = rows.front() - static_cast<int>(rows.size()) + 1;
    const int remaining = conditions ? conditions->size() : 0;
    return select >= 0 && select < remaining ? select : -1;
}

void addErrorStringTextGroup(SetupItem& source, SetupItem& channel)
{
    for (SetupItem* item : { &source, &channel })
        if (SetupItemPtr group = item->appendChild(TID_GROUP))
            group->insertUtf16(VID_VARSTR, vork::String());
}

const std::array<AlarmListEntry, 6>& alarmComparators()
{
    static const std::array<AlarmListEntry, 6> list { {
        { 1, "<", "Less than" },
        { 2, ">", "Greater than" },
        { 3, "=", "Equal to" },
        { 4, "<>", "Not equal to" },
        { 5, "<=", "Less than or equal to" },
        { 6, ">=", "Greater than or equal to" },
    } };
    return list;
}

const std::array<AlarmListEntry, 5>& alarmLogicOperators()
{
    static const std::array<AlarmListEntry, 5> list { {
        { 1, "AND", "True if inputs A AND B are true" },
        { 2, "OR", "True if inputs A OR B are true" },
        { 3, "NOR", "True if neither inputs A OR B are true" },
        { 4, "XOR", "True if only one of inputs A or B are true" },
        { 5, "NOT", "True if input is false" },
    } };
    return list;
}
