// Drawing arithmetic of captions, tab strips and auto-hide pop-outs.
#include "trelliq/dock/dock_geometry.h"

#include <gtest/gtest.h>

namespace {

// 7 pixels per character, the ellipsis too
int sevenEach(const vork::String& s)
{
    // Every character has the same width, so the expected texts follow from counting: "Prop" with
    // the ellipsis is five characters, 35 pixels, whatever fonts the machine has.
    return static_cast<int>(s.length()) * 7;
}

} // namespace

// The rectangles come rightmost button first. At 100 % in a width of 200, the first starts at 200
// - 3 - 16 = 181 and the next at 181 - 2 - 16 = 163, both centred in the height: (20 - 16) / 2 =
// 2. At 150 % the 16 pixels become 24 and the gap between the buttons 3.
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
        // A caption too narrow for its buttons still gets both at full size. With a width of 20
        // the second lands at 1 - 18 = -17, and that negative x is what the title arithmetic has
        // to cope with.
        EXPECT_EQ(captionButtonRects(0, c.width, c.height, c.scale, 2), c.rects);
    }
}

// The title starts at x = 2, or behind the icon at 2 + 16 + 2 = 20, and may run up to the leftmost
// button. A title that is too long loses characters until it fits with an ellipsis, but one
// character stays even when that overruns: 3 pixels of room still give "P" and the ellipsis, 14
// pixels. Only when no room is left, as with 20 - 20 = 0, is nothing drawn.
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
        { "two characters shortened to one", L"Ab", 0, 2 + 10, true, 2, L"A\u2026" },
        { "one character is never shortened", L"W", 0, 2 + 3, true, 2, L"W" },
        { "no room after the icon", L"Gauges", 16, 20, false, 20, L"" },
        { "buttons past the left edge", L"Gauges", 0, -17, false, 2, L"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CaptionTitle t = captionTitle(c.title, c.iconWidth, c.leftmostButton, sevenEach);
        EXPECT_EQ(t.drawn, c.drawn);
        // x is filled in even when the title is not drawn, so the cases without room expect 20 and
        // 2 here together with an empty text.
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
    // Each shown tab starts on the last column of the shown tab before it: 0 + 40 - 1 = 39, then
    // 39 + 30 - 1 = 68. The fourth asks for 50 but gets 100 - 68 = 32, and the last starts at 68 +
    // 32 - 1 = 99 with the one pixel left. The skipped tab takes no room but keeps an empty entry,
    // so the result can be indexed like the requests.
    EXPECT_EQ(tabStripRects(0, 0, 100, 25, tabs), want);
}

// The 4 passed in the call is the sash, added to the stored size before the comparison with 100.
// 250 + 4 = 254 gives 255, and 96 + 4 = 100 gives 101, while 95 + 4 = 99 is raised to 100; so the
// result steps from 100 to 101 at that point. The cap of the dock length less one also holds: 255
// becomes 149 in a length of 150.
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
        { "exactly 100 with the sash, one more", 96, 800, false, 0, 101 },
        { "just below 100 with the sash", 95, 800, false, 0, 100 },
        { "at most the area less one", 250, 150, false, 0, 149 },
        { "animating step 1", 250, 800, true, 1, 255 },
        { "animating step 0", 250, 800, true, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The step counts only while animating: the cases that do not animate pass step 0 and
        // still expect the full extent, whereas step 0 of an animation gives 0.
        EXPECT_EQ(autoHideExtent(c.autohide, 4, c.dockLength, c.animating, c.step), c.extent);
    }
}

TEST(DockGeometry, StripTabOutline)
{
    // R and B are the last pixels inside the tab, 10 + 30 - 1 and 20 + 5 - 1. Each side moves the
    // outline one pixel off the tab: side 1 up (y from 19 to 23), side 2 left (x from 9 to 38),
    // side 3 right (x from 11 to 40), side 4 down (y from 21 to 25).
    const DockRect tab { 10, 20, 30, 5 }; // R = 39, B = 24
    using P = std::array<DockPoint, 6>;
    EXPECT_EQ(stripTabOutline(tab, 1), (P { { { 10, 19 }, { 39, 19 }, { 39, 23 }, { 39, 23 }, { 10, 23 }, { 10, 23 } } }));
    EXPECT_EQ(stripTabOutline(tab, 2), (P { { { 9, 24 }, { 9, 20 }, { 38, 20 }, { 38, 20 }, { 38, 24 }, { 38, 24 } } }));
    EXPECT_EQ(stripTabOutline(tab, 3), (P { { { 40, 20 }, { 40, 24 }, { 11, 24 }, { 11, 24 }, { 11, 20 }, { 11, 20 } } }));
    EXPECT_EQ(stripTabOutline(tab, 4), (P { { { 39, 25 }, { 10, 25 }, { 10, 21 }, { 10, 21 }, { 39, 21 }, { 39, 21 } } }));
    // A side outside 1 to 4 gives six points at the origin.
    EXPECT_EQ(stripTabOutline(tab, 0), P {});
}

// The arguments are position, start and length of the area. The sash may stand from start + 106 to
// start + length - 107, so a length of 600 from 0 allows 106 to 493.
TEST(DockGeometry, AutoHideSashClamp)
{
    EXPECT_EQ(clampAutoHideSash(50, 0, 600), 106) << "50 below the top stops at 106";
    EXPECT_EQ(clampAutoHideSash(300, 0, 600), 300);
    EXPECT_EQ(clampAutoHideSash(590, 0, 600), 493);
    // The area is too short for both limits: 10 is first raised to 100 + 106 = 206, then lowered
    // to 100 + 150 - 107 = 143.
    EXPECT_EQ(clampAutoHideSash(10, 100, 150), 143) << "the upper limit is applied last";
}

// The frame is 100 x 60 with zones 10 pixels deep: top is y 0 to 9, bottom starts at y = 50, right
// at x = 90. Corners combine two flags, so the zone is a bit mask. Outside the frame an edge no
// longer combines with its neighbour: x = 100, y = 5 is right alone, not top and right.
TEST(DockGeometry, ResizeZones)
{
    const DockRect grip { 11, 0, 10, 10 };
    struct Case
    {
        const char* name;
        int x, y;
        DockRect grip;
        int zone;
    };
    const Case cases[] = {
        { "middle", 50, 30, {}, ResizeNone },
        { "top edge", 50, 9, {}, ResizeTop },
        { "just below the top edge", 50, 10, {}, ResizeNone },
        { "bottom edge", 50, 50, {}, ResizeBottom },
        { "left edge", 0, 30, {}, ResizeLeft },
        { "right edge", 90, 30, {}, ResizeRight },
        { "top-left corner", 3, 3, {}, ResizeTop | ResizeLeft },
        { "the top-left pixel", 0, 0, {}, ResizeTop | ResizeLeft },
        { "bottom-right corner", 95, 55, {}, ResizeBottom | ResizeRight },
        { "the grip wins over the top edge", 15, 5, grip, ResizeGrip },
        { "beside the grip", 25, 5, grip, ResizeTop },
        // a drag may end outside the frame
        { "right of the frame beside the top edge", 100, 5, {}, ResizeRight },
        { "below the frame beside the left edge", 5, 60, {}, ResizeBottom },
        { "left of the frame beside the top edge", -1, 5, {}, ResizeNone },
        { "above the frame beside the left edge", 5, -1, {}, ResizeNone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty grip must not catch any point. It sits at (0, 0) with no size, which is why the
        // top-left pixel has a case of its own.
        EXPECT_EQ(resizeZoneAt(c.x, c.y, 100, 60, c.grip), c.zone);
    }
}

// An edge pushed past its opposite stops at a size of 1, and the opposite edge holds. The left
// edge moved by 90 would leave 40 - 90 pixels, so the width becomes 1 and x becomes 140 - 1 = 139.
// Movement across the dragged edge is ignored, such as the dy of 7 with the right edge.
TEST(DockGeometry, ResizeSteps)
{
    const DockRect r { 100, 50, 40, 30 };
    struct Case
    {
        const char* name;
        int zone;
        int dx, dy;
        DockRect after;
    };
    const Case cases[] = {
        { "left edge in: the right edge stays", ResizeLeft, 10, 0, { 110, 50, 30, 30 } },
        { "left edge past the right one: 1 pixel, right edge fixed", ResizeLeft, 90, 0, { 139, 50, 1, 30 } },
        { "right edge out", ResizeRight, 15, 7, { 100, 50, 55, 30 } },
        { "right edge past the left one", ResizeRight, -60, 0, { 100, 50, 1, 30 } },
        { "top-left corner", ResizeTop | ResizeLeft, -5, -6, { 95, 44, 45, 36 } },
        { "bottom edge up past the top", ResizeBottom, 0, -40, { 100, 50, 40, 1 } },
        { "the grip moves the whole", ResizeGrip, 7, -3, { 107, 47, 40, 30 } },
        { "no zone changes nothing", ResizeNone, 7, -3, r },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resizeStep(r, c.dx, c.dy, c.zone), c.after);
    }
}

// This is the way back from resizeStep: from the rectangles before and after, it tells how far the
// dragged edge really went. For right and bottom that is the growth of the size, for the grip the
// change of position.
TEST(DockGeometry, AppliedResizeFollowsTheTargetsLimits)
{
    const DockRect before { 100, 50, 40, 30 };
    // a target that never gets narrower than 35: the left edge moved 5, not 10
    EXPECT_EQ(appliedResize(before, { 105, 50, 35, 30 }, ResizeLeft), (DockPoint { 5, 0 }));
    // Only the width grew, 40 to 44; the height stayed at 30, so the bottom part of the zone
    // yields 0.
    EXPECT_EQ(appliedResize(before, { 100, 50, 44, 30 }, ResizeRight | ResizeBottom), (DockPoint { 4, 0 }));
    EXPECT_EQ(appliedResize(before, { 110, 40, 40, 30 }, ResizeGrip), (DockPoint { 10, -10 }));
    EXPECT_EQ(appliedResize(before, { 1, 2, 3, 4 }, ResizeNone), (DockPoint { 0, 0 }));
}

// The inner rectangle is the outer one less the margin on each side, 100 - 2 * 10 = 80 when wide.
// A wide frame under 20 leaves a 1-pixel target, and the zone decides where it lies. Dragging the
// left edge of { 50, 5, 1, 40 } keeps the target's right edge at 51 - 10 = 41, so x is 40; with
// the other zones x is the outer x + 10.
TEST(DockGeometry, HandleFrameMargins)
{
    struct Case
    {
        const char* name;
        bool wide;
        int zone;
        DockRect outer, inner;
    };
    const Case cases[] = {
        { "wide", true, 0, { 0, 0, 100, 50 }, { 10, 10, 80, 30 } },
        { "wide, exactly 20", true, 0, { 5, 5, 20, 20 }, { 15, 15, 0, 0 } },
        { "wide, narrower than 20: 1 pixel", true, ResizeRight, { 5, 5, 15, 19 }, { 15, 15, 1, 1 } },
        // the frame's right edge is 10 past the target's: the 1-pixel target keeps its right edge
        { "wide, left edge dragged under 20: the right edge stays", true, ResizeLeft, { 50, 5, 1, 40 }, { 40, 15, 1, 20 } },
        { "wide, top edge dragged under 20", true, ResizeTop, { 5, 60, 40, 5 }, { 15, 54, 20, 1 } },
        { "wide, the grip moves both edges", true, ResizeGrip, { 5, 5, 15, 19 }, { 15, 15, 1, 1 } },
        { "narrow", false, 0, { 0, 0, 100, 50 }, { 6, 6, 88, 38 } },
        { "narrow, 22 or less keeps that side whole", false, 0, { 0, 0, 22, 50 }, { 0, 6, 22, 38 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resizeHandleInner(c.outer, c.wide, c.zone), c.inner);
    }
    EXPECT_EQ(resizeHandleMargin(true), 10);
    EXPECT_EQ(resizeHandleMargin(false), 6);
}

TEST(DockGeometry, HandleShape)
{
    // eight handles, and the grip as a ninth; each is a 10 x 10 square without its corner pixels
    const std::vector<DockPoint> corners = resizeHandleCorners(100, 60, true);
    ASSERT_EQ(corners.size(), 9u);
    // The middle handle of the top edge starts at (100 - 10) / 2 = 45, and the one on the right
    // edge at y = (60 - 10) / 2 = 25. The grip follows the top-left handle after one free column,
    // at x = 11.
    EXPECT_EQ(corners[1], (DockPoint { 45, 0 }));
    EXPECT_EQ(corners[4], (DockPoint { 90, 25 }));
    EXPECT_EQ(corners[7], (DockPoint { 90, 50 }));
    EXPECT_EQ(corners[8], (DockPoint { 11, 0 }));
    const std::vector<DockRect> wide = resizeHandleShape(100, 60, true, false);
    // Two overlapping rectangles make one square without its corners, so the eight handles give 16
    // entries. The grip adds none here, as the last argument is false.
    ASSERT_EQ(wide.size(), 16u);
    EXPECT_EQ(wide[0], (DockRect { 1, 0, 8, 10 }));
    EXPECT_EQ(wide[1], (DockRect { 0, 1, 10, 8 }));
    const std::vector<DockRect> narrow = resizeHandleShape(100, 60, false, false);
    ASSERT_EQ(narrow.size(), 20u) << "the narrow frame adds its four bars first";
    EXPECT_EQ(narrow[0], (DockRect { 4, 4, 90, 3 }));
    EXPECT_EQ(narrow[1], (DockRect { 94, 4, 3, 50 }));
}

// Left, right, top, bottom is the fixed order of the result, followed by centre and insert;
// positions that are not accepted are left out.
TEST(DockGeometry, DockSitePlaces)
{
    // The right site is narrower than the rest, which shows that the outer sites use their own
    // size: its x is 500 - 5 - 30 = 465, not 463.
    const auto size = [](int position) { return position == DockRight ? DockSize { 30, 32 } : DockSize { 32, 32 }; };
    const DockRect area { 100, 200, 400, 300 };
    const std::vector<DockSitePlace> outer = outerDockSites(area, 32, 32, 5, size);
    const std::vector<DockSitePlace> expectedOuter = { { DockLeft, { 105, 334 } }, { DockRight, { 465, 334 } },
        { DockTop, { 284, 205 } }, { DockBottom, { 284, 463 } } };
    EXPECT_EQ(outer, expectedOuter);

    struct Case
    {
        const char* name;
        std::vector<int> accepted;
        std::vector<DockSitePlace> sites;
    };
    // centre corner: (100 + 200 - 16, 200 + 150 - 16) = (284, 334)
    const Case cases[] = {
        { "a document: sides only", { 1, 2, 3, 4 },
            { { DockLeft, { 247, 334 } }, { DockRight, { 321, 334 } }, { DockTop, { 284, 297 } }, { DockBottom, { 284, 371 } } } },
        { "every position: insert goes diagonal", { 1, 2, 3, 4, 5, 6 },
            { { DockLeft, { 247, 334 } }, { DockRight, { 321, 334 } }, { DockTop, { 284, 297 } }, { DockBottom, { 284, 371 } },
                { DockCentre, { 284, 334 } }, { DockInsert, { 321, 371 } } } },
        { "insert without a bottom site goes below", { 5, 6 }, { { DockCentre, { 284, 334 } }, { DockInsert, { 284, 371 } } } },
        { "nothing accepted", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto accepts = [&c](int position) {
            return std::find(c.accepted.begin(), c.accepted.end(), position) != c.accepted.end();
        };
        // The sides stand one site and one gap from the centre corner: 284 - 32 - 5 = 247 and 284
        // + 32 + 5 = 321. They keep these places even when the centre itself is not accepted.
        // Insert takes the place below the centre, (284, 371), unless the bottom site is there;
        // then it moves right to (321, 371).
        EXPECT_EQ(componentDockSites(area, 32, 32, 5, size, accepts), c.sites);
    }
}
