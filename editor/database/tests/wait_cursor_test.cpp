// The wait cursor of the database's long operations: up while a transfer or a save runs, down after
// it, also when the save fails with an exception.
#include "editor/data/database.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/filters/filter.h"
#include "editor/shell/wait_cursor.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

constexpr char kBody[] = R"(BU_: Engine Dash
BO_ 100 Speed: 8 Engine
 SG_ WheelSpeed : 0|16@1+ (0.1,0) [0|6553.5] "km/h" Dash
BO_ 200 Pedal: 2 Dash
 SG_ Pressure : 0|8@1+ (1,0) [0|255] "bar" Engine
)";

class WaitCursorTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        previous = SetWaitCursorShow([this](bool shown) { seen.emplace_back(shown, Observe()); });
    }
    void TearDown() override
    {
        SetWaitCursorShow(previous);
        DatabaseFixture::TearDown();
    }

    /// What the test looks at each time the cursor changes.
    std::function<std::size_t()> Observe = [] { return std::size_t(0); };
    std::vector<std::pair<bool, std::size_t>> seen;
    VSgbWaitCursorShow previous;
};

TEST_F(WaitCursorTest, IsUpWhileATransferCopiesTheObjects)
{
    VSgbDatabase source;
    ASSERT_EQ(OpenDbc(source, kBody, "wait_source.dbc"), 0);
    VSgbDatabase target;
    const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + "BU_:\n", "wait_target.dbc");
    ASSERT_EQ(target.Open(DescribeDataSource(targetPath), false).Type(), 0);
    Observe = [&] { return target.GetMessageList().size(); };
    seen.clear();
    const VSgbFilterAll all(source);
    target.TransferFrom(source, all, all);
    // Up before the first message arrived, down after the last.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, std::size_t>> { { true, 0 }, { false, 2 } }));
    EXPECT_FALSE(IsWaitCursorShown());
}

TEST_F(WaitCursorTest, IsUpWhileASaveWritesTheFileAndGoesWhenItFails)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kBody, "wait_save.dbc");
    VSgbDatabase database;
    ASSERT_EQ(database.Open(DescribeDataSource(path), false).Type(), 0);
    ASSERT_TRUE(database.ProviderCanSave());
    const auto size = [&path] {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(path, error);
        return error ? std::size_t(0) : static_cast<std::size_t>(bytes);
    };
    Observe = size;
    std::filesystem::resize_file(path, 0); // the save writes it whole again
    seen.clear();
    EXPECT_TRUE(database.Save());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(true, std::size_t(0)));
    EXPECT_FALSE(seen[1].first);
    EXPECT_GT(seen[1].second, 0u);

    seen.clear();
    const std::string copy = (std::filesystem::path(path).parent_path() / "copy.dbc").string();
    EXPECT_TRUE(database.SaveAs(copy));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(copy));

    // The file's folder is gone: the write fails, and the cursor goes all the same.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    seen.clear();
    bool saved = true;
    try {
        saved = database.Save();
    } catch (const std::exception&) {
        saved = false;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(IsWaitCursorShown());
}

} // namespace
} // namespace editor
