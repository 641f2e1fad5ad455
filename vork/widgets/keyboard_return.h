// The keyboard given back once a box is answered, as a system message box does: the toolkit may
// leave no window focused after a modal box, and then the next field clicked takes no focus and
// never ends its edit. Only the programs' message box handlers include this header.
#pragma once

#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace vork::gui::wx {

/// Notes the control that has the keyboard; giveBack() raises its window and focuses it again,
/// when both are still there and the control can take it.
class KeyboardReturn
{
public:
    KeyboardReturn()
        : hadFocus_(wxWindow::FindFocus())
        , window_(hadFocus_.get() ? wxGetTopLevelParent(hadFocus_.get()) : nullptr)
    {
    }

    void giveBack() const
    {
        if (wxWindow* w = window_.get(); w && w->IsShown())
            w->Raise();
        if (wxWindow* w = hadFocus_.get(); w && w->IsShownOnScreen() && w->IsEnabled())
            w->SetFocus();
    }

private:
    wxWeakRef<wxWindow> hadFocus_;
    wxWeakRef<wxWindow> window_;
};

} // namespace vork::gui::wx
