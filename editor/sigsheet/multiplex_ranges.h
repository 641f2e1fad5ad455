// Multiplexor value texts of the message-signal page: the part before a value description, the stored
// form of typed ranges ("5-7;1;2" -> "5-7;1-1;2-2") and the first value of a stored text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace editor {

/// The text before the first " (" when that is not at its start (a chosen "3 (Gear)" gives "3").
std::string CutAtDescription(const std::string& text);
/// A value or a lo-hi range of numbers of the number format (blanks around the numbers allowed).
bool IsMultiplexRangeItem(const std::string& item, int numberFormat);
/// Every item read in the number format (2: hexadecimal), a single value v written v-v, ranges
/// lo-hi in decimal; unreadable items are dropped; joined with ";".
std::string NormaliseMultiplexRanges(const std::string& text, int numberFormat);
/// The first value of a stored ranges text, read as C does ("0x" hexadecimal, a leading 0 octal).
std::optional<std::int64_t> FirstMultiplexValue(const std::string& ranges);

} // namespace editor
