// The object sheets' rules that need no window: whether an edited copy's attribute values differ,
// where the value descriptions page puts a new pair and how it judges a cell, and how the
// attribute definition page splits its value range.
#pragma once

#include "editor/validate/validation_result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace editor {

class VSgbAttributeList;

/// Pair by pair the same value state: both on the default, or both with equal values.
bool SameAttributeValues(const VSgbAttributeList& stored, const VSgbAttributeList& edited);

/// Where Add puts a new value description and with which value: rowValues are the list's values in
/// row order, selected the first selected row or -1. A step of 0 is an internal error (assertion).
struct VValueDescriptionSlot
{
    std::int32_t value = 0;
    int row = 0;
};
VValueDescriptionSlot NextValueDescriptionSlot(const std::vector<std::int32_t>& rowValues, int selected);

/// A value text as the page reads it under the number format (2: hexadecimal; else "0x" selects
/// hexadecimal); no number reads as 0.
std::int32_t ReadValueDescriptionValue(const std::string& text, int numberFormat);
/// Judges a typed cell: column 0 the value (191 for an empty text or a character other than blanks,
/// '-', hexadecimal digits and 'x'; 195 when another row has the value), column 1 the description
/// (186 empty, 188 over the ValueDescriptionLen setting, 187, 192); 280 for another column.
VValidationResult CheckValueDescriptionCell(int row, int column, const std::string& text,
    const std::vector<std::int32_t>& rowValues, int numberFormat);

/// The attribute definition page's value range split into values: cut at line feeds, each piece
/// losing the carriage return before its line feed (the toolkit's edit may end lines without one);
/// the rest after the last line feed whole.
std::vector<std::string> SplitValueRange(const std::string& text);
/// The value range as a definition's row keeps it: every line ended with CR LF, as the edit gives it
/// where the toolkit ends lines with a line feed alone.
std::string ValueRangeForRow(const std::string& text);

/// A text cut to the width available with "..." appended: unchanged when margin and text fit, else
/// shortened by whole characters from its end until it, "..." and the margin are narrower than the
/// width (nothing left but "..." at worst). width measures a text.
std::string TrimToWidth(const std::string& text, int available, int margin,
    const std::function<int(const std::string&)>& width);

} // namespace editor
