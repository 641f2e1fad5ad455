// The toolkit's own widgets (menus, entries, file choosers, message boxes) in the program's theme.
#pragma once

namespace vork::gui::wx {

/// Asks the toolkit for its dark (or its light) variant for every window of the process, those open
/// included. False when the toolkit offers no such setting; nothing changes then.
bool setToolkitDarkTheme(bool dark);
/// True when the toolkit draws its widgets in the dark variant.
bool toolkitDarkTheme();
/// Lays the style rules (the toolkit's CSS) over its theme for every window of the process, in
/// place of those given before; empty text takes them away. False when the toolkit takes none.
bool setToolkitStyleSheet(const char* css);

} // namespace vork::gui::wx
