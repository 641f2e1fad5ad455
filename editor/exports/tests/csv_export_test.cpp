// The object list's CSV file: separators, the star marker of the lists, quoting of fields that need
// it, the column order, and a file written byte for byte as the golden file holds it.
#include "editor/exports/csv_export.h"

#include "platform/files/atomic_save.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace editor {
namespace {

class TableTexts : public VSgbListTexts
{
public:
    TableTexts(std::vector<std::string> headers, std::vector<std::vector<std::string>> rows)
        : mHeaders(std::move(headers))
        , mRows(std::move(rows))
    {
    }
    int GetHeaderCount() const override { return static_cast<int>(mHeaders.size()); }
    std::string GetHeaderText(int column) const override { return mHeaders.at(static_cast<std::size_t>(column)); }
    int GetRowCount() const override { return static_cast<int>(mRows.size()); }
    std::string GetCellText(int row, int column) const override
    {
        return mRows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    }

private:
    std::vector<std::string> mHeaders;
    std::vector<std::vector<std::string>> mRows;
};

struct FieldCase
{
    const char* name;
    std::string text;
    std::string separator;
    std::string expected;
};

class CsvFieldTest : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(CsvFieldTest, CellText)
{
    EXPECT_EQ(CsvField(GetParam().text, GetParam().separator, true), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvFieldTest,
    ::testing::Values(FieldCase { "Plain", "Engine", ";", "Engine" },
        FieldCase { "TrailingStarDropped", "Engine*", ";", "Engine" },
        FieldCase { "StarAloneEmpty", "*", ";", "" },
        FieldCase { "TwoStarsKeepOne", "Engine**", ";", "Engine*" },
        FieldCase { "InnerStarKept", "En*gine", ";", "En*gine" },
        FieldCase { "SeparatorQuoted", "a;b", ";", "\"a;b\"" },
        FieldCase { "OtherSeparatorBare", "a;b", ",", "a;b" },
        FieldCase { "QuoteDoubled", "say \"hi\"", ";", "\"say \"\"hi\"\"\"" },
        FieldCase { "LineBreakQuoted", "one\ntwo", ";", "\"one\ntwo\"" },
        FieldCase { "CarriageReturnQuoted", "one\rtwo", ",", "\"one\rtwo\"" },
        FieldCase { "TabSeparatorQuoted", "a\tb", "\t", "\"a\tb\"" },
        FieldCase { "StarDroppedBeforeQuoting", "a;b*", ";", "\"a;b\"" },
        FieldCase { "Empty", "", ";", "" }),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(CsvExportTest, HeaderTextsKeepTheirStar)
{
    EXPECT_EQ(CsvField("Name*", ";", false), "Name*");
}

TEST(CsvExportTest, SeparatorChoices)
{
    EXPECT_EQ(CsvSeparatorOf("Tab"), "\t");
    EXPECT_EQ(CsvSeparatorOf(";"), ";");
    EXPECT_EQ(CsvSeparatorOf(","), ",");
    EXPECT_EQ(CsvSeparatorOf("|"), "|");
}

TEST(CsvExportTest, ColumnsFollowTheDisplayOrderAndMissNone)
{
    EXPECT_EQ(CsvColumns({}, 3), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(CsvColumns({ 2, 0, 1 }, 3), (std::vector<int> { 2, 0, 1 }));
    // Too few entries: the columns left out follow in header order.
    EXPECT_EQ(CsvColumns({ 2 }, 4), (std::vector<int> { 2, 0, 1, 3 }));
    // Indexes outside the header and repeats are dropped.
    EXPECT_EQ(CsvColumns({ 5, 1, 1, -1 }, 2), (std::vector<int> { 1, 0 }));
    EXPECT_TRUE(CsvColumns({ 0 }, 0).empty());
}

TEST(CsvExportTest, ZeroRowsWriteTheHeaderLineOnly)
{
    const TableTexts list({ "Name", "ID" }, {});
    EXPECT_EQ(BuildCsvText(list, CsvColumns({}, 2), ";"), "Name;ID\r\n");
}

TEST(CsvExportTest, TabSeparatedLinesInDisplayOrder)
{
    const TableTexts list({ "Name", "ID", "DLC" }, { { "Engine*", "0x100", "8" }, { "*", "0x200", "2" } });
    EXPECT_EQ(BuildCsvText(list, CsvColumns({ 1, 0, 2 }, 3), CsvSeparatorOf("Tab")),
        "ID\tName\tDLC\r\n0x100\tEngine\t8\r\n0x200\t\t2\r\n");
}

TEST(CsvExportTest, FileMatchesTheGoldenFile)
{
    const TableTexts list({ "Name", "Comment", "Value" },
        { { "Engine*", "speed; in km/h", "12" }, { "Brake", "the \"main\" unit", "" },
            { "Dash**", "two\r\nlines", "-1" } });
    const auto path = qor::testing::scratchFolder() / "objects.csv";
    ASSERT_FALSE(WriteCsvFile(path, BuildCsvText(list, CsvColumns({}, 3), ";")));
    const std::string golden = qor::testing::readFile(std::filesystem::path(EXPORTS_TEST_DATA) / "object_list.csv");
    EXPECT_EQ(qor::testing::readFile(path), golden);
}

TEST(CsvExportTest, FailedWriteKeepsTheOldFile)
{
    const auto path = qor::testing::scratchFolder() / "kept.csv";
    qor::testing::writeFile(path, "old\r\n");
    const TableTexts list({ "Name" }, { { "x" } });
    platform::files::fault::reset();
    platform::files::fault::failAt(1);
    const std::error_code error = WriteCsvFile(path, BuildCsvText(list, {}, ";"));
    platform::files::fault::reset();
    EXPECT_TRUE(error);
    EXPECT_EQ(qor::testing::readFile(path), "old\r\n");
}

TEST(CsvExportTest, UnwritableTargetGivesTheSystemsError)
{
    const auto path = qor::testing::scratchFolder() / "missing-folder" / "objects.csv";
    const std::error_code error = WriteCsvFile(path, "Name\r\n");
    ASSERT_TRUE(error);
    EXPECT_FALSE(error.message().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace editor
