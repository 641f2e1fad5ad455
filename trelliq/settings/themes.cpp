/*
 * Sets up the program's colours and gradients for the light or dark theme and stores which of the
 * two is wanted. A table gives each named colour a light and a dark source, and loadTheme turns
 * its rows into colour objects, registers them by name, then builds the predefined gradients and
 * the window captions. The registered objects live in two containers that are never destroyed,
 * because the registrations refer to them. loadTheme does its work once, so setThemeReachesToolkit
 * has to come before it, and setDarkTheme writes only to the settings file.
 */
#include "trelliq/settings/themes.h"

#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/gradient.h"
#include "vork/widgets/toolkit_theme.h"

#include <deque>
#include <exception>

using vork::gui::wx::ColourGroupStatic;
using vork::gui::wx::ColourGroupSystem;
using vork::gui::wx::Gradient;
using vork::gui::wx::Rgba;
using vork::gui::wx::SmartColour;
using vork::gui::wx::SmartGradient;

namespace {

// A theme colour's source: a fixed "#RRGGBB" value, or system colour N when rgb is negative (-N - 1).
struct Source
{
    // Zero and above is a colour, below zero a system colour index. The extra -1 keeps index 0
    // apart from black: sys(0) is -1 while fixed(0) is 0.
    long value;
};
constexpr Source fixed(unsigned rgb) { return Source { static_cast<long>(rgb) }; }
constexpr Source sys(int index) { return Source { -static_cast<long>(index) - 1 }; }

struct ThemeRow
{
    const char* name;
    Source light;
    Source dark;
};

// The names are looked up as text by themeColourSource and registered by loadTheme, so renaming a
// row cuts off whoever asks for the old name. Where both sources are equal, the colour changes
// between themes only through the system colour it follows.
const ThemeRow kThemeRows[] = {
    { "AltRowColour", fixed(0xF2F2F2), fixed(0x2B2B2C) },
    { "MainTabBackground", fixed(0xF4F4F4), sys(12) },
    { "StatusBar", sys(15), sys(15) },
    { "StatusText", sys(18), sys(18) },
    { "ScreenEditor", fixed(0xE8E8E8), sys(12) },
    { "ScreenLibraryBackground", fixed(0xE8E8E8), sys(12) },
    { "ScreenLibraryTile", sys(5), sys(5) },
    { "ScreenLibraryThumbnail", fixed(0xE3E3E3), sys(15) },
    { "ScreenLibraryThumbnailText", sys(18), sys(18) },
    { "ScreenLibraryTileText", sys(8), sys(8) },
    { "ScreenLibraryTileHeading", fixed(0x003399), fixed(0xFFCC66) },
    { "ScreenLibraryTileHighlight", fixed(0xA8C9E0), fixed(0x004C7F) },
    { "FrameCaptionText", sys(9), sys(9) },
    { "FrameCaptionTextInactive", sys(19), sys(19) },
    { "ToggleHover", sys(20), sys(16) },
    { "TogglePressed", sys(13), sys(13) },
    { "FrameBorder", sys(16), sys(16) },
    { "FrameBorderInactive", sys(16), sys(16) },
    { "FrameMdiBackground", sys(15), sys(15) },
    { "FrameMdiBorderOuter", sys(16), sys(16) },
    { "FrameMdiBorderInner", sys(16), sys(16) },
    { "FrameMdiWorkspace", sys(12), sys(12) },
    { "FrameMdiTabsBackground", sys(15), sys(15) },
    { "FrameMdiTabsOutline", sys(15), sys(15) },
    { "DockSash", sys(15), sys(16) },
    { "FrameMdiTabsText", sys(18), sys(18) },
    { "FrameMdiTabsTopLine", sys(15), sys(15) },
    { "FrameMdiTabsTextInactive", sys(18), sys(18) },
    { "FrameMdiTabsInactive1", sys(15), sys(15) },
    { "FrameMdiTabsInactive2", sys(15), sys(15) },
    { "FrameMdiTabsActive", sys(20), sys(16) },
    { "FrameMdiTabsActiveLine1", sys(20), sys(16) },
    { "FrameMdiTabsActiveLine2", sys(20), sys(16) },
};

SmartColour colourOf(Source source)
{
    // Undoes sys: sys(15) is stored as -16, and 16 - 1 gives 15 again.
    if (source.value < 0)
        return SmartColour(static_cast<int>(-source.value - 1));
    const auto rgb = static_cast<unsigned long>(source.value);
    // The casts keep the low byte of each shift: for 0x003399 they give red 0x00, green 0x33 and
    // blue 0x99. Alpha is 255, fully opaque.
    return SmartColour(Rgba { static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
        static_cast<std::uint8_t>(rgb), 255 });
}

SmartColour named(const char* name)
{
    return SmartColour(ColourGroupStatic::find(vork::String(name)));
}

// Colours and gradients registered by name must outlive every follower: they live to the end.
std::deque<SmartColour>& keptColours()
{
    // A deque keeps references to its elements valid while more are added at the end, which a
    // vector would not. It is allocated and not freed, so no destructor runs at exit while
    // followers may still refer to a colour.
    static auto* colours = new std::deque<SmartColour>;
    return *colours;
}

std::deque<SmartGradient>& keptGradients()
{
    // Kept in the same way as the colours, since loadTheme registers references to these gradients
    // too.
    static auto* gradients = new std::deque<SmartGradient>;
    return *gradients;
}

struct Inner
{
    SmartColour colour;
    double position;
};

// Two end stops (the first with midpoint m), with the inner stops in between.
Gradient makeGradient(const SmartColour& first, const SmartColour& last, double m = 0.5,
    std::initializer_list<Inner> inner = {})
{
    Gradient gradient;
    gradient.mutableStopColour(0) = Gradient::Stop(first, m);
    // The last stop is addressed through stopCount while only the end stops are there; the inner
    // ones are added afterwards, so this has to come before the loop.
    gradient.mutableStopColour(gradient.stopCount() - 1) = Gradient::Stop(last, 0.5);
    for (const Inner& stop : inner)
        gradient.addStop(Gradient::Stop(stop.colour, 0.5), stop.position);
    return gradient;
}

// Keeps the default colour if there is no system colour named "Window", since
// followSystemColourByName then changes nothing.
SmartColour windowColour()
{
    SmartColour colour;
    followSystemColourByName(colour, "Window");
    return colour;
}

} // namespace

vork::String themeSettingsFilePath()
{
    return vork::joinPath(vork::userDataFolder(), "theme.xml");
}

std::unique_ptr<vork::Settings> openThemeSettings()
{
    return std::make_unique<vork::Settings>(themeSettingsFilePath());
}

bool isDarkTheme()
{
    return vork::gui::wx::theApp && vork::gui::wx::theApp->theme() == 1;
}

void addPreferenceColour(SmartColour& colour, const vork::String& name)
{
    vork::gui::wx::ColourGroupPreferences::instance().append(new vork::gui::wx::ColourSourcePreference(colour, name));
}

void addPreferenceGradient(SmartGradient& gradient, const vork::String& name)
{
    vork::gui::wx::GradientGroupPreferences::instance().append(
        new vork::gui::wx::GradientSourcePreference(gradient, name));
}

// Recolours each stop, not just the two ends, so a gradient with inner stops turns solid as well.
// The work is done on a local value and handed back through setGradient at the end.
void setSolidGradient(SmartGradient& gradient, const SmartColour& colour)
{
    Gradient value = gradient.value();
    value.detach();
    for (int i = 0; i < value.stopCount(); ++i)
        value.stopColour(i) = colour;
    gradient.setGradient(value);
}

void followSystemColourByName(SmartColour& colour, const vork::String& name)
{
    ColourGroupSystem& system = ColourGroupSystem::instance();
    const int index = system.indexOfName(name);
    if (index >= 0)
        colour.setSource(system.get(index));
}

// The name must match a row exactly. When none does, out keeps what the caller put in it.
bool themeColourSource(const vork::String& name, bool dark, SmartColour& out)
{
    for (const ThemeRow& row : kThemeRows)
        if (name == row.name) {
            out = colourOf(dark ? row.dark : row.light);
            return true;
        }
    return false;
}

bool registerPredefinedGradients()
{
    auto* group = new vork::gui::wx::GradientGroupCustom("Predefined");
    // The group is registered before it is filled, so a second call stops here and does not build
    // the gradients twice. After a refusal group must not be used again.
    if (vork::gui::wx::GradientGroupRegistry::addGroup(group) < 0)
        return false; // the registry dropped the new group
    // Appends to the group under the given name, which is how captionGradients finds an entry
    // later: "Predefined/" and then the name.
    auto add = [group](const char* name, const Gradient& gradient) {
        group->append(new vork::gui::wx::GradientSourceCustom(SmartGradient(gradient), vork::String(name), group));
    };
    const SmartColour buttonFace(15);
    add("Black", makeGradient(named("Black"), named("Black")));
    add("CharcoalDark", makeGradient(named("CharcoalDark"), named("CharcoalDark"), 0.5));
    add("YellowToRed", makeGradient(named("Yellow"), named("Red"), 0.2));
    add("RedYellowGreen", makeGradient(named("Red"), colourOf(fixed(0x00FF00)), 0.5, { { named("Yellow"), 0.5 } }));
    add("GreenOrangeRed", makeGradient(named("Green"), named("Red"), 0.5, { { named("Orange"), 0.5 } }));
    add("BlackWhite", makeGradient(named("Black"), named("White")));
    add("FadedBlue", makeGradient(named("DarkBlue"), named("LightBlue"), 0.5));
    add("WhiteToRed", makeGradient(named("White"), named("Red"), 0.5));
    add("HueShift", makeGradient(named("Blue"), named("Red"), 0.5,
                        { { named("Cyan"), 0.25 }, { named("Lime"), 0.5 }, { named("Yellow"), 0.75 } }));
    add("LightHueShift", makeGradient(named("DodgerBlue"), named("Tomato"), 0.5,
                             { { named("LightSkyBlue"), 0.25 }, { named("LightGreen"), 0.5 }, { named("Khaki"), 0.75 } }));
    add("BlueWhiteRed", makeGradient(named("Blue"), named("Red"), 0.5, { { named("White"), 0.5 } }));
    add("Temperature", makeGradient(named("Blue"), named("Yellow"), 0.5,
                           { { named("Cyan"), 0.25 }, { named("Red"), 0.5 }, { named("Orange"), 0.75 } }));
    add("TemperatureDark", makeGradient(named("Black"), named("Yellow"), 0.5,
                               { { named("Cyan"), 0.25 }, { named("Red"), 0.5 }, { named("Orange"), 0.75 } }));
    // Two inner stops at thirds space the four colours evenly: 0, 1/3, 2/3 and 1.
    add("TemperatureLight",
        makeGradient(named("Cyan"), named("Yellow"), 0.5, { { named("Red"), 1.0 / 3.0 }, { named("Orange"), 2.0 / 3.0 } }));
    add("BlueGreenOrange", makeGradient(named("Blue"), named("Orange"), 0.5, { { named("Green"), 0.5 } }));
    add("DefaultActiveCaption", makeGradient(named("White"), named("GoldenYellow"), 0.8));
    add("DefaultInactiveCaption", makeGradient(named("Gainsboro"), named("SlateGray"), 0.8));
    // captionGradients asks for this entry and the next by name for the light theme; rename them
    // only together with the strings there.
    add("OSActiveCaption", makeGradient(SmartColour(2), SmartColour(27)));
    add("OSInactiveCaption", makeGradient(SmartColour(3), SmartColour(28)));
    add("WindowActiveCaption", makeGradient(SmartColour(2), windowColour(), 0.8));
    add("WindowInactiveCaption", makeGradient(SmartColour(3), windowColour(), 0.8));
    {
        SmartColour white = named("White");
        SmartColour& face = keptColours().emplace_back(15);
        SmartColour& stockWhite = keptColours().emplace_back(white);
        // tint is given the addresses of its two colours, so both are placed in keptColours;
        // locals would be gone at the end of this block.
        add("Margin", makeGradient(SmartColour::tint(&face, &stockWhite, 0.5), buttonFace, 0.6));
    }
    add("CharcoalBlend", makeGradient(named("Charcoal"), named("CharcoalDark"), 0.6));
    return true;
}

// The first of the pair is the active caption, the second the inactive one. The dark theme needs
// no registered group, as its captions are solid system colours.
std::pair<SmartGradient, SmartGradient> captionGradients(bool dark)
{
    std::pair<SmartGradient, SmartGradient> captions;
    if (dark) {
        setSolidGradient(captions.first, SmartColour(13));
        setSolidGradient(captions.second, SmartColour(15));
    } else {
        SmartGradient::fromString("Predefined/OSActiveCaption", captions.first);
        SmartGradient::fromString("Predefined/OSInactiveCaption", captions.second);
    }
    return captions;
}

namespace {
// Read once, inside loadTheme, so a change after that has no effect.
bool g_reachesToolkit = false;
} // namespace

void setThemeReachesToolkit(bool on)
{
    g_reachesToolkit = on;
}

void loadTheme()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the work begins, so a call made while loading returns at once, and so does one
    // after a load that ended in an exception.
    loaded = true;
    // Dark is also the result when the settings cannot be read: the exception is logged and this
    // value stays.
    bool dark = true;
    std::unique_ptr<vork::Settings> settings;
    try {
        settings = openThemeSettings();
        dark = settings->getValue("theme/dark", true).toBool();
    } catch (const std::exception& e) {
        vork::logging::logWarning("Could not read the theme settings: ", vork::String(e.what()));
    }
    // Without an application object the theme value is not set, and no later loadTheme call makes
    // up for it; isDarkTheme then goes by the application's own value.
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->setTheme(dark ? 1 : 0);
    if (g_reachesToolkit) {
        vork::gui::wx::setToolkitDarkTheme(dark);
        // the toolkit's menus draw shortcuts at half strength and a highlight that white text barely
        // reads on: both as strong as the other texts
        vork::gui::wx::setToolkitStyleSheet(
            "menu menuitem:hover, .menu menuitem:hover, .context-menu menuitem:hover"
            " { background-color: #15539e; color: #ffffff; }\n"
            "menu menuitem accelerator, .menu menuitem accelerator { color: alpha(currentColor, 0.8); }\n");
    }
    // one colour per row with its light source; the dark sources follow the system overrides
    std::deque<SmartColour>& colours = keptColours();
    // keptColours may already hold other colours, so the rows are addressed from here: row i is
    // colours[first + i].
    const std::size_t first = colours.size();
    for (const ThemeRow& row : kThemeRows)
        colours.push_back(colourOf(row.light));
    if (dark) {
        vork::gui::wx::setDarkSystemColours(true);
        // Rows with equal sources keep the colour they have: "StatusBar" follows system colour 15
        // in both themes, while "AltRowColour" goes from 0xF2F2F2 to 0x2B2B2C.
        for (std::size_t i = 0; i < std::size(kThemeRows); ++i)
            if (kThemeRows[i].dark.value != kThemeRows[i].light.value)
                colours[first + i] = colourOf(kThemeRows[i].dark);
    }
    // Registration comes after the dark replacement, so a name is never registered while its
    // colour still has the other theme's source. It passes references into the deque, not local
    // copies.
    for (std::size_t i = 0; i < std::size(kThemeRows); ++i)
        addPreferenceColour(colours[first + i], vork::String(kThemeRows[i].name));
    // Must run before captionGradients, which in the light theme looks up two entries of this
    // group.
    registerPredefinedGradients();
    auto captions = captionGradients(dark);
    // The pair from captionGradients ends with this function, so both gradients are stored in
    // keptGradients before they are registered.
    SmartGradient& active = keptGradients().emplace_back(captions.first);
    SmartGradient& inactive = keptGradients().emplace_back(captions.second);
    addPreferenceGradient(active, "FrameCaption");
    addPreferenceGradient(inactive, "FrameCaptionInactive");
    // Null when opening the settings failed. A failed save is only logged, as the theme is already
    // in place by now.
    if (settings) {
        try {
            settings->saveIfPending();
        } catch (const std::exception& e) {
            vork::logging::logWarning("Could not save the theme settings: ", vork::String(e.what()));
        }
    }
}

// Opens its own settings object and touches neither the application's theme value nor any colour.
// Unlike in loadTheme, an exception from opening or saving reaches the caller.
void setDarkTheme(bool dark)
{
    std::unique_ptr<vork::Settings> settings = openThemeSettings();
    settings->setValue("theme/dark", dark);
    settings->save(themeSettingsFilePath());
}
