// The signal definition's rules without a window: value types and their length units, the range
// calculators behind "Calculate minimum and maximum", BCD value texts, the number texts of the page
// and the conversion between raw and physical initial values.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace editor {

/// The value-type codes a signal row stores.
enum VSignalValueType : int {
    kValueSigned = 0,
    kValueUnsigned = 1,
    kValueFloat = 2,
    kValueDouble = 3,
    kValueBoolean = 4,
    kValueAscii = 5,
    kValueBcd = 6,
    kValueUnicode = 7,
    kValuePacket = 8,
    kValueBcdSigned = 9,
    kValueBcdUnsigned = 10,
};

/// The combo-box text of a value type; "Unspecified" outside 0 to 10.
std::string ValueTypeText(int valueType);
/// The code of a combo-box text; -1 for a text that names no type.
int ValueTypeFromText(const std::string& text);
/// The value types a definition page offers, in order.
std::vector<int> OfferedValueTypes(bool dbcFile, bool arinc429);

/// IEEE Float, IEEE Double and Boolean have a length of their own.
bool IsFixedLengthType(int valueType);
/// 32, 64 or 1 for the fixed-length types, else 0.
int FixedLengthOf(int valueType);
/// Bits per length unit shown on the page: 8 for Ascii, 4 for BCD, 16 for Unicode, else 1.
int LengthUnitBits(int valueType);
/// "Length [Char]:", "Length [Digit]:" or "Length [Bit]:".
std::string LengthLabel(int valueType);
/// A length code of the bit rules in the page's unit (171 -> 168, 174 -> 169, 175 -> 170).
int LengthCodeInPageUnit(int code);
/// The page's length rule while the length check is on: 1..8 for BCD digits, 1..64 for the rest;
/// the code of the type's length message (168 for BCD, 164 otherwise) or 0.
int CheckShownLength(int valueType, long length);

/// Raw ranges times factor plus offset; a negative factor exchanges the ends. False past 64 bits.
bool CalcSignedRange(double& minimum, double& maximum, int bits, double factor, double offset);
bool CalcUnsignedRange(double& minimum, double& maximum, int bits, double factor, double offset);
bool CalcFloatRange(double& minimum, double& maximum, double factor, double offset);
bool CalcDoubleRange(double& minimum, double& maximum, double factor, double offset);
/// 0 to the BCD code of n nines ("1001" repeated), 0x99999999 from 9 digits on; false below 0.
bool CalcBcdRange(double& minimum, double& maximum, int digits);

/// The texts the calculate button writes into minimum and maximum, or none when it changes nothing
/// (unreadable factor, offset or length, a length above 64 or, for BCD, below 0, a type without a
/// calculator).
struct VMinMaxTexts
{
    std::string minimum;
    std::string maximum;
};
std::optional<VMinMaxTexts> CalculateMinMaxTexts(
    int valueType, const std::string& lengthText, const std::string& factorText, const std::string& offsetText);

/// A number as the page shows it ("%.15g").
std::string FormatPageNumber(double value);
/// A BCD value as the page shows it: the lower-case hexadecimal digits of its unsigned 32-bit part.
std::string FormatBcdValue(double value);
/// A BCD text: 181 unless it is 1 to 8 of the digits 0 to 9, 182 when it has more digits than the
/// signal; else 0 and the value it codes (read as hexadecimal).
int ReadBcdValue(const std::string& text, int digits, double& value);

/// Physical = factor * raw + offset, and back; a factor of 0 gives the raw value 0.
double PhysicalFromRaw(double raw, double factor, double offset);
double RawFromPhysical(double physical, double factor, double offset);

} // namespace editor
