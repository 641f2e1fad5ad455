// Builds .bmp file bytes for the tests: 1, 4 or 8 bits per pixel with a colour table, or 24 or 32 bits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace splashbox::testing {

struct BmpSpec
{
    int width = 4;
    int height = 3; ///< negative: stored top-down
    int bits = 8;
    std::uint32_t coloursUsed = 0; ///< the header's count (0: the full table for the depth)
    int tableEntries = 256; ///< entries actually written
    /// The colour of table entry i as 0xRRGGBB.
    std::function<std::uint32_t(int)> colour = [](int i) { return static_cast<std::uint32_t>(i * 0x010101); };
    /// The index (or 0xRRGGBB for 24 bits) of pixel (x, y), y counted from the top.
    std::function<std::uint32_t(int, int)> pixel = [](int x, int y) { return static_cast<std::uint32_t>(x + y); };
    bool mark = true; ///< "BM"
};

inline std::string buildBmp(const BmpSpec& spec)
{
    const int rows = spec.height < 0 ? -spec.height : spec.height;
    const std::size_t rowLength = ((static_cast<std::size_t>(spec.bits) * spec.width + 31) / 32) * 4;
    std::string table;
    for (int i = 0; i < spec.tableEntries; ++i) {
        const std::uint32_t c = spec.colour(i);
        table.push_back(static_cast<char>(c & 0xFF));
        table.push_back(static_cast<char>((c >> 8) & 0xFF));
        table.push_back(static_cast<char>((c >> 16) & 0xFF));
        table.push_back('\0');
    }
    std::string pixels;
    for (int stored = 0; stored < rows; ++stored) {
        const int y = spec.height < 0 ? stored : rows - 1 - stored; // bottom-up unless negative
        std::string row(rowLength, '\0');
        for (int x = 0; x < spec.width; ++x) {
            const std::uint32_t v = spec.pixel(x, y);
            if (spec.bits < 8) {
                // The leftmost pixel in the highest bits of its byte.
                const int perByte = 8 / spec.bits;
                const int shift = 8 - spec.bits * (x % perByte + 1);
                row[static_cast<std::size_t>(x / perByte)] |= static_cast<char>(v << shift);
            } else if (spec.bits == 8) {
                row[static_cast<std::size_t>(x)] = static_cast<char>(v);
            } else if (spec.bits == 32) {
                for (int b = 0; b < 3; ++b)
                    row[static_cast<std::size_t>(x) * 4 + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
                row[static_cast<std::size_t>(x) * 4 + 3] = '\x5A'; // unused byte
            } else {
                row[static_cast<std::size_t>(x) * 3] = static_cast<char>(v & 0xFF);
                row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>((v >> 8) & 0xFF);
                row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>((v >> 16) & 0xFF);
            }
        }
        pixels += row;
    }
    std::string out;
    const auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += spec.mark ? "BM" : "XX";
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + 40 + table.size());
    put32(static_cast<std::uint32_t>(offset + pixels.size()));
    put32(0);
    put32(offset);
    put32(40);
    put32(static_cast<std::uint32_t>(spec.width));
    put32(static_cast<std::uint32_t>(spec.height));
    put16(1);
    put16(static_cast<std::uint16_t>(spec.bits));
    put32(0);
    put32(static_cast<std::uint32_t>(pixels.size()));
    put32(2835);
    put32(2835);
    put32(spec.coloursUsed);
    put32(0);
    return out + table + pixels;
}

} // namespace splashbox::testing
