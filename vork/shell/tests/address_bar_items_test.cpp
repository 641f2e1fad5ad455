// Address bar items and their list models: paths made again on another thread, items without a
// list, the texts of the two models, replacing the rows and sorting.
#include "vork/shell/address_bar_items.h"

#include "platform/shell/shell.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

using namespace vork;
using namespace vork::gui::wx;
namespace fs = std::filesystem;
using platform::shell::IdListPtr;

namespace {

IdListPtr listOf(const fs::path& path)
{
    return IdListPtr(platform::shell::idListOfPath(path.string()));
}

IdListPtr specialList(int csidl)
{
    platform::shell::ITEMIDLIST* list = nullptr;
    EXPECT_EQ(platform::shell::SHGetFolderLocation(csidl, &list), platform::com::S_OK);
    return IdListPtr(list);
}

FileAddressBarItems itemsOf(const std::vector<const platform::shell::ITEMIDLIST*>& lists)
{
    FileAddressBarItems items;
    for (const auto* list : lists)
        items.push_back(std::make_unique<FileAddressBarItem>(list));
    return items;
}

struct ModelEvents
{
    int resets = 0;
    std::vector<std::pair<int, int>> removed;
    std::vector<std::pair<int, int>> inserted;
    explicit ModelEvents(Model& model)
    {
        const GuardedObject* none = nullptr;
        model.modelReset.connect(none, [this] { ++resets; });
        model.rowsRemoved.connect(
            none, [this](const ModelIndex&, int a, int b) { removed.emplace_back(a, b); });
        model.rowsInserted.connect(
            none, [this](const ModelIndex&, int a, int b) { inserted.emplace_back(a, b); });
    }
};

} // namespace

TEST(AddressBarItem, AnItemMadeOnAWorkerGetsItsPathOnceOnThisThread)
{
    const fs::path folder = qor::testing::scratchFolder();
    const IdListPtr list = listOf(folder);
    FileAddressBarItem item;
    const ShellNode* workerNode = nullptr;
    std::thread worker([&] {
        item = FileAddressBarItem(list.get());
        workerNode = &item.path().node();
        item.name();
    });
    worker.join();
    ASSERT_NE(workerNode, nullptr);
    const ShellNode* first = &item.path().node();
    EXPECT_NE(first, workerNode);
    EXPECT_EQ(&item.path().node(), first); // kept from now on
    EXPECT_EQ(item.path().fileSystemPath(), String(folder.wstring()));
    EXPECT_EQ(item.name(), String(folder.filename().wstring()));

    // A copy shares the path and owns its own list.
    const FileAddressBarItem copy = item;
    EXPECT_EQ(&copy.cachedPath.node(), first);
    EXPECT_NE(copy.itemList.get(), item.itemList.get());
    EXPECT_EQ(
        platform::shell::ILGetSize(copy.itemList.get()), platform::shell::ILGetSize(item.itemList.get()));
}

// The name is asked of the shell once: it stays when the folder is gone, on any thread.
TEST(AddressBarItem, TheNameIsAskedOnlyOnce)
{
    const fs::path base = qor::testing::scratchFolder();
    fs::create_directories(base / "outer" / "Named");
    const IdListPtr list = listOf(base / "outer" / "Named");
    const FileAddressBarItem item(list.get());
    EXPECT_EQ(item.name(), String(L"Named"));
    fs::remove_all(base / "outer");
    String onWorker;
    std::thread worker([&] { onWorker = item.name(); });
    worker.join();
    EXPECT_EQ(onWorker, String(L"Named"));
    EXPECT_EQ(item.name(), String(L"Named"));
    EXPECT_TRUE(FileAddressBarItem(nullptr).name().empty());
}

// The depth counts the folders up to the Desktop; a path too deep to walk has none (-1), every time.
TEST(AddressBarItem, DepthOfNestedFoldersAndOfAPathTooDeepToWalk)
{
    const fs::path base = qor::testing::scratchFolder() / "nest";
    fs::create_directories(base);
    const FileAddressBarItem top(listOf(base).get());
    const int baseDepth = top.shellDepth();
    ASSERT_GT(baseDepth, 0);
    fs::path deep = base;
    for (int i = 1; i <= 3; ++i) {
        deep /= "d";
        fs::create_directories(deep);
        const FileAddressBarItem item(listOf(deep).get());
        EXPECT_EQ(item.shellDepth(), baseDepth + i);
    }
    while (baseDepth + std::distance(deep.begin(), deep.end()) < 300)
        deep /= "d";
    fs::create_directories(deep);
    const FileAddressBarItem tooDeep(listOf(deep).get());
    ASSERT_NE(tooDeep.itemList.get(), nullptr);
    EXPECT_EQ(tooDeep.shellDepth(), -1);
    EXPECT_EQ(tooDeep.shellDepth(), -1);
}

TEST(AddressBarItem, AnItemWithoutAListHasNoIconAndEmptyTexts)
{
    FileAddressBarItem item(nullptr);
    item.loadIcon();
    EXPECT_TRUE(item.iconName.empty());
    EXPECT_TRUE(item.name().empty());
    EXPECT_TRUE(item.addressText().empty());
    EXPECT_EQ(item.shellDepth(), -1);
    EXPECT_TRUE(FileAddressBarItemTraits::itemText(item).empty());

    FileAddressBarItems items;
    items.push_back(std::make_unique<FileAddressBarItem>(item));
    FileAddressBarDropDownModelBase dropDown;
    FileAddressBarCompletionModelBase completion;
    dropDown.setItems(items);
    completion.setItems(items);
    for (const Model* model :
        { static_cast<const Model*>(&dropDown), static_cast<const Model*>(&completion) }) {
        ASSERT_EQ(model->rowCount(), 1);
        EXPECT_TRUE(model->text(model->index(0, 0), RoleDisplay).empty());
        EXPECT_TRUE(model->text(model->index(0, 0), RoleAltText).empty());
    }
}

// Only an empty list is the Desktop: an item without a list, or with one that no longer binds,
// has no path at all.
TEST(AddressBarItem, PathsOfAFolderTheDesktopAndNoList)
{
    const fs::path folder = qor::testing::scratchFolder();
    const IdListPtr folderList = listOf(folder);
    const IdListPtr desktop = specialList(platform::shell::CSIDL_DESKTOP);
    ASSERT_EQ(platform::shell::ILGetCount(desktop.get()), 0u);
    fs::create_directories(folder / "gone" / "inner");
    const IdListPtr goneList = listOf(folder / "gone" / "inner");
    ASSERT_GT(platform::shell::ILGetCount(goneList.get()), 0u);
    fs::remove_all(folder / "gone");
    const struct
    {
        const char* name;
        const platform::shell::ITEMIDLIST* list;
        bool valid;
        bool isDesktop;
        String fileSystemPath;
    } cases[] = {
        { "a folder", folderList.get(), true, false, String(folder.wstring()) },
        { "the Desktop", desktop.get(), true, true, String() },
        { "no list", nullptr, false, false, String() },
        { "a folder inside a folder that was removed", goneList.get(), false, false, String() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileAddressBarItem item(c.list);
        EXPECT_EQ(item.path().isValid(), c.valid);
        EXPECT_EQ(item.path().isValid() && item.path().isDesktop(), c.isDesktop);
        EXPECT_EQ(item.path().fileSystemPath(), c.fileSystemPath);
        EXPECT_EQ(item.path() == ShellPath::desktop(), c.isDesktop);
    }
}

TEST(AddressBarItem, TextsOfTheTwoModels)
{
    const fs::path folder = qor::testing::scratchFolder() / "Setups";
    fs::create_directories(folder);
    const IdListPtr folderList = listOf(folder);
    const IdListPtr computer = specialList(platform::shell::CSIDL_DRIVES);
    const IdListPtr desktop = specialList(platform::shell::CSIDL_DESKTOP);
    FileAddressBarItems items = itemsOf({ folderList.get(), computer.get(), desktop.get() });
    FileAddressBarDropDownModelBase dropDown;
    FileAddressBarCompletionModelBase completion;
    dropDown.setItems(items);
    completion.setItems(items);
    const struct
    {
        const char* name;
        int row;
        String dropDownText;
        String completionText;
        int depth;
    } cases[] = {
        { "a file-system folder: its path", 0, String(folder.wstring()), String(folder.wstring()), -2 },
        { "a folder without a path: its normal name", 1, L"Computer", L"Computer", 1 },
        { "the Desktop", 2, L"Desktop", L"Desktop", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dropDown.text(dropDown.index(c.row, 0), RoleDisplay), c.dropDownText);
        EXPECT_EQ(completion.text(completion.index(c.row, 0), RoleDisplay), c.completionText);
        EXPECT_EQ(completion.text(completion.index(c.row, 0), RoleAltText), c.completionText);
        EXPECT_TRUE(completion.text(completion.index(c.row, 0), RoleDescription).empty());
        if (c.depth >= 0) {
            EXPECT_EQ(items[static_cast<std::size_t>(c.row)]->shellDepth(), c.depth);
        }
    }
    // The models hold copies: the caller's items stay.
    EXPECT_EQ(items.size(), 3u);
    EXPECT_NE(dropDown.at(0).itemList.get(), items[0]->itemList.get());
}

TEST(AddressBarItem, SettingRowsReplacesThemAndAnEmptyListSendsNoReset)
{
    const fs::path base = qor::testing::scratchFolder();
    fs::create_directories(base / "a");
    fs::create_directories(base / "b");
    const IdListPtr a = listOf(base / "a");
    const IdListPtr b = listOf(base / "b");
    FileAddressBarCompletionModelBase model;
    ModelEvents events(model);

    model.setItems(itemsOf({ a.get(), b.get() }));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(events.resets, 1);
    EXPECT_TRUE(events.removed.empty());
    EXPECT_EQ(events.inserted, (std::vector<std::pair<int, int>> { { 0, 1 } }));

    model.setItems(itemsOf({ b.get() }));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(events.resets, 2);
    EXPECT_EQ(events.removed, (std::vector<std::pair<int, int>> { { 0, 1 } }));
    EXPECT_EQ(model.text(model.index(0, 0), RoleDisplay), String((base / "b").wstring()));

    model.setItems({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(events.resets, 2);
    EXPECT_EQ(events.removed.back(), std::make_pair(0, 0));
    model.setItems({});
    EXPECT_EQ(events.removed.size(), 2u); // nothing to remove: no notice
}

TEST(AddressBarItem, NamesSortWithoutRegardToCase)
{
    const fs::path base = qor::testing::scratchFolder();
    std::vector<IdListPtr> lists;
    for (const char* name : { "delta", "Bravo", "alpha", "Charlie" }) {
        fs::create_directories(base / name);
        lists.push_back(listOf(base / name));
    }
    FileAddressBarItems items = itemsOf({ lists[0].get(), lists[1].get(), lists[2].get(), lists[3].get() });
    sortByName(items);
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(toUtf8(item->name()));
    EXPECT_EQ(names, (std::vector<std::string> { "alpha", "Bravo", "Charlie", "delta" }));

    FileAddressBarDropDownModelBase model;
    model.setItems(items);
    EXPECT_LT(model.compare(model.index(0, 0), model.index(1, 0)), 0);
    EXPECT_GT(model.compare(model.index(3, 0), model.index(2, 0)), 0);
    EXPECT_EQ(model.compare(model.index(1, 0), model.index(1, 0)), 0);
}

// Names that differ only in case compare equal: each item stays once, alone or between other names.
TEST(AddressBarItem, SortingManyNamesThatDifferOnlyInCase)
{
    std::vector<std::string> variants;
    for (int bits = 0; bits < 64; ++bits) {
        std::string name = "folder";
        for (std::size_t i = 0; i < name.size(); ++i)
            if (bits & (1 << i))
                name[i] = static_cast<char>(name[i] - 'a' + 'A');
        variants.push_back(name);
    }
    const struct
    {
        const char* name;
        std::vector<std::string> before, after;
    } cases[] = {
        { "only the variants", {}, {} },
        { "between other names", { "apple" }, { "zebra" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path base = qor::testing::scratchFolder();
        std::vector<std::string> names(c.after);
        names.insert(names.end(), variants.rbegin(), variants.rend());
        names.insert(names.end(), c.before.begin(), c.before.end());
        std::vector<IdListPtr> lists;
        FileAddressBarItems items;
        for (const std::string& name : names) {
            fs::create_directories(base / name);
            lists.push_back(listOf(base / name));
            items.push_back(std::make_unique<FileAddressBarItem>(lists.back().get()));
        }
        sortByName(items);
        ASSERT_EQ(items.size(), names.size());
        std::vector<std::string> sorted;
        for (const auto& item : items)
            sorted.push_back(toUtf8(item->name()));
        const std::size_t n = c.before.size();
        EXPECT_EQ(std::vector<std::string>(sorted.begin(), sorted.begin() + n), c.before);
        EXPECT_EQ(std::vector<std::string>(sorted.end() - n, sorted.end()), c.after);
        EXPECT_EQ(std::multiset<std::string>(sorted.begin() + n, sorted.end() - n),
            std::multiset<std::string>(variants.begin(), variants.end()));
    }
}
