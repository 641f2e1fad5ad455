/*
 * Reads integers from text by the prefix, sign and saturation rules of strtol, and fills "%s"
 * placeholders in a pattern. Both public scans run through one scanner with a different base. It
 * stops at the first character that is no digit of the base, so trailing text is ignored, and an
 * empty result means that no digit was found.
 */
#include "editor/matrix/internal/c_scan.h"

#include <limits>

namespace editor::matrix_detail {

namespace {

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Larger than any base used here, so the scanner's digit test also ends the number at a
    // foreign character.
    return 99;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// base 0 chooses from the prefix as strtol does.
std::optional<long long> scanInBase(std::string_view text, int base)
{
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    bool sawDigit = false;
    const bool hexPrefix
        = pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X');
    if ((base == 0 || base == 16) && hexPrefix) {
        // "0x" without a hex digit behind it reads as the number 0.
        if (pos + 2 < text.size() && digitValue(text[pos + 2]) < 16) {
            base = 16;
            pos += 2;
        } else {
            return 0;
        }
    } else if (base == 0) {
        // The leading 0 is not skipped, so a lone "0" still counts as a digit.
        base = pos < text.size() && text[pos] == '0' ? 8 : 10;
    }
    constexpr long long kMax = std::numeric_limits<long long>::max();
    long long value = 0;
    bool overflow = false;
    while (pos < text.size()) {
        const int digit = digitValue(text[pos]);
        if (digit >= base)
            break;
        sawDigit = true;
        // Checked before multiplying, because signed overflow is undefined. In base 10 with value
        // 922337203685477580, a next digit 7 still fits while 8 sets the flag; the remaining
        // digits are then read but the result is pinned to the limit.
        if (value > (kMax - digit) / base)
            overflow = true;
        else
            value = value * base + digit;
        ++pos;
    }
    if (!sawDigit)
        return std::nullopt;
    if (overflow)
        return negative ? std::numeric_limits<long long>::min() : kMax;
    return negative ? -value : value;
}

} // namespace

std::optional<long long> ScanInteger(std::string_view text)
{
    return scanInBase(text, 0);
}

std::optional<long long> ScanHex(std::string_view text)
{
    return scanInBase(text, 16);
}

std::string FillStrings(const std::string& pattern, const std::vector<std::string>& args)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Once the arguments run out, further "%s" stay as they are. Inserted text is not scanned
        // again.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next < args.size()) {
            out += args[next++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace editor::matrix_detail
