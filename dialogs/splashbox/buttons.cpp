// The OK and more-info buttons of the about box, drawn in gray whatever the system's look.
#include "dialogs/splashbox/internal/window.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace splashbox::internal {

namespace {

const wxColour kGray(192, 192, 192);
const wxColour kDarkGray(128, 128, 128);

// DrawLine leaves out its end point, so the lower right lines run one pixel further to close the
// corner. Being drawn last, they also own the top right and bottom left corners: on a box 100 wide
// the top line covers x 0 to 98 and the right line x 99.
void draw3dRect(wxDC& dc, const wxRect& r, const wxColour& topLeft, const wxColour& bottomRight)
{
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(r.x, r.y, r.x + r.width - 1, r.y);
    dc.DrawLine(r.x, r.y, r.x, r.y + r.height - 1);
    dc.SetPen(wxPen(bottomRight));
    dc.DrawLine(r.x + r.width - 1, r.y, r.x + r.width - 1, r.y + r.height);
    dc.DrawLine(r.x, r.y + r.height - 1, r.x + r.width, r.y + r.height - 1);
}

} // namespace

// wxWANTS_CHARS is needed for Tab and Enter to reach OnKeyDown; otherwise the dialog's own
// keyboard navigation may take them.
SplashboxButton::SplashboxButton(SplashboxWindow* owner, int number, const wxString& label, const wxPoint& position)
    : wxControl(owner, wxID_ANY, position, wxSize(100, 22), wxBORDER_NONE | wxWANTS_CHARS)
    , mOwner(owner)
    , mNumber(number)
{
    SetLabel(label);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPixelSize(wxSize(0, 16));
    SetFont(font);
    // The system no longer erases the background, so OnPaint has to fill the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SplashboxButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &SplashboxButton::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &SplashboxButton::OnMouseUp, this);
    Bind(wxEVT_MOTION, &SplashboxButton::OnMotion, this);
    Bind(wxEVT_KEY_DOWN, &SplashboxButton::OnKeyDown, this);
    Bind(wxEVT_KILL_FOCUS, &SplashboxButton::OnKillFocus, this);
}

// Changes the drawing only; the keyboard focus is not moved here.
void SplashboxButton::SetFocusLook(bool on)
{
    mFocusLook = on;
    Refresh();
}

void SplashboxButton::Clicked()
{
    if (mNumber == 1) {
        SplashboxWindow* owner = mOwner;
        // The close is queued until the current event handler has returned, so the box is not
        // closed while its button is still handling the click. The lambda holds the owner and not
        // the button.
        owner->CallAfter([owner] { owner->Close(); });
    } else {
        mOwner->RunInfoCallback(this);
    }
}

// Picks one of three looks, and being pressed wins over having the focus look. The label is placed
// by fixed offsets, not measured, so a different text, font or button size needs new numbers.
void SplashboxButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect item(GetClientSize());
    dc.SetBrush(wxBrush(kGray));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(item);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextBackground(kGray);
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(GetFont());
    const bool ok = mNumber == 1;
    wxRect focus = item;
    focus.Deflate(4);
    wxRect inner = item;
    inner.Deflate(1);
    // A button held down but with the pointer dragged off it is drawn as not pressed.
    if (mPressed && mInside) {
        wxRendererNative::Get().DrawFocusRect(this, dc, focus);
        draw3dRect(dc, inner, kDarkGray, kDarkGray);
        draw3dRect(dc, item, *wxBLACK, *wxBLACK);
        // One pixel further right and down than in the other looks, so the label seems to sink
        // with the button.
        dc.DrawText(GetLabel(), item.x + (ok ? 41 : 23), item.y + 3);
    } else if (mFocusLook) {
        wxRendererNative::Get().DrawFocusRect(this, dc, focus);
        draw3dRect(dc, inner, *wxWHITE, *wxBLACK);
        draw3dRect(dc, item, *wxBLACK, *wxBLACK);
        dc.DrawText(GetLabel(), item.x + (ok ? 40 : 22), item.y + 2);
    } else {
        draw3dRect(dc, inner, kGray, kDarkGray);
        draw3dRect(dc, item, *wxWHITE, *wxBLACK);
        dc.DrawText(GetLabel(), item.x + (ok ? 40 : 22), item.y + 2);
    }
}

void SplashboxButton::OnMouseDown(wxMouseEvent& event)
{
    mOwner->FocusButton(mNumber);
    mPressed = true;
    mInside = true;
    // The capture brings the motion and release events here even when the pointer has left the
    // button. It must not be taken twice.
    if (!HasCapture())
        CaptureMouse();
    Refresh();
    event.Skip();
}

void SplashboxButton::OnMouseUp(wxMouseEvent& event)
{
    // The capture goes back before Clicked runs, as the info callback may open windows that need
    // the mouse.
    if (HasCapture())
        ReleaseMouse();
    // Must be worked out before the pressed flag is cleared. A release outside the button cancels
    // the click.
    const bool click = mPressed && wxRect(GetClientSize()).Contains(event.GetPosition());
    mPressed = false;
    Refresh();
    if (click)
        Clicked();
}

void SplashboxButton::OnMotion(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    const wxSize size = GetClientSize();
    // The outermost pixels do not count: on a button of 100 by 22 the inside is x 1 to 98 and y 1
    // to 20.
    const bool inside = p.x > 0 && p.y > 0 && p.x < size.x - 1 && p.y < size.y - 1;
    if (inside != mInside) {
        mInside = inside;
        Refresh();
    }
}

// Space acts like a click on either button. Enter does too, except on the OK button of a modal
// box, which it ends directly. Keys not handled here are skipped so that others can still see
// them.
void SplashboxButton::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_TAB: mOwner->FocusNextButton(); return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (mNumber == 2) {
            mOwner->RunInfoCallback(this);
        } else if (mOwner->IsModal()) {
            // The dialog's default command ends the box at once: no close handling runs.
            mOwner->EndModal(1);
        } else {
            Clicked();
        }
        return;
    case WXK_SPACE: Clicked(); return;
    default: event.Skip(); return;
    }
}

void SplashboxButton::OnKillFocus(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}

} // namespace splashbox::internal
