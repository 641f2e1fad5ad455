// The splash picture (opaque text areas, clipped rectangles, the version text) and the splash frame
// on a clock the test drives: it stays at least two seconds and closes at the first tick after that.
#include "vork/gui/splash.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/settings.h>

namespace {

using namespace vork::gui::wx;
using vork::String;
using vork::gui::wx::testing::compareGolden;
using vork::gui::wx::testing::saveScreenshot;

// The upper half gets alpha 0 and the lower half 200; for a height of 100, rows 0 to 49 are clear
// and rows 50 to 99 partly opaque. Neither value is 255, so a pixel that was made opaque can be
// told from an untouched one in both halves.
wxBitmap transparentPicture(int w, int h)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), 20, 40, 90);
    image.InitAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetAlpha(x, y, y < h / 2 ? 0 : 200);
    return wxBitmap(image, 32);
}

TEST(SplashBitmap, TextAreasBecomeOpaque)
{
    SplashBitmap splash(transparentPicture(200, 100));
    splash.drawCentredText(wxRect(0, 0, 200, 50), "Loading");
    ASSERT_EQ(splash.rects().size(), 1u);
    // The expected rectangle is measured with the default GUI font and centred with the same
    // integer division, so the test holds on machines with different fonts.
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wxSize text = dc.GetTextExtent("Loading");
    const wxRect expected((200 - text.x) / 2, (50 - text.y) / 2, text.x, text.y);
    EXPECT_EQ(splash.rects()[0], expected);
    // Only the 10 by 10 pixels from (190, 90) to (199, 99) lie inside the picture; finish() must
    // make those opaque and leave out the rest of the 30 by 30 rectangle.
    splash.addRect(wxRect(190, 90, 30, 30)); // reaches past the corner
    const wxImage done = splash.finish().ConvertToImage();
    ASSERT_TRUE(done.HasAlpha());
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool inText = expected.Contains(x, y);
            const bool inCorner = x >= 190 && y >= 90;
            const int original = y < 50 ? 0 : 200;
            const int want = inText || inCorner ? 255 : original;
            // The first wrong pixel ends the test, as a shifted rectangle would otherwise report
            // thousands of failures.
            if (done.GetAlpha(x, y) != want) {
                ADD_FAILURE() << "alpha at " << x << "," << y << " is " << int(done.GetAlpha(x, y));
                return;
            }
        }
}

TEST(SplashBitmap, VersionText)
{
    EXPECT_EQ(splashVersionText(3, 1, 4, 1234), String("3.1.4 build 1234"));
    SplashBitmap splash(transparentPicture(240, 80));
    splash.drawVersion(wxRect(0, 0, 240, 40)); // the test program's version record is 3.1.4.1234
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    ASSERT_EQ(splash.rects().size(), 1u);
    EXPECT_EQ(splash.rects()[0].GetSize(), dc.GetTextExtent("3.1.4 build 1234"));
    EXPECT_EQ(compareGolden(splash.finish().ConvertToImage(), "splash_version.png", 8), "");
}

// Time in microseconds, so 2000000 is two seconds. It lives at namespace scope because the time
// source is a lambda without captures, and since the tests share it, SetUp puts it back to zero.
std::int64_t fakeNow = 0;

class SplashFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fakeNow = 0;
        SplashFrame::setTimeSource([] { return fakeNow; });
    }
    // Runs after a failed ASSERT too, so the fake clock is not left installed for later tests.
    void TearDown() override { SplashFrame::setTimeSource(nullptr); }

    // Emits the shared timer's signal directly. Changing fakeNow alone closes nothing: set it
    // first, then tick.
    static void tick() { AnimTimer::shared()->tick.emit(); }
    static void idle()
    {
        qor::testing::pumpFor(20);
        // wxWidgets deletes destroyed top-level windows during idle processing, so a guarded
        // pointer to a closed splash is checked only after this.
        wxTheApp->ProcessIdle();
    }
};

TEST_F(SplashFrameTest, CloseRequestedAfterOneSecondWaitsForTwo)
{
    SplashBitmap picture(transparentPicture(240, 120));
    picture.drawVersion(wxRect(0, 80, 240, 40));
    const wxRect area = wxDisplay(0u).GetClientArea();
    auto* splash = new SplashFrame(picture.finish(), area);
    // The raw pointer stays usable after the destroyed signal, until idle() deletes the frame;
    // from then on only the guard may be looked at.
    vork::GuardedPtr<SplashFrame> watch(splash);
    int destroyed = 0;
    splash->destroyed.connect(nullptr, [&] { ++destroyed; });
    EXPECT_EQ(
        splash->GetPosition(), wxPoint(area.x + (area.width - 240) / 2, area.y + (area.height - 120) / 2));
    EXPECT_EQ(splash->GetName(), wxString("frame"));
    EXPECT_TRUE(splash->HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(splash->HasFlag(wxFRAME_NO_TASKBAR));
    splash->fade(true);
    EXPECT_EQ(splash->alpha(), 1.0);
    saveScreenshot(splash, "splash-frame");

    fakeNow = 1000000;
    EXPECT_FALSE(splash->Destroy()); // too early: only asked
    EXPECT_TRUE(splash->closeRequested());
    fakeNow = 1500000;
    tick();
    EXPECT_FALSE(splash->minimumTimeElapsed());
    EXPECT_EQ(destroyed, 0);
    // Exactly two seconds already counts as elapsed: the request made at 1000000 is still held at
    // 1500000 and is carried out here.
    fakeNow = 2000000;
    tick(); // the first tick after two seconds closes it
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(splash->alpha(), 0.0); // faded out
    idle();
    EXPECT_FALSE(watch);
    tick();
    EXPECT_EQ(destroyed, 1);
}

// Presented before any event loop runs, as a program's start-up does: the screen shows the picture
// at once, not an undrawn window, and it is faded in.
TEST_F(SplashFrameTest, APresentedSplashShowsItsPictureBeforeTheEventLoopRuns)
{
    wxImage image(160, 100);
    image.SetRGB(wxRect(0, 0, 160, 100), 200, 40, 60);
    image.SetRGB(wxRect(0, 40, 160, 20), 250, 250, 250);
    auto* splash = new SplashFrame(wxBitmap(image, 24), wxDisplay(0u).GetClientArea());
    vork::GuardedPtr<SplashFrame> watch(splash);
    // as in a program's start-up: no event loop runs yet
    wxEventLoopBase* const running = wxEventLoopBase::GetActive();
    // With no active loop, present() has to get the picture on screen by itself. The loop is put
    // back straight afterwards, before the screen is read and events are pumped.
    wxEventLoopBase::SetActive(nullptr);
    splash->present();
    wxEventLoopBase::SetActive(running);
    EXPECT_TRUE(splash->painted());
    EXPECT_EQ(splash->alpha(), 1.0);
    const wxImage shown = vork::gui::wx::testing::grabScreen(splash->GetScreenRect());
    ASSERT_TRUE(shown.IsOk());
    struct Point
    {
        int x, y;
        unsigned char r, g, b;
    };
    // One point above the light band (rows 40 to 59), one inside it and one below, so a window
    // filled with a single colour cannot pass.
    for (const Point& p : { Point { 20, 20, 200, 40, 60 }, Point { 80, 50, 250, 250, 250 }, Point { 140, 85, 200, 40, 60 } }) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_NEAR(shown.GetRed(p.x, p.y), p.r, 8);
        EXPECT_NEAR(shown.GetGreen(p.x, p.y), p.g, 8);
        EXPECT_NEAR(shown.GetBlue(p.x, p.y), p.b, 8);
    }
    saveScreenshot(splash, "splash-presented");
    // Past the minimum time, so that Destroy() closes the frame now instead of only noting the
    // request.
    fakeNow = 2500000;
    tick();
    splash->Destroy();
    idle();
    EXPECT_FALSE(watch);
}

TEST_F(SplashFrameTest, RequestAfterTwoSecondsClosesAtOnce)
{
    auto* splash = new SplashFrame(transparentPicture(100, 60), wxRect(0, 0, 400, 300));
    vork::GuardedPtr<SplashFrame> watch(splash);
    int destroyed = 0;
    splash->destroyed.connect(nullptr, [&] { ++destroyed; });
    // The reverse order of the earlier test: the time runs out first and the request follows. Time
    // alone must not close the splash.
    fakeNow = 2500000;
    tick();
    EXPECT_TRUE(splash->minimumTimeElapsed());
    EXPECT_EQ(destroyed, 0); // nobody asked yet
    EXPECT_TRUE(splash->Destroy());
    EXPECT_EQ(destroyed, 1);
    // Still a valid call, because the frame is not deleted before idle() runs.
    splash->Destroy(); // a second request closes nothing more
    EXPECT_EQ(destroyed, 1);
    idle();
    EXPECT_FALSE(watch);
}

TEST_F(SplashFrameTest, DeletedSplashLeavesTheClock)
{
    auto* splash = new SplashFrame(transparentPicture(100, 60), wxRect(0, 0, 400, 300));
    auto clock = AnimTimer::shared();
    // The reference held by the local variable is in both counts, so the drop by one is the
    // frame's own.
    const int references = clock->referenceCount();
    // Deleting directly goes round Destroy() and its two-second wait, so the destructor itself has
    // to let go of the timer.
    delete splash;
    EXPECT_EQ(clock->referenceCount(), references - 1);
    fakeNow = 5000000;
    tick(); // the dead splash's slot is skipped
}

} // namespace
