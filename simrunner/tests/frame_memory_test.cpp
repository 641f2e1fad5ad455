// Tests of the shared frame block, read through a second mapping as the front end reads it.
#include "simrunner/frame_memory.h"
#include "simrunner/frame_layout.h"

#include "platform/shm/shm.h"
#include "sim_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace simrunner;
using simtest::le16;
using simtest::le32;
using simtest::le64;

namespace {

// The front end's view of a block: a separate mapping of the name and the offsets of the format.
struct FrontEnd
{
    explicit FrontEnd(const std::string& name)
        : memory(platform::shm::SharedMemory::open(name, false))
        , block(memory.data())
    {
    }

    std::uint32_t counter() const { return le32(block + 8); }
    int frontIndex() const { return block[12]; }
    // The offset stored in a field counts from that field, not from the start of the block. Field
    // 0 at byte 16 holds 24 and leads to byte 40; field 1 at byte 24 holds 16 + B, for a buffer
    // area of B bytes, and leads to 40 + B.
    const std::uint8_t* buffer(int index) const
    {
        const std::uint8_t* field = block + 16 + 8 * index;
        return field + le64(field);
    }
    // Relative to its own field as well: 8 + 2 * B stored at byte 32 leads to 40 + 2 * B, just
    // behind the second buffer.
    const std::uint8_t* table() const { return block + 32 + le64(block + 32); }
    // Bytes blue, green, red, alpha of a pixel of a buffer.
    std::vector<std::uint8_t> pixel(int index, std::uint32_t x, std::uint32_t y) const
    {
        const std::uint8_t* b = buffer(index);
        // Pixels begin after a 12-byte buffer header, and the 16-bit value at byte 4 is the row
        // stride in bytes. In an 800 pixel wide frame, pixel (1, 2) lies at 12 + 2 * 3200 + 4 =
        // 6416.
        const std::uint8_t* p = b + 12 + std::size_t(y) * le16(b + 4) + 4 * x;
        return { p[0], p[1], p[2], p[3] };
    }
    std::uint32_t background(int index) const { return le32(buffer(index) + 8); }

    // Declared before block, which is initialised from this mapping and points into it for as long
    // as the object lives.
    platform::shm::SharedMemory memory;
    const std::uint8_t* block;
};

DisplayLayout panelOnly(std::uint16_t w, std::uint16_t h)
{
    DisplayLayout layout;
    layout.panel = { 0, 0, w, h };
    return layout;
}

// Makes a picture of one colour. An argb of 0 is fully transparent, so tests start from it and
// paint only the parts they need.
ShellImage shellOf(std::uint16_t w, std::uint16_t h, std::uint32_t argb)
{
    ShellImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(std::size_t(w) * h, argb);
    return image;
}

// There is no clipping: the rectangle must lie inside the picture.
void setShellPixels(ShellImage& image, const Rect& r, std::uint32_t argb)
{
    for (std::uint32_t y = r.y; y < std::uint32_t(r.y) + r.h; ++y)
        for (std::uint32_t x = r.x; x < std::uint32_t(r.x) + r.w; ++x)
            image.pixels[std::size_t(y) * image.width + x] = argb;
}

// Fills the panel as a firmware would, alpha left 0.
void drawPanel(
    SharedFrameMemory& frames, std::uint32_t background, std::uint16_t w, std::uint16_t h, std::uint32_t rgb)
{
    // Rows are stepped by the returned pitch, which counts pixels of the whole frame. With a shell
    // around the panel it can be larger than w, and stepping by w would then skew the picture.
    std::uint32_t pitch = 0;
    std::uint32_t* pixels = frames.frameBuffer(&pitch, background);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            pixels[std::size_t(y) * pitch + x] = rgb;
}

using Bytes = std::vector<std::uint8_t>;

} // namespace

TEST(FrameMemory, BlockOf800x480WithoutButtons)
{
    SharedFrameMemory frames(panelOnly(800, 480), nullptr, 0);
    // The 12 header bytes and 1536000 pixel bytes make 1536012, and the area is the next multiple
    // of 8, 1536016.
    const std::uint64_t B = 16 + 3200 * 480;
    ASSERT_EQ(B % 8, 0u);
    EXPECT_EQ(frames.geometry().bufferArea, B);
    EXPECT_EQ(frames.geometry().tableArea, 16u);
    // 40 bytes of block header, two buffer areas and the button table.
    EXPECT_EQ(frames.geometry().blockSize, 40 + 2 * B + 16);
    EXPECT_EQ(frames.name().size(), 32u);
    EXPECT_EQ(frames.name().find_first_not_of("0123456789ABCDEF"), std::string::npos);

    FrontEnd front(frames.name());
    ASSERT_EQ(front.memory.size(), 40 + 2 * B + 16);
    const std::uint8_t* b = front.block;
    EXPECT_EQ(le32(b), 0u);
    EXPECT_EQ(le32(b + 4), 0u) << "lock free";
    EXPECT_EQ(front.counter(), 0u);
    EXPECT_EQ(front.frontIndex(), 0);
    EXPECT_EQ(Bytes(b + 13, b + 16), Bytes(3, 0));
    // The three offsets are relative to their own fields at 16, 24 and 32, so they lead to 40, 40
    // + B and 40 + 2 * B.
    EXPECT_EQ(le64(b + 16), 24u);
    EXPECT_EQ(le64(b + 24), 16 + B);
    EXPECT_EQ(le64(b + 32), 8 + 2 * B);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        const std::uint8_t* buffer = b + 40 + index * B;
        EXPECT_EQ(front.buffer(index), buffer);
        EXPECT_EQ(le16(buffer), 800);
        EXPECT_EQ(le16(buffer + 2), 480);
        EXPECT_EQ(le16(buffer + 4), 3200);
        EXPECT_EQ(buffer[6], 32);
        EXPECT_EQ(buffer[7], 0);
        EXPECT_EQ(front.background(index), 0u);
        // The last pixel is already opaque black before any frame has been presented.
        EXPECT_EQ(front.pixel(index, 799, 479), (Bytes { 0, 0, 0, 0xFF }));
    }
    EXPECT_EQ(front.table(), b + 40 + 2 * B);
    EXPECT_EQ(le32(front.table()), 0u);

    std::uint32_t pitch = 0;
    // Buffer 0 is the front one at the start, so drawing begins in buffer 1, whose pixels start 12
    // bytes into its area.
    std::uint32_t* first = frames.frameBuffer(&pitch, 0);
    EXPECT_EQ(pitch, 800u);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(first), frames.block() + 40 + B + 12);
}

TEST(FrameMemory, ButtonTableOfAShell)
{
    DisplayLayout layout;
    layout.panel = { 100, 50, 800, 480 };
    // The last button is the bottom right pixel of the 1000 x 700 shell, the largest position that
    // still lies inside it.
    layout.buttons = { { 1, 2, 3, 4 }, { 10, 20, 30, 40 }, { 999, 699, 1, 1 } };
    const ShellImage shell = shellOf(1000, 700, 0);
    SharedFrameMemory frames(layout, &shell, 0);
    EXPECT_EQ(frames.geometry().tableArea, 56u);
    EXPECT_EQ(frames.geometry().width, 1000u);
    EXPECT_EQ(frames.geometry().height, 700u);

    FrontEnd front(frames.name());
    const std::uint8_t* table = front.table();
    EXPECT_EQ(le32(table), 3u);
    const std::uint16_t expected[3][4] = { { 1, 2, 3, 4 }, { 10, 20, 30, 40 }, { 999, 699, 1, 1 } };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // An entry takes 12 bytes: four 16-bit fields for x, y, width and height, then 32 bits
        // that read 0. The entries start right after the 4-byte count.
        const std::uint8_t* entry = table + 4 + 12 * i;
        for (int field = 0; field < 4; ++field)
            EXPECT_EQ(le16(entry + 2 * field), expected[i][field]);
        EXPECT_EQ(le32(entry + 8), 0u);
    }
    // The table area ends exactly where the mapping ends.
    EXPECT_EQ(table + 56, front.block + front.memory.size());
}

TEST(FrameMemory, PresentingFlipsTheBuffersAndCountsFrames)
{
    SharedFrameMemory frames(panelOnly(64, 32), nullptr, 0);
    FrontEnd front(frames.name());
    // Offsets in the block: the two mappings have different addresses.
    const std::ptrdiff_t buffers[2]
        = { front.buffer(0) + 12 - front.block, front.buffer(1) + 12 - front.block };
    std::ptrdiff_t handedOut[3];
    int index[3];
    std::uint32_t counter[3];
    // Three frames are needed to tell the two values apart: the index goes 1, 0, 1 while the
    // counter goes on to 1, 2, 3.
    for (int frame = 0; frame < 3; ++frame) {
        std::uint32_t pitch = 0;
        handedOut[frame] = reinterpret_cast<std::uint8_t*>(frames.frameBuffer(&pitch, 0)) - frames.block();
        // Presenting makes the buffer just drawn the front one, so the next frameBuffer() call
        // hands out the other.
        frames.presentFrame({});
        index[frame] = front.frontIndex();
        counter[frame] = front.counter();
    }
    EXPECT_EQ(handedOut[0], buffers[1]);
    EXPECT_EQ(handedOut[1], buffers[0]);
    EXPECT_EQ(handedOut[2], buffers[1]);
    EXPECT_EQ(index[0], 1);
    EXPECT_EQ(index[1], 0);
    EXPECT_EQ(index[2], 1);
    EXPECT_EQ(counter[0], 1u);
    EXPECT_EQ(counter[1], 2u);
    EXPECT_EQ(counter[2], 3u);
    EXPECT_EQ(le32(front.block + 4), 0u) << "lock released";
}

TEST(FrameMemory, PresentedPanelsAreOpaque)
{
    SharedFrameMemory frames(panelOnly(16, 8), nullptr, 0);
    // The colour is drawn with alpha 0, so the 0xFF read back below has to come from
    // presentFrame().
    drawPanel(frames, 0, 16, 8, 0x00123456);
    frames.presentFrame({});
    FrontEnd front(frames.name());
    EXPECT_EQ(front.pixel(front.frontIndex(), 0, 0), (Bytes { 0x56, 0x34, 0x12, 0xFF }));
    EXPECT_EQ(front.pixel(front.frontIndex(), 15, 7), (Bytes { 0x56, 0x34, 0x12, 0xFF }));
    const auto copy = frames.copyFrontFrame();
    ASSERT_EQ(copy.size(), 16u * 8u);
    // The copy holds 32-bit values with alpha in the top byte, where the block holds the bytes
    // blue first.
    EXPECT_EQ(copy[0], 0xFF123456u);
}

TEST(FrameMemory, ANewBackgroundColourRefillsTheNextBuffer)
{
    SharedFrameMemory frames(panelOnly(8, 4), nullptr, 0);
    FrontEnd front(frames.name());
    std::uint32_t pitch = 0;
    // Buffer 1 is next to be drawn, so the new colour fills it at once. Buffer 0 is on show and
    // has to keep its old background, in its header as well as in its pixels.
    frames.frameBuffer(&pitch, 0x0000FF);
    EXPECT_EQ(front.background(1), 0x0000FFu);
    EXPECT_EQ(front.background(0), 0u);
    EXPECT_EQ(front.pixel(1, 0, 0), (Bytes { 0xFF, 0x00, 0x00, 0xFF }));
    EXPECT_EQ(front.pixel(1, 7, 3), (Bytes { 0xFF, 0x00, 0x00, 0xFF }));
    EXPECT_EQ(front.pixel(0, 7, 3), (Bytes { 0x00, 0x00, 0x00, 0xFF }));
}

TEST(FrameMemory, LedsShowThroughTheShellWhenOn)
{
    DisplayLayout layout;
    layout.panel = { 0, 0, 10, 10 };
    // Four LEDs but only three states are passed, so the last one tests an LED without a state: it
    // must keep the background grey.
    layout.leds = { { 12, 0, 2, 2 }, { 12, 4, 2, 2 }, { 12, 8, 2, 2 }, { 16, 0, 2, 2 } };
    ShellImage shell = shellOf(20, 10, 0); // transparent everywhere
    SharedFrameMemory frames(layout, &shell, 0x00808080);
    // Only the first LED is lit. A level of 0 and a NaN level must both give black, not the LED's
    // colour; NaN is worth a case because ordered comparisons with it are false.
    std::vector<LedState> leds = { { 0.5, 0x00FF00 }, { 0.0, 0x00FF00 }, { std::nan(""), 0x00FF00 } };
    drawPanel(frames, 0x00808080, 10, 10, 0);
    frames.presentFrame(leds);
    FrontEnd front(frames.name());
    const int i = front.frontIndex();
    EXPECT_EQ(front.pixel(i, 13, 1), (Bytes { 0x00, 0xFF, 0x00, 0xFF })) << "on";
    EXPECT_EQ(front.pixel(i, 13, 5), (Bytes { 0x00, 0x00, 0x00, 0xFF })) << "level 0";
    EXPECT_EQ(front.pixel(i, 13, 9), (Bytes { 0x00, 0x00, 0x00, 0xFF })) << "NaN level";
    EXPECT_EQ(front.pixel(i, 17, 1), (Bytes { 0x80, 0x80, 0x80, 0xFF })) << "no state: left as it was";
}

TEST(FrameMemory, CornersTakeTheShellPictureAfterEveryFrame)
{
    DisplayLayout layout;
    layout.panel = { 100, 50, 800, 480 };
    layout.cornerSize = 10;
    ShellImage shell = shellOf(1000, 600, 0);
    // The panel covers x 100 to 899 and y 50 to 529, so 10-pixel corners on the far sides start at
    // 890 and 520.
    const Rect corners[4]
        = { { 100, 50, 10, 10 }, { 890, 50, 10, 10 }, { 100, 520, 10, 10 }, { 890, 520, 10, 10 } };
    for (const Rect& c : corners)
        setShellPixels(shell, c, 0xFF0000FF); // opaque blue
    SharedFrameMemory frames(layout, &shell, 0);
    // White is drawn over the whole panel, corners included. Blue can be found there afterwards
    // only if presenting puts the shell picture back on top.
    drawPanel(frames, 0, 800, 480, 0x00FFFFFF);
    frames.presentFrame({});
    FrontEnd front(frames.name());
    const int i = front.frontIndex();
    for (const Rect& c : corners) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(front.pixel(i, c.x, c.y), (Bytes { 0xFF, 0, 0, 0xFF }));
        EXPECT_EQ(front.pixel(i, c.x + 9, c.y + 9), (Bytes { 0xFF, 0, 0, 0xFF }));
    }
    // These two white pixels lie directly beside a corner, the first to the right of the top left
    // one and the second to the left of the bottom right one, so a corner drawn one pixel too wide
    // would fail.
    EXPECT_EQ(front.pixel(i, 110, 50), (Bytes { 0xFF, 0xFF, 0xFF, 0xFF }));
    EXPECT_EQ(front.pixel(i, 889, 529), (Bytes { 0xFF, 0xFF, 0xFF, 0xFF }));
}

TEST(FrameMemory, TheShellBlendsByItsAlpha)
{
    DisplayLayout layout;
    layout.panel = { 0, 0, 4, 1 };
    ShellImage shell = shellOf(4, 1, 0);
    // The alphas are 128, 255, 0 and 1: a mix, fully opaque, fully transparent and the smallest
    // step. For the first pixel, blue is (50 * 128 + 160 * 127) / 255 = 26720 / 255, cut down to
    // 104.
    shell.pixels = { 0x80C86432, 0xFFC86432, 0x00C86432, 0x01FFFFFF };
    SharedFrameMemory frames(layout, &shell, 0x0010F0A0);
    // Nothing is presented in this test: buffer 0 must hold the blended picture as soon as the
    // object is built.
    FrontEnd front(frames.name());
    // Per byte: (shell * a + frame * (255 - a)) / 255, computed by hand.
    EXPECT_EQ(front.pixel(0, 0, 0),
        (Bytes { (0x32 * 128 + 0xA0 * 127) / 255, (0x64 * 128 + 0xF0 * 127) / 255,
            (0xC8 * 128 + 0x10 * 127) / 255, 0xFF }));
    EXPECT_EQ(front.pixel(0, 1, 0), (Bytes { 0x32, 0x64, 0xC8, 0xFF }));
    EXPECT_EQ(front.pixel(0, 2, 0), (Bytes { 0xA0, 0xF0, 0x10, 0xFF }));
    // At alpha 1 the division cuts the gain away: red gives (255 + 16 * 254) / 255 = 4319 / 255,
    // which is 16 again. Rounding to nearest would give 17.
    EXPECT_EQ(front.pixel(0, 3, 0),
        (Bytes { (255 + 0xA0 * 254) / 255, (255 + 0xF0 * 254) / 255, (255 + 0x10 * 254) / 255, 0xFF }));
}

TEST(FrameMemory, BorderStripsAreBlackButNotTheDiagonalCorners)
{
    DisplayLayout layout;
    // The panel covers 4 to 11 both ways, so with a border of 2 the strips lie at 2 to 3 and 12 to
    // 13. Each strip is only as long as the panel side, which leaves the diagonal squares in the
    // background colour.
    layout.panel = { 4, 4, 8, 8 };
    layout.border = 2;
    ShellImage shell = shellOf(20, 20, 0);
    SharedFrameMemory frames(layout, &shell, 0x00FFFFFF);
    FrontEnd front(frames.name());
    const Bytes black { 0, 0, 0, 0xFF };
    const Bytes white { 0xFF, 0xFF, 0xFF, 0xFF };
    EXPECT_EQ(front.pixel(0, 12, 4), black); // right
    EXPECT_EQ(front.pixel(0, 13, 11), black); // right
    EXPECT_EQ(front.pixel(0, 2, 4), black); // left
    EXPECT_EQ(front.pixel(0, 4, 12), black); // below
    EXPECT_EQ(front.pixel(0, 11, 2), black); // above
    EXPECT_EQ(front.pixel(0, 2, 2), white); // diagonal corner
    EXPECT_EQ(front.pixel(0, 12, 12), white); // diagonal corner
    EXPECT_EQ(front.pixel(0, 14, 4), white); // beyond the border
    EXPECT_EQ(front.pixel(0, 5, 5), white); // panel
}

TEST(FrameMemory, StripsAndCornersOutsideTheFrameAreClipped)
{
    DisplayLayout layout;
    layout.panel = { 0, 0, 10, 10 };
    // On a 12 x 10 frame this border would reach from -5 to 14, and the corners are three times
    // the panel's size. Without clipping, both would write outside the buffer.
    layout.border = 5;
    layout.cornerSize = 30;
    ShellImage shell = shellOf(12, 10, 0xFF0000FF);
    SharedFrameMemory frames(layout, &shell, 0);
    drawPanel(frames, 0, 10, 10, 0);
    frames.presentFrame({});
    FrontEnd front(frames.name());
    // The last pixel of the frame lies in the right-hand strip, yet it is blue because the opaque
    // shell covers the border.
    EXPECT_EQ(front.pixel(front.frontIndex(), 11, 9), (Bytes { 0xFF, 0, 0, 0xFF }));
}

TEST(FrameMemory, TheNameIsRemovedWithTheBlock)
{
    std::string name;
    {
        // The block lives only in this inner scope, so its destructor has run before the second
        // check of the name.
        SharedFrameMemory frames(panelOnly(4, 4), nullptr, 0);
        name = frames.name();
        EXPECT_TRUE(platform::shm::SharedMemory::exists(name));
    }
    EXPECT_FALSE(platform::shm::SharedMemory::exists(name));
}

TEST(FrameMemory, FramesWiderThanTheStrideFieldAreRefused)
{
    // The stride field has 16 bits and a pixel takes 4 bytes: 16383 pixels make 65532 and fit,
    // while 16384 make 65536 and do not.
    EXPECT_NO_THROW(FrameGeometry::compute(16383, 1, 0));
    EXPECT_THROW(FrameGeometry::compute(16384, 1, 0), std::runtime_error);
}

TEST(FrameMemory, PngOfAFrame)
{
    // The picture is encoded and decoded again. Its bytes all differ within a pixel apart from the
    // alpha, so swapped colour channels would show.
    const std::string png = encodePng(2, 1, { 0xFF102030, 0xFF405060 });
    ASSERT_FALSE(png.empty());
    const auto image = decodeShellImage(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<std::uint32_t> { 0xFF102030, 0xFF405060 }));
    // A picture without pixels gives an empty string instead of a PNG.
    EXPECT_TRUE(encodePng(0, 0, {}).empty());
}

TEST(FrameLayout, FieldsReadLittleEndian)
{
    // Each row gives eight bytes and what the three readers must make of them. The rows with a
    // single byte set catch a wrong shift, and the last two check that the 64-bit value is signed:
    // FE followed by seven FF bytes is -2.
    const struct
    {
        const char* name;
        std::uint8_t bytes[8];
        std::uint16_t u16;
        std::uint32_t u32;
        std::int64_t i64;
    } cases[] = {
        { "zero", { 0, 0, 0, 0, 0, 0, 0, 0 }, 0, 0, 0 },
        { "each byte distinct", { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08 }, 0x0201, 0x04030201u,
            0x0807060504030201 },
        { "only the third byte", { 0, 0, 0xAB, 0, 0, 0, 0, 0 }, 0, 0x00AB0000u, 0x0000000000AB0000 },
        { "only the fourth byte", { 0, 0, 0, 0xCD, 0, 0, 0, 0 }, 0, 0xCD000000u, 0x00000000CD000000 },
        { "all ones", { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, 0xFFFF, 0xFFFFFFFFu, -1 },
        { "negative", { 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, 0xFFFE, 0xFFFFFFFEu, -2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three readers start at the first byte, so the 16-bit one sees only the first two: 01
        // 02 gives 0x0201.
        EXPECT_EQ(simrunner::frameU16(c.bytes), c.u16);
        EXPECT_EQ(simrunner::frameU32(c.bytes), c.u32);
        EXPECT_EQ(simrunner::frameI64(c.bytes), c.i64);
    }
}
