// "Choose Objects": the candidates of an Add step in a list with several selection, the chosen ones
// handed back in the list's order after OK.
#pragma once

#include "editor/viewdata/view_data_root.h"

#include <cstddef>
#include <optional>
#include <vector>

class wxWindow;

namespace editor {

/// Runs the selection modally over the candidates' texts of the list kind; the indices of the chosen
/// candidates top to bottom, nothing after Cancel. The candidates stay the caller's.
std::optional<std::vector<std::size_t>> ChooseObjects(wxWindow* parent,
    const std::vector<VSgbViewDataRoot*>& candidates, const VSgbColumnTitles& titles, int listKind);

} // namespace editor
