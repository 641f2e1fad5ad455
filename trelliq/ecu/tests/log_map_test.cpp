// Log maps on their own: defaults, renumbered items, and the stored form that names its items.
#include <gtest/gtest.h>

#include "ecu_fixtures.h"
#include "trelliq/ecu/qin.h"
#include "trelliq/ecu/tables.h"
#include "vork/xml/archive_xml.h"

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

TEST(LogMap, Defaults)
{
    LogMap a;
    LogMap b;
    EXPECT_EQ(a.removeTimeMs, 200);
    EXPECT_EQ(a.weightTimeMs, 400);
    EXPECT_EQ(a.siteAccuracyPercent, 75);
    EXPECT_EQ(a.weight100Percent, 25);
    EXPECT_EQ(a.filterLimit, 10);
    EXPECT_EQ(a.maxAbsoluteChange, 10.0);
    EXPECT_EQ(a.maxPercentChange, 50.0);
    EXPECT_EQ(a.maxAbsoluteChangeNeg, 10.0);
    EXPECT_EQ(a.maxPercentChangeNeg, 50.0);
    EXPECT_EQ(a.logParamIndex, -1);
    EXPECT_EQ(a.mapBaseIndex, 0);
    EXPECT_FALSE(a.useModMap);
    EXPECT_EQ(a.uuid.length(), 36u);
    EXPECT_NE(a.uuid, b.uuid);
    EXPECT_THROW(a.getDependency(5, nullptr), std::out_of_range);
    EXPECT_EQ(a.getDependency(-1, nullptr), nullptr);
}

TEST(LogMap, RenumberingAndSettings)
{
    LogMap map;
    map.logParamIndex = 3;
    map.tertiaryIndex = 3;
    map.hasTertiary = true;
    map.replaceChannel(3, 5);
    EXPECT_EQ(map.logParamIndex, 5);
    EXPECT_EQ(map.tertiaryIndex, 5);
    LogMap copy(map);
    EXPECT_TRUE(copy.settingsEqual(map));
    EXPECT_EQ(copy.uuid, map.uuid);
    copy.maxPercentChange = 1;
    EXPECT_FALSE(copy.settingsEqual(map));
}

TEST(LogMap, StoredByTheNamesOfItsItems)
{
    Qin qin;
    for (const char* name : { "Lambda", "Rpm", "Load" })
        qin.addChannel(located<Parameter>(name, 0x10, 1));
    qin.addMap(std::make_unique<Map>(nullptr, String("Fuel")));
    qin.addMap(std::make_unique<Map>(nullptr, String("Ignition")));
    LogMap& map = qin.addLogMap(std::make_unique<LogMap>(nullptr, String("Learn")));
    map.logParamIndex = 0;
    map.mapBaseIndex = 1;
    map.secondaryIndex = 2;
    map.hasSecondary = true;
    // Switched off, the tertiary channel is not stored but stays chosen in the map.
    map.tertiaryIndex = 1;
    map.hasTertiary = false;
    map.removeTimeMs = 150;
    map.filterType = LogMap::BellShaped;

    vork::ArchiveXml save(vork::ArchiveMode(0));
    save.beginGroup(L"logmap");
    map.serialize(save);
    save.endGroup();
    const String text = save.toString(false);
    EXPECT_EQ(map.logParamIndex, 0);
    EXPECT_EQ(map.mapBaseIndex, 1);
    EXPECT_EQ(map.secondaryIndex, 2);
    EXPECT_TRUE(map.hasSecondary);
    EXPECT_EQ(map.tertiaryIndex, 1);
    EXPECT_FALSE(map.hasTertiary);

    // Read back into a description whose channels come in another order.
    Qin other;
    for (const char* name : { "Load", "Lambda", "Rpm" })
        other.addChannel(located<Parameter>(name, 0x10, 1));
    other.addMap(std::make_unique<Map>(nullptr, String("Ignition")));
    LogMap& read = other.addLogMap(std::make_unique<LogMap>(nullptr, String()));
    vork::ArchiveXml load(vork::ArchiveLoad);
    ASSERT_TRUE(load.fromString(text).ok);
    ASSERT_TRUE(load.beginGroup(L"logmap"));
    read.serialize(load);
    EXPECT_EQ(read.name(nullptr), String("Learn"));
    EXPECT_EQ(read.uuid, map.uuid);
    EXPECT_EQ(read.logParamIndex, 1);
    EXPECT_EQ(read.mapBaseIndex, 0);
    EXPECT_EQ(read.secondaryIndex, 0);
    EXPECT_TRUE(read.hasSecondary);
    EXPECT_EQ(read.tertiaryIndex, -1);
    EXPECT_FALSE(read.hasTertiary);
    EXPECT_EQ(read.removeTimeMs, 150);
    EXPECT_EQ(read.filterType, LogMap::BellShaped);
}

} // namespace
