// Remembered answers of the item tree: reference resolutions and shallow finds by name must give
// what the store itself answers after every kind of edit, and the record of additions must tell
// mere additions from every other change.
#include "trelliq/document/internal/setup_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/tests/document_helpers.h"
#include "vork/base/format.h"

namespace {

using setuptest::addNamed;
using setuptest::Document;

/// A box with many named gauges (enough for the name index) and an owner referring to one of them.
class Lookups : public ::testing::Test
{
public:
    static constexpr int kGauges = 80;

    Lookups()
    {
        box = addNamed(setup(), *setup().rootItem(), TID_GROUP, "box");
        for (int i = 0; i < kGauges; ++i)
            addNamed(setup(), *box, TID_GAUGE, ("G" + std::to_string(i)).c_str());
        gauges = box->childGroup(TID_GAUGE);
        owner = addNamed(setup(), *setup().rootItem(), TID_GROUP, "owner");
        SetupUndoScope scope(setup(), vork::String("refer"));
        owner->createReference(1, VID_NAME, gauges->item(40).get());
    }

    SetupModel& setup() { return *doc.setup; }

    /// What the store answers for the owner's reference 1.
    SetupItem* storeTarget()
    {
        return setup().itemForStoreItem(CBX_getReference(owner->storeItem(), 1)).get();
    }
    SetupItem* storeFind(const char* name)
    {
        const std::u16string wide = clbrn::toStoreUtf16(vork::String(name));
        return setup()
            .itemForStoreItem(CBX_findShallowUtf16(box->storeItem(), TID_GAUGE, VID_NAME, wide.c_str()))
            .get();
    }
    SetupItem* treeFind(const char* name)
    {
        return box->findShallowUtf16(TID_GAUGE, VID_NAME, vork::String(name)).get();
    }

    void edit(const std::function<void()>& change)
    {
        SetupUndoScope scope(setup(), vork::String("edit"));
        change();
    }

    Document doc;
    SetupItemPtr box;
    SetupGroupPtr gauges;
    SetupItemPtr owner;
};

struct LookupCase
{
    const char* name;
    std::function<void(Lookups&)> change;
};

// A find by another text value is answered by its own index, not by the one of the names.
TEST_F(Lookups, AFindByAnotherValueIsNotAnsweredByTheNames)
{
    ASSERT_TRUE(CBX_isVariableSize(VID_COMMENT) || CBX_isLongVariableSize(VID_COMMENT));
    edit([&] {
        for (int i = 0; i < kGauges; ++i)
            gauges->item(i)->insertUtf16(
                VID_COMMENT, vork::String(("G" + std::to_string(kGauges - 1 - i)).c_str()));
    });
    const auto storeFindComment = [&](const char* text) {
        const std::u16string wide = clbrn::toStoreUtf16(vork::String(text));
        return setup()
            .itemForStoreItem(CBX_findShallowUtf16(box->storeItem(), TID_GAUGE, VID_COMMENT, wide.c_str()))
            .get();
    };
    ASSERT_EQ(treeFind("G3"), gauges->item(3).get()); // the names are indexed first
    for (const char* text : { "G3", "G40", "G79" }) {
        SCOPED_TRACE(text);
        SetupItem* found = box->findShallowUtf16(TID_GAUGE, VID_COMMENT, vork::String(text)).get();
        EXPECT_EQ(found, storeFindComment(text));
        EXPECT_EQ(found, gauges->item(kGauges - 1 - std::stoi(text + 1)).get());
    }
    EXPECT_EQ(treeFind("G3"), gauges->item(3).get());
}

// Finds by name in two large groups of one box are answered each by the index of its own group.
TEST_F(Lookups, EachGroupOfTheBoxHasItsOwnNameIndex)
{
    edit([&] {
        for (int i = 0; i < kGauges; ++i)
            box->appendChild(TID_OUTPUT)
                ->insertUtf16(VID_NAME, vork::String(("O" + std::to_string(i)).c_str()));
    });
    SetupGroupPtr outputs = box->childGroup(TID_OUTPUT);
    ASSERT_EQ(treeFind("G7"), gauges->item(7).get()); // the gauges' names are indexed first
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(
            box->findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("O7")).get(), outputs->item(7).get());
        EXPECT_FALSE(box->findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("G7")));
        EXPECT_EQ(treeFind("G12"), gauges->item(12).get());
        EXPECT_FALSE(treeFind("O12"));
    }
}

// More reference entries than the first buckets hold twice over: each gauge still lists exactly the
// owners that refer to it, in the order they were made, also after some entries went.
TEST_F(Lookups, ReferrersStayExactAmongThousandsOfEntries)
{
    constexpr int kOwners = 4300;
    std::vector<SetupItemPtr> owners;
    {
        SetupUndoScope scope(setup(), vork::String("many"));
        for (int i = 0; i < kOwners; ++i) {
            SetupItemPtr o
                = addNamed(setup(), *setup().rootItem(), TID_GROUP, ("o" + std::to_string(i)).c_str());
            o->createReference(1, VID_NAME, gauges->item(i % kGauges).get());
            owners.push_back(o);
        }
    }
    {
        SetupUndoScope scope(setup(), vork::String("fewer"));
        for (int i = 0; i < kOwners; i += 3)
            owners[static_cast<std::size_t>(i)]->removeReference(1);
    }
    // the owners listed for each gauge, in order when `ordered`, else sorted with the expected ones
    auto check = [&](bool removed, bool ordered) {
        for (int g = 0; g < kGauges; ++g) {
            SCOPED_TRACE(g);
            std::vector<SetupItemPtr> users;
            gauges->item(g)->referrers(users);
            std::vector<SetupItem*> expected;
            if (g == 40)
                expected.push_back(owner.get());
            for (int i = g; i < kOwners; i += kGauges)
                if (!removed || i % 3 != 0)
                    expected.push_back(owners[static_cast<std::size_t>(i)].get());
            std::vector<SetupItem*> listed;
            for (const SetupItemPtr& user : users)
                listed.push_back(user->parentItem().get());
            if (!ordered) {
                std::sort(listed.begin(), listed.end());
                std::sort(expected.begin(), expected.end());
            }
            ASSERT_EQ(listed, expected);
        }
    };
    check(true, true);
    // the removed entries come back with the undo, and go again with the redo
    doc.history.undo();
    check(false, false);
    doc.history.redo();
    check(true, false);
}

class LookupAfterEdit : public Lookups, public ::testing::WithParamInterface<LookupCase>
{
};

TEST_P(LookupAfterEdit, AnswersAsTheStoreDoes)
{
    // asked once before, so that an answer is remembered
    ASSERT_EQ(owner->getReference(1).get(), storeTarget());
    ASSERT_EQ(owner->getReference(1).get(), gauges->item(40).get());
    for (const char* name : { "G40", "G3", "fresh", "G79" })
        ASSERT_EQ(treeFind(name), storeFind(name)) << name;
    GetParam().change(*this);
    EXPECT_EQ(owner->getReference(1).get(), storeTarget());
    for (const char* name : { "G40", "G3", "fresh", "G79", "G0" })
        EXPECT_EQ(treeFind(name), storeFind(name)) << name;
}

// After the edit each gauge lists as its referrers exactly the owner's entries that resolve to it
// (whatever their number): a namesake the entry's key also matches lists none.
TEST_P(LookupAfterEdit, ReferrersAreTheEntriesThatResolveToTheItem)
{
    ASSERT_EQ(owner->getReference(1).get(), gauges->item(40).get());
    GetParam().change(*this);
    ASSERT_EQ(owner->getReference(1).get(), storeTarget());
    int referred = 0;
    for (int i = 0; i < gauges->size(); ++i) {
        SetupItemPtr gauge = gauges->item(i);
        SCOPED_TRACE(vork::toUtf8(gauge->getString(VID_NAME)) + " at " + std::to_string(i));
        std::size_t expected = 0;
        for (std::uint16_t rid : { 1, 2 })
            if (owner->getReference(rid).get() == gauge.get())
                ++expected;
        std::vector<SetupItemPtr> users;
        gauge->referrers(users);
        ASSERT_EQ(users.size(), expected);
        for (const SetupItemPtr& user : users) {
            EXPECT_EQ(user->tid(), TID_REFERENCE);
            EXPECT_EQ(user->parentItem().get(), owner.get());
        }
        referred += static_cast<int>(expected);
    }
    const bool refers = owner->getReference(1) || owner->getReference(2);
    EXPECT_EQ(referred > 0, refers);
}

INSTANTIATE_TEST_SUITE_P(Edits, LookupAfterEdit,
    ::testing::Values(LookupCase { "nothing", [](Lookups&) {} },
        LookupCase { "targetRenamed",
            [](Lookups& t) {
                t.edit([&] { t.gauges->item(40)->insertUtf16(VID_NAME, vork::String("moved")); });
            } },
        LookupCase { "otherRenamedToTheName",
            [](Lookups& t) {
                t.edit([&] { t.gauges->item(3)->insertUtf16(VID_NAME, vork::String("fresh")); });
            } },
        LookupCase { "earlierTwinMade",
            [](Lookups& t) {
                t.edit([&] {
                    SetupItemPtr twin = t.gauges->insert(0);
                    twin->insertUtf16(VID_NAME, vork::String("G40"));
                });
            } },
        LookupCase { "laterTwinMovedFirst",
            [](Lookups& t) {
                t.edit([&] { t.box->appendChild(TID_GAUGE)->insertUtf16(VID_NAME, vork::String("G40")); });
                t.edit([&] { t.gauges->item(t.gauges->size() - 1)->setIndex(0); });
            } },
        LookupCase { "targetRemoved", [](Lookups& t) { t.edit([&] { t.gauges->remove(40); }); } },
        LookupCase { "otherRemoved", [](Lookups& t) { t.edit([&] { t.gauges->remove(3); }); } },
        LookupCase { "earlierTwinMadeThenRemoved",
            [](Lookups& t) {
                t.edit([&] { t.gauges->insert(0)->insertUtf16(VID_NAME, vork::String("G40")); });
                EXPECT_EQ(t.owner->getReference(1).get(), t.storeTarget());
                t.edit([&] { t.gauges->remove(0); });
            } },
        LookupCase { "otherEntryRemoved",
            [](Lookups& t) {
                t.edit([&] { t.owner->createReference(2, VID_NAME, t.gauges->item(3).get()); });
                EXPECT_EQ(t.owner->getReference(1).get(), t.storeTarget());
                t.edit([&] { t.owner->removeReference(2); });
            } },
        LookupCase { "allTargetsCleared", [](Lookups& t) { t.edit([&] { t.gauges->clear(); }); } },
        LookupCase { "keyOfTheEntryChanged",
            [](Lookups& t) {
                t.edit([&] { t.owner->createReference(1, VID_NAME, t.gauges->item(3).get()); });
            } },
        LookupCase { "entryRemoved", [](Lookups& t) { t.edit([&] { t.owner->removeReference(1); }); } },
        // the entry itself written: its number, or the name it looks for
        LookupCase { "entryRenumbered",
            [](Lookups& t) {
                t.edit(
                    [&] { t.owner->childItem(TID_REFERENCE, 0)->insertValueT<std::uint16_t>(VID_RID, 2); });
            } },
        LookupCase { "entrysNameRewritten",
            [](Lookups& t) {
                t.edit(
                    [&] { t.owner->childItem(TID_REFERENCE, 0)->insertUtf16(VID_NAME, vork::String("G3")); });
            } },
        LookupCase { "entrysNameDeleted",
            [](Lookups& t) {
                t.edit([&] { t.owner->childItem(TID_REFERENCE, 0)->deleteValue(VID_NAME); });
            } },
        LookupCase { "newItemNamed",
            [](Lookups& t) {
                t.edit([&] { t.box->appendChild(TID_GAUGE)->insertUtf16(VID_NAME, vork::String("fresh")); });
            } },
        LookupCase { "undoneAndRedone",
            [](Lookups& t) {
                t.edit([&] { t.gauges->item(40)->insertUtf16(VID_NAME, vork::String("moved")); });
                t.doc.history.undo();
                EXPECT_EQ(t.owner->getReference(1).get(), t.storeTarget());
                t.doc.history.redo();
            } }),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// --- the record of additions

struct RecordCase
{
    const char* name;
    std::function<void(Lookups&)> change;
    bool additions;
};

class RecordOfAdditions : public Lookups, public ::testing::WithParamInterface<RecordCase>
{
};

TEST_P(RecordOfAdditions, TellsAdditionsFromOtherChanges)
{
    const std::uint64_t before = setup().reshapeCount();
    GetParam().change(*this);
    EXPECT_EQ(setup().reshapeCount() == before, GetParam().additions);
}

INSTANTIATE_TEST_SUITE_P(Edits, RecordOfAdditions,
    ::testing::Values(RecordCase { "nothing", [](Lookups&) {}, true },
        RecordCase {
            "newNamedItem", [](Lookups& t) { addNamed(t.setup(), *t.box, TID_GAUGE, "new"); }, true },
        RecordCase { "newItemWithAReference",
            [](Lookups& t) {
                t.edit([&] {
                    SetupItemPtr item = t.box->appendChild(TID_GAUGE);
                    item->createReference(1, VID_NAME, t.gauges->item(2).get());
                });
            },
            true },
        RecordCase { "valueOfAnOlderItem",
            [](Lookups& t) { t.edit([&] { t.gauges->item(5)->insertUtf16(VID_NAME, vork::String("x")); }); },
            false },
        // a new entry under an older item is new too; replacing one removes the old entry
        RecordCase { "newReferenceOfAnOlderItem",
            [](Lookups& t) {
                t.edit([&] { t.owner->createReference(2, VID_NAME, t.gauges->item(2).get()); });
            },
            true },
        RecordCase { "replacedReferenceOfAnOlderItem",
            [](Lookups& t) {
                t.edit([&] { t.owner->createReference(1, VID_NAME, t.gauges->item(2).get()); });
            },
            false },
        RecordCase { "removal", [](Lookups& t) { t.edit([&] { t.gauges->remove(7); }); }, false },
        RecordCase { "move", [](Lookups& t) { t.edit([&] { t.gauges->item(7)->setIndex(0); }); }, false },
        RecordCase { "undo", [](Lookups& t) { t.doc.history.undo(); }, false }),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST_F(Lookups, RecordedAdditionsNameTheNewItemsAndReferences)
{
    SetupChanges changes;
    SetupItemPtr item;
    bool additions = false;
    // taken inside the bracket, before the channel models take them at its end
    edit([&] {
        setup().takeChanges(changes);
        item = box->appendChild(TID_GAUGE);
        item->insertUtf16(VID_NAME, vork::String("new"));
        item->createReference(1, VID_NAME, gauges->item(2).get());
        additions = setup().takeChanges(changes);
    });
    ASSERT_TRUE(additions);
    ASSERT_GE(changes.inserted.size(), 2u);
    EXPECT_EQ(changes.inserted.front(), item);
    ASSERT_EQ(changes.references.size(), 1u);
    EXPECT_EQ(changes.references.front()->parentItem(), item);
    // then nothing was written: the next take has nothing, and says so
    EXPECT_TRUE(setup().takeChanges(changes));
    EXPECT_TRUE(changes.inserted.empty());
}

} // namespace
