/*
 * Converts numbers along a chain of scalars and back, each active scalar being a line, x times
 * scale plus shift, or a function table. apply() runs the scalar's own conversion and hands the
 * result to its base; for lines, unapply() undoes the base first. The coefficients are constants
 * or are worked out from option readings and then stored, so that both directions use the same
 * pair until the caches are refreshed. base() finds the next scalar through a selector option or
 * else a stored index, and setBase() refuses an index whose chain leads back. Links are indexes
 * into the owning Qin, without which neither bases nor options are found.
 */
#include "trelliq/ecu/user_scalar.h"

#include <stdexcept>

#include "trelliq/ecu/internal/visit.h"
#include "trelliq/ecu/qin.h"
#include "vork/base/format.h"

namespace vorkcom {

using vork::Number;
using vork::String;

namespace {

const Number& zero()
{
    static const Number value = Number::fromSigned(0, Number::S32);
    return value;
}

// Compares by value across number types, so a double 0 counts as zero too.
bool isZero(const Number& n)
{
    return n == zero();
}

} // namespace

RecursiveUserScalarException::RecursiveUserScalarException()
    : vork::NonFatalException(vork::translate("Cannot set a circular user scalar reference"))
{
}

UserScalar::UserScalar(Qin* qin, const String& name)
    : QinItem(qin, name)
{
}

// next_ stays empty: the copy is a single scalar without the successors of other.
UserScalar::UserScalar(const UserScalar& other)
    : QinItem(other)
{
    copySettings(other);
}

UserScalar& UserScalar::operator=(const UserScalar& other)
{
    // Needed for more than speed: copySettings() clears this object's format before it reads
    // other's, so a self-assignment would lose it.
    if (this == &other)
        return *this;
    // The owner and the successors are not part of the settings, so both are put by and set back.
    // A target still without an owner takes other's in copySettings().
    Qin* own = qin();
    std::unique_ptr<UserScalar> keepNext = std::move(next_);
    QinItem::operator=(other);
    if (own)
        setQin(own);
    next_ = std::move(keepNext);
    copySettings(other);
    return *this;
}

UserScalar::~UserScalar() = default;

void UserScalar::copySettings(const UserScalar& other)
{
    formatter_.reset();
    hasOwnFormat_ = false;
    resolvedBase_ = nullptr;
    lastBaseSelection_ = Number();
    // Must come before setBase() below, which can check the chain only when there is a Qin to look
    // the indexes up in.
    if (!qin())
        setQin(other.qin());
    unitsPair_ = other.unitsPair_;
    formatText_ = other.formatText_;
    scale_ = other.scale_;
    shift_ = other.shift_;
    active_ = other.active_;
    fractional_ = other.fractional_;
    usesFunctionTable_ = other.usesFunctionTable_;
    // The table is shared, not duplicated, and is left behind when other has it switched off.
    functionTable_ = other.usesFunctionTable_ ? other.functionTable_ : vork::RCPtr<FunctionTable>();
    scaleOption_ = other.scaleOption_;
    shiftOption_ = other.shiftOption_;
    baseSelector_ = other.baseSelector_;
    const bool options = other.hasOptions();
    scaleFactor_ = options ? other.scaleFactor_ : Number();
    scaleAddend_ = options ? other.scaleAddend_ : Number();
    shiftFactor_ = options ? other.shiftFactor_ : Number();
    shiftAddend_ = options ? other.shiftAddend_ : Number();
    scaleMultiplies_ = other.scaleMultiplies_;
    shiftMultiplies_ = other.shiftMultiplies_;
    usesTypeLimits_ = other.usesTypeLimits_;
    defaultScaleInput_ = other.defaultScaleInput_;
    defaultShiftInput_ = other.defaultShiftInput_;
    if (other.hasOwnFormat_) {
        formatter_ = std::make_unique<FormatPattern>(formatText_);
        hasOwnFormat_ = true;
    }
    resetCaches();
    // From -1, a setBase() that throws because other's base chain leads back here leaves this
    // scalar without a base.
    baseIndex_ = -1;
    setBase(other.baseIndex_);
    markQinChanged();
}

std::uint64_t UserScalar::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<UserScalar, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> UserScalar::clone() const
{
    return std::make_unique<UserScalar>(*this);
}

String UserScalar::fieldText(int kind)
{
    if (kind == FieldName)
        return name(nullptr);
    if (kind == FieldStoredName)
        return QinItem::storedName();
    return QinItem::fieldText(kind);
}

// What apply() returns is in the units of the last scalar of the chain, so the own units count
// only when there is no base.
String UserScalar::units(ICalibration* calibration)
{
    if (UserScalar* b = base(calibration))
        return b->units(calibration);
    return unitsPair_.units;
}

FunctionTable* UserScalar::functionTable(ICalibration*)
{
    return usesFunctionTable_ ? functionTable_.get() : nullptr;
}

bool UserScalar::isFractional(ICalibration* calibration)
{
    if (UserScalar* b = base(calibration))
        return b->isFractional(calibration);
    return fractional_;
}

// A Number of type None marks a value as not yet known; apply(), unapply() and optionInput() test
// for it.
void UserScalar::resetCaches()
{
    scaleInputCache_ = Number();
    shiftInputCache_ = Number();
    effectiveScale_ = Number();
    effectiveShift_ = Number();
}

// Null means an empty slot, not the end: a scalar without a base can still have options at 2 to 4.
// A caller counting up from 0 has to go on past nulls until the exception.
MetaObject* UserScalar::getDependency(int number, ICalibration* calibration)
{
    switch (number) {
    case 0:
        return nameOptionItem(calibration);
    case 1:
        return base(calibration);
    case 2:
        return scaleOptionItem();
    case 3:
        return shiftOptionItem();
    case 4:
        return baseSelectorItem();
    default:
        if (number < 0)
            return nullptr;
        throw std::out_of_range("UserScalar::getDependency");
    }
}

Number UserScalar::textToRaw(const String& text, const ElementIndexes&, bool* ok, ICalibration* calibration)
{
    // Text is read as a whole number only for an active, non-fractional scalar without a base. ok
    // reports the parsing alone; a failed parse is still converted.
    const bool floating = base(calibration) || !active_ || fractional_;
    const Number value
        = floating ? Number::parse(text, Number::Double, ok) : Number::parse(text, Number::S32, ok);
    if (!active_ && !base(calibration))
        return value;
    return unapply(value, calibration);
}

int UserScalar::decimalPlaces(ICalibration* calibration)
{
    if (UserScalar* b = base(calibration)) {
        const int d = b->decimalPlaces(calibration);
        // 0 is a valid answer, meaning whole numbers; a negative one falls back to the own format.
        if (d >= 0)
            return d;
    }
    if (formatter_)
        return static_cast<int>(formatter_->fractionDigits());
    return -1;
}

// Tries in turn the input cache, then fallback if there is no calibration at all, then missing if
// the index names no option, and last the option's engineering reading.
Number UserScalar::optionInput(std::int32_t option, const Number& cache, double missing,
    const Number& fallback, ICalibration* calibration)
{
    if (cache.type() != Number::None)
        return cache;
    ICalibration* used = calibrationOrCurrent(calibration);
    if (!used)
        return fallback;
    Option* item = qin() ? qin()->optionAt(option) : nullptr;
    if (!item)
        return Number::fromDouble(missing);
    return item->readEngineering({}, nullptr, used);
}

// Starts from the constants and replaces only a coefficient that has an option, so one may be
// computed while the other stays fixed. zeroScaleIsOne suits the conversions, as unapply() divides
// by the scale; coefficients() passes false and reports the zero.
void UserScalar::effectiveCoefficients(
    Number& scale, Number& shift, ICalibration* calibration, bool zeroScaleIsOne)
{
    scale = scale_;
    shift = shift_;
    if (scaleOption_ >= 0) {
        const Number a = optionInput(scaleOption_, scaleInputCache_, 1.0, defaultScaleInput_, calibration);
        // With factor 12, addend 2 and a = 4 this is 4 x 12 + 2 = 50 when multiplying and 12 / 4 +
        // 2 = 5 when dividing; a = 0 divides as 1 and gives 14.
        scale = (scaleMultiplies_ ? a * scaleFactor_
                                  : scaleFactor_ / (isZero(a) ? Number::fromSigned(1, Number::S32) : a))
            + scaleAddend_;
        if (zeroScaleIsOne && isZero(scale))
            scale = Number::fromSigned(1, Number::S32);
    }
    if (shiftOption_ >= 0) {
        const Number b = optionInput(shiftOption_, shiftInputCache_, 0.0, defaultShiftInput_, calibration);
        shift = (shiftMultiplies_ ? b * shiftFactor_
                                  : shiftFactor_ / (isZero(b) ? Number::fromSigned(1, Number::S32) : b))
            + shiftAddend_;
    }
}

Number UserScalar::apply(const Number& x, ICalibration* calibration)
{
    if (!active_)
        return x;
    // Has to run before the stored pair is tested, or coefficients from before an announced change
    // would be used.
    refreshCaches(calibration);
    Number y;
    if (hasOptions()) {
        if (effectiveScale_.type() == Number::None || effectiveShift_.type() == Number::None)
            effectiveCoefficients(effectiveScale_, effectiveShift_, calibration, true);
        y = x * effectiveScale_ + effectiveShift_;
    } else if (usesFunctionTable_ && functionTable_) {
        y = functionTable_->lookup(x);
    } else {
        y = x * scale_ + shift_;
    }
    if (UserScalar* b = base(calibration))
        y = b->apply(y, calibration);
    return y;
}

Number UserScalar::unapply(const Number& y, ICalibration* calibration)
{
    if (!active_)
        return y;
    if (usesFunctionTable_ && functionTable_)
        return functionTable_->inverseLookup(y);
    refreshCaches(calibration);
    Number value = y;
    // For 2x + 1 over 10x + 0.5, the base takes 70.5 back to 7 before the own line turns it into
    // 3.
    if (UserScalar* b = base(calibration))
        value = b->unapply(value, calibration);
    if (hasOptions()) {
        if (effectiveScale_.type() == Number::None || effectiveShift_.type() == Number::None)
            effectiveCoefficients(effectiveScale_, effectiveShift_, calibration, true);
        return (value - effectiveShift_) / effectiveScale_;
    }
    return (value - shift_) / scale_;
}

bool UserScalar::isIncreasing(ICalibration* calibration)
{
    Number scale = scale_;
    if (scaleOption_ >= 0) {
        const Number a = optionInput(scaleOption_, scaleInputCache_, 1.0, defaultScaleInput_, calibration);
        // An input of 0 is judged by factor plus addend, whether the option multiplies or divides.
        if (isZero(a)) {
            scale = scaleFactor_ + scaleAddend_;
        } else {
            Number shift;
            effectiveCoefficients(scale, shift, calibration, true);
        }
    }
    bool increasing = scale >= zero();
    // A falling base turns the direction over, so two falling lines in a row rise.
    if (UserScalar* b = base(calibration); b && !b->isIncreasing(calibration))
        increasing = !increasing;
    return increasing;
}

// The selector's entry text names the base. Where that leads nowhere, for want of a calibration,
// an enumeration or a scalar of that name, the stored index decides.
UserScalar* UserScalar::base(ICalibration* calibration)
{
    Qin* owner = qin();
    if (!owner)
        return nullptr;
    ICalibration* used = calibrationOrCurrent(calibration);
    if (baseSelector_ >= 0 && used) {
        if (Option* selector = owner->optionAt(baseSelector_)) {
            const Number value = selector->readRaw({}, nullptr, used);
            if (Enumeration* e = selector->enumeration(used)) {
                // An unchanged selector value skips the search by name. A search that found
                // nothing is repeated on the next call.
                const bool same = value.type() == lastBaseSelection_.type()
                    && value.payload() == lastBaseSelection_.payload();
                if (same && resolvedBase_)
                    return resolvedBase_;
                resolvedBase_ = owner->findUserScalar(e->entryText(e->findEntry(value)), false, true);
                lastBaseSelection_ = value;
                if (resolvedBase_)
                    return resolvedBase_;
            }
        }
    }
    return owner->userScalarAt(baseIndex_);
}

// Stores the index, walks the new chain and puts the old index back before throwing. A negative
// index means no base; without a Qin the index is stored unchecked. The walk goes through
// base(nullptr), so a selector counts with the scalar it names at present.
void UserScalar::setBase(std::int32_t index)
{
    const std::int32_t old = baseIndex_;
    baseIndex_ = index;
    if (index >= 0 && qin()) {
        UserScalar* current = qin()->userScalarAt(index);
        int links = 0;
        while (current) {
            if (current == this) {
                baseIndex_ = old;
                throw RecursiveUserScalarException();
            }
            current = current->base(nullptr);
            // Ends a walk caught in a loop that does not contain this scalar. It also caps the
            // length: 255 scalars after this one pass, 256 throw.
            if (++links == 256) {
                baseIndex_ = old;
                throw RecursiveUserScalarException();
            }
        }
    }
    markQinChanged();
}

void UserScalar::coefficients(Number& scale, Number& shift, ICalibration* calibration)
{
    Number s, o;
    effectiveCoefficients(s, o, calibration, false);
    if (UserScalar* b = base(calibration)) {
        Number bs, bo;
        b->coefficients(bs, bo, calibration);
        // (x * s + o) * bs + bo multiplies out to the pair in the else branch: 2 and 1 over 10 and
        // 0.5 give 20 and 10.5. A base scale of 0 would wipe out s, so s is kept and the shifts
        // are added.
        if (isZero(bs)) {
            scale = s;
            shift = o + bo;
        } else {
            scale = s * bs;
            shift = o * bs + bo;
        }
        return;
    }
    scale = s;
    shift = o;
}

void UserScalar::formatValue(String& out, const Number& value)
{
    if (formatter_)
        formatter_->format(out, value);
    else
        out = String(L"-");
}

Option* UserScalar::scaleOptionItem() const
{
    return qin() ? qin()->optionAt(scaleOption_) : nullptr;
}

Option* UserScalar::shiftOptionItem() const
{
    return qin() ? qin()->optionAt(shiftOption_) : nullptr;
}

Option* UserScalar::baseSelectorItem() const
{
    return qin() ? qin()->optionAt(baseSelector_) : nullptr;
}

Number UserScalar::scaleFactor() const
{
    return hasOptions() ? scaleFactor_ : Number();
}

Number UserScalar::scaleAddend() const
{
    return hasOptions() ? scaleAddend_ : Number();
}

Number UserScalar::shiftFactor() const
{
    return hasOptions() ? shiftFactor_ : Number();
}

Number UserScalar::shiftAddend() const
{
    return hasOptions() ? shiftAddend_ : Number();
}

void UserScalar::setUnits(const String& text)
{
    unitsPair_.units = text;
    markQinChanged();
}

void UserScalar::setFractional(bool fractional)
{
    fractional_ = fractional;
    markQinChanged();
}

void UserScalar::setScale(const Number& scale)
{
    scale_ = scale;
    markQinChanged();
}

void UserScalar::setShift(const Number& shift)
{
    shift_ = shift;
    markQinChanged();
}

void UserScalar::setActive()
{
    active_ = true;
    markQinChanged();
}

// use is separate from the table: a table can be kept while switched off, and use with a null
// table leaves the line in force.
void UserScalar::setFunctionTable(vork::RCPtr<FunctionTable> table, bool use)
{
    functionTable_ = std::move(table);
    usesFunctionTable_ = use;
}

void UserScalar::setScaleOption(
    std::int32_t option, const Number& factor, const Number& addend, bool multiplies)
{
    scaleOption_ = option;
    scaleFactor_ = factor;
    scaleAddend_ = addend;
    scaleMultiplies_ = multiplies;
}

void UserScalar::setShiftOption(
    std::int32_t option, const Number& factor, const Number& addend, bool multiplies)
{
    shiftOption_ = option;
    shiftFactor_ = factor;
    shiftAddend_ = addend;
    shiftMultiplies_ = multiplies;
}

void UserScalar::setDefaultInputs(const Number& scaleInput, const Number& shiftInput)
{
    defaultScaleInput_ = scaleInput;
    defaultShiftInput_ = shiftInput;
}

// Empty text removes the format, after which formatValue() writes a dash. hasOwnFormat_ tells
// copySettings() to build a pattern for the copy.
void UserScalar::setFormatText(const String& text)
{
    formatText_ = text;
    hasOwnFormat_ = !text.empty();
    formatter_ = hasOwnFormat_ ? std::make_unique<FormatPattern>(text) : nullptr;
}

// A non-empty input given here is used in place of the option's reading. The effective pair is
// emptied so that the next conversion is computed from the new inputs.
void UserScalar::setInputCaches(const Number& scaleInput, const Number& shiftInput)
{
    scaleInputCache_ = scaleInput;
    shiftInputCache_ = shiftInput;
    effectiveScale_ = Number();
    effectiveShift_ = Number();
}

// Covers this scalar and its successors through next_. Links moved onto an index already in use
// cannot be told apart afterwards, so a series of moves needs an order in which newIndex is free.
void UserScalar::replaceOption(std::int32_t oldIndex, std::int32_t newIndex)
{
    for (UserScalar* u = this; u; u = u->next_.get()) {
        u->replaceNameOption(oldIndex, newIndex);
        if (u->scaleOption_ == oldIndex)
            u->scaleOption_ = newIndex;
        if (u->shiftOption_ == oldIndex)
            u->shiftOption_ = newIndex;
        if (u->baseSelector_ == oldIndex)
            u->baseSelector_ = newIndex;
    }
}

// Writes the index directly, without the chain check of setBase(), so it does not throw while
// indexes are being moved. An oldIndex of -1 matches scalars without a base.
void UserScalar::replaceUserScalar(std::int32_t oldIndex, std::int32_t newIndex)
{
    for (UserScalar* u = this; u; u = u->next_.get())
        if (u->baseIndex_ == oldIndex)
            u->baseIndex_ = newIndex;
}

} // namespace vorkcom
