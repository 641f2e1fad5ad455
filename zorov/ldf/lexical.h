// Longest-match pieces shared by the LIN description readers: byte classes, the lengths of the
// number and word forms at a position, and their values in the C locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

#ifdef __SSE2__
/// A bit per byte of the sixteen at at: set for letters, digits and the underscore.
inline unsigned wordBytes16(const char* at)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Bytes from 0x80 on are negative here and fall outside every range.
    const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    const __m128i letter = _mm_and_si128(
        _mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
    const __m128i digit = _mm_and_si128(
        _mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    const __m128i underscore = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_'));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), underscore)));
}
#endif

/// Whether every byte of text is a word byte.
inline bool allWordBytes(std::string_view text)
{
    const char* at = text.data();
    const char* const end = at + text.size();
#ifdef __SSE2__
    if (text.size() >= 16) {
        // Sixteen at a time, the last sixteen overlapping those before.
        for (; end - at > 16; at += 16) {
            if (wordBytes16(at) != 0xFFFFu)
                return false;
        }
        return wordBytes16(end - 16) == 0xFFFFu;
    }
#endif
    for (; at < end; ++at) {
        if (!isWordByte(static_cast<unsigned char>(*at)))
            return false;
    }
    return true;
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
