// XXH32 against published reference values.
#include "vork/base/hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Xxh32, ReferenceValues)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::uint32_t seed;
        std::uint32_t expected;
    };
    for (const Case& c : {
             Case { "empty", "", 0, 0x02CC5D05u },
             Case { "empty_prime_seed", "", 2654435761u, 0x36B78AE7u },
             Case { "a", "a", 0, 0x550D7456u },
             Case { "abc", "abc", 0, 0x32D153FFu },
             Case { "fox", "The quick brown fox jumps over the lazy dog", 0, 0xE85EA4DEu },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vork::xxh32(c.bytes.data(), c.bytes.size(), c.seed), c.expected);
    }
}

} // namespace
