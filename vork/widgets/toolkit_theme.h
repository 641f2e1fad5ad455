// The toolkit's own widgets (menus, entries, file choosers, message boxes, scroll bars) in the
// program's theme.
#pragma once

class wxWindow;

namespace vork::gui::wx {

/// Asks the toolkit for its dark (or its light) variant for every window of the process, those open
/// included. False when the toolkit offers no such setting; nothing changes then.
bool setToolkitDarkTheme(bool dark);
/// True when the toolkit draws its widgets in the dark variant.
bool toolkitDarkTheme();
/// Lays the style rules (the toolkit's CSS) over its theme for every window of the process, in
/// place of those given before; empty text takes them away. False when the toolkit takes none.
bool setToolkitStyleSheet(const char* css);

/// The least size at which the toolkit lays out the scroll bars it gives a window, in pixels.
struct ScrollBarsRoom
{
    int width = 0;
    int height = 0;
};
/// What the scroll bars that `window` may show need of it, as the theme in force measures them:
/// each bar's least length along it, and where both may show the other's thickness beside it.
/// Zero where the window has no scroll bars of the toolkit's (or the toolkit is not at hand).
ScrollBarsRoom scrollBarsLeastRoom(const wxWindow* window);

/// Gives the toolkit's scroll bars of `window` room of their own beside its contents, shown while the
/// contents do not fit (`beside`), or lays them over the contents, shown only while the pointer
/// moves (the toolkit's default). False where the window has no such bars (or the toolkit is not at
/// hand).
bool showScrollBarsBesideContents(wxWindow* window, bool beside = true);

} // namespace vork::gui::wx
