// The geometry of the splash and about window: its size and place on the screen and where each
// item goes, from the sizes of the logos and the number and width of the extra lines.
#pragma once

namespace splashbox {

struct Size
{
    int width = 0;
    int height = 0;
};
struct Point
{
    int x = 0;
    int y = 0;
};

struct LayoutInput
{
    Size product; ///< the product logo (0 x 0 when none)
    Size maker; ///< the maker logo
    int bandHeight = 18; ///< the separator band
    int extraLines = 0; ///< how many extra lines are not empty
    int widestExtraLine = 0;
    bool about = false;
    int captionHeight = 0;
    Size screen;
};

struct Layout
{
    Point origin; ///< the window on the screen
    Size window;
    Point productLogo, firstBand, productLine, copyright, makerLogo, secondBand, okButton, infoButton;
    Point extraLine[3];
    int bandWidth = 0;
};

Layout computeLayout(const LayoutInput& in);

} // namespace splashbox
