/*
 * Turns typed multiplexor values such as "1-3;0x10" into ranges of unsigned 32-bit numbers and
 * back into text, and detects loops among multiplexors. Both parsers return 0 on success and a
 * nonzero code that tells the kind of error otherwise. The writers sort a copy or go through a
 * set, so the stored order of the items stays as it was. The graph is filled with Add, changed by
 * Plan to the intended assignment and then asked by HasRecursion, so a loop shows up on the plan
 * alone.
 */
#include "editor/netsheets/mux_values.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>

namespace editor {

namespace {

bool isHexLetter(char c)
{
    // X counts as a hexadecimal letter so that the prefix alone marks "0x10" as hexadecimal,
    // although it has no letter from A to F.
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == 'X' || c == 'x';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One number of an item: leading blanks skipped, read up to the next blank; a hexadecimal part may
// start with "0x". What does not read is 0.
std::uint32_t readMuxNumber(const std::string& part, bool hex)
{
    std::size_t begin = part.find_first_not_of(' ');
    if (begin == std::string::npos)
        return 0;
    std::size_t end = part.find(' ', begin);
    if (end == std::string::npos)
        end = part.size();
    const char* first = part.data() + begin;
    const char* last = part.data() + end;
    // from_chars does not accept a "0x" prefix itself; left in place, "0x10" would stop at the x
    // and read as 0.
    if (hex && last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X'))
        first += 2;
    std::uint32_t value = 0;
    const auto result = std::from_chars(first, last, value, hex ? 16 : 10);
    return result.ec == std::errc() ? value : 0;
}

bool hasValue(const std::string& part) { return part.find_first_not_of(' ') != std::string::npos; }

std::vector<VMultiplexValueRange> sortedByLower(std::vector<VMultiplexValueRange> items)
{
    // The stable sort keeps ranges with the same lower bound in their stored order.
    std::stable_sort(items.begin(), items.end(),
        [](const VMultiplexValueRange& a, const VMultiplexValueRange& b) { return a.lower < b.lower; });
    return items;
}

} // namespace

std::string FormatMuxNumber(std::uint32_t value, int numberFormat)
{
    // Ten digits for 4294967295, or "0xFFFFFFFF", fit with the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, numberFormat == 2 ? "0x%X" : "%u", static_cast<unsigned>(value));
    return buffer;
}

// Returns 236 for a character outside the allowed set, 237 for a second dash in an item and 238
// for a dash without a number on both sides. Blank items are skipped, so empty text succeeds with
// no ranges.
int VMultiplexValueRanges::Parse(const std::string& text, VMultiplexValueRanges& out)
{
    for (char c : text)
        if (!isDigit(c) && !isHexLetter(c) && c != ';' && c != '-' && c != ' ')
            return 236;
    VMultiplexValueRanges parsed;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t stop = text.find(';', start);
        if (stop == std::string::npos)
            stop = text.size();
        const std::string item = text.substr(start, stop - start);
        start = stop + 1;
        if (!hasValue(item))
            continue;
        // The base is chosen once per item and holds for both bounds: "0x10-20" gives 16 to 32,
        // while "10-20" stays decimal.
        const bool hex = std::any_of(item.begin(), item.end(), isHexLetter);
        const std::size_t dash = item.find('-');
        if (dash == std::string::npos) {
            const std::uint32_t value = readMuxNumber(item, hex);
            parsed.Add(value, value);
            continue;
        }
        if (item.find('-', dash + 1) != std::string::npos)
            return 237;
        const std::string lower = item.substr(0, dash);
        const std::string upper = item.substr(dash + 1);
        if (!hasValue(lower) || !hasValue(upper))
            return 238;
        parsed.Add(readMuxNumber(lower, hex), readMuxNumber(upper, hex));
    }
    // Assigned only after every item has parsed, so on an error the caller's ranges are unchanged.
    out = std::move(parsed);
    return 0;
}

// Writes both bounds in decimal even for a single value: 3 becomes "3-3".
std::string VMultiplexValueRanges::Format() const
{
    std::string text;
    for (const VMultiplexValueRange& item : sortedByLower(mItems)) {
        if (!text.empty())
            text += ';';
        text += std::to_string(item.lower) + '-' + std::to_string(item.upper);
    }
    return text;
}

std::string VMultiplexValueRanges::FormatDisplayText(int numberFormat) const
{
    std::string text;
    for (const VMultiplexValueRange& item : sortedByLower(mItems)) {
        if (!text.empty())
            text += ';';
        text += FormatMuxNumber(item.lower, numberFormat);
        if (!item.IsSingle())
            text += '-' + FormatMuxNumber(item.upper, numberFormat);
    }
    return text;
}

// Ranges come first, then the single values ascending without duplicates, each closed by a
// semicolon: 5, 1-3 and 2 give "1-3;2;5;".
std::string VMultiplexValueRanges::FormatDescriptionText(int numberFormat) const
{
    std::vector<std::uint32_t> singles;
    VMultiplexValueRanges ranges;
    SplitSinglesAndRanges(singles, ranges);
    std::string text;
    for (const VMultiplexValueRange& item : sortedByLower(ranges.mItems))
        text += FormatMuxNumber(item.lower, numberFormat) + '-' + FormatMuxNumber(item.upper, numberFormat) + ';';
    for (std::uint32_t value : singles)
        text += FormatMuxNumber(value, numberFormat) + ';';
    return text;
}

void VMultiplexValueRanges::SortByLower() { mItems = sortedByLower(std::move(mItems)); }

// The items need not be sorted, so all are scanned for the smallest lower bound. An empty list
// gives 0, the same as a list starting at 0.
std::uint32_t VMultiplexValueRanges::GetFirstValue() const
{
    if (mItems.empty())
        return 0;
    std::uint32_t first = mItems.front().lower;
    for (const VMultiplexValueRange& item : mItems)
        first = std::min(first, item.lower);
    return first;
}

// The modes exclude each other: with only 1-3 stored, 2 is found by kRange and not by kSingle.
// Both bounds belong to the range.
bool VMultiplexValueRanges::Contains(std::uint32_t value, ContainsMode mode) const
{
    for (const VMultiplexValueRange& item : mItems) {
        if (mode == kSingle && item.IsSingle() && item.lower == value)
            return true;
        if (mode == kRange && !item.IsSingle() && item.lower <= value && value <= item.upper)
            return true;
    }
    return false;
}

void VMultiplexValueRanges::SplitSinglesAndRanges(
    std::vector<std::uint32_t>& singles, VMultiplexValueRanges& ranges) const
{
    std::set<std::uint32_t> values;
    // Cleared before mItems is read, so ranges must be a different object from this one.
    ranges.mItems.clear();
    for (const VMultiplexValueRange& item : mItems) {
        if (item.IsSingle())
            values.insert(item.lower);
        else
            ranges.mItems.push_back(item);
    }
    singles.assign(values.begin(), values.end());
}

// Only single values change; ranges are carried over whole. From 1-3, 5 and 9 with 7 ticked and 5
// unticked, the result is built from 1-3, 7 and 9. Singles named in neither list survive.
VMultiplexValueRanges VMultiplexValueRanges::MergeDescriptionChoice(
    const std::vector<std::int32_t>& ticked, const std::vector<std::int32_t>& unticked) const
{
    std::vector<std::uint32_t> singles;
    VMultiplexValueRanges merged;
    SplitSinglesAndRanges(singles, merged);
    std::set<std::uint32_t> values(singles.begin(), singles.end());
    for (std::int32_t value : ticked)
        values.insert(static_cast<std::uint32_t>(value));
    // Erasing after inserting lets unticked win for a value in both lists. The cast maps negative
    // values the same way in both loops, -1 to 4294967295, so they still match.
    for (std::int32_t value : unticked)
        values.erase(static_cast<std::uint32_t>(value));
    for (std::uint32_t value : values)
        merged.Add(value, value);
    return merged;
}

int ParseSingleMultiplexValue(const std::string& text, std::uint32_t& value)
{
    value = 0;
    // Only the text before the first blank counts, so "3 (Idle)" yields 3 and the description is
    // not checked. A leading blank leaves an empty piece and returns 243.
    const std::string piece = text.substr(0, text.find(' '));
    if (piece.empty())
        return 243;
    for (char c : piece)
        if (!isDigit(c) && !isHexLetter(c))
            return 242;
    value = readMuxNumber(piece, std::any_of(piece.begin(), piece.end(), isHexLetter));
    return 0;
}

// A key added again replaces its earlier entry. A multiplexorKey of 0 means that the signal has no
// multiplexor.
void VMultiplexGraph::Add(std::uint32_t key, bool isMultiplexor, std::uint32_t multiplexorKey)
{
    mEntries[key] = Entry { isMultiplexor, multiplexorKey };
}

void VMultiplexGraph::Plan(
    const std::vector<std::uint32_t>& edited, std::uint32_t chosen, std::uint32_t chosenOwnMultiplexor)
{
    // Done before the lookup of chosen: if chosen is itself among the edited keys, its entry then
    // points to itself and HasRecursion reports it.
    for (std::uint32_t key : edited)
        mEntries[key].multiplexorKey = chosen;
    auto found = mEntries.find(chosen);
    // chosenOwnMultiplexor is used only when chosen has no entry yet; an existing entry keeps its
    // link and just becomes a multiplexor.
    if (found == mEntries.end())
        mEntries[chosen] = Entry { true, chosenOwnMultiplexor };
    else
        found->second.isMultiplexor = true;
}

// Follows the links upward from each multiplexor until 0, an unknown key or a repeated key. With 1
// under 2 and 2 under 1, the walk from 1 visits 2, meets 1 again and returns true.
bool VMultiplexGraph::HasRecursion() const
{
    for (const auto& [key, entry] : mEntries) {
        if (!entry.isMultiplexor || entry.multiplexorKey == 0)
            continue;
        // A fresh set per start matters, since two multiplexors may share a parent without forming
        // a loop. It also ends the walk when the loop lies further up and does not include the
        // start.
        std::set<std::uint32_t> visited { key };
        std::uint32_t next = entry.multiplexorKey;
        while (next != 0) {
            if (!visited.insert(next).second)
                return true;
            const auto found = mEntries.find(next);
            if (found == mEntries.end())
                break;
            next = found->second.multiplexorKey;
        }
    }
    return false;
}

} // namespace editor
