// The renderer policies: background fill, check box, icon, colour swatch and aligned text.
#include "vork/grid/cell_renderer.h"
#include "vork/widgets/text_fit.h"

#include "vork/grid/abstract_grid.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/icon.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/renderer.h>
#include <wx/window.h>

namespace vork::gui::wx {

ModelEditorFactory::~ModelEditorFactory() = default;

void ModelEditorFactory::destroyEditor(
    wxWindow* editor, Model*, const ModelIndex&, const EditorAlignment&, ModelEditorHost*)
{
    // Deletion goes through destroyLater rather than a direct delete; a null editor is ignored.
    if (editor)
        destroyLater(editor);
}

GridHeader::~GridHeader() = default;

void GridHeader::setSectionAlignment(int, int) { }

// --- shared steps

void narrowByMargins(GridCellPaintContext& context, int marginX, int marginY)
{
    // Both sides shrink, so margins of 3 and 2 turn a 100x20 content rectangle into 94x16. The
    // cell rectangle keeps its size.
    context.contentRect.Deflate(marginX, marginY);
}

void setTextColour(wxDC& dc, const wxColour& colour)
{
    // a graphics context DC makes its font anew for every colour it is given, even the same one
    if (!colour.IsOk() || colour != dc.GetTextForeground())
        dc.SetTextForeground(colour);
}

void prepareGridCellText(GridCellPaintContext& context)
{
    context.text = context.grid->cellText(context.row, context.column);
    // The text is already in the context when the grid picks the colours, and both colours are
    // written back into it.
    context.grid->cellColours(context, &context.background, &context.foreground);
    setTextColour(context.dc, context.foreground);
}

int rendererPreferredHeight(wxWindow& grid, int marginY)
{
    // Room for one line: a character height of 16 with a margin of 2 gives 20.
    return grid.GetCharHeight() + 2 * marginY;
}

void drawTextLine(wxDC& dc, const String& text, int x, int y)
{
    // A graphics context DC measures every text it draws to grow its bounding box; cells never ask
    // for that box, so text goes to the context directly (same pixels, a third of the cost).
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // Drawing on the context bypasses the DC's background mode and logical function, so this path
    // is taken only when they ask for nothing special.
    if (gc && dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT && dc.GetLogicalFunction() == wxCOPY) {
        if (!text.IsEmpty())
            gc->DrawText(text, x, y);
        return;
    }
    dc.DrawText(text, x, y);
}

String ellipsizeToWidth(wxDC& dc, const String& text, int width)
{
    String out = text;
    // Works on a copy, leaving the caller's string whole. A negative width, as left by a cell
    // narrower than its margins and icon, counts as 0.
    fitTextToWidth(out, width < 0 ? 0 : width, dc);
    return out;
}

// --- basic policy

void BasicGridCellRenderPolicy::drawBackground(GridCellPaintContext& c)
{
    wxDC& dc = c.dc;
    brush.SetColour(c.background);
    brush.SetStyle(wxBRUSHSTYLE_SOLID);
    dc.SetBrush(brush);
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The fill is skipped only if c.filled is valid, equal to the background and opaque. A
    // translucent background has to be drawn regardless, since it blends with what is beneath.
    if (!c.filled.IsOk() || c.filled != c.background || c.background.Alpha() != wxALPHA_OPAQUE)
        dc.DrawRectangle(c.cellRect);
    if (!(c.state & CellCheckable))
        return;
    wxWindow* window = c.grid;
    const int s = static_cast<int>(dpiScale(window, 5));
    const wxSize box = checkBoxSize(window);
    // The content moves right by the box plus a gap on either side: a 13 pixel box with a gap of 5
    // takes 23. The width shrinks by the same amount, so the right edge stays put.
    c.contentRect.x += box.x + 2 * s;
    c.contentRect.width -= box.x + 2 * s;
    const CheckBoxQuery query { c.grid->columnAlignment(c.column), window };
    // From here on cellRect is the check box area and no longer the whole cell, which is why the
    // fill has to come first.
    c.cellRect = c.grid->renderer() ? c.grid->renderer()->checkBoxRect(c.cellRect, query)
                                    : defaultCheckBoxRect(c.cellRect, query);
    // Asks for the colours again with the narrowed cellRect. The fill is not repeated, but
    // drawText uses the colours set here.
    c.grid->cellColours(c, &c.background, &c.foreground);
    // Centres the box in that area: 13 pixels in a width of 30 start 8 from the left.
    const wxRect r(c.cellRect.x + (c.cellRect.width - box.x) / 2,
        c.cellRect.y + (c.cellRect.height - box.y) / 2, box.x, box.y);
    int flags = 0;
    if (c.state & CellChecked)
        flags |= wxCONTROL_CHECKED;
    else if (c.state & CellPartiallyChecked)
        flags |= wxCONTROL_UNDETERMINED;
    if (c.state & CellCurrent)
        flags |= wxCONTROL_CURRENT;
    if (c.state & CellDisabled)
        flags |= wxCONTROL_DISABLED;
    wxRendererNative::Get().DrawCheckBox(window, dc, r, flags);
}

void BasicGridCellRenderPolicy::drawText(GridCellPaintContext& c)
{
    wxDC& dc = c.dc;
    const wxFont old = dc.GetFont();
    if (c.bold)
        dc.SetFont(AbstractGrid::boldFont(old));
    dc.SetPen(pen);
    dc.SetTextBackground(c.background);
    setTextColour(dc, c.foreground);
    const bool shorten = c.grid->ellipsizeText();
    bool shortened = false;
    int alignment = 0;
    wxRect& r = c.contentRect;
    const int h = c.grid->columnAlignment(c.column);
    bool placedX = true;
    bool placedY = true;
    // Centred text that is too wide would start left of the cell: 80 pixels in a width of 50 at x
    // 10 gives -5. When shortening is on, the rectangle is then left alone, so the text is cut to
    // its full width further down and aligned by DrawLabel.
    if (h == 1) {
        const wxSize text = dc.GetMultiLineTextExtent(c.text);
        const int x = r.x + (r.width - text.x) / 2;
        placedX = !shorten || x >= r.x;
        if (placedX)
            r = wxRect(x, r.y, text.x, r.height);
        alignment |= wxALIGN_CENTRE_HORIZONTAL;
    } else if (h == 2) {
        // Shortening must precede measuring here, because the rectangle is placed by the width of
        // the final text. A 30 pixel text in a width of 50 at x 10 starts at 29, one pixel short
        // of the right edge.
        if (shorten) {
            c.text = ellipsizeToWidth(dc, c.text, r.width);
            shortened = true;
        }
        const wxSize text = dc.GetMultiLineTextExtent(c.text);
        r.x = r.x + r.width - text.x - 1;
        r.width = text.x;
        alignment |= wxALIGN_RIGHT;
    }
    const int v = c.grid->verticalAlignment();
    if (v == 1) {
        const wxSize text = dc.GetMultiLineTextExtent(c.text);
        const int y = r.y + (r.height - text.y) / 2;
        // As with the horizontal case, text taller than the cell keeps the original rectangle when
        // shortening is on.
        placedY = !shorten || y >= r.y;
        if (placedY)
            r = wxRect(r.x, y, r.width, text.y);
        alignment |= wxALIGN_CENTRE_VERTICAL;
    } else if (v == 2) {
        const wxSize text = dc.GetMultiLineTextExtent(c.text);
        r.y = r.y + r.height - text.y - 1;
        r.height = text.y;
        alignment |= wxALIGN_BOTTOM;
    }
    // Covers left-aligned text and centred text that did not fit. Centred text that did fit has a
    // rectangle of its own width by now.
    if (shorten && !shortened)
        c.text = ellipsizeToWidth(dc, c.text, r.width);
    if (placedX && placedY && c.text.Find('\n') == wxNOT_FOUND) {
        // one line placed above: the rectangle starts where the text goes, no measuring needed
        // (a label would also take "&" for a mnemonic mark)
        drawTextLine(dc, c.text, r.x, r.y);
    } else {
        // Takes multi-line text and text not placed above; the flags collected on the way align it
        // within the rectangle.
        dc.DrawLabel(c.text, r, alignment);
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (c.bold)
        dc.SetFont(old);
}

// Measures the text as a single line and adds a scaled gap and a margin on each side: 40 pixels of
// text, a gap of 5 and a margin of 3 make 56. contentSize() instead measures all lines and adds no
// gap.
int BasicGridCellRenderPolicy::textWidth(GridCellPaintContext& c)
{
    const int gap = static_cast<int>(dpiScale(c.grid, 5));
    return c.dc.GetTextExtent(c.text).x + 2 * gap + 2 * marginX;
}

wxSize BasicGridCellRenderPolicy::contentSize(GridCellPaintContext& c)
{
    const wxSize text = c.dc.GetMultiLineTextExtent(c.text);
    return wxSize(text.x + 2 * marginX, text.y + 2 * marginY);
}

// --- bitmap policy

void BitmapGridCellRenderPolicy::drawBackground(GridCellPaintContext& c)
{
    wxRect& r = c.contentRect;
    int x = r.x;
    int y = r.y;
    const bool valid = bitmap.IsOk();
    if (valid) {
        y = r.y + (r.height - bitmap.GetHeight()) / 2;
        // The icon's room comes off the width on either side. With x 10, width 100, a 16 pixel
        // bitmap and a margin of 3, the width becomes 81; a left icon sits at 10 with the content
        // from 29, a right icon sits at 90.
        r.width -= marginX + bitmap.GetWidth();
        if (iconOnRight)
            x = r.x + r.width - 1;
        else
            r.x += marginX + bitmap.GetWidth();
    }
    // Remembered so that the shift made by the base class for a check box can be told apart from
    // the icon's own shift.
    const int left = r.x;
    BasicGridCellRenderPolicy::drawBackground(c);
    // A left icon moves along with the check box shift. A right one stays, because that shift
    // leaves the content's right edge unchanged.
    if (!iconOnRight)
        x += r.x - left;
    // Drawn after the base class, whose fill would otherwise cover it.
    if (valid)
        c.dc.DrawBitmap(bitmap, x, y, true);
}

wxSize BitmapGridCellRenderPolicy::contentSize(GridCellPaintContext& c)
{
    wxSize s = BasicGridCellRenderPolicy::contentSize(c);
    if (bitmap.IsOk()) {
        s.x += bitmap.GetWidth() + marginX;
        // The icon sits beside the text, so widths add up while the taller of the two sets the
        // height.
        s.y = std::max(s.y, bitmap.GetHeight());
    }
    return s;
}

// --- colour policy

void ColourGridCellRenderPolicy::swatch(GridCellPaintContext& c, std::uint32_t& colour, bool& show) const
{
    // Both outputs are preset, so the callback may leave either one untouched.
    colour = defaultColour;
    show = true;
    if (colourOf)
        colourOf(colourObject, c, colour, show);
}

void ColourGridCellRenderPolicy::drawBackground(GridCellPaintContext& c)
{
    // Has to run first: it fills the cell and moves the content past a check box, and the swatch
    // is placed at the resulting left edge.
    BasicGridCellRenderPolicy::drawBackground(c);
    std::uint32_t colour = 0;
    bool show = true;
    swatch(c, colour, show);
    if (!show)
        return;
    const wxRect old = c.contentRect;
    c.contentRect.x += marginX + 20;
    c.contentRect.width -= marginX + 20;
    // The lowest byte is red, so 0xFF8000 gives red 0, green 128, blue 255.
    c.dc.SetBrush(wxBrush(wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF)));
    c.dc.SetPen(wxPen(*wxBLACK, 1));
    c.dc.DrawRectangle(old.x, old.y, 20, old.height);
}

wxSize ColourGridCellRenderPolicy::contentSize(GridCellPaintContext& c)
{
    wxSize s = BasicGridCellRenderPolicy::contentSize(c);
    std::uint32_t colour = 0;
    bool show = true;
    swatch(c, colour, show);
    // Reserves the same width that drawBackground() takes for the swatch; the colour itself is not
    // used here.
    if (show)
        s.x += marginX + 20;
    return s;
}

// --- bitmap renderers

int AbstractBitmapGridCellRenderer::preferredHeight(wxWindow& grid)
{
    return std::max(minimumHeight, rendererPreferredHeight(grid, policy.marginY));
}

int AbstractBitmapGridCellRenderer::preferredWidth(GridCellPaintContext& c)
{
    return policy.textWidth(c) + iconColumnWidth;
}

// Cuts the icon column and paddings off the cell: a width of 100 with a column of 20 and paddings
// of 2 leaves 76, starting at 22. The result replaces both rectangles in the context, so a second
// call on the same context would narrow it again.
wxRect AbstractBitmapGridCellRenderer::contentRect(GridCellPaintContext& c)
{
    wxRect r = c.cellRect;
    r.x += iconColumnWidth + paddingLeft;
    r.y += paddingTop;
    r.width -= iconColumnWidth + paddingLeft + paddingRight;
    r.height -= paddingTop + paddingBottom;
    c.cellRect = r;
    c.contentRect = r;
    return r;
}

void AbstractBitmapGridCellRenderer::drawIcon(GridCellPaintContext& c, const Icon& icon)
{
    // An icon without a source becomes an invalid bitmap, which the policy treats as no icon and
    // reserves no room for.
    draw(c, icon.source() ? icon.bitmapForWindow(c.grid) : wxBitmap());
}

void AbstractBitmapGridCellRenderer::draw(GridCellPaintContext& c, const wxBitmap& bitmap)
{
    // Assigned for every cell, even when invalid, since the policy would otherwise draw the
    // previous cell's bitmap. The margins must be taken off before drawBackground() places the
    // icon and drawText() uses what is left.
    policy.bitmap = bitmap;
    narrowByMargins(c, policy.marginX, policy.marginY);
    policy.drawBackground(c);
    policy.drawText(c);
}

void BitmapGridCellRenderer::paint(GridCellPaintContext& c)
{
    // Fills in text and colours first, so the bitmap callback sees a prepared context.
    prepareCellText(c);
    wxBitmap bitmap;
    if (bitmapObject || bitmapOf) {
        if (bitmapOf)
            bitmapOf(bitmapObject, c, bitmap);
    }
    draw(c, bitmap);
}

int BitmapGridCellRenderer::preferredWidth(GridCellPaintContext& c)
{
    int width = AbstractBitmapGridCellRenderer::preferredWidth(c);
    wxBitmap bitmap;
    if (bitmapOf)
        bitmapOf(bitmapObject, c, bitmap);
    if (bitmap.IsOk())
        width += std::max(0, bitmap.GetWidth() - iconColumnWidth);
    return width;
}

} // namespace vork::gui::wx
