// Components alone: states, size clamping, sides, the layout form and the class registry.
#include "trelliq/dock/dock_component.h"

#include "trelliq/dock/dock_document.h"
#include "trelliq/dock/dock_splitter.h"
#include "trelliq/dock/tests/dock_test_util.h"

#include "vork/base/exception.h"
#include "vork/xml/archive_xml.h"

#include <gtest/gtest.h>

using vork::ArchiveXml;

namespace {

// The group is opened here because serialize works inside whatever group is current. The layout
// test searches the result for "<size ...><horz" with nothing in between, so the text must come
// out without whitespace between elements.
vork::String writeComponent(DockComponent& c)
{
    ArchiveXml out(0);
    out.beginGroup(L"c");
    c.serialize(out);
    out.endGroup();
    return out.toString(false);
}

// The group name must match the one writeComponent uses. ASSERT_TRUE returns from the function it
// stands in, which is why this helper returns void. A failed assertion leaves the helper but not
// the calling test, which goes on with c unread.
void readComponent(DockComponent& c, const vork::String& text)
{
    ArchiveXml in(vork::ArchiveLoad);
    ASSERT_TRUE(in.fromString(text).ok) << text;
    ASSERT_TRUE(in.beginGroup(L"c"));
    c.serialize(in);
    in.endGroup();
}

} // namespace

TEST(DockComponent, StatesSurviveTheLayoutForm)
{
    struct Case
    {
        const char* name;
        std::vector<int> states; // applied in order with setState
        int readState;
        // The state a hidden component goes back to when it is shown. It is checked apart from the
        // state because the two are written as separate attributes.
        int readUnhidden;
        int afterShow; // state after setVisible(true)
    };
    // Hiding remembers a floating state but not an auto-hidden one. Floating then Hidden reads
    // back with unhidden Floating and shows as Floating, while AutoHide then Hidden reads back
    // with unhidden Docked and shows as Docked.
    const Case cases[] = {
        { "hidden from floating", { DockStateFloating, DockStateHidden }, DockStateHidden, DockStateFloating, DockStateFloating },
        { "hidden from auto-hide", { DockStateAutoHide, DockStateHidden }, DockStateHidden, DockStateDocked, DockStateDocked },
        { "floating", { DockStateFloating }, DockStateFloating, DockStateDocked, DockStateFloating },
        { "docked", {}, DockStateDocked, DockStateDocked, DockStateDocked },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DockComponentRef a(new TestLeaf());
        for (int s : c.states)
            a->setState(s);
        const vork::String text = writeComponent(*a);
        // The plain pointer is kept beside the reference because shown belongs to TestLeaf and
        // cannot be reached through a DockComponent.
        auto* leaf = new TestLeaf();
        DockComponentRef b(leaf);
        b->setState(DockStateFloating); // reading starts from Docked whatever was there
        readComponent(*b, text);
        EXPECT_EQ(b->state(), c.readState);
        EXPECT_EQ(b->unhidden(), c.readUnhidden);
        // Reading has to show or hide the component as well as store its state: a Hidden layout
        // leaves it not shown, every other one leaves it shown.
        EXPECT_EQ(leaf->shown, c.readState != DockStateHidden);
        b->setVisible(true);
        EXPECT_EQ(b->state(), c.afterShow);
    }
}

// The same rule as in the table above, on the live component without a write and read between, so
// the fallback to Docked comes from setState and setVisible and not from the layout form.
TEST(DockComponent, AutoHiddenThenHiddenComesBackDocked)
{
    DockComponentRef a(new TestLeaf());
    a->setState(DockStateAutoHide);
    a->setState(DockStateHidden);
    a->setVisible(true);
    EXPECT_EQ(a->state(), DockStateDocked);
    // a drag that ends keeps the settled state apart
    a->setState(DockStateFloating);
    a->setState(DockStateDragging);
    // state() would give Dragging at this point. settledState() skips the drag and gives the last
    // state before it.
    EXPECT_EQ(a->settledState(), DockStateFloating);
}

TEST(DockComponent, ClampSize)
{
    struct Case
    {
        const char* name;
        int min, max, requested, expected;
    };
    // Limits of 2 or less have a special meaning. A minimum below 2 is raised to 2, so a request
    // of 1 with limits 0 and 0 gives 2. A maximum of 2 or less means no maximum, so 5000 stays
    // 5000 with a maximum of 2, but 50 becomes 3 with a maximum of 3.
    const Case cases[] = {
        { "min 0 max 0 gives 2 and no maximum", 0, 0, 1, 2 },
        { "no maximum for large requests", 0, 0, 5000, 5000 },
        { "min 2 counts as 2", 2, 3000, 0, 2 },
        { "minimum applies", 120, 3000, 50, 120 },
        { "maximum applies", 10, 100, 300, 100 },
        { "within limits", 10, 100, 40, 40 },
        { "a maximum of 2 counts as none", 0, 2, 5000, 5000 },
        { "a maximum of 3 applies", 0, 3, 50, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLeaf leaf;
        leaf.layoutRecord().horz.min = leaf.layoutRecord().vert.min = c.min;
        leaf.layoutRecord().horz.max = leaf.layoutRecord().vert.max = c.max;
        // Clamping touches the width and height alone. The position 7, 9 has to come back
        // unchanged.
        const DockRect r = leaf.clampSize({ 7, 9, c.requested, c.requested });
        EXPECT_EQ(r, (DockRect { 7, 9, c.expected, c.expected }));
    }
}

TEST(DockComponent, LayoutFormRoundTripAndAbsentParts)
{
    DockComponentRef a(new TestLeaf());
    DockLayout& l = a->layoutRecord();
    l.priority = 3;
    // The values follow the field order of the record: position, size, the two fractions, min,
    // max, autohide, best and one more. Compared with the text expected below, 10 is the position,
    // 200 the size, 40 and 900 the limits, 150 the autohide size and 180 the best size. The
    // fractions here and in the next line are exact in binary, so the comparison after reading
    // needs no tolerance.
    l.horz = { 10, 200, 0.25, 0.75, 40, 900, 150, 180, 1 };
    l.vert = { 20, 100, 0.5, 0.625, 30, 3000, -1, -1, 0 };
    const vork::String text = writeComponent(*a);
    // This fixes the attribute names and their order up to "best". The search text stops there, so
    // what follows in the element is covered by the round trip alone.
    EXPECT_NE(text.Find("<size priority=\"3\"><horz position=\"10\" size=\"200\" min=\"40\" max=\"900\" autohide=\"150\" best=\"180\""), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find("state="), wxNOT_FOUND) << "a docked component writes no state";

    DockComponentRef b(new TestLeaf());
    readComponent(*b, text);
    // Compares the whole record, so a field that is added to it but not serialized shows up here
    // once the values above set it to something other than its default.
    EXPECT_EQ(b->layoutRecord(), l);

    // without "size" the sizes stay; without "state" the state is Docked
    DockComponentRef c(new TestLeaf());
    c->layoutRecord().horz.size = 77;
    // Floating is set first so that the Docked expected below can only come from the read.
    c->setState(DockStateFloating);
    readComponent(*c, "<c/>");
    EXPECT_EQ(c->layoutRecord().horz.size, 77);
    EXPECT_EQ(c->state(), DockStateDocked);

    // an axis group resets the fractions it does not name
    DockComponentRef d(new TestLeaf());
    // Unlike the missing "size" group above, a group that is present overwrites: frac1 goes from
    // 0.5 to 0.0 although the text never mentions it, and size goes from 5 to the 9 it names.
    d->layoutRecord().horz.frac1 = 0.5;
    d->layoutRecord().horz.size = 5;
    readComponent(*d, "<c><size><horz size=\"9\"/></size></c>");
    EXPECT_EQ(d->layoutRecord().horz.frac1, 0.0);
    EXPECT_EQ(d->layoutRecord().horz.size, 9);
    EXPECT_EQ(d->layoutRecord().horz.max, 3000);
}

TEST(DockComponent, SetRectFractionsOnlyInMode3)
{
    // The panel is one pixel larger than a round number because the fractions fit positions
    // counted up to the last pixel. Horizontally, the left edge gives 100 / 400 = 0.25 and the
    // last column (100 + 101 - 1) / 400 = 0.5. Vertically it is 50 / 200 and (50 + 51 - 1) / 200.
    TestPanelRef panel = makeTestPanel(401, 201);
    DockComponentRef leaf(new TestLeaf());
    // The fractions relate the rectangle to the owner's size, so the owner has to be set before
    // setRect is called with mode 3.
    leaf->setOwner(panel.get());
    // The same rectangle is set twice. Mode 0 must leave the fractions at 0, which shows that the
    // values after the second call come from mode 3.
    leaf->setRect(100, 50, 101, 51, 0);
    EXPECT_EQ(leaf->layoutRecord().horz.frac1, 0.0);
    leaf->setRect(100, 50, 101, 51, 3);
    EXPECT_DOUBLE_EQ(leaf->layoutRecord().horz.frac1, 0.25);
    EXPECT_DOUBLE_EQ(leaf->layoutRecord().horz.frac2, 0.5);
    EXPECT_DOUBLE_EQ(leaf->layoutRecord().vert.frac1, 0.25);
    EXPECT_DOUBLE_EQ(leaf->layoutRecord().vert.frac2, 0.5);
}

namespace {

// Fails in the middle of reading: the class is found and the object created, and then its
// serialize throws. This reaches the error path of serializeComponent without needing malformed
// XML.
class ThrowingLeaf : public TestLeaf
{
public:
    void serialize(vork::Archive&) override { throw vork::ArchiveException("broken layout"); }
};

} // namespace

TEST(DockComponent, ComponentGroupReading)
{
    DockComponent::registerCoreClasses();
    // Registration ties three things together: the C++ type, used to find the name of an object;
    // the name in the "class" attribute; and the function that creates an instance. It has to come
    // before the reads below, or "ThrowingLeaf" would count as an unknown class and empty the
    // reference without a warning.
    DockComponent::registerComponentClass(typeid(ThrowingLeaf), "ThrowingLeaf", [] { return new ThrowingLeaf(); });
    struct Case
    {
        const char* name;
        const char* xml;
        // False stands for an exception during reading. An unknown class and a missing group both
        // count as success, although the first empties the reference and the second leaves it
        // alone.
        bool result;
        const char* expectedClass; // "" = empty, "old" = unchanged
        const char* warning;
    };
    const Case cases[] = {
        { "unknown class empties the reference", "<p><component class=\"Bogus\"/></p>", true, "", "" },
        { "missing group leaves it", "<p/>", true, "old", "" },
        { "registered class", "<p><component class=\"DockSplitter\" split=\"Vertical\"/></p>", true, "DockSplitter", "" },
        { "failure keeps the old one", "<p><component class=\"ThrowingLeaf\"/></p>", false, "old",
            "Failed to read component: broken layout" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second reference keeps the first component alive even when ref is emptied or
        // replaced, so the address compared below cannot have been reused by a new object.
        DockComponentRef old(new TestLeaf());
        DockComponentRef ref = old;
        ArchiveXml in(vork::ArchiveLoad);
        ASSERT_TRUE(in.fromString(c.xml).ok);
        std::vector<vork::String> warnings;
        // serializeComponent catches the exception and reports it through the archive's error
        // signal, so the test collects the messages here and checks the prefix put before the
        // exception text.
        in.errorSignal().connect(nullptr, [&](const vork::String& w) { warnings.push_back(w); });
        ASSERT_TRUE(in.beginGroup(L"p"));
        EXPECT_EQ(DockComponent::serializeComponent(in, ref, nullptr, nullptr), c.result);
        in.endGroup();
        if (std::string(c.expectedClass) == "old") {
            EXPECT_EQ(ref.get(), old.get());
        } else if (std::string(c.expectedClass).empty()) {
            EXPECT_FALSE(ref);
        } else {
            ASSERT_TRUE(ref);
            EXPECT_EQ(DockComponent::componentClassName(*ref), vork::String(c.expectedClass));
        }
        if (*c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], vork::String(c.warning));
        } else {
            EXPECT_TRUE(warnings.empty());
        }
    }
    EXPECT_EQ(DockComponent::componentClassName(DummyHudDockComponent()), vork::String()) << "unregistered type";
}

TEST(DockComponent, DockSideByTheSplitterNextToTheDocument)
{
    DockComponent::registerCoreClasses();
    TestPanelRef panel = makeTestPanel();
    auto* doc = new DockDocument();
    // The reference is taken before docking, and the plain pointer goes on serving as the
    // neighbour for each case.
    DockComponentRef docRef(doc);
    panel->dockComponent(docRef, DockRight);
    ASSERT_EQ(panel->documentComponent(), doc);
    struct Case
    {
        const char* name;
        int position;
        int side;
    };
    const Case cases[] = { { "top", DockTop, DockTop }, { "left", DockLeft, DockLeft }, { "right", DockRight, DockRight },
        { "bottom", DockBottom, DockBottom } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DockComponentRef leaf(new TestLeaf());
        // The cases share one panel and nothing is undocked between them, so the layout grows with
        // each turn. Every new leaf is still docked directly beside the document, which is what
        // decides its side.
        ASSERT_TRUE(panel->dockComponent(leaf, c.position, doc));
        EXPECT_EQ(leaf->dockSide(), c.side);
        // a component docked next to that one inherits the side of its branch
        DockComponentRef inner(new TestLeaf());
        // The inner leaf is docked at the top of the first one, yet it reports the side of the
        // whole branch. In the "left" case it gives DockLeft, not DockTop.
        ASSERT_TRUE(panel->dockComponent(inner, DockTop, leaf.get()));
        EXPECT_EQ(inner->dockSide(), c.side);
    }
    DockComponentRef loose(new TestLeaf());
    EXPECT_EQ(loose->dockSide(), DockNone) << "no panel";
}

TEST(DockComponent, NamesOfTheLayoutFile)
{
    struct Case
    {
        const char* name;
        const DockEnumNames& table;
        const wchar_t* text;
        int value;
    };
    // These names are written into saved layouts, so changing a text here means that layouts
    // already stored no longer read back. Each row is checked in both directions, from value to
    // name and from name to value.
    const Case cases[] = {
        { "docked", dockStateNames(), L"Docked", DockStateDocked },
        { "dragging", dockStateNames(), L"Dragging", DockStateDragging },
        { "floating", dockStateNames(), L"Floating", DockStateFloating },
        { "hidden", dockStateNames(), L"Hidden", DockStateHidden },
        { "auto-hide", dockStateNames(), L"AutoHide", DockStateAutoHide },
        { "no split", dockOrientationNames(), L"None", 0 },
        { "vertical split", dockOrientationNames(), L"Vertical", 1 },
        { "horizontal split", dockOrientationNames(), L"Horizontal", 2 },
        { "no tab attribute", dockTabAttributeNames(), L"DockedWindowAttributesNone", 0 },
        { "closing keeps the window", dockTabAttributeNames(), L"DockedWindowNonDestructiveClose", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.table.name(c.value), vork::String(c.text));
        EXPECT_EQ(c.table.value(c.text), c.value);
    }
    EXPECT_EQ(dockStateNames().name(5), vork::String()) << "a value without a name";
    EXPECT_EQ(dockOrientationNames().name(3), vork::String());
    EXPECT_EQ(dockTabAttributeNames().name(2), vork::String());
    // Text that matches no name gives 0. For orientations and tab attributes 0 is also the value
    // of a real name, so a caller cannot tell a failed lookup from "None" by the result.
    EXPECT_EQ(dockStateNames().value(L"docked"), 0) << "names are matched exactly";
    EXPECT_EQ(dockStateNames().value(L"Floatin"), 0);
}

namespace {

// Records each announcement as a pair of new state and old state, in the order they arrive.
class StateLeaf : public TestLeaf
{
public:
    void stateChanged(int newState, int oldState) override { changes.emplace_back(newState, oldState); }
    std::vector<std::pair<int, int>> changes;
};

} // namespace

TEST(DockComponent, WrittenStateTextAndReadingAnnouncesIt)
{
    struct Case
    {
        const char* name;
        std::vector<int> states;
        const char* stateText; // "" = not written
        const char* unhiddenText;
        // Pairs of new and old state. The old one is Docked throughout because a fresh component
        // starts there, and a docked layout announces nothing since nothing changes.
        std::vector<std::pair<int, int>> changesOnRead;
    };
    // The hidden case expects a single change from Docked straight to Hidden. The remembered
    // Floating is restored without passing through it, so listeners never see the component float
    // for a moment.
    const Case cases[] = {
        { "docked writes nothing", {}, "", "", {} },
        { "floating", { DockStateFloating }, "Floating", "", { { DockStateFloating, DockStateDocked } } },
        { "auto-hide", { DockStateAutoHide }, "AutoHide", "", { { DockStateAutoHide, DockStateDocked } } },
        { "hidden from floating", { DockStateFloating, DockStateHidden }, "Hidden", "Floating",
            { { DockStateHidden, DockStateDocked } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DockComponentRef a(new TestLeaf());
        for (int s : c.states)
            a->setState(s);
        const vork::String text = writeComponent(*a);
        for (const char* key : { "state", "unhidden" }) {
            const std::string value = std::string(key) == "state" ? c.stateText : c.unhiddenText;
            // The leading space ties the match to the start of an attribute name, so "state"
            // cannot match the end of a longer name.
            const vork::String attribute = vork::String(" ") + key + "=\"";
            if (value.empty())
                EXPECT_EQ(text.Find(attribute), wxNOT_FOUND) << text;
            else
                EXPECT_NE(text.Find(attribute + value + "\""), wxNOT_FOUND) << text;
        }
        auto* leaf = new StateLeaf();
        DockComponentRef b(leaf);
        readComponent(*b, text);
        EXPECT_EQ(leaf->changes, c.changesOnRead);
        EXPECT_EQ(b->state(), c.states.empty() ? DockStateDocked : c.states.back());
    }
}

TEST(DockComponent, HiddenAfterADragComesBackToTheStateBeforeIt)
{
    struct Case
    {
        const char* name;
        std::vector<int> states;
        int afterShow;
    };
    // Dragging is never remembered as the state to return to. With Floating, Dragging, Hidden the
    // component comes back Floating; with Dragging, Hidden it comes back Docked, the state it had
    // before the drag.
    const Case cases[] = {
        { "floating, dragged, hidden", { DockStateFloating, DockStateDragging, DockStateHidden }, DockStateFloating },
        { "docked, dragged, hidden", { DockStateDragging, DockStateHidden }, DockStateDocked },
        { "floating, hidden, shown twice", { DockStateFloating, DockStateHidden }, DockStateFloating },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* leaf = new TestLeaf();
        DockComponentRef a(leaf);
        for (int s : c.states)
            a->setState(s);
        a->setVisible(true);
        EXPECT_EQ(a->state(), c.afterShow);
        EXPECT_TRUE(leaf->shown);
        // Showing a component that is already visible must not apply the remembered state again or
        // change anything else.
        a->setVisible(true);
        EXPECT_EQ(a->state(), c.afterShow);
        // hiding the window alone leaves the state
        a->setVisible(false);
        EXPECT_EQ(a->state(), c.afterShow);
        EXPECT_FALSE(leaf->shown);
    }
}

TEST(DockComponent, ContainsItsRectangleOnly)
{
    TestLeaf leaf;
    leaf.setRect(10, 20, 30, 40, 0);
    struct Case
    {
        const char* name;
        int x, y;
        bool inside;
    };
    // The rectangle includes its left and top edges and excludes the far ones. With x 10 and width
    // 30 the columns 10 to 39 are inside and 40 is not; with y 20 and height 40 the rows 20 to 59
    // are inside and 60 is not.
    const Case cases[] = {
        { "top left corner", 10, 20, true },
        { "bottom right corner", 39, 59, true },
        { "left of it", 9, 30, false },
        { "above it", 20, 19, false },
        { "right of it", 40, 30, false },
        { "below it", 20, 60, false },
        { "right but within its height", 40, 59, false },
        { "below but within its width", 39, 60, false },
        { "far away", 200, 300, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(leaf.contains(c.x, c.y), c.inside);
        EXPECT_EQ(leaf.hitTest(c.x, c.y, nullptr), c.inside ? &leaf : nullptr);
        // The third argument names a component to leave out of the search, so the leaf is not
        // found even at points inside it.
        EXPECT_EQ(leaf.hitTest(c.x, c.y, &leaf), nullptr);
    }
}
