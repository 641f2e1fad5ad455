// The J1939 NAME value: fields, mask, text form and comparisons.
#include "editor/matrix/j1939_device_name.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using Bytes = VJ1939DeviceName::Bytes;

TEST(J1939DeviceName, ParsesAndFormatsSixteenDigits)
{
    const struct
    {
        const char* name;
        const char* text;
        bool ok;
        Bytes bytes;
        std::uint16_t mask;
    } cases[] = {
        { "sixteen zeros", "0000000000000000", true, {}, 0 },
        { "byte 0 first", "0011223344556677", true, { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77 }, 511 },
        { "upper case", "A0B1C2D3E4F5A6B7", true, { 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5, 0xA6, 0xB7 }, 511 },
        { "seventeen digits read sixteen", "00112233445566778", true,
            { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77 }, 511 },
        { "fifteen digits", "001122334455667", false, {}, 0 },
        { "fifteenth character no digit", "00112233445566g7", false, {}, 0 },
        { "blank inside", "0011 22334455667", false, {}, 0 },
        { "lower case", "a0b1c2d3e4f5a6b7", true, { 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5, 0xA6, 0xB7 }, 511 },
        { "the ends of each digit range", "09aAfF9009afAF00", true,
            { 0x09, 0xAA, 0xFF, 0x90, 0x09, 0xAF, 0xAF, 0x00 }, 511 },
        // the characters just beside the digits and letters
        { "slash", "000/000000000000", false, {}, 0 },
        { "colon", "000:000000000000", false, {}, 0 },
        { "at sign", "000@000000000000", false, {}, 0 },
        { "capital G", "000G000000000000", false, {}, 0 },
        { "backquote", "000`000000000000", false, {}, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VJ1939DeviceName name(0x0102030405060708ull);
        EXPECT_EQ(name.Parse(c.text), c.ok);
        EXPECT_EQ(name.Mask(), c.mask);
        if (c.ok) {
            EXPECT_EQ(name.GetBytes(), c.bytes);
        }
    }
    VJ1939DeviceName name;
    ASSERT_TRUE(name.Parse("0011223344556677"));
    EXPECT_EQ(name.Format(), "0011223344556677");
    ASSERT_TRUE(name.Parse("A0B1C2D3E4F5A6B7"));
    EXPECT_EQ(name.Format(), "a0b1c2d3e4f5a6b7");
}

TEST(J1939DeviceName, EachFieldFillsItsBitsAndMaskBit)
{
    const struct
    {
        const char* name;
        void (*set)(VJ1939DeviceName&);
        std::uint16_t maskBit;
        Bytes bytes;
        Bytes byteMask;
    } cases[] = {
        { "arbitrary address capable", [](VJ1939DeviceName& n) { n.SetArbitraryAddressCapable(true); }, 0x001,
            { 0, 0, 0, 0, 0, 0, 0, 0x80 }, { 0, 0, 0, 0, 0, 0, 0, 0x80 } },
        { "industry group", [](VJ1939DeviceName& n) { n.SetIndustryGroup(0xF); }, 0x002,
            { 0, 0, 0, 0, 0, 0, 0, 0x70 }, { 0, 0, 0, 0, 0, 0, 0, 0x70 } },
        { "vehicle system instance", [](VJ1939DeviceName& n) { n.SetVehicleSystemInstance(0x1A); }, 0x004,
            { 0, 0, 0, 0, 0, 0, 0, 0x0A }, { 0, 0, 0, 0, 0, 0, 0, 0x0F } },
        { "vehicle system", [](VJ1939DeviceName& n) { n.SetVehicleSystem(0x7F); }, 0x008,
            { 0, 0, 0, 0, 0, 0, 0xFE, 0 }, { 0, 0, 0, 0, 0, 0, 0xFE, 0 } },
        { "function", [](VJ1939DeviceName& n) { n.SetFunction(0x81); }, 0x010, { 0, 0, 0, 0, 0, 0x81, 0, 0 },
            { 0, 0, 0, 0, 0, 0xFF, 0, 0 } },
        { "function instance", [](VJ1939DeviceName& n) { n.SetFunctionInstance(3); }, 0x020,
            { 0, 0, 0, 0, 0x18, 0, 0, 0 }, { 0, 0, 0, 0, 0xF8, 0, 0, 0 } },
        { "ECU instance", [](VJ1939DeviceName& n) { n.SetEcuInstance(5); }, 0x040,
            { 0, 0, 0, 0, 0x05, 0, 0, 0 }, { 0, 0, 0, 0, 0x07, 0, 0, 0 } },
        { "manufacturer code", [](VJ1939DeviceName& n) { n.SetManufacturerCode(0x7FF); }, 0x080,
            { 0, 0, 0xE0, 0xFF, 0, 0, 0, 0 }, { 0, 0, 0xE0, 0xFF, 0, 0, 0, 0 } },
        { "identity number", [](VJ1939DeviceName& n) { n.SetIdentityNumber(0x123456); }, 0x100,
            { 0x56, 0x34, 0x12, 0, 0, 0, 0, 0 }, { 0xFF, 0xFF, 0x1F, 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VJ1939DeviceName name;
        c.set(name);
        EXPECT_EQ(name.Mask(), c.maskBit);
        Bytes bytes {};
        Bytes mask {};
        name.GetNameAndMask(&bytes, &mask);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(mask, c.byteMask);
    }
}

TEST(J1939DeviceName, ComparesUnderMasks)
{
    const VJ1939DeviceName full(true, 2, 1, 0x10, 0x81, 3, 5, 0x2AB, 0x12345);
    EXPECT_EQ(full.Mask(), 511);
    EXPECT_TRUE(full.IsSet());

    VJ1939DeviceName function;
    function.SetFunction(0x81);
    EXPECT_TRUE(function.Matches(full));
    EXPECT_TRUE(full.Matches(function));
    function.SetFunction(0x82);
    EXPECT_FALSE(function.Matches(full));
    EXPECT_FALSE(VJ1939DeviceName().Matches(full));
    EXPECT_FALSE(full.Matches(VJ1939DeviceName::Empty()));

    Bytes other = full.GetBytes();
    other[2] = static_cast<std::uint8_t>(other[2] ^ 0x01); // an identity-number bit
    EXPECT_FALSE(full.EqualsMasked(other, 511));
    EXPECT_TRUE(full.EqualsMasked(other, VJ1939DeviceName::kManufacturerCode));
    other[2] = static_cast<std::uint8_t>(other[2] ^ 0x20); // and a manufacturer-code bit
    EXPECT_FALSE(full.EqualsMasked(other, VJ1939DeviceName::kManufacturerCode));

    EXPECT_EQ(VJ1939DeviceName(0).Mask(), 0);
    EXPECT_EQ(VJ1939DeviceName(0x8000000000000000ull).Mask(), 511);
    EXPECT_EQ(VJ1939DeviceName(0x8000000000000000ull).GetBytes()[7], 0x80);
}

} // namespace
} // namespace editor
