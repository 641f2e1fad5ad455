// The J1939 columns of the message lists: PGN, source, destination and priority of an identifier.
#pragma once

#include <cstdint>
#include <string>

namespace j1939 {

enum class ColumnKind : int { pgn = 0, source = 1, destination = 2, priority = 3 };
inline constexpr int kColumnKinds = 4;

/// String-table id of a column's title.
int ColumnTitleId(ColumnKind kind);

/// The cell text of an identifier; numbers as "0x%X" for number format 2, else decimal. Empty for a
/// message that is no J1939 message.
std::string ColumnText(ColumnKind kind, std::uint32_t id, bool isJ1939, long numberFormat);

} // namespace j1939
