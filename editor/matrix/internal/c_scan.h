// Number reading as the C library's scanf conversions do it in the C locale, for the identifier
// dialogs' texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::matrix_detail {

/// "%li" and "%i": leading blanks, a sign, then "0x" hexadecimal, a leading 0 octal, else decimal;
/// whatever follows the number is ignored. Nothing when no digit is read. Values beyond the 64-bit
/// range saturate.
std::optional<long long> ScanInteger(std::string_view text);
/// "%x": leading blanks, a sign, an optional "0x", hexadecimal digits.
std::optional<long long> ScanHex(std::string_view text);
/// The pattern with each "%s" filled by the next argument (a "%s" beyond them stays).
std::string FillStrings(const std::string& pattern, const std::vector<std::string>& args);

} // namespace editor::matrix_detail
