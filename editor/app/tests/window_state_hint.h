// What a shown top-level window asked of the window manager for its first appearance.
#pragma once

class wxTopLevelWindow;

namespace editor::testing {

/// 1 when the X window with the window's title asks to appear minimised, 0 when it does not, -1 when
/// no X window has that title.
int AsksToAppearMinimised(const wxTopLevelWindow& window);

} // namespace editor::testing
