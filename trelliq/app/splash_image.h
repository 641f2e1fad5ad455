// The start-up splash: the picture (logo, product name and version on a dark ground), the display it
// goes on, and the core splash frame made with both.
#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

namespace vork::gui::wx {
class SplashFrame;
}

/// The face in points when it is installed, else the plain sans-serif font of that size in the
/// fallback weight.
wxFont splashFont(const char* face, int points, wxFontWeight fallbackWeight);
/// The splash picture.
wxBitmap buildSplashImage();
/// The picture's size for a title of that width and a logo of that width: the largest of the title,
/// 1.1 logo widths and minimum; 1.414 times as high (all truncated).
wxSize splashImageSize(int titleWidth, int logoWidth, int minimum);
/// The display "display_index" names when it names one of count displays, else display 0.
unsigned splashDisplayIndex(unsigned count, int setting);
/// The client area of the splash's display.
wxRect splashDisplayArea();
/// A new splash frame over the picture, centred in the display area.
vork::gui::wx::SplashFrame* createSplash();
