/*
 * Converts between the texts of number fields and J1939 values, keeping no state between calls.
 * OpenMessageFields splits an identifier into the values to show, ApplyPgnRules decides what a
 * typed PGN does to the addresses, and ReadMessageFields turns four texts back into checked
 * values. The rewriting functions change the base of a text, and MatchNumberEntry finds the list
 * entry for a typed one. Numbers are read with sscanf, which stops at the first character that
 * does not fit, so text behind a number does not make reading fail.
 */
#include "plugins/j1939/j1939_numbers.h"

#include "plugins/j1939/j1939_id.h"
#include "plugins/j1939/j1939_texts.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>

namespace j1939 {

namespace {

std::string trimmedText(const std::string& text)
{
    // Only blanks are trimmed, not tabs; the early return keeps npos out of the length calculation
    // below.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string lowerText(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool hasHexPrefix(const std::string& text)
{
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

bool sameTextIgnoringCase(const std::string& a, const std::string& b)
{
    return lowerText(a) == lowerText(b);
}

/// "0x%X" or "0x%x" with the zero fill of a combo box entry.
std::string hexEntryText(std::uint32_t value, int zeroFill, bool upperCase)
{
    // The digit count is a minimum: with zeroFill 1, 5 becomes "0x05", while 0x1FF keeps its three
    // digits.
    int digits = 1;
    if (zeroFill == 1)
        digits = 2;
    else if (zeroFill == 2)
        digits = 4;
    char text[32];
    std::snprintf(text, sizeof text, upperCase ? "0x%0*X" : "0x%0*x", digits, static_cast<unsigned>(value));
    return text;
}

} // namespace

std::string RewriteEditText(const std::string& text, int currentBase, int targetBase, bool upperCase)
{
    bool hex = false;
    // A text in base 1 without a 0x prefix is read as decimal; the prefix below overrides the
    // current base either way.
    if (currentBase == 16)
        hex = true;
    else if (currentBase != 1 && currentBase != 10)
        return text;
    std::string digits = trimmedText(text);
    if (hasHexPrefix(digits)) {
        digits.erase(0, 2);
        hex = true;
    }
    // A bare "0x" also ends here and empties the field.
    if (digits.empty())
        return {};
    // Base 1 copies the digits instead of converting them, so "1F" in base 16 becomes "0x1f", and
    // it stops at the first character outside the range.
    if (targetBase == 1) {
        std::string result = "0x";
        for (const char c : lowerText(digits)) {
            if (c < '0' || c > 'f')
                break;
            result += c;
        }
        return result;
    }
    if (targetBase != 10 && targetBase != 16)
        return text;
    // Stays 0 when no number can be read, so "xyz" in base 10 is rewritten as "0".
    long long value = 0;
    if (hex) {
        unsigned long long bits = 0;
        if (std::sscanf(digits.c_str(), "%llx", &bits) == 1)
            value = static_cast<long long>(bits);
    } else {
        std::sscanf(digits.c_str(), "%lld", &value);
    }
    char result[40];
    if (targetBase == 10)
        std::snprintf(result, sizeof result, "%lld", value);
    else
        std::snprintf(result, sizeof result, upperCase ? "0x%llX" : "0x%llx", static_cast<unsigned long long>(value));
    return result;
}

// The number is converted and the label behind it is put back: "16 Engine" from base 10 to 16 with
// zeroFill 1 gives "0x10 Engine".
std::string RewriteEntryText(const std::string& text, int currentBase, int targetBase, int zeroFill, bool upperCase)
{
    std::string body = trimmedText(text);
    bool hex = currentBase == 16;
    if (hasHexPrefix(body)) {
        body.erase(0, 2);
        hex = true;
    }
    long long value = 0;
    char tail[256] = "";
    // sscanf reports failure on an empty text, so an empty entry skips it and is rewritten as the
    // number 0.
    if (!body.empty()) {
        int read = 0;
        if (hex) {
            unsigned long long bits = 0;
            // The width 255 leaves room for the terminating null in tail; a label is optional, so
            // one successful conversion is enough.
            read = std::sscanf(body.c_str(), "%llx%255[a-zA-Z ]", &bits, tail);
            value = static_cast<long long>(bits);
        } else {
            read = std::sscanf(body.c_str(), "%lld%255[a-zA-Z ]", &value, tail);
        }
        if (read < 1)
            return body;
    }
    // Entries are 32 bits wide: "0xFFFFFFFF" becomes "-1" in base 10, and "-1" becomes 0xFFFFFFFF
    // again.
    const std::uint32_t low = static_cast<std::uint32_t>(value);
    std::string result;
    if (targetBase == 16) {
        result = hexEntryText(low, zeroFill, upperCase);
    } else {
        char number[16];
        std::snprintf(number, sizeof number, "%i", static_cast<int>(low));
        result = number;
    }
    return result + tail;
}

int MatchNumberEntry(const std::vector<std::string>& entries, const std::string& text, int base)
{
    // Equal text wins over an equal number anywhere in the list, hence a full pass of its own.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (sameTextIgnoringCase(entries[i], text))
            return static_cast<int>(i);
    // Lower case lets the literal "0x" in the formats below match a typed "0X" too.
    const std::string typed = lowerText(text);
    // -1 stands for no number, so a negative typed number selects nothing in the second pass.
    long long wanted = -1;
    unsigned hexValue = 0;
    int decValue = 0;
    // In base 16 a plain "10" means 16 and matches the entry "0x10" or "16"; in other bases it
    // takes the prefix to mean that.
    if (base == 16) {
        if (std::sscanf(typed.c_str(), "%x", &hexValue) == 1)
            wanted = hexValue;
    } else if (std::sscanf(typed.c_str(), "0x%x", &hexValue) == 1) {
        wanted = hexValue;
    } else if (std::sscanf(typed.c_str(), "%d", &decValue) == 1) {
        wanted = decValue;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string entry = lowerText(entries[i]);
        long long number = 0;
        if (std::sscanf(entry.c_str(), "0x%x", &hexValue) == 1)
            number = hexValue;
        else if (std::sscanf(entry.c_str(), "%d", &decValue) == 1)
            number = decValue;
        else
            wanted = -1; // no later entry can match
        if (wanted >= 0 && number == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<long> ReadCNumber(const std::string& text)
{
    long value = 0;
    // %li picks the base from the prefix: "0x10" is 16 and "010" is 8. Characters behind the
    // number are ignored.
    if (std::sscanf(text.c_str(), "%li", &value) != 1)
        return std::nullopt;
    return value;
}

std::optional<long> ReadAddressText(const std::string& text)
{
    // The labels come from Text(), so a loaded language module changes which words are accepted
    // here.
    if (sameTextIgnoringCase(text, Text(1000)) || text == "*")
        return static_cast<long>(kNullAddress);
    if (sameTextIgnoringCase(text, Text(1001)))
        return static_cast<long>(kGlobalAddress);
    return ReadCNumber(text);
}

std::string DisplayNumber(std::uint32_t value, bool hex)
{
    char text[16];
    std::snprintf(text, sizeof text, hex ? "0x%X" : "%u", static_cast<unsigned>(value));
    return text;
}

MessageFields OpenMessageFields(std::uint32_t id, bool* sourceReset)
{
    MessageFields fields;
    const SplitId parts = SplitJ1939Id(id);
    fields.pgn = PgnOfJ1939Id(id);
    fields.priority = (id >> 26) & 0x7;
    fields.source = id & 0xFF;
    // Under J1939 a PDU1 identifier carries a destination address, while PDU2 is a broadcast.
    // 0x18EF2103 has priority 6 and source 3, and its PF 0xEF is PDU1, so its destination is
    // taken.
    fields.destination = IsPdu1Format(id >> 16) ? parts.destination : kGlobalAddress;
    fields.dataPage = (id >> 24) & 0x3;
    // ReadMessageFields accepts a source up to 254, so a 255 left in place would fail there.
    const bool reset = fields.source == 0xFF;
    if (reset)
        fields.source = 0;
    if (sourceReset)
        *sourceReset = reset;
    return fields;
}

PgnRuling ApplyPgnRules(std::uint32_t pgn, bool legacy)
{
    PgnRuling ruling;
    ruling.pgn = pgn;
    // The mask drops the data page bits, so 0x1EF00 follows the same rules as 0xEF00.
    const std::uint32_t pf = (pgn >> 8) & 0xFF;
    const bool pdu1 = IsPdu1Format(pf);
    if (!pdu1) {
        ruling.destination = kGlobalAddress;
        ruling.destinationEnabled = false;
    } else if ((pgn & 0xFF) != 0) {
        // The low byte of a PDU1 PGN is taken as the destination: 0xEF21 gives destination 0x21
        // and PGN 0xEF00. With a low byte of 0, destination stays unset and no new one is asked
        // for.
        ruling.destination = pgn & 0xFF;
        ruling.pgn = pgn & ~0xFFu;
    }
    // Runs after the general rules and may override them: for 0xEA21 the destination 0x21 is
    // replaced by the null address and both address fields are disabled.
    if (legacy) {
        if (pf == 0xEF) {
            ruling.destinationEnabled = true;
            ruling.sourceEnabled = true;
        } else if (pf == 0xFF) {
            ruling.sourceEnabled = true;
            ruling.destinationEnabled = false;
        } else {
            ruling.destination = pdu1 ? kNullAddress : kGlobalAddress;
            ruling.source = kNullAddress;
            ruling.destinationEnabled = false;
            ruling.sourceEnabled = false;
        }
    }
    return ruling;
}

std::optional<FieldError> ReadMessageFields(const std::string& source, const std::string& destination,
    const std::string& priority, const std::string& pgn, MessageFields& fields)
{
    // An unreadable text arrives as nullopt and counts as out of range.
    const auto inRange = [](const std::optional<long>& value, long high) { return value && *value >= 0 && *value <= high; };
    const auto sourceValue = ReadAddressText(source);
    if (!inRange(sourceValue, 254))
        return FieldError{FieldError::source, 0, 254};
    const auto destinationValue = ReadAddressText(destination);
    if (!inRange(destinationValue, 255))
        return FieldError{FieldError::destination, 0, 255};
    const auto priorityValue = ReadCNumber(priority);
    if (!inRange(priorityValue, 7))
        return FieldError{FieldError::priority, 0, 7};
    const auto pgnValue = ReadCNumber(pgn);
    if (!inRange(pgnValue, 0x3FFFF))
        return FieldError{FieldError::pgn, 0, 0x3FFFF};
    // The output is written once all four checks have passed, so a failure leaves the caller's
    // fields untouched.
    fields.source = static_cast<std::uint32_t>(*sourceValue);
    fields.destination = static_cast<std::uint32_t>(*destinationValue);
    fields.priority = static_cast<std::uint32_t>(*priorityValue);
    fields.pgn = static_cast<std::uint32_t>(*pgnValue);
    // Derived from the PGN so that both agree: 0x1FEF1 gives data page 1.
    fields.dataPage = (fields.pgn >> 16) & 0x3;
    return std::nullopt;
}

} // namespace j1939
