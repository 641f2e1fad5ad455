/*
 * Converts number texts between decimal and hexadecimal and matches typed text against list
 * entries. Most paths strip blanks and a "0x" prefix, then pass the rest to one integer scanner,
 * which works in 64 bits and reports where the number ended. That end position separates "no
 * number" from a real 0 and marks where a suffix begins. Entry conversion and matching keep the
 * low 32 bits of the result, while the edit's text is written from all 64.
 */
#include "editor/controls/number_text.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace editor {

namespace {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string trimLeft(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return text.substr(pos);
}

// True for a bare "0x" too; whether digits follow is left to the caller.
bool hasHexPrefix(const std::string& text)
{
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// Reads a number at the start of text as scanf's integer conversions do: blanks, a sign, for base 16
// an optional "0x", then digits (wrapping on overflow). The characters read, 0 when no digit came.
std::size_t scanInteger(const std::string& text, int base, std::int64_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::size_t digitsAt = i;
    // The prefix is skipped only when a hexadecimal digit follows. In "0xg" the scan starts at the
    // "0" instead, reads 0 and stops at the "x".
    if (base == 16 && hasHexPrefix(text.substr(i)) && i + 2 < text.size() && hexDigitValue(text[i + 2]) >= 0)
        digitsAt = i + 2;
    // Unsigned, so that overflow wraps instead of being undefined behaviour.
    std::uint64_t bits = 0;
    std::size_t end = digitsAt;
    while (end < text.size()) {
        const int digit = hexDigitValue(text[end]);
        // The base check ends a decimal number at a letter: "12ab" stops after "12" in base 10 but
        // is read whole in base 16.
        if (digit < 0 || digit >= base)
            break;
        bits = bits * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        ++end;
    }
    // No digit was read, so value is left untouched; callers have to test the returned length
    // before using it.
    if (end == digitsAt)
        return 0;
    value = static_cast<std::int64_t>(negative ? 0 - bits : bits);
    // An index into the whole text, with blanks, sign and prefix included, so a caller can cut the
    // suffix there.
    return end;
}

std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c | 0x20);
    return text;
}

// A text read as a 32-bit number: "0x" and hexadecimal digits, else decimal.
std::optional<int> readEntryNumber(const std::string& lowered)
{
    // Expects lower-case text, since only 'x' is tested. Whatever follows the digits is ignored:
    // "10 ms" reads as 10. Keeping the low 32 bits makes "0xffffffff" equal to "-1".
    std::int64_t value = 0;
    if (lowered.size() >= 2 && lowered[0] == '0' && lowered[1] == 'x'
        && scanInteger(lowered.substr(2), 16, value) != 0)
        return static_cast<int>(static_cast<std::uint32_t>(value));
    if (scanInteger(lowered, 10, value) != 0)
        return static_cast<int>(static_cast<std::uint32_t>(value));
    return std::nullopt;
}

std::string hexText(std::uint32_t value, int displayKind, bool upperCase)
{
    const char* pad = "";
    // Padding depends on the value's size: 0xA becomes "0x0A" in kind 1 and "0x000A" in kind 2,
    // and 0x1F becomes "0x001F" in kind 2. Larger values get no zeros.
    if (displayKind == 1 && value <= 0xF)
        pad = "0";
    else if (displayKind == 2)
        pad = value <= 0xF ? "000" : value <= 0xFF ? "00" : value <= 0xFFF ? "0" : "";
    char text[32];
    std::snprintf(text, sizeof text, upperCase ? "0x%s%X" : "0x%s%x", pad, value);
    return text;
}

} // namespace

std::optional<std::string> ReformatNumberText(
    const std::string& text, int currentBase, int targetBase, bool upperCase)
{
    if (currentBase != 10 && currentBase != 16)
        return std::nullopt;
    std::string rest = trimLeft(text);
    int readBase = currentBase;
    if (hasHexPrefix(rest)) {
        rest = rest.substr(2);
        readBase = 16;
    }
    // Comes before the target base check, so an empty text gives "" whatever the target base is.
    if (rest.empty())
        return std::string();
    if (targetBase != 10 && targetBase != 16)
        return std::nullopt;
    std::int64_t value = 0;
    if (scanInteger(rest, readBase, value) == 0)
        value = 0;
    char out[40];
    // Uses the full 64-bit value: "-1" read in base 10 and written in base 16 has sixteen digits.
    if (targetBase == 10)
        std::snprintf(out, sizeof out, "%" PRId64, value);
    else
        std::snprintf(out, sizeof out, upperCase ? "0x%" PRIX64 : "0x%" PRIx64, static_cast<std::uint64_t>(value));
    return std::string(out);
}

std::optional<std::string> ConvertItemText(
    const std::string& text, int currentBase, int targetBase, int displayKind, bool upperCase)
{
    if ((currentBase != 10 && currentBase != 16) || (targetBase != 10 && targetBase != 16))
        return std::nullopt;
    std::string rest = trimLeft(text);
    int readBase = currentBase;
    if (hasHexPrefix(rest)) {
        rest = rest.substr(2);
        readBase = 16;
    }
    std::int64_t value = 0;
    const std::size_t end = scanInteger(rest, readBase, value);
    if (end == 0)
        return std::nullopt;
    // The suffix runs over letters and spaces and ends at the first other character. For "10 ms"
    // the number ends at 2 and the suffix at 5, so converting from 10 to 16 gives "0xa" plus "
    // ms".
    std::size_t suffixEnd = end;
    while (suffixEnd < rest.size()) {
        const char c = rest[suffixEnd];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' '))
            break;
        ++suffixEnd;
    }
    const std::string suffix = rest.substr(end, suffixEnd - end);
    const auto low = static_cast<std::uint32_t>(value);
    // Read as signed 32-bit: "0xFFFFFFFF" becomes "-1".
    if (targetBase == 10)
        return std::to_string(static_cast<std::int32_t>(low)) + suffix;
    return hexText(low, displayKind, upperCase) + suffix;
}

int FindMatchingEntry(const std::vector<std::string>& entries, const std::string& text, int mode, int base)
{
    const std::string typed = lower(text);
    if (mode == 2) {
        // The whole list is searched by text before numbers are tried. With entries "16" and
        // "0x10", typing "0X10" selects the second although the first has the same value.
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (lower(entries[i]) == typed)
                return static_cast<int>(i);
        // Text that is no number matches no entry by number (not even one numbered -1).
        std::optional<int> number;
        std::int64_t value = 0;
        // The base affects the typed text alone; entries are read by their own notation. Typing
        // "10" in base 16 means 16 and finds an entry "16" or "0x10", provided no entry is the
        // text "10".
        if (base == 16) {
            if (scanInteger(typed, 16, value) != 0)
                number = static_cast<int>(static_cast<std::uint32_t>(value));
        } else {
            number = readEntryNumber(typed);
        }
        if (!number)
            return -1;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::optional<int> entry = readEntryNumber(lower(entries[i]));
            if (entry && *entry == *number)
                return static_cast<int>(i);
        }
        return -1;
    }
    if (mode == 1) {
        // An entry shorter than the typed text cannot match, and an empty typed text matches the
        // first entry.
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (lower(entries[i]).compare(0, typed.size(), typed) == 0)
                return static_cast<int>(i);
    }
    return -1;
}

std::string ValueDescriptionText(int value, const std::string& description, int numberFormat)
{
    char number[24];
    if (numberFormat == 2)
        std::snprintf(number, sizeof number, "0x%X", static_cast<unsigned>(value));
    else
        std::snprintf(number, sizeof number, "%d", value);
    return std::string(number) + " (" + description + ")";
}

} // namespace editor
