// The conversion routines of a com type: one function per scaling shape and variant, chosen once
// for the calibration of the Qin and then called without further tests while the binding lasts.
#include <array>
#include <utility>

#include "trelliq/ecu/calibration_interface.h"
#include "trelliq/ecu/com_type.h"
#include "trelliq/ecu/qin.h"
#include "trelliq/ecu/user_scalar.h"

namespace vorkcom {

using vork::Number;

namespace {

/// How a toRaw routine finishes a value of the reciprocal to general shapes.
enum class RawKind : int { Floating, Signed, Unsigned };

// Has to equal the number of ConversionShape enumerators: it sizes both routine tables (9 x 8 = 72
// and 9 x 6 = 54 entries), and a shape beyond it would index past their ends.
constexpr int kShapeCount = 9;

// Tests the stored bits instead of comparing numbers; callers use it to keep a zero from becoming
// a divisor.
bool payloadIsZero(const Number& n)
{
    return n.payload() == 0;
}

bool isEmpty(const Number& n)
{
    return n.type() == Number::None;
}

int widthOf(std::uint32_t type)
{
    return static_cast<int>(Number::widthOf(type));
}

// The integer value shifted by the difference of two byte widths: toward the wider one.
Number shiftedBetween(const Number& value, int fromWidth, int toWidth)
{
    // Floating-point values have no byte position to align, so they pass unchanged. From one byte
    // to two, 0x12 becomes 0x1200; the opposite direction gives 0x12 back.
    if (value.isFloating() || fromWidth == toWidth)
        return value;
    return toWidth > fromWidth ? value.shiftLeft(8 * (toWidth - fromWidth))
                               : value.shiftRight(8 * (fromWidth - toWidth));
}

// The raw-kind step of an integer raw type: unsigned values below zero become 0, others rounded.
Number finishRaw(Number t, RawKind kind)
{
    // An empty number, such as a reciprocal of zero leaves behind, has to stay empty, so it
    // returns before any comparison or rounding.
    if (isEmpty(t) || kind == RawKind::Floating)
        return t;
    // Tested before rounding, so -0.4 and -7 both end here as an unsigned 0.
    if (kind == RawKind::Unsigned && t < Number::fromUnsigned(0, Number::U32))
        return Number::fromUnsigned(0, Number::U32);
    roundNumber(t);
    return t;
}

} // namespace

namespace internal {

// A struct of static members, so that each instantiation is a plain function pointer that fits
// ConversionRoutine, while one friend declaration opens the com type's private scaling fields to
// all of them.
struct ConversionFamily
{
    // The template flags settle at compile time what would otherwise be tested on each call. The
    // order is mask, scaling, user scalar, rounding; toRaw undoes the scalar before the scaling.
    template <ConversionShape S, bool Masked, bool WithScalar, bool Fractional>
    static Number toEngineering(ComType& item, const Number& raw, const ElementIndexes& indexes,
        ICalibration* calibration)
    {
        Number r = raw;
        // Clears bits above the field's width and keeps the number's type: with a one-byte mask, a
        // payload of all ones becomes 255.
        if constexpr (Masked)
            r = Number::fromBits(r.type(), r.payload() & item.rawMask_);
        Number result;
        if constexpr (S == ConversionShape::AxisChannel) {
            MetaObject* channel = item.channelOfAxis(0, calibration);
            if (!channel) {
                result = r;
            } else {
                // The channel expects raw values of its own width, so the value is aligned to it
                // before the channel scales it. toRaw shifts the other way, after the channel has
                // converted.
                const int own = widthOf(item.rawType(calibration));
                const int theirs = widthOf(channel->rawType(calibration));
                result = channel->toEngineering(shiftedBetween(r, own, theirs), {}, calibration);
            }
        } else if constexpr (S == ConversionShape::FunctionTable) {
            result = item.functionTable_->lookup(r);
        } else if constexpr (S == ConversionShape::ReciprocalFloating) {
            const double d = numberToDouble(r) + item.offsetAsDouble_;
            // An exact zero skips the division and leaves the result an empty number; a NaN goes
            // through and yields NaN.
            if (d != 0.0 || d != d)
                result = Number::fromDouble(item.gainAsDouble_ / d);
        } else if constexpr (S == ConversionShape::Reciprocal) {
            const Number d = r + item.offsetValue_;
            if (!payloadIsZero(d))
                result = item.gain_ / d;
        } else if constexpr (S == ConversionShape::Identity) {
            result = r;
        } else if constexpr (S == ConversionShape::IdentityWithDivisor) {
            result = r / item.divisor_;
        } else if constexpr (S == ConversionShape::Divisor) {
            // Multiplies before dividing: gain 3, divisor 2, offset 1 and raw 4 give 12 / 2 + 1 =
            // 7. toRaw turns 7 back into (7 - 1) x 2 / 3 = 4.
            result = ((item.gain_ * r) / item.divisor_) + item.offsetValue_;
        } else if constexpr (S == ConversionShape::Floating) {
            const double product = numberToDouble(r) * item.gainAsDouble_;
            result = Number::fromDouble(product + item.offsetAsDouble_);
        } else {
            result = (item.gain_ * r) + item.offsetValue_;
        }
        if constexpr (WithScalar) {
            // The scalar is fetched again on each call and tested for null; only the decision to
            // look for one is fixed at binding.
            if (UserScalar* scalar = item.userScalar(calibration))
                result = scalar->apply(result, calibration);
        }
        // Rounding comes last, so the user scalar still receives the unrounded scaling result.
        if constexpr (!Fractional)
            roundNumber(result);
        (void)indexes;
        return result;
    }

    template <ConversionShape S, bool WithScalar, RawKind Kind>
    static Number toRaw(ComType& item, const Number& value, const ElementIndexes& indexes, ICalibration* calibration)
    {
        // Works on a copy because the scalar has to be undone first: the scaling formulas below
        // expect the item's own engineering value, not the scalar's.
        Number v = value;
        if constexpr (WithScalar) {
            if (UserScalar* scalar = item.userScalar(calibration))
                v = scalar->unapply(v, calibration);
        }
        Number t;
        if constexpr (S == ConversionShape::AxisChannel) {
            MetaObject* channel = item.channelOfAxis(0, calibration);
            if (!channel) {
                t = v;
            } else {
                t = channel->toRaw(v, {}, calibration);
                const int own = widthOf(item.rawType(calibration));
                const int theirs = widthOf(channel->rawType(calibration));
                t = shiftedBetween(t, theirs, own);
            }
            // The raw kind is determined here on each call, not taken from Kind, because rawMember
            // passes the same placeholder kind for this shape and for function tables.
            t = finishRaw(t, kindOf(item));
        } else if constexpr (S == ConversionShape::FunctionTable) {
            t = finishRaw(item.functionTable_->inverseLookup(v), kindOf(item));
        } else {
            if constexpr (S == ConversionShape::ReciprocalFloating) {
                if (!payloadIsZero(v))
                    t = Number::fromDouble(item.gainAsDouble_ / numberToDouble(v) - item.offsetAsDouble_);
            } else if constexpr (S == ConversionShape::Reciprocal) {
                if (!payloadIsZero(v))
                    t = (item.gain_ / v) - item.offsetValue_;
            } else if constexpr (S == ConversionShape::Identity) {
                t = v;
            } else if constexpr (S == ConversionShape::IdentityWithDivisor) {
                t = v * item.divisor_;
            } else if constexpr (S == ConversionShape::Divisor) {
                t = ((v - item.offsetValue_) * item.divisor_) / item.gain_;
            } else if constexpr (S == ConversionShape::Floating) {
                t = Number::fromDouble((numberToDouble(v) - item.offsetAsDouble_) / item.gainAsDouble_);
            } else {
                t = (v - item.offsetValue_) / item.gain_;
            }
            t = finishRaw(t, Kind);
        }
        (void)indexes;
        // Clamping has to precede the sign extension, which works on a value already within the
        // field's range.
        return item.signExtend(item.clampRaw(t));
    }

    static RawKind kindOf(ComType& item)
    {
        // Bit 0x40 of the raw type marks a floating-point field; it takes precedence over the
        // signed test, so such fields are neither rounded nor raised to 0.
        if ((item.rawType(nullptr) & 0xFF & 0x40) != 0)
            return RawKind::Floating;
        return item.isSigned() ? RawKind::Signed : RawKind::Unsigned;
    }

    // Tables of the family: index = ((shape x 2 + masked) x 2 + scalar) x 2 + fractional, and
    // (shape x 2 + scalar) x 3 + kind.
    template <std::size_t I> static constexpr ConversionRoutine::Function toEngineeringAt()
    {
        // Reverses the index arithmetic of engineeringMember, and the two must change together.
        // Divisor (6), unmasked, with scalar, fractional is ((6 x 2 + 0) x 2 + 1) x 2 + 1 = 51; 51
        // / 8 gives 6 again and the remainders give 0, 1, 1.
        constexpr auto shape = static_cast<ConversionShape>(I / 8);
        return &toEngineering<shape, ((I / 4) % 2) != 0, ((I / 2) % 2) != 0, (I % 2) != 0>;
    }
    template <std::size_t I> static constexpr ConversionRoutine::Function toRawAt()
    {
        // The counterpart for rawMember: General (8) without scalar, Signed (1) is (8 x 2 + 0) x 3
        // + 1 = 49, and 49 / 6 = 8, (49 / 3) % 2 = 0, 49 % 3 = 1.
        constexpr auto shape = static_cast<ConversionShape>(I / 6);
        return &toRaw<shape, ((I / 3) % 2) != 0, static_cast<RawKind>(I % 3)>;
    }
    template <std::size_t... I>
    static constexpr std::array<ConversionRoutine::Function, sizeof...(I)> toEngineeringTable(
        std::index_sequence<I...>)
    {
        return { toEngineeringAt<I>()... };
    }
    template <std::size_t... I>
    static constexpr std::array<ConversionRoutine::Function, sizeof...(I)> toRawTable(std::index_sequence<I...>)
    {
        return { toRawAt<I>()... };
    }

    static ConversionRoutine::Function engineeringMember(
        ConversionShape shape, bool masked, bool withScalar, bool fractional)
    {
        // The table is built at compile time and instantiates every combination, so each shape's
        // formula has to compile with all flags, even those that are never chosen together.
        static constexpr auto table = toEngineeringTable(std::make_index_sequence<kShapeCount * 8>());
        const auto i = ((static_cast<std::size_t>(shape) * 2 + masked) * 2 + withScalar) * 2 + fractional;
        return table[i];
    }

    static ConversionRoutine::Function rawMember(ConversionShape shape, bool withScalar, RawKind kind)
    {
        static constexpr auto table = toRawTable(std::make_index_sequence<kShapeCount * 6>());
        // The axis-channel and function-table members decide the raw kind themselves.
        if (shape == ConversionShape::AxisChannel || shape == ConversionShape::FunctionTable)
            kind = RawKind::Floating;
        const auto i = (static_cast<std::size_t>(shape) * 2 + withScalar) * 3 + static_cast<std::size_t>(kind);
        return table[i];
    }
};

} // namespace internal

// The order of the tests matters. Reciprocal precedes identity, since gain 1 and offset 0 would
// otherwise turn 1 / raw into raw. A nonzero divisor precedes the floating test, so a floating
// gain with a divisor still uses Divisor. A divisor of 0 means none, and reciprocal shapes ignore
// it.
ConversionShape ComType::conversionShape(ICalibration* calibration)
{
    if (usesAxisChannelScaling(calibration))
        return ConversionShape::AxisChannel;
    if (functionTable(calibration))
        return ConversionShape::FunctionTable;
    if (reciprocal_)
        return gain_.isFloating() && offsetValue_.isFloating() ? ConversionShape::ReciprocalFloating
                                                               : ConversionShape::Reciprocal;
    if (numberToDouble(gain_) == 1.0 && offsetValue_.payload() == 0)
        return divisor_.payload() != 0 ? ConversionShape::IdentityWithDivisor : ConversionShape::Identity;
    if (divisor_.payload() != 0)
        return ConversionShape::Divisor;
    if (gain_.isFloating() && offsetValue_.isFloating())
        return ConversionShape::Floating;
    return ConversionShape::General;
}

void ComType::chooseToEngineeringRoutine(ICalibration* calibration)
{
    // Only an unsigned item with an enumeration is masked; otherwise rawMask_ keeps its earlier
    // value, which the unmasked routines do not read.
    const bool masked = enumeration(calibration) && !isSigned();
    if (masked) {
        const std::uint32_t width = dataRef().byteCount;
        // Two bytes give 0xFFFF. Eight or more are handled apart because shifting a 64-bit value
        // by 64 is undefined.
        rawMask_ = width >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * width)) - 1;
    }
    // These three answers are fixed in the chosen pointer, while gain, offset and divisor are read
    // on each call. An Identity routine never looks at the gain, so a change that alters the shape
    // needs a new choice.
    const ConversionShape shape = conversionShape(calibration);
    const bool withScalar = activeUserScalar(calibration) != nullptr;
    const bool fractional = isFractional(calibration);
    toEngineeringRoutine_.routine
        = internal::ConversionFamily::engineeringMember(shape, masked, withScalar, fractional);
    toEngineeringRoutine_.adjustment = 0;
    toEngineeringRoutine_.marker = 0;
}

Number ComType::toRawReciprocal(const Number& value, ICalibration* calibration, bool nonNegative)
{
    Number v = value;
    if (UserScalar* scalar = userScalar(calibration))
        v = scalar->unapply(v, calibration);
    const std::uint32_t type = rawType(calibration);
    Number r;
    // A zero divisor leaves r empty and skips rounding and the limit at 0; the empty number still
    // passes through the clamp and the cut below.
    if (!payloadIsZero(v)) {
        r = (gain_ / v) - offsetValue_;
        if ((type & 0x40) == 0)
            roundNumber(r);
        if (nonNegative && r < Number::fromUnsigned(0, Number::U32))
            r = Number::fromUnsigned(0, Number::U32);
    }
    // Clamped before the bits are cut, so that too large a value saturates: 300 in an unsigned
    // byte becomes 255, whereas cutting alone would leave 44.
    r = clampRaw(r);
    const vork::RawFieldLayout layout = rawFieldLayout();
    const std::uint64_t bits = r.payload() & layout.valueMask;
    // Subtracting the isolated sign bit from 0 sets that bit and all above it. With mask 0xFF and
    // sign bit 0x80, 0xF6 gains 56 leading ones and reads as -10; if the sign bit is clear,
    // nothing is added.
    return Number::fromBits(r.type(), bits | (std::uint64_t(0) - (bits & layout.signBit)));
}

Number ComType::toRawReciprocalUnsigned(const Number& value, const ElementIndexes&, ICalibration* calibration)
{
    return toRawReciprocal(value, calibration, true);
}

Number ComType::toRawReciprocalSigned(const Number& value, const ElementIndexes&, ICalibration* calibration)
{
    return toRawReciprocal(value, calibration, false);
}

Number ComType::toRawReciprocalFloat(const Number& value, const ElementIndexes&, ICalibration* calibration)
{
    // Passes the same flag as the signed variant; toRawReciprocal itself skips the rounding when
    // the raw type has bit 0x40.
    return toRawReciprocal(value, calibration, false);
}

ConversionRoutine::Function selectReciprocalToRaw(ComType& item)
{
    const std::uint32_t type = item.rawType(nullptr);
    // The lambdas capture nothing, so they convert to the plain function pointer of
    // ConversionRoutine, which a pointer to a member function could not.
    if ((type & 0x40) != 0)
        return [](ComType& c, const Number& v, const ElementIndexes& i, ICalibration* k) {
            return c.toRawReciprocalFloat(v, i, k);
        };
    if (item.isSigned())
        return [](ComType& c, const Number& v, const ElementIndexes& i, ICalibration* k) {
            return c.toRawReciprocalSigned(v, i, k);
        };
    return [](ComType& c, const Number& v, const ElementIndexes& i, ICalibration* k) {
        return c.toRawReciprocalUnsigned(v, i, k);
    };
}

void ComType::chooseToRawRoutine(ICalibration* calibration)
{
    const bool withScalar = activeUserScalar(calibration) != nullptr;
    const ConversionShape shape = conversionShape(calibration);
    // Only the mixed or integer reciprocal leaves the family here; ReciprocalFloating with a
    // scalar, and Reciprocal without one, still come from the table.
    if (shape == ConversionShape::Reciprocal && withScalar)
        toRawRoutine_.routine = selectReciprocalToRaw(*this);
    else
        toRawRoutine_.routine = internal::ConversionFamily::rawMember(
            shape, withScalar, internal::ConversionFamily::kindOf(*this));
    toRawRoutine_.adjustment = 0;
    // Marker 0 is what isBound tests, so it is set once the routine pointer is in place.
    toRawRoutine_.marker = 0;
}

void ComType::bindConversionRoutines(ICalibration* calibration)
{
    chooseToEngineeringRoutine(calibration);
    chooseToRawRoutine(calibration);
}

void ComType::dropConversionRoutines()
{
    // A default record carries a null routine and marker -1, so isBound answers false until the
    // next binding. rawMask_ is not reset.
    toEngineeringRoutine_ = ConversionRoutine();
    toRawRoutine_ = ConversionRoutine();
}

} // namespace vorkcom
