// Reading the display shell: the layout text, the picture and the default layout.
#include "simrunner/display_layout.h"

#include "vork/base/log.h"
#include "vork/base/string.h"
#include "vork/value/json.h"

#include <stb/stb_image.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;
namespace logging = vork::logging;

namespace simrunner {
namespace {

// Counts the tokenizer's events, so that a text without any value counts as incomplete.
class EventCounter : public vork::JsonEventHandler
{
public:
    // Ignores what the event carries, as parseLayout() just has to know whether there was one.
    int onJsonEvent(vork::JsonToken, vork::JsonScalar, std::string_view, std::int64_t) override
    {
        ++events;
        return 0;
    }
    long events = 0;
};

// Cuts a number to 16 bits by wrapping, not by clamping: 65537.9 gives 1, -1 gives 65535. NaN and
// the infinities give 0.
std::uint16_t lowBits(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Converting a double that does not fit the integer type is undefined in C++, so the value is
    // brought into range first. fmod keeps the sign, hence the correction below for negative
    // numbers.
    double kept = std::fmod(std::trunc(value), 65536.0);
    if (kept < 0)
        kept += 65536.0;
    return static_cast<std::uint16_t>(kept);
}

// The whole file; nothing when it does not exist. Throws when it exists but cannot be read.
std::optional<std::string> readShellFile(const fs::path& path)
{
    std::error_code ec;
    // Looks at a link itself and not at its target, so a link that leads nowhere counts as
    // existing and throws below instead of passing for a missing file.
    if (!fs::exists(fs::symlink_status(path, ec)))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    // On some platforms a directory can be opened as a stream and fails just when read, so it is
    // ruled out by name.
    if (!file || fs::is_directory(path, ec))
        throw std::runtime_error("Failed to load Display Shell dll");
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw std::runtime_error("Failed to load Display Shell dll");
    return bytes;
}

void replaceAll(std::string& text, std::string_view from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty, or the loop would never end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

// Reads a number leniently: true counts as 1 and text is converted. The fallback is used for a
// missing key and for null, lists and objects, not for a number out of range, which wraps in
// lowBits().
std::uint16_t readNumber(const vork::JsonObject& object, std::string_view key, std::uint16_t fallback)
{
    const vork::JsonValue* value = object.find(key);
    if (!value)
        return fallback;
    switch (value->kind()) {
    case vork::JsonValue::Bool:
        return value->boolValue() ? 1 : 0;
    case vork::JsonValue::Number:
        return lowBits(value->number());
    case vork::JsonValue::String: {
        bool ok = true;
        // ok is not looked at, so a text that is no number gives what toFloat() returns for it and
        // not the fallback.
        return lowBits(vork::String(value->string().c_str()).toFloat(&ok));
    }
    default:
        return fallback;
    }
}

Rect readRect(const vork::JsonObject& object)
{
    // A missing member becomes 0, so an empty object gives an empty rectangle. A negative x wraps
    // to a large one: -1 is read as 65535.
    return { readNumber(object, "x", 0), readNumber(object, "y", 0), readNumber(object, "w", 0),
        readNumber(object, "h", 0) };
}

// Goes over the text twice: the tokenizer alone finds the position of an error, then parseJson()
// builds the values. Both returns of false come before the first write to layout, so it is
// unchanged then. Lists are appended to, so the caller should pass an empty layout.
bool parseLayout(std::string_view text, DisplayLayout& layout)
{
    EventCounter counter;
    vork::JsonTokenizer tokenizer(counter);
    int line = 0;
    int column = 0;
    bool failed = false;
    for (char c : text) {
        // Leaves before the position moves on, so line and col name the refused character, both
        // counted from 0. Carriage returns do not count as a column.
        if (tokenizer.feed(c) != vork::JsonOk) {
            failed = true;
            break;
        }
        if (c == '\n') {
            ++line;
            column = 0;
        } else if (c != '\r') {
            ++column;
        }
    }
    // The zero character tells the tokenizer that the text is over. An unclosed bracket leaves a
    // depth above 0, and a text of blanks alone gives no event; both are reported at the end of
    // the text.
    if (!failed)
        failed = tokenizer.feed('\0') != vork::JsonOk || tokenizer.depth() != 0 || counter.events == 0;
    if (failed) {
        const std::string message
            = "Layout parse error, line" + std::to_string(line) + ", col" + std::to_string(column);
        logging::write(logging::Level::Error, message.c_str());
        return false;
    }

    vork::JsonObject root;
    // The tokenizer has accepted the text by now, so a failure here is thrown and not reported
    // with a position.
    if (!vork::parseJson(root, text))
        throw vork::JsnInvalidType();
    const vork::JsonValue* element = root.find("layout");
    if (!element || element->kind() != vork::JsonValue::Object) {
        logging::write(logging::Level::Error, "Layout does not contain a layout element");
        return false;
    }
    const vork::JsonObject& members = element->asObject();
    // A missing key or one that is no array leaves the list as it is. Items that are no objects
    // are dropped, so later ones move up: an object, a 5 and an object give two rectangles.
    auto readList = [&](const char* key, std::vector<Rect>& out) {
        const vork::JsonValue* list = members.find(key);
        if (!list || list->kind() != vork::JsonValue::Array)
            return;
        for (const vork::JsonValue& item : list->array())
            if (item.kind() == vork::JsonValue::Object)
                out.push_back(readRect(item.asObject()));
    };
    readList("buttons", layout.buttons);
    readList("leds", layout.leds);
    if (const vork::JsonValue* panel = members.find("panel_rect");
        panel && panel->kind() == vork::JsonValue::Object)
        layout.panel = readRect(panel->asObject());
    layout.cornerSize = readNumber(members, "panel_corner_size", 0);
    layout.border = readNumber(members, "panel_border", 0);

    const std::string message = "Panel rect: " + std::to_string(layout.panel.x) + ", "
        + std::to_string(layout.panel.y) + ", " + std::to_string(layout.panel.w) + ", "
        + std::to_string(layout.panel.h);
    logging::write(logging::Level::Info, message.c_str());
    return true;
}

std::string defaultLayoutText(std::uint32_t width, std::uint32_t height)
{
    // The keys have no quotes, so a strict JSON reader would refuse this text. For 480 by 272 the
    // rectangle ends up as w:480,h:272.
    std::string text = "{layout:{buttons:[],leds:[],panel_corner_size:0,panel_border:0,"
                       "panel_rect:{x:0,y:0,w:$w,h:$h}}}";
    replaceAll(text, "$w", std::to_string(width));
    replaceAll(text, "$h", std::to_string(height));
    return text;
}

std::optional<ShellImage> decodeShellImage(const std::string& bytes)
{
    // The decoder takes the length as an int, so a larger file is refused before the cast could
    // change its size.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four bytes per pixel whatever the file holds, which the loop
    // below relies on.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
        static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels)
        return std::nullopt;
    std::optional<ShellImage> image;
    // The frame block holds a row stride of 4 * width in 16 bits.
    if (width > 0 && height > 0 && width <= 16383 && height <= 65535) {
        image.emplace();
        image->width = static_cast<std::uint16_t>(width);
        image->height = static_cast<std::uint16_t>(height);
        const std::size_t count = std::size_t(width) * std::size_t(height);
        image->pixels.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const stbi_uc* p = pixels + 4 * i;
            // Reorders the bytes red, green, blue, alpha into one number with alpha on top: opaque
            // red, FF 00 00 FF, becomes 0xFFFF0000.
            image->pixels[i] = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16)
                | (std::uint32_t(p[1]) << 8) | p[2];
        }
    }
    // Reached for accepted and refused sizes alike, as the decoder's buffer belongs to this
    // function.
    stbi_image_free(pixels);
    return image;
}

Rect clipToFrame(long x, long y, long w, long h, std::uint32_t width, std::uint32_t height)
{
    // Works on edges instead of sizes: in a frame 480 wide, x 470 with w 20 ends at 490, is cut to
    // 480 and leaves a width of 10. Negative sizes count as 0.
    const long left = std::max(x, 0L);
    const long top = std::max(y, 0L);
    const long right = std::min(x + std::max(w, 0L), long(width));
    const long bottom = std::min(y + std::max(h, 0L), long(height));
    // A rectangle outside the frame, or one that just touches its edge, becomes all zero and does
    // not keep its position.
    if (right <= left || bottom <= top)
        return {};
    return { static_cast<std::uint16_t>(left), static_cast<std::uint16_t>(top),
        static_cast<std::uint16_t>(right - left), static_cast<std::uint16_t>(bottom - top) };
}

// No shell name or no shell folder leads to the default layout in the firmware's display size.
// Once the folder exists nothing falls back any more: a missing, empty or broken layout throws.
DisplayShell loadDisplayShell(
    const fs::path& pluginFile, const char* shellName, const DisplaySizeQuery& displaySize)
{
    DisplayShell shell;
    bool useDefault = true;
    if (!shellName) {
        logging::write(logging::Level::Info, "Plugin does not use shell library");
    } else {
        const fs::path folder = pluginFile.parent_path() / shellName;
        std::error_code ec;
        if (!fs::exists(fs::status(folder, ec))) {
            logging::write(logging::Level::Error, "Display Shell DLL not found");
        } else {
            if (!fs::is_directory(folder, ec))
                throw std::runtime_error("Failed to load Display Shell dll");
            // A missing file is turned into an empty text, so both end in the same error.
            const std::string text = readShellFile(folder / "layout.json").value_or(std::string());
            if (text.empty())
                throw std::runtime_error("Display Shell DLL: Empty layout");
            // Read before the layout is parsed, so an unreadable picture is reported first. A
            // missing one is allowed.
            const std::optional<std::string> background = readShellFile(folder / "background.png");
            if (!parseLayout(text, shell.layout))
                throw std::runtime_error("Display Shell DLL: layout parse failure");
            shell.layoutText = text;
            if (background)
                shell.image = decodeShellImage(*background);
            // Also true for a picture that could not be decoded. The frame is then as large as the
            // panel, so the panel has to start at 0, 0: with x 10 and w 480 it would fail the
            // check below against a width of 480.
            if (!shell.image) {
                shell.layout.panel.x = 0;
                shell.layout.panel.y = 0;
            }
            useDefault = false;
        }
    }
    if (useDefault) {
        // An unset query is treated like one that gives no size.
        const auto size = displaySize ? displaySize() : std::nullopt;
        if (!size)
            throw std::runtime_error("Could not get display size from firmware");
        shell.layout.panel = { 0, 0, size->first, size->second };
        shell.layoutText = defaultLayoutText(size->first, size->second);
    }

    // The host draws into the frame only: the panel must lie inside it, LED rectangles are clipped.
    const std::uint32_t width = shell.image ? shell.image->width : shell.layout.panel.w;
    const std::uint32_t height = shell.image ? shell.image->height : shell.layout.panel.h;
    const Rect& panel = shell.layout.panel;
    // Added in 32 bits, so that x 65535 and w 10 make 65545 and cannot wrap to a small number that
    // would pass.
    if (std::uint32_t(panel.x) + panel.w > width || std::uint32_t(panel.y) + panel.h > height)
        throw std::runtime_error("Display Shell DLL: panel outside the frame");
    // Done last, because the frame's size is final just now. Buttons are left as the layout gives
    // them.
    for (Rect& led : shell.layout.leds)
        led = clipToFrame(led.x, led.y, led.w, led.h, width, height);
    return shell;
}

} // namespace simrunner
