// Shapes, pictures, the cross-hair and the graph: gradient fills, background gauges drawn first,
// pictures kept in the background layer, marker positions on normal and reversed axes, graph
// scrolling, and golden frames.
#include "gauge_fixture.h"

#include "displaysim/graphics.h"
#include "displaysim/picture_gauges.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"

#include <cmath>

namespace {

using namespace displaysim;
using dstest::gauge;
using dstest::GaugeTest;
using dstest::TagList;

// Boots one screen of gauge records for each case, pushes values or raw pixels into its inputs,
// and checks what was painted. The small builders shape, gradient, field and graph give the tags
// the tests share, and raw() appends further tags where a test needs them. Single pixels and the
// gauges' own numbers check the arithmetic, while the golden tests compare a whole settled frame.
// Tests that boot more than once run TearDown and SetUp in between, because each boot needs a
// firmware of its own.
constexpr std::uint16_t kLine = 0xFFFF;
// The fill differs from both the outline and the screen colour, so one pixel is enough to tell
// which step painted it last.
constexpr std::uint16_t kFill = 0x0010;
constexpr std::uint16_t kScreen = 0x0000;

// A size of w places the far outline at x + w: with x 100 and width 60 the outline columns are 100
// and 160. The same holds for the height.
TagList shape(int x, int y, int w, int h, std::uint8_t kind)
{
    return TagList()
        .u16(1022, static_cast<std::uint16_t>(x))
        .u16(1023, static_cast<std::uint16_t>(y))
        .u16(1020, static_cast<std::uint16_t>(w))
        .u16(1021, static_cast<std::uint16_t>(h))
        .u16(1032, kLine)
        .u16(1034, kFill)
        .u8(1105, kind);
}

// A gradient from red to blue, written as the setup image does: red in the low byte.
TagList gradient(std::uint8_t direction)
{
    // Direction 1 runs down the rows and 0 across the columns. The tags carry no size; the
    // gradient takes its length from the shape they are appended to.
    return TagList().u8(6107, 1).u32(10046, 0x0000FF).u32(10047, 0xFF0000).u8(1141, direction);
}

// No axis tags are set, so the gauge keeps its own range of 0 to 100 on both axes. Tests that need
// another range append tags 1100 to 1103.
TagList field(int x, int y, int w, int h, std::uint8_t type)
{
    return TagList()
        .u16(1022, static_cast<std::uint16_t>(x))
        .u16(1023, static_cast<std::uint16_t>(y))
        .u16(1020, static_cast<std::uint16_t>(w))
        .u16(1021, static_cast<std::uint16_t>(h))
        .u16(1032, 0xFFE0)
        .u16(1044, 16)
        .u8(6028, type)
        .u8(6029, 2);
}

// The trace count in tag 1041 comes before the traces' own tags. Minimum, maximum and colour are
// then repeated, and each repeat goes to the next trace. The 10 under tag 8003 is the span in
// seconds, which the gauge reports as 10000 ms.
TagList graph(int traces)
{
    TagList t;
    t.u16(1022, 100).u16(1023, 100).u16(1020, 500).u16(1021, 200).u16(1033, 0x0841).u16(8003, 10).u16(1041,
        static_cast<std::uint16_t>(traces));
    const std::uint16_t colours[3] = { 0xFFE0, 0x07FF, 0xF81F };
    for (int i = 0; i < traces; ++i)
        t.f64(1005, 0).f64(1006, 100).u16(1032, colours[i % 3]);
    return t;
}

// Squares of 10 pixels alternate between a flat colour and a blend whose red grows with x and
// green with y. The blend differs along both axes, so a picture that is mirrored or has its rows
// and columns swapped does not match the golden frame.
std::vector<std::uint16_t> checkerPicture(int w, int h)
{
    std::vector<std::uint16_t> pixels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[std::size_t(y) * w + x] = ((x / 10 + y / 10) % 2) ? 0xFD20 : static_cast<std::uint16_t>((x * 31 / w) << 11 | (y * 63 / h) << 5);
    return pixels;
}

class PictureTest : public GaugeTest
{
};

TEST_F(PictureTest, AVerticalGradientPaintsTheRowsInsideTheOutline)
{
    bootGauges([](std::uint32_t) { return std::vector { gauge(14, shape(100, 100, 60, 20, 1).raw(gradient(1).str())) }; }, 0,
        kScreen);
    EXPECT_EQ(pixel(101, 101), 0xF800) << "the first row in the start colour";
    EXPECT_EQ(pixel(130, 101), 0xF800);
    // The outline lies on rows 100 and 120, which leaves 19 rows inside. The gradient covers the
    // height less two, 20 - 2 = 18, so rows 101 to 118 are painted.
    int painted = 0;
    for (int r = 101; r < 120; ++r)
        painted += pixel(130, r) != kFill;
    EXPECT_EQ(painted, 18);
    EXPECT_EQ(pixel(130, 119), kFill) << "the last inside row keeps the fill colour";
    EXPECT_EQ(pixel(100, 110), kLine);
    EXPECT_EQ(pixel(160, 110), kLine);
    // Red falls and blue rises down the rows.
    EXPECT_GT(pixel(130, 105) >> 11, pixel(130, 115) >> 11);
    // In RGB565 the top five bits are red and the low five are blue, so the shift and the mask
    // each compare one channel.
    EXPECT_LT(pixel(130, 105) & 0x1F, pixel(130, 115) & 0x1F);
}

TEST_F(PictureTest, AHorizontalGradientPaintsTheColumns)
{
    bootGauges([](std::uint32_t) { return std::vector { gauge(14, shape(100, 100, 52, 30, 1).raw(gradient(0).str())) }; }, 0,
        kScreen);
    EXPECT_EQ(pixel(101, 115), 0xF800);
    // The gradient is 52 - 2 = 50 columns long, and column n is n/50 of the way. At 49 a fiftieth
    // of the red is left, 255 / 50 or about 5, with 250 of the blue, so the end colour itself is
    // not reached.
    EXPECT_EQ(pixel(101 + 49, 115), rgb888To565(0x0500FA)) << "column 49 of 50";
    EXPECT_EQ(pixel(151, 115), kFill);
}

// A shape three pixels across has one line inside its outline, and the gradient paints it.
TEST_F(PictureTest, AGradientPaintsTheOneLineInsideANarrowShape)
{
    const struct
    {
        const char* name;
        int width, height;
        std::uint8_t direction;
        int x, y; ///< a pixel of the inside line
    } rows[]
        = { { "rows of one pixel", 3, 20, 1, 101, 110 }, { "columns of one pixel", 20, 3, 0, 110, 101 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bootGauges(
            [&row](std::uint32_t) {
                return std::vector { gauge(
                    14, shape(100, 100, row.width, row.height, 1).raw(gradient(row.direction).str())) };
            },
            0, kScreen);
        // With 3 pixels across, the gradient's extent is 3 - 2 = 1, the smallest that still
        // paints. Treating one pixel as empty would leave the fill colour here.
        EXPECT_NE(pixel(row.x, row.y), kFill);
        EXPECT_NE(pixel(row.x, row.y), kLine);
        TearDown();
        SetUp();
    }
}

TEST_F(PictureTest, ShapesAndPicturesLieUnderTheOtherGaugesWhenTheScreenIsRedrawn)
{
    bootGauges(
        [](std::uint32_t) {
            return std::vector { gauge(12, TagList().u16(1022, 100).u16(1023, 100).u16(1020, 50).u16(1021, 50).u16(1033, 0x07E0)),
                gauge(14, shape(120, 120, 60, 60, 1)) };
        },
        0, kScreen);
    // The point (130, 130) lies in both gauges, the box from 100 to 149 and the shape from 120 on,
    // so it shows which was drawn last. (170, 170) lies in the shape alone and proves that a
    // redraw still paints it.
    EXPECT_EQ(pixel(130, 130), kFill) << "in record order the shape comes last";
    fw().screenMgr->redrawScreen();
    EXPECT_EQ(pixel(130, 130), 0x07E0) << "redrawn, the shape is drawn first";
    EXPECT_EQ(pixel(170, 170), kFill);
}

TEST_F(PictureTest, ABitmapGaugeShowsItsPictureAndKeepsItInTheBackground)
{
    bootGauges(
        [](std::uint32_t) {
            return std::vector { gauge(9, TagList().u16(1022, 50).u16(1023, 60).u16(1020, 40).u16(1021, 30), { { 0 } }) };
        },
        1, kScreen);
    // The pixels are handed over by pointer without a length, so each block must hold the full 40
    // x 30 that the record declares.
    const std::vector<std::uint16_t> first(40 * 30, 0x1234), second(40 * 30, 0x4321);
    pushData(0, first.data());
    EXPECT_EQ(pixel(50, 60), 0x1234);
    EXPECT_EQ(pixel(89, 89), 0x1234);
    EXPECT_EQ(pixel(90, 60), kScreen);
    // Layer 3 is the background layer, stored row by row, so a pixel is at y * kDisplayWidth + x.
    // After the first picture it still holds the screen colour at the gauge's corner.
    EXPECT_EQ(gfxLayer(3)[60 * kDisplayWidth + 50], kScreen) << "the first picture is not saved";
    EXPECT_TRUE(gaugeAt<BitmapGauge>(0).drawn());
    pushData(0, second.data());
    EXPECT_EQ(pixel(70, 70), 0x4321);
    EXPECT_EQ(gfxLayer(3)[70 * kDisplayWidth + 70], 0x4321) << "a later picture is the new background";
    fw().screenMgr->redrawScreen();
    EXPECT_EQ(pixel(70, 70), 0x4321) << "a redraw shows the last picture";
}

// A bitmap's place and size may reach the screen's edge (800 x 480) but not pass it: a larger value
// leaves the gauge's own (0).
TEST_F(PictureTest, ABitmapsPlaceAndSizeMayReachTheScreensEdge)
{
    const struct {
        const char* name;
        std::uint16_t x, y, width, height;
        int probeX, probeY;
        bool painted;
    } rows[] = {
        { "the whole screen", 0, 0, 800, 480, 799, 479, true },
        { "placed at the right edge", 800, 0, 10, 10, 0, 0, false },
        { "placed at the bottom edge", 0, 480, 10, 10, 0, 0, false },
        { "placed past the right edge: at x 0", 801, 0, 10, 10, 0, 0, true },
        { "placed past the bottom edge: at y 0", 0, 481, 10, 10, 0, 0, true },
        { "wider than the screen: no width", 0, 0, 801, 10, 0, 0, false },
        { "taller than the screen: no height", 0, 0, 10, 481, 0, 0, false },
    };
    // The picture is as large as the whole screen, so there are enough pixels for every size the
    // rows can set.
    const std::vector<std::uint16_t> picture(std::size_t(kDisplayWidth) * kDisplayHeight, 0x1234);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bootGauges(
            [&row](std::uint32_t) {
                return std::vector { gauge(
                    9, TagList().u16(1022, row.x).u16(1023, row.y).u16(1020, row.width).u16(1021, row.height), { { 0 } }) };
            },
            1, kScreen);
        pushData(0, picture.data());
        // The probe at (0, 0) tells a kept position from a refused one. At x 800 the value is kept
        // and the picture lies off the screen, so the corner stays empty; 801 is refused, x stays
        // 0 and the corner is painted. A refused width or height stays 0 and nothing is painted.
        EXPECT_EQ(pixel(row.probeX, row.probeY), row.painted ? 0x1234 : kScreen);
        TearDown();
        SetUp();
    }
}

TEST_F(PictureTest, CrossHairPixelsOnNormalAndReversedAxes)
{
    const struct {
        const char* name;
        TagList axes;
        double value;
        int pixel;
    } rows[] = {
        { "inside", TagList().f64(1100, 0).f64(1101, 100), 25, 25 },
        { "beyond the end", TagList().f64(1100, 0).f64(1101, 100), 150, 100 },
        { "below the start", TagList().f64(1100, 0).f64(1101, 100), -3, 0 },
        { "reversed inside", TagList().f64(1100, 100).f64(1101, 0), 25, 75 },
        { "reversed below", TagList().f64(1100, 100).f64(1101, 0), -5, 100 },
        { "reversed above", TagList().f64(1100, 100).f64(1101, 0), 120, 0 },
        { "equal ends move apart", TagList().f64(1100, 50).f64(1101, 50), 49.5, 50 },
        { "equal ends move apart, the end set first", TagList().f64(1101, 50).f64(1100, 50), 50.5, 50 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The field starts at 0 and is 100 pixels wide, so on an axis of 0 to 100 a value equals
        // its pixel. On the reversed axis 25 is 75 away from the start at 100, which gives pixel
        // 75.
        bootGauges([&row](std::uint32_t) { return std::vector { gauge(15, field(0, 0, 100, 100, 0).raw(row.axes.str())) }; }, 0);
        // For equal ends the side that opens depends on the tag read last: the axis lies between
        // 49 and 50 when the end comes second, and between 50 and 51 when the start does. 49.5 and
        // 50.5 are the middles, so both give 50.
        EXPECT_EQ(gaugeAt<XHairGauge>(0).pixelX(row.value), row.pixel);
        TearDown();
        SetUp();
    }
}

// Y grows upwards: the start of a normal axis is the bottom row.
TEST_F(PictureTest, CrossHairRowsOnNormalAndReversedAxes)
{
    const struct {
        const char* name;
        TagList axes;
        double value;
        int pixel;
    } rows[] = {
        { "inside", TagList().f64(1102, 0).f64(1103, 100), 25, 75 },
        { "beyond the end", TagList().f64(1102, 0).f64(1103, 100), 150, 0 },
        { "below the start", TagList().f64(1102, 0).f64(1103, 100), -3, 100 },
        { "reversed inside", TagList().f64(1102, 100).f64(1103, 0), 25, 25 },
        { "reversed below", TagList().f64(1102, 100).f64(1103, 0), -5, 0 },
        { "reversed above", TagList().f64(1102, 100).f64(1103, 0), 120, 100 },
        { "equal ends move apart", TagList().f64(1102, 50).f64(1103, 50), 49.5, 50 },
        { "equal ends move apart, the end set first", TagList().f64(1103, 50).f64(1102, 50), 50.5, 50 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bootGauges([&row](std::uint32_t) { return std::vector { gauge(15, field(0, 0, 100, 100, 0).raw(row.axes.str())) }; }, 0);
        // Rows count downwards, so each result is 100 less the one for the same x axis: 25 gives
        // row 75 on the normal axis and row 25 on the reversed one. Values beyond an end are held
        // at that end's row, as for x.
        EXPECT_EQ(gaugeAt<XHairGauge>(0).pixelY(row.value), row.pixel);
        TearDown();
        SetUp();
    }
}

// The cross-hair field's picture: with transparency its key-coloured pixels leave the screen as it
// was, without it they are drawn like the others.
TEST_F(PictureTest, ACrossHairPictureSkipsItsKeyColourOnlyWhenTransparent)
{
    constexpr std::uint16_t kKey = 0xF81F;
    for (const bool transparent : { true, false }) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        bootGauges(
            [transparent](std::uint32_t) {
                const TagList tags = field(100, 100, 40, 30, 0).u16(1033, kKey).u8(6085, transparent);
                return std::vector { gauge(15, tags, { { 0 } }) };
            },
            1, kScreen);
        std::vector<std::uint16_t> picture(40 * 30, 0x1234);
        // Row 5, column 5 of a picture 40 pixels wide. With the field at (100, 100) this is screen
        // pixel (105, 105).
        picture[5 * 40 + 5] = kKey;
        pushData(0, picture.data());
        EXPECT_EQ(pixel(100, 100), 0x1234);
        EXPECT_EQ(pixel(105, 105), transparent ? kScreen : kKey);
        TearDown();
        SetUp();
    }
}

TEST_F(PictureTest, TheMarkerAppearsOnceBothInputsArrived)
{
    bootGauges(
        [](std::uint32_t) { return std::vector { gauge(15, field(200, 100, 200, 100, 0), { { 0, 75 }, { 1, 76 } }) }; }, 2,
        kScreen);
    auto& hair = gaugeAt<XHairGauge>(0);
    // On the range of 0 to 100, 25 is a quarter of the field: 200 + 200 / 4 = 250 for x and,
    // counted from the bottom, 100 + 100 - 25 = 175 for y. The position is worked out as each
    // input arrives, but the marker waits for the second one.
    push(0, 25);
    EXPECT_EQ(hair.markerX(), 250);
    EXPECT_FALSE(hair.markerShown());
    // lastFrame holds the frame last presented, so a push has to be followed by settle() before it
    // is read. presentPixel turns the drawing colour into the form the frame stores.
    settle();
    EXPECT_EQ(host.lastFrame[std::size_t(150) * kDisplayWidth + 250], presentPixel(kScreen));
    push(1, 25);
    EXPECT_EQ(hair.markerY(), 175) << "Y grows upwards";
    EXPECT_TRUE(hair.markerShown());
    settle();
    EXPECT_EQ(host.lastFrame[std::size_t(175) * kDisplayWidth + 250], presentPixel(0xFFE0));
    push(0, 75);
    settle();
    EXPECT_EQ(host.lastFrame[std::size_t(175) * kDisplayWidth + 250], presentPixel(kScreen)) << "the marker moved";
    EXPECT_EQ(host.lastFrame[std::size_t(175) * kDisplayWidth + 350], presentPixel(0xFFE0));
}

TEST_F(PictureTest, AGraphScrollsByFifthsOfItsSpan)
{
    bootGauges([](std::uint32_t) { return std::vector { gauge(23, graph(1), { { 0 } }) }; }, 1, kScreen);
    auto& g = gaugeAt<GraphGauge>(0);
    ASSERT_EQ(g.span(), 10000);
    // The first value starts the window at its own stamp. The span of 10000 ms lies across 500
    // pixels, 20 ms to a pixel, so the value at 6000 is 5000 / 20 = 250 pixels to the right of x
    // 100.
    pushAt(0, 50, 1000);
    EXPECT_EQ(g.windowStart(), 1000u);
    EXPECT_EQ(g.lastX(1), 100);
    EXPECT_EQ(g.lastY(1), 200);
    pushAt(0, 100, 6000);
    EXPECT_EQ(g.lastX(1), 350);
    EXPECT_EQ(g.lastY(1), 100);
    EXPECT_EQ(pixel(225, 150), 0xFFE0) << "the line between the points";
    // 14000 is 3 s past the end of the window. One fifth is 2 s or 100 pixels, so two are needed,
    // and the start moves from 1000 to 5000. The new point lies (14000 - 5000) / 20 = 450 pixels
    // in.
    pushAt(0, 0, 14000);
    EXPECT_EQ(g.windowStart(), 5000u) << "13 s after the start: two fifths";
    EXPECT_EQ(pixel(125, 110), 0xFFE0) << "the line moved left by 200 pixels";
    EXPECT_EQ(pixel(225, 150), 0x0841);
    EXPECT_EQ(g.lastX(1), 100 + 450);
    // The value is 9 s past the end of the window, and reaching it in steps of 2 s would take five
    // of them, the whole width. Nothing of the old line would be left, so the window starts again
    // at this stamp.
    pushAt(0, 0, 5000 + 19000);
    EXPECT_EQ(g.windowStart(), 24000u) << "19 s: cleared and restarted";
    EXPECT_EQ(g.lastX(1), 100);
    EXPECT_EQ(pixel(125, 150), 0x0841);
}

// A trace whose minimum and maximum are set equal gets a range of one: below the value when the
// maximum comes second, above it when the minimum does. The graph is 200 pixels high from y = 100.
TEST_F(PictureTest, AnEmptyTraceRangeBecomesOneWide)
{
    bootGauges(
        [](std::uint32_t) {
            TagList t;
            t.u16(1022, 100).u16(1023, 100).u16(1020, 500).u16(1021, 200).u16(1033, 0x0841).u16(8003, 10);
            // Trace 1 gets its minimum and then its maximum, trace 2 the other way round. Inputs
            // are tied to traces by role, and traces are numbered from 1, as in lastY.
            t.u16(1041, 2).f64(1005, 50).f64(1006, 50).f64(1006, 50).f64(1005, 50);
            return std::vector { gauge(23, t, { { 0, 1 }, { 1, 2 } }) };
        },
        2, kScreen);
    auto& g = gaugeAt<GraphGauge>(0);
    pushAt(0, 49.5, 1000);
    pushAt(1, 50.5, 1000);
    // Each value is the middle of its one-wide range, so both land halfway down the graph, at 100
    // + 200 / 2. If the ranges opened on the other side, the values would lie outside them and not
    // give the middle.
    EXPECT_EQ(g.lastY(1), 200) << "49 to 50";
    EXPECT_EQ(g.lastY(2), 200) << "50 to 51";
}

TEST_F(PictureTest, GraphTraceCountsAndValues)
{
    // The second count follows a valid one. It is refused as a whole and not cut down to the
    // largest allowed number, so the 2 traces set before it stay.
    bootGauges([](std::uint32_t) { return std::vector { gauge(23, graph(2).u16(1041, 11)) }; }, 0);
    EXPECT_EQ(gaugeAt<GraphGauge>(0).traceCount(), 2) << "11 traces are refused";
    TearDown();
    SetUp();
    // Here no valid count comes first, so the gauge keeps its 0 traces, and the minimum in tag
    // 1005 arrives with no trace to take it.
    bootGauges([](std::uint32_t) { return std::vector { gauge(23, TagList().f64(1005, 5).u16(1041, 11)) }; }, 0);
    EXPECT_EQ(gaugeAt<GraphGauge>(0).traceCount(), 0);
}

TEST_F(PictureTest, GoldenShapesAndPictures)
{
    const std::vector<std::uint16_t> picture = checkerPicture(160, 100);
    bootGauges(
        [](std::uint32_t) {
            return std::vector {
                gauge(14, shape(20, 20, 160, 100, 1)),
                gauge(14, shape(200, 20, 160, 100, 1).raw(gradient(1).str())),
                gauge(14, shape(380, 20, 160, 100, 1).raw(gradient(0).str())),
                gauge(14, shape(560, 20, 220, 100, 2)),
                gauge(9, TagList().u16(1022, 20).u16(1023, 160).u16(1020, 160).u16(1021, 100), { { 0 } }),
                gauge(14, shape(620, 150, 40, 300, 2)),
            };
        },
        1, 0x0000);
    // The gauge waits for this push before it shows a picture, so it has to come before the frame
    // is settled. The 160 x 100 pixels match the size in the bitmap's record.
    pushData(0, picture.data());
    EXPECT_EQ(dstest::compareWithGolden(settle(), "gauges_shapes"), "");
}

TEST_F(PictureTest, GoldenCrossHairsAndGraph)
{
    bootGauges(
        [](std::uint32_t) {
            std::vector<std::string> gauges;
            // The ten types stand 76 pixels apart. The last starts at 20 + 76 * 9 = 704 and ends
            // at 764, inside the 800 pixels of the screen. They share inputs 0 and 1, so two
            // pushes place all the markers.
            for (int type = 0; type < 10; ++type)
                gauges.push_back(gauge(15, field(20 + 76 * type, 20, 60, 60, static_cast<std::uint8_t>(type)),
                    { { 0, 75 }, { 1, 76 } }));
            gauges.push_back(gauge(23, graph(2), { { 2, 1 }, { 3, 2 } }));
            return gauges;
        },
        4, 0x0000);
    push(0, 40);
    push(1, 60);
    // The stamps run from 1000 to 13000 in steps of 100 ms. That is 2 s more than the graph's span
    // of 10 s, so the golden frame also covers a scrolled graph.
    for (int i = 0; i <= 120; ++i) {
        const std::uint32_t t = 1000 + 100 * std::uint32_t(i);
        // The sine stays between 5 and 95, within the trace's range of 0 to 100. The second trace
        // climbs by 7 and drops back after about 14 points, which gives steep lines as well as
        // smooth ones.
        pushAt(2, 50 + 45 * std::sin(i / 8.0), t);
        pushAt(3, (i * 7) % 100, t);
    }
    EXPECT_EQ(dstest::compareWithGolden(settle(), "gauges_crosshairs_graph"), "");
}

} // namespace
