/*
 * Turns the bytes of a .bmp file into a checked bitmap and, on request, into plain RGB pixels.
 * Loading a file only collects its bytes and hands them to the in-memory reader, which checks
 * header, colour table and pixel size before each copy and gives nothing on failure. Rows are
 * turned round while being copied, and the height is kept negative to mark that order; the RGB
 * conversion relies on both.
 */
#include "dialogs/splashbox/dib_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace splashbox {

namespace {

// Little-endian. The top byte is widened to unsigned first, because shifting 128 or more by 24
// would not fit an int.
std::uint32_t u32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t u16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

std::optional<DibFile> DibFile::load(const std::filesystem::path& file)
{
    // With an error code the check reports a bad path as not a regular file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fromBytes(bytes);
}

std::optional<DibFile> DibFile::fromBytes(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // 14 bytes of file header and 40 of information header; the fields read below all lie within
    // these 54 bytes.
    if (bytes.size() < 14 + 40 || data[0] != 'B' || data[1] != 'M')
        return std::nullopt;
    const unsigned char* header = data + 14;
    const std::uint32_t headerSize = u32(header);
    const auto width = static_cast<std::int32_t>(u32(header + 4));
    // Read as signed, so the negative height of a bitmap stored top-down is refused below.
    const auto height = static_cast<std::int32_t>(u32(header + 8));
    const std::uint16_t bits = u16(header + 14);
    const std::uint32_t used = u32(header + 32);
    if (headerSize < 40 || width <= 0 || height <= 0 || bits == 0 || bits > 32 || width > 32768 || height > 32768)
        return std::nullopt;
    // Zero in the file means a full table for up to 8 bits: 16 colours at 4 bits, 256 at 8.
    std::size_t colourCount = used;
    if (colourCount == 0 && bits <= 8)
        colourCount = std::size_t(1) << bits;
    if (colourCount > 256)
        return std::nullopt;
    const std::size_t tableStart = 14 + headerSize;
    // The pixels are taken to follow the table directly: a 40-byte header with 16 colours gives 14
    // + 40 + 64 = 118.
    const std::size_t pixelStart = tableStart + 4 * colourCount;
    // Also keeps the later subtraction of pixelStart from going below zero.
    if (pixelStart > bytes.size())
        return std::nullopt;

    DibFile dib;
    dib.mWidth = width;
    dib.mBits = bits;
    // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits need 15 bytes and take 16.
    dib.mRowLength = ((static_cast<std::size_t>(bits) * static_cast<std::size_t>(width) + 31) / 32) * 4;
    dib.mColours.resize(colourCount);
    // Works because RgbQuad has the file's byte order: blue, green, red, reserved.
    std::memcpy(dib.mColours.data(), data + tableStart, 4 * colourCount);
    const std::size_t total = dib.mRowLength * static_cast<std::size_t>(height);
    if (bytes.size() - pixelStart < total)
        return std::nullopt;
    // Stored bottom-up: the last row read comes first.
    dib.mRows.resize(total);
    for (int row = 0; row < height; ++row)
        std::memcpy(dib.mRows.data() + dib.mRowLength * static_cast<std::size_t>(height - 1 - row),
            data + pixelStart + dib.mRowLength * static_cast<std::size_t>(row), dib.mRowLength);
    dib.mHeight = -height;
    return dib;
}

std::vector<std::uint8_t> DibFile::rgb() const
{
    const int rows = -mHeight;
    std::vector<std::uint8_t> out;
    // Refusing other depths also protects the division below, where 8 / 16 would make perByte
    // zero.
    if (mBits != 1 && mBits != 4 && mBits != 8 && mBits != 24 && mBits != 32)
        return out;
    out.reserve(static_cast<std::size_t>(mWidth) * rows * 3);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* row = mRows.data() + mRowLength * static_cast<std::size_t>(y);
        for (int x = 0; x < mWidth; ++x) {
            if (mBits >= 24) {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * (mBits / 8);
                out.push_back(p[2]);
                out.push_back(p[1]);
                out.push_back(p[0]);
                continue;
            }
            const int perByte = 8 / mBits;
            const std::uint8_t byte = row[x / perByte];
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 reads byte 1 with
            // shift 8 - 4 x 2 = 0, so 0xA7 gives index 7, and x = 2 gives 10.
            const int shift = 8 - mBits * (x % perByte + 1);
            const std::size_t index = (byte >> shift) & ((1 << mBits) - 1);
            // A pixel may name a colour beyond a shortened table; it comes out black.
            const RgbQuad c = index < mColours.size() ? mColours[index] : RgbQuad {};
            out.push_back(c.red);
            out.push_back(c.green);
            out.push_back(c.blue);
        }
    }
    return out;
}

} // namespace splashbox
