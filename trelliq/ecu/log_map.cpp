/*
 * Reads, writes and converts the cells of a log map and of its target item, and loads and saves
 * the log map's settings. Cell values come from a calibration, while shape and axes come from the
 * map base and conversions, texts and limits from the log parameter. Both are found through
 * indexes into the Qin, so serialize must run with the channels and maps already present for their
 * names to resolve. LogMapTarget keeps a plain pointer to its LogMap and passes conversions on to
 * it. LogMapData::shape sizes a calibration's record from the same point count and raw type.
 */
#include "trelliq/ecu/log_map.h"

#include <stdexcept>

#include "trelliq/ecu/calibration_interface.h"
#include "trelliq/ecu/internal/visit.h"
#include "trelliq/ecu/qin.h"
#include "vork/stream/archive.h"
#include "vork/sys/uuid.h"

namespace vorkcom {

using vork::Number;
using vork::String;

namespace {

std::int32_t xOf(const ElementIndexes& indexes)
{
    // Missing indexes count as 0, so an empty ElementIndexes addresses cell (0, 0) and { count 1,
    // at 5 } addresses (5, 0). A third index is ignored.
    return indexes.count > 0 ? indexes.at[0] : 0;
}

std::int32_t yOf(const ElementIndexes& indexes)
{
    return indexes.count > 1 ? indexes.at[1] : 0;
}

bool hasName(QinItem& item, const String& name)
{
    // Old names count as well, so a reference saved before an item was renamed is still found as
    // long as the item lists its former name.
    if (item.name(nullptr) == name)
        return true;
    for (std::uint32_t i = 0; i < item.oldNameCount(); ++i)
        if (item.oldName(i) == name)
            return true;
    return false;
}

// The first channel (or map) named so by its display name or an old name; -1 when none is.
template <class Lookup> std::int32_t findNamed(Lookup at, std::size_t count, const String& name)
{
    // An unset reference is saved as an empty name. Without this test it would match the first
    // item whose own name is empty.
    if (name.empty())
        return -1;
    // The lowest index wins, whichever kind of name matches: an old name at index 2 is taken
    // before a display name at index 5. Null items are skipped.
    for (std::size_t i = 0; i < count; ++i)
        if (QinItem* item = at(static_cast<std::int32_t>(i)); item && hasName(*item, name))
            return static_cast<std::int32_t>(i);
    return -1;
}

String nameOf(MetaObject* item)
{
    // A null item gives the empty name, which findNamed turns back into -1 on loading.
    return item ? item->name(nullptr) : String();
}

} // namespace

LogMap::LogMap(Qin* qin, const String& name)
    : QinItem(qin, name)
    , uuid(vork::uuidToString(vork::Uuid(true)))
{
}

// target_ starts out empty because a target item points to the log map it was made for. The UUID
// is carried over, so a clone has the same UUID as its source. A new setting has to be added here,
// in operator= and in settingsEqual.
LogMap::LogMap(const LogMap& other)
    : QinItem(other)
    , mapBaseIndex(other.mapBaseIndex)
    , logParamIndex(other.logParamIndex)
    , removeTimeMs(other.removeTimeMs)
    , weightTimeMs(other.weightTimeMs)
    , hasSecondary(other.hasSecondary)
    , secondaryIndex(other.secondaryIndex)
    , secondaryMin(other.secondaryMin)
    , secondaryMax(other.secondaryMax)
    , hasTertiary(other.hasTertiary)
    , tertiaryIndex(other.tertiaryIndex)
    , tertiaryMin(other.tertiaryMin)
    , tertiaryMax(other.tertiaryMax)
    , siteAccuracyPercent(other.siteAccuracyPercent)
    , weight100Percent(other.weight100Percent)
    , filterType(other.filterType)
    , filterLimit(other.filterLimit)
    , useModMap(other.useModMap)
    , maxAbsoluteChange(other.maxAbsoluteChange)
    , maxPercentChange(other.maxPercentChange)
    , maxAbsoluteChangeNeg(other.maxAbsoluteChangeNeg)
    , maxPercentChangeNeg(other.maxPercentChangeNeg)
    , uuid(other.uuid)
{
}

LogMap& LogMap::operator=(const LogMap& other)
{
    if (this != &other) {
        // Copying into a temporary first means that an exception during the copy leaves this log
        // map unchanged. target_ is not assigned: an existing target item points to this object
        // and remains valid for it.
        LogMap copy(other);
        QinItem::operator=(copy);
        mapBaseIndex = copy.mapBaseIndex;
        logParamIndex = copy.logParamIndex;
        removeTimeMs = copy.removeTimeMs;
        weightTimeMs = copy.weightTimeMs;
        hasSecondary = copy.hasSecondary;
        secondaryIndex = copy.secondaryIndex;
        secondaryMin = copy.secondaryMin;
        secondaryMax = copy.secondaryMax;
        hasTertiary = copy.hasTertiary;
        tertiaryIndex = copy.tertiaryIndex;
        tertiaryMin = copy.tertiaryMin;
        tertiaryMax = copy.tertiaryMax;
        siteAccuracyPercent = copy.siteAccuracyPercent;
        weight100Percent = copy.weight100Percent;
        filterType = copy.filterType;
        filterLimit = copy.filterLimit;
        useModMap = copy.useModMap;
        maxAbsoluteChange = copy.maxAbsoluteChange;
        maxPercentChange = copy.maxPercentChange;
        maxAbsoluteChangeNeg = copy.maxAbsoluteChangeNeg;
        maxPercentChangeNeg = copy.maxPercentChangeNeg;
        uuid = copy.uuid;
    }
    return *this;
}

LogMap::~LogMap() = default;

std::uint64_t LogMap::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<LogMap, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> LogMap::clone() const
{
    return std::make_unique<LogMap>(*this);
}

String LogMap::fieldText(int kind)
{
    return kind == 3 ? uuid : QinItem::fieldText(kind);
}

Map* LogMap::mapBase() const
{
    // The index is looked up on each call and no pointer is kept, so a change by replaceMap or
    // serialize takes effect at once. The result is null without a Qin.
    return qin() ? qin()->mapAt(mapBaseIndex) : nullptr;
}

Parameter* LogMap::logParameter() const
{
    return qin() ? qin()->channelAt(logParamIndex) : nullptr;
}

Parameter* LogMap::secondaryParameter() const
{
    // The flag decides, not the index: with hasSecondary false the result is null even if
    // secondaryIndex still names a channel. The tertiary parameter works the same way.
    return qin() && hasSecondary ? qin()->channelAt(secondaryIndex) : nullptr;
}

Parameter* LogMap::tertiaryParameter() const
{
    return qin() && hasTertiary ? qin()->channelAt(tertiaryIndex) : nullptr;
}

LogMapTarget* LogMap::target()
{
    // The target item takes its Qin and name from this log map at this moment. This log map owns
    // it, so the returned pointer must not be used after the log map is destroyed.
    if (!target_)
        target_ = std::make_unique<LogMapTarget>(*this);
    return target_.get();
}

bool LogMap::settingsEqual(const LogMap& o) const
{
    // Doubles are compared exactly. Map and channels are compared by index, not by name, so the
    // result means most for two log maps of the same Qin. The item names are not compared.
    return mapBaseIndex == o.mapBaseIndex && logParamIndex == o.logParamIndex && removeTimeMs == o.removeTimeMs
        && weightTimeMs == o.weightTimeMs && hasSecondary == o.hasSecondary && secondaryIndex == o.secondaryIndex
        && secondaryMin == o.secondaryMin && secondaryMax == o.secondaryMax && hasTertiary == o.hasTertiary
        && tertiaryIndex == o.tertiaryIndex && tertiaryMin == o.tertiaryMin && tertiaryMax == o.tertiaryMax
        && siteAccuracyPercent == o.siteAccuracyPercent && weight100Percent == o.weight100Percent
        && filterType == o.filterType && filterLimit == o.filterLimit && useModMap == o.useModMap
        && maxAbsoluteChange == o.maxAbsoluteChange && maxPercentChange == o.maxPercentChange
        && maxAbsoluteChangeNeg == o.maxAbsoluteChangeNeg && maxPercentChangeNeg == o.maxPercentChangeNeg;
}

std::uint32_t LogMap::dimensionCount(ICalibration*)
{
    // With a map base the answer is 2 whatever dimension count the map itself reports, in line
    // with cells being addressed by x and y only.
    return mapBase() ? 2 : 0;
}

std::uint32_t LogMap::pointCount(ICalibration* calibration)
{
    Map* base = mapBase();
    return base ? base->pointCount(calibration) : 0;
}

MetaObject* LogMap::axis(int number, ICalibration* calibration)
{
    Map* base = mapBase();
    return base ? base->axis(number, calibration) : nullptr;
}

ICalibration* LogMap::calibrationFor(ICalibration* calibration) const
{
    return calibration ? calibration : currentCalibration();
}

Number LogMap::asParameterRaw(Parameter* parameter, const Number& raw, ICalibration* calibration) const
{
    // Learned values are floats, but the parameter's functions work on its own raw type, so a copy
    // is converted before it is handed over. The caller's number stays as it was.
    Number value = raw;
    value.convertTo(parameter->rawType(calibration));
    return value;
}

Number LogMap::readRaw(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration)
{
    ICalibration* used = calibrationFor(calibration);
    // On this early return status is not written, so a caller that looks at it should set it
    // beforehand.
    if (!logParameter() || !used)
        return Number();
    float value = 0;
    float weight = 0;
    // The call also delivers the cell's weight, which is dropped here. A false result gives the
    // same empty number as a missing log parameter.
    if (!used->logMapCell(this, xOf(indexes), yOf(indexes), &value, &weight, status))
        return Number();
    return Number::fromFloat(value);
}

bool LogMap::writeRaw(const Number& raw, const ElementIndexes& indexes, std::uint8_t flags, ICalibration* calibration)
{
    ICalibration* used = calibrationFor(calibration);
    if (!used)
        return false;
    // The value passes through a float, which holds whole numbers exactly only up to 16777216: a
    // raw value of 16777217 is stored as 16777216. Unlike readRaw, writing needs a calibration but
    // no log parameter.
    const auto value = static_cast<float>(raw.toDouble());
    return used->setLogMapCell(this, xOf(indexes), yOf(indexes), value, 0.0f, flags);
}

Number LogMap::readEngineering(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration)
{
    return toEngineering(readRaw(indexes, status, calibration), indexes, calibration);
}

Number LogMap::stepRaw(const Number& raw, int steps, const ElementIndexes&, ICalibration* calibration)
{
    // The parameter gets empty indexes, which name its element 0, because the cell position
    // belongs to the log map and not to the parameter. The other conversions below do the same.
    if (Parameter* parameter = logParameter())
        return parameter->stepRaw(asParameterRaw(parameter, raw, calibration), steps, {}, calibration);
    return raw;
}

Number LogMap::toEngineering(const Number& raw, const ElementIndexes&, ICalibration* calibration)
{
    if (Parameter* parameter = logParameter())
        return parameter->toEngineering(asParameterRaw(parameter, raw, calibration), {}, calibration);
    return raw;
}

Number LogMap::toRaw(const Number& value, const ElementIndexes&, ICalibration* calibration)
{
    // The value is passed on unconverted, since it is an engineering value and not yet in the
    // parameter's raw type.
    if (Parameter* parameter = logParameter())
        return parameter->toRaw(value, {}, calibration);
    return value;
}

void LogMap::rawToText(String& out, const Number& raw, const ElementIndexes&, int decimals, ICalibration* calibration)
{
    if (Parameter* parameter = logParameter())
        parameter->rawToText(out, asParameterRaw(parameter, raw, calibration), {}, decimals, calibration);
    else
        out = String();
}

Number LogMap::textToRaw(const String& text, const ElementIndexes&, bool* ok, ICalibration* calibration)
{
    if (Parameter* parameter = logParameter())
        return parameter->textToRaw(text, {}, ok, calibration);
    // Without a log parameter no text can be read, so ok reports the failure. It may be null, and
    // the empty number is then the only sign.
    if (ok)
        *ok = false;
    return Number();
}

void LogMap::rawLimits(Number* minimum, Number* maximum, const ElementIndexes&, ICalibration* calibration)
{
    if (Parameter* parameter = logParameter()) {
        parameter->rawLimits(minimum, maximum, {}, calibration);
        return;
    }
    // Fallback without a log parameter; either pointer may be null when only one limit is wanted.
    if (minimum)
        *minimum = Number::fromUnsigned(0, Number::U8);
    if (maximum)
        *maximum = Number::fromUnsigned(255, Number::U8);
}

void LogMap::engineeringLimits(Number* minimum, Number* maximum, const ElementIndexes&, ICalibration* calibration)
{
    if (Parameter* parameter = logParameter()) {
        parameter->engineeringLimits(minimum, maximum, {}, calibration);
        return;
    }
    // The fallback range here is 0.0 to 1.0, although toEngineering returns raw values unchanged
    // without a parameter and rawLimits then gives 0 to 255.
    if (minimum)
        *minimum = Number::fromDouble(0.0);
    if (maximum)
        *maximum = Number::fromDouble(1.0);
}

std::uint32_t LogMap::rawType(ICalibration* calibration)
{
    Parameter* parameter = logParameter();
    // Float is the fallback because readRaw delivers cell values as floats.
    return parameter ? parameter->rawType(calibration) : Number::Float;
}

MetaObject* LogMap::getDependency(int number, ICalibration* calibration)
{
    switch (number) {
    case 0:
        return QinItem::getDependency(0, calibration);
    case 1:
        return mapBase();
    case 2:
        return logParameter();
    case 3:
        return secondaryParameter();
    case 4:
        return tertiaryParameter();
    default:
        // Negative numbers give null, while numbers above 4 throw. A caller should therefore stay
        // below dependencyCount, which is 5.
        if (number < 0)
            return nullptr;
        throw std::out_of_range("LogMap::getDependency");
    }
}

void LogMap::replaceChannel(std::int32_t oldIndex, std::int32_t newIndex)
{
    // Each index is tested once, so several may change together: replacing 4 by 7 turns 4, 4, 9
    // into 7, 7, 9. hasSecondary and hasTertiary are neither consulted nor changed.
    for (std::int32_t* index : { &logParamIndex, &secondaryIndex, &tertiaryIndex })
        if (*index == oldIndex)
            *index = newIndex;
}

void LogMap::replaceMap(std::int32_t oldIndex, std::int32_t newIndex)
{
    if (mapBaseIndex == oldIndex)
        mapBaseIndex = newIndex;
}

void LogMap::replaceNothing(std::int32_t, std::int32_t) { }

void LogMap::replaceOption(std::int32_t oldIndex, std::int32_t newIndex)
{
    replaceNameOption(oldIndex, newIndex);
}

void LogMap::serialize(vork::Archive& archive)
{
    const bool loading = archive.isLoading();
    // The name goes through a local string because it is read with storedName and set with
    // setName, whereas the other settings are exchanged directly in their fields.
    String name = storedName();
    archive.exchangeElement(L"name", name);
    if (loading)
        setName(name);
    archive.exchangeElement(L"uuidstr", uuid);
    archive.exchangeElement(L"remove_time_ms", removeTimeMs);
    archive.exchangeElement(L"weight_time_ms", weightTimeMs);
    archive.exchangeElement(L"secondary_param_min", secondaryMin);
    archive.exchangeElement(L"secondary_param_max", secondaryMax);
    archive.exchangeElement(L"tertiary_param_min", tertiaryMin);
    archive.exchangeElement(L"tertiary_param_max", tertiaryMax);
    archive.exchangeElement(L"site_accuracy_percent", siteAccuracyPercent);
    archive.exchangeElement(L"weight_100_percent", weight100Percent);
    archive.exchangeElement(L"filter_limit", filterLimit);
    if (archive.isStructured()) {
        static const wchar_t* const names[] = { L"Proportional", L"Bell Shaped" };
        // Structured archives hold the filter type as text, others as the number. When saving, any
        // value but BellShaped is written as Proportional; when loading, any text but "Bell
        // Shaped" gives Proportional, and a failed exchange leaves the field as it was.
        String text = filterType == BellShaped ? names[1] : names[0];
        if (archive.exchangeElement(L"filter_type", text) && loading)
            filterType = text == names[1] ? BellShaped : Proportional;
    } else {
        archive.exchangeElement(L"filter_type", filterType);
    }
    archive.exchangeElement(L"use_mod_map", useModMap);
    archive.exchangeElement(L"max_absolute_change", maxAbsoluteChange);
    archive.exchangeElement(L"max_percent_change", maxPercentChange);
    archive.exchangeElement(L"max_absolute_change_neg", maxAbsoluteChangeNeg);
    archive.exchangeElement(L"max_percent_change_neg", maxPercentChangeNeg);
    // References are stored by name, since indexes may differ in another Qin. A secondary or
    // tertiary parameter that is switched off is saved as an empty name, so its index is not kept.
    String mapName = loading ? String() : nameOf(mapBase());
    String logName = loading ? String() : nameOf(logParameter());
    String secondaryName = loading ? String() : nameOf(secondaryParameter());
    String tertiaryName = loading ? String() : nameOf(tertiaryParameter());
    archive.exchangeElement(L"map_base", mapName);
    archive.exchangeElement(L"log_param", logName);
    archive.exchangeElement(L"secondary_param", secondaryName);
    archive.exchangeElement(L"tertiary_param", tertiaryName);
    // Names can only be resolved in a Qin. Without one the indexes and the two flags keep the
    // values they had before loading.
    if (!loading || !qin())
        return;
    Qin& owner = *qin();
    auto channel = [&owner](std::int32_t i) -> QinItem* { return owner.channelAt(i); };
    auto map = [&owner](std::int32_t i) -> QinItem* { return owner.mapAt(i); };
    logParamIndex = findNamed(channel, owner.channelCount(), logName);
    secondaryIndex = findNamed(channel, owner.channelCount(), secondaryName);
    // The flag is not stored on its own: it follows from whether the name was found. A name
    // unknown to this Qin gives -1 and switches the secondary parameter off.
    hasSecondary = secondaryIndex >= 0;
    tertiaryIndex = findNamed(channel, owner.channelCount(), tertiaryName);
    hasTertiary = tertiaryIndex >= 0;
    mapBaseIndex = findNamed(map, owner.mapCount(), mapName);
}

// ---------------------------------------------------------------------------------------------
// LogMapTarget

LogMapTarget::LogMapTarget(LogMap& logMap)
    : QinItem(logMap.qin(), logMap.name(nullptr))
    , logMap_(&logMap)
{
}

LogMapTarget::~LogMapTarget() = default;

std::uint64_t LogMapTarget::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<LogMapTarget, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> LogMapTarget::clone() const
{
    // The copy points to the same LogMap, which must outlive it, although that log map does not
    // own the copy.
    return std::make_unique<LogMapTarget>(*this);
}

Number LogMapTarget::readRaw(const ElementIndexes& indexes, std::uint8_t*, ICalibration* calibration)
{
    // The status argument is not used and stays unwritten. No log parameter is asked for here,
    // unlike in LogMap::readRaw.
    ICalibration* used = calibrationOrCurrent(calibration);
    Number out;
    if (!used || !used->logMapTargetRaw(logMap_, xOf(indexes), yOf(indexes), out))
        return Number();
    return out;
}

bool LogMapTarget::writeRaw(const Number& raw, const ElementIndexes& indexes, std::uint8_t, ICalibration* calibration)
{
    ICalibration* used = calibrationOrCurrent(calibration);
    // The number is passed on in the type given, without the float step of LogMap::writeRaw, and
    // the flags are ignored.
    return used && used->setLogMapTargetRaw(logMap_, xOf(indexes), yOf(indexes), raw);
}

Number LogMapTarget::readEngineering(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration)
{
    return logMap_->toEngineering(readRaw(indexes, status, calibration), indexes, calibration);
}

Number LogMapTarget::stepRaw(const Number& raw, int steps, const ElementIndexes& indexes, ICalibration* calibration)
{
    return logMap_->stepRaw(raw, steps, indexes, calibration);
}

Number LogMapTarget::toEngineering(const Number& raw, const ElementIndexes& indexes, ICalibration* calibration)
{
    return logMap_->toEngineering(raw, indexes, calibration);
}

Number LogMapTarget::toRaw(const Number& value, const ElementIndexes& indexes, ICalibration* calibration)
{
    return logMap_->toRaw(value, indexes, calibration);
}

void LogMapTarget::rawToText(
    String& out, const Number& raw, const ElementIndexes& indexes, int decimals, ICalibration* calibration)
{
    logMap_->rawToText(out, raw, indexes, decimals, calibration);
}

Number LogMapTarget::textToRaw(const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration)
{
    return logMap_->textToRaw(text, indexes, ok, calibration);
}

void LogMapTarget::rawLimits(
    Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration)
{
    logMap_->rawLimits(minimum, maximum, indexes, calibration);
}

void LogMapTarget::engineeringLimits(
    Number* minimum, Number* maximum, const ElementIndexes&, ICalibration* calibration)
{
    // The parameter is asked directly instead of through LogMap::engineeringLimits, whose fallback
    // is 0.0 to 1.0 and not 0 to 255.
    if (Parameter* parameter = logMap_->logParameter()) {
        parameter->engineeringLimits(minimum, maximum, {}, calibration);
        return;
    }
    if (minimum)
        *minimum = Number::fromUnsigned(0, Number::U8);
    if (maximum)
        *maximum = Number::fromUnsigned(255, Number::U8);
}

MetaObject* LogMapTarget::getDependency(int number, ICalibration* calibration)
{
    if (number == 0)
        return QinItem::getDependency(0, calibration);
    // Numbers other than 0 and 1 give null here, whereas LogMap::getDependency throws above its
    // range.
    return number == 1 ? logMap_ : nullptr;
}

// ---------------------------------------------------------------------------------------------
// LogMapData

void LogMapData::shape(LogMap& logMap, ICalibration* calibration)
{
    // Without a map base the count is 0 and all vectors become empty. Otherwise existing entries
    // keep their linear position, and only added ones are zero.
    const std::size_t n = logMap.pointCount(calibration);
    cells.resize(n);
    modMap.resize(n);
    state.resize(n);
    const std::uint32_t type = logMap.target()->rawType(calibration);
    // The low four bits of a type code are its width in bytes. Code 129 (0x81) has width 1 and is
    // replaced by S16 with 2 bytes; code 132 (0x84) is kept with 4 bytes, so 100 cells take 400
    // bytes of target data.
    if ((type & 0xF) < 2) {
        targetWidth = 2;
        valueType = Number::S16;
    } else {
        targetWidth = type & 0xF;
        valueType = type;
    }
    target.resize(n * targetWidth);
}

std::uint8_t storeTypeOfValueType(std::uint32_t valueType)
{
    // Each listed code has an id of its own, so the mapping can be reversed. 0 is a real id (for
    // code 72), so a missing one must be tested for as 255.
    switch (valueType) {
    case 1:
        return 11;
    case 2:
        return 7;
    case 3:
        return 24;
    case 4:
        return 3;
    case 8:
        return 20;
    case 17:
        return 35;
    case 34:
        return 27;
    case 35:
        return 28;
    case 36:
        return 29;
    case 68:
        return 1;
    case 72:
        return 0;
    case 129:
        return 10;
    case 130:
        return 9;
    case 131:
        return 26;
    case 132:
        return 5;
    case 136:
        return 22;
    default:
        return 255;
    }
}

} // namespace vorkcom
