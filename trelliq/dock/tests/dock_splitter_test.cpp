// Splitter arithmetic: inserting, sharing a length by priority and proportion, sash drags, minimum
// sizes, hiding with the children, collapsing.
#include "trelliq/dock/dock_splitter.h"

#include "trelliq/dock/tests/dock_test_util.h"

#include "vork/xml/archive_xml.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

DockSplitter* rootSplitter(TestDockPanel& panel)
{
    // The result is null when the root is no splitter, so tests check it before use.
    return dynamic_cast<DockSplitter*>(panel.root());
}

/// A panel whose root splitter holds first and second side by side (second docked right of first).
DockSplitter* splitPanel(TestDockPanel& panel, const DockComponentRef& first, const DockComponentRef& second, int position = DockRight)
{
    // The first component has to be in the tree before the second can be docked, because the
    // second is placed relative to it.
    panel.dockComponent(first, DockCentre);
    panel.dockComponent(second, position, first.get());
    return rootSplitter(panel);
}

} // namespace

// No panel is involved here, so there is no sash to subtract: the 101 pixels are shared as 50 and
// 51. Orientation 2 puts the children side by side, 1 one above the other. The newcomer goes first
// for top and left, second for right and bottom.
TEST(DockSplitter, InsertChildHalvesTheLength)
{
    auto* s = new DockSplitter();
    DockComponentRef splitter(s);
    DockComponentRef existing(new TestLeaf()), added(new TestLeaf());
    s->setChild(existing);
    s->setRect(0, 0, 101, 50, 0);
    ASSERT_TRUE(s->insertChild(added, DockRight));
    EXPECT_EQ(s->orientation(), 2);
    EXPECT_EQ(s->first(), existing.get());
    EXPECT_EQ(s->second(), added.get());
    EXPECT_EQ(s->size1(), 50);
    EXPECT_EQ(s->size2(), 51) << "the second gets the odd pixel";
    EXPECT_EQ(added->parent(), s);
    EXPECT_FALSE(s->insertChild(DockComponentRef(new TestLeaf()), DockLeft)) << "both places taken";

    struct Case
    {
        const char* name;
        int position;
        int orientation;
        bool newcomerFirst;
    };
    const Case cases[] = { { "top", 1, 1, true }, { "left", 2, 2, true }, { "right", 3, 2, false }, { "bottom", 4, 1, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = new DockSplitter();
        DockComponentRef keep(t);
        DockComponentRef old(new TestLeaf()), nw(new TestLeaf());
        t->setChild(old);
        ASSERT_TRUE(t->insertChild(nw, c.position));
        EXPECT_EQ(t->orientation(), c.orientation);
        EXPECT_EQ(t->first(), c.newcomerFirst ? nw.get() : old.get());
    }
    auto* u = new DockSplitter();
    DockComponentRef keep(u);
    u->setChild(DockComponentRef(new TestLeaf()));
    // One place is still free, so it is the position that is refused: 5 names no side.
    EXPECT_FALSE(u->insertChild(DockComponentRef(new TestLeaf()), 5));
}

// The child with the higher priority takes up the whole difference when the panel is resized, and
// the other keeps its width. Growing the panel from 400 to 600 therefore adds 200 to doc and
// nothing to tool.
TEST(DockSplitter, HigherPriorityAbsorbsResizes)
{
    TestPanelRef panel = makeTestPanel(400, 300);
    DockComponentRef doc(new TestLeaf(1)), tool(new TestLeaf(0, 100));
    DockSplitter* s = splitPanel(*panel, doc, tool);
    ASSERT_NE(s, nullptr);
    // a lower-priority newcomer gets its best size (less its share of the sash)
    const int toolWidth = tool->layoutRecord().horz.size;
    EXPECT_GE(toolWidth, 100 - DockSplitter::kSashThickness);
    EXPECT_LE(toolWidth, 100);
    for (int width : { 600, 250, 401, 1000 }) {
        // The widths go up and down in turn, so a tool width that drifted with earlier layouts
        // would show up in a later round.
        SCOPED_TRACE(width);
        panel->setArea(width, 300);
        panel->layout();
        EXPECT_EQ(tool->layoutRecord().horz.size, toolWidth);
        EXPECT_EQ(doc->layoutRecord().horz.size, width - toolWidth - DockSplitter::kSashThickness);
        EXPECT_EQ(tool->layoutRecord().horz.position, width - toolWidth);
    }
}

TEST(DockSplitter, EqualPrioritiesKeepTheProportionAndSashDragsSetIt)
{
    TestPanelRef panel = makeTestPanel(404, 300);
    DockComponentRef a(new TestLeaf()), b(new TestLeaf());
    DockSplitter* s = splitPanel(*panel, a, b);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->sash(), nullptr);
    EXPECT_EQ(s->sash()->orientationValue(), 8);
    // The sash takes 4 of the 404 pixels, and the children share the remaining 400.
    EXPECT_EQ(a->layoutRecord().horz.size + b->layoutRecord().horz.size, 400);

    // Only the coordinate along the split counts; the 7 is ignored in a side-by-side splitter. The
    // move stores the proportion 150 / 400 = 0.375 as well as the sizes.
    s->sashMoved(150, 7);
    EXPECT_EQ(s->size1(), 150);
    EXPECT_EQ(s->size2(), 250);
    EXPECT_DOUBLE_EQ(s->proportion(), 150.0 / 400.0);
    EXPECT_EQ(static_cast<FakeSash*>(s->sash())->rect_, (DockRect { 150, 0, 4, 300 }));
    EXPECT_EQ(b->layoutRecord().horz.position, 154);

    panel->setArea(804, 300);
    panel->layout();
    // The stored proportion is applied to the new length: 0.375 * (804 - 4) = 300, and the second
    // child gets the remaining 500.
    EXPECT_EQ(a->layoutRecord().horz.size, 300);
    EXPECT_EQ(b->layoutRecord().horz.size, 500);
}

// A newcomer of the same priority does not take its best size outright as a lower-priority one
// does: its best size (100) is weighed against the half it was given (200), so it gets a third.
TEST(DockSplitter, AnEqualPriorityNewcomerWeighsItsBestSizeAgainstItsHalf)
{
    TestPanelRef panel = makeTestPanel(404, 300);
    DockComponentRef a(new TestLeaf(0, 100)), b(new TestLeaf(0, 100));
    DockSplitter* s = splitPanel(*panel, a, b);
    ASSERT_NE(s, nullptr);
    // The weights are 200 for the first child and 100 for the newcomer, so the first gets 400 *
    // 200 / 300 = 266.67, rounded to 267, and the second what is left of 400.
    EXPECT_EQ(s->size1(), 267);
    EXPECT_EQ(s->size2(), 133);
}

// The third argument of TestLeaf is the minimum size, the second the best size, where -1 stands
// for none. The minimum holds on each way a size can be set: clamping a pointer, moving the sash,
// and setting sizes directly.
TEST(DockSplitter, MinimumSizeStopsTheSash)
{
    TestPanelRef panel = makeTestPanel(404, 300);
    DockComponentRef a(new TestLeaf(0, -1, 120)), b(new TestLeaf(0, -1, 0));
    DockSplitter* s = splitPanel(*panel, a, b);
    ASSERT_NE(s, nullptr);
    for (int x : { 50, 0, 119, 120, -30 }) {
        SCOPED_TRACE(x);
        int cx = x, cy = 0;
        s->clampSashPosition(cx, cy);
        EXPECT_EQ(cx, std::max(x, 120));
        // The raw x is passed rather than the clamped cx, so this shows that sashMoved applies the
        // minimum by itself.
        s->sashMoved(x, 0);
        EXPECT_EQ(a->layoutRecord().horz.size, 120);
    }
    // the far end stops at the second child's minimum plus the sash
    b->layoutRecord().horz.min = 100;
    int cx = 390, cy = 0;
    s->clampSashPosition(cx, cy);
    EXPECT_EQ(cx, 404 - 100 - 4);
    // minimums that do not fit: a pointer at the first minimum stays there
    b->layoutRecord().horz.min = 300;
    // The second minimum would put the far limit at 404 - 300 - 4 = 100, below the first minimum
    // of 120. The first child's limit prevails, so the pointer is not pulled back to 100.
    cx = 120;
    s->clampSashPosition(cx, cy);
    EXPECT_EQ(cx, 120);
    b->layoutRecord().horz.min = 100;
    // a layout never makes the first child narrower either
    s->setSizes(10, 390);
    EXPECT_EQ(a->layoutRecord().horz.size, 120);
}

// Sizes that are too large are dealt with before the minimums. Note the two different bounds:
// size2 is compared with the available 96, size1 with the full 100, so a size1 of 98 passes
// unchanged.
TEST(DockSplitter, FittingSizes)
{
    struct Case
    {
        const char* name;
        int size1, size2, min1, min2;
        int want1, want2;
    };
    // available 96, full 100
    const Case cases[] = {
        { "size2 above the available length", 10, 97, 0, 0, 0, 96 },
        { "size1 above the full length", 101, 0, 0, 0, 96, 0 },
        { "size1 between available and full stays", 98, 0, 0, 0, 98, 0 },
        { "size2 exactly the available length stays", 10, 96, 0, 0, 10, 96 },
        { "size1 exactly the full length stays", 100, 0, 0, 0, 100, 0 },
        { "negative sizes become 0", -5, 20, 0, 0, 0, 20 },
        { "first minimum", 10, 86, 30, 0, 30, 66 },
        { "second minimum", 86, 10, 0, 30, 66, 30 },
        { "first minimum wins over the second", 10, 10, 30, 80, 30, 66 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int s1 = c.size1, s2 = c.size2;
        // The sizes are not filled up to the available length: -5 and 20 become 0 and 20. Only
        // when a minimum or a bound steps in does the other child get the rest, as in 96 - 30 =
        // 66. With minimums of 30 and 80, which need 110, the first gets its 30 and the second
        // falls below its own minimum.
        DockSplitter::fit(s1, s2, 96, 100, c.min1, c.min2, true);
        EXPECT_EQ(s1, c.want1);
        EXPECT_EQ(s2, c.want2);
    }
}

// Two zeros give no ratio to compute, so the last known one must survive. The sash move sets it to
// 100 / 400 = 0.25, and the zeros are then turned back into 100 and 300.
TEST(DockSplitter, BothSizesZeroKeepTheProportion)
{
    TestPanelRef panel = makeTestPanel(404, 300);
    DockComponentRef a(new TestLeaf()), b(new TestLeaf());
    DockSplitter* s = splitPanel(*panel, a, b);
    s->sashMoved(100, 0);
    const double before = s->proportion();
    s->setSizes(0, 0);
    EXPECT_DOUBLE_EQ(s->proportion(), before);
    EXPECT_EQ(s->size1(), 100);
    EXPECT_EQ(s->size2(), 300);
}

TEST(DockSplitter, HiddenWithBothChildrenAutoHidden)
{
    TestPanelRef panel = makeTestPanel(404, 300);
    DockComponentRef a(new TestLeaf()), b(new TestLeaf());
    DockSplitter* s = splitPanel(*panel, a, b);
    a->setState(DockStateAutoHide);
    b->setState(DockStateAutoHide);
    // The splitter's state is derived from its children in updateSizeHints, so the test calls it
    // after changing their states. With one child docked again the splitter counts as docked too.
    s->updateSizeHints();
    EXPECT_EQ(s->state(), DockStateHidden);
    EXPECT_FALSE(s->sash()->isShown());
    b->setState(DockStateDocked);
    s->updateSizeHints();
    EXPECT_EQ(s->state(), DockStateDocked);
    panel->layout();
    EXPECT_EQ(b->layoutRecord().horz.size, 404) << "the one child left takes the whole rectangle";
}

// Both the root splitter's sash and that of a nested one have to follow the panel's setting. The
// setting is made before anything is docked, so it is in place when the sashes come into being.
TEST(DockSplitter, SashesWorkOnlyInAPanelThatCanResize)
{
    for (bool resizable : { true, false }) {
        SCOPED_TRACE(resizable ? "resizable" : "fixed");
        TestPanelRef panel = makeTestPanel(404, 300);
        panel->setResizeEnabled(resizable);
        DockComponentRef a(new TestLeaf()), b(new TestLeaf()), c(new TestLeaf());
        DockSplitter* outer = splitPanel(*panel, a, b);
        ASSERT_NE(outer, nullptr);
        // Both places of the outer splitter are taken, so docking below b puts a new splitter,
        // holding b and c, where b was.
        panel->dockComponent(c, DockBottom, b.get());
        auto* inner = dynamic_cast<DockSplitter*>(c->parent());
        ASSERT_NE(inner, nullptr);
        ASSERT_NE(inner, outer);
        for (DockSplitter* s : { outer, inner }) {
            ASSERT_NE(s->sash(), nullptr);
            EXPECT_EQ(static_cast<FakeSash*>(s->sash())->enabled_, resizable);
        }
    }
}

// Along the split the minimums add up with the sash between them, 30 + 4 + 40 = 74, while the best
// sizes add up without it, 120. Across the split the larger child decides, 40 and 70, and the
// higher priority is passed upwards.
TEST(DockSplitter, SizeHintsAddUpAlongTheAxis)
{
    TestPanelRef panel = makeTestPanel(404, 300);
    DockComponentRef a(new TestLeaf(0, 50, 30)), b(new TestLeaf(2, 70, 40));
    DockSplitter* s = splitPanel(*panel, a, b, DockRight);
    s->updateSizeHints();
    EXPECT_EQ(s->layoutRecord().horz.min, 30 + 4 + 40);
    EXPECT_EQ(s->layoutRecord().horz.best, 50 + 70);
    EXPECT_EQ(s->layoutRecord().vert.min, 40);
    EXPECT_EQ(s->layoutRecord().vert.best, 70);
    EXPECT_EQ(s->layoutRecord().priority, 2);
}

TEST(DockSplitter, CollapseReplacesASplitterLeftWithOneChild)
{
    TestPanelRef panel = makeTestPanel(404, 300);
    DockComponentRef a(new TestLeaf()), b(new TestLeaf()), c(new TestLeaf());
    splitPanel(*panel, a, b);
    panel->dockComponent(c, DockBottom, b.get());
    // root [a, [b / c]]: taking b away leaves [a, c]
    auto* inner = dynamic_cast<DockSplitter*>(b->parent());
    ASSERT_NE(inner, nullptr);
    // An empty reference clears b's place but leaves the inner splitter in the tree; refreshState
    // then does the collapsing. The inner pointer is not used after that call, since the splitter
    // it points to has been replaced by c.
    inner->replaceChild(b.get(), DockComponentRef());
    panel->refreshState();
    DockSplitter* root = rootSplitter(*panel);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->first(), a.get());
    EXPECT_EQ(root->second(), c.get());
    EXPECT_EQ(c->parent(), root);
    // taking a away leaves the root splitter holding c alone, as after a drop on the centre
    root->replaceChild(a.get(), DockComponentRef());
    panel->refreshState();
    // Unlike a nested splitter, the root stays with a single child. That child moves to the first
    // place, although c was the second before, and fills the whole width of 404 with no sash.
    EXPECT_EQ(panel->root(), root);
    EXPECT_EQ(root->first(), c.get());
    EXPECT_EQ(c->layoutRecord().horz.size, 404);
    // and a splitter with no child left goes
    root->replaceChild(c.get(), DockComponentRef());
    panel->refreshState();
    EXPECT_TRUE(panel->isEmpty());
}

// Reading creates the components from their class names, so the leaf class has to be registered
// with a factory before the layout is read. The group opened for reading carries the same name as
// the one written.
TEST(DockSplitter, LayoutFormRoundTrip)
{
    DockComponent::registerCoreClasses();
    DockComponent::registerComponentClass(typeid(TestLeaf), "TestLeaf", [] { return new TestLeaf(); });
    TestPanelRef panel = makeTestPanel(404, 300);
    DockComponentRef a(new TestLeaf()), b(new TestLeaf());
    DockSplitter* s = splitPanel(*panel, a, b, DockBottom);
    // In a stacked splitter the y counts: 100 for the first child leaves 300 - 4 - 100 = 196 for
    // the second. These unequal sizes cannot be mistaken for a fresh half split after reading.
    s->sashMoved(0, 100);
    vork::ArchiveXml out(0);
    out.beginGroup(L"layout");
    panel->serialize(out);
    out.endGroup();
    const vork::String text = out.toString(false);
    EXPECT_NE(text.Find("class=\"DockSplitter\""), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("split=\"Vertical\""), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("<panels/>"), wxNOT_FOUND) << text;

    TestPanelRef back = makeTestPanel(404, 300);
    vork::ArchiveXml in(vork::ArchiveLoad);
    ASSERT_TRUE(in.fromString(text).ok);
    in.beginGroup(L"layout");
    back->serialize(in);
    in.endGroup();
    DockSplitter* r = rootSplitter(*back);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->orientation(), 1);
    ASSERT_NE(r->first(), nullptr);
    ASSERT_NE(r->second(), nullptr);
    EXPECT_EQ(r->first()->layoutRecord().vert.size, 100);
    EXPECT_EQ(r->second()->layoutRecord().vert.size, 196);
    // The components read must belong to the panel that read them, not to the one that wrote them.
    EXPECT_EQ(r->first()->ownerPanel(), back.get());
}

// With no sash the full 400 is shared, so the right half starts at 20 + 200 = 220. A newcomer
// wanting 100 beside an equal is weighed against its half: 400 * 100 / 300 = 133. Beside a target
// of higher priority it gets its best size at the far edge: x = 20 + 400 - 120 = 300, or y = 10 +
// 300 - 80 = 230 below.
TEST(DockHint, LandingRectangleFollowsTheSplitterRules)
{
    struct Case
    {
        const char* name;
        int targetPriority;
        int draggedBest;
        int position;
        DockRect hint;
    };
    // the target is at (20, 10), 400 x 300; the hint splitter has no sash
    const Case cases[] = {
        { "right of an equal: the right half", 0, -1, DockRight, { 220, 10, 200, 300 } },
        { "above an equal: the top half", 0, -1, DockTop, { 20, 10, 400, 150 } },
        { "left of an equal that wants 100: shares by the best sizes", 0, 100, DockLeft, { 20, 10, 133, 300 } },
        { "right of a document: the newcomer's best size", 1, 120, DockRight, { 300, 10, 120, 300 } },
        { "below a document", 1, 80, DockBottom, { 20, 230, 400, 80 } },
        { "centre: the target's rectangle", 0, 100, DockCentre, { 20, 10, 400, 300 } },
        { "insert: the target's rectangle", 1, 100, DockInsert, { 20, 10, 400, 300 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLeaf target(c.targetPriority);
        target.setRect(20, 10, 400, 300, 0);
        DockLayout dragged;
        dragged.horz.best = dragged.vert.best = c.draggedBest;
        EXPECT_EQ(dockHintRect(dragged, target, c.position), c.hint);
        // The rectangle is only a preview, so working it out must not leave the target attached to
        // a splitter.
        EXPECT_EQ(target.parent(), nullptr) << "the target stays where it was";
    }
}

namespace {

/// A leaf that shows one window.
class WindowLeaf : public TestLeaf
{
public:
    explicit WindowLeaf(wxWindow* window) : window_(window) { }
    bool revealWindow(wxWindow* window) override
    {
        // Only revealWindow counts; findPanel does not, so the test can call both and still read
        // the number of reveal requests.
        ++asked;
        return window == window_;
    }
    DockComponent* findPanel(wxWindow* window) override { return window == window_ ? this : nullptr; }
    int asked = 0;

private:
    wxWindow* window_;
};

} // namespace

// A window is looked for in the first side, then the second; the second is not asked once the
// first has it.
TEST(DockSplitter, AWindowIsFoundInEitherSideFirstSideFirst)
{
    // the windows are only compared: addresses stand in for them
    wxWindow* const left = reinterpret_cast<wxWindow*>(std::uintptr_t(0x1000));
    wxWindow* const right = reinterpret_cast<wxWindow*>(std::uintptr_t(0x2000));
    wxWindow* const elsewhere = reinterpret_cast<wxWindow*>(std::uintptr_t(0x3000));
    auto* s = new DockSplitter();
    DockComponentRef splitter(s);
    auto* first = new WindowLeaf(left);
    auto* second = new WindowLeaf(right);
    DockComponentRef a(first), b(second);
    s->setChild(a);
    ASSERT_TRUE(s->insertChild(b, DockRight));
    struct Case
    {
        const char* name;
        wxWindow* window;
        DockComponent* panel;
        int secondAsked;
    };
    const Case cases[] = {
        { "left", left, first, 0 },
        { "right", right, second, 1 },
        { "elsewhere", elsewhere, nullptr, 1 },
        { "none", nullptr, nullptr, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The leaves are shared by all cases, so the count starts afresh for each one.
        second->asked = 0;
        EXPECT_EQ(s->findPanel(c.window), c.panel);
        EXPECT_EQ(s->revealWindow(c.window), c.panel != nullptr);
        EXPECT_EQ(second->asked, c.secondAsked);
    }
    // The index is 0 for the first side and 1 for the second. A component that is not a direct
    // child gives -1, and so does null.
    EXPECT_EQ(s->childIndex(first), 0);
    EXPECT_EQ(s->childIndex(second), 1);
    DockComponentRef stranger(new TestLeaf());
    EXPECT_EQ(s->childIndex(stranger.get()), -1);
    EXPECT_EQ(s->childIndex(nullptr), -1);
}

namespace {

/// A leaf that holds one tab.
class TabLeaf : public TestLeaf
{
public:
    explicit TabLeaf(DockedWindowInfo* tab) : tab_(tab) { }
    DockComponent* holdsTab(DockedWindowInfo* tab) override
    {
        // Here the lookup itself is counted, so a count of 0 in the second leaf proves that the
        // search ended at the first.
        ++asked;
        return tab == tab_ ? this : nullptr;
    }
    int asked = 0;

private:
    DockedWindowInfo* tab_;
};

} // namespace

// A tab is looked for in the first side, then the second; the second is not asked once the first
// holds it.
TEST(DockSplitter, ATabIsFoundInEitherSideFirstSideFirst)
{
    // the tabs are only compared: addresses stand in for them
    auto* const left = reinterpret_cast<DockedWindowInfo*>(std::uintptr_t(0x1000));
    auto* const right = reinterpret_cast<DockedWindowInfo*>(std::uintptr_t(0x2000));
    auto* const elsewhere = reinterpret_cast<DockedWindowInfo*>(std::uintptr_t(0x3000));
    auto* s = new DockSplitter();
    DockComponentRef splitter(s);
    auto* first = new TabLeaf(left);
    auto* second = new TabLeaf(right);
    DockComponentRef a(first), b(second);
    s->setChild(a);
    ASSERT_TRUE(s->insertChild(b, DockRight));
    const struct
    {
        const char* name;
        DockedWindowInfo* tab;
        DockComponent* holder;
        int secondAsked;
    } cases[] = {
        { "left", left, first, 0 },
        { "right", right, second, 1 },
        { "elsewhere", elsewhere, nullptr, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        second->asked = 0;
        // The answer is the leaf that holds the tab, not the splitter that passed the question on.
        EXPECT_EQ(s->holdsTab(c.tab), c.holder);
        EXPECT_EQ(second->asked, c.secondAsked);
    }
    auto* lone = new DockSplitter();
    DockComponentRef loneRef(lone);
    auto* only = new TabLeaf(left);
    DockComponentRef onlyRef(only);
    lone->setChild(onlyRef);
    EXPECT_EQ(lone->holdsTab(left), only) << "one side only";
    // The second place is empty here, so the search has to get past a missing child and still
    // return null.
    EXPECT_EQ(lone->holdsTab(right), nullptr);
}

// Dragging an edge of a floating window (mode 2): the side at the dragged edge takes the change.
TEST(DockSplitter, AnEdgeDragResizesTheSideAtThatEdge)
{
    struct Case
    {
        const char* name;
        int position; // where the second child goes
        DockRect moved; // from { 0, 0, 400, 300 }
        int change1, change2;
    };
    const Case cases[] = {
        { "left edge in", DockRight, { 30, 0, 370, 300 }, -30, 0 },
        { "left edge out", DockRight, { -20, 0, 420, 300 }, 20, 0 },
        { "right edge out", DockRight, { 0, 0, 450, 300 }, 0, 50 },
        { "right edge in", DockRight, { 0, 0, 390, 300 }, 0, -10 },
        { "top edge in", DockBottom, { 0, 40, 400, 260 }, -40, 0 },
        { "bottom edge out", DockBottom, { 0, 0, 400, 325 }, 0, 25 },
        { "height alone across a left-right split", DockRight, { 0, 0, 400, 200 }, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = new DockSplitter();
        DockComponentRef keep(s);
        DockComponentRef a(new TestLeaf()), b(new TestLeaf());
        // The rectangle is set before the second child arrives, because insertChild halves the
        // length the splitter has at that moment: 200 each of 400, or 150 each of 300.
        s->setRect(0, 0, 400, 300, 0);
        s->setChild(a);
        ASSERT_TRUE(s->insertChild(b, c.position));
        s->setRect(0, 0, 400, 300, 0);
        const int size1 = s->size1(), size2 = s->size2();
        // The largest cut is 40, so with more than 100 to start from no side shrinks to 0 and the
        // full change can be seen.
        ASSERT_GT(size1, 100);
        // Which edge was dragged follows from the rectangle itself. { 30, 0, 370, 300 } still ends
        // at 400, so the left edge moved in by 30 and the first child loses 30. { 0, 0, 450, 300 }
        // keeps its start, so the second child gains 50. A change across the split alters neither
        // size.
        s->setRect(c.moved.x, c.moved.y, c.moved.width, c.moved.height, 2);
        EXPECT_EQ(s->size1(), size1 + c.change1);
        EXPECT_EQ(s->size2(), size2 + c.change2);
    }
}
