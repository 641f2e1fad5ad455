// Indicator LEDs (levels, brightness, blink) and the backlight.
#include "firmware_fixture.h"

#include "displaysim/leds.h"
#include "displaysim/store.h"

namespace {

using namespace displaysim;
using dstest::FirmwareTest;

class LedTest : public FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        // Runs after the base SetUp, so that the store is started before a test creates a bank or
        // a backlight.
        persistentMemoryStartup();
    }
};

TEST_F(LedTest, LevelsFollowBrightnessAndEachLedsMaximum)
{
    // Creating the bank already reports one colour for each of its nine LEDs to the host.
    LedBank leds;
    ASSERT_EQ(host.ledColours.size(), 9u);
    EXPECT_EQ(host.ledColours[0], 0x00FF00u);
    EXPECT_EQ(host.ledColours[4], 0x0000FFu);
    leds.setBrightness(100);
    leds.setLed(0, true);
    leds.setLed(8, true);
    leds.apply();
    // The bank works with a number that is counted down from 255 to give the level. For LED 0 it
    // is 176 at brightness 100, so the host gets 79 / 255.
    EXPECT_DOUBLE_EQ(host.ledLevels[0], (255 - 176) / 255.0);
    EXPECT_DOUBLE_EQ(host.ledLevels[8], (255 - 160) / 255.0);
    EXPECT_EQ(host.ledLevels[1], 0.0);
    leds.setBrightness(50);
    leds.apply();
    // The number is brightness * 173 / 100 + 3 in whole numbers: 100 gives 176 as above, and 50
    // gives 86 + 3 = 89.
    EXPECT_DOUBLE_EQ(host.ledLevels[0], (255 - (50 * 173 / 100 + 3)) / 255.0);
    // Brightness 0 is a case of its own: the formula would give 3 and thus a level of 252 / 255,
    // but the LEDs that are on must be dark.
    leds.setBrightness(0);
    leds.apply();
    for (double level : host.ledLevels)
        EXPECT_EQ(level, 0.0);
    // Values above the range are cut to 100.
    leds.setBrightness(250);
    EXPECT_EQ(leds.brightness(), 100);
}

TEST_F(LedTest, AtFullBrightnessEachLedDrivesItsOwnMaximum)
{
    struct Row
    {
        int led;
        std::uint32_t colour;
        int maximum;
    };
    const Row rows[] = {
        { 0, 0x00FF00, 176 },
        { 1, 0x00FF00, 176 },
        { 2, 0xFFFF00, 254 },
        { 3, 0xFFFF00, 254 },
        { 4, 0x0000FF, 240 },
        { 5, 0x0000FF, 240 },
        { 6, 0x0000FF, 240 },
        { 7, 0xFFFF00, 254 },
        { 8, 0xFF0000, 160 },
    };
    LedBank leds;
    leds.setBrightness(100);
    // All nine are switched on before the single apply, so an LED that used a neighbour's maximum
    // would show in its level.
    for (const Row& row : rows)
        leds.setLed(row.led, true);
    leds.apply();
    ASSERT_EQ(host.ledLevels.size(), 9u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.led);
        EXPECT_EQ(host.ledColours[row.led], row.colour);
        EXPECT_DOUBLE_EQ(host.ledLevels[row.led], (255 - row.maximum) / 255.0);
    }
}

TEST_F(LedTest, NothingIsSentWhenNothingChanged)
{
    LedBank leds;
    // Counted after the bank is created, so calls made while creating it do not matter.
    const std::size_t calls = host.ledLevelCalls.size();
    leds.apply();
    EXPECT_EQ(host.ledLevelCalls.size(), calls);
    leds.shiftLightsOn();
    leds.apply();
    // A change in the seven shift lights sends the levels of all nine LEDs.
    EXPECT_EQ(host.ledLevelCalls.size(), calls + 9);
}

TEST_F(LedTest, TheShiftLightsAreTheFirstSevenLeds)
{
    // LEDs 7 and 8 are tried both on and off, since switching them along with the others would go
    // unnoticed if they already had the same state.
    for (bool others : { false, true }) {
        SCOPED_TRACE(others ? "LEDs 7 and 8 on" : "LEDs 7 and 8 off");
        LedBank leds;
        leds.setLed(7, others);
        leds.setLed(8, others);
        leds.shiftLightsOn();
        for (int i = 0; i < 7; ++i)
            EXPECT_TRUE(leds.isOn(i)) << i;
        EXPECT_EQ(leds.isOn(7), others);
        EXPECT_EQ(leds.isOn(8), others);
        leds.shiftLightsOff();
        for (int i = 0; i < 7; ++i)
            EXPECT_FALSE(leds.isOn(i)) << i;
        EXPECT_EQ(leds.isOn(7), others);
        EXPECT_EQ(leds.isOn(8), others);
    }
}

TEST_F(LedTest, ABlinkOfKindTwoFlashesLedEightThreeTimes)
{
    LedBank leds;
    leds.setBrightness(100);
    // LED 7 is lit before the blink so that its state has to be saved: kind 2 keeps it dark for
    // 900 ms and must then bring it back.
    leds.setLed(7, true);
    leds.apply();
    leds.startBlink(2, 1000);
    int flashes = 0;
    bool was = false;
    // Steps of 5 ms run past the end of the blink at 1900, so the last passes see the restored
    // states.
    for (std::uint32_t t = 1000; t < 1950; t += 5) {
        leds.updateBlink(t);
        if (t < 1900) {
            EXPECT_FALSE(leds.isOn(7)) << t;
        }
        const bool on = leds.isOn(8);
        // Counts changes from off to on. LED 8 is lit from 0, 300 and 600 ms after the start,
        // which makes three.
        flashes += on && !was;
        was = on;
    }
    EXPECT_EQ(flashes, 3);
    EXPECT_FALSE(leds.blinking());
    EXPECT_TRUE(leds.isOn(7)) << "back to its saved state";
    EXPECT_FALSE(leds.isOn(8));
}

TEST_F(LedTest, SwitchingLedEightOnDuringABlinkShowsAfterIt)
{
    LedBank leds;
    leds.startBlink(0, 0);
    // 160 ms is in the second phase, which is dark, so an LED that took the new state at once
    // would be seen.
    leds.updateBlink(160);
    leds.setLed(8, true);
    EXPECT_FALSE(leds.isOn(8));
    // 950 ms is past the end at 900, and the state restored is the one set during the blink, not
    // the one from before it.
    leds.updateBlink(950);
    EXPECT_TRUE(leds.isOn(8));
}

TEST_F(LedTest, AfterABlinkBothBlinkLedsAreBackAsTheyWere)
{
    for (int kind : { 0, 1, 2 })
        for (bool seven : { false, true })
            for (bool eight : { false, true }) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", 7 " << seven << ", 8 " << eight);
                LedBank leds;
                leds.setBrightness(100);
                leds.setLed(7, seven);
                leds.setLed(8, eight);
                leds.apply();
                leds.startBlink(kind, 1000);
                // The limit of 4000 ends the loop even if the blink did not, so that such an error
                // fails at the next line instead of hanging the test.
                for (std::uint32_t t = 1000; t < 4000 && leds.blinking(); t += 50)
                    leds.updateBlink(t);
                ASSERT_FALSE(leds.blinking());
                EXPECT_EQ(leds.isOn(7), seven);
                EXPECT_EQ(leds.isOn(8), eight);
            }
}

// A blink lasts 900 ms in phases of 150 ms, lit in the even ones: kind 0 blinks LEDs 7 and 8, kind 1
// LED 7, kind 2 LED 8, another kind neither.
TEST_F(LedTest, EachBlinkKindLightsItsLedsInTheEvenPhases)
{
    const struct
    {
        int kind;
        bool seven, eight;
    } kinds[] = { { 0, true, true }, { 1, true, false }, { 2, false, true }, { 3, false, false } };
    const struct
    {
        std::uint32_t elapsed;
        // The times stand on both sides of the phase changes: 449 / 150 is 2, even and lit, while
        // 450 / 150 is 3 and dark. 899 is the last millisecond of the blink.
        bool lit;
    } times[] = { { 0, true }, { 149, true }, { 150, false }, { 299, false }, { 300, true }, { 449, true },
        { 450, false }, { 600, true }, { 750, false }, { 899, false } };
    for (const auto& k : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind);
        LedBank leds;
        leds.setBrightness(100);
        leds.startBlink(k.kind, 5000);
        for (const auto& t : times) {
            SCOPED_TRACE(t.elapsed);
            leds.updateBlink(5000 + t.elapsed);
            ASSERT_TRUE(leds.blinking());
            EXPECT_EQ(leds.isOn(7), k.seven && t.lit);
            EXPECT_EQ(leds.isOn(8), k.eight && t.lit);
        }
        // Exactly 900 ms after the start the blink is over, and both LEDs return to off, as they
        // were before it.
        leds.updateBlink(5900);
        EXPECT_FALSE(leds.blinking());
        EXPECT_FALSE(leds.isOn(7));
        EXPECT_FALSE(leds.isOn(8));
    }
}

// Numbers outside the bank change no LED, during a blink neither.
TEST_F(LedTest, LedNumbersOutsideTheBankAreIgnored)
{
    LedBank leds;
    leds.setBrightness(100);
    leds.startBlink(0, 0);
    // 9 and -1 are the nearest numbers outside 0 to 8. They are set during a blink, when states
    // are saved for later, so the check waits until the blink has ended.
    leds.setLed(9, true);
    leds.setLed(-1, true);
    leds.updateBlink(1000);
    ASSERT_FALSE(leds.blinking());
    for (int i = 0; i < LedBank::kLeds; ++i)
        EXPECT_FALSE(leds.isOn(i)) << i;
}

TEST_F(LedTest, TheBacklightKeepsItsLevelInTheStore)
{
    {
        // The inner block destroys this backlight before the second one is created from the store.
        Backlight backlight;
        EXPECT_EQ(host.brightness.back(), 100.0) << "an invalid store gives 100";
        backlight.setBrightness(55.7);
        // The store keeps a whole number with the fraction cut off, while the host gets 55.7 as
        // given.
        EXPECT_EQ(framReadU32(FramBacklight), 55u);
        EXPECT_EQ(host.brightness.back(), 55.7);
        backlight.setBrightness(-3);
        // A negative level is stored as 0.
        EXPECT_EQ(framReadU32(FramBacklight), 0u);
    }
    // Marks the store valid, so that the next backlight takes its level from it instead of
    // starting at 100. 150 is out of range on purpose.
    framSetValid(1);
    framWriteU32(FramBacklight, 150);
    Backlight again;
    EXPECT_EQ(host.brightness.back(), 150.0) << "the stored value as it stands";
    EXPECT_EQ(framReadU32(FramBacklight), 100u) << "written back clamped";
}

} // namespace
