// Docking drags driven by the mouse: caption and tab drags onto dock sites, the hint frame, drops
// at the last target, cancelled drags, and the drag frames.
#include "trelliq/dock/dock_drag.h"

#include "trelliq/dock/dock_caption.h"
#include "trelliq/dock/dock_document.h"
#include "trelliq/dock/dock_splitter.h"
#include "trelliq/dock/dock_tab_strip.h"
#include "trelliq/dock/tests/docking_gui_util.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <cstring>

using vork::gui::wx::DragEventHandler;

namespace {

/// A frame with the main dock panel and the mouse drag helpers; the drag manager runs on a clock
/// the test moves, so the drag starts at the first move past the threshold.
struct DragFixture
{
    explicit DragFixture(DockTestFrame* f = nullptr)
        : frame(f ? f : new DockTestFrame(wxSize(640, 440)))
    {
        wxTheApp->SetTopWindow(frame);
        DragEventHandler::instance().setClock([this] { return now; });
        qor::testing::pumpUntil([this] { return frame->IsShownOnScreen(); });
        frame->settle();
    }
    ~DragFixture()
    {
        DragEventHandler::endDragNow(true);
        // a test that ended its drag while pressed leaves the button down for the next one
        if (held) {
            sim.MouseUp();
            qor::testing::pumpFor(30);
        }
        DragEventHandler::instance().setClock(nullptr);
        frame->Destroy();
        wxTheApp->SetTopWindow(nullptr);
        qor::testing::pumpFor(20);
    }

    /// Presses at p and moves past the drag threshold (the drag starts).
    void press(const wxPoint& p)
    {
        sim.MouseMove(p);
        qor::testing::pumpUntil([&] { return wxGetMousePosition() == p; }, 2000);
        sim.MouseDown();
        held = true;
        qor::testing::pumpFor(30);
        now += 300 * 1000;
        last = p;
    }
    /// Moves the pointer to p in a few steps.
    void moveTo(const wxPoint& p)
    {
        for (int i = 1; i <= 4; ++i) {
            const wxPoint step = last + wxPoint((p.x - last.x) * i / 4, (p.y - last.y) * i / 4);
            sim.MouseMove(step);
            qor::testing::pumpUntil([&] { return wxGetMousePosition() == step; }, 2000);
            qor::testing::pumpFor(10);
        }
        last = p;
    }
    void release()
    {
        sim.MouseUp();
        held = false;
        qor::testing::pumpUntil([] { return !DragEventHandler::instance().state().source; }, 2000);
        qor::testing::pumpFor(30);
    }
    DockDragController* controller() const { return frame->dock->dragController(); }
    DockSite* site(DockComponent* owner, int position) const
    {
        if (!controller())
            return nullptr;
        for (DockSite* s : controller()->sites())
            if (s->target() == owner && s->position() == position)
                return s;
        return nullptr;
    }
    static wxPoint centreOf(const wxRect& r) { return r.GetPosition() + wxPoint(r.width / 2, r.height / 2); }
    /// A point on the caption's title, left of the buttons.
    static wxPoint onCaption(DockedWindow* w)
    {
        const wxRect r = w->caption()->GetScreenRect();
        return r.GetPosition() + wxPoint(30, r.height / 2);
    }

    DockTestFrame* frame;
    wxUIActionSimulator sim;
    std::int64_t now = 0;
    wxPoint last;
    bool held = false;
};

/// A panel standing in for the document area.
DockDocument* addDocument(MainDockPanel& dock)
{
    auto* page = new PlainTestPanel(dock.contentWindow());
    auto* document = new DockDocument(DockedWindowTargetRef(new DockedWindowTargetWindow(page)));
    dock.dockComponent(DockComponentRef(document), DockCentre);
    return document;
}

std::vector<std::pair<DockComponent*, int>> sitesOf(const DockDragController& c)
{
    std::vector<std::pair<DockComponent*, int>> out;
    for (DockSite* s : c.sites())
        out.emplace_back(s->target(), s->position());
    return out;
}

/// A frame with the main dock panel on the left and a second, hosted dock panel on the right.
class TwoPanelFrame : public DockTestFrame
{
public:
    TwoPanelFrame()
        : DockTestFrame(wxSize(640, 440))
    {
        second = new DockPanel(this);
        second->setHost(dock);
        GetSizer()->Detach(dock);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(dock, 1, wxEXPAND);
        row->Add(second, 1, wxEXPAND);
        SetSizer(row);
        Layout();
    }
    DockPanel* second = nullptr;
};

} // namespace

TEST(DockDrag, EmptyPanelTakesTheWindowInside)
{
    auto* two = new TwoPanelFrame();
    DragFixture f(two);
    // the window lives in the second panel; the main panel is empty
    auto* w = new DockedWindow(new PlainTestPanel(two->second), "Tool");
    DockComponentRef splitter(new DockSplitter());
    two->second->setChild(splitter);
    splitter->setChild(DockComponentRef(w));
    two->second->layout();
    f.frame->settle();
    ASSERT_TRUE(f.frame->dock->isEmpty());

    f.press(DragFixture::onCaption(w));
    const wxRect area = f.frame->dock->dockAreaScreenRect();
    f.moveTo(DragFixture::centreOf(area) + wxPoint(60, 60)); // away from the sites
    DockDragController* c = f.controller();
    ASSERT_NE(c, nullptr) << "the drag started";
    EXPECT_EQ(w->state(), DockStateDragging);
    ASSERT_NE(f.frame->dock->dragFrame(), nullptr);
    EXPECT_TRUE(f.frame->dock->dragFrame()->IsShown());
    EXPECT_EQ(f.frame->dock->dragFrame()->GetScreenPosition(), f.last - wxPoint(1, 1));
    EXPECT_EQ(c->target(), f.frame->dock);
    EXPECT_EQ(c->position(), DockCentre);
    const std::vector<std::pair<DockComponent*, int>> outer = { { f.frame->dock, DockLeft },
        { f.frame->dock, DockRight }, { f.frame->dock, DockTop }, { f.frame->dock, DockBottom } };
    EXPECT_EQ(sitesOf(*c), outer) << "only the four outer sites";
    ASSERT_TRUE(c->hint()->IsShown());
    EXPECT_EQ(c->hint()->GetScreenRect(), area) << "the hint covers the whole panel";
    EXPECT_EQ(c->hint()->opacity(), 159);
    // the outer left site sits 5 pixels inside the area, centred vertically
    DockSite* left = f.site(f.frame->dock, DockLeft);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetScreenPosition(), wxPoint(area.x + 5, area.y + area.height / 2 - left->GetSize().y / 2));
    vork::gui::wx::testing::saveImage(vork::gui::wx::testing::grabScreen(area), "docking_drag_empty_panel");

    f.release();
    EXPECT_EQ(f.controller(), nullptr);
    EXPECT_EQ(f.frame->dock->dragFrame(), nullptr);
    EXPECT_EQ(w->ownerPanel(), f.frame->dock) << "docked in the main panel";
    EXPECT_EQ(w->state(), DockStateDocked);
    EXPECT_TRUE(two->second->isEmpty());
    EXPECT_TRUE(w->frame()->IsShown());
}

// The only window of the main panel dragged over that panel: the sites are the panel's own four,
// none around the window being dragged, and a release there leaves it where it was.
TEST(DockDrag, TheOnlyWindowDraggedOverItsPanelGetsThePanelsSites)
{
    DragFixture f;
    MainDockPanel& dock = *f.frame->dock;
    DockedWindow* w = dockNewPanel(dock, new PlainTestPanel(dock.contentWindow()), "Tool", DockCentre);
    f.frame->settle();
    ASSERT_EQ(w->ownerPanel(), &dock);

    f.press(DragFixture::onCaption(w));
    const wxRect area = dock.dockAreaScreenRect();
    f.moveTo(DragFixture::centreOf(area) + wxPoint(60, 60)); // away from the sites
    DockDragController* c = f.controller();
    ASSERT_NE(c, nullptr) << "the drag started";
    EXPECT_EQ(c->siteOwner(), &dock);
    const std::vector<std::pair<DockComponent*, int>> outer
        = { { &dock, DockLeft }, { &dock, DockRight }, { &dock, DockTop }, { &dock, DockBottom } };
    EXPECT_EQ(sitesOf(*c), outer);
    f.release();
    // let go away from the sites it floats; docked back it is the panel's again
    EXPECT_TRUE(w->isFloating());
    EXPECT_EQ(w->homePanel(), &dock);
    EXPECT_EQ(w->state(), DockStateDocked);
    ASSERT_TRUE(w->dockBack());
    EXPECT_EQ(w->ownerPanel(), &dock);
    EXPECT_EQ(w->state(), DockStateDocked);
}

// A window that is a panel's whole content, dragged over that panel: the sites are the panel's,
// never around the window being dragged.
TEST(DockDrag, AWindowThatIsThePanelsContentGetsThePanelsSites)
{
    auto* two = new TwoPanelFrame();
    DragFixture f(two);
    auto* w = new DockedWindow(new PlainTestPanel(two->second), "Tool");
    two->second->setChild(DockComponentRef(w));
    two->second->layout();
    f.frame->settle();

    f.press(DragFixture::onCaption(w));
    const wxRect area = two->second->GetScreenRect();
    f.moveTo(DragFixture::centreOf(area) + wxPoint(40, 60)); // away from the sites
    DockDragController* c = f.controller();
    ASSERT_NE(c, nullptr) << "the drag started";
    EXPECT_EQ(c->siteOwner(), two->second);
    DragEventHandler::endDragNow(true);
}

TEST(DockDrag, DocumentSitesHintAndDropAtTheLastTarget)
{
    DragFixture f;
    MainDockPanel& dock = *f.frame->dock;
    DockDocument* document = addDocument(dock);
    auto* w = dockNewPanel(dock, new WideTestPanel(dock.contentWindow()), "Tool", DockLeft, document);
    f.frame->settle();
    ASSERT_EQ(w->parent(), document->parent());

    f.press(DragFixture::onCaption(w));
    // while dragged the window takes no room: the document fills the area
    f.moveTo(DragFixture::centreOf(dockScreenRect(*document)) + wxPoint(90, 70));
    DockDragController* c = f.controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(dockScreenRect(*document), dock.dockAreaScreenRect());
    EXPECT_EQ(c->siteOwner(), document);
    const std::vector<std::pair<DockComponent*, int>> expected = { { &dock, DockLeft }, { &dock, DockRight },
        { &dock, DockTop }, { &dock, DockBottom }, { document, DockLeft }, { document, DockRight },
        { document, DockTop }, { document, DockBottom } };
    EXPECT_EQ(sitesOf(*c), expected) << "a document refuses the centre and insert";
    EXPECT_EQ(c->target(), nullptr) << "a document is no target by itself";
    EXPECT_FALSE(c->hint()->IsShown());

    // onto the document's right site
    DockSite* right = f.site(document, DockRight);
    ASSERT_NE(right, nullptr);
    f.moveTo(DragFixture::centreOf(right->GetScreenRect()));
    EXPECT_TRUE(right->highlighted());
    EXPECT_EQ(c->hoveredSite(), right);
    EXPECT_EQ(c->target(), document);
    EXPECT_EQ(c->position(), DockRight);
    ASSERT_TRUE(c->hint()->IsShown());
    // the document has the higher priority: the newcomer gets its best width at the right
    const int best = w->layoutRecord().horz.best;
    ASSERT_GT(best, 0);
    const wxRect doc = dockScreenRect(*document);
    EXPECT_EQ(c->hint()->GetScreenRect(), wxRect(doc.GetRight() + 1 - best, doc.y, best, doc.height));
    // what the user sees: the sites around the document and the dock area, the hint over the
    // right part, the caption frame at the pointer
    qor::testing::pumpFor(100);
    const wxImage seen = vork::gui::wx::testing::grabScreen(doc);
    vork::gui::wx::testing::saveImage(seen, "docking_drag_document_site");
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(seen, "dock_drag_hint.png", 8), "");

    // moving within the site does not place the hint again
    c->hint()->SetSize(wxRect(3, 4, 50, 60));
    f.moveTo(DragFixture::centreOf(right->GetScreenRect()) + wxPoint(3, 2));
    EXPECT_EQ(c->hint()->GetScreenRect(), wxRect(3, 4, 50, 60));

    // leaving every site hides the hint but keeps the target
    f.moveTo(DragFixture::centreOf(doc) - wxPoint(120, 80));
    EXPECT_FALSE(right->highlighted());
    EXPECT_FALSE(c->hint()->IsShown());
    EXPECT_EQ(c->target(), document);
    f.release();

    auto* splitter = dynamic_cast<DockSplitter*>(w->parent());
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->orientation(), 2);
    EXPECT_EQ(splitter->first(), document);
    EXPECT_EQ(splitter->second(), w) << "docked at the right of the document";
    EXPECT_EQ(w->state(), DockStateDocked);
    EXPECT_TRUE(w->frame()->IsShown());
}

// A window let go where it found no dock site floats there in a frame of its own and docks back on
// its side; Escape leaves it where it was.
TEST(DockDrag, NoTargetFloatsTheWindowEscapeLeavesItWhereItWas)
{
    struct Case
    {
        const char* name;
        bool overSite; // a target was found before the end
        bool escape;
        bool onDragFrame = false; // the key goes to the frame that follows the pointer
    };
    const Case cases[] = {
        { "a drag that found no target floats the window", false, false },
        { "Escape cancels a drag that had a target", true, true },
        { "Escape on the dragged frame cancels too", true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        MainDockPanel& dock = *f.frame->dock;
        DockDocument* document = addDocument(dock);
        auto* w = dockNewPanel(dock, new WideTestPanel(dock.contentWindow()), "Tool", DockLeft, document);
        dock.refreshState(); // the tree in its collapsed form, as every drag end leaves it
        f.frame->settle();
        DockComponent* parentBefore = w->parent();
        const int indexBefore = parentBefore->childIndex(w);
        const wxRect rectBefore = w->frame()->GetScreenRect();

        f.press(DragFixture::onCaption(w));
        f.moveTo(DragFixture::centreOf(dockScreenRect(*document)) + wxPoint(90, 70));
        ASSERT_NE(f.controller(), nullptr);
        if (c.overSite) {
            DockSite* top = f.site(document, DockTop);
            ASSERT_NE(top, nullptr);
            f.moveTo(DragFixture::centreOf(top->GetScreenRect()));
            EXPECT_EQ(f.controller()->target(), document);
        }
        if (c.escape) {
            // the key as the focused window passes it up to the top window, where the drag
            // manager listens (without a window manager the test's keys follow the pointer)
            wxWindow* receiver = f.frame;
            if (c.onDragFrame) {
                ASSERT_NE(dock.dragFrame(), nullptr);
                receiver = dock.dragFrame();
                wxKeyEvent other(wxEVT_CHAR_HOOK);
                other.m_keyCode = 'A';
                other.SetEventObject(receiver);
                receiver->GetEventHandler()->ProcessEvent(other);
                EXPECT_TRUE(DragEventHandler::instance().started()) << "another key leaves the drag going";
            }
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(receiver);
            receiver->GetEventHandler()->ProcessEvent(escape);
            EXPECT_FALSE(DragEventHandler::instance().started()) << "Escape ended the drag";
        }
        const wxPoint letGo = f.last;
        f.release();
        f.frame->settle();
        EXPECT_EQ(f.controller(), nullptr);
        EXPECT_EQ(dock.dragFrame(), nullptr);
        EXPECT_EQ(w->state(), DockStateDocked);
        if (!c.overSite) {
            ASSERT_TRUE(w->isFloating());
            wxFrame* floating = w->floatFrame();
            EXPECT_TRUE(floating->IsShown());
            EXPECT_EQ(w->frame()->GetParent(), floating) << "the window is in its own frame";
            EXPECT_TRUE(w->frame()->IsShown());
            EXPECT_EQ(floating->GetPosition(), letGo) << "where it was let go";
            EXPECT_EQ(dock.findPanel(w->tabs().active()->window()), nullptr) << "out of the layout";
            // dragged by its caption to another free place it moves there and still floats
            qor::testing::pumpUntil([&] { return w->caption()->IsShownOnScreen(); }, 2000);
            f.press(DragFixture::onCaption(w));
            f.moveTo(letGo + wxPoint(-60, -40));
            const wxPoint second = f.last;
            f.release();
            f.frame->settle();
            ASSERT_TRUE(w->isFloating());
            EXPECT_EQ(w->state(), DockStateDocked);
            EXPECT_EQ(w->floatFrame()->GetPosition(), second);
            EXPECT_TRUE(w->frame()->IsShown());
            floating = w->floatFrame();
            wxWeakRef<wxFrame> gone(floating);
            ASSERT_TRUE(w->dockBack());
            f.frame->settle();
            EXPECT_FALSE(w->isFloating());
            EXPECT_FALSE(gone) << "its frame went";
            EXPECT_EQ(w->dockSide(), DockLeft) << "back on its side";
            EXPECT_EQ(w->frame()->GetParent(), dock.contentWindow());
            EXPECT_TRUE(w->frame()->IsShown());
            continue;
        }
        EXPECT_FALSE(w->isFloating());
        EXPECT_EQ(w->parent(), parentBefore);
        EXPECT_EQ(parentBefore->childIndex(w), indexBefore);
        EXPECT_TRUE(w->frame()->IsShown());
        EXPECT_EQ(w->frame()->GetScreenRect(), rectBefore);
    }
}

// A double click on the caption floats the window; one on the floating window's caption docks it
// back; the frame's close box docks it back too.
TEST(DockDrag, ADoubleClickOnTheCaptionFloatsTheWindowAndDocksItBack)
{
    DragFixture f;
    MainDockPanel& dock = *f.frame->dock;
    DockDocument* document = addDocument(dock);
    auto* w = dockNewPanel(dock, new WideTestPanel(dock.contentWindow()), "Tool", DockRight, document);
    dock.refreshState();
    f.frame->settle();
    const auto doubleClick = [&] {
        for (int i = 0; i < 2; ++i) {
            f.sim.MouseMove(DragFixture::onCaption(w));
            qor::testing::pumpUntil([&] { return wxGetMousePosition() == DragFixture::onCaption(w); }, 2000);
            f.sim.MouseClick();
            qor::testing::pumpUntil([] { return !DragEventHandler::instance().state().source; }, 2000);
            qor::testing::pumpFor(20);
        }
        f.frame->settle();
    };
    doubleClick();
    ASSERT_TRUE(w->isFloating());
    EXPECT_TRUE(w->floatFrame()->IsShown());
    EXPECT_EQ(dock.findPanel(w->tabs().active()->window()), nullptr);
    qor::testing::pumpUntil([&] { return w->caption()->IsShownOnScreen(); }, 2000);
    doubleClick();
    EXPECT_FALSE(w->isFloating());
    EXPECT_EQ(w->dockSide(), DockRight);
    // one click alone does neither
    f.sim.MouseMove(DragFixture::onCaption(w));
    qor::testing::pumpFor(600);
    f.sim.MouseClick();
    qor::testing::pumpFor(600);
    EXPECT_FALSE(w->isFloating());
    // floated again and closed with the frame's close box: docked back
    ASSERT_TRUE(w->floatAt(wxPoint(50, 50)));
    f.frame->settle();
    ASSERT_TRUE(w->floatFrame());
    w->floatFrame()->Close();
    f.frame->settle();
    EXPECT_FALSE(w->isFloating());
    EXPECT_EQ(w->dockSide(), DockRight);
    EXPECT_TRUE(w->frame()->IsShown());
    // before the layout is saved every floating window docks back
    ASSERT_TRUE(w->floatAt(wxPoint(60, 60)));
    f.frame->settle();
    dockBackFloatingWindows(dock);
    f.frame->settle();
    EXPECT_FALSE(w->isFloating());
    EXPECT_EQ(w->dockSide(), DockRight);
    // the main window closes while one floats: both go
    ASSERT_TRUE(w->floatAt(wxPoint(60, 60)));
    f.frame->settle();
}

TEST(DockDrag, TabDraggedOutDocksAsItsOwnWindow)
{
    DragFixture f;
    MainDockPanel& dock = *f.frame->dock;
    DockDocument* document = addDocument(dock);
    auto* a = new PlainTestPanel(dock.contentWindow());
    auto* b = new PlainTestPanel(dock.contentWindow());
    DockedWindow* w = dockNewPanel(dock, a, "Alpha", DockLeft, document);
    w->addTab(DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(new DockedWindowTargetWindow(b)), "Beta")));
    f.frame->settle();
    ASSERT_TRUE(w->tabStrip()->IsShown());
    ASSERT_EQ(w->tabs().active()->window(), b);

    // press on the second tab and drag it onto the document's bottom site
    w->tabStrip()->Update();
    const std::vector<DockRect>& rects = w->tabStrip()->tabRects();
    ASSERT_EQ(rects.size(), 2u);
    const DockRect& t = rects[1];
    f.press(w->tabStrip()->ClientToScreen(wxPoint(t.x + t.width / 2, t.y + t.height / 2)));
    f.moveTo(DragFixture::centreOf(dockScreenRect(*document)) + wxPoint(90, 70));
    ASSERT_NE(f.controller(), nullptr);
    EXPECT_EQ(w->tabStrip()->held()->window(), b);
    EXPECT_EQ(w->tabs().active()->window(), a) << "the other tab is shown meanwhile";
    DockSite* bottom = f.site(document, DockBottom);
    ASSERT_NE(bottom, nullptr);
    f.moveTo(DragFixture::centreOf(bottom->GetScreenRect()));
    EXPECT_EQ(f.controller()->target(), document);
    f.release();
    f.frame->settle();

    auto* moved = dynamic_cast<DockedWindow*>(dock.findPanel(b));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, w);
    auto* splitter = dynamic_cast<DockSplitter*>(moved->parent());
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->orientation(), 1);
    EXPECT_EQ(splitter->second(), moved) << "below the document";
    EXPECT_EQ(w->tabs().infos().size(), 1u) << "the tab left its group";
    EXPECT_EQ(w->tabStrip()->held(), nullptr);
    EXPECT_EQ(b->GetParent(), moved->frame());
}

// A press on a tab begins a drag only where the panels allow dragging.
TEST(DockDrag, ATabBeginsNoDragWhereDraggingIsRefused)
{
    DragFixture f;
    MainDockPanel& dock = *f.frame->dock;
    auto* a = new PlainTestPanel(dock.contentWindow());
    auto* b = new PlainTestPanel(dock.contentWindow());
    DockedWindow* w = dockNewPanel(dock, a, "Alpha", DockLeft);
    w->addTab(DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(new DockedWindowTargetWindow(b)), "Beta")));
    f.frame->settle();
    DockTabStrip* strip = w->tabStrip();
    ASSERT_NE(w->ownerPanel(), nullptr);
    const wxPoint at = strip->ClientToScreen(wxPoint(5, 5));
    dock.setDragEnabled(false);
    strip->beginDragDetection(1, at);
    EXPECT_FALSE(DragEventHandler::instance().state().source) << "refused";
    dock.setDragEnabled(true);
    strip->beginDragDetection(1, at);
    EXPECT_TRUE(DragEventHandler::instance().state().source) << "allowed";
    DragEventHandler::endDragNow(true);
}

TEST(DockDrag, CancelledDragOfAnAutoHiddenWindowReturnsToTheStrip)
{
    DragFixture f;
    MainDockPanel& dock = *f.frame->dock;
    DockDocument* document = addDocument(dock);
    auto* w = dockNewPanel(dock, new PlainTestPanel(dock.contentWindow()), "Tool", DockLeft, document);
    f.frame->settle();
    ASSERT_TRUE(w->togglePin(true));
    ASSERT_EQ(w->state(), DockStateAutoHide);
    wxWindow* frame = w->createDragFrame(&dock);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetName(), "DragFrame");
    EXPECT_EQ(w->state(), DockStateDragging);
    EXPECT_FALSE(dock.isInAutoHideStrip(w));
    frame->Destroy();
    w->dragFinished(true);
    EXPECT_EQ(w->state(), DockStateAutoHide);
    EXPECT_TRUE(dock.isInAutoHideStrip(w));
}

TEST(DockDrag, PanelAtSkipsCoveredPanelsAndFeedbackFrames)
{
    DragFixture f;
    MainDockPanel& dock = *f.frame->dock;
    const wxPoint centre = DragFixture::centreOf(dock.GetScreenRect());
    EXPECT_EQ(dock.panelAt(centre), &dock);
    EXPECT_EQ(dock.panelAt(dock.GetScreenRect().GetBottomRight() + wxPoint(40, 40)), nullptr);
    // the drag frame sits under the pointer during every drag: it does not hide the panel
    DragFrame* drag = dock.makeDragFrame("Moving", {});
    placeDragFrame(drag, centre);
    qor::testing::pumpFor(30);
    EXPECT_EQ(dock.panelAt(centre), &dock);
    drag->Destroy();
    // an unrelated window over the panel does
    auto* cover = new wxFrame(f.frame, wxID_ANY, "Cover", dock.GetScreenRect().GetPosition(), wxSize(200, 200),
        wxFRAME_FLOAT_ON_PARENT | wxBORDER_NONE);
    cover->Show();
    qor::testing::pumpUntil([cover] { return cover->IsShownOnScreen(); });
    cover->Move(dock.GetScreenRect().GetPosition());
    qor::testing::pumpFor(30);
    EXPECT_EQ(dock.panelAt(dock.GetScreenRect().GetPosition() + wxPoint(20, 20)), nullptr);
    cover->Destroy();
}

TEST(DragFrame, CaptionAndImageFrames)
{
    auto* parent = new wxFrame(nullptr, wxID_ANY, "Parent", wxDefaultPosition, wxSize(300, 200));
    parent->Show();
    DragFrame* small = createCaptionDragFrame(parent, "A", {});
    EXPECT_EQ(small->GetName(), "DragFrame");
    EXPECT_EQ(small->GetSize(), wxSize(150, 20)) << "at least 150 x 20";
    EXPECT_EQ(small->opacity(), 191);
    EXPECT_NE(dynamic_cast<DockCaption*>(small->content()), nullptr);
    const vork::String longTitle(L"A title much longer than one hundred and fifty pixels of text");
    DragFrame* wide = createCaptionDragFrame(parent, longTitle, {});
    EXPECT_EQ(wide->GetSize().x, wide->content()->GetTextExtent(longTitle).x + 4) << "as wide as the title + 4";
    wxImage image(24, 16);
    image.SetRGB(wxRect(0, 0, 24, 16), 10, 120, 200);
    DragFrame* picture = createImageDragFrame(parent, vork::gui::wx::Icon::fixed(wxBitmap(image)));
    EXPECT_EQ(picture->GetSize(), wxSize(26, 18)) << "the image plus 2 each way";
    EXPECT_EQ(picture->opacity(), 191);
    EXPECT_THROW(dockSiteImages(7), std::out_of_range);
    EXPECT_THROW(dockSiteImages(0), std::out_of_range);
    parent->Destroy();
}

namespace {

bool samePixels(const wxBitmap& a, const wxBitmap& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return false;
    const wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
    return std::memcmp(x.GetData(), y.GetData(), std::size_t(x.GetWidth()) * x.GetHeight() * 3) == 0;
}

} // namespace

// Each site shows the picture of its own side, and its hover picture only while highlighted.
TEST(DockSite, EachPositionShowsItsOwnImages)
{
    const struct
    {
        int position;
        const char* normal;
        const char* hover;
    } cases[] = {
        { DockTop, "dock_top.png", "dock_top_hover.png" },
        { DockLeft, "dock_left.png", "dock_left_hover.png" },
        { DockRight, "dock_right.png", "dock_right_hover.png" },
        { DockBottom, "dock_bottom.png", "dock_bottom_hover.png" },
        { DockCentre, "dock_inside.png", "dock_inside_hover.png" },
        { DockInsert, "dock_insert.png", "dock_insert_hover.png" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normal);
        const auto& images = dockSiteImages(c.position);
        EXPECT_TRUE(images.first.sourceName().endsWith(c.normal)) << vork::toUtf8(images.first.sourceName());
        EXPECT_TRUE(images.second.sourceName().endsWith(c.hover)) << vork::toUtf8(images.second.sourceName());
        auto* site = new DockSite(nullptr, c.position);
        const wxBitmap normal = images.first.bitmapForWindow(nullptr);
        const wxBitmap hover = images.second.bitmapForWindow(nullptr);
        ASSERT_FALSE(samePixels(normal, hover));
        EXPECT_EQ(site->GetSize(), normal.GetSize());
        EXPECT_TRUE(samePixels(site->shownBitmap(), normal));
        site->setHighlighted(true);
        EXPECT_TRUE(site->highlighted());
        EXPECT_TRUE(samePixels(site->shownBitmap(), hover));
        site->setHighlighted(false);
        EXPECT_TRUE(samePixels(site->shownBitmap(), normal));
        site->Destroy();
    }
}

TEST(DockFloating, AFloatingWindowHasHandlesAndKeepsItsRectangle)
{
    DragFixture f;
    MainDockPanel& dock = *f.frame->dock;
    DockDocument* document = addDocument(dock);
    auto* w = dockNewPanel(dock, new PlainTestPanel(dock.contentWindow()), "Tool", DockLeft, document);
    f.frame->settle();
    EXPECT_EQ(w->frame()->handles(), nullptr) << "a docked window has no handles";

    w->setRect(150, 100, 220, 160, 0);
    w->setState(DockStateFloating);
    f.frame->settle();
    ResizeHandleWin* handles = w->frame()->handles();
    ASSERT_NE(handles, nullptr);
    EXPECT_EQ(handles->options(), ResizeHandleWin::WideMargin | ResizeHandleWin::MoveGrip);
    const wxRect frame = w->frame()->GetScreenRect();
    EXPECT_EQ(w->frame()->GetPosition(), wxPoint(150, 100)) << "its own rectangle, not a splitter's";
    EXPECT_EQ(frame.GetSize(), wxSize(220, 160));
    EXPECT_EQ(dockScreenRect(*document), dock.dockAreaScreenRect()) << "the document takes the whole area";
    qor::testing::pumpUntil([&] { return handles->IsShownOnScreen(); }, 2000);
    EXPECT_EQ(handles->GetScreenRect(), wxRect(frame).Inflate(10, 10));

    // the bottom-right handle drags the window larger
    const wxRect outer = handles->GetScreenRect();
    const wxPoint corner(outer.GetRight() - 3, outer.GetBottom() - 3);
    // on a busy machine the handles may show after the pointer came and mouse events arrive late:
    // the pointer moves over the corner until the handles have taken it, then each step waits
    // until the handles have taken that step
    ASSERT_TRUE(qor::testing::pumpUntil(
        [&] {
            f.sim.MouseMove(corner - wxPoint(1, 1));
            f.sim.MouseMove(corner);
            return qor::testing::pumpUntil(
                [&] { return wxGetMousePosition() == corner && handles->tracker().zone != 0; }, 1000);
        },
        20000))
        << "the handles saw the pointer over their corner";
    f.sim.MouseDown();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return handles->HasCapture(); }, 20000)) << "the press began a resize";
    for (int step = 1; step <= 3; ++step) {
        const wxPoint to = corner + wxPoint(10 * step, 6 * step);
        f.sim.MouseMove(to);
        const wxSize wanted(220 + 10 * step, 160 + 6 * step);
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return w->frame()->GetSize() == wanted; }, 20000)) << "step " << step;
    }
    f.sim.MouseUp();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !handles->HasCapture(); }, 20000)) << "the release ended it";
    EXPECT_EQ(w->frame()->GetSize(), wxSize(250, 178));
    EXPECT_EQ(w->layoutRecord().horz.size, 250);
    EXPECT_EQ(w->layoutRecord().vert.size, 178);
    EXPECT_EQ(handles->GetScreenRect(), wxRect(w->frame()->GetScreenRect()).Inflate(10, 10)) << "the handles follow";

    // the layout keeps the floating window with its rectangle, and it floats again when read
    const vork::String text = writeLayout(dock);
    readLayout(dock, text);
    f.frame->settle();
    DockedWindow* again = nullptr;
    for (wxWindow* child : dock.contentWindow()->GetChildren())
        if (auto* p = dynamic_cast<DockedWindowPanel*>(child); p && p->owner() && p->owner()->state() == DockStateFloating)
            again = p->owner();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->state(), DockStateFloating);
    EXPECT_EQ(again->frame()->GetRect(), wxRect(150, 100, 250, 178));
    EXPECT_NE(again->frame()->handles(), nullptr);

    // the handles' grip starts a docking drag of the window
    EXPECT_TRUE(again->frame()->gripPressed(1, again->frame()->GetScreenPosition()));
    EXPECT_TRUE(DragEventHandler::isDragging(&dock));
    DragEventHandler::endDragNow(true);
    EXPECT_EQ(again->state(), DockStateFloating);

    // docked again, the handles go
    again->setState(DockStateDocked);
    EXPECT_EQ(again->frame()->handles(), nullptr);
}

TEST(DockDrag, HeldTabHasNoPlaceUntilACancelledDragGivesItBack)
{
    DragFixture f;
    MainDockPanel& dock = *f.frame->dock;
    auto* a = new PlainTestPanel(dock.contentWindow());
    auto* b = new PlainTestPanel(dock.contentWindow());
    auto* c = new PlainTestPanel(dock.contentWindow());
    DockedWindow* w = dockNewPanel(dock, a, "Alpha", DockCentre);
    for (auto* p : { b, c })
        w->addTab(DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(new DockedWindowTargetWindow(p)), p == b ? "Beta" : "Gamma")));
    w->tabs().activateWindow(b);
    f.frame->settle();
    DockTabStrip* strip = w->tabStrip();
    DockedWindowInfo* beta = w->tabs().active();
    ASSERT_EQ(beta->window(), b);

    wxWindow* frame = strip->createDragFrame(&dock);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(strip->held(), beta);
    EXPECT_EQ(w->tabs().active()->window(), a) << "the first other tab is shown";
    std::vector<DockComponentRef> none;
    strip->components(&dock, true, none);
    EXPECT_TRUE(none.empty()) << "asked without making anything, a tab strip lists none";
    DockLayout record;
    strip->layoutRecord(record);
    EXPECT_EQ(record, beta->constraints());
    strip->Refresh();
    strip->Update();
    ASSERT_EQ(strip->tabRects().size(), 3u);
    EXPECT_EQ(strip->tabRects()[1], DockRect()) << "the held tab has no tab";
    const DockRect gamma = strip->tabRects()[2];
    EXPECT_NE(strip->tabAt(wxPoint(gamma.x + 2, gamma.y + 2)), beta);
    frame->Destroy();

    strip->dragFinished(true);
    EXPECT_EQ(strip->held(), nullptr);
    EXPECT_EQ(w->tabs().active(), beta) << "back and active";
    ASSERT_EQ(w->tabs().infos().size(), 3u);
    EXPECT_EQ(w->tabs().infos()[1].get(), beta) << "at its old place";
}
