// Large files opened into memory: the session keeps what it read, whatever this process or another
// one then writes over the file, and a real crash still reaches the crash reporter.
#include "calbrin/tests/store_fixture.h"

#include "platform/crash/crash_report.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace storetest;
namespace fs = std::filesystem;
using qor::testing::readFile;
using qor::testing::scratchFolder;
using qor::testing::writeFile;

namespace {

// A tree of about 1.4 MB: items with a long value, a text and a number each, some with children.
void fillLarge(StoreSession* s)
{
    StoreItem* root = CBX_getRoot(s);
    CBX_setUtf8(root, 1002, "large");
    CBX_appendItems(root, 120, 64);
    std::string blob(20000, 'b');
    for (int i = 0; i < 64; ++i) {
        StoreItem* item = CBX_getItem(root, 120, i);
        for (size_t k = 0; k < blob.size(); k += 97)
            blob[k] = static_cast<char>('a' + (i + k) % 26);
        CBX_setValue(item, 4000, blob.data(), static_cast<uint32_t>(blob.size()));
        CBX_setUtf8(item, 1003, ("item " + std::to_string(i)).c_str());
        setU32(item, 10000, 0x01000000u + i);
        if (i % 8 == 0) {
            CBX_appendItems(item, 130, 3);
            setU32(CBX_getItem(item, 130, 1), 10001, 7u * i);
        }
    }
}

// The whole tree as a save writes it: every value of the session read out.
std::string content(StoreSession* s, StoreItem* item = nullptr)
{
    return saveMemory(s, item);
}

// The file's bytes; empty when it cannot be read.
std::string bytesOf(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) ? readFile(path) : std::string();
}

// Equal bytes, or where they part.
::testing::AssertionResult same(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure()
        << actual.size() << " bytes instead of " << expected.size() << ", first difference at " << at;
}

// Lines of /proc/self/maps that map the file with this device and inode.
int mappingsOf(const struct stat& file)
{
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    std::string range, perms, offset, device;
    unsigned long long inode = 0;
    std::string line;
    while (std::getline(maps, line)) {
        char dev[32] = {};
        if (std::sscanf(line.c_str(), "%*s %*s %*s %31s %llu", dev, &inode) != 2)
            continue;
        unsigned major = 0, minor = 0;
        if (std::sscanf(dev, "%x:%x", &major, &minor) == 2 && major == major(file.st_dev)
            && minor == minor(file.st_dev) && inode == file.st_ino)
            ++n;
    }
    return n;
}

struct stat statOf(const fs::path& path)
{
    struct stat st
    {
    };
    ::stat(path.c_str(), &st);
    return st;
}

int32_t saveThroughHandle(StoreSession* s, int fd, StoreItem* item)
{
    StoreOpenParams p {};
    p.flags = CBX_TARGET_HANDLE;
    p.target = reinterpret_cast<void*>(static_cast<intptr_t>(fd));
    p.item = item;
    return CBX_save(s, &p);
}

// Every way the store writes a file to a path.
enum class Way { NarrowPath, WidePath, HandleReadWrite, HandleTruncated };

int32_t saveBy(Way way, StoreSession* s, const fs::path& file, StoreItem* item)
{
    switch (way) {
    case Way::NarrowPath:
        return savePath(s, file, item);
    case Way::WidePath: {
        const std::string narrow = file.string();
        std::u16string wide(narrow.begin(), narrow.end());
        StoreOpenParams p {};
        p.flags = CBX_TARGET_WIDE_PATH;
        p.target = wide.data();
        p.item = item;
        return CBX_save(s, &p);
    }
    case Way::HandleReadWrite:
    case Way::HandleTruncated: {
        const int fd = ::open(file.c_str(), way == Way::HandleReadWrite ? O_RDWR : O_WRONLY | O_TRUNC);
        if (fd < 0)
            return -1;
        const int32_t rc = saveThroughHandle(s, fd, item);
        ::close(fd);
        return rc;
    }
    }
    return -1;
}

} // namespace

// The file is mapped while nobody writes it: opening into memory keeps its speed.
TEST(StoreSnapshot, ALargeFileIsReadInPlaceAndASmallOneCopied)
{
    const fs::path folder = scratchFolder();
    Session large;
    fillLarge(large);
    ASSERT_EQ(savePath(large, folder / "large.cbs"), 0);
    Session small;
    setU32(small.root(), 10000, 5);
    ASSERT_EQ(savePath(small, folder / "small.cbs"), 0);
    const int descriptors = qor::testing::openDescriptorCount();
    {
        Session s;
        ASSERT_EQ(openPath(s, folder / "large.cbs"), 0);
        EXPECT_FALSE(CBX_isStreamed(s));
        EXPECT_EQ(mappingsOf(statOf(folder / "large.cbs")), 1);
        EXPECT_TRUE(same(content(s), content(large)));
        Session t;
        ASSERT_EQ(openPath(t, folder / "small.cbs"), 0);
        EXPECT_EQ(mappingsOf(statOf(folder / "small.cbs")), 0);
    }
    // The mapping ends with the session, and so does the descriptor that watches the file.
    EXPECT_EQ(mappingsOf(statOf(folder / "large.cbs")), 0);
    EXPECT_EQ(qor::testing::openDescriptorCount(), descriptors);
    // So many sessions of one file at once that the last ones are copied.
    std::vector<std::unique_ptr<Session>> many;
    for (int i = 0; i < 130; ++i) {
        many.push_back(std::make_unique<Session>());
        ASSERT_EQ(openPath(*many.back(), folder / "large.cbs"), 0);
    }
    EXPECT_EQ(mappingsOf(statOf(folder / "large.cbs")), 128);
    EXPECT_TRUE(same(content(*many.back()), content(large)));
    many.clear();
    EXPECT_EQ(qor::testing::openDescriptorCount(), descriptors);
}

// Every change to a session read in place goes to bytes of its own: the session changes as one that
// was copied into memory does, and the file stays as it was.
TEST(StoreSnapshot, ChangesToASessionReadInPlaceAreItsOwn)
{
    const fs::path file = scratchFolder() / "large.cbs";
    Session source;
    fillLarge(source);
    ASSERT_EQ(savePath(source, file), 0);
    const std::string bytes = readFile(file);
    Session mapped;
    ASSERT_EQ(openPath(mapped, file), 0);
    ASSERT_EQ(mappingsOf(statOf(file)), 1);
    Session copied;
    ASSERT_EQ(openMemory(copied, bytes), 0);
    auto itemOf = [](StoreSession* s, int i) { return CBX_getItem(CBX_getRoot(s), 120, i); };
    const std::pair<const char*, std::function<void(StoreSession*)>> changes[] = {
        { "same size",
            [&](StoreSession* s) {
                std::string blob(20000, 'S');
                CBX_setValue(itemOf(s, 3), 4000, blob.data(), 20000);
            } },
        { "shorter", [&](StoreSession* s) { CBX_setValue(itemOf(s, 4), 4000, "shorter than it was", 19); } },
        { "text", [&](StoreSession* s) { CBX_setUtf8(itemOf(s, 5), 1003, "ITEM 5"); } },
        { "wide text", [&](StoreSession* s) { CBX_setUtf16(itemOf(s, 6), 1003, u"Item 6"); } },
        { "part written",
            [&](StoreSession* s) {
                StoreValue* v = CBX_valueHandle(itemOf(s, 7), 4000);
                CBX_writeValue(s, v, 100, "written", 7);
            } },
        { "part of a text written",
            [&](StoreSession* s) {
                StoreValue* v = CBX_valueHandle(itemOf(s, 8), 1003);
                CBX_writeValue(s, v, 1, "I", 1);
            } },
        { "copied over", [&](StoreSession* s) { CBX_copyValue(4000, itemOf(s, 10), itemOf(s, 9)); } },
        { "deleted and set again",
            [&](StoreSession* s) {
                CBX_deleteValue(itemOf(s, 11), 4000);
                CBX_setValue(itemOf(s, 11), 4000, "back", 4);
            } },
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change(mapped);
        change(copied);
        EXPECT_TRUE(same(content(mapped), content(copied)));
    }
    EXPECT_TRUE(same(readFile(file), bytes));
    EXPECT_EQ(mappingsOf(statOf(file)), 1);
}

// A session saved over the file it was read from, in each way the store writes a path, by itself
// (changed so that its values move in the file, or as a subtree) or by another session; a second
// session opened from the same file keeps the old content throughout.
TEST(StoreSnapshot, SavingOverTheFileASessionWasReadFromLosesNothing)
{
    const fs::path folder = scratchFolder();
    struct Saver
    {
        const char* name;
        // Changes the session read from the file, or fills the other one; answers the item to save.
        std::function<StoreItem*(StoreSession* read, StoreSession* other)> prepare;
        bool other; // the other session saves
    };
    const Saver savers[] = {
        { "itself, values moved back",
            [](StoreSession* s, StoreSession*) {
                std::string more(5000, 'm');
                CBX_setValue(CBX_getItem(CBX_getRoot(s), 120, 0), 4001, more.data(), 5000);
                return static_cast<StoreItem*>(nullptr);
            },
            false },
        { "itself, values moved forward",
            [](StoreSession* s, StoreSession*) {
                CBX_deleteValue(CBX_getItem(CBX_getRoot(s), 120, 1), 4000);
                return static_cast<StoreItem*>(nullptr);
            },
            false },
        { "itself, unchanged", [](StoreSession*, StoreSession*) { return static_cast<StoreItem*>(nullptr); },
            false },
        { "a subtree of itself",
            [](StoreSession* s, StoreSession*) { return CBX_getItem(CBX_getRoot(s), 120, 40); }, false },
        { "another session",
            [](StoreSession*, StoreSession* other) {
                setU32(CBX_getRoot(other), 10000, 99);
                return static_cast<StoreItem*>(nullptr);
            },
            true },
    };
    const std::pair<Way, const char*> ways[] = {
        { Way::NarrowPath, "narrow path" },
        { Way::WidePath, "wide path" },
        { Way::HandleReadWrite, "handle opened for reading and writing" },
        { Way::HandleTruncated, "handle opened with truncation" },
    };
    Session source;
    fillLarge(source);
    const std::string original = content(source);
    int row = 0;
    for (const Saver& saver : savers) {
        for (const auto& [way, wayName] : ways) {
            SCOPED_TRACE(std::string(saver.name) + " through a " + wayName);
            const fs::path file = folder / ("store" + std::to_string(row++) + ".cbs");
            ASSERT_EQ(savePath(source, file), 0);
            Session read;
            Session second;
            Session other;
            ASSERT_EQ(openPath(read, file), 0);
            ASSERT_EQ(openPath(second, file), 0);
            ASSERT_EQ(mappingsOf(statOf(file)), 2);
            StoreItem* item = saver.prepare(read, other);
            StoreSession* saving = saver.other ? other.get() : read.get();
            const std::string expectedRead = content(read);
            const std::string expectedFile = content(saving, item);
            EXPECT_EQ(saveBy(way, saving, file, item), 0);
            EXPECT_TRUE(same(bytesOf(file), expectedFile));
            EXPECT_TRUE(same(content(read), expectedRead));
            EXPECT_TRUE(same(content(second), original));
            Session again;
            EXPECT_EQ(openPath(again, file), 0);
            EXPECT_TRUE(same(content(again), expectedFile));
            // Nothing was lost on the way: the session saves again what it held.
            EXPECT_EQ(savePath(read, folder / "read.cbs"), 0);
            EXPECT_TRUE(same(bytesOf(folder / "read.cbs"), expectedRead));
        }
    }
}

// Another process changes the file behind a session opened into memory: the session keeps the
// values it read. Where the file is open for writing already when the session opens, it is copied.
TEST(StoreSnapshot, ASessionKeepsWhatItReadWhenAnotherProcessChangesTheFile)
{
    const fs::path folder = scratchFolder();
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> change; // runs in a child process
        bool openForWritingFirst = false; // a writer holds the file when the session opens
    };
    const std::string junk(300000, 'J');
    auto writeAt = [junk](const fs::path& file, int flags, off_t at) {
        const int fd = ::open(file.c_str(), flags);
        if (fd < 0 || ::pwrite(fd, junk.data(), junk.size(), at) != static_cast<ssize_t>(junk.size()))
            ::_exit(2);
        ::close(fd);
    };
    const Case cases[] = {
        { "cut short", [](const fs::path& file) { ::truncate(file.c_str(), 4096); } },
        { "emptied", [](const fs::path& file) { ::truncate(file.c_str(), 0); } },
        { "rewritten in place", [&](const fs::path& file) { writeAt(file, O_WRONLY, 100000); } },
        { "truncated on opening and written anew",
            [&](const fs::path& file) { writeAt(file, O_WRONLY | O_TRUNC, 0); } },
        { "grown", [&](const fs::path& file) { writeAt(file, O_WRONLY, 1500000); } },
        { "written through a shared mapping",
            [](const fs::path& file) {
                const int fd = ::open(file.c_str(), O_RDWR);
                void* p = ::mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
                if (fd < 0 || p == MAP_FAILED)
                    ::_exit(2);
                std::memset(p, 'S', 1 << 20);
                ::msync(p, 1 << 20, MS_SYNC);
                ::munmap(p, 1 << 20);
                ::close(fd);
            } },
        { "replaced",
            [&](const fs::path& file) {
                writeFile(file.string() + ".new", junk);
                ::rename((file.string() + ".new").c_str(), file.c_str());
            } },
        { "deleted", [](const fs::path& file) { ::unlink(file.c_str()); } },
        { "rewritten in place by a writer that was there first",
            [&](const fs::path& file) { writeAt(file, O_WRONLY, 0); }, true },
    };
    Session source;
    fillLarge(source);
    const std::string original = content(source);
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / ("store" + std::to_string(row++) + ".cbs");
        ASSERT_EQ(savePath(source, file), 0);
        const struct stat before = statOf(file);
        const int writer = c.openForWritingFirst ? ::open(file.c_str(), O_WRONLY) : -1;
        Session s;
        ASSERT_EQ(openPath(s, file), 0);
        EXPECT_EQ(mappingsOf(before), c.openForWritingFirst ? 0 : 1);
        if (writer >= 0)
            ::close(writer);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            c.change(file);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(same(content(s), original));
        EXPECT_EQ(savePath(s, folder / "kept.cbs"), 0);
        EXPECT_TRUE(same(bytesOf(folder / "kept.cbs"), original));
    }
}

// A writer that would not wait for the copy (a non-blocking open) is refused once; the copy is made
// all the same, and then the file is free to write, though a child process shares the descriptors.
TEST(StoreSnapshot, AWriterThatWillNotWaitIsLetInOnceTheCopyIsMade)
{
    const fs::path file = scratchFolder() / "large.cbs";
    Session source;
    fillLarge(source);
    ASSERT_EQ(savePath(source, file), 0);
    const std::string original = content(source);
    const struct stat before = statOf(file);
    Session s;
    ASSERT_EQ(openPath(s, file), 0);
    ASSERT_EQ(mappingsOf(before), 1);
    int hold[2] = { -1, -1 };
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char done = 0;
        ::close(hold[1]);
        (void)::read(hold[0], &done, 1);
        ::_exit(0);
    }
    ::close(hold[0]);
    EXPECT_LT(::open(file.c_str(), O_WRONLY | O_NONBLOCK), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    // The watching thread puts the copy in place of the mapping.
    for (int wait = 0; wait < 3000 && mappingsOf(before) != 0; ++wait)
        ::usleep(10000);
    EXPECT_EQ(mappingsOf(before), 0);
    const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_GE(writer, 0) << std::strerror(errno);
    if (writer >= 0) {
        EXPECT_EQ(::pwrite(writer, "written", 7, 50000), 7);
        ::close(writer);
    }
    ::close(hold[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(same(content(s), original));
}

// A write by this process, or a cut through the path, is no different.
TEST(StoreSnapshot, ASessionKeepsWhatItReadWhenThisProcessChangesTheFile)
{
    const fs::path folder = scratchFolder();
    Session source;
    fillLarge(source);
    const std::string original = content(source);
    const std::pair<const char*, std::function<void(const fs::path&)>> changes[] = {
        { "cut short", [](const fs::path& file) { fs::resize_file(file, 4096); } },
        { "rewritten in place",
            [](const fs::path& file) {
                std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
                f.seekp(200000);
                f << std::string(100000, 'W');
            } },
        { "written anew", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "short"; } },
    };
    int row = 0;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const fs::path file = folder / ("store" + std::to_string(row++) + ".cbs");
        ASSERT_EQ(savePath(source, file), 0);
        const struct stat before = statOf(file);
        Session s;
        ASSERT_EQ(openPath(s, file), 0);
        ASSERT_EQ(mappingsOf(before), 1);
        change(file);
        // The session holds its own copy now.
        EXPECT_EQ(mappingsOf(before), 0);
        EXPECT_TRUE(same(content(s), original));
    }
}

// A bus error that is none of the store's reaches the crash reporter, whether the reporter was
// installed before or after a large file was opened into memory.
TEST(StoreSnapshot, ARealCrashStillReachesTheCrashReporter)
{
    const fs::path folder = scratchFolder();
    Session source;
    fillLarge(source);
    ASSERT_EQ(savePath(source, folder / "large.cbs"), 0);
    for (bool reporterFirst : { true, false }) {
        SCOPED_TRACE(reporterFirst ? "reporter first" : "store first");
        const fs::path reports = folder / (reporterFirst ? "first" : "second");
        const fs::path other = folder / "other.bin";
        writeFile(other, std::string(3 * 4096, 'y'));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::crash::InstallInfo info;
            info.appName = "store test";
            info.reportFolder = reports;
            if (reporterFirst && platform::crash::install(info) != 0)
                ::_exit(3);
            Session s;
            if (openPath(s, folder / "large.cbs") != 0)
                ::_exit(4);
            if (!reporterFirst && platform::crash::install(info) != 0)
                ::_exit(3);
            const int fd = ::open(other.c_str(), O_RDWR);
            auto* plain
                = static_cast<volatile char*>(::mmap(nullptr, 3 * 4096, PROT_READ, MAP_SHARED, fd, 0));
            if (fd < 0 || plain == MAP_FAILED || ::ftruncate(fd, 10) != 0)
                ::_exit(5);
            ::_exit(plain[2 * 4096] == 'y' ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGBUS);
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(reports))
            found.push_back(entry.path());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(readFile(found[0] / "crash.txt").find("Signal: 7"), std::string::npos);
    }
}
