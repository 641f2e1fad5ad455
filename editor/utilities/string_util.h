// Number parsing, number checks, trimming and the shortening of long paths that the editor's dialogs
// and window titles share.
#pragma once

#include <string>
#include <string_view>

namespace editor {

/// Reads a whole text as a number: a fraction "[sign] numerator / denominator" (blanks between the
/// tokens), a hexadecimal integer "0x..." that fits a signed 32-bit value, or a decimal floating-point
/// number. Trailing blanks are allowed. False (value unchanged) for anything else.
bool StringToDouble(std::string_view text, double& value);

/// False for an empty text; else whether every character after the first two (three after a leading
/// "-"), which are taken as the "0x" prefix and not looked at, is a hexadecimal digit.
bool IsHexNumber(std::string_view text);
/// False for an empty text; else whether every character after an optional leading "-" is a digit.
bool IsDecimalNumber(std::string_view text);

/// Removes leading and trailing spaces (not tabs).
std::string TrimSpaces(std::string_view text);
void TrimSpacesInPlace(std::string& text);

/// The text cut before the first `stop` with "..." appended; the whole text when `stop` is absent.
std::string StripAfterChar(std::string_view text, char stop);

/// Replaces the longest folder name of the path (between two separators, '\' or '/'; the text before
/// the first one counts, the file name does not) by `replacement` when the result is shorter. A name
/// that starts at character 0 or 1 (a drive or server prefix) is never replaced. True when the path
/// changed.
bool ShortenPath(std::string& path, std::string_view replacement);

} // namespace editor
