// Numbers to text and back: integer digits in bases 2, 8, 10 and 16, reals through a wide stream in the
// C locale, and parsers that report failure through a flag or vork::BadStringConversion.
#include "vork/base/numbers.h"

#include <algorithm>
#include <cwctype>
#include <limits>
#include <locale>
#include <sstream>
#include <type_traits>

#include "vork/base/format.h"
#include "vork/base/hex.h"
#include "vork/base/internal/trim.h"
#include "vork/base/stringstream.h"

namespace vork {
namespace {

// Writes integers digit by digit into small buffers, octal and reals through streams, and parses
// text back to numbers. The String members are mostly thin calls into the templates here:
// integerText formats, parseInteger settles the base and reads binary itself, and readStream reads
// the other bases and the reals. A failed conversion clears the caller's flag when there is one
// and otherwise throws BadStringConversion.
template <class T> String decimalText(T value)
{
    using U = std::make_unsigned_t<T>;
    // Digits are filled in from the back. The longest text has 20 characters, as in
    // -9223372036854775808, so 24 are enough.
    wchar_t buffer[24];
    wchar_t* end = buffer + 24;
    wchar_t* p = end;
    const bool negative = std::is_signed_v<T> && value < 0;
    // Negating in the unsigned type also works for the smallest value: for int, 0 - 2147483648
    // modulo 2^32 is 2147483648, which int itself cannot hold.
    U u = negative ? static_cast<U>(U(0) - static_cast<U>(value)) : static_cast<U>(value);
    do {
        *--p = static_cast<wchar_t>(L'0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative)
        *--p = L'-';
    return String(p, static_cast<std::size_t>(end - p));
}

template <class T> String integerText(T value, int base)
{
    using U = std::make_unsigned_t<T>;
    // Bases 16 and 2 show the bit pattern, not a sign: an int of -1 becomes FFFFFFFF.
    const U bits = static_cast<U>(value);
    switch (base) {
    case 10:
        return decimalText(value);
    case 16:
    case 2: {
        static const wchar_t digits[] = L"0123456789ABCDEF";
        // A digit covers 4 or 1 bits, and base - 1 is its mask: 15 or 1. Base 2 needs at most 64
        // characters, the size of the buffer.
        const unsigned shift = base == 16 ? 4 : 1;
        wchar_t buffer[64];
        wchar_t* end = buffer + 64;
        wchar_t* p = end;
        U u = bits;
        do {
            *--p = digits[u & static_cast<U>(base - 1)];
            u = static_cast<U>(u >> shift);
        } while (u != 0);
        return String(p, static_cast<std::size_t>(end - p));
    }
    case 8: {
        String out;
        StringStream stream(out);
        stream << std::oct << value;
        return out;
    }
    default:
        return String("???") + decimalText(value);
    }
}

// Names a type for the messages. The general template has no body, so a new T that can fail needs
// its own specialisation.
template <class T> const char* typeName();
template <> const char* typeName<int>()
{
    return "int";
}
template <> const char* typeName<unsigned int>()
{
    return "unsigned int";
}
template <> const char* typeName<std::int64_t>()
{
    return "__int64";
}
template <> const char* typeName<std::uint64_t>()
{
    return "unsigned __int64";
}
template <> const char* typeName<float>()
{
    return "float";
}
template <> const char* typeName<double>()
{
    return "double";
}
template <> const char* typeName<bool>()
{
    return "bool";
}

[[noreturn]] void throwConversion(const String& text, const char* type)
{
    throw BadStringConversion(
        FormatArgs(translate("Converting: \"%1\" to type: %2")).arg(text).argText(type).str());
}

// Shared failure handling: with a flag it is cleared and `value` returned, without one it throws.
template <class T> T fail(bool* ok, const String& text, T value)
{
    if (!ok)
        throwConversion(text, typeName<T>());
    *ok = false;
    return value;
}

template <class T> T failBase(bool* ok, int base, const String& text)
{
    if (ok) {
        *ok = false;
        return T();
    }
    throw BadStringConversion(
        FormatArgs(translate("Unknown base (%1) for conversion of \"%2\"")).argInt(base).arg(text).str());
}

// Reads a value with a narrow stream in base 8, 10 or 16 in the C locale.
template <class T> T readStream(const String& text, int base, bool* ok)
{
    std::istringstream in(toNarrow(text));
    in.imbue(std::locale::classic());
    in.setf(base == 16 ? std::ios::hex : base == 8 ? std::ios::oct : std::ios::dec, std::ios::basefield);
    T value {};
    in >> value;
    // An unreadable or out-of-range number fails here. Text after a readable number is not looked
    // at, so "12 mm" gives 12.
    if (in.fail())
        return fail<T>(ok, text, T());
    if (ok)
        *ok = true;
    return value;
}

// Parses text in the given base; -1 takes the base from the prefix, so "0x1F" becomes "1F" in base
// 16 and gives 31. Text that detectRadix cannot place yields base 0 and ends in failBase.
template <class T> T parseInteger(const String& source, bool* ok, int base)
{
    constexpr int width = std::numeric_limits<T>::digits; // 31, 32, 63 or 64
    // Empty text counts as 0 and leaves ok as the caller set it.
    if (source.empty())
        return 0;
    String text = source;
    if (base == -1)
        base = detectRadix(source, text);
    if (base == 2) {
        // Every digit up to white space is read; a value wider than the type is out of range rather
        // than silently cut to its first digits.
        using U = std::make_unsigned_t<T>;
        U value = 0;
        // Counts digits from the first 1 onwards, so leading zeros do not use up the width.
        int usedBits = 0;
        bool good = true;
        for (std::size_t i = 0; i < text.length(); ++i) {
            const wchar_t c = text[i];
            if (c == L'0' || c == L'1') {
                if (usedBits > 0 || c == L'1')
                    ++usedBits;
                // For int the width is 31, so a 32nd significant digit fails here, before it is
                // shifted in.
                if (usedBits > width)
                    return fail<T>(ok, text, T());
                value = static_cast<U>((value << 1) | static_cast<U>(c - L'0'));
            } else if (std::iswspace(static_cast<wint_t>(c))) {
                break;
            } else {
                if (!ok)
                    throwConversion(text, typeName<T>());
                // With a flag the loop goes on: the stray character is passed over and the digits
                // after it still count.
                good = false;
            }
        }
        if (ok)
            *ok = good;
        return static_cast<T>(value);
    }
    if (base == 8 || base == 10 || base == 16)
        return readStream<T>(text, base, ok);
    return failBase<T>(ok, base, text);
}

} // namespace

String String::number(int value, int base)
{
    return integerText(value, base);
}
String String::number(unsigned int value, int base)
{
    return integerText(value, base);
}
String String::number(unsigned short value, int base)
{
    return integerText(value, base);
}
String String::number(long value, int base)
{
    return integerText(value, base);
}
String String::number(unsigned long value, int base)
{
    return integerText(value, base);
}
String String::number(long long value, int base)
{
    return integerText(value, base);
}
String String::number(unsigned long long value, int base)
{
    return integerText(value, base);
}

// Formats in the classic locale, so the point is '.' whatever the program's locale. A negative
// precision means 10 digits with trailing zeros removed: 2.5 with 'f' is first 2.5000000000, then
// 2.5.
String String::number(double value, char format, int precision)
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    stream.unsetf(std::ios::floatfield);
    switch (format) {
    case 'f':
        stream.setf(std::ios::fixed, std::ios::floatfield);
        break;
    case 'e':
        stream.setf(std::ios::scientific, std::ios::floatfield);
        break;
    case 'E':
        stream.setf(std::ios::scientific, std::ios::floatfield);
        stream.setf(std::ios::uppercase);
        break;
    case 'G':
        stream.setf(std::ios::uppercase);
        break;
    default:
        break;
    }
    stream.precision(precision >= 0 ? std::min(precision, 128) : 10);
    stream << value;
    std::wstring text = stream.str();
    if (precision < 0)
        internal::trimMantissaZeros(text, L'.');
    return String(text);
}

int String::toInt(bool* ok, int base) const
{
    return parseInteger<int>(*this, ok, base);
}

unsigned int String::toUInt(bool* ok, int base) const
{
    return parseInteger<unsigned int>(*this, ok, base);
}

std::int64_t String::toInt64(bool* ok, int base) const
{
    return parseInteger<std::int64_t>(*this, ok, base);
}

std::uint64_t String::toUInt64(bool* ok, int base) const
{
    return parseInteger<std::uint64_t>(*this, ok, base);
}


float String::toFloat(bool* ok) const
{
    if (empty())
        return 0.0f;
    return readStream<float>(*this, 10, ok);
}

double String::toDouble(bool* ok) const
{
    if (empty())
        return 0.0;
    return readStream<double>(*this, 10, ok);
}

bool String::parseBool(bool* ok) const
{
    if (empty())
        return false;
    // A stream reads a bool as a number and accepts only 0 and 1.
    return readStream<bool>(*this, 10, ok);
}

// Tries the words first, then 0 or 1 through parseBool, then an integer, where non-zero is true:
// "2" fails in parseBool but gives true through toInt. Empty text matches no word, and parseBool
// returns false without clearing good, so the result is false with ok set to true.
bool String::toBool(bool* ok) const
{
    static const wchar_t* const yes[] = { L"true", L"t", L"yes", L"y" };
    static const wchar_t* const no[] = { L"false", L"f", L"no", L"n" };
    const String lower = toLower();
    for (const wchar_t* word : yes) {
        if (lower == word) {
            if (ok)
                *ok = true;
            return true;
        }
    }
    for (const wchar_t* word : no) {
        if (lower == word) {
            if (ok)
                *ok = true;
            return false;
        }
    }
    bool good = true;
    bool value = parseBool(&good);
    if (!good) {
        good = true;
        value = toInt(&good, 10) != 0;
    }
    if (!good)
        return fail<bool>(ok, *this, false);
    if (ok)
        *ok = true;
    return value;
}

} // namespace vork

namespace vork {

String toStringBase(std::uint64_t value, int base)
{
    return integerText(static_cast<unsigned long long>(value), base);
}

String int16Text(std::int16_t value, int base)
{
    // The unsigned type keeps the pattern at 16 bits; widened as a signed int, -1 would show 32
    // ones in base 2.
    if (base == 2 || base == 8 || base == 16)
        return integerText(static_cast<unsigned short>(value), base);
    return integerText(static_cast<int>(value), base);
}

std::uint64_t base2ToUInt64(const String& text, bool* ok)
{
    // Digit weights come from the position within the first 64 characters; the rest is ignored.
    const std::size_t n = std::min<std::size_t>(text.length(), 64);
    std::uint64_t value = 0;
    bool good = true;
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        if (std::iswspace(static_cast<wint_t>(c)))
            break;
        if (c == L'1') {
            // n is at most 64, so the shift stays within 0 to 63. For "101" the ones at positions
            // 0 and 2 set bits 2 and 0, giving 5.
            value |= std::uint64_t(1) << (n - 1 - i);
        } else if (c != L'0') {
            if (!ok)
                throwConversion(text, typeName<std::uint64_t>());
            good = false;
        }
    }
    if (ok)
        *ok = good;
    return value;
}

} // namespace vork
