// Outputs of the display's own state: the display figures, analogue and digital inputs, the
// simulated speeds, the CAN status texts, the picture chooser and the text-message output.
#include "firmware_fixture.h"
#include "output_rig.h"

#include "displaysim/data_mgr.h"
#include "displaysim/message_history.h"
#include "displaysim/plugin.h"
#include "displaysim/singletons.h"
#include "displaysim/status_outputs.h"
#include "displaysim/store.h"
#include "displaysim/system_clock.h"

#include "setupvocab/vocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace displaysim;
using dstest::Rig;

// Boots without a setup image, so no output comes from a setup. The tests make each output by hand
// in a Rig, load its values and look at what its reader received.
class StatusOutputTest : public dstest::FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        boot();
        run(20); // the clock has taken an analogue reading
        ASSERT_NE(fw().dataMgr, nullptr);
    }
    DataMgr& data() { return *fw().dataMgr; }
};

TEST_F(StatusOutputTest, DisplayFiguresAreTheUsageHoursAndTheResetCountReadOnce)
{
    // 150 minutes are 2.5 hours, and the 600 written later are 10: the usage is read again at the
    // later update. The reset count keeps its first reading, so it stays 7 after 9 is stored.
    framWriteU32(FramUsageMinutes, 150);
    framWriteU32(FramResetCount, 7);
    Rig<DisplayInfoOutput> hours, resets, other;
    hours.u16(VID_DISPLAY_INFO_TYPE, 2);
    resets.u16(VID_DISPLAY_INFO_TYPE, 1);
    other.u16(VID_DISPLAY_INFO_TYPE, 3);
    EXPECT_FALSE(hours.out->loadValue(VID_IDNUM, "\x01\x00")) << "only the figure is a value of its own";
    for (auto* r : { &hours, &resets, &other })
        r->start();
    ASSERT_TRUE(hours.update());
    EXPECT_DOUBLE_EQ(hours.reader.last(), 2.5);
    ASSERT_TRUE(resets.update());
    EXPECT_EQ(resets.reader.last(), 7);
    EXPECT_FALSE(other.update()) << "no such figure";
    EXPECT_TRUE(other.reader.values.empty());

    framWriteU32(FramUsageMinutes, 600);
    framWriteU32(FramResetCount, 9);
    hours.update();
    resets.update();
    EXPECT_DOUBLE_EQ(hours.reader.last(), 10);
    EXPECT_EQ(resets.reader.last(), 7) << "the reset count is read once";
}

TEST_F(StatusOutputTest, TheScreenFigureIsTheShownScreen)
{
    Rig<DisplayInfoOutput> screen;
    screen.u16(VID_DISPLAY_INFO_TYPE, 0);
    ASSERT_TRUE(screen.start());
    ASSERT_TRUE(screen.update());
    ASSERT_NE(fw().screenMgr, nullptr);
    EXPECT_EQ(screen.reader.last(), fw().screenMgr->currentScreen());
}

TEST_F(StatusOutputTest, AnalogueChannelsAndDigitalInputBits)
{
    // Channel i holds 100 + 11 * i, so input 3 gives 133 and input 8 gives 188, and a mix-up of
    // channels would show.
    for (std::size_t i = 0; i < 9; ++i)
        data().analogue.values[i] = static_cast<std::uint16_t>(100 + 11 * i);
    data().analogue.time = 4321;
    // Inputs 1001 and 1004 read bits 21 and 24 of word 4. Inputs 1000 and 1003 read bits that are
    // clear.
    data().digital.words[4] = (1u << 21) | (1u << 24);
    data().digital.words[3] = 0xFFFFFFFFu; // another word: never read
    struct Row
    {
        std::int16_t input;
        bool inverted;
        double value; // -1: nothing published
    };
    // The rows stand on both sides of each range: analogue inputs run from 0 to 8, digital ones
    // from 1000 to 1004, and a number outside publishes nothing. Inversion turns the set 1001 into
    // 0 and the clear 1003 into 1.
    const Row rows[] = {
        { 0, false, 100 },
        { 3, false, 133 },
        { 8, false, 188 },
        { 9, false, -1 },
        { -1, false, -1 },
        { 1000, false, 0 },
        { 1001, false, 1 },
        { 1004, false, 1 },
        { 1001, true, 0 },
        { 1003, true, 1 },
        { 999, false, -1 },
        { 1005, false, -1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "input " << row.input << (row.inverted ? " inverted" : ""));
        data().inputsInverted = row.inverted ? 1 : 0;
        Rig<A2DOutput> in;
        in.i16(VID_IDNUM, row.input);
        // Loading accepts each number of the table, also -1 and 999. One without an input shows
        // itself later, when update() returns false.
        ASSERT_TRUE(in.loaded.back());
        in.start();
        if (row.value < 0) {
            EXPECT_FALSE(in.update());
            EXPECT_TRUE(in.reader.values.empty());
            continue;
        }
        ASSERT_TRUE(in.update());
        EXPECT_EQ(in.reader.last(), row.value);
        ASSERT_FALSE(in.reader.valueTimes.empty());
        EXPECT_EQ(in.reader.valueTimes.back(), 4321u) << "stamped with the reading's time";
    }
}

TEST_F(StatusOutputTest, SpeedsAreTheSimulatedRealsWithTheirTimes)
{
    simulatedInputs().reals[0] = 42.5;
    simulatedInputs().realStamps[0] = 100;
    simulatedInputs().reals[1] = 88.25;
    simulatedInputs().realStamps[1] = 200;
    // A third real that no row expects: source 2 gives real 0 with its stamp 100, as source 0
    // does, and not this 7.
    simulatedInputs().reals[2] = 7;
    struct Row
    {
        std::uint16_t source;
        double value;
        std::uint32_t stamp;
    };
    for (const Row& row : { Row { 0, 42.5, 100 }, Row { 1, 88.25, 200 }, Row { 2, 42.5, 100 } }) {
        SCOPED_TRACE(row.source);
        Rig<SpeedOutput> speed;
        speed.u16(VID_IDNUM, row.source);
        speed.start();
        ASSERT_TRUE(speed.update());
        EXPECT_EQ(speed.reader.last(), row.value);
        EXPECT_EQ(speed.reader.valueTimes.back(), row.stamp);
    }
}

TEST_F(StatusOutputTest, CanStatusTextsNameTheirBus)
{
    struct Row
    {
        std::uint16_t source;
        const char* prefix; // null: no text
    };
    for (const Row& row : { Row { 0, "CAN 1 " }, Row { 1, "CAN 2 " }, Row { 2, nullptr }, Row { 4, nullptr } }) {
        SCOPED_TRACE(row.source);
        Rig<FlagOutput> flag;
        flag.u16(VID_STATUS_FLAGS, row.source);
        ASSERT_TRUE(flag.start());
        flag.update();
        if (!row.prefix) {
            EXPECT_TRUE(flag.reader.texts.empty());
            continue;
        }
        ASSERT_EQ(flag.reader.texts.size(), 1u);
        // rfind() limited to position 0 matches the prefix only at the very start. The rest of the
        // text is left open, and a mismatch prints it.
        EXPECT_EQ(flag.reader.texts[0].rfind(row.prefix, 0), 0u) << flag.reader.texts[0];
    }
}

// The picture chooser: choice 0 is the default picture; a value equal to a choice's value shows
// that choice's picture, which may flash (on and off times) or go back to the default after its
// duration.
class PictureChoiceTest : public StatusOutputTest
{
protected:
    Rig<BMSelectOutput> chooser;
    // The reader gets pointers, so a picture is told by its address; the bytes in it are not
    // looked at.
    const std::uint8_t pictures[3][4] = { { 0 }, { 1 }, { 2 } };

    // Choice 1 has the value 5 and flashes 300 ms on and 200 ms off; choice 2 has the value 9 and
    // lasts 2 s. Times are in seconds, and the n-th entry under a tag belongs to the n-th choice.
    void load(double delay = 0)
    {
        chooser.u16(VID_COUNT, 3);
        for (double v : { 0.0, 5.0, 9.0 })
            chooser.f64(VID_DOUBLE, v);
        EXPECT_FALSE(chooser.out->loadValue(VID_DOUBLE, "\0\0\0\0\0\0\0\0")) << "a fourth value";
        for (double s : { 0.0, 0.0, 2.0 })
            chooser.f64(VID_DURATION, s);
        for (double s : { 0.0, 0.3, 0.0 })
            chooser.f64(VID_ON_TIME, s);
        for (double s : { 0.0, 0.2, 0.0 })
            chooser.f64(VID_OFF_TIME, s);
        for (const std::uint16_t list : { VID_DURATION, VID_ON_TIME, VID_OFF_TIME })
            EXPECT_FALSE(chooser.out->loadValue(list, "\0\0\0\0\0\0\0\0")) << "a fourth time of " << list;
        chooser.i32(VID_SELF_TEST_ICON_INDEX, 2);
        chooser.f64(VID_SELF_TEST_DELAY, delay);
        // The default picture has a role of its own, so choice n above 0 has the role
        // kFirstBitmapRole + n - 1.
        chooser.out->onInputBytes(pictures[0], 0, BMSelectOutput::kDefaultRole);
        chooser.out->onInputBytes(pictures[1], 0, BMSelectOutput::kFirstBitmapRole);
        chooser.out->onInputBytes(pictures[2], 0, BMSelectOutput::kFirstBitmapRole + 1);
        chooser.input(1);
    }
    /// The choice shown last (-1: none).
    int shown() const
    {
        if (chooser.reader.pointers.empty())
            return -1;
        // -2 tells a pointer that is none of the three pictures from no picture at all. An update
        // that draws nothing leaves the last answer standing.
        for (int i = 0; i < 3; ++i)
            if (chooser.reader.pointers.back() == pictures[i])
                return i;
        return -2;
    }
    void updateAt(std::uint32_t ms)
    {
        Rig<BMSelectOutput>::at(ms);
        chooser.update();
    }
};

TEST_F(PictureChoiceTest, ValuesChooseThePictureThatFlashesOrTimesOut)
{
    load();
    // start() already hands the first picture to the reader, so the reader must be told before it
    // that the data is no text.
    chooser.reader.dataIsText = false;
    Rig<BMSelectOutput>::at(1000);
    ASSERT_TRUE(chooser.start());
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(chooser.out->selfTest()) << "no self-test delay";

    chooser.value(4.6, 10); // rounds to 5
    updateAt(1000);
    EXPECT_EQ(chooser.out->currentIndex(), 1);
    EXPECT_EQ(shown(), 1);
    // Choice 1 appeared at 1000: on up to and including 1300, off from 1301, on again at 1500
    // after 300 + 200 ms.
    updateAt(1300);
    EXPECT_EQ(shown(), 1) << "within the on time";
    updateAt(1301);
    EXPECT_EQ(shown(), 0) << "the off time";
    updateAt(1500);
    EXPECT_EQ(shown(), 1) << "on again";
    // shown() can't tell a picture drawn again from one left alone, so the number of draws is
    // compared.
    const std::size_t draws = chooser.reader.pointers.size();
    updateAt(1600);
    EXPECT_EQ(chooser.reader.pointers.size(), draws) << "nothing changed: nothing drawn";

    chooser.value(9, 20);
    updateAt(2000);
    EXPECT_EQ(shown(), 2);
    updateAt(4000);
    EXPECT_EQ(shown(), 2) << "its 2 s are not over";
    // Shown at 2000 for 2 s, the picture still stands at 4000 and is gone at 4001. It doesn't come
    // back at 9000 either, since no new value has arrived.
    updateAt(4001);
    EXPECT_EQ(shown(), 0) << "back to the default after its duration";
    updateAt(9000);
    EXPECT_EQ(shown(), 0);

    chooser.value(7, 30);
    updateAt(9100);
    EXPECT_EQ(chooser.out->currentIndex(), 0) << "a value of no choice";
    EXPECT_EQ(shown(), 0);
    chooser.value(0, 40);
    updateAt(9200);
    EXPECT_EQ(chooser.out->currentIndex(), 0);
    chooser.value(5, 50);
    updateAt(9300);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(chooser.reader.dataTimes.back(), 50u) << "stamped with the value's time";
}

// Only values of the main input after the start choose: one before the start or of another role
// changes nothing, and the same value later still chooses.
TEST_F(PictureChoiceTest, OnlyMainInputValuesAfterTheStartChoose)
{
    load();
    chooser.reader.dataIsText = false;
    Rig<BMSelectOutput>::at(1000);
    // The arguments are value, time and role. This 5 would pick choice 1 if values before the
    // start counted, and the 9 with role 2 would pick choice 2 if its role did.
    chooser.out->onInputValue(5, 5, 1);
    ASSERT_TRUE(chooser.start());
    updateAt(1000);
    EXPECT_EQ(shown(), 0) << "a value before the start";
    chooser.out->onInputValue(9, 10, 2);
    updateAt(1100);
    EXPECT_EQ(chooser.out->currentIndex(), 0) << "a value of another role";
    EXPECT_EQ(shown(), 0);
    chooser.value(5, 20);
    updateAt(1200);
    EXPECT_EQ(shown(), 1);
}

// A flashing choice is on for its whole on time, its last millisecond included, however seldom it
// is updated (on 300 ms, off 200 ms).
TEST_F(PictureChoiceTest, AFlashingChoiceIsOnAtTheLastMillisecondOfItsOnTime)
{
    load();
    chooser.reader.dataIsText = false;
    Rig<BMSelectOutput>::at(1000);
    ASSERT_TRUE(chooser.start());
    chooser.value(5, 10);
    updateAt(1000);
    ASSERT_EQ(shown(), 1);
    // No update falls between 1000 and this one. The phase counts from 1000 in periods of 500 ms:
    // 450 is in the off time; at 1800, 800 - 500 leaves 300, still on; 1801 leaves 301, off.
    updateAt(1450);
    EXPECT_EQ(shown(), 0);
    updateAt(1800);
    EXPECT_EQ(shown(), 1) << "300 ms into the next period";
    updateAt(1801);
    EXPECT_EQ(shown(), 0);
}

TEST_F(PictureChoiceTest, TheSelfTestPictureShowsUntilItsDelayEnds)
{
    load(1.5);
    chooser.reader.dataIsText = false;
    // The delay runs from clock time 0, not from the start at 500: it is over after 1500, where
    // counting from the start would give 2000.
    Rig<BMSelectOutput>::at(500);
    ASSERT_TRUE(chooser.start());
    EXPECT_TRUE(chooser.out->selfTest());
    EXPECT_EQ(shown(), 2);
    updateAt(1500);
    EXPECT_EQ(shown(), 2) << "the delay is not over";
    updateAt(1501);
    EXPECT_FALSE(chooser.out->selfTest());
    EXPECT_EQ(shown(), 0) << "the initial choice follows";
}

TEST_F(PictureChoiceTest, AValueDuringTheSelfTestIsShownAfterIt)
{
    load(1.5);
    chooser.reader.dataIsText = false;
    Rig<BMSelectOutput>::at(500);
    ASSERT_TRUE(chooser.start());
    chooser.value(9, 10);
    updateAt(1000);
    EXPECT_EQ(shown(), 2);
    chooser.value(5, 20);
    updateAt(1200);
    EXPECT_EQ(shown(), 2) << "still the self-test picture";
    // The flash period doesn't run from 1200, when the value was taken: 400 ms later choice 1
    // would be in its off time and picture 0 would show.
    updateAt(1600);
    EXPECT_EQ(shown(), 1);
}

// Any of the choices, the first one too, may be the self-test icon; one outside them is none.
TEST_F(PictureChoiceTest, TheSelfTestIconIsAnyOfTheChoices)
{
    // The last column is the picture right after the start; for icons -1 and 3 it is the initial
    // choice 1. Icon 1 gives that same picture by its self-test, so selfTest() has to be checked
    // too.
    const struct
    {
        std::int32_t icon;
        bool selfTest;
        int shown;
    } rows[] = { { -1, false, 1 }, { 0, true, 0 }, { 1, true, 1 }, { 2, true, 2 }, { 3, false, 1 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.icon);
        Rig<BMSelectOutput> rig;
        rig.u16(VID_COUNT, 3);
        rig.i32(VID_SELF_TEST_ICON_INDEX, row.icon);
        rig.f64(VID_SELF_TEST_DELAY, 5.0);
        // The initial value is the number of a choice, not a value to look up: this rig has no
        // list of values loaded.
        rig.f64(VID_INITIAL_VALUE_DOUBLE, 1);
        rig.out->onInputBytes(pictures[0], 0, BMSelectOutput::kDefaultRole);
        rig.out->onInputBytes(pictures[1], 0, BMSelectOutput::kFirstBitmapRole);
        rig.out->onInputBytes(pictures[2], 0, BMSelectOutput::kFirstBitmapRole + 1);
        rig.reader.dataIsText = false;
        Rig<BMSelectOutput>::at(100);
        ASSERT_TRUE(rig.start());
        EXPECT_EQ(rig.out->selfTest(), row.selfTest);
        ASSERT_FALSE(rig.reader.pointers.empty());
        EXPECT_EQ(rig.reader.pointers.back(), pictures[row.shown]);
        // After the delay the initial choice.
        Rig<BMSelectOutput>::at(5101);
        rig.update();
        EXPECT_FALSE(rig.out->selfTest());
        EXPECT_EQ(rig.reader.pointers.back(), pictures[1]);
    }
}

TEST_F(PictureChoiceTest, ASelfTestIconOutsideTheChoicesIsNoSelfTest)
{
    chooser.u16(VID_COUNT, 2);
    // The count of 2 allows icons 0 and 1. A picture does arrive for choice 2 below, but the count
    // decides and not the pictures.
    chooser.i32(VID_SELF_TEST_ICON_INDEX, 2);
    chooser.f64(VID_SELF_TEST_DELAY, 5.0);
    chooser.f64(VID_INITIAL_VALUE_DOUBLE, 1);
    chooser.out->onInputBytes(pictures[0], 0, BMSelectOutput::kDefaultRole);
    chooser.out->onInputBytes(pictures[1], 0, BMSelectOutput::kFirstBitmapRole);
    chooser.out->onInputBytes(pictures[2], 0, BMSelectOutput::kFirstBitmapRole + 1);
    chooser.reader.dataIsText = false;
    Rig<BMSelectOutput>::at(100);
    ASSERT_TRUE(chooser.start());
    EXPECT_FALSE(chooser.out->selfTest());
    EXPECT_EQ(chooser.out->currentIndex(), 1) << "the initial choice";
    EXPECT_EQ(shown(), 1);
}

// A choice whose picture never arrived draws nothing: the picture shown before stays.
TEST_F(PictureChoiceTest, AChoiceWithoutItsPictureLeavesTheShownOne)
{
    chooser.u16(VID_COUNT, 3);
    for (double v : { 0.0, 5.0, 9.0 })
        chooser.f64(VID_DOUBLE, v);
    chooser.out->onInputBytes(pictures[0], 0, BMSelectOutput::kDefaultRole);
    chooser.out->onInputBytes(pictures[1], 0, BMSelectOutput::kFirstBitmapRole);
    chooser.input(1);
    chooser.reader.dataIsText = false;
    Rig<BMSelectOutput>::at(100);
    ASSERT_TRUE(chooser.start());
    chooser.value(5, 10);
    updateAt(200);
    ASSERT_EQ(shown(), 1);
    const std::size_t draws = chooser.reader.pointers.size();
    chooser.value(9, 20);
    updateAt(300);
    // The index moves on to choice 2 although picture 1 stays, so currentIndex() tells the choice
    // and not what is on show.
    EXPECT_EQ(chooser.out->currentIndex(), 2);
    EXPECT_EQ(chooser.reader.pointers.size(), draws) << "nothing drawn";
    EXPECT_EQ(shown(), 1);
}

TEST_F(PictureChoiceTest, AnInitialChoiceBeyondTheLastIsTheLast)
{
    load();
    chooser.f64(VID_INITIAL_VALUE_DOUBLE, 12);
    chooser.reader.dataIsText = false;
    ASSERT_TRUE(chooser.start());
    EXPECT_EQ(chooser.out->currentIndex(), 2);
    EXPECT_EQ(shown(), 2);
}

class TextMessageOutputTest : public dstest::FirmwareTest
{
protected:
    // Writes a message history into the store: a 32-bit count, then for each message a byte of 1,
    // a length byte and the characters without a terminator. A text may have 255 characters at
    // most, or its length would not fit the byte.
    void storeMessages(int n)
    {
        std::uint32_t at = framLayout().historyStart;
        framWriteU32(at, static_cast<std::uint32_t>(n));
        at += 4;
        for (int i = 0; i < n; ++i) {
            const std::string text = "Message " + std::to_string(i);
            framWriteByte(at++, 1);
            framWriteByte(at++, static_cast<std::uint8_t>(text.size()));
            for (char c : text)
                framWriteByte(at++, static_cast<std::uint8_t>(c));
        }
        framSetValid(1);
    }
};

TEST_F(TextMessageOutputTest, AsAFlagItIsSetForFiveSecondsAfterMessagesArrive)
{
    for (int n : { 0, 2 }) {
        SCOPED_TRACE(n);
        boot();
        // The history is written between two boots, so that the second one finds it in the store.
        // The round with n = 0 shows that an empty history doesn't set the flag.
        storeMessages(n);
        boot();
        Rig<TxtMsgOutput> out;
        out.u8(VID_BOOL, 1);
        ASSERT_TRUE(out.start());
        // The five seconds run from this first update at 10000, so the flag still stands at 14999
        // and is gone at 15000.
        Rig<TxtMsgOutput>::at(10000);
        ASSERT_TRUE(out.update());
        EXPECT_EQ(out.reader.last(), n ? 1 : 0);
        EXPECT_EQ(out.out->flag(), n != 0);
        Rig<TxtMsgOutput>::at(14999);
        out.update();
        EXPECT_EQ(out.reader.last(), n ? 1 : 0);
        Rig<TxtMsgOutput>::at(15000);
        out.update();
        EXPECT_EQ(out.reader.last(), 0) << "five seconds on";
        EXPECT_FALSE(out.out->flag());
        EXPECT_TRUE(out.reader.texts.empty());
        TearDown();
        SetUp();
    }
}

TEST_F(TextMessageOutputTest, AsTheListItsReadersGetTheEventsAsValues)
{
    boot();
    storeMessages(1);
    boot();
    Rig<TxtMsgOutput> out;
    // With 0 the output hands its reader the list as data, stamped with the time of the update,
    // and no flag as a value.
    out.u8(VID_BOOL, 0);
    ASSERT_TRUE(out.start());
    Rig<TxtMsgOutput>::at(2000);
    out.update();
    EXPECT_TRUE(out.reader.values.empty()) << "no flag";
    ASSERT_EQ(out.reader.texts.size(), 1u);
    EXPECT_EQ(out.reader.dataTimes.back(), 2000u);
    MessageHistory& history = *fw().clock->messageHistory();
    // 13 gives 1, 14 gives -1 and 16 gives -10, each paired with its code. 3 gives nothing, so
    // five codes sent make four pairs.
    for (std::int16_t code : { 13, 3, 14, 16 })
        out.out->onEvent(code);
    EXPECT_FALSE(history.clearRequested()) << "only the clear event clears";
    // 15 goes last, since it sets the request that the check above wants unset. Its value is -10
    // too, so the code alone tells it from 16.
    out.out->onEvent(15);
    EXPECT_TRUE(history.clearRequested());
    const std::vector<std::pair<double, std::int16_t>> expected = { { 1, 13 }, { -1, 14 }, { -10, 16 }, { -10, 15 } };
    EXPECT_EQ(out.reader.values, expected);
}

} // namespace
