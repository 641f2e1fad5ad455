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

int FontFaceTraits::secondNameOffset(int firstNameWidth, int border, const wxSize& cell)
{
    const int least = std::max(firstNameWidth + 3 * border - 1, cell.x / 2);
    if (cell.y <= 0)
        return least;
    return (least + cell.y - 1) / cell.y * cell.y;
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
    wxDCClipper clip(dc, cell);

    wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    normal.SetPixelSize(wxSize(0, std::max(1, height * 4 / 5)));
    dc.SetFont(normal);
    const wxSize first = dc.GetTextExtent(context.text);
    dc.DrawText(context.text, cell.x + b, cell.y + (h - first.y) / 2);

    wxFont own(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, context.text);
    own.SetPixelSize(wxSize(0, height));
    dc.SetFont(own);
    const wxSize second = dc.GetTextExtent(context.text);
    dc.DrawText(context.text, cell.x + secondNameOffset(first.x, b, cell.GetSize()), cell.y + (h - second.y) / 2);
    dc.SetFont(oldFont);
}

} // namespace vork::gui::wx
