// Sample cache: memory and file storage limits, the temporary file and its free-space checks, the
// run table (merging, lookups) and copies across blocks and through the file.
#include "trelliq/mathbase/sample_cache.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <vector>

#include "vork/base/exception.h"
#include "vork/stream/tstream.h"

namespace {

namespace fs = std::filesystem;
using zdm::SampleCache;
using zdm::SampleRange;
using zdm::TimedSample;

// Flattens the ranges into plain pairs so that EXPECT_EQ can compare a whole run table with a
// literal list, in order. A start is 32 bits wide while a count is 64.
std::vector<std::pair<std::uint32_t, std::uint64_t>> runs(const std::vector<SampleRange>& ranges)
{
    std::vector<std::pair<std::uint32_t, std::uint64_t>> out;
    for (const SampleRange& r : ranges)
        out.emplace_back(r.start, r.count);
    return out;
}

// The value of a sample is half its index, which a double holds exactly, so a value read back
// tells which index it came from: ramp(20, 10) runs from 10.0 to 14.5.
std::vector<double> ramp(std::uint64_t first, std::uint64_t count)
{
    std::vector<double> v(count);
    for (std::uint64_t i = 0; i < count; ++i)
        v[i] = double(first + i) * 0.5;
    return v;
}

/// A cache file this process holds open: the name it was made under and its open descriptor.
struct CacheFile
{
    fs::path name;
    fs::path descriptor; // /proc/self/fd/N: follows the file whether it has a name or not
};

/// The cache files held open: a cache file has no name in the folder once it is open, so a
/// process that dies leaves none behind.
std::vector<CacheFile> cacheFiles()
{
    std::vector<CacheFile> found;
    const char* tmp = std::getenv("TMPDIR");
    // The links under /proc/self/fd show resolved paths, so the folder must be resolved too; with
    // a symbolic link in TMPDIR the comparison of parent folders below would otherwise miss each
    // file.
    const fs::path folder = fs::weakly_canonical(tmp && *tmp ? tmp : "/tmp");
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("SampleCache-", 0) == 0)
            ADD_FAILURE() << "a cache file has a name: " << entry.path();
    // Descriptors can come and go during the walk, the one that reads the folder included. With an
    // error code, a link that can't be read is skipped instead of throwing.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        std::string text = target.string();
        // Linux adds this suffix to the link target of an open file whose name has been removed.
        // Requiring it keeps files that still have a name out of the result; cutting it off gives
        // back the path the file was made under.
        const std::string deleted = " (deleted)";
        if (error || text.size() < deleted.size() || text.compare(text.size() - deleted.size(), deleted.size(), deleted) != 0)
            continue;
        text.resize(text.size() - deleted.size());
        const fs::path name(text);
        if (name.parent_path() == folder && name.filename().string().rfind("SampleCache-", 0) == 0)
            found.push_back({ name, entry.path() });
    }
    return found;
}

/// Restores the default hooks when a test ends.
struct HookReset
{
    // Declare it first in a test: locals are destroyed in reverse order, so the caches go while
    // the test's hooks are still set. Being a destructor, it also runs when an ASSERT leaves the
    // test early, and no later test sees a hook that refers to dead locals.
    ~HookReset()
    {
        zdm::setFreeSpaceQuery(nullptr);
        zdm::setTempFilePathMaker(nullptr);
    }
};

// The limit counts bytes, not elements: 131072 doubles of 8 bytes and 65536 timed samples of 16
// bytes are both exactly 1048576 bytes and stay in memory. One element more goes to a file of
// exactly the requested size, 131073 * 8 = 1048584 or 65537 * 16 = 1048592 bytes.
TEST(SampleCache, MemoryUpToOneMebibyteThenAFile)
{
    struct Case
    {
        const char* name;
        std::uint64_t count;
        bool timed;
        bool file;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        { "131072 doubles", 131072, false, false, 0 },
        { "131073 doubles", 131073, false, true, 1048584 },
        { "65536 timed", 65536, true, false, 0 },
        { "65537 timed", 65537, true, true, 1048592 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both caches exist in each case but only one allocates, so at most one file may be open.
        SampleCache<double> doubles(512);
        SampleCache<TimedSample> timed(256);
        if (c.timed)
            timed.allocate(c.count);
        else
            doubles.allocate(c.count);
        EXPECT_EQ(c.timed ? timed.inFile() : doubles.inFile(), c.file);
        const std::vector<CacheFile> files = cacheFiles();
        if (!c.file) {
            EXPECT_TRUE(files.empty());
            // 131072 / 512 and 65536 / 256 both give 256 blocks.
            EXPECT_EQ(c.timed ? timed.blockCount() : doubles.blockCount(), c.timed ? 256u : 256u);
            continue;
        }
        // Stops here on a wrong count, since the lines below index files[0].
        ASSERT_EQ(files.size(), 1u);
        // "SampleCache-" + 36 characters of UUID + ".tmp"
        EXPECT_EQ(files[0].name.filename().string().size(), 12u + 36u + 4u);
        EXPECT_EQ(files[0].name.extension(), ".tmp");
        // The size is taken through the descriptor link, because the file no longer has a path of
        // its own to ask for.
        EXPECT_EQ(fs::file_size(files[0].descriptor), c.bytes);
        EXPECT_EQ(c.timed ? timed.blockCount() : doubles.blockCount(), 0u);
        // In file mode the block size passed to the constructor gives way to one mebibyte worth of
        // elements: 131072 * 8 or 65536 * 16 bytes.
        EXPECT_EQ(c.timed ? timed.blockSize() : doubles.blockSize(), c.timed ? 65536u : 131072u);
    }
    EXPECT_TRUE(cacheFiles().empty()); // the caches deleted their files
}

// Once a cache has been in file mode it keeps the large block size, even after clear(). A later
// allocate(10) therefore makes one block of 131072 elements, not one of 512.
TEST(SampleCache, ClearAfterFileModeDeletesTheFileAndUsesLargeBlocks)
{
    SampleCache<double> cache(512);
    cache.allocate(200000);
    ASSERT_TRUE(cache.inFile());
    ASSERT_EQ(cacheFiles().size(), 1u);
    cache.clear();
    EXPECT_FALSE(cache.inFile());
    EXPECT_TRUE(cacheFiles().empty());
    EXPECT_EQ(cache.blockSize(), 131072u);
    cache.allocate(10);
    EXPECT_EQ(cache.blockCount(), 1u);

    SampleCache<TimedSample> timed(256);
    // 70000 * 16 = 1120000 bytes, just over the limit, so the timed cache has a file to delete
    // too.
    timed.allocate(70000);
    timed.clear();
    EXPECT_EQ(timed.blockSize(), 65536u);
    EXPECT_TRUE(cacheFiles().empty());
}

// Walks one cache from memory to a file and back by allocate() alone, without clear(). A small
// request ends file mode and closes the file, but does not give up memory blocks that are already
// there.
TEST(SampleCache, GoingBackToMemoryDeletesTheFileAndKeepsBlocks)
{
    SampleCache<double> cache(512);
    cache.allocate(1000);
    // 1000 elements in blocks of 512 round up to two blocks.
    EXPECT_EQ(cache.blockCount(), 2u);
    cache.allocate(10); // never shrinks
    EXPECT_EQ(cache.blockCount(), 2u);
    cache.allocate(300000);
    EXPECT_EQ(cacheFiles().size(), 1u);
    cache.allocate(10);
    EXPECT_FALSE(cache.inFile());
    EXPECT_TRUE(cacheFiles().empty());
    EXPECT_EQ(cache.blockSize(), 131072u);
}

// The free space must cover the request plus 10 MiB. 1000 MiB with 1005 free fails although the
// data alone would fit, and 2 MiB fails at one byte under 12 MiB. Sizes in the message are in MiB
// with up to ten significant digits: 131073 * 8 / 1048576 prints as 1.000007629.
TEST(SampleCache, FreeSpaceChecks)
{
    HookReset reset;
    const vork::String folder = L"/some/folder";
    // The folder in the query and in the messages is the one of the path made here. The message
    // about space, and not one about a file that can't be created, shows that the check comes
    // before the file is made.
    zdm::setTempFilePathMaker([&](const vork::String& prefix) { return folder + L"/" + prefix + L"-x.tmp"; });
    struct Case
    {
        const char* name;
        std::uint64_t elements;
        std::uint64_t free;
        const wchar_t* message;
    };
    const std::uint64_t mib = 1048576;
    const Case cases[] = {
        { "1000 MiB with 1005 free", 1000 * mib / 8, 1005 * mib,
            L"Insufficient space in temp folder: /some/folder, Requested: 1000MB, Free: (1005MB)" },
        { "one byte short of the margin", 2 * mib / 8, 12 * mib - 1,
            L"Insufficient space in temp folder: /some/folder, Requested: 2MB, Free: (11.99999905MB)" },
        { "odd sizes", 131073, 0,
            L"Insufficient space in temp folder: /some/folder, Requested: 1.000007629MB, Free: (0MB)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, since it captures the case by reference. The second result goes
        // out through the parameter; the return value only says whether the query worked.
        zdm::setFreeSpaceQuery([&](const vork::String& asked, std::uint64_t& bytes) {
            EXPECT_EQ(asked, folder);
            bytes = c.free;
            return true;
        });
        SampleCache<double> cache(512);
        // Gives the cache a memory block first, so that the check for zero blocks after the
        // failure has something to show: a failed allocate() does not fall back to the earlier
        // state.
        cache.allocate(100);
        try {
            cache.allocate(c.elements);
            ADD_FAILURE() << "no exception";
        } catch (const vork::Exception& e) {
            EXPECT_EQ(e.message(), vork::String(c.message));
        }
        // Blocks are gone and nothing reads.
        EXPECT_EQ(cache.blockCount(), 0u);
        double out[4];
        EXPECT_EQ(cache.read(0, out, 4), 0u);
    }

    // A query that fails is reported with its own message and is not taken as zero bytes free.
    zdm::setFreeSpaceQuery([](const vork::String&, std::uint64_t&) { return false; });
    SampleCache<double> cache(512);
    try {
        cache.allocate(131073);
        ADD_FAILURE() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), vork::String(L"Error getting free space for temp folder: /some/folder"));
    }
}

// The other side of the limit in FreeSpaceChecks: 2 MiB of data plus 10 MiB is exactly the 12 MiB
// reported, and an equal amount is enough. The path maker stays at its default here, so a real
// file is opened.
TEST(SampleCache, TheMarginIsEnough)
{
    HookReset reset;
    const std::uint64_t mib = 1048576;
    zdm::setFreeSpaceQuery([&](const vork::String&, std::uint64_t& bytes) {
        bytes = 12 * mib;
        return true;
    });
    SampleCache<double> cache(512);
    cache.allocate(2 * mib / 8);
    EXPECT_TRUE(cache.inFile());
}

TEST(SampleCache, TheSystemQueryAndPathsOfTheRealFolder)
{
    // Far more than any disk: the message carries the folder and the real free space.
    const char* tmp = std::getenv("TMPDIR");
    // The test needs TMPDIR to be set, because the expected message is built from its text as it
    // stands.
    ASSERT_TRUE(tmp && *tmp);
    std::uint64_t free = 0;
    ASSERT_TRUE(zdm::queryFreeSpace(vork::String(tmp), free));
    EXPECT_GT(free, 0u);
    SampleCache<double> cache(512);
    try {
        // 2^50 doubles are 2^53 bytes, which is 2^33 = 8589934592 MiB, the figure in the message.
        cache.allocate(std::uint64_t(1) << 50);
        ADD_FAILURE() << "no exception";
    } catch (const vork::Exception& e) {
        const std::wstring text = e.message().ToStdWstring();
        // rfind with position 0 tests for a prefix. The text after it holds the real free space,
        // which differs from run to run.
        EXPECT_EQ(text.rfind(L"Insufficient space in temp folder: " + vork::String(tmp).ToStdWstring()
                          + L", Requested: 8589934592MB, Free: (",
                      0),
            0u)
            << e.message();
    }
    EXPECT_FALSE(zdm::queryFreeSpace(L"/no/such/folder/at/all", free));
}

// /dev/null is not a folder, so no path below it can exist and the default path maker has nowhere
// to put a file. The failure must come as an exception with its own message, ahead of any query
// for free space.
TEST(SampleCache, NoTemporaryFolder)
{
    // Copied into a string, because setenv may change or release the storage that getenv points
    // to.
    const std::string saved = std::getenv("TMPDIR");
    ::setenv("TMPDIR", "/dev/null/cannot", 1);
    SampleCache<double> cache(512);
    try {
        cache.allocate(131073);
        ADD_FAILURE() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), vork::String(L"Failed to generate temporary file name"));
    }
    ::setenv("TMPDIR", saved.c_str(), 1);
}

// Makes the growth of the file fail through the process limit on file size, with no need for a
// full disk. The message must carry the requested bytes, 131073 * 8 = 1048584, and the path, and
// the name must be gone from the folder afterwards.
TEST(SampleCache, AFileThatCannotGrowFailsWithItsSize)
{
    HookReset reset;
    const fs::path folder = fs::path(std::getenv("TMPDIR")) / "grow";
    fs::create_directories(folder);
    // A fixed name in place of a random one lets the test spell out the whole message and look for
    // the leftover file.
    zdm::setTempFilePathMaker([&](const vork::String& prefix) {
        return vork::String(folder.string()) + L"/" + prefix + L"-fixed.tmp";
    });
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again without privileges.
    small.rlim_cur = 4096;
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the system call returns an error instead, so this must come before the limit is
    // lowered.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    SampleCache<double> cache(512);
    // Stays empty if nothing is thrown, so the comparison below also catches a missing exception.
    // It is checked only after the limit is back, as the limit would also hit test output that
    // goes to a file.
    vork::String message;
    try {
        cache.allocate(131073);
    } catch (const vork::Exception& e) {
        message = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(message,
        vork::String(L"Failed to create temporary cache file of 1048584 bytes, '")
            + vork::String(folder.string()) + L"/SampleCache-fixed.tmp'.");
    EXPECT_FALSE(fs::exists(folder / "SampleCache-fixed.tmp"));
}

// The run table is kept sorted by start, with runs that overlap or touch joined into one. A gap of
// a single index keeps them apart: 0-9 and 11-15 stay two runs. One write can join several: 3-22
// meets 0-4, swallows 10-14 and ends inside 20-24, which leaves 0-24, a count of 25.
TEST(SampleCache, RunsMergeWhereTheyMeet)
{
    struct Write
    {
        std::uint64_t start;
        std::uint64_t count;
    };
    struct Case
    {
        const char* name;
        std::vector<Write> writes;
        std::vector<std::pair<std::uint32_t, std::uint64_t>> expected;
    };
    const Case cases[] = {
        { "0-9 then 10-19", { { 0, 10 }, { 10, 10 } }, { { 0, 20 } } },
        { "0-9, 20-29, then 10-19", { { 0, 10 }, { 20, 10 }, { 10, 10 } }, { { 0, 30 } } },
        { "5-14 over 0-9", { { 0, 10 }, { 5, 10 } }, { { 0, 15 } } },
        { "inside", { { 0, 10 }, { 2, 3 } }, { { 0, 10 } } },
        { "apart, inserted in order", { { 50, 5 }, { 10, 5 }, { 30, 5 } },
            { { 10, 5 }, { 30, 5 }, { 50, 5 } } },
        { "one gap short", { { 0, 10 }, { 11, 5 } }, { { 0, 10 }, { 11, 5 } } },
        { "bridging three", { { 0, 5 }, { 10, 5 }, { 20, 5 }, { 3, 20 } }, { { 0, 25 } } },
        { "over the start of the next", { { 10, 10 }, { 5, 8 } }, { { 5, 15 } } },
        { "covering the next whole", { { 0, 2 }, { 10, 2 }, { 1, 30 } }, { { 0, 31 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // There is no allocate() before the writes: write() makes the room it needs.
        SampleCache<double> cache(512);
        for (const Write& w : c.writes) {
            const std::vector<double> v = ramp(w.start, w.count);
            cache.write(w.start, v.data(), w.count);
        }
        EXPECT_EQ(runs(cache.ranges()), c.expected);
    }
}

// With runs 0-9 and 20-29, lastCachedBefore() excludes the index itself and skips back over a gap:
// 25 gives 24, 15 gives 9, and -1 means nothing lies before. availableFrom() includes the index
// and counts to the end of its run, so 22 gives 8 and an index in the gap gives 0.
TEST(SampleCache, LookupsOverRuns)
{
    SampleCache<double> cache(512);
    const std::vector<double> a = ramp(0, 10);
    const std::vector<double> b = ramp(20, 10);
    cache.write(0, a.data(), 10);
    cache.write(20, b.data(), 10);
    EXPECT_EQ(cache.lastCachedBefore(25), 24);
    EXPECT_EQ(cache.lastCachedBefore(15), 9);
    EXPECT_EQ(cache.lastCachedBefore(0), -1);
    EXPECT_EQ(cache.lastCachedBefore(100), 29);
    EXPECT_EQ(cache.availableFrom(22), 8u);
    EXPECT_EQ(cache.availableFrom(9), 1u);
    EXPECT_EQ(cache.availableFrom(10), 0u);

    // Filled with -1 so that places read() leaves alone can be told from copied ones.
    std::vector<double> out(100, -1.0);
    // Only 27, 28 and 29 are left in the run, so three values arrive (13.5, 14.0, 14.5) and out[3]
    // keeps its -1.
    EXPECT_EQ(cache.read(27, out.data(), 100), 3u);
    EXPECT_EQ(out[0], 13.5);
    EXPECT_EQ(out[2], 14.5);
    EXPECT_EQ(out[3], -1.0);
    // A read that starts in a gap returns 0; it does not move on to the next run at 20.
    EXPECT_EQ(cache.read(15, out.data(), 100), 0u);

    double one = 0;
    ASSERT_NE(cache.get(4, one), nullptr);
    EXPECT_EQ(one, 2.0);
    cache.allocate(100);
    EXPECT_EQ(cache.get(50, one), nullptr); // allocated, never written
}

// Samples 300-1299 touch the blocks 0-511, 512-1023 and 1024-1535, hence three blocks and a copy
// in three parts. The file part writes 131000-135999, across index 131072 where one file-mode
// block ends and the next begins.
TEST(SampleCache, CopiesCrossBlocksAndGoThroughTheFile)
{
    SampleCache<double> memory(512);
    const std::vector<double> v = ramp(300, 1000);
    memory.write(300, v.data(), v.size());
    EXPECT_EQ(memory.blockCount(), 3u);
    std::vector<double> out(1000);
    ASSERT_EQ(memory.read(300, out.data(), 1000), 1000u);
    EXPECT_EQ(out, v);

    SampleCache<double> file(512);
    file.allocate(300000);
    ASSERT_TRUE(file.inFile());
    const std::vector<double> w = ramp(131000, 5000);
    file.write(131000, w.data(), w.size());
    std::vector<double> back(5000);
    // Asks for more than was stored: the copy ends with the run at 135999 and the result says
    // 5000.
    ASSERT_EQ(file.read(131000, back.data(), 6000), 5000u);
    EXPECT_EQ(back, w);
    double one = 0;
    ASSERT_NE(file.get(133000, one), nullptr);
    EXPECT_EQ(one, 133000 * 0.5);
    // 136000 is inside the allocated size but is the first index past the run, so it counts as not
    // cached.
    EXPECT_EQ(file.get(136000, one), nullptr);

    SampleCache<TimedSample> timed(256);
    timed.allocate(70000);
    // The last valid index of the 70000, through the overload that takes a single sample.
    timed.write(69999, TimedSample { 2.5, 123456789 });
    TimedSample t;
    ASSERT_NE(timed.get(69999, t), nullptr);
    EXPECT_EQ(t.value, 2.5);
    EXPECT_EQ(t.time, 123456789);
}

// Runs keep 32-bit starts. Cut to 32 bits, 2^32 + 5 would become 5 and find the sample stored
// there; it must give 0 instead.
TEST(SampleCache, IndexesBeyond32BitsAreNotRepresented)
{
    SampleCache<double> cache(512);
    const double v = 1.0;
    cache.write(5, &v, 1);
    EXPECT_EQ(cache.availableFrom((std::uint64_t(1) << 32) + 5), 0u);
    EXPECT_EQ(cache.availableFrom(5), 1u);
}

// The stride is 128 and sample i goes to element i / 128 of the inner cache, so 256 lands in
// element 2. An index that is not a multiple is dropped by store() and not found by find(), even
// right beside a kept one, as with 255 and 257.
TEST(StridedSampleCache, KeepsEveryStrideThSampleOnly)
{
    zdm::StridedSampleCache strided(512);
    strided.store(130, 1.5); // not a multiple of 128
    EXPECT_TRUE(strided.cache().ranges().empty());
    strided.store(256, 2.5);
    EXPECT_EQ(runs(strided.cache().ranges()), (std::vector<std::pair<std::uint32_t, std::uint64_t>> { { 2, 1 } }));
    double value = 0.0;
    ASSERT_NE(strided.cache().get(2, value), nullptr);
    EXPECT_EQ(value, 2.5);

    // Looked up by sample index: only stored stride multiples are found.
    struct Case
    {
        std::uint64_t index;
        bool found;
        double value;
    };
    strided.store(0, 0.5);
    // Elements 0 and 1 now sit next to element 2, so the inner table becomes a single run of
    // three, as checked below.
    strided.store(128, 1.0);
    for (const Case& c : { Case { 0, true, 0.5 }, Case { 128, true, 1.0 }, Case { 256, true, 2.5 },
             Case { 384, false, 0.0 }, Case { 257, false, 0.0 }, Case { 255, false, 0.0 } }) {
        SCOPED_TRACE(c.index);
        // Reset for each case: a failed find() must leave the value alone, which the expected 0.0
        // shows.
        value = 0.0;
        EXPECT_EQ(strided.find(c.index, value), c.found);
        EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(runs(strided.cache().ranges()), (std::vector<std::pair<std::uint32_t, std::uint64_t>> { { 0, 3 } }));

    // An element past 32-bit cache indexes is dropped, not wrapped onto element 0.
    strided.store(std::uint64_t(1) << 40, 9.0);
    ASSERT_TRUE(strided.find(0, value));
    EXPECT_EQ(value, 0.5);
    EXPECT_FALSE(strided.find(std::uint64_t(1) << 40, value));
}

} // namespace

// Index 257 rounds up to 384, and the latest kept sample below that is 256. Index 256 is its own
// multiple and is excluded; 128 was not stored, so the search goes back to 0. The result is a
// sample index, not an element number, and -1 stands for nothing found.
TEST(StridedSampleCache, LatestKeptBeforeAnIndex)
{
    zdm::StridedSampleCache strided(512);
    double value = -1.0;
    EXPECT_EQ(strided.latestBefore(300, value), -1); // nothing allocated
    strided.allocate(1000);
    EXPECT_TRUE(strided.allocated());
    EXPECT_EQ(strided.latestBefore(300, value), -1); // nothing kept
    strided.store(0, 0.5);
    strided.store(256, 2.5);
    strided.store(640, 5.0);
    struct Case
    {
        std::uint64_t index;
        std::int64_t kept;
        double value;
    };
    // the latest kept multiple of 128 below the index rounded up to a multiple of 128
    const Case cases[] = {
        { 1, 0, 0.5 }, { 128, 0, 0.5 }, { 129, 0, 0.5 }, { 256, 0, 0.5 }, { 257, 256, 2.5 }, { 300, 256, 2.5 },
        { 640, 256, 2.5 }, { 641, 640, 5.0 }, { 999, 640, 5.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        value = -1.0;
        EXPECT_EQ(strided.latestBefore(c.index, value), c.kept);
        EXPECT_EQ(value, c.value);
    }
    // Afterwards the cache counts as not allocated, and a lookup gives -1 just as it did before
    // the first allocate().
    strided.clear();
    EXPECT_FALSE(strided.allocated());
    EXPECT_EQ(strided.latestBefore(300, value), -1);
}
