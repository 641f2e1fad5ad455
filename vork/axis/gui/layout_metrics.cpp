// Layout metrics measured on screen device contexts and scaled by window DPI.
#include "vork/axis/gui/layout_metrics.h"

#include "vork/widgets/dpi.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace vork::gui::wx {

namespace {

// Supplies standard sizes from two sources: text measured on a screen device context in the
// default GUI font, and fixed pixel lengths scaled by a window's DPI. The text height and the
// standard gap are kept after their first use; the other sizes are worked out on each call.
// Lengths passed here must not be negative, since they are converted to unsigned.
int scaled(wxWindow* window, int length)
{
    return int(dpiScale(window, unsigned(length)));
}

// Negative means not measured yet.
int textHeightCache = -1;

} // namespace

wxFont defaultGuiFont()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

std::unique_ptr<wxScreenDC> screenDcWithDefaultFont()
{
    return screenDcWithFont(defaultGuiFont());
}

std::unique_ptr<wxScreenDC> screenDcWithFont(const wxFont& font)
{
    auto dc = std::make_unique<wxScreenDC>();
    dc->SetFont(font);
    return dc;
}

int textHeight()
{
    if (textHeightCache < 0)
        textHeightCache = screenDcWithDefaultFont()->GetTextExtent("Tp").y;
    return textHeightCache;
}

int rowHeight()
{
    return textHeight() + 6;
}

int tallRowHeight()
{
    return textHeight() + 8;
}

int textWidth(wxDC& dc, const String& text)
{
    return dc.GetTextExtent(text).x;
}

int paddedTextWidth(wxDC& dc, const String& text)
{
    return textWidth(dc, text) + 8;
}

int standardGap()
{
    // The first call fixes the gap for the rest of the run, whichever window is on top later.
    static const int gap = scaled(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, 5);
    return gap;
}

void keepMeasuredSizes(std::initializer_list<wxWindow*> windows)
{
    for (wxWindow* w : windows)
        if (w)
            w->SetMinSize(w->GetEffectiveMinSize());
}

int defaultSpacing()
{
    return standardGap();
}

int smallGap(wxWindow* window)
{
    return scaled(window, 4);
}

int minimumRowHeight(wxWindow* window)
{
    return std::max(scaled(window, 20), textHeight() + 2 * scaled(window, 4));
}

int scrollBarWidth()
{
    return wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
}

int screenScalePercent(wxDC& dc)
{
    // Multiplies before dividing to keep the integer precision: 144 dpi gives 150.
    return dc.GetPPI().y * 100 / 96;
}

} // namespace vork::gui::wx
