// The drawing layer: colours, dirty rectangles, run-length images, copies, primitives, fonts,
// retained shapes and frame composition.
#include "firmware_fixture.h"
#include "image_writer.h"
#include "test_font.h"

#include "displaysim/gauge.h"
#include "displaysim/graphics.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

using namespace displaysim;
using dstest::FirmwareTest;

// Exercises the drawing calls and reads the outcome back in three ways: pixels through at, marked
// areas through rects, and whole frames through present and host.lastFrame. SetUp attaches the
// plug-in, then leaves a black layer and empty dirty lists, so that a test sees its own marks.
// Retained shapes never enter the layer and appear in composed frames, which is why their tests
// call present before they look. SetUp runs once per test, not per row, so loops that draw clear
// the screen, the lists or the shapes themselves.
class GraphicsTest : public FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        gfxInitSurface();
        gfxFillScreen(0);
        // Comes last, so that nothing marked by the initialising and the fill is left in the
        // lists.
        clearLists();
    }
    // gfxDirtyList returns a const reference, hence the casts. Both lists are emptied, because
    // drawing marks its area in each of them.
    static void clearLists()
    {
        gfxClearList(const_cast<DirtyList&>(gfxDirtyList(0)));
        gfxClearList(const_cast<DirtyList&>(gfxDirtyList(1)));
    }
    static std::uint16_t at(int x, int y, int layer = 0) { return gfxLayer(layer)[y * kDisplayWidth + x]; }
    // Returns a copy, which later drawing does not change.
    static std::vector<DirtyRect> rects(int list)
    {
        const DirtyList& l = gfxDirtyList(list);
        return { l.rects, l.rects + l.count };
    }
    /// Composes both output buffers, so that the last frame holds everything drawn.
    void present()
    {
        gfxComposeFrame();
        gfxComposeFrame();
    }
};

TEST_F(GraphicsTest, ColourForms)
{
    EXPECT_EQ(rgb888To565(0xFF0000), 0xF800);
    EXPECT_EQ(rgb888To565(0x00FF00), 0x07E0);
    EXPECT_EQ(rgb888To565(0x0000FF), 0x001F);
    // Red and blue keep 5 bits and green 6: 0x12 becomes 2, 0x34 becomes 13 and 0x56 becomes 10,
    // together 0x11AA.
    EXPECT_EQ(rgb888To565(0x123456), ((0x12 >> 3) << 11) | ((0x34 >> 2) << 5) | (0x56 >> 3));
    EXPECT_EQ(rgb565To888(0xF800), 0xFF0000u);
    EXPECT_EQ(rgb565To888(0x07E0), 0x00FF00u);
    // Back to 8 bits the values are scaled, not just shifted: 16 of 31 gives 0x84 and 32 of 63
    // gives 0x82, so a mid grey returns slightly uneven.
    EXPECT_EQ(rgb565To888(0x8410), 0x848284u);
    EXPECT_EQ(swapRedBlue(0x123456), 0x563412u);
    // The presented pixel has its top byte set to 0xFF even for black; blue stays in the lowest
    // byte.
    EXPECT_EQ(presentPixel(0xFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(presentPixel(0x0000), 0xFF000000u);
    EXPECT_EQ(presentPixel(0x001F), 0xFF0000FFu);
    EXPECT_EQ(presentPixel(0x0400), 0xFF008200u) << "green 32: (32 x 259 + 33) >> 6";
}

TEST_F(GraphicsTest, AHundredthDirtyRectangleCollapsesTheListToTheFullDisplay)
{
    // The rectangles are 4 wide and start 8 apart, so none covers another and the count really
    // reaches 99. The last one ends at 788, still on the display.
    for (int i = 0; i < 99; ++i)
        gfxInvalidate(i * 8, 0, i * 8 + 4, 4);
    ASSERT_EQ(gfxDirtyList(0).count, 99);
    // Lies clear of the others, so it is the count and not an overlap that collapses the list.
    gfxInvalidate(0, 100, 10, 110);
    EXPECT_EQ(rects(0), (std::vector<DirtyRect> { { 0, 0, 800, 480 } }));
    EXPECT_EQ(rects(1), (std::vector<DirtyRect> { { 0, 0, 800, 480 } }));
}

TEST_F(GraphicsTest, DirtyRectanglesMerge)
{
    gfxInvalidate(10, 10, 20, 20);
    gfxInvalidate(12, 12, 20, 20);
    EXPECT_EQ(rects(0), (std::vector<DirtyRect> { { 10, 10, 20, 20 } })) << "inside a listed one";
    gfxInvalidate(100, 100, 110, 110);
    gfxInvalidate(200, 100, 210, 110);
    gfxInvalidate(300, 300, 310, 310);
    // Covers the second and third rectangles but not the first or the fourth. The new one takes
    // the place of the first it covers and the rest close up, an order the comparison depends on.
    gfxInvalidate(90, 90, 250, 120);
    EXPECT_EQ(rects(0), (std::vector<DirtyRect> { { 10, 10, 20, 20 }, { 90, 90, 250, 120 }, { 300, 300, 310, 310 } }));
    gfxInvalidate(0, 0, 400, 400);
    EXPECT_EQ(rects(0), (std::vector<DirtyRect> { { 0, 0, 400, 400 } })) << "one rectangle covering three";
}

// Each shape marks the rectangle it covers, its last row and column included.
TEST_F(GraphicsTest, ShapesMarkTheRectanglesTheyCover)
{
    const Point triangle[] = { { 10, 200 }, { 40, 200 }, { 20, 230 } };
    const std::vector<std::uint16_t> picture(30 * 20, 0x1234);
    // One bit per pixel: 16 pixels make 2 bytes a row, for 8 rows.
    const std::vector<std::uint8_t> mono(2 * 8, 0xA5);
    // The right and bottom of covered lie one past the last pixel drawn: a circle of radius 10
    // around 100 reaches 110, so its edge is 111. Images and moves are given by size, so 500 plus
    // a width of 30 ends at 530.
    const struct
    {
        const char* name;
        std::function<void()> draw;
        DirtyRect covered;
    } rows[] = {
        { "rectangle", [] { gfxRect(10, 10, 20, 15, 0xFF0000, 1, 0x0000FF); }, { 10, 10, 21, 16 } },
        { "circle", [] { gfxCircle(100, 100, 10, 0xFFFFFF, false); }, { 90, 90, 111, 111 } },
        { "ellipse", [] { gfxEllipse(200, 100, 20, 10, 0xFFFFFF, false); }, { 180, 90, 221, 111 } },
        { "filled circle", [] { gfxFilledCircle(300, 100, 10, 0xFFFFFF, false); }, { 290, 90, 311, 111 } },
        { "filled ellipse", [] { gfxFilledEllipse(400, 100, 20, 10, 0xFFFFFF, 0xFF0000); }, { 380, 90, 421, 111 } },
        { "polygon", [&triangle] { gfxPolygon(3, triangle, 0xFFFFFF, 1, 0x00FF00, false); }, { 10, 200, 41, 231 } },
        { "moved rectangle", [] { gfxMoveRect(0, 0, 50, 60, 30, 20); }, { 50, 60, 80, 80 } },
        { "image", [&picture] { gfxDrawImage(500, 300, 30, 20, picture.data(), false, 0); }, { 500, 300, 530, 320 } },
        { "mono bitmap", [&mono] { gfxDrawMono(600, 50, 16, 8, 0, 0, mono.data(), 2, 0xFFFFFF); }, { 600, 50, 616, 58 } },
        { "restored mono bitmap", [&mono] { gfxRestoreMono(620, 70, 16, 8, 0, 0, mono.data(), 2); },
            { 620, 70, 636, 78 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the rectangles of earlier rows would still be listed and the comparison
        // with a single one would fail.
        clearLists();
        row.draw();
        EXPECT_EQ(rects(0), (std::vector<DirtyRect> { row.covered }));
        EXPECT_EQ(rects(1), (std::vector<DirtyRect> { row.covered }));
    }
}

TEST_F(GraphicsTest, InitialisingTheSurfaceEmptiesBothDirtyLists)
{
    gfxRect(10, 10, 20, 15, 0xFF0000, 1, 0x0000FF);
    // Shows that there is something to empty; otherwise the checks after the call would pass
    // without it doing anything.
    ASSERT_FALSE(rects(0).empty());
    ASSERT_FALSE(rects(1).empty());
    gfxInitSurface();
    EXPECT_TRUE(rects(0).empty());
    EXPECT_TRUE(rects(1).empty());
}

TEST_F(GraphicsTest, InvalidatedRectanglesAreClampedAndReversedOnesIgnored)
{
    gfxInvalidate(-5, -5, 900, 600);
    EXPECT_EQ(rects(0), (std::vector<DirtyRect> { { 0, 0, 800, 480 } }));
    clearLists();
    // Left 20 lies beyond right 10, so nothing is listed. The list is thus still empty for the
    // next call, whose equal edges give an entry of no area.
    gfxInvalidate(20, 20, 10, 30);
    EXPECT_TRUE(rects(0).empty());
    gfxInvalidate(20, 20, 20, 20);
    EXPECT_EQ(rects(0), (std::vector<DirtyRect> { { 20, 20, 20, 20 } })) << "equal edges are kept";
}

TEST_F(GraphicsTest, RunLengthImages)
{
    // Two equal bytes are followed by a count n and stand for n + 1 bytes: 41 41 03 gives four,
    // and 05 05 00 gives a single 05. A pair that ends the data has no count and stands for
    // itself. The "mixed" row passes its lengths because its text contains a zero byte.
    const struct {
        const char* name;
        std::string encoded;
        std::uint32_t decodedLength;
        std::string expected;
    } rows[] = {
        { "a pair and its count", "\x41\x41\x03", 4, "AAAA" },
        { "single bytes", "abc", 3, "abc" },
        { "mixed", std::string("x\x05\x05\x00y", 5), 3, std::string("x\x05y", 3) },
        { "never beyond the decoded length", "\x41\x41\xFF", 3, "AAA" },
        { "a pair at the end", "zz", 2, "zz" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The header is the decoded length, then the length of the whole form with its 8 header
        // bytes: three encoded bytes give 11.
        const std::string form = dstest::le32(row.decodedLength)
            + dstest::le32(static_cast<std::uint32_t>(row.encoded.size() + 8)) + row.encoded;
        std::vector<std::uint8_t> decoded;
        ASSERT_TRUE(decodeRunLength(reinterpret_cast<const std::uint8_t*>(form.data()),
            static_cast<std::uint32_t>(form.size()), decoded));
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), row.expected);
    }
    std::vector<std::uint8_t> decoded;
    // States 40 bytes while 10 are handed over, so decoding must refuse it.
    const std::string tooLong = dstest::le32(4) + dstest::le32(40) + "ab";
    EXPECT_FALSE(decodeRunLength(reinterpret_cast<const std::uint8_t*>(tooLong.data()), 10, decoded));
    // The lengths agree here, 9 stated and 9 given; what is refused is the decoded length of
    // 0x2000000, 32 MiB.
    const std::string huge = dstest::le32(0x2000000) + dstest::le32(9) + "a";
    EXPECT_FALSE(decodeRunLength(reinterpret_cast<const std::uint8_t*>(huge.data()), 9, decoded));
}

TEST_F(GraphicsTest, CopyingAWideBlockRightOverItselfThrows)
{
    EXPECT_THROW(gfxCopyRows(0, 0, 10, 0, 900, 4), std::logic_error);
    // Checks the message. If nothing were thrown this block would pass silently; the EXPECT_THROW
    // above catches that case.
    try {
        gfxCopyRows(0, 0, 10, 0, 900, 4);
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Graphics row overrun");
    }
    // The same width and height moved straight down, so the width alone is not what throws.
    EXPECT_NO_THROW(gfxCopyRows(0, 0, 0, 10, 900, 4)) << "not to the right";
}

TEST_F(GraphicsTest, OverlappingCopiesKeepTheSource)
{
    for (int x = 0; x < 20; ++x)
        gfxPutPixel(x, 5, static_cast<std::uint32_t>(x) << 3);
    // Saved before the copy, which overwrites columns 3 to 19 of its own source.
    const std::vector<std::uint16_t> row(gfxLayer(0) + 5 * 800, gfxLayer(0) + 5 * 800 + 20);
    gfxCopyRows(0, 5, 3, 5, 20, 1);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(at(x + 3, 5), row[static_cast<std::size_t>(x)]) << x;
    gfxFillScreen(0);
    for (int y = 0; y < 10; ++y)
        gfxPutPixel(0, y, 0xFF0000 | static_cast<std::uint32_t>(y));
    // After the reduction to 5 bits, rows 0 to 7 have blue 0 and rows 8 and 9 have blue 1, so top
    // and bottom differ. Copying from the top down would overwrite row 9 before it was read, and
    // row 13 would end up with the colour of an upper row.
    const std::uint16_t top = at(0, 0), bottom = at(0, 9);
    gfxCopyRows(0, 0, 0, 4, 1, 10);
    EXPECT_EQ(at(0, 4), top);
    EXPECT_EQ(at(0, 13), bottom);
}

// A copy record with no width or height copies one column or one row.
TEST_F(GraphicsTest, ACopyRecordOfNoSizeCopiesOnePixelOfThatSide)
{
    // A width or height of 0 counts as 1, so a record of 0 by 3 copies a column of three pixels.
    const struct
    {
        const char* name;
        int w, h;
        int wide, high; ///< the block copied
    } rows[] = { { "no size", 0, 0, 1, 1 }, { "no width", 0, 3, 1, 3 }, { "no height", 3, 0, 3, 1 },
        { "both", 2, 2, 2, 2 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        gfxFillScreen(0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                gfxPutPixel(10 + x, 10 + y, 0xFF0000);
        CopyRecord copy;
        copy.sx = 10;
        copy.sy = 10;
        copy.dx = 100;
        copy.dy = 100;
        copy.w = row.w;
        copy.h = row.h;
        gfxCopyRect(copy);
        // Looks at 5 by 5 pixels, more than any row copies, so a copy that is too large fails as
        // well.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(at(100 + x, 100 + y) != 0, x < row.wide && y < row.high) << x << "," << y;
    }
}

// Saving a rectangle of the work layer as background copies every pixel of it that lies on the
// display, the first and last rows and columns too, and nothing around it.
TEST_F(GraphicsTest, SavingABackgroundRectangleCopiesAllOfItOnTheDisplay)
{
    struct Row
    {
        const char* name;
        int x, y, w, h;
    };
    // The corner rows end exactly at the display's limits: 796 + 4 = 800 and 477 + 3 = 480. The
    // two partial rows have pixels off the display that must be left out, so y -2 with height 4
    // leaves rows 0 and 1.
    const Row rows[] = {
        { "top left corner", 0, 0, 4, 3 },
        { "bottom right corner", 796, 477, 4, 3 },
        { "partly above the display", 10, -2, 4, 4 },
        { "partly right of the display", 798, 100, 5, 2 },
        { "inside", 300, 200, 3, 2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gfxFillScreen(0xFFFFFF);
        // The background starts as the opposite of the white work layer, so a copied pixel is told
        // from an untouched one.
        std::fill_n(gfxLayer(3), kDisplayWidth * kDisplayHeight, std::uint16_t { 0 });
        gfxSaveBackgroundRect(row.x, row.y, row.w, row.h);
        // Runs one pixel beyond the rectangle on each side, cut to the display, to see that the
        // neighbours stay black.
        for (int y = std::max(row.y - 1, 0); y <= std::min(row.y + row.h, kDisplayHeight - 1); ++y)
            for (int x = std::max(row.x - 1, 0); x <= std::min(row.x + row.w, kDisplayWidth - 1); ++x) {
                const bool inside = x >= row.x && x < row.x + row.w && y >= row.y && y < row.y + row.h;
                EXPECT_EQ(at(x, y, 3), inside ? 0xFFFF : 0) << x << ", " << y;
            }
    }
}

TEST_F(GraphicsTest, APolygonWithAHorizontalTopEdgeFillsItsTopRow)
{
    const Point square[4] = { { 10, 10 }, { 20, 10 }, { 20, 20 }, { 10, 20 } };
    // The polygon's edges are inclusive: columns 10 and 20 are lit, 9 and 21 are not, and the
    // marked rectangle ends at 21.
    gfxPolygon(4, square, 0xFFFFFF, 1, 0xFFFFFF, false);
    for (int x = 10; x <= 20; ++x)
        EXPECT_EQ(at(x, 10), 0xFFFF) << x;
    EXPECT_EQ(at(15, 15), 0xFFFF);
    EXPECT_EQ(at(9, 10), 0);
    EXPECT_EQ(at(21, 15), 0);
    EXPECT_EQ(rects(0), (std::vector<DirtyRect> { { 10, 10, 21, 21 } }));
}

TEST_F(GraphicsTest, APolygonCutToOneRowByTheDisplayEdgeStillFillsThatRow)
{
    // Filled in the outline's colour, so only the fill draws: the one row left on the display is
    // the polygon's whole visible part.
    const struct
    {
        const char* name;
        int top, bottom, row;
    } rows[] = { { "above the display", -12, 0, 0 },
        { "below the display", kDisplayHeight - 1, kDisplayHeight + 12, kDisplayHeight - 1 } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        gfxFillScreen(0);
        // The casts are needed because braces do not allow an int variable to narrow to the 16-bit
        // coordinates.
        const Point box[4] = { { 100, std::int16_t(r.top) }, { 140, std::int16_t(r.top) },
            { 140, std::int16_t(r.bottom) }, { 100, std::int16_t(r.bottom) } };
        gfxPolygon(4, box, 0xFFFFFF, 1, 0xFFFFFF, false);
        for (int x : { 100, 120, 140 })
            EXPECT_EQ(at(x, r.row), 0xFFFF) << x;
        EXPECT_EQ(at(99, r.row), 0);
        EXPECT_EQ(at(141, r.row), 0);
    }
}

TEST_F(GraphicsTest, ARectangleFillsItsInsideAndDrawsItsSides)
{
    // The corners are both part of the rectangle, so the side colour is found at 20, 15 and the
    // marked area ends at 21, 16. The first colour is for the sides, the last for the inside.
    gfxRect(10, 10, 20, 15, 0xFF0000, 1, 0x0000FF);
    EXPECT_EQ(at(10, 10), 0xF800);
    EXPECT_EQ(at(20, 15), 0xF800);
    EXPECT_EQ(at(15, 12), 0x001F);
    EXPECT_EQ(rects(0), (std::vector<DirtyRect> { { 10, 10, 21, 16 } }));
}

TEST_F(GraphicsTest, LinesAreContinuousAndXorTwiceRestores)
{
    gfxLine(5, 5, 50, 17, 0xFFFFFF, 0);
    // Every row between the ends has at least one lit pixel.
    for (int y = 5; y <= 17; ++y) {
        int lit = 0;
        for (int x = 5; x <= 50; ++x)
            lit += at(x, y) != 0;
        EXPECT_GT(lit, 0) << y;
    }
    EXPECT_EQ(at(5, 5), 0xFFFF);
    EXPECT_EQ(at(50, 17), 0xFFFF);
    // A ground that is not black: the second XOR has to bring back these very bits, not just
    // zeros.
    gfxFillScreen(0x102030);
    const std::vector<std::uint16_t> before(gfxLayer(0), gfxLayer(0) + 800 * 480);
    // Runs from right to left and upwards, the opposite of the line above. The last argument
    // selects XOR, and two equal calls cancel out.
    gfxLine(100, 300, 40, 200, 0x00FF00, 1);
    gfxLine(100, 300, 40, 200, 0x00FF00, 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), gfxLayer(0)));
}

TEST_F(GraphicsTest, TheBuiltInFontDrawsQuestionMarksForOtherCodes)
{
    // Compares the pointers: codes below 32 and above 125 get the very glyph of the question mark,
    // not a similar one.
    EXPECT_EQ(builtinGlyph(10), builtinGlyph('?'));
    EXPECT_EQ(builtinGlyph(126), builtinGlyph('?'));
    EXPECT_EQ(builtinGlyph(31), builtinGlyph('?'));
    EXPECT_NE(builtinGlyph('A'), builtinGlyph('?'));
    EXPECT_NE(builtinGlyph(125), builtinGlyph('?')) << "the last glyph is its own";
    const char text[] = { 'A', 10, 0 };
    gfxText8x14(text, 100, 50, 0xFFFFFF);
    for (int glyph = 0; glyph < 2; ++glyph) {
        // Bit 7 of a row byte is the leftmost pixel, hence the shift by 7 - c below.
        const std::uint8_t* rows = builtinGlyph(glyph == 0 ? 'A' : '?');
        for (int r = 0; r < 14; ++r)
            for (int c = 0; c < 8; ++c)
                EXPECT_EQ(at(100 + 8 * glyph + c, 50 + r) != 0, ((rows[r] >> (7 - c)) & 1) != 0)
                    << glyph << " " << r << " " << c;
    }
    // Every printable glyph has ink, the space none.
    for (int code = 33; code <= 125; ++code) {
        int ink = 0;
        for (int r = 0; r < 14; ++r)
            ink += builtinGlyph(static_cast<unsigned char>(code))[r];
        EXPECT_GT(ink, 0) << code;
    }
    for (int r = 0; r < 14; ++r)
        EXPECT_EQ(builtinGlyph(' ')[r], 0);
}

TEST_F(GraphicsTest, CentredTextStartsAtHalfTheWidthLessFourPixelsPerCharacter)
{
    gfxTextCentred8x14("II", 100, 0xFFFFFF);
    // Starts beyond the last column, so a text that draws nothing leaves 800 and fails the
    // comparison.
    int left = 800;
    for (int x = 0; x < 800; ++x)
        for (int y = 100; y < 114; ++y)
            if (at(x, y))
                left = std::min(left, x);
    const std::uint8_t* rows = builtinGlyph('I');
    // The glyph's own blank columns count too: two characters start at 400 - 2 x 4 = 392, and the
    // first ink lies firstColumn further right.
    int firstColumn = 8;
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 8; ++c)
            if ((rows[r] >> (7 - c)) & 1)
                firstColumn = std::min(firstColumn, c);
    EXPECT_EQ(left, 392 + firstColumn);
}

TEST_F(GraphicsTest, BitmapFontMetricsAndGlyphs)
{
    const std::vector<std::uint8_t> bytes = dstest::testFontBytes();
    BitmapFont font;
    const BitmapFont* view = BitmapFont::make(bytes, font);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(fontLineHeight(view), 16);
    EXPECT_EQ(fontCharWidth('A', view), 16);
    EXPECT_EQ(fontTextWidth("abc", view), 48);
    // One byte short, which is enough for make to refuse the sheet.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
    BitmapFont other;
    EXPECT_EQ(BitmapFont::make(cut, other), nullptr) << "a sheet that does not fit";

    // Code 10 draws glyph 0; a glyph is drawn from x + A.
    const char ten[] = { 10, 0 };
    fontDrawText(ten, 0, 100, 100, 0xFFFFFF, view);
    // 103 is the pen at 100, plus the glyph's offset of 1, plus column 2 of the cell. Row 115 is
    // the last of the 16 rows, and row 113 lies just above the two lit ones.
    EXPECT_NE(at(103, 115), 0) << "glyph 0 has two rows at the bottom of its cell";
    EXPECT_EQ(at(103, 113), 0);
    EXPECT_EQ(at(102, 115), 0) << "column 2 of the cell is its first lit one, drawn at 100 + 1 + 2";
    gfxFillScreen(0);
    // Alignment 2 takes x as the end of the text: the 16-pixel character starts at 184, and its
    // first lit column is at 187.
    fontDrawText("!", 2, 200, 100, 0xFFFFFF, view);
    EXPECT_NE(at(200 - 16 + 3, 115), 0) << "right aligned: the text ends at x";
}

// A circle of radius zero, filled or not, is its centre pixel; a negative radius draws nothing.
TEST_F(GraphicsTest, ACircleOfRadiusZeroIsItsCentrePixel)
{
    const auto lit = [] {
        int n = 0;
        for (int y = 90; y <= 110; ++y)
            for (int x = 90; x <= 110; ++x)
                n += at(x, y) != 0 ? 1 : 0;
        return n;
    };
    for (const bool filled : { false, true }) {
        SCOPED_TRACE(filled ? "filled" : "outline");
        gfxFillScreen(0);
        const auto circle = filled ? gfxFilledCircle : gfxCircle;
        // Comes before the radius of zero on the same black screen, so the single pixel counted
        // later cannot stem from this call.
        circle(100, 100, -1, 0xFFFFFF, false);
        EXPECT_EQ(lit(), 0);
        circle(100, 100, 0, 0xFFFFFF, false);
        EXPECT_EQ(lit(), 1);
        EXPECT_NE(at(100, 100), 0);
    }
}

TEST_F(GraphicsTest, UpdateTextChangesOnlyWhatChanged)
{
    const std::vector<std::uint8_t> bytes = dstest::testFontBytes();
    BitmapFont font;
    const BitmapFont* view = BitmapFont::make(bytes, font);
    gfxFillScreen(0x000040);
    // updateText erases by putting the saved background back, so the plain screen has to be saved
    // before any text is drawn on it.
    gfxSaveBackground();
    Gauge::updateText(0, view, 100, 100, 0xFFFFFF, "12", "");
    const std::vector<std::uint16_t> drawn12(gfxLayer(0), gfxLayer(0) + 800 * 480);
    clearLists();
    // The last two arguments are the new text and the one now on screen. The "1" is common to both
    // and fills 100 to 115, so marks may begin at 116.
    Gauge::updateText(0, view, 100, 100, 0xFFFFFF, "13", "12");
    // Only the second character's cell was touched.
    for (const DirtyRect& r : rects(0))
        EXPECT_GE(r.left, 116);
    gfxFillScreen(0x000040);
    // Draws the text afresh on a plain screen as the reference; the same text reached by way of
    // "12" must then match it over the whole layer.
    Gauge::updateText(0, view, 100, 100, 0xFFFFFF, "13", "");
    const std::vector<std::uint16_t> fresh13(gfxLayer(0), gfxLayer(0) + 800 * 480);
    gfxFillScreen(0x000040);
    Gauge::updateText(0, view, 100, 100, 0xFFFFFF, "12", "");
    Gauge::updateText(0, view, 100, 100, 0xFFFFFF, "13", "12");
    EXPECT_TRUE(std::equal(fresh13.begin(), fresh13.end(), gfxLayer(0)));
    // To an empty text: everything erased back to the background.
    Gauge::updateText(0, view, 100, 100, 0xFFFFFF, "", "13");
    for (int x = 100; x < 140; ++x)
        for (int y = 100; y < 116; ++y)
            ASSERT_EQ(at(x, y), rgb888To565(0x000040)) << x << "," << y;
    // Centred texts of different widths are redrawn whole, right-aligned ones end at x.
    Gauge::updateText(1, view, 400, 200, 0xFFFFFF, "abc", "");
    Gauge::updateText(1, view, 400, 200, 0xFFFFFF, "ab", "abc");
    std::vector<std::uint16_t> centred(gfxLayer(0), gfxLayer(0) + 800 * 480);
    gfxFillScreen(0x000040);
    Gauge::updateText(1, view, 400, 200, 0xFFFFFF, "ab", "");
    EXPECT_TRUE(std::equal(centred.begin(), centred.end(), gfxLayer(0)));
    gfxFillScreen(0x000040);
    // Right-aligned at 600, "42" starts at 568 and "142" at 552. The old digits keep their places,
    // and the new one appears to their left.
    Gauge::updateText(2, view, 600, 300, 0xFFFFFF, "42", "");
    Gauge::updateText(2, view, 600, 300, 0xFFFFFF, "142", "42");
    std::vector<std::uint16_t> right(gfxLayer(0), gfxLayer(0) + 800 * 480);
    gfxFillScreen(0x000040);
    Gauge::updateText(2, view, 600, 300, 0xFFFFFF, "142", "");
    EXPECT_TRUE(std::equal(right.begin(), right.end(), gfxLayer(0)));
}

// With glyphs of two widths: an updated text looks the same as the text drawn afresh, whichever
// characters changed and however the text is aligned.
TEST_F(GraphicsTest, UpdatedTextsWithNarrowGlyphsLookLikeFreshOnes)
{
    const std::vector<std::uint8_t> bytes = dstest::testFontBytes('i');
    BitmapFont font;
    const BitmapFont* view = BitmapFont::make(bytes, font);
    ASSERT_NE(view, nullptr);
    // The rows below depend on this difference: with equal widths the pens would never get out of
    // step.
    ASSERT_LT(fontTextWidth("i", view), fontTextWidth("a", view));
    struct Row
    {
        int align;
        const char* old;
        const char* next;
    };
    // Alignment 0 is left, 1 centred and 2 right. Texts of equal width in other orders, such as
    // "aibc" and "iabc", start at the same place but have their later characters at different
    // positions, so comparing by index alone would leave remains behind.
    const Row rows[] = {
        { 0, "abcd", "abid" }, // a narrower character in the middle
        { 0, "aicd", "abcd" },
        { 0, "abc", "abcde" },
        { 0, "abcde", "abx" },
        { 1, "aibc", "iabc" }, // the same width, the pens out of step
        { 1, "iaab", "aaib" }, // the same character with the pens out of step
        { 1, "abcd", "abxd" },
        { 1, "abcd", "abid" },
        { 1, "ab", "abcd" },
        { 1, "aii", "aa" }, // the same width in fewer characters
        { 1, "iiii", "aa" },
        { 1, "aa", "iia" }, // the same width in more characters
        { 1, "ai", "aii" },
        { 2, "aibc", "iabc" },
        { 2, "iaab", "aaib" },
        { 2, "abcd", "xbcd" },
        { 2, "abcd", "bcd" },
        { 2, "cd", "abcd" },
        { 2, "ab", "ba" }, // each character where the other text had the other one
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.align << " " << row.old << " to " << row.next);
        gfxFillScreen(0x000040);
        gfxSaveBackground();
        // The reference, drawn with an empty old text, so nothing is erased first.
        Gauge::updateText(row.align, view, 400, 200, 0xFFFFFF, row.next, "");
        const std::vector<std::uint16_t> fresh(gfxLayer(0), gfxLayer(0) + 800 * 480);
        gfxFillScreen(0x000040);
        Gauge::updateText(row.align, view, 400, 200, 0xFFFFFF, row.old, "");
        Gauge::updateText(row.align, view, 400, 200, 0xFFFFFF, row.next, row.old);
        EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), gfxLayer(0)));
    }
}

TEST_F(GraphicsTest, ComposedFramesCarryTheDirtyAreasAndTheRetainedShapes)
{
    gfxRect(100, 100, 200, 150, 0xFFFFFF, 1, 0x204080);
    // A handle of -1 asks for a new slot, and the call writes the slot's number back; the first
    // line gets 0.
    int line = -1;
    shapeSetLine(line, 300, 300, 500, 350, 0xFF0000, 3, false);
    ASSERT_EQ(line, 0);
    present();
    // Composing presents a frame each time. The count is from the start of the test, so nothing
    // may have been presented earlier.
    ASSERT_EQ(host.framesPresented, 2);
    EXPECT_EQ(host.lastFrame[120 * 800 + 150], presentPixel(rgb888To565(0x204080)));
    EXPECT_EQ(host.lastFrame[300 * 800 + 300], 0xFFFF0000u) << "the line is drawn over the frame";
    EXPECT_EQ(at(300, 300), 0) << "but never into the drawing layer";
    shapeFreeLine(line);
    // Two frames again: after one, the other output buffer would still contain the line.
    present();
    EXPECT_EQ(host.lastFrame[300 * 800 + 300], 0xFF000000u) << "a freed line is gone from both buffers";
}

// A retained line that clips keeps its width on the screen: an end whose width would reach the
// last row moves up until it fits; the frame is then that of the moved line.
TEST_F(GraphicsTest, AClippedLineMovesUpUntilItsWidthFits)
{
    // With a width of 3, ends at 478 and 479 move to 477, while 476 stays. Each end moves by
    // itself, so a sloping line changes its slope.
    const struct
    {
        const char* name;
        int y0, y1; ///< of the clipped line
        int shownY0, shownY1; ///< of the line it looks as
    } rows[] = {
        { "both ends too low", 478, 478, 477, 477 },
        { "both ends fit", 476, 476, 476, 476 },
        { "the first end too low", 479, 300, 477, 300 },
        { "the second end too low", 300, 479, 300, 477 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int clipped = -1;
        shapeSetLine(clipped, 100, row.y0, 300, row.y1, 0xFF0000, 3, true);
        present();
        // A copy, since the frames composed further down replace lastFrame.
        const std::vector<std::uint32_t> shown = host.lastFrame;
        // Freed and composed away before the plain line is drawn; otherwise both lines would be in
        // the frame it is compared with.
        shapeFreeLine(clipped);
        present();
        int plain = -1;
        shapeSetLine(plain, 100, row.shownY0, 300, row.shownY1, 0xFF0000, 3, false);
        present();
        EXPECT_TRUE(shown == host.lastFrame);
        // Two blank frames would be equal too, so the line must really be visible.
        EXPECT_GT(std::count(shown.begin(), shown.end(), 0xFFFF0000u), 0);
        shapeFreeLine(plain);
        present();
    }
}

// A freed retained shape leaves nothing behind in either buffer: it marked all it covered.
TEST_F(GraphicsTest, AFreedRetainedShapeLeavesNothingBehind)
{
    const Point triangle[] = { { 100, 400 }, { 180, 380 }, { 140, 460 } };
    // The handles are lost when show returns, so free names slot 0. That works because each row
    // frees its shape before the next one begins, and the slot is then given out again.
    const struct
    {
        const char* name;
        std::function<void()> show;
        std::function<void()> free;
    } rows[] = {
        { "line", [] { int h = -1; shapeSetLine(h, 300, 300, 500, 350, 0xFF0000, 3, false); },
            [] { shapeFreeLine(0); } },
        { "ellipse", [] { int h = -1; shapeSetCircle(h, 400, 240, 30, 20, 0x00FF00, false); },
            [] { shapeFreeCircle(0); } },
        { "filled circle", [] { int h = -1; shapeSetCircle(h, 200, 120, 25, 25, 0xFFFFFF, true); },
            [] { shapeFreeCircle(0); } },
        { "polygon",
            [&triangle] {
                int h = -1;
                ASSERT_TRUE(shapeSetPolygon(h, 3, triangle, 0xFFFFFF, 0x0000FF, true));
            },
            [] { shapeFreePolygon(0); } },
    };
    // Counts what is not opaque black, the value that an empty screen is presented as.
    const auto lit = [this] {
        return std::count_if(host.lastFrame.begin(), host.lastFrame.end(), [](std::uint32_t p) { return p != 0xFF000000u; });
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.show();
        // Both buffers must hold the shape before it is freed, or the later check would say
        // nothing about one of them.
        present();
        EXPECT_GT(lit(), 0) << "shown";
        row.free();
        present();
        EXPECT_EQ(lit(), 0) << "gone";
    }
}

TEST_F(GraphicsTest, AFullShapeTableLeavesTheHandleUnset)
{
    // Each handle starts at -1 and so takes a slot of its own, until all kRetainedSlots are used.
    std::vector<int> handles(kRetainedSlots, -1);
    for (int& handle : handles)
        shapeSetCircle(handle, 10, 10, 3, 3, 0xFFFFFF, true);
    int extra = -1;
    shapeSetCircle(extra, 10, 10, 3, 3, 0xFFFFFF, true);
    EXPECT_EQ(extra, -1);
    // Six points are refused with the handle left at -1. The next free polygon slot is still 0, so
    // the refusal took none, and the full circle table does not count against polygons.
    const Point points[6] = {};
    int polygon = -1;
    EXPECT_FALSE(shapeSetPolygon(polygon, 6, points, 0, 0, true));
    EXPECT_EQ(polygon, -1);
    EXPECT_EQ(shapeNewPolygonHandle(), 0);
}

TEST_F(GraphicsTest, PrimitivesPicture)
{
    gfxFillScreen(0x101828);
    gfxRect(20, 20, 220, 140, 0xFFFFFF, 1, 0x2060C0);
    gfxCircle(330, 80, 55, 0xFFFF00, false);
    gfxFilledCircle(470, 80, 55, 0x30C030, false);
    gfxEllipse(640, 80, 120, 45, 0xFF8000, false);
    gfxFilledEllipse(130, 260, 100, 60, 0xFFFFFF, 0xC02020);
    const Point pentagon[5] = { { 330, 190 }, { 410, 245 }, { 380, 330 }, { 280, 330 }, { 250, 245 } };
    gfxPolygon(5, pentagon, 0xFFFFFF, 1, 0x8040C0, false);
    const Point arrow[4] = { { 480, 200 }, { 760, 260 }, { 480, 320 }, { 540, 260 } };
    gfxPolygon(4, arrow, 0x40E0E0, 0, 0, false);
    // The lower ends are spaced 45 apart and the upper ones 30, so the lines fan out: the last
    // runs from x 250 to 355.
    for (int i = 0; i < 8; ++i)
        gfxLine(40 + i * 30, 360, 40 + i * 45, 460, 0xE0E0E0, 0);
    gfxDrawLine({ 420, 380, 760, 450, 0xF0C000, 0, 7 });
    gfxDrawLine({ 420, 460, 760, 460, 0x00C0FF, 0, 5 });
    gfxDrawLine({ 780, 360, 780, 470, 0x00C0FF, 0, 5 });
    gfxText8x14("Drawing primitives 0123456789 !#%&*+-/:;<=>?@[]^_{|}", 16, 340, 0xFFFFFF);
    gfxText8x14("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ", 16, 160, 0xFFFFFF);
    present();
    // Expects an empty text as the answer, so whatever else is returned appears in the failure
    // message. Changing a drawing call above changes the picture that the stored one must match.
    EXPECT_EQ(compareWithGolden(frame(), "primitives"), "");
}

} // namespace
