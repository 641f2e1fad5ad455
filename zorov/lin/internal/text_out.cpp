// Number forms of the LIN description writers.
#include "zorov/lin/internal/text_out.h"

#include <charconv>
#include <cmath>

namespace zorov_lin {

// Appends numbers through std::to_chars, which ignores the locale and writes no terminator, so the
// text taken ends at result.ptr. Each function returns the object for chaining, and of these only
// real marks the text unreadable.
TextOut& TextOut::operator<<(long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    mText.append(buffer, result.ptr);
    return *this;
}

TextOut& TextOut::hex(int value)
{
    char buffer[16];
    // Unsigned, so that -1 gives 0xffffffff and not a minus sign.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint32_t>(value), 16);
    mText += "0x";
    mText.append(buffer, result.ptr);
    return *this;
}

TextOut& TextOut::real(double value, int digits)
{
    if (std::isnan(value)) {
        mText += "nan";
        mUnreadableNumber = true;
        return *this;
    }
    if (std::isinf(value)) {
        mText += value < 0 ? "-inf" : "inf";
        mUnreadableNumber = true;
        return *this;
    }
    // A negative zero is written as zero: "-0" would read back as the integer 0.
    if (value == 0.0)
        value = 0.0;
    char buffer[64];
    // With 6 digits, 1234567 becomes 1.23457e+06 and 0.5 stays 0.5.
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    mText.append(buffer, result.ptr);
    return *this;
}

TextOut& TextOut::blanks(int count)
{
    // A negative count would turn into a huge size in the cast.
    if (count > 0)
        mText.append(static_cast<std::size_t>(count), ' ');
    return *this;
}

} // namespace zorov_lin
