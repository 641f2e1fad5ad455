// Cache names of paths: the digest of the path's UTF-16 code units, a "-" and the file name.
#include "vork/crypto/path_hash.h"

#include "vork/crypto/gost.h"

#include <gtest/gtest.h>

#include <string>

namespace vork {
namespace {

/// The digest text of bytes given as UTF-16 little-endian by hand.
String digestOf(const std::string& bytes)
{
    return String(gostDigestText(gostDigest(bytes.data(), bytes.size())).c_str());
}

TEST(PathHash, CacheNames)
{
    const struct
    {
        const char* name;
        String path;
        std::string utf16;
        const char* fileName;
    } cases[] = {
        { "a plain path", L"/data/run.ellog",
            std::string("/\0d\0a\0t\0a\0/\0r\0u\0n\0.\0e\0l\0l\0o\0g\0", 30), "run.ellog" },
        { "backslashes", L"C:\\a\\b.log", std::string("C\0:\0\\\0a\0\\\0b\0.\0l\0o\0g\0", 20), "b.log" },
        { "a letter beyond Latin-1", L"/x/\u0416.log", std::string("/\0x\0/\0\x16\x04.\0l\0o\0g\0", 16),
            "\u0416.log" },
        { "a character beyond 16 bits takes two units", L"/\U0001D11E", std::string("/\0\x34\xD8\x1E\xDD", 6),
            "\U0001D11E" },
        { "no folder", L"plain", std::string("p\0l\0a\0i\0n\0", 10), "plain" },
        { "the last 16-bit character", L"/\uFFFD\U0000FFFF", std::string("/\0\xFD\xFF\xFF\xFF", 6),
            "\uFFFD\U0000FFFF" },
        { "the first character beyond 16 bits", L"/\U00010000", std::string("/\0\x00\xD8\x00\xDC", 6),
            "\U00010000" },
        { "the last character", L"/\U0010FFFF", std::string("/\0\xFF\xDB\xFF\xDF", 6), "\U0010FFFF" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pathDigestText(c.path), digestOf(c.utf16));
        EXPECT_EQ(pathCacheName(c.path), digestOf(c.utf16) + L"-" + String::FromUTF8(c.fileName));
    }
    EXPECT_NE(pathCacheName(L"/a/run.ellog"), pathCacheName(L"/b/run.ellog"));
    // the words are written without leading zeros, one blank apart
    const String text = pathDigestText(L"/data/run.ellog");
    EXPECT_EQ(text.Freq(L' '), 7);
    EXPECT_FALSE(text.StartsWith(L"0") && text.size() > 1 && text[1] != L' ');
}

} // namespace
} // namespace vork
