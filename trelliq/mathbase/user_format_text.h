// User display format texts: a short pattern (##.#5, X, B, HMS, Y, VN ...) parsed once and applied to
// values as a decimal number with rounding, hexadecimal, binary, a clock time or date, or a label.
#pragma once

#include <cstdint>
#include <string>

#include "vork/base/string.h"
#include "vork/value/number.h"

namespace zdm {

// The text builders of the formatter (printf texts of any length, never truncated).

/// "%.7g" of the value.
std::string formatGeneral(double value);
/// "%s%0*lld": the sign text, then the magnitude with leading zeros to at least digits digits.
void formatPaddedInteger(std::string& out, const char* sign, std::int32_t digits, std::int64_t magnitude);
/// "%s%0*d.%0*d": the sign, the integer part padded to integerDigits, a point, the fraction padded
/// to fractionDigits.
void formatPaddedFixed(std::string& out, const char* sign, std::int32_t integerDigits,
    std::int32_t integerPart, std::int32_t fractionDigits, std::int32_t fraction);
/// "%s%02d %s %02d": the separator, the day, the month abbreviation and the year in the century.
std::string formatDatePart(const char* separator, std::int32_t day, const char* month, std::int32_t year);

class UserFormatText
{
public:
    enum Kind : std::int32_t { KindNumber = 1, KindHex = 2, KindBinary = 3, KindDateTime = 5 };
    enum DateTimeFlag : std::uint32_t {
        Hours24 = 0x1,
        Hours12 = 0x2,
        Minutes = 0x4,
        Seconds = 0x8,
        Tenths = 0x10,
        Hundredths = 0x20,
        NumericDate = 0x40,
        NamedDate = 0x80,
        FurtherFraction = 0x100,
    };

    /// Parses the UTF-8 text; a text that does not parse keeps the error text ("Error at column
    /// %0: %1.") and formats every value with "%.7g". Never throws.
    explicit UserFormatText(const std::string& utf8);

    bool parsed() const { return parsed_; }
    const vork::String& errorText() const { return errorText_; }
    std::int32_t kind() const { return kind_; }
    std::uint32_t dateTimeFlags() const { return dateTimeFlags_; }
    std::uint8_t label() const { return label_; }

    /// The text of a value (UTF-8).
    std::string format(const vork::Number& value) const;

private:
    bool parse(const std::string& text);
    bool fail(std::size_t column, const char* message, char c);
    std::string formatNumber(const vork::Number& value) const;
    std::string formatHex(const vork::Number& value) const;
    std::string formatBinary(const vork::Number& value) const;
    std::string formatDateTime(const vork::Number& value) const;

    std::int32_t kind_ = KindNumber;
    double scale_ = 1.0;
    bool pointSeen_ = false;
    bool plusSign_ = false;
    std::int32_t zeroPaddedWidth_ = 0;
    std::int32_t fractionDigits_ = 0;
    std::int32_t fractionMultiplier_ = 1;
    std::int32_t optionalDigits_ = 0;
    std::int32_t integerDigits_ = 0;
    std::uint32_t dateTimeFlags_ = 0;
    std::uint8_t label_ = 0;
    bool parsed_ = false;
    bool roundingSpecified_ = false;
    vork::String errorText_;
};

} // namespace zdm
