// Atomic saves: content, permissions, links, and the old file surviving every failed step.
#include "platform/files/atomic_save.h"

#include "platform/files/internal/temp_names.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform::files;
using qor::testing::readFile;
using qor::testing::scratchFolder;
using qor::testing::writeFile;

namespace {

// TearDown runs even when an ASSERT ended the test early, so a fault set in one test cannot reach
// the next one in the same process. The counts and name sets below rely on dir starting out empty.
class AtomicSaveTest : public ::testing::Test
{
protected:
    void TearDown() override { fault::reset(); }
    fs::path dir = scratchFolder();
};

// Counts the entries directly in the folder, subfolders and links included, so a leftover
// temporary raises the number whatever its name is.
int filesIn(const fs::path& dir)
{
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

// The set makes comparisons independent of the order in which the system lists a folder, and a
// mismatch prints the names themselves.
std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

TEST_F(AtomicSaveTest, WritesNewFileAndLeavesNoTemporary)
{
    fs::path target = dir / "a.txt";
    saveFileAtomically(target, "hello\r\n");
    // The "\r\n" has to come back byte for byte, without any translation of line ends.
    EXPECT_EQ(readFile(target), "hello\r\n");
    EXPECT_EQ(filesIn(dir), 1);
}

TEST_F(AtomicSaveTest, ChunkedWritesAndNamedTemporary)
{
    fs::path target = dir / "b.bin";
    AtomicSave save(target, ".~tmp");
    // A given suffix is appended to the whole file name, extension included: "b.bin" is written as
    // "b.bin.~tmp".
    EXPECT_EQ(save.tempPath(), fs::path(target.string() + ".~tmp"));
    save.write("ab");
    save.write(std::string(100000, 'x'));
    EXPECT_TRUE(fs::exists(save.tempPath()));
    // Before the commit the content exists under the temporary name only; the target appears with
    // the commit and not with the first write.
    EXPECT_FALSE(fs::exists(target));
    save.commit();
    // 2 bytes of the first write and 100000 of the second: both arrive, and the second is not cut
    // short for its size.
    EXPECT_EQ(readFile(target).size(), 100002u);
    EXPECT_FALSE(fs::exists(target.string() + ".~tmp"));
}

TEST_F(AtomicSaveTest, AbandonedSaveRemovesTemporaryAndKeepsOld)
{
    fs::path target = dir / "c.txt";
    writeFile(target, "old");
    {
        // The save ends with this scope and without a commit, so it is the destructor that has to
        // remove the temporary. The checks therefore stand after the closing brace.
        AtomicSave save(target);
        save.write("new content");
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(filesIn(dir), 1);
}

// Where the file system has no unnamed files, a save writes a locked temporary with a random name
// beside the target, named as unfinished: while it runs it is the only other file, and afterwards
// only the target is left, replaced, kept when the save is given up, kept when a step fails. On
// descriptor 0 too.
TEST_F(AtomicSaveTest, WithoutUnnamedFilesATemporaryBesideTheTargetIsUsed)
{
    const fs::path target = dir / "g.txt";
    const std::string prefix = "g.txt.~part-";
    // Everything in the folder except the target; empty means that no trace of a save is left.
    const auto temporaries = [&] {
        std::set<std::string> names = namesIn(dir);
        names.erase("g.txt");
        return names;
    };
    // The system hands out the lowest free descriptor, so with standard input closed a save gets
    // 0. Code that took 0 for "no descriptor" would pass the first round and fail the second.
    for (bool onZero : { false, true }) {
        SCOPED_TRACE(onZero ? "on descriptor 0" : "on any descriptor");
        // Filled in the second round only, and destroyed at the end of that round.
        std::optional<qor::testing::StandardInputClosed> input;
        if (onZero)
            input.emplace();
        writeFile(target, "old");
        fault::withoutUnnamedFiles(true);
        {
            AtomicSave save(target);
            if (onZero) {
                EXPECT_NE(::fcntl(0, F_GETFD), -1) << "the save holds descriptor 0";
            }
            const std::set<std::string> during = temporaries();
            // An ASSERT, because the next line dereferences begin(), which an empty set does not
            // allow.
            ASSERT_EQ(during.size(), 1u);
            const std::string name = *during.begin();
            EXPECT_EQ(name.substr(0, prefix.size()), prefix);
            // The prefix has 12 characters and the random part 6, so the whole name has 18.
            EXPECT_EQ(name.size(), prefix.size() + 6);
            EXPECT_EQ(save.tempPath(), dir / name);
            save.write("new ");
            save.write("content");
            save.commit();
        }
        EXPECT_EQ(readFile(target), "new content");
        EXPECT_TRUE(temporaries().empty());
        {
            AtomicSave save(target);
            save.write("given up");
        }
        EXPECT_EQ(readFile(target), "new content");
        EXPECT_TRUE(temporaries().empty());
        // Counted on from the steps of the two saves before, as nothing has reset the count in
        // this round. With each write being one step, the second step from here is write("b"): the
        // save fails with part of its content already written.
        fault::failAt(fault::steps() + 2);
        EXPECT_THROW(
            {
                AtomicSave save(target);
                save.write("a");
                save.write("b");
                save.commit();
            },
            std::system_error);
        EXPECT_EQ(readFile(target), "new content");
        EXPECT_TRUE(temporaries().empty());
        fault::reset();
        if (onZero) {
            // All three saves of the round are destroyed by now, so none of them may still hold
            // the descriptor.
            EXPECT_FALSE(input->takeBackZero()) << "descriptor 0 is left open";
        }
    }
}

TEST_F(AtomicSaveTest, EveryFailedStepKeepsOldFile)
{
    fs::path target = dir / "d.txt";
    // Both ways of holding the temporary must take the same number of steps and leave the same
    // state, so one loop body serves for both.
    for (bool unnamed : { true, false }) {
        SCOPED_TRACE(unnamed ? "unnamed temporary" : "named temporary");
        writeFile(target, "old content");
        // Lets the first step fail, then the second and so on, until a save gets through. The
        // upper end is found by the run itself and checked afterwards.
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            // Starts the count of steps over, so that failAt(step) means the same step of the save
            // in every pass. It comes before the two settings because it also clears faults.
            fault::reset();
            fault::withoutUnnamedFiles(!unnamed);
            fault::failAt(step);
            std::error_code ec;
            try {
                AtomicSave save(target);
                save.write("new ");
                save.write("content");
                save.commit();
            } catch (const std::system_error& e) {
                ec = e.code();
            }
            // A default error_code holds 0 and tests as false, so this branch is reached only when
            // nothing was thrown.
            if (!ec) {
                EXPECT_EQ(readFile(target), "new content");
                // Steps 1 to 4 each made the save throw, so the first pass without an error is
                // number 5. A change in the number of steps that can fail shows up here.
                EXPECT_EQ(step, 5); // two writes, sync, rename, then success
                break;
            }
            EXPECT_EQ(readFile(target), "old content");
            // Only the old file: the temporary of the failed save is gone before the exception
            // reaches the test.
            EXPECT_EQ(filesIn(dir), 1);
            // Ends the test if the saves never stop failing; without it the loop would have no
            // end.
            ASSERT_LT(step, 10);
        }
    }
}

// A rename over the target that the system refuses (here: the target is a folder) leaves the old
// state and no file of the save, whichever temporary it wrote.
TEST_F(AtomicSaveTest, ARefusedRenameTakesTheSavesOwnCopyAway)
{
    const fs::path target = dir / "folder";
    // A file cannot be renamed over a folder, so all the content is written first and the refusal
    // comes with the last step. An unnamed temporary has been given a name by then, and that name
    // has to go as well.
    fs::create_directory(target);
    writeFile(target / "inside", "x");
    for (bool unnamed : { true, false }) {
        SCOPED_TRACE(unnamed ? "unnamed temporary" : "named temporary");
        fault::withoutUnnamedFiles(!unnamed);
        EXPECT_THROW(
            {
                AtomicSave save(target);
                save.write("content");
                save.commit();
            },
            std::system_error);
        EXPECT_EQ(namesIn(dir), std::set<std::string> { "folder" });
        fault::reset();
    }
}

TEST_F(AtomicSaveTest, NewFileIsNamedOnlyWhenComplete)
{
    struct Case
    {
        const char* name;
        const char* suffix; // empty: unnamed temporary
    };
    for (const Case& c : { Case { "unnamed temporary", "" }, Case { "named temporary", ".~tmp" } }) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, so that the first case's finished file does not count
        // against the second, which expects an empty folder after each failure.
        const fs::path folder = scratchFolder();
        const fs::path target = folder / "new.bin";
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            fault::reset();
            fault::failAt(step);
            std::error_code ec;
            try {
                // The way of holding the temporary is chosen by the suffix here and not by a fault
                // setting, so reset and failAt are all that a pass needs.
                AtomicSave save(target, c.suffix);
                save.write("new ");
                save.write("content");
                save.commitNew();
            } catch (const std::system_error& e) {
                ec = e.code();
            }
            if (!ec) {
                EXPECT_EQ(readFile(target), "new content");
                EXPECT_EQ(step, 5); // two writes, sync, naming, then success
                break;
            }
            // Zero and not one as with a replacing save: there is no old file, and neither the
            // target nor a temporary may show after a failure.
            EXPECT_EQ(filesIn(folder), 0);
            ASSERT_LT(step, 10);
        }
        EXPECT_EQ(namesIn(folder), std::set<std::string> { "new.bin" });
    }
}

TEST_F(AtomicSaveTest, NewFileNeverReplacesWhatIsThere)
{
    writeFile(dir / "file", "old");
    fs::create_directory(dir / "folder");
    // The link's own name is taken although what it points to does not exist. A check that follows
    // links would find nothing there and let the save go on.
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    for (const char* name : { "file", "folder", "dangling" }) {
        for (const char* suffix : { "", ".~tmp" }) {
            SCOPED_TRACE(std::string(name) + " with temporary suffix '" + suffix + "'");
            std::error_code ec;
            try {
                AtomicSave save(dir / name, suffix);
                save.write("new");
                save.commitNew();
            } catch (const std::system_error& e) {
                ec = e.code();
            }
            // The same error for a file, a folder and a dangling link, with either kind of
            // temporary: six refusals in all.
            EXPECT_EQ(ec, std::errc::file_exists);
        }
    }
    EXPECT_EQ(readFile(dir / "file"), "old");
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    // Had the save written through the dangling link, the file it points to would exist now.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(namesIn(dir), (std::set<std::string> { "dangling", "file", "folder" }));
}

TEST_F(AtomicSaveTest, KeepsPermissionBitsOfReplacedFile)
{
    fs::path target = dir / "e.sh";
    // The mode is set with chmod in the next step because chmod is not subject to the umask, so
    // the file has exactly 0750 whatever the umask of the test run is.
    writeFile(target, "#!/bin/sh\n");
    ::chmod(target.c_str(), 0750);
    saveFileAtomically(target, "#!/bin/sh\nexit 0\n");
    struct stat st
    {
    };
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask takes off the file type and keeps the permission, set-id and sticky bits: 0100750 &
    // 07777 is 0750.
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}

TEST_F(AtomicSaveTest, SavesThroughSymbolicLink)
{
    fs::path real = dir / "real.txt";
    fs::path link = dir / "link.txt";
    writeFile(real, "old");
    fs::create_symlink(real, link);
    saveFileAtomically(link, "new");
    // A rename onto the link's own path would put a plain file in its place and leave real.txt
    // old. The save has to replace the file the link leads to.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(real), "new");
}

// The refusals that mean "no unnamed files here" lead to a temporary beside the target; any other
// refusal is the save's error, with nothing else tried.
TEST_F(AtomicSaveTest, OnlyTheRefusalsOfUnnamedFilesLeadToANamedTemporary)
{
    const fs::path target = dir / "h.txt";
    const struct
    {
        const char* name;
        int error;
        // True when the save must go on with a named temporary, false when the error must come out
        // of the constructor.
        bool named;
    } cases[] = {
        { "not supported", EOPNOTSUPP, true },
        { "a folder, on older kernels", EISDIR, true },
        { "invalid, on older kernels", EINVAL, true },
        { "no space", ENOSPC, false },
        { "not allowed", EACCES, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(target, "old");
        // The second argument is the error with which the attempt at an unnamed file is refused.
        fault::withoutUnnamedFiles(true, c.error);
        if (c.named) {
            AtomicSave save(target);
            EXPECT_EQ(save.tempPath().parent_path(), dir);
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(save.tempPath().filename().string().rfind("h.txt.~part-", 0), 0u);
            save.write(c.name);
            save.commit();
            EXPECT_EQ(readFile(target), c.name);
        } else {
            try {
                // The refusal must come from the constructor, before any content is accepted;
                // reaching the next line is a failure.
                AtomicSave save(target);
                ADD_FAILURE() << "the save began";
            } catch (const std::system_error& e) {
                // The system's own error number has to survive into the exception, not be replaced
                // by a general one.
                EXPECT_EQ(e.code().value(), c.error);
                EXPECT_EQ(std::string(e.what()).rfind("cannot create a temporary file beside '", 0), 0u) << e.what();
            }
            EXPECT_EQ(readFile(target), "old");
            EXPECT_EQ(filesIn(dir), 1);
        }
        fault::reset();
    }
}

TEST_F(AtomicSaveTest, MissingFolderIsAnError)
{
    // The two functions differ in how they report: this one returns the error, saveFileAtomically
    // throws it.
    std::error_code ec = trySaveFileAtomically(dir / "no" / "such" / "f.txt", "x");
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
    EXPECT_THROW(saveFileAtomically(dir / "no" / "f.txt", "x"), std::system_error);
    // The error names the target whose temporary could not be made; no other way is tried.
    const fs::path target = dir / "no" / "g.txt";
    try {
        AtomicSave save(target);
        ADD_FAILURE() << "a save into a missing folder began";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(std::string(e.what()).rfind("cannot create a temporary file beside '" + target.string() + "'", 0), 0u)
            << e.what();
    }
}

TEST_F(AtomicSaveTest, UnfinishedSaveHasNoNameInTheFolder)
{
    fs::path target = dir / "f.txt";
    writeFile(target, "old");
    AtomicSave save(target);
    // A path below /proc/self/fd/ means that the file is reachable through its descriptor only.
    // With a named temporary the checks below would fail although nothing is wrong, so the test is
    // skipped then.
    if (save.tempPath().string().rfind("/proc/self/fd/", 0) != 0)
        GTEST_SKIP() << "this file system makes no unnamed files";
    save.write(std::string(50000, 'n'));
    EXPECT_EQ(namesIn(dir), std::set<std::string> { "f.txt" });
    // All 50000 bytes can already be seen through the descriptor, so write has handed them to the
    // system before it returns.
    EXPECT_EQ(fs::file_size(save.tempPath()), 50000u);
    save.commit();
    EXPECT_EQ(namesIn(dir), std::set<std::string> { "f.txt" });
    EXPECT_EQ(readFile(target), std::string(50000, 'n'));
}

// A writer killed at any moment leaves the old file or the new one whole; the next save removes an
// unfinished temporary and leaves only a complete copy (killed between naming it and the rename).
TEST_F(AtomicSaveTest, KilledWritersLeaveNoUnfinishedFile)
{
    fs::path target = dir / "big.bin";
    // 65536 bytes; the 64 writes of one save make 4194304, so that a kill can fall in the middle
    // of the content.
    const std::string chunk(1 << 16, 'k');
    for (bool unnamed : { true, false }) {
        // The wait before the kill grows with the round, from 300 to 300 + 1700 * 11 = 19000
        // microseconds, so the kills fall on different moments of a save.
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE((unnamed ? "unnamed temporary, round " : "named temporary, round ") + std::to_string(round));
            writeFile(target, "old");
            // The child reports through this pipe that its first chunk is written. The wait starts
            // from there, so the time the fork takes does not count.
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(ready[0]);
                fault::withoutUnnamedFiles(!unnamed);
                bool told = false;
                // The child has no way out of this loop by itself: it saves again and again until
                // it is killed, so the kill can fall into a later save as well as the first.
                for (;;) {
                    AtomicSave save(target);
                    for (int i = 0; i < 64; ++i) {
                        save.write(chunk);
                        // Reported once only. The parent closes its end after one byte, and
                        // another write into the pipe would then end the child with SIGPIPE before
                        // the kill.
                        if (!told) {
                            told = ::write(ready[1], "r", 1) == 1;
                        }
                    }
                    save.commit();
                }
            }
            ::close(ready[1]);
            char c;
            // The parent has closed its own writing end, so if the child dies early this read
            // returns 0 and fails the assertion instead of waiting forever.
            ASSERT_EQ(::read(ready[0], &c, 1), 1);
            ::close(ready[0]);
            ::usleep(static_cast<useconds_t>(300 + 1700 * round));
            ::kill(pid, SIGKILL);
            // kill only sends the signal. Waiting for the child makes sure that it has ended and
            // its lock on the temporary is released before the next save judges whether the writer
            // is gone.
            int status = 0;
            ::waitpid(pid, &status, 0);
            std::string now = readFile(target);
            // Either the three bytes of "old" or all 4194304 of a finished save; any size between
            // would be a torn file.
            EXPECT_TRUE(now == "old" || now.size() == 64 * chunk.size()) << now.size();
            saveFileAtomically(target, "old");
            const std::vector<fs::path> copies = copiesOfUnfinishedSaves(target);
            std::set<std::string> expected { "big.bin" };
            for (const fs::path& copy : copies) {
                // A copy that is listed must be complete, so a temporary that was cut off may not
                // carry this kind of name.
                EXPECT_EQ(fs::file_size(copy), 64 * chunk.size()) << copy;
                expected.insert(copy.filename().string());
            }
            // One writer was killed, so at most one save can have been caught between the naming
            // and the rename.
            EXPECT_LE(copies.size(), 1u);
            EXPECT_EQ(namesIn(dir), expected);
            // Cleared away so that the next round starts with the target alone; later saves would
            // leave these copies in place.
            for (const fs::path& copy : copies)
                fs::remove(copy);
        }
    }
}

TEST_F(AtomicSaveTest, OnlyUnfinishedTemporariesOfAGoneWriterAreRemoved)
{
    fs::path target = dir / "t.txt";
    // locked: the file is held by a lock during the first save, as by a running writer. kept: it
    // is still there after that save.
    struct Case
    {
        const char* name;
        bool locked;
        bool kept;
    } cases[] = {
        { "t.txt.~part-a1B2c3", false, false }, // writer gone
        { "t.txt.~part-Live01", true, true }, // writer still at work
        { "t.txt.~tmp-a1B2c3", false, true }, // a complete copy
        { "t.txt.~tmp-Live01", true, true },
        { "u.txt.~part-a1B2c3", false, true }, // another target's
        { "t.txt.~part-a1B2c3d", false, true }, // not a temporary name
        { "t.txt.~part-a1B2c", false, true },
        { "t.txt.~part-a1B-c3", false, true },
        { "t.txt.~part", false, true },
        { "t.txt.~tmp", false, true },
    };
    std::vector<int> locks;
    for (const Case& c : cases) {
        writeFile(dir / c.name, "debris");
        if (c.locked) {
            int fd = ::open((dir / c.name).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            // This kind of lock belongs to the opened file and not to the process, so it also
            // stands against the save's own attempt within this same process. The descriptors stay
            // open until the first save has been checked.
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
    }
    saveFileAtomically(target, "new");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::exists(dir / c.name), c.kept);
    }
    EXPECT_EQ(readFile(target), "new");
    for (int fd : locks)
        ::close(fd);
    // With the descriptors closed the locks are gone, so the same names are judged anew: the
    // unfinished temporary goes, while the complete copies stay, locked before or not.
    saveFileAtomically(target, "again");
    EXPECT_FALSE(fs::exists(dir / "t.txt.~part-Live01")) << "removed once its writer is gone";
    EXPECT_TRUE(fs::exists(dir / "t.txt.~tmp-Live01"));
    EXPECT_TRUE(fs::exists(dir / "t.txt.~tmp-a1B2c3"));
}

// A crash between naming the finished file and renaming it leaves that name behind: a complete copy,
// perhaps the newest state of the file, which later saves leave where it is and which is listed.
TEST_F(AtomicSaveTest, TheNameBeforeTheRenameKeepsACompleteCopy)
{
    // With an extension, without one, and in a subfolder: the mark must follow the whole file name
    // and the copy must lie beside its own target.
    const fs::path targets[] = { dir / "t.txt", dir / "no extension", dir / "sub" / "d.bin" };
    fs::create_directory(dir / "sub");
    std::set<std::string> top { "t.txt", "no extension", "sub" };
    std::set<std::string> inSub { "d.bin" };
    for (const fs::path& target : targets) {
        SCOPED_TRACE(target.string());
        const std::string copy = detail::randomTempName(target);
        const std::string mark = target.string() + ".~tmp-";
        // An ASSERT, because substr below throws when the name is shorter than the mark.
        ASSERT_EQ(copy.substr(0, mark.size()), mark);
        const std::string random = copy.substr(mark.size());
        EXPECT_EQ(random.size(), 6u);
        for (char c : random)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << copy;
        writeFile(copy, "complete content of a save that never got renamed");
        saveFileAtomically(target, "next");
        // A second save, so that the copy is shown to outlast more than the save that follows it
        // directly.
        saveFileAtomically(target, "and the next");
        EXPECT_EQ(readFile(copy), "complete content of a save that never got renamed");
        EXPECT_EQ(readFile(target), "and the next");
        EXPECT_EQ(copiesOfUnfinishedSaves(target), std::vector<fs::path> { fs::path(copy) });
        (target.parent_path() == dir ? top : inSub).insert(fs::path(copy).filename().string());
    }
    EXPECT_EQ(namesIn(dir), top);
    EXPECT_EQ(namesIn(dir / "sub"), inSub);

    std::set<std::string> names;
    for (int i = 0; i < 200; ++i)
        names.insert(detail::randomTempName(targets[0]));
    // The set drops repeats, so a fixed or slowly changing name would leave far fewer than 200. Up
    // to nine repeats are let pass.
    EXPECT_GT(names.size(), 190u) << "the names are random";
}

// The listing names the complete copies of one target whose writer is gone, nothing else; through a
// link to the target it lists those beside the file the link leads to.
TEST_F(AtomicSaveTest, TheCompleteCopiesOfATargetAreListed)
{
    const fs::path target = dir / "s.dbc";
    writeFile(target, "file");
    // The first three names are well formed, and the third will be locked. The others differ by
    // the mark, by five or seven characters, by a character that is neither letter nor digit, by
    // the target, or by having no random part.
    for (const char* name : { "s.dbc.~tmp-Zz9Yy8", "s.dbc.~tmp-a1B2c3", "s.dbc.~tmp-Live01", "s.dbc.~part-a1B2c3",
             "s.dbc.~tmp-a1B2c", "s.dbc.~tmp-a1B2c3d", "s.dbc.~tmp-a_B2c3", "t.dbc.~tmp-a1B2c3", "s.dbc.~tmp" })
        writeFile(dir / name, "copy");
    // This folder and the link made next have well-formed names with six characters, so only their
    // not being regular files keeps them out of the list.
    fs::create_directory(dir / "s.dbc.~tmp-Folder");
    fs::create_symlink(dir / "s.dbc.~tmp-a1B2c3", dir / "s.dbc.~tmp-Link00");
    const int fd = ::open((dir / "s.dbc.~tmp-Live01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // The vectors are compared in order: 'Z' comes before 'a' by character code, so the list is
    // sorted by name and does not follow the order of the folder.
    const std::vector<fs::path> expected { dir / "s.dbc.~tmp-Zz9Yy8", dir / "s.dbc.~tmp-a1B2c3" };
    EXPECT_EQ(copiesOfUnfinishedSaves(target), expected);
    ::close(fd);
    // The two from before and the one whose lock has just been released.
    EXPECT_EQ(copiesOfUnfinishedSaves(target).size(), 3u) << "listed once its writer is gone";
    fs::create_directory(dir / "links");
    // The link lies in another folder, where no copies are; finding three shows that the link was
    // followed before looking.
    fs::create_symlink(target, dir / "links" / "s.dbc");
    EXPECT_EQ(copiesOfUnfinishedSaves(dir / "links" / "s.dbc").size(), 3u);
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(copiesOfUnfinishedSaves(dir / "missing" / "s.dbc").empty());
}

// With standard input closed a save gets descriptor 0: giving that save up must still close it and
// leave nothing but the old file.
TEST_F(AtomicSaveTest, AnAbandonedSaveOnDescriptorZeroClosesIt)
{
    qor::testing::StandardInputClosed input;
    const fs::path target = dir / "f.txt";
    writeFile(target, "old");
    const struct
    {
        const char* name;
        const char* suffix;
    } cases[] = { { "temporary of its own", "" }, { "temporary by suffix", ".part" } };
    // Descriptor 0 is closed anew in each pass, so that it is the lowest free one when the save
    // opens its file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::close(0);
        {
            AtomicSave save(target, c.suffix);
            ASSERT_NE(::fcntl(0, F_GETFD), -1) << "the save holds descriptor 0";
            save.write(std::string(1000, 'a'));
        }
        // fcntl gives -1 for a descriptor that is not open. The check stands after the scope, when
        // the destructor has run.
        EXPECT_EQ(::fcntl(0, F_GETFD), -1) << "descriptor 0 is still open";
        EXPECT_EQ(namesIn(dir), std::set<std::string> { "f.txt" });
        EXPECT_EQ(readFile(target), "old");
    }
}

// A folder removed under an unfinished save: the commit fails with the system's error, at once, in
// both ways of holding the temporary. Run in a child so that a commit that never returns fails here.
TEST_F(AtomicSaveTest, ACommitIntoAFolderRemovedMeanwhileFailsAtOnce)
{
    const struct
    {
        const char* name;
        const char* suffix;
    } cases[] = { { "temporary of its own", "" }, { "temporary by suffix", ".part" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path sub = dir / "sub";
        fs::create_directory(sub);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child ends with _exit, so it neither goes on with the remaining tests nor runs the
        // exit handlers it inherited. Its result travels back in the exit code.
        if (pid == 0) {
            // Set ahead of each stage, so the value at the end tells how far the child came; it
            // stays 1 when the save throws some other error before the folder is removed.
            int code = 1;
            try {
                AtomicSave save(sub / "f.txt", c.suffix);
                save.write("new");
                std::error_code ec;
                // A temporary with a name would keep the folder from being removed, as only an
                // empty one can be. An unnamed one has no entry there.
                if (c.suffix[0] != '\0')
                    fs::remove(save.tempPath(), ec);
                fs::remove(sub, ec);
                // Set before the commit: if that returns, 2 or 4 remains, and if it throws, the
                // handler below replaces the value.
                code = ec ? 4 : 2;
                save.commit();
            } catch (const std::system_error& e) {
                code = e.code() == std::errc::no_such_file_or_directory ? 0 : 3;
            }
            ::_exit(code);
        }
        int status = 0;
        pid_t done = 0;
        // waitpid with WNOHANG gives 0 while the child is running, so this waits up to 1000 times
        // 10 milliseconds, about 10 seconds.
        for (int waited = 0; waited < 1000 && (done = ::waitpid(pid, &status, WNOHANG)) == 0; ++waited)
            ::usleep(10000);
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the commit did not return";
            continue;
        }
        // A child ended by a signal has no exit code, so this has to hold before the code is read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no save, 2: commit succeeded, 3: another error, 4: folder kept";
        // The commit may not bring the folder back in order to succeed.
        EXPECT_FALSE(fs::exists(sub));
    }
}

// What stands in the way of a save, named; nothing is made or left behind while it is looked for.
TEST_F(AtomicSaveTest, SaveRefusalNamesWhatIsInTheWay)
{
    const fs::path file = dir / "a file";
    writeFile(file, "x");
    // Two links that point at each other, so that following either never reaches a folder.
    fs::create_symlink(dir / "loop b", dir / "loop a");
    fs::create_symlink(dir / "loop a", dir / "loop b");
    const struct
    {
        const char* name;
        fs::path target;
        // The whole text expected; empty means that nothing stands in the way. An existing file is
        // no obstacle, because a save replaces it.
        std::string says;
    } cases[] = {
        { "a folder that is there", dir / "new.dbc", "" },
        { "a file that is there", file, "" },
        { "a missing folder", dir / "missing" / "x.dbc", "the folder " + (dir / "missing").string() + " does not exist" },
        { "the outermost missing folder", dir / "new" / "deeper" / "x.dbc",
            "the folder " + (dir / "new").string() + " does not exist" },
        { "a file for a folder", file / "x.dbc", file.string() + " is not a folder" },
        { "a link loop for a folder", dir / "loop a" / "x.dbc",
            "the folder " + (dir / "loop a").string() + " cannot be reached: Too many levels of symbolic links" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saveRefusalText(c.target), c.says);
    }
    // the system's refusals of the folder's temporary file
    const struct
    {
        const char* name;
        int error;
        std::string says;
    } refusals[] = {
        { "permission denied", EACCES, "the folder " + dir.string() + " may not be written to (Permission denied)" },
        { "not permitted", EPERM, "the folder " + dir.string() + " may not be written to (Operation not permitted)" },
        { "a read-only file system", EROFS, "the folder " + dir.string() + " is on a read-only file system" },
        { "a full disk", ENOSPC, "No space left on device" },
        { "too many open files", EMFILE, "Too many open files" },
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        // Shows that the question is answered by trying to make a temporary, since only that
        // attempt meets the error set here. The last two errors are not about the folder, so the
        // text is the system's message alone.
        fault::withoutUnnamedFiles(true, c.error);
        EXPECT_EQ(saveRefusalText(dir / "new.dbc"), c.says);
        fault::reset();
    }
    // Eleven questions were asked, and only the entries made at the start are there: no target, no
    // folder and no temporary.
    EXPECT_EQ(namesIn(dir), (std::set<std::string> { "a file", "loop a", "loop b" }));
    EXPECT_EQ(readFile(file), "x");
}

// Without the rights that pass over permissions (which a superuser has) a folder that may not be
// written to is named so; a child process drops them and checks, so this process keeps its own.
TEST_F(AtomicSaveTest, SaveRefusalNamesAFolderThatMayNotBeWrittenTo)
{
    const fs::path readOnly = dir / "read only";
    fs::create_directories(readOnly);
    // Read and search but no write: the folder can be entered and looked into, so only making a
    // file in it is refused.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string expected = "the folder " + readOnly.string() + " may not be written to (Permission denied)";
    const int status = qor::testing::inChildWithoutFileRights(
        [&] { return saveRefusalText(readOnly / "x.dbc") == expected ? 0 : 1; });
    // Given back before the checks, so that the folder can be removed later whatever they find.
    fs::permissions(readOnly, fs::perms::owner_all);
    EXPECT_EQ(status, 0) << "1: another text than " << expected << "; -1: the rights could not be dropped";
    EXPECT_TRUE(fs::is_empty(readOnly));
}

} // namespace
