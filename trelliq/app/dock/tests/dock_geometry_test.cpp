// Drawing arithmetic of captions, tab strips and auto-hide pop-outs.
#include "trelliq/app/dock/dock_geometry.h"

#include <gtest/gtest.h>

namespace {

// 7 pixels per character, the ellipsis too
int sevenEach(const vork::String& s)
{
    return static_cast<int>(s.length()) * 7;
}

} // namespace

TEST(DockGeometry, CaptionButtons)
{
    struct Case
    {
        const char* name;
        int scale;
        int width, height;
        std::vector<DockRect> rects;
    };
    const Case cases[] = {
        { "100 %", 100, 200, 20, { { 181, 2, 16, 16 }, { 163, 2, 16, 16 } } },
        { "150 %: 24 x 24, 3 apart", 150, 200, 30, { { 172, 3, 24, 24 }, { 145, 3, 24, 24 } } },
        { "narrower than the buttons: they run past the left edge", 100, 20, 20, { { 1, 2, 16, 16 }, { -17, 2, 16, 16 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(captionButtonRects(0, c.width, c.height, c.scale, 2), c.rects);
    }
}

TEST(DockGeometry, CaptionTitle)
{
    struct Case
    {
        const char* name;
        const wchar_t* title;
        int iconWidth;
        int leftmostButton;
        bool drawn;
        int x;
        const wchar_t* text;
    };
    const Case cases[] = {
        { "fits", L"Gauges", 0, 100, true, 2, L"Gauges" },
        { "after the icon", L"Gauges", 16, 100, true, 20, L"Gauges" },
        { "shortened", L"Properties", 0, 2 + 35, true, 2, L"Prop\u2026" },
        { "at least one character", L"Properties", 0, 2 + 3, true, 2, L"P\u2026" },
        { "no room after the icon", L"Gauges", 16, 20, false, 20, L"" },
        { "buttons past the left edge", L"Gauges", 0, -17, false, 2, L"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CaptionTitle t = captionTitle(c.title, c.iconWidth, c.leftmostButton, sevenEach);
        EXPECT_EQ(t.drawn, c.drawn);
        EXPECT_EQ(t.x, c.x);
        EXPECT_EQ(t.text, vork::String(c.text));
    }
}

TEST(DockGeometry, TabStrip)
{
    // strip 100 x 25 at the origin: running rectangle (0, 2, 100, 23)
    const std::vector<TabRequest> tabs { { 40, false, false }, { 30, false, true }, { 20, true, false }, { 50, false, false },
        { 30, false, false } };
    const std::vector<DockRect> want {
        { 0, 2, 40, 22 },   // inactive: one pixel shorter
        { 39, 2, 30, 23 },  // active, sharing a column with the first
        {},                 // held or hidden
        { 68, 2, 32, 22 },  // cut at the right edge
        { 99, 2, 1, 22 },   // later tabs are 1 pixel wide
    };
    EXPECT_EQ(tabStripRects(0, 0, 100, 25, tabs), want);
}

TEST(DockGeometry, AutoHideExtent)
{
    struct Case
    {
        const char* name;
        int autohide, dockLength;
        bool animating;
        int step, extent;
    };
    const Case cases[] = {
        { "below 100 gives 100", 40, 800, false, 0, 100 },
        { "from 100 on, one more", 250, 800, false, 0, 255 },
        { "at most the area less one", 250, 150, false, 0, 149 },
        { "animating step 1", 250, 800, true, 1, 255 },
        { "animating step 0", 250, 800, true, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(autoHideExtent(c.autohide, 4, c.dockLength, c.animating, c.step), c.extent);
    }
}

TEST(DockGeometry, StripTabOutline)
{
    const DockRect tab { 10, 20, 30, 5 }; // R = 39, B = 24
    using P = std::array<DockPoint, 6>;
    EXPECT_EQ(stripTabOutline(tab, 1), (P { { { 10, 19 }, { 39, 19 }, { 39, 23 }, { 39, 23 }, { 10, 23 }, { 10, 23 } } }));
    EXPECT_EQ(stripTabOutline(tab, 2), (P { { { 9, 24 }, { 9, 20 }, { 38, 20 }, { 38, 20 }, { 38, 24 }, { 38, 24 } } }));
    EXPECT_EQ(stripTabOutline(tab, 3), (P { { { 40, 20 }, { 40, 24 }, { 11, 24 }, { 11, 24 }, { 11, 20 }, { 11, 20 } } }));
    EXPECT_EQ(stripTabOutline(tab, 4), (P { { { 39, 25 }, { 10, 25 }, { 10, 21 }, { 10, 21 }, { 39, 21 }, { 39, 21 } } }));
    EXPECT_EQ(stripTabOutline(tab, 0), P {});
}

TEST(DockGeometry, AutoHideSashClamp)
{
    EXPECT_EQ(clampAutoHideSash(50, 0, 600), 106) << "50 below the top stops at 106";
    EXPECT_EQ(clampAutoHideSash(300, 0, 600), 300);
    EXPECT_EQ(clampAutoHideSash(590, 0, 600), 493);
    EXPECT_EQ(clampAutoHideSash(10, 100, 150), 143) << "the upper limit is applied last";
}
