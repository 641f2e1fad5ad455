// Which multiplexed signals the layout page shows: the records of extended multiplexing (one chosen
// value per multiplexor, a multiplexor possibly switched itself), the values a multiplexor offers
// for choice, the reading of a chosen text, and the texts of a simple multiplex group.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace editor::mux {

inline constexpr char kNoMultiplexor[] = "-- No Multiplexor --";

struct Range
{
    long long from = 0;
    long long to = 0;
    bool operator==(const Range&) const = default;
};

/// One message signal of extended multiplexing, under its signal's key.
struct Record
{
    /// The signal's multiplexor when the signal is multiplexed (it has a row).
    std::optional<int> multiplexorKey;
    /// The row's ranges: the multiplexor values that switch the signal on.
    std::vector<Range> switchedBy;
    int chosenValue = -1;
    bool noMultiplexor = true;
    /// As a multiplexor: the ranges under which it switches others, sorted without duplicates.
    std::vector<Range> ranges;
    /// The signal's start bit (the list's order).
    int startBit = 0;
};
using Records = std::map<int, Record>;

/// The second pass over the signals in list order: each multiplexed signal hands its ranges to its
/// multiplexor's record; a multiplexor's first range chooses its from value.
void CollectMultiplexorRanges(Records& records, const std::vector<int>& keysInListOrder);
/// A record without a row is not switched on by the records; a multiplexor without record does not
/// hide; "-- No Multiplexor --" hides; else the chosen value must lie in a range, one level up too.
/// A multiplexing cycle is an internal error.
bool IsSwitchedOn(const Records& records, int key);
/// The keys of the multiplexors the list shows, ordered by start bit (equal ones in key order).
std::vector<int> ShownMultiplexors(const Records& records);

/// The texts offered for a multiplexor's value, "-- No Multiplexor --" first, then by value: the
/// value descriptions, then every value of the ranges; nothing (a free text) when a range holds
/// more than 256 values.
std::optional<std::vector<std::string>> OfferedValueTexts(
    const Record& record, const std::map<long long, std::string>& descriptions, int numberFormat);
/// The value in the number format with " (description)" where there is one.
std::string ValueText(long long value, const std::map<long long, std::string>& descriptions, int numberFormat);
/// The list's text of a record's value.
std::string ChoiceText(const Record& record, const std::map<long long, std::string>& descriptions, int numberFormat);

struct Choice
{
    int value = -1;
    bool noMultiplexor = true;
};
/// "-- No Multiplexor --" (any case) or a number, cut before " (".
Choice ReadChoiceText(const std::string& text, int numberFormat);

/// The simple multiplex group's combo text: "<name> = <value>" and " (<description>)" where given.
std::string GroupText(const std::string& multiplexorName, int value, const std::string& description, int numberFormat);

} // namespace editor::mux
