// The address bar's listings (drop-down neighbourhood, completions, sub-folders, path items) and
// the worker that runs them: newer requests win, stale ids are refused, a stop delivers nothing.
#include "vork/shell/address_bar_thread.h"

#include "platform/shell/shell.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>

using namespace vork;
using namespace vork::gui::wx;
namespace fs = std::filesystem;
using platform::shell::IdListPtr;
using platform::shell::ITEMIDLIST;
using qor::testing::pumpUntil;

namespace {

String utf8(const std::string& text)
{
    return String::fromUtf8(text.data(), text.size());
}

IdListPtr listOf(const fs::path& path)
{
    return IdListPtr(platform::shell::idListOfPath(path.string()));
}

IdListPtr specialList(int csidl)
{
    ITEMIDLIST* list = nullptr;
    EXPECT_EQ(platform::shell::SHGetFolderLocation(csidl, &list), platform::com::S_OK);
    return IdListPtr(list);
}

bool same(const ITEMIDLIST* a, const ITEMIDLIST* b)
{
    platform::com::ComPtr<platform::shell::IShellFolder> desktop;
    platform::shell::SHGetDesktopFolder(desktop.put());
    return a && b && desktop->CompareIDs(platform::shell::SHCIDS_CANONICALONLY, a, b) == platform::com::S_OK;
}

std::vector<std::string> namesOf(
    const FileAddressBarItems& items, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    std::vector<std::string> names;
    for (std::size_t i = from; i < std::min(to, items.size()); ++i)
        names.push_back(toUtf8(items[i]->name()));
    return names;
}

std::vector<std::string> sortedNoCase(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return utf8(a).CmpNoCase(utf8(b)) < 0; });
    return names;
}

bool inNameOrder(const std::vector<std::string>& names)
{
    for (std::size_t i = 1; i < names.size(); ++i)
        if (utf8(names[i - 1]).CmpNoCase(utf8(names[i])) > 0)
            return false;
    return true;
}

FileAddressBarItems listed(
    FileAddressBarRequest::Kind kind, const ITEMIDLIST* folder, const String& text = String())
{
    FileAddressBarRequest request;
    request.kind = kind;
    request.folder.reset(platform::shell::ILClone(folder));
    request.text = text;
    FileAddressBarItems items;
    EXPECT_TRUE(listFor(request, items, nullptr));
    return items;
}

} // namespace

// Copies of a request carry every field and a list of their own; assigning over a request replaces
// what it held (a null folder too), and assigning a request to itself keeps it.
TEST(AddressBarRequest, CopiesAndAssignmentsCarryEveryField)
{
    const fs::path folder = qor::testing::scratchFolder();
    const IdListPtr folderList = listOf(folder);
    FileAddressBarRequest withFolder;
    withFolder.id = 7;
    withFolder.folder.reset(platform::shell::ILClone(folderList.get()));
    withFolder.text = L"doc";
    withFolder.kind = FileAddressBarRequest::DropDown;
    FileAddressBarRequest desktop;
    desktop.id = 3;
    desktop.text = L"x";
    desktop.kind = FileAddressBarRequest::PathItems;
    const auto expectCopy = [](const FileAddressBarRequest& copy, const FileAddressBarRequest& from) {
        EXPECT_EQ(copy.id, from.id);
        EXPECT_EQ(copy.text, from.text);
        EXPECT_EQ(copy.kind, from.kind);
        if (from.folder) {
            ASSERT_TRUE(copy.folder);
            EXPECT_NE(copy.folder.get(), from.folder.get());
            EXPECT_TRUE(same(copy.folder.get(), from.folder.get()));
        } else {
            EXPECT_FALSE(copy.folder);
        }
    };
    for (const FileAddressBarRequest* from : { &withFolder, &desktop }) {
        SCOPED_TRACE(from->id);
        const FileAddressBarRequest constructed(*from);
        expectCopy(constructed, *from);
        for (const FileAddressBarRequest* before : { &withFolder, &desktop }) {
            FileAddressBarRequest assigned(*before);
            assigned = *from;
            expectCopy(assigned, *from);
        }
        FileAddressBarRequest self(*from);
        const FileAddressBarRequest& alias = self;
        self = alias;
        expectCopy(self, *from);
    }
}

namespace {

// Documents points at a folder the test fills: alpha, Beta, gamma and a file.
class AddressBarListing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = qor::testing::scratchFolder();
        documents = base / "docs";
        for (const char* name : { "gamma", "alpha", "Beta" })
            fs::create_directories(documents / name);
        qor::testing::writeFile(documents / "notes.txt", "x");
        qor::testing::writeFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs",
            "XDG_DOCUMENTS_DIR=\"" + documents.string() + "\"\n");
    }
    fs::path base;
    fs::path documents;
};

struct Announced
{
    std::vector<std::int32_t> finished;
    std::vector<std::int32_t> ready;
    explicit Announced(FileAddressBarThread& thread)
    {
        const GuardedObject* none = nullptr;
        thread.finished.connect(none, [this](std::int32_t id) { finished.push_back(id); });
        thread.resultReady.connect(none, [this](std::int32_t id) { ready.push_back(id); });
    }
};

// A thread whose listing of request 0 waits at its first cancel test until the test lets it go.
class GatedThread : public FileAddressBarThread
{
public:
    ~GatedThread() override
    {
        open();
        stop();
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        gate.notify_all();
    }
    std::atomic<bool> entered { false };

protected:
    bool cancelled(std::int32_t id) override
    {
        if (id == 0) {
            entered = true;
            std::unique_lock<std::mutex> lock(mutex);
            gate.wait(lock, [this] { return released; });
        }
        return FileAddressBarThread::cancelled(id);
    }

private:
    std::mutex mutex;
    std::condition_variable gate;
    bool released = false;
};

} // namespace

TEST_F(AddressBarListing, DropDownOfAFolderUnderTheDesktop)
{
    const IdListPtr folder = specialList(platform::shell::CSIDL_PERSONAL);
    const FileAddressBarItems items = listed(FileAddressBarRequest::DropDown, folder.get());

    // the Desktop's folders, by an independent listing
    FileAddressBarItems desktopChildren;
    listChildren(nullptr, desktopChildren, FileAddressBarRequest(), nullptr);
    const std::vector<std::string> siblings = sortedNoCase(namesOf(desktopChildren));
    ASSERT_EQ(items.size(), 4 + siblings.size() + 3);

    EXPECT_EQ(
        namesOf(items, 0, 4), (std::vector<std::string> { "Computer", "Documents", "Network", "Desktop" }));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(items[i]->depth, 0) << i;
    const auto at = std::find_if(items.begin(), items.end(),
        [&](const auto& item) { return &item != &items[1] && same(item->itemList.get(), folder.get()); });
    ASSERT_NE(at, items.end());
    const std::size_t f = static_cast<std::size_t>(at - items.begin());
    // the folder's children right after it, then the siblings that follow it
    EXPECT_EQ(namesOf(items, f + 1, f + 4), (std::vector<std::string> { "alpha", "Beta", "gamma" }));
    std::vector<std::string> shownSiblings = namesOf(items, 4, f + 1);
    const std::vector<std::string> after = namesOf(items, f + 4);
    shownSiblings.insert(shownSiblings.end(), after.begin(), after.end());
    // (names equal but for case may come in either order)
    EXPECT_EQ(std::multiset<std::string>(shownSiblings.begin(), shownSiblings.end()),
        std::multiset<std::string>(siblings.begin(), siblings.end()));
    EXPECT_TRUE(inNameOrder(shownSiblings));
    for (const auto& item : items)
        EXPECT_NE(item->name(), String(L"notes.txt"));
}

TEST_F(AddressBarListing, DropDownOfADeepFolderHoldsEachAncestorOnce)
{
    const fs::path deep = base / "one" / "two" / "three";
    fs::create_directories(deep / "inner");
    fs::create_directories(base / "one" / "two" / "other");
    const IdListPtr folder = listOf(deep);
    const FileAddressBarItems items = listed(FileAddressBarRequest::DropDown, folder.get());

    std::vector<IdListPtr> ancestors;
    for (IdListPtr at(platform::shell::ILCloneParent(folder.get()));
         platform::shell::ILGetCount(at.get()) > 0; at.reset(platform::shell::ILCloneParent(at.get())))
        ancestors.emplace_back(platform::shell::ILClone(at.get()));
    ASSERT_GE(ancestors.size(), 4u);
    std::size_t previous = 3; // after Computer, Documents, Network and the Desktop
    EXPECT_EQ(toUtf8(items[3]->name()), "Desktop");
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        std::size_t count = 0;
        std::size_t where = 0;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (same(items[i]->itemList.get(), it->get()))
                ++count, where = i;
        EXPECT_EQ(count, 1u);
        EXPECT_GT(where, previous); // outermost first
        previous = where;
    }
    // three's siblings around it (in name order), then its own child after it
    EXPECT_EQ(namesOf(items, previous + 1), (std::vector<std::string> { "other", "three", "inner" }));
}

// A folder missing from its parent's listing (removed since its list was made): the drop-down
// still ends with the folder after its parent, and reads no sibling that is not there.
TEST_F(AddressBarListing, DropDownOfAFolderNoLongerInItsParent)
{
    const fs::path parent = base / "kept";
    fs::create_directories(parent / "gone");
    for (const char* name : { "after", "before" })
        fs::create_directories(parent / name);
    const IdListPtr folder = listOf(parent / "gone");
    ASSERT_TRUE(folder);
    fs::remove_all(parent / "gone");
    const FileAddressBarItems items = listed(FileAddressBarRequest::DropDown, folder.get());

    ASSERT_GE(items.size(), 6u);
    EXPECT_EQ(namesOf(items, 0, 4), (std::vector<std::string> { "Computer", "Documents", "Network", "Desktop" }));
    EXPECT_TRUE(same(items.back()->itemList.get(), folder.get()));
    const IdListPtr parentList = listOf(parent);
    EXPECT_TRUE(same(items[items.size() - 2]->itemList.get(), parentList.get()));
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        EXPECT_FALSE(same(items[i]->itemList.get(), folder.get())) << i;
}

TEST_F(AddressBarListing, Completions)
{
    const std::string docs = documents.string();
    FileAddressBarItems desktopChildren;
    listChildren(nullptr, desktopChildren, FileAddressBarRequest(), nullptr);
    std::vector<std::string> everything = namesOf(desktopChildren);
    const IdListPtr computer = specialList(platform::shell::CSIDL_DRIVES);
    FileAddressBarItems drives;
    listChildren(computer.get(), drives, FileAddressBarRequest(), nullptr);
    ASSERT_EQ(drives.size(), platform::shell::mountPoints().size());
    for (const std::string& name : namesOf(drives))
        everything.push_back(name);
    const std::vector<std::string> children { "alpha", "Beta", "gamma" };

    const struct
    {
        const char* name;
        std::string text;
        std::vector<std::string> names;
        bool inAnyOrder;
    } cases[] = {
        { "empty: the Desktop's folders, the drives, the network", "", everything, false },
        { "blank", " \t ", everything, false },
        { "a folder", docs, children, true },
        { "a folder and a separator", docs + "/", children, true },
        { "white space around", "  " + docs + "  ", children, true },
        { "a partly typed name lists its parent", docs + "/Be", children, true },
        { "backslashes", docs + "\\al", children, true },
        { "an existing file lists nothing", docs + "/notes.txt", {}, false },
        { "a missing parent lists nothing", docs + "/missing/deeper", {}, false },
        { "a relative text lists nothing", "docs", {}, false },
        { "a server alone lists the network (none here)", "//server", {}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileAddressBarItems items = listed(FileAddressBarRequest::CompleteText, nullptr, utf8(c.text));
        std::vector<std::string> names = namesOf(items);
        if (c.inAnyOrder)
            names = sortedNoCase(names);
        EXPECT_EQ(names, c.names);
        for (const auto& item : items) {
            EXPECT_EQ(item->addressText().empty(), false);
            EXPECT_FALSE(item->path().isFile());
        }
    }
}

TEST_F(AddressBarListing, SubFolderMenusAndPathItems)
{
    // A plain request lists the folders; the Desktop's adds Documents.
    const IdListPtr docs = listOf(documents);
    EXPECT_EQ(sortedNoCase(namesOf(listed(FileAddressBarRequest::Folder, docs.get()))),
        (std::vector<std::string> { "alpha", "Beta", "gamma" }));
    const FileAddressBarItems top = listed(FileAddressBarRequest::Folder, nullptr);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(toUtf8(top.back()->name()), "Documents");
    EXPECT_EQ(top.back()->depth, 0);

    // One item per folder of a path, the folder first.
    fs::create_directories(base / "p" / "q");
    FileAddressBarRequest request;
    request.kind = FileAddressBarRequest::PathItems;
    request.text = String((base / "p" / "q").wstring());
    FileAddressBarItems crumbs;
    ASSERT_TRUE(buildAddressBarItems(request, crumbs, nullptr));
    ASSERT_GE(crumbs.size(), 3u);
    EXPECT_EQ(namesOf(crumbs, 0, 2), (std::vector<std::string> { "q", "p" }));
    EXPECT_EQ(static_cast<int>(crumbs.size()), crumbs[0]->shellDepth());
    EXPECT_EQ(crumbs.back()->shellDepth(), 1);
    EXPECT_FALSE(crumbs[0]->iconName.empty());

    request.kind = FileAddressBarRequest::IdListItems;
    request.folder = listOf(base / "p" / "q");
    FileAddressBarItems again;
    ASSERT_TRUE(buildAddressBarItems(request, again, nullptr));
    EXPECT_EQ(namesOf(again), namesOf(crumbs));

    request.kind = FileAddressBarRequest::PathItems;
    request.text = String((base / "missing").wstring());
    FileAddressBarItems none;
    EXPECT_FALSE(buildAddressBarItems(request, none, nullptr));
    EXPECT_TRUE(none.empty());
    request.text = String((base / "p").wstring());
    EXPECT_FALSE(buildAddressBarItems(request, none, [] { return true; }));
}

TEST_F(AddressBarListing, ANewerRequestWinsAndStaleIdsAreRefused)
{
    fs::create_directories(base / "first" / "old");
    GatedThread thread;
    Announced announced(thread);
    thread.start();
    const std::int32_t first = thread.requestText(String((base / "first").wstring() + L"/"));
    ASSERT_EQ(first, 0);
    ASSERT_TRUE(pumpUntil([&] { return thread.entered.load(); }, 30000));
    const std::int32_t second = thread.requestText(String(documents.wstring() + L"/"));
    thread.open();
    ASSERT_TRUE(pumpUntil([&] { return !announced.finished.empty(); }, 30000));
    qor::testing::pumpFor(50);
    EXPECT_EQ(announced.finished, (std::vector<std::int32_t> { second }));
    EXPECT_TRUE(announced.ready.empty());

    // The caller's list stays as it was for the stale id.
    FileAddressBarItems out;
    out.push_back(std::make_unique<FileAddressBarItem>(nullptr));
    FileAddressBarItem* kept = out[0].get();
    EXPECT_FALSE(thread.takeResults(first, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].get(), kept);

    // Only the second listing's items, the same ones each time they are taken.
    ASSERT_TRUE(thread.takeResults(second, out));
    EXPECT_EQ(sortedNoCase(namesOf(out)), (std::vector<std::string> { "alpha", "Beta", "gamma" }));
    FileAddressBarItems again;
    ASSERT_TRUE(thread.takeResult(second, again));
    ASSERT_EQ(again.size(), out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_NE(again[i].get(), out[i].get());
        EXPECT_EQ(again[i]->addressText(), out[i]->addressText());
    }

    // A drop-down and a path request through the same thread.
    const IdListPtr docs = listOf(documents);
    const std::int32_t dropDown = thread.requestFolder(docs.get());
    ASSERT_TRUE(pumpUntil([&] { return announced.finished.back() == dropDown; }, 30000));
    ASSERT_TRUE(thread.takeResults(dropDown, out));
    EXPECT_EQ(toUtf8(out[0]->name()), "Computer");
    const std::int32_t path = thread.requestIdList(docs.get());
    ASSERT_TRUE(pumpUntil([&] { return !announced.ready.empty(); }, 30000));
    EXPECT_EQ(announced.ready, (std::vector<std::int32_t> { path }));
    ASSERT_TRUE(thread.takeResult(path, out));
    EXPECT_EQ(toUtf8(out[0]->name()), "docs");
}

TEST_F(AddressBarListing, StoppingDuringABuildPostsNothing)
{
    GatedThread thread;
    Announced announced(thread);
    thread.start();
    ASSERT_EQ(thread.requestPath(String(documents.wstring())), 0);
    ASSERT_TRUE(pumpUntil([&] { return thread.entered.load(); }, 30000));
    thread.signalStop();
    thread.open();
    thread.join();
    qor::testing::pumpFor(100);
    EXPECT_TRUE(announced.ready.empty());
    EXPECT_TRUE(announced.finished.empty());
    FileAddressBarItems out;
    EXPECT_TRUE(thread.takeResult(0, out));
    EXPECT_TRUE(out.empty()); // nothing of the stopped build
}

// A sub-folder that is gone, or no longer a folder, by the time its attributes are read is left
// out of a folder's listing; the others stay.
TEST_F(AddressBarListing, ASubFolderChangedDuringTheListingIsLeftOut)
{
    const struct
    {
        const char* name;
        bool becomesFile;
    } cases[] = { { "removed", false }, { "replaced by a file", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = base / (std::string("changing ") + c.name);
        for (const char* name : { "keep", "gone", "stay" })
            fs::create_directories(folder / name);
        FileAddressBarRequest request;
        request.kind = FileAddressBarRequest::Folder;
        request.folder = listOf(folder);
        int calls = 0;
        // first asked once the first child is read: the folder's entries are read by then
        const FileAddressBarCancel change = [&] {
            if (++calls == 1) {
                fs::remove(folder / "gone");
                if (c.becomesFile)
                    qor::testing::writeFile(folder / "gone", "x");
            }
            return false;
        };
        FileAddressBarItems items;
        ASSERT_TRUE(listFor(request, items, change));
        EXPECT_GE(calls, 3);
        EXPECT_EQ(sortedNoCase(namesOf(items)), (std::vector<std::string> { "keep", "stay" }));
    }
}
