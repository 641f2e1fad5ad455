// An edit the user has begun in a control and not yet ended, and the ending of the one the
// keyboard's focus is in, before a command that saves, closes or moves on runs.
#pragma once

class wxWindow;

namespace vork::gui::wx {

/// A control that ends the edit begun in it as its own Return or Tab would.
class PendingEdit
{
public:
    virtual ~PendingEdit() = default;
    /// Takes what was typed; a text the control refuses is counted (vork::noteRefusedValue) and said
    /// as the control says it. Nothing without an edit under way.
    virtual void commitPendingEdit() = 0;
};

/// Ends the edit the keyboard's focus is in, when that focus lies inside `top` (a top-level window):
/// the outermost pending edit around the focused window takes it (a grid for its open cell editor,
/// a chooser for its text field). False when the edit was refused (its box shown or on its way):
/// what the user asked for next does not go on then. True without a focus in `top`.
bool commitFocusedEdit(wxWindow* top);

} // namespace vork::gui::wx
