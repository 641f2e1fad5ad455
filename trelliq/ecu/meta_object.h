// vorkcom::MetaObject, the interface of every item of an ECU description: values read, written,
// converted, stepped, formatted and parsed; limits, names, units, dependencies and the memory
// location of each element. Most answers have a default here; the item classes give the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "trelliq/ecu/com_code.h"
#include "trelliq/ecu/item_types.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/value/number.h"

namespace vork {
class Visitor;
}

namespace vorkcom {

/// The text kinds of fieldText.
enum FieldText : int {
    FieldName = 0,
    FieldExtraText = 1,
    FieldKindName = 2,
    FieldStoredName = 4,
    FieldVersionAttribute = 5,
};

class MetaObject
{
public:
    using Number = vork::Number;
    using String = vork::String;

    MetaObject() = default;
    MetaObject(const MetaObject& other) = default;
    MetaObject& operator=(const MetaObject& other) = default;

    /// Visits the item with the visitor's target of its own class, else of the nearest base the
    /// visitor handles; std::bad_cast when it handles none.
    virtual std::uint64_t accept(vork::Visitor& visitor);
    virtual ~MetaObject();
    /// A new copy of the item, owned by the caller.
    virtual std::unique_ptr<MetaObject> clone() const = 0;

    virtual Axis* asAxis() { return nullptr; }
    virtual Category* asCategory() { return nullptr; }
    virtual ComType* asComType() { return nullptr; }
    virtual EcuLogBuffer* asEcuLogBuffer() { return nullptr; }
    virtual EcuObject* asEcuObject() { return nullptr; }
    virtual EcuString* asEcuString() { return nullptr; }
    virtual QinItem* asQinItem() { return nullptr; }
    virtual LogMap* asLogMap() { return nullptr; }
    virtual LogMapTarget* asLogMapTarget() { return nullptr; }
    virtual Map* asMap() { return nullptr; }
    virtual Option* asOption() { return nullptr; }
    virtual Enumeration* asEnumeration() { return nullptr; }
    virtual Parameter* asParameter() { return nullptr; }
    virtual ParameterTable* asParameterTable() { return nullptr; }
    virtual Profile* asProfile() { return nullptr; }
    virtual Region* asRegion() { return nullptr; }
    virtual Table* asTable() { return nullptr; }
    virtual UserScalar* asUserScalar() { return nullptr; }
    virtual LogMap* owningLogMap() { return nullptr; }

    // Operations that every concrete class answers (the Qin item gives defaults).
    virtual String fieldText(int kind) = 0;
    virtual std::uint32_t dimensionCount(ICalibration* calibration) = 0;
    virtual std::uint32_t pointCount(ICalibration* calibration) = 0;
    virtual bool isWritable(ICalibration* calibration) = 0;
    virtual MetaObject* axis(int number, ICalibration* calibration) = 0;
    /// Without a calibration the status is 7 and the value empty.
    virtual Number readRaw(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration)
        = 0;
    virtual Number readOriginalRaw(const ElementIndexes& indexes, ICalibration* calibration) = 0;
    virtual bool writeRaw(
        const Number& raw, const ElementIndexes& indexes, std::uint8_t flags, ICalibration* calibration)
        = 0;
    virtual Number stepRaw(
        const Number& raw, int steps, const ElementIndexes& indexes, ICalibration* calibration)
        = 0;
    virtual Number toEngineering(const Number& raw, const ElementIndexes& indexes, ICalibration* calibration)
        = 0;
    virtual Number toRaw(const Number& value, const ElementIndexes& indexes, ICalibration* calibration) = 0;
    virtual void rawToText(String& out, const Number& raw, const ElementIndexes& indexes, int decimals,
        ICalibration* calibration)
        = 0;
    virtual Number textToRaw(
        const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration)
        = 0;
    /// Either out may be null.
    virtual void rawLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration)
        = 0;
    virtual void engineeringLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration)
        = 0;
    virtual std::uint32_t dependencyCount(ICalibration* calibration) = 0;
    virtual MetaObject* getDependency(int number, ICalibration* calibration) = 0;

    /// The location of one element; here: no location, one byte.
    virtual EcuDataRef elementAddress(const ElementIndexes& indexes, ICalibration* calibration);
    virtual void setUserScalarOverride(UserScalar* scalar);
    virtual UserScalar* userScalarOverride() const { return nullptr; }
    /// The channel of axis 0 of the given axis.
    virtual MetaObject* channelOfAxis(int number, ICalibration* calibration);
    virtual void setName(const String& name);
    virtual String units(ICalibration* calibration);
    virtual String nativeUnits();
    virtual std::uint32_t rawType(ICalibration* calibration) = 0;
    virtual std::uint32_t engineeringType(ICalibration* calibration);
    virtual String currentUnits(ICalibration* calibration);
    virtual void textToEngineering(
        Number& out, const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration);
    virtual void engineeringToText(String& out, const Number& value, const ElementIndexes& indexes,
        int decimals, ICalibration* calibration);
    virtual bool writeEngineering(
        const Number& value, const ElementIndexes& indexes, std::uint8_t flags, ICalibration* calibration);
    virtual bool writeText(
        const String& text, const ElementIndexes& indexes, std::uint8_t flags, ICalibration* calibration);
    virtual Number readEngineering(
        const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration);
    virtual void readText(
        String& out, const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration);
    virtual bool isInCategory(MetaObject* category);
    virtual int decimalPlaces(ICalibration* calibration);
    virtual void widestText(String& out, int decimals, ICalibration* calibration);
    virtual Qin* qin() const { return nullptr; }
    virtual std::uint32_t categoryCount() const { return 0; }
    virtual Category* category(std::uint32_t position) const;
    virtual std::int32_t index() const { return -1; }
    virtual std::uint32_t oldNameCount() const { return 0; }
    virtual String oldName(std::uint32_t position) const;
    virtual String formatString();
    virtual bool isSingleBit(ICalibration* calibration);
    virtual bool isAddressValue() { return false; }
    virtual bool hasNoEnumeration() { return false; }
    virtual bool isReadOnly() { return false; }
    virtual bool isSigned() { return false; }
    virtual bool extraFlag() { return false; }
    virtual bool usesAxisChannelScaling(ICalibration*) { return false; }
    virtual bool usesTypeLimits(ICalibration*) { return true; }
    virtual bool isFractional(ICalibration*) { return false; }
    virtual bool isReciprocal() { return false; }
    virtual bool isInvertedLookup(ICalibration*) { return false; }
    virtual Enumeration* enumeration(ICalibration*) { return nullptr; }
    virtual FunctionTable* functionTable(ICalibration*) { return nullptr; }
    virtual UserScalar* userScalar(ICalibration*) { return nullptr; }
    virtual MetaObject* referencedItem(ICalibration*) { return nullptr; }
    virtual void stepEngineering(Number& out, const Number& value, int steps, const ElementIndexes& indexes,
        ICalibration* calibration);
    /// The scale and shift of the user scalar chain (either out may be null); answers the scale's type.
    virtual std::uint32_t userScalarCoefficients(Number* scale, Number* shift);
    /// The engineering step at a raw value; here the unsigned 32-bit 1.
    virtual void resolution(
        Number& out, const Number& raw, const ElementIndexes& indexes, ICalibration* calibration);
    virtual void maximum(Number& out, ICalibration* calibration);
    virtual void minimum(Number& out, ICalibration* calibration);
    virtual bool hasAttribute(const String& key) const;
    virtual String attribute(const String& key) const;
    /// The display name, held by the item until it changes.
    virtual const String& name(ICalibration* calibration) = 0;
    virtual const String& storedName();
    /// Told by a change listener that an item it depends on changed; true.
    virtual bool dependencyChanged(MetaObjectListener* source);
    virtual void prepareCodec(ICalibration* calibration);
    /// Here the raw word with its byte count (cut to 4 bits) as the type.
    virtual Number decodeRaw(const EcuRaw& raw);
    /// Here the payload with the type's byte width; above 8 bytes std::domain_error.
    virtual EcuRaw encodeRaw(const Number& value);
    virtual void indicesOfAddress(std::uint32_t address, ElementIndexes& out, ICalibration* calibration);
    virtual void indicesOfElement(std::int64_t element, ElementIndexes& out, ICalibration* calibration);
    virtual std::uint16_t elementPadding() { return 0; }
    virtual bool usesAxisStride() { return false; }
    virtual std::uint32_t dataSize(ICalibration* calibration);
    virtual bool isInRegion(ICalibration* calibration);
    virtual bool isInAddressBlock(ICalibration* calibration);
    virtual bool isHidden() { return false; }
    virtual int radixValue() { return 0; }
    virtual Number gain();
    virtual Number offset();
    virtual int kind() = 0;
    virtual void setQin(Qin* qin);
    /// Profile selection: -3 skipped, -2 every item, -1 items without profiles.
    virtual bool matchesProfiles(const std::vector<std::int32_t>& selection);
    virtual void resetCaches() { }

    /// The location of element 0.
    EcuDataRef baseLocation() { return elementAddress({}, nullptr); }
    /// Makes every item of the owning Qin find its caches stale.
    void markQinChanged();

    std::uint64_t bitMask() const { return bitMask_; }
    void setBitMask(std::uint64_t mask) { bitMask_ = mask; }
    std::uint64_t effectiveMask() const { return effectiveMask_; }
    void setEffectiveMask(std::uint64_t mask) { effectiveMask_ = mask; }

protected:
    /// The default decimal count: from the magnitude of the engineering limits and the engineering
    /// size of one raw step.
    int defaultDecimalPlaces(ICalibration* calibration);

private:
    // word_, the two texts and the link are carried with the item and its copies, never read here.
    [[maybe_unused]] std::uint64_t word_ = 0;
    std::uint64_t bitMask_ = 0;
    std::uint64_t effectiveMask_ = ~std::uint64_t(0);
    String text1_;
    String text2_;
    vork::GuardedPtr<vork::GuardedObject> link_;
};

/// One step of a value: special forms unchanged, floating values by one percent of themselves,
/// integers by one (unsigned values stop at 0).
vork::Number defaultStep(const vork::Number& value, int steps);
/// The power of ten of the last significant digit of a step (three significant digits).
int magnitudeExponent(double step);
/// The decimals that show a step: minus its magnitude exponent when that is negative, else 0.
int stepDecimals(double step);

} // namespace vorkcom
