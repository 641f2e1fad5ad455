// The items that carry axes: tables (one axis), maps (x and y axes), data streams (an axis that only
// counts bytes) and channel tables (a row of live channels along one axis).
#pragma once

#include <vector>

#include "trelliq/ecu/axis.h"
#include "trelliq/ecu/com_type.h"

namespace vorkcom {

class Table : public ComType
{
public:
    explicit Table(Qin* qin = nullptr, const String& name = String());
    Table(const Table& other) = default;
    Table& operator=(const Table& other) = default;
    ~Table() override;

    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    Table* asTable() override { return this; }
    int kind() override { return KindTable; }
    std::uint32_t dimensionCount(ICalibration*) override { return 1; }
    std::uint32_t dependencyCount(ICalibration*) override { return 10; }
    /// The com type's three, then the axis's seven.
    MetaObject* getDependency(int number, ICalibration* calibration) override;
    MetaObject* axisObject(int number) override { return number == 0 ? &axis_ : nullptr; }
    void setQin(Qin* qin) override;
    /// The cached answer; else the attribute "invert_lookup" read as a boolean (unrecognised text
    /// counts as true); else whether some item's axis shares this table.
    bool isInvertedLookup(ICalibration* calibration) override;
    /// An axis with a channel or table selector on an inverted-lookup table.
    bool usesAxisChannelScaling(ICalibration* calibration) override;
    /// Binds the axis channel selector from "axis_x_param_cc"; keeps the conversion routines.
    void updateLinks() override;
    void serialize(vork::Archive& archive) override;

    std::int32_t replaceUserScalar(std::int32_t oldIndex, std::int32_t newIndex);
    void replaceChannel(std::int32_t oldIndex, std::int32_t newIndex) { axis_.replaceChannel(oldIndex, newIndex); }
    void replaceTable(std::int32_t oldIndex, std::int32_t newIndex) { axis_.replaceTable(oldIndex, newIndex); }
    void replaceOption(std::int32_t oldIndex, std::int32_t newIndex);
    std::int32_t axisChannelIndex(ICalibration* calibration) { return axis_.axisChannelIndex(calibration); }
    /// Whether an axis of any item of the Qin takes its values from this table (computed once).
    bool isAxisSource(ICalibration* calibration);

    Axis& axis() { return axis_; }

protected:
    std::uint32_t axisSize(int number, ICalibration* calibration) override;

private:
    Axis axis_;
    std::int32_t isAxisSourceCache_ = -1;
    std::int32_t invertedLookupCache_ = -1;
};

class Map : public ComType
{
public:
    explicit Map(Qin* qin = nullptr, const String& name = String());
    Map(const Map& other) = default;
    Map& operator=(const Map& other) = default;
    ~Map() override;

    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    Map* asMap() override { return this; }
    int kind() override { return KindMap; }
    std::uint32_t dimensionCount(ICalibration*) override { return 2; }
    std::uint32_t dependencyCount(ICalibration*) override { return 17; }
    /// The com type's three, then the x axis's, then the y axis's.
    MetaObject* getDependency(int number, ICalibration* calibration) override;
    MetaObject* axisObject(int number) override;
    void setQin(Qin* qin) override;
    void serialize(vork::Archive& archive) override;

    std::int32_t replaceUserScalar(std::int32_t oldIndex, std::int32_t newIndex);
    void replaceChannel(std::int32_t oldIndex, std::int32_t newIndex);
    void replaceOption(std::int32_t oldIndex, std::int32_t newIndex);
    void replaceTable(std::int32_t oldIndex, std::int32_t newIndex);

    Axis& xAxis() { return xAxis_; }
    Axis& yAxis() { return yAxis_; }

    std::int16_t mapKind = 0;
    std::int32_t mapValueA = 0;
    std::int32_t mapValueB = 0;
    std::int32_t mapValueC = 0;

protected:
    std::uint32_t axisSize(int number, ICalibration* calibration) override;

private:
    Axis xAxis_;
    Axis yAxis_;
};

/// A run of bytes whose length the axis counts.
class DataStream : public ComType
{
public:
    explicit DataStream(Qin* qin = nullptr, const String& name = String());
    DataStream(const DataStream& other) = default;
    DataStream& operator=(const DataStream& other) = default;
    ~DataStream() override;

    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    int kind() override { return KindNoGroup; }
    std::uint32_t dimensionCount(ICalibration*) override { return 1; }
    MetaObject* axisObject(int number) override { return number == 0 ? &axis_ : nullptr; }
    bool isAddressValue() override { return true; }
    void setQin(Qin* qin) override;
    /// The com type's fields, then the length (2 bytes).
    void serialize(vork::Archive& archive) override;

    std::uint16_t length() const { return static_cast<std::uint16_t>(axis_.count); }
    void setLength(std::uint16_t length) { axis_.count = length; }
    Axis& axis() { return axis_; }

private:
    Axis axis_;
};

/// A row of the Qin's channels along one axis, shown as "Channel Table".
class ParameterTable : public QinItem
{
public:
    explicit ParameterTable(Qin* qin = nullptr, const String& name = String());
    ParameterTable(const ParameterTable& other) = default;
    ParameterTable& operator=(const ParameterTable& other) = default;
    ~ParameterTable() override;

    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    ParameterTable* asParameterTable() override { return this; }
    int kind() override { return KindParameterTable; }
    std::uint32_t dimensionCount(ICalibration*) override { return 1; }
    std::uint32_t pointCount(ICalibration* calibration) override { return axis_.pointCount(calibration); }
    MetaObject* axis(int number, ICalibration*) override { return number == 0 ? &axis_ : nullptr; }
    std::uint32_t dependencyCount(ICalibration*) override;
    /// 0 the name option, 1 the axis channel, 2 + k channel k.
    MetaObject* getDependency(int number, ICalibration* calibration) override;
    // Values of an element go to the channel of its index.
    Number readRaw(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration) override;
    bool writeRaw(const Number& raw, const ElementIndexes& indexes, std::uint8_t flags,
        ICalibration* calibration) override;
    Number stepRaw(
        const Number& raw, int steps, const ElementIndexes& indexes, ICalibration* calibration) override;
    Number toEngineering(
        const Number& raw, const ElementIndexes& indexes, ICalibration* calibration) override;
    Number toRaw(const Number& value, const ElementIndexes& indexes, ICalibration* calibration) override;
    void rawToText(String& out, const Number& raw, const ElementIndexes& indexes, int decimals,
        ICalibration* calibration) override;
    Number textToRaw(
        const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration) override;
    void rawLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration) override;
    void engineeringLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration) override;
    /// The first channel's, double without one.
    std::uint32_t rawType(ICalibration* calibration) override;
    /// Resolves every channel index (null for -1 or out of range) and sets the axis count.
    void setQin(Qin* qin) override;

    MetaObject* axisChannel(ICalibration* calibration) { return axis_.axisChannel(calibration); }
    virtual void replaceChannel(std::int32_t oldIndex, std::int32_t newIndex);
    virtual void replaceTable(std::int32_t oldIndex, std::int32_t newIndex);
    virtual void replaceOption(std::int32_t oldIndex, std::int32_t newIndex);
    virtual void replaceNothing(std::int32_t oldIndex, std::int32_t newIndex);
    virtual void replaceUserScalar(std::int32_t oldIndex, std::int32_t newIndex);

    /// The channel of an element: the index's first dimension, the first channel without one.
    Parameter* channelOf(const ElementIndexes& indexes) const;
    std::vector<std::int16_t>& channelIndexes() { return channelIndexes_; }
    Axis& axis() { return axis_; }

private:
    std::vector<Parameter*> channels_;
    std::vector<std::int16_t> channelIndexes_;
    Axis axis_;
};

} // namespace vorkcom
