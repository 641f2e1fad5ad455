// The light and dark themes: the choice kept in "theme.xml", the dark system colours, the named
// "Preferences/..." colours and gradients and the "Predefined" gradient group.
#pragma once

#include "vork/base/string.h"

#include <memory>
#include <utility>

namespace vork {
class Settings;
}

namespace vork::gui::wx {
class SmartColour;
class SmartGradient;
} // namespace vork::gui::wx

/// "theme.xml" in the per-user data folder (the folder is created).
vork::String themeSettingsFilePath();
/// The settings over "theme.xml" (empty when the file is missing or unreadable).
std::unique_ptr<vork::Settings> openThemeSettings();

/// Asks loadTheme to put the toolkit's own widgets (menus, entries, file choosers) in the theme's
/// variant too, before any colour is read; the program's start-up does.
void setThemeReachesToolkit(bool on);
/// Once per process: reads "theme/dark" (default true), sets the application's theme value, puts the
/// dark system colours in place and registers every theme colour and gradient. Later calls do nothing.
void loadTheme();
/// Stores the choice for the next start; the running program keeps its colours.
void setDarkTheme(bool dark);
/// True when the application exists and its theme value is 1.
bool isDarkTheme();

void addPreferenceColour(vork::gui::wx::SmartColour& colour, const vork::String& name);
void addPreferenceGradient(vork::gui::wx::SmartGradient& gradient, const vork::String& name);
/// Both ends of the gradient take the colour.
void setSolidGradient(vork::gui::wx::SmartGradient& gradient, const vork::gui::wx::SmartColour& colour);
/// Follows the system colour of that name; an unknown name changes nothing.
void followSystemColourByName(vork::gui::wx::SmartColour& colour, const vork::String& name);

/// The source of a theme colour (name without "Preferences/") in either theme: a fixed colour or a
/// colour following a system colour. False for a name that is not a theme colour.
bool themeColourSource(const vork::String& name, bool dark, vork::gui::wx::SmartColour& out);
/// The active and inactive caption gradients of a theme ("Predefined" must be registered first).
std::pair<vork::gui::wx::SmartGradient, vork::gui::wx::SmartGradient> captionGradients(bool dark);
/// Registers the "Predefined" gradient group; false (and nothing built) when one is registered.
bool registerPredefinedGradients();
