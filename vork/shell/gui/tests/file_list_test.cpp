// The file list model over folders made in the test's scratch folder: size texts with digit
// grouping, sorting with folders first, column changes, the newest listing winning, renaming,
// patterns and modes, and refreshing when the folder changes on disk.
#include "vork/shell/gui/file_list_model.h"

#include "vork/model/sort_proxy.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vork::gui::wx {
namespace {

namespace fs = std::filesystem;
using qor::testing::pumpUntil;

String str(const fs::path& p)
{
    return String(p.wstring());
}

ShellPath pathOf(const fs::path& p)
{
    return ShellPath::fromFileSystemPath(str(p));
}

TEST(FileSizeText, KilobytesWithTheLocalesGrouping)
{
    const NumberGrouping comma { L",", "\3" };
    const NumberGrouping indian { L",", "\3\2" };
    const NumberGrouping once { L".", std::string("\3") + char(CHAR_MAX) };
    const struct
    {
        const char* name;
        std::uint64_t bytes;
        NumberGrouping grouping;
        const wchar_t* text;
    } cases[] = {
        { "an empty file", 0, comma, L"0 KB" },
        { "1,023 bytes round down", 1023, comma, L"0 KB" },
        { "1 KB", 1024, comma, L"1 KB" },
        { "1,048,576 bytes", 1048576, comma, L"1,024 KB" },
        { "without grouping", 1048576, NumberGrouping(), L"1024 KB" },
        { "a gigabyte", 1073741824, comma, L"1,048,576 KB" },
        { "groups of three, then two", 1234567ull * 1024, indian, L"12,34,567 KB" },
        { "one group only", 1234567ull * 1024, once, L"1234.567 KB" },
        { "a leading 0: no groups", 1234567ull * 1024, NumberGrouping { L",", std::string(1, '\0') }, L"1234567 KB" },
        { "0 repeats the group before", 1234567ull * 1024, NumberGrouping { L",", std::string("\3\0", 2) },
            L"1,234,567 KB" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileSizeText(c.bytes, c.grouping), String(c.text));
    }
}

class FileList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        model.reset(new FileListModel(nullptr));
    }

    void listing(const fs::path& path)
    {
        model->setPath(pathOf(path));
        waitForListing();
    }
    /// Runs the loop until the newest request's listing has arrived.
    void waitForListing()
    {
        EXPECT_TRUE(pumpUntil([&] { return model->shownGeneration() == model->generation(); }));
    }
    std::set<std::string> names() const
    {
        std::set<std::string> out;
        for (int row = 0; row < model->rowCount(); ++row)
            out.insert(model->text(ModelIndex(row, 0), RoleDisplay).utf8_string());
        return out;
    }
    int rowOf(const std::string& name) const
    {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->text(ModelIndex(row, 0), RoleDisplay).utf8_string() == name)
                return row;
        return -1;
    }

    fs::path folder;
    RefCountedGuardedPtr<FileListModel> model;
};

TEST_F(FileList, ANewModelListsBothKindsAndHasNoListingYet)
{
    EXPECT_EQ(model->mode(), 2);
    EXPECT_EQ(model->generation(), -1);
    EXPECT_EQ(model->shownGeneration(), -1);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(model->pattern().empty());
}

TEST_F(FileList, SizeCells)
{
    fs::create_directories(folder / "sub");
    qor::testing::writeFile(folder / "small.bin", std::string(1023, 'x'));
    qor::testing::writeFile(folder / "mega.bin", std::string(1048576, 'x'));
    qor::testing::writeFile(folder / "empty.bin", "");
    listing(folder);
    model->setColumns({ FileColumnName, FileColumnSize, FileColumnType, FileColumnModified });
    const NumberGrouping user = userNumberGrouping();
    const struct
    {
        const char* name;
        String size;
    } cases[] = {
        { "sub", String() },
        { "small.bin", L"0 KB" },
        { "mega.bin", fileSizeText(1048576, user) },
        { "empty.bin", L"0 KB" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = rowOf(c.name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(model->text(ModelIndex(row, 1), RoleDisplay), c.size);
        EXPECT_FALSE(model->text(ModelIndex(row, 3), RoleDisplay).empty());
        EXPECT_EQ(model->text(ModelIndex(row, 0), RoleAltText), str(folder / c.name));
        EXPECT_EQ(model->text(ModelIndex(row, 0), RoleSourceValue), String(c.name));
        Icon icon;
        EXPECT_TRUE(model->data(ModelIndex(row, 2), RoleIcon).getIcon(icon));
        EXPECT_FALSE(icon.isNull());
    }
    EXPECT_EQ(model->text(ModelIndex(rowOf("sub"), 2), RoleDisplay), String("Folder"));
    EXPECT_EQ(model->data(ModelIndex(rowOf("mega.bin"), 1), RoleSortKey).toString(), String("1048576"));
    // rows outside the items
    EXPECT_TRUE(model->text(ModelIndex(99, 0), RoleDisplay).empty());
    EXPECT_TRUE(isBlank(model->data(ModelIndex(99, 0), RoleSortKey)));
}

TEST_F(FileList, AFileReadAsEmptyIsReadAgain)
{
    qor::testing::writeFile(folder / "empty.bin", "");
    qor::testing::writeFile(folder / "five.bin", "12345");
    listing(folder);
    model->setColumns({ FileColumnName, FileColumnSize });
    const int empty = rowOf("empty.bin");
    const int five = rowOf("five.bin");
    ASSERT_GE(empty, 0);
    ASSERT_GE(five, 0);
    auto sizeOf = [&](int row) { return model->data(ModelIndex(row, 1), RoleSortKey).toString(); };
    EXPECT_EQ(sizeOf(empty), String("0"));
    EXPECT_EQ(sizeOf(five), String("5"));
    // both files grow; without a new listing only the size of 0 is looked up again
    qor::testing::writeFile(folder / "empty.bin", std::string(2048, 'x'));
    qor::testing::writeFile(folder / "five.bin", std::string(4096, 'x'));
    EXPECT_EQ(sizeOf(empty), String("2048"));
    EXPECT_EQ(sizeOf(five), String("5"));
    EXPECT_EQ(model->text(ModelIndex(empty, 1), RoleDisplay), String(L"2 KB"));
}

TEST_F(FileList, SortingPutsFoldersFirstIgnoringCase)
{
    fs::create_directories(folder / "Beta");
    fs::create_directories(folder / "alpha");
    for (const char* name : { "Zed.txt", "apple.TXT", "Banana.txt" })
        qor::testing::writeFile(folder / name, "x");
    listing(folder);
    RefCountedGuardedPtr<ModelProxySort> sort(new ModelProxySort);
    sort->setSource(model.get());
    sort->setSort(0, ModelSortMode::Ascending);
    std::vector<std::string> order;
    for (int row = 0; row < sort->rowCount(); ++row)
        order.push_back(sort->text(sort->index(row, 0), RoleDisplay).utf8_string());
    EXPECT_EQ(order, (std::vector<std::string> { "alpha", "Beta", "apple.TXT", "Banana.txt", "Zed.txt" }));
    EXPECT_EQ(model->data(ModelIndex(rowOf("Beta"), 0), RoleSortKey).toString(), String("\tbeta"));
}

TEST_F(FileList, ChangingTheColumns)
{
    std::vector<std::string> log;
    model->columnsRemoved.connect(nullptr, [&](const ModelIndex& p, int first, int last) {
        log.push_back(
            "removed " + std::to_string(first) + "-" + std::to_string(last) + (p.isValid() ? "?" : ""));
    });
    model->columnsInserted.connect(nullptr, [&](const ModelIndex& p, int first, int last) {
        log.push_back(
            "inserted " + std::to_string(first) + "-" + std::to_string(last) + (p.isValid() ? "?" : ""));
    });
    model->dataChanged.connect(nullptr,
        [&](const ModelSelection& cells) { log.push_back(cells.isEmpty() ? "all changed" : "changed"); });
    const struct
    {
        const char* name;
        std::vector<int> kinds;
        std::vector<std::string> log;
    } steps[] = {
        { "one to four", { 0, 1, 2, 3 }, { "removed 0-0", "inserted 0-3", "all changed" } },
        { "four to two", { 0, 5 }, { "removed 0-3", "inserted 0-1", "all changed" } },
        { "the same count", { 4, 2 }, { "all changed" } },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        log.clear();
        model->setColumns(s.kinds);
        EXPECT_EQ(log, s.log);
        EXPECT_EQ(model->columnCount(), static_cast<int>(s.kinds.size()));
    }
    model->setColumns({ 0, 1, 2, 3, 4, 5, 9 });
    const char* titles[] = { "Name", "Size", "Type", "Date Modified", "Date Created", "", "" };
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(model->columnTitle(c), String(titles[c]));
    }
    EXPECT_TRUE(model->columnTitle(7).empty());
    EXPECT_EQ(model->columnKind(7), FileColumnNone);
    EXPECT_EQ(model->flags(ModelIndex(0, 0)), ItemSelectable | ItemEditable);
}

TEST_F(FileList, OnlyTheNewestListingIsShown)
{
    fs::create_directories(folder / "one");
    fs::create_directories(folder / "two");
    qor::testing::writeFile(folder / "one" / "first.txt", "1");
    qor::testing::writeFile(folder / "two" / "second.txt", "2");
    model->setPath(pathOf(folder / "one"));
    const std::int32_t older = model->generation();
    model->setPath(pathOf(folder / "two"));
    ASSERT_NE(model->generation(), older);
    waitForListing();
    EXPECT_EQ(names(), (std::set<std::string> { "second.txt" }));
    // a late completion of the older request announces a reset but keeps the rows
    int resets = 0;
    model->modelReset.connect(nullptr, [&] { ++resets; });
    model->onListingFinished(older);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(names(), (std::set<std::string> { "second.txt" }));
}

TEST_F(FileList, OnlyRowsOfTheListHaveAPath)
{
    qor::testing::writeFile(folder / "one.txt", "data");
    listing(folder);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_TRUE(model->itemPath(0).isValid());
    EXPECT_EQ(model->itemPath(0).displayName(), String("one.txt"));
    for (int outside : { -1, 1, 5 }) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(model->itemPath(outside).isValid());
    }
}

TEST_F(FileList, RenamingAnItemInsideItsFolder)
{
    qor::testing::writeFile(folder / "old.txt", "data");
    qor::testing::writeFile(folder / "taken.txt", "keep");
    fs::create_directories(folder / "sub");
    listing(folder);
    const struct
    {
        const char* name;
        const char* newName;
        bool renamed;
    } cases[] = {
        { "a name that is taken", "taken.txt", false },
        { "a path into a sub-folder", "sub/old.txt", false },
        { "a climb out of the folder", "../old.txt", false },
        { "a plain name", "new.txt", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = rowOf(c.renamed ? "old.txt" : "old.txt");
        ASSERT_GE(row, 0);
        model->notifyIndex(ModelIndex(row, 0), RoleSourceValue, Variant(String(c.newName)));
        waitForListing();
        EXPECT_EQ(fs::exists(folder / "new.txt"), c.renamed);
        EXPECT_EQ(fs::exists(folder / "old.txt"), !c.renamed);
        EXPECT_EQ(qor::testing::readFile(folder / "taken.txt"), "keep");
        EXPECT_FALSE(fs::exists(folder / "sub" / "old.txt"));
        EXPECT_FALSE(fs::exists(folder.parent_path() / "old.txt"));
    }
    EXPECT_EQ(names(), (std::set<std::string> { "new.txt", "sub", "taken.txt" }));
}

TEST_F(FileList, PatternsAndModes)
{
    fs::create_directories(folder / "dir");
    qor::testing::writeFile(folder / "a.txt", "x");
    qor::testing::writeFile(folder / "b.log", "x");
    listing(folder);
    const struct
    {
        const char* name;
        const char* pattern;
        int mode;
        std::set<std::string> names;
    } cases[] = {
        { "everything", "", 2, { "dir", "a.txt", "b.log" } },
        { "a pattern keeps the folders", "*.TXT", 2, { "dir", "a.txt" } },
        { "two patterns", "*.txt;*.log", 2, { "dir", "a.txt", "b.log" } },
        { "folders only", "", 1, { "dir" } },
        { "files only", "*.log", 0, { "b.log" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setPattern(c.pattern);
        model->setMode(c.mode);
        waitForListing();
        EXPECT_EQ(names(), c.names);
    }
}

TEST_F(FileList, TheListFollowsTheFolderOnDisk)
{
    qor::testing::writeFile(folder / "a.txt", "x");
    listing(folder);
    ASSERT_EQ(names(), (std::set<std::string> { "a.txt" }));
    qor::testing::writeFile(folder / "b.txt", "x");
    EXPECT_TRUE(pumpUntil([&] { return names().count("b.txt") == 1; }));
    // the paths of the items find their rows
    const ModelSelection found = model->selectionOfPaths(
        { pathOf(folder / "b.txt"), pathOf(folder / "gone.txt"), pathOf(folder / "a.txt") });
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0), ModelIndex(rowOf("b.txt"), -1));
    EXPECT_EQ(found.at(1), ModelIndex(rowOf("a.txt"), -1));
    EXPECT_FALSE(model->indexOfPath(pathOf(folder)).isValid());
}

} // namespace
} // namespace vork::gui::wx
