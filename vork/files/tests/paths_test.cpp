/*
 * Checks the path functions in two ways: tables of input and expected text for splitting, joining,
 * comparing and formatting, and real files in scratch folders for existence, attributes, times,
 * permissions and disk space. Expected paths use "/" even where the input has backslashes, while
 * key paths keep "\". Questions about drives use the running system or, for removable disks, a
 * small imitation of the sysfs tree. Results that depend on the machine are compared with limits
 * or with each other, not with fixed values.
 */
#include "vork/files/paths.h"

#include "vork/base/exception.h"
#include "vork/value/datetime.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstring>
#include <vector>

using namespace vork;
namespace qt = qor::testing;

namespace {

std::string text(const String& s)
{
    return toUtf8(s);
}

String str(const std::filesystem::path& p)
{
    return fromNativePath(p);
}

// Sets the write time and leaves the access time as it is. A failed ASSERT returns from this
// helper, not from the test that called it, so the test goes on with the wrong time and the
// failure recorded.
void setWriteTime(const std::filesystem::path& p, std::time_t seconds)
{
    const timespec times[2] = { { 0, UTIME_OMIT }, { seconds, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

} // namespace

TEST(Paths, Parts)
{
    // The extension starts at the last dot but the base name ends at the first: "archive.tar.gz"
    // has extension ".gz", stem "archive.tar" and base "archive". A path ending in a slash has the
    // name ".", with the folder itself as parent. A drive letter is no root here, so "C:\dir\name"
    // has an empty one.
    struct Case
    {
        const char* path;
        const char* name;
        const char* parent;
        const char* extension;
        const char* stem;
        const char* base;
        const char* root;
    } cases[] = {
        { "archive.tar.gz", "archive.tar.gz", "", ".gz", "archive.tar", "archive", "" },
        { "/a/b/c.txt", "c.txt", "/a/b", ".txt", "c", "c", "/" },
        { "C:\\dir\\name", "name", "C:/dir", "", "name", "name", "" },
        { "noext", "noext", "", "", "noext", "noext", "" },
        { "/folder/", ".", "/folder", "", ".", ".", "/" },
        { "//server/share/x.y", "x.y", "//server/share", ".y", "x", "x", "//server/" },
        { "", "", "", "", "", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(text(fileNameOf(c.path)), c.name);
        EXPECT_EQ(text(parentPathOf(c.path)), c.parent);
        EXPECT_EQ(text(extensionOf(c.path)), c.extension);
        EXPECT_EQ(text(stemOf(c.path)), c.stem);
        EXPECT_EQ(text(baseNameOf(c.path)), c.base);
        EXPECT_EQ(text(rootPathOf(c.path)), c.root);
    }
    EXPECT_EQ(text(extensionWithoutDot("a/B.TXT")), "TXT");
    EXPECT_EQ(text(extensionLower("a/B.TXT")), "txt");
    EXPECT_EQ(text(extensionWithoutDot("a/B")), "");
}

TEST(Paths, Joining)
{
    // One slash goes between the parts, and none when either is empty. A name that begins with a
    // slash is still placed below the folder, unlike with the / operator of std::filesystem, where
    // it would replace the folder.
    struct Case
    {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        { "a", "b", "a/b" },
        { "a/", "b", "a/b" },
        { "", "b", "b" },
        { "a", "", "a" },
        { "a", "/b", "a/b" },
        { "a\\x", "y\\z", "a/x/y/z" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.name);
        EXPECT_EQ(text(joinPath(c.folder, c.name)), c.joined);
    }
    EXPECT_EQ(text(joinKeyPath("", "Key")), "Key");
    EXPECT_EQ(text(joinKeyPath("A", "B")), "A\\B");
}

TEST(Paths, NameTests)
{
    // "\\server" is a server and also a root; adding a share ends both but leaves a network path.
    // The "\\?\server" form still counts as a server, yet not as a root.
    struct Case
    {
        const char* path;
        bool unc;
        bool server;
        bool root;
        bool hasRoot;
    } cases[] = {
        { "\\\\server", true, true, true, true },
        { "\\\\server\\share", true, false, false, true },
        { "//server", true, true, true, true },
        { "\\\\?\\server", true, true, false, true },
        { "/", false, false, true, true },
        { "/x", false, false, false, true },
        { "x/y", false, false, false, false },
        { "", false, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isUncPath(c.path), c.unc);
        EXPECT_EQ(isServerPath(c.path), c.server);
        EXPECT_EQ(isRootPath(c.path), c.root);
        EXPECT_EQ(hasRoot(c.path), c.hasRoot);
    }
    // two like separators begin a network path, even with nothing after them
    for (const char* unc : { "//", "\\\\" })
        EXPECT_TRUE(isUncPath(unc)) << unc;
    // The two separators must be alike and at the very start: "/\" is mixed, and "x//" has them
    // too late.
    for (const char* other : { "/", "\\", "/\\", "\\/", "x//" })
        EXPECT_FALSE(isUncPath(other)) << other;
    EXPECT_TRUE(isRootAvailable("/usr/anything"));
    // A relative path has no root that could be available.
    EXPECT_FALSE(isRootAvailable("relative"));
}

TEST(Paths, Comparisons)
{
    // Names differing in case are different files here.
    EXPECT_FALSE(pathsEqual("/A/b", "/a/B"));
    EXPECT_TRUE(pathsEqual("/a//b", "/a/b"));
    EXPECT_TRUE(pathsEqual("\\a\\b", "/a/b"));
    EXPECT_FALSE(pathsEqual("/a/b", "/a/c"));
    // The first path must be the second or lie above it. The order matters: "/a" covers "/a/b/c",
    // but "/a/b/c" does not cover "/a/b".
    EXPECT_TRUE(isSameOrAncestor("/a", "/a/b/c"));
    EXPECT_TRUE(isSameOrAncestor("/a/b/c", "/a/b/c"));
    EXPECT_FALSE(isSameOrAncestor("/A", "/a/b/c"));
    EXPECT_FALSE(isSameOrAncestor("/a/x", "/a/b"));
    EXPECT_FALSE(isSameOrAncestor("/a/b/c", "/a/b"));

    const auto dir = qt::scratchFolder();
    qt::writeFile(dir / "one", "1");
    qt::writeFile(dir / "two", "1");
    // A hard link is a second name for the same file, so it must match "one". The file "two" holds
    // the same byte and must not, which shows that identity counts and not content.
    ASSERT_EQ(::link((dir / "one").c_str(), (dir / "hard").c_str()), 0);
    EXPECT_TRUE(isSameFile(str(dir / "one"), str(dir / "hard")));
    EXPECT_TRUE(isSameFile(str(dir / "one"), str(dir / "." / "one")));
    EXPECT_FALSE(isSameFile(str(dir / "one"), str(dir / "two")));
    EXPECT_FALSE(isSameFile(str(dir / "one"), str(dir / "missing")));
}

TEST(Paths, ExistenceAndFolders)
{
    const auto dir = qt::scratchFolder();
    qt::writeFile(dir / "f.txt", "hello");
    const String folder = str(dir);
    EXPECT_TRUE(pathExists(str(dir / "f.txt")));
    // A separator of either kind after a folder's name does not hide the folder.
    EXPECT_TRUE(pathExists(folder + L"/"));
    EXPECT_TRUE(pathExists(folder + L"\\"));
    EXPECT_FALSE(pathExists(str(dir / "missing")));
    EXPECT_FALSE(pathExists(L""));
    FileInfo info;
    EXPECT_FALSE(getFileInfo(L"/", info)); // a root is not found this way...
    EXPECT_TRUE(pathExists(L"/")); // ...but exists
    EXPECT_TRUE(isDirectory(L"/"));
    EXPECT_TRUE(isDirectory(folder + L"/"));
    EXPECT_FALSE(isDirectory(str(dir / "f.txt")));
    EXPECT_TRUE(isRegularFile(str(dir / "f.txt")));
    EXPECT_FALSE(isRegularFile(folder));
    EXPECT_TRUE(isDirectoryStatus(folder));
    EXPECT_EQ(text(folderOf(str(dir / "f.txt"))), text(folder));
    // A folder is its own folder, while a file gives the one that holds it.
    EXPECT_EQ(text(folderOf(folder)), text(folder));

    EXPECT_TRUE(createDirectories(str(dir / "x" / "y" / "z")));
    EXPECT_TRUE(isDirectory(str(dir / "x" / "y" / "z")));
    // A folder that is already there counts as success, so callers need not check first. A file
    // standing where a folder is needed makes it fail.
    EXPECT_TRUE(createDirectories(str(dir / "x")));
    EXPECT_FALSE(createDirectories(str(dir / "f.txt" / "sub")));
}

TEST(Paths, FileInformation)
{
    const auto dir = qt::scratchFolder();
    qt::writeFile(dir / "f.bin", std::string(1234, 'x'));
    qt::writeFile(dir / ".hidden", "");
    const std::uint64_t now = systemTimeAsFileTime();

    FileInfo info;
    ASSERT_TRUE(getFileInfo(str(dir / "f.bin"), info));
    EXPECT_EQ(info.size, 1234u);
    EXPECT_EQ(info.attributes, FileAttributeNormal);
    // In the 100 ns units of a Windows file time the allowed difference is 5 seconds. Such times
    // are too large for a double to hold exactly, but the rounding is a few units and does not
    // matter beside that.
    EXPECT_NEAR(static_cast<double>(info.lastWriteTime), static_cast<double>(now), 50'000'000.0);
    EXPECT_GT(info.creationTime, 0u);
    EXPECT_GT(info.lastAccessTime, 0u);
    ASSERT_TRUE(getFileInfo(str(dir) + L"/", info));
    // Tests the one bit, because a folder may carry further attributes; the plain file above must
    // have exactly the normal attribute.
    EXPECT_EQ(info.attributes & FileAttributeDirectory, FileAttributeDirectory);
    // The leading dot of the name is what makes the file hidden.
    ASSERT_TRUE(getFileInfo(str(dir / ".hidden"), info));
    EXPECT_EQ(info.attributes & FileAttributeHidden, FileAttributeHidden);

    ASSERT_EQ(::chmod((dir / "f.bin").c_str(), 0444), 0);
    EXPECT_TRUE(isReadOnlyFile(str(dir / "f.bin")));
    EXPECT_FALSE(isReadOnlyFile(str(dir / ".hidden")));
    EXPECT_FALSE(isReadOnlyFile(str(dir)));
    // After 0444 the file must be writable again, with the mode of a new file: 0666 without the
    // bits of the umask, read below by setting it and putting it back.
    EXPECT_TRUE(resetToInheritedPermissions(str(dir / "f.bin")));
    EXPECT_FALSE(isReadOnlyFile(str(dir / "f.bin")));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st
    {
    };
    ASSERT_EQ(::stat((dir / "f.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    EXPECT_FALSE(resetToInheritedPermissions(str(dir / "missing")));

    EXPECT_EQ(fileSize(str(dir / "f.bin")), 1234u);
    // Zero stands for a missing file here, so the size alone does not tell it from an empty one.
    EXPECT_EQ(fileSize(str(dir / "missing")), 0u);
    EXPECT_EQ(fileWriteTime(str(dir / "missing")), 0u);
}

TEST(Paths, FileTimesAndAges)
{
    const auto dir = qt::scratchFolder();
    qt::writeFile(dir / "old", "");
    qt::writeFile(dir / "future", "");
    // The extra 60 seconds keep the age clear of the two-day border, so whole days come out as 2
    // even if clocks or rounding are slightly off.
    setWriteTime(dir / "old", std::time(nullptr) - 2 * 86400 - 60);
    setWriteTime(dir / "future", std::time(nullptr) + 86400);
    EXPECT_EQ(fileAgeDays(str(dir / "old")), 2u);
    // A write time in the future gives age 0, not a negative or wrapped-round number.
    EXPECT_EQ(fileAgeTicks(str(dir / "future")), 0u);
    EXPECT_EQ(readFileTime(str(dir / "old")), fileWriteTime(str(dir / "old")));
    try {
        // Unlike fileWriteTime, which gives 0 for a missing file, this throws, and the message
        // names the path.
        readFileTime(str(dir / "missing"));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(text(e.message()), "Cannot read file time of '" + (dir / "missing").string() + "'.");
    }
    EXPECT_THROW(fileAgeTicks(str(dir / "missing")), Exception);

    touchFile(str(dir / "old"));
    EXPECT_EQ(fileAgeDays(str(dir / "old")), 0u);
    // Touching sets the time of an existing file to now, but does not create a missing one.
    touchFile(str(dir / "not-created"));
    EXPECT_FALSE(pathExists(str(dir / "not-created")));
}

// A fake sysfs tree: 8:0 a removable disk with partition 8:1, 8:16 a fixed disk with partition 8:17,
// 253:0 a device without the attribute.
TEST(Paths, RemovableBlockDevices)
{
    namespace fs = std::filesystem;
    const auto root = qt::scratchFolder();
    const auto devices = root / "devices";
    // Partitions lie inside the folder of their disk and have no "removable" file of their own, so
    // the answer for 8:1 has to come from sda, one level up.
    fs::create_directories(devices / "sda" / "sda1");
    fs::create_directories(devices / "sdb" / "sdb1");
    fs::create_directories(devices / "dm-0");
    fs::create_directories(root / "dev" / "block");
    qt::writeFile(devices / "sda" / "removable", "1\n");
    qt::writeFile(devices / "sdb" / "removable", "0\n");
    // The link text is relative to the folder that holds the link: from dev/block,
    // "../../devices/sda/sda1" leads back to the root of the tree and down to the partition.
    for (const auto& [name, target] : { std::pair { "8:0", "sda" }, { "8:1", "sda/sda1" }, { "8:16", "sdb" },
             { "8:17", "sdb/sdb1" }, { "253:0", "dm-0" } })
        fs::create_directory_symlink(fs::path("../../devices") / target, root / "dev" / "block" / name);
    struct Case
    {
        unsigned major;
        unsigned minor;
        bool removable;
    };
    // The last case, 9:9, has no link at all and must give false, just like 253:0, which has a
    // folder but no attribute.
    for (const Case& c : { Case { 8, 0, true }, Case { 8, 1, true }, Case { 8, 16, false },
             Case { 8, 17, false }, Case { 253, 0, false }, Case { 9, 9, false } }) {
        SCOPED_TRACE(std::to_string(c.major) + ":" + std::to_string(c.minor));
        EXPECT_EQ(isRemovableBlockDevice(c.major, c.minor, root.string()), c.removable);
    }
}

// Kernel file systems sit on no block device, so they are fixed drives, never removable ones; a
// memory file system is a RAM disk. A missing path answers for its nearest existing folder.
TEST(Paths, DriveTypesOfSystemFolders)
{
    struct Case
    {
        const char* path;
        std::uint32_t type;
    };
    std::vector<Case> cases { { "/proc", DriveFixed }, { "/proc/no/such/file", DriveFixed },
        { "/proc/self", DriveFixed } };
    // The word struct is needed, because the function statfs hides the type of the same name.
    struct statfs fs
    {
    };
    if (::statfs("/sys", &fs) == 0 && fs.f_type == 0x62656572) // sysfs
        cases.push_back({ "/sys", DriveFixed });
    // Whether this is a memory file system depends on the machine, so the two rows are added once
    // statfs has confirmed it. The second row names a path that does not exist and must get the
    // answer of /dev/shm.
    if (::statfs("/dev/shm", &fs) == 0 && fs.f_type == 0x01021994) { // tmpfs
        cases.push_back({ "/dev/shm", DriveRamDisk });
        cases.push_back({ "/dev/shm/no/such", DriveRamDisk });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(driveTypeOf(String::fromUtf8(c.path, std::strlen(c.path))), c.type);
    }
}

TEST(Paths, UrlsDrivesAndSpace)
{
    // Plain paths are trimmed and get forward slashes. For URLs the scheme matches in either case,
    // "localhost" is dropped, and another host becomes the start of a network path. A broken or
    // cut-off escape such as "%zz" or "%2" makes the whole result empty, not a path with a piece
    // missing.
    struct Case
    {
        const char* input;
        const char* path;
    } cases[] = {
        { "  /x/y  ", "/x/y" },
        { "C:\\dir", "C:/dir" },
        { "file:///home/a%20b/c.txt", "/home/a b/c.txt" },
        { "FILE://localhost/tmp/x", "/tmp/x" },
        { "file://server/share/f", "//server/share/f" },
        { "file:///bad%zz", "" },
        { "file:///cut%2", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(text(pathFromUrl(c.input)), c.path);
    }

    const auto dir = qt::scratchFolder();
    EXPECT_EQ(driveTypeOf(L"relative/x"), DriveUnknown);
    EXPECT_NE(driveTypeOf(str(dir / "not" / "yet")), DriveUnknown);
    EXPECT_NE(driveTypeOf(L"/"), DriveNoRootDir);

    DiskSpace space;
    ASSERT_TRUE(diskFreeSpace(str(dir), space));
    EXPECT_GT(space.totalBytes, 0u);
    // The space open to the caller may be smaller than the total free space, as a file system can
    // hold some back for the superuser.
    EXPECT_LE(space.freeBytesAvailable, space.totalFreeBytes);
    EXPECT_LE(space.totalFreeBytes, space.totalBytes);
    // Other processes write to the same disk between the two readings: compare against the totals.
    bool ok = false;
    const std::uint64_t free = freeBytes(str(dir), &ok);
    EXPECT_TRUE(ok);
    EXPECT_GT(free, 0u);
    EXPECT_LE(free, space.totalBytes);
    // The flag tells a failed question from a full disk, since both give 0.
    EXPECT_EQ(freeBytes(str(dir / "missing"), &ok), 0u);
    EXPECT_FALSE(ok);
}

TEST(Paths, Sizes)
{
    // A GB here is 1000 MB of 1,048,576 bytes: 1,048,576,000 bytes give "1.00 GB", and
    // 1,500,000,000 / 1,048,576,000 gives 1.43, where a GB of 1024 MB would give 1.40. Just below
    // the change, 1,048,000,000 bytes are still 999.45 MB.
    struct Case
    {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        { 0, "0.00 MB" },
        { 1023, "0.00 MB" },
        { 1'048'576, "1.00 MB" },
        { 1'048'000'000, "999.45 MB" },
        { 1'048'576'000, "1.00 GB" },
        { 1'500'000'000, "1.43 GB" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(text(formatSize(c.bytes)), c.text);
    }
}

TEST(Paths, ProgramPath)
{
    const String program = moduleFileName();
    // Tied to the name of the test program, so renaming that program means changing this text.
    EXPECT_TRUE(program.endsWith(L"/vork_files_tests"));
    EXPECT_TRUE(isRegularFile(program));
}

TEST(Paths, NextVersionPath)
{
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const String base = fromNativePath(folder);
    // Digits at the end of the stem are counted up, and a name without them gets 2. Leading zeros
    // keep the width, as in 09 to 10, while 9 simply grows to 10. The 18-digit row needs 64-bit
    // arithmetic.
    struct Row
    {
        const char* name;
        const char* next;
    };
    const Row rows[] = {
        { "car.qorvx7", "car2.qorvx7" },
        { "car7.qorvx7", "car8.qorvx7" },
        { "car09.qorvx7", "car10.qorvx7" },
        { "noext", "noext2" },
        { "eighteen digits v123456789012345678.log", "eighteen digits v123456789012345679.log" },
        { "nine9.txt", "nine10.txt" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(nextVersionPath(joinPath(base, row.name)), joinPath(base, row.next));
    }
    // Made after the table, whose first row needs car2 to be free. Now 2 and 3 are taken, so the
    // search goes on to 4.
    qor::testing::writeFile(folder / "car2.qorvx7", "x");
    qor::testing::writeFile(folder / "car3.qorvx7", "x");
    EXPECT_EQ(nextVersionPath(joinPath(base, "car.qorvx7")), joinPath(base, "car4.qorvx7"));
}
