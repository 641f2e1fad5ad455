// Push button drawing: draw states, the native background, classic frames and labels.
#include "vork/widgets/button_draw.h"

#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/utils.h>

namespace vork::gui::wx {

namespace {

/// Keeps the device context's pen and brush.
class PenBrushKeeper
{
public:
    explicit PenBrushKeeper(wxDC& dc)
        : dc_(dc)
        , pen_(dc.GetPen())
        , brush_(dc.GetBrush())
    {
    }
    ~PenBrushKeeper()
    {
        dc_.SetPen(pen_);
        dc_.SetBrush(brush_);
    }

private:
    wxDC& dc_;
    wxPen pen_;
    wxBrush brush_;
};

/// An axis-parallel line of one pixel from the first point up to, not including, the second.
void line(wxDC& dc, const wxColour& colour, int x1, int y1, int x2, int y2)
{
    int x = x1, y = y1, w = 1, h = 1;
    if (y1 == y2) {
        if (x1 == x2)
            return;
        x = x2 > x1 ? x1 : x2 + 1;
        w = x2 > x1 ? x2 - x1 : x1 - x2;
    } else if (x1 == x2) {
        y = y2 > y1 ? y1 : y2 + 1;
        h = y2 > y1 ? y2 - y1 : y1 - y2;
    } else {
        return; // the frames use straight lines only
    }
    PenBrushKeeper keep(dc);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, w, h);
}

void frame(wxDC& dc, const wxColour& colour, int left, int top, int right, int bottom)
{
    PenBrushKeeper keep(dc);
    dc.SetPen(wxPen(colour));
    DrawFrameRect(dc, wxRect(left, top, right - left, bottom - top));
}

/// The label as shown: mnemonic marks taken out unless DT_NOPREFIX; the index of the underlined
/// character (or -1) goes to accel.
String shownText(const String& label, unsigned format, int& accel)
{
    accel = -1;
    if (format & DT_NOPREFIX)
        return label;
    wxString shown;
    accel = wxControl::FindAccelIndex(label, &shown);
    if (format & DT_HIDEPREFIX)
        accel = -1;
    return shown;
}

} // namespace

void DrawFrameRect(wxDC& dc, const wxRect& rect)
{
    const wxPen& pen = dc.GetPen();
    if (!pen.IsOk() || pen.IsTransparent())
        return;
    wxColour c = pen.GetColour();
    int l = rect.x, t = rect.y, r = rect.x + rect.width, b = rect.y + rect.height;
    line(dc, c, l, t, r, t);
    line(dc, c, r, t, r, b);
    line(dc, c, r, b, l, b);
    line(dc, c, l, b, l, t);
}

void DrawClassicFrame(wxDC& dc, wxRect& rect, bool isDefault, bool pushed)
{
    int l = rect.x, t = rect.y, r = rect.x + rect.width - 1, b = rect.y + rect.height - 1;
    if (themeMode() == 1) {
        int index = pushed ? 13 : isDefault ? 20 : 16;
        frame(dc, SmartColour(index).colour(), l, t, r, b);
    } else {
        wxColour darkShadow = SmartColour(21).colour();
        wxColour shadow = SmartColour(16).colour();
        wxColour light = SmartColour(22).colour();
        wxColour highlight = SmartColour(20).colour();
        if (pushed) {
            frame(dc, darkShadow, l, t, r, b);
            frame(dc, shadow, l + 1, t + 1, r - 1, b - 1);
        } else {
            if (isDefault) {
                frame(dc, darkShadow, l, t, r, b);
                ++l, ++t, --r, --b;
            }
            line(dc, darkShadow, l, b, r, b);
            line(dc, darkShadow, r, b, r, t - 1);
            line(dc, highlight, l, b - 1, l, t);
            line(dc, highlight, l, t, r, t);
            line(dc, light, l + 1, b - 2, l + 1, t + 1);
            line(dc, light, l + 1, t + 1, r - 1, t + 1);
            line(dc, shadow, l + 1, b - 1, r - 1, b - 1);
            line(dc, shadow, r - 1, b - 1, r - 1, t);
        }
    }
    rect.Deflate(4);
}

wxRect MeasureLabel(wxDC& dc, const wxRect& rect, const String& label, unsigned format)
{
    int accel;
    String text = shownText(label, format | DT_CENTER, accel);
    wxCoord w = 0, h = 0;
    if (text.find(L'\n') == String::npos)
        dc.GetTextExtent(text, &w, &h);
    else
        dc.GetMultiLineTextExtent(text, &w, &h);
    // centred either way; halves truncate toward zero
    int left = rect.x + (rect.width / 2 - w / 2);
    int top = rect.y + (rect.height / 2 - h / 2);
    return wxRect(left, top, w, h);
}

void DrawLabel(wxDC& dc, const wxRect& rect, const String& label, const wxColour& colour, unsigned format)
{
    wxColour oldColour = dc.GetTextForeground();
    int oldMode = dc.GetBackgroundMode();
    dc.SetTextForeground(colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    format |= DT_CENTER;
    wxRect measured = MeasureLabel(dc, rect, label, format);
    int accel;
    String text = shownText(label, format, accel);
    dc.DrawLabel(text, wxNullBitmap, measured, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP, accel);
    dc.SetBackgroundMode(oldMode);
    dc.SetTextForeground(oldColour);
}

// ---- button members

int Button::GetDrawState(unsigned itemState) const
{
    if (itemState & ItemDisabled)
        return DrawDisabled;
    if (itemState & ItemSelected)
        return DrawPressed;
    bool hot = HasCapture();
    if (!hot) {
        for (wxWindow* w = wxFindWindowAtPoint(wxGetMousePosition()); w && !hot; w = w->GetParent())
            hot = w == this;
    }
    if (hot)
        return DrawHot;
    return (itemState & ItemFocus) ? DrawFocused : DrawNormal;
}

void Button::DrawThemedBackground(wxDC& dc, wxRect& rect, unsigned itemState)
{
    static const int nativeFlags[]
        = { 0, wxCONTROL_CURRENT, wxCONTROL_PRESSED, wxCONTROL_DISABLED, wxCONTROL_ISDEFAULT };
    int state = GetDrawState(itemState);
    {
        // the native button has rounded corners: the parent shows through them
        PenBrushKeeper keep(dc);
        wxWindow* parent = GetParent();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(parent ? parent->GetBackgroundColour() : GetBackgroundColour()));
        dc.DrawRectangle(rect);
    }
    wxRendererNative::Get().DrawPushButton(this, dc, rect, nativeFlags[state]);
    // GTK reports no content margins: the frame's width stands in for them
    int margin = int(dpiScale(this, 2));
    rect.Deflate(margin + 1, margin + 1);
    if (UseBgCol()) {
        PenBrushKeeper keep(dc);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(GetBackgroundColour()));
        dc.DrawRectangle(wxRect(rect).Deflate(1, 1));
    }
}

} // namespace vork::gui::wx
