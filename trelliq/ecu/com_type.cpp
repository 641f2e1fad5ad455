/*
 * Converts values of calibration items between raw and engineering form, and builds texts, limits
 * and steps on top of those conversions. toEngineering and toRaw are the entry points: they use a
 * bound routine for the item's own calibration and the general versions for another one. The
 * formatting, parsing, limit and stepping methods go through them, with enumerations, user
 * scalars, single bits and address values treated as special cases. Bound routines and cached
 * limits depend on the settings, so resetCaches or dropConversionRoutines has to follow a change
 * of these. Option and Parameter add their own formatting, map link and caches.
 */
#include "trelliq/ecu/com_type.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "trelliq/ecu/calibration_interface.h"
#include "trelliq/ecu/com_code_resolver.h"
#include "trelliq/ecu/internal/visit.h"
#include "trelliq/ecu/qin.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/hex.h"
#include "vork/stream/archive.h"

namespace vorkcom {

using vork::Number;
using vork::String;

namespace {

const Number& zero()
{
    static const Number value = Number::fromSigned(0, Number::S32);
    return value;
}

// Type None marks "no value". The conversions pass it through unchanged, and formatValue shows it
// as an error text.
bool isEmpty(const Number& n)
{
    return n.type() == Number::None;
}

std::uint32_t widthOfType(std::uint32_t type)
{
    return Number::widthOf(type);
}

// The com code held in a raw value of a 2-, 3- or 4-byte item.
EcuComCode comCodeOf(const Number& raw, std::uint32_t width)
{
    const auto bits = static_cast<std::uint32_t>(raw.payload());
    switch (width) {
    case 2:
        return EcuComCode::fromPacked16(static_cast<std::uint16_t>(bits));
    case 3:
        return EcuComCode::fromPacked24(bits);
    case 4:
        return EcuComCode::fromPacked32(bits);
    default:
        // An item of another width gives the empty code, which is not special and covers no bytes.
        return EcuComCode {};
    }
}

bool locationsOverlap(const EcuDataRef& a, const EcuDataRef& b)
{
    if (a.addressExtension != b.addressExtension || a.byteCount == 0 || b.byteCount == 0
        || a.address == kNoAddress || b.address == kNoAddress)
        return false;
    // Both ends are inclusive, so neighbours do not overlap: 4 bytes at 0x100 end at 0x103 and
    // miss an item at 0x104. Zero counts have to be ruled out above, because the -1 would put the
    // end before the start.
    return a.address + a.byteCount - 1 >= b.address && b.address + b.byteCount - 1 >= a.address;
}

// A whole number of the type, or the fallback when x lies outside the type's range.
Number rawOrFallback(double x, std::uint32_t type, const Number& fallback)
{
    // The range test is written in the negative so that NaN, which fails both comparisons, also
    // takes the fallback.
    if (!(x >= Number::minimumOf(type).toDouble() && x <= Number::maximumOf(type).toDouble()))
        return fallback;
    Number n = Number::fromDouble(x);
    n.convertTo(type);
    return n;
}

String decimalOf(Number value)
{
    // A floating value is rounded before it becomes a 64-bit integer, as the conversion works on a
    // whole number then. The parameter is a copy, so the caller's number stays as it was.
    if (value.isFloating()) {
        roundNumber(value);
        value.convertTo(Number::S64);
    }
    String out;
    value.toTextInBase(10, out);
    return out;
}

} // namespace

ComType::ComType(Qin* qin, const String& name)
    : EcuObject(qin, name)
{
}

// The format pattern is owned through a unique pointer and therefore copied as an object of its
// own. The user scalar override, the two cached item pointers and the bound routines are left out,
// so a copy has to look up its links and bind again.
ComType::ComType(const ComType& other)
    : EcuObject(other)
    , formatter_(other.formatter_ ? std::make_unique<FormatPattern>(*other.formatter_) : nullptr)
    , unitsPair_(other.unitsPair_)
    , gain_(other.gain_)
    , offsetValue_(other.offsetValue_)
    , divisor_(other.divisor_)
    , gainAsDouble_(other.gainAsDouble_)
    , offsetAsDouble_(other.offsetAsDouble_)
    , isBitField_(other.isBitField_)
    , showFraction_(other.showFraction_)
    , radix_(other.radix_)
    , functionTable_(other.functionTable_)
    , displayMaximum_(other.displayMaximum_)
    , displayMinimum_(other.displayMinimum_)
    , hasUserScalar_(other.hasUserScalar_)
    , userScalarIndex_(other.userScalarIndex_)
    , enumerationIndex_(other.enumerationIndex_)
    , reciprocal_(other.reciprocal_)
    , isAddressValue_(other.isAddressValue_)
    , hasFormat_(other.hasFormat_)
    , formatText_(other.formatText_)
    , flagByte_(other.flagByte_)
    , minimumCache_(other.minimumCache_)
    , maximumCache_(other.maximumCache_)
    , limitsCache_(other.limitsCache_)
{
}

ComType& ComType::operator=(const ComType& other)
{
    if (this == &other)
        return *this;
    EcuObject::operator=(other);
    formatter_ = other.formatter_ ? std::make_unique<FormatPattern>(*other.formatter_) : nullptr;
    // These pointers were found for the previous settings. Clearing them makes userScalar and
    // referencedItem search again; an override set on this item is lost as well.
    referencedItemCache_ = nullptr;
    userScalarOverride_ = nullptr;
    userScalarCache_ = nullptr;
    unitsPair_ = other.unitsPair_;
    gain_ = other.gain_;
    offsetValue_ = other.offsetValue_;
    divisor_ = other.divisor_;
    gainAsDouble_ = other.gainAsDouble_;
    offsetAsDouble_ = other.offsetAsDouble_;
    isBitField_ = other.isBitField_;
    showFraction_ = other.showFraction_;
    radix_ = other.radix_;
    functionTable_ = other.functionTable_;
    displayMaximum_ = other.displayMaximum_;
    displayMinimum_ = other.displayMinimum_;
    hasUserScalar_ = other.hasUserScalar_;
    userScalarIndex_ = other.userScalarIndex_;
    enumerationIndex_ = other.enumerationIndex_;
    reciprocal_ = other.reciprocal_;
    isAddressValue_ = other.isAddressValue_;
    hasFormat_ = other.hasFormat_;
    formatText_ = other.formatText_;
    flagByte_ = other.flagByte_;
    minimumCache_ = other.minimumCache_;
    maximumCache_ = other.maximumCache_;
    limitsCache_ = other.limitsCache_;
    // The routines were bound for the scaling that has just been replaced, so the next conversion
    // must bind anew.
    dropConversionRoutines();
    return *this;
}

ComType::~ComType() = default;

std::uint64_t ComType::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<ComType, EcuObject, QinItem, MetaObject>(visitor, *this);
}

// ---------------------------------------------------------------------------------------------
// Conversions

UserScalar* ComType::userScalar(ICalibration*)
{
    // An override wins over the cache, and the cache over a lookup by index in the Qin. A failed
    // lookup leaves the cache null, so it is tried again on the next call.
    if (userScalarOverride_)
        return userScalarOverride_;
    if (!userScalarCache_ && qin())
        userScalarCache_ = qin()->userScalarAt(userScalarIndex_);
    return userScalarCache_;
}

UserScalar* ComType::activeUserScalar(ICalibration* calibration)
{
    UserScalar* scalar = userScalar(calibration);
    // An inactive scalar counts as no scalar at all, so callers need just the null test.
    return scalar && scalar->isActive() ? scalar : nullptr;
}

Enumeration* ComType::enumeration(ICalibration* calibration)
{
    return EcuObject::enumeration(calibration);
}

Number ComType::maskedToWidth(const Number& value)
{
    const std::uint32_t width = dataRef().byteCount;
    // Widths of 8 and more return early because shifting a 64-bit one by 64 is undefined. For a
    // 1-byte item the mask is 0xFF, which turns 0x1FF into 0xFF; a width of 0 leaves no bits.
    if (value.isFloating() || width >= 8)
        return value;
    return Number::fromBits(value.type(), value.payload() & ((std::uint64_t(1) << (8 * width)) - 1));
}

void ComType::checkBindingStamp(ICalibration* used)
{
    Qin* owner = used ? used->qin() : nullptr;
    // The stamp is the Qin's change counter as last seen here. When it has moved on, the bound
    // routines may rest on outdated items and are dropped; without a calibration or Qin there is
    // nothing to compare.
    if (!owner || owner->changeCounter() == bindingStamp_)
        return;
    dropConversionRoutines();
    bindingStamp_ = owner->changeCounter();
}

Number ComType::toEngineering(const Number& raw, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (isEmpty(raw))
        return raw;
    Number r = raw;
    // Bringing the value to the raw type first gives the bound and the general path the same
    // input.
    r.convertTo(rawType(calibration));
    ICalibration* owner = currentCalibration();
    ICalibration* used = calibration ? calibration : owner;
    // The stamp has to be checked before isBound is asked. The other way round, the check could
    // drop a routine that was about to be called.
    checkBindingStamp(used);
    // Routines are bound for the item's own calibration only; a different one takes the general
    // path, which looks up its settings on each call.
    if (owner && used == owner) {
        if (!toEngineeringRoutine_.isBound())
            bindConversionRoutines(owner);
        return toEngineeringRoutine_.routine(*this, r, indexes, owner);
    }
    return generalToEngineering(r, indexes, used);
}

// Picks one scaling in a fixed order: axis channel, function table, reciprocal, linear, then
// divisor alone. The user scalar is applied to that result and rounding comes last. generalToRaw
// undoes these steps in reverse, so a change here needs its counterpart there.
Number ComType::generalToEngineering(const Number& raw, const ElementIndexes&, ICalibration* calibration)
{
    if (isEmpty(raw))
        return raw;
    Number r = raw;
    r.convertTo(rawType(calibration));
    if (enumeration(calibration) && !isSigned())
        r = maskedToWidth(r);
    Number result;
    if (usesAxisChannelScaling(calibration)) {
        if (MetaObject* channel = channelOfAxis(0, calibration)) {
            const auto own = static_cast<int>(widthOfType(rawType(calibration)));
            const auto theirs = static_cast<int>(widthOfType(channel->rawType(calibration)));
            // Widths are aligned at the high end. A 1-byte raw value scaled by a 2-byte channel is
            // shifted left by 8 bits, and a 2-byte value for a 1-byte channel is shifted right by
            // 8.
            if (!r.isFloating() && theirs > own)
                r = r.shiftLeft(8 * (theirs - own));
            else if (!r.isFloating() && own > theirs)
                r = r.shiftRight(8 * (own - theirs));
            result = channel->toEngineering(r, {}, calibration);
        }
    } else if (FunctionTable* table = functionTable(calibration)) {
        result = table->lookup(r);
    } else if (reciprocal_) {
        // Reciprocal scaling is gain / (raw + offset): gain 100, offset 5 and raw 15 give 100 / 20
        // = 5. If the sum is zero, the result stays without a value instead of dividing.
        const Number d = r + offsetValue_;
        if (d != zero())
            result = gain_ / d;
    } else if (gain_.toDouble() != 1.0 || offsetValue_.payload() != 0) {
        // Gain comes first, then divisor, then offset: gain 2, divisor 4, offset 1 and raw 10 give
        // 20, 5 and 6. A divisor of 0 means that none is set.
        Number t = gain_ * r;
        if (divisor_.payload() != 0)
            t = t / divisor_;
        result = t + offsetValue_;
    } else {
        result = divisor_.payload() != 0 ? r / divisor_ : r;
    }
    if (UserScalar* scalar = activeUserScalar(calibration))
        result = scalar->apply(result, calibration);
    // Items shown without a fraction get whole engineering values, so neighbouring raw values can
    // convert to the same number. stepEngineering has to allow for that.
    if (!isFractional(calibration) && result.isFloating())
        roundNumber(result);
    return result;
}

// Takes the same two paths as toEngineering. The value is not brought to the raw type beforehand,
// because it is still in engineering units and could lose its fraction before the scaling is
// undone.
Number ComType::toRaw(const Number& value, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (isEmpty(value))
        return value;
    ICalibration* owner = currentCalibration();
    ICalibration* used = calibration ? calibration : owner;
    checkBindingStamp(used);
    if (used == owner) {
        if (!toRawRoutine_.isBound())
            bindConversionRoutines(owner);
        return toRawRoutine_.routine(*this, value, indexes, owner);
    }
    return generalToRaw(value, indexes, used);
}

Number ComType::generalToRaw(const Number& value, const ElementIndexes&, ICalibration* calibration)
{
    if (isEmpty(value))
        return value;
    Number v = value;
    // The scalar was applied last on the way to engineering units, so it is removed first.
    if (UserScalar* scalar = activeUserScalar(calibration))
        v = scalar->unapply(v, calibration);
    const std::uint32_t type = rawType(calibration);
    Number t;
    if (usesAxisChannelScaling(calibration)) {
        MetaObject* channel = channelOfAxis(0, calibration);
        if (!channel) {
            // Without a channel the raw value is 0 in the item's type, whereas the opposite
            // direction gives no value in that case.
            t = Number::fromBits(type, 0);
        } else {
            t = channel->toRaw(v, {}, calibration);
            const auto own = static_cast<int>(widthOfType(type));
            const auto theirs = static_cast<int>(widthOfType(channel->rawType(calibration)));
            // Reverses the alignment of generalToEngineering: a wider channel's raw value is
            // shifted down to the item's width and a narrower one's is shifted up.
            if (!t.isFloating() && theirs > own)
                t = t.shiftRight(8 * (theirs - own));
            else if (!t.isFloating() && own > theirs)
                t = t.shiftLeft(8 * (own - theirs));
        }
    } else if (FunctionTable* table = functionTable(calibration)) {
        t = table->inverseLookup(v);
    } else if (reciprocal_) {
        // An engineering value of zero has no finite raw counterpart here, so t stays empty and is
        // returned as such below. Otherwise gain 100, offset 5 and value 5 give 100 / 5 - 5 = 15.
        if (v != zero())
            t = (gain_ / v) - offsetValue_;
    } else if (gain_.toDouble() != 1.0) {
        // The offset must go before the divisor and gain are undone: with gain 2, divisor 4 and
        // offset 1, the value 6 becomes 5, 20 and then 10.
        t = v - offsetValue_;
        if (divisor_.payload() != 0)
            t = t * divisor_;
        t = t / gain_;
    } else {
        t = v;
        if (offsetValue_.payload() != 0)
            t = t - offsetValue_;
        if (divisor_.payload() != 0)
            t = t * divisor_;
    }
    if (isEmpty(t))
        return t;
    // Types without bit 0x40 are stored as whole numbers. For an unsigned item a negative result
    // becomes 0 before rounding, and clampRaw then sees the rounded number.
    if ((type & 0x40) == 0) {
        if (!isSigned() && t < zero())
            t = Number::fromUnsigned(0, Number::U32);
        roundNumber(t);
    }
    return signExtend(clampRaw(t));
}

// ---------------------------------------------------------------------------------------------
// Enumeration values

Number ComType::enumerationLookupValue(
    Enumeration* e, const Number& raw, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (!e)
        throw vork::InternalException("Invalid enumeration pointer");
    // With the switch on, entries are looked up by the raw value itself, brought to the type of
    // the first entry if that is floating. Otherwise the key is the engineering value.
    if (qinSwitch()) {
        Number v = raw;
        if (!e->entries.empty() && e->entries.front().low.isFloating())
            v.convertTo(e->entries.front().low.type());
        return v;
    }
    return toEngineering(raw, indexes, calibration);
}

Number ComType::enumerationEntryToRaw(
    Enumeration* e, const Number& value, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (!e)
        throw vork::InternalException("invalid enumeration pointer");
    // Has to mirror enumerationLookupValue: with the switch on, the entry value is already raw and
    // needs just rounding and the raw type, without any scaling.
    if (qinSwitch()) {
        Number v = value;
        if (v.isFloating() && !showFraction_)
            roundNumber(v);
        v.convertTo(rawType(calibration));
        return v;
    }
    // An unsigned item keeps only the bits that fit its width, as generalToEngineering does for
    // enumerations.
    return toRaw(isSigned() ? value : maskedToWidth(value), indexes, calibration);
}

// ---------------------------------------------------------------------------------------------
// Texts

void ComType::formatDouble(String& out, double x, int decimals)
{
    // A count of -1 means "not specified" and gives two decimals.
    out = String::number(x, 'f', decimals == -1 ? 2 : decimals);
}

void ComType::formatEngineering(
    String& out, const Number& raw, int decimals, const ElementIndexes& indexes, ICalibration* calibration)
{
    const Number value = toEngineering(raw, indexes, calibration);
    // The item's own format applies only when the caller names no number of decimals. A whole
    // number is written without any, whatever count was passed.
    if (decimals == -1 && formatter_) {
        formatter_->format(out, value);
        return;
    }
    if (!value.isFloating())
        out = decimalOf(value);
    else
        formatDouble(out, value.toDouble(), decimals);
}

void ComType::formatValue(String& out, const Number& engineering, const Number& raw, int decimals,
    const ElementIndexes& indexes, ICalibration* calibration)
{
    if (isEmpty(engineering)) {
        out = vork::translate("Error");
        return;
    }
    // An active scalar's own format goes first, then the item's format. With neither, the scalar
    // decides whether a fraction is shown, and the item's radix and ON/OFF texts play no part.
    if (UserScalar* scalar = activeUserScalar(calibration)) {
        if (scalar->hasOwnFormat())
            scalar->formatValue(out, engineering);
        else if (formatter_)
            formatter_->format(out, engineering);
        else if (scalar->isFractional(calibration))
            formatEngineering(out, raw, decimals, indexes, calibration);
        else
            out = decimalOf(engineering);
        return;
    }
    if (formatter_) {
        formatter_->format(out, engineering);
        return;
    }
    if (isFractional(calibration)) {
        formatEngineering(out, raw, decimals, indexes, calibration);
        return;
    }
    if (isSingleBit(calibration)) {
        // A negative gain turns the meaning of the bit round: with gain -1, raw 1 reads OFF and
        // raw 0 reads ON.
        const bool on = (raw.payload() != 0) != (gain_ < zero());
        out = vork::translate(on ? "ON" : "OFF");
        return;
    }
    const std::uint32_t type = rawType(calibration);
    // Radix 0 is decimal, 1 hexadecimal and 2 binary; any other number gives the error text.
    switch (radix_) {
    case 0:
        out = decimalOf(engineering);
        return;
    case 1:
    case 2: {
        Number v = engineering;
        // For types without bit 0x40 the byte width itself serves as the target type number, with
        // U64 standing in for a width of 0.
        if ((type & 0x40) == 0)
            v.convertTo(widthOfType(type) ? widthOfType(type) : Number::U64);
        out = String();
        v.toTextInBase(radix_ == 1 ? 16 : 2, out);
        return;
    }
    default:
        out = vork::translate("Error");
        return;
    }
}

void ComType::rawToText(
    String& out, const Number& raw, const ElementIndexes& indexes, int decimals, ICalibration* calibration)
{
    if (Enumeration* e = enumeration(calibration)) {
        out = e->entryText(e->findEntry(enumerationLookupValue(e, raw, indexes, calibration)));
        return;
    }
    // An address value is shown as the name of the item it points to. Zero reads "Empty", a
    // special code appears in hexadecimal, and a code that touches no item falls through to the
    // ordinary number text.
    if (isAddressValue_ && !isEmpty(raw)) {
        if (raw.payload() == 0) {
            out = vork::translate("Empty");
            return;
        }
        const EcuComCode code = comCodeOf(raw, widthOfType(rawType(calibration)));
        if (code.isSpecial()) {
            out = String();
            raw.toTextInBase(16, out);
            return;
        }
        if (Qin* owner = qin()) {
            ComCodeResolution resolution = resolveComCode(code, *owner);
            if (!resolution.entries.empty()) {
                // Several items may share the bytes. The one remembered by referencedItem goes to
                // the front so that the text names the same item.
                moveToFront(resolution, referencedItemCache_);
                const auto& [item, pack] = resolution.entries.front();
                out = item->name(calibration);
                // A code that covers part of the item gets the bytes added: a 1-byte code on the
                // lowest byte of a 2-byte item ends in " [LSB]".
                if (!isComplete(pack))
                    out += String(L" [") + bytePackText(pack) + String(L"]");
                return;
            }
        }
    }
    formatValue(out, toEngineering(raw, indexes, calibration), raw, decimals, indexes, calibration);
}

void ComType::engineeringToText(
    String& out, const Number& value, const ElementIndexes& indexes, int decimals, ICalibration* calibration)
{
    // The text of these values depends on the raw number, so the value is converted back first. An
    // empty value takes the same way and ends as an error text, unless an enumeration answers.
    if (enumeration(calibration) || isAddressValue_ || isEmpty(value)) {
        rawToText(out, toRaw(value, indexes, calibration), indexes, decimals, calibration);
        return;
    }
    UserScalar* scalar = activeUserScalar(calibration);
    if (scalar && scalar->hasOwnFormat()) {
        scalar->formatValue(out, value);
    } else if (formatter_) {
        formatter_->format(out, value);
    } else if (scalar && !scalar->isFractional(calibration)) {
        out = decimalOf(value);
    } else if (!scalar && !isFractional(calibration)) {
        // Going back through the raw value lets the item's radix and ON/OFF texts apply, which a
        // plain decimal text would skip.
        rawToText(out, toRaw(value, indexes, calibration), indexes, decimals, calibration);
    } else {
        formatDouble(out, value.toDouble(), decimals);
    }
}

Number ComType::textToRaw(
    const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration)
{
    const std::uint32_t type = rawType(calibration);
    if (Enumeration* e = enumeration(calibration)) {
        const Number value = e->textToRaw(text, {}, ok, calibration);
        return enumerationEntryToRaw(e, value, indexes, calibration);
    }
    if (isSingleBit(calibration)) {
        if (ok)
            *ok = true;
        // Single bits accept every text and report success. "off" in any case, or a start of N, n
        // or 0, clears the bit; other texts set it, so "No" gives 0 and "yes" gives all ones in
        // the raw type.
        const bool off = text.CmpNoCase(vork::translate("off")) == 0 || text.startsWith(L"N")
            || text.startsWith(L"n") || text.startsWith(L"0");
        return off ? Number::fromBits(type, 0) : Number::fromUnsigned(~std::uint64_t(0), type);
    }
    if (isAddressValue_ && qin()) {
        // A channel name is turned into the packed code of its location, in the form that fits the
        // item's width. fromDataRef throws for a byte count that no size code holds. Text that
        // names no channel is read as a number below.
        if (Parameter* channel = qin()->findChannel(text, false, true)) {
            const EcuComCode code = EcuComCode::fromDataRef(channel->dataRef());
            const std::uint32_t width = widthOfType(type);
            const std::uint32_t packed = width == 2 ? code.toPacked16()
                : width == 3                        ? code.toPacked24()
                                                    : code.toPacked32();
            if (ok)
                *ok = true;
            return Number::fromBits(type, packed);
        }
    }
    const int radix = vork::detectRadix(text);
    if (radix == 2 || radix == 16) {
        // On a decimal item, a hexadecimal or binary literal is taken as the raw value. On an item
        // shown in hexadecimal or binary the text stands for an engineering value, as formatValue
        // writes it, and must be converted.
        if (radix_ == 0)
            return Number::parse(text, type, ok);
        bool good = false;
        const Number literal = Number::parse(text, Number::U64, &good);
        if (ok)
            *ok = good;
        return good ? toRaw(literal, indexes, calibration) : Number();
    }
    bool good = false;
    const Number value = Number::parse(text, engineeringType(calibration), &good);
    if (ok)
        *ok = good;
    // Text that cannot be parsed gives an empty number, so a caller that passes no ok flag can
    // still tell.
    return good ? toRaw(value, indexes, calibration) : Number();
}

// ---------------------------------------------------------------------------------------------
// Limits

Number ComType::reciprocalLimit(bool upper, const ElementIndexes& indexes, ICalibration* calibration)
{
    const std::uint32_t type = rawType(calibration);
    const double offset = offsetValue_.toDouble();
    // The largest values of gain / (raw + offset) lie beside the raw value that makes the sum
    // zero, not at the ends of the type. With a whole offset that raw value exists and must be
    // stepped over: gain 100 and offset -3 put the upper limit at raw 4, which gives 100 / 1.
    const bool whole = offset == std::floor(offset);
    const double gain = gain_.toDouble();
    const Number rawMaximum = Number::maximumOf(type);
    Number raw;
    if (!upper) {
        if (gain < 0) {
            const Number fallback = isSigned() ? Number::fromSigned(-1, type) : rawMaximum;
            raw = rawOrFallback(whole ? 1 - offset : -std::floor(offset), type, fallback);
        } else {
            // With a positive gain, the lowest value needs a negative sum. An unsigned byte with
            // offset 0 would need raw -1, which is out of range, so raw 255 is used and gain 100
            // gives 100 / 255.
            raw = rawOrFallback(std::floor(-offset) - (whole ? 1 : 0), type, rawMaximum);
        }
    } else if (gain > 0) {
        raw = rawOrFallback(-std::floor(offset) + (whole ? 1 : 0), type, Number::fromSigned(1, type));
    } else {
        raw = rawOrFallback(-std::floor(offset) - (whole ? 1 : 0), type, rawMaximum);
    }
    return toEngineering(raw, indexes, calibration);
}

// Derives a limit from the first source that applies: enumeration entries, table outputs, the
// masked raw range, the reciprocal case, a fixed range for floating types, or the ends of the raw
// type. The indexes matter where the conversion differs between elements.
Number ComType::typeLimit(bool upper, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (Enumeration* e = enumeration(calibration)) {
        Number value;
        if (upper)
            e->maximum(value, calibration);
        else
            e->minimum(value, calibration);
        return toEngineering(enumerationEntryToRaw(e, value, indexes, calibration), indexes, calibration);
    }
    if (FunctionTable* table = functionTable(calibration)) {
        // The table already holds engineering outputs, so only the user scalar is still to be
        // applied.
        Number value = upper ? table->maximumOutput() : table->minimumOutput();
        if (UserScalar* scalar = activeUserScalar(calibration))
            value = scalar->apply(value, calibration);
        return value;
    }
    if (bitMask() != 0) {
        Number low, high;
        rawLimits(&low, &high, indexes, calibration);
        return toEngineering(upper ? high : low, indexes, calibration);
    }
    const std::uint32_t type = rawType(calibration);
    if (reciprocal_)
        return reciprocalLimit(upper, indexes, calibration);
    // Floating raw types get a fixed limit of 1e10 either way, returned without scaling.
    if (type == Number::Double)
        return Number::fromDouble(upper ? 1e10 : -1e10);
    if (type == Number::Float)
        return Number::fromFloat(upper ? 1e10f : -1e10f);
    // A falling conversion swaps the raw ends. For an unsigned byte with gain -1, the upper limit
    // comes from raw 0 and the lower one from raw 255. A divisor of 0 counts as positive, and a
    // falling user scalar turns the direction once more.
    bool increasing = (gain_ >= zero() && divisor_ >= zero()) || (gain_ < zero() && divisor_ < zero());
    if (UserScalar* scalar = activeUserScalar(calibration); scalar && !scalar->isIncreasing(calibration))
        increasing = !increasing;
    const Number raw = upper == increasing ? Number::maximumOf(type) : Number::minimumOf(type);
    return toEngineering(raw, indexes, calibration);
}

namespace {

// Calls visit for every element index of up to three dimensions, the last dimension innermost.
void forEachElement(MetaObject& item, std::uint32_t dimensions, ICalibration* calibration,
    const std::function<void(const ElementIndexes&)>& visit)
{
    // With zero dimensions, visit runs once with no index. If an axis is null or has no points it
    // does not run at all, so callers must be ready for a result that was not written. Axes of 2
    // and 3 points are visited as (0,0), (0,1), (0,2), (1,0) and so on.
    ElementIndexes indexes;
    indexes.count = std::min<std::uint32_t>(dimensions, 3);
    std::function<void(std::uint32_t)> walk = [&](std::uint32_t k) {
        if (k == indexes.count) {
            visit(indexes);
            return;
        }
        MetaObject* a = item.axis(static_cast<int>(k), calibration);
        const std::uint32_t points = a ? a->pointCount(calibration) : 0;
        for (std::uint32_t i = 0; i < points; ++i) {
            indexes.at[k] = static_cast<std::int32_t>(i);
            walk(k + 1);
        }
    };
    walk(0);
}

} // namespace

void greatestOverElements(ComType& item, Number& out, std::uint32_t dimensions, ICalibration* calibration)
{
    bool first = true;
    forEachElement(item, dimensions, calibration, [&](const ElementIndexes& indexes) {
        const Number value = item.typeLimit(true, indexes, calibration);
        // The first element is taken without a comparison, so the content out had before the scan
        // cannot influence the result.
        if (first || !(out > value))
            out = value;
        first = false;
    });
}

void leastOverElements(ComType& item, Number& out, std::uint32_t dimensions, ICalibration* calibration)
{
    bool first = true;
    forEachElement(item, dimensions, calibration, [&](const ElementIndexes& indexes) {
        const Number value = item.typeLimit(false, indexes, calibration);
        if (first || !(out < value))
            out = value;
        first = false;
    });
}

void spanOverElements(ComType& item, const Number& rawLow, const Number& rawHigh, Number& least,
    Number& greatest, std::uint32_t dimensions, ICalibration* calibration)
{
    bool first = true;
    forEachElement(item, dimensions, calibration, [&](const ElementIndexes& indexes) {
        Number a = item.toEngineering(rawLow, indexes, calibration);
        Number b = item.toEngineering(rawHigh, indexes, calibration);
        // A falling conversion returns the ends in reverse order, and its direction may differ
        // from element to element, so each pair is sorted before it is merged.
        if (a > b)
            std::swap(a, b);
        if (first) {
            least = a;
            greatest = b;
            first = false;
            return;
        }
        if (a < least)
            least = a;
        if (b > greatest)
            greatest = b;
    });
}

// A filled cache answers at once. Otherwise the elements are scanned only if an active user scalar
// reports that type limits are not enough and the item has dimensions; in the other cases one type
// limit holds for the whole item. minimum works the same way.
void ComType::maximum(Number& out, ICalibration* calibration)
{
    if (!isEmpty(maximumCache_)) {
        out = maximumCache_;
        return;
    }
    const std::uint32_t dimensions = dimensionCount(calibration);
    if (!usesTypeLimits(calibration) && dimensions > 0) {
        // Emptied first, because the scan leaves out untouched when an axis has no points.
        out = Number();
        greatestOverElements(*this, out, dimensions, calibration);
        return;
    }
    out = typeLimit(true, {}, calibration);
}

void ComType::minimum(Number& out, ICalibration* calibration)
{
    if (!isEmpty(minimumCache_)) {
        out = minimumCache_;
        return;
    }
    const std::uint32_t dimensions = dimensionCount(calibration);
    if (!usesTypeLimits(calibration) && dimensions > 0) {
        out = Number();
        leastOverElements(*this, out, dimensions, calibration);
        return;
    }
    out = typeLimit(false, {}, calibration);
}

void ComType::engineeringLimits(
    Number* low, Number* high, const ElementIndexes& indexes, ICalibration* calibration)
{
    // Passing false forces a fresh calculation, which also renews the stored display limits.
    engineeringLimits(low, high, indexes, calibration, false);
}

void ComType::engineeringLimits(
    Number* low, Number* high, const ElementIndexes& indexes, ICalibration* calibration, bool useCache)
{
    // Limits of a single element are calculated on each call; they neither read nor replace the
    // stored display limits.
    if (indexes.count > 0 && dimensionCount(calibration) > 0) {
        if (low)
            *low = typeLimit(false, indexes, calibration);
        if (high)
            *high = typeLimit(true, indexes, calibration);
        return;
    }
    if (useCache) {
        if (low)
            *low = displayMinimum_;
        if (high)
            *high = displayMaximum_;
        return;
    }
    Number a, b;
    minimum(a, calibration);
    maximum(b, calibration);
    // Stored even if the caller passed null for one of the outputs, so that a later call with
    // useCache finds a matching pair.
    displayMinimum_ = a;
    displayMaximum_ = b;
    if (low)
        *low = a;
    if (high)
        *high = b;
}

void ComType::viewLimits(Number* low, Number* high, ICalibration* calibration)
{
    const Number& viewLow = viewMinimum();
    const Number& viewHigh = viewMaximum();
    // Compares type and bits rather than numeric value, so the same number in another type also
    // causes a new calculation.
    auto same
        = [](const Number& a, const Number& b) { return a.type() == b.type() && a.payload() == b.payload(); };
    if (!(limitsCache_.valid && same(limitsCache_.viewMinimum, viewLow)
            && same(limitsCache_.viewMaximum, viewHigh))) {
        Number rawLow, rawHigh;
        rawLimits(&rawLow, &rawHigh, {}, calibration);
        // The view range is in raw units and can only narrow the raw limits: 0 to 255 with a view
        // of 10 to 300 becomes 10 to 255.
        if (hasViewRange()) {
            if (viewLow > rawLow)
                rawLow = viewLow;
            if (viewHigh < rawHigh)
                rawHigh = viewHigh;
        }
        const std::uint32_t dimensions = dimensionCount(calibration);
        if (dimensions == 0 || usesTypeLimits(calibration)) {
            limitsCache_.minimum = toEngineering(rawLow, {}, calibration);
            limitsCache_.maximum = toEngineering(rawHigh, {}, calibration);
        } else {
            spanOverElements(
                *this, rawLow, rawHigh, limitsCache_.minimum, limitsCache_.maximum, dimensions, calibration);
        }
        // The view range is kept with the result as its key; a change of it is noticed on the next
        // call, while other changes need resetCaches.
        limitsCache_.viewMinimum = viewLow;
        limitsCache_.viewMaximum = viewHigh;
        limitsCache_.valid = true;
    }
    if (low)
        *low = limitsCache_.minimum;
    if (high)
        *high = limitsCache_.maximum;
}

// ---------------------------------------------------------------------------------------------
// Other answers

MetaObject* ComType::getDependency(int number, ICalibration* calibration)
{
    switch (number) {
    case 0:
        return nameOptionItem(calibration);
    case 1:
        return userScalar(calibration);
    case 2:
        return enumeration(calibration);
    default:
        // Negative numbers give null, and numbers past the last dependency throw. Parameter
        // continues the numbering at 3, so a new case here would collide with it.
        if (number < 0)
            return nullptr;
        throw std::out_of_range("ComType::getDependency");
    }
}

// Passing null lifts the override: the cache becomes null too, and userScalar goes back to the
// index. Limits and routines were based on the former scalar and are reset.
void ComType::setUserScalarOverride(UserScalar* scalar)
{
    userScalarOverride_ = scalar;
    userScalarCache_ = scalar;
    resetCaches();
}

String ComType::units(ICalibration* calibration)
{
    if (UserScalar* scalar = activeUserScalar(calibration))
        return scalar->units(calibration);
    return unitsPair_.units;
}

int ComType::decimalPlaces(ICalibration* calibration)
{
    if (formatter_)
        return static_cast<int>(formatter_->fractionDigits());
    if (isSingleBit(calibration))
        return 0;
    return defaultDecimalPlaces(calibration);
}

void ComType::widestText(String& out, int decimals, ICalibration* calibration)
{
    if (Enumeration* e = enumeration(calibration)) {
        out = String();
        e->widestEntryText(out);
        return;
    }
    if (isSingleBit(calibration)) {
        // OFF is the longer of the two texts a single bit can show.
        out = vork::translate("OFF");
        return;
    }
    Number high;
    maximum(high, calibration);
    if (formatter_) {
        formatter_->format(out, high);
        return;
    }
    Number low;
    minimum(low, calibration);
    String lowText;
    engineeringToText(out, high, {}, decimals, calibration);
    engineeringToText(lowText, low, {}, decimals, calibration);
    // A negative lower limit can need more room than the upper one: -40 is longer than 99. On
    // equal length the upper text stays.
    if (lowText.length() > out.length())
        out = lowText;
}

bool ComType::usesTypeLimits(ICalibration* calibration)
{
    if (UserScalar* scalar = activeUserScalar(calibration))
        return scalar->usesTypeLimits(calibration);
    return true;
}

bool ComType::isFractional(ICalibration* calibration)
{
    // Enumerations are decided first, so a scalar or the item's own setting cannot give them a
    // fraction. The answer also controls the rounding in generalToEngineering.
    if (enumeration(calibration))
        return false;
    if (UserScalar* scalar = activeUserScalar(calibration))
        return scalar->isFractional(calibration);
    return showFraction_;
}

MetaObject* ComType::referencedItem(ICalibration* calibration)
{
    const Number raw = readRaw({}, nullptr, calibration);
    const EcuComCode code = comCodeOf(raw, widthOfType(rawType(calibration)));
    // A special code names no memory, so the remembered item is forgotten as well.
    if (code.isSpecial()) {
        referencedItemCache_ = nullptr;
        return nullptr;
    }
    if (referencedItemCache_) {
        EcuObject* cached = referencedItemCache_->asEcuObject();
        // The remembered item is kept as long as it overlaps the code, even if another channel
        // lies exactly there. This keeps the answer steady where items share bytes; only then is
        // the Qin asked again.
        if (cached && locationsOverlap(cached->locationAndSize(), code.toDataRef()))
            return referencedItemCache_;
    }
    referencedItemCache_ = qin() ? qin()->channelForComCode(code) : nullptr;
    return referencedItemCache_;
}

void ComType::stepEngineering(
    Number& out, const Number& value, int steps, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (steps == 0) {
        out = value;
        return;
    }
    if (Enumeration* e = enumeration(calibration)) {
        const Number raw = toRaw(value, indexes, calibration);
        // Steps count entries, not values, and stop at the first and last one: position 2 of 4
        // entries plus 5 steps gives position 3. The sum is formed in 64 bits so that a large step
        // cannot overflow.
        const std::int32_t position = e->findEntry(enumerationLookupValue(e, raw, indexes, calibration));
        const std::int64_t target
            = std::clamp<std::int64_t>(std::int64_t(position) + steps, 0, std::max(0, e->entryCount() - 1));
        const Number entry = e->entryValue(static_cast<std::int32_t>(target));
        out = toEngineering(enumerationEntryToRaw(e, entry, indexes, calibration), indexes, calibration);
        return;
    }
    if (isSingleBit(calibration)) {
        // A single bit just toggles, whatever the direction or number of steps.
        out = Number::fromUnsigned(value.payload() == 0 ? 1 : 0, Number::U8);
        return;
    }
    // Fractional and masked items step directly in raw units, with stepRaw choosing the next raw
    // value.
    if (bitMask() != 0 || isFractional(calibration)) {
        out = toEngineering(
            stepRaw(toRaw(value, indexes, calibration), steps, indexes, calibration), indexes, calibration);
        return;
    }
    // Whole engineering values can repeat over several raw values, so the raw value moves by one
    // until enough different results have been counted. With gain 0.25, one step up from raw 4
    // takes up to four moves.
    Number rawLow, rawHigh;
    rawLimits(&rawLow, &rawHigh, indexes, calibration);
    Number raw = toRaw(value, indexes, calibration);
    Number last = value;
    const Number unit = Number::fromSigned(steps > 0 ? 1 : -1, Number::S32);
    const int wanted = steps > 0 ? steps : -steps;
    int counted = 0;
    for (int moves = 0; counted < wanted; ++moves) {
        // At the end of the raw range the engineering limit is the answer, even if fewer steps
        // than wanted were counted.
        if (steps > 0 && raw >= rawHigh) {
            engineeringLimits(nullptr, &out, indexes, calibration);
            return;
        }
        if (steps < 0 && raw <= rawLow) {
            engineeringLimits(&out, nullptr, indexes, calibration);
            return;
        }
        // Ends the walk for a scaling that hardly changes; out then gets the last different value
        // found.
        if (moves >= 65535)
            break;
        raw = raw + unit;
        const Number converted = toEngineering(raw, indexes, calibration);
        if (converted != last) {
            last = converted;
            ++counted;
        }
    }
    out = last;
}

std::uint32_t ComType::userScalarCoefficients(Number* scale, Number* shift)
{
    // Without a scalar the coefficients stay at 1 and 0, which change nothing. The scalar's active
    // state is not asked for here, and the return value is the type of the scale.
    UserScalar* scalar = hasUserScalar_ ? userScalar(nullptr) : nullptr;
    Number s = Number::fromUnsigned(1, Number::U32);
    Number o = Number::fromUnsigned(0, Number::U32);
    if (scalar)
        scalar->coefficients(s, o, nullptr);
    if (scale)
        *scale = s;
    if (shift)
        *shift = o;
    return s.type();
}

int ComType::resolutionDecimals(double x)
{
    // Gives two digits beyond the first one of x: 0.5 gives 3 decimals and 0.01 gives 4. The small
    // addend keeps a zero away from the logarithm, so 0 ends at the upper bound of 6, while 1000
    // ends at the lower bound of 1.
    const double d = std::trunc(2 - std::floor(std::log10(std::fabs(x + 1e-7))));
    // NaN has to be caught before the clamp, since converting it to int is undefined.
    if (std::isnan(d))
        return 2;
    return static_cast<int>(std::clamp(d, 1.0, 6.0));
}

void ComType::resolution(
    Number& out, const Number& raw, const ElementIndexes& indexes, ICalibration* calibration)
{
    const Number e0 = toEngineering(raw, indexes, calibration);
    const Number down = toEngineering(stepRaw(raw, -1, indexes, calibration), indexes, calibration);
    const Number up = toEngineering(stepRaw(raw, 1, indexes, calibration), indexes, calibration);
    // When one neighbour converts to the same value, as rounding can cause, the other side gives
    // the distance; otherwise the smaller difference counts. A falling conversion makes the
    // differences negative, which resolutionDecimals evens out by taking the absolute value.
    if (e0 == down) {
        out = up - e0;
    } else if (e0 == up) {
        out = e0 - down;
    } else {
        const Number below = e0 - down;
        const Number above = up - e0;
        out = above < below ? above : below;
    }
}

// Needed after a change that affects conversion or limits. The stored display limits are not
// touched, and the bound routines go too because they depend on the same settings.
void ComType::resetCaches()
{
    minimumCache_ = Number();
    maximumCache_ = Number();
    limitsCache_.valid = false;
    dropConversionRoutines();
}

void ComType::updateLinks()
{
    dropConversionRoutines();
}

std::int32_t ComType::replaceUserScalar(std::int32_t oldIndex, std::int32_t newIndex)
{
    // Cleared even when the index stays the same, so the scalar is looked up again in the Qin. The
    // return value is the former index, whether or not it was replaced.
    userScalarCache_ = nullptr;
    const std::int32_t previous = userScalarIndex_;
    if (userScalarIndex_ == oldIndex)
        setUserScalarIndex(newIndex);
    return previous;
}

std::int32_t ComType::replaceEnumeration(std::int32_t oldIndex, std::int32_t newIndex)
{
    const std::int32_t previous = enumerationIndex_;
    if (enumerationIndex_ == oldIndex)
        enumerationIndex_ = static_cast<std::int16_t>(newIndex);
    return previous;
}

void ComType::setUserScalarIndex(std::int32_t index)
{
    // Negative indexes are all stored as -1, and hasUserScalar_ must agree with that. The index is
    // narrowed to 16 bits, so it has to stay within 32767.
    userScalarIndex_ = static_cast<std::int16_t>(index < 0 ? -1 : index);
    hasUserScalar_ = userScalarIndex_ >= 0;
    userScalarCache_ = nullptr;
    dropConversionRoutines();
}

void ComType::setEnumerationIndex(std::int32_t index)
{
    if (index >= 0) {
        enumerationIndex_ = static_cast<std::int16_t>(index);
        // An item with an enumeration has no user scalar, so choosing one removes the other. A
        // negative index clears the enumeration alone and does not bring the scalar back.
        setUserScalarIndex(-1);
    } else {
        enumerationIndex_ = -1;
    }
    dropConversionRoutines();
}

void ComType::setGain(const Number& gain)
{
    gain_ = gain;
    // The double is a second copy of the gain and has to change together with it; setOffset does
    // the same for the offset.
    gainAsDouble_ = gain.toDouble();
}

void ComType::setOffset(const Number& offset)
{
    offsetValue_ = offset;
    offsetAsDouble_ = offset.toDouble();
}

void ComType::setFormatText(const String& text)
{
    formatText_ = text;
    // The text, the flag and the pattern change together; an empty text removes the pattern, which
    // sends formatting back to the radix and fraction rules.
    hasFormat_ = !text.empty();
    formatter_ = hasFormat_ ? std::make_unique<FormatPattern>(text) : nullptr;
}

void ComType::finishLoading()
{
    // A bit mask of 0 means that no mask is set, so the effective mask lets all 64 bits through.
    setEffectiveMask(bitMask() != 0 ? bitMask() : ~std::uint64_t(0));
    gainAsDouble_ = gain_.toDouble();
    offsetAsDouble_ = offsetValue_.toDouble();
    isBitField_ = bitMask() != 0;
    if (radix_ > 3)
        radix_ = 0;
    const std::int32_t scalar = userScalarIndex_;
    const std::int32_t enumerationIndex = enumerationIndex_;
    // The scalar is set before the enumeration, so if both indexes are present the enumeration
    // wins and clears the scalar.
    setUserScalarIndex(scalar);
    setEnumerationIndex(enumerationIndex);
    setFormatText(formatText_);
    resetCaches();
    Number high, low;
    maximum(high, nullptr);
    minimum(low, nullptr);
    // A reversed or unordered result leaves the stored display limits alone where the comparison
    // says so. Each new limit drags the other along if needed, so the pair stays in order between
    // the two assignments.
    if (!(high < low)) {
        displayMaximum_ = high;
        if (displayMinimum_ > displayMaximum_)
            displayMinimum_ = displayMaximum_;
    }
    if (!(low > high)) {
        displayMinimum_ = low;
        if (displayMaximum_ < displayMinimum_)
            displayMaximum_ = displayMinimum_;
    }
    // Calculating the limits may have bound routines, so they are dropped again and the first real
    // use starts from a clean state.
    resetCaches();
}

// One sequence of calls serves both reading and writing, so the order of the exchanges is the
// stored format. Derived members such as the double copies are not stored; finishLoading rebuilds
// them.
void ComType::serialize(vork::Archive& archive)
{
    const bool loading = archive.isLoading();
    EcuObject::serialize(archive);
    unitsPair_.exchange(archive);
    gain_.exchangeBinary(archive);
    offsetValue_.exchangeBinary(archive);
    divisor_.exchangeBinary(archive);
    archive.exchange(showFraction_);
    archive.exchange(radix_);
    // The mask is reached through accessors, so it passes through a local variable and is written
    // back only when loading.
    std::uint64_t mask = bitMask();
    archive.exchange(mask);
    if (loading)
        setBitMask(mask);
    displayMinimum_.exchangeBinary(archive);
    displayMinimum_.exchangeBinary(archive);
    archive.exchange(userScalarIndex_);
    archive.exchange(reciprocal_);
    archive.exchange(enumerationIndex_);
    archive.exchange(formatText_);
    archive.exchange(isAddressValue_);
    // A byte ahead of the table tells the reader whether one follows. When loading, an empty table
    // must exist before its contents can be read into it.
    std::uint8_t hasTable = functionTable_ ? 1 : 0;
    archive.exchange(hasTable);
    if (loading)
        functionTable_
            = hasTable ? vork::RCPtr<FunctionTable>(new FunctionTable) : vork::RCPtr<FunctionTable>();
    if (functionTable_)
        functionTable_->serialize(archive);
    if (loading) {
        // Comes after the last ComType field has been read, because the limits calculated in
        // finishLoading depend on the scaling, mask, indexes and table.
        clearRawType();
        finishLoading();
    }
}

// ---------------------------------------------------------------------------------------------
// Option and channel

std::uint64_t Option::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<Option, ComType, EcuObject, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> Option::clone() const
{
    // Copies as the concrete type, so nothing is sliced off, and follows the rules of the ComType
    // copy constructor for links and routines.
    return std::make_unique<Option>(*this);
}

void Option::formatEngineering(
    String& out, const Number& raw, int decimals, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (decimals != -1 || formatter()) {
        ComType::formatEngineering(out, raw, decimals, indexes, calibration);
        return;
    }
    const Number value = toEngineering(raw, indexes, calibration);
    if (!value.isFloating()) {
        value.toTextInBase(10, out);
        return;
    }
    Number step;
    // With neither a format nor a number of decimals given, the precision follows the size of one
    // raw step at this value: a step of 0.5 is shown with 3 decimals.
    resolution(step, raw, indexes, calibration);
    formatDouble(out, value.toDouble(), resolutionDecimals(step.toDouble()));
}

std::uint64_t Parameter::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<Parameter, ComType, EcuObject, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> Parameter::clone() const
{
    return std::make_unique<Parameter>(*this);
}

MetaObject* Parameter::getDependency(int number, ICalibration* calibration)
{
    if (number < 3)
        return ComType::getDependency(number, calibration);
    // mapNumber_ counts from 1, with 0 for no map, while the Qin is asked with an index that
    // counts from 0.
    if (number == 3)
        return qin() ? qin()->mapAt(static_cast<std::int32_t>(mapNumber_) - 1) : nullptr;
    throw std::out_of_range("Channel::getDependency");
}

void Parameter::resetCaches()
{
    ComType::resetCaches();
    cache1_ = Number();
    cache2_ = Number();
}

void Parameter::serialize(vork::Archive& archive)
{
    // When loading, the base call already runs finishLoading before the map fields are read, so
    // nothing done there may rely on them.
    ComType::serialize(archive);
    archive.exchange(mapNumber_);
    archive.exchange(mapFlags);
}

std::int32_t Parameter::replaceMap(std::int32_t oldIndex, std::int32_t newIndex)
{
    // Callers use indexes from 0, with -1 for no map: a new index of 4 is stored as 5, and -1 is
    // stored as 0. An old index of -1 therefore matches an item without a map.
    const std::int32_t previous = static_cast<std::int32_t>(mapNumber_) - 1;
    if (previous == oldIndex)
        mapNumber_ = static_cast<std::uint16_t>(newIndex + 1);
    return previous;
}

} // namespace vorkcom
