// Fuzz target: any bytes as an SVG document, then the picture drawn into a small pixel buffer.
#include "vork/svg/agg_renderer.h"
#include "vork/svg/svg_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Parses the input, keeps the paths stored before the parser stopped or threw, and draws them
// scaled into 16x16 RGBA pixels.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    agg::svg::path_renderer paths;
    agg::svg::parser reader(paths);
    try {
        reader.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const agg::svg::exception&) {
    }
    double x1, y1, x2, y2;
    paths.bounding_rect(x1, y1, x2, y2);
    // Each comparison is negated so that NaN bounds are refused too; a picture without points
    // comes back as 1, 1, 0, 0.
    if (paths.storage().total_vertices() > 2000 || !(x2 > x1) || !(y2 > y1))
        return 0;
    std::vector<std::uint8_t> pixels(16 * 16 * 4);
    vork::gui::wx::AggBitmapRenderer r;
    r.attach(pixels.data(), 16, 16, 16 * 4, vork::gui::wx::PixelLayout::Rgba);
    r.drawSvg(paths, vork::gui::wx::fitMatrix(x1, y1, x2 - x1, y2 - y1, 0, 0, 16, 16), 1.0);
    return 0;
}
