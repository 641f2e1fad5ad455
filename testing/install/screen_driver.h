// Drives a program's windows from outside, as a user would: grabs the test's X screen, finds an icon
// on it and clicks there with the X server's test input (XTest).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace installtest {

/// 0xAARRGGBB pixels, rows top to bottom.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

/// Reads a PNG file; throws std::runtime_error when it cannot.
Picture readPng(const std::filesystem::path& path);
/// Writes a PNG file; false when it cannot.
bool writePng(const Picture& picture, const std::filesystem::path& path);

class ScreenDriver
{
public:
    /// Opens the display of DISPLAY; throws std::runtime_error without one or without XTest.
    ScreenDriver();
    ~ScreenDriver();
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    Picture grab();
    /// The centre of the first place where the icon shows: every opaque pixel as drawn, or all in
    /// one colour over a background of another, within the tolerance per colour channel; none when
    /// the icon is not on the screen.
    static std::optional<std::pair<int, int>> find(const Picture& screen, const Picture& icon, int tolerance = 24);
    /// A left click at a point of the screen.
    void click(int x, int y);
    /// The titles of the top-level windows (WM_NAME of the root's children and their children).
    std::vector<std::string> windowTitles();

private:
    void* display_ = nullptr;
};

} // namespace installtest
