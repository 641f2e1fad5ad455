// SelectionHandles: the eight resize handles around the selection on the page canvas, laid out at
// the window's DPI, with hit testing, cursors and drawing.
#pragma once

#include <array>
#include <cstdint>

#include <wx/gdicmn.h>

class wxDC;
class wxWindow;

class SelectionHandles
{
public:
    struct Handle
    {
        wxRect rect;
        std::uint32_t edges;
    };

    SelectionHandles();

    /// Handle size for a vertical DPI: 1 + 6 x (dpi x 100 / 96) / 100 (7 at 96 DPI).
    static int handleSize(unsigned dpi);
    /// Places the handles around rect (window pixels); the DPI is the window's (the screen's
    /// without one).
    void layout(const wxRect& rect, const wxWindow* window);
    void layoutAtDpi(const wxRect& rect, unsigned dpi);
    /// The first handle holding the point (right and bottom edges excluded), or -1.
    int hitTest(const wxPoint& point) const;
    void setCursor(wxWindow* window, int handle) const;
    void paint(wxDC& dc) const;

    const std::array<Handle, 8>& handles() const { return handles_; }
    const wxRect& target() const { return target_; }
    const wxRect& outline() const { return outline_; }

private:
    std::array<Handle, 8> handles_;
    wxRect target_;
    wxRect outline_;
};
