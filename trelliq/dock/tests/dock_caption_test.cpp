// Captions, their buttons and tab strips: titles, button order and scale, clicks, golden images.
#include "trelliq/dock/dock_caption.h"

#include "trelliq/dock/dock_tab_strip.h"
#include "trelliq/dock/tests/docking_gui_util.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>

namespace {

/// Paints the caption into a bitmap of its size.
wxImage paintCaption(DockCaption& caption)
{
    // The bitmap takes whatever size the caption has now, so callers call SetSize first; a resize
    // after this needs another paint.
    const wxSize size = caption.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner scope ends the DC before the bitmap is converted. A bitmap still selected into
        // a memory DC should not be read, so the block must stay.
        wxMemoryDC dc(bitmap);
        caption.paintTo(dc);
    }
    return bitmap.ConvertToImage();
}

// Holds a caption with a close button and a pin in a shown frame. The callbacks only append to
// events, so a test can check both which callbacks ran and in what order.
struct CaptionFixture
{
    CaptionFixture()
    {
        // The frame is the caption's parent and so deletes it; the fixture keeps plain pointers
        // and destroys only the frame.
        frame = new wxFrame(nullptr, wxID_ANY, "Caption", wxDefaultPosition, wxSize(300, 100));
        caption = new DockCaption(frame, "Properties of the gauge", nullptr);
        close = caption->addButton({}, [this] { events.push_back("close"); }, "Close");
        close->setGlyph('x');
        // The toggle callback receives the new state, while clicked below is a separate hook on
        // the same button. Each records its own text, which makes their order visible in events.
        pin = caption->addToggleButton({}, {}, [this](bool on) { events.push_back(on ? "pin on" : "pin off"); }, "Pin / Auto Hide");
        pin->setGlyph('p');
        pin->clicked = [this] { events.push_back("pin clicked"); };
        frame->Show();
    }
    // Destroy rather than delete: wx removes a top-level window once its pending events are done
    // with, and its children go with it.
    ~CaptionFixture() { frame->Destroy(); }

    wxFrame* frame;
    DockCaption* caption;
    DockButtonRef close;
    DockButtonRef pin;
    std::vector<std::string> events;
};

} // namespace

TEST(DockCaption, TitleRoom)
{
    CaptionFixture f;
    // shortened is looked at only when drawn is true, so its value in the first case has no
    // effect.
    struct Case
    {
        const char* name;
        int width;
        bool drawn;
        bool shortened;
    };
    const Case cases[] = {
        { "narrower than the buttons: no title", 30, false, false },
        { "room for a few letters", 90, true, true },
        { "wide", 290, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.caption->SetSize(c.width, f.caption->GetMinSize().y);
        paintCaption(*f.caption);
        // Read after painting, because the title that fits depends on the width just set.
        const vork::String drawn = f.caption->drawnTitle();
        EXPECT_EQ(!drawn.empty(), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(drawn.EndsWith(L"\u2026"), c.shortened) << drawn.utf8_string();
            // A shortened title must keep at least one letter: the ellipsis alone has length 1 and
            // would fail.
            EXPECT_GE(drawn.length(), c.shortened ? 2u : 1u);
        }
        // the buttons line up from the right edge whatever the width
        ASSERT_EQ(f.caption->visibleButtons().size(), 2u);
        // GetRight is the last column inside the rectangle, so three columns stay free beside the
        // button: at width 290 the caption ends at column 289 and the button at 286. Index 0 is
        // the rightmost button.
        EXPECT_EQ(f.caption->visibleButtons()[0]->rect().GetRight(), c.width - 1 - 2 - 1);
    }
}

TEST(DockCaption, ButtonsAtOneAndAHalfScale)
{
    CaptionFixture f;
    // An override makes the sizes below independent of the display the test runs on. It is set
    // before GetMinSize is asked, since the minimum height grows with the scale.
    f.caption->setScaleOverride(150);
    EXPECT_GE(f.caption->GetMinSize().y, 24);
    f.caption->SetSize(200, f.caption->GetMinSize().y);
    paintCaption(*f.caption);
    const wxRect first = f.caption->visibleButtons()[0]->rect();
    const wxRect second = f.caption->visibleButtons()[1]->rect();
    // Buttons are 16 pixels at scale 100, so 150 gives 16 * 1.5 = 24.
    EXPECT_EQ(first.GetSize(), wxSize(24, 24));
    EXPECT_EQ(second.GetSize(), wxSize(24, 24));
    // Counts the columns between the two buttons, the second being to the left of the first. If
    // the second ended at column 166 and the first began at 170, columns 167 to 169 would lie
    // between: 170 - 166 - 1 = 3.
    EXPECT_EQ(first.x - second.GetRight() - 1, 3) << "3 pixels apart";
}

TEST(DockCaption, ToggleThenCallbacksAndReleaseOutside)
{
    CaptionFixture f;
    f.caption->SetSize(200, f.caption->GetMinSize().y);
    paintCaption(*f.caption);
    DockButton& pin = *f.pin;
    // Drives the button directly, without the caption's mouse handling. mouseDown takes no
    // position; only mouseUp is told where the pointer is and decides from that whether this was a
    // click.
    pin.mouseDown();
    pin.mouseUp(pin.rect().GetTopLeft());
    EXPECT_TRUE(pin.toggled());
    // One click runs both callbacks, the one with the new state first and the plain click after
    // it.
    EXPECT_EQ(f.events, (std::vector<std::string> { "pin on", "pin clicked" }));

    f.events.clear();
    pin.mouseDown();
    // Five pixels past the bottom right corner is outside the button. Such a release ends the
    // press without a click, so the pin stays toggled from the first click.
    pin.mouseUp(pin.rect().GetBottomRight() + wxPoint(5, 5));
    EXPECT_TRUE(f.events.empty()) << "released outside";
    EXPECT_FALSE(pin.pressed());
    EXPECT_TRUE(pin.toggled());

    f.events.clear();
    // The point is inside the button, so only the missing mouseDown can keep the callbacks from
    // running.
    pin.mouseUp(pin.rect().GetTopLeft());
    EXPECT_TRUE(f.events.empty()) << "a release without a press";
}

TEST(DockCaption, ThePressedButtonIsTheHoveredOne)
{
    CaptionFixture f;
    f.caption->SetSize(200, f.caption->GetMinSize().y);
    paintCaption(*f.caption);
    const auto centre = [](const DockButton& b) { return b.rect().GetTopLeft() + wxPoint(b.rect().width / 2, b.rect().height / 2); };
    // Hands the event straight to the caption's handler, so it is processed before send returns
    // and the real pointer plays no part. Positions are in the caption's own coordinates, the same
    // as the button rectangles.
    const auto send = [&f](wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(f.caption);
        f.caption->GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_MOTION, centre(*f.close));
    EXPECT_TRUE(f.close->hover());
    send(wxEVT_LEFT_DOWN, centre(*f.close));
    EXPECT_TRUE(f.close->pressed());
    EXPECT_TRUE(f.close->hover()) << "pressed under the pointer";
    send(wxEVT_LEFT_UP, centre(*f.close));
    EXPECT_EQ(f.events, (std::vector<std::string> { "close" }));
    // The release drops the hover although the pointer has not moved away; it takes another motion
    // event to bring it back, which is why the next part begins with one.
    EXPECT_FALSE(f.close->hover());

    // a press elsewhere without a move first (a touch) takes the hover from the button that had it
    send(wxEVT_MOTION, centre(*f.close));
    ASSERT_TRUE(f.close->hover());
    send(wxEVT_LEFT_DOWN, centre(*f.pin));
    // No motion event reached the pin, so the press itself has to move the hover. Otherwise two
    // buttons would be lit at once.
    EXPECT_FALSE(f.close->hover());
    EXPECT_TRUE(f.pin->pressed());
    send(wxEVT_LEFT_UP, centre(*f.pin));
    EXPECT_TRUE(f.pin->toggled());
}

TEST(DockCaption, LeavingDropsTheHoverUnlessAButtonIsHeld)
{
    CaptionFixture f;
    f.caption->SetSize(200, f.caption->GetMinSize().y);
    paintCaption(*f.caption);
    const wxPoint centre = f.close->rect().GetTopLeft() + wxPoint(f.close->rect().width / 2, f.close->rect().height / 2);
    const auto send = [&f](wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(f.caption);
        f.caption->GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_MOTION, centre);
    ASSERT_TRUE(f.close->hover());
    // The position lies outside the caption, as it would when the pointer has really left.
    send(wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
    EXPECT_FALSE(f.close->hover()) << "the pointer left the caption";

    send(wxEVT_MOTION, centre);
    send(wxEVT_LEFT_DOWN, centre);
    ASSERT_TRUE(f.close->pressed());
    // The press captures the mouse, so the caption goes on receiving events while the pointer is
    // elsewhere. The leave event that follows is therefore no reason to forget the held button.
    ASSERT_TRUE(f.caption->HasCapture());
    send(wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
    EXPECT_TRUE(f.close->hover()) << "a held button keeps the pointer's place";
    EXPECT_TRUE(f.close->pressed());
    send(wxEVT_LEFT_UP, centre);
    EXPECT_EQ(f.events, (std::vector<std::string> { "close" })) << "coming back and releasing clicks";
    // Leaves no capture behind for the tests that follow. The check is needed because wx asserts
    // when a window without the capture releases it.
    if (f.caption->HasCapture())
        f.caption->ReleaseMouse();
}

TEST(DockCaption, SimulatedClickOnTheCloseButton)
{
    auto* frame = new DockTestFrame();
    auto* panel = new PlainTestPanel(frame->dock->contentWindow());
    // With the non-destructive flag the close button is expected to hide the window, so w can
    // still be asked for its state after the click.
    DockedWindow* w = dockNewPanel(*frame->dock, panel, "Closable", DockCentre, nullptr, DockedWindowNonDestructiveClose);
    frame->settle();
    DockCaption* caption = w->caption();
    ASSERT_NE(caption, nullptr);
    // Refresh only marks the caption for painting; Update paints it at once, so the button's
    // rectangle is up to date before it is read.
    caption->Refresh();
    caption->Update();
    frame->settle();
    const wxRect r = w->closeButton()->rect();
    // Moves and clicks the system's pointer, unlike the hand-made events in the tests above. It
    // wants screen coordinates, hence ClientToScreen.
    wxUIActionSimulator sim;
    sim.MouseMove(caption->ClientToScreen(r.GetPosition() + wxPoint(r.width / 2, r.height / 2)));
    // Lets the motion reach the caption before the click does.
    qor::testing::pumpFor(50);
    sim.MouseClick();
    // The click arrives through the event loop, so the state is polled until it changes or the
    // limit runs out.
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return w->state() == DockStateHidden; }, 3000));
    frame->Destroy();
}

// A button lights up under the pointer in its text's contrast colour moved a fifth toward the caption
// background; pressed under the pointer it turns blue; idle it leaves the background alone.
TEST(DockCaption, ButtonHighlightColours)
{
    // Only the frame is used here, as the window that paint asks for; the buttons under test
    // belong to no caption.
    CaptionFixture f;
    struct Case
    {
        const char* name;
        wxColour text;
        wxColour background;
        bool hover;
        bool pressed;
        wxColour expected;
        int tolerance; ///< 0 for a fixed colour, 1 where a blend rounds
    };
    const wxColour dark = *wxBLACK, light = *wxWHITE, grey(200, 200, 200);
    // The blends are four fifths contrast colour and one fifth background. Dark text contrasts
    // with white: on grey 200 that is 255 * 0.8 + 200 * 0.2 = 204 + 40 = 244, and on (30, 60, 90)
    // it is 204 + 6, 204 + 12 and 204 + 18. Light text contrasts with black, so only the fifth of
    // the background remains: 200, 100, 50 become 40, 20, 10. A button held with the pointer off
    // it looks the same as a hovered one.
    const Case cases[] = {
        { "idle", dark, grey, false, false, grey, 0 },
        { "hover, dark text on light grey", dark, grey, true, false, wxColour(244, 244, 244), 1 },
        { "held off the button", dark, grey, false, true, wxColour(244, 244, 244), 1 },
        { "hover, dark text on dark blue", dark, wxColour(30, 60, 90), true, false, wxColour(210, 216, 222), 1 },
        { "hover, light text on orange", light, wxColour(200, 100, 50), true, false, wxColour(40, 20, 10), 1 },
        { "pressed under the pointer", dark, grey, true, true, wxColour(102, 153, 204), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The button has neither icon nor glyph, so nothing is drawn over the highlight at the
        // points sampled below.
        DockButton button({}, [] {});
        button.setRect(wxRect(4, 4, 16, 16));
        button.setColour(c.text);
        button.setHover(c.hover);
        button.setPressed(c.pressed);
        wxBitmap bitmap(24, 24, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(c.background));
            dc.Clear();
            // The background is passed in as well as painted beforehand, because the highlight is
            // blended from that colour.
            button.paint(dc, f.frame, c.background);
        }
        const wxImage image = bitmap.ConvertToImage();
        // The rectangle starts at 4 and is 16 wide, so it covers columns and rows 4 to 19. The
        // samples are its first pixel, its middle and its last one, which shows that the highlight
        // fills it to the edges.
        for (const wxPoint& p : { wxPoint(4, 4), wxPoint(12, 12), wxPoint(19, 19) }) {
            SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
            EXPECT_NEAR(image.GetRed(p.x, p.y), c.expected.Red(), c.tolerance);
            EXPECT_NEAR(image.GetGreen(p.x, p.y), c.expected.Green(), c.tolerance);
            EXPECT_NEAR(image.GetBlue(p.x, p.y), c.expected.Blue(), c.tolerance);
        }
        EXPECT_EQ(image.GetRed(2, 2), c.background.Red()) << "nothing outside the button";
    }
}

// A toggle button shows its toggled icon only while toggled, and its plain icon when it has no
// toggled one.
TEST(DockButton, TheToggledIconOnlyWhileToggled)
{
    // Makes an icon of one solid colour, so a single pixel tells which icon was drawn.
    const auto square = [](unsigned char r, unsigned char g, unsigned char b) {
        wxImage image(16, 16);
        image.SetRGB(wxRect(0, 0, 16, 16), r, g, b);
        return vork::gui::wx::Icon::fixed(wxBitmap(image));
    };
    const vork::gui::wx::Icon plain = square(200, 30, 30);
    const vork::gui::wx::Icon pinned = square(30, 160, 30);
    struct Case
    {
        const char* name;
        bool withToggledIcon;
        bool toggled;
        wxColour shown;
    };
    const Case cases[] = {
        { "two icons, off", true, false, wxColour(200, 30, 30) },
        { "two icons, on", true, true, wxColour(30, 160, 30) },
        { "one icon, off", false, false, wxColour(200, 30, 30) },
        { "one icon, on", false, true, wxColour(200, 30, 30) },
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "button", wxDefaultPosition, wxSize(100, 60));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty Icon stands for "no toggled icon"; in the last case the button is toggled and
        // must fall back to the plain one.
        DockButton button(plain, c.withToggledIcon ? pinned : vork::gui::wx::Icon(), [](bool) { });
        button.setToggled(c.toggled);
        wxBitmap bitmap(16, 16, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            button.paint(dc, frame, *wxWHITE);
        }
        const wxImage image = bitmap.ConvertToImage();
        // The middle pixel must match exactly: the icon is a solid colour drawn at its own size,
        // so no blending is expected there.
        EXPECT_EQ(wxColour(image.GetRed(8, 8), image.GetGreen(8, 8), image.GetBlue(8, 8)), c.shown);
    }
    frame->Destroy();
}

// Without theme entries for them, the captions take their built-in colours.
TEST(DockCaption, BuiltInColoursWithoutThemeEntries)
{
    // The colours are asked of the class, not of a caption, so no window is needed. They belong in
    // pairs: true gives white text on a dark background, false dark text on a light one.
    EXPECT_EQ(DockCaption::background(true), wxColour(61, 90, 128));
    EXPECT_EQ(DockCaption::background(false), wxColour(214, 219, 233));
    EXPECT_EQ(DockCaption::textColour(true), *wxWHITE);
    EXPECT_EQ(DockCaption::textColour(false), wxColour(30, 30, 30));
}

TEST(DockCaption, GoldenImage)
{
    CaptionFixture f;
    // Fixes the scale so the picture does not change with the display.
    f.caption->setScaleOverride(100);
    f.caption->SetSize(180, f.caption->GetMinSize().y);
    const wxImage image = paintCaption(*f.caption);
    // Saved before the comparison, so there is a picture to look at when the two differ.
    vork::gui::wx::testing::saveImage(image, "dock_caption");
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "dock_caption.png"), "");
}

// At a quarter more than the normal size the buttons are twenty pixels wide and their glyphs two.
TEST(DockCaption, GoldenImageAtAQuarterMore)
{
    CaptionFixture f;
    f.caption->setScaleOverride(125);
    f.caption->SetSize(180, f.caption->GetMinSize().y);
    const wxImage image = paintCaption(*f.caption);
    // 16 * 1.25 = 20. A wrong button size stops the test here with a clear number instead of an
    // image difference.
    ASSERT_EQ(f.caption->visibleButtons()[0]->rect().GetSize(), wxSize(20, 20));
    vork::gui::wx::testing::saveImage(image, "dock_caption_125");
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "dock_caption_125.png"), "");
}

// An icon sits at the left edge, centred in the height, and the title moves right of it; a pinned
// window's pin points down.
TEST(DockCaption, GoldenImageWithAnIconAndThePinDown)
{
    CaptionFixture f;
    // Set before painting, as the picture has to show the toggled pin.
    f.pin->setToggled(true);
    // Wider than it is high, and lower than the 16 pixel buttons, so a wrong vertical position
    // shows up in the picture.
    wxImage square(12, 10);
    square.SetRGB(wxRect(0, 0, 12, 10), 200, 30, 30);
    DockIcon icon;
    icon.source = std::make_shared<vork::gui::wx::IconSourceScaled>(wxBitmap(square));
    f.caption->setIcon(icon);
    f.caption->setScaleOverride(100);
    f.caption->SetSize(180, f.caption->GetMinSize().y);
    const wxImage image = paintCaption(*f.caption);
    vork::gui::wx::testing::saveImage(image, "dock_caption_icon");
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "dock_caption_icon.png"), "");
}

// A tab's icon stands before its title, centred in the tab's height, active tab or not.
TEST(DockTabStrip, TabsWithIconsGoldenImage)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Tabs", wxDefaultPosition, wxSize(300, 100));
    wxImage square(12, 8);
    square.SetRGB(wxRect(0, 0, 12, 8), 30, 120, 30);
    DockIcon icon;
    icon.source = std::make_shared<vork::gui::wx::IconSourceScaled>(wxBitmap(square));
    DockedWindowInfoList infos;
    for (const char* title : { "Gauges", "Channels" })
        infos.add(DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(), title, icon)));
    // The second tab is active, so the picture holds an icon on an inactive tab and one on the
    // active tab.
    infos.setActive(infos.infos()[1].get());
    auto* strip = new DockTabStrip(frame, infos, nullptr);
    frame->Show();
    strip->SetSize(240, strip->GetMinSize().y);
    wxBitmap bitmap(240, strip->GetMinSize().y, 24);
    {
        wxMemoryDC dc(bitmap);
        strip->paintTo(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    vork::gui::wx::testing::saveImage(image, "dock_tab_strip_icons");
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "dock_tab_strip_icons.png"), "");
    frame->Destroy();
}

TEST(DockTabStrip, TabsAndGoldenImage)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Tabs", wxDefaultPosition, wxSize(300, 100));
    DockedWindowInfoList infos;
    for (const char* title : { "Gauges", "Channels", "Alarms" })
        infos.add(DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(), title)));
    infos.setActive(infos.infos()[1].get());
    // The strip goes on following infos after this: the hide further down shows at the next paint
    // without the strip being told.
    auto* strip = new DockTabStrip(frame, infos, nullptr);
    frame->Show();
    strip->SetSize(240, strip->GetMinSize().y);
    wxBitmap bitmap(240, strip->GetMinSize().y, 24);
    {
        wxMemoryDC dc(bitmap);
        strip->paintTo(dc);
    }
    // The rectangles are those of the last paint, one for each entry of infos and in the same
    // order.
    const auto& rects = strip->tabRects();
    ASSERT_EQ(rects.size(), 3u);
    // Index 1 is the active tab, set above; both of its neighbours are compared with it.
    EXPECT_EQ(rects[0].height + 1, rects[1].height) << "inactive tabs are one pixel shorter";
    EXPECT_EQ(rects[2].height + 1, rects[1].height);
    // If the first tab began at 0 and were 60 wide, it would end at column 59 and the second would
    // begin at 59, not 60.
    EXPECT_EQ(rects[1].x, rects[0].x + rects[0].width - 1) << "neighbours share a column";
    EXPECT_EQ(strip->tabAt(wxPoint(rects[2].x + 3, rects[2].y + 3)), infos.infos()[2].get());
    const wxImage image = bitmap.ConvertToImage();
    vork::gui::wx::testing::saveImage(image, "dock_tab_strip");
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "dock_tab_strip.png"), "");

    // hidden tabs have no tab and cannot be hit
    infos.hide(infos.infos()[0].get());
    {
        wxMemoryDC dc(bitmap);
        strip->paintTo(dc);
    }
    // A hidden tab keeps its place in the list with an empty rectangle, so the indices still match
    // those of infos.
    EXPECT_EQ(strip->tabRects()[0], DockRect {});
    EXPECT_EQ(strip->tabAt(wxPoint(2, 5)), infos.infos()[1].get()) << "the next tab now starts at the left";
    frame->Destroy();
}

// Hits follow the tabs as last painted: a tab removed or added since has no place to hit.
TEST(DockTabStrip, TabsChangedSinceThePaintAreNotHit)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Tabs", wxDefaultPosition, wxSize(300, 100));
    DockedWindowInfoList infos;
    for (const char* title : { "Gauges", "Channels", "Alarms" })
        infos.add(DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(), title)));
    auto* strip = new DockTabStrip(frame, infos, nullptr);
    frame->Show();
    strip->SetSize(240, strip->GetMinSize().y);
    wxBitmap bitmap(240, strip->GetMinSize().y, 24);
    // Painting is a step of its own here, because the test looks at the strip between a change of
    // the list and the next paint.
    const auto paint = [&] {
        wxMemoryDC dc(bitmap);
        strip->paintTo(dc);
    };
    paint();
    ASSERT_EQ(strip->tabRects().size(), 3u);
    // A copy, since later paints replace the strip's rectangles and this place is needed until the
    // end.
    const DockRect third = strip->tabRects()[2];
    const wxPoint inThird(third.x + third.width - 3, third.y + 3);
    // Keeps the entry alive after it is taken out of the list, so its pointer remains usable.
    const DockedWindowInfoRef alarms = infos.infos()[2];
    ASSERT_EQ(strip->tabAt(inThird), alarms.get());

    infos.remove(alarms.get());
    // The last paint knew three tabs and the list now has two. The old third rectangle must not
    // lead to an entry that is no longer there.
    EXPECT_EQ(strip->tabAt(inThird), nullptr) << "removed, not yet painted";
    paint();
    ASSERT_EQ(strip->tabRects().size(), 2u);
    ASSERT_EQ(strip->tabAt(inThird), nullptr);
    infos.add(DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(), "Alarms")));
    // The opposite mismatch: three entries in the list but only two painted rectangles.
    EXPECT_EQ(strip->tabAt(inThird), nullptr) << "added, not yet painted";
    paint();
    // The new entry has the same title as the removed one, so its tab takes the same place and the
    // old point hits it. It is a different object, hence the comparison with the list and not with
    // alarms.
    EXPECT_EQ(strip->tabAt(inThird), infos.infos()[2].get());
    frame->Destroy();
}

TEST(DockCaption, ActiveWhileTheFocusIsInItsWindow)
{
    auto* frame = new DockTestFrame();
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    auto* fieldA = new wxTextCtrl(a, wxID_ANY);
    auto* b = new PlainTestPanel(frame->dock->contentWindow());
    auto* fieldB = new wxTextCtrl(b, wxID_ANY);
    DockedWindow* first = dockNewPanel(*frame->dock, a, "A", DockCentre);
    DockedWindow* second = dockNewPanel(*frame->dock, b, "B", DockRight, first);
    frame->settle();
    // Moves the real focus. Nothing below means anything without it, so a failure ends the test.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(fieldA));
    // Gives the focus events time to be handled before the captions are asked.
    qor::testing::pumpFor(20);
    EXPECT_TRUE(first->caption()->active());
    EXPECT_FALSE(second->caption()->active());
    EXPECT_TRUE(first->active());
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(fieldB));
    qor::testing::pumpFor(20);
    EXPECT_FALSE(first->caption()->active()) << "focus outside makes it inactive";
    EXPECT_TRUE(second->caption()->active());
    // Kept for looking at; it is not compared with anything.
    vork::gui::wx::testing::saveScreenshot(frame, "docking_active_caption");
    frame->Destroy();
}

// Focus that goes to no window of the program (another program took it) leaves the active caption
// as it was; focus that goes to a window outside both panels makes both inactive.
TEST(DockCaption, TheActiveCaptionFollowsTheWindowThatGainsTheFocus)
{
    auto* frame = new DockTestFrame();
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    auto* fieldA = new wxTextCtrl(a, wxID_ANY);
    auto* b = new PlainTestPanel(frame->dock->contentWindow());
    auto* fieldB = new wxTextCtrl(b, wxID_ANY);
    // A child of the frame itself and not of either panel, so focus here belongs to no docked
    // window.
    auto* outside = new wxTextCtrl(frame, wxID_ANY);
    DockedWindow* first = dockNewPanel(*frame->dock, a, "A", DockCentre);
    DockedWindow* second = dockNewPanel(*frame->dock, b, "B", DockRight, first);
    frame->settle();
    // a focus change as the toolkit reports it: the window that loses it and the one that gains it
    auto moveFocus = [](wxWindow* from, wxWindow* to) {
        // A kill-focus event is sent to the window losing the focus, and its window member names
        // the one gaining it, null when there is none. Only the event is sent; the real focus
        // stays where it was.
        wxFocusEvent lost(wxEVT_KILL_FOCUS, from->GetId());
        lost.SetEventObject(from);
        lost.SetWindow(to);
        from->GetEventHandler()->ProcessEvent(lost);
    };
    // A null from means that the focus is really set to the target; otherwise only the loss event
    // is sent.
    struct Step
    {
        const char* name;
        wxWindow* from;
        wxWindow* to;
        bool firstActive;
        bool secondActive;
    };
    // The steps build on each other and must keep their order. A step to no window expects the
    // values of the step before it: active in A stays active in A, and after the move outside both
    // stay inactive.
    const Step steps[] = {
        { "into A", nullptr, fieldA, true, false },
        { "from A to no window", fieldA, nullptr, true, false },
        { "into B", nullptr, fieldB, false, true },
        { "from B to no window", fieldB, nullptr, false, true },
        { "from B to the panel A", fieldB, a, true, false },
        { "from A to a window outside the panels", a, outside, false, false },
        { "from there to no window", outside, nullptr, false, false },
    };
    for (const Step& k : steps) {
        SCOPED_TRACE(k.name);
        if (!k.from)
            ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(k.to));
        else
            moveFocus(k.from, k.to);
        // Lets work queued by the focus change run before the captions are read.
        qor::testing::pumpFor(20);
        EXPECT_EQ(first->caption()->active(), k.firstActive);
        EXPECT_EQ(second->caption()->active(), k.secondActive);
    }
    frame->Destroy();
}
