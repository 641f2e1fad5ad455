// SHA-1 and SHA-256 against the FIPS 180-4 examples and digests of the padding boundaries, streamed
// in any split, and with bit counts beyond 32 bits.
#include "vork/crypto/sha1.h"
#include "vork/crypto/sha256.h"

#include "vork/crypto/crc32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes a pointer and a length because the digests here are plain arrays of 20 or 32 bytes; p must
// have at least n readable bytes.
std::string hex(const std::uint8_t* p, std::size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// Hashes in one call and so serves as the reference for the streamed digests in the split test.
std::string sha1Hex(const std::string& message)
{
    std::uint8_t d[20];
    vork::Sha1::digest(message.data(), message.size(), d);
    return hex(d, 20);
}

std::string sha256Hex(const std::string& message)
{
    std::uint8_t d[32];
    vork::Sha256::digest(message.data(), message.size(), d);
    return hex(d, 32);
}

// One message with both expected digests, so the two algorithms are checked at the same lengths.
struct Vector
{
    const char* name;
    std::string message;
    const char* sha1;
    const char* sha256;
};

// 56 bytes long. It must stay defined before the table, whose initializer copies it, because
// objects in one source file are initialized in order.
const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

// Padding adds one marker byte and an 8-byte bit count. 55 + 9 = 64 fills one block exactly, while
// 56 + 9 = 65 spills into a second; 63, 64 and 65 surround the block size itself.
const Vector vectors[] = {
    { "empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
    { "abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
    { "two-block example", twoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
        "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
    { "55 bytes: padding fits one block", std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a",
        "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318" },
    { "56 bytes: padding needs two blocks", std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699",
        "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a" },
    { "63 bytes", std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5",
        "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34" },
    { "64 bytes", std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d",
        "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb" },
    { "65 bytes", std::string(65, 'a'), "11655326c708d70319be2610e8a57d9a5b959d3b",
        "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0" },
    { "one million a", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
        "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
};

} // namespace

TEST(Sha, StandardVectors)
{
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(sha1Hex(v.message), v.sha1);
        EXPECT_EQ(sha256Hex(v.message), v.sha256);
    }
}

TEST(Sha, AnySplitOfTheInputGivesTheSameDigest)
{
    // 56 + 56 + 100 = 212 bytes, or three 64-byte blocks and 20 bytes more.
    const std::string message = twoBlocks + twoBlocks + std::string(100, 'x');
    // The first piece ends at the start, just before, at or just after a block boundary, or at the
    // padding limit of 55. The second then fills, completes or crosses the block that was begun.
    for (std::size_t first : { 0u, 1u, 55u, 63u, 64u, 65u, 127u }) {
        for (std::size_t second : { 0u, 1u, 9u, 64u }) {
            SCOPED_TRACE(std::to_string(first) + "+" + std::to_string(second));
            // Without this check the third length would wrap around to a huge unsigned value if
            // the first two pieces exceeded the message.
            if (first + second > message.size())
                continue;
            vork::Sha1 sha1;
            sha1.init();
            vork::Sha256 sha256;
            const char* p = message.data();
            // The three lengths always add up to the message size. A zero among them also checks
            // that an empty update changes nothing in the middle of a stream.
            std::size_t parts[] = { first, second, message.size() - first - second };
            for (std::size_t n : parts) {
                sha1.update(p, n);
                // The Sha256 object is fed straight after construction, while the Sha1 object has
                // init() called first.
                sha256.add(p, n);
                p += n;
            }
            std::uint8_t d1[20], d2[32];
            sha1.final(d1);
            sha256.finish(d2);
            EXPECT_EQ(hex(d1, 20), sha1Hex(message));
            EXPECT_EQ(hex(d2, 32), sha256Hex(message));
        }
    }
}

TEST(Sha, ContextsAreReusableAfterInit)
{
    vork::Sha1 sha1;
    sha1.init();
    sha1.update("garbage", 7);
    std::uint8_t d[20];
    sha1.final(d);
    // final() must leave both counters at zero, so no message length remains in the context after
    // the digest is written.
    EXPECT_EQ(sha1.bitCountLow, 0u);
    EXPECT_EQ(sha1.bitCountHigh, 0u);
    sha1.init();
    sha1.update("abc", 3);
    sha1.final(d);
    EXPECT_EQ(hex(d, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
    vork::Sha256 sha256;
    sha256.add("garbage", 7);
    std::uint8_t e[32];
    sha256.finish(e);
    // start() does for Sha256 what init() does for Sha1: the digest of "abc" comes out right only
    // if nothing of the earlier input is left.
    sha256.start();
    sha256.add("abc", 3);
    sha256.finish(e);
    EXPECT_EQ(hex(e, 32), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Sha, Sha1BitCountCarriesIntoTheHighHalf)
{
    vork::Sha1 sha1;
    sha1.init();
    // Setting the public counter directly reaches the carry without hashing half a gigabyte. Only
    // the counters are checked afterwards, because a digest from this state would match no real
    // message.
    sha1.bitCountLow = 0xFFFFFFF0u; // as if 2^32 - 16 bits had been fed
    // Four bytes add 32 bits: 0xFFFFFFF0 + 0x20 = 0x100000010, so the low half becomes 0x10 and
    // one is carried into the high half.
    sha1.update("abcd", 4);
    EXPECT_EQ(sha1.bitCountHigh, 1u);
    EXPECT_EQ(sha1.bitCountLow, 0x10u);
    // An empty update adds no bits and must not repeat the carry.
    sha1.update("", 0);
    EXPECT_EQ(sha1.bitCountLow, 0x10u);
}

TEST(Sha, Sha256OfMoreThan512MiBUsesTheFullBitCount)
{
    // 600 MiB of zero bytes: 5,033,164,800 bits, beyond a 32-bit count.
    const std::vector<std::uint8_t> chunk(1 << 20, 0);
    vork::Sha256 sha256;
    // Feeding the same 1 MiB block 600 times avoids holding the whole message in memory. A count
    // cut to 32 bits would be 5,033,164,800 - 4,294,967,296 = 738,197,504 and give another digest.
    for (int i = 0; i < 600; ++i)
        sha256.add(chunk.data(), chunk.size());
    std::uint8_t d[32];
    sha256.finish(d);
    EXPECT_EQ(hex(d, 32), "987523e7780392e283b404990c4e84e580bc75c451138b0c86c4f81c296eeebe");
}

TEST(Crc32, CheckValueAndStreaming)
{
    const std::string check = "123456789";
    // 0xCBF43926 is the well-known check value of the common CRC-32 for the digits "123456789".
    EXPECT_EQ(vork::Crc32::of(check.data(), check.size()), 0xCBF43926u);
    vork::Crc32 crc;
    crc.init();
    EXPECT_EQ(crc.update(nullptr, 0), 0u) << "nothing fed after a reset";
    // update() returns the CRC of everything fed since the reset, not of the last piece alone;
    // after four digits it equals the one-shot CRC of those four.
    EXPECT_EQ(crc.update(check.data(), 4), vork::Crc32::of(check.data(), 4));
    EXPECT_EQ(crc.update(check.data() + 4, 5), 0xCBF43926u);
    EXPECT_EQ(crc.value(), 0xCBF43926u);
    EXPECT_EQ(crc.update(check.data(), 0), 0xCBF43926u) << "length 0 only reports";
    crc.reset();
    EXPECT_EQ(crc.value(), 0u);
    const std::uint8_t zeros[4] = {};
    // Four zero bytes must not give 0. A CRC that started from zero without inversion could not
    // tell runs of zeros of different lengths apart.
    EXPECT_EQ(vork::Crc32::of(zeros, 4), 0x2144DF1Cu);
}

TEST(Sha, DigestsWriteExactlyTheirLength)
{
    const std::string message = "abc";
    struct Case
    {
        const char* name;
        std::size_t length;
        // Both static digest functions share this signature, so one loop can check them through a
        // plain function pointer.
        void (*digest)(const void*, std::size_t, std::uint8_t*);
    };
    const Case cases[] = {
        { "SHA-1", 20, &vork::Sha1::digest },
        { "SHA-256", 32, &vork::Sha256::digest },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight extra bytes follow the digest, filled with a marker. For SHA-1 the buffer has 28
        // bytes, and bytes 20 to 27 must still hold 0xA5 after the call.
        std::vector<std::uint8_t> out(c.length + 8, 0xA5);
        c.digest(message.data(), message.size(), out.data());
        for (std::size_t i = c.length; i < out.size(); ++i)
            EXPECT_EQ(out[i], 0xA5) << "byte " << i;
    }
}
