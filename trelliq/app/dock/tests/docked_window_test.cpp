// Docked windows in a real main dock panel: tabs and their strip, closing, layouts read back.
#include "trelliq/app/dock/docked_window.h"

#include "trelliq/app/dock/dock_splitter.h"
#include "trelliq/app/dock/dock_tab_strip.h"
#include "trelliq/app/dock/tests/docking_gui_util.h"
#include "trelliq/app/panels/panel_serialization.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/xml/archive_xml.h"

#include <gtest/gtest.h>

TEST(DockedWindow, TabStripShowsFromTheSecondTab)
{
    auto* frame = new DockTestFrame();
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* w = dockNewPanel(*frame->dock, a, "First", DockCentre);
    frame->settle();
    ASSERT_NE(w->frame(), nullptr);
    ASSERT_NE(w->tabStrip(), nullptr);
    EXPECT_FALSE(w->tabStrip()->IsShown());
    EXPECT_EQ(a->GetParent(), w->frame());

    auto* b = new PlainTestPanel(frame->dock->contentWindow());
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
    w->tabStrip()->click(wxPoint(r.x + 2, r.y + 2));
    EXPECT_EQ(w->tabs().active()->window(), a);
    EXPECT_EQ(w->caption()->title(), vork::String("First"));
    vork::gui::wx::testing::saveScreenshot(frame, "docking_two_tabs");
    frame->Destroy();
}

TEST(DockedWindow, NonDestructiveCloseHidesAndRevealShows)
{
    auto* frame = new DockTestFrame();
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* w = dockNewPanel(*frame->dock, a, "Kept", DockCentre, nullptr, DockedWindowNonDestructiveClose);
    frame->settle();
    vork::GuardedPtr<DockComponent> alive(w);
    w->closeCurrentTab();
    frame->settle();
    ASSERT_TRUE(alive);
    EXPECT_EQ(w->state(), DockStateHidden);
    EXPECT_FALSE(w->frame()->IsShown());
    EXPECT_EQ(w->tabs().infos().size(), 1u) << "the tab is kept";
    EXPECT_EQ(frame->dock->findPanel(a), w);

    EXPECT_TRUE(frame->dock->revealWindow(a));
    frame->settle();
    EXPECT_EQ(w->state(), DockStateDocked);
    EXPECT_TRUE(w->frame()->IsShown());
    EXPECT_TRUE(a->IsShown());
    frame->Destroy();
}

TEST(DockedWindow, ClosingTheLastTabRemovesItAfterTheEvent)
{
    auto* frame = new DockTestFrame();
    auto* a = new PlainTestPanel(frame->dock->contentWindow());
    auto* b = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* first = dockNewPanel(*frame->dock, a, "A", DockCentre);
    DockedWindow* w = dockNewPanel(*frame->dock, b, "B", DockRight, first);
    frame->settle();
    vork::GuardedPtr<DockComponent> alive(w);
    wxWeakRef<wxWindow> panel(b);
    w->closeCurrentTab();
    EXPECT_EQ(frame->dock->findPanel(b), nullptr) << "out of the tree at once";
    EXPECT_TRUE(alive) << "the object lives until the event has returned";
    frame->dock->refreshState();
    frame->settle();
    EXPECT_FALSE(alive);
    EXPECT_FALSE(panel);
    EXPECT_EQ(frame->dock->root()->childIndex(first), 0) << "the splitter holds the other window alone";
    EXPECT_EQ(first->layoutRecord().horz.size, frame->dock->dockAreaRect().width);
    frame->Destroy();
}

TEST(DockedWindow, LayoutReadGrowsToTheMinimum)
{
    auto* frame = new DockTestFrame();
    const vork::String text = "<dw show_title_bar=\"1\" show_border=\"1\"><size><horz position=\"7\" size=\"100\" min=\"200\"/>"
                              "<vert position=\"9\" size=\"50\" min=\"20\"/></size>"
                              "<info title=\"A\"><window class=\"WideTestPanel\"/></info></dw>";
    auto* read = new DockedWindow();
    DockComponentRef ref(read);
    read->setOwner(frame->dock);
    vork::ArchiveXml in(vork::ArchiveLoad);
    ASSERT_TRUE(in.fromString(text).ok);
    in.beginGroup(L"dw");
    pushParentWindow(frame->dock->contentWindow());
    read->serialize(in);
    popParentWindow();
    in.endGroup();
    const DockLayout& l = read->layoutRecord();
    EXPECT_EQ(l.horz.position, 7);
    EXPECT_EQ(l.vert.position, 9);
    EXPECT_EQ(l.horz.size, 200);
    EXPECT_EQ(l.vert.size, 50);
    ASSERT_EQ(read->tabs().infos().size(), 1u);
    EXPECT_NE(dynamic_cast<WideTestPanel*>(read->tabs().active()->window()), nullptr);
    frame->Destroy();
}
