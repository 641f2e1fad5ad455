// Software renderer on raw pixel buffers: rectangles, opacity, fitting and fill rules.
#include "vork/svg/agg_renderer.h"
#include "vork/svg/svg_reader.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vork::gui::wx::AggBitmapRenderer;
using vork::gui::wx::PixelLayout;

struct Buffer
{
    int w, h;
    std::vector<std::uint8_t> px;
    Buffer(int width, int height)
        : w(width)
        , h(height)
        , px(std::size_t(width) * height * 4, 0)
    {
    }
    const std::uint8_t* at(int x, int y) const { return &px[(std::size_t(y) * w + x) * 4]; }
};

TEST(AggBitmapRenderer, AttachFailsOnNull)
{
    AggBitmapRenderer r;
    EXPECT_FALSE(r.attach(nullptr, 4, 4, 16, PixelLayout::Rgba));
    EXPECT_FALSE(r.attached());
    r.clear({ 1, 2, 3, 4 }); // nothing happens
}

TEST(AggBitmapRenderer, OutlineTouchesExactlyTheEdge)
{
    Buffer b(5, 4);
    AggBitmapRenderer r;
    ASSERT_TRUE(r.attach(b.px.data(), b.w, b.h, b.w * 4, PixelLayout::Rgba));
    r.outlineRect(0, 0, b.w - 1, b.h - 1, { 10, 20, 30, 40 });
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            bool edge = x == 0 || y == 0 || x == b.w - 1 || y == b.h - 1;
            EXPECT_EQ(b.at(x, y)[0], edge ? 10 : 0) << x << "," << y;
            EXPECT_EQ(b.at(x, y)[3], edge ? 40 : 0) << x << "," << y;
        }
}

// Inside a larger picture the frame covers its inclusive rectangle's edge pixels and nothing past
// any corner, whichever corners are given and for one-pixel-wide rectangles too.
TEST(AggBitmapRenderer, OutlineInsideAPictureStopsAtItsCorners)
{
    const struct
    {
        const char* name;
        int x1, y1, x2, y2;
    } cases[] = {
        { "square", 2, 1, 5, 4 },
        { "corners swapped", 5, 4, 2, 1 },
        { "wide", 1, 3, 6, 4 },
        { "one row", 1, 2, 6, 2 },
        { "one column", 3, 1, 3, 5 },
        { "one pixel", 4, 4, 4, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer b(8, 7);
        AggBitmapRenderer r;
        ASSERT_TRUE(r.attach(b.px.data(), b.w, b.h, b.w * 4, PixelLayout::Rgba));
        r.outlineRect(c.x1, c.y1, c.x2, c.y2, { 10, 20, 30, 40 });
        const int left = std::min(c.x1, c.x2), right = std::max(c.x1, c.x2);
        const int top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2);
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) {
                const bool inside = x >= left && x <= right && y >= top && y <= bottom;
                const bool edge = inside && (x == left || x == right || y == top || y == bottom);
                EXPECT_EQ(b.at(x, y)[0], edge ? 10 : 0) << x << "," << y;
                EXPECT_EQ(b.at(x, y)[3], edge ? 40 : 0) << x << "," << y;
            }
    }
}

TEST(AggBitmapRenderer, FillRectClipsAndWritesInLayoutOrder)
{
    Buffer b(4, 4);
    AggBitmapRenderer r;
    ASSERT_TRUE(r.attach(b.px.data(), b.w, b.h, b.w * 4, PixelLayout::Bgra));
    r.fillRect(2, -1, 10, 2, { 1, 2, 3, 4 }); // covers x 2..3, y 0
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            bool in = x >= 2 && y == 0;
            EXPECT_EQ(b.at(x, y)[0], in ? 3 : 0); // blue first
            EXPECT_EQ(b.at(x, y)[2], in ? 1 : 0);
        }
}

// Three-byte layouts: clear fills every pixel of every row, a rectangle only its own, in the layout's order.
TEST(AggBitmapRenderer, ThreeBytePixelsInLayoutOrder)
{
    for (const PixelLayout layout : { PixelLayout::Rgb, PixelLayout::Bgr }) {
        const bool bgr = layout == PixelLayout::Bgr;
        SCOPED_TRACE(bgr ? "bgr" : "rgb");
        const int w = 3, h = 2, stride = 12; // rows padded by three bytes
        std::vector<std::uint8_t> px(std::size_t(stride) * h, 0xEE);
        AggBitmapRenderer r;
        ASSERT_TRUE(r.attach(px.data(), w, h, stride, layout));
        r.clear({ 10, 20, 30, 255 });
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = &px[std::size_t(y) * stride + x * 3];
                EXPECT_EQ(p[0], bgr ? 30 : 10) << x << "," << y;
                EXPECT_EQ(p[1], 20);
                EXPECT_EQ(p[2], bgr ? 10 : 30);
            }
            for (int pad = w * 3; pad < stride; ++pad)
                EXPECT_EQ(px[std::size_t(y) * stride + pad], 0xEE) << "padding untouched";
        }
        r.fillRect(1, 1, 1, 1, { 1, 2, 3, 255 });
        const std::uint8_t* p = &px[std::size_t(stride) + 3];
        EXPECT_EQ(p[0], bgr ? 3 : 1);
        EXPECT_EQ(p[1], 2);
        EXPECT_EQ(p[2], bgr ? 1 : 3);
        EXPECT_EQ(px[std::size_t(stride) + 6], bgr ? 30 : 10) << "the next pixel kept its colour";
        EXPECT_EQ(px[0], bgr ? 30 : 10);
    }
}

TEST(AggBitmapRenderer, BottomUpStride)
{
    Buffer b(2, 2);
    AggBitmapRenderer r;
    // rows stored bottom-up: memory row 1 is picture row 0
    ASSERT_TRUE(r.attach(b.px.data() + 2 * 4, 2, 2, -2 * 4, PixelLayout::Rgba));
    r.fillRect(0, 0, 2, 1, { 9, 9, 9, 9 });
    EXPECT_EQ(b.at(0, 1)[0], 9);
    EXPECT_EQ(b.at(0, 0)[0], 0);
}

TEST(AggBitmapRenderer, OpacityTable)
{
    struct Case
    {
        const char* name;
        int alpha;
        double opacity;
        int expected;
    };
    const Case cases[] = {
        { "half alpha at full opacity", 128, 1.0, 128 },
        { "half alpha at half opacity", 128, 0.5, 64 },
        { "opaque at full opacity", 255, 1.0, 255 },
        { "product above one clamps to opaque", 200, 3.0, 255 },
        { "product at most one keeps the product", 200, 1.2, 240 },
        { "negative gives zero", 200, -1.0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vork::gui::wx::withOpacity(agg::rgba8(1, 2, 3, c.alpha), c.opacity).a, c.expected);
    }
}

TEST(AggBitmapRenderer, FitMatrixTable)
{
    struct Case
    {
        const char* name;
        double frame[4];
        double target[4];
        double scale, tx, ty;
    };
    const Case cases[] = {
        { "16 into 24 scales by 1.5", { 0, 0, 16, 16 }, { 0, 0, 24, 24 }, 1.5, 0, 0 },
        { "16 into 32x16 shifts 8", { 0, 0, 16, 16 }, { 0, 0, 32, 16 }, 1, 8, 0 },
        { "corner of an offset frame lands at the origin", { 2, 2, 12, 12 }, { 0, 0, 24, 24 }, 2, -4, -4 },
        { "24 into 48x32", { 0, 0, 24, 24 }, { 0, 0, 48, 32 }, 32.0 / 24, 8, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = vork::gui::wx::fitMatrix(c.frame[0], c.frame[1], c.frame[2], c.frame[3], c.target[0], c.target[1],
                                          c.target[2], c.target[3]);
        EXPECT_DOUBLE_EQ(m.sx, c.scale);
        EXPECT_DOUBLE_EQ(m.sy, c.scale);
        EXPECT_NEAR(m.tx, c.tx, 1e-12);
        EXPECT_NEAR(m.ty, c.ty, 1e-12);
    }
}

/// Draws a document into a w x h RGBA buffer at scale 1.
Buffer draw(const char* doc, int w, int h, double opacity = 1.0)
{
    agg::svg::path_renderer paths;
    agg::svg::parser p(paths);
    p.parse(doc);
    Buffer b(w, h);
    AggBitmapRenderer r;
    r.attach(b.px.data(), w, h, w * 4, PixelLayout::Rgba);
    r.drawSvg(paths, agg::trans_affine(), opacity);
    return b;
}

TEST(AggBitmapRenderer, FillRules)
{
    const char* evenOdd = "<svg><path fill-rule=\"evenodd\" fill=\"#0000ff\" d=\"M0,0 8,0 8,8 0,8 z M2,2 6,2 6,6 2,6 z\"/></svg>";
    const char* nonZero = "<svg><path fill=\"#0000ff\" d=\"M0,0 8,0 8,8 0,8 z M2,2 6,2 6,6 2,6 z\"/></svg>";
    Buffer a = draw(evenOdd, 8, 8);
    Buffer b = draw(nonZero, 8, 8);
    EXPECT_EQ(a.at(4, 4)[3], 0);
    EXPECT_EQ(a.at(1, 1)[2], 255);
    EXPECT_EQ(b.at(4, 4)[2], 255);
    EXPECT_EQ(b.at(4, 4)[3], 255);
}

TEST(AggBitmapRenderer, BlendIntoTransparentBlack)
{
    Buffer b = draw("<svg><rect width=\"4\" height=\"4\" fill=\"#ff0000\" fill-opacity=\"0.5\"/></svg>", 4, 4);
    // colour times alpha, alpha as given (128)
    EXPECT_EQ(b.at(1, 1)[3], 128);
    EXPECT_NEAR(b.at(1, 1)[0], 128, 1);
    Buffer c = draw("<svg><rect width=\"4\" height=\"4\" fill=\"#ff0000\"/></svg>", 4, 4, 0.5);
    EXPECT_EQ(c.at(1, 1)[3], 128);
}

TEST(AggBitmapRenderer, StrokeOverFill)
{
    Buffer b = draw("<svg><rect x=\"1\" y=\"1\" width=\"6\" height=\"6\" fill=\"#ff0000\" stroke=\"#00ff00\" "
                    "stroke-width=\"2\"/></svg>",
                    8, 8);
    EXPECT_EQ(b.at(1, 3)[1], 255); // on the stroke: green over red
    EXPECT_EQ(b.at(1, 3)[0], 0);
    EXPECT_EQ(b.at(4, 4)[0], 255); // inside: red
}

/// A blue stroke of the width along the path, with one more attribute, on a 40 x 40 picture.
Buffer drawStroke(int width, const std::string& attribute, const char* path)
{
    const std::string doc = "<svg><path fill=\"none\" stroke=\"#0000ff\" stroke-width=\"" + std::to_string(width)
        + "\" " + attribute + " d=\"" + path + "\"/></svg>";
    return draw(doc.c_str(), 40, 40);
}

// A thick stroke from (10,20) to (30,20), 10 wide: a butt cap ends at x 30, a square one reaches x 35
// all across, a round one reaches it only on the line's middle.
TEST(AggBitmapRenderer, LineCaps)
{
    const struct
    {
        const char* cap;
        int corner; // alpha at pixel (34,15), inside the square's corner only
        int middle; // at (33,19), inside the round cap too
    } cases[] = {
        { "butt", 0, 0 },
        { "square", 255, 255 },
        { "round", 0, 255 },
        { "bogus", 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cap);
        Buffer b = drawStroke(10, std::string("stroke-linecap=\"") + c.cap + "\"", "M10,20 L30,20");
        EXPECT_EQ(b.at(20, 20)[3], 255);
        EXPECT_EQ(b.at(34, 15)[3], c.corner);
        EXPECT_EQ(b.at(33, 19)[3], c.middle);
        EXPECT_EQ(b.at(36, 20)[3], 0);
    }
}

// A stroke 8 wide turning at (30,30): the outer corner is square for a miter, cut along x + y = 64 for
// a bevel and a quarter circle of radius 4 for a round join.
TEST(AggBitmapRenderer, LineJoins)
{
    const struct
    {
        const char* join;
        int corner; // alpha at pixel (33,33), inside the miter's corner only
        bool fullPastTheBevel; // pixel (32,31), inside the circle, cut by the bevel
    } cases[] = {
        { "miter", 255, true },
        { "round", 0, true },
        { "bevel", 0, false },
        { "bogus", 255, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.join);
        Buffer b = drawStroke(8, std::string("stroke-linejoin=\"") + c.join + "\"", "M10,30 L30,30 L30,10");
        EXPECT_EQ(b.at(20, 30)[3], 255);
        EXPECT_EQ(b.at(33, 33)[3], c.corner);
        EXPECT_EQ(b.at(32, 31)[3] == 255, c.fullPastTheBevel) << int(b.at(32, 31)[3]);
    }
}

TEST(AggBitmapRenderer, FarCoordinates)
{
    struct Case
    {
        const char* name;
        const char* doc;
        std::uint8_t red; // red at the centre
        std::uint8_t green; // green at the centre
    } cases[] = {
        // Ten million pixels times the rasteriser's 256 sub-pixels overflows an int.
        { "a rectangle reaching far outside the buffer",
            "<svg><rect x=\"-10000000\" y=\"-10000000\" width=\"20000000\" height=\"20000000\" fill=\"#ff0000\"/></svg>",
            255, 0 },
        // Flattening such a circle at pixel precision would take billions of points.
        { "a circle of absurd radius is left out, the rest is drawn",
            "<svg><rect width=\"8\" height=\"8\" fill=\"#00ff00\"/>"
            "<circle cx=\"4\" cy=\"4\" r=\"3e100\" fill=\"#ff0000\"/></svg>",
            0, 255 },
        { "a stroke of absurd width is left out, the fill is drawn",
            "<svg><rect x=\"1\" y=\"1\" width=\"6\" height=\"6\" fill=\"#00ff00\" stroke=\"#ff0000\" "
            "stroke-width=\"1e300\"/></svg>",
            0, 255 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer b = draw(c.doc, 8, 8);
        EXPECT_EQ(b.at(4, 4)[0], c.red);
        EXPECT_EQ(b.at(4, 4)[1], c.green);
        EXPECT_EQ(b.at(4, 4)[3], 255);
    }
}

// Pictures drawn through a matrix: the inside of an opaque picture takes its colour, target pixels
// it does not reach keep theirs, and only the picture's own width x height x 4 bytes are read (the
// picture here ends right before a page that must not be touched).
TEST(AggRenderer, DrawImagePlacesThePictureAndReadsOnlyItsPixels)
{
    const long page = sysconf(_SC_PAGESIZE);
    void* mapped = mmap(nullptr, std::size_t(page) * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* base = static_cast<std::uint8_t*>(mapped);
    ASSERT_EQ(mprotect(base + page, std::size_t(page), PROT_NONE), 0);
    const int pw = 6, ph = 6;
    std::uint8_t* picture = base + page - pw * ph * 4;
    for (int i = 0; i < pw * ph; ++i) {
        const std::uint8_t red[4] = { 255, 0, 0, 255 };
        std::memcpy(picture + 4 * i, red, 4);
    }
    struct Case
    {
        const char* name;
        agg::trans_affine matrix;
        int insideX, insideY; // well inside the picture
        int outsideX, outsideY; // beyond its edge
    };
    const Case cases[] = {
        { "where it is", agg::trans_affine(), 3, 3, 7, 7 },
        { "moved right", agg::trans_affine_translation(4, 0), 7, 2, 1, 2 },
        { "moved down", agg::trans_affine_translation(0, 5), 2, 8, 2, 1 },
        { "twice the size", agg::trans_affine_scaling(2), 8, 8, 13, 13 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer b(14, 14);
        vork::AggRenderer r(b.px.data(), b.w, b.h);
        r.clear(agg::rgba8(0, 0, 255, 255));
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x)
                ASSERT_EQ(std::vector<int>(b.at(x, y), b.at(x, y) + 4), (std::vector<int> { 0, 0, 255, 255 }));
        r.drawImage(picture, pw, ph, c.matrix);
        const std::uint8_t* in = b.at(c.insideX, c.insideY);
        EXPECT_NEAR(in[0], 255, 1);
        EXPECT_NEAR(in[1], 0, 1);
        EXPECT_NEAR(in[2], 0, 1);
        EXPECT_EQ(in[3], 255);
        EXPECT_EQ(std::vector<int>(b.at(c.outsideX, c.outsideY), b.at(c.outsideX, c.outsideY) + 4),
            (std::vector<int> { 0, 0, 255, 255 }));
    }
    munmap(mapped, std::size_t(page) * 2);
}

// Without a target, a picture or a size on either side nothing is drawn and no byte is touched.
TEST(AggRenderer, DrawImageWithoutTargetOrPictureDrawsNothing)
{
    const std::uint8_t picture[4 * 4] = {
        255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255 };
    struct Case
    {
        const char* name;
        bool target; // false: the renderer has no pixels
        int tw, th; // the target's size as the renderer is told
        bool source; // false: no picture
        int pw, ph;
    };
    const Case cases[] = {
        { "no target pixels", false, 4, 4, true, 2, 2 },
        { "no target pixels and no size", false, 0, 0, true, 2, 2 },
        { "target of no width", true, 0, 4, true, 2, 2 },
        { "target of no height", true, 4, 0, true, 2, 2 },
        { "no picture", true, 4, 4, false, 2, 2 },
        { "picture of no width", true, 4, 4, true, 0, 2 },
        { "picture of no height", true, 4, 4, true, 2, 0 },
        { "picture of negative width", true, 4, 4, true, -2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer b(4, 4);
        std::fill(b.px.begin(), b.px.end(), std::uint8_t(7));
        vork::AggRenderer r(c.target ? b.px.data() : nullptr, c.tw, c.th);
        r.drawImage(c.source ? picture : nullptr, c.pw, c.ph, agg::trans_affine());
        EXPECT_TRUE(std::all_of(b.px.begin(), b.px.end(), [](std::uint8_t v) { return v == 7; }));
    }
    // the same picture with both sides sized is drawn
    Buffer b(4, 4);
    vork::AggRenderer r(b.px.data(), b.w, b.h);
    r.drawImage(picture, 2, 2, agg::trans_affine());
    EXPECT_GT(b.at(0, 0)[0], 200);
    EXPECT_GT(b.at(0, 0)[3], 200);
}

} // namespace
