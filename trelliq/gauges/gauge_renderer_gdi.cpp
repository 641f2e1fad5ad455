// The toolkit's gauge renderers.
#include "trelliq/gauges/gauge_renderer_gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/rawbmp.h>

#include "trelliq/gauges/font_manager_wx.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"

namespace {

wxColour toWx(const GaugeColour& c)
{
    return wxColour(c.red, c.green, c.blue, c.alpha);
}

// Moves each point by origin, so the polygon methods pass the result straight to the device
// context without toSurface. A null pointer or a count of 0 or less gives an empty vector, and the
// callers return on that before they draw.
std::vector<wxPoint> toWx(const GaugePoint* points, int count, GaugePoint origin)
{
    std::vector<wxPoint> out;
    if (points && count > 0) {
        out.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            out.emplace_back(points[i].x + origin.x, points[i].y + origin.y);
    }
    return out;
}

// The default case takes GradientRight and every value the enum does not list, so a number read
// from elsewhere still gives a direction.
wxDirection toWx(GradientDirection direction)
{
    switch (direction) {
    case GradientLeft:
        return wxLEFT;
    case GradientUp:
        return wxUP;
    case GradientDown:
        return wxDOWN;
    default:
        return wxRIGHT;
    }
}

/// The pixels of a one-pixel line from a to b (Bresenham), b included when asked, painted as
/// horizontal runs in the colour; the device context's own lines leave ends out by direction.
void plotLine(wxDC& dc, wxPoint a, wxPoint b, bool includeEnd, const wxColour& colour)
{
    // The runs are filled rectangles without a pen, so the brush alone decides which pixels are
    // painted. The context's pen and brush are left changed afterwards: a caller that still needs
    // its own brush has to use it before plotting.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    const int dx = std::abs(b.x - a.x);
    const int dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    int x = a.x;
    int y = a.y;
    int runStart = x;
    // Paints the run from runStart to end on row y. It takes y by reference, so it has to run
    // before y moves on to the next row. Taking the smaller end as the left edge lets lines that
    // run leftwards share the code.
    auto flush = [&](int end) {
        const int left = std::min(runStart, end);
        dc.DrawRectangle(left, y, std::abs(end - runStart) + 1, 1);
    };
    // Traced from (0,0) to (3,1): x goes 0, 1 on row 0, then the step to (2,1) changes the row and
    // flushes a rectangle 2 wide at x 0. The run starts again at 2, and the end at 3 flushes
    // another 2 wide on row 1. Without the end that last run is 1 wide.
    for (;;) {
        const bool last = x == b.x && y == b.y;
        if (last && !includeEnd) {
            // The end pixel is left out by flushing one step short of it. When the run began at
            // the end pixel there is nothing else in it to paint, and a line of zero length paints
            // nothing at all.
            if (x != runStart)
                flush(x - sx);
            return;
        }
        if (last) {
            flush(x);
            return;
        }
        const int e2 = 2 * error;
        int nextX = x;
        int nextY = y;
        if (e2 >= dy) {
            error += dy;
            nextX += sx;
        }
        if (e2 <= dx) {
            error += dx;
            nextY += sy;
        }
        // A run ends as soon as the row changes, so a vertical line becomes one rectangle of 1 by
        // 1 per row.
        if (nextY != y) {
            flush(x);
            runStart = nextX;
        }
        x = nextX;
        y = nextY;
    }
}

/// Fills a polygon (odd-even) whose vertices name pixels, as the thin outline plotted over it does:
/// through the drawing context at pixel centres where there is one.
void fillPolygonAtCentres(wxDC& dc, const std::vector<wxPoint>& points)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc) {
        dc.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxODDEVEN_RULE);
        return;
    }
    wxGraphicsPath path = gc->CreatePath();
    // Takes at least one point for granted, as points[0] is read unchecked; fillDrawPolygon
    // returns on an empty list first. The 0.5 moves a vertex from the corner of its pixel to the
    // middle.
    path.MoveToPoint(points[0].x + 0.5, points[0].y + 0.5);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.AddLineToPoint(points[i].x + 0.5, points[i].y + 0.5);
    path.CloseSubpath();
    // The graphics context is painted on directly here, so it is given the brush that select put
    // into the device context.
    gc->SetBrush(dc.GetBrush());
    gc->FillPath(path, wxODDEVEN_RULE);
}

/// Exclusive-ors the colour bytes of the drawing into the target's; alpha is kept.
template <class Data> void xorPixels(wxBitmap& target, const wxImage& drawing)
{
    Data data(target);
    if (!data)
        return;
    // Only the part that both share is walked, so neither buffer is read or written past its end
    // when the sizes differ.
    const int width = std::min(data.GetWidth(), drawing.GetWidth());
    const int height = std::min(data.GetHeight(), drawing.GetHeight());
    const unsigned char* src = drawing.GetData();
    const int stride = drawing.GetWidth();
    typename Data::Iterator row(data);
    for (int y = 0; y < height; ++y) {
        typename Data::Iterator p = row;
        for (int x = 0; x < width; ++x, ++p) {
            // wxImage holds three bytes per pixel, red, green and blue, row after row without
            // padding. Pixels the drawing left black are 0 and change nothing, and drawing the
            // same shape twice brings the old colours back: 200 ^ 60 ^ 60 is 200.
            const unsigned char* s = src + 3 * (static_cast<std::size_t>(y) * stride + x);
            p.Red() = static_cast<unsigned char>(p.Red() ^ s[0]);
            p.Green() = static_cast<unsigned char>(p.Green() ^ s[1]);
            p.Blue() = static_cast<unsigned char>(p.Blue() ^ s[2]);
        }
        row.OffsetY(data, 1);
    }
}

} // namespace

// --- GaugeRendererGdiBase

GaugeRendererGdiBase::GaugeRendererGdiBase(FontManagerWx& fonts)
    : fonts_(fonts)
    , transparentPen_(wxColour(0, 0, 0), 0, wxPENSTYLE_TRANSPARENT)
    , transparentBrush_(wxColour(0, 0, 0), wxBRUSHSTYLE_TRANSPARENT)
{
}

GaugeRendererGdiBase::~GaugeRendererGdiBase() = default;

// Forgets the clip of the context used before, so a caller that wants one has to call applyClip
// after attach, as beginDraw does. The clipping set on the context itself is not touched here.
void GaugeRendererGdiBase::attach(wxDC* dc)
{
    dc_ = dc;
    deviceClip_.reset();
    if (dc_)
        prepare(*dc_);
}

// Gives a context the text colour, the font and the drawing modes, but neither pen nor brush,
// which select chooses for each shape. It serves the context in use and the scratch one of
// xorPaint alike, so text looks the same on both.
void GaugeRendererGdiBase::prepare(wxDC& dc) const
{
    if (!dc.IsOk())
        return;
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(textColour_);
    // no face or height: the context's own default font stands in for none
    const wxFont font = fonts_.font(font_);
    dc.SetFont(font.IsOk() ? font : *wxNORMAL_FONT);
    setTextAntialiasing(dc, fonts_.isAntialiased(font_.face));
}

// The rectangle is remembered even without a usable context, because xorPaint needs it twice: to
// clip its scratch drawing and to clip the real context again afterwards.
void GaugeRendererGdiBase::applyClip(const std::optional<GaugeRect>& rect)
{
    deviceClip_ = rect;
    if (!dc_ || !dc_->IsOk())
        return;
    dc_->DestroyClippingRegion();
    if (rect)
        dc_->SetClippingRegion(rect->x, rect->y, rect->width, rect->height);
}

// Only a width of exactly 0 means no outline. A width of 0.5 truncates to 0 but still makes a
// solid pen, which thinPen counts as thin, so it is plotted one pixel wide; 1.9 truncates to 1 and
// looks the same.
void GaugeRendererGdiBase::setPen(const GaugeColour& colour, double width)
{
    if (width == 0.0) {
        pen_ = transparentPen_;
        return;
    }
    pen_ = wxPen(toWx(colour), static_cast<int>(width), wxPENSTYLE_SOLID);
    pen_.SetCap(wxCAP_BUTT);
}

void GaugeRendererGdiBase::setBrush(const GaugeColour& colour)
{
    if (colour.alpha == 0) {
        brush_ = transparentBrush_;
        return;
    }
    brush_ = wxBrush(toWx(colour), wxBRUSHSTYLE_SOLID);
}

void GaugeRendererGdiBase::setFont(const GaugeFont& font, const GaugeColour& textColour)
{
    textColour_ = toWx(textColour);
    font_ = font;
    if (dc_)
        prepare(*dc_);
}

// Pen and brush that were never set are not OK and count as transparent, so a shape drawn before
// setPen has no outline and one drawn before setBrush has no fill.
void GaugeRendererGdiBase::select(wxDC& dc, Paint kind) const
{
    dc.SetPen(kind == Paint::Fill || !pen_.IsOk() ? transparentPen_ : pen_);
    dc.SetBrush(kind == Paint::Outline || !brush_.IsOk() ? transparentBrush_ : brush_);
}

// The shapes, bitmaps and text pass through here. The callback has to draw on the context it is
// given and not on dc_, since under exclusive-or that context belongs to a scratch bitmap.
void GaugeRendererGdiBase::paint(Paint kind, const std::function<void(wxDC&)>& draw)
{
    if (!dc_ || !dc_->IsOk())
        return;
    if (raster_ == RasterXor) {
        wxBitmap* target = pixelTarget();
        if (target && target->IsOk()) {
            xorPaint(kind, draw);
            return;
        }
    }
    select(*dc_, kind);
    draw(*dc_);
}

// Draws the shape on a black bitmap of the target's size, with the same state and clip, then
// combines the two pixel by pixel. The caller has checked that pixelTarget gives a usable bitmap.
void GaugeRendererGdiBase::xorPaint(Paint kind, const std::function<void(wxDC&)>& draw)
{
    wxBitmap* target = pixelTarget();
    const wxSize size = target->GetSize();
    wxBitmap scratch(size, 24);
    {
        // The inner block ends the scratch context before the bitmap is converted, so that the
        // drawing is complete and the bitmap is no longer selected anywhere.
        wxMemoryDC dc(scratch);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        prepare(dc);
        if (deviceClip_)
            dc.SetClippingRegion(deviceClip_->x, deviceClip_->y, deviceClip_->width, deviceClip_->height);
        select(dc, kind);
        draw(dc);
        dc.SelectObject(wxNullBitmap);
    }
    const wxImage drawing = scratch.ConvertToImage();
    // The target has to be out of its context while its pixels are accessed directly. From here to
    // restoreTarget nothing may be drawn on dc_.
    releaseTarget();
    if (target->HasAlpha())
        xorPixels<wxAlphaPixelData>(*target, drawing);
    else
        xorPixels<wxNativePixelData>(*target, drawing);
    restoreTarget();
    // State set on the context may not outlast the change of bitmap, so it is given again. This
    // uses prepare and applyClip, not attach, because attach would reset deviceClip_ before it
    // could be applied.
    if (dc_) {
        prepare(*dc_);
        applyClip(deviceClip_);
    }
}

void GaugeRendererGdiBase::clear()
{
    if (!dc_ || !dc_->IsOk())
        return;
    // Works through the background brush and goes past paint, so no scratch drawing is made for it
    // even while exclusive-or is set.
    dc_->SetBackground(brush_.IsOk() ? brush_ : transparentBrush_);
    dc_->Clear();
}

void GaugeRendererGdiBase::fillRect(const GaugeRect& rect)
{
    const GaugeRect r = toSurface(rect);
    paint(Paint::Fill, [&](wxDC& dc) { dc.DrawRectangle(r.x, r.y, r.width, r.height); });
}

void GaugeRendererGdiBase::drawRect(const GaugeRect& rect)
{
    const GaugeRect r = toSurface(rect);
    paint(Paint::Outline, [&](wxDC& dc) { dc.DrawRectangle(r.x, r.y, r.width, r.height); });
}

void GaugeRendererGdiBase::fillDrawRect(const GaugeRect& rect)
{
    const GaugeRect r = toSurface(rect);
    paint(Paint::Both, [&](wxDC& dc) { dc.DrawRectangle(r.x, r.y, r.width, r.height); });
}

void GaugeRendererGdiBase::fillPolygon(const GaugePoint* points, int count)
{
    const std::vector<wxPoint> p = toWx(points, count, origin);
    if (p.empty())
        return;
    paint(Paint::Fill,
        [&](wxDC& dc) { dc.DrawPolygon(static_cast<int>(p.size()), p.data(), 0, 0, wxODDEVEN_RULE); });
}

bool GaugeRendererGdiBase::thinPen() const
{
    return pen_.IsOk() && pen_.GetStyle() != wxPENSTYLE_TRANSPARENT && pen_.GetWidth() <= 1;
}

void GaugeRendererGdiBase::outline(wxDC& dc, const std::vector<wxPoint>& points, bool closed) const
{
    // Thick pens are left to the toolkit. Thin ones are plotted here, with each vertex painted by
    // the segment that starts at it. Under exclusive-or a pixel painted twice still counts once,
    // because the whole shape is first drawn on the scratch bitmap.
    if (!thinPen()) {
        dc.SetBrush(transparentBrush_);
        if (closed)
            dc.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxODDEVEN_RULE);
        else
            dc.DrawLines(static_cast<int>(points.size()), points.data());
        return;
    }
    // each segment leaves its end to the next one; an open line leaves its last point out
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        plotLine(dc, points[i], points[i + 1], false, pen_.GetColour());
    // The closing segment paints the last vertex and stops short of the first, which the first
    // segment has painted. A single point has no segment, so it is plotted as a line that includes
    // its end: one pixel.
    if (closed && points.size() > 1)
        plotLine(dc, points.back(), points.front(), false, pen_.GetColour());
    else if (points.size() == 1)
        plotLine(dc, points[0], points[0], true, pen_.GetColour());
}

void GaugeRendererGdiBase::drawPolygon(const GaugePoint* points, int count)
{
    const std::vector<wxPoint> p = toWx(points, count, origin);
    if (p.empty())
        return;
    paint(Paint::Outline, [&](wxDC& dc) { outline(dc, p, true); });
}

void GaugeRendererGdiBase::fillDrawPolygon(const GaugePoint* points, int count)
{
    const std::vector<wxPoint> p = toWx(points, count, origin);
    if (p.empty())
        return;
    paint(Paint::Both, [&](wxDC& dc) {
        if (!thinPen()) {
            dc.DrawPolygon(static_cast<int>(p.size()), p.data(), 0, 0, wxODDEVEN_RULE);
            return;
        }
        // The fill has to come before the outline. The outline lies over the edge of the fill, and
        // plotLine replaces the context's brush with the pen colour, which the fill would
        // otherwise pick up.
        dc.SetPen(transparentPen_);
        fillPolygonAtCentres(dc, p);
        outline(dc, p, true);
    });
}

void GaugeRendererGdiBase::drawPolyline(const GaugePoint* points, int count)
{
    const std::vector<wxPoint> p = toWx(points, count, origin);
    if (p.empty())
        return;
    paint(Paint::Outline, [&](wxDC& dc) { outline(dc, p, false); });
}

void GaugeRendererGdiBase::drawLine(GaugePoint from, GaugePoint to)
{
    const GaugePoint a = toSurface(from);
    const GaugePoint b = toSurface(to);
    paint(Paint::Outline, [&](wxDC& dc) {
        if (thinPen()) {
            plotLine(dc, wxPoint(a.x, a.y), wxPoint(b.x, b.y), true, pen_.GetColour());
            return;
        }
        // The toolkit's line leaves out its last point, so that point is painted separately.
        dc.DrawLine(a.x, a.y, b.x, b.y);
        dc.DrawPoint(b.x, b.y);
    });
}

void GaugeRendererGdiBase::drawBitmap(const wxBitmap& bitmap, GaugePoint topLeft)
{
    if (!bitmap.IsOk())
        return;
    const GaugePoint p = toSurface(topLeft);
    paint(Paint::Fill, [&](wxDC& dc) { dc.DrawBitmap(bitmap, p.x, p.y, bitmap.GetMask() != nullptr); });
}

void GaugeRendererGdiBase::drawText(const vork::String& text, GaugePoint topLeft)
{
    const GaugePoint p = toSurface(topLeft);
    paint(Paint::Fill, [&](wxDC& dc) {
        setTextAntialiasing(dc, fonts_.isAntialiased(font_.face));
        dc.DrawText(text, p.x, p.y);
    });
}

void GaugeRendererGdiBase::fillDrawEllipse(const GaugeRect& bounds)
{
    const GaugeRect r = toSurface(bounds);
    paint(Paint::Both, [&](wxDC& dc) { dc.DrawEllipse(r.x, r.y, r.width, r.height); });
}

void GaugeRendererGdiBase::drawArc(GaugePoint start, GaugePoint end, GaugePoint centre)
{
    const GaugePoint s = toSurface(start);
    const GaugePoint e = toSurface(end);
    const GaugePoint c = toSurface(centre);
    paint(Paint::Outline, [&](wxDC& dc) { dc.DrawArc(s.x, s.y, e.x, e.y, c.x, c.y); });
}

void GaugeRendererGdiBase::gradientFill(
    const GaugeRect& rect, const GaugeColour& start, const GaugeColour& end, GradientDirection direction)
{
    if (!dc_ || !dc_->IsOk())
        return;
    const GaugeRect r = toSurface(rect);
    const wxRect area(r.x, r.y, r.width, r.height);
    const wxColour from = toWx(start);
    const wxColour to = toWx(end);
    const wxDirection way = toWx(direction);
    // the gradient is no pen or brush operation: draw it straight, or through the XOR path with
    // the current pen and brush left as they are
    if (raster_ == RasterXor && pixelTarget() && pixelTarget()->IsOk()) {
        xorPaint(Paint::Fill, [&](wxDC& dc) { dc.GradientFillLinear(area, from, to, way); });
        return;
    }
    dc_->GradientFillLinear(area, from, to, way);
}

GaugeSize GaugeRendererGdiBase::textExtent(const vork::String& text)
{
    if (!dc_ || !dc_->IsOk())
        return {};
    // Set again before measuring, as drawText does before drawing, so that the size belongs to the
    // same kind of text that is painted.
    setTextAntialiasing(*dc_, fonts_.isAntialiased(font_.face));
    const wxSize size = dc_->GetTextExtent(text);
    return { size.x, size.y };
}

int GaugeRendererGdiBase::textHeight()
{
    return textExtent(vork::String("8y")).height;
}

void GaugeRendererGdiBase::setClip(const GaugeRect& rect)
{
    GaugeRenderer::setClip(rect);
    applyClip(rect);
}

void GaugeRendererGdiBase::setRasterOperation(RasterOperation operation)
{
    // The context's own function is switched only where there is no bitmap to combine with. With a
    // bitmap, raster_ alone makes paint take the way through xorPaint.
    raster_ = operation;
    if (dc_ && dc_->IsOk() && !pixelTarget())
        dc_->SetLogicalFunction(operation == RasterXor ? wxXOR : wxCOPY);
}

// --- GaugeRendererGdi

GaugeRendererGdi::GaugeRendererGdi(FontManagerWx& fonts)
    : GaugeRendererGdiBase(fonts)
{
    // The memory context is a member and lives as long as the renderer, so it is attached once
    // here, before any bitmap. Fonts and colours set before beginDraw are kept and given to it
    // again there.
    attach(&memory_);
}

GaugeRendererGdi::~GaugeRendererGdi()
{
    memory_.SelectObject(wxNullBitmap);
}

void GaugeRendererGdi::beginDraw(wxBitmap& bitmap, const GaugeRect& clip)
{
    // The bitmap is selected before attach, so that the state goes to a context that has a
    // surface. Only its address is kept: it must stay alive until endDraw.
    memory_.SelectObject(bitmap);
    target_ = &bitmap;
    attach(&memory_);
    applyClip(clip);
}

void GaugeRendererGdi::beginDrawUnclipped(wxBitmap& bitmap)
{
    memory_.SelectObject(bitmap);
    target_ = &bitmap;
    attach(&memory_);
    applyClip(std::nullopt);
}

void GaugeRendererGdi::endDraw()
{
    memory_.SelectObject(wxNullBitmap);
    target_ = nullptr;
}

GaugeSize GaugeRendererGdi::surfaceSize()
{
    if (!target_ || !target_->IsOk())
        return {};
    return { target_->GetWidth(), target_->GetHeight() };
}

void GaugeRendererGdi::releaseTarget()
{
    // target_ is kept here, unlike in endDraw, since restoreTarget selects the same bitmap again
    // from it.
    memory_.SelectObject(wxNullBitmap);
}

void GaugeRendererGdi::restoreTarget()
{
    if (target_)
        memory_.SelectObject(*target_);
}

// --- GaugeRendererGdiDC

GaugeRendererGdiDC::GaugeRendererGdiDC(FontManagerWx& fonts)
    : GaugeRendererGdiBase(fonts)
{
}

GaugeRendererGdiDC::~GaugeRendererGdiDC() = default;

GaugeSize GaugeRendererGdiDC::surfaceSize()
{
    if (!dc())
        throw vork::Exception(vork::String("Invalid DC"));
    const wxSize size = dc()->GetSize();
    return { size.x, size.y };
}

wxBitmap* GaugeRendererGdiDC::pixelTarget()
{
    // Asks the context afresh at each call, since the owner may have selected another bitmap. A
    // context that is no memory context, such as a window's, gives null, and exclusive-or then
    // falls to the context's own function.
    auto* memory = dynamic_cast<wxMemoryDC*>(dc());
    if (!memory)
        return nullptr;
    // held_ keeps hold of the bitmap while releaseTarget has it out of the context. The pointer
    // returned is to held_, so it is of no more use after restoreTarget, which empties it.
    held_ = memory->GetSelectedBitmap();
    return held_.IsOk() ? &held_ : nullptr;
}

void GaugeRendererGdiDC::releaseTarget()
{
    if (auto* memory = dynamic_cast<wxMemoryDC*>(dc()))
        memory->SelectObject(wxNullBitmap);
}

void GaugeRendererGdiDC::restoreTarget()
{
    if (auto* memory = dynamic_cast<wxMemoryDC*>(dc()))
        memory->SelectObject(held_);
    held_ = wxBitmap();
}
