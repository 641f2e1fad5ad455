// Function tables (points of input and output with interpolation or nearest-point selection, and
// their inverse) and function strings (values with texts), shared by reference count, kept on store
// items and exchanged through archives.
#pragma once

#include <cstdint>
#include <vector>

#include "vork/signals/refcount.h"
#include "vork/value/number.h"

typedef struct StoreItem StoreItem;

namespace vork {
class Archive;
}

namespace vorkcom {

class FunctionTable : public vork::RCObject
{
public:
    struct Point
    {
        vork::Number input;
        vork::Number output;
    };

    std::vector<Point> points;
    vork::Number minOutput;
    vork::Number maxOutput;
    vork::Number minInput;
    vork::Number maxInput;
    bool interpolate = true;
    bool isSigned = false;
    vork::String outputText; ///< empty for a numeric table
    vork::Number defaultOutput; ///< type 0 when unset

    FunctionTable() = default;
    ~FunctionTable() override;

    /// Replaces everything from the store item; absent or wrongly sized values give the defaults.
    void load(StoreItem* item);
    /// Writes the table into the store item, one point child per point.
    void save(StoreItem* item) const;
    /// The output of an input: interpolated (or the nearer point), extrapolated below the first
    /// point, and past the last the default output, or the extreme output.
    vork::Number lookup(const vork::Number& input) const;
    /// The input of an output, clamped to the table's ends.
    vork::Number inverseLookup(const vork::Number& output) const;
    /// The smallest and largest of the extremes and every output.
    vork::Number minimumOutput() const;
    vork::Number maximumOutput() const;
    /// Sets the four extremes from the points (type 0 without points).
    void computeExtremes();
    /// The table's share of an item record: above format 30 the flags (above 32), the four extremes
    /// and the points in the binary Number form; up to 30 the older Number forms.
    void serialize(vork::Archive& archive);
};

class FunctionString : public vork::RCObject
{
public:
    struct Entry
    {
        vork::Number input;
        vork::Number output; ///< type 0 when unset
        vork::String entryText;
    };

    std::vector<Entry> entries;
    std::uint32_t reserved = 0;
    vork::String defaultText;

    FunctionString() = default;
    ~FunctionString() override;

    void load(StoreItem* item);
    void save(StoreItem* item) const;
    /// Orders the entries by input.
    void sort();
};

/// The value as a double: doubles as they are, floats widened, signed types as signed and every
/// other type as unsigned 64-bit integers.
double numberToDouble(const vork::Number& value);
/// The value as a whole number: doubles and floats truncated toward zero (saturating at the 64-bit
/// range, NaN 0), integers as they are.
std::int64_t numberToWhole(const vork::Number& value);

} // namespace vorkcom
