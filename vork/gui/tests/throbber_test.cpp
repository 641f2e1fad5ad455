// The throbber: its colour and geometry rules, the clock subscription, the repaint rate before and
// after the first idle event, and where the arc is drawn.
#include "vork/gui/throbber.h"

#include "testing/testsupport.h"
#include "vork/gui/tests/gui_test_app.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpUntil;

TEST(Throbber, ColourIsMidwayToTheContrast)
{
    struct Case
    {
        const char* name;
        wxColour background;
        wxColour expected;
    };
    const Case cases[] = {
        { "white", wxColour(255, 255, 255), wxColour(127, 127, 127, 255) }, // midway to black, truncated
        { "black", wxColour(0, 0, 0), wxColour(127, 127, 127, 255) }, // midway to white
        { "dark blue", wxColour(0, 0, 200), wxColour(127, 127, 227, 255) }, // lum 22: towards white
        { "yellow", wxColour(255, 255, 0), wxColour(127, 127, 0, 255) }, // lum 226: towards black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxColour got = throbberColour(c.background);
        EXPECT_EQ(got.Red(), c.expected.Red());
        EXPECT_EQ(got.Green(), c.expected.Green());
        EXPECT_EQ(got.Blue(), c.expected.Blue());
        EXPECT_EQ(got.Alpha(), 255);
    }
}

TEST(Throbber, StrokeAndRadius)
{
    struct Case
    {
        int w, h;
        double stroke, radius;
    };
    const Case cases[] = { { 16, 16, 1.6, 7.2 }, { 10, 10, 1.5, 4.25 }, { 40, 24, 2.4, 10.8 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const ThrobberGeometry g = throbberGeometry(c.w, c.h);
        EXPECT_NEAR(g.stroke, c.stroke, 1e-9);
        EXPECT_NEAR(g.radius, c.radius, 1e-9);
    }
}

TEST(Throbber, AnglesAtTimeZero)
{
    double a1, a2;
    throbberAngles(0, 1000.0, 2200.0, a1, a2);
    EXPECT_NEAR(a1, 0.0, 1e-12);
    EXPECT_NEAR(a2, std::numbers::pi * (1 - std::cos(0.7 * std::numbers::pi)), 1e-12);
}

// The arc as a whole turns once per turn period; each end eases through a half turn per spin
// period, the end 0.7 of a spin ahead of the start.
TEST(Throbber, AnglesFollowTheTurnAndTheSpin)
{
    using std::numbers::pi;
    auto ease = [](double f) { return pi * (1 - std::cos(pi * f)); };
    struct Case
    {
        std::uint32_t t;
        double a1, a2;
    };
    const Case cases[] = {
        { 250, pi / 4 + ease(0.25), pi / 4 + ease(0.95) },
        { 500, pi / 2 + pi, pi / 2 + ease(0.2) },
        { 1000, pi, pi + ease(0.7) },
        { 1500, 1.5 * pi + pi, 1.5 * pi + ease(0.2) },
        { 2000, 0, ease(0.7) }, // one whole turn: back where it started
        { 3000, pi, pi + ease(0.7) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        double a1 = -1, a2 = -1;
        throbberAngles(c.t, 1000.0, 2000.0, a1, a2);
        EXPECT_NEAR(a1, c.a1, 1e-9);
        EXPECT_NEAR(a2, c.a2, 1e-9);
    }
}

struct Host
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "throbber", wxPoint(60, 60), wxSize(200, 120));
    ~Host() { frame->Destroy(); }
};

TEST(Throbber, RunningSubscribesOnceAndStoppingLetsGo)
{
    Host host;
    auto* throbber = new Throbber(host.frame);
    EXPECT_EQ(throbber->GetSize(), throbber->GetMinSize());
    EXPECT_EQ(throbber->GetSize().x, throbber->GetSize().y);
    EXPECT_TRUE(throbber->GetExtraStyle() & wxWS_EX_PROCESS_IDLE);
    const int before = throbber->repaintCount();
    throbber->setRunning(false); // already stopped: nothing
    EXPECT_EQ(throbber->repaintCount(), before);
    throbber->setRunning(true);
    throbber->setRunning(true);
    EXPECT_TRUE(throbber->holdsTimer());
    EXPECT_EQ(AnimTimer::sharedFast()->tick->liveSlotCount(), 1u);
    EXPECT_EQ(throbber->repaintCount(), before + 1);
    throbber->setRunning(false);
    EXPECT_FALSE(throbber->holdsTimer());
    EXPECT_EQ(throbber->repaintCount(), before + 2);
    throbber->setSize(24);
    EXPECT_EQ(throbber->GetSize(), wxSize(24, 24));
    EXPECT_EQ(throbber->GetMaxSize(), wxSize(24, 24));
}

TEST(Throbber, BeforeTheFirstIdleTicksRepaintFourTimesASecond)
{
    Host host;
    auto* throbber = new Throbber(host.frame);
    std::uint32_t now = 0xFFFFFF00u; // the clock wraps around during the test
    throbber->setClock([&] { return now; });
    throbber->setRunning(true);
    const int start = throbber->repaintCount();
    for (int i = 0; i < 63; ++i) { // 1008 ms in 16 ms steps
        now += 16;
        throbber->onTick();
    }
    // repaints at the first tick, then 256, 512 and 768 ms later
    EXPECT_EQ(throbber->repaintCount() - start, 4);

    wxIdleEvent idle;
    throbber->ProcessWindowEvent(idle);
    const int afterIdle = throbber->repaintCount();
    for (int i = 0; i < 10; ++i) {
        now += 16;
        throbber->onTick();
    }
    EXPECT_EQ(throbber->repaintCount() - afterIdle, 10);
    throbber->setRunning(false);
    throbber->onTick(); // stopped: ignored
    EXPECT_EQ(throbber->repaintCount() - afterIdle, 11); // the stop's own repaint only
}

TEST(Throbber, ArcAtTimeZeroLiesInTheUpperRightQuarter)
{
    Host host;
    host.frame->SetBackgroundColour(*wxWHITE);
    auto* throbber = new Throbber(host.frame);
    throbber->SetBackgroundColour(*wxWHITE);
    throbber->setBackgroundSmartColour(SmartColour(wxColour(255, 255, 255)));
    throbber->setClock([] { return std::uint32_t(0); });
    wxBitmap bitmap(32, 32, 24);
    throbber->paintInto(bitmap);
    wxImage stopped = bitmap.ConvertToImage();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(stopped.GetRed(x, y), 255) << x << "," << y;

    throbber->setRunning(true);
    throbber->paintInto(bitmap);
    const wxImage image = bitmap.ConvertToImage();
    // at t = 0 the arc runs from 0 down to 285.8 degrees (y pointing down): the upper right
    const double r = throbberGeometry(32, 32).radius;
    const double mid = (360.0 + 285.8) / 2 * std::numbers::pi / 180;
    const int x = int(16 + r * std::cos(mid));
    const int y = int(16 + r * std::sin(mid));
    EXPECT_NEAR(image.GetRed(x, y), 127, 30) << x << "," << y;
    // the lower left and a point past the arc's end stay white
    EXPECT_EQ(image.GetRed(int(16 - r * 0.7), int(16 + r * 0.7)), 255);
    EXPECT_EQ(image.GetRed(16, int(16 + r)), 255);
    EXPECT_EQ(image.GetRed(16, 16), 255); // the centre
    vork::gui::wx::testing::saveImage(image, "throbber-t0");
    throbber->setRunning(false);
}

TEST(Throbber, RunningInAWindowRepaintsOnTheClock)
{
    Host host;
    auto* throbber = new Throbber(host.frame);
    host.frame->Show();
    throbber->setRunning(true);
    const int start = throbber->repaintCount();
    EXPECT_TRUE(pumpUntil([&] { return throbber->repaintCount() >= start + 3; }));
    throbber->setRunning(false);
}

// Blue counts towards the brightness too, and the turn from white to black lies between brightness
// 127 and 128; the alpha goes midway to opaque.
TEST(Throbber, ContrastTurnsAtMidBrightness)
{
    struct Case
    {
        const char* name;
        wxColour background;
        wxColour expected;
    };
    const Case cases[] = {
        { "lum 127 with much blue: towards white", wxColour(0, 168, 253), wxColour(127, 211, 254, 255) },
        { "lum 128 with much blue: towards black", wxColour(0, 169, 254), wxColour(0, 84, 127, 255) },
        { "light blue, lum 142", wxColour(128, 128, 255), wxColour(64, 64, 127, 255) },
        { "grey 126", wxColour(126, 126, 126), wxColour(190, 190, 190, 255) },
        { "grey 129", wxColour(129, 129, 129), wxColour(64, 64, 64, 255) },
        { "red, lum 76", wxColour(255, 0, 0), wxColour(255, 127, 127, 255) },
        { "green, lum 149", wxColour(0, 255, 0), wxColour(0, 127, 0, 255) },
        { "transparent black", wxColour(0, 0, 0, 0), wxColour(127, 127, 127, 127) },
        { "half transparent light grey", wxColour(200, 200, 200, 100), wxColour(100, 100, 100, 177) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxColour got = throbberColour(c.background);
        EXPECT_EQ(got.Red(), c.expected.Red());
        EXPECT_EQ(got.Green(), c.expected.Green());
        EXPECT_EQ(got.Blue(), c.expected.Blue());
        EXPECT_EQ(got.Alpha(), c.expected.Alpha());
    }
}

} // namespace
