// Pages made present ahead of use: the ones inside the range are resident afterwards, the bytes of
// memory in use stay as they were, ranges without a whole page and ranges ending in a present page
// do nothing.
#include "zorov/ldf/internal/prefault.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// A fresh private mapping of pages; none of them is resident yet.
class Mapping
{
public:
    explicit Mapping(std::size_t pages)
        : mSize(pages * kPage)
        , mStart(static_cast<char*>(
              ::mmap(nullptr, mSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
    }
    ~Mapping()
    {
        if (mStart != MAP_FAILED)
            ::munmap(mStart, mSize);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    bool ok() const { return mStart != MAP_FAILED; }
    char* start() const { return mStart; }
    /// Whether each page is resident.
    std::vector<bool> resident() const
    {
        std::vector<unsigned char> flags(mSize / kPage);
        std::vector<bool> present(flags.size());
        if (::mincore(mStart, mSize, flags.data()) != 0)
            return present;
        for (std::size_t i = 0; i < flags.size(); ++i)
            present[i] = flags[i] & 1;
        return present;
    }

private:
    std::size_t mSize;
    char* mStart;
};

// Whether this system makes pages present on request at all (older kernels refuse the request).
bool systemPrefaults()
{
    Mapping probe(1);
    return probe.ok() && ::madvise(probe.start(), kPage, MADV_POPULATE_WRITE) == 0;
}

TEST(Prefault, MakesTheWholePagesInsideTheRangePresent)
{
    if (!systemPrefaults())
        GTEST_SKIP() << "the system does not make pages present on request";
    struct Case
    {
        const char* what;
        std::size_t offset; ///< bytes from the mapping's start
        std::size_t size;
        std::vector<bool> expected; ///< of the mapping's six pages
    };
    const std::vector<Case> cases = {
        { "aligned, three pages", kPage, 3 * kPage, { false, true, true, true, false, false } },
        { "from inside a page: that page is left", kPage + 1, 3 * kPage, { false, false, true, true, false, false } },
        { "to inside a page: that page is left", 0, 2 * kPage + 100, { true, true, false, false, false, false } },
        { "the whole mapping", 0, 6 * kPage, { true, true, true, true, true, true } },
        { "less than a page", 10, kPage - 20, { false, false, false, false, false, false } },
        { "a page's width across a page boundary", kPage / 2, kPage, { false, false, false, false, false, false } },
        { "nothing", kPage, 0, { false, false, false, false, false, false } },
        // The ranges above that do nothing leave the requests working.
        { "aligned, two pages, after those", 0, 2 * kPage, { true, true, false, false, false, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mapping mapping(6);
        ASSERT_TRUE(mapping.ok());
        ASSERT_EQ(mapping.resident(), std::vector<bool>(6, false));
        zorov_ldf::prefaultForWrite(mapping.start() + c.offset, c.size);
        EXPECT_EQ(mapping.resident(), c.expected);
    }
}

// Memory handed out again is in use already: a range ending in a present page is not asked for.
TEST(Prefault, LeavesARangeThatEndsInAPresentPage)
{
    if (!systemPrefaults())
        GTEST_SKIP() << "the system does not make pages present on request";
    struct Case
    {
        const char* what;
        std::vector<std::size_t> touched; ///< pages written before
        std::size_t pages; ///< the range: from the mapping's start
        std::vector<bool> expected; ///< of the mapping's four pages
    };
    const std::vector<Case> cases = {
        { "the last page in use: left", { 3 }, 4, { false, false, false, true } },
        { "the range's last page in use, one after it fresh", { 2 }, 3, { false, false, true, false } },
        { "the first page in use: the rest is made present", { 0 }, 4, { true, true, true, true } },
        { "a page inside in use", { 1 }, 3, { true, true, true, false } },
        { "only the page after the range in use", { 3 }, 3, { true, true, true, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mapping mapping(4);
        ASSERT_TRUE(mapping.ok());
        for (const std::size_t page : c.touched)
            mapping.start()[page * kPage] = 1;
        zorov_ldf::prefaultForWrite(mapping.start(), c.pages * kPage);
        EXPECT_EQ(mapping.resident(), c.expected);
        for (const std::size_t page : c.touched)
            EXPECT_EQ(mapping.start()[page * kPage], 1);
    }
}

// The lazily freed bytes of the mapping that holds start, from the system's account of this
// process's mappings; -1 when it gives none.
long lazyFreeKiB(const char* start)
{
    std::FILE* maps = std::fopen("/proc/self/smaps", "r");
    if (!maps)
        return -1;
    char line[512];
    bool inside = false;
    long kib = -1;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line, "%lx-%lx ", &from, &to) == 2) {
            const auto at = reinterpret_cast<std::uintptr_t>(start);
            inside = from <= at && at < to;
            continue;
        }
        if (inside && std::sscanf(line, "LazyFree: %ld kB", &kib) == 1)
            break;
    }
    std::fclose(maps);
    return kib;
}

// The system moves freed pages to its lists in batches: locking memory makes it move them all now.
// False when memory cannot be locked here. Straight to the system: a checked build's runtime makes
// the library's lock call do nothing.
bool settlePageLists()
{
    static char page[1];
    if (::syscall(SYS_mlock, page, 1) != 0)
        return false;
    ::syscall(SYS_munlock, page, 1);
    return true;
}

// Memory kept for reuse: exactly the whole pages inside the range may go back to the system, and
// until it takes them they are still there.
TEST(Prefault, ReleasesTheWholePagesInsideTheRangeForReuse)
{
    struct Case
    {
        const char* what;
        std::size_t offset; ///< bytes from the mapping's start
        std::size_t size;
        std::size_t pages; ///< released
    };
    const std::vector<Case> cases = {
        { "aligned, three pages", kPage, 3 * kPage, 3 },
        { "from inside a page: that page is left", kPage + 1, 3 * kPage, 2 },
        { "to inside a page: that page is left", 0, 2 * kPage + 100, 2 },
        { "the whole mapping", 0, 6 * kPage, 6 },
        { "less than a page", 10, kPage - 20, 0 },
        { "a page's width across a page boundary", kPage / 2, kPage, 0 },
        { "nothing", kPage, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mapping mapping(6);
        ASSERT_TRUE(mapping.ok());
        std::memset(mapping.start(), 0x5A, 6 * kPage);
        if (lazyFreeKiB(mapping.start()) != 0)
            GTEST_SKIP() << "the system gives no account of lazily freed memory";
        zorov_ldf::releaseForReuse(mapping.start() + c.offset, c.size);
        if (!settlePageLists())
            GTEST_SKIP() << "memory cannot be locked here, so the account may lag";
        EXPECT_EQ(lazyFreeKiB(mapping.start()), static_cast<long>(c.pages * kPage / 1024));
        EXPECT_EQ(mapping.start()[0], 0x5A);
        EXPECT_EQ(mapping.start()[6 * kPage - 1], 0x5A);
    }
}

TEST(Prefault, LeavesTheBytesAsTheyWere)
{
    Mapping mapping(4);
    ASSERT_TRUE(mapping.ok());
    // The first two pages in use, the others fresh.
    for (std::size_t i = 0; i < 2 * kPage; ++i)
        mapping.start()[i] = static_cast<char>(i * 7 + 3);
    zorov_ldf::prefaultForWrite(mapping.start(), 4 * kPage);
    for (std::size_t i = 0; i < 2 * kPage; ++i)
        ASSERT_EQ(mapping.start()[i], static_cast<char>(i * 7 + 3)) << i;
    for (std::size_t i = 2 * kPage; i < 4 * kPage; ++i)
        ASSERT_EQ(mapping.start()[i], 0) << i;
    if (systemPrefaults()) {
        EXPECT_EQ(mapping.resident(), std::vector<bool>(4, true));
    }
}

TEST(Prefault, NoMemoryAndRangesPastTheEndOfTheAddressSpaceDoNothing)
{
    if (!systemPrefaults())
        GTEST_SKIP() << "the system does not make pages present on request";
    zorov_ldf::prefaultForWrite(nullptr, 4 * kPage);
    Mapping mapping(1);
    ASSERT_TRUE(mapping.ok());
    zorov_ldf::prefaultForWrite(mapping.start(), SIZE_MAX);
    EXPECT_EQ(mapping.resident(), std::vector<bool>(1, false));
    // Still working afterwards.
    zorov_ldf::prefaultForWrite(mapping.start(), kPage);
    EXPECT_EQ(mapping.resident(), std::vector<bool>(1, true));
}

TEST(Prefault, ARangeIntoUnmappedMemoryLeavesLaterRequestsWorking)
{
    if (!systemPrefaults())
        GTEST_SKIP() << "the system does not make pages present on request";
    Mapping mapping(3);
    ASSERT_TRUE(mapping.ok());
    // A hole after the first page: the request over all three is refused.
    ASSERT_EQ(::munmap(mapping.start() + kPage, kPage), 0);
    zorov_ldf::prefaultForWrite(mapping.start(), 3 * kPage);
    Mapping fresh(2);
    ASSERT_TRUE(fresh.ok());
    zorov_ldf::prefaultForWrite(fresh.start(), 2 * kPage);
    EXPECT_EQ(fresh.resident(), std::vector<bool>(2, true));
}

} // namespace
