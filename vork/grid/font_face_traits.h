// Traits of a list model of font face names, and the drawing of their cells: each row shows the
// name in the normal GUI face, then again in its own face.
#pragma once

#include "vork/base/string.h"
#include "vork/grid/cell_renderer.h"
#include "vork/model/field_traits.h"

namespace vork::gui::wx {

/// One column, the face name (display text and sort key). Also a render policy: a
/// TemplateGridCellRenderer<FontFaceTraits> draws the cells of such a list.
class FontFaceTraits : public FieldTraits<String>, public BasicGridCellRenderPolicy
{
public:
    FontFaceTraits();

    /// Fills the cell with the background colour.
    void drawBackground(GridCellPaintContext& context);
    /// The name (context.text) twice, clipped to the cell.
    void drawText(GridCellPaintContext& context);
    /// The least cell width (at the height of context.cellRect) that shows both names whole, with
    /// b pixels after the second; the basic text width when the cell is too low to draw in.
    int textWidth(GridCellPaintContext& context);
    /// Where the name in its own face starts, from the cell's left edge: the larger of the
    /// first name's width + 3b - 1 and half the cell width, rounded up to a multiple of the
    /// cell height (b = 2 pixels at 96 dpi).
    static int secondNameOffset(int firstNameWidth, int border, const wxSize& cell);
};

} // namespace vork::gui::wx
