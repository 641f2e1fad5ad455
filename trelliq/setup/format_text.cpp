// Narrow-text printing helpers.
#include "trelliq/setup/format_text.h"

#include <cstdio>

namespace {

// Two passes over the same arguments: the first only measures, the second writes. Nothing checks
// the format against the arguments, so each caller must cast to the type its conversion expects
// and pass strings as c_str().
template <class... Args> std::string printed(const char* format, Args... args)
{
    const int length = std::snprintf(nullptr, 0, format, args...);
    // An encoding failure returns a negative length, which would turn into a huge size in the cast
    // below; it gives an empty text, as an empty print does.
    if (length <= 0)
        return std::string();
    // One extra character, because snprintf counts the terminator in the size and would otherwise
    // cut the last character; the resize drops it again.
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

} // namespace

std::string formatGeneral(double value)
{
    // Seven significant digits: 1234567.8 gives 1234568, and 12345678 gives 1.234568e+07.
    return printed("%.7g", value);
}

void formatFixedPoint(std::string& out, const std::string& prefix, int integerWidth, int integerPart,
    int fractionWidth, int fractionPart)
{
    // Widths are minimums, so a fraction of 123 at width 2 prints all three digits.
    out = printed("%s%0*d.%0*d", prefix.c_str(), integerWidth, integerPart, fractionWidth, fractionPart);
}

std::string formatShort(const char* format, std::int16_t value)
{
    return printed(format, static_cast<int>(value));
}

std::string formatByteText(const char* format, std::uint8_t value, const std::string& text)
{
    return printed(format, static_cast<int>(value), text.c_str());
}

std::string formatUIntText(const char* format, std::uint32_t value, const std::string& text)
{
    return printed(format, static_cast<unsigned>(value), text.c_str());
}

std::string formatByte(const char* format, std::uint8_t value)
{
    return printed(format, static_cast<int>(value));
}

std::string formatTextBytes3(
    const char* format, const std::string& text, std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    return printed(format, text.c_str(), static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
}

std::string formatDayMonthYear(
    const std::string& prefix, std::uint8_t day, const std::string& month, std::uint8_t year)
{
    return printed(
        "%s%02d %s %02d", prefix.c_str(), static_cast<int>(day), month.c_str(), static_cast<int>(year));
}

std::string formatText(const char* format, const std::string& text)
{
    // The text is an argument and not the format, so a percent sign in it prints as itself.
    return printed(format, text.c_str());
}

void formatUInt(std::string& out, const char* format, std::uint32_t value)
{
    out = printed(format, static_cast<unsigned>(value));
}

vork::FormatArgs& messageArgChar(vork::FormatArgs& message, char16_t character)
{
    return message.arg(vork::String(1, static_cast<wchar_t>(character)));
}
