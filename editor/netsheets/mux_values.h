// The multiplexor values the multiplexing dialogs read and write: a list of single values and
// ranges typed as "1;2;5-7", its display, value-description and storage texts, the one-value field of
// the simple dialog, and the check that a planned multiplexor choice makes no circle.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace editor {

struct VMultiplexValueRange
{
    std::uint32_t lower = 0;
    std::uint32_t upper = 0;
    bool IsSingle() const { return lower == upper; }
    bool operator==(const VMultiplexValueRange&) const = default;
};

class VMultiplexValueRanges
{
public:
    enum ContainsMode { kSingle = 0, kRange = 1 };

    /// Reads "1;2;5-7": items split at ";", blanks anywhere, empty items skipped; an item with a
    /// letter A-F or X is hexadecimal. 0 on success (out replaced), else 236 (a foreign character),
    /// 237 (a second "-") or 238 (a "-" without a value on each side) and out unchanged.
    static int Parse(const std::string& text, VMultiplexValueRanges& out);

    /// Items sorted by lower value, each "lower-upper" in decimal (singles too), joined by ";".
    std::string Format() const;
    /// Items sorted by lower value, a single value alone; numberFormat 2 writes "0x" and upper-case
    /// hexadecimal, any other decimal.
    std::string FormatDisplayText(int numberFormat) const;
    /// Ranges (by lower value), then single values ascending, each followed by ";".
    std::string FormatDescriptionText(int numberFormat) const;

    /// Stable sort by lower value.
    void SortByLower();
    /// The smallest lower value; 0 for an empty list.
    std::uint32_t GetFirstValue() const;
    /// kSingle: the value is one of the single items; kRange: a range item (lower below upper) covers it.
    bool Contains(std::uint32_t value, ContainsMode mode) const;
    /// The single values (ascending, once each) and the ranges (in their order).
    void SplitSinglesAndRanges(std::vector<std::uint32_t>& singles, VMultiplexValueRanges& ranges) const;
    /// The ranges, then the old single values plus ticked minus unticked, ascending.
    VMultiplexValueRanges MergeDescriptionChoice(
        const std::vector<std::int32_t>& ticked, const std::vector<std::int32_t>& unticked) const;

    void Add(std::uint32_t lower, std::uint32_t upper) { mItems.push_back({ lower, upper }); }
    const std::vector<VMultiplexValueRange>& Items() const { return mItems; }
    bool IsEmpty() const { return mItems.empty(); }

private:
    std::vector<VMultiplexValueRange> mItems;
};

/// A number in the number format: "0x" and upper-case hexadecimal for 2, else decimal.
std::string FormatMuxNumber(std::uint32_t value, int numberFormat);

/// The value field of the simple multiplexing dialog: cut at the first blank (so "5 (Idle)" is 5);
/// the piece holds only digits, A-F, a-f, X, x and is hexadecimal when it has a letter. 0 with the
/// value, 243 for an empty piece, 242 for another character (value left 0).
int ParseSingleMultiplexValue(const std::string& text, std::uint32_t& value);

/// The message's multiplexing as keys (signal keys, 0 for none) with the planned change entered;
/// HasRecursion follows every multiplexor's chain and reports a key met twice.
class VMultiplexGraph
{
public:
    void Add(std::uint32_t key, bool isMultiplexor, std::uint32_t multiplexorKey);
    /// Every edited signal gets the chosen multiplexor (keeping its own flag); the chosen one becomes
    /// a multiplexor (made with chosenOwnMultiplexor when it has no entry).
    void Plan(const std::vector<std::uint32_t>& edited, std::uint32_t chosen, std::uint32_t chosenOwnMultiplexor);
    bool HasRecursion() const;

private:
    struct Entry
    {
        bool isMultiplexor = false;
        std::uint32_t multiplexorKey = 0;
    };
    std::map<std::uint32_t, Entry> mEntries;
};

} // namespace editor
