// Placeholder filling, argument rendering and the translation hook.
#include "vork/base/format.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "vork/base/translator.h"

using vork::FormatArgs;
using vork::String;

namespace {

std::wstring wide(const String& s)
{
    return std::wstring(s.wc_str(), s.length());
}

struct PlaceholderCase
{
    const char* name;
    const wchar_t* format;
    std::vector<const wchar_t*> args;
    const wchar_t* result;
};

void PrintTo(const PlaceholderCase& c, std::ostream* os)
{
    *os << c.name;
}

const PlaceholderCase placeholderCases[] = {
    { "counting_from_zero", L"%0 %1", { L"a", L"b" }, L"a b" },
    { "counting_from_one", L"%1 %2", { L"a", L"b" }, L"a b" },
    { "reversed_order", L"%2-%1", { L"a", L"b" }, L"b-a" },
    { "same_number_twice", L"%1 and %1", { L"x" }, L"x and x" },
    { "missing_argument_stays", L"%1 %2 %3", { L"a", L"b" }, L"a b %3" },
    { "trailing_percent", L"100%", {}, L"100%" },
    { "double_percent", L"50%% of %1", { L"x" }, L"50% of x" },
    { "double_percent_before_digit", L"%%1 is %1", { L"x" }, L"%1 is x" },
    { "brace_form", L"%{1:anything} done", { L"x" }, L"x done" },
    { "brace_without_close", L"%{1abc", { L"x" }, L"x" },
    { "brace_without_digit", L"%{x} %1", { L"a" }, L"%{x} a" },
    { "adjacent_placeholders", L"%1%2", { L"a", L"b" }, L"ab" },
    { "digit_run_ends_at_letter", L"%1st", { L"a" }, L"ast" },
    { "percent_then_letter", L"%s %1", { L"a" }, L"%s a" },
    { "gap_in_numbers", L"%3 %7", { L"a", L"b" }, L"a b" },
    { "no_arguments", L"%1 left", {}, L"%1 left" },
    { "zero_without_arguments", L"%0 left", {}, L"%0 left" },
    { "zero_based_one_past_the_last_argument_stays", L"%0 %1", { L"a" }, L"a %1" },
    { "one_past_the_last_argument_before_the_first", L"%1 %0", { L"a" }, L"%1 a" },
    { "zero_based_last_argument_taken", L"%0 %1 %2", { L"a", L"b" }, L"a b %2" },
    { "extra_arguments", L"only %1", { L"a", L"b" }, L"only a" },
    { "argument_with_percent_not_rescanned", L"%1 %2", { L"%2", L"b" }, L"%2 b" },
    { "single_percent_in_literal_kept", L"a % b %1", { L"x" }, L"a % b x" },
    { "triple_percent", L"%%%1", { L"x" }, L"%x" },
    { "overlong_number_wraps_negative_stops", L"%1 %4294967295 %2", { L"a", L"b" }, L"a %4294967295 %2" },
    { "empty_format", L"", { L"a" }, L"" },
};

class BasePlaceholders : public ::testing::TestWithParam<PlaceholderCase>
{
};

TEST_P(BasePlaceholders, Fill)
{
    const PlaceholderCase& c = GetParam();
    FormatArgs chain(c.format);
    for (const wchar_t* a : c.args)
        chain.arg(a);
    EXPECT_EQ(wide(chain.str()), c.result);
}

INSTANTIATE_TEST_SUITE_P(Cases, BasePlaceholders, ::testing::ValuesIn(placeholderCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BaseFormat, MalformedFormatsNeverCrash)
{
    const wchar_t* formats[]
        = { L"%", L"%%", L"%{", L"%{}", L"%{9", L"%99999999999999999999", L"{%}", L"%-1", L"%{1%2}", L"%0%" };
    for (const wchar_t* f : formats) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(f)));
        EXPECT_NO_THROW(FormatArgs(f).arg(L"a").arg(L"b").str());
    }
    EXPECT_EQ(wide(FormatArgs(L"%").arg(L"a").str()), L"%");
    EXPECT_EQ(wide(FormatArgs(L"%{1%2}").arg(L"a").str()), L"a");
}

TEST(BaseFormat, ArgumentRendering)
{
    const struct
    {
        const char* name;
        String result;
        const wchar_t* expected;
    } cases[] = {
        { "real_fixed", FormatArgs(L"%1 MB").argReal(12.5, 'f', 2), L"12.50 MB" },
        { "real_shortest", FormatArgs(L"%1").argReal(2.5), L"2.5" },
        { "int_zero_filled", FormatArgs(L"%1").argInt(5, 2, 10, L'0'), L"05" },
        { "int_wider_than_field_kept_whole", FormatArgs(L"%1").argInt(123, 2, 10, L'0'), L"123" },
        { "int_left_aligned", FormatArgs(L"[%1]").argInt(7, -3), L"[7  ]" },
        { "int_hex", FormatArgs(L"0x%1").argInt(255, 4, 16, L'0'), L"0x00FF" },
        { "unsigned_decimal", FormatArgs(L"%1").argNumber(4294967295u), L"4294967295" },
        { "int64", FormatArgs(L"%1").argNumber(-9000000000LL), L"-9000000000" },
        { "uint16", FormatArgs(L"%1").argNumber(static_cast<unsigned short>(65535)), L"65535" },
        { "ansi_text", FormatArgs(L"%1").argText("\x80"), L"\u20AC" },
        { "wide_null", FormatArgs(L"<%1>").argWide(nullptr), L"<>" },
        { "bool", FormatArgs(L"%1/%2").argBool(true).argBool(false), L"true/false" },
        { "mixed_order", FormatArgs(L"%2:%1").argInt(1).argRef(L"b"), L"b:1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wide(c.result), c.expected);
    }
}

class BaseTranslate : public ::testing::Test
{
protected:
    void TearDown() override { vork::setTranslationHook({}); }
};

TEST_F(BaseTranslate, WithoutHookTextIsUnchanged)
{
    EXPECT_EQ(wide(vork::translate(L"Colour")), L"Colour");
}

TEST_F(BaseTranslate, HookMayTranslateRecursively)
{
    vork::setTranslationHook([](const String& text) -> String {
        if (text == L"inner")
            return String(L"INNER");
        return text + L"+" + vork::translate(L"inner");
    });
    EXPECT_EQ(wide(vork::translate(L"outer")), L"outer+INNER");
}

TEST_F(BaseTranslate, HookIsCalledFromManyThreads)
{
    std::atomic<int> calls { 0 };
    vork::setTranslationHook([&](const String& text) {
        ++calls;
        return text;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i)
                vork::translate(L"x");
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(calls.load(), 800);
}

TEST_F(BaseTranslate, AmericanTranslatorBehindTheHook)
{
    vork::installTranslator(std::make_unique<vork::AmericanTranslator>());
    EXPECT_EQ(wide(FormatArgs(vork::translate(L"Favourite colour: %1")).arg(L"grey").str()),
        L"Favorite color: grey");
    vork::installTranslator(nullptr);
    EXPECT_EQ(wide(vork::translate(L"colour")), L"colour");
}

struct SpellingCase
{
    const wchar_t* british;
    const wchar_t* american;
};

TEST(BaseAmericanTranslator, WordsAndSeparators)
{
    const SpellingCase cases[] = {
        { L"Colour", L"Color" },
        { L"COLOURS", L"COLORS" },
        { L"colours", L"colors" },
        { L"ColoUr", L"ColoUr" },
        { L"Favourite colour.", L"Favorite color." },
        { L"Grey-blue centre", L"Gray-blue center" },
        { L"colourful", L"colourful" },
        { L"", L"" },
        { L"Tyres  and\tlitres", L"Tires  and\tliters" },
        { L"maths", L"math" },
        { L"It's unrecognised", L"It's unrecognized" },
    };
    vork::AmericanTranslator translator;
    for (int round = 0; round < 2; ++round) {
        for (const SpellingCase& c : cases) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(c.british)));
            EXPECT_EQ(wide(translator.translate(c.british)), c.american);
        }
    }
}

} // namespace
