#include "editor/profile/window_placement.h"

#include "editor/shell/settings.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

SgbScreen oneMonitor()
{
    SgbScreen screen;
    screen.monitors.push_back({ { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1040 } });
    return screen;
}

// A monitor whose work area is smaller than the minimum window size.
SgbScreen smallMonitor()
{
    SgbScreen screen;
    screen.monitors.push_back({ { 0, 0, 160, 140 }, { 0, 0, 150, 120 } });
    return screen;
}

SgbScreen twoMonitors()
{
    SgbScreen screen = oneMonitor();
    screen.monitors.push_back({ { 1920, 0, 3840, 1080 }, { 1920, 0, 3840, 1050 } });
    return screen;
}

// Two monitors with a gap between them, the middle of the gap as far from either.
SgbScreen monitorsWithAGap()
{
    SgbScreen screen;
    screen.monitors.push_back({ { 0, 0, 1000, 1000 }, { 0, 0, 1000, 1000 } });
    screen.monitors.push_back({ { 2001, 0, 3001, 1000 }, { 2001, 0, 3001, 1000 } });
    return screen;
}

TEST(FitRectToWorkArea, KeepsRectanglesOnTheWorkArea)
{
    struct Case
    {
        const char* name;
        SgbScreen screen;
        SgbRect rect;
        bool minimum;
        bool shrink;
        SgbRect expected;
    };
    const Case cases[] = {
        { "inside stays", oneMonitor(), { 100, 100, 500, 400 }, false, false, { 100, 100, 500, 400 } },
        { "above the top moves down", oneMonitor(), { 100, -50, 500, 250 }, false, false,
            { 100, 0, 500, 300 } },
        { "left beyond right minus 10 goes to half the right", oneMonitor(), { 1911, 100, 2311, 400 }, false,
            false, { 960, 100, 1360, 400 } },
        { "left at right minus 10 stays", oneMonitor(), { 1910, 100, 2310, 400 }, false, false,
            { 1910, 100, 2310, 400 } },
        { "right before left plus 10 ends at half the right", oneMonitor(), { -500, 100, 9, 400 }, false,
            false, { 451, 100, 960, 400 } },
        { "top below bottom minus 10 goes to half the bottom", oneMonitor(), { 100, 1031, 500, 1231 }, false,
            false, { 100, 520, 500, 720 } },
        { "top at bottom minus 10 stays", oneMonitor(), { 100, 1030, 500, 1230 }, false, false,
            { 100, 1030, 500, 1230 } },
        { "right at left plus 10 stays", oneMonitor(), { -500, 100, 10, 400 }, false, false,
            { -500, 100, 10, 400 } },
        { "top at the work area's top stays", twoMonitors(), { 1950, 0, 2350, 300 }, false, false,
            { 1950, 0, 2350, 300 } },
        { "second monitor's bottom edge", twoMonitors(), { 2000, 1041, 2400, 1241 }, false, false,
            { 2000, 525, 2400, 725 } },
        { "second monitor's bottom edge minus 10 stays", twoMonitors(), { 2000, 1040, 2400, 1240 }, false,
            false, { 2000, 1040, 2400, 1240 } },
        { "minimum size", oneMonitor(), { 100, 100, 250, 220 }, true, false, { 100, 100, 300, 300 } },
        { "no minimum without the flag", oneMonitor(), { 100, 100, 250, 220 }, false, false,
            { 100, 100, 250, 220 } },
        { "wider than the work area shrinks", oneMonitor(), { 10, 10, 2510, 500 }, false, true,
            { 10, 10, 1930, 500 } },
        { "taller than the work area shrinks", oneMonitor(), { 10, 10, 500, 1200 }, false, true,
            { 10, 10, 500, 1050 } },
        { "no shrinking without the flag", oneMonitor(), { 10, 10, 2510, 500 }, false, false,
            { 10, 10, 2510, 500 } },
        { "as large as a small work area keeps the minimum size", smallMonitor(), { 0, 0, 150, 120 }, true, true,
            { 0, 0, 200, 200 } },
        { "larger than a small work area shrinks below the minimum", smallMonitor(), { 0, 0, 151, 121 }, true,
            true, { 0, 0, 150, 120 } },
        { "nearest monitor decides", twoMonitors(), { 2000, -20, 2400, 300 }, false, false,
            { 2000, 0, 2400, 320 } },
        { "second monitor's right edge", twoMonitors(), { 3835, 100, 4235, 400 }, false, false,
            { 1920, 100, 2320, 400 } },
        { "point beyond every monitor takes the nearest", twoMonitors(), { 5000, 100, 5400, 400 }, false,
            false, { 1920, 100, 2320, 400 } },
        { "as near to two monitors takes the first", monitorsWithAGap(), { 1500, 100, 1700, 300 }, false,
            false, { 500, 100, 700, 300 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SgbRect rect = c.rect;
        FitRectToWorkArea(rect, c.minimum, c.shrink, c.screen);
        EXPECT_EQ(rect, c.expected) << rect.left << "," << rect.top << "," << rect.right << ","
                                    << rect.bottom;
    }
    SgbRect rect { 10, 10, 2510, 500 };
    FitRectToWorkArea(rect, oneMonitor());
    EXPECT_EQ(rect, (SgbRect { 10, 10, 1930, 500 }));
}

class Placement : public ::testing::Test
{
protected:
    void TearDown() override
    {
        platform::registry::deleteTree(
            platform::registry::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++\\PlacementTest");
    }
    static constexpr const char* kSection = "PlacementTest";
};

TEST_F(Placement, NothingSavedChangesNothing)
{
    SgbCreateParams params { 1, 2, 3, 4, 0x10 };
    int showCmd = 99;
    EXPECT_FALSE(ApplyWindowPlacement(kSection, params, oneMonitor(), &showCmd));
    EXPECT_EQ(params.x, 1);
    EXPECT_EQ(params.cy, 4);
    EXPECT_EQ(params.style, 0x10u);
    EXPECT_EQ(showCmd, 99);
}

TEST_F(Placement, SavedPlacementComesBack)
{
    struct Case
    {
        const char* name;
        SgbWindowPlacement saved;
        bool setShowCmd;
        SgbCreateParams expected;
    };
    const Case cases[] = {
        { "normal", { 0, 1, { 100, 50, 900, 650 } }, true, { 100, 50, 800, 600, 0 } },
        { "maximised", { 2, 3, { 100, 50, 900, 650 } }, true, { 100, 50, 800, 600, kStyleMaximize } },
        { "minimised, show command not taken", { 0, 2, { 100, 50, 900, 650 } }, false,
            { 100, 50, 800, 600, kStyleMinimize } },
        { "left beyond the work area", { 0, 1, { 1915, 50, 2315, 650 } }, true, { 960, 50, 400, 600, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveWindowPlacement(c.saved, kSection, false);
        SgbCreateParams params;
        int showCmd = -7;
        ASSERT_TRUE(ApplyWindowPlacement(kSection, params, oneMonitor(), c.setShowCmd ? &showCmd : nullptr));
        EXPECT_EQ(params.x, c.expected.x);
        EXPECT_EQ(params.y, c.expected.y);
        EXPECT_EQ(params.cx, c.expected.cx);
        EXPECT_EQ(params.cy, c.expected.cy);
        EXPECT_EQ(params.style, c.expected.style);
        EXPECT_EQ(showCmd, c.setShowCmd ? c.saved.showCmd : -7);
    }
}

TEST_F(Placement, PositionIsInWorkAreaCoordinatesAndKeepsAnIconOnScreen)
{
    SgbScreen screen;
    screen.monitors.push_back({ { 0, 0, 1280, 1024 }, { 0, 40, 1280, 1024 } });
    // The left edge is within the work area (not beyond its right minus 10) but the origin would hide
    // the window's icon; the top is fitted to the work area, then moved by the work area's origin.
    SaveWindowPlacement({ 0, 1, { 1260, 20, 1560, 300 } }, kSection, false);
    SgbCreateParams params;
    ASSERT_TRUE(ApplyWindowPlacement(kSection, params, screen, nullptr));
    EXPECT_EQ(params.x, 1280 - 32);
    EXPECT_EQ(params.y, 40 + 40);
    EXPECT_EQ(params.cx, 300);
    EXPECT_EQ(params.cy, 280);
}

TEST_F(Placement, FileNameOnTheCommandLineKeepsTheSavedPlacement)
{
    SaveWindowPlacement({ 0, 1, { 10, 20, 300, 400 } }, kSection, false);
    SaveWindowPlacement({ 0, 3, { 500, 500, 900, 900 } }, kSection, true);
    EXPECT_EQ(GetAppProfileInt(kSection, "ShowCmd", -1), 1);
    EXPECT_EQ(GetAppProfileInt(kSection, "Left", -1), 10);
    EXPECT_EQ(GetAppProfileInt(kSection, "Top", -1), 20);
    EXPECT_EQ(GetAppProfileInt(kSection, "Right", -1), 300);
    EXPECT_EQ(GetAppProfileInt(kSection, "Bottom", -1), 400);
    EXPECT_EQ(GetAppProfileInt(kSection, "Flags", -1), 0);
}

TEST_F(Placement, OneValueMissingIsIgnored)
{
    const struct
    {
        const char* name;
        const wchar_t* value;
    } values[] = { { "Bottom", L"Bottom" }, { "ShowCmd", L"ShowCmd" }, { "Flags", L"Flags" },
        { "Top", L"Top" }, { "Left", L"Left" }, { "Right", L"Right" } };
    for (const auto& missing : values) {
        SCOPED_TRACE(missing.name);
        SaveWindowPlacement({ 0, 1, { 10, 20, 300, 400 } }, kSection, false);
        platform::registry::HKEY key {};
        ASSERT_EQ(platform::registry::openKey(platform::registry::HKEY_CURRENT_USER,
                      L"Software\\Korvid\\Sigbase++\\PlacementTest", platform::registry::KEY_ALL_ACCESS,
                      &key),
            platform::registry::ERROR_SUCCESS);
        platform::registry::deleteValue(key, missing.value);
        platform::registry::closeKey(key);
        SgbCreateParams params;
        EXPECT_FALSE(ApplyWindowPlacement(kSection, params, oneMonitor(), nullptr));
    }
}

// Without a stored placement the main window opens centred on the primary work area, cut to it less a
// tenth when the screen is small.
TEST(FirstWindowRect, FitsAndCentresOnThePrimaryWorkArea)
{
    SgbScreen small;
    small.monitors.push_back({ { 0, 0, 800, 600 }, { 0, 30, 800, 600 } });
    SgbScreen offset;
    offset.monitors.push_back({ { 0, 0, 1366, 768 }, { 60, 0, 1366, 768 } });
    SgbScreen noWidth;
    noWidth.monitors.push_back({ { 0, 0, 800, 600 }, { 100, 0, 100, 600 } });
    SgbScreen noHeight;
    noHeight.monitors.push_back({ { 0, 0, 800, 600 }, { 0, 50, 800, 50 } });
    struct Case
    {
        const char* name;
        SgbScreen screen;
        SgbRect expected;
    };
    const Case cases[] = {
        { "a large screen keeps the size", oneMonitor(), { 510, 200, 1410, 840 } },
        { "two monitors use the primary", twoMonitors(), { 510, 200, 1410, 840 } },
        { "a small screen cuts it", small, { 40, 58, 760, 571 } },
        { "the work area's own origin", offset, { 263, 64, 1163, 704 } },
        { "no monitors: the size alone", SgbScreen {}, { 0, 0, 900, 640 } },
        { "a work area without width: the size alone", noWidth, { 0, 0, 900, 640 } },
        { "a work area without height: the size alone", noHeight, { 0, 0, 900, 640 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstWindowRect(900, 640, c.screen), c.expected);
    }
}

} // namespace
} // namespace editor
