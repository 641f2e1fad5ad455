// Monitor gauges: found for the item they watch and for no other, and made once per item.
#include "trelliq/setup/monitor_gauges.h"

#include <gtest/gtest.h>

#include "document_helpers.h"

namespace {

using setuptest::Document;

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
    EXPECT_EQ(forA->getValueT<std::uint8_t>(VID_REL_RATE, 0), 1);
    EXPECT_EQ(forA->getString(VID_NAME), vork::String(L"Watched A"));
    EXPECT_EQ(findMonitorGauge(group, a.get()), forA);
    EXPECT_FALSE(findMonitorGauge(group, b.get()));
    const int gauges = group->size();
    EXPECT_FALSE(createMonitorGauge(group, a.get())) << "one per item";
    EXPECT_EQ(group->size(), gauges);
    EXPECT_FALSE(createMonitorGauge(SetupGroupPtr(), b.get()));
    SetupItemPtr forB = ensureMonitorGauge(group, b.get());
    ASSERT_TRUE(forB);
    EXPECT_EQ(forB->getValueT<std::uint8_t>(VID_AUTO, 0), 1);
    EXPECT_EQ(findMonitorGauge(group, b.get()), forB);
    EXPECT_EQ(findMonitorGauge(group, a.get()), forA);
    EXPECT_TRUE(hasMonitorGauge(group, b.get()));
}

} // namespace
