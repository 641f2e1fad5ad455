// The HTML view (which links go to the browser, tool tips of the scroll target), the progress bar's
// states and the radio button's colours and own drawing.
#include "vork/widgets/colour.h"
#include "vork/widgets/html_view.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/progress_bar.h"
#include "vork/widgets/radio_button.h"
#include "vork/widgets/scroll_bars.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpUntil;
using vork::String;

// A top-level window with a vertical sizer, made afresh by each test that needs a real parent.
// Controls are allocated with new and never deleted by the tests, because wxWidgets destroys child
// windows together with their parent.
struct Frame
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "widgets", wxPoint(50, 50), wxSize(420, 300));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    // SetSizer hands the sizer over to the frame, so it is not deleted here either.
    Frame() { frame->SetSizer(sizer); }
    // A top-level window is closed with Destroy and not with delete, since wxWidgets may still
    // hold events for it and puts the deletion off.
    ~Frame() { frame->Destroy(); }
    // The control must already have the frame as its parent, as the sizer only places it. Layout
    // runs at once because tests read the client size straight after adding, often without ever
    // showing the frame.
    void add(wxWindow* w, int proportion = 0)
    {
        sizer->Add(w, proportion, wxEXPAND | wxALL, 4);
        frame->Layout();
    }
};

TEST(HtmlView, WebLinksAreKnownByTheirSchemeInAnyCase)
{
    struct Case
    {
        const char* target;
        bool web;
    };
    // The near misses matter as much as the hits: "httpnotes.html" begins with the letters http
    // but has no "://", so a test of the bare prefix would wrongly send a local page to the
    // browser.
    const Case cases[] = {
        { "http://example.org/", true },
        { "https://example.org/a?b=1", true },
        { "HTTP://EXAMPLE.ORG/", true }, // the known fault: capitals were loaded into the view
        { "HtTpS://example.org/", true },
        { "notes.html", false },
        { "#top", false },
        { "httpnotes.html", false },
        { "mailto:someone@example.org", false },
        { "ftp://example.org/", false },
        { "file:///tmp/x.html", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(isWebLink(c.target), c.web);
    }
}

// Records the addresses handed to the browser instead of starting one.
class RecordingView : public HtmlView
{
public:
    // Holds the addresses in click order and in the spelling they arrived with. Comparing the
    // whole list shows a call that came twice as well as one that is missing.
    std::vector<wxString> opened;

protected:
    // Overrides the last step of a link click, so the decision made by HtmlView is still the real
    // one and only its outcome is caught.
    void openInBrowser(const wxString& target) override { opened.push_back(target); }
};

TEST(HtmlView, WebLinksGoToTheBrowserAndOtherLinksLoadInTheView)
{
    Frame f;
    auto* view = new RecordingView;
    // The view is constructed without a window and gets one here, which lets a subclass be passed
    // in. ASSERT ends the test if that fails, as every later line uses the window.
    ASSERT_TRUE(createHtmlView(view, f.frame, "htmlWindow"));
    EXPECT_EQ(view->GetName(), wxString("htmlWindow"));
    EXPECT_TRUE(view->HasFlag(wxHW_SCROLLBAR_AUTO));
    f.add(view, 1);
    // The page needs the anchor named "top", so that the last click below has a place to go within
    // it.
    view->SetPage("<html><body><p><a name=\"top\">Top</a></p></body></html>");

    // Calling the handler directly needs no pointer and no shown window; the test after this one
    // goes the whole way from a mouse click.
    view->OnLinkClicked(wxHtmlLinkInfo("HTTP://example.org/notes"));
    view->OnLinkClicked(wxHtmlLinkInfo("https://example.org/notes"));
    EXPECT_EQ(
        view->opened, (std::vector<wxString> { "HTTP://example.org/notes", "https://example.org/notes" }));
    EXPECT_TRUE(view->ToText().Contains("Top")); // the page stayed

    view->OnLinkClicked(wxHtmlLinkInfo("#top")); // an anchor: the view's own business
    EXPECT_EQ(view->opened.size(), 2u);
}

TEST(HtmlView, ClickOnACapitalisedWebLinkOpensTheBrowser)
{
    Frame f;
    auto* view = new RecordingView;
    view->create(f.frame);
    f.add(view, 1);
    // The largest font size and a row of wide letters make the link big enough for the fixed point
    // (40, 20), used for the click, to fall on it.
    view->SetPage(
        "<html><body><a href=\"HTTP://EXAMPLE.ORG/\"><font size=\"7\">WWWWWWWW</font></a></body></html>");
    f.frame->Show();
    // The simulated pointer works on the real screen, so a click sent before the view is visible
    // would miss it.
    ASSERT_TRUE(pumpUntil([&] { return view->IsShownOnScreen(); }));
    qor::testing::pumpFor(100);
    vork::gui::wx::testing::saveScreenshot(f.frame, "html-view-link");
    wxUIActionSimulator sim;
    sim.MouseMove(view->ClientToScreen(wxPoint(40, 20)));
    // The movement has to be handled before the button goes down, or the click could arrive with
    // the pointer still elsewhere.
    qor::testing::pumpFor(50);
    sim.MouseClick();
    EXPECT_TRUE(pumpUntil([&] { return !view->opened.empty(); }));
    // This both guards the index in the next line and proves that one click opens the address
    // once.
    ASSERT_EQ(view->opened.size(), 1u);
    EXPECT_EQ(view->opened[0], wxString("HTTP://EXAMPLE.ORG/"));
}

TEST(HtmlView, ToolTipAlsoGoesToASeparateScrollTarget)
{
    Frame f;
    auto* view = new HtmlView;
    view->create(f.frame);
    // The target is a child of the view with a tool tip of its own, so the tip has to be passed on
    // to it explicitly.
    auto* target = new wxWindow(view, wxID_ANY);
    view->SetTargetWindow(target);
    view->SetToolTip("Release notes");
    EXPECT_EQ(target->GetToolTipText(), wxString("Release notes"));
    view->UnsetToolTip();
    EXPECT_EQ(target->GetToolTipText(), wxString());
}

// A view that scrolls itself (the default, or set back after a separate target) keeps its own tip,
// changed and cleared like any window's; a separate target follows every change of the view's tip
// (the known fault: only the first reached it) and keeps the last one once it is left.
TEST(HtmlView, ToolTipOfAViewThatIsItsOwnScrollTarget)
{
    Frame f;
    auto* view = new HtmlView;
    view->create(f.frame);
    ASSERT_EQ(view->GetTargetWindow(), view);
    view->SetToolTip("Release notes");
    EXPECT_EQ(view->GetToolTipText(), wxString("Release notes"));
    view->SetToolTip("Changes");
    EXPECT_EQ(view->GetToolTipText(), wxString("Changes"));
    view->UnsetToolTip();
    // A null tool tip says more than an empty text: the tip object itself is gone from the window.
    EXPECT_EQ(view->GetToolTip(), nullptr);
    EXPECT_EQ(view->GetToolTipText(), wxString());

    auto* target = new wxWindow(view, wxID_ANY);
    view->SetTargetWindow(target);
    view->SetToolTip("Both");
    EXPECT_EQ(view->GetToolTipText(), wxString("Both"));
    EXPECT_EQ(target->GetToolTipText(), wxString("Both"));
    view->SetToolTip("Changed");
    EXPECT_EQ(view->GetToolTipText(), wxString("Changed"));
    EXPECT_EQ(target->GetToolTipText(), wxString("Changed"));
    // An empty text counts as clearing the tip, for the view and for the target alike, just as
    // UnsetToolTip does.
    view->SetToolTip(wxString());
    EXPECT_EQ(view->GetToolTip(), nullptr);
    EXPECT_EQ(target->GetToolTipText(), wxString());
    // The target gets a tip again here, so that there is something for it to keep when the view
    // leaves it.
    view->SetToolTip("Changed");
    EXPECT_EQ(target->GetToolTipText(), wxString("Changed"));
    // From here on the view is its own target again, and the next tip must not reach the former
    // one.
    view->SetTargetWindow(view);
    view->SetToolTip("Only the view");
    EXPECT_EQ(view->GetToolTipText(), wxString("Only the view"));
    EXPECT_EQ(target->GetToolTipText(), wxString("Changed"));
}

wxString longPage()
{
    wxString page = "<html><body>";
    for (int i = 0; i < 200; ++i)
        page << "<p>Line " << i << "</p>";
    return page + "</body></html>";
}

TEST(HtmlView, ThemedViewDrawsItsOwnScrollBars)
{
    Frame f;
    HtmlView* view = nullptr;
    {
        // The scope covers only the making of the view and has ended by the time the page is
        // shown. The painter must therefore be chosen at creation and kept.
        vork::gui::wx::testing::ThemeScope dark(1);
        view = new HtmlView;
        view->create(f.frame);
    }
    ASSERT_NE(view->painter(), nullptr);
    f.add(view, 1);
    view->SetPage(longPage());
    f.frame->Show();
    ASSERT_TRUE(pumpUntil([&] { return view->IsShownOnScreen(); }));
    // Taken by reference, so the waits below see the bar change while events are handled. A copy
    // would stay as it was and the wait would time out.
    const ScrollBarPainter::Bar& bar = view->painter()->bar(wxVERTICAL);
    EXPECT_TRUE(pumpUntil([&] { return bar.shown(); }));
    EXPECT_EQ(view->GetViewStart().y, 0);
    vork::gui::wx::testing::saveScreenshot(f.frame, "html-view-themed");

    // a click on the track below the thumb pages down through the view's own scrolling
    const wxRect below = bar.pageDownArea();
    // With no track left below the thumb, the click point worked out next would lie outside the
    // area.
    ASSERT_GT(below.height, 0);
    wxUIActionSimulator sim;
    sim.MouseMove(view->ClientToScreen(wxPoint(below.x + below.width / 2, below.y + below.height / 2)));
    qor::testing::pumpFor(50);
    sim.MouseClick();
    EXPECT_TRUE(pumpUntil([&] { return view->GetViewStart().y > 0; }));
    // The painted bar and the window must name the same position after the click, or the thumb
    // would be drawn in the wrong place.
    EXPECT_EQ(view->painter()->scrollPos(wxVERTICAL), view->GetScrollPos(wxVERTICAL));
}

// Whatever part of the painted bar differs from the window's scroll state (its end, its page or its
// position), the next painting takes the window's state over.
TEST(HtmlView, PaintingTakesOverAScrollStateThatDiffersInAnyPart)
{
    Frame f;
    HtmlView* view = nullptr;
    {
        vork::gui::wx::testing::ThemeScope dark(1);
        view = new HtmlView;
        view->create(f.frame);
    }
    ASSERT_NE(view->painter(), nullptr);
    f.add(view, 1);
    view->SetPage(longPage());
    f.frame->Show();
    ASSERT_TRUE(pumpUntil([&] { return view->IsShownOnScreen(); }));
    const ScrollBarPainter::Bar& bar = view->painter()->bar(wxVERTICAL);
    ASSERT_TRUE(pumpUntil([&] { return bar.shown(); }));
    const int range = view->GetScrollRange(wxVERTICAL);
    const int thumb = view->GetScrollThumb(wxVERTICAL);
    const int position = view->GetScrollPos(wxVERTICAL);
    // Leaves room to move the position by up to 3 and still be within the range, so each case
    // below is a state the bar could really have.
    ASSERT_GT(range - thumb, 10);
    // Compares the painter's copy with the window's own state. The bar stores its last unit and
    // not the count, hence the minus one: a range of 500 gives a maximum of 499.
    auto inSync = [&] {
        return bar.maximum == view->GetScrollRange(wxVERTICAL) - 1 && bar.page == view->GetScrollThumb(wxVERTICAL)
            && bar.position == view->GetScrollPos(wxVERTICAL);
    };
    ASSERT_TRUE(pumpUntil(inSync));
    // One case for each part alone and one for all together. A comparison that forgot a part would
    // pass the last case but fail the one where just that part differs.
    const struct
    {
        const char* name;
        int position;
        int thumb;
        int range;
    } cases[] = {
        { "end differs", position, thumb, range + 40 },
        { "page differs", position, thumb + 7, range },
        { "position differs", position + 3, thumb, range },
        { "all differ", position + 2, thumb + 5, range + 20 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the painter's copy is changed here; the window's scroll state stays as it was. The
        // check that follows makes sure the two really differ before the repaint.
        view->painter()->setScrollbar(wxVERTICAL, c.position, c.thumb, c.range);
        ASSERT_FALSE(inSync());
        // Refresh only marks the view as needing paint, and Update then has the painting done
        // without waiting for the event loop.
        view->Refresh();
        view->Update();
        EXPECT_TRUE(pumpUntil(inSync, 2000));
        // These compare with the numbers saved before the loop. Agreement alone would not do,
        // since it would also hold if the window had taken over the painter's wrong values.
        EXPECT_EQ(bar.maximum, range - 1);
        EXPECT_EQ(bar.page, thumb);
        EXPECT_EQ(bar.position, position);
    }
}

TEST(HtmlView, DefaultThemeKeepsTheToolkitsBarsForLife)
{
    Frame f;
    auto* view = new HtmlView;
    view->create(f.frame);
    // The order is the reverse of the themed tests: the view exists before the theme is switched,
    // and it must not gain a painter afterwards.
    vork::gui::wx::testing::ThemeScope dark(1);
    f.add(view, 1);
    view->SetPage(longPage());
    EXPECT_EQ(view->painter(), nullptr);
}

// Catches the states at the point where they would be passed on to the native control, which
// leaves the filtering in setState as the thing under test.
class CountingBar : public ProgressBar
{
public:
    using ProgressBar::ProgressBar;
    std::vector<int> sent;

protected:
    // Does not call the base class, so nothing but the record changes.
    void applyState(int state) override { sent.push_back(state); }
};

TEST(ProgressBar, SendsOnlyChangedStates)
{
    Frame f;
    auto* bar = new CountingBar(f.frame, wxID_ANY, 1000);
    EXPECT_EQ(bar->GetRange(), 1000);
    EXPECT_EQ(bar->GetName(), wxString("gauge"));
    EXPECT_TRUE(bar->HasFlag(wxGA_HORIZONTAL));
    // A new bar reports 0, which is none of the named states used below. That is why even Normal
    // counts as a change the first time.
    EXPECT_EQ(bar->state(), 0);
    bar->setState(ProgressBar::Normal); // the first state is always sent
    bar->setState(ProgressBar::Error);
    bar->setState(ProgressBar::Error);
    bar->setState(ProgressBar::Paused);
    bar->setState(ProgressBar::Normal);
    // The five calls ask for 1, 2, 2, 3 and 1. The repeated 2 is dropped, while the final 1 is
    // sent again because it differs from the 3 before it.
    EXPECT_EQ(bar->sent, (std::vector<int> { 1, 2, 3, 1 }));
    EXPECT_EQ(bar->state(), ProgressBar::Normal);
}

// The label takes the window text colour of the moment, whatever it is.
TEST(RadioButton, TextTakesTheWindowTextColour)
{
    // Set before the button is made, so the button has to read the colour as it is now and not a
    // fixed default. Overrides are shared by the whole program, not tied to one window.
    vork::gui::wx::ColourGroupSystem::setOverride(18, vork::gui::wx::Rgba { 3, 140, 66, 255 });
    vork::gui::wx::ColourGroupSystem::notifyAll();
    Frame f;
    auto* radio = new RadioButton(f.frame, "&Slow", 0);
    f.add(radio);
    // EXPECT and not ASSERT, because an early return here would skip the reset below and leave
    // this colour to later tests.
    EXPECT_EQ(radio->GetForegroundColour(), wxColour(3, 140, 66));
    vork::gui::wx::ColourGroupSystem::setOverride(18, vork::gui::wx::Rgba {});
    vork::gui::wx::ColourGroupSystem::notifyAll();
}

TEST(RadioButton, TextColourAndEnableRefresh)
{
    Frame f;
    auto* radio = new RadioButton(f.frame, "&Fast", wxRB_GROUP);
    EXPECT_EQ(radio->GetName(), wxString("radioButton"));
    EXPECT_EQ(radio->GetForegroundColour(), SmartColour(18).colour());
    // Enable returns whether the state changed, so enabling a button that is already enabled must
    // give false.
    EXPECT_FALSE(radio->Enable(true)); // no change
    EXPECT_TRUE(radio->Enable(false));
    EXPECT_FALSE(radio->IsEnabled());
    EXPECT_TRUE(radio->Enable(true));
}

// Counts pixels of the rectangle whose colour is within 40 per channel of the colour.
int pixelsNear(const wxImage& image, const wxRect& rect, const wxColour& colour)
{
    int n = 0;
    // The loops are cut to the image, since reading a pixel outside it is not allowed. GetBottom
    // is the last row inside the rectangle, hence the plus one: y 10 with height 5 covers rows 10
    // to 14. For a red of 255, values from 216 up count as near, and 215 does not.
    for (int y = std::max(0, rect.y); y < std::min(image.GetHeight(), rect.GetBottom() + 1); ++y)
        for (int x = std::max(0, rect.x); x < std::min(image.GetWidth(), rect.GetRight() + 1); ++x)
            if (std::abs(image.GetRed(x, y) - colour.Red()) < 40
                && std::abs(image.GetGreen(x, y) - colour.Green()) < 40
                && std::abs(image.GetBlue(x, y) - colour.Blue()) < 40)
                ++n;
    return n;
}

TEST(RadioButton, DarkThemeDrawsADisabledLabelInGrayText)
{
    // Declared before the frame, so it is destroyed after it and the theme holds for the button's
    // whole life.
    vork::gui::wx::testing::ThemeScope dark(1);
    Frame f;
    auto* radio = new RadioButton(f.frame, "WWWWWW", 0);
    f.add(radio);
    EXPECT_EQ(radio->GetBackgroundColour(), SmartColour(15).colour());
    radio->SetForegroundColour(wxColour(255, 0, 0)); // far from every grey
    const wxSize size = radio->GetClientSize();
    ASSERT_GT(size.x, 40);

    // Draws into a bitmap instead of reading the screen, so the result does not depend on the
    // frame being shown or covered. The bitmap is taken out of the device context before it is
    // converted, because its pixels may not be complete while it is selected.
    auto paint = [&] {
        wxBitmap bitmap(size.x, size.y, 24);
        wxMemoryDC dc(bitmap);
        radio->paintTo(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    wxMemoryDC probe;
    wxBitmap one(1, 1);
    // A memory device context cannot measure text until a bitmap is selected, even one of a single
    // pixel.
    probe.SelectObject(one);
    const wxRect text = radio->textRect(probe);
    // The font is set only after textRect was called, for the expected numbers below. textRect
    // therefore cannot rely on the caller having chosen the button's font.
    probe.SetFont(radio->GetFont());
    // With a character width of 8, for example, the label starts at 20 + 8 - 5 = 23.
    EXPECT_EQ(text.x, 20 + probe.GetCharWidth() - 5);
    EXPECT_EQ(text.height, probe.GetCharHeight());
    probe.SelectObject(wxNullBitmap);

    const wxImage enabled = paint();
    // A handful of pixels is enough, as smoothed letter edges blend into the background and fall
    // outside the 40 per channel.
    EXPECT_GT(pixelsNear(enabled, text, wxColour(255, 0, 0)), 5);
    radio->Enable(false);
    const wxImage disabled = paint();
    // Exactly none: a disabled label must not show even a trace of the colour it was given.
    EXPECT_EQ(pixelsNear(disabled, text, wxColour(255, 0, 0)), 0);
    const wxColour grey = SmartColour(17).colour();
    // If the theme's grey equals the background, counting it would prove nothing, so the check is
    // left out.
    if (grey != radio->GetBackgroundColour()) {
        EXPECT_GT(pixelsNear(disabled, text, grey), 5);
    }
    vork::gui::wx::testing::saveImage(disabled, "radio-dark-disabled");
}

// The label is drawn in the window's text colour while enabled and in the grey-text colour while
// disabled, whatever text colour the button was given (the two system colours set apart here).
TEST(RadioButton, LabelColourFollowsTheEnabledState)
{
    // Each pair of these colours differs by well over 40 in some channel, so pixelsNear cannot
    // take one for the other.
    const Rgba grey { 0, 170, 0, 255 }, windowText { 0, 0, 210, 255 };
    // The reset sits in a destructor, so it also happens when an ASSERT returns from the middle of
    // the test. Both slots are set before the single notification, and no listener sees only one
    // of them changed.
    struct Overrides
    {
        Overrides(const Rgba& g, const Rgba& t)
        {
            ColourGroupSystem::setOverride(17, g);
            ColourGroupSystem::setOverride(18, t);
            ColourGroupSystem::notifyAll();
        }
        ~Overrides()
        {
            ColourGroupSystem::setOverride(17, Rgba {});
            ColourGroupSystem::setOverride(18, Rgba {});
            ColourGroupSystem::notifyAll();
        }
    } overrides(grey, windowText);
    const wxColour red(230, 0, 0);
    struct Case
    {
        const char* name;
        bool enabled;
        bool ownColour; // given red as its text colour
        wxColour shown;
        // Colours that must not occur in the text area at all. Finding the right one is not
        // enough, because a label drawn twice could contain both.
        std::vector<wxColour> absent;
    };
    const Case cases[] = {
        { "enabled", true, false, toWxColour(windowText), { toWxColour(grey) } },
        { "enabled in its own colour", true, true, red, { toWxColour(grey), toWxColour(windowText) } },
        { "disabled", false, false, toWxColour(grey), { toWxColour(windowText) } },
        { "disabled in its own colour", false, true, toWxColour(grey), { red, toWxColour(windowText) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame and button for each case, so no colour or state carries over from the one
        // before.
        Frame f;
        f.frame->SetBackgroundColour(*wxWHITE);
        auto* radio = new RadioButton(f.frame, "WWWWWW", 0);
        f.add(radio);
        // White is far from all three test colours in at least two channels, so the background
        // never adds to the counts.
        radio->SetBackgroundColour(*wxWHITE);
        if (c.ownColour)
            radio->SetForegroundColour(red);
        // Disabling comes after the colour was given, which is the order in which the button's own
        // colour could win by mistake.
        radio->Enable(c.enabled);
        const wxSize size = radio->GetClientSize();
        ASSERT_GT(size.x, 40);
        wxBitmap bitmap(size.x, size.y, 24);
        wxRect text;
        {
            // The inner block ends the device context and so releases the bitmap before it is
            // converted to an image.
            wxMemoryDC dc(bitmap);
            radio->paintTo(dc);
            text = radio->textRect(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        EXPECT_GT(pixelsNear(image, text, c.shown), 5);
        for (const wxColour& colour : c.absent)
            EXPECT_EQ(pixelsNear(image, text, colour), 0) << colour.GetAsString(wxC2S_HTML_SYNTAX);
    }
}

// A plain label draws its text in its own colour while enabled and in the grey-text colour while
// disabled, whatever colour it was given.
TEST(Label, DisabledTextTakesTheGreyTextColour)
{
    const Rgba grey { 0, 170, 0, 255 }, windowText { 0, 0, 210, 255 };
    // Built before the first frame and destroyed after the last, so the labels live entirely under
    // these two colours.
    struct Overrides
    {
        Overrides(const Rgba& g, const Rgba& t)
        {
            ColourGroupSystem::setOverride(17, g);
            ColourGroupSystem::setOverride(18, t);
            ColourGroupSystem::notifyAll();
        }
        ~Overrides()
        {
            ColourGroupSystem::setOverride(17, Rgba {});
            ColourGroupSystem::setOverride(18, Rgba {});
            ColourGroupSystem::notifyAll();
        }
    } overrides(grey, windowText);
    const wxColour red(230, 0, 0);
    struct Case
    {
        const char* name;
        bool enabled;
        bool ownColour; // given red as its text colour
        std::vector<wxColour> shown;
        std::vector<wxColour> absent;
    };
    const Case cases[] = {
        { "enabled in its own colour", true, true, { red }, { toWxColour(grey), toWxColour(windowText) } },
        { "disabled", false, false, { toWxColour(grey) }, { toWxColour(windowText) } },
        { "disabled in its own colour", false, true, { toWxColour(grey) }, { red, toWxColour(windowText) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame f;
        auto* label = new Label(f.frame, "WWWWWW");
        f.add(label);
        if (c.ownColour)
            label->SetForegroundColour(red);
        label->Enable(c.enabled);
        const wxSize size = label->GetClientSize();
        ASSERT_GT(size.x, 20);
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            // A new bitmap has undefined contents. White gives the text a known ground that
            // matches none of the colours counted below.
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            label->paintTo(dc, size.x, size.y);
        }
        const wxImage image = bitmap.ConvertToImage();
        // The whole label is searched, as it holds nothing but its text.
        const wxRect all(0, 0, size.x, size.y);
        for (const wxColour& colour : c.shown)
            EXPECT_GT(pixelsNear(image, all, colour), 5) << colour.GetAsString(wxC2S_HTML_SYNTAX);
        for (const wxColour& colour : c.absent)
            EXPECT_EQ(pixelsNear(image, all, colour), 0) << colour.GetAsString(wxC2S_HTML_SYNTAX);
    }
}

// With the focus the label gets a dotted frame two pixels outside its text, in a colour 40% of the
// way from the background to the text colour.
TEST(RadioButton, FocusFrameMixesTheTextIntoTheBackground)
{
    vork::gui::wx::testing::ThemeScope dark(1);
    Frame f;
    auto* radio = new RadioButton(f.frame, "WWWWWW", 0);
    f.add(radio);
    // A second button is needed to hold the focus while the first is painted without it.
    auto* other = new RadioButton(f.frame, "other", 0);
    f.add(other);
    radio->SetForegroundColour(wxColour(250, 10, 130));
    const wxColour bg = radio->GetBackgroundColour();
    const wxColour text = radio->GetForegroundColour();
    // Two fifths of the way, in whole numbers. From 40 to 250 this gives 40 + 210 * 2 / 5 = 124,
    // and it works downwards too: from 40 to 10 it gives 28.
    auto mix = [](int b, int t) { return b + (t - b) * 2 / 5; };
    const wxColour frameColour(mix(bg.Red(), text.Red()), mix(bg.Green(), text.Green()), mix(bg.Blue(), text.Blue()));
    const wxSize size = radio->GetClientSize();
    // The text rectangle is measured with the same device context that drew the label, so the two
    // belong together. It returns both, as the edge is located from the rectangle.
    auto paint = [&] {
        wxBitmap bitmap(size.x, size.y, 24);
        wxMemoryDC dc(bitmap);
        radio->paintTo(dc);
        wxRect t = radio->textRect(dc);
        dc.SelectObject(wxNullBitmap);
        return std::make_pair(bitmap.ConvertToImage(), t);
    };
    // the frame's left edge: pixels there within 16 per channel of a colour (the line may be softened)
    auto onLeftEdge = [&](const wxImage& image, const wxRect& label, const wxColour& colour) {
        // Looks at the single column two pixels left of the text, from one row above the label to
        // one below it, cut to the bitmap. A label at y 5 with height 13 gives rows 4 to 18.
        const int x = label.x - 2;
        int n = 0;
        for (int y = std::max(0, label.y - 1); y <= std::min(size.y - 1, label.GetBottom() + 1); ++y)
            if (std::abs(image.GetRed(x, y) - colour.Red()) <= 16 && std::abs(image.GetGreen(x, y) - colour.Green()) <= 16
                && std::abs(image.GetBlue(x, y) - colour.Blue()) <= 16)
                ++n;
        return n;
    };
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(other));
    const auto [unfocused, text1] = paint();
    // Keeps the examined column inside the image; with x at 3 it is column 1.
    ASSERT_GT(text1.x, 2);
    // The picture without focus must have none of this colour there, otherwise the count after
    // focusing would prove nothing about the frame.
    EXPECT_EQ(onLeftEdge(unfocused, text1, frameColour), 0);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(radio));
    const auto [focused, text2] = paint();
    // Only some rows match because the line is dotted, so a few are asked for and not the full
    // height.
    EXPECT_GE(onLeftEdge(focused, text2, frameColour), 3);
    vork::gui::wx::testing::saveImage(focused, "radio-dark-focused");
}

// The focus frame's line is one pixel wide: the columns beside its left edge keep the background.
TEST(RadioButton, FocusFrameLineIsOnePixelWide)
{
    vork::gui::wx::testing::ThemeScope dark(1);
    Frame f;
    auto* radio = new RadioButton(f.frame, "WWWWWW", 0);
    f.add(radio);
    radio->SetForegroundColour(wxColour(250, 10, 130));
    const wxColour bg = radio->GetBackgroundColour();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(radio));
    const wxSize size = radio->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxRect label;
    {
        wxMemoryDC dc(bitmap);
        radio->paintTo(dc);
        label = radio->textRect(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    // The leftmost column read below is three pixels left of the text, and this keeps it inside
    // the image.
    ASSERT_GT(label.x, 3);
    // Counts pixels that leave the background by more than 8 in any channel, whatever their
    // colour. The rows stay within the label's height, so the frame's top and bottom lines, which
    // lie outside it, are not counted in the column just inside the edge.
    auto differing = [&](int x) {
        int n = 0;
        for (int y = std::max(0, label.y); y <= std::min(size.y - 1, label.GetBottom()); ++y)
            if (std::abs(image.GetRed(x, y) - bg.Red()) > 8 || std::abs(image.GetGreen(x, y) - bg.Green()) > 8
                || std::abs(image.GetBlue(x, y) - bg.Blue()) > 8)
                ++n;
        return n;
    };
    // With the text at 23, the line is column 21, and columns 20 and 22 must be plain background.
    // A line two pixels wide, or one blurred over its neighbours, fails one of them.
    const int edge = label.x - 2;
    EXPECT_GE(differing(edge), 3) << "the frame's left edge";
    EXPECT_EQ(differing(edge - 1), 0) << "outside the edge";
    EXPECT_EQ(differing(edge + 1), 0) << "inside the edge, before the text";
}

} // namespace
