// Drawing primitives into the 16-bit surface, fonts, the bitmap cache, retained shapes, dirty
// rectangles and the composition of frames.
#include "displaysim/graphics.h"

#include "displaysim/host.h"
#include "displaysim/setup_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace displaysim {

namespace {

// The layers lie below one another in one block, so row y of layer n is surface row n *
// kDisplayHeight + y.
constexpr int kSurfaceRows = kDisplayHeight * kSurfaceLayers;
constexpr int kLayerPixels = kDisplayWidth * kDisplayHeight;
// Marks a row of the edge tables that no edge has crossed yet.
constexpr std::int16_t kNoEdge = -100;
// Upper bound for the decoded length a run-length header may ask for, tested before memory is
// taken.
constexpr std::uint32_t kDecodedLimit = 0x1000000;

// used claims the slot and visible lets gfxComposeFrame draw it. Assigning {} clears both, which
// is how a slot is freed.
struct RetainedLine
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::uint32_t colour = 0;
    int width = 1;
    bool clip = false;
    bool used = false;
    bool visible = false;
};

struct RetainedCircle
{
    int cx = 0, cy = 0, rx = 0, ry = 0;
    std::uint32_t colour = 0;
    bool filled = false;
    bool used = false;
    bool visible = false;
};

struct RetainedPolygon
{
    int count = 0;
    Point points[kMaxPolygonPoints];
    std::uint32_t outline = 0;
    std::uint32_t fill = 0;
    bool filled = false;
    bool used = false;
    bool visible = false;
};

// The state shared by the drawing functions. The edge tables and rowBuffer are scratch memory for
// one fill or copy at a time, so their content means nothing between calls.
struct Graphics
{
    std::unique_ptr<std::uint16_t[]> surface;
    // Added to the row by gfxRowSpan, so this one number decides which layer the primitives draw
    // into.
    int rowOffset = 0;
    // Toggles between 0 and 1 with each composed frame: 0 stands for layer 2 and 1 for layer 1.
    int outputBuffer = 0;
    // One list per output buffer. A change is recorded in both, since each buffer is brought up to
    // date in a different frame and its list is emptied then.
    DirtyList lists[2];
    std::int16_t edge1[kSurfaceRows];
    std::int16_t edge2[kSurfaceRows];
    std::uint16_t rowBuffer[kDisplayWidth];
    RetainedLine lines[kRetainedSlots];
    RetainedCircle circles[kRetainedSlots];
    RetainedPolygon polygons[kRetainedSlots];
    // While a frame is composed, the shapes drawn into the output buffer mark areas themselves.
    bool composing = false;
};

// Freed by gfxRelease when the firmware shuts down; made again on the next use.
Graphics* graphicsState = nullptr;

// Makes the state on first use, still without a surface. Until gfxInitSurface has run, gfxRowSpan
// gives empty rows and the primitives draw nothing.
Graphics& g()
{
    if (!graphicsState)
        graphicsState = new Graphics();
    return *graphicsState;
}

// Silent while a frame is composed; gfxComposeFrame records the areas of the retained shapes
// itself.
void invalidate(int left, int top, int right, int bottom)
{
    if (!g().composing)
        gfxInvalidate(left, top, right, bottom);
}

inline void plot(std::uint16_t& pixel, std::uint16_t value, bool xorMode)
{
    // Drawing the same value twice in XOR mode brings the old pixel back, so callers must touch
    // each pixel once per shape.
    pixel = xorMode ? static_cast<std::uint16_t>(pixel ^ value) : value;
}

// One horizontal run of row y from x0 to x1 inclusive, clipped.
void hline(int y, int x0, int x1, std::uint16_t value, bool xorMode)
{
    std::span<std::uint16_t> row = gfxRowSpan(y);
    if (row.empty())
        return;
    // Ordered before clipping, so the ends may come in either order. A run wholly beside the
    // display ends up with x0 > x1 and is dropped.
    if (x0 > x1)
        std::swap(x0, x1);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, kDisplayWidth - 1);
    if (x0 > x1)
        return;
    if (!xorMode) {
        std::fill(row.begin() + x0, row.begin() + x1 + 1, value);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        plot(row[x], value, true);
}

// Clips on both axes: the column here, the row through the empty span of gfxRowSpan.
void pixelAt(int x, int y, std::uint16_t value, bool xorMode)
{
    if (x < 0 || x >= kDisplayWidth)
        return;
    std::span<std::uint16_t> row = gfxRowSpan(y);
    if (!row.empty())
        plot(row[x], value, xorMode);
}

// Fills the polygon of n points by scanlines: each edge walked in 8.8 fixed point, each row filled
// between the crossings the two edge tables keep.
void scanlineFill(int n, const Point* points, std::uint16_t value, bool xorMode)
{
    if (n < 2)
        return;
    Graphics& s = g();
    int top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < n; ++i) {
        top = std::min<int>(top, points[i].y);
        bottom = std::max<int>(bottom, points[i].y);
    }
    // Limits the rows to the display, which also keeps the index into the edge tables in range.
    top = std::max(top, 0);
    bottom = std::min(bottom, kDisplayHeight - 1);
    if (top > bottom)
        return;
    // The tables keep values from the last fill, so the rows about to be used are cleared first.
    for (int y = top; y <= bottom; ++y)
        s.edge1[y] = s.edge2[y] = kNoEdge;
    for (int i = 0; i < n; ++i) {
        Point a = points[i];
        Point b = points[(i + 1) % n];
        // A level edge adds no crossing of its own and would divide by zero below; the edges that
        // meet its ends supply the crossings.
        if (a.y == b.y)
            continue;
        if (a.y > b.y)
            std::swap(a, b);
        const int dy = b.y - a.y;
        // From (10,0) to (20,4) the step is 2560 / 4 = 640, and the rows get x = 10, 12, 15, 17
        // and 20. The edge runs downwards after the swap, so dy is positive.
        const std::int32_t step = ((b.x - a.x) * 256) / dy;
        std::int32_t fx = a.x * 256;
        for (int y = a.y; y <= b.y; ++y, fx += step) {
            // Rows outside the display are still stepped through, so that fx is right when the
            // edge enters the visible part.
            if (y < top || y > bottom)
                continue;
            // The clamp makes the crossing fit the 16-bit tables; hline clips it to the display
            // later.
            const auto x = static_cast<std::int16_t>(std::clamp(fx >> 8, -32000, 32000));
            // The row runs from its leftmost to its rightmost crossing, so a row where three edges
            // meet (a vertex beside a steep side) is filled whole.
            if (s.edge1[y] == kNoEdge) {
                s.edge1[y] = s.edge2[y] = x;
            } else {
                s.edge1[y] = std::min(s.edge1[y], x);
                s.edge2[y] = std::max(s.edge2[y], x);
            }
        }
    }
    for (int y = top; y <= bottom; ++y) {
        if (s.edge1[y] == kNoEdge || s.edge2[y] == kNoEdge)
            continue;
        hline(y, s.edge1[y], s.edge2[y], value, xorMode);
    }
}

// Needs at least one point. right and bottom are the last pixels inside, so callers add 1 to get
// the exclusive edges a dirty rectangle uses.
void boundingBox(int n, const Point* points, int& left, int& top, int& right, int& bottom)
{
    left = right = points[0].x;
    top = bottom = points[0].y;
    for (int i = 1; i < n; ++i) {
        left = std::min<int>(left, points[i].x);
        right = std::max<int>(right, points[i].x);
        top = std::min<int>(top, points[i].y);
        bottom = std::max<int>(bottom, points[i].y);
    }
}

// Equal rectangles contain each other, which lets gfxInvalidateList drop duplicates.
bool contains(const DirtyRect& outer, const DirtyRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

// Walks the set bits of a 1-bit picture over the clipped area; sourceSize bounds the bytes read
// (0: not bounded).
template <class F>
void monoWalk(int x, int y, int w, int h, int srcX, int srcY, const std::uint8_t* bits, int bytesPerRow,
    std::size_t sourceSize, F setBit)
{
    if (!bits || w <= 0 || h <= 0 || bytesPerRow <= 0)
        return;
    for (int r = 0; r < h; ++r) {
        std::span<std::uint16_t> row = gfxRowSpan(y + r);
        if (row.empty())
            continue;
        // cut counts the columns lost at the left edge, and the source has to skip as many. An
        // empty row left by the clipping ends the inner loop at once.
        const int cut = gfxClipSpan(row, x, w);
        const std::size_t rowStart = std::size_t(srcY + r) * bytesPerRow + std::size_t(srcX / 8);
        // A source byte at a time: bytes without set bits (most of a glyph cell) are passed over.
        for (std::size_t i = 0; i < row.size();) {
            // With x = -3 and w = 16, cut is 3: the first pass takes bits 3 to 7 of byte 0 for 5
            // pixels, the second all 8 bits of byte 1.
            const int j = static_cast<int>(i) + cut;
            const int bit = j % 8;
            const std::size_t span = std::min<std::size_t>(std::size_t(8 - bit), row.size() - i);
            const std::size_t byte = rowStart + std::size_t(j / 8);
            // Bytes past the end of a bounded source count as 0, so a cell that runs over the
            // sheet draws nothing there.
            const std::uint8_t b = (sourceSize && byte >= sourceSize) ? 0 : bits[byte];
            if (b)
                for (std::size_t k = 0; k < span; ++k)
                    if (b & (0x80 >> (bit + static_cast<int>(k))))
                        setBit(row[i + k], x + j + static_cast<int>(k), y + r);
            i += span;
        }
    }
}

void drawMonoBounded(int x, int y, int w, int h, int srcX, int srcY, const std::uint8_t* bits, int bytesPerRow,
    std::size_t sourceSize, std::uint32_t colour)
{
    const std::uint16_t value = rgb888To565(colour);
    monoWalk(x, y, w, h, srcX, srcY, bits, bytesPerRow, sourceSize,
        [value](std::uint16_t& pixel, int, int) { pixel = value; });
    invalidate(x, y, x + w, y + h);
}

// Puts the saved background back under the set bits and leaves other pixels alone, so a text can
// be erased without repainting its box.
void restoreMonoBounded(int x, int y, int w, int h, int srcX, int srcY, const std::uint8_t* bits,
    int bytesPerRow, std::size_t sourceSize)
{
    const std::uint16_t* background = gfxLayer(3);
    if (!background)
        return;
    monoWalk(x, y, w, h, srcX, srcY, bits, bytesPerRow, sourceSize, [background](std::uint16_t& pixel, int px, int py) {
        // background is indexed directly, so the coordinates are checked against the layer first.
        if (py >= 0 && py < kDisplayHeight && px >= 0 && px < kDisplayWidth)
            pixel = background[py * kDisplayWidth + px];
    });
    invalidate(x, y, x + w, y + h);
}

// Walks the glyphs of a text in a bitmap font from the pen position the alignment gives.
template <class F>
void fontWalk(const char* text, int align, int x, const BitmapFont* font, F glyph)
{
    if (!text || !font)
        return;
    // 1 centres the text on x and 2 ends it there; other values start it at x. This relies on
    // fontTextWidth adding up the same advances as the loop below.
    if (align == 1)
        x -= fontTextWidth(text, font) / 2;
    else if (align == 2)
        x -= fontTextWidth(text, font);
    for (const char* p = text; *p; ++p) {
        const int index = BitmapFont::glyphOf(static_cast<unsigned char>(*p));
        // The a value shifts the glyph from the pen, and the pen then moves by a + b + c. With 1,
        // 10 and 2 the glyph starts at x + 1 and the next pen is x + 13.
        glyph(index, x + font->a(index));
        x += font->a(index) + font->b(index) + font->c(index);
    }
}

// The sheet is a grid of 16 columns and 14 rows: index 35 lies in column 3 of row 2.
void glyphCell(const BitmapFont* font, int index, int& cellX, int& cellY)
{
    cellX = static_cast<int>(font->sheetWidth() / 16) * (index % 16);
    cellY = static_cast<int>(font->sheetHeight() / 14) * (index / 16);
}

} // namespace

// Keeps the top 5, 6 and 5 bits of red, green and blue and ignores the top byte of c: 0xFF8040
// becomes 0xFC08.
std::uint16_t rgb888To565(std::uint32_t c)
{
    return static_cast<std::uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}

std::uint32_t rgb565To888(std::uint16_t p)
{
    const std::uint32_t r = (p >> 11) & 0x1F, gr = (p >> 5) & 0x3F, b = p & 0x1F;
    // The top bits are repeated in the low ones so that full scale stays full scale: a 5-bit 31
    // gives 255 and 16 gives 132.
    return (((r << 3) | (r >> 2)) << 16) | (((gr << 2) | (gr >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// Green and the top byte stay in place. Applying it twice gives the input again.
std::uint32_t swapRedBlue(std::uint32_t c)
{
    return (c & 0xFF00FF00) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF);
}

namespace {

inline std::uint32_t argbOf(std::uint16_t p)
{
    const std::uint32_t r = (p >> 11) & 0x1F, gr = (p >> 5) & 0x3F, b = p & 0x1F;
    // Rounded scaling with an opaque top byte, not the bit repetition of rgb565To888: a 5-bit 3
    // gives 25 here and 24 there, so the two are not interchangeable.
    return 0xFF000000 | (((r * 527 + 23) >> 6) << 16) | (((gr * 259 + 33) >> 6) << 8) | ((b * 527 + 23) >> 6);
}

} // namespace

std::uint32_t presentPixel(std::uint16_t p) { return argbOf(p); }

// Brings surface, lists and shapes to a known start. A repeated call keeps the memory and clears
// it again, so earlier layer pointers stay usable.
void gfxInitSurface()
{
    hostBeginDisplaySetup();
    Graphics& s = g();
    if (!s.surface)
        s.surface.reset(new std::uint16_t[std::size_t(kLayerPixels) * kSurfaceLayers]);
    // Two layers of two-byte pixels each time: layers 0 and 1 become black, layers 2 and 3 white.
    std::memset(s.surface.get(), 0, std::size_t(kLayerPixels) * 2 * 2);
    std::memset(s.surface.get() + 2 * kLayerPixels, 0xFF, std::size_t(kLayerPixels) * 2 * 2);
    s.rowOffset = 0;
    s.outputBuffer = 0;
    gfxClearList(s.lists[0]);
    gfxClearList(s.lists[1]);
    s.composing = false;
    shapeHideAll();
    hostEndDisplaySetup();
}

// The global pointer is cleared before the state is destroyed, so the next g() starts afresh.
// Layer pointers, row spans and dirty list references taken earlier are dangling afterwards.
void gfxRelease()
{
    std::unique_ptr<Graphics> released(std::exchange(graphicsState, nullptr));
}

// Layer 0 is the work layer, 1 and 2 are the output buffers and 3 is the saved background. Null
// without a surface or for a number out of range.
std::uint16_t* gfxLayer(int n)
{
    Graphics& s = g();
    if (!s.surface || n < 0 || n >= kSurfaceLayers)
        return nullptr;
    return s.surface.get() + std::size_t(n) * kLayerPixels;
}

std::span<std::uint16_t> gfxRowSpan(int y)
{
    Graphics& s = g();
    // y is checked against the display before the offset is added; otherwise a row just outside
    // one layer would land in its neighbour.
    if (y < 0 || y >= kDisplayHeight || !s.surface)
        return {};
    const int row = y + s.rowOffset;
    if (row < 0 || row >= kSurfaceRows)
        return {};
    return { s.surface.get() + std::size_t(row) * kDisplayWidth, std::size_t(kDisplayWidth) };
}

// Takes the layer from its base and ignores the drawing offset, so it reaches a given layer
// whatever the primitives are aimed at.
std::span<std::uint16_t> gfxLayerRowSpan(std::uint16_t* layerBase, int y)
{
    if (!layerBase || y < 0 || y >= kDisplayHeight)
        return {};
    return { layerBase + std::size_t(y) * kDisplayWidth, std::size_t(kDisplayWidth) };
}

// Cuts a full row to the columns x to x + width and returns how many were lost on the left. x = -5
// with width 20 leaves columns 0 to 14 and returns 5. Nothing left gives an empty span and 0.
int gfxClipSpan(std::span<std::uint16_t>& span, int x, int width)
{
    const long left = std::max<long>(x, 0);
    const long right = std::min<long>(long(x) + width, long(span.size()));
    if (right <= left) {
        span = {};
        return 0;
    }
    span = span.subspan(std::size_t(left), std::size_t(right - left));
    return static_cast<int>(left - x);
}

// Aims the primitives at the layer the next frame is composed in, by the same choice as
// gfxComposeFrame. gfxDrawToWorkLayer has to follow, or later drawing goes on top of the output
// buffer.
void gfxDrawToDisplay() { g().rowOffset = (g().outputBuffer == 1 ? 1 : 2) * kDisplayHeight; }

void gfxDrawToWorkLayer() { g().rowOffset = 0; }

int gfxRowOffset() { return g().rowOffset; }

int gfxOutputBuffer() { return g().outputBuffer; }

void gfxPutPixel(int x, int y, std::uint32_t colour) { pixelAt(x, y, rgb888To565(colour), false); }

void gfxXorPixel(int x, int y, std::uint32_t colour) { pixelAt(x, y, rgb888To565(colour), true); }

void gfxDrawLine(const LineRecord& line)
{
    // Modes other than 0 (replace) and 1 (XOR) draw nothing. Lines wider than 1 go to
    // gfxThickLine, which takes no mode and replaces the pixels.
    if (line.mode != 0 && line.mode != 1)
        return;
    if (line.width <= 1)
        gfxLine1(line.x0, line.y0, line.x1, line.y1, line.colour, line.mode);
    else
        gfxThickLine(line.x0, line.y0, line.x1, line.y1, line.colour, line.width);
}

void gfxLine(int x0, int y0, int x1, int y1, std::uint32_t colour, int mode)
{
    gfxDrawLine({ x0, y0, x1, y1, colour, mode, 1 });
}

// Marks no dirty area, nor does gfxThickLine: a caller that draws into the work layer has to
// invalidate the area itself, as gfxRect and gfxPolygon do.
void gfxLine1(int x0, int y0, int x1, int y1, std::uint32_t colour, int mode)
{
    const std::uint16_t value = rgb888To565(colour);
    const bool xorMode = mode == 1;
    // Level and upright lines are handled apart; the general walk divides by the difference in
    // rows, which is 0 here.
    if (y0 == y1) {
        hline(y0, x0, x1, value, xorMode);
        return;
    }
    if (x0 == x1) {
        // Rows outside the display draw nothing.
        const int top = std::max(std::min(y0, y1), 0), bottom = std::min(std::max(y0, y1), kDisplayHeight - 1);
        for (int y = top; y <= bottom; ++y)
            pixelAt(x0, y, value, xorMode);
        return;
    }
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int lowX = std::min(x0, x1), highX = std::max(x0, x1);
    // 8.8 fixed point in 64 bits. A line from (0,0) to (6,2) has step 768 and draws columns 0 to
    // 2, 3 to 5 and then 6, so no pixel is drawn twice and XOR works.
    const std::int64_t step = (std::int64_t(x1 - x0) * 256) / (y1 - y0);
    std::int64_t fx = std::int64_t(x0) * 256;
    for (int y = y0; y <= y1; ++y, fx += step) {
        // Held between the two end columns, so that rounding cannot carry the line past its ends.
        const int a = static_cast<int>(std::clamp<std::int64_t>(fx >> 8, lowX, highX));
        // The last row runs to x1 itself, because the truncated step can arrive a little short of
        // it.
        if (y == y1) {
            hline(y, a, x1, value, xorMode);
            break;
        }
        const int b = static_cast<int>(std::clamp<std::int64_t>((fx + step) >> 8, lowX, highX));
        // From this row's x up to the next row's, the next row's own pixel left to it.
        if (b > a)
            hline(y, a, b - 1, value, xorMode);
        else if (b < a)
            hline(y, b + 1, a, value, xorMode);
        else
            pixelAt(a, y, value, xorMode);
    }
}

void gfxThickLine(int x0, int y0, int x1, int y1, std::uint32_t colour, int width)
{
    const std::uint16_t value = rgb888To565(colour);
    if (y0 == y1) {
        // The band starts width / 2 above the line: width 3 at y 10 covers rows 9 to 11, width 4
        // rows 8 to 11.
        for (int i = 0; i < width; ++i)
            hline(y0 - width / 2 + i, x0, x1, value, false);
        return;
    }
    if (x0 == x1) {
        for (int i = 0; i < width; ++i)
            for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
                pixelAt(x0 - width / 2 + i, y, value, false);
        return;
    }
    // The line becomes a four-cornered polygon, its ends moved by half the width at right angles.
    // From (0,0) to (30,40) with width 10 the length is 50 and the shift (-4, 3). The length is
    // not 0, as equal rows or columns returned above.
    const double dx = x1 - x0, dy = y1 - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double half = width / 2.0;
    const int ox = static_cast<int>(-dy * half / length);
    const int oy = static_cast<int>(dx * half / length);
    // Point holds 16-bit coordinates, so far-off corners are clamped rather than wrapped.
    const auto clampPoint = [](int x, int y) {
        return Point { static_cast<std::int16_t>(std::clamp(x, -32000, 32000)),
            static_cast<std::int16_t>(std::clamp(y, -32000, 32000)) };
    };
    const Point corners[4] = { clampPoint(x0 + ox, y0 + oy), clampPoint(x1 + ox, y1 + oy),
        clampPoint(x1 - ox, y1 - oy), clampPoint(x0 - ox, y0 - oy) };
    scanlineFill(4, corners, value, false);
}

void gfxRect(int x0, int y0, int x1, int y1, std::uint32_t outline, int filled, std::uint32_t fill)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    if (filled == 1) {
        const std::uint16_t value = rgb888To565(fill);
        // The fill covers the inside of the border alone; the outline colour needs no second pass
        // there. Rectangles under 3 pixels wide or high have no inside.
        for (int y = y0 + 1; y < y1; ++y)
            if (x0 + 1 <= x1 - 1)
                hline(y, x0 + 1, x1 - 1, value, false);
    }
    gfxLine1(x0, y0, x1, y0, outline, 0);
    gfxLine1(x0, y1, x1, y1, outline, 0);
    gfxLine1(x0, y0, x0, y1, outline, 0);
    gfxLine1(x1, y0, x1, y1, outline, 0);
    // The corners belong to the rectangle, while dirty rectangles end before right and bottom,
    // hence the + 1.
    invalidate(x0, y0, x1 + 1, y1 + 1);
}

void gfxFillScreen(std::uint32_t colour)
{
    const std::uint16_t value = rgb888To565(colour);
    hline(0, 0, kDisplayWidth - 1, value, false);
    // Every further row is the same line.
    const std::span<std::uint16_t> first = gfxRowSpan(0);
    for (int y = 1; y < kDisplayHeight && !first.empty(); ++y)
        std::memcpy(gfxRowSpan(y).data(), first.data(), first.size_bytes());
    invalidate(0, 0, kDisplayWidth, kDisplayHeight);
}

void gfxCircle(int cx, int cy, int r, std::uint32_t colour, bool xorMode)
{
    if (r < 0)
        return;
    const std::uint16_t value = rgb888To565(colour);
    int x = 0, y = r, d = 1 - r;
    // Walks one eighth of the circle and mirrors each point eight ways. For r = 2 it visits (0,2)
    // and (1,2), and d goes -1, 2, 5. A negative d keeps y; otherwise y drops by one.
    while (x <= y) {
        const int pts[8][2] = { { x, y }, { y, x }, { -x, y }, { -y, x }, { x, -y }, { y, -x }, { -x, -y },
            { -y, -x } };
        for (const auto& p : pts)
            pixelAt(cx + p[0], cy + p[1], value, xorMode);
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    invalidate(cx - r, cy - r, cx + r + 1, cy + r + 1);
}

namespace {

// The two-region midpoint walk of an ellipse: calls step(x, y) for the first quadrant's points.
template <class F>
void ellipseWalk(int rx, int ry, F step)
{
    if (rx < 0 || ry < 0)
        return;
    const std::int64_t a2 = std::int64_t(rx) * rx, b2 = std::int64_t(ry) * ry;
    std::int64_t x = 0, y = ry;
    std::int64_t px = 0, py = 2 * a2 * y;
    double p = b2 - a2 * ry + 0.25 * a2;
    // First region: x moves each step and y drops when p is not negative. px and py are the
    // growing gradients 2 * b2 * x and 2 * a2 * y; the region ends where they meet.
    while (px < py) {
        step(static_cast<int>(x), static_cast<int>(y));
        ++x;
        px += 2 * b2;
        if (p < 0) {
            p += b2 + px;
        } else {
            --y;
            py -= 2 * a2;
            p += b2 + px - py;
        }
    }
    // The decision value is worked out again for the second region, where y moves each step down
    // to 0. With rx = 2 and ry = 1 the walk gives (0,1), (1,1) and (2,0).
    p = b2 * (x + 0.5) * (x + 0.5) + a2 * double(y - 1) * double(y - 1) - double(a2) * double(b2);
    while (y >= 0) {
        step(static_cast<int>(x), static_cast<int>(y));
        --y;
        py -= 2 * a2;
        if (p > 0) {
            p += a2 - py;
        } else {
            ++x;
            px += 2 * b2;
            p += a2 - py + px;
        }
    }
}

} // namespace

void gfxEllipse(int cx, int cy, int rx, int ry, std::uint32_t colour, bool xorMode)
{
    const std::uint16_t value = rgb888To565(colour);
    // Each point of the first quadrant is mirrored into the other three; pixelAt drops those
    // outside the display.
    ellipseWalk(rx, ry, [&](int x, int y) {
        pixelAt(cx + x, cy - y, value, xorMode);
        pixelAt(cx - x, cy - y, value, xorMode);
        if (cy + y < kDisplayHeight) {
            pixelAt(cx + x, cy + y, value, xorMode);
            pixelAt(cx - x, cy + y, value, xorMode);
        }
    });
    invalidate(cx - rx, cy - ry, cx + rx + 1, cy + ry + 1);
}

void gfxFilledCircle(int cx, int cy, int r, std::uint32_t colour, bool xorMode)
{
    if (r < 0)
        return;
    const std::uint16_t value = rgb888To565(colour);
    // Half-width of every row offset from the centre, by the midpoint walk.
    std::vector<int> half(std::size_t(r) + 1, 0);
    int x = 0, y = r, d = 1 - r;
    while (x <= y) {
        // Several steps can share a row, so the widest is kept. For r = 2 the half-widths are 2, 2
        // and 1 for offsets 0, 1 and 2.
        half[std::size_t(y)] = std::max(half[std::size_t(y)], x);
        half[std::size_t(x)] = std::max(half[std::size_t(x)], y);
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    // Drawing from the table gives one run per row, which XOR mode depends on: runs drawn twice
    // would cancel out.
    for (int dy = -r; dy <= r; ++dy) {
        const int w = half[std::size_t(std::abs(dy))];
        hline(cy + dy, std::max(cx - w, 0), std::min(cx + w, kDisplayWidth - 1), value, xorMode);
    }
    invalidate(cx - r, cy - r, cx + r + 1, cy + r + 1);
}

void gfxFilledEllipse(int cx, int cy, int rx, int ry, std::uint32_t edge, std::uint32_t fill)
{
    const std::uint16_t edgeValue = rgb888To565(edge);
    const std::uint16_t fillValue = rgb888To565(fill);
    ellipseWalk(rx, ry, [&](int x, int y) {
        if (x > 0)
            hline(cy - y, cx - x + 1, cx + x - 1, fillValue, false);
        if (y > 0 && x > 0)
            hline(std::min(cy + y, kDisplayHeight - 1), cx - x + 1, cx + x - 1, fillValue, false);
        pixelAt(cx + x, cy - y, edgeValue, false);
        pixelAt(cx - x, cy - y, edgeValue, false);
        if (cy + y < kDisplayHeight) {
            pixelAt(cx + x, cy + y, edgeValue, false);
            pixelAt(cx - x, cy + y, edgeValue, false);
        }
    });
    invalidate(cx - rx, cy - ry, cx + rx + 1, cy + ry + 1);
}

void gfxPolygon(int n, const Point* points, std::uint32_t outline, int filled, std::uint32_t fill, bool xorMode)
{
    if (n < 1 || !points)
        return;
    // The fill comes first so that the outline lies on top of it.
    if (filled == 1)
        scanlineFill(n, points, rgb888To565(fill), xorMode);
    // An outline in the fill colour is left out when the polygon is filled. The modulo closes the
    // shape from the last point to the first.
    if (outline != fill || filled != 1)
        for (int i = 0; i < n; ++i) {
            const Point a = points[i], b = points[(i + 1) % n];
            gfxLine1(a.x, a.y, b.x, b.y, outline, xorMode ? 1 : 0);
        }
    int left, top, right, bottom;
    boundingBox(n, points, left, top, right, bottom);
    invalidate(left, top, right + 1, bottom + 1);
}

// Rows here are surface rows, not display rows, so a copy can go from one layer to another. It
// marks no dirty area.
void gfxCopyRows(int sx, int sy, int dx, int dy, int w, int h)
{
    Graphics& s = g();
    if (w <= 0 || h <= 0 || !s.surface)
        return;
    const bool overlapX = sx < dx + w && dx < sx + w;
    const bool overlapY = sy < dy + h && dy < sy + h;
    // An overlapping move to the right goes through rowBuffer, which holds one display row. That
    // is why a wider request throws, even when the clipping below would shorten it.
    const bool viaBuffer = overlapX && overlapY && dx > sx;
    if (viaBuffer && w > kDisplayWidth)
        throw std::logic_error("Graphics row overrun");
    // Columns that lie outside the surface on either side are left out.
    int cut = std::max({ 0, -sx, -dx });
    sx += cut;
    dx += cut;
    w -= cut;
    w = std::min({ w, kDisplayWidth - sx, kDisplayWidth - dx });
    if (w <= 0)
        return;
    // An overlapping move down starts at the last row, or rows would be overwritten before they
    // are read. Moving three rows down by one copies 2 to 3, 1 to 2, then 0 to 1.
    const bool upward = overlapY && dy > sy;
    for (int i = 0; i < h; ++i) {
        const int r = upward ? h - 1 - i : i;
        const int from = sy + r, to = dy + r;
        // Rows outside the surface are skipped one by one, so the rest of the rectangle is still
        // copied.
        if (from < 0 || from >= kSurfaceRows || to < 0 || to >= kSurfaceRows)
            continue;
        std::uint16_t* source = s.surface.get() + std::size_t(from) * kDisplayWidth + sx;
        std::uint16_t* target = s.surface.get() + std::size_t(to) * kDisplayWidth + dx;
        if (viaBuffer) {
            std::memcpy(s.rowBuffer, source, std::size_t(w) * 2);
            std::memcpy(target, s.rowBuffer, std::size_t(w) * 2);
        } else {
            std::memmove(target, source, std::size_t(w) * 2);
        }
    }
}

void gfxCopyRect(const CopyRecord& rect)
{
    // A width or height of 0 counts as 1 here, while gfxCopyRows takes 0 as nothing to do.
    gfxCopyRows(rect.sx, rect.sy, rect.dx, rect.dy, rect.w == 0 ? 1 : rect.w, rect.h == 0 ? 1 : rect.h);
}

void gfxMoveRect(int sx, int sy, int dx, int dy, int w, int h)
{
    invalidate(dx, dy, dx + w, dy + h);
    // Takes display coordinates and moves within the layer the primitives are aimed at, hence the
    // offset on both rows. The target area alone is marked, since the source pixels keep their
    // content unless overlapped.
    const int offset = g().rowOffset;
    gfxCopyRows(sx, sy + offset, dx, dy + offset, w, h);
}

// Copies the work layer to layer 3, the picture that gfxRestoreMono and fontEraseText take their
// pixels from. Call it after the background is drawn and before the text.
void gfxSaveBackground()
{
    if (std::uint16_t* work = gfxLayer(0))
        std::memcpy(gfxLayer(3), work, std::size_t(kLayerPixels) * 2);
}

void gfxSaveBackgroundRect(int x, int y, int w, int h)
{
    std::uint16_t* work = gfxLayer(0);
    std::uint16_t* background = gfxLayer(3);
    if (!work)
        return;
    for (int r = 0; r < h; ++r) {
        std::span<std::uint16_t> row = gfxLayerRowSpan(work, y + r);
        if (row.empty())
            continue;
        const int cut = gfxClipSpan(row, x, w);
        if (row.empty())
            continue;
        // cut moves the target to the first column that was kept, so both layers are addressed at
        // the same pixel.
        const std::size_t at = std::size_t(y + r) * kDisplayWidth + std::size_t(x + cut);
        std::memcpy(background + at, row.data(), row.size() * 2);
    }
}

void gfxDrawMono(int x, int y, int w, int h, int srcX, int srcY, const std::uint8_t* bits, int bytesPerRow,
    std::uint32_t colour)
{
    // The 0 means that reads are not bounded, so bits has to cover the rows and columns asked for.
    drawMonoBounded(x, y, w, h, srcX, srcY, bits, bytesPerRow, 0, colour);
}

void gfxRestoreMono(int x, int y, int w, int h, int srcX, int srcY, const std::uint8_t* bits, int bytesPerRow)
{
    restoreMonoBounded(x, y, w, h, srcX, srcY, bits, bytesPerRow, 0);
}

void gfxDrawImage(int x, int y, int w, int h, const std::uint16_t* pixels, bool useKey, std::uint32_t keyColour)
{
    if (!pixels || w <= 0 || h <= 0)
        return;
    // The key is compared after reduction to 16 bits, so neighbouring 24-bit colours that reduce
    // to the same pixel value are left out as well.
    const std::uint16_t key = rgb888To565(keyColour);
    for (int r = 0; r < h; ++r) {
        std::span<std::uint16_t> row = gfxRowSpan(y + r);
        if (row.empty())
            continue;
        const int cut = gfxClipSpan(row, x, w);
        // The picture is packed with w pixels per row; cut skips those beyond the left edge.
        const std::uint16_t* source = pixels + std::size_t(r) * w + cut;
        for (std::size_t i = 0; i < row.size(); ++i)
            if (!useKey || source[i] != key)
                row[i] = source[i];
    }
    invalidate(x, y, x + w, y + h);
}

void gfxText8x14(const char* text, int x, int y, std::uint32_t colour)
{
    if (!text)
        return;
    // Each glyph is 14 rows of one byte, and the pen moves by the full cell of 8.
    for (const char* p = text; *p; ++p, x += 8)
        drawMonoBounded(x, y, 8, 14, 0, 0, builtinGlyph(static_cast<unsigned char>(*p)), 1, 14, colour);
}

void gfxTextCentred8x14(const char* text, int y, std::uint32_t colour)
{
    if (!text)
        return;
    // Half a cell per character: 5 characters start 20 pixels left of the centre.
    gfxText8x14(text, kDisplayWidth / 2 - 4 * static_cast<int>(std::strlen(text)), y, colour);
}

// Expects width and height, then 12 bytes of metrics per glyph, then the 1-bit sheet. The font
// keeps a pointer into decoded, so that vector must outlive it and must not be resized. On failure
// out is left as it was.
const BitmapFont* BitmapFont::make(const std::vector<std::uint8_t>& decoded, BitmapFont& out)
{
    constexpr std::size_t kHead = 8 + 12 * kGlyphs;
    if (decoded.size() < kHead)
        return nullptr;
    std::uint32_t width, height;
    std::memcpy(&width, decoded.data(), 4);
    std::memcpy(&height, decoded.data() + 4, 4);
    if (width == 0 || height == 0 || width > 0x10000 || height > 0x10000)
        return nullptr;
    // Rows are padded to whole bytes, so a width of 100 takes 13. The limit on both sizes and the
    // 64-bit product keep the sum from overflowing.
    const std::uint64_t sheet = std::uint64_t((width + 7) / 8) * height;
    if (kHead + sheet > decoded.size())
        return nullptr;
    out.bytes_ = decoded.data();
    out.width_ = width;
    out.height_ = height;
    return &out;
}

std::int32_t BitmapFont::metric(int glyph, int which) const
{
    if (glyph < 0 || glyph >= kGlyphs)
        return 0;
    std::int32_t value;
    // Copied because the bytes need not be aligned. Glyph 2 with which = 1 is read at 8 + 24 + 4 =
    // byte 36.
    std::memcpy(&value, bytes_ + 8 + 12 * glyph + 4 * which, 4);
    // Metrics far outside any display are taken as 0.
    return value < -4096 || value > 4096 ? 0 : value;
}

void fontDrawText(const char* text, int align, int x, int y, std::uint32_t colour, const BitmapFont* font)
{
    fontWalk(text, align, x, font, [&](int index, int penX) {
        int cellX, cellY;
        glyphCell(font, index, cellX, cellY);
        // The box is at least 16 columns wide, even for a narrower glyph; reads are bounded by the
        // size of the sheet.
        drawMonoBounded(penX, y, std::max(font->b(index), 16), fontLineHeight(font), cellX, cellY, font->sheet(),
            font->bytesPerRow(), font->sheetBytes(), colour);
    });
}

void fontEraseText(const char* text, int align, int x, int y, const BitmapFont* font)
{
    // Walks and sizes the glyphs just as fontDrawText does. The two have to stay alike, and the
    // text, alignment and position must be those it was drawn with, or parts remain.
    fontWalk(text, align, x, font, [&](int index, int penX) {
        int cellX, cellY;
        glyphCell(font, index, cellX, cellY);
        restoreMonoBounded(penX, y, std::max(font->b(index), 16), fontLineHeight(font), cellX, cellY,
            font->sheet(), font->bytesPerRow(), font->sheetBytes());
    });
}

int fontTextWidth(const char* text, const BitmapFont* font)
{
    if (!text || !font)
        return 0;
    int width = 0;
    for (const char* p = text; *p; ++p)
        width += fontCharWidth(static_cast<unsigned char>(*p), font);
    return width;
}

int fontCharWidth(unsigned char c, const BitmapFont* font)
{
    if (!font)
        return 0;
    const int index = BitmapFont::glyphOf(c);
    // The advance of one character, the same sum that fontWalk moves its pen by.
    return font->a(index) + font->b(index) + font->c(index);
}

int fontLineHeight(const BitmapFont* font) { return font ? static_cast<int>(font->sheetHeight() / 14) : 0; }

// Two equal bytes are followed by a count, and the value then stands count + 1 times: 5 5 3 7
// decodes to 5 5 5 5 7. Other bytes stand for themselves.
bool decodeRunLength(const std::uint8_t* encoded, std::uint32_t available, std::vector<std::uint8_t>& decoded)
{
    if (!encoded || available < 8)
        return false;
    std::uint32_t decodedLength, encodedLength;
    std::memcpy(&decodedLength, encoded, 4);
    std::memcpy(&encodedLength, encoded + 4, 4);
    // The encoded length includes the 8-byte header, so smaller values are refused, as are lengths
    // beyond the given bytes.
    if (encodedLength < 8 || encodedLength > available || decodedLength > kDecodedLimit)
        return false;
    try {
        // Filled with zeros in advance, so input that ends early leaves zeros at the end and the
        // result still has the announced length. Output beyond that length is cut off.
        decoded.assign(decodedLength, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::size_t out = 0;
    std::uint32_t i = 8;
    while (i < encodedLength && out < decodedLength) {
        const std::uint8_t byte = encoded[i];
        if (i + 1 < encodedLength && encoded[i + 1] == byte) {
            if (i + 2 >= encodedLength) {
                // A pair whose count is missing stands for itself.
                decoded[out++] = byte;
                if (out < decodedLength)
                    decoded[out++] = byte;
                break;
            }
            const std::size_t repeat = std::size_t(encoded[i + 2]) + 1;
            for (std::size_t k = 0; k < repeat && out < decodedLength; ++k)
                decoded[out++] = byte;
            i += 3;
        } else {
            decoded[out++] = byte;
            ++i;
        }
    }
    return true;
}

// Looks the offset up in the cache and decodes on a miss. Entries sit behind unique_ptr, so they
// keep their address as the vector grows, and pointers given out earlier hold.
BitmapCache::Entry* BitmapCache::find(std::uint32_t sourceOffset)
{
    for (auto& entry : entries_)
        if (entry->source == sourceOffset)
            return entry.get();
    // The first 8 bytes give the encoded length; the second request then asks for the whole block.
    const std::uint8_t* head = setupImageBytes(sourceOffset, 8);
    if (!head)
        return nullptr;
    std::uint32_t encodedLength;
    std::memcpy(&encodedLength, head + 4, 4);
    const std::uint8_t* encoded = setupImageBytes(sourceOffset, encodedLength);
    if (!encoded)
        return nullptr;
    try {
        auto entry = std::make_unique<Entry>();
        entry->source = sourceOffset;
        // A failed decode is not stored, so the next call for this offset tries again.
        if (!decodeRunLength(encoded, encodedLength, entry->decoded))
            return nullptr;
        // Has to follow the decoding, because the font points into entry->decoded. Data that is
        // not a font leaves a null view, and decode() can still hand out its bytes.
        entry->fontView = BitmapFont::make(entry->decoded, entry->font);
        entries_.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return entries_.back().get();
}

// The vector belongs to the cache. The font of the same entry points into it, so it is given out
// as const.
const std::vector<std::uint8_t>* BitmapCache::decode(std::uint32_t sourceOffset)
{
    Entry* entry = find(sourceOffset);
    return entry ? &entry->decoded : nullptr;
}

const BitmapFont* BitmapCache::font(std::uint32_t sourceOffset)
{
    Entry* entry = find(sourceOffset);
    return entry ? entry->fontView : nullptr;
}

namespace {

// A handle in range gets its own slot back, used or not; another takes the first free slot and is
// updated. With a full table the result is null and the handle stays as it was. The slot is not
// marked used here, so the caller has to do that.
template <class T>
T* takeSlot(T (&table)[kRetainedSlots], int& handle)
{
    if (handle >= 0 && handle < kRetainedSlots)
        return &table[handle];
    for (int i = 0; i < kRetainedSlots; ++i)
        if (!table[i].used) {
            handle = i;
            return &table[i];
        }
    return nullptr;
}

} // namespace

// Stores the line without drawing; it appears with the next gfxComposeFrame. With the table full
// and no valid handle, nothing happens.
void shapeSetLine(int& handle, int x0, int y0, int x1, int y1, std::uint32_t colour, int width, bool clip)
{
    RetainedLine* line = takeSlot(g().lines, handle);
    if (!line)
        return;
    *line = { x0, y0, x1, y1, colour, width, clip, true, true };
}

void shapeSetCircle(int& handle, int cx, int cy, int rx, int ry, std::uint32_t colour, bool filled)
{
    RetainedCircle* circle = takeSlot(g().circles, handle);
    if (!circle)
        return;
    *circle = { cx, cy, rx, ry, colour, filled, true, true };
}

bool shapeSetPolygon(int& handle, int n, const Point* points, std::uint32_t outline, std::uint32_t fill, bool filled)
{
    if (n < 1 || n > kMaxPolygonPoints || !points)
        return false;
    RetainedPolygon* polygon = takeSlot(g().polygons, handle);
    if (!polygon)
        return false;
    polygon->count = n;
    // The points are copied, so the caller's array need not live on. The count was checked against
    // the fixed array above.
    std::copy(points, points + n, polygon->points);
    polygon->outline = outline;
    polygon->fill = fill;
    polygon->filled = filled;
    polygon->used = polygon->visible = true;
    return true;
}

// Reserves a slot that is used but neither visible nor filled with points, so gfxComposeFrame
// passes it over until shapeSetPolygon sets it. Returns -1 when all slots are taken.
int shapeNewPolygonHandle()
{
    for (int i = 0; i < kRetainedSlots; ++i)
        if (!g().polygons[i].used) {
            g().polygons[i] = {};
            g().polygons[i].used = true;
            return i;
        }
    return -1;
}

// The caller's handle still names the slot afterwards. As takeSlot accepts any handle in range, it
// should be set to a negative value, or it may later overwrite another owner's line.
void shapeFreeLine(int i)
{
    if (i >= 0 && i < kRetainedSlots)
        g().lines[i] = {};
}

void shapeFreeCircle(int i)
{
    if (i >= 0 && i < kRetainedSlots)
        g().circles[i] = {};
}

void shapeFreePolygon(int i)
{
    if (i >= 0 && i < kRetainedSlots)
        g().polygons[i] = {};
}

// Frees the slots rather than hiding them, so handles held by callers no longer own anything.
void shapeHideAll()
{
    for (int i = 0; i < kRetainedSlots; ++i) {
        g().lines[i] = {};
        g().circles[i] = {};
        g().polygons[i] = {};
    }
}

void gfxInvalidate(int left, int top, int right, int bottom)
{
    // Clipped to the display before the test, so an area wholly outside ends up inverted and is
    // dropped.
    right = std::min(right, kDisplayWidth);
    bottom = std::min(bottom, kDisplayHeight);
    left = std::max(left, 0);
    top = std::max(top, 0);
    if (right < left || bottom < top)
        return;
    // Both lists get the area because the two output buffers are refreshed in alternate frames;
    // one list alone would leave the old picture in the other.
    gfxInvalidateList(g().lists[0], left, top, right, bottom);
    gfxInvalidateList(g().lists[1], left, top, right, bottom);
}

void gfxInvalidateList(DirtyList& list, int left, int top, int right, int bottom)
{
    const DirtyRect added { left, top, right, bottom };
    // An area already covered needs no entry.
    for (int i = 0; i < list.count; ++i)
        if (contains(list.rects[i], added))
            return;
    bool replaced = false;
    for (int i = 0; i < list.count;) {
        if (!contains(added, list.rects[i])) {
            ++i;
            continue;
        }
        // The first rectangle inside the new one is replaced by it, and further ones are removed.
        // i stays put after a removal, because the next rectangle has moved into its place.
        if (!replaced) {
            list.rects[i] = added;
            replaced = true;
            ++i;
            continue;
        }
        std::copy(list.rects + i + 1, list.rects + list.count, list.rects + i);
        --list.count;
    }
    if (replaced)
        return;
    // Instead of filling the last slot, the list collapses to one rectangle for the whole display.
    // The count thus stays below kMaxDirty and no change is lost.
    if (list.count + 1 >= kMaxDirty) {
        list.count = 1;
        list.rects[0] = { 0, 0, kDisplayWidth, kDisplayHeight };
        return;
    }
    list.rects[list.count++] = added;
}

void gfxClearList(DirtyList& list) { list.count = 0; }

const DirtyList& gfxDirtyList(int buffer) { return g().lists[buffer & 1]; }

// Refreshes the output layer from the work layer, draws the retained shapes on top, converts the
// layer for the host and switches buffers. The work layer itself never receives the shapes.
void gfxComposeFrame()
{
    Graphics& s = g();
    if (!s.surface)
        return;
    const int layer = s.outputBuffer == 1 ? 1 : 2;
    DirtyList& current = s.lists[s.outputBuffer & 1];
    std::uint16_t* work = gfxLayer(0);
    std::uint16_t* target = gfxLayer(layer);
    // Copies just the dirty areas; this also wipes the shapes left from the last time this buffer
    // was used.
    for (int i = 0; i < current.count; ++i) {
        const DirtyRect& r = current.rects[i];
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, kDisplayHeight); ++y) {
            const int left = std::max(r.left, 0), right = std::min(r.right, kDisplayWidth);
            if (right > left)
                std::memcpy(target + std::size_t(y) * kDisplayWidth + left,
                    work + std::size_t(y) * kDisplayWidth + left, std::size_t(right - left) * 2);
        }
    }
    // Cleared before the shapes are drawn, because their areas go into the same list and must
    // survive until this buffer comes up again.
    gfxClearList(current);

    s.composing = true;
    gfxDrawToDisplay();
    for (const RetainedPolygon& polygon : s.polygons) {
        if (!polygon.used || !polygon.visible || polygon.count < 1)
            continue;
        gfxPolygon(polygon.count, polygon.points, polygon.outline, polygon.filled ? 1 : 0, polygon.fill, false);
        int left, top, right, bottom;
        boundingBox(polygon.count, polygon.points, left, top, right, bottom);
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right + 1, kDisplayWidth);
        bottom = std::min(bottom + 1, kDisplayHeight);
        // Recorded for this buffer alone, as the other one does not hold this drawing of the
        // polygon.
        if (right >= left && bottom >= top)
            gfxInvalidateList(current, left, top, right, bottom);
    }
    for (const RetainedLine& line : s.lines) {
        if (!line.used || !line.visible)
            continue;
        int y0 = line.y0, y1 = line.y1;
        if (line.clip) {
            // Moves an end up so that the thick line stays on the display: width 4 at
            // kDisplayHeight - 2 goes to kDisplayHeight - 4.
            if (y0 + line.width > kDisplayHeight - 1)
                y0 = kDisplayHeight - line.width;
            if (y1 + line.width > kDisplayHeight - 1)
                y1 = kDisplayHeight - line.width;
        }
        gfxDrawLine({ line.x0, y0, line.x1, y1, line.colour, 0, line.width });
        // The line reaches past its end points by about half its width, so a margin of width + 1
        // on each side covers it.
        const int grow = line.width + 1;
        gfxInvalidate(std::min(line.x0, line.x1) - grow, std::min(y0, y1) - grow, std::max(line.x0, line.x1) + grow,
            std::max(y0, y1) + grow);
    }
    for (const RetainedCircle& circle : s.circles) {
        if (!circle.used || !circle.visible)
            continue;
        // A filled shape is drawn as a circle with rx as its radius; the outline uses both radii.
        if (circle.filled)
            gfxFilledCircle(circle.cx, circle.cy, circle.rx, circle.colour, false);
        else
            gfxEllipse(circle.cx, circle.cy, circle.rx, circle.ry, circle.colour, false);
        gfxInvalidate(circle.cx - circle.rx, circle.cy - circle.ry, circle.cx + circle.rx + 1,
            circle.cy + circle.ry + 1);
    }
    // Both settings go back before returning, or later drawing would miss the work layer and leave
    // no dirty areas.
    s.composing = false;
    gfxDrawToWorkLayer();

    std::uint32_t pitch = 0;
    std::uint32_t* destination = hostFrameBuffer(&pitch);
    if (destination) {
        const std::uint16_t* source = target;
        // destination moves on by pitch in 32-bit pixels, not bytes, as it may be wider than the
        // display row.
        for (int y = 0; y < kDisplayHeight; ++y, source += kDisplayWidth, destination += pitch)
            for (int x = 0; x < kDisplayWidth; ++x)
                destination[x] = argbOf(source[x]);
        hostPresentFrame();
    }
    // Switches even when the host gave no frame buffer, so the next frame uses the other layer and
    // its list.
    s.outputBuffer ^= 1;
}

} // namespace displaysim
