/*
 * Works out which multiplexors of a message can be chosen, whether a signal is switched on by the
 * current choices, and how values are written and read as text. The records refer to each other by
 * key through multiplexorKey, so multiplexors can be nested. CollectMultiplexorRanges has to run
 * first, because it fills the ranges that ShownMultiplexors and OfferedValueTexts rely on.
 */
#include "editor/msgsheet/multiplex_choice.h"

#include "editor/data/attribute_ad.h"
#include "editor/msgsheet/message_id_text.h"
#include "editor/shell/assertion.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace editor::mux {
namespace {

constexpr char kMuxSource[] = "Dialogs\\SgbMessageLayoutDialog";

std::string lowerCase(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which char can hold.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string numberText(long long value, int numberFormat)
{
    return FormatIdValueStd(static_cast<std::int32_t>(value), numberFormat);
}

} // namespace

// Gathers on each multiplexor the ranges that switch its dependants. The key order matters: the
// first range met sets the initial choice. If the first signal is switched by 3 to 3 and the next
// by 1 to 2, the choice is 3, though the sorted ranges begin with 1 to 2.
void CollectMultiplexorRanges(Records& records, const std::vector<int>& keysInListOrder)
{
    for (int key : keysInListOrder) {
        const auto it = records.find(key);
        if (it == records.end() || !it->second.multiplexorKey)
            continue;
        const auto mux = records.find(*it->second.multiplexorKey);
        if (mux == records.end())
            continue;
        Record& multiplexor = mux->second;
        for (const Range& range : it->second.switchedBy) {
            if (multiplexor.ranges.empty()) {
                multiplexor.chosenValue = static_cast<int>(range.from);
                multiplexor.noMultiplexor = false;
            }
            // Equal ranges are kept once; overlapping ones stay separate.
            if (std::find(multiplexor.ranges.begin(), multiplexor.ranges.end(), range) == multiplexor.ranges.end())
                multiplexor.ranges.push_back(range);
        }
        std::sort(multiplexor.ranges.begin(), multiplexor.ranges.end(),
            [](const Range& a, const Range& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
    }
}

// Climbs from the record to the outermost multiplexor, and every level must match its chosen
// value. If S needs M2 at 1 and M2 needs M1 at 0 to 3, then M2 = 1 with M1 = 4 gives false. A
// record without a multiplexor also gives false, so callers test for that first.
bool IsSwitchedOn(const Records& records, int key)
{
    bool answer = false;
    std::set<int> chain;
    auto current = records.find(key);
    while (current != records.end()) {
        const Record& record = current->second;
        if (!record.multiplexorKey)
            return answer;
        // A key met twice would mean a ring of multiplexors, where the climb has no end; the
        // records must not contain one.
        SgbAssert(chain.insert(current->first).second, "0", kMuxSource, 1510);
        const auto mux = records.find(*record.multiplexorKey);
        if (mux == records.end())
            return answer;
        if (mux->second.noMultiplexor)
            return false;
        answer = false;
        const int chosen = mux->second.chosenValue;
        for (const Range& range : record.switchedBy)
            if (range.from <= chosen && chosen <= range.to) {
                answer = true;
                break;
            }
        if (!answer)
            return false;
        current = mux;
    }
    return answer;
}

std::vector<int> ShownMultiplexors(const Records& records)
{
    std::vector<int> keys;
    for (const auto& [key, record] : records) {
        if (record.ranges.empty())
            continue;
        // An outermost multiplexor is always listed, a nested one only while the choices above it
        // switch it on.
        if (record.multiplexorKey && !IsSwitchedOn(records, key))
            continue;
        // sorted by start bit, after the items with an equal start bit
        auto at = std::upper_bound(keys.begin(), keys.end(), record.startBit,
            [&records](int startBit, int other) { return startBit < records.at(other).startBit; });
        keys.insert(at, key);
    }
    return keys;
}

std::string ValueText(long long value, const std::map<long long, std::string>& descriptions, int numberFormat)
{
    std::string text = numberText(value, numberFormat);
    if (const auto it = descriptions.find(value); it != descriptions.end())
        text += " (" + it->second + ")";
    return text;
}

// Lists the described values and those within the ranges, ascending, after the entry for no
// multiplexor. Gives nullopt as soon as one range is too wide to list: 0 to 255 is listed, 0 to
// 256 is not.
std::optional<std::vector<std::string>> OfferedValueTexts(
    const Record& record, const std::map<long long, std::string>& descriptions, int numberFormat)
{
    std::map<long long, std::string> offered;
    for (const auto& [value, description] : descriptions)
        offered[value] = numberText(value, numberFormat) + " (" + description + ")";
    for (const Range& range : record.ranges) {
        // Unsigned subtraction cannot overflow, and a reversed range such as 3 to 1 wraps to a
        // huge span and is refused too.
        const auto span = static_cast<unsigned long long>(range.to) - static_cast<unsigned long long>(range.from);
        if (span >= 256)
            return std::nullopt;
        for (long long value = range.from; value <= range.to; ++value)
            offered.emplace(value, numberText(value, numberFormat));
    }
    std::vector<std::string> texts { kNoMultiplexor };
    for (const auto& entry : offered)
        texts.push_back(entry.second);
    return texts;
}

std::string ChoiceText(const Record& record, const std::map<long long, std::string>& descriptions, int numberFormat)
{
    if (record.noMultiplexor)
        return kNoMultiplexor;
    return ValueText(record.chosenValue, descriptions, numberFormat);
}

// Reverses ChoiceText and needs the same numberFormat. "5 (On)" has its parenthesis at index 2, so
// one character, "5", is kept; the cut counts on the blank that ValueText writes before it.
Choice ReadChoiceText(const std::string& text, int numberFormat)
{
    if (lowerCase(text) == lowerCase(kNoMultiplexor))
        return Choice {};
    std::string number = text;
    if (const auto paren = number.find('('); paren != std::string::npos && paren > 0)
        number = number.substr(0, paren - 1);
    return Choice { ReadIdText(number, numberFormat), false };
}

std::string GroupText(const std::string& multiplexorName, int value, const std::string& description, int numberFormat)
{
    std::string text = multiplexorName + " = " + numberText(value, numberFormat);
    if (!description.empty())
        text += " (" + description + ")";
    return text;
}

} // namespace editor::mux
