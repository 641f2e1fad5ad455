// The alarm page trigger: references of the chosen alarms, the math chain, the page event, the
// repairs at load and after undo.
#include "trelliq/alarms/alarm_trigger_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "alarm_fixture.h"
#include "setupvocab/vocabulary.h"
#include "testing/testsupport.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_check_model.h"
#include "trelliq/setup/unified_channel_model.h"

namespace {

using alarmtest::AlarmDocument;
using alarmtest::referenceKeys;

/// The page's TID_GAUGE or TID_KEYPAD_EVENT child with key 100, or null.
SetupItemPtr withKey100(Setup& setup, std::uint16_t page, std::uint16_t tid)
{
    SetupItemPtr item = setup.pageItem(page);
    // A page that does not exist gives null, the same answer as a page without such a child.
    if (!item)
        return nullptr;
    for (int i = 0; i < item->childCount(tid); ++i) {
        SetupItemPtr child = item->childAt(tid, i);
        // The fallback 0 keeps a child without a key from passing as key 100.
        if (child->getValueT<std::uint8_t>(VID_KEY_ID, 0) == 100)
            return child;
    }
    return nullptr;
}

// Reads the operator of each group in the math chain, in order. A group without one shows up as
// 99, so it cannot pass for a real 0.
std::vector<int> operators(SetupItem& math)
{
    std::vector<int> out;
    for (int i = 0; i < math.childCount(TID_GROUP); ++i)
        out.push_back(math.childAt(TID_GROUP, i)->getValueT<std::uint16_t>(VID_OPERATOR, 99));
    return out;
}

// Lists the check messages in row order, so a position in the result is also a row of the check
// model.
std::vector<std::string> messages(Setup& setup)
{
    std::vector<std::string> out;
    SetupCheckModel& checks = setup.setupCheckModel();
    for (int r = 0; r < checks.size(); ++r)
        out.push_back(vork::toUtf8(checks.at(r)->message));
    return out;
}

class AlarmTriggers : public ::testing::Test
{
protected:
    // The display type is a parameter so that a derived fixture can run on a display without an
    // alarm page.
    explicit AlarmTriggers(std::int16_t type = 8)
        : doc(type)
    {
    }
    AlarmTriggerModel& model() { return doc.setup().alarmTriggerModel(); }
    bool checked(int row) { return model().data(model().index(row, 0), vork::RoleCheckState).toBool(); }
    // trigger() and math() search by name on each call, so they give null once the item is removed
    // and find it again after undo.
    SetupItemPtr trigger() { return doc.setup().setupItem()->findShallowUtf8(TID_OUTPUT, VID_NAME, "Alarm Page Trigger"); }
    SetupItemPtr math() { return doc.setup().setupItem()->findShallowUtf8(TID_MATHS, VID_NAME, "Alarm Page Math"); }

    AlarmDocument doc;
};

// The one column is titled "Alarm"; its alarm rows are checkable and name their alarm, other cells
// have no flags and no text.
TEST_F(AlarmTriggers, TheOneColumnIsTitledAndItsRowsAreCheckable)
{
    doc.alarm("A");
    doc.alarm("B");
    ASSERT_EQ(model().rowCount(), 2);
    EXPECT_EQ(model().rowCount(model().index(0, 0)), 0) << "a row has no rows of its own";
    EXPECT_EQ(model().columnCount(), 1);
    EXPECT_EQ(vork::toUtf8(model().columnTitle(0)), "Alarm");
    EXPECT_EQ(vork::toUtf8(model().columnTitle(1)), "");
    const std::uint32_t checkable = vork::ItemPlain | vork::ItemCheckable;
    // The rows 2 and -1 lie just outside the two alarms. A null text leaves the text check out for
    // that cell.
    const struct
    {
        int row, column;
        std::uint32_t flags;
        const char* text;
    } cases[] = {
        { 0, 0, checkable, "A" },
        { 1, 0, checkable, "B" },
        { 2, 0, 0, "" },
        { -1, 0, 0, "" },
        { 1, 1, 0, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        // Built directly rather than through model().index(), so that positions outside the model
        // reach flags() and text() unchanged.
        const vork::ModelIndex index(c.row, c.column);
        EXPECT_EQ(model().flags(index), c.flags);
        if (c.text)
            EXPECT_EQ(vork::toUtf8(model().text(index, vork::RoleDisplay)), c.text);
    }
    EXPECT_EQ(model().data(vork::ModelIndex(2, 0), vork::RoleDisplay).type(), vork::Variant::Type::Null);
}

// Follows one choice through everything it writes: alarm references under keys 1, 2, 3 in row
// order, the math item under key 65, and a button and event with key 100 on page 0 that switch to
// the alarm page.
TEST_F(AlarmTriggers, ChosenAlarmsAreReferencedInOrder)
{
    UnifiedChannel& a = doc.alarm("A");
    UnifiedChannel& b = doc.alarm("B");
    UnifiedChannel& c = doc.alarm("C");
    // A plain output must not become a row, hence three rows for four channels.
    doc.output("Not an alarm");
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(model().flags(model().index(0, 0)), 39u);
    for (Channel* x : { static_cast<Channel*>(&a), static_cast<Channel*>(&b), static_cast<Channel*>(&c) })
        EXPECT_TRUE(model().setTrigger(x, true));
    EXPECT_EQ(doc.lastStep(), "Set Alarm Trigger");

    SetupItemPtr t = trigger();
    SetupItemPtr m = math();
    ASSERT_TRUE(t && m);
    EXPECT_EQ(t->getReference(1), AlarmDocument::itemOf(a));
    EXPECT_EQ(t->getReference(2), AlarmDocument::itemOf(b));
    EXPECT_EQ(t->getReference(3), AlarmDocument::itemOf(c));
    EXPECT_EQ(t->getReference(65), m);
    EXPECT_EQ(t->getValueT<std::uint16_t>(VID_OUTPUT_TYPE, 0), 1);
    // Each further alarm adds two groups, so n alarms give 2n - 1: five for three alarms, with 0
    // and 1 alternating.
    EXPECT_EQ(operators(*m), (std::vector<int> { 0, 1, 0, 1, 0 }));

    // the page switch on page 0: the event button bound to the trigger, the event naming page 5
    SetupItemPtr button = withKey100(doc.setup(), 0, TID_GAUGE);
    SetupItemPtr event = withKey100(doc.setup(), 0, TID_KEYPAD_EVENT);
    ASSERT_TRUE(button && event);
    EXPECT_EQ(button->getReference(1), t);
    EXPECT_EQ(event->getValueT<std::uint8_t>(VID_EVENT_TYPE, 0), 6);
    EXPECT_EQ(event->getValueT<std::uint16_t>(VID_IDNUM, 0), 3);
    // The fallback 9 differs from the expected 0, so a missing priority fails the check.
    EXPECT_EQ(event->getValueT<std::uint16_t>(VID_PRIORITY, 9), 0);
    EXPECT_EQ(event->getValueT<std::uint16_t>(VID_COUNT, 0), 5);
    EXPECT_TRUE(checked(0) && checked(1) && checked(2));

    // Dropping the middle alarm closes the gap: C moves from key 3 to key 2 and the chain shrinks
    // from five groups to three. The item held in t is edited in place, not replaced.
    EXPECT_TRUE(model().setTrigger(&b, false));
    EXPECT_EQ(t->getReference(1), AlarmDocument::itemOf(a));
    EXPECT_EQ(t->getReference(2), AlarmDocument::itemOf(c));
    EXPECT_FALSE(t->getReference(3));
    EXPECT_EQ(operators(*m), (std::vector<int> { 0, 1, 0 }));
    EXPECT_FALSE(checked(1));
}

TEST_F(AlarmTriggers, TheLastDeselectionRemovesTheTrigger)
{
    UnifiedChannel& a = doc.alarm("A");
    model().setTrigger(&a, true);
    ASSERT_TRUE(trigger());
    model().setTrigger(&a, false);
    EXPECT_FALSE(trigger());
    EXPECT_FALSE(math());
    EXPECT_FALSE(withKey100(doc.setup(), 0, TID_GAUGE));
    EXPECT_FALSE(withKey100(doc.setup(), 0, TID_KEYPAD_EVENT));

    // Clearing an empty choice must record no step. Otherwise the undo below would take back that
    // empty step instead of the deselection.
    const int before = doc.steps();
    model().selectNone();
    EXPECT_EQ(doc.steps(), before);

    // the whole trigger comes back with undo
    doc.history().undo();
    EXPECT_TRUE(trigger());
    EXPECT_TRUE(checked(0));
    EXPECT_EQ(model().selectedCount(), 1);
}

// Deleting a chosen alarm channel in the session drops it from the choice and closes the gap in
// the keys and the math chain; deleting the last one takes the trigger away; undo brings it back.
TEST_F(AlarmTriggers, DeletedChannelsLeaveTheChoice)
{
    UnifiedChannel& a = doc.alarm("A");
    UnifiedChannel& b = doc.alarm("B");
    UnifiedChannel& c = doc.alarm("C");
    for (Channel* x : { static_cast<Channel*>(&a), static_cast<Channel*>(&b), static_cast<Channel*>(&c) })
        model().setTrigger(x, true);
    UnifiedChannelModel& channels = doc.setup().channelModel();
    // ASSERT_TRUE inside a lambda leaves only the lambda, so a failed removal is reported but the
    // test goes on.
    const auto removeChannel = [&](UnifiedChannel& x) {
        ASSERT_TRUE(channels.removeSelection(vork::ModelSelection(channels.indexOf(&x))));
    };
    // Taken before any removal, so the later comparisons do not have to go through the channels.
    const SetupItemPtr itemA = AlarmDocument::itemOf(a);
    const SetupItemPtr itemC = AlarmDocument::itemOf(c);

    const int before = doc.steps();
    removeChannel(b);
    // The repair of the trigger belongs to the same step as the removal, so one undo restores the
    // channel and its place in the choice together.
    EXPECT_EQ(doc.steps(), before + 1) << doc.lastStep();
    EXPECT_EQ(model().selectedCount(), 2);
    ASSERT_TRUE(trigger());
    EXPECT_EQ(trigger()->getReference(1), itemA);
    EXPECT_EQ(trigger()->getReference(2), itemC);
    EXPECT_FALSE(trigger()->getReference(3));
    EXPECT_EQ(operators(*math()), (std::vector<int> { 0, 1, 0 }));

    removeChannel(a);
    removeChannel(c);
    EXPECT_EQ(model().selectedCount(), 0);
    EXPECT_FALSE(trigger());
    EXPECT_FALSE(math());
    EXPECT_FALSE(withKey100(doc.setup(), 0, TID_KEYPAD_EVENT));

    doc.history().undo(); // C is back, and chosen again
    EXPECT_EQ(model().selectedCount(), 1);
    ASSERT_TRUE(trigger());
    // referenceKeys() gives 65, the math item, ahead of the alarm keys.
    EXPECT_EQ(referenceKeys(*trigger()), (std::vector<int> { 65, 1 }));
    EXPECT_TRUE(withKey100(doc.setup(), 0, TID_KEYPAD_EVENT));
    // The removals were B, A, C, so the undos bring back C, then A, then B, and the keys return to
    // 1, 2, 3.
    doc.history().undo();
    doc.history().undo(); // A and B too
    EXPECT_EQ(model().selectedCount(), 3);
    EXPECT_EQ(referenceKeys(*trigger()), (std::vector<int> { 65, 1, 2, 3 }));
    EXPECT_EQ(operators(*math()), (std::vector<int> { 0, 1, 0, 1, 0 }));
}

// A chosen alarm that becomes another kind of channel leaves the choice but keeps its reference:
// later edits that add or remove no channel repair nothing, and undoing the change chooses it again.
TEST_F(AlarmTriggers, AnAlarmTurnedIntoAnotherKindKeepsItsPlaceForUndo)
{
    UnifiedChannel& a = doc.alarm("A");
    UnifiedChannel& b = doc.alarm("B");
    model().setTrigger(&a, true);
    model().setTrigger(&b, true);
    const SetupItemPtr itemA = AlarmDocument::itemOf(a);
    // The channel stays but is no longer an alarm. The count falls to one while the trigger still
    // holds two alarm references.
    alarmtest::edit(doc.setup(), [&] { a.setSensorType(TID_SCALAR); });
    EXPECT_EQ(model().selectedCount(), 1);
    EXPECT_FALSE(model().isTrigger(&a));
    // An edit of the other alarm that adds or removes no channel. It must not set off a repair, or
    // key 1 would be lost and undo could not choose A again.
    alarmtest::edit(doc.setup(), [&] { AlarmDocument::itemOf(b)->insertUtf16(VID_TAGS, vork::String(L"Race")); });
    ASSERT_TRUE(trigger());
    EXPECT_EQ(referenceKeys(*trigger()), (std::vector<int> { 65, 1, 2 }));
    EXPECT_EQ(trigger()->getReference(1), itemA);
    const std::vector<std::string> found = messages(doc.setup());
    EXPECT_EQ(std::count(found.begin(), found.end(), "Removed invalid reference \"A\" from Alarm Page Trigger"), 0);

    // Two edits, two undos: first the tags of B, then the type of A.
    doc.history().undo();
    doc.history().undo(); // A is an alarm again, and chosen
    EXPECT_EQ(model().selectedCount(), 2);
    EXPECT_TRUE(model().isTrigger(&a));
}

// With 70 alarms only the first 64 rows are chosen, which leaves key 65 free for the math item.
TEST_F(AlarmTriggers, SelectAllStopsAtSixtyFour)
{
    for (int i = 0; i < 70; ++i)
        doc.alarm(("Alarm " + std::to_string(i + 1)).c_str());
    ASSERT_EQ(model().rowCount(), 70);
    const int before = doc.steps();
    model().selectAll();
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.lastStep(), "Alarm Triggers: Select All");
    EXPECT_EQ(model().selectedCount(), 64);
    for (int row = 0; row < 70; ++row)
        EXPECT_EQ(checked(row), row < 64) << row;
    std::vector<int> keys = referenceKeys(*trigger());
    // 64 alarm references and the math item make 65 keys, and the chain has 2 * 64 - 1 = 127
    // groups.
    EXPECT_EQ(keys.size(), 65u);
    EXPECT_EQ(operators(*math()).size(), 127u);
    // Row 64 is the 65th alarm. Choosing it is refused and records no step.
    EXPECT_FALSE(model().setTrigger(model().channelAt(64).get(), true));
    EXPECT_EQ(doc.steps(), before + 1);

    // undo brings the earlier choice back, as the change signal announces
    int announced = 0;
    auto connection = model().dataChanged.connect(
        static_cast<const vork::GuardedObject*>(nullptr), [&](const vork::ModelSelection&, const vork::Model*) { ++announced; });
    doc.history().undo();
    EXPECT_EQ(model().selectedCount(), 0);
    EXPECT_GT(announced, 0);
    // The handler refers to a local counter, and the model outlives this test body, so the
    // connection must end first.
    connection.disconnect();
}

TEST_F(AlarmTriggers, SetDataOfTheCheckRoleChoosesTheRow)
{
    doc.alarm("A");
    EXPECT_TRUE(model().setData(model().index(0, 0), vork::RoleCheckState, vork::Variant(true)));
    EXPECT_TRUE(checked(0));
    // Only row 0 exists, so a check on row 5 is refused.
    EXPECT_FALSE(model().setData(model().index(5, 0), vork::RoleCheckState, vork::Variant(true)));
    EXPECT_EQ(vork::toUtf8(model().text(model().index(0, 0), vork::RoleDisplay)), "A");
}

// A view may hold the model after its document let it go: late calls, the end of a batch among them,
// touch nothing and answer no rows.
TEST_F(AlarmTriggers, ADetachedModelIgnoresLateCalls)
{
    UnifiedChannel& a = doc.alarm("A");
    model().setTrigger(&a, true);
    const int steps = doc.steps();
    const SetupItemPtr t = trigger();
    ASSERT_TRUE(t);
    // From here the model is cut off from the document. The step count and the trigger taken above
    // prove that the calls below leave the document alone.
    model().detach();
    model().onNodeEvent(SetupNodeEvent(t.get(), NodeValueChanged));
    model().endUpdate(true);
    EXPECT_FALSE(model().synchronise());
    model().selectNone();
    // The call answers true although nothing changes: the trigger still has key 1 afterwards.
    EXPECT_TRUE(model().setTrigger(&a, false));
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(model().selectedCount(), 0);
    EXPECT_EQ(doc.steps(), steps);
    EXPECT_EQ(trigger(), t);
    EXPECT_EQ(referenceKeys(*t), (std::vector<int> { 65, 1 }));
}

// A setup that never had an alarm page trigger opens without one and without a repair message.
TEST(AlarmTriggersAtLoad, NoTriggerNoRepair)
{
    // The inner block ends the first document before its file is opened again. Its alarm exists
    // but is never chosen, so the load finds nothing to repair.
    const std::string path = (qor::testing::scratchFolder() / "untriggered.qorvx7").string();
    {
        AlarmDocument doc;
        doc.alarm("A");
        ASSERT_TRUE(doc.setup().saveAs(vork::String(path)));
    }
    auto setup = SetupModel::openForEditing(vork::String(path));
    EXPECT_EQ(setup->alarmTriggerModel().selectedCount(), 0);
    const std::vector<std::string> found = messages(*setup);
    EXPECT_EQ(std::count(found.begin(), found.end(), "Removed empty Alarm Page Trigger"), 0);
    EXPECT_FALSE(setup->setupItem()->findShallowUtf8(TID_OUTPUT, VID_NAME, "Alarm Page Trigger"));
}

// Saves a trigger whose references point at removed alarms, then loads the file and compares the
// warnings and what is left. With A kept, only B's reference goes; with both removed, the emptied
// trigger goes too.
TEST(AlarmTriggersAtLoad, BrokenTriggersAreRepaired)
{
    const std::filesystem::path dir = qor::testing::scratchFolder();
    const struct
    {
        const char* name;
        bool keepA;
        std::vector<std::string> warnings;
        bool triggerLeft;
    } cases[] = {
        { "one reference left", true, { "Removed invalid reference \"B\" from Alarm Page Trigger" }, true },
        { "none left", false,
            { "Removed invalid reference \"A\" from Alarm Page Trigger",
                "Removed invalid reference \"B\" from Alarm Page Trigger", "Removed empty Alarm Page Trigger" },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / (std::string(c.name) + ".qorvx7")).string();
        {
            AlarmDocument doc;
            UnifiedChannel& a = doc.alarm("A");
            UnifiedChannel& b = doc.alarm("B");
            AlarmTriggerModel& model = doc.setup().alarmTriggerModel();
            model.setTrigger(&a, true);
            model.setTrigger(&b, true);
            model.detach(); // the repairs are left to the next load
            // With the model detached, removing the items leaves their references in the trigger,
            // and so in the saved file.
            alarmtest::edit(doc.setup(), [&] {
                AlarmDocument::itemOf(b)->remove();
                if (!c.keepA)
                    AlarmDocument::itemOf(a)->remove();
            });
            ASSERT_TRUE(doc.setup().saveAs(vork::String(path)));
        }
        auto setup = SetupModel::openForEditing(vork::String(path));
        for (const std::string& w : c.warnings) {
            // The position of the message found is used below as the row in the check model, which
            // works because messages() keeps the row order.
            const std::vector<std::string> found = messages(*setup);
            const auto at = std::find(found.begin(), found.end(), w);
            ASSERT_NE(at, found.end()) << w;
            // each repair names the alarm page (page 5 of this display) as its subject
            const SetupCheckItem* row = setup->setupCheckModel().at(static_cast<int>(at - found.begin())).get();
            ASSERT_TRUE(row && setup->pageItem(5));
            EXPECT_EQ(row->subject, setup->pageItem(5)) << w;
        }
        SetupItemPtr trigger = setup->setupItem()->findShallowUtf8(TID_OUTPUT, VID_NAME, "Alarm Page Trigger");
        EXPECT_EQ(static_cast<bool>(trigger), c.triggerLeft);
        EXPECT_EQ(setup->alarmTriggerModel().selectedCount(), c.keepA ? 1 : 0);
        if (trigger) {
            // B's key 2 is gone, while A keeps key 1 beside the math item.
            EXPECT_EQ(referenceKeys(*trigger), (std::vector<int> { 65, 1 }));
        }
    }
}

// Runs on display type 10 instead of the default 8, a display for which the model finds no alarm
// page.
class AlarmTriggersWithoutAlarmPage : public AlarmTriggers
{
protected:
    AlarmTriggersWithoutAlarmPage()
        : AlarmTriggers(10)
    {
    }
};

// Without an alarm page the choice still creates the event, but its page value is 0xffff where the
// default display has 5.
TEST_F(AlarmTriggersWithoutAlarmPage, TheEventNamesNoPage)
{
    UnifiedChannel& a = doc.alarm("A");
    EXPECT_EQ(model().alarmPageIndex(), 0xffff);
    model().setTrigger(&a, true);
    SetupItemPtr event = withKey100(doc.setup(), 0, TID_KEYPAD_EVENT);
    ASSERT_TRUE(event);
    // The fallback is 0, so 0xffff must really be stored in the event.
    EXPECT_EQ(event->getValueT<std::uint16_t>(VID_COUNT, 0), 0xffff);
}

} // namespace
