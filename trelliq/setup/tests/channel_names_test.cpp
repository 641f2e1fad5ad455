// Channel name rules and the channel filter predicate.
#include "trelliq/setup/channel.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of names and flag words through the suffix search, the suffix stripping, the display
// name and the channel filter. The two name tables are GoogleTest value parameters, so each row
// runs as a test of its own, labelled by its `name` field. The filter table is instead looped over
// inside a single test, which checks every mask against one shared list of channels.
struct SuffixCase
{
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    const wchar_t* text;
    const wchar_t* suffix;
    // Offset of the suffix's first character, counted from 0; 0 is a real match, which is why no
    // match needs a negative value.
    int at; ///< -1: no match
};

class FindSuffix : public ::testing::TestWithParam<SuffixCase>
{
};

TEST_P(FindSuffix, FindsTheSuffixBeforeTrailingDigitsAndPunctuation)
{
    const SuffixCase& c = GetParam();
    const auto at = findChannelSuffix(vork::String(c.text), vork::String(c.suffix));
    // The sign is tested before the cast, because -1 as std::size_t would be a huge offset. A
    // missing match turns into 999, beyond every offset in the table, so it fails as a mismatch
    // instead of throwing.
    if (c.at < 0)
        EXPECT_FALSE(at.has_value());
    else
        EXPECT_EQ(at.value_or(999), static_cast<std::size_t>(c.at));
}

// In "Speed:Value_2" the trailing "_2" is passed over, leaving 11 characters that end in the 6 of
// ":Value", so the match is at 11 - 6 = 5. Letter case counts, and so do the three blanks that end
// the revert suffix.
INSTANTIATE_TEST_SUITE_P(Cases, FindSuffix,
    ::testing::Values(SuffixCase { "valueBeforeUnderscoreAndDigit", L"Speed:Value_2", L":Value", 5 },
        SuffixCase { "valueAtTheEnd", L"Speed_2:Value", L":Value", 7 },
        SuffixCase { "sensorBeforePointAndDigit", L"Oil:Sensor.2", L":Sensor", 3 },
        SuffixCase { "stringBeforeDigit", L"Fuel_string3", L"_string", 4 },
        SuffixCase { "emptyText", L"", L":Value", -1 }, SuffixCase { "onlyDigits", L"1234", L"_raw", -1 },
        SuffixCase { "textShorterThanSuffix", L"Value", L":Value", -1 },
        SuffixCase { "textIsTheSuffix", L":Value", L":Value", 0 },
        SuffixCase { "textIsTheSuffixAndADigit", L":Value2", L":Value", 0 },
        SuffixCase { "caseCounts", L"Speed:value", L":Value", -1 },
        SuffixCase { "revertWithItsBlanks", L"Speed_OnChangeRevert   ", L"_OnChangeRevert   ", 5 },
        SuffixCase { "revertWithoutBlanks", L"Speed_OnChangeRevert", L"_OnChangeRevert   ", -1 },
        SuffixCase { "suffixInTheMiddle", L"Speed:ValueX", L":Value", -1 }),
    [](const auto& info) { return std::string(info.param.name); });

// One stored name with its flags, and the two results expected from it. `base` and `display`
// differ only in the CAN input rows, where " - CAN" is appended to the base.
struct NameCase
{
    const char* name;
    const wchar_t* stored;
    ChannelFlags flags;
    const wchar_t* base;
    const wchar_t* display;
};

class DisplayName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(DisplayName, StripsTheKnownSuffixes)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(stripChannelSuffixes(vork::String(c.stored), c.flags), vork::String(c.base));
    EXPECT_EQ(channelDisplayName(vork::String(c.stored), c.flags), vork::String(c.display));
}

constexpr ChannelFlags kOutput = 0x401;
constexpr ChannelFlags kInput = 0x102;
// Both bits matter: with 0x10001, which has 0x1 in place of 0x2, "Boost_raw" keeps its suffix.
constexpr ChannelFlags kCanInput = 0x10002;

// Stripping repeats until no known suffix is left: "Oil:Value:Sensor" loses ":Sensor", then
// ":Value". Digits go only together with a suffix before them, so "Speed_2:Value" keeps its "_2"
// and "1234" stays whole. A stored " - CAN" is removed before it is added, which keeps the display
// name from ending in it twice.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayName,
    ::testing::Values(
        NameCase { "sensorSuffix", L"Water_Temp:Sensor", kOutput, L"Water_Temp", L"Water_Temp" },
        NameCase { "stringWithDigit", L"Fuel_string3", kOutput, L"Fuel", L"Fuel" },
        NameCase { "rawKeptOnPlainInput", L"Boost_raw", kInput, L"Boost_raw", L"Boost_raw" },
        NameCase { "rawKeptWithOnlyTheCanBit", L"Boost_raw", 0x10001, L"Boost_raw", L"Boost_raw" },
        NameCase { "rawStrippedOnCanInput", L"Boost_raw", kCanInput, L"Boost", L"Boost - CAN" },
        NameCase { "canSuffixStrippedAndAddedAgain", L"Oil - CAN", kCanInput, L"Oil", L"Oil - CAN" },
        NameCase { "canSuffixKeptOnOutput", L"Oil - CAN", kOutput, L"Oil - CAN", L"Oil - CAN" },
        NameCase { "digitsOnly", L"1234", kOutput, L"1234", L"1234" },
        NameCase { "valueThenSensor", L"Oil:Value:Sensor", kOutput, L"Oil", L"Oil" },
        NameCase { "sensorThenValue", L"Oil:Sensor:Value", kOutput, L"Oil", L"Oil" },
        NameCase { "valueWithDigit", L"Speed:Value3", kOutput, L"Speed", L"Speed" },
        NameCase { "sensorWithPointAndDigit", L"Oil:Sensor.2", kOutput, L"Oil", L"Oil" },
        NameCase { "revertSuffix", L"Speed_OnChangeRevert   ", kOutput, L"Speed", L"Speed" },
        NameCase { "revertWithoutBlanks", L"Speed_OnChangeRevert", kOutput, L"Speed_OnChangeRevert",
            L"Speed_OnChangeRevert" },
        NameCase { "digitsBeforeSuffixStay", L"Speed_2:Value", kOutput, L"Speed_2", L"Speed_2" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChannelFilterMask, SelectsChannelsByTheirFlags)
{
    struct Channel
    {
        const char* name;
        ChannelFlags flags;
    };
    // The order matters: accepted names are collected in this order and compared as vectors, so
    // the expected lists below must follow it. The hidden entries differ from their visible
    // partners only by bit 0x4.
    const Channel channels[] = {
        { "output", 0x401 },
        { "hiddenOutput", 0x405 },
        { "input", 0x102 },
        { "hiddenInput", 0x106 },
        { "canInput", 0x10002 },
        { "manualOutput", 0x601 },
        { "alarm", 0x1401 },
        { "predefinedOutput", 0x501 },
    };
    struct MaskCase
    {
        ChannelFilterMask mask;
        std::vector<std::string> accepted;
    };
    // Mask 0 gives the same result as 0x1, the visible outputs; 0x2 selects inputs, and 0x4 in 0x7
    // lets the hidden channels in. Other bits narrow the choice: 0x8 with 0x1 drops the output
    // carrying 0x100 (0x501), and 0x1000 with 0x1 leaves just the alarm.
    const MaskCase cases[] = {
        { 0x0, { "output", "manualOutput", "alarm", "predefinedOutput" } },
        { 0x1, { "output", "manualOutput", "alarm", "predefinedOutput" } },
        { 0x2, { "input", "canInput" } },
        { 0x7,
            { "output", "hiddenOutput", "input", "hiddenInput", "canInput", "manualOutput", "alarm",
                "predefinedOutput" } },
        { 0x8 | 0x1, { "output", "manualOutput", "alarm" } },
        { 0x10, { "manualOutput" } },
        { 0x1000 | 0x1, { "alarm" } },
        { 0x10000 | 0x2, { "canInput" } },
        { 0x400, { "output", "manualOutput", "alarm", "predefinedOutput" } },
    };
    for (const MaskCase& c : cases) {
        // Adds the mask to a failure message, since all masks share one test and the assertion
        // line alone would not tell them apart.
        SCOPED_TRACE(c.mask);
        std::vector<std::string> accepted;
        for (const Channel& ch : channels)
            if (channelFilterAccepts(ch.flags, c.mask))
                accepted.push_back(ch.name);
        EXPECT_EQ(accepted, c.accepted);
    }
}

} // namespace
