// What a setup channel computes without a display: own values of inputs, converted values of outputs,
// alarm conditions and text selection, driving a value back down to its input, value ranges and texts.
#include "trelliq/setup/setup_channel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "trelliq/display/gps_receiver.h"
#include "trelliq/setup/can_layout.h"
#include "trelliq/setup/display_format.h"
#include "trelliq/setup/function_table.h"
#include "trelliq/setup/sensor_conversion.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup.h"
#include "vork/base/format.h"
#include "vork/value/bit_string_table.h"

namespace {

using Range = std::pair<vork::Variant, vork::Variant>;

// Source chains are meant to be free of cycles; a setup that holds one still ends: past this depth a
// value reads as none and a range as (none, none).
constexpr int maxDepth = 256;
// One counter per thread, shared by the guarded methods, so mixed recursion adds up. computeValue
// and sourceValue take a level each: from a fresh start, the 129th channel of a chain enters at
// level 257 and reads as none.
thread_local int depth = 0;

// Counts a level for as long as its scope lives, so early returns and exceptions restore the depth
// too.
struct DepthGuard
{
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
    bool tooDeep() const { return depth > maxDepth; }
};

// Invalid and null both mean that there is no value; the methods below use this before any
// conversion.
bool hasValue(const vork::Variant& v)
{
    return v.isValid() && !v.isNull();
}

// Numbers as numbers, booleans 0 or 1, text parsed (bad text throws), other kinds 0.
double asDouble(const vork::Variant& v)
{
    switch (v.type()) {
    case vork::Variant::Type::Bool:
    case vork::Variant::Type::Int32:
    case vork::Variant::Type::UInt32:
    case vork::Variant::Type::Int64:
    case vork::Variant::Type::UInt64:
    case vork::Variant::Type::Double:
    case vork::Variant::Type::Float:
    case vork::Variant::Type::String:
        return v.toDouble();
    default:
        return 0.0;
    }
}

bool isRealKind(const vork::Variant& v)
{
    return v.type() == vork::Variant::Type::Double || v.type() == vork::Variant::Type::Float;
}

// The integer an input stores for a value: a real number rounded to the nearest (a value driven
// down through a sensor's conversion lands a hair beside the integer it stands for), others as
// they convert.
std::int64_t nearestInteger(const vork::Variant& v)
{
    // Integers skip the way through double, which could not hold every 64-bit value exactly.
    if (!isRealKind(v))
        return v.toInt64();
    // For example, 2.9999999 becomes 3, where plain truncation would give 2. Halves go away from
    // zero, so -2.5 becomes -3.
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return v.toInt64();
    // Lies just below the largest 64-bit integer, about 9.223e18, so that rounding a huge number
    // can't overflow.
    constexpr double limit = 9.2e18;
    return static_cast<std::int64_t>(std::llround(std::clamp(d, -limit, limit)));
}

bool isIntegerKind(const vork::Variant& v)
{
    switch (v.type()) {
    case vork::Variant::Type::Bool:
    case vork::Variant::Type::Int32:
    case vork::Variant::Type::UInt32:
    case vork::Variant::Type::Int64:
    case vork::Variant::Type::UInt64:
        return true;
    default:
        return false;
    }
}

// Lets convertValue hand the value on in its own kind; going through toValue would turn an integer
// into a double.
bool isIdentity(const SensorConversion& c)
{
    return (c.selector == 0 || c.selector >= 10) && !c.reciprocal && c.multiplier == 1.0 && c.offset == 0.0
        && !c.lookupTable && !c.textTable;
}

// With NaN on either side only comparator 4 holds. An unknown comparator gives false.
bool compare(double v, double limit, int comparator)
{
    switch (comparator) {
    case 1: return v < limit;
    case 2: return v > limit;
    case 3: return v == limit;
    case 4: return std::isnan(v) || std::isnan(limit) || v != limit;
    case 5: return v <= limit;
    case 6: return v >= limit;
    default: return false;
    }
}

// Joins the result so far, r, with the next condition, c. Logic 3 is true if neither holds, 4 if
// exactly one does, and 5 inverts r without looking at c.
bool combine(bool r, bool c, int logic)
{
    switch (logic) {
    case 1: return r && c;
    case 2: return r || c;
    case 3: return !(r || c);
    case 4: return r != c;
    case 5: return !r;
    default: return false;
    }
}

SetupChannel* liveSetupChannel(const vork::GuardedPtr<Channel>& p)
{
    Channel* c = p.get();
    return c ? c->asSetupChannel() : nullptr;
}

} // namespace

// The value before this channel's own conversion. Without a live source it is the value stored in
// the channel by setValue, which is where a chain of sources ends.
vork::Variant SetupChannel::sourceValue(int index)
{
    DepthGuard guard;
    if (guard.tooDeep())
        return vork::Variant();
    if (SetupChannel* source = liveSetupChannel(getSource(index)))
        return source->computeValue();
    return value_;
}

// Walks up the source chain through sourceValue on each call and converts on the way back. Alarms
// and texts are decided by their own rows instead.
vork::Variant SetupChannel::computeValue()
{
    DepthGuard guard;
    if (guard.tooDeep())
        return vork::Variant();
    if (isAlarm()) {
        SetupItemPtr sensor = getSensor();
        if (!sensor || sensor->tid() != TID_ALARM)
            return vork::Variant();
        bool r = false;
        // Starting with false and "or" makes the first row's result stand as it is. Each row's
        // logic then joins the row after it, strictly left to right: A or B and C is read as (A or
        // B) and C. Logic 0 ends the list.
        int logic = 2;
        const int rows = sensor->childCount(TID_GROUP);
        for (int n = 1; n <= rows && n <= 64; ++n) {
            SetupItemPtr row = sensor->childAt(TID_GROUP, n - 1);
            const vork::Variant v = sourceValue(n);
            // One missing value leaves the whole alarm without a value instead of false. Rows
            // after the end of the list are not asked.
            if (!hasValue(v))
                return vork::Variant();
            const bool c = compare(asDouble(v), row->getValueT<double>(VID_DOUBLE, 0.0),
                row->getValueT<std::uint8_t>(VID_COMPARATOR, 1));
            r = combine(r, c, logic);
            logic = row->getValueT<std::uint8_t>(VID_LOGIC, 0);
            if (logic == 0)
                break;
        }
        return vork::Variant(r);
    }
    if (isText()) {
        SetupItemPtr sensor = getSensor();
        if (!sensor || sensor->tid() != TID_ERROR_STRING)
            return vork::Variant();
        const int rows = sensor->childCount(TID_GROUP);
        const int conditions = item_->childCount(TID_GROUP);
        // The first row whose condition is true supplies the text, so the order of rows is their
        // priority. Conditions are matched by VID_IDNUM, counted from 0, not by their position in
        // the channel.
        for (int i = 0; i < rows; ++i) {
            SetupItemPtr condition;
            for (int k = 0; k < conditions && !condition; ++k) {
                SetupItemPtr child = item_->childAt(TID_GROUP, k);
                if (child && child->getValueT<std::uint16_t>(VID_IDNUM, 0) == i)
                    condition = child;
            }
            if (!condition)
                continue;
            SetupItemPtr conditionItem = condition->getReference(68);
            SetupChannel* conditionChannel =
                conditionItem ? liveSetupChannel(getSetup().channelForItem(conditionItem.get())) : nullptr;
            if (!conditionChannel)
                continue;
            const vork::Variant c = conditionChannel->computeValue();
            // Unlike in an alarm, a condition without a value counts as not met, and the search
            // goes on.
            if (!hasValue(c) || !c.toBool())
                continue;
            SetupItemPtr row = sensor->childAt(TID_GROUP, i);
            vork::String text = row->getString(VID_VARSTR);
            SetupItemPtr valueItem = condition->getReference(1);
            if (SetupChannel* valueChannel =
                    valueItem ? liveSetupChannel(getSetup().channelForItem(valueItem.get())) : nullptr) {
                const std::size_t at = text.findFirstOf(vork::String("@"));
                if (at != vork::String::npos) {
                    DisplayFormat display(vork::toUtf8(row->getString(VID_FORMAT)), &getSetup());
                    const vork::Variant v = valueChannel->computeValue();
                    const vork::String shown = hasValue(v) ? display.formatToString(asDouble(v)) : vork::String();
                    // Replaces the first "@" only: "Temp @ C" with 85 shown becomes "Temp 85 C". A
                    // value channel without a value leaves nothing in its place; without a value
                    // channel the "@" stays.
                    text = text.mid(0, at) + shown + text.mid(at + 1);
                }
            }
            return vork::Variant(text);
        }
        return vork::Variant();
    }
    return convertValue(sourceValue(1));
}

// Applies the sensor to a raw value: first the bitmask, then the conversion. No value stays no
// value, and without a sensor the raw value passes unchanged.
vork::Variant SetupChannel::convertValue(const vork::Variant& raw)
{
    if (!hasValue(raw))
        return vork::Variant();
    SetupItemPtr sensor = getSensor();
    if (!sensor)
        return raw;
    vork::Variant value = raw;
    // A mask of 0 means none is set. With mask 0x0F, raw 0x5A gives 10, and the result is an
    // unsigned integer.
    if (const std::uint64_t mask = getBitmask(sensor.get()))
        value = vork::Variant(static_cast<std::uint64_t>(raw.toUInt64() & mask));
    const SensorConversion& c = conversion();
    if (isIdentity(c))
        return value;
    return vork::Variant(c.toValue(asDouble(value)));
}

// Drives a value down the source chain, undoing each sensor's conversion, until a channel without
// a live source stores it in value_. There computeValue finds it again. Alarms are computed from
// conditions and take no value.
void SetupChannel::setValue(const vork::Variant& value, std::uint64_t mask)
{
    DepthGuard guard;
    if (guard.tooDeep() || isAlarm())
        return;
    if (SetupChannel* source = liveSetupChannel(getSource(1))) {
        vork::Variant raw = value;
        if (SetupItemPtr sensor = getSensor()) {
            raw = vork::Variant(conversion().toRaw(asDouble(value)));
            // Masks met on the way down narrow each other: 0x0F above and 0x03 here leave 0x03.
            // The first one met is taken as it is.
            if (const std::uint64_t m = getBitmask(sensor.get()))
                mask = mask != 0 ? (mask & m) : m;
        }
        source->setValue(raw, mask);
        return;
    }
    // Changes the masked bits only, so several channels can share one input. Old 0xF0, mask 0x0F
    // and value 0x05 give 0xF5. A missing old value counts as 0.
    if (mask != 0) {
        const std::uint64_t old = hasValue(value_) ? value_.toUInt64() : 0;
        value_ = vork::Variant(static_cast<std::uint64_t>((old & ~mask) | (value.toUInt64() & mask)));
        return;
    }
    if (isGpsField()) {
        value_ = value;
        return;
    }
    // The stored data type decides the kind of value_, ahead of the item's type. Type 1 can't be
    // negative, so a real number below zero becomes 0; a type above 3 stores 0.
    if (const std::optional<std::uint8_t> type = dbcDataType()) {
        switch (*type) {
        case 0: value_ = vork::Variant(nearestInteger(value)); break;
        case 1:
            value_ = vork::Variant(isRealKind(value) ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, nearestInteger(value)))
                                                     : static_cast<std::uint64_t>(value.toUInt64()));
            break;
        case 2: value_ = vork::Variant(value.toFloat()); break;
        case 3: value_ = value; break;
        default: value_ = vork::Variant(static_cast<std::int32_t>(0)); break;
        }
        return;
    }
    switch (item_->tid()) {
    case TID_A2D:
        value_ = vork::Variant(nearestInteger(value));
        break;
    case TID_ZURUR_CAN_SOURCE:
        // Keeps the low 16 bits and reads them as signed: 40000 becomes -25536, which fits the
        // range that rawValueRange gives for this item.
        value_ = vork::Variant(static_cast<std::int32_t>(static_cast<std::int16_t>(nearestInteger(value) & 0xFFFF)));
        break;
    default:
        value_ = value;
        break;
    }
}

// Works out the range like a value: taken from the source and sent through this channel's
// conversion, down to rawValueRange at the input. A lookup table needs no source, as its smallest
// and largest outputs bound the result.
std::pair<vork::Variant, vork::Variant> SetupChannel::valueRange()
{
    DepthGuard guard;
    if (guard.tooDeep())
        return {};
    if (getFlags() & (ChannelAlarm | ChannelText | ChannelOnChange))
        return { vork::Variant(std::int32_t(0)), vork::Variant(std::int32_t(1)) };
    const SensorConversion& c = conversion();
    Range range;
    if (c.lookupTable) {
        range = { vork::Variant(c.lookupTable->minOutput().toDouble()),
            vork::Variant(c.lookupTable->maxOutput().toDouble()) };
    } else if (SetupChannel* source = liveSetupChannel(getSource(1))) {
        range = source->valueRange();
        // An unsigned range from 0 is reread as signed when the conversion is signed: 0 to 65535
        // gives g / 2 = 32767 and so -32768 to 32767. A range of 0 to 1 is left alone.
        const bool signedSource = c.isSigned && isIntegerKind(range.first) && range.first.toInt64() == 0
            && hasValue(range.second) && range.second.toUInt64() > 1;
        if (signedSource) {
            const std::uint64_t g = range.second.toUInt64();
            range = { vork::Variant(static_cast<std::int64_t>(-static_cast<std::int64_t>(g / 2) - 1)),
                vork::Variant(static_cast<std::int64_t>(g / 2)) };
        }
        range = { convertValue(range.first), convertValue(range.second) };
    } else {
        range = rawValueRange(*item_);
    }
    SetupItemPtr sensor = getSensor();
    // The limits can only narrow the range. With 0 to 100, a minimum of 10 gives 10, while a
    // minimum of -5 leaves 0; an absent limit defaults to the existing end.
    if (sensor && sensor->tid() == TID_LIMIT_FILTER) {
        const double lo = hasValue(range.first) ? asDouble(range.first) : 0.0;
        const double hi = hasValue(range.second) ? asDouble(range.second) : 0.0;
        range = { vork::Variant(std::max(lo, sensor->getValueT<double>(VID_MIN, lo))),
            vork::Variant(std::min(hi, sensor->getValueT<double>(VID_MAX, hi))) };
    }
    return range;
}

// The range an input item can deliver before any sensor. A pair without values means that no range
// is known.
std::pair<vork::Variant, vork::Variant> SetupChannel::rawValueRange(SetupItem& item)
{
    switch (item.tid()) {
    case TID_A2D:
        if (item.getValueT<std::uint16_t>(VID_IDNUM, 0) < 1000)
            return { vork::Variant(std::uint32_t(0)), vork::Variant(std::uint32_t(65535)) };
        return { vork::Variant(std::uint32_t(0)), vork::Variant(std::int32_t(1)) };
    case TID_UBLOX_GPS_SOURCE: {
        const GpsChannelRange r = gpsChannelRange(item.getValueT<std::uint16_t>(VID_IDNUM, 0xFFFF));
        if (!r.hasRange)
            return {};
        return { vork::Variant(r.min), vork::Variant(r.max) };
    }
    case TID_ZURUR_CAN_SOURCE:
        return { vork::Variant(std::int32_t(-32768)), vork::Variant(std::int32_t(32767)) };
    default:
        break;
    }
    // All other item types must be readable as a CAN signal, whose bit length and value type then
    // give the range.
    CanSignalDefinition definition;
    if (!readCanSignalDefinition(SetupItemAdaptor(&item), definition))
        return {};
    const unsigned n = definition.bitLength;
    // Handled before the types, so a one-bit signal is 0 to 1 even if signed, and the shifts below
    // get at least 2 bits.
    if (n < 2)
        return { vork::Variant(std::uint32_t(0)), vork::Variant(std::uint32_t(1)) };
    switch (definition.type) {
    case CanSignalDefinition::ValueType::SignedInteger: {
        const unsigned bits = std::min(n, 64u);
        // 8 bits give a top of 127 and a bottom of -128. At 64 bits the shift would overflow, so
        // the limit is used directly.
        const std::int64_t top = bits >= 64 ? std::numeric_limits<std::int64_t>::max()
                                            : (std::int64_t(1) << (bits - 1)) - 1;
        return { vork::Variant(static_cast<std::int64_t>(-top - 1)), vork::Variant(top) };
    }
    case CanSignalDefinition::ValueType::UnsignedInteger: {
        // 12 bits give 4095. Shifting by 64 or more is undefined, hence all ones from there on.
        const std::uint64_t top = n >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1;
        return { vork::Variant(std::int64_t(0)), vork::Variant(top) };
    }
    default:
        return { vork::Variant(-std::numeric_limits<double>::infinity()),
            vork::Variant(std::numeric_limits<double>::infinity()) };
    }
}

bool SetupChannel::hasValueRange()
{
    DepthGuard guard;
    if (guard.tooDeep())
        return false;
    // Asked before isInput, because a GPS field has a range only if its table entry says so.
    if (isGpsField())
        return gpsChannelRange(item_->getValueT<std::uint16_t>(VID_IDNUM, 0xFFFF)).hasRange;
    if (isInput())
        return !isDbcMultiplexor();
    if (isAlarm())
        return true;
    // Other channels have a range if their root source has one. A channel that is its own root
    // stops here instead of asking itself again.
    Channel* root = getRootSource().get();
    if (!root || root == this)
        return false;
    SetupChannel* rootChannel = root->asSetupChannel();
    return rootChannel && rootChannel->hasValueRange();
}

// Booleans and texts are shown directly; numbers go through the text table only if the sensor's
// output class is 2. A number missing from the table shows as empty text, whereas without a table
// it is shown as a number.
vork::String SetupChannel::formatValue(const vork::Variant& value)
{
    if (!hasValue(value))
        return vork::String();
    if (value.type() == vork::Variant::Type::Bool)
        return vork::translate(value.toBool() ? "On" : "Off");
    if (const vork::String* text = value.string())
        return *text;
    SetupItemPtr sensor = getSensor();
    if (sensor && sensorTypeInfoOf(sensor.get()).outputClass == 2) {
        if (const vork::BitStringTable* table = textTable()) {
            const vork::String* text = table->textFor(value.toUInt64());
            return text ? *text : vork::String();
        }
    }
    return value.toString();
}

// The pointer is borrowed from the conversion, which keeps the table; it is null if there is none.
const vork::BitStringTable* SetupChannel::textTable()
{
    return conversion().textTable.get();
}

bool SetupChannel::isDbcMultiplexor()
{
    // The presence of either value counts, not its content.
    return item_->hasValue(VID_CAN_DBC_MULTIPLEXOR) || item_->hasValue(VID_PROTECTED_CAN_DBC_MULTIPLEXOR);
}

// The plain value is tried before the protected one. An empty result makes setValue go by the
// item's type.
std::optional<std::uint8_t> SetupChannel::dbcDataType()
{
    std::uint8_t type = 0;
    if (item_->getValueTP<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, &type)
        || item_->getValueTP<std::uint8_t>(VID_PROTECTED_CAN_DBC_DATA_TYPE, &type))
        return type;
    return std::nullopt;
}
