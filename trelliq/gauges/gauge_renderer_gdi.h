// The toolkit's gauge renderers: GaugeRendererGdiBase draws over a device context;
// GaugeRendererGdi draws into a bitmap through a memory device context of its own;
// GaugeRendererGdiDC draws on a device context its owner supplies.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "trelliq/gauges/gauge_renderer.h"

class FontManagerWx;

/// Shapes are drawn without anti-aliasing, pixel for pixel (lines of thin pens as the display draws
/// them: a line covers both its ends, a polyline's segments each leave their end point out); text is anti-aliased or not as the font
/// manager decides for its face. Raster operation 1 is a bit-wise exclusive-or: where the device
/// context has a bitmap under it, the shape is drawn on black beside it and its pixels are
/// exclusive-ored into the bitmap's; elsewhere the device context's own XOR function is used.
/// Drawing without a device context does nothing. GUI thread only.
class GaugeRendererGdiBase : public GaugeRenderer
{
public:
    /// Keeps the font manager by reference; it must outlive the renderer.
    explicit GaugeRendererGdiBase(FontManagerWx& fonts);
    ~GaugeRendererGdiBase() override;

    void setPen(const GaugeColour& colour, double width) override;
    void setBrush(const GaugeColour& colour) override;
    void setFont(const GaugeFont& font, const GaugeColour& textColour) override;
    GaugeFont font() const override { return font_; }
    void clear() override;
    void fillRect(const GaugeRect& rect) override;
    void drawRect(const GaugeRect& rect) override;
    void fillPolygon(const GaugePoint* points, int count) override;
    void drawPolygon(const GaugePoint* points, int count) override;
    void drawPolyline(const GaugePoint* points, int count) override;
    void fillDrawPolygon(const GaugePoint* points, int count) override;
    void drawLine(GaugePoint from, GaugePoint to) override;
    void drawBitmap(const wxBitmap& bitmap, GaugePoint topLeft) override;
    void drawText(const vork::String& text, GaugePoint topLeft) override;
    void fillDrawEllipse(const GaugeRect& bounds) override;
    void drawArc(GaugePoint start, GaugePoint end, GaugePoint centre) override;
    void fillDrawRect(const GaugeRect& rect) override;
    void gradientFill(const GaugeRect& rect, const GaugeColour& start, const GaugeColour& end,
        GradientDirection direction) override;
    GaugeSize textExtent(const vork::String& text) override;
    int textHeight() override;
    void setClip(const GaugeRect& rect) override;
    void setRasterOperation(RasterOperation operation) override;

    RasterOperation rasterOperation() const { return raster_; }

protected:
    /// The device context in use, or null.
    wxDC* dc() const { return dc_; }
    /// Makes dc the device context in use (null: none) and gives it the renderer's state.
    void attach(wxDC* dc);
    /// Removes any clipping and clips to rect when given.
    void applyClip(const std::optional<GaugeRect>& rect);
    /// The bitmap under the device context for exclusive-or drawing, or null.
    virtual wxBitmap* pixelTarget() { return nullptr; }
    /// Takes the bitmap out of the device context so its pixels can change, and puts it back.
    virtual void releaseTarget() { }
    virtual void restoreTarget() { }

private:
    enum class Paint { Outline, Fill, Both };
    /// Selects pen and brush for the kind, then draws, honouring the raster operation.
    void paint(Paint kind, const std::function<void(wxDC&)>& draw);
    void select(wxDC& dc, Paint kind) const;
    void prepare(wxDC& dc) const;
    void xorPaint(Paint kind, const std::function<void(wxDC&)>& draw);
    /// A solid pen at most one pixel wide: lines are plotted pixel for pixel.
    bool thinPen() const;
    void outline(wxDC& dc, const std::vector<wxPoint>& points, bool closed) const;

    FontManagerWx& fonts_;
    wxDC* dc_ = nullptr;
    GaugeFont font_;
    wxColour textColour_ { 0, 0, 0 };
    wxPen pen_;
    wxBrush brush_;
    wxPen transparentPen_;
    wxBrush transparentBrush_;
    RasterOperation raster_ = RasterCopy;
    std::optional<GaugeRect> deviceClip_;
};

/// Draws into the bitmap given to beginDraw through its own memory device context.
class GaugeRendererGdi : public GaugeRendererGdiBase
{
public:
    explicit GaugeRendererGdi(FontManagerWx& fonts);
    ~GaugeRendererGdi() override;

    /// Selects the bitmap and clips to the rectangle (origin not added; clipRect unchanged).
    void beginDraw(wxBitmap& bitmap, const GaugeRect& clip) override;
    void beginDrawUnclipped(wxBitmap& bitmap) override;
    /// Deselects the bitmap.
    void endDraw() override;
    /// The selected bitmap's size; (0, 0) without one.
    GaugeSize surfaceSize() override;

protected:
    wxBitmap* pixelTarget() override { return target_; }
    void releaseTarget() override;
    void restoreTarget() override;

private:
    wxMemoryDC memory_;
    wxBitmap* target_ = nullptr;
};

/// Draws on a device context that its owner supplies (setDC); the context must outlive the drawing.
class GaugeRendererGdiDC : public GaugeRendererGdiBase
{
public:
    explicit GaugeRendererGdiDC(FontManagerWx& fonts);
    ~GaugeRendererGdiDC() override;

    /// Not owned; null forgets it.
    void setDC(wxDC* dc) { attach(dc); }

    void beginDraw(wxBitmap&, const GaugeRect&) override { }
    void beginDrawUnclipped(wxBitmap&) override { }
    /// Forgets the supplied device context.
    void endDraw() override { attach(nullptr); }
    /// The supplied device context's size; without one vork::Exception "Invalid DC".
    GaugeSize surfaceSize() override;

protected:
    wxBitmap* pixelTarget() override;
    void releaseTarget() override;
    void restoreTarget() override;

private:
    wxMemoryDC unused_;
    wxBitmap held_;
};
