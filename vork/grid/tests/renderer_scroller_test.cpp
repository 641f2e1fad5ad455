// Renderer measurements and check-box placement; the auto-scroller's directions and intervals.
#include "vork/grid/auto_scroller.h"
#include "vork/grid/cell_renderer.h"
#include "vork/grid/tests/test_grid.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include <cmath>

namespace vork::gui::wx::testing {
namespace {

TEST(CellRenderers, PreferredSizes)
{
    GridFrame f;
    const int charHeight = f.grid->GetCharHeight();
    AbstractBitmapGridCellRenderer tall;
    tall.setMinimumHeight(charHeight + 20);
    EXPECT_EQ(tall.preferredHeight(*f.grid), charHeight + 20);
    AbstractBitmapGridCellRenderer plain;
    EXPECT_EQ(plain.preferredHeight(*f.grid), charHeight + 4);

    wxBitmap target(50, 20);
    wxMemoryDC dc(target);
    dc.SetFont(f.grid->GetFont());
    GridCellPaintContext c(f.grid, dc, wxRect(0, 0, 100, 20), 0, 0, 0);
    c.text = "abc";
    BasicGridCellRenderer basic;
    const int textWidth = basic.preferredWidth(c);
    EXPECT_EQ(textWidth, dc.GetTextExtent("abc").x + 2 * 5 + 2 * 2);
    struct Case
    {
        int bitmapWidth;
        int extra;
    };
    for (const Case& k : { Case { 20, 16 + 4 }, Case { 12, 16 } }) {
        SCOPED_TRACE(k.bitmapWidth);
        BitmapGridCellRenderer icons;
        icons.setIconColumnWidth(16);
        static int width;
        width = k.bitmapWidth;
        icons.bitmapOf = [](void*, GridCellPaintContext&, wxBitmap& b) { b = wxBitmap(width, 8); };
        EXPECT_EQ(icons.preferredWidth(c), textWidth + k.extra);
    }
}

TEST(CellRenderers, CheckBoxPlacement)
{
    GridFrame f;
    const wxSize box = checkBoxSize(f.grid);
    const wxRect cell(10, 20, 120, 30);
    const wxRect left = defaultCheckBoxRect(cell, CheckBoxQuery { 0, f.grid });
    EXPECT_EQ(left, wxRect(15, 20 + (30 - box.y) / 2, box.x, box.y));
    const wxRect centred = defaultCheckBoxRect(cell, CheckBoxQuery { 1, f.grid });
    EXPECT_EQ(centred, wxRect(10 + (120 - box.x) / 2, 20 + (30 - box.y) / 2, box.x, box.y));
}

TEST(AutoScroller, DirectionsAndIntervals)
{
    GridFrame f(wxSize(200, 200));
    f.settle();
    wxWindow* w = f.grid->viewport();
    const wxPoint origin = w->ClientToScreen(wxPoint(0, 0));
    const wxSize size = w->GetClientSize();
    ASSERT_GE(size.y, 40);
    std::vector<std::pair<int, int>> steps;
    AutoScroller scroller;
    scroller.setCallback(
        [&](const wxPoint&, int orientation, int direction) { steps.emplace_back(orientation, direction); });
    // exactly on the upper threshold: up, every 0.5 s; the first step comes at once
    scroller.update(w, wxPoint(origin.x + size.x / 2, origin.y + 20));
    EXPECT_EQ(scroller.directionY(), -1);
    EXPECT_EQ(scroller.directionX(), 0);
    EXPECT_DOUBLE_EQ(scroller.intervalY(), 0.5);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>> { { wxVERTICAL, -1 } }));
    // ten pixels past the lower threshold: down, e^-5 x 0.45 + 0.05 s
    scroller.update(w, wxPoint(origin.x + size.x / 2, origin.y + size.y - 1 - 20 + 10));
    EXPECT_EQ(scroller.directionY(), 1);
    EXPECT_NEAR(scroller.intervalY(), std::exp(-5.0) * 0.45 + 0.05, 1e-12);
    steps.clear();
    scroller.tickAt(AutoScroller::Clock::now() + std::chrono::milliseconds(60));
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>> { { wxVERTICAL, 1 } }));
    scroller.stop();
    EXPECT_FALSE(scroller.isActive());
    scroller.stop(); // harmless when stopped
}

TEST(AutoScroller, LowWindowsSplitAtTheMiddle)
{
    GridFrame f(wxSize(200, 30));
    f.settle();
    wxWindow* w = f.grid->viewport();
    const wxPoint origin = w->ClientToScreen(wxPoint(0, 0));
    const int h = w->GetClientSize().y;
    ASSERT_LT(h, 40);
    const int middle = origin.y + static_cast<int>((h - 1) * 0.5);
    AutoScroller scroller;
    scroller.update(w, wxPoint(origin.x + 50, middle));
    EXPECT_EQ(scroller.directionY(), -1);
    scroller.update(w, wxPoint(origin.x + 50, middle + 1));
    EXPECT_EQ(scroller.directionY(), 1);
    scroller.stop();
}

} // namespace
} // namespace vork::gui::wx::testing
