// The "Choose Objects" step of the Add buttons: the candidates offered in the object selection
// dialog, the chosen ones handed back in the dialog's order after OK.
#pragma once

#include "editor/viewdata/view_data_root.h"

#include <cstddef>
#include <optional>
#include <vector>

class wxWindow;

namespace editor {

/// Runs the selection modally over the candidates with the column titles and widths; the indices of
/// the chosen candidates in the dialog's list order (by name), nothing after Cancel. The candidates
/// stay the caller's.
std::optional<std::vector<std::size_t>> ChooseObjects(
    wxWindow* parent, const std::vector<VSgbViewDataRoot*>& candidates, const VSgbColumnTitles& titles);

} // namespace editor
