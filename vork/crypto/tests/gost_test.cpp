// GOST R 34.11-94 with the test parameter set against the published test vectors, streamed in any
// split, and the text form of the digest.
#include "vork/crypto/gost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Prints the digest bytes in storage order, two digits each. This differs from gostDigestText,
// which reverses the bytes within each word and drops leading zeros.
std::string hex(const vork::GostHash& h)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : h) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The message is a std::string so that its length is stored with it and long repeated messages can
// be built in the table.
struct Vector
{
    const char* name;
    std::string message;
    const char* digest;
};

// Published test vectors of the standard's test parameter set.
const Vector kVectors[] = {
    { "empty", "", "ce85b99cc46752fffee35cab9a7b0278abb4c2d2055cff685af4912c49490f8d" },
    { "a", "a", "d42c539e367c66e9c88a801f6649349c21871b4344c6a573f849fdce62f314dd" },
    { "abc", "abc", "f3134348c44fb1b2a277729e2285ebb5cb5e0f29c975bc753b70497c06a4d51d" },
    { "message digest", "message digest",
        "ad4434ecb18f2c99b60cbe59ec3d2469582b65273f48de72db2fde16a4889a4d" },
    { "fox", "The quick brown fox jumps over the lazy dog",
        "77b7fa410c9ac58a25f49bca7d0468c9296529315eaca76bd1a10f376d1f4294" },
    { "one block", "This is message, length=32 bytes",
        "b1c466d37519b82e8319819ff32595e047a28cb6f83eff1c6916a815a637fffa" },
    { "50 bytes", "Suppose the original message has length = 50 bytes",
        "471aba57a60a770d3a76130635c1fbea4ef14de51f78b4ae57dd893b62f55208" },
    { "128 U", std::string(128, 'U'), "53a3a3ed25180cef0c1d85a074273e551c25660a87062a52d926a9e8fe5733a4" },
    { "million a", std::string(1000000, 'a'),
        "5c00ccc2734cdd3332d3d4749576e3c1a7dbaf0e7ea74e9fa602413c90a129fa" },
};

TEST(GostDigest, PublishedVectors)
{
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(hex(vork::gostDigest(v.message.data(), v.message.size())), v.digest);
    }
}

TEST(GostDigest, AnySplitGivesTheSameDigest)
{
    // 50 + 70 = 120 bytes: three full 32-byte blocks and 24 bytes left over, so both whole blocks
    // and a partial last one are hashed.
    const std::string message = "Suppose the original message has length = 50 bytes" + std::string(70, 'x');
    const vork::GostHash whole = vork::gostDigest(message.data(), message.size());
    // The pieces lie just below, at and above the 32-byte block, so buffered bytes meet new ones
    // at different offsets; 64 delivers two blocks at once.
    for (std::size_t chunk : { 1u, 3u, 31u, 32u, 33u, 64u }) {
        SCOPED_TRACE(chunk);
        vork::GostDigest context;
        context.init();
        // An update of length 0 with a null pointer must leave the state unchanged, even before
        // any data.
        context.update(nullptr, 0);
        // The minimum cuts the last piece to what remains: with chunk 33 the pieces are 33, 33, 33
        // and 21 bytes.
        for (std::size_t at = 0; at < message.size(); at += chunk)
            context.update(message.data() + at, std::min(chunk, message.size() - at));
        vork::GostHash out;
        context.final(out.data());
        EXPECT_EQ(out, whole);
    }
}

TEST(GostDigest, TextIsEightLittleEndianWordsWithoutLeadingZeros)
{
    struct Case
    {
        const char* name;
        std::string message;
        const char* text;
    };
    // The first digest begins with the bytes ce 85 b9 9c, which read as a little-endian word give
    // 9CB985CE. In the second, a6 0a 77 0d is 0D770AA6 and loses its leading zero, leaving seven
    // digits.
    const Case cases[] = {
        { "empty", "", "9CB985CE FF5267C4 AB5CE3FE 78027B9A D2C2B4AB 68FF5C05 2C91F45A 8D0F4949" },
        { "leading zeros dropped", "Suppose the original message has length = 50 bytes",
            "57BA1A47 D770AA6 613763A EAFBC135 E54DF14E AEB4781F 3B89DD57 852F562" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vork::gostDigestText(vork::gostDigest(c.message.data(), c.message.size())), c.text);
    }
    vork::GostHash zeros {};
    // Byte 4 is the lowest byte of the second word, so that word is 0x10 and prints as "10". A
    // word of zero must still print one "0", or the text would have fewer than eight parts.
    zeros[4] = 0x10;
    EXPECT_EQ(vork::gostDigestText(zeros), "0 10 0 0 0 0 0 0");
}

} // namespace
