// Byte counts as the program shows them: whole bytes below one KiB, two decimals in the largest unit reached.
#include "trelliq/common/byte_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(ByteSize, EachUnitFromItsFirstByte)
{
    struct Case
    {
        std::uint64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        { 0, "0 B" },
        { 1, "1 B" },
        { 1023, "1023 B" },
        { 1024, "1.00 KiB" },
        { 1536, "1.50 KiB" },
        { (1ULL << 20) - 1, "1024.00 KiB" },
        { 1ULL << 20, "1.00 MiB" },
        { 5ULL << 19, "2.50 MiB" },
        { 1ULL << 30, "1.00 GiB" },
        { 3ULL << 29, "1.50 GiB" },
        { 1ULL << 40, "1.00 TiB" },
        { 2048ULL << 40, "2048.00 TiB" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(vork::toUtf8(formatByteSize(c.bytes)), std::string(c.text));
    }
}

} // namespace
