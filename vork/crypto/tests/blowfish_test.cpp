// Blowfish against the published test vectors, with the stored-block key length, whole buffers in
// both directions and rejected lengths.
#include "vork/crypto/blowfish.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> unhex(const std::string& text)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(std::uint8_t(std::stoul(text.substr(i, 2), nullptr, 16)));
    return out;
}

} // namespace

TEST(Blowfish, PublishedVectors)
{
    const struct
    {
        const char* key;
        const char* plain;
        const char* cipher;
    } vectors[] = {
        { "0000000000000000", "0000000000000000", "4EF997456198DD78" },
        { "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A" },
        { "3000000000000000", "1000000000000001", "7D856F9A613063F2" },
        { "1111111111111111", "1111111111111111", "2466DD878B963C9D" },
        { "0123456789ABCDEF", "1111111111111111", "61F9C3802281B096" },
        { "1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7" },
        { "FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D" },
        { "F0", "FEDCBA9876543210", "F9AD597C49DB005E" },
        { "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080" },
        // A 38-byte key as the stored blocks use, and two blocks.
        { "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425",
            "00112233445566778899AABBCCDDEEFF", "0BC698B4AFC4E9F0FB78FF6BFAAF835E" },
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(std::string(v.key) + " / " + v.plain);
        auto key = unhex(v.key);
        vork::Blowfish cipher(key.data(), key.size());
        auto data = unhex(v.plain);
        cipher.encrypt(data.data(), data.size());
        EXPECT_EQ(data, unhex(v.cipher));
        cipher.decrypt(data.data(), data.size());
        EXPECT_EQ(data, unhex(v.plain));
    }
}

TEST(Blowfish, BlockHalvesAreBigEndian)
{
    auto key = unhex("0123456789ABCDEF");
    vork::Blowfish cipher(key.data(), key.size());
    std::uint32_t left = 0x11111111, right = 0x11111111;
    cipher.encipherBlock(left, right);
    EXPECT_EQ(left, 0x61F9C380u);
    EXPECT_EQ(right, 0x2281B096u);
    cipher.decipherBlock(left, right);
    EXPECT_EQ(left, 0x11111111u);
    EXPECT_EQ(right, 0x11111111u);
}

TEST(Blowfish, DecryptThenEncryptRestoresTheBuffer)
{
    std::vector<std::uint8_t> key(vork::Blowfish::storedKeyLength);
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = std::uint8_t(i * 7 + 3);
    vork::Blowfish cipher(key.data(), key.size());
    std::vector<std::uint8_t> data(16);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::uint8_t(i);
    const auto original = data;
    cipher.decrypt(data.data(), data.size());
    EXPECT_NE(data, original);
    cipher.encrypt(data.data(), data.size());
    EXPECT_EQ(data, original);
}

TEST(Blowfish, RejectsLengthsThatAreNotWholeBlocks)
{
    auto key = unhex("0123456789ABCDEF");
    vork::Blowfish cipher(key.data(), key.size());
    for (std::size_t length : { 0u, 1u, 7u, 12u, 17u }) {
        SCOPED_TRACE(length);
        std::vector<std::uint8_t> data(length + 1, 0x5A);
        const auto before = data;
        try {
            cipher.decrypt(data.data(), length);
            ADD_FAILURE() << "no exception";
        } catch (const std::length_error& e) {
            EXPECT_STREQ(e.what(), "Incorrect buffer length");
        }
        EXPECT_THROW(cipher.encrypt(data.data(), length), std::length_error);
        EXPECT_EQ(data, before);
    }
    EXPECT_THROW(vork::Blowfish(key.data(), 0), std::invalid_argument);
    std::vector<std::uint8_t> longKey(73);
    EXPECT_THROW(vork::Blowfish(longKey.data(), longKey.size()), std::invalid_argument);
}
