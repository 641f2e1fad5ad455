#include "zorov/ldf/lexical.h"

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace zorov_ldf {

namespace {

std::size_t signLength(std::string_view text, std::size_t pos)
{
    return pos < text.size() && (text[pos] == '+' || text[pos] == '-') ? 1 : 0;
}

std::size_t digitsFrom(std::string_view text, std::size_t pos)
{
    std::size_t end = pos;
    while (end < text.size() && isDigit(static_cast<unsigned char>(text[end])))
        ++end;
    return end - pos;
}

} // namespace

std::size_t decimalLength(std::string_view text, std::size_t pos)
{
    const std::size_t sign = signLength(text, pos);
    const std::size_t digits = digitsFrom(text, pos + sign);
    return digits ? sign + digits : 0;
}

std::size_t hexLength(std::string_view text, std::size_t pos)
{
    std::size_t at = pos + signLength(text, pos);
    if (at + 2 >= text.size() || text[at] != '0' || (text[at + 1] != 'x' && text[at + 1] != 'X'))
        return 0;
    at += 2;
    const std::size_t first = at;
    while (at < text.size() && isHexDigit(static_cast<unsigned char>(text[at])))
        ++at;
    if (at == first || at >= text.size() || isWordByte(static_cast<unsigned char>(text[at])))
        return 0;
    return at - pos;
}

std::size_t realLength(std::string_view text, std::size_t pos)
{
    std::size_t at = pos + signLength(text, pos);
    const std::size_t whole = digitsFrom(text, at);
    at += whole;
    bool point = false;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = digitsFrom(text, at + 1);
        if (whole + fraction > 0) {
            point = true;
            at += 1 + fraction;
        }
    }
    if (!point && whole == 0)
        return 0;
    bool exponent = false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        const std::size_t sign = signLength(text, at + 1);
        const std::size_t digits = digitsFrom(text, at + 1 + sign);
        if (digits) {
            exponent = true;
            at += 1 + sign + digits;
        }
    }
    if (!point && !exponent)
        return 0;
    return at - pos;
}

std::int32_t decimalValue(std::string_view token)
{
    std::size_t at = 0;
    bool negative = false;
    if (at < token.size() && (token[at] == '+' || token[at] == '-'))
        negative = token[at++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; at < token.size() && isDigit(static_cast<unsigned char>(token[at])); ++at) {
        value = value * 10 + (token[at] - '0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(value >= limit ? limit - 1 : value);
}

std::uint64_t hexValue(std::string_view token)
{
    std::size_t at = 0;
    bool negative = false;
    if (at < token.size() && (token[at] == '+' || token[at] == '-'))
        negative = token[at++] == '-';
    at += 2;
    std::uint64_t value = 0;
    for (; at < token.size() && isHexDigit(static_cast<unsigned char>(token[at])); ++at) {
        const unsigned char c = static_cast<unsigned char>(token[at]);
        const unsigned digit = isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) {
            value = std::numeric_limits<std::uint64_t>::max();
            continue;
        }
        value = (value << 4) | digit;
    }
    return negative ? ~value + 1 : value;
}

double cRealValue(std::string_view text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string copy(text);
    return cLocale ? strtod_l(copy.c_str(), nullptr, cLocale) : 0.0;
}

} // namespace zorov_ldf
