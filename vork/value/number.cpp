/*
 * Implements a number that carries its own type: a 64-bit payload and a code whose bits give width
 * and family. Conversions extend integers to 64 bits, while floating values are kept as bit
 * patterns and packed ones as raw fields. convertTo re-encodes the payload through fitInteger and
 * realToInteger, and typed parsing, arithmetic and narrowing rely on it. Arithmetic and
 * interpolation first reduce packed operands to plain unsigned integers. The archive methods
 * exchange the type before the value, since loading needs the code to read what follows, and the
 * point list builds its versioned layout on them.
 */
#include "vork/value/number.h"

#include "vork/base/exception.h"
#include "vork/base/hex.h"
#include "vork/base/numbers.h"
#include "vork/stream/archive.h"
#include "vork/value/internal/real_text.h"
#include "vork/value/packed16.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vork {

using value_internal::parseReal;
using value_internal::truncToInt64;

namespace {

using Int128 = __int128;

constexpr double kTwoPow63 = 9223372036854775808.0;

// convertTo ignores a code that is refused here. The codes are listed one by one because the bit
// tests below also match unassigned ones: 0x85 passes signedCode.
bool knownCode(std::uint32_t code)
{
    switch (code) {
    case Number::None:
    case Number::U8:
    case Number::U16:
    case Number::U24:
    case Number::U32:
    case Number::U64:
    case Number::Boolean:
    case Number::Packed16:
    case Number::Packed24:
    case Number::Packed32:
    case Number::Float:
    case Number::Double:
    case Number::S8:
    case Number::S16:
    case Number::S24:
    case Number::S32:
    case Number::S64:
        return true;
    default:
        return false;
    }
}

// The sign bit must be set and the two bits below it clear: S16 is 0x82, and 0x82 & 0xE0 = 0x80.
bool signedCode(std::uint32_t code)
{
    return (code & 0xE0) == 0x80;
}

bool packed(std::uint32_t code)
{
    return (code & 0x20) != 0;
}

std::uint32_t widthOf(std::uint32_t code)
{
    return code & 0x0F;
}

// Eight bytes need their own case because shifting a 64-bit value by 64 is undefined. Width 3
// gives 2^24 - 1 = 0xFFFFFF.
std::uint64_t widthMask(std::uint32_t width)
{
    return width >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * width)) - 1;
}

float floatOf(std::uint64_t payload)
{
    float f;
    const auto bits = static_cast<std::uint32_t>(payload);
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double doubleOf(std::uint64_t payload)
{
    double d;
    std::memcpy(&d, &payload, sizeof d);
    return d;
}

std::uint64_t bitsOf(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

std::uint64_t bitsOf(double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// The payload of an integer value fitted to a target code's width: unsigned targets zero-filled,
// signed ones sign-extended; the 3-byte signed target keeps the sign of the 32-bit intermediate.
std::uint64_t fitInteger(std::uint64_t value, std::uint32_t code)
{
    // Eight-byte targets take all 64 bits, so a sign extension carries over: S16 -1 becomes all
    // ones as U64. Narrower targets use the low 32 bits and wrap without a range check: 300 as U8
    // is 300 & 0xFF = 44.
    const std::uint32_t width = widthOf(code);
    if (width >= 8)
        return value;
    const auto low32 = static_cast<std::uint32_t>(value);
    if (!signedCode(code))
        return low32 & widthMask(width);
    switch (width) {
    case 1:
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int8_t>(low32)));
    case 2:
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int16_t>(low32)));
    // No 24-bit integer type exists, so the sign is filled in by hand: -5 is 0xFFFFFFFB, its low
    // 24 bits are 0xFFFFFB, and setting the top byte gives -5 again.
    case 3: {
        const auto intermediate = static_cast<std::int32_t>(low32);
        const std::uint32_t low24 = low32 & 0xFFFFFFu;
        if (intermediate < 0)
            return static_cast<std::uint64_t>(
                static_cast<std::int64_t>(static_cast<std::int32_t>(low24 | 0xFF000000u)));
        return low24;
    }
    default:
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(low32)));
    }
}

// Truncation of a real for an integer target: outside the signed 64-bit range (32-bit for the
// narrow signed targets) it gives that range's minimum; the unsigned 8-byte target covers its range.
std::uint64_t realToInteger(double value, std::uint32_t code)
{
    // Values from 2^63 up do not fit the signed truncation, so 2^63 is subtracted first and put
    // back as the top bit.
    if (code == Number::U64 && value >= kTwoPow63)
        return static_cast<std::uint64_t>(truncToInt64(value - kTwoPow63)) | (std::uint64_t(1) << 63);
    if (signedCode(code) && widthOf(code) <= 4) {
        // The bounds are exclusive because truncation follows the test: -2147483648.5 still
        // becomes -2147483648. NaN fails both comparisons, so the negated test sends it to the
        // minimum too.
        if (!(value > -2147483649.0 && value < 2147483648.0))
            return static_cast<std::uint64_t>(std::int64_t(std::numeric_limits<std::int32_t>::min()));
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    }
    return static_cast<std::uint64_t>(truncToInt64(value));
}

// The 24- and 32-bit forms keep six flag bits in the top byte, three at each end. Packed24
// 0xA50012 has value 0x12 and top byte 0xA5, whose low and high three bits are both 5, so flags =
// 5 | 5 << 3 = 45. The two bits between are dropped. A code that is not packed yields its low 32
// bits with flags 0, which lets convertTo pack plain integers.
vorkcom::PackedRecord unpackRecord(std::uint32_t code, std::uint64_t payload)
{
    const auto raw = static_cast<std::uint32_t>(payload);
    switch (code) {
    case Number::Packed16:
        return vorkcom::unpackPacked16(static_cast<std::uint16_t>(raw));
    case Number::Packed24:
        return { raw & 0xFFFFu, static_cast<std::uint8_t>(((raw >> 16) & 7u) | (((raw >> 21) & 7u) << 3)) };
    case Number::Packed32:
        return { raw & 0xFFFFFFu, static_cast<std::uint8_t>(((raw >> 24) & 7u) | (((raw >> 29) & 7u) << 3)) };
    default:
        return { raw, 0 };
    }
}

// Values too wide for the field are cut, to 16 bits for Packed24 and 24 bits for Packed32. The
// default case is Packed32, so the caller must pass a packed code.
std::uint64_t packRecord(std::uint32_t code, const vorkcom::PackedRecord& record)
{
    const std::uint32_t lowFlags = record.flags & 7u;
    const std::uint32_t highFlags = (record.flags >> 3) & 7u;
    switch (code) {
    case Number::Packed16:
        return vorkcom::packPacked16(record);
    case Number::Packed24:
        return (record.value & 0xFFFFu) | (lowFlags << 16) | (highFlags << 21);
    default:
        return (record.value & 0xFFFFFFu) | (lowFlags << 24) | (std::uint64_t(highFlags) << 29);
    }
}

// The mathematical value of a non-floating number.
Int128 integerValue(const Number& n)
{
    // 128 bits hold both 64-bit ranges, so S64 -1 and the largest U64 stay distinct although their
    // payloads are identical.
    if (n.isSigned())
        return static_cast<std::int64_t>(n.payload());
    return static_cast<Int128>(n.payload());
}

// The plain unsigned integer of a packed number's width, from its raw bits.
Number plainOf(const Number& n)
{
    if (!n.isPacked())
        return n;
    // The width nibble alone is an unsigned code: Packed24 is 0x23, so the result is type 3, U24.
    // Flag bits remain in the value as high bits.
    const std::uint32_t width = widthOf(n.type());
    return Number::fromBits(width, n.payload() & widthMask(width));
}

} // namespace

Number Number::fromSigned(std::int64_t value, std::uint32_t code)
{
    return fromBits(code, fitInteger(static_cast<std::uint64_t>(value), code));
}

Number Number::fromUnsigned(std::uint64_t value, std::uint32_t code)
{
    return fromBits(code, fitInteger(value, code));
}

Number Number::fromFloat(float value)
{
    return fromBits(Float, bitsOf(value));
}

// The caller must have dealt with Double, whose payload would be read as an integer here. 64-bit
// integers beyond 2^53 can lose low digits.
double Number::otherToDouble() const
{
    if (type_ == Float)
        return floatOf(payload_);
    if (isSigned())
        return static_cast<double>(static_cast<std::int64_t>(payload_));
    return static_cast<double>(payload_);
}

// Converts in place and reports no loss: integers wrap and reals follow realToInteger. An unknown
// code leaves the number as it is.
void Number::convertTo(std::uint32_t code)
{
    if (code == type_ || !knownCode(code))
        return;
    if (code == None) {
        type_ = None;
        return;
    }
    // Tests the raw bits, so a real 0.5 becomes 1 where truncation would have made it 0.
    if (code == Boolean) {
        payload_ = payload_ != 0 ? 1 : 0;
    } else if (packed(code)) {
        // Going through the record moves value and flags to the bit positions of the new width. A
        // real is truncated to an integer first and gets flags 0.
        std::uint64_t source = payload_;
        if (isFloating())
            source = realToInteger(toDouble(), S64);
        payload_ = packRecord(code, unpackRecord(type_, source));
    } else if (code == Double) {
        payload_ = bitsOf(toDouble());
    } else if (code == Float) {
        payload_ = bitsOf(static_cast<float>(toDouble()));
    } else if (isFloating()) {
        payload_ = fitInteger(realToInteger(toDouble(), code), code);
    } else {
        const std::uint64_t source = widthOf(code) >= 8 ? payload_ : (payload_ & 0xFFFFFFFFu);
        payload_ = fitInteger(source, code);
    }
    type_ = code;
}

// ---------------------------------------------------------------------------------------------
// Arithmetic

namespace {

enum class Op { Add, Sub, Mul, Div };

template <typename T> T apply(Op op, T a, T b)
{
    switch (op) {
    case Op::Add:
        return a + b;
    case Op::Sub:
        return a - b;
    case Op::Mul:
        return a * b;
    default:
        return a / b;
    }
}

// A Double on either side gives a Double result, otherwise a Float on either side gives Float,
// otherwise the left operand decides. U8 3 + Double 0.5 is Double 3.5, while U8 3 + S32 4 is U8 7.
// A packed left operand gives a plain unsigned result.
Number arithmetic(const Number& left, const Number& rightIn, Op op)
{
    Number result = plainOf(left);
    const Number right = plainOf(rightIn);
    if (right.type() == Number::Double) {
        result.convertTo(Number::Double);
        return Number::fromDouble(apply(op, result.toDouble(), right.toDouble()));
    }
    if (right.type() == Number::Float) {
        if (result.type() == Number::Double)
            return Number::fromDouble(apply(op, result.toDouble(), right.toDouble()));
        result.convertTo(Number::Float);
        return Number::fromFloat(
            apply(op, static_cast<float>(result.toDouble()), static_cast<float>(right.toDouble())));
    }
    if (result.type() == Number::Double)
        return Number::fromDouble(apply(op, result.toDouble(), right.toDouble()));
    if (result.type() == Number::Float)
        return Number::fromFloat(
            apply(op, static_cast<float>(result.toDouble()), static_cast<float>(right.toDouble())));

    // Add, subtract and multiply can use the unsigned payloads: in two's complement the low 64
    // bits are the same for signed values, and overflow wraps instead of being undefined.
    const std::uint64_t a = result.payload();
    const std::uint64_t b = right.payload();
    std::uint64_t value;
    if (op == Op::Div) {
        // Integer division by zero returns the left operand; the floating branches above divide
        // without this check.
        if (b == 0)
            return result;
        if (result.isSigned() && right.isSigned()) {
            const auto sa = static_cast<std::int64_t>(a);
            const auto sb = static_cast<std::int64_t>(b);
            // The smallest 64-bit value divided by -1 does not fit the signed type, which is
            // undefined in C++, so this case is an unsigned negation that wraps back to the same
            // value.
            value = (sb == -1) ? std::uint64_t(0) - a : static_cast<std::uint64_t>(sa / sb);
        } else {
            value = a / b;
        }
    } else {
        value = apply(op, a, b);
    }
    return Number::fromBits(result.type(), value);
}

} // namespace

Number Number::operator+(const Number& right) const
{
    return arithmetic(*this, right, Op::Add);
}

Number Number::operator-(const Number& right) const
{
    return arithmetic(*this, right, Op::Sub);
}

Number Number::operator*(const Number& right) const
{
    return arithmetic(*this, right, Op::Mul);
}

Number Number::operator/(const Number& right) const
{
    return arithmetic(*this, right, Op::Div);
}

bool Number::operator==(const Number& right) const
{
    if (type_ == right.type_) {
        // Floating payloads compare as numbers, not bits, so -0.0 equals 0.0 and NaN differs from
        // itself.
        if (type_ == Double)
            return doubleOf(payload_) == doubleOf(right.payload_);
        if (type_ == Float)
            return floatOf(payload_) == floatOf(right.payload_);
        return payload_ == right.payload_;
    }
    // Flags sit at different bit positions in each width, so packed numbers of different types are
    // compared as records.
    if (isPacked())
        return unpackRecord(type_, payload_) == unpackRecord(right.type_, right.payload_);
    if (isFloating() || right.isFloating())
        return toDouble() == right.toDouble();
    return payload_ == right.payload_;
}

bool Number::operator<(const Number& right) const
{
    // One floating side is enough to compare both as doubles, and a NaN then gives false. Integers
    // of mixed signedness compare by true value, so S64 -1 is below U64 0.
    if (isFloating() || right.isFloating())
        return toDouble() < right.toDouble();
    return integerValue(*this) < integerValue(right);
}

bool Number::operator>(const Number& right) const
{
    if (isFloating() || right.isFloating())
        return toDouble() > right.toDouble();
    return integerValue(*this) > integerValue(right);
}

Number Number::abs() const
{
    // Clearing the sign bit also covers -0.0 and infinities. A Float has its sign at payload bit
    // 31, not 63.
    if (type_ == Double)
        return fromBits(type_, payload_ & ~(std::uint64_t(1) << 63));
    if (type_ == Float)
        return fromBits(type_, payload_ & ~(std::uint64_t(1) << 31));
    if (isSigned() && static_cast<std::int64_t>(payload_) < 0)
        return fromBits(type_, std::uint64_t(0) - payload_);
    return *this;
}

Number Number::shiftLeft(int count) const
{
    // A shift by 64 or more is undefined, so the count is taken modulo 64: 64 shifts by 0 and -1
    // shifts by 63.
    const unsigned n = static_cast<unsigned>(count) & 63u;
    return fromBits(type_, payload_ << n);
}

Number Number::shiftRight(int count) const
{
    const unsigned n = static_cast<unsigned>(count) & 63u;
    // Signed payloads shift arithmetically, so S32 -8 shifted by 1 gives -4; other types shift raw
    // bits and zeros come in.
    if (isSigned())
        return fromBits(type_, static_cast<std::uint64_t>(static_cast<std::int64_t>(payload_) >> n));
    return fromBits(type_, payload_ >> n);
}

// ---------------------------------------------------------------------------------------------
// Text

namespace {

String decimalText(const Number& n)
{
    if (n.isSigned())
        return String::number(static_cast<long long>(n.payload()));
    return String::number(static_cast<unsigned long long>(n.payload()));
}

} // namespace

String Number::toString() const
{
    if (isFloating())
        return String::number(toDouble(), 'f', -1);
    return decimalText(*this);
}

String Number::toText(char conversion, int precision) const
{
    if (isFloating())
        return String::number(toDouble(), conversion, precision);
    return decimalText(*this);
}

bool Number::toTextInBase(int base, String& out) const
{
    // A floating number gives its decimal text for these three bases. With another base it reaches
    // the switch, which returns false and leaves out untouched.
    if (isFloating() && (base == 10 || base == 16 || base == 2)) {
        out = toString();
        return true;
    }
    const std::uint32_t width = std::min<std::uint32_t>(widthOf(type_), 8);
    switch (base) {
    case 10:
        out = decimalText(*this);
        return true;
    case 16:
    case 2: {
        static const wchar_t digits[] = L"0123456789ABCDEF";
        std::wstring text = base == 16 ? L"0x" : L"0b";
        // The most significant byte comes first and leading zeros are kept, so the text shows the
        // width: U16 10 becomes 0x000A and U8 5 becomes 0b00000101.
        for (int i = static_cast<int>(width) - 1; i >= 0; --i) {
            const auto byte = static_cast<unsigned>((payload_ >> (8 * i)) & 0xFF);
            if (base == 16) {
                text += digits[byte >> 4];
                text += digits[byte & 15];
            } else {
                for (int bit = 7; bit >= 0; --bit)
                    text += (byte >> bit) & 1 ? L'1' : L'0';
            }
        }
        out = String(text);
        return true;
    }
    default:
        return false;
    }
}

// The digit of the prefix is the width nibble and i adds 0x80, so @i2: gives 0x82, S16, and @u3:
// gives 3, U24. When the result is false, code and length are untouched.
bool Number::parseTypePrefix(const String& text, std::uint32_t& code, std::size_t& length)
{
    if (text.length() < 4 || text[0] != L'@' || text[3] != L':')
        return false;
    const wchar_t kind = text[1].GetValue();
    const wchar_t width = text[2].GetValue();
    std::uint32_t result = 0;
    const bool integerWidth
        = width == L'1' || width == L'2' || width == L'3' || width == L'4' || width == L'8';
    if ((kind == L'i' || kind == L'u') && integerWidth)
        result = static_cast<std::uint32_t>(width - L'0') | (kind == L'i' ? 0x80u : 0u);
    else if (kind == L'f' && (width == L'4' || width == L'8'))
        result = width == L'4' ? Float : Double;
    else
        return false;
    code = result;
    length = 4;
    return true;
}

// Reads the text in a wide type and lets convertTo narrow it, so 300 read as U8 becomes 44.
// Hexadecimal text counts as a number: 0xFF as Double is 255. Bad or empty text gives a default
// Number.
Number Number::parseAs(const String& text, std::uint32_t code, bool* ok)
{
    bool good = true;
    Number result;
    const int radix = detectRadix(text);
    if (radix == 2 || radix == 16) {
        result = fromBits(U64, text.toUInt64(&good, -1));
    } else if (code == Double) {
        result = fromDouble(parseReal(text, &good));
    } else if (code == Float) {
        result = fromFloat(text.toFloat(&good));
    } else if (signedCode(code)) {
        result = fromBits(S64, static_cast<std::uint64_t>(text.toInt64(&good, -1)));
    } else {
        result = fromBits(U64, text.toUInt64(&good, -1));
    }
    if (text.empty())
        good = false;
    if (ok)
        *ok = good;
    if (!good)
        return Number();
    result.convertTo(code);
    return result;
}

// Unlike in parseAs, binary and hexadecimal digits are the payload itself: 0x3F800000 as Float is
// 1.0, not 1065353216. A failure gives a zero payload with the requested type rather than a
// default Number.
Number Number::parse(const String& text, std::uint32_t code, bool* ok)
{
    bool good = !text.empty();
    std::uint64_t payload = 0;
    const int radix = detectRadix(text);
    if (!good) {
        // nothing to read
    } else if (radix == 2 || radix == 16) {
        payload = text.toUInt64(&good, -1);
    } else if (code == Double) {
        payload = bitsOf(parseReal(text, &good));
    } else if (code == Float) {
        payload = bitsOf(text.toFloat(&good));
    } else if (signedCode(code)) {
        payload = static_cast<std::uint64_t>(text.toInt64(&good, 10));
    } else {
        payload = text.toUInt64(&good, 10);
    }
    if (ok)
        *ok = good;
    return fromBits(code, good ? payload : 0);
}

// Picks the type from the text, trying a type prefix, then binary or hexadecimal, then a decimal
// real. Text that starts with @ but has no valid prefix goes on to the later forms.
Number Number::fromString(const String& text)
{
    if (text.empty())
        return Number();
    std::uint32_t code = 0;
    std::size_t length = 0;
    if (text.startsWith(L"@") && parseTypePrefix(text, code, length))
        return parseAs(text.mid(length), code);
    String digits;
    const int radix = detectRadix(text, digits);
    bool ok = true;
    if (radix == 2 || radix == 16) {
        const std::uint64_t value = radix == 2 ? base2ToUInt64(digits, &ok) : text.toUInt64(&ok, -1);
        if (!ok)
            return Number();
        // Takes the smaller type that holds the value: 0xFFFFFFFF is U32 and 0x100000000 is U64.
        return fromBits(value <= 0xFFFFFFFFull ? U32 : U64, value);
    }
    const double real = parseReal(text, &ok);
    if (!ok)
        return Number();
    // Whole numbers beyond the exact range of a double stay 64-bit integers.
    const bool whole
        = text.Find(L'.') == wxNOT_FOUND && text.Find(L'e') == wxNOT_FOUND && text.Find(L'E') == wxNOT_FOUND;
    // Integers take over at magnitude 2^48 on both sides: 5 becomes Double 5.0, 281474976710656
    // becomes U64 and -281474976710656 becomes S64. If the 64-bit reading fails, the double is
    // kept.
    if (whole && real < 0) {
        bool intOk = false;
        const std::int64_t value = text.toInt64(&intOk, 10);
        if (intOk && value < -281474976710655LL)
            return fromBits(S64, static_cast<std::uint64_t>(value));
    } else if (whole) {
        bool intOk = false;
        const std::uint64_t value = text.toUInt64(&intOk, 10);
        if (intOk && value >= (std::uint64_t(1) << 48))
            return fromBits(U64, value);
    }
    return fromDouble(real);
}

// ---------------------------------------------------------------------------------------------
// Ranges, codes and steps

Number Number::minimumOf(std::uint32_t code)
{
    if (code == Float)
        return fromFloat(-3.4028235e38f);
    if (code == Double)
        return fromDouble(-1.7976931348623157e308);
    // Both tests are needed because unassigned codes can pass signedCode; those end at 0 below.
    // S24 gives -(2^23) = -8388608, while eight bytes use the library constant because 2^63 does
    // not fit the signed type.
    if (signedCode(code) && knownCode(code)) {
        const std::uint32_t width = widthOf(code);
        const std::int64_t minimum
            = width >= 8 ? std::numeric_limits<std::int64_t>::min() : -(std::int64_t(1) << (8 * width - 1));
        return fromBits(code, static_cast<std::uint64_t>(minimum));
    }
    return fromBits(code, 0);
}

Number Number::maximumOf(std::uint32_t code)
{
    if (code == Float)
        return fromFloat(3.4028235e38f);
    if (code == Double)
        return fromDouble(1.7976931348623157e308);
    if (code == Boolean)
        return fromBits(code, 1);
    if (!knownCode(code) || code == None)
        return fromBits(code, 0);
    const std::uint32_t width = widthOf(code);
    // Dropping the top bit of the mask gives the signed maximum: S16 is 0xFFFF >> 1 = 32767.
    // Packed codes get all bits of their width, flags included.
    if (signedCode(code))
        return fromBits(code, widthMask(width) >> 1);
    return fromBits(code, widthMask(width));
}

Number Number::nan()
{
    return fromDouble(std::numeric_limits<double>::quiet_NaN());
}

bool Number::isNanOrEmpty() const
{
    return type_ == None || (isFloating() && std::isnan(toDouble()));
}

std::uint32_t Number::makeSigned(std::uint32_t code)
{
    return (code & 0x60) ? code : (code | 0x80);
}

namespace {

struct StorageEntry
{
    std::uint32_t code;
    bool flagged;
};

// The row position is the index, so inserting or moving a row changes what existing indices mean.
// Rows with code 0 hold places that map to None.
constexpr StorageEntry kStorage[36] = { { 72, false }, { 68, false }, { 4, true }, { 4, false },
    { 132, true }, { 132, false }, { 2, true }, { 2, false }, { 130, true }, { 130, false }, { 129, false },
    { 1, false }, { 0, false }, { 0, false }, { 0, false }, { 0, false }, { 0, false }, { 0, false },
    { 0, false }, { 8, true }, { 8, false }, { 136, true }, { 136, false }, { 3, true }, { 3, false },
    { 131, true }, { 131, false }, { 34, false }, { 35, false }, { 36, false }, { 34, true }, { 35, true },
    { 36, true }, { 72, true }, { 68, true }, { 17, false } };

} // namespace

std::uint32_t Number::storageIndex(std::uint32_t code)
{
    // None leaves early because the placeholder rows carry code 0 and would match at row 12.
    // fromStorageIndex turns 255 back into None.
    if (code == None)
        return 255;
    // Flagged rows are passed over, so U32 gives 3 and not the flagged row 2.
    for (std::uint32_t i = 0; i < 36; ++i)
        if (kStorage[i].code == code && !kStorage[i].flagged)
            return i;
    return 255;
}

std::uint32_t Number::fromStorageIndex(std::uint32_t index, bool& flagged)
{
    if (index >= 36) {
        flagged = false;
        return None;
    }
    flagged = kStorage[index].flagged;
    return kStorage[index].code;
}

bool Number::narrowToInteger()
{
    for (std::uint32_t code : { S32, U32, S64, U64 }) {
        Number copy = *this;
        copy.convertTo(code);
        if (copy == *this) {
            *this = copy;
            return true;
        }
    }
    return false;
}

void Number::stepBy(int n)
{
    if (isPacked())
        return;
    // For floating numbers n is a percentage: 200.0 stepped by 5 is 200 * 1.05 = 210, and zero
    // stays zero.
    if (type_ == Double) {
        payload_ = bitsOf(toDouble() * (1.0 + n / 100.0));
    } else if (type_ == Float) {
        payload_ = bitsOf(static_cast<float>(toDouble() * (1.0 + n / 100.0)));
    } else if (isSigned()) {
        payload_ = payload_ + static_cast<std::uint64_t>(static_cast<std::int64_t>(n));
    } else if (n < 0 && payload_ < static_cast<std::uint64_t>(-static_cast<std::int64_t>(n))) {
        // An unsigned number stops at zero instead of wrapping: 3 stepped by -5 gives 0. The test
        // widens n before negating it because the smallest int has no positive counterpart.
        payload_ = 0;
    } else {
        payload_ = payload_ + static_cast<std::uint64_t>(static_cast<std::int64_t>(n));
    }
}

Number Number::interpolate(const Number& other, double t) const
{
    const Number a = plainOf(*this);
    const Number b = plainOf(other);
    // Ordering the ends keeps the difference non-negative, and flipping the fraction keeps the
    // same point: 10 to 0 at 0.25 becomes 0 to 10 at 0.75, which is 7.5.
    const bool reversed = a > b;
    const Number& low = reversed ? b : a;
    const Number& high = reversed ? a : b;
    const double f = reversed ? 1.0 - t : t;
    if (a.isFloating() || b.isFloating() || (widthOf(a.type()) <= 4 && widthOf(b.type()) <= 4)) {
        double lo = low.toDouble();
        double hi = high.toDouble();
        // Near the top of the double range hi - lo can overflow to infinity, so large ends are
        // scaled down and the result is scaled back.
        const bool scaled = hi > 1e24;
        if (scaled) {
            lo /= 1000.0;
            hi /= 1000.0;
        }
        double result = lo + (hi - lo) * f;
        if (scaled)
            result *= 1000.0;
        return fromDouble(result);
    }
    // 64-bit fixed point: the fraction in units of 2^-32.
    const auto fixed = truncateToInt64(f * 4294967296.0);
    // The product needs 128 bits: halfway from 0 to 2^40, fixed is 2^31, the product is 2^71 and
    // the shift by 32 gives 2^39. Doubles would round integers beyond 2^53.
    const std::uint64_t difference = static_cast<std::uint64_t>(integerValue(high) - integerValue(low));
    const Int128 step = (static_cast<Int128>(fixed) * static_cast<Int128>(difference)) >> 32;
    const auto value = static_cast<std::uint64_t>(integerValue(low) + step);
    return fromBits(a.isSigned() || b.isSigned() ? S64 : U64, value);
}

double Number::fraction(const Number& low, const Number& high) const
{
    const Number v = plainOf(*this);
    const Number a = plainOf(low);
    const Number b = plainOf(high);
    if (a == b)
        return 0.0;
    const bool integers = !v.isFloating() && !a.isFloating() && !b.isFloating();
    // With a 64-bit end the differences are taken exactly before anything is rounded. Reversed
    // ends work because both signs flip: 7 between 10 and 0 is -3 / -10 = 0.3. Results are not
    // limited to 0 to 1.
    if (integers && (widthOf(a.type()) >= 8 || widthOf(b.type()) >= 8)) {
        const Int128 offset = integerValue(v) - integerValue(a);
        const Int128 range = integerValue(b) - integerValue(a);
        return static_cast<double>(static_cast<long double>(offset) / static_cast<long double>(range));
    }
    double x = v.toDouble();
    double lo = a.toDouble();
    double hi = b.toDouble();
    if (std::max(lo, hi) > 1e24) {
        x /= 1000.0;
        lo /= 1000.0;
        hi /= 1000.0;
    }
    return (x - lo) / (hi - lo);
}

// Byte i of the map is the source index for position i, and 0xFF marks positions beyond the width.
// Order 2 at width 4 has sources 3, 2, 1, 0, so the map is 0xFFFFFFFF00010203. An unlisted order
// keeps the sequence.
std::uint64_t Number::byteOrderMap(int order, int width)
{
    const int n = std::clamp(width, 0, 8);
    std::uint64_t map = 0;
    for (int i = 0; i < 8; ++i) {
        std::uint64_t source = 0xFF;
        if (i < n) {
            switch (order) {
            case 2:
                source = static_cast<std::uint64_t>(n - 1 - i);
                break;
            case 3:
                source = static_cast<std::uint64_t>(i ^ 1);
                break;
            case 4: {
                // The pattern 6 7 4 5 2 3 0 1, its top entries for narrower values.
                const int j = i + 8 - n;
                // For width 4, j runs from 4 to 7 and the sources are 2, 3, 0, 1: the 16-bit
                // halves change places while the bytes inside each keep their order.
                source = static_cast<std::uint64_t>(6 - 2 * (j / 2) + j % 2);
                break;
            }
            default:
                source = static_cast<std::uint64_t>(i);
                break;
            }
        }
        map |= source << (8 * i);
    }
    return map;
}

// ---------------------------------------------------------------------------------------------
// Archive forms

void Number::exchangeNamed(Archive& archive, const wchar_t* valueName, const wchar_t* typeName)
{
    // A value stored without a type is read as a Double.
    if (archive.isLoading() && !archive.hasAttribute(typeName)) {
        double value = 0;
        archive.exchangeElement(valueName, value);
        *this = fromDouble(value);
        return;
    }
    // Written when saving and overwritten when loading; the branches below choose how to read the
    // value from it.
    std::uint32_t code = type_;
    archive.exchangeElement(typeName, code);
    if (!archive.isLoading()) {
        if (type_ == Float) {
            float f = floatOf(payload_);
            archive.exchangeElement(valueName, f);
        } else if (type_ == Double) {
            double d = doubleOf(payload_);
            archive.exchangeElement(valueName, d);
        } else if (isSigned()) {
            long long v = static_cast<long long>(payload_);
            archive.exchangeElement(valueName, v);
        } else {
            unsigned long long v = payload_;
            archive.exchangeElement(valueName, v);
        }
        return;
    }
    if (code == Float) {
        float f = 0;
        archive.exchangeElement(valueName, f);
        *this = fromFloat(f);
    } else if (code == Double) {
        double d = 0;
        archive.exchangeElement(valueName, d);
        *this = fromDouble(d);
    } else if (code == None) {
        long long v = 0;
        // An untyped value is tried as signed first; a conversion failure switches to unsigned,
        // which covers the upper half of the 64-bit range.
        try {
            archive.exchangeElement(valueName, v);
            *this = fromBits(None, static_cast<std::uint64_t>(v));
        } catch (const BadStringConversion&) {
            unsigned long long u = 0;
            archive.exchangeElement(valueName, u);
            *this = fromBits(None, u);
        }
    } else if (signedCode(code)) {
        long long v = 0;
        archive.exchangeElement(valueName, v);
        *this = fromBits(code, static_cast<std::uint64_t>(v));
    } else {
        unsigned long long v = 0;
        archive.exchangeElement(valueName, v);
        *this = fromBits(code, v);
    }
}

// The form is a 16-bit code followed by as many little-endian payload bytes as its width, so a
// None number is the code alone.
void Number::exchangeBinary(Archive& archive)
{
    auto code = static_cast<std::uint16_t>(type_);
    archive.exchange(code);
    // The low nibble of a loaded code can reach 15, while the buffer holds 8 bytes.
    const std::uint32_t width = std::min<std::uint32_t>(widthOf(code), 8);
    std::uint8_t bytes[8] = {};
    if (archive.isLoading()) {
        if (width)
            archive.readBytes(bytes, width);
        std::uint64_t value = 0;
        for (std::uint32_t i = 0; i < width; ++i)
            value |= std::uint64_t(bytes[i]) << (8 * i);
        // Restores the sign extension that the narrow form leaves out: S16 bytes FE FF read as
        // 0xFFFE, bit 15 is set, and filling the upper bits gives -2.
        if (signedCode(code) && width > 0 && width < 8 && (value >> (8 * width - 1)) & 1)
            value |= ~widthMask(width);
        type_ = code;
        payload_ = value;
    } else {
        for (std::uint32_t i = 0; i < width; ++i)
            bytes[i] = static_cast<std::uint8_t>(payload_ >> (8 * i));
        if (width)
            archive.writeBytes(bytes, width);
    }
}

// ---------------------------------------------------------------------------------------------
// Point lists

void NumberPointList::updateBounds()
{
    // An empty bound takes the first point's value. Bounds then only widen, since nothing here
    // clears them, and a NaN coordinate cannot replace a bound already set.
    for (const Point& p : points_) {
        if (xMin_.type() == Number::None || p.x < xMin_)
            xMin_ = p.x;
        if (xMax_.type() == Number::None || p.x > xMax_)
            xMax_ = p.x;
        if (yMin_.type() == Number::None || p.y < yMin_)
            yMin_ = p.y;
        if (yMax_.type() == Number::None || p.y > yMax_)
            yMax_ = p.y;
    }
}

namespace {

// Older archives keep x values as 32-bit integers and y values as doubles.
void exchangeOldInteger(Archive& archive, Number& n)
{
    int v = static_cast<int>(n.toInt64());
    if (!archive.isLoading()) {
        // Converting a copy leaves n alone while saving; a real 2.9 is written as 2.
        Number copy = n;
        copy.convertTo(Number::S32);
        v = static_cast<int>(copy.toInt64());
    }
    archive.exchange(v);
    if (archive.isLoading())
        n = Number::fromSigned(v, Number::S32);
}

void exchangeOldDouble(Archive& archive, Number& n)
{
    double v = n.toDouble();
    archive.exchange(v);
    if (archive.isLoading())
        n = Number::fromDouble(v);
}

// One Number of a point list: the binary form on a stream archive; on a structured archive a pair
// of named values of the current group.
void exchangeOne(
    Archive& archive, Number& n, int version, bool oldAsInteger, const wchar_t* name, const wchar_t* typeName)
{
    // A structured archive stores the type by name, so the version does not matter here.
    if (archive.isStructured()) {
        n.exchangeNamed(archive, name, typeName);
        return;
    }
    if (version >= 31)
        n.exchangeBinary(archive);
    else if (oldAsInteger)
        exchangeOldInteger(archive, n);
    else
        exchangeOldDouble(archive, n);
}

void exchangeByte(Archive& archive, std::uint8_t& value, const wchar_t* name)
{
    if (archive.isStructured())
        archive.exchangeElement(name, value);
    else
        archive.exchange(value);
}

} // namespace

// One call sequence serves saving and loading, so its order is the layout. Below version 33 the
// header members and extra are not touched. Bounds are exchanged as stored, not recomputed from
// the points.
void NumberPointList::exchange(Archive& archive, int version)
{
    if (version >= 33) {
        exchangeByte(archive, headerFirst, L"h1");
        if (archive.isStructured())
            archive.exchangeElement(L"name", headerName);
        else
            archive.exchange(headerName);
        exchangeOne(archive, extra, version, false, L"extra", L"extra_t");
        if (version >= 34)
            exchangeByte(archive, headerSecond, L"h2");
    }
    exchangeOne(archive, xMin_, version, true, L"xmin", L"xmin_t");
    exchangeOne(archive, xMax_, version, true, L"xmax", L"xmax_t");
    exchangeOne(archive, yMin_, version, false, L"ymin", L"ymin_t");
    exchangeOne(archive, yMax_, version, false, L"ymax", L"ymax_t");

    auto exchangePoint = [&](Point& p) {
        exchangeOne(archive, p.x, version, true, L"x", L"x_t");
        exchangeOne(archive, p.y, version, false, L"y", L"y_t");
    };
    if (archive.isStructured()) {
        // Loading reads items until open fails and does not use the length written when saving. An
        // empty list writes neither length nor items.
        if (archive.isLoading()) {
            points_.clear();
            ArchiveNamedGroup item(archive, L"item");
            while (item.open())
                exchangePoint(points_.emplace_back());
        } else if (!points_.empty()) {
            auto length = static_cast<unsigned int>(points_.size());
            archive.exchangeElement(L"length", length);
            for (Point& p : points_) {
                ArchiveNamedGroup item(archive, L"item");
                item.open();
                exchangePoint(p);
            }
        }
        return;
    }
    auto count = static_cast<std::uint32_t>(points_.size());
    // Must come before the points, because loading takes the number of iterations from it.
    archive.exchange(count);
    if (archive.isLoading()) {
        points_.clear();
        for (std::uint32_t i = 0; i < count; ++i)
            exchangePoint(points_.emplace_back());
    } else {
        for (Point& p : points_)
            exchangePoint(p);
    }
}

// Saturates at both ends and maps NaN to 0, because casting such values directly is undefined.
std::int64_t truncateToInt64(double d)
{
    if (std::isnan(d))
        return 0;
    // As a double this literal rounds to 2^63, the first value the cast below could not take.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

std::int32_t truncateToInt32(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (d <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(d);
}

std::uint64_t truncateToWord64(double d)
{
    // Values from 2^63 to below 2^64 are cast directly and larger ones saturate. The rest pass
    // through the signed form, so -1.0 gives all bits set and NaN gives 0.
    if (d >= 9223372036854775808.0)
        return d < 18446744073709551616.0 ? static_cast<std::uint64_t>(d)
                                          : std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(truncateToInt64(d));
}

} // namespace vork
