// vorkcom::Axis: the breakpoints along one dimension of a table, map, data stream or channel table.
// They come from an offset and a step (constants, or the values of options), or from the values of
// another table (a shared axis); the channel that moves along the axis can be chosen by an option.
#pragma once

#include <memory>

#include "trelliq/ecu/ecu_object.h"
#include "trelliq/ecu/format_pattern.h"

namespace vorkcom {

/// The compiled formatter of an axis, deep-copied with it.
class FormaterMixin
{
public:
    FormaterMixin() = default;
    FormaterMixin(const FormaterMixin& other);
    FormaterMixin& operator=(const FormaterMixin& other);
    ~FormaterMixin();

    std::unique_ptr<FormatPattern> format;
};

/// What an axis finds lazily; a copy starts without it.
class AxisLazyData
{
public:
    AxisLazyData() = default;
    AxisLazyData(const AxisLazyData&) { }
    AxisLazyData& operator=(const AxisLazyData&);

    vork::String cachedName;
    vork::Number lastChannelSelection;
    MetaObject* resolvedChannel = nullptr;
    vork::Number lastTableSelection;
    Table* resolvedTable = nullptr;
};

class Axis : public MetaObject, public FormaterMixin, public AxisLazyData
{
public:
    /// Bits of flags; without NewStyle the value is an old-style kind (1 options, 2 shared).
    enum : std::uint32_t {
        CountFromOption = 0x100,
        OffsetFromOption = 0x200,
        StepFromOption = 0x400,
        SharedAxis = 0x800,
        NewStyle = 0x1000,
    };

    explicit Axis(Qin* qin = nullptr);
    Axis(const Axis& other) = default;
    Axis& operator=(const Axis& other) = default;
    ~Axis() override;

    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    Axis* asAxis() override { return this; }
    /// 0 the name, 4 the stored name, others empty.
    String fieldText(int kind) override;
    std::uint32_t dimensionCount(ICalibration*) override { return 1; }
    /// From the count option, else the smaller of count and the source table axis's count.
    std::uint32_t pointCount(ICalibration* calibration) override;
    bool isWritable(ICalibration* calibration) override;
    /// The axis itself for every number.
    MetaObject* axis(int, ICalibration*) override { return this; }
    Number readRaw(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration) override;
    Number readOriginalRaw(const ElementIndexes& indexes, ICalibration* calibration) override;
    bool writeRaw(const Number& raw, const ElementIndexes& indexes, std::uint8_t flags,
        ICalibration* calibration) override;
    Number stepRaw(
        const Number& raw, int steps, const ElementIndexes& indexes, ICalibration* calibration) override;
    Number toEngineering(
        const Number& raw, const ElementIndexes& indexes, ICalibration* calibration) override;
    Number toRaw(const Number& value, const ElementIndexes& indexes, ICalibration* calibration) override;
    void rawToText(String& out, const Number& raw, const ElementIndexes& indexes, int decimals,
        ICalibration* calibration) override;
    /// The text as a number of the engineering type, converted; ok tells whether it was a number.
    Number textToRaw(
        const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration) override;
    void rawLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration) override;
    void engineeringLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration) override;
    std::uint32_t dependencyCount(ICalibration*) override { return 7; }
    /// 0 source table or axis channel, 1 user scalar, 2 count, 3 offset and 4 step option, 5 channel
    /// selector, 6 table selector.
    MetaObject* getDependency(int number, ICalibration* calibration) override;
    EcuDataRef elementAddress(const ElementIndexes& indexes, ICalibration* calibration) override;
    MetaObject* channelOfAxis(int number, ICalibration* calibration) override;
    String units(ICalibration* calibration) override;
    std::uint32_t rawType(ICalibration* calibration) override;
    std::uint32_t engineeringType(ICalibration* calibration) override;
    void engineeringToText(String& out, const Number& value, const ElementIndexes& indexes, int decimals,
        ICalibration* calibration) override;
    int decimalPlaces(ICalibration* calibration) override;
    void widestText(String& out, int decimals, ICalibration* calibration) override;
    bool isFractional(ICalibration* calibration) override;
    UserScalar* userScalar(ICalibration* calibration) override;
    /// The composed name of a shared axis, else the axis channel's name; empty without either.
    const String& name(ICalibration* calibration) override;
    bool isInRegion(ICalibration* calibration) override;
    int kind() override { return KindNoGroup; }
    Qin* qin() const override { return qin_; }
    void setQin(Qin* qin) override { qin_ = qin; }

    /// The table that lends the axis its values (shared axes only, possibly chosen by an option).
    Table* sourceTable(ICalibration* calibration);
    /// The channel that moves along the axis.
    MetaObject* axisChannel(ICalibration* calibration);
    std::int32_t axisChannelIndex(ICalibration* calibration);
    /// Breakpoint i: offset + step x i.
    Number breakpoint(std::int32_t i, ICalibration* calibration);

    bool countFromOption() const;
    bool offsetFromOption() const;
    bool stepFromOption() const;
    bool isShared() const;
    Option* countOption() const;
    Option* offsetOption() const;
    Option* stepOption() const;

    /// The constants and option indexes kept in firstBreakpoint and breakpointStep.
    double firstBreakpointValue() const;
    double breakpointStepValue() const;
    void setFirstBreakpoint(double value);
    void setBreakpointStep(double value);
    void setOffsetOptionIndex(std::int32_t option);
    void setStepOptionIndex(std::int32_t option);

    const String& formatText() const { return formatText_; }
    /// Rebuilds (or drops) the compiled format.
    void setFormatText(const String& text);

    // Renumbering, each replacing the old list index by the new one.
    void replaceOption(std::int32_t oldIndex, std::int32_t newIndex);
    void replaceTable(std::int32_t oldIndex, std::int32_t newIndex);
    void replaceChannel(std::int32_t oldIndex, std::int32_t newIndex);
    void replaceUserScalar(std::int32_t oldIndex, std::int32_t newIndex);

    /// The stored form under the archive's format number; fields the format cannot hold are left
    /// out with a warning naming the item.
    void serialize(vork::Archive& archive, const String& itemName);

    std::uint32_t count = 0;
    std::uint32_t stride = 0; ///< element slots reserved in the carrier, 0: the point count
    std::uint32_t flags = 0;
    std::uint64_t firstBreakpoint = 0; ///< a double, or a signed 32-bit option index
    std::uint64_t breakpointStep = 0; ///< a double, or a signed 32-bit option index
    std::int32_t source = -1; ///< the channel, or the table of a shared axis
    std::int32_t userScalarIndex = -1;
    UnitsPair unitsPair;
    std::int32_t channelSelector = -1;
    std::int32_t tableSelector = -1;

private:
    std::int32_t elementOf(const ElementIndexes& indexes) const;
    /// The option that holds element i's value: the offset for 0, the step for others.
    Option* optionOfElement(std::int32_t i) const;
    UserScalar* activeScalar(ICalibration* calibration);
    /// The offset option's engineering value, else the constant first breakpoint.
    Number offsetValue(ICalibration* calibration);
    MetaObject* indirectChannel(ICalibration* calibration);
    Table* indirectTable(ICalibration* calibration);

    Qin* qin_ = nullptr;
    String formatText_;
};

} // namespace vorkcom
