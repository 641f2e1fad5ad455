// The built-in functions that work value by value: elementary real functions, casts, extremes and
// means, conditions, the bit functions that take logger and CAN words apart, and CAN decoding.
#include "trelliq/math/math_vm.h"

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <boost/math/special_functions/acosh.hpp>
#include <boost/math/special_functions/asinh.hpp>
#include <boost/math/special_functions/atanh.hpp>

#include "trelliq/math/math_arithmetic.h"

namespace zdm {

namespace {

// These tags name something still to be read, so two lanes with the same tag are alike only when
// their payloads match too. refreshUniform relies on this.
bool isReference(std::uint32_t tag)
{
    return tag == TagChannelByName || tag == TagChannelBound || tag == TagVariable;
}

// Halves move away from zero: 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) = -3. NaN fails
// the comparison and comes back as NaN through floor.
double roundHalfAway(double x)
{
    // Adding 0.0 turns a negative zero into a positive one: for -0.3, ceil(-0.8) is -0.0.
    return x < 0.0 ? std::ceil(x - 0.5) + 0.0 : std::floor(x + 0.5);
}

// Builds a mask of the lowest 1 to 32 bits; a width of 8 gives 0xFF.
std::uint64_t mask32(std::uint64_t nbits)
{
    // The width wraps into 1 to 32 instead of failing: 33 becomes 1, and 0 becomes 32 because 0 -
    // 1 has its low five bits set.
    const std::uint32_t width = ((std::uint32_t(nbits) - 1u) & 31u) + 1u;
    return width == 32 ? 0xFFFFFFFFull : (std::uint64_t(1) << width) - 1u;
}

// Swaps the nibbles, then the pairs in each nibble, then the neighbours in each pair: 0x01 becomes
// 0x10, 0x40 and at last 0x80.
std::uint64_t reverseByte(std::uint64_t b)
{
    b &= 0xFF;
    b = ((b & 0xF0) >> 4) | ((b & 0x0F) << 4);
    b = ((b & 0xCC) >> 2) | ((b & 0x33) << 2);
    b = ((b & 0xAA) >> 1) | ((b & 0x55) << 1);
    return b;
}

/// The low `bytes` bytes, each reversed, in reversed byte order.
std::uint64_t reverseBits(std::uint64_t v, int bytes)
{
    // With two bytes, 0x0001 becomes 0x8000: byte 0 reverses to 0x80 and moves to the top place.
    // Bytes above the count are dropped.
    std::uint64_t r = 0;
    for (int i = 0; i < bytes; ++i)
        r |= reverseByte(v >> (8 * i)) << (8 * (bytes - 1 - i));
    return r;
}

// 0x1234 becomes 0x3412, and bits above the low 16 are dropped.
std::uint64_t swap16(std::uint64_t v)
{
    return ((v & 0xFF) << 8) | ((v >> 8) & 0xFF);
}

} // namespace

// --- services

const MathFunction& MathVM::callee() const noexcept
{
    // The payload of the current instruction holds the function's address, so this may be asked
    // only while ip_ stands on a call.
    return *reinterpret_cast<const MathFunction*>(static_cast<std::uintptr_t>(ip_->cell.payload));
}

// A call carries its argument count in aux. extremum and average find their frames by it, and
// canDecode and the other fixed functions do without.
std::uint32_t MathVM::callArgumentCount() const noexcept
{
    return std::uint32_t(static_cast<std::int64_t>(ip_->cell.aux));
}

// Works the mark out afresh, so it can also set it again on a frame that was mixed. Plain values
// need only equal tags; references need equal payloads as well.
void MathVM::refreshUniform(MathFrame& frame) noexcept
{
    frame.uniform = 1;
    const MathValue& first = frame.lanes[0];
    for (std::uint64_t i = 1; i < frame.count; ++i) {
        const MathValue& v = frame.lanes[i];
        if (v.type != first.type || (isReference(first.type) && v.payload != first.payload)) {
            frame.uniform = 0;
            return;
        }
    }
}

// The result overwrites the argument in the top frame, so the stack depth stays the same. castReal
// leaves every lane a real and the frame uniform, and setReal keeps it so.
template <class F> bool MathVM::realUnary(F f) noexcept
{
    MathFrame& a = top();
    if (!castReal(a))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].setReal(f(a.lanes[i].asReal()));
    return true;
}

// Works on the 64 payload bits alone. castRaw keeps signed and unsigned tags apart, and since only
// the payload is replaced here, each lane keeps its integer tag.
template <class F> bool MathVM::rawUnary(F f) noexcept
{
    MathFrame& a = top();
    if (!castRaw(a))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].payload = f(a.lanes[i].payload);
    a.uniform = 1;
    return true;
}

// --- elementary real functions

bool MathVM::fnSin() noexcept
{
    return realUnary([](double x) { return std::sin(x); });
}
bool MathVM::fnCos() noexcept
{
    return realUnary([](double x) { return std::cos(x); });
}
bool MathVM::fnTan() noexcept
{
    return realUnary([](double x) { return std::tan(x); });
}
bool MathVM::fnAsin() noexcept
{
    return realUnary([](double x) { return std::asin(x); });
}
bool MathVM::fnAcos() noexcept
{
    return realUnary([](double x) { return std::acos(x); });
}
bool MathVM::fnAtan() noexcept
{
    return realUnary([](double x) { return std::atan(x); });
}
bool MathVM::fnSinh() noexcept
{
    return realUnary([](double x) { return std::sinh(x); });
}
bool MathVM::fnCosh() noexcept
{
    return realUnary([](double x) { return std::cosh(x); });
}
bool MathVM::fnTanh() noexcept
{
    return realUnary([](double x) { return std::tanh(x); });
}
bool MathVM::fnExp() noexcept
{
    return realUnary([](double x) { return std::exp(x); });
}
bool MathVM::fnLn() noexcept
{
    return realUnary([](double x) { return std::log(x); });
}
// Base 10, where fnLn is the natural logarithm and fnLog2 works on integers.
bool MathVM::fnLog() noexcept
{
    return realUnary([](double x) { return std::log10(x); });
}
bool MathVM::fnFloor() noexcept
{
    return realUnary([](double x) { return std::floor(x); });
}
bool MathVM::fnCeil() noexcept
{
    return realUnary([](double x) { return std::ceil(x); });
}
// The fraction keeps the argument's sign: -2.75 gives -0.75. The whole part is needed only as a
// place for modf to write to.
bool MathVM::fnFrac() noexcept
{
    return realUnary([](double x) {
        double whole = 0.0;
        return std::modf(x, &whole);
    });
}
bool MathVM::fnSqr() noexcept
{
    return realUnary([](double x) { return x * x; });
}
// A negative argument gives NaN and the run goes on, as with fnLn, whereas inverseHyperbolic stops
// the run outside its domain.
bool MathVM::fnSqrt() noexcept
{
    return realUnary([](double x) { return std::sqrt(x); });
}
bool MathVM::fnRound() noexcept
{
    return realUnary(roundHalfAway);
}
bool MathVM::fnDegToRad() noexcept
{
    // The factor is pi / 180, so 180 degrees become pi.
    return realUnary([](double x) { return x * 0.017453292519943295; });
}
bool MathVM::fnRadToDeg() noexcept
{
    return realUnary([](double x) { return x * 180.0 / 3.141592653589793; });
}

// The selector is 0 for asinh, 1 for acosh and 2 for atanh, and also picks the message. Boost
// reports errors by throwing, and the handlers are noexcept, so everything thrown must be caught
// and recorded here.
bool MathVM::inverseHyperbolic(int which) noexcept
{
    static const char* const kDomain[] = { "Invalid value passed to asinh function",
        "Invalid value passed to acosh function", "Invalid value passed to atanh function" };
    MathFrame& a = top();
    if (!castReal(a))
        return false;
    try {
        for (std::uint64_t i = 0; i < a.count; ++i) {
            const double x = a.lanes[i].asReal();
            // asinh has a value for every real number, so NaN is the one argument refused by hand.
            if (which == 0 && std::isnan(x))
                return fail(kDomain[0]);
            a.lanes[i].setReal(which == 0 ? boost::math::asinh(x)
                    : which == 1          ? boost::math::acosh(x)
                                          : boost::math::atanh(x));
        }
    } catch (const std::domain_error&) {
        return fail(kDomain[which]);
    } catch (...) {
        // Other exceptions are kept and rethrown at the end of the run, such as the overflow error
        // that Boost raises by default for atanh(1).
        return failWithCurrentException();
    }
    return true;
}

bool MathVM::fnAsinh() noexcept
{
    return inverseHyperbolic(0);
}
bool MathVM::fnAcosh() noexcept
{
    return inverseHyperbolic(1);
}
bool MathVM::fnAtanh() noexcept
{
    return inverseHyperbolic(2);
}

// The first argument is y and lies below x. The result goes into y's frame, which becomes the top
// once x is popped.
bool MathVM::fnAtan2() noexcept
{
    MathFrame& x = top();
    MathFrame& y = frameBelow(1);
    if (!castReal(y) || !castReal(x))
        return false;
    for (std::uint64_t i = 0; i < y.count; ++i)
        y.lanes[i].setReal(std::atan2(y.lanes[i].asReal(), x.lanes[i].asReal()));
    pop();
    return true;
}

// --- values

bool MathVM::fnAbs() noexcept
{
    // Each lane keeps its own type, so a mixed frame stays mixed. Only a reference has to be read
    // first.
    MathFrame& a = top();
    if (!resolveValues(a))
        return false;
    auto one = [](MathValue& v) {
        if (v.type == TagInt) {
            // Subtracting in unsigned arithmetic avoids signed overflow; the smallest 64-bit
            // integer comes back as itself.
            if (v.asInt() < 0)
                v.payload = std::uint64_t(0) - v.payload;
        } else if (v.type == TagReal) {
            // Works on the double's bits with the constant that opNegate flips, so no
            // floating-point operation takes place.
            v.payload &= ~math_rules::kIntegerNaN;
        }
    };
    // In a uniform frame lane 0 decides for all: reals take a loop without tests and unsigned
    // values need no change. Signed values go on to the general loop.
    if (a.uniform) {
        const std::uint32_t tag = a.lanes[0].type;
        if (tag == TagReal) {
            for (std::uint64_t i = 0; i < a.count; ++i)
                a.lanes[i].payload &= ~math_rules::kIntegerNaN;
            return true;
        }
        if (tag == TagRaw)
            return true;
    }
    for (std::uint64_t i = 0; i < a.count; ++i)
        one(a.lanes[i]);
    return true;
}

// Gives the index of the highest set bit: 1000 has a bit width of 10 and gives 9. Zero gives 0, as
// 0 - 1 would wrap. A negative integer has bit 63 set and gives 63.
bool MathVM::fnLog2() noexcept
{
    return rawUnary(
        [](std::uint64_t v) -> std::uint64_t { return v == 0 ? 0 : std::uint64_t(std::bit_width(v) - 1); });
}

bool MathVM::fnInt() noexcept
{
    return castInt(top());
}
bool MathVM::fnUInt() noexcept
{
    return castUInt(top());
}
bool MathVM::fnBool() noexcept
{
    return castBool(top());
}
bool MathVM::fnReal() noexcept
{
    return castReal(top());
}
// Turns reals into signed integers but leaves signed and unsigned lanes as they are, unlike fnInt
// and fnUInt.
bool MathVM::fnRaw() noexcept
{
    return castRaw(top());
}

bool MathVM::fnSgn() noexcept
{
    MathFrame& a = top();
    if (!resolveValues(a))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i) {
        MathValue& v = a.lanes[i];
        if (v.type == TagReal) {
            const double x = v.asReal();
            // The test for zero comes first so that -0.0 gives 0. NaN is not equal to zero and
            // therefore gives 1 or -1 by its sign bit.
            v.setInt(x == 0.0 ? 0 : std::signbit(x) ? -1 : 1);
        } else if (v.type == TagInt) {
            v.setInt(v.asInt() < 0 ? -1 : v.asInt() > 0 ? 1 : 0);
        } else if (v.type == TagRaw) {
            v.setRaw(v.payload != 0 ? 1 : 0); // an unsigned value is positive unless zero
        } else {
            return failInvalidArgument(callee());
        }
    }
    // Signed and unsigned results may now stand side by side, so the mark must be found again.
    refreshUniform(a);
    return true;
}

/// NaN arguments are skipped as fmax and fmin skip them: NaN only when every argument is NaN.
bool MathVM::extremum(bool greatest) noexcept
{
    const std::uint32_t n = callArgumentCount();
    // A call has to leave one frame behind even without arguments, so a constant 0.0 is pushed.
    if (n == 0)
        return pushConstant(MathValue::ofReal(0.0));
    for (std::uint32_t k = 0; k < n; ++k)
        if (!castReal(frameBelow(k)))
            return false;
    // The first argument lies deepest. It takes the result, so that removing the n - 1 frames
    // above leaves it on top; three arguments lower top_ by 2.
    MathFrame& first = frameBelow(n - 1);
    for (std::uint64_t i = 0; i < first.count; ++i) {
        double c = frameBelow(0).lanes[i].asReal();
        for (std::uint32_t k = 1; k < n; ++k) {
            const double d = frameBelow(k).lanes[i].asReal();
            c = greatest ? math_rules::maximum(c, d) : math_rules::minimum(c, d);
        }
        first.lanes[i].setReal(c);
    }
    top_ -= n - 1;
    return true;
}

bool MathVM::fnMax() noexcept
{
    return extremum(true);
}
bool MathVM::fnMin() noexcept
{
    return extremum(false);
}

// With skipZeros a zero counts neither in the sum nor in the divisor: 4, 0 and 8 give 6 instead of
// 4. NaN is not zero, so it stays in and makes the lane's mean NaN.
bool MathVM::average(bool skipZeros) noexcept
{
    const std::uint32_t n = callArgumentCount();
    if (n == 0)
        return pushConstant(MathValue::ofReal(0.0));
    for (std::uint32_t k = 0; k < n; ++k)
        if (!castReal(frameBelow(k)))
            return false;
    MathFrame& first = frameBelow(n - 1);
    for (std::uint64_t i = 0; i < first.count; ++i) {
        double sum = 0.0;
        std::uint32_t used = 0;
        for (std::uint32_t k = 0; k < n; ++k) {
            const double d = frameBelow(k).lanes[i].asReal();
            if (skipZeros && d == 0.0)
                continue;
            sum += d;
            ++used;
        }
        // When every argument was skipped the result is 0.0; dividing by the count would give NaN.
        first.lanes[i].setReal(used == 0 ? 0.0 : sum / double(used));
    }
    top_ -= n - 1;
    return true;
}

bool MathVM::fnAvg() noexcept
{
    return average(false);
}
bool MathVM::fnAvgNonzero() noexcept
{
    return average(true);
}

// Both branches are already on the stack, and each lane takes its own. Only the condition is
// resolved: a chosen lane may still be a reference, read later by whatever uses it.
bool MathVM::fnIf() noexcept
{
    MathFrame& no = frameBelow(0);
    MathFrame& yes = frameBelow(1);
    MathFrame& condition = frameBelow(2);
    if (!resolveValues(condition))
        return false;
    for (std::uint64_t i = 0; i < condition.count; ++i) {
        MathValue& c = condition.lanes[i];
        // NaN differs from 0.0 and so counts as true.
        bool truth;
        if (c.type == TagInt || c.type == TagRaw)
            truth = c.payload != 0;
        else if (c.type == TagReal)
            truth = c.asReal() != 0.0;
        else
            continue;
        c = truth ? yes.lanes[i] : no.lanes[i];
    }
    top_ -= 2;
    // The lanes may come from two frames with different tags, so the mark of the condition's frame
    // no longer holds.
    refreshUniform(condition);
    return true;
}

bool MathVM::fnInvalid() noexcept
{
    // pushResultFrame sets only the lane count, so the lanes and the mark have to be filled in
    // below.
    if (!pushResultFrame())
        return false;
    MathFrame& a = top();
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].setReal(std::numeric_limits<double>::quiet_NaN());
    a.uniform = 1;
    return true;
}

// Only NaN counts as invalid; an infinity gives 1.
bool MathVM::fnIsValid() noexcept
{
    MathFrame& a = top();
    if (!castReal(a))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].setInt(std::isnan(a.lanes[i].asReal()) ? 0 : 1);
    return true;
}

// --- bits

bool MathVM::fnMask() noexcept
{
    MathFrame& a = top();
    if (!castUInt(a))
        return false;
    // castUInt has made every lane unsigned, so replacing the payload is enough: 12 gives 0xFFF.
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].payload = mask32(a.lanes[i].payload);
    return true;
}

bool MathVM::fnMaskShifted() noexcept
{
    MathFrame& shift = frameBelow(0);
    MathFrame& a = frameBelow(1);
    if (!castUInt(a) || !castUInt(shift))
        return false;
    // The shift wraps at 32 and the result is cut to 32 bits: width 4 and shift 8 give 0xF00,
    // width 8 and shift 28 give 0xF0000000.
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].payload = (mask32(a.lanes[i].payload) << (shift.lanes[i].payload & 31)) & 0xFFFFFFFFull;
    pop();
    return true;
}

bool MathVM::fnCombine() noexcept
{
    MathFrame& bits = frameBelow(0);
    MathFrame& lsb = frameBelow(1);
    MathFrame& msb = frameBelow(2);
    // Reading raw first keeps channel integers at their full 64 bits; read as reals they could
    // lose low bits. castUInt then brings all lanes to one tag.
    if (!castRaw(msb) || !castRaw(lsb) || !castUInt(msb) || !castUInt(lsb) || !castUInt(bits))
        return false;
    for (std::uint64_t i = 0; i < msb.count; ++i) {
        const std::uint64_t n = bits.lanes[i].payload;
        // With n = 4, 0xA and 0x5 give 0xA5. Bits of the lower part beyond n are cut off so that
        // they cannot run into the upper part.
        msb.lanes[i].setRaw((msb.lanes[i].payload << (n & 63)) | (lsb.lanes[i].payload & mask32(n)));
    }
    msb.uniform = 1;
    top_ -= 2;
    return true;
}

bool MathVM::fnCombine8() noexcept
{
    MathFrame& lsb = frameBelow(0);
    MathFrame& msb = frameBelow(1);
    if (!castRaw(msb) || !castRaw(lsb) || !castUInt(msb) || !castUInt(lsb))
        return false;
    // Only the lower part is masked: 0x123 and 0x45 give 0x12345.
    for (std::uint64_t i = 0; i < msb.count; ++i)
        msb.lanes[i].setRaw((msb.lanes[i].payload << 8) | (lsb.lanes[i].payload & 0xFF));
    msb.uniform = 1;
    pop();
    return true;
}

bool MathVM::fnCombine16() noexcept
{
    MathFrame& lsb = frameBelow(0);
    MathFrame& msb = frameBelow(1);
    if (!castRaw(msb) || !castRaw(lsb) || !castUInt(msb) || !castUInt(lsb))
        return false;
    // 0x1234 and 0x5678 give 0x12345678.
    for (std::uint64_t i = 0; i < msb.count; ++i)
        msb.lanes[i].setRaw((msb.lanes[i].payload << 16) | (lsb.lanes[i].payload & 0xFFFF));
    msb.uniform = 1;
    pop();
    return true;
}

bool MathVM::fnCombine16Float32() noexcept
{
    MathFrame& lsb = frameBelow(0);
    MathFrame& msb = frameBelow(1);
    if (!castRaw(msb) || !castRaw(lsb) || !castUInt(msb) || !castUInt(lsb))
        return false;
    for (std::uint64_t i = 0; i < msb.count; ++i) {
        // Both halves are cut to 16 bits: 0x3F80 and 0x0000 form 0x3F800000, the float 1.0.
        // Widening it to double is exact.
        const auto bits
            = std::uint32_t(((msb.lanes[i].payload & 0xFFFF) << 16) | (lsb.lanes[i].payload & 0xFFFF));
        msb.lanes[i].setReal(double(std::bit_cast<float>(bits)));
    }
    msb.uniform = 1;
    pop();
    return true;
}

bool MathVM::fnReinterpretFloat32() noexcept
{
    MathFrame& a = top();
    if (!castRaw(a))
        return false;
    // The low 32 bits are taken as a float and the upper half of the payload is ignored.
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].setReal(double(std::bit_cast<float>(std::uint32_t(a.lanes[i].payload))));
    a.uniform = 1;
    return true;
}

// Changes the tag and leaves the bits, where a cast would convert the value. castRaw comes first,
// so a real lane is already an integer when its bits are read anew.
bool MathVM::reinterpretBitsAs(MathTag tag) noexcept
{
    MathFrame& a = top();
    if (!castRaw(a))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].type = tag;
    a.uniform = 1;
    return true;
}

bool MathVM::fnReinterpretFloat64() noexcept
{
    return reinterpretBitsAs(TagReal);
}

bool MathVM::fnReinterpretInt() noexcept
{
    return reinterpretBitsAs(TagInt);
}

bool MathVM::fnReinterpretUInt() noexcept
{
    return reinterpretBitsAs(TagRaw);
}

/// Widths 1 to 63 sign-extend (the 64-bit extension of the 32-bit rule); 0, 64 and more leave the value.
bool MathVM::fnComplement() noexcept
{
    MathFrame& bits = frameBelow(0);
    MathFrame& a = frameBelow(1);
    if (!castRaw(a) || !castInt(bits))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i) {
        // The width is taken as signed so that a negative one fails the range test and leaves the
        // lane alone.
        const std::int64_t n = bits.lanes[i].asInt();
        if (n < 1 || n > 63)
            continue;
        // With width 8, 0xFF has bit 7 set and gets all higher bits set, which reads as -1 when
        // signed; 0x7F stays 127.
        if ((a.lanes[i].payload >> (n - 1)) & 1u)
            a.lanes[i].payload |= ~std::uint64_t(0) << n;
    }
    a.uniform = 1;
    pop();
    return true;
}

bool MathVM::fnEswap16() noexcept
{
    return rawUnary([](std::uint64_t v) { return swap16(v); });
}
// Only the low 32 bits take part: 0x11223344 becomes 0x44332211 and the upper half is zero.
bool MathVM::fnEswap32() noexcept
{
    return rawUnary([](std::uint64_t v) -> std::uint64_t { return __builtin_bswap32(std::uint32_t(v)); });
}
bool MathVM::fnEswap64() noexcept
{
    return rawUnary([](std::uint64_t v) { return __builtin_bswap64(v); });
}
bool MathVM::fnBitrev8() noexcept
{
    return rawUnary([](std::uint64_t v) { return reverseBits(v, 1); });
}
bool MathVM::fnBitrev16() noexcept
{
    return rawUnary([](std::uint64_t v) { return reverseBits(v, 2); });
}
bool MathVM::fnBitrev32() noexcept
{
    return rawUnary([](std::uint64_t v) { return reverseBits(v, 4); });
}
bool MathVM::fnBitrev64() noexcept
{
    return rawUnary([](std::uint64_t v) { return reverseBits(v, 8); });
}

// --- CAN words

bool MathVM::canDecode(bool bigEndian) noexcept
{
    // The seven arguments are bit offset, bit count, four 16-bit words and a swap flag, the first
    // lying deepest. The result replaces the offset's frame, which is left on top.
    MathFrame& offsets = frameBelow(6);
    MathFrame& lengths = frameBelow(5);
    MathFrame* words[4] = { &frameBelow(4), &frameBelow(3), &frameBelow(2), &frameBelow(1) };
    MathFrame& swapped = frameBelow(0);
    if (!castInt(offsets) || !castInt(lengths))
        return false;
    for (MathFrame* w : words)
        if (!castRaw(*w))
            return false;
    if (!castBool(swapped))
        return false;
    // Offsets and counts are cut to 16 bits below, so neither can equal this start value and the
    // first lane always computes its mask and shift.
    std::uint64_t lastOffset = ~std::uint64_t(0);
    std::uint64_t lastBits = ~std::uint64_t(0);
    std::uint64_t mask = 0;
    std::uint64_t shift = 0;
    for (std::uint64_t i = 0; i < offsets.count; ++i) {
        std::uint64_t data = 0;
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w = words[k]->lanes[i].payload & 0xFFFF;
            if (swapped.lanes[i].payload != 0)
                w = swap16(w);
            // The first word fills bits 0 to 15 and the fourth bits 48 to 63, each after its own
            // byte swap if the lane asks for it.
            data |= w << (16 * k);
        }
        const std::uint64_t offset = offsets.lanes[i].payload & 0xFFFF;
        const std::uint64_t nbits = lengths.lanes[i].payload & 0xFFFF;
        // A count of 0 or above 64 stops the run. A negative count also ends here: cut to 16 bits,
        // -1 is 65535.
        if (nbits == 0 || nbits > 64)
            return fail("Invalid CAN bit count (%0)", std::int64_t(nbits));
        // Mask and shift are kept while offset and count stay the same from lane to lane.
        if (offset != lastOffset || nbits != lastBits) {
            // Shifting a 64-bit value by 64 is undefined, so the full width has its own case.
            mask = nbits == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << nbits) - 1;
            if (bigEndian) {
                const std::int64_t within = std::int64_t(offset % 8);
                // The offset names the field's highest bit, counted within its byte. Offset 7 with
                // 16 bits gives 7 - 0 - 16 + 57 = 48, the first two bytes once the data is
                // byte-swapped.
                shift
                    = std::uint64_t(within - (std::int64_t(offset) - within) - std::int64_t(nbits) + 57) & 63;
            } else {
                // Here the offset names the field's lowest bit: offset 8 with 8 bits takes the
                // second byte.
                shift = offset % 64;
            }
            lastOffset = offset;
            lastBits = nbits;
        }
        // The byte swap puts the first byte on top, so a big-endian field that crosses bytes
        // becomes one run of bits.
        const std::uint64_t source = bigEndian ? __builtin_bswap64(data) : data;
        // The field is not sign-extended; fnComplement does that for a given width.
        offsets.lanes[i].setInt(std::int64_t((source >> shift) & mask));
    }
    offsets.uniform = 1;
    top_ -= 6;
    return true;
}

bool MathVM::fnCanDecodeLE() noexcept
{
    return canDecode(false);
}
bool MathVM::fnCanDecodeBE() noexcept
{
    return canDecode(true);
}

} // namespace zdm
