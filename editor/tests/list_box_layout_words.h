// Layout tables (testing/layout_table.h) of list boxes that allow several selected items: their items
// and the selected ones (the toolkit has no single selection to give for them). Including this header
// adds the describer to the test program.
#pragma once

#include "testing/layout_table.h"

#include <wx/listbox.h>

#include <string>

namespace editor::testing {

inline std::optional<std::string> multiListBoxWords(const wxWindow& window)
{
    const auto* list = dynamic_cast<const wxListBox*>(&window);
    if (!list || !list->HasMultipleSelection())
        return std::nullopt;
    std::string items;
    std::string selected;
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        items += (i ? ",\"" : "\"") + list->GetString(i).utf8_string() + "\"";
        if (list->IsSelected(static_cast<int>(i)))
            selected += (selected.empty() ? "" : ",") + std::to_string(i);
    }
    return " items=[" + items + "] selected=[" + selected + "]";
}

inline const bool kMultiListBoxWords = qor::testing::addLayoutDescriber(multiListBoxWords);

} // namespace editor::testing
