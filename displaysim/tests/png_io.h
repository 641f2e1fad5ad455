// PNG reading and writing for the frame tests (libpng), and the comparison of a frame with a golden
// picture: a small per-channel tolerance, the actual picture written beside the build on a mismatch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dstest {

struct Picture
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels; ///< 0xAARRGGBB
};

/// Writes an RGBA PNG; false when the file cannot be written.
bool writePng(const std::filesystem::path& path, const Picture& picture);
/// Reads a PNG of any colour type as RGBA; nothing when it cannot be read.
std::optional<Picture> readPng(const std::filesystem::path& path);
/// Reads PNG bytes held in memory.
std::optional<Picture> decodePng(const std::string& bytes);

/// True when the picture equals the golden picture tests/data/<name>.png within tolerance.
bool matchesGolden(const Picture& actual, const std::string& name, int tolerance = 2);

/// Compares with the golden picture tests/data/<name>.png: "" when every channel of every pixel is
/// within tolerance, else a message naming the first difference and where the actual picture went.
/// With QOR_UPDATE_GOLDEN set the golden picture is written instead.
std::string compareWithGolden(const Picture& actual, const std::string& name, int tolerance = 2);

} // namespace dstest
