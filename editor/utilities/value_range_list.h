// Lists of multiplexor values and ranges as the user types them ("3;5-9;0x10-0x1F"): parsing with
// validation results, formatting, and the covering test.
#pragma once

#include "editor/validate/validation_result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

/// A single value (lower = upper) or a range. The parser keeps the bounds in the order typed.
struct VValueRange
{
    std::uint32_t lower = 0;
    std::uint32_t upper = 0;
    bool operator==(const VValueRange&) const = default;
};

class VValueRangeList
{
public:
    /// Splits the text at ";" (empty tokens dropped) and parses each token; on the first token with
    /// an error returns its code (236, 237 or 238) and leaves out unchanged, else replaces out.
    static VValidationResult Parse(const std::string& text, VValueRangeList& out);
    /// One token: a number or two numbers joined by "-", hexadecimal when the token holds any of
    /// "XABCDEFxabcdef" (with or without "0x"), else decimal. Numbers beyond 32 bits read as 0xFFFFFFFF.
    static VValidationResult ParseEntry(const std::string& token, VValueRange& out);

    /// Sorts the list, then writes single values as their number and ranges as lower "-" upper,
    /// joined by ";": "0x" and upper-case hexadecimal digits for number format 2, else decimal.
    std::string Format(int numberFormat);
    /// In stored order, every entry as lower "-" upper in decimal, joined by ";".
    std::string FormatPlain() const;
    /// The two FormatPlain texts are equal (so the order matters).
    bool Equals(const VValueRangeList& other) const;
    /// Mode 0: a single value equals the value; mode 1: a range with lower < upper covers it; any other
    /// mode: any entry covers it. An entry covers the values between its bounds, both included.
    bool Contains(std::uint32_t value, int mode) const;
    /// Sorts, then gives the first entry's lower bound; false for an empty list.
    bool FirstLower(std::uint32_t& value);
    /// Appends the values of the single entries to singles and the other entries to ranges.
    void Split(std::vector<std::uint32_t>& singles, std::vector<VValueRange>& ranges) const;
    /// Orders the entries by their lower bound (equal lower bounds keep their order).
    void Sort();

    void Add(const VValueRange& entry) { mEntries.push_back(entry); }
    void Clear() { mEntries.clear(); }
    std::size_t Size() const { return mEntries.size(); }
    bool IsEmpty() const { return mEntries.empty(); }
    const VValueRange& operator[](std::size_t index) const { return mEntries[index]; }
    const std::vector<VValueRange>& Entries() const { return mEntries; }

private:
    std::vector<VValueRange> mEntries;
};

/// True when the text holds any of the characters "XABCDEFxabcdef".
bool IsHexNumberText(const std::string& text);

} // namespace editor
