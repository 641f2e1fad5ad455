#include "editor/utilities/string_util.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

namespace editor {

namespace {

bool isBlankChar(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

void skipBlanks(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && isBlankChar(text[pos]))
        ++pos;
}

bool onlyBlanksFrom(std::string_view text, std::size_t pos)
{
    skipBlanks(text, pos);
    return pos == text.size();
}

// A stream's integer: blanks, an optional sign, digits; fails on overflow of a 32-bit long.
bool readStreamInteger(std::string_view text, std::size_t& pos, std::int64_t& value)
{
    skipBlanks(text, pos);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t first = pos;
    std::int64_t magnitude = 0;
    while (pos < text.size() && isDigitChar(text[pos])) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
        ++pos;
    }
    if (pos == first)
        return false;
    value = negative ? -magnitude : magnitude;
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

bool readFraction(std::string_view text, double& value)
{
    std::size_t pos = 0;
    skipBlanks(text, pos);
    if (pos == text.size())
        return false;
    double sign = 1.0;
    if (!isDigitChar(text[pos])) {
        if (text[pos] != '+' && text[pos] != '-')
            return false;
        sign = text[pos] == '-' ? -1.0 : 1.0;
        ++pos;
    }
    std::int64_t numerator = 0;
    std::int64_t denominator = 0;
    if (!readStreamInteger(text, pos, numerator))
        return false;
    skipBlanks(text, pos);
    if (pos == text.size() || text[pos] != '/')
        return false;
    ++pos;
    if (!readStreamInteger(text, pos, denominator) || !onlyBlanksFrom(text, pos))
        return false;
    value = sign * (static_cast<double>(numerator) / static_cast<double>(denominator));
    return true;
}

bool readHexInteger(std::string_view text, double& value)
{
    std::size_t pos = 2;
    const std::size_t first = pos;
    std::uint64_t number = 0;
    while (pos < text.size() && std::isxdigit(static_cast<unsigned char>(text[pos]))) {
        const char c = text[pos];
        const int digit = isDigitChar(c) ? c - '0' : (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        number = number * 16 + static_cast<std::uint64_t>(digit);
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return false;
        ++pos;
    }
    if (pos == first || !onlyBlanksFrom(text, pos))
        return false;
    value = static_cast<double>(number);
    return true;
}

bool readDecimal(std::string_view text, double& value)
{
    std::size_t pos = 0;
    skipBlanks(text, pos);
    const std::size_t start = pos;
    bool plus = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        plus = text[pos] == '+';
        ++pos;
    }
    std::size_t digits = 0;
    while (pos < text.size() && isDigitChar(text[pos])) {
        ++pos;
        ++digits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && isDigitChar(text[pos])) {
            ++pos;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const std::size_t exponentDigits = exponent;
        while (exponent < text.size() && isDigitChar(text[exponent]))
            ++exponent;
        if (exponent == exponentDigits)
            return false;
        pos = exponent;
    }
    if (!onlyBlanksFrom(text, pos))
        return false;
    const char* begin = text.data() + start + (plus ? 1 : 0);
    double parsed = 0.0;
    const auto result = std::from_chars(begin, text.data() + pos, parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + pos)
        return false;
    value = parsed;
    return true;
}

} // namespace

bool StringToDouble(std::string_view text, double& value)
{
    if (readFraction(text, value))
        return true;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return readHexInteger(text, value);
    return readDecimal(text, value);
}

bool IsHexNumber(std::string_view text)
{
    if (text.empty())
        return false;
    const std::size_t skip = text[0] == '-' ? 3 : 2;
    for (std::size_t i = skip; i < text.size(); ++i) {
        if (std::string_view("1234567890ABCDEFabcdef").find(text[i]) == std::string_view::npos)
            return false;
    }
    return true;
}

bool IsDecimalNumber(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i) {
        if (!isDigitChar(text[i]))
            return false;
    }
    return true;
}

std::string TrimSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

void TrimSpacesInPlace(std::string& text)
{
    text = TrimSpaces(text);
}

std::string StripAfterChar(std::string_view text, char stop)
{
    const std::size_t at = text.find(stop);
    if (at == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(0, at)) + "...";
}

bool ShortenPath(std::string& path, std::string_view replacement)
{
    std::size_t bestStart = 0;
    std::size_t bestLength = 0;
    bool found = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '\\' && path[i] != '/')
            continue;
        if (!found || i - start > bestLength) {
            bestStart = start;
            bestLength = i - start;
            found = true;
        }
        start = i + 1;
    }
    if (!found || bestStart <= 1)
        return false;
    std::string shorter = path.substr(0, bestStart);
    shorter += replacement;
    shorter += path.substr(bestStart + bestLength);
    if (shorter.size() >= path.size())
        return false;
    path = std::move(shorter);
    return true;
}

} // namespace editor
