// The setup check algorithms on small setups: screen button events and reference entry removal, the
// predefined channels, reference cycles and alarm rows, units of alarm limits, alarm timing, monitor
// entries, and setups that stay as they are once checked.
#include "trelliq/checks/setup_check_algorithms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "testing/testsupport.h"
#include "trelliq/display/display_model.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/keypad_events.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/master_channel_model.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_checks.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/undo/command_history.h"

namespace {

using Kind = SetupCheckKind;

// Reads the rows as a user sees them: the display text of column 1, in list order. Tests compare
// these strings whole or by part, so a changed wording in a check shows up here.
std::vector<std::string> messages(const SetupCheckModel& model)
{
    std::vector<std::string> out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.push_back(vork::toUtf8(model.text(model.index(r, 1), vork::RoleDisplay)));
    return out;
}

// Counts rows, not occurrences: a message that holds the part twice still counts once. Tests ask
// for 1 to show that a problem was reported exactly once, and for 0 to show that it was not
// reported.
int countContaining(const SetupCheckModel& model, const std::string& part)
{
    int n = 0;
    for (const std::string& m : messages(model))
        n += m.find(part) != std::string::npos ? 1 : 0;
    return n;
}

/// The main channel item of a companion, else the item.
SetupItemPtr behind(const SetupItemPtr& item)
{
    // Many predefined channels are found by name as a companion item, while the values and
    // references a check writes are on the main item. Null passes through, so a failed lookup can
    // be wrapped and asserted afterwards.
    if (!item)
        return nullptr;
    SetupItemPtr main = item->xrefTarget(RID_SENSOR_OUTPUT);
    return main ? main : item;
}

/// Restores the providers of every kind afterwards.
class ProviderGuard
{
public:
    // The providers are reached through free functions and outlive a single test, so a test that
    // sets them to null would change what later tests run. The ten kinds are taken by their
    // numbers 0 to 9; a new kind has to raise the bound here and in the other loops over kinds.
    ProviderGuard()
    {
        for (int k = 0; k < 10; ++k)
            saved_[static_cast<std::size_t>(k)] = setupCheckProvider(static_cast<Kind>(k));
    }
    ~ProviderGuard()
    {
        for (int k = 0; k < 10; ++k)
            provideSetupCheck(static_cast<Kind>(k), saved_[static_cast<std::size_t>(k)]);
    }

private:
    std::array<SetupCheckProvider, 10> saved_ {};
};

/// A new setup of display type 8 with an undo history. With `checked` the algorithms are in service
/// while it is made (so its opening checks ran); otherwise they come into service afterwards.
class CheckedSetup : public ::testing::Test
{
protected:
    // The undo handler is attached after the setup has been made, so what creation writes leaves
    // no step in the history. A test that opens several setups uses one history for them and
    // therefore compares step counts instead of expecting fixed ones.
    void open(bool checked, std::int16_t displayType = 8)
    {
        if (checked)
            registerSetupCheckAlgorithms();
        setup = SetupModel::createNew(displayType);
        setup->setUndoHandler(&history);
        registerSetupCheckAlgorithms();
    }
    void TearDown() override
    {
        // The pointer is null in tests that never open a setup or that reset it at the end of a
        // loop. Otherwise the handler is detached while both the setup and the history still
        // exist.
        if (setup)
            setup->setUndoHandler(nullptr);
    }

    // Both accessors go through the setup pointer, so open has to come before them.
    SetupItem& top() { return *setup->setupItem(); }
    SetupCheckModel& checks() { return setup->setupCheckModel(); }

    /// An item under the setup item, named, in its own undo step.
    SetupItemPtr add(std::uint16_t tid, const char* name, SetupItem* parent = nullptr)
    {
        // The undo scope lasts until the item is returned, so the item and its values form one
        // batch. An output made here has no sensor and no inputs, unlike one from channel(), which
        // goes through the setup's own way of adding channels.
        SetupUndoScope scope(*setup, vork::String("add"));
        SetupItemPtr item = (parent ? *parent : top()).appendChild(tid);
        item->insertUtf16(VID_NAME, vork::String(name));
        if (tid == TID_OUTPUT)
            item->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
        return item;
    }
    /// A channel of an add-channel kind (4 output, 8 alarm, 12 rate filter).
    SetupItemPtr channel(int kind, const char* name)
    {
        // Further kinds in use below: 2 is a CAN source, 3 a CAN input whose stored values are
        // checked against limits, 6 starts with a scalar sensor, 7 with a function table, 9 with
        // warning texts and 15 with an on-change sensor.
        return setup->addChannelUndoable(kind, vork::String(name));
    }
    // The batch closes when this returns, and with the algorithms in service the setup is checked
    // at that moment. Damage done through edit() may thus already be repaired or reported before
    // the test runs a check itself.
    void edit(const std::function<void()>& change)
    {
        SetupUndoScope scope(*setup, vork::String("edit"));
        change();
    }
    /// An edit whose batch is not checked (the algorithms out of service meanwhile), leaving the
    /// setup broken for the check under test.
    void breakSetup(const std::function<void()>& change)
    {
        // The edit must be finished before the algorithms are registered again: its batch closes
        // inside edit(), and a check running then would repair the damage that the test wants to
        // see. The algorithms are back in service on return, ready for the explicit run.
        for (int k = 0; k < 10; ++k)
            provideSetupCheck(static_cast<Kind>(k), nullptr);
        edit(change);
        registerSetupCheckAlgorithms();
    }

    // The three items of the multiplexing tests. All are null checked before use, since a failed
    // creation leaves the struct partly filled.
    struct Multiplexed
    {
        SetupItemPtr selector, signal, user;
    };
    /// In one unchecked edit: a frame selector multiplexing at bits 4 to 6 of CAN output 0x64, a signal
    /// of multiplex index 2 on it (given more values by the caller) and a channel that reads the signal.
    Multiplexed multiplexedSource(const std::function<void(SetupItem&)>& more = {})
    {
        Multiplexed m { channel(2, "Frame selector"), channel(2, "Tyre pressure"), channel(4, "Tyre") };
        // The function returns a value, so a fatal assertion cannot be used here. The expectation
        // records the failure and the early return hands out what there is; callers assert on the
        // members they need.
        EXPECT_TRUE(m.selector && m.signal && m.user);
        if (!m.selector || !m.signal || !m.user)
            return m;
        breakSetup([&] {
            // The value is written as raw bytes, with the size taken from the item's own table.
            // The buffer of 8 leaves room for a size other than 1.
            const std::uint8_t one[8] = { 1 };
            m.selector->insertValue(VID_CAN_DBC_MULTIPLEXOR, one, m.selector->vidSize(VID_CAN_DBC_MULTIPLEXOR, 1));
            m.selector->insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 4);
            m.selector->insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 3);
            // The identifier stands above the five low bits: 0x64 << 5 is 0x0c80. Selector and
            // signal get the same number, which is what pairs them in the check.
            m.selector->insertValueT<std::uint16_t>(VID_CAN_OUTPUT, 0x64 << 5);
            m.signal->insertValueT<std::uint16_t>(VID_CAN_OUTPUT, 0x64 << 5);
            m.signal->insertValueT<std::uint32_t>(VID_CAN_DBC_MULTIPLEX_INDEX, 2);
            // Runs after the standard values and inside the same batch, so a caller can add to
            // them or overwrite them before anything is checked.
            if (more)
                more(*m.signal);
            // The CAN check starts from the channels and follows them to their sources, so the
            // signal gets a channel that reads it.
            m.user->setReference(1, m.signal.get());
        });
        return m;
    }

    // Members are destroyed in reverse order: the setup goes first, then the history, and the
    // providers are restored last. The setup may refer to the other two while it is being taken
    // down, so the order matters.
    ProviderGuard providers;
    vork::CommandHistory history;
    std::shared_ptr<SetupModel> setup;
};

// --- pieces

TEST_F(CheckedSetup, ScreenButtonEventsAreWrittenOnceAndKeepOtherValues)
{
    open(false);
    SetupItemPtr third = add(TID_SCREEN_PAGES, "third");
    SetupItemPtr fifth = add(TID_SCREEN_PAGES, "fifth");
    // Page 5 starts with an event that has the wrong type, a count of its own and a value the fix
    // knows nothing about. This shows whether the fix edits the event in place or replaces it.
    edit([&] {
        third->insertValueT<std::uint16_t>(VID_IDNUM, 3);
        fifth->insertValueT<std::uint16_t>(VID_IDNUM, 5);
        SetupItemPtr existing = fifth->appendChild(TID_KEYPAD_EVENT);
        existing->insertValueT<std::uint8_t>(VID_EVENT_TYPE, 6);
        existing->insertValueT<std::uint16_t>(VID_COUNT, 7);
        existing->insertValueT<std::uint16_t>(VID_GAUGE, 12); // an extra value
    });

    // What one event must hold after the fix. The key and the priority are the same for each
    // event, 5 and 0, and are therefore checked in the loop rather than listed.
    struct Expected
    {
        std::uint8_t type;
        std::uint16_t idnum;
        std::uint16_t count;
    };
    struct Case
    {
        const char* name;
        SetupItemPtr screen;
        std::vector<Expected> events;
    };
    // Page 3 has no event and receives one with the count 4. Page 5 has one event, whose type
    // changes from 6 to 29 while its count 7 stays, and gains a second one with the count 1.
    for (const Case& c : std::vector<Case> {
             { "page 3", third, { { 6, 0, 4 } } },
             { "page 5", fifth, { { 29, 0, 7 }, { 6, 2, 1 } } }, // the first keeps its count
         }) {
        SCOPED_TRACE(c.name);
        bool changed = false;
        edit([&] { changed = fixScreenButtonEvents(*c.screen); });
        EXPECT_TRUE(changed);
        ASSERT_EQ(c.screen->childCount(TID_KEYPAD_EVENT), static_cast<int>(c.events.size()));
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            SetupItemPtr e = c.screen->childAt(TID_KEYPAD_EVENT, static_cast<int>(i));
            EXPECT_EQ(e->getValueT<std::uint8_t>(VID_KEY_ID, 0), 5);
            EXPECT_EQ(e->getValueT<std::uint8_t>(VID_EVENT_TYPE, 0), c.events[i].type);
            // The fallback 99 makes an absent number fail. With 0 as fallback a missing value
            // would look like the expected one.
            EXPECT_EQ(e->getValueT<std::uint16_t>(VID_IDNUM, 99), c.events[i].idnum);
            EXPECT_EQ(e->getValueT<std::uint16_t>(VID_PRIORITY, 99), 0);
            EXPECT_EQ(e->getValueT<std::uint16_t>(VID_COUNT, 0), c.events[i].count);
        }
        // Calling the fix again must report no change and leave the history as it is. An undo
        // scope in which nothing is written therefore adds no step.
        const int steps = history.commandCount();
        edit([&] { changed = fixScreenButtonEvents(*c.screen); });
        EXPECT_FALSE(changed);
        EXPECT_EQ(history.commandCount(), steps);
    }
    // The extra value survives, so the existing event was edited and not replaced by a new one.
    EXPECT_EQ(fifth->childAt(TID_KEYPAD_EVENT, 0)->getValueT<std::uint16_t>(VID_GAUGE, 0), 12);

    // A page without one of the handled numbers needs no button events: the fix reports no change
    // and does not append anything to it.
    SetupItemPtr other = add(TID_SCREEN_PAGES, "other");
    EXPECT_FALSE(fixScreenButtonEvents(*other));
    EXPECT_EQ(other->childCount(TID_KEYPAD_EVENT), 0);
}

TEST_F(CheckedSetup, TheEventsCheckReportsEachFixOnce)
{
    open(false);
    SetupItemPtr page = add(TID_SCREEN_PAGES, "Race page");
    edit([&] { page->insertValueT<std::uint16_t>(VID_IDNUM, 3); });
    // The page was added directly to the setup items, so the screen is reloaded before the check
    // that goes by the screen's pages.
    setup->screen().reload();
    checks().clear();
    runCheck(checks(), Kind::Events);
    EXPECT_EQ(countContaining(checks(), "Fixed button events on Race page"), 1);
    // The list is emptied between the runs, so a message found afterwards could come from the
    // second run alone. None may appear, because the first run wrote the repair into the setup.
    checks().clear();
    runCheck(checks(), Kind::Events);
    EXPECT_EQ(countContaining(checks(), "Fixed button events"), 0);
}

TEST_F(CheckedSetup, InvalidEntriesAreRemovedFromTheHighestPosition)
{
    open(false);
    SetupItemPtr alarm = channel(8, "Oil alarm");
    std::vector<SetupItemPtr> inputs;
    for (const char* name : { "In0", "In1", "In2", "In3", "In4" })
        inputs.push_back(channel(4, name));
    // Clearing the children also takes the sensor entry away, so the entry of key i + 1 stands at
    // position i and the positions below can be read as the numbers in the names.
    edit([&] {
        alarm->clearChildren();
        for (std::size_t i = 0; i < inputs.size(); ++i)
            alarm->setReference(static_cast<std::uint16_t>(i + 1), inputs[i].get());
    });
    std::vector<std::uint16_t> ids { 1, 3 };
    sortIdsDescending(ids);
    EXPECT_EQ(ids, (std::vector<std::uint16_t> { 3, 1 }));
    // Removing position 3 and then 1 takes In3 and In1. In the opposite order the list would close
    // up after the first removal, position 3 would be In4 by then, and In0, In2 and In3 would be
    // left.
    edit([&] { removeReferenceEntriesAt(*alarm, { 1, 3 }); });
    std::vector<std::string> left;
    for (int i = 0; i < alarm->childCount(TID_REFERENCE); ++i)
        left.push_back(vork::toUtf8(alarm->childAt(TID_REFERENCE, i)->name()));
    EXPECT_EQ(left, (std::vector<std::string> { "In0", "In2", "In4" }));
}

TEST_F(CheckedSetup, EveryKindIsServedOnceRegistered)
{
    // The providers are emptied first, so that a kind which registration leaves out is seen as
    // null and is not hidden by an earlier registration.
    for (int k = 0; k < 10; ++k)
        provideSetupCheck(static_cast<Kind>(k), nullptr);
    registerSetupCheckAlgorithms();
    for (int k = 0; k < 10; ++k)
        EXPECT_NE(setupCheckProvider(static_cast<Kind>(k)), nullptr) << k;
}

// A check model that belongs to no setup runs every check and finds nothing.
TEST(ChecksWithoutASetup, EveryKindFindsNothing)
{
    // This is a plain test without the fixture, so no guard restores the providers. They are
    // remembered here by kind number and put back at the end.
    std::vector<SetupCheckProvider> before;
    for (int k = 0; k < 10; ++k)
        before.push_back(setupCheckProvider(static_cast<Kind>(k)));
    registerSetupCheckAlgorithms();
    // A model without a setup makes setup() null. The checks have to ask for that before they
    // touch channels or items, and return without adding a row.
    SetupCheckModel model(nullptr);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NO_THROW(runCheck(model, static_cast<Kind>(k)));
    }
    EXPECT_EQ(model.size(), 0);
    for (int k = 0; k < 10; ++k) // as the other tests expect them
        provideSetupCheck(static_cast<Kind>(k), before[static_cast<std::size_t>(k)]);
}

// --- predefined channels

// An odometer of the old name becomes the predefined Odometer: renamed and marked as predefined.
TEST_F(CheckedSetup, TheOldOdometerBecomesThePredefinedOne)
{
    // the odometer and the distance trip under their old names become the predefined channels
    const std::pair<const char*, const char*> cases[] = { { "Odometer", "ODOMETER km" },
        { "Distance Trip", "Distance Trip km" } };
    // Both names go through the same steps: the predefined channel is taken away, an output under
    // the old name is put in its place, and the startup checks have to turn the one into the
    // other.
    for (const auto& [name, oldName] : cases) {
        SCOPED_TRACE(name);
        open(true);
        SetupItemPtr old;
        // The names are captured as copies because a structured binding cannot be captured like an
        // ordinary variable before C++20. The edit is unchecked, so the old name is still there
        // when the startup checks begin.
        breakSetup([&, name = name, oldName = oldName] {
            top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String(name))->remove();
            old = top().appendChild(TID_OUTPUT);
            old->insertUtf16(VID_NAME, vork::String(oldName));
            old->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
        });
        runStartupChecks(checks());
        SetupItemPtr renamed = top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String(name));
        ASSERT_TRUE(renamed);
        // The mark is looked for on the main item, since the lookup by name may return a companion
        // that stands in front of it.
        EXPECT_EQ(behind(renamed)->getValueT<std::uint8_t>(VID_PREDEFINED, 0), 1);
        EXPECT_FALSE(top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String(oldName)));
        // The next turn replaces the setup while the history lives on, so the handler is detached
        // before the old one is dropped.
        setup->setUndoHandler(nullptr);
    }
}

// A "Log Status" channel whose sensor is of another type is pointed back at the setup's own flags
// item of that name, and the upgrade is reported once.
TEST_F(CheckedSetup, ALogStatusOfAnotherSensorTypeGetsItsFlagsBack)
{
    open(true);
    vork::GuardedPtr<Channel> status = setup->channelGuardByName(vork::String(L"Log Status"), 0x900);
    ASSERT_TRUE(status);
    // The sensor reference belongs to the main channel's item. A channel without a main channel
    // gives null here and ends the test at the assertion.
    SetupItemPtr item = behind(status->getMainChannel() ? status->getMainChannel()->item() : nullptr);
    ASSERT_TRUE(item);
    SetupItemPtr flags = top().findShallowUtf16(TID_FLAGS, VID_NAME, vork::String(L"Log Status"));
    ASSERT_TRUE(flags);
    // The wrong sensor is a newly made scalar, so that the reference is present and leads to a
    // live item. It is the type that is wrong, not the link.
    breakSetup([&] { item->setReference(65, add(TID_SCALAR, "Stand-in").get()); });
    ASSERT_NE(item->getReference(65), flags);
    checks().clear();
    runStartupChecks(checks());
    EXPECT_EQ(item->getReference(65), flags);
    EXPECT_EQ(countContaining(checks(), "Setup Upgrade: Changed Log Status sensor type."), 1);
    // The list is not cleared before this run. The count staying at 1 shows that the run neither
    // repairs nor reports the sensor again.
    runStartupChecks(checks());
    EXPECT_EQ(countContaining(checks(), "Setup Upgrade: Changed Log Status sensor type."), 1);
    setup->setUndoHandler(nullptr);
}

// The speed input of an old setup is made from what the old odometer counted: its source, given
// km/s override units when it had none of its own.
TEST_F(CheckedSetup, TheSpeedInputTakesTheOldOdometersSource)
{
    // The chain is Wheel raw, read by Wheel km, read by the old odometer. Wheel km is the direct
    // source and has no override units, so it is kept, given km/s and used for the speed input.
    open(false);
    SetupItemPtr raw = add(TID_OUTPUT, "Wheel raw");
    SetupItemPtr wheel = channel(6, "Wheel km");
    SetupItemPtr old = add(TID_OUTPUT, "ODOMETER km");
    edit([&] {
        wheel->setReference(1, raw.get());
        old->setReference(1, wheel.get());
    });
    runStartupChecks(checks());
    EXPECT_EQ(countContaining(checks(), "Setup Upgrade: Forced override units on 'Wheel km' to km/s."), 1);
    ASSERT_TRUE(wheel->isValid());
    EXPECT_EQ(vork::toUtf8(wheel->getString(VID_UNITS_OVERRIDE)), "speed:km/s");
    EXPECT_EQ(wheel->getValueT<std::uint8_t>(VID_IS_UNITS_OVERRIDE, 0), 1);
    SetupItemPtr speed = top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Speed Input"));
    ASSERT_TRUE(speed);
    EXPECT_EQ(behind(InputModifierChain(speed, 1).source()), wheel); // or its units companion
    // The speed input also carries the quantity it stands for, not just a source that happens to
    // measure speed.
    EXPECT_EQ(vork::toUtf8(speed->getString(VID_SEMANTIC)), "speed");
}

// A plain pass-through with override units between the old odometer and an output is dropped: the
// output takes its units and becomes the source of the odometer and the speed input.
TEST_F(CheckedSetup, APassThroughBeforeTheOldOdometerIsDropped)
{
    // The chain has the same shape as in the test before, but here the middle channel already
    // carries override units, mph. That is what makes it a mere pass-through: the units move down
    // to Raw speed and the middle channel goes.
    open(false);
    SetupItemPtr raw = add(TID_OUTPUT, "Raw speed");
    SetupItemPtr pass = channel(6, "Pass");
    SetupItemPtr old = add(TID_OUTPUT, "ODOMETER km");
    edit([&] {
        pass->setReference(1, raw.get());
        pass->insertUtf16(VID_UNITS, vork::String("speed:mph"));
        pass->insertValueT<std::uint8_t>(VID_IS_UNITS_OVERRIDE, 1);
        old->setReference(1, pass.get());
    });
    // Confirms that the middle channel has a sensor at the start, so its removal is a decision of
    // the check and not the result of an incomplete channel.
    ASSERT_TRUE(pass->getReference(65));
    runStartupChecks(checks());
    EXPECT_EQ(countContaining(checks(), "Setup Upgrade: Set output units on 'Raw speed' to mph."), 1);
    // The units were taken over from the dropped channel, so no km/s may be forced on the source
    // as well.
    EXPECT_EQ(countContaining(checks(), "Forced override units"), 0);
    EXPECT_EQ(vork::toUtf8(raw->getString(VID_UNITS)), "speed:mph");
    EXPECT_FALSE(pass->isValid());
    SetupItemPtr speed = top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Speed Input"));
    ASSERT_TRUE(speed);
    EXPECT_EQ(behind(InputModifierChain(speed, 1).source()), raw);
}

// A user's "Odometer" that only passes the old odometer on (an identity scale) is removed, and the
// units it overrode carry over to the predefined odometer made from the old one.
TEST_F(CheckedSetup, AUserOdometerOverTheOldOneGivesUpItsPlaceAndKeepsItsUnits)
{
    open(true);
    SetupItemPtr predefined = top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Odometer"));
    ASSERT_TRUE(predefined);
    SetupItemPtr old;
    // The predefined odometer has to go before the user's channel is added, because both bear the
    // name Odometer. The old output is added in the same batch.
    breakSetup([&] {
        predefined->remove();
        old = top().appendChild(TID_OUTPUT);
        old->insertUtf16(VID_NAME, vork::String("ODOMETER km"));
        old->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
    });
    SetupItemPtr user = channel(6, "Odometer");
    ASSERT_TRUE(user);
    ASSERT_TRUE(user->getReference(65));
    // Confirms the precondition of this case: the user's channel has a plain scalar as its sensor
    // and so hands on what it reads.
    ASSERT_EQ(user->getReference(65)->tid(), TID_SCALAR);
    breakSetup([&] {
        user->setReference(1, old.get());
        user->insertUtf16(VID_UNITS_OVERRIDE, vork::String("distance:mi"));
        user->insertValueT<std::uint8_t>(VID_IS_UNITS_OVERRIDE, 1);
    });
    checks().clear();
    runStartupChecks(checks());
    EXPECT_FALSE(user->isValid());
    EXPECT_EQ(countContaining(checks(), "Setup Upgrade: 'Odometer' channel removed to avoid conflict"), 1);
    SetupItemPtr odometer = top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Odometer"));
    ASSERT_TRUE(odometer);
    // The predefined odometer is the old item itself, renamed, and not a copy of it. References
    // that led to the old item therefore still hold.
    EXPECT_EQ(behind(odometer), old);
    EXPECT_EQ(old->getValueT<std::uint8_t>(VID_PREDEFINED, 0), 1);
    // The miles set by the user were stored on the channel that was removed. Both the units and
    // the flag that puts them in force have to reach the remaining item.
    EXPECT_EQ(vork::toUtf8(old->getString(VID_UNITS_OVERRIDE)), "distance:mi");
    EXPECT_EQ(old->getValueT<std::uint8_t>(VID_IS_UNITS_OVERRIDE, 0), 1);
    setup->setUndoHandler(nullptr);
}

TEST_F(CheckedSetup, ANewSetupGetsThePredefinedChannelsAndASecondRunChangesNothing)
{
    open(true);
    for (const char* name : { "Speed Input", "Odometer", "Distance Trip" }) {
        SetupItemPtr item = behind(top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String(name)));
        ASSERT_TRUE(item) << name;
        EXPECT_TRUE(item->hasValue(VID_PREDEFINED)) << name;
    }
    // The named item may be the companion with the display units; the sensor and the speed input
    // hang on the main item behind it.
    SetupItemPtr odometer = behind(top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Odometer")));
    ASSERT_TRUE(odometer->getReference(65));
    EXPECT_EQ(odometer->getReference(65)->tid(), TID_ODOMETER_SSR);
    EXPECT_EQ(vork::toUtf8(odometer->getReference(65)->name()), "ODOMETERSSR");
    // its input is Speed Input, through the conversion that takes the GPS speed's units to the sensor's
    SetupItemPtr input = odometer->getReference(1);
    // Conversion items carry ":Modifier" in their names and are stepped over, at most four of
    // them, so a chain that leads back to itself cannot hold up the test. A null input ends the
    // walk too and fails at the assertion below.
    for (int hops = 0; input && vork::toUtf8(input->name()).find(":Modifier") != std::string::npos && hops < 4; ++hops)
        input = input->getReference(1);
    ASSERT_TRUE(input);
    EXPECT_EQ(vork::toUtf8(input->name()), "Speed Input");
    SetupItemPtr speedInput = behind(top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Speed Input")));
    EXPECT_EQ(vork::toUtf8(speedInput->getReferenceName(1)), "GPSi_Speed") << "the display's speed comes from its GPS";
    SetupItemPtr trip = behind(top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Distance Trip")));
    KeypadEvents events(*setup);
    // The trip is handled by three numbered hold events on the first page, 0 to 2. Each must exist
    // for the trip's main item, as looking for a single one would miss a gap in the row.
    for (std::uint16_t n = 0; n < 3; ++n) {
        SetupItemPtr event = events.findEvent(*setup->pageItem(0), EventHold, 1, n, trip.get());
        ASSERT_TRUE(event) << n;
        EXPECT_EQ(event->getValueT<std::uint16_t>(VID_PRIORITY, 0), 1);
    }
    EXPECT_EQ(countContaining(checks(), "Fixed an issue with the Odometer setup"), 0);
    // The checks that ran while the setup was made wrote to it, and yet a new setup must not count
    // as changed by the user.
    EXPECT_FALSE(setup->isModified());

    // the second run repairs nothing; from then on the messages stay as they are
    const int steps = history.commandCount();
    // The three groups of checks run once more on a setup that has already been through them. The
    // step count shows whether one of them wrote anything, which a look at the messages alone
    // would not.
    runStartupChecks(checks());
    runOrphanChecks(checks());
    runGaugeChecks(checks());
    EXPECT_EQ(history.commandCount(), steps);
    // The messages are recorded after the second run and compared with those after a third, so
    // that repeated runs neither pile up rows nor drop them.
    const std::vector<std::string> before = messages(checks());
    runStartupChecks(checks());
    EXPECT_EQ(messages(checks()), before);
    EXPECT_EQ(history.commandCount(), steps);
}

// A new setup of every display model checks clean and has the model's inputs as channels: A/D and
// speed inputs, buttons, the converter channels and the GPS receiver where the model has them.
TEST_F(CheckedSetup, ANewSetupOfEachModelChecksCleanWithItsInputs)
{
    struct Case
    {
        std::int16_t code;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // The names mark the edges of each range. Having A07 but not A08 means eight analogue inputs,
    // numbered from 00, and having Speed 4 but not Speed 5 means four speed inputs, numbered from
    // 1.
    const Case cases[] = {
        { 1, { "A00 Raw", "A07 Raw", "Speed 4 Raw", "Reset Button Status", "Select Button Status" },
            { "A08 Raw", "Speed 5 Raw", "Down Button Status", "GPSi_Speed", "Battery Volts (Vx24)" } },
        { 3, { "A03 Raw", "Speed 2 Raw", "Up Button Status", "Down Button Status" },
            { "A04 Raw", "Speed 3 Raw", "GPSi_Speed" } },
        { 4, { "A15 Raw", "Speed 4 Raw", "Battery Volts (Vx34)", "Internal Temp. (Vx34)", "Thermocouple (Vx34)" },
            { "A16 Raw", "GPSi_Speed" } },
        { 5, { "A15 Raw", "Battery Volts (Vx35)", "Thermocouple (Vx35)" }, { "GPSi_Speed" } },
        { 6, { "A03 Raw", "Speed 2 Raw", "Reset Button Status" }, { "A04 Raw", "GPSi_Speed" } },
        { 8, { "GPSi_Speed", "GPSi_Latitude", "Reset Button Status", "Page Up Status", "Spare 2 Status" },
            { "A00 Raw", "Speed 1 Raw" } },
        { 9, { "Reset Button Status", "Up Button Status" }, { "A00 Raw", "GPSi_Speed" } },
        { 17, { "Reset Button Status", "Down Button Status" }, { "A00 Raw", "GPSi_Speed", "Battery Volts (Pbrx4)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        open(true, c.code);
        // The messages are printed with a failure, so it shows which check objected and not just
        // that the count was wrong.
        EXPECT_EQ(checks().countBySeverity()[0], 0) << ::testing::PrintToString(messages(checks()));
        for (const char* name : c.present)
            EXPECT_TRUE(top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String(name))) << name;
        for (const char* name : c.absent)
            EXPECT_FALSE(top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String(name))) << name;
        // The GPS preset of the CAN transmit page follows the same fact.
        EXPECT_EQ(setup->displayModel().hasGps, c.code == 8);
        // Handler and setup are released in this order before the next model is opened, so that
        // two setups do not share the history at one time.
        setup->setUndoHandler(nullptr);
        setup.reset();
    }
}

TEST_F(CheckedSetup, AUserSpeedInputIsRenamedBeforeThePredefinedOneIsMade)
{
    open(false);
    // The output is made without the predefined mark, which is what tells a user's channel from
    // the built-in one of the same name.
    SetupItemPtr user = add(TID_OUTPUT, "Speed Input");
    runStartupChecks(checks());
    // The user's item keeps its identity and gets a new name. References to it go by the item, so
    // channels that read it go on reading the user's channel and not the one made afterwards.
    EXPECT_EQ(vork::toUtf8(user->name()), "Speed Input.1");
    EXPECT_FALSE(user->hasValue(VID_PREDEFINED));
    SetupItemPtr made = top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Speed Input"));
    ASSERT_TRUE(made);
    // Two different items must result. Marking the user's channel as predefined would satisfy a
    // lookup by name but take the channel away from the user.
    EXPECT_NE(made.get(), user.get());
    EXPECT_TRUE(made->hasValue(VID_PREDEFINED));
    EXPECT_EQ(countContaining(checks(),
                  "Setup Upgrade: 'Speed Input' channel renamed to 'Speed Input.1' to avoid conflict with "
                  "predefined channel."),
        1);
}

TEST_F(CheckedSetup, ARelinkedOdometerSensorIsReportedOnlyWhenItExisted)
{
    open(true);
    SetupItemPtr odometer = behind(top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Odometer")));
    SetupItemPtr scalar = add(TID_SCALAR, "odo scalar");
    // The link now leads to a live item of the wrong type. The real sensor remains in the setup,
    // unused, and has to be found again.
    breakSetup([&] { odometer->setReference(65, scalar.get()); });
    checks().clear();
    runStartupChecks(checks());
    EXPECT_EQ(odometer->getReference(65)->tid(), TID_ODOMETER_SSR);
    EXPECT_EQ(countContaining(checks(), "Fixed an issue with the Odometer setup"), 1);
}

// The odometer's sensor after the opening checks: the one sensor of the setup, linked again where the
// link was lost or taken by another item (and only then reported); made with its units where the
// setup had none; left alone, unreported, where it is right.
TEST_F(CheckedSetup, TheOdometerSensorIsRepairedAndReportedOnlyWhereItWasWrong)
{
    // One way in which the sensor link can stand before the checks, with the number of reports
    // that must follow.
    struct Case
    {
        const char* name;
        bool checked;
        std::function<void(SetupItem& odometer)> change; // null: none
        int reported;
    };
    const Case cases[] = {
        { "already right", true, nullptr, 0 },
        { "link lost", true, [](SetupItem& odometer) { odometer.setReference(65, nullptr); }, 1 },
        { "another item linked", true,
            [this](SetupItem& odometer) { odometer.setReference(65, add(TID_SCALAR, "odo scalar").get()); }, 1 },
        { "first made", false, nullptr, 0 },
    };
    // A new setup is opened for each case, so the damage of one case cannot reach the next one and
    // the numbers of reports do not add up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.checked);
        // The lookup is a function because it is needed before and after the checks, which may
        // exchange or rename items in between. An item held from before could be out of date.
        const auto odometerOf = [this] {
            return behind(top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Odometer")));
        };
        SetupItemPtr sensor;
        if (c.checked) {
            SetupItemPtr odometer = odometerOf();
            ASSERT_TRUE(odometer);
            sensor = odometer->getReference(65);
            ASSERT_TRUE(sensor);
            // The sensor is remembered before the damage is done, so that it can be compared with
            // the one linked afterwards.
            if (c.change)
                breakSetup([&] { c.change(*odometer); });
        }
        checks().clear();
        const int steps = history.commandCount();
        runStartupChecks(checks());
        SetupItemPtr odometer = odometerOf();
        ASSERT_TRUE(odometer);
        SetupItemPtr now = odometer->getReference(65);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->tid(), TID_ODOMETER_SSR);
        EXPECT_EQ(vork::toUtf8(now->name()), "ODOMETERSSR");
        if (sensor) {
            // The same item has to be linked again. A second sensor of the same type and name
            // would pass the checks above, but it would leave the first one behind in the setup.
            EXPECT_EQ(now.get(), sensor.get()) << "the setup's own sensor, not another one";
        }
        // The sensor takes a speed and gives a distance, and both units must match each other:
        // km/s on the input side and km on the output side.
        EXPECT_EQ(vork::toUtf8(now->getString(VID_INPUT_UNITS)), "speed:km/s");
        EXPECT_EQ(vork::toUtf8(now->getString(VID_UNITS)), "distance:km");
        EXPECT_EQ(countContaining(checks(), "Fixed an issue with the Odometer setup"), c.reported);
        // For a setup that is right from the start, silence is not enough: an unneeded write would
        // show up as an additional undo step.
        if (c.checked && !c.change) {
            EXPECT_EQ(history.commandCount(), steps) << "nothing to repair";
        }
        setup->setUndoHandler(nullptr);
        setup.reset();
    }
}

// --- references

TEST_F(CheckedSetup, TwoChannelsThatTakeEachOtherLoseOneReference)
{
    open(false);
    SetupItemPtr a = channel(4, "Alpha");
    SetupItemPtr b = channel(4, "Beta");
    // Both references are set in one unchecked edit. With the checks in service the cycle would be
    // broken at the end of the batch, before the list is cleared.
    breakSetup([&] {
        a->setReference(1, b.get());
        b->setReference(1, a.get());
    });
    checks().clear();
    runReferenceChecks(checks());
    // Alpha is looked at first and reaches itself through Beta, so Alpha loses its input. When
    // Beta's turn comes, Alpha reads nothing any more, the ring is open, and Beta keeps its
    // reference. One message results, not two.
    EXPECT_FALSE(a->getReference(1));
    EXPECT_EQ(b->getReference(1), a);
    EXPECT_EQ(countContaining(checks(), "Circular reference detected"), 1);
    EXPECT_EQ(countContaining(checks(),
                  "Circular reference detected for channel \"Alpha\".  Input \"Beta\" was automatically removed."),
        1);
}

// A cycle through a channel with a second input ends: the edit that closes it finishes, the check
// breaks the cycle and keeps the other input.
TEST_F(CheckedSetup, CycleThroughAChannelWithASecondInputEnds)
{
    // A walk through the references that does not stop at channels it has already seen would run
    // forever here. The deadline turns that into a failure with a name.
    const qor::testing::Deadline deadline(20000, "the edit that closes the cycle");
    open(false);
    SetupItemPtr a = channel(4, "Alpha");
    SetupItemPtr b = channel(4, "Beta");
    SetupItemPtr g = channel(4, "Gamma");
    breakSetup([&] {
        a->setReference(1, b.get());
        // The second input makes the walk branch: on coming back to Alpha it finds Beta already
        // visited and still goes on to Gamma.
        a->setReference(2, g.get());
        b->setReference(1, a.get());
    });
    checks().clear();
    runReferenceChecks(checks());
    EXPECT_FALSE(a->getReference(1));
    // Only the reference through which the cycle runs is taken away. Gamma does not lead back to
    // Alpha, so key 2 stays.
    EXPECT_EQ(a->getReference(2), g);
    EXPECT_EQ(b->getReference(1), a);
    EXPECT_EQ(countContaining(checks(),
                  "Circular reference detected for channel \"Alpha\".  Input \"Beta\" was automatically removed."),
        1);
}

// The messages name channels as they are shown: without the suffixes of their stored names.
TEST_F(CheckedSetup, MessagesNameChannelsByTheirShownNames)
{
    open(false);
    SetupItemPtr a = channel(4, "Alpha");
    SetupItemPtr b = channel(4, "Beta");
    breakSetup([&] {
        // The stored names get the endings ":Value" and "_string". The message expected below has
        // neither, so both the channel and its input go through the shown name.
        a->insertUtf16(VID_NAME, vork::String(L"Alpha:Value"));
        b->insertUtf16(VID_NAME, vork::String(L"Beta_string"));
        a->setReference(1, b.get());
        b->setReference(1, a.get());
    });
    checks().clear();
    runReferenceChecks(checks());
    EXPECT_EQ(countContaining(checks(),
                  "Circular reference detected for channel \"Alpha\".  Input \"Beta\" was automatically removed."),
        1);
}

TEST_F(CheckedSetup, AlarmRowsAndInputsAreRepaired)
{
    open(false);
    SetupItemPtr alarm = channel(8, "Oil alarm");
    SetupItemPtr sensor = alarm->getReference(65);
    ASSERT_TRUE(sensor);
    SetupItemPtr rpm = channel(4, "RPM");
    SetupItemPtr oil = channel(4, "Oil");
    // Three faults at once: two rows without a join, a second entry with key 1, and an entry with
    // key 3 although there are just two rows.
    breakSetup([&] {
        sensor->clearChildren();
        for (int r = 0; r < 2; ++r)
            sensor->appendChild(TID_GROUP)->insertValueT<std::uint8_t>(VID_LOGIC, 0);
        alarm->setReference(1, rpm.get());
        SetupItemPtr dup = alarm->childGroup(TID_REFERENCE, true)->insert(-1);
        // setReference would replace the entry of key 1, so the duplicate is made by inserting an
        // empty entry at the end and copying the first one into it.
        dup->copyFrom(*alarm->findReferenceEntry(1));
        alarm->setReference(3, oil.get());
    });
    checks().clear();
    runReferenceChecks(checks());
    // The first of two rows must join the next, so its 0 becomes 1. The second is the last and
    // keeps 0; it is read with the fallback 9, so that a missing value would not pass for a stored
    // 0.
    EXPECT_EQ(sensor->childAt(TID_GROUP, 0)->getValueT<std::uint8_t>(VID_LOGIC, 0), 1);
    EXPECT_EQ(sensor->childAt(TID_GROUP, 1)->getValueT<std::uint8_t>(VID_LOGIC, 9), 0);
    std::vector<std::uint16_t> keys;
    for (int i = 0; i < alarm->childCount(TID_REFERENCE); ++i)
        keys.push_back(alarm->childAt(TID_REFERENCE, i)->getValueT<std::uint16_t>(VID_RID, 0));
    // One entry with key 1 is left and the one with key 3 is gone. Removing both duplicates would
    // have cost the alarm its valid input.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 1), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 3), 0);
    EXPECT_EQ(countContaining(checks(), "Fixed invalid logic operators on alarm channel \"Oil alarm\"."), 1);
    EXPECT_EQ(countContaining(checks(), "Fixed input references on alarm channel \"Oil alarm\"."), 1);
    // After the repairs one valid input serves two rows. That cannot be put right by the check, so
    // an error remains beside the two reports of fixes.
    EXPECT_EQ(countContaining(checks(), "Alarm channel \"Oil alarm\" has invalid inputs."), 1);
}

// The last row of an alarm joins nothing: an operator there is cleared and reported, also when it
// is the only fix.
TEST_F(CheckedSetup, AnOperatorOnTheLastAlarmRowIsClearedAndReported)
{
    open(false);
    SetupItemPtr alarm = channel(8, "Last alarm");
    SetupItemPtr sensor = alarm->getReference(65);
    ASSERT_TRUE(sensor);
    breakSetup([&] {
        sensor->clearChildren();
        // With a single row the first row is also the last one, so the rule for the last row
        // applies to it: the 2 is replaced by 0, not kept as a valid join.
        sensor->appendChild(TID_GROUP)->insertValueT<std::uint8_t>(VID_LOGIC, 2);
    });
    checks().clear();
    runReferenceChecks(checks());
    EXPECT_EQ(sensor->childAt(TID_GROUP, 0)->getValueT<std::uint8_t>(VID_LOGIC, 9), 0);
    EXPECT_EQ(countContaining(checks(), "Fixed invalid logic operators on alarm channel \"Last alarm\"."), 1);
}

// Every alarm row but the last joins the next with an operator and the last joins nothing; rows
// that already do so keep their operators and nothing is reported for them.
TEST_F(CheckedSetup, AlarmRowOperatorsAreFixedOnlyWhereWrong)
{
    open(false);
    struct Case
    {
        const char* name;
        std::vector<int> before;
        std::vector<int> after;
        bool fixed;
    };
    // Taking the last line as an example: the first row holds 2 and stays, the second is not the
    // last and holds 0, so it becomes 1, and the third is last and already 0. Operators that are
    // right keep their value, be it 1 or 2.
    const Case cases[] = {
        { "One plain row", { 0 }, { 0 }, false },
        { "Two joined rows", { 2, 0 }, { 2, 0 }, false },
        { "Three joined rows", { 1, 2, 0 }, { 1, 2, 0 }, false },
        { "No joins", { 0, 0, 0 }, { 1, 1, 0 }, true },
        { "Last row joins", { 2, 1, 1 }, { 2, 1, 0 }, true },
        { "Middle join missing", { 2, 0, 0 }, { 2, 1, 0 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one setup, so each alarm gets the name of its case and the messages can
        // be told apart by it.
        SetupItemPtr alarm = channel(8, c.name);
        SetupItemPtr sensor = alarm->getReference(65);
        ASSERT_TRUE(sensor);
        breakSetup([&] {
            sensor->clearChildren();
            for (int logic : c.before)
                sensor->appendChild(TID_GROUP)->insertValueT<std::uint8_t>(
                    VID_LOGIC, static_cast<std::uint8_t>(logic));
        });
        checks().clear();
        runReferenceChecks(checks());
        std::vector<int> after;
        // Reading with the fallback 9 shows a row without a stored operator as 9 and not as a
        // correct 0.
        for (int r = 0; r < sensor->childCount(TID_GROUP); ++r)
            after.push_back(sensor->childAt(TID_GROUP, r)->getValueT<std::uint8_t>(VID_LOGIC, 9));
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(countContaining(checks(),
                      std::string("Fixed invalid logic operators on alarm channel \"") + c.name + "\"."),
            c.fixed ? 1 : 0);
    }
}

TEST_F(CheckedSetup, AnUnusedAutomaticSensorGoesAManualOneStays)
{
    open(false);
    SetupItemPtr automatic = add(TID_SCALAR, "left behind");
    SetupItemPtr manual = add(TID_SCALAR, "kept");
    // The mark is set in an unchecked edit. Otherwise the unused sensor would already be removed
    // when that batch ends, and its message would be lost when the list is cleared.
    breakSetup([&] { automatic->insertValueT<std::uint8_t>(VID_AUTO, 1); });
    checks().clear();
    runReferenceChecks(checks());
    EXPECT_FALSE(automatic->isValid());
    // The second sensor is just as unused as the first and differs only in lacking the mark, so
    // the mark decides.
    EXPECT_TRUE(manual->isValid());
    EXPECT_EQ(countContaining(checks(), "Removed unreferenced auto sensor \"left behind\"."), 1);
}

TEST_F(CheckedSetup, CanSourcesThatNoChannelUsesAreRemoved)
{
    open(false);
    SetupItemPtr unused = channel(2, "Spare frame");
    SetupItemPtr used = channel(2, "Wheel frame");
    SetupItemPtr user = channel(4, "Wheel speed");
    ASSERT_TRUE(unused && used && user);
    // Wheel frame is read by an output channel and thereby counts as used, while nothing refers to
    // Spare frame.
    edit([&] { user->setReference(1, used.get()); });
    checks().clear();
    runCheck(checks(), Kind::Orphaned);
    EXPECT_FALSE(unused->isValid());
    EXPECT_TRUE(used->isValid());
    EXPECT_EQ(countContaining(checks(), "Unreferenced CAN source 'Spare frame' removed"), 1);
    // No message may name the source in use, not even one that leaves it in place.
    EXPECT_EQ(countContaining(checks(), "Wheel frame"), 0);
}

TEST_F(CheckedSetup, AChannelThatCannotBeLoggedLosesItsLogRate)
{
    open(true);
    // an internal analogue input (number above 255, no log index) cannot be logged
    SetupItemPtr input = add(TID_A2D, "Board temp");
    SetupItemPtr output = channel(6, "Board temp out");
    ASSERT_TRUE(output);
    // The rate is stored although the input cannot be logged, a state that the checks would clear
    // at the end of an ordinary batch.
    breakSetup([&] {
        input->insertValueT<std::uint16_t>(VID_IDNUM, 300);
        input->insertValueT<std::uint8_t>(VID_ABS_RATE, 3);
        output->setReference(1, input.get());
    });
    vork::GuardedPtr<Channel> channel = setup->channelGuardByName(vork::String("Board temp out"), 0);
    ASSERT_TRUE(channel);
    // Confirms the precondition: the channel takes the inability to be logged from the input that
    // it reads.
    ASSERT_FALSE(channel->isLoggable());
    checks().clear();
    runCheck(checks(), Kind::Logging);
    // The value is deleted at the input, where it was stored, while the message names the output
    // channel through which it was found.
    EXPECT_FALSE(input->hasValue(VID_ABS_RATE));
    EXPECT_EQ(
        countContaining(checks(), "Fixed: Channel 'Board temp out' was configured for logging but it can't be logged."),
        1);
    EXPECT_EQ(countContaining(checks(), "Fixed: Channel"), 1); // nothing else of the new setup
    checks().clear();
    runCheck(checks(), Kind::Logging); // a rate of 255 is never reported
    EXPECT_EQ(countContaining(checks(), "Fixed: Channel"), 0);
}

// The rate is cleared at the input up to 63 scaled steps (items that are no channels of their own)
// behind the channel; from 64 steps on the walk gives up and the input keeps its rate.
TEST_F(CheckedSetup, AnInputFarBehindAChannelThatCannotBeLoggedLosesItsRate)
{
    // The two cases lie on either side of the limit, so a limit that is off by one step fails one
    // of them.
    const struct
    {
        int steps;
        bool cleared;
    } cases[] = { { 63, true }, { 64, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        open(true);
        SetupItemPtr input = add(TID_A2D, "Board temp");
        SetupItemPtr output = channel(6, "Board temp far");
        ASSERT_TRUE(output);
        breakSetup([&] {
            input->insertValueT<std::uint16_t>(VID_IDNUM, 300);
            input->insertValueT<std::uint8_t>(VID_ABS_RATE, 3);
            SetupItemPtr next = input;
            // Each turn adds a gauge item with a scalar of its own as sensor and links it to the
            // item before it. The first reads the input and the last one is read by the channel,
            // so c.steps items lie between the two.
            for (int i = 0; i < c.steps; ++i) {
                SetupItemPtr step = top().appendChild(TID_GAUGE);
                SetupItemPtr scale = top().appendChild(TID_SCALAR);
                step->insertUtf16(VID_NAME, vork::String("Step ") + vork::String::number(i));
                scale->insertUtf16(VID_NAME, vork::String("Scale ") + vork::String::number(i));
                step->setReference(65, scale.get());
                step->setReference(1, next.get());
                next = step;
            }
            output->setReference(1, next.get());
        });
        vork::GuardedPtr<Channel> channel = setup->channelGuardByName(vork::String("Board temp far"), 0);
        ASSERT_TRUE(channel);
        ASSERT_FALSE(channel->isLoggable());
        checks().clear();
        runCheck(checks(), Kind::Logging);
        // When the walk gives up, nothing is changed and nothing is said: the rate stays and the
        // channel is not reported.
        EXPECT_EQ(input->hasValue(VID_ABS_RATE), !c.cleared);
        EXPECT_EQ(countContaining(checks(),
                      "Fixed: Channel 'Board temp far' was configured for logging but it can't be logged."),
            c.cleared ? 1 : 0);
    }
}

// A maths channel takes its rate from its inputs, the first one included.
TEST_F(CheckedSetup, AMathsChannelOverAnInputThatCannotBeLoggedLosesTheRate)
{
    open(true);
    SetupItemPtr input = add(TID_A2D, "Board temp");
    SetupItemPtr output = channel(6, "Board sum");
    ASSERT_TRUE(output);
    vork::GuardedPtr<Channel> channel = setup->channelGuardByName(vork::String("Board sum"), 0);
    ASSERT_TRUE(channel);
    // The channel is created with a scalar sensor and switched to maths, which is confirmed by the
    // type of the item under key 65.
    channel->setSensorType(TID_MATHS);
    ASSERT_EQ(output->getReference(65)->tid(), TID_MATHS);
    breakSetup([&] {
        input->insertValueT<std::uint16_t>(VID_IDNUM, 300);
        input->insertValueT<std::uint8_t>(VID_ABS_RATE, 3);
        // The input sits under key 1, the first input of the sum, so a search that began with the
        // second one would miss it.
        output->setReference(1, input.get());
    });
    ASSERT_FALSE(channel->isLoggable());
    checks().clear();
    runCheck(checks(), Kind::Logging);
    EXPECT_FALSE(input->hasValue(VID_ABS_RATE));
    EXPECT_EQ(
        countContaining(checks(), "Fixed: Channel 'Board sum' was configured for logging but it can't be logged."), 1);
}

TEST_F(CheckedSetup, ASpeedInputWithoutSpeedUnitsIsAnError)
{
    open(true);
    SetupItemPtr coolant = channel(4, "Coolant");
    SetupItemPtr speed = behind(top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Speed Input")));
    ASSERT_TRUE(speed);
    // The speed input is pointed at a temperature. In a checked batch the error would already be
    // listed when the edit ends.
    breakSetup([&] {
        coolant->insertUtf16(VID_UNITS, vork::String("temperature:C"));
        speed->setReference(1, coolant.get());
    });
    checks().clear();
    runUnitChecks(checks());
    // The text searched for stops before the closing quotation mark, so it matches whatever the
    // check writes after the channel's name.
    EXPECT_EQ(countContaining(checks(), "Speed Input source 'Coolant"), 1);
    breakSetup([&] { coolant->insertUtf16(VID_UNITS, vork::String("speed:km/h")); });
    // The list is left as it is between the runs. The check therefore has to take back its earlier
    // message once the units are right, or the error would stay visible after the user has
    // corrected it.
    runUnitChecks(checks()); // found no more: the message goes
    EXPECT_EQ(countContaining(checks(), "Speed Input source"), 0);
}

// Each input that must measure speed names itself when its source has other units (the odometer
// reads the speed input).
TEST_F(CheckedSetup, EverySpeedInputIsCheckedForSpeedUnits)
{
    open(true);
    SetupItemPtr coolant = channel(4, "Coolant");
    breakSetup([&] { coolant->insertUtf16(VID_UNITS, vork::String("temperature:C")); });
    struct Case
    {
        const char* output;
        const char* message;
    };
    // The coolant is put in turn under the first input of two different channels, and each has its
    // own wording, so the message tells which of them is affected.
    for (const Case& c : { Case { "Speed Input", "Speed Input source 'Coolant" },
             Case { "Odometer", "Odometer input 'Coolant" } }) {
        SCOPED_TRACE(c.output);
        SetupItemPtr input = behind(top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String(c.output)));
        ASSERT_TRUE(input);
        const SetupItemPtr before = input->getReference(1);
        breakSetup([&] { input->setReference(1, coolant.get()); });
        checks().clear();
        runUnitChecks(checks());
        EXPECT_EQ(countContaining(checks(), c.message), 1);
        // The original source is restored before the next case. Otherwise the speed input would
        // still read the coolant while the odometer is tested, and both messages could appear.
        breakSetup([&] {
            if (before)
                input->setReference(1, before.get());
            else
                input->removeReference(1);
        });
    }
}

// A channel's display units must measure what its sensor gives: another quantity is a warning, and so
// are display units over a sensor without units. Text channels take no units, whatever they store.
TEST_F(CheckedSetup, DisplayUnitsOfAnotherQuantityThanTheSensorsAreReported)
{
    const std::string mismatch = "Display unit type mismatch on channel \"Probe\".  The display unit quantity "
                                 "\"temperature\" does not match the sensor output quantity \"speed\".";
    const std::string noSensorUnits = "Display unit conversion cannot be applied on channel \"Probe\".  The "
                                      "sensor output units are not defined.";
    // The first two cases differ in the quantity of the display units alone: temperature over
    // speed is a mismatch, mph over km/h is merely a conversion and passes.
    const struct
    {
        const char* name;
        int kind; ///< 4 output, 9 text
        const char* sensorUnits; ///< "" = none
        const char* displayUnits; ///< "" = follows the sensor
        bool mismatchReported;
        bool noSensorUnitsReported;
    } cases[] = {
        { "other quantity", 4, "speed:km/h", "temperature:C", true, false },
        { "same quantity, other unit", 4, "speed:km/h", "speed:mph", false, false },
        { "display units following the sensor", 4, "speed:km/h", "", false, false },
        { "display units without sensor units", 4, "", "temperature:C", false, true },
        { "no units at all", 4, "", "", false, false },
        { "a text channel storing units", 9, "speed:km/h", "", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(false);
        SetupItemPtr item = channel(c.kind, "Probe");
        ASSERT_TRUE(item);
        UnifiedChannel* row = setup->channelModel().findByName(vork::String("Probe"));
        ASSERT_TRUE(row);
        if (c.kind == 9) {
            // stored behind the check's back: a text channel's editor never sets units
            breakSetup([&] { behind(item)->insertUtf16(VID_UNITS, vork::String(c.sensorUnits)); });
        } else {
            // Units are set through the channel's own setters, the sensor's before the display's.
            // An empty text leaves a setter uncalled, so the channel keeps what it was created
            // with.
            edit([&] {
                if (*c.sensorUnits)
                    row->setSensorUnits(vork::UnitAndQuantity::fromText(vork::String(c.sensorUnits)));
                if (*c.displayUnits)
                    row->setUnits(vork::UnitAndQuantity::fromText(vork::String(c.displayUnits)));
            });
        }
        checks().clear();
        runUnitChecks(checks());
        EXPECT_EQ(countContaining(checks(), mismatch), c.mismatchReported ? 1 : 0);
        EXPECT_EQ(countContaining(checks(), noSensorUnits), c.noSensorUnitsReported ? 1 : 0);
        // The total for the channel must be the sum of the two known messages, so a further
        // complaint about Probe in other words fails as well.
        EXPECT_EQ(countContaining(checks(), "on channel \"Probe\""),
            (c.mismatchReported ? 1 : 0) + (c.noSensorUnitsReported ? 1 : 0));
        setup->setUndoHandler(nullptr);
    }
}

TEST_F(CheckedSetup, AMultiplexedCanSourceTakesItsMultiplexorsPlacement)
{
    open(false);
    // The signal has a multiplex index but no placement of the index, while the selector lies at
    // start bit 4 with a length of 3. The check has to copy these two numbers to the signal.
    const SetupItemPtr signal = multiplexedSource().signal;
    ASSERT_TRUE(signal);
    checks().clear();
    runCheck(checks(), Kind::Can);
    EXPECT_EQ(signal->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, 0), 4);
    EXPECT_EQ(signal->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, 0), 3);
    EXPECT_EQ(countContaining(checks(), "Fixed multiplex setup on CAN source 'Tyre pressure'"), 1);
    // After the repair both values are present and the source is passed over, so the second run
    // leaves the cleared list empty.
    checks().clear();
    runCheck(checks(), Kind::Can);
    EXPECT_EQ(checks().rowCount(), 0);
}

// A multiplexed source that holds only one of the two placement values gets both from its multiplexor.
TEST_F(CheckedSetup, AMultiplexedSourceWithHalfItsPlacementGetsBoth)
{
    for (const bool startBitKept : { true, false }) {
        SCOPED_TRACE(startBitKept ? "start bit only" : "length only");
        open(false);
        // The value present is 9, which differs from both numbers of the multiplexor. If the check
        // filled in just the missing value, the 9 would remain and the source would combine two
        // placements.
        const SetupItemPtr signal = multiplexedSource([startBitKept](SetupItem& s) {
            s.insertValueT<std::uint8_t>(startBitKept ? VID_CAN_MULTIPLEX_START_BIT : VID_CAN_MULTIPLEX_LENGTH, 9);
        }).signal;
        ASSERT_TRUE(signal);
        checks().clear();
        runCheck(checks(), Kind::Can);
        EXPECT_EQ(signal->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, 0), 4);
        EXPECT_EQ(signal->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, 0), 3);
        EXPECT_EQ(countContaining(checks(), "Fixed multiplex setup on CAN source 'Tyre pressure'"), 1);
        setup->setUndoHandler(nullptr);
    }
}

// Which multiplexor a multiplexed source takes its placement from: a sibling marked as multiplexor
// with the same CAN identifier (plain or protected), with a plain or protected placement of its
// own; a multiplexor without one takes the source's placement away.
TEST_F(CheckedSetup, AMultiplexedSourceFindsItsMultiplexorByIdentifier)
{
    // Each case changes the standard pair of selector and signal in one respect. The expected
    // numbers are those on the signal afterwards, and the flag tells whether the repair is
    // reported.
    const struct
    {
        const char* name;
        std::function<void(SetupItem& selector, SetupItem& signal)> change;
        int startBit; ///< -1: no placement value afterwards
        int length;
        bool reported;
    } cases[] = {
        { "the same identifier", [](SetupItem&, SetupItem&) {}, 4, 3, true },
        { "another identifier",
            [](SetupItem& selector, SetupItem&) { selector.insertValueT<std::uint16_t>(VID_CAN_OUTPUT, 0x65 << 5); },
            -1, -1, false },
        { "the same number as an extended identifier",
            [](SetupItem& selector, SetupItem&) {
                selector.deleteValue(VID_CAN_OUTPUT);
                // An extended identifier is stored above three low bits: 0x64 << 3 is 0x0320. The
                // number is again 0x64, yet it must not match the signal's standard identifier, so
                // the kind of identifier is part of the comparison.
                selector.insertValueT<std::uint32_t>(VID_EXT_CAN_OUTPUT, 0x64 << 3);
            },
            -1, -1, false },
        { "extended identifiers on both",
            [](SetupItem& selector, SetupItem& signal) {
                // With both sides changed to the extended form, the identifiers agree again and
                // the placement is copied.
                selector.deleteValue(VID_CAN_OUTPUT);
                selector.insertValueT<std::uint32_t>(VID_EXT_CAN_OUTPUT, 0x64 << 3);
                signal.deleteValue(VID_CAN_OUTPUT);
                signal.insertValueT<std::uint32_t>(VID_EXT_CAN_OUTPUT, 0x64 << 3);
            },
            4, 3, true },
        { "a protected identifier of the same number",
            [](SetupItem&, SetupItem& signal) {
                // The signal has its identifier in the protected form alone and the selector in
                // the plain form. They have to be found equal after each has been read in its own
                // way.
                signal.deleteValue(VID_CAN_OUTPUT);
                // 0x64 << 5 is 0x0c80, stored with its bytes swapped
                signal.insertValueT<std::uint16_t>(VID_PROTECTED_CANCODE, 0x800c);
            },
            4, 3, true },
        { "no multiplexor mark", [](SetupItem& selector, SetupItem&) { selector.deleteValue(VID_CAN_DBC_MULTIPLEXOR); },
            -1, -1, false },
        { "a protected multiplexor mark",
            [](SetupItem& selector, SetupItem&) {
                // The mark as multiplexor moves to the protected value. Its content is the same
                // single 1, again written with the size that the item gives for that value.
                const std::uint8_t one[8] = { 1 };
                selector.deleteValue(VID_CAN_DBC_MULTIPLEXOR);
                selector.insertValue(VID_PROTECTED_CAN_DBC_MULTIPLEXOR, one,
                    selector.vidSize(VID_PROTECTED_CAN_DBC_MULTIPLEXOR, 1));
            },
            4, 3, true },
        { "a source that is not multiplexed",
            [](SetupItem&, SetupItem& signal) { signal.deleteValue(VID_CAN_DBC_MULTIPLEX_INDEX); }, -1, -1, false },
        { "a protected multiplex index",
            [](SetupItem&, SetupItem& signal) {
                // A source counts as multiplexed by its protected index too; the plain one is
                // deleted, so the protected one has to be enough.
                signal.deleteValue(VID_CAN_DBC_MULTIPLEX_INDEX);
                signal.insertValueT<std::uint32_t>(VID_PROTECTED_CAN_DBC_MULTIPLEX_INDEX, 2);
            },
            4, 3, true },
        { "a protected placement of the multiplexor",
            [](SetupItem& selector, SetupItem&) {
                // The protected placement has numbers of its own, 12 and 5. The usual 4 and 3 on
                // the signal would mean that the values came from somewhere else.
                selector.deleteValue(VID_CAN_DBC_START_BIT);
                selector.deleteValue(VID_CAN_DBC_LENGTH);
                selector.insertValueT<std::uint8_t>(VID_PROTECTED_CAN_DBC_START_BIT, 12);
                selector.insertValueT<std::uint8_t>(VID_PROTECTED_CAN_DBC_LENGTH, 5);
            },
            12, 5, true },
        { "a multiplexor without placement",
            [](SetupItem& selector, SetupItem& signal) {
                // The signal holds a start bit of 9, but its multiplexor no longer says where it
                // lies. The 9 has nothing to back it and is deleted, and the deletion is reported
                // like a repair.
                selector.deleteValue(VID_CAN_DBC_START_BIT);
                selector.deleteValue(VID_CAN_DBC_LENGTH);
                signal.insertValueT<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, 9);
            },
            -1, -1, true },
        { "a multiplexor without placement and a source without one",
            [](SetupItem& selector, SetupItem&) {
                // With no placement on either side there is nothing to copy or to delete.
                // Reporting a fix here would repeat the same message on each run.
                selector.deleteValue(VID_CAN_DBC_START_BIT);
                selector.deleteValue(VID_CAN_DBC_LENGTH);
            },
            -1, -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(false);
        const Multiplexed m = multiplexedSource();
        ASSERT_TRUE(m.selector && m.signal);
        // This second edit is unchecked too, so the check meets the pair exactly as the case
        // describes it.
        breakSetup([&] { c.change(*m.selector, *m.signal); });
        checks().clear();
        runCheck(checks(), Kind::Can);
        // The flag tells an absent value from a stored 0: absent is turned into -1, the mark used
        // in the table.
        bool found = false;
        const int startBit = m.signal->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, 0, &found);
        EXPECT_EQ(found ? startBit : -1, c.startBit);
        const int length = m.signal->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, 0, &found);
        EXPECT_EQ(found ? length : -1, c.length);
        EXPECT_EQ(countContaining(checks(), "Fixed multiplex setup on CAN source 'Tyre pressure'"), c.reported ? 1 : 0);
        EXPECT_EQ(checks().rowCount(), c.reported ? 1 : 0);
        // The selector carries no multiplex index, so it is not a multiplexed source itself and
        // must not be given a placement.
        EXPECT_FALSE(m.selector->hasValue(VID_CAN_MULTIPLEX_START_BIT));
        // what one run repaired stays repaired: the next run finds nothing to fix
        checks().clear();
        // The second run has to be silent in each case, also where the first one deleted values or
        // left the signal alone.
        runCheck(checks(), Kind::Can);
        EXPECT_EQ(checks().rowCount(), 0);
        setup->setUndoHandler(nullptr);
    }
}

// Only input sources are repaired: an output sent on CAN that carries multiplex values of its own is
// left as it is, whether it reads another CAN output or a channel reads it.
TEST_F(CheckedSetup, AnOutputSentOnCanKeepsItsMultiplexValues)
{
    for (const bool sentIsRead : { false, true }) {
        SCOPED_TRACE(sentIsRead ? "a channel reads the sent output" : "the sent output reads the selector");
        open(false);
        const SetupItemPtr selector = channel(4, "Frame selector");
        const SetupItemPtr sent = channel(4, "Sent pressure");
        const SetupItemPtr reader = channel(4, "Reader");
        ASSERT_TRUE(selector && sent && reader);
        // Both outputs stand in the same group, so a search among the neighbours would find the
        // selector. If the sent output stays unchanged, it is because it is not an input and not
        // for lack of a multiplexor.
        ASSERT_EQ(selector->group(), sent->group());
        breakSetup([&] {
            const std::uint8_t one[8] = { 1 };
            selector->insertValue(VID_CAN_DBC_MULTIPLEXOR, one, selector->vidSize(VID_CAN_DBC_MULTIPLEXOR, 1));
            selector->insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 4);
            selector->insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 3);
            selector->insertValueT<std::uint16_t>(VID_CAN_OUTPUT, 0x64 << 5);
            sent->insertValueT<std::uint16_t>(VID_CAN_OUTPUT, 0x64 << 5);
            sent->insertValueT<std::uint32_t>(VID_CAN_DBC_MULTIPLEX_INDEX, 2);
            // The two arrangements lead to the sent output in different ways: as the source of a
            // channel that reads it, or as a channel whose own source is another output.
            if (sentIsRead)
                reader->setReference(1, sent.get());
            else
                sent->setReference(1, selector.get());
        });
        checks().clear();
        runCheck(checks(), Kind::Can);
        // Neither value may appear, and the empty list below shows that the check did not report a
        // repair either.
        EXPECT_FALSE(sent->hasValue(VID_CAN_MULTIPLEX_START_BIT));
        EXPECT_FALSE(sent->hasValue(VID_CAN_MULTIPLEX_LENGTH));
        EXPECT_EQ(checks().rowCount(), 0);
        setup->setUndoHandler(nullptr);
    }
}

// The inputs of an on-change channel: entries whose target went are removed, the rest numbered
// from 1 without gaps, in their order, with one note; a second run has nothing to do.
TEST_F(CheckedSetup, OnChangeInputsAreCleanedUpAndNumberedAgain)
{
    open(false);
    SetupItemPtr mux = channel(15, "Mux");
    ASSERT_EQ(mux->getReference(65)->tid(), TID_ON_CHANGE);
    SetupItemPtr a = channel(4, "In A");
    SetupItemPtr b = channel(4, "In B");
    SetupItemPtr c = channel(4, "In C");
    breakSetup([&] {
        // A new on-change channel may already hold inputs, so the keys 1 to 64 are emptied before
        // the test sets its own. The sensor at 65 is not touched.
        for (std::uint16_t key = 1; key <= 64; ++key)
            mux->removeReference(key);
        mux->setReference(2, a.get());
        mux->setReference(5, b.get());
        mux->setReference(9, c.get());
    });
    // The removal is a separate unchecked edit. It leaves an entry under key 5 whose target is
    // gone, between two that are still good.
    breakSetup([&] { b->remove(); });
    checks().clear();
    runCheck(checks(), Kind::References);
    // The entry at 5 is dropped, after which 2 becomes 1 and 9 becomes 2. In A still comes before
    // In C, since the numbers are given in the order of the entries.
    EXPECT_EQ(mux->getReference(1), a);
    EXPECT_EQ(mux->getReference(2), c);
    EXPECT_FALSE(mux->getReference(3));
    // The old keys must be gone as entries and not just lead nowhere, so the entries themselves
    // are looked up.
    EXPECT_FALSE(mux->findReferenceEntry(5));
    EXPECT_FALSE(mux->findReferenceEntry(9));
    EXPECT_EQ(countContaining(checks(), "Cleaned up source references for \"Mux\"."), 1);
    EXPECT_TRUE(mux->isValid());
    checks().clear();
    runCheck(checks(), Kind::References);
    EXPECT_EQ(countContaining(checks(), "Cleaned up source references"), 0);
    EXPECT_EQ(mux->getReference(1), a);
    EXPECT_EQ(mux->getReference(2), c);
}

// Inputs at the first and the last input key are numbered like any other; the sensor at 65 stays.
TEST_F(CheckedSetup, OnChangeInputsAtTheEndKeysAreNumberedFromOne)
{
    // In the first case key 1 is already right and 3 becomes 2; in the second 64 becomes 1. The
    // last case needs no change and therefore no message.
    const struct
    {
        const char* name;
        std::vector<std::uint16_t> keys; ///< inputs In1, In2, ... at these keys
        bool renumbered;
    } cases[] = {
        { "the first key, then a gap", { 1, 3 }, true },
        { "the last key alone", { 64 }, true },
        { "a gap, then the last key", { 2, 64 }, true },
        { "already from one", { 1, 2 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(false);
        SetupItemPtr mux = channel(15, "Mux");
        ASSERT_TRUE(mux);
        const SetupItemPtr sensor = mux->getReference(65);
        // The sensor is remembered because its key, 65, follows directly on the last input key. A
        // range that is one too wide would renumber it as an input.
        ASSERT_TRUE(sensor && sensor->tid() == TID_ON_CHANGE);
        std::vector<SetupItemPtr> inputs;
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            inputs.push_back(channel(4, ("In" + std::to_string(i + 1)).c_str()));
        breakSetup([&] {
            for (std::uint16_t key = 1; key <= 64; ++key)
                mux->removeReference(key);
            for (std::size_t i = 0; i < c.keys.size(); ++i)
                mux->setReference(c.keys[i], inputs[i].get());
        });
        checks().clear();
        runCheck(checks(), Kind::References);
        ASSERT_TRUE(mux->isValid());
        for (std::size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ(mux->getReference(static_cast<std::uint16_t>(i + 1)), inputs[i]) << "key " << i + 1;
        // Nothing may remain above the last input, up to and including key 64, where an input
        // stood in two of the cases.
        for (std::uint16_t key = static_cast<std::uint16_t>(inputs.size() + 1); key <= 64; ++key)
            EXPECT_FALSE(mux->findReferenceEntry(key)) << "key " << key;
        EXPECT_EQ(mux->getReference(65), sensor);
        EXPECT_EQ(countContaining(checks(), "Cleaned up source references for \"Mux\"."), c.renumbered ? 1 : 0);
        setup->setUndoHandler(nullptr);
    }
}

// An event mux without inputs (an on-change channel without input references, a maths channel
// without operands) that an event button uses goes with the button and the items that refer to it;
// one that no button uses stays, and only the maths channel is told as an error.
TEST_F(CheckedSetup, AnEventMuxWithoutInputsGoesWithItsButtons)
{
    // Two kinds of channel, each with and without a button. The button decides whether the channel
    // goes, and the kind decides the wording and whether a channel that stays is an error.
    const struct
    {
        const char* name;
        bool maths;
        bool button;
        const char* expected;
    } cases[] = {
        { "on-change channel with a button", false, true, "Removed invalid event mux channel \"Mux\"." },
        { "on-change channel without a button", false, false, nullptr },
        { "maths channel with a button", true, true, "Removed empty event mux channel \"Mux\"." },
        { "maths channel without a button", true, false, "Math channel \"Mux\" does not use any inputs in its definition." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(false);
        SetupItemPtr mux = channel(c.maths ? 6 : 15, "Mux");
        ASSERT_TRUE(mux);
        if (c.maths) {
            vork::GuardedPtr<Channel> guard = setup->channelGuardByName(vork::String("Mux"), 0);
            ASSERT_TRUE(guard);
            guard->setSensorType(TID_MATHS);
        }
        SetupItemPtr sensor = mux->getReference(65);
        ASSERT_TRUE(sensor);
        ASSERT_EQ(sensor->tid(), c.maths ? TID_MATHS : TID_ON_CHANGE);
        // The gauge stands for an item that refers to the channel without being a button. It shows
        // that the remaining referrers go together with the channel.
        SetupItemPtr dial = add(TID_GAUGE, "Dial");
        SetupItemPtr button;
        breakSetup([&] {
            // Without its rows the maths sensor has no operands. The on-change channel needs no
            // such step, as it is judged by its inputs alone.
            if (c.maths)
                sensor->clearChildren();
            for (std::uint16_t key = 1; key <= 64; ++key)
                mux->removeReference(key);
            dial->setReference(1, mux.get());
            if (c.button) {
                // The button is made for the slot that belongs to the channel. In the cases
                // without a button no slot is asked for, so nothing ties the channel to an event.
                KeypadEvents events(*setup);
                const std::uint8_t slot = events.slotFor(*mux);
                button = events.getOrCreateButton(0, slot);
            }
        });
        ASSERT_EQ(static_cast<bool>(button), c.button);
        checks().clear();
        runCheck(checks(), Kind::References);
        // Channel and gauge share their fate: both go when there is a button and both stay when
        // there is none.
        EXPECT_EQ(mux->isValid(), !c.button);
        EXPECT_EQ(dial->isValid(), !c.button);
        if (button) {
            EXPECT_FALSE(button->isValid());
        }
        // The wording common to both removal messages is counted first, so a channel that stays
        // must not be announced as removed under either of them.
        EXPECT_EQ(countContaining(checks(), "event mux channel"), c.button ? 1 : 0);
        EXPECT_EQ(countContaining(checks(), "Math channel \"Mux\""), c.maths && !c.button ? 1 : 0);
        if (c.expected) {
            EXPECT_EQ(countContaining(checks(), c.expected), 1);
        }
        setup->setUndoHandler(nullptr);
    }
}

// A maths channel needs one input for each operand row of its definition: inputs past them do not
// count, and fewer, or one whose channel went, is an error that names both numbers.
TEST_F(CheckedSetup, AMathsChannelNeedsAnInputForEachOperand)
{
    // Example from the table: with 2 operands and the keys 1, 2 and 3 the third input lies past
    // the operands, 2 are counted, and nothing is said. With 3 operands and the keys 1 and 2 the
    // message reads expected 3, got 2.
    const struct
    {
        const char* name;
        int operands;
        std::vector<std::uint16_t> keys; ///< inputs In1, In2, ... at these keys
        bool lastInputGone;
        const char* expected; ///< null: no message on the maths channel
    } cases[] = {
        { "one input per operand", 2, { 1, 2 }, false, nullptr },
        { "an input past the operands", 2, { 1, 2, 3 }, false, nullptr },
        { "an input short", 2, { 1 }, false, "Math channel \"Sum\" has invalid inputs expected 2, got 1 consecutive inputs." },
        { "three operands, two inputs", 3, { 1, 2 }, false, "Math channel \"Sum\" has invalid inputs expected 3, got 2 consecutive inputs." },
        { "an input whose channel went", 2, { 1, 2 }, true, "Math channel \"Sum\" has invalid inputs expected 2, got 1 consecutive inputs." },
        { "no operands", 0, {}, false, "Math channel \"Sum\" does not use any inputs in its definition." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(false);
        SetupItemPtr sum = channel(6, "Sum");
        vork::GuardedPtr<Channel> guard = setup->channelGuardByName(vork::String("Sum"), 0);
        ASSERT_TRUE(sum && guard);
        guard->setSensorType(TID_MATHS);
        SetupItemPtr maths = sum->getReference(65);
        ASSERT_TRUE(maths && maths->tid() == TID_MATHS);
        std::vector<SetupItemPtr> inputs;
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            inputs.push_back(channel(4, ("In" + std::to_string(i + 1)).c_str()));
        breakSetup([&] {
            maths->clearChildren();
            for (int i = 0; i < c.operands; ++i) {
                // Each operand row is followed by an operator row, so there are twice as many rows
                // as operands. A check that counted rows would expect 4 inputs where 2 are right.
                maths->appendChild(TID_GROUP)->insertValueT<std::uint16_t>(VID_OPERATOR, 0);
                maths->appendChild(TID_GROUP)->insertValueT<std::uint16_t>(VID_OPERATOR, 1); // an operator row
            }
            for (std::uint16_t key = 1; key <= 64; ++key)
                sum->removeReference(key);
            for (std::size_t i = 0; i < c.keys.size(); ++i)
                sum->setReference(c.keys[i], inputs[i].get());
        });
        // The input is removed after the references were set, so its entry is still there with a
        // target that is gone. It must not count as an input.
        if (c.lastInputGone)
            breakSetup([&] { inputs.back()->remove(); });
        checks().clear();
        runCheck(checks(), Kind::References);
        // One message at most for the channel: without operands the expected and the found number
        // are both 0, so the message about the numbers does not join the one about the missing
        // definition.
        EXPECT_EQ(countContaining(checks(), "Math channel \"Sum\""), c.expected ? 1 : 0);
        if (c.expected) {
            EXPECT_EQ(countContaining(checks(), c.expected), 1);
        }
        setup->setUndoHandler(nullptr);
    }
}

// An on-change channel that names a main channel takes the main's inputs when any of the 64
// differs, with one note; equal inputs (whatever their sensors) are left alone.
TEST_F(CheckedSetup, AnOnChangeCompanionTakesItsMainsInputs)
{
    // The second and third cases mark the ends of the comparison: in one the difference is at key
    // 64 alone, in the other it is there from key 1 on.
    const struct
    {
        const char* name;
        int companionInputs; ///< keys 1 to n, each on input B or, where so, A
        bool companionOnA;
        int mainInputs; ///< keys 1 to n on input B, but key 1 on A where so
        bool mainFirstOnA;
        bool sharedSensor;
        bool updated;
    } cases[] = {
        { "no inputs yet", 0, false, 2, true, false, true },
        { "only the last key differs", 63, false, 64, false, false, true },
        { "every key differs", 64, true, 64, false, false, true },
        { "equal inputs", 2, false, 2, false, false, false },
        { "equal inputs and one sensor", 2, false, 2, false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(false);
        SetupItemPtr mux = channel(15, "Mux");
        SetupItemPtr main = channel(15, "Main Mux");
        SetupItemPtr a = channel(4, "In A");
        SetupItemPtr b = channel(4, "In B");
        // The two channels have sensors of their own to begin with. The case of equal inputs
        // therefore really tests that different sensors under 65 do not cause an update.
        ASSERT_NE(mux->getReference(65), main->getReference(65));
        breakSetup([&] {
            if (c.sharedSensor)
                mux->setReference(65, main->getReference(65).get());
            // Both channels are emptied first, so that their inputs are exactly the ones counted
            // in the table.
            for (SetupItem* item : { mux.get(), main.get() })
                for (std::uint16_t key = 1; key <= 64; ++key)
                    item->removeReference(key);
            for (int key = 1; key <= c.companionInputs; ++key)
                mux->setReference(static_cast<std::uint16_t>(key), c.companionOnA ? a.get() : b.get());
            for (int key = 1; key <= c.mainInputs; ++key)
                main->setReference(static_cast<std::uint16_t>(key), key == 1 && c.mainFirstOnA ? a.get() : b.get());
            // This reference, held in a child item of its own and not among the inputs, makes Mux
            // the companion and Main Mux its main channel.
            mux->firstChildOrAppend(TID_XREF)->setReference(RID_SENSOR_OUTPUT, main.get());
        });
        checks().clear();
        runCheck(checks(), Kind::References);
        EXPECT_EQ(countContaining(checks(), "Updated source references for \"Mux\" to match \"Main Mux\"."),
            c.updated ? 1 : 0);
        for (std::uint16_t key = 1; key <= 64; ++key)
            EXPECT_EQ(mux->getReference(key), main->getReference(key)) << key;
        // Equal references alone would also hold if both channels had lost their inputs. The
        // main's last input still being there rules that out.
        EXPECT_TRUE(main->getReference(static_cast<std::uint16_t>(c.mainInputs)));
        checks().clear();
        runCheck(checks(), Kind::References);
        EXPECT_EQ(countContaining(checks(), "Updated source references"), 0) << "a second run has nothing to do";
    }
}

// --- alarms and units

// A limit stored in other units than its input's is converted once, scale and offset both.
TEST_F(CheckedSetup, ALimitFollowsItsInputsUnitsOnce)
{
    // 100 km/h is 62.1371 mph, a plain factor. 100 degrees Celsius is 100 * 1.8 + 32 = 212 degrees
    // Fahrenheit, which comes out wrong if the offset is left out or applied before the factor.
    const struct
    {
        const char* inputUnits;
        const char* limitUnits;
        double limit;
        double converted;
        const char* report;
    } cases[] = {
        { "speed:mph", "speed:km/h", 100.0, 62.1371, "Updated alarm 'Speed alarm' limit (100 => 62.137" },
        { "temperature:F", "temperature:C", 100.0, 212.0, "Updated alarm 'Speed alarm' limit (100 => 212" },
    };
    open(false);
    SetupItemPtr alarm = channel(8, "Speed alarm");
    SetupItemPtr speed = channel(4, "Wheel speed");
    SetupItemPtr sensor = alarm->getReference(65);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limitUnits);
        breakSetup([&] {
            speed->insertUtf16(VID_UNITS, vork::String(c.inputUnits));
            sensor->clearChildren();
            SetupItemPtr row = sensor->appendChild(TID_GROUP);
            row->insertValueT<double>(VID_DOUBLE, c.limit);
            row->insertValueT<std::uint8_t>(VID_COMPARATOR, 2);
            // The row remembers the units its limit was entered in. That they differ from those of
            // the input is how the check notices that a conversion is due.
            row->insertUtf16(VID_UNITS, vork::String(c.limitUnits));
            alarm->setReference(1, speed.get());
        });
        checks().clear();
        runAlarmChecks(checks());
        SetupItemPtr row = sensor->childAt(TID_GROUP, 0);
        EXPECT_NEAR(row->getValueT<double>(VID_DOUBLE, 0.0), c.converted, 1e-4);
        // The units of the row are replaced along with the number. If they stayed behind, the next
        // run would convert the limit a second time.
        EXPECT_EQ(vork::toUtf8(row->getString(VID_UNITS)), c.inputUnits);
        EXPECT_EQ(countContaining(checks(), c.report), 1);
        EXPECT_EQ(countContaining(checks(), "due to change of input units on row 1"), 1);
        // The limit is the same after this run and the message count stays at 1, with the list not
        // cleared in between.
        runAlarmChecks(checks());
        EXPECT_NEAR(row->getValueT<double>(VID_DOUBLE, 0.0), c.converted, 1e-4);
        EXPECT_EQ(countContaining(checks(), "Updated alarm"), 1);
    }
}

// A condition that reads the inner item of a channel (the predefined odometer's sensor output) is
// pointed at the channel's output and reported with its row, once.
TEST_F(CheckedSetup, AConditionOnAChannelsInnerItemIsPointedAtItsOutput)
{
    open(true);
    SetupItemPtr alarm = channel(8, "Odo alarm");
    SetupItemPtr sensor = alarm->getReference(65);
    SetupItemPtr front = top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Odometer"));
    ASSERT_TRUE(sensor && front);
    // The channel consists of a shown output in front and an inner item that holds the sensor. The
    // assertions make sure that the two really are different items in this setup.
    SetupItemPtr inner = behind(front);
    ASSERT_NE(inner, front);
    ASSERT_EQ(vork::toUtf8(inner->name()), "Odometer:Sensor");
    breakSetup([&] {
        sensor->clearChildren();
        for (int r = 0; r < 2; ++r) {
            SetupItemPtr row = sensor->appendChild(TID_GROUP);
            row->insertValueT<double>(VID_DOUBLE, 100.0);
            row->insertValueT<std::uint8_t>(VID_COMPARATOR, 2);
        }
        // Row 1 already reads the output and row 2 the inner item. Just the second one may be
        // changed, and the number in the message must be that of the row.
        alarm->setReference(1, front.get());
        alarm->setReference(2, inner.get());
    });
    checks().clear();
    runAlarmChecks(checks());
    EXPECT_EQ(alarm->getReference(1), front);
    EXPECT_EQ(alarm->getReference(2), front);
    const std::string changed
        = "Alarm 'Odo alarm' input implicitly changed on row 2 (Odometer:Sensor => Odometer)";
    EXPECT_EQ(countContaining(checks(), changed), 1);
    EXPECT_EQ(countContaining(checks(), "input implicitly changed"), 1);
    // Run again without clearing: the reference is right by now, so the count stays at 1.
    runAlarmChecks(checks());
    EXPECT_EQ(countContaining(checks(), "input implicitly changed"), 1);
    setup->setUndoHandler(nullptr);
}

// A limit is checked against the range of its input (an alarm's input reads 0 or 1): a condition
// true for every input value or for none is reported, one that depends on the input is not.
TEST_F(CheckedSetup, ALimitOutsideItsInputsRange)
{
    open(false);
    struct Case
    {
        int comparator;
        double limit;
        const char* expected; ///< null: no message
    };
    // The input can be 0 or 1. The results fit comparator 1 as less than, 2 as greater than, 5 as
    // at most and 6 as at least: below 2 holds for both values, below 1 for 0 alone, below 0 for
    // neither.
    const Case cases[] = {
        { 1, 2, "with limit 2 will always be active on row 1" },
        { 1, 1, nullptr },
        { 1, 0, "with limit 0 will not fire for any possible input value (0 ... 1) on row 1" },
        { 2, -1, "with limit -1 will always be active on row 1" },
        { 2, 0, nullptr },
        { 2, 1, "with limit 1 will not fire for any possible input value (0 ... 1) on row 1" },
        { 5, 1, "with limit 1 will always be active on row 1" },
        { 5, 0, nullptr },
        { 5, -0.5, "with limit -0.5 will not fire for any possible input value (0 ... 1) on row 1" },
        { 6, 0, "with limit 0 will always be active on row 1" },
        { 6, 1, nullptr },
        { 6, 1.5, "with limit 1.5 will not fire for any possible input value (0 ... 1) on row 1" },
    };
    SetupItemPtr alarm = channel(8, "Limit alarm");
    // Another alarm serves as the input because its range is known, from 0 to 1, and needs no
    // further settings.
    SetupItemPtr input = channel(8, "Input alarm");
    SetupItemPtr sensor = alarm->getReference(65);
    ASSERT_TRUE(sensor && sensor->childAt(TID_GROUP, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.comparator) + " " + std::to_string(c.limit));
        breakSetup([&] {
            SetupItemPtr row = sensor->childAt(TID_GROUP, 0);
            row->insertValueT<std::uint8_t>(VID_COMPARATOR, static_cast<std::uint8_t>(c.comparator));
            row->insertValueT<double>(VID_DOUBLE, c.limit);
            alarm->setReference(1, input.get());
        });
        checks().clear();
        runAlarmChecks(checks());
        // The beginning common to both kinds of message is counted first, so a condition that
        // depends on its input must not be reported in either way.
        EXPECT_EQ(countContaining(checks(), "Alarm 'Limit alarm' condition with limit"), c.expected ? 1 : 0);
        if (c.expected)
            EXPECT_EQ(countContaining(checks(), std::string("Alarm 'Limit alarm' condition ") + c.expected), 1);
    }
}

// Equal and not-equal limits go through the input and are read back: a limit the input holds
// exactly passes, one it cannot hold is reported with the read-back value (the nearest it holds)
// first, and the input's own value is the same afterwards.
TEST_F(CheckedSetup, AnEqualLimitTheInputCannotHoldIsReported)
{
    open(false);
    SetupItemPtr alarm = channel(8, "Limit alarm");
    SetupItemPtr can = channel(3, "Can in");
    SetupItemPtr sensor = alarm->getReference(65);
    ASSERT_TRUE(can && sensor && sensor->childAt(TID_GROUP, 0));
    // Eight bits starting at bit 0, with data type 0. The input therefore holds whole numbers, and
    // as the case with -3 shows, negative ones too.
    edit([&] {
        can->insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 0);
        can->insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 8);
        can->insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, 0);
    });
    SetupChannel* input = setup->channelModel().master().findByName(vork::String("Can in"));
    ASSERT_TRUE(input);
    // A value is put in beforehand that none of the limits has. The check sends its limits through
    // this same input, so a value left behind by it would be noticed.
    input->setValue(vork::Variant(std::int64_t(-7)), 0);
    struct Case
    {
        int comparator;
        double limit;
        const char* expected; ///< null: no message
    };
    // A limit of 2.5 is read back as 3 and one of 2.4 as 2. Comparator 3 asks for equality and so
    // can never be met, while comparator 4 asks for inequality and is met by each value.
    const Case cases[] = {
        { 3, 2, nullptr },
        { 3, 2.5, "will never fire due to floating point rounding errors (3 vs 2.5) on row 1" },
        { 4, -3, nullptr },
        { 4, 2.4, "will always fire due to floating point rounding errors (2 vs 2.4) on row 1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.comparator) + " " + std::to_string(c.limit));
        breakSetup([&] {
            SetupItemPtr row = sensor->childAt(TID_GROUP, 0);
            row->insertValueT<std::uint8_t>(VID_COMPARATOR, static_cast<std::uint8_t>(c.comparator));
            row->insertValueT<double>(VID_DOUBLE, c.limit);
            alarm->setReference(1, can.get());
        });
        checks().clear();
        runAlarmChecks(checks());
        EXPECT_EQ(countContaining(checks(), "Alarm 'Limit alarm' condition "), c.expected ? 1 : 0);
        if (c.expected)
            EXPECT_EQ(countContaining(checks(), std::string("Alarm 'Limit alarm' condition ") + c.expected), 1);
        EXPECT_EQ(input->value().toInt64(), -7) << "the input's value is put back";
    }
}

// Equal times name the alarm page when the page's trigger takes the alarm as an input.
TEST_F(CheckedSetup, EqualTimesOfAnAlarmThatTriggersTheAlarmPage)
{
    open(false);
    SetupItemPtr trigger = top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Alarm Page Trigger"));
    // Keys 1 and 64 are the first and the last input key, so a search that leaves out either end
    // fails for one of the two alarms.
    const struct
    {
        const char* name;
        std::uint16_t key;
    } alarms[] = { { "First paged", 1 }, { "Last paged", 64 } };
    for (const auto& a : alarms) {
        SetupItemPtr alarm = channel(8, a.name);
        SetupItemPtr sensor = alarm->getReference(65);
        ASSERT_TRUE(sensor && sensor->childAt(TID_GROUP, 0));
        breakSetup([&] {
            // The trigger is made by the first turn if the setup has none, and the second turn
            // adds its alarm to the same item.
            if (!trigger) {
                trigger = top().appendChild(TID_OUTPUT);
                trigger->insertUtf16(VID_NAME, vork::String("Alarm Page Trigger"));
            }
            SetupItemPtr row = sensor->childAt(TID_GROUP, 0);
            // The delay is stored in VID_TIME_DELAY_MS and the retrigger time in VID_LONG, both in
            // milliseconds. 500 is shown as 0.5 seconds in the message.
            row->insertValueT<std::uint16_t>(VID_TIME_DELAY_MS, 500);
            row->insertValueT<std::uint32_t>(VID_LONG, 500);
            trigger->setReference(a.key, alarm.get());
        });
    }
    checks().clear();
    runAlarmChecks(checks());
    for (const auto& a : alarms) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(countContaining(checks(),
                      std::string("Alarm '") + a.name
                          + "' will trigger the alarm page but it will not trigger warning messages: 'Retrigger "
                            "After' time (0.5 [s]) is equal to the 'Delay Before Trigger' time (0.5 [s])."),
            1);
    }
    // The message about the alarm page takes the place of the plain one and does not come in
    // addition to it.
    EXPECT_EQ(countContaining(checks(), "may not display warning messages correctly"), 0);
}

// Only an input of the page's trigger from 1 to 64 that names the alarm itself pages it: an alarm
// under key 65, or one the trigger leaves out while it names others, gets the plain message.
TEST_F(CheckedSetup, EqualTimesNameTheAlarmPageOnlyForTheTriggersOwnInputs)
{
    open(false);
    SetupItemPtr trigger = top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Alarm Page Trigger"));
    // Key 65 lies just past the inputs and is a reference all the same, so finding the alarm
    // anywhere among the trigger's references is not enough.
    const struct
    {
        const char* name;
        std::uint16_t key; ///< 0: not an input of the trigger
        bool paged;
    } alarms[] = {
        { "Paged", 1, true },
        { "Also paged", 2, true },
        { "Past the inputs", 65, false },
        { "Left out", 0, false },
    };
    for (const auto& a : alarms) {
        SetupItemPtr alarm = channel(8, a.name);
        SetupItemPtr sensor = alarm->getReference(65);
        ASSERT_TRUE(sensor && sensor->childAt(TID_GROUP, 0));
        breakSetup([&] {
            if (!trigger) {
                trigger = top().appendChild(TID_OUTPUT);
                trigger->insertUtf16(VID_NAME, vork::String("Alarm Page Trigger"));
            }
            SetupItemPtr row = sensor->childAt(TID_GROUP, 0);
            row->insertValueT<std::uint16_t>(VID_TIME_DELAY_MS, 250);
            row->insertValueT<std::uint32_t>(VID_LONG, 250);
            // Key 0 is the table's mark for an alarm that is not set at the trigger at all. The
            // trigger still has other inputs, so its mere existence must not decide the message.
            if (a.key != 0)
                trigger->setReference(a.key, alarm.get());
        });
    }
    checks().clear();
    runAlarmChecks(checks());
    for (const auto& a : alarms) {
        SCOPED_TRACE(a.name);
        const std::string times
            = "'Retrigger After' time (0.25 [s]) is equal to the 'Delay Before Trigger' time (0.25 [s]).";
        EXPECT_EQ(
            countContaining(checks(),
                std::string("Alarm '") + a.name
                    + "' will trigger the alarm page but it will not trigger warning messages: " + times),
            a.paged ? 1 : 0);
        // Each alarm gets one of the two messages and not the other, so both are counted for each
        // of them.
        EXPECT_EQ(
            countContaining(checks(),
                std::string("Alarm '") + a.name + "' may not display warning messages correctly: " + times),
            a.paged ? 0 : 1);
    }
}

TEST_F(CheckedSetup, RetriggerTimeAgainstDelay)
{
    open(false);
    struct Case
    {
        const char* name;
        std::uint16_t delay;
        std::uint32_t retrigger;
        const char* expected; ///< null: no timing message
    };
    // With a delay of 600 and a retrigger time of 500 the alarm starts anew before its delay has
    // run out. A retrigger time of 0 means none, so it is not compared, and 100 against 500 leaves
    // time enough.
    const Case cases[] = {
        { "later delay", 600, 500,
            "Alarm 'Late alarm' will never trigger: 'Retrigger After' time (0.5 [s]) is less than the 'Delay "
            "Before Trigger' time (0.6 [s])." },
        { "equal", 500, 500,
            "Alarm 'Late alarm' may not display warning messages correctly: 'Retrigger After' time (0.5 [s]) is "
            "equal to the 'Delay Before Trigger' time (0.5 [s])." },
        { "no retrigger", 600, 0, nullptr },
        { "earlier delay", 100, 500, nullptr },
    };
    SetupItemPtr alarm = channel(8, "Late alarm");
    SetupItemPtr sensor = alarm->getReference(65);
    ASSERT_TRUE(sensor && sensor->childAt(TID_GROUP, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        breakSetup([&] {
            SetupItemPtr row = sensor->childAt(TID_GROUP, 0);
            row->insertValueT<std::uint16_t>(VID_TIME_DELAY_MS, c.delay);
            row->insertValueT<std::uint32_t>(VID_LONG, c.retrigger);
        });
        checks().clear();
        runAlarmChecks(checks());
        // The part common to the timing messages is counted, so a case without an expected message
        // must not produce one in other words.
        EXPECT_EQ(countContaining(checks(), "'Retrigger After'"), c.expected ? 1 : 0);
        if (c.expected)
            EXPECT_EQ(countContaining(checks(), c.expected), 1);
    }
}

// An alarm whose sensor reference is missing or names another kind of item is an error; an alarm
// whose item has gone from the store is passed over.
TEST_F(CheckedSetup, AnAlarmNeedsItsAlarmSensor)
{
    open(false);
    SetupItemPtr missing = channel(8, "No sensor");
    SetupItemPtr wrong = channel(8, "Wrong sensor");
    SetupItemPtr gone = channel(8, "Gone alarm");
    SetupItemPtr sound = channel(8, "Sound alarm");
    SetupItemPtr rpm = channel(4, "RPM");
    // the channels learn of the removal at the end of the batch: the check runs before that
    std::vector<std::string> found;
    // The algorithms are put back into service inside the edit while its batch is still open. The
    // messages are copied right after the check, before the end of the batch can cause further
    // checks.
    breakSetup([&] {
        missing->removeReference(65);
        wrong->setReference(65, rpm.get());
        gone->remove();
        // A fatal assertion inside a lambda leaves the lambda and not the test. The comparison
        // below then fails too, because nothing was copied.
        ASSERT_FALSE(gone->isValid());
        registerSetupCheckAlgorithms();
        checks().clear();
        runAlarmChecks(checks());
        found = messages(checks());
    });
    // The whole list is compared: neither the removed alarm nor the one that is in order may
    // appear, and the two faulty ones are named in the order in which they were created.
    EXPECT_EQ(found,
        (std::vector<std::string> {
            "Alarm 'No sensor' invalid sensor configuration.", "Alarm 'Wrong sensor' invalid sensor configuration." }));
}

// Calibration rows of one input leave the display to pick an output: each such input is reported
// once, with its number of rows; rows of distinct inputs pass.
TEST_F(CheckedSetup, CalibrationRowsOfOneInputAreReported)
{
    open(false);
    SetupItemPtr table = channel(7, "Oil temp");
    ASSERT_TRUE(table);
    SetupItemPtr sensor = table->getReference(65);
    ASSERT_TRUE(sensor && sensor->tid() == TID_FUNCTION);
    // Replaces the rows of the table, runs the reference checks and returns just the messages
    // about calibration rows, so that other remarks on the channel do not disturb the comparison.
    const auto rows = [&](const std::vector<std::pair<double, double>>& points) {
        edit([&] {
            // Removes the first row until none is left, which needs no index to be corrected after
            // a removal.
            while (sensor->childCount(TID_FT_IOPAIR) > 0)
                sensor->removeChild(TID_FT_IOPAIR, 0);
            for (const auto& [in, out] : points) {
                SetupItemPtr pair = sensor->appendChild(TID_FT_IOPAIR);
                pair->insertValueT<double>(VID_FTI_DOUBLE, in);
                pair->insertValueT<double>(VID_FTO_DOUBLE, out);
            }
        });
        checks().clear();
        runReferenceChecks(checks());
        std::vector<std::string> found;
        for (const std::string& m : messages(checks()))
            if (m.find("calibration rows") != std::string::npos)
                found.push_back(m);
        return found;
    };
    EXPECT_EQ(rows({ { 0, 10 }, { 1, 20 }, { 2, 30 } }), std::vector<std::string> {});
    // The two rows for input 1 have the same output and are reported nevertheless: the check goes
    // by the inputs and does not compare outputs.
    EXPECT_EQ(rows({ { 0, 10 }, { 1, 20 }, { 1, 20 } }),
        std::vector<std::string> { "Channel \"Oil temp\" has 2 calibration rows for the input 1: the display takes only one of their outputs." });
    // The rows are not in order here. The messages come sorted by input, 0 before 5, with counts
    // of 2 and 3, so equal inputs are found even when other rows stand between them.
    EXPECT_EQ(rows({ { 5, 1 }, { 0, 2 }, { 5, 3 }, { 0, 4 }, { 5, 5 } }),
        (std::vector<std::string> {
            "Channel \"Oil temp\" has 2 calibration rows for the input 0: the display takes only one of their outputs.",
            "Channel \"Oil temp\" has 3 calibration rows for the input 5: the display takes only one of their outputs." }));
}

// A warning message without an input never shows: each such row is reported by its number and text.
TEST_F(CheckedSetup, AWarningMessageWithoutAnInputIsReported)
{
    open(false);
    SetupItemPtr warning = channel(9, "Engine");
    SetupItemPtr oil = channel(4, "Oil low");
    ASSERT_TRUE(warning && oil);
    SetupItemPtr sensor = warning->getReference(65);
    ASSERT_TRUE(sensor && sensor->tid() == TID_ERROR_STRING);
    // the channel's first message, given a text and an input, and a second one without an input
    ASSERT_EQ(sensor->childCount(TID_GROUP), 1);
    ASSERT_EQ(warning->childCount(TID_GROUP), 1);
    edit([&] {
        // The text of a message is a row of the sensor, while its input is under key 68 in a row
        // of the channel.
        sensor->childAt(TID_GROUP, 0)->insertUtf16(VID_VARSTR, vork::String("OIL"));
        warning->childAt(TID_GROUP, 0)->setReference(68, oil.get());
        sensor->appendChild(TID_GROUP)->insertUtf16(VID_VARSTR, vork::String("WATER"));
        // The channel row is numbered from 0, so 1 stands for the second message, which the report
        // calls message 2. It gets a text but no input.
        warning->appendChild(TID_GROUP)->insertValueT<std::uint16_t>(VID_IDNUM, 1);
    });
    checks().clear();
    runAlarmChecks(checks());
    std::vector<std::string> found;
    for (const std::string& m : messages(checks()))
        if (m.find("Warning message") != std::string::npos)
            found.push_back(m);
    EXPECT_EQ(found, std::vector<std::string> { "Warning message 2 (\"WATER\") of \"Engine\" has no input channel: it never shows." });
}

TEST_F(CheckedSetup, AFilterChannelGetsOneMonitorEntry)
{
    open(false);
    SetupItemPtr filter = channel(12, "Rate of climb");
    ASSERT_TRUE(filter);
    // Counts the monitor entries of the filter on the first page: gauges of kind 10 that refer to
    // it under key 66. Looking at the reference alone would also count other gauges that show the
    // channel.
    auto entries = [&] {
        int n = 0;
        SetupItemPtr page = setup->pageItem(0);
        for (int i = 0; i < page->childCount(TID_GAUGE); ++i) {
            SetupItemPtr g = page->childAt(TID_GAUGE, i);
            n += g->getValueT<std::uint16_t>(VID_GAUGE, 0) == 10 && g->getReference(66) == filter ? 1 : 0;
        }
        return n;
    };
    // Run by hand, and the result must be one entry whether or not the batch that added the
    // channel has already made it.
    runMonitorChecks(checks());
    EXPECT_EQ(entries(), 1);
    const int steps = history.commandCount();
    runMonitorChecks(checks());
    EXPECT_EQ(entries(), 1);
    // The unchanged step count shows that the entry was left alone and not removed and made again,
    // which the number of entries would not reveal.
    EXPECT_EQ(history.commandCount(), steps);
}

// Filter, time filter, performance timer and sensor type 227 channels are monitored; channels of
// the sensor types just outside the filter range are not.
TEST_F(CheckedSetup, TheMonitoredSensorTypes)
{
    open(false);
    // The types just below TID_MAX and just above TID_RATE_FILTER mark the edges of the range; the
    // remaining ones are monitored although they lie outside it.
    const std::pair<std::uint16_t, bool> cases[] = { { TID_MAX - 1, false }, { TID_MAX, true },
        { TID_RATE_FILTER, true }, { TID_RATE_FILTER + 1, false }, { TID_TIME_FILTER_SSR, true }, { 227, true },
        { TID_PERFORMANCE_TIMER, true } };
    for (const auto& [tid, monitored] : cases) {
        SCOPED_TRACE(tid);
        const std::string name = "Out " + std::to_string(tid);
        SetupItemPtr out;
        // The channel is made in an unchecked edit, so that an entry found later comes from the
        // run of the monitor checks below. The type is captured as a copy because it is a
        // structured binding.
        breakSetup([&, tid = tid] {
            out = top().appendChild(TID_OUTPUT);
            out->insertUtf16(VID_NAME, vork::String(name.c_str()));
            out->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
            SetupItemPtr sensor = top().appendChild(tid);
            sensor->insertUtf16(VID_NAME, vork::String((name + ":Sensor").c_str()));
            out->setReference(65, sensor.get());
        });
        // The type of a channel is that of the item under key 65, so this confirms that the sensor
        // was linked as intended.
        ASSERT_EQ(out->getReferenceId(), tid);
        runMonitorChecks(checks());
        int entries = 0;
        SetupItemPtr page = setup->pageItem(0);
        for (int i = 0; i < page->childCount(TID_GAUGE); ++i)
            entries += page->childAt(TID_GAUGE, i)->getReference(66) == out ? 1 : 0;
        EXPECT_EQ(entries, monitored ? 1 : 0);
    }
}

// A minimum, maximum or average filter without a reset source is given "Reset Button Hold" on a
// display that has it, and is reported where there is none; other types and a filter that has its
// source are left alone.
TEST_F(CheckedSetup, AResettableFilterGetsTheResetButtonAsItsSource)
{
    // The three flags in the middle describe what is there and what must follow; buttonRemoved has
    // a default, so just the case that needs it has to name it.
    struct Case
    {
        const char* name;
        std::int16_t display;
        std::uint16_t tid;
        bool ownSource;
        bool resetSource;
        bool warned;
        bool buttonRemoved = false;
    };
    // On display 12 the code is not 8, so the search for the button is skipped and the warning
    // follows at once. In the last case the display is right but the channel is missing, which
    // leads to the same warning.
    const Case cases[] = {
        { "maximum", 8, TID_MAX, false, true, false },
        { "minimum", 8, TID_MIN, false, true, false },
        { "average", 8, TID_AVERAGE, false, true, false },
        { "below the range", 8, TID_MAX - 1, false, false, false },
        { "above the range", 8, TID_AVERAGE + 1, false, false, false },
        { "with its own source", 8, TID_MAX, true, false, false },
        { "display without the button", 12, TID_AVERAGE, false, false, true },
        { "button channel removed", 8, TID_MAX, false, false, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(true, c.display);
        SetupItemPtr own = add(TID_OUTPUT, "Own reset");
        SetupItemPtr out;
        // The edit is unchecked because the end of an ordinary batch would already give the filter
        // its reset source.
        breakSetup([&] {
            out = top().appendChild(TID_OUTPUT);
            out->insertUtf16(VID_NAME, vork::String("Peak"));
            out->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
            SetupItemPtr sensor = top().appendChild(c.tid);
            sensor->insertUtf16(VID_NAME, vork::String("Peak:Sensor"));
            out->setReference(65, sensor.get());
            if (c.ownSource)
                out->setReference(67, own.get());
            if (c.buttonRemoved)
                top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Reset Button Hold"))->remove();
        });
        ASSERT_EQ(out->getReferenceId(), c.tid);
        checks().clear();
        runReferenceChecks(checks());
        ASSERT_TRUE(out->isValid());
        SetupItemPtr reset = top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Reset Button Hold"));
        if (c.resetSource) {
            ASSERT_TRUE(reset);
            // The filter refers to the main item of the button channel, not to a companion that
            // the lookup by name may return.
            EXPECT_EQ(out->getReference(67), behind(reset));
        } else if (c.ownSource) {
            // The source chosen by the user is left in place although the display has the reset
            // button.
            EXPECT_EQ(out->getReference(67), own);
        } else {
            EXPECT_FALSE(out->getReference(67));
        }
        EXPECT_EQ(countContaining(checks(), "Resettable filter \"Peak\" does not have an reset source"),
            c.warned ? 1 : 0);
        setup->setUndoHandler(nullptr);
    }
}

// Monitor entries whose channel is gone go, wherever they stand in the list, the first one included.
TEST_F(CheckedSetup, MonitorEntriesOfRemovedChannelsGoFromEveryPosition)
{
    open(false);
    SetupItemPtr first = channel(4, "First gone");
    SetupItemPtr last = channel(4, "Last gone");
    SetupItemPtr kept = channel(4, "Kept");
    // Adds a monitor entry at a chosen place in the list: gauge kind 10, the name of its target
    // and the target itself under key 66. A position of -1 appends.
    auto entryAt = [&](int position, SetupItem& target) {
        SetupItemPtr entry = setup->pageItem(0)->childGroup(TID_GAUGE, true)->insert(position);
        entry->insertValueT<std::uint16_t>(VID_GAUGE, 10);
        entry->insertUtf16(VID_NAME, target.name());
        entry->setReference(66, &target);
    };
    breakSetup([&] {
        entryAt(0, *first);
        entryAt(1, *kept);
        entryAt(-1, *last);
        // Both targets are removed after the entries were made, so the entries keep a reference
        // that leads nowhere. The one that is kept stands between them.
        first->remove();
        last->remove();
    });
    SetupItemPtr page = setup->pageItem(0);
    // Confirms that the three entries are there at the start, since an empty list would pass the
    // search for dangling ones without a test.
    ASSERT_GE(page->childCount(TID_GAUGE), 3);
    runMonitorChecks(checks());
    std::vector<std::string> names;
    int dangling = 0;
    for (int i = 0; i < page->childCount(TID_GAUGE); ++i) {
        SetupItemPtr g = page->childAt(TID_GAUGE, i);
        if (g->getValueT<std::uint16_t>(VID_GAUGE, 0) != 10)
            continue;
        names.push_back(vork::toUtf8(g->name()));
        // An entry counts as dangling when it has a reference under key 66 whose target cannot be
        // found. One without such a reference is a different matter and is not counted.
        dangling += g->hasReference(66) && !g->getReference(66) ? 1 : 0;
    }
    EXPECT_EQ(dangling, 0) << ::testing::PrintToString(names);
    // Looking for dangling entries alone would also succeed if the list had been emptied, so the
    // good entry is asked for by name.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Kept"), 1);
}

// The old odometer renamed to the predefined one ends with one monitor entry, whether or not it
// was monitored before.
TEST_F(CheckedSetup, TheRenamedOldOdometerHasOneMonitorEntry)
{
    for (const bool monitoredBefore : { false, true }) {
        SCOPED_TRACE(monitoredBefore);
        open(true);
        breakSetup([&] {
            top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Odometer"))->remove();
            SetupItemPtr old = top().appendChild(TID_OUTPUT);
            old->insertUtf16(VID_NAME, vork::String("ODOMETER km"));
            old->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
            SetupGroupPtr list = setup->pageItem(0)->childGroup(TID_GAUGE, true);
            // The removal of the predefined odometer can leave a monitor entry without a target.
            // It is taken out here, from the end of the list, so that the number of entries at the
            // start is known: none for the old odometer, or the one added below.
            for (int i = list->size() - 1; i >= 0; --i)
                if (list->item(i)->getValueT<std::uint16_t>(VID_GAUGE, 0) == 10 && !list->item(i)->getReference(66))
                    list->remove(i);
            if (monitoredBefore) {
                SetupItemPtr entry = list->insert(-1);
                entry->insertValueT<std::uint16_t>(VID_GAUGE, 10);
                entry->setReference(66, old.get());
            }
        });
        runStartupChecks(checks());
        SetupItemPtr odometer = top().findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Odometer"));
        ASSERT_TRUE(odometer);
        // The entry must refer to the item found under the new name. With an entry from before,
        // the renaming must not lead to a second one; without it, one has to be made.
        int entries = 0;
        SetupItemPtr page = setup->pageItem(0);
        for (int i = 0; i < page->childCount(TID_GAUGE); ++i) {
            SetupItemPtr g = page->childAt(TID_GAUGE, i);
            entries += g->getValueT<std::uint16_t>(VID_GAUGE, 0) == 10 && g->getReference(66) == odometer ? 1 : 0;
        }
        EXPECT_EQ(entries, 1);
        setup->setUndoHandler(nullptr);
        setup.reset();
    }
}

// --- checks after a batch of edits

TEST_F(CheckedSetup, ABatchThatRemovesAnInputIsCheckedAtItsEnd)
{
    open(false);
    SetupItemPtr user = channel(4, "Brake temp");
    SetupItemPtr input = channel(4, "Disc temp");
    edit([&] { user->setReference(2, input.get()); });
    // The list is cleared before the removal and no check is called afterwards, so the message can
    // only come from the check at the end of the batch.
    checks().clear();
    edit([&] { input->remove(); });
    // The input no longer exists when the message is written. Its name is known from the entry
    // that referred to it.
    EXPECT_EQ(countContaining(checks(), "Reference to missing channel \"Disc temp\" from \"Brake temp\"."), 1);
}

// A missing reference of a hidden channel is told from the nearest channel that refers to it and
// is shown; without one, from the last hidden channel of the chain.
TEST_F(CheckedSetup, AHiddenChannelsMissingReferenceIsToldFromItsNearestShownReferrer)
{
    struct Case
    {
        const char* name;
        std::vector<bool> chain; // hidden or not, from the channel that lost its input upwards
        const char* from;
    };
    // Reading the fourth case: C0 lost its input and is hidden, C1 reads C0 and is hidden, C2
    // reads C1 and is shown, so C2 is named. In the last case C1 is already shown and the search
    // ends there, before C2.
    const Case cases[] = {
        { "shown itself", { false }, "C0" },
        { "hidden without referrers", { true }, "C0" },
        { "hidden under a shown one", { true, false }, "C1" },
        { "two hidden under a shown one", { true, true, false }, "C2" },
        { "hidden referrers only", { true, true }, "C1" },
        { "a shown one between", { true, false, false }, "C1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(false);
        SetupItemPtr input = channel(4, "Disc temp");
        std::vector<SetupItemPtr> chain;
        for (std::size_t i = 0; i < c.chain.size(); ++i)
            chain.push_back(channel(4, ("C" + std::to_string(i)).c_str()));
        edit([&] {
            chain[0]->setReference(2, input.get());
            // The chain is linked upwards: each channel after the first reads the one before it,
            // so the referrer of C0 is C1 and so on.
            for (std::size_t i = 0; i < chain.size(); ++i) {
                if (c.chain[i])
                    chain[i]->insertValueT<std::uint8_t>(VID_HIDDEN, 1);
                if (i > 0)
                    chain[i]->setReference(2, chain[i - 1].get());
            }
        });
        checks().clear();
        edit([&] { input->remove(); });
        EXPECT_EQ(countContaining(checks(), std::string("Reference to missing channel \"Disc temp\" from \"") + c.from + "\"."), 1);
        // One missing input makes one message, however many channels stand above it, since their
        // own references are intact.
        EXPECT_EQ(countContaining(checks(), "Reference to missing channel"), 1);
        setup->setUndoHandler(nullptr);
        setup.reset();
    }
}

TEST_F(CheckedSetup, TheRepairsOfAChangedBatchBelongToItsUndoStep)
{
    open(false);
    // Asks whether some gauge on the first page refers to the item under key 66.
    auto monitored = [&](const SetupItemPtr& item) {
        SetupItemPtr page = setup->pageItem(0);
        for (int i = 0; i < page->childCount(TID_GAUGE); ++i)
            if (page->childAt(TID_GAUGE, i)->getReference(66) == item)
                return true;
        return false;
    };
    const int steps = history.commandCount();
    SetupItemPtr filter = channel(12, "Peak boost");
    ASSERT_TRUE(filter);
    // No check is called by the test: the monitor entry was added at the end of the batch that
    // created the channel.
    EXPECT_TRUE(monitored(filter));
    for (int i = 0; i < setup->pageItem(0)->childCount(TID_GAUGE); ++i) {
        SetupItemPtr entry = setup->pageItem(0)->childAt(TID_GAUGE, i);
        if (entry->getReference(66) != filter)
            continue;
        // The entry carries the channel's name, the rate 1 and the automatic mark, which shows
        // that it was made by the check and not by a user.
        EXPECT_EQ(vork::toUtf8(entry->name()), "Peak boost");
        EXPECT_EQ(entry->getValueT<std::uint8_t>(VID_REL_RATE, 0), 1);
        EXPECT_EQ(entry->getValueT<std::uint8_t>(VID_AUTO, 0), 1);
    }
    // Channel and monitor entry together make one step. If the repair were a step of its own, the
    // user would have to undo twice and would see a channel without its entry in between.
    EXPECT_EQ(history.commandCount(), steps + 1);
    history.undo();
    EXPECT_FALSE(filter->isValid());
    SetupItemPtr page = setup->pageItem(0);
    // Undoing takes the entry away with the channel. It is looked for by name, as its target is
    // gone by now and could not be found by reference.
    for (int i = 0; i < page->childCount(TID_GAUGE); ++i)
        EXPECT_NE(vork::toUtf8(page->childAt(TID_GAUGE, i)->name()), "Peak boost");
    EXPECT_EQ(history.commandCount(), steps + 1); // the step can be redone; nothing was added
}

TEST_F(CheckedSetup, WithoutAlgorithmsABatchRunsNoChecks)
{
    open(false);
    // open() puts the algorithms into service at its end, so they are taken out again here before
    // the first edit.
    for (int k = 0; k < 10; ++k)
        provideSetupCheck(static_cast<Kind>(k), nullptr);
    SetupItemPtr filter = channel(12, "Unwatched");
    SetupItemPtr page = setup->pageItem(0);
    // A filter channel would get a monitor entry at the end of its batch. That none appears shows
    // that the entry comes from the algorithms and not from adding the channel.
    for (int i = 0; i < page->childCount(TID_GAUGE); ++i)
        EXPECT_NE(page->childAt(TID_GAUGE, i)->getReference(66), filter);
}

// --- whole setups

TEST_F(CheckedSetup, NewSetupsOfEveryKindAreCleanOnceOpened)
{
    registerSetupCheckAlgorithms();
    for (std::int16_t type : { 1, 4, 8, 9, 14 }) {
        SCOPED_TRACE(type);
        // Each setup has a history of its own, so the count can be compared with 0. It is declared
        // before the setup and therefore outlives it.
        vork::CommandHistory steps;
        std::shared_ptr<SetupModel> made = SetupModel::createNew(type);
        // Attached after creation, so the steps counted below belong to the three runs that follow
        // and not to the making of the setup.
        made->setUndoHandler(&steps);
        EXPECT_FALSE(made->isModified());
        runStartupChecks(made->setupCheckModel());
        runOrphanChecks(made->setupCheckModel());
        runGaugeChecks(made->setupCheckModel());
        // The checks ran when the setup was made, and running them again must find nothing left to
        // write.
        EXPECT_EQ(steps.commandCount(), 0);
        made->setUndoHandler(nullptr);
    }
}

} // namespace
