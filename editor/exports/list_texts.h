// The texts of a displayed list as the CSV export reads them: its header titles and its cells.
#pragma once

#include <string>

namespace editor {

class VSgbListTexts
{
public:
    virtual ~VSgbListTexts() = default;
    virtual int GetHeaderCount() const = 0;
    virtual std::string GetHeaderText(int column) const = 0;
    virtual int GetRowCount() const = 0;
    virtual std::string GetCellText(int row, int column) const = 0;
};

} // namespace editor
