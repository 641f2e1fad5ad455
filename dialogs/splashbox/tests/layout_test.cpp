// The geometry of the splash and about window.
#include "dialogs/splashbox/layout.h"

#include <gtest/gtest.h>

namespace {

using namespace splashbox;

// The common input: no extra lines, no about box and no caption. It yields a window of 450 by 236,
// and each test changes the fields it is about.
LayoutInput base()
{
    LayoutInput in;
    in.product = { 200, 60 };
    in.maker = { 88, 27 };
    in.bandHeight = 18;
    in.screen = { 1280, 1024 };
    return in;
}

TEST(Layout, Height)
{
    struct Case
    {
        const char* name;
        int extraLines;
        bool about;
        int caption;
        int height;
    };
    const int plain = 60 + 27 + 2 * 18 + 113;
    // Each line adds 21, and having lines at all adds a further 10, so two add 52; the about box
    // adds its caption of 20 and 24 more. The last case has both: 236 + 52 + 44 = 332.
    const Case cases[] = {
        { "no extra lines", 0, false, 0, plain },
        { "one extra line", 1, false, 0, plain + 21 + 10 },
        { "two extra lines", 2, false, 0, plain + 21 * 2 + 10 },
        { "three extra lines", 3, false, 0, plain + 21 * 3 + 10 },
        { "about box", 0, true, 20, plain + 20 + 24 },
        { "about box with lines", 2, true, 20, plain + 52 + 44 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutInput in = base();
        in.extraLines = c.extraLines;
        in.about = c.about;
        in.captionHeight = c.caption;
        const Layout l = computeLayout(in);
        EXPECT_EQ(l.window.height, c.height);
        // In the plain case this is (1024 - 236) / 2 = 394.
        EXPECT_EQ(l.origin.y, (1024 - c.height) / 2);
    }
}

TEST(Layout, Width)
{
    struct Case
    {
        const char* name;
        int product;
        int maker;
        int widest;
        int width;
    };
    // The widest of the three counts, plus 60: 200 gives 260, which is raised to 450, while 420
    // gives 480.
    const Case cases[] = {
        { "at least 450", 200, 88, 100, 450 },
        { "wide product logo", 500, 88, 0, 560 },
        { "wide maker logo", 10, 420, 0, 480 },
        { "wide extra line", 10, 10, 700, 760 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutInput in = base();
        in.product.width = c.product;
        in.maker.width = c.maker;
        in.widestExtraLine = c.widest;
        const Layout l = computeLayout(in);
        EXPECT_EQ(l.window.width, c.width);
        EXPECT_EQ(l.origin.x, (1280 - c.width) / 2);
        EXPECT_EQ(l.bandWidth, c.width - 35);
        // The maker logo is placed from the right edge, so its own width moves it too: 480 - 420 -
        // 20 = 40.
        EXPECT_EQ(l.makerLogo.x, c.width - c.maker - 20);
    }
}

TEST(Layout, Positions)
{
    LayoutInput in = base();
    in.extraLines = 2;
    in.about = true;
    in.captionHeight = 20;
    const Layout l = computeLayout(in);
    const int y0 = 60 + 18 + 33;
    EXPECT_EQ(l.productLogo.x, 15);
    EXPECT_EQ(l.productLogo.y, 15);
    EXPECT_EQ(l.firstBand.y, 60 + 23);
    EXPECT_EQ(l.productLine.y, y0);
    EXPECT_EQ(l.extraLine[0].y, y0 + 31);
    EXPECT_EQ(l.extraLine[1].y, y0 + 52);
    EXPECT_EQ(l.copyright.y, y0 + 52 + 31);
    EXPECT_EQ(l.makerLogo.y, l.copyright.y + 35);
    EXPECT_EQ(l.secondBand.y, l.copyright.y + 27 + 41);
    EXPECT_EQ(l.okButton.x, l.window.width - 120);
    // The window height counts the caption but the button's position does not, so 20 comes off:
    // 332 - 20 - 34 = 278.
    EXPECT_EQ(l.okButton.y, l.window.height - 20 - 34);
    EXPECT_EQ(l.infoButton.x, l.okButton.x - 110);
    EXPECT_EQ(l.infoButton.y, l.okButton.y);
    // The texts stand in one column, the logo and the bands start at the left margin, the maker's logo
    // ends 20 pixels from the right edge.
    for (int x : { l.productLine.x, l.extraLine[0].x, l.extraLine[1].x, l.extraLine[2].x, l.copyright.x })
        EXPECT_EQ(x, 25);
    EXPECT_EQ(l.firstBand.x, 15);
    EXPECT_EQ(l.secondBand.x, 15);
    EXPECT_EQ(l.makerLogo.x + in.maker.width + 20, l.window.width);

    in.extraLines = 0;
    EXPECT_EQ(computeLayout(in).copyright.y, y0 + 31);
    // A screen smaller than the window puts it above and left of the corner, halved toward zero.
    in.screen = { 401, 11 };
    // Integer division turns -49 / 2 into -24; rounding down would give -25.
    const Layout small = computeLayout(in);
    EXPECT_EQ(small.origin.x, (401 - 450) / 2);
    EXPECT_EQ(small.origin.x, -24);
}

} // namespace
