// Software drawing into raw pixel rows with Anti-Grain Geometry: clear, fill and outline of
// rectangles, anti-aliased paths, and the drawing of an SVG path renderer. No GUI toolkit.
#pragma once

#include <agg_color_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>
#include <agg_trans_affine.h>

#include <cstdint>

namespace agg::svg {
class path_renderer;
}

namespace vork::gui::wx {

/// Byte order of the attached pixels.
enum class PixelLayout { Rgba, Bgra, Rgb, Bgr };

class AggBitmapRenderer
{
public:
    AggBitmapRenderer();
    ~AggBitmapRenderer();
    AggBitmapRenderer(const AggBitmapRenderer&) = delete;
    AggBitmapRenderer& operator=(const AggBitmapRenderer&) = delete;

    /// Binds to width x height pixels; `pixels` is the first row of the picture and the signed
    /// stride leads to the next one (negative for rows stored bottom-up).
    /// False and unattached when pixels is null.
    bool attach(void* pixels, int width, int height, int stride, PixelLayout layout);
    bool attached() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Writes the colour to every pixel (32-bit layouts; 24-bit layouts take red, green, blue).
    void clear(const agg::rgba8& colour);
    /// Writes the colour to [x, x + w) x [y, y + h), normalised and clipped.
    void fillRect(int x, int y, int w, int h, const agg::rgba8& colour);
    /// Writes a one-pixel frame along the normalised inclusive rectangle, clipped.
    void outlineRect(int x1, int y1, int x2, int y2, const agg::rgba8& colour);

    void setColour(const agg::rgba8& colour) { colour_ = colour; }
    /// Renders a vertex source with the non-zero rule in the current colour.
    template <class VertexSource> void drawPath(VertexSource& source, unsigned pathId = 0)
    {
        rasterizer_.reset();
        rasterizer_.filling_rule(agg::fill_non_zero);
        rasterizer_.add_path(source, pathId);
        renderScanlines();
    }

    /// Draws every path of `paths` through `matrix` with the opacity factor (0..1).
    void drawSvg(const agg::svg::path_renderer& paths, const agg::trans_affine& matrix, double opacity);

    // Clipped in double precision: coordinates far outside the buffer do not overflow.
    using Rasterizer = agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl>;

    Rasterizer& rasterizer() { return rasterizer_; }
    /// Renders what the rasteriser holds in the current colour.
    void renderScanlines();

private:
    void rows(int& x1, int& y1, int& x2, int& y2) const;
    void writeSpan(int x, int y, int len, const agg::rgba8& colour);

    void* pixels_ = nullptr;
    agg::rendering_buffer buffer_;
    PixelLayout layout_ = PixelLayout::Rgba;
    int width_ = 0;
    int height_ = 0;
    agg::rgba8 colour_ { 0, 0, 0, 255 };
    Rasterizer rasterizer_;
    agg::scanline_u8 scanline_;
};

/// Alpha of `colour` times opacity, clamped to 0..1, scaled to 0..255 and rounded half up.
agg::rgba8 withOpacity(const agg::rgba8& colour, double opacity);

/// The picture matrix that fits the frame (fx, fy, fw, fh) uniformly into (x, y, w, h), centred.
agg::trans_affine fitMatrix(double fx, double fy, double fw, double fh, double x, double y, double w, double h);

} // namespace vork::gui::wx

namespace vork {

/// Draws into 32-bit RGBA pixels (straight alpha, rows top-down, no padding): a fill, and pictures
/// resampled through an affine matrix. No GUI toolkit.
class AggRenderer
{
public:
    /// Binds to width x height pixels of 4 bytes each; they must outlive the renderer.
    AggRenderer(std::uint8_t* rgba, int width, int height);

    /// Every pixel becomes the colour.
    void clear(const agg::rgba8& colour);
    /// Draws a picture of straight-alpha RGBA pixels, mapped onto the target by matrix, blended
    /// with its alpha. Resampled with the Mitchell-Netravali filter (B = C = 1/3); target pixels
    /// the picture does not reach keep what they hold.
    void drawImage(const std::uint8_t* rgba, int width, int height, const agg::trans_affine& matrix);

private:
    std::uint8_t* pixels_;
    int width_;
    int height_;
};

} // namespace vork
