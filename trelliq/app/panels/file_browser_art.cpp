/*
 * Paints a toolbar's plain background and labels in colours looked up in the theme by index. The
 * constructor stores two of them in the base class's members, while the drawing overrides look
 * theirs up on each call.
 */
#include "trelliq/app/panels/file_browser_art.h"

#include "vork/widgets/colour.h"

#include <wx/dc.h>

namespace {

constexpr int kButtonFace = 15;
constexpr int kHighlight = 13;
constexpr int kButtonText = 18;

wxColour themeColour(int systemIndex)
{
    return vork::gui::wx::SmartColour(systemIndex).colour();
}

} // namespace

FileBrowserToolBarArt::FileBrowserToolBarArt()
{
    m_baseColour = themeColour(kButtonFace);
    m_highlightColour = themeColour(kHighlight);
}

void FileBrowserToolBarArt::DrawPlainBackground(wxDC& dc, wxWindow*, const wxRect& rect)
{
    dc.SetBrush(wxBrush(themeColour(kButtonFace), wxBRUSHSTYLE_SOLID));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
}

void FileBrowserToolBarArt::DrawLabel(wxDC& dc, wxWindow*, const wxAuiToolBarItem& item, const wxRect& rect)
{
    dc.SetTextForeground(themeColour(kButtonText));
    wxCoord width = 0, height = 0;
    // The fixed sample has capitals and descenders, so each label gets the same height and
    // baseline whatever its letters. A 22 pixel rectangle and a text height of 16 start the text 3
    // pixels down.
    dc.GetTextExtent("ABCDHgj", &width, &height);
    dc.SetClippingRegion(rect.x, rect.y, rect.width - 1, rect.height);
    dc.DrawText(item.GetLabel(), rect.x + 1, rect.y + (rect.height - height) / 2);
    dc.DestroyClippingRegion();
}

void FileBrowserToolBarArt::DrawControlLabel(wxDC& dc, wxWindow*, const wxAuiToolBarItem& item, const wxRect& rect)
{
    if (!(m_flags & wxAUI_TB_TEXT) || m_textOrientation != wxAUI_TBTOOL_TEXT_BOTTOM)
        return;
    dc.SetFont(m_font);
    wxCoord unused = 0, height = 0, width = 0;
    dc.GetTextExtent("ABCDHgj", &unused, &height);
    dc.GetTextExtent(item.GetLabel(), &width, &unused);
    // A label too wide is left out whole, not clipped.
    if (width > rect.width)
        return;
    dc.SetTextForeground(themeColour(kButtonText));
    if (!item.GetLabel().empty())
        dc.DrawText(item.GetLabel(), rect.x + rect.width / 2 - width / 2 + 1, rect.y + rect.height - height - 1);
}
