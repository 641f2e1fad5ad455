// The background file lister: filtering, folders only, a request overtaken by a newer one, folders
// that cannot be listed, and stopping while idle.
#include "vork/shell/file_list_thread.h"

#include "platform/shell/shell.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>

using namespace vork;
using vork::gui::wx::FileListItem;
using vork::gui::wx::FileListRequest;
using vork::gui::wx::FileListThread;
namespace fs = std::filesystem;
using qor::testing::pumpUntil;

namespace {

// The raw list goes straight into an owning pointer, so it can be moved into a request's folder
// field without being freed by hand.
platform::shell::IdListPtr listOf(const fs::path& path)
{
    return platform::shell::IdListPtr(platform::shell::idListOfPath(path.string()));
}

// Records announced ids in order of arrival, repeats included, so a test can check both which
// requests were announced and how often. The slot holds this object's address, so the object has
// to stay where it was built.
struct Completions
{
    std::vector<std::int32_t> ids;
    explicit Completions(FileListThread& thread)
    {
        // The typed null tells connect that no guarded receiver stands behind the slot, so the
        // connection is not tied to the lifetime of any object.
        thread.completed.connect(
            static_cast<const GuardedObject*>(nullptr), [this](std::int32_t id) { ids.push_back(id); });
    }
};

// Returns a set, so a comparison does not depend on the order in which the folder was read.
// Duplicate names collapse into one, and a test that cares about the number of items has to check
// the size of the vector itself.
std::set<std::string> namesOf(const std::vector<std::unique_ptr<FileListItem>>& items)
{
    std::set<std::string> names;
    for (const auto& item : items)
        names.insert(toUtf8(item->name));
    return names;
}

// A lister that stops at its first entry of request 0 until the test lets it go on.
class GatedThread : public FileListThread
{
public:
    // The gate opens first because stop() waits for run() to end, and a worker still blocked in
    // keepListing() would never get there. Both steps belong in this destructor: the worker uses
    // the mutex, the condition variable and the flag below, which are gone by the time the base
    // destructor runs.
    ~GatedThread() override
    {
        open();
        stop();
    }
    // The flag changes under the mutex, so the worker cannot miss the notification between testing
    // the flag and going to sleep. The gate never closes again, so a second call changes nothing.
    void open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        gate.notify_all();
    }
    // Written by the worker and polled by the test thread without the mutex, hence atomic. It
    // means that request 0 has reached the gate, not that it has passed it.
    std::atomic<bool> entered { false };

protected:
    bool keepListing(std::int32_t id) override
    {
        // Ids start at 0, so only the first request of a thread is held. Once the gate is open the
        // predicate is already true and later entries of request 0 go through without waiting.
        if (id == 0) {
            entered = true;
            std::unique_lock<std::mutex> lock(mutex);
            gate.wait(lock, [this] { return released; });
        }
        // The base class is asked after the wait, so its answer takes account of a request posted
        // while the worker was held. Asked before the wait, it would still let the old listing go
        // on.
        return FileListThread::keepListing(id);
    }

private:
    std::mutex mutex;
    std::condition_variable gate;
    bool released = false;
};

class FileLister : public ::testing::Test
{
protected:
    // The entries are picked to tell the rules apart: sub2.daq is a folder whose name fits a file
    // pattern, RUN2.DAQ fits "*.daq" only when case is ignored, and the two names with a leading
    // dot are hidden.
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        fs::create_directories(folder / "sub1");
        fs::create_directories(folder / "sub2.daq");
        fs::create_directories(folder / ".hidden");
        for (const char* name : { "run.daq", "RUN2.DAQ", "notes.txt", "archive.zip", ".secret.daq" })
            qor::testing::writeFile(folder / name, "x");
    }
    fs::path folder;
};

} // namespace

TEST_F(FileLister, Listings)
{
    const struct
    {
        const char* name;
        const char* filter;
        bool includeFolders;
        bool foldersOnly;
        // The exact set expected. In the first row sub1 appears although it does not match
        // "*.daq", because the filter is applied to files only. The hidden .secret.daq matches
        // that pattern and still appears in no row.
        std::set<std::string> names;
    } cases[] = {
        { "daq files and every folder", "*.daq", true, false, { "sub1", "sub2.daq", "run.daq", "RUN2.DAQ" } },
        { "files only", "*.daq", false, false, { "run.daq", "RUN2.DAQ" } },
        { "no filter", "", true, false,
            { "sub1", "sub2.daq", "run.daq", "RUN2.DAQ", "notes.txt", "archive.zip" } },
        { "folders only, whatever the filter", "*.txt", false, true, { "sub1", "sub2.daq" } },
        { "two patterns", "*.txt;*.zip", false, false, { "notes.txt", "archive.zip" } },
    };
    // One thread serves every row, so the ids run on from row to row.
    FileListThread thread;
    Completions done(thread);
    thread.start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileListRequest request;
        request.folder = listOf(folder);
        request.filter = String(c.filter);
        request.includeFolders = c.includeFolders;
        request.foldersOnly = c.foldersOnly;
        const std::int32_t id = thread.postRequest(request);
        // Earlier ids stay in the vector, so a check for "not empty" would pass at once from the
        // second row on. There the vector starts as { 0 } and the wait ends when 1 is appended.
        ASSERT_TRUE(pumpUntil([&] { return !done.ids.empty() && done.ids.back() == id; }, 30000));
        std::vector<std::unique_ptr<FileListItem>> items;
        ASSERT_TRUE(thread.takeResults(id, items));
        EXPECT_EQ(namesOf(items), c.names);
        for (const auto& item : items) {
            std::wstring path;
            // Each item carries an absolute list: it resolves to the full path without the folder
            // being supplied.
            ASSERT_TRUE(platform::shell::SHGetPathFromIDListW(item->idList.get(), path));
            EXPECT_EQ(path, (folder / toUtf8(item->name)).wstring());
            EXPECT_EQ(item->parsingName, String(path));
            EXPECT_EQ(item->index, -1);
        }
    }
    // Five rows give five announcements, in posting order and without repeats.
    EXPECT_EQ(done.ids, (std::vector<std::int32_t> { 0, 1, 2, 3, 4 }));
}

TEST_F(FileLister, ResultsAreCopiesWithTheirTypeNames)
{
    FileListThread thread;
    Completions done(thread);
    thread.start();
    FileListRequest request;
    request.folder = listOf(folder);
    request.filter = L"*/run.daq"; // the pattern meets the full path
    const std::int32_t id = thread.postRequest(request);
    ASSERT_TRUE(pumpUntil([&] { return !done.ids.empty(); }, 30000));
    std::vector<std::unique_ptr<FileListItem>> first;
    std::vector<std::unique_ptr<FileListItem>> second;
    ASSERT_TRUE(thread.takeResults(id, first));
    // Taking results does not use them up. The second call succeeds as well and hands out new
    // items with id lists of their own, so each caller may keep or change what it got.
    ASSERT_TRUE(thread.takeResults(id, second));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0].get(), second[0].get());
    EXPECT_NE(first[0]->idList.get(), second[0]->idList.get());
    EXPECT_EQ(first[0]->typeName(), String(L"DAQ File"));
    EXPECT_EQ(first[0]->editingName(), String(L"run.daq"));
    FileListItem copy = *first[0];
    EXPECT_EQ(copy.typeName(), String(L"DAQ File"));
    // an assigned item is a copy of its own; one assigned to itself stays whole
    FileListItem assigned;
    assigned = *first[0];
    EXPECT_EQ(assigned.name, first[0]->name);
    ASSERT_NE(assigned.idList.get(), nullptr);
    EXPECT_NE(assigned.idList.get(), first[0]->idList.get());
    EXPECT_EQ(assigned.typeName(), String(L"DAQ File"));
    // The alias makes the next line a self-assignment without the same name on both sides. An
    // assignment that released its own list before copying would leave idList null here.
    FileListItem& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.name, first[0]->name);
    EXPECT_NE(assigned.idList.get(), nullptr);
    // This id was never issued. A failed call must leave the caller's vector as it was.
    EXPECT_FALSE(thread.takeResults(id + 1, first));
    EXPECT_EQ(first.size(), 1u); // untouched
}

TEST_F(FileLister, DesktopListing)
{
    FileListThread thread;
    Completions done(thread);
    thread.start();
    FileListRequest request; // no folder: the Desktop
    request.includeFolders = true;
    const std::int32_t id = thread.postRequest(request);
    ASSERT_TRUE(pumpUntil([&] { return !done.ids.empty(); }, 30000));
    std::vector<std::unique_ptr<FileListItem>> items;
    ASSERT_TRUE(thread.takeResults(id, items));
    // Two entries are looked up by name instead of comparing the whole set, so other items on the
    // Desktop do not matter.
    EXPECT_EQ(namesOf(items).count("File System"), 1u);
    EXPECT_EQ(namesOf(items).count("Home"), 1u);
}

TEST_F(FileLister, NewerRequestAbandonsTheOlderOne)
{
    GatedThread thread;
    Completions done(thread);
    thread.start();
    FileListRequest first;
    first.folder = listOf(folder);
    const std::int32_t firstId = thread.postRequest(first);
    // The gate holds request 0 only, so the rest of the test depends on this id.
    ASSERT_EQ(firstId, 0);
    ASSERT_TRUE(pumpUntil([&] { return thread.entered.load(); }, 30000)); // the first is being listed
    FileListRequest second;
    second.folder = listOf(folder / "sub1");
    // Written before the second request is posted, so that its listing is sure to find the file.
    qor::testing::writeFile(folder / "sub1" / "inner.daq", "x");
    const std::int32_t secondId = thread.postRequest(second);
    // The order matters: the newer request is posted while the worker is still held, so the first
    // listing learns that it is outdated as soon as it goes on.
    thread.open();
    ASSERT_TRUE(pumpUntil([&] { return !done.ids.empty(); }, 30000));
    // Keeps delivering events for a while, so that a late announcement of the abandoned request
    // would still show up in the next check.
    qor::testing::pumpFor(50);
    EXPECT_EQ(done.ids, (std::vector<std::int32_t> { secondId }));
    std::vector<std::unique_ptr<FileListItem>> items;
    EXPECT_FALSE(thread.takeResults(firstId, items));
    ASSERT_TRUE(thread.takeResults(secondId, items));
    EXPECT_EQ(namesOf(items), (std::set<std::string> { "inner.daq" }));
}

TEST_F(FileLister, FolderThatCannotBeListedSendsNothing)
{
    FileListThread thread;
    Completions done(thread);
    thread.start();
    // One path is a file and the other does not exist.
    for (const fs::path& bad : { folder / "run.daq", folder / "gone" }) {
        SCOPED_TRACE(bad.string());
        FileListRequest request;
        request.folder = listOf(bad);
        const std::int32_t badId = thread.postRequest(request);
        std::vector<std::unique_ptr<FileListItem>> items;
        // Taken by the worker (its id became the current one) before the next request is posted.
        ASSERT_TRUE(pumpUntil([&] { return thread.takeResults(badId, items); }, 30000));
        // The good request serves as a marker: the worker takes it after the bad one, so once its
        // id has arrived, an announcement of the bad one would already be in the vector. The ids
        // are 0 and 1 in the first round, 2 and 3 in the second.
        FileListRequest good;
        good.folder = listOf(folder / "sub1");
        const std::int32_t goodId = thread.postRequest(good);
        ASSERT_TRUE(pumpUntil([&] { return !done.ids.empty() && done.ids.back() == goodId; }, 30000));
        EXPECT_EQ(std::count(done.ids.begin(), done.ids.end(), badId), 0);
    }
}

TEST_F(FileLister, StoppingWhileIdleEndsAtOnce)
{
    FileListThread thread;
    thread.start();
    ASSERT_TRUE(thread.isRunning());
    thread.stop(); // returns only when run() has ended
    EXPECT_FALSE(thread.isRunning());
    thread.start();
    // Connected only after the restart, so whatever arrives comes from the second run.
    Completions done(thread);
    FileListRequest request;
    request.folder = listOf(folder);
    thread.postRequest(request);
    ASSERT_TRUE(pumpUntil([&] { return !done.ids.empty(); }, 30000)); // restartable
}

// A stop keeps the finished listing: its results can still be taken, and nothing more is announced.
TEST_F(FileLister, StoppingKeepsTheLastResults)
{
    FileListThread thread;
    Completions done(thread);
    thread.start();
    FileListRequest request;
    request.folder = listOf(folder);
    request.filter = L"*.daq";
    const std::int32_t id = thread.postRequest(request);
    ASSERT_TRUE(pumpUntil([&] { return !done.ids.empty(); }, 30000));
    thread.stop();
    qor::testing::pumpFor(50);
    EXPECT_EQ(done.ids, (std::vector<std::int32_t> { id }));
    std::vector<std::unique_ptr<FileListItem>> items;
    ASSERT_TRUE(thread.takeResults(id, items));
    // The folder sub2.daq fits the pattern but is absent, because includeFolders was left at its
    // default.
    EXPECT_EQ(namesOf(items), (std::set<std::string> { "run.daq", "RUN2.DAQ" }));
    // started again, it lists nothing until asked
    thread.start();
    qor::testing::pumpFor(100);
    EXPECT_EQ(done.ids, (std::vector<std::int32_t> { id }));
    // The vector still holds the two items of the previous call. A size of 2 and not 4 shows that
    // takeResults() replaces the contents and does not append.
    ASSERT_TRUE(thread.takeResults(id, items));
    EXPECT_EQ(items.size(), 2u);
}

// Copies of a request carry every field and a list of their own; assigning over a request replaces
// what it held (a null folder too), and assigning a request to itself keeps it.
TEST_F(FileLister, RequestCopiesAndAssignmentsCarryEveryField)
{
    // Only the address is used, as an owner value to compare.
    int window = 0;
    FileListRequest withFolder;
    withFolder.owner = &window;
    withFolder.folder = listOf(folder);
    withFolder.filter = L"*.daq";
    withFolder.includeFolders = true;
    // The counterpart of withFolder: no folder, no owner, another filter and the other flag set,
    // so a field that is not copied shows up in one direction or the other.
    FileListRequest desktop;
    desktop.filter = L"*.txt";
    desktop.foldersOnly = true;
    // ASSERT_TRUE returns from the lambda only, so the calling loops go on after a failure.
    const auto expectCopy = [](const FileListRequest& copy, const FileListRequest& from) {
        EXPECT_EQ(copy.owner, from.owner);
        EXPECT_EQ(copy.filter, from.filter);
        EXPECT_EQ(copy.includeFolders, from.includeFolders);
        EXPECT_EQ(copy.foldersOnly, from.foldersOnly);
        if (from.folder) {
            ASSERT_TRUE(copy.folder);
            // The lists must be different objects that name the same path; a shared pointer value
            // would mean two owners of one list.
            EXPECT_NE(copy.folder.get(), from.folder.get());
            std::wstring a, b;
            ASSERT_TRUE(platform::shell::SHGetPathFromIDListW(copy.folder.get(), a));
            ASSERT_TRUE(platform::shell::SHGetPathFromIDListW(from.folder.get(), b));
            EXPECT_EQ(a, b);
        } else {
            EXPECT_FALSE(copy.folder);
        }
    };
    for (const FileListRequest* from : { &withFolder, &desktop }) {
        SCOPED_TRACE(toUtf8(from->filter));
        const FileListRequest constructed(*from);
        expectCopy(constructed, *from);
        // Covers all four pairs of old and new value. With desktop assigned over withFolder, the
        // old folder must go and leave null, not linger.
        for (const FileListRequest* before : { &withFolder, &desktop }) {
            FileListRequest assigned(*before);
            assigned = *from;
            expectCopy(assigned, *from);
        }
        FileListRequest self(*from);
        const FileListRequest& alias = self;
        self = alias;
        expectCopy(self, *from);
    }
}

TEST_F(FileLister, IdsCountUp)
{
    FileListThread thread; // not started: ids are still issued
    FileListRequest request;
    EXPECT_EQ(thread.postRequest(request), 0);
    EXPECT_EQ(thread.postRequest(request), 1);
    std::vector<std::unique_ptr<FileListItem>> items;
    // No worker has run, so request 0 was numbered but never taken up and has no results.
    EXPECT_FALSE(thread.takeResults(0, items));
}
