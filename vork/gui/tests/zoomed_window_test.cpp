// Zoomed windows (fitting, centring, coordinate round trips), drop shadows and the shadow window
// that follows its frame.
#include "vork/gui/zoomed_window.h"

#include "testing/testsupport.h"
#include "vork/gui/shadow.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

// The fixture of the zoom tests: a frame whose sizer stretches one zoomed window over its client
// area, with counters for the two signals. Each test builds its own, so no zoom, fit mode or count
// carries over from another.
struct Scene
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "zoom", wxPoint(30, 30), wxSize(600, 600));
    ZoomedWindow* zoom = new ZoomedWindow(frame, wxBORDER_NONE);
    int transforms = 0;
    int fits = 0;

    explicit Scene(const wxSize& client = wxSize(400, 400))
    {
        // Sets the client size, not the outer one, so the zoomed window gets a known area whatever
        // the width of the frame's borders and title. The expected numbers of the tests rest on
        // it, which is why several assert 400 x 400 first.
        frame->SetClientSize(client);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(zoom, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        pumpUntil([this] { return zoom->IsShownOnScreen(); });
        // The client size was set before the sizer was attached, so the layout is run here
        // explicitly; the zoomed window then fills the frame before a test measures anything.
        frame->Layout();
        pumpFor(30);
        // Connected only after the window is shown and laid out: the signals caused by building
        // the scene are not counted, and both counters stand at 0 when a test begins.
        zoom->transformChanged.connect(nullptr, [this] { ++transforms; });
        zoom->fitChanged.connect(nullptr, [this] { ++fits; });
    }
    // The zoomed window is a child of the frame and goes with it, so it must not be deleted
    // separately.
    ~Scene() { frame->Destroy(); }
};

TEST(ZoomedWindow, FittingScalesAndCentres)
{
    Scene s;
    ASSERT_EQ(s.zoom->GetClientSize(), wxSize(400, 400));
    s.zoom->setContentSize(wxSize(100, 50));
    s.zoom->setFit(true);
    // The width allows 400 / 100 = 4, the height 400 / 50 = 8; the smaller one wins, or the
    // content would overflow. At 4 it is 400 x 200, which leaves 200 of height, half of it above:
    // y = 100.
    EXPECT_DOUBLE_EQ(s.zoom->scale(), 4.0);
    EXPECT_DOUBLE_EQ(s.zoom->transform().x, 0);
    EXPECT_DOUBLE_EQ(s.zoom->transform().y, 100);
    EXPECT_EQ(s.zoom->scaledContentSize(), wxSize(400, 200));
    EXPECT_EQ(s.fits, 1);
    // Only a lower bound: setting the content and turning fitting on may each change the
    // transform, and the test does not fix how often that is signalled.
    EXPECT_GE(s.transforms, 1);
    s.zoom->setFit(true); // no change, no signal
    EXPECT_EQ(s.fits, 1);
}

// Fitting takes the scale of the tighter side and centres the content along the other one.
TEST(ZoomedWindow, FittingCentresAlongTheSideWithRoom)
{
    Scene s;
    ASSERT_EQ(s.zoom->GetClientSize(), wxSize(400, 400));
    struct Case
    {
        const char* name;
        wxSize content;
        double scale, x, y;
        wxSize scaled;
    };
    // Worked for "tall": 400 / 80 = 5 and 400 / 200 = 2, so the scale is 2, the content 160 x 400
    // and x = (400 - 160) / 2 = 120. The last two cases need a scale below 1, so fitting has to
    // shrink as well as enlarge.
    const Case cases[] = {
        { "wide", wxSize(100, 50), 4.0, 0, 100, wxSize(400, 200) },
        { "tall", wxSize(80, 200), 2.0, 120, 0, wxSize(160, 400) },
        { "square", wxSize(100, 100), 4.0, 0, 0, wxSize(400, 400) },
        { "larger than the window, tall", wxSize(400, 800), 0.5, 100, 0, wxSize(200, 400) },
        { "larger than the window, wide", wxSize(1600, 400), 0.25, 0, 150, wxSize(400, 100) },
    };
    // Turned on once, before any content is set: each new content size in the loop must refit by
    // itself, without another call.
    s.zoom->setFit(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.zoom->setContentSize(c.content);
        EXPECT_DOUBLE_EQ(s.zoom->scale(), c.scale);
        EXPECT_DOUBLE_EQ(s.zoom->transform().x, c.x);
        EXPECT_DOUBLE_EQ(s.zoom->transform().y, c.y);
        EXPECT_EQ(s.zoom->scaledContentSize(), c.scaled);
    }
}

// Fitting needs a content of some width and height: an empty one keeps the user's zoom.
TEST(ZoomedWindow, FittingAnEmptyContentKeepsTheUsersZoom)
{
    struct Case
    {
        const char* name;
        wxSize content;
        double scale;
    };
    // With no width, the height alone would still allow 400 / 50 = 8; expecting 2.0 shows that one
    // usable side is not enough. No content that can be fitted here comes to 2.0, so that value
    // marks the kept zoom and the check below can branch on it.
    const Case cases[] = {
        { "content to fit", wxSize(100, 50), 4.0 },
        { "one pixel each way", wxSize(1, 1), 400.0 },
        { "no width", wxSize(0, 50), 2.0 },
        { "no height", wxSize(50, 0), 2.0 },
        { "nothing", wxSize(0, 0), 2.0 },
        { "negative width", wxSize(-5, 50), 2.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        ASSERT_EQ(s.zoom->GetClientSize(), wxSize(400, 400));
        s.zoom->setZoom(2.0);
        s.zoom->setContentSize(c.content);
        s.zoom->setFit(true);
        // The fit mode stays on even where nothing can be fitted: fit() tells what was asked for,
        // not whether the scale came from fitting.
        EXPECT_TRUE(s.zoom->fit());
        EXPECT_DOUBLE_EQ(s.zoom->scale(), c.scale);
        if (c.scale == 2.0) {
            EXPECT_DOUBLE_EQ(s.zoom->transform().x, s.zoom->userTransform().x);
            EXPECT_DOUBLE_EQ(s.zoom->transform().y, s.zoom->userTransform().y);
        }
    }
}

TEST(ZoomedWindow, SmallContentIsCentredAndLargeContentScrolls)
{
    Scene s;
    s.zoom->setContentSize(wxSize(100, 60));
    s.zoom->setZoom(2.0);
    EXPECT_FALSE(s.zoom->fit());
    // At zoom 2 the content is 200 x 120 and is centred on both axes: (400 - 200) / 2 = 100 and
    // (400 - 120) / 2 = 140.
    EXPECT_EQ(s.zoom->toWindow(wxRect(0, 0, 100, 60)), wxRect(100, 140, 200, 120));

    // At 10 the content is 1000 x 600, larger than the client area both ways. There is no room
    // left to centre in, so the offset falls to 0 and the virtual size takes the whole scaled
    // content.
    s.zoom->setZoom(10.0);
    pumpFor(30);
    EXPECT_DOUBLE_EQ(s.zoom->transform().x, 0);
    EXPECT_DOUBLE_EQ(s.zoom->transform().y, 0);
    EXPECT_EQ(s.zoom->GetVirtualSize(), wxSize(1000, 600));
    s.zoom->Scroll(100, 50);
    pumpFor(30);
    // A scroll event as the end of a thumb drag would send it. Its position, 100, is where the
    // window already stands horizontally, so it asks for no further movement.
    wxScrollWinEvent scrolled(wxEVT_SCROLLWIN_THUMBRELEASE, 100, wxHORIZONTAL);
    scrolled.SetEventObject(s.zoom);
    s.zoom->GetEventHandler()->ProcessEvent(scrolled);
    pumpFor(30);
    // The offset is negative because the content's origin lies left of and above the client area.
    // The client's corner is thus 100, 50 into the scaled content, which divided by 10 gives the
    // content point 10, 5.
    EXPECT_EQ(s.zoom->scrollOffset(), wxPoint(-100, -50));
    // a client point maps to the content under it, the scrolling included
    EXPECT_EQ(s.zoom->toContent(wxPoint(0, 0)), wxPoint(10, 5));
}

TEST(ZoomedWindow, ContentToWindowAndBackGivesThePointUpToTruncation)
{
    Scene s;
    s.zoom->setContentSize(wxSize(300, 200));
    // The scales cover content smaller than the window (150 x 100 and 300 x 200), wider only (450
    // x 300) and larger both ways (900 x 600), so centred and uncentred axes are both met.
    for (double scale : { 0.5, 1.0, 1.5, 3.0 }) {
        s.zoom->setZoom(scale);
        for (const wxPoint p : { wxPoint(0, 0), wxPoint(7, 3), wxPoint(99, 150), wxPoint(299, 199) }) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << " point " << p.x << "," << p.y);
            const wxRect w = s.zoom->toWindow(wxRect(p, wxSize(1, 1)));
            const wxPoint back = s.zoom->toContent(w.GetTopLeft() - s.zoom->scrollOffset());
            // One pixel is the most that truncation costs here. At 0.5 the content starts at x =
            // 125, so point 7 lands on 128.5, cut to 128, and comes back as (128 - 125) / 0.5 = 6.
            EXPECT_LE(std::abs(back.x - p.x), 1);
            EXPECT_LE(std::abs(back.y - p.y), 1);
        }
    }
}

TEST(DropShadow, RadiusZeroDrawsNothingAndOthersShadeAroundTheRectangle)
{
    for (int radius : { 0, 8 }) {
        SCOPED_TRACE(radius);
        wxBitmap bitmap(100, 100, 24);
        {
            // The memory DC lives in its own block so that it lets go of the bitmap before the
            // bitmap is converted to an image.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            DropShadow shadow(radius, 1.0);
            shadow.draw(dc, wxRect(30, 30, 40, 40));
        }
        const wxImage image = bitmap.ConvertToImage();
        // Counts pixels clearly darker than the white ground; a shade of up to five levels is not
        // counted.
        int darkened = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                darkened += image.GetRed(x, y) < 250;
        if (radius == 0) {
            EXPECT_EQ(darkened, 0);
            continue;
        }
        EXPECT_GT(darkened, 0);
        // nothing beyond the radius, darker near the edge than further out
        EXPECT_EQ(image.GetRed(30 - radius - 2, 50), 255);
        // For radius 8 this compares x = 30, the rectangle's edge, with x = 25, both on the row
        // through its middle; the check before it looks at x = 20, beyond the shadow's reach.
        EXPECT_LT(image.GetRed(30, 50), image.GetRed(30 - radius / 2 - 1, 50));
        EXPECT_LT(image.GetRed(30 - radius / 2 - 1, 50), 255);
        vork::gui::wx::testing::saveImage(image, "drop-shadow");
    }
}

// Without its inside the shadow leaves the rectangle's middle as it was and draws the rest as before.
TEST(DropShadow, WithoutTheInsideOnlyTheMiddleIsLeftAlone)
{
    const int radius = 6;
    const wxRect rect(30, 20, 40, 50);
    // Draws the same shadow on a fresh white bitmap each time, so the two images can differ only
    // through the inside flag.
    auto drawn = [&](bool inside) {
        wxBitmap bitmap(110, 110, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            DropShadow(radius, 1.0).draw(dc, rect, inside);
        }
        return bitmap.ConvertToImage();
    };
    const wxImage full = drawn(true);
    const wxImage open = drawn(false);
    wxRect middle = rect;
    // Deflated by 7 on each side, the rectangle becomes 26 x 36 at 37, 27: the part that must stay
    // white without the inside, one pixel clear of the radius.
    middle.Deflate(radius + 1, radius + 1);
    int left = 0;
    int differing = 0;
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 110; ++x) {
            const bool same = full.GetRed(x, y) == open.GetRed(x, y);
            if (middle.Contains(x, y)) {
                EXPECT_EQ(open.GetRed(x, y), 255) << x << "," << y;
                left += full.GetRed(x, y) < 128;
            } else if (!same) {
                // Deflated by 4 only, so a difference outside the middle is allowed in a strip
                // three pixels wide around it and nowhere else.
                wxRect band = rect;
                band.Deflate(radius - 2, radius - 2);
                // only the middle piece's own edge may differ
                EXPECT_TRUE(band.Contains(x, y)) << x << "," << y;
                ++differing;
            }
        }
    EXPECT_EQ(left, middle.width * middle.height); // the full shadow fills the middle
    // at most the strip between the middle and the inner edge of the border pieces
    const int piece = (rect.width - 2 * radius + 1) * (rect.height - 2 * radius + 1);
    // The middle piece is taken as 29 x 39 = 1131 pixels, the checked middle is 26 x 36 = 936, so
    // at most 195 pixels may differ.
    EXPECT_LE(differing, piece - middle.width * middle.height);
    EXPECT_GT(differing, 0);
    // the shading around the rectangle is the same
    for (int x : { rect.x - radius, rect.x - radius / 2, rect.x, rect.x + 2 })
        EXPECT_EQ(open.GetRed(x, rect.y + rect.height / 2), full.GetRed(x, rect.y + rect.height / 2)) << x;
}

TEST(DropShadow, TemplateIsASquareBlurredByTheRadius)
{
    const wxImage t = DropShadow::makeTemplate(4, 1.0);
    ASSERT_TRUE(t.IsOk());
    EXPECT_EQ(t.GetSize(), wxSize(16, 16));
    EXPECT_EQ(t.GetAlpha(0, 0), 0);
    EXPECT_GT(t.GetAlpha(8, 8), 200);
    // Halfway from the left side to the centre the template is partly opaque, between the clear
    // corner and the nearly full centre.
    EXPECT_GT(t.GetAlpha(4, 8), 0);
    EXPECT_LT(t.GetAlpha(4, 8), t.GetAlpha(8, 8));
    EXPECT_FALSE(DropShadow::makeTemplate(0, 1.0).IsOk());
    const wxImage half = DropShadow::makeTemplate(4, 0.5);
    // The opacity scales the alpha itself: half of 255 is 127.5, hence at most 128.
    EXPECT_LE(half.GetAlpha(8, 8), 128);
}

TEST(ShadowFrame, ShadowFollowsItsFrame)
{
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(20, 20), wxSize(300, 300));
    owner->Show();
    auto* frame = new ShadowFrame;
    ASSERT_TRUE(frame->create(owner, "popup"));
    ShadowDecoratorFrame* shadow = frame->decorator();
    ASSERT_NE(shadow, nullptr);
    frame->SetSize(100, 100, 120, 80);
    frame->Show();
    // The shadow catches up through events, so the test polls until it reports the frame's
    // rectangle instead of checking right after Show().
    pumpUntil([&] { return shadow->IsShown() && shadow->followedRect() == frame->GetScreenRect(); }, 3000);
    EXPECT_TRUE(shadow->IsShown());
    // The shadow reaches 16 pixels at 96 dpi and grows with the resolution, for example to 24 at
    // 144 dpi.
    const int r = 16 * int(getDpi(frame)) / 96;
    // Read back from the window instead of reusing the numbers passed to SetSize(), since the
    // window manager may place the frame elsewhere.
    const wxRect placed = frame->GetScreenRect();
    EXPECT_EQ(shadow->GetScreenRect(), wxRect(placed.x - r, placed.y - r, placed.width + 2 * r, placed.height + 2 * r));
    // The inner rectangle is in the shadow window's own coordinates, so it starts at r, r wherever
    // the frame stands on the screen.
    EXPECT_EQ(shadow->innerRect(), wxRect(r, r, placed.width, placed.height));
    const int renders = shadow->renders();
    pumpFor(100); // events without a change of the frame render nothing
    EXPECT_EQ(shadow->renders(), renders);

    frame->Move(180, 160);
    pumpUntil([&] { return shadow->followedRect() == frame->GetScreenRect(); }, 3000);
    const wxRect moved = frame->GetScreenRect();
    EXPECT_EQ(shadow->GetScreenRect().GetTopLeft(), wxPoint(moved.x - r, moved.y - r));
    vork::gui::wx::testing::saveScreenshot(frame, "shadow-frame");

    frame->SetSize(200, 150);
    // A new size needs a newly drawn bitmap, so the wait is for its width: at 96 dpi a frame 200
    // wide needs 200 + 2 * 16 = 232.
    pumpUntil([&] { return shadow->bitmap().IsOk() && shadow->bitmap().GetWidth() == frame->GetSize().x + 2 * r; }, 3000);
    EXPECT_EQ(shadow->bitmap().GetSize(), frame->GetSize() + wxSize(2 * r, 2 * r));

    frame->Hide();
    pumpUntil([&] { return !shadow->IsShown(); }, 3000);
    EXPECT_FALSE(shadow->IsShown());
    frame->Show();
    pumpUntil([&] { return shadow->IsShown(); }, 3000);
    EXPECT_TRUE(shadow->IsShown());
    frame->Destroy();
    owner->Destroy();
    // Destroy() on a top-level window only schedules the deletion; events are pumped until none is
    // left, so no window reaches into the next test.
    pumpUntil([] { return wxTopLevelWindows.empty(); }, 3000);
}

// A target window showing the content takes the zoomed window's client size whenever that changes.
TEST(ZoomedWindow, ATargetWindowTakesTheClientSize)
{
    Scene s;
    auto* view = new wxWindow(s.zoom, wxID_ANY);
    s.zoom->setTargetWindow(view);
    s.zoom->setContentSize(wxSize(100, 50));
    const wxSize sizes[] = { wxSize(300, 250), wxSize(520, 180), wxSize(400, 400), wxSize(200, 300) };
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        s.frame->SetClientSize(size);
        s.frame->Layout();
        // Two steps are awaited in order: the sizer resizes the zoomed window, then that window
        // resizes its target. The target is compared with the client size, which scrollbars could
        // make smaller than the full size.
        ASSERT_TRUE(pumpUntil([&] { return s.zoom->GetSize() == size; }));
        ASSERT_TRUE(pumpUntil([&] { return view->GetSize() == s.zoom->GetClientSize(); }, 1000))
            << view->GetSize().x << "x" << view->GetSize().y;
        EXPECT_EQ(s.zoom->GetSize(), size) << "the zoomed window keeps the size its sizer gives";
    }
}

// The shadow is shown at the applied opacity: with a compositor as alpha, without one laid over
// the window colour. At opacity 1 the drawn shadow shows as drawn, at 0 nothing shows.
TEST(ShadowFrame, ShownShadowTakesTheAppliedOpacity)
{
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(20, 20), wxSize(300, 300));
    owner->Show();
    auto* frame = new ShadowFrame;
    ASSERT_TRUE(frame->create(owner, "popup"));
    ShadowDecoratorFrame* shadow = frame->decorator();
    frame->SetSize(100, 100, 120, 80);
    frame->Show();
    pumpUntil([&] { return shadow->bitmap().IsOk() && shadow->followedRect() == frame->GetScreenRect(); }, 3000);
    ASSERT_TRUE(shadow->bitmap().IsOk());
    // Taken before any opacity is applied; every expected value below is computed from this one
    // image, so the cases do not build on each other.
    const wxImage drawn = shadow->bitmap().ConvertToImage();
    ASSERT_TRUE(drawn.HasAlpha());
    const wxRect inner = shadow->innerRect();
    const wxPoint middle(inner.x + inner.width / 2, inner.y + inner.height / 2);
    ASSERT_GE(drawn.GetAlpha(middle.x, middle.y), 250); // nearly full inside the owner
    ASSERT_EQ(drawn.GetAlpha(0, 0), 0);
    const wxColour under = SmartColour(5).colour();
    const wxPoint edge(inner.x - 1, middle.y); // just outside the owner: partly shaded
    const int edgeAlpha = drawn.GetAlpha(edge.x, edge.y);
    // The edge point must be truly partial: at 0 or 255 it would test nothing beyond what the
    // corner and the middle already do.
    ASSERT_GT(edgeAlpha, 0);
    ASSERT_LT(edgeAlpha, 255);
    struct Case
    {
        double opacity;
        int scale; // of 255
    };
    // The scale is the opacity times 255 with the fraction cut off: 127.5 becomes 127 and 63.75
    // becomes 63.
    const Case cases[] = { { 1.0, 255 }, { 0.5, 127 }, { 0.25, 63 }, { 0.0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        shadow->applyLayeredBitmap(c.opacity);
        const wxImage shown = shadow->shownBitmap().ConvertToImage();
        ASSERT_EQ(shown.GetSize(), drawn.GetSize());
        for (const wxPoint& p : { middle, edge, wxPoint(0, 0) }) {
            SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
            // Integer division, rounding down: a drawn alpha of 250 at opacity 0.5 gives 250 * 127
            // / 255 = 124.
            const int k = drawn.GetAlpha(p.x, p.y) * c.scale / 255;
            if (shadow->perPixelAlpha()) {
                ASSERT_TRUE(shown.HasAlpha());
                EXPECT_EQ(shown.GetAlpha(p.x, p.y), k);
            } else {
                EXPECT_FALSE(shown.HasAlpha());
                // Black laid over the window colour at alpha k: a channel of 240 with k = 124
                // loses 240 * 124 / 255 = 116 and shows 124. With k = 0, as in the corner, the
                // window colour stays unchanged.
                EXPECT_EQ(shown.GetRed(p.x, p.y), under.Red() - under.Red() * k / 255);
                EXPECT_EQ(shown.GetGreen(p.x, p.y), under.Green() - under.Green() * k / 255);
                EXPECT_EQ(shown.GetBlue(p.x, p.y), under.Blue() - under.Blue() * k / 255);
            }
        }
    }
    frame->Destroy();
    owner->Destroy();
    pumpUntil([] { return wxTopLevelWindows.empty(); }, 3000);
}

} // namespace
