// The object list as a CSV file: one header line and one line per row, each line ending in CR LF, the
// fields joined by the chosen separator. A field that holds the separator, a double quote or a line
// break is quoted (its quotes doubled); every other field is written as it stands.
#pragma once

#include "editor/exports/list_texts.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace editor {

/// The separator of a choice of the export dialog: "Tab" is one tab character, anything else stands.
std::string CsvSeparatorOf(const std::string& choice);
/// One field: a cell's single trailing "*" (the lists' marker) dropped when trimStar, then quoted when
/// it must be.
std::string CsvField(const std::string& text, const std::string& separator, bool trimStar);
/// The columns to write, one per header column: the display order's valid indexes first, then the
/// header columns it misses in header order. An empty order gives 0 to count - 1.
std::vector<int> CsvColumns(const std::vector<int>& order, int headerCount);
/// The whole file's text.
std::string BuildCsvText(const VSgbListTexts& list, const std::vector<int>& columns, const std::string& separator);
/// Writes the text through the atomic save; an error leaves an old file as it was.
std::error_code WriteCsvFile(const std::filesystem::path& path, const std::string& text);

} // namespace editor
