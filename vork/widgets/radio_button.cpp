// The radio button and its own drawing for non-default themes.
#include "vork/widgets/radio_button.h"

#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>

#include <algorithm>

namespace vork::gui::wx {

namespace {
// Draws a radio button by hand in non-default themes and leaves painting to the native control in
// theme 0. The constructor settles this once by binding the paint and erase handlers, so a later
// theme change does not switch an existing button. paintTo() combines the hover state kept by
// onMouse() with the label box from textRect().
constexpr int markSize = 20; // the native radio mark, not scaled
} // namespace

RadioButton::RadioButton(wxWindow* parent, const String& label, long style)
    : wxRadioButton(
        parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, "radioButton")
{
    SetForegroundColour(SmartColour(18).colour());
    if (themeMode() != 0) {
        SetBackgroundColour(SmartColour(15).colour());
        Bind(wxEVT_ERASE_BACKGROUND, &RadioButton::onEraseBackground, this);
        Bind(wxEVT_PAINT, &RadioButton::onPaint, this);
    }
    Bind(wxEVT_ENTER_WINDOW, &RadioButton::onMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &RadioButton::onMouse, this);
}

bool RadioButton::Enable(bool enable)
{
    bool changed = wxRadioButton::Enable(enable);
    if (changed)
        Refresh(true);
    return changed;
}

void RadioButton::onMouse(wxMouseEvent& event)
{
    // One handler serves both events: entering sets the flag, leaving clears it. Skip() lets the
    // native control see them too.
    hovered_ = event.GetEventType() == wxEVT_ENTER_WINDOW;
    event.Skip();
}

void RadioButton::onEraseBackground(wxEraseEvent& event)
{
    if (wxDC* dc = event.GetDC()) {
        dc->SetBackground(wxBrush(GetBackgroundColour()));
        dc->Clear();
    }
}

void RadioButton::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    paintTo(dc);
}

wxRect RadioButton::textRect(wxDC& dc) const
{
    dc.SetFont(GetFont());
    const wxPoint origin = GetClientAreaOrigin();
    const wxSize size = GetClientSize();
    const int charHeight = dc.GetCharHeight();
    wxRect text;
    text.height = charHeight;
    // With a client height of 30, a character height of 16 and origin 0, the text starts at 7 - 1
    // = 6.
    text.y = (size.y - charHeight) / 2 + origin.y - 1;
    text.x = markSize + dc.GetCharWidth() - 5;
    // Mnemonic markers are not drawn as characters, so they must not count towards the width.
    wxString plain = wxControl::RemoveMnemonics(GetLabel());
    text.width = std::min(size.x - text.x, dc.GetTextExtent(plain).x);
    return text;
}

void RadioButton::paintTo(wxDC& dc)
{
    const wxColour background = GetBackgroundColour();
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    const wxPoint origin = GetClientAreaOrigin();
    const wxSize size = GetClientSize();

    const bool focused = HasFocus();
    int flags = 0;
    if (hovered_)
        flags |= focused ? (wxCONTROL_CURRENT | wxCONTROL_FOCUSED) : int(wxCONTROL_CURRENT);
    else if (focused)
        flags |= wxCONTROL_FOCUSED;
    if (GetValue())
        flags |= wxCONTROL_CHECKED;
    if (!IsEnabled())
        flags |= wxCONTROL_DISABLED;
    wxRendererNative::Get().DrawRadioBitmap(
        this, dc, wxRect(0, (size.y - markSize) / 2 + origin.y, markSize, markSize), flags);

    wxString label;
    // "&Save" gives the label "Save" and index 0, the letter that DrawLabel() underlines.
    const int mnemonic = wxControl::FindAccelIndex(GetLabel(), &label);
    const wxColour text = IsEnabled() ? GetForegroundColour() : SmartColour(17).colour();
    const wxRect rect = textRect(dc);

    if (focused) {
        const int grow = int(dpiScale(this, 2));
        wxRect frame = rect;
        frame.Inflate(grow);
        // The grown frame is cut to the client area, so its edges stay visible on a tight button.
        frame.Intersect(wxRect(origin, size));
        // The frame colour lies 40 percent of the way from background to text: 255 and 0 give 153.
        auto mix = [](unsigned char b, unsigned char t) { return (unsigned char)(b + (t - b) * 0.4); };
        wxColour pen(mix(background.Red(), text.Red()), mix(background.Green(), text.Green()),
            mix(background.Blue(), text.Blue()), 255);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(pen, 1, wxPENSTYLE_DOT));
        dc.DrawRectangle(frame);
    }
    dc.SetTextForeground(text);
    dc.DrawLabel(label, rect, wxALIGN_LEFT, mnemonic);
}

} // namespace vork::gui::wx
