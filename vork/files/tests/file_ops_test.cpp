/*
 * Runs copying, moving, deleting, trashing, naming and line reading on real files in scratch
 * folders, and checks the returned result together with what is left on disk. Small helpers turn
 * paths and program strings into forms that compare and print easily, and list a folder in sorted
 * order so that stray files show up. Several tests lean on process-wide state: TMPDIR,
 * XDG_DATA_HOME, HOME, the umask, the working folder and the armed fault step. A test that changes
 * one of these has to put it back, because later tests in the same process may read it.
 */
#include "vork/files/file_ops.h"

#include "platform/files/atomic_save.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

using namespace vork;
namespace fs = std::filesystem;
namespace qt = qor::testing;

namespace {

std::string text(const String& s)
{
    return toUtf8(s);
}

String str(const fs::path& p)
{
    return fromNativePath(p);
}

// A directory_iterator gives its entries in no set order, so the names are sorted before they are
// compared with a fixed list. Comparing the whole folder also catches leftovers nobody asked for.
std::vector<std::string> listing(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Needs XDG_DATA_HOME to be set, since a path cannot be built from the null that getenv gives
// otherwise. The variable is read on every call, so the result follows a test that changes it.
fs::path trashFolder()
{
    return fs::path(std::getenv("XDG_DATA_HOME")) / "Trash";
}

} // namespace

TEST(TempFiles, Folder)
{
    const String folder = tempFolder();
    EXPECT_TRUE(folder.endsWith(L"/"));
    EXPECT_EQ(text(folder), std::string(std::getenv("TMPDIR")) + "/");
}

TEST(TempFiles, UniqueEmptyFiles)
{
    const String a = GenerateTemporaryFileName(L"abcdef");
    const String b = GenerateTemporaryFileName(L"abcdef");
    EXPECT_NE(text(a), text(b));
    for (const String& path : { a, b }) {
        EXPECT_TRUE(path.startsWith(tempFolder() + L"abc"));
        EXPECT_TRUE(path.endsWith(L".tmp"));
        // Three letters of the prefix are kept: "abc", four more characters and ".tmp" make 11.
        EXPECT_EQ(text(fileNameOf(path)).size(), 11u);
        EXPECT_TRUE(isRegularFile(path));
        EXPECT_EQ(fileSize(path), 0u);
    }
    const auto dir = qt::scratchFolder();
    // The slash in the prefix must not lead into a sub-folder "x"; it becomes "_", and the file
    // lands directly in the given folder.
    const String inFolder = GenerateTemporaryFileName(L"x/y", str(dir));
    EXPECT_EQ(text(parentPathOf(inFolder)), dir.string());
    EXPECT_TRUE(fileNameOf(inFolder).startsWith(L"x_y"));

    try {
        GenerateTemporaryFileName(L"pre", str(dir / "missing"));
        FAIL() << "no exception";
    } catch (const WinApiException& e) {
        EXPECT_TRUE(e.message().startsWith(L"GenerateTemporaryFileName()\r\n\r\n"));
        EXPECT_NE(e.code(), 0u);
    }
}

TEST(TempFiles, FolderWritable)
{
    const auto dir = qt::scratchFolder();
    EXPECT_TRUE(isFolderWritable(str(dir)));
    // Finding out whether the folder is writable must leave no probe file behind. A missing folder
    // is an error and throws; it does not count as "not writable".
    EXPECT_TRUE(listing(dir).empty());
    EXPECT_THROW(isFolderWritable(str(dir / "missing")), WinApiException);
}

TEST(FileOps, Copy)
{
    const auto dir = qt::scratchFolder();
    qt::writeFile(dir / "src", "source bytes");
    qt::writeFile(dir / "old", "old bytes");
    // UTIME_OMIT leaves the access time alone. The write time goes far into the past, so a copy
    // that failed to carry it over would show the current time and differ clearly from its source.
    const timespec times[2] = { { 0, UTIME_OMIT }, { 1'000'000'000, 0 } };
    ::utimensat(AT_FDCWD, (dir / "src").c_str(), times, 0);

    EXPECT_TRUE(copyFile(str(dir / "src"), str(dir / "new"), false));
    EXPECT_EQ(qt::readFile(dir / "new"), "source bytes");
    EXPECT_EQ(fileWriteTime(str(dir / "new")), fileWriteTime(str(dir / "src")));

    EXPECT_FALSE(copyFile(str(dir / "src"), str(dir / "old"), false));
    EXPECT_EQ(qt::readFile(dir / "old"), "old bytes");
    EXPECT_TRUE(copyFile(str(dir / "src"), str(dir / "old"), true));
    EXPECT_EQ(qt::readFile(dir / "old"), "source bytes");

    // A missing source, a folder as source and a target in a missing folder all fail. The first
    // two ask for overwriting, so they also show that a bad source is noticed before the existing
    // target is touched.
    EXPECT_FALSE(copyFile(str(dir / "missing"), str(dir / "old"), true));
    EXPECT_FALSE(copyFile(str(dir), str(dir / "old"), true));
    EXPECT_FALSE(copyFile(str(dir / "src"), str(dir / "no" / "folder"), false));
    EXPECT_EQ(qt::readFile(dir / "old"), "source bytes");
    EXPECT_EQ(listing(dir), (std::vector<std::string> { "new", "old", "src" }));
}

TEST(FileOps, FailedCopyNeverDamagesTheTarget)
{
    namespace fault = platform::files::fault;
    const auto dir = qt::scratchFolder();
    const std::string big(300 * 1024, 'n');
    qt::writeFile(dir / "src", big);
    bool succeeded = false;
    int failures = 0;
    // Fails step 1, then step 2 and so on, until the chosen step lies beyond the last one the copy
    // takes and the copy succeeds. The limit of 100 ends the loop when no round succeeds, which
    // the check of succeeded then reports.
    for (int step = 1; step < 100 && !succeeded; ++step) {
        SCOPED_TRACE(step);
        // The target is written afresh before the fault is armed, so the setup stays outside the
        // stretch that is made to fail.
        qt::writeFile(dir / "target", "precious");
        fault::reset();
        fault::failAt(step);
        succeeded = copyFile(str(dir / "src"), str(dir / "target"), true);
        // Disarmed before the checks: in the round that succeeds the chosen step was not reached
        // and would otherwise stay armed for later file work.
        fault::reset();
        if (!succeeded) {
            ++failures;
            EXPECT_EQ(qt::readFile(dir / "target"), "precious");
            EXPECT_EQ(listing(dir), (std::vector<std::string> { "src", "target" }));
        }
    }
    EXPECT_TRUE(succeeded);
    EXPECT_GE(failures, 3); // at least a write, the sync and the rename failed once each
    EXPECT_EQ(qt::readFile(dir / "target"), big);
}

TEST(FileOps, FailedNewCopyLeavesNoTarget)
{
    namespace fault = platform::files::fault;
    const auto dir = qt::scratchFolder();
    const std::string big(300 * 1024, 'n');
    qt::writeFile(dir / "src", big);
    bool succeeded = false;
    int failures = 0;
    // Here the first success must end the loop, because from then on "copy" exists and a copy
    // without overwriting would be refused for that reason, not because of the fault.
    for (int step = 1; step < 100 && !succeeded; ++step) {
        SCOPED_TRACE(step);
        fault::reset();
        fault::failAt(step);
        succeeded = copyFile(str(dir / "src"), str(dir / "copy"), false);
        fault::reset();
        if (!succeeded) {
            ++failures;
            EXPECT_EQ(listing(dir), (std::vector<std::string> { "src" })); // no partial copy, no debris
        }
    }
    EXPECT_TRUE(succeeded);
    EXPECT_GE(failures, 3);
    EXPECT_EQ(qt::readFile(dir / "copy"), big);
}

TEST(FileOps, NewCopyNeverReplacesWhatIsThere)
{
    const auto dir = qt::scratchFolder();
    qt::writeFile(dir / "src", "source bytes");
    qt::writeFile(dir / "file", "old bytes");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "file", dir / "link");
    // A check that follows links finds nothing behind "dangling" and would take the name for free;
    // the copy would then be written through the link and create "nowhere". The link itself has to
    // count as something that is there.
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    for (const char* name : { "file", "folder", "link", "dangling" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(copyFile(str(dir / "src"), str(dir / name), false));
    }
    EXPECT_EQ(qt::readFile(dir / "file"), "old bytes");
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(listing(dir), (std::vector<std::string> { "dangling", "file", "folder", "link", "src" }));
}

TEST(FileOps, MoveAndDelete)
{
    const auto dir = qt::scratchFolder();
    qt::writeFile(dir / "a", "A");
    qt::writeFile(dir / "b", "B");
    // Moving replaces an existing target file: "b" now holds what "a" held, and "a" is gone, so
    // moving it again fails.
    EXPECT_TRUE(moveFile(str(dir / "a"), str(dir / "b")));
    EXPECT_EQ(qt::readFile(dir / "b"), "A");
    EXPECT_FALSE(pathExists(str(dir / "a")));
    EXPECT_FALSE(moveFile(str(dir / "a"), str(dir / "c")));

    ::chmod((dir / "b").c_str(), 0600);
    // The file was narrowed to 0600, which a plain rename would keep. With the flag it must end up
    // with the mode of a newly created file.
    EXPECT_TRUE(moveFile(str(dir / "b"), str(dir / "c"), MoveResetPermissions));
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st
    {
    };
    ASSERT_EQ(::stat((dir / "c").c_str(), &st), 0);
    // With a umask of 022, for example, the expected mode is 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    EXPECT_TRUE(deleteFile(str(dir / "c")));
    EXPECT_FALSE(deleteFile(str(dir / "c")));
    fs::create_directories(dir / "sub" / "deeper");
    qt::writeFile(dir / "sub" / "deeper" / "f", "x");
    // A folder is refused by deleteFile and needs deleteTree, which removes it with everything
    // inside. Deleting what is no longer there reports failure in both functions.
    EXPECT_FALSE(deleteFile(str(dir / "sub")));
    EXPECT_TRUE(deleteTree(str(dir / "sub"), false));
    EXPECT_FALSE(pathExists(str(dir / "sub")));
    EXPECT_FALSE(deleteTree(str(dir / "sub"), false));
}

TEST(FileOps, RecycleBin)
{
    const auto dir = qt::scratchFolder();
    // The scratch folder's name makes the entry unique in the trash that the tests share; a name
    // already used there would get a number and the paths below would not match.
    const std::string name = "to trash " + dir.filename().string();
    fs::create_directories(dir / name);
    qt::writeFile(dir / name / "inner", "keep me");
    EXPECT_TRUE(deleteTree(str(dir / name), true));
    EXPECT_FALSE(pathExists(str(dir / name)));
    EXPECT_EQ(qt::readFile(trashFolder() / "files" / name / "inner"), "keep me");
    const std::string info = qt::readFile(trashFolder() / "info" / (name + ".trashinfo"));
    // The blanks of "to trash " appear as %20. The scratch path is compared as it stands, so it
    // must hold no character that the record would encode.
    EXPECT_NE(info.find("[Trash Info]\nPath=" + dir.string() + "/to%20trash%20"), std::string::npos);
    EXPECT_NE(info.find("\nDeletionDate="), std::string::npos);

    fs::create_directories(dir / name);
    EXPECT_TRUE(deleteTree(str(dir / name), true));
    // The second folder of the same name must not replace the first in the trash, so it gets ".2".
    // The third call finds nothing to delete, as the folder was not made again.
    EXPECT_TRUE(fs::is_directory(trashFolder() / "files" / (name + ".2")));
    EXPECT_FALSE(deleteTree(str(dir / name), true));
}

// The trash record holds the original path with every byte but letters, digits and "/-_.~" as %XX.
TEST(FileOps, RecycleBinRecordsThePathPercentEncoded)
{
    const auto dir = qt::scratchFolder();
    const std::string tag = dir.filename().string();
    // Encoding goes byte by byte: the two UTF-8 bytes of one letter, C3 and BC, become "%C3%BC".
    // The percent sign is encoded too, or "per%25cent" could not be told from a name that really
    // contains "%25".
    const struct
    {
        const char* name;
        const char* encoded;
    } cases[] = {
        { "kept-_.~Az09", "kept-_.~Az09" },
        { "hash#", "hash%23" },
        { "per%cent", "per%25cent" },
        { "tab\tend", "tab%09end" },
        { "\xC3\xBC", "%C3%BC" },
        { "del\x7F", "del%7F" },
        { "a+b=c?", "a%2Bb%3Dc%3F" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        const std::string name = std::string(c.name) + tag;
        fs::create_directories(dir / name);
        ASSERT_TRUE(deleteTree(str(dir / name), true));
        const std::string info = qt::readFile(trashFolder() / "info" / (name + ".trashinfo"));
        EXPECT_NE(info.find("\nPath=" + dir.string() + "/" + c.encoded + tag + "\n"), std::string::npos) << info;
    }
}

// The trash lives under an absolute XDG_DATA_HOME, else under HOME; with neither there is none, and
// the file stays where it was (nothing is made in the working folder).
TEST(FileOps, TrashNeedsADataFolderOrAHome)
{
    // Copies the value, because the pointer from getenv may no longer hold after setenv. An empty
    // optional means the variable was unset, which differs from being set to empty text and has to
    // be restored differently.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const std::optional<std::string> data = saved("XDG_DATA_HOME");
    const std::optional<std::string> home = saved("HOME");
    const fs::path cwd = fs::current_path();
    const auto dir = qt::scratchFolder();
    const fs::path work = dir / "work";
    const fs::path user = dir / "user";
    fs::create_directories(work);
    fs::create_directories(user);
    // The working folder becomes an empty one of its own, so a relative "rel/data" that was
    // wrongly used would show up there in the is_empty check.
    fs::current_path(work);
    struct Case
    {
        const char* name;
        const char* data; // null: unset
        const char* home;
        bool trashed;
    };
    const std::string userText = user.string();
    const Case cases[] = {
        { "neither", nullptr, nullptr, false },
        { "empty home", nullptr, "", false },
        { "relative data folder, empty home", "rel/data", "", false },
        { "empty data folder, no home", "", nullptr, false },
        { "relative data folder, a home", "rel/data", userText.c_str(), true },
    };
    int n = 0;
    // The checks in this loop are EXPECT, so a failed one still reaches the restoring code below.
    // An ASSERT would leave the test with the changed environment and working folder in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = [](const char* name, const char* value) {
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        };
        set("XDG_DATA_HOME", c.data);
        set("HOME", c.home);
        // A new name for each round, because a file that could not be trashed stays in the folder.
        const std::string name = "doomed" + std::to_string(++n);
        qt::writeFile(dir / name, "x");
        EXPECT_EQ(deleteTree(str(dir / name), true), c.trashed);
        EXPECT_EQ(pathExists(str(dir / name)), !c.trashed);
        if (c.trashed) {
            EXPECT_EQ(qt::readFile(user / ".local/share/Trash/files" / name), "x");
        }
        EXPECT_TRUE(fs::is_empty(work)) << "nothing made in the working folder";
    }
    fs::current_path(cwd);
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    restore("XDG_DATA_HOME", data);
    restore("HOME", home);
}

TEST(FileOps, ManyFiles)
{
    const auto dir = qt::scratchFolder();
    qt::writeFile(dir / "one.txt", "1");
    qt::writeFile(dir / "two.txt", "2");
    const std::vector<String> both = { str(dir / "one.txt"), str(dir / "two.txt") };

    // Nothing to do counts as success.
    EXPECT_TRUE(shellFileOperation(FileOpCopy, {}, {}));
    // One target for two sources is taken as a folder, which is created here.
    EXPECT_TRUE(shellFileOperation(FileOpCopy, both, { str(dir / "copies") }));
    EXPECT_EQ(listing(dir / "copies"), (std::vector<std::string> { "one.txt", "two.txt" }));
    // Existing files are never replaced without asking.
    qt::writeFile(dir / "copies" / "one.txt", "changed");
    EXPECT_FALSE(shellFileOperation(FileOpCopy, both, { str(dir / "copies") }));
    EXPECT_EQ(qt::readFile(dir / "copies" / "one.txt"), "changed");

    // Three targets for two sources fit neither one folder nor one target per source. The refusal
    // must leave the sources in place, since the next call moves them pair by pair to "m1" and
    // "m2".
    EXPECT_FALSE(shellFileOperation(FileOpMove, both, { str(dir / "x"), str(dir / "y"), str(dir / "z") }));
    EXPECT_TRUE(shellFileOperation(FileOpMove, both, { str(dir / "m1"), str(dir / "m2") }));
    EXPECT_EQ(qt::readFile(dir / "m1"), "1");
    EXPECT_EQ(qt::readFile(dir / "m2"), "2");

    EXPECT_TRUE(shellFileOperation(FileOpRename, { str(dir / "m1") }, { str(dir / "renamed") }));
    EXPECT_EQ(qt::readFile(dir / "renamed"), "1");

    EXPECT_TRUE(moveFilesTo({ str(dir / "renamed"), str(dir / "m2") }, str(dir / "moved")));
    EXPECT_EQ(listing(dir / "moved"), (std::vector<std::string> { "m2", "renamed" }));

    fs::create_directories(dir / "tree" / "sub");
    qt::writeFile(dir / "tree" / "sub" / "f", "deep");
    // A single folder copied to a name that does not exist yet becomes that name: the file is at
    // treecopy/sub/f, with no "tree" level between.
    EXPECT_TRUE(shellFileOperation(FileOpCopy, { str(dir / "tree") }, { str(dir / "treecopy") }));
    EXPECT_EQ(qt::readFile(dir / "treecopy" / "sub" / "f"), "deep");

    const std::string unique = "del " + dir.filename().string();
    qt::writeFile(dir / unique, "d");
    EXPECT_TRUE(shellFileOperation(FileOpDelete, { str(dir / unique) }, {}));
    EXPECT_FALSE(pathExists(str(dir / unique)));
    EXPECT_TRUE(fs::exists(trashFolder() / "files" / unique));

    EXPECT_FALSE(exploreFolder(str(dir / "missing")));
}

TEST(FileOps, ReadLines)
{
    const auto dir = qt::scratchFolder();
    // Both CRLF and LF end a line, the empty line is kept, UTF-8 is decoded, and the last line
    // counts without a line break after it.
    qt::writeFile(dir / "t.txt", "a\r\nb\n\n\xc3\xa9t\xc3\xa9\nlast");
    std::vector<std::wstring> lines;
    for (const String& line : readLines(str(dir / "t.txt")))
        lines.push_back(line.ToStdWstring());
    EXPECT_EQ(lines, (std::vector<std::wstring> { L"a", L"b", L"", L"\u00e9t\u00e9", L"last" }));
    EXPECT_TRUE(readLines(str(dir / "missing")).empty());
}

TEST(FileOps, SpecialFilesAreNotReadAndNothingWaits)
{
    for (const auto& [name, path] : qt::specialFiles()) {
        SCOPED_TRACE(name);
        // Opening or reading a named pipe, for one, can block for good. The deadline is declared
        // inside the loop, so its time covers one file and its message names the one that hung.
        const qt::Deadline deadline(5000, "reading " + name);
        EXPECT_TRUE(readLines(str(path)).empty());
        EXPECT_TRUE(readTextFileUtf8(str(path)).empty());
        const fs::path target = qt::scratchFolder() / "copy";
        EXPECT_FALSE(copyFile(str(path), str(target), false));
        EXPECT_FALSE(copyFile(str(path), str(target), true));
        EXPECT_FALSE(fs::exists(target));
    }
}

TEST(FileOps, UniqueCopyNames)
{
    const auto dir = qt::scratchFolder();
    qt::writeFile(dir / "b.txt", "");
    qt::writeFile(dir / "b (1).txt", "");
    // The number goes before the first dot after the name's start, so "report.tar.gz" gives
    // "report (1).tar.gz", while the leading dot of ".profile" begins no extension. A number
    // already there is counted up, and taken names are passed over: "b (1).txt" exists, so "b.txt"
    // gives "b (2).txt".
    struct Case
    {
        const char* name;
        const char* result;
    } cases[] = {
        { "a.txt", "a (1).txt" },
        { "b.txt", "b (2).txt" },
        { "a (3).txt", "a (4).txt" },
        { "x(12).tar.gz", "x (13).tar.gz" },
        { "report.tar.gz", "report (1).tar.gz" },
        { "folder", "folder (1)" },
        { ".profile", ".profile (1)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(uniqueCopyName(str(dir / c.name))), (dir / c.result).string());
    }
}

TEST(FileOps, UniqueNumberedNames)
{
    const auto dir = qt::scratchFolder();
    qt::writeFile(dir / "taken000.png", "");
    // Digits at the end are counted up and padded to at least three places: 7 gives 008, 1234
    // gives 1235. A name without them starts at 000, or at the next free number, as "taken" does.
    // Digits that make up the whole name are not a counter, so "123.png" gives "123000.png".
    struct Case
    {
        const char* name;
        const char* result;
    } cases[] = {
        { "shot.png", "shot000.png" },
        { "shot7.png", "shot008.png" },
        { "shot99.png", "shot100.png" },
        { "shot1234.png", "shot1235.png" },
        { "taken.png", "taken001.png" },
        { "123.png", "123000.png" },
        { "a.tar.gz", "a000.tar.gz" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(uniqueNumberedName(str(dir / c.name))), (dir / c.result).string());
    }
    // Eleven digits go beyond a 32-bit integer, and the number is refused with an exception
    // instead of wrapping round to a wrong name.
    EXPECT_THROW(uniqueNumberedName(str(dir / "x99999999999.png")), BadStringConversion);
}
