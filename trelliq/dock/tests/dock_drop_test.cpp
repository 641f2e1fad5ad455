// Docking by drop on the main panel: where the newcomer goes, which drops are refused.
#include "trelliq/dock/dock_document.h"
#include "trelliq/dock/dock_splitter.h"
#include "trelliq/dock/tests/dock_test_util.h"

#include <gtest/gtest.h>

TEST(DockDrop, CentreOfTheEmptyPanel)
{
    TestPanelRef panel = makeTestPanel();
    EXPECT_TRUE(panel->isEmpty());
    for (int position = 0; position <= 6; ++position)
        EXPECT_EQ(panel->canDockAt(position), position == DockCentre) << position;
    auto* leaf = new TestLeaf();
    DockComponentRef w(leaf);
    // Starting from Floating makes the Docked check below meaningful: the state has to be changed
    // by the drop.
    w->setState(DockStateFloating);
    TestSource source(w);
    ASSERT_TRUE(panel->dropOn(source, nullptr, DockCentre));
    auto* root = dynamic_cast<DockSplitter*>(panel->root());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->first(), leaf);
    // Even a lone window sits inside a splitter, as its first child. Code that walks the tree must
    // therefore expect a splitter whose second child is null.
    EXPECT_EQ(root->second(), nullptr);
    EXPECT_EQ(w->state(), DockStateDocked);
    EXPECT_EQ(leaf->activations, 1);
    EXPECT_EQ(w->ownerPanel(), panel.get());
    EXPECT_EQ(w->layoutRecord().horz.size, 400) << "the single child fills the docking area";
}

// Before the drop the root splitter holds (a, w); afterwards it holds (a, s), and s holds (n, w).
// Only w's slot changes, so a keeps its place and the newcomer shares just the space w had.
TEST(DockDrop, AboveAWindowTakesItsPlace)
{
    TestPanelRef panel = makeTestPanel();
    DockComponentRef a(new TestLeaf()), w(new TestLeaf()), n(new TestLeaf());
    panel->dockComponent(a, DockCentre);
    panel->dockComponent(w, DockRight, a.get());
    // W is switched to Floating after docking, so that the state n ends up with can only have come
    // from w and not from a plain docking, which would give Docked.
    w->setState(DockStateFloating);
    // Read before the drop, because the drop gives w a new parent.
    DockComponent* oldParent = w->parent();
    TestSource source(n);
    ASSERT_TRUE(panel->dropOn(source, w.get(), DockTop));
    auto* s = dynamic_cast<DockSplitter*>(n->parent());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent(), oldParent) << "the new splitter stands where W stood";
    // W was docked to the right of a, so it was the second child, index 1. The new splitter has to
    // take that same slot, or a and w would swap sides.
    EXPECT_EQ(oldParent->childIndex(s), 1);
    EXPECT_EQ(s->orientation(), 1);
    EXPECT_EQ(s->first(), n.get());
    EXPECT_EQ(s->second(), w.get());
    EXPECT_EQ(n->state(), DockStateFloating) << "the newcomer takes W's state";
}

TEST(DockDrop, RefusedDrops)
{
    TestPanelRef panel = makeTestPanel();
    DockComponentRef a(new TestLeaf()), b(new TestLeaf());
    panel->dockComponent(a, DockCentre);
    panel->dockComponent(b, DockRight, a.get());
    // All cases share this one layout. The root and both parents are compared after every refusal,
    // so a drop that fails halfway, after detaching something, is caught as well.
    DockComponent* root = panel->root();
    struct Case
    {
        const char* name;
        DockComponentRef dragged;
        DockComponent* target;
        int position;
    };
    // The refs in the table own the new leaves for as long as the loop runs; the targets are plain
    // pointers into the panel, kept alive by a and b.
    const Case cases[] = {
        { "on itself", a, a.get(), DockLeft },
        { "centre of a window", DockComponentRef(new TestLeaf()), b.get(), DockCentre },
        { "insert position", DockComponentRef(new TestLeaf()), b.get(), DockInsert },
        { "no position", DockComponentRef(new TestLeaf()), b.get(), DockNone },
        { "nothing dragged", DockComponentRef(), b.get(), DockLeft },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSource source(c.dragged);
        EXPECT_FALSE(panel->dropOn(source, c.target, c.position));
        EXPECT_EQ(panel->root(), root);
        EXPECT_EQ(a->parent(), root);
        EXPECT_EQ(b->parent(), root);
    }
}

// A document differs from an ordinary window in two ways: a newcomer beside it becomes Docked
// whatever its state was, and a change of panel size is absorbed by the document while its
// neighbour keeps its width.
TEST(DockDrop, DocumentKeepsItsPriorityBesideAToolWindow)
{
    DockComponent::registerCoreClasses();
    TestPanelRef panel = makeTestPanel(500, 300);
    auto* doc = new DockDocument(DockedWindowTargetRef(new FakeTarget()));
    DockComponentRef docRef(doc);
    ASSERT_TRUE(panel->dockComponent(docRef, DockRight));
    EXPECT_EQ(panel->documentComponent(), doc);
    // Both sides of the comparison are null here, so a lookup that merely compared pointers would
    // wrongly report a match.
    EXPECT_EQ(doc->findPanel(nullptr), nullptr) << "a target without a window is found by no lookup";
    EXPECT_EQ(panel->findPanel(nullptr), nullptr);
    for (int position : { DockCentre, DockInsert })
        EXPECT_FALSE(doc->canDockAt(position)) << position;
    for (int position : { DockTop, DockLeft, DockRight, DockBottom })
        EXPECT_TRUE(doc->canDockAt(position)) << position;

    DockComponentRef tool(new TestLeaf(0, 120));
    tool->setState(DockStateFloating);
    ASSERT_TRUE(panel->dockComponent(tool, DockLeft, doc));
    EXPECT_EQ(tool->state(), DockStateDocked) << "a drop on a document docks";
    auto* s = dynamic_cast<DockSplitter*>(doc->parent());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->orientation(), 2);
    EXPECT_EQ(s->first(), tool.get());
    EXPECT_EQ(doc->layoutRecord().priority, 1);
    // Taken at panel width 500 and compared after widening to 900: the tool must not gain from the
    // extra 400.
    const int toolWidth = tool->layoutRecord().horz.size;
    panel->setArea(900, 300);
    panel->layout();
    EXPECT_EQ(tool->layoutRecord().horz.size, toolWidth);
    // Tool, sash and document together fill the 900 exactly, so the document's width is whatever
    // the other two leave.
    EXPECT_EQ(doc->layoutRecord().horz.size, 900 - toolWidth - DockSplitter::kSashThickness);
    // An unchecked cast, valid because the document was built with a FakeTarget at the top of this
    // test.
    auto* target = static_cast<FakeTarget*>(doc->target());
    EXPECT_EQ(target->rect().width, doc->layoutRecord().horz.size) << "the document places its window";
}

// Docking a component that already has a place moves it, with no separate undocking. The tree goes
// from (a, (b, c)) to ((c, a), b): the splitter left with b alone is dropped and b moves up into
// its slot, while a new splitter takes the slot of a.
TEST(DockDrop, MovingADockedWindowCollapsesWhatItLeft)
{
    TestPanelRef panel = makeTestPanel();
    DockComponentRef a(new TestLeaf()), b(new TestLeaf()), c(new TestLeaf());
    panel->dockComponent(a, DockCentre);
    panel->dockComponent(b, DockRight, a.get());
    panel->dockComponent(c, DockBottom, b.get());
    // move c to the left of a: the splitter that held b and c goes
    ASSERT_TRUE(panel->dockComponent(c, DockLeft, a.get()));
    auto* root = dynamic_cast<DockSplitter*>(panel->root());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->second(), b.get());
    auto* left = dynamic_cast<DockSplitter*>(root->first());
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->first(), c.get());
    EXPECT_EQ(left->second(), a.get());
}

// Layout requests made while layout is disabled are remembered as one pending flag, not counted,
// and enabling again runs a layout only if that flag is set.
TEST(DockPanelBase, LayoutSwitchAndPermissions)
{
    TestPanelRef panel = makeTestPanel();
    panel->setLayoutEnabled(false);
    // Later checks count from this value, so layouts run while the panel was being set up don't
    // matter.
    const int before = panel->layoutWindowsCalls;
    DockComponentRef leaf(new TestLeaf());
    panel->setChild(leaf);
    EXPECT_EQ(panel->layoutWindowsCalls, before) << "no layout while disabled";
    EXPECT_TRUE(panel->layoutPending());
    panel->setLayoutEnabled(true);
    EXPECT_EQ(panel->layoutWindowsCalls, before + 1) << "one layout when enabled again";
    EXPECT_FALSE(panel->layoutPending());
    EXPECT_EQ(panel->layoutRecord().horz.size, 400) << "the panel takes its root's layout";
    panel->setLayoutEnabled(true);
    EXPECT_EQ(panel->layoutWindowsCalls, before + 1) << "enabled again with nothing pending: no layout";

    // a false anywhere up the host chain wins; a panel that is its own host answers alone
    TestPanelRef inner = makeTestPanel();
    inner->setHost(panel.get());
    // From here the host refuses closing only. Resizing stays allowed for the inner panel, which
    // shows that the permissions are looked up separately.
    panel->setCloseEnabled(false);
    EXPECT_FALSE(inner->canClose());
    EXPECT_TRUE(inner->canResize());
    inner->setResizeEnabled(false);
    EXPECT_FALSE(inner->canResize());
    EXPECT_TRUE(panel->canResize());
    EXPECT_EQ(inner->mainPanel(), panel.get());
    EXPECT_EQ(inner->layoutChanged(), panel.get()) << "layout changes go to the host";
    panel->setCloseEnabled(true);
    EXPECT_TRUE(inner->canClose());

    // an empty panel: no children, lookups give nothing
    TestPanelRef empty = makeTestPanel();
    // Seeded with a null entry to prove that children() clears the list it is given and doesn't
    // just append to it.
    std::vector<DockComponent*> kids { nullptr };
    empty->children(kids);
    EXPECT_TRUE(kids.empty());
    EXPECT_EQ(empty->findPanel(nullptr), nullptr);
    EXPECT_EQ(empty->hitTest(1, 1, nullptr), nullptr);
}

TEST(DockDrop, HitTestFindsTheLeafUnderAPoint)
{
    // At width 404 the point x = 202 is the exact middle, so it hits the sash as long as the two
    // leaves share the rest evenly.
    TestPanelRef panel = makeTestPanel(404, 300);
    DockComponentRef a(new TestLeaf()), b(new TestLeaf());
    panel->dockComponent(a, DockCentre);
    panel->dockComponent(b, DockRight, a.get());
    EXPECT_EQ(panel->hitTest(10, 10, nullptr), a.get());
    EXPECT_EQ(panel->hitTest(390, 10, nullptr), b.get());
    EXPECT_EQ(panel->hitTest(202, 10, nullptr), nullptr) << "the sash";
    // Excluding a component gives no hit at all; the search doesn't fall back to its parent
    // splitter or a neighbour.
    EXPECT_EQ(panel->hitTest(10, 10, a.get()), nullptr) << "the excluded component";
    // No layout() call follows, so the hit test itself must honour the new state, even at a point
    // that found b a moment ago.
    b->setState(DockStateAutoHide);
    EXPECT_EQ(panel->hitTest(390, 10, nullptr), nullptr) << "not in the layout";
}

TEST(DockPanelPermissions, EachOneIsRefusedByAFalseAnywhereUpTheHostChain)
{
    // Pairs a setter with its query as member function pointers, so one loop puts all four
    // permissions through the same steps.
    struct Permission
    {
        const char* name;
        void (DockPanelBase::*set)(bool);
        bool (DockPanelBase::*can)() const;
    };
    const Permission permissions[] = {
        { "drag", &DockPanelBase::setDragEnabled, &DockPanelBase::canDrag },
        { "resize", &DockPanelBase::setResizeEnabled, &DockPanelBase::canResize },
        { "close", &DockPanelBase::setCloseEnabled, &DockPanelBase::canClose },
        { "auto-hide", &DockPanelBase::setAutoHideEnabled, &DockPanelBase::canAutoHide },
    };
    for (const Permission& p : permissions) {
        SCOPED_TRACE(p.name);
        // New panels for every permission, so a flag switched off in one round can't affect the
        // next. The chain runs inner, middle, outer.
        TestPanelRef outer = makeTestPanel(), middle = makeTestPanel(), inner = makeTestPanel();
        middle->setHost(outer.get());
        inner->setHost(middle.get());
        // The .* operator binds more loosely than a call, so the outer parentheses are required.
        // The panel ref is dereferenced first, because .* needs the object itself.
        EXPECT_TRUE((*inner.*p.can)()) << "allowed by default";
        ((*outer).*p.set)(false);
        EXPECT_FALSE((*inner.*p.can)()) << "refused two hosts up";
        EXPECT_FALSE((*middle.*p.can)());
        ((*outer).*p.set)(true);
        ((*inner).*p.set)(false);
        EXPECT_FALSE((*inner.*p.can)()) << "refused by the panel itself";
        EXPECT_TRUE((*middle.*p.can)()) << "the host is not asked about its guests";
        ((*inner).*p.set)(true);
        ((*middle).*p.set)(false);
        // HasFailure() covers the whole test so far, so one failed check also skips the steps
        // below for the permissions that follow.
        if (HasFailure())
            continue; // a chain already wrong could loop on a panel that is its own host
        // The middle panel still refuses at this point. The answer turns true only because a panel
        // hosted by itself ends the walk there.
        inner->setHost(inner.get());
        EXPECT_TRUE((*inner.*p.can)()) << "its own host answers alone";
    }
}

namespace {

// Remembers for which panel the drop asked for its components.
class AskingSource : public TestSource
{
public:
    using TestSource::TestSource;
    // Records the question before answering it, so it is noted even when the source has nothing to
    // give.
    void components(DockPanelBase* panel, bool dragging, std::vector<DockComponentRef>& out) override
    {
        askedFor.push_back(panel);
        TestSource::components(panel, dragging, out);
    }
    std::vector<DockPanelBase*> askedFor;
};

} // namespace

// A null target with a side position means the panel as a whole. The old root becomes one child of
// a new splitter and the newcomer the other: first for left and top, second for right and bottom.
TEST(DockDrop, ASideOfThePanelItselfWrapsTheWholeLayout)
{
    struct Case
    {
        const char* name;
        int position;
        int orientation;
        bool newcomerFirst;
    };
    const Case cases[] = {
        { "left", DockLeft, 2, true },
        { "right", DockRight, 2, false },
        { "top", DockTop, 1, true },
        { "bottom", DockBottom, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPanelRef panel = makeTestPanel();
        DockComponentRef a(new TestLeaf()), b(new TestLeaf()), n(new TestLeaf());
        panel->dockComponent(a, DockCentre);
        panel->dockComponent(b, DockRight, a.get());
        DockComponent* oldRoot = panel->root();
        AskingSource source(n);
        ASSERT_TRUE(panel->dropOn(source, nullptr, c.position));
        // Comparing the whole list also proves that the source was asked exactly once.
        EXPECT_EQ(source.askedFor, std::vector<DockPanelBase*> { panel.get() });
        auto* s = dynamic_cast<DockSplitter*>(n->parent());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->orientation(), c.orientation);
        EXPECT_EQ(s->first(), c.newcomerFirst ? n.get() : oldRoot);
        EXPECT_EQ(s->second(), c.newcomerFirst ? oldRoot : n.get());
        EXPECT_EQ(a->parent(), oldRoot) << "the old layout stays whole";
        EXPECT_EQ(n->ownerPanel(), panel.get());
    }
}

// The drop is always made on the same panel, yet the source must be asked on behalf of the panel
// owning the target. A null target stands for the panel that received the drop.
TEST(DockDrop, TheComponentsAreAskedForThePanelThatOwnsTheTarget)
{
    TestPanelRef panel = makeTestPanel(), other = makeTestPanel();
    DockComponentRef a(new TestLeaf()), b(new TestLeaf());
    panel->dockComponent(a, DockCentre);
    other->dockComponent(b, DockCentre);
    ASSERT_EQ(b->ownerPanel(), other.get());
    struct Case
    {
        const char* name;
        DockComponent* target;
        int position;
        DockPanelBase* asked;
    };
    const Case cases[] = {
        { "a window of this panel", a.get(), DockTop, panel.get() },
        { "a window of another panel", b.get(), DockTop, other.get() },
        { "another panel itself", other.get(), DockLeft, other.get() },
        { "the centre", nullptr, DockCentre, panel.get() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With nothing to drop every case is refused, so the layouts stay unchanged and the cases
        // can share both panels.
        AskingSource source { DockComponentRef() }; // nothing to drop: only the question is seen
        EXPECT_FALSE(panel->dropOn(source, c.target, c.position));
        EXPECT_EQ(source.askedFor, std::vector<DockPanelBase*> { c.asked });
    }
}

// Docking at a panel itself needs a host, but the host only permits it: the newcomer still lands
// in the hosted panel's own tree.
TEST(DockDrop, APanelDocksAWindowOnlyThroughItsHost)
{
    TestPanelRef outer = makeTestPanel(), inner = makeTestPanel();
    DockComponentRef a(new TestLeaf()), n(new TestLeaf());
    inner->dockComponent(a, DockCentre);
    DockComponent* innerRoot = inner->root();
    TestSource source(n);
    inner->setHost(nullptr);
    EXPECT_FALSE(inner->dockAt(source, DockLeft)) << "no host";
    // The same source is used again below, so the refused attempt must leave n without a parent.
    EXPECT_EQ(n->parent(), nullptr);
    EXPECT_EQ(inner->root(), innerRoot);
    EXPECT_FALSE(inner->revealWindow(nullptr));
    EXPECT_FALSE(makeTestPanel()->revealWindow(nullptr)) << "an empty panel";

    inner->setHost(outer.get());
    ASSERT_TRUE(inner->dockAt(source, DockLeft));
    auto* s = dynamic_cast<DockSplitter*>(n->parent());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->first(), n.get());
    EXPECT_EQ(s->second(), innerRoot) << "the window goes beside the hosted panel's layout";
    EXPECT_EQ(s->parent(), inner.get());
    EXPECT_EQ(outer->root(), nullptr) << "the host's own layout stays empty";
}

TEST(DockDrop, TheDocumentIsFoundByItsWindowOnly)
{
    // Two elements of one array are certain to have different addresses, which is all the lookups
    // need to tell the windows apart.
    static char standIns[2]; // addresses that lookups only compare
    wxWindow* const window = reinterpret_cast<wxWindow*>(&standIns[0]);
    wxWindow* const other = reinterpret_cast<wxWindow*>(&standIns[1]);
    DockComponent::registerCoreClasses();
    TestPanelRef panel = makeTestPanel();
    auto* target = new FakeTarget();
    target->windowStandIn = window;
    auto* doc = new DockDocument(DockedWindowTargetRef(target));
    DockComponentRef docRef(doc);
    ASSERT_TRUE(panel->dockComponent(docRef, DockRight));
    DockComponentRef tool(new TestLeaf());
    // A second window puts the document beneath a splitter shared with the tool, so the panel's
    // lookup has to descend to reach it.
    ASSERT_TRUE(panel->dockComponent(tool, DockLeft, doc));
    EXPECT_EQ(doc->findPanel(window), doc);
    EXPECT_EQ(panel->findPanel(window), doc) << "through the splitters";
    EXPECT_EQ(doc->findPanel(other), nullptr);
    EXPECT_EQ(panel->findPanel(other), nullptr);
    EXPECT_EQ(doc->findPanel(nullptr), nullptr);
    // This document was given no target, so the lookup must cope with having none to ask.
    EXPECT_EQ(DockDocument().findPanel(window), nullptr) << "a document without a window";
}

// With a splitter as target, the pair is treated as one unit: the tree goes from (a, b) to ((a,
// b), n), with n below both windows.
TEST(DockDrop, BesideASplitterTheNewcomerFlanksBothItsWindows)
{
    TestPanelRef panel = makeTestPanel();
    DockComponentRef a(new TestLeaf()), b(new TestLeaf()), n(new TestLeaf());
    panel->dockComponent(a, DockCentre);
    panel->dockComponent(b, DockRight, a.get());
    DockComponent* pair = a->parent();
    ASSERT_NE(dynamic_cast<DockSplitter*>(pair), nullptr);
    ASSERT_TRUE(panel->dockComponent(n, DockBottom, pair));
    auto* s = dynamic_cast<DockSplitter*>(n->parent());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->first(), pair);
    EXPECT_EQ(s->second(), n.get());
    EXPECT_EQ(s->orientation(), 1);
    EXPECT_EQ(b->parent(), pair);
    DockComponentRef loose(new DockSplitter());
    TestSource source(DockComponentRef(new TestLeaf()));
    EXPECT_FALSE(loose->dockAt(source, DockTop)) << "a splitter in no panel takes nothing";
}
