// ChartRenderer: the drawing operations of the channel editors' charts in the chart's own pixel
// coordinates; ChartRendererGC paints them into a bitmap (a graphics context for smooth shapes and
// text, the device context for crisp one-pixel lines and rectangles).
#pragma once

#include <memory>

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "vork/base/string.h"
#include "vork/value/colour.h"

class wxBitmap;

using ChartColour = vork::ColourRgba<std::uint8_t>;

// A pixel position that may be fractional, so smooth shapes can fall between pixels; the pixel
// operations take wxPoint and wxRect instead.
struct ChartPoint
{
    double x = 0;
    double y = 0;
};

struct ChartRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Pen, brush and font are state: a setter affects the drawing calls after it, until it is called
// again. Bitmap drawing belongs between one of the begin calls and endPaint.
class ChartRenderer
{
public:
    virtual ~ChartRenderer();

    // The rectangle limits this pass only and is not recorded in clip().
    virtual void beginPaint(wxBitmap& bitmap, const wxRect& clip) = 0;
    virtual void beginPaintNoClip(wxBitmap& bitmap) = 0;
    virtual void endPaint() = 0;
    virtual wxSize getSize() const = 0;
    virtual void setPen(const ChartColour& colour, double width) = 0;
    virtual void setBrush(const ChartColour& colour) = 0;
    virtual void setFont(const wxFont& font, const ChartColour& colour) = 0;
    virtual const wxFont& getFont() const = 0;
    // Fills the whole bitmap with the current brush, so setBrush comes first.
    virtual void clear() = 0;
    virtual void fillRect(const ChartRect& rect) = 0;
    virtual void strokeRect(const ChartRect& rect) = 0;
    virtual void fillPolygon(const ChartPoint* points, int count) = 0;
    virtual void strokePolygon(const ChartPoint* points, int count) = 0;
    // Unlike the polygon calls, which need two points, a single point is drawn here as a small
    // square.
    virtual void strokePolyline(const ChartPoint* points, int count) = 0;
    virtual void drawPolygon(const ChartPoint* points, int count) = 0;
    virtual void strokeLine(const ChartPoint& from, const ChartPoint& to) = 0;
    virtual void drawBitmap(const wxBitmap& bitmap, const ChartPoint& at) = 0;
    /// The text with its top left at the point.
    virtual void drawText(const vork::String& text, const ChartPoint& at) = 0;
    /// The same turned by the angle (radians).
    virtual void drawRotatedText(const vork::String& text, const ChartPoint& at, double angle) = 0;
    // Measures in the font last given to setFont, so set the font before measuring.
    virtual wxSize getTextExtent(const vork::String& text) = 0;
    /// The height of "8y".
    virtual int getTextHeight() = 0;
    virtual void drawPixelLine(const wxPoint& from, const wxPoint& to) = 0;
    virtual void drawPixelRect(const wxRect& rect) = 0;
    virtual void fillPixelRect(const wxRect& rect) = 0;
    /// Stores the rectangle; drawing implementations clip to it too.
    virtual void setClip(const wxRect& rect) { clip_ = rect; }
    /// Moves the origin by (dx, dy) from the untransformed one.
    virtual void setOrigin(double dx, double dy);

    // The rectangle of the last setClip; empty until the first call.
    const wxRect& clip() const { return clip_; }

protected:
    wxRect clip_;
};

// The one class that touches wx drawing contexts. As a bitmap can be selected into only one device
// context at a time, the caller must not have it selected elsewhere during a pass.
class ChartRendererGC final : public ChartRenderer
{
public:
    ChartRendererGC();
    ~ChartRendererGC() override;

    void beginPaint(wxBitmap& bitmap, const wxRect& clip) override;
    void beginPaintNoClip(wxBitmap& bitmap) override;
    void endPaint() override;
    wxSize getSize() const override;
    void setPen(const ChartColour& colour, double width) override;
    void setBrush(const ChartColour& colour) override;
    void setFont(const wxFont& font, const ChartColour& colour) override;
    const wxFont& getFont() const override { return font_; }
    void clear() override;
    void fillRect(const ChartRect& rect) override;
    void strokeRect(const ChartRect& rect) override;
    void fillPolygon(const ChartPoint* points, int count) override;
    void strokePolygon(const ChartPoint* points, int count) override;
    void strokePolyline(const ChartPoint* points, int count) override;
    void drawPolygon(const ChartPoint* points, int count) override;
    void strokeLine(const ChartPoint& from, const ChartPoint& to) override;
    void drawBitmap(const wxBitmap& bitmap, const ChartPoint& at) override;
    void drawText(const vork::String& text, const ChartPoint& at) override;
    void drawRotatedText(const vork::String& text, const ChartPoint& at, double angle) override;
    wxSize getTextExtent(const vork::String& text) override;
    int getTextHeight() override;
    void drawPixelLine(const wxPoint& from, const wxPoint& to) override;
    void drawPixelRect(const wxRect& rect) override;
    void fillPixelRect(const wxRect& rect) override;
    void setClip(const wxRect& rect) override;
    void setOrigin(double dx, double dy) override;

    // Null before the first pass. The renderer owns the context and replaces it at the next begin,
    // so do not keep the pointer across passes.
    wxGraphicsContext* context() const { return gc_.get(); }

private:
    // The part shared by both ways of starting a pass: selects the bitmap, creates the context and
    // restores pen and font.
    void begin(wxBitmap& bitmap);
    void applyPen();
    // The flags choose outline and fill; the three public polygon calls differ only in them.
    void polygon(const ChartPoint* points, int count, bool pen, bool brush);

    // Declared before gc_ because members are destroyed in reverse order, and the graphics context
    // must go before the device context it draws on.
    wxMemoryDC dc_;
    std::unique_ptr<wxGraphicsContext> gc_;
    // Kept without its colour, for measuring and for restoring at the start of a pass.
    wxFont font_;
    // The whole-width pen for drawing on dc_ directly; setPen keeps it in step with penInfo_.
    wxPen pen_;
    // The pen for the graphics context, with its fractional width.
    wxGraphicsPenInfo penInfo_;
    // Used by both drawing routes, which fetch it at each fill, so setting it needs no context.
    wxBrush brush_;
};
