// Cell renderers: a template over a drawing policy (basic, bitmap, colour swatch) and the
// ready-made renderers built on it.
#pragma once

#include "vork/grid/grid_interfaces_wx.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/pen.h>

#include <cstdint>

namespace vork::gui::wx {

class Icon;

/// Background fill, check box and aligned text.
struct BasicGridCellRenderPolicy
{
    int marginX = 2;
    int marginY = 2;
    wxPen pen;
    wxBrush brush;

    void drawBackground(GridCellPaintContext& context);
    void drawText(GridCellPaintContext& context);
    int textWidth(GridCellPaintContext& context);
    wxSize contentSize(GridCellPaintContext& context);
};

/// The basic policy with an icon before (or after) the text.
struct BitmapGridCellRenderPolicy : BasicGridCellRenderPolicy
{
    wxBitmap bitmap;
    bool iconOnRight = false;

    void drawBackground(GridCellPaintContext& context);
    wxSize contentSize(GridCellPaintContext& context);
};

/// Fills colour (red in the low byte) and show for a cell.
using CellColourFunction
    = void (*)(void* object, GridCellPaintContext& context, std::uint32_t& colour, bool& show);

/// The basic policy with a 20 pixel colour swatch before the text.
struct ColourGridCellRenderPolicy : BasicGridCellRenderPolicy
{
    void* colourObject = nullptr;
    CellColourFunction colourOf = nullptr;
    std::uint32_t defaultColour = 0xFF000000u;

    void drawBackground(GridCellPaintContext& context);
    wxSize contentSize(GridCellPaintContext& context);
    /// The swatch colour and whether it is shown, from the callback or the defaults.
    void swatch(GridCellPaintContext& context, std::uint32_t& colour, bool& show) const;
};

/// Margins narrowed out of contentRect.
void narrowByMargins(GridCellPaintContext& context, int marginX, int marginY);
/// Text and colours from the grid; the DC's text colour becomes the foreground.
void prepareGridCellText(GridCellPaintContext& context);

template <class Policy> class TemplateGridCellRenderer : public GridCellRenderer
{
public:
    void paint(GridCellPaintContext& context) override
    {
        prepareCellText(context);
        narrowByMargins(context, policy.marginX, policy.marginY);
        policy.drawBackground(context);
        policy.drawText(context);
    }
    int preferredHeight(wxWindow& grid) override;
    int preferredWidth(GridCellPaintContext& context) override { return policy.textWidth(context); }
    wxRect contentRect(GridCellPaintContext& context) override { return context.contentRect; }
    wxSize contentSize(GridCellPaintContext& context) override { return policy.contentSize(context); }
    void paintParts(GridCellPaintContext& context, const int& parts) override
    {
        if (parts & 1)
            narrowByMargins(context, policy.marginX, policy.marginY);
        if (parts & 2)
            policy.drawBackground(context);
        if (parts & 4)
            policy.drawText(context);
    }
    void prepareCellText(GridCellPaintContext& context) override { prepareGridCellText(context); }

    Policy policy;
};

/// Character height of the window plus both vertical margins.
int rendererPreferredHeight(wxWindow& grid, int marginY);

template <class Policy> int TemplateGridCellRenderer<Policy>::preferredHeight(wxWindow& grid)
{
    return rendererPreferredHeight(grid, policy.marginY);
}

using BasicGridCellRenderer = TemplateGridCellRenderer<BasicGridCellRenderPolicy>;

/// The renderer a grid makes for itself when it has none.
class DefaultGridCellRenderer : public BasicGridCellRenderer
{
};

class AbstractBitmapGridCellRenderer : public TemplateGridCellRenderer<BitmapGridCellRenderPolicy>
{
public:
    int preferredHeight(wxWindow& grid) override;
    int preferredWidth(GridCellPaintContext& context) override;
    /// The cell less the icon column and the padding, stored in both rectangles of the context.
    wxRect contentRect(GridCellPaintContext& context) override;

    /// Draws the cell with the icon rendered for the grid window (none without a source).
    void drawIcon(GridCellPaintContext& context, const Icon& icon);
    /// Draws the cell with the bitmap.
    void draw(GridCellPaintContext& context, const wxBitmap& bitmap);
    void setIconColumnWidth(int width) { iconColumnWidth = width; }
    void setMinimumHeight(int height) { minimumHeight = height; }

    int minimumHeight = 0;
    int iconColumnWidth = 0;
    int paddingLeft = 0;
    int paddingTop = 0;
    int paddingRight = 0;
    int paddingBottom = 0;
};

/// Fills the bitmap of a cell.
using CellBitmapFunction = void (*)(void* object, GridCellPaintContext& context, wxBitmap& bitmap);

class BitmapGridCellRenderer : public AbstractBitmapGridCellRenderer
{
public:
    void paint(GridCellPaintContext& context) override;
    int preferredWidth(GridCellPaintContext& context) override;

    void* bitmapObject = nullptr;
    CellBitmapFunction bitmapOf = nullptr;
};

class ColourGridCellRenderer : public TemplateGridCellRenderer<ColourGridCellRenderPolicy>
{
public:
    ColourGridCellRenderer() = default;
    ColourGridCellRenderer(void* object, CellColourFunction colourOf) { setColourOf(object, colourOf); }
    void setColourOf(void* object, CellColourFunction colourOf)
    {
        policy.colourObject = object;
        policy.colourOf = colourOf;
    }
};

/// Sets the DC's text colour unless it has that colour already.
void setTextColour(wxDC& dc, const wxColour& colour);

/// Draws one line of text at (x, y) as wxDC::DrawText does, without growing the DC's bounding box.
void drawTextLine(wxDC& dc, const String& text, int x, int y);

/// Shortens text to fit width in the DC's font: cut to width characters, then characters come off
/// the end and "…" goes on until it fits or fewer than two remain.
String ellipsizeToWidth(wxDC& dc, const String& text, int width);

} // namespace vork::gui::wx
