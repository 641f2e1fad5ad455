// The pieces of dbcom's rules that tests check on their own: the counting of the next DB_ID and
// column index, the name tests, and the insert statement of the Jet branch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
