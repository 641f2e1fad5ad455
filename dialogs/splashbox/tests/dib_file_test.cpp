// Reading .bmp files for the product logo.
#include "dialogs/splashbox/dib_file.h"

#include "dialogs/splashbox/tests/bmp_builder.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

namespace {

using splashbox::DibFile;
using splashbox::testing::BmpSpec;
using splashbox::testing::buildBmp;

// A stated count of 0 must stand for all 256 entries. The indexes run from 200 to 212, so a loader
// that took the 0 literally, or read indexes as signed bytes, would give wrong colours.
TEST(DibFile, A256ColourBitmapStatingNoColoursUsesTheWholeTable)
{
    BmpSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.coloursUsed = 0;
    // Green equals the index, so the green byte alone shows which entry a pixel used; entry 212 is
    // 0x00D407.
    spec.colour = [](int i) { return static_cast<std::uint32_t>(0x100 * i + 7); }; // green i, blue 7
    spec.pixel = [](int x, int y) { return static_cast<std::uint32_t>(200 + 10 * y + x); };
    const auto dib = DibFile::fromBytes(buildBmp(spec));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->colours().size(), 256u);
    EXPECT_EQ(dib->width(), 3);
    EXPECT_EQ(dib->height(), -2); // top-down once loaded
    // Three index bytes are padded to the next multiple of four.
    EXPECT_EQ(dib->rowLength(), 4u);
    const std::vector<std::uint8_t> rgb = dib->rgb();
    // The assertion ends the test on a wrong size, before the indexing below could run past the
    // end.
    ASSERT_EQ(rgb.size(), 3u * 2 * 3);
    // Pixel (2, 1) has index 212: green 212, blue 7.
    const std::size_t at = (1 * 3 + 2) * 3;
    EXPECT_EQ(rgb[at], 0);
    EXPECT_EQ(rgb[at + 1], 212);
    EXPECT_EQ(rgb[at + 2], 7);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(rgb[std::size_t(3 * y + x) * 3 + 1], 200 + 10 * y + x);
        }
    // The first row of the buffer is the top row.
    EXPECT_EQ(dib->rows()[0], 200);
    // Row 1 begins at 4, not 3, because rows() keeps the padding byte that rgb() leaves out.
    EXPECT_EQ(dib->rows()[4], 210);
}

// Each row has 9 pixel bytes and 3 of padding, so the second row comes out right only if the
// padding is skipped.
TEST(DibFile, ATrueColourBitmapGivesEachPixelsRedGreenAndBlue)
{
    BmpSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.bits = 24;
    spec.tableEntries = 0;
    // The step is at most 5, so no channel carries into the next: pixel (2, 1) is 0x152535.
    spec.pixel = [](int x, int y) { return static_cast<std::uint32_t>(0x102030 + 0x010101 * (3 * y + x)); };
    const auto dib = DibFile::fromBytes(buildBmp(spec));
    ASSERT_TRUE(dib);
    const std::vector<std::uint8_t> rgb = dib->rgb();
    ASSERT_EQ(rgb.size(), 3u * 2 * 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const std::size_t at = std::size_t(3 * y + x) * 3;
            const int step = 3 * y + x;
            EXPECT_EQ(rgb[at], 0x10 + step);
            EXPECT_EQ(rgb[at + 1], 0x20 + step);
            EXPECT_EQ(rgb[at + 2], 0x30 + step);
        }
}

// Each depth gives the colours of its pixels: table entries packed leftmost pixel first in the high
// bits, or blue, green and red bytes; an index past the table is black.
TEST(DibFile, EveryDepthGivesThePixelsColours)
{
    // High entries grow past 24 bits. The builder stores the low three bytes and the checks below
    // mask the same ones, so both agree.
    const auto table = [](int i) { return static_cast<std::uint32_t>(0x3C1E0F + 0x0B0705 * i); };
    // The channels fall by 1, 2 and 3 per step, and with at most 7 steps none borrows from its
    // neighbour: pixel (2, 1) is 0x79B2CB.
    const auto direct
        = [](int x, int y) { return static_cast<std::uint32_t>(0x80C0E0 - 0x010203 * (5 * y + x)); };
    struct Case
    {
        const char* name;
        int width;
        int bits;
        std::uint32_t used;
        int entries;
        std::function<std::uint32_t(int, int)> pixel;
        // False when pixel gives the colour itself, so that the check skips the table.
        bool indexed;
    };
    // At 1 bit, 11 pixels reach into a second byte; at 4 bits, the fifth pixel fills half of its
    // byte. In the "past the table" case index 15 is the last entry, while 16, 17 and 105 to 107
    // must turn black.
    const Case cases[] = {
        { "1 bit", 11, 1, 0, 2, [](int x, int y) { return static_cast<std::uint32_t>((x * 3 + y) % 5 == 1); },
            true },
        { "4 bits", 5, 4, 0, 16,
            [](int x, int y) { return static_cast<std::uint32_t>((7 * x + 3 * y) % 16); }, true },
        { "8 bits, odd and even", 5, 8, 0, 256,
            [](int x, int y) { return static_cast<std::uint32_t>(129 + x + 5 * y); }, true },
        { "past the table", 3, 8, 16, 16,
            [](int x, int y) { return static_cast<std::uint32_t>(15 + x + 90 * y); }, true },
        { "24 bits", 3, 24, 0, 0, direct, false },
        { "32 bits", 3, 32, 0, 0, direct, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec spec;
        spec.width = c.width;
        spec.height = 2;
        spec.bits = c.bits;
        spec.coloursUsed = c.used;
        spec.tableEntries = c.entries;
        spec.colour = table;
        spec.pixel = c.pixel;
        const auto dib = DibFile::fromBytes(buildBmp(spec));
        ASSERT_TRUE(dib);
        const std::vector<std::uint8_t> rgb = dib->rgb();
        ASSERT_EQ(rgb.size(), std::size_t(c.width) * 2 * 3);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < c.width; ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                const std::uint32_t index = c.pixel(x, y);
                const int tableSize = c.used ? static_cast<int>(c.used) : c.entries;
                const std::uint32_t colour = !c.indexed   ? index
                    : static_cast<int>(index) < tableSize ? table(static_cast<int>(index))
                                                          : 0;
                const std::size_t at = std::size_t(c.width * y + x) * 3;
                EXPECT_EQ(rgb[at], (colour >> 16) & 0xFF);
                EXPECT_EQ(rgb[at + 1], (colour >> 8) & 0xFF);
                EXPECT_EQ(rgb[at + 2], colour & 0xFF);
            }
    }
}

TEST(DibFile, ColourTableSizeAndRowLength)
{
    struct Case
    {
        const char* name;
        int width;
        int bits;
        // The count stated in the header, kept apart from the entries written: 0 with 256 written
        // must load as 256.
        std::uint32_t used;
        int written;
        std::size_t colours;
        std::size_t rowLength;
    };
    // Row lengths round up to a multiple of 4: 5 bytes become 8 and 9 become 12, while 12 and 4
    // stay as they are.
    const Case cases[] = {
        { "stated count", 5, 8, 16, 16, 16, 8 },
        { "24 bits without table", 3, 24, 0, 0, 0, 12 },
        { "24 bits, width 4", 4, 24, 0, 0, 0, 12 },
        { "8 bits, width 4", 4, 8, 0, 256, 256, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec spec;
        spec.width = c.width;
        spec.bits = c.bits;
        spec.coloursUsed = c.used;
        spec.tableEntries = c.written;
        spec.pixel = [](int, int) { return 1u; };
        const auto dib = DibFile::fromBytes(buildBmp(spec));
        ASSERT_TRUE(dib);
        EXPECT_EQ(dib->colours().size(), c.colours);
        EXPECT_EQ(dib->rowLength(), c.rowLength);
    }
}

TEST(DibFile, RefusedFiles)
{
    BmpSpec good;
    const std::string bytes = buildBmp(good);
    BmpSpec noMark;
    noMark.mark = false;
    // A negative stored height is refused, although a loaded DibFile itself reports its height as
    // negative.
    BmpSpec topDown;
    topDown.height = -3;
    std::string wideBits = bytes;
    // The low byte still says 8, so a loader that read just that byte would accept the file.
    wideBits[14 + 15] = 1; // the bit count's high byte: 264 bits per pixel
    std::string bits33 = bytes;
    bits33[14 + 14] = 33;
    const auto sized = [](int width, int height, int bits = 1, std::uint32_t used = 0) {
        BmpSpec spec;
        spec.width = width;
        spec.height = height;
        spec.bits = bits;
        spec.coloursUsed = used;
        // The table is written in full, for the stated count or else for the depth, so a refused
        // size or count is not refused merely for being cut short.
        spec.tableEntries = used ? static_cast<int>(used) : bits <= 8 ? 1 << bits : 0;
        spec.pixel = [](int, int) { return 0u; };
        return buildBmp(spec);
    };
    // The largest sizes and the fullest table are taken.
    const std::pair<const char*, std::string> taken[] = { { "32768 wide", sized(32768, 1) },
        { "32768 high", sized(1, 32768) }, { "256 colours used", sized(2, 1, 8, 256) } };
    for (const auto& [name, good] : taken) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(DibFile::fromBytes(good));
    }
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The whole file is 1090 bytes: 54 of headers, 1024 of table and 12 of pixels. The cuts leave
    // 1089 bytes, then 154, which holds 25 table entries, then 20, which ends inside the second
    // header.
    const Case cases[] = {
        { "no BM mark", buildBmp(noMark) },
        { "stored top-down", buildBmp(topDown) },
        { "264 bits per pixel", wideBits },
        { "33 bits per pixel", bits33 },
        { "no columns", sized(0, 2) },
        { "no rows", sized(2, 0) },
        { "32769 wide", sized(32769, 1) },
        { "32769 high", sized(1, 32769) },
        { "257 colours used", sized(2, 1, 8, 257) },
        { "cut in the rows", bytes.substr(0, bytes.size() - 1) },
        { "cut in the table", bytes.substr(0, 14 + 40 + 100) },
        { "header only", bytes.substr(0, 20) },
        { "empty", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DibFile::fromBytes(c.bytes));
    }
    const auto folder = qor::testing::scratchFolder();
    EXPECT_FALSE(DibFile::load(folder / "missing.bmp"));
    // The folder exists but is not a file, so a test for existence alone would not be enough.
    EXPECT_FALSE(DibFile::load(folder));
    qor::testing::writeFile(folder / "good.bmp", bytes);
    EXPECT_TRUE(DibFile::load(folder / "good.bmp"));
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        // Built before the load and destroyed at the end of the pass, so each path gets its own
        // limit.
        qor::testing::Deadline deadline(5000, name);
        EXPECT_FALSE(DibFile::load(path));
    }
}

} // namespace
