// The art of the file browser's tool strip: the toolkit's default toolbar look with its plain
// background and labels in the theme's button colours, read afresh at every drawing.
#pragma once

#include <wx/aui/auibar.h>

class FileBrowserToolBarArt : public wxAuiDefaultToolBarArt
{
public:
    /// Base and highlight colours: the theme's button face and highlight of this moment.
    FileBrowserToolBarArt();

    /// Fills the rectangle in the button face colour, without an outline.
    void DrawPlainBackground(wxDC& dc, wxWindow* window, const wxRect& rect) override;
    /// The label in the button text colour and the font the context holds, clipped one pixel
    /// before the rectangle's right edge.
    void DrawLabel(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item, const wxRect& rect) override;
    /// A label under a control, only with text at the bottom and only when it fits.
    void DrawControlLabel(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item, const wxRect& rect) override;
};
