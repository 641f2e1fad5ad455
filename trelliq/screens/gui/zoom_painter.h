// ZoomPainter: paints into a DC with a zoom factor and an offset, through a graphics context when
// one can be made; SelectionOutline: the broken-line outline of a selected rectangle whose pattern
// runs around it as its phase advances.
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

#include "vork/gui/native_image.h"

class wxBitmap;
class wxDC;
class wxGraphicsContext;

class SelectionOutline
{
public:
    SelectionOutline();

    /// phase := (segment length x now / period) mod 65536, now in milliseconds.
    void advance();
    void setPhase(int phase) { phase_ = phase; }
    int phase() const { return phase_; }
    /// The dark frame, then the light broken line starting at startPoint. Where the DC draws
    /// through a native context, the pixels that do not depend on what lies below come from a
    /// picture of the outline kept per size and phase, and only the others are drawn again.
    void draw(wxDC& dc, const wxRect& rect) const;
    /// The same outline drawn line by line by the toolkit.
    void drawLines(wxDC& dc, const wxRect& rect) const;
    /// How many kept pictures are in use (outlines of a size and phase drawn from one).
    int keptPictures() const;
    /// Where the light pattern starts for the rectangle at the current phase.
    wxPoint startPoint(const wxRect& rect) const;

private:
    /// An outline of one size at one phase: its pixels that are the same over any background
    /// (opaque, the others transparent) and those that blend with it.
    /// A pixel that blends, relative to the outline's top left, and what draws it.
    struct Patch
    {
        wxPoint pixel;
        bool local = false; ///< drawn by the frame and the lines below, else by the whole outline
        wxRect frame;
        wxPoint lines[3];
    };
    struct Tile
    {
        vork::gui::wx::NativeImage fixed;
        std::vector<Patch> blended;
        bool usable = false;
    };
    const Tile& tileFor(wxDC& dc, const wxRect& rect) const;
    int linePoints(const wxRect& rect, wxPoint points[6]) const;
    Patch patchAt(const wxRect& rect, const wxPoint& pixel) const;
    void drawPatch(wxDC& dc, const wxRect& rect, const Patch& patch) const;

    mutable std::map<std::tuple<int, int, int>, Tile> tiles_;
    wxDash dashes_[2] = { 4, 4 };
    wxPen dark_;
    wxPen light_;
    int segment_ = 4;
    int phase_ = 0;
    int period_ = 300;
    int modulus_ = 65536;
};

class ZoomPainter
{
public:
    explicit ZoomPainter(wxDC& dc);
    ~ZoomPainter();
    ZoomPainter(const ZoomPainter&) = delete;
    ZoomPainter& operator=(const ZoomPainter&) = delete;

    void setTransform(double zoom, double offsetX, double offsetY);
    void resetTransform() { setTransform(1.0, 0.0, 0.0); }
    /// A page rectangle in device pixels (each value truncated).
    wxRect toDevice(const wxRect& rect) const;
    /// At the logical origin.
    void drawBitmap(const wxBitmap& bitmap);
    void clear(const wxColour& colour);
    /// Ends the graphics context (its drawing is flushed); later drawing goes through the DC.
    void endGraphics();
    bool hasGraphics() const { return static_cast<bool>(gc_); }
    SelectionOutline& outline() { return outline_; }
    wxDC& dc() { return *dc_; }

private:
    wxDC* dc_;
    std::unique_ptr<wxGraphicsContext> gc_;
    SelectionOutline outline_;
    double zoom_ = 1.0;
    double offsetX_ = 0.0;
    double offsetY_ = 0.0;
};
