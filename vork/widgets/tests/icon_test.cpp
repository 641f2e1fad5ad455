// SVG pictures drawn into bitmaps (golden images), display scales and the icon sources' caches.
#include "vork/widgets/dpi.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/svg_picture.h"
#include "vork/widgets/tests/gui_util.h"

#include "vork/base/exception.h"
#include "vork/process/resource_index.h"
#include "vork/svg/svg_reader.h"
#include "vork/value/variant.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/rawbmp.h>

#include <map>
#include <vector>

namespace {

using namespace vork::gui::wx;

// Every pixel starts black with alpha 0, so any alpha found later in the bitmap was put there by
// the drawing under test.
wxBitmap transparentBitmap(int w, int h)
{
    wxImage image(w, h);
    // The alpha channel must exist before SetAlpha may write to it, and InitAlpha fills it opaque,
    // hence the loop that clears it.
    image.InitAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetAlpha(x, y, 0);
    image.SetRGB(wxRect(0, 0, w, h), 0, 0, 0);
    // The explicit depth of 32 asks for a bitmap that keeps the alpha channel.
    return wxBitmap(image, 32);
}

// An image without an alpha channel counts as opaque. A bitmap that lost its alpha on the way
// therefore fails the checks that expect 0, and GetAlpha is not called where there is no channel
// to read.
int alphaAt(const wxImage& image, int x, int y)
{
    return image.HasAlpha() ? image.GetAlpha(x, y) : 255;
}

// Red 0x1E and blue 0xFF lie far apart, so a swapped channel order shows up in the colour checks.
const char* squareDoc
    = "<svg viewBox=\"0 0 16 16\"><rect x=\"4\" y=\"4\" width=\"8\" height=\"8\" fill=\"#1E90FF\"/></svg>";

// The factor is 24 / 16 = 1.5, so the edges 4 and 12 fall exactly on pixel borders. No pixel is
// partly covered, which is why alpha can be checked for exactly 0 or 255: pixel 17 is the last one
// inside and 18 the first outside.
TEST(SvgPicture, FrameIntoLargerSquareScalesByOneAndAHalf)
{
    auto picture = SvgPicture::create();
    picture->parseXml(squareDoc);
    wxBitmap bitmap = transparentBitmap(24, 24);
    picture->render(bitmap, 0, 0, 24, 24, 1.0);
    wxImage image = bitmap.ConvertToImage();
    // the square 4..12 lands on 6..18
    EXPECT_EQ(alphaAt(image, 5, 5), 0);
    EXPECT_EQ(alphaAt(image, 6, 6), 255);
    EXPECT_EQ(alphaAt(image, 17, 17), 255);
    EXPECT_EQ(alphaAt(image, 18, 18), 0);
    EXPECT_EQ(image.GetBlue(10, 10), 0xFF);
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "svg_square_24.png"), "");
}

// The smaller of 32 / 16 and 16 / 16 sets the scale, so the picture keeps its proportions at
// factor 1. The 16 spare columns are split evenly, 8 on each side, and the left edge moves from 4
// to 12.
TEST(SvgPicture, FrameIntoWideTargetShiftsEightPixels)
{
    auto picture = SvgPicture::create();
    picture->parseXml(squareDoc);
    wxBitmap bitmap = transparentBitmap(32, 16);
    picture->render(bitmap, 0, 0, 32, 16, 1.0);
    wxImage image = bitmap.ConvertToImage();
    // the square 4..12 lands on 12..20 horizontally, unscaled
    EXPECT_EQ(alphaAt(image, 11, 8), 0);
    EXPECT_EQ(alphaAt(image, 12, 8), 255);
    EXPECT_EQ(alphaAt(image, 19, 8), 255);
    EXPECT_EQ(alphaAt(image, 20, 8), 0);
    // The height has no room to spare, so the rows do not shift: row 3 is still empty and row 4 is
    // the square's first.
    EXPECT_EQ(alphaAt(image, 15, 3), 0);
    EXPECT_EQ(alphaAt(image, 15, 4), 255);
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "svg_square_32x16.png"), "");
}

// At factor 2 the outer square covers 4..28 and the inner one 10..22. Both run in the same
// direction, so a nonzero winding rule would fill the middle as well; only the even-odd rule
// leaves 16,16 empty while 6,16 lies in the ring.
TEST(SvgPicture, EvenOddNestedSquaresLeaveTheInnerOneEmpty)
{
    auto picture = SvgPicture::create();
    picture->parseXml("<svg viewBox=\"0 0 16 16\"><path fill-rule=\"evenodd\" fill=\"#B22222\" "
                      "d=\"M2,2 14,2 14,14 2,14 z M5,5 11,5 11,11 5,11 z\"/></svg>");
    wxBitmap bitmap = transparentBitmap(32, 32);
    picture->render(bitmap, 0, 0, 32, 32, 1.0);
    wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(alphaAt(image, 16, 16), 0);
    EXPECT_EQ(alphaAt(image, 6, 16), 255);
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "svg_even_odd.png"), "");
}

TEST(SvgPicture, WithoutAlphaDrawsInTwentyFourBits)
{
    auto picture = SvgPicture::create();
    picture->parseXml(squareDoc);
    wxBitmap bitmap(16, 16, 24);
    {
        // The accessor has a block of its own so that its hold on the pixels ends before render
        // draws into the same bitmap.
        wxNativePixelData data(bitmap);
        ASSERT_TRUE(data);
    }
    picture->render(bitmap, 0, 0, 16, 16, 1.0);
    // Drawing must not add an alpha channel to a bitmap that came without one.
    EXPECT_FALSE(bitmap.HasAlpha());
    // Only the centre is checked: 8,8 lies inside the square at factor 1, while the bitmap's
    // background was never given a colour.
    wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(image.GetBlue(8, 8), 0xFF);
    EXPECT_EQ(image.GetRed(8, 8), 0x1E);
}

// With no viewBox, the frame is the rectangle's own bounds. A picture with nothing in it has no
// bounds either and reports a width of -1, which callers can tell apart from the width 0 of a
// vertical line.
TEST(SvgPicture, FrameFallsBackToTheBoundingBox)
{
    auto picture = SvgPicture::create();
    picture->parseXml("<svg><rect x=\"2\" y=\"3\" width=\"4\" height=\"5\"/></svg>");
    double x, y, w, h;
    picture->frame(x, y, w, h);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 3);
    EXPECT_DOUBLE_EQ(w, 4);
    EXPECT_DOUBLE_EQ(h, 5);
    auto empty = SvgPicture::create();
    empty->frame(x, y, w, h);
    EXPECT_DOUBLE_EQ(w, -1);
}

// The bounds follow the line's points and not its stroke: from 2 to 14 at y 8 gives 12 by 0,
// although the stroke is 4 wide. A frame without area offers nothing to scale from, so render has
// to leave the bitmap untouched.
TEST(SvgPicture, FlatPictureDrawsNothing)
{
    struct Case
    {
        const char* name;
        const char* doc;
        double frame[4];
    };
    // a stroked line has a bounding box of no height or no width
    const Case cases[] = {
        { "horizontal line",
            "<svg><line x1=\"2\" y1=\"8\" x2=\"14\" y2=\"8\" stroke=\"#000000\" stroke-width=\"4\"/></svg>",
            { 2, 8, 12, 0 } },
        { "vertical line",
            "<svg><line x1=\"8\" y1=\"2\" x2=\"8\" y2=\"14\" stroke=\"#000000\" stroke-width=\"4\"/></svg>",
            { 8, 2, 0, 12 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = SvgPicture::create();
        picture->parseXml(c.doc);
        double x, y, w, h;
        picture->frame(x, y, w, h);
        EXPECT_DOUBLE_EQ(x, c.frame[0]);
        EXPECT_DOUBLE_EQ(y, c.frame[1]);
        EXPECT_DOUBLE_EQ(w, c.frame[2]);
        EXPECT_DOUBLE_EQ(h, c.frame[3]);
        wxBitmap bitmap = transparentBitmap(16, 16);
        picture->render(bitmap, 0, 0, 16, 16, 1.0);
        wxImage image = bitmap.ConvertToImage();
        // Each pixel with any alpha at all adds one, so even a faint antialiased trace would fail
        // the check.
        int drawn = 0;
        for (int py = 0; py < 16; ++py)
            for (int px = 0; px < 16; ++px)
                drawn += alphaAt(image, px, py) != 0;
        EXPECT_EQ(drawn, 0);
    }
}

// A path that opens with a line instead of a move is refused, and the parser's exception reaches
// the caller. The same picture must still accept a good path afterwards.
TEST(SvgPicture, AddFilledPathPassesErrorsOn)
{
    auto picture = SvgPicture::create();
    EXPECT_THROW(picture->addFilledPath("L 1,1", *wxRED), agg::svg::exception);
    picture->addFilledPath("m 5,7 3,3 3,-3 z", *wxRED);
    // The last attributes belong to the path just added, whatever the refused one may have left
    // before them.
    EXPECT_EQ(picture->paths().attributes().back().fill_color.r, 255);
}

// Scaled lengths are cut to whole pixels, never rounded up: 5 at 150 percent is 7.5 and gives 7,
// 10 at 175 percent is 17.5 and gives 17.
TEST(Dpi, PercentOfResolution)
{
    struct Case
    {
        unsigned dpi, percent, length, scaled;
    };
    const Case cases[] = { { 96, 100, 5, 5 }, { 120, 125, 5, 6 }, { 144, 150, 5, 7 }, { 168, 175, 10, 17 },
        { 192, 200, 3, 6 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(scalePercentOfDpi(c.dpi), c.percent);
        EXPECT_EQ(scaleByPercent(c.length, c.percent), c.scaled);
    }
    // Without a window the screen's resolution is used.
    EXPECT_EQ(getDpi(nullptr), getScreenDpi());
    // The expected value goes through the whole percent first, since that order loses fractions: a
    // screen of 100 dpi would give 104 percent, and 96 scaled by that is 99, not 100.
    EXPECT_EQ(dpiScale(nullptr, 96), getScreenDpi() * 100 / 96 * 96 / 100);
}

/// A PNG of a flat colour at the size of a 16-pixel icon at the scale.
std::string pngOf(int scale, const wxColour& colour)
{
    // The handler is added only once, as several tests may come here; wxImage takes ownership of
    // it. Without it SaveFile could not write a PNG.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    int side = 16 * scale / 100;
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), colour.Red(), colour.Green(), colour.Blue());
    image.InitAlpha();
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    // CopyTo writes into memory that is already there, so the string gets its full size first.
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

TEST(IconSources, PngPicksTheNextLargerStoredScale)
{
    const int scales[] = { 100, 125, 150, 200, 300, 400 };
    // The index entries hold bare pointers into these strings, so the map has to outlive the
    // index's use. A std::map does not move its elements when more are added, so the earlier
    // pointers stay valid while the loop goes on.
    std::map<int, std::string> storage;
    vork::ResourceIndex index;
    for (int s : scales) {
        // Halving keeps the largest scale within one colour channel: 400 becomes 200.
        storage[s] = pngOf(s, wxColour(s / 2, 0, 0)); // the red channel names the stored scale
        vork::ResourceEntry e;
        e.type = "png";
        e.name = "alarms.png";
        e.scale = s;
        e.data = storage[s].data();
        e.size = storage[s].size();
        index.add(e);
    }
    auto source = std::make_shared<IconSourcePng>("alarms.png", &index);
    struct Case
    {
        int scale, side, fromScale;
    };
    // 175 has no stored picture, so the 32-pixel one for 200 is shrunk to 28. 450 lies above them
    // all and enlarges the 400 one from 64 to 72. For 110 the side is 17.6, cut to 17.
    const Case cases[] = { { 175, 28, 200 }, { 450, 72, 400 }, { 110, 17, 125 }, { 100, 16, 100 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        wxBitmap b = source->bitmap(c.scale);
        ASSERT_TRUE(b.IsOk());
        EXPECT_EQ(b.GetWidth(), c.side);
        EXPECT_EQ(b.ConvertToImage().GetRed(c.side / 2, c.side / 2), c.fromScale / 2);
    }
    EXPECT_EQ(source->name(), "alarms.png");
}

TEST(IconSources, RepeatedScaleCostsNoNewWork)
{
    auto source = std::make_shared<IconSourceSvg>(SvgPicture::create());
    auto picture = SvgPicture::create();
    // The path itself only spans 3..13 by 6..11; the explicit frame keeps the margins of a
    // 16-pixel icon around it.
    picture->setFrame(0, 0, 16, 16);
    picture->addFilledPath("m 3,11 5,-5 5,5 z", *wxBLACK);
    source = std::make_shared<IconSourceSvg>(std::move(picture));
    wxBitmap first = source->bitmap(150);
    wxBitmap again = source->bitmap(150);
    EXPECT_EQ(source->madeCount(), 1);
    EXPECT_TRUE(first.IsSameAs(again));
    // Asking for 125 pushes out the bitmap kept for 150, so the next 150 has to be made again:
    // one, two, three.
    source->bitmap(125);
    source->bitmap(150);
    EXPECT_EQ(source->madeCount(), 3); // one cache slot
}

// Remembers the scales it was asked for.
class ScaleRecorder : public IconSource
{
public:
    // The bitmap's size does not matter here, but it must be valid for the callers' IsOk checks.
    wxBitmap bitmap(int scalePercent) override
    {
        scales.push_back(scalePercent);
        return wxBitmap(2, 2);
    }
    std::vector<int> scales;
};

TEST(IconSources, BitmapForAWindowTakesItsScaleAndWithoutAnAppTheScreens)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "scale");
    frame->Show();
    ScaleRecorder source;
    EXPECT_TRUE(IconSource::bitmapForWindow(source, frame).IsOk());
    EXPECT_TRUE(IconSource::bitmapForWindow(source, nullptr).IsOk());
    wxAppConsole* const app = wxApp::GetInstance();
    // The application is taken away for a single call and put back before anything is checked, so
    // that neither the checks nor later tests run without it.
    wxApp::SetInstance(nullptr);
    const wxBitmap withoutApp = IconSource::bitmapForWindow(source, nullptr);
    wxApp::SetInstance(app);
    EXPECT_TRUE(withoutApp.IsOk());
    const int screen = int(dpiScalePercent(nullptr));
    // The order of the entries is the order of the calls: the frame's scale first, then the
    // screen's for each of the two calls without a window.
    EXPECT_EQ(source.scales, (std::vector<int> { int(dpiScalePercent(frame)), screen, screen }));
    frame->Destroy();
}

TEST(IconSources, InlinePathIconSizes)
{
    Icon icon = iconFromSvgPath("m 3,11 5,-5 5,5 z", *wxBLACK);
    struct Case
    {
        int scale, side;
    };
    const Case cases[] = { { 100, 16 }, { 125, 20 }, { 150, 24 }, { 175, 28 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        wxBitmap b = icon.bitmap(c.scale);
        EXPECT_EQ(b.GetWidth(), c.side);
        EXPECT_EQ(b.GetHeight(), c.side);
    }
    EXPECT_EQ(
        vork::gui::wx::testing::compareGolden(icon.bitmap(150).ConvertToImage(), "icon_up_arrow_150.png"),
        "");
    // Text that is no path throws instead of quietly giving a null icon.
    EXPECT_THROW(iconFromSvgPath("x"), agg::svg::exception);
}

// Only a variant that holds an icon gives one; any other, an icon tag over a foreign object or no
// object included, refuses and leaves the out icon alone.
TEST(IconSources, OnlyAnIconVariantGivesAnIcon)
{
    // An object that is no icon, for variants whose type tag and object disagree. Reading an icon
    // must look at the object too, as the tag alone would let this one through.
    struct Foreign : vork::VariantObject
    {
        VariantObject* clone() const override { return new Foreign; }
        bool equals(const VariantObject&) const override { return false; }
    };
    const Icon arrow = iconFromSvgPath("m 3,11 5,-5 5,5 z", *wxBLACK);
    struct Case
    {
        const char* name;
        vork::Variant value;
        bool gives;
    };
    // The null icon counts as given: the answer says whether the variant holds an icon, not
    // whether that icon has a picture.
    const Case cases[] = {
        { "an icon", vork::Variant(arrow), true },
        { "the null icon", vork::Variant(Icon()), true },
        { "a number", vork::Variant(std::int32_t(7)), false },
        { "a text", vork::Variant(vork::String("icon")), false },
        { "nothing", vork::Variant(), false },
        { "the icon tag without an object", vork::Variant::fromObject(vork::Variant::Type::Icon, nullptr), false },
        { "the icon tag over another object", vork::Variant::fromObject(vork::Variant::Type::Icon, new Foreign), false },
        { "the bitmap tag over another object", vork::Variant::fromObject(vork::Variant::Type::Bitmap, new Foreign), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The out icon starts with a source of its own, so both overwriting and clearing it would
        // be noticed.
        Icon out = iconFromSvgPath("m 1,1 4,0 0,4 z", *wxBLACK);
        const std::shared_ptr<IconSource> before = out.source();
        EXPECT_EQ(c.value.getIcon(out), c.gives);
        if (!c.gives) {
            EXPECT_EQ(out.source(), before);
            EXPECT_TRUE(c.value.toIcon().isNull());
        }
    }
    Icon out;
    ASSERT_TRUE(vork::Variant(arrow).getIcon(out));
    EXPECT_EQ(out.source(), arrow.source());
}

// Without an alpha channel both functions hand back the same bitmap. With one, colourizing
// replaces the colour of every pixel and keeps its alpha, while inverting takes each channel from
// 255: red 200 becomes 55 and blue 0 becomes 255.
TEST(IconSources, ColourizeAndInvert)
{
    wxBitmap plain(4, 4, 24);
    EXPECT_TRUE(colourizeBitmap(plain, *wxRED).IsSameAs(plain));
    EXPECT_TRUE(invertBitmap(plain).IsSameAs(plain));
    wxImage image(2, 1);
    image.SetRGB(0, 0, 10, 20, 30);
    image.SetRGB(1, 0, 200, 100, 0);
    image.InitAlpha();
    image.SetAlpha(0, 0, 77);
    wxBitmap withAlpha(image, 32);
    wxImage c = colourizeBitmap(withAlpha, wxColour(1, 2, 3)).ConvertToImage();
    EXPECT_EQ(c.GetRed(1, 0), 1);
    EXPECT_EQ(c.GetBlue(0, 0), 3);
    EXPECT_EQ(c.GetAlpha(0, 0), 77);
    wxImage i = invertBitmap(withAlpha).ConvertToImage();
    EXPECT_EQ(i.GetRed(1, 0), 55);
    EXPECT_EQ(i.GetBlue(1, 0), 255);
}

// The inner icon is fully transparent, so only the outline (red 0x33) and the fill (red 0xE2)
// show. The margin grows with the scale: at 100 the outline sits on pixel 0, at 200 pixel 0 stays
// clear and the outline is found at 1.
TEST(IconSources, BackgroundInsetByScale)
{
    Icon inner = Icon::fixed(transparentBitmap(8, 8));
    auto source
        = std::make_shared<IconSourceBackground>(inner, SmartColour("#E2E5EE"), SmartColour("#335EA8"));
    wxImage at100 = source->bitmap(100).ConvertToImage();
    EXPECT_EQ(at100.GetRed(0, 0), 0x33); // outline on the edge
    EXPECT_EQ(at100.GetRed(3, 3), 0xE2); // fill inside
    wxImage at200 = source->bitmap(200).ConvertToImage();
    EXPECT_EQ(at200.GetAlpha(0, 0), 0); // transparent margin
    EXPECT_EQ(at200.GetRed(1, 1), 0x33);
    EXPECT_EQ(at200.GetRed(3, 3), 0xE2);
}

// A dot becomes _n, a hyphen _m, and an underscore is doubled so that it cannot be read as the
// start of an escape. A scale goes in as a part of its own before the extension, so alarms.png at
// 125 is encoded like alarms.x125.png; scale 0 leaves that part out.
TEST(IconSources, ResourceNames)
{
    EXPECT_EQ(iconResourceName("alarms.png", 125), "IDR___alarms_nx125_npng");
    EXPECT_EQ(iconResourceName("dock_config.png", 0), "IDR___dock__config_npng");
    EXPECT_EQ(iconResourceName("gauge-bar-hs.svg", 0), "IDR___gauge_mbar_mhs_nsvg");
}

// A scaled icon gives its own bitmap at 100 percent and a resized one at other scales; a bitmap scaled
// to a height keeps its proportions.
TEST(IconSources, ScaledSizes)
{
    wxImage picture(10, 20);
    picture.SetRGB(wxRect(0, 0, 10, 20), 200, 10, 10);
    const wxBitmap base(picture);
    const Icon icon = IconSourceScaled::create(base);
    struct Case
    {
        int scale;
        wxSize size;
    };
    for (const Case& c : { Case { 100, wxSize(10, 20) }, Case { 200, wxSize(20, 40) }, Case { 150, wxSize(15, 30) },
             Case { 50, wxSize(5, 10) } }) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(icon.bitmap(c.scale).GetSize(), c.size);
    }
    // Here the scale field carries the wanted height in pixels: 40 is twice the base's 20, so the
    // width doubles from 10 to 20.
    for (const Case& c : { Case { 40, wxSize(20, 40) }, Case { 10, wxSize(5, 10) }, Case { 20, wxSize(10, 20) } }) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(scaleBitmapToHeight(base, c.scale).GetSize(), c.size);
    }
}

// A missing index is accepted on construction and only throws once a bitmap is asked for. An
// invalid base bitmap, in contrast, gives a null icon without throwing.
TEST(IconSources, PngWithoutCollectionThrows)
{
    IconSourcePng source("x.png", nullptr);
    EXPECT_THROW(source.bitmap(100), std::runtime_error);
    EXPECT_TRUE(IconSourceScaled::create(wxBitmap()).isNull());
}

} // namespace

namespace {

TEST(VariantIcon, HoldsASharedSourceAndNeverCompares)
{
    using vork::Variant;
    Icon icon(std::make_shared<IconSourceFixed>(transparentBitmap(4, 4)), "ok");
    Variant v(icon);
    EXPECT_EQ(v.type(), Variant::Type::Icon);
    Icon back = v.toIcon();
    EXPECT_EQ(back.source(), icon.source()); // the copy shares the source
    EXPECT_EQ(back.name(), vork::String("ok"));

    Variant copy(v);
    Icon out;
    EXPECT_TRUE(copy.getIcon(out));
    EXPECT_EQ(out.source(), icon.source());
    EXPECT_FALSE(v == copy); // an icon equals nothing, not even itself
    EXPECT_FALSE(v == v);
    EXPECT_THROW((void)v.compare(copy), vork::ComparisonException);
    // The flag starts true, so finding it false proves that the conversion reported its failure.
    bool ok = true;
    EXPECT_TRUE(v.toString(&ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(v.toJson(&ok).empty());
    EXPECT_FALSE(ok);

    // The text equals the icon's name on purpose: a name alone must not be turned into an icon.
    Variant text(vork::String("ok"));
    Icon untouched(icon);
    EXPECT_FALSE(text.getIcon(untouched));
    EXPECT_EQ(untouched.source(), icon.source());
    EXPECT_TRUE(text.toIcon().isNull());
}

// The blend runs from the button face (0) to the button text (1), each channel on its own, whichever
// of the two is the larger.
TEST(FaceTextBlend, RunsFromTheButtonFaceToTheButtonText)
{
    struct Case
    {
        double fraction;
        int red, green, blue;
    };
    // At 0.25 red is 200 - 180 * 0.25 = 155, green 100 - 40 * 0.25 = 90 and blue 40 + 200 * 0.25 =
    // 90, so two channels fall while the third rises.
    const Case cases[] = {
        { 0.0, 200, 100, 40 },
        { 0.25, 155, 90, 90 },
        { 0.5, 110, 80, 140 },
        { 1.0, 20, 60, 240 },
    };
    // Fixed colours make the results independent of the desktop's theme.
    ColourGroupSystem::setOverride(15, Rgba { 200, 100, 40, 255 });
    ColourGroupSystem::setOverride(18, Rgba { 20, 60, 240, 255 });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        const wxColour blend = faceTextBlend(c.fraction);
        EXPECT_EQ(int(blend.Red()), c.red);
        EXPECT_EQ(int(blend.Green()), c.green);
        EXPECT_EQ(int(blend.Blue()), c.blue);
        EXPECT_EQ(int(blend.Alpha()), 255);
    }
    // The overrides are shared by the whole process, so they are reset here to keep the test's
    // colours from reaching later tests.
    ColourGroupSystem::setOverride(15, Rgba {});
    ColourGroupSystem::setOverride(18, Rgba {});
}

} // namespace
