#include "editor/data/checks.h"

#include "editor/globals/code_tables.h"
#include "editor/settings/accessors.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>

namespace editor {
namespace {

// Characters of the current code page; a byte that starts no valid character counts as one.
std::size_t CharacterCount(const std::string& text)
{
    std::mbstate_t state {};
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t n = std::mbrlen(text.data() + pos, text.size() - pos, &state);
        if (n == 0 || n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            n = 1;
            state = {};
        }
        pos += n;
        ++count;
    }
    return count;
}

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Rules shared by the identifier checks: first byte, then the following bytes.
int CheckSymbolCharacters(const std::string& text, bool warningMode)
{
    if (text.empty() || !(IsLetter(text[0]) || text[0] == '_'))
        return warningMode ? 24 : 201;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ')
            return warningMode ? 25 : 202;
        if (!(IsLetter(c) || IsDigit(c) || c == '_'))
            return warningMode ? 26 : 203;
    }
    return 0;
}

int CheckTextBase(const std::string& text, bool isSymbol)
{
    if (isSymbol && text.empty())
        return 199;
    if (CharacterCount(text) >= 256)
        return 187;
    if (text.find('"') != std::string::npos)
        return 192;
    return 0;
}

bool IsHexNumber(const std::string& text)
{
    if (text.empty())
        return false;
    const std::size_t start = text[0] == '-' ? 3 : 2;
    for (std::size_t i = start; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

bool IsDecimalNumber(const std::string& text)
{
    if (text.empty())
        return false;
    const std::size_t start = text[0] == '-' ? 1 : 0;
    for (std::size_t i = start; i < text.size(); ++i)
        if (!IsDigit(text[i]))
            return false;
    return true;
}

// Reads as a 32-bit unsigned long would: a leading '-' negates modulo 2^32, a value beyond 32 bits
// gives the largest one. Text without digits gives 0.
std::uint32_t ParseUnsigned32(const std::string& text, int base)
{
    errno = 0;
    const bool negative = !text.empty() && text[0] == '-';
    const std::string magnitude = negative ? text.substr(1) : text;
    const unsigned long long m = std::strtoull(magnitude.c_str(), nullptr, base);
    if (errno == ERANGE || m > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    return negative ? static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(m))
                    : static_cast<std::uint32_t>(m);
}

// Reads as a 32-bit long would: values outside the range give the nearest bound.
std::int32_t ParseSigned32(const std::string& text)
{
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

bool WantsHex(const std::string& text, int mode)
{
    return mode == 2 || text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
}

} // namespace

int CheckText(const std::string& text, bool isSymbol)
{
    if (int code = CheckTextBase(text, isSymbol))
        return code;
    if (isSymbol && CharacterCount(text) > 32)
        return 23;
    return 0;
}

VValidationResult CheckUnit(const std::string& unit)
{
    constexpr std::size_t kUnitLength = 32;
    if (const int code = CheckText(unit, false); code != 0)
        return VValidationResult(code);
    if (CharacterCount(unit) <= kUnitLength)
        return VValidationResult();
    VValidationResult tooLong(229);
    tooLong.AddParam("Unit too long").AddParam("A unit holds 32 characters at most.");
    return tooLong;
}

int CheckTextMaxLength(const std::string& text, unsigned maxLength, bool isSymbol)
{
    if (int code = CheckTextBase(text, isSymbol))
        return code;
    if (isSymbol && CharacterCount(text) > maxLength)
        return 188;
    return 0;
}

int CheckObjectName(const std::string& text, bool isSymbol)
{
    if (text.empty())
        return 199;
    return CheckText(text, isSymbol);
}

int CheckIdentifier(const std::string& text, bool isSymbol, bool warningMode)
{
    if (isSymbol && text.empty())
        return 199;
    if (IsReservedWord(text))
        return 200;
    if (int code = CheckSymbolCharacters(text, warningMode))
        return code;
    if (isSymbol && CharacterCount(text) > 32)
        return 23;
    return 0;
}

int CheckStrictIdentifierWithin(const std::string& text, int maxLength)
{
    if (text.empty())
        return 199;
    if (IsReservedWord(text))
        return 200;
    if (int code = CheckSymbolCharacters(text, false))
        return code;
    if (maxLength >= 0 && CharacterCount(text) > static_cast<std::size_t>(maxLength))
        return 188;
    return 0;
}

int CheckStrictIdentifier(const std::string& text, bool limitLength)
{
    return CheckStrictIdentifierWithin(text, limitLength ? GetSignalNameLen() : -1);
}

bool IsReservedWord(const std::string& text)
{
    return IsDbcKeyword(text);
}

int CheckMinMax(double minimum, double maximum)
{
    return minimum > maximum ? 196 : 0;
}

VValidationResult CheckValueInRange(
    double minimum, double maximum, double value, const std::string& attributeName)
{
    if (minimum == 0.0 && maximum == 0.0)
        return VValidationResult();
    if (minimum > value) {
        VValidationResult result(197);
        result.AddParam(attributeName).AddParam(minimum);
        return result;
    }
    if (maximum < value) {
        VValidationResult result(198);
        result.AddParam(attributeName).AddParam(maximum);
        return result;
    }
    return VValidationResult();
}

int CheckBaudrate(unsigned rate, int protocol)
{
    switch (protocol) {
    case 0:
    case 10:
        return rate > 1000000u ? 89 : 0;
    case 1:
        return rate > 250000u ? 90 : 0;
    case 2:
        return rate > 1000000u ? 91 : 0;
    case 3:
        return rate > 20000u ? 92 : 0;
    case 4:
        return rate > 25000000u ? 93 : 0;
    case 5:
        return rate > 10000000u ? 94 : 0;
    case 6:
        return rate > 10000u ? 95 : 0;
    case 7:
        return static_cast<std::int32_t>(rate) < 0 ? 96 : 0;
    case 9:
        return static_cast<std::int32_t>(rate) < 0 ? 97 : 0;
    default:
        return 0;
    }
}

int CheckProtocol(int protocol)
{
    return protocol < -1 || protocol > 11 ? 5 : 0;
}

VValidationResult CheckDecimalDigits(const std::string& text, unsigned maxDigits)
{
    for (char c : text)
        if (!IsDigit(c))
            return VValidationResult(181);
    if (maxDigits != 0 && CharacterCount(text) > maxDigits)
        return VValidationResult(181);
    return VValidationResult();
}

VValidationResult CheckDigitCount(const std::string& text, unsigned maxDigits)
{
    if (maxDigits != 0 && CharacterCount(text) > maxDigits) {
        VValidationResult result(182);
        result.AddParam(static_cast<int>(maxDigits));
        return result;
    }
    return VValidationResult();
}

VValidationResult CheckBcdValue(std::uint32_t value, unsigned maxDigits)
{
    std::ostringstream out;
    out << std::hex << value;
    const std::string text = out.str();
    VValidationResult result = CheckDecimalDigits(text, 8);
    if (result.Code() == 0 && maxDigits != 0)
        result = CheckDigitCount(text, maxDigits);
    return result;
}

namespace {

// The number the text holds as 32 bits; 0 when the text is no number.
std::uint32_t HexOrDecimalBits(const std::string& text, int mode, bool isSigned)
{
    if (WantsHex(text, mode))
        return IsHexNumber(text) ? ParseUnsigned32(text, 16) : 0;
    if (!IsDecimalNumber(text))
        return 0;
    return isSigned ? static_cast<std::uint32_t>(ParseSigned32(text)) : ParseUnsigned32(text, 10);
}

} // namespace

bool ReadWholeNumber(const std::string& text, int mode, bool isSigned, std::uint32_t& bits)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    const std::string entry = text.substr(begin, end - begin);
    const bool prefixed = entry.size() > 1 && entry[0] == '0' && (entry[1] == 'x' || entry[1] == 'X');
    std::uint64_t value = 0;
    if (mode == 2 || prefixed) {
        const std::size_t from = prefixed ? 2 : 0;
        if (entry.size() <= from || entry.size() - from > 8)
            return false;
        for (std::size_t i = from; i < entry.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(entry[i]);
            if (!std::isxdigit(c))
                return false;
            value = value * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
        }
        bits = static_cast<std::uint32_t>(value);
        return true;
    }
    const bool negative = isSigned && !entry.empty() && entry[0] == '-';
    const std::size_t from = negative ? 1 : 0;
    if (entry.size() <= from || entry.size() - from > 10)
        return false;
    for (std::size_t i = from; i < entry.size(); ++i) {
        if (!IsDigit(entry[i]))
            return false;
        value = value * 10 + static_cast<unsigned>(entry[i] - '0');
    }
    const std::uint64_t limit = !isSigned ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
    if (value > limit)
        return false;
    bits = static_cast<std::uint32_t>(negative ? 0 - value : value);
    return true;
}

std::istringstream& ReadHexOrDecimal(std::istringstream& in, const HexOrDecimal<std::int32_t>& value)
{
    *value.target = static_cast<std::int32_t>(HexOrDecimalBits(in.str(), value.mode, true));
    return in;
}

std::istringstream& ReadHexOrDecimalUnsigned(std::istringstream& in, const HexOrDecimal<std::uint32_t>& value)
{
    *value.target = HexOrDecimalBits(in.str(), value.mode, false);
    return in;
}

} // namespace editor
