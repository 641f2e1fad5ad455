// Triggers kept as keypad events: the row texts, the dialog's writes, the resets, the default reset
// key and the monitor gauges of trigger channels.
#include "trelliq/alarms/trigger_store.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "alarm_fixture.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/alarms/alarm_info.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/keypad_events.h"
#include "trelliq/setup/monitor_gauges.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup_channel.h"
#include "vork/base/format.h"

namespace {

using alarmtest::AlarmDocument;

constexpr std::uint8_t kKind = 2;
constexpr std::uint8_t kSelect = 2;

struct EventRecord
{
    int key, kind, gesture, priority;
    bool operator<(const EventRecord& o) const
    {
        return std::tie(key, kind, gesture, priority) < std::tie(o.key, o.kind, o.gesture, o.priority);
    }
    bool operator==(const EventRecord& o) const
    {
        return std::tie(key, kind, gesture, priority) == std::tie(o.key, o.kind, o.gesture, o.priority);
    }
};

class Triggers : public ::testing::Test
{
protected:
    Triggers()
        : timer(doc.add(13, "Lap Clock"))
        , store(doc.setup(), kKind)
    {
    }
    SetupItemPtr target() { return AlarmDocument::itemOf(timer); }
    std::string pageName(int p) { return alarmtest::u8(Screen::displayName(doc.setup(), static_cast<std::uint16_t>(p))); }
    void addButtonEvent(std::uint16_t page, std::uint8_t key, std::uint16_t gesture)
    {
        alarmtest::edit(doc.setup(), [&] { KeypadEvents(doc.setup()).getOrCreateEvent(page, kKind, key, gesture, target().get()); });
    }
    /// Events of the page that point at the target, sorted; the items themselves kept by address.
    std::vector<EventRecord> events(std::uint16_t page)
    {
        std::vector<EventRecord> out;
        for (const SetupItemPtr& e : KeypadEvents(doc.setup()).eventsFor(kKind, page, target().get()))
            out.push_back({ e->getValueT<std::uint8_t>(VID_KEY_ID, 255), e->getValueT<std::uint8_t>(VID_EVENT_TYPE, 255),
                e->getValueT<std::uint16_t>(VID_IDNUM, 0xFFFF), e->getValueT<std::uint16_t>(VID_PRIORITY, 0) });
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<SetupItem*> eventItems(std::uint16_t page)
    {
        std::vector<SetupItem*> out;
        for (const SetupItemPtr& e : KeypadEvents(doc.setup()).eventsFor(kKind, page, target().get()))
            out.push_back(e.get());
        return out;
    }
    /// A page above 0 that exists (3 when it does).
    std::uint16_t otherPage()
    {
        if (doc.setup().pageItem(3))
            return 3;
        for (std::uint16_t p = 1; p < 20; ++p)
            if (doc.setup().pageItem(p))
                return p;
        return 0;
    }
    int monitorGaugesFor(SetupItem* item)
    {
        SetupGroupPtr group = monitorGaugeGroup(doc.setup());
        int n = 0;
        for (int i = 0; i < group->size(); ++i)
            if (group->item(i)->getReference(66).get() == item)
                ++n;
        return n;
    }
    std::vector<std::uint8_t> buttons()
    {
        const auto& b = doc.setup().displayModel().buttons;
        return std::vector<std::uint8_t>(b.begin(), b.end());
    }

    AlarmDocument doc;
    UnifiedChannel& timer;
    TriggerStore store;
};

TEST_F(Triggers, ButtonTextNamesThePageAndTheGestures)
{
    addButtonEvent(0, kSelect, EventClick);
    addButtonEvent(0, kSelect, EventHold);
    EXPECT_EQ(alarmtest::u8(store.pageButtonText(*target(), 0)), "Select Button [Click, Hold]");
    EXPECT_EQ(alarmtest::u8(store.description(*target())), pageName(0) + ": Select Button [Click, Hold]");
    EXPECT_EQ(alarmtest::u8(store.toolTip(*target())), pageName(0) + ":\nSelect Button [Click, Hold]");
}

TEST_F(Triggers, SeveralPagesGiveMultipleScreens)
{
    const std::uint16_t other = otherPage();
    ASSERT_NE(other, 0);
    addButtonEvent(0, kSelect, EventClick);
    addButtonEvent(other, kSelect, EventClick);
    EXPECT_EQ(alarmtest::u8(store.description(*target())), "Multiple Screens: Select Button [Click]");
    addButtonEvent(other, 1, EventHold);
    EXPECT_EQ(alarmtest::u8(store.description(*target())), "Multiple Screens: { Mixed Configurations }");
}

TEST_F(Triggers, NoTriggerGivesEmptyTexts)
{
    EXPECT_TRUE(store.description(*target()).empty());
    EXPECT_TRUE(store.toolTip(*target()).empty());
}

TEST_F(Triggers, ChannelTriggerTexts)
{
    UnifiedChannel& a = doc.alarm("Hot");
    UnifiedChannel& b = doc.alarm("Cold");
    doc.output("Oil");
    addButtonEvent(0, kSelect, EventClick);
    store.write(*target(), { { 0, { TriggerEntry::forButton(kSelect, EventClick), TriggerEntry::forChannel("Hot"),
                                 TriggerEntry::forChannel("Cold") } } },
        buttons(), "Lap Clock");
    EXPECT_EQ(alarmtest::u8(store.pageDescription(*target(), 0)), "Select Button [Click] { Multiple Alarms }");

    // one alarm with three conditions
    AlarmInfo info { vork::GuardedPtr<Channel>(&a) };
    AlarmConditionList conditions(info);
    alarmtest::edit(doc.setup(), [&] {
        while (conditions.count() < 3)
            conditions.addCondition();
    });
    store.write(*target(), { { 0, { TriggerEntry::forChannel("Hot") } } }, buttons(), "Lap Clock");
    SetupItemPtr hot = AlarmDocument::itemOf(a);
    const bool automatic = hot->getValueT<std::uint8_t>(VID_AUTO, 0) != 0;
    EXPECT_EQ(alarmtest::u8(store.pageDescription(*target(), 0)), (automatic ? "" : "Hot: ") + std::string("{ multiple conditions }"));
    // the tool tip names a user's alarm on a line of its own before its conditions, an automatic one not
    const auto namedInTip = [&] { return alarmtest::u8(store.toolTip(*target())).find("\nHot:\n") != std::string::npos; };
    EXPECT_EQ(namedInTip(), !automatic);
    alarmtest::edit(doc.setup(), [&] { hot->insertValueT<std::uint8_t>(VID_AUTO, automatic ? 0 : 1); });
    EXPECT_EQ(alarmtest::u8(store.pageDescription(*target(), 0)), (automatic ? "Hot: " : "") + std::string("{ multiple conditions }"));
    EXPECT_EQ(namedInTip(), automatic);
    (void)b;
}

TEST_F(Triggers, ConditionTextNamesInputComparisonLimitAndLogic)
{
    UnifiedChannel& a = doc.alarm("Hot");
    UnifiedChannel& rpm = doc.output("Engine Speed");
    AlarmInfo info { vork::GuardedPtr<Channel>(&a) };
    AlarmConditionList conditions(info);
    alarmtest::edit(doc.setup(), [&] {
        if (conditions.count() == 0)
            conditions.addCondition();
    });
    conditions.setInputChannel(0, vork::GuardedPtr<Channel>(&rpm));
    conditions.setLimit(0, 7000);
    SetupItemPtr condition = conditions.conditionAt(0);
    alarmtest::edit(doc.setup(), [&] {
        condition->insertValueT<std::uint8_t>(VID_COMPARATOR, 2);
        condition->insertValueT<std::uint8_t>(VID_LOGIC, 1);
    });
    EXPECT_EQ(alarmtest::u8(store.conditionText(*AlarmDocument::itemOf(a), *condition)), "Engine Speed > 7000 AND");
}

TEST_F(Triggers, OkWithoutChangeLeavesEveryEvent)
{
    addButtonEvent(0, kSelect, EventHold);
    addButtonEvent(0, kSelect, EventClick);
    const std::vector<SetupItem*> before = eventItems(0);
    // the same gestures in another order
    store.write(*target(), { { 0, { TriggerEntry::forButton(kSelect, EventClick), TriggerEntry::forButton(kSelect, EventHold) } } },
        buttons(), "Lap Clock");
    EXPECT_EQ(eventItems(0), before);
}

TEST_F(Triggers, RemovingOneGestureRecreatesTheButtonsEvents)
{
    addButtonEvent(0, kSelect, EventClick);
    addButtonEvent(0, kSelect, EventHold);
    const std::vector<SetupItem*> before = eventItems(0);
    store.write(*target(), { { 0, { TriggerEntry::forButton(kSelect, EventClick) } } }, buttons(), "Lap Clock");
    const std::vector<SetupItem*> after = eventItems(0);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(std::find(before.begin(), before.end(), after[0]), before.end()) << "the click event was recreated";
    EXPECT_EQ(events(0)[0].gesture, EventClick);
    EXPECT_EQ(doc.lastStep(), "Set Trigger");
}

// The written gestures of a button are what it has afterwards, whatever it had before.
TEST_F(Triggers, WrittenGesturesReplaceTheButtonsOwn)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint16_t> before, written;
    };
    const Case cases[] = {
        { "a bare button", {}, { EventClick } },
        { "one more", { EventClick }, { EventClick, EventHold } },
        { "another", { EventClick }, { EventHold } },
        { "none left", { EventHold }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.reset(*target());
        for (std::uint16_t g : c.before)
            addButtonEvent(0, kSelect, g);
        std::vector<TriggerEntry> entries;
        for (std::uint16_t g : c.written)
            entries.push_back(TriggerEntry::forButton(kSelect, static_cast<std::uint8_t>(g)));
        store.write(*target(), { { 0, entries } }, buttons(), "Lap Clock");
        std::vector<std::pair<int, int>> after;
        for (const EventRecord& e : events(0))
            after.emplace_back(e.key, e.gesture);
        std::vector<std::pair<int, int>> expected;
        for (std::uint16_t g : c.written)
            expected.emplace_back(kSelect, g);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected);
    }
}

TEST_F(Triggers, EachTriggerChannelHasOneMonitorGaugeAndOneEvent)
{
    UnifiedChannel& oil = doc.alarm("Oil");
    const std::vector<TriggerEntry> entries { TriggerEntry::forChannel("Oil"), TriggerEntry::forChannel("Oil") };
    store.write(*target(), { { 0, entries } }, buttons(), "Lap Clock");
    store.write(*target(), { { 0, entries } }, buttons(), "Lap Clock");
    SetupItemPtr item = AlarmDocument::itemOf(oil);
    EXPECT_EQ(monitorGaugesFor(item.get()), 1);
    const std::vector<EventRecord> e = events(0);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].gesture, EventOutput);
    EXPECT_GE(e[0].key, KeypadEvents(doc.setup()).firstVirtualKey());
    ASSERT_EQ(store.readEntries(*target(), 0, buttons()).size(), 1u);
    EXPECT_EQ(alarmtest::u8(store.readEntries(*target(), 0, buttons())[0].channelName), "Oil");
    // an empty channel list clears the channel events
    store.write(*target(), { { 0, {} } }, buttons(), "Lap Clock");
    EXPECT_TRUE(events(0).empty());
}

// Writing the channels again keeps the events of the channels that stay, as they are, and removes
// only those of the channels that went.
TEST_F(Triggers, ChannelsThatStayKeepTheirEvents)
{
    doc.alarm("Oil");
    doc.alarm("Water");
    store.write(*target(), { { 0, { TriggerEntry::forChannel("Oil"), TriggerEntry::forChannel("Water") } } },
        buttons(), "Lap Clock");
    std::vector<SetupItemPtr> before;
    for (SetupItem* e : eventItems(0))
        before.emplace_back(e);
    ASSERT_EQ(before.size(), 2u);
    store.write(*target(), { { 0, { TriggerEntry::forChannel("Oil"), TriggerEntry::forChannel("Water") } } },
        buttons(), "Lap Clock");
    for (const SetupItemPtr& e : before)
        EXPECT_TRUE(e->isValid()) << "the same channels again change nothing";

    store.write(*target(), { { 0, { TriggerEntry::forChannel("Oil") } } }, buttons(), "Lap Clock");
    const std::vector<SetupItem*> after = eventItems(0);
    ASSERT_EQ(after.size(), 1u);
    const int kept = static_cast<int>(std::count_if(before.begin(), before.end(), [](const SetupItemPtr& e) { return e->isValid(); }));
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), [&](const SetupItemPtr& e) { return e.get() == after[0]; }));
    const std::vector<TriggerEntry> entries = store.readEntries(*target(), 0, buttons());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(alarmtest::u8(entries[0].channelName), "Oil");
}

// Two targets with trigger channels of their own: each reads only its own channel.
TEST_F(Triggers, EachTargetReadsOnlyItsOwnTriggerChannels)
{
    doc.alarm("Oil");
    doc.alarm("Water");
    UnifiedChannel& split = doc.add(13, "Split Clock");
    SetupItemPtr other = AlarmDocument::itemOf(split);
    store.write(*target(), { { 0, { TriggerEntry::forChannel("Oil") } } }, buttons(), "Lap Clock");
    store.write(*other, { { 0, { TriggerEntry::forChannel("Water") } } }, buttons(), "Split Clock");
    const struct
    {
        SetupItem* target;
        const char* channel;
    } cases[] = { { target().get(), "Oil" }, { other.get(), "Water" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        const std::vector<TriggerEntry> entries = store.readEntries(*c.target, 0, buttons());
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(alarmtest::u8(entries[0].channelName), c.channel);
    }
}

TEST_F(Triggers, TimerTriggerKeyMakesThreeResetButtonEvents)
{
    store.setTimerTriggerKey(*target());
    const std::vector<EventRecord> want { { 1, kKind, 0, 10 }, { 1, kKind, 1, 10 }, { 1, kKind, 2, 10 } };
    EXPECT_EQ(events(0), want);
    EXPECT_EQ(doc.lastStep(), "Set Timer Trigger Key");
}

TEST_F(Triggers, ResetClearsChannelEventsEverywhereButButtonsOnPageZeroOnly)
{
    const std::uint16_t other = otherPage();
    ASSERT_NE(other, 0);
    doc.alarm("Oil");
    addButtonEvent(0, kSelect, EventClick);
    addButtonEvent(other, kSelect, EventClick);
    store.write(*target(), { { 0, { TriggerEntry::forChannel("Oil") } }, { other, { TriggerEntry::forButton(kSelect, EventClick), TriggerEntry::forChannel("Oil") } } },
        buttons(), "Lap Clock");
    ASSERT_EQ(events(other).size(), 2u);
    store.reset(*target());
    EXPECT_TRUE(events(0).empty());
    const std::vector<EventRecord> left = events(other);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].key, kSelect);
    EXPECT_EQ(doc.lastStep(), "Reset Timer Trigger");
}

// The display's last page is read, described and reset like the others.
TEST_F(Triggers, TheLastPageCountsToo)
{
    const auto last = static_cast<std::uint16_t>(doc.setup().displayModel().lastPage());
    ASSERT_TRUE(doc.setup().pageItem(last));
    doc.alarm("Oil");
    addButtonEvent(last, kSelect, EventClick);
    EXPECT_EQ(alarmtest::u8(store.description(*target())), pageName(last) + ": Select Button [Click]");
    EXPECT_EQ(alarmtest::u8(store.toolTip(*target())), pageName(last) + ":\nSelect Button [Click]");
    store.write(*target(), { { last, { TriggerEntry::forChannel("Oil") } } }, buttons(), "Lap Clock");
    ASSERT_EQ(events(last).size(), 1u);
    store.reset(*target());
    EXPECT_TRUE(events(last).empty());
}

TEST_F(Triggers, DanglingMonitorGaugesGoOthersStay)
{
    UnifiedChannel& oil = doc.output("Oil");
    SetupItemPtr item = AlarmDocument::itemOf(oil);
    SetupGroupPtr group = monitorGaugeGroup(doc.setup());
    SetupItemPtr other;
    alarmtest::edit(doc.setup(), [&] {
        ASSERT_TRUE(ensureMonitorGauge(group, item.get()));
        EXPECT_FALSE(ensureMonitorGauge(group, item.get())) << "one per item";
        other = group->insert(-1);
        other->insertValueT<std::uint16_t>(VID_GAUGE, 3);
        other->createReference(66, VID_NAME, item.get());
    });
    SetupItemPtr gauge = findMonitorGauge(group, item.get());
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->getValueT<std::uint8_t>(VID_AUTO, 0), 1);
    EXPECT_EQ(gauge->getValueT<std::uint8_t>(VID_REL_RATE, 0), 1);
    EXPECT_EQ(alarmtest::u8(gauge->name()), "Oil");
    const int before = group->size();
    alarmtest::edit(doc.setup(), [&] { item->remove(); });
    alarmtest::edit(doc.setup(), [&] { removeDanglingMonitorGauges(group); });
    EXPECT_EQ(group->size(), before - 1);
    EXPECT_TRUE(other->isValid());
}

} // namespace
