// The explorer over every sample DBC file the provider reads: the messages branch and its list hold
// every message, and a refresh with nothing changed keeps every item.
#include "editor/explorer/tree_pane.h"

#include "editor/adapters/message_ad.h"
#include "editor/explorer/tests/explorer_fixture.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace editor {
namespace {

class ExplorerCorpusTest : public testing::ExplorerFixture
{
protected:
    // Every item with its view data, depth first.
    std::vector<std::pair<VSgbTreeItem, VSgbViewDataRoot*>> Everything() const
    {
        std::vector<std::pair<VSgbTreeItem, VSgbViewDataRoot*>> all;
        std::vector<VSgbTreeItem> stack { nullptr };
        while (!stack.empty()) {
            VSgbTreeItem item = stack.back();
            stack.pop_back();
            for (VSgbTreeItem child : items->Children(item)) {
                all.emplace_back(child, items->GetData(child));
                stack.push_back(child);
            }
        }
        return all;
    }
};

TEST_F(ExplorerCorpusTest, EverySampleListsItsMessagesAndRefreshesInPlace)
{
    int shown = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QOR_SHARED_TESTDATA "/dbc")) {
        if (entry.path().extension() != ".dbc")
            continue;
        SCOPED_TRACE(entry.path().string());
        Close();
        path = testing::WriteDbc(qor::testing::readFile(entry.path().string()), "sample.dbc");
        document = std::make_unique<VSgbDatabaseDocument>();
        if (!document->OnOpenDocument(path))
            continue; // files the provider refuses are not the explorer's concern
        Attach();
        ++shown;
        const std::size_t messages = db().GetMessageList().size();
        VSgbTreeItem branch = Branch(VSgbExplBranch::Messages);
        ASSERT_NE(branch, nullptr);
        EXPECT_EQ(items->Children(branch).size(), messages);
        items->Select(branch);
        EXPECT_EQ(static_cast<std::size_t>(rows->RowCount()), messages);
        const auto before = Everything();
        tree->Update(nullptr);
        EXPECT_EQ(Everything(), before);
        if (messages != 0) {
            VSgbUpdateHint modified(VSgbUpdateHint::Modified, *db().GetMessageList().front(), db());
            tree->Update(&modified);
            list->OnUpdate(&modified);
            EXPECT_EQ(Everything(), before);
            EXPECT_EQ(static_cast<std::size_t>(rows->RowCount()), messages);
        }
    }
    EXPECT_GT(shown, 10);
}

} // namespace
} // namespace editor
