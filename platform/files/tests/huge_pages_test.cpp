// Anonymous memory on huge-page boundaries.
#include "platform/files/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <sys/mman.h>

namespace {

using platform::files::kHugePage;
using platform::files::mapHugePageAligned;

// The process's mapped address space in bytes, as the kernel counts it.
std::size_t mappedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

TEST(HugePages, AMappingStartsOnABoundaryIsZeroedAndKeepsNothingBeyondItsLength)
{
    for (std::size_t pages : { 1, 2, 5 }) {
        SCOPED_TRACE(pages);
        const std::size_t bytes = pages * kHugePage;
        const std::size_t before = mappedBytes();
        auto* p = static_cast<unsigned char*>(mapHugePageAligned(bytes));
        // The page cut off before the boundary and after the end went back.
        EXPECT_EQ(mappedBytes() - before, bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kHugePage, 0U);
        for (std::size_t at = 0; at < bytes; at += 4096) {
            ASSERT_EQ(p[at], 0) << at;
            p[at] = 0xA5;
        }
        p[bytes - 1] = 1;
        EXPECT_EQ(::munmap(p, bytes), 0);
        EXPECT_EQ(mappedBytes(), before);
    }
}

} // namespace
