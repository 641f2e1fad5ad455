/*
 * Draws toolbar tools by swapping the base class's highlight colour around each DrawButton call.
 * buttonColour picks the colour from the item's state and from the checked colour, which is read
 * once at construction. The former highlight is put back after the draw, so one tool's tint does
 * not reach the next.
 */
#include "trelliq/app/custom_toolbar_art.h"

#include "vork/widgets/colour.h"

namespace {

wxColour mix(const wxColour& a, const wxColour& b, double t)
{
    auto channel = [t](int x, int y) { return static_cast<unsigned char>(static_cast<int>(x + (y - x) * t)); };
    return wxColour(channel(a.Red(), b.Red()), channel(a.Green(), b.Green()), channel(a.Blue(), b.Blue()), 255);
}

} // namespace

CustomToolBarArt::CustomToolBarArt()
    : checked_(vork::gui::wx::SmartColour(13).colour())
{
    // the bar's background follows the theme's button face
    m_baseColour = vork::gui::wx::SmartColour(15).colour();
}

CustomToolBarArt::~CustomToolBarArt() = default;

wxAuiToolBarArt* CustomToolBarArt::Clone()
{
    return new CustomToolBarArt(*this);
}

wxColour CustomToolBarArt::buttonColour(const wxAuiToolBarItem& item) const
{
    const int state = item.GetState();
    const wxColour& highlight = highlightColour();
    // Tested first, so a disabled or pressed tool gets the plain highlight even when it is also
    // checked.
    if (state & (wxAUI_BUTTON_STATE_DISABLED | wxAUI_BUTTON_STATE_PRESSED))
        return highlight;
    if (!(state & wxAUI_BUTTON_STATE_CHECKED))
        return highlight;
    // With a highlight channel of 100 and a checked one of 200, 0.7 of the way gives 170, and 0.2
    // from there towards 255 gives 187.
    if ((state & wxAUI_BUTTON_STATE_HOVER) || item.IsSticky())
        return mix(mix(highlight, checked_, 0.7), wxColour(255, 255, 255), 0.2);
    return checked_;
}

void CustomToolBarArt::DrawButton(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item, const wxRect& rect)
{
    const wxColour saved = highlightColour();
    setHighlightColour(buttonColour(item));
    wxAuiGenericToolBarArt::DrawButton(dc, window, item, rect);
    setHighlightColour(saved);
}
