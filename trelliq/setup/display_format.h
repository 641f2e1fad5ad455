// DisplayFormat: a channel's or value gauge's format text ("##9.#5", "hMs", "Vv"), parsed once, and
// the text the design program shows for a value under it.
#pragma once

#include <cstdint>
#include <string>

#include "vork/base/string.h"

class Setup;

class DisplayFormat
{
public:
    enum Kind : int { Decimal = 1, Hexadecimal = 2, Binary = 3, Time = 5 };

    enum TimeFlag : std::uint32_t {
        Hours24 = 0x1,
        Hours12 = 0x2,
        Minutes = 0x4,
        Seconds = 0x8,
        Tenths = 0x10,
        Hundredths = 0x20,
        DateNumbers = 0x40,
        DateMonthName = 0x80,
        Thousandths = 0x100,
        TotalSeconds = 0x200,
        TotalMinutes = 0x400,
    };

    // Details of parse errors; %0 is the offending character.
    static constexpr const char* unexpectedCharacter = "Unexpected character '%0'";
    static constexpr const char* onlyAtStart = "'%0' may only be placed at the start of the format text";
    static constexpr const char* roundingAlreadySpecified = "Rounding mode already specified before '%0'";
    static constexpr const char* pointAlreadySpecified =
        "'%0': floating point already specified earlier in the format text";

    /// Parses text; the setup (may be null) serves only the setup version label.
    explicit DisplayFormat(const std::string& text, Setup* setup = nullptr);

    /// Parses text anew (the label code stays as it was); false on a bad text, with errorText set
    /// except for the two silent failures.
    bool parse(const std::string& text);

    bool isValid() const { return valid_; }
    const vork::String& errorText() const { return errorText_; }
    bool isTime() const { return kind_ == Time; }
    int kind() const { return kind_; }
    int labelCode() const { return labelCode_; }
    std::uint32_t timeFlags() const { return timeFlags_; }

    /// The value as the display shows it; the result lives in a buffer reused by each call. A time
    /// or date value is a double whose bit pattern holds the packed bytes (see packTime).
    const std::string& format(double value);
    vork::String formatToString(double value);
    /// The editor's sample: "CHECK FORMAT" when building it fails.
    std::string sampleText() const;

    /// The packed time value: minutes, hours (bit 7 of the hours byte marks a negative time),
    /// hundredths, seconds, day, month, year, thousandths digit.
    static double packTime(int hours, int minutes, int seconds, int hundredths = 0, int day = 0,
        int month = 0, int year = 0, int thousandths = 0, bool negative = false);

private:
    bool fail(std::size_t index, const char* detail, char character);
    std::string decimalText(double value, int width) const;
    std::string timeText(double value) const;
    std::string timePattern() const;
    std::string labelText() const;

    Setup* setup_ = nullptr;
    int kind_ = Decimal;
    double scale_ = 1.0;
    bool point_ = false;
    bool plus_ = false;
    int zeroPad_ = 0;
    int fractionDigits_ = 0;
    int roundingNumerator_ = 1;
    int integerDigits_ = 0;
    std::uint32_t timeFlags_ = 0;
    int labelCode_ = 0;
    bool valid_ = false;
    vork::String errorText_;
    std::string buffer_;
};
