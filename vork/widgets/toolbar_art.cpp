// Toolbar art over the toolkit's generic art.
#include "vork/widgets/toolbar_art.h"

#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/icon.h"

#include <wx/dc.h>

namespace vork::gui::wx {

namespace {

// Moves each channel from x towards y by the fraction f and cuts the result to a whole number:
// from 10 to 255 with f 0.7 is 181.5, stored as 181. The result is opaque whatever alpha x and y
// have.
wxColour blend(const wxColour& x, const wxColour& y, double f)
{
    auto channel = [f](int a, int b) { return static_cast<unsigned char>(int(a + (b - a) * f)); };
    return wxColour(channel(x.Red(), y.Red()), channel(x.Green(), y.Green()),
        channel(x.Blue(), y.Blue()), 255);
}

/// Sets the art's highlight colour while it lives.
class HighlightScope
{
public:
    HighlightScope(AuiToolbarArt& art, const wxColour& colour)
        : art_(art)
        , saved_(art.highlightColour())
    {
        // saved_ already holds a copy of the old colour here, as members are initialised before
        // the body runs; a reference would follow the change and leave nothing to restore.
        art.setHighlightColour(colour);
    }
    ~HighlightScope() { art_.setHighlightColour(saved_); }
    HighlightScope(const HighlightScope&) = delete;
    HighlightScope& operator=(const HighlightScope&) = delete;

private:
    AuiToolbarArt& art_;
    wxColour saved_;
};

} // namespace

AuiToolbarArt::AuiToolbarArt()
    : baseHighlight_(m_highlightColour)
{
    // The toolkit's own highlight must be in baseHighlight_ before this line replaces it; checked
    // tools are still painted with it.
    m_highlightColour = faceTextBlend(0.05);
}

wxAuiToolBarArt* AuiToolbarArt::Clone()
{
    return new AuiToolbarArt(*this);
}

void AuiToolbarArt::DrawPlainBackground(wxDC& dc, wxWindow*, const wxRect& rect)
{
    dc.SetBrush(wxBrush(SmartColour(15).colour()));
    dc.DrawRectangle(rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2);
}

wxColour AuiToolbarArt::itemColour(const wxAuiToolBarItem& item) const
{
    const int state = item.GetState();
    const wxColour& h = m_highlightColour;
    const bool checked = (state & wxAUI_BUTTON_STATE_CHECKED) != 0;
    // Disabled and pressed are tested first, so a checked tool in either state loses its checked
    // colour.
    if (state & (wxAUI_BUTTON_STATE_DISABLED | wxAUI_BUTTON_STATE_PRESSED))
        return h;
    // A checked tool under the pointer goes 70 % towards the base highlight, then 20 % towards
    // white: a channel of 100 with base 200 becomes 170, then 187.
    if ((state & wxAUI_BUTTON_STATE_HOVER) || item.IsSticky())
        return checked ? blend(blend(h, baseHighlight_, 0.7), wxColour(255, 255, 255), 0.2) : h;
    return checked ? baseHighlight_ : h;
}

void AuiToolbarArt::DrawButton(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item, const wxRect& rect)
{
    // this platform has no themed toolbar drawing: the generic code draws in every theme
    HighlightScope scope(*this, itemColour(item));
    wxAuiGenericToolBarArt::DrawButton(dc, window, item, rect);
}

void AuiToolbarArt::DrawDropDownButton(
    wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item, const wxRect& rect)
{
    // Comes before the generic drawing, which paints the arrow bitmaps held in the members.
    updateArrows(window);
    HighlightScope scope(*this, itemColour(item));
    wxAuiGenericToolBarArt::DrawDropDownButton(dc, window, item, rect);
}

void AuiToolbarArt::updateArrows(const wxWindow* window)
{
    const int scale = int(scalePercentOfDpi(getDpi(window)));
    // arrowScale_ starts at 0, so the first real scale builds the bitmaps.
    if (scale == arrowScale_)
        return;
    arrowScale_ = scale;
    ++arrowBuilds_;
    const Icon arrow = iconFromSvgPath("m 5,7 3,3 3,-3 z");
    m_buttonDropDownBmp = wxBitmapBundle(colourizedIcon(arrow, SmartColour(18).colour()).bitmap(scale));
    m_disabledButtonDropDownBmp
        = wxBitmapBundle(colourizedIcon(arrow, SmartColour(17).colour()).bitmap(scale));
}

} // namespace vork::gui::wx
