// What the frame that hosts the J1939 matrix needs of it: the placement kept in the profile section
// "J1939ComMatrixView", and the one-pane status line with its icon.
#pragma once

#include <string>

class wxStaticBitmap;
class wxStatusBar;
class wxTopLevelWindow;

namespace editor {

inline constexpr char kJ1939MatrixPlacementSection[] = "J1939ComMatrixView";

/// Writes ShowCmd, Flags, Top, Left, Bottom and Right of the frame.
void SaveJ1939MatrixPlacement(wxTopLevelWindow& frame);
/// Moves and sizes the frame as saved (kept on the screen; minimised or maximised as it was); false,
/// changing nothing, while any of the six values is missing.
bool RestoreJ1939MatrixPlacement(wxTopLevelWindow& frame);

/// Text in the status line's only pane; icon 0 shows none, any other the status image of that index
/// (5: the warning triangle) in the icon window when one is given.
void ShowJ1939MatrixStatus(wxStatusBar& bar, wxStaticBitmap* icon, const std::string& text, int iconIndex);

} // namespace editor
