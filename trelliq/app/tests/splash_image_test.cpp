// The splash picture's size, the place of its logo and the display it goes on.
#include "trelliq/app/splash_image.h"

#include "trelliq/settings/user_settings.h"
#include "vork/gui/icon_lookup.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/font.h>
#include <wx/fontenum.h>

TEST(Splash, DisplayIndexOutOfRangeGoesToDisplayZero)
{
    struct Case
    {
        const char* name;
        unsigned count;
        int setting;
        unsigned expected;
    };
    const Case cases[] = {
        { "one display", 1, 1, 0 },
        { "a valid second display", 2, 1, 1 },
        { "equal to the count", 2, 2, 0 },
        { "beyond the count", 3, 7, 0 },
        { "negative", 3, -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splashDisplayIndex(c.count, c.setting), c.expected);
    }
}

TEST(Splash, ImageSize)
{
    // a title shorter than 1.1 logos: 1.1 logos wide, 1.414 times as high
    EXPECT_EQ(splashImageSize(100, 300, 320), wxSize(330, 466));
    EXPECT_EQ(splashImageSize(100, 150, 320), wxSize(320, 452)) << "the scaled minimum";
    EXPECT_EQ(splashImageSize(400, 150, 320), wxSize(400, 565));
}

TEST(Splash, PictureAndArea)
{
    UserSettings::instance().setValue("display_index", 5);
    EXPECT_EQ(splashDisplayArea(), wxDisplay(0u).GetClientArea());
    UserSettings::instance().setValue("display_index", 0);
    const wxBitmap picture = buildSplashImage();
    ASSERT_TRUE(picture.IsOk());
    EXPECT_GE(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), static_cast<int>(picture.GetWidth() * 1.414));
    const wxImage image = picture.ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(1, image.GetHeight() / 2), image.GetGreen(1, image.GetHeight() / 2),
                  image.GetBlue(1, image.GetHeight() / 2)),
        wxColour(22, 29, 31));
    vork::gui::wx::testing::saveImage(image, "splash");
}

// An installed face is taken as it is; a face the machine lacks gives the plain sans-serif font
// of that size in the fallback weight.
TEST(Splash, AMissingFaceFallsBackToPlainSansSerifInItsWeight)
{
    const wxArrayString installed = wxFontEnumerator::GetFacenames();
    ASSERT_FALSE(installed.empty());
    const wxString face = installed[0];
    const std::string faceText = face.utf8_string();
    const struct
    {
        const char* name;
        const char* face;
        int points;
        wxFontWeight fallback;
        bool fallsBack;
    } cases[] = {
        { "installed, light asked", faceText.c_str(), 20, wxFONTWEIGHT_LIGHT, false },
        { "installed, normal asked", faceText.c_str(), 9, wxFONTWEIGHT_NORMAL, false },
        { "missing, light", "No Such Face Qx", 20, wxFONTWEIGHT_LIGHT, true },
        { "missing, normal", "No Such Face Qx", 9, wxFONTWEIGHT_NORMAL, true },
        { "missing, bold", "No Such Face Qx", 12, wxFONTWEIGHT_BOLD, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxFont font = splashFont(c.face, c.points, c.fallback);
        ASSERT_TRUE(font.IsOk());
        EXPECT_EQ(font.GetPointSize(), c.points);
        EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
        if (c.fallsBack) {
            EXPECT_NE(font.GetFaceName().utf8_string(), c.face);
            EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS);
            EXPECT_EQ(font.GetWeight(), c.fallback);
        } else {
            EXPECT_EQ(font.GetFaceName().utf8_string(), c.face);
            EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL) << "the face's own weight";
        }
    }
}

TEST(Splash, TheVersionStandsOnTheLineAboveTheBottomLine)
{
    const wxBitmap picture = buildSplashImage();
    ASSERT_TRUE(picture.IsOk());
    const wxImage image = picture.ConvertToImage();
    // the line height: the version font's, the face the picture asks for or its plain fallback
    wxFont font(wxFontInfo(9).FaceName("Segoe UI SemiLight"));
    if (!font.IsOk() || !wxFontEnumerator::IsValidFacename("Segoe UI SemiLight"))
        font = wxFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
    wxScreenDC screen;
    screen.SetFont(font);
    const int line = screen.GetTextExtent("8").y;
    const int h = image.GetHeight();
    // the middle of the light pixels in the bottom quarter, where only the version is drawn
    double rows = 0;
    long count = 0;
    for (int y = h * 3 / 4; y < h; ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) > 128) {
                rows += y;
                ++count;
            }
    ASSERT_GT(count, 0);
    const double middle = rows / count;
    EXPECT_GT(middle, h - 2 * line);
    EXPECT_LT(middle, h - line);
}

TEST(Splash, TheTitleIsDrawnInItsTwentyPointFont)
{
    const wxBitmap picture = buildSplashImage();
    ASSERT_TRUE(picture.IsOk());
    const wxImage image = picture.ConvertToImage();
    wxFont font(wxFontInfo(20).FaceName("Segoe UI Light"));
    if (!font.IsOk() || !wxFontEnumerator::IsValidFacename("Segoe UI Light"))
        font = wxFont(wxFontInfo(20).Family(wxFONTFAMILY_SWISS).Weight(wxFONTWEIGHT_LIGHT));
    wxScreenDC screen;
    screen.SetFont(font);
    const wxSize extent = screen.GetTextExtent("Qor Trelliq Studio");
    // the title's light pixels: below the logo (which ends above a quarter of the height), above the middle
    const int h = image.GetHeight();
    int left = image.GetWidth();
    int right = -1;
    int top = h;
    int bottom = -1;
    for (int y = h / 4; y < h / 2; ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    EXPECT_LE(width, extent.x);
    EXPECT_GE(width, extent.x - 4);
    EXPECT_LE(height, extent.y);
}

// The logo stands centred in the top quarter of the picture, above the title.
TEST(Splash, TheLogoIsCentredInTheTopQuarter)
{
    const wxBitmap logo = vork::gui::wx::FindPng(std::string("qor_logo_150.png")).bitmap(100);
    ASSERT_TRUE(logo.IsOk());
    // the rows and columns the logo paints (not transparent) within its own box
    const wxImage own = logo.ConvertToImage();
    int ownTop = own.GetHeight(), ownBottom = -1, ownLeft = own.GetWidth(), ownRight = -1;
    for (int y = 0; y < own.GetHeight(); ++y)
        for (int x = 0; x < own.GetWidth(); ++x)
            if (!own.HasAlpha() || own.GetAlpha(x, y) > 200) {
                ownTop = std::min(ownTop, y);
                ownBottom = std::max(ownBottom, y);
                ownLeft = std::min(ownLeft, x);
                ownRight = std::max(ownRight, x);
            }
    ASSERT_GE(ownBottom, ownTop);

    const wxImage image = buildSplashImage().ConvertToImage();
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    // where the picture differs from its background above the title
    int top = h, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h / 4; ++y)
        for (int x = 0; x < w; ++x)
            if (std::abs(image.GetRed(x, y) - 22) + std::abs(image.GetGreen(x, y) - 29) + std::abs(image.GetBlue(x, y) - 31)
                > 90) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, top) << "the logo is drawn";
    // the logo's box as drawn: as much room above it as below it to the quarter line, and on its
    // left as on its right
    const int boxTop = top - ownTop;
    const int boxLeft = left - ownLeft;
    EXPECT_EQ(bottom - top, ownBottom - ownTop) << "drawn at its own size";
    EXPECT_NEAR(boxTop, h / 4 - (boxTop + logo.GetHeight()), 2);
    EXPECT_NEAR(boxLeft, w - (boxLeft + logo.GetWidth()), 2);
    EXPECT_EQ(right - left, ownRight - ownLeft);
}
