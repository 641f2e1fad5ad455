// The accelerator tables set aside while a text-editing key passes through an edit.
#pragma once

#include <wx/accel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <utility>
#include <vector>

class wxKeyEvent;

namespace vork::gui::wx {

/// Sets the accelerator tables of a window and its parents (up to its top-level window) aside while
/// a text-editing key passes through it: GTK looks the tables up before the focused control sees
/// the key. Edits keep one as a member.
class EditingKeyAccelerators
{
public:
    EditingKeyAccelerators() = default;
    EditingKeyAccelerators(const EditingKeyAccelerators&) = delete;
    EditingKeyAccelerators& operator=(const EditingKeyAccelerators&) = delete;
    ~EditingKeyAccelerators() { restore(); }

    /// From the window's char-hook handler (the event is skipped): for Control+A and the keys
    /// isTextEditingKey accepts, the tables are set aside until restore() or the next idle pass.
    void onCharHook(wxWindow* window, wxKeyEvent& event);
    /// Sets the tables of the window and its parents aside until restore() or the next idle pass,
    /// whatever the key.
    void setAside(wxWindow* window);
    /// Puts the tables back on the windows that still exist.
    void restore();

private:
    std::vector<std::pair<wxWeakRef<wxWindow>, wxAcceleratorTable>> held_;
};

} // namespace vork::gui::wx
