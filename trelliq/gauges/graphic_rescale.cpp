// Rescaled graphics: their stored settings and the resampled drawing.
#include "trelliq/gauges/graphic_rescale.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "setupvocab/vocabulary.h"
#include "vork/svg/agg_renderer.h"

// Moves a rescaled graphic's settings between a setup item and memory, and draws a source picture
// with them into a new picture. read and write cover the same ten value ids, so a setting added to
// one belongs in the other too. render widens the source to four bytes a pixel, takes the scale
// from factors, draws through one affine matrix and splits the result into the separate colour and
// alpha planes of wxImage.
GraphicRescaleSettings GraphicRescaleSettings::read(ValueInterface& item)
{
    GraphicRescaleSettings s;
    s.autoSize = item.getValueT<std::uint8_t>(VID_AUTO, s.autoSize) != 0;
    s.keepShape = item.getValueT<std::uint8_t>(VID_SHAPE, s.keepShape) != 0;
    s.scaleX = item.getValueT<double>(VID_SIZEXPCNT, s.scaleX);
    s.scaleY = item.getValueT<double>(VID_SIZEYPCNT, s.scaleY);
    s.offsetX = item.getValueT<double>(VID_POSXPCNT, s.offsetX);
    s.offsetY = item.getValueT<double>(VID_POSYPCNT, s.offsetY);
    s.background = item.getValueT<std::uint32_t>(VID_BK_RGB, 0);
    s.transparent = item.getValueT<std::uint8_t>(VID_TRANSPARENT, s.transparent) != 0;
    s.width = item.getValueT<std::uint16_t>(VID_SIZEX, s.width);
    s.height = item.getValueT<std::uint16_t>(VID_SIZEY, s.height);
    return s;
}

void GraphicRescaleSettings::write(ValueInterface& item) const
{
    item.insertValueT<std::uint8_t>(VID_AUTO, autoSize ? 1 : 0);
    item.insertValueT<std::uint8_t>(VID_SHAPE, keepShape ? 1 : 0);
    item.insertValueT<double>(VID_SIZEXPCNT, scaleX);
    item.insertValueT<double>(VID_SIZEYPCNT, scaleY);
    item.insertValueT<double>(VID_POSXPCNT, offsetX);
    item.insertValueT<double>(VID_POSYPCNT, offsetY);
    item.insertValueT<std::uint32_t>(VID_BK_RGB, background);
    item.insertValueT<std::uint8_t>(VID_TRANSPARENT, transparent ? 1 : 0);
    item.insertValueT<std::uint16_t>(VID_SIZEX, width);
    item.insertValueT<std::uint16_t>(VID_SIZEY, height);
}

// With autoSize the stored scaleX and scaleY are ignored. A 400 x 200 source and a 100 x 100
// target give 0.25 and 0.5; keepShape takes the smaller for both, so the picture fills 100 x 50
// and nothing is cut off.
std::pair<double, double> GraphicRescaleSettings::factors(int sourceWidth, int sourceHeight) const
{
    double sx = scaleX;
    double sy = scaleY;
    if (autoSize) {
        // An empty source side gives factor 0 instead of a division by zero.
        sx = sourceWidth > 0 ? double(width) / sourceWidth : 0.0;
        sy = sourceHeight > 0 ? double(height) / sourceHeight : 0.0;
        if (keepShape)
            sx = sy = std::min(sx, sy);
    } else if (keepShape) {
        // With fixed factors scaleX rules and scaleY has no effect.
        sy = sx;
    }
    return { sx, sy };
}

wxImage GraphicRescaleSettings::render(const wxImage& source) const
{
    if (!source.IsOk() || width == 0 || height == 0)
        return wxImage();
    const int sw = source.GetWidth();
    const int sh = source.GetHeight();
    // The cast comes before the multiplication so that the product is formed in size_t and not in
    // int.
    std::vector<std::uint8_t> from(static_cast<std::size_t>(sw) * sh * 4);
    const unsigned char* rgb = source.GetData();
    const unsigned char* alpha = source.HasAlpha() ? source.GetAlpha() : nullptr;
    for (std::size_t i = 0, n = static_cast<std::size_t>(sw) * sh; i < n; ++i) {
        std::memcpy(&from[4 * i], rgb + 3 * i, 3);
        from[4 * i + 3] = alpha ? alpha[i] : 255;
    }
    std::vector<std::uint8_t> target(static_cast<std::size_t>(width) * height * 4);
    vork::AggRenderer renderer(target.data(), width, height);
    // The lowest byte is red and the highest alpha: 0x80FF0000 is blue at alpha 128. The
    // transparent flag replaces only the alpha.
    const auto alphaOf = transparent ? 0 : static_cast<std::uint8_t>(background >> 24);
    renderer.clear(agg::rgba8(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF, alphaOf));
    const auto [sx, sy] = factors(sw, sh);
    // Scaling comes first, so the offsets are in target pixels and are not scaled themselves.
    agg::trans_affine matrix = agg::trans_affine_scaling(sx, sy);
    matrix *= agg::trans_affine_translation(offsetX, offsetY);
    renderer.drawImage(from.data(), sw, sh, matrix);

    // The new picture need not be cleared, since the loop below writes every colour and alpha
    // byte.
    wxImage out(width, height, false);
    out.InitAlpha();
    unsigned char* outRgb = out.GetData();
    unsigned char* outAlpha = out.GetAlpha();
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
        std::memcpy(outRgb + 3 * i, &target[4 * i], 3);
        outAlpha[i] = target[4 * i + 3];
    }
    return out;
}
