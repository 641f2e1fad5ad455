// Push button drawing helpers: frames pixel by pixel, label placement, draw states and the native
// background's content area.
#include "vork/widgets/button_draw.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using vork::String;
using Map = std::vector<std::string>;

/// Distinct colours for the system colours the frames use, one letter each.
struct FrameColours
{
    // Ties a system colour index to the colour put over it for the test and to the letter that
    // colour gets in a map.
    struct Entry
    {
        int index;
        Rgba colour;
        char letter;
    };
    // The colours must differ from one another and from the magenta background: letter() gives the
    // first match, so two equal entries would hide a wrongly chosen system colour.
    static constexpr Entry entries[] = {
        { 21, { 10, 10, 10, 255 }, 'D' }, // 3D dark shadow
        { 16, { 80, 80, 80, 255 }, 'S' }, // button shadow
        { 22, { 200, 200, 200, 255 }, 'L' }, // 3D light
        { 20, { 250, 250, 240, 255 }, 'H' }, // button highlight
        { 13, { 0, 90, 200, 255 }, 'B' }, // highlight
    };
    // The overrides are shared by the whole process, so an object of this type has to exist before
    // anything is rendered and stay alive until the drawing is done.
    FrameColours()
    {
        for (const Entry& e : entries)
            ColourGroupSystem::setOverride(e.index, e.colour);
    }
    // A default Rgba has alpha 0, which counts as no override, so the real system colours come
    // back for the tests that run later.
    ~FrameColours()
    {
        for (const Entry& e : entries)
            ColourGroupSystem::setOverride(e.index, Rgba {});
    }
    // Magenta means nothing was drawn and gives a dot. A colour outside the table gives a question
    // mark, so a stray or blended pixel shows up as a mismatch in the map. Alpha is fixed at 255
    // because the entries are opaque and just red, green and blue are read back.
    static char letter(const wxImage& image, int x, int y)
    {
        Rgba c { image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y), 255 };
        if (c == Rgba { 255, 0, 255, 255 })
            return '.';
        for (const Entry& e : entries)
            if (e.colour == c)
                return e.letter;
        return '?';
    }
};

/// Draws on a magenta bitmap and reads it back as letters.
template <class Draw> Map render(int width, int height, Draw draw)
{
    // At 24 bits a pixel the colours come back exactly as drawn, which the comparison in letter()
    // relies on.
    wxBitmap bitmap(width, height, 24);
    {
        // The inner block ends the life of the device context, which lets go of the bitmap before
        // it is converted to an image.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        draw(dc);
    }
    wxImage image = bitmap.ConvertToImage();
    Map map;
    // Rows run from top to bottom and letters from left to right, so map[y][x] is the pixel at x,
    // y and a map can be read as a picture.
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += FrameColours::letter(image, x, y);
        map.push_back(row);
    }
    return map;
}

// Compares whole bitmaps, so a missing pixel, one too many or one outside the rectangle fails
// alike. The default frame is a dark ring around the raised frame: columns 1 to 8 of rows 1 to 6
// repeat the 8 by 6 map. When pushed, being the default makes no difference.
TEST(ButtonDraw, ClassicFramesPixelByPixel)
{
    FrameColours colours;
    struct Case
    {
        const char* name;
        bool isDefault, pushed;
        wxRect rect;
        Map expected;
    };
    // drawn by hand from the line lists: each line stops before its end point
    const Case cases[] = {
        { "raised", false, false, wxRect(0, 0, 8, 6),
            { "HHHHHHHD", //
                "HLLLLLSD", //
                "HL....SD", //
                "HL....SD", //
                "HSSSSSSD", //
                "DDDDDDDD" } },
        { "raised away from the origin", false, false, wxRect(2, 1, 8, 6),
            { "..........", //
                "..HHHHHHHD", //
                "..HLLLLLSD", //
                "..HL....SD", //
                "..HL....SD", //
                "..HSSSSSSD", //
                "..DDDDDDDD" } },
        { "default", true, false, wxRect(0, 0, 10, 8),
            { "DDDDDDDDDD", //
                "DHHHHHHHDD", //
                "DHLLLLLSDD", //
                "DHL....SDD", //
                "DHL....SDD", //
                "DHSSSSSSDD", //
                "DDDDDDDDDD", //
                "DDDDDDDDDD" } },
        { "pushed", false, true, wxRect(0, 0, 10, 8),
            { "DDDDDDDDDD", //
                "DSSSSSSSSD", //
                "DS......SD", //
                "DS......SD", //
                "DS......SD", //
                "DS......SD", //
                "DSSSSSSSSD", //
                "DDDDDDDDDD" } },
        { "pushed default", true, true, wxRect(0, 0, 10, 8),
            { "DDDDDDDDDD", //
                "DSSSSSSSSD", //
                "DS......SD", //
                "DS......SD", //
                "DS......SD", //
                "DS......SD", //
                "DSSSSSSSSD", //
                "DDDDDDDDDD" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DrawClassicFrame shrinks the rectangle it is given, so it works on a copy and the case
        // keeps the original for the comparison below.
        wxRect rect = c.rect;
        // GetRight and GetBottom name the last pixel inside, hence the 1. The bitmap also takes in
        // the offset: the rectangle 2, 1, 8, 6 ends at 9 and 6 and gives a map of 10 by 7.
        int w = c.rect.GetRight() + 1, h = c.rect.GetBottom() + 1;
        Map actual = render(w, h, [&](wxDC& dc) {
            dc.SetPen(*wxRED_PEN);
            DrawClassicFrame(dc, rect, c.isDefault, c.pushed);
            EXPECT_EQ(dc.GetPen().GetColour(), *wxRED); // the caller's pen is back
        });
        EXPECT_EQ(actual, c.expected);
        // Four pixels go from each side whatever the state. Deflate stops at zero: the 8 by 6
        // rectangle ends up with no width and a height of 0, not -2.
        EXPECT_EQ(rect, wxRect(c.rect).Deflate(4));
    }
}

TEST(ButtonDraw, DarkFramesAreOneOutline)
{
    FrameColours colours;
    // Declared after the colours, so the theme scope ends first and the overrides are taken away
    // after it.
    vork::gui::wx::testing::ThemeScope dark(1);
    struct Case
    {
        const char* name;
        bool isDefault, pushed;
        char letter;
    };
    // Pushed wins over default: the last two cases share a letter.
    const Case cases[] = {
        { "plain: button shadow", false, false, 'S' },
        { "default: button highlight", true, false, 'H' },
        { "pushed: highlight", false, true, 'B' },
        { "pushed default: highlight", true, true, 'B' },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRect rect(0, 0, 12, 10);
        Map actual = render(12, 10, [&](wxDC& dc) { DrawClassicFrame(dc, rect, c.isDefault, c.pushed); });
        // All ten rows start as a side row, one letter, ten dots, one letter; then the first and
        // the last become solid lines.
        Map expected(10, std::string(1, c.letter) + std::string(10, '.') + std::string(1, c.letter));
        expected.front() = expected.back() = std::string(12, c.letter);
        EXPECT_EQ(actual, expected);
        // The outline is one pixel wide, yet four pixels still go from each side, as with the
        // classic frames: 12 - 8 = 4 wide and 10 - 8 = 2 high.
        EXPECT_EQ(rect, wxRect(4, 4, 4, 2));
    }
}

// The right and bottom lines lie at x + width and y + height, so a 3 by 2 rectangle at 1, 1 covers
// 4 by 3 pixels: columns 1 to 4 and rows 1 to 3.
TEST(ButtonDraw, FrameRectTakesTheSelectedPen)
{
    FrameColours colours;
    Map outlined = render(6, 5, [](wxDC& dc) {
        // This is the colour of the table's button shadow, so the outline reads back as S.
        dc.SetPen(wxPen(wxColour(80, 80, 80)));
        DrawFrameRect(dc, wxRect(1, 1, 3, 2));
    });
    Map expected { "......", ".SSSS.", ".S..S.", ".SSSS.", "......" };
    EXPECT_EQ(outlined, expected);
    // With a transparent pen nothing may be painted, neither the outline nor a filling.
    Map none = render(4, 4, [](wxDC& dc) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        DrawFrameRect(dc, wxRect(0, 0, 3, 3));
    });
    EXPECT_EQ(none, Map(4, "...."));
}

TEST(ButtonDraw, LabelsAreCentredInTheirRectangle)
{
    wxBitmap bitmap(200, 100, 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    // The sizes are measured with the same font and context as the labels, so the expected
    // rectangles hold whatever the platform's normal font is.
    wxCoord oneW, oneH, twoW, twoH;
    dc.GetTextExtent("Ok", &oneW, &oneH);
    dc.GetMultiLineTextExtent("Apply\nall", &twoW, &twoH);
    struct Case
    {
        const char* name;
        const char* label;
        unsigned format;
        wxRect rect;
        wxCoord w, h;
    };
    const Case cases[] = {
        { "one line", "Ok", 0, wxRect(0, 0, 80, 30), oneW, oneH },
        { "mnemonic taken out", "&Ok", 0, wxRect(0, 0, 80, 30), oneW, oneH },
        { "one line away from the origin", "Ok", DT_SINGLELINE, wxRect(13, 7, 61, 25), oneW, oneH },
        { "two lines", "Apply\nall", 0, wxRect(0, 0, 90, 60), twoW, twoH },
        { "two lines away from the origin", "Apply\nall", 0, wxRect(21, 9, 91, 57), twoW, twoH },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRect m = MeasureLabel(dc, c.rect, c.label, c.format);
        // The two halves are cut to whole pixels separately. For a label 17 wide in a width of 80
        // that is 40 - 8 = 32, while halving the difference of 63 would give 31.
        wxRect expected(
            c.rect.x + (c.rect.width / 2 - c.w / 2), c.rect.y + (c.rect.height / 2 - c.h / 2), c.w, c.h);
        EXPECT_EQ(m, expected);
    }
    wxCoord ampW, ampH, plainW, plainH;
    dc.GetTextExtent("A&B", &ampW, &ampH);
    dc.GetTextExtent("AB", &plainW, &plainH);
    // A doubled ampersand stands for one visible character, DT_NOPREFIX keeps a single one as
    // text, and without either it marks a mnemonic and takes up no width.
    EXPECT_EQ(MeasureLabel(dc, wxRect(0, 0, 100, 20), "A&&B", 0).width, ampW);
    EXPECT_EQ(MeasureLabel(dc, wxRect(0, 0, 100, 20), "A&B", DT_NOPREFIX).width, ampW);
    EXPECT_EQ(MeasureLabel(dc, wxRect(0, 0, 100, 20), "A&B", 0).width, plainW);
}

TEST(ButtonDraw, DrawLabelPaintsInsideTheMeasuredRectangleAndRestoresTheContext)
{
    const wxRect rect(10, 5, 120, 40);
    const wxColour ink(0, 0, 160);
    wxBitmap bitmap(140, 50, 24);
    // Lives outside the block because the pixels are checked against it after the context has
    // gone.
    wxRect measured;
    {
        wxMemoryDC dc(bitmap);
        dc.SetFont(*wxNORMAL_FONT);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Text colour and background mode are set to values DrawLabel has to change or could leave
        // behind, so the checks after the call show whether it put them back.
        dc.SetTextForeground(*wxGREEN);
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        measured = MeasureLabel(dc, rect, "Two\nlines", 0);
        DrawLabel(dc, rect, "Two\nlines", ink, 0);
        EXPECT_EQ(dc.GetTextForeground(), *wxGREEN);
        EXPECT_EQ(dc.GetBackgroundMode(), wxBRUSHSTYLE_SOLID);
    }
    wxImage image = bitmap.ConvertToImage();
    int inked = 0, outside = 0, darkest = 255 * 3;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            int sum = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
            // Pure white is untouched background; everything else counts as ink, the pale edge
            // pixels of smoothed text included.
            if (sum == 255 * 3)
                continue;
            ++inked;
            outside += !measured.Contains(x, y);
            if (sum < darkest) {
                darkest = sum;
                EXPECT_GE(image.GetBlue(x, y), image.GetRed(x, y)); // ink, not the green of before
            }
        }
    // Without this, a label that was not drawn at all would pass the next check, as it has no
    // pixels outside either.
    EXPECT_GT(inked, 20);
    EXPECT_EQ(outside, 0);
}

// The item flags are passed in, but hovering depends on where the pointer really is, so the test
// moves it. Disabled wins over pressed, pressed over hovered, and hovered over focused.
TEST(ButtonDraw, DrawStates)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "button states", wxPoint(80, 80), wxSize(240, 120));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* button = new Button(frame, "Press");
    sizer->Add(button, 0, wxALL, 10);
    frame->SetSizer(sizer);
    // Gives the button its final place before its screen rectangle is used to aim the pointer.
    frame->Layout();
    vork::gui::wx::testing::saveScreenshot(frame, "button_states");
    wxUIActionSimulator sim;
    struct Case
    {
        const char* name;
        unsigned itemState;
        bool pointerOver;
        int state;
    };
    const Case cases[] = {
        { "normal", 0, false, DrawNormal },
        { "focused", ItemFocus, false, DrawFocused },
        { "pressed", ItemSelected, false, DrawPressed },
        { "pressed and focused", ItemSelected | ItemFocus, false, DrawPressed },
        { "disabled", ItemDisabled, false, DrawDisabled },
        { "disabled and pressed", ItemDisabled | ItemSelected, true, DrawDisabled },
        { "hovered", 0, true, DrawHot },
        { "hovered and focused", ItemFocus, true, DrawHot },
        { "hovered and pressed", ItemSelected, true, DrawPressed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRect r = button->GetScreenRect();
        // Either the middle of the button or a point 40 pixels beyond the frame's bottom right
        // corner, clear of the button.
        wxPoint target = c.pointerOver ? r.GetPosition() + wxPoint(r.width / 2, r.height / 2)
                                       : frame->GetScreenRect().GetBottomRight() + wxPoint(40, 40);
        sim.MouseMove(target);
        // A simulated move can take effect late, so events are handled until the pointer has
        // arrived; asking for the state earlier could give that of the previous case.
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxGetMousePosition() == target; }));
        EXPECT_EQ(button->GetDrawState(c.itemState), c.state);
    }
    // A destroyed frame is deleted later, from the event loop, so events are run briefly before
    // the test ends.
    frame->Destroy();
    qor::testing::pumpFor(10);
}

TEST(ButtonDraw, ThemedBackgroundLeavesTheContentArea)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "button background", wxPoint(80, 80), wxSize(240, 120));
    auto* button = new Button(frame, "Fill");
    button->SetBackgroundColour(wxColour(0, 200, 0));
    wxBitmap bitmap(80, 30, 24);
    wxRect rect(0, 0, 80, 30);
    {
        wxMemoryDC dc(bitmap);
        // The rectangle goes in as the whole button and comes back as the area left for the
        // content.
        button->DrawThemedBackground(dc, rect, 0);
    }
    // the frame's 2 pixels at 96 dpi, then one more
    EXPECT_EQ(rect, wxRect(3, 3, 74, 24));
    wxImage image = bitmap.ConvertToImage();
    // The content area spans 3 to 76 across and 3 to 26 down, so these are its middle and points
    // one pixel in from two opposite corners.
    for (wxPoint p : { wxPoint(4, 4), wxPoint(40, 15), wxPoint(75, 25) }) {
        SCOPED_TRACE(p.x);
        EXPECT_EQ(image.GetRed(p.x, p.y), 0);
        EXPECT_EQ(image.GetGreen(p.x, p.y), 200);
    }
    frame->Destroy();
    qor::testing::pumpFor(10);
}

} // namespace
