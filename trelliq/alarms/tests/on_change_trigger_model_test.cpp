// The on-change trigger: the written outputs and events, the moves between the two lists, the
// channels never offered, the delays and the display types without an on-change page.
#include "trelliq/alarms/on_change_trigger_model.h"

#include <gtest/gtest.h>

#include "alarm_fixture.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/keypad_events.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/unified_channel.h"
#include "setupvocab/vocabulary.h"
#include "vork/model/model_selection.h"

namespace {

using alarmtest::AlarmDocument;
using alarmtest::referenceKeys;

// Selects column 0 of count consecutive rows from first on; a count of 0 gives an empty selection.
// The indexes belong to the model passed in, so moveToSelected is given rows of available() and
// moveToAvailable rows of selected().
vork::ModelSelection rows(vork::Model& model, int first, int count)
{
    vork::ModelSelection s;
    for (int r = first; r < first + count; ++r)
        s.add(model.index(r, 0));
    return s;
}

// Lists the channel names in row order. A null entry becomes "-" and is not skipped, so a position
// in the result is still the row in the model, which rowOf relies on.
std::vector<std::string> names(ChannelModel& model)
{
    std::vector<std::string> out;
    for (const auto& c : model.channels())
        out.push_back(c ? alarmtest::u8(c->getName()) : "-");
    return out;
}

// Googletest builds a new fixture for each test, so each one starts with its own document. The
// document type is 8 unless a derived fixture passes another, as OnChangeOtherDisplay does with
// 12.
class OnChange : public ::testing::Test
{
protected:
    explicit OnChange(std::int16_t type = 8)
        : doc(type)
    {
    }
    // Looks the item up anew at each call, so the tests also use a null result as proof that an
    // item is gone. The type id matters as much as the name: "On Change Trigger" is the name of
    // both a TID_OUTPUT item and a TID_ON_CHANGE item.
    SetupItemPtr child(std::uint16_t tid, const char* name)
    {
        return doc.setup().setupItem()->findShallowUtf8(tid, VID_NAME, name);
    }
    // Gives -1 for a name that is not in the list, which the tests use to check that a channel is
    // not offered.
    int rowOf(ChannelModel& m, const char* name)
    {
        const auto list = names(m);
        const auto it = std::find(list.begin(), list.end(), name);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
    // Each name has to be on offer when its turn comes, because the result of rowOf goes into the
    // selection without a check for -1.
    void select(OnChangeTriggerModel& model, std::initializer_list<const char*> which)
    {
        // One move per name makes the chosen list follow the order of the arguments. The row is
        // looked up again each time because the move before it took a row out of the available
        // list.
        for (const char* n : which)
            model.moveToSelected(rows(model.available(), rowOf(model.available(), n), 1));
    }
    // Finds the event with key 101 on a page. The result is null both for a page that does not
    // exist and for a page without that event, so a test that must tell the two apart asks
    // pageItem first.
    SetupItemPtr event(std::uint16_t page)
    {
        SetupItemPtr p = doc.setup().pageItem(page);
        if (!p)
            return nullptr;
        for (int i = 0; i < p->childCount(TID_KEYPAD_EVENT); ++i)
            if (KeypadEvents::keyOf(*p->childAt(TID_KEYPAD_EVENT, i)) == 101)
                return p->childAt(TID_KEYPAD_EVENT, i);
        return nullptr;
    }

    // The models are locals of the test bodies and are built on this document's setup; as a
    // fixture member it outlives them.
    AlarmDocument doc;
};

TEST_F(OnChange, ApplyWritesBothOutputsInListOrder)
{
    UnifiedChannel& a = doc.output("A");
    UnifiedChannel& b = doc.output("B");
    UnifiedChannel& c = doc.output("C");
    doc.output("D"); // left out
    OnChangeTriggerModel model(doc.setup());
    select(model, { "A", "B", "C" });
    // The keys checked below follow this order, so a wrong order in the list stops the test here
    // and is not mistaken for a fault in writing.
    ASSERT_EQ(names(model.selected()), (std::vector<std::string> { "A", "B", "C" }));
    model.apply();
    EXPECT_EQ(doc.lastStep(), "Set On Change Triggers");
    SetupItemPtr trigger = child(TID_OUTPUT, "On Change Trigger");
    SetupItemPtr revert = child(TID_OUTPUT, "On Change Revert Trigger");
    ASSERT_TRUE(trigger && revert);
    // Each output is paired with its name because the last reference is compared with the
    // TID_ON_CHANGE item of the same name.
    const std::pair<SetupItemPtr, const char*> outputs[] = { { trigger, "On Change Trigger" },
        { revert, "On Change Revert Trigger" } };
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.second);
        EXPECT_EQ(o.first->getReference(1).get(), AlarmDocument::itemOf(a).get());
        EXPECT_EQ(o.first->getReference(2).get(), AlarmDocument::itemOf(b).get());
        EXPECT_EQ(o.first->getReference(3).get(), AlarmDocument::itemOf(c).get());
        // The channel keys start at 1: A, B and C take 1, 2 and 3, key 0 stays empty, and so do 4
        // to 64.
        EXPECT_FALSE(o.first->hasReference(0));
        for (std::uint16_t k = 4; k <= 64; ++k)
            EXPECT_FALSE(o.first->hasReference(k)) << k;
        // Key 65 comes right after the 64 channel keys and links the output to its on-change item.
        // A longer channel list would run into it.
        EXPECT_EQ(o.first->getReference(65).get(), child(TID_ON_CHANGE, o.second).get());
        // The second argument is what a missing value reads as. It differs from the expected 1, so
        // an output without a type fails too.
        EXPECT_EQ(o.first->getValueT<std::uint16_t>(VID_OUTPUT_TYPE, 0), 1);
    }
    SetupItemPtr onPage0 = event(0);
    SetupItemPtr onPage6 = event(6);
    ASSERT_TRUE(onPage0);
    EXPECT_EQ(onPage0->getValueT<std::uint8_t>(VID_EVENT_TYPE, 0), 6);
    // For this display type the count equals the number of the page that carries the second event.
    // A display without a revert page gets 0xFFFF here, as the last test shows.
    EXPECT_EQ(onPage0->getValueT<std::uint16_t>(VID_COUNT, 0), 6);
    // The second event is checked when the setup has a page 6; without this test a null from
    // event(6) could just mean that the page is absent.
    if (doc.setup().pageItem(6)) {
        ASSERT_TRUE(onPage6);
        EXPECT_EQ(onPage6->getValueT<std::uint8_t>(VID_EVENT_TYPE, 0), 29);
    }
    // read back by a second model
    OnChangeTriggerModel again(doc.setup());
    EXPECT_EQ(names(again.selected()), (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_EQ(rowOf(again.available(), "A"), -1);
    EXPECT_GE(rowOf(again.available(), "D"), 0); // what is not chosen is still offered
    // Compares the whole remaining list, order included, so a freshly loaded model and one changed
    // by moves must offer the same rows.
    EXPECT_EQ(names(again.available()), names(model.available()));
}

// A chosen channel that stops being an output of the first type leaves the list, and once the list
// is written again the channels after it take its key.
TEST_F(OnChange, AChosenChannelThatNoLongerQualifiesLeavesTheList)
{
    UnifiedChannel& a = doc.output("A");
    UnifiedChannel& b = doc.output("B");
    OnChangeTriggerModel model(doc.setup());
    select(model, { "A", "B" });
    model.apply();
    alarmtest::edit(doc.setup(), [&] { AlarmDocument::itemOf(a)->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 2); });
    // Delivers the pending node events, so the new output type has reached the channel and the
    // model before either is asked.
    doc.setup().flushNodeEvents();
    ASSERT_FALSE(a.matchFilter(1024));
    EXPECT_EQ(names(model.selected()), (std::vector<std::string> { "B" }));
    model.apply();
    SetupItemPtr trigger = child(TID_OUTPUT, "On Change Trigger");
    ASSERT_TRUE(trigger);
    // B was written at key 2 by the first apply. With A gone it is first in the list, so it moves
    // to key 1 and key 2 must be emptied.
    EXPECT_EQ(trigger->getReference(1).get(), AlarmDocument::itemOf(b).get());
    EXPECT_FALSE(trigger->hasReference(2));
}

TEST_F(OnChange, MovesStopAtSixtyFour)
{
    for (int i = 0; i < 70; ++i)
        doc.output(("Ch" + std::to_string(100 + i)).c_str());
    OnChangeTriggerModel model(doc.setup());
    // The document may offer channels of its own besides the 70 made here, so the later counts are
    // compared with this number and not with 70.
    const int offered = model.available().rowCount();
    ASSERT_GE(offered, 70);
    model.moveToSelected(rows(model.available(), 0, 60));
    ASSERT_EQ(model.selected().rowCount(), 60);
    // Taken before the second move, because that move removes rows from the list. With 60 chosen,
    // four of the ten rows fit: rows 60 to 63 of the chosen list must be the first four names kept
    // here.
    const auto next = names(model.available());
    model.moveToSelected(rows(model.available(), 0, 10));
    ASSERT_EQ(model.selected().rowCount(), 64);
    const auto chosen = names(model.selected());
    EXPECT_EQ(std::vector<std::string>(chosen.begin() + 60, chosen.end()), std::vector<std::string>(next.begin(), next.begin() + 4));
    // With all 64 places taken, a further move changes neither list.
    model.moveToSelected(rows(model.available(), 0, 1));
    EXPECT_EQ(model.selected().rowCount(), 64);
    EXPECT_EQ(model.available().rowCount(), offered - 64);
    // and back again, without limit
    model.moveToAvailable(rows(model.selected(), 0, 64));
    EXPECT_EQ(model.selected().rowCount(), 0);
    EXPECT_EQ(model.available().rowCount(), offered);
}

// A full list writes all sixty-four keys, the last one too.
TEST_F(OnChange, AFullListWritesEveryKey)
{
    std::vector<UnifiedChannel*> chosen;
    for (int i = 0; i < 64; ++i)
        chosen.push_back(&doc.output(("Ch" + std::to_string(100 + i)).c_str()));
    OnChangeTriggerModel model(doc.setup());
    // Channels are moved one by one and found by name, so the chosen list has the order of the
    // vector whatever order the available list has. That is why key k can be compared with
    // chosen[k - 1] below.
    for (UnifiedChannel* c : chosen)
        model.moveToSelected(rows(model.available(), rowOf(model.available(), alarmtest::u8(c->getName()).c_str()), 1));
    ASSERT_EQ(model.selected().rowCount(), 64);
    model.apply();
    for (const char* name : { "On Change Trigger", "On Change Revert Trigger" }) {
        SCOPED_TRACE(name);
        SetupItemPtr output = child(TID_OUTPUT, name);
        ASSERT_TRUE(output);
        for (std::uint16_t k = 1; k <= 64; ++k)
            EXPECT_EQ(output->getReference(k).get(), AlarmDocument::itemOf(*chosen[k - 1u]).get()) << k;
    }
    OnChangeTriggerModel again(doc.setup());
    EXPECT_EQ(names(again.selected()), names(model.selected()));
}

// A shorter list applied over a full one leaves every key past its end empty, the last one too.
TEST_F(OnChange, AShorterListClearsTheKeysAfterIt)
{
    // The two lengths cover both ends: 63 leaves just key 64 to clear, 1 leaves keys 2 to 64.
    for (const int kept : { 63, 1 }) {
        SCOPED_TRACE(kept);
        std::vector<UnifiedChannel*> chosen;
        // Both rounds share one document, so the kept length goes into the names: K63_100 in the
        // first round, K1_100 in the second.
        for (int i = 0; i < 64; ++i)
            chosen.push_back(&doc.output(("K" + std::to_string(kept) + "_" + std::to_string(100 + i)).c_str()));
        OnChangeTriggerModel model(doc.setup());
        // In the second round the new model reads back the 63 channels left by the first. They
        // must go back, or there would be room for just one of the new 64. In the first round the
        // list is empty and so is the selection.
        model.moveToAvailable(rows(model.selected(), 0, model.selected().rowCount()));
        for (UnifiedChannel* c : chosen)
            model.moveToSelected(rows(model.available(), rowOf(model.available(), alarmtest::u8(c->getName()).c_str()), 1));
        ASSERT_EQ(model.selected().rowCount(), 64);
        model.apply();
        // Drops the tail of the list: one row from row 63 on in the first round, 63 rows from row
        // 1 on in the second.
        model.moveToAvailable(rows(model.selected(), kept, 64 - kept));
        ASSERT_EQ(model.selected().rowCount(), kept);
        model.apply();
        for (const char* name : { "On Change Trigger", "On Change Revert Trigger" }) {
            SCOPED_TRACE(name);
            SetupItemPtr output = child(TID_OUTPUT, name);
            ASSERT_TRUE(output);
            for (std::uint16_t k = 1; k <= 64; ++k) {
                if (k <= kept)
                    EXPECT_TRUE(output->getReference(k)) << k;
                else
                    EXPECT_FALSE(output->hasReference(k)) << k;
            }
        }
    }
}

// With one place left, a move of several rows takes the first of them only.
TEST_F(OnChange, TheLastFreePlaceTakesTheFirstRowOfAMove)
{
    for (int i = 0; i < 66; ++i)
        doc.output(("Ch" + std::to_string(100 + i)).c_str());
    OnChangeTriggerModel model(doc.setup());
    model.moveToSelected(rows(model.available(), 0, 63));
    ASSERT_EQ(model.selected().rowCount(), 63);
    const auto next = names(model.available());
    model.moveToSelected(rows(model.available(), 0, 3));
    ASSERT_EQ(model.selected().rowCount(), 64);
    EXPECT_EQ(names(model.selected()).back(), next.front());
    // The two rows that found no place stay on offer, and the rest keep their order.
    EXPECT_EQ(names(model.available()), std::vector<std::string>(next.begin() + 1, next.end()));
}

// Replacing the rows announces the old rows as removed and the new ones as inserted, each range whole.
TEST_F(OnChange, TheChannelListAnnouncesTheRowsItReplaces)
{
    std::vector<vork::GuardedPtr<Channel>> three;
    for (const char* n : { "A", "B", "C" })
        three.emplace_back(&doc.output(n));
    vork::RefCountedGuardedPtr<ChannelModel> list(new ChannelModel);
    std::vector<std::string> heard;
    // A null receiver, typed so that connect accepts it: the two lambdas belong to no guarded
    // object.
    const auto* nobody = static_cast<const vork::GuardedObject*>(nullptr);
    list->rowsInserted.connect(nobody, [&](const vork::ModelIndex&, int first, int last) {
        heard.push_back("+" + std::to_string(first) + ".." + std::to_string(last));
    });
    list->rowsRemoved.connect(nobody, [&](const vork::ModelIndex&, int first, int last) {
        heard.push_back("-" + std::to_string(first) + ".." + std::to_string(last));
    });
    list->assign(three);
    EXPECT_EQ(names(*list), (std::vector<std::string> { "A", "B", "C" }));
    // The list keeps the order it is given, here C before A, and drops B.
    list->assign({ three[2], three[0] });
    EXPECT_EQ(names(*list), (std::vector<std::string> { "C", "A" }));
    EXPECT_TRUE(list->contains(three[0].get()));
    EXPECT_TRUE(list->contains(three[2].get()));
    EXPECT_FALSE(list->contains(three[1].get()));
    EXPECT_FALSE(list->contains(nullptr));
    list->assign({});
    EXPECT_EQ(list->rowCount(), 0);
    // Four entries for three assignments with rows: filling the empty list announces no removal,
    // and emptying it announces no insertion. Replacing three rows by two gives "-0..2" and then
    // "+0..1", the removal first.
    EXPECT_EQ(heard, (std::vector<std::string> { "+0..2", "-0..2", "+0..1", "-0..1" }));
}

TEST_F(OnChange, ReservedNamesAreNeverOfferedButStaySelected)
{
    doc.output("A");
    doc.output("event mgr");
    OnChangeTriggerModel model(doc.setup());
    EXPECT_GE(rowOf(model.available(), "event mgr"), 0) << "the names compare case-sensitively";
    for (const char* reserved : { "EVENT MGR", "On Change Trigger", "On Change Revert Trigger", "_LTM_DATA_COLLATOR_" })
        EXPECT_EQ(rowOf(model.available(), reserved), -1) << reserved;
    // the setup's own "EVENT MGR" is no on-change source, and the channel service refuses the
    // reserved names for other channels: only the name test itself is left to check
    EXPECT_FALSE(OnChangeTriggerModel::isSelectableChannel(vork::GuardedPtr<Channel>()));
}

TEST_F(OnChange, EmptyApplyRemovesOutputsAndEventsButKeepsTheDelays)
{
    doc.output("A");
    OnChangeTriggerModel model(doc.setup());
    // Setting the delay creates the on-change items before any output exists. They must still be
    // there after the outputs are removed.
    model.setInitialDelay(2500);
    select(model, { "A" });
    model.apply();
    // Makes sure there is an event to remove, so that its absence after the second apply means
    // something.
    ASSERT_TRUE(event(0));
    model.moveToAvailable(rows(model.selected(), 0, 1));
    model.apply();
    EXPECT_EQ(doc.lastStep(), "Remove On Change Triggers");
    EXPECT_FALSE(child(TID_OUTPUT, "On Change Trigger"));
    EXPECT_FALSE(child(TID_OUTPUT, "On Change Revert Trigger"));
    EXPECT_FALSE(event(0));
    EXPECT_FALSE(event(6));
    EXPECT_EQ(model.initialDelay(), 2500);
    EXPECT_TRUE(child(TID_ON_CHANGE, "On Change Trigger"));
}

// An output deleted by other means is let go of, and the next apply makes it again.
TEST_F(OnChange, AnOutputDeletedElsewhereIsMadeAgain)
{
    UnifiedChannel& a = doc.output("A");
    OnChangeTriggerModel model(doc.setup());
    // The first round deletes the trigger output, the second the revert output, so each is lost
    // once while the other remains.
    for (const char* name : { "On Change Trigger", "On Change Revert Trigger" }) {
        SCOPED_TRACE(name);
        if (model.selected().rowCount() == 0)
            select(model, { "A" });
        model.apply();
        SetupItemPtr output = child(TID_OUTPUT, name);
        ASSERT_TRUE(output);
        alarmtest::edit(doc.setup(), [&] { output->remove(); });
        ASSERT_FALSE(child(TID_OUTPUT, name));
        // The deletion may have emptied the chosen list. Applying an empty list removes the
        // outputs instead of making them, so A is chosen again when needed.
        if (model.selected().rowCount() == 0)
            select(model, { "A" });
        model.apply();
        SetupItemPtr again = child(TID_OUTPUT, name);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->getReference(1).get(), AlarmDocument::itemOf(a).get());
    }
}

TEST_F(OnChange, RevertTimeoutIsClampedAndZeroChangesNothing)
{
    OnChangeTriggerModel model(doc.setup());
    const int steps = doc.steps();
    model.setRevertTimeout(0);
    EXPECT_EQ(doc.steps(), steps);
    // A timeout of 0 must not even create the on-change items, which the first real value does.
    EXPECT_FALSE(child(TID_ON_CHANGE, "On Change Trigger"));
    model.setRevertTimeout(500);
    SetupItemPtr trigger = child(TID_ON_CHANGE, "On Change Trigger");
    SetupItemPtr revert = child(TID_ON_CHANGE, "On Change Revert Trigger");
    ASSERT_TRUE(trigger && revert);
    // 500 is below the lower limit and is raised to 1000; further down, 45000 is cut to 30000.
    // Both items get the same time.
    EXPECT_EQ(trigger->getValueT<std::uint16_t>(VID_MILLISECS, 0), 1000);
    EXPECT_EQ(revert->getValueT<std::uint16_t>(VID_MILLISECS, 0), 1000);
    // The fallback 9 is neither of the two directions, so a direction that was never written fails
    // as well. It matters for the trigger, whose expected value is 0.
    EXPECT_EQ(trigger->getValueT<std::uint8_t>(VID_DIRECTION, 9), 0);
    EXPECT_EQ(revert->getValueT<std::uint8_t>(VID_DIRECTION, 9), 1);
    model.setRevertTimeout(45000);
    EXPECT_EQ(model.revertTimeout(), 30000);
    EXPECT_EQ(revert->getValueT<std::uint16_t>(VID_MILLISECS, 0), 30000);
}

TEST_F(OnChange, InitialDelayWritesBothItemsInOneStep)
{
    OnChangeTriggerModel model(doc.setup());
    // Sets a first value, so the step counted below is a plain change from 300 to 2500 and its
    // undo has a value to return to.
    model.setInitialDelay(300);
    const int steps = doc.steps();
    model.setInitialDelay(2500);
    EXPECT_EQ(doc.steps(), steps + 1);
    EXPECT_EQ(doc.lastStep(), "Set On Change Trigger Initial Delay");
    SetupItemPtr revert = child(TID_ON_CHANGE, "On Change Revert Trigger");
    EXPECT_EQ(model.initialDelay(), 2500);
    EXPECT_EQ(revert->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 2500);
    // One undo takes back both items, which shows that they were written in the same step.
    doc.history().undo();
    EXPECT_EQ(model.initialDelay(), 300);
    EXPECT_EQ(revert->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 300);
}

TEST_F(OnChange, UndoOfApplyReloadsTheLists)
{
    doc.output("A");
    OnChangeTriggerModel model(doc.setup());
    int changes = 0;
    model.changed.connect(static_cast<const vork::GuardedObject*>(&model), [&changes] { ++changes; });
    select(model, { "A" });
    model.apply();
    doc.history().undo();
    EXPECT_FALSE(child(TID_OUTPUT, "On Change Trigger"));
    // Checks that the signal came, not how often, since the number of reloads is not part of what
    // is promised.
    EXPECT_GT(changes, 0);
    // A single undo takes back the whole apply, and the chosen list follows the setup: A is
    // offered again instead of staying chosen.
    EXPECT_EQ(model.selected().rowCount(), 0);
    EXPECT_GE(rowOf(model.available(), "A"), 0);
}

// Runs the same helpers on a document of type 12, whose model reports no revert page.
class OnChangeOtherDisplay : public OnChange
{
protected:
    OnChangeOtherDisplay()
        : OnChange(12)
    {
    }
};

TEST_F(OnChangeOtherDisplay, NoRevertPageAndCountIsFFFF)
{
    doc.output("A");
    OnChangeTriggerModel model(doc.setup());
    EXPECT_EQ(model.revertPage(), 0xFFFF);
    select(model, { "A" });
    model.apply();
    SetupItemPtr onPage0 = event(0);
    ASSERT_TRUE(onPage0);
    EXPECT_EQ(onPage0->getValueT<std::uint16_t>(VID_COUNT, 0), 0xFFFF);
    int revertEvents = 0;
    // Searches a wide range of pages, because the event could have been written on any of them;
    // pages that do not exist give null and are passed over. Type 29 is what the type 8 display
    // gets on page 6.
    for (std::uint16_t p = 0; p < 120; ++p)
        if (SetupItemPtr e = event(p))
            revertEvents += e->getValueT<std::uint8_t>(VID_EVENT_TYPE, 0) == 29;
    EXPECT_EQ(revertEvents, 0);
}

} // namespace
