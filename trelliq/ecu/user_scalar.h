// vorkcom::UserScalar: converts the engineering values of other items into the units a user
// prefers and back: linear (constants, or computed from two options) or by a function table,
// optionally chained to a base user scalar chosen by index or by an option's text.
#pragma once

#include <memory>

#include "trelliq/ecu/ecu_object.h"
#include "trelliq/ecu/format_pattern.h"
#include "trelliq/ecu/function_table.h"
#include "vork/base/exception.h"

namespace vorkcom {

/// A base chain that would return to its start (or run for 256 links).
class RecursiveUserScalarException : public vork::NonFatalException
{
public:
    RecursiveUserScalarException();
};

class UserScalar : public QinItem
{
public:
    explicit UserScalar(Qin* qin = nullptr, const String& name = String());
    /// Copies the settings (not the next list); the base goes through setBase.
    UserScalar(const UserScalar& other);
    UserScalar& operator=(const UserScalar& other);
    ~UserScalar() override;

    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    UserScalar* asUserScalar() override { return this; }
    int kind() override { return KindUserScalar; }
    std::uint32_t rawType(ICalibration*) override { return vork::Number::Double; }
    String fieldText(int kind) override;
    String units(ICalibration* calibration) override;
    String formatString() override { return formatText_; }
    FunctionTable* functionTable(ICalibration*) override;
    bool isFractional(ICalibration* calibration) override;
    bool usesTypeLimits(ICalibration*) override { return usesTypeLimits_; }
    void resetCaches() override;
    std::uint32_t dependencyCount(ICalibration*) override { return 5; }
    /// 0 name option, 1 base, 2 scale option, 3 shift option, 4 base selector; above 4
    /// std::out_of_range.
    MetaObject* getDependency(int number, ICalibration* calibration) override;
    Number toEngineering(const Number& value, const ElementIndexes&, ICalibration* calibration) override
    {
        return apply(value, calibration);
    }
    Number toRaw(const Number& value, const ElementIndexes&, ICalibration* calibration) override
    {
        return unapply(value, calibration);
    }
    Number textToRaw(
        const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration) override;
    int decimalPlaces(ICalibration* calibration) override;

    virtual bool isIncreasing(ICalibration* calibration);
    /// y = x x scale + shift (or the function table), then the base; inactive: x.
    virtual Number apply(const Number& x, ICalibration* calibration);
    /// The inverse of apply.
    virtual Number unapply(const Number& y, ICalibration* calibration);

    /// The base: named by the selector option's text when there is a calibration, else baseIndex.
    UserScalar* base(ICalibration* calibration);
    /// Throws RecursiveUserScalarException (keeping the old base) when the chain would close.
    void setBase(std::int32_t index);
    std::int32_t baseIndex() const { return baseIndex_; }
    /// The linear coefficients of the whole chain.
    void coefficients(Number& scale, Number& shift, ICalibration* calibration);
    /// The formatter's text of the value, "-" without one.
    void formatValue(String& out, const Number& value);
    bool hasOwnFormat() const { return hasOwnFormat_; }

    Option* scaleOptionItem() const;
    Option* shiftOptionItem() const;
    Option* baseSelectorItem() const;
    bool hasScaleOption() const { return scaleOption_ >= 0; }
    bool hasShiftOption() const { return shiftOption_ >= 0; }
    Number scaleFactor() const;
    Number scaleAddend() const;
    Number shiftFactor() const;
    Number shiftAddend() const;

    // Setters; each makes the Qin's items rebind.
    void setUnits(const String& text);
    void setFractional(bool fractional);
    void setScale(const Number& scale);
    void setShift(const Number& shift);
    void setActive();
    /// Configuration (used by whoever builds the description).
    void setInactive() { active_ = false; }
    void setFunctionTable(vork::RCPtr<FunctionTable> table, bool use);
    void setScaleOption(std::int32_t option, const Number& factor, const Number& addend, bool multiplies);
    void setShiftOption(std::int32_t option, const Number& factor, const Number& addend, bool multiplies);
    void setDefaultInputs(const Number& scaleInput, const Number& shiftInput);
    void setFormatText(const String& text);
    void setBaseSelector(std::int32_t option) { baseSelector_ = option; }
    void setUsesTypeLimits(bool value) { usesTypeLimits_ = value; }
    /// Inputs that stand for the option values while set (type 0 clears them).
    void setInputCaches(const Number& scaleInput, const Number& shiftInput);
    bool isActive() const { return active_; }
    const Number& scale() const { return scale_; }
    const Number& shift() const { return shift_; }
    UnitsPair& unitsPair() { return unitsPair_; }

    /// Renumbering in this user scalar and every one reached through next.
    void replaceOption(std::int32_t oldIndex, std::int32_t newIndex);
    void replaceUserScalar(std::int32_t oldIndex, std::int32_t newIndex);
    std::unique_ptr<UserScalar>& next() { return next_; }

private:
    void copySettings(const UserScalar& other);
    /// A = the option's engineering value (the cache, the fallback without an option, the default
    /// without a calibration).
    Number optionInput(std::int32_t option, const Number& cache, double missing, const Number& fallback,
        ICalibration* calibration);
    void effectiveCoefficients(Number& scale, Number& shift, ICalibration* calibration, bool zeroScaleIsOne);
    bool hasOptions() const { return scaleOption_ >= 0 || shiftOption_ >= 0; }

    UnitsPair unitsPair_;
    Number scale_ = Number::fromSigned(1, Number::S32);
    Number shift_ = Number::fromSigned(0, Number::S32);
    bool active_ = false;
    bool fractional_ = false;
    bool usesFunctionTable_ = false;
    vork::RCPtr<FunctionTable> functionTable_;
    std::int32_t scaleOption_ = -1;
    std::int32_t shiftOption_ = -1;
    Number scaleFactor_;
    Number scaleAddend_;
    Number shiftFactor_;
    Number shiftAddend_;
    bool scaleMultiplies_ = false;
    bool shiftMultiplies_ = false;
    Number defaultScaleInput_ = Number::fromSigned(1, Number::S32);
    Number defaultShiftInput_ = Number::fromSigned(0, Number::S32);
    bool hasOwnFormat_ = false;
    String formatText_;
    std::unique_ptr<FormatPattern> formatter_;
    std::int32_t baseIndex_ = -1;
    std::unique_ptr<UserScalar> next_;
    bool usesTypeLimits_ = true;
    std::int32_t baseSelector_ = -1;
    UserScalar* resolvedBase_ = nullptr;
    Number lastBaseSelection_;
    Number scaleInputCache_;
    Number shiftInputCache_;
    Number effectiveScale_;
    Number effectiveShift_;
};

} // namespace vorkcom
