// The display shell: where the panel, the buttons and the LEDs sit in the frame, the picture of the
// unit around them, and the layout text both come from. A shell is a folder named by the plug-in's
// shellLibraryName beside the plug-in library, holding layout.json and optionally background.png.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vork {
class JsonObject;
}

namespace simrunner {

struct Rect
{
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t w = 0;
    std::uint16_t h = 0;
    bool operator==(const Rect&) const = default;
};

struct DisplayLayout
{
    Rect panel;
    std::uint16_t cornerSize = 0;
    std::uint16_t border = 0;
    std::vector<Rect> buttons;
    std::vector<Rect> leds;
};

/// The shell's picture, pixels as 0xAARRGGBB (stored blue, green, red, alpha, as in the frame).
struct ShellImage
{
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint32_t> pixels;
};

/// What loading a shell gives.
struct DisplayShell
{
    DisplayLayout layout;
    std::optional<ShellImage> image;
    std::string layoutText;
};

/// A layout number: absent, null, arrays and objects give the fallback; true and false 1 and 0; a
/// string the number its text spells. Truncated toward zero and kept to its low 16 bits; NaN and
/// infinities give 0.
std::uint16_t readNumber(const vork::JsonObject& object, std::string_view key, std::uint16_t fallback);
/// The members x, y, w and h, each 0 by default.
Rect readRect(const vork::JsonObject& object);

/// Reads a layout text into layout (lists appended, panel replaced only when given). Logs the reason
/// and returns false for text that is not JSON or has no "layout" object; throws vork::JsnInvalidType
/// for JSON whose top level is not an object.
bool parseLayout(std::string_view text, DisplayLayout& layout);

/// The layout text of a bare panel of the display's size.
std::string defaultLayoutText(std::uint32_t width, std::uint32_t height);

/// Decodes a picture file (any format the image decoder reads) with red and blue exchanged into the
/// frame's order; nothing when it does not decode or is larger than 16383 x 65535.
std::optional<ShellImage> decodeShellImage(const std::string& bytes);

/// The display size a plug-in reports (width, height); nothing when it does not answer.
using DisplaySizeQuery = std::function<std::optional<std::pair<std::uint16_t, std::uint16_t>>()>;

/// Loads the shell named shellName from the plug-in's folder, or builds the default layout when the
/// plug-in names none (null) or the folder is missing. Throws std::runtime_error with
/// "Failed to load Display Shell dll", "Display Shell DLL: Empty layout",
/// "Display Shell DLL: layout parse failure", "Could not get display size from firmware", or
/// "Display Shell DLL: panel outside the frame" for a panel that does not fit the picture.
DisplayShell loadDisplayShell(
    const std::filesystem::path& pluginFile, const char* shellName, const DisplaySizeQuery& displaySize);

/// The part of the rectangle (x, y, w, h) inside a frame of width x height; empty (w or h 0) when
/// nothing is inside.
Rect clipToFrame(long x, long y, long w, long h, std::uint32_t width, std::uint32_t height);

} // namespace simrunner
