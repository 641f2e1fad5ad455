// Base64: the RFC 4648 examples, every output form, and the decoder's rules for padding and
// malformed text.
#include "vork/crypto/base64.h"

#include "vork/base/exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string decoded(const std::string& text)
{
    std::vector<char> out;
    vork::base64Decode(text, out);
    return std::string(out.begin(), out.end());
}

} // namespace

TEST(Base64, Rfc4648Examples)
{
    const std::pair<std::string, std::string> examples[] = {
        { "", "" },
        { "f", "Zg==" },
        { "fo", "Zm8=" },
        { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" },
        { "fooba", "Zm9vYmE=" },
        { "foobar", "Zm9vYmFy" },
    };
    for (const auto& [plain, text] : examples) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(vork::base64Encode(plain.data(), plain.size()), text);
        EXPECT_EQ(decoded(text), plain);
    }
}

TEST(Base64, EveryFormGivesTheSameText)
{
    const std::uint8_t bytes[] = { 0x00, 0xFB, 0xFF, 0x3E, 0x80 };
    const std::string text = vork::base64Encode(bytes, sizeof bytes);
    EXPECT_EQ(text, "APv/PoA=");
    EXPECT_EQ(vork::base64EncodeString(bytes, sizeof bytes), vork::String(L"APv/PoA="));
    vork::String three = vork::base64EncodeString(bytes, 3);
    EXPECT_EQ(three.length(), 4u);
    EXPECT_EQ(three, vork::String(vork::base64Encode(bytes, 3).c_str()));
    vork::ByteArray into { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 };
    vork::base64EncodeInto(bytes, sizeof bytes, into);
    EXPECT_EQ(std::string(into.begin(), into.end()), text);
    char raw[9] = "########";
    vork::base64EncodeRaw(bytes, sizeof bytes, raw);
    EXPECT_EQ(std::string(raw), text) << "exactly eight characters written";
    vork::ByteArray back { 1, 2, 3 };
    vork::base64DecodeInto(text.data(), text.size(), back);
    EXPECT_EQ(back, vork::ByteArray(bytes, bytes + sizeof bytes));
}

TEST(Base64, AllByteValuesRoundTrip)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    for (std::size_t n = 0; n <= all.size(); n += 37) {
        SCOPED_TRACE(n);
        std::string text = vork::base64Encode(all.data(), n);
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(decoded(text), all.substr(0, n));
    }
}

TEST(Base64, DecoderRules)
{
    const struct
    {
        const char* name;
        std::string text;
        bool valid;
        std::string bytes;
    } cases[] = {
        { "unused bits of the last symbol are ignored", "Zh==", true, "f" },
        { "padding in a middle group", "Zg==Zg==", true, "ff" },
        { "two padded groups of two bytes", "Zm8=Zm8=", true, "fofo" },
        { "= third with a symbol fourth", "Zm=v", false, "" },
        { "one symbol and three =", "Z===", false, "" },
        { "= in the first place", "=Zm9", false, "" },
        { "a blank inside a group", "Zm 9", false, "" },
        { "a line break", "Zm9v\nZm9v", false, "" },
        { "URL-safe alphabet", "-_-_", false, "" },
        { "two characters", "Zg", false, "" },
        { "non-ASCII byte", "Zm9\xC3", false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.valid) {
            EXPECT_EQ(decoded(c.text), c.bytes);
            continue;
        }
        try {
            decoded(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const vork::Exception& e) {
            EXPECT_EQ(e.message(), vork::String("bad Base64 sequence"));
        }
    }
}

TEST(Base64, NothingBeyondTheGivenLengthIsRead)
{
    const char text[] = "Zm9vYmFy!!!!";
    std::vector<char> out;
    vork::base64Decode(text, 8, out);
    EXPECT_EQ(std::string(out.begin(), out.end()), "foobar");
}
