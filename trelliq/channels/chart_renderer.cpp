/*
 * Each painting pass selects the caller's bitmap into one memory device context and creates a
 * graphics context over it; ending the pass flushes the graphics context and lets the bitmap go.
 * Pen, brush and font live in members, so they can be set before a pass and carry over into the
 * next one. Shape and text calls that need another pen swap it in and put the stored one back
 * before returning. Smooth drawing does nothing without a graphics context, whereas text can still
 * be measured on a temporary one.
 */
#include "trelliq/channels/chart_renderer.h"

#include <algorithm>
#include <vector>

#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/region.h>

namespace {

wxColour toWx(const ChartColour& c)
{
    return wxColour(c.red, c.green, c.blue, c.alpha);
}

std::vector<wxPoint2DDouble> toWx(const ChartPoint* points, int count)
{
    std::vector<wxPoint2DDouble> out;
    // A negative count is treated as zero, since cast to size_t it would ask for an enormous
    // reservation.
    out.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        out.emplace_back(points[i].x, points[i].y);
    return out;
}

} // namespace

ChartRenderer::~ChartRenderer() = default;

void ChartRenderer::setOrigin(double, double)
{
}

ChartRendererGC::ChartRendererGC() = default;

ChartRendererGC::~ChartRendererGC()
{
    // The graphics context draws on dc_, so it goes before the bitmap is taken out of dc_.
    gc_.reset();
    if (dc_.IsOk())
        dc_.SelectObject(wxNullBitmap);
}

// Without a context the pen simply waits in penInfo_ until begin applies it.
void ChartRendererGC::applyPen()
{
    if (gc_)
        gc_->SetPen(gc_->CreatePen(penInfo_));
}

void ChartRendererGC::begin(wxBitmap& bitmap)
{
    dc_.SelectObject(bitmap);
    std::unique_ptr<wxGraphicsContext> fresh(wxGraphicsContext::Create(dc_));
    // endPaint leaves the context in place, so the one from the previous pass is replaced here.
    gc_ = std::move(fresh);
    if (gc_) {
        // A new context knows nothing of the stored state, so pen and font are handed over again.
        // The font's colour is not stored: text is black until setFont is called during the pass.
        gc_->ResetClip();
        applyPen();
        if (font_.IsOk())
            gc_->SetFont(font_, *wxBLACK);
    }
}

void ChartRendererGC::beginPaint(wxBitmap& bitmap, const wxRect& clip)
{
    begin(bitmap);
    if (gc_)
        gc_->Clip(wxRegion(clip));
}

void ChartRendererGC::beginPaintNoClip(wxBitmap& bitmap)
{
    begin(bitmap);
}

void ChartRendererGC::endPaint()
{
    // The context may buffer its drawing, so it is flushed while the bitmap is still selected.
    if (gc_)
        gc_->Flush();
    dc_.SelectObject(wxNullBitmap);
}

wxSize ChartRendererGC::getSize() const
{
    return dc_.IsOk() ? dc_.GetSize() : wxSize();
}

void ChartRendererGC::setPen(const ChartColour& colour, double width)
{
    penInfo_ = wxGraphicsPenInfo(toWx(colour), width, wxPENSTYLE_SOLID);
    penInfo_.Join(wxJOIN_MITER).Cap(wxCAP_PROJECTING);
    // The device context takes whole widths of at least 1: 0.5 becomes 1 and 2.7 becomes 2, while
    // penInfo_ keeps the fraction.
    pen_ = wxPen(toWx(colour), static_cast<int>(width < 1 ? 1 : width));
    pen_.SetJoin(wxJOIN_MITER);
    pen_.SetCap(wxCAP_PROJECTING);
    applyPen();
}

void ChartRendererGC::setBrush(const ChartColour& colour)
{
    brush_ = wxBrush(toWx(colour));
}

void ChartRendererGC::setFont(const wxFont& font, const ChartColour& colour)
{
    font_ = font;
    if (gc_ && font_.IsOk())
        gc_->SetFont(font_, toWx(colour));
}

// Fills with the current brush through fillRect, so the graphics context's clip and origin apply
// here too.
void ChartRendererGC::clear()
{
    const wxSize size = getSize();
    fillRect(ChartRect { 0, 0, double(size.x), double(size.y) });
}

void ChartRendererGC::fillRect(const ChartRect& r)
{
    if (!gc_)
        return;
    // A transparent pen keeps the fill from gaining an outline.
    gc_->SetPen(*wxTRANSPARENT_PEN);
    gc_->SetBrush(brush_);
    gc_->DrawRectangle(r.x, r.y, r.width, r.height);
    applyPen();
}

void ChartRendererGC::strokeRect(const ChartRect& r)
{
    if (!gc_)
        return;
    applyPen();
    gc_->SetBrush(*wxTRANSPARENT_BRUSH);
    gc_->DrawRectangle(r.x, r.y, r.width, r.height);
}

void ChartRendererGC::polygon(const ChartPoint* points, int count, bool pen, bool brush)
{
    if (!gc_ || count < 2)
        return;
    if (pen)
        applyPen();
    else
        gc_->SetPen(*wxTRANSPARENT_PEN);
    gc_->SetBrush(brush ? brush_ : *wxTRANSPARENT_BRUSH);
    const std::vector<wxPoint2DDouble> p = toWx(points, count);
    // Under the odd-even rule an area that the outline encloses twice stays unfilled.
    gc_->DrawLines(count, p.data(), wxODDEVEN_RULE);
    applyPen();
}

void ChartRendererGC::fillPolygon(const ChartPoint* points, int count)
{
    polygon(points, count, false, true);
}

void ChartRendererGC::strokePolygon(const ChartPoint* points, int count)
{
    polygon(points, count, true, false);
}

void ChartRendererGC::drawPolygon(const ChartPoint* points, int count)
{
    polygon(points, count, true, true);
}

void ChartRendererGC::strokePolyline(const ChartPoint* points, int count)
{
    if (!gc_ || count <= 0)
        return;
    applyPen();
    gc_->SetBrush(*wxTRANSPARENT_BRUSH);
    if (count == 1) {
        // A single point: the square a projecting cap would give it (a line of no length draws nothing).
        const double w = std::max(1.0, penInfo_.GetWidth());
        gc_->SetPen(*wxTRANSPARENT_PEN);
        gc_->SetBrush(wxBrush(penInfo_.GetColour()));
        // The square is centred on the point: a pen of width 4 at (10, 20) covers (8, 18) to (12,
        // 22).
        gc_->DrawRectangle(points[0].x - w / 2, points[0].y - w / 2, w, w);
        applyPen();
        return;
    }
    const std::vector<wxPoint2DDouble> p = toWx(points, count);
    gc_->StrokeLines(count, p.data());
}

void ChartRendererGC::strokeLine(const ChartPoint& from, const ChartPoint& to)
{
    if (!gc_)
        return;
    applyPen();
    gc_->SetBrush(*wxTRANSPARENT_BRUSH);
    gc_->StrokeLine(from.x, from.y, to.x, to.y);
}

void ChartRendererGC::drawBitmap(const wxBitmap& bitmap, const ChartPoint& at)
{
    if (gc_ && bitmap.IsOk())
        gc_->DrawBitmap(bitmap, at.x, at.y, bitmap.GetWidth(), bitmap.GetHeight());
}

void ChartRendererGC::drawText(const vork::String& text, const ChartPoint& at)
{
    if (!gc_)
        return;
    // Text takes its colour from the last setFont, not from pen or brush.
    gc_->SetBrush(*wxTRANSPARENT_BRUSH);
    gc_->SetPen(*wxTRANSPARENT_PEN);
    gc_->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    gc_->DrawText(text, at.x, at.y);
    applyPen();
}

void ChartRendererGC::drawRotatedText(const vork::String& text, const ChartPoint& at, double angle)
{
    if (!gc_)
        return;
    gc_->SetBrush(*wxTRANSPARENT_BRUSH);
    gc_->SetPen(*wxTRANSPARENT_PEN);
    gc_->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    // The angle turns counterclockwise, so pi/2 makes the text run upwards.
    gc_->DrawText(text, at.x, at.y, angle);
    applyPen();
}

wxSize ChartRendererGC::getTextExtent(const vork::String& text)
{
    double width = 0;
    double height = 0;
    if (gc_) {
        gc_->GetTextExtent(text, &width, &height);
    } else {
        // Outside a painting pass: measure on a screen-compatible context.
        wxBitmap scratch(1, 1);
        wxMemoryDC dc(scratch);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        if (gc) {
            gc->SetFont(font_.IsOk() ? font_ : *wxNORMAL_FONT, *wxBLACK);
            gc->GetTextExtent(text, &width, &height);
        }
    }
    // Fractions are cut off: 41.8 by 15.2 is reported as 41 by 15.
    return wxSize(static_cast<int>(width), static_cast<int>(height));
}

int ChartRendererGC::getTextHeight()
{
    return getTextExtent(L"8y").y;
}

void ChartRendererGC::drawPixelLine(const wxPoint& from, const wxPoint& to)
{
    // Smooth drawing still buffered must reach the bitmap first, or it could land on top of this
    // line.
    if (gc_)
        gc_->Flush();
    dc_.SetPen(pen_);
    dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    dc_.DrawLine(from, to);
}

void ChartRendererGC::drawPixelRect(const wxRect& rect)
{
    if (gc_)
        gc_->Flush();
    dc_.SetPen(pen_);
    dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    dc_.DrawRectangle(rect);
}

void ChartRendererGC::fillPixelRect(const wxRect& rect)
{
    if (gc_)
        gc_->Flush();
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(brush_);
    dc_.DrawRectangle(rect);
}

void ChartRendererGC::setClip(const wxRect& rect)
{
    ChartRenderer::setClip(rect);
    if (!gc_)
        return;
    // Clip intersects with the clip already in force, so without the reset the area could only
    // shrink.
    gc_->ResetClip();
    gc_->Clip(wxRegion(rect));
}

void ChartRendererGC::setOrigin(double dx, double dy)
{
    if (!gc_)
        return;
    // Starting from a new identity matrix means calls do not add up: 10 and then 5 gives an offset
    // of 5. The matrix is set on the graphics context; no origin is set on dc_.
    wxGraphicsMatrix matrix = gc_->CreateMatrix();
    matrix.Translate(dx, dy);
    gc_->SetTransform(matrix);
}
