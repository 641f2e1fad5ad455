// Gauges of a page drawn through the screen graphics of their setup: the unknown gauge's frame, a
// group drawing its members where they are, and the text of text gauges in their fonts.
#include "trelliq/gauges/gauge_model.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "gauge_test_helpers.h"
#include "trelliq/gauges/font_manager.h"
#include "trelliq/gauges/gauge_factory.h"
#include "trelliq/gauges/screen_graphics.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using namespace gaugetest;
using vork::gui::wx::testing::compareGolden;

// Draws the gauges of a test page into a bitmap and checks single pixels, whole golden images, and
// the positions and sizes the gauges report. Drawing::paint runs the renderer in order: begin,
// clear to black, set the clip, paint the model, end, and only then convert the bitmap.
// TextDrawing builds on it with a helper that makes a white text gauge in a known page font.
// Expected text sizes come from the metrics of the same font manager that draws, so they follow
// the installed font instead of fixed numbers.
GaugeColour pixel(const wxImage& image, int x, int y)
{
    // The alpha is set to 255 so that the result can be compared directly with the opaque colours
    // of the gauges.
    return { image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y), 255 };
}

class Drawing : public ::testing::Test
{
protected:
    /// The page drawn into a bitmap of the size.
    wxImage paint(int width, int height)
    {
        wxBitmap bitmap(width, height, 24);
        std::unique_ptr<GaugeRenderer> renderer = p.setup().screenGraphics()->createRenderer();
        renderer->beginDrawUnclipped(bitmap);
        renderer->setBrush({ 0, 0, 0, 255 });
        renderer->clear();
        // The clip covers the whole bitmap. It has to be set before the model is painted, because
        // a gauge outside the clip is left out.
        renderer->setClip({ 0, 0, width, height });
        p.model().paint(*renderer);
        renderer->endDraw();
        return bitmap.ConvertToImage();
    }
    GaugePage p;
};

TEST_F(Drawing, UnknownGaugeIsARedFrame)
{
    SetupItemPtr item = p.addItem(24, "unknown");
    {
        SetupUndoScope macro(p.setup(), vork::String("place"));
        item->insertValueT<std::uint16_t>(VID_POSX, 5);
        item->insertValueT<std::uint16_t>(VID_POSY, 5);
        item->insertValueT<std::uint16_t>(VID_SIZEX, 20);
        item->insertValueT<std::uint16_t>(VID_SIZEY, 10);
    }
    // Makes sure that the raw item really became an UnknownGauge before its drawing is judged.
    ASSERT_TRUE(dynamic_cast<UnknownGauge*>(p.root().child(0)));
    const wxImage image = paint(32, 20);
    const GaugeColour red { 255, 0, 0, 255 };
    const GaugeColour black { 0, 0, 0, 255 };
    // Position 5, 5 and size 20 by 10 put the last column at 5 + 20 - 1 = 24 and the last row at 5
    // + 10 - 1 = 14, so the frame lies inside the gauge's rectangle.
    for (int x = 5; x <= 24; ++x) {
        EXPECT_EQ(pixel(image, x, 5), red) << x;
        EXPECT_EQ(pixel(image, x, 14), red) << x;
    }
    for (int y = 5; y <= 14; ++y) {
        EXPECT_EQ(pixel(image, 5, y), red) << y;
        EXPECT_EQ(pixel(image, 24, y), red) << y;
    }
    // One pixel inside the corner, one to the right and one below: the frame is a single pixel
    // wide, leaves its inside alone and does not spill over.
    EXPECT_EQ(pixel(image, 6, 6), black);
    EXPECT_EQ(pixel(image, 25, 5), black);
    EXPECT_EQ(pixel(image, 5, 15), black);
    EXPECT_EQ(compareGolden(image, "unknown_gauge.png", 0), "");
}

TEST_F(Drawing, GroupDrawsItsMembersWhereTheyAre)
{
    auto a = p.add<TestGauge>({ 4, 4, 10, 10 });
    auto b = p.add<TestGauge>({ 20, 8, 6, 12 });
    b->colour = { 255, 128, 0, 255 };
    auto lone = p.add<TestGauge>({ 30, 2, 4, 4 });
    lone->colour = { 200, 200, 200, 255 };
    // The third gauge stays outside the group, so the image shows grouped and single gauges side
    // by side.
    p.group({ a, b });
    const wxImage image = paint(40, 24);
    // Opposite corners of each member: the first ends at 4 + 10 - 1 = 13 both ways, the second at
    // 20 + 6 - 1 = 25 and 8 + 12 - 1 = 19. An offset added by the group would shift them.
    EXPECT_EQ(pixel(image, 4, 4), a->colour);
    EXPECT_EQ(pixel(image, 13, 13), a->colour);
    EXPECT_EQ(pixel(image, 20, 8), b->colour);
    EXPECT_EQ(pixel(image, 25, 19), b->colour);
    EXPECT_EQ(pixel(image, 30, 2), lone->colour);
    // This point lies within the box around both members but in neither of them, so the group must
    // not fill its own area.
    EXPECT_EQ(pixel(image, 17, 17), (GaugeColour { 0, 0, 0, 255 }));
    EXPECT_EQ(compareGolden(image, "group_members.png", 0), "");

    // nothing is drawn when the clip misses a group
    wxBitmap bitmap(40, 24, 24);
    std::unique_ptr<GaugeRenderer> renderer = p.setup().screenGraphics()->createRenderer();
    renderer->beginDrawUnclipped(bitmap);
    renderer->setBrush({ 0, 0, 0, 255 });
    renderer->clear();
    // The clip spans x 30 to 34 and y 20 to 23, while the group ends at y = 19. A member painted
    // in spite of that would show at 4, 4.
    renderer->setClip({ 30, 20, 5, 4 });
    p.model().paint(*renderer);
    renderer->endDraw();
    EXPECT_EQ(pixel(bitmap.ConvertToImage(), 4, 4), (GaugeColour { 0, 0, 0, 255 }));
}

class TextDrawing : public Drawing
{
protected:
    std::shared_ptr<TestText> text(const char* content, GaugeDirection direction)
    {
        p.page().setDefaultFont(FontChoice { vork::String("DejaVu Sans"), 14, 0 });
        // Added with no size of its own, because a text gauge gets its size from the text and the
        // font. The page's default font is set beforehand so that the gauge is measured in it.
        auto t = p.add<TestText>({ 6, 4, 0, 0 });
        SetupUndoScope macro(p.setup(), vork::String("text"));
        t->setText(vork::String(content));
        t->setDirection(direction);
        t->setTextColour({ 255, 255, 255, 255 });
        return t;
    }
};

TEST_F(TextDrawing, SizedToItsText)
{
    auto t = text("Gauge", GaugeDirection::Right);
    std::shared_ptr<FontMetricsImpl> metrics = p.setup().screenGraphics()->fontManager().metrics(t->font());
    EXPECT_EQ(t->size(), metrics->textExtent(vork::String("Gauge")));
    EXPECT_GT(t->size().width, 30);
    // The measured size is not written to the item, so no stored width can disagree with the text.
    EXPECT_FALSE(t->item()->hasValue(VID_SIZEX));
    const std::int16_t width = static_cast<std::int16_t>(t->size().width);
    t->setJustify(GaugeJustify::Right);
    // Right justification moves the stored x to the right end of the text, while the drawn
    // rectangle stays where it was. For a text 40 wide x goes from 6 to 46, and the rectangle
    // still starts at 6.
    EXPECT_EQ(t->x.value, 6 + width);
    EXPECT_EQ(t->rect().x, 6);
}

TEST_F(TextDrawing, ATextThatMovesWithItsTextKeepsItsJustifiedEnd)
{
    auto t = text("Gauge", GaugeDirection::Right);
    t->movesWithText = true;
    {
        SetupUndoScope macro(p.setup(), vork::String("justify"));
        t->setJustify(GaugeJustify::Right);
    }
    EXPECT_EQ(t->x.value, 6); // no anchor offset: the stored x is the drawn left edge
    // Noted before the text grows. The longer text must keep this edge and spread to the left,
    // which lowers x.
    const int right = t->rect().x + t->size().width;
    {
        SetupUndoScope macro(p.setup(), vork::String("longer"));
        t->setText(vork::String("Gauge gauge"));
    }
    EXPECT_EQ(t->rect().x + t->size().width, right);
    EXPECT_LT(t->x.value, 6);
    // x may drop below zero, but the item stores 16 bits without a sign: -3 is kept as 65533. The
    // cast brings the expected value into the same form.
    EXPECT_EQ(t->item()->getValueT<std::uint16_t>(VID_POSX, 0), static_cast<std::uint16_t>(t->x.value));
}

TEST_F(TextDrawing, UpwardsOneCharacterAtATime)
{
    auto t = text("ABC", GaugeDirection::Up);
    std::shared_ptr<FontMetricsImpl> metrics = p.setup().screenGraphics()->fontManager().metrics(t->font());
    const int h = metrics->charHeight();
    // Each character takes a full character height, so three of them are stacked 3 * h high.
    EXPECT_EQ(t->size().height, 3 * h);
    const wxImage image = paint(40, 70);
    EXPECT_EQ(compareGolden(image, "text_gauge_up.png", 24), "");
    // the first character sits at the bottom: "A" has ink in the lowest third, "C" in the top
    auto inkIn = [&](int top, int bottom) {
        // Looks at the rows from top up to but not including bottom, across the gauge's width. The
        // threshold of 128 skips the faint pixels of smoothed edges.
        for (int y = top; y < bottom; ++y)
            for (int x = 6; x < 6 + t->size().width; ++x)
                if (image.GetRed(x, y) > 128)
                    return true;
        return false;
    };
    // The box starts at y = 4. With h = 17 its lowest third covers the rows 38 to 54 and its top
    // third the rows 4 to 20.
    EXPECT_TRUE(inkIn(4 + 2 * h, 4 + 3 * h));
    EXPECT_TRUE(inkIn(4, 4 + h));
}

TEST_F(TextDrawing, LeftwardsEndsAtTheRightEdge)
{
    auto t = text("ab", GaugeDirection::Left);
    const wxImage image = paint(60, 30);
    EXPECT_EQ(compareGolden(image, "text_gauge_left.png", 24), "");
    // "a" is drawn first, at the right end of the box
    std::shared_ptr<FontMetricsImpl> metrics = p.setup().screenGraphics()->fontManager().metrics(t->font());
    // Drawing to the left changes the order of the characters but not the room they take: the
    // width equals that of the whole text measured normally.
    EXPECT_EQ(t->size().width, metrics->textExtent(vork::String("ab")).width);
}

} // namespace
