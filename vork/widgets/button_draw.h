// Drawing helpers of the push button: the classic frame and its dark variant, the rectangle
// outline, and the measuring and drawing of a label. Rectangles follow the system's rule that
// right = x + width and bottom = y + height lie just outside; lines stop before their end point.
#pragma once

#include "vork/base/string.h"

#include <wx/gdicmn.h>

class wxColour;
class wxDC;

namespace vork::gui::wx {

/// Text format bits of the label helpers.
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_VCENTER = 0x4;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_CALCRECT = 0x400;
/// "&" is shown as it stands (otherwise "&x" underlines x and "&&" shows one "&").
inline constexpr unsigned DT_NOPREFIX = 0x800;
/// Mnemonics are taken out but not underlined.
inline constexpr unsigned DT_HIDEPREFIX = 0x100000;

/// Draws the frame of a push button with one-pixel lines in system colours (a single outline in
/// the dark theme) and shrinks rect by 4 pixels on every side. The device context's pen and brush
/// are kept.
void DrawClassicFrame(wxDC& dc, wxRect& rect, bool isDefault, bool pushed);

/// Outlines the rectangle from (x, y) to (x + width, y + height), both corners included, in the
/// colour of the selected pen (nothing for a transparent pen).
void DrawFrameRect(wxDC& dc, const wxRect& rect);

/// Where the label goes when drawn centred in rect, with the device context's font.
wxRect MeasureLabel(wxDC& dc, const wxRect& rect, const String& label, unsigned format);

/// Draws the label centred in rect in the colour with a transparent background; the text colour
/// and background mode are restored afterwards.
void DrawLabel(wxDC& dc, const wxRect& rect, const String& label, const wxColour& colour, unsigned format);

} // namespace vork::gui::wx
