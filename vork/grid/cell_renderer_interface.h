// The cell renderer interface and the paint context of one cell: what a grid hands its renderer,
// and what a property's own cell drawing gets.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/refcount.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;
class wxWindow;

namespace vork::gui::wx {

class AbstractGrid;

/// Bits of GridCellPaintContext::state.
enum GridCellStateBits : int {
    CellExpanded = 0x01, ///< a tree row that shows its children
    CellCurrent = 0x02,
    CellCheckable = 0x04,
    CellChecked = 0x08,
    CellPartiallyChecked = 0x10,
    CellDisabled = 0x20,
    CellSelected = 0x40,
    CellHot = 0x80,
};

/// Filled by the grid for one cell; renderers may narrow the rectangles and set the text.
struct GridCellPaintContext
{
    GridCellPaintContext(AbstractGrid* g, wxDC& d, const wxRect& cell, int r, int c, int s)
        : grid(g)
        , dc(d)
        , cellRect(cell)
        , contentRect(cell)
        , row(r)
        , column(c)
        , state(s)
    {
    }

    AbstractGrid* grid;
    wxDC& dc;
    wxRect cellRect;
    wxRect contentRect;
    int row;
    int column;
    int state;
    wxColour foreground;
    wxColour background;
    /// The opaque colour the grid filled the cell with just before (invalid when it did not): a
    /// background of that colour need not be drawn again.
    wxColour filled;
    String text;
    /// Draw the text in the bold copy of the DC's font.
    bool bold = false;
};

/// The column's horizontal alignment (0 left, 1 centre, 2 right) and the grid window.
struct CheckBoxQuery
{
    int alignment = 0;
    wxWindow* grid = nullptr;
};

/// Paints and measures cells. Counted: the grid holds one reference to its renderer.
class IGridCellRenderer : public RCObject
{
public:
    ~IGridCellRenderer() override;
    virtual void paint(GridCellPaintContext& context) = 0;
    virtual int preferredHeight(wxWindow& grid) = 0;
    virtual int preferredWidth(GridCellPaintContext& context) = 0;
    virtual wxRect contentRect(GridCellPaintContext& context) = 0;
    virtual wxSize contentSize(GridCellPaintContext& context) = 0;
    /// Bit 0 narrows contentRect by the margins, bit 1 draws the background, bit 2 the text.
    virtual void paintParts(GridCellPaintContext& context, const int& parts) = 0;
    /// Where a cell's check box sits (also used to hit-test a click on it).
    virtual wxRect checkBoxRect(const wxRect& cell, const CheckBoxQuery& query);
    /// Fills text and colours from the grid and sets the DC's text colour.
    virtual void prepareCellText(GridCellPaintContext& context) = 0;
};

/// The class between the interface and the renderer template.
class GridCellRenderer : public IGridCellRenderer
{
};

/// The rectangle checkBoxRect gives (shared by the interface and the renderers).
wxRect defaultCheckBoxRect(const wxRect& cell, const CheckBoxQuery& query);
/// The native check box size for the window.
wxSize checkBoxSize(wxWindow* window);

} // namespace vork::gui::wx
