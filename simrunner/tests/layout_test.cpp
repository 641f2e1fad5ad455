// Tests of the layout text, the display shell folder and the default layout.
#include "simrunner/display_layout.h"

#include "sim_test_support.h"
#include "testing/testsupport.h"

#include "vork/value/json.h"

#include <gtest/gtest.h>

using namespace simrunner;
namespace fs = std::filesystem;

namespace {

// The usual answer to the display size query in these tests. The optional return type leaves room
// for a query that knows no size.
std::optional<std::pair<std::uint16_t, std::uint16_t>> size800x480()
{
    return std::pair<std::uint16_t, std::uint16_t> { 800, 480 };
}

// Loads a shell, drops the result and returns the exception's message, or an empty string when
// loading succeeds. A null shell name is passed on as it is and means that the plug-in uses no
// shell.
std::string loadError(const fs::path& plugin, const char* shell, const DisplaySizeQuery& size = size800x480)
{
    try {
        loadDisplayShell(plugin, shell, size);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// A picture of the size, every pixel the same.
std::string plainPng(std::uint32_t width, std::uint32_t height, std::uint32_t argb)
{
    // The width is widened before multiplying, so the pixel count is not computed in 32 bits.
    return simtest::pngOf(width, height, std::vector<std::uint32_t>(std::size_t(width) * height, argb));
}

// The panel reaches to 120 + 800 = 920 across and 60 + 480 = 540 down, which decides which picture
// sizes can hold it. The lone 5 among the buttons is there to be skipped.
const char* const kExampleLayout
    = "{layout:{panel_rect:{x:120,y:60,w:800,h:480},buttons:[{x:10,y:10,w:40,h:40},5],"
      "leds:[],panel_corner_size:8}}";

} // namespace

// Reads numbers leniently. Texts and booleans are converted, fractions are cut towards zero, and
// the result is reduced to 16 bits: 70000 - 65536 = 4464, and -12.9 becomes -12 and then 65524.
// The fallback 7 is used for a missing member, null, a list or an object, but a text without a
// number gives 0.
TEST(Layout, NumbersAreTruncatedToTheirLow16Bits)
{
    vork::JsonObject object;
    ASSERT_TRUE(vork::parseJson(object,
        "{s:\"640\",t:true,f:false,big:70000,real:12.9,negative:-1,"
        "negativeReal:-12.9,nothing:null,list:[1],object:{},word:\"abc\",huge:1.0e30}"));
    struct Case
    {
        const char* key;
        std::uint16_t expected;
    };
    const Case cases[] = {
        { "s", 640 },
        { "t", 1 },
        { "f", 0 },
        { "big", 4464 },
        { "real", 12 },
        { "negative", 65535 },
        { "negativeReal", 65524 },
        { "nothing", 7 },
        { "list", 7 },
        { "object", 7 },
        { "absent", 7 },
        { "word", 0 },
        // 1e30 is a multiple of 2^16.
        { "huge", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(readNumber(object, c.key, 7), c.expected);
    }
}

// The exact text matters, since it is also returned as the layout text when no shell is used. The
// second call takes both ends of the 16-bit range, and 65535 must not come out negative.
TEST(Layout, DefaultLayoutTextFillsInTheDisplaySize)
{
    EXPECT_EQ(defaultLayoutText(800, 480),
        "{layout:{buttons:[],leds:[],panel_corner_size:0,panel_border:0,panel_rect:{x:0,y:0,w:800,h:480}}}");
    EXPECT_EQ(defaultLayoutText(0, 65535),
        "{layout:{buttons:[],leds:[],panel_corner_size:0,panel_border:0,panel_rect:{x:0,y:0,w:0,h:65535}}}");
}

TEST(Layout, ReadsPanelButtonsLedsAndCorners)
{
    simtest::CapturedLog log;
    DisplayLayout layout;
    ASSERT_TRUE(parseLayout(kExampleLayout, layout));
    EXPECT_EQ(layout.panel, (Rect { 120, 60, 800, 480 }));
    // The list has two elements, but the one that is not an object is left out without refusing
    // the layout.
    ASSERT_EQ(layout.buttons.size(), 1u);
    EXPECT_EQ(layout.buttons[0], (Rect { 10, 10, 40, 40 }));
    EXPECT_TRUE(layout.leds.empty());
    EXPECT_EQ(layout.cornerSize, 8);
    // The text has no panel_border, so the border falls back to 0.
    EXPECT_EQ(layout.border, 0);
    EXPECT_TRUE(log.contains("<Info> :Panel rect: 120, 60, 800, 480"));
}

TEST(Layout, RefusedTextsAreLoggedWithTheirReason)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        { "a refused character on the third line", "{layout:\n{\n  x:#}}",
            "<Error> :Layout parse error, line2, col4" },
        { "a refused character after a carriage return", "{\r\n#",
            "<Error> :Layout parse error, line1, col0" },
        { "an unfinished text", "{layout:{", "<Error> :Layout parse error, line0, col9" },
        { "no text at all", "   ", "<Error> :Layout parse error, line0, col3" },
        { "layout is an array", "{layout:[1,2]}", "<Error> :Layout does not contain a layout element" },
        { "no layout member", "{panel_rect:{}}", "<Error> :Layout does not contain a layout element" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simtest::CapturedLog log;
        DisplayLayout layout;
        EXPECT_FALSE(parseLayout(c.text, layout));
        // Comparing the whole list also shows that each refusal logs a single line.
        EXPECT_EQ(log.lines(), std::vector<std::string> { c.logged });
    }
    DisplayLayout layout;
    // A text whose outermost value is a list is valid to the parser but is no object. This case
    // ends in an exception instead of a false result, so callers must be ready for both.
    EXPECT_THROW(parseLayout("[1,2]", layout), vork::JsnInvalidType);
}

TEST(Layout, ShellFolderCases)
{
    const fs::path folder = qor::testing::scratchFolder();
    const fs::path plugin = folder / "plugin.so";
    // Writes layout.json when there is a layout text or no picture is given. An empty text without
    // a picture thus makes an empty file, which is a different case from the folder below that has
    // no layout file at all.
    auto shell = [&](const char* name, const std::string& layout, const std::string& png = {}) {
        fs::create_directories(folder / name);
        if (!layout.empty() || png.empty())
            qor::testing::writeFile(folder / name / "layout.json", layout);
        if (!png.empty())
            qor::testing::writeFile(folder / name / "background.png", png);
    };
    shell("Example", kExampleLayout, plainPng(1040, 600, 0xFF000000));
    shell("NoPicture", kExampleLayout);
    shell("BadPicture", kExampleLayout, "not a picture");
    shell("Empty", "");
    fs::create_directories(folder / "NoLayout");
    // A plain file where the shell's folder is expected. It gives an error of its own, unlike a
    // name that does not exist.
    qor::testing::writeFile(folder / "NotAFolder", kExampleLayout);
    shell("Broken", "{layout:");
    // The panel needs 920 x 540 and this picture has 900 x 500, so it sticks out on both axes.
    shell("Outside", kExampleLayout, plainPng(900, 500, 0xFF000000));

    {
        const DisplayShell loaded = loadDisplayShell(plugin, "Example", size800x480);
        ASSERT_TRUE(loaded.image);
        EXPECT_EQ(loaded.image->width, 1040);
        EXPECT_EQ(loaded.image->height, 600);
        EXPECT_EQ(loaded.layout.panel, (Rect { 120, 60, 800, 480 }));
        EXPECT_EQ(loaded.layoutText, kExampleLayout);
    }
    // A picture that can't be decoded counts as no picture. The frame is then the panel itself, so
    // the panel moves from (120, 60) to the origin, while the rest of the layout, such as the
    // corner size, is kept.
    for (const char* name : { "NoPicture", "BadPicture" }) {
        SCOPED_TRACE(name);
        const DisplayShell loaded = loadDisplayShell(plugin, name, size800x480);
        EXPECT_FALSE(loaded.image);
        EXPECT_EQ(loaded.layout.panel, (Rect { 0, 0, 800, 480 }));
        EXPECT_EQ(loaded.layout.cornerSize, 8);
    }
    {
        simtest::CapturedLog log;
        // A missing folder is logged as an error but does not stop loading: the default layout is
        // built from the display size.
        const DisplayShell loaded = loadDisplayShell(plugin, "Missing", size800x480);
        EXPECT_TRUE(log.contains("<Error> :Display Shell DLL not found"));
        EXPECT_EQ(loaded.layoutText, defaultLayoutText(800, 480));
        EXPECT_EQ(loaded.layout.panel, (Rect { 0, 0, 800, 480 }));
    }
    {
        simtest::CapturedLog log;
        const DisplayShell loaded = loadDisplayShell(plugin, nullptr, size800x480);
        EXPECT_TRUE(log.contains("<Info> :Plugin does not use shell library"));
        EXPECT_EQ(loaded.layoutText, defaultLayoutText(800, 480));
        EXPECT_TRUE(loaded.layout.buttons.empty());
        EXPECT_FALSE(loaded.image);
    }
    EXPECT_EQ(loadError(plugin, "Empty"), "Display Shell DLL: Empty layout");
    EXPECT_EQ(loadError(plugin, "NoLayout"), "Display Shell DLL: Empty layout");
    EXPECT_EQ(loadError(plugin, "NotAFolder"), "Failed to load Display Shell dll");
    EXPECT_EQ(loadError(plugin, "Broken"), "Display Shell DLL: layout parse failure");
    EXPECT_EQ(loadError(plugin, "Outside"), "Display Shell DLL: panel outside the frame");
    // The default layout can't be made without a size. Both a query that returns nothing and, in
    // the next check, an empty query end in the same message.
    EXPECT_EQ(
        loadError(plugin, nullptr, [] { return std::optional<std::pair<std::uint16_t, std::uint16_t>>(); }),
        "Could not get display size from firmware");
    EXPECT_EQ(loadError(plugin, "Missing", {}), "Could not get display size from firmware");
}

TEST(Layout, LedRectanglesAreClippedToTheFrame)
{
    const fs::path folder = qor::testing::scratchFolder();
    fs::create_directories(folder / "Leds");
    qor::testing::writeFile(folder / "Leds" / "layout.json",
        "{layout:{panel_rect:{x:0,y:0,w:100,h:50},leds:[{x:90,y:40,w:20,h:20},{x:200,y:0,w:5,h:5},"
        "{x:10,y:10,w:5,h:5}]}}");
    // There is no picture, so the frame is the 100 x 50 panel of the layout and not the 800 x 480
    // of the query.
    const DisplayShell loaded = loadDisplayShell(folder / "p.so", "Leds", size800x480);
    ASSERT_EQ(loaded.layout.leds.size(), 3u);
    EXPECT_EQ(loaded.layout.leds[0], (Rect { 90, 40, 10, 10 }));
    // An LED wholly outside keeps its entry with an empty area. Removing it would shift the
    // numbers of the LEDs after it.
    EXPECT_EQ(loaded.layout.leds[1].w * loaded.layout.leds[1].h, 0);
    EXPECT_EQ(loaded.layout.leds[2], (Rect { 10, 10, 5, 5 }));
}

TEST(Layout, PicturesAreStoredInTheFramesByteOrder)
{
    // A 2 x 1 picture: red, green, blue, alpha bytes (0x10, 0x20, 0x30, 0x40), then opaque white.
    const std::string png = simtest::pngOf(2, 1, { 0x40102030, 0xFFFFFFFF });
    const auto image = decodeShellImage(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    // Stored little-endian as blue, green, red, alpha.
    EXPECT_EQ(image->pixels, (std::vector<std::uint32_t> { 0x40102030, 0xFFFFFFFF }));
    // Looks at the stored words byte by byte. The order seen here is that of a little-endian
    // machine.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image->pixels.data());
    EXPECT_EQ(bytes[0], 0x30);
    EXPECT_EQ(bytes[2], 0x10);
    // Data that is no picture and empty data both give an empty result, not an exception.
    EXPECT_FALSE(decodeShellImage("GIF89a?"));
    EXPECT_FALSE(decodeShellImage(""));
}

// A picture's row (4 bytes a pixel) must fit the frame block's 16-bit stride and its height 16 bits:
// up to 16383 pixels wide and 65535 high it is taken, one more either way is refused.
TEST(Layout, PicturesUpToTheFramesLimitsAreTaken)
{
    const struct
    {
        std::uint32_t width, height;
        // The limits follow from 16 bits: 16383 * 4 = 65532 bytes still fits a row's stride, while
        // 16384 * 4 = 65536 does not.
        bool taken;
    } rows[] = { { 16383, 1, true }, { 16384, 1, false }, { 1, 65535, true }, { 1, 65536, false },
        { 1, 1, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        std::vector<std::uint32_t> pixels(std::size_t(row.width) * row.height, 0xFF000000);
        // The last pixel differs from the others and is half transparent. It shows that decoding
        // reaches the end of the picture and keeps the colours as they are instead of scaling them
        // by alpha.
        pixels.back() = 0x80112233;
        const auto image = decodeShellImage(simtest::pngOf(row.width, row.height, pixels));
        ASSERT_EQ(image.has_value(), row.taken);
        if (!row.taken)
            continue;
        EXPECT_EQ(image->width, row.width);
        EXPECT_EQ(image->height, row.height);
        EXPECT_EQ(image->pixels, pixels);
    }
}

// Clips against a 100 x 50 frame. Edges are cut, not moved: from -3 with width 10 the right edge
// stays at 7, so the width becomes 7. When nothing is left, as with a start at 100, a negative
// width or a right edge at -10, the result is all zeros.
TEST(Layout, ClippingKeepsWhatLiesInside)
{
    struct Case
    {
        long x, y, w, h;
        Rect expected;
    };
    const Case cases[] = {
        { 10, 10, 5, 5, { 10, 10, 5, 5 } },
        { -3, -4, 10, 10, { 0, 0, 7, 6 } },
        { 95, 45, 10, 10, { 95, 45, 5, 5 } },
        { 100, 0, 5, 5, { 0, 0, 0, 0 } },
        { 0, 0, -5, 5, { 0, 0, 0, 0 } },
        { -20, 0, 10, 10, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << "," << c.w << "," << c.h);
        EXPECT_EQ(clipToFrame(c.x, c.y, c.w, c.h, 100, 50), c.expected);
    }
}
