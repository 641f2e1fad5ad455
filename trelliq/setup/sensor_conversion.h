// SensorConversion: the rule a channel keeps from its sensor item that turns a raw input value into
// the channel's value and back: a field of the 16-bit raw word, multiplier, offset and reciprocal,
// or a lookup table.
#pragma once

#include <cstdint>
#include <memory>

#include "trelliq/setup/function_table.h"
#include "vork/value/bit_string_table.h"

class SetupItem;

class SensorConversion
{
public:
    SensorConversion();
    ~SensorConversion();
    SensorConversion(const SensorConversion&) = delete;
    SensorConversion& operator=(const SensorConversion&) = delete;
    /// Copies the values and the stamp, shares the source's lookup table (both hold it) and takes
    /// over its text table (the source is left without one).
    SensorConversion& operator=(SensorConversion&& other) noexcept;

    /// Reads the item's values (each with its default); null returns every field to its default.
    /// A TID_FUNCTION item gets a new lookup table, a TID_BIT_STRING item a new text table; any other
    /// type drops them.
    void load(SetupItem* sensor);

    /// The raw field rules: selector 0 the 16-bit word, 1-9 the byte from bit selector - 1, 10 and
    /// above the raw value unchanged.
    double decodeRaw(double raw) const;
    double encodeRaw(double value) const;
    /// Raw to value through the lookup table when there is one.
    double toValue(double raw) const;
    /// Raw to value by the plain rule even with a lookup table.
    double toValueNoTable(double raw) const;
    double toRaw(double value) const;

    std::uint8_t selector = 10; ///< VID_GAIN
    bool isSigned = false; ///< VID_SIGNED
    double multiplier = 1.0; ///< VID_MULTIPLIER
    double offset = 0.0; ///< VID_OFFSET
    bool reciprocal = false; ///< VID_RECIPROCAL
    vork::RCPtr<FunctionTable> lookupTable;
    std::unique_ptr<vork::BitStringTable> textTable;
    /// The setup stamp the rule was read at; -1 before the first load.
    std::int64_t stamp = -1;
};

/// Fills a text table from the TID_GROUP children of a TID_BIT_STRING item: priority (VID_PRIORITY)
/// as code, the mask (VID_BITMASK_64, VID_LONG_BITMASK or VID_BITMASK) as value, VID_VARSTR as text.
void loadTextSensorTable(SetupItem& sensor, vork::BitStringTable& table);
