// Font face list cells.
#include "vork/grid/font_face_traits.h"

#include "vork/grid/abstract_grid.h"
#include "vork/widgets/dpi.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/settings.h>

namespace vork::gui::wx {

FontFaceTraits::FontFaceTraits()
{
    auto& face = addField("Face");
    face.displayText = [](const String& name, const ModelIndex&) { return name; };
    face.getters[RoleSortKey] = [](const String& name, const ModelIndex&) { return Variant(name); };
}

// Starts on a whole multiple of the cell height, so the second names of rows with similar widths
// line up. With a first name of 50, a border of 2 and a 210 x 20 cell, the larger of 55 and 105 is
// 105, which rounds up to 120.
int FontFaceTraits::secondNameOffset(int firstNameWidth, int border, const wxSize& cell)
{
    const int least = std::max(firstNameWidth + 3 * border - 1, cell.x / 2);
    // A cell with no height has no multiple to round to, and the division below would be by zero.
    if (cell.y <= 0)
        return least;
    return (least + cell.y - 1) / cell.y * cell.y;
}

namespace {

/// The GUI's normal face at the first name's pixel height.
wxFont firstNameFont(int height)
{
    wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // Integer arithmetic turns a height of 1 into 0, hence the floor of 1; a height of 16 gives
    // 12.
    normal.SetPixelSize(wxSize(0, std::max(1, height * 4 / 5)));
    return normal;
}

/// The face itself, 12 points re-sized to the pixel height.
wxFont ownFont(const wxString& face, int height)
{
    wxFont own(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, face);
    own.SetPixelSize(wxSize(0, height));
    return own;
}

} // namespace

int FontFaceTraits::textWidth(GridCellPaintContext& context)
{
    const int b = static_cast<int>(dpiScale(context.grid, 2));
    const int h = context.cellRect.height;
    const int height = h - 2 * b;
    if (height <= 0)
        return BasicGridCellRenderPolicy::textWidth(context);
    wxDC& dc = context.dc;
    const wxFont oldFont = dc.GetFont();
    dc.SetFont(firstNameFont(height));
    const int first = dc.GetTextExtent(context.text).x;
    dc.SetFont(ownFont(context.text, height));
    const int second = dc.GetTextExtent(context.text).x;
    // The context's dc belongs to the caller, so its font is put back after measuring.
    dc.SetFont(oldFont);
    // the second name's start grows with the cell (half its width): widen until it fits
    int width = first + 3 * b - 1 + second + b;
    // Each pass lays the names out in the current width and takes the width that needs. With b =
    // 2, a height of 20, a first name of 50 and a second of 80, it goes 137, 162, 182 and stops,
    // as 182 needs 182. The limit of 64 passes bounds the loop.
    for (int i = 0; i < 64; ++i) {
        const int needed = secondNameOffset(first, b, wxSize(width, h)) + second + b;
        if (needed <= width)
            break;
        width = needed;
    }
    return width;
}

void FontFaceTraits::drawBackground(GridCellPaintContext& context)
{
    wxDC& dc = context.dc;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(context.background));
    dc.DrawRectangle(context.cellRect);
}

void FontFaceTraits::drawText(GridCellPaintContext& context)
{
    wxDC& dc = context.dc;
    const wxRect cell = context.cellRect;
    const int b = static_cast<int>(dpiScale(context.grid, 2));
    const int h = cell.height;
    const int height = h - 2 * b;
    if (height <= 0 || cell.width <= 0)
        return;
    const wxFont oldFont = dc.GetFont();
    dc.SetTextForeground(context.foreground);
    // The clipping ends when this object is destroyed on return.
    wxDCClipper clip(dc, cell);

    dc.SetFont(firstNameFont(height));
    const wxSize first = dc.GetTextExtent(context.text);
    dc.DrawText(context.text, cell.x + b, cell.y + (h - first.y) / 2);

    dc.SetFont(ownFont(context.text, height));
    const wxSize second = dc.GetTextExtent(context.text);
    // Uses the same offset as textWidth, so a cell of the width measured there holds the second
    // name whole.
    dc.DrawText(context.text, cell.x + secondNameOffset(first.x, b, cell.GetSize()), cell.y + (h - second.y) / 2);
    dc.SetFont(oldFont);
}

} // namespace vork::gui::wx
