// Setup items as nodes: their helpers (predefined names, copies, ancestors), the change to a
// screen-pages item, references with their renames, repairs and referrers, and node event flags.
#include "trelliq/setup/setup_node.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "trelliq/setup/tests/document_helpers.h"
#include "trelliq/setup/tests/setup_fixtures.h"
#include "trelliq/setup/calbrin_session.h"
#include "vork/base/format.h"

namespace {

using setuptest::addNamed;
using setuptest::Document;
using setuptest::treeMismatch;

using Tree = setuptest::BoxOfThreeGauges;

// Every edit below shares one undo scope, and later checks build on earlier steps: `a` gets its
// value and its child before it is copied, so the copy has both to compare. The gauges are
// addressed by position (A is 0, B is 1, C is 2), which still works once the third one has taken
// over the name "A".
TEST_F(Tree, ItemHelpers)
{
    SetupItemPtr a = gauges->item(0);
    EXPECT_FALSE(a->isPredefined("A"));
    EXPECT_TRUE(a->isPredefined("Stopwatch")); // a name the display model reserves
    {
        SetupUndoScope scope(setup(), vork::String("helpers"));
        // Once this value is stored, the question answered with false at the start,
        // isPredefined("A"), is answered with true at the end of the test.
        a->insertValueT<std::uint8_t>(VID_PREDEFINED, 1);
        SetupItemPtr far = gauges->insert(99); // past the end: appended
        EXPECT_EQ(far->index(), 3);
        far->insertUtf16(VID_NAME, vork::String("D"));
        SetupItemPtr inner = a->appendChild(TID_GROUP);
        inner->insertUtf16(VID_NAME, vork::String("inner"));
        // The copy is made from the stored item and takes its values and its child "inner". It is
        // an item of its own, so the change made to it further down leaves `a` as it was.
        SetupItemPtr copy = box->appendCopyOf(a->storeItem());
        EXPECT_TRUE(copy->isEqual(*a));
        EXPECT_TRUE(copy->isSubtreeEqual(*a));
        EXPECT_FALSE(copy->isEqual(*gauges->item(1)));
        // Only the child's name changes, which separates the two comparisons: isSubtreeEqual looks
        // below the item and now fails, while areValuesEqual looks at the item's own values and
        // still holds.
        copy->childItem(TID_GROUP, 0)->insertUtf16(VID_NAME, vork::String("changed"));
        EXPECT_FALSE(copy->isSubtreeEqual(*a));
        EXPECT_TRUE(copy->areValuesEqual(*a));
        // The third gauge stays at position 2 but takes the name and the child group of `a`. From
        // here on a lookup by the name "A" would be ambiguous.
        gauges->item(2)->copyContentsFrom(a->storeItem());
        EXPECT_EQ(vork::toUtf8(gauges->item(2)->name()), "A");
        EXPECT_EQ(gauges->item(2)->childCount(TID_GROUP), 1);
        gauges->item(1)->createReference(66, VID_NAME, inner.get());
        EXPECT_TRUE(gauges->item(1)->pointsTo(*inner));
        EXPECT_FALSE(gauges->item(1)->pointsTo(*a));
        EXPECT_FALSE(gauges->item(1)->isReferenceBroken());
        // keyed by another value: the entry's resolved target
        SetupItemPtr numbered = a->appendChild(TID_GROUP);
        // This group has no name, so a reference to it can only be keyed by its number, 7.
        numbered->insertValueT<std::uint16_t>(VID_IDNUM, 7);
        gauges->item(2)->createReference(66, VID_IDNUM, numbered.get());
        EXPECT_TRUE(gauges->item(2)->pointsTo(*numbered));
        EXPECT_FALSE(gauges->item(2)->pointsTo(*inner));
        // The search starts at the item itself: asked for a group, `inner` returns itself and not
        // the outer "box". Asked for a gauge it climbs one level to `a`, and for a type found
        // nowhere above it returns null.
        EXPECT_EQ(inner->findAncestor(TID_GAUGE), a);
        EXPECT_EQ(inner->findAncestor(TID_GROUP), inner);
        EXPECT_FALSE(inner->findAncestor(TID_BITMAP));
        EXPECT_TRUE(inner->isWithin(*a));
        // An item counts as being within itself. The relation runs upwards only, so the parent is
        // not within its child.
        EXPECT_TRUE(inner->isWithin(*inner));
        EXPECT_FALSE(a->isWithin(*inner));
    }
    EXPECT_TRUE(a->isPredefined("A"));
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");

    // A second session with its own root shows that copyTo also works across sessions. The
    // comparison is made on the stored items, since the copy has no node in this document.
    Calbrin5::LegacySession other;
    a->copyTo(other.root());
    EXPECT_EQ(CBX_getItemCount(other.root(), TID_GAUGE), 1u);
    EXPECT_TRUE(deepCompareItems(a->storeItem(), CBX_getItem(other.root(), TID_GAUGE, 0)));
}

// Removing the last group child takes the last of them only, down to none; an item without such
// children keeps everything.
TEST_F(Tree, RemovingTheLastGroupChildTakesTheLastOneOnly)
{
    SetupItemPtr a = gauges->item(0);
    {
        SetupUndoScope scope(setup(), vork::String("groups"));
        for (const char* name : { "first", "second", "third" })
            a->appendChild(TID_GROUP)->insertUtf16(VID_NAME, vork::String(name));
    }
    // The names are read anew at each call and in index order, so one comparison checks the number
    // of children, which they are and their order.
    const auto groupNames = [&a] {
        std::vector<std::string> out;
        for (int i = 0; i < a->childCount(TID_GROUP); ++i)
            out.push_back(vork::toUtf8(a->childAt(TID_GROUP, i)->name()));
        return out;
    };
    using Names = std::vector<std::string>;
    // Three children but four rounds: the list shrinks to two, one and none, and the fourth
    // removal finds nothing to take and must leave it empty.
    const Names expected[] = { { "first", "second" }, { "first" }, {}, {} };
    for (const Names& after : expected) {
        SetupUndoScope scope(setup(), vork::String("remove"));
        a->removeLastGroupChild();
        EXPECT_EQ(groupNames(), after);
    }
    SetupItemPtr b = gauges->item(1);
    // Unlike `a`, which was emptied step by step, this gauge never had a group child. The test
    // means nothing if it has one, hence the assertion.
    ASSERT_EQ(b->childCount(TID_GROUP), 0);
    {
        SetupUndoScope scope(setup(), vork::String("remove"));
        b->removeLastGroupChild();
    }
    // With no child to take, the call must not fall back on removing the gauge itself or one of
    // its siblings.
    EXPECT_EQ(gauges->size(), 3);
    EXPECT_EQ(vork::toUtf8(b->name()), "B");
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
}

// The change is refused for an item that shares its group with others. Gauge A has B and C beside
// it and throws; "lone" is the only output in the box, so it can take the new type.
TEST_F(Tree, ChangeToScreenPages)
{
    try {
        gauges->item(0)->changeToScreenPages();
        // FAIL leaves the test function at once, so the steps below run only after the call has
        // thrown.
        FAIL() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_EQ(vork::toUtf8(e.message()), "Only intended for single items");
    }
    SetupItemPtr lone = addNamed(setup(), *box, TID_OUTPUT, "lone");
    lone->changeToScreenPages();
    EXPECT_EQ(lone->tid(), TID_SCREEN_PAGES);
    // The node and the stored item each report a type, and both must have changed.
    EXPECT_EQ(CBX_getTid(lone->storeItem(), nullptr), TID_SCREEN_PAGES);
    // The box now finds lone's group under the new type and has none left under the old one.
    EXPECT_EQ(box->childGroup(TID_SCREEN_PAGES), lone->group());
    EXPECT_FALSE(box->childGroup(TID_OUTPUT));
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
}

// --- references

class References : public Tree
{
protected:
    // The base constructor has already filled the box. Reference 1 leads to A and reference 2 to
    // B, while C stays without a referrer so that tests can use it as the counterexample or as a
    // new target.
    References()
    {
        owner = addNamed(setup(), *box, TID_OUTPUT, "owner");
        SetupUndoScope scope(setup(), vork::String("refer"));
        owner->createReference(1, VID_NAME, gauges->item(0).get());
        owner->createReference(2, VID_NAME, gauges->item(1).get());
    }
    SetupItemPtr owner;
};

TEST_F(References, ResolveAndFindReferrers)
{
    EXPECT_EQ(owner->getReference(1), gauges->item(0));
    EXPECT_EQ(owner->getReference(2), gauges->item(1));
    // An id that is not in use gives null, not an exception.
    EXPECT_FALSE(owner->getReference(3));
    EXPECT_EQ(owner->usedReferenceIds(), (std::vector<std::uint16_t> { 1, 2 }));
    std::vector<SetupItemPtr> found;
    gauges->item(0)->referrers(found);
    ASSERT_EQ(found.size(), 1u);
    // The search backwards from a target yields the reference entry, a child of the owner, and not
    // the owner. The owner is one parentItem() away.
    EXPECT_EQ(found[0], owner->findReferenceEntry(1));
    EXPECT_EQ(found[0]->parentItem(), owner);
    // The vector still holds the entry found for A, so an empty result shows that referrers()
    // replaces the contents and does not add to them.
    gauges->item(2)->referrers(found);
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(gauges->item(0)->isUnreferenced());
    EXPECT_EQ(vork::toUtf8(owner->getReferenceName(2)), "B");
}

// These references are keyed by VID_NAME, so an entry finds its target by the name it stores.
// Renaming the target alone would break it; rename() therefore rewrites the name in the entries
// that refer to it.
TEST_F(References, RenameCarriesTheReferringNames)
{
    {
        SetupUndoScope scope(setup(), vork::String("rename"));
        gauges->item(0)->rename(vork::String("Alpha"));
    }
    EXPECT_EQ(vork::toUtf8(owner->findReferenceEntry(1)->name()), "Alpha");
    EXPECT_EQ(owner->getReference(1), gauges->item(0));
    // The entry for B is untouched: only entries that refer to the renamed item change.
    EXPECT_EQ(vork::toUtf8(owner->findReferenceEntry(2)->name()), "B");
    std::vector<SetupItemPtr> found;
    gauges->item(0)->referrers(found);
    EXPECT_EQ(found.size(), 1u);
    // One undo restores the item's name and the entry's together. If only one came back, reference
    // 1 would no longer resolve to A.
    doc.history.undo();
    EXPECT_EQ(vork::toUtf8(gauges->item(0)->name()), "A");
    EXPECT_EQ(owner->getReference(1), gauges->item(0));
    gauges->item(0)->referrers(found);
    EXPECT_EQ(found.size(), 1u);
}

// A gauge without a name offers no value for a reference keyed by VID_NAME, so the call throws. Id
// 1 was already in use and must still lead to A afterwards.
TEST_F(References, FailedCreateKeepsTheOldReference)
{
    SetupItemPtr nameless;
    {
        SetupUndoScope scope(setup(), vork::String("add"));
        nameless = box->appendChild(TID_GAUGE);
    }
    try {
        owner->createReference(1, VID_NAME, nameless.get());
        FAIL() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(vork::toUtf8(e.message()), "Could not create reference");
    }
    EXPECT_EQ(owner->getReference(1), gauges->item(0));
}

// setReference returns whether it changed something, and a scope in which nothing changed adds no
// undo step. The undo index is compared to prove the second part.
TEST_F(References, SetReferenceToTheSameTargetRecordsNothing)
{
    const int index = setup().undoIndex();
    {
        SetupUndoScope scope(setup(), vork::String("again"));
        EXPECT_FALSE(owner->setReference(1, gauges->item(0).get()));
    }
    EXPECT_EQ(setup().undoIndex(), index);
    {
        SetupUndoScope scope(setup(), vork::String("retarget"));
        EXPECT_TRUE(owner->setReference(1, gauges->item(2).get()));
        // A null target removes the reference. The second removal finds none and returns false.
        EXPECT_TRUE(owner->setReference(2, nullptr));
        EXPECT_FALSE(owner->setReference(2, nullptr));
    }
    EXPECT_EQ(owner->getReference(1), gauges->item(2));
    EXPECT_FALSE(owner->hasReference(2));
    // Two real changes and one without effect shared a scope, so they make one step.
    EXPECT_EQ(setup().undoIndex(), index + 1);
}

// The owner starts with 1 to A and 2 to B, the other item with 2 to C and 3 to B. After the copy
// the owner matches the other: id 1 is removed, 2 is given a new target and 3 is added.
TEST_F(References, CopyingReferencesTakesTheOtherItemsTargets)
{
    SetupItemPtr other = addNamed(setup(), *box, TID_OUTPUT, "other");
    {
        SetupUndoScope scope(setup(), vork::String("refer"));
        other->createReference(2, VID_NAME, gauges->item(2).get());
        other->createReference(3, VID_NAME, gauges->item(1).get());
    }
    {
        SetupUndoScope scope(setup(), vork::String("copy"));
        EXPECT_TRUE(owner->copyReferencesFrom(*other));
    }
    EXPECT_FALSE(owner->hasReference(1));
    EXPECT_EQ(owner->getReference(2), gauges->item(2));
    EXPECT_EQ(owner->getReference(3), gauges->item(1));
    EXPECT_EQ(owner->usedReferenceIds(), other->usedReferenceIds());
    const int index = setup().undoIndex();
    {
        SetupUndoScope scope(setup(), vork::String("again"));
        // Both sets are equal by now, so the call returns false and the undo index stays where it
        // was.
        EXPECT_FALSE(owner->copyReferencesFrom(*other));
    }
    EXPECT_EQ(setup().undoIndex(), index);
}

TEST_F(References, BrokenReferencesAndRemovalOfReferrers)
{
    {
        SetupUndoScope scope(setup(), vork::String("break"));
        gauges->item(1)->remove();
    }
    // Removing the target leaves the owner's entry in place, but it no longer resolves. The repair
    // below is what deletes it.
    EXPECT_FALSE(owner->getReference(2));
    {
        SetupUndoScope scope(setup(), vork::String("repair"));
        EXPECT_TRUE(owner->removeBrokenReferences());
        // The two calls work from opposite ends: the owner drops its broken entry 2, then A, as a
        // target, drops the intact entry 1 that refers to it.
        EXPECT_TRUE(gauges->item(0)->removeReferrers());
    }
    EXPECT_EQ(owner->childCount(TID_REFERENCE), 0);
    EXPECT_TRUE(gauges->item(0)->isUnreferenced());
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
}

// Whichever entry broke, the last or the first, only that one goes; nothing broken, nothing goes.
TEST_F(References, OnlyTheBrokenEntryIsRemoved)
{
    // Each repair has a scope of its own, closed before the next removal begins, and passes on
    // whether an entry was deleted.
    const auto repair = [&] {
        SetupUndoScope scope(setup(), vork::String("repair"));
        return owner->removeBrokenReferences();
    };
    const auto removeItem = [&](SetupItemPtr item) {
        SetupUndoScope scope(setup(), vork::String("break"));
        item->remove();
    };
    EXPECT_FALSE(repair());
    EXPECT_EQ(owner->usedReferenceIds(), (std::vector<std::uint16_t> { 1, 2 }));

    // The items are fetched before anything is removed, because positions shift: once B is gone, C
    // moves from 1 to 0 or 1 depending on what else went.
    SetupItemPtr first = gauges->item(0);
    SetupItemPtr last = gauges->item(1);
    SetupItemPtr third = gauges->item(2);
    removeItem(last); // the last entry breaks
    EXPECT_TRUE(repair());
    EXPECT_EQ(owner->usedReferenceIds(), std::vector<std::uint16_t> { 1 });
    {
        // Id 2 is created again, now leading to C, so that the owner has two entries once more and
        // the first of them can break.
        SetupUndoScope scope(setup(), vork::String("refer"));
        owner->createReference(2, VID_NAME, third.get());
    }
    removeItem(first); // now the first entry breaks
    EXPECT_TRUE(repair());
    EXPECT_EQ(owner->usedReferenceIds(), std::vector<std::uint16_t> { 2 });
    EXPECT_EQ(owner->childCount(TID_REFERENCE), 1);
    EXPECT_EQ(owner->getReference(2), third);
}

// The entry that points at an item, and whether every referrer sits under the given owners.
TEST_F(References, EntriesToAnItemAndItsOwners)
{
    EXPECT_EQ(owner->findReferenceEntryTo(*gauges->item(1)), owner->findReferenceEntry(2));
    EXPECT_EQ(owner->findReferenceEntryTo(*gauges->item(0)), owner->findReferenceEntry(1));
    EXPECT_FALSE(owner->findReferenceEntryTo(*gauges->item(2)));
    EXPECT_FALSE(gauges->item(2)->findReferenceEntryTo(*gauges->item(0))); // no reference group at all
    SetupItemPtr second = addNamed(setup(), *box, TID_OUTPUT, "second");
    // The list names owners, while the referrers themselves are the entries below them. With an
    // empty list the answer is still true for C, as there is no referrer that could lie elsewhere.
    EXPECT_TRUE(gauges->item(0)->isOnlyReferencedFrom({ owner.get() }));
    EXPECT_TRUE(gauges->item(2)->isOnlyReferencedFrom({})); // nobody refers to it
    {
        SetupUndoScope scope(setup(), vork::String("refer"));
        second->createReference(1, VID_NAME, gauges->item(0).get());
    }
    // A now has referrers under both outputs, so naming either one alone leaves a referrer outside
    // the list; only both together cover them.
    EXPECT_FALSE(gauges->item(0)->isOnlyReferencedFrom({ owner.get() }));
    EXPECT_FALSE(gauges->item(0)->isOnlyReferencedFrom({ second.get() }));
    EXPECT_TRUE(gauges->item(0)->isOnlyReferencedFrom({ owner.get(), second.get() }));
}

// A duplicate is appended to the same group under its new name with a uuid of its own; clearing
// values keeps only those asked for.
TEST_F(Tree, DuplicatesAndKeptValues)
{
    SetupItemPtr a = gauges->item(0);
    SetupUndoScope scope(setup(), vork::String("copy"));
    // The original gets a uuid first, so that the duplicate has one to replace. Its text is kept
    // to show that the two differ and that the original's is unchanged.
    a->setUuid(vork::Uuid(true));
    const vork::String uuid = a->getString(VID_UUID_STR);
    a->insertValueT<std::uint16_t>(VID_IDNUM, 7);
    a->insertValueT<double>(VID_MULTIPLIER, 2.5);
    SetupItemPtr copy = a->duplicate(vork::String("A copy"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->group(), gauges);
    // The gauges A, B and C hold 0 to 2, so the duplicate comes at 3.
    EXPECT_EQ(copy->index(), 3);
    EXPECT_EQ(vork::toUtf8(copy->name()), "A copy");
    EXPECT_EQ(vork::toUtf8(a->name()), "A");
    EXPECT_EQ(copy->getValueT<std::uint16_t>(VID_IDNUM, 0), 7);
    EXPECT_TRUE(copy->hasValue(VID_UUID_STR));
    EXPECT_EQ(copy->getString(VID_UUID_STR).length(), uuid.length());
    EXPECT_NE(copy->getString(VID_UUID_STR), uuid);
    EXPECT_EQ(a->getString(VID_UUID_STR), uuid);

    // The number and the uuid are dropped, the name and the multiplier kept. Both id lists are
    // sorted before they are compared, so the test does not depend on the order getVids returns.
    copy->deleteValuesExcept({ VID_NAME, VID_MULTIPLIER });
    std::vector<std::uint16_t> left;
    copy->getVids(left);
    std::sort(left.begin(), left.end());
    std::vector<std::uint16_t> wanted { VID_NAME, VID_MULTIPLIER };
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(left, wanted);
    EXPECT_EQ(copy->getValueT<double>(VID_MULTIPLIER, 0), 2.5);
    EXPECT_EQ(treeMismatch(*setup().rootItem()), "");
}

// Unique names: the base while no item of the type bears it or a numbered form, else the numbered
// form with the first free number, items anywhere in the tree counting.
TEST(SetupNames, UniqueNames)
{
    // The items in `existing` are created first; then a name is asked for with base, prefix and
    // suffix. A numbered form is prefix, digits, suffix, and `name` only labels the case in
    // failure messages.
    struct Case
    {
        const char* name;
        std::vector<const char*> existing;
        const char* base;
        const char* prefix;
        const char* suffix;
        const char* expected;
    };
    // Some edges: "Oil.2" alone already rules out the plain base, yet 1 is free, giving "Oil.1".
    // The characters / and : stand just before 0 and just after 9 in ASCII, so they catch a digit
    // check that is off by one. With "A" as both prefix and suffix, the single letter "A" is too
    // short to serve as both.
    const Case cases[] = {
        { "freeBase", {}, "Oil", "Oil.", "", "Oil" },
        { "takenBase", { "Oil" }, "Oil", "Oil.", "", "Oil.1" },
        { "firstFreeNumber", { "Oil", "Oil.1", "Oil.3" }, "Oil", "Oil.", "", "Oil.2" },
        { "numberedFormWithoutBase", { "Oil.2" }, "Oil", "Oil.", "", "Oil.1" },
        { "notANumber", { "Oil.x", "Oil.1x" }, "Oil", "Oil.", "", "Oil" },
        { "digitsOnly", { "Oil", "Oil.12" }, "Oil", "Oil.", "", "Oil.1" },
        { "manyDigits", { "Oil", "Oil.1", "Oil.2", "Oil.3", "Oil.4", "Oil.5", "Oil.6", "Oil.7", "Oil.8", "Oil.9",
                            "Oil.10" },
            "Oil", "Oil.", "", "Oil.11" },
        { "secondForm", { "RPM1", "RPM2" }, "RPM1", "RPM", "", "RPM3" },
        { "secondFormFree", {}, "RPM1", "RPM", "", "RPM1" },
        { "suffix", { "T(1)" }, "T(1)", "T(", ")", "T(2)" },
        { "suffixMissing", { "T(1" }, "T(0)", "T(", ")", "T(0)" },
        { "tooShort", { "T" }, "T()", "T(", ")", "T()" },
        { "prefixAndSuffixOverlap", { "A" }, "AA", "A", "A", "AA" },
        { "beforeTheDigits", { "Oil", "Oil./" }, "Oil", "Oil.", "", "Oil.1" },
        { "afterTheDigits", { "Oil", "Oil.:" }, "Oil", "Oil.", "", "Oil.1" },
        { "prefixWithoutNumberCountsAsZero", { "Gauge:Modifier." }, "Gauge:Modifier.1", "Gauge:Modifier.", "",
            "Gauge:Modifier.1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case keeps the names of one case from counting in the next.
        Document fresh;
        SetupItemPtr box = addNamed(*fresh.setup, *fresh.setup->rootItem(), TID_GROUP, "box");
        SetupItemPtr inner = addNamed(*fresh.setup, *box, TID_GROUP, "inner");
        // The names go alternately to the root and to "inner", two levels down: "Oil" and "Oil.3"
        // at the root, "Oil.1" below. A search of the root's children alone would miss the second
        // and return "Oil.1".
        bool deep = false;
        for (const char* n : c.existing) {
            addNamed(*fresh.setup, deep ? *inner : *fresh.setup->rootItem(), TID_OUTPUT, n);
            deep = !deep;
        }
        EXPECT_EQ(vork::toUtf8(fresh.setup->uniqueName(
                      TID_OUTPUT, vork::String(c.base), vork::String(c.prefix), vork::String(c.suffix))),
            c.expected);
        // items of another type do not count
        EXPECT_EQ(vork::toUtf8(fresh.setup->uniqueName(
                      TID_SCALAR, vork::String(c.base), vork::String(c.prefix), vork::String(c.suffix))),
            c.base);
    }
}

// The CAN port of a source is the index of the external equipment that holds it.
TEST(SetupNames, CanPortOfASource)
{
    Document doc;
    ::Setup& setup = *doc.setup;
    SetupItemPtr root = setup.rootItem();
    SetupItemPtr first = addNamed(setup, *root, EQUIP_EXTERNAL, "first");
    SetupItemPtr second = addNamed(setup, *root, EQUIP_EXTERNAL, "second");
    SetupItemPtr other = addNamed(setup, *root, TID_GROUP, "other");
    // The index is read and not assumed to be 0, so the test holds even if a new document already
    // has external equipment.
    const int base = first->index();
    SetupItemPtr a = addNamed(setup, *first, TID_SOURCE, "a");
    SetupItemPtr b = addNamed(setup, *second, TID_SOURCE, "b");
    SetupItemPtr c = addNamed(setup, *other, TID_SOURCE, "c");
    SetupItemPtr deeper = addNamed(setup, *a, TID_SOURCE, "deeper");
    EXPECT_EQ(setup.canPortOf(*a), base);
    EXPECT_EQ(setup.canPortOf(*b), base + 1);
    EXPECT_EQ(setup.canPortOf(*c), -1);
    // Only the direct parent counts. This source lies below external equipment, but its parent is
    // another source, so it has no port.
    EXPECT_EQ(setup.canPortOf(*deeper), -1);
    EXPECT_EQ(setup.canPortOf(*first), -1);
    EXPECT_EQ(setup.canPortOf(*root), -1); // no parent at all
}

// --- node events and brackets

TEST(NodeEvents, ConstructorsCheckTheirFlags)
{
    Document doc;
    SetupGroupPtr group = doc.setup->rootChildren(TID_GROUP);
    try {
        // The kind flag must match the node passed: a group with NodeItem is refused here, and an
        // item with NodeGroup below.
        SetupNodeEvent bad(group.get(), NodeItem);
        FAIL() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_EQ(vork::toUtf8(e.message()), "SetupNodeEvent: Invalid flags");
    }
    EXPECT_THROW(SetupNodeEvent(doc.setup->rootItem().get(), NodeGroup), vork::InternalException);
    SetupNodeEvent a(group.get(), NodeInserted);
    // The caller gave only NodeInserted; the constructor added the kind itself. The event then has
    // a group but no item, and takes its type id from the group.
    EXPECT_EQ(a.flags, NodeGroup | NodeInserted);
    EXPECT_EQ(a.group(), group);
    EXPECT_FALSE(a.item());
    EXPECT_EQ(a.tid(), TID_GROUP);
    SetupNodeEvent b(doc.setup->rootItem().get(), NodeValueChanged);
    // Events for different nodes, here a group and the root item, cannot be merged into one.
    EXPECT_THROW(a.combineWith(b), vork::InternalException);
}

} // namespace
