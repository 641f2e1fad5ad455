/*
 * Computes the breakpoints of a table axis and converts them between raw, engineering and text
 * form. The values come from another table when the axis is shared, from options, or from
 * constants stored in the axis itself. Most queries therefore ask sourceTable() first and pass the
 * whole call on when it gives a table; otherwise element 0 belongs to the offset and each other
 * element to the step. The flags decide whether the count, offset and step fields hold values or
 * option indexes, so they must be known before those fields are read, renumbered or serialized.
 */
#include "trelliq/ecu/axis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "trelliq/ecu/calibration_interface.h"
#include "trelliq/ecu/internal/visit.h"
#include "trelliq/ecu/qin.h"
#include "trelliq/ecu/tables.h"
#include "vork/base/format.h"
#include "vork/stream/archive.h"

namespace vorkcom {

using vork::Number;
using vork::String;

namespace {

// Compares type and bits, not numeric value: a 5 held as U8 and a 5 held as S32 count as
// different. The selector caches use this to tell whether an option has changed.
bool sameValue(const Number& a, const Number& b)
{
    return a.type() == b.type() && a.payload() == b.payload();
}

// The finite test is needed because an infinity equals its own truncation and would otherwise pass
// as whole.
bool isWhole(double x)
{
    return std::isfinite(x) && x == std::trunc(x);
}

// A whole number toward zero; floating values outside the signed 64-bit range give its minimum.
std::int64_t truncated(const Number& n)
{
    if (!n.isFloating())
        return static_cast<std::int64_t>(n.payload());
    const double x = n.toDouble();
    // Written as a negated range so that NaN, which fails both comparisons, also takes the early
    // return. The upper bound is exclusive because 2^63 does not fit the signed type, and casting
    // an out-of-range double is undefined.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

// The smallest integer type that holds both limits.
std::uint32_t smallestTypeFor(std::int64_t low, std::int64_t high)
{
    // One negative limit is enough to require a signed type, and the larger magnitude then picks
    // the width: limits of -5 and 200 give 200, which is over 127, so S16.
    if (low < 0 || high < 0) {
        // Adding one before negating keeps the lowest 64-bit value from overflowing; -(v + 1)
        // always fits, and the one is added back in unsigned arithmetic.
        const auto magnitude = [](std::int64_t v) {
            return v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
        };
        const std::uint64_t m = std::max(magnitude(low), magnitude(high));
        if (m <= 127)
            return Number::S8;
        if (m <= 32767)
            return Number::S16;
        if (m < (std::uint64_t(1) << 31))
            return Number::S32;
        return Number::S64;
    }
    // Neither limit is negative here, and only the upper one is examined, so callers pass the
    // limits in ascending order. An upper limit of 255 gives U8 and 256 gives U16.
    const auto top = static_cast<std::uint64_t>(high);
    if (top < 256)
        return Number::U8;
    if (top <= 65535)
        return Number::U16;
    if (top < (std::uint64_t(1) << 32))
        return Number::U32;
    return Number::U64;
}

// Going through the unsigned 32-bit type prevents sign extension: -1 is stored as
// 0x00000000FFFFFFFF, and indexOfBits() turns that back into -1.
std::uint64_t indexBits(std::int32_t index)
{
    return static_cast<std::uint32_t>(index);
}

// Looks only at the low 32 bits, so the result means something only while the field holds an
// option index and not the bits of a double.
std::int32_t indexOfBits(std::uint64_t bits)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

} // namespace

// The pattern is held by a unique pointer, so a copy gets a pattern of its own; a missing pattern
// stays missing.
FormaterMixin::FormaterMixin(const FormaterMixin& other)
    : format(other.format ? std::make_unique<FormatPattern>(*other.format) : nullptr)
{
}

FormaterMixin& FormaterMixin::operator=(const FormaterMixin& other)
{
    if (this != &other)
        format = other.format ? std::make_unique<FormatPattern>(*other.format) : nullptr;
    return *this;
}

FormaterMixin::~FormaterMixin() = default;

// Assignment copies nothing and empties the target's cache instead. The resolved pointers depend
// on the selectors and the Qin of the axis they were found for, so the target has to look them up
// again.
AxisLazyData& AxisLazyData::operator=(const AxisLazyData&)
{
    cachedName = vork::String();
    lastChannelSelection = vork::Number();
    resolvedChannel = nullptr;
    lastTableSelection = vork::Number();
    resolvedTable = nullptr;
    return *this;
}

// The Qin may be null. Lookups that go through it then yield null, and the axis falls back to its
// constants.
Axis::Axis(Qin* qin)
    : qin_(qin)
{
}

Axis::~Axis() = default;

std::uint64_t Axis::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<Axis, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> Axis::clone() const
{
    return std::make_unique<Axis>(*this);
}

// Gives the name without a calibration; a kind other than the two handled here yields an empty
// text.
String Axis::fieldText(int kind)
{
    if (kind == FieldName)
        return name(nullptr);
    if (kind == FieldStoredName)
        return storedName();
    return String();
}

// ---------------------------------------------------------------------------------------------
// Flags and options

bool Axis::countFromOption() const
{
    // Without NewStyle the flags are a plain code rather than a set of bits, and that older form
    // has no way to take the count from an option.
    return (flags & NewStyle) != 0 && (flags & CountFromOption) != 0;
}

bool Axis::offsetFromOption() const
{
    // In the older form the code 1 takes both offset and step from options at once; the new style
    // has a separate bit for each.
    return (flags & NewStyle) != 0 ? (flags & OffsetFromOption) != 0 : flags == 1;
}

bool Axis::stepFromOption() const
{
    return (flags & NewStyle) != 0 ? (flags & StepFromOption) != 0 : flags == 1;
}

bool Axis::isShared() const
{
    // The older code 2 means shared. It is compared as a whole number, so it excludes the code 1
    // for options.
    return (flags & NewStyle) != 0 ? (flags & SharedAxis) != 0 : flags == 2;
}

Option* Axis::countOption() const
{
    // The count field doubles as an option index when the flag is set, so reading it directly as a
    // number of points is wrong in that case; pointCount() makes the distinction.
    return countFromOption() && qin_ ? qin_->optionAt(static_cast<std::int32_t>(count)) : nullptr;
}

Option* Axis::offsetOption() const
{
    return offsetFromOption() && qin_ ? qin_->optionAt(indexOfBits(firstBreakpoint)) : nullptr;
}

Option* Axis::stepOption() const
{
    return stepFromOption() && qin_ ? qin_->optionAt(indexOfBits(breakpointStep)) : nullptr;
}

double Axis::firstBreakpointValue() const
{
    // The 64-bit field carries the bits of a double here. This reading is valid only while
    // offsetFromOption() is false; otherwise the same bits are an index.
    return std::bit_cast<double>(firstBreakpoint);
}

double Axis::breakpointStepValue() const
{
    return std::bit_cast<double>(breakpointStep);
}

void Axis::setFirstBreakpoint(double value)
{
    firstBreakpoint = std::bit_cast<std::uint64_t>(value);
}

void Axis::setBreakpointStep(double value)
{
    breakpointStep = std::bit_cast<std::uint64_t>(value);
}

// Stores the index but leaves the flags alone. The matching flag must be set as well, or the field
// is still read as the bits of a double.
void Axis::setOffsetOptionIndex(std::int32_t option)
{
    firstBreakpoint = indexBits(option);
}

void Axis::setStepOptionIndex(std::int32_t option)
{
    breakpointStep = indexBits(option);
}

// Keeps the text and the pattern built from it in step. The text is what serialize() stores, the
// pattern is what formatting uses, and an empty text leaves no pattern.
void Axis::setFormatText(const String& text)
{
    formatText_ = text;
    format = text.empty() ? nullptr : std::make_unique<FormatPattern>(text);
}

// An axis has one dimension, so only the first index counts, and an empty index list means element
// 0.
std::int32_t Axis::elementOf(const ElementIndexes& indexes) const
{
    return indexes.count > 0 ? indexes.at[0] : 0;
}

// Every element but the first shares the single step option. Changing element 3 therefore changes
// the step and moves all the other elements after the first.
Option* Axis::optionOfElement(std::int32_t i) const
{
    return i == 0 ? offsetOption() : stepOption();
}

UserScalar* Axis::userScalar(ICalibration*)
{
    return qin_ ? qin_->userScalarAt(userScalarIndex) : nullptr;
}

// An inactive scalar is reported as null, so callers need only one test to decide whether to
// scale.
UserScalar* Axis::activeScalar(ICalibration* calibration)
{
    UserScalar* scalar = userScalar(calibration);
    return scalar && scalar->isActive() ? scalar : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sources

MetaObject* Axis::indirectChannel(ICalibration* calibration)
{
    Option* option = qin_ ? qin_->optionAt(channelSelector) : nullptr;
    if (!option)
        return nullptr;
    const Number value = option->readRaw({}, nullptr, calibration);
    // The cached channel is reused only if it was found. A failed lookup leaves null, so the next
    // call tries again even though the selection is unchanged.
    if (sameValue(value, lastChannelSelection) && resolvedChannel)
        return resolvedChannel;
    // An enumeration selects by name: its current text is looked up among the channels. Any other
    // kind of option refers to the item itself.
    if (option->enumeration(calibration)) {
        String text;
        option->rawToText(text, value, {}, -1, calibration);
        resolvedChannel = qin_->findChannel(text, false, true);
    } else {
        resolvedChannel = option->referencedItem(calibration);
    }
    lastChannelSelection = value;
    return resolvedChannel;
}

Table* Axis::indirectTable(ICalibration* calibration)
{
    Option* option = qin_ ? qin_->optionAt(tableSelector) : nullptr;
    // Unlike the channel selector, a table can be selected only by the text of an enumeration;
    // other options give no table.
    if (!option || !option->enumeration(calibration))
        return nullptr;
    const Number value = option->readRaw({}, nullptr, calibration);
    if (sameValue(value, lastTableSelection) && resolvedTable)
        return resolvedTable;
    String text;
    option->rawToText(text, value, {}, -1, calibration);
    resolvedTable = qin_->findTable(text, false, true);
    lastTableSelection = value;
    return resolvedTable;
}

// A null result tells the callers to answer from the axis's own fields. It covers an axis that is
// not shared as well as a shared one whose table cannot be found.
Table* Axis::sourceTable(ICalibration* calibration)
{
    if (!isShared() || !qin_)
        return nullptr;
    // A selector takes precedence over the fixed index in the source field.
    if (tableSelector >= 0)
        return indirectTable(calibration);
    return qin_->tableAt(source);
}

MetaObject* Axis::axisChannel(ICalibration* calibration)
{
    if (!qin_)
        return nullptr;
    if (channelSelector >= 0)
        return indirectChannel(calibration);
    // The source field is a channel index for an ordinary axis but a table index for a shared one.
    // It must be replaced by the channel of that table's axis before the channel lookup.
    std::int32_t channel = source;
    if (isShared()) {
        Table* table = sourceTable(calibration);
        channel = table ? table->axis().axisChannelIndex(calibration) : -1;
    }
    return qin_->channelAt(channel);
}

std::int32_t Axis::axisChannelIndex(ICalibration* calibration)
{
    if (channelSelector < 0)
        return source;
    MetaObject* channel = indirectChannel(calibration);
    // Only a channel that is a parameter has an index to give; any other selected item is reported
    // as -1.
    return channel && channel->asParameter() ? channel->index() : -1;
}

MetaObject* Axis::channelOfAxis(int number, ICalibration* calibration)
{
    return number == 0 ? axisChannel(calibration) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Breakpoints

std::uint32_t Axis::pointCount(ICalibration* calibration)
{
    // The option is read in engineering units and a fractional result is cut toward zero, so 7.9
    // gives 7 points. An option that cannot be found gives an axis without points.
    if (countFromOption()) {
        Option* option = countOption();
        if (!option)
            return 0;
        const Number value = option->readEngineering({}, nullptr, calibration);
        if (value.isFloating())
            return static_cast<std::uint32_t>(truncated(value));
        return static_cast<std::uint32_t>(value.payload());
    }
    // A shared axis cannot have more points than the table's axis provides: a count of 16 against
    // 12 gives 12.
    if (Table* table = sourceTable(calibration))
        return std::min(count, table->axis().count);
    return count;
}

Number Axis::offsetValue(ICalibration* calibration)
{
    // The user scalar is not applied here. toEngineering() scales after adding this offset and
    // toRaw() removes the scaling before subtracting it, so scaling here too would apply it twice.
    if (Option* option = offsetOption())
        return option->readEngineering({}, nullptr, calibration);
    return Number::fromDouble(firstBreakpointValue());
}

// Computes offset + i * step: an offset of 500 and a step of 250 put element 3 at 1250. Only the
// stored constants pass through the user scalar here; option values are used as they are read.
Number Axis::breakpoint(std::int32_t i, ICalibration* calibration)
{
    UserScalar* scalar = activeScalar(calibration);
    Number offset;
    if (Option* option = offsetOption()) {
        offset = option->readEngineering({}, nullptr, calibration);
    } else {
        offset = Number::fromDouble(firstBreakpointValue());
        if (scalar)
            offset = scalar->apply(offset, calibration);
    }
    Number step;
    if (Option* option = stepOption()) {
        step = option->readEngineering({}, nullptr, calibration);
    } else {
        // A step field with all bits zero stands for a step of 1, which keeps the breakpoints of
        // an axis without a given step apart.
        step = Number::fromDouble(breakpointStep == 0 ? 1.0 : breakpointStepValue());
        // A step is a difference, so the scalar's constant part must cancel out. With a scalar of
        // 1.8x + 32, a step of 10 becomes 50 - 32 = 18, not 50.
        if (scalar)
            step = scalar->apply(step, calibration) - scalar->apply(Number::fromDouble(0.0), calibration);
    }
    return offset + (step * Number::fromSigned(i, Number::S32));
}

// ---------------------------------------------------------------------------------------------
// Values

Number Axis::readRaw(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->readRaw(indexes, status, calibration);
    const std::int32_t i = elementOf(indexes);
    // From element 1 on, the raw value is that of the step option, not of the breakpoint;
    // toEngineering() needs the element index to turn it into a position.
    if (Option* option = optionOfElement(i))
        return option->readRaw({}, status, calibration);
    // Without an option for the element, toRaw() reduces this to the element's index, so element 3
    // of a constant axis has the raw value 3.
    return toRaw(breakpoint(i, calibration), indexes, calibration);
}

Number Axis::readOriginalRaw(const ElementIndexes& indexes, ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->readOriginalRaw(indexes, calibration);
    return Number();
}

bool Axis::writeRaw(const Number& raw, const ElementIndexes& indexes, std::uint8_t flags, ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->writeRaw(raw, indexes, flags, calibration);
    // Constants cannot be written through this path: an element without an option returns false
    // and changes nothing.
    if (Option* option = optionOfElement(elementOf(indexes)))
        return option->writeRaw(raw, {}, flags, calibration);
    return false;
}

Number Axis::stepRaw(const Number& raw, int steps, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->stepRaw(raw, steps, indexes, calibration);
    if (Option* option = optionOfElement(elementOf(indexes)))
        return option->stepRaw(raw, steps, {}, calibration);
    return defaultStep(raw, steps);
}

Number Axis::toEngineering(const Number& raw, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->toEngineering(raw, indexes, calibration);
    const std::int32_t i = elementOf(indexes);
    Option* option = optionOfElement(i);
    // Constants leave nothing to convert, so the raw value is ignored and the breakpoint is
    // computed from the index alone.
    if (!option)
        return breakpoint(i, calibration);
    Number value = option->toEngineering(raw, {}, calibration);
    // The raw value was the step, so the position has to be built up: a step of 250 with an offset
    // of 500 gives 500 + 3 * 250 = 1250 for element 3.
    if (i != 0)
        value = offsetValue(calibration)
            + (Number::fromUnsigned(static_cast<std::uint32_t>(i), Number::U32) * value);
    if (UserScalar* scalar = activeScalar(calibration))
        value = scalar->apply(value, calibration);
    return value;
}

Number Axis::toRaw(const Number& value, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->toRaw(value, indexes, calibration);
    Number v = value;
    // The scaling is undone first because toEngineering() applies it last; the offset and step
    // below are in unscaled units.
    if (UserScalar* scalar = activeScalar(calibration))
        v = scalar->unapply(v, calibration);
    const std::int32_t i = elementOf(indexes);
    const std::uint32_t type = rawType(calibration);
    // Element 0 is handled apart from the rest, which also keeps the division by the index below
    // from dividing by zero. A constant offset has the raw value 0.
    if (i == 0) {
        Option* option = offsetOption();
        return option ? option->toRaw(v, {}, calibration) : Number::fromBits(type, 0);
    }
    Option* option = stepOption();
    // With a constant step the value plays no part and the index itself is the raw value, in the
    // type that rawType() reports.
    if (!option) {
        Number n = Number::fromSigned(i, Number::S32);
        n.convertTo(type);
        return n;
    }
    // Solves the position for the step: 1250 at element 3 with an offset of 500 gives 750 / 3 =
    // 250, which the option then converts.
    const Number step
        = (v - offsetValue(calibration)) / Number::fromUnsigned(static_cast<std::uint32_t>(i), Number::U32);
    return option->toRaw(step, {}, calibration);
}

void Axis::rawLimits(Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration)) {
        table->rawLimits(minimum, maximum, indexes, calibration);
        return;
    }
    const std::int32_t i = elementOf(indexes);
    if (Option* option = optionOfElement(i)) {
        option->rawLimits(minimum, maximum, {}, calibration);
        return;
    }
    // Nothing is written for element 0 with a constant offset, so the caller's numbers keep the
    // values they had.
    if (i == 0)
        return;
    // There is no step option at this point, so toRaw() returns the index for both limits: element
    // 3 has the raw range 3 to 3.
    Number low, high;
    engineeringLimits(&low, &high, indexes, calibration);
    if (minimum)
        *minimum = toRaw(low, indexes, calibration);
    if (maximum)
        *maximum = toRaw(high, indexes, calibration);
}

void Axis::engineeringLimits(
    Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration)) {
        table->engineeringLimits(minimum, maximum, indexes, calibration);
        return;
    }
    const std::int32_t i = elementOf(indexes);
    Option* offset = offsetOption();
    if (i == 0 && offset) {
        offset->engineeringLimits(minimum, maximum, {}, calibration);
        return;
    }
    if (Option* step = stepOption()) {
        step->engineeringLimits(minimum, maximum, {}, calibration);
        return;
    }
    // With constants the range is the same for each element. An offset of 500, a step of 250 and
    // 16 points give 500 to 4500, one step beyond the last breakpoint at 4250. Either output
    // pointer may be null.
    const double low = offsetValue(calibration).toDouble();
    const double high = low + static_cast<double>(pointCount(calibration)) * breakpointStepValue();
    if (minimum)
        *minimum = Number::fromDouble(low);
    if (maximum)
        *maximum = Number::fromDouble(high);
}

EcuDataRef Axis::elementAddress(const ElementIndexes& indexes, ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->elementAddress(indexes, calibration);
    return MetaObject::elementAddress(indexes, calibration);
}

// ---------------------------------------------------------------------------------------------
// Texts and other answers

void Axis::engineeringToText(
    String& out, const Number& value, const ElementIndexes& indexes, int decimals, ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration)) {
        table->engineeringToText(out, value, indexes, decimals, calibration);
        return;
    }
    // A scalar with a format of its own comes before the axis's pattern; a scalar without one
    // still leaves the choice to the code below.
    if (UserScalar* scalar = activeScalar(calibration); scalar && scalar->hasOwnFormat()) {
        scalar->formatValue(out, value);
        return;
    }
    if (format) {
        Number v = value;
        // For these two pattern modes a whole-numbered axis hands the pattern an integer instead
        // of a double. The type comes from the limits of element 0, so every element is formatted
        // in the same type: limits of 0 and 4500 give U16.
        if (!isFractional(calibration) && (format->patternMode() == 1 || format->patternMode() == 2)) {
            Number low, high;
            engineeringLimits(&low, &high, {}, calibration);
            v.convertTo(smallestTypeFor(truncated(low), truncated(high)));
        }
        format->format(out, v);
        return;
    }
    if (isFractional(calibration)) {
        // A decimals argument of -1 means that no fixed number of places is asked for and selects
        // the general notation.
        out = decimals == -1 ? String::number(value.toDouble(), 'g')
                             : String::number(value.toDouble(), 'f', decimals);
        return;
    }
    // Whole-numbered axes ignore the decimals argument. A double is converted first so that the
    // text has no fraction, while integers keep their type.
    Number v = value;
    if (v.isFloating())
        v.convertTo(Number::S64);
    out = String();
    v.toTextInBase(10, out);
}

void Axis::rawToText(
    String& out, const Number& raw, const ElementIndexes& indexes, int decimals, ICalibration* calibration)
{
    engineeringToText(out, toEngineering(raw, indexes, calibration), indexes, decimals, calibration);
}

Number Axis::textToRaw(const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->textToRaw(text, indexes, ok, calibration);
    bool good = false;
    // The text is read in the engineering type and then taken back to raw. If it cannot be parsed
    // the result is a default number, so callers need the ok flag to tell that from a real value;
    // the pointer may be null.
    const Number value = Number::parse(text, engineeringType(calibration), &good);
    if (ok)
        *ok = good;
    return good ? toRaw(value, indexes, calibration) : Number();
}

MetaObject* Axis::getDependency(int number, ICalibration* calibration)
{
    // The numbers are fixed slots, and a null between 0 and 6 is an unused slot rather than the
    // end: an axis without a user scalar can still have a count option at 2.
    switch (number) {
    case 0:
        return isShared() ? static_cast<MetaObject*>(sourceTable(calibration)) : axisChannel(calibration);
    case 1:
        return userScalar(calibration);
    case 2:
        return countOption();
    case 3:
        return offsetOption();
    case 4:
        return stepOption();
    case 5:
        return qin_ ? qin_->optionAt(channelSelector) : nullptr;
    case 6:
        return qin_ ? qin_->optionAt(tableSelector) : nullptr;
    default:
        return nullptr;
    }
}

bool Axis::isWritable(ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->isWritable(calibration);
    // One writable option is enough for the whole axis to count as writable, even if the elements
    // ruled by the other cannot be changed. An axis made of constants is not writable.
    if (Option* offset = offsetOption(); offset && offset->isWritable(calibration))
        return true;
    Option* step = stepOption();
    return step ? step->isWritable(calibration) : false;
}

String Axis::units(ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->units(calibration);
    // The channel's units take precedence over the axis's own, which serve only when no channel is
    // found.
    if (MetaObject* channel = axisChannel(calibration))
        return channel->units(calibration);
    return unitsPair.units;
}

std::uint32_t Axis::rawType(ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->rawType(calibration);
    // One type is reported for the entire axis: the offset option's if there is one, else the step
    // option's. S32 at the end suits the element indexes that stand in as raw values for
    // constants.
    if (Option* option = offsetOption())
        return option->rawType(calibration);
    if (Option* option = stepOption())
        return option->rawType(calibration);
    return Number::S32;
}

std::uint32_t Axis::engineeringType(ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->engineeringType(calibration);
    if (Option* option = offsetOption())
        return option->engineeringType(calibration);
    if (Option* option = stepOption())
        return option->engineeringType(calibration);
    return Number::Double;
}

bool Axis::isFractional(ICalibration* calibration)
{
    // The scalar is asked before the shared table here, while decimalPlaces() asks the table
    // first.
    if (UserScalar* scalar = activeScalar(calibration))
        return scalar->isFractional(calibration);
    if (Table* table = sourceTable(calibration))
        return table->isFractional(calibration);
    // One fractional part makes the axis fractional: an offset of 500 with a step of 0.5 does. An
    // option that is flagged but cannot be found counts as whole.
    const bool stepFraction = stepFromOption()
        ? (stepOption() && stepOption()->isFractional(calibration))
        : !isWhole(breakpointStepValue());
    const bool offsetFraction = offsetFromOption()
        ? (offsetOption() && offsetOption()->isFractional(calibration))
        : !isWhole(firstBreakpointValue());
    return stepFraction || offsetFraction;
}

int Axis::decimalPlaces(ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->decimalPlaces(calibration);
    if (UserScalar* scalar = activeScalar(calibration)) {
        const int places = scalar->decimalPlaces(calibration);
        // A negative answer means the scalar has no preference, and the search goes on with the
        // pattern and then the step.
        if (places >= 0)
            return places;
    }
    if (format)
        return static_cast<int>(format->fractionDigits());
    // The distance between the first two breakpoints already includes any scaling. Its absolute
    // value is used because a descending axis has a negative step.
    const double d = (breakpoint(1, calibration) - breakpoint(0, calibration)).toDouble();
    return stepDecimals(std::fabs(d));
}

void Axis::widestText(String& out, int decimals, ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration)) {
        table->widestText(out, decimals, calibration);
        return;
    }
    // Only the two ends are formatted, not the points between them. On an axis from -100 to 0 the
    // first text is the longer one and wins; on a tie the last stays.
    const std::uint32_t points = pointCount(calibration);
    // The test for zero keeps the unsigned subtraction from wrapping on an axis without points;
    // element 0 is used instead.
    const auto last = static_cast<std::int32_t>(points > 0 ? points - 1 : 0);
    engineeringToText(out, breakpoint(last, calibration), {}, decimals, calibration);
    String first;
    engineeringToText(first, breakpoint(0, calibration), {}, decimals, calibration);
    if (first.length() > out.length())
        out = first;
}

// Returns a reference to the cached text, which the next call on the same axis overwrites. A
// caller that needs the name for longer has to copy it.
const String& Axis::name(ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration)) {
        cachedName = table->name(calibration);
        if (MetaObject* channel = axisChannel(calibration)) {
            const String& channelName = channel->name(calibration);
            // The channel's name is appended after a colon only if it differs, so a table named
            // like its channel is not shown with the name twice.
            if (channelName != cachedName)
                cachedName = cachedName + String(L": ") + channelName;
        }
        return cachedName;
    }
    MetaObject* channel = axisChannel(calibration);
    cachedName = channel ? channel->name(calibration) : String();
    return cachedName;
}

bool Axis::isInRegion(ICalibration* calibration)
{
    if (Table* table = sourceTable(calibration))
        return table->isInRegion(calibration);
    Option* offset = offsetOption();
    Option* step = stepOption();
    return (offset && offset->isInRegion(calibration)) || (step && step->isInRegion(calibration));
}

// ---------------------------------------------------------------------------------------------
// Renumbering and the stored form

void Axis::replaceOption(std::int32_t oldIndex, std::int32_t newIndex)
{
    // The flags are tested first because the same fields may hold plain values. Without the test,
    // a constant count of 5 would change whenever option 5 is renumbered.
    if (countFromOption() && static_cast<std::int32_t>(count) == oldIndex)
        count = static_cast<std::uint32_t>(newIndex);
    if (offsetFromOption() && indexOfBits(firstBreakpoint) == oldIndex)
        firstBreakpoint = indexBits(newIndex);
    if (stepFromOption() && indexOfBits(breakpointStep) == oldIndex)
        breakpointStep = indexBits(newIndex);
    if (channelSelector == oldIndex)
        channelSelector = newIndex;
    if (tableSelector == oldIndex)
        tableSelector = newIndex;
}

void Axis::replaceTable(std::int32_t oldIndex, std::int32_t newIndex)
{
    // The source field is a table index only on a shared axis; replaceChannel() makes the opposite
    // test, so a given axis reacts to just one of the two renumberings.
    if (isShared() && source == oldIndex)
        source = newIndex;
}

void Axis::replaceChannel(std::int32_t oldIndex, std::int32_t newIndex)
{
    if (!isShared() && source == oldIndex)
        source = newIndex;
}

void Axis::replaceUserScalar(std::int32_t oldIndex, std::int32_t newIndex)
{
    if (userScalarIndex == oldIndex)
        userScalarIndex = newIndex;
}

void Axis::serialize(vork::Archive& archive, const String& itemName)
{
    const int format = archive.formatNumber();
    const bool loading = archive.isLoading();
    auto warn = [&](const char* text) {
        archive.reportError(vork::FormatArgs(L"%0: %1").arg(itemName).arg(vork::translate(text)).str());
    };
    // The flags have to come first: when loading, they decide whether the two breakpoint fields
    // that follow are read as indexes or as doubles.
    archive.exchange(flags);
    archive.exchange(count);
    // An option is stored as a 32-bit index and a constant as a double, so the two forms differ in
    // the stream. The exchange works on a local copy, which goes back into the field only when
    // loading.
    auto exchangeBreakpoint = [&](std::uint64_t& field, bool isOption) {
        if (isOption) {
            std::int32_t index = indexOfBits(field);
            archive.exchange(index);
            if (loading)
                field = indexBits(index);
        } else {
            double value = std::bit_cast<double>(field);
            archive.exchange(value);
            if (loading)
                field = std::bit_cast<std::uint64_t>(value);
        }
    };
    exchangeBreakpoint(firstBreakpoint, offsetFromOption());
    exchangeBreakpoint(breakpointStep, stepFromOption());
    archive.exchange(source);
    archive.exchange(userScalarIndex);
    // Older formats lack these fields, so they are reset before the version checks; otherwise an
    // axis loaded over an existing one would keep the earlier selectors, stride and format.
    if (loading) {
        channelSelector = -1;
        tableSelector = -1;
        stride = 0;
        setFormatText(String());
    }
    if (format >= formatOfVersion3(23))
        unitsPair.exchange(archive);
    if (format >= formatOfVersion3(27)) {
        archive.exchange(channelSelector);
        // Saving to an older format goes on without the selectors and only reports the loss.
        // Loading from one leaves them at the -1 set above.
        archive.exchange(tableSelector);
    } else if (!loading) {
        if (channelSelector >= 0)
            warn("Indirect axis channel options cannot be stored in Qin file versions < 3.27");
        if (tableSelector >= 0)
            warn("Indirect axis table options cannot be stored in Qin file versions < 3.27");
    }
    if (format >= formatOfVersion3(29)) {
        // The exchange uses a copy so that a loaded text goes through setFormatText(), which
        // rebuilds the pattern along with it.
        String text = formatText_;
        archive.exchange(text);
        if (loading)
            setFormatText(text);
    } else if (!loading && !formatText_.empty()) {
        warn("Axis formatter strings cannot be stored in Qin file versions < 3.29");
    }
    if (format >= formatOfVersion3(32))
        archive.exchange(stride);
    // Loading may have changed the selectors, so the resolved pointers must not survive. Clearing
    // them is enough to force a new lookup, since the cache is used only when its pointer is set,
    // even if the selection value is the same.
    resolvedChannel = nullptr;
    resolvedTable = nullptr;
}

} // namespace vorkcom
