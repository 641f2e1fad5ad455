// Lap timing items: made once for a display with lap timing, prediction outputs kept in shape,
// settings written only when they change and followed only once the store took them.
#include "trelliq/setup/lap_timing_setup.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "document_helpers.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"

namespace {

using setuptest::Document;

// Looks an output up by its UTF-8 name and gives an empty pointer when there is none, so the tests
// can use the result directly as a check for presence.
SetupItemPtr output(Setup& setup, const char* name)
{
    return setup.setupItem()->findShallowUtf8(TID_OUTPUT, VID_NAME, name);
}

// Adds up the children of the setup item over the types it reports. Items deeper in the tree are
// not counted, so equal counts before and after a call mean that the call left no additional
// direct child behind.
int itemCount(Setup& setup)
{
    std::vector<std::uint16_t> tids;
    setup.setupItem()->childTids(tids);
    int n = 0;
    for (std::uint16_t tid : tids)
        n += setup.setupItem()->childCount(tid);
    return n;
}

TEST(LapTiming, ADisplayWithLapTimingGetsItsItemsWhenItOpens)
{
    Document doc; // display type 8 has lap timing
    ::Setup& setup = *doc.setup;
    ASSERT_TRUE(setup.displayModel().hasLapTiming());
    // The timing items are there as soon as the document is open, yet making them must not mark
    // the document as changed by the user.
    EXPECT_FALSE(doc.setup->isModified());
    SetupItemPtr collator = output(setup, "_LTM_DATA_COLLATOR_");
    ASSERT_TRUE(collator);
    EXPECT_EQ(collator->getValueT<std::uint8_t>(VID_LT_TYPE, 0), 6);
    EXPECT_EQ(collator->getValueT<std::uint8_t>(VID_HIDDEN, 0), 1);
    SetupItemPtr ssr = setup.setupItem()->findShallowUtf8(TID_LAP_TIME_SSR, VID_NAME, "LAPTIME_SSR");
    ASSERT_TRUE(ssr);
    // Reference 65 is the link from a timing output to the lap time sensor; the collator and the
    // five predictions share one sensor.
    EXPECT_EQ(collator->getReference(65), ssr);
    // The types run on from the collator's 6: the predictions take 7 to 11, in this order.
    const std::pair<const char*, int> predictions[] = { { "Predicted Lap Time", 7 }, { "Predicted Fastest Delta", 8 },
        { "Predicted Last Delta", 9 }, { "Last Lap Average Speed", 10 }, { "Fastest Lap Average Speed", 11 } };
    for (const auto& [name, type] : predictions) {
        SCOPED_TRACE(name);
        SetupItemPtr o = output(setup, name);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->getValueT<std::uint8_t>(VID_LT_TYPE, 0), type);
        EXPECT_EQ(o->getReference(65), ssr);
    }
    // the collator is on the monitor page once
    int monitored = 0;
    // Each entry of the monitor page names its output through reference 66. Counting the entries
    // tells a missing collator, 0, from one added twice, 2.
    SetupGroupPtr entries = setup.pageItem(0)->childGroup(TID_GAUGE, true);
    for (int i = 0; i < entries->size(); ++i)
        monitored += entries->item(i)->getReference(66) == collator ? 1 : 0;
    EXPECT_EQ(monitored, 1);

    // binding again makes nothing new and no undo step
    const int items = itemCount(setup);
    const int steps = doc.history.commandCount();
    LapTimingSetup lapTiming;
    lapTiming.setSetup(doc.setup);
    EXPECT_EQ(itemCount(setup), items);
    EXPECT_EQ(doc.history.commandCount(), steps);
    // The new object must take up the collator that is stored and not one of its own.
    EXPECT_EQ(lapTiming.collatorItem(), collator);
}

// A lap time sensor gone from the setup is made again, once, and the collator and the predictions
// point at the new one.
TEST(LapTiming, AMissingLapTimeSensorIsMadeAgain)
{
    Document doc;
    ::Setup& setup = *doc.setup;
    // A lambda and not a stored number, because the count is asked for again after each change.
    const auto sensors = [&] { return setup.setupItem()->childCount(TID_LAP_TIME_SSR); };
    ASSERT_EQ(sensors(), 1);
    {
        SetupUndoScope scope(setup, vork::String("remove"));
        setup.setupItem()->findShallowUtf8(TID_LAP_TIME_SSR, VID_NAME, "LAPTIME_SSR")->remove();
    }
    ASSERT_EQ(sensors(), 0);
    LapTimingSetup lapTiming;
    lapTiming.setSetup(doc.setup);
    ASSERT_EQ(sensors(), 1);
    SetupItemPtr ssr = setup.setupItem()->findShallowUtf8(TID_LAP_TIME_SSR, VID_NAME, "LAPTIME_SSR");
    ASSERT_TRUE(ssr);
    // It is not enough that a new sensor exists: the outputs that were already there still have to
    // be linked to it.
    EXPECT_EQ(output(setup, "_LTM_DATA_COLLATOR_")->getReference(65), ssr);
    EXPECT_EQ(output(setup, "Predicted Lap Time")->getReference(65), ssr);
    lapTiming.setSetup(doc.setup);
    EXPECT_EQ(sensors(), 1);
}

TEST(LapTiming, ADisplayWithoutLapTimingGetsNothing)
{
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(6);
    // The history is declared after the setup and so is destroyed before it. That is why the
    // handler is set back to null at the end: the setup must not keep a pointer to a history that
    // is gone.
    vork::CommandHistory history;
    setup->setUndoHandler(&history);
    ASSERT_FALSE(setup->displayModel().hasLapTiming());
    EXPECT_FALSE(output(*setup, "_LTM_DATA_COLLATOR_"));
    const int items = itemCount(*setup);
    {
        LapTimingSetup lapTiming;
        lapTiming.setSetup(setup);
        // reading the settings makes no collator either
        EXPECT_EQ(lapTiming.trackWidth(), LapTimingSetup::defaultTrackWidth);
        EXPECT_EQ(lapTiming.predictMode(), 0);
        EXPECT_FALSE(lapTiming.speedSource());
        EXPECT_FALSE(lapTiming.courseSource());
        EXPECT_FALSE(lapTiming.findCollator());
        EXPECT_EQ(itemCount(*setup), items);
        EXPECT_EQ(history.commandCount(), 0);
    }
    setup->setUndoHandler(nullptr);
}

TEST(LapTiming, AnUnboundSetupGivesTheDefaults)
{
    LapTimingSetup lapTiming;
    EXPECT_EQ(lapTiming.trackWidth(), 10);
    EXPECT_EQ(lapTiming.predictMode(), 0);
    EXPECT_FALSE(lapTiming.useAimBeacon());
    EXPECT_FALSE(lapTiming.collatorItem());
    EXPECT_FALSE(lapTiming.speedSource());
    // Without a setup the call neither throws nor remembers the value: the width reads 10 again,
    // not 30.
    lapTiming.setTrackWidth(30); // nothing to write to
    EXPECT_EQ(lapTiming.trackWidth(), 10);
}

TEST(LapTiming, APredictionOutputOfTheWrongTypeIsReplaced)
{
    Document doc;
    ::Setup& setup = *doc.setup;
    SetupItemPtr wrong = output(setup, "Predicted Lap Time");
    {
        SetupUndoScope scope(setup, vork::String("break"));
        // Type 8 belongs to "Predicted Fastest Delta", while the output with this name must have
        // type 7. The name alone therefore does not make an output the right one.
        wrong->insertValueT<std::uint8_t>(VID_LT_TYPE, 8);
    }
    LapTimingSetup lapTiming;
    lapTiming.setSetup(doc.setup);
    SetupItemPtr now = output(setup, "Predicted Lap Time");
    ASSERT_TRUE(now);
    // The wrong output is removed and a new one made in its place, so handles to the old item go
    // dead and must be fetched again by name.
    EXPECT_FALSE(wrong->isValid());
    EXPECT_EQ(now->getValueT<std::uint8_t>(VID_LT_TYPE, 0), 7);
    EXPECT_EQ(now->getValueT<std::uint16_t>(VID_OUTPUT_TYPE, 0), 1);
}

// Binding fills in the default sources only when the collator has none: one chosen source of any of
// the four keeps them out, a reference under another key does not.
TEST(LapTiming, OneChosenSourceKeepsTheDefaultsOut)
{
    // The number is the reference key the case sets: 1 is the speed and 4 the course, the first
    // and the last of the four sources. Key 5 lies just outside them and must count as no source.
    const struct
    {
        const char* name;
        std::uint16_t chosen; // 0: none
    } cases[] = { { "none", 0 }, { "speed", 1 }, { "course", 4 }, { "key 5", 5 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        SetupItemPtr mine = output(*doc.setup, "Predicted Lap Time");
        ASSERT_TRUE(mine);
        {
            LapTimingSetup lapTiming;
            lapTiming.bindSetup(doc.setup);
            SetupUndoScope scope(*doc.setup, vork::String("sources"));
            // Each of the four sources is written, with null where the case wants none, so that
            // nothing the opened document already had there can influence the result.
            lapTiming.setSpeedSource(c.chosen == 1 ? mine : nullptr);
            lapTiming.setLongitudeSource(nullptr);
            lapTiming.setLatitudeSource(nullptr);
            lapTiming.setCourseSource(c.chosen == 4 ? mine : nullptr);
            if (c.chosen == 5)
                lapTiming.collatorItem()->setReference(5, mine.get());
        }
        // A second object does the binding under test, after the edit above is closed and the
        // first object is gone.
        LapTimingSetup lapTiming;
        lapTiming.setSetup(doc.setup);
        if (c.chosen == 0 || c.chosen == 5) {
            EXPECT_EQ(lapTiming.speedSource(), output(*doc.setup, "Speed Input"));
            EXPECT_EQ(lapTiming.longitudeSource(), output(*doc.setup, "GPSi_Longitude"));
            EXPECT_EQ(lapTiming.latitudeSource(), output(*doc.setup, "GPSi_Latitude"));
            EXPECT_EQ(lapTiming.courseSource(), output(*doc.setup, "GPSi_Course"));
            // Two empty pointers would compare equal above, so this makes sure that a default
            // source was really found.
            EXPECT_TRUE(lapTiming.longitudeSource());
            continue;
        }
        EXPECT_EQ(lapTiming.speedSource(), c.chosen == 1 ? mine : nullptr);
        // The sources that were not chosen stay empty: the defaults go in as a set or not at all.
        EXPECT_FALSE(lapTiming.longitudeSource());
        EXPECT_FALSE(lapTiming.latitudeSource());
        EXPECT_EQ(lapTiming.courseSource(), c.chosen == 4 ? mine : nullptr);
    }
}

/// Refuses every store write while refuse is set.
class RefusingHistory : public vork::CommandHistory
{
public:
    // The history takes over the command it is given, so a refused one has to be deleted here
    // before the throw, or it would leak.
    void addCommand(vork::Command* command) override
    {
        if (!refuse) {
            vork::CommandHistory::addCommand(command);
            return;
        }
        delete command;
        throw std::runtime_error("store write refused");
    }
    bool refuse = false;
};

TEST(LapTiming, SettingsAreWrittenOnceAndFollowTheStore)
{
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    RefusingHistory history;
    setup->setUndoHandler(&history);
    {
        // The lap timing object must be gone before the handler is detached below, and the case
        // functions refer to it, so they live inside the same block.
        LapTimingSetup lapTiming;
        lapTiming.setSetup(setup);
        struct Case
        {
            const char* name;
            std::function<void()> set;
            std::function<int()> get;
            int value;
        } cases[] = {
            { "track width", [&] { lapTiming.setTrackWidth(25); }, [&] { return lapTiming.trackWidth(); }, 25 },
            { "predict mode", [&] { lapTiming.setPredictMode(3); }, [&] { return lapTiming.predictMode(); }, 3 },
            { "AIM beacon", [&] { lapTiming.setUseAimBeacon(true); }, [&] { return int(lapTiming.useAimBeacon()); }, 1 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const int before = c.get();
            history.refuse = true;
            // The history throws a std::runtime_error, but the setter has to report a
            // vork::Exception with its own message. The undo scope sits inside the try block, so
            // it is closed before the handler runs.
            try {
                SetupUndoScope scope(*setup, vork::String("set"));
                c.set();
                // ADD_FAILURE does not leave the test, so refuse is still switched off below and
                // the remaining cases run.
                ADD_FAILURE() << "no exception";
            } catch (const vork::Exception& e) {
                EXPECT_EQ(vork::toUtf8(e.message()), "The lap timing setting could not be stored.");
            }
            history.refuse = false;
            EXPECT_EQ(c.get(), before); // neither the item nor the member changed

            const int steps = history.commandCount();
            {
                SetupUndoScope scope(*setup, vork::String("set"));
                c.set();
            }
            EXPECT_EQ(c.get(), c.value);
            // One changed setting makes one undo step. The repeat below stores an equal value, and
            // its scope must not leave an empty step.
            EXPECT_EQ(history.commandCount(), steps + 1);
            {
                SetupUndoScope scope(*setup, vork::String("again"));
                c.set(); // the stored value: no step
            }
            EXPECT_EQ(history.commandCount(), steps + 1);
        }
        // Reads the stored items directly, past the getters: the width lives on the collator, the
        // beacon switch on the event manager item.
        EXPECT_EQ(lapTiming.collatorItem()->getValueT<std::int32_t>(VID_TRACK_WIDTH_M, 0), 25);
        EXPECT_EQ(lapTiming.eventManagerItem()->getValueT<std::uint8_t>(VID_USE_AIM_BEACON, 0), 1);
    }
    setup->setUndoHandler(nullptr);
}

// Listeners hear the collator's changes once however often they were added, a listener another one
// removes during the same event hears nothing more, and a removed one hears nothing.
TEST(LapTiming, ListenersHearTheCollatorsChangesOnce)
{
    struct Counter : SetupNodeListener
    {
        int heard = 0;
        // Runs inside the notification, after the event was counted, so a test can change the
        // listener list while it is being walked.
        std::function<void()> then;
        void onNodeEvent(const SetupNodeEvent&) override
        {
            ++heard;
            if (then)
                then();
        }
    };
    Document doc;
    LapTimingSetup lapTiming;
    lapTiming.setSetup(doc.setup);
    Counter twice, dropped, once;
    lapTiming.addListener(&twice);
    lapTiming.addListener(nullptr);
    lapTiming.addListener(&dropped);
    lapTiming.addListener(&twice);
    lapTiming.addListener(&once);
    // The listener twice was added ahead of dropped, so the removal happens before dropped has had
    // its turn in the same event. Its count must therefore stay 0.
    twice.then = [&] { lapTiming.removeListener(&dropped); };
    auto widen = [&](std::int32_t width) {
        SetupUndoScope scope(*doc.setup, vork::String("width"));
        lapTiming.setTrackWidth(width);
    };
    widen(30);
    // One change may raise several events, so no exact number is expected. Equal counts for twice
    // and once show that the double entry was not called twice.
    ASSERT_GT(once.heard, 0);
    EXPECT_EQ(twice.heard, once.heard);
    EXPECT_EQ(dropped.heard, 0);
    lapTiming.removeListener(&twice);
    const int heard = once.heard;
    // The width must differ from 30, since writing the stored value again changes nothing and
    // would raise no event.
    widen(40);
    EXPECT_GT(once.heard, heard);
    EXPECT_EQ(twice.heard, heard);
    // The counters were declared after lapTiming and die before it, so the last one still
    // registered is taken out first.
    lapTiming.removeListener(&once);
}

} // namespace
