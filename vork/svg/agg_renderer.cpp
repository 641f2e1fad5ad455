// Pixel operations of the software renderer and the SVG drawing pipeline.
#include "vork/svg/agg_renderer.h"

#include "vork/svg/svg_reader.h"

#include <agg_conv_curve.h>
#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>
#include <agg_image_accessors.h>
#include <agg_image_filters.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgb.h>
#include <agg_pixfmt_rgba.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_span_allocator.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>

#include <algorithm>
#include <vector>
#include <cmath>

namespace vork::gui::wx {

// Draws rectangles, SVG paths and resampled pictures into pixel memory supplied by the caller.
// AggBitmapRenderer needs a successful attach first; its rectangles overwrite pixels directly,
// while drawSvg loads each path into the shared rasterizer_ and colour_, which renderScanlines
// then blends in the attached pixel layout. AggRenderer stands apart from it and works on tightly
// packed RGBA rows with straight alpha, which drawImage premultiplies for the time of the drawing.
AggBitmapRenderer::AggBitmapRenderer()
{
    rasterizer_.clip_box(0, 0, -1, -1);
}

AggBitmapRenderer::~AggBitmapRenderer() = default;

bool AggBitmapRenderer::attach(void* pixels, int width, int height, int stride, PixelLayout layout)
{
    // A refused call returns before any field changes, so an earlier attachment stays in force.
    if (!pixels || width <= 0 || height <= 0)
        return false;
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    layout_ = layout;
    // the rendering buffer wants the lowest address of the rows
    auto* lowest = static_cast<agg::int8u*>(pixels);
    // With a negative stride, pixels points at the top row, which has the highest address. For
    // height 3 and stride -40 the lowest row starts 80 bytes earlier; the rendering buffer then
    // works its way back, so that row 0 is again the one at pixels.
    if (stride < 0)
        lowest += std::ptrdiff_t(stride) * (height - 1);
    buffer_.attach(lowest, width, height, stride);
    rasterizer_.clip_box(0, 0, width, height);
    return true;
}

// Writes len pixels without blending and without checking bounds, so callers must clip x, y and
// len first. The three-byte layouts have no place for alpha and drop it.
void AggBitmapRenderer::writeSpan(int x, int y, int len, const agg::rgba8& c)
{
    agg::int8u* p = buffer_.row_ptr(y);
    switch (layout_) {
    case PixelLayout::Rgba:
    case PixelLayout::Bgra:
        for (p += x * 4; len-- > 0; p += 4) {
            bool bgr = layout_ == PixelLayout::Bgra;
            p[0] = bgr ? c.b : c.r;
            p[1] = c.g;
            p[2] = bgr ? c.r : c.b;
            p[3] = c.a;
        }
        break;
    case PixelLayout::Rgb:
    case PixelLayout::Bgr:
        for (p += x * 3; len-- > 0; p += 3) {
            bool bgr = layout_ == PixelLayout::Bgr;
            p[0] = bgr ? c.b : c.r;
            p[1] = c.g;
            p[2] = bgr ? c.r : c.b;
        }
        break;
    }
}

void AggBitmapRenderer::clear(const agg::rgba8& colour)
{
    if (!attached())
        return;
    for (int y = 0; y < height_; ++y)
        writeSpan(0, y, width_, colour);
}

void AggBitmapRenderer::fillRect(int x, int y, int w, int h, const agg::rgba8& colour)
{
    if (!attached())
        return;
    // A negative size extends to the left or upwards: x 10 with w -4 becomes x 6 with w 4,
    // covering columns 6 to 9.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    // Clips to the picture with exclusive right and lower edges. For x -3 and w 5 this gives x1 0
    // and x2 2, so two columns are written; a rectangle wholly outside leaves an empty range.
    int x1 = std::max(x, 0), y1 = std::max(y, 0);
    int x2 = std::min(x + w, width_), y2 = std::min(y + h, height_);
    for (int row = y1; row < y2; ++row)
        if (x2 > x1)
            writeSpan(x1, row, x2 - x1, colour);
}

void AggBitmapRenderer::outlineRect(int x1, int y1, int x2, int y2, const agg::rgba8& colour)
{
    if (!attached())
        return;
    // Both corners belong to the outline, hence the + 1 in the sizes below: x1 2 and x2 5 give
    // sides 4 pixels wide. Without the swap a reversed pair would give a wrong length. The corner
    // pixels are written twice, which is harmless because fillRect does not blend.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    fillRect(x1, y1, x2 - x1 + 1, 1, colour);
    fillRect(x1, y2, x2 - x1 + 1, 1, colour);
    fillRect(x1, y1, 1, y2 - y1 + 1, colour);
    fillRect(x2, y1, 1, y2 - y1 + 1, colour);
}

namespace {
// AGG fixes the channel order at compile time, so the layout chosen at run time selects one
// instance of this template.
template <class PixFmt>
void renderWith(agg::rendering_buffer& buffer, AggBitmapRenderer::Rasterizer& ras, agg::scanline_u8& sl,
                const agg::rgba8& colour)
{
    PixFmt pixf(buffer);
    agg::renderer_base<PixFmt> base(pixf);
    agg::render_scanlines_aa_solid(ras, sl, base, colour);
}
} // namespace

// Draws whatever rasterizer_ holds in colour_, so both must be set up beforehand.
void AggBitmapRenderer::renderScanlines()
{
    if (!attached())
        return;
    switch (layout_) {
    case PixelLayout::Rgba:
        renderWith<agg::pixfmt_rgba32>(buffer_, rasterizer_, scanline_, colour_);
        break;
    case PixelLayout::Bgra:
        renderWith<agg::pixfmt_bgra32>(buffer_, rasterizer_, scanline_, colour_);
        break;
    case PixelLayout::Rgb:
        renderWith<agg::pixfmt_rgb24>(buffer_, rasterizer_, scanline_, colour_);
        break;
    case PixelLayout::Bgr:
        renderWith<agg::pixfmt_bgr24>(buffer_, rasterizer_, scanline_, colour_);
        break;
    }
}

agg::rgba8 withOpacity(const agg::rgba8& colour, double opacity)
{
    // Scales only alpha and rounds to nearest: alpha 200 at opacity 0.5 gives 100. The clamp keeps
    // an opacity above 1 from overflowing the byte, so alpha 200 at opacity 2 gives 255.
    double a = colour.a / 255.0 * opacity;
    a = std::clamp(a, 0.0, 1.0);
    agg::rgba8 out = colour;
    out.a = static_cast<agg::int8u>(std::floor(a * 255.0 + 0.5));
    return out;
}

agg::trans_affine fitMatrix(double fx, double fy, double fw, double fh, double x, double y, double w, double h)
{
    // The smaller ratio keeps the proportions and fits the whole source, which is then centred. A
    // 100 by 50 source at the origin in a 200 by 200 target gets s = min(2, 4) = 2 and offsets 0
    // and 50, so it covers y 50 to 150. fw and fh must not be zero.
    double s = std::min(w / fw, h / fh);
    return agg::trans_affine(s, 0.0, 0.0, s, x + w / 2 - s * fw / 2 - fx * s, y + h / 2 - s * fh / 2 - fy * s);
}

namespace {

// Device coordinates beyond this are not drawn: curve flattening and stroke joins would need
// billions of points there, and the arithmetic overflows long before.
constexpr double kDeviceLimit = 1e8;

// Tests the stored points before curves are flattened. Control points are included, and a Bezier
// curve stays within the hull of its control points, so the curve itself needs no test.
bool withinDeviceLimit(agg::path_storage& storage, unsigned pathId, agg::trans_affine matrix)
{
    agg::conv_transform<agg::path_storage> device(storage, matrix);
    device.rewind(pathId);
    double x = 0.0;
    double y = 0.0;
    for (unsigned cmd = device.vertex(&x, &y); !agg::is_stop(cmd); cmd = device.vertex(&x, &y)) {
        if (!agg::is_vertex(cmd))
            continue;
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // rejected too.
        if (!(std::fabs(x) <= kDeviceLimit) || !(std::fabs(y) <= kDeviceLimit))
            return false;
    }
    return true;
}

} // namespace

void AggBitmapRenderer::drawSvg(const agg::svg::path_renderer& paths, const agg::trans_affine& matrix, double opacity)
{
    if (!attached())
        return;
    // The converters read the store only.
    auto& storage = const_cast<agg::path_storage&>(paths.storage());
    // The converters form a chain that computes points on demand: store, curve flattening,
    // optional stroke, transform. The stroke is built in the path's own coordinates and
    // transformed afterwards, so its width scales and skews with the matrix. Both transforms refer
    // to work, so changing it in the loop is enough to update them.
    agg::conv_curve<agg::path_storage> curved(storage);
    agg::conv_stroke<agg::conv_curve<agg::path_storage>> stroked(curved);
    agg::trans_affine work;
    agg::conv_transform<agg::conv_curve<agg::path_storage>> curvedTrans(curved, work);
    agg::conv_transform<agg::conv_stroke<agg::conv_curve<agg::path_storage>>> strokedTrans(stroked, work);

    for (const agg::svg::path_attributes& attr : paths.attributes()) {
        // The path's own transform applies first and the caller's matrix second; swapping them
        // would move and scale paths wrongly.
        work = attr.transform;
        work *= matrix;
        double scale = work.scale();
        // Skips this path only; the remaining ones are still drawn.
        if (!withinDeviceLimit(storage, attr.index, work))
            continue;
        // Flattening happens before the transform, so it has to know the final scale, or enlarged
        // curves would show straight segments.
        curved.approximation_scale(scale);
        // Undoes the 0.2 that a previous path's stroke may have set.
        curved.angle_tolerance(0.0);
        // The fill comes before the stroke so that the stroke lies on top of it.
        if (attr.fill_flag) {
            rasterizer_.reset();
            rasterizer_.filling_rule(attr.even_odd_flag ? agg::fill_even_odd : agg::fill_non_zero);
            rasterizer_.add_path(curvedTrans, attr.index);
            colour_ = withOpacity(attr.fill_color, opacity);
            renderScanlines();
        }
        // A wide stroke can reach far beyond points that passed the earlier test, so its scaled
        // width gets the same limit.
        if (attr.stroke_flag && std::fabs(attr.stroke_width * scale) <= kDeviceLimit) {
            stroked.width(attr.stroke_width);
            stroked.line_join(static_cast<agg::line_join_e>(attr.line_join));
            stroked.line_cap(static_cast<agg::line_cap_e>(attr.line_cap));
            stroked.miter_limit(attr.miter_limit);
            stroked.inner_join(agg::inner_round);
            stroked.approximation_scale(scale);
            // On strokes wider than one device pixel the outer edge shows the bends of a curve
            // more, so flattening also limits the angle between segments. Width 3 at scale 0.5 is
            // 1.5 pixels and takes this branch.
            if (attr.stroke_width * scale > 1.0)
                curved.angle_tolerance(0.2);
            rasterizer_.reset();
            // A stroke's outline can overlap itself, and the even-odd rule would leave holes
            // there, whatever rule the fill used.
            rasterizer_.filling_rule(agg::fill_non_zero);
            rasterizer_.add_path(strokedTrans, attr.index);
            colour_ = withOpacity(attr.stroke_color, opacity);
            renderScanlines();
        }
    }
}

} // namespace vork::gui::wx

namespace vork {

AggRenderer::AggRenderer(std::uint8_t* rgba, int width, int height)
    : pixels_(rgba)
    , width_(width)
    , height_(height)
{
}

void AggRenderer::clear(const agg::rgba8& colour)
{
    // Runs over the pixels as one block, which relies on rows having no padding. The cast makes
    // the product a size_t calculation.
    for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * height_; i < n; ++i) {
        pixels_[4 * i] = colour.r;
        pixels_[4 * i + 1] = colour.g;
        pixels_[4 * i + 2] = colour.b;
        pixels_[4 * i + 3] = colour.a;
    }
}

// The filters work on premultiplied colours: both pictures are premultiplied for the drawing and
// the target is taken back to straight alpha afterwards.
void AggRenderer::drawImage(const std::uint8_t* rgba, int width, int height, const agg::trans_affine& matrix)
{
    if (!pixels_ || width_ <= 0 || height_ <= 0 || !rgba || width <= 0 || height <= 0)
        return;
    using PixelFormat = agg::pixfmt_rgba32_pre;
    // A copy, because premultiplying works in place and the caller's picture is const.
    std::vector<std::uint8_t> source(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    agg::rendering_buffer sourceBuffer(source.data(), width, height, width * 4);
    PixelFormat sourcePixels(sourceBuffer);
    sourcePixels.premultiply();
    agg::rendering_buffer targetBuffer(pixels_, width_, height_, width_ * 4);
    PixelFormat targetPixels(targetBuffer);
    // Converts the whole target, not just the area under the picture. The demultiply at the end
    // must always follow, so no return may be added in between.
    targetPixels.premultiply();

    agg::trans_affine inverse = matrix;
    // The generator goes through target pixels and asks where each one lies in the source, which
    // needs the reverse mapping. The matrix must therefore be invertible.
    inverse.invert();
    using Interpolator = agg::span_interpolator_linear<>;
    Interpolator interpolator(inverse);
    using Accessor = agg::image_accessor_clip<PixelFormat>;
    // Samples outside the source count as transparent, so the filter fades at the picture's edges
    // instead of reading beyond the buffer.
    Accessor accessor(sourcePixels, agg::rgba8(0, 0, 0, 0));
    agg::image_filter_lut filter;
    // The final argument normalises the weights, so that filtering does not change the overall
    // brightness.
    filter.calculate(agg::image_filter_mitchell(1.0 / 3.0, 1.0 / 3.0), true);
    agg::span_image_resample_rgba_affine<Accessor> generator(accessor, interpolator, filter);
    agg::span_allocator<agg::rgba8> allocator;

    agg::path_storage outline;
    // The source's corners, carried through the forward matrix, form the polygon to be filled; it
    // limits drawing to the picture's area and gives rotated edges anti-aliasing.
    double x[4] = { 0, double(width), double(width), 0 };
    double y[4] = { 0, 0, double(height), double(height) };
    for (int i = 0; i < 4; ++i)
        matrix.transform(&x[i], &y[i]);
    outline.move_to(x[0], y[0]);
    for (int i = 1; i < 4; ++i)
        outline.line_to(x[i], y[i]);
    outline.close_polygon();

    agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl> rasterizer;
    rasterizer.clip_box(0, 0, width_, height_);
    rasterizer.add_path(outline);
    agg::scanline_u8 scanline;
    agg::renderer_base<PixelFormat> base(targetPixels);
    agg::render_scanlines_aa(rasterizer, scanline, base, allocator, generator);
    targetPixels.demultiply();
}

} // namespace vork
