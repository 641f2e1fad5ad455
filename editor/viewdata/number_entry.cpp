/*
 * Turns typed text into numbers for the views' edit methods, ignoring spaces and tabs at both
 * ends. The integer readers check digits and length before converting, so the standard conversions
 * cannot throw, and they leave the value untouched on failure.
 */
#include "editor/viewdata/internal/number_entry.h"

#include "editor/utilities/string_util.h"

#include <cctype>
#include <limits>

namespace editor {

namespace {

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Needs at least one digit after the start position, so "-" and "0x" alone are refused.
bool AllDigits(const std::string& text, std::size_t from, int base)
{
    if (from >= text.size())
        return false;
    for (std::size_t i = from; i < text.size(); ++i) {
        // The character tests are undefined for negative values, which a plain char can have.
        const auto c = static_cast<unsigned char>(text[i]);
        if (base == 16 ? !std::isxdigit(c) : !std::isdigit(c))
            return false;
    }
    return true;
}

} // namespace

bool ReadEntryNumber(const std::string& text, double& value)
{
    const std::string entry = Trimmed(text);
    return !entry.empty() && StringToDouble(entry, value);
}

bool ReadEntryInteger(const std::string& text, std::int32_t& value)
{
    const std::string entry = Trimmed(text);
    const std::size_t digits = !entry.empty() && entry[0] == '-' ? 1 : 0;
    // Ten digits fit easily into long long; the range check below then refuses "2147483648".
    if (!AllDigits(entry, digits, 10) || entry.size() - digits > 10)
        return false;
    const long long read = std::stoll(entry);
    if (read < std::numeric_limits<std::int32_t>::min() || read > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(read);
    return true;
}

// With mode 2, "10" gives 16; in other modes it gives 10 and "0x10" gives 16. Leading zeros count
// towards the length limits, and a sign is refused.
bool ReadEntryHexOrDecimal(const std::string& text, int mode, std::uint32_t& value)
{
    const std::string entry = Trimmed(text);
    const bool prefixed = entry.size() > 1 && entry[0] == '0' && (entry[1] == 'x' || entry[1] == 'X');
    if (mode == 2 || prefixed) {
        const std::size_t from = prefixed ? 2 : 0;
        if (!AllDigits(entry, from, 16) || entry.size() - from > 8)
            return false;
        value = static_cast<std::uint32_t>(std::stoul(entry.substr(from), nullptr, 16));
        return true;
    }
    if (!AllDigits(entry, 0, 10) || entry.size() > 10)
        return false;
    const unsigned long long read = std::stoull(entry);
    if (read > std::numeric_limits<std::uint32_t>::max())
        return false;
    value = static_cast<std::uint32_t>(read);
    return true;
}

VValidationResultSet NotANumber()
{
    return VValidationResultSet(VValidationResult(190));
}

VValidationResultSet NotAnInteger()
{
    return VValidationResultSet(VValidationResult(191));
}

} // namespace editor
