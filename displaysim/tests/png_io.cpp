// PNG through libpng and golden picture comparison.
#include "png_io.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace dstest {

namespace fs = std::filesystem;

namespace {

// Shared body of readPng and decodePng: a non-null file is read by name, otherwise size bytes at
// memory are decoded. The caller hands in a zeroed png_image, as libpng's simplified API expects
// before the version is set.
std::optional<Picture> fromImage(png_image& image, const void* memory, std::size_t size, const char* file)
{
    image.version = PNG_IMAGE_VERSION;
    const bool opened = file ? png_image_begin_read_from_file(&image, file)
                             : png_image_begin_read_from_memory(&image, memory, size);
    if (!opened)
        return std::nullopt;
    // Set between the begin and finish calls: begin fills in the size and the stored format, and
    // replacing the format here makes finish convert to four 8-bit channels per pixel.
    image.format = PNG_FORMAT_BGRA;
    Picture picture;
    picture.width = image.width;
    picture.height = image.height;
    // Widened before multiplying, so the product is not computed in 32 bits. The buffer must have
    // its full size before libpng writes rows into it.
    picture.pixels.resize(std::size_t(image.width) * image.height);
    // BGRA bytes are 0xAARRGGBB little-endian words.
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

} // namespace

bool writePng(const fs::path& path, const Picture& picture)
{
    std::error_code ec;
    // The error code keeps this call from throwing on a filesystem error; a directory that could
    // not be made shows up as a failed write below.
    fs::create_directories(path.parent_path(), ec);
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_BGRA;
    // The first 0 keeps the conversion to 8 bits off, as the data is 8-bit already; the second is
    // the row stride, meaning rows packed without gaps.
    return png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
}

std::optional<Picture> readPng(const fs::path& path)
{
    png_image image {};
    return fromImage(image, nullptr, 0, path.c_str());
}

std::optional<Picture> decodePng(const std::string& bytes)
{
    png_image image {};
    return fromImage(image, bytes.data(), bytes.size(), nullptr);
}

namespace {

// The first difference beyond tolerance, or "".
std::string difference(const Picture& actual, const Picture& expected, int tolerance)
{
    // Must come first: the loop below uses one index for both pixel arrays, which is valid only
    // for equal sizes.
    if (expected.width != actual.width || expected.height != actual.height)
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", golden "
            + std::to_string(expected.width) + "x" + std::to_string(expected.height);
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        const std::uint32_t a = actual.pixels[i], e = expected.pixels[i];
        // Channels are compared one by one, alpha included. With tolerance 2, FF000000 against
        // FF000003 fails on its lowest channel (difference 3), while FF020202 against FF000000
        // passes.
        for (int shift = 0; shift < 32; shift += 8) {
            const int da = static_cast<int>((a >> shift) & 0xFF), de = static_cast<int>((e >> shift) & 0xFF);
            if (std::abs(da - de) > tolerance) {
                char text[128];
                // The index is turned back into column and row: at width 320, index 645 is pixel
                // (5, 2).
                std::snprintf(text, sizeof text, "pixel (%zu, %zu) is %08X, golden %08X", i % actual.width,
                    i / actual.width, a, e);
                return text;
            }
        }
    }
    return "";
}

} // namespace

bool matchesGolden(const Picture& actual, const std::string& name, int tolerance)
{
    // A missing or unreadable golden picture counts as no match. Unlike compareWithGolden, this
    // neither writes the actual picture nor looks at QOR_UPDATE_GOLDEN.
    const std::optional<Picture> expected = readPng(fs::path(QOR_TEST_DATA) / (name + ".png"));
    return expected && difference(actual, *expected, tolerance).empty();
}

std::string compareWithGolden(const Picture& actual, const std::string& name, int tolerance)
{
    const fs::path golden = fs::path(QOR_TEST_DATA) / (name + ".png");
    if (std::getenv("QOR_UPDATE_GOLDEN")) {
        writePng(golden, actual);
        return "";
    }
    const fs::path written = fs::path(QOR_BINARY_DIR) / "displaysim-actual" / (name + ".png");
    // Used for a missing golden picture as well as for a mismatch, so in both cases the actual
    // picture is there to look at.
    const auto fail = [&](const std::string& why) {
        writePng(written, actual);
        return why + "; actual picture: " + written.string();
    };
    const std::optional<Picture> expected = readPng(golden);
    if (!expected)
        return fail("no golden picture " + golden.string());
    const std::string why = difference(actual, *expected, tolerance);
    if (!why.empty())
        return fail(why);
    return "";
}

} // namespace dstest
