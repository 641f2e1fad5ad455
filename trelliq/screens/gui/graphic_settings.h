// Where the graphics windows keep their settings (folders, geometries, sash positions): the store
// the program installs (its user settings), else one of their own that lives in memory only.
#pragma once

#include "vork/base/string.h"

class wxWindow;

namespace vork {
class Settings;
}

vork::Settings& graphicSettings();
/// Null goes back to the store of their own.
void setGraphicSettings(vork::Settings* settings);

/// The window's geometry from the text stored under the key; nothing when none is stored.
void restoreWindowGeometry(wxWindow* window, const vork::String& key);
void storeWindowGeometry(wxWindow* window, const vork::String& key);
