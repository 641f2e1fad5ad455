// Named mutexes: existence while held, in this process and in another one, and the end of a name
// when its last holder closes or dies.
#include "platform/mutex/mutex.h"

#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace platform::mutex;

namespace {

int countLockFiles()
{
    int n = 0;
    if (fs::exists(mutexFolder()))
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(mutexFolder()))
            ++n;
    return n;
}

// A child process that holds a name until it is killed.
class Holder
{
public:
    explicit Holder(const std::string& name)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            throw std::runtime_error("pipe");
        platform::process::SpawnOptions options;
        options.stdoutFd = fds[1];
        pid_ = platform::process::spawn({ CHILD_HELPER, name }, options);
        ::close(fds[1]);
        char line[6] = {};
        ready_ = ::read(fds[0], line, sizeof line) == 6;
        ::close(fds[0]);
    }
    ~Holder() { kill(); }
    bool ready() const { return ready_; }
    void kill()
    {
        if (pid_ > 0) {
            platform::process::sendSignal(pid_, SIGKILL);
            platform::process::reap(pid_);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

} // namespace

TEST(NamedMutex, ExistsExactlyWhileHeldInThisProcess)
{
    NamedMutex probe;
    EXPECT_EQ(probe.open("never-created"), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(probe.isOpen());

    NamedMutex first, second;
    bool existed = true;
    ASSERT_EQ(first.create("Local\\held-here", &existed), ERROR_SUCCESS);
    EXPECT_FALSE(existed);
    ASSERT_EQ(second.create("Local\\held-here", &existed), ERROR_SUCCESS);
    EXPECT_TRUE(existed);
    EXPECT_EQ(probe.open("Local\\held-here"), ERROR_SUCCESS);
    probe.close();
    first.close();
    EXPECT_EQ(probe.open("Local\\held-here"), ERROR_SUCCESS) << "the second hold keeps the name";
    probe.close();
    second.close();
    EXPECT_EQ(probe.open("Local\\held-here"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(probe.open("local\\held-here"), ERROR_FILE_NOT_FOUND) << "names are case-sensitive";
}

TEST(NamedMutex, TheLastHolderLeavesNoFileBehind)
{
    int before = countLockFiles();
    {
        NamedMutex m;
        ASSERT_EQ(m.create("tidy"), ERROR_SUCCESS);
        EXPECT_EQ(countLockFiles(), before + 1);
        NamedMutex moved(std::move(m));
        EXPECT_FALSE(m.isOpen());
        EXPECT_TRUE(moved.isOpen());
    }
    EXPECT_EQ(countLockFiles(), before);
}

// A hold moved onto another one gives up that one's name and carries its own.
TEST(NamedMutex, MoveAssignmentReleasesTheTargetsHold)
{
    NamedMutex a, b, probe;
    ASSERT_EQ(a.create("move-a"), ERROR_SUCCESS);
    ASSERT_EQ(b.create("move-b"), ERROR_SUCCESS);
    b = std::move(a);
    EXPECT_FALSE(a.isOpen());
    EXPECT_TRUE(b.isOpen());
    EXPECT_EQ(probe.open("move-b"), ERROR_FILE_NOT_FOUND) << "the old hold was given up";
    EXPECT_EQ(probe.open("move-a"), ERROR_SUCCESS) << "the moved hold keeps its name";
    probe.close();
    NamedMutex& self = b;
    b = std::move(self);
    EXPECT_TRUE(b.isOpen()) << "moving onto itself keeps the hold";
    EXPECT_EQ(probe.open("move-a"), ERROR_SUCCESS);
    probe.close();
    b.close();
    EXPECT_EQ(probe.open("move-a"), ERROR_FILE_NOT_FOUND);
    a.close(); // closing a moved-from hold does nothing
}

// The lock files live in the runtime folder when it is an absolute path, else in /tmp per user.
TEST(NamedMutex, TheFolderFollowsTheRuntimeFolder)
{
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string kept = saved ? saved : "";
    const std::string perUser = "/tmp/qor-mutex-" + std::to_string(::getuid());
    const struct
    {
        const char* value; // null: unset
        std::string folder;
    } cases[] = {
        { "/run/user/7", "/run/user/7/qor-mutex" },
        { "relative/run", perUser },
        { "", perUser },
        { nullptr, perUser },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            ::setenv("XDG_RUNTIME_DIR", c.value, 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(platform::mutex::mutexFolder().string(), c.folder);
    }
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(NamedMutex, NamesAreCheckedAndAnyCharacterIsAllowed)
{
    const struct
    {
        const char* label;
        std::string name;
        std::uint32_t result;
    } cases[] = {
        { "uuid text", "5b0f2c8e-1d3a-4e5f-9a6b-7c8d9e0f1a2b", ERROR_SUCCESS },
        { "separators and blanks", "a/b\\c d:e", ERROR_SUCCESS },
        { "dot", ".", ERROR_SUCCESS },
        { "dot dot", "..", ERROR_SUCCESS },
        { "empty", "", ERROR_INVALID_NAME },
        { "too long", std::string(200, '/'), ERROR_INVALID_NAME },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        NamedMutex m, probe;
        EXPECT_EQ(m.create(c.name), c.result);
        if (c.result == ERROR_SUCCESS) {
            EXPECT_EQ(probe.open(c.name), ERROR_SUCCESS);
        }
    }
    NamedMutex a, b;
    ASSERT_EQ(a.create("x/y"), ERROR_SUCCESS);
    EXPECT_EQ(b.open("x%2Fy"), ERROR_FILE_NOT_FOUND) << "encoded names do not collide";
}

TEST(NamedMutex, NamesThatDifferInOneEncodedByteStayApart)
{
    // Bytes that share a high or a low half, each held at once: every name opens only itself.
    const std::vector<std::string> names = { "a b", "a!b", "a/b", "a?b", "a\\b", "a:b", "a\x7F" "b", "a\xC3\xBC" "b",
        "a\x01" "b", "a\xFF" "b", "a%b", "a%25b" };
    std::vector<NamedMutex> held(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        bool existed = true;
        ASSERT_EQ(held[i].create(names[i], &existed), ERROR_SUCCESS) << i;
        EXPECT_FALSE(existed) << i;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        held[i].close();
        NamedMutex probe;
        EXPECT_EQ(probe.open(names[i]), ERROR_FILE_NOT_FOUND);
        for (size_t k = i + 1; k < names.size(); ++k) {
            EXPECT_EQ(probe.open(names[k]), ERROR_SUCCESS) << k;
            probe.close();
        }
    }
}

TEST(NamedMutex, ALockFileNamesItsMutexWithEscapedBytes)
{
    const struct
    {
        const char* name;
        const char* file;
    } cases[] = {
        { "Local\\a b/\xE9", "Local%5Ca%20b%2F%E9.lock" },
        { "plain-name_1.x", "plain-name_1.x.lock" },
        { ".", "%2E.lock" },
        { "..", "%2E..lock" },
        { "...", "....lock" },
        { "%", "%25.lock" },
        // the ends of each plain range, and the bytes just outside them
        { "AZaz09", "AZaz09.lock" },
        { "@[`{/:", "%40%5B%60%7B%2F%3A.lock" },
        { "\x7F\xFF,", "%7F%FF%2C.lock" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NamedMutex m;
        ASSERT_EQ(m.create(c.name), ERROR_SUCCESS);
        EXPECT_TRUE(fs::exists(mutexFolder() / c.file));
    }
}

TEST(NamedMutex, AHoldInAnotherProcessEndsWhenThatProcessIsKilled)
{
    Holder holder("held-by-child");
    ASSERT_TRUE(holder.ready());
    NamedMutex probe;
    EXPECT_EQ(probe.open("held-by-child"), ERROR_SUCCESS);
    probe.close();
    bool existed = false;
    NamedMutex joined;
    ASSERT_EQ(joined.create("held-by-child", &existed), ERROR_SUCCESS);
    EXPECT_TRUE(existed);
    joined.close();
    holder.kill();
    EXPECT_EQ(probe.open("held-by-child"), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(mutexFolder() / "held-by-child.lock")) << "the probe removed the leftover";
    ASSERT_EQ(joined.create("held-by-child", &existed), ERROR_SUCCESS);
    EXPECT_FALSE(existed);
}

TEST(NamedMutex, ChurningHoldsNeverHideAHeldName)
{
    NamedMutex permanent;
    ASSERT_EQ(permanent.create("churn"), ERROR_SUCCESS);
    std::atomic<int> misses { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                NamedMutex m;
                std::uint32_t r = (t % 2) ? m.create("churn") : m.open("churn");
                if (r != ERROR_SUCCESS)
                    ++misses;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(misses.load(), 0);
    NamedMutex probe;
    EXPECT_EQ(probe.open("churn"), ERROR_SUCCESS);
}
