/*
 * Turns typed multiplexor texts into the stored decimal form and reads the first number back from
 * it. NormaliseMultiplexRanges splits at ';' and puts an item through the digit check before
 * ParseValueRange converts it. IsMultiplexRangeItem offers the same check by itself, so a caller's
 * test of one item stays in step with normalising. The functions keep no state between calls.
 */
#include "editor/sigsheet/multiplex_ranges.h"

#include "editor/adapters/multiplex_ext_ad.h"

#include <cerrno>
#include <cstdlib>

namespace editor {

namespace {

std::string trimBlanks(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    const std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

/// A number of the number format: hexadecimal digits in format 2, else decimal digits or "0x" and
/// hexadecimal digits.
bool isMultiplexNumber(const std::string& text, int numberFormat)
{
    std::string digits = trimBlanks(text);
    bool hex = numberFormat == 2;
    // The prefix is taken in either format; a bare "0x" is too short for this branch and fails
    // below on its 'x'.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
        hex = true;
    }
    if (digits.empty())
        return false;
    for (char c : digits) {
        const bool decimal = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!decimal && !(hex && letter))
            return false;
    }
    return true;
}

bool isMultiplexItem(const std::string& item, int numberFormat)
{
    // The split is at the first dash, so "-5" fails on its empty left part and "5-7-9" on the
    // second dash in "7-9".
    const std::size_t dash = item.find('-');
    if (dash == std::string::npos)
        return isMultiplexNumber(item, numberFormat);
    return isMultiplexNumber(item.substr(0, dash), numberFormat)
        && isMultiplexNumber(item.substr(dash + 1), numberFormat);
}

} // namespace

bool IsMultiplexRangeItem(const std::string& item, int numberFormat)
{
    return isMultiplexItem(item, numberFormat);
}

std::string CutAtDescription(const std::string& text)
{
    const std::size_t at = text.find(" (");
    if (at == std::string::npos || at == 0)
        return text;
    return text.substr(0, at);
}

std::string NormaliseMultiplexRanges(const std::string& text, int numberFormat)
{
    std::string joined;
    std::size_t begin = 0;
    // Running up to and including text.size() makes an empty text or a trailing ';' yield an empty
    // item, which the check drops.
    while (begin <= text.size()) {
        std::size_t end = text.find(';', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(begin, end - begin);
        VValueRange range;
        if (isMultiplexItem(item, numberFormat) && ParseValueRange(item, numberFormat, range) != 0) {
            if (!joined.empty())
                joined += ';';
            joined += std::to_string(range.first) + "-" + std::to_string(range.second);
        }
        begin = end + 1;
    }
    return joined;
}

std::optional<std::int64_t> FirstMultiplexValue(const std::string& ranges)
{
    std::size_t start = 0;
    while (start < ranges.size() && (ranges[start] == ' ' || ranges[start] == '\t'))
        ++start;
    if (start == ranges.size())
        return std::nullopt;
    const char* begin = ranges.c_str() + start;
    char* end = nullptr;
    // strtoll leaves errno alone on success, so an older ERANGE would count as an overflow here.
    // Parsing stops at the first foreign character: "5-7;1-1" gives 5.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 0);
    if (end == begin || errno == ERANGE)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

} // namespace editor
