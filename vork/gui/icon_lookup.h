// Icons by name from the application's resource index: PNG and SVG lookups, and the theme-aware
// lookups that take a "dark-" variant, tint or invert. App::findThemedIcon (vork/thread/app.h) is
// defined here. Every lookup throws vork::InternalException "App pointer invalid" without an App.
#pragma once

#include "vork/base/string.h"
#include "vork/widgets/icon.h"

#include <memory>
#include <string>

namespace vork {
struct ResourceEntry;
}

namespace vork::gui::wx {

class SvgPicture;

/// The PNG resource of that name, else the one named "__" + name; else the null icon and one Warning
/// line "FindPng: Resource not found: <name>".
Icon FindPng(const std::string& name);
Icon FindPng(const String& name);
Icon FindPng(const char* name);

/// The SVG resource's first (smallest-scale) variant, parsed; null when it is missing (Warning) or
/// does not parse (Error "FindSvg(<name>): <reason>").
std::shared_ptr<SvgPicture> FindSvg(const std::string& name);

/// FindPng(name); in a non-default theme the "dark-" variant when there is one, else the plain icon
/// inverted (null when there is no plain icon).
Icon findInvertedIcon(const String& name);

/// The variant of key's type and name best for key.scale; null when there is none.
const ResourceEntry* findResource(const ResourceEntry& key);

} // namespace vork::gui::wx
