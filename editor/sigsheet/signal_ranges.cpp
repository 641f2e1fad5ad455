/*
 * Turns signal value types, lengths, factors and offsets into the texts and numbers a signal page
 * shows, and checks what the user typed. The functions share no state; they are tied together by
 * the value type code, which selects names, length units and range formulas. CalculateMinMaxTexts
 * carries the main path: it parses the field texts, picks the range function for the type and
 * formats both limits. BCD values take a route of their own, held as packed digits with four bits
 * each, so their reading and formatting go through hexadecimal.
 */
#include "editor/sigsheet/signal_ranges.h"

#include "editor/shell/assertion.h"
#include "editor/utilities/string_util.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace editor {

namespace {

constexpr char kRangeSource[] = "Dialogs\\SgbSignalDialog";

// Indexed directly by value type code, so the order must follow the codes and kValueBcdUnsigned
// must stay the highest one.
const char* const kValueTypeTexts[] = { "Signed", "Unsigned", "IEEE Float", "IEEE Double", "Boolean", "Ascii", "BCD",
    "Unicode", "Packet", "BCD Signed", "BCD Unsigned" };

// A negative factor turns the raw minimum into the physical maximum. Signed 8 bits with factor -1
// and offset 0 arrive as 128 and -127 and leave as -127 and 128.
void orderByFactor(double& minimum, double& maximum, double factor)
{
    if (factor < 0) {
        const double low = maximum;
        maximum = minimum;
        minimum = low;
    }
}

/// A decimal length with blanks and tabs around it and nothing else.
bool readLengthText(const std::string& text, long& length)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    if (begin == end)
        return false;
    std::size_t i = begin;
    if (text[i] == '-' || text[i] == '+')
        ++i;
    if (i == end)
        return false;
    // Only digits may follow the optional sign, so strtol below can't stop early; a number too
    // large for long saturates and then fails the callers' limit of 64.
    for (std::size_t j = i; j < end; ++j)
        if (text[j] < '0' || text[j] > '9')
            return false;
    length = std::strtol(text.substr(begin, end - begin).c_str(), nullptr, 10);
    return true;
}

// Only the first 31 characters take part; anything after them is ignored.
bool readFieldNumber(const std::string& text, double& value)
{
    return StringToDouble(text.substr(0, 31), value);
}

} // namespace

std::string ValueTypeText(int valueType)
{
    if (valueType < 0 || valueType > kValueBcdUnsigned)
        return "Unspecified";
    return kValueTypeTexts[valueType];
}

// The match is exact and case-sensitive. "Unspecified" is not in the table, so it gives -1 like
// any unknown text.
int ValueTypeFromText(const std::string& text)
{
    for (int code = 0; code <= kValueBcdUnsigned; ++code)
        if (text == kValueTypeTexts[code])
            return code;
    return -1;
}

// The flags act independently: with both set, only signed, unsigned and the two signed/unsigned
// BCD types remain.
std::vector<int> OfferedValueTypes(bool dbcFile, bool arinc429)
{
    std::vector<int> types { kValueSigned, kValueUnsigned };
    if (!arinc429) {
        types.push_back(kValueFloat);
        types.push_back(kValueDouble);
    }
    if (!dbcFile)
        for (int type : { kValueBoolean, kValueAscii, kValueUnicode, kValueBcd, kValuePacket })
            types.push_back(type);
    if (arinc429) {
        types.push_back(kValueBcdSigned);
        types.push_back(kValueBcdUnsigned);
    }
    return types;
}

bool IsFixedLengthType(int valueType)
{
    return valueType == kValueFloat || valueType == kValueDouble || valueType == kValueBoolean;
}

// Zero means the length is free; the types listed here must agree with IsFixedLengthType.
int FixedLengthOf(int valueType)
{
    switch (valueType) {
    case kValueFloat:
        return 32;
    case kValueDouble:
        return 64;
    case kValueBoolean:
        return 1;
    default:
        return 0;
    }
}

// Bits per unit of the shown length: 3 Unicode characters are 3 * 16 = 48 bits. Signed and
// unsigned BCD fall to the default and count in bits, unlike plain BCD.
int LengthUnitBits(int valueType)
{
    switch (valueType) {
    case kValueAscii:
        return 8;
    case kValueBcd:
        return 4;
    case kValueUnicode:
        return 16;
    default:
        return 1;
    }
}

std::string LengthLabel(int valueType)
{
    if (valueType == kValueAscii || valueType == kValueUnicode)
        return "Length [Char]:";
    if (valueType == kValueBcd)
        return "Length [Digit]:";
    return "Length [Bit]:";
}

int LengthCodeInPageUnit(int code)
{
    switch (code) {
    case 171:
        return 168;
    case 174:
        return 169;
    case 175:
        return 170;
    default:
        return code;
    }
}

// Returns 0 when accepted, otherwise a code. The length is in the type's shown unit, so 64 is a
// limit on characters for Ascii and Unicode; 8 BCD digits fill 32 bits.
int CheckShownLength(int valueType, long length)
{
    if (valueType == kValueBcd)
        return length >= 1 && length <= 8 ? 0 : 168;
    return length >= 1 && length <= 64 ? 0 : 164;
}

// Two's complement limits, scaled: 8 bits with factor 0.5 and offset 10 give -128 * 0.5 + 10 = -54
// and 127 * 0.5 + 10 = 73.5. At 64 bits a double can't hold the -1, so the upper limit rounds to
// 2^63.
bool CalcSignedRange(double& minimum, double& maximum, int bits, double factor, double offset)
{
    SgbAssert(bits <= 64, "n <= kBitsOfDouble", kRangeSource, 1510);
    const double half = std::pow(2.0, bits) * 0.5;
    minimum = -half * factor + offset;
    maximum = (half - 1) * factor + offset;
    orderByFactor(minimum, maximum, factor);
    return true;
}

bool CalcUnsignedRange(double& minimum, double& maximum, int bits, double factor, double offset)
{
    SgbAssert(bits <= 64, "n <= kBitsOfDouble", kRangeSource, 1530);
    minimum = 0 * factor + offset;
    maximum = (std::pow(2.0, bits) - 1) * factor + offset;
    orderByFactor(minimum, maximum, factor);
    return true;
}

bool CalcFloatRange(double& minimum, double& maximum, double factor, double offset)
{
    minimum = -3.4e38 * factor + offset;
    maximum = 3.4e38 * factor + offset;
    orderByFactor(minimum, maximum, factor);
    return true;
}

bool CalcDoubleRange(double& minimum, double& maximum, double factor, double offset)
{
    minimum = -1.7e308 * factor + offset;
    maximum = 1.7e308 * factor + offset;
    orderByFactor(minimum, maximum, factor);
    return true;
}

// The maximum is packed nines, not a decimal number: 3 digits give 0x999, which is 2457 as a
// double. Digits beyond 8 are ignored because the result has 32 bits; factor and offset play no
// part.
bool CalcBcdRange(double& minimum, double& maximum, int digits)
{
    SgbAssert(digits >= 0, "n >= 0", kRangeSource, 1570);
    minimum = 0;
    std::uint32_t nines = 0;
    for (int i = 0; i < digits && i < 8; ++i)
        nines = (nines << 4) | 0x9u;
    maximum = nines;
    return true;
}

std::optional<VMinMaxTexts> CalculateMinMaxTexts(
    int valueType, const std::string& lengthText, const std::string& factorText, const std::string& offsetText)
{
    double offset = 0;
    double factor = 0;
    // Both fields must parse for every type, even BCD, which doesn't use them.
    if (!readFieldNumber(offsetText, offset) || !readFieldNumber(factorText, factor))
        return std::nullopt;
    double minimum = 0;
    double maximum = 0;
    long length = 0;
    switch (valueType) {
    case kValueSigned:
    case kValueUnsigned:
        // The upper limit is tested here so that the range functions' assertion on 64 bits isn't
        // reached from typed input.
        if (!readLengthText(lengthText, length) || length > 64)
            return std::nullopt;
        if (valueType == kValueSigned)
            CalcSignedRange(minimum, maximum, static_cast<int>(length), factor, offset);
        else
            CalcUnsignedRange(minimum, maximum, static_cast<int>(length), factor, offset);
        break;
    case kValueFloat:
        CalcFloatRange(minimum, maximum, factor, offset);
        break;
    case kValueDouble:
        CalcDoubleRange(minimum, maximum, factor, offset);
        break;
    case kValueBcd:
        if (!readLengthText(lengthText, length) || length < 0 || length > 64)
            return std::nullopt;
        CalcBcdRange(minimum, maximum, static_cast<int>(length));
        // Leaves early because packed digits need the hexadecimal format; the common return would
        // show 2457 instead of 999.
        return VMinMaxTexts { FormatBcdValue(minimum), FormatBcdValue(maximum) };
    default:
        return std::nullopt;
    }
    return VMinMaxTexts { FormatPageNumber(minimum), FormatPageNumber(maximum) };
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
std::string FormatPageNumber(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", 15, value);
    return buffer;
}

std::string FormatBcdValue(double value)
{
    char buffer[16];
    // Going through a signed 64-bit integer drops the fraction and keeps just the low 32 bits,
    // where a negative double cast straight to unsigned would be undefined.
    const auto whole = static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
    std::snprintf(buffer, sizeof buffer, "%x", whole);
    return buffer;
}

// Returns 0 on success, otherwise a code with value left untouched. Signs and blanks are refused,
// and leading zeros count as digits.
int ReadBcdValue(const std::string& text, int digits, double& value)
{
    if (text.empty() || text.size() > 8)
        return 181;
    for (char c : text)
        if (c < '0' || c > '9')
            return 181;
    if (static_cast<int>(text.size()) > digits)
        return 182;
    // Base 16 packs each decimal digit into four bits: "123" becomes 0x123 = 291, which
    // FormatBcdValue turns back into "123".
    value = static_cast<double>(std::strtoul(text.c_str(), nullptr, 16));
    return 0;
}

double PhysicalFromRaw(double raw, double factor, double offset)
{
    return factor * raw + offset;
}

// Undoes PhysicalFromRaw: with factor 0.5 and offset 10, raw 40 is physical 30, and (30 - 10) /
// 0.5 is 40 again. A zero factor has no inverse, so the result is 0 rather than a division by
// zero.
double RawFromPhysical(double physical, double factor, double offset)
{
    return factor == 0 ? 0.0 : (physical - offset) / factor;
}

} // namespace editor
