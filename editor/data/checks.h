// Checks of the names, texts and numbers a user types: each answers a validation code, 0 meaning
// accepted (below 52 information, 52 to 119 warning, 120 and above refused).
#pragma once

#include "editor/validate/validation_result.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace editor {

/// Comments, units and names: 199 empty symbol, 187 from 256 characters, 192 double quote, 23 symbol
/// over 32 characters.
int CheckText(const std::string& text, bool isSymbol);
/// A unit: CheckText, then refused (229: "Unit too long", "A unit holds 32 characters at most.") beyond
/// the 32 characters a database record holds, so that a longer one is never cut on the save.
VValidationResult CheckUnit(const std::string& unit);
/// CheckText with 188 for a symbol longer than maxLength instead of the 32-character rule.
int CheckTextMaxLength(const std::string& text, unsigned maxLength, bool isSymbol);
/// 199 for an empty text, else CheckText.
int CheckObjectName(const std::string& text, bool isSymbol);
/// 199, 200 reserved word, 201/24 first character, 202/25 blank, 203/26 other character, 23 long
/// symbol; the second codes in warning mode.
int CheckIdentifier(const std::string& text, bool isSymbol, bool warningMode);
/// Signal names: 199, 200, 201, 202, 203, and 188 over the signal-name length setting when limited.
int CheckStrictIdentifier(const std::string& text, bool limitLength);
/// The same rules with 188 beyond maxLength characters (a negative length: no limit).
int CheckStrictIdentifierWithin(const std::string& text, int maxLength);
/// Whether the text is one of the file format's section keywords (exact, case-sensitive).
bool IsReservedWord(const std::string& text);

/// 196 when minimum > maximum.
int CheckMinMax(double minimum, double maximum);
/// 197 (name, minimum) or 198 (name, maximum) when the value leaves a set range; a range of 0 to 0
/// is not set.
VValidationResult CheckValueInRange(
    double minimum, double maximum, double value, const std::string& attributeName);
/// 89 to 97 when the rate exceeds what the protocol allows.
int CheckBaudrate(unsigned rate, int protocol);
/// 5 outside -1..11.
int CheckProtocol(int protocol);

/// 181 for a character other than a decimal digit or more than maxDigits (0: no limit) characters.
VValidationResult CheckDecimalDigits(const std::string& text, unsigned maxDigits);
/// 182 with maxDigits as parameter when the text is longer than maxDigits (0: no limit).
VValidationResult CheckDigitCount(const std::string& text, unsigned maxDigits);
/// Packed BCD: 181 for a hexadecimal digit A-F or more than 8 digits, then 182 over maxDigits.
VValidationResult CheckBcdValue(std::uint32_t value, unsigned maxDigits);

/// The whole text as a 32-bit number, blanks around it allowed: at most 8 hexadecimal digits after
/// "0x" (or without it in mode 2); else decimal digits, with a leading "-" when `isSigned`, inside
/// the range of a signed or an unsigned 32-bit number. False for any other text (empty, letters, too
/// large, negative where unsigned), `bits` then unchanged.
bool ReadWholeNumber(const std::string& text, int mode, bool isSigned, std::uint32_t& bits);

/// A target of the extractor: mode 2 reads hexadecimal, any other mode decides by a "0x" prefix.
template <typename T> struct HexOrDecimal
{
    T* target;
    int mode;
};

/// Reads the whole text the stream holds; a text that is no number stores 0. The stream's state and
/// format flags stay as they were.
std::istringstream& ReadHexOrDecimal(std::istringstream& in, const HexOrDecimal<std::int32_t>& value);
std::istringstream& ReadHexOrDecimalUnsigned(
    std::istringstream& in, const HexOrDecimal<std::uint32_t>& value);

inline std::istringstream& operator>>(std::istringstream& in, const HexOrDecimal<std::int32_t>& value)
{
    return ReadHexOrDecimal(in, value);
}
inline std::istringstream& operator>>(std::istringstream& in, const HexOrDecimal<std::uint32_t>& value)
{
    return ReadHexOrDecimalUnsigned(in, value);
}

} // namespace editor
