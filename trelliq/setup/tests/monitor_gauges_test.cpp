// Monitor gauges: found for the item they watch and for no other, and made once per item.
#include "trelliq/setup/monitor_gauges.h"

#include <gtest/gtest.h>

#include "document_helpers.h"

namespace {

using setuptest::Document;

// The steps build on one another in a single group: absence is checked before A's gauge exists,
// and the count is taken after it is made, so that a refused second gauge shows as an unchanged
// size.
TEST(MonitorGauges, AreFoundForTheirOwnItemAndMadeOncePerItem)
{
    Document doc;
    ::Setup& setup = *doc.setup;
    SetupItemPtr a = setup.addChannelUndoable(6, vork::String(L"Watched A"));
    SetupItemPtr b = setup.addChannelUndoable(6, vork::String(L"Watched B"));
    ASSERT_TRUE(a && b);
    SetupUndoScope scope(setup, vork::String());
    SetupGroupPtr group = monitorGaugeGroup(setup);
    ASSERT_TRUE(group);
    EXPECT_FALSE(hasMonitorGauge(group, a.get()));
    SetupItemPtr forA = createMonitorGauge(group, a.get());
    ASSERT_TRUE(forA);
    EXPECT_EQ(forA->getValueT<std::uint16_t>(VID_GAUGE, 0), monitors::gaugeCode);
    // The fallback 0 differs from the expected 1, so a gauge that lacks the value fails here too.
    EXPECT_EQ(forA->getValueT<std::uint8_t>(VID_REL_RATE, 0), 1);
    EXPECT_EQ(forA->getString(VID_NAME), vork::String(L"Watched A"));
    EXPECT_EQ(findMonitorGauge(group, a.get()), forA);
    // The group now holds A's gauge, so a search that took the first monitor gauge it met would
    // fail for B.
    EXPECT_FALSE(findMonitorGauge(group, b.get()));
    const int gauges = group->size();
    EXPECT_FALSE(createMonitorGauge(group, a.get())) << "one per item";
    EXPECT_EQ(group->size(), gauges);
    EXPECT_FALSE(createMonitorGauge(SetupGroupPtr(), b.get()));
    // B has no gauge yet, so this call has to make one; the find below must then return that very
    // item.
    SetupItemPtr forB = ensureMonitorGauge(group, b.get());
    ASSERT_TRUE(forB);
    EXPECT_EQ(forB->getValueT<std::uint8_t>(VID_AUTO, 0), 1);
    EXPECT_EQ(findMonitorGauge(group, b.get()), forB);
    EXPECT_EQ(findMonitorGauge(group, a.get()), forA);
    EXPECT_TRUE(hasMonitorGauge(group, b.get()));
}

// A monitor gauge whose watched item was deleted goes; one that watches nothing, one whose item is
// still there and a gauge of another kind stay.
TEST(MonitorGauges, DanglingGaugesAreRemoved)
{
    Document doc;
    ::Setup& setup = *doc.setup;
    SetupItemPtr kept = setup.addChannelUndoable(6, vork::String(L"Kept"));
    SetupItemPtr gone = setup.addChannelUndoable(6, vork::String(L"Gone"));
    SetupItemPtr alsoGone = setup.addChannelUndoable(6, vork::String(L"Also gone"));
    SetupUndoScope scope(setup, vork::String());
    SetupGroupPtr group = monitorGaugeGroup(setup);
    ASSERT_TRUE(group);
    removeDanglingMonitorGauges(SetupGroupPtr()); // nothing to do
    // Counting from here keeps the test independent of what the group already holds. Five gauges
    // are added and two swept, hence before + 3 at the end.
    const int before = group->size();
    SetupItemPtr forKept = createMonitorGauge(group, kept.get());
    SetupItemPtr forGone = createMonitorGauge(group, gone.get());
    SetupItemPtr forAlsoGone = createMonitorGauge(group, alsoGone.get());
    SetupItemPtr forNothing = createMonitorGauge(group, nullptr);
    // It refers to a deleted item under the same key as a monitor gauge and differs in its gauge
    // code, so it stays only if the sweep looks at the code as well as the target.
    SetupItemPtr other = group->insert(-1);
    other->insertValueT<std::uint16_t>(VID_GAUGE, static_cast<std::uint16_t>(monitors::gaugeCode + 1));
    other->createReference(monitors::targetKey, VID_NAME, gone.get());
    ASSERT_TRUE(forKept && forGone && forAlsoGone && forNothing);
    // Two watched items go, so a sweep that ended after its first removal would leave a gauge
    // behind and fail.
    gone->remove();
    alsoGone->remove();
    removeDanglingMonitorGauges(group);
    EXPECT_EQ(group->size(), before + 3);
    EXPECT_TRUE(forKept->isValid());
    EXPECT_FALSE(forGone->isValid());
    EXPECT_FALSE(forAlsoGone->isValid());
    EXPECT_TRUE(forNothing->isValid());
    EXPECT_TRUE(other->isValid());
    EXPECT_EQ(findMonitorGauge(group, kept.get()), forKept);
}

} // namespace
