// The gauge with progress bar states.
#include "vork/widgets/progress_bar.h"

namespace vork::gui::wx {

// Passes a progress state to an overridable hook only when it differs from the last one.
ProgressBar::ProgressBar(wxWindow* parent, wxWindowID id, int range)
    : wxGauge(
        parent, id, range, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL, wxDefaultValidator, "gauge")
{
}

void ProgressBar::setState(int state)
{
    if (state == state_)
        return;
    // Stored first, so an override already sees it through state().
    state_ = state;
    applyState(state);
}

void ProgressBar::applyState(int) { }

} // namespace vork::gui::wx
