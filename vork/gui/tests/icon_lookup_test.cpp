// Icons by name: plain and full-colour names, dark variants, tinting and inverting, warnings for
// unknown names, SVG resources and the scale lookup.
#include "vork/gui/icon_lookup.h"

#include "vork/gui/tests/log_capture.h"
#include "vork/process/resource_index.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/svg_picture.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include <deque>
#include <string>

namespace {

using namespace vork::gui::wx;
using vork::gui::wx::testing::LogCapture;
using vork::gui::wx::testing::ThemeScope;

// Resource bytes must outlive the index that points at them.
std::deque<std::string>& storage()
{
    static std::deque<std::string> bytes;
    return bytes;
}

void addResource(const std::string& type, const std::string& name, int scale, const std::string& bytes)
{
    storage().push_back(bytes);
    const std::string& kept = storage().back();
    theApp->resources().add({ type, name, scale, kept.data(), kept.size() });
}

std::string pngOf(unsigned char r, unsigned char g, unsigned char b, int size = 2)
{
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), r, g, b);
    image.InitAlpha();
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

wxColour pixel(const Icon& icon)
{
    wxImage image = icon.bitmap(100).ConvertToImage();
    return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

class IconLookup : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        addResource("png", "save", 100, pngOf(10, 20, 30));
        addResource("png", "__save", 100, pngOf(40, 50, 60));
        addResource("png", "__logo", 100, pngOf(70, 80, 90));
        addResource("png", "dark-save", 100, pngOf(200, 210, 220));
        addResource("png", "open", 100, pngOf(255, 0, 0));
        addResource("png", "zoom", 100, pngOf(1, 1, 1));
        addResource("png", "zoom", 200, pngOf(2, 2, 2, 4));
        addResource("svg", "square", 100,
            "<svg viewBox=\"0 0 16 16\"><rect x=\"4\" y=\"4\" width=\"8\" height=\"8\"/></svg>");
        addResource("svg", "broken", 100, "garbage <svg");
    }
};

TEST_F(IconLookup, PlainNameBeforeFullColourName)
{
    Icon save = FindPng("save");
    ASSERT_FALSE(save.isNull());
    EXPECT_EQ(save.sourceName(), vork::String("save"));
    EXPECT_EQ(pixel(save), wxColour(10, 20, 30));

    Icon logo = FindPng(vork::String("logo"));
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.sourceName(), vork::String("__logo"));
    EXPECT_EQ(logo.name(), vork::String("logo"));
}

TEST_F(IconLookup, ThemedLookups)
{
    LogCapture capture;
    {
        ThemeScope light(0);
        EXPECT_EQ(App::findThemedIcon("save").sourceName(), vork::String("save"));
        EXPECT_EQ(pixel(findInvertedIcon("open")), wxColour(255, 0, 0));
    }
    ThemeScope dark(1);
    // a lone full-colour icon is never tinted
    Icon logo = App::findThemedIcon("logo");
    EXPECT_EQ(logo.sourceName(), vork::String("__logo"));
    EXPECT_EQ(pixel(logo), wxColour(70, 80, 90));
    // the dark variant wins, silently
    Icon save = App::findThemedIcon("save");
    EXPECT_EQ(save.sourceName(), vork::String("dark-save"));
    EXPECT_EQ(pixel(save), wxColour(200, 210, 220));
    EXPECT_EQ(pixel(findInvertedIcon("save")), wxColour(200, 210, 220));
    EXPECT_TRUE(capture.matching("Resource not found").empty());
    // no dark variant: tinted in the button text colour, or inverted
    const wxColour text = SmartColour(wxSYS_COLOUR_BTNTEXT).colour();
    EXPECT_EQ(pixel(App::findThemedIcon("open")), wxColour(text.Red(), text.Green(), text.Blue()));
    EXPECT_EQ(pixel(findInvertedIcon("open")), wxColour(0, 255, 255));
}

TEST_F(IconLookup, UnknownNamesWarnOncePerCall)
{
    LogCapture capture;
    EXPECT_TRUE(FindPng("nothing").isNull());
    EXPECT_TRUE(FindPng("nothing").isNull());
    EXPECT_EQ(capture.matching("nothing"),
        (std::vector<std::string> { "Warning: FindPng: Resource not found: nothing",
            "Warning: FindPng: Resource not found: nothing" }));
    {
        ThemeScope dark(1);
        EXPECT_TRUE(App::findThemedIcon("missing").isNull());
        EXPECT_TRUE(findInvertedIcon("absent").isNull());
    }
    EXPECT_EQ(capture.matching("missing").size(), 1u);
    EXPECT_EQ(capture.matching("absent").size(), 1u);
}

TEST_F(IconLookup, SvgResources)
{
    LogCapture capture;
    auto square = FindSvg("square");
    ASSERT_NE(square, nullptr);
    double x, y, w, h;
    square->frame(x, y, w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(FindSvg("none"), nullptr);
    EXPECT_EQ(capture.matching("FindSvg"),
        std::vector<std::string> { "Warning: FindSvg: Resource not found: none" });
    EXPECT_EQ(FindSvg("broken"), nullptr);
    const auto errors = capture.matching("FindSvg(broken): ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Error: FindSvg(broken): ", 0), 0u) << errors[0];
}

TEST_F(IconLookup, ResourceForAScale)
{
    const vork::ResourceEntry* at150 = findResource({ "png", "zoom", 150 });
    ASSERT_NE(at150, nullptr);
    EXPECT_EQ(at150->scale, 200);
    EXPECT_EQ(findResource({ "png", "zoom", 100 })->scale, 100);
    EXPECT_EQ(findResource({ "png", "zoom", 300 })->scale, 200);
    EXPECT_EQ(findResource({ "png", "none", 100 }), nullptr);
}

// A ".png" name with no PNG of its own is drawn from the SVG of the same stem; a PNG wins over the
// drawing, other names are not drawn, and a drawing that does not parse gives no icon.
TEST_F(IconLookup, PngNamesWithoutAPngAreDrawnFromTheirSvg)
{
    const std::string square = "<svg viewBox=\"0 0 16 16\"><rect x=\"4\" y=\"4\" width=\"8\" height=\"8\"/></svg>";
    addResource("svg", "pencil.svg", 100, square);
    addResource("svg", "ruler.svg", 100, square);
    addResource("png", "ruler.png", 100, pngOf(5, 6, 7));
    addResource("svg", "smudge.svg", 100, "garbage <svg");
    addResource("svg", "eraser", 100, square);
    const struct
    {
        const char* name;
        bool found;
    } cases[] = {
        { "pencil.png", true },
        { "ruler.png", true },
        { "pencil", false },
        { "pencil.svg", false },
        { "eraser.png", false },
        { ".png", false },
        { "png", false },
        { "smudge.png", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        Icon icon = FindPng(c.name);
        EXPECT_EQ(!icon.isNull(), c.found);
        if (c.found) {
            EXPECT_EQ(icon.name(), vork::String(c.name));
            EXPECT_TRUE(icon.bitmap(100).IsOk());
            EXPECT_TRUE(capture.matching("Resource not found").empty());
        } else {
            EXPECT_EQ(capture.matching("Resource not found").size(), 1u);
        }
    }
    // the PNG, not the drawing
    EXPECT_EQ(pixel(FindPng("ruler.png")), wxColour(5, 6, 7));
    LogCapture capture;
    EXPECT_TRUE(FindPng("smudge.png").isNull());
    EXPECT_EQ(capture.matching("FindPng(smudge.svg): ").size(), 1u);
}

} // namespace
