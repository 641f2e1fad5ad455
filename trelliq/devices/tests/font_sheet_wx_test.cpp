// Character sheets drawn with the toolkit's fonts: layout, glyph widths and ink where the characters
// are. The sheet is also saved as a picture for a person to look at.
#include "trelliq/devices/font_sheet_wx.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <wx/image.h>

#include "vork/widgets/tests/gui_util.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t dword(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b.at(at)) | std::uint32_t(b.at(at + 1)) << 8 | std::uint32_t(b.at(at + 2)) << 16
        | std::uint32_t(b.at(at + 3)) << 24;
}

struct Sheet
{
    explicit Sheet(Bytes b)
        : bytes(std::move(b))
        , width(dword(bytes, 0))
        , height(dword(bytes, 4))
        , stride(((width + 7) / 8 + 3) / 4 * 4)
    {
    }
    bool ink(std::uint32_t x, std::uint32_t y) const
    {
        return bytes.at(8 + 12 * kSheetCodes + y * stride + x / 8) & (0x80 >> (x % 8));
    }
    std::uint32_t inkWidth(int code) const { return dword(bytes, 8 + 12 * std::size_t(code - 32) + 4); }
    /// Ink pixels in the cell of a character code.
    int inkIn(int code) const
    {
        const std::uint32_t cell = width / 16, line = height / 14;
        const std::uint32_t x0 = std::uint32_t(code - 32) % 16 * cell, y0 = std::uint32_t(code - 32) / 16 * line;
        int n = 0;
        for (std::uint32_t y = y0; y < y0 + line; ++y)
            for (std::uint32_t x = x0; x < x0 + cell; ++x)
                n += ink(x, y);
        return n;
    }
    wxImage picture() const
    {
        wxImage image { int(width), int(height) };
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const unsigned char v = ink(x, y) ? 0 : 255;
                image.SetRGB(int(x), int(y), v, v, v);
            }
        return image;
    }

    Bytes bytes;
    std::uint32_t width, height, stride;
};

TEST(FontSheetWx, CellsHoldTheirCharacters)
{
    std::array<std::uint32_t, kSheetCodes> codePoints {};
    for (int i = 0; i < kSheetCodes; ++i)
        codePoints[std::size_t(i)] = std::uint32_t(32 + i);
    codePoints[0xE9 - 32] = 0x416; // a byte that stands for a Cyrillic letter in this table
    FontSheetRendererWx renderer;
    const Sheet sheet(renderer.render(FontDescriptor { L"DejaVu Sans", 14, 0 }, codePoints));

    ASSERT_GT(sheet.width, 0u);
    EXPECT_EQ(sheet.width % 256, 0u) << "16 cells, each a multiple of 16 pixels wide";
    EXPECT_EQ(sheet.height % 14, 0u);
    EXPECT_EQ(sheet.bytes.size(), 8 + 12 * kSheetCodes + sheet.height * sheet.stride);
    EXPECT_EQ(sheet.stride % 4, 0u);

    EXPECT_EQ(sheet.inkIn(' '), 0);
    for (int code : std::initializer_list<int> { 'A', 'W', 'g', '0', 0xE9 }) {
        SCOPED_TRACE(code);
        EXPECT_GT(sheet.inkIn(code), 10);
    }
    EXPECT_LT(sheet.inkWidth('i'), sheet.inkWidth('W'));
    EXPECT_LT(sheet.inkWidth('W'), sheet.width / 16) << "the widest glyph fits its cell";
    EXPECT_GT(sheet.inkIn('W'), sheet.inkIn('.'));
    vork::gui::wx::testing::saveImage(sheet.picture(), "font-sheet-dejavu-14");

    const Sheet bold(renderer.render(FontDescriptor { L"DejaVu Sans", 14, 1 }, codePoints));
    EXPECT_GT(bold.inkIn('W'), sheet.inkIn('W'));
}

// One letter among spaces: its ink is in its own cell, sixteen cells a line, and nowhere else.
TEST(FontSheetWx, ALetterAmongSpacesInksOnlyItsCell)
{
    FontSheetRendererWx renderer;
    for (int code : { 32 + 1, 32 + 15, 32 + 16, 32 + 17, 32 + 16 * 5 + 3, 32 + kSheetCodes - 1 }) {
        SCOPED_TRACE(code);
        std::array<std::uint32_t, kSheetCodes> codePoints {};
        codePoints.fill(' ');
        codePoints[std::size_t(code - 32)] = 'W';
        const Sheet sheet(renderer.render(FontDescriptor { L"DejaVu Sans", 14, 0 }, codePoints));
        int elsewhere = 0;
        for (int other = 32; other < 32 + kSheetCodes; ++other)
            if (other != code)
                elsewhere += sheet.inkIn(other);
        EXPECT_GT(sheet.inkIn(code), 10);
        EXPECT_EQ(elsewhere, 0);
    }
}

// The cell is the widest glyph rounded up to the next multiple of 16 pixels, for every size.
TEST(FontSheetWx, CellsGrowWithTheWidestGlyph)
{
    std::array<std::uint32_t, kSheetCodes> codePoints {};
    for (int i = 0; i < kSheetCodes; ++i)
        codePoints[std::size_t(i)] = std::uint32_t(32 + i);
    FontSheetRendererWx renderer;
    for (std::int32_t size : { 14, 22, 30, 40, 56, 72 }) {
        SCOPED_TRACE(size);
        const Sheet sheet(
            renderer.render(FontDescriptor { L"DejaVu Sans", static_cast<std::uint16_t>(size), 0 }, codePoints));
        std::uint32_t widest = 0;
        for (int code = 32; code < 32 + kSheetCodes; ++code)
            widest = std::max(widest, sheet.inkWidth(code));
        const std::uint32_t cell = sheet.width / 16;
        EXPECT_EQ(sheet.width % 16, 0u);
        EXPECT_EQ(cell % 16, 0u);
        EXPECT_GT(cell, widest);
        EXPECT_LE(cell, widest + 16);
        EXPECT_EQ(sheet.bytes.size(), 8 + 12 * kSheetCodes + sheet.height * sheet.stride);
        EXPECT_GT(sheet.inkIn('W'), sheet.inkIn('.'));
    }
}

} // namespace
