// The templates' dialog units in pixels. A horizontal unit is a quarter of the dialog font's average
// character width and a vertical unit an eighth of its height, so that a layout made for one font
// keeps its proportions in another; never smaller than the units of the font the templates were
// drawn for (1.5 and 1.75 pixels).
#pragma once

#include <wx/gdicmn.h>

namespace editor {

/// Pixels of 4 horizontal and 8 vertical dialog units.
struct DialogUnitBase
{
    int x4; ///< the average character width
    int y8; ///< the character height
};

/// The base of the toolkit's default dialog font, measured once.
DialogUnitBase DialogFontBase();
/// The base of given font metrics: the width of the 52 Latin letters and the character height.
DialogUnitBase DialogUnitBaseOf(int latinLettersWidth, int charHeight);

wxPoint DialogPoint(int x, int y);
wxSize DialogSize(int width, int height);

} // namespace editor
