// The image control in a real window: the first image of the strip until another is chosen, always at
// the top-left corner.
#include "mfc/bmp_for_ev_info.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

TEST(BmpForEvInfo, ShowsTheChosenImageAtTheTopLeft)
{
    // Panel and control belong to their parent windows, so destroying the frame at the end frees
    // all three; nothing is deleted by hand.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "images", wxPoint(60, 60), wxSize(200, 120));
    auto* panel = new wxPanel(frame);
    panel->SetBackgroundColour(wxColour(240, 240, 240));
    auto* control = new editor::VBmpForEvInfo();
    ASSERT_TRUE(control->Create(panel, wxID_ANY, wxPoint(10, 10), wxSize(48, 40)));
    EXPECT_EQ(control->GetImageCount(), 5);
    EXPECT_EQ(control->GetImageIndex(), 0);
    frame->Show();
    pumpUntil([control] { return control->IsShownOnScreen(); });
    // Being shown does not mean being painted: the extra time lets the first paint reach the
    // screen before anything is grabbed.
    pumpFor(100);

    struct Case
    {
        int index;
        const char* golden;
    };
    for (const Case& c : { Case { 0, "ev_info_first.png" }, Case { 2, "ev_info_third.png" } }) {
        SCOPED_TRACE(c.golden);
        control->SetImageIndex(c.index);
        // Update carries out the pending repaint now, and the pumping after it gives the screen
        // time to show the new image; without both the grab could still hold the previous one.
        control->Update();
        pumpFor(100);
        const wxImage shown = grabScreen(control->GetScreenRect());
        ASSERT_TRUE(shown.IsOk());
        // Saved before the comparison, so the picture is written for a mismatch as well.
        saveImage(shown, c.golden);
        EXPECT_EQ(compareGolden(shown, c.golden, 8), "");
    }
    // Destroying a top-level window is deferred to the event loop; the pumping lets it go before
    // the next test opens its own frame.
    frame->Destroy();
    pumpFor(20);
}

// Pixels of the image that differ from the colour by more than a little.
int pixelsApartFrom(const wxImage& image, const wxColour& colour)
{
    // A pixel counts once if any one channel is off by more than 8: against 240, a channel from
    // 232 to 248 still passes as background, 231 does not.
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (std::abs(image.GetRed(x, y) - colour.Red()) > 8 || std::abs(image.GetGreen(x, y) - colour.Green()) > 8
                || std::abs(image.GetBlue(x, y) - colour.Blue()) > 8)
                ++count;
    return count;
}

TEST(BmpForEvInfo, AnIndexOutsideTheStripShowsOnlyTheBackground)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "images", wxPoint(60, 60), wxSize(200, 120));
    auto* panel = new wxPanel(frame);
    const wxColour background(240, 240, 240);
    panel->SetBackgroundColour(background);
    auto* control = new editor::VBmpForEvInfo();
    ASSERT_TRUE(control->Create(panel, wxID_ANY, wxPoint(10, 10), wxSize(48, 40)));
    ASSERT_EQ(control->GetImageCount(), 5);
    frame->Show();
    pumpUntil([control] { return control->IsShownOnScreen(); });
    pumpFor(100);

    const struct
    {
        int index;
        bool drawn;
    } cases[] = { { 0, true }, { 4, true }, { 5, false }, { 6, false }, { -1, false }, { 3, true } };
    // With five images 0 and 4 are the ends of the valid range, 5 is the first index past it. The
    // closing 3 shows that the control draws again after invalid ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        control->SetImageIndex(c.index);
        // An index outside the strip is kept as given, neither clamped nor refused: after -1 the
        // control reports -1.
        EXPECT_EQ(control->GetImageIndex(), c.index);
        control->Update();
        pumpFor(100);
        const wxImage shown = grabScreen(control->GetScreenRect());
        ASSERT_TRUE(shown.IsOk());
        // Index 5 comes right after the drawn 4, so the exact zero also proves that the old image
        // was erased.
        if (c.drawn)
            EXPECT_GT(pixelsApartFrom(shown, background), 20);
        else
            EXPECT_EQ(pixelsApartFrom(shown, background), 0);
    }
    frame->Destroy();
    pumpFor(20);
}

TEST(BmpForEvInfo, MissingStripShowsNothing)
{
    // No window is created here: an unknown strip number gives a count of zero instead of a
    // failure in the constructor.
    editor::VBmpForEvInfo control(999);
    EXPECT_EQ(control.GetImageCount(), 0);
}

} // namespace
