// Com types by the general rule: scaling shapes, rounding, texts in every form, parsing, steps,
// limits, resolution, the stored form, options and channels.
#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "ecu_fixtures.h"
#include "memory_calibration.h"
#include "trelliq/ecu/qin.h"
#include "vork/stream/archive.h"

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

// The items follow raw * gain / divisor + offset, and a divisor of 0 leaves the division out. Raw
// 10 with gain 3, divisor 2 and offset -1 gives 30 / 2 - 1 = 14.
std::unique_ptr<Option> scaled(std::uint32_t size, bool isSigned, Number gain, Number offset, Number divisor)
{
    auto item = located<Option>("x", 0x40, size, isSigned);
    item->setGain(gain);
    item->setOffset(offset);
    item->setDivisor(divisor);
    return item;
}

TEST(ComType, GeneralRuleToEngineering)
{
    // The operand types count before the fraction flag does. 10 over the double 4.0 is 2.5, kept
    // when fractional and otherwise rounded to 3, with halves going away from zero. 10 over the
    // integer 4 is 2 under either setting.
    struct Case
    {
        const char* name;
        std::uint32_t size;
        bool isSigned;
        Number gain, offset, divisor;
        bool fractional;
        Number raw;
        // The text holds the number's type and then its value: 1:2 is 2 in an unsigned byte,
        // 132:14 is 14 in a signed four-byte integer, and none is the empty number.
        std::string expected;
    } cases[] = {
        { "double divisor, fractional", 1, false, s32(1), s32(0), d(4.0), true, u8(10), show(d(2.5)) },
        { "double divisor, rounded", 1, false, s32(1), s32(0), d(4.0), false, u8(10), show(d(3)) },
        { "integer divisor", 1, false, s32(1), s32(0), s32(4), true, u8(10), "1:2" },
        { "integer divisor, not fractional", 1, false, s32(1), s32(0), s32(4), false, u8(10), "1:2" },
        { "identity keeps the raw type", 2, false, d(1.0), s32(0), s32(0), false,
            Number::fromUnsigned(1000, Number::U16), "2:1000" },
        { "integer product, floating sum", 1, false, u8(2), d(0.5), s32(0), true, u8(3), show(d(6.5)) },
        { "integer product, floating sum rounded", 1, false, u8(2), d(0.5), s32(0), false, u8(3),
            show(d(7)) },
        { "gain, offset and divisor keep the gain's type", 2, true, s32(3), s32(-1), s32(2), false, s32(10),
            "132:14" },
        { "negative half rounds away", 1, true, d(0.5), s32(0), s32(0), false, s32(-5), show(d(-3)) },
        { "raw given another type", 1, false, s32(1), s32(0), s32(0), false,
            Number::fromSigned(-1, Number::S64), "1:255" },
        { "empty raw", 1, false, s32(2), s32(0), s32(0), false, Number(), "none" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = scaled(c.size, c.isSigned, c.gain, c.offset, c.divisor);
        item->setShowFraction(c.fractional);
        // The raw number is brought to the item's own type first, so -1 arriving as S64 at an
        // unsigned one-byte item counts as 255.
        EXPECT_EQ(show(item->toEngineering(c.raw, {}, nullptr)), c.expected);
    }
}

TEST(ComType, GeneralRuleToRaw)
{
    // A value outside the raw type is held at the nearer end and does not wrap: 300.4 becomes 255
    // and -300 becomes -128. Inside the range it goes to the nearest whole number, so -3.2 is -3.
    // An empty number stays empty.
    struct Case
    {
        const char* name;
        bool isSigned;
        Number value;
        std::string raw;
    } cases[] = {
        { "unsigned below zero", false, d(-3.2), "1:0" },
        { "unsigned above the type", false, d(300.4), "1:255" },
        { "unsigned rounds", false, d(2.5), "1:3" },
        { "signed rounds", true, d(-3.2), "129:-3" },
        { "signed below the type", true, d(-300), "129:-128" },
        { "empty", false, Number(), "none" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = scaled(1, c.isSigned, s32(1), s32(0), s32(0));
        // Comes after the setters and before toRaw; an item whose scaling changes later is
        // prepared again, as in the assignment test.
        item->prepareCodec(nullptr);
        EXPECT_EQ(show(item->toRaw(c.value, {}, nullptr)), c.raw);
    }
    auto withGain = scaled(2, false, d(0.5), d(10), s32(0));
    withGain->prepareCodec(nullptr);
    // (15 - 10) / 0.5 = 10: the offset is taken off before the gain is undone.
    EXPECT_EQ(show(withGain->toRaw(d(15), {}, nullptr)), "2:10");
    auto withDivisor = scaled(2, false, s32(1), s32(2), s32(4));
    withDivisor->prepareCodec(nullptr);
    // (5 - 2) * 4 = 12. This settles where the offset belongs: were it added before the division,
    // the answer would be 18.
    EXPECT_EQ(show(withDivisor->toRaw(s32(5), {}, nullptr)), "2:12");
}

TEST(ComType, Reciprocal)
{
    // A reciprocal item's value is gain / (raw + offset), here 100 / (raw + 4). Raw 6 gives 10,
    // and raw -4 would divide by zero.
    auto item = scaled(1, true, d(100), s32(4), s32(0));
    item->setReciprocal(true);
    item->setShowFraction(true);
    item->prepareCodec(nullptr);
    EXPECT_EQ(show(item->toEngineering(Number::fromSigned(6, Number::S8), {}, nullptr)), show(d(10)));
    EXPECT_EQ(show(item->toEngineering(Number::fromSigned(-4, Number::S8), {}, nullptr)), "none");
    String text;
    // At the pole there is no value, so the number is empty and its text is Error, whatever number
    // of decimals was asked for.
    item->rawToText(text, Number::fromSigned(-4, Number::S8), {}, 2, nullptr);
    EXPECT_EQ(text, String("Error"));
    EXPECT_EQ(show(item->toRaw(d(10), {}, nullptr)), "129:6");
    // The way back is 100 / value - 4. It gives raw 6 for 10 and has no answer for 0, because no
    // raw value reaches 0.
    EXPECT_EQ(show(item->toRaw(d(0), {}, nullptr)), "none");
    // Limits lie on either side of the pole at -4: gain 100 >= 0, offset whole.
    Number low, high;
    item->minimum(low, nullptr);
    item->maximum(high, nullptr);
    EXPECT_EQ(show(low), show(d(-100))); // raw -5
    EXPECT_EQ(show(high), show(d(100))); // raw -3
}

// The limits of a reciprocal item are the raw values next to the pole (at minus the offset) on the
// side the gain's sign calls for; a raw value outside the type's range falls back to the raw
// maximum, to 1 for the maximum at a positive gain, and to -1 for a signed item's minimum at a
// negative gain.
TEST(ComType, ReciprocalLimitsLieNextToThePole)
{
    struct Case
    {
        const char* name;
        bool isSigned;
        double gain, offset;
        // The limits are listed as raw values. With gain 100 and offset 2.5 the pole lies at -2.5:
        // raw -3 gives 100 / -0.5 = -200, the minimum, and raw -2 gives 100 / 0.5 = 200, the
        // maximum.
        std::int64_t minimumRaw, maximumRaw;
    } cases[] = {
        { "positive gain, whole offset", true, 100, 4, -5, -3 },
        { "positive gain, fractional offset", true, 100, 2.5, -3, -2 },
        { "negative gain, whole offset", true, -100, 4, -3, -5 },
        { "negative gain, fractional offset", true, -100, 2.5, -2, -2 },
        { "negative gain, pole beyond a signed range", true, -100, -200, -1, 127 },
        { "positive gain, pole beyond a signed range", true, 100, -200, 127, 1 },
        { "negative gain, pole below an unsigned range", false, -100, 4, 255, 255 },
        { "positive gain, pole below an unsigned range", false, 100, 4, 255, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = scaled(1, c.isSigned, d(c.gain), d(c.offset), s32(0));
        item->setReciprocal(true);
        item->setShowFraction(true);
        item->prepareCodec(nullptr);
        const std::uint32_t type = c.isSigned ? Number::S8 : Number::U8;
        // Puts the listed raw value through the item itself, in the item's raw type, so the
        // comparison is about which raw value was picked and not about the division.
        const auto at = [&](std::int64_t raw) {
            return show(item->toEngineering(c.isSigned ? Number::fromSigned(raw, type) : Number::fromUnsigned(std::uint64_t(raw), type), {}, nullptr));
        };
        Number low, high;
        item->minimum(low, nullptr);
        item->maximum(high, nullptr);
        EXPECT_EQ(show(low), at(c.minimumRaw));
        EXPECT_EQ(show(high), at(c.maximumRaw));
    }
}

// An item assigned from another takes its scaling and its format; assigned to itself it keeps
// them.
TEST(ComType, AssignmentTakesTheScalingAndTheFormat)
{
    // Raw 31 stands for 93 under this gain and for 31 under the gain of b, so the scaling and the
    // format must both arrive for the texts to agree.
    auto a = scaled(1, false, s32(3), s32(0), s32(0));
    a->setFormatText("0.0");
    a->prepareCodec(nullptr);
    auto b = scaled(1, false, s32(1), s32(0), s32(0));
    b->prepareCodec(nullptr);
    const auto textOf = [](Option& item) {
        String out;
        item.rawToText(out, u8(31), {}, -1, nullptr);
        return out;
    };
    const String shown = textOf(*a);
    // If the two texts were equal before the assignment, their being equal afterwards would prove
    // nothing.
    ASSERT_NE(textOf(*b), shown);
    *b = *a;
    // b was prepared for its old gain of 1, so it is prepared again before it is read.
    b->prepareCodec(nullptr);
    EXPECT_EQ(textOf(*b), shown);
    Option& same = *a;
    *a = same;
    // a is not prepared again here: after the assignment to itself its scaling and format must
    // still work as they stand.
    EXPECT_EQ(textOf(*a), shown);
    EXPECT_EQ(show(a->toEngineering(u8(31), {}, nullptr)), show(b->toEngineering(u8(31), {}, nullptr)));
}

TEST(ComType, Texts)
{
    struct Case
    {
        const char* name;
        std::uint32_t size;
        Number gain;
        // A mask of one bit turns the item into a switch. With 0x04, raw 4 is ON and raw 0 is OFF,
        // and a negative gain swaps the two. A mask of 0 means no mask.
        std::uint64_t mask;
        // 0 is decimal, 1 hexadecimal and 2 binary. The last two are padded to the raw width: 5 in
        // one byte has eight binary digits, and raw 1 with gain -1 is shown as 0xFF, no wider than
        // its byte.
        std::int16_t radix;
        bool fractional;
        Number raw;
        // -1 asks for no particular number of decimals. A fractional option then goes by its step,
        // so 5 * 0.25 is shown as 1.250, while a whole gain needs no decimals and 31 * 2 is just
        // 62.
        int decimals;
        const char* text;
    } cases[] = {
        { "decimal", 1, s32(1), 0, 0, false, u8(31), -1, "31" },
        { "hexadecimal", 1, s32(1), 0, 1, false, u8(31), -1, "0x1F" },
        { "base 2", 1, s32(1), 0, 2, false, u8(5), -1, "0b00000101" },
        { "radix 3 is no form", 1, s32(1), 0, 3, false, u8(5), -1, "Error" },
        { "scaled hexadecimal keeps the raw width", 1, s32(-1), 0, 1, false, u8(1), -1, "0xFF" },
        { "fractional with decimals", 2, d(0.25), 0, 0, true, Number::fromUnsigned(5, Number::U16), 3,
            "1.250" },
        { "an option shows the decimals of its step", 2, d(0.25), 0, 0, true,
            Number::fromUnsigned(5, Number::U16), -1, "1.250" },
        { "rounded decimal", 2, d(0.25), 0, 0, false, Number::fromUnsigned(5, Number::U16), -1, "1" },
        { "a fractional option with a whole gain in base ten", 1, s32(2), 0, 0, true, u8(31), -1, "62" },
        { "a fractional option's whole value below ten", 1, s32(3), 0, 0, true, u8(3), -1, "9" },
        { "single bit on", 1, s32(1), 0x04, 0, false, u8(4), -1, "ON" },
        { "single bit off", 1, s32(1), 0x04, 0, false, u8(0), -1, "OFF" },
        { "single bit with negative gain", 1, s32(-1), 0x04, 0, false, u8(0), -1, "ON" },
        { "empty value", 1, s32(1), 0, 0, false, Number(), -1, "Error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = scaled(c.size, false, c.gain, s32(0), s32(0));
        item->setBitMask(c.mask);
        item->setRadix(c.radix);
        item->setShowFraction(c.fractional);
        item->prepareCodec(nullptr);
        String text;
        item->rawToText(text, c.raw, {}, c.decimals, nullptr);
        EXPECT_EQ(text, String(c.text));
    }
    // A channel shows two decimals when none are asked for.
    auto channel = located<Parameter>("c", 0x40, 2);
    channel->setGain(d(0.25));
    channel->setShowFraction(true);
    String channelText;
    channel->rawToText(channelText, Number::fromUnsigned(5, Number::U16), {}, -1, nullptr);
    EXPECT_EQ(channelText, String("1.25"));

    auto formatted = scaled(2, false, d(0.25), s32(0), s32(0));
    // The 5 in the last place makes the text move in steps of 0.5. Raw 7 is 1.75 and goes to 2.0;
    // the three decimals asked for give way to the one in the format.
    formatted->setFormatText("#.5");
    String text;
    formatted->rawToText(text, Number::fromUnsigned(7, Number::U16), {}, 3, nullptr);
    EXPECT_EQ(text, String("2.0"));
    EXPECT_EQ(formatted->decimalPlaces(nullptr), 1);
    // 1.7 is nearer to 1.5 than to 2.0. The value goes to the format directly: taken back to raw 7
    // first, it would be 1.75 and show as 2.0.
    formatted->engineeringToText(text, d(1.7), {}, -1, nullptr);
    EXPECT_EQ(text, String("1.5"));
    // An empty format text removes the format, so the fraction flag decides again. A fractional
    // item shows the 1.7 it was given, with the two decimals asked for.
    formatted->setFormatText(String());
    formatted->setShowFraction(true);
    formatted->engineeringToText(text, d(1.7), {}, 2, nullptr);
    EXPECT_EQ(text, String("1.70"));
    formatted->setShowFraction(false);
    formatted->engineeringToText(text, d(1.7), {}, 2, nullptr);
    EXPECT_EQ(text, String("2")); // back to raw 7, then 1.75 rounded
}

TEST(ComType, TheWidestTextIsTheLongerLimitsTextAndTheMaximumsOnATie)
{
    const struct
    {
        const char* name;
        std::uint32_t size;
        bool isSigned;
        Number offset;
        // A signed byte runs from -128 to 127 and its minimum has one character more. With offset
        // -50 the limits are -50 and 205, three characters each, and the maximum is taken.
        const char* widest;
    } cases[] = {
        { "the maximum is longer", 2, false, s32(0), "65535" },
        { "the minimum is longer", 1, true, s32(0), "-128" },
        { "as long as each other", 1, false, s32(-50), "205" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = scaled(c.size, c.isSigned, s32(1), c.offset, s32(0));
        item->prepareCodec(nullptr);
        String text;
        item->widestText(text, -1, nullptr);
        EXPECT_EQ(text, String(c.widest));
    }
}

TEST(ComType, TextsAreReadAndWrittenThroughTheCalibration)
{
    Qin qin;
    MemoryCalibration calibration(&qin);
    auto channelItem = located<Parameter>("c", 0x40, 2);
    channelItem->setGain(d(0.25));
    channelItem->setShowFraction(true);
    // The Qin owns the item from here on, and the test goes on with the reference it returns.
    Parameter& channel = qin.addChannel(std::move(channelItem));
    auto optionItem = located<Option>("o", 0x50, 2);
    optionItem->setGain(d(0.25));
    optionItem->setShowFraction(true);
    Option& option = qin.addOption(std::move(optionItem));
    channel.prepareCodec(nullptr);
    option.prepareCodec(nullptr);
    // The low byte comes first, so the channel holds raw 5 and the option below raw 6: 5 * 0.25 =
    // 1.25 and 6 * 0.25 = 1.5.
    calibration.set(0x40, { 5, 0 });
    calibration.set(0x50, { 6, 0 });
    // Without decimals asked for, a channel shows two and an option those of its step.
    String text;
    channel.readText(text, {}, nullptr, &calibration);
    EXPECT_EQ(text, String("1.25"));
    option.readText(text, {}, nullptr, &calibration);
    EXPECT_EQ(text, String("1.500"));

    // 2.5 / 0.25 = 10, stored in two bytes with the low one first.
    EXPECT_TRUE(option.writeText("2.5", {}, 0, &calibration));
    EXPECT_EQ(calibration.get(0x50, 2), (std::vector<std::uint8_t> { 10, 0 }));
    // The count is noted so that the failed call is checked for making no write at all, not merely
    // for leaving the same bytes behind.
    const int writes = calibration.writeCount;
    EXPECT_FALSE(option.writeText("fast", {}, 0, &calibration));
    EXPECT_EQ(calibration.writeCount, writes) << "a text that is no number writes nothing";
    EXPECT_EQ(calibration.get(0x50, 2), (std::vector<std::uint8_t> { 10, 0 }));
}

TEST(ComType, ParsesTexts)
{
    struct Case
    {
        const char* name;
        std::int16_t radix;
        std::uint64_t mask;
        const wchar_t* text;
        bool ok;
        // In a decimal item a literal with a base prefix is the raw value itself: 0x1F is raw 31,
        // although 10 without a prefix is halved by the gain to 5. In a hexadecimal item the
        // literal goes through the scaling, and 31 / 2 as integers is 15.
        std::string raw;
    } cases[] = {
        { "decimal through the scaling", 0, 0, L"10", true, "1:5" },
        { "hex literal is raw in a decimal item", 0, 0, L"0x1F", true, "1:31" },
        { "hex literal is scaled in a hex item", 1, 0, L"0x1F", true, "1:15" },
        { "binary literal", 0, 0, L"b101", true, "1:5" },
        { "dollar literal", 0, 0, L"$10", true, "1:16" },
        { "no number", 0, 0, L"abc", false, "none" },
        { "single bit off", 0, 0x02, L"OFF", true, "1:0" },
        { "single bit no", 0, 0x02, L"no", true, "1:0" },
        { "single bit zero", 0, 0x02, L"0", true, "1:0" },
        { "single bit anything else", 0, 0x02, L"yes", true, "1:255" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = scaled(1, false, s32(2), s32(0), s32(0));
        item->setRadix(c.radix);
        // For a single-bit item OFF, no and 0 mean off. A different word turns it on, and the raw
        // value then has all bits set, 255 in one byte, not the mask bit alone.
        item->setBitMask(c.mask);
        item->prepareCodec(nullptr);
        // Starts out wrong on purpose, so that a call leaving it untouched fails the check.
        bool ok = !c.ok;
        EXPECT_EQ(show(item->textToRaw(c.text, {}, &ok, nullptr)), c.raw);
        EXPECT_EQ(ok, c.ok);
    }
}

class ComTypeQin : public ::testing::Test
{
protected:
    // With the calibration set on the Qin, a call that passes a null calibration still finds bytes
    // to read, as the address value tests below rely on.
    ComTypeQin() { qin.setCalibration(&calibration); }

    Qin qin;
    // Built from the address of qin, so it is declared after it and destroyed before it.
    MemoryCalibration calibration { &qin };
};

TEST_F(ComTypeQin, EnumerationValues)
{
    // The entries sit at 0, 64 and 128. With the item's gain of 2 these are raw 0, 32 and 64 as
    // long as the entries are compared with engineering values.
    auto e = std::make_unique<Enumeration>(nullptr, "Modes");
    e->entries
        = { { "Off", s32(0), Number() }, { "Half", s32(64), Number() }, { "Full", s32(128), Number() } };
    e->invalidText = "?";
    qin.addEnumeration(std::move(e));
    Option& item = qin.addOption(scaled(1, false, s32(2), s32(0), s32(0)));
    item.setUserScalarIndex(0);
    // Choosing an enumeration drops the user scalar set just before, so an item set up this way
    // has one or the other.
    item.setEnumerationIndex(0);
    EXPECT_EQ(item.userScalarIndex(), -1);
    EXPECT_FALSE(item.hasUserScalar());
    item.prepareCodec(nullptr);
    String text;
    // Engineering values: raw 32 shows as 64.
    item.rawToText(text, u8(32), {}, -1, nullptr);
    EXPECT_EQ(text, String("Half"));
    // An unsigned byte that arrives sign-extended is taken as its low byte.
    item.rawToText(text, Number::fromBits(Number::U64, 0xFFFFFFFFFFFFFF40ull), {}, -1, nullptr);
    // The low byte 0x40 is 64, which the gain makes 128, the entry Full.
    EXPECT_EQ(text, String("Full"));
    bool ok = false;
    // The way back: Full is 128, and 128 / 2 is raw 64.
    EXPECT_EQ(show(item.textToRaw("Full", {}, &ok, nullptr)), "1:64");
    EXPECT_TRUE(ok);
    EXPECT_FALSE(item.isFractional(nullptr));
    Number out;
    // Steps go from entry to entry and not by raw units. One step up from 64 is 128, and steps
    // past either end stop at the last or first entry.
    item.stepEngineering(out, s32(64), 1, {}, nullptr);
    EXPECT_EQ(show(out), "132:128");
    item.stepEngineering(out, s32(128), 4, {}, nullptr);
    EXPECT_EQ(show(out), "132:128");
    item.stepEngineering(out, s32(64), -9, {}, nullptr);
    EXPECT_EQ(show(out), "132:0");
    Number low, high;
    // The limits are the entries' values 0 and 128, not the 0 to 510 that the raw byte and the
    // gain would allow.
    item.engineeringLimits(&low, &high, {}, nullptr);
    EXPECT_EQ(show(low), "132:0");
    EXPECT_EQ(show(high), "132:128");
    item.widestText(text, -1, nullptr);
    EXPECT_EQ(text, String("Full"));

    // Raw values, by the Qin's switch.
    qin.rawEnumerations = true;
    item.rawToText(text, u8(64), {}, -1, nullptr);
    EXPECT_EQ(text, String("Half"));
    EXPECT_EQ(show(item.textToRaw("Full", {}, &ok, nullptr)), "1:128");
    EXPECT_EQ(item.getDependency(2, nullptr), qin.enumerationAt(0));
    // An option's dependencies end at slot 2, the enumeration, and an index past them throws.
    EXPECT_THROW(item.getDependency(3, nullptr), std::out_of_range);
    // An enumeration without entries names every raw value invalid.
    auto none = std::make_unique<Enumeration>(nullptr, "None");
    none->invalidText = "-";
    qin.addEnumeration(std::move(none));
    item.setEnumerationIndex(1);
    item.rawToText(text, u8(64), {}, -1, nullptr);
    EXPECT_EQ(text, String("-"));
}

TEST_F(ComTypeQin, UserScalarsAndAddressValues)
{
    // The user scalar is applied on top of the item's own scaling as value * 2 + 1. It has to be
    // active to take effect, as the units show once it is switched off below.
    auto u = std::make_unique<UserScalar>(nullptr, "Imperial");
    u->setScale(d(2));
    u->setShift(d(1));
    u->unitsPair().units = "psi";
    u->setActive();
    UserScalar& scalar = qin.addUserScalar(std::move(u));
    auto o = scaled(1, false, s32(1), s32(0), s32(0));
    o->unitsPair().units = "kPa";
    Option& item = qin.addOption(std::move(o));
    // Without a user scalar the coefficients are the identity.
    Number scale, shift;
    // The return value is the type of the two coefficients: U32 for the identity here, and 72, the
    // type of the doubles, once the user scalar is chosen.
    EXPECT_EQ(item.userScalarCoefficients(&scale, &shift), std::uint32_t(Number::U32));
    EXPECT_EQ(show(scale), show(Number::fromUnsigned(1, Number::U32)));
    EXPECT_EQ(show(shift), show(Number::fromUnsigned(0, Number::U32)));
    item.setUserScalarIndex(0);
    item.prepareCodec(nullptr);
    EXPECT_EQ(item.userScalar(nullptr), &scalar);
    EXPECT_EQ(item.units(nullptr), String("psi"));
    EXPECT_EQ(item.nativeUnits(), String("kPa"));
    // 10 * 2 + 1 = 21, and on the way back (21 - 1) / 2 = 10. The result is a double because the
    // coefficients are.
    EXPECT_EQ(show(item.toEngineering(u8(10), {}, nullptr)), show(d(21)));
    EXPECT_EQ(show(item.toRaw(d(21), {}, nullptr)), "1:10");
    String text;
    item.rawToText(text, u8(10), {}, -1, nullptr);
    EXPECT_EQ(text, String("21"));
    EXPECT_EQ(item.userScalarCoefficients(&scale, &shift), 72u);
    EXPECT_EQ(show(scale), show(d(2)));
    scalar.setInactive();
    // Switched off, the user scalar no longer supplies the units and the item's own come back.
    EXPECT_EQ(item.units(nullptr), String("kPa"));
    UserScalar other;
    item.setUserScalarOverride(&other);
    // The override goes before the chosen index, both for the user scalar itself and for
    // dependency slot 1.
    EXPECT_EQ(item.userScalar(nullptr), &other);
    EXPECT_EQ(item.getDependency(1, nullptr), &other);

    // An address value names the channel it points at.
    qin.addChannel(located<Parameter>("Speed", 0x100, 4));
    Parameter& rpm = qin.addChannel(located<Parameter>("Rpm", 0x200, 2));
    Parameter& pointer = qin.addChannel(located<Parameter>("Pointer", 0x80, 2));
    pointer.setAddressValue(true);
    // Forgets the raw type found while the item was still a plain number, so that it is worked out
    // again as 34, the packed 16-bit com code.
    pointer.clearRawType();
    pointer.prepareCodec(nullptr);
    EXPECT_EQ(pointer.rawType(nullptr), 34u);
    struct Case
    {
        const char* name;
        // 0x0102 is one byte at 0x102, byte 2 of the four at 0x100, so the channel's name gets the
        // byte in brackets. A code that covers a channel exactly shows the name alone. 0x0300
        // meets no channel and shows its number in decimal.
        std::uint16_t packed;
        const char* text;
    } cases[] = {
        { "empty", 0x0000, "Empty" },
        { "one byte of four", 0x0102, "Speed [B2]" },
        { "the exact channel", 0x0080 | 0x2000, "Pointer" },
        { "special code", 0x7F12, "0x7F12" },
        { "nothing there", 0x0300, "768" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pointer.rawToText(text, Number::fromBits(Number::Packed16, c.packed), {}, -1, nullptr);
        EXPECT_EQ(text, String(c.text));
    }
    bool ok = false;
    // The name is found without regard to case. The raw value is 0x100 with bit 13 set, 0x2100 =
    // 8448.
    EXPECT_EQ(
        show(pointer.textToRaw("speed", {}, &ok, nullptr)), "34:8448"); // 0x2100: four bytes show as two
    EXPECT_TRUE(ok);
    // The pointer's own two bytes read 0x2200, which is two bytes at 0x200, exactly Rpm.
    calibration.set(0x80, { 0x00, 0x22 });
    EXPECT_EQ(pointer.referencedItem(nullptr), &rpm);
    EXPECT_EQ(pointer.referencedItem(nullptr), &rpm);
    // 0x7F12 is a special code and points at no item.
    calibration.set(0x80, { 0x12, 0x7F });
    EXPECT_EQ(pointer.referencedItem(nullptr), nullptr);
    calibration.set(0x80, { 0x00, 0x21 }); // two bytes at 0x100: no channel lies exactly there
    EXPECT_EQ(pointer.referencedItem(nullptr), nullptr);
}

// Pointed somewhere else, an address value names the channel there; pointed elsewhere inside the
// channel it named last, it keeps naming that one.
TEST_F(ComTypeQin, ARepointedAddressValueNamesTheChannelItNowPointsAt)
{
    Parameter& rpm = qin.addChannel(located<Parameter>("Rpm", 0x200, 2));
    Parameter& pointer = qin.addChannel(located<Parameter>("Pointer", 0x80, 2));
    pointer.setAddressValue(true);
    pointer.clearRawType();
    pointer.prepareCodec(nullptr);
    struct Step
    {
        const char* name;
        // The two bytes form the packed code low byte first: 0x01 and 0x02 make 0x0201, one byte
        // at 0x201, which is the second byte of Rpm.
        std::uint8_t low, high;
        MetaObject* named;
    } steps[] = {
        { "two bytes at 0x200", 0x00, 0x22, &rpm },
        { "two bytes at 0x80", 0x80, 0x20, &pointer },
        { "back to 0x200", 0x00, 0x22, &rpm },
        { "one byte inside the channel named last", 0x01, 0x02, &rpm },
        { "one byte past it", 0x02, 0x02, nullptr },
        { "one byte inside a channel not named last", 0x81, 0x00, nullptr },
        { "the whole channel again", 0x80, 0x20, &pointer },
        { "a special code", 0x12, 0x7F, nullptr },
        { "one byte inside the channel named before", 0x81, 0x00, nullptr },
    };
    // The steps build on one another, so their order matters. A part of a channel is accepted just
    // while that channel is the one named last; the special code ends this, and the same 0x81 then
    // names nothing although Pointer was named before it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The pointer is stored at 0x80 and covers that address itself, which is why it can also
        // name itself.
        calibration.set(0x80, { s.low, s.high });
        EXPECT_EQ(pointer.referencedItem(nullptr), s.named);
        // Asking a second time without a change must give the same answer, including a null one.
        EXPECT_EQ(pointer.referencedItem(nullptr), s.named) << "asked again";
    }
}

TEST_F(ComTypeQin, AddressValuesOfEveryWidthNameTheChannelTheyWerePointedAt)
{
    qin.addChannel(located<Parameter>("Rpm", 0x200, 2));
    qin.addChannel(located<Parameter>("Speed", 0x1234, 4));
    const struct
    {
        // The width of the pointer selects the packed form. Speed lies at 0x1234, which fits the
        // 13 address bits of the narrowest one, so its address survives at each width and just the
        // size of four is lost at two bytes.
        std::uint32_t width;
        const char* name;
        const char* text;
    } cases[] = {
        { 2, "Rpm", "Rpm" },
        { 2, "Speed", "Speed [B0-B1]" }, // the 16-bit form holds no four-byte size
        { 3, "Rpm", "Rpm" },
        { 3, "Speed", "Speed" },
        { 4, "Rpm", "Rpm" },
        { 4, "Speed", "Speed" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.name);
        Parameter& pointer = qin.addChannel(located<Parameter>("Pointer", 0x80, c.width));
        pointer.setAddressValue(true);
        pointer.clearRawType();
        pointer.prepareCodec(nullptr);
        bool ok = false;
        const Number raw = pointer.textToRaw(c.name, {}, &ok, nullptr);
        ASSERT_TRUE(ok);
        // The parsed number must carry the packed type that belongs to the width, or it could not
        // be read back as a com code.
        EXPECT_EQ(raw.type(), pointer.rawType(nullptr));
        String text;
        pointer.rawToText(text, raw, {}, -1, nullptr);
        EXPECT_EQ(text, String(c.text));
    }
}

TEST_F(ComTypeQin, StepsAndResolution)
{
    // Four raw units share one value, as raw / 4 is an integer division. A step has to move on
    // until the value itself changes.
    Option& coarse = qin.addOption(scaled(1, false, s32(1), s32(0), s32(4)));
    coarse.prepareCodec(nullptr);
    Number out;
    coarse.stepEngineering(out, u8(0), 1, {}, nullptr);
    EXPECT_EQ(show(out), "1:1"); // four raw units
    coarse.stepEngineering(out, u8(2), -1, {}, nullptr);
    EXPECT_EQ(show(out), "1:1");
    // 255 / 4 is 63, so there is no higher value to step to and the value stays.
    coarse.stepEngineering(out, u8(63), 1, {}, nullptr);
    EXPECT_EQ(show(out), "1:63"); // at the raw maximum
    coarse.stepEngineering(out, u8(7), 0, {}, nullptr);
    EXPECT_EQ(show(out), "1:7");
    // one raw unit per value: each step down is one unit
    Option& plain = qin.addOption(scaled(1, false, s32(1), s32(0), s32(0)));
    plain.prepareCodec(nullptr);
    plain.stepEngineering(out, u8(5), -1, {}, nullptr);
    EXPECT_EQ(show(out), "1:4");
    plain.stepEngineering(out, u8(5), -3, {}, nullptr);
    EXPECT_EQ(show(out), "1:2");
    plain.stepEngineering(out, u8(5), 2, {}, nullptr);
    EXPECT_EQ(show(out), "1:7");

    Option& fine = qin.addOption(scaled(2, false, d(0.5), s32(0), s32(0)));
    fine.setShowFraction(true);
    fine.prepareCodec(nullptr);
    // 3 + 2 * 0.5 = 4: the count is in steps of the item's resolution.
    fine.stepEngineering(out, d(3), 2, {}, nullptr);
    EXPECT_EQ(show(out), show(d(4)));
    fine.resolution(out, Number::fromUnsigned(10, Number::U16), {}, nullptr);
    EXPECT_EQ(show(out), show(d(0.5)));
    // At raw 0 there is nothing below, and the distance to the next value up is the same 0.5.
    fine.resolution(out, Number::fromUnsigned(0, Number::U16), {}, nullptr);
    EXPECT_EQ(show(out), show(d(0.5)));
    fine.resolution(out, Number::fromUnsigned(65535, Number::U16), {}, nullptr);
    EXPECT_EQ(show(out), show(d(0.5))) << "at the raw maximum: the step below";
    String text;
    // The number handed in is the raw one: 3 * 0.5 = 1.5.
    fine.formatEngineering(text, Number::fromUnsigned(3, Number::U16), -1, {}, nullptr);
    EXPECT_EQ(text, String("1.500")); // an option shows the decimals of its step

    Option& bit = qin.addOption(scaled(1, false, s32(1), s32(0), s32(0)));
    bit.setBitMask(0x10);
    bit.prepareCodec(nullptr);
    bit.stepEngineering(out, u8(0), 1, {}, nullptr);
    EXPECT_EQ(show(out), "1:1");
    // A single bit has just two values, so a step up from 1 goes round to 0 where other items
    // would stop at the limit.
    bit.stepEngineering(out, u8(1), 1, {}, nullptr);
    EXPECT_EQ(show(out), "1:0");
    EXPECT_EQ(bit.decimalPlaces(nullptr), 0);
    bit.widestText(text, -1, nullptr);
    // OFF is longer than ON, although it belongs to the lower value.
    EXPECT_EQ(text, String("OFF"));

    struct Decimals
    {
        // The results are two decimals past the place of the step's first digit: 0.5 gives 1 + 2
        // and 0.01 gives 2 + 2. They are held between 1 and 6, as 100 and 1e-9 show.
        double step;
        int decimals;
    } decimals[] = { { 0.5, 3 }, { 0.01, 4 }, { 100, 1 }, { 1e-9, 6 }, { 1, 2 } };
    for (const Decimals& c : decimals) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(ComType::resolutionDecimals(c.step), c.decimals);
    }
}

TEST_F(ComTypeQin, TypeLimits)
{
    // A negative gain turns the raw ends round, so the minimum comes from raw 255. Two negative
    // signs cancel and leave the order alone. Floating items are limited to 1e10 on either side,
    // and the bit field 0x30 ends at 48, the mask in its place and not shifted down.
    struct Case
    {
        const char* name;
        std::uint32_t size;
        bool isSigned, floating;
        Number gain, divisor;
        std::uint64_t mask;
        std::string low, high;
    } cases[] = {
        { "increasing byte", 1, false, false, s32(2), s32(0), 0, "132:0", "132:510" },
        { "negative gain", 1, false, false, s32(-1), s32(0), 0, "132:-255", "132:0" },
        { "negative gain and divisor", 2, true, false, s32(-1), s32(-1), 0, "132:-32768", "132:32767" },
        { "float", 4, true, true, s32(1), s32(0), 0, show(Number::fromFloat(-1e10f)),
            show(Number::fromFloat(1e10f)) },
        { "double", 8, true, true, s32(1), s32(0), 0, show(d(-1e10)), show(d(1e10)) },
        { "bit field", 1, false, false, s32(1), s32(0), 0x30, "1:0", "1:48" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = scaled(c.size, c.isSigned, c.gain, s32(0), c.divisor);
        o->setFloating(c.floating);
        o->setBitMask(c.mask);
        Option& item = qin.addOption(std::move(o));
        item.prepareCodec(nullptr);
        Number low, high;
        item.engineeringLimits(&low, &high, {}, nullptr);
        EXPECT_EQ(show(low), c.low);
        EXPECT_EQ(show(high), c.high);
        // The limits worked out by the call above are also left in the item as its display limits.
        EXPECT_EQ(show(item.displayMinimum()), c.low);
        Number cachedLow, cachedHigh;
        item.engineeringLimits(&cachedLow, &cachedHigh, {}, nullptr, true);
        EXPECT_EQ(show(cachedHigh), c.high);
    }

    auto tableItem = scaled(1, false, s32(1), s32(0), s32(0));
    vork::RCPtr<FunctionTable> table(new FunctionTable);
    // The outputs fall from 5 to -5 while the inputs rise, so the limits must come from the
    // smallest and largest output and not from the two ends. computeExtremes finds them and runs
    // after the points are filled in.
    table->points = { { d(0), d(5) }, { d(255), d(-5) } };
    table->computeExtremes();
    tableItem->setFunctionTable(table);
    Option& curved = qin.addOption(std::move(tableItem));
    Number low, high;
    curved.engineeringLimits(&low, &high, {}, nullptr);
    EXPECT_EQ(show(low), show(d(-5)));
    EXPECT_EQ(show(high), show(d(5)));

    // View limits: the raw limits narrowed to the view range.
    Option& viewed = qin.addOption(scaled(1, false, s32(2), s32(0), s32(0)));
    // The view range is given in raw values: 10 and 20 become 20 and 40 through the gain of 2.
    viewed.viewMinimum() = u8(10);
    viewed.viewMaximum() = u8(20);
    viewed.viewLimits(&low, &high, nullptr);
    EXPECT_EQ(show(low), "132:20");
    EXPECT_EQ(show(high), "132:40");
    // The new maximum counts at the next call without the item being prepared again: 30 * 2 = 60.
    viewed.viewMaximum() = u8(30);
    viewed.viewLimits(&low, &high, nullptr);
    EXPECT_EQ(show(high), "132:60");
}

// Mode 0 writes. The format number is set before serialize because the stored layout depends on
// it, and the reading side has to set the same one.
std::string saveItem(EcuObject& item, int format)
{
    std::ostringstream stream;
    vork::Archive out(&stream, 0);
    out.setFormatNumber(format);
    item.serialize(out);
    return stream.str();
}

TEST_F(ComTypeQin, StoredForm)
{
    auto source = located<Parameter>("Boost", 0x500, 2, true);
    source->unitsPair() = { "kPa", "abs" };
    source->setGain(d(0.1));
    source->setOffset(s32(-5));
    source->setDivisor(s32(2));
    source->setShowFraction(true);
    source->setRadix(5);
    source->setBitMask(0x0FF0);
    source->setReciprocal(false);
    source->setFormatText("#.##");
    source->setUserScalarIndex(3);
    source->setMapNumber(2);
    source->mapFlags = 9;
    vork::RCPtr<FunctionTable> table(new FunctionTable);
    table->points = { { d(0), d(1) }, { d(4), d(9) } };
    // Needed before saving and reading, since the display limits checked further down come from
    // the table's outputs.
    table->computeExtremes();
    source->setFunctionTable(table);
    const std::string bytes = saveItem(*source, 34);

    Parameter& read = qin.addChannel(std::make_unique<Parameter>());
    std::istringstream stream(bytes);
    vork::Archive in(&stream, vork::ArchiveLoad);
    in.setFormatNumber(34);
    read.serialize(in);
    // The reader has used up exactly what was written. A field read with another size or left out
    // would leave bytes behind or run short.
    EXPECT_EQ(stream.peek(), EOF);
    EXPECT_EQ(read.QinItem::storedName(), String("Boost"));
    EXPECT_EQ(read.unitsPair().second, String("abs"));
    EXPECT_EQ(show(read.gain()), show(d(0.1)));
    EXPECT_EQ(show(read.offset()), "132:-5");
    EXPECT_EQ(show(read.divisor()), "132:2");
    EXPECT_TRUE(read.showFraction());
    EXPECT_EQ(read.radixValue(), 0); // 5 is read as decimal
    EXPECT_EQ(read.bitMask(), 0x0FF0u);
    EXPECT_EQ(read.effectiveMask(), 0x0FF0u);
    EXPECT_EQ(read.formatText(), String("#.##"));
    // The formatter is not set here by hand; it has to exist again after reading, next to the
    // stored text.
    ASSERT_NE(read.formatter(), nullptr);
    EXPECT_EQ(read.userScalarIndex(), 3);
    EXPECT_TRUE(read.hasUserScalar());
    EXPECT_EQ(read.mapNumber(), 2);
    EXPECT_EQ(read.mapFlags, 9);
    // Ends the test if the table did not come back, since the next line goes through the pointer.
    ASSERT_NE(read.functionTable(nullptr), nullptr);
    EXPECT_EQ(read.functionTable(nullptr)->points.size(), 2u);
    // The display limits are the computed ones (the function table's outputs).
    EXPECT_EQ(show(read.displayMinimum()), show(d(1)));
    EXPECT_EQ(show(read.displayMaximum()), show(d(9)));

    // A stored enumeration clears the stored user scalar index.
    Option both;
    both.setUserScalarIndex(2);
    // Unlike setEnumerationIndex, this sets the index and leaves the user scalar alone, which is
    // how an item holding both can be made for saving.
    both.replaceEnumeration(-1, 1);
    EXPECT_EQ(both.userScalarIndex(), 2);
    Option probe;
    std::istringstream s(saveItem(both, 34));
    vork::Archive in2(&s, vork::ArchiveLoad);
    in2.setFormatNumber(34);
    probe.serialize(in2);
    // Both indexes were stored, and on reading the enumeration wins.
    EXPECT_EQ(probe.userScalarIndex(), -1);
    EXPECT_EQ(probe.enumerationIndex(), 1);
}

TEST(ComTypeDependencies, OptionsAndChannels)
{
    Qin qin;
    Map& map = qin.addMap(located<Map>("Map stand-in", 0, 1));
    Parameter& channel = qin.addChannel(located<Parameter>("c", 0, 1));
    Option& option = qin.addOption(located<Option>("o", 0, 1));
    EXPECT_EQ(option.dependencyCount(nullptr), 3u);
    EXPECT_EQ(channel.dependencyCount(nullptr), 4u);
    EXPECT_EQ(channel.getDependency(3, nullptr), nullptr);
    // Map numbers count from 1 with 0 for no map, so 1 is the map at index 0 of the Qin and fills
    // the fourth slot, empty until now.
    channel.setMapNumber(1);
    EXPECT_EQ(channel.getDependency(3, nullptr), &map);
    // A negative index gives null, while an index at or past the count throws, under a different
    // text for channels and options.
    EXPECT_EQ(channel.getDependency(-2, nullptr), nullptr);
    try {
        channel.getDependency(4, nullptr);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Channel::getDependency");
    }
    try {
        option.getDependency(3, nullptr);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ComType::getDependency");
    }
    // The arguments are indexes from 0 while the stored number counts from 1: index 0 is number 1,
    // and index 4 becomes number 5. The return value is the index held before the call.
    EXPECT_EQ(channel.replaceMap(0, 4), 0);
    EXPECT_EQ(channel.mapNumber(), 5);
    // The item now holds index 4 and not 0, so nothing is replaced and 4 is returned.
    EXPECT_EQ(channel.replaceMap(0, 1), 4);
    EXPECT_EQ(channel.mapNumber(), 5);
    EXPECT_EQ(option.replaceEnumeration(-1, 2), -1);
    EXPECT_EQ(option.enumerationIndex(), 2);
    EXPECT_FALSE(option.hasNoEnumeration());
    // Negative indexes all mean none here; -7 is no error, and the user scalar's -9 below is read
    // back as -1.
    option.setEnumerationIndex(-7);
    EXPECT_TRUE(option.hasNoEnumeration());
    option.setUserScalarIndex(-9);
    EXPECT_EQ(option.userScalarIndex(), -1);
    EXPECT_EQ(option.replaceUserScalar(-1, 1), -1);
    EXPECT_EQ(option.userScalarIndex(), 1);

    Parameter copy(channel);
    EXPECT_EQ(copy.mapNumber(), 5);
    // The copy refers to the same Qin although it was never added to it.
    EXPECT_EQ(copy.qin(), &qin);
    auto cloned = channel.clone();
    EXPECT_EQ(cloned->kind(), 8);
}

} // namespace

namespace {

// A com type with one axis of three points whose engineering value grows by 10 per element.
class AxisItem : public Option
{
public:
    // One unsigned byte, so the raw range is 0 to 255 for each element.
    AxisItem() { dataRef() = { 0x600, 1, 0 }; }
    std::uint32_t dimensionCount(ICalibration*) override { return 1; }
    // There is one axis, and other indexes get null. The axis is a member, so the pointer is good
    // for as long as the item.
    MetaObject* axisObject(int i) override { return i == 0 ? &axis_ : nullptr; }
    Number toEngineering(const Number& raw, const ElementIndexes& indexes, ICalibration* calibration) override
    {
        const Number base = Option::toEngineering(raw, indexes, calibration);
        // A count of 0 means that no element was named, and the plain value is returned. The s32
        // on the left makes the sum a signed four-byte number, seen as 132 in the texts below.
        return indexes.count ? s32(10 * indexes.at[0]) + base : base;
    }

private:
    struct Points : Profile
    {
        std::uint32_t pointCount(ICalibration*) override { return 3; }
    } axis_;
};

TEST(ComTypeElements, LimitsOverAllElements)
{
    Qin qin;
    auto u = std::make_unique<UserScalar>(nullptr, "Free");
    u->setActive();
    // With the type limits switched off by the user scalar, the item has to look at its elements
    // for its limits.
    u->setUsesTypeLimits(false);
    qin.addUserScalar(std::move(u));
    auto item = std::make_unique<AxisItem>();
    item->setUserScalarIndex(0);
    // addOption returns the base type; the cast holds because the object moved in on this very
    // line is an AxisItem.
    AxisItem& grid = static_cast<AxisItem&>(qin.addOption(std::move(item)));
    EXPECT_FALSE(grid.usesTypeLimits(nullptr));
    Number low, high;
    grid.maximum(high, nullptr);
    grid.minimum(low, nullptr);
    EXPECT_EQ(show(high), "132:275"); // 255 x 1 + 0 at element 2, plus 20
    EXPECT_EQ(show(low), "132:0");
    // With element indexes the limits are those of that element.
    grid.engineeringLimits(&low, &high, ElementIndexes::of(1), nullptr);
    EXPECT_EQ(show(high), "132:265");
    EXPECT_EQ(show(low), "132:10");
    // Without them, those of every element.
    grid.engineeringLimits(&low, &high, {}, nullptr);
    EXPECT_EQ(show(low), "132:0");
    EXPECT_EQ(show(high), "132:275");
    // The view limits span every element.
    grid.viewLimits(&low, &high, nullptr);
    EXPECT_EQ(show(low), "132:0");
    EXPECT_EQ(show(high), "132:275");
}

TEST(UnitsPair, StoredByFormat)
{
    struct Case
    {
        int format;
        // The degree sign is a literal of its own in the table, because the C and e that follow
        // are hex digits and would be read as part of the escape.
        const char* units;
        const char* read;
        const char* second;
        // From format 24 on a text takes 4 + 1 bytes and then two for each character, and format
        // 25 adds the second text. Older formats have a fixed field of six bytes with one per
        // character: eight characters are cut to six, the degree sign counting as one.
        std::size_t bytes;
    } cases[] = {
        { 25, "km/h", "km/h", "x", 4 + 1 + 8 + 4 + 1 + 2 },
        { 24, "km/h", "km/h", "", 4 + 1 + 8 },
        { 23, "km/h", "km/h", "", 6 },
        { 10,
            "\xC2\xB0"
            "Celsius",
            "\xC2\xB0"
            "Celsi",
            "", 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        UnitsPair pair { String::fromUtf8(c.units, std::strlen(c.units)), "x" };
        std::ostringstream out;
        {
            // The inner block ends the archive before the stream's content is measured.
            vork::Archive a(&out, 0);
            a.setFormatNumber(c.format);
            pair.exchange(a);
        }
        EXPECT_EQ(out.str().size(), c.bytes);
        // Filled beforehand, so that a format without the second text is seen to clear it and not
        // to leave the old value standing.
        UnitsPair read { "old", "old" };
        std::istringstream in(out.str());
        vork::Archive a(&in, vork::ArchiveLoad);
        a.setFormatNumber(c.format);
        read.exchange(a);
        EXPECT_EQ(vork::toUtf8(read.units), std::string(c.read));
        EXPECT_EQ(read.second, String(c.second));
    }
}

} // namespace
