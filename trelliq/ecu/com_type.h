// vorkcom::ComType, the located items that hold scaled numbers: gain, offset, divisor, reciprocal
// or function table scaling, enumeration texts, user scalars, formatter strings, radix and
// single-bit texts, address values that name other items, display limits and the stored form.
// Options and channels are com types without axes. Conversions run through routines bound to the
// item's scaling shape for the calibration of its Qin, else through the general rule.
#pragma once

#include <cstddef>
#include <memory>

#include "trelliq/ecu/ecu_object.h"
#include "trelliq/ecu/format_pattern.h"
#include "trelliq/ecu/function_table.h"

namespace vorkcom {

/// Marks the classes whose copies share special data; it holds nothing.
class ComTypeSpecialCopyData
{
};

/// The scaling shape from which a conversion routine is chosen (the first that applies).
enum class ConversionShape : int {
    AxisChannel,
    FunctionTable,
    ReciprocalFloating,
    Reciprocal,
    Identity,
    IdentityWithDivisor,
    Divisor,
    Floating,
    General,
};

/// A conversion routine bound to a com type: the function, the adjustment of the object it is
/// called on (always 0) and a marker, -1 while nothing is bound and 0 once a routine is.
struct ConversionRoutine
{
    using Function
        = vork::Number (*)(ComType& item, const vork::Number& value, const ElementIndexes&, ICalibration*);

    Function routine = nullptr;
    std::ptrdiff_t adjustment = 0;
    std::int32_t marker = -1;

    bool isBound() const { return marker == 0; }
};

namespace internal {
struct ConversionFamily;
}

class ComType : public EcuObject, public ComTypeSpecialCopyData
{
public:
    explicit ComType(Qin* qin = nullptr, const String& name = String());
    /// Shares the function table, copies the formatter; the user scalar and referenced item caches
    /// start empty.
    ComType(const ComType& other);
    ComType& operator=(const ComType& other);
    ~ComType() override;

    std::uint64_t accept(vork::Visitor& visitor) override;
    ComType* asComType() override { return this; }
    std::uint32_t dimensionCount(ICalibration*) override { return 0; }
    Number toEngineering(
        const Number& raw, const ElementIndexes& indexes, ICalibration* calibration) override;
    Number toRaw(const Number& value, const ElementIndexes& indexes, ICalibration* calibration) override;
    void rawToText(String& out, const Number& raw, const ElementIndexes& indexes, int decimals,
        ICalibration* calibration) override;
    Number textToRaw(
        const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration) override;
    void engineeringLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration) override;
    std::uint32_t dependencyCount(ICalibration*) override { return 3; }
    /// 0 name option, 1 user scalar, 2 enumeration; above 2 std::out_of_range "ComType::getDependency".
    MetaObject* getDependency(int number, ICalibration* calibration) override;
    void setUserScalarOverride(UserScalar* scalar) override;
    UserScalar* userScalarOverride() const override { return userScalarOverride_; }
    /// An active user scalar's units, else the item's.
    String units(ICalibration* calibration) override;
    String nativeUnits() override { return unitsPair_.units; }
    void engineeringToText(String& out, const Number& value, const ElementIndexes& indexes, int decimals,
        ICalibration* calibration) override;
    int decimalPlaces(ICalibration* calibration) override;
    void widestText(String& out, int decimals, ICalibration* calibration) override;
    bool isAddressValue() override { return isAddressValue_; }
    bool hasNoEnumeration() override { return enumerationIndex_ < 0; }
    bool usesTypeLimits(ICalibration* calibration) override;
    bool isFractional(ICalibration* calibration) override;
    bool isReciprocal() override { return reciprocal_; }
    Enumeration* enumeration(ICalibration* calibration) override;
    FunctionTable* functionTable(ICalibration*) override { return functionTable_.get(); }
    /// The override, else the Qin's user scalar at userScalarIndex.
    UserScalar* userScalar(ICalibration* calibration) override;
    /// The channel that the item's value, a packed com code, names.
    MetaObject* referencedItem(ICalibration* calibration) override;
    void stepEngineering(Number& out, const Number& value, int steps, const ElementIndexes& indexes,
        ICalibration* calibration) override;
    std::uint32_t userScalarCoefficients(Number* scale, Number* shift) override;
    /// The engineering size of one raw step at the raw value.
    void resolution(
        Number& out, const Number& raw, const ElementIndexes& indexes, ICalibration* calibration) override;
    void maximum(Number& out, ICalibration* calibration) override;
    void minimum(Number& out, ICalibration* calibration) override;
    int radixValue() override { return radix_; }
    Number gain() override { return gain_; }
    Number offset() override { return offsetValue_; }
    void resetCaches() override;
    void serialize(vork::Archive& archive) override;
    std::int32_t enumerationIndex() override { return enumerationIndex_; }
    void viewLimits(Number* minimum, Number* maximum, ICalibration* calibration) override;

    /// The scaling shape that the routines are chosen by, its questions asked with the calibration.
    ConversionShape conversionShape(ICalibration* calibration);
    /// Chooses both routines for the calibration and keeps them, toEngineering first.
    void bindConversionRoutines(ICalibration* calibration);
    /// Chooses the masked or unmasked routine; a masked one sets rawMask.
    void chooseToEngineeringRoutine(ICalibration* calibration);
    void chooseToRawRoutine(ICalibration* calibration);
    /// Empties both routine records.
    void dropConversionRoutines();
    const ConversionRoutine& toEngineeringRoutine() const { return toEngineeringRoutine_; }
    const ConversionRoutine& toRawRoutine() const { return toRawRoutine_; }
    std::uint64_t rawMask() const { return rawMask_; }
    /// The value-to-raw routines of a reciprocal scaling behind a user scalar whose factor and
    /// offset are not both floating-point: raw = factor / scalar(value) - offset in the numbers'
    /// own arithmetic (an empty number when the scalar gives 0), rounded half away from zero for
    /// integer fields, kept at 0 or above for unsigned fields, then clamped to the field's type and
    /// cut to its bits, sign-extended for signed fields.
    Number toRawReciprocalUnsigned(
        const Number& value, const ElementIndexes& indexes, ICalibration* calibration);
    Number toRawReciprocalSigned(
        const Number& value, const ElementIndexes& indexes, ICalibration* calibration);
    Number toRawReciprocalFloat(
        const Number& value, const ElementIndexes& indexes, ICalibration* calibration);

    /// The general rule, whatever is bound (the reference of the bound routines).
    Number generalToEngineering(const Number& raw, const ElementIndexes& indexes, ICalibration* calibration);
    Number generalToRaw(const Number& value, const ElementIndexes& indexes, ICalibration* calibration);

    /// The limits with the display limits when useCache is set and there are no element indexes.
    void engineeringLimits(Number* minimum, Number* maximum, const ElementIndexes& indexes,
        ICalibration* calibration, bool useCache);
    virtual void updateLinks();
    /// The engineering text of a raw value with decimals (-1: the formatter's, else 2).
    virtual void formatEngineering(String& out, const Number& raw, int decimals,
        const ElementIndexes& indexes, ICalibration* calibration);
    /// Fixed-point text with the decimals (-1: 2).
    void formatDouble(String& out, double x, int decimals);
    std::int32_t replaceUserScalar(std::int32_t oldIndex, std::int32_t newIndex);
    std::int32_t replaceEnumeration(std::int32_t oldIndex, std::int32_t newIndex);
    /// Any negative index is -1; forgets the cached user scalar.
    void setUserScalarIndex(std::int32_t index);
    /// An enumeration clears the user scalar index.
    void setEnumerationIndex(std::int32_t index);
    std::int32_t userScalarIndex() const { return userScalarIndex_; }
    bool hasUserScalar() const { return hasUserScalar_; }

    // Scaling and display settings (the stored fields).
    void setGain(const Number& gain);
    void setOffset(const Number& offset);
    void setDivisor(const Number& divisor) { divisor_ = divisor; }
    const Number& divisor() const { return divisor_; }
    void setReciprocal(bool value) { reciprocal_ = value; }
    void setAddressValue(bool value) { isAddressValue_ = value; }
    void setShowFraction(bool value) { showFraction_ = value; }
    bool showFraction() const { return showFraction_; }
    void setRadix(std::int16_t radix) { radix_ = radix; }
    void setFunctionTable(vork::RCPtr<FunctionTable> table) { functionTable_ = std::move(table); }
    void setFormatText(const String& text);
    const String& formatText() const { return formatText_; }
    FormatPattern* formatter() const { return formatter_.get(); }
    UnitsPair& unitsPair() { return unitsPair_; }
    const Number& displayMinimum() const { return displayMinimum_; }
    const Number& displayMaximum() const { return displayMaximum_; }
    /// After the fields were set: the effective mask, the bit-field flag and the display limits.
    void finishLoading();

    /// 2 - floor(log10 |x + 1e-7|), limited to 1..6.
    static int resolutionDecimals(double x);

protected:
    /// An active user scalar, or null.
    UserScalar* activeUserScalar(ICalibration* calibration);
    /// The raw value that an enumeration uses (raw or engineering, by the Qin's switch).
    Number enumerationLookupValue(Enumeration* enumeration, const Number& raw, const ElementIndexes& indexes,
        ICalibration* calibration);
    /// The raw value of an enumeration entry's value.
    Number enumerationEntryToRaw(Enumeration* enumeration, const Number& value, const ElementIndexes& indexes,
        ICalibration* calibration);
    /// The minimum (maximum when upper) of Algorithms' type-based limits.
    Number typeLimit(bool upper, const ElementIndexes& indexes, ICalibration* calibration);
    /// The value reduced to the item's byte width.
    Number maskedToWidth(const Number& value);

private:
    friend struct internal::ConversionFamily;
    Number toRawReciprocal(const Number& value, ICalibration* calibration, bool nonNegative);
    friend void greatestOverElements(ComType&, vork::Number&, std::uint32_t, ICalibration*);
    friend void leastOverElements(ComType&, vork::Number&, std::uint32_t, ICalibration*);

    /// Drops the routines when the Qin of the calibration in use has changed since they were bound.
    void checkBindingStamp(ICalibration* used);
    Number reciprocalLimit(bool upper, const ElementIndexes& indexes, ICalibration* calibration);
    void formatValue(String& out, const Number& engineering, const Number& raw, int decimals,
        const ElementIndexes& indexes, ICalibration* calibration);

    std::unique_ptr<FormatPattern> formatter_;
    MetaObject* referencedItemCache_ = nullptr;
    UserScalar* userScalarOverride_ = nullptr;
    UserScalar* userScalarCache_ = nullptr;
    UnitsPair unitsPair_;
    Number gain_ = Number::fromSigned(1, Number::S32);
    Number offsetValue_ = Number::fromSigned(0, Number::S32);
    Number divisor_ = Number::fromSigned(0, Number::S32);
    double gainAsDouble_ = 1.0;
    double offsetAsDouble_ = 0.0;
    bool isBitField_ = false;
    bool showFraction_ = false;
    std::int16_t radix_ = 0;
    vork::RCPtr<FunctionTable> functionTable_;
    Number displayMaximum_;
    Number displayMinimum_;
    bool hasUserScalar_ = false;
    std::int16_t userScalarIndex_ = -1;
    std::int16_t enumerationIndex_ = -1;
    bool reciprocal_ = false;
    bool isAddressValue_ = false;
    bool hasFormat_ = false;
    String formatText_;
    std::uint8_t flagByte_ = 0;
    Number minimumCache_;
    Number maximumCache_;
    struct LimitsCache
    {
        Number viewMinimum;
        Number viewMaximum;
        Number minimum;
        Number maximum;
        bool valid = false;
    } limitsCache_;
    ConversionRoutine toEngineeringRoutine_;
    ConversionRoutine toRawRoutine_;
    std::uint64_t rawMask_ = ~std::uint64_t(0);
    std::int32_t bindingStamp_ = 0;
};

/// The routine of a reciprocal scaling behind a user scalar (factor and offset not both
/// floating-point): the floating one for a floating-point field, else the signed or the unsigned one.
ConversionRoutine::Function selectReciprocalToRaw(ComType& item);

/// The extremes over every element of an item with dimensions (at most three, the last one
/// innermost): the greatest of the elements' maxima, the least of their minima, and the least and
/// greatest engineering value of rawLow and rawHigh over all elements. Nothing is written when the
/// item has no element.
void greatestOverElements(ComType& item, vork::Number& out, std::uint32_t dimensions, ICalibration* calibration);
void leastOverElements(ComType& item, vork::Number& out, std::uint32_t dimensions, ICalibration* calibration);
void spanOverElements(ComType& item, const vork::Number& rawLow, const vork::Number& rawHigh,
    vork::Number& least, vork::Number& greatest, std::uint32_t dimensions, ICalibration* calibration);

/// An option: a scalar constant of the calibration.
class Option : public ComType
{
public:
    using ComType::ComType;
    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    Option* asOption() override { return this; }
    int kind() override { return KindOption; }
    /// With decimals -1 and no formatter, the decimals of the option's resolution.
    void formatEngineering(String& out, const Number& raw, int decimals, const ElementIndexes& indexes,
        ICalibration* calibration) override;

    std::uint8_t optionFlags = 0;
};

/// A channel: a live value read from the running ECU, shown as "Channel".
class Parameter : public ComType
{
public:
    using ComType::ComType;
    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    Parameter* asParameter() override { return this; }
    int kind() override { return KindParameter; }
    std::uint32_t dependencyCount(ICalibration*) override { return 4; }
    /// The com type's three, then 3 the map; above 3 std::out_of_range "Channel::getDependency".
    MetaObject* getDependency(int number, ICalibration* calibration) override;
    void resetCaches() override;
    /// The com type's fields, then the map number and the flag byte after it.
    void serialize(vork::Archive& archive) override;

    /// 1-based index into the Qin's maps, 0 none.
    std::uint16_t mapNumber() const { return mapNumber_; }
    void setMapNumber(std::uint16_t number) { mapNumber_ = number; }
    /// Sets the map number to newIndex + 1 when it names oldIndex; answers the previous index.
    std::int32_t replaceMap(std::int32_t oldIndex, std::int32_t newIndex);

    std::uint8_t mapFlags = 0;
    vork::Number extraValue1;
    std::uint8_t extraFlags1 = 0;
    vork::Number extraValue2;
    std::uint8_t extraFlags2 = 0;

private:
    std::uint16_t mapNumber_ = 0;
    vork::Number cache1_;
    vork::Number cache2_;
};

} // namespace vorkcom
