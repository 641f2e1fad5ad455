// The toolbar art: tool background colours by state, the highlight colour kept across drawing,
// the plain background and the drop-down arrows made once per scale.
#include "vork/widgets/toolbar_art.h"

#include "testing/testsupport.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <memory>

namespace {

using namespace vork::gui::wx;

// Goes from x (f = 0) to y (f = 1) and cuts each channel to a whole number instead of rounding it:
// from 10 to 20 at 0.25 gives 12.5 and so 12. The expected colours are compared exactly, so this
// cut matters.
wxColour blend(const wxColour& x, const wxColour& y, double f)
{
    auto c = [f](int a, int b) { return int(a + (b - a) * f); };
    return wxColour(c(x.Red(), y.Red()), c(x.Green(), y.Green()), c(x.Blue(), y.Blue()));
}

TEST(AuiToolbarArt, ItemColourFollowsTheState)
{
    AuiToolbarArt art;
    // Until a highlight colour is set, the art answers with a 5 % blend of its own.
    EXPECT_EQ(art.highlightColour(), faceTextBlend(0.05));
    art.setHighlightColour(wxColour(100, 120, 140));
    const wxColour h = art.highlightColour();
    const wxColour b = art.baseHighlight();
    struct Case
    {
        const char* name;
        int state;
        bool sticky;
        wxColour expected;
    };
    // Two blends in this order, with the channels cut to whole numbers in between. Doing both in
    // one step could give a channel that is off by one.
    const wxColour hoverChecked = blend(blend(h, b, 0.7), wxColour(255, 255, 255), 0.2);
    // The checked state alone gives the base colour, and hover or the sticky flag brightens it.
    // Pressed and disabled override checked and leave the plain highlight, as does hover without
    // checked.
    const Case cases[] = {
        { "plain", 0, false, h },
        { "checked", wxAUI_BUTTON_STATE_CHECKED, false, b },
        { "hovered", wxAUI_BUTTON_STATE_HOVER, false, h },
        { "hovered and checked", wxAUI_BUTTON_STATE_HOVER | wxAUI_BUTTON_STATE_CHECKED, false, hoverChecked },
        { "sticky and checked", wxAUI_BUTTON_STATE_CHECKED, true, hoverChecked },
        { "pressed and checked", wxAUI_BUTTON_STATE_PRESSED | wxAUI_BUTTON_STATE_CHECKED, false, h },
        { "disabled and checked", wxAUI_BUTTON_STATE_DISABLED | wxAUI_BUTTON_STATE_CHECKED, false, h },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxAuiToolBarItem item;
        item.SetState(c.state);
        item.SetSticky(c.sticky);
        EXPECT_EQ(art.itemColour(item), c.expected);
    }
    // 70 % toward the base, then 20 % toward white, each channel truncated
    wxAuiToolBarItem item;
    item.SetState(wxAUI_BUTTON_STATE_HOVER | wxAUI_BUTTON_STATE_CHECKED);
    art.setHighlightColour(wxColour(0, 0, 0));
    // Read again after the highlight was changed, so the expected value rests on the base that
    // belongs to the new highlight.
    const wxColour base = art.baseHighlight();
    // With a black highlight the first blend is just 70 % of the base. A base red of 103 gives
    // 72.1, cut to 72; then 72 + 183 * 0.2 = 108.6, cut to 108.
    const int red = int(int(base.Red() * 0.7) + (255 - int(base.Red() * 0.7)) * 0.2);
    EXPECT_EQ(art.itemColour(item).Red(), red);
}

TEST(AuiToolbarArt, DrawingKeepsTheHighlightAndMakesArrowsOncePerScale)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "toolbar", wxPoint(50, 50), wxSize(300, 100));
    auto* bar = new wxAuiToolBar(frame);
    auto* art = new AuiToolbarArt;
    // The toolbar takes ownership of the art provider, so the test neither deletes it nor uses it
    // after the frame is destroyed.
    bar->SetArtProvider(art);
    const wxBitmap icon = iconFromSvgPath("m 2,2 12,0 0,12 -12,0 z").bitmap(100);
    bar->AddTool(1, "one", icon, "one", wxITEM_CHECK);
    bar->AddTool(2, "two", icon, "two");
    bar->SetToolDropDown(2, true);
    bar->Realize();
    frame->Show();
    // The arrow count below is read after the bar has been shown and has had time to paint, so
    // that it starts from a bar with its arrows already made.
    qor::testing::pumpUntil([bar] { return bar->IsShownOnScreen(); });
    qor::testing::pumpFor(50);
    vork::gui::wx::testing::saveScreenshot(frame, "toolbar-art");

    // The cast holds because the provider was set above and is an AuiToolbarArt.
    auto* drawn = static_cast<AuiToolbarArt*>(bar->GetArtProvider());
    const wxColour before = drawn->highlightColour();
    EXPECT_GE(drawn->arrowBuilds(), 1);
    // Kept as the starting point: the drawing below takes place at the same scale and must not
    // raise it.
    const int builds = drawn->arrowBuilds();
    EXPECT_EQ(drawn->arrowScale(), int(scalePercentOfDpi(getDpi(bar))));
    EXPECT_TRUE(drawn->dropDownBitmap().IsOk());

    wxBitmap bitmap(40, 40, 24);
    wxMemoryDC dc(bitmap);
    for (int state : { 0, wxAUI_BUTTON_STATE_HOVER | wxAUI_BUTTON_STATE_CHECKED, int(wxAUI_BUTTON_STATE_PRESSED) }) {
        SCOPED_TRACE(state);
        // A copy of the bar's tool takes the state, so the tool in the bar keeps its own.
        wxAuiToolBarItem item(*bar->FindTool(2));
        item.SetState(state);
        drawn->DrawButton(dc, bar, item, wxRect(0, 0, 40, 40));
        // Checked after each call, not once at the end, so that a colour changed by DrawButton and
        // put back by DrawDropDownButton would still be noticed.
        EXPECT_EQ(drawn->highlightColour(), before);
        drawn->DrawDropDownButton(dc, bar, item, wxRect(0, 0, 40, 40));
        EXPECT_EQ(drawn->highlightColour(), before);
    }
    EXPECT_EQ(drawn->arrowBuilds(), builds); // same scale: the bitmaps are reused

    // the plain background reaches one pixel beyond the rectangle on every side
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The rectangle covers pixels 10 to 19, so one pixel more on every side means 9 to 20. Pixels
    // 9 and 20 must have the face colour, while pixel 8 keeps the white of the cleared bitmap.
    drawn->DrawPlainBackground(dc, bar, wxRect(10, 10, 10, 10));
    // The bitmap is released from the DC before it is converted, since a bitmap still selected
    // into a DC should not be read.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    const wxColour face = SmartColour(15).colour();
    EXPECT_EQ(wxColour(image.GetRed(9, 9), image.GetGreen(9, 9), image.GetBlue(9, 9)), face);
    EXPECT_EQ(wxColour(image.GetRed(20, 20), image.GetGreen(20, 20), image.GetBlue(20, 20)), face);
    EXPECT_EQ(wxColour(image.GetRed(8, 8), image.GetGreen(8, 8), image.GetBlue(8, 8)), *wxWHITE);

    // Clone hands over a new object that the caller owns, hence the unique_ptr. The copy must
    // bring its base colour and arrow scale with it.
    std::unique_ptr<wxAuiToolBarArt> clone(drawn->Clone());
    auto* copy = dynamic_cast<AuiToolbarArt*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->baseHighlight(), drawn->baseHighlight());
    EXPECT_EQ(copy->arrowScale(), drawn->arrowScale());
    frame->Destroy();
}

// The drop-down arrow takes the button text colour, and the disabled one the grey text colour;
// both follow the system colours at the time they are made.
TEST(AuiToolbarArt, ArrowsTakeTheButtonTextAndTheGreyTextColours)
{
    const int greyText = 17;
    const int buttonText = 18;
    // The overrides come before updateArrows, because the arrows keep the colours that were valid
    // when they were made.
    ColourGroupSystem::setOverride(greyText, Rgba { 200, 10, 20, 255 });
    ColourGroupSystem::setOverride(buttonText, Rgba { 10, 30, 220, 255 });
    auto* frame = new wxFrame(nullptr, wxID_ANY, "arrows", wxPoint(50, 50), wxSize(200, 100));
    frame->Show();
    AuiToolbarArt art;
    // Called directly, since this art belongs to no toolbar and no drawing would make its arrows.
    art.updateArrows(frame);
    // the colour of the arrow's most opaque pixel
    auto ink = [](const wxBitmapBundle& bundle) {
        const wxImage image = bundle.GetBitmap(bundle.GetDefaultSize()).ConvertToImage();
        int best = -1;
        wxColour colour;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                const int alpha = image.HasAlpha() ? image.GetAlpha(x, y) : 255;
                if (alpha > best) {
                    best = alpha;
                    colour = wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
                }
            }
        EXPECT_GT(best, 200);
        return colour;
    };
    const struct
    {
        const char* name;
        const wxBitmapBundle& bundle;
        wxColour colour;
    } cases[] = {
        { "enabled", art.dropDownBitmap(), wxColour(10, 30, 220) },
        { "disabled", art.disabledDropDownBitmap(), wxColour(200, 10, 20) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.bundle.IsOk());
        const wxColour shown = ink(c.bundle);
        // A difference of 2 per channel is allowed for rounding when the arrow is drawn and
        // converted.
        EXPECT_NEAR(shown.Red(), c.colour.Red(), 2);
        EXPECT_NEAR(shown.Green(), c.colour.Green(), 2);
        EXPECT_NEAR(shown.Blue(), c.colour.Blue(), 2);
    }
    // The overrides are set on the class and not on an object of this test, so going out of scope
    // would not undo them.
    ColourGroupSystem::setOverride(greyText, Rgba {});
    ColourGroupSystem::setOverride(buttonText, Rgba {});
    frame->Destroy();
}

} // namespace
