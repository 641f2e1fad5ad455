// Docked windows in a real main dock panel: tabs and their strip, closing, layouts read back, and
// the layout a person sees.
#include "trelliq/dock/docked_window.h"

#include "trelliq/dock/dock_autohide.h"
#include "trelliq/dock/dock_caption.h"
#include "trelliq/dock/dock_document.h"
#include "trelliq/dock/dock_events.h"
#include "trelliq/dock/dock_splitter.h"
#include "trelliq/dock/dock_tab_strip.h"
#include "trelliq/dock/dock_timer.h"
#include "trelliq/dock/panel_serialization.h"
#include "trelliq/dock/tests/docking_gui_util.h"

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/xml/archive_xml.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <sstream>

namespace {

// Writes "x,y WxH", the one form used for buttons and tabs alike, so a change here changes the
// text compared with the stored layout table.
std::string rectText(int x, int y, int width, int height)
{
    std::ostringstream out;
    out << x << "," << y << " " << width << "x" << height;
    return out.str();
}

// Captions with their title and buttons, tab strips with their tabs.
std::optional<std::string> dockWords(const wxWindow& window)
{
    std::ostringstream out;
    if (const auto* caption = dynamic_cast<const DockCaption*>(&window)) {
        out << " title=\"" << vork::toUtf8(caption->title()) << "\"";
        // Only the visible buttons are listed, so a button that appears or disappears shows up as
        // a difference in the table.
        for (const DockButtonRef& button : caption->visibleButtons()) {
            const wxRect r = button->rect();
            out << " button=[" << rectText(r.x, r.y, r.width, r.height) << " \"" << vork::toUtf8(button->toolTip)
                << "\"]";
        }
        return out.str();
    }
    if (const auto* strip = dynamic_cast<const DockTabStrip*>(&window)) {
        for (const DockRect& r : strip->tabRects())
            out << " tab=[" << rectText(r.x, r.y, r.width, r.height) << "]";
        return out.str();
    }
    return std::nullopt;
}

// The variable exists for its initializer: that registers the describer while the program starts,
// before a test runs.
const bool kDockWords = qor::testing::addLayoutDescriber(dockWords);

/// A test frame with one plain panel docked in its centre under the title, laid out.
struct DockedAlone
{
    DockTestFrame* frame;
    PlainTestPanel* panel;
    DockedWindow* docked;
};

// The panel starts as a child of the content window and is moved into the docked window's frame by
// docking. The caller destroys the returned frame, which takes the windows inside it along.
DockedAlone dockAlone(const char* title, unsigned attributes = 0)
{
    auto* frame = new DockTestFrame();
    auto* panel = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* docked = dockNewPanel(*frame->dock, panel, title, DockCentre, nullptr, attributes);
    frame->settle();
    return { frame, panel, docked };
}

} // namespace

TEST(DockedWindow, TabStripShowsFromTheSecondTab)
{
    const auto [frame, a, w] = dockAlone("First");
    ASSERT_NE(w->frame(), nullptr);
    ASSERT_NE(w->tabStrip(), nullptr);
    // The strip exists from the start and is only hidden while there is one tab.
    EXPECT_FALSE(w->tabStrip()->IsShown());
    EXPECT_EQ(a->GetParent(), w->frame());

    auto* b = new PlainTestPanel(frame->dock->contentWindow());
    // An added tab becomes the current one, so the caption, the strip and the shown panel all
    // change with this call.
    w->addTab(DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(new DockedWindowTargetWindow(b)), "Second")));
    frame->settle();
    EXPECT_TRUE(w->tabStrip()->IsShown());
    EXPECT_EQ(w->tabs().active()->window(), b);
    EXPECT_EQ(w->caption()->title(), vork::String("Second"));
    EXPECT_TRUE(b->IsShown());
    EXPECT_FALSE(a->IsShown());

    // a click on the first tab makes it current
    w->tabStrip()->Update();
    ASSERT_EQ(w->tabStrip()->tabRects().size(), 2u);
    const DockRect r = w->tabStrip()->tabRects()[0];
    // Two pixels inside the corner is clearly on the tab and not on its edge.
    w->tabStrip()->click(wxPoint(r.x + 2, r.y + 2));
    EXPECT_EQ(w->tabs().active()->window(), a);
    EXPECT_EQ(w->caption()->title(), vork::String("First"));
    vork::gui::wx::testing::saveScreenshot(frame, "docking_two_tabs");
    frame->Destroy();
}

// a document with a tool window of two tabs at its left, one below it and one pinned to the right strip
TEST(DockedWindow, LayoutTable)
{
    // Made before the frame, so that the docking timers run on this clock and the picture does not
    // depend on how fast the machine is.
    ManualDockClock clock;
    auto* frame = new DockTestFrame(wxSize(800, 500));
    MainDockPanel& dock = *frame->dock;
    auto* page = new wxPanel(dock.contentWindow());
    auto* document = new DockDocument(DockedWindowTargetRef(new DockedWindowTargetWindow(page)));
    DockComponentRef keep(document);
    // The document goes in first because the tool windows below are placed relative to it.
    dock.dockComponent(keep, DockRight);
    DockedWindow* files = dockNewPanel(dock, new PlainTestPanel(dock.contentWindow()), "Files", DockLeft, document);
    files->addTab(DockedWindowInfoRef(
        new DockedWindowInfo(DockedWindowTargetRef(new DockedWindowTargetWindow(new PlainTestPanel(dock.contentWindow()))),
            "Outline")));
    dockNewPanel(dock, new PlainTestPanel(dock.contentWindow()), "Output", DockBottom, document);
    DockedWindow* pinned = dockNewPanel(dock, new PlainTestPanel(dock.contentWindow()), "Channels", DockRight, document);
    frame->settle();
    // Pinning moves the window out of the docked layout to the strip at its side. The answer has
    // to be true, or the table would describe another arrangement.
    ASSERT_TRUE(pinned->togglePin(true));
    // Moves the timers on by 20 milliseconds by hand. Settling again afterwards lays out whatever
    // they changed before the comparison.
    clock.advance(20);
    frame->settle();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/dock_panel.txt"));
    frame->Destroy();
}

// Window targets are the same target exactly when they stand for the same window.
TEST(DockedWindow, WindowTargetsAreTheSameOnlyForOneWindow)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "targets");
    wxWindow* a = new wxPanel(frame);
    wxWindow* b = new wxPanel(frame);
    // Two separate target objects for the same window, so equality has to come from the window and
    // not from the object. It is checked in both directions.
    const DockedWindowTargetRef first(new DockedWindowTargetWindow(a));
    const DockedWindowTargetRef again(new DockedWindowTargetWindow(a));
    const DockedWindowTargetRef other(new DockedWindowTargetWindow(b));
    EXPECT_TRUE(first->sameTarget(*first));
    EXPECT_TRUE(first->sameTarget(*again));
    EXPECT_TRUE(again->sameTarget(*first));
    EXPECT_FALSE(first->sameTarget(*other));
    EXPECT_FALSE(other->sameTarget(*again));
    frame->Destroy();
    // Destroy() only queues the frame, and the pumping lets it go. The targets are released after
    // that, at the end of the test.
    qor::testing::pumpFor(10);
}

TEST(DockedWindow, ATabIsFoundByItsExactTitle)
{
    auto* frame = new DockTestFrame();
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* w = dockNewPanel(*frame->dock, a, "First", DockCentre);
    auto* b = new PlainTestPanel(frame->dock->contentWindow());
    w->addTab(DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(new DockedWindowTargetWindow(b)), "Second")));
    frame->settle();
    ASSERT_EQ(w->tabs().infos().size(), 2u);
    struct Case
    {
        const char* title;
        wxWindow* window; // of the tab found, null for none
    };
    // The last three titles find nothing: the search minds upper and lower case, and an empty
    // title does not match just any tab.
    const Case cases[] = { { "First", a }, { "Second", b }, { "second", nullptr }, { "Third", nullptr }, { "", nullptr } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        DockedWindowInfo* found = w->findTabByTitle(vork::String(c.title));
        // Both tabs here have a window, so a null can only mean that no tab was found.
        EXPECT_EQ(found ? found->window() : nullptr, c.window);
    }
    frame->Destroy();
}

TEST(DockedWindow, AWindowDroppedOnTheCentreOfAnotherBecomesItsTab)
{
    auto* frame = new DockTestFrame();
    MainDockPanel& dock = *frame->dock;
    auto* a = new PlainTestPanel(dock.contentWindow());
    auto* b = new PlainTestPanel(dock.contentWindow());
    DockedWindow* first = dockNewPanel(dock, a, "First", DockCentre);
    DockedWindow* second = dockNewPanel(dock, b, "Second", DockRight, first);
    frame->settle();
    // The second window is emptied and leaves the layout further down, and the test still looks at
    // it then. These references keep both objects alive.
    DockComponentRef keepFirst(first), keepSecond(second);
    ASSERT_NE(second->parent(), nullptr);

    // A drop on itself counts as done but must not add its own tab a second time.
    EXPECT_TRUE(dock.dockComponent(keepFirst, DockCentre, first)) << "on itself";
    EXPECT_EQ(first->tabs().infos().size(), 1u);

    // The tab moves from one window to the other: appended after "First", made current, and gone
    // from the window it came from.
    ASSERT_TRUE(dock.dockComponent(keepSecond, DockCentre, first));
    frame->settle();
    ASSERT_EQ(first->tabs().infos().size(), 2u);
    EXPECT_EQ(first->tabs().infos()[0]->title, vork::String("First"));
    EXPECT_EQ(first->tabs().infos()[1]->title, vork::String("Second"));
    EXPECT_EQ(first->tabs().active()->window(), b) << "the dropped window's tab is current";
    EXPECT_TRUE(second->tabs().infos().empty());
    // The emptied window may have no parent any more, or still name one that no longer lists it.
    // Either way it is out of the layout.
    DockComponent* formerParent = second->parent();
    EXPECT_TRUE(!formerParent || formerParent->childIndex(second) < 0) << "the emptied window leaves the layout";
    // The panel now leads to the window that took its tab, and its parent changed to that window's
    // frame.
    EXPECT_EQ(dock.findPanel(b), first);
    EXPECT_EQ(b->GetParent(), first->frame());
    EXPECT_TRUE(b->IsShown());
    EXPECT_FALSE(a->IsShown());
    ASSERT_NE(first->tabStrip(), nullptr);
    EXPECT_TRUE(first->tabStrip()->IsShown());
    EXPECT_EQ(first->caption()->title(), vork::String("Second"));
    frame->Destroy();
}

TEST(DockedWindow, TheBestSizeIsTheTabsWithTheCaptionAddedToTheHeight)
{
    const auto [frame, a, w] = dockAlone("Sized");
    ASSERT_NE(w->frame(), nullptr);
    ASSERT_NE(w->caption(), nullptr);
    // A hidden caption takes no room, so its height counts only while it is shown.
    const int caption = w->caption()->IsShown() ? w->caption()->GetMinSize().y : 0;
    const int border = 2; // the frame's border, a pixel on each side
    struct Case
    {
        const char* name;
        DockSize best;
        int width, height;
    };
    // The first case expects a width of 300 + 2 = 302 and a height of 200 + 2 plus the caption.
    // The second has other proportions, so swapped sides would be noticed.
    for (const Case& c : { Case { "both sides", { 300, 200 }, 300 + border, 200 + border + caption },
             Case { "other sizes", { 120, 410 }, 120 + border, 410 + border + caption } }) {
        SCOPED_TRACE(c.name);
        w->tabs().active()->bestSize = c.best;
        // Setting the tab's best size does not touch the layout record. The record changes only
        // when the hints are worked out again.
        w->updateSizeHints();
        EXPECT_EQ(w->layoutRecord().horz.best, c.width);
        EXPECT_EQ(w->layoutRecord().vert.best, c.height);
    }
    frame->Destroy();
}

// The smallest and largest sizes are the tab window's, the caption added to the heights; a window
// without a minimum gets 16 by 16.
TEST(DockedWindow, TheSizeLimitsAreTheTabsWithTheCaptionAddedToTheHeights)
{
    auto* frame = new DockTestFrame();
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    // The limits are set before docking, and both are added to in the same way: the width limits
    // of 150 and 900 become 152 and 902.
    a->SetMinSize(wxSize(150, 90));
    a->SetMaxSize(wxSize(900, 700));
    DockedWindow* w = dockNewPanel(*frame->dock, a, "Limited", DockCentre);
    frame->settle();
    ASSERT_NE(w->frame(), nullptr);
    ASSERT_NE(w->caption(), nullptr);
    const int caption = w->caption()->IsShown() ? w->caption()->GetMinSize().y : 0;
    const int border = 2; // the frame's border, a pixel on each side
    w->updateSizeHints();
    EXPECT_EQ(w->layoutRecord().horz.min, 150 + border);
    EXPECT_EQ(w->layoutRecord().vert.min, 90 + border + caption);
    EXPECT_EQ(w->layoutRecord().horz.max, 900 + border);
    EXPECT_EQ(w->layoutRecord().vert.max, 700 + border + caption);
    // Takes the minimum away again. The fallback of 16 applies per side and gets the border and
    // caption on top, which makes the width 18.
    a->SetMinSize(wxDefaultSize);
    w->updateSizeHints();
    EXPECT_EQ(w->layoutRecord().horz.min, 16 + border);
    EXPECT_EQ(w->layoutRecord().vert.min, 16 + border + caption);
    // without the border the frame adds the caption alone
    w->setShowBorder(false);
    w->updateSizeHints();
    EXPECT_EQ(w->layoutRecord().horz.min, 16);
    EXPECT_EQ(w->layoutRecord().vert.min, 16 + caption);
    frame->Destroy();
}

// A tab record may have no target at all. It still gets a place in the strip and its title in the
// caption, and leaving it has to bring back the panel that was hidden for it.
TEST(DockedWindow, ATabWithoutAWindowBecomesCurrentAndGivesWayAgain)
{
    const auto [frame, a, w] = dockAlone("First");
    // The frame must really be on screen, so that the change of tabs happens on visible windows.
    ASSERT_TRUE(w->frame()->IsShownOnScreen());
    w->addTab(DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(), "Empty")));
    frame->settle();
    ASSERT_NE(w->tabs().active(), nullptr);
    EXPECT_EQ(w->tabs().active()->window(), nullptr);
    EXPECT_EQ(w->caption()->title(), vork::String("Empty"));
    w->tabStrip()->Update();
    ASSERT_EQ(w->tabStrip()->tabRects().size(), 2u);
    const DockRect r = w->tabStrip()->tabRects()[0];
    // From here the switch goes from a tab with nothing to hide to one whose panel has to be shown
    // again.
    w->tabStrip()->click(wxPoint(r.x + 2, r.y + 2));
    frame->settle();
    EXPECT_EQ(w->tabs().active()->window(), a);
    EXPECT_EQ(w->caption()->title(), vork::String("First"));
    EXPECT_TRUE(a->IsShown());
    frame->Destroy();
}

// With this attribute, closing changes only the state: the frame is hidden, while the component,
// its tab and its panel stay and can still be found by the panel.
TEST(DockedWindow, NonDestructiveCloseHidesAndRevealShows)
{
    const auto [frame, a, w] = dockAlone("Kept", DockedWindowNonDestructiveClose);
    // Turns empty if the component is destroyed, so the plain pointer is used again only after
    // this has been checked.
    vork::GuardedPtr<DockComponent> alive(w);
    w->closeCurrentTab();
    frame->settle();
    ASSERT_TRUE(alive);
    EXPECT_EQ(w->state(), DockStateHidden);
    EXPECT_FALSE(w->frame()->IsShown());
    EXPECT_EQ(w->tabs().infos().size(), 1u) << "the tab is kept";
    EXPECT_EQ(frame->dock->findPanel(a), w);

    // Revealing starts from the panel, not the docked window. It sets the state back to docked,
    // which shows the frame and the panel in it.
    EXPECT_TRUE(frame->dock->revealWindow(a));
    frame->settle();
    EXPECT_EQ(w->state(), DockStateDocked);
    EXPECT_TRUE(w->frame()->IsShown());
    EXPECT_TRUE(a->IsShown());
    frame->Destroy();
}

TEST(DockedWindow, EachChangeOfStateTellsTheMainPanelTheLayoutChanged)
{
    auto* frame = new DockTestFrame();
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    auto* b = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* w = dockNewPanel(*frame->dock, a, "Kept", DockCentre, nullptr, DockedWindowNonDestructiveClose);
    dockNewPanel(*frame->dock, b, "Other", DockRight, w);
    frame->settle();
    int told = 0;
    // The typed null means that no object limits the connection's life. The cast gives the null
    // the pointer type that connect() is called with.
    frame->dock->layoutChangedSignal.connect(static_cast<const vork::GuardedObject*>(nullptr), [&told] { ++told; });
    // The window starts out docked and each entry differs from the one before it, so each first
    // call in the loop is a real change.
    const int states[] = { DockStateAutoHide, DockStateDocked, DockStateHidden, DockStateDocked };
    for (int state : states) {
        SCOPED_TRACE(state);
        told = 0;
        w->setState(state);
        // At least one signal is asked for, not exactly one, because a change may lead to further
        // layout. The repeated state must give none at all.
        EXPECT_GE(told, 1) << "a new state";
        told = 0;
        w->setState(state);
        EXPECT_EQ(told, 0) << "the same state again";
    }
    frame->settle();
    frame->Destroy();
}

// The panel's least size follows what its docked windows' contents need (a pane that scrolls at least
// its own least size and its scroll bars' room), up when one docks and down again when it closes,
// and each change is told.
TEST(DockedWindow, ThePanelsLeastSizeFollowsItsDockedWindowsContents)
{
    const auto [frame, a, centre] = dockAlone("Centre");
    // Measured with the centre window alone, as the base for the growth and for the exact return
    // at the end.
    const wxSize alone = frame->dock->GetMinSize();
    int told = 0;
    frame->dock->leastSizeChanged.connect(static_cast<const vork::GuardedObject*>(nullptr), [&told] { ++told; });

    auto* b = new WideTestPanel(frame->dock->contentWindow());
    auto* pane = new wxScrolledWindow(b, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL);
    // Only the height is set. The pane can scroll, so its contents do not force a size, and these
    // 120 pixels have to come from its own minimum.
    pane->SetMinSize(wxSize(-1, 120));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pane, 1, wxEXPAND);
    b->SetSizer(sizer);
    // Docked below the centre, so the heights add up. The close later on only hides this window,
    // and a hidden window must not count towards the minimum.
    DockedWindow* below = dockNewPanel(*frame->dock, b, "Below", DockBottom, centre, DockedWindowNonDestructiveClose);
    frame->settle();
    EXPECT_GE(frame->dock->GetMinSize().y, alone.y + 120) << "docked below";
    // The width comes from the wide panel, as both windows span the same width.
    EXPECT_GE(frame->dock->GetMinSize().x, 200);
    EXPECT_GE(told, 1);

    told = 0;
    below->closeCurrentTab();
    frame->settle();
    // Checked for equality, because a minimum that only grew would keep the room of the closed
    // window.
    EXPECT_EQ(frame->dock->GetMinSize(), alone) << "closed";
    EXPECT_GE(told, 1);
    frame->Destroy();
}

// At the panel's least size each docked window's own window has at least its least size: the
// frame's border, caption and tab strip are counted on top of it, with the border shown or not,
// with one tab or two.
TEST(DockedWindow, AtThePanelsLeastSizeEachWindowHasItsOwnLeastSize)
{
    struct Case
    {
        const char* name;
        bool border;
        bool secondTab;
    };
    for (const Case& c : { Case { "border", true, false }, Case { "no border", false, false },
             Case { "border, two tabs", true, true }, Case { "no border, two tabs", false, true } }) {
        SCOPED_TRACE(c.name);
        auto* frame = new DockTestFrame();
        auto* a = new PlainTestPanel(frame->dock->contentWindow());
        DockedWindow* centre = dockNewPanel(*frame->dock, a, "Centre", DockCentre);
        auto* b = new WideTestPanel(frame->dock->contentWindow());
        b->SetMinSize(wxSize(210, 120));
        DockedWindow* below = dockNewPanel(*frame->dock, b, "Below", DockBottom, centre);
        // Set after docking, so the minimum worked out while docking has to be worked out again.
        below->setShowBorder(c.border);
        // The window to measure is the one that is visible. An added tab becomes current, so with
        // two tabs it is the second panel, which also needs more room.
        wxWindow* shown = b;
        if (c.secondTab) {
            auto* second = new PlainTestPanel(frame->dock->contentWindow());
            second->SetMinSize(wxSize(230, 130));
            below->addTab(DockedWindowInfoRef(
                new DockedWindowInfo(DockedWindowTargetRef(new DockedWindowTargetWindow(second)), "Second")));
            shown = second;
        }
        frame->settle();
        ASSERT_NE(below->frame(), nullptr);
        // The strip takes height from the panel, so the cases with two tabs mean something only if
        // it is really shown.
        ASSERT_EQ(below->tabStrip() && below->tabStrip()->IsShown(), c.secondTab);
        const wxSize least = frame->dock->GetMinSize();
        // Squeezes the dock to exactly what it asked for and lays it out by hand. If border,
        // caption or strip were left out of the sum, the panel would come out smaller than its
        // minimum.
        frame->dock->SetSize(least);
        frame->dock->layout();
        const wxSize need = c.secondTab ? wxSize(230, 130) : wxSize(210, 120);
        EXPECT_GE(shown->GetSize().x, need.x) << "least " << least.x << "x" << least.y;
        EXPECT_GE(shown->GetSize().y, need.y) << "least " << least.x << "x" << least.y;
        // and the window lies whole inside its frame
        const wxRect inFrame(wxPoint(0, 0), below->frame()->GetClientSize());
        EXPECT_TRUE(inFrame.Contains(shown->GetRect())) << shown->GetRect().x << "," << shown->GetRect().y << " "
                                                        << shown->GetRect().width << "x" << shown->GetRect().height;
        frame->Destroy();
    }
}

// Laying out again at the same place tells nobody; a new place or size tells the main panel.
TEST(DockedWindow, ALayoutTellsTheMainPanelOnlyWhenTheFrameMovedOrResized)
{
    auto* frame = new DockTestFrame();
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    auto* b = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* w = dockNewPanel(*frame->dock, a, "A", DockCentre);
    dockNewPanel(*frame->dock, b, "B", DockRight, w);
    frame->settle();
    int told = 0;
    frame->dock->layoutChangedSignal.connect(static_cast<const vork::GuardedObject*>(nullptr), [&told] { ++told; });
    // Where settling left the frame, and the starting point for the cases below.
    const wxRect was = w->frame()->GetRect();
    w->layout();
    EXPECT_EQ(told, 0) << "nothing moved";
    EXPECT_EQ(w->frame()->GetRect(), was);

    struct Case
    {
        const char* name;
        wxRect rect;
    };
    // The second case keeps the position of the first and changes only the size, so a move and a
    // resize are each noticed alone.
    const Case cases[] = {
        { "moved", wxRect(was.x + 3, was.y + 2, was.width, was.height) },
        { "resized", wxRect(was.x + 3, was.y + 2, was.width - 10, was.height - 5) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->setRect(c.rect.x, c.rect.y, c.rect.width, c.rect.height, 0);
        // Cleared after the rectangle is set, so that only signals from layout() are counted.
        told = 0;
        w->layout();
        EXPECT_EQ(w->frame()->GetRect(), c.rect);
        EXPECT_EQ(told, 1);
        told = 0;
        w->layout();
        EXPECT_EQ(told, 0) << "laid out again where it is";
    }
    frame->Destroy();
}

// The owner set again: the frame already sits in its content window and keeps its parent and sizer.
TEST(DockedWindow, TheSameOwnerAgainLeavesTheFrameInItsParentAndSizer)
{
    const auto [frame, a, w] = dockAlone("A");
    wxWindow* parent = w->frame()->GetParent();
    ASSERT_NE(w->ownerPanel(), nullptr);
    ASSERT_EQ(parent, w->ownerPanel()->contentWindow());
    // A sizer on the stack that no window uses for layout. It only records that the frame belongs
    // to it, which would be lost if the frame were moved needlessly.
    wxBoxSizer holder(wxVERTICAL);
    holder.Add(w->frame());
    ASSERT_EQ(w->frame()->GetContainingSizer(), &holder);
    w->setOwner(w->ownerPanel());
    EXPECT_EQ(w->frame()->GetParent(), parent);
    EXPECT_EQ(w->frame()->GetContainingSizer(), &holder);
    // Takes the frame out before the sizer goes at the end of the test, so that neither still
    // refers to the other.
    holder.Detach(w->frame());
    frame->Destroy();
}

// A docked window given to another panel moves its frame into that panel's content window, out of
// the sizer that held it; given back to its own panel it stays where it is.
TEST(DockedWindow, AnotherOwnerTakesTheFrameIntoItsContentWindow)
{
    const auto [frame, a, w] = dockAlone("A");
    DockPanelBase* home = w->ownerPanel();
    ASSERT_NE(home, nullptr);
    // A second panel inside the same top window, so it goes together with the frame at the end.
    auto* other = new DockPanel(frame->dock->contentWindow());
    wxBoxSizer holder(wxVERTICAL);
    holder.Add(w->frame());
    // The frame has to leave the sizer as well as change its parent, because a sizer must not go
    // on placing a window that lives elsewhere.
    w->setOwner(other);
    EXPECT_EQ(w->frame()->GetParent(), other->contentWindow());
    EXPECT_EQ(w->frame()->GetContainingSizer(), nullptr) << "still in the sizer of its old parent";
    EXPECT_EQ(a->GetParent(), w->frame()) << "the window stays in its frame";
    // The frame leaves the second panel again, so both directions of the change are covered.
    w->setOwner(home);
    EXPECT_EQ(w->frame()->GetParent(), home->contentWindow());
    frame->Destroy();
}

// A docked window whose frame went (its parent destroyed it) while its window lives on makes a new
// frame only when a panel takes it: told it has no panel, it makes none.
TEST(DockedWindow, ALostFrameIsMadeAgainOnlyForAPanel)
{
    const auto [frame, a, w] = dockAlone("A");
    // Holds the docked window while it is without a frame and a panel.
    DockComponentRef keep(w);
    DockPanelBase* home = w->ownerPanel();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(w->frame(), nullptr);
    // Moved out first, because destroying the frame also destroys the windows inside it, and this
    // panel has to survive.
    a->Reparent(frame->dock->contentWindow());
    // The frame is a child window, so Destroy() deletes it at once and the docked window has lost
    // it by the next line.
    w->frame()->Destroy();
    ASSERT_EQ(w->frame(), nullptr);
    w->setOwner(nullptr);
    EXPECT_EQ(w->frame(), nullptr) << "a frame without a panel";
    EXPECT_EQ(a->GetParent(), frame->dock->contentWindow());
    // With a panel to live in, a new frame is made in its content window and the surviving panel
    // is moved into it.
    w->setOwner(home);
    ASSERT_NE(w->frame(), nullptr);
    EXPECT_EQ(w->frame()->GetParent(), home->contentWindow());
    EXPECT_EQ(a->GetParent(), w->frame());
    frame->Destroy();
}

// A window without its frame does not float; one floated at a point no display shows lands on the
// first display's work area.
TEST(DockedWindow, FloatingNeedsTheFrameAndLandsOnADisplay)
{
    auto* frame = new DockTestFrame();
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* lost = dockNewPanel(*frame->dock, a, "A", DockCentre);
    auto* b = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* w = dockNewPanel(*frame->dock, b, "B", DockRight, lost);
    frame->settle();
    DockComponentRef keep(lost);
    // The panel is moved out before its frame is destroyed, so the docked window loses only the
    // frame.
    a->Reparent(frame->dock->contentWindow());
    lost->frame()->Destroy();
    ASSERT_EQ(lost->frame(), nullptr);
    // The refusal must leave no trace, so both the answer and the floating state are checked.
    EXPECT_FALSE(lost->floatAt(wxPoint(50, 50)));
    EXPECT_FALSE(lost->isFloating());

    // Far left of and above any ordinary arrangement of displays, so the position has to be
    // replaced. The size is given to keep the frame small enough for the work area.
    ASSERT_TRUE(w->floatAt(wxPoint(-30000, -30000), wxSize(120, 80)));
    ASSERT_NE(w->floatFrame(), nullptr);
    const wxRect area = wxDisplay(0u).GetClientArea();
    EXPECT_TRUE(area.Contains(w->floatFrame()->GetPosition()))
        << w->floatFrame()->GetPosition().x << "," << w->floatFrame()->GetPosition().y;
    frame->Destroy();
}

// The pin asks the main panel to hide the window at a side only where its panel lets windows hide:
// elsewhere it is refused and the window stays docked.
TEST(DockedWindow, ThePinIsRefusedWhereThePanelKeepsWindowsShown)
{
    // Both settings run through the same steps, and the setting itself is the expected answer of
    // each check.
    for (const bool allowed : { true, false }) {
        SCOPED_TRACE(allowed ? "auto-hide allowed" : "auto-hide not allowed");
        auto* frame = new DockTestFrame(wxSize(800, 500));
        MainDockPanel& dock = *frame->dock;
        auto* page = new wxPanel(dock.contentWindow());
        auto* document = new DockDocument(DockedWindowTargetRef(new DockedWindowTargetWindow(page)));
        // Keeps a reference to the document, which the window below is docked next to.
        DockComponentRef keep(document);
        dock.dockComponent(keep, DockRight);
        DockedWindow* w = dockNewPanel(dock, new PlainTestPanel(dock.contentWindow()), "Channels", DockRight, document);
        frame->settle();
        dock.setAutoHideEnabled(allowed);
        EXPECT_EQ(w->togglePin(true), allowed);
        // Compares two truth values, so the refused case passes in whichever other state the
        // window is. That nothing went to the side is checked by the tab count next.
        EXPECT_EQ(w->state() == DockStateAutoHide, allowed);
        EXPECT_EQ(dock.strip(DockRight)->tabCount(), allowed ? 1 : 0);
        frame->Destroy();
    }
}

// The window was docked without the attribute that only hides it on closing. It leaves the tree at
// once but is deleted later, because the close can come from an event of the very window that
// goes.
TEST(DockedWindow, ClosingTheLastTabRemovesItAfterTheEvent)
{
    auto* frame = new DockTestFrame();
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    auto* b = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* first = dockNewPanel(*frame->dock, a, "A", DockCentre);
    DockedWindow* w = dockNewPanel(*frame->dock, b, "B", DockRight, first);
    frame->settle();
    // This and the weak reference below notice when the component and its panel are deleted,
    // without keeping them alive.
    vork::GuardedPtr<DockComponent> alive(w);
    wxWeakRef<wxWindow> panel(b);
    w->closeCurrentTab();
    EXPECT_EQ(frame->dock->findPanel(b), nullptr) << "out of the tree at once";
    EXPECT_TRUE(alive) << "the object lives until the event has returned";
    // Clears out what the close left behind. Only after this and the settling are the component
    // and its panel gone.
    frame->dock->refreshState();
    frame->settle();
    EXPECT_FALSE(alive);
    EXPECT_FALSE(panel);
    EXPECT_EQ(frame->dock->root()->childIndex(first), 0) << "the splitter holds the other window alone";
    // The window that stays gets the whole width, so no room is kept for the one that left.
    EXPECT_EQ(first->layoutRecord().horz.size, frame->dock->dockAreaRect().width);
    frame->Destroy();
}

// The text gives a width of 100, less than the panel needs. The width grows to the panel's minimum
// of 200 plus 2 for the border, while positions and the height of 50 come through as written.
TEST(DockedWindow, LayoutReadGrowsToTheMinimum)
{
    auto* frame = new DockTestFrame();
    const vork::String text = "<dw show_title_bar=\"1\" show_border=\"1\"><size><horz position=\"7\" size=\"100\" min=\"200\"/>"
                              "<vert position=\"9\" size=\"50\" min=\"20\"/></size>"
                              "<info title=\"A\"><window class=\"WideTestPanel\"/></info></dw>";
    auto* read = new DockedWindow();
    DockComponentRef ref(read);
    // The owner is set before reading, so the window already has its panel when its tabs are made.
    read->setOwner(frame->dock);
    vork::ArchiveXml in(vork::ArchiveLoad);
    ASSERT_TRUE(in.fromString(text).ok);
    in.beginGroup(L"dw");
    // The panel named in the text is created during the read and needs a parent window. It is
    // pushed just before and popped straight after, so that later reads do not get it.
    pushParentWindow(frame->dock->contentWindow());
    read->serialize(in);
    popParentWindow();
    in.endGroup();
    const DockLayout& l = read->layoutRecord();
    EXPECT_EQ(l.horz.position, 7);
    EXPECT_EQ(l.vert.position, 9);
    EXPECT_EQ(l.horz.size, 202) << "the panel's 200 and the frame's border";
    EXPECT_EQ(l.vert.size, 50);
    ASSERT_EQ(read->tabs().infos().size(), 1u);
    // The tab holds a real panel of the class named in the text, not just a record with its title.
    EXPECT_NE(dynamic_cast<WideTestPanel*>(read->tabs().active()->window()), nullptr);
    ASSERT_NE(read->pinButton(), nullptr);
    EXPECT_NE(read->state(), DockStateAutoHide);
    EXPECT_FALSE(read->pinButton()->toggled()) << "a window read back docked shows its pin up";
    frame->Destroy();
}

// A frame whose window has gone takes no new place from its resize handles.
TEST(DockedWindowPanel, WithoutItsWindowARectFromTheHandlesChangesNothing)
{
    wxFrame* top = new wxFrame(nullptr, wxID_ANY, "detached", wxPoint(40, 40), wxSize(300, 200));
    auto* host = new wxPanel(top);
    // Made without a docked window as its owner, which leaves it in the same state as a frame that
    // has outlived its window.
    auto* panel = new DockedWindowPanel(host, nullptr);
    panel->SetSize(wxRect(5, 5, 100, 80));
    top->Show();
    EXPECT_EQ(panel->owner(), nullptr);
    // The handles give the rectangle in screen coordinates. Position and size both differ from the
    // present ones, so any part that was taken over would show.
    panel->setRect(0, wxRect(host->ClientToScreen(wxPoint(20, 20)), wxSize(150, 90)));
    EXPECT_EQ(panel->GetRect(), wxRect(5, 5, 100, 80));
    top->Destroy();
    qor::testing::pumpFor(10);
}

// An icon is written in one of three ways: by name, by file or as the picture itself. A name wins
// over a file, and a file over the picture, so only one form appears in the text.
TEST(DockIcon, ExchangeForms)
{
    // wide enough that a copy at another scale than 100 % has another width
    wxImage image(100, 6);
    // One flat colour, so that a single pixel is enough to recognise the picture after it has been
    // read back.
    image.SetRGB(wxRect(0, 0, 100, 6), 200, 30, 40);
    const wxBitmap bitmap(image, 32);
    const std::string pngPath = (qor::testing::scratchFolder() / "icon.png").string();
    ASSERT_TRUE(image.SaveFile(pngPath, wxBITMAP_TYPE_PNG));
    struct Case
    {
        const char* name;
        DockIcon icon;
        const char* written; // the attribute or group written
    };
    DockIcon named;
    named.name = "gauge.png";
    named.path = vork::String(pngPath); // a name wins over the file
    DockIcon fromFile;
    fromFile.path = vork::String(pngPath);
    // Has both a path and a picture. The expected "src=" shows that the path is what gets written.
    fromFile.source = std::make_shared<vork::gui::wx::IconSourceScaled>(bitmap);
    DockIcon picture;
    picture.source = std::make_shared<vork::gui::wx::IconSourceScaled>(bitmap);
    const Case cases[] = { { "named", named, "name=\"gauge.png\"" }, { "file", fromFile, "src=" }, { "picture", picture, "<data><![CDATA[" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::ArchiveXml out(0);
        out.beginGroup(L"icon");
        // The exchange takes an icon it can change, as the same call is used for reading, so it
        // works on a copy of the case.
        DockIcon icon = c.icon;
        exchangeDockIcon(out, icon);
        out.endGroup();
        const vork::String text = out.toString(false);
        EXPECT_NE(text.Find(c.written), wxNOT_FOUND) << text.utf8_string();
        // Looks for the form that must be absent: a named icon writes no file, and the other two
        // write no name.
        EXPECT_EQ(text.Find(std::string(c.name) == "named" ? "src=" : "name="), wxNOT_FOUND) << text.utf8_string();
        vork::ArchiveXml in(vork::ArchiveLoad);
        ASSERT_TRUE(in.fromString(text).ok);
        in.beginGroup(L"icon");
        DockIcon back;
        exchangeDockIcon(in, back);
        in.endGroup();
        if (std::string(c.name) != "named") {
            ASSERT_TRUE(back.source);
            // Asked for at 100 percent, the bitmap must have its original 100 by 6 pixels. A copy
            // stored at another scale would come back wider or narrower.
            const wxBitmap b = back.source->bitmap(100);
            EXPECT_EQ(b.GetSize(), wxSize(100, 6));
            EXPECT_EQ(b.ConvertToImage().GetRed(3, 3), 200);
        } else {
            EXPECT_EQ(back.name, vork::String("gauge.png"));
        }
    }
    // a picture that does not decode leaves the icon empty
    vork::ArchiveXml bad(vork::ArchiveLoad);
    // The text itself is valid and parses, so the failure lies only in decoding the data, and the
    // read has to get over that without a picture.
    ASSERT_TRUE(bad.fromString("<icon><data><![CDATA[not base64!]]></data></icon>").ok);
    bad.beginGroup(L"icon");
    DockIcon none;
    exchangeDockIcon(bad, none);
    bad.endGroup();
    EXPECT_FALSE(none.source);
}

// An event can wait in a queue after its sender is done with the tab, so the event and each copy
// hold a reference of their own.
TEST(DockEvents, CopiesHoldTheirTab)
{
    DockedWindowInfoRef tab(new DockedWindowInfo(DockedWindowTargetRef(), "t"));
    // The counts are compared with this start value, so the test does not depend on how many
    // references a new record begins with.
    const int before = tab->referenceCount();
    {
        NotifyDockedWindowEvent event(nullptr, tab.get());
        EXPECT_EQ(tab->referenceCount(), before + 1);
        // Clone() hands over a new object, which the smart pointer deletes. The second copy is
        // made from the first, to show that a copy of a copy holds the tab too: one event and two
        // copies make 3.
        std::unique_ptr<wxEvent> a(event.Clone());
        std::unique_ptr<wxEvent> b(a->Clone());
        EXPECT_EQ(tab->referenceCount(), before + 3);
        EXPECT_EQ(static_cast<NotifyDockedWindowEvent*>(b.get())->tab(), tab.get());
        EXPECT_EQ(b->GetEventType(), EVT_NOTIFY_DOCKED_WINDOW);
        EXPECT_EQ(b->GetId(), 0);
    }
    // Leaving the block destroys the event and both copies, and each has given its reference back.
    EXPECT_EQ(tab->referenceCount(), before);
}

TEST(DockDocument, HostsItsWindowAndGivesItBack)
{
    auto* frame = new DockTestFrame();
    auto* home = new wxPanel(frame);
    // The page sits in a panel of its own and not directly in the frame, so going home can be told
    // apart from ending up just anywhere in the frame.
    auto* page = new wxPanel(home);
    page->SetMinSize(wxSize(150, 90));
    page->SetMaxSize(wxSize(900, 700));
    {
        DockComponentRef doc(new DockDocument(DockedWindowTargetRef(new DockedWindowTargetWindow(page))));
        frame->dock->dockComponent(doc, DockRight);
        frame->settle();
        EXPECT_EQ(page->GetParent(), frame->dock->contentWindow());
        EXPECT_EQ(frame->dock->documentComponent(), doc.get());
        doc->updateSizeHints();
        // The limits are the page's own. Unlike a docked window, a document adds no border or
        // caption to them.
        EXPECT_EQ(doc->layoutRecord().horz.min, 150);
        EXPECT_EQ(doc->layoutRecord().vert.min, 90);
        EXPECT_EQ(doc->layoutRecord().horz.max, 900);
        EXPECT_EQ(doc->layoutRecord().vert.max, 700);
        // As the only component it fills the dock area's whole width.
        EXPECT_EQ(page->GetSize().x, frame->dock->dockAreaRect().width);
        // Makes the dock let go of the document, so that the end of the block releases the last
        // reference and the page is given back.
        frame->dock->clear();
    }
    EXPECT_EQ(page->GetParent(), home) << "the window goes back where it came from";
    frame->Destroy();
}
