// GUIDs: literal parsing, text forms and ordering.
#include "platform/com/guid.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

using namespace platform::com;

namespace {

constexpr GUID sample = guid("{BBEE7FB0-F7C3-11D2-8CA6-00104BB6FAAD}");

// The static_assert also proves that guid() can be evaluated at compile time, which the static iid
// members of interfaces rely on.
TEST(Guid, LiteralHoldsTheFieldsInTextOrder)
{
    static_assert(sample.Data1 == 0xBBEE7FB0u);
    EXPECT_EQ(sample.Data2, 0xF7C3);
    EXPECT_EQ(sample.Data3, 0x11D2);
    // The fourth text group gives the first two bytes and the last group the other six, in the
    // order written, with no byte swapping.
    const std::uint8_t tail[8] = { 0x8C, 0xA6, 0x00, 0x10, 0x4B, 0xB6, 0xFA, 0xAD };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(sample.Data4[i], tail[i]) << i;
}

TEST(Guid, FormatsUpperOrLowerCase)
{
    EXPECT_EQ(toString(sample), "{BBEE7FB0-F7C3-11D2-8CA6-00104BB6FAAD}");
    EXPECT_EQ(toString(sample, true), "{bbee7fb0-f7c3-11d2-8ca6-00104bb6faad}");
    EXPECT_EQ(toString(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(toU16String(sample), u"{BBEE7FB0-F7C3-11D2-8CA6-00104BB6FAAD}");
}

// Braces are optional but must come as a pair. The refused texts lack the closing brace, have the
// first hyphen one place late, end in the non-hex digit G, or are empty.
TEST(Guid, ParsesTextWithAndWithoutBraces)
{
    struct Case
    {
        const char* text;
        bool ok;
    } cases[] = {
        { "{BBEE7FB0-F7C3-11D2-8CA6-00104BB6FAAD}", true },
        { "{bbee7fb0-f7c3-11d2-8ca6-00104bb6faad}", true },
        { "BBEE7FB0-F7C3-11D2-8CA6-00104BB6FAAD", true },
        { "{BBEE7FB0-F7C3-11D2-8CA6-00104BB6FAAD", false },
        { "{BBEE7FB0F-7C3-11D2-8CA6-00104BB6FAAD}", false },
        { "{BBEE7FB0-F7C3-11D2-8CA6-00104BB6FAAG}", false },
        { "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = parseGuid(c.text);
        EXPECT_EQ(parsed.has_value(), c.ok);
        // An empty optional must not be dereferenced, so the value is compared only for texts that
        // should parse.
        if (c.ok) {
            EXPECT_EQ(*parsed, sample);
        }
    }
}

TEST(Guid, OrdersAndHashesByValue)
{
    constexpr GUID a = guid("{00000001-0000-0000-0000-000000000000}");
    constexpr GUID b = guid("{00000000-0000-0000-0000-000000000001}");
    // The 1 in a sits in Data1 and the 1 in b in the last byte of Data4; the earlier field
    // decides, so b comes first.
    EXPECT_TRUE(b < a);
    // std::set needs a strict order: if a value were less than itself, the duplicate below would
    // not be recognised.
    EXPECT_FALSE(a < a);
    std::set<GUID> ordered { a, b, a };
    EXPECT_EQ(ordered.size(), 2u);
    // Four entries with a given twice leave three, which needs equal values to have equal hashes
    // as well as to compare equal.
    std::unordered_set<GUID, GuidHash> hashed { a, b, sample, a };
    EXPECT_EQ(hashed.size(), 3u);
}

} // namespace
