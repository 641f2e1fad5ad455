// Hexadecimal helpers, OEM text, radix prefixes and decimal trailing zeros.
#include "vork/base/hex.h"

#include <iostream>
#include <locale>

#include "platform/codepage/codepage.h"
#include "vork/base/internal/trim.h"

namespace vork {

// Turns hexadecimal digits into numbers and bytes into digits, converts OEM text through the
// platform's code-page functions, and recognises radix prefixes. The lenient digit helpers build
// on parseHexDigit and let a non-digit count as 0, while parseHexByte reports it. trimDecimalZeros
// gets the decimal point from decimalPoint and leaves the cutting to internal::trimMantissaZeros.
// No state is kept except the decimal point that decimalPoint caches.
int hexDigitValue(wchar_t c)
{
    int value = 0;
    parseHexDigit(c, value);
    return value;
}

bool parseHexDigit(wchar_t c, int& value)
{
    if (c >= L'0' && c <= L'9')
        value = c - L'0';
    else if (c >= L'A' && c <= L'F')
        value = c - L'A' + 10;
    else if (c >= L'a' && c <= L'f')
        value = c - L'a' + 10;
    else
        return false;
    return true;
}

bool parseHexByte(wchar_t high, wchar_t low, std::uint8_t& byte)
{
    int h = 0, l = 0;
    // Both digits go into locals first, so byte is written only when the pair is complete.
    if (!parseHexDigit(high, h) || !parseHexDigit(low, l))
        return false;
    // The high digit fills the upper four bits: 'A' and '5' give 10 << 4 | 5 = 165.
    byte = static_cast<std::uint8_t>(h << 4 | l);
    return true;
}

std::uint8_t hexPairValue(wchar_t high, wchar_t low)
{
    return static_cast<std::uint8_t>(hexDigitValue(high) << 4 | hexDigitValue(low));
}

void toHex(const void* bytes, std::size_t count, char* out)
{
    static const char digits[] = "0123456789abcdef";
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < count; ++i) {
        *out++ = digits[in[i] >> 4];
        *out++ = digits[in[i] & 0x0F];
    }
    *out = '\0';
}

std::string toHex(const void* bytes, std::size_t count)
{
    std::string out(2 * count, '\0');
    toHex(bytes, count, out.data()); // writes the terminator into the string's own NUL slot
    return out;
}

String digestToHex(const std::uint8_t* digest20)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    wchar_t text[40];
    for (std::size_t i = 0; i < 20; ++i) {
        text[2 * i] = digits[digest20[i] >> 4];
        text[2 * i + 1] = digits[digest20[i] & 0x0F];
    }
    // text holds exactly 40 characters and no terminator, so the length has to be passed.
    return String(text, 40);
}

String fromOem(const char* oem)
{
    return oem ? String(platform::codepage::toWide(platform::codepage::oem, oem)) : String();
}

std::string toOem(const String& text)
{
    return platform::codepage::fromWide(platform::codepage::oem, { text.wc_str(), text.length() });
}

int detectRadix(const String& text, String& rest)
{
    const std::size_t n = text.length();
    // Reading past the end yields NUL, which matches no prefix, so the branches below need no
    // length checks of their own.
    auto at = [&](std::size_t i) { return i < n ? static_cast<wchar_t>(text[i]) : L'\0'; };
    auto bit = [&](std::size_t i) { return at(i) == L'0' || at(i) == L'1'; };
    int base = 0;
    std::size_t skip = 0;
    if (n == 0) {
        base = 0;
    } else if ((at(0) == L'b' || at(0) == L'B') && bit(1)) {
        base = 2;
        skip = 1;
    } else if (at(0) == L'0' && (at(1) == L'b' || at(1) == L'B') && bit(2)) {
        // The digit test keeps a bare marker out: "0b2" falls through to the decimal branch, since
        // it starts with a digit.
        base = 2;
        skip = 2;
    } else if (at(0) == L'$') {
        base = 16;
        skip = 1;
    } else if (at(0) == L'0' && (at(1) == L'x' || at(1) == L'X')) {
        base = 16;
        skip = 2;
    } else if ((at(0) >= L'0' && at(0) <= L'9') || at(0) == L'-') {
        base = 10;
    }
    rest = base == 0 ? String() : text.mid(skip);
    return base;
}

int detectRadix(const String& text)
{
    String rest;
    return detectRadix(text, rest);
}

void trimDecimalZeros(String& text)
{
    // The cast to unsigned char keeps a point character above 127 from becoming a negative wide
    // character.
    const wchar_t point = static_cast<unsigned char>(decimalPoint(std::cout));
    std::wstring s(text.wc_str(), text.length());
    if (s.find(point) == std::wstring::npos)
        return;
    internal::trimMantissaZeros(s, point);
    text = s;
}

namespace internal {

void trimMantissaZeros(std::wstring& text, wchar_t point)
{
    const std::size_t dot = text.find(point);
    if (dot == std::wstring::npos)
        return;
    // Only the mantissa is trimmed: an exponent's zeros are part of its value.
    std::size_t exp = text.find_first_of(L"eE", dot);
    if (exp == std::wstring::npos)
        exp = text.size();
    std::size_t end = exp;
    while (end > dot + 1 && text[end - 1] == L'0')
        --end;
    // No decimals are left, so the point goes too: in "3.000" end stops at 2 and drops to 1,
    // leaving "3".
    if (end == dot + 1)
        --end;
    text.erase(end, exp - end);
}

} // namespace internal

char decimalPoint(const std::ios_base& stream)
{
    static const char point = std::use_facet<std::numpunct<char>>(stream.getloc()).decimal_point();
    return point;
}

} // namespace vork
