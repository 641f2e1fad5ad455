/*
 * Reads real numbers from text, writes them as text, and cuts them to 64-bit integers. Reading
 * skips leading blanks, narrows the rest to ASCII and takes the sign off before converting.
 * Reading and writing both use a point for decimals whatever the locale.
 */
#include "vork/value/internal/real_text.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/stringstream.h"

#include <charconv>
#include <cmath>
#include <cwctype>
#include <limits>
#include <locale>

namespace vork::value_internal {

double parseReal(const String& text, bool* ok, const char* typeName)
{
    if (text.empty())
        return 0.0;
    // Narrow the text; anything outside ASCII cannot be part of a number.
    std::string narrow;
    narrow.reserve(text.length());
    std::size_t i = 0;
    const std::size_t n = text.length();
    while (i < n && std::iswspace(static_cast<wint_t>(text[i].GetValue())))
        ++i;
    for (; i < n; ++i) {
        const wchar_t c = text[i].GetValue();
        narrow += (c > 0 && c < 128) ? static_cast<char>(c) : '\x7f';
    }
    const char* begin = narrow.data();
    const char* end = begin + narrow.size();
    bool negative = false;
    if (begin != end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    double value = 0.0;
    // from_chars would also take "inf", "nan" or a second minus, so a digit or point must come
    // first: "+-5" fails here.
    bool good = begin != end && (std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '.');
    if (good) {
        // A value too large for a double, such as "1e999", sets ec and counts as failure.
        auto result = std::from_chars(begin, end, value, std::chars_format::general);
        good = result.ec == std::errc();
    }
    if (!good) {
        if (ok) {
            *ok = false;
            return 0.0;
        }
        throw BadStringConversion(
            FormatArgs(translate("Converting: \"%1\" to type: %2")).arg(text).argText(typeName).str());
    }
    if (ok)
        *ok = true;
    return negative ? -value : value;
}

String streamReal(double value)
{
    String out;
    StringStream stream(out);
    stream.imbue(std::locale::classic());
    stream << value;
    return out;
}

long long truncToInt64(double value)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    // 2^63 itself is excluded because the largest long long has no exact double. The negated test
    // also catches NaN.
    if (!(value >= -limit && value < limit))
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

} // namespace vork::value_internal
