/*
 * Converts GUIDs to and from text at run time, leaving parsing to the header's constexpr parser so
 * that literals and run-time text obey the same rules.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace platform::com {

std::optional<GUID> parseGuid(std::string_view text)
{
    GUID g;
    if (!detail::parseGuidText(text, g))
        return std::nullopt;
    return g;
}

std::string toString(const GUID& g, bool lower)
{
    // The braced text is 38 characters plus a terminator, so it fits.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer,
        lower ? "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}"
              : "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
        g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
        g.Data4[6], g.Data4[7]);
    return buffer;
}

std::u16string toU16String(const GUID& g, bool lower)
{
    const std::string text = toString(g, lower);
    // Widening each char is enough because the text is pure ASCII.
    return std::u16string(text.begin(), text.end());
}

} // namespace platform::com
