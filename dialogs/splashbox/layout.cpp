/*
 * Computes the window size and the place of each item from the logo sizes and the extra lines; it
 * keeps no state.
 */
#include "dialogs/splashbox/layout.h"

#include <algorithm>

namespace splashbox {

Layout computeLayout(const LayoutInput& in)
{
    Layout l;
    const int p = in.product.height;
    const int s = in.bandHeight;
    const int n = in.extraLines;
    // A logo 500 pixels wide gives 560; content up to 390 wide stays at 450.
    const int w = std::max(450, std::max({ in.product.width, in.maker.width, in.widestExtraLine }) + 60);
    int h = p + in.maker.height + 2 * s + 113;
    if (n > 0)
        h += 21 * n + 10;
    if (in.about)
        h += in.captionHeight + 24;
    l.window = { w, h };
    l.origin = { (in.screen.width - w) / 2, (in.screen.height - h) / 2 };
    l.bandWidth = w - 35;

    const int y0 = p + s + 33;
    l.productLogo = { 15, 15 };
    l.firstBand = { 15, p + 23 };
    l.productLine = { 25, y0 };
    for (int k = 0; k < 3; ++k)
        l.extraLine[k] = { 25, y0 + 31 + 21 * k };
    const int c = n == 0 ? y0 + 31 : l.extraLine[std::min(n, 3) - 1].y + 31;
    l.copyright = { 25, c };
    l.makerLogo = { w - in.maker.width - 20, c + 35 };
    l.secondBand = { 15, c + in.maker.height + 41 };
    l.okButton = { w - 120, h - in.captionHeight - 34 };
    l.infoButton = { l.okButton.x - 110, l.okButton.y };
    return l;
}

} // namespace splashbox
