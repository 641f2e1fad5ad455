// A bitmap font made by the tests: 16 x 16 cells, glyph g drawn as a box whose height is g mod 12 + 2
// rows, so that every glyph looks different; A 1, B 14, C 1.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace dstest {

/// With narrowCode set, that character's glyph is 8 pixels wide (B 6, its box 4 columns) instead of 16.
inline std::vector<std::uint8_t> testFontBytes(int narrowCode = -1)
{
    const std::uint32_t width = 256, height = 14 * 16;
    std::vector<std::uint8_t> bytes(8 + 224 * 12 + (width / 8) * height, 0);
    std::memcpy(bytes.data(), &width, 4);
    std::memcpy(bytes.data() + 4, &height, 4);
    for (int g = 0; g < 224; ++g) {
        const std::int32_t metrics[3] = { 1, g + 32 == narrowCode ? 6 : 14, 1 };
        std::memcpy(bytes.data() + 8 + 12 * g, metrics, 12);
        const int cellX = 16 * (g % 16), cellY = 16 * (g / 16);
        const int rows = g % 12 + 2;
        for (int r = 0; r < rows; ++r)
            for (int c = 2; c < (g + 32 == narrowCode ? 6 : 12); ++c) {
                const int x = cellX + c, y = cellY + 15 - r;
                bytes[8 + 224 * 12 + std::size_t(y) * (width / 8) + std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            }
    }
    return bytes;
}

} // namespace dstest
