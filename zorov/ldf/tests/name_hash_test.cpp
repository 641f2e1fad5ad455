// The name hash: the same value for a text wherever the text lies and however long it is, a word
// at a time or byte by byte; the values of known names stay what the name maps were built with.
#include "zorov/ldf/name_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The hash byte by byte: each full word, then the last bytes, first of them lowest.
std::size_t byteByByte(std::string_view text)
{
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ULL;
    std::uint64_t hash = text.size() * kMultiplier;
    for (std::size_t start = 0; start < text.size(); start += 8) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < 8 && start + i < text.size(); ++i)
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[start + i])) << (8 * i);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    }
    return static_cast<std::size_t>(hash);
}

TEST(NameHash, EveryLengthAndPlaceGivesTheByteByByteValue)
{
    // Bytes of every kind, the high ones too, so that no byte is taken as signed.
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t start = 0; start < 16; ++start) {
            const std::string_view text(bytes.data() + start, length);
            ASSERT_EQ(zorov_ldf::nameHash(text), byteByByte(text)) << "length " << length << " at " << start;
        }
    }
}

TEST(NameHash, KnownNamesKeepTheirValues)
{
    // The values the name maps were built with: a map walked in bucket order depends on them.
    struct Case
    {
        std::string_view text;
        std::uint64_t value;
    };
    const Case cases[] = {
        { "", 0 },
        { "ms", 0x0bfd29165ad6f9c5ULL },
        { "MasterReq", 0x03b132eca3711c67ULL },
        { "Signal_00000_State", 0x8980a2dc84592fb9ULL },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zorov_ldf::nameHash(c.text), static_cast<std::size_t>(c.value)) << c.text;
        EXPECT_EQ(byteByByte(c.text), static_cast<std::size_t>(c.value)) << c.text;
    }
    // Every byte counts, its place and the length too.
    EXPECT_NE(zorov_ldf::nameHash("ab"), zorov_ldf::nameHash("ba"));
    EXPECT_NE(zorov_ldf::nameHash(std::string_view("a\0", 2)), zorov_ldf::nameHash("a"));
    EXPECT_NE(zorov_ldf::nameHash("Signal_00000_Statf"), zorov_ldf::nameHash("Signal_00000_State"));
    EXPECT_NE(zorov_ldf::nameHash("Tignal_00000_State"), zorov_ldf::nameHash("Signal_00000_State"));
}

TEST(NameHash, SameNameIsEqualityAtEveryLengthAndPlace)
{
    std::string bytes;
    for (int i = 0; i < 64; ++i)
        bytes.push_back(static_cast<char>((i * 53 + 7) & 0xFF));
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string text = bytes.substr(3, length);
        // The same bytes elsewhere in memory.
        const std::string copy = "--" + text;
        const std::string_view same(copy.data() + 2, length);
        EXPECT_TRUE(zorov_ldf::sameName(text, same)) << "length " << length;
        // One byte different, at each place.
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = text;
            changed[at] = static_cast<char>(changed[at] ^ 0x20);
            EXPECT_FALSE(zorov_ldf::sameName(text, changed)) << "length " << length << " at " << at;
            EXPECT_FALSE(zorov_ldf::sameName(changed, text)) << "length " << length << " at " << at;
        }
        // A text that starts the same but is longer or shorter.
        EXPECT_FALSE(zorov_ldf::sameName(text, bytes.substr(3, length + 1))) << "length " << length;
        if (length > 0)
            EXPECT_FALSE(zorov_ldf::sameName(text, bytes.substr(3, length - 1))) << "length " << length;
    }
}

} // namespace
