// The device-context renderers drawing into memory bitmaps: pixel facts of each operation and golden
// images of what they draw.
#include "trelliq/gauges/gauge_renderer_gdi.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcmirror.h>
#include <wx/image.h>

#include <cstring>

#include "trelliq/gauges/font_manager_wx.h"
#include "vork/base/exception.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using vork::gui::wx::testing::compareGolden;

// The alpha of 255 matters even in a 24-bit bitmap: pixel() reports 255 for it, and a colour that
// differed there would never compare equal to what was read back.
constexpr GaugeColour black { 0, 0, 0, 255 };
constexpr GaugeColour white { 255, 255, 255, 255 };
constexpr GaugeColour red { 255, 0, 0, 255 };
constexpr GaugeColour green { 0, 200, 0, 255 };
constexpr GaugeColour blue { 0, 0, 255, 255 };
// Passed as a brush, this leaves the background standing, as the ellipse test shows.
constexpr GaugeColour none { 0, 0, 0, 0 };

// The image's own alpha is not consulted; 255 is filled in so that the result can be compared with
// the constants above. The coordinates must lie inside the image.
GaugeColour pixel(const wxImage& image, int x, int y)
{
    return { image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y), 255 };
}

// GoogleTest builds a new fixture for each test, so an origin, clip, font or raster operation left
// set on the renderer does not reach the next test.
class Renderer : public ::testing::Test
{
protected:
    /// A bitmap of the size cleared to the colour, the renderer drawing into it.
    wxBitmap begin(int width, int height, const GaugeColour& background = black)
    {
        wxBitmap bitmap(width, height, 24);
        renderer.beginDrawUnclipped(bitmap);
        // clear() takes its colour from the current brush, so the brush has to be set first.
        renderer.setBrush(background);
        renderer.clear();
        // The clearing is a complete draw of its own. A test must call beginDraw or
        // beginDrawUnclipped on the returned bitmap before it draws.
        renderer.endDraw();
        return bitmap;
    }
    wxImage finish(wxBitmap& bitmap)
    {
        // Drawing has to end before the conversion, because a bitmap still selected into a device
        // context cannot be read reliably. A test that calls finish() therefore does not call
        // endDraw() itself.
        renderer.endDraw();
        return bitmap.ConvertToImage();
    }

    // Declared before the renderer, which is constructed from it: members are built in this order
    // and destroyed in reverse, so the font manager outlives its user.
    FontManagerWx fonts { FontManagerWx::ClearTypeAll };
    GaugeRendererGdi renderer { fonts };
};

TEST_F(Renderer, LinePaintsBothEnds)
{
    wxBitmap bitmap = begin(16, 4);
    renderer.beginDrawUnclipped(bitmap);
    renderer.setPen(white, 1.0);
    // Both ends count, so 0 to 10 covers eleven pixels and x = 11 is the first to stay black.
    renderer.drawLine({ 0, 0 }, { 10, 0 });
    // Drawn upwards, so that the end point is the one with the smaller coordinate.
    renderer.drawLine({ 2, 3 }, { 2, 1 });
    const wxImage image = finish(bitmap);
    for (int x = 0; x <= 10; ++x)
        EXPECT_EQ(pixel(image, x, 0), white) << x;
    EXPECT_EQ(pixel(image, 11, 0), black);
    // Starts at 1 because row 0 belongs to the first line.
    for (int y = 1; y <= 3; ++y)
        EXPECT_EQ(pixel(image, 2, y), white) << y;
    EXPECT_EQ(compareGolden(image, "renderer_line.png"), "");
}

TEST_F(Renderer, ALineIsAsThickAsItsPen)
{
    for (int width : { 1, 2, 3 }) {
        SCOPED_TRACE(testing::Message() << "pen " << width);
        wxBitmap bitmap = begin(20, 20);
        renderer.beginDrawUnclipped(bitmap);
        renderer.setPen(white, width);
        renderer.drawLine({ 2, 10 }, { 17, 10 });
        // Two points make a single vertical segment, which puts the polyline through the same
        // thickness check as drawLine.
        GaugePoint corner[] = { { 10, 2 }, { 10, 8 } };
        renderer.drawPolyline(corner, 2);
        const wxImage image = finish(bitmap);
        // Column 6 crosses only the horizontal line and row 5 only the vertical one. Counting
        // white pixels leaves open on which side of the centre a two-pixel pen puts its extra
        // pixel.
        int across = 0;
        int beside = 0;
        for (int y = 0; y < 20; ++y)
            across += pixel(image, 6, y) == white;
        for (int x = 0; x < 20; ++x)
            beside += pixel(image, x, 5) == white;
        EXPECT_EQ(across, width) << "the line";
        EXPECT_EQ(beside, width) << "the polyline";
    }
}

TEST_F(Renderer, OriginMovesPointsButNotTheClip)
{
    wxBitmap bitmap = begin(140, 80);
    renderer.beginDrawUnclipped(bitmap);
    renderer.origin = { 100, 50 };
    renderer.setPen(none, 0.0);
    renderer.setBrush(white);
    // With the origin at (100, 50) this covers device pixels (100, 50) to (109, 59). It is painted
    // before the clip is set, which would otherwise exclude it.
    renderer.fillRect({ 0, 0, 10, 10 });
    // The clip is in device coordinates: it is stored as given, without the origin being added.
    renderer.setClip({ 0, 0, 10, 10 });
    EXPECT_EQ(renderer.clipRect, (GaugeRect { 0, 0, 10, 10 }));
    renderer.setBrush(green);
    renderer.fillRect({ -100, -50, 30, 30 }); // device (0, 0) to (29, 29), clipped to (0, 0) to (9, 9)
    renderer.fillRect({ 0, 0, 10, 10 }); // device (100, 50): outside the clip
    const wxImage image = finish(bitmap);
    // Still white and not green, so the last fill was held back by the clip.
    EXPECT_EQ(pixel(image, 100, 50), white);
    EXPECT_EQ(pixel(image, 109, 59), white);
    EXPECT_EQ(pixel(image, 110, 59), black);
    EXPECT_EQ(pixel(image, 109, 60), black);
    EXPECT_EQ(pixel(image, 99, 50), black);
    EXPECT_EQ(pixel(image, 0, 0), green);
    EXPECT_EQ(pixel(image, 9, 9), green);
    EXPECT_EQ(pixel(image, 10, 9), black);
    EXPECT_EQ(pixel(image, 9, 10), black);
    EXPECT_EQ(compareGolden(image, "renderer_origin_clip.png"), "");
}

TEST_F(Renderer, PenWidthZeroDrawsNoOutline)
{
    wxBitmap bitmap = begin(60, 30);
    renderer.beginDrawUnclipped(bitmap);
    renderer.setBrush(blue);
    // The colour is opaque, so it is the zero width alone that suppresses the outline.
    renderer.setPen(red, 0.0);
    renderer.fillDrawRect({ 4, 4, 20, 20 });
    // The fraction is dropped: 2.7 draws as two pixels.
    renderer.setPen(red, 2.7);
    renderer.fillDrawRect({ 34, 4, 20, 20 });
    const wxImage image = finish(bitmap);
    // no outline: the fill reaches the rectangle's edge
    EXPECT_EQ(pixel(image, 4, 14), blue);
    EXPECT_EQ(pixel(image, 3, 14), black);
    // a two-pixel outline at each side, the fill inside
    int outline = 0;
    // Starting at 30 skips the first rectangle, which ends at x = 23. Row 14 crosses the left and
    // right sides, two pixels each, which gives the 4 expected below.
    for (int x = 30; x < 60; ++x)
        outline += pixel(image, x, 14) == red;
    EXPECT_EQ(outline, 4);
    EXPECT_EQ(pixel(image, 44, 14), blue);
    EXPECT_EQ(compareGolden(image, "renderer_pen_width.png"), "");
}

TEST_F(Renderer, AFillTakesNoPenAndAnOutlineNoBrush)
{
    // both a pen and a brush are set: each operation uses only its own
    wxBitmap bitmap = begin(40, 20);
    renderer.beginDrawUnclipped(bitmap);
    renderer.setBrush(blue);
    renderer.setPen(red, 1.0);
    renderer.fillRect({ 2, 2, 10, 10 });
    renderer.drawRect({ 20, 2, 10, 10 });
    const wxImage image = finish(bitmap);
    // Ten pixels from 2 end at 11, so three of these are corners, where an outline would show red.
    // The list's element type is deduced from the first entry, which is why only that one names
    // std::pair.
    for (const auto& [x, y] : { std::pair { 2, 2 }, { 11, 11 }, { 2, 11 }, { 6, 6 } }) {
        SCOPED_TRACE(testing::Message() << "fill at " << x << ", " << y);
        EXPECT_EQ(pixel(image, x, y), blue);
    }
    EXPECT_EQ(pixel(image, 12, 6), black);
    EXPECT_EQ(pixel(image, 20, 6), red);
    EXPECT_EQ(pixel(image, 25, 2), red);
    EXPECT_EQ(pixel(image, 25, 6), black) << "an outline is not filled";
}

TEST_F(Renderer, TransparentBrushDrawsOnlyTheOutline)
{
    wxBitmap bitmap = begin(30, 30);
    renderer.beginDrawUnclipped(bitmap);
    renderer.setPen(white, 1.0);
    renderer.setBrush(none);
    renderer.fillDrawEllipse({ 2, 2, 26, 26 });
    const wxImage image = finish(bitmap);
    // The centre keeps the cleared background, while row 2, the top of the bounding box, carries
    // the pen.
    EXPECT_EQ(pixel(image, 15, 15), black);
    EXPECT_EQ(pixel(image, 15, 2), white);
    EXPECT_EQ(compareGolden(image, "renderer_ellipse_outline.png"), "");
}

TEST_F(Renderer, GradientDirections)
{
    // Each direction gets a freshly cleared bitmap, so no strip can show pixels of the one before
    // it.
    auto strip = [&](GradientDirection direction) {
        wxBitmap bitmap = begin(40, 20);
        renderer.beginDrawUnclipped(bitmap);
        renderer.setPen(white, 1.0);
        renderer.gradientFill({ 0, 0, 40, 20 }, red, blue, direction);
        return finish(bitmap);
    };
    const wxImage right = strip(GradientRight);
    // A direction value of 7 is expected to draw the same bytes as GradientRight.
    const wxImage seven = strip(static_cast<GradientDirection>(7));
    // An ASSERT, since memcmp would read past the smaller buffer if the sizes differed. wxImage
    // holds three bytes a pixel without padding, hence 40 * 20 * 3.
    ASSERT_EQ(right.GetSize(), seven.GetSize());
    EXPECT_EQ(0, std::memcmp(right.GetData(), seven.GetData(), static_cast<std::size_t>(40 * 20 * 3)));
    // The bounds leave room for rounding at the ends: over 40 columns one step is about 6 levels,
    // over 20 rows about 13, so the vertical strips get the looser 200.
    EXPECT_GT(pixel(right, 0, 10).red, 240);
    EXPECT_GT(pixel(right, 39, 10).blue, 240);
    const wxImage left = strip(GradientLeft);
    EXPECT_GT(pixel(left, 0, 10).blue, 240);
    const wxImage up = strip(GradientUp);
    // The direction names the side where the second colour ends up: going up, blue is in row 0 and
    // red in row 19.
    EXPECT_GT(pixel(up, 20, 0).blue, 200);
    EXPECT_GT(pixel(up, 20, 19).red, 200);
    const wxImage down = strip(GradientDown);
    EXPECT_GT(pixel(down, 20, 0).red, 200);
    // the four directions side by side
    wxImage all(160, 20);
    all.Paste(right, 0, 0);
    all.Paste(left, 40, 0);
    all.Paste(up, 80, 0);
    all.Paste(down, 120, 0);
    EXPECT_EQ(compareGolden(all, "renderer_gradients.png"), "");
}

TEST_F(Renderer, XorIsBitwiseAndTwiceRestores)
{
    wxBitmap bitmap = begin(60, 40, { 0x12, 0x34, 0x56, 255 });
    renderer.beginDrawUnclipped(bitmap);
    // A varied background on the right half makes the restore check cover more than one flat
    // colour.
    renderer.gradientFill({ 30, 0, 30, 40 }, red, green, GradientDown);
    renderer.endDraw();
    const wxImage before = bitmap.ConvertToImage();
    // Used for both passes. It sets its pen, brushes and font itself, so the second pass repeats
    // the first exactly, which the cancelling depends on.
    auto shapes = [&] {
        renderer.setPen(white, 1.0);
        renderer.setBrush(white);
        renderer.fillRect({ 5, 5, 20, 20 });
        renderer.setBrush({ 0xF0, 0x0F, 0xAA, 255 });
        renderer.fillDrawEllipse({ 20, 10, 30, 25 });
        renderer.drawLine({ 0, 39 }, { 59, 0 });
        renderer.setFont(GaugeFont { vork::String("DejaVu Sans"), 12, 0 }, white);
        renderer.drawText(vork::String("x^y"), { 32, 2 });
    };
    renderer.beginDrawUnclipped(bitmap);
    renderer.setRasterOperation(RasterXor);
    EXPECT_EQ(renderer.rasterOperation(), RasterXor);
    shapes();
    renderer.endDraw();
    const wxImage once = bitmap.ConvertToImage();
    // white over (12, 34, 56) flips every bit
    EXPECT_EQ(pixel(once, 6, 6), (GaugeColour { 0xED, 0xCB, 0xA9, 255 }));
    EXPECT_EQ(compareGolden(once, "renderer_xor_once.png"), "");
    // The raster operation is not set again: the second pass relies on RasterXor surviving
    // endDraw() and the new beginDrawUnclipped().
    renderer.beginDrawUnclipped(bitmap);
    shapes();
    renderer.setRasterOperation(RasterCopy);
    const wxImage twice = finish(bitmap);
    EXPECT_EQ(0, std::memcmp(before.GetData(), twice.GetData(), static_cast<std::size_t>(60 * 40 * 3)));
}

TEST_F(Renderer, PolygonsArcsAndBitmaps)
{
    wxImage half(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            half.SetRGB(x, y, x < 3 ? 0 : 255, x < 3 ? 0 : 255, x < 3 ? 0 : 255);
    wxBitmap stamp(half, 24);
    // The bitmap takes ownership of the mask, so it is not deleted here.
    stamp.SetMask(new wxMask(stamp, *wxBLACK)); // the black half is transparent
    wxBitmap bitmap = begin(100, 50, { 40, 40, 40, 255 });
    renderer.beginDrawUnclipped(bitmap);
    renderer.setPen(white, 1.0);
    renderer.setBrush(green);
    // The points are ordered so that the edges cross, as in a five-pointed star drawn in one
    // stroke. The middle is enclosed twice, which the odd-even rule leaves unfilled.
    const GaugePoint star[] = { { 25, 2 }, { 38, 45 }, { 3, 17 }, { 47, 17 }, { 12, 45 } };
    renderer.fillDrawPolygon(star, 5);
    // Moves the arc, the polyline and the bitmap 50 pixels to the right, clear of the star.
    renderer.origin = { 50, 0 };
    renderer.drawArc({ 40, 25 }, { 25, 10 }, { 25, 25 }); // a quarter, counter-clockwise
    const GaugePoint zigzag[] = { { 2, 45 }, { 10, 35 }, { 18, 45 }, { 26, 35 } };
    renderer.drawPolyline(zigzag, 4);
    // Lands on device (90, 40). Pixel (90, 42) is then the stamp's column 0, in the masked half,
    // and (94, 42) its column 4, in the white half.
    renderer.drawBitmap(stamp, { 40, 40 });
    const wxImage image = finish(bitmap);
    EXPECT_EQ(pixel(image, 25, 24), (GaugeColour { 40, 40, 40, 255 })); // the odd-even hole
    EXPECT_EQ(pixel(image, 25, 10), green);
    EXPECT_EQ(pixel(image, 90, 42), (GaugeColour { 40, 40, 40, 255 })); // masked half
    EXPECT_EQ(pixel(image, 94, 42), white);
    EXPECT_EQ(compareGolden(image, "renderer_shapes.png"), "");
}

TEST_F(Renderer, TextInTheFontsOfGauges)
{
    wxBitmap bitmap = begin(120, 44);
    renderer.beginDrawUnclipped(bitmap);
    const GaugeFont font { vork::String("DejaVu Sans"), 16, GaugeFont::Bold };
    renderer.setFont(font, { 255, 200, 0, 255 });
    EXPECT_EQ(renderer.font(), font);
    renderer.drawText(vork::String("Gauge 42"), { 2, 2 });
    const GaugeSize extent = renderer.textExtent(vork::String("Gauge 42"));
    EXPECT_GT(extent.width, 50);
    // The text height is that of a string with both a full-height digit and a descender, not of
    // the text last drawn.
    EXPECT_EQ(renderer.textHeight(), renderer.textExtent(vork::String("8y")).height);
    renderer.setFont(GaugeFont { vork::String("DejaVu Sans"), 12, GaugeFont::Italic | GaugeFont::Underline }, white);
    renderer.drawText(vork::String("italic"), { 2, 24 });
    const wxImage image = finish(bitmap);
    EXPECT_EQ(compareGolden(image, "renderer_text.png", 24), "");
}

TEST_F(Renderer, EmptyFontSelectsNoFont)
{
    wxBitmap bitmap = begin(20, 20);
    renderer.beginDrawUnclipped(bitmap);
    renderer.setFont(GaugeFont {}, white);
    EXPECT_TRUE(renderer.font().isEmpty());
    // With no font chosen the width cannot be predicted, so the test asks only that it is not
    // negative and that measuring and drawing both return.
    const GaugeSize extent = renderer.textExtent(vork::String("abc"));
    EXPECT_GE(extent.width, 0);
    renderer.drawText(vork::String("abc"), { 0, 0 });
    renderer.endDraw();
}

TEST_F(Renderer, SurfaceOfBitmapAndOfSuppliedContext)
{
    wxBitmap bitmap = begin(33, 21);
    // The 5 by 5 rectangle does not narrow the surface size, which remains that of the whole
    // bitmap.
    renderer.beginDraw(bitmap, { 0, 0, 5, 5 });
    EXPECT_EQ(renderer.surfaceSize(), (GaugeSize { 33, 21 }));
    renderer.endDraw();
    // Outside a draw this renderer reports an empty size, whereas GaugeRendererGdiDC below throws.
    EXPECT_EQ(renderer.surfaceSize(), (GaugeSize { 0, 0 }));

    GaugeRendererGdiDC onDc(fonts);
    // Turns the outcome into text, so that a missing exception fails the comparison with a
    // readable message.
    auto invalid = [&] {
        try {
            onDc.surfaceSize();
        } catch (const vork::Exception& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(invalid(), "Invalid DC");
    wxBitmap target(30, 20, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    // Takes the place of beginDraw. The context belongs to the test and must stay alive until
    // endDraw().
    onDc.setDC(&dc);
    EXPECT_EQ(onDc.surfaceSize(), (GaugeSize { 30, 20 }));
    onDc.setPen(none, 0.0);
    onDc.setBrush(white);
    onDc.fillRect({ 0, 0, 10, 10 });
    onDc.setRasterOperation(RasterXor);
    onDc.fillRect({ 5, 5, 10, 10 });
    onDc.endDraw();
    // endDraw() lets go of the context, although dc itself still exists, so the size is invalid
    // again.
    EXPECT_EQ(invalid(), "Invalid DC");
    // Releases the bitmap from the context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = target.ConvertToImage();
    EXPECT_EQ(pixel(image, 2, 2), white);
    // The squares overlap from 5 to 9, where white cancels to black. At (12, 12) the second one
    // meets the black background and comes out white.
    EXPECT_EQ(pixel(image, 7, 7), black); // white XOR white
    EXPECT_EQ(pixel(image, 12, 12), white);
}

// A context that holds no bitmap of its own (here a mirror over a memory context) takes the raster
// operation itself.
TEST_F(Renderer, AContextWithoutItsOwnPixelsDrawsInTheRasterOperationGiven)
{
    wxBitmap target(30, 20, 24);
    {
        wxMemoryDC memory(target);
        memory.SetBackground(*wxBLACK_BRUSH);
        memory.Clear();
        // The false turns mirroring off, so the coordinates pass through unchanged and the pixels
        // can be checked where they were drawn. The mirror draws through memory, which must
        // outlive it.
        wxMirrorDC mirror(memory, false);
        GaugeRendererGdiDC onDc(fonts);
        onDc.setDC(&mirror);
        onDc.setPen(none, 0.0);
        onDc.setBrush(white);
        onDc.fillRect({ 0, 0, 10, 10 });
        onDc.setRasterOperation(RasterXor);
        onDc.fillRect({ 5, 5, 10, 10 });
        onDc.setRasterOperation(RasterCopy);
        onDc.fillRect({ 20, 0, 5, 5 });
        onDc.endDraw();
        memory.SelectObject(wxNullBitmap);
    }
    const wxImage image = target.ConvertToImage();
    EXPECT_EQ(pixel(image, 2, 2), white);
    // Only a difference from white is required here, not a particular colour; plain copying would
    // have left the overlap white.
    EXPECT_NE(pixel(image, 7, 7), white) << "white drawn over white in the other operation";
    EXPECT_EQ(pixel(image, 22, 2), white) << "copied again";
}

} // namespace
