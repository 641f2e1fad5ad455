// UUIDs: text forms over the GUID byte layout, the hex forms, ordering by raw bytes and creation.
#include "vork/sys/uuid.h"

#include "vork/base/exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using vork::Uuid;

TEST(Uuid, TextFormFollowsTheGuidLayout)
{
    Uuid id(vork::String("00112233-4455-6677-8899-AABBCCDDEEFF"));
    const std::array<std::uint8_t, 16> expected { 0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99,
        0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF };
    EXPECT_EQ(id.bytes(), expected);
    EXPECT_EQ(vork::uuidToString(id), vork::String("00112233-4455-6677-8899-aabbccddeeff"));
    EXPECT_EQ(vork::uuidToNarrowString(id), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(vork::uuidToString(vork::uuidOne), vork::String("00000000-0000-0000-0000-000000000001"));
    EXPECT_TRUE(Uuid::nil().isNil());
    EXPECT_EQ(vork::uuidToString(Uuid()), vork::String("00000000-0000-0000-0000-000000000000"));
}

TEST(Uuid, BracedTextWrapsTheCanonicalText)
{
    Uuid id(vork::String("D0C359BC-17CB-422E-BF03-AC5B744F9E91"));
    EXPECT_EQ(vork::uuidToBracedString(id), vork::String("{d0c359bc-17cb-422e-bf03-ac5b744f9e91}"));
    EXPECT_EQ(vork::uuidToBracedString(Uuid()), vork::String("{00000000-0000-0000-0000-000000000000}"));
}

TEST(Uuid, MalformedTextIsRejected)
{
    const char* bad[] = {
        "",
        "not a uuid",
        "{00112233-4455-6677-8899-aabbccddeeff}",
        "00112233-4455-6677-8899-aabbccddeef",
        "00112233-4455-6677-8899-aabbccddeeff0",
        "00112233+4455-6677-8899-aabbccddeeff",
        "0011223g-4455-6677-8899-aabbccddeeff",
        "001122334455-6677-8899-aabbccddeeff-",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Uuid out = vork::uuidOne;
        EXPECT_FALSE(Uuid::parse(out, vork::String(text)));
        EXPECT_FALSE(Uuid::parse(out, std::string(text)));
        EXPECT_EQ(out, vork::uuidOne) << "untouched on failure";
        try {
            Uuid thrown { vork::String(text) };
            ADD_FAILURE() << "no exception";
        } catch (const vork::Exception& e) {
            EXPECT_EQ(e.message(), vork::String("Could not create UUID"));
        }
    }
    Uuid wide;
    EXPECT_FALSE(Uuid::parse(wide, vork::String(L"00112233-4455-6677-8899-aabbccddee\u0130f")));
}

// Every digit in both places of a byte, and the round trip back.
TEST(Uuid, HexFormsOfEveryDigit)
{
    const struct
    {
        std::uint8_t bytes[16];
        const char* hex;
    } cases[] = {
        { { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF },
            "00112233445566778899AABBCCDDEEFF" },
        { { 0xF0, 0x1F, 0x20, 0x7F, 0x80, 0xA5, 0x5A, 0xC3, 0x3C, 0x96, 0x69, 0xE1, 0x1E, 0xD2, 0x2D, 0xB4 },
            "F01F207F80A55AC33C9669E11ED22DB4" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        char hex[33];
        vork::uuidToHex(c.bytes, hex);
        EXPECT_STREQ(hex, c.hex);
        std::uint8_t back[16] = {};
        ASSERT_TRUE(vork::uuidFromHex(back, c.hex));
        EXPECT_EQ(std::memcmp(back, c.bytes, 16), 0);
    }
}

TEST(Uuid, HexFormsAreTheBytesInMemoryOrder)
{
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = std::uint8_t(i);
    char hex[33];
    vork::uuidToHex(bytes, hex);
    EXPECT_STREQ(hex, "000102030405060708090A0B0C0D0E0F");
    std::uint8_t back[16] = {};
    ASSERT_TRUE(vork::uuidFromHex(back, "000102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(std::memcmp(back, bytes, 16), 0);
    EXPECT_FALSE(vork::uuidFromHex(back, "0001020304050607080X0A0B0C0D0E0F"));
    EXPECT_FALSE(vork::uuidFromHex(back, "0001")) << "stops at the terminator";
    EXPECT_EQ(std::memcmp(back, bytes, 16), 0);

    char buffer[33] = "unchanged";
    EXPECT_FALSE(vork::copyHexUuid(buffer, "0001"));
    EXPECT_FALSE(vork::copyHexUuid(buffer, std::string(33, 'A')));
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_TRUE(vork::copyHexUuid(buffer, "000102030405060708090A0B0C0D0E0F"));
    EXPECT_STREQ(buffer, "000102030405060708090A0B0C0D0E0F");
}

TEST(Uuid, OrderIsTheOrderOfTheRawBytes)
{
    // Texts in ascending order; the first field is stored little-endian, so the bytes are not.
    Uuid a(vork::String("00000001-0000-0000-0000-000000000000"));
    Uuid b(vork::String("00000100-0000-0000-0000-000000000000"));
    EXPECT_TRUE(b < a) << "byte 0 of a is 0x01, of b 0x00";
    EXPECT_FALSE(a < b);
    Uuid high(vork::String("000000ff-0000-0000-0000-000000000000"));
    Uuid low(vork::String("0000007f-0000-0000-0000-000000000000"));
    EXPECT_TRUE(low < high) << "bytes compare unsigned";
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(a == Uuid(a));
    EXPECT_TRUE(a != b);
}

TEST(Uuid, NewUuidsAreRandomVersion4)
{
    std::set<Uuid> seen;
    for (int i = 0; i < 1000; ++i) {
        Uuid id(true);
        EXPECT_FALSE(id.isNil());
        std::string text = vork::uuidToNarrowString(id);
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        seen.insert(id);
        Uuid round;
        ASSERT_TRUE(Uuid::parse(round, text));
        EXPECT_EQ(round, id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}
