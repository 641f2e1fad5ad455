// Typed cells of a list row go to the grid installed for the row's exact class: the grid writes,
// answers what it edits and its choices; without a grid, or with one that does not match the row,
// nothing is written.
#include "editor/viewdata/view_data.h"

#include "editor/viewdata/network_views.h"
#include "editor/userinfo/column_manager.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace editor {
namespace {

/// A list row of a network: a view of that kind.
class NetworkRow : public VSgbViewNetwork
{
public:
    using VSgbViewNetwork::VSgbViewNetwork;
};

/// A grid over the row's network that notes what is written to it; it edits every column it has.
class NetworkGrid : public VSgbViewNetwork
{
public:
    NetworkGrid(VNetworkAd& network, VSgbDatabaseDocument& document, std::vector<std::string>& written,
        const std::string& name, int extraColumns = 0)
        : VSgbViewNetwork(network, document, 30)
        , mWritten(written)
        , mName(name)
    {
        mPropertyColumnCount += extraColumns;
    }
    VValidationResultSet SetColumnText(unsigned column, const std::string& text, VSgbDoneCommands*) override
    {
        mWritten.push_back(mName + " " + std::to_string(column) + "=" + text);
        return VValidationResultSet();
    }
    bool CanEditColumn(unsigned) override { return true; }
    bool GetColumnValueList(unsigned column, VSgbTextList& list, bool) override
    {
        list = { mName + " choice " + std::to_string(column) };
        return true;
    }

private:
    std::vector<std::string>& mWritten;
    std::string mName;
};

class GridMakerTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody("BU_: N1\n", "grid_makers.dbc");
    }
    void TearDown() override
    {
        SetGridMaker(typeid(NetworkRow), nullptr);
        ViewFixture::TearDown();
    }
    VNetworkAd& Network() { return *db().GetFirstNetwork(); }
    VSgbGridMaker GridNamed(const std::string& name, int extraColumns = 0)
    {
        return [this, name, extraColumns](VSgbViewDataRoot&) -> std::unique_ptr<VSgbViewDataRoot> {
            return std::make_unique<NetworkGrid>(Network(), *document, written, name, extraColumns);
        };
    }
    std::vector<std::string> written;
};

TEST_F(GridMakerTest, WithoutAGridNothingIsWrittenOrEditable)
{
    NetworkRow row(Network(), *document, 30);
    ASSERT_GT(row.GetPropertyColumnCount(), 1);
    EXPECT_EQ(row.SetColumnText(0, "CAN", nullptr).Type(), VValidationResult::RuntimeError_Unspecified);
    EXPECT_FALSE(row.CanEditColumn(0));
    VSgbTextList list;
    EXPECT_FALSE(row.GetColumnValueList(0, list, false));
    EXPECT_TRUE(written.empty());
}

TEST_F(GridMakerTest, TheLatestGridOfTheRowsClassServesItUntilRemoved)
{
    NetworkRow row(Network(), *document, 30);
    EXPECT_FALSE(SetGridMaker(typeid(NetworkRow), GridNamed("first"))) << "nothing was installed before";
    const VSgbGridMaker replaced = SetGridMaker(typeid(NetworkRow), GridNamed("second"));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(row.SetColumnText(1, "500000", nullptr).Type(), 0);
    const unsigned own = static_cast<unsigned>(row.GetPropertyColumnCount());
    EXPECT_TRUE(row.CanEditColumn(own - 1));
    VSgbTextList list;
    EXPECT_TRUE(row.GetColumnValueList(1, list, false));
    EXPECT_EQ(list, (VSgbTextList { "second choice 1" }));
    // The answer handed back is the first grid's maker.
    const std::unique_ptr<VSgbViewDataRoot> first = replaced(row);
    ASSERT_NE(first, nullptr);
    first->SetColumnText(0, "x", nullptr);
    EXPECT_EQ(written, (std::vector<std::string> { "second 1=500000", "first 0=x" }));

    EXPECT_TRUE(SetGridMaker(typeid(NetworkRow), nullptr)) << "removing hands back the second";
    written.clear();
    EXPECT_EQ(row.SetColumnText(1, "250000", nullptr).Type(), VValidationResult::RuntimeError_Unspecified);
    EXPECT_FALSE(row.CanEditColumn(1));
    EXPECT_TRUE(written.empty());
}

// A cell behind the row's own columns (an attribute's) is the grid's cell of the same number.
TEST_F(GridMakerTest, ACellBehindTheOwnColumnsGoesToTheGridsCellOfThatNumber)
{
    NetworkRow row(Network(), *document, 30);
    SetGridMaker(typeid(NetworkRow), GridNamed("grid"));
    const unsigned own = static_cast<unsigned>(row.GetPropertyColumnCount());
    ASSERT_EQ(row.GetPlugInColumnCount(), 0);
    EXPECT_EQ(row.SetColumnText(own - 1, "6", nullptr).Type(), 0);
    EXPECT_EQ(row.SetColumnText(own, "7", nullptr).Type(), 0);
    EXPECT_EQ(row.SetColumnText(own + 1, "8", nullptr).Type(), 0);
    EXPECT_EQ(written,
        (std::vector<std::string> { "grid " + std::to_string(own - 1) + "=6", "grid " + std::to_string(own) + "=7",
            "grid " + std::to_string(own + 1) + "=8" }));
}

// With a plug-in column the row's cells are its own, then the plug-in's (never written), then the
// attributes', which are the grid's cells behind its own plug-in columns.
TEST_F(GridMakerTest, PlugInCellsAreNotWrittenAndTheCellsBehindThemGoToTheGrid)
{
    VSgbColumnManager* manager = document->GetUserInfos().GetColumnManager(Network().GetObjectType());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->AddPlugInColumn("PGN", false), 0);
    NetworkRow row(Network(), *document, 30);
    ASSERT_EQ(row.GetPlugInColumnCount(), 1);
    SetGridMaker(typeid(NetworkRow), GridNamed("grid"));
    const unsigned own = static_cast<unsigned>(row.GetPropertyColumnCount());
    for (const auto& [column, text] : { std::pair { own - 1, "6" }, std::pair { own, "plug" },
             std::pair { own + 1, "8" }, std::pair { own + 2, "9" } })
        EXPECT_EQ(row.SetColumnText(column, text, nullptr).Type(), 0) << column;
    EXPECT_EQ(written,
        (std::vector<std::string> { "grid " + std::to_string(own - 1) + "=6", "grid " + std::to_string(own + 1) + "=8",
            "grid " + std::to_string(own + 2) + "=9" }));
}

// The grid offers the choices of the row's own columns only, none behind them, also when asked
// directly.
TEST_F(GridMakerTest, ChoicesReachOnlyTheOwnColumns)
{
    NetworkRow row(Network(), *document, 30);
    SetGridMaker(typeid(NetworkRow), GridNamed("grid"));
    const unsigned own = static_cast<unsigned>(row.GetPropertyColumnCount());
    struct Case
    {
        unsigned column;
        bool served;
    };
    for (const Case& c : { Case { 0, true }, Case { own - 1, true }, Case { own, false }, Case { own + 1, false } }) {
        SCOPED_TRACE(c.column);
        VSgbTextList list;
        EXPECT_EQ(row.GetColumnValueList(c.column, list, false), c.served);
        EXPECT_EQ(list, c.served ? VSgbTextList { "grid choice " + std::to_string(c.column) } : VSgbTextList {});
        // asked directly, the grid's answers stop at the same column
        VSgbTextList direct;
        EXPECT_EQ(PropertyChoicesThroughGrid(row, c.column, direct, false), c.served);
        EXPECT_EQ(direct, list);
        EXPECT_EQ(CanEditPropertyThroughGrid(row, c.column), c.served);
    }
}

TEST_F(GridMakerTest, OnlyTheRowsExactClassIsServed)
{
    SetGridMaker(typeid(NetworkRow), GridNamed("grid"));
    VSgbViewNetwork plain(Network(), *document, 30);
    EXPECT_EQ(plain.SetColumnText(0, "x", nullptr).Type(), VValidationResult::RuntimeError_Unspecified);
    EXPECT_FALSE(plain.CanEditColumn(0));
    EXPECT_TRUE(written.empty());
}

TEST_F(GridMakerTest, AGridWhoseOwnColumnsDifferFromTheRowsServesNothing)
{
    NetworkRow row(Network(), *document, 30);
    SetGridMaker(typeid(NetworkRow), GridNamed("wider", 1));
    EXPECT_EQ(row.SetColumnText(0, "x", nullptr).Type(), VValidationResult::RuntimeError_Unspecified);
    EXPECT_FALSE(row.CanEditColumn(0));
    VSgbTextList list;
    EXPECT_FALSE(row.GetColumnValueList(0, list, false));
    EXPECT_TRUE(written.empty());
}

TEST_F(GridMakerTest, AGridOfTheRowsOwnClassServesNothing)
{
    NetworkRow row(Network(), *document, 30);
    SetGridMaker(typeid(NetworkRow), [this](VSgbViewDataRoot&) -> std::unique_ptr<VSgbViewDataRoot> {
        return std::make_unique<NetworkRow>(Network(), *document, 30);
    });
    EXPECT_EQ(row.SetColumnText(0, "x", nullptr).Type(), VValidationResult::RuntimeError_Unspecified);
    EXPECT_FALSE(row.CanEditColumn(0));
    VSgbTextList list;
    EXPECT_FALSE(row.GetColumnValueList(0, list, false));
}

} // namespace
} // namespace editor
