// Longest-match pieces shared by the LIN description readers: byte classes, the lengths of the
// number and word forms at a position, and their values in the C locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorov_ldf {

constexpr bool isLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
constexpr bool isHexDigit(unsigned char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
/// Letters, digits and the underscore.
constexpr bool isWordByte(unsigned char c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}

/// Length of the run of word bytes at pos (0 when there is none).
inline std::size_t wordRunLength(std::string_view text, std::size_t pos)
{
    std::size_t end = pos;
    while (end < text.size() && isWordByte(static_cast<unsigned char>(text[end])))
        ++end;
    return end - pos;
}

/// Length of an optional sign followed by decimal digits at pos; 0 when there are no digits.
std::size_t decimalLength(std::string_view text, std::size_t pos);

/// Length of an optional sign, "0x" or "0X" and hexadecimal digits at pos, only when a byte follows
/// that is no word byte (that byte is not counted); 0 otherwise.
std::size_t hexLength(std::string_view text, std::size_t pos);

/// Length of a real at pos: an optional sign, digits with a point (a digit on one side at least) or
/// digits alone, then an optional exponent. 0 when there is no such form or when it is digits alone
/// without an exponent (an integer).
std::size_t realLength(std::string_view text, std::size_t pos);

/// Decimal digits with an optional sign, limited to the signed 32-bit range.
std::int32_t decimalValue(std::string_view token);
/// "0x" digits with an optional sign, as an unsigned 64-bit number (saturated); "-" negates it.
std::uint64_t hexValue(std::string_view token);
/// A number read as the C library reads it in the C locale (leading blanks, sign, digits, point,
/// exponent; the longest such prefix); 0 when the text starts with none.
double cRealValue(std::string_view text);

} // namespace zorov_ldf
