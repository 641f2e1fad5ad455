// The radio button in the program's text colour; in a non-default theme it draws itself.
#pragma once

#include "vork/base/string.h"

#include <wx/radiobut.h>

class wxDC;

namespace vork::gui::wx {

class RadioButton : public wxRadioButton
{
public:
    RadioButton(wxWindow* parent, const String& label, long style = 0);

    /// Repaints when the enabled state really changed.
    bool Enable(bool enable = true) override;
    /// Draws the button as its own paint handler does (radio mark, label, focus frame) into any
    /// device context of the client size. The native control paints itself on this toolkit, so this
    /// is also how the themed look is reached outside a paint event.
    void paintTo(wxDC& dc);
    /// Whether the pointer is over the button (from the enter and leave events).
    bool hovered() const { return hovered_; }
    /// The text rectangle of the label in a device context of the client size.
    wxRect textRect(wxDC& dc) const;

private:
    void onEraseBackground(wxEraseEvent& event);
    void onPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);

    bool hovered_ = false;
};

} // namespace vork::gui::wx
