// Bitmaps read from .bmp files (or the same bytes in memory): the information header with its colour
// table and the pixel rows top to bottom. Only bitmaps stored bottom-up are taken.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace splashbox {

struct RgbQuad
{
    std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

class DibFile
{
public:
    /// Nothing when the file cannot be read, lacks the "BM" mark, is stored top-down or is cut short.
    static std::optional<DibFile> load(const std::filesystem::path& file);
    static std::optional<DibFile> fromBytes(std::string_view bytes);

    int width() const { return mWidth; }
    /// Negative: the rows run top to bottom once loaded.
    int height() const { return mHeight; }
    int bitsPerPixel() const { return mBits; }
    std::size_t rowLength() const { return mRowLength; }
    const std::vector<RgbQuad>& colours() const { return mColours; }
    /// Rows top to bottom, rowLength() bytes each.
    const std::vector<std::uint8_t>& rows() const { return mRows; }

    /// Red, green and blue of every pixel, row by row from the top (1, 4, 8, 24 and 32 bits per pixel;
    /// empty for other depths).
    std::vector<std::uint8_t> rgb() const;

private:
    int mWidth = 0;
    int mHeight = 0;
    int mBits = 0;
    std::size_t mRowLength = 0;
    std::vector<RgbQuad> mColours;
    std::vector<std::uint8_t> mRows;
};

} // namespace splashbox
