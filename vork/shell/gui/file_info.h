// Icons and type names of shell items for the file browser: icons come from the desktop's icon
// theme (namespace items by kind, files by the icon of their MIME type), type names from the MIME
// database. GUI thread.
#pragma once

#include "platform/shell/idlist.h"
#include "vork/base/string.h"
#include "vork/widgets/icon.h"

#include <vector>

namespace vork::gui::wx {

/// The 16-pixel icon of the item of an absolute list (flags: platform::shell::SHGFI_SMALLICON,
/// SHGFI_OPENICON); the null icon when the theme has none. Icons are kept per theme name.
Icon shellIcon(const platform::shell::ITEMIDLIST* absolute, unsigned flags);

/// The icon theme's 16-pixel icon of that name (as iconNameOf gives them); the null icon when the
/// theme has none. Kept per name.
Icon themeIconNamed(const String& name);

/// The icon theme's icon names for a MIME type, best first: its own, its generic icon, the generic
/// icon of its media type.
std::vector<String> mimeIconNames(const String& mimeType);

/// The type name of an item: for a file the MIME database's description of its type ("Plain text
/// document"), else the namespace's name ("Folder", "DAQ File", "File").
String shellTypeDescription(const platform::shell::ITEMIDLIST* absolute);

/// The untranslated comment of a MIME type from the shared MIME database (XDG_DATA_DIRS, then
/// /usr/share); empty for a type it does not describe or a malformed type name.
String mimeTypeComment(const String& mimeType);

} // namespace vork::gui::wx
