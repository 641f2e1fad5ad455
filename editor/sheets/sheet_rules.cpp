/*
 * Holds the rules the sheets apply to attribute values, value descriptions, value ranges and texts
 * of limited width, without touching a window. The functions work on their arguments and, for the
 * length of a description, on a setting. CheckValueDescriptionCell reads a number through
 * ReadValueDescriptionValue, so a caller that uses the same function and format gets the value
 * that was checked. SplitValueRange and ValueRangeForRow treat line ends in opposite ways: one
 * removes carriage returns before line feeds, the other adds them.
 */
#include "editor/sheets/sheet_rules.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/data/data_ad.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"

#include <algorithm>
#include <sstream>

namespace editor {

namespace {

// Judges single characters, not their order: all of "0x1F" and "-12" pass, the "h" of "12h" does
// not.
bool valueCharacter(char c)
{
    return c == '\t' || c == ' ' || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')
        || (c >= 'a' && c <= 'f') || c == 'X' || c == 'x';
}

} // namespace

// Compares by position, so the same values in another order count as a change. Two entries without
// a value are equal; a value on one side only is a difference. The size test also keeps left from
// running past its end.
bool SameAttributeValues(const VSgbAttributeList& stored, const VSgbAttributeList& edited)
{
    if (stored.size() != edited.size())
        return false;
    auto left = stored.begin();
    for (auto right = edited.begin(); right != edited.end(); ++left, ++right) {
        const VAttrValAd* a = left->GetAttrValAd();
        const VAttrValAd* b = right->GetAttrValAd();
        if (!a && !b)
            continue;
        if (!a || !b || !a->IsEqual(*b))
            return false;
    }
    return true;
}

// Continues the series at the selected row. With values 0, 2, 4 and row 1 selected the step is 2;
// 4 is in use, so the result is 6, to go in at row 2. With no valid selection the search starts at
// the first value plus 1, here 1, and the place is the end, row 3. The first row has no
// predecessor, so its step is 1.
VValueDescriptionSlot NextValueDescriptionSlot(const std::vector<std::int32_t>& rowValues, int selected)
{
    VValueDescriptionSlot slot;
    if (rowValues.empty())
        return slot;
    std::int32_t step = 1;
    if (selected < 0 || selected >= static_cast<int>(rowValues.size())) {
        slot.value = rowValues.front() + 1;
        slot.row = static_cast<int>(rowValues.size());
    } else {
        const auto s = static_cast<std::size_t>(selected);
        // Two rows of one value (a file may list a value twice) give no step: the next value then.
        if (s > 0 && rowValues[s] != rowValues[s - 1])
            step = rowValues[s] - rowValues[s - 1];
        slot.value = rowValues[s] + step;
        slot.row = selected + 1;
    }
    // Bounded: a step that comes back to a used value would otherwise loop for ever.
    for (std::size_t tries = 0; tries <= rowValues.size()
         && std::find(rowValues.begin(), rowValues.end(), slot.value) != rowValues.end();
         ++tries)
        slot.value += step;
    return slot;
}

std::int32_t ReadValueDescriptionValue(const std::string& text, int numberFormat)
{
    std::int32_t value = 0;
    std::istringstream in(text);
    ReadHexOrDecimal(in, HexOrDecimal<std::int32_t> { &value, numberFormat });
    return value;
}

VValidationResult CheckValueDescriptionCell(int row, int column, const std::string& text,
    const std::vector<std::int32_t>& rowValues, int numberFormat)
{
    if (column == 0) {
        if (text.empty() || !std::all_of(text.begin(), text.end(), valueCharacter))
            return VValidationResult(VValidationResult::UserError_InvalidLongString);
        // The characters are checked before this, so an empty text never gets to the number
        // reader.
        const std::int32_t value = ReadValueDescriptionValue(text, numberFormat);
        // The row's own value stays acceptable where the table already lists it twice.
        if (row >= 0 && static_cast<std::size_t>(row) < rowValues.size() && rowValues[static_cast<std::size_t>(row)] == value)
            return VValidationResult();
        // Numbers are compared, not texts, so two spellings of one value clash. A row of -1 is
        // compared with every row.
        for (std::size_t other = 0; other < rowValues.size(); ++other)
            if (static_cast<int>(other) != row && rowValues[other] == value)
                return VValidationResult(VValidationResult::UserError_ValueAlreadyExists_Compact);
        return VValidationResult();
    }
    if (column == 1) {
        if (text.empty())
            return VValidationResult(VValidationResult::UserError_EmptyStringNotAllowed);
        if (static_cast<int>(text.size()) > GetValueDescriptionLen())
            return VValidationResult(VValidationResult::UserError_SymbolLongerMaxSpecifiedLen);
        // A text of exactly the allowed length gets this far; the first check to object decides
        // the code returned.
        if (const int code = CheckText(text, false))
            return VValidationResult(code);
        return VValidationResult(CheckValueDescriptionText(text));
    }
    return VValidationResult(VValidationResult::RuntimeError_UnexpectedCase);
}

std::vector<std::string> SplitValueRange(const std::string& text)
{
    std::vector<std::string> values;
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
        std::string piece = text.substr(start, lf - start);
        if (!piece.empty() && piece.back() == '\r')
            piece.pop_back();
        values.push_back(piece);
        start = lf + 1;
    }
    // The rest after the last line feed is added even when empty, so the result has at least one
    // entry: "a\r\nb" gives "a" and "b", "a\n" gives "a" and "".
    values.push_back(text.substr(start));
    return values;
}

// Adds a carriage return only where a line feed lacks one: "a\nb" becomes "a\r\nb", which a second
// call leaves unchanged.
std::string ValueRangeForRow(const std::string& text)
{
    std::string row;
    row.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            row += '\r';
        row += text[i];
    }
    return row;
}

// A text that just fits stays whole, while a cut one must end up strictly below the available
// width. With 10 per character, 60 available and margin 4, "abcdefgh" needs 84; "abc" with its
// dots needs 64, "ab" 54, so the result is "ab...". If nothing fits, the dots alone are returned.
std::string TrimToWidth(const std::string& text, int available, int margin,
    const std::function<int(const std::string&)>& width)
{
    if (margin + width(text) <= available)
        return text;
    const int dots = width("...");
    std::string kept = text;
    while (!kept.empty() && width(kept) + dots + margin >= available) {
        // whole UTF-8 characters: drop continuation bytes with their lead byte
        std::size_t end = kept.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80)
            --end;
        kept.erase(end);
    }
    return kept + "...";
}

} // namespace editor
