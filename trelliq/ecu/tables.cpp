#include "trelliq/ecu/tables.h"

#include "trelliq/ecu/internal/visit.h"
#include "trelliq/ecu/qin.h"
#include "vork/stream/archive.h"

namespace vorkcom {

using vork::Number;
using vork::String;

namespace {

// The size of an axis in the element layout of its carrier.
std::uint32_t sizeOfAxis(Axis& axis, bool usesStride, ICalibration* calibration)
{
    if (usesStride && axis.stride != 0)
        return axis.stride;
    return axis.pointCount(calibration);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Table

Table::Table(Qin* qin, const String& name)
    : ComType(qin, name)
    , axis_(qin)
{
}

Table::~Table() = default;

std::uint64_t Table::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<Table, ComType, EcuObject, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> Table::clone() const
{
    return std::make_unique<Table>(*this);
}

MetaObject* Table::getDependency(int number, ICalibration* calibration)
{
    if (number < 3)
        return ComType::getDependency(number, calibration);
    return axis_.getDependency(number - 3, calibration);
}

void Table::setQin(Qin* qin)
{
    ComType::setQin(qin);
    axis_.setQin(qin);
}

std::uint32_t Table::axisSize(int number, ICalibration* calibration)
{
    return number == 0 ? sizeOfAxis(axis_, usesAxisStride(), calibration) : 1;
}

bool Table::isAxisSource(ICalibration* calibration)
{
    if (isAxisSourceCache_ >= 0)
        return isAxisSourceCache_ != 0;
    bool found = false;
    if (Qin* owner = qin()) {
        owner->forEachItem([&](MetaObject& item) {
            if (found)
                return;
            const std::uint32_t dimensions = item.dimensionCount(calibration);
            for (std::uint32_t k = 0; k < dimensions && !found; ++k) {
                MetaObject* a = item.axis(static_cast<int>(k), calibration);
                Axis* axis = a ? a->asAxis() : nullptr;
                found = axis && axis->sourceTable(calibration) == this;
            }
        });
    }
    isAxisSourceCache_ = found ? 1 : 0;
    return found;
}

bool Table::isInvertedLookup(ICalibration* calibration)
{
    if (invertedLookupCache_ == 0 || invertedLookupCache_ == 1)
        return invertedLookupCache_ != 0;
    bool inverted = false;
    if (hasAttribute(L"invert_lookup")) {
        bool ok = false;
        const bool value = attribute(L"invert_lookup").toBool(&ok);
        inverted = ok ? value : true;
    } else {
        inverted = isAxisSource(calibration);
    }
    invertedLookupCache_ = inverted ? 1 : 0;
    return inverted;
}

bool Table::usesAxisChannelScaling(ICalibration* calibration)
{
    return (axis_.channelSelector >= 0 || axis_.tableSelector >= 0) && isInvertedLookup(calibration);
}

void Table::updateLinks()
{
    const String text = attribute(L"axis_x_param_cc");
    if (text.empty())
        return;
    axis_.channelSelector = -1;
    if (Qin* owner = qin()) {
        for (std::size_t i = 0; i < owner->optionCount(); ++i) {
            Option* option = owner->optionAt(static_cast<std::int32_t>(i));
            if (option && option->storedName() == text) {
                axis_.channelSelector = static_cast<std::int32_t>(i);
                break;
            }
        }
    }
    axis_.resolvedChannel = nullptr;
    axis_.lastChannelSelection = Number();
}

std::int32_t Table::replaceUserScalar(std::int32_t oldIndex, std::int32_t newIndex)
{
    axis_.replaceUserScalar(oldIndex, newIndex);
    return ComType::replaceUserScalar(oldIndex, newIndex);
}

void Table::replaceOption(std::int32_t oldIndex, std::int32_t newIndex)
{
    replaceNameOption(oldIndex, newIndex);
    axis_.replaceOption(oldIndex, newIndex);
}

void Table::serialize(vork::Archive& archive)
{
    ComType::serialize(archive);
    axis_.serialize(archive, storedName());
}

// ---------------------------------------------------------------------------------------------
// Map

Map::Map(Qin* qin, const String& name)
    : ComType(qin, name)
    , xAxis_(qin)
    , yAxis_(qin)
{
}

Map::~Map() = default;

std::uint64_t Map::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<Map, ComType, EcuObject, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> Map::clone() const
{
    return std::make_unique<Map>(*this);
}

MetaObject* Map::getDependency(int number, ICalibration* calibration)
{
    if (number < 3)
        return ComType::getDependency(number, calibration);
    const int x = number - 3;
    const auto xCount = static_cast<int>(xAxis_.dependencyCount(calibration));
    if (x < xCount)
        return xAxis_.getDependency(x, calibration);
    return yAxis_.getDependency(x - xCount, calibration);
}

MetaObject* Map::axisObject(int number)
{
    if (number == 0)
        return &xAxis_;
    if (number == 1)
        return &yAxis_;
    return nullptr;
}

std::uint32_t Map::axisSize(int number, ICalibration* calibration)
{
    if (number == 0)
        return sizeOfAxis(xAxis_, usesAxisStride(), calibration);
    if (number == 1)
        return sizeOfAxis(yAxis_, usesAxisStride(), calibration);
    return 1;
}

void Map::setQin(Qin* qin)
{
    ComType::setQin(qin);
    xAxis_.setQin(qin);
    yAxis_.setQin(qin);
}

std::int32_t Map::replaceUserScalar(std::int32_t oldIndex, std::int32_t newIndex)
{
    xAxis_.replaceUserScalar(oldIndex, newIndex);
    yAxis_.replaceUserScalar(oldIndex, newIndex);
    return ComType::replaceUserScalar(oldIndex, newIndex);
}

void Map::replaceChannel(std::int32_t oldIndex, std::int32_t newIndex)
{
    xAxis_.replaceChannel(oldIndex, newIndex);
    yAxis_.replaceChannel(oldIndex, newIndex);
}

void Map::replaceOption(std::int32_t oldIndex, std::int32_t newIndex)
{
    replaceNameOption(oldIndex, newIndex);
    xAxis_.replaceOption(oldIndex, newIndex);
    yAxis_.replaceOption(oldIndex, newIndex);
}

void Map::replaceTable(std::int32_t oldIndex, std::int32_t newIndex)
{
    xAxis_.replaceTable(oldIndex, newIndex);
    yAxis_.replaceTable(oldIndex, newIndex);
}

void Map::serialize(vork::Archive& archive)
{
    ComType::serialize(archive);
    archive.exchange(mapKind);
    xAxis_.serialize(archive, storedName());
    yAxis_.serialize(archive, storedName());
    archive.exchange(mapValueA);
    archive.exchange(mapValueB);
    archive.exchange(mapValueC);
}

// ---------------------------------------------------------------------------------------------
// DataStream

DataStream::DataStream(Qin* qin, const String& name)
    : ComType(qin, name)
    , axis_(qin)
{
}

DataStream::~DataStream() = default;

std::uint64_t DataStream::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<DataStream, ComType, EcuObject, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> DataStream::clone() const
{
    return std::make_unique<DataStream>(*this);
}

void DataStream::setQin(Qin* qin)
{
    ComType::setQin(qin);
    axis_.setQin(qin);
}

void DataStream::serialize(vork::Archive& archive)
{
    ComType::serialize(archive);
    std::uint16_t length = this->length();
    archive.exchange(length);
    if (archive.isLoading())
        setLength(length);
}

// ---------------------------------------------------------------------------------------------
// ParameterTable

ParameterTable::ParameterTable(Qin* qin, const String& name)
    : QinItem(qin, name)
    , axis_(qin)
{
}

ParameterTable::~ParameterTable() = default;

std::uint64_t ParameterTable::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<ParameterTable, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> ParameterTable::clone() const
{
    return std::make_unique<ParameterTable>(*this);
}

std::uint32_t ParameterTable::dependencyCount(ICalibration*)
{
    return static_cast<std::uint32_t>(channelIndexes_.size()) + 2;
}

MetaObject* ParameterTable::getDependency(int number, ICalibration* calibration)
{
    if (number == 0)
        return nameOptionItem(calibration);
    if (number == 1)
        return axisChannel(calibration);
    const auto k = static_cast<std::size_t>(number - 2);
    if (number < 2 || k >= channelIndexes_.size() || !qin())
        return nullptr;
    return qin()->channelAt(channelIndexes_[k]);
}

Parameter* ParameterTable::channelOf(const ElementIndexes& indexes) const
{
    const std::int32_t i = indexes.count > 0 ? indexes.at[0] : 0;
    if (i < 0 || static_cast<std::size_t>(i) >= channels_.size())
        return nullptr;
    return channels_[static_cast<std::size_t>(i)];
}

Number ParameterTable::readRaw(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration)
{
    Parameter* channel = channelOf(indexes);
    return channel ? channel->readRaw({}, status, calibration) : Number();
}

bool ParameterTable::writeRaw(
    const Number& raw, const ElementIndexes& indexes, std::uint8_t flags, ICalibration* calibration)
{
    Parameter* channel = channelOf(indexes);
    return channel ? channel->writeRaw(raw, {}, flags, calibration) : false;
}

Number ParameterTable::stepRaw(
    const Number& raw, int steps, const ElementIndexes& indexes, ICalibration* calibration)
{
    Parameter* channel = channelOf(indexes);
    return channel ? channel->stepRaw(raw, steps, {}, calibration) : defaultStep(raw, steps);
}

Number ParameterTable::toEngineering(const Number& raw, const ElementIndexes& indexes, ICalibration* calibration)
{
    Parameter* channel = channelOf(indexes);
    return channel ? channel->toEngineering(raw, {}, calibration) : raw;
}

Number ParameterTable::toRaw(const Number& value, const ElementIndexes& indexes, ICalibration* calibration)
{
    Parameter* channel = channelOf(indexes);
    return channel ? channel->toRaw(value, {}, calibration) : value;
}

void ParameterTable::rawToText(
    String& out, const Number& raw, const ElementIndexes& indexes, int decimals, ICalibration* calibration)
{
    if (Parameter* channel = channelOf(indexes))
        channel->rawToText(out, raw, {}, decimals, calibration);
    else
        out = String();
}

Number ParameterTable::textToRaw(
    const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration)
{
    if (Parameter* channel = channelOf(indexes))
        return channel->textToRaw(text, {}, ok, calibration);
    if (ok)
        *ok = false;
    return Number();
}

void ParameterTable::rawLimits(
    Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (Parameter* channel = channelOf(indexes)) {
        channel->rawLimits(minimum, maximum, {}, calibration);
        return;
    }
    if (minimum)
        *minimum = Number::fromSigned(0, Number::S32);
    if (maximum)
        *maximum = Number::fromSigned(1, Number::S32);
}

void ParameterTable::engineeringLimits(
    Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (Parameter* channel = channelOf(indexes)) {
        channel->engineeringLimits(minimum, maximum, {}, calibration);
        return;
    }
    if (minimum)
        *minimum = Number::fromDouble(0.0);
    if (maximum)
        *maximum = Number::fromDouble(1.0);
}

std::uint32_t ParameterTable::rawType(ICalibration* calibration)
{
    if (!channels_.empty() && channels_.front())
        return channels_.front()->rawType(calibration);
    return Number::Double;
}

void ParameterTable::setQin(Qin* qin)
{
    QinItem::setQin(qin);
    axis_.setQin(qin);
    channels_.clear();
    axis_.count = static_cast<std::uint32_t>(channelIndexes_.size());
    for (std::int16_t index : channelIndexes_)
        channels_.push_back(qin ? qin->channelAt(index) : nullptr);
}

void ParameterTable::replaceChannel(std::int32_t oldIndex, std::int32_t newIndex)
{
    axis_.replaceChannel(oldIndex, newIndex);
}

void ParameterTable::replaceTable(std::int32_t oldIndex, std::int32_t newIndex)
{
    axis_.replaceTable(oldIndex, newIndex);
}

void ParameterTable::replaceOption(std::int32_t oldIndex, std::int32_t newIndex)
{
    replaceNameOption(oldIndex, newIndex);
    axis_.replaceOption(oldIndex, newIndex);
}

void ParameterTable::replaceNothing(std::int32_t, std::int32_t) { }

void ParameterTable::replaceUserScalar(std::int32_t oldIndex, std::int32_t newIndex)
{
    axis_.replaceUserScalar(oldIndex, newIndex);
}

} // namespace vorkcom
