// GaugeRenderer: the one drawing interface of gauges. Every coordinate a drawing operation gets is
// moved by origin (sizes and the clip rectangle are not). The toolkit's implementations are in
// gauge_renderer_gdi.h.
#pragma once

#include <cstdint>

#include "trelliq/gauges/gauge_font.h"
#include "trelliq/gauges/gauge_geometry.h"

class wxBitmap;

/// 0 and any value not listed run towards the right.
enum GradientDirection : std::int32_t { GradientRight = 0, GradientLeft = 1, GradientUp = 2, GradientDown = 3 };

/// 1: bit-wise exclusive-or with the pixels already there; 5: plain copy.
enum RasterOperation : std::int32_t { RasterXor = 1, RasterCopy = 5 };

class GaugeRenderer
{
public:
    virtual ~GaugeRenderer();

    virtual void beginDraw(wxBitmap& bitmap, const GaugeRect& clip) = 0;
    virtual void beginDrawUnclipped(wxBitmap& bitmap) = 0;
    virtual void endDraw() = 0;
    virtual GaugeSize surfaceSize() = 0;
    /// Width exactly 0: no outline; else a solid pen of the width truncated to whole pixels.
    virtual void setPen(const GaugeColour& colour, double width) = 0;
    /// Alpha 0: no fill.
    virtual void setBrush(const GaugeColour& colour) = 0;
    virtual void setFont(const GaugeFont& font, const GaugeColour& textColour) = 0;
    virtual GaugeFont font() const = 0;
    /// Fills the whole target with the current brush.
    virtual void clear() = 0;
    virtual void fillRect(const GaugeRect& rect) = 0;
    virtual void drawRect(const GaugeRect& rect) = 0;
    /// Odd-even fill rule.
    virtual void fillPolygon(const GaugePoint* points, int count) = 0;
    virtual void drawPolygon(const GaugePoint* points, int count) = 0;
    virtual void drawPolyline(const GaugePoint* points, int count) = 0;
    virtual void fillDrawPolygon(const GaugePoint* points, int count) = 0;
    /// Both end points are painted.
    virtual void drawLine(GaugePoint from, GaugePoint to) = 0;
    /// Transparent through the bitmap's mask when it has one.
    virtual void drawBitmap(const wxBitmap& bitmap, GaugePoint topLeft) = 0;
    virtual void drawText(const vork::String& text, GaugePoint topLeft) = 0;
    virtual void fillDrawEllipse(const GaugeRect& bounds) = 0;
    /// Counter-clockwise from start to end around the centre.
    virtual void drawArc(GaugePoint start, GaugePoint end, GaugePoint centre) = 0;
    virtual void fillDrawRect(const GaugeRect& rect) = 0;
    /// Pen and brush are untouched.
    virtual void gradientFill(
        const GaugeRect& rect, const GaugeColour& start, const GaugeColour& end, GradientDirection direction)
        = 0;
    virtual GaugeSize textExtent(const vork::String& text) = 0;
    /// The height of "8y" in the current font.
    virtual int textHeight() = 0;
    /// Clips to the rectangle as given (origin not added) and keeps it in clipRect; the base only
    /// keeps it.
    virtual void setClip(const GaugeRect& rect);
    /// The base does nothing.
    virtual void setRasterOperation(RasterOperation operation);
    /// Called by drawing code right after it set origin; no effect here.
    virtual void reserved(GaugePoint newOrigin);

    GaugeRect toSurface(const GaugeRect& rect) const
    {
        return { rect.x + origin.x, rect.y + origin.y, rect.width, rect.height };
    }
    GaugePoint toSurface(GaugePoint point) const { return { point.x + origin.x, point.y + origin.y }; }

    GaugePoint origin;
    GaugeRect clipRect;
    /// Read by the overlay pass: while set, the overlay of selected gauges is not drawn.
    bool hideSelectionOverlay = false;
};
