// A splitter window that draws its sash only where it is to be repainted.
#pragma once

#include <wx/splitter.h>

namespace vork::gui::wx {

/// The toolkit repaints a splitter below every repainted strip of its panes (a list's scroll bar
/// fading in and out, some sixty times a second), and the theme's sash drawing is costly: this one
/// draws the sash (and a border, where the theme has one) only when the strip reaches it.
class SashSplitter : public wxSplitterWindow
{
public:
    SashSplitter();
    SashSplitter(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize, long style = wxSP_3D);

    /// The sash in client coordinates; empty when not split.
    wxRect sashRect() const;
    /// Whether a repaint of `area` (client coordinates) draws the sash or the border.
    bool reachesSash(const wxRegion& area) const;

private:
    void onPaint(wxPaintEvent& event);
};

} // namespace vork::gui::wx
