// The drawing layer: a 16-bit surface of four 800 x 480 layers (drawing layer, two output buffers,
// background), drawing primitives in RGB888 colours, fonts, retained shapes that are drawn over every
// composed frame, dirty rectangles, and the composition and presentation of frames to the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace displaysim {

constexpr int kDisplayWidth = 800;
constexpr int kDisplayHeight = 480;
constexpr int kSurfaceLayers = 4;
constexpr int kMaxDirty = 100;
constexpr int kRetainedSlots = 20;
constexpr int kMaxPolygonPoints = 5;

std::uint16_t rgb888To565(std::uint32_t colour);
std::uint32_t rgb565To888(std::uint16_t pixel);
std::uint32_t swapRedBlue(std::uint32_t colour);
/// The presentation's conversion: 0xFFRRGGBB.
std::uint32_t presentPixel(std::uint16_t pixel);

struct DirtyRect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const DirtyRect&) const = default;
};

struct DirtyList
{
    int count = 0;
    DirtyRect rects[kMaxDirty];
};

struct Point
{
    std::int16_t x = 0;
    std::int16_t y = 0;
};

struct LineRecord
{
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::uint32_t colour = 0;
    int mode = 0; ///< 0 solid, 1 exclusive-or
    int width = 1;
};

struct CopyRecord
{
    std::int32_t sx = 0;
    std::int32_t sy = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
};

/// Surface and target: sets the surface up at boot (its memory is kept until gfxRelease).
void gfxInitSurface();
/// Frees the drawing surface and lists (the firmware's shutdown); the next use makes them again.
void gfxRelease();
/// The first pixel of layer n.
std::uint16_t* gfxLayer(int n);
/// Row y of the drawing target (the row offset added); empty outside 0..479.
std::span<std::uint16_t> gfxRowSpan(int y);
std::span<std::uint16_t> gfxLayerRowSpan(std::uint16_t* layerBase, int y);
/// Narrows a row span to columns x .. x + width - 1 inside the display; returns the columns cut
/// at the left.
int gfxClipSpan(std::span<std::uint16_t>& span, int x, int width);
void gfxDrawToDisplay();
void gfxDrawToWorkLayer();
int gfxRowOffset();
int gfxOutputBuffer();

/// Pixels and lines.
void gfxPutPixel(int x, int y, std::uint32_t colour);
void gfxXorPixel(int x, int y, std::uint32_t colour);
void gfxDrawLine(const LineRecord& line);
void gfxLine(int x0, int y0, int x1, int y1, std::uint32_t colour, int mode);
void gfxLine1(int x0, int y0, int x1, int y1, std::uint32_t colour, int mode);
void gfxThickLine(int x0, int y0, int x1, int y1, std::uint32_t colour, int width);
void gfxRect(int x0, int y0, int x1, int y1, std::uint32_t outline, int filled, std::uint32_t fill);
void gfxFillScreen(std::uint32_t colour);

/// Circles, ellipses and polygons.
void gfxCircle(int cx, int cy, int r, std::uint32_t colour, bool xorMode);
void gfxEllipse(int cx, int cy, int rx, int ry, std::uint32_t colour, bool xorMode);
void gfxFilledCircle(int cx, int cy, int r, std::uint32_t colour, bool xorMode);
void gfxFilledEllipse(int cx, int cy, int rx, int ry, std::uint32_t edge, std::uint32_t fill);
void gfxPolygon(int n, const Point* points, std::uint32_t outline, int filled, std::uint32_t fill, bool xorMode);

/// Copies (surface coordinates, rows 0..1919). Throws std::logic_error "Graphics row overrun" for a
/// block that must go through the row buffer and is wider than it.
void gfxCopyRows(int sx, int sy, int dx, int dy, int w, int h);
void gfxCopyRect(const CopyRecord& rect);
void gfxMoveRect(int sx, int sy, int dx, int dy, int w, int h);
void gfxSaveBackground();
void gfxSaveBackgroundRect(int x, int y, int w, int h);

/// Bitmaps and images.
void gfxDrawMono(int x, int y, int w, int h, int srcX, int srcY, const std::uint8_t* bits, int bytesPerRow,
    std::uint32_t colour);
void gfxRestoreMono(
    int x, int y, int w, int h, int srcX, int srcY, const std::uint8_t* bits, int bytesPerRow);
void gfxDrawImage(int x, int y, int w, int h, const std::uint16_t* pixels, bool useKey, std::uint32_t keyColour);

/// The built-in 8 x 14 font.
void gfxText8x14(const char* text, int x, int y, std::uint32_t colour);
void gfxTextCentred8x14(const char* text, int y, std::uint32_t colour);
/// The 14 rows of a glyph (leftmost pixel in bit 7); "?" for codes outside 32..125.
const std::uint8_t* builtinGlyph(unsigned char code);

/// A bitmap font decoded from the setup image: u32 sheet width, u32 sheet height, 224 glyph metrics
/// (i32 A, B, C) for codes 32-255, then the 1-bit sheet of 16 x 14 glyph cells. A view over decoded
/// bytes that were checked to hold the metrics and the whole sheet.
class BitmapFont
{
public:
    static constexpr int kGlyphs = 224;

    /// Nothing when the bytes are not a complete font.
    static const BitmapFont* make(const std::vector<std::uint8_t>& decoded, BitmapFont& out);

    std::uint32_t sheetWidth() const { return width_; }
    std::uint32_t sheetHeight() const { return height_; }
    std::int32_t a(int glyph) const { return metric(glyph, 0); }
    std::int32_t b(int glyph) const { return metric(glyph, 1); }
    std::int32_t c(int glyph) const { return metric(glyph, 2); }
    const std::uint8_t* sheet() const { return bytes_ + 8 + 12 * kGlyphs; }
    int bytesPerRow() const { return static_cast<int>((width_ + 7) / 8); }
    std::size_t sheetBytes() const { return std::size_t(bytesPerRow()) * height_; }
    /// Glyph index of a character code (codes below 32 use glyph 0).
    static int glyphOf(unsigned char code) { return code < 32 ? 0 : code - 32; }

private:
    std::int32_t metric(int glyph, int which) const;

    const std::uint8_t* bytes_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

void fontDrawText(const char* text, int align, int x, int y, std::uint32_t colour, const BitmapFont* font);
void fontEraseText(const char* text, int align, int x, int y, const BitmapFont* font);
int fontTextWidth(const char* text, const BitmapFont* font);
int fontCharWidth(unsigned char c, const BitmapFont* font);
int fontLineHeight(const BitmapFont* font);

/// Decoded setup images (fonts and pictures) by their offset in the setup image, kept for the run.
class BitmapCache
{
public:
    /// Decoded bytes of the run-length image at sourceOffset, decoded once; null when the offset holds
    /// no image that lies inside the setup image.
    const std::vector<std::uint8_t>* decode(std::uint32_t sourceOffset);
    /// The font at sourceOffset, or null when it is no complete font.
    const BitmapFont* font(std::uint32_t sourceOffset);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry
    {
        std::uint32_t source = 0;
        std::vector<std::uint8_t> decoded;
        BitmapFont font;
        const BitmapFont* fontView = nullptr;
    };
    Entry* find(std::uint32_t sourceOffset);
    std::vector<std::unique_ptr<Entry>> entries_;
};

/// Decodes the run-length form (u32 decoded length, u32 encoded length with these 8 bytes, data);
/// false for a form that does not fit the encoded bytes or decodes to more than 16 MiB.
bool decodeRunLength(const std::uint8_t* encoded, std::uint32_t available, std::vector<std::uint8_t>& decoded);

/// Retained shapes; a handle of -1 takes a free slot (none free: it stays -1).
void shapeSetLine(int& handle, int x0, int y0, int x1, int y1, std::uint32_t colour, int width, bool clip);
void shapeSetCircle(int& handle, int cx, int cy, int rx, int ry, std::uint32_t colour, bool filled);
/// Refuses more than five points (false).
bool shapeSetPolygon(
    int& handle, int n, const Point* points, std::uint32_t outline, std::uint32_t fill, bool filled);
int shapeNewPolygonHandle();
void shapeFreeLine(int i);
void shapeFreeCircle(int i);
void shapeFreePolygon(int i);
void shapeHideAll();

/// Dirty rectangles.
void gfxInvalidate(int left, int top, int right, int bottom);
void gfxInvalidateList(DirtyList& list, int left, int top, int right, int bottom);
void gfxClearList(DirtyList& list);
const DirtyList& gfxDirtyList(int buffer);

/// Composes the current output buffer from the dirty areas and the retained shapes and presents it.
void gfxComposeFrame();

} // namespace displaysim
