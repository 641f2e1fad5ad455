// Update hints over a database read through the provider: the objects a hint grows to, its references
// and merging.
#include "editor/commands/document.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using testing::DatabaseFixture;

// Builds update hints for objects of a small database and checks which other objects they pull in,
// which types they ask to rebuild and how many references they hold. A hint grows while it is
// constructed, from the object and action it is given, and its created, modified and deleted sets
// are then compared. M1 has two signals so that growth from one mapping to its sibling shows. C
// starts in M2 only, which leaves it free to be mapped into M1 later, and no value uses the
// attribute definition.
constexpr char kHintBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ C : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "Unused" INT 0 10;
)";

class UpdateHintTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_EQ(OpenDbc(database, kHintBody, "hints.dbc"), 0);
    }
    // The database closes before the base fixture is torn down, the reverse of SetUp.
    void TearDown() override
    {
        database.Close();
        DatabaseFixture::TearDown();
    }
    VSgbDatabase database;
};

TEST_F(UpdateHintTest, AnAdapterIsHeldOncePerSet)
{
    VSignalAd* signal = database.FindSignal("A");
    ASSERT_NE(signal, nullptr);
    const int count = signal->RefCount();
    {
        // Each set holds one reference per adapter. Building takes one, adding to the same set
        // again takes none, and the deleted set takes a second. The copy doubles these two, so the
        // signal stands at count + 4, which is afterBuild + 3. Merging equal sets adds nothing,
        // and the end of the scope gives all four back.
        VSgbUpdateHint hint(VSgbUpdateHint::Modified, *signal, database);
        const int afterBuild = signal->RefCount();
        EXPECT_EQ(afterBuild, count + 1);
        hint.AddModified(*signal);
        EXPECT_EQ(signal->RefCount(), afterBuild);
        hint.AddDeleted(*signal);
        EXPECT_EQ(signal->RefCount(), afterBuild + 1);
        VSgbUpdateHint copy(hint);
        EXPECT_EQ(signal->RefCount(), afterBuild + 3);
        hint.Merge(copy);
        EXPECT_EQ(signal->RefCount(), afterBuild + 3);
    }
    EXPECT_EQ(signal->RefCount(), count);
}

TEST_F(UpdateHintTest, TheLastReferenceOfAHintDestroysTheAdapter)
{
    // The flag lives outside the adapter, so it can still be read once the adapter is gone.
    bool destroyed = false;
    struct WatchedAd : VVehicleAd
    {
        using VVehicleAd::VVehicleAd;
        bool* flag = nullptr;
        ~WatchedAd() noexcept(false) override { *flag = true; }
    };
    // No AddRef follows, so the hint's reference is the only one and the end of its scope destroys
    // the object. The flag pointer must be set before that, since the destructor writes through
    // it.
    auto* vehicle = new WatchedAd(nullptr, database);
    vehicle->flag = &destroyed;
    {
        VSgbUpdateHint hint(VSgbUpdateHint::Deleted, *vehicle, database);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST_F(UpdateHintTest, WhatAHintGrowsTo)
{
    VSignalAd* a = database.FindSignal("A");
    VMessageAd* m1 = database.FindMessage("M1");
    VMessageSignalAd* msA = database.FindItem(*m1->GetDbID(), *a->GetDbID());
    ASSERT_NE(msA, nullptr);
    VMessageSignalAd* msB = database.FindItem(*m1->GetDbID(), *database.FindSignal("B")->GetDbID());
    {
        SCOPED_TRACE("a changed message signal marks the message's signals");
        VSgbUpdateHint hint(VSgbUpdateHint::Modified, *msA, database);
        // The set is compared whole: the sibling mapping joins, but neither the message nor the
        // signal does.
        EXPECT_EQ(hint.GetModifiedObjects(), (VSgbUpdateHint::AdapterSet { msA, msB }));
        EXPECT_TRUE(hint.GetRebuildTypes().empty());
    }
    {
        SCOPED_TRACE("a deleted signal: its message signal deleted, the message's signals modified");
        VSgbUpdateHint hint(VSgbUpdateHint::Deleted, *a, database);
        EXPECT_EQ(hint.GetDeletedObjects().count(a), 1u);
        EXPECT_EQ(hint.GetDeletedObjects().count(msA), 1u);
        EXPECT_EQ(hint.GetModifiedObjects().count(msB), 1u);
        // The mapping of the deleted signal is in the modified set as well as in the deleted one,
        // so the sets may overlap.
        EXPECT_EQ(hint.GetModifiedObjects().count(msA), 1u);
        EXPECT_TRUE(hint.GetCreatedObjects().empty());
    }
    {
        SCOPED_TRACE("a message marks its message signals");
        VSgbUpdateHint hint(VSgbUpdateHint::Modified, *m1, database);
        EXPECT_EQ(hint.GetModifiedObjects(), (VSgbUpdateHint::AdapterSet { m1, msA, msB }));
    }
}

TEST_F(UpdateHintTest, AMappingHintNamesTheMappingsOfItsMessageAsTheyAreNow)
{
    // Mappings made after the open count, a deleted one no longer does.
    VMessageAd* m1 = database.FindMessage("M1");
    VSignalAd* c = database.FindSignal("C");
    VMessageSignalAd* msA = database.FindItem(*m1->GetDbID(), *database.FindSignal("A")->GetDbID());
    VMessageSignalAd* msB = database.FindItem(*m1->GetDbID(), *database.FindSignal("B")->GetDbID());
    ASSERT_TRUE(m1 && c && msA && msB);
    VMessageSignalAd* msC = nullptr;
    // C is now mapped in both M1 and M2. The expected sets below hold only M1's mappings, so a
    // hint must not follow the signal into the other message.
    ASSERT_LT(database.CreateDataAdImp(*m1, *c, 16, msC).Type(), 120);
    ASSERT_NE(msC, nullptr);
    struct Case
    {
        const char* name;
        VDataAdRoot* object;
        VSgbUpdateHint::AdapterSet modified;
    };
    {
        const Case cases[] = {
            { "the new mapping", msC, { msA, msB, msC } },
            { "an old mapping", msA, { msA, msB, msC } },
            { "the message", m1, { m1, msA, msB, msC } },
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            // The temporary hint lives until the comparison is done and drops its references
            // before the next case.
            EXPECT_EQ(VSgbUpdateHint(VSgbUpdateHint::Modified, *k.object, database).GetModifiedObjects(), k.modified);
        }
    }
    // This reference keeps the object in existence across the delete. The hints below must leave
    // it out because it is no longer a mapping of M1, not because its memory is gone.
    msB->AddRef();
    ASSERT_LT(database.DeleteDataAdImp(*msB).Code(), 120);
    {
        // The expected sets are spelled out anew, since the same objects now grow to one mapping
        // fewer: M1 gives itself, msA and msC.
        const Case cases[] = {
            { "after a delete, a mapping", msC, { msA, msC } },
            { "after a delete, the message", m1, { m1, msA, msC } },
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            EXPECT_EQ(VSgbUpdateHint(VSgbUpdateHint::Modified, *k.object, database).GetModifiedObjects(), k.modified);
        }
    }
    // Gives back the reference taken before the delete; msB must not be used after this.
    msB->Release();
}

TEST_F(UpdateHintTest, RebuildTypes)
{
    VAttrDefAd* unused = nullptr;
    for (VAttrDefAd* def : database.GetAttrDefList())
        if (def->GetName() == "Unused")
            unused = def;
    ASSERT_NE(unused, nullptr);
    {
        SCOPED_TRACE("a modified definition no value uses");
        VSgbUpdateHint hint(VSgbUpdateHint::Modified, *unused, database);
        // Two entries are expected, -1 and the definition's own object type, while the modified
        // set stays at the definition alone.
        EXPECT_EQ(hint.GetRebuildTypes(), (std::set<int> { -1, unused->GetAttrObjectType() }));
        EXPECT_EQ(hint.GetModifiedObjects(), (VSgbUpdateHint::AdapterSet { unused }));
    }
    {
        SCOPED_TRACE("a created signal group");
        auto* group = new VSignalGroupAd(nullptr, database);
        // Without this reference the hint would hold the last one and destroy the group at the end
        // of the inner scope, before the Release below.
        group->AddRef();
        {
            VSgbUpdateHint hint(VSgbUpdateHint::Created, *group, database);
            EXPECT_EQ(hint.GetRebuildTypes(), std::set<int> { 17 });
            EXPECT_EQ(hint.GetCreatedObjects(), (VSgbUpdateHint::AdapterSet { group }));
        }
        group->Release();
    }
    {
        SCOPED_TRACE("a vehicle holds only itself");
        auto* vehicle = new VVehicleAd(nullptr, database);
        vehicle->AddRef();
        {
            // The vehicle has nothing to grow to, so the other sets and the rebuild types stay
            // empty.
            VSgbUpdateHint hint(VSgbUpdateHint::Modified, *vehicle, database);
            EXPECT_EQ(hint.GetModifiedObjects(), (VSgbUpdateHint::AdapterSet { vehicle }));
            EXPECT_TRUE(hint.GetCreatedObjects().empty());
            EXPECT_TRUE(hint.GetDeletedObjects().empty());
            EXPECT_TRUE(hint.GetRebuildTypes().empty());
        }
        vehicle->Release();
    }
}

TEST_F(UpdateHintTest, AnUnknownActionIsAnAssertion)
{
    VSignalAd* a = database.FindSignal("A");
    const int count = a->RefCount();
    // None of these values is one of the actions Created, Modified or Deleted.
    for (int action : { 0, 4, -1 }) {
        SCOPED_TRACE(action);
        EXPECT_THROW(VSgbUpdateHint(action, *a, database), VSgbAssertException);
    }
    // A constructor that throws gets no destructor call, so a reference taken before the throw
    // could leak. The unchanged count shows that none is left behind.
    EXPECT_EQ(a->RefCount(), count);
}

} // namespace
} // namespace editor
