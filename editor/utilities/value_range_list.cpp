/*
 * Turns typed text into a list of 32-bit values and ranges and back, and tells whether a value is
 * covered. Parse cuts the text at semicolons and hands each token to ParseEntry, which checks
 * characters and hyphens and picks the base before it reads the two bounds. A single value is
 * stored as a range with equal bounds, which is how Format, Contains and Split tell the two kinds
 * apart. Format and FirstLower sort the stored entries in place, so calling them can change what
 * FormatPlain and Equals give afterwards.
 */
#include "editor/utilities/value_range_list.h"

#include <boost/tokenizer.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace editor {

namespace {

constexpr std::int32_t kInvalidCharacters = 236;
constexpr std::int32_t kSeveralHyphens = 237;
constexpr std::int32_t kBadRange = 238;

std::vector<std::string> tokens(const std::string& text, const char* separator)
{
    const boost::char_separator<char> split(separator);
    const boost::tokenizer<boost::char_separator<char>> parts(text, split);
    return std::vector<std::string>(parts.begin(), parts.end());
}

// strtoul of a 32-bit unsigned long: leading blanks skipped, "0x" allowed in base 16, a number too
// large for 32 bits reads as the largest.
std::uint32_t readNumber(const std::string& text, int base)
{
    // strtoull sets errno when it fails but does not clear it on success, so an old ERANGE would
    // be taken for this number's.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, base);
    // Two limits meet here: ERANGE catches numbers beyond 64 bits, the comparison those of 33 to
    // 64 bits, such as 0x100000000, which reads as 0xFFFFFFFF.
    if (errno == ERANGE || value > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(value);
}

std::string number(std::uint32_t value, int numberFormat)
{
    char text[16];
    std::snprintf(text, sizeof text, numberFormat == 2 ? "0x%X" : "%u", value);
    return text;
}

bool covers(const VValueRange& range, std::uint32_t value)
{
    // min and max let a range typed backwards, such as 9-5, cover 5 to 9 as well.
    return value >= std::min(range.lower, range.upper) && value <= std::max(range.lower, range.upper);
}

} // namespace

bool IsHexNumberText(const std::string& text)
{
    return text.find_first_of("XABCDEFxabcdef") != std::string::npos;
}

VValidationResult VValueRangeList::ParseEntry(const std::string& token, VValueRange& out)
{
    if (token.find_first_not_of("1234567890ABCDEFabcdefXx;- ") != std::string::npos)
        return VValidationResult(kInvalidCharacters);
    const auto hyphens = std::count(token.begin(), token.end(), '-');
    if (hyphens > 1)
        return VValidationResult(kSeveralHyphens);
    // The base is chosen once for the whole token, so a hexadecimal digit in one bound governs
    // both: 10-1F gives 16 to 31, while 10-19 gives 10 to 19.
    const int base = IsHexNumberText(token) ? 16 : 10;
    std::vector<std::string> parts;
    if (hyphens == 1) {
        parts = tokens(token, "-");
        // The tokenizer drops empty pieces, so 5- and -5 each leave one part and end here, before
        // parts[1] is read.
        if (parts.size() != 2)
            return VValidationResult(kBadRange);
    } else {
        parts = { token, token };
    }
    out.lower = readNumber(parts[0], base);
    out.upper = readNumber(parts[1], base);
    return VValidationResult(VValidationResult::Info_Ok);
}

VValidationResult VValueRangeList::Parse(const std::string& text, VValueRangeList& out)
{
    // Filled apart from out, so that a bad token late in the text cannot leave out half replaced.
    VValueRangeList parsed;
    for (const std::string& token : tokens(text, ";")) {
        VValueRange entry;
        const VValidationResult result = ParseEntry(token, entry);
        if (result.Code() != VValidationResult::Info_Ok)
            return result;
        parsed.Add(entry);
    }
    out = std::move(parsed);
    return VValidationResult(VValidationResult::Info_Ok);
}

std::string VValueRangeList::Format(int numberFormat)
{
    Sort();
    std::string text;
    for (const VValueRange& entry : mEntries) {
        if (!text.empty())
            text += ';';
        text += number(entry.lower, numberFormat);
        if (entry.lower != entry.upper)
            text += '-' + number(entry.upper, numberFormat);
    }
    return text;
}

std::string VValueRangeList::FormatPlain() const
{
    std::string text;
    for (const VValueRange& entry : mEntries) {
        if (!text.empty())
            text += ';';
        text += std::to_string(entry.lower) + '-' + std::to_string(entry.upper);
    }
    return text;
}

bool VValueRangeList::Equals(const VValueRangeList& other) const
{
    return FormatPlain() == other.FormatPlain();
}

bool VValueRangeList::Contains(std::uint32_t value, int mode) const
{
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const VValueRange& entry) {
        if (mode == 0)
            return entry.lower == entry.upper && entry.lower == value;
        // A backward range such as 9-5 fails the first comparison, so this mode does not match it,
        // though the last one does.
        if (mode == 1)
            return entry.lower < entry.upper && covers(entry, value);
        return covers(entry, value);
    });
}

bool VValueRangeList::FirstLower(std::uint32_t& value)
{
    Sort();
    if (mEntries.empty())
        return false;
    value = mEntries.front().lower;
    return true;
}

void VValueRangeList::Split(std::vector<std::uint32_t>& singles, std::vector<VValueRange>& ranges) const
{
    for (const VValueRange& entry : mEntries) {
        if (entry.lower == entry.upper)
            singles.push_back(entry.lower);
        else
            ranges.push_back(entry);
    }
}

void VValueRangeList::Sort()
{
    std::stable_sort(mEntries.begin(), mEntries.end(),
        [](const VValueRange& a, const VValueRange& b) { return a.lower < b.lower; });
}

} // namespace editor
