// The narrow-text printing helpers that display formats and display scripts share: each measures its
// result with a formatted print, then prints it. The formats the callers pass are fixed texts.
#pragma once

#include <cstdint>
#include <string>

#include "vork/base/format.h"

/// "%.7g".
std::string formatGeneral(double value);
/// "%s%0*d.%0*d" into out: -007.05 for ("-", 3, 7, 2, 5).
void formatFixedPoint(std::string& out, const std::string& prefix, int integerWidth, int integerPart,
    int fractionWidth, int fractionPart);
std::string formatShort(const char* format, std::int16_t value);
std::string formatByteText(const char* format, std::uint8_t value, const std::string& text);
std::string formatUIntText(const char* format, std::uint32_t value, const std::string& text);
std::string formatByte(const char* format, std::uint8_t value);
std::string formatTextBytes3(
    const char* format, const std::string& text, std::uint8_t a, std::uint8_t b, std::uint8_t c);
/// "%s%02d %s %02d": "01 Jan 09" for ("", 1, "Jan", 9).
std::string formatDayMonthYear(
    const std::string& prefix, std::uint8_t day, const std::string& month, std::uint8_t year);
std::string formatText(const char* format, const std::string& text);
/// The print into out.
void formatUInt(std::string& out, const char* format, std::uint32_t value);

/// Binds a one-character text as the next argument of a message ("Unexpected character '%0'").
vork::FormatArgs& messageArgChar(vork::FormatArgs& message, char16_t character);
