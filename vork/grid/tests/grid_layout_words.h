// Layout tables (testing/layout_table.h) of the project's own grids: their column widths and the texts
// of their first rows. Including this header adds the describer to the test program.
#pragma once

#include "testing/layout_table.h"
#include "vork/grid/abstract_grid.h"

#include <algorithm>
#include <sstream>

namespace vork::gui::wx::testing {

inline std::optional<std::string> gridLayoutWords(const wxWindow& window)
{
    auto* grid = dynamic_cast<AbstractGrid*>(const_cast<wxWindow*>(&window));
    if (!grid)
        return std::nullopt;
    std::ostringstream out;
    GridAxis* columns = grid->columnAxis();
    const int columnCount = columns->count();
    out << " columns=";
    for (int column = 0; column < columnCount; ++column)
        out << (column ? "," : "") << columns->position(column + 1) - columns->position(column);
    const int rows = grid->rowCount();
    out << " rows=" << rows;
    for (int row = 0; row < std::min(rows, 40); ++row) {
        out << " [";
        for (int column = 0; column < columnCount; ++column)
            out << (column ? "|" : "") << '"' << toUtf8(grid->cellText(row, column)) << '"';
        out << "]";
    }
    return out.str();
}

inline const bool kGridLayoutWords = qor::testing::addLayoutDescriber(gridLayoutWords);

} // namespace vork::gui::wx::testing
