// Round tachometer and picture needle gauge: scale tick angles, needle angles and quantisation, the
// one-pixel needle taken away when it moves, the wide needle as a retained shape, the picture
// needle's sweep and direction, and a golden frame.
#include "gauge_fixture.h"

#include "displaysim/setup_reader.h"
#include "displaysim/graphics.h"
#include "displaysim/needle_gauges.h"

#include <cmath>

namespace {

using namespace displaysim;
using dstest::gauge;
using dstest::GaugeTest;
using dstest::TagList;

constexpr std::uint16_t kRing = 0xFFFF;
constexpr std::uint16_t kFace = 0x2104;
constexpr std::uint16_t kNeedle = 0xF800;
constexpr std::uint16_t kLabel = 0xFFE0;
constexpr std::uint16_t kKey = 0xF81F;
constexpr double kDegree = 0.01746031746031746;

TagList roundTacho(int x, int y, int diameter, double maximum, double step, bool labelled = false, std::uint32_t font = 0)
{
    TagList t;
    t.u16(1022, static_cast<std::uint16_t>(x))
        .u16(1044, static_cast<std::uint16_t>(diameter))
        .u16(1023, static_cast<std::uint16_t>(y))
        .f64(1005, 0)
        .f64(1006, maximum)
        .f64(1035, step)
        .u16(1043, kLabel)
        .u16(1032, kRing)
        .u16(1033, kFace)
        .u16(1034, kNeedle);
    if (labelled)
        t.u32(10012, font).u32(1075, 1000);
    return t;
}

TagList pictureNeedle(int startAngle, int endAngle, double minimum, double maximum, int width)
{
    return TagList()
        .u16(1022, 100)
        .u16(1023, 100)
        .u16(1020, 160)
        .u16(1021, 160)
        .u16(8010, 80)
        .u16(8011, 80)
        .u16(8012, 10)
        .u16(1044, 70)
        .u16(8013, static_cast<std::uint16_t>(startAngle))
        .u16(8014, static_cast<std::uint16_t>(endAngle))
        .f64(1005, minimum)
        .f64(1006, maximum)
        .u16(8022, static_cast<std::uint16_t>(width))
        .u16(1032, kNeedle)
        .u16(1033, kKey)
        .u8(6085, 1);
}

// A round dial picture: a face with a ring, the corners in the key colour.
std::vector<std::uint16_t> dialPicture(int size)
{
    std::vector<std::uint16_t> pixels(std::size_t(size) * size, kKey);
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double r = std::hypot(x - c, y - c);
            if (r <= c - 4)
                pixels[std::size_t(y) * size + x] = static_cast<std::uint16_t>(0x0010 + (int(r) / 8 % 2) * 0x0100);
            else if (r <= c)
                pixels[std::size_t(y) * size + x] = 0xC618;
        }
    return pixels;
}

class NeedleTest : public GaugeTest
{
protected:
    std::vector<std::uint16_t> layer() const { return { gfxLayer(0), gfxLayer(0) + kDisplayWidth * kDisplayHeight }; }
    std::uint32_t framePixel(int x, int y) const { return host.lastFrame[std::size_t(y) * kDisplayWidth + x]; }
};

TEST_F(NeedleTest, ARoundTachoHasATickPerStepOverThreeQuartersOfATurn)
{
    bootGauges([](std::uint32_t) { return std::vector { gauge(11, roundTacho(100, 100, 300, 8000, 1000), { { 0 } }) }; }, 1);
    const auto& tacho = gaugeAt<RoundTacho>(0);
    ASSERT_EQ(tacho.tickAngles().size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(tacho.tickAngles()[i], 5.497625 + double(i) * 0.5890, 1e-3);
        EXPECT_DOUBLE_EQ(tacho.tickAngles()[i], double(i) * 3 * 3.1415 * 0.5 / 8 + 5.497625);
    }
    EXPECT_DOUBLE_EQ(tacho.needleAngle(0), 5.497625);
    EXPECT_DOUBLE_EQ(tacho.needleAngle(8000), 10.209875);
    EXPECT_DOUBLE_EQ(tacho.needleAngle(9000), 10.209875) << "clamped to the maximum";
    EXPECT_DOUBLE_EQ(tacho.needleAngle(-500), 5.497625);
    EXPECT_DOUBLE_EQ(tacho.needleAngle(2600), tacho.needleAngle(3000)) << "quantised to whole steps";
}

// The label frequency labels every nth tick; 0 keeps the label on every tick.
TEST_F(NeedleTest, ARoundTachoLabelsEveryNthTick)
{
    const std::uint16_t every[] = { 1, 2, 0 };
    bootGauges(
        [&every](std::uint32_t font) {
            std::vector<std::string> gauges;
            for (int i = 0; i < 3; ++i)
                gauges.push_back(gauge(11, roundTacho(10 + 260 * i, 10, 200, 8000, 1000, true, font).u16(1036, every[i]), { { 0 } }));
            return gauges;
        },
        1);
    const auto labels = [&](int i) { return countPixels(10 + 260 * i, 10, 10 + 260 * i + 199, 209, kLabel); };
    EXPECT_GT(labels(0), 0);
    EXPECT_LT(labels(1), labels(0)) << "every second tick";
    EXPECT_GT(labels(1), 0);
    EXPECT_EQ(labels(2), labels(0));
}

// A tick per whole step from the minimum, at most 1001 of them.
TEST_F(NeedleTest, ARoundTachoDrawsAtMostAThousandAndOneTicks)
{
    const struct
    {
        double maximum, step;
        std::size_t ticks;
    } rows[] = { { 5000, 1, 1001 }, { 1000, 1, 1001 }, { 999, 1, 1000 }, { 8500, 1000, 9 } };
    bootGauges(
        [&rows](std::uint32_t) {
            std::vector<std::string> gauges;
            for (const auto& row : rows)
                gauges.push_back(gauge(11, roundTacho(100, 100, 300, row.maximum, row.step), { { 0 } }));
            return gauges;
        },
        1);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].maximum);
        EXPECT_EQ(gaugeAt<RoundTacho>(i).tickAngles().size(), rows[i].ticks);
    }
}

TEST_F(NeedleTest, AMinimumAboveTheMaximumMovesTheMaximumAStepAboveIt)
{
    // The limit set last stands; the other moves a step (10) beyond it when they would cross or meet.
    struct Row
    {
        const char* name;
        std::uint16_t firstTag;
        double first;
        std::uint16_t secondTag;
        double second;
        double low, high;
        bool zeroGraticule = false; ///< a graticule size of 0 after the 10, which is refused
    };
    const Row rows[] = {
        { "a minimum above the maximum", 1006, 100, 1005, 150, 150, 160 },
        { "a refused graticule of 0 keeps the step", 1006, 100, 1005, 150, 150, 160, true },
        { "a minimum at the maximum", 1006, 100, 1005, 100, 100, 110 },
        { "a maximum at the minimum", 1005, 100, 1006, 100, 90, 100 },
        { "a maximum below the minimum", 1005, 150, 1006, 100, 90, 100 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bootGauges(
            [&row](std::uint32_t) {
                TagList t;
                t.u16(1022, 100)
                    .u16(1023, 100)
                    .u16(1044, 200)
                    .f64(1035, 10);
                if (row.zeroGraticule)
                    t.f64(1035, 0);
                t.f64(row.firstTag, row.first)
                    .f64(row.secondTag, row.second)
                    .u16(1043, kLabel)
                    .u16(1032, kRing)
                    .u16(1033, kFace)
                    .u16(1034, kNeedle);
                return std::vector { gauge(11, t, { { 0 } }) };
            },
            1);
        const auto& tacho = gaugeAt<RoundTacho>(0);
        EXPECT_EQ(tacho.tickAngles().size(), 2u) << row.low << " and " << row.high;
        EXPECT_DOUBLE_EQ(tacho.needleAngle(row.low), 5.497625);
        EXPECT_DOUBLE_EQ(tacho.needleAngle(row.high), 10.209875);
        EXPECT_DOUBLE_EQ(tacho.needleAngle(row.high + 40), 10.209875);
        TearDown();
        SetUp();
    }
}

TEST_F(NeedleTest, ADialReachingPastTheScreenIsCutAtItsEdge)
{
    const struct
    {
        int x, y, size, diameter;
    } rows[] = { { 100, 100, 150, 150 }, { 600, 0, 200, 200 }, { 600, 0, 250, 200 }, { 0, 400, 100, 80 },
        { 0, 380, 100, 100 },
        // Exactly the screen's height, but past its right edge: cut there.
        { 600, 0, 480, 200 },
        // Positions past the last the dial of the size so far (20) fits are not taken.
        { 629, 0, 200, 171 }, { 630, 0, 200, 200 }, { 0, 459, 30, 21 }, { 0, 460, 30, 30 },
        { 0, 470, 30, 30 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.size << " at " << row.x << "," << row.y);
        resetSetupImage();
        bootGauges(
            [&](std::uint32_t) {
                TagList t;
                t.u16(1022, static_cast<std::uint16_t>(row.x))
                    .u16(1023, static_cast<std::uint16_t>(row.y))
                    .u16(1044, static_cast<std::uint16_t>(row.size))
                    .f64(1005, 0)
                    .f64(1006, 8000)
                    .f64(1035, 1000)
                    .u16(1043, kLabel)
                    .u16(1032, kRing)
                    .u16(1033, kFace)
                    .u16(1034, kNeedle);
                return std::vector { gauge(11, t, { { 0 } }) };
            },
            1);
        EXPECT_EQ(gaugeAt<RoundTacho>(0).diameter(), row.diameter);
    }
}

TEST_F(NeedleTest, AWideNeedleIsARetainedShapeOverTheDial)
{
    bootGauges([](std::uint32_t) { return std::vector { gauge(11, roundTacho(100, 100, 300, 8000, 1000), { { 0 } }) }; }, 1);
    const auto dial = layer();
    push(0, 0);
    EXPECT_EQ(layer(), dial) << "the needle is not drawn into the drawing layer";
    settle();
    // At 0 the needle points down and to the right of the pivot (250, 250).
    const std::uint32_t needle = presentPixel(kNeedle);
    EXPECT_EQ(framePixel(250 + 60, 250 + 60), needle);
    EXPECT_NE(framePixel(250 - 60, 250 + 60), needle);
    push(0, 8000);
    settle();
    EXPECT_EQ(framePixel(250 + 60, 250 - 60), needle) << "at the maximum up and to the right";
    EXPECT_NE(framePixel(250 + 60, 250 + 60), needle);
}

// The needle is a thirtieth of the dial wide: from two pixels on it is a retained shape, narrower a
// line drawn into the drawing layer.
TEST_F(NeedleTest, ANeedleTwoPixelsWideIsAlreadyAShape)
{
    const struct {
        int diameter;
        bool shape;
    } rows[] = { { 59, false }, { 60, true }, { 90, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.diameter);
        bootGauges([&row](std::uint32_t) { return std::vector { gauge(11, roundTacho(100, 100, row.diameter, 8000, 1000), { { 0 } }) }; }, 1);
        const auto dial = layer();
        push(0, 5000);
        EXPECT_EQ(layer() == dial, row.shape);
        TearDown();
        SetUp();
    }
}

TEST_F(NeedleTest, AThinNeedleMovesByWholeStepsAndLeavesNoTrace)
{
    const auto make = [](std::uint32_t) { return std::vector { gauge(11, roundTacho(100, 100, 50, 8000, 1000), { { 0 } }) }; };
    bootGauges(make, 1);
    push(0, 5000);
    const auto only5000 = layer();
    TearDown();
    SetUp();

    bootGauges(make, 1);
    const auto dial = layer();
    push(0, 3000);
    const auto at3000 = layer();
    EXPECT_NE(at3000, dial);
    push(0, 3400);
    EXPECT_EQ(layer(), at3000) << "less than half a step leaves the needle";
    push(0, 2600);
    EXPECT_EQ(layer(), at3000);
    push(0, 5000);
    EXPECT_EQ(layer(), only5000) << "the needle at 3000 was taken away";
}

TEST_F(NeedleTest, APictureNeedleSweepsFromItsStartToItsEndAngle)
{
    const struct {
        const char* name;
        int start, end;
        double minimum, maximum;
        double sweepDegrees, atMinimum, atMaximum;
        bool reversed;
    } rows[] = {
        { "through 0 degrees", 300, 60, 0, 120, 120, 300, 420, false },
        { "plain", 30, 330, 0, 300, 300, 30, 330, false },
        { "minimum above maximum", 0, 90, 100, 0, 90, 90, 0, true },
        { "a minimum above 0", 30, 330, 1200, 4200, 300, 30, 330, false },
        { "equal bounds: the maximum a step above", 30, 330, 50, 50, 300, 30, 30, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bootGauges(
            [&row](std::uint32_t) {
                return std::vector { gauge(28, pictureNeedle(row.start, row.end, row.minimum, row.maximum, 6), { { 0 } }) };
            },
            1);
        auto& needle = gaugeAt<RTachoBMP>(0);
        const double low = std::min(row.minimum, row.maximum), high = std::max(row.minimum, row.maximum);
        push(0, low);
        EXPECT_NEAR(needle.sweepRad(), row.sweepDegrees * kDegree, 1e-12);
        EXPECT_EQ(needle.reversed(), row.reversed);
        EXPECT_NEAR(needle.needleAngle(), row.atMinimum * kDegree, 1e-9);
        push(0, high);
        EXPECT_NEAR(needle.needleAngle(), row.atMaximum * kDegree, 1e-9);
        TearDown();
        SetUp();
    }
    // Equal bounds: the maximum stands one step (1, also when the set-up gives a step of 0) above,
    // at the end angle.
    for (const bool zeroStep : { false, true }) {
        SCOPED_TRACE(zeroStep ? "a step of 0 given" : "no step given");
        bootGauges(
            [zeroStep](std::uint32_t) {
                TagList tags = pictureNeedle(30, 330, 50, 50, 6);
                if (zeroStep)
                    tags.f64(1035, 0);
                return std::vector { gauge(28, tags, { { 0 } }) };
            },
            1);
        auto& equal = gaugeAt<RTachoBMP>(0);
        push(0, 50);
        push(0, 51);
        EXPECT_NEAR(equal.needleAngle(), 330 * kDegree, 1e-9);
        TearDown();
        SetUp();
    }
}

// A picture needle of one unit a degree moves when a value rounds to another whole step, either way,
// the first move after its first value included.
TEST_F(NeedleTest, APictureNeedleMovesOnTheNextWholeStep)
{
    const struct {
        double first, second, degrees;
    } rows[] = {
        { 100, 99.2, 129 },
        { 100, 99.6, 130 },
        { 100, 100.4, 130 },
        { 100, 100.6, 131 },
        { 100.4, 99.4, 129 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.second);
        bootGauges([](std::uint32_t) { return std::vector { gauge(28, pictureNeedle(30, 330, 0, 300, 6), { { 0 } }) }; }, 1);
        auto& needle = gaugeAt<RTachoBMP>(0);
        push(0, row.first);
        push(0, row.second);
        EXPECT_NEAR(needle.needleAngle(), row.degrees * kDegree, 1e-9);
        TearDown();
        SetUp();
    }
}

// A picture needle without a width of its own is a fifteenth of its length wide (75: 5 pixels).
TEST_F(NeedleTest, APictureNeedleWithoutAWidthIsAFifteenthOfItsLength)
{
    const auto frameWith = [this](const TagList& tags) {
        bootGauges([&tags](std::uint32_t) { return std::vector { gauge(28, tags, { { 0 } }) }; }, 1, 0x0000);
        push(0, 30);
        const auto frame = settle();
        TearDown();
        SetUp();
        return frame;
    };
    // A width of -1 is the one a needle has until the set-up gives one.
    const auto unset = frameWith(pictureNeedle(45, 315, 0, 100, 5).u16(8022, 0xFFFF).u16(1044, 75));
    const auto five = frameWith(pictureNeedle(45, 315, 0, 100, 5).u16(1044, 75));
    const auto four = frameWith(pictureNeedle(45, 315, 0, 100, 4).u16(1044, 75));
    EXPECT_TRUE(unset.pixels == five.pixels);
    EXPECT_FALSE(unset.pixels == four.pixels);
}

// A picture needle up to one pixel wide is a thin line (0 and 1 draw the same); from two pixels on
// it is a shape of its width, each width its own. No hub: its size follows the width.
TEST_F(NeedleTest, APictureNeedleIsALineUpToOnePixelAndAShapeFromTwo)
{
    const auto frameWith = [this](int width) {
        bootGauges(
            [width](std::uint32_t) {
                return std::vector { gauge(
                    28, pictureNeedle(45, 315, 0, 100, width).u16(1044, 75).u8(6086, 0), { { 0 } }) };
            },
            1, 0x0000);
        push(0, 30);
        const auto frame = settle();
        TearDown();
        SetUp();
        return frame;
    };
    const auto zero = frameWith(0);
    const auto one = frameWith(1);
    const auto two = frameWith(2);
    const auto three = frameWith(3);
    EXPECT_TRUE(zero.pixels == one.pixels) << "both thin lines";
    EXPECT_FALSE(one.pixels == two.pixels) << "two pixels make a shape";
    EXPECT_FALSE(two.pixels == three.pixels);
}

TEST_F(NeedleTest, APictureNeedleDrawsItsDialPictureAroundTheKeyColour)
{
    bootGauges([](std::uint32_t) { return std::vector { gauge(28, pictureNeedle(45, 315, 0, 100, 1), { { 0 } }) }; }, 1, 0x0000);
    const std::vector<std::uint16_t> dial = dialPicture(160);
    pushData(0, dial.data());
    EXPECT_EQ(pixel(180, 180), dial[80 * 160 + 80]);
    EXPECT_EQ(pixel(101, 101), 0x0000) << "key-coloured corners are skipped";
    push(0, 50);
    const auto withNeedle = layer();
    // The needle from radius 10 to 70 at 180 degrees: straight up from the pivot (180, 180).
    EXPECT_EQ(pixel(180, 180 - 40), dial[40 * 160 + 80] ^ kNeedle);
    // A new picture is a new dial: the needle is drawn again over it.
    pushData(0, dial.data());
    EXPECT_EQ(layer(), withNeedle);
}

TEST_F(NeedleTest, GoldenNeedles)
{
    const std::vector<std::uint16_t> dial = dialPicture(160);
    bootGauges(
        [](std::uint32_t font) {
            return std::vector {
                gauge(11, roundTacho(20, 20, 300, 8000, 1000, true, font), { { 0 } }),
                gauge(11, roundTacho(340, 20, 56, 100, 10), { { 1 } }),
                gauge(28, pictureNeedle(45, 315, 0, 100, 6).u16(1022, 420).u16(1023, 100), { { 2 }, { 3, 1 } }),
                gauge(28, pictureNeedle(45, 315, 100, 0, 1).u16(1022, 600).u16(1023, 100), { { 2 }, { 3, 1 } }),
            };
        },
        4, 0x0008);
    pushData(3, dial.data());
    push(0, 6300);
    push(1, 70);
    push(2, 25);
    EXPECT_EQ(dstest::compareWithGolden(settle(), "gauges_needles"), "");
}

} // namespace
