// Measures how readable the texts of a window are, from what the screen shows of them.
#pragma once

#include <string>
#include <vector>

class wxColour;
class wxImage;
class wxWindow;

namespace programtest {

/// The contrast ratio of two colours by their relative luminance: 1 (same) to 21 (black on white).
double contrastRatio(const wxColour& a, const wxColour& b);

/// The contrast of the text an image shows: its most common colour is the background, the pixel
/// farthest from it in luminance is the text. 1 for an image of one colour.
double textContrast(const wxImage& image);

struct TextContrast
{
    std::string what; ///< the window's class and its text
    double ratio = 1;
};

/// Every shown, enabled window below (and with) `top` that shows a text of its own (labels, check
/// boxes, buttons, entries, choices, the menu bar) with the contrast its pixels give; the screen is
/// read back once it stays the same.
std::vector<TextContrast> textContrasts(wxWindow* top);

/// The texts of `textContrasts` below `minimum`, one per line; empty when every one reaches it.
std::string unreadableTexts(wxWindow* top, double minimum = 4.5);

} // namespace programtest
