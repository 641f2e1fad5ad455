// Number formatting and parsing through vork::String.
#include "vork/base/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <locale>

using vork::String;

namespace {

std::wstring wide(const String& s)
{
    return std::wstring(s.wc_str(), s.length());
}

TEST(BaseNumbers, IntegerText)
{
    const struct
    {
        const char* name;
        String text;
        const wchar_t* expected;
    } cases[] = {
        { "minus_one_decimal", String::number(-1), L"-1" },
        { "minus_one_hex", String::number(-1, 16), L"FFFFFFFF" },
        { "minus_one_binary", String::number(-1, 2), L"11111111111111111111111111111111" },
        { "unknown_base", String::number(10, 5), L"???10" },
        { "zero_binary", String::number(0, 2), L"0" },
        { "zero_hex", String::number(0, 16), L"0" },
        { "hex_upper_case", String::number(48879, 16), L"BEEF" },
        { "octal", String::number(8, 8), L"10" },
        { "octal_negative_as_unsigned", String::number(-1, 8), L"37777777777" },
        { "int_min", String::number(std::numeric_limits<int>::min()), L"-2147483648" },
        { "uint_max", String::number(4294967295u), L"4294967295" },
        { "ushort_hex", String::number(static_cast<unsigned short>(0xABCD), 16), L"ABCD" },
        { "int64_min", String::number(std::numeric_limits<long long>::min()), L"-9223372036854775808" },
        { "int64_minus_one_hex", String::number(-1LL, 16), L"FFFFFFFFFFFFFFFF" },
        { "uint64_max", String::number(std::numeric_limits<unsigned long long>::max()),
            L"18446744073709551615" },
        { "long_binary", String::number(5L, 2), L"101" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wide(c.text), c.expected);
    }
}

TEST(BaseNumbers, RealText)
{
    const struct
    {
        const char* name;
        double value;
        char format;
        int precision;
        const wchar_t* expected;
    } cases[] = {
        { "fixed_two", 2.5, 'f', 2, L"2.50" },
        { "shortest", 2.5, 'g', -1, L"2.5" },
        { "shortest_whole", 100.0, 'g', -1, L"100" },
        { "shortest_three", 3.0, 'g', -1, L"3" },
        { "shortest_small_exponent", 1e-20, 'g', -1, L"1e-20" },
        { "shortest_exponent_mantissa", 1.5e-20, 'g', -1, L"1.5e-20" },
        { "fixed_shortest_trims", 2.0, 'f', -1, L"2" },
        { "fixed_shortest_keeps_integer_zeros", 100.0, 'f', -1, L"100" },
        { "scientific_shortest_keeps_exponent", 1.5e20, 'e', -1, L"1.5e+20" },
        { "scientific_upper", 1234.5, 'E', 2, L"1.23E+03" },
        { "general_upper", 1e-20, 'G', 3, L"1E-20" },
        { "general_precision", 3.14159, 'g', 3, L"3.14" },
        { "fixed_zero_precision", 2.5, 'f', 0, L"2" },
        { "negative", -0.125, 'g', -1, L"-0.125" },
        { "shortest_ten_digits", 1.0 / 3.0, 'g', -1, L"0.3333333333" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wide(String::number(c.value, c.format, c.precision)), c.expected);
    }
}

// A global locale with a decimal comma, as a user's locale may have.
struct CommaPoint : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};
struct WideCommaPoint : std::numpunct<wchar_t>
{
    wchar_t do_decimal_point() const override { return L','; }
};

TEST(BaseNumbers, NumbersIgnoreTheGlobalLocale)
{
    const std::locale saved = std::locale::global(
        std::locale(std::locale(std::locale::classic(), new CommaPoint), new WideCommaPoint));
    const String text = String::number(2.5, 'f', 1);
    const float parsed = String(L"2.5").toFloat();
    std::locale::global(saved);
    EXPECT_EQ(wide(text), L"2.5");
    EXPECT_EQ(parsed, 2.5f);
}

struct ParseCase
{
    const char* name;
    const wchar_t* text;
    int base;
    long long value;
    bool ok;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

const ParseCase intCases[] = {
    { "hex_prefix", L"0x1F", -1, 31, true },
    { "dollar_hex", L"$ff", -1, 255, true },
    { "b_binary", L"b101", -1, 5, true },
    { "zero_b_binary_trailing_blank", L"0b101 ", -1, 5, true },
    { "binary_stops_at_blank", L"0b11 01", -1, 3, true },
    { "decimal_with_tail", L"12abc", 10, 12, true },
    { "unknown_base_detected", L"abc", -1, 0, false },
    { "binary_bad_digit", L"102", 2, 2, false },
    { "negative_decimal", L"-42", -1, -42, true },
    { "leading_blanks", L"  7", 10, 7, true },
    { "explicit_hex", L"ff", 16, 255, true },
    { "explicit_hex_with_prefix", L"0x10", 16, 16, true },
    { "octal", L"17", 8, 15, true },
    { "nothing_readable", L"xyz", 10, 0, false },
    { "out_of_range", L"99999999999", 10, 0, false },
    { "prefix_without_digits", L"0x", -1, 0, false },
    { "base_three", L"7", 3, 0, false },
    { "binary_31_ones_fit_int", L"b1111111111111111111111111111111", -1, 0x7FFFFFFF, true },
    { "binary_32_ones_out_of_range_for_int", L"b11111111111111111111111111111111", -1, 0, false },
    { "binary_leading_zeros_do_not_count", L"b000000000000000000000000000000000000001", -1, 1, true },
};

class BaseToInt : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(BaseToInt, WithFlag)
{
    const ParseCase& c = GetParam();
    bool ok = !c.ok;
    const int value = String(c.text).toInt(&ok, c.base);
    EXPECT_EQ(ok, c.ok);
    if (c.ok || c.value != 0) {
        EXPECT_EQ(value, c.value);
    }
}

TEST_P(BaseToInt, WithoutFlagThrowsOnlyOnFailure)
{
    const ParseCase& c = GetParam();
    if (c.ok)
        EXPECT_EQ(String(c.text).toInt(nullptr, c.base), c.value);
    else
        EXPECT_THROW(String(c.text).toInt(nullptr, c.base), vork::BadStringConversion);
}

INSTANTIATE_TEST_SUITE_P(Cases, BaseToInt, ::testing::ValuesIn(intCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BaseNumbers, EmptyTextLeavesFlagUntouched)
{
    for (bool initial : { true, false }) {
        bool ok = initial;
        EXPECT_EQ(String().toInt(&ok), 0);
        EXPECT_EQ(ok, initial);
        EXPECT_EQ(String().toUInt64(&ok, -1), 0u);
        EXPECT_EQ(ok, initial);
        EXPECT_EQ(String().toFloat(&ok), 0.0f);
        EXPECT_EQ(ok, initial);
    }
    EXPECT_NO_THROW(String().toInt());
}

TEST(BaseNumbers, WiderTypes)
{
    bool ok = false;
    EXPECT_EQ(String(L"4294967295").toUInt(&ok), 4294967295u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(String(L"-9223372036854775808").toInt64(&ok), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(ok);
    EXPECT_EQ(String(L"0xFFFFFFFFFFFFFFFF").toUInt64(&ok, -1), std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(ok);
    EXPECT_EQ(String(L"11111111111111111111111111111111").toUInt(&ok, 2), 4294967295u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(String(L"4294967296").toUInt(&ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(String(L"2.75e1").toFloat(&ok), 27.5f);
    EXPECT_TRUE(ok);
    String(L"x1").toFloat(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(String(L" -1.25e-3").toDouble(&ok), -0.00125);
    EXPECT_TRUE(ok);
    EXPECT_EQ(String(L"300000000000000.5").toDouble(&ok), 300000000000000.5);
    EXPECT_TRUE(ok);
    String(L".").toDouble(&ok);
    EXPECT_FALSE(ok);
}

TEST(BaseNumbers, ErrorMessagesNameTextAndType)
{
    const struct
    {
        const char* name;
        std::function<void()> call;
        const wchar_t* message;
    } cases[] = {
        { "int", [] { String(L"abc").toInt(); }, L"Converting: \"abc\" to type: int" },
        { "uint", [] { String(L"q").toUInt(); }, L"Converting: \"q\" to type: unsigned int" },
        { "int64", [] { String(L"q").toInt64(); }, L"Converting: \"q\" to type: __int64" },
        { "uint64", [] { String(L"q").toUInt64(); }, L"Converting: \"q\" to type: unsigned __int64" },
        { "float", [] { String(L"q").toFloat(); }, L"Converting: \"q\" to type: float" },
        { "double", [] { String(L"q").toDouble(); }, L"Converting: \"q\" to type: double" },
        { "bool", [] { String(L"true").parseBool(); }, L"Converting: \"true\" to type: bool" },
        { "working_text_after_prefix", [] { String(L"0b12").toInt(nullptr, -1); },
            L"Converting: \"12\" to type: int" },
        { "unknown_base", [] { String(L"7").toUInt(nullptr, 3); },
            L"Unknown base (3) for conversion of \"7\"" },
        { "undetectable_base", [] { String(L"abc").toInt(nullptr, -1); },
            L"Unknown base (0) for conversion of \"\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const vork::BadStringConversion& e) {
            EXPECT_EQ(wide(e.message()), c.message);
        }
    }
}

TEST(BaseNumbers, ParseBoolAndToBool)
{
    const struct
    {
        const wchar_t* text;
        bool parseOk;
        bool parseValue;
        bool boolOk;
        bool boolValue;
    } cases[] = {
        { L"1", true, true, true, true },
        { L"0", true, false, true, false },
        { L"true", false, false, true, true },
        { L"Yes", false, false, true, true },
        { L"T", false, false, true, true },
        { L"n", false, false, true, false },
        { L"FALSE", false, false, true, false },
        { L"17", false, false, true, true },
        { L"-3", false, false, true, true },
        { L"maybe", false, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        bool ok = !c.parseOk;
        const bool parsed = String(c.text).parseBool(&ok);
        EXPECT_EQ(ok, c.parseOk);
        if (ok) {
            EXPECT_EQ(parsed, c.parseValue);
        }
        ok = !c.boolOk;
        EXPECT_EQ(String(c.text).toBool(&ok), c.boolValue);
        EXPECT_EQ(ok, c.boolOk);
    }
    EXPECT_THROW(String(L"maybe").toBool(), vork::BadStringConversion);
}

} // namespace

TEST(BaseToStringBase, DigitsOfEachBase)
{
    struct Case
    {
        std::uint64_t value;
        int base;
        const char* text;
    } cases[] = {
        { 255, 16, "FF" },
        { 5, 2, "101" },
        { 8, 8, "10" },
        { 0, 2, "0" },
        { 0, 16, "0" },
        { 1234567890, 10, "1234567890" },
        { 0xFFFFFFFFFFFFFFFFull, 16, "FFFFFFFFFFFFFFFF" },
        { 0xFFFFFFFFFFFFFFFFull, 2, "1111111111111111111111111111111111111111111111111111111111111111" },
        { 0xABC, 7, "???2748" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vork::toUtf8(vork::toStringBase(c.value, c.base)), c.text);
    }
}

TEST(BaseNumbers, Int16TextShowsThePatternInBases2816)
{
    const struct
    {
        std::int16_t value;
        int base;
        const char* text;
    } cases[] = {
        { -1, 16, "FFFF" },
        { -1, 8, "177777" },
        { -1, 2, "1111111111111111" },
        { -32768, 16, "8000" },
        { 32767, 16, "7FFF" },
        { -1, 10, "-1" },
        { -32768, 10, "-32768" },
        { 255, 10, "255" },
        { -5, 7, "???-5" },
        { 12, 3, "???12" },
        { 0, 2, "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in base " << c.base);
        EXPECT_EQ(vork::toUtf8(vork::int16Text(c.value, c.base)), c.text);
    }
}

TEST(BaseNumbers, Base2ToUInt64)
{
    struct Case
    {
        const char* name;
        vork::String text;
        std::uint64_t value;
        bool ok;
    } cases[] = {
        { "eleven", L"1011", 11, true },
        { "zero", L"0", 0, true },
        { "empty", L"", 0, true },
        { "bad digit keeps the weights of its place", L"102", 4, false },
        { "bad digit first", L"x01", 1, false },
        { "a trailing blank still counts for the weights", L"101 ", 10, true },
        { "white space ends the walk", L"1 11", 8, true },
        { "sixty-four ones", vork::String(64, L'1'), ~std::uint64_t(0), true },
        { "sixty-four digits with leading zeros", vork::String(63, L'0') + L"1", 1, true },
        { "more than sixty-four digits are cut", L"1" + vork::String(63, L'0') + L"111", std::uint64_t(1) << 63, true },
        { "a bad character past the sixty-fourth is ignored", vork::String(64, L'1') + L"2", ~std::uint64_t(0), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = !c.ok;
        EXPECT_EQ(vork::base2ToUInt64(c.text, &ok), c.value);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(vork::base2ToUInt64(c.text), c.value);
        } else {
            try {
                vork::base2ToUInt64(c.text);
                ADD_FAILURE() << "no exception";
            } catch (const vork::BadStringConversion& e) {
                const std::string what = e.what();
                EXPECT_NE(what.find("\"" + vork::toUtf8(c.text) + "\""), std::string::npos) << what;
                EXPECT_NE(what.find("unsigned __int64"), std::string::npos) << what;
            }
        }
    }
}
