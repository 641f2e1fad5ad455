// Tests of pipe name mapping, child pipes and two-way pipe servers.
#include "platform/pipe/pipe.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pl = platform::pipe;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

using qor::testing::openDescriptorCount;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    // A null value removes the variable for the object's life. The name is kept as a pointer, so
    // it must outlive the object; string literals do.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        // The flag tells a variable that was empty from one that was not set; old_ is empty in
        // both cases.
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

} // namespace

TEST(PipeNames, MapToFilesInTheRuntimeFolder)
{
    // The test must run with XDG_RUNTIME_DIR set to an absolute path, as the result of getenv goes
    // into the path unchecked.
    const fs::path runtime = std::getenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(pl::runtimeFolder(), runtime);
    struct Case
    {
        const char* name;
        const char* file;
    };
    // The prefix is matched in any case while the rest keeps its own. In the third row "a\b/c"
    // loses both kinds of separator, and in the last ".." gets an underscore so that it cannot
    // name the parent folder.
    const Case valid[] = {
        {"\\\\.\\pipe\\vork-0A1B2C3D-0", "vork-0A1B2C3D-0"},
        {"\\\\.\\Pipe\\{6B29FC40-CA47-1067-B31D-00DD010662DA}", "{6B29FC40-CA47-1067-B31D-00DD010662DA}"},
        {"\\\\.\\PIPE\\a\\b/c", "a_b_c"},
        {"\\\\.\\pipe\\..", "_.."},
    };
    for (const Case& c : valid) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pl::pathForName(c.name), runtime / c.file);
    }
    // The first two are shorter than the prefix, the third is the prefix alone, the fourth differs
    // at its eighth character, and the last uses slashes, which are not accepted in the prefix.
    for (const char* bad : {"", "vork-1", "\\\\.\\pipe\\", "\\\\.\\pip\\x", "//./pipe/x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(pl::pathForName(bad), std::invalid_argument);
    }
}

TEST(PipeNames, PrivateFolderWithoutRuntimeDirectory)
{
    fs::path tmp = qor::testing::scratchFolder();
    // With this variable unset runtimeFolder() takes its second branch, and TMPDIR leads it to the
    // scratch folder instead of the real temporary one.
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv tmpDir("TMPDIR", tmp.c_str());
    fs::path folder = pl::runtimeFolder();
    EXPECT_EQ(folder, tmp / ("vork-" + std::to_string(geteuid())));
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The second call finds the folder made by the first, so mkdir fails with EEXIST and the
    // existing folder has to pass the ownership and mode checks.
    EXPECT_EQ(pl::runtimeFolder(), folder);
    // A folder others may enter is refused.
    chmod(folder.c_str(), 0755);
    // 0755 & 077 leaves 055, so the folder is refused although it belongs to this user.
    EXPECT_THROW(pl::runtimeFolder(), std::system_error);
}

// Only absolute folders count: a relative runtime folder is passed over for the temporary folder, and
// a temporary folder that is unset, empty or relative gives /tmp.
TEST(PipeNames, OnlyAbsoluteFoldersAreTaken)
{
    // The rows keep pointers into this path's text, so it must stay alive and unchanged until the
    // loop ends.
    const fs::path scratch = qor::testing::scratchFolder();
    const std::string own = "vork-" + std::to_string(geteuid());
    const struct
    {
        const char* name;
        const char* runtime;
        const char* tmp;
        // The folder expected back: the runtime folder itself when it is accepted, otherwise the
        // per-user folder below the temporary one.
        fs::path folder;
    } rows[] = {
        { "absolute runtime folder", scratch.c_str(), "/nowhere", scratch },
        { "relative runtime folder", "run/here", scratch.c_str(), scratch / own },
        { "empty runtime folder", "", scratch.c_str(), scratch / own },
        { "no temporary folder", nullptr, nullptr, fs::path("/tmp") / own },
        { "empty temporary folder", nullptr, "", fs::path("/tmp") / own },
        { "relative temporary folder", nullptr, "relative-tmp", fs::path("/tmp") / own },
    };
    // The rows expecting /tmp really create the per-user folder there, or need one already present
    // to be private to this user. In the first row "/nowhere" shows that TMPDIR is not consulted
    // when the runtime folder is absolute.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedEnv runtime("XDG_RUNTIME_DIR", row.runtime);
        ScopedEnv tmpDir("TMPDIR", row.tmp);
        EXPECT_EQ(pl::runtimeFolder(), row.folder);
    }
}

TEST(ChildPipes, NameIsHeldUntilDestruction)
{
    const int before = openDescriptorCount();
    const std::string name = "\\\\.\\pipe\\vork-TEST-0";
    {
        pl::ChildPipe pipe;
        // create() returns an error code, which is false when there is no error.
        ASSERT_FALSE(pl::ChildPipe::create(name, pl::Direction::FromChild, 1 << 20, pipe));
        EXPECT_EQ(pipe.name(), name);
        EXPECT_TRUE(fs::exists(pl::pathForName(name)));

        pl::ChildPipe second;
        // The second create stops at mkfifo because the file exists. It must leave that file
        // alone, since the first pipe still owns it.
        EXPECT_EQ(pl::ChildPipe::create(name, pl::Direction::ToChild, 0, second),
                  std::make_error_code(std::errc::file_exists));
        EXPECT_EQ(second.parentEnd(), -1);

        // Ownership of the file moves along with the ends. Both objects are destroyed at the end
        // of this block, and just one of them may unlink and close.
        pl::ChildPipe moved = std::move(pipe);
        EXPECT_EQ(pipe.parentEnd(), -1);
        EXPECT_GE(moved.parentEnd(), 0);
        // Still there after both the failed second create and the move; either would have removed
        // it by cleaning up too much.
        EXPECT_TRUE(fs::exists(pl::pathForName(name)));
    }
    EXPECT_FALSE(fs::exists(pl::pathForName(name)));
    EXPECT_EQ(openDescriptorCount(), before);

    pl::ChildPipe bad;
    // pathForName throws for this name, and create() must turn that into a code.
    EXPECT_EQ(pl::ChildPipe::create("vork-1", pl::Direction::FromChild, 0, bad),
              std::make_error_code(std::errc::invalid_argument));
}

// Assigning a pipe over another gives up the other's name and ends, and carries its own.
TEST(ChildPipes, MoveAssignmentReleasesTheTargetsPipe)
{
    const int before = openDescriptorCount();
    const std::string first = "\\\\.\\pipe\\vork-TEST-assign-1";
    const std::string second = "\\\\.\\pipe\\vork-TEST-assign-2";
    {
        pl::ChildPipe a, b;
        ASSERT_FALSE(pl::ChildPipe::create(first, pl::Direction::FromChild, 0, a));
        ASSERT_FALSE(pl::ChildPipe::create(second, pl::Direction::ToChild, 0, b));
        // Noted before the move, since a reports -1 for both afterwards.
        const int parent = a.parentEnd(), child = a.childEnd();
        b = std::move(a);
        EXPECT_FALSE(fs::exists(pl::pathForName(second))) << "the target's name was removed";
        EXPECT_TRUE(fs::exists(pl::pathForName(first)));
        EXPECT_EQ(b.name(), first);
        EXPECT_EQ(b.parentEnd(), parent);
        EXPECT_EQ(b.childEnd(), child);
        EXPECT_EQ(a.parentEnd(), -1);
        EXPECT_EQ(a.childEnd(), -1);
        // Four ends were open before the assignment. The two of b's old pipe are closed and the
        // two from a live on in b.
        EXPECT_EQ(openDescriptorCount(), before + 2) << "the target's ends were closed";
        pl::ChildPipe& self = b;
        // Exercises the self-assignment guard; without it reset() would close both ends and unlink
        // the file before they were taken over.
        b = std::move(self);
        EXPECT_EQ(b.parentEnd(), parent) << "moving onto itself keeps the pipe";
        EXPECT_TRUE(fs::exists(pl::pathForName(first)));
    }
    // By now a has been destroyed too, with an empty path and both ends at -1.
    EXPECT_FALSE(fs::exists(pl::pathForName(first))) << "the moved-from pipe removes nothing twice";
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(ChildPipes, BytesFlowTheChosenWay)
{
    struct Case
    {
        const char* name;
        pl::Direction direction;
        bool parentReads;
    };
    const Case cases[] = {{"to child", pl::Direction::ToChild, false},
                          {"from child", pl::Direction::FromChild, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pl::ChildPipe pipe;
        ASSERT_FALSE(pl::ChildPipe::create("\\\\.\\pipe\\flow", c.direction, 0, pipe));
        // The child writes when the parent reads and the other way round, so these two lines pick
        // the ends that data flows through in each row.
        int writer = c.parentReads ? pipe.childEnd() : pipe.parentEnd();
        int reader = c.parentReads ? pipe.parentEnd() : pipe.childEnd();
        // The child's end is blocking in both directions, since programs commonly expect that of
        // their standard handles. The next line expects a non-blocking parent's end only where the
        // parent reads.
        EXPECT_EQ(fcntl(pipe.childEnd(), F_GETFL) & O_NONBLOCK, 0);
        EXPECT_EQ((fcntl(pipe.parentEnd(), F_GETFL) & O_NONBLOCK) != 0, c.parentReads);
        EXPECT_NE(fcntl(pipe.childEnd(), F_GETFD) & FD_CLOEXEC, 0);
        EXPECT_NE(fcntl(pipe.parentEnd(), F_GETFD) & FD_CLOEXEC, 0);
        ASSERT_EQ(write(writer, "hello", 5), 5);
        char buf[8] = {};
        // The bytes are already in the pipe, so even the non-blocking reader gets all five at
        // once.
        EXPECT_EQ(read(reader, buf, sizeof buf), 5);
        EXPECT_STREQ(buf, "hello");
        if (c.parentReads) {
            pipe.closeChildEnd();
            // With the only writer closed, an empty pipe reads as 0. While a writer was open, this
            // non-blocking read would have failed with EAGAIN instead.
            EXPECT_EQ(read(reader, buf, sizeof buf), 0); // end of data once the writer is gone
        }
    }
}

namespace {

// Bytes a writer can put into the pipe before a write would block.
std::size_t bytesUntilFull(int writer)
{
    const int flags = fcntl(writer, F_GETFL);
    // On a blocking end the first write without room would hang, as nobody reads.
    fcntl(writer, F_SETFL, flags | O_NONBLOCK);
    // Linux takes a pipe write of up to 4096 bytes whole or not at all, so the total grows in full
    // chunks: a pipe of 65536 bytes takes 16 of them and refuses the 17th.
    std::vector<char> chunk(4096, 'x');
    std::size_t total = 0;
    for (;;) {
        const ssize_t n = write(writer, chunk.data(), chunk.size());
        if (n <= 0)
            break;
        total += std::size_t(n);
    }
    fcntl(writer, F_SETFL, flags);
    return total;
}

} // namespace

TEST(ChildPipes, CapacityFollowsTheRequestedBufferSize)
{
    int plain[2];
    // The default is measured on an ordinary pipe instead of being written down as a number,
    // because it can differ between systems.
    ASSERT_EQ(pipe(plain), 0);
    const std::size_t systemDefault = bytesUntilFull(plain[1]);
    close(plain[0]);
    close(plain[1]);
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // Were the default no larger than a page, the rows expecting one page could not show that the
    // request had any effect.
    ASSERT_GT(systemDefault, page);

    struct Case
    {
        const char* name;
        pl::Direction direction;
        std::size_t bufferSize;
        std::size_t capacity;
    };
    // With 4096-byte pages, five pages are 20480 bytes and become 32768, eight pages. The last row
    // asks for 4294967296 bytes, more than an int holds; create() then makes no request at all,
    // where a plain cast would have asked for 0.
    const Case cases[] = {
        {"no size asked keeps the system's default", pl::Direction::FromChild, 0, systemDefault},
        {"no size asked, other direction", pl::Direction::ToChild, 0, systemDefault},
        {"one byte rounds up to a page", pl::Direction::FromChild, 1, page},
        {"one page", pl::Direction::ToChild, page, page},
        {"a larger size rounds up to a power of two pages", pl::Direction::FromChild, 5 * page, 8 * page},
        {"a size beyond any pipe keeps the default", pl::Direction::ToChild, std::size_t(1) << 32, systemDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pl::ChildPipe pipe;
        ASSERT_FALSE(pl::ChildPipe::create("\\\\.\\pipe\\size", c.direction, c.bufferSize, pipe));
        // Capacity is counted from the writing end, which is the child's for FromChild and the
        // parent's for ToChild.
        const int writer = c.direction == pl::Direction::FromChild ? pipe.childEnd() : pipe.parentEnd();
        EXPECT_EQ(bytesUntilFull(writer), c.capacity);
    }
}

// With standard input closed a child pipe's reading end gets descriptor 0; whichever end holds it is
// still closed, by its own call or by the pipe's end.
TEST(ChildPipes, AnEndOnDescriptorZeroIsClosed)
{
    qor::testing::StandardInputClosed input;
    struct Case
    {
        const char* name;
        pl::Direction direction;
        bool parentOnZero;
        bool closeByCall;
    };
    // create() opens the reader first and the system hands out the lowest free number, so the
    // reader lands on 0. That is the parent's end for FromChild and the child's for ToChild.
    const Case cases[] = {
        {"parent end closed by its call", pl::Direction::FromChild, true, true},
        {"parent end closed with the pipe", pl::Direction::FromChild, true, false},
        {"child end closed by its call", pl::Direction::ToChild, false, true},
        {"child end closed with the pipe", pl::Direction::ToChild, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::close(0);
        {
            pl::ChildPipe pipe;
            ASSERT_FALSE(pl::ChildPipe::create("\\\\.\\pipe\\zero", c.direction, 0, pipe));
            // The rest of the row proves nothing unless the end really sits on 0, so this is an
            // assertion.
            ASSERT_EQ(c.parentOnZero ? pipe.parentEnd() : pipe.childEnd(), 0);
            if (c.closeByCall) {
                if (c.parentOnZero)
                    pipe.closeParentEnd();
                else
                    pipe.closeChildEnd();
                EXPECT_EQ(c.parentOnZero ? pipe.parentEnd() : pipe.childEnd(), -1);
                // F_GETFD fails with -1 on a number that is not open, so it serves as a test for a
                // closed descriptor.
                EXPECT_EQ(fcntl(0, F_GETFD), -1) << "descriptor 0 is still open";
            }
        }
        // For the rows without a call this checks the destructor, which would leave the end open
        // if it took 0 for "no descriptor".
        EXPECT_EQ(fcntl(0, F_GETFD), -1) << "descriptor 0 is still open";
    }
}

TEST(PipeServers, ClientAndServerTalkBothWays)
{
    const int before = openDescriptorCount();
    {
        // Server and client spell the prefix differently, "Pipe" and "pipe", and must still meet
        // at the same file. The server exists before the thread starts, so the client cannot come
        // too early.
        pl::PipeServer server("\\\\.\\Pipe\\{0F1E2D3C-0000-4000-8000-000000000001}");
        std::thread client([] {
            pl::PipeStream s = pl::connect("\\\\.\\pipe\\{0F1E2D3C-0000-4000-8000-000000000001}");
            s.write("ping");
            char buf[16];
            std::size_t n = s.read(buf, sizeof buf);
            // Sends back what it read plus "!", so "pong" returns as "pong!". The stream closes
            // when the lambda ends, and that gives the server its end of data.
            s.write(std::string(buf, n) + "!");
        });
        pl::PipeStream s = server.accept(5000ms);
        char buf[16];
        std::string got;
        // A stream socket keeps no message boundaries, so "ping" may arrive in pieces. The check
        // for 0 inside stops the loop from spinning if the client closes early.
        while (got.size() < 4) {
            std::size_t n = s.read(buf, sizeof buf);
            ASSERT_GT(n, 0u);
            got.append(buf, n);
        }
        EXPECT_EQ(got, "ping");
        s.write("pong");
        got.clear();
        // Runs until read returns 0, which happens once the client's stream is gone.
        while (std::size_t n = s.read(buf, sizeof buf))
            got.append(buf, n);
        EXPECT_EQ(got, "pong!"); // then 0: the client closed
        client.join();
        // The end is lasting: reading again after it gives 0 once more.
        EXPECT_EQ(s.read(buf, sizeof buf), 0u);
        // Writing to a peer that is gone is an error, not a SIGPIPE.
        std::string block(1 << 16, 'z');
        // The whole loop stands inside the expectation, so any of the 64 writes may be the one
        // that throws. Without MSG_NOSIGNAL in write() the signal would end the test program here.
        EXPECT_THROW(for (int i = 0; i < 64; ++i) s.write(block), std::system_error);
        s.close();
        EXPECT_FALSE(s.isOpen());
        // A closed stream is refused by write()'s own check, before any system call.
        EXPECT_THROW(s.write("x"), std::system_error);
    }
    // Covers the server's descriptors as well as the stream's, since all of them were released
    // with the block.
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(PipeServers, EachConnectionCostsOneDescriptorAtEachEnd)
{
    pl::PipeServer server("\\\\.\\pipe\\{0F1E2D3C-0000-4000-8000-000000000007}");
    // the first stream may set up what all streams share
    {
        // Connecting before accept works in one thread, because the kernel queues the connection
        // on the listening socket.
        pl::PipeStream first = pl::connectPath(server.path());
        pl::PipeStream taken = server.accept(5000ms);
    }
    // Counted after the first pair has come and gone, so that one-time descriptors are not charged
    // to the connections below.
    const int before = openDescriptorCount();
    constexpr int kConnections = 20;
    std::vector<pl::PipeStream> clients;
    std::vector<pl::PipeStream> served;
    for (int i = 0; i < kConnections; ++i) {
        clients.push_back(pl::connectPath(server.path()));
        served.push_back(server.accept(5000ms));
    }
    // Both ends live in this process, so 20 connections make 40 descriptors. One more per stream,
    // such as an event loop of its own, would show at once.
    EXPECT_EQ(openDescriptorCount() - before, 2 * kConnections);
    clients.clear();
    served.clear();
    EXPECT_EQ(openDescriptorCount(), before);
}

// A program started with its standard input closed gets descriptor 0 for its first socket.
TEST(PipeServers, AStreamOnDescriptorZeroWorks)
{
    // Created while standard input is still open, so that none of the server's own descriptors
    // takes number 0.
    pl::PipeServer server("\\\\.\\pipe\\{0F1E2D3C-0000-4000-8000-000000000008}");
    qor::testing::StandardInputClosed input;
    // Both rounds need 0 to be free at the start; the streams of the first round are destroyed at
    // its end and release it.
    for (const bool clientFirst : { true, false }) {
        SCOPED_TRACE(clientFirst ? "the client on 0" : "the server's end on 0");
        pl::PipeStream other;
        if (!clientFirst) {
            // the client's socket must not take 0 itself
            const int placeholder = ::open("/dev/null", O_RDONLY);
            // While the placeholder sits on 0 the client's socket gets a higher number. Closing it
            // afterwards leaves 0 as the lowest free number for the accepted socket.
            ASSERT_EQ(placeholder, 0);
            other = pl::connectPath(server.path());
            ::close(placeholder);
        }
        pl::PipeStream zero = clientFirst ? pl::connectPath(server.path()) : server.accept(5000ms);
        if (clientFirst)
            other = server.accept(5000ms);
        // Here 0 must count as an open descriptor: a test for > 0 in isOpen() would make this -1
        // and the write below throw.
        EXPECT_EQ(zero.nativeHandle(), 0);
        ASSERT_TRUE(zero.isOpen());
        zero.write("0");
        char c = 0;
        ASSERT_EQ(other.read(&c, 1), 1u);
        EXPECT_EQ(c, '0');
        other.write("1");
        ASSERT_EQ(zero.read(&c, 1), 1u);
        EXPECT_EQ(c, '1');
    }
}

TEST(PipeServers, NameConflictsAndMissingServers)
{
    const std::string name = "\\\\.\\pipe\\server-conflict";
    try {
        pl::connect(name);
        ADD_FAILURE() << "connected to nothing";
    } catch (const std::system_error& e) {
        // No file stands at the path, so connect itself reports ENOENT.
        EXPECT_EQ(e.code().value(), ENOENT);
    }
    {
        pl::PipeServer server(name);
        try {
            // Two separate opens of the lock file conflict under flock even within one process, so
            // the second server is refused just as one in another process would be.
            pl::PipeServer second(name);
            ADD_FAILURE() << "two servers share a name";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::make_error_code(std::errc::address_in_use));
        }
        try {
            // Nobody connects, so poll runs out its 20 ms and accept reports the timeout as an
            // exception.
            server.accept(20ms);
            ADD_FAILURE() << "accepted nobody";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::make_error_code(std::errc::timed_out));
        }
    }
    EXPECT_FALSE(fs::exists(pl::pathForName(name)));
    // Adding ".lock" to the pipe name gives the same path as adding it to the socket's path, so
    // this looks at the server's lock file.
    EXPECT_FALSE(fs::exists(pl::pathForName(name + ".lock")));

    // A socket file left behind by an ended process is taken over.
    const fs::path stale = pl::pathForName(name);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", stale.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Closing a bound Unix socket does not remove its file. What is left is a socket file with no
    // listener and no lock beside it.
    close(fd);
    ASSERT_TRUE(fs::exists(stale));
    // The new server gets the lock, as nobody holds it, and its rename puts a live socket over the
    // stale file.
    EXPECT_NO_THROW(pl::PipeServer again(name));

    // Two hundred characters do not fit into sun_path, so the server is refused before it makes a
    // lock or a socket file.
    EXPECT_THROW(pl::PipeServer("\\\\.\\pipe\\" + std::string(200, 'x')), std::system_error);
    EXPECT_THROW(pl::PipeServer("not a pipe"), std::invalid_argument);
}

TEST(PipeServers, SocketIsTheOwnersAloneAndReadinessCanBeAwaited)
{
    const std::string name = "\\\\.\\pipe\\ready-test";
    // With an empty umask the socket file would be open to everyone if the server did not set its
    // mode itself. The umask belongs to the whole process, so it is restored right after
    // construction.
    const mode_t old = ::umask(0);
    pl::PipeServer server(name);
    ::umask(old);
    struct stat info {};
    ASSERT_EQ(::stat(server.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    pl::PipeStream client = pl::connect(name);
    pl::PipeStream peer = server.accept(5000ms);
    // Nothing has been sent and the client is still connected, so the wait must run out and give
    // false.
    EXPECT_FALSE(peer.waitReadable(20ms));
    client.write("x");
    EXPECT_TRUE(peer.waitReadable(5000ms));
    char byte = 0;
    EXPECT_EQ(peer.read(&byte, 1), 1u);
    client.close();
    EXPECT_TRUE(peer.waitReadable(5000ms)); // the end counts as readable
    // The wait before reported the hang-up, not data, and the read tells the two apart by
    // returning 0.
    EXPECT_EQ(peer.read(&byte, 1), 0u);
    pl::PipeStream closed;
    // A stream that was never connected answers false without polling.
    EXPECT_FALSE(closed.waitReadable(0ms));
}

// Waits that must not block: an accept with no time given answers at once when nobody waits (the
// automation server takes every waiting client that way), and a read whose peer went with what it
// was sent unread reports the reset once, then the end.
TEST(PipeServers, AnAcceptThatMustNotWaitAndAReadOfAResetPeerReturn)
{
    const std::string name = "\\\\.\\pipe\\no-wait";
    pl::PipeServer server(name);
    {
        const qor::testing::Deadline deadline(30000, "an accept without time to wait blocked");
        try {
            // A timeout of 0 makes accept poll with no waiting time and report timed_out, so
            // "nobody there" arrives as an exception and not as an empty stream.
            server.accept(0ms);
            ADD_FAILURE() << "accepted nobody";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::make_error_code(std::errc::timed_out));
        }
    }
    pl::PipeStream client = pl::connect(name);
    {
        pl::PipeStream peer = server.accept(60000ms);
        client.write("unread");
        // Makes sure the bytes lie unread on the peer's side before it is destroyed. Closing a
        // Unix socket with unread data is what makes Linux report a reset to the other end.
        ASSERT_TRUE(peer.waitReadable(60000ms));
    } // the peer goes with the bytes unread
    const qor::testing::Deadline deadline(30000, "a read of a reset peer never returned");
    char byte = 0;
    try {
        client.read(&byte, 1);
        ADD_FAILURE() << "the reset read as an end";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code().value(), ECONNRESET);
    }
    // Reporting the reset clears it, so the next read sees a plain end of data.
    EXPECT_EQ(client.read(&byte, 1), 0u) << "then the end";
}

// A client that connects as soon as the socket file is there (a script waiting for a program's
// socket) is never refused: the file shows only once the server listens, already the owner's alone.
TEST(PipeServers, TheSocketFileShowsOnlyOnceTheServerListens)
{
    const std::string name = "\\\\.\\pipe\\listening-first";
    const fs::path path = pl::pathForName(name);
    const auto entries = [&] {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(path.parent_path()))
            out.push_back(entry.path());
        // The order of a directory listing is not fixed, so both lists are sorted before they are
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<fs::path> before = entries();
    // Shared by the client threads of all rounds and checked after the last one, so a single bad
    // sighting in 300 starts fails the test.
    std::atomic<int> refused { 0 }, openToOthers { 0 };
    // The moment between a socket file appearing and its listener being ready is short, so one
    // start could easily miss it.
    for (int round = 0; round < 300; ++round) {
        std::atomic<bool> started { false }, connected { false };
        // Uses plain socket calls instead of connectPath, so that a refusal can be counted by its
        // errno and the loop can go on.
        std::thread client([&] {
            sockaddr_un addr {};
            addr.sun_family = AF_UNIX;
            std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
            started = true;
            while (!connected) {
                struct stat info {};
                // Before the server is up the file is missing, which is expected; the thread looks
                // again at once without sleeping, so as to catch the first instant it exists.
                if (::stat(path.c_str(), &info) != 0)
                    continue;
                // Any bit for group or others counts, even if it is there for a moment only.
                if ((info.st_mode & 077) != 0)
                    ++openToOthers;
                // Each attempt gets a fresh socket, closed again below whether it connected or
                // not.
                const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
                    connected = true;
                else if (errno == ECONNREFUSED)
                    ++refused;
                close(fd);
            }
        });
        // The server starts only when the client is already running, so that the watching covers
        // the whole start.
        while (!started) { }
        {
            pl::PipeServer server(name);
            // Returns once the client has connected, so the server is not taken down while the
            // client is still trying.
            pl::PipeStream peer = server.accept(60000ms);
        }
        client.join();
    }
    EXPECT_EQ(refused, 0) << "connections refused while the server started";
    EXPECT_EQ(openToOthers, 0) << "the socket file was open to others while the server started";
    // nothing of the servers' starts is left beside them
    EXPECT_EQ(entries(), before);
}

// A server raises its soft limit of open files to the hard one; the bound follows the new limit.
TEST(PipeServers, TheOpenFileLimitIsRaisedToTheHardLimit)
{
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // An unlimited hard limit would not give the finite numbers expected below, and with one under
    // 64 the soft limit could not be set to 64.
    if (saved.rlim_max == RLIM_INFINITY || saved.rlim_max < 64)
        GTEST_SKIP() << "no finite hard limit above 64";
    rlimit lowered = saved;
    // Only the soft limit is lowered. Lowering the hard one could not be undone without privilege,
    // and the last line must be able to restore the saved values.
    lowered.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    // 64 / 4 = 16, which lies between 1 and 4096 and so passes unclamped.
    EXPECT_EQ(pl::connectionBound(), 16u);
    EXPECT_EQ(pl::raiseOpenFileLimit(), static_cast<std::size_t>(saved.rlim_max));
    rlimit now {};
    ::getrlimit(RLIMIT_NOFILE, &now);
    EXPECT_EQ(now.rlim_cur, saved.rlim_max);
    EXPECT_EQ(now.rlim_max, saved.rlim_max);
    // A hard limit of 4096 gives 1024 here, while one of 524288 would give 131072 and is held at
    // 4096.
    EXPECT_EQ(pl::connectionBound(), std::min<std::size_t>(saved.rlim_max / 4, 4096));
    // Once raised it stays so.
    EXPECT_EQ(pl::raiseOpenFileLimit(), static_cast<std::size_t>(saved.rlim_max));
    ::setrlimit(RLIMIT_NOFILE, &saved);
}
