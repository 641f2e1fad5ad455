// Native pictures: written in place and drawn whole or in parts, pictures drawn as another DC would
// draw them, and drawing clipped to one rectangle.
#include "vork/gui/native_image.h"

#include "vork/gui/tests/gui_test_app.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;

/// A 40 x 30 picture: white, then what paint draws.
wxImage drawnOnWhite(const std::function<void(wxDC&)>& paint)
{
    wxBitmap bitmap(40, 30, 24);
    {
        // The DC sits in its own block so that the bitmap is deselected again before
        // ConvertToImage() reads it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        paint(dc);
    }
    return bitmap.ConvertToImage();
}

// Gives one pixel as decimal text such as "200,30,50", so a failed comparison prints both colours
// in readable form.
std::string rgb(const wxImage& image, int x, int y)
{
    return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + ","
        + std::to_string(image.GetBlue(x, y));
}

void paintAll(NativeImage& picture, std::uint32_t pixel)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.row(y)[x] = pixel;
    // Pixels are written straight into the rows, so the picture is told afterwards. The tests make
    // this call after each batch of writes and before they draw.
    picture.changed();
}

TEST(NativeImage, DrawsItsPixelsUnconvertedWholeOrInParts)
{
    NativeImage picture;
    // A zero or negative side makes create() fail and leaves the picture not ok. The same object
    // is then created with a real size, so a failed call does not spoil it.
    for (const wxSize& empty : { wxSize(0, 5), wxSize(5, 0), wxSize(-1, 3) }) {
        EXPECT_FALSE(picture.create(empty.x, empty.y, false)) << "an empty size";
        EXPECT_FALSE(picture.isOk());
    }
    ASSERT_TRUE(picture.create(8, 6, false));
    EXPECT_EQ(picture.width(), 8);
    EXPECT_EQ(picture.height(), 6);
    // The pixel holds alpha, red, green and blue from the top byte down: 0xFFC81E32 has C8 = 200,
    // 1E = 30 and 32 = 50, which is the "200,30,50" expected below.
    paintAll(picture, 0xFFC81E32u);
    picture.row(2)[3] = 0xFF010203u;
    picture.changed();
    // Drawn at 10,5 the 8 x 6 picture covers x 10 to 17 and y 5 to 10. The odd pixel at column 3
    // of row 2 therefore lands on 13,7, and 18,5 and 10,11 are the first pixels past the edges.
    const wxImage whole = drawnOnWhite([&](wxDC& dc) { EXPECT_TRUE(picture.draw(dc, 10, 5)); });
    EXPECT_EQ(rgb(whole, 10, 5), "200,30,50");
    EXPECT_EQ(rgb(whole, 17, 10), "200,30,50") << "its last pixel";
    EXPECT_EQ(rgb(whole, 13, 7), "1,2,3");
    EXPECT_EQ(rgb(whole, 18, 5), "255,255,255") << "right of it";
    EXPECT_EQ(rgb(whole, 10, 11), "255,255,255") << "below it";
    EXPECT_EQ(rgb(whole, 9, 5), "255,255,255");

    // Parts are given in the picture's own coordinates and keep their place when drawn. The second
    // one, column 7, appears at x = 10 + 7 = 17 for y 5 to 10.
    const wxRect parts[] = { { 0, 0, 8, 1 }, { 7, 0, 1, 6 } };
    const wxImage some = drawnOnWhite([&](wxDC& dc) { EXPECT_TRUE(picture.drawParts(dc, 10, 5, parts, 2)); });
    EXPECT_EQ(rgb(some, 12, 5), "200,30,50") << "the top row";
    EXPECT_EQ(rgb(some, 17, 9), "200,30,50") << "the right column";
    EXPECT_EQ(rgb(some, 13, 7), "255,255,255") << "not a part";
    EXPECT_EQ(rgb(some, 10, 6), "255,255,255");

    // only as many parts as counted, whatever follows them
    const wxRect three[] = { { 0, 0, 8, 1 }, { 7, 0, 1, 6 }, { 0, 5, 8, 1 } };
    const wxImage counted = drawnOnWhite([&](wxDC& dc) { EXPECT_TRUE(picture.drawParts(dc, 10, 5, three, 2)); });
    EXPECT_EQ(rgb(counted, 17, 9), "200,30,50");
    // The third rectangle is picture row 5, which would have painted y = 5 + 5 = 10 had it been
    // read.
    EXPECT_EQ(rgb(counted, 12, 10), "255,255,255") << "the uncounted bottom row";
    // A count of zero is a success that draws nothing, not a failure.
    const wxImage none = drawnOnWhite([&](wxDC& dc) { EXPECT_TRUE(picture.drawParts(dc, 10, 5, three, 0)); });
    EXPECT_EQ(rgb(none, 12, 5), "255,255,255");
}

TEST(NativeImage, TransparentPixelsLeaveWhatIsBelow)
{
    NativeImage picture;
    ASSERT_TRUE(picture.create(4, 4, true));
    EXPECT_TRUE(picture.hasAlpha());
    paintAll(picture, 0);
    // One opaque pixel among fully transparent ones: 10, 20 and 30 in hexadecimal are 16, 32 and
    // 48. Its neighbour at 2,1 must still show the white below.
    picture.row(1)[1] = 0xFF102030u;
    picture.changed();
    const wxImage image = drawnOnWhite([&](wxDC& dc) { picture.draw(dc, 0, 0); });
    EXPECT_EQ(rgb(image, 1, 1), "16,32,48");
    EXPECT_EQ(rgb(image, 0, 0), "255,255,255");
    EXPECT_EQ(rgb(image, 2, 1), "255,255,255");
}

TEST(NativeImage, APictureRenderedAsTheTargetHoldsWhatWasDrawn)
{
    wxBitmap target(20, 20, 24);
    wxMemoryDC dc(target);
    NativeImage picture;
    // No create() comes first: renderAs() itself gives the picture its size and then fills it from
    // what the callback draws.
    ASSERT_TRUE(picture.renderAs(dc, 6, 5, [](wxDC& into) {
        into.SetBackground(wxBrush(wxColour(0, 255, 0)));
        into.Clear();
        into.SetPen(*wxTRANSPARENT_PEN);
        into.SetBrush(wxBrush(wxColour(9, 8, 7)));
        // With no pen the rectangle is exactly its brush area, x 2 to 4 and y 1 to 2. The checks
        // take its first and last pixel, then the ones just below and just right of the last.
        into.DrawRectangle(2, 1, 3, 2);
    }));
    EXPECT_EQ(picture.width(), 6);
    EXPECT_EQ(picture.height(), 5);
    EXPECT_FALSE(picture.hasAlpha());
    // The mask drops the top byte, because this picture has no alpha and the test makes no demand
    // on what stands there.
    EXPECT_EQ(picture.row(0)[0] & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(picture.row(1)[2] & 0xFFFFFFu, 0x090807u);
    EXPECT_EQ(picture.row(2)[4] & 0xFFFFFFu, 0x090807u);
    EXPECT_EQ(picture.row(3)[4] & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(picture.row(2)[5] & 0xFFFFFFu, 0x00FF00u);
}

TEST(NativeClip, DrawingStaysInsideTheRectangleUntilTheClipEnds)
{
    const wxImage image = drawnOnWhite([](wxDC& dc) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        {
            // The clip lasts as long as this object, hence the inner block. It lets through x 5 to
            // 7 and y 5 to 6 of a rectangle that would otherwise blacken the whole bitmap.
            NativeClip clip(dc, wxRect(5, 5, 3, 2));
            EXPECT_TRUE(clip.active());
            dc.DrawRectangle(0, 0, 40, 30);
        }
        dc.DrawRectangle(30, 20, 2, 2);
    });
    EXPECT_EQ(rgb(image, 5, 5), "0,0,0");
    EXPECT_EQ(rgb(image, 7, 6), "0,0,0");
    EXPECT_EQ(rgb(image, 8, 6), "255,255,255");
    EXPECT_EQ(rgb(image, 5, 7), "255,255,255");
    EXPECT_EQ(rgb(image, 4, 5), "255,255,255");
    EXPECT_EQ(rgb(image, 31, 21), "0,0,0") << "after the clip, drawing goes anywhere";
}

// A DC answers whether it has a native surface exactly when a picture can be drawn on it directly.
TEST(NativeImage, NativeContextIsReportedWhereAPictureDraws)
{
    NativeImage picture;
    ASSERT_TRUE(picture.create(4, 4, false));
    paintAll(picture, 0xFF102030u);
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC withBitmap(bitmap);
    EXPECT_TRUE(hasNativeContext(withBitmap));
    EXPECT_TRUE(picture.draw(withBitmap, 0, 0));
    wxMemoryDC empty;
    // No bitmap is selected into this DC. The two answers are compared with each other instead of
    // with a fixed value, since the rule under test is that they agree.
    EXPECT_EQ(hasNativeContext(empty), picture.draw(empty, 0, 0));
}

// On a DC that replaces instead of blending, drawing still changes the picture's own pixels only:
// every pixel around it keeps the white below.
TEST(NativeImage, DrawingReplacesOnlyThePicturesPixels)
{
    NativeImage picture;
    ASSERT_TRUE(picture.create(8, 6, false));
    paintAll(picture, 0xFFC81E32u);
    const wxImage image = drawnOnWhite([&](wxDC& dc) {
        // A failed ASSERT in here leaves just the lambda. The bitmap then stays white and the
        // pixel count below fails as well.
        ASSERT_NE(dc.GetGraphicsContext(), nullptr);
        dc.GetGraphicsContext()->SetCompositionMode(wxCOMPOSITION_SOURCE);
        EXPECT_TRUE(picture.draw(dc, 10, 5));
    });
    // Counts every wrong pixel, also those within the picture. The increment is reached on a
    // mismatch alone, and the first five are reported one by one so that a broken draw does not
    // flood the log.
    int outside = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const bool inside = x >= 10 && x < 18 && y >= 5 && y < 11;
            const std::string expected = inside ? "200,30,50" : "255,255,255";
            if (rgb(image, x, y) != expected && ++outside <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << rgb(image, x, y);
        }
    EXPECT_EQ(outside, 0);
}

} // namespace
