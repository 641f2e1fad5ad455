// The archive explorer over a fake archive kept in a folder (one file per version of each item): the
// checks before it opens, the tree, the version rows, and the View and Edit buttons.
#include "editor/options/archive_explorer.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <map>

namespace editor {
namespace {

namespace fs = std::filesystem;
namespace wxt = vork::gui::wx::testing;

// Projects are folders below the root ("$/" is the root); each file item is a folder holding one file
// per version, named by its number.
class FolderArchive : public VArchiveLink
{
public:
    explicit FolderArchive(fs::path root)
        : mRoot(std::move(root))
    {
    }
    bool initialized = true;
    std::map<std::string, VSourceSafeHistory> histories;
    int checkoutStatus = 0;
    int checkOuts = 0;

    void AddVersion(const std::string& spec, long version, const std::string& text)
    {
        const fs::path folder = Folder(spec);
        fs::create_directories(folder);
        qor::testing::writeFile(folder / std::to_string(version), text);
    }
    bool IsInitialized() const override { return initialized; }
    bool IsConnected() const override { return initialized; }
    int Connect(const std::string&, const std::string&) override { return initialized ? 0 : 16; }
    int SelectItem(const std::string& spec, const std::string&) override
    {
        if (!fs::exists(Folder(spec)))
            return VSourceSafeInterface::ItemNotFound;
        mCurrent = spec;
        return VSourceSafeInterface::OK;
    }
    int ListProject(VSourceSafeProjectList& list) override
    {
        list.name = mCurrent;
        std::vector<std::pair<std::string, bool>> entries;
        for (const auto& entry : fs::directory_iterator(Folder(mCurrent))) {
            const std::string name = entry.path().filename().string();
            const bool isFile = name.find('.') != std::string::npos;
            entries.emplace_back((mCurrent == "$/" ? "$/" : mCurrent + "/") + name, !isFile);
        }
        std::sort(entries.begin(), entries.end());
        list.entries = entries;
        return VSourceSafeInterface::OK;
    }
    int GetHistory(VSourceSafeHistory& list) override
    {
        list = histories[mCurrent];
        return VSourceSafeInterface::OK;
    }
    int Get(long version, const std::string& localPath) override
    {
        std::error_code error;
        fs::copy_file(Folder(mCurrent) / std::to_string(version), localPath, fs::copy_options::overwrite_existing, error);
        return error ? VSourceSafeInterface::GetFailed : VSourceSafeInterface::OK;
    }
    int GetCheckoutStatus(int& status, std::string&, std::string&, std::string&) override
    {
        status = checkoutStatus;
        return VSourceSafeInterface::OK;
    }
    int CheckOut() override
    {
        ++checkOuts;
        return VSourceSafeInterface::OK;
    }

private:
    fs::path Folder(const std::string& spec) const
    {
        return spec == "$/" ? mRoot : mRoot / spec.substr(2);
    }
    fs::path mRoot;
    std::string mCurrent = "$/";
};

VSourceSafeHistoryEntry entry(const char* action, long version, const char* comment)
{
    VSourceSafeHistoryEntry e;
    e.userName = "ann";
    e.action = action;
    e.versionNumber = version;
    e.comment = comment;
    return e;
}

class ArchiveExplorer : public ::testing::Test
{
protected:
    std::unique_ptr<FolderArchive> MakeArchive()
    {
        auto archive = std::make_unique<FolderArchive>(qor::testing::scratchFolder() / "archive");
        archive->AddVersion("$/Car/Car.zod", 1, "first");
        archive->AddVersion("$/Car/Car.zod", 2, "second");
        archive->AddVersion("$/Car/Networks/Body.dbc", 1, "body");
        archive->histories["$/Car/Car.zod"].entries = { entry("Labeled \"Release\"", 0, "Release 2\r\nall green"),
            entry("Checked in", 2, "second"), entry("Created", 1, "") };
        return archive;
    }
    platform::ui::ScriptedUi ui;
    std::string working = (qor::testing::scratchFolder() / "work").string();
};

TEST_F(ArchiveExplorer, AnUninitializedInterfaceEndsBeforeTheDialog)
{
    auto archive = MakeArchive();
    archive->initialized = false;
    VSgbArchiveExplorer explorer(std::move(archive), working, VSgbArchiveExplorer::kOpenFromArchive, nullptr);
    EXPECT_FALSE(explorer.Prepare());
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "The interface to SourceSafe could not be initialized." }));
}

TEST_F(ArchiveExplorer, RowsViewAndEdit)
{
    auto archive = MakeArchive();
    FolderArchive& fake = *archive;
    VSgbArchiveExplorer explorer(std::move(archive), working, VSgbArchiveExplorer::kOpenFromArchive, nullptr);
    std::vector<std::string> opened;
    explorer.openDocument = [&](const std::string& file, const std::string& local, bool temporary) {
        opened.push_back((temporary ? qor::testing::readFile(file) : std::string("edit")) + "@" + local);
        return true;
    };
    ASSERT_TRUE(explorer.Prepare());
    ASSERT_TRUE(explorer.CreateModeless());
    explorer.Show();
    ASSERT_TRUE(explorer.SelectDatabase("Car"));
    wxListView* rows = explorer.Versions();
    ASSERT_EQ(rows->GetItemCount(), 3);
    EXPECT_EQ(rows->GetItemData(0), 2) << "a label takes the version below it";
    EXPECT_EQ(rows->GetItemData(1), 2);
    EXPECT_EQ(rows->GetItemData(2), 1);
    EXPECT_EQ(rows->GetItemText(0, 3), "Release 2...");
    wxt::saveScreenshot(&explorer, "archive_explorer");

    // Edit on the second row: the warning, nothing checked out or opened.
    rows->Select(1);
    explorer.OnEdit();
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "Please choose a data version to open." }));
    EXPECT_EQ(fake.checkOuts, 0);
    EXPECT_TRUE(opened.empty());

    // View of the third row retrieves version 1.
    rows->Select(1, false);
    rows->Select(2);
    explorer.OnView();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "first@" + working + "/Car.zod");

    // Edit with the newest row checks the item out and opens the working copy.
    rows->Select(2, false);
    rows->Select(0);
    explorer.OnEdit();
    EXPECT_EQ(fake.checkOuts, 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "edit@" + working + "/Car.zod");
}

} // namespace
} // namespace editor
