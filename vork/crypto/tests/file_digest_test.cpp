// File digests through mapped views: standard digests, files over one view, empty and missing files.
#include "vork/crypto/file_digest.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/crypto/sha1.h"
#include "vork/crypto/sha256.h"
#include "vork/files/paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Writes two lowercase digits per byte, high half first, so 0xDA becomes "da" and leading zeros
// stay. The size N is deduced, which lets one function serve both the 20-byte and the 32-byte
// digest.
template <std::size_t N> std::string hex(const std::array<std::uint8_t, N>& d)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : d) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

vork::String pathOf(const std::filesystem::path& p)
{
    return vork::fromNativePath(p);
}

} // namespace

TEST(FileDigest, SmallFilesGiveTheStandardDigests)
{
    auto dir = qor::testing::scratchFolder();
    // The name of a case also serves as its file name, so names must be unique and valid in a
    // path. The empty file matters because a mapping of length 0 is not possible with mmap.
    const struct
    {
        const char* name;
        std::string content;
        const char* sha1;
        const char* sha256;
    } cases[] = {
        { "empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = dir / c.name;
        qor::testing::writeFile(file, c.content);
        EXPECT_EQ(hex(vork::fileSha1(pathOf(file))), c.sha1);
        EXPECT_EQ(hex(vork::fileSha256(pathOf(file))), c.sha256);
    }
}

TEST(FileDigest, AFileLargerThanOneViewMatchesAStreamedHash)
{
    auto file = qor::testing::scratchFolder() / "large.bin";
    // 0x4000000 is 64 MiB, or 67108864 bytes, so the file has 67121209 bytes and the second view
    // is a short one.
    const std::size_t size = 0x4000000 + 12345; // one full view and a piece of the next
    std::vector<std::uint8_t> data(size);
    std::uint32_t x = 1;
    for (auto& b : data) {
        // The pseudo-random bytes differ from one part of the file to the next, so a view that was
        // skipped, hashed twice or mapped at a wrong offset would change the digest. Constant data
        // would hide a wrong offset.
        x = x * 1664525u + 1013904223u;
        b = std::uint8_t(x >> 24);
    }
    {
        // The inner scope closes the stream and so flushes its buffer before the file is hashed;
        // otherwise the end of the data might not be in the file yet.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(size));
    }
    std::array<std::uint8_t, 20> sha1;
    // The expected values come from hashing the same bytes in memory in one call, so the test
    // compares two ways of feeding the hash and needs no fixed digest.
    vork::Sha1::digest(data.data(), data.size(), sha1.data());
    std::array<std::uint8_t, 32> sha256;
    vork::Sha256::digest(data.data(), data.size(), sha256.data());
    EXPECT_EQ(vork::fileSha1(pathOf(file)), sha1);
    EXPECT_EQ(vork::fileSha256(pathOf(file)), sha256);
}

TEST(FileDigest, AMissingFileFailsWithTheOpenError)
{
    // The scratch folder is there but nothing creates this file, so the failure comes from opening
    // it.
    auto missing = pathOf(qor::testing::scratchFolder() / "missing.bin");
    EXPECT_THROW(vork::fileSha1(missing), vork::WinApiException);
    EXPECT_THROW(vork::fileSha256(missing), vork::WinApiException);
}
