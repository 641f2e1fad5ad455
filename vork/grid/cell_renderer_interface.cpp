// The cell renderer interface's own functions and the native check box placement.
#include "vork/grid/cell_renderer_interface.h"

#include "vork/widgets/dpi.h"

#include <wx/renderer.h>
#include <wx/window.h>

namespace vork::gui::wx {

IGridCellRenderer::~IGridCellRenderer() = default;

// The default placement; a renderer that overrides it also moves where clicks on the box are
// tested.
wxRect IGridCellRenderer::checkBoxRect(const wxRect& cell, const CheckBoxQuery& query)
{
    return defaultCheckBoxRect(cell, query);
}

wxSize checkBoxSize(wxWindow* window)
{
    return wxRendererNative::Get().GetCheckBoxSize(window);
}

wxRect defaultCheckBoxRect(const wxRect& cell, const CheckBoxQuery& query)
{
    const wxSize box = checkBoxSize(query.grid);
    wxRect r = cell;
    // Left (0) and right (2) both pin the box 5 scaled pixels in; the width becomes the box's, so
    // the centring below adds nothing across. Only 1 centres: x 100, width 60, box 16 gives 122.
    if (query.alignment != 1) {
        r.x += static_cast<int>(dpiScale(query.grid, 5));
        r.width = box.x;
    }
    return wxRect(r.x + (r.width - box.x) / 2, r.y + (r.height - box.y) / 2, box.x, box.y);
}

} // namespace vork::gui::wx
