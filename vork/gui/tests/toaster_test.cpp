// Toasters: placement against the owner or the display, following the owner, the fade's opacity,
// the effects without a gradual fade, hiding with self-destruction, the close button, the link,
// and the simple toaster's size and painting.
#include "vork/gui/toaster.h"

#include "testing/testsupport.h"
#include "vork/gui/tests/gui_test_app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/uiaction.h>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpUntil;
using vork::GuardedPtr;
using vork::String;

// Placement figures in these tests start from this frame's position (100, 100) and size 800 x 600.
// It is a stack object, so its destructor runs after the toaster has been destroyed at the end of
// a test body.
struct Owner
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(100, 100), wxSize(800, 600));
    Owner()
    {
        frame->Show();
        // Showing may finish only as events are handled, so the loop runs until the frame is on
        // screen. The result is dropped: a timeout is not reported here but shows up in the checks
        // that follow.
        pumpUntil([&] { return frame->IsShownOnScreen(); });
    }
    // Destroy, not delete: the toolkit defers deleting a top-level window until pending events are
    // done.
    ~Owner() { frame->Destroy(); }
};

TEST(Toaster, PlacedAtTheOwnersBottomRightCorner)
{
    Owner owner;
    auto* toaster = new SimpleToaster(owner.frame);
    EXPECT_EQ(toaster->frame()->GetName(), wxString("ToasterFrame"));
    EXPECT_EQ(toaster->frame()->GetTitle(), wxString("ToasterFrame"));
    // Masking first means that every bit of the mask must be set, while other style bits may be
    // present too.
    EXPECT_EQ(toaster->frame()->GetWindowStyleFlag() & 0x20000e, 0x20000e);
    toaster->setPlacement(wxPoint(1, 1), wxRIGHT | wxBOTTOM);
    toaster->SetSize(300, 80);
    // The expected points are absolute, so a window manager that moved or resized the owner would
    // make them meaningless. ASSERT ends the test before they are compared.
    ASSERT_EQ(owner.frame->GetScreenPosition(), wxPoint(100, 100));
    ASSERT_EQ(owner.frame->GetSize(), wxSize(800, 600));
    // On the right or bottom edge the position is owner start + owner size - toaster size - 1 -
    // margin: x = 100 + 800 - 300 - 1 - 1 = 598 and y = 100 + 600 - 80 - 1 - 1 = 618.
    EXPECT_EQ(toaster->targetPosition(), wxPoint(598, 618));

    struct Case
    {
        // One flag on an axis ties the toaster to that edge; both opposite flags on an axis centre
        // it there.
        int directions;
        wxPoint margins;
        wxPoint expected;
    };
    const Case cases[] = {
        { wxLEFT | wxTOP, { 3, 4 }, { 103, 104 } },
        // centred: (2 x 100 - 1 + 800) / 2 - 150 and (2 x 100 + 600 - 1) / 2 - 40
        { wxLEFT | wxRIGHT | wxTOP | wxBOTTOM, { 0, 0 }, { 349, 359 } },
        { wxLEFT | wxBOTTOM, { 2, 2 }, { 102, 617 } },
        { wxRIGHT | wxTOP, { 1, 1 }, { 598, 101 } },
    };
    // One toaster serves all rows: targetPosition() follows the latest setPlacement(), and the 300
    // x 80 size set above stays in force.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directions);
        toaster->setPlacement(c.margins, c.directions);
        EXPECT_EQ(toaster->targetPosition(), c.expected);
    }
    toaster->frame()->Destroy();
}

TEST(Toaster, WithoutOwnerUsesTheDisplayWorkArea)
{
    auto* toaster = new SimpleToaster(nullptr);
    // No setPlacement() call here, so this also pins the default: bottom right with no margin
    // beyond the fixed one pixel. A 1920 x 1040 work area at the origin would give (1719, 989).
    toaster->SetSize(200, 50);
    const wxRect area = wxDisplay(0u).GetClientArea();
    EXPECT_EQ(
        toaster->targetPosition(), wxPoint(area.x + area.width - 200 - 1, area.y + area.height - 50 - 1));
    toaster->frame()->Destroy();
}

TEST(Toaster, FollowsTheOwnerWhenItMoves)
{
    Owner owner;
    auto* toaster = new SimpleToaster(owner.frame);
    toaster->setText("Moving", "follows");
    toaster->fitToContents();
    // With a duration of 0 there is no animation, so the position can be compared right after the
    // call.
    toaster->showToast(0, 1);
    EXPECT_EQ(toaster->frame()->GetPosition(), toaster->targetPosition());
    owner.frame->Move(150, 120);
    // Both halves are needed. Until the move has been handled, the toaster still sits at the
    // target for the old owner position, so the second half alone could pass too early.
    EXPECT_TRUE(pumpUntil([&] {
        return owner.frame->GetScreenPosition() == wxPoint(150, 120)
            && toaster->frame()->GetPosition() == toaster->targetPosition();
    }));
    // The owner stays where it is but its bottom right corner moves, so a toaster that reacted to
    // moves alone would be left behind.
    owner.frame->SetSize(500, 400);
    EXPECT_TRUE(pumpUntil([&] {
        return owner.frame->GetSize() == wxSize(500, 400)
            && toaster->frame()->GetPosition() == toaster->targetPosition();
    }));
    toaster->frame()->Destroy();
}

TEST(Toaster, FadeInOpacity)
{
    Owner owner;
    auto* toaster = new SimpleToaster(owner.frame);
    toaster->makeTranslucent();
    EXPECT_EQ(toaster->maxAlpha(), 239);
    toaster->setText("Fading", "in");
    toaster->fitToContents();
    // Effect 1 is the gradual fade. alphaAt() takes the milliseconds since its start, which lets
    // the curve be checked without waiting.
    toaster->showToast(800, 1);
    EXPECT_TRUE(toaster->animating());
    EXPECT_TRUE(toaster->fadingIn());
    EXPECT_EQ(toaster->alphaAt(0), 0);
    // Linear and truncated: 239 x 400 / 800 = 119.5, which gives 119.
    EXPECT_EQ(toaster->alphaAt(400), 119);
    EXPECT_EQ(toaster->alphaAt(800), 239);
    // Past the duration the value stays at the maximum instead of growing on.
    EXPECT_EQ(toaster->alphaAt(5000), 239);
    EXPECT_TRUE(pumpUntil([&] { return !toaster->animating(); }));
    EXPECT_EQ(toaster->alpha(), 239);
    EXPECT_EQ(toaster->currentAlpha(), 239);
    vork::gui::wx::testing::saveScreenshot(toaster->frame(), "toaster-shown");

    // fading out: from full to nothing, then hidden and, when asked, destroyed
    toaster->setDestroyOnHide(true);
    // The guarded pointer turns null when the toaster is deleted, which is how the end of the fade
    // is seen. The raw pointer must not be used after that, so this test has no Destroy() call at
    // its end.
    GuardedPtr<SimpleToaster> watch(toaster);
    toaster->hideToast(800, 1);
    EXPECT_FALSE(toaster->fadingIn());
    EXPECT_EQ(toaster->alphaAt(0), 239);
    // Halfway down gives the same 119 as halfway up, as 119.5 is truncated in both directions.
    EXPECT_EQ(toaster->alphaAt(400), 119);
    EXPECT_EQ(toaster->alphaAt(800), 0);
    EXPECT_TRUE(pumpUntil([&] { return !watch; }));
}

TEST(Toaster, EffectsWithoutGradualFade)
{
    Owner owner;
    struct Case
    {
        const char* name;
        int duration, effect;
        // What animating() must report straight after showToast(). Effect 2 does animate, though
        // its opacity does not change: the animation only measures the time.
        bool animates;
    };
    const Case cases[] = {
        { "full opacity for 800 ms", 800, 2, true },
        { "no duration", 0, 1, false },
        { "no effect", 800, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* toaster = new SimpleToaster(owner.frame);
        toaster->makeTranslucent();
        toaster->setText("Effect", c.name);
        toaster->fitToContents();
        toaster->showToast(c.duration, c.effect);
        EXPECT_TRUE(toaster->shown());
        EXPECT_EQ(toaster->animating(), c.animates);
        EXPECT_EQ(toaster->alpha(), 239); // at once
        // Returns at once for the two rows that never animate; the first row waits out its 800 ms.
        // The toaster must still be shown afterwards, since the end of a show effect hides
        // nothing.
        EXPECT_TRUE(pumpUntil([&] { return !toaster->animating(); }));
        EXPECT_TRUE(toaster->shown());
        // Hiding with effect 2 is a delay: the toaster stays fully opaque and shown for the
        // duration, then disappears in one step.
        if (c.effect == 2) {
            toaster->hideToast(800, 2);
            EXPECT_TRUE(toaster->shown());
            EXPECT_EQ(toaster->currentAlpha(), 239); // keeps full opacity while it runs
            EXPECT_TRUE(pumpUntil([&] { return !toaster->shown(); }));
        }
        // setDestroyOnHide() was not called, so even the hidden toaster of the first row still
        // exists and has to be destroyed here.
        toaster->frame()->Destroy();
    }
}

TEST(Toaster, CloseButtonFadesOutAndHidesAtOnceWhenHidden)
{
    Owner owner;
    auto* toaster = new SimpleToaster(owner.frame);
    toaster->setText("Close", "me");
    toaster->fitToContents();
    toaster->showToast(800, 1);
    // The fade-in must be over first. Otherwise the animation seen after the click could still be
    // the one started by showToast().
    ASSERT_TRUE(pumpUntil([&] { return !toaster->animating(); }));
    // SendClick() runs the button's handler before it returns, without a real pointer, so the
    // fade-out can be checked on the next line.
    ASSERT_TRUE(toaster->closeButton()->SendClick());
    EXPECT_TRUE(toaster->animating());
    EXPECT_FALSE(toaster->fadingIn());
    EXPECT_TRUE(pumpUntil([&] { return !toaster->shown(); }));
    toaster->closeButton()->SendClick(); // hidden: at once, nothing more to fade
    EXPECT_FALSE(toaster->animating());
    toaster->frame()->Destroy();
}

TEST(Toaster, ClickOnTheCloseButtonHidesAndDestroys)
{
    Owner owner;
    auto* toaster = new SimpleToaster(owner.frame);
    toaster->setDestroyOnHide(true);
    toaster->setText("Click", "the cross");
    toaster->fitToContents();
    toaster->showToast(0, 1);
    ASSERT_TRUE(pumpUntil([&] { return toaster->closeButton()->IsShownOnScreen(); }));
    // Real pointer input goes to whatever window is at that screen position, so the window system
    // gets some extra time to put the toaster in place.
    qor::testing::pumpFor(100);
    GuardedPtr<SimpleToaster> watch(toaster);
    Button* close = toaster->closeButton();
    wxUIActionSimulator sim;
    // The simulator works in screen coordinates; the target is the middle of the button.
    sim.MouseMove(
        close->GetScreenRect().GetPosition() + wxPoint(close->GetSize().x / 2, close->GetSize().y / 2));
    // Lets the button see the pointer arrive before the press.
    qor::testing::pumpFor(50);
    sim.MouseClick();
    // The button goes away with the toaster, so neither close nor toaster may be used after this
    // wait.
    EXPECT_TRUE(pumpUntil([&] { return !watch; }));
}

TEST(Toaster, LinkAlongTheBottomEmitsLinkClicked)
{
    Owner owner;
    auto* toaster = new SimpleToaster(owner.frame);
    toaster->setText("Update Available", "Trelliq version 3 available to download.");
    toaster->setLink("Download & Install Update...");
    toaster->fitToContents();
    int clicks = 0;
    // The null guard ties the connection to no object's lifetime; the cast gives the null pointer
    // the type that connect() takes.
    toaster->linkClicked.connect(static_cast<const vork::GuardedObject*>(nullptr), [&] { ++clicks; });
    Hyperlink* link = toaster->link();
    ASSERT_NE(link, nullptr);
    const int p = 5; // the gap at 96 dpi
    // The link is indented by two gaps, 10 pixels, but ends just one gap, 5 pixels, above the
    // bottom edge.
    EXPECT_EQ(link->GetPosition().x, 2 * p);
    EXPECT_EQ(link->GetPosition().y + link->GetSize().y + p, toaster->GetClientSize().y);
    // Handing the event straight to the control runs its handlers before the call returns, so the
    // count is ready on the next line.
    wxHyperlinkEvent event(link, link->GetId(), link->GetURL());
    link->ProcessWindowEvent(event);
    EXPECT_EQ(clicks, 1);
    toaster->setLink("Other");
    // A second setLink() relabels the existing control, so a pointer from link() stays valid
    // across it.
    EXPECT_EQ(toaster->link(), link);
    EXPECT_EQ(link->GetLabel(), wxString("Other"));
    toaster->frame()->Destroy();
}

TEST(Toaster, SizeFollowsTheTexts)
{
    Owner owner;
    auto* toaster = new SimpleToaster(owner.frame);
    const int p = 5;
    // Text extents depend on the fonts installed, so the expected sizes are measured here and not
    // written as constants.
    wxScreenDC dc;
    wxCoord mw, mh;
    const wxFont messageFont = toaster->GetFont();
    dc.GetMultiLineTextExtent("A message\nover two lines", &mw, &mh, nullptr, &messageFont);

    // no title: the close button does not count
    toaster->setText(String(), "A message\nover two lines");
    toaster->fitToContents();
    EXPECT_EQ(toaster->GetSize(), wxSize(mw + 2 * p, mh + 2 * p));

    wxCoord tw, th;
    dc.GetMultiLineTextExtent("T", &tw, &th, nullptr, &toaster->titleFont());
    const wxSize button = toaster->closeButton()->GetSize();
    toaster->setText("T", "A message\nover two lines");
    toaster->fitToContents();
    // The first row holds title, gap and button, and the wider of that row and the message decides
    // the width. With a 100 x 30 message, a 10 x 15 title and a 16 x 16 button: width max(100, 10
    // + 5 + 16) + 10 = 110, height max(16, 15) + 30 + 5 + 10 = 61.
    EXPECT_EQ(toaster->GetSize(),
        wxSize(std::max(mw, tw + p + button.x) + 2 * p, std::max(button.y, th) + mh + p + 2 * p));
    EXPECT_EQ(toaster->closeButton()->GetPosition(), wxPoint(toaster->GetSize().x - button.x - 1, 1));
    toaster->frame()->Destroy();
}

// An icon stands at the top left inside the gap; the texts move right by its width and a gap, and the
// toaster is at least as high as the icon.
TEST(Toaster, IconBeforeTheTexts)
{
    Owner owner;
    auto* toaster = new SimpleToaster(owner.frame);
    const int p = 5;
    toaster->setText(String(), "x");
    toaster->fitToContents();
    // The size without an icon is the baseline; the checks below test only what the icon adds.
    const wxSize plain = toaster->GetSize();
    wxImage picture(12, 40);
    // Pure red makes the icon's pixels easy to find again in the painted image.
    picture.SetRGB(wxRect(0, 0, 12, 40), 255, 0, 0);
    toaster->setIcon(IconSourceScaled::create(wxBitmap(picture)));
    toaster->fitToContents();
    EXPECT_EQ(toaster->GetSize().x, plain.x + 12 + p);
    EXPECT_EQ(toaster->GetSize().y, std::max(plain.y, 40 + 2 * p));
    const wxSize size = toaster->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner scope ends the memory DC, which releases the bitmap before it is read back.
        wxMemoryDC dc(bitmap);
        toaster->paintContents(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    // These start values are deliberately impossible: if no red pixel is found, all three edge
    // checks fail.
    int left = size.x, right = -1, top = size.y;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
    EXPECT_EQ(left, p);
    // The last of the 12 columns: 5 + 12 - 1 = 16.
    EXPECT_EQ(right, p + 11);
    EXPECT_EQ(top, p);
    // the message starts after the icon: nothing but the fill between the icon and x = p + 12 + p
    const wxColour fill = SmartColour(5).colour();
    // Columns 17 to 21 on row 10, which lies within the icon's rows 5 to 44. A message placed too
    // far left could leave ink here.
    for (int x = p + 12; x < p + 12 + p; ++x)
        EXPECT_EQ(wxColour(image.GetRed(x, p + 5), image.GetGreen(x, p + 5), image.GetBlue(x, p + 5)), fill) << x;
    toaster->frame()->Destroy();
}

TEST(Toaster, PaintsBorderAndBackground)
{
    Owner owner;
    auto* toaster = new SimpleToaster(owner.frame);
    toaster->setText(String(), "x");
    toaster->fitToContents();
    const wxSize size = toaster->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        toaster->paintContents(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    // Both colours are looked up by index, so the test holds under any desktop theme.
    const wxColour border = SmartColour(16).colour();
    const wxColour fill = SmartColour(5).colour();
    auto at = [&](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    // the one-pixel frame along each edge (corners are left to the toolkit's line ends)
    EXPECT_EQ(at(0, size.y / 2), border);
    EXPECT_EQ(at(size.x - 1, size.y / 2), border);
    EXPECT_EQ(at(size.x / 2, 0), border);
    EXPECT_EQ(at(size.x / 2, size.y - 1), border);
    // The pixel diagonally inside the bottom left corner: fill here means that the frame is no
    // thicker than one pixel.
    EXPECT_EQ(at(1, size.y - 2), fill);
    toaster->frame()->Destroy();
}

// A toaster takes the window colours: window text on the window background, for its own painting
// and for the child windows a toaster puts on itself; the message is drawn in that text colour.
TEST(Toaster, ColoursFollowTheWindowColours)
{
    // Four clearly different colours, so that text drawn with a neighbouring index cannot pass for
    // the right one.
    const Rgba back { 250, 240, 200, 255 };
    const Rgba text { 20, 90, 160, 255 };
    const Rgba caption { 200, 30, 30, 255 };
    const Rgba menuText { 30, 160, 40, 255 };
    // Overrides are static and reach every user of these indexes, so they are set and announced
    // before the toaster is created and given back at the end.
    ColourGroupSystem::setOverride(5, back);
    ColourGroupSystem::setOverride(7, menuText);
    ColourGroupSystem::setOverride(8, text);
    ColourGroupSystem::setOverride(9, caption);
    ColourGroupSystem::notifyAll();
    {
        Owner owner;
        auto* toaster = new SimpleToaster(owner.frame);
        // Smoothed text blends at its edges, and only exact matches are counted below. Letters
        // with many straight stems make pixels fully covered by the text colour likely.
        toaster->setText(String(), "MMMM HHHH IIII");
        toaster->fitToContents();
        const wxColour textColour(text.red, text.green, text.blue);
        EXPECT_EQ(toaster->GetForegroundColour(), textColour);
        EXPECT_EQ(toaster->GetBackgroundColour(), wxColour(back.red, back.green, back.blue));
        const wxSize size = toaster->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            toaster->paintContents(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        int inText = 0;
        int inOther = 0;
        // Starts and stops one pixel inside, leaving out the border, which has a colour of its
        // own.
        for (int y = 1; y < size.y - 1; ++y)
            for (int x = 1; x < size.x - 1; ++x) {
                const wxColour c(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
                inText += c == textColour;
                inOther += c == wxColour(caption.red, caption.green, caption.blue)
                    || c == wxColour(menuText.red, menuText.green, menuText.blue);
            }
        EXPECT_GT(inText, 0);
        EXPECT_EQ(inOther, 0);
        toaster->frame()->Destroy();
    }
    // Up to here the test uses EXPECT only. An ASSERT would return on failure and leave the
    // overrides in place for later tests.
    for (int index : { 5, 7, 8, 9 })
        ColourGroupSystem::setOverride(index, Rgba {});
    ColourGroupSystem::notifyAll();
}

} // namespace
