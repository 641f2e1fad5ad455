// The directory watcher under a wx event loop: changes made by another process below a watched
// folder reach the listeners on the GUI thread; shared watches, releases and dead listeners.
#include "vork/sys/directory_watcher.h"

#include "testing/testsupport.h"
#include "vork/files/paths.h"
#include "vork/sys/tests/child.h"
#include "vork/thread/delegate_server.h"
#include "vork/thread/mutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using vork::DirectoryWatcher;
using vork::String;
using vork::testing::runChild;

namespace {

// Adds nothing to its base; it gives a test an object that can be destroyed at a chosen moment
// while a listener is still tied to it.
struct Guard : vork::GuardedObject
{
};

class DirectoryWatch : public ::testing::Test
{
protected:
    // Runs after the test body's locals, listeners included, have gone. Tests that stopped the
    // watcher themselves reach this with an empty holder, which stop() accepts.
    void TearDown() override { DirectoryWatcher::stop(holder); }

    // Keeps the paths in order of arrival and the thread of the latest call. There is no lock, so
    // it relies on calls arriving on the thread that pumps the events, which the first test
    // checks.
    struct Listener
    {
        std::vector<String> paths;
        std::uint32_t thread = 0;
        void operator()(const String& path)
        {
            paths.push_back(path);
            thread = vork::currentThreadId();
        }
    };

    // The callback holds the listener by reference, so the listener must outlive the calls made
    // through the connection. Declaring it before the connection in a test gives that order.
    vork::WatchConnection watch(
        const fs::path& folder, Listener& listener, const vork::GuardedObject* guard = nullptr)
    {
        return DirectoryWatcher::watch(
            holder, vork::fromNativePath(folder), [&listener](const String& p) { listener(p); }, guard);
    }

    // Lets the watcher settle and the queue drain, then forgets what was seen.
    void settle(std::initializer_list<Listener*> listeners)
    {
        // Pumping has to come before clearing: events from building the folders may still be on
        // their way and would otherwise pass for the change under test.
        qor::testing::pumpFor(200);
        for (Listener* l : listeners)
            l->paths.clear();
    }

    // Its thread is empty until a watch is asked for and again after stop(), so watchCount() may
    // be read through it only in between.
    DirectoryWatcher holder;
    fs::path root = qor::testing::scratchFolder();
};

} // namespace

TEST_F(DirectoryWatch, AChangeByAnotherProcessReachesTheListenerOnTheGuiThread)
{
    // Made before the watch starts, so the write two levels down tests the folders found at the
    // start; the second half of the test covers those added later.
    fs::create_directories(root / "deep" / "er");
    Listener listener;
    auto connection = watch(root, listener);
    ASSERT_TRUE(connection);
    settle({ &listener });

    ASSERT_EQ(runChild({ "append", (root / "deep" / "er" / "file.txt").string(), "text" }), 0);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !listener.paths.empty(); }));
    // The listener is told the folder it watches, not what changed in it: a write to
    // deep/er/file.txt arrives as root.
    EXPECT_EQ(listener.paths.front(), vork::fromNativePath(root));
    EXPECT_EQ(listener.thread, vork::currentThreadId());

    // A folder made after the watch started is watched as well.
    fs::create_directories(root / "later");
    // This gives the watcher time to take in the new folder and drops the notification of its
    // creation, which would otherwise satisfy the last wait without the write.
    settle({ &listener });
    ASSERT_EQ(runChild({ "append", (root / "later" / "new.txt").string(), "x" }), 0);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !listener.paths.empty(); }));
}

TEST_F(DirectoryWatch, TwoListenersOfOneFolderShareOneWatch)
{
    Listener first, second;
    auto a = watch(root, first);
    // The same folder with "/./" at its end. The texts differ, yet the count below must stay at 1.
    auto b = DirectoryWatcher::watch(
        holder, vork::fromNativePath(root) + L"/./", [&second](const String& p) { second(p); }, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(holder.thread->watchCount(), 1u);
    settle({ &first, &second });
    ASSERT_EQ(runChild({ "append", (root / "f.txt").string(), "x" }), 0);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !first.paths.empty() && !second.paths.empty(); }));
    // One write can cause several notifications, and the wait above ends at the first pair. The
    // extra time lets the rest arrive before the two counts are compared.
    qor::testing::pumpFor(100);
    EXPECT_EQ(first.paths.size(), second.paths.size()) << "each notification reaches both";
}

// Relative spellings of one folder, from the working folder, short names included.
TEST_F(DirectoryWatch, SpellingsOfOneRelativeFolderShareOneWatch)
{
    struct Case
    {
        const char* first;
        const char* second;
    };
    // The first two rows are one pair in both orders, so sharing must not depend on which spelling
    // started the watch.
    const Case cases[] = {
        { "d", "d/" },
        { "d/", "d" },
        { "d", "d/." },
        { "d", "./d//" },
        { "d/", "d//" },
        { "deep", "deep/" },
    };
    fs::create_directories(root / "d");
    fs::create_directories(root / "deep");
    // The member old is initialised before the constructor's body changes the folder, so it holds
    // the earlier one. The destructor puts that back even when a failed ASSERT leaves the test
    // early.
    struct WorkingFolder
    {
        explicit WorkingFolder(const fs::path& folder) { fs::current_path(folder); }
        ~WorkingFolder() { fs::current_path(old); }
        fs::path old = fs::current_path();
    } inRoot(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " and " + c.second);
        Listener first, second;
        auto a = watch(c.first, first);
        auto b = watch(c.second, second);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(holder.thread->watchCount(), 1u);
        settle({ &first, &second });
        // The rows for "d" write to the same d/f.txt: the first finds no such file, the later ones
        // find it already there.
        const fs::path name = fs::path(c.first) / "f.txt";
        ASSERT_EQ(runChild({ "append", (root / name).string(), "x" }), 0);
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return !first.paths.empty() && !second.paths.empty(); }));
        a.release();
        b.release();
        // Each row starts again with a new watcher, so a count of 1 cannot include a watch left by
        // the row before.
        DirectoryWatcher::stop(holder);
    }
}

// Only the watched folder's own end ends the watch: a folder below it that goes is one more change.
TEST_F(DirectoryWatch, AFolderBelowThatIsRemovedKeepsTheWatch)
{
    struct Case
    {
        const char* name;
        const char* removed;
        bool madeAfterTheWatch;
    };
    const Case cases[] = {
        { "one level below", "sub", false },
        { "two levels below", "sub/inner", false },
        { "made after the watch", "later", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows remove parts of the tree, so it is built anew for each of them.
        const fs::path folder = qor::testing::scratchFolder();
        fs::create_directories(folder / "sub" / "inner");
        Listener listener;
        auto connection = watch(folder, listener);
        ASSERT_TRUE(connection);
        // Made only once the watch runs, so the watcher has to pick this folder up by itself
        // before it can report its removal.
        if (c.madeAfterTheWatch)
            fs::create_directories(folder / c.removed);
        settle({ &listener });
        fs::remove_all(folder / c.removed);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return !listener.paths.empty(); }));
        // Forgets the removal's notifications, so that only the write of after.txt can end the
        // last wait; that write shows the watch still works and is not merely counted.
        settle({ &listener });
        EXPECT_EQ(holder.thread->watchCount(), 1u);
        ASSERT_EQ(runChild({ "append", (folder / "after.txt").string(), "x" }), 0);
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return !listener.paths.empty(); }));
        connection.release();
        DirectoryWatcher::stop(holder);
    }
}

TEST_F(DirectoryWatch, AMissingFolderGivesAnEmptyConnection)
{
    Listener listener;
    auto connection = watch(root / "missing", listener);
    EXPECT_FALSE(connection);
    // The thread exists although the watch failed, so asking for a watch starts it even when the
    // folder turns out to be missing.
    EXPECT_EQ(holder.thread->watchCount(), 0u);
    qor::testing::writeFile(root / "plain.txt", "x");
    EXPECT_FALSE(watch(root / "plain.txt", listener)) << "a file is not a folder";
}

TEST_F(DirectoryWatch, ReleasingTheLastConnectionEndsTheWatch)
{
    fs::create_directories(root / "one");
    fs::create_directories(root / "two");
    Listener listener;
    auto first = watch(root / "one", listener);
    ASSERT_TRUE(first);
    EXPECT_EQ(holder.thread->watchCount(), 1u);
    first.release();
    EXPECT_FALSE(first);
    // The count is read only after this second watch; if the released folder were still held it
    // would be 2.
    auto second = watch(root / "two", listener);
    EXPECT_EQ(holder.thread->watchCount(), 1u) << "the next watch pruned the released folder";
    settle({ &listener });
    ASSERT_EQ(runChild({ "append", (root / "one" / "f.txt").string(), "x" }), 0);
    // That nothing arrives cannot be waited for, so the queue is pumped for a fixed time before
    // looking.
    qor::testing::pumpFor(300);
    EXPECT_TRUE(listener.paths.empty());
}

TEST_F(DirectoryWatch, NotificationsForReleasedOrDeadListenersCallNobody)
{
    Listener released, guarded;
    auto connection = watch(root, released);
    // Lives outside the block below and so outlasts the guard: this connection is never released
    // before the queue runs, and only the guard's death can keep the call away.
    auto guardedConnection = std::make_unique<vork::WatchConnection>();
    {
        auto guard = std::make_unique<Guard>();
        *guardedConnection = watch(root, guarded, guard.get());
        // Empties the queue first, so that a pending entry seen below comes from the write of
        // f.txt.
        settle({ &released, &guarded });
        qor::testing::writeFile(root / "f.txt", "x");
        // Wait for the notification to be queued without running the queue.
        auto& server = vork::MessageDelegateServer::instance();
        // Waits up to 500 times 10 ms, about five seconds. It sleeps and does not pump, because
        // pumping would run the queued calls before the release and the guard's end.
        for (int i = 0; i < 500 && server.pendingCount() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GT(server.pendingCount(), 0u);
        // Released with the notification already queued, so whether the listener may still be
        // called has to be decided when the entry runs, not when it is queued.
        connection.release();
    }
    qor::testing::pumpFor(300);
    EXPECT_TRUE(released.paths.empty());
    EXPECT_TRUE(guarded.paths.empty()) << "the guard died before the notification ran";
}

TEST_F(DirectoryWatch, StopWithoutAThreadDoesNothing)
{
    DirectoryWatcher empty;
    DirectoryWatcher::stop(empty);
    EXPECT_FALSE(empty.thread);
    Listener listener;
    auto connection = watch(root, listener);
    DirectoryWatcher::stop(holder);
    EXPECT_FALSE(holder.thread);
    connection.release(); // harmless after the watcher has gone
}
