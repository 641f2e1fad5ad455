// The text form in which windows keep their position, size and state in the user settings.
#pragma once

#include "vork/base/string.h"

class wxTopLevelWindow;
class wxWindow;

namespace vork {

/// "x,y,width,height,display,iconized,maximized" (seven decimal integers). An iconized or maximized
/// top-level window gives its normal rectangle as far as trackNormalGeometry has seen it (0, 0, -1,
/// -1 when it has not); other windows give their current position and size, a dialog the size of
/// its client area (its frame is the window manager's). Display -1: none.
String windowGeometryText(const wxWindow* window);

/// False for an empty text. Otherwise reads the fields (missing ones: x 0, y 0, width -1, height -1,
/// maximized 0; unreadable ones 0) and, for a top-level window with width and height of 0 or more,
/// gives it that rectangle on the first display whose client area it overlaps and maximizes it when
/// the flag is set; nothing changes when no display overlaps. A dialog takes the size as its client
/// size, and the position only where isKeepablePlace accepts it (hasKeptPlace tells which). A
/// maximized text without a rectangle maximizes a frame where it stands. Returns true.
bool restoreWindowGeometry(wxWindow* window, const String& text);

/// True for a dialog rectangle that a stored geometry may put back: wholly inside the client area
/// of a display, and not at (0, 0), the place a toolkit reports for a window it never placed.
bool isKeepablePlace(int x, int y, int width, int height);

/// True while the dialog stands where its last restoreWindowGeometry put it from a kept place; false
/// for a dialog never restored, or restored from a text whose place was not keepable.
bool hasKeptPlace(const wxWindow* window);

/// Follows the window's rectangle while it is neither iconized nor maximized, so that its
/// geometry text keeps the normal rectangle (the toolkit does not report it here). Idempotent; the
/// record goes with the window.
void trackNormalGeometry(wxTopLevelWindow* window);

} // namespace vork
