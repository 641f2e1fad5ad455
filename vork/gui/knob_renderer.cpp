// The simple knob renderer: background, grey track, red value arc and black pointer.
#include "vork/gui/knob_renderer.h"

#include "vork/gui/canvas.h"
#include "vork/gui/knob.h"
#include "vork/svg/agg_renderer.h"

#include <agg_conv_curve.h>
#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <wx/dcmemory.h>
#include <wx/rawbmp.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vork::gui::gfx {

namespace {

agg::rgba8 toAgg(const KnobColour& c)
{
    return agg::rgba8(c.red, c.green, c.blue, c.alpha);
}

struct Point
{
    double x;
    double y;
};

/// The point at angle theta (from straight down, clockwise on the screen) and distance rho.
Point pointAt(const KnobGeometry& g, double theta, double rho)
{
    // Screen y grows downwards: angle 0 lands at (cx, cy + rho), the bottom, and pi/2 at (cx -
    // rho, cy), the left.
    return { g.cx - rho * std::sin(theta), g.cy + rho * std::cos(theta) };
}

void stroke(wx::AggBitmapRenderer& renderer, agg::path_storage& path, double width, const KnobColour& colour)
{
    // arc_to stores Bezier curves, which have to be flattened into line segments before the
    // stroker can outline them. Butt caps make an arc end exactly at its angle.
    agg::conv_curve<agg::path_storage> curve(path);
    agg::conv_stroke<agg::conv_curve<agg::path_storage>> outline(curve);
    outline.width(width);
    outline.line_cap(agg::butt_cap);
    outline.line_join(agg::miter_join);
    renderer.setColour(toAgg(colour));
    renderer.drawPath(outline);
}

} // namespace

KnobGeometry knobGeometry(int width, int height)
{
    KnobGeometry g;
    g.cx = width / 2.0;
    g.cy = height / 2.0;
    // At a width or height of 2 or less the radius would be zero or negative, so the geometry is
    // returned without being marked drawable.
    if (g.cx <= 1 || g.cy <= 1)
        return g;
    g.radius = std::min(g.cx - 1, g.cy - 1);
    const double half = g.radius / 2;
    // For 34 x 34 the radius is 16 and the track is 8 wide around radius 12, so it covers 8 to 16.
    // The value arc, 9 wide, covers 7.5 to 16.5 and hides the track's edges.
    g.trackRadius = g.radius - half / 2;
    g.trackWidth = half;
    g.valueWidth = half + 1;
    g.drawable = true;
    return g;
}

double knobAngle(double fraction)
{
    using std::numbers::pi;
    // Fraction 0 is at 30 degrees, 0.5 at 180 (straight up) and 1 at 330, which leaves a 60-degree
    // gap at the bottom.
    return pi / 6 + fraction * 5 * pi / 3;
}

void drawKnobFace(
    wx::AggBitmapRenderer& renderer, int width, int height, double fraction, const KnobColours& colours)
{
    using std::numbers::pi;
    const KnobGeometry g = knobGeometry(width, height);
    if (!g.drawable)
        return;
    const double r = g.trackRadius;
    const double start = knobAngle(0);
    const double theta = knobAngle(fraction);
    const Point from = pointAt(g, start, r);

    agg::path_storage track;
    const Point end = pointAt(g, knobAngle(1), r);
    track.move_to(from.x, from.y);
    // The track spans 300 degrees, so the large-arc flag must be set; without it the short way
    // across the gap would be drawn.
    track.arc_to(r, r, 0, true, true, end.x, end.y);
    stroke(renderer, track, g.trackWidth, colours.track);

    // At 0 the arc's ends coincide and there is nothing to stroke; the pointer is still drawn.
    if (fraction > 0 && fraction <= 1) {
        agg::path_storage arc;
        arc.move_to(from.x, from.y);
        const Point to = pointAt(g, theta, r);
        // Past the top the arc is split there, so neither piece exceeds 150 degrees and the
        // large-arc flag can stay false. Fraction 0.8 gives 270 degrees: 150 up to the top, then
        // 90 more.
        if (theta <= pi) {
            arc.arc_to(r, r, 0, false, true, to.x, to.y);
        } else {
            arc.arc_to(r, r, 0, false, true, g.cx, g.cy - r);
            arc.arc_to(r, r, 0, false, true, to.x, to.y);
        }
        stroke(renderer, arc, g.valueWidth, colours.value);
    }

    // Drawn last so that it lies over both arcs, from the centre to the outer radius.
    agg::path_storage pointer;
    const Point tip = pointAt(g, theta, g.radius);
    pointer.move_to(g.cx, g.cy);
    pointer.line_to(tip.x, tip.y);
    stroke(renderer, pointer, 2, colours.pointer);
}

SimpleKnobRenderer::SimpleKnobRenderer()
    : renderer_(std::make_unique<wx::AggBitmapRenderer>())
{
}

SimpleKnobRenderer::~SimpleKnobRenderer() = default;

void SimpleKnobRenderer::attach(wx::Canvas& canvas, wxWindow* window)
{
    window_ = window;
    // The paint routine is the canvas's only layer. It is given as the overlay: the knob repaints
    // with Canvas::invalidate, which redraws the overlay layer only (a background layer alone would
    // keep showing the old position until the next resize).
    canvas.attach(window, {}, [this](wx::BitmapBuffer& buffer) { paint(buffer); });
    updateColours(window);
}

void SimpleKnobRenderer::updateColours(wxWindow*)
{
    colours_ = KnobColours();
}

void SimpleKnobRenderer::paint(wx::BitmapBuffer& buffer)
{
    const int w = buffer.width();
    const int h = buffer.height();
    // Null when the window is not a Knob; the face is then drawn at fraction 0 over the window's
    // plain background colour.
    auto* knob = dynamic_cast<wx::Knob*>(window_);
    if (w <= 0 || h <= 0 || !buffer.bitmap().IsOk())
        return;
    {
        // The inner scope ends the DC's hold on the bitmap before its pixels are opened directly
        // below; a bitmap should not be selected into a DC during raw access.
        wxMemoryDC dc(buffer.bitmap());
        if (knob) {
            knob->paintBackground(dc);
        } else {
            dc.SetBackground(wxBrush(window_ ? window_->GetBackgroundColour() : *wxWHITE));
            dc.Clear();
        }
    }
    wxNativePixelData data(buffer.bitmap());
    if (!data)
        return;
    static_assert(wxNativePixelFormat::SizePixel == 3, "the canvas buffers are 24-bit");
    constexpr bool rgbOrder = wxNativePixelFormat::RED == 0;
    wxNativePixelData::Iterator first(data);
    wx::AggBitmapRenderer& r = *renderer_;
    // The row stride comes from the pixel data and not from w * 3, because rows can be padded or
    // stored bottom-up, which makes the stride negative.
    if (!r.attach(
            first.m_ptr, w, h, data.GetRowStride(), rgbOrder ? wx::PixelLayout::Rgb : wx::PixelLayout::Bgr))
        return;
    drawKnobFace(r, w, h, knob ? knob->position() : 0.0, colours_);
    // Drops the pixel pointer, which is valid only while data exists, since renderer_ lives on
    // between paints.
    r.attach(nullptr, 0, 0, 0, wx::PixelLayout::Rgb);
}

} // namespace vork::gui::gfx
