// Hexadecimal, OEM, radix and decimal-zero helpers.
#include "vork/base/hex.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using vork::String;

namespace {

std::wstring wide(const String& s)
{
    return std::wstring(s.wc_str(), s.length());
}

TEST(BaseHex, DigitsAndPairs)
{
    const struct
    {
        wchar_t c;
        bool valid;
        int value;
    } digits[] = { { L'0', true, 0 }, { L'9', true, 9 }, { L'A', true, 10 }, { L'f', true, 15 },
        { L'g', false, 0 }, { L' ', false, 0 }, { L'\uFF11', false, 0 } };
    for (const auto& d : digits) {
        SCOPED_TRACE(static_cast<int>(d.c));
        int value = -1;
        EXPECT_EQ(vork::parseHexDigit(d.c, value), d.valid);
        EXPECT_EQ(value, d.valid ? d.value : -1);
        EXPECT_EQ(vork::hexDigitValue(d.c), d.value);
    }
    std::uint8_t byte = 0x11;
    EXPECT_TRUE(vork::parseHexByte(L'a', L'B', byte));
    EXPECT_EQ(byte, 0xAB);
    EXPECT_FALSE(vork::parseHexByte(L'x', L'0', byte));
    EXPECT_FALSE(vork::parseHexByte(L'0', L'x', byte));
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(vork::hexPairValue(L'F', L'z'), 0xF0);
    EXPECT_EQ(vork::hexPairValue(L'?', L'7'), 0x07);
}

TEST(BaseHex, Encoding)
{
    const std::uint8_t bytes[] = { 0x00, 0xAB };
    EXPECT_EQ(vork::toHex(bytes, 2), "00ab");
    EXPECT_EQ(vork::toHex(bytes, 0), "");
    char buffer[5] = { 'x', 'x', 'x', 'x', 'x' };
    vork::toHex(bytes, 2, buffer);
    EXPECT_STREQ(buffer, "00ab");
    std::uint8_t digest[20];
    for (int i = 0; i < 20; ++i)
        digest[i] = static_cast<std::uint8_t>(i * 13);
    EXPECT_EQ(wide(vork::digestToHex(digest)), L"000D1A2734414E5B6875828F9CA9B6C3D0DDEAF7");
}

TEST(BaseHex, OemText)
{
    EXPECT_EQ(wide(vork::fromOem("\xC9\xCD\xBB \x81")), L"\u2554\u2550\u2557 \u00FC");
    EXPECT_EQ(wide(vork::fromOem(nullptr)), L"");
    EXPECT_EQ(vork::toOem(L"\u2554\u00FC\u20AC"), "\xC9\x81?");
}

TEST(BaseHex, DetectRadix)
{
    const struct
    {
        const wchar_t* text;
        int base;
        const wchar_t* rest;
    } cases[] = {
        { L"b101", 2, L"101" },
        { L"B0", 2, L"0" },
        { L"0b101", 2, L"101" },
        { L"0x1F", 16, L"1F" },
        { L"0X1f", 16, L"1f" },
        { L"$ff", 16, L"ff" },
        { L"-12", 10, L"-12" },
        { L"42", 10, L"42" },
        { L"x1", 0, L"" },
        { L"bz", 0, L"" },
        { L"", 0, L"" },
        { L"0b2", 10, L"0b2" },
        { L"9", 10, L"9" },
        { L"0", 10, L"0" },
        { L":1", 0, L"" },
        { L"/1", 0, L"" },
        { L"+1", 0, L"" },
        { L"b2", 0, L"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        String rest(L"stale");
        EXPECT_EQ(vork::detectRadix(c.text, rest), c.base);
        EXPECT_EQ(wide(rest), c.rest);
        EXPECT_EQ(vork::detectRadix(c.text), c.base);
    }
}

TEST(BaseHex, TrimDecimalZeros)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* result;
    } cases[] = {
        { L"1.2500", L"1.25" },
        { L"3.000", L"3" },
        { L"100", L"100" },
        { L"10.0", L"10" },
        { L"0.0", L"0" },
        { L"1.500e+20", L"1.5e+20" },
        { L"2.0E-10", L"2E-10" },
        { L"", L"" },
        { L".000", L"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        String s(c.text);
        vork::trimDecimalZeros(s);
        EXPECT_EQ(wide(s), c.result);
    }
}

TEST(BaseHex, DecimalPointOfTheStream)
{
    std::ostringstream stream;
    EXPECT_EQ(vork::decimalPoint(stream), '.');
    EXPECT_EQ(vork::decimalPoint(std::cout), '.');
}

} // namespace
