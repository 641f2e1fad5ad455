// The light and dark themes: the start without a theme file, each theme's colour sources, the
// caption and predefined gradients, tables of every theme colour and gradient, and a changed choice
// kept for the next start.
#include "trelliq/settings/themes.h"

#include "testing/testsupport.h"
#include "trelliq/settings/user_settings.h"
#include "vork/files/paths.h"
#include "vork/settings/settings.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/gradient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

using vork::gui::wx::Rgba;
using vork::gui::wx::SmartColour;
using vork::gui::wx::SmartGradient;

namespace {

// Checks theme colours and gradients by looking them up by name and comparing what they resolve
// to, or the system colour they follow, with fixed expectations. Small helpers turn packed
// numbers, names and colours into comparable values, and the two table tests write a whole group
// as text and compare it with a kept file. The tests share the process's settings, colour groups
// and gradient registry. The last test writes the theme settings file and removes it again,
// because the first one must find none.
Rgba rgb(unsigned value)
{
    // The casts keep the low eight bits of each shift, so 0x2B2B2C becomes red 43, green 43 and
    // blue 44, with full opacity.
    return Rgba { static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value), 255 };
}

Rgba namedValue(const char* name)
{
    SmartColour colour;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void. An unknown name is reported and the comparison in the caller still runs.
    EXPECT_TRUE(SmartColour::fromString(name, colour)) << name;
    return colour.value();
}

// The colour as a person picks it in the colour chooser: the source it follows, else its value.
std::string colourText(const SmartColour& colour)
{
    vork::String path;
    if (colour.source())
        colour.source()->getPath(path);
    // A colour without a source, or with one that gives no path, falls through to the text of its
    // value.
    if (!path.empty())
        return path.utf8_string();
    return vork::gui::wx::colourToText(colour.value()).utf8_string();
}

// Compares with a kept table; a mismatch leaves the actual table in the build folder.
void expectTable(const std::string& actual, const char* name)
{
    const std::string kept = qor::testing::readFile(std::filesystem::path(QOR_TEST_DATA) / name);
    if (actual != kept)
        qor::testing::writeFile(std::filesystem::path(QOR_BINARY_DIR) / name, actual);
    // The table is compared as one string, so a changed order or spacing fails just as a changed
    // colour does.
    EXPECT_EQ(actual, kept) << "the actual table is in " << QOR_BINARY_DIR << "/" << name;
}

} // namespace

TEST(Themes, WithoutAThemeFileTheProgramStartsDark)
{
    UserSettings::instance();
    // The expectations below hold only without a stored choice, so a file left behind stops the
    // test here.
    ASSERT_FALSE(vork::pathExists(themeSettingsFilePath()));
    EXPECT_TRUE(isDarkTheme());
    EXPECT_EQ(namedValue("Preferences/AltRowColour"), rgb(0x2B2B2C));
    EXPECT_EQ(namedValue("Preferences/ScreenLibraryTileHeading"), rgb(0xFFCC66));
    // the dark system colours stand under the colours that follow them
    EXPECT_EQ(namedValue("Preferences/StatusText"), rgb(0xF1F1F1));
    EXPECT_EQ(namedValue("Preferences/FrameMdiWorkspace"), rgb(0x1E1E1E));
}

TEST(Themes, SourcesOfEachTheme)
{
    // One lookup and its expected result. With system at 0 or above the colour must follow that
    // system colour and rgb is not read; with -1 it must be the fixed colour in rgb.
    struct Case
    {
        const char* name;
        bool dark;
        bool found;
        int system; // -1: a fixed colour
        unsigned rgb;
    };
    // Names listed for both themes show that the flag picks the source: DockSash follows 15 when
    // light and 16 when dark. StatusText follows 18 in both, so there the difference can come only
    // from the system colour itself.
    const Case cases[] = {
        { "ScreenLibraryTileHeading", false, true, -1, 0x003399 },
        { "ScreenLibraryTileHeading", true, true, -1, 0xFFCC66 },
        { "AltRowColour", false, true, -1, 0xF2F2F2 },
        { "MainTabBackground", true, true, 12, 0 },
        { "DockSash", false, true, 15, 0 },
        { "DockSash", true, true, 16, 0 },
        { "FrameMdiTabsActive", false, true, 20, 0 },
        { "FrameMdiTabsBackground", false, true, 15, 0 },
        { "ToggleHover", true, true, 16, 0 },
        { "ToggleHover", false, true, 20, 0 },
        { "StatusText", false, true, 18, 0 },
        { "StatusText", true, true, 18, 0 },
        { "FrameCaptionTextInactive", false, true, 19, 0 },
        { "ScreenLibraryThumbnail", false, true, -1, 0xE3E3E3 },
        { "ScreenLibraryThumbnail", true, true, 15, 0 },
        { "NoSuchColour", false, false, -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.dark ? " dark" : " light"));
        SmartColour colour;
        ASSERT_EQ(themeColourSource(c.name, c.dark, colour), c.found);
        // For an unknown name the false result is the whole check; the colour is not looked at.
        if (!c.found)
            continue;
        if (c.system < 0) {
            EXPECT_EQ(colour.source(), nullptr);
            EXPECT_EQ(colour.value(), rgb(c.rgb));
        } else {
            // Compares pointers, so following another system colour that happens to have the same
            // value still fails.
            EXPECT_EQ(colour.source(), vork::gui::wx::ColourGroupSystem::instance().get(c.system));
        }
    }
}

// every preference colour's source in the light and the dark theme, in the order the preferences list them
TEST(Themes, TableOfEveryPreferenceColourInBothThemes)
{
    UserSettings::instance();
    const vork::gui::wx::ColourGroupPreferences& preferences = vork::gui::wx::ColourGroupPreferences::instance();
    std::ostringstream table;
    int themed = 0;
    for (int i = 0; i < preferences.size(); ++i) {
        vork::String name;
        preferences.get(i)->getName(name);
        SmartColour light;
        SmartColour dark;
        // Names without a light entry are not themed and stay out of the table. One that has a
        // light entry must have a dark one too, which the next assertion checks.
        if (!themeColourSource(name, false, light))
            continue;
        ASSERT_TRUE(themeColourSource(name, true, dark)) << name.utf8_string();
        ++themed;
        table << name.utf8_string() << " light=" << colourText(light) << " dark=" << colourText(dark) << "\n";
    }
    // Counted apart from the table, so a name that drops out is noticed even after the kept file
    // has been renewed.
    EXPECT_EQ(themed, 33);
    expectTable(table.str(), "theme_colours.txt");
}

// every predefined gradient: its stops' positions, biases and colours
TEST(Themes, TableOfThePredefinedGradients)
{
    UserSettings::instance();
    const int at = vork::gui::wx::GradientGroupRegistry::indexOf("Predefined");
    // A negative index means the group is not registered; stopping here keeps it from being used
    // with at().
    ASSERT_GE(at, 0);
    const vork::gui::wx::GradientGroup* group = vork::gui::wx::GradientGroupRegistry::at(at);
    std::ostringstream table;
    for (int i = 0; i < group->size(); ++i) {
        vork::String name;
        group->get(i)->getName(name);
        const vork::gui::wx::Gradient& g = group->get(i)->getGradient();
        // One line per gradient, its stops in brackets. The stream writes six significant digits,
        // so a stop at one third appears as 0.333333.
        table << name.utf8_string();
        for (int k = 0; k < g.stopCount(); ++k)
            table << " [" << g.stopPosition(k) << " bias " << g.stop(k).bias << " " << colourText(g.stop(k).colour) << "]";
        table << "\n";
    }
    expectTable(table.str(), "predefined_gradients.txt");
}

TEST(Themes, CaptionGradientsOfTheLightThemeFollowTheSystemCaptions)
{
    UserSettings::instance();
    auto light = captionGradients(false);
    vork::String path;
    // Fatal, because the source is dereferenced on the next line.
    ASSERT_NE(light.first.source(), nullptr);
    light.first.source()->getPath(path);
    EXPECT_EQ(path, "Predefined/OSActiveCaption");
    light.second.source()->getPath(path);
    EXPECT_EQ(path, "Predefined/OSInactiveCaption");
    // from the system's caption colour to its gradient colour, active and inactive
    EXPECT_EQ(light.first.value().colourAt(0.0), SmartColour(2).value());
    EXPECT_EQ(light.first.value().colourAt(1.0), SmartColour(27).value());
    EXPECT_EQ(light.second.value().colourAt(0.0), SmartColour(3).value());
    EXPECT_EQ(light.second.value().colourAt(1.0), SmartColour(28).value());
    auto dark = captionGradients(true);
    EXPECT_EQ(dark.first.source(), nullptr);
    const Rgba highlight = SmartColour(13).value();
    EXPECT_EQ(dark.first.value().colourAt(0.0), highlight);
    EXPECT_EQ(dark.first.value().colourAt(1.0), highlight);
    // a second group of the same name is refused
    EXPECT_FALSE(registerPredefinedGradients());
}

// The dark theme's captions are solid: the highlight when active, the button face when not.
TEST(Themes, CaptionGradientsOfTheDarkThemeAreSolid)
{
    UserSettings::instance();
    auto dark = captionGradients(true);
    EXPECT_EQ(dark.first.source(), nullptr);
    EXPECT_EQ(dark.second.source(), nullptr);
    // The gradient member is a reference into dark, which therefore has to outlive this array.
    const struct
    {
        const char* name;
        const SmartGradient& gradient;
        int systemColour;
    } cases[] = { { "active", dark.first, 13 }, { "inactive", dark.second, 15 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rgba expected = SmartColour(c.systemColour).value();
        // The middle is sampled too, since a gradient with equal ends could still pass through
        // another colour.
        for (const double at : { 0.0, 0.5, 1.0 })
            EXPECT_EQ(c.gradient.value().colourAt(at), expected) << at;
    }
    // the face is told from the neighbouring system colours
    EXPECT_NE(SmartColour(15).value(), SmartColour(14).value());
    EXPECT_NE(SmartColour(15).value(), SmartColour(16).value());
}

TEST(Themes, PredefinedGradients)
{
    UserSettings::instance();
    SmartGradient temperature;
    ASSERT_TRUE(SmartGradient::fromString("Predefined/TemperatureLight", temperature));
    const vork::gui::wx::Gradient& g = temperature.value();
    ASSERT_EQ(g.stopCount(), 4);
    EXPECT_DOUBLE_EQ(g.stopPosition(0), 0.0);
    // One third has no exact binary form, so the inner stops get a tolerance while the two ends
    // are compared as doubles.
    EXPECT_NEAR(g.stopPosition(1), 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(g.stopPosition(2), 2.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(g.stopPosition(3), 1.0);
    EXPECT_EQ(g.colourAt(0.0), rgb(0x00FFFF));
    EXPECT_EQ(g.colourAt(1.0), rgb(0xFFFF00));

    SmartGradient toRed;
    ASSERT_TRUE(SmartGradient::fromString("Predefined/YellowToRed", toRed));
    EXPECT_DOUBLE_EQ(toRed.value().stop(0).bias, 0.2);
    SmartGradient hues;
    ASSERT_TRUE(SmartGradient::fromString("Predefined/HueShift", hues));
    EXPECT_EQ(hues.value().stopCount(), 5);
    SmartGradient margin;
    ASSERT_TRUE(SmartGradient::fromString("Predefined/Margin", margin));
    EXPECT_DOUBLE_EQ(margin.value().stop(0).bias, 0.6);
    // the margin runs from the button face lightened halfway to white to the button face itself
    const Rgba face = SmartColour(15).value();
    const Rgba light = margin.value().colourAt(0.0);
    // A face channel of 60 gives (60 + 255) / 2 = 157.5. The tolerance of 1 accepts 157 as well as
    // 158, whichever way the half is rounded.
    for (auto [shade, base] : { std::pair { light.red, face.red }, { light.green, face.green }, { light.blue, face.blue } })
        EXPECT_NEAR(shade, (base + 255) / 2.0, 1.0);
    EXPECT_EQ(margin.value().colourAt(1.0), face);
    EXPECT_EQ(vork::gui::wx::GradientGroupRegistry::at(vork::gui::wx::GradientGroupRegistry::indexOf("Predefined"))->size(), 23);
}

TEST(Themes, AChangedThemeWaitsForTheNextStart)
{
    UserSettings::instance();
    ASSERT_TRUE(isDarkTheme());
    setDarkTheme(false);
    {
        // The default passed below is true, so a missing entry would read as dark and fail; false
        // can only come from the file. The block ends the life of this object before the file is
        // removed.
        vork::Settings stored(themeSettingsFilePath());
        EXPECT_FALSE(stored.getValue("theme/dark", true).toBool());
    }
    // Storing the choice must leave the running program alone: both the flag and the resolved
    // colours stay dark.
    EXPECT_TRUE(isDarkTheme());
    EXPECT_EQ(namedValue("Preferences/AltRowColour"), rgb(0x2B2B2C));
    // Without this, a later run of the test that expects no theme file would stop at its first
    // assertion.
    std::filesystem::remove(themeSettingsFilePath().utf8_string());
}
