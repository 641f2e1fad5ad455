// Table names as consumers give them: a bare name matches exactly, case included; the one query form
// "SELECT * FROM <name>" matches regardless of case.
#pragma once

#include "provider/table_rows.h"

#include <optional>
#include <string_view>

namespace provider {

/// True when text is exactly the table's name (case-sensitive, no blanks).
bool IsTableName(std::u16string_view text, VSigbaseTableId table);
/// The table whose name text is exactly, or nothing.
std::optional<VSigbaseTableId> FindTableByName(std::u16string_view text);
/// True for text exactly name, or for "SELECT * FROM " followed by name when both are compared in
/// upper case. Memory shortage raises std::bad_alloc.
bool MatchesCommandText(std::u16string_view commandText, std::u16string_view name);
/// True for the names of tables that no longer exist ("Sgb_Vehicle", "Sgb_Versioninfo", ...).
bool IsRetiredTableName(std::u16string_view text);

} // namespace provider
