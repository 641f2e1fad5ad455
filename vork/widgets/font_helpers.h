// Font helpers of the grids: a font choice that may defer to a default, and the point size at
// which the digits of a font fit a pixel height.
#pragma once

#include <wx/font.h>

#include <functional>

class wxDC;

namespace vork::gui::wx {

struct FontChoice
{
    wxFont font;
    /// Ignore font and take the caller's default.
    bool useDefault = false;
    /// Leave weight and style of the resolved font alone.
    bool keepStyle = false;
    wxFontWeight weight = wxFONTWEIGHT_NORMAL;
    wxFontStyle style = wxFONTSTYLE_NORMAL;

    /// The default when useDefault is set or font is not valid, else font; then weight and style
    /// from the choice unless keepStyle is set.
    wxFont resolve(const wxFont& defaultFont) const;
};

/// The point size fitFontToHeight ends at: from height x 72 / ppi + 1 downwards until
/// measure(size) is not 0 and at most height, never below 4.
int fitPointSize(int height, int ppi, const std::function<int(int pointSize)>& measure);

/// Sets the font's point size so that the text "8" is at most height pixels high on the device
/// context (never below 4 points); the font is changed in place and returned.
wxFont fitFontToHeight(wxFont& font, int height, wxDC& dc);

} // namespace vork::gui::wx
