// Layout tables (testing/layout_table.h) of the MFC-style report lists: column titles and widths
// before the grid's own words. Including this header adds the describer to the test program.
#pragma once

#include "mfc/list_ctrl.h"
#include "vork/grid/tests/grid_layout_words.h"

namespace mfc_testing {

inline std::optional<std::string> listLayoutWords(const wxWindow& window)
{
    auto* list = dynamic_cast<editor::CListCtrl*>(const_cast<wxWindow*>(&window));
    if (!list)
        return std::nullopt;
    std::string out;
    for (int column = 0; column < list->GetColumnCount(); ++column)
        out += " title=\"" + list->GetColumnTitle(column) + "\"";
    return out + vork::gui::wx::testing::gridLayoutWords(window).value_or("");
}

inline const bool kListLayoutWords = qor::testing::addLayoutDescriber(listLayoutWords);

} // namespace mfc_testing
