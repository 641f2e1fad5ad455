// Log maps: items laid over a map of the description that keep values learned from logged data
// (a value, a weight and a state per cell, and target and mod-map values when the log map uses a
// mod map); the target item through which the target values are read; the data record of one log
// map inside a calibration.
#pragma once

#include <memory>
#include <vector>

#include "trelliq/ecu/qin_item.h"

namespace vorkcom {

class LogMapTarget;

class LogMap : public QinItem
{
public:
    enum FilterType : std::int32_t { Proportional = 0, BellShaped = 1 };

    /// The defaults of a new log map, with a fresh UUID.
    explicit LogMap(Qin* qin = nullptr, const String& name = String());
    /// Every setting and the UUID; the target item is not copied.
    LogMap(const LogMap& other);
    LogMap& operator=(const LogMap& other);
    ~LogMap() override;

    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    LogMap* asLogMap() override { return this; }
    LogMap* owningLogMap() override { return this; }
    int kind() override { return KindLogMap; }
    /// 3 the UUID, others as a Qin item.
    String fieldText(int kind) override;
    std::uint32_t dimensionCount(ICalibration* calibration) override;
    std::uint32_t pointCount(ICalibration* calibration) override;
    MetaObject* axis(int number, ICalibration* calibration) override;
    bool isWritable(ICalibration*) override { return true; }
    /// The cell's learned value as a float; zero of no type without a log parameter or calibration.
    Number readRaw(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration) override;
    /// Writes the value (as a float) with weight 0 and the flags as the cell state.
    bool writeRaw(const Number& raw, const ElementIndexes& indexes, std::uint8_t flags,
        ICalibration* calibration) override;
    Number readEngineering(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration) override;
    // The log parameter's answers for its single element.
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
    std::uint32_t rawType(ICalibration* calibration) override;
    std::uint32_t dependencyCount(ICalibration*) override { return 5; }
    /// 0 name option, 1 map base, 2 log parameter, 3 secondary, 4 tertiary; above 4
    /// std::out_of_range "LogMap::getDependency".
    MetaObject* getDependency(int number, ICalibration* calibration) override;

    virtual void replaceChannel(std::int32_t oldIndex, std::int32_t newIndex);
    virtual void replaceMap(std::int32_t oldIndex, std::int32_t newIndex);
    virtual void replaceNothing(std::int32_t oldIndex, std::int32_t newIndex);
    virtual void replaceOption(std::int32_t oldIndex, std::int32_t newIndex);

    Map* mapBase() const;
    Parameter* logParameter() const;
    Parameter* secondaryParameter() const;
    Parameter* tertiaryParameter() const;
    /// The target item, created on first request.
    LogMapTarget* target();
    /// Every setting from mapBaseIndex to maxPercentChangeNeg equal; the UUID is not compared.
    bool settingsEqual(const LogMap& other) const;
    /// The keys of the current group of the archive ("logmap"); loading resolves the names of the
    /// map base and the parameters in the Qin.
    void serialize(vork::Archive& archive);

    std::int32_t mapBaseIndex = 0;
    std::int32_t logParamIndex = -1;
    std::int32_t removeTimeMs = 200;
    std::int32_t weightTimeMs = 400;
    bool hasSecondary = false;
    std::int32_t secondaryIndex = -1;
    double secondaryMin = 0.0;
    double secondaryMax = 0.0;
    bool hasTertiary = false;
    std::int32_t tertiaryIndex = -1;
    double tertiaryMin = 0.0;
    double tertiaryMax = 0.0;
    std::uint16_t siteAccuracyPercent = 75;
    std::uint16_t weight100Percent = 25;
    std::int32_t filterType = Proportional;
    std::uint16_t filterLimit = 10;
    bool useModMap = false;
    double maxAbsoluteChange = 10.0;
    double maxPercentChange = 50.0;
    double maxAbsoluteChangeNeg = 10.0;
    double maxPercentChangeNeg = 50.0;
    String uuid;

private:
    /// The calibration given, else the Qin's.
    ICalibration* calibrationFor(ICalibration* calibration) const;
    /// The raw value converted to the log parameter's raw type.
    Number asParameterRaw(Parameter* parameter, const Number& raw, ICalibration* calibration) const;

    std::unique_ptr<LogMapTarget> target_;
};

/// The item through which the target values of a log map are read and written.
class LogMapTarget : public QinItem
{
public:
    explicit LogMapTarget(LogMap& logMap);
    LogMapTarget(const LogMapTarget& other) = default;
    ~LogMapTarget() override;

    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    LogMapTarget* asLogMapTarget() override { return this; }
    LogMap* owningLogMap() override { return logMap_; }
    int kind() override { return KindLogMapTarget; }
    std::uint32_t dimensionCount(ICalibration* calibration) override { return logMap_->dimensionCount(calibration); }
    std::uint32_t pointCount(ICalibration* calibration) override { return logMap_->pointCount(calibration); }
    MetaObject* axis(int number, ICalibration* calibration) override { return logMap_->axis(number, calibration); }
    bool isWritable(ICalibration*) override { return true; }
    Number readRaw(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration) override;
    bool writeRaw(const Number& raw, const ElementIndexes& indexes, std::uint8_t flags,
        ICalibration* calibration) override;
    Number readEngineering(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration) override;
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
    /// The log parameter's limits; 0 and 255 (unsigned 8-bit) without one.
    void engineeringLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration) override;
    std::uint32_t rawType(ICalibration* calibration) override { return logMap_->rawType(calibration); }
    std::uint32_t dependencyCount(ICalibration*) override { return 2; }
    MetaObject* getDependency(int number, ICalibration* calibration) override;

    LogMap& logMap() const { return *logMap_; }

private:
    LogMap* logMap_;
};

/// The learned data of one log map in a calibration.
struct LogMapData
{
    struct Cell
    {
        float value = 0;
        float weight = 0;
    };

    std::uint32_t valueType = vork::Number::S16; ///< type code of the target values
    std::uint64_t targetWidth = 2;               ///< bytes per target value
    std::vector<Cell> cells;
    std::vector<std::uint8_t> target; ///< cell count x targetWidth bytes, machine order
    std::vector<std::int32_t> modMap;
    std::vector<std::uint8_t> state; ///< bit 7: a protected cell

    /// Sizes everything to the log map's point count (new entries zero) and takes the target type
    /// from the log map's target item (at least 2 bytes: narrower types become signed 16-bit).
    void shape(LogMap& logMap, ICalibration* calibration);
    std::size_t cellCount() const { return cells.size(); }
};

/// The store type id of a target value type code (255 for codes without one).
std::uint8_t storeTypeOfValueType(std::uint32_t valueType);

} // namespace vorkcom
