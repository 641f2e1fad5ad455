// FunctionTable: the lookup-table sensor of a channel in memory. It loads the (input, output) points
// of a TID_FUNCTION item, keeps them sorted by input, and converts a value either way by linear
// interpolation or by taking the nearer point.
#pragma once

#include <cstdint>
#include <vector>

#include "vork/signals/refcount.h"
#include "vork/value/number.h"

class SetupItem;
namespace vork {
class String;
}

class FunctionTable : public vork::RCObject
{
public:
    struct Entry
    {
        vork::Number input;
        vork::Number output;
    };

    /// No points, empty ranges, interpolation on, unsigned.
    FunctionTable() = default;
    ~FunctionTable() override;

    /// Reads the TID_FT_IOPAIR children and the flags of a TID_FUNCTION item; without an item only
    /// the points are emptied. A VID_RAW_VALUE_64 whose id is not 8 bytes wide throws
    /// vork::InternalException "ValueInterface::getValueTP: incorrect sizeof".
    void load(SetupItem* item);
    /// Writes the flags and one TID_FT_IOPAIR child per point (VID_FTI_DOUBLE, VID_FTO_DOUBLE) in
    /// point order, removing surplus children, inside the undo macro "Function table". Nothing
    /// without an item.
    void save(SetupItem* item) const;
    /// Ascending by input (order among equal inputs not defined).
    void sort();
    /// The four range ends from the points; unchanged without points.
    void recomputeRanges() { updateRanges(); }

    /// A table from copied rows: up to four leading lines that do not start with a digit are
    /// skipped, then every line must hold a 32-bit integer input and a real output separated by
    /// commas, tabs or spaces. Any line that does not read gives an empty table (no error).
    static FunctionTable fromText(const vork::String& text);

    const std::vector<Entry>& points() const { return points_; }
    std::vector<Entry>& points() { return points_; }
    /// The point's input or output; at or past the end maxInput or maxOutput.
    vork::Number inputAt(std::uint16_t index) const;
    vork::Number outputAt(std::uint16_t index) const;

    const vork::Number& minInput() const { return minInput_; }
    const vork::Number& maxInput() const { return maxInput_; }
    const vork::Number& minOutput() const { return minOutput_; }
    const vork::Number& maxOutput() const { return maxOutput_; }
    void setMinInput(const vork::Number& n) { minInput_ = n; }
    void setMaxInput(const vork::Number& n) { maxInput_ = n; }
    void setMinOutput(const vork::Number& n) { minOutput_ = n; }
    void setMaxOutput(const vork::Number& n) { maxOutput_ = n; }

    bool interpolate() const { return interpolate_; }
    void setInterpolate(bool on) { interpolate_ = on; }
    bool isSigned() const { return signed_; }
    void setSigned(bool on) { signed_ = on; }

    /// The output for input x: the double 0 without points.
    vork::Number lookup(const vork::Number& x) const;
    /// The input for output y: the signed 32-bit 0 without points.
    vork::Number reverseLookup(const vork::Number& y) const;
    /// The smaller (larger) of minOutput and maxOutput, lowered (raised) by every point's output.
    vork::Number lowestOutput() const;
    vork::Number highestOutput() const;

private:
    /// t, or in step mode 1 above 0.5 and 0 otherwise.
    double step(double t) const;
    void updateRanges();

    std::vector<Entry> points_;
    vork::Number minOutput_;
    vork::Number maxOutput_;
    vork::Number minInput_;
    vork::Number maxInput_;
    bool interpolate_ = true;
    bool signed_ = false;
};

/// Sorts points ascending by input with vork::Number's order (which compares across types).
void sortFunctionTablePoints(std::vector<FunctionTable::Entry>& points);

/// The vork::Number type code of a raw data type code of the store (VID_RAW_DATA_TYPE): 0 double,
/// 1 float, 2/3 unsigned 32-bit, 4/5 signed 32-bit, 6/7 unsigned 16-bit, 8/9 signed 16-bit, 10 signed
/// 8-bit, 11 unsigned 8-bit, 19/20 unsigned 64-bit; 0 (no type) for any other code.
std::uint32_t numberTypeOfRawDataType(std::uint8_t code);
