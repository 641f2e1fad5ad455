// The setup document's channel operations over the channel models: unique item names, input
// descriptions, external equipment, CAN port modes, monitor channels and the reduction to one display.
#include "trelliq/document/setup_model.h"

#include <gtest/gtest.h>

#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/master_channel_model.h"
#include "trelliq/setup/monitor_gauges.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/tests/channel_models_fixture.h"

namespace {

using channeltest::ChannelModels;
using channeltest::text;
using channeltest::what;

// The number goes between the two parts and starts at 1 even when nothing has the name: "Oil " and
// " Raw" give "Oil 1 Raw".
TEST_F(ChannelModels, UniqueItemNamesTakeTheFirstFreeNumber)
{
    EXPECT_EQ(text(setup().uniqueChannelName("RPM", "")), "RPM1");
    add(4, "RPM1");
    add(4, "RPM2");
    EXPECT_EQ(text(setup().uniqueChannelName("RPM", "")), "RPM3");
    EXPECT_EQ(text(setup().uniqueChannelName("Oil ", " Raw")), "Oil 1 Raw");
}

// The description follows two references: 66 from the gauge to its channel and 65 from the channel
// to its source. A missing first step reads "No input", a missing second one "No sensor", and a
// source that yields no text "Error in Input".
TEST_F(ChannelModels, InputDescriptions)
{
    struct Case
    {
        const char* name;
        std::function<void(SetupItem& source)> fill; ///< nullptr: no source at all
        std::uint16_t tid;
        const char* expected;
    };
    // Makes a filler that appends one group for each text. The list is captured by value because
    // the filler runs long after this call has returned. A nullptr entry gives a group without a
    // text.
    const auto texts = [](std::vector<const char*> list) {
        return [list](SetupItem& source) {
            for (const char* t : list) {
                SetupItemPtr group = source.appendChild(TID_GROUP);
                if (t)
                    group->insertUtf16(VID_VARSTR, vork::String(t));
            }
        };
    };
    // A negative value writes no flag at all, which is the "no flag" case and differs from flag 0.
    const auto flags = [](int value) {
        return [value](SetupItem& source) {
            if (value >= 0)
                source.insertValueT<std::uint16_t>(VID_STATUS_FLAGS, static_cast<std::uint16_t>(value));
        };
    };
    const auto nothing = [](SetupItem&) {};
    // The longest text wins: "Standby" has 7 characters against 2 and 3. Among equals the first
    // stays: "Idle" and "Full" both have 4, so the answer is "Idle".
    const std::vector<Case> cases = {
        { "no sensor", nullptr, 0, "No sensor" },
        { "error string output", nothing, TID_OUTPUT_ERROR_STR, "ErrorStr" },
        { "bit string", texts({ "On", "Standby", "Off" }), TID_BIT_STRING, "Standby" },
        { "bit string: the first of the longest", texts({ "Low", "Idle", "Full" }), TID_BIT_STRING, "Idle" },
        { "bit string without texts", texts({ nullptr }), TID_BIT_STRING, "Error in Input" },
        { "error string", texts({ "Low", "Too high" }), TID_ERROR_STRING, "Too high" },
        { "flag 0", flags(0), TID_FLAGS, "CAN 1 OK" },
        { "flag 1", flags(1), TID_FLAGS, "CAN 2 OK" },
        { "flag 2", flags(2), TID_FLAGS, "Serial" },
        { "flag 3", flags(3), TID_FLAGS, "Log Status" },
        { "flag 4", flags(4), TID_FLAGS, "Ethernet Status" },
        { "flag 9", flags(9), TID_FLAGS, "Unknown Flag" },
        { "no flag", flags(-1), TID_FLAGS, "Error in Input" },
        { "ECU string", nothing, TID_COMSTR, "ECUString" },
        { "history", nothing, TID_HISTORY_STRING, "History string" },
        { "text message", nothing, TID_TXT_MSG_SSR, "Last Text Message" },
        { "scalar", nothing, TID_SCALAR, "Error in Input" },
    };
    SetupItemPtr user;
    {
        SetupUndoScope scope(setup(), vork::String("user"));
        user = setup().pageItem(0)->appendChild(TID_GAUGE);
    }
    EXPECT_EQ(text(setup().inputDescription(nullptr)), "No input");
    // The gauge exists but has no reference 66 yet, and must read the same as no gauge at all.
    EXPECT_EQ(text(setup().inputDescription(user.get())), "No input");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "In " + std::to_string(++n);
        // Kind 4 makes a channel without a source, so the case can wire in its own or leave it
        // out. The running number keeps the names apart, as the references below are keyed by
        // name.
        add(4, name.c_str());
        SetupItemPtr input = output(name.c_str());
        SetupUndoScope scope(setup(), vork::String("wire"));
        if (c.fill) {
            SetupItemPtr source = top().appendChild(c.tid);
            // The name is written before the reference to the source is made, because the
            // reference is keyed by VID_NAME.
            source->insertUtf16(VID_NAME, vork::String(name.c_str()));
            c.fill(*source);
            input->createReference(65, VID_NAME, source.get());
        }
        // The one gauge is used for all cases: writing its reference 66 again turns it to the
        // channel of the current case. The description is then read while the bracket is still
        // open.
        user->createReference(66, VID_NAME, input.get());
        EXPECT_EQ(text(setup().inputDescription(user.get())), c.expected);
    }
}

TEST_F(ChannelModels, EquipmentThatComesAndGoesTakesItsChannels)
{
    SetupItemPtr equipment;
    {
        SetupUndoScope scope(setup(), vork::String("equipment"));
        equipment = setup().rootItem()->appendChild(EQUIP_EXTERNAL);
    }
    SetupItemPtr source;
    {
        SetupUndoScope scope(setup(), vork::String("source"));
        source = equipment->appendChild(TID_SOURCE);
        source->insertString(VID_NAME, "Far Away");
    }
    ASSERT_TRUE(source->associatedChannel());
    ASSERT_TRUE(model().master().findByName(vork::String("Far Away")));
    // The guarded pointer lets the test ask, after the equipment is dropped, whether the row
    // itself went, without touching a deleted object.
    vork::GuardedPtr<UnifiedChannel> row(model().unifiedForItem(source.get()));
    ASSERT_TRUE(row);
    {
        SetupUndoScope scope(setup(), vork::String("drop"));
        equipment->remove();
    }
    EXPECT_FALSE(row);
    EXPECT_FALSE(model().master().findByName(vork::String("Far Away")));
    // Undo brings the channel back under its name. The guarded pointer is not asked again, as it
    // belonged to the row that was deleted.
    undo();
    EXPECT_TRUE(model().master().findByName(vork::String("Far Away")));
}

TEST_F(ChannelModels, SwitchingACanPortModeIsOneStep)
{
    ASSERT_EQ(setup().canPortMode(0), 1);
    add(2, "Can A");
    // Kind 2 lands on port 0 and kind 3 on port 1, so the mode change of port 0 below must take
    // "Can A" and spare "Can B".
    add(3, "Can B");
    // a CAN input's row shows its display name; the stored channel keeps the plain one
    const auto row = [&](const char* name) -> UnifiedChannel* {
        SetupChannel* stored = model().master().findByName(vork::String(name));
        return stored ? model().unifiedFor(*stored) : nullptr;
    };
    ASSERT_TRUE(row("Can A"));
    EXPECT_EQ(text(row("Can A")->getName()), "Can A - CAN");
    EXPECT_EQ(row("Can A")->getCanPort(), 0);
    EXPECT_EQ(row("Can B")->getCanPort(), 1);
    const int before = steps();
    setup().setCanPortMode(0, 1); // the current mode: nothing
    EXPECT_EQ(steps(), before);
    setup().setCanPortMode(0, 2);
    // Changing the mode and deleting the port's channels count as one step, so a single undo
    // restores both. The text counts ports from one: port 0 reads "Can Port 1".
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastUndo(), "Delete Can Port 1");
    EXPECT_EQ(setup().canPortMode(0), 2);
    EXPECT_FALSE(row("Can A"));
    EXPECT_TRUE(row("Can B"));
    undo();
    EXPECT_EQ(setup().canPortMode(0), 1);
    EXPECT_TRUE(row("Can A"));
    // A bad mode on a port that exists throws, while a port that does not exist reads as mode 0
    // and ignores a write.
    EXPECT_EQ(what([&] { setup().setCanPortMode(0, 3); }), "Invalid port mode");
    EXPECT_EQ(setup().canPortMode(7), 0);
    setup().setCanPortMode(7, 2); // no port: nothing
    EXPECT_EQ(setup().canPortMode(7), 0);
}

TEST_F(ChannelModels, AMonitorChannelAddedTwiceGivesOneEntry)
{
    add(4, "Oil");
    SetupItemPtr page = setup().pageItem(0);
    ASSERT_TRUE(page);
    // Counts the gauges on page 0 that carry both the name and the VID_GAUGE value 10, so another
    // gauge of the same name is not taken for an entry. The group may be null, as childGroup is
    // told not to make it, hence the test in the loop condition.
    const auto entries = [&] {
        int n = 0;
        SetupGroupPtr gauges = page->childGroup(TID_GAUGE, false);
        for (int i = 0; gauges && i < gauges->size(); ++i)
            if (text(gauges->item(i)->name()) == "Oil"
                && gauges->item(i)->getValueT<std::uint16_t>(VID_GAUGE, 0) == 10)
                ++n;
        return n;
    };
    setup().addMonitorChannel(output("Oil").get());
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(lastUndo(), "Add monitor channel");
    // the entry refers to its channel where the monitor gauges look for it
    SetupItemPtr entry = findMonitorGauge(monitorGaugeGroup(setup()), output("Oil").get());
    ASSERT_TRUE(entry);
    EXPECT_EQ(text(entry->name()), "Oil");
    setup().addMonitorChannel(output("Oil").get());
    EXPECT_EQ(entries(), 1);
}

TEST_F(ChannelModels, ReduceToDisplayKeepsWhatTheDisplayNeeds)
{
    // page sets of displays 0, 1 and 2
    for (std::uint16_t id : { 1, 2 }) {
        SetupUndoScope scope(setup(), vork::String("pages"));
        SetupItemPtr pages = top().appendChild(TID_SCREEN_PAGES);
        pages->insertValueT<std::uint16_t>(VID_IDNUM, id);
    }
    add(4, "Base");
    add(4, "Shown");
    add(4, "Unused");
    // The items are held from here on, so that isValid can tell afterwards which of the two inputs
    // the reduction removed.
    const SetupItemPtr usedInput = add(2, "Can used")->getMainChannel()->item();
    const SetupItemPtr spareInput = add(2, "Can spare")->getMainChannel()->item();
    {
        SetupUndoScope scope(setup(), vork::String("wire"));
        // This builds a chain: the monitor entry refers to "Shown", "Shown" to "Base" and "Base"
        // to the used input. The reduction must follow it to its end, or a channel that is shown
        // would lose what it is computed from.
        output("Shown")->setReference(1, output("Base").get());
        output("Base")->setReference(1, usedInput.get());
    }
    setup().addMonitorChannel(output("Shown").get());
    {
        SetupUndoScope scope(setup(), vork::String("extras"));
        top().appendChild(TID_FONT_TABLE);
        top().appendChild(TID_BITMAP)->insertUtf16(VID_NAME, vork::String("unused picture"));
    }
    ASSERT_TRUE(setup().reportsFixes());
    setup().reduceToDisplay(2);
    EXPECT_FALSE(setup().reportsFixes());
    EXPECT_EQ(top().childCount(TID_FONT_TABLE), 0);
    EXPECT_FALSE(top().findShallowUtf16(TID_BITMAP, VID_NAME, vork::String("unused picture")));

    std::set<std::uint16_t> ids;
    SetupGroupPtr sets = top().childGroup(TID_SCREEN_PAGES, false);
    for (int i = 0; sets && i < sets->size(); ++i)
        ids.insert(sets->item(i)->getValueT<std::uint16_t>(VID_IDNUM, 0));
    // Reducing to display 2 drops the set of display 1 but keeps that of display 0 beside the
    // chosen one.
    EXPECT_EQ(ids, (std::set<std::uint16_t> { 0, 2 }));
    EXPECT_TRUE(output("Shown"));
    EXPECT_TRUE(output("Base"));
    EXPECT_FALSE(output("Unused"));
    // an input nothing refers to goes; the one an output reads stays
    EXPECT_TRUE(usedInput->isValid());
    EXPECT_FALSE(spareInput->isValid());
    EXPECT_EQ(setup().setupItem()->tid(), 105);
}

} // namespace
