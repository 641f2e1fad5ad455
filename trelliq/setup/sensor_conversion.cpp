// Sensor value conversion.
#include "trelliq/setup/sensor_conversion.h"

#include <cmath>
#include <limits>

#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup_node.h"
#include "vork/value/number.h"

// Converts a sensor's raw number to its value and back. load() takes the settings from a sensor
// item; toValue() picks the field out of the raw word with decodeRaw(), then applies either the
// lookup table or the reciprocal, multiplier and offset. toRaw() undoes these steps in reverse
// order and ends in encodeRaw(). The text table is loaded alongside, but the conversions do not
// read it.
SensorConversion::SensorConversion() = default;
SensorConversion::~SensorConversion() = default;

SensorConversion& SensorConversion::operator=(SensorConversion&& other) noexcept
{
    if (this == &other)
        return *this;
    selector = other.selector;
    isSigned = other.isSigned;
    multiplier = other.multiplier;
    offset = other.offset;
    reciprocal = other.reciprocal;
    // Copied where textTable is moved, so other keeps its lookup table.
    lookupTable = other.lookupTable;
    textTable = std::move(other.textTable);
    stamp = other.stamp;
    return *this;
}

void SensorConversion::load(SetupItem* sensor)
{
    // These defaults pass a number through unchanged, which is what a null sensor gets.
    selector = 10;
    isSigned = false;
    multiplier = 1.0;
    offset = 0.0;
    reciprocal = false;
    if (!sensor) {
        lookupTable = nullptr;
        textTable.reset();
        return;
    }
    selector = sensor->getValueT<std::uint8_t>(VID_GAIN, 10);
    isSigned = sensor->getValueT<std::uint8_t>(VID_SIGNED, 0) != 0;
    multiplier = sensor->getValueT<double>(VID_MULTIPLIER, 1.0);
    offset = sensor->getValueT<double>(VID_OFFSET, 0.0);
    reciprocal = sensor->getValueT<std::uint8_t>(VID_RECIPROCAL, 0) != 0;
    if (sensor->tid() == TID_BIT_STRING) {
        // Filled before it replaces the old table, so an exception while loading leaves the old
        // one in place.
        auto table = std::make_unique<vork::BitStringTable>();
        loadTextSensorTable(*sensor, *table);
        textTable = std::move(table);
    } else {
        textTable.reset();
    }
    if (sensor->tid() == TID_FUNCTION) {
        vork::RCPtr<FunctionTable> table(new FunctionTable);
        table->load(sensor);
        lookupTable = table;
    } else {
        lookupTable = nullptr;
    }
}

double SensorConversion::decodeRaw(double raw) const
{
    if (selector >= 10)
        return raw;
    const auto word = static_cast<std::uint16_t>(static_cast<std::uint64_t>(vork::truncateToInt64(raw)));
    if (selector == 0)
        return isSigned ? double(static_cast<std::int16_t>(word)) : double(word);
    // Selectors 1 to 9 take the 8 bits starting at bit selector - 1. For 0x1234, selector 9 gives
    // 0x12 (18) and selector 5 gives 0x23 (35).
    const auto field = static_cast<std::uint8_t>(word >> (selector - 1));
    return isSigned ? double(static_cast<std::int8_t>(field)) : double(field);
}

double SensorConversion::encodeRaw(double value) const
{
    if (selector >= 10)
        return value;
    const auto bits = static_cast<std::uint64_t>(vork::truncateToInt64(value));
    if (selector == 0)
        return double(static_cast<std::uint16_t>(bits));
    // Bits outside the field come out as zero: 18 with selector 9 gives 0x1200, and -1 gives
    // 0xFF00, which decodes to -1 again when signed.
    return double(static_cast<std::uint16_t>((bits & 0xFF) << (selector - 1)));
}

double SensorConversion::toValue(double raw) const
{
    if (lookupTable)
        return lookupTable->lookup(vork::Number::fromDouble(decodeRaw(raw))).toDouble();
    return toValueNoTable(raw);
}

double SensorConversion::toValueNoTable(double raw) const
{
    double a = decodeRaw(raw);
    if (reciprocal) {
        // Zero has no reciprocal, so the result is 0 and the offset is not added.
        if (a == 0.0)
            return 0.0;
        a = 1.0 / a;
    }
    return a * multiplier + offset;
}

double SensorConversion::toRaw(double value) const
{
    double a = 0.0;
    if (lookupTable) {
        a = lookupTable->reverseLookup(vork::Number::fromDouble(value)).toDouble();
    } else {
        // A multiplier of 0 counts as 1 to avoid dividing by zero.
        const double m = multiplier == 0.0 ? 1.0 : multiplier;
        // With reciprocal, multiplier 8 and offset 1, raw 4 gives 0.25 * 8 + 1 = 3; back, 3/8 -
        // 1/8 = 0.25, whose reciprocal is 4.
        a = value / m - offset / m;
        if (reciprocal) {
            if (a == 0.0)
                return 0.0;
            a = 1.0 / a;
        }
    }
    return encodeRaw(a);
}

void loadTextSensorTable(SetupItem& sensor, vork::BitStringTable& table)
{
    table.items.clear();
    SetupGroupPtr rows = sensor.childGroup(TID_GROUP, false);
    // A sensor without a row group leaves the table empty.
    for (int i = 0; rows && i < rows->size(); ++i) {
        SetupItemPtr row = rows->item(i);
        if (!row)
            continue;
        vork::BitStringItem entry;
        entry.code = row->getValueT<std::uint16_t>(VID_PRIORITY, 0);
        entry.value = getBitmask(row.get());
        entry.text = row->getString(VID_VARSTR);
        table.add(entry);
    }
    table.sort();
}
