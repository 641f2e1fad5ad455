// Ending the edit the keyboard's focus is in.
#include "vork/widgets/pending_edit.h"

#include "vork/base/refused_value.h"

#include <wx/window.h>

namespace vork::gui::wx {

// Finds the outermost pending edit between the focused window and the given one, and commits it.
bool commitFocusedEdit(wxWindow* top)
{
    wxWindow* focused = wxWindow::FindFocus();
    if (!top || !focused)
        return true;
    PendingEdit* outermost = nullptr;
    bool inside = false;
    for (wxWindow* w = focused; w; w = w->GetParent()) {
        // Overwritten on the way up, so the last match wins.
        if (auto* edit = dynamic_cast<PendingEdit*>(w))
            outermost = edit;
        if (w == top) {
            inside = true;
            break;
        }
        if (w->IsTopLevel())
            break;
    }
    if (!inside || !outermost)
        return true;
    // The commit returns nothing; a refusal shows only as a changed count, so it is read
    // beforehand.
    const std::uint64_t before = refusedValueCount();
    outermost->commitPendingEdit();
    return refusedValueCount() == before;
}

} // namespace vork::gui::wx
