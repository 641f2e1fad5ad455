// The texts of the number fields that switch between decimal and hexadecimal display: an edit's text
// normalised in a base, a choice entry converted to another base keeping its suffix, the entry that a
// typed text or number selects, and the text of a value description entry.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace editor {

/// The number edit's text after Enter, focus loss or a base change: read in the current base (a
/// leading "0x" always reads hexadecimal; a text that does not read is 0) and written in the target
/// base, "0x" and digits for 16. An empty text (after leading blanks and "0x") becomes "". Nothing
/// (no change) when the current base or, for a non-empty text, the target base is not 10 or 16.
std::optional<std::string> ReformatNumberText(
    const std::string& text, int currentBase, int targetBase, bool upperCase);

/// A choice entry such as "200" or "10 ms" converted from the current base to the target base (10 or
/// 16), the letters and blanks behind the number kept. Hexadecimal display kind 1 pads to two digits,
/// kind 2 to four. Nothing (the entry stays) when the text does not begin with a number or a base is
/// not 10 or 16.
std::optional<std::string> ConvertItemText(
    const std::string& text, int currentBase, int targetBase, int displayKind, bool upperCase);

/// The entry that the typed text selects: mode 2 an entry equal to it (without regard to case), else
/// the first entry whose number equals the typed number (entries that are no number are skipped);
/// mode 1 the first entry that begins with it. -1 for none.
int FindMatchingEntry(const std::vector<std::string>& entries, const std::string& text, int mode, int base);

/// "<value> (<description>)": the value as "0x" and upper-case digits in number format 2 (a negative
/// value as eight digits), else decimal.
std::string ValueDescriptionText(int value, const std::string& description, int numberFormat);

} // namespace editor
