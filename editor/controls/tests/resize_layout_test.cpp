// Layout arithmetic of resizable windows and their placement in the registry profile.
#include "editor/controls/resize_layout.h"

#include "editor/shell/settings.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using editor::SgbRect;

TEST(ResizeLayout, SplitShareRoundsTwoThirdsAwayFromZero)
{
    const struct
    {
        int dy;
        int share;
    } cases[] = { { 1, 1 }, { 2, 1 }, { 3, 2 }, { -1, -1 }, { -2, -1 }, { 0, 0 }, { 30, 20 }, { -30, -20 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dy);
        EXPECT_EQ(editor::SplitShare(c.dy), c.share);
    }
}

TEST(ResizeLayout, EachFlagCombinationFollowsItsRule)
{
    const SgbRect start { 10, 100, 50, 150 };
    const int dx = 20;
    const int dy = 30;
    const int split = 200;
    const struct
    {
        const char* name;
        unsigned flags;
        SgbRect expected;
    } cases[] = {
        { "none", 0x40, { 10, 100, 50, 150 } },
        { "move x", editor::kMoveX, { 30, 100, 70, 150 } },
        { "move y", editor::kMoveY, { 10, 130, 50, 180 } },
        { "buttons", editor::kMoveX | editor::kMoveY, { 30, 130, 70, 180 } },
        { "size x", editor::kSizeX, { 10, 100, 70, 150 } },
        { "size x beats move x", editor::kSizeX | editor::kMoveX, { 10, 100, 70, 150 } },
        { "fill", editor::kSizeX | editor::kSizeY, { 10, 100, 70, 180 } },
        { "size y beats split a", editor::kSizeY | editor::kSplitA, { 10, 100, 50, 180 } },
        { "upper pane to split", editor::kSizeX | editor::kSplitA, { 10, 100, 70, 200 } },
        { "lower pane below split", editor::kSplitB | editor::kMoveY | editor::kMoveX, { 30, 205, 70, 180 } },
        { "lower pane share", editor::kSplitA | editor::kMoveY, { 10, 120, 50, 180 } },
        { "upper pane share", editor::kSplitB, { 10, 100, 50, 170 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor::LayoutControlRect(start, c.flags, dx, dy, split), c.expected);
    }
}

TEST(ResizeLayout, FirstSizeMovesNothingAndLaterOnesMoveRegisteredControls)
{
    editor::VResizeLayout layout;
    layout.AddControl(1, editor::kMoveY);
    layout.AddControl(2, 0); // registers nothing
    layout.AddControl(3, editor::kSizeY);
    layout.AddControl(4, editor::kSizeX); // no such child
    ASSERT_EQ(layout.Controls().size(), 3u);
    EXPECT_EQ(layout.Controls()[0], 1u | (editor::kMoveY << 16));

    std::map<int, SgbRect> children { { 1, { 5, 200, 80, 223 } }, { 3, { 5, 5, 200, 190 } } };
    const auto childRect = [&children](int id, SgbRect& rect) {
        const auto it = children.find(id);
        if (it == children.end())
            return false;
        rect = it->second;
        return true;
    };
    EXPECT_TRUE(layout.Layout(300, 250, childRect).empty());
    EXPECT_EQ(layout.LastHeight(), 250);

    const auto moves = layout.Layout(300, 280, childRect);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].id, 1);
    EXPECT_EQ(moves[0].rect, (SgbRect { 5, 230, 80, 253 }));
    EXPECT_EQ(moves[1].id, 3);
    EXPECT_EQ(moves[1].rect, (SgbRect { 5, 5, 200, 220 }));

    layout.ForgetSize();
    EXPECT_TRUE(layout.Layout(400, 400, childRect).empty());
}

TEST(ResizeLayout, GrowingWiderAndShorterMovesByBothDifferences)
{
    editor::VResizeLayout layout;
    layout.AddControl(7, editor::kMoveX | editor::kSizeY);
    const auto childRect = [](int, SgbRect& rect) {
        rect = SgbRect { 10, 20, 60, 200 };
        return true;
    };
    layout.Layout(300, 250, childRect);
    const auto moves = layout.Layout(325, 240, childRect);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].rect, (SgbRect { 35, 20, 85, 190 }));
    EXPECT_EQ(layout.LastHeight(), 240);
}

TEST(ResizeLayout, RelayoutAppliesOnlyTheSplitRules)
{
    editor::VResizeLayout layout;
    layout.AddControl(1, editor::kSizeX | editor::kSplitA);
    layout.AddControl(2, editor::kMoveY);
    std::map<int, SgbRect> children { { 1, { 0, 0, 100, 90 } }, { 2, { 0, 300, 100, 320 } } };
    const auto childRect = [&children](int id, SgbRect& rect) {
        rect = children.at(id);
        return true;
    };
    layout.Layout(100, 400, childRect);
    layout.SetSplitPos(120);
    const auto moves = layout.Relayout(childRect);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].rect, (SgbRect { 0, 0, 100, 120 }));
    EXPECT_EQ(moves[1].rect, children[2]);
}

TEST(ResizeLayout, PlacementSectionIsTheIdInLowerCaseHex)
{
    EXPECT_EQ(editor::PlacementSection(246), "Dialogs\\f6");
    EXPECT_EQ(editor::PlacementSection(0), "Dialogs\\0");
    EXPECT_EQ(editor::PlacementSection(0xABC), "Dialogs\\abc");
}

editor::SgbScreen oneScreen()
{
    editor::SgbScreen screen;
    editor::SgbMonitor monitor;
    monitor.area = { 0, 0, 1280, 1024 };
    monitor.workArea = { 0, 0, 1280, 1000 };
    screen.monitors.push_back(monitor);
    return screen;
}

TEST(ResizeLayout, StoredPlacementRestoresPositionSizeOrNothing)
{
    using Kind = editor::VRestoredPlacement::Kind;
    const struct
    {
        const char* name;
        int x, y, cx, cy;
        Kind kind;
        SgbRect rect;
    } cases[] = {
        { "moved and sized", 100, 80, 400, 300, Kind::MoveAndSize, { 100, 80, 500, 380 } },
        { "x 0 keeps position", 0, 80, 400, 300, Kind::SizeOnly, { 0, 80, 400, 380 } },
        { "y 0 keeps position", 100, 0, 400, 300, Kind::SizeOnly, { 100, 0, 500, 300 } },
        { "cx 0 restores nothing", 100, 80, 0, 300, Kind::Nothing, { 100, 80, 100, 380 } },
        { "cy 0 restores nothing", 100, 80, 400, 0, Kind::Nothing, { 100, 80, 500, 80 } },
        { "off to the right", 5000, 80, 400, 300, Kind::MoveAndSize, { 640, 80, 1040, 380 } },
        { "below the screen", 100, 3000, 400, 300, Kind::MoveAndSize, { 100, 500, 500, 800 } },
        { "too large", 100, 80, 3000, 300, Kind::MoveAndSize, { 100, 80, 1380, 380 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const editor::VRestoredPlacement placement = editor::FitStoredPlacement(c.x, c.y, c.cx, c.cy, oneScreen());
        EXPECT_EQ(placement.kind, c.kind);
        if (c.kind != Kind::Nothing) {
            EXPECT_EQ(placement.rect, c.rect);
        }
    }
}

TEST(ResizeLayout, PlacementGoesToTheDialogsSectionOfTheProfile)
{
    editor::StorePlacement(246, SgbRect { 120, 90, 520, 390 });
    EXPECT_EQ(editor::GetAppProfileInt("Dialogs\\f6", "X", -1), 120);
    EXPECT_EQ(editor::GetAppProfileInt("Dialogs\\f6", "Y", -1), 90);
    EXPECT_EQ(editor::GetAppProfileInt("Dialogs\\f6", "CX", -1), 400);
    EXPECT_EQ(editor::GetAppProfileInt("Dialogs\\f6", "CY", -1), 300);
    const editor::VRestoredPlacement placement = editor::LoadPlacement(246, oneScreen());
    EXPECT_EQ(placement.kind, editor::VRestoredPlacement::MoveAndSize);
    EXPECT_EQ(placement.rect, (SgbRect { 120, 90, 520, 390 }));
    EXPECT_EQ(editor::LoadPlacement(0x7777, oneScreen()).kind, editor::VRestoredPlacement::Nothing);
}

} // namespace
