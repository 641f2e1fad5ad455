// The setup item tree: structure edits, finders, the item adaptor, change brackets, and a random
// run of edits, undos and redos after which the tree still mirrors the store.
#include "trelliq/document/internal/setup_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "trelliq/setup/tests/document_helpers.h"
#include "trelliq/setup/tests/setup_fixtures.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/calbrin_undo_proxy.h"
#include "vork/base/format.h"

namespace {

using setuptest::addNamed;
using setuptest::Document;
using setuptest::names;
using setuptest::NodeRecorder;
using setuptest::treeMismatch;
using setuptest::UpdateRecorder;

using Names = std::vector<std::string>;

using Tree = setuptest::BoxOfThreeGauges;

// Index 0 puts an item in front and -1 puts it at the end. With three gauges there already, the
// two new ones land at 0 and 4.
TEST_F(Tree, InsertPlacesNewItems)
{
    EXPECT_EQ(names(*gauges), (Names { "A", "B", "C" }));
    {
        // The inserts and the name writes share this scope, so they form one step and the single
        // undo further down takes back both items. The scope has to close before that undo.
        SetupUndoScope scope(setup(), vork::String("insert"));
        SetupItemPtr first = gauges->insert(0);
        first->insertUtf16(VID_NAME, vork::String("N"));
        SetupItemPtr last = gauges->insert(-1);
        last->insertUtf16(VID_NAME, vork::String("Z"));
        EXPECT_EQ(first->index(), 0);
        EXPECT_EQ(last->index(), 4);
    }
    EXPECT_EQ(names(*gauges), (Names { "N", "A", "B", "C", "Z" }));
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
    // For lookup, -1 is out of range and gives a null pointer, unlike insert(), where it means the
    // end. The size itself is one past the last index and gives null as well.
    EXPECT_FALSE(gauges->item(-1));
    EXPECT_FALSE(gauges->item(gauges->size()));
    doc.history.undo();
    EXPECT_EQ(names(*gauges), (Names { "A", "B", "C" }));
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
}

// Retyping an item to the type it has already changes nothing: no reshape, the same group, the
// store alike.
TEST_F(Tree, RetypingToItsOwnTypeChangesNothing)
{
    SetupItemPtr lone = addNamed(setup(), *box, TID_OUTPUT, "lone");
    // The first call does change the type, from output to screen pages. Only the second call,
    // further down, is the one under test.
    lone->changeToScreenPages();
    ASSERT_EQ(lone->tid(), TID_SCREEN_PAGES);
    SetupGroupPtr group = lone->group();
    SetupChanges changes;
    // Takes out what the creation and the first retyping gathered, so that the next takeChanges()
    // can only show what the second retyping adds.
    setup().takeChanges(changes);
    const std::uint64_t reshapes = setup().reshapeCount();
    lone->changeToScreenPages();
    EXPECT_EQ(setup().reshapeCount(), reshapes);
    // True means the batch held nothing but additions, which an empty batch satisfies too. That is
    // why the inserted list is checked for emptiness separately.
    EXPECT_TRUE(setup().takeChanges(changes)) << "nothing but additions, none in fact";
    EXPECT_TRUE(changes.inserted.empty());
    // The same group object must still hold the item and still be the one the box finds under the
    // new type. A rebuilt group would leave holders of the old pointer with a stale one.
    EXPECT_EQ(lone->group(), group);
    EXPECT_EQ(box->childGroup(TID_SCREEN_PAGES), group);
    EXPECT_EQ(CBX_getTid(lone->storeItem(), nullptr), TID_SCREEN_PAGES);
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
}

// Store reports whose path does not resolve (a missing group, an index past the items) are dropped:
// nothing is raised and the tree stays as it is.
TEST_F(Tree, ReportsWhosePathDoesNotResolveAreDropped)
{
    NodeRecorder onBox;
    box->addListener(&onBox);
    // The paths are built from the box's real index. The first names a group the root lacks, the
    // second an index five past the box, and the third reaches the box but asks for gauge 7 where
    // only 0 to 2 exist.
    const int at = box->index();
    const std::vector<std::vector<CalbrinLocation::Step>> paths = {
        { { TID_OUTPUT, 0 } },
        { { TID_GROUP, at + 5 } },
        { { TID_GROUP, at }, { TID_GAUGE, 7 } },
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.size());
        const CalbrinLocation location(path);
        // The reports go straight to the model with no change in the store behind them, so if one
        // were applied the tree would no longer match the store.
        setup().valueChanged(location, VID_NAME);
        setup().itemsRemoved(location, CalbrinRange { TID_GAUGE, 0, 0 });
        setup().itemsInserted(location, CalbrinRange { TID_GAUGE, 0, 0 });
        setup().itemMoved(location, CalbrinMove { TID_GAUGE, 0, 1 });
    }
    EXPECT_TRUE(onBox.events.empty());
    EXPECT_EQ(names(*gauges), (Names { "A", "B", "C" }));
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
    // The recorder is a local registered by address, so it must be taken off before it goes out of
    // scope, as the box lives on.
    box->removeListener(&onBox);
}

TEST_F(Tree, MoveRotatesAndRaisesOneMovedEvent)
{
    NodeRecorder onGroup;
    gauges->addListener(&onGroup);
    SetupItemPtr a = gauges->item(0);
    // Moving an item to the index it already has counts as success but raises no event.
    EXPECT_TRUE(a->setIndex(0));
    EXPECT_TRUE(onGroup.events.empty());
    // The index is the final position: A goes from 0 to 2 while B and C each slide down by one. No
    // scope is open, so the event has arrived by the time the call returns.
    EXPECT_TRUE(a->setIndex(2));
    EXPECT_EQ(names(*gauges), (Names { "B", "C", "A" }));
    // An ASSERT, because the next line reads the first event and needs it to exist. The move is
    // reported by the group whose order changed, not by the item that moved.
    ASSERT_EQ(onGroup.flags(), (std::vector<std::uint32_t> { NodeGroup | NodeMoved }));
    EXPECT_EQ(onGroup.events[0].node.get(), static_cast<SetupNode*>(gauges.get()));
    // With three items the last valid index is 2. Index 7 is refused with false and not clamped to
    // the end.
    EXPECT_FALSE(a->setIndex(7));
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
    gauges->removeListener(&onGroup);
}

TEST_F(Tree, RemovedItemExpires)
{
    // This pointer keeps the object alive after the removal, but the object is then expired: reads
    // give neutral answers (-1, an empty name), a value write returns false, and appending a copy
    // throws.
    SetupItemPtr b = gauges->item(1);
    {
        SetupUndoScope scope(setup(), vork::String("remove"));
        b->remove();
    }
    EXPECT_EQ(names(*gauges), (Names { "A", "C" }));
    EXPECT_FALSE(b->isValid());
    EXPECT_EQ(b->index(), -1);
    EXPECT_TRUE(b->name().empty());
    EXPECT_FALSE(b->insertValueT<std::uint8_t>(VID_ENABLED, 1));
    // Written as try and catch because the message is checked as well as the type. FAIL() covers
    // the case where nothing is thrown.
    try {
        b->appendCopyOf(box->storeItem());
        FAIL() << "no exception";
    } catch (const vork::ObjectExpiredException& e) {
        EXPECT_EQ(vork::toUtf8(e.message()), "Object Expired");
    }
    // The undo brings B back between A and C, at its old position and not at the end.
    doc.history.undo();
    EXPECT_EQ(names(*gauges), (Names { "A", "B", "C" }));
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
}

// A group with no store item behind it (the root's own group, the group of a removed item) refuses
// to insert, and the store is left as it was.
TEST_F(Tree, GroupsWithoutAStoreItemInsertNothing)
{
    StoreItem* rootStore = setup().rootItem()->storeItem();
    SetupGroupPtr top = setup().rootItem()->group();
    ASSERT_TRUE(rootStore);
    ASSERT_TRUE(top);
    const std::uint32_t topCount = CBX_getItemCount(rootStore, top->tid());
    // The command count shows that a scope in which the insertion was refused leaves no empty step
    // in the history.
    const int steps = doc.history.commandCount();
    {
        SetupUndoScope scope(setup(), vork::String("insert"));
        EXPECT_FALSE(top->insert(-1));
    }
    EXPECT_EQ(CBX_getItemCount(rootStore, top->tid()), topCount);
    EXPECT_EQ(doc.history.commandCount(), steps);
    {
        SetupUndoScope scope(setup(), vork::String("remove"));
        box->remove();
    }
    // From here on the gauges group is still held by the test, but the box that carried it is gone
    // from the store.
    ASSERT_FALSE(box->isValid());
    const std::uint32_t groups = CBX_getItemCount(rootStore, TID_GROUP);
    // Counts gauges directly under the root, to catch an insertion that lost its parent and landed
    // there. The group count beside it does the same for the box's own level.
    const std::uint32_t loose = CBX_getItemCount(rootStore, TID_GAUGE);
    const int afterRemove = doc.history.commandCount();
    // Whatever the orphaned group still holds is taken as the baseline; only a change in that
    // number matters.
    const int held = gauges->size();
    {
        SetupUndoScope scope(setup(), vork::String("insert"));
        EXPECT_FALSE(gauges->insert(-1));
        EXPECT_FALSE(gauges->insert(0));
    }
    EXPECT_EQ(gauges->size(), held);
    EXPECT_EQ(CBX_getItemCount(rootStore, TID_GROUP), groups);
    EXPECT_EQ(CBX_getItemCount(rootStore, TID_GAUGE), loose);
    EXPECT_EQ(doc.history.commandCount(), afterRemove);
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
}

TEST_F(Tree, ClearAndCopies)
{
    {
        SetupUndoScope scope(setup(), vork::String("copy"));
        // The source is passed as a store item, and the copy joins the box's existing group for
        // its type, behind C at index 3.
        SetupItemPtr copy = box->appendCopyOf(gauges->item(1)->storeItem());
        EXPECT_EQ(vork::toUtf8(copy->name()), "B");
        SetupItemPtr dup = gauges->item(0)->duplicate(vork::String("A2"));
        // A duplicate goes to the end of the group, not next to its original: A is at 0, the copy
        // of B took 3, so A2 is at 4.
        EXPECT_EQ(dup->index(), 4);
    }
    EXPECT_EQ(names(*gauges), (Names { "A", "B", "C", "B", "A2" }));
    // The box is of group type and this group holds gauges, so the copy is refused with an
    // exception. The list checked after the undo below shows that no sixth item was added.
    EXPECT_THROW(gauges->insertCopyOf(box->storeItem()), vork::Exception);
    {
        // a copy of nothing is refused before the item gains a group for it
        SetupUndoScope scope(setup(), vork::String("copy nothing"));
        const int groups = box->childGroupCount();
        EXPECT_THROW(box->appendCopyOf(nullptr), vork::InternalException);
        EXPECT_EQ(box->childGroupCount(), groups);
    }
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
    {
        SetupUndoScope scope(setup(), vork::String("clear"));
        gauges->clear();
    }
    EXPECT_EQ(gauges->size(), 0);
    // The store is asked as well as the tree, since clearing must remove the items from both. One
    // undo then restores all five in their order.
    EXPECT_EQ(CBX_getItemCount(box->storeItem(), TID_GAUGE), 0u);
    doc.history.undo();
    EXPECT_EQ(names(*gauges), (Names { "A", "B", "C", "B", "A2" }));
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
}

// A duplicate holds each child of the original once, at every depth.
TEST_F(Tree, ADuplicateHasEachChildOnce)
{
    SetupItemPtr a = gauges->item(0);
    // Builds two branches under A: outer, which holds inner, and second, which holds nothing.
    SetupItemPtr outer = addNamed(setup(), *a, TID_GROUP, "outer");
    addNamed(setup(), *outer, TID_GROUP, "inner");
    addNamed(setup(), *a, TID_GROUP, "second");
    SetupItemPtr dup;
    {
        SetupUndoScope scope(setup(), vork::String("duplicate"));
        dup = a->duplicate(vork::String("A2"));
    }
    ASSERT_TRUE(dup);
    EXPECT_EQ(names(*dup->childGroup(TID_GROUP)), (Names { "outer", "second" }));
    // The store count would show a child written twice, for instance once with the copied data and
    // once more by walking the children.
    EXPECT_EQ(CBX_getItemCount(dup->storeItem(), TID_GROUP), 2u);
    ASSERT_TRUE(dup->childAt(TID_GROUP, 0));
    EXPECT_EQ(names(*dup->childAt(TID_GROUP, 0)->childGroup(TID_GROUP)), (Names { "inner" }));
    // Only outer had a child, so second must stay empty in the duplicate. This catches children
    // attached to the wrong parent.
    EXPECT_EQ(dup->childAt(TID_GROUP, 1)->childCount(TID_GROUP), 0);
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
}

// Contents copied from a store item (values and children) and raw data written into an item are
// one undo step with the rest of their scope; an item equals a copy of itself until one value
// differs.
TEST_F(Tree, ContentsFromAStoreItemRawDataAndEquality)
{
    SetupItemPtr source = gauges->item(1);
    {
        SetupUndoScope scope(setup(), vork::String("child"));
        source->appendChild(TID_GROUP)->insertUtf16(VID_NAME, vork::String("inner"));
    }
    SetupItemPtr target = gauges->item(2);
    const std::vector<std::uint8_t> bytes { 1, 2, 3, 250 };
    {
        SetupUndoScope scope(setup(), vork::String("fill"));
        // The name is part of the contents, so C becomes a second B here and also gains the inner
        // child.
        target->copyContentsFrom(source->storeItem());
        // The size comes first, then the bytes. They are stored under VID_DATA, from which
        // getBytes() reads them back below.
        EXPECT_TRUE(target->insertData(static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    }
    EXPECT_EQ(vork::toUtf8(target->name()), "B");
    ASSERT_EQ(target->childCount(TID_GROUP), 1);
    EXPECT_EQ(vork::toUtf8(target->childAt(TID_GROUP, 0)->name()), "inner");
    EXPECT_EQ(target->getBytes(VID_DATA), bytes);
    EXPECT_FALSE(target->isEqual(*source)) << "the raw data differs";
    // One undo takes back the copied name, the child and the raw data together, because all were
    // written in the one "fill" scope.
    doc.history.undo();
    EXPECT_EQ(vork::toUtf8(target->name()), "C");
    EXPECT_EQ(target->childCount(TID_GROUP), 0);
    EXPECT_FALSE(target->hasValue(VID_DATA));
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");

    SetupItemPtr copy;
    {
        SetupUndoScope scope(setup(), vork::String("copy"));
        copy = box->appendCopyOf(source->storeItem());
    }
    // The copy sits at another index than its source and is still equal, so position is not part
    // of the comparison.
    EXPECT_TRUE(copy->isEqual(*source));
    EXPECT_FALSE(copy->isEqual(*gauges->item(0)));
    {
        SetupUndoScope scope(setup(), vork::String("rename inner"));
        // Changes nothing in the copy's own values, only one a level down, so the inequality below
        // depends on the comparison descending into children.
        copy->childAt(TID_GROUP, 0)->insertUtf16(VID_NAME, vork::String("other"));
    }
    EXPECT_FALSE(copy->isEqual(*source)) << "a child's value differs";
}

TEST_F(Tree, ChildGroupsAndLoad)
{
    EXPECT_FALSE(box->childGroup(TID_BITMAP, false));
    // Creating an empty child group concerns the tree alone. The hash taken before and after shows
    // that the store item is untouched by it.
    const std::uint64_t before = CBX_getTreeHash(box->storeItem());
    SetupGroupPtr empty = box->childGroup(TID_BITMAP, true);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 0);
    EXPECT_EQ(CBX_getTreeHash(box->storeItem()), before);
    // Without the create flag the first lookup gave null; now it finds the very group that the
    // creating call returned.
    EXPECT_EQ(box->childGroup(TID_BITMAP, false), empty);
    std::vector<std::uint16_t> scratch;
    // load() is reached through the implementation class, hence the cast. The box already has
    // groups and items, so loading is refused and, as the checks after it show, its gauges stay as
    // they were.
    auto* impl = static_cast<SetupItemImpl*>(box.get());
    try {
        impl->load(scratch);
        FAIL() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_EQ(vork::toUtf8(e.message()), "SetupItemImpl: Can't load into an existing structure.");
    }
    EXPECT_EQ(names(*gauges), (Names { "A", "B", "C" }));
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
}

TEST_F(Tree, FindersAndSizeChecks)
{
    // The shallow and local finders look only at the item's own children, while findUtf16() and
    // findUtf8() also go deeper. The gauges are children of the box and grandchildren of the root,
    // so the same search can hit from one and miss from the other.
    SetupItemPtr c = box->findShallowUtf8(TID_GAUGE, VID_NAME, "C");
    EXPECT_EQ(c, gauges->item(2));
    EXPECT_EQ(setup().rootItem()->findUtf16(TID_GAUGE, VID_NAME, vork::String("B")), gauges->item(1));
    EXPECT_FALSE(box->findShallowUtf8(TID_GAUGE, VID_NAME, "D"));
    {
        SetupUndoScope scope(setup(), vork::String("values"));
        gauges->item(1)->insertValueT<std::uint16_t>(VID_IDNUM, 7);
    }
    EXPECT_EQ(box->findLocalUInt16(TID_GAUGE, VID_IDNUM, 7), gauges->item(1));
    EXPECT_FALSE(box->findLocalUInt16(TID_GAUGE, VID_IDNUM, 8));
    {
        SetupUndoScope scope(setup(), vork::String("flag"));
        gauges->item(2)->insertValueT<std::uint8_t>(VID_ENABLED, 1);
    }
    EXPECT_EQ(box->findLocalUInt8(TID_GAUGE, VID_ENABLED, 1), gauges->item(2));
    // The stored value is 1 and the search is for 2: the comparison is for the exact value, not
    // for set or unset.
    EXPECT_FALSE(box->findLocalUInt8(TID_GAUGE, VID_ENABLED, 2));
    EXPECT_FALSE(setup().rootItem()->findLocalUInt8(TID_GAUGE, VID_ENABLED, 1)); // not below its own children
    // the deep search by an 8-bit text, and its misses
    EXPECT_EQ(setup().rootItem()->findUtf8(TID_GAUGE, VID_NAME, "C"), gauges->item(2));
    EXPECT_FALSE(setup().rootItem()->findUtf8(TID_GAUGE, VID_NAME, "D"));
    EXPECT_FALSE(setup().rootItem()->findShallowUtf8(TID_GAUGE, VID_NAME, "C"));
    // A search in the wrong width throws instead of finding nothing: VID_IDNUM holds 16 bits and
    // VID_ENABLED 8. The gauge with number 7 exists, yet asking for it as an 8-bit value is an
    // error.
    EXPECT_THROW(box->findLocalUInt8(TID_GAUGE, VID_IDNUM, 7), vork::InternalException);
    EXPECT_THROW(box->findLocalUInt16(TID_GAUGE, VID_ENABLED, 7), vork::InternalException);
}

// An adaptor over a setup item behaves as the item: undoable writes that raise a node event. One over
// the bare store item writes at once and raises nothing.
TEST_F(Tree, AdaptorOverASetupItem)
{
    SetupItemPtr a = gauges->item(0);
    NodeRecorder onItem;
    a->addListener(&onItem);
    const int index = setup().undoIndex();
    {
        SetupItemAdaptor adaptor(a.get());
        // The copy must carry the setup item along, not just the store item; otherwise the write
        // through it would bypass undo and events.
        SetupItemAdaptor copy(adaptor);
        EXPECT_EQ(copy.setupItem(), a.get());
        EXPECT_EQ(copy.storeItem(), a->storeItem());
        SetupUndoScope scope(setup(), vork::String("through the adaptor"));
        EXPECT_TRUE(copy.insertValueT<std::uint16_t>(VID_IDNUM, 12));
        EXPECT_EQ(copy.getValueT<std::uint16_t>(VID_IDNUM, 0), 12);
        EXPECT_EQ(vork::toUtf8(copy.getString(VID_NAME)), "A");
    }
    EXPECT_EQ(onItem.flags(), (std::vector<std::uint32_t> { NodeItem | NodeValueChanged }));
    // The write through the adaptor is one undo step, recorded when the scope closed.
    EXPECT_EQ(setup().undoIndex(), index + 1);
    doc.history.undo();
    EXPECT_FALSE(a->hasValue(VID_IDNUM));

    // Starts afresh, so that any event found below can only come from the bare adaptor's write.
    onItem.events.clear();
    SetupItemAdaptor bare(a->storeItem());
    EXPECT_FALSE(bare.setupItem());
    EXPECT_TRUE(bare.insertValueT<std::uint16_t>(VID_IDNUM, 5));
    // The write is seen through the setup item at once although no event announced it.
    EXPECT_EQ(a->getValueT<std::uint16_t>(VID_IDNUM, 0), 5);
    EXPECT_TRUE(onItem.events.empty());
    // The undo above had brought the index back to its starting value, and the bare write has not
    // moved it.
    EXPECT_EQ(setup().undoIndex(), index);
    a->removeListener(&onItem);
}

// --- change brackets

TEST_F(Tree, TwoWritesInOneBracketGiveOneEvent)
{
    NodeRecorder onItem;
    NodeRecorder onBox;
    SetupItemPtr a = gauges->item(0);
    a->addListener(&onItem);
    // Adding the same listener twice must register it once: the single write batch below gives one
    // event, not two.
    a->addListener(&onItem);
    box->addListener(&onBox);
    {
        SetupUndoScope scope(setup(), vork::String("two"));
        a->insertValueT<std::uint8_t>(VID_ENABLED, 1);
        a->insertValueT<std::uint16_t>(VID_IDNUM, 4);
        // Events are held back while the scope is open and delivered when it closes.
        EXPECT_TRUE(onItem.events.empty());
    }
    ASSERT_EQ(onItem.flags(), (std::vector<std::uint32_t> { NodeItem | NodeValueChanged }));
    EXPECT_EQ(onItem.events[0].item(), a);
    // The box hears of a change in its gauge too: a value event travels up to the ancestors, also
    // merged into one.
    ASSERT_EQ(onBox.flags(), (std::vector<std::uint32_t> { NodeItem | NodeValueChanged }));

    // outside any bracket a change is delivered before the write returns
    onItem.events.clear();
    a->insertValueT<std::uint8_t>(VID_ENABLED, 0);
    EXPECT_EQ(onItem.flags(), (std::vector<std::uint32_t> { NodeItem | NodeValueChanged }));
    a->removeListener(&onItem);
    box->removeListener(&onBox);
}

TEST_F(Tree, InsertAndMoveInOneBracketGiveOneGroupEvent)
{
    NodeRecorder onGroup;
    gauges->addListener(&onGroup);
    {
        SetupUndoScope scope(setup(), vork::String("insert and move"));
        gauges->insert(-1);
        // A moves from 0 to 1 in the same bracket as the insertion. The group then reports both in
        // one event with the flags combined, so a listener must test flags and not compare for a
        // single one.
        gauges->item(0)->setIndex(1);
    }
    EXPECT_EQ(onGroup.flags(), (std::vector<std::uint32_t> { NodeGroup | NodeInserted | NodeMoved }));
    gauges->removeListener(&onGroup);
}

TEST_F(Tree, RemovalInsideABracket)
{
    NodeRecorder onItem;
    NodeRecorder onGroup;
    NodeRecorder onRoot;
    SetupItemPtr b = gauges->item(1);
    b->addListener(&onItem);
    gauges->addListener(&onGroup);
    setup().rootItem()->addListener(&onRoot);
    {
        SetupUndoScope scope(setup(), vork::String("remove"));
        b->remove();
        EXPECT_TRUE(onItem.events.empty());
    }
    ASSERT_EQ(onItem.flags(), (std::vector<std::uint32_t> { NodeItem | NodeRemoved }));
    // The event still carries the removed item, so a listener can tell which one went.
    EXPECT_EQ(onItem.events[0].item(), b);
    EXPECT_EQ(onGroup.flags(), (std::vector<std::uint32_t> { NodeGroup | NodeRemoved }));
    // The root gets just the group's event. The item's own removal notice stays with listeners on
    // the item, so ancestors learn of the loss from the group named in the event.
    ASSERT_EQ(onRoot.flags(), (std::vector<std::uint32_t> { NodeGroup | NodeRemoved }));
    EXPECT_EQ(onRoot.events[0].group(), gauges);
    b->removeListener(&onItem);
    gauges->removeListener(&onGroup);
    setup().rootItem()->removeListener(&onRoot);
}

// Takes itself off the item in the middle of a delivery. The item pointer must be set before the
// first event, as the handler uses it unchecked.
struct SelfRemover : SetupNodeListener
{
    SetupItemPtr item;
    int calls = 0;
    void onNodeEvent(const SetupNodeEvent&) override
    {
        ++calls;
        item->removeListener(this);
    }
};

TEST_F(Tree, ListenerThatRemovesItself)
{
    SetupItemPtr a = gauges->item(0);
    SelfRemover remover;
    remover.item = a;
    NodeRecorder after;
    // The order matters: the listener that leaves comes first, so its removal happens while the
    // recorder behind it is still waiting. The recorder must not be skipped and hears both writes.
    a->addListener(&remover);
    a->addListener(&after);
    a->insertValueT<std::uint8_t>(VID_ENABLED, 1);
    a->insertValueT<std::uint8_t>(VID_ENABLED, 0);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(after.events.size(), 2u);
    a->removeListener(&after);
}

TEST_F(Tree, Brackets)
{
    UpdateRecorder listener;
    setup().addSetupListener(&listener);
    setup().addSetupListener(&listener);
    // Brackets nest, and only the outermost pair reaches the listeners. The listener was added
    // twice, but is called once for each.
    setup().beginInsert();
    setup().beginInsert();
    setup().endInsert();
    EXPECT_EQ(listener.calls, (std::vector<std::string> { "begin" }));
    EXPECT_TRUE(setup().isInInsert());
    setup().endInsert();
    // The digit tells whether the bracket changed anything: 0 here, as nothing was written between
    // begin and end.
    EXPECT_EQ(listener.calls, (std::vector<std::string> { "begin", "end:0" }));
    EXPECT_FALSE(setup().isInInsert());
    try {
        // One end too many throws, so an unbalanced pair shows at once and the depth cannot go
        // below zero.
        setup().endInsert();
        FAIL() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_EQ(vork::toUtf8(e.message()), "SetupModel beginInsert/endInsert mismatch");
    }

    // a batch with events: the delivery runs in a bracket of its own, which ends unchanged
    listener.calls.clear();
    {
        SetupUndoScope scope(setup(), vork::String("write"));
        gauges->item(0)->insertValueT<std::uint8_t>(VID_ENABLED, 1);
    }
    // then the history's own batch, in which it records the macro: an empty bracket
    EXPECT_EQ(
        listener.calls, (std::vector<std::string> { "begin", "begin", "end:0", "end:1", "begin", "end:0" }));
    setup().removeSetupListener(&listener);
}

// An undo of an insertion is one bracket for the listeners and takes the item out of its group.
TEST_F(Tree, UndoOfAnInsertionIsOneBracket)
{
    UpdateRecorder listener;
    NodeRecorder onGroup;
    setup().addSetupListener(&listener);
    gauges->addListener(&onGroup);
    doc.history.undo(); // the "Add C" step
    EXPECT_EQ(names(*gauges), (Names { "A", "B" }));
    EXPECT_EQ(onGroup.flags(), (std::vector<std::uint32_t> { NodeGroup | NodeRemoved }));
    ASSERT_FALSE(listener.calls.empty());
    EXPECT_EQ(listener.calls.front(), "begin");
    EXPECT_EQ(listener.calls.back(), "end:1");
    // Inner brackets may report an unchanged end, but the undo as a whole must report a change
    // exactly once, with its last call.
    EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), "end:1"), 1);
    doc.history.redo();
    EXPECT_EQ(names(*gauges), (Names { "A", "B", "C" }));
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
    setup().removeSetupListener(&listener);
    gauges->removeListener(&onGroup);
}

// --- random edits, undos and redos

class RandomEdits : public ::testing::TestWithParam<unsigned>
{
};

// Each seed gets a fresh document and 250 steps of inserting, removing, moving, writing, copying,
// clearing, undoing or redoing. The tree is compared with the store after every step, so a failure
// points at the operation that caused it.
TEST_P(RandomEdits, TreeStaysEqualToTheStore)
{
    Document doc;
    SetupModel& setup = *doc.setup;
    SetupItemPtr box = addNamed(setup, *setup.rootItem(), TID_GROUP, "box");
    // The generator's sequence is fixed by the standard, so a failing seed replays the same edits.
    std::mt19937 rng(GetParam());
    // Gives 0 to n - 1. n must be above zero, as the remainder by zero is undefined; the callers
    // below see to that.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::uint16_t tids[] = { TID_GAUGE, TID_OUTPUT, TID_GROUP };

    // every item of the box's subtree
    auto items = [&] {
        // The list grows while it is walked, so each item found is searched in turn. It is walked
        // by index because push_back may move the elements and invalidate iterators. The box comes
        // first, so the list is never empty.
        std::vector<SetupItemPtr> all { box };
        for (std::size_t i = 0; i < all.size(); ++i)
            for (int g = 0; g < all[i]->childGroupCount(); ++g) {
                SetupGroupPtr group = all[i]->childGroupAt(g);
                for (int k = 0; k < group->size(); ++k)
                    all.push_back(group->item(k));
            }
        return all;
    };

    for (int step = 0; step < 250; ++step) {
        SCOPED_TRACE(step);
        const int op = pick(10);
        if (op == 8) {
            // Adding the box was the first step, so position 1 is the state with the box alone.
            if (doc.history.position() > 1) // the box itself stays
                doc.history.undo();
        } else if (op == 9) {
            // Called even when nothing has been undone, so a redo with nothing to do must also
            // leave tree and store alike.
            doc.history.redo();
        } else {
            // Collected anew at each step, because removals, undos and redos in between can expire
            // items held from before.
            std::vector<SetupItemPtr> all = items();
            SetupItemPtr target = all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
            // Closes at the end of this branch, so the edit is finished before the comparison
            // below.
            SetupUndoScope scope(setup, vork::String("edit"));
            switch (op) {
            case 0:
            case 1: {
                const std::uint16_t tid = tids[pick(3)];
                const int n = target->childCount(tid);
                // With n children there are n + 1 places, from 0 to n, where n means behind the
                // last. With none yet, -1 appends the first.
                SetupItemPtr child = target->insertChild(tid, n == 0 ? -1 : pick(n + 1));
                child->insertUtf16(VID_NAME, vork::String::number(step));
                break;
            }
            case 2:
                // The box is left out because every later step starts its walk from it.
                if (target != box)
                    target->remove();
                break;
            case 3:
                // The item is in its own group, so the size is at least 1 and the new index is in
                // range. It may be the index it already has.
                if (target != box)
                    target->setIndex(pick(target->group()->size()));
                break;
            case 4:
                target->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(step));
                break;
            case 5:
                // The item may have no such value, which makes this a deletion of nothing.
                target->deleteValue(VID_IDNUM);
                break;
            case 6:
                // The target can come from any depth and brings its subtree along, so copies make
                // the tree deeper and wider. The box is not copied into itself.
                if (target != box)
                    box->appendCopyOf(target->storeItem());
                break;
            case 7:
                if (target->childGroupCount() > 0)
                    target->childGroupAt(pick(target->childGroupCount()))->clear();
                break;
            }
        }
        ASSERT_EQ(treeMismatch(*setup.rootItem()), "");
    }
    // Here the box's own step is undone as well, back to the new document, which must then count
    // as unmodified.
    while (doc.history.canUndo())
        doc.history.undo();
    EXPECT_EQ(treeMismatch(*setup.rootItem()), "");
    EXPECT_FALSE(setup.isModified());
}

// The upper bound is exclusive, so the seeds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Range(1u, 9u));

} // namespace
