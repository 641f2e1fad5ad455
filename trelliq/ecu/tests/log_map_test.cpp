// Log maps on their own: defaults, renumbered items, and the stored form that names its items.
#include <gtest/gtest.h>

#include "ecu_fixtures.h"
#include "memory_calibration.h"
#include "trelliq/ecu/qin.h"
#include "trelliq/ecu/tables.h"
#include "vork/xml/archive_xml.h"

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

// Raw 16-bit value, the type of the Rpm channel that the tests below choose as log parameter.
Number u16(std::uint64_t v)
{
    return Number::fromUnsigned(v, Number::U16);
}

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
    // 36 is the length of a UUID in text form with its hyphens. Each new map gets its own, so two
    // default maps differ in it.
    EXPECT_EQ(a.uuid.length(), 36u);
    EXPECT_NE(a.uuid, b.uuid);
    // Dependencies are numbered 0 to 4. The first index past them throws, while -1 quietly gives
    // null.
    EXPECT_THROW(a.getDependency(5, nullptr), std::out_of_range);
    EXPECT_EQ(a.getDependency(-1, nullptr), nullptr);
}

TEST(LogMap, RenumberingAndSettings)
{
    LogMap map;
    map.logParamIndex = 3;
    // Two settings name the same channel, so one replaceChannel call has to move both.
    map.tertiaryIndex = 3;
    map.hasTertiary = true;
    map.replaceChannel(3, 5);
    EXPECT_EQ(map.logParamIndex, 5);
    EXPECT_EQ(map.tertiaryIndex, 5);
    // Copying keeps the uuid too: the copy stands for the same log map, unlike a newly built one.
    LogMap copy(map);
    EXPECT_TRUE(copy.settingsEqual(map));
    EXPECT_EQ(copy.uuid, map.uuid);
    // One setting that differs from the default of 50 is enough to make the comparison fail.
    copy.maxPercentChange = 1;
    EXPECT_FALSE(copy.settingsEqual(map));
}

TEST(LogMap, StoredByTheNamesOfItsItems)
{
    Qin qin;
    // The order of adding gives the indexes: Lambda 0, Rpm 1, Load 2. The maps below become Fuel 0
    // and Ignition 1.
    for (const char* name : { "Lambda", "Rpm", "Load" })
        qin.addChannel(located<Parameter>(name, 0x10, 1));
    qin.addMap(std::make_unique<Map>(nullptr, String("Fuel")));
    qin.addMap(std::make_unique<Map>(nullptr, String("Ignition")));
    LogMap& map = qin.addLogMap(std::make_unique<LogMap>(nullptr, String("Learn")));
    // By name the choices are Lambda as log parameter, Ignition as base map and Load as secondary
    // channel.
    map.logParamIndex = 0;
    map.mapBaseIndex = 1;
    map.secondaryIndex = 2;
    map.hasSecondary = true;
    // Switched off, the tertiary channel is not stored but stays chosen in the map.
    map.tertiaryIndex = 1;
    map.hasTertiary = false;
    map.removeTimeMs = 150;
    map.filterType = LogMap::BellShaped;

    // Mode 0 saves. The loading archives further down are opened with ArchiveLoad instead.
    vork::ArchiveXml save(vork::ArchiveMode(0));
    save.beginGroup(L"logmap");
    map.serialize(save);
    save.endGroup();
    const String text = save.toString(false);
    // Saving turns indexes into names for the archive only; the map itself has to come out
    // unchanged, and it is saved a second time below.
    EXPECT_EQ(map.logParamIndex, 0);
    EXPECT_EQ(map.mapBaseIndex, 1);
    EXPECT_EQ(map.secondaryIndex, 2);
    EXPECT_TRUE(map.hasSecondary);
    EXPECT_EQ(map.tertiaryIndex, 1);
    EXPECT_FALSE(map.hasTertiary);

    // Read back into a description whose channels come in another order.
    Qin other;
    // Here Load is 0, Lambda 1 and Rpm 2, and Ignition is the only map, at 0. An index copied as a
    // plain number would therefore choose the wrong item.
    for (const char* name : { "Load", "Lambda", "Rpm" })
        other.addChannel(located<Parameter>(name, 0x10, 1));
    other.addMap(std::make_unique<Map>(nullptr, String("Ignition")));
    // Built without a name, so that the name checked below can only come from the archive.
    LogMap& read = other.addLogMap(std::make_unique<LogMap>(nullptr, String()));
    vork::ArchiveXml load(vork::ArchiveLoad);
    ASSERT_TRUE(load.fromString(text).ok);
    ASSERT_TRUE(load.beginGroup(L"logmap"));
    read.serialize(load);
    EXPECT_EQ(read.name(nullptr), String("Learn"));
    // The stored uuid replaces the one this map was given when it was built.
    EXPECT_EQ(read.uuid, map.uuid);
    // Lambda moves from 0 to 1, Ignition from 1 to 0 and Load from 2 to 0.
    EXPECT_EQ(read.logParamIndex, 1);
    EXPECT_EQ(read.mapBaseIndex, 0);
    EXPECT_EQ(read.secondaryIndex, 0);
    EXPECT_TRUE(read.hasSecondary);
    // Nothing was stored for the switched-off channel, so no choice arrives, although the saved
    // map still held index 1.
    EXPECT_EQ(read.tertiaryIndex, -1);
    EXPECT_FALSE(read.hasTertiary);
    EXPECT_EQ(read.removeTimeMs, 150);
    EXPECT_EQ(read.filterType, LogMap::BellShaped);

    // Switched on, the tertiary channel is found by its name, also as the first channel.
    map.hasTertiary = true;
    // Index 2 is Load in the saved map's description and position 0 in the other one. A lookup
    // that took 0 for "not found" would fail here.
    map.tertiaryIndex = 2;
    vork::ArchiveXml again(vork::ArchiveMode(0));
    again.beginGroup(L"logmap");
    map.serialize(again);
    again.endGroup();
    LogMap& third = other.addLogMap(std::make_unique<LogMap>(nullptr, String()));
    vork::ArchiveXml reload(vork::ArchiveLoad);
    ASSERT_TRUE(reload.fromString(again.toString(false)).ok);
    ASSERT_TRUE(reload.beginGroup(L"logmap"));
    third.serialize(reload);
    EXPECT_EQ(third.tertiaryIndex, 0);
    EXPECT_TRUE(third.hasTertiary);
    // A channel renamed since answers to one of its old names; a stored name nobody has chooses nothing.
    Qin renamed;
    Parameter& loadChannel = renamed.addChannel(located<Parameter>("Load", 0x10, 1));
    loadChannel.oldNames() = { String("Boost") };
    Parameter& afr = renamed.addChannel(located<Parameter>("AFR", 0x10, 1));
    // Lambda is the second of the old names, so the search must go through the whole list and not
    // only its first entry.
    afr.oldNames() = { String("O2"), String("Lambda") };
    LogMap& byOldName = renamed.addLogMap(std::make_unique<LogMap>(nullptr, String()));
    vork::ArchiveXml loadRenamed(vork::ArchiveLoad);
    ASSERT_TRUE(loadRenamed.fromString(text).ok);
    ASSERT_TRUE(loadRenamed.beginGroup(L"logmap"));
    // The text is the first one saved, with Lambda, Ignition and Load. Lambda is found as an old
    // name of AFR at 1, and Load by its current name at 0.
    byOldName.serialize(loadRenamed);
    EXPECT_EQ(byOldName.logParamIndex, 1);
    EXPECT_EQ(byOldName.secondaryIndex, 0);
    // An unknown name gives -1 and does not stop the loading: the two channels above are still
    // resolved.
    EXPECT_EQ(byOldName.mapBaseIndex, -1) << "no map named Ignition";
}

/// A description with three channels of the given raw sizes and one 3 x 4 map under a log map.
struct LearningQin
{
    Qin qin;
    // Points into qin, which owns the log map, so it is valid only as long as this struct lives.
    LogMap* map = nullptr;

    // The channels get the indexes 0 to 2 in this order, and the tests choose them by number.
    // Their sizes of one, four and two bytes let the width of a target be tested for each; Trim is
    // the signed one.
    LearningQin()
    {
        qin.addChannel(located<Parameter>("Lambda", 0x10, 1));
        qin.addChannel(located<Parameter>("Trim", 0x20, 4, true));
        qin.addChannel(located<Parameter>("Rpm", 0x30, 2));
        auto base = std::make_unique<Map>(nullptr, String("Fuel"));
        // The counts are set before the map is handed over. They give the 3 x 4 = 12 points that
        // the log map takes over from its base map.
        base->xAxis().count = 3;
        base->yAxis().count = 4;
        qin.addMap(std::move(base));
        map = &qin.addLogMap(std::make_unique<LogMap>(nullptr, String("Learn")));
    }
};

// The five slots are fixed: 0 is empty here, 1 is the base map, 2 the log parameter, 3 the
// secondary and 4 the tertiary channel. The indexes stay set throughout; a switched-off channel
// gives null in its slot instead of moving the others up.
TEST(LogMap, DependenciesFollowTheChosenItems)
{
    LearningQin q;
    LogMap& map = *q.map;
    map.logParamIndex = 1;
    map.secondaryIndex = 2;
    map.tertiaryIndex = 0;
    struct Case
    {
        const char* name;
        bool secondary, tertiary;
        MetaObject* expected[5];
    } cases[] = {
        { "neither extra channel", false, false, { nullptr, q.qin.mapAt(0), q.qin.channelAt(1), nullptr, nullptr } },
        { "secondary only", true, false,
            { nullptr, q.qin.mapAt(0), q.qin.channelAt(1), q.qin.channelAt(2), nullptr } },
        { "both", true, true,
            { nullptr, q.qin.mapAt(0), q.qin.channelAt(1), q.qin.channelAt(2), q.qin.channelAt(0) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.hasSecondary = c.secondary;
        map.hasTertiary = c.tertiary;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(map.getDependency(i, nullptr), c.expected[i]) << i;
    }
    // The count includes the empty slots, so it does not depend on which channels are switched on.
    EXPECT_EQ(map.dependencyCount(nullptr), 5u);
    EXPECT_EQ(map.dimensionCount(nullptr), 2u);
    EXPECT_EQ(map.pointCount(nullptr), 12u);
    EXPECT_EQ(map.fieldText(3), map.uuid);
    // The target depends on its log map, and through it on the items chosen there.
    EXPECT_EQ(map.target()->getDependency(1, nullptr), &map);
    EXPECT_EQ(map.target()->getDependency(2, nullptr), nullptr);
    // Repeated calls give the same object, so a pointer to the target can be kept while the map
    // lives.
    EXPECT_EQ(map.target(), map.target());

    // Renumbered items: each index that names the old item follows it, the others stay.
    map.replaceChannel(2, 7);
    EXPECT_EQ(map.logParamIndex, 1);
    EXPECT_EQ(map.secondaryIndex, 7);
    EXPECT_EQ(map.tertiaryIndex, 0);
    // The base map is 0, so renumbering map 1 must leave it alone.
    map.replaceMap(1, 4);
    EXPECT_EQ(map.mapBaseIndex, 0);
    map.replaceMap(0, 4);
    EXPECT_EQ(map.mapBaseIndex, 4);
    // No map has index 4, so the log map loses its shape: it reports no dimensions and no points
    // rather than keeping the old 3 x 4.
    EXPECT_EQ(map.mapBase(), nullptr);
    EXPECT_EQ(map.dimensionCount(nullptr), 0u);
    EXPECT_EQ(map.pointCount(nullptr), 0u);
}

TEST(LogMap, ValuesAndLimitsComeFromTheLogParameter)
{
    LearningQin q;
    LogMap& map = *q.map;
    LogMapTarget& target = *map.target();
    Number low, high;
    // Without a log parameter: floats between 0 and 1 for the map, a byte's range for the target.
    EXPECT_EQ(map.rawType(nullptr), std::uint32_t(Number::Float));
    // The raw limits are those of a byte even though the raw type is a float; only the engineering
    // limits of the map are 0 to 1.
    map.rawLimits(&low, &high, {}, nullptr);
    EXPECT_EQ(show(low), show(Number::fromUnsigned(0, Number::U8)));
    EXPECT_EQ(show(high), show(Number::fromUnsigned(255, Number::U8)));
    map.engineeringLimits(&low, &high, {}, nullptr);
    EXPECT_EQ(show(low), show(d(0.0)));
    EXPECT_EQ(show(high), show(d(1.0)));
    target.engineeringLimits(&low, &high, {}, nullptr);
    EXPECT_EQ(show(high), show(Number::fromUnsigned(255, Number::U8)));
    // The old text has to be cleared, since a caller would otherwise show the value of an earlier
    // call.
    String text = "old";
    map.rawToText(text, d(3.0), {}, 2, nullptr);
    EXPECT_TRUE(text.empty());
    bool ok = true;
    // Without a log parameter no text can be converted, and the flag is the only sign of it that
    // is checked.
    map.textToRaw("12", {}, &ok, nullptr);
    EXPECT_FALSE(ok);
    // A step has no size to go by, so the value comes back unchanged.
    EXPECT_EQ(show(map.stepRaw(d(2.5), 1, {}, nullptr)), show(d(2.5)));

    // With one: its type, limits and steps.
    map.logParamIndex = 2;
    Parameter& rpm = *q.qin.channelAt(2);
    // The gain makes raw and engineering values differ, so that mixing them up shows: raw 8
    // becomes 8 x 0.25 = 2.0.
    rpm.setGain(d(0.25));
    EXPECT_EQ(map.rawType(nullptr), rpm.rawType(nullptr));
    Number ownLow, ownHigh;
    rpm.rawLimits(&ownLow, &ownHigh, {}, nullptr);
    map.rawLimits(&low, &high, {}, nullptr);
    EXPECT_EQ(show(low), show(ownLow));
    EXPECT_EQ(show(high), show(ownHigh));
    target.rawLimits(&low, &high, {}, nullptr);
    EXPECT_EQ(show(high), show(ownHigh));
    // Kept as text because the next call overwrites ownHigh. The check after it proves that the
    // two upper limits really differ, without which the comparisons below would say little.
    const std::string rawHigh = show(ownHigh);
    rpm.engineeringLimits(&ownLow, &ownHigh, {}, nullptr);
    EXPECT_NE(show(ownHigh), rawHigh);
    map.engineeringLimits(&low, &high, {}, nullptr);
    EXPECT_EQ(show(high), show(ownHigh));
    target.engineeringLimits(&low, &high, {}, nullptr);
    EXPECT_EQ(show(high), show(ownHigh));
    EXPECT_EQ(show(map.toEngineering(u16(8), {}, nullptr)), show(rpm.toEngineering(u16(8), {}, nullptr)));
    EXPECT_EQ(show(target.toEngineering(u16(8), {}, nullptr)), show(d(2.0)));
    EXPECT_EQ(show(map.toRaw(d(2.0), {}, nullptr)), show(rpm.toRaw(d(2.0), {}, nullptr)));
    EXPECT_EQ(show(map.stepRaw(u16(5), 1, {}, nullptr)), show(rpm.stepRaw(u16(5), 1, {}, nullptr)));
    map.rawToText(text, u16(1234), {}, -1, nullptr);
    String own;
    rpm.rawToText(own, u16(1234), {}, -1, nullptr);
    EXPECT_EQ(text, own);
    // Rules out that the two texts agree only because both are empty.
    EXPECT_FALSE(text.empty());
}

/// A calibration whose log-map cells are 10 x + y and targets 100 x + y, for x up to 5.
class LogMapCells : public MemoryCalibration
{
public:
    using MemoryCalibration::MemoryCalibration;
    // Weight and state may be null when the caller does not want them; the value pointer must be
    // given. For x above 5 nothing is written to any of them.
    bool logMapCell(const LogMap*, std::int32_t x, std::int32_t y, float* value, float* weight,
        std::uint8_t* state) override
    {
        if (x > 5)
            return false;
        *value = float(10 * x + y);
        if (weight)
            *weight = 1;
        if (state)
            *state = 7;
        return true;
    }
    bool logMapTargetRaw(const LogMap*, std::int32_t x, std::int32_t y, Number& out) override
    {
        if (x > 5)
            return false;
        out = u16(std::uint64_t(100 * x + y));
        return true;
    }
    bool setLogMapTargetRaw(const LogMap*, std::int32_t x, std::int32_t y, const Number& raw) override
    {
        // The attempt is noted before the answer is known, so refused writes are listed as well.
        // This lets the test tell a write that was refused here from one that never arrived.
        written.push_back(std::to_string(x) + "," + std::to_string(y) + "=" + show(raw));
        return x <= 5;
    }
    std::vector<std::string> written;
};

TEST(LogMap, CellsAndTargetsAreReadAndWrittenThroughTheCalibration)
{
    LearningQin q;
    LogMap& map = *q.map;
    LogMapTarget& target = *map.target();
    LogMapCells calibration(&q.qin);
    // The calibration could deliver this cell, but without a log parameter the map does not give a
    // value.
    EXPECT_EQ(show(map.readRaw(ElementIndexes::of(2, 3), nullptr, &calibration)), "none") << "no log parameter";
    map.logParamIndex = 2;
    EXPECT_EQ(show(map.readRaw(ElementIndexes::of(2, 3), nullptr, nullptr)), "none") << "no calibration";
    std::uint8_t state = 0;
    // 10 x 2 + 3 = 23. The cell comes back as a float even though the chosen log parameter has a
    // 16-bit type.
    EXPECT_EQ(show(map.readRaw(ElementIndexes::of(2, 3), &state, &calibration)), show(Number::fromFloat(23)));
    EXPECT_EQ(state, 7);
    EXPECT_EQ(show(map.readRaw(ElementIndexes::of(6, 0), nullptr, &calibration)), "none") << "no such cell";
    // Only the counted indexes are read: missing ones are 0.
    EXPECT_EQ(show(map.readRaw(ElementIndexes { 1, { 2, 3, 4 } }, nullptr, &calibration)), show(Number::fromFloat(20)));
    EXPECT_EQ(show(map.readRaw(ElementIndexes { 0, { 2, 3, 4 } }, nullptr, &calibration)), show(Number::fromFloat(0)));
    // The target follows the same rule: x = 1 and y = 0 give 100, where reading the uncounted 2
    // would give 102.
    EXPECT_EQ(show(target.readRaw(ElementIndexes { 1, { 1, 2, 4 } }, nullptr, &calibration)), show(u16(100)));

    EXPECT_EQ(show(target.readRaw(ElementIndexes::of(1, 2), nullptr, &calibration)), show(u16(102)));
    EXPECT_EQ(show(target.readRaw(ElementIndexes::of(6, 2), nullptr, &calibration)), "none");
    EXPECT_EQ(show(target.readRaw(ElementIndexes::of(1, 2), nullptr, nullptr)), "none");
    EXPECT_TRUE(target.writeRaw(u16(9), ElementIndexes::of(4, 1), 0, &calibration));
    // The refusal by the calibration is passed on to the caller.
    EXPECT_FALSE(target.writeRaw(u16(9), ElementIndexes::of(6, 1), 0, &calibration));
    EXPECT_FALSE(target.writeRaw(u16(9), ElementIndexes::of(1, 1), 0, nullptr));
    // Two entries for three writes: the one without a calibration had nowhere to go.
    EXPECT_EQ(calibration.written, (std::vector<std::string> { "4,1=" + show(u16(9)), "6,1=" + show(u16(9)) }));
}

TEST(LogMap, AssignmentCopiesEverySettingAndTheIdentity)
{
    LearningQin q;
    LogMap& source = *q.map;
    source.logParamIndex = 1;
    source.secondaryIndex = 2;
    source.hasSecondary = true;
    source.removeTimeMs = 250;
    source.maxPercentChangeNeg = 12;
    LogMap copy(nullptr, String("other"));
    // The copy has to start out different, or the comparison after the assignment would prove
    // nothing.
    ASSERT_FALSE(copy.settingsEqual(source));
    copy = source;
    EXPECT_TRUE(copy.settingsEqual(source));
    EXPECT_EQ(copy.uuid, source.uuid);
    EXPECT_EQ(copy.name(nullptr), String("Learn"));
    // Assigning a map to itself, through a reference, must leave its settings intact.
    const LogMap& same = copy;
    copy = same;
    EXPECT_TRUE(copy.settingsEqual(source));
}

TEST(LogMapData, TargetsAreAtLeastSixteenBitsWide)
{
    struct Case
    {
        const char* name;
        // Index into the channels of LearningQin: 0 has one byte, 1 has four signed bytes and 2
        // has two bytes. -1 chooses none.
        std::int32_t logParameter;
        std::uint32_t width;
        std::uint32_t type;
    } cases[] = {
        { "no log parameter: floats", -1, 4, Number::Float },
        { "a byte widens to 16 bits", 0, 2, Number::S16 },
        { "a signed long stays", 1, 4, 0x84 },
        { "16 bits stay", 2, 2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LearningQin q;
        q.map->logParamIndex = c.logParameter;
        LogMapData record;
        // Sizes every array from the 3 x 4 base map. Cells, state and modMap have one entry per
        // point, while target counts bytes: 12 x 2 = 24 for a 16-bit type and 12 x 4 = 48 for a
        // long or a float.
        record.shape(*q.map, nullptr);
        EXPECT_EQ(record.targetWidth, c.width);
        EXPECT_EQ(record.valueType, c.type);
        EXPECT_EQ(record.cells.size(), 12u);
        EXPECT_EQ(record.state.size(), 12u);
        EXPECT_EQ(record.modMap.size(), 12u);
        EXPECT_EQ(record.target.size(), 12u * c.width);
    }
}

// The whole value type is compared, not just its low byte: 2 has a code, but 0x8002 gives 255.
TEST(LogMapData, StoreTypesOfTheTargetValues)
{
    // The store's codes for little-endian values of each type; 255 for a type it has none for.
    struct Case
    {
        std::uint32_t valueType;
        std::uint8_t storeType;
    } cases[] = {
        { 1, 11 }, { 2, 7 }, { 3, 24 }, { 4, 3 }, { 8, 20 }, { 17, 35 }, { 34, 27 }, { 35, 28 }, { 36, 29 },
        { 68, 1 }, { 72, 0 }, { 129, 10 }, { 130, 9 }, { 131, 26 }, { 132, 5 }, { 136, 22 },
        { 0, 255 }, { 5, 255 }, { 66, 255 }, { 133, 255 }, { 0x8002, 255 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueType);
        EXPECT_EQ(storeTypeOfValueType(c.valueType), c.storeType);
    }
}

} // namespace
