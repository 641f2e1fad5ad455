#include "vork/widgets/splitter.h"

#include <wx/dcclient.h>

namespace vork::gui::wx {

SashSplitter::SashSplitter()
{
    Bind(wxEVT_PAINT, &SashSplitter::onPaint, this);
}

SashSplitter::SashSplitter(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxSplitterWindow(parent, id, pos, size, style)
{
    Bind(wxEVT_PAINT, &SashSplitter::onPaint, this);
}

wxRect SashSplitter::sashRect() const
{
    if (!IsSplit())
        return {};
    const wxSize client = GetClientSize();
    const int at = GetSashPosition(), across = GetSashSize();
    if (GetSplitMode() == wxSPLIT_VERTICAL)
        return wxRect(at, 0, across, client.y);
    return wxRect(0, at, client.x, across);
}

bool SashSplitter::reachesSash(const wxRegion& area) const
{
    const wxRect sash = sashRect();
    if (!sash.IsEmpty() && area.Contains(sash) != wxOutRegion)
        return true;
    if (!HasFlag(wxSP_3DBORDER))
        return false;
    // the border runs along the client area's edges
    wxRegion outside(area);
    outside.Subtract(GetClientRect().Deflate(GetBorderSize()));
    return !outside.IsEmpty();
}

void SashSplitter::onPaint(wxPaintEvent&)
{
    // no paint context either where nothing is drawn: making one sets up a font each time
    if (!reachesSash(GetUpdateRegion()))
        return;
    wxPaintDC dc(this);
    DrawSash(dc);
}

} // namespace vork::gui::wx
