// Warning messages: entries lined up with their labels, new messages, timings in milliseconds.
#include "trelliq/alarms/warning_messages.h"

#include <gtest/gtest.h>

#include "alarm_fixture.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/sensor_items.h"
#include "setupvocab/vocabulary.h"

namespace {

using alarmtest::AlarmDocument;

class WarningMessages : public ::testing::Test
{
protected:
    WarningMessages()
    {
        channel = &doc.add(9, "Warn");
        item = AlarmDocument::itemOf(*channel);
        sensor = channel->getSensor();
    }
    /// Labels and entries as given (entries: VID_IDNUM, -1 for none).
    void store(int labels, const std::vector<int>& entries)
    {
        alarmtest::edit(doc.setup(), [&] {
            sensor->childGroup(TID_GROUP, true)->clear();
            item->childGroup(TID_GROUP, true)->clear();
            for (int i = 0; i < labels; ++i)
                sensor->appendChild(TID_GROUP)->insertString(VID_VARSTR, ("label " + std::to_string(i)).c_str());
            for (int e : entries) {
                SetupItemPtr entry = item->appendChild(TID_GROUP);
                if (e >= 0)
                    entry->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(e));
            }
        });
    }
    std::vector<int> entryRows()
    {
        std::vector<int> out;
        for (int i = 0; i < item->childCount(TID_GROUP); ++i)
            out.push_back(item->childAt(TID_GROUP, i)->getValueT<std::uint16_t>(VID_IDNUM, 999));
        return out;
    }
    void validate()
    {
        SetupUndoScope scope(doc.setup(), vork::String("Validate warning message setup (Warn)"));
        warnings::validateWarningMessages(*item, sensor.get());
    }

    AlarmDocument doc;
    UnifiedChannel* channel = nullptr;
    SetupItemPtr item;
    SetupItemPtr sensor;
};

TEST_F(WarningMessages, EntriesAreLinedUpWithTheLabels)
{
    const struct
    {
        const char* name;
        int labels;
        std::vector<int> stored;
        std::vector<int> expected;
    } cases[] = {
        { "unknown row dropped, gap filled", 3, { 2, 0, 7 }, { 0, 1, 2 } },
        { "no entries", 2, {}, { 0, 1 } },
        { "entry without row", 1, { -1, 0 }, { 0 } },
        { "duplicates stay at the end", 2, { 1, 0, 1 }, { 0, 1, 1 } },
        { "no labels", 0, { 0, 1 }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.labels, c.stored);
        validate();
        EXPECT_EQ(entryRows(), c.expected);
        const int before = doc.steps();
        validate();
        EXPECT_EQ(doc.steps(), before) << "a second pass changes nothing";
    }
}

TEST_F(WarningMessages, SortingKeepsTheEntriesAndTheirReferences)
{
    store(3, { 2, 0, 7 });
    UnifiedChannel& oil = doc.output("Oil");
    SetupItemPtr kept = item->childAt(TID_GROUP, 0); // row 2
    alarmtest::edit(doc.setup(), [&] { kept->setReference(warnings::inputKey, AlarmDocument::itemOf(oil).get()); });
    const int before = doc.steps();
    validate();
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.lastStep(), "Validate warning message setup (Warn)");
    EXPECT_EQ(warnings::entryForRow(*item, 2), kept);
    EXPECT_EQ(kept->getReference(warnings::inputKey), AlarmDocument::itemOf(oil));
    EXPECT_FALSE(warnings::entryForRow(*item, 7));
}

TEST_F(WarningMessages, WithoutSensorEveryEntryGoes)
{
    store(2, { 0, 1 });
    SetupUndoScope scope(doc.setup(), vork::String("v"));
    warnings::validateWarningMessages(*item, nullptr);
    EXPECT_EQ(item->childCount(TID_GROUP), 0);
}

TEST_F(WarningMessages, ValidationNeedsAnOpenMacro)
{
    store(2, {});
    try {
        warnings::validateWarningMessages(*item, sensor.get());
        FAIL() << "no error";
    } catch (const vork::InternalException& e) {
        EXPECT_STREQ(e.what(), "Active undo scope expected.");
    }
    EXPECT_EQ(item->childCount(TID_GROUP), 0);
}

TEST_F(WarningMessages, AppendedMessageGetsTheNextRow)
{
    store(3, { 0, 1, 2 });
    alarmtest::edit(doc.setup(), [&] { warnings::appendWarningMessage(*item); });
    EXPECT_EQ(entryRows(), (std::vector<int> { 0, 1, 2, 3 }));
    SetupItemPtr label = sensor->childAt(TID_GROUP, 3);
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->getString(VID_VARSTR).empty());
    EXPECT_TRUE(label->hasValue(VID_FORMAT));
}

TEST_F(WarningMessages, RemovingRowsRenumbersTheRest)
{
    store(5, { 0, 1, 2, 3, 4 });
    const int before = doc.steps();
    const int select = removeAlarmConditions(*sensor, *item, channel->getName(), { 3, 1 });
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.lastStep(), "Remove alarm condition(s) (Warn)");
    EXPECT_EQ(select, 2);
    EXPECT_EQ(entryRows(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(vork::toUtf8(sensor->childAt(TID_GROUP, 1)->getString(VID_VARSTR)), "label 2");
}

TEST_F(WarningMessages, TimingsAreWholeMilliseconds)
{
    EXPECT_DOUBLE_EQ(warnings::timingMs(*sensor, VID_ON_TIME), 0.0);
    EXPECT_TRUE(warnings::setTiming(*sensor, VID_ON_TIME, 0.25, vork::String("Warn")));
    EXPECT_EQ(doc.lastStep(), "Set warning message on time (Warn)");
    EXPECT_DOUBLE_EQ(warnings::timingMs(*sensor, VID_ON_TIME), 250.0);
    EXPECT_TRUE(warnings::setTiming(*sensor, VID_MIN, 4294967.295, vork::String("Warn")));
    EXPECT_EQ(doc.lastStep(), "Set warning message min on time (Warn)");
    EXPECT_DOUBLE_EQ(warnings::timingMs(*sensor, VID_MIN), 4294967295.0);
    const int before = doc.steps();
    EXPECT_FALSE(warnings::setTiming(*sensor, VID_OFF_TIME, -1.0, vork::String("Warn")));
    EXPECT_FALSE(warnings::setTiming(*sensor, VID_OFF_TIME, 4294967.296, vork::String("Warn")));
    EXPECT_EQ(doc.steps(), before);
}

} // namespace
