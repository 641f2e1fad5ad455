// Tests of named shared memory: creation, sharing with another process, removal and errors.
#include "platform/shm/shm.h"

#include "platform/process/process.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <random>

namespace ps = platform::shm;
namespace pp = platform::process;

namespace {

// A name no other test run uses.
std::string freshName()
{
    // The process number and the random value separate test runs; the counter separates calls
    // within one run.
    static std::atomic<int> counter { 0 };
    std::random_device random;
    char text[64];
    std::snprintf(
        text, sizeof text, "qor-shm-test-%d-%u-%d", static_cast<int>(getpid()), random(), counter++);
    return text;
}

struct ChildResult
{
    std::string out;
    std::uint32_t code = 0;
};

// Runs the helper program and collects what it prints. The output is read to its end before the
// child is reaped, because a child blocked on a full pipe would never exit.
ChildResult runChild(const std::vector<std::string>& args)
{
    int fds[2];
    // O_CLOEXEC keeps the child from inheriting stray copies of the pipe ends.
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    pp::SpawnOptions options;
    options.stdoutFd = fds[1];
    std::vector<std::string> argv { CHILD_HELPER };
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = pp::spawn(argv, options);
    // The parent's copy of the write end has to go, or the read loop would never see the end of
    // the output.
    close(fds[1]);
    ChildResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        result.out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    result.code = pp::exitCodeFromWaitStatus(pp::reap(pid));
    return result;
}

} // namespace

TEST(SharedMemory, CreatesZeroedMemoryThatAnotherProcessReadsAndWrites)
{
    const std::string name = freshName();
    auto memory = ps::SharedMemory::create(name, 8);
    ASSERT_TRUE(memory.isMapped());
    EXPECT_EQ(memory.size(), 8u);
    EXPECT_EQ(memory.name(), name);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(memory.data()[i], 0) << i;
    memory.data()[0] = 0xAB;
    memory.data()[7] = 0x01;

    ChildResult read = runChild({ "read", name });
    EXPECT_EQ(read.code, 0u);
    // The size comes first, then eight bytes as two digits each: AB, six times 00, and 01.
    EXPECT_EQ(read.out, "8 AB00000000000001\n");

    // Byte 3 changes in this process without mapping again, since both processes share the same
    // memory.
    EXPECT_EQ(runChild({ "write", name, "3", "0x5A" }).code, 0u);
    EXPECT_EQ(memory.data()[3], 0x5A);
}

TEST(SharedMemory, TheCreatorRemovesTheNameAndAnOpenerDoesNot)
{
    const std::string name = freshName();
    {
        auto memory = ps::SharedMemory::create(name, 4096);
        EXPECT_TRUE(ps::SharedMemory::exists(name));
        {
            // The inner block closes this view while the creator is still alive; an opener has its
            // owner flag false, so the name stays.
            auto view = ps::SharedMemory::open(name, false);
            EXPECT_EQ(view.size(), 4096u);
        }
        EXPECT_TRUE(ps::SharedMemory::exists(name));
    }
    EXPECT_FALSE(ps::SharedMemory::exists(name));
    // The helper exits with 2 when the name cannot be mapped, which confirms the removal from
    // another process.
    EXPECT_EQ(runChild({ "read", name }).code, 2u);
}

TEST(SharedMemory, OnlyTheOwnerMayOpenTheObject)
{
    const std::string name = freshName();
    auto memory = ps::SharedMemory::create(name, 16);
    struct stat info
    {
    };
    // Linux shows POSIX shared memory as files under /dev/shm, so stat can read the mode. The mask
    // drops the file type bits and keeps the permissions.
    ASSERT_EQ(stat(("/dev/shm/" + name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SharedMemory, ErrorsCarryTheSystemCode)
{
    const std::string name = freshName();
    auto memory = ps::SharedMemory::create(name, 16);
    try {
        // Fails before the second object becomes an owner, so its cleanup must not remove the
        // first one's name.
        ps::SharedMemory::create(name, 16);
        FAIL() << "a taken name was created again";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::file_exists);
    }
    try {
        ps::SharedMemory::open(freshName());
        FAIL() << "a missing name was opened";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    }
    // The failed creation did not take the name from its owner.
    EXPECT_TRUE(ps::SharedMemory::exists(name));
}

TEST(SharedMemory, ErrorsWithoutALibraryNameKeepTheirSystemCode)
{
    // Codes the wrapper has no name of its own for still reach the caller as they were.
    // The system refuses both a name past its length limit and one with a slash inside.
    const std::string tooLong = freshName() + std::string(300, 'x');
    // The 300 added characters alone exceed the 255 bytes that Linux allows for a file name. The
    // slash here is in the middle of the name, not at its start.
    const std::string slashed = freshName() + "/inner";
    const struct
    {
        const char* what;
        std::function<void()> action;
    } rows[] = {
        { "create a too long name", [&] { ps::SharedMemory::create(tooLong, 16); } },
        { "open a too long name", [&] { ps::SharedMemory::open(tooLong); } },
        { "open a too long name to read", [&] { ps::SharedMemory::open(tooLong, false); } },
        { "create a name with a slash", [&] { ps::SharedMemory::create(slashed, 16); } },
        { "open a name with a slash", [&] { ps::SharedMemory::open(slashed); } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        try {
            row.action();
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "succeeded";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::errc::invalid_argument) << e.code().message();
        }
    }
    EXPECT_FALSE(ps::SharedMemory::exists(tooLong));
    EXPECT_FALSE(ps::SharedMemory::exists(slashed));
}

TEST(SharedMemory, ResetAndMoveKeepOneOwner)
{
    const std::string name = freshName();
    // Counted before anything is opened, so the comparison at the end shows that moving and
    // resetting left no descriptor open.
    const int descriptors = qor::testing::openDescriptorCount();
    auto first = ps::SharedMemory::create(name, 64);
    ps::SharedMemory second = std::move(first);
    EXPECT_FALSE(first.isMapped());
    EXPECT_EQ(first.data(), nullptr);
    EXPECT_TRUE(second.isMapped());
    // Resetting the moved-from object must not touch the name, which now belongs to second.
    first.reset();
    EXPECT_TRUE(ps::SharedMemory::exists(name));
    second.reset();
    EXPECT_FALSE(ps::SharedMemory::exists(name));
    // The name is already gone, so there is nothing left to remove.
    EXPECT_FALSE(ps::SharedMemory::remove(name));
    EXPECT_EQ(qor::testing::openDescriptorCount(), descriptors);
}

TEST(SharedMemory, MoveAssignmentReleasesTheOldMappingAndTakesTheNew)
{
    const std::string oldName = freshName();
    const std::string newName = freshName();
    auto target = ps::SharedMemory::create(oldName, 16);
    auto source = ps::SharedMemory::create(newName, 32);
    // Kept to show that a move hands over the existing mapping: pointers obtained before it stay
    // valid through the new holder.
    unsigned char* const mapped = source.data();
    mapped[0] = 0x5A;

    target = std::move(source);
    EXPECT_FALSE(ps::SharedMemory::exists(oldName)) << "the old object is released and its name removed";
    EXPECT_EQ(target.name(), newName);
    EXPECT_EQ(target.size(), 32u);
    EXPECT_EQ(target.data(), mapped);
    EXPECT_EQ(target.data()[0], 0x5A);
    EXPECT_FALSE(source.isMapped());

    // Assigning to itself keeps the mapping.
    ps::SharedMemory& alias = target;
    // Without the self-check in the assignment, reset() would release the mapping and remove the
    // name before the move.
    target = std::move(alias);
    EXPECT_TRUE(target.isMapped());
    EXPECT_EQ(target.name(), newName);

    target.reset();
    EXPECT_FALSE(ps::SharedMemory::exists(newName)) << "the creator's role moved with the mapping";
}
