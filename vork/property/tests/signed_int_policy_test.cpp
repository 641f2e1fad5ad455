// Text of signed 16-bit values by base, through the policy and through the digits alone.
#include "vork/property/signed_int_policy.h"

#include "vork/base/numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(SignedIntPolicy, TextByBase)
{
    struct Case
    {
        const char* name;
        std::int32_t base;
        std::int16_t value;
        const wchar_t* text;
    } cases[] = {
        { "zero decimal", 10, 0, L"0" },
        { "zero binary", 2, 0, L"0b0000000000000000" },
        { "zero hex", 16, 0, L"0x0000" },
        { "minus one decimal", 10, -1, L"-1" },
        { "minus one binary", 2, -1, L"0b1111111111111111" },
        { "minus one hex", 16, -1, L"0xFFFF" },
        { "minus one octal", 8, -1, L"177777" },
        { "lowest decimal", 10, -32768, L"-32768" },
        { "lowest hex", 16, -32768, L"0x8000" },
        { "highest decimal", 10, 32767, L"32767" },
        { "highest hex", 16, 32767, L"0x7FFF" },
        { "byte hex", 16, 255, L"0x00FF" },
        { "five binary", 2, 5, L"0b0000000000000101" },
        { "odd base", 3, 12, L"???12" },
        { "odd base negative", 3, -5, L"???-5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vork::SignedIntPolicy { c.base }.toText(c.value), vork::String(c.text));
    }
}

TEST(SignedIntPolicy, DigitsWithoutPrefixOrFill)
{
    EXPECT_EQ(vork::int16Text(-1, 16), vork::String(L"FFFF"));
    EXPECT_EQ(vork::int16Text(5, 2), vork::String(L"101"));
    EXPECT_EQ(vork::int16Text(-1, 8), vork::String(L"177777"));
    EXPECT_EQ(vork::int16Text(-7, 10), vork::String(L"-7"));
}

} // namespace
