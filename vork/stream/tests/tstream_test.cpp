// Byte streams: memory seek rules, the dynamic buffer's limit, file flags and short reads, helpers.
#include "vork/stream/tstream.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <iterator>
#include <string>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/testsupport.h"
#include "vork/base/exception.h"

namespace {

using qor::testing::readFile;
using qor::testing::scratchFolder;
using qor::testing::writeFile;

// Reads the path's bytes as UTF-8 and passes their length, so no terminator is relied on.
vork::String str(const std::filesystem::path& p)
{
    return vork::String::fromUtf8(p.string().data(), p.string().size());
}

// One seek on an eight-byte stream: go to start, then seek by offset from origin. When ok is
// false, position equals start, because a refused seek must not move.
struct SeekCase
{
    const char* name;
    std::int64_t start;
    std::int64_t offset;
    // A plain int, so that a value outside the named origins can be tried as well.
    int origin;
    bool ok;
    std::int64_t position;
};

TEST(MemoryStream, SeekRules)
{
    // Positions 0 to 8 are valid; 8 is just behind the last byte. From 3, a step of -4 would give
    // -1 and is refused. An unknown origin answers true but leaves the position at 3.
    const SeekCase cases[] = {
        {"begin to size", 0, 8, vork::SeekBegin, true, 8},
        {"begin past size", 3, 9, vork::SeekBegin, false, 3},
        {"begin before start", 3, -1, vork::SeekBegin, false, 3},
        {"current forward", 3, 2, vork::SeekCurrent, true, 5},
        {"current back below 0", 3, -4, vork::SeekCurrent, false, 3},
        {"end exactly", 3, 0, vork::SeekEnd, true, 8},
        {"end back", 3, -8, vork::SeekEnd, true, 0},
        {"end past", 3, 1, vork::SeekEnd, false, 3},
        {"unknown origin", 3, 2, 3, true, 3},
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint8_t memory[8] = {};
        vork::TMemRefStream ref(memory, 8);
        vork::TDynamicMemStream dyn;
        // Gives the growing stream the same size as the fixed one, so one table fits both. It
        // leaves the position at 8, hence the seek to start in the loop.
        dyn.write(memory, 8);
        for (vork::TStream* s : {static_cast<vork::TStream*>(&ref), static_cast<vork::TStream*>(&dyn)}) {
            ASSERT_TRUE(s->seek(c.start, vork::SeekBegin));
            EXPECT_EQ(s->seek(c.offset, c.origin), c.ok);
            EXPECT_EQ(s->position(), c.position);
        }
    }
}

TEST(MemoryStream, WritesGoIntoTheCallersMemoryAtThePosition)
{
    std::uint8_t memory[6] = {9, 9, 9, 9, 9, 9};
    // The stream works directly on the caller's array, so the array must outlive it.
    vork::TMemRefStream s(memory, 6);
    ASSERT_TRUE(s.seek(1, vork::SeekBegin));
    const std::uint8_t bytes[] = {1, 2, 3};
    s.write(bytes, 3);
    EXPECT_EQ(s.position(), 4);
    s.write(bytes, 0); // nothing, and no move
    EXPECT_EQ(s.position(), 4);
    // Position 4 plus two bytes is 6, the size exactly, which still fits.
    s.write(bytes + 1, 2); // up to the last byte exactly
    EXPECT_EQ(s.position(), 6);
    // The first byte keeps its 9 because writing began at position 1; the second write added 2, 3
    // behind the first.
    const std::uint8_t expected[] = {9, 1, 2, 3, 2, 3};
    EXPECT_TRUE(std::equal(std::begin(memory), std::end(memory), std::begin(expected)));
    s.write(bytes, 0); // at the end: still fine
    EXPECT_EQ(s.position(), 6);
}

TEST(MemoryStream, ReadAndWritePastTheEndThrowAndKeepPosition)
{
    std::uint8_t memory[4] = {1, 2, 3, 4};
    vork::TMemRefStream s(memory, 4);
    ASSERT_TRUE(s.seek(2, vork::SeekBegin));
    std::uint8_t out[4] = {};
    try {
        // Two bytes are left and three are asked for. The request is refused as a whole: no short
        // count is returned and the position does not advance.
        s.read(out, 3);
        FAIL() << "no exception";
    } catch (const vork::EReadError& e) {
        EXPECT_EQ(e.message(), vork::String("Failed to read from stream"));
    }
    EXPECT_EQ(s.position(), 2);
    try {
        s.write(out, 3);
        FAIL() << "no exception";
    } catch (const vork::EWriteError& e) {
        EXPECT_EQ(e.message(), vork::String("Failed to write to stream"));
    }
    EXPECT_EQ(s.position(), 2);
    // The stream stays usable after both refusals, and a read that ends exactly at the end
    // succeeds.
    s.read(out, 2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(s.position(), 4);
}

TEST(DynamicMemStream, GrowsAndOverwrites)
{
    vork::TDynamicMemStream s;
    const char text[] = "abcdef";
    s.write(text, 6);
    EXPECT_EQ(s.size(), 6);
    ASSERT_TRUE(s.seek(4, vork::SeekBegin));
    // Overwrites "ef" and adds one byte. The end is 4 + 3 = 7, so the size grows by one and not by
    // three.
    s.write("XYZ", 3);
    EXPECT_EQ(s.size(), 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()), 7), "abcdXYZ");
    ASSERT_TRUE(s.seek(0, vork::SeekBegin));
    char back[7];
    s.read(back, 7);
    EXPECT_EQ(std::string(back, 7), "abcdXYZ");
    EXPECT_THROW(s.read(back, 1), vork::EReadError);
}

TEST(DynamicMemStream, SizeLimit)
{
    vork::TDynamicMemStream s;
    // Filling to one byte below the limit lets the next single byte land on it exactly.
    std::vector<std::uint8_t> chunk(vork::TDynamicMemStream::maxSize - 1, 0x5A);
    s.write(chunk.data(), chunk.size());
    s.write("x", 1); // ends exactly at 16,777,215
    EXPECT_EQ(s.size(), 0xFFFFFF);
    try {
        // The byte beyond the limit is reported as std::domain_error, unlike the EWriteError that
        // a fixed memory stream gives when full. Size and position stay as they were.
        s.write("y", 1);
        FAIL() << "no exception";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "Resize of buffer exceeds size limit");
    }
    EXPECT_EQ(s.size(), 0xFFFFFF);
    EXPECT_EQ(s.position(), 0xFFFFFF);
}

TEST(StreamHelpers, ByteOrder)
{
    vork::TDynamicMemStream s;
    vork::writeU16BE(s, 0x1234);
    vork::writeU16(s, 0x1234);
    vork::writeU32(s, 0xA1B2C3D4);
    vork::writeU8(s, 0x7F);
    // The first two bytes are the big-endian 0x1234 and the next two the little-endian one; the
    // four-byte value also goes lowest byte first. That makes 2 + 2 + 4 + 1 = 9 bytes.
    const std::uint8_t expected[] = {0x12, 0x34, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0x7F};
    ASSERT_EQ(s.size(), 9);
    EXPECT_EQ(0, std::memcmp(s.data(), expected, 9));
    // Skips the big-endian pair, because readU16() expects the low byte first.
    ASSERT_TRUE(s.seek(2, vork::SeekBegin));
    EXPECT_EQ(vork::readU16(s), 0x1234);
    EXPECT_EQ(vork::readU32(s), 0xA1B2C3D4u);
    EXPECT_EQ(vork::readU8(s), 0x7F);
    EXPECT_THROW(vork::readU8(s), vork::EReadError);
}

TEST(FileStream, ShortReadIsEndOfStream)
{
    const auto path = scratchFolder() / "data.bin";
    writeFile(path, "0123456789");
    vork::TFileStream s(str(path), vork::FileOpenRead);
    EXPECT_EQ(s.size(), 10);
    // Two bytes before the end of ten is position 8, so the read of four below finds just two. A
    // short read throws, so a caller has to know how many bytes remain.
    ASSERT_TRUE(s.seek(-2, vork::SeekEnd));
    EXPECT_EQ(s.position(), 8);
    char out[4];
    try {
        s.read(out, 4);
        FAIL() << "no exception";
    } catch (const vork::EReadError& e) {
        // File streams add the reason after a colon, where the memory streams give the bare
        // sentence.
        EXPECT_EQ(e.message(), vork::String("Failed to read from stream: End of stream"));
    }
}

TEST(FileStream, WriteReadBackAndClose)
{
    const auto path = scratchFolder() / "out.bin";
    {
        vork::TFileStream s(str(path), vork::FileOpenCreate | vork::FileOpenWrite);
        s.write("hello", 5);
        s.flush();
        EXPECT_EQ(s.size(), 5);
        // Closing by hand comes before the destructor runs, which must then cope with a stream
        // already closed. Writing in between throws and leaves the file at "hello".
        s.close();
        EXPECT_FALSE(s.isOpen());
        EXPECT_THROW(s.write("x", 1), vork::EWriteError);
    }
    EXPECT_EQ(readFile(path), "hello");
}

struct FlagCase
{
    const char* name;
    vork::FileOpenFlags flags;
    bool exists;
    bool opens;
    const char* contentAfter; // null: file must not exist afterwards
};

TEST(FileStream, OpenFlags)
{
    // Flags 2 and 3 behave quite differently: 2 empties an existing file and fails on a missing
    // one, while 3 keeps the contents and creates a missing file. Flags 10 empty or create,
    // whichever applies.
    const FlagCase cases[] = {
        {"read, share: existing", 5, true, true, "old"},
        {"read, share: missing", 5, false, false, nullptr},
        {"create or truncate: existing", 10, true, true, ""},
        {"create or truncate: missing", 10, false, true, ""},
        {"write only truncates existing", 2, true, true, ""},
        {"write only fails on missing", 2, false, false, nullptr},
        {"read write opens always: missing", 3, false, true, ""},
        {"read write opens always: existing", 3, true, true, "old"},
        {"read access bit 0x10", 16, true, true, "old"},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases with a missing file rely on scratchFolder() holding no f.txt from an earlier
        // case.
        const auto path = scratchFolder() / "f.txt";
        if (c.exists)
            writeFile(path, "old");
        if (c.opens) {
            // The stream ends with this block, so the file is closed before its contents are
            // compared.
            vork::TFileStream s(str(path), c.flags);
            EXPECT_TRUE(s.isOpen());
        } else {
            try {
                vork::TFileStream s(str(path), c.flags);
                FAIL() << "opened";
            } catch (const vork::WinApiException& e) {
                EXPECT_TRUE(e.message().StartsWith("Failed to open file"));
                EXPECT_EQ(e.code(), 2u); // file not found
            }
        }
        // A null here also checks that a failed open did not create the file on its way to
        // failing.
        if (c.contentAfter)
            EXPECT_EQ(readFile(path), c.contentAfter);
        else
            EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(FileStream, ReadAndWriteErrorsCarryTheSystemsText)
{
    const auto path = scratchFolder() / "f.bin";
    writeFile(path, "abc");
    char buffer[2];
    {
        // Opening succeeds; the missing read access shows at the first read.
        vork::TFileStream writeOnly(str(path), vork::FileOpenWrite);
        try {
            writeOnly.read(buffer, 2);
            FAIL() << "read from a write-only file";
        } catch (const vork::EReadError& e) {
            // The text is the Windows wording for an invalid handle, which is what using a
            // descriptor without the needed access is reported as. Just the beginning is compared,
            // so more text may follow.
            EXPECT_TRUE(e.message().StartsWith("Failed to read from stream: The handle is invalid."))
                << e.message();
        }
    }
    vork::TFileStream readOnly(str(path), vork::FileOpenRead);
    try {
        readOnly.write("x", 1);
        FAIL() << "wrote to a read-only file";
    } catch (const vork::EWriteError& e) {
        EXPECT_TRUE(e.message().StartsWith("Failed to write to stream: The handle is invalid.")) << e.message();
    }
}

TEST(FileStream, OnlyRegularFilesOpenAndNothingWaits)
{
    struct Expected
    {
        const char* name;
        std::uint32_t code;
    };
    // The entries must be in the same order as the result of specialFiles(); the size and name
    // checks below stop the test if the two lists drift apart.
    const Expected codes[] = {
        {"folder", 5},                                   // access denied, as for a folder on Windows
        {"FIFO without a writer", 87},                   // the parameter is incorrect
        {"socket", 0x20000000u | ENXIO},                 // the system's own text
        {"device that is empty", 87},
        {"device without end", 87},
    };
    const auto special = qor::testing::specialFiles();
    ASSERT_EQ(special.size(), std::size(codes));
    for (std::size_t i = 0; i < special.size(); ++i) {
        const auto& [name, path] = special[i];
        ASSERT_EQ(name, codes[i].name);
        // Both access modes are tried because they can act differently in the system: on Linux, a
        // blocking read-only open of a FIFO waits for a writer, while a read-write open does not.
        // The cast gives both list elements one type.
        for (const vork::FileOpenFlags flags : {vork::FileOpenFlags(vork::FileOpenRead), vork::FileOpenRead | vork::FileOpenWrite}) {
            SCOPED_TRACE(name + " with flags " + std::to_string(flags));
            // Created just before the open and gone at the end of the pass, so each attempt has a
            // time limit of its own.
            const qor::testing::Deadline deadline(5000, "opening " + name);
            try {
                vork::TFileStream s(str(path), flags);
                // ADD_FAILURE() records the failure without returning, so the remaining files and
                // flags are still tried.
                ADD_FAILURE() << "opened";
            } catch (const vork::WinApiException& e) {
                EXPECT_TRUE(e.message().StartsWith("Failed to open file"));
                EXPECT_EQ(e.code(), codes[i].code);
            }
        }
    }
}

// A reader holding a lease lets go when told; the write open waits for that instead of failing.
TEST(FileStream, AWriteOpenWaitsForAReaderLeaseToBeLetGo)
{
    const auto path = scratchFolder() / "leased.bin";
    writeFile(path, "old");
    // The child reports over this pipe once it has tried to take the lease, so the parent does not
    // open the file too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        // Static, because a lambda without captures, as a signal handler needs, can use a static
        // local but not an automatic one.
        static int leased = -1;
        leased = ::open(path.c_str(), O_RDONLY);
        struct sigaction onBreak {};
        // The kernel sends SIGIO to the lease holder when another open conflicts with the lease;
        // dropping it here lets that open go through. The handler goes in before the lease is
        // taken, since SIGIO ends a process by default.
        onBreak.sa_handler = [](int) { ::fcntl(leased, F_SETLEASE, F_UNLCK); };
        ::sigaction(SIGIO, &onBreak, nullptr);
        const char held = leased >= 0 && ::fcntl(leased, F_SETLEASE, F_RDLCK) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        // Waits at most 200 times 50 ms, about ten seconds, for the lease to go. A signal cuts the
        // sleep short, so the child normally leaves soon after the break.
        for (int i = 0; i < 200 && ::fcntl(leased, F_GETLEASE) != F_UNLCK; ++i)
            ::usleep(50'000);
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    // The parent has closed its own write end, so if the child dies early this returns 0 and does
    // not hang.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    // A refused lease skips the test; the child is collected first so that it does not linger as a
    // zombie.
    if (held != 'y') {
        ::waitpid(reader, nullptr, 0);
        GTEST_SKIP() << "this file system grants no leases";
    }
    {
        vork::TFileStream s(str(path), vork::FileOpenCreate);
        s.write("new", 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    // A normal exit shows that the handler ran and SIGIO did not kill the child.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(readFile(path), "new");
}

TEST(FileHandle, TruncateAndReopen)
{
    const auto path = scratchFolder() / "h.bin";
    writeFile(path, "abcdef");
    vork::FileHandle h;
    // On a handle without a file, truncate() answers false and does not throw.
    EXPECT_FALSE(h.truncate());
    ASSERT_TRUE(h.reopenReadWrite(str(path)));
    // Cuts the six bytes to three and also moves the position to the cut.
    EXPECT_TRUE(h.truncateAt(3));
    EXPECT_EQ(h.size(), 3);
    EXPECT_EQ(h.tell(), 3);
    // The position is 3 here, yet the size becomes 0: truncate() empties the file wherever the
    // position is.
    EXPECT_TRUE(h.truncate());
    EXPECT_EQ(h.size(), 0);
    // The folder does not exist, so the file cannot be created. The call answers false and the
    // handle has already given up its former file, so it ends closed.
    EXPECT_FALSE(h.reopenReadWrite(str(scratchFolder() / "missing" / "x.bin")));
    EXPECT_FALSE(h.isOpen());
    // size() throws on a closed handle, unlike tell() and truncate(), which answer with a value.
    EXPECT_THROW(h.size(), vork::EReadError);
    h.recreate(str(path));
    EXPECT_TRUE(h.isOpen());
}

// A handle opened for reading only cannot cut its file: both cuts answer false and the file keeps
// its bytes.
TEST(FileHandle, ReadOnlyHandleCannotCut)
{
    const auto path = scratchFolder() / "r.bin";
    writeFile(path, "abcdef");
    vork::FileHandle h;
    h.open(str(path), vork::FileOpenRead);
    ASSERT_TRUE(h.isOpen());
    // Neither cut throws, so a caller has to look at the result to learn that the file kept its
    // six bytes.
    EXPECT_FALSE(h.truncateAt(2));
    EXPECT_FALSE(h.truncate());
    EXPECT_EQ(h.size(), 6);
    h.close();
    EXPECT_EQ(readFile(path), "abcdef");
}

// A closed handle answers the same whether it was never opened, closed once or twice, or lost its
// file to a failed reopen: no descriptor (-1), and nothing done through it.
TEST(FileHandle, ClosedHandleHoldsNoDescriptor)
{
    const auto folder = scratchFolder();
    const auto path = folder / "h.bin";
    const auto doomed = folder / "doomed.bin";
    writeFile(path, "abcdef");
    writeFile(doomed, "x");
    // What holds for a closed handle however it got there. size() is left out because it throws in
    // that state.
    auto expectClosed = [](const vork::FileHandle& h) {
        EXPECT_FALSE(h.isOpen());
        EXPECT_EQ(h.descriptor(), -1);
        EXPECT_EQ(h.tell(), 0);
    };
    vork::FileHandle h;
    {
        SCOPED_TRACE("never opened");
        expectClosed(h);
        EXPECT_FALSE(h.flush());
        EXPECT_FALSE(h.seek(0, vork::SeekBegin));
    }
    h.open(str(path), vork::FileOpenRead);
    EXPECT_TRUE(h.isOpen());
    // Zero is a valid descriptor, so a test for an open handle must compare with -1 or use
    // isOpen().
    EXPECT_GE(h.descriptor(), 0);
    EXPECT_TRUE(h.seek(2, vork::SeekBegin));
    EXPECT_EQ(h.tell(), 2);
    h.close();
    {
        SCOPED_TRACE("closed");
        expectClosed(h);
        EXPECT_FALSE(h.seek(0, vork::SeekBegin));
        EXPECT_FALSE(h.truncateAt(0));
    }
    // The freed number goes to the next open; closing again must leave that one alone.
    const int other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // POSIX gives out the lowest free number, so this descriptor normally takes the one that h has
    // just released.
    ASSERT_GE(other, 0);
    h.close();
    {
        SCOPED_TRACE("closed twice");
        expectClosed(h);
        // F_GETFD answers -1 for a closed descriptor, so any other answer means that the second
        // close() left this one open.
        EXPECT_NE(::fcntl(other, F_GETFD), -1);
    }
    ::close(other);

    h.open(str(doomed), vork::FileOpenRead | vork::FileOpenDeleteOnClose);
    EXPECT_FALSE(std::filesystem::exists(doomed)); // the name goes at once
    // The handle still works on the open file although its name is gone.
    EXPECT_TRUE(h.isOpen());
    h.close();
    {
        SCOPED_TRACE("closed, deleting its file");
        expectClosed(h);
        EXPECT_FALSE(std::filesystem::exists(doomed));
        EXPECT_EQ(readFile(path), "abcdef");
    }
    // Opened successfully first, so that the failed reopen has a file to lose.
    ASSERT_TRUE(h.reopenReadWrite(str(path)));
    EXPECT_FALSE(h.reopenReadWrite(str(folder / "missing" / "x.bin")));
    {
        SCOPED_TRACE("failed reopen");
        expectClosed(h);
    }
}

TEST(TempFileStream, LeavesNoFileBehind)
{
    const auto path = scratchFolder() / "scratch.tmp";
    // A file already at the name must not show through: the stream starts empty.
    writeFile(path, "previous");
    {
        vork::TempFileStream s(str(path));
        EXPECT_EQ(s.size(), 0); // created afresh
        // The name is gone while the stream is still open, so the cleanup does not depend on a
        // later step.
        EXPECT_FALSE(std::filesystem::exists(path));
        s.write("abcdef", 6);
        ASSERT_TRUE(s.seek(2, vork::SeekBegin));
        // Four zeroed bytes for a read of three, so the last one ends the string for the
        // comparison. Position 2 in "abcdef" gives "cde".
        char back[4] = {};
        s.read(back, 3);
        EXPECT_STREQ(back, "cde");
        EXPECT_EQ(s.path(), str(path));
        // a file made at the name meanwhile is another's: the stream leaves it
        writeFile(path, "other");
    }
    // The destructor must not delete by name, or it would remove the file that was put there in
    // the meantime.
    EXPECT_EQ(readFile(path), "other");
}

TEST(TempFileStream, AProcessKilledWhileItIsOpenLeavesNoFileBehind)
{
    const auto path = scratchFolder() / "killed.tmp";
    // Clears the name first, so a file found at the end can only come from the child.
    std::filesystem::remove(path);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child holds the stream open in pause() until it is killed. SIGKILL runs no
        // destructors or handlers, so the name must already be gone by then.
        vork::TempFileStream s(str(path));
        s.write("abc", 3);
        const char done = 1;
        (void)!::write(ready[1], &done, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char done = 0;
    // Waits until the child has created and written its file; killing it sooner would prove
    // nothing.
    EXPECT_EQ(::read(ready[0], &done, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the signal ended the child and that it did not leave by its own exit.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
