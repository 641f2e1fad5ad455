#include "editor/exports/csv_export.h"

#include "platform/files/atomic_save.h"

#include <algorithm>

namespace editor {

std::string CsvSeparatorOf(const std::string& choice)
{
    return choice == "Tab" ? std::string("\t") : choice;
}

std::string CsvField(const std::string& text, const std::string& separator, bool trimStar)
{
    std::string field = text;
    if (trimStar && !field.empty() && field.back() == '*')
        field.pop_back();
    const bool quote = field.find_first_of("\"\r\n") != std::string::npos
        || (!separator.empty() && field.find(separator) != std::string::npos);
    if (!quote)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::vector<int> CsvColumns(const std::vector<int>& order, int headerCount)
{
    std::vector<int> columns;
    std::vector<bool> taken(static_cast<std::size_t>(std::max(headerCount, 0)), false);
    for (const int index : order) {
        if (index < 0 || index >= headerCount || taken[static_cast<std::size_t>(index)])
            continue;
        taken[static_cast<std::size_t>(index)] = true;
        columns.push_back(index);
    }
    for (int index = 0; index < headerCount; ++index)
        if (!taken[static_cast<std::size_t>(index)])
            columns.push_back(index);
    return columns;
}

std::string BuildCsvText(const VSgbListTexts& list, const std::vector<int>& columns, const std::string& separator)
{
    std::string text;
    const auto line = [&](const auto& fieldOf) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                text += separator;
            text += fieldOf(columns[i]);
        }
        text += "\r\n";
    };
    line([&](int column) { return CsvField(list.GetHeaderText(column), separator, false); });
    const int rows = list.GetRowCount();
    for (int row = 0; row < rows; ++row)
        line([&](int column) { return CsvField(list.GetCellText(row, column), separator, true); });
    return text;
}

std::error_code WriteCsvFile(const std::filesystem::path& path, const std::string& text)
{
    return platform::files::trySaveFileAtomically(path, text);
}

} // namespace editor
