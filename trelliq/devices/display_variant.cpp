/*
 * Reads a version text into two numbers and a separator, and orders such records. Parsing runs
 * left to right over one position that readNumber advances, and a failure at any step resets the
 * whole record.
 */
#include "trelliq/devices/display_variant.h"

#include <tuple>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads digits at pos; false when there are none or the number does not fit an int.
bool readNumber(const std::string& s, std::size_t& pos, int& out)
{
    const std::size_t start = pos;
    long long value = 0;
    while (pos < s.size() && isDigit(s[pos])) {
        value = value * 10 + (s[pos] - '0');
        // Testing after each digit keeps value far below the long long limit: 2147483647 passes,
        // 2147483648 fails.
        if (value > 0x7FFFFFFF)
            return false;
        ++pos;
    }
    out = int(value);
    return pos > start;
}

} // namespace

DisplayVariant DisplayVariant::invalid()
{
    DisplayVariant v;
    v.first = -1;
    v.second = -1;
    return v;
}

bool DisplayVariant::parse(const std::string& value)
{
    std::size_t pos = 0;
    while (pos < value.size() && !isDigit(value[pos]))
        ++pos;
    int a = -1;
    int b = -1;
    bool ok = readNumber(value, pos, a);
    char letter = 0;
    if (ok) {
        ok = pos < value.size();
        if (ok)
            letter = value[pos++];
    }
    // "v1X200" gives 1, 'X', 200; "1X200b" fails here because text is left over.
    ok = ok && readNumber(value, pos, b) && pos == value.size();
    if (!ok) {
        *this = invalid();
        return false;
    }
    text = value;
    first = a;
    second = b;
    separator = letter;
    return true;
}

bool DisplayVariant::less(const DisplayVariant& a, const DisplayVariant& b)
{
    if (a.isValid() != b.isValid())
        return !a.isValid();
    if (!a.isValid())
        return a.text < b.text;
    // The separator only breaks ties: 1X200 precedes 1Y200, and both precede 1A201.
    return std::tie(a.first, a.second, a.separator) < std::tie(b.first, b.second, b.separator);
}
