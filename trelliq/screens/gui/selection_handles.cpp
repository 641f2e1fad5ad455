// The resize handles of the page canvas.
#include "trelliq/screens/gui/selection_handles.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "vork/widgets/dpi.h"

// Places eight square handles around a rectangle and answers which one a point hits, which cursor
// it needs and how it is drawn. Each handle carries a mask of the edges it moves: 0x0001 top,
// 0x0010 left, 0x0100 bottom, 0x1000 right, with corners combining two. The masks are fixed here
// and drive both the placement and the cursor choice. The rectangles stay empty until layout or
// layoutAtDpi has run, so hitTest and paint depend on that call.
SelectionHandles::SelectionHandles()
    : handles_ { { { {}, 0x0001 }, { {}, 0x0010 }, { {}, 0x0100 }, { {}, 0x1000 }, { {}, 0x0011 }, { {}, 0x0110 },
        { {}, 0x1100 }, { {}, 0x1001 } } }
{
}

int SelectionHandles::handleSize(unsigned dpi)
{
    // Both divisions truncate: 120 DPI gives p = 125, then 750 / 100 = 7 and a size of 8.
    const unsigned p = (dpi * 100u) / 96u;
    return static_cast<int>(1u + (6u * p) / 100u);
}

void SelectionHandles::layout(const wxRect& rect, const wxWindow* window)
{
    layoutAtDpi(rect, vork::gui::wx::getDpi(window));
}

void SelectionHandles::layoutAtDpi(const wxRect& rect, unsigned dpi)
{
    const int s = handleSize(dpi);
    target_ = rect;
    // Half a handle is added on each side: at size 7 the rectangle 100, 50, 200 x 80 gets the
    // outline 97, 47, 206 x 86.
    outline_ = wxRect(rect.x - s / 2, rect.y - s / 2, rect.width + 2 * (s / 2), rect.height + 2 * (s / 2));
    for (Handle& h : handles_) {
        // Starts centred on both axes; each edge bit then overrides one axis, so a side handle
        // keeps the other centred and a corner sets both.
        int x = rect.x + (rect.width - s) / 2;
        int y = rect.y + (rect.height - s) / 2;
        // Handles overlap the rectangle by one pixel: with y = 50, height 80 and size 7 the top
        // handle covers 44 to 50 and the bottom one 129 to 135.
        if (h.edges & 0x0001)
            y = rect.y - s + 1;
        if (h.edges & 0x0010)
            x = rect.x - s + 1;
        if (h.edges & 0x0100)
            y = rect.y + rect.height - 1;
        if (h.edges & 0x1000)
            x = rect.x + rect.width - 1;
        h.rect = wxRect(x, y, s, s);
    }
}

int SelectionHandles::hitTest(const wxPoint& p) const
{
    // The order decides overlaps, and sides come before corners. At size 7 and a width of 8 the
    // top and top-left handles share the column rect.x, where the top handle wins.
    for (std::size_t i = 0; i < handles_.size(); ++i) {
        const wxRect& r = handles_[i].rect;
        if (p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height)
            return static_cast<int>(i);
    }
    return -1;
}

void SelectionHandles::setCursor(wxWindow* window, int handle) const
{
    // The -1 of hitTest is accepted and leaves the cursor as it is.
    if (!window || handle < 0 || handle >= static_cast<int>(handles_.size()))
        return;
    // Opposite handles resize along the same line and share a cursor; top-left and bottom-right,
    // for example, take the NWSE arrow.
    switch (handles_[static_cast<std::size_t>(handle)].edges) {
    case 0x0001:
    case 0x0100:
        window->SetCursor(wxCursor(wxCURSOR_SIZENS));
        break;
    case 0x0010:
    case 0x1000:
        window->SetCursor(wxCursor(wxCURSOR_SIZEWE));
        break;
    case 0x0011:
    case 0x1100:
        window->SetCursor(wxCursor(wxCURSOR_SIZENWSE));
        break;
    case 0x0110:
    case 0x1001:
        window->SetCursor(wxCursor(wxCURSOR_SIZENESW));
        break;
    default:
        break;
    }
}

void SelectionHandles::paint(wxDC& dc) const
{
    const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    dc.SetPen(wxPen(c, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The outline is drawn first so that the filled handles lie on top, and with a transparent
    // brush so that the page stays visible.
    dc.DrawRectangle(outline_);
    dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(c));
    for (const Handle& h : handles_)
        dc.DrawRectangle(h.rect);
}
