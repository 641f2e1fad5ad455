// The images every list and tree shares: how many, their size, the blank a tree's list starts with,
// and each picture as it is drawn.
#include "editor/gui/image_lists.h"

#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>

#include <string>
#include <vector>

namespace editor {
namespace {

// Checks the shared status and object images by count, size and look. The first test reads them
// directly, including the transparent blank that stands ahead of the 17 status images for trees.
// The second lays each set out with PictureStrip and compares the strip with a stored picture.
TEST(ImageLists, StatusImagesWithAndWithoutTheLeadingBlank)
{
    const VSgbImageListStatus lists(false);
    const VSgbImageListStatus trees(true);
    ASSERT_EQ(lists.Images().size(), 17u);
    ASSERT_EQ(trees.Images().size(), 18u);
    const wxImage blank = trees.Images()[0].ConvertToImage();
    bool empty = true;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            empty = empty && blank.GetAlpha(x, y) == 0;
    EXPECT_TRUE(empty);
    for (const wxBitmap& image : lists.Images()) {
        EXPECT_EQ(image.GetWidth(), 16);
        EXPECT_EQ(image.GetHeight(), 16);
    }
    EXPECT_EQ(GetObjectImages().size(), 72u);
}

// Every status and object picture as the lists show it, beside each other in one strip.
wxImage PictureStrip(const std::vector<wxBitmap>& pictures, int perRow)
{
    // Rounds up, so a partly filled last row still gets its space: 72 pictures at 18 a row give
    // (72 + 17) / 18 = 4 rows.
    const int rows = (static_cast<int>(pictures.size()) + perRow - 1) / perRow;
    wxImage strip(perRow * 16, rows * 16);
    strip.SetRGB(wxRect(0, 0, strip.GetWidth(), strip.GetHeight()), 255, 255, 255);
    // The new alpha channel starts opaque, so it is cleared below; cells without a picture stay
    // transparent.
    strip.InitAlpha();
    for (int y = 0; y < strip.GetHeight(); ++y)
        for (int x = 0; x < strip.GetWidth(); ++x)
            strip.SetAlpha(x, y, 0);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        wxImage picture = pictures[i].ConvertToImage();
        // GetAlpha needs an alpha channel, so a picture without one gets it here.
        if (!picture.HasAlpha())
            picture.InitAlpha();
        // Picture 20 at 18 a row is in column 2 of row 1: left 32, top 16.
        const int left = static_cast<int>(i) % perRow * 16;
        const int top = static_cast<int>(i) / perRow * 16;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                strip.SetRGB(left + x, top + y, picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
                strip.SetAlpha(left + x, top + y, picture.GetAlpha(x, y));
            }
    }
    return strip;
}

TEST(ImageLists, ThePicturesAreDrawnAsBefore)
{
    const struct {
        const char* golden;
        std::vector<wxBitmap> pictures;
        int perRow;
    } cases[] = {
        { "status_images.png", VSgbImageListStatus(false).Images(), 17 },
        { "object_images.png", GetObjectImages(), 18 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const wxImage strip = PictureStrip(c.pictures, c.perRow);
        // Cuts the four characters of .png, giving editor-status_images, and saves before
        // comparing so that a mismatch leaves its picture behind.
        vork::gui::wx::testing::saveImage(strip, std::string("editor-") + std::string(c.golden).substr(0, std::string(c.golden).size() - 4));
        EXPECT_EQ(vork::gui::wx::testing::compareGolden(strip, c.golden, 8), "");
    }
}

} // namespace
} // namespace editor
