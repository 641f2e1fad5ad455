// The pieces of dbcom's rules that tests check on their own: the counting of the next DB_ID and
// column index, the name tests, and the insert statement of the Jet branch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools::internal {

/// One attribute definition row read while opening: a DB_ID at or above next_db_id makes it one more
/// than that DB_ID; a column index at or above next_colind steps it by one. Null values change nothing.
void countRow(std::optional<double> dbId, std::optional<double> columnIndex, std::int16_t& nextDbId,
    std::int16_t& nextColind);

/// value + 1; throws ToolFailure (overflow) at 32767.
std::int16_t stepped(std::int16_t value);

/// A quoted SQL literal: every single quote doubled.
std::u16string sqlLiteral(std::u16string_view text);

/// Names as Jet compares them: without regard to ASCII case.
bool sameNameNoCase(std::u16string_view a, std::u16string_view b);

/// Characters of an attribute definition name that a DBC file keeps through the CAN library's
/// records: a longer name is written cut to these.
inline constexpr std::size_t kDbcNameLength = 32;

/// Names as a DBC database holds them: equal in the characters it keeps, exactly. Two names that
/// differ only past kDbcNameLength are one definition there (the second would be written twice).
bool sameDbcName(std::u16string_view a, std::u16string_view b);

/// Two nodes whose per-node definitions (a prefix followed by the node's name) would be one
/// definition in a DBC database, and that definition's name in the characters it keeps.
struct NodeClash
{
    std::u16string first;
    std::u16string second;
    std::u16string name;
    std::size_t significant = 0; ///< the characters of a node's name that the kept name holds
};

/// The first two nodes, in list order, whose names after one of the prefixes are the same DBC name
/// (sameDbcName) though the nodes differ; nothing when every node gets definitions of its own.
std::optional<NodeClash> clashingNodes(
    const std::vector<std::u16string>& nodes, const std::vector<std::u16string_view>& prefixes);

struct Definition
{
    std::int16_t dbId = 0;
    std::u16string name;
    std::int16_t objectType = 0;
    std::int16_t valueType = 0;
    double minimum = 0;
    double maximum = 0;
    std::u16string enumValues;
    double defaultNumber = 0;
    std::u16string defaultString;
    std::int16_t columnIndex = 0;
    std::u16string comment;
};

/// The Jet statement that inserts one definition: integers plain, texts and doubles quoted.
std::u16string zodInsertStatement(const Definition& definition);

} // namespace tools::internal
