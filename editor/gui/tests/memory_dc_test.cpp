// The off-screen buffer: drawing in the target's coordinates, copied back to the same place, and the
// fallback when no bitmap can be made.
#include "editor/gui/memory_dc.h"

#include <gtest/gtest.h>

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

namespace {

// Draws through the off-screen buffer onto a bitmap and reads single pixels back to see where the
// drawing landed. A hook makes bitmap creation fail a chosen number of times, which leads the
// buffer to a smaller area or to giving up.
wxColour pixel(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST(MemoryDC, DrawsInTargetCoordinatesAndCopiesBackToTheSamePlace)
{
    wxBitmap target(120, 90, 24);
    wxMemoryDC targetDc(target);
    targetDc.SetBackground(*wxWHITE_BRUSH);
    targetDc.Clear();

    const wxRect area(30, 20, 60, 50);
    {
        editor::VMemoryDC buffer;
        ASSERT_TRUE(buffer.CreateForRect(targetDc, area));
        EXPECT_EQ(buffer.GetRect(), area);
        buffer.SetBackgroundColor(wxColour(0, 0, 255));
        buffer.FillBackground();
        buffer.SetBrush(*wxRED_BRUSH);
        // Without an outline the rectangle fills exactly columns 40 to 49 and rows 30 to 39.
        buffer.SetPen(*wxTRANSPARENT_PEN);
        buffer.DrawRectangle(40, 30, 10, 10); // target coordinates
        buffer.CopyTo(&targetDc, area);
    }
    // The bitmap is released from its device context before its pixels are read.
    targetDc.SelectObject(wxNullBitmap);
    EXPECT_EQ(pixel(target, 45, 35), *wxRED);
    EXPECT_EQ(pixel(target, 31, 21), wxColour(0, 0, 255));
    // The last pixel inside the area: 30 + 60 - 1 and 20 + 50 - 1.
    EXPECT_EQ(pixel(target, 89, 69), wxColour(0, 0, 255));
    EXPECT_EQ(pixel(target, 29, 19), *wxWHITE); // outside the area
    EXPECT_EQ(pixel(target, 91, 71), *wxWHITE);
}

TEST(MemoryDC, FailedBitmapsHalveTheAreaAndNinetyNineFailuresGiveFalse)
{
    wxBitmap target(64, 64, 24);
    wxMemoryDC targetDc(target);

    int failures = 0;
    // Counts down on each attempt: with failures at 2, two attempts fail and the third succeeds.
    editor::VMemoryDC::SetBitmapFailureHook([&](int, int) { return failures-- > 0; });
    // Each failure halves the size around the same centre: 400 by 200 at (10, 5) becomes 200 by
    // 100 at (110, 55), then 100 by 50 at (160, 80).
    const struct
    {
        int fail;
        bool created;
        wxRect rect;
    } cases[] = {
        { 1, true, wxRect(110, 55, 200, 100) },
        { 2, true, wxRect(160, 80, 100, 50) },
        { 99, false, wxRect() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fail);
        failures = c.fail;
        editor::VMemoryDC buffer;
        EXPECT_EQ(buffer.CreateForRect(targetDc, wxRect(10, 5, 400, 200)), c.created);
        // Holds after a failed creation too, so only the return value of CreateForRect tells
        // whether there is a bitmap.
        EXPECT_TRUE(buffer.IsBufferCreated());
        if (c.created) {
            EXPECT_EQ(buffer.GetRect(), c.rect);
        }
        buffer.FillBackground(); // nothing without a bitmap
    }
    // The hook refers to a local variable and must be gone before the test returns.
    editor::VMemoryDC::SetBitmapFailureHook(nullptr);
}

// An area without width or height gets no bitmap however often it is tried.
TEST(MemoryDC, AnAreaWithoutWidthOrHeightGivesFalse)
{
    wxBitmap target(64, 64, 24);
    wxMemoryDC targetDc(target);
    for (const wxRect& area : { wxRect(10, 5, 0, 40), wxRect(10, 5, -8, 40), wxRect(10, 5, 40, 0), wxRect(10, 5, 40, -8) }) {
        SCOPED_TRACE(std::to_string(area.width) + "x" + std::to_string(area.height));
        editor::VMemoryDC buffer;
        EXPECT_FALSE(buffer.CreateForRect(targetDc, area));
        EXPECT_TRUE(buffer.IsBufferCreated());
        buffer.FillBackground();
    }
}

} // namespace
