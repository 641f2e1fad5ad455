// The page gauge model: brackets and notifications, loading a page, the factory's codes, node events
// of edits made elsewhere, the tree model's indexes, hit tests and the drop of gauges.
#include "trelliq/gauges/gauge_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "gauge_test_helpers.h"
#include "trelliq/gauges/app_log.h"
#include "trelliq/gauges/gauge_factory.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/gauges/gauge_types.h"
#include "trelliq/gauges/page_assigner.h"
#include "trelliq/setup/setup_undo_scope.h"

namespace {

using namespace gaugetest;

// GoogleTest builds a new fixture object for every test, so each test starts with its own
// GaugePage and its own undo history. Nothing a test adds to the page can reach the next one.
class PageModel : public ::testing::Test
{
protected:
    GaugePage p;
};

/// The log rows added while it lives.
struct LogWatch
{
    // The log model is reached through a free function and may already hold rows when a watch
    // starts, so the size at construction is the border: rows from this index on belong to the
    // watch. This holds as long as no rows are taken out of the log meanwhile.
    std::size_t first = static_cast<std::size_t>(appLogModel().size());
    // Reads the log afresh on every call and returns copies. A test can therefore ask the same
    // watch twice and see whether anything was added between the two calls.
    std::vector<AppLogMessage> added() const
    {
        std::vector<AppLogMessage> out;
        for (int r = static_cast<int>(first); r < appLogModel().size(); ++r)
            out.push_back(appLogModel().at(r));
        return out;
    }
};

TEST_F(PageModel, EveryPageHasItsModel)
{
    for (std::uint16_t number : p.setup().screen().numbers())
        EXPECT_NO_THROW(p.setup().screen().page(number)->gaugeModel());
    // a screen made without a maker has pages without gauge models
    Screen bare(p.setup());
    // This screen is built from the setup alone, so the pages that reload makes have nothing to
    // give them a gauge model. The page must exist first, or the checks below would say nothing
    // about the model.
    bare.reload();
    ASSERT_TRUE(bare.page(1));
    EXPECT_FALSE(bare.page(1)->hasGaugeModel());
    // Asking for a model that is absent throws instead of returning null. Code that may meet such
    // a page has to ask hasGaugeModel() first.
    EXPECT_EQ(messageOf<vork::InternalException>([&] { bare.page(1)->gaugeModel(); }), "Gauge model not created yet.");
}

TEST_F(PageModel, ClosingABracketWithNoneOpenThrows)
{
    // The surplus call must be refused before the depth is counted down: the depth is still 0
    // afterwards, not -1, so the next beginUpdate() opens a bracket as usual.
    EXPECT_EQ(messageOf<vork::InternalException>([&] { p.model().endUpdate(); }), "GaugeModel: Invalid update state");
    EXPECT_EQ(p.model().updateDepth(), 0);
    // A structure change may be reported only while a bracket is open, because closing the bracket
    // is what delivers it. At depth 0 it throws with a message of its own.
    EXPECT_EQ(messageOf<vork::InternalException>([&] { p.model().structureChanged(); }),
        "GaugeModel: Invalid update state on structure change notification");
}

TEST_F(PageModel, AChangeInsideAnUndoMacroIsDeliveredOnceAfterIt)
{
    auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
    int heard = 0;
    // The comparison adds 1 for this gauge and 0 for any other, so the counter measures deliveries
    // for this gauge alone.
    p.setup().screen().gaugeChanged.connect(
        static_cast<const vork::GuardedObject*>(nullptr), [&](Gauge* g) { heard += g == gauge.get(); });
    {
        // The undo scope also holds back the page's notifications. Three changes are marked inside
        // it and none is heard; its destructor at the closing brace delivers them as one, taking
        // the counter from 0 to 1.
        SetupUndoScope macro(p.setup(), vork::String("three changes"));
        gauge->notifyChanged();
        gauge->moveBy({ 5, 5 });
        gauge->notifyChanged();
        EXPECT_EQ(heard, 0);
    }
    EXPECT_EQ(heard, 1);
    gauge->notifyChanged(); // outside any bracket: at once
    EXPECT_EQ(heard, 2);
}

TEST_F(PageModel, ValueAndPropertyChangesShareOneEntry)
{
    auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
    // Builds the property list once before the listeners are connected, so this first build is not
    // recorded and the list has content that the later change must replace.
    gauge->rebuildProperties();
    std::vector<std::string> order;
    gauge->properties().contentChanged.connect(
        static_cast<const vork::GuardedObject*>(nullptr), [&] { order.push_back("rebuilt"); });
    p.setup().screen().gaugeChanged.connect(
        static_cast<const vork::GuardedObject*>(nullptr), [&](Gauge*) { order.push_back("changed"); });
    p.model().beginUpdate();
    // Two kinds of change are marked for one gauge within one bracket. They have to be merged into
    // a single entry; two entries would announce the gauge twice and the count of "changed" below
    // would be 2.
    p.model().markGaugeChanged(gauge.get(), GaugeModel::ChangedValues);
    p.model().markGaugeChanged(gauge.get(), GaugeModel::ChangedProperties);
    EXPECT_TRUE(order.empty());
    // Closing the outermost bracket is what triggers the work. Listeners of gaugeChanged may read
    // the properties at once, so the rebuild has to come before the announcement.
    p.model().endUpdate();
    // the list is emptied and built again before the change is announced, once
    ASSERT_GE(order.size(), 2u);
    // The number of "rebuilt" entries is left open, since emptying and refilling the list may each
    // be heard. What is fixed is that a rebuild comes first and the single "changed" comes last.
    EXPECT_EQ(order.front(), "rebuilt");
    EXPECT_EQ(order.back(), "changed");
    EXPECT_EQ(std::count(order.begin(), order.end(), "changed"), 1);
}

TEST_F(PageModel, LoadingAPageSkipsAFailingItemAndGoesOn)
{
    {
        SetupUndoScope macro(p.setup(), vork::String("items"));
        // An index of -1 appends, so the three items stand in the list in the order they are
        // written here: 0 "first", 1 "broken", 2 "last".
        SetupItemPtr first = p.model().gaugeList()->insert(-1);
        first->insertValueT<std::uint16_t>(VID_GAUGE, 21);
        first->insertUtf16(VID_NAME, vork::String("first"));
        SetupItemPtr broken = p.model().gaugeList()->insert(-1);
        broken->insertValueT<std::uint16_t>(VID_GAUGE, 38); // a group without UUID
        broken->insertUtf16(VID_NAME, vork::String("broken"));
        SetupItemPtr last = p.model().gaugeList()->insert(-1);
        last->insertValueT<std::uint16_t>(VID_GAUGE, 99);
        last->insertUtf16(VID_NAME, vork::String("last"));
    }
    // The watch starts after the macro has closed, so whatever the model logged when the items
    // first appeared is left out and only the reload is measured.
    LogWatch log;
    p.model().reload();
    EXPECT_EQ(memberNames(p.root()), (std::vector<std::string> { "first", "last" }));
    const std::vector<AppLogMessage> messages = log.added();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, AppLogMessage::Error);
    // The number in the message is the item's index in the list, counted from 0: the broken item
    // is the second one, hence "Gauge 1".
    EXPECT_EQ(U(messages[0].text), "Failed to load Gauge 1 on page 1 due to error: Invalid Group UUID");
    // removing another gauge does not try the failing item again
    {
        SetupUndoScope macro(p.setup(), vork::String("remove"));
        // List indexes count items, not gauges. The broken item has no gauge but still takes index
        // 1, so "last" is at 2 although it is only the second member of the root.
        p.model().gaugeList()->remove(2);
    }
    EXPECT_EQ(memberNames(p.root()), (std::vector<std::string> { "first" }));
    // The same watch is asked again, so the 1 is the row of the reload. A second attempt at the
    // broken item during the removal would make it 2.
    EXPECT_EQ(log.added().size(), 1u) << "no second error";
}

// A reload is one reset, done once the page's items are loaded again; a page without gauges
// resets too and stays empty.
TEST_F(PageModel, AReloadIsOneResetDoneWithThePageLoadedAgain)
{
    // Deriving from GuardedObject lets the listener serve as the receiver of the connections
    // below.
    struct Listener : vork::GuardedObject
    {
        int about = 0;
        int done = 0;
        std::vector<std::string> namesAtDone;
    } heard;
    const auto listed = [this] {
        std::vector<const Gauge*> out;
        for (const std::shared_ptr<Gauge>& g : p.root().members())
            out.push_back(g.get());
        return out;
    };
    p.model().modelAboutToBeReset.connect(&heard, [&] { ++heard.about; });
    // The names are taken inside the handler, so they show the tree at the moment of the signal.
    // Reading them after reload() returned would also pass if the reset were announced too early,
    // with the page still empty.
    p.model().modelReset.connect(&heard, [&] {
        ++heard.done;
        heard.namesAtDone = memberNames(p.root());
    });
    {
        SetupUndoScope macro(p.setup(), vork::String("items"));
        for (const char* name : { "first", "second" }) {
            SetupItemPtr item = p.model().gaugeList()->insert(-1);
            item->insertValueT<std::uint16_t>(VID_GAUGE, 21);
            item->insertUtf16(VID_NAME, vork::String(name));
        }
    }
    const std::vector<std::string> names { "first", "second" };
    ASSERT_EQ(memberNames(p.root()), names);

    // Assigning a fresh Listener sets the counters to 0 and empties the names, dropping what
    // building the page caused. The connected lambdas refer to the same variable and go on
    // counting in it.
    heard = Listener();
    p.model().reload();
    EXPECT_EQ(heard.about, 1);
    EXPECT_EQ(heard.done, 1);
    EXPECT_EQ(heard.namesAtDone, names);
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_EQ(p.model().updateDepth(), 0);

    {
        SetupUndoScope macro(p.setup(), vork::String("remove"));
        // Removed from the back to the front: after removing index 0 first, the other item would
        // have moved from 1 to 0 and index 1 would no longer exist.
        p.model().gaugeList()->remove(1);
        p.model().gaugeList()->remove(0);
    }
    ASSERT_TRUE(p.root().members().empty());
    heard = Listener();
    p.model().reload();
    EXPECT_EQ(heard.about, 1);
    EXPECT_EQ(heard.done, 1);
    EXPECT_TRUE(heard.namesAtDone.empty());
    EXPECT_TRUE(p.root().members().empty());
}

TEST_F(PageModel, CodesWithoutAClassLoadAsUnknownGauges)
{
    struct Case
    {
        std::uint16_t code;
        bool gauge;
    };
    // Codes 10 and 16 are the exceptions that yield no gauge at all; the other five load as
    // unknown gauges. A stored code of 0 is among those five, which differs from an item that has
    // no code, tested further down.
    for (const Case& c : { Case { 0, true }, Case { 17, true }, Case { 24, true }, Case { 40, true },
             Case { 21, true }, Case { 10, false }, Case { 16, false } }) {
        SCOPED_TRACE(c.code);
        SetupItemPtr item = p.looseItem(c.code, "x");
        EXPECT_FALSE(Gauge::create(p.model(), item, c.code));
        std::shared_ptr<Gauge> gauge = Gauge::createFromItem(p.model(), item);
        ASSERT_EQ(static_cast<bool>(gauge), c.gauge);
        if (!gauge)
            continue;
        ASSERT_TRUE(dynamic_cast<UnknownGauge*>(gauge.get()));
        // The unknown gauge reports the code of its item, not one of its own, so different unknown
        // types can still be told apart.
        EXPECT_EQ(gauge->typeCode(), c.code);
        EXPECT_EQ(U(gauge->classKey()), "gaugeClass/Unknown");
        EXPECT_EQ(U(gauge->icon(vork::String(".16x16"))), "gauge-unknown.16x16.png");
        EXPECT_TRUE(gauge->nameEditable);
    }
    // an item without VID_GAUGE gives none, nor does an item that was removed, nor no item
    SetupItemPtr gone = p.looseItem(17, "gone");
    // Stays open to the end of the test, since both the insertion and the removal below change the
    // setup.
    SetupUndoScope macro(p.setup(), vork::String("bare"));
    EXPECT_FALSE(Gauge::createFromItem(p.model(), p.model().gaugeList()->insert(-1)));
    // The shared pointer keeps the removed item's object alive, so it is not null but no longer
    // valid. createFromItem() has to check for both.
    gone->remove();
    ASSERT_FALSE(gone->isValid());
    EXPECT_FALSE(Gauge::createFromItem(p.model(), gone));
    EXPECT_FALSE(Gauge::createFromItem(p.model(), nullptr));
}

TEST_F(PageModel, AddingATypeWithoutAClassLeavesNoItemAndTheScreenStillClears)
{
    p.add<TestGauge>({ 10, 10, 20, 20 });
    const int items = p.model().gaugeList()->size();
    for (std::uint16_t code : { std::uint16_t(10), std::uint16_t(16), std::uint16_t(999) }) {
        SCOPED_TRACE(code);
        // The item count is compared after every refused code, because an item left behind without
        // a gauge would be stored with the page while nothing on the screen shows it.
        EXPECT_FALSE(p.model().addGauge(code, { 0, 0, 30, 30 }));
        EXPECT_EQ(p.model().gaugeList()->size(), items);
    }
    SetupUndoScope macro(p.setup(), vork::String("clear"));
    EXPECT_NO_THROW(p.model().clear());
    EXPECT_EQ(p.model().gaugeList()->size(), 0);
}

TEST_F(PageModel, TheCodeTable)
{
    const std::uint16_t codes[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 20, 23, 25, 28, 31, 35, 38, 39 };
    // Has to be an assertion that ends the test: the loop below uses the same index for both lists
    // and would read past the end of a shorter table.
    ASSERT_EQ(gaugeTypeTable().size(), std::size(codes));
    for (std::size_t i = 0; i < std::size(codes); ++i)
        EXPECT_EQ(gaugeTypeTable()[i].code, codes[i]);
    EXPECT_STREQ(findGaugeType(39)->className, "BitGauge");
    EXPECT_STREQ(findGaugeType(1)->className, "VTBarGauge");
    EXPECT_FALSE(findGaugeType(10));
    // each class makes a gauge of its own code
    for (const GaugeTypeEntry& entry : gaugeTypeTable()) {
        // Entries without a maker cannot be created here. Code 38 is tested separately below,
        // because a group reports 0 as its type code and would fail the comparison in this loop.
        if (!entry.make || entry.code == 38)
            continue;
        SCOPED_TRACE(entry.code);
        std::shared_ptr<Gauge> made = Gauge::create(p.model(), p.looseItem(entry.code, "t"), entry.code);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->typeCode(), entry.code);
    }
    std::shared_ptr<Gauge> group = Gauge::create(p.model(), p.looseItem(38, "g"), 38);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->asGroup());
    EXPECT_EQ(group->typeCode(), 0);
}

TEST_F(PageModel, UnknownGaugeKeepsItsItemAndRefusesToBeAdded)
{
    SetupItemPtr item = p.addItem(21, "logger");
    {
        SetupUndoScope macro(p.setup(), vork::String("values"));
        // Values that the unknown gauge has no use for are stored too, so that the test can show
        // they survive loading, moving and renaming.
        item->insertValueT<std::uint32_t>(VID_LINE_RGB, 0x123456);
        item->insertValueT<std::uint16_t>(VID_POSX, 12);
        // The 0 is written on purpose: the move below stores a vertical position, and if the item
        // did not have one yet, the list of value ids would grow and no longer match.
        item->insertValueT<std::uint16_t>(VID_POSY, 0);
    }
    auto gauge = std::dynamic_pointer_cast<UnknownGauge>(p.model().gaugeForItem(item.get()));
    ASSERT_TRUE(gauge); // made by the model when the item appeared
    std::vector<std::uint16_t> vids;
    item->getVids(vids);
    // loading the page again leaves every value of the item as it was
    std::vector<std::uint64_t> hashes;
    for (std::uint16_t vid : vids)
        hashes.push_back(item->getValueHash(vid));
    // Loading must only read. A reload that wrote anything back through the undo history would
    // raise this count, even if the values came out the same.
    const int steps = p.history().commandCount();
    p.model().reload();
    // The item outlives the reload while the gauges are made again, so the gauge is looked up anew
    // by its item instead of using the old pointer.
    gauge = std::dynamic_pointer_cast<UnknownGauge>(p.model().gaugeForItem(item.get()));
    ASSERT_TRUE(gauge);
    std::vector<std::uint16_t> reloaded;
    item->getVids(reloaded);
    // Compared without sorting, so the reload must leave the order of the value ids alone as well.
    EXPECT_EQ(reloaded, vids);
    for (std::size_t i = 0; i < vids.size(); ++i)
        EXPECT_EQ(item->getValueHash(vids[i]), hashes[i]) << vids[i];
    EXPECT_EQ(p.history().commandCount(), steps);
    // The stored horizontal position goes from 12 to 12 + 3 = 15, which is checked below.
    gauge->moveBy({ 3, 4 });
    {
        SetupUndoScope macro(p.setup(), vork::String("rename"));
        gauge->setName(vork::String("renamed"));
    }
    std::vector<std::uint16_t> after;
    item->getVids(after);
    // Storing a value again may move its id within the list, so both lists are sorted and only the
    // set of ids is compared.
    std::sort(vids.begin(), vids.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, vids); // nothing added but position and name, which were there
    EXPECT_EQ(item->getValueT<std::uint16_t>(VID_GAUGE, 0), 21);
    EXPECT_EQ(item->getValueT<std::uint32_t>(VID_LINE_RGB, 0), 0x123456u);
    EXPECT_EQ(item->getValueT<std::uint16_t>(VID_POSX, 0), 15);
    // An unknown gauge can stand for an item that exists but cannot create a new one. createAt()
    // throws inside the undo scope, so unwinding the stack closes the macro before the message is
    // compared.
    EXPECT_EQ(messageOf<std::domain_error>([&] {
        SetupUndoScope macro(p.setup(), vork::String("add"));
        auto fresh = std::make_shared<UnknownGauge>(p.model(), p.model().gaugeList()->insert(-1), 21);
        fresh->createAt({ 0, 0, 5, 5 });
    }),
        "Should not be able to add an UnknownGauge");
}

TEST_F(PageModel, EditsMadeElsewhereReachTheTree)
{
    SetupItemPtr item = p.addItem(21, "A");
    EXPECT_EQ(memberNames(p.root()), (std::vector<std::string> { "A" }));
    // Undo changes the item list directly, without a call to the gauge model. The model learns of
    // it through node events, and has to drop the gauge on undo and make one again on redo.
    p.history().undo();
    EXPECT_TRUE(p.root().members().empty());
    p.history().redo();
    EXPECT_EQ(memberNames(p.root()), (std::vector<std::string> { "A" }));
}

// Node events renumber the depth order only when the order changed: a removal made elsewhere
// leaves the numbers of the gauges that stay as they were.
TEST_F(PageModel, ARemovalMadeElsewhereKeepsTheDepthNumbersOfTheOthers)
{
    for (const char* name : { "A", "B", "C" })
        p.addItem(21, name);
    // Numbers the members from 0 without gaps, which gives the removal below a known starting
    // point.
    p.model().reload();
    ASSERT_EQ(memberNames(p.root()), (std::vector<std::string> { "A", "B", "C" }));
    const auto depths = [this] {
        std::vector<int> out;
        for (const std::shared_ptr<Gauge>& g : p.root().members())
            out.push_back(g->depthOrder());
        return out;
    };
    ASSERT_EQ(depths(), (std::vector<int> { 0, 1, 2 }));
    {
        SetupUndoScope macro(p.setup(), vork::String("remove"));
        p.model().gaugeList()->remove(1);
    }
    ASSERT_EQ(memberNames(p.root()), (std::vector<std::string> { "A", "C" }));
    // A keeps 0 and C keeps 2. The gap left by B does no harm, as the numbers still rise in the
    // order of the members; closing it would change C for no reason.
    EXPECT_EQ(depths(), (std::vector<int> { 0, 2 }));
}

TEST_F(PageModel, StoredGroupsCollectTheirMembersOnReload)
{
    auto a = p.add<TestGauge>({ 10, 10, 10, 10 });
    auto b = p.add<TestGauge>({ 30, 10, 10, 10 });
    auto group = p.group({ a, b });
    // Throws away the gauges in memory and builds the tree from the items alone, so the group
    // finds its two members again only through what was stored.
    p.model().reload();
    ASSERT_EQ(p.root().childCount(), 1);
    Gauge* loaded = p.root().child(0);
    ASSERT_TRUE(loaded->asGroup());
    EXPECT_EQ(loaded->childCount(), 2);
    // the members' items carry code 200, which has no class: unknown gauges inside the group
    EXPECT_TRUE(dynamic_cast<UnknownGauge*>(loaded->child(0)));
    // The group's rectangle encloses its members: they span x from 10 to 20 and from 30 to 40, so
    // it starts at 10 and is 30 wide; both have the same y and height.
    EXPECT_EQ(loaded->rect(), (GaugeRect { 10, 10, 30, 10 }));
}

TEST_F(PageModel, AGroupThatNamesItselfStaysAtTheTop)
{
    auto group = p.group({});
    {
        SetupUndoScope macro(p.setup(), vork::String("self"));
        // Reference 95 is the one by which a member's item points to its group, as the drop test
        // shows. Here the group's item points to itself.
        group->item()->firstChildOrAppend(TID_XREF)->createReference(95, VID_UUID_STR, group->item().get());
    }
    p.model().reload();
    ASSERT_EQ(p.root().childCount(), 1);
    // Taking the reference at its word would make the group its own child and cut it off from the
    // root. It is kept as a top gauge without children instead.
    EXPECT_EQ(p.root().child(0)->childCount(), 0);
}

TEST_F(PageModel, AMemberOfAnUnknownGroupIsShownAtTheTop)
{
    auto a = p.add<TestGauge>({ 10, 10, 10, 10 });
    auto group = p.group({ a });
    {
        SetupUndoScope macro(p.setup(), vork::String("uuid"));
        // The group gets another UUID while the member's reference still carries the old one, so
        // on reload no group answers to it.
        group->item()->insertUtf8(VID_UUID_STR, "00000000000000000000000000000001");
    }
    p.model().reload();
    // The member is not lost with its group: it stands at the top beside the group, which is now
    // empty.
    EXPECT_EQ(p.root().childCount(), 2);
}

TEST_F(PageModel, TreeIndexes)
{
    auto a = p.add<TestGauge>({ 10, 10, 10, 10 });
    auto b = p.add<TestGauge>({ 30, 10, 10, 10 });
    auto c = p.add<TestGauge>({ 50, 10, 10, 10 });
    // Grouping takes b and c out of the top level, leaving two top rows, a and the group, with b
    // and c as rows 0 and 1 inside the group.
    auto group = p.group({ b, c });
    GaugeModel& m = p.model();
    const vork::ModelIndex top;
    EXPECT_EQ(m.rowCount(top), 2);
    EXPECT_FALSE(m.gaugeAt(top));
    EXPECT_TRUE(m.canHaveChildren(top));
    const vork::ModelIndex ia = m.index(0, 0, top);
    EXPECT_EQ(m.gaugeAt(ia).get(), a.get());
    EXPECT_EQ(m.indexOf(a.get()), ia);
    EXPECT_FALSE(m.parent(ia).isValid());
    const vork::ModelIndex ig = m.indexOf(group.get());
    EXPECT_EQ(m.rowCount(ig), 2);
    EXPECT_TRUE(m.canHaveChildren(ig));
    EXPECT_FALSE(m.canHaveChildren(ia));
    const vork::ModelIndex ic = m.index(1, 0, ig);
    EXPECT_EQ(m.gaugeAt(ic).get(), c.get());
    EXPECT_EQ(m.parent(ic), ig);
    EXPECT_EQ(m.nextSibling(b.get()).get(), c.get());
    // c is the last member of its group, so it has no next sibling: the search stays within the
    // parent and does not go on at the level above.
    EXPECT_FALSE(m.nextSibling(c.get()));
    EXPECT_FALSE(m.previousSibling(b.get()));
    // The root is represented by the invalid index, the same one used as "top" above, so asking
    // for its index must not yield a row.
    EXPECT_FALSE(m.indexOf(&p.root()).isValid());
    // no gauge: no index, no parent, no siblings
    EXPECT_FALSE(m.indexOf(nullptr).isValid());
    EXPECT_FALSE(m.parentIndexOf(nullptr).isValid());
    EXPECT_FALSE(m.previousSibling(nullptr));
    EXPECT_FALSE(m.nextSibling(nullptr));
    // the name is the shown text and the tool tip, and no other text
    for (const auto& [role, shown] : { std::pair { vork::RoleDisplay, true }, std::pair { vork::RoleAltText, true },
             std::pair { vork::RoleDescription, false }, std::pair { vork::RoleSortKey, false } }) {
        SCOPED_TRACE(role);
        EXPECT_EQ(U(m.text(ic, role)), shown ? U(c->name()) : "");
    }
    EXPECT_EQ(m.columnCount(), 1);
    EXPECT_EQ(U(m.columnTitle(0)), "Gauge Structure");
    EXPECT_EQ(m.flags(ic), 7u);
    // nodes of the same group compare equal, foreign nodes are refused
    const vork::ModelIndex again = m.index(1, 0, ig);
    EXPECT_EQ(again, ic);
    // Indexes are compared through their private nodes, and a gauge node has to cast the other one
    // to its own kind. A plain ModelPrivate fails that cast, which throws rather than counting as
    // unequal.
    EXPECT_EQ(messageOf<vork::Exception>([&] { (void)(ic == vork::ModelIndex(1, 0, new vork::ModelPrivate)); }),
        "GaugeModelPrivate: Invalid cast");
}

// Two nodes are the same address when they guard the same gauge, whichever object each is; nodes
// of different gauges are not, and a node whose gauge went is the same as another such node only.
TEST_F(PageModel, NodesOfTheSameGaugeAreTheSameAddress)
{
    auto a = p.add<TestGauge>({ 0, 0, 10, 10 });
    auto b = p.add<TestGauge>({ 20, 0, 10, 10 });
    auto gone = p.add<TestGauge>({ 40, 0, 10, 10 });
    // Makes a new node on each call but keeps row and column at 0, so the guarded gauge is the
    // only thing by which two of these indexes can differ.
    const auto at = [](Gauge* g) { return vork::ModelIndex(0, 0, new GaugeModelPrivate(g)); };
    const vork::ModelIndex a1 = at(a.get());
    const vork::ModelIndex a2 = at(a.get());
    const vork::ModelIndex b1 = at(b.get());
    // Both nodes have to be made while the gauge is still alive. They lose it later, and that is
    // the state under test.
    const vork::ModelIndex dead1 = at(gone.get());
    const vork::ModelIndex dead2 = at(gone.get());
    const vork::ModelIndex none = at(nullptr);
    {
        SetupUndoScope macro(p.setup(), vork::String("remove"));
        p.model().deleteGauge(*gone);
    }
    // Deleting takes the gauge off the page, but this pointer still holds the object. Only when it
    // is released can the nodes see their gauge as gone.
    gone.reset();
    struct Case
    {
        const char* name;
        // The cases refer to the indexes above instead of copying them, so "one node" really
        // compares an index with itself.
        const vork::ModelIndex& left;
        const vork::ModelIndex& right;
        bool same;
    };
    const Case cases[] = {
        { "one node", a1, a1, true },
        { "two nodes of one gauge", a1, a2, true },
        { "the other way round", a2, a1, true },
        { "two gauges", a1, b1, false },
        { "two gauges the other way", b1, a2, false },
        { "a live and a dead gauge", a1, dead1, false },
        { "two nodes of a dead gauge", dead1, dead2, true },
        { "a dead gauge and none", dead1, none, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left == c.right, c.same);
    }
}

TEST_F(PageModel, HitTestFindsTheTopmost)
{
    auto below = p.add<TestGauge>({ 10, 10, 30, 30 });
    auto above = p.add<TestGauge>({ 20, 20, 30, 30 });
    // The rectangles cover 10 to 40 and 20 to 50 in both directions. The point at 25 lies in both
    // and goes to the gauge added later; the point at 12 lies only in the lower one.
    EXPECT_EQ(p.model().hitTest({ 25, 25 }, vork::ModelIndex()).get(), above.get());
    EXPECT_EQ(p.model().hitTest({ 12, 12 }, vork::ModelIndex()).get(), below.get());
    EXPECT_FALSE(p.model().hitTest({ 100, 100 }, vork::ModelIndex()));
}

TEST_F(PageModel, ClearEmptiesThePageAndUndoBringsEverythingBack)
{
    auto gauge = p.add<TestGauge>({ 10, 10, 30, 30 });
    gauge->setName(vork::String("drawn"));
    p.addItem(10, "hidden ten"); // no gauge stands for these two
    p.addItem(16, "hidden sixteen");
    // Three items but one gauge: the page holds more than its tree shows. Clearing by walking the
    // gauges would leave the two hidden items behind.
    ASSERT_EQ(p.model().gaugeList()->size(), 3);
    ASSERT_EQ(p.root().childCount(), 1);
    {
        SetupUndoScope macro(p.setup(), vork::String("clear"));
        EXPECT_NO_THROW(p.model().clear());
    }
    EXPECT_TRUE(p.model().isEmpty());
    EXPECT_EQ(p.model().gaugeList()->size(), 0);
    // The whole clearing was one macro, so a single undo step has to restore all three items,
    // including the two without a gauge.
    p.history().undo();
    ASSERT_EQ(p.model().gaugeList()->size(), 3);
    std::vector<std::uint16_t> codes;
    for (int i = 0; i < p.model().gaugeList()->size(); ++i)
        codes.push_back(p.model().gaugeList()->item(i)->getValueT<std::uint16_t>(VID_GAUGE, 0));
    // Sorted because this check is about which items came back. The 200 is the code of the test
    // gauge.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::uint16_t> { 10, 16, 200 }));
    EXPECT_EQ(memberNames(p.root()), (std::vector<std::string> { "drawn" }));
}

TEST_F(PageModel, GroupWithNullUuidIsLogged)
{
    SetupItemPtr item = p.looseItem(38, "null");
    LogWatch log;
    auto group = std::make_shared<GaugeGroup>(p.model(), item);
    // Registered by hand on a loose item, so the row in the log comes from the registration
    // itself. A null UUID is a warning here and does not throw.
    p.model().registerGroup(group);
    ASSERT_EQ(log.added().size(), 1u);
    EXPECT_EQ(U(log.added()[0].text), "Group with null UUID detected on page 1");
    EXPECT_EQ(log.added()[0].type, AppLogMessage::Warning);
}

/// What a view of the model knows: the tree as read at the model's last announcement (a reset,
/// rows in or out), and whether every reset was announced before it came.
class TreeMirror : public vork::GuardedObject
{
public:
    explicit TreeMirror(GaugeModel& model)
        : model_(model)
    {
        model.modelAboutToBeReset.connect(this, [this] { ++aboutToReset_; });
        // The two counters tell whether a reset was announced. An announced first reset arrives
        // with 1 announcement against 0 resets and passes; if another then comes without notice,
        // it finds 1 against 1 and is counted.
        model.modelReset.connect(this, [this] {
            if (aboutToReset_ == resets_)
                ++unannounced;
            ++resets_;
            seen = read();
        });
        // The tree is read again only on a reset or when rows come or go. A change the model makes
        // without any of these signals leaves "seen" out of date, and that is how the test detects
        // it.
        model.rowsInserted.connect(this, [this](const vork::ModelIndex&, int, int) { seen = read(); });
        model.rowsRemoved.connect(this, [this](const vork::ModelIndex&, int, int) { seen = read(); });
        // The first reading gives a valid picture of the tree even if no signal ever arrives.
        seen = read();
    }

    /// The tree as the model answers now: each row's text, a member indented under its group.
    std::vector<std::string> read() const
    {
        std::vector<std::string> out;
        // A std::function held by reference, because the lambda has to call itself for the rows of
        // a group.
        std::function<void(const vork::ModelIndex&, const std::string&)> walk = [&](const vork::ModelIndex& parent,
                                                                                     const std::string& indent) {
            for (int row = 0; row < model_.rowCount(parent); ++row) {
                const vork::ModelIndex at = model_.index(row, 0, parent);
                out.push_back(indent + U(model_.text(at, vork::RoleDisplay)));
                // The indentation makes the nesting part of the text. A gauge that leaves a group
                // without changing its place in the sequence goes from "  A" to "A", so the lists
                // still differ.
                walk(at, indent + "  ");
            }
        };
        walk(vork::ModelIndex(), "");
        return out;
    }

    std::vector<std::string> seen;
    int unannounced = 0;

private:
    GaugeModel& model_;
    int aboutToReset_ = 0;
    int resets_ = 0;
};

// Every way a gauge joins, leaves or moves within the page reaches a view of the tree at once: the
// tree it last read is the tree there is, and no reset comes unannounced.
TEST_F(PageModel, EveryChangeOfTheTreeIsAnnouncedToItsViews)
{
    GaugeModel& m = p.model();
    auto a = p.add<TestGauge>({ 10, 10, 10, 10 });
    auto b = p.add<TestGauge>({ 30, 10, 10, 10 });
    auto c = p.add<TestGauge>({ 50, 10, 10, 10 });
    SetupItemPtr source = p.looseItem(21, "Pasted");
    // Filled by one of the steps and used by later ones, so it has to live outside the table.
    std::shared_ptr<GaugeGroup> group;
    TreeMirror view(m);
    // Looks up the indexes at the moment of the call, since the earlier steps have moved rows
    // about.
    const auto selectionOf = [&](std::initializer_list<Gauge*> gauges) {
        vork::ModelSelection s;
        for (Gauge* g : gauges)
            s.select(m.indexOf(g));
        return s;
    };
    const auto undo = [&] { p.history().undo(); };
    const auto redo = [&] { p.history().redo(); };
    // The steps form one story and run in this order: each starts from the page its predecessor
    // left, and "undo" takes back whatever step came just before. Inserting or moving an entry
    // changes what the following ones act on.
    const struct
    {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        { "an item pasted inside an undo step", [&] {
             SetupUndoScope macro(p.setup(), vork::String("Paste"));
             // A failed ASSERT inside a step returns from this lambda only; the loop goes on with
             // the checks and the next step.
             ASSERT_TRUE(m.pasteItem(source->storeItem()));
         } },
        { "the paste undone", undo },
        { "the paste redone", redo },
        { "an item pasted alone", [&] { ASSERT_TRUE(m.pasteItem(source->storeItem())); } },
        { "an item added elsewhere", [&] { p.addItem(21, "Elsewhere"); } },
        { "its adding undone", undo },
        { "a gauge added", [&] { ASSERT_TRUE(p.add<TestGauge>({ 70, 10, 10, 10 })); } },
        { "a gauge deleted", [&] { m.deleteGaugeAndStore(*c); } },
        { "the delete undone", undo },
        { "the delete redone", redo },
        { "gauges grouped", [&] { ASSERT_TRUE(group = m.group({ a, b })); } },
        { "the grouping undone", undo },
        { "the grouping redone", redo },
        { "the group taken again", [&] {
             // After the undo and redo the page may hold a different group object than the one
             // group() returned, so the pointer is taken again from the tree. The check on
             // asGroup() comes first because the static cast on the next line does no checking.
             ASSERT_EQ(m.root().child(0)->asGroup() != nullptr, true);
             group = std::static_pointer_cast<GaugeGroup>(m.root().child(0)->shared_from_this());
         } },
        { "a member dropped out of the group", [&] {
             ASSERT_GT(group->childCount(), 0);
             Gauge* member = group->child(0);
             // The target is the group itself, a top-level row, so dropping before it takes the
             // member out of the group and not to another place within it.
             ASSERT_TRUE(m.dropGauges(GaugeModel::DropBefore, m.indexOf(group.get()), selectionOf({ member }), nullptr));
         } },
        { "the drop undone", undo },
        { "a member raised", [&] { m.raiseSelectionToTop(selectionOf({ group->child(group->childCount() - 1) })); } },
        { "the raising undone", undo },
        { "gauges moved to the group", [&] {
             std::vector<std::shared_ptr<Gauge>> top;
             // Starts at 1 because child 0 is the group the gauges go into. They are gathered
             // first, as moving them while walking the root's children would shift the positions
             // being read.
             for (int i = 1; i < m.root().childCount(); ++i)
                 top.push_back(m.root().child(i)->shared_from_this());
             m.moveGaugesToGroup(top, *group);
         } },
        { "the move undone", undo },
        { "the group ungrouped", [&] { m.ungroup(*group); } },
        { "the ungrouping undone", undo },
        { "the ungrouping redone", redo },
        { "the page loaded again", [&] { m.reload(); } },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        view.unannounced = 0;
        s.step();
        // The picture from the last signal is compared with a fresh reading. If they differ, the
        // step changed the tree without telling its views.
        EXPECT_EQ(view.seen, view.read()) << "the view still shows the tree of before";
        EXPECT_EQ(view.unannounced, 0) << "a reset came unannounced";
        // Each step must close every bracket it opened; one left open would hold back the
        // notifications of all later steps.
        EXPECT_EQ(m.updateDepth(), 0);
    }
}

TEST_F(PageModel, DropMovesGaugesIntoAfterAndBefore)
{
    auto a = p.add<TestGauge>({ 10, 10, 10, 10 });
    auto b = p.add<TestGauge>({ 30, 10, 10, 10 });
    auto c = p.add<TestGauge>({ 50, 10, 10, 10 });
    auto group = p.group({ b });
    GaugeModel& m = p.model();
    vork::ModelSelection moved;
    moved.select(m.indexOf(a.get()));
    vork::ModelSelection result;
    // into the group, after its last member
    EXPECT_TRUE(m.dropGauges(GaugeModel::DropAfter, m.indexOf(b.get()), moved, &result));
    EXPECT_EQ(a->parentGroup(), group.get());
    EXPECT_EQ(group->members().back(), a);
    // The new membership is stored as well: the item of the moved gauge now points to the group's
    // item, which is what a reload goes by.
    EXPECT_EQ(a->item()->xrefTarget(95), group->item());
    EXPECT_EQ(result.size(), 1);
    // a group cannot go into one of its members
    vork::ModelSelection groupOnly;
    groupOnly.select(m.indexOf(group.get()));
    // Behind b would place the group inside itself. The drop is refused by returning false, and
    // the parent checked below shows that nothing was moved.
    EXPECT_FALSE(m.dropGauges(GaugeModel::DropAfter, m.indexOf(b.get()), groupOnly, nullptr));
    EXPECT_FALSE(m.dropGauges(GaugeModel::DropInto, m.indexOf(b.get()), groupOnly, nullptr)); // no group
    EXPECT_EQ(group->parentGroup(), &p.root());
    // before c, at the top level
    vork::ModelSelection again;
    // A new selection is built because the first drop gave this gauge another parent and row.
    again.select(m.indexOf(a.get()));
    EXPECT_TRUE(m.dropGauges(GaugeModel::DropBefore, m.indexOf(c.get()), again, nullptr));
    EXPECT_EQ(a->parentGroup(), &p.root());
    // At the top level the stored reference to the group must be gone, or a reload would put the
    // gauge back into it.
    EXPECT_FALSE(a->item()->xrefTarget(95));
    std::vector<Gauge*> top;
    for (const auto& g : p.root().members())
        top.push_back(g.get());
    EXPECT_EQ(top, (std::vector<Gauge*> { a.get(), c.get(), group.get() }));
    // Four items for a, b, c and the group: moving gauges rearranges the stored items without
    // losing or doubling one.
    EXPECT_EQ(p.storedOrder().size(), 4u);
}

TEST(PageAssignment, EveryGaugeThroughItsGroupsIsBoundToItsChannelAgain)
{
    GaugePage from;
    GaugePage to;
    // Two separate setups each have a channel with the same name. After the import the gauges have
    // to hold the channel of their new setup, and only the address tells the two apart.
    SetupChannel& there = from.output("Speed");
    SetupChannel& here = to.output("Speed");
    std::vector<std::shared_ptr<Gauge>> gauges;
    for (const char* name : { "Top", "Inner" }) {
        // This code has a class of its own, so the gauge is a real text gauge with an input, not
        // an unknown one.
        SetupItemPtr item = from.addItem(gauge_code::textInput, name);
        gauges.push_back(from.root().findByItem(item.get()));
        ASSERT_NE(gauges.back(), nullptr);
        SetupUndoScope macro(from.setup(), vork::String("input"));
        gauges.back()->setInput(vork::GuardedPtr<Channel>(&there));
    }
    // Puts the second gauge one level down, so that an assignment that looked at the top level
    // only would miss it.
    from.group({ gauges[1] });
    from.setup().flushNodeEvents();

    // Created before the import, so what it has seen at first is the target page as it was and it
    // depends on the model's signals for the rest.
    TreeMirror view(to.model());
    LibraryPageAssigner(from.page(), to.page()).run();
    // The import's pending node events are delivered before the view is compared with the tree.
    to.setup().flushNodeEvents();
    // the tree's views know the imported screen's gauges
    EXPECT_EQ(view.seen, view.read());
    EXPECT_EQ(view.unannounced, 0);
    std::vector<Gauge*> seen;
    std::function<void(Gauge&)> walk = [&](Gauge& group) {
        for (int i = 0; i < group.childCount(); ++i)
            if (Gauge* g = group.child(i)) {
                // Groups are left out of the list but still walked into, so the count below is
                // that of the gauges proper at any depth.
                if (!g->asGroup())
                    seen.push_back(g);
                walk(*g);
            }
    };
    walk(to.root());
    ASSERT_EQ(seen.size(), 2u) << "the top gauge and the group's member";
    for (Gauge* g : seen) {
        SCOPED_TRACE(vork::toUtf8(g->name()));
        // Compares addresses, not names: a gauge still bound to the source setup's channel would
        // have the same name and fail here.
        EXPECT_EQ(g->resolveInput().get(), &here);
        auto* text = dynamic_cast<TextBaseGauge*>(g);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(vork::toUtf8(text->text()), "Speed") << "the shown text follows the channel";
    }
}

} // namespace
