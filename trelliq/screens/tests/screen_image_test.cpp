// A screen page drawn off screen: the image's size, the screen colour under the gauges, drawing
// into a part of the image, and the editing look against the preview look.
#include "trelliq/screens/screen_image.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include "../../gauges/tests/gauge_test_helpers.h"
#include "trelliq/gauges/gauge_renderer.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/screen.h"

namespace {

using namespace gaugetest;

/// A plain gauge that also draws a green overlay over its box.
class OverlayGauge : public TestGauge
{
public:
    using TestGauge::TestGauge;
    void drawOverlay(GaugeRenderer& renderer) override
    {
        renderer.setPen({ 0, 0, 0, 0 }, 0.0);
        renderer.setBrush({ 0, 255, 0, 255 });
        renderer.fillRect({ 0, 0, width.value, height.value });
    }
};

struct Rgb
{
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << '(' << c.red << ',' << c.green << ',' << c.blue << ')';
}

class ScreenImageTest : public ::testing::Test
{
protected:
    ScreenImageTest()
        : image(*p.setup().screenGraphics())
    {
    }
    std::shared_ptr<TestGauge> make(const GaugeRect& rect, GaugeColour colour)
    {
        auto g = p.add<TestGauge>(rect);
        g->colour = colour;
        return g;
    }
    void setScreenColour(const ColourRgba& colour)
    {
        SetupUndoScope macro(p.setup(), vork::String("colour"));
        p.page().setColour(0, colour);
    }
    Rgb at(int x, int y) const
    {
        const wxImage pixels = image.bitmap().ConvertToImage();
        return { pixels.GetRed(x, y), pixels.GetGreen(x, y), pixels.GetBlue(x, y) };
    }

    GaugePage p;
    ScreenImage image;
};

TEST_F(ScreenImageTest, DrawsThePageOverTheWholeImage)
{
    make({ 10, 10, 20, 20 }, { 255, 0, 0, 255 });
    image.allocate(p.setup().screen());
    EXPECT_EQ(image.bitmap().GetSize(), wxSize(320, 240));
    const GaugeRect whole { 0, 0, 320, 240 };
    EXPECT_EQ(image.target(), whole) << "a new image is drawn whole";
    image.setTarget({ 0, 0, 5, 5 });
    image.renderPreview(p.page());
    image.renderPreview(p.page());
    EXPECT_EQ(image.target(), GaugeRect()) << "the rectangle is the whole image again";
    EXPECT_EQ(at(15, 15), (Rgb { 255, 0, 0 })) << "the second drawing covers the whole screen";
    EXPECT_EQ(at(10, 10), (Rgb { 255, 0, 0 }));
    EXPECT_EQ(at(29, 29), (Rgb { 255, 0, 0 }));
    EXPECT_EQ(at(30, 30), (Rgb { 0, 0, 0 })) << "beside the gauge the screen colour shows";
}

TEST_F(ScreenImageTest, AScreenWithoutWidthOrHeightGetsOnePixelThere)
{
    struct Case
    {
        const char* name;
        std::int32_t width, height;
        wxSize size;
    };
    const Case cases[] = {
        { "no size at all", 0, 0, wxSize(1, 1) },
        { "no width", 0, 48, wxSize(1, 48) },
        { "no height", 64, 0, wxSize(64, 1) },
        { "a negative width", -5, 3, wxSize(1, 3) },
        { "one by one", 1, 1, wxSize(1, 1) },
    };
    // the display record is the setup's own (not const), so a test may give it any size
    auto& display = const_cast<DisplayModelInfo&>(p.setup().displayModel());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display.width = c.width;
        display.height = c.height;
        image.allocate(p.setup().screen());
        EXPECT_EQ(image.bitmap().GetSize(), c.size);
        EXPECT_EQ(image.target(), (GaugeRect { 0, 0, c.size.x, c.size.y }));
    }
}

TEST_F(ScreenImageTest, TheScreenColourFillsTheBackground)
{
    const ColourRgba colours[] = { { 10, 120, 200, 255 }, { 200, 40, 0, 255 }, { 255, 255, 255, 255 } };
    image.allocate(p.setup().screen());
    for (const ColourRgba& colour : colours) {
        SCOPED_TRACE(testing::Message() << int(colour.red) << ',' << int(colour.green) << ',' << int(colour.blue));
        setScreenColour(colour);
        image.renderPreview(p.page());
        const Rgb shown { colour.red, colour.green, colour.blue };
        EXPECT_EQ(at(0, 0), shown);
        EXPECT_EQ(at(319, 239), shown);
    }
}

TEST_F(ScreenImageTest, ATargetRectangleRedrawsOnlyThatPart)
{
    auto g = make({ 0, 0, 100, 100 }, { 255, 0, 0, 255 });
    image.allocate(p.setup().screen());
    image.renderPreview(p.page());
    g->colour = { 0, 0, 255, 255 };
    image.setTarget({ 20, 20, 10, 10 });
    image.renderPreview(p.page());
    EXPECT_EQ(at(25, 25), (Rgb { 0, 0, 255 })) << "inside the target";
    EXPECT_EQ(at(20, 20), (Rgb { 0, 0, 255 }));
    EXPECT_EQ(at(29, 29), (Rgb { 0, 0, 255 }));
    EXPECT_EQ(at(30, 25), (Rgb { 255, 0, 0 })) << "right of the target the last drawing stays";
    EXPECT_EQ(at(25, 19), (Rgb { 255, 0, 0 })) << "above it too";
    EXPECT_EQ(image.target(), GaugeRect());
    image.renderPreview(p.page());
    EXPECT_EQ(at(60, 60), (Rgb { 0, 0, 255 })) << "after it the whole image is drawn";
}

TEST_F(ScreenImageTest, AnEmptyTargetMeansTheWholeImage)
{
    const GaugeRect empties[] = { { 5, 5, 0, 10 }, { 5, 5, 10, 0 }, { 5, 5, -3, 10 } };
    image.allocate(p.setup().screen());
    for (const GaugeRect& empty : empties) {
        SCOPED_TRACE(testing::Message() << empty.width << 'x' << empty.height);
        setScreenColour({ 0, 0, 0, 255 });
        image.renderPreview(p.page());
        setScreenColour({ 0, 90, 0, 255 });
        image.setTarget(empty);
        image.renderPreview(p.page());
        EXPECT_EQ(at(200, 200), (Rgb { 0, 90, 0 }));
    }
}

TEST_F(ScreenImageTest, OverlaysShowWhenEditingOnly)
{
    auto g = p.add<OverlayGauge>({ 40, 40, 20, 20 });
    g->colour = { 255, 0, 0, 255 };
    image.allocate(p.setup().screen());
    image.renderEditing(p.page());
    EXPECT_EQ(at(50, 50), (Rgb { 0, 255, 0 })) << "editing";
    image.renderPreview(p.page());
    EXPECT_EQ(at(50, 50), (Rgb { 255, 0, 0 })) << "preview";
    image.renderEditing(p.page());
    EXPECT_EQ(at(50, 50), (Rgb { 0, 255, 0 })) << "editing again";
    EXPECT_FALSE(image.renderer().hideSelectionOverlay);
}

TEST_F(ScreenImageTest, NothingIsDrawnBeforeTheImageIsMade)
{
    make({ 0, 0, 10, 10 }, { 255, 0, 0, 255 });
    image.renderPreview(p.page());
    EXPECT_FALSE(image.bitmap().IsOk());
}

} // namespace
