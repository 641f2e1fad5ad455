// Shift light alarms and alarm LED channels.
#include "trelliq/setup/shift_light_setup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "channel_helpers.h"
#include "trelliq/setup/channel.h"

namespace {

using setuptest::ChannelDocument;

std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

class ShiftLights : public ::testing::Test
{
protected:
    SetupUndoScope scope() { return SetupUndoScope(d.setup(), vork::String("edit")); }

    ChannelDocument d; // display type 8 has shift lights
    ShiftLightSetup lights { d.setup() };
};

TEST_F(ShiftLights, PopulateGivesEightThresholds)
{
    SetupChannel& rpm = d.output("RPM");
    {
        auto s = scope();
        lights.populateShiftLights(6000, 250, rpm.item().get());
    }
    for (int i = 0; i < ShiftLightSetup::shiftLightCount; ++i) {
        SCOPED_TRACE(i);
        SetupItemPtr channel = lights.lightAlarmChannel(i);
        ASSERT_TRUE(channel);
        EXPECT_EQ(channel->name(), ShiftLightSetup::autoShiftLightName(i));
        EXPECT_EQ(lights.shiftLightLimit(i), 6000 + 250 * i);
        EXPECT_EQ(lights.lightSource(i), rpm.item());
        // one condition: the source at or above the limit
        SetupItemPtr condition = lights.lightSensor(i)->childAt(TID_GROUP, 0);
        EXPECT_EQ(lights.lightSensor(i)->childCount(TID_GROUP), 1);
        EXPECT_EQ(condition->getValueT<std::uint8_t>(VID_COMPARATOR, 0), 2);
        EXPECT_EQ(condition->getValueT<std::uint8_t>(VID_LOGIC, 9), 0);
    }
    for (const int bad : { -1, ShiftLightSetup::shiftLightCount })
        EXPECT_THROW(lights.setShiftLight(bad, 1, rpm.item().get()), vork::InternalException) << bad;
    EXPECT_EQ(text(lights.lightAlarmChannel(7)->name()), "Auto_Shift_Light_Flash");
    EXPECT_EQ(text(lights.lightAlarmChannel(0)->name()), "Auto_Shift_Light_1");
    EXPECT_EQ(lights.shiftLightSource(), rpm.item());
    EXPECT_THROW(lights.lightAlarmChannel(8), vork::InternalException);

    // a new source keeps the limits; a light without a source goes
    SetupChannel& speed = d.output("Speed");
    {
        auto s = scope();
        lights.setShiftLightSource(speed.item().get());
        lights.setShiftLight(3, 0, nullptr);
    }
    EXPECT_EQ(lights.lightSource(0), speed.item());
    EXPECT_EQ(lights.shiftLightLimit(5), 7250);
    EXPECT_FALSE(lights.lightAlarmChannel(3));
    EXPECT_TRUE(std::isnan(lights.shiftLightLimit(3)));
    EXPECT_FALSE(d.named(TID_OUTPUT, "Auto_Shift_Light_4"));
    // only that light's binding went
    EXPECT_FALSE(lights.shiftLightGauge()->hasReference(4));
    for (int i = 0; i < ShiftLightSetup::shiftLightCount; ++i)
        if (i != 3)
            EXPECT_EQ(lights.lightAlarmChannel(i), d.named(TID_OUTPUT, text(ShiftLightSetup::autoShiftLightName(i)).c_str()))
                << i;
}

// The shift light source is the source of the first light that has one, the last light included;
// without any it is none.
TEST_F(ShiftLights, TheSourceIsTheFirstLightsThatHasOne)
{
    EXPECT_FALSE(lights.shiftLightSource());
    SetupChannel& rpm = d.output("RPM");
    {
        auto s = scope();
        lights.setShiftLight(ShiftLightSetup::shiftLightCount - 1, 7000, rpm.item().get());
    }
    EXPECT_EQ(lights.shiftLightSource(), rpm.item());
}

// A source given while no light has a limit creates no light but is remembered, and given again
// each time, for the lights that get a limit later; none, or the channel deleted, forgets it.
TEST_F(ShiftLights, ASourceGivenBeforeAnyLimitIsRemembered)
{
    SetupChannel& rpm = d.output("RPM");
    SetupChannel& speed = d.output("Speed");
    EXPECT_FALSE(lights.pickedShiftLightSource());
    {
        auto s = scope();
        lights.setShiftLightSource(rpm.item().get());
    }
    EXPECT_EQ(lights.pickedShiftLightSource(), rpm.item());
    EXPECT_FALSE(lights.shiftLightSource()) << "no light has a limit to take it";
    for (int i = 0; i < ShiftLightSetup::shiftLightCount; ++i)
        EXPECT_FALSE(lights.lightAlarmChannel(i)) << i;
    {
        auto s = scope();
        lights.setShiftLight(2, 6500, lights.pickedShiftLightSource().get());
        lights.setShiftLightSource(speed.item().get());
    }
    EXPECT_EQ(lights.pickedShiftLightSource(), speed.item());
    EXPECT_EQ(lights.lightSource(2), speed.item());
    {
        auto s = scope();
        speed.item()->remove();
    }
    EXPECT_FALSE(lights.pickedShiftLightSource()) << "a deleted channel is not followed";
    {
        auto s = scope();
        lights.setShiftLightSource(rpm.item().get());
        lights.setShiftLightSource(nullptr);
    }
    EXPECT_FALSE(lights.pickedShiftLightSource());
}

// A channel chosen while no light has a limit is kept by the setup itself, as the shift light gauge's
// input, in the undo step that chose it (it was held by the open setup only and lost with it): the
// shift lights of the setup opened again follow it, undo takes it back, and a light made later takes
// it; none chosen lets it go.
TEST_F(ShiftLights, ASourceChosenBeforeAnyLimitIsKeptByTheSetupForTheLightsMadeLater)
{
    SetupChannel& rpm = d.output("RPM");
    const int steps = d.history().commandCount();
    {
        auto s = scope();
        lights.setShiftLightSource(rpm.item().get());
    }
    EXPECT_EQ(d.history().commandCount(), steps + 1) << "the choice is a step of the setup's";
    SetupItemPtr gauge = lights.shiftLightGauge();
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->getReference(ShiftLightSetup::sourceKey), rpm.item());
    {
        // the setup's lights as another opening of it finds them: nothing held but the setup
        ShiftLightSetup reopened { d.setup() };
        EXPECT_EQ(reopened.pickedShiftLightSource(), rpm.item());
        EXPECT_FALSE(reopened.shiftLightSource()) << "no light made";
    }
    d.history().undo();
    {
        ShiftLightSetup reopened { d.setup() };
        EXPECT_FALSE(reopened.pickedShiftLightSource()) << "undo keeps the choice";
    }
    d.history().redo();
    {
        auto s = scope();
        lights.setShiftLight(0, 6000, lights.pickedShiftLightSource().get());
    }
    EXPECT_EQ(lights.lightSource(0), rpm.item());
    {
        ShiftLightSetup reopened { d.setup() };
        EXPECT_EQ(reopened.shiftLightSource(), rpm.item());
    }
    {
        auto s = scope();
        lights.setShiftLightSource(nullptr);
    }
    EXPECT_FALSE(gauge->getReference(ShiftLightSetup::sourceKey));
    ShiftLightSetup reopened { d.setup() };
    EXPECT_FALSE(reopened.pickedShiftLightSource());
    EXPECT_FALSE(reopened.lightAlarmChannel(0)) << "no channel: no light";
}

// An alarm is a trigger of one LED at most once; the last trigger taken away takes the LED channel
// with it; sides other than 0 and 1 do nothing.
TEST_F(ShiftLights, LedTriggersAreAddedOnceAndTheLastRemovalDeletesTheLed)
{
    SetupChannel& oil = d.add(8, "Oil");
    SetupChannel& water = d.add(8, "Water");
    const vork::GuardedPtr<Channel> o(&oil);
    const vork::GuardedPtr<Channel> w(&water);
    EXPECT_FALSE(lights.isLedTrigger(0, o));
    lights.editLedTrigger(0, o, true);
    lights.editLedTrigger(0, o, true);
    lights.editLedTrigger(0, w, true);
    SetupItemPtr left = d.named(TID_OUTPUT, "Alarm LED Left");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->getReference(65)->childCount(TID_GROUP), 2);
    EXPECT_TRUE(lights.isLedTrigger(0, o));
    EXPECT_TRUE(lights.isLedTrigger(0, w));
    EXPECT_FALSE(lights.isLedTrigger(1, o));
    EXPECT_FALSE(lights.isLedTrigger(2, o));
    EXPECT_FALSE(lights.isLedTrigger(0, vork::GuardedPtr<Channel>()));
    lights.editLedTrigger(0, o, false);
    EXPECT_EQ(left->getReference(1), water.item());
    EXPECT_FALSE(lights.isLedTrigger(0, o));
    lights.editLedTrigger(0, w, false);
    EXPECT_FALSE(d.named(TID_OUTPUT, "Alarm LED Left"));
    EXPECT_FALSE(lights.isLedTrigger(0, w));
    lights.editLedTrigger(1, o, false);
    EXPECT_FALSE(d.named(TID_OUTPUT, "Alarm LED Right"));
    lights.editLedTrigger(1, o, true);
    EXPECT_TRUE(d.named(TID_OUTPUT, "Alarm LED Right"));
    EXPECT_TRUE(lights.isLedTrigger(1, o));
    lights.editLedTrigger(2, w, true);
    lights.editLedTrigger(-1, w, true);
    EXPECT_FALSE(lights.isLedTrigger(1, w));
    EXPECT_FALSE(lights.isLedTrigger(0, w));
}

TEST_F(ShiftLights, UserChannelWithTheReservedNameIsMovedAside)
{
    SetupChannel& user = d.output("Auto_Shift_Light_1");
    SetupChannel& rpm = d.output("RPM");
    {
        auto s = scope();
        lights.setShiftLight(0, 5000, rpm.item().get());
    }
    EXPECT_EQ(text(user.item()->name()).rfind("Auto_Shift_Light_1.", 0), 0u) << text(user.item()->name());
    SetupItemPtr light = lights.lightAlarmChannel(0);
    ASSERT_TRUE(light);
    EXPECT_NE(light, user.item());
    EXPECT_EQ(text(light->name()), "Auto_Shift_Light_1");
}

TEST_F(ShiftLights, LedInputsAreRenumberedAndLimitedTo64)
{
    SetupItemPtr led;
    std::vector<SetupChannel*> inputs;
    for (int i = 0; i < 65; ++i)
        inputs.push_back(&d.output(("In" + std::to_string(i)).c_str()));
    {
        auto s = scope();
        led = lights.alarmLed(0);
        ASSERT_TRUE(led);
        EXPECT_EQ(text(led->name()), "Alarm LED Left");
        // inputs stored under keys 3, 7 and 9
        led->setReference(3, inputs[0]->item().get());
        led->setReference(7, inputs[1]->item().get());
        led->setReference(9, inputs[2]->item().get());
        EXPECT_TRUE(lights.renumberInputs(*led));
    }
    EXPECT_EQ(led->getReference(1), inputs[0]->item());
    EXPECT_EQ(led->getReference(2), inputs[1]->item());
    EXPECT_EQ(led->getReference(3), inputs[2]->item());
    SetupItemPtr sensor = led->getReference(65);
    ASSERT_TRUE(sensor);
    EXPECT_EQ(sensor->childCount(TID_GROUP), 3);
    {
        auto s = scope();
        for (int i = 3; i < 64; ++i)
            lights.addInput(*led, *inputs[static_cast<std::size_t>(i)]->item());
        lights.addInput(*led, *inputs[5]->item()); // already an input: nothing happens
        EXPECT_THROW(lights.addInput(*led, *inputs[64]->item()), NoFreeAlarmSlotsException);
    }
    ASSERT_EQ(sensor->childCount(TID_GROUP), 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(sensor->childAt(TID_GROUP, i)->getValueT<std::uint8_t>(VID_LOGIC, 9), i == 63 ? 0 : 2);
    {
        auto s = scope();
        lights.removeInput(*led, *inputs[0]->item());
    }
    EXPECT_EQ(sensor->childCount(TID_GROUP), 63);
    EXPECT_EQ(led->getReference(1), inputs[1]->item());
}

// Renumbering an LED's inputs gives every condition its limit of 0: a limit that was another value is
// set back, a missing one is written, and a limit of 0 already there is left as it is.
TEST_F(ShiftLights, RenumberingSetsEveryLedConditionsLimitToZero)
{
    SetupChannel& oil = d.output("Oil");
    SetupChannel& water = d.output("Water");
    SetupItemPtr led;
    {
        auto s = scope();
        led = lights.alarmLed(1);
        ASSERT_TRUE(led);
        lights.addInput(*led, *oil.item());
        lights.addInput(*led, *water.item());
    }
    SetupItemPtr sensor = led->getReference(65);
    ASSERT_TRUE(sensor);
    ASSERT_EQ(sensor->childCount(TID_GROUP), 2);
    {
        auto s = scope();
        sensor->childAt(TID_GROUP, 0)->insertValueT<double>(VID_DOUBLE, 5.0);
        sensor->childAt(TID_GROUP, 1)->deleteValue(VID_DOUBLE);
        lights.renumberInputs(*led);
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        bool found = false;
        EXPECT_EQ(sensor->childAt(TID_GROUP, i)->getValueT<double>(VID_DOUBLE, 9.0, &found), 0.0);
        EXPECT_TRUE(found);
    }
}

TEST_F(ShiftLights, OldLedBindingBecomesTheFirstInput)
{
    SetupChannel& oldAlarm = d.add(8, "Oil alarm");
    {
        auto s = scope();
        lights.shiftLightGauge()->setReference(9, oldAlarm.item().get());
    }
    SetupItemPtr led;
    {
        auto s = scope();
        lights.initAlarmLed(0);
        led = lights.rememberedAlarmLed(0);
    }
    ASSERT_TRUE(led);
    EXPECT_EQ(text(led->name()), "Alarm LED Left");
    EXPECT_EQ(lights.shiftLightGauge()->getReference(9), led);
    EXPECT_EQ(led->getReference(1), oldAlarm.item());
    EXPECT_TRUE(lights.isInputOf(*led, *oldAlarm.item()));

    // a LED channel without inputs is dropped again
    {
        auto s = scope();
        lights.initAlarmLed(1);
    }
    EXPECT_FALSE(lights.rememberedAlarmLed(1));
    EXPECT_FALSE(d.named(TID_OUTPUT, "Alarm LED Right"));
}

TEST(ShiftLightsElsewhere, NothingOnADisplayWithoutShiftLights)
{
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(5);
    ShiftLightSetup lights(*setup);
    SetupUndoScope s(*setup, vork::String("edit"));
    EXPECT_FALSE(lights.shiftLightGauge());
    EXPECT_FALSE(lights.setShiftLight(0, 1, setup->setupItem().get()));
    EXPECT_FALSE(lights.alarmLed(0));
    lights.setShiftLightSource(setup->setupItem().get());
    EXPECT_FALSE(lights.pickedShiftLightSource());
    EXPECT_FALSE(setup->pageItem(0)->findShallowUtf8(TID_GAUGE, VID_NAME, "MONOCHROMELED"));
}

} // namespace

namespace {

// The document's own shift light setup follows the LED channels and the batches of edits.
TEST(ShiftLightsFollow, ABatchRenumbersTheLedAndAnLedChangeIsAnnounced)
{
    ChannelDocument d;
    ShiftLightSetup& lights = d.setup().shiftLightSetup();
    SetupChannel& oil = d.output("Oil");
    SetupChannel& water = d.output("Water");
    SetupItemPtr led;
    {
        SetupUndoScope s(d.setup(), vork::String("edit"));
        led = lights.alarmLed(0);
        ASSERT_TRUE(led);
        led->setReference(3, oil.item().get());
        led->setReference(7, water.item().get());
    }
    // the end of the batch renumbered the inputs
    EXPECT_EQ(led->getReference(1), oil.item());
    EXPECT_EQ(led->getReference(2), water.item());
    EXPECT_FALSE(led->getReference(3));
    EXPECT_EQ(lights.rememberedAlarmLed(0), led);

    int announced = 0;
    lights.changed.connect(static_cast<const vork::GuardedObject*>(nullptr), [&] { ++announced; });
    {
        SetupUndoScope s(d.setup(), vork::String("elsewhere"));
        oil.item()->insertUtf16(VID_COMMENT, vork::String("sump"));
    }
    EXPECT_EQ(announced, 0);
    {
        SetupUndoScope s(d.setup(), vork::String("led"));
        led->insertUtf16(VID_COMMENT, vork::String("left"));
        EXPECT_EQ(announced, 0); // not before the batch ends
    }
    EXPECT_EQ(announced, 1);
    // undoing replays the recorded state: nothing is repaired meanwhile
    const int steps = d.history().commandCount();
    d.history().undo();
    EXPECT_EQ(d.history().commandCount(), steps);
}

// Both alarm LEDs, left and right, have their inputs numbered again when a batch ends.
TEST(ShiftLightsFollow, EachSidesLedIsRenumberedAtTheEndOfABatch)
{
    ChannelDocument d;
    ShiftLightSetup& lights = d.setup().shiftLightSetup();
    SetupChannel& oil = d.output("Oil");
    SetupChannel& water = d.output("Water");
    for (int side : { 0, 1 }) {
        SCOPED_TRACE(side);
        SetupItemPtr led;
        {
            SetupUndoScope s(d.setup(), vork::String("edit"));
            led = lights.alarmLed(side);
            ASSERT_TRUE(led);
            led->setReference(4, oil.item().get());
            led->setReference(9, water.item().get());
        }
        EXPECT_EQ(led->getReference(1), oil.item());
        EXPECT_EQ(led->getReference(2), water.item());
        EXPECT_FALSE(led->getReference(4));
        EXPECT_FALSE(led->getReference(9));
        EXPECT_EQ(lights.rememberedAlarmLed(side), led);
    }
    EXPECT_NE(lights.rememberedAlarmLed(0), lights.rememberedAlarmLed(1));
}

} // namespace
