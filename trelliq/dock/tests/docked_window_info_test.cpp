// Tab records and tab lists: the active entry, size aggregation and the layout form.
#include "trelliq/dock/docked_window_info.h"

#include "trelliq/dock/tests/dock_test_util.h"

#include "vork/xml/archive_xml.h"

#include <gtest/gtest.h>

using vork::ArchiveXml;

namespace {

// The defaults describe a target without limits: a minimum of zero and a maximum of -1 on both
// sides. Targets made this way share the id 0 unless a test gives another.
DockedWindowInfoRef makeInfo(const char* title, int id = 0, DockSize min = { 0, 0 }, DockSize max = { -1, -1 })
{
    return DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(new FakeTarget(min, max, id)), title));
}

// Wraps the list in a group "dw", which readList() opens again, so text from here can be read
// straight back.
vork::String writeList(DockedWindowInfoList& list)
{
    ArchiveXml out(0);
    out.beginGroup(L"dw");
    list.serialize(out);
    out.endGroup();
    return out.toString(false);
}

// The ASSERT macros need a function returning void and leave only this helper. After a failed
// parse the caller goes on with the list unchanged.
void readList(DockedWindowInfoList& list, const vork::String& text)
{
    ArchiveXml in(vork::ArchiveLoad);
    ASSERT_TRUE(in.fromString(text).ok) << text;
    ASSERT_TRUE(in.beginGroup(L"dw"));
    list.serialize(in);
    in.endGroup();
}

// Gives the tabs in list order and marks hidden ones, so a hidden tab "a" reads "a(h)" and one
// comparison covers order and visibility.
std::vector<std::string> titles(const DockedWindowInfoList& list)
{
    std::vector<std::string> out;
    for (const auto& i : list.infos())
        out.push_back(i->title.ToStdString() + (i->hidden ? "(h)" : ""));
    return out;
}

} // namespace

TEST(DockedWindowInfoList, ActiveEntryFollowsAddRemoveAndHide)
{
    DockedWindowInfoList list;
    int signals = 0;
    list.activeChanged().connect(nullptr, [&] { ++signals; });
    auto a = makeInfo("a"), b = makeInfo("b"), c = makeInfo("c");
    list.add(a);
    list.add(b);
    list.add(c);
    // Each added tab becomes the active one, which accounts for one signal per add.
    EXPECT_EQ(list.active(), c.get());
    EXPECT_EQ(signals, 3);

    // hiding a window that is not the active one still moves the active entry to its neighbour
    list.hide(a.get());
    EXPECT_EQ(list.active(), b.get());
    EXPECT_EQ(list.visibleCount(), 2);

    // removing the active one picks the next visible one after it, else the one before
    list.remove(b.get());
    // With b gone the list is a (hidden), c. The search goes forward from b's place and finds c.
    EXPECT_EQ(list.active(), c.get());
    // After this only the hidden a remains, and a hidden tab is not chosen as a replacement, so
    // the active entry becomes null.
    list.remove(c.get());
    EXPECT_EQ(list.active(), nullptr) << "only a hidden one is left";
    EXPECT_EQ(titles(list), (std::vector<std::string> { "a(h)" }));

    // making the hidden one active shows it; the same entry again emits nothing
    list.setActive(a.get());
    EXPECT_FALSE(a->hidden);
    // Counted after the first call, because only the repeated call is expected to stay silent.
    const int before = signals;
    list.setActive(a.get());
    EXPECT_EQ(signals, before);
}

TEST(DockedWindowInfoList, MergeMovesTabsAndKeepsTheOtherActive)
{
    DockedWindowInfoList from, to;
    auto a = makeInfo("a"), b = makeInfo("b"), c = makeInfo("c");
    from.add(a);
    from.add(b);
    from.hide(a.get());
    to.add(c);
    to.add(b); // already there: not appended twice
    // The source holds a hidden a and a visible b. Since b is already in the other list, only a is
    // appended, and it arrives visible: the expected title is "a", not "a(h)".
    from.mergeInto(to);
    EXPECT_EQ(titles(to), (std::vector<std::string> { "c", "b", "a" }));
    EXPECT_TRUE(from.empty());
    EXPECT_EQ(from.active(), nullptr);
    EXPECT_EQ(to.active(), b.get());

    // the active tab of the list merged in does not replace the other's
    DockedWindowInfoList mine, theirs;
    auto d = makeInfo("d"), e = makeInfo("e");
    mine.add(d);
    theirs.add(e);
    ASSERT_EQ(mine.active(), d.get());
    ASSERT_EQ(theirs.active(), e.get());
    // Here the two active tabs differ, which the lists above could not show because b was active
    // in both.
    mine.mergeInto(theirs);
    EXPECT_EQ(titles(theirs), (std::vector<std::string> { "e", "d" }));
    EXPECT_EQ(theirs.active(), e.get());
}

TEST(DockedWindowInfoList, SizeAggregation)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<DockSize, DockSize>> windows; // min, max
        DockSize min, max;
    };
    // Minimums combine to the largest per side and maximums to the smallest, with -1 meaning no
    // limit. In the first case the minimum is 20 by 10, from widths 10 and 20 and heights 10 and
    // 5. In the third, a zero on one side takes the whole size out: the 50 of { 0, 50 } does not
    // count either.
    const Case cases[] = {
        { "one maximum among none", { { { 10, 10 }, { 300, -1 } }, { { 20, 5 }, { -1, -1 } } }, { 20, 10 }, { 300, -1 } },
        { "smallest maximum wins", { { { 1, 1 }, { 300, 200 } }, { { 1, 1 }, { 250, 400 } } }, { 1, 1 }, { 250, 200 } },
        { "zero sizes are no limits", { { { 0, 50 }, { 0, 10 } } }, { -1, -1 }, { -1, -1 } },
        { "empty", {}, { -1, -1 }, { -1, -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DockedWindowInfoList list;
        for (const auto& [mn, mx] : c.windows)
            list.add(makeInfo("w", 0, mn, mx));
        EXPECT_EQ(list.minimumSize(), c.min);
        EXPECT_EQ(list.maximumSize(), c.max);
    }
}

TEST(DockedWindowInfoList, BestSizeIsTheLargestKnownOfTheTabsWithATarget)
{
    struct Case
    {
        const char* name;
        std::vector<DockSize> windows;
        DockSize best;
    };
    // Each side is judged alone, so { -1, 40 } and { 60, -1 } give 60 by 40. Unlike in the limits
    // above, a zero counts as a known size here.
    const Case cases[] = {
        { "largest of each side", { { 100, 50 }, { 80, 90 } }, { 100, 90 } },
        { "unknown sides are left out", { { -1, 40 }, { 60, -1 } }, { 60, 40 } },
        { "zero is a size", { { 0, 0 } }, { 0, 0 } },
        { "empty", {}, { -1, -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DockedWindowInfoList list;
        for (const DockSize& size : c.windows)
            list.add(DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(new FakeTarget()), "w", {}, 0, size)));
        // a tab whose window is gone counts for nothing
        list.add(DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(), "gone", {}, 0, { 900, 900 })));
        // The 900 by 900 tab would win on both sides if a tab without a target were counted. In
        // the empty case it is the only tab, and the answer stays -1.
        const DockSize best = list.bestSize();
        EXPECT_EQ(best.width, c.best.width);
        EXPECT_EQ(best.height, c.best.height);
    }
}

TEST(DockedWindowInfo, SetRectChangedTellsWhetherTheWindowMoved)
{
    // The plain pointer is kept only to look at the rectangle. The reference inside the tab record
    // holds the target for as long as the record lives.
    auto* target = new FakeTarget();
    DockedWindowInfo info(DockedWindowTargetRef(target), "w");
    EXPECT_TRUE(info.setRectChanged({ 1, 2, 30, 40 }));
    EXPECT_EQ(target->rect(), (DockRect { 1, 2, 30, 40 }));
    EXPECT_FALSE(info.setRectChanged({ 1, 2, 30, 40 })) << "the same place again";
    // One pixel more in height is enough to count as a change.
    EXPECT_TRUE(info.setRectChanged({ 1, 2, 30, 41 }));
    DockedWindowInfo none;
    EXPECT_FALSE(none.setRectChanged({ 5, 5, 5, 5 })) << "no window";
}

TEST(DockedWindowInfo, ConstraintsOfADraggedWindow)
{
    // The best size of 250 by 120 becomes the size and the autohide length on each axis. The
    // target's own minimum of 80 by 40 differs from all of these, so it would be noticed if it
    // were taken over.
    DockedWindowInfo info(DockedWindowTargetRef(new FakeTarget({ 80, 40 })), "w", {}, 0, { 250, 120 });
    const DockLayout r = info.constraints();
    EXPECT_EQ(r.horz.size, 250);
    EXPECT_EQ(r.horz.autohide, 250);
    EXPECT_EQ(r.horz.best, 250);
    EXPECT_EQ(r.horz.max, 3000);
    EXPECT_EQ(r.vert.size, 120);
    EXPECT_EQ(r.vert.autohide, 120);
    EXPECT_EQ(r.vert.max, 3000);
    // FakeTarget has no window: its minimum is not taken over
    EXPECT_EQ(r.horz.min, 0);

    // no best size (-1): the record keeps its own size and autohide length
    DockedWindowInfo unsized(DockedWindowTargetRef(new FakeTarget({ 80, 40 })), "u", {}, 0, { -1, -1 });
    const DockLayout u = unsized.constraints();
    // Comparing with a new record keeps the test independent of what the default lengths are.
    const DockLayout fresh;
    EXPECT_EQ(u.horz.size, fresh.horz.size);
    EXPECT_EQ(u.horz.autohide, fresh.horz.autohide);
    EXPECT_EQ(u.vert.size, fresh.vert.size);
    EXPECT_EQ(u.vert.autohide, fresh.vert.autohide);
    // The best size is copied even when it is unknown, while size and autohide length are left
    // alone.
    EXPECT_EQ(u.horz.best, -1);
}

TEST(DockedWindowInfoList, LayoutForm)
{
    // Has to live through both writing and reading, because the tabs' targets pass through the
    // hook it installs.
    FakeTargetExchange exchange;
    struct Case
    {
        const char* name;
        int count;
        bool windowsGroup;
    };
    for (const Case& c : { Case { "single tab", 1, false }, Case { "three tabs", 3, true } }) {
        SCOPED_TRACE(c.name);
        DockedWindowInfoList list;
        // Each id equals the tab's index, so the ids read back prove both the order and that each
        // tab got its own target.
        for (int i = 0; i < c.count; ++i)
            list.add(makeInfo(("t" + std::to_string(i)).c_str(), i));
        // Index 1 is neither the last one added, which is active by default, nor the first, which
        // is the fallback when reading. Finding it active again means that the text carried it.
        if (c.count > 1)
            list.setActive(list.infos()[1].get());
        const vork::String text = writeList(list);
        // A single tab is written directly into the outer group. The "windows" group appears only
        // for several tabs.
        EXPECT_EQ(text.Find("<windows>") != wxNOT_FOUND, c.windowsGroup) << text;
        DockedWindowInfoList back;
        readList(back, text);
        // Stops here on a wrong count, because the checks below index into the list.
        ASSERT_EQ(back.infos().size(), std::size_t(c.count));
        EXPECT_EQ(back.active(), back.infos()[c.count > 1 ? 1 : 0].get());
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(static_cast<FakeTarget*>(back.infos()[i]->target.get())->id(), i);
    }
}

TEST(DockedWindowInfoList, ReadingToleratesUnknownParts)
{
    FakeTargetExchange exchange;
    struct Case
    {
        const char* name;
        const char* xml;
        std::vector<std::string> titles;
        const char* active;
        unsigned attributes; // of the first
    };
    // A tab survives only if its target could be made: "Gone", a missing window group and a
    // "target" group all lose their tab. Names in the attribute list are split at the bar and
    // trimmed of blanks, and unknown ones are ignored, so both mixed lists come to 1.
    const Case cases[] = {
        { "attributes with blanks and an unknown name",
            "<dw><info title=\"a\" attributes=\" DockedWindowNonDestructiveClose |Bogus\"><window class=\"fake\"/></info></dw>",
            { "a" }, "a", 1 },
        { "a name right after a bar",
            "<dw><info title=\"a\" attributes=\"Bogus|DockedWindowNonDestructiveClose\"><window class=\"fake\"/></info></dw>",
            { "a" }, "a", 1 },
        { "no active entry activates the first",
            "<dw><windows><info title=\"a\"><window class=\"Fake\"/></info><info title=\"b\"><window class=\"Fake\"/></info></windows></dw>",
            { "a", "b" }, "a", 0 },
        { "windows that are not found are dropped",
            "<dw><windows><info title=\"a\"><window class=\"Gone\"/></info><info title=\"b\" active=\"1\"><window class=\"Fake\"/></info><info title=\"c\"/></windows></dw>",
            { "b" }, "b", 0 },
        { "a target of an unknown kind is dropped", "<dw><info title=\"a\"><target class=\"X\"/></info></dw>", {}, "", 0 },
        { "without windows only the first info counts",
            "<dw><info title=\"a\"><window class=\"Fake\"/></info><info title=\"b\"><window class=\"Fake\"/></info></dw>",
            { "a" }, "a", 0 },
        { "nothing", "<dw/>", {}, "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DockedWindowInfoList list;
        // An entry from before the read shows that reading replaces the list: "old" appears in
        // none of the expected titles, not even when the text holds no tabs.
        list.add(makeInfo("old"));
        readList(list, c.xml);
        EXPECT_EQ(titles(list), c.titles);
        // An empty name stands for no active tab. In those cases the list is empty too, so there
        // is no first entry whose attributes could be checked.
        if (*c.active) {
            ASSERT_NE(list.active(), nullptr);
            EXPECT_EQ(list.active()->title, vork::String(c.active));
            EXPECT_EQ(list.infos()[0]->attributes, c.attributes);
        } else {
            EXPECT_EQ(list.active(), nullptr);
        }
    }
}

TEST(DockedWindowInfo, AttributesAreWrittenByName)
{
    FakeTargetExchange exchange;
    DockedWindowInfoList list;
    auto info = makeInfo("Gauges");
    // The bit without a name is dropped on writing. The text searched for below ends with the
    // closing quote right after the one known name, so anything added for that bit would break the
    // match.
    info->attributes = DockedWindowNonDestructiveClose | 4u; // bit 2 has no name
    info->bestSize = { 250, 120 };
    list.add(info);
    const vork::String text = writeList(list);
    EXPECT_NE(text.Find("attributes=\"DockedWindowNonDestructiveClose\""), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("<best_size width=\"250\" height=\"120\"/>"), wxNOT_FOUND) << text;
}

namespace {

// Addresses that stand in for windows: the tab records only compare them.
char g_windowStandIns[3];

// Each element has its own address, so different indexes give different windows. Valid indexes are
// 0 to 2, and the pointer must not be followed.
wxWindow* standIn(int i)
{
    return reinterpret_cast<wxWindow*>(&g_windowStandIns[i]);
}

// Unlike makeInfo(), the target answers with a window. A search by window needs that, and so does
// taking over the minimum size, which a target without a window does not give.
DockedWindowInfoRef makeWindowInfo(const char* title, wxWindow* window, DockSize min = { 0, 0 })
{
    auto* target = new FakeTarget(min);
    target->windowStandIn = window;
    return DockedWindowInfoRef(new DockedWindowInfo(DockedWindowTargetRef(target), title));
}

} // namespace

TEST(DockedWindowInfoList, ActivatingAWindowActivatesItsTabEvenAHiddenOne)
{
    DockedWindowInfoList list;
    auto a = makeWindowInfo("a", standIn(0)), b = makeWindowInfo("b", standIn(1));
    list.add(a);
    list.add(b);
    // The second tab is active after the adds, so activating the first one's window is a real
    // change.
    ASSERT_EQ(list.active(), b.get());
    EXPECT_TRUE(list.activateWindow(standIn(0)));
    EXPECT_EQ(list.active(), a.get());
    // A window that belongs to no tab is answered with false and leaves the active tab as it was.
    EXPECT_FALSE(list.activateWindow(standIn(2))) << "a window without a tab here";
    EXPECT_EQ(list.active(), a.get());
    // The first tab is active here, so the second is hidden without being current. Activating its
    // window has to undo the hiding and make it current as well.
    list.hide(b.get());
    EXPECT_TRUE(list.activateWindow(standIn(1)));
    EXPECT_EQ(list.active(), b.get());
    EXPECT_FALSE(b->hidden);
}

// A window's minimum size is taken over on each axis where it gives one.
TEST(DockedWindowInfo, ConstraintsTakeTheWindowsMinimumPerAxis)
{
    struct Case
    {
        const char* name;
        DockSize min;
        int horz;
        int vert;
    };
    // An axis given as -1 keeps the record's own minimum of 0, while the other axis is still taken
    // over: { 80, -1 } gives 80 and 0.
    const Case cases[] = {
        { "both", { 80, 40 }, 80, 40 },
        { "width only", { 80, -1 }, 80, 0 },
        { "height only", { -1, 40 }, 0, 40 },
        { "neither", { -1, -1 }, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DockLayout r = makeWindowInfo("w", standIn(0), c.min)->constraints();
        EXPECT_EQ(r.horz.min, c.horz);
        EXPECT_EQ(r.vert.min, c.vert);
    }
}
